// What the data-file tasks ask about the disk a folder is on.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform::files {

// Space available to this user on the folder's disk, in KB (1024 bytes); -1 when it cannot be read.
qint64 freeSpaceKB(const QString &folder);

// Whether the folder may lie on another computer's disk: any file system not known to be local (NFS,
// SMB/CIFS, 9p, FUSE mounts, an unreadable or unknown one), where WAL is unsafe.
bool isOnNetwork(const QString &folder);
// The same for a file system type as the mount table names it ("nfs4", "cifs", "ext4", ...).
bool isNetworkFileSystemType(const QByteArray &type);

} // namespace platform::files
