// The store of SQLite files in a data folder: every location that no other kind recognises.
#include "platform/db/AttachedComputers.h"
#include "platform/db/CatalogEngines.h"
#include "platform/db/ContentEngines.h"
#include "platform/db/DataStore.h"
#include "platform/db/sqlite/FolderHold.h"
#include "platform/db/sqlite/LiveFile.h"
#include "platform/db/sqlite/SqliteAttached.h"
#include "platform/db/sqlite/SqliteEngine.h"
#include "platform/db/sqlite/SqliteOffice.h"
#include "platform/files/FileOps.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace platform::db {

namespace {

// Adds no behaviour of its own: the FolderHold lives exactly as long as this object, so a caller
// keeps its hold by keeping the pointer.
class FolderPracticeHold final : public PracticeHold
{
public:
    explicit FolderPracticeHold(std::unique_ptr<FolderHold> hold) : hold_(std::move(hold)) {}

private:
    std::unique_ptr<FolderHold> hold_;
};

// Has no fields: what a call needs comes in as a location or an open connection, which is why one
// const instance can serve every caller.
class SqliteStore final : public DataStore
{
public:
    // Accepts any location, so this store has to be asked last; asked earlier it would claim
    // locations that belong to another kind.
    bool recognises(const QString &) const override { return true; }
    std::unique_ptr<Engine> makeEngine() const override { return makeSqliteEngine(); }
    StoreTraits traits() const override
    {
        // Designated initialisers must follow the order in which StoreTraits declares its fields,
        // and a trait left out here takes its default without a word from the language.
        return {.keepsFilesInFolder = true,
                .wholesaleTaskIsOneUnit = false,
                .filesShareOneSession = false,
                .listsProgramsAtLoginWindow = false,
                .canLoseConnection = false,
                .tellsChangesByNotice = false,
                .caseBlindTextIsATypeOfItsOwn = false};
    }

    bool dataFileExists(const QString &location) const override { return QFileInfo(location).isFile(); }
    void removeDataFile(const QString &location) const override
    {
        // A file that is already gone counts as removed. One that is there and cannot be deleted
        // throws, so a plain return means it was absent or has been deleted.
        if (QFileInfo::exists(location) && !QFile::remove(location))
            throw DbError(ErrorCategory::Other, -1, QStringLiteral("%1 could not be removed.").arg(location));
    }
    void refusePlantedObjects(const QString &) const override {}
    QStringList placesWithTables(const QString &) const override { return {}; }
    void placeEarlierYear(const QString &location, const QString &placeholder) const override
    {
        // A year file already in place is kept, so a repeated call cannot put the placeholder over
        // its data.
        if (!platform::files::exists(location))
            platform::files::copyFile(placeholder, location);
    }

