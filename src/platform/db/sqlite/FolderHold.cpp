#include "platform/db/sqlite/FolderHold.h"

#include "platform/files/FileOps.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace platform::db {

namespace {

const QString kHoldMarker = QStringLiteral("TolHold.dat");

std::mutex &heldMutex()
{
    static std::mutex m;
    return m;
}

// The folders this process holds, and how many holds within each.
QHash<QString, int> &heldHere()
{
    static QHash<QString, int> held;
    return held;
}

QString keyOf(const QString &folder)
{
    return QDir(folder).absolutePath();
}

QByteArray markerOf(const QString &folder)
{
    return QFile::encodeName(QDir(folder).filePath(kHoldMarker));
}

struct flock byteZero(short type)
{
    struct flock l = {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
    l.l_len = 1;
    return l;
}

} // namespace

std::unique_ptr<FolderHold> FolderHold::take(const QString &folder, int mark)
{
    const QString key = keyOf(folder);
    {
        const std::lock_guard lock(heldMutex());
        if (auto it = heldHere().find(key); it != heldHere().end()) {
            ++*it;
            return std::unique_ptr<FolderHold>(new FolderHold(key, -1));
        }
    }
    const QByteArray marker = markerOf(key);
    // Made as the data files are, with the mode of its place, so that every account of the office's group
    // can take it; one of this account's made before that rule is given it now.
    const QString markerPath = QFile::decodeName(marker);
    try {
        platform::files::makeEmptyFile(markerPath);
        platform::files::setAccess(markerPath, platform::files::accessOf(markerPath));
    } catch (const platform::files::FileError &) {
        // Another account's marker keeps its mode; a folder it cannot be made in is found below.
    }
    const int fd = ::open(marker.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        // A marker this account may not write may be another's hold: it is never taken for no marker.
        if (errno == EACCES || errno == EPERM)
            return nullptr;
        return std::unique_ptr<FolderHold>(new FolderHold(QString(), -1)); // a folder that keeps no marks
    }
    struct flock held = byteZero(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &held) != 0) {
        ::close(fd);
        return nullptr;
    }
    const QByteArray text = QByteArray::number(mark);
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.constData(), size_t(text.size()), 0) < 0) {
        // The mark unread: an opening is refused all the same, without the task's name.
    }
    const std::lock_guard lock(heldMutex());
    heldHere().insert(key, 1);
    return std::unique_ptr<FolderHold>(new FolderHold(key, fd));
}

FolderHold::~FolderHold()
{
    if (folder_.isEmpty())
        return;
    const std::lock_guard lock(heldMutex());
    auto it = heldHere().find(folder_);
    if (it != heldHere().end() && --*it <= 0)
        heldHere().erase(it);
    if (fd_ >= 0) {
        if (::ftruncate(fd_, 0) != 0) {
            // An old mark is read only while somebody holds the byte.
        }
        ::close(fd_);
    }
}

std::optional<int> folderHeldElsewhere(const QString &folder)
{
    const QString key = keyOf(folder);
    {
        const std::lock_guard lock(heldMutex());
        if (heldHere().contains(key))
            return std::nullopt;
    }
    const QByteArray marker = markerOf(key);
    const int fd = ::open(marker.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A marker this account may not read may hold a task's mark: held, by a task unnamed.
        if (errno == EACCES || errno == EPERM)
            return 0;
        return std::nullopt;
    }
    struct flock probe = byteZero(F_WRLCK);
    std::optional<int> mark;
    if (::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) {
        char text[16] = {};
        const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        mark = n > 0 ? QByteArray(text, int(n)).trimmed().toInt() : 0;
    }
    ::close(fd);
    return mark;
}

} // namespace platform::db
