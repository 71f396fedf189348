#include "common/RestoreArchive.h"

#include "common/BackupArchive.h"
#include "common/Compacting.h"
#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "common/StartUp.h"
#include "datafiles/FileNames.h"
#include "datafiles/OwnSchema.h"
#include "datafiles/Schema.h"
#include "datafiles/UpgradeSteps.h"
#include "platform/db/AttachedComputers.h"
#include "platform/db/Connection.h"
#include "platform/files/Disks.h"
#include "platform/files/FileOps.h"
#include "platform/os/Folders.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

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

// What a restored file would show at once: the manager at no task and not logged in, and every upgrade
// the start-up makes. Done on the extracted files, so the practice's own are never half restored.
QString bringUpToDate(const QString &folder)
{
    try {
        platform::db::Connection main;
        main.open(folder + datafiles::kMainFile);
        main.execute(QStringLiteral("UPDATE Users SET Process = ?, Active = ? WHERE UserName = ?"),
                     {static_cast<int>(ManagerProcess::None), false, kManagerUser});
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

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// A schema object's statement as SQLite keeps it (its first words in capitals, no schema named), made to
// create it under `schema`.
QString createdIn(const QString &sql, const QString &schema)
{
    static const QRegularExpression head(
        QStringLiteral(
            R"(^CREATE\s+(?:TABLE|UNIQUE\s+INDEX|INDEX|VIEW|TRIGGER)\s+(?:IF\s+NOT\s+EXISTS\s+)?)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = head.match(sql);
    if (!match.hasMatch())
        throw platform::db::DbError(
            platform::db::ErrorCategory::Other, 0,
            QStringLiteral("the statement \"%1\" cannot be restored").arg(sql.left(80)));
    return sql.left(match.capturedEnd()) + quoted(schema) + QLatin1Char('.') + sql.mid(match.capturedEnd());
}

// The whole content of the database attached as `from` put into the one under `into`, inside the open
// unit: every table, index and view of the target dropped and those of the backup made again with their
// rows in their order, the AUTOINCREMENT counters and the file's own numbers.
void copyContent(platform::db::Connection &conn, const QString &from, const QString &into)
{
    const QString src = quoted(from) + QLatin1Char('.');
    const QString dst = quoted(into) + QLatin1Char('.');
    const QString ours = QStringLiteral(" WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    QStringList drops;
    for (auto rs =
             conn.query(QStringLiteral("SELECT type, name FROM %1sqlite_master%2 AND type IN ('trigger', "
                                       "'view', 'table') ORDER BY CASE type WHEN 'table' THEN 1 ELSE 0 END")
                            .arg(dst, ours));
         !rs.eof(); rs.moveNext())
        drops << QStringLiteral("DROP %1 %2%3")
                     .arg(rs.text(QStringLiteral("type")).toUpper(), dst,
                          quoted(rs.text(QStringLiteral("name"))));
    for (const QString &drop : drops)
        conn.execute(drop);

    struct Object
    {
        QString type, name, sql;
    };
    std::vector<Object> objects;
    for (auto rs =
             conn.query(QStringLiteral("SELECT type, name, sql FROM %1sqlite_master%2 AND sql IS NOT NULL "
                                       "ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'index' THEN 1 WHEN "
                                       "'view' THEN 2 ELSE 3 END, rowid")
                            .arg(src, ours));
         !rs.eof(); rs.moveNext())
        objects.push_back({rs.text(QStringLiteral("type")), rs.text(QStringLiteral("name")),
                           rs.text(QStringLiteral("sql"))});
    // Indexes once the rows are in: each is built in one go.
    for (const Object &object : objects)
        if (object.type == QLatin1String("table"))
            conn.execute(createdIn(object.sql, into));
    for (const Object &object : objects) {
        if (object.type != QLatin1String("table"))
            continue;
        QStringList columns;
        for (auto rs = conn.query(
                 QStringLiteral("SELECT name FROM pragma_table_xinfo(?) WHERE schema = ? AND hidden = 0 "
                                "ORDER BY cid"),
                 {object.name, from});
             !rs.eof(); rs.moveNext())
            columns << quoted(rs.text(QStringLiteral("name")));
        const bool rowid = conn.scalar(QStringLiteral("SELECT wr FROM pragma_table_list(?) WHERE schema = ?"),
                                       {object.name, from})
                               .toInt() == 0;
        const QString list = columns.join(QStringLiteral(", "));
        conn.execute(QStringLiteral("INSERT INTO %1%2 (%3) SELECT %3 FROM %4%2%5")
                         .arg(dst, quoted(object.name), list, src,
                              rowid ? QStringLiteral(" ORDER BY _rowid_") : QString()));
    }
    for (const Object &object : objects)
        if (object.type != QLatin1String("table"))
            conn.execute(createdIn(object.sql, into));

    const QString sequences = QStringLiteral("SELECT 1 FROM %1sqlite_master WHERE name = 'sqlite_sequence'");
    if (conn.scalar(sequences.arg(dst)).isValid())
        conn.execute(QStringLiteral("DELETE FROM %1sqlite_sequence").arg(dst));
    if (conn.scalar(sequences.arg(src)).isValid())
        conn.execute(QStringLiteral("INSERT INTO %1sqlite_sequence (name, seq) SELECT name, seq FROM "
                                    "%2sqlite_sequence")
                         .arg(dst, src));
    for (const QString &pragma : {QStringLiteral("user_version"), QStringLiteral("application_id")}) {
        const qint64 value = conn.scalar(QStringLiteral("PRAGMA %1%2").arg(src, pragma)).toLongLong();
        conn.scalar(QStringLiteral("PRAGMA %1%2 = %3").arg(dst, pragma).arg(value));
    }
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
                    copyContent(conn_, sources[i], schemas_[i]);
            conn_.commit();
        } catch (...) {
            try {
                conn_.rollback();
            } catch (const platform::db::DbError &) {
                // Rolled back from the journals when the files are next opened.
            }
            throw;
        }
        // Committed: what follows only tidies up, and a file left in the rollback journal is changed over at
        // its next opening.
        for (qsizetype i = 0; i < names_.size(); ++i)
            if (kept_.contains(names_[i]))
                detachQuietly(sources[i]);
        try {
            conn_.useFolderJournal();
        } catch (const platform::db::DbError &) {
        }
    }
    void close() { conn_.close(); }

private:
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
};

// The databases are written into their files all in one unit, only while nobody else is on them and
// nobody wrote to them since the first look; the other files are copied whole beside their targets
// first, and renamed over them last.
Placement Copy_Restored_Files(const QString &restoreFolder, const QStringList &names, RestoreTargets &targets,
                              QStringList &placed)
{
    QStringList intoFile;
    for (const QString &name : targets.names())
        if (targets.writes(name))
            intoFile << name;
    QStringList copies;
    QStringList renamed;
    const auto dropCopies = [&] {
        for (const QString &copy : copies)
            removeIfThere(copy);
    };
    try {
        for (const QString &name : names) {
            if (intoFile.contains(name))
                continue;
            const QString copy = DataPath + name + kInProgressSuffix;
            removeIfThere(copy);
            copies << copy;
            renamed << name;
            platform::files::copyFile(QDir(restoreFolder).filePath(name), copy);
        }
    } catch (const std::exception &e) {
        dropCopies();
        return {RestoreOutcome::Failed, QStringLiteral("The restored files could not be copied into %1: %2. ")
                                                .arg(DataPath, reasonOf(e)) +
                                            kNotChanged};
    }

    if (!targets.names().isEmpty()) {
        try {
            if (targets.writtenMeanwhile()) {
                dropCopies();
                return lockedOut();
            }
            targets.hold();
            QStringList everyTarget;
            for (const QString &name : names)
                everyTarget << DataPath + name;
            if (targets.writtenMeanwhile() || othersOnThemWhileHeld(everyTarget)) {
                targets.close();
                dropCopies();
                return lockedOut();
            }
        } catch (const platform::db::DbError &e) {
            targets.close();
            dropCopies();
            if (e.category() == platform::db::ErrorCategory::RecordLocked ||
                e.category() == platform::db::ErrorCategory::TableLocked)
                return lockedOut();
            return {RestoreOutcome::Failed,
                    QStringLiteral("The data files could not be made ready for the restore: %1. ")
                            .arg(reasonOf(e)) +
                        kNotChanged};
        }
        try {
            targets.writeAll(restoreFolder);
        } catch (const std::exception &e) {
            targets.close();
            dropCopies();
            return {RestoreOutcome::Failed,
                    QStringLiteral("The data files could not be restored: %1. ").arg(reasonOf(e)) +
                        kNotChanged};
        }
        targets.close();
        placed << intoFile;
    }

    const auto soFar = [&] {
        return placed.isEmpty() ? QStringLiteral("none") : placed.join(QStringLiteral(", "));
    };
    for (qsizetype i = 0; i < renamed.size(); ++i) {
        const QString target = DataPath + renamed[i];
        try {
            // A journal left beside the old file would be played into the new one on opening.
            for (const QString &side :
                 {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
                removeIfThere(target + side);
            platform::files::renameReplacing(copies[i], target);
            placed << renamed[i];
        } catch (const std::exception &e) {
            dropCopies();
            return {RestoreOutcome::Failed,
                    QStringLiteral("%1 could not be put in place: %2. Restored so far: %3.")
                        .arg(target, reasonOf(e), soFar())};
        }
    }
    return {};
}

} // namespace restoreimpl
} // namespace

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

    // Files replaced under another program would be lost to it, with whatever it wrote after.
    if (Data_Files_Held_Elsewhere(true))
        return finish(RestoreOutcome::Locked,
                      QStringLiteral("Another program or workstation has the data files open."));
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
        const QString why =
            checkColumns(unpacked + name, name == datafiles::kArchiveFile ? datafiles::FileKind::Archive
                                                                          : datafiles::FileKind::Main);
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
    // A restored database goes into the database there (whose kind was read before it was opened);
    // anything else takes its file's place by a rename: a file not there yet, an earlier year's
    // placeholder on either side, a file too damaged to open.
    QStringList intoFile;
    for (const QString &name : names)
        if (targets.names().contains(name) && Is_Database_File(unpacked + name))
            intoFile << name;
    targets.keepOnly(intoFile);
    const Placement placement = Copy_Restored_Files(restoreFolder, names, targets, result.restored);
    return finish(placement.outcome, placement.message);
}

void Upgrade_Restored_File()
{
    datafiles::Upgrade_Restored_File(DataConnection);
}

} // namespace common
