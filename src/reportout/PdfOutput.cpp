/*
 * Replays a print-command file as a PDF, record by record, and tells the user how it went.
 * CreatePDFReport works out the target path, runs writePdfFile under an optional progress window
 * and turns what that throws into a message and a false result. writePdfFile must begin the
 * document before setupReportPdf sets the drawing state; it then takes page breaks from the page
 * numbers in the records. Positions pass through the small conversion functions, so texts and
 * lines share one scale.
 */
#include "reportout/PdfOutput.h"

#include "platform/ask/Ask.h"
#include "platform/ask/Pointer.h"
#include "platform/desktop/Desktop.h"
#include "platform/files/FileError.h"
#include "reportout/OutputFolders.h"
#include "reportout/PrintFile.h"
#include "reportout/PrintOutputReader.h"
#include "reportout/tavPDF.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace reportout {

namespace files = platform::files;
namespace ask = platform::ask;

namespace {
namespace pdfoutput {

// A true point is 20 twips, so everything is spread about 2.6% wider: 567 twips (1 cm) become
// 29.08 units, not 28.35.
constexpr double kTwipsPerUnit = 19.5;
constexpr double kDown = 11;
constexpr double kLineRight = 3;
// Every text gets this width whatever its column, so nothing here cuts a text to its column.
constexpr double kCellWidth = 590;

// The two error types carry separate kinds, so each is tried in turn; any other exception gives
// false.
bool accessDenied(const std::exception &e)
{
    if (const auto *f = dynamic_cast<const files::FileError *>(&e))
        return f->kind() == files::FileErrorKind::AccessDenied;
    if (const auto *p = dynamic_cast<const PdfError *>(&e))
        return p->kind() == PdfError::Kind::AccessDenied;
    return false;
}

} // namespace pdfoutput
} // namespace

double pdfLength(int twips)
{
    return twips / pdfoutput::kTwipsPerUnit;
}

// For example, (1950, 390) gives (100, 31): 390 / 19.5 is 20, plus 11.
QPointF pdfTextCorner(int x, int y)
{
    return {pdfLength(x), pdfLength(y) + pdfoutput::kDown};
}

// The same (1950, 390) gives (103, 31) here.
QPointF pdfLineStart(int x, int y)
{
    return {pdfLength(x) + pdfoutput::kLineRight, pdfLength(y) + pdfoutput::kDown};
}

// A starting state only: writePdfFile sets the font again for each text record and the orientation
// for a set-up record.
void setupReportPdf(tavPDF &pdf)
{
    pdf.PDFFormatPage(0);
    pdf.PDFSetUnit(0);
    pdf.PDFSetTopMargin(20);
    pdf.PDFSetBottomMargin(20);
    pdf.PDFSetLeftMargin(20);
    pdf.PDFSetRightMargin(20);
    pdf.PDFSetFont(0, 10, 0);
    pdf.PDFSetTextColor(0);
    pdf.PDFSetBorder(0);
    pdf.PDFSetAlignement(1);
    pdf.PDFSetLineStyle(0);
    pdf.PDFSetLineWidth(0.5);
    pdf.PDFSetDrawMode(0);
}

