#include "platform/files/Disks.h"

#include <QStorageInfo>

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

} // namespace platform::files
