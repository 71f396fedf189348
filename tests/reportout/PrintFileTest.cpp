// The print-command file byte for byte: the fixed columns, the numbers cut when written and rounded half to
// even when read, Windows-1252 and CR LF, and the page index the readers use.
#include "reportout/PrintFile.h"
#include "reportout/PrintOutputReader.h"

#include "platform/files/AnsiText.h"
#include "platform/files/FileError.h"
#include "platform/files/FileOps.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <iterator>
#include <vector>

#include <gtest/gtest.h>

using namespace reportout;

namespace {

// A file that cannot be opened gives the same empty array as an empty one, so a comparison with
// QByteArray() does not show that the file exists.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Truncates first, so the file holds exactly these bytes. A failed ASSERT ends only this helper,
// not the test that called it.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class PrintFileTest : public TolvaneTest
{
};

// One number on its way through the file: the float given to the writer, the five characters it
// becomes, and the int a reader makes of those five characters.
struct NumberCase
{
    float written;
    const char *field;
    int readBack;
};

TEST_F(PrintFileTest, NumbersAreCutWhenWrittenAndRoundedHalfToEvenWhenRead)
{
    // The cut comes first and the rounding works on what is left. 11338.58 is stored as "11338"
    // and reads back as 11338, where rounding the full value would give 11339. A cut may end in
    // the point, as "1234." does, and still reads as 1234. Halves go to the even neighbour: 2.5
    // gives 2 but 3.5 gives 4. Minus nought is stored without its sign.
    const NumberCase cases[] = {
        {0.0f, "0    ", 0},        {8.0f, "8    ", 8},          {1234.567f, "1234.", 1234},
        {123.4567f, "123.4", 123}, {12345.67f, "12345", 12345}, {-1234.5f, "-1234", -1234},
        {-12.5f, "-12.5", -12},    {2.5f, "2.5  ", 2},          {3.5f, "3.5  ", 4},
        {-0.0f, "0    ", 0},       {10.75f, "10.75", 11},       {0.5f, "0.5  ", 0},
        {1.5f, "1.5  ", 2},        {-2.5f, "-2.5 ", -2},        {11338.58f, "11338", 11338},
    };
    for (const NumberCase &c : cases) {
        const QString field = numberField(c.written);
        EXPECT_EQ(field, QString::fromLatin1(c.field)) << c.written;
        EXPECT_EQ(fieldToInt(field), c.readBack) << c.written;
    }
}

TEST_F(PrintFileTest, FieldsReadAsDecimalsAndRefuseWhatIsNoNumber)
{
    EXPECT_DOUBLE_EQ(fieldToDouble("10.5 "), 10.5);
    EXPECT_DOUBLE_EQ(fieldToDouble("  8  "), 8.0);
    // A blank field counts as 0, while a field with any other stray character throws instead of
    // giving the digits before it.
    EXPECT_EQ(fieldToInt("     "), 0);
    EXPECT_THROW(fieldToInt("12a  "), PrintFileError);
    EXPECT_THROW(fieldToDouble("--1  "), PrintFileError);
}

TEST_F(PrintFileTest, RecordsHaveTheFixedPrefixTheirTextAndOneBlank)
{
    // The five numbers are X, Y, DX, DY and the font size, in the order the line holds them. In a
    // set-up record the same columns carry the page's width and height, the printable width and
    // height, and the orientation.
    struct Case
    {
        char kind;
        int page;
        float n[5];
        const char *text;
        bool bold;
        char mark;
        const char *line;
    };
    // A line is the kind in one character, the page and five numbers in five characters each, the
    // weight as 0 or 1, the mark, then the text and one blank. Full fields touch each other, as in
    // "1190616838", so a reader can split them by position only. The page is cut like any number:
    // 123456 is stored as 12345.
    const Case cases[] = {
        {KindSetup,
         0,
         {11906, 16838, 11338, 16271, 1},
         "Arial",
         false,
         MarkDisplay,
         "D0    119061683811338162711    0DArial "},
        {KindText,
         3,
         {250, 1234.567f, 0, 0, 8},
         "Cash at bank",
         true,
         MarkCsv,
         "T3    250  1234.0    0    8    1WCash at bank "},
        {KindLine,
         12,
         {250.5f, 300, 1800, 0, 10},
         "",
         false,
         MarkDisplay,
         "L12   250.5300  1800 0    10   0D "},
        {KindText,
         1,
         {-12.5f, 0, 0, 0, 6},
         "  Say \"hello\"",
         false,
         MarkCsv,
         "T1    -12.50    0    0    6    0W  Say \"hello\" "},
        {KindText, 123456, {0, 0, 0, 0, 8}, "", false, MarkCsv, "T123450    0    0    0    8    0W "},
    };
    for (const Case &c : cases) {
        const QString line = formatPrintLine(c.kind, c.page, c.n[0], c.n[1], c.n[2], c.n[3],
                                             QString::fromLatin1(c.text), c.n[4], c.bold, c.mark);
        EXPECT_EQ(line, QString::fromLatin1(c.line));
    }
    // An empty text still makes 34 characters: 1 for the kind, 6 times 5 for the numbers, 2 for
    // the weight and mark, and the closing blank.
    EXPECT_EQ(formatPrintLine(KindText, 1, 0, 0, 0, 0, QString(), 8, false, MarkCsv).size(), 34);
}

TEST_F(PrintFileTest, ReadingALineGivesBackEveryField)
{
    // Here X and Y touch as "1234.123.4" and are split after five characters. The text begins at
    // the 34th character, so its three leading blanks belong to it, and only the one closing blank
    // is taken off. The font size keeps its fraction in fontSize, while fontPoints gives a whole
    // number.
    const PrintRecord t = parsePrintLine("T2    1234.123.40    0    10.5 1W   indented \"text\" ");
    EXPECT_EQ(t.kind, KindText);
    EXPECT_EQ(t.page, 2);
    EXPECT_EQ(t.x, 1234);
    EXPECT_EQ(t.y, 123);
    EXPECT_EQ(t.dx, 0);
    EXPECT_EQ(t.dy, 0);
    EXPECT_DOUBLE_EQ(t.fontSize, 10.5);
    EXPECT_EQ(t.fontPoints(), 10);
    EXPECT_TRUE(t.bold);
    EXPECT_TRUE(t.csv);
    EXPECT_EQ(t.text, "   indented \"text\"");

    const PrintRecord empty = parsePrintLine("T1    0    0    0    0    8    0D ");
    EXPECT_EQ(empty.text, QString());
    EXPECT_FALSE(empty.csv);
    EXPECT_FALSE(empty.bold);

    // A set-up record is read through the same columns under other names: the field that is X for
    // a text is pageWidth here, and the font size field is the orientation.
    const PrintRecord d = parsePrintLine("D0    168381190616271113382    0DArial ");
    EXPECT_EQ(d.pageWidth(), 16838);
    EXPECT_EQ(d.pageHeight(), 11906);
    EXPECT_EQ(d.printableWidth(), 16271);
    EXPECT_EQ(d.printableHeight(), 11338);
    EXPECT_EQ(d.orientation(), 2);
    EXPECT_EQ(d.text, "Arial");

    // A kind nobody knows is handed over as it stands; the readers skip it.
    EXPECT_EQ(parsePrintLine("X1    0    0    0    0    8    0D ").kind, 'X');
}

TEST_F(PrintFileTest, ALineShorterThanARecordIsRefused)
{
    // This line has 33 characters, one short of the smallest record, because the closing blank is
    // not there. The blank is therefore required even when the text is empty.
    EXPECT_THROW(parsePrintLine("T1    0    0    0    0    8    0D"), PrintFileError);
    EXPECT_THROW(parsePrintLine(QString()), PrintFileError);
}

TEST_F(PrintFileTest, TheFileIsWindows1252WithCrLfInThePerUserFolder)
{
    // Neither folder level is made by the test, so the writer has to create the path itself.
    const QString folder = userFolder() + "/made/here";
    const QString path = folder + "/PriTemp.fso";
    {
        PrintFileWriter w(path);
        w.write(KindSetup, 0, 11906, 16838, 11338, 16271, "Arial", 1, false, MarkDisplay);
        w.write(KindText, 1, 250, 0, 0, 0, QString::fromUtf8("Fee \u20AC10 \u2013 \u201Cpaid\u201D"), 8,
                false, MarkCsv);
        w.close();
    }
    // The literal is split after \x80 because a hex escape takes in every hex digit that follows
    // it; written together, the 1 and 0 of the amount would become part of the escape.
    const QByteArray expected = QByteArray("D0    119061683811338162711    0DArial \r\n") +
                                "T1    250  0    0    0    8    0WFee \x80"
                                "10 \x96 \x93paid\x94 \r\n";
    EXPECT_EQ(bytesOf(path), expected);

    const std::vector<PrintRecord> back = readPrintFile(path);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].text, QString::fromUtf8("Fee \u20AC10 \u2013 \u201Cpaid\u201D"));
    EXPECT_EQ(back[0].text, "Arial");
}

