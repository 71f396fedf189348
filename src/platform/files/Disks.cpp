#include "platform/files/Disks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

qint64 freeSpaceKB(const QString &folder)
{
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady())
        return -1;
    const qint64 bytes = storage.bytesAvailable();
    return bytes < 0 ? -1 : bytes / 1024;
}

bool isNetworkFileSystemType(const QByteArray &type)
{
    // File systems of this computer's own disks and memory. Anything else (NFS, SMB/CIFS, 9p, the
    // desktop's SMB and SFTP mounts through FUSE, one not known at all) may be shared with another
    // computer, where SQLite's locks and WAL's shared memory are not to be trusted.
    static const char *const local[] = {"ext2",  "ext3",     "ext4",     "xfs",   "btrfs",  "f2fs",
                                        "jfs",   "reiserfs", "bcachefs", "zfs",   "nilfs2", "tmpfs",
                                        "ramfs", "overlay",  "vfat",     "msdos", "exfat",  "ntfs",
                                        "ntfs3", "fuseblk",  "hfsplus",  "apfs"};
    for (const char *name : local)
        if (type == name)
            return false;
    return true;
}

bool isOnNetwork(const QString &folder)
{
    const QStorageInfo storage(folder);
    return !storage.isValid() || isNetworkFileSystemType(storage.fileSystemType());
}

namespace {

QString &mountTablePath()
{
    static QString path = QStringLiteral("/proc/self/mounts");
    return path;
}

// A field of the mount table, with its blanks, tabs, newlines and backslashes written as octal escapes.
QString unescapedField(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(static_cast<char>(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QFile::decodeName(out);
}

bool holds(const QString &mountPoint, const QString &path)
{
    if (mountPoint == QLatin1String("/"))
        return true;
    return path == mountPoint || path.startsWith(mountPoint + QLatin1Char('/'));
}

} // namespace

MountTableScope::MountTableScope(const QString &path) : previous_(mountTablePath())
{
    mountTablePath() = path;
}

MountTableScope::~MountTableScope()
{
    mountTablePath() = previous_;
}

bool isOpticalMount(const QString &device, const QByteArray &type)
{
    if (type == "iso9660" || type == "udf")
        return true;
    // A drive's own names, and where a link such as /dev/cdrom leads.
    static const QRegularExpression drive(QStringLiteral("^(sr|scd|cdrom|cdrw|dvd|dvdrw)[0-9]*$"));
    const QString canonical = QFileInfo(device).canonicalFilePath();
    for (const QString &name : {QFileInfo(device).fileName(), QFileInfo(canonical).fileName()})
        if (device.startsWith(QLatin1String("/dev/")) && !name.isEmpty() && drive.match(name).hasMatch())
            return true;
    return false;
}

bool isOnOpticalDisc(const QString &folder)
{
    QFile table(mountTablePath());
    if (!table.open(QIODevice::ReadOnly))
        return false;
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The last of the longest mount points that hold the folder is the one it is on.
    int longest = -1;
    bool optical = false;
    while (!table.atEnd()) {
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        if (fields.size() < 3)
            continue;
        const QString mountPoint = unescapedField(fields[1]);
        if (!holds(mountPoint, path) || mountPoint.size() < longest)
            continue;
        longest = int(mountPoint.size());
        optical = isOpticalMount(unescapedField(fields[0]), fields[2]);
    }
    return optical;
}

bool canWrite(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

QString ownerName(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    if (const passwd *pw = ::getpwuid(st.st_uid); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(st.st_uid);
}

} // namespace platform::files
