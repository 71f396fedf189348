// A wholesale task's hold on a data folder, as the server's practice lock is: while a year end, a restore or
// Compact Data Files runs, a program that opens a file of the folder is refused with the task's mark. The
// hold is an open-file-description write lock on a byte of the folder's `TolHold.dat`, which holds the
// mark: it goes with the process that took it, so a task that stopped holds nothing. This process's own
// connections open beside its hold, as part of the task.
#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace platform::db {

class FolderHold
{
public:
    ~FolderHold();
    FolderHold(const FolderHold &) = delete;
    FolderHold &operator=(const FolderHold &) = delete;

    // Null when another program's task holds the folder; within this process's own hold, a hold that lets
    // go of nothing. A folder where the marker cannot be made keeps no hold; a marker there that this
    // account may not open for writing counts as held. The marker takes the mode of the data files.
    static std::unique_ptr<FolderHold> take(const QString &folder, int mark);

private:
    FolderHold(QString folder, int fd) : folder_(std::move(folder)), fd_(fd) {}
    QString folder_;
    int fd_;
};

// The mark of the task of another program that holds the folder (0 when it could not be read, and for a
// marker this account may not open); none when nobody else holds it.
std::optional<int> folderHeldElsewhere(const QString &folder);

} // namespace platform::db