TEST_F(PrintFileTest, TheWriterWritesEveryRecordAsItsLineAcrossManyChunks)
{
    struct Record
    {
        char kind;
        int page;
        float n[5];
        QString text;
        bool bold;
        char mark;
    };
    // Values chosen for the edges of the format: minus nought, a number far below one, numbers
    // much longer than five characters, a text with line ends and the escape itself, a character
    // outside Windows-1252 and a page below zero. Adding the loop's counter to the page changes
    // that field from record to record.
    const Record records[] = {
        {KindSetup, 0, {11906, 16838, 11338, 16271, 1}, "Arial", false, MarkDisplay},
        {KindText,
         3,
         {250, 1234.567f, -0.0f, 0.000123f, 8},
         QString::fromUtf8("Fee \u20AC10 \u2013 ok"),
         true,
         MarkCsv},
        {KindLine, 12, {250.5f, -12.5f, 1e9f, 3.4e38f, 10}, "", false, MarkDisplay},
        {KindText, 123456, {0, 0, 0, 0, 8}, QString("two\r\nlines ") + QChar(TextEscape), false, MarkCsv},
        {KindText,
         -7,
         {1, 2, 3, 4, 5},
         QStringLiteral("x") + QString::fromUcs4(U"\U0001F600"),
         false,
         MarkCsv},
    };
    const QString path = userFolder() + "/many.fso";
    QByteArray expected;
    {
        PrintFileWriter w(path);
        // Far beyond one chunk of bytes held before writing, so chunks meet inside records too.
        for (int i = 0; i < 5000; ++i) {
            const Record &r = records[i % std::size(records)];
            w.write(r.kind, r.page + i, r.n[0], r.n[1], r.n[2], r.n[3], r.text, r.n[4], r.bold, r.mark);
            // The expected bytes come from formatPrintLine and encodeAnsi, one record at a time,
            // so the writer must give the same bytes however it gathers its output. The tests
            // above hold formatPrintLine itself to literal lines.
            expected +=
                platform::files::encodeAnsi(formatPrintLine(r.kind, r.page + i, r.n[0], r.n[1], r.n[2],
                                                            r.n[3], r.text, r.n[4], r.bold, r.mark)) +
                "\r\n";
        }
        w.close();
    }
    EXPECT_EQ(bytesOf(path), expected);
}

