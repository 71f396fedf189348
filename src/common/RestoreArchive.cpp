#include "common/RestoreArchive.h"

#include "common/BackupArchive.h"
#include "common/Compacting.h"
#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "common/StartUp.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "datafiles/OwnSchema.h"
#include "datafiles/Schema.h"
#include "datafiles/UpgradeSteps.h"
#include "platform/db/AttachedComputers.h"
#include "platform/db/Connection.h"
#include "platform/db/DataContent.h"
#include "platform/db/LiveFile.h"
#include "platform/files/Disks.h"
#include "platform/files/FileOps.h"
#include "platform/os/Folders.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace common {

namespace {
namespace restoreimpl {

// A placeholder of an earlier year is a short line of text, never a database.
constexpr qint64 kLargestPlaceholder = 64 * 1024;

const QString kInProgressSuffix = QStringLiteral(".restoring");

// Room kept free beyond the files themselves, in KB.
constexpr qint64 kRoomMarginKB = 5000;
// A data file never packs tighter than this; a member that claims to is made to fill the disk. Small
// members may (an empty table is a page of zeros).
constexpr qint64 kLargestRatio = 500;
constexpr qint64 kRatioFreeBytes = 16 * 1024 * 1024;

QString reasonOf(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const platform::runtime::Error *>(&e))
        return own->description();
    return QString::fromLocal8Bit(e.what());
}

void Remove_Temp_Folder(const QString &folder)
{
    if (platform::files::folderExists(folder))
        QDir(folder).removeRecursively();
}

void removeIfThere(const QString &path)
{
    if (platform::files::exists(path))
        QFile::remove(path);
}

bool isPlaceholder(const QString &path)
{
    QFile file(path);
    if (file.size() > kLargestPlaceholder || !file.open(QIODevice::ReadOnly))
        return false;
    return !file.readAll().contains('\0');
}

bool tableThere(platform::db::Connection &conn, const QString &table)
{
    return conn
        .scalar(
            QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
            {table})
        .isValid();
}

// Whether the file is a whole SQLite database holding the tables every generation of its kind has, and
// nothing that would run on its own when the program writes to it. Nothing is written to it here.
QString checkDataFile(const QString &path, datafiles::FileKind kind)
{
    const QString name = QFileInfo(path).fileName();
    if (!Is_Database_File(path))
        return QStringLiteral("%1 is not a database.").arg(name);
    const QStringList tables = kind == datafiles::FileKind::Archive
                                   ? QStringList{QStringLiteral("ArchiveMatters")}
                                   : QStringList{QStringLiteral("Users"), QStringLiteral("SystemSettings"),
                                                 QStringLiteral("Transactions"), QStringLiteral("Nominal")};
    try {
        platform::db::Connection conn;
        conn.open(path);
        const QString verdict = conn.scalar(QStringLiteral("PRAGMA quick_check")).toString();
        if (verdict != QStringLiteral("ok"))
            return QStringLiteral("%1 is damaged.").arg(name);
        for (const QString &table : tables) {
            if (!tableThere(conn, table))
                return QStringLiteral("%1 is not a data file of this system: it has no table %2.")
                    .arg(name, table);
        }
        platform::db::Recordset trigger = conn.query(QStringLiteral(
            "SELECT name, tbl_name FROM sqlite_master WHERE type = 'trigger' ORDER BY name LIMIT 1"));
        if (!trigger.eof())
            return QStringLiteral("%1 is not a data file of this system: it holds the trigger %2 on %3.")
                .arg(name, trigger.text(QStringLiteral("name")), trigger.text(QStringLiteral("tbl_name")));
        conn.close();
    } catch (const std::exception &e) {
        return QStringLiteral("%1 cannot be read: %2").arg(name, reasonOf(e));
    }
    return {};
}

// Once brought up to date, a file must have every table and column the program reads.
QString checkColumns(const QString &path, datafiles::FileKind kind)
{
    const QString name = QFileInfo(path).fileName();
    try {
        platform::db::Connection conn;
        conn.open(path);
        for (const datafiles::TableColumns &table : datafiles::schemaColumns(kind)) {
            if (!tableThere(conn, table.table))
                return QStringLiteral("%1 is not a data file of this system: it has no table %2.")
                    .arg(name, table.table);
            for (const QString &column : table.columns) {
                if (!conn.columnExists(table.table, column))
                    return QStringLiteral(
                               "%1 is not a data file of this system: its table %2 has no column %3.")
                        .arg(name, table.table, column);
            }
        }
        conn.close();
    } catch (const std::exception &e) {
        return QStringLiteral("%1 cannot be read: %2").arg(name, reasonOf(e));
    }
    return {};
}

// Whether every table numbered by the file itself can number its next row: a counter (or a key) at the
// largest value would restore, and the next new row would then fail ("database or disk is full"; on a
// server the identity's counter, set past the highest row, would have reached its maximum).
QString checkNumbering(const QString &path, datafiles::FileKind kind)
{
    const QString name = QFileInfo(path).fileName();
    try {
        platform::db::Connection conn;
        conn.open(path);
        if (!tableThere(conn, QStringLiteral("sqlite_sequence")))
            return {};
        // The program's own tables only: a name read from the file is never put into a statement.
        for (const datafiles::TableColumns &table : datafiles::schemaColumns(kind)) {
            const QVariant seq =
                conn.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"),
                            {table.table});
            if (!seq.isValid())
                continue;
            const qint64 highest =
                std::max(seq.toLongLong(),
                         conn.scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM ") + table.table)
                             .toLongLong());
            if (highest >= std::numeric_limits<qint64>::max())
                return QStringLiteral("%1 cannot be restored: the numbering of its table %2 stands at its "
                                      "largest value, so no new row of it could be numbered.")
                    .arg(name, table.table);
        }
        conn.close();
    } catch (const std::exception &e) {
        return QStringLiteral("%1 cannot be read: %2").arg(name, reasonOf(e));
    }
    return {};
}