void writePdfFile(const QString &printFile, const QString &pdfPath, const QString &title,
                  const std::function<void()> &pageStarted)
{
    // Constructed before the old PDF is removed, so an error thrown here leaves that PDF in place.
    PrintOutputReader reader(printFile);
    if (!QFileInfo(pdfPath).absoluteDir().exists())
        throw files::FileError(files::FileErrorKind::NotFound, pdfPath,
                               QStringLiteral("Path not found: ") + QFileInfo(pdfPath).absolutePath());
    // Any failed removal is reported as AccessDenied, which leads CreatePDFReport to its advice
    // about another application.
    if (QFile::exists(pdfPath) && !QFile::remove(pdfPath))
        throw files::FileError(files::FileErrorKind::AccessDenied, pdfPath,
                               QStringLiteral("Unable to replace ") + pdfPath);
    bool finished = false;
    try {
        // Local to the try block, so the writer is destroyed before the handler removes the file.
        tavPDF pdf;
        pdf.PDFTitle(title);
        pdf.PDFFileName(pdfPath);
        pdf.PDFView(false);
        pdf.PDFSetLayoutMode(3);
        pdf.PDFBeginDoc();
        setupReportPdf(pdf);

        // Starting at 0 lets a set-up record on page 0 pass without a page change. Pages 0, 1, 1,
        // 2 call pageStarted twice but PDFNewPage once, since page 1 uses the page already begun.
        int previousPage = 0;
        QString line;
        while (reader.next(line)) {
            const PrintRecord record = parsePrintLine(line);
            const int page = record.page;
            if (page != previousPage) {
                if (page > 1) {
                    pdf.PDFEndPage();
                    pdf.PDFNewPage();
                }
                if (pageStarted)
                    pageStarted();
            }
            previousPage = page;
            if (record.kind == KindSetup) {
                // The set-up record keeps its orientation in the font size field.
                pdf.PDFOrientation(record.orientation() == 2 ? 0 : 1);
            } else if (record.kind == KindText) {
                const int size = record.fontPoints();
                pdf.PDFSetFont(0, size, record.bold ? 2 : 0);
                if (!record.text.isEmpty()) {
                    const QPointF at = pdfTextCorner(record.x, record.y);
                    pdf.PDFCell(record.text, at.x(), at.y(), pdfoutput::kCellWidth, size);
                }
            } else if (record.kind == KindLine) {
                // Only dx counts: a dx of 1950 draws 100 units across, and dy is ignored.
                const QPointF at = pdfLineStart(record.x, record.y);
                pdf.PDFDrawLineHor(at.x(), at.y(), pdfLength(record.dx));
            }
        }
        pdf.PDFEndDoc();
        finished = true;
    } catch (...) {
        // An unfinished PDF is no document a reader can open.
        if (!finished)
            QFile::remove(pdfPath);
        throw;
    }
}

bool CreatePDFReport(const QString &title, const QString &user, const QString &printFile,
                     const PdfProgress &progress)
{
    ask::Hourglass busy;
    QString path;
    // Set only once show has returned, so close is not called when pdfFilePath throws first.
    bool progressShown = false;
    try {
        path = pdfFilePath(user, title);
        if (progress.show) {
            progress.show(QStringLiteral("Creating PDF File ") + path, 100);
            progressShown = true;
        }
        writePdfFile(printFile, path, title, progress.step);
    } catch (const std::exception &e) {
        if (progressShown && progress.close)
            progress.close();
        // The hourglass lives until the function returns, so the message needs a normal pointer of
        // its own.
        ask::NormalPointer normal;
        if (pdfoutput::accessDenied(e))
            ask::MsgBox(
                QStringLiteral("Unable to create the PDF file ") + path +
                    QStringLiteral("\n\nMake sure the file is not opened by another application.\nClose "
                                   "the appication and run the report again."),
                ask::MsgButtons::vbOKOnly, ask::MsgIcon::vbCritical, QStringLiteral("Warning."));
        else if (const auto *error = dynamic_cast<const platform::runtime::Error *>(&e))
            ask::MsgBox(error->description(), ask::MsgButtons::vbOKOnly, ask::MsgIcon::vbCritical,
                        QStringLiteral("Warning"));
        else
            ask::MsgBox(QString::fromLocal8Bit(e.what()), ask::MsgButtons::vbOKOnly, ask::MsgIcon::vbCritical,
                        QStringLiteral("Warning"));
        return false;
    }
    if (progressShown && progress.close)
        progress.close();
    ask::NormalPointer normal;
    const ask::MsgResult answer =
        ask::MsgBox(QStringLiteral("Your PDF file is located at:-\n\n") + path +
                        QStringLiteral("\n\nDo you want to view the file now?"),
                    ask::MsgButtons::vbYesNo, ask::MsgIcon::vbInformation, QStringLiteral("Report"));
    if (answer == ask::MsgResult::vbYes && !platform::desktop::openDocument(path))
        ask::MsgBox(QStringLiteral("Unable to launch PDF viewer."), ask::MsgButtons::vbOKOnly,
                    ask::MsgIcon::vbExclamation, QStringLiteral("Tolvane Law"));
    // Declining to view the file, or a viewer that fails to launch, still gives true.
    return true;
}

} // namespace reportout
