// The shared connection and the practice settings read from it.
#include "DataConnectionFixture.h"

#include "datafiles/FileNames.h"
#include "platform/db/TransactionGuard.h"
#include "platform/os/Folders.h"
#include "support/SecondProcess.h"
#include "support/TestServer.h"

#include <QDir>
#include <QElapsedTimer>

using namespace common;
using namespace testsupport;
using platform::db::DbError;
using platform::db::ErrorCategory;

namespace {

// The running program's version in the integer form kept in Settings1.Version. The tests work from
// it, one above and one below, so they need no change when kProgramVersion rises.
const int kOurCode = versionCode(kProgramVersion);

// A program that opens the shared connection and ends without closing it, as any program may.
const bool leftOpenRegistered =
    testsupport::registerPeer(QStringLiteral("common-left-open"), [](const QStringList &) {
        // This body runs in a process of its own that has not been through the fixture's SetUp, so
        // it must set DataPath before it opens the connection.
        DataPath = testsupport::testDataPlace();
        Open_Data_Connection();
        // The read puts the connection to real use before the process ends. The return below
        // leaves it open on purpose, so the global is torn down at exit with the file still open.
        DataConnection.scalar(QStringLiteral("SELECT Version FROM Settings1"));
        testsupport::peerSay(QStringLiteral("open"));
        return 0;
    });

class DataConnectionTest : public DataConnectionFixture
{
protected:
    // Leaves one row in SystemSettings, holding only the named columns. One mark is made for each
    // value, so the names in columns and the entries in values must agree in number and order: two
    // names and two values give VALUES (?,?).
    void setSystemSettings(const QString &columns, const platform::db::Params &values)
    {
        // Without this the row of an earlier case would stay, and the code under test might read
        // that one.
        DataConnection.execute(QStringLiteral("DELETE FROM SystemSettings"));
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        // Column names cannot be bound as parameters, so they go into the text; the values are
        // bound to the marks.
        DataConnection.execute(QStringLiteral("INSERT INTO SystemSettings (%1) VALUES (%2)")
                                   .arg(columns, marks.join(QLatin1Char(','))),
                               values);
    }
    QVariant storedVersion()
    {
        return DataConnection.scalar(QStringLiteral("SELECT Version FROM Settings1"));
    }
};

TEST_F(DataConnectionTest, OpensTheMainFileOfTheDataFolderWithAFreshLockDelayEachTime)
{
    EXPECT_EQ(QDir::cleanPath(DataConnection.filePath()), QDir::cleanPath(mainDataFile()));
    // One delay could fall inside 90 to 139 by luck, so the file is opened thirty times. Each call
    // also opens over a connection that SetUp or the previous turn left open.
    for (int i = 0; i < 30; ++i) {
        Open_Data_Connection();
        EXPECT_GE(DataConnection.lockDelayMs(), 90);
        EXPECT_LE(DataConnection.lockDelayMs(), 139);
    }
}

TEST_F(DataConnectionTest, AFailedOpenKeepsTheFileThatWasOpen)
{
    // The 7 marks the file that is open now. Reading it back after the failure shows that the
    // connection still serves this file.
    DataConnection.execute(QStringLiteral("UPDATE Settings1 SET Version = 7"));
    // The folder is really there and only the data file in it is missing, so the error comes from
    // the file and not from the path.
    const QString missingFolder = dataFolder() + QStringLiteral("Elsewhere/");
    ASSERT_TRUE(QDir().mkpath(missingFolder));
    DataPath = missingFolder;
    try {
        Open_Data_Connection();
        FAIL() << "a folder without the data file opened";
    } catch (const DbError &e) {
        EXPECT_EQ(e.category(), ErrorCategory::FileMissing);
    }
    ASSERT_TRUE(DataConnection.isOpen());
    EXPECT_EQ(storedVersion().toInt(), 7);
    // SQLite creates a missing file by default, so this checks that the failed open left no empty
    // one behind.
    EXPECT_FALSE(QFile::exists(missingFolder + datafiles::kMainFile));
}

TEST_F(DataConnectionTest, VersionCodeOnlyRisesAndANewerOneWarns)
{
    struct Case
    {
        const char *name;
        QVariant stored;
        bool warns;
        // What Settings1 must hold after the check, the larger of the stored code and ours: 32000
        // stays 32000, while 0 rises to kOurCode.
        QVariant after;
    };
    const Case cases[] = {
        {"higher", kOurCode + 1, true, kOurCode + 1}, {"much higher", 32000, true, 32000},
        {"lower", kOurCode - 1, false, kOurCode},     {"zero", 0, false, kOurCode},
        {"same", kOurCode, false, kOurCode},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DataConnection.execute(QStringLiteral("UPDATE Settings1 SET Version = ?"), {c.stored});
        messages().clearRecord();
        // The answer is queued before the call because the box is shown while Check_Data_Version
        // runs. This is only a fragment of the text; the whole of it is compared below.
        if (c.warns)
            messages().answer(MsgResult::vbOK, QStringLiteral("higher than the version you are running"));
        Check_Data_Version();
        messages().verifyAllUsed();
        EXPECT_EQ(storedVersion(), c.after);
        if (!c.warns) {
            EXPECT_TRUE(messages().messages().isEmpty());
            continue;
        }
        const auto shown = messages().last();
        EXPECT_EQ(shown.title, QStringLiteral("Warning !!!!!"));
        EXPECT_EQ(shown.icon, MsgIcon::vbCritical);
        EXPECT_EQ(shown.buttons, MsgButtons::vbOKOnly);
        EXPECT_EQ(
            shown.text,
            QStringLiteral("It would appear that your data files have been accessed by a version on the "
                           "software (%1) which is higher than the version you are running - (%2)\r\n\r\n"
                           "Please update your software ASAP, either go to the Help menu and Check for "
                           "Updates or go to the Downloads section on :-\r\n\r\n%3")
                .arg(c.stored.toInt())
                .arg(kOurCode)
                .arg(kDownloadPageAddress));
    }
}

TEST_F(DataConnectionTest, PeriodCaption)
{
    struct Case
    {
        QVariant period;
        QVariant month;
        const char *caption;
    };
    // Periods 13 and 14 are the year end whatever the month says. For the other periods the month
    // gives the name, so period 5 with month 4 is April. A month outside 1 to 12 (0 or 13) or a
    // Null one gives an empty caption.
    const Case cases[] = {
        {5, 4, "April"},     {1, 1, "January"}, {12, 12, "December"}, {13, 4, "Year End"},
        {14, 0, "Year End"}, {5, 0, ""},        {5, 13, ""},          {5, QVariant(), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period.toString().toStdString() << " month "
                                        << c.month.toString().toStdString());
        setSystemSettings(QStringLiteral("CurrentPeriod, CurrentMonth"), {c.period, c.month});
        EXPECT_EQ(Get_Period_Caption(), QString::fromLatin1(c.caption));
        EXPECT_EQ(Get_Current_Period(), c.period.toInt());
    }
    // With no row at all both functions fall back to an empty caption and period 0 rather than
    // fail.
    DataConnection.execute(QStringLiteral("DELETE FROM SystemSettings"));
    EXPECT_EQ(Get_Period_Caption(), QString());
    EXPECT_EQ(Get_Current_Period(), 0);
}

TEST_F(DataConnectionTest, LoadSystemSettingsFillsTheGlobalsAndTheYearMenus)
{
    // Month 7 and period 4 differ so that a mix-up of the two columns would show in SystemMonth.
    setSystemSettings(QStringLiteral("Rate, Currency, VatType, ChequePrinting, OBalDate, YearEnd, YearEnd1, "
                                     "YearEnd2, YearEnd3, YearEnd4, CurrentMonth, CurrentPeriod"),
                      {0.175f, 2, QStringLiteral("C"), true, QDate(2026, 3, 31), true, false, QVariant(),
                       true, true, 7, 4});
    // Load_System_Settings also runs the version check, so a current version keeps the warning box
    // out of this test.
    DataConnection.execute(QStringLiteral("UPDATE Settings1 SET CheckMonth = 1, Version = ?"), {kOurCode});
    DataConnection.execute(QStringLiteral("INSERT INTO CompanyDetails (CompanyName) VALUES ('Byrne & Co')"));
    std::vector<YearMenus> seen;
    // The hook refers to the local vector, so the previous hook is put back straight after the
    // load, before any assertion can leave the test.
    const YearMenusHook previous = setYearMenusHook([&](const YearMenus &m) { seen.push_back(m); });

    Load_System_Settings();
    setYearMenusHook(previous);

    // The comparison needs no tolerance, since a float widened to a double and narrowed again
    // keeps its value.
    EXPECT_EQ(CurrencyRate, 0.175f);
    EXPECT_EQ(BaseCurrency, 2);
    EXPECT_EQ(SystemVatType, QStringLiteral("C"));
    EXPECT_TRUE(ChequePrintingOn);
    EXPECT_EQ(OpeningBalanceDate, QDate(2026, 3, 31));
    EXPECT_EQ(OBalDateText, QStringLiteral("31/03/2026"));
    EXPECT_EQ(SystemMonth, 7);
    EXPECT_TRUE(CheckMonthFlag);
    EXPECT_EQ(PracticeName, QStringLiteral("Byrne & Co"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].mnuFileLastYear);
    EXPECT_FALSE(seen[0].mnuYearBeforeLast);
    EXPECT_FALSE(seen[0].mnuYearBeforeLast1); // Null
    EXPECT_TRUE(seen[0].mnuYearBeforeLast2);
    EXPECT_TRUE(Is_Year_End_Flag_Set());
}

TEST_F(DataConnectionTest, EmptyOpeningDateAndPracticeNameAndMissingSettingsRow)
{
    // Stale values are put into the globals below, so that finding them empty afterwards proves
    // the load cleared them and not that they were never filled.
    setSystemSettings(QStringLiteral("OBalDate, YearEnd, CurrentMonth"), {QVariant(), false, 3});
    OBalDateText = QStringLiteral("stale");
    OpeningBalanceDate = QDate(2020, 1, 1);
    PracticeName = QStringLiteral("stale");
    Load_System_Settings();
    EXPECT_TRUE(OBalDateText.isEmpty());
    EXPECT_FALSE(OpeningBalanceDate.isValid());
    EXPECT_TRUE(PracticeName.isEmpty());
    EXPECT_FALSE(Is_Year_End_Flag_Set());

    // Without a settings row the globals keep what they held; the version check still runs.
    DataConnection.execute(QStringLiteral("DELETE FROM SystemSettings"));
    // CheckMonth and Version are in Settings1, not in the deleted row, so they are still read: the
    // flag turns false and version 0 is raised to kOurCode.
    DataConnection.execute(QStringLiteral("UPDATE Settings1 SET CheckMonth = 0, Version = 0"));
    // The row deleted above held month 3, so a 9 afterwards can only be the value set here.
    SystemMonth = 9;
    SystemVatType = QStringLiteral("I");
    Load_System_Settings();
    EXPECT_EQ(SystemMonth, 9);
    EXPECT_EQ(SystemVatType, QStringLiteral("I"));
    EXPECT_FALSE(CheckMonthFlag);
    EXPECT_EQ(storedVersion().toInt(), kOurCode);
}

} // namespace

