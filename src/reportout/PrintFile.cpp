#include "reportout/PrintFile.h"

#include "platform/files/AnsiText.h"
#include "platform/files/FileError.h"
#include "platform/files/FileOps.h"
#include "platform/os/Folders.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Currency.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace reportout {

namespace {

constexpr int FieldWidth = 5;
constexpr int MinimumLine = PrintPrefixLength + 1;

QString fitField(QString text)
{
    if (text.size() > FieldWidth)
        text.truncate(FieldWidth);
    return text.leftJustified(FieldWidth, QLatin1Char(' '));
}

double parseField(const QString &field)
{
    const QString t = field.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw PrintFileError(
            platform::runtime::TypeMismatch::Number,
            QStringLiteral("The print file holds \"%1\" where a number belongs.").arg(field));
    return v;
}

int wholeOf(double value)
{
    return platform::runtime::CLng(static_cast<double>(platform::runtime::roundHalfEven(value)));
}

// errno after a failed QFile call, or a plain I/O error when the call left none.
platform::files::FileError fileFailure(const QString &action, const QString &path)
{
    return platform::files::FileError::fromErrno(errno != 0 ? errno : EIO, action, path);
}

// A field as fitField makes it, at `at` of a prefix already filled with blanks.
void putField(char *at, const char *text, std::size_t length)
{
    std::memcpy(at, text, std::min<std::size_t>(length, FieldWidth));
}

// numberField's text (CStr of a single) without a QString on the way.
void writeNumberField(char *at, float value)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    std::replace(buf, res.ptr, 'e', 'E');
    putField(at, buf, static_cast<std::size_t>(res.ptr - buf));
}

struct NumberField
{
    std::uint32_t bits = 0;
    bool known = false;
    char text[FieldWidth];
};

[[gnu::noinline]] void fillNumberField(NumberField &f, float value, std::uint32_t bits)
{
    std::fill(std::begin(f.text), std::end(f.text), ' ');
    if (value == 0)
        f.text[0] = '0';
    else
        writeNumberField(f.text, value);
    f.bits = bits;
    f.known = true;
}

// The whole five columns of a number's field, through a small cache of fields written before: a page's
// rows repeat their positions, columns and font size, and writing a float's shortest text cost more than
// the rest of a record.
[[gnu::always_inline]] inline void putNumberField(char *at, float value)
{
    // A page's rows at every phase of a block: the next rows' positions no longer push out the last.
    constexpr int SlotBits = 14;
    thread_local std::array<NumberField, std::size_t{1} << SlotBits> fields;
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // Positions are mostly whole twips, whose low bits are all zero: the slot is taken from the top bits of
    // a product that mixes every bit in.
    NumberField &f = fields[(bits * 0x9E3779B1u) >> (32 - SlotBits)];
    if (!f.known || f.bits != bits) [[unlikely]]
        fillNumberField(f, value, bits);
    std::memcpy(at, f.text, FieldWidth);
}

// A text's characters copied as bytes; false when one of them is not plain ASCII or is CR, LF or the
// escape, and the copy is not to be used.
bool copyPlainText(const char16_t *chars, qsizetype n, char *to)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight characters at a time: a row's texts are mostly a word or two.
    const __m128i zero = _mm_setzero_si128();
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i cr = _mm_set1_epi16('\r');
    const __m128i lf = _mm_set1_epi16('\n');
    const __m128i escape = _mm_set1_epi16(static_cast<short>(TextEscape));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + i));
        const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf)),
                                             _mm_cmpeq_epi16(v, escape));
        const __m128i plain = _mm_cmpeq_epi16(_mm_and_si128(v, high), zero);
        if (_mm_movemask_epi8(_mm_andnot_si128(special, plain)) != 0xFFFF)
            return false;
        _mm_storel_epi64(reinterpret_cast<__m128i *>(to + i), _mm_packus_epi16(v, v));
    }
#endif
    // Without a branch a character, so that the loop runs a register's worth at a time.
    unsigned wide = 0;
    unsigned special = 0;
    for (; i < n; ++i) {
        const char16_t c = chars[i];
        wide |= c;
        special |= static_cast<unsigned>(c == u'\r') | static_cast<unsigned>(c == u'\n') |
                   static_cast<unsigned>(c == TextEscape);
        to[i] = static_cast<char>(c);
    }
    return wide < 0x80 && special == 0;
}

