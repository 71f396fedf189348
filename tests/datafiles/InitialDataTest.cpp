// The rows of a new practice.
#include "DataFilesTestSupport.h"

#include "datafiles/FileNames.h"
#include "datafiles/InitialData.h"
#include "datafiles/Schema.h"
#include "platform/crypto/Password.h"

#include <gtest/gtest.h>

namespace datafiles::test {
namespace {

using platform::db::Connection;
using platform::db::DbError;
using platform::db::TransactionGuard;

// Runs the routines that fill a new practice's tables against a freshly opened main file and reads
// the rows back with SQL. Some tests go through initAndCommit, which wraps Init_New_Data in a
// transaction and commits it; others call a single Init_ step directly on the connection. Where
// existing data matters, rows are planted before the call, with values that differ from those the
// step would write, so that keeping and replacing can be told apart. The date is a fixed one
// passed in, which lets the take-on and start dates be compared exactly.
const QDate kToday(2024, 4, 5);

// Keeps the calls as texts in one list, so a test can check their order as well as their number:
// show with the caption Setting Up System Client and maximum 5 is kept as "show Setting Up System
// Client 5".
struct RecordedProgress : InitProgress
{
    QStringList events;
    void show(const QString &caption, int maximum) override
    {
        events << QStringLiteral("show %1 %2").arg(caption).arg(maximum);
    }
    void step() override { events << QStringLiteral("step"); }
    void close() override { events << QStringLiteral("close"); }
};

class DataFilesInitialDataTest : public ::testing::Test
{
protected:
    // Opening the main file is all the setup needed: the tests insert into its tables straight
    // afterwards.
    void SetUp() override { conn.open(folder.path(kMainFile)); }

    // Init_New_Data works inside the caller's transaction and leaves the commit to it. Without the
    // commit here, the guard would undo the rows at the end of this method and the tests would
    // read empty tables.
    void initAndCommit(const QString &password = QStringLiteral("SECRET1"), InitProgress *progress = nullptr)
    {
        TransactionGuard unit(conn);
        Init_New_Data(unit, password, kToday, progress);
        unit.commit();
    }
    // Also reads min, max and single column values, not just counts. A NULL comes out of toInt as
    // 0, so where NULL and 0 must be told apart a test has to use isNull instead.
    int count(const QString &sql, const QVector<QVariant> &params = {})
    {
        return one(conn, sql, params).toInt();
    }

    // Declared before the connection, so it is destroyed after it: the connection to the file goes
    // first, then the folder holding the file.
    DataFolder folder;
    Connection conn;
};

TEST_F(DataFilesInitialDataTest, ManagerHoldsEveryRightAndAHashedPassword)
{
    initAndCommit();
    auto rs = conn.query(QStringLiteral("SELECT * FROM Users"));
    // An ASSERT, since the reads below need a current row.
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("UserName")), QStringLiteral("MANAGER"));
    EXPECT_EQ(rs.text(QStringLiteral("FullName")), QStringLiteral("MANAGER"));
    EXPECT_FALSE(rs.yesNo(QStringLiteral("Active")));
    EXPECT_EQ(rs.integer(QStringLiteral("Process")), 5);
    const QString stored = rs.text(QStringLiteral("Password"));
    // Differing from the clear text is not enough, as any mangled text would pass. The stored
    // value must also be recognised as a hash, admit the right password and turn away a wrong one.
    EXPECT_NE(stored, QStringLiteral("SECRET1"));
    EXPECT_TRUE(platform::crypto::isPasswordHash(stored));
    EXPECT_TRUE(platform::crypto::verifyPassword(stored, QStringLiteral("SECRET1")));
    EXPECT_FALSE(platform::crypto::verifyPassword(stored, QStringLiteral("SECRET2")));
    const QStringList rights = userRightColumns();
    // Pins the size of the list first: with an empty or shortened list the loop below would pass
    // while checking few rights or none.
    ASSERT_EQ(rights.size(), 25);
    for (const QString &right : rights)
        EXPECT_EQ(rs.integer(right), 1) << right.toStdString();
}

