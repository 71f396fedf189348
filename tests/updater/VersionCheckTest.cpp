// The version codes and texts the update check compares and shows, and Version.dat as it is read.
#include "datafiles/Schema.h"
#include "platform/db/Connection.h"
#include "support/TestFolders.h"
#include "updater/engine/VersionCheck.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace updater;

namespace {

TEST(VersionCheckTest, CodesAndTexts)
{
    EXPECT_EQ(versionCode(11, 6, 3), 1163);
    EXPECT_EQ(versionCode(1, 0, 0), 100);
    EXPECT_EQ(versionCode(12, 10, 5), 12105);
    EXPECT_EQ(runningVersionCode(), 100); // this build is 1.0.0
    const struct
    {
        int code;
        const char *text;
    } cases[] = {{1164, "11.6.4"}, {1163, "11.6.3"}, {12345, "123.4.5"}, {123456, "123.4.6"},
                 {100, "1.0.0"},   {99, "9.9"},      {0, "0"}};
    for (const auto &c : cases)
        EXPECT_EQ(versionText(c.code), QString::fromLatin1(c.text)) << c.code;
}

TEST(VersionCheckTest, MinimumPlatformIsAWholeNumber)
{
    EXPECT_EQ(minimumPlatformVersion(QStringLiteral("8")), 8);
    EXPECT_EQ(minimumPlatformVersion(QStringLiteral(" 10\r\n")), 10);
    for (const char *bad : {"", "x", "8.1", "-1", "8 9", "0x8", "1e3"})
        EXPECT_FALSE(minimumPlatformVersion(QString::fromLatin1(bad)).has_value()) << bad;
}

class UpdateFileTest : public TolvaneTest
{
protected:
    QString makeUpdateFile(std::optional<qlonglong> cliParameter)
    {
        const QString path = dataFolder() + QStringLiteral("Version.dat");
        QFile::remove(path);
        datafiles::createEmptyDataFile(path, datafiles::FileKind::Update);
        if (cliParameter) {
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
    EXPECT_EQ(publishedVersionCode(makeUpdateFile(kVersionOffset)), 0);
    EXPECT_EQ(publishedVersionCode(makeUpdateFile(std::nullopt)), 0); // no row
    EXPECT_FALSE(publishedVersionCode(makeUpdateFile(40000 + kVersionOffset)).has_value()); // not 16 bits

    const QString notADatabase = dataFolder() + QStringLiteral("junk.dat");
    QFile junk(notADatabase);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_FALSE(publishedVersionCode(notADatabase).has_value());
    EXPECT_FALSE(publishedVersionCode(dataFolder() + QStringLiteral("missing.dat")).has_value());
    // A database without MainParam is no update file.
    EXPECT_FALSE(publishedVersionCode(mainDataFile()).has_value());
}

} // namespace
