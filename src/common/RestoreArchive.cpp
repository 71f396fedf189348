#include "common/RestoreArchive.h"

#include "common/BackupArchive.h"
#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "datafiles/FileNames.h"
#include "datafiles/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/TransactionGuard.h"
#include "platform/files/FileOps.h"
#include "platform/os/Folders.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace common {

namespace {
namespace restoreimpl {

// A placeholder of an earlier year is a short line of text, never a database.
constexpr qint64 kLargestPlaceholder = 64 * 1024;

const QString kInProgressSuffix = QStringLiteral(".restoring");

QString reasonOf(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const platform::runtime::Error *>(&e))
        return own->description();
    return QString::fromLocal8Bit(e.what());
}

void removeFolder(const QString &folder)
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

// Whether the file is a whole SQLite database holding the tables every generation of its kind has.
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
            if (!conn.tableExists(table))
                return QStringLiteral("%1 is not a data file of this system.").arg(name);
        }
        conn.close();
    } catch (const std::exception &e) {
        return QStringLiteral("%1 cannot be read: %2").arg(name, reasonOf(e));
    }
    return {};
}

QString checkExtracted(const QString &path, const QString &name)
{
    if (name == datafiles::kArchiveFile)
        return checkDataFile(path, datafiles::FileKind::Archive);
    if (name != datafiles::kMainFile && !Is_Database_File(path) && isPlaceholder(path))
        return {};
    return checkDataFile(path, datafiles::FileKind::Main);
}

// Each file is copied whole beside its target first; only when every copy is made are they renamed
// over the targets, so a failed copy replaces nothing.
QString putInPlace(const QString &restoreFolder, const QStringList &names, QStringList &placed)
{
    QStringList copies;
    const auto dropCopies = [&] {
        for (const QString &copy : copies)
            removeIfThere(copy);
    };
    try {
        for (const QString &name : names) {
            const QString copy = DataPath + name + kInProgressSuffix;
            removeIfThere(copy);
            copies << copy;
            platform::files::copyFile(QDir(restoreFolder).filePath(name), copy);
        }
    } catch (const std::exception &e) {
        dropCopies();
        return QStringLiteral("The restored files could not be copied into %1: %2. Your data files have "
                              "not been changed.")
            .arg(DataPath, reasonOf(e));
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString target = DataPath + names[i];
        try {
            // A journal left beside the old file would be played into the new one on opening.
            for (const QString &side : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
                removeIfThere(target + side);
            platform::files::renameReplacing(copies[i], target);
            placed << names[i];
        } catch (const std::exception &e) {
            dropCopies();
            return QStringLiteral("%1 could not be put in place: %2. Restored so far: %3.")
                .arg(target, reasonOf(e), placed.isEmpty() ? QStringLiteral("none") : placed.join(QStringLiteral(", ")));
        }
    }
    return {};
}

// Adds the column when the table has none of that name.
void addColumnIfMissing(platform::db::Connection &conn, const QString &table, const QString &column,
                        const QString &type)
{
    try {
        if (conn.tableExists(table) && !conn.columnExists(table, column))
            conn.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type));
    } catch (const platform::db::DbError &) {
        // Passed over: the next statement runs.
    }
}

