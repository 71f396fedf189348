// Reading the print-command file on the output side: one record per line, the fixed 33-character prefix,
// then the text and the writer's closing blank.
#pragma once

#include <QFile>
#include <QString>

namespace reportout {

struct PrintOutputRecord
{
    QChar kind;       // 'D' page set-up, 'T' text, 'L' line
    QString page;     // columns 2-6
    QString number[5]; // columns 7-11, 12-16, 17-21, 22-26, 27-31
    bool bold = false; // column 32 is "1"
    QChar mark;        // column 33: 'W' a CSV cell
    QString text;      // column 34 to the last but one

    int pageNumber() const;
    // Whole numbers, halves to the even neighbour; TypeMismatch when the field is not a number.
    int whole(int n) const;
    double decimal(int n) const;
};

// The field as a whole number, halves to the even neighbour; TypeMismatch when it is not a number, and
// Overflow outside 16 bits.
int recordWhole(const QString &field);
double recordDecimal(const QString &field);

// False for a line too short to hold a record.
bool parsePrintRecord(const QString &line, PrintOutputRecord &record);

// The print-command file read a line at a time (Windows-1252, CR LF). Throws FileError when it cannot be
// opened.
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
