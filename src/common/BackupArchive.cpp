#include "common/BackupArchive.h"

#include "datafiles/FileNames.h"
#include "platform/db/Connection.h"
#include "platform/files/FileOps.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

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

    // Beside the target, so the copies need no room elsewhere and the final rename stays on one disk.
    QTemporaryDir staging(QDir(folder).filePath(QStringLiteral(".TolvaneBackup-XXXXXX")));
    if (!staging.isValid())
        return fail(QStringLiteral("Cannot write into the folder %1.").arg(folder));
    const QString copies = QDir(staging.path()).filePath(QStringLiteral("copies"));
    const QString check = QDir(staging.path()).filePath(QStringLiteral("check"));
    const QString partial =
        QDir(folder).filePath(QStringLiteral(".%1.%2.partial")
                                  .arg(target.fileName())
                                  .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    const auto removePartial = [&] { QFile::remove(partial); };

    try {
        platform::files::makeFolder(copies);
        QVector<platform::zip::ZipItem> items;
        for (const QString &name : datafiles::kBackupFiles) {
            const QString source = dataFolder + name;
            const bool required = name == datafiles::kMainFile || name == datafiles::kArchiveFile;
            if (!platform::files::fileExists(source)) {
                if (required)
                    return fail(QStringLiteral("The data file %1 is missing.").arg(source));
                continue;
            }
            const QString copy = QDir(copies).filePath(name);
            if (Is_Database_File(source)) {
                platform::db::Connection conn;
                conn.open(source);
                conn.execute(QStringLiteral("VACUUM INTO ?"), {copy});
                conn.close();
            } else {
                // A placeholder: plain text, no database, nothing held back in a WAL.
                platform::files::copyFile(source, copy);
            }
            items.push_back({copy, name});
            result.archived << name;
        }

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
