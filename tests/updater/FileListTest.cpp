// DFiles.txt read as its layout defines it: one LF or one CR ends a line, lines stand as they are, pairs of
// sub-folder and file name end at "*".
#include "updater/engine/FileList.h"

#include <gtest/gtest.h>

using updater::readFileList;

namespace {

struct Pair
{
    const char *subFolder;
    const char *fileName;
};

TEST(FileListTest, PairsUpToTheEndMarker)
{
    const struct
    {
        const char *text;
        int lastLine;
        std::vector<Pair> files;
    } cases[] = {
        {"\\\nTolvane\n*", 2, {{"\\", "Tolvane"}}},
        {"\\\rTolvane\r\\help\\\rGuide.pdf\r*", 4, {{"\\", "Tolvane"}, {"\\help\\", "Guide.pdf"}}},
        {"\\\nTolvane\r\\\nlibx.so\n*", 4, {{"\\", "Tolvane"}, {"\\", "libx.so"}}},
        // Nothing after the marker is read, not even a broken rest.
        {"\\\nTolvane\n*\n\\\n..\\..\\x\n", 2, {{"\\", "Tolvane"}}},
        // Blanks stand as they are.
        {"\\\nTolvane \n*", 2, {{"\\", "Tolvane "}}},
        // A CR LF pair ends one line, and its LF begins the next.
        {"\\\r\nTolvane\r\n*", 2, {{"\\", "\nTolvane"}}},
        // The marker alone: nothing to fetch.
        {"*", 0, {}},
        // A "*" inside a line ends the list there.
        {"\\\nTol*vane\n\\\nother\n*", 1, {{"\\", "Tol*"}}},
    };
    for (const auto &c : cases) {
        const updater::FileList list = readFileList(QString::fromLatin1(c.text));
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(list.ok);
        EXPECT_EQ(list.lastLine, c.lastLine);
        ASSERT_EQ(list.files.size(), static_cast<qsizetype>(c.files.size()));
        for (size_t i = 0; i < c.files.size(); ++i) {
            EXPECT_EQ(list.files[i].subFolder, QString::fromLatin1(c.files[i].subFolder));
            EXPECT_EQ(list.files[i].fileName, QString::fromLatin1(c.files[i].fileName));
        }
    }
}

TEST(FileListTest, FifteenPairsAtMostAndAnEndMarkerAlways)
{
    auto pairs = [](int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("\\\nfile%1\n").arg(i);
        return text;
    };
    const updater::FileList fifteen = readFileList(pairs(15) + QStringLiteral("*"));
    ASSERT_TRUE(fifteen.ok);
    EXPECT_EQ(fifteen.files.size(), 15);
    EXPECT_EQ(fifteen.files.last().fileName, QStringLiteral("file14"));

    EXPECT_FALSE(readFileList(pairs(16) + QStringLiteral("*")).ok);
    EXPECT_FALSE(readFileList(pairs(2)).ok);
    EXPECT_FALSE(readFileList(QStringLiteral("\\\nTolvane")).ok);
    EXPECT_FALSE(readFileList(QString()).ok);
    // The marker must lie within the first 32767 characters.
    EXPECT_FALSE(
        readFileList(QStringLiteral("\\\n") + QString(32766, QLatin1Char('a')) + QStringLiteral("\n*")).ok);
    EXPECT_TRUE(
        readFileList(QStringLiteral("\\\n") + QString(32000, QLatin1Char('a')) + QStringLiteral("\n*")).ok);
}

} // namespace
