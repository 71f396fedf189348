/*
 * Replays the print-command file onto a printer, one line at a time, so that only the current
 * record is in memory. The set-up record, on page 0, gives orientation and font; text and line
 * records then draw at their stored positions, and a change of page number starts a new sheet.
 * Print_Report_File wraps the replay for the user interface, turning a failure during printing
 * into a message and a false result.
 */
#include "reportout/PrintOutput.h"

#include "platform/ask/Ask.h"
#include "platform/ask/Pointer.h"
#include "platform/printer/Printer.h"
#include "reportout/PrintFile.h"
#include "reportout/PrintOutputReader.h"

namespace reportout {

namespace printer = platform::printer;
namespace ask = platform::ask;

void replayToPrinter(const QString &printFile, printer::Printer &device, int firstPage, int lastPage)
{
    PrintOutputReader reader(printFile);
    try {
        device.setScaleMode(printer::ScaleMode::Twips);
        int lastPrinted = 0;
        QString line;
        while (reader.next(line)) {
            const PrintRecord record = parsePrintLine(line);
            const int page = record.page;
            const bool wanted = lastPage == 0 || page == 0 || (page >= firstPage && page <= lastPage);
            if (!wanted) {
                // So that the first page of a range starts on the first sheet.
                lastPrinted = page + 1;
                continue;
            }
            // With pages 3 to 4 wanted, the last skipped record of page 2 leaves lastPrinted at 3,
            // so page 3 asks for no new sheet and page 4 does. Page 1 follows the set-up's page 0
            // and uses the sheet the document begins with.
            if (page != lastPrinted && page > 1)
                device.newPage();
            if (record.kind == KindSetup) {
                device.setOrientation(record.orientation());
                device.setFontName(record.text);
            } else if (record.kind == KindText) {
                // Size and weight are set before the blanks are measured, because their width
                // depends on the font.
                device.setFontSize(record.fontSize);
                device.setFontBold(record.bold);
                // Three blanks first clear what lies beneath; the text itself begins at x.
                const QString blanks = QStringLiteral("   ");
                device.setCurrentX(record.x - device.textWidth(blanks));
                device.setCurrentY(record.y);
                device.print(blanks + record.text);
            } else if (record.kind == KindLine) {
                device.setFontSize(record.fontSize);
                device.setFontBold(record.bold);
                // dx and dy are extents, not an end point: x 100 with dx 500 ends at 600.
                device.line(record.x, record.y, record.x + record.dx, record.y + record.dy);
            }
            lastPrinted = page;
        }
        device.endDoc();
    } catch (...) {
        device.killDoc();
        throw;
    }
}

bool Print_Report_File(int firstPage, int lastPage, const QString &printFile, const QString &title)
{
    ask::Hourglass busy;
    // Opening the file is checked first: that failure belongs to the caller.
    {
        // Outside the try block, so its exception passes the message below; the inner scope closes
        // the file before the replay opens it again.
        PrintOutputReader probe(printFile);
    }
    try {
        printer::currentPrinter().setJobTitle(title);
        replayToPrinter(printFile, printer::currentPrinter(), firstPage, lastPage);
    } catch (const std::exception &) {
        ask::NormalPointer normal;
        ask::MsgBox(QStringLiteral("Unable to print, please make sure you printer is connected and working "
                                   "properly."),
                    ask::MsgButtons::vbOKOnly, ask::MsgIcon::vbExclamation, QStringLiteral("Warning!!!!"));
        return false;
    }
    return true;
}

} // namespace reportout