const char *prefixOf(PrintFileWriter::Prefix (&prefixes)[3], char kind, int page, const float (&numbers)[5],
                     bool bold, char mark)
{
    PrintFileWriter::Prefix &p = prefixes[kind == KindText ? 0 : kind == KindLine ? 1 : 2];
    if (!p.known || p.kind != kind || p.page != page) {
        std::fill(std::begin(p.text), std::end(p.text), ' ');
        p.text[0] = kind;
        char buf[16];
        const auto res = std::to_chars(buf, buf + sizeof buf, page);
        putField(p.text + 1, buf, static_cast<std::size_t>(res.ptr - buf));
        for (int i = 0; i < 5; ++i) {
            putNumberField(p.text + 1 + FieldWidth * (i + 1), numbers[i]);
            p.numbers[i] = std::bit_cast<std::uint32_t>(numbers[i]);
        }
        p.kind = kind;
        p.page = page;
        p.known = true;
    } else {
        // A row's cells differ in X alone: the other four are compared at once.
        std::uint32_t bits[5];
        std::memcpy(bits, numbers, sizeof bits);
        if (bits[0] != p.numbers[0]) {
            putNumberField(p.text + 1 + FieldWidth, numbers[0]);
            p.numbers[0] = bits[0];
        }
        if (std::memcmp(bits + 1, p.numbers + 1, 4 * sizeof bits[0]) != 0)
            for (int i = 1; i < 5; ++i) {
                if (bits[i] == p.numbers[i])
                    continue;
                putNumberField(p.text + 1 + FieldWidth * (i + 1), numbers[i]);
                p.numbers[i] = bits[i];
            }
    }
    p.text[PrintPrefixLength - 2] = bold ? '1' : '0';
    p.text[PrintPrefixLength - 1] = mark;
    return p.text;
}

// The prefix of the text record before with its X and weight set anew; nullptr when there was none.
const char *nextTextPrefixOf(PrintFileWriter::Prefix (&prefixes)[3], float x, bool bold)
{
    PrintFileWriter::Prefix &p = prefixes[0];
    if (!p.known)
        return nullptr;
    const auto bits = std::bit_cast<std::uint32_t>(x);
    if (bits != p.numbers[0]) {
        putNumberField(p.text + 1 + FieldWidth, x);
        p.numbers[0] = bits;
    }
    p.text[PrintPrefixLength - 2] = bold ? '1' : '0';
    return p.text;
}

// The bytes of a record after its prefix when its text needs escaping or is not plain ASCII.
QByteArray escapedRecordEnd(const QString &text)
{
    QByteArray out;
    platform::files::appendAnsi(out, escapeRecordText(text));
    out.append(" \r\n", 3);
    return out;
}

// Bytes gathered before each write to the file.
constexpr qsizetype WriteChunk = 1 << 16;
// The end of a record: one blank, CR LF.
constexpr qsizetype RecordEnd = 3;

} // namespace

QString printFilePath()
{
    return platform::files::joinPath(platform::os::userFolder(), QStringLiteral("PriTemp.fso"));
}

QString numberField(float value)
{
    return fitField(platform::runtime::CStr(value));
}

int fieldToInt(const QString &field)
{
    return wholeOf(parseField(field));
}

double fieldToDouble(const QString &field)
{
    return parseField(field);
}

int PrintRecord::orientation() const
{
    return wholeOf(fontSize);
}

int PrintRecord::fontPoints() const
{
    return wholeOf(fontSize);
}

QString escapeRecordText(const QString &text)
{
    const auto special = [](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(TextEscape);
    };
    if (std::none_of(text.begin(), text.end(), special))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (!special(c)) {
            out += c;
            continue;
        }
        out += QChar(TextEscape);
        out += c == QLatin1Char('\r') ? QLatin1Char('r') : c == QLatin1Char('\n') ? QLatin1Char('n') : c;
    }
    return out;
}

QString unescapeRecordText(const QString &stored)
{
    if (!stored.contains(QChar(TextEscape)))
        return stored;
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        const QChar next = i + 1 < stored.size() ? stored.at(i + 1) : QChar();
        if (c != QChar(TextEscape) ||
            (next != QLatin1Char('r') && next != QLatin1Char('n') && next != QChar(TextEscape))) {
            out += c;
            continue;
        }
        out += next == QLatin1Char('r')   ? QLatin1Char('\r')
               : next == QLatin1Char('n') ? QLatin1Char('\n')
                                          : next;
        ++i;
    }
    return out;
}