    std::unique_ptr<Office> takeOffice(Connection &conn, const QString &archiveLocation,
                                       int waitMs) const override
    {
        return takeSqliteOffice(conn, archiveLocation, waitMs);
    }
    // Another program's task that is letting go of the folder is given `waitMs`.
    std::unique_ptr<PracticeHold> takePracticeHold(const QString &mainLocation, int mark,
                                                   int waitMs) const override
    {
        const QString folder = folderOf(mainLocation);
        QElapsedTimer waited;
        waited.start();
        // The hold is tried before the clock is read, so a waitMs of 0 still makes one attempt.
        // With 120 the tries come at about 0, 50, 100 and 150 ms: at 100 the limit is not reached,
        // so the loop sleeps once more and gives up only after the try at 150.
        for (;;) {
            if (std::unique_ptr<FolderHold> hold = FolderHold::take(folder, mark))
                return std::make_unique<FolderPracticeHold>(std::move(hold));
            if (waited.elapsed() >= waitMs)
                return nullptr;
            QThread::msleep(50);
        }
    }
    // Gives 0 without asking the connection, even while takePracticeHold has a hold out under
    // another mark.
    int practiceHeldFor(Connection &) const override { return 0; }
    std::unique_ptr<EarlierYears> earlierYears(Connection &conn, const QString &lastYear,
                                               const QString &copyName,
                                               std::function<void(Connection &)> settle) const override
    {
        return sqliteEarlierYears(conn, lastYear, copyName, std::move(settle));
    }
    QString folderOf(const QString &location) const override
    {
        // A relative location is resolved against the current directory: with /srv current,
        // data/main.db gives /srv/data. Symbolic links are not followed.
        return QFileInfo(QFileInfo(location).absoluteFilePath()).absolutePath();
    }
    bool dataHeldElsewhere(const QString &mainLocation, const QString &archiveLocation) const override
    {
        // A workstation found on the main file settles the answer before the archive is looked at.
        // An empty archive location means there is no archive to ask about.
        return otherWorkstationAttached(QFileInfo(mainLocation).absoluteFilePath()) ||
               (!archiveLocation.isEmpty() && fileHeldByAnotherProcess(archiveLocation));
    }
    bool integrityHolds(Connection &conn) const override
    {
        // SQLite answers a file in order with the single row "ok" and a damaged one with rows that
        // describe the problems, so the first value is enough. Foreign keys are not part of this
        // check.
        return conn.scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok");
    }
    void compactDataFile(const QString &location) const override { compactInPlace(location); }
    // Alters nothing: it only checks that the column is the table's single INTEGER key, and throws
    // when it is not.
    void keepOwnNumbering(Connection &conn, const QString &table, const QString &column) const override
    {
        keepSqliteOwnNumbering(conn, table, column);
    }
    // valueOf is called once for each column and gives the SQL expression that fills it. In that
    // expression, as in joins and orderBy, the old table goes by the alias x.
    void rewriteTable(Connection &conn, const QString &table,
                      const std::function<QString(const QString &)> &valueOf, const QString &joins,
                      const QString &orderBy) const override
    {
        rewriteSqliteTable(conn, table, valueOf, joins, orderBy);
    }
    bool renumberInPlace(Connection &conn, const QString &table, const QString &column,
                         const QString &numbers) const override
    {
        return renumberSqliteInPlace(conn, table, column, numbers);
    }
    // Each number takes the next row id of an empty table in the numbers' order, which is its place: two
    // appends in key order, where a window over the numbers sorts them again.
    void numberInOrder(Connection &conn, const QString &into, const QString &table,
                       const QString &column) const override
    {
        // OldNumber and NewNumber are the column names renumberInPlace reads from its numbers
        // table, and the key on OldNumber lets a join find each row's new number directly.
        conn.execute(QStringLiteral("CREATE TEMPORARY TABLE %1 (OldNumber INTEGER NOT NULL PRIMARY KEY, "
                                    "NewNumber INTEGER NOT NULL)")
                         .arg(into));
        // As INTEGER PRIMARY KEY, NewNumber is the row id itself: left out of the insert below, it
        // starts at 1 and goes up by one a row.
        conn.execute(QStringLiteral("CREATE TEMPORARY TABLE tolvane_places (NewNumber INTEGER PRIMARY KEY, "
                                    "OldNumber INTEGER NOT NULL)"));
        // DISTINCT gives a number shared by several rows one place: 1, 4, 4, 9 become the places
        // 1, 2 and 3. A null in the column would fail on OldNumber's NOT NULL.
        conn.execute(QStringLiteral("INSERT INTO tolvane_places (OldNumber) SELECT DISTINCT %1 FROM %2 ORDER "
                                    "BY %1")
                         .arg(column, table));
        // Only numbers that change are written: from 1, 4, 9 come 4 to 2 and 9 to 3, while 1 is
        // left out. A number absent from the map therefore keeps its value, and whoever joins the
        // map must allow for the absence.
        conn.execute(QStringLiteral("INSERT INTO %1 (OldNumber, NewNumber) SELECT OldNumber, NewNumber FROM "
                                    "tolvane_places WHERE NewNumber <> OldNumber ORDER BY NewNumber")
                         .arg(into));
        // The name is fixed and a temporary table lasts as long as its connection, so without the
        // drop a second call on the same connection would fail at the CREATE.
        conn.execute(QStringLiteral("DROP TABLE tolvane_places"));
    }

