/*
 * Opens the print-command file and hands it out as one decoded line per call of next, the file
 * position being the only state between calls.
 */
#include "reportout/PrintOutputReader.h"

#include "platform/files/AnsiText.h"
#include "platform/files/FileError.h"

namespace reportout {

namespace files = platform::files;

PrintOutputReader::PrintOutputReader(const QString &path) : file(path)
{
    if (!file.open(QIODevice::ReadOnly)) {
        const files::FileErrorKind kind =
            file.exists() ? files::FileErrorKind::AccessDenied : files::FileErrorKind::NotFound;
        throw files::FileError(kind, path,
                               QStringLiteral("Unable to open %1: %2").arg(path, file.errorString()));
    }
}

bool PrintOutputReader::next(QString &line)
{
    if (file.atEnd())
        return false;
    QByteArray bytes = file.readLine();
    // Takes off CR and LF only: the blank that closes a record must stay, since the parsers count
    // it.
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    line = files::decodeAnsi(bytes);
    return true;
}

} // namespace reportout
