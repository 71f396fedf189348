// A failed file operation, with the kind of failure the caller acts on.
#pragma once

#include "platform/runtime/Error.h"

#include <QString>

namespace platform::files {

enum class FileErrorKind {
    NotFound,     // the file or a folder on its path is missing
    AccessDenied, // no permission, or a read-only file system
    DiskFull,     // no space left, or over quota
    Other
};

// The kind of an errno value.
FileErrorKind kindOfErrno(int errorNumber);

// The run-time error number of a kind: 53 file not found, 70 permission denied, 61 disk full, 75 path/file
// access error.
int errorNumberOf(FileErrorKind kind);

// number() is the run-time error number of the kind; errorNumber() is the errno behind it (0 if none).
class FileError : public runtime::Error
{
public:
    FileError(FileErrorKind kind, const QString &path, const QString &what, int errorNumber = 0);

    FileErrorKind kind() const { return kind_; }
    QString path() const { return path_; }
    int errorNumber() const { return errorNumber_; }

    // From the errno of a failed system call; the text names the action and the path.
    static FileError fromErrno(int errorNumber, const QString &action, const QString &path);

private:
    FileErrorKind kind_;
    QString path_;
    int errorNumber_;
};

} // namespace platform::files
