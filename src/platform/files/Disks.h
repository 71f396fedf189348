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

// Whether the folder lies on a CD or DVD: the mount that holds it is of an optical drive (/dev/sr0,
// /dev/cdrom, ...) or has a disc's file system (iso9660, udf). A folder the mount table does not place
// is not on one.
bool isOnOpticalDisc(const QString &folder);
// The same for a mount table's device and file system type.
bool isOpticalMount(const QString &device, const QByteArray &type);

// The mount table read (the system's own, /proc/self/mounts); tests put one of their own in its place
// while the scope lives.
class MountTableScope
{
public:
    explicit MountTableScope(const QString &path);
    ~MountTableScope();
    MountTableScope(const MountTableScope &) = delete;
    MountTableScope &operator=(const MountTableScope &) = delete;

private:
    QString previous_;
};

// Whether this user (by the effective ids, as an open would judge) may write the file or folder; a
// read-only file system counts as not writable.
bool canWrite(const QString &path);
// The name of the user that owns the file or folder ("" when it cannot be read; the uid when the name
// is unknown).
QString ownerName(const QString &path);

} // namespace platform::files
