// The wholesale tasks' verbs (Office.h) on the SQLite files of a data folder.
#pragma once

#include "platform/db/Office.h"

namespace platform::db {

// Null means that another program or workstation still has one of the files; other failures are
// thrown after the hold is let go. The office refers to conn, so conn must outlive it.
std::unique_ptr<Office> takeSqliteOffice(Connection &conn, const QString &archiveLocation, int waitMs);
std::unique_ptr<EarlierYears> sqliteEarlierYears(Connection &conn, const QString &lastYear,
                                                 const QString &copy,
                                                 std::function<void(Connection &)> settle);
void rewriteSqliteTable(Connection &conn, const QString &table,
                        const std::function<QString(const QString &)> &valueOf, const QString &joins,
                        const QString &orderBy);
// False when a duplicate key stopped the update, so the rows still have their old numbers.
bool renumberSqliteInPlace(Connection &conn, const QString &table, const QString &column,
                           const QString &numbers);
void keepSqliteOwnNumbering(Connection &conn, const QString &table, const QString &column);

} // namespace platform::db
