/*
 * Reads one matter's lines and undertakings from the archive file into plain vectors and writes
 * nothing back. A caller first opens its own connection with Open_Archive_Connection and then
 * passes it to each read. Office, client and time lines share one template that fills their common
 * columns, and a small function adds the column only one kind has. Office and client lines then go
 * through runBalances, which works on the vector alone, so lines filled elsewhere can use it too.
 */
#include "archive/ArchiveReads.h"

#include "common/Globals.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "platform/db/Database.h"
#include "posting/Codes.h"

namespace archive {

using namespace platform::db::units;

void Open_Archive_Connection(Connection &archive)
{
    archive.open(datafiles::fileAt(common::DataPath, datafiles::kArchiveFile));
}

QString archiveVersion(Connection &archive)
{
    return archive.changeMark(QStringLiteral("ArchiveClients"));
}

// Needs the lines already in the order they are to be shown, since each balance builds on the line
// before. It starts from zero and clears the four placed amounts first, so running it again on the
// same vector gives the same result. Only the net amount counts; vat is never added.
void runBalances(QVector<ArchivedLine> &lines)
{
    Currency office;
    Currency client;
    for (ArchivedLine &line : lines) {
        line.officeDebit.reset();
        line.officeCredit.reset();
        line.clientDebit.reset();
        line.clientCredit.reset();
        // The type is tested before the side, so a memo line moves nothing even when its
        // DebitCredit column holds a valid side.
        const std::optional<posting::Side> side = posting::transTypeOf(line.type) == posting::TransType::Memo
                                                      ? std::nullopt
                                                      : posting::sideOf(line.side);
        if (side) {
            switch (*side) {
            case posting::Side::OfficeDebit:
                line.officeDebit = line.net;
                office += line.net;
                break;
            case posting::Side::OfficeCredit:
                line.officeCredit = line.net;
                office -= line.net;
                break;
            case posting::Side::ClientDebit:
                line.clientDebit = line.net;
                // The client balance runs the other way round from the office one: a client credit
                // of 500.00 and then a client debit of 200.00 give 500.00 and 300.00, while an
                // office debit of 500.00 and then an office credit of 200.00 give the same
                // figures.
                client -= line.net;
                break;
            case posting::Side::ClientCredit:
                line.clientCredit = line.net;
                client += line.net;
                break;
            default:
                break;
            }
        }
        // Set outside the side test, so a line that moves nothing still carries the balances of
        // the line before it.
        line.office = office;
        line.client = client;
    }
}

namespace {

// What an office, client or time line of the archive holds alike, in date and transaction order.
template <class Line>
QVector<Line> matterLines(Connection &archive, const QString &sql, const QString &matter,
                          void (*rest)(const Recordset &, Line &))
{
    QVector<Line> lines;
    for (Recordset rs = archive.query(sql, {matter}); !rs.eof(); rs.moveNext()) {
        Line line;
        line.date = rs.date(QStringLiteral("Date"));
        line.number = rs.integer(QStringLiteral("Number"));
        line.reference = rs.text(QStringLiteral("Reference"));
        line.details = rs.text(QStringLiteral("Details"));
        line.type = rs.text(QStringLiteral("Type"));
        line.side = rs.text(QStringLiteral("DebitCredit"));
        line.net = rs.currency(QStringLiteral("Net"));
        // Runs after the common fields are set and before the line is stored. It is a plain
        // function pointer, so the lambdas passed in cannot capture anything, and callers must
        // name the line type because it cannot be deduced from a lambda.
        rest(rs, line);
        lines.push_back(line);
    }
    return lines;
}

} // namespace

QVector<ArchivedLine> archivedLines(Connection &archive, const QString &matter)
{
    QVector<ArchivedLine> lines = matterLines<ArchivedLine>(
        archive,
        QStringLiteral(
            "SELECT Date, Number, Reference, Details, Type, Net, Vat, DebitCredit "
            "FROM ArchiveTrans WHERE Matter COLLATE NOCASE = ? COLLATE NOCASE ORDER BY Date, Number"),
        matter,
        [](const Recordset &rs, ArchivedLine &line) { line.vat = rs.currency(QStringLiteral("Vat")); });
    runBalances(lines);
    return lines;
}

QVector<ArchivedTimeLine> archivedTime(Connection &archive, const QString &matter)
{
    return matterLines<ArchivedTimeLine>(
        archive,
        QStringLiteral(
            "SELECT Date, Number, Reference, Details, Type, Units, Net, DebitCredit "
            "FROM ArchiveTime WHERE Matter COLLATE NOCASE = ? COLLATE NOCASE ORDER BY Date, Number"),
        matter, [](const Recordset &rs, ArchivedTimeLine &line) {
            line.units = rs.integer(QStringLiteral("Units"));
        });
}

// The braces fill ArchivedUndertaking by position, so the five reads must keep the struct's order;
// swapping the two dates would still compile.
QVector<ArchivedUndertaking> archivedUndertakings(Connection &archive, const QString &matter)
{
    QVector<ArchivedUndertaking> rows;
    // An undertaking has no key: all its columns order it, those without a date first.
    for (Recordset rs =
             archive.query(QStringLiteral("SELECT DateOfUT, DischargeDate, DetailsOfUT, GivenRecUT, TypeOfUT "
                                          "FROM ArchiveUndertakings WHERE MatterRef COLLATE NOCASE = ? "
                                          "COLLATE NOCASE ORDER BY DateOfUT NULLS "
                                          "FIRST, DischargeDate NULLS FIRST, DetailsOfUT NULLS FIRST, "
                                          "GivenRecUT NULLS FIRST, TypeOfUT COLLATE NOCASE NULLS FIRST"),
                           {matter});
         !rs.eof(); rs.moveNext())
        rows.push_back({rs.date(QStringLiteral("DateOfUT")), rs.date(QStringLiteral("DischargeDate")),
                        rs.text(QStringLiteral("DetailsOfUT")), rs.text(QStringLiteral("GivenRecUT")),
                        rs.text(QStringLiteral("TypeOfUT"))});
    return rows;
}

} // namespace archive
