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
    static const char *const network[] = {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs"};
    for (const char *name : network)
        if (type == name)
            return true;
    return false;
}

bool isOnNetwork(const QString &folder)
{
    const QStorageInfo storage(folder);
    return storage.isValid() && isNetworkFileSystemType(storage.fileSystemType());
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
