/*
 * Upgrade steps hand their changes over as a group body, which runs against one data file inside
 * one transaction. The body works through a FileGroup, whose methods look at the file before they
 * change it. A missing table either skips a statement or throws StopGroup, which runGroup catches
 * and still commits; a DbError instead undoes the group and is counted. Marks in UpgradeDone
 * record finished repairs and files that are up to date, so later starts can pass over them.
 */
#include "datafiles/UpgradeGroup.h"

#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "datafiles/Schema.h"
#include "datafiles/UpgradeSteps.h"
#include "platform/db/Catalog.h"
#include "platform/db/DataLocation.h"
#include "platform/db/Database.h"

#include <QDir>
#include <atomic>
#include <optional>

namespace datafiles::detail {

using namespace platform::db::units;
using platform::db::DbError;

namespace {

// Thrown inside a group that ends at a missing table.
struct StopGroup
{
};

// Counts groups lost to a database error, including a file that would not open. A group ended by a
// missing table is not counted, nor is an error passed on to a caller's transaction.
std::atomic<int> groupsFailed{0};

// The bare name is needed to look the column up: both "Rate REAL" and "\"Rate\" REAL" give Rate.
QString columnName(const QString &definition)
{
    QString name = definition.trimmed().section(QLatin1Char(' '), 0, 0);
    if (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')) && name.size() >= 2)
        name = name.mid(1, name.size() - 2);
    return name;
}

} // namespace

// Under StopAtFirstFailure this never returns false: it throws past the calling method and the
// rest of the body. A missing column counts as a missing table does.
bool FileGroup::present(const QString &table, const QString &column)
{
    if (conn_.tableExists(table) && (column.isEmpty() || conn_.columnExists(table, column)))
        return true;
    if (rule_ == FailureRule::StopAtFirstFailure)
        throw StopGroup{};
    return false;
}

// False covers both a missing table and a column already there, so a caller that fills in values
// on true leaves existing ones alone.
bool FileGroup::addColumn(const QString &table, const QString &definition)
{
    if (!present(table))
        return false;
    if (conn_.columnExists(table, columnName(definition)))
        return false;
    conn_.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, definition));
    return true;
}

bool FileGroup::createTable(const QString &table, const QString &createSql)
{
    if (conn_.tableExists(table))
        return false;
    conn_.execute(createSql);
    return true;
}

// Only the name is compared: an index of that name over other columns stays, so a changed
// definition needs a new name or a drop first.
void FileGroup::createIndex(const QString &table, const QString &index, const QString &createSql)
{
    if (!present(table))
        return;
    if (!conn_.indexExists(index))
        conn_.execute(createSql);
}

bool FileGroup::run(const QString &table, const QString &sql, const QVector<QVariant> &params,
                    const QString &column)
{
    if (!present(table, column))
        return false;
    conn_.execute(sql, params);
    return true;
}

// Asking can write, since the marks table is created here when absent; markRepairMade relies on
// that and is called after it.
bool FileGroup::repairMade(int step)
{
    const QString marks = QStringLiteral("UpgradeDone");
    createTable(marks, tableDdl(marks).statements.at(0));
    return conn_.scalar(QStringLiteral("SELECT Step FROM UpgradeDone WHERE Step = ?"), {step}).isValid();
}

void FileGroup::markRepairMade(int step)
{
    conn_.execute(QStringLiteral("INSERT INTO UpgradeDone (Step) VALUES (?)"), {step});
}

bool runGroup(Connection &conn, FailureRule rule, const GroupBody &body)
{
    const bool ownUnit = !conn.inTransaction();
    try {
        // Declared outside the inner try, so a StopGroup is caught while the unit is still open
        // and the commit below keeps the earlier statements. A DbError leaves this scope without a
        // commit.
        std::optional<TransactionGuard> unit;
        if (ownUnit)
            unit.emplace(conn);
        FileGroup group(conn, rule);
        group.setUnit(unit ? &*unit : nullptr);
        bool completed = true;
        try {
            body(group);
        } catch (const StopGroup &) {
            completed = false;
        }
        if (unit)
            unit->commit();
        return completed;
    } catch (const DbError &) {
        // The transaction is the caller's, so the caller has to learn that it failed.
        if (!ownUnit)
            throw;
        ++groupsFailed;
        return false;
    }
}

