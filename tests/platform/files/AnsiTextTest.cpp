/*
 * Checks the conversion between text and Windows-1252 bytes, then the line files built on it. The
 * first tests work in memory: bytes to characters, characters to bytes, and text to lines. The
 * later ones write real files into the fixture's folders and compare both the raw bytes and the
 * lines read back, so an error in encoding and an opposite one in decoding cannot cancel out.
 */
#include "platform/files/AnsiText.h"
#include "platform/files/FileOps.h"
#include "support/TestFolders.h"

#include <QDir>

#include <gtest/gtest.h>

namespace files = platform::files;

using AnsiTextTest = TolvaneTest;

TEST(AnsiText, EveryByteReadsAndWritesBackUnchanged)
{
    // Windows-1252 leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D without a character. They too must
    // decode to something that encodes back to the same byte, or reading and saving a file would
    // change it.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = files::decodeAnsi(all);
    ASSERT_EQ(text.size(), 256) << "one character per byte";
    EXPECT_EQ(files::encodeAnsi(text), all);
}

TEST(AnsiText, BytesMapToTheirWindows1252Characters)
{
    const struct
    {
        unsigned char byte;
        char16_t character;
    } cases[] = {
        {0x20, u' '},      {0x41, u'A'},      {0x7E, u'~'},      {0x80, u'\u20AC'}, {0x82, u'\u201A'},
        {0x83, u'\u0192'}, {0x85, u'\u2026'}, {0x8A, u'\u0160'}, {0x8C, u'\u0152'}, {0x91, u'\u2018'},
        {0x92, u'\u2019'}, {0x93, u'\u201C'}, {0x94, u'\u201D'}, {0x95, u'\u2022'}, {0x96, u'\u2013'},
        {0x97, u'\u2014'}, {0x99, u'\u2122'}, {0x9C, u'\u0153'}, {0x9F, u'\u0178'}, {0xA0, u'\u00A0'},
        {0xA3, u'\u00A3'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
    };
    for (const auto &c : cases) {
        const QByteArray byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(files::decodeAnsi(byte), QString(QChar(c.character))) << std::hex << int(c.byte);
        EXPECT_EQ(files::encodeAnsi(QString(QChar(c.character))), byte) << std::hex << int(c.byte);
    }
}

TEST(AnsiText, CharactersWithoutAByteBecomeOneQuestionMarkEach)
{
    // The count of question marks is the point: a surrogate pair is two QChars but one character,
    // so it gives one mark, while a lone half gives a mark of its own.
    const struct
    {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("a\u2260b"), "a?b"},    // not-equal sign
        {QStringLiteral("\u0100\u4E2D"), "??"}, // A with macron, a CJK character
        {QString(QChar(0x80)), "?"},            // U+0080 is not the euro's byte
        {QString(QChar(0x9F)), "?"},
        {QStringLiteral("x") + QString::fromUcs4(U"\U0001F600") + "y", "x?y"}, // outside the BMP: one
        {QString(QChar(0xD800)) + "z" + QChar(0xDC00), "?z?"},                 // halves of a pair alone
        {QStringLiteral("\u20AC5 \u2013 \u201Cok\u201D"), "\x80"
                                                          "5 \x96 \x93ok\x94"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(files::encodeAnsi(c.text), c.bytes) << c.text.toStdString();
}

TEST(AnsiText, LinesBreakAtCrLfLfOrCr)
{
    // A final break ends the last line and does not open another, so "one\r\n" style endings add
    // no empty entry, "\r\n" alone is one empty line, and empty text has no lines at all.
    const struct
    {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\r\ntwo", {"one", "two"}},
        {"one\ntwo\n", {"one", "two"}},
        {"one\rtwo\r", {"one", "two"}},
        {"one\r\n\r\ntwo", {"one", "", "two"}},
        {"\r\n", {""}},
        {"one\n\rtwo", {"one", "", "two"}}, // LF then CR is two breaks
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"trailing blanks  \r\n", {"trailing blanks  "}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(files::splitLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST_F(AnsiTextTest, WritesWindows1252WithCrLfAndReadsItBack)
{
    const QString path = dataFolder() + "Export.txt";
    const QStringList lines{QStringLiteral("\u00A3100.00 \u20AC"),
                            QStringLiteral("Caf\u00E9 \u2013 \u201Cx\u201D"), QString(),
                            QStringLiteral("\u0141\u00F3d\u017A")};
    files::writeLines(path, lines);
    // The literal is cut after \xA3 and \xF3 because a hex escape swallows all hex digits that
    // follow it. The two Polish letters outside the code page are stored as "?", so the fourth
    // line comes back changed.
    EXPECT_EQ(files::readFile(path), QByteArray("\xA3"
                                                "100.00 \x80\r\nCaf\xE9 \x96 \x93x\x94\r\n\r\n?\xF3"
                                                "d?\r\n"));
    EXPECT_EQ(files::readLines(path),
              (QStringList{lines[0], lines[1], QString(), QStringLiteral("?\u00F3d?")}));
}

TEST_F(AnsiTextTest, ReplacingAFileLeavesNoTrailOfTheOldOneNorATemporary)
{
    const QString path = configFolder() + "/Tolvane.ini";
    files::writeLines(path, {"a much longer first version of the file", "with two lines"});
    // The second text is shorter, so bytes left from the first would show up after "short".
    files::writeLines(path, {"short"});
    EXPECT_EQ(files::readFile(path), QByteArray("short\r\n"));
    // Hidden files are listed as well, so a temporary with a leading dot would be noticed.
    EXPECT_EQ(QDir(configFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Tolvane.ini"});
    files::writeLines(path, {});
    EXPECT_TRUE(files::readFile(path).isEmpty());
}

TEST_F(AnsiTextTest, ReadingAMissingFileSaysNotFound)
{
    try {
        files::readLines(dataFolder() + "DataPath.Dat");
        FAIL() << "no error";
    } catch (const files::FileError &e) {
        EXPECT_EQ(e.kind(), files::FileErrorKind::NotFound);
        EXPECT_EQ(e.path(), dataFolder() + "DataPath.Dat");
    }
}
