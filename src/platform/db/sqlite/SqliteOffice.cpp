// In a data folder: the archive attached to the main file's connection and both held for it alone from
// the look for other programs until the task lets go, so nobody opens, reads or posts in between (they
// wait, then meet a lock). While the unit runs both are in the rollback journal, where SQLite commits a
// unit over two files through a super-journal: both or neither, even when the program is killed or the
// disk fills at the commit.
#include "platform/db/sqlite/SqliteOffice.h"

#include "platform/db/AttachedComputers.h"
#include "platform/db/Catalog.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/files/FileOps.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <stdexcept>

namespace platform::db {

namespace {

bool officeLockedOut(const DbError &e)
{
    return e.category() == ErrorCategory::RecordLocked || e.category() == ErrorCategory::TableLocked;
}

// A file of the data folder, beside the main file.
QString besideMain(const Connection &conn, const QString &name)
{
    return QFileInfo(conn.filePath()).dir().filePath(name);
}

class SqliteOffice final : public Office
{
public:
    explicit SqliteOffice(Connection &conn) : conn_(conn) {}
    ~SqliteOffice() override
    {
        try {
            letGo();
        } catch (const std::exception &) {
            // The connection's next opening takes the file as it is.
        }
    }

    // False when another program or workstation still has one of the files; then nothing is held or
    // attached.
    bool take(const QString &archiveLocation, int waitMs)
    {
        if (!archiveLocation.isEmpty()) {
            sqlite::attach(conn_, archiveLocation, kOfficeArchiveSchema);
            attached_ = true;
        }
        try {
            sqlite::holdExclusively(conn_, waitMs);
        } catch (const DbError &e) {
            attached_ = false; // the connection was opened again without it
            if (officeLockedOut(e))
                return false;
            throw;
        }
        // A workstation still registered may have let go of the file only for a moment.
        if (!otherAttachedComputers(conn_.filePath()).isEmpty()) {
            letGo();
            return false;
        }
        return true;
    }

    bool holds() const override { return sqlite::holdsExclusively(conn_); }

    // What the unit frees the compaction after it takes out of the file: zeroed first, as SQLite may be
    // built to do, each freed page would be written twice more, to the journal and back.
    void commitTogether() override
    {
        sqlite::useRollbackJournal(conn_);
        secureDelete_ = conn_.scalar(QStringLiteral("PRAGMA secure_delete")).toInt();
        conn_.scalar(QStringLiteral("PRAGMA secure_delete = 0"));
    }

    // Back in the folder's journal and the archive let go of. A file that does not change back is changed
    // over at its next opening.
    void endUnit() override
    {
        if (!sqlite::holdsExclusively(conn_))
            return;
        try {
            sqlite::useFolderJournal(conn_);
        } catch (const DbError &) {
        }
        if (secureDelete_ > 0) {
            try {
                conn_.scalar(QStringLiteral("PRAGMA secure_delete = %1").arg(secureDelete_));
            } catch (const DbError &) {
                // The connection's next opening starts from SQLite's own setting.
            }
        }
        secureDelete_ = -1;
        if (attached_) {
            attached_ = false;
            try {
                sqlite::detach(conn_, kOfficeArchiveSchema);
            } catch (const DbError &) {
                // Let go of with the hold.
            }
        }
    }

    // One write of the compacted pages, where a VACUUM builds them in a temporary file and writes them all
    // again through the journal. The file goes into the rollback journal first, so that no WAL of the old
    // file is left beside the new one; a stop before the rename leaves the file as the unit committed it,
    // after it the compacted one, and a failure the old file with the copy deleted. The connection's old
    // file is then only closed (its journal's name is the new file's now, so nothing more is written
    // through it) and the new one taken.
    bool replaceMainByCompacted(const QString &copyName, const std::function<void()> &beforePlaced,
                                const std::function<void()> &afterPlaced) override
    {
        const QString copy = besideMain(conn_, copyName);
        const auto removeCopy = [&] {
            if (platform::files::fileExists(copy))
                platform::files::removeFile(copy);
        };
        removeCopy();
        try {
            sqlite::useRollbackJournal(conn_);
            platform::files::makeEmptyFile(copy);
            conn_.execute(QStringLiteral("VACUUM main INTO ?"), {copy});
            if (beforePlaced)
                beforePlaced();
            platform::files::renameReplacing(copy, conn_.filePath());
        } catch (...) {
            try {
                removeCopy();
            } catch (const std::exception &) {
                // Deleted by the next run before it copies.
            }
            throw;
        }
        attached_ = false;
        secureDelete_ = -1;
        sqlite::releaseHold(conn_);
        if (afterPlaced)
            afterPlaced();
        try {
            sqlite::holdExclusively(conn_, 1000);
        } catch (const DbError &e) {
            if (officeLockedOut(e))
                return false;
            throw;
        }
        return true;
    }