// A row's later cells are written from the record before them: every field but X and the weight is the
// first cell's, whatever was written between rows (rules, other pages, the set-up).
TEST_F(PrintFileTest, ACellAfterTheFirstOfItsRowIsTheRecordItsFieldsMake)
{
    struct Cell
    {
        float x;
        QString text;
        bool bold;
    };
    // The fields a row's cells have in common stand here once; a Cell holds only what
    // writeNextText is given.
    struct Row
    {
        int page;
        float y;
        float points;
        char mark;
        std::vector<Cell> cells;
    };
    // The rows cover an X repeated within a row, an X cut to five characters, minus nought, a text
    // with a line end, an empty text, and a row whose first cell is also its last.
    const Row rows[] = {
        {1, 1200, 8, MarkCsv, {{250, "Reference:", true}, {1100, "SMA00100", false}, {4000, "", false}}},
        {1, 1395.25f, 8, MarkCsv, {{250, "", true}, {250, "same X", true}, {9999.5f, "x", false}}},
        {2,
         1395.25f,
         6.5f,
         MarkDisplay,
         {{-3, "a\r\nb", false}, {123456, QString::fromUtf8("\u00a3 5"), true}}},
        {2, 80, 8, MarkCsv, {{250, "only one", false}}},
        {3, 0.001f, 10, MarkCsv, {{1e9f, "big", true}, {-0.0f, "minus nought", false}}},
    };
    const QString path = userFolder() + "/cells.fso";
    QByteArray expected;
    {
        PrintFileWriter w(path);
        // With no text record to take the fields from, the call throws. It must leave nothing in
        // the file either, since the expected bytes begin with the set-up record.
        EXPECT_THROW(w.writeNextText(250, "no text before", false), PrintFileError);
        w.write(KindSetup, 0, 11906, 16838, 11338, 16271, "Arial", 1, false, MarkDisplay);
        expected += platform::files::encodeAnsi(formatPrintLine(KindSetup, 0, 11906, 16838, 11338, 16271,
                                                                "Arial", 1, false, MarkDisplay)) +
                    "\r\n";
        // The page runs from 1 to 302 over the rounds, so the digits in the page field change in
        // number as well as in value.
        for (int round = 0; round < 300; ++round)
            for (const Row &r : rows) {
                const Cell &first = r.cells.front();
                w.write(KindText, r.page + round, first.x, r.y, 0, 0, first.text, r.points, first.bold,
                        r.mark);
                expected +=
                    platform::files::encodeAnsi(formatPrintLine(KindText, r.page + round, first.x, r.y, 0, 0,
                                                                first.text, r.points, first.bold, r.mark)) +
                    "\r\n";
                // Starts at 1 because the first cell was written in full by write(); from there on
                // only X, text and weight are handed over, and the expected line repeats the row's
                // page, Y, size and mark.
                for (std::size_t k = 1; k < r.cells.size(); ++k) {
                    const Cell &c = r.cells[k];
                    w.writeNextText(c.x, c.text, c.bold);
                    expected +=
                        platform::files::encodeAnsi(formatPrintLine(KindText, r.page + round, c.x, r.y, 0, 0,
                                                                    c.text, r.points, c.bold, r.mark)) +
                        "\r\n";
                }
                // A rule between rows changes no text record's fields.
                w.write(KindLine, r.page + round, 250, r.y + 20, 5000, 0, QString(), 12, true, MarkDisplay);
                expected +=
                    platform::files::encodeAnsi(formatPrintLine(KindLine, r.page + round, 250, r.y + 20, 5000,
                                                                0, QString(), 12, true, MarkDisplay)) +
                    "\r\n";
            }
        w.close();
    }
    EXPECT_EQ(bytesOf(path), expected);
}