// What a restored file would show at once: the manager at no task and not logged in, and every upgrade
// the start-up makes. Done on the extracted files, so the practice's own are never half restored.
QString bringUpToDate(const QString &folder)
{
    try {
        platform::db::Connection main;
        main.open(folder + datafiles::kMainFile);
        {
            platform::db::TransactionGuard reset(main);
            main.execute(QStringLiteral("UPDATE Users SET Process = ?, Active = ? WHERE UserName = ?"),
                         {static_cast<int>(ManagerProcess::None), false, kManagerUser});
            reset.commit();
        }
        datafiles::Upgrade_Restored_File(main);
        Upgrade_Data_File_Steps(main, folder);
        main.close();
        datafiles::Upgrade_Earlier_Year_Files(folder);
    } catch (const std::exception &e) {
        return QStringLiteral("%1 cannot be brought up to date: %2").arg(datafiles::kMainFile, reasonOf(e));
    }
    return {};
}

bool isWanted(const QString &stored)
{
    for (const QString &name : datafiles::kBackupFiles)
        if (stored.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// From the archive's own listing, before a byte is written: no member that packs like no data file does.
QString checkSizes(const platform::zip::ZipListing &listing, qint64 &bytes)
{
    bytes = 0;
    for (const auto &entry : listing.entries) {
        if (!isWanted(entry.name))
            continue;
        if (entry.size > kRatioFreeBytes && entry.size / kLargestRatio > entry.compressedSize)
            return QStringLiteral("%1 would unpack to %2 KB from %3 KB, which no data file does.")
                .arg(entry.name)
                .arg(entry.size / 1024)
                .arg(entry.compressedSize / 1024);
        bytes += entry.size;
    }
    return {};
}

QString existingFolderOf(const QString &path)
{
    QDir dir(path);
    while (!dir.exists() && !dir.isRoot())
        dir.setPath(QFileInfo(dir.absolutePath()).absolutePath());
    return dir.absolutePath();
}

// The files are unpacked into the restore folder and copied again beside their targets.
QString checkRoom(const QString &restoreFolder, qint64 bytes, const RestoreSeams &seams)
{
    const qint64 needKB = (bytes + 1023) / 1024;
    const QString unpackAt = existingFolderOf(restoreFolder);
    const QString copyAt = existingFolderOf(DataPath);
    const auto freeKB = [&](const QString &folder) {
        return seams.freeSpaceKB ? seams.freeSpaceKB(folder) : platform::files::freeSpaceKB(folder);
    };
    const auto tooLittle = [&](const QString &folder, qint64 need) -> QString {
        const qint64 free = freeKB(folder);
        // A disk that does not say stays unchecked; a copy that runs out of room replaces nothing.
        if (free < 0 || need + kRoomMarginKB < free)
            return {};
        return QStringLiteral("There is not enough free disk space to restore this backup: it needs %1 KB "
                              "in %2, which has %3 KB free.")
            .arg(need + kRoomMarginKB)
            .arg(QDir::toNativeSeparators(folder))
            .arg(free);
    };
    const QStorageInfo unpackDisk(unpackAt);
    const QStorageInfo copyDisk(copyAt);
    if (unpackDisk.isValid() && unpackDisk == copyDisk)
        return tooLittle(copyAt, 2 * needKB);
    QString why = tooLittle(unpackAt, needKB);
    if (why.isEmpty())
        why = tooLittle(copyAt, needKB);
    return why;
}

QString checkExtracted(const QString &path, const QString &name)
{
    if (name == datafiles::kArchiveFile)
        return checkDataFile(path, datafiles::FileKind::Archive);
    if (name != datafiles::kMainFile && !Is_Database_File(path) && isPlaceholder(path))
        return {};
    return checkDataFile(path, datafiles::FileKind::Main);
}

// Only the data files' names are taken out of the archive, whatever else it holds.
platform::zip::ZipExtraction Unzip_Backup(const QString &archivePath, const QString &restoreFolder)
{
    QStringList wanted;
    for (const QString &name : datafiles::kBackupFiles)
        wanted << name;
    return platform::zip::extractEntries(archivePath, wanted, restoreFolder);
}

// Another program or workstation on the files while ours hold them: their registrations and their locks,
// read without touching the files (our hold would make a lock test fail).
bool othersOnThemWhileHeld(const QStringList &targets)
{
    if (!platform::db::otherAttachedComputers(DataPath + datafiles::kMainFile).isEmpty())
        return true;
    for (const QString &target : targets)
        if (platform::db::fileHeldByAnotherProcess(target))
            return true;
    return false;
}

struct Placement
{
    RestoreOutcome outcome = RestoreOutcome::Restored;
    QString message;
};

const QString kNotChanged = QStringLiteral("Your data files have not been changed.");

Placement lockedOut()
{
    return {RestoreOutcome::Locked,
            QStringLiteral("Another program or workstation opened or changed the data files during the "
                           "restore. ") +
                kNotChanged};
}

QString markerPath()
{
    return DataPath + datafiles::kRestoreMarkerFile;
}

void removeWithSideFiles(const QString &path)
{
    // A journal left beside the old file would be played into the new one on opening.
    for (const QString &side : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        removeIfThere(path + side);
    removeIfThere(path);
}

// Made before any copy is put beside its target, as an empty database, and given its table in the unit:
// a copy there while the marker has none is undone, one there once it has is renamed in.
void createMarker()
{
    removeWithSideFiles(markerPath());
    QFile marker(markerPath());
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw platform::runtime::Error(
            0,
            QStringLiteral("%1 cannot be made: %2").arg(datafiles::kRestoreMarkerFile, marker.errorString()));
    marker.close();
}

enum class MarkerState { Absent, Open, Committed, InUse };

// Opening the marker plays back or drops its journal, as the super-journal of the unit decides.
MarkerState readMarker()
{
    if (!platform::files::exists(markerPath()))
        return MarkerState::Absent;
    try {
        platform::db::Connection marker;
        marker.open(markerPath());
        // A restore at work holds it from before its first copy.
        marker.holdExclusively(1000);
        const bool committed = marker.tableExists(QStringLiteral("Restore"));
        marker.close();
        return committed ? MarkerState::Committed : MarkerState::Open;
    } catch (const platform::db::DbError &e) {
        // No unit ever committed into it; any other failure may be a restore at work elsewhere.
        if (e.category() == platform::db::ErrorCategory::NotADatabase)
            return MarkerState::Open;
        return MarkerState::InUse;
    }
}

void putInPlace(const QString &name)
{
    const QString target = DataPath + name;
    for (const QString &side : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        removeIfThere(target + side);
    platform::files::renameReplacing(target + kInProgressSuffix, target);
}

// The databases there that the restore writes into, on one connection of its own: the first that opens as
// its file, the others attached. It watches them from the first look for a commit of any other connection,
// and writes the backup into all of them as one unit, held exclusively and in the rollback journal, where
// SQLite commits a unit over several files through a super-journal: a stop or a full disk at any point
// leaves every one as it was or every one restored, as the year end's files are.
class RestoreTargets
{
public:
    // Those of `names` that open; any other is replaced by a rename.
    void open(const QStringList &names)
    {
        for (const QString &name : names) {
            const bool first = !conn_.isOpen();
            const QString schema = first ? QStringLiteral("main")
                                         : QStringLiteral("target") + QChar(char16_t(u'a' + names_.size()));
            try {
                if (first)
                    conn_.open(DataPath + name);
                else
                    conn_.attach(DataPath + name, schema);
            } catch (const platform::db::DbError &) {
                // Unusable as it is (what a restore is for).
                continue;
            }
            try {
                conn_.scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(schema));
                versions_ << dataVersion(schema);
            } catch (const platform::db::DbError &) {
                if (first)
                    conn_.close();
                else
                    detachQuietly(schema);
                continue;
            }
            names_ << name;
            schemas_ << schema;
        }
    }
    const QStringList &names() const { return names_; }
    // The restore's marker, written in the same unit (the connection's own file when no database is).
    // Attached once the databases are held, it is held with them from its first read on: a start elsewhere
    // never takes it for a stopped restore's.
    void addMarker(const QString &path)
    {
        marker_ = conn_.isOpen() ? QStringLiteral("marker") : QStringLiteral("main");
        if (marker_ == QLatin1String("main"))
            conn_.open(path);
        else
            conn_.attach(path, marker_);
        conn_.scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(marker_));
    }
    bool hasMarker() const { return !marker_.isEmpty(); }
    bool isOpen() const { return conn_.isOpen(); }
    bool writes(const QString &name) const { return kept_.contains(name) && names_.contains(name); }
    // Only those of `names` are written: the others are let go of, or only held with the file they came
    // through.
    void keepOnly(const QStringList &names)
    {
        for (qsizetype i = names_.size() - 1; i >= 0; --i) {
            if (names.contains(names_[i]) || schemas_[i] == QLatin1String("main"))
                continue;
            detachQuietly(schemas_[i]);
            names_.removeAt(i);
            schemas_.removeAt(i);
            versions_.removeAt(i);
        }
        kept_ = names;
    }
    bool writtenMeanwhile()
    {
        for (qsizetype i = 0; i < schemas_.size(); ++i)
            if (dataVersion(schemas_[i]) != versions_[i])
                return true;
        return false;
    }
    // Nobody else on any of them from here (one letting go of them is given a second). Throws DbError
    // (RecordLocked when another connection still has one open).
    void hold() { conn_.holdExclusively(1000); }

    // The files as extracted into `folder` written into their targets, all or none; throws DbError.
    void writeAll(const QString &folder)
    {
        conn_.useRollbackJournal();
        // Every page the old content frees would be zeroed, and so written twice more, to the journal and
        // back; and the old tables go without the look at their references.
        conn_.scalar(QStringLiteral("PRAGMA secure_delete = 0"));
        conn_.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        QStringList sources;
        for (qsizetype i = 0; i < names_.size(); ++i) {
            sources << QStringLiteral("restored") + QChar(char16_t(u'a' + i));
            if (kept_.contains(names_[i]))
                conn_.attach(QDir(folder).filePath(names_[i]), sources.last());
        }
        conn_.beginImmediate();
        try {
            for (qsizetype i = 0; i < names_.size(); ++i)
                if (kept_.contains(names_[i]))
                    platform::db::replaceContent(conn_, sources[i], schemas_[i]);
            if (!marker_.isEmpty())
                conn_.execute(QStringLiteral("CREATE TABLE %1.Restore (Committed INTEGER)").arg(marker_));
            conn_.commit();
        } catch (...) {
            try {
                conn_.rollback();
            } catch (const platform::db::DbError &) {
                // Rolled back from the journals when the files are next opened.
            }
            // What failed after the commit (the marker has its table) leaves the unit committed.
            if (markerCommitted())
                return;
            throw;
        }
        for (qsizetype i = 0; i < names_.size(); ++i)
            if (kept_.contains(names_[i]))
                detachQuietly(sources[i]);
    }
    // Once the files renamed in are in place: the marker goes while it is still held, so that no start
    // elsewhere reads it meanwhile, and the files are let go of. What follows the commit only tidies up,
    // and a file left in the rollback journal is changed over at its next opening.
    void letGo()
    {
        if (!conn_.isOpen()) {
            removeWithSideFiles(markerPath());
            return;
        }
        if (!marker_.isEmpty()) {
            QFile::remove(markerPath());
            if (marker_ != QLatin1String("main"))
                detachQuietly(marker_);
        }
        if (marker_ != QLatin1String("main")) {
            try {
                conn_.useFolderJournal();
            } catch (const platform::db::DbError &) {
            }
        }
        close();
        removeWithSideFiles(markerPath());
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
        } catch (const platform::db::DbError &) {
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
            conn_.detach(schema);
        } catch (const platform::db::DbError &) {
            // Let go of with the connection.
        }
    }

    platform::db::Connection conn_;
    QStringList names_;
    QStringList schemas_;
    QVector<qint64> versions_;
    QStringList kept_;
    QString marker_;
};

// The databases are written into their files all in one unit, only while nobody else is on them and
// nobody wrote to them since the first look; the other files are copied whole beside their targets
// while the files are held, and renamed over them once the unit has committed, before they are let go.
Placement Copy_Restored_Files(const QString &restoreFolder, const QStringList &names, RestoreTargets &targets,
                              QStringList &placed, const RestoreSeams &seams)
{
    QStringList intoFile;
    for (const QString &name : targets.names())
        if (targets.writes(name))
            intoFile << name;
    QStringList renamed;
    for (const QString &name : names)
        if (!intoFile.contains(name))
            renamed << name;
    const auto step = [&] {
        if (seams.atFileStep)
            seams.atFileStep();
    };
    QStringList copies;
    const auto dropStaged = [&] {
        targets.close();
        for (const QString &copy : copies)
            removeIfThere(copy);
        if (!renamed.isEmpty())
            removeWithSideFiles(markerPath());
    };

    const auto addMarker = [&]() -> bool {
        try {
            targets.addMarker(markerPath());
            return true;
        } catch (const platform::db::DbError &) {
            dropStaged();
            return false;
        }
    };
    if (!renamed.isEmpty()) {
        try {
            step();
            createMarker();
        } catch (const std::exception &e) {
            dropStaged();
            return {RestoreOutcome::Failed,
                    QStringLiteral("The data files could not be made ready for the restore: %1. ")
                            .arg(reasonOf(e)) +
                        kNotChanged};
        }
        // With no database there, the marker is the unit's one file.
        if (!targets.isOpen() && !addMarker())
            return lockedOut();
    }

    if (targets.isOpen()) {
        try {
            if (targets.writtenMeanwhile()) {
                dropStaged();
                return lockedOut();
            }
            targets.hold();
            QStringList everyTarget;
            for (const QString &name : names)
                everyTarget << DataPath + name;
            if (targets.writtenMeanwhile() ||
                (!targets.names().isEmpty() && othersOnThemWhileHeld(everyTarget))) {
                dropStaged();
                return lockedOut();
            }
            if (!renamed.isEmpty() && !targets.hasMarker() && !addMarker())
                return lockedOut();
        } catch (const platform::db::DbError &e) {
            dropStaged();
            if (e.category() == platform::db::ErrorCategory::RecordLocked ||
                e.category() == platform::db::ErrorCategory::TableLocked)
                return lockedOut();
            return {RestoreOutcome::Failed,
                    QStringLiteral("The data files could not be made ready for the restore: %1. ")
                            .arg(reasonOf(e)) +
                        kNotChanged};
        }
    }

    try {
        for (const QString &name : renamed) {
            step();
            const QString copy = DataPath + name + kInProgressSuffix;
            removeIfThere(copy);
            copies << copy;
            platform::files::copyFile(QDir(restoreFolder).filePath(name), copy);
        }
    } catch (const std::exception &e) {
        dropStaged();
        return {RestoreOutcome::Failed, QStringLiteral("The restored files could not be copied into %1: %2. ")
                                                .arg(DataPath, reasonOf(e)) +
                                            kNotChanged};
    }

    if (targets.isOpen()) {
        try {
            targets.writeAll(restoreFolder);
        } catch (const std::exception &e) {
            dropStaged();
            return {RestoreOutcome::Failed,
                    QStringLiteral("The data files could not be restored: %1. ").arg(reasonOf(e)) +
                        kNotChanged};
        }
        placed << intoFile;
    }

    // Committed: the copies go in while the files are still held, and whatever is left of them the next
    // start puts in place.
    for (const QString &name : renamed) {
        try {
            step();
            putInPlace(name);
            placed << name;
        } catch (const std::exception &e) {
            targets.close();
            return {RestoreOutcome::Failed,
                    QStringLiteral("%1 could not be put in place yet: %2. The program puts it in place when "
                                   "it next starts. Restored so far: %3.")
                        .arg(DataPath + name, reasonOf(e),
                             placed.isEmpty() ? QStringLiteral("none") : placed.join(QStringLiteral(", ")))};
        }
    }
    if (!renamed.isEmpty())
        step();
    targets.letGo();
    return {};
}

// On a server every schema of the practice is replaced in one unit of the server's: there is nothing to
// rename and nothing for a next start to finish. The practice is then what the backup holds: an earlier
// year the backup has no database of goes.
Placement Replace_Server_Schemas(const QString &unpacked, const QStringList &names)
{
    QVector<platform::db::ReplacementFile> files;
    QStringList gone;
    for (const QString &name : datafiles::kBackupFiles) {
        const QString target = datafiles::fileAt(DataPath, name);
        if (!names.contains(name) || !Is_Database_File(unpacked + name)) {
            gone << target;
            continue;
        }
        files.push_back(
            {target, unpacked + name, datafiles::schemaStatements(datafiles::backupFileKind(name))});
    }
    try {
        platform::db::replaceContents(files, gone);
    } catch (const platform::db::DbError &e) {
        if (e.category() == platform::db::ErrorCategory::RecordLocked ||
            e.category() == platform::db::ErrorCategory::TableLocked)
            return lockedOut();
        // Its COMMIT unanswered and the server not back to say: whole or not there, never half.
        if (e.nativeCode() == QLatin1String(platform::db::kUnitInDoubtCode))
            return {
                RestoreOutcome::Failed,
                QStringLiteral("The connection to the server was lost as the restore was being stored, and "
                               "the server could not be asked whether it was.  On a server a restore is "
                               "stored whole or not at all: once the server is back, start the program "
                               "again and look at the data to see whether it holds the backup.")};
        return {RestoreOutcome::Failed,
                QStringLiteral("The data files could not be restored: %1. ").arg(reasonOf(e)) + kNotChanged};
    }
    return {};
}

} // namespace restoreimpl
} // namespace