TEST_F(DataFilesInitialDataTest, ExistingManagerIsLeftAlone)
{
    // The planted row differs from a new one in the columns checked below: Boss against MANAGER,
    // Active 1 against false, Process 0 against 5, CliTrans 0 against 1. Any overwriting would
    // therefore show.
    conn.execute(QStringLiteral("INSERT INTO Users (UserName, FullName, Password, Active, Process, CliTrans) "
                                "VALUES ('MANAGER', 'Boss', 'kept', 1, 0, 0)"));
    initAndCommit(QString()); // no password is needed when the row exists
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Users")), 1);
    auto rs = conn.query(QStringLiteral("SELECT * FROM Users"));
    EXPECT_EQ(rs.text(QStringLiteral("FullName")), QStringLiteral("Boss"));
    EXPECT_EQ(rs.text(QStringLiteral("Password")), QStringLiteral("kept"));
    EXPECT_EQ(rs.integer(QStringLiteral("Active")), 1);
    EXPECT_EQ(rs.integer(QStringLiteral("Process")), 0);
    EXPECT_EQ(rs.integer(QStringLiteral("CliTrans")), 0);
}

TEST_F(DataFilesInitialDataTest, EmptyFirstPasswordIsRefusedBeforeAnyRowIsWritten)
{
    {
        TransactionGuard unit(conn);
        // With no MANAGER row present the password is required, and its absence is reported as
        // std::invalid_argument rather than as a DbError. The guard then ends without a commit,
        // before the tables are counted.
        EXPECT_THROW(Init_New_Data(unit, QString(), kToday), std::invalid_argument);
    }
    // Table names cannot be bound as parameters, so each is put into the statement text; they come
    // from this fixed list.
    for (const char *table : {"Users", "Vat_Rates", "PeriodicDetails", "Nominal", "Client_Details"})
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))), 0) << table;
}

TEST_F(DataFilesInitialDataTest, VatCodesOneToTenReplaceWhatWasThereEachWithARate)
{
    // Code 3 lies inside the range 1 to 10 and code 12 outside it. Afterwards 3 must have lost its
    // details and its rate of 0.2, and 12 must be gone, or the count would be 11.
    conn.execute(QStringLiteral("INSERT INTO Vat_Rates (Code, Details, Rate) VALUES (3, 'Standard', 0.2)"));
    conn.execute(QStringLiteral("INSERT INTO Vat_Rates (Code, Details, Rate) VALUES (12, 'Old', 0.1)"));
    initAndCommit();
    auto rs = conn.query(QStringLiteral("SELECT Code, Details, Rate FROM Vat_Rates ORDER BY Code"));
    ASSERT_EQ(rs.recordCount(), 10);
    // The counter moves in step with the rows, which are sorted by code, so a gap or a duplicate
    // shows as a mismatch.
    for (int code = 1; !rs.eof(); rs.moveNext(), ++code) {
        EXPECT_EQ(rs.integer(QStringLiteral("Code")), code);
        EXPECT_EQ(rs.text(QStringLiteral("Details")), code == 1 ? QStringLiteral("Exempt") : QString());
        // Checked before the value, because a NULL converted to a double also gives 0.0 and would
        // pass the next line.
        ASSERT_FALSE(rs.isNull(QStringLiteral("Rate"))) << code;
        EXPECT_EQ(rs.value(QStringLiteral("Rate")).toDouble(), 0.0);
    }
}

TEST_F(DataFilesInitialDataTest, PeriodsAndStandingJournalSlots)
{
    // Slot 31 lies beyond the last slot and slot 2 within the range. The first must disappear and
    // the second must come back blank.
    conn.execute(
        QStringLiteral(R"(INSERT INTO StandingJournals (Number, NomCode, Amount) VALUES (31, '0050', 5))"));
    conn.execute(
        QStringLiteral(R"(INSERT INTO StandingJournals (Number, NomCode, Amount) VALUES (2, '0050', 5))"));
    initAndCommit();
    // Periods run from 0 to 12, both included, which makes 13 rows.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PeriodicDetails")), 13);
    EXPECT_EQ(count(QStringLiteral("SELECT min(PeriodNumber) FROM PeriodicDetails")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT max(PeriodNumber) FROM PeriodicDetails")), 12);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PeriodicDetails WHERE TransNumber = 0")), 13);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StandingJournals")), 30);
    // Together with the total of 30 above, this leaves no room for a row outside 1 to 30 or one
    // still holding a code or an amount.
    EXPECT_EQ(count(QStringLiteral(R"(SELECT count(*) FROM StandingJournals WHERE Number BETWEEN 1 AND 30 )"
                                   "AND NomCode IS NULL AND Amount = 0")),
              30);
}

