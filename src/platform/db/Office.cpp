#include "platform/db/Office.h"

#include "platform/db/AttachedComputers.h"
#include "platform/db/LiveFile.h"
#include "platform/db/postgres/PgOffice.h"
#include "platform/db/sqlite/FolderHold.h"
#include "platform/db/sqlite/SqliteOffice.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace platform::db {

std::unique_ptr<Office> Office::take(Connection &conn, const QString &archiveLocation, int waitMs)
{
    return namesServer(conn.filePath()) ? takePgOffice(conn, archiveLocation, waitMs)
                                        : takeSqliteOffice(conn, archiveLocation, waitMs);
}

namespace {

class FolderPracticeHold final : public PracticeHold
{
public:
    explicit FolderPracticeHold(std::unique_ptr<FolderHold> hold) : hold_(std::move(hold)) {}

private:
    std::unique_ptr<FolderHold> hold_;
};

} // namespace

std::unique_ptr<PracticeHold> PracticeHold::take(const QString &mainLocation, int mark, int waitMs)
{
    if (namesServer(mainLocation))
        return takePgPracticeHold(mainLocation, mark, waitMs);
    // Another program's task that is letting go of the folder is given `waitMs`.
    const QString folder = folderOf(mainLocation);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (std::unique_ptr<FolderHold> hold = FolderHold::take(folder, mark))
            return std::make_unique<FolderPracticeHold>(std::move(hold));
        if (waited.elapsed() >= waitMs)
            return nullptr;
        QThread::msleep(50);
    }
}

int practiceHeldFor(Connection &conn)
{
    return namesServer(conn.filePath()) ? pgPracticeHeldFor(conn) : 0;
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

bool dataHeldElsewhere(const QString &mainLocation, const QString &archiveLocation)
{
    if (namesServer(mainLocation))
        return pgDataHeldElsewhere(mainLocation);
    return otherWorkstationAttached(QFileInfo(mainLocation).absoluteFilePath()) ||
           (!archiveLocation.isEmpty() && fileHeldByAnotherProcess(archiveLocation));
}

bool integrityHolds(Connection &conn)
{
    if (namesServer(conn.filePath()))
        return conn.isOpen();
    return conn.scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok");
}

void compactDataFile(const QString &location)
{
    if (namesServer(location))
        compactPgDataFile(location);
    else
        compactInPlace(location);
}

void keepOwnNumbering(Connection &conn, const QString &table, const QString &column)
{
    if (namesServer(conn.filePath()))
        keepPgOwnNumbering(conn, table, column);
    else
        keepSqliteOwnNumbering(conn, table, column);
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

bool renumberInPlace(Connection &conn, const QString &table, const QString &column, const QString &value,
                     const QString &where)
{
    if (namesServer(conn.filePath()))
        return false;
    return renumberSqliteInPlace(conn, table, column, value, where);
}

} // namespace platform::db
