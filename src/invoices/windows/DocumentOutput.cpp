/*
 * Lays out invoices and credit notes, sends them to the printer, a preview or a PDF file, and
 * builds the titles those outputs carry. Send_Documents is the common path: layout comes first,
 * output second, and the printed mark last, so a failure at one step keeps the later ones from
 * running. View_Printed_Invoice goes through the same path with the preview output.
 */
#include "invoices/windows/DocumentOutput.h"

#include "common/Globals.h"
#include "invoices/InvoiceRecords.h"
#include "platform/printer/Printer.h"
#include "platform/printer/Surface.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "reportout/OutputFolders.h"
#include "reportout/windows/ReportOutputs.h"
#include "reportout/windows/ReportWindow.h"

#include <QFileInfo>

#include <limits>

namespace invoices {

namespace printer = platform::printer;

// The right is tested before the year, so a user who fails both sees only the message about
// rights.
bool Refuse_Invoice_Production()
{
    namespace ui = platform::ui;
    if (!common::UserRights.ToolsMenu) {
        ui::MsgBox(QStringLiteral("You do not have the rights to run this task."), ui::MsgButtons::vbOKOnly,
                   ui::MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
        return true;
    }
    if (!common::InCurrentYear) {
        ui::MsgBox(
            QStringLiteral("Invoices and credit notes are produced in the current financial year only."),
            ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
        return true;
    }
    return false;
}

SendResult Send_Documents(const QVector<qint64> &entryLinks, DocumentOutput output, const QString &title)
{
    SendResult result;
    const printer::Printer &current = printer::currentPrinter();
    // With no printer chosen, a stand-alone measuring page supplies the page size, so previews and
    // PDF files can still be laid out.
    printer::MeasuringSurface surface(
        current.kind() == printer::Printer::Kind::None ? printer::measuringPage() : current.pageLayout());
    result.layout = Print_Invoice(entryLinks, surface);
    if (!result.layout.laidOut)
        return result;
    switch (output) {
    case DocumentOutput::Printer:
        result.sent = reportout::Print_Report_File(0, 0, title);
        break;
    case DocumentOutput::Preview:
        // `sent` stays false here, which is what keeps a preview from marking its documents
        // printed.
        reportout::Open_Preview(result.layout.pages, title, false);
        break;
    case DocumentOutput::Pdf:
        result.sent = reportout::CreatePDFReport(title);
        break;
    }
    // The marks go to the documents the layout reports, not to the links that were asked for.
    if (result.sent && !result.layout.documents.isEmpty())
        Mark_Printed(result.layout.documents);
    return result;
}

QString Document_Title(const DocumentKey &key)
{
    const bool invoice = key.type == DocType::Invoice;
    const bool folder =
        invoice ? reportout::Check_Invoice_PDF_Folder() : reportout::Check_CreditNote_PDF_Folder();
    // Bill 12 of matter M1 gives "Invoices\M1(12) Invoice", or "M1(12) Invoice" without the
    // folder.
    return (folder ? (invoice ? QStringLiteral("Invoices\\") : QStringLiteral("CreditNotes\\")) : QString()) +
           key.matter + QLatin1Char('(') + QString::number(key.billNumber) + QLatin1Char(')') +
           (invoice ? QStringLiteral(" Invoice") : QStringLiteral(" Credit Note"));
}

bool View_Printed_Invoice(const QString &matter, int billNumber)
{
    // Checked before the cast to 16 bits, where 40000 would turn into a negative bill number.
    if (billNumber <= 0 || billNumber > std::numeric_limits<qint16>::max())
        return false;
    const DocumentKey key{matter, static_cast<qint16>(billNumber), DocType::Invoice};
    const std::optional<Document> document = Load_Document(key);
    if (!document || !document->header.printed)
        return false;
    // The answer comes from the layout because `sent` is false for a preview.
    return Send_Documents({document->header.entryLink}, DocumentOutput::Preview, Document_Title(key))
        .layout.laidOut;
}

QString Batch_Pdf_Title(const QDate &day)
{
    const QString base = QStringLiteral("Invoices - Credit Notes ") +
                         platform::runtime::Format(day, QStringLiteral("dd-mm-yyyy"));
    QString title = base;
    // If the plain title and " (2)" both exist, the loop stops at n = 4 with " (3)" free.
    for (int n = 2; QFileInfo::exists(reportout::pdfFilePath(common::CurrentUser, title)); ++n)
        title = base + QStringLiteral(" (%1)").arg(n);
    return title;
}

} // namespace invoices