void inWritingUnit(Connection &conn, const std::function<void()> &write)
{
    if (conn.inWritingUnit()) {
        write();
        return;
    }
    TransactionGuard unit(conn);
    write();
    unit.commit();
}

// The fresh connection has no transaction open, so runGroup owns the unit and counts its own
// failures; the catch here counts those of opening or closing.
bool runGroupOnFile(const QString &path, bool onlyWhenPresent, FailureRule rule, const GroupBody &body)
{
    try {
        if (onlyWhenPresent && !platform::db::dataFileExists(path))
            return false;
        Connection conn;
        conn.open(path);
        const bool completed = runGroup(conn, rule, body);
        conn.close();
        return completed;
    } catch (const DbError &) {
        ++groupsFailed;
        return false;
    }
}

bool earlierYearUpToDate(const QString &path)
{
    try {
        return platform::db::rowInFile(path, QStringLiteral("UpgradeDone"), QStringLiteral("Step"),
                                       kEarlierYearUpToDate);
    } catch (const DbError &) {
        return false;
    }
}

// An earlier year with the mark has every step's change already.
void onMainAndEarlierYears(platform::db::Connection &main, const QString &folder,
                           std::initializer_list<QString> earlier, const GroupBody &body)
{
    // The result is not looked at: earlier years are still tried when the main file's group stops
    // or is rolled back.
    runGroup(main, FailureRule::StopAtFirstFailure, body);
    for (const QString &file : earlier) {
        const QString path = fileAt(folder, file);
        if (!earlierYearUpToDate(path))
            runGroupOnFile(path, true, FailureRule::StopAtFirstFailure, body);
    }
}

void onMainAndThreeEarlierYears(platform::db::Connection &main, const QString &folder, const GroupBody &body)
{
    onMainAndEarlierYears(main, folder, {kLastYearFile, kYearBeforeLastFile, kTwoYearsBeforeLastFile}, body);
}

} // namespace datafiles::detail

namespace datafiles {

// Unlike repairMade, this looks for the table first and creates nothing, so asking leaves the file
// unchanged.
bool Main_File_Up_To_Date(Connection &main)
{
    try {
        return main.tableExists(QStringLiteral("UpgradeDone")) &&
               main.scalar(QStringLiteral("SELECT Step FROM UpgradeDone WHERE Step = ?"),
                           {detail::kMainFileUpToDate})
                   .isValid();
    } catch (const DbError &) {
        return false;
    }
}

void Mark_Main_File_Up_To_Date(Connection &main)
{
    // Steps 26, 27 and 32 to 38 mark what they made, and 29, 30 and 31 where there are columns to
    // change; without them (no repair given) the file is not up to date. A year end's copy of it is an
    // earlier year with every change made: it carries that mark too, so the first start after a year end does
    // not open the closed year.
    const bool oneCaseSteps = platform::db::storeTraits(main.filePath()).caseBlindTextIsATypeOfItsOwn;
    detail::runGroup(main, detail::FailureRule::EachStatement, [oneCaseSteps](detail::FileGroup &g) {
        // Steps 39 to 41 are not asked for: they stay unmarked while there is no archive, and
        // would then keep the file from being marked.
        for (const int step : {26, 27, 32, 33, 34, 35, 36, 37, 38})
            if (!g.repairMade(step))
                return;
        if (oneCaseSteps && (!g.repairMade(29) || !g.repairMade(30) || !g.repairMade(31)))
            return;
        for (const int mark : {detail::kMainFileUpToDate, detail::kEarlierYearUpToDate})
            if (!g.repairMade(mark))
                g.markRepairMade(mark);
    });
}

int Upgrade_Groups_Failed()
{
    return detail::groupsFailed.load();
}

} // namespace datafiles
