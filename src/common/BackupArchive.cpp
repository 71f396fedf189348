#include "common/BackupArchive.h"

#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "datafiles/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/DataContent.h"
#include "platform/files/FileOps.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace common {

namespace {
namespace backupimpl {

const QByteArray kSqliteHeader("SQLite format 3\0", 16);

QString reasonOf(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const platform::runtime::Error *>(&e))
        return own->description();
    return QString::fromLocal8Bit(e.what());
}

// Byte for byte, in pieces, so a large file is never read whole.
bool sameContent(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    constexpr qint64 piece = 256 * 1024;
    while (!fa.atEnd()) {
        if (fa.read(piece) != fb.read(piece))
            return false;
    }
    return fb.atEnd();
}

// The archive read back: the names in order, and every entry extracted (its CRC checked by the reader)
// equal to the copy it was made from.
QString testArchive(const QString &archive, const QStringList &names, const QString &copies,
                    const QString &checkFolder)
{
    const platform::zip::ZipListing listing = platform::zip::listEntries(archive);
    if (!listing.result.ok())
        return listing.result.message;
    QStringList stored;
    for (const auto &entry : listing.entries)
        stored << entry.name;
    if (stored != names)
        return QStringLiteral("The archive written does not hold the files it should.");
    const platform::zip::ZipExtraction extraction =
        platform::zip::extractEntries(archive, names, checkFolder);
    if (!extraction.result.ok())
        return extraction.result.message;
    if (extraction.extracted != names)
        return QStringLiteral("The archive written does not hold the files it should.");
    for (const QString &name : names) {
        if (!sameContent(QDir(copies).filePath(name), QDir(checkFolder).filePath(name)))
            return QStringLiteral("The archive written does not read back as %1 was copied.").arg(name);
    }
    return {};
}

const QString kStagingPrefix = QStringLiteral(".TolvaneBackup-");

// A run's staging folder, held locked for as long as the run lasts: the lock goes with its process, so a
// staging folder that nobody holds is what a killed run left.
class StagingLock
{
public:
    explicit StagingLock(const QString &folder)
        : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~StagingLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    StagingLock(const StagingLock &) = delete;
    StagingLock &operator=(const StagingLock &) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

// What killed runs left in the backup folder: their staging folders, with the copies of the data files,
// and the partial archives that runs of earlier versions wrote beside the target. A run still going
// holds its staging folder and keeps it.
void removeLeftovers(const QString &folder)
{
    static const QRegularExpression partial(QStringLiteral("^\\..+\\.[0-9a-f]{8}\\.partial$"));
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (entry.isDir() && !entry.isSymLink() && name.startsWith(kStagingPrefix)) {
            const StagingLock lock(entry.absoluteFilePath());
            if (lock.held())
                QDir(entry.absoluteFilePath()).removeRecursively();
        } else if (entry.isFile() && !entry.isSymLink() && partial.match(name).hasMatch()) {
            QFile::remove(entry.absoluteFilePath());
        }
    }
}

} // namespace backupimpl
} // namespace

QString Backup_File_Name(const QString &typedName)
{
    QString name = typedName.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char('\\'), QLatin1Char('-'));
    return name + QStringLiteral(".zip");
}

QString Default_Backup_Name(const QDate &day)
{
    return QStringLiteral("Tolvane Backup ") + day.toString(QStringLiteral("dd/MM/yyyy"));
}

bool Is_Database_File(const QString &path)
{
    if (platform::files::fileExists(path + QStringLiteral("-wal")))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(backupimpl::kSqliteHeader.size()) == backupimpl::kSqliteHeader;
}

BackupResult Zip_Data_Files(const QString &dataFolder, const QString &archivePath, const BackupSeams &seams)
{
    using namespace backupimpl;
    BackupResult result;
    const QFileInfo target(archivePath);
    const QString folder = target.absolutePath();
    const auto fail = [&](const QString &why) {
        result.ok = false;
        result.message = why;
        result.archived.clear();
        return result;
    };

    if (!platform::files::folderExists(folder))
        return fail(QStringLiteral("The folder %1 does not exist.").arg(folder));

    removeLeftovers(folder);
    // Beside the target, so the copies need no room elsewhere and the final rename stays on one disk.
    QTemporaryDir staging(QDir(folder).filePath(kStagingPrefix + QStringLiteral("XXXXXX")));
    if (!staging.isValid())
        return fail(QStringLiteral("Cannot write into the folder %1.").arg(folder));
    const StagingLock running(staging.path());
    if (!running.held())
        return fail(QStringLiteral("Cannot write into the folder %1.").arg(folder));
    const QString copies = QDir(staging.path()).filePath(QStringLiteral("copies"));
    const QString check = QDir(staging.path()).filePath(QStringLiteral("check"));
    const QString partial = QDir(staging.path()).filePath(QStringLiteral("archive.partial"));
    const auto removePartial = [&] { QFile::remove(partial); };

    try {
        platform::files::makeFolder(copies);
        QVector<platform::zip::ZipItem> items;
        QVector<platform::db::SnapshotFile> databases;
        QHash<QString, datafiles::FileKind> kinds;
        for (const QString &name : datafiles::kBackupFiles) {
            const QString source = datafiles::fileAt(dataFolder, name);
            const bool required = name == datafiles::kMainFile || name == datafiles::kArchiveFile;
            if (!platform::db::dataFileExists(source)) {
                if (required)
                    return fail(QStringLiteral("The data file %1 is missing.").arg(source));
                continue;
            }
            const QString copy = QDir(copies).filePath(name);
            if (platform::files::fileExists(source) && !Is_Database_File(source)) {
                // A placeholder: plain text, no database, nothing held back in a WAL.
                platform::files::copyFile(source, copy);
            } else {
                databases.push_back({source, copy});
                kinds.insert(copy, datafiles::backupFileKind(name));
            }
            items.push_back({copy, name});
            result.archived << name;
        }
        // The copies of the files are of the program's own schema, whatever keeps the data.
        platform::db::exportSnapshot(databases, [&](const platform::db::SnapshotFile &file) {
            datafiles::createEmptyDataFile(file.target, kinds.value(file.target));
        });

        if (seams.beforeArchive)
            seams.beforeArchive();
        const platform::zip::ZipResult written = platform::zip::writeArchive(partial, items);
        if (!written.ok()) {
            removePartial();
            return fail(written.message);
        }
        const QString untested = testArchive(partial, result.archived, copies, check);
        if (!untested.isEmpty()) {
            removePartial();
            return fail(untested);
        }
        if (seams.beforeReplace)
            seams.beforeReplace();
        platform::files::renameReplacing(partial, archivePath);
    } catch (const std::exception &e) {
        removePartial();
        return fail(reasonOf(e));
    }
    result.ok = true;
    return result;
}

} // namespace common
