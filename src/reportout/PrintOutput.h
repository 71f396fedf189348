// Printing a report: the print-command file replayed onto a printer, one copy per call.
#pragma once

#include <QString>

namespace platform::printer {
class Printer;
}

namespace reportout {

// Replays the file onto the printer and ends the document: every page when `lastPage` is 0, otherwise the
// page set-up and pages firstPage to lastPage. Throws FileError when the file cannot be opened and
// anything else the printer or a bad line raises (the document is then abandoned).
void replayToPrinter(const QString &printFile, platform::printer::Printer &printer, int firstPage,
                     int lastPage);

// One printed copy on the current printer, queued under `title`. A file that cannot be opened goes to the
// caller; any other failure is told to the user. True when the copy was printed.
bool Print_Report_File(int firstPage, int lastPage, const QString &printFile, const QString &title);

} // namespace reportout