TEST_F(DataFilesInitialDataTest, ControlAccountsAddedWhereMissing)
{
    // Differs from a new account in description and control flag, so the row for 8200 in the
    // expected list shows that an existing account is kept as it is while the other nine are added
    // around it.
    conn.execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, ControlAccount) "
                                "VALUES ('8200', 'My VAT', 'N', 0)"));
    RecordedProgress progress;
    TransactionGuard unit(conn);
    Init_Nominal_Accounts(conn, &progress);
    unit.commit();

    struct Row
    {
        const char *code;
        const char *description;
        const char *type;
        int control;
    };
    // Must stay in ascending order of code, as the loop below walks it side by side with the
    // sorted query. Descriptions are compared letter for letter.
    const Row expected[] = {
        {"0050", "Costs Control Account", "N", 1},
        {"4150", "Bad Debts Control Account", "N", 1},
        {"4999", "Result for Last Year", "N", 1},
        {"7500", "Office Control Account", "N", 1},
        {"7501", "VAT Supense Account", "V", 1},
        {"7503", "Time Control Account", "N", 1},
        {"7504", "Time Supense Account", "N", 1},
        {"8000", "Client Control Account", "N", 1},
        {"8200", "My VAT", "N", 0},
        {"9000", "Suppliers Control Account", "G", 1},
    };
    auto rs = conn.query(QStringLiteral("SELECT Code, Description, TransType, ControlAccount FROM Nominal "
                                        "ORDER BY Code"));
    ASSERT_EQ(rs.recordCount(), 10);
    for (const Row &row : expected) {
        EXPECT_EQ(rs.text(QStringLiteral("Code")), QLatin1String(row.code));
        EXPECT_EQ(rs.text(QStringLiteral("Description")), QLatin1String(row.description));
        EXPECT_EQ(rs.text(QStringLiteral("TransType")), QLatin1String(row.type));
        EXPECT_EQ(rs.integer(QStringLiteral("ControlAccount")), row.control) << row.code;
        rs.moveNext();
    }
    // Ten steps are expected although only nine rows are added: the account already present counts
    // as a step too, so the bar still reaches its maximum of 10.
    QStringList want{QStringLiteral("show Setting Up Nominal Ledger 10")};
    for (int i = 0; i < 10; ++i)
        want << QStringLiteral("step");
    want << QStringLiteral("close");
    EXPECT_EQ(progress.events, want);
}