bool Complete_Interrupted_Restore()
{
    using namespace restoreimpl;
    const MarkerState state = readMarker();
    if (state == MarkerState::InUse)
        return false;
    for (const QString &name : datafiles::kBackupFiles) {
        const QString copy = DataPath + name + kInProgressSuffix;
        // A copy stopped part-way is still under the name it is written under (never a whole one).
        for (const QString &partial :
             QDir(DataPath).entryList({QLatin1Char('.') + name + kInProgressSuffix + QStringLiteral(".*")},
                                      QDir::Files | QDir::Hidden))
            platform::files::removeFile(DataPath + partial);
        if (!platform::files::fileExists(copy))
            continue;
        if (state == MarkerState::Committed)
            putInPlace(name);
        else
            platform::files::removeFile(copy);
    }
    removeWithSideFiles(markerPath());
    return true;
}

QString Restore_Folder()
{
    return platform::os::userFolder() + QStringLiteral("/TempBK/");
}

RestoreResult Restore_Backup_Archive(const QString &archivePath, const QString &restoreFolder,
                                     const RestoreSeams &seams)
{
    using namespace restoreimpl;
    RestoreResult result;
    const ClosedDataConnection closed;
    RestoreTargets targets;
    const auto finish = [&](RestoreOutcome outcome, const QString &why) {
        targets.close();
        Remove_Temp_Folder(restoreFolder);
        result.outcome = outcome;
        result.message = why;
        try {
            closed.reopen();
        } catch (const std::exception &e) {
            // Whatever the files are left as stands (a full disk can refuse the opening after the restore);
            // the program's next opening tries again.
            result.message +=
                (why.isEmpty() ? QString() : QStringLiteral(" ")) +
                QStringLiteral("%1 could not be opened again: %2.").arg(datafiles::kMainFile, reasonOf(e));
        }
        return result;
    };

    // Files of an earlier attempt must never be taken for this archive's.
    Remove_Temp_Folder(restoreFolder);

    // Files replaced under another program would be lost to it, with whatever it wrote after: on a server
    // nobody comes in from here to the end. Where there is no main file yet (a new server database),
    // nobody can have it.
    std::unique_ptr<platform::db::PracticeHold> alone;
    try {
        const QString mainFile = datafiles::fileAt(DataPath, datafiles::kMainFile);
        if (platform::db::dataFileExists(mainFile) &&
            (!(alone = platform::db::PracticeHold::take(mainFile,
                                                        static_cast<int>(ManagerProcess::BackupOrRestore))) ||
             Data_Files_Held_Elsewhere(true)))
            return finish(RestoreOutcome::Locked,
                          QStringLiteral("Another program or workstation has the data files open."));
    } catch (const platform::db::DbError &e) {
        return finish(RestoreOutcome::Failed,
                      QStringLiteral("The data files cannot be reached: %1. ").arg(reasonOf(e)) +
                          kNotChanged);
    }
    // A restore stopped part-way is finished or undone before the files are looked at.
    try {
        if (!Complete_Interrupted_Restore())
            return finish(RestoreOutcome::Locked,
                          QStringLiteral("Another program or workstation has the data files open."));
    } catch (const std::exception &e) {
        return finish(RestoreOutcome::Failed,
                      QStringLiteral("An earlier restore could not be finished: %1.").arg(reasonOf(e)));
    }
    // Which data files are databases, read before any of them is opened; each is watched from here.
    QStringList databasesThere;
    for (const QString &name : datafiles::kBackupFiles)
        if (platform::files::fileExists(DataPath + name) && Is_Database_File(DataPath + name))
            databasesThere << name;
    targets.open(databasesThere);

    const platform::zip::ZipListing listing = platform::zip::listEntries(archivePath);
    if (!listing.result.ok())
        return finish(RestoreOutcome::Unreadable, listing.result.message);
    for (const auto &entry : listing.entries) {
        if (!platform::zip::isBareName(entry.name))
            return finish(
                RestoreOutcome::Unreadable,
                QStringLiteral("The archive holds a file stored with a path: \"%1\".").arg(entry.name));
    }

    qint64 bytes = 0;
    if (const QString why = checkSizes(listing, bytes); !why.isEmpty())
        return finish(RestoreOutcome::NotValidBackup, why);
    if (const QString why = checkRoom(restoreFolder, bytes, seams); !why.isEmpty())
        return finish(RestoreOutcome::NotEnoughSpace, why);

    const platform::zip::ZipExtraction extraction = Unzip_Backup(archivePath, restoreFolder);
    if (!extraction.result.ok())
        return finish(RestoreOutcome::Unreadable, extraction.result.message);

    const QStringList &names = extraction.extracted;
    if (!names.contains(datafiles::kMainFile) || !names.contains(datafiles::kArchiveFile))
        return finish(RestoreOutcome::NotValidBackup,
                      QStringLiteral("The archive does not hold both %1 and %2.")
                          .arg(datafiles::kMainFile, datafiles::kArchiveFile));
    const QString unpacked = platform::os::asFolderWithSlash(restoreFolder);
    QStringList databases;
    for (const QString &name : names) {
        const QString why = checkExtracted(unpacked + name, name);
        if (!why.isEmpty())
            return finish(RestoreOutcome::NotValidBackup, why);
        if (Is_Database_File(unpacked + name))
            databases << name;
    }
    if (const QString why = bringUpToDate(unpacked); !why.isEmpty())
        return finish(RestoreOutcome::NotValidBackup, why);
    for (const QString &name : databases) {
        QString why = checkColumns(unpacked + name, datafiles::backupFileKind(name));
        if (why.isEmpty())
            why = checkNumbering(unpacked + name, datafiles::backupFileKind(name));
        if (!why.isEmpty())
            return finish(RestoreOutcome::NotValidBackup, why);
    }
    if (const QString why = datafiles::backupFilesFault(unpacked, databases); !why.isEmpty())
        return finish(RestoreOutcome::NotValidBackup, why);

    try {
        if (seams.beforeReplace)
            seams.beforeReplace();
    } catch (const std::exception &e) {
        return finish(RestoreOutcome::Failed, reasonOf(e));
    }
    if (!platform::db::dataKeptInFolder(DataPath)) {
        const Placement placement = Replace_Server_Schemas(unpacked, names);
        if (placement.outcome == RestoreOutcome::Restored)
            result.restored = names;
        return finish(placement.outcome, placement.message);
    }
    // A restored database goes into the database there (whose kind was read before it was opened);
    // anything else takes its file's place by a rename: a file not there yet, an earlier year's
    // placeholder on either side, a file too damaged to open.
    QStringList intoFile;
    for (const QString &name : names)
        if (targets.names().contains(name) && Is_Database_File(unpacked + name))
            intoFile << name;
    targets.keepOnly(intoFile);
    const Placement placement = Copy_Restored_Files(restoreFolder, names, targets, result.restored, seams);
    return finish(placement.outcome, placement.message);
}

void Upgrade_Restored_File()
{
    datafiles::Upgrade_Restored_File(DataConnection);
}

} // namespace common