QString formatPrintLine(char kind, int page, float n1, float n2, float n3, float n4, const QString &text,
                        float n5, bool bold, char mark)
{
    QString line(PrintPrefixLength - 1, QLatin1Char(' '));
    line[0] = QLatin1Char(kind);
    line.replace(1, FieldWidth, fitField(QString::number(page)));
    const float numbers[] = {n1, n2, n3, n4, n5};
    int column = 1 + FieldWidth;
    for (const float n : numbers) {
        line.replace(column, FieldWidth, numberField(n));
        column += FieldWidth;
    }
    line[PrintPrefixLength - 2] = QLatin1Char(bold ? '1' : '0');
    line += QLatin1Char(mark);
    line += escapeRecordText(text);
    line += QLatin1Char(' ');
    return line;
}

PrintRecord parsePrintLine(const QString &line)
{
    if (line.size() < MinimumLine)
        throw PrintFileError(62,
                             QStringLiteral("The print file holds a line too short to read:\n%1").arg(line));
    PrintRecord r;
    r.kind = line.at(0).toLatin1();
    r.page = fieldToInt(line.mid(1, FieldWidth));
    r.x = fieldToInt(line.mid(6, FieldWidth));
    r.y = fieldToInt(line.mid(11, FieldWidth));
    r.dx = fieldToInt(line.mid(16, FieldWidth));
    r.dy = fieldToInt(line.mid(21, FieldWidth));
    r.fontSize = fieldToDouble(line.mid(26, FieldWidth));
    r.bold = line.at(31) == QLatin1Char('1');
    r.csv = line.at(32) == QLatin1Char(MarkCsv);
    r.text = unescapeRecordText(line.mid(PrintPrefixLength, line.size() - MinimumLine));
    return r;
}

namespace {

// Freeing the blocks of the previous report's file (100 MB for a big one) takes as long as a small report:
// the file is renamed aside at once and unlinked on a thread of its own. A crash before the unlink leaves
// only the aside file, which the next report removes; the print file's own name is never the old report.
class AsideRemover
{
public:
    ~AsideRemover() { wait(); }
    AsideRemover() = default;
    AsideRemover(const AsideRemover &) = delete;
    AsideRemover &operator=(const AsideRemover &) = delete;

    void wait()
    {
        if (thread_.joinable())
            thread_.join();
    }
    void remove(QByteArray path)
    {
        wait();
        thread_ = std::thread([aside = std::move(path)] { ::unlink(aside.constData()); });
    }

private:
    std::thread thread_;
};

// From this size the previous report's file is renamed aside and removed on the thread.
constexpr qint64 RemovedAside = qint64(1) << 20;

AsideRemover &asideRemover()
{
    static AsideRemover remover;
    return remover;
}

} // namespace

void waitForOldPrintFile()
{
    asideRemover().wait();
}

PrintFileWriter::PrintFileWriter(const QString &path)
    : path_(path), buffer_(std::make_unique<char[]>(2 * WriteChunk)), capacity_(2 * WriteChunk)
{
    platform::files::makeFolder(QFileInfo(path).absolutePath());
    const QString aside = path + QStringLiteral(".old");
    // The last removal is done before its name is used again, so a rename never frees a file itself.
    asideRemover().wait();
    bool moved = false;
    if (const QFileInfo old(path); old.exists()) {
        // A small report's file is unlinked at once: a thread costs more to start than its blocks to free.
        if (old.size() >= RemovedAside)
            moved = ::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0;
        if (!moved)
            platform::files::removeFile(path);
    }
    if (moved || platform::files::fileExists(aside))
        asideRemover().remove(QFile::encodeName(aside));
    platform::files::makeEmptyFile(path);
    file_ = std::make_unique<QFile>(path);
    errno = 0;
    // Not truncated on opening: the file is new, and a file truncated to nothing and written again is
    // flushed to the disc on closing.
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Append) || (file_->size() != 0 && !file_->resize(0))) {
        const auto failure = fileFailure(QStringLiteral("Cannot create"), path);
        file_.reset();
        throw failure;
    }
}

PrintFileWriter::~PrintFileWriter()
{
    if (!file_)
        return;
    if (used_ > 0)
        file_->write(buffer_.get(), used_);
    file_->close();
}

inline char *PrintFileWriter::room(qsizetype bytes)
{
    if (used_ + bytes <= capacity_) [[likely]]
        return buffer_.get() + used_;
    return roomAfterWriting(bytes);
}

char *PrintFileWriter::roomAfterWriting(qsizetype bytes)
{
    writePending();
    if (bytes > capacity_) {
        // A text longer than a chunk: the buffer grows to hold it, once.
        capacity_ = bytes;
        buffer_ = std::make_unique<char[]>(static_cast<std::size_t>(capacity_));
    }
    return buffer_.get() + used_;
}

