#include "reportout/PrintOutput.h"

#include "platform/printer/Printer.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "reportout/PrintOutputRecord.h"

namespace reportout {

namespace printer = platform::printer;
namespace ui = platform::ui;

void replayToPrinter(const QString &printFile, printer::Printer &device, int firstPage, int lastPage)
{
    PrintOutputReader reader(printFile);
    try {
        device.setScaleMode(printer::ScaleMode::Twips);
        int lastPrinted = 0;
        QString line;
        PrintOutputRecord record;
        while (reader.next(line)) {
            if (!parsePrintRecord(line, record))
                throw platform::runtime::TypeMismatch();
            const int page = record.pageNumber();
            const bool wanted = lastPage == 0 || page == 0 || (page >= firstPage && page <= lastPage);
            if (!wanted) {
                // So that the first page of a range starts on the first sheet.
                lastPrinted = page + 1;
                continue;
            }
            if (page != lastPrinted && page > 1)
                device.newPage();
            if (record.kind == QLatin1Char('D')) {
                device.setOrientation(record.whole(4));
                device.setFontName(record.text);
            } else if (record.kind == QLatin1Char('T')) {
                device.setFontSize(record.decimal(4));
                device.setFontBold(record.bold);
                // Three blanks first clear what lies beneath; the text itself begins at x.
                const QString blanks = QStringLiteral("   ");
                device.setCurrentX(record.whole(0) - device.textWidth(blanks));
                device.setCurrentY(record.whole(1));
                device.print(blanks + record.text);
            } else if (record.kind == QLatin1Char('L')) {
                device.setFontSize(record.decimal(4));
                device.setFontBold(record.bold);
                const int x = record.whole(0);
                const int y = record.whole(1);
                device.line(x, y, x + record.whole(2), y + record.whole(3));
            }
            lastPrinted = page;
        }
        device.endDoc();
    } catch (...) {
        device.killDoc();
        throw;
    }
}

void Print_Report_File(int firstPage, int lastPage, const QString &printFile)
{
    ui::Hourglass busy;
    // Opening the file is checked first: that failure belongs to the caller.
    { PrintOutputReader probe(printFile); }
    try {
        replayToPrinter(printFile, printer::currentPrinter(), firstPage, lastPage);
    } catch (const std::exception &) {
        ui::NormalPointer normal;
        ui::MsgBox(QStringLiteral("Unable to print, please make sure you printer is connected and working "
                                  "properly."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("Warning!!!!"));
    }
}

} // namespace reportout
