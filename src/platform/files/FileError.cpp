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

FileError::FileError(FileErrorKind kind, const QString &path, const QString &what, int errorNumber)
    : std::runtime_error(what.toStdString()), kind_(kind), path_(path), errorNumber_(errorNumber)
{
}

FileError FileError::fromErrno(int errorNumber, const QString &action, const QString &path)
{
    const QString text = action + QStringLiteral(" \"") + path + QStringLiteral("\": ") +
                         QString::fromLocal8Bit(std::strerror(errorNumber));
    return FileError(kindOfErrno(errorNumber), path, text, errorNumber);
}

} // namespace platform::files
