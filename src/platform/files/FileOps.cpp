/*
 * Wraps POSIX file calls so that failures become FileError, and gives what is made here a mode
 * that follows from its place: accessOf judges the place, fileMode and folderMode turn the answer
 * into bits. Writing and copying share replaceVia, which fills, syncs, closes and renames a
 * temporary, in that order. Apart from clearing up that temporary, the write, sync, rename and
 * remove steps first ask one process-wide watcher, whose errno is thrown as if the system call had
 * failed with it.
 */
#include "platform/files/FileOps.h"

#include "platform/os/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {
namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

FileCallWatcher g_watcher = nullptr;

// 0 to make the call, or the errno the watcher fails it with.
int watched(FileCall call, const QString &path)
{
    return g_watcher ? g_watcher(call, path) : 0;
}

// Closes a descriptor on every path out.
class Fd
{
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }
    // Gives up the descriptor so that the destructor does not close it a second time; replaceVia
    // needs this to close early and see the result of close itself.
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

void writeAll(int fd, const char *data, qint64 size, const QString &path)
{
    // write may take only part of the data: if it takes 60 of 100 bytes, the next round offers the
    // remaining 40. The watcher is asked again before each attempt, a retry after EINTR included.
    while (size > 0) {
        if (const int refused = watched(FileCall::Write, path))
            throw FileError::fromErrno(refused, QStringLiteral("Cannot write"), path);
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw FileError::fromErrno(errno, QStringLiteral("Cannot write"), path);
        }
        data += n;
        size -= n;
    }
}

mode_t fileMode(Access access)
{
    return access == Access::Office ? 0660 : 0600;
}

mode_t folderMode(Access access)
{
    return access == Access::Office ? 0770 : 0700;
}

QString cleanAbsolute(const QString &path)
{
    // Makes different spellings of one path comparable: "/a/./b/../c" becomes "/a/c", and a
    // relative path is taken from the current directory.
    return QDir::cleanPath(QDir(path).absolutePath());
}

// A temporary file beside "target", written by "fill" and then renamed over the target.
template <typename Fill> void replaceVia(const QString &target, Fill fill)
{
    const QFileInfo info(target);
    // For "/d/a.txt" the pattern is "/d/.a.txt.XXXXXX". mkstemp writes the name it chose back into
    // these bytes, so from then on the pattern is the temporary's path. Sharing the target's
    // folder keeps both on one file system, which rename requires.
    QByteArray pattern =
        native(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    Fd fd(::mkstemp(pattern.data()));
    if (fd.get() < 0)
        throw FileError::fromErrno(errno, QStringLiteral("Cannot create a file in"), info.absolutePath());
    const QString temp = QFile::decodeName(pattern);
    try {
        // mkstemp makes the file for its owner alone. The mode is judged by the target's path and
        // set before any content is written, and fchmod is not subject to the umask.
        if (::fchmod(fd.get(), fileMode(accessOf(target))) != 0)
            throw FileError::fromErrno(errno, QStringLiteral("Cannot write"), target);
        fill(fd.get(), temp);
        if (const int refused = watched(FileCall::Sync, target))
            throw FileError::fromErrno(refused, QStringLiteral("Cannot write"), target);
        // The content must reach the disk before the rename; otherwise a crash could leave the
        // target's name on a file whose data was still in memory.
        if (::fsync(fd.get()) != 0)
            throw FileError::fromErrno(errno, QStringLiteral("Cannot write"), target);
        // close can still report a failed write, so its result is checked before the target is
        // replaced. The descriptor is released first, because it must not be closed again even
        // when close fails.
        if (::close(fd.release()) != 0)
            throw FileError::fromErrno(errno, QStringLiteral("Cannot write"), target);
        if (const int refused = watched(FileCall::Rename, target))
            throw FileError::fromErrno(refused, QStringLiteral("Cannot replace"), target);
        if (::rename(pattern.constData(), native(target).constData()) != 0)
            throw FileError::fromErrno(errno, QStringLiteral("Cannot replace"), target);
    } catch (...) {
        ::unlink(pattern.constData());
        // The rename is the last step that can fail, so on this path the target still has its old
        // content. The caller gets the original exception, whether it came from here or from fill.
        throw;
    }
}

} // namespace

Access accessOf(const QString &path)
{
    const QString data = platform::os::dataFolder(); // ends in "/"
    if (data.isEmpty() || path.isEmpty())
        return Access::Owner;
    // The added "/" lets the data folder itself match, and keeps a neighbour out: with "/x/data/"
    // as the data folder, "/x/data2/" does not match.
    const QString clean = cleanAbsolute(path) + QLatin1Char('/');
    return clean.startsWith(data) ? Access::Office : Access::Owner;
}

void setAccess(const QString &path, Access access)
{
    struct stat st;
    if (::stat(native(path).constData(), &st) != 0)
        throw FileError::fromErrno(errno, QStringLiteral("Cannot open"), path);
    const mode_t mode = S_ISDIR(st.st_mode) ? folderMode(access) : fileMode(access);
    if (::chmod(native(path).constData(), mode) != 0)
        throw FileError::fromErrno(errno, QStringLiteral("Cannot set who may open"), path);
}

void closeToOtherAccounts()
{
    // The umask can only be read by setting it, so it is 0 for a moment and then put back with the
    // bits for others added: 0022 becomes 0027. Call this before other threads make files.
    const mode_t mask = ::umask(0);
    ::umask(mask | 0007);
}

