/*
 * Offers the printers and tells the caller whether one was confirmed. choose() sets What and the
 * info line before exec(), because Form_Load words the window by What. CancelPrint starts as true
 * and turns false only at the end of cmdOk_Click, so a refused load, Cancel or any other close
 * reads as no choice. Item data links the two halves: Form_Load marks the PDF entry with
 * kCurrentPdfPrinter and cmdOk_Click looks for that mark.
 */
#include "cheques/windows/frmChequeSelect.h"

#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/printer/Printer.h"
#include "reportout/windows/PrinterList.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cheques {

namespace printer = platform::printer;

namespace {

// Item data of the program's current printer when it writes a PDF file rather than to a system printer.
constexpr int kCurrentPdfPrinter = -1;

} // namespace

frmChequeSelect::frmChequeSelect() : Form(nullptr)
{
    labInfo = widgets::label(this, "labInfo");
    Frame1 = widgets::named<QGroupBox>(this, "Frame1");
    cboPrinters = widgets::named<QComboBox>(Frame1, "cboPrinters");
    cboPrinters->setToolTip(QStringLiteral("Select printer"));
    cboPrinters->setMinimumWidth(350);
    cmdOk = widgets::button(this, "cmdOk", QStringLiteral("OK"));
    cmdCancel = widgets::button(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdOk->setDefault(true);
    auto *frame = new QVBoxLayout(Frame1);
    frame->addWidget(cboPrinters);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(labInfo);
    outer->addWidget(Frame1);
    outer->addLayout(widgets::buttonRow({}, {cmdOk, cmdCancel}));
    on(cmdOk, &QPushButton::clicked, &frmChequeSelect::cmdOk_Click);
    on(cmdCancel, &QPushButton::clicked, [this] {
        CancelPrint = true;
        unload();
    });
}

bool frmChequeSelect::Form_Load()
{
    if (common::Refuse_Without_Right(common::UserRights.ToolsMenu))
        return false;
    const bool documents = What == PrintChoice::Documents;
    setWindowTitle(documents ? QStringLiteral("Invoice/Credit Note Printing")
                             : QStringLiteral("Cheque Printing"));
    Frame1->setTitle(documents ? QStringLiteral("Select Printer") : QStringLiteral("Select Cheque Printer"));
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    cboPrinters->clear();
    const printer::Printer &current = printer::currentPrinter();
    if (current.kind() == printer::Printer::Kind::Pdf) {
        cboPrinters->addItem(current.deviceName() + QStringLiteral("  On  ") + current.port(),
                             kCurrentPdfPrinter);
        reportout::fillPrinterList(cboPrinters, printer::installedPrinters(), QString(), QString());
        // "No Printer Installed" is no choice beside the PDF file.
        if (cboPrinters->count() == 2 && !cboPrinters->itemData(1).isValid())
            cboPrinters->removeItem(1);
        // The PDF file can be chosen even where no system printer is installed, so the box is
        // enabled whatever fillPrinterList made of it; cmdOk takes its state from the box below.
        cboPrinters->setCurrentIndex(0);
        cboPrinters->setEnabled(true);
    } else {
        reportout::Fill_Printer_List(cboPrinters);
    }
    cmdOk->setEnabled(cboPrinters->isEnabled());
    CancelPrint = true;
    return true;
}

void frmChequeSelect::cmdOk_Click()
{
    const QVariant chosen = cboPrinters->currentData();
    // An entry without item data is a message and not a printer. The window stays open on this
    // return and the next.
    if (!cmdOk->isEnabled() || !chosen.isValid())
        return;
    // The type is tested before the value because toInt() also converts text: an entry holding the
    // string -1 would otherwise pass for the PDF file. That file is already the program's current
    // printer, so Use_Chosen_Printer is skipped for it.
    const bool pdfFile = chosen.metaType().id() == QMetaType::Int && chosen.toInt() == kCurrentPdfPrinter;
    if (!pdfFile && !reportout::Use_Chosen_Printer(cboPrinters))
        return;
    // A document's choice leads to its preview, which needs no printer: one that is stopped is no bar, and
    // printing from the preview says so if it still is.
    if (What == PrintChoice::Documents)
        common::LastPrinterName = printer::currentPrinter().deviceName();
    CancelPrint = false;
    unload();
}

bool frmChequeSelect::choose(const QString &info, PrintChoice what)
{
    auto *chooser = new frmChequeSelect;
    chooser->What = what;
    chooser->labInfo->setText(info);
    chooser->exec();
    // Read while the window still exists; deleteLater() frees it once control is back in the event
    // loop.
    const bool chosen = !chooser->CancelPrint;
    chooser->deleteLater();
    return chosen;
}

} // namespace cheques