    void letGo() override
    {
        endUnit();
        attached_ = false;
        sqlite::releaseHold(conn_);
    }

private:
    Connection &conn_;
    bool attached_ = false;
    int secureDelete_ = -1;
};

// An earlier year's file as it becomes at the year end, copied beside it inside the unit: renamed in once the
// unit has committed (by the next start, when the year end stopped first), removed by the next year end
// when it never did.
const QString kMovedYearSuffix = QStringLiteral(".yearend");

void removeSideFiles(const QString &path)
{
    // A journal left beside the old file would be played into the new one on opening.
    for (const char *side : {"-wal", "-shm", "-journal"})
        if (platform::files::exists(path + QLatin1String(side)))
            platform::files::removeFile(path + QLatin1String(side));
}

class SqliteEarlierYears final : public EarlierYears
{
public:
    SqliteEarlierYears(Connection &conn, QString lastYear, QString copy,
                       std::function<void(Connection &)> settle)
        : conn_(conn), lastYear_(std::move(lastYear)), copy_(besideMain(conn, copy)),
          settle_(std::move(settle))
    {
    }

    bool insideUnit() const override { return false; }

    // The closed year as it stands, made by the connection that holds it: its pages copied, a fraction of
    // what a `VACUUM INTO` costs (which decodes every row and builds every index again), unless more than one
    // page in a hundred is free, when it is compacted into the copy. What an earlier run that never committed
    // left there goes first.
    void beforeUnit() override
    {
        const QDir folder = QFileInfo(lastYear_).dir();
        const QStringList leftBehind = {QStringLiteral("*") + kMovedYearSuffix,
                                        QStringLiteral(".*") + kMovedYearSuffix + QStringLiteral(".*")};
        for (const QString &left : folder.entryList(leftBehind, QDir::Files | QDir::Hidden))
            platform::files::removeFile(folder.filePath(left));
        if (platform::files::fileExists(copy_))
            platform::files::removeFile(copy_);
        try {
            platform::files::makeEmptyFile(copy_);
            const qint64 pages = conn_.scalar(QStringLiteral("PRAGMA main.page_count")).toLongLong();
            const qint64 freePages = conn_.scalar(QStringLiteral("PRAGMA main.freelist_count")).toLongLong();
            if (freePages * 100 > pages)
                conn_.execute(QStringLiteral("VACUUM main INTO ?"), {copy_});
            else
                sqlite::copyPages(conn_, copy_);
        } catch (...) {
            try {
                if (platform::files::fileExists(copy_))
                    platform::files::removeFile(copy_);
            } catch (const std::exception &) {
                // Deleted by the next run before it copies.
            }
            throw;
        }
        if (settle_) {
            Connection snapshot;
            snapshot.open(copy_);
            settle_(snapshot);
            snapshot.close();
        }
    }

    // Each year that moves copied beside the place it takes, from the files as they are before any moves: so
    // what is left after the commit says by itself what is still to be put in place.
    void inUnit(const QVector<Move> &moves, const QStringList &, const QStringList &,
                const QStringList &) override
    {
        for (const Move &m : moves)
            platform::files::copyFile(m.from, m.to + kMovedYearSuffix);
    }