bool exists(const QString &path)
{
    // A failed stat counts as absent whatever the reason, so a path behind a folder that may not
    // be searched also gives false.
    struct stat st;
    return !path.isEmpty() && ::stat(native(path).constData(), &st) == 0;
}

bool fileExists(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool folderExists(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    QString joined = folder;
    if (!joined.endsWith(QLatin1Char('/')))
        joined += QLatin1Char('/');
    // Leading slashes of the name are dropped, so "/a/" and "//b" join as "/a/b". With an empty
    // folder the name was returned above just as it is.
    qsizetype start = 0;
    while (start < name.size() && name.at(start) == QLatin1Char('/'))
        ++start;
    return joined + name.mid(start);
}

void makeFolder(const QString &path)
{
    makeFolder(path, accessOf(path));
}

void makeFolder(const QString &path, Access access)
{
    const QString clean = cleanAbsolute(path);
    if (folderExists(clean))
        return;
    // The parents a shared folder needs must let the office's accounts through to it.
    const QString parent = QFileInfo(clean).absolutePath();
    // Parents are made first, because mkdir makes one level only. The recursion stops at the
    // nearest folder that exists; the comparison guards the root, which is its own parent.
    if (parent != clean)
        makeFolder(parent, access == Access::Office ? Access::Office : accessOf(parent));
    if (::mkdir(native(clean).constData(), folderMode(access)) != 0) {
        // Saved at once, since the stat inside folderExists may change errno. EEXIST with a folder
        // in place means somebody else made it after the check above, which is as good; a file of
        // that name still throws.
        const int error = errno;
        if (!(error == EEXIST && folderExists(clean)))
            throw FileError::fromErrno(error, QStringLiteral("Cannot make the folder"), clean);
        return;
    }
    // The umask may have taken bits the office's group needs.
    if (::chmod(native(clean).constData(), folderMode(access)) != 0)
        throw FileError::fromErrno(errno, QStringLiteral("Cannot set who may open"), clean);
}

void makeEmptyFile(const QString &path)
{
    makeEmptyFile(path, accessOf(path));
}

void makeEmptyFile(const QString &path, Access access)
{
    // O_EXCL makes creation and the test for an existing file one step, so a file that is already
    // there keeps its content and its mode.
    Fd fd(::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, fileMode(access)));
    if (fd.get() < 0) {
        if (errno == EEXIST)
            return;
        throw FileError::fromErrno(errno, QStringLiteral("Cannot create"), path);
    }
    if (::fchmod(fd.get(), fileMode(access)) != 0)
        throw FileError::fromErrno(errno, QStringLiteral("Cannot set who may open"), path);
}

void prepareToWrite(const QString &path)
{
    if (exists(path))
        setAccess(path, accessOf(path));
    else
        makeEmptyFile(path);
}

QFileDevice::Permissions permissionsOf(Access access)
{
    // Has to agree with fileMode: read and write for the owner are 0600, and the group's two bits
    // added below make it 0660.
    QFileDevice::Permissions p =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    if (access == Access::Office)
        p |= QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    return p;
}

QByteArray readFile(const QString &path)
{
    Fd fd(::open(native(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        throw FileError::fromErrno(errno, QStringLiteral("Cannot open"), path);
    QByteArray bytes;
    char buffer[65536];
    // Reads until read returns 0 instead of relying on a size, so files that report size 0, as
    // those in /proc do, are read too.
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw FileError::fromErrno(errno, QStringLiteral("Cannot read"), path);
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    return bytes;
}

void writeFileReplacing(const QString &path, const QByteArray &bytes)
{
    replaceVia(path, [&](int fd, const QString &) { writeAll(fd, bytes.constData(), bytes.size(), path); });
}

void copyFile(const QString &from, const QString &to)
{
    // Opened before replaceVia runs, so a missing source throws without a temporary having been
    // made beside the target.
    Fd in(::open(native(from).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        throw FileError::fromErrno(errno, QStringLiteral("Cannot open"), from);
    replaceVia(to, [&](int out, const QString &) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw FileError::fromErrno(errno, QStringLiteral("Cannot read"), from);
            }
            if (n == 0)
                break;
            writeAll(out, buffer, n, to);
        }
    });
}

void renameReplacing(const QString &from, const QString &to)
{
    if (const int refused = watched(FileCall::Rename, to))
        throw FileError::fromErrno(refused, QStringLiteral("Cannot rename"), from);
    if (::rename(native(from).constData(), native(to).constData()) == 0)
        return;
    // EXDEV means the two paths are on different file systems, where rename cannot work. The copy
    // must be complete before the source is removed: if it throws, the source is still there, and
    // if the removal throws, both files exist.
    if (errno != EXDEV)
        throw FileError::fromErrno(errno, QStringLiteral("Cannot rename"), from);
    copyFile(from, to);
    removeFile(from);
}

void removeFile(const QString &path)
{
    if (const int refused = watched(FileCall::Remove, path))
        throw FileError::fromErrno(refused, QStringLiteral("Cannot remove"), path);
    if (::unlink(native(path).constData()) != 0)
        throw FileError::fromErrno(errno, QStringLiteral("Cannot remove"), path);
}

void setFileCallWatcher(FileCallWatcher watcher)
{
    g_watcher = watcher;
}

} // namespace platform::files
