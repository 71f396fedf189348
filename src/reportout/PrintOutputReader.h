// The print-command file read a line at a time on the output side, so that a long report is never held in
// memory and the preview can come back to where a page starts.
#pragma once

#include <QFile>
#include <QString>

namespace reportout {

// Windows-1252 lines without their line ends. Throws FileError when the file cannot be opened.
class PrintOutputReader
{
public:
    explicit PrintOutputReader(const QString &path);
    // The next line; false at the end of the file.
    bool next(QString &line);
    // Byte offset of the next line, for coming back to it.
    qint64 position() const { return file.pos(); }
    void seek(qint64 offset) { file.seek(offset); }

private:
    QFile file;
};

} // namespace reportout