TEST_F(PrintFileTest, TextsLongerThanAnyChunkAreWrittenWholeBetweenShortRecords)
{
    // Longer than the bytes the writer holds before writing, plain, to be escaped, and outside the code
    // page, each between short records whose prefixes differ from it in one field or in all.
    const QString plain(300000, QLatin1Char('x'));
    // The line end and the escape stand in the middle, so the text has long plain stretches both
    // before and after the characters that must be replaced.
    const QString escaped = QString(150000, QLatin1Char('a')) + QStringLiteral("\r\n") + QChar(TextEscape) +
                            QString(150000, QLatin1Char('b'));
    // The euro sign exists in Windows-1252, U+0416 and the last character do not, and that last
    // one takes two QChars. The expected bytes take whatever encodeAnsi makes of them.
    const QString foreign =
        QString(100000, QChar(0x20AC)) + QString(100000, QChar(0x0416)) + QString::fromUcs4(U"\U0001F600");
    struct Record
    {
        char kind;
        int page;
        float x;
        QString text;
    };
    const Record records[] = {
        {KindText, 1, 250, QStringLiteral("short")},
        {KindText, 1, 250, plain},
        {KindText, 1, 1500, QStringLiteral("after")},
        {KindLine, 2, 1500, QString()},
        {KindText, 2, 1500, escaped},
        {KindText, 2, 1500, QString()},
        {KindText, 3, 90, foreign},
        {KindText, 3, 91, QStringLiteral("end")},
    };
    const QString path = userFolder() + "/long.fso";
    QByteArray expected;
    {
        PrintFileWriter w(path);
        // Only the middle round is bold, so the weight changes between rounds while the other
        // fields repeat.
        for (int round = 0; round < 3; ++round)
            for (const Record &r : records) {
                w.write(r.kind, r.page, r.x, 100, 0, 0, r.text, 8, round == 1, MarkCsv);
                expected += platform::files::encodeAnsi(formatPrintLine(r.kind, r.page, r.x, 100, 0, 0,
                                                                        r.text, 8, round == 1, MarkCsv)) +
                            "\r\n";
            }
        w.close();
    }
    EXPECT_EQ(bytesOf(path), expected);
    const std::vector<PrintRecord> back = readPrintFile(path);
    ASSERT_EQ(back.size(), 3 * std::size(records));
    // Record 1 is the plain text and record 4 the escaped one. The foreign text is not compared
    // with its original because Windows-1252 cannot hold U+0416; its bytes were compared above.
    EXPECT_EQ(back[1].text, plain);
    EXPECT_EQ(back[4].text, escaped);
}

