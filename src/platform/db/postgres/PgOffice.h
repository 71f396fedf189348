// The wholesale tasks' verbs (Office.h) on the schemas of a practice's database on a server.
#pragma once

#include "platform/db/Office.h"

namespace platform::db {

// The practice's own lock, one for each database: "Tolvane\x02". Every connection to a data file holds it
// shared for as long as it is open; a wholesale task takes it exclusively.
inline constexpr const char *kPracticeLockKey = "6084200877297394946";
// Taken for the moment of a change of hands of the practice's lock: an exclusive taker takes it first,
// and a hold being let go of keeps it until this program's connections have their shares again, so that
// no task of another workstation takes the practice in between.
inline constexpr const char *kPracticeGateKey = "6084200877297394947";
// The mark of the task that holds it, as a lock of two keys (this class, the mark) that the task holds
// beside it; the statement reads it back without waiting on anybody.
inline constexpr int kPracticeMarkClass = 1416588374;
inline constexpr const char *kPracticeMarkQuery =
    "SELECT objid FROM pg_locks WHERE locktype = 'advisory' AND database = (SELECT oid FROM pg_database "
    "WHERE datname = current_database()) AND classid = 1416588374 AND objsubid = 2 AND granted LIMIT 1";

// The mark the practice's holder took beside it, or 0.
int pgPracticeHeldFor(Connection &conn);
std::unique_ptr<Office> takePgOffice(Connection &conn, const QString &archiveLocation, int waitMs);
std::unique_ptr<PracticeHold> takePgPracticeHold(const QString &mainLocation, int mark, int waitMs);
std::unique_ptr<EarlierYears> pgEarlierYears(Connection &conn, const QString &lastYear,
                                             std::function<void(Connection &)> settle);
void compactPgDataFile(const QString &location);
bool pgDataHeldElsewhere(const QString &mainLocation);
void rewritePgTable(Connection &conn, const QString &table,
                    const std::function<QString(const QString &)> &valueOf, const QString &joins,
                    const QString &orderBy);
void keepPgOwnNumbering(Connection &conn, const QString &table, const QString &column);

} // namespace platform::db