TEST_F(DataFilesInitialDataTest, SystemClientWithItsFourMatters)
{
    RecordedProgress progress;
    initAndCommit(QStringLiteral("SECRET1"), &progress);
    auto client = conn.query(QStringLiteral("SELECT * FROM Client_Details"));
    ASSERT_EQ(client.recordCount(), 1);
    EXPECT_EQ(client.text(QStringLiteral("Reference")), QStringLiteral("ZZZ999"));
    EXPECT_EQ(client.integer(QStringLiteral("LastMatter")), 4);
    EXPECT_EQ(client.text(QStringLiteral("First_Name")), QStringLiteral("**** System Accounts ****"));
    EXPECT_EQ(client.text(QStringLiteral("Last_Name")), QStringLiteral("**** System Accounts ****"));
    EXPECT_EQ(client.date(QStringLiteral("TakeOnDate")), kToday);
    // Ten distinct numbers between 0 and 9 can only mean that each of them is there.
    EXPECT_EQ(
        count(QStringLiteral(R"(SELECT count(DISTINCT Number) FROM ClientsDB WHERE CliReference = 'ZZZ999' )"
                             R"(AND Number BETWEEN 0 AND 9)")),
        10);

    struct Matter
    {
        const char *number;
        const char *description;
        QString memo;
    };
    // A matter number is the client's reference followed by three digits, from ZZZ999001 to
    // ZZZ999004; the last one agrees with LastMatter 4 above. The line break within a memo is
    // stored as CR LF and compared as such.
    const Matter expected[] = {
        {"ZZZ999001", "Interest Account",
         QStringLiteral("Generally used to record interest received on Client Bank Accounts")},
        {"ZZZ999002", "Non Chargable Time", QStringLiteral("Non Chargable Time")},
        {"ZZZ999003", "Non Workable Time", QStringLiteral("Non Workable Time")},
        {"ZZZ999004", "Bank Transfers",
         QStringLiteral("Use to transfer non-specific amounts between bank accounts of same type.\r\n"
                        "Balance should normally be zero.")},
    };
    auto rs = conn.query(QStringLiteral(R"(SELECT * FROM Matter_Details ORDER BY Number)"));
    ASSERT_EQ(rs.recordCount(), 4);
    for (const Matter &m : expected) {
        EXPECT_EQ(rs.text(QStringLiteral("Number")), QLatin1String(m.number));
        EXPECT_EQ(rs.text(QStringLiteral("Reference")), QStringLiteral("ZZZ999"));
        EXPECT_EQ(rs.text(QStringLiteral("Status")), QStringLiteral("O"));
        EXPECT_EQ(rs.date(QStringLiteral("Start_Date")), kToday);
        EXPECT_EQ(rs.text(QStringLiteral("Description")), QLatin1String(m.description));
        EXPECT_EQ(rs.text(QStringLiteral("Memo")), m.memo);
        EXPECT_EQ(rs.integer(QStringLiteral("Office_Bal")) + rs.integer(QStringLiteral("Client_Bal")) +
                      rs.integer(QStringLiteral("Time_Bal")),
                  0);
        rs.moveNext();
    }
    EXPECT_TRUE(progress.events.contains(QStringLiteral("show Setting Up System Client 5")));
    // Three windows are opened and closed in a full run. Their steps add up to 25: 10 for the
    // nominal accounts, 5 for the system client and 10 for the remaining one.
    EXPECT_EQ(progress.events.count(QStringLiteral("close")), 3);
    EXPECT_EQ(progress.events.count(QStringLiteral("step")), 10 + 5 + 10);
}

TEST_F(DataFilesInitialDataTest, ExistingSystemClientGetsNothingAdded)
{
    // The client alone decides. Its row stops the whole step, so matters 002 to 004 are not filled
    // in and LastMatter stays at 1, unlike the nominal accounts, where each missing one is added.
    conn.execute(QStringLiteral("INSERT INTO Client_Details (Reference, LastMatter) VALUES ('ZZZ999', 1)"));
    conn.execute(
        QStringLiteral(R"(INSERT INTO Matter_Details (Number, Reference) VALUES ('ZZZ999001', 'ZZZ999'))"));
    RecordedProgress progress;
    Init_System_Client(conn, kToday, &progress);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Matter_Details")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientsDB")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT LastMatter FROM Client_Details")), 1);
    // The step ends before it opens a window, so there is no close to expect either.
    EXPECT_TRUE(progress.events.isEmpty());
}

TEST_F(DataFilesInitialDataTest, InterestBands)
{
    initAndCommit();
    auto rs = conn.query(QStringLiteral("SELECT BandNumber, Amount FROM InterestBands ORDER BY BandNumber"));
    ASSERT_EQ(rs.recordCount(), 10);
    for (int band = 1; !rs.eof(); rs.moveNext(), ++band) {
        // Band numbers are text padded to two digits, so 1 is "01" and 10 is "10". The padding is
        // what makes the text order of the query equal the numeric order; unpadded, "10" would
        // sort before "2".
        EXPECT_EQ(rs.text(QStringLiteral("BandNumber")),
                  QStringLiteral("%1").arg(band, 2, 10, QLatin1Char('0')));
        // Money in ten-thousandths: -1 is -10000.
        EXPECT_EQ(rs.integer(QStringLiteral("Amount")), band == 1 ? 0 : -10000);
    }
}

TEST_F(DataFilesInitialDataTest, InterestBandsAlreadyPresentAreNotAddedTo)
{
    // A single band is enough to hold the step back: the other nine are not filled in around it.
    conn.execute(QStringLiteral("INSERT INTO InterestBands (BandNumber, Amount) VALUES ('05', 50000)"));
    Init_Interest_Bands(conn);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InterestBands")), 1);
}