TEST_F(PrintFileTest, ANewFileReplacesTheOldOneAndTheDefaultIsThePerUserFolder)
{
    EXPECT_EQ(printFilePath(), QDir(userFolder()).filePath("PriTemp.fso"));
    // The old content is much longer than the 39 bytes written next, so any of it left behind
    // would show after the new record.
    writeBytes(printFilePath(), QByteArray(5000, 'x'));
    {
        PrintFileWriter w;
        EXPECT_TRUE(w.isOpen());
        w.write(KindText, 1, 0, 0, 0, 0, "new", 8, false, MarkCsv);
    } // the destructor closes it
    EXPECT_EQ(bytesOf(printFilePath()), QByteArray("T1    0    0    0    0    8    0Wnew \r\n"));
}

TEST_F(PrintFileTest, TheOldFileAndOneACrashLeftAsideAreRemovedAndNeverReadAsTheNew)
{
    // The name the old print file is given while it waits to be removed. The writer has to clear
    // away both a file it moves there and one it finds there.
    const QString aside = printFilePath() + ".old";
    // A small report's file unlinked at once, a big one's moved aside and removed on the thread.
    for (const qsizetype size : {qsizetype(5000), qsizetype(2) << 20}) {
        SCOPED_TRACE(size);
        writeBytes(printFilePath(), QByteArray(size, 'x'));
        // The leftover is there before the writer starts, so it stands in the way of moving the
        // current file to the same name.
        writeBytes(aside, QByteArray(300, 'y'));
        {
            PrintFileWriter w;
            // Begun, the name holds nothing of the old report.
            EXPECT_EQ(bytesOf(printFilePath()), QByteArray());
            w.write(KindText, 1, 0, 0, 0, 0, "new", 8, false, MarkCsv);
            w.close();
        }
        // The removal may still be running on its thread after close(), so the test has to wait
        // here before it can ask whether the aside file is gone.
        waitForOldPrintFile();
        EXPECT_EQ(bytesOf(printFilePath()), QByteArray("T1    0    0    0    0    8    0Wnew \r\n"));
        EXPECT_FALSE(QFileInfo::exists(aside));
    }

    // Only the aside file, as a crash between the move and the removal leaves it.
    QFile::remove(printFilePath());
    writeBytes(aside, QByteArray(300, 'y'));
    // A writer that is closed without a record leaves an empty file and still clears the aside
    // one.
    PrintFileWriter(printFilePath()).close();
    waitForOldPrintFile();
    EXPECT_EQ(bytesOf(printFilePath()), QByteArray());
    EXPECT_FALSE(QFileInfo::exists(aside));
}

