// The print-command file PriTemp.fso: every report page laid out once, as records of text and lines, which
// the printer replay, the preview, the CSV and the PDF outputs read back. One record a line, Windows-1252, CR
// LF: kind, page and five numbers in fixed columns (33 characters in all), then the text and one blank.
// A CR or LF inside a text would end its record there, so the text is written with CR, LF and the escape
// character (DLE, 0x10) each as DLE and one letter ("r", "n", DLE itself); any other text is stored as it
// stands, and the reader undoes the escape.
#pragma once

#include "platform/runtime/Error.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace reportout {

inline constexpr char KindSetup = 'D';
inline constexpr char KindText = 'T';
inline constexpr char KindLine = 'L';
inline constexpr char MarkCsv = 'W';
inline constexpr char MarkDisplay = 'D';

inline constexpr int PrintPrefixLength = 33;

class PrintFileError : public platform::runtime::Error
{
public:
    using platform::runtime::Error::Error;
};

// The per-user folder's PriTemp.fso.
QString printFilePath();

// One number as its five-column field: the shortest decimal text of the single-precision value, padded with
// blanks or cut to five characters.
QString numberField(float value);
// The field read back: the nearest whole number, halves to the even one ("-12.5" gives -12). All blanks
// read 0; anything else that is no number throws PrintFileError.
int fieldToInt(const QString &field);
// The field as a decimal value (the font size as the printer and the preview take it).
double fieldToDouble(const QString &field);

struct PrintRecord
{
    char kind = 0; // KindSetup, KindText, KindLine, or whatever else column 1 holds
    int page = 0;
    // Numbers 1 to 4, each rounded to the nearest whole number: for text and lines X, Y, DX, DY; for the
    // set-up record page width, page height, printable width, printable height.
    int x = 0;
    int y = 0;
    int dx = 0;
    int dy = 0;
    double fontSize = 0; // number 5 as written (the set-up record's orientation)
    bool bold = false;
    bool csv = false; // mark "W"
    QString text;

    int pageWidth() const { return x; }
    int pageHeight() const { return y; }
    int printableWidth() const { return dx; }
    int printableHeight() const { return dy; }
    int orientation() const; // number 5, whole
    int fontPoints() const;  // number 5, whole (the PDF output's font size)
};

inline constexpr char16_t TextEscape = 0x10;

// A record's text as stored: CR, LF and TextEscape each written as TextEscape and a letter, nothing else
// changed. unescapeRecordText gives the text back (an escape followed by anything else stays as it is).
QString escapeRecordText(const QString &text);
QString unescapeRecordText(const QString &stored);

// The line of one record, without its CR LF. Numbers go through numberField (single precision); the text
// through escapeRecordText, so no text can end its record.
QString formatPrintLine(char kind, int page, float n1, float n2, float n3, float n4, const QString &text,
                        float n5, bool bold, char mark);
// One line of the file (without line end); PrintFileError when it is shorter than 34 characters.
PrintRecord parsePrintLine(const QString &line);

// Writes the file record by record: the folder is made when missing, an old file moved aside (its name and
// ".old") and deleted meanwhile, the new one created at once. Closed by close() or the destructor;
// platform::files::FileError when the folder or the file cannot be made or written.
class PrintFileWriter
{
public:
    explicit PrintFileWriter(const QString &path = printFilePath());
    ~PrintFileWriter();
    PrintFileWriter(const PrintFileWriter &) = delete;
    PrintFileWriter &operator=(const PrintFileWriter &) = delete;

    void write(char kind, int page, float n1, float n2, float n3, float n4, const QString &text, float n5,
               bool bold, char mark);
    // A text record whose kind, page, Y, numbers 3 to 5 and mark are those of the text record written
    // last (the next cell of a row): the same bytes as write() given them. PrintFileError when
    // no text record was written before.
    void writeNextText(float x, const QString &text, bool bold);
    void close();
    bool isOpen() const;
    QString path() const { return path_; }

    // The prefix of this file's record of the same kind written before: the cells of a row differ in their
    // X and weight alone, so only the fields that changed are written again; a heading's texts and rules
    // alternate.
    struct Prefix
    {
        char text[PrintPrefixLength];
        char kind = 0;
        int page = 0;
        std::uint32_t numbers[5] = {};
        bool known = false;
    };

private:
    // Room for `bytes` more at the end of the buffer, the buffer written out first when they do not fit.
    char *room(qsizetype bytes);
    char *roomAfterWriting(qsizetype bytes);
    void append(const char *prefix, const QString &text);
    void writePending();

    QString path_;
    std::unique_ptr<QFile> file_;
    std::unique_ptr<char[]> buffer_;
    qsizetype capacity_ = 0;
    qsizetype used_ = 0;
    Prefix prefixes_[3]; // text, line, any other kind
};

// Waits until the previous print file, moved aside when a new one was begun, is removed.
void waitForOldPrintFile();

// Every record of a file, in order; FileError when it cannot be read, PrintFileError for a line too short.
std::vector<PrintRecord> readPrintFile(const QString &path = printFilePath());

// A whole file read once, with the records of each page found without going through the file again.
class PrintFile
{
public:
    static PrintFile load(const QString &path = printFilePath());
    explicit PrintFile(std::vector<PrintRecord> records);

    const std::vector<PrintRecord> &records() const { return records_; }
    // The first set-up record; nullptr when the file has none.
    const PrintRecord *setup() const;
    // The highest page number of a text or line record (0 for a file of the set-up alone).
    int lastPage() const;
    // The records of page n in file order (page 0: the set-up record); empty for a page not in the file.
    std::vector<const PrintRecord *> page(int n) const;

private:
    std::vector<PrintRecord> records_;
    std::vector<std::pair<int, std::size_t>> starts_; // page number, index of its first record
};

} // namespace reportout
