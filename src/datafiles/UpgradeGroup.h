// How an upgrade step changes one data file. Internal to this folder.
//
// A step's statements on one file form a group, run as one database transaction. Each change first
// looks at what the file already holds: a column or table that exists is left alone (and the values a
// step gives existing rows are given only when it has just added their column or table), so a step can
// run again after any failure and finish what it did not. A statement whose table the file lacks
// altogether is skipped, or ends the group keeping what it did, as the step's rule says. Any database
// error rolls the group back and the step goes on with its next file; the probe of an unfinished main
// file fails again at the next start, and the step runs again.
#pragma once

#include "platform/db/Database.h"

#include <functional>
#include <initializer_list>

namespace datafiles::detail {

enum class FailureRule {
    EachStatement,     // a statement on a missing table is skipped; the next one runs
    StopAtFirstFailure // a statement on a missing table ends the group; what went before stays
};

class FileGroup
{
public:
    FileGroup(platform::db::Connection &conn, FailureRule rule) : conn_(conn), rule_(rule) {}

    platform::db::Connection &connection() { return conn_; }
    // The group's own unit; none when it runs inside a transaction of its caller's.
    platform::db::TransactionGuard *unit() { return unit_; }
    void setUnit(platform::db::TransactionGuard *unit) { unit_ = unit; }

    // Adds the column (the definition starts with its name) unless it is there. True when added now.
    bool addColumn(const QString &table, const QString &definition);
    // Creates the table with `createSql` unless it is there. True when created now.
    bool createTable(const QString &table, const QString &createSql);
    // Creates the named index unless it is there.
    void createIndex(const QString &table, const QString &index, const QString &createSql);
    // Runs a statement on `table`, provided the table (and `column`, when given) is there.
    bool run(const QString &table, const QString &sql, const QVector<QVariant> &params = {},
             const QString &column = {});
    // Whether the repair of that step has been made to this file (its table made first where the file lacks
    // it), and marking it made: a repair whose statements ran to their end is marked in the same group.
    bool repairMade(int step);
    void markRepairMade(int step);

private:
    // True when the statement may run; false (skip) or a stop, by the rule, when its table is missing.
    bool present(const QString &table, const QString &column = {});

    platform::db::Connection &conn_;
    FailureRule rule_;
    platform::db::TransactionGuard *unit_ = nullptr;
};

using GroupBody = std::function<void(FileGroup &)>;

// Runs a group on an open connection (the main file). Inside a transaction of the caller's it uses
// that transaction and lets errors through; otherwise it is its own unit. True when it ran to its end.
bool runGroup(platform::db::Connection &conn, FailureRule rule, const GroupBody &body);

// Runs `write` inside the caller's writing unit, or as a unit of its own when none is open; errors go on.
void inWritingUnit(platform::db::Connection &conn, const std::function<void()> &write);

// Opens the file, runs the group, closes the file. `onlyWhenPresent`: an earlier-year file is opened
// only when a file of that name exists (on a server, its schema). A file that will not open (a placeholder, a
// missing archive) ends the group at once. True when it ran to its end.
bool runGroupOnFile(const QString &path, bool onlyWhenPresent, FailureRule rule, const GroupBody &body);

// The main file, then the earlier-year files named that are present, each in its own group.
void onMainAndEarlierYears(platform::db::Connection &main, const QString &folder,
                           std::initializer_list<QString> earlier, const GroupBody &body);
// The same over the main file and the three earlier years an upgrade of a shape reaches.
void onMainAndThreeEarlierYears(platform::db::Connection &main, const QString &folder, const GroupBody &body);

// The column and table additions of steps 1 to 9, for an earlier-year file (Upgrade_Earlier_Year_Files).
void earlierYearAdditions1to9(FileGroup &g);

// The changes of steps 23, 24 and 27 to one file, which every start looks for on the main file and
// Upgrade_Earlier_Year_Files on the three earlier years these steps have always reached.
void invoiceDocumentKeys(FileGroup &g);
void billReportIndexes(FileGroup &g);
void emptyTexts(FileGroup &g);

// The mark (UpgradeDone) an earlier-year file is given once Upgrade_Earlier_Year_Files has made every
// step's change to it; a start after it opens that file for nothing. A new step that changes earlier years
// takes a new mark, so that each is brought up to it once.
constexpr int kEarlierYearUpToDate = 1028;
// The main file's mark (Main_File_Up_To_Date): 2000 and the last step.
constexpr int kMainFileUpToDate = 2041;
// Whether the earlier-year file (its schema on a server) has the mark, asked without opening it on a
// server; false when it is not there, and when the question fails (the file is then tried as before).
bool earlierYearUpToDate(const QString &path);

} // namespace datafiles::detail