    QList<Attachment> attachments(const QString &dataFile) const override
    {
        return sqliteAttachments(dataFile);
    }
    // A folder's logins and tasks are marks on TolOpen.dat.
    UserHolder userHolder(Connection &conn, const QString &user) const override
    {
        return sqliteUserHolder(conn, user);
    }
    void holdManagerTask(const QString &dataFile, bool held) const override
    {
        holdSqliteManagerTask(dataFile, held);
    }
    UserHolder taskHolder(const QString &dataFile) const override { return sqliteTaskHolder(dataFile); }
    bool unlistedUserAtWork(const QString &dataFile) const override
    {
        return sqliteUnlistedUserAtWork(dataFile);
    }

    // The qualifier is needed here and in the catalog methods below: the bare name would find this
    // member and call it again without end.
    QStringList tablesOf(Connection &conn) const override { return sqlitecatalog::tablesOf(conn); }
    QStringList columnsOf(Connection &conn, const QString &table) const override
    {
        return sqlitecatalog::columnsOf(conn, table);
    }
    QVector<ColumnDefinition> columnDefinitionsOf(Connection &conn, const QString &table) const override
    {
        return sqlitecatalog::columnDefinitionsOf(conn, table);
    }
    QVector<IndexDefinition> indexesOf(Connection &conn, const QString &table) const override
    {
        return sqlitecatalog::indexesOf(conn, table);
    }
    bool indexInFile(const QString &location, const QString &index) const override
    {
        // A missing file is answered before a connection is opened on it, so the result does not
        // depend on what opening an empty place would do.
        if (!QFileInfo(location).isFile())
            return false;
        Connection file;
        file.open(location);
        return file.indexExists(index);
    }
    bool rowInFile(const QString &location, const QString &table, const QString &column,
                   const QVariant &value) const override
    {
        if (!QFileInfo(location).isFile())
            return false;
        Connection file;
        file.open(location);
        // The table is looked for first because selecting from a missing one is an error in
        // SQLite. A found row gives the value 1 and no row an invalid one. A null value matches
        // nothing, since "= NULL" is never true in SQL.
        return file.tableExists(table) &&
               file.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, column), {value})
                   .isValid();
    }
    QString columnTypeInFile(const QString &location, const QString &table,
                             const QString &column) const override
    {
        if (!QFileInfo(location).isFile())
            return {};
        Connection file;
        file.open(location);
        // Names are compared without regard to case and the type comes back in lower case, so a
        // column declared INTEGER gives "integer". An empty result stands for a missing file as
        // well as a column that was not found.
        for (const ColumnDefinition &d : sqlitecatalog::columnDefinitionsOf(file, table))
            if (d.name.compare(column, Qt::CaseInsensitive) == 0)
                return d.type.toLower();
        return {};
    }

    // The callback is not called here, so a caller cannot count on being told of each file.
    void exportSnapshot(const QVector<SnapshotFile> &files,
                        const std::function<void(const SnapshotFile &file)> &) const override
    {
        sqlitecontent::exportFiles(files);
    }
    // A file without a source keeps what it has: a folder's restore never removes one.
    QStringList replaceContents(const QVector<ReplacementFile> &files,
                                const ReplacementSteps &steps) const override
    {
        // The files that have a source keep their given order. When none has one, replaceFiles is
        // still called, with an empty list.
        QVector<ReplacementFile> given;
        for (const ReplacementFile &file : files)
            if (!file.source.isEmpty())
                given.push_back(file);
        return sqlitecontent::replaceFiles(given, steps);
    }
    std::unique_ptr<ContentWatch> watchContents(const QStringList &targets) const override
    {
        return sqlitecontent::watchFiles(targets);
    }
    bool completeInterruptedReplacement(const QStringList &targets) const override
    {
        return sqlitecontent::completeInterrupted(targets);
    }
};

} // namespace

const DataStore &sqliteStore()
{
    // Made at the first call and kept until the program ends, so the reference stays valid for
    // callers to keep. The language makes this first construction once even when several threads
    // arrive together.
    static const SqliteStore store;
    return store;
}

} // namespace platform::db
