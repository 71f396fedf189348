#include "platform/files/Disks.h"

#include <QFile>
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

bool canWrite(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

QString ownerName(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    if (const passwd *pw = ::getpwuid(st.st_uid); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(st.st_uid);
}

} // namespace platform::files
