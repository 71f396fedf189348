// What the data-file tasks ask about the disk a folder is on.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform::files {

// Space available to this user on the folder's disk, in KB (1024 bytes); -1 when it cannot be read.
qint64 freeSpaceKB(const QString &folder);

// Whether the folder lies on a network file system (NFS, SMB/CIFS, SSHFS), where SQLite is unsafe.
bool isOnNetwork(const QString &folder);
// The same for a file system type as the mount table names it ("nfs4", "cifs", ...).
bool isNetworkFileSystemType(const QByteArray &type);

} // namespace platform::files