TEST_F(PrintFileTest, AFileThatCannotBeMadeOrReadRaisesAFileError)
{
    // The folder's place is taken by a file.
    writeBytes(userFolder() + "/blocker", "x");
    EXPECT_THROW(PrintFileWriter(userFolder() + "/blocker/PriTemp.fso"), platform::files::FileError);
    EXPECT_THROW(readPrintFile(userFolder() + "/missing.fso"), platform::files::FileError);

    // The first line is a whole record and the second is far below 34 characters, so one bad line
    // makes the whole read throw instead of giving the records before it.
    writeBytes(userFolder() + "/short.fso", "D0    119061683811338162711    0DArial \r\nT1  \r\n");
    EXPECT_THROW(readPrintFile(userFolder() + "/short.fso"), PrintFileError);
}

TEST_F(PrintFileTest, TextThatHoldsLineEndsCannotMakeARecordOfItsOwn)
{
    const QChar dle(TextEscape);
    struct Case
    {
        const char *what;
        QString text;
    };
    // The first case is the one that matters most: without escaping, its middle line would be a
    // well-formed text record. The others put the escape before letters or line ends that could
    // make the way back ambiguous.
    const Case cases[] = {
        {"a note that forges a record",
         QStringLiteral("Flat 2\r\nT1    250  0    0    0    8    0WForged\r\nThe Street")},
        {"a lone CR", QStringLiteral("one\rtwo")},
        {"a lone LF", QStringLiteral("one\ntwo")},
        {"line ends only", QStringLiteral("\r\n\r\n")},
        {"a line end last", QStringLiteral("ends\r\n")},
        {"the escape itself", QStringLiteral("a") + dle + QStringLiteral("b")},
        {"the escape before a letter it uses", dle + QStringLiteral("r") + dle + QStringLiteral("n")},
        {"the escape last", QStringLiteral("last") + dle},
        {"escape then CR", QString(dle) + QLatin1Char('\r')},
        {"other control characters",
         QStringLiteral("tab\there\x01\x02\x0b\x0c\x1a\x1b\x1f\x7f") + QChar(0) + QStringLiteral("end")},
        {"blanks around", QStringLiteral("  \r\n  ")},
    };
    const QString path = userFolder() + "/escaped.fso";
    {
        PrintFileWriter w(path);
        w.write(KindSetup, 0, 11906, 16838, 11338, 16271, "Arial", 1, false, MarkDisplay);
        for (const Case &c : cases)
            w.write(KindText, 1, 250, 300, 0, 0, c.text, 8, false, MarkCsv);
        w.write(KindText, 2, 250, 0, 0, 0, "after", 8, false, MarkCsv);
    }
    const QByteArray bytes = bytesOf(path);
    // One record for each case, plus the set-up record before them and the closing text after
    // them. A line end that got through would raise the counts.
    const auto count = static_cast<qsizetype>(std::size(cases)) + 2;
    // The only line ends in the file are those that end records.
    EXPECT_EQ(bytes.count('\r'), count);
    EXPECT_EQ(bytes.count('\n'), count);
    EXPECT_EQ(bytes.count("\r\n"), count);

    const std::vector<PrintRecord> back = readPrintFile(path);
    ASSERT_EQ(back.size(), static_cast<std::size_t>(count));
    // Case i is record i + 1, after the set-up. Y is 300 for the real records and 0 in the forged
    // line, so a forged record would show here as well as shift those after it.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(back[i + 1].kind, KindText) << cases[i].what;
        EXPECT_EQ(back[i + 1].page, 1) << cases[i].what;
        EXPECT_EQ(back[i + 1].y, 300) << cases[i].what;
        EXPECT_EQ(back[i + 1].text, cases[i].text) << cases[i].what;
    }
    EXPECT_EQ(back.back().text, "after");

    // The output side reads a line at a time and gets the same records.
    PrintOutputReader reader(path);
    QString line;
    std::size_t n = 0;
    while (reader.next(line)) {
        // Stops the test before back is read past its end if the reader gives too many lines.
        ASSERT_LT(n, back.size());
        EXPECT_EQ(parsePrintLine(line).text, back[n].text) << n;
        ++n;
    }
    EXPECT_EQ(n, back.size());
}

