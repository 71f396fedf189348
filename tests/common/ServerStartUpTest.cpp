// The start-up on a practice whose data setting names a database server: the server's refusals named
// before anything is opened or changed, and a start on the practice there that makes no placeholder.
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/StartUp.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "datafiles/Schema.h"
#include "platform/crypto/Password.h"
#include "platform/db/Connection.h"
#include "platform/db/KillSeam.h"
#include "platform/files/AnsiText.h"
#include "platform/os/Locale.h"
#include "platform/os/SingleInstance.h"
#include "support/TestFolders.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace common;
using platform::db::Connection;
using platform::ui::MsgIcon;
using platform::ui::MsgResult;

namespace {

// The address with its database (the path) replaced.
QString withDatabase(const QString &address, const QString &database)
{
    QString out = address;
    out.replace(QRegularExpression(QStringLiteral("^(postgresql://[^/?]*)/[^?]*")),
                QStringLiteral("\\1/") + database);
    return out;
}

// The address with one of its parameters set.
QString withParameter(const QString &address, const QString &key, const QString &value)
{
    const qsizetype at = address.indexOf(u'?');
    QUrlQuery query(at < 0 ? QString() : address.mid(at + 1));
    query.removeAllQueryItems(key);
    query.addQueryItem(key, value);
    return (at < 0 ? address : address.left(at)) + u'?' + query.toString();
}

// A database of the test server for one test, dropped at its end.
class OtherDatabase
{
public:
    explicit OtherDatabase(const QString &suffix)
        : name_(QStringLiteral("tolvane_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(suffix))
    {
        admin_.open(testsupport::testServerAddress());
        admin_.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
        admin_.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' "
                                      "LC_CTYPE 'C'")
                           .arg(name_));
    }
    ~OtherDatabase()
    {
        try {
            admin_.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
        } catch (...) {
        }
    }
    QString address() const { return withDatabase(testsupport::testServerAddress(), name_); }

private:
    QString name_;
    Connection admin_;
};

class ServerStartUpTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        platform::crypto::setPasswordLimits(platform::crypto::minimumPasswordLimits());
        platform::os::setLocaleFacts({QLocale::UnitedKingdom, QStringLiteral("44"),
                                      QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd MMMM yyyy"),
                                      QStringLiteral("en_GB.UTF-8")});
    }

    QString dataPathFile() const { return configFolder() + QStringLiteral("/") + datafiles::kDataPathFile; }
    void writeDataPath(const QString &line) { platform::files::writeLines(dataPathFile(), {line}); }

    // One start as main() makes it; the data-folder window, when asked again, is cancelled.
    bool start()
    {
        DataConnection.close();
        platform::os::SingleInstance copy;
        const StartUpWindows windows{[this] {
                                         ++chooserShown;
                                         return false;
                                     },
                                     [this] { ++splashShown; }};
        return Main(copy, windows);
    }

    int chooserShown = 0;
    int splashShown = 0;
};

