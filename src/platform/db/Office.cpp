#include "platform/db/Office.h"

#include "platform/db/LiveFile.h"
#include "platform/db/postgres/PgOffice.h"
#include "platform/db/sqlite/SqliteOffice.h"

#include <QFileInfo>

namespace platform::db {

std::unique_ptr<Office> Office::take(Connection &conn, const QString &archiveLocation, int waitMs)
{
    return namesServer(conn.filePath()) ? takePgOffice(conn, archiveLocation, waitMs)
                                        : takeSqliteOffice(conn, archiveLocation, waitMs);
}

std::unique_ptr<EarlierYears> EarlierYears::of(Connection &conn, const QString &lastYear,
                                               const QString &copyName,
                                               std::function<void(Connection &)> settle)
{
    return namesServer(conn.filePath()) ? pgEarlierYears(conn, lastYear, std::move(settle))
                                        : sqliteEarlierYears(conn, lastYear, copyName, std::move(settle));
}

QString folderOf(const QString &location)
{
    if (namesServer(location))
        return {};
    return QFileInfo(QFileInfo(location).absoluteFilePath()).absolutePath();
}

void compactDataFile(const QString &location)
{
    if (namesServer(location))
        compactPgDataFile(location);
    else
        compactInPlace(location);
}

void rewriteTable(Connection &conn, const QString &table,
                  const std::function<QString(const QString &)> &valueOf, const QString &joins,
                  const QString &orderBy)
{
    if (namesServer(conn.filePath()))
        rewritePgTable(conn, table, valueOf, joins, orderBy);
    else
        rewriteSqliteTable(conn, table, valueOf, joins, orderBy);
}

} // namespace platform::db
