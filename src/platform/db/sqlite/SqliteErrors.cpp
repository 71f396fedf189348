/*
 * Sorts a failed SQLite call into one of the program's error categories, and separately works out
 * which folder to name when a disk is full. The first part depends only on its arguments. The
 * second looks at the process environment and the disks at the moment it is called, so its answer
 * can change between calls.
 */
#include "platform/db/sqlite/SqliteErrors.h"

#include "platform/files/Disks.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <cstdlib>
#include <sqlite3.h>

namespace platform::db {

ErrorCategory categoryOf(int extendedCode, const QString &text, int systemErrno, bool fileThere)
{
    // Tested before SQLite's own code, so a full disk or used-up quota reported as a plain I/O
    // error becomes DiskFull, not ConnectionLost.
    if (systemErrno == ENOSPC || systemErrno == EDQUOT)
        return ErrorCategory::DiskFull;
    switch (extendedCode) {
    case SQLITE_READONLY_DBMOVED:
        return fileThere ? ErrorCategory::FileReplaced : ErrorCategory::ConnectionLost;
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_ROWID:
        return ErrorCategory::DuplicateKey;
    default:
        break;
    }
    // The low byte is the primary code, so extended variants need no case here:
    // SQLITE_BUSY_SNAPSHOT, 517, gives 5, SQLITE_BUSY. The codes above must be matched first, as
    // masking would turn SQLITE_READONLY_DBMOVED into plain SQLITE_READONLY and ignore fileThere.
    switch (extendedCode & 0xff) {
    case SQLITE_BUSY:
        return ErrorCategory::RecordLocked;
    case SQLITE_LOCKED:
        return ErrorCategory::TableLocked;
    case SQLITE_CANTOPEN:
        return ErrorCategory::FileMissing;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return ErrorCategory::NotADatabase;
    case SQLITE_FULL:
        return ErrorCategory::DiskFull;
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return ErrorCategory::ConnectionLost;
    case SQLITE_ERROR:
        // SQLITE_ERROR is generic, so only the message tells a missing table or column from other
        // SQL errors.
        if (text.contains(QLatin1String("no such table"), Qt::CaseInsensitive) ||
            text.contains(QLatin1String("no such column"), Qt::CaseInsensitive) ||
            text.contains(QLatin1String("has no column named"), Qt::CaseInsensitive))
            return ErrorCategory::MissingObject;
        return ErrorCategory::Other;
    default:
        return ErrorCategory::Other;
    }
}

namespace {

// Where SQLite on this system puts its temporary files (statement journals, sorts, a VACUUM's copy).
QString sqliteTempFolder()
{
    if (sqlite3_temp_directory)
        return QString::fromLocal8Bit(sqlite3_temp_directory);
    // A variable that is unset, empty or not naming a folder is passed over for the next.
    for (const char *variable : {"SQLITE_TMPDIR", "TMPDIR"})
        if (const char *value = std::getenv(variable);
            value && *value && QFileInfo(QString::fromLocal8Bit(value)).isDir())
            return QString::fromLocal8Bit(value);
    for (const char *folder : {"/var/tmp", "/usr/tmp", "/tmp"})
        if (QFileInfo(QString::fromLatin1(folder)).isDir())
            return QString::fromLatin1(folder);
    return QDir::currentPath();
}

// Below this a disk counts as full: SQLite writes in pages and a WAL grows by many at a time.
constexpr qint64 kNearlyFullKB = 64 * 1024;

} // namespace

QString fullDiskFolder(const QString &dataFile)
{
    const QString dataFolder = QDir::toNativeSeparators(QFileInfo(dataFile).absolutePath());
    const QString temp = sqliteTempFolder();
    const QStorageInfo dataDisk(dataFolder);
    const QStorageInfo tempDisk(temp);
    if (!tempDisk.isValid() || (dataDisk.isValid() && dataDisk == tempDisk))
        return dataFolder;
    const qint64 dataFree = platform::files::freeSpaceKB(dataFolder);
    const qint64 tempFree = platform::files::freeSpaceKB(temp);
    // A negative figure counts as not nearly full. With 10000 KB free on the temporary disk and
    // 500000 on the data disk the temporary folder is returned; with both under 65536, the data
    // folder.
    if (tempFree >= 0 && tempFree < kNearlyFullKB && !(dataFree >= 0 && dataFree < kNearlyFullKB))
        return QDir::toNativeSeparators(temp);
    return dataFolder;
}

} // namespace platform::db
