/*
 * Passes each wholesale task on to the store that keeps the data, so callers need not know whether
 * that is a folder or a server. The store is looked up afresh on each call, from the connection's
 * filePath() where the task works on an open connection and from the location where it has none.
 * No state is kept here, and results and exceptions come back from the store unchanged.
 */
#include "platform/db/Office.h"

#include "platform/db/DataStore.h"

namespace platform::db {

std::unique_ptr<Office> Office::take(Connection &conn, const QString &archiveLocation, int waitMs)
{
    return storeFor(conn.filePath()).takeOffice(conn, archiveLocation, waitMs);
}

std::unique_ptr<PracticeHold> PracticeHold::take(const QString &mainLocation, int mark, int waitMs)
{
    return storeFor(mainLocation).takePracticeHold(mainLocation, mark, waitMs);
}

int practiceHeldFor(Connection &conn)
{
    return storeFor(conn.filePath()).practiceHeldFor(conn);
}

std::unique_ptr<EarlierYears> EarlierYears::of(Connection &conn, const QString &lastYear,
                                               const QString &copyName,
                                               std::function<void(Connection &)> settle)
{
    // The callback is moved on, not copied, so what it captures must stay valid for as long as the
    // store's object may run it.
    return storeFor(conn.filePath()).earlierYears(conn, lastYear, copyName, std::move(settle));
}

QString folderOf(const QString &location)
{
    return storeFor(location).folderOf(location);
}

bool dataHeldElsewhere(const QString &mainLocation, const QString &archiveLocation)
{
    // The main location alone chooses the store; the archive's is only handed on, so both must be
    // of the same kind.
    return storeFor(mainLocation).dataHeldElsewhere(mainLocation, archiveLocation);
}

bool integrityHolds(Connection &conn)
{
    return storeFor(conn.filePath()).integrityHolds(conn);
}

void compactDataFile(const QString &location)
{
    storeFor(location).compactDataFile(location);
}

void keepOwnNumbering(Connection &conn, const QString &table, const QString &column)
{
    storeFor(conn.filePath()).keepOwnNumbering(conn, table, column);
}

void rewriteTable(Connection &conn, const QString &table,
                  const std::function<QString(const QString &)> &valueOf, const QString &joins,
                  const QString &orderBy)
{
    storeFor(conn.filePath()).rewriteTable(conn, table, valueOf, joins, orderBy);
}

bool renumberInPlace(Connection &conn, const QString &table, const QString &column, const QString &numbers)
{
    return storeFor(conn.filePath()).renumberInPlace(conn, table, column, numbers);
}

// Makes the kind of table renumberInPlace takes as its numbers. With 1, 2, 5 and 9 in the column,
// 5 is third and 9 fourth, so it holds 5 to 3 and 9 to 4, and nothing for 1 and 2.
void numberInOrder(Connection &conn, const QString &into, const QString &table, const QString &column)
{
    storeFor(conn.filePath()).numberInOrder(conn, into, table, column);
}

} // namespace platform::db