TEST_F(DataFilesInitialDataTest, SystemSettingsOfANewPractice)
{
    initAndCommit();
    auto rs = conn.query(QStringLiteral("SELECT * FROM SystemSettings"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.integer(QStringLiteral("Dummy")), 0);
    EXPECT_EQ(rs.integer(QStringLiteral("TransNumber")), 1);
    EXPECT_EQ(rs.text(QStringLiteral("VatType")), QStringLiteral("C"));
    EXPECT_EQ(rs.integer(QStringLiteral("CurrentPeriod")), 1);
    EXPECT_EQ(rs.integer(QStringLiteral("CurrentMonth")), 1);
    EXPECT_EQ(rs.integer(QStringLiteral("Currency")), 2);
    EXPECT_EQ(rs.integer(QStringLiteral("ChequePrinting")), 0);
    EXPECT_EQ(rs.integer(QStringLiteral("YearEnd")), 0);
    // Again in ten-thousandths: 3000 is stored as 30000000.
    EXPECT_EQ(rs.integer(QStringLiteral("S239Limit")), 3000LL * 10000);
    EXPECT_EQ(rs.integer(QStringLiteral("TimeUnit")), 15);
    // A rate of 0 would turn every converted amount into nothing.
    EXPECT_EQ(rs.single(QStringLiteral("Rate")), 1.0f);
}

TEST_F(DataFilesInitialDataTest, SettingsOfAPracticeInUseAreKept)
{
    struct Case
    {
        // Text rather than a number, so that a case can put NULL into the statement; the same goes
        // for the rate.
        const char *transNumber;
        bool reset;
        const char *rate;
        double rateAfter;
    };
    const Case cases[] = {{"5", false, "0.85", 0.85},
                          {"5", false, "0", 1.0},
                          {"5", false, "NULL", 1.0},
                          {"0", true, "NULL", 1.0},
                          {"NULL", true, "0", 1.0}};
    for (const Case &c : cases) {
        // Each case starts from an empty table, so the single row read below is the one it
        // planted.
        conn.execute(QStringLiteral("DELETE FROM SystemSettings"));
        conn.execute(
            QStringLiteral("INSERT INTO SystemSettings (TransNumber, Dummy, VatType, TimeUnit, Rate) "
                           "VALUES (%1, 7, 'I', 6, %2)")
                .arg(QLatin1String(c.transNumber), QLatin1String(c.rate)));
        Init_System_Settings(conn);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SystemSettings")), 1);
        // The planted 7 becomes 0 in every case, even where the other settings are kept.
        EXPECT_EQ(count(QStringLiteral("SELECT Dummy FROM SystemSettings")), 0) << c.transNumber;
        EXPECT_EQ(one(conn, QStringLiteral("SELECT VatType FROM SystemSettings")).toString(),
                  c.reset ? QStringLiteral("C") : QStringLiteral("I"))
            << c.transNumber;
        EXPECT_EQ(count(QStringLiteral("SELECT TimeUnit FROM SystemSettings")), c.reset ? 15 : 6);
        EXPECT_EQ(count(QStringLiteral("SELECT TransNumber FROM SystemSettings")), c.reset ? 1 : 5);
        EXPECT_DOUBLE_EQ(one(conn, QStringLiteral("SELECT Rate FROM SystemSettings")).toDouble(), c.rateAfter)
            << c.transNumber << " " << c.rate;
    }
}

TEST_F(DataFilesInitialDataTest, AFailedStepLeavesNoRowOnceTheCallerRollsBack)
{
    // Dropped before the transaction begins, so that the failure comes partway through
    // Init_New_Data, after other steps have written rows. The table is missing from the list
    // checked below because it can no longer be queried.
    conn.execute(QStringLiteral("DROP TABLE InterestBands"));
    RecordedProgress progress;
    {
        // The block ends without a commit, and it is the guard's destruction that takes the rows
        // back; the counts must therefore come after it.
        TransactionGuard unit(conn);
        EXPECT_THROW(Init_New_Data(unit, QStringLiteral("SECRET1"), kToday, &progress), DbError);
    }
    for (const char *table : {"Users", "Vat_Rates", "PeriodicDetails", "StandingJournals", "Nominal",
                              "Client_Details", "Matter_Details", "ClientsDB", "SystemSettings"})
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))), 0) << table;
    // The progress windows of the steps that ran are all closed again.
    EXPECT_EQ(progress.events.count(QStringLiteral("close")), 2);
}

} // namespace
} // namespace datafiles::test
