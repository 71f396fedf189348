#include "platform/files/FileOps.h"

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

mode_t defaultMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A temporary file beside "target", written by "fill" and then renamed over the target.
template <typename Fill> void replaceVia(const QString &target, Fill fill)
{
    const QFileInfo info(target);
    QByteArray pattern =
        native(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    Fd fd(::mkstemp(pattern.data()));
    if (fd.get() < 0)
        throw FileError::fromErrno(errno, QStringLiteral("Cannot create a file in"), info.absolutePath());
    const QString temp = QFile::decodeName(pattern);
    try {
        struct stat old;
        const mode_t mode =
            ::stat(native(target).constData(), &old) == 0 ? (old.st_mode & 07777) : defaultMode();
        ::fchmod(fd.get(), mode);
        fill(fd.get(), temp);
        if (const int refused = watched(FileCall::Sync, target))
            throw FileError::fromErrno(refused, QStringLiteral("Cannot write"), target);
        if (::fsync(fd.get()) != 0)
            throw FileError::fromErrno(errno, QStringLiteral("Cannot write"), target);
        if (::close(fd.release()) != 0)
            throw FileError::fromErrno(errno, QStringLiteral("Cannot write"), target);
        if (const int refused = watched(FileCall::Rename, target))
            throw FileError::fromErrno(refused, QStringLiteral("Cannot replace"), target);
        if (::rename(pattern.constData(), native(target).constData()) != 0)
            throw FileError::fromErrno(errno, QStringLiteral("Cannot replace"), target);
    } catch (...) {
        ::unlink(pattern.constData());
        throw;
    }
}

} // namespace

bool exists(const QString &path)
{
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
    qsizetype start = 0;
    while (start < name.size() && name.at(start) == QLatin1Char('/'))
        ++start;
    return joined + name.mid(start);
}

void makeFolder(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (folderExists(clean))
        return;
    const QString parent = QFileInfo(clean).absolutePath();
    if (parent != clean)
        makeFolder(parent);
    if (::mkdir(native(clean).constData(), 0777) != 0) {
        const int error = errno;
        if (!(error == EEXIST && folderExists(clean)))
            throw FileError::fromErrno(error, QStringLiteral("Cannot make the folder"), clean);
    }
}

QByteArray readFile(const QString &path)
{
    Fd fd(::open(native(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        throw FileError::fromErrno(errno, QStringLiteral("Cannot open"), path);
    QByteArray bytes;
    char buffer[65536];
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
