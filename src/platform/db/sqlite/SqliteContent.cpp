// The SQLite part of copying data files out whole and replacing them whole: a restore in a folder, its
// marker and the completion at a next start of one that stopped.
#include "platform/db/AttachedComputers.h"
#include "platform/db/ContentEngines.h"
#include "platform/db/sqlite/LiveFile.h"
#include "platform/db/sqlite/SqliteAttached.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/files/FileOps.h"

#include <QDir>
#include <QFile>

namespace platform::db::sqlitecontent {

void exportFiles(const QVector<SnapshotFile> &files)
{
    for (const SnapshotFile &file : files) {
        Connection conn;
        conn.open(file.source);
        // Made first so the copy has the rights a file of ours gets; VACUUM INTO fills an empty file.
        platform::files::makeEmptyFile(file.target);
        conn.execute(QStringLiteral("VACUUM INTO ?"), {file.target});
        conn.close();
    }
}

namespace {

// Beside the targets while a replacement renames files in: a database whose one table, made in the unit,
// says the unit committed. A copy there while it has none is undone, one there once it has is renamed in.
const QString kMarkerName = QStringLiteral("TolRestore.db");
const QString kInProgressSuffix = QStringLiteral(".restoring");
const QByteArray kSqliteHeader("SQLite format 3\0", 16);

QString folderOf(const QString &target)
{
    return target.left(target.lastIndexOf(QLatin1Char('/')) + 1);
}

QString reasonOf(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const platform::runtime::Error *>(&e))
        return own->description();
    return QString::fromLocal8Bit(e.what());
}

void removeIfThere(const QString &path)
{
    if (platform::files::exists(path))
        QFile::remove(path);
}

void removeWithSideFiles(const QString &path)
{
    // A journal left beside the old file would be played into the new one on opening.
    for (const QString &side : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        removeIfThere(path + side);
    removeIfThere(path);
}

} // namespace

bool isDatabaseFile(const QString &path)
{
    if (platform::files::fileExists(path + QStringLiteral("-wal")))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(kSqliteHeader.size()) == kSqliteHeader;
}

namespace {

// Made before any copy is put beside its target, as an empty database, and given its table in the unit.
void createMarker(const QString &marker)
{
    removeWithSideFiles(marker);
    QFile file(marker);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw platform::runtime::Error(
            0, QStringLiteral("%1 cannot be made: %2").arg(kMarkerName, file.errorString()));
    file.close();
}

enum class MarkerState { Absent, Open, Committed, InUse };

// Opening the marker plays back or drops its journal, as the super-journal of the unit decides.
MarkerState readMarker(const QString &path)
{
    if (!platform::files::exists(path))
        return MarkerState::Absent;
    try {
        Connection marker;
        marker.open(path);
        // A replacement at work holds it from before its first copy.
        sqlite::holdExclusively(marker, 1000);
        const bool committed = marker.tableExists(QStringLiteral("Restore"));
        marker.close();
        return committed ? MarkerState::Committed : MarkerState::Open;
    } catch (const DbError &e) {
        // No unit ever committed into it; any other failure may be a replacement at work elsewhere.
        if (e.category() == ErrorCategory::NotADatabase)
            return MarkerState::Open;
        return MarkerState::InUse;
    }
}

void putInPlace(const QString &target)
{
    for (const QString &side : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        removeIfThere(target + side);
    platform::files::renameReplacing(target + kInProgressSuffix, target);
}

DbError lockedOut()
{
    return DbError(
        ErrorCategory::RecordLocked, -1,
        QStringLiteral("Another connection opened or changed the files during their replacement."));
}

// The databases there that the replacement writes into, on one connection of its own: the first that
// opens as its file, the others attached. It watches them from the first look for a commit of any other
// connection, and writes the sources into all of them as one unit, held exclusively and in the rollback
// journal, where SQLite commits a unit over several files through a super-journal: a stop or a full disk
// at any point leaves every one as it was or every one replaced.
class FileTargets : public ContentWatch
{
public:
    // Those of `targets` that are databases and open; any other is replaced by a rename.
    explicit FileTargets(const QStringList &targets)
    {
        QStringList databases;
        for (const QString &target : targets)
            if (platform::files::fileExists(target) && isDatabaseFile(target))
                databases << target;
        for (const QString &target : databases) {
            const bool first = !conn_.isOpen();
            const QString schema = first ? QStringLiteral("main")
                                         : QStringLiteral("target") + QChar(char16_t(u'a' + targets_.size()));
            try {
                if (first)
                    conn_.open(target);
                else
                    sqlite::attach(conn_, target, schema);
            } catch (const DbError &) {
                // Unusable as it is (what a replacement is for).
                continue;
            }
            try {
                conn_.scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(schema));
                versions_ << dataVersion(schema);
            } catch (const DbError &) {
                if (first)
                    conn_.close();
                else
                    detachQuietly(schema);
                continue;
            }
            targets_ << target;
            schemas_ << schema;
        }
    }
    const QStringList &targets() const { return targets_; }
    // The marker, written in the same unit (the connection's own file when no database is). Attached once
    // the databases are held, it is held with them from its first read on: a start elsewhere never takes
    // it for a stopped replacement's.
    void addMarker(const QString &path)
    {
        marker_ = conn_.isOpen() ? QStringLiteral("marker") : QStringLiteral("main");
        if (marker_ == QLatin1String("main"))
            conn_.open(path);
        else
            sqlite::attach(conn_, path, marker_);
        conn_.scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(marker_));
    }
    bool hasMarker() const { return !marker_.isEmpty(); }
    bool isOpen() const { return conn_.isOpen(); }
    // Only those of `targets` are written: the others are let go of, or only held with the file they
    // came through.
    void keepOnly(const QStringList &targets)
    {
        for (qsizetype i = targets_.size() - 1; i >= 0; --i) {
            if (targets.contains(targets_[i]) || schemas_[i] == QLatin1String("main"))
                continue;
            detachQuietly(schemas_[i]);
            targets_.removeAt(i);
            schemas_.removeAt(i);
            versions_.removeAt(i);
        }
        kept_ = targets;
    }
    bool writes(const QString &target) const { return kept_.contains(target) && targets_.contains(target); }
    bool writtenMeanwhile()
    {
        for (qsizetype i = 0; i < schemas_.size(); ++i)
            if (dataVersion(schemas_[i]) != versions_[i])
                return true;
        return false;
    }
    // Nobody else on any of them from here. Throws DbError (RecordLocked when another connection still
    // has one open).
    void hold(int waitMs)
    {
        sqlite::holdExclusively(conn_,
                                waitMs < 0 ? conn_.lockDelayMs() * openSettings().lockRetries : waitMs);
    }

