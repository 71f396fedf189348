#include "platform/os/SingleInstance.h"

#include "platform/os/Folders.h"
#include "platform/os/Machine.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform::os {
namespace {

// The lock's folder and its missing parents, open to this user alone.
void makeOwnFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    if (QFileInfo(clean).isDir())
        return;
    const QString parent = QFileInfo(clean).absolutePath();
    if (parent != clean)
        makeOwnFolder(parent);
    if (::mkdir(QFile::encodeName(clean).constData(), 0700) == 0)
        ::chmod(QFile::encodeName(clean).constData(), 0700);
}

} // namespace

QString lockFilePath()
{
    QString user = userLoginName();
    user.replace(QLatin1Char('/'), QLatin1Char('_'));
    return lockFolder() + QStringLiteral("/Tolvane-") + user + QStringLiteral(".lock");
}

SingleInstance::SingleInstance(const QString &lockPath) : path(lockPath) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire()
{
    if (isHeld())
        return true;
    makeOwnFolder(QFileInfo(path).absolutePath());
    auto candidate = std::make_unique<QLockFile>(path);
    // Never stale by age: only a holder that no longer runs gives its lock up.
    candidate->setStaleLockTime(0);
    if (!candidate->tryLock(0))
        return false;
    // QLockFile makes it 0666 less the umask: this user's alone, as its folder is.
    ::chmod(QFile::encodeName(path).constData(), 0600);
    lock = std::move(candidate);
    return true;
}

void SingleInstance::release()
{
    lock.reset(); // QLockFile removes the file when destroyed while locked
}

bool SingleInstance::isHeld() const
{
    return lock && lock->isLocked();
}

bool isRunning(const QString &lockPath)
{
    const QFileInfo info(lockPath);
    if (!info.exists())
        return false;
    QLockFile probe(lockPath);
    qint64 pid = 0;
    QString host, app;
    if (!probe.getLockInfo(&pid, &host, &app) || pid <= 0)
        return true;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return true; // another host's lock on a shared folder: we cannot tell, so assume it runs
    if (::kill(static_cast<pid_t>(pid), 0) == 0)
        return true;
    return errno != ESRCH;
}

} // namespace platform::os
