// The version codes and texts the update check compares and shows, and Version.dat as it is read.
#include "updater/engine/VersionCheck.h"
#include "datafiles/Schema.h"
#include "platform/db/Connection.h"
#include "support/TestFolders.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace updater;

namespace {

// The code is the three parts written one after another as decimal digits, not a weighted sum: 12,
// 10 and 5 give 12105, where weights of 100, 10 and 1 would give 1305.
TEST(VersionCheckTest, CodesAndTexts)
{
    EXPECT_EQ(versionCode(11, 6, 3), 1163);
    EXPECT_EQ(versionCode(1, 0, 0), 100);
    EXPECT_EQ(versionCode(12, 10, 5), 12105);
    // The running code comes from the build itself, so this expected value has to change together
    // with the build's version.
    EXPECT_EQ(runningVersionCode(), 100); // this build is 1.0.0
    // Going back to text is lossy, since the code does not say where its parts met. The last digit
    // stands alone and so does the one before it in 12345, while 123456 loses its 5. Codes under
    // 100 get fewer parts instead of leading zeros.
    const struct
    {
        int code;
        const char *text;
    } cases[] = {{1164, "11.6.4"}, {1163, "11.6.3"}, {12345, "123.4.5"}, {123456, "123.4.6"}, {100, "1.0.0"},
                 {99, "9.9"},      {0, "0"}};
    for (const auto &c : cases)
        EXPECT_EQ(versionText(c.code), QString::fromLatin1(c.text)) << c.code;
}

TEST(VersionCheckTest, MinimumPlatformIsAWholeNumber)
{
    // Blanks and line ends around the number are dropped, so text read with its newline still
    // gives 10.
    EXPECT_EQ(minimumPlatformVersion(QStringLiteral("8")), 8);
    EXPECT_EQ(minimumPlatformVersion(QStringLiteral(" 10\r\n")), 10);
    // A bad text gives no value at all, never a part of it: "8.1" is not cut down to 8, and
    // hexadecimal and exponent forms are refused.
    for (const char *bad : {"", "x", "8.1", "-1", "8 9", "0x8", "1e3"})
        EXPECT_FALSE(minimumPlatformVersion(QString::fromLatin1(bad)).has_value()) << bad;
}

class UpdateFileTest : public TolvaneTest
{
protected:
    // Writes an update file and returns its path. Given std::nullopt, it leaves MainParam without
    // a row. The number is stored as passed, so a caller who wants a real code adds kVersionOffset
    // first.
    QString makeUpdateFile(std::optional<qlonglong> cliParameter)
    {
        const QString path = dataFolder() + QStringLiteral("Version.dat");
        // Calls within one test share this path, so the file of the previous call goes first and
        // its row cannot be read as the new one.
        QFile::remove(path);
        datafiles::createEmptyDataFile(path, datafiles::FileKind::Update);
        if (cliParameter) {
            // The connection lives only in this block, so it is gone before the caller reads the
            // file.
            platform::db::Connection conn;
            conn.open(path);
            conn.execute(QStringLiteral("INSERT INTO MainParam (CliParameter) VALUES (?)"),
                         {QVariant(*cliParameter)});
        }
        return path;
    }
};

TEST_F(UpdateFileTest, PublishedCodeIsTheFirstRowLessTheOffset)
{
    EXPECT_EQ(publishedVersionCode(makeUpdateFile(1164 + kVersionOffset)), 1164);
    // A row holding just the offset and a table without rows both give a code of 0, which is a
    // value and not a failed read.
    EXPECT_EQ(publishedVersionCode(makeUpdateFile(kVersionOffset)), 0);
    EXPECT_EQ(publishedVersionCode(makeUpdateFile(std::nullopt)), 0);                       // no row
    EXPECT_FALSE(publishedVersionCode(makeUpdateFile(40000 + kVersionOffset)).has_value()); // not 16 bits

    const QString notADatabase = dataFolder() + QStringLiteral("junk.dat");
    // 4096 bytes of x lack the header SQLite looks for, so the file exists and can be opened but
    // is no database.
    QFile junk(notADatabase);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_FALSE(publishedVersionCode(notADatabase).has_value());
    EXPECT_FALSE(publishedVersionCode(dataFolder() + QStringLiteral("missing.dat")).has_value());
    // A database without MainParam is no update file.
    EXPECT_FALSE(publishedVersionCode(mainDataFile()).has_value());
}

TEST_F(UpdateFileTest, OnlyPlainTablesAreReadAndTheFileIsLeftAsItWas)
{
    // Each case alters a valid file with its own SQL. The recursive view counts up for ever while
    // its WHERE matches nothing, so a reader that queried it before checking the schema would
    // hang.
    const struct
    {
        const char *name;
        QStringList change;
        const char *why; // empty: read
    } cases[] = {
        {"plain", {}, ""},
        {"an index", {"CREATE INDEX ix ON MainParam (CliParameter)"}, ""},
        {"a view elsewhere", {"CREATE VIEW v AS SELECT 1"}, "holds a view (v)"},
        {"MainParam as an endless view",
         {"DROP TABLE MainParam",
          "CREATE VIEW MainParam AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
          "FROM r) SELECT n AS CliParameter FROM r WHERE n < 0"},
         "holds a view (MainParam)"},
        {"a trigger",
         {"CREATE TRIGGER t AFTER INSERT ON MainParam BEGIN SELECT 1; END"},
         "holds a trigger (t)"},
        {"a generated column",
         {"DROP TABLE MainParam", "CREATE TABLE MainParam (x INTEGER, CliParameter INTEGER AS (x + 1))",
          "INSERT INTO MainParam (x) VALUES (6634)"},
         "has no plain column MainParam.CliParameter"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = makeUpdateFile(1164 + kVersionOffset);
        {
            platform::db::Connection conn;
            conn.open(path);
            for (const QString &sql : c.change)
                conn.execute(sql);
            // Leaving WAL mode folds the log into the main file and removes it, so the bytes
            // compared below are complete and files found beside it later come from the reader.
            conn.execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        QString why;
        const std::optional<int> code = publishedVersionCode(path, &why);
        EXPECT_EQ(why, QString::fromLatin1(c.why));
        // An empty reason starts with the terminating zero, so !*c.why is true exactly for the
        // cases that should yield a code.
        EXPECT_EQ(code.has_value(), !*c.why);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        // SQLite can create these files even for a connection that only reads, so equal bytes in
        // the main file alone would not show that the folder was left alone.
        for (const char *beside : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(QFile::exists(path + QLatin1String(beside))) << beside;
    }
}

} // namespace
