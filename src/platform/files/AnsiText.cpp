/*
 * Converts between Qt's UTF-16 strings and Windows-1252 bytes, and reads and writes whole text
 * files as lists of lines on top of that. Both directions share one table for 0x80-0x9F: decoding
 * indexes it by byte, encoding searches it for the character. Writing builds the complete file in
 * memory before the single call that replaces it.
 */
#include "platform/files/AnsiText.h"

#include "platform/files/FileOps.h"

namespace platform::files {
namespace {

// Characters of the bytes 0x80-0x9F; the unassigned bytes keep their own code as a C1 control.
constexpr char16_t highTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

int byteOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    // The euro sign U+20AC is found at index 0 and gives 0x80; U+0081 is found at index 1 and
    // gives 0x81, so unassigned bytes survive a round trip.
    for (int i = 0; i < 32; ++i)
        if (highTable[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace

void appendAnsi(QByteArray &bytes, QStringView text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes.append(static_cast<char>(c));
            continue;
        }
        if (QChar::isSurrogate(c)) {
            // A pair is one character outside the code page, so one "?"; a lone half is no character.
            if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate())
                ++i;
            bytes.append('?');
            continue;
        }
        const int b = byteOf(c);
        bytes.append(b < 0 ? '?' : static_cast<char>(b));
    }
}

QByteArray encodeAnsi(const QString &text)
{
    QByteArray bytes;
    // Each UTF-16 unit gives at most one byte, so this is room enough.
    bytes.reserve(text.size());
    appendAnsi(bytes, text);
    return bytes;
}

QString decodeAnsi(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(highTable[b - 0x80]) : QChar(b);
    }
    return text;
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // Steps over the LF of a CR LF pair, which would otherwise count as a second break and add
        // an empty line.
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // "a\r\n" leaves start equal to n and gives one line; "a\n\nb" gives "a", "" and "b"; empty
    // text gives no lines.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QStringList readLines(const QString &path)
{
    return splitLines(decodeAnsi(readFile(path)));
}

void writeLines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += encodeAnsi(line);
        bytes += "\r\n";
    }
    writeFileReplacing(path, bytes);
}

} // namespace platform::files