void createTableIfMissing(platform::db::Connection &conn, const QString &table)
{
    try {
        if (conn.tableExists(table))
            return;
        for (const QString &statement : datafiles::tableDdl(table).statements)
            conn.execute(statement);
    } catch (const platform::db::DbError &) {
        // Passed over: the next statement runs.
    }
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
    const bool wasRegistered = DataConnection.isRegisteredAttached();
    const auto finish = [&](RestoreOutcome outcome, const QString &why) {
        removeFolder(restoreFolder);
        result.outcome = outcome;
        result.message = why;
        Open_Data_Connection();
        if (wasRegistered)
            DataConnection.registerAttached({}, CurrentUser);
        return result;
    };

    DataConnection.close();
    // Files of an earlier attempt must never be taken for this archive's.
    removeFolder(restoreFolder);

    const platform::zip::ZipListing listing = platform::zip::listEntries(archivePath);
    if (!listing.result.ok())
        return finish(RestoreOutcome::Unreadable, listing.result.message);
    for (const auto &entry : listing.entries) {
        if (!platform::zip::isBareName(entry.name))
            return finish(RestoreOutcome::Unreadable,
                          QStringLiteral("The archive holds a file stored with a path: \"%1\".").arg(entry.name));
    }

    QStringList wanted;
    for (const QString &name : datafiles::kBackupFiles)
        wanted << name;
    const platform::zip::ZipExtraction extraction =
        platform::zip::extractEntries(archivePath, wanted, restoreFolder);
    if (!extraction.result.ok())
        return finish(RestoreOutcome::Unreadable, extraction.result.message);

    const QStringList &names = extraction.extracted;
    if (!names.contains(datafiles::kMainFile) || !names.contains(datafiles::kArchiveFile))
        return finish(RestoreOutcome::NotValidBackup,
                      QStringLiteral("The archive does not hold both %1 and %2.")
                          .arg(datafiles::kMainFile, datafiles::kArchiveFile));
    for (const QString &name : names) {
        const QString why = checkExtracted(QDir(restoreFolder).filePath(name), name);
        if (!why.isEmpty())
            return finish(RestoreOutcome::NotValidBackup, why);
    }

    try {
        if (seams.beforeReplace)
            seams.beforeReplace();
    } catch (const std::exception &e) {
        return finish(RestoreOutcome::Failed, reasonOf(e));
    }
    const QString failed = putInPlace(restoreFolder, names, result.restored);
    if (!failed.isEmpty())
        return finish(RestoreOutcome::Failed, failed);

    finish(RestoreOutcome::Restored, {});
    // The restored MANAGER row may show the backup's own task and login.
    DataUpdate(DataConnection, recordLockedQuestion()).run([](platform::db::TransactionGuard &unit) {
        Set_Manager_Process(ManagerProcess::None);
        unit.connection().execute(QStringLiteral("UPDATE Users SET Active = ? WHERE UserName = ?"),
                                  {false, kManagerUser});
    });
    Upgrade_Restored_File();
    return result;
}

void Upgrade_Restored_File()
{
    using namespace restoreimpl;
    DataUpdate(DataConnection, recordLockedQuestion()).run([](platform::db::TransactionGuard &unit) {
        platform::db::Connection &conn = unit.connection();
        addColumnIfMissing(conn, QStringLiteral("Batch_Details"), QStringLiteral("SuppCode"),
                           QStringLiteral("TEXT COLLATE NOCASE"));
        addColumnIfMissing(conn, QStringLiteral("MatterTrans"), QStringLiteral("SuppCode"),
                           QStringLiteral("TEXT COLLATE NOCASE"));
        addColumnIfMissing(conn, QStringLiteral("Transactions"), QStringLiteral("Edited"),
                           QStringLiteral("INTEGER DEFAULT 0"));
        createTableIfMissing(conn, QStringLiteral("InvoiceDefaults"));
        createTableIfMissing(conn, QStringLiteral("InvoiceHeader"));
        createTableIfMissing(conn, QStringLiteral("InvoiceDetail"));
        try {
            if (conn.tableExists(QStringLiteral("InvoiceDefaults")) &&
                !conn.scalar(QStringLiteral("SELECT 1 FROM InvoiceDefaults LIMIT 1")).isValid())
                conn.execute(QStringLiteral("INSERT INTO InvoiceDefaults (Header, Footer, OutlayTot, "
                                            "HeadedPaper, DepthHead, CNHeader, CNFooter) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                             {QStringLiteral("***** Invoice *****"), QStringLiteral(""), false, false, 0,
                              QStringLiteral("***** Credit Note *****"), QStringLiteral("")});
        } catch (const platform::db::DbError &) {
            // Passed over: the next statement runs.
        }
        createTableIfMissing(conn, QStringLiteral("Messages"));
        addColumnIfMissing(conn, QStringLiteral("Users"), QStringLiteral("NumMessages"), QStringLiteral("INTEGER"));
        addColumnIfMissing(conn, QStringLiteral("SystemSettings"), QStringLiteral("OBalDate"),
                           QStringLiteral("TEXT"));
        addColumnIfMissing(conn, QStringLiteral("SystemSettings"), QStringLiteral("ChequeType"),
                           QStringLiteral("INTEGER"));
    });
}

} // namespace common
