// One running copy per user on this workstation, by a lock file rather than a look at the process list.
// A lock left by a holder that has died (its PID is gone) is broken by the next copy that starts.
#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace platform::os {

// lockFolder() + "/Tolvane-<user>.lock".
QString lockFilePath();

class SingleInstance
{
public:
    explicit SingleInstance(const QString &lockPath = lockFilePath());
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this object holds the lock (taken now or before); false while a live copy holds it or
    // the lock cannot be made.
    bool tryAcquire();
    void release();
    bool isHeld() const;
    QString lockPath() const { return path; }

private:
    QString path;
    std::unique_ptr<QLockFile> lock;
};

// Whether a copy holds the lock: its lock file names a process of this host that is still alive. Takes
// nothing, so it can be asked while the program starts. When the lock cannot be read, the answer is true.
bool isRunning(const QString &lockPath = lockFilePath());

} // namespace platform::os
