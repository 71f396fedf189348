/*
 * Sorts errno values into a few kinds, maps each kind to a run-time error number, and builds the
 * exception that carries both along with the path.
 */
#include "platform/files/FileError.h"

#include <cerrno>
#include <cstring>

namespace platform::files {

FileErrorKind kindOfErrno(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
        return FileErrorKind::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileErrorKind::AccessDenied;
    case ENOSPC:
    case EDQUOT:
        return FileErrorKind::DiskFull;
    default:
        return FileErrorKind::Other;
    }
}

int errorNumberOf(FileErrorKind kind)
{
    switch (kind) {
    case FileErrorKind::NotFound:
        return 53;
    case FileErrorKind::AccessDenied:
        return 70;
    case FileErrorKind::DiskFull:
        return 61;
    case FileErrorKind::Other:
        break;
    }
    // Reached for Other by the break, and for a value that matches no enumerator.
    return 75;
}

FileError::FileError(FileErrorKind kind, const QString &path, const QString &what, int errorNumber)
    : runtime::Error(errorNumberOf(kind), what), kind_(kind), path_(path), errorNumber_(errorNumber)
{
}

FileError FileError::fromErrno(int errorNumber, const QString &action, const QString &path)
{
    // The path is quoted between the action and the system's own text. For ENOENT the kind becomes
    // NotFound, and the constructor turns that into run-time error 53.
    const QString text = action + QStringLiteral(" \"") + path + QStringLiteral("\": ") +
                         QString::fromLocal8Bit(std::strerror(errorNumber));
    return FileError(kindOfErrno(errorNumber), path, text, errorNumber);
}

} // namespace platform::files
