/*
 * Turns a print-command file into a CSV file and tells the user the outcome. CreateCSVReport
 * checks the folder, builds the path and calls writeCsvFile, which reads the records in file
 * order, keeps those marked for CSV and groups them into rows by vertical position. Cells are
 * quoted by csvQuoteField and rows go out through writeRow. File errors travel up as exceptions
 * and become message boxes in CreateCSVReport.
 */
#include "reportout/CsvOutput.h"

#include "platform/ask/Ask.h"
#include "platform/ask/Pointer.h"
#include "platform/files/AnsiText.h"
#include "platform/files/FileError.h"
#include "platform/files/FileOps.h"
#include "reportout/OutputFolders.h"
#include "reportout/PrintFile.h"
#include "reportout/PrintOutputReader.h"

#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

#include <cstdlib>

namespace reportout {

namespace files = platform::files;
namespace ask = platform::ask;

namespace {
namespace csvoutput {

// Rows further apart than this start a new CSV row.
constexpr int kRowGap = 20;

void writeRow(QSaveFile &out, const QString &row)
{
    if (out.write(files::encodeAnsi(row) + QByteArrayLiteral("\r\n")) < 0)
        throw files::FileError(files::FileErrorKind::Other, out.fileName(), out.errorString());
}

bool isCsvNumber(const QString &text)
{
    // A figure as reports show it: a sign, digits (in thousands or not), a fraction, perhaps a percent sign.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(?:[0-9]{1,3}(?:,[0-9]{3})+|[0-9]+)?(?:\\.[0-9]*)?%?$"));
    // The pattern lets the digits be missing, so a lone "-" or "%" would match; the digit test
    // rules those out. "-1,234.50" passes, "-12,34" does not.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) &&
           number.match(text).hasMatch();
}

} // namespace csvoutput
} // namespace

QString csvQuoteField(const QString &text)
{
    QString cell = text;
    // A spreadsheet takes a cell that begins so as a formula; an apostrophe first keeps it text.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r\n");
    // The test comes before the outer quotes go on, while the first character is still the text's
    // own: =A1 becomes "'=A1", and -5.00 stays a figure.
    if (!cell.isEmpty() && formulaStarts.contains(cell.front()) && !csvoutput::isCsvNumber(cell))
        cell.prepend(QLatin1Char('\''));
    cell.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

void writeCsvFile(const QString &printFile, const QString &csvPath)
{
    PrintOutputReader reader(printFile);
    QSaveFile out(csvPath);
    // An existing file that cannot be opened counts as AccessDenied, which CreateCSVReport answers
    // with advice to close it elsewhere.
    if (!out.open(QIODevice::WriteOnly))
        throw files::FileError(QFile::exists(csvPath) ? files::FileErrorKind::AccessDenied
                                                      : files::FileErrorKind::Other,
                               csvPath, out.errorString());
    out.setPermissions(files::permissionsOf(files::accessOf(csvPath)));
    QStringList row;
    int previous = 0;
    QString line;
    while (reader.next(line)) {
        // Only the mark and the position are read: column 33, then columns 12 to 16.
        if (line.size() <= PrintPrefixLength || line.at(PrintPrefixLength - 1) != QLatin1Char(MarkCsv))
            continue;
        const PrintRecord record = parsePrintLine(line);
        // The distance is taken from the previous cell, not from the row's first: y 1000, 1015,
        // 1030 make one row, and 1300 starts the next. Taking it without its sign also ends the
        // row when a new page jumps back up.
        const int y = record.y;
        // A cell after one at position 0 joins its row, whatever its own position.
        if (previous != 0 && std::abs(y - previous) > csvoutput::kRowGap && !row.isEmpty()) {
            csvoutput::writeRow(out, row.join(QLatin1Char(',')));
            row.clear();
        }
        row << csvQuoteField(record.text);
        previous = y;
    }
    // No later cell pushes out the last row, so it is written here; without any CSV cells the file
    // is still made, empty.
    if (!row.isEmpty())
        csvoutput::writeRow(out, row.join(QLatin1Char(',')));
    if (!out.commit())
        throw files::FileError(files::FileErrorKind::AccessDenied, csvPath, out.errorString());
}

void CreateCSVReport(const QString &title, const QString &user, const QString &printFile)
{
    if (!Check_CSV_Folder(user))
        return;
    ask::Hourglass busy;
    // Declared outside the try so that the handler can compare it with the error's path: an error
    // on another file then gets the general message instead.
    QString path;
    try {
        path = fileInFolder(csvFolder(user), title, QStringLiteral(".csv"));
        writeCsvFile(printFile, path);
    } catch (const files::FileError &e) {
        ask::NormalPointer normal;
        if (e.kind() == files::FileErrorKind::AccessDenied && e.path() == path)
            ask::MsgBox(
                QStringLiteral("Unable to create the CSV file ") + path +
                    QStringLiteral("\n\nMake sure the file is not opened by another application (e.g. "
                                   "Excel).\nClose the appication and run the report again."),
                ask::MsgButtons::vbOKOnly, ask::MsgIcon::vbCritical, QStringLiteral("Warning."));
        else
            ask::MsgBox(e.description(), ask::MsgButtons::vbOKOnly, ask::MsgIcon::vbCritical,
                        QStringLiteral("Warning"));
        return;
    } catch (const platform::runtime::Error &e) {
        ask::NormalPointer normal;
        ask::MsgBox(e.description(), ask::MsgButtons::vbOKOnly, ask::MsgIcon::vbCritical,
                    QStringLiteral("Warning"));
        return;
    }
    ask::NormalPointer normal;
    ask::MsgBox(QStringLiteral("Your CSV file is located at:-\n\n") + path, ask::MsgButtons::vbOKOnly,
                ask::MsgIcon::vbInformation, QStringLiteral("Report"));
}

} // namespace reportout
