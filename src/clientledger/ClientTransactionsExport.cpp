/*
 * Turns the client ledger lines within a matter and date range into fixed-width text, and keeps
 * the chosen range in a second file so that it can be read back. The writer replaces the old
 * export, streams each database row through the line builder to disk, and stores the range only
 * after the export is flushed and closed. File failures found here are thrown as FileError, which
 * ends the run at that point.
 */
#include "clientledger/ClientTransactionsExport.h"

#include "platform/db/Connection.h"
#include "platform/db/Values.h"
#include "platform/files/AnsiText.h"
#include "platform/files/FileError.h"
#include "platform/files/FileOps.h"
#include "platform/os/Folders.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace clientledger {

namespace rt = platform::runtime;
using platform::files::FileError;
using platform::files::FileErrorKind;

namespace {

constexpr int LineWidth = 90;

// Columns count from 1, so column 74 starts at index 73 and has room for 17 characters. The line
// must already be LineWidth long, as characters are replaced and never appended.
void putAt(QString &line, int column, const QString &value)
{
    for (int i = 0; i < value.size() && column - 1 + i < LineWidth; ++i)
        line[column - 1 + i] = value.at(i);
}

QString pathIn(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

// A file that does not exist is no error; one that cannot be removed stops the export.
void removeOld(const QString &path)
{
    QFile file(path);
    if (file.exists() && !file.remove())
        throw FileError(FileErrorKind::AccessDenied, path, file.errorString());
}

} // namespace

QString Export_Line(const ExportedLine &l)
{
    // The order of the fields matters, as a later field overwrites the overflow of an earlier one:
    // details of 45 characters from column 30 reach column 74, where type, side and amount then
    // replace what they cover.
    QString line = l.matter.left(LineWidth).leftJustified(LineWidth, QLatin1Char(' '));
    putAt(line, 10, l.date.isValid() ? rt::Format(l.date, QStringLiteral("dd/mm/yyyy")) : QString());
    putAt(line, 20, l.reference);
    putAt(line, 30, l.details);
    putAt(line, 70, l.type);
    putAt(line, 72, l.side);
    putAt(line, 74, rt::Format(rt::Round(l.net, 2), QStringLiteral("00000000000.00")));
    return line;
}

int Write_Client_Transactions(const QString &folder, const ExportRange &range, platform::db::Connection &conn)
{
    platform::files::makeFolder(folder);
    const QString path = pathIn(folder, ExportFileName);
    removeOld(path);
    platform::files::makeEmptyFile(path);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileError(FileErrorKind::Other, path, out.errorString());

    // An empty or unreadable date leaves that end of the range open.
    const QDate from = rt::parseDate(range.dateFrom).value_or(QDate(100, 1, 1));
    const QDate to = rt::parseDate(range.dateTo).value_or(QDate(9999, 12, 31));
    // Only a full nine-character matter number limits the top of the range; "ABC" is replaced by
    // nine Zs.
    const QString lastMatter = range.matterTo.size() == 9 ? range.matterTo : QStringLiteral("ZZZZZZZZZ");
    // An empty first box selects from the lowest number (an empty text, never a Null, which selects nothing).
    const QString firstMatter = range.matterFrom.isNull() ? QStringLiteral("") : range.matterFrom;
    // The range tests the matter line's TransDate, while the date printed is the transaction's
    // own. The inner join leaves out matter lines that have no matching transaction.
    int written = 0;
    // Read over the matter lines' index (MatterRef, TransDate), a row at a time.
    conn.forEachRow(
        QStringLiteral("SELECT m.MatterRef, t.Date, t.Reference, t.Details, t.Type, m.DebitCredit, t.Net "
                       "FROM MatterTrans m INNER JOIN Transactions t "
                       "ON t.Number = m.TransLink AND t.SubNumber = m.SubLink "
                       "WHERE m.TransDate >= ? AND m.TransDate <= ? AND m.MatterRef COLLATE NOCASE >= ? "
                       "COLLATE NOCASE AND m.MatterRef COLLATE NOCASE <= ? COLLATE NOCASE "
                       "ORDER BY m.MatterRef COLLATE NOCASE, m.TransDate, m.TransLink, m.SubLink"),
        {from, to, firstMatter, lastMatter}, [&](const QVector<QVariant> &row) {
            const ExportedLine line{row.at(0).toString(),
                                    QDate::fromString(row.at(1).toString(), platform::db::StoredDateFormat),
                                    row.at(2).toString(),
                                    row.at(3).toString(),
                                    row.at(4).toString(),
                                    row.at(5).toString(),
                                    platform::db::currencyOf(row.at(6))};
            // The encoded bytes are what is counted, so a short write shows up as a failure.
            const QByteArray bytes =
                platform::files::encodeAnsi(Export_Line(line)) + QByteArrayLiteral("\r\n");
            if (out.write(bytes) != bytes.size())
                throw FileError(FileErrorKind::Other, path, out.errorString());
            ++written;
        });
    // Writes are buffered, so a full disk may only show here.
    if (!out.flush())
        throw FileError(FileErrorKind::Other, path, out.errorString());
    out.close();

    const QString params = pathIn(folder, ExportParamFileName);
    removeOld(params);
    // The boxes are stored as given, not with the defaults filled in above.
    platform::files::writeLines(params, {range.matterFrom, range.matterTo, range.dateFrom, range.dateTo});
    return written;
}

QString Export_Folder(const QString &dataPlace)
{
    if (platform::db::dataKeptInFolder(dataPlace))
        return dataPlace;
    return platform::os::outputRoot() + QLatin1Char('/');
}

std::optional<QStringList> Read_Export_Params(const QString &folder)
{
    const QString path = pathIn(folder, ExportParamFileName);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QStringList lines = platform::files::readLines(path);
    // A two-line file gains two empty entries and a longer one is cut, so callers can index 0 to
    // 3.
    while (lines.size() < 4)
        lines.append(QString());
    return lines.mid(0, 4);
}

} // namespace clientledger