    // Every kept target given its source's content, all or none; throws DbError.
    void writeAll(const QHash<QString, QString> &sourceOf)
    {
        sqlite::useRollbackJournal(conn_);
        // Every page the old content frees would be zeroed, and so written twice more, to the journal and
        // back; and the old tables go without the look at their references.
        conn_.scalar(QStringLiteral("PRAGMA secure_delete = 0"));
        conn_.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        QStringList sources;
        for (qsizetype i = 0; i < targets_.size(); ++i) {
            sources << QStringLiteral("restored") + QChar(char16_t(u'a' + i));
            if (kept_.contains(targets_[i]))
                sqlite::attach(conn_, sourceOf.value(targets_[i]), sources.last());
        }
        conn_.beginImmediate();
        try {
            for (qsizetype i = 0; i < targets_.size(); ++i)
                if (kept_.contains(targets_[i]))
                    replaceContent(conn_, sources[i], schemas_[i]);
            if (!marker_.isEmpty())
                conn_.execute(QStringLiteral("CREATE TABLE %1.Restore (Committed INTEGER)").arg(marker_));
            conn_.commit();
        } catch (...) {
            try {
                conn_.rollback();
            } catch (const DbError &) {
                // Rolled back from the journals when the files are next opened.
            }
            // What failed after the commit (the marker has its table) leaves the unit committed.
            if (markerCommitted())
                return;
            throw;
        }
        for (qsizetype i = 0; i < targets_.size(); ++i)
            if (kept_.contains(targets_[i]))
                detachQuietly(sources[i]);
    }
    // Once the files renamed in are in place: the marker goes while it is still held, so that no start
    // elsewhere reads it meanwhile, and the files are let go of. What follows the commit only tidies up,
    // and a file left in the rollback journal is changed over at its next opening.
    void letGo(const QString &markerPath)
    {
        if (!conn_.isOpen()) {
            removeWithSideFiles(markerPath);
            return;
        }
        if (!marker_.isEmpty()) {
            QFile::remove(markerPath);
            if (marker_ != QLatin1String("main"))
                detachQuietly(marker_);
        }
        if (marker_ != QLatin1String("main")) {
            try {
                sqlite::useFolderJournal(conn_);
            } catch (const DbError &) {
            }
        }
        close();
        removeWithSideFiles(markerPath);
    }
    void close()
    {
        conn_.close();
        marker_.clear();
    }

private:
    bool markerCommitted()
    {
        if (marker_.isEmpty())
            return false;
        try {
            return conn_
                .scalar(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE name = 'Restore'").arg(marker_))
                .isValid();
        } catch (const DbError &) {
            return false;
        }
    }
    qint64 dataVersion(const QString &schema)
    {
        return conn_.scalar(QStringLiteral("PRAGMA %1.data_version").arg(schema)).toLongLong();
    }
    void detachQuietly(const QString &schema)
    {
        try {
            sqlite::detach(conn_, schema);
        } catch (const DbError &) {
            // Let go of with the connection.
        }
    }

    Connection conn_;
    QStringList targets_;
    QStringList schemas_;
    QVector<qint64> versions_;
    QStringList kept_;
    QString marker_;
};

// Another program or workstation on the files while ours hold them: their registrations and their locks,
// read without touching the files (our hold would make a lock test fail).
bool othersOnThemWhileHeld(const QStringList &targets)
{
    if (!otherAttachedComputers(targets.first()).isEmpty())
        return true;
    for (const QString &target : targets)
        if (fileHeldByAnotherProcess(target))
            return true;
    return false;
}

} // namespace

std::unique_ptr<ContentWatch> watchFiles(const QStringList &targets)
{
    return std::make_unique<FileTargets>(targets);
}

// The databases are written into their files all in one unit, only while nobody else is on them and
// nobody wrote to them since the first look; the other files are copied whole beside their targets
// while the files are held, and renamed over them once the unit has committed, before they are let go.
QStringList replaceFiles(const QVector<ReplacementFile> &files, const ReplacementSteps &steps)
{
    if (files.isEmpty())
        return {};
    QStringList every;
    QHash<QString, QString> sourceOf;
    for (const ReplacementFile &file : files) {
        every << file.target;
        sourceOf.insert(file.target, file.source);
    }
    std::unique_ptr<ContentWatch> own;
    auto *targets = dynamic_cast<FileTargets *>(steps.watch);
    if (!targets) {
        own = watchFiles(every);
        targets = static_cast<FileTargets *>(own.get());
    }
    const QString folder = folderOf(every.first());
    const QString markerPath = folder + kMarkerName;

    // A database there takes a database's content; anything else is put in place by a rename.
    QStringList intoFile;
    for (const QString &target : targets->targets())
        if (sourceOf.contains(target) && isDatabaseFile(sourceOf.value(target)))
            intoFile << target;
    targets->keepOnly(intoFile);
    intoFile.clear();
    for (const QString &target : targets->targets())
        if (targets->writes(target))
            intoFile << target;
    QStringList renamed;
    for (const QString &target : every)
        if (!intoFile.contains(target))
            renamed << target;

    const auto step = [&] {
        if (steps.atFileStep)
            steps.atFileStep();
    };
    QStringList copies;
    const auto dropStaged = [&] {
        targets->close();
        for (const QString &copy : copies)
            removeIfThere(copy);
        if (!renamed.isEmpty())
            removeWithSideFiles(markerPath);
    };
    const auto addMarker = [&] {
        try {
            targets->addMarker(markerPath);
        } catch (const DbError &) {
            dropStaged();
            throw lockedOut();
        }
    };

    if (!renamed.isEmpty()) {
        try {
            step();
            createMarker(markerPath);
        } catch (const std::exception &e) {
            dropStaged();
            throw ReplacementError(ReplacementError::Stage::MakingReady, reasonOf(e));
        }
        // With no database there, the marker is the unit's one file.
        if (!targets->isOpen())
            addMarker();
    }

    if (targets->isOpen()) {
        try {
            if (targets->writtenMeanwhile()) {
                dropStaged();
                throw lockedOut();
            }
            targets->hold(steps.holdWaitMs);
            if (targets->writtenMeanwhile() ||
                (steps.aloneWhileHeld && !targets->targets().isEmpty() && othersOnThemWhileHeld(every))) {
                dropStaged();
                throw lockedOut();
            }
            if (!renamed.isEmpty() && !targets->hasMarker())
                addMarker();
        } catch (const DbError &e) {
            dropStaged();
            if (e.category() == ErrorCategory::RecordLocked || e.category() == ErrorCategory::TableLocked)
                throw;
            throw ReplacementError(ReplacementError::Stage::MakingReady, reasonOf(e));
        }
    }

    try {
        for (const QString &target : renamed) {
            step();
            const QString copy = target + kInProgressSuffix;
            removeIfThere(copy);
            copies << copy;
            platform::files::copyFile(sourceOf.value(target), copy);
        }
    } catch (const std::exception &e) {
        dropStaged();
        throw ReplacementError(ReplacementError::Stage::Copying, reasonOf(e));
    }

    QStringList placed;
    if (targets->isOpen()) {
        try {
            targets->writeAll(sourceOf);
        } catch (const std::exception &e) {
            dropStaged();
            throw ReplacementError(ReplacementError::Stage::Writing, reasonOf(e));
        }
        placed << intoFile;
    }

    // Committed: the copies go in while the files are still held, and whatever is left of them the next
    // start puts in place.
    for (const QString &target : renamed) {
        try {
            step();
            putInPlace(target);
            placed << target;
        } catch (const std::exception &e) {
            targets->close();
            throw ReplacementError(ReplacementError::Stage::PuttingInPlace, reasonOf(e), target, placed);
        }
    }
    if (!renamed.isEmpty())
        step();
    targets->letGo(markerPath);
    return placed;
}

bool completeInterrupted(const QStringList &targets)
{
    if (targets.isEmpty())
        return true;
    const QString folder = folderOf(targets.first());
    const QString markerPath = folder + kMarkerName;
    const MarkerState state = readMarker(markerPath);
    if (state == MarkerState::InUse)
        return false;
    for (const QString &target : targets) {
        const QString name = target.mid(folder.size());
        const QString copy = target + kInProgressSuffix;
        // A copy stopped part-way is still under the name it is written under (never a whole one).
        for (const QString &partial :
             QDir(folder).entryList({QLatin1Char('.') + name + kInProgressSuffix + QStringLiteral(".*")},
                                    QDir::Files | QDir::Hidden))
            platform::files::removeFile(folder + partial);
        if (!platform::files::fileExists(copy))
            continue;
        if (state == MarkerState::Committed)
            putInPlace(target);
        else
            platform::files::removeFile(copy);
    }
    removeWithSideFiles(markerPath);
    return true;
}

QStringList tablesInMadeOrder(Connection &file)
{
    QStringList tables;
    file.forEachRow(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                   "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"),
                    {}, [&](const QVector<QVariant> &row) { tables << row.at(0).toString(); });
    return tables;
}

QHash<QString, qint64> countersOf(Connection &file)
{
    QHash<QString, qint64> counters;
    if (!file.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")).isValid())
        return counters;
    file.forEachRow(QStringLiteral("SELECT name, seq FROM sqlite_sequence"), {},
                    [&](const QVector<QVariant> &row) {
                        counters.insert(row.at(0).toString().toLower(), row.at(1).toLongLong());
                    });
    return counters;
}

void raiseCounter(Connection &file, const QString &table, qint64 value)
{
    // Only a key made with AUTOINCREMENT keeps a counter; SQLite numbers the others past the highest.
    if (!file.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE "
                                    "NOCASE AND sql LIKE '%AUTOINCREMENT%'"),
                     {table})
             .isValid())
        return;
    if (file.execute(
            QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ? COLLATE NOCASE"),
            {value, table}) == 0)
        file.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {table, value});
}

} // namespace platform::db::sqlitecontent