namespace {

TEST_F(DataConnectionTest, AStartBesideAPosterTakesNoWriteLockWhenTheVersionIsCurrent)
{
    // Another workstation holds the write lock for the whole check; the waits are short here.
    DataConnection.execute(QStringLiteral("UPDATE Settings1 SET Version = ?"), {kOurCode});
    // A second connection to the same file plays the other workstation. Its uncommitted update
    // keeps the write lock until the commit further down.
    platform::db::Connection poster;
    poster.open(mainDataFile());
    platform::db::TransactionGuard posting(poster);
    poster.execute(QStringLiteral("UPDATE Counters SET BankRecLink = BankRecLink + 1"));
    platform::db::OpenSettings shortWaits = platform::db::openSettings();
    // The wait of 300 ms is longer than the 250 ms allowed below, so a check that asked for the
    // held write lock would overrun the limit and be noticed.
    shortWaits.busyWaitMs = 300;
    const platform::db::OpenSettings saved = platform::db::openSettings();
    platform::db::setOpenSettings(shortWaits);
    // The connection is opened again to take up the short wait; the saved settings return at once
    // so that later connections are not affected.
    Open_Data_Connection();
    platform::db::setOpenSettings(saved);
    QElapsedTimer t;
    t.start();
    EXPECT_NO_THROW(Check_Data_Version());
    EXPECT_LT(t.elapsed(), 250) << "the check waited for the write lock";
    EXPECT_EQ(storedVersion().toInt(), kOurCode);
    // A lower one is still raised, once the lock is free.
    posting.commit();
    // This update needs the write lock itself, so it must come after the poster's commit.
    DataConnection.execute(QStringLiteral("UPDATE Settings1 SET Version = ?"), {kOurCode - 1});
    Check_Data_Version();
    EXPECT_EQ(storedVersion().toInt(), kOurCode);
}

TEST_F(DataConnectionTest, AProgramEndingWithTheSharedConnectionOpenEndsCleanly)
{
    testsupport::SecondProcess program(QStringLiteral("common-left-open"));
    ASSERT_TRUE(program.start());
    EXPECT_TRUE(program.waitForLine(QStringLiteral("open"))) << program.errorOutput().toStdString();
    ASSERT_TRUE(program.finish());
    EXPECT_EQ(program.exitCode(), 0) << program.errorOutput().toStdString();
    // An exit code of 0 alone would miss a fault that was only written to the error output during
    // the teardown.
    EXPECT_FALSE(program.errorOutput().contains(QStringLiteral("ERROR")))
        << program.errorOutput().toStdString();
}

} // namespace
