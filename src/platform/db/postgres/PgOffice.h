// The wholesale tasks' verbs (Office.h) on the schemas of a practice's database on a server.
#pragma once

#include "platform/db/Office.h"

namespace platform::db {

// The practice's own lock, one for each database: "Tolvane\x02". Every connection to a data file holds it
// shared for as long as it is open; a wholesale task takes it exclusively.
inline constexpr const char *kPracticeLockKey = "6084200877297394946";

std::unique_ptr<Office> takePgOffice(Connection &conn, const QString &archiveLocation, int waitMs);
std::unique_ptr<EarlierYears> pgEarlierYears(Connection &conn, const QString &lastYear,
                                             std::function<void(Connection &)> settle);
void compactPgDataFile(const QString &location);
bool pgDataHeldElsewhere(const QString &mainLocation);
void rewritePgTable(Connection &conn, const QString &table,
                    const std::function<QString(const QString &)> &valueOf, const QString &joins,
                    const QString &orderBy);
void keepPgOwnNumbering(Connection &conn, const QString &table, const QString &column);

} // namespace platform::db
