// "ANSI" text files: Windows-1252 bytes, lines ending in CR LF. Qt has no codec for Windows-1252 without
// ICU and Latin-1 is wrong at 0x80-0x9F (euro sign, quotes, dashes), so the table is our own.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace platform::files {

// One byte per character; a character with no Windows-1252 byte becomes "?".
QByteArray encodeAnsi(const QString &text);
// The same, appended to `bytes` (no list of code points made on the way).
void appendAnsi(QByteArray &bytes, QStringView text);
// Every byte has a character; the five bytes Windows-1252 leaves unassigned stay as U+0081, U+008D,
// U+008F, U+0090 and U+009D, so a file read and written back is unchanged.
QString decodeAnsi(const QByteArray &bytes);

// Lines split at CR LF, LF or a lone CR; a break at the very end starts no further line.
QStringList splitLines(const QString &text);

// Throw FileError.
QStringList readLines(const QString &path);
// Each line followed by CR LF, the file replaced through a temporary.
void writeLines(const QString &path, const QStringList &lines);

} // namespace platform::files