void PrintFileWriter::write(char kind, int page, float n1, float n2, float n3, float n4, const QString &text,
                            float n5, bool bold, char mark)
{
    if (!file_)
        throw PrintFileError(52, QStringLiteral("The print file is not open."));
    const float numbers[5] = {n1, n2, n3, n4, n5};
    append(prefixOf(prefixes_, kind, page, numbers, bold, mark), text);
}

void PrintFileWriter::writeNextText(float x, const QString &text, bool bold)
{
    if (!file_)
        throw PrintFileError(52, QStringLiteral("The print file is not open."));
    const char *prefix = nextTextPrefixOf(prefixes_, x, bold);
    if (!prefix)
        throw PrintFileError(52, QStringLiteral("No text was written before."));
    append(prefix, text);
}

inline void PrintFileWriter::append(const char *prefix, const QString &text)
{
    // Nearly every text is plain ASCII with nothing to escape: written with the prefix and the end in one
    // go, straight into the chunk.
    const qsizetype n = text.size();
    const auto *chars = reinterpret_cast<const char16_t *>(text.constData());
    char *to = room(PrintPrefixLength + n + RecordEnd);
    std::memcpy(to, prefix, PrintPrefixLength);
    char *body = to + PrintPrefixLength;
    if (copyPlainText(chars, n, body)) {
        std::memcpy(body + n, " \r\n", RecordEnd);
        used_ += PrintPrefixLength + n + RecordEnd;
    } else {
        // The prefix is copied again: making room for a longer end may have written the chunk out.
        const QByteArray end = escapedRecordEnd(text);
        to = room(PrintPrefixLength + end.size());
        std::memcpy(to, prefix, PrintPrefixLength);
        std::memcpy(to + PrintPrefixLength, end.constData(), static_cast<std::size_t>(end.size()));
        used_ += PrintPrefixLength + end.size();
    }
    if (used_ >= WriteChunk)
        writePending();
}

void PrintFileWriter::writePending()
{
    errno = 0;
    const qint64 size = used_;
    const bool written = size == 0 || file_->write(buffer_.get(), size) == size;
    used_ = 0;
    if (!written)
        throw fileFailure(QStringLiteral("Cannot write"), path_);
}

void PrintFileWriter::close()
{
    if (!file_)
        return;
    if (used_ > 0) {
        try {
            writePending();
        } catch (...) {
            file_->close();
            file_.reset();
            throw;
        }
    }
    errno = 0;
    const bool flushed = file_->flush();
    file_->close();
    const bool failed = !flushed || file_->error() != QFileDevice::NoError;
    file_.reset();
    if (failed)
        throw fileFailure(QStringLiteral("Cannot write"), path_);
}

bool PrintFileWriter::isOpen() const
{
    return file_ != nullptr;
}

std::vector<PrintRecord> readPrintFile(const QString &path)
{
    const QStringList lines =
        platform::files::splitLines(platform::files::decodeAnsi(platform::files::readFile(path)));
    std::vector<PrintRecord> records;
    records.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString &line : lines)
        records.push_back(parsePrintLine(line));
    return records;
}

PrintFile PrintFile::load(const QString &path)
{
    return PrintFile(readPrintFile(path));
}

PrintFile::PrintFile(std::vector<PrintRecord> records) : records_(std::move(records))
{
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (i == 0 || records_[i].page != records_[i - 1].page)
            starts_.emplace_back(records_[i].page, i);
}

const PrintRecord *PrintFile::setup() const
{
    const auto it = std::find_if(records_.begin(), records_.end(),
                                 [](const PrintRecord &r) { return r.kind == KindSetup; });
    return it == records_.end() ? nullptr : &*it;
}

int PrintFile::lastPage() const
{
    int last = 0;
    for (const PrintRecord &r : records_)
        if (r.kind != KindSetup)
            last = std::max(last, r.page);
    return last;
}

std::vector<const PrintRecord *> PrintFile::page(int n) const
{
    std::vector<const PrintRecord *> out;
    const auto it =
        std::find_if(starts_.begin(), starts_.end(), [n](const auto &start) { return start.first == n; });
    if (it == starts_.end())
        return out;
    const std::size_t end = std::next(it) == starts_.end() ? records_.size() : std::next(it)->second;
    for (std::size_t i = it->second; i < end; ++i)
        out.push_back(&records_[i]);
    return out;
}

} // namespace reportout