TEST_F(PrintFileTest, TheEscapeChangesOnlyTextThatNeedsIt)
{
    const QChar dle(TextEscape);
    struct Case
    {
        QString text;
        QString stored;
    };
    // CR becomes the escape and r, LF the escape and n, and the escape itself is doubled. The four
    // characters of "a\r\nb" are thus stored as six, while tabs, quotes and backslashes stay as
    // they are.
    const Case cases[] = {
        {QStringLiteral("Plain \\ text / with \"quotes\" and\ttabs"),
         QStringLiteral("Plain \\ text / with \"quotes\" and\ttabs")},
        {QStringLiteral("a\r\nb"),
         QStringLiteral("a") + dle + QStringLiteral("r") + dle + QStringLiteral("nb")},
        {QString(dle), QString(dle) + dle},
        {QString(), QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(escapeRecordText(c.text), c.stored);
        EXPECT_EQ(unescapeRecordText(c.stored), c.text);
        EXPECT_EQ(formatPrintLine(KindText, 1, 0, 0, 0, 0, c.text, 8, false, MarkCsv),
                  QStringLiteral("T1    0    0    0    0    8    0W") + c.stored + QLatin1Char(' '));
    }
    // An escape before any other character (never written so) is read as it stands.
    EXPECT_EQ(unescapeRecordText(QString(dle) + QStringLiteral("x")), QString(dle) + QStringLiteral("x"));
}

TEST_F(PrintFileTest, PagesAreFoundByTheirNumber)
{
    const QString path = userFolder() + "/pages.fso";
    {
        PrintFileWriter w(path);
        w.write(KindSetup, 0, 11906, 16838, 11338, 16271, "Arial", 1, false, MarkDisplay);
        w.write(KindText, 1, 0, 0, 0, 0, "one", 8, false, MarkCsv);
        w.write(KindLine, 1, 0, 200, 500, 0, "", 8, false, MarkDisplay);
        w.write(KindText, 2, 0, 0, 0, 0, "two", 8, false, MarkCsv);
        w.write(KindText, 3, 0, 0, 0, 0, "three", 8, true, MarkCsv);
        w.write(KindText, 3, 0, 300, 0, 0, "three again", 8, false, MarkCsv);
    }
    const PrintFile file = PrintFile::load(path);
    // The set-up record is found by its kind and is also listed under page 0. lastPage gives the
    // highest page number, 3, not the number of records.
    ASSERT_NE(file.setup(), nullptr);
    EXPECT_EQ(file.setup()->text, "Arial");
    EXPECT_EQ(file.lastPage(), 3);
    EXPECT_EQ(file.records().size(), 6u);

    ASSERT_EQ(file.page(0).size(), 1u);
    EXPECT_EQ(file.page(0)[0]->kind, KindSetup);
    ASSERT_EQ(file.page(1).size(), 2u);
    EXPECT_EQ(file.page(1)[1]->kind, KindLine);
    EXPECT_EQ(file.page(1)[1]->dx, 500);
    ASSERT_EQ(file.page(2).size(), 1u);
    EXPECT_EQ(file.page(2)[0]->text, "two");
    ASSERT_EQ(file.page(3).size(), 2u);
    EXPECT_EQ(file.page(3)[1]->text, "three again");
    // Asking for a page beyond the last gives an empty list, so a reader needs no range check of
    // its own.
    EXPECT_TRUE(file.page(4).empty());

    // A file without records has no set-up, so setup() may give null and must be checked before
    // use.
    const PrintFile none(std::vector<PrintRecord>{});
    EXPECT_EQ(none.setup(), nullptr);
    EXPECT_EQ(none.lastPage(), 0);
}

} // namespace
