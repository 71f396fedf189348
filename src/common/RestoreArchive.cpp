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
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/DataContent.h"
#include "platform/db/OwnNames.h"
#include "platform/files/Disks.h"
#include "platform/files/FileOps.h"
#include "platform/os/Folders.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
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

// Room kept free beyond the files themselves, in KB.
constexpr qint64 kRoomMarginKB = 5000;
// A data file never packs tighter than this; a member that claims to is made to fill the disk. Small
// members may (an empty table is a page of zeros).
constexpr qint64 kLargestRatio = 500;
constexpr qint64 kRatioFreeBytes = 16 * 1024 * 1024;

using platform::db::kCounterRoom;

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

bool isPlaceholder(const QString &path)
{
    QFile file(path);
    if (file.size() > kLargestPlaceholder || !file.open(QIODevice::ReadOnly))
        return false;
    return !file.readAll().contains('\0');
}

// The file's tables (never its views), their names in lower case.
QSet<QString> tablesIn(platform::db::Connection &conn)
{
    QSet<QString> names;
    for (const platform::db::CatalogObject &object : platform::db::catalogOf(conn)) {
        if (object.type == QLatin1String("table"))
            names.insert(object.name.toLower());
    }
    return names;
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
        const QVector<platform::db::CatalogObject> catalog = platform::db::catalogOf(conn);
        const QSet<QString> tablesThere = tablesIn(conn);
        const platform::db::CatalogObject *trigger = nullptr;
        for (const platform::db::CatalogObject &object : catalog) {
            if (object.type == QLatin1String("trigger") && (!trigger || object.name < trigger->name))
                trigger = &object;
        }
        for (const QString &table : tables) {
            if (!tablesThere.contains(table.toLower()))
                return QStringLiteral("%1 is not a data file of this system: it has no table %2.")
                    .arg(name, table);
        }
        if (trigger)
            return QStringLiteral("%1 is not a data file of this system: it holds the trigger %2 on %3.")
                .arg(name, trigger->name, trigger->table);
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
        const QSet<QString> tablesThere = tablesIn(conn);
        for (const datafiles::TableColumns &table : datafiles::schemaColumns(kind)) {
            if (!tablesThere.contains(table.table.toLower()))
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

// Whether every table numbered by the file itself numbers its next rows as the program would: a counter
// near its largest value would restore, and the next new rows would then fail ("database or disk is full";
// on a server the identity's counter, set past the highest row, would reach its maximum), and one far above
// the table's highest row was set there by no program. Each an index read: no table is scanned.
QString checkNumbering(const QString &path, datafiles::FileKind kind)
{
    const QString name = QFileInfo(path).fileName();
    try {
        platform::db::Connection conn;
        conn.open(path);
        if (!tablesIn(conn).contains(QStringLiteral("sqlite_sequence")))
            return {};
        // The program's own tables only: a name read from the file is never put into a statement.
        for (const datafiles::TableColumns &table : datafiles::schemaColumns(kind)) {
            const QVariant seq =
                conn.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"),
                            {table.table});
            if (!seq.isValid())
                continue;
            const qint64 counter = seq.toLongLong();
            const qint64 highestRow =
                conn.scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM ") + table.table)
                    .toLongLong();
            const qint64 highest = std::max(counter, highestRow);
            if (highest >= std::numeric_limits<qint64>::max())
                return QStringLiteral("%1 cannot be restored: the numbering of its table %2 stands at its "
                                      "largest value, so no new row of it could be numbered.")
                    .arg(name, table.table);
            if (highest > std::numeric_limits<qint64>::max() - kCounterRoom)
                return QStringLiteral("%1 cannot be restored: the numbering of its table %2 stands at %3, so "
                                      "near its largest value that its next rows could not be numbered.")
                    .arg(name, table.table, QString::number(highest));
            if (counter > kCounterRoom && counter - kCounterRoom > std::max<qint64>(highestRow, 0))
                return QStringLiteral(
                           "%1 cannot be restored: the numbering of its table %2 stands at %3, far "
                           "above its highest row (%4), where the program never sets it.")
                    .arg(name, table.table, QString::number(counter), QString::number(highestRow));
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
            main.execute(QStringLiteral("UPDATE Users SET Process = ?, Active = ? WHERE UserName COLLATE "
                                        "NOCASE = ? COLLATE NOCASE"),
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

// The backup's files given to the practice in one call of the store's: each of the practice's files with
// what the backup holds for it, if anything. What becomes of a file the backup lacks, or holds a
// placeholder of, is the store's: on a server its schema goes in the same unit, so that the practice is
// then what the backup holds; in a folder one the backup lacks keeps its file, and a placeholder is renamed
// in after the unit (by the next start, when the restore stops first).
Placement Replace_Data_Files(const QString &unpacked, const QStringList &names,
                             platform::db::ContentWatch &watch, QStringList &restored,
                             const RestoreSeams &seams)
{
    QVector<platform::db::ReplacementFile> files;
    QHash<QString, QString> nameOf;
    for (const QString &name : datafiles::kBackupFiles) {
        const QString target = datafiles::fileAt(DataPath, name);
        nameOf.insert(target, name);
        files.push_back({target, names.contains(name) ? unpacked + name : QString(),
                         datafiles::schemaStatements(datafiles::backupFileKind(name))});
    }
    const auto namesOf = [&](const QStringList &targets) {
        QStringList bare;
        for (const QString &target : targets)
            bare << nameOf.value(target);
        return bare;
    };
    platform::db::ReplacementSteps steps;
    steps.watch = &watch;
    // One letting go of the files is given a second.
    steps.holdWaitMs = 1000;
    steps.aloneWhileHeld = true;
    steps.atFileStep = seams.atFileStep;
    try {
        restored = namesOf(platform::db::replaceContents(files, steps));
    } catch (const platform::db::ReplacementError &e) {
        switch (e.stage) {
        case platform::db::ReplacementError::Stage::MakingReady:
            return {RestoreOutcome::Failed,
                    QStringLiteral("The data files could not be made ready for the restore: %1. ")
                            .arg(e.description()) +
                        kNotChanged};
        case platform::db::ReplacementError::Stage::Copying:
            return {RestoreOutcome::Failed,
                    QStringLiteral("The restored files could not be copied into %1: %2. ")
                            .arg(DataPath, e.description()) +
                        kNotChanged};
        case platform::db::ReplacementError::Stage::Writing:
            return {RestoreOutcome::Failed,
                    QStringLiteral("The data files could not be restored: %1. ").arg(e.description()) +
                        kNotChanged};
        case platform::db::ReplacementError::Stage::PuttingInPlace: {
            restored = namesOf(e.placed);
            return {
                RestoreOutcome::Failed,
                QStringLiteral("%1 could not be put in place yet: %2. The program puts it in place when "
                               "it next starts. Restored so far: %3.")
                    .arg(e.target, e.description(),
                         restored.isEmpty() ? QStringLiteral("none") : restored.join(QStringLiteral(", ")))};
        }
        }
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

QStringList everyTarget()
{
    QStringList targets;
    for (const QString &name : datafiles::kBackupFiles)
        targets << datafiles::fileAt(DataPath, name);
    return targets;
}

} // namespace restoreimpl
} // namespace

bool Complete_Interrupted_Restore()
{
    return platform::db::completeInterruptedReplacement(restoreimpl::everyTarget());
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
    std::unique_ptr<platform::db::ContentWatch> watch;
    const auto finish = [&](RestoreOutcome outcome, const QString &why) {
        watch.reset();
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
    try {
        watch = platform::db::watchContents(everyTarget());
    } catch (const platform::db::DbError &e) {
        return finish(RestoreOutcome::Failed,
                      QStringLiteral("The data files cannot be reached: %1. ").arg(reasonOf(e)) +
                          kNotChanged);
    }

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
    const Placement placement = Replace_Data_Files(unpacked, names, *watch, result.restored, seams);
    return finish(placement.outcome, placement.message);
}

void Upgrade_Restored_File()
{
    datafiles::Upgrade_Restored_File(DataConnection);
}

} // namespace common