    // Oldest first, each copy that is still there, then the closed year: run again after a stop it puts in
    // place only what was not.
    void afterCommit(const QVector<Move> &moves) override
    {
        for (const Move &m : moves) {
            const QString copy = m.to + kMovedYearSuffix;
            if (!platform::files::fileExists(copy))
                continue;
            removeSideFiles(m.to);
            platform::files::renameReplacing(copy, m.to);
        }
        if (platform::files::fileExists(copy_)) {
            removeSideFiles(lastYear_);
            platform::files::renameReplacing(copy_, lastYear_);
        }
    }

private:
    Connection &conn_;
    QString lastYear_;
    QString copy_;
    std::function<void(Connection &)> settle_;
};

} // namespace

std::unique_ptr<Office> takeSqliteOffice(Connection &conn, const QString &archiveLocation, int waitMs)
{
    auto office = std::make_unique<SqliteOffice>(conn);
    try {
        if (!office->take(archiveLocation, waitMs))
            return nullptr;
    } catch (...) {
        try {
            office->letGo();
        } catch (const std::exception &) {
        }
        throw;
    }
    return office;
}

std::unique_ptr<EarlierYears> sqliteEarlierYears(Connection &conn, const QString &lastYear,
                                                 const QString &copy,
                                                 std::function<void(Connection &)> settle)
{
    return std::make_unique<SqliteEarlierYears>(conn, lastYear, copy, std::move(settle));
}

// The table put aside under another name and made again from its own definition, filled from the old one
// in the order asked (so a unique index on that order grows at its end), the old one dropped and each of
// its other indexes made again in one sort. Nothing is copied twice: no temporary copy, no emptying. The
// definition and the indexes are the file's own, so an older file keeps its order of columns and whatever
// indexes it has.
void rewriteSqliteTable(Connection &conn, const QString &table,
                        const std::function<QString(const QString &)> &valueOf, const QString &joins,
                        const QString &orderBy)
{
    const QString aside = QStringLiteral("YearEndRenumbered");
    const QString definition =
        conn.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"),
                    {table})
            .toString();
    if (definition.isEmpty())
        throw DbError(ErrorCategory::MissingObject, -1,
                      QStringLiteral("The table %1 is missing.").arg(table));
    QStringList names;
    QStringList indexes;
    for (auto rs = conn.query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                                             "tbl_name = ? AND sql IS NOT NULL ORDER BY name"),
                              {table});
         !rs.eof(); rs.moveNext()) {
        names << rs.text(QStringLiteral("name"));
        indexes << rs.text(QStringLiteral("sql"));
    }
    QStringList columns;
    QStringList values;
    conn.forEachRow(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table},
                    [&](const QVector<QVariant> &row) {
                        const QString name = row.at(0).toString();
                        columns << QLatin1Char('"') + name + QLatin1Char('"');
                        values << valueOf(name);
                    });
    for (const QString &name : std::as_const(names))
        conn.execute(QStringLiteral("DROP INDEX %1").arg(name));
    conn.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, aside));
    conn.execute(definition);
    conn.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 x %5 ORDER BY %6")
                     .arg(table, columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')), aside, joins,
                          orderBy));
    conn.execute(QStringLiteral("DROP TABLE ") + aside);
    for (const QString &index : std::as_const(indexes))
        conn.execute(index);
}

// SQLite moves the rows of an UPDATE in the order of their row ids and checks each unique index row by row:
// with the row ids in the numbers' order, as rows are posted and as a rewrite leaves them, each row's new
// number (never above its old one) is free by the time it gets there. Rows out of that order may meet a
// number another still holds: the statement is then undone and the table left as it was, indexes and all.
// The indexes that hold the column would move an entry a row, out of their own order, so they are made
// again after; the unique ones (the table's own) cannot be dropped, and take their entries in order. The
// map is joined in (UPDATE … FROM) rather than looked up by a subquery for each row: some 30% less
// processor time over a million matter lines.
bool renumberSqliteInPlace(Connection &conn, const QString &table, const QString &column,
                           const QString &numbers)
{
    QStringList names;
    QStringList indexes;
    for (auto rs =
             conn.query(QStringLiteral("SELECT m.name, m.sql FROM sqlite_master m WHERE m.type = 'index' "
                                       "AND m.tbl_name = ? AND m.sql IS NOT NULL AND EXISTS (SELECT 1 "
                                       "FROM pragma_index_info(m.name) i WHERE i.name = ? COLLATE "
                                       "NOCASE) ORDER BY m.name"),
                        {table, QString(column).remove(QLatin1Char('"'))});
         !rs.eof(); rs.moveNext()) {
        names << rs.text(QStringLiteral("name"));
        indexes << rs.text(QStringLiteral("sql"));
    }
    for (const QString &name : std::as_const(names))
        conn.execute(QStringLiteral("DROP INDEX %1").arg(name));
    bool moved = true;
    try {
        conn.execute(QStringLiteral("UPDATE %1 SET %2 = n.NewNumber FROM %3 n WHERE n.OldNumber = %1.%2")
                         .arg(table, column, numbers));
    } catch (const DbError &e) {
        if (e.category() != ErrorCategory::DuplicateKey)
            throw;
        moved = false;
    }
    for (const QString &index : std::as_const(indexes))
        conn.execute(index);
    return moved;
}

// The column is the table's only key column, declared INTEGER: SQLite's row id itself, numbered above the
// highest row.
void keepSqliteOwnNumbering(Connection &conn, const QString &table, const QString &column)
{
    const QVector<ColumnDefinition> columns = columnDefinitionsOf(conn, table);
    if (columns.isEmpty())
        throw DbError(ErrorCategory::MissingObject, -1, QStringLiteral("no such table: %1").arg(table));
    int keyColumns = 0;
    bool isKey = false;
    for (const ColumnDefinition &c : columns) {
        if (c.keyPosition == 0)
            continue;
        ++keyColumns;
        isKey = c.name.compare(column, Qt::CaseInsensitive) == 0 &&
                c.type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
    }
    if (keyColumns != 1 || !isKey)
        throw DbError(ErrorCategory::Other, -1,
                      QStringLiteral("%1.%2 is not the table's own numbering").arg(table, column));
}

} // namespace platform::db