// Each way a server can refuse is said with the server's address, before anything is opened, and the
// data setting, the server and its databases stay as they were; another data place can then be chosen.
TEST_F(ServerStartUpTest, AServerThatCannotBeUsedIsNamedAndNothingIsChanged)
{
    if (!testsupport::haveTestServer())
        GTEST_SKIP() << "no test server (scripts/with-test-server)";
    const QString server = testsupport::testServerAddress();
    OtherDatabase other(QStringLiteral("other"));
    {
        Connection conn;
        conn.open(other.address());
        conn.execute(QStringLiteral("CREATE TABLE orders (id bigint PRIMARY KEY, item text)"));
        conn.execute(QStringLiteral("INSERT INTO orders VALUES (1, 'lamp')"));
    }
    OtherDatabase ownSchemaName(QStringLiteral("mainother"));
    {
        Connection conn;
        conn.open(ownSchemaName.address());
        conn.execute(QStringLiteral("CREATE SCHEMA main"));
        conn.execute(QStringLiteral("CREATE TABLE main.stock (id bigint PRIMARY KEY)"));
    }
    // A practice's schema with a function planted in it, shadowing one the program calls.
    OtherDatabase planted(QStringLiteral("planted"));
    {
        Connection conn;
        conn.open(planted.address());
        conn.execute(QStringLiteral("CREATE SCHEMA main"));
        conn.execute(QStringLiteral("CREATE TABLE main.settings1 (id bigint PRIMARY KEY)"));
        conn.execute(
            QStringLiteral("CREATE FUNCTION main.lower(text) RETURNS text LANGUAGE sql AS 'SELECT $1'"));
    }
    QString withPassword = server;
    withPassword.replace(QStringLiteral("postgresql://"), QStringLiteral("postgresql://tolvane:secret@"));
    const struct
    {
        const char *name;
        QString address;
        QString said;
    } cases[] = {
        {"no server at the socket",
         withParameter(server, QStringLiteral("host"), QStringLiteral("/nonexistent/tolvane-socket")),
         QStringLiteral("could not be reached.")},
        {"no such database", withDatabase(server, QStringLiteral("tolvane_no_such_database")),
         QStringLiteral("has no database named tolvane_no_such_database.")},
        {"a role that does not exist",
         withParameter(server, QStringLiteral("user"), QStringLiteral("tolvane_no_such_role")),
         QStringLiteral("refused the login of this user to the database postgres.")},
        {"another program's tables", other.address(),
         QStringLiteral("holds the data of another program, not Tolvane Law data files.")},
        {"a main schema not of this program", ownSchemaName.address(),
         QStringLiteral("holds the data of another program, not Tolvane Law data files.")},
        {"a function planted in the practice's schema", planted.address(),
         QStringLiteral("holds what the program does not make.\r\n\r\nAsk whoever looks after the server to "
                        "remove it, or give the address of the practice's own database.\r\n\r\nThe server "
                        "said: ") +
             QStringLiteral("in the schema main the function lower")},
        {"a password in the address", withPassword,
         QStringLiteral("is given with a password in its address.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages().clearRecord();
        chooserShown = splashShown = 0;
        writeDataPath(c.address);
        const QByteArray setting = platform::files::readFile(dataPathFile());
        messages().answer(MsgResult::vbOK, c.said);
        messages().answer(MsgResult::vbOK, QStringLiteral("No data path setup."));
        EXPECT_FALSE(start());
        ASSERT_EQ(messages().messages().size(), 2);
        const auto &said = messages().messages().first();
        // No message shows a password.
        QString shown = c.address;
        shown.replace(QStringLiteral("tolvane:secret@"), QStringLiteral("tolvane:*****@"));
        EXPECT_FALSE(said.text.contains(QStringLiteral("secret")));
        EXPECT_TRUE(said.text.startsWith(QStringLiteral("The database server\r\n\r\n") + shown +
                                         QStringLiteral("\r\n\r\n") + c.said))
            << said.text.toStdString();
        EXPECT_TRUE(said.text.endsWith(QStringLiteral("Your data files have not been changed.")));
        EXPECT_EQ(said.title, QStringLiteral("Warning."));
        EXPECT_EQ(said.icon, MsgIcon::vbExclamation);
        EXPECT_EQ(chooserShown, 1);
        EXPECT_EQ(splashShown, 0);
        EXPECT_FALSE(DataConnection.isOpen());
        EXPECT_EQ(platform::files::readFile(dataPathFile()), setting);
    }
    // Nothing was made on the other program's databases.
    EXPECT_EQ(platform::db::serverSchemasWithTables(other.address()), QStringList{QStringLiteral("public")});
    EXPECT_EQ(platform::db::serverSchemasWithTables(ownSchemaName.address()),
              QStringList{QStringLiteral("main")});
    for (const QString &file : {datafiles::kMainFile, datafiles::kArchiveFile})
        EXPECT_FALSE(platform::db::dataFileExists(datafiles::fileAt(other.address(), file)));
    Connection conn;
    conn.open(other.address());
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT item FROM orders WHERE id = 1")).toString(),
              QStringLiteral("lamp"));
}

// The practice of the data place, started on as a workstation does: on a server the archive and the upgrade
// steps reach their schemas, and no earlier year is stood in for; a second start changes nothing.
TEST_F(ServerStartUpTest, AStartOnThePracticeOfTheDataPlaceOpensItsMainFileAndMakesNoPlaceholderOnAServer)
{
    datafiles::createEmptyDataFile(dataFile(datafiles::kArchiveFile), datafiles::FileKind::Archive);
    writeDataPath(dataPlace());
    // On a server a start makes two connections: one that looks at the database before anything is
    // opened, and the data's, on which every step after it reaches the archive and the earlier years.
    qint64 connections = platform::db::serverConnectionsMade();
    EXPECT_TRUE(start());
    EXPECT_LE(platform::db::serverConnectionsMade() - connections, 2);
    EXPECT_EQ(splashShown, 1);
    EXPECT_EQ(DataPath,
              dataPlace().endsWith(u'/') || testsupport::onServerLeg() ? dataPlace() : dataPlace() + u'/');
    EXPECT_EQ(DataConnection.filePath(),
              testsupport::onServerLeg() ? mainDataFile() : QFileInfo(mainDataFile()).absoluteFilePath());
    EXPECT_EQ(DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM VAT_Rates WHERE Code > 10")).toInt(),
              5);
    for (const QString &file : datafiles::kEarlierYearFiles)
        EXPECT_EQ(platform::db::dataFileExists(dataFile(file)), !testsupport::onServerLeg())
            << file.toStdString();
    EXPECT_TRUE(messages().messages().isEmpty());

    connections = platform::db::serverConnectionsMade();
    EXPECT_TRUE(start());
    EXPECT_LE(platform::db::serverConnectionsMade() - connections, 2);
    EXPECT_EQ(splashShown, 2);
    for (const QString &file : datafiles::kEarlierYearFiles)
        EXPECT_EQ(platform::db::dataFileExists(dataFile(file)), !testsupport::onServerLeg())
            << file.toStdString();
    EXPECT_TRUE(messages().messages().isEmpty());
}

// After a year end: the first start brings the earlier year up to date once and marks it there; every start
// after it opens no connection of its own for it, on a server as before any year end.
TEST_F(ServerStartUpTest, AnEarlierYearBroughtUpToDateOnceIsNotOpenedAgain)
{
    datafiles::createEmptyDataFile(dataFile(datafiles::kArchiveFile), datafiles::FileKind::Archive);
    datafiles::createEmptyDataFile(dataFile(datafiles::kLastYearFile), datafiles::FileKind::Main);
    writeDataPath(dataPlace());
    EXPECT_TRUE(start());
    DataConnection.close();
    {
        Connection lastYear;
        lastYear.open(dataFile(datafiles::kLastYearFile));
        EXPECT_TRUE(
            lastYear.scalar(QStringLiteral("SELECT 1 FROM UpgradeDone WHERE Step = ?"), {1028}).isValid());
    }
    const qint64 connections = platform::db::serverConnectionsMade();
    EXPECT_TRUE(start());
    EXPECT_LE(platform::db::serverConnectionsMade() - connections, 2);
    EXPECT_TRUE(messages().messages().isEmpty());
}

// The upgrade steps reach the practice's files where they are: an archive and a last year lacking what
// later generations brought gain it, on a server as in a folder.
TEST_F(ServerStartUpTest, TheUpgradeStepsReachTheArchiveAndTheEarlierYearsOfTheDataPlace)
{
    datafiles::createEmptyDataFile(dataFile(datafiles::kArchiveFile), datafiles::FileKind::Archive);
    datafiles::createEmptyDataFile(dataFile(datafiles::kLastYearFile), datafiles::FileKind::Main);
    {
        Connection archive;
        archive.open(dataFile(datafiles::kArchiveFile));
        archive.execute(QStringLiteral("ALTER TABLE ArchiveMatters DROP COLUMN Description_Code"));
        Connection lastYear;
        lastYear.open(dataFile(datafiles::kLastYearFile));
        lastYear.execute(QStringLiteral("ALTER TABLE Nominal DROP COLUMN BankAccount"));
    }
    writeDataPath(dataPlace());
    EXPECT_TRUE(start());
    DataConnection.close();
    Connection archive;
    archive.open(dataFile(datafiles::kArchiveFile));
    EXPECT_TRUE(archive.columnExists(QStringLiteral("ArchiveMatters"), QStringLiteral("Description_Code")));
    Connection lastYear;
    lastYear.open(dataFile(datafiles::kLastYearFile));
    EXPECT_TRUE(lastYear.columnExists(QStringLiteral("Nominal"), QStringLiteral("BankAccount")));
}

} // namespace
