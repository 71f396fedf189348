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

// Whether this user (by the effective ids, as an open would judge) may write the file or folder; a
// read-only file system counts as not writable.
bool canWrite(const QString &path);
// The name of the user that owns the file or folder ("" when it cannot be read; the uid when the name
// is unknown).
QString ownerName(const QString &path);

} // namespace platform::files
