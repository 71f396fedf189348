// The time windows' postings: sides, numbers and balances of a transfer, a write-off and a memo, every one
// checked against the matters' time ledgers and the ledger invariant; a negative line brought forward
// keeps its sign; totals come from the stored amounts; a transfer is all or nothing.
#include "LedgerInvariant.h"

#include "common/DataConnection.h"
#include "posting/LedgerLines.h"
#include "posting/TimePosting.h"
#include "posting/Writers.h"
#include "support/MessageScript.h"
#include "support/TestFolders.h"
#include "time/TimeLedger.h"

#include <gtest/gtest.h>

using platform::runtime::Currency;
using namespace timerec;

namespace {

// SetUp creates both matters with zero balances. NOP000001, used further down, is not among them
// and stands for a matter that does not exist.
const QString kFromMatter = QStringLiteral("ABC001001");
const QString kToMatter = QStringLiteral("ABC001002");

// Amounts hold four decimals, so raw(666667) is 66.6667; the tests need such values to tell a
// stored amount from its two-decimal text.
Currency raw(qint64 tenThousandths)
{
    return Currency::fromRaw(tenThousandths);
}

// Each test starts with two matters without time and the two nominal accounts that time is posted
// to, and builds its entries through charge(). Balances are then read back from the tables, not
// from the results of the postings.
class TimeLedgerTest : public testsupport::TolvaneTest
{
protected:
    void SetUp() override
    {
        // The base goes first, then the data path, then the connection: all the rows below are
        // written through that connection.
        TolvaneTest::SetUp();
        common::DataPath = dataPlace();
        common::Open_Data_Connection();
        common::CurrentUser = QStringLiteral("ANN");
        // The tests do not rely on the starting number; they take the one charge() returns and
        // count on from it.
        conn().execute(
            QStringLiteral("INSERT INTO SystemSettings (TransNumber, Dummy, CurrentPeriod, TimeUnit) "
                           "VALUES (1, 0, 1, 6)"));
        // 7503 carries the time of all matters and 7504 the opposite amount, which
        // expectLedgersAgree() checks.
        for (const char *code : {"7503", "7504"})
            conn().execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) "
                                          "VALUES (?, 'Time', 'N', 0)"),
                           {QLatin1String(code)});
        for (const QString &m : {kFromMatter, kToMatter})
            conn().execute(QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Status, "
                                          "Fee_Earner, Office_Bal, Client_Bal, Time_Bal, UserName, Process) "
                                          "VALUES (?, 'ABC001', 'O', 'JS', 0, 0, 0, '', 0)"),
                           {m});
    }
    void TearDown() override
    {
        // Runs before the base takes the practice down, while the tables can still be read. With a
        // transaction still open the figures could be half written, so the check is left out then.
        if (conn().isOpen() && !conn().inTransaction())
            postingtest::expectLedgerInvariant(conn());
        TolvaneTest::TearDown();
    }
    static platform::db::Connection &conn() { return common::DataConnection; }
    // The statement must have exactly one placeholder, filled with the key, and give one amount.
    static Currency money(const QString &sql, const QString &key)
    {
        return platform::db::currencyOf(conn().scalar(sql, {key}));
    }
    // The balance kept on the matter, which the postings update; ledgerOf() works out the same
    // figure from the lines.
    static Currency timeBal(const QString &matter)
    {
        return money(QStringLiteral("SELECT Time_Bal FROM Matter_Details WHERE Number = ?"), matter);
    }
    static Currency nominal(const QString &code)
    {
        return money(QStringLiteral("SELECT Balance FROM Nominal WHERE Code = ?"), code);
    }
    // The matter's time ledger by its lines: debits less credits.
    static Currency ledgerOf(const QString &matter)
    {
        // A debit of 100 and a credit of 30 give 70, and a matter without lines gives zero instead
        // of null. The join uses the sub-number too, so that a line meets its own transaction row
        // and no other of the same number.
        return money(
            QStringLiteral("SELECT COALESCE(SUM(CASE WHEN l.DebitCredit = 'D' THEN t.Net ELSE -t.Net "
                           "END), 0) FROM TimeTrans l JOIN Transactions t ON t.Number = "
                           "l.TransLink AND t.SubNumber = l.SubLink WHERE l.MatterRef = ?"),
            matter);
    }
    // Posts one entry dated 1 June 2026 with time and cost derived from the units: 2 units make 12
    // minutes and a cost of 20, 3 units make 18 and 30. The amount is independent of them. A
    // refused posting fails the test but does not stop it.
    static qint32 charge(Currency amount, int units = 2, const QString &matter = kFromMatter)
    {
        const posting::RowResult r = posting::Post_Time_Entry(
            {QStringLiteral("JS"), matter, QStringLiteral("01/06/2026"), QStringLiteral("Work"),
             QStringLiteral("R1"), 23, units, units * 6, amount, Currency::fromUnits(units * 10), 1});
        EXPECT_TRUE(r.posted()) << r.reason.toStdString();
        return r.transNumber;
    }
    // A negative time line brought forward: "UC" on the credit side, open.
    static void creditBroughtForward(Currency amount)
    {
        // The time line and both nominal lines are committed together, since the ledgers agree
        // only when all three are there.
        platform::db::TransactionGuard unit(conn());
        // A fixed number well above those the charges get, so the two cannot collide; it also
        // means one call per test.
        const qint32 n = 900001;
        posting::LedgerLines lines(conn(), {QDate(2026, 4, 1), QStringLiteral("Balance Brought Forward"),
                                            QStringLiteral("Bal"), QStringLiteral("0"), Currency(), amount, n,
                                            0, posting::TransType::TimeTransferOut});
        lines.time(kFromMatter, posting::Side::Credit,
                   {1, 0, QStringLiteral("JS"), posting::TimeStatus::Unbilled, Currency(), 1, 6});
        // The sides are the reverse of a charge's: 7503 goes down with the matter's balance and
        // 7504 moves the other way.
        lines.nominal(QStringLiteral("7503"), posting::Side::Credit);
        lines.nominal(QStringLiteral("7504"), posting::Side::Debit);
        unit.commit();
    }
    // Looks up by transaction number alone, which is enough for entries from charge(), as each has
    // a number of its own.
    static qint64 statusOf(qint32 number)
    {
        return conn()
            .scalar(QStringLiteral("SELECT Status FROM TimeTrans WHERE TransLink = ?"), {number})
            .toLongLong();
    }
    void expectLedgersAgree()
    {
        // The stored balance of each matter must equal the sum of its lines.
        for (const QString &m : {kFromMatter, kToMatter})
            EXPECT_EQ(ledgerOf(m), timeBal(m)) << m.toStdString();
        // Holds because no test puts time on a third matter; one that did would have to be added
        // to this sum.
        EXPECT_EQ(nominal(QStringLiteral("7503")), timeBal(kFromMatter) + timeBal(kToMatter));
        EXPECT_EQ(nominal(QStringLiteral("7504")), -nominal(QStringLiteral("7503")));
        postingtest::expectLedgerInvariant(conn());
    }
    // The posting date is 20 June while the entries are of 1 June, so a test can see which of the
    // two a written line took.
    TimeLine line(const QString &matter, const char *details) const
    {
        return {matter, QDate(2026, 6, 20), QLatin1String(details), QStringLiteral("TR1")};
    }
};

// Two of three entries move. Each gets a copy on the other matter under its own number, and one
// closing credit on the from matter takes off their total.
TEST_F(TimeLedgerTest, ATransferMovesEachEntryAndCreditsTheFromMatterWithTheStoredTotal)
{
    const qint32 first = charge(raw(1000000));    // 100.00
    const qint32 second = charge(raw(666667), 3); // 66.6667, listed as 66.67
    charge(raw(500000));                          // stays
    QVector<OpenTimeEntry> open = Load_Open_Time_Entries(kFromMatter);
    ASSERT_EQ(open.size(), 3);
    // The three charges took first to first + 2. The transfer then uses next and next + 1 for the
    // copies and next + 2 for the closing credit.
    const qint32 next = first + 3;
    const TimeLedgerResult r =
        Post_Time_Transfer({open.at(0), open.at(1)}, line(kFromMatter, "Time Transfer"), kToMatter);
    ASSERT_TRUE(r.posted()) << r.refusal.toStdString();
    EXPECT_EQ(r.numbers, (QVector<qint32>{next, next + 1, next + 2})) << "k + 1 numbers";
    // Status 7 marks an entry as transferred, which takes it out of the open list.
    EXPECT_EQ(statusOf(first), 7);
    EXPECT_EQ(statusOf(second), 7);
    // 100.0000 and 66.6667 make 166.6667. Adding the listed 66.67 instead would give 166.67 and
    // leave the from matter at 49.9967, not 50.
    EXPECT_EQ(timeBal(kToMatter), raw(1666667)) << "the entries' own four-decimal amounts";
    EXPECT_EQ(timeBal(kFromMatter), raw(500000)) << "credited with the same total, not the two-decimal text";
    // The copy of the second entry: a debit on the other matter that keeps the 3 units and the
    // date of the work, not the date of the transfer, and is open again with status 0.
    const platform::db::Recordset copy = conn().query(
        QStringLiteral("SELECT t.Type, t.Details, t.Date, l.* FROM Transactions t JOIN TimeTrans l ON "
                       "l.TransLink = t.Number WHERE t.Number = ?"),
        {next + 1});
    EXPECT_EQ(copy.text(QStringLiteral("Type")), QStringLiteral("UD"));
    EXPECT_EQ(copy.text(QStringLiteral("MatterRef")), kToMatter);
    EXPECT_EQ(copy.text(QStringLiteral("DebitCredit")), QStringLiteral("D"));
    EXPECT_EQ(copy.integer(QStringLiteral("Units")), 3);
    EXPECT_EQ(copy.integer(QStringLiteral("Status")), 0);
    EXPECT_EQ(copy.date(QStringLiteral("Date")), QDate(2026, 6, 1));
    // The closing credit adds up both entries: 2 and 3 units make 5, 12 and 18 minutes make 30,
    // and costs of 20 and 30 make 50. It has status 7 itself, so it is not listed as open time.
    const platform::db::Recordset closing = conn().query(
        QStringLiteral("SELECT t.Type, t.Net, l.* FROM Transactions t JOIN TimeTrans l ON l.TransLink = "
                       "t.Number WHERE t.Number = ?"),
        {next + 2});
    EXPECT_EQ(closing.text(QStringLiteral("Type")), QStringLiteral("UC"));
    EXPECT_EQ(closing.text(QStringLiteral("DebitCredit")), QStringLiteral("C"));
    EXPECT_EQ(closing.integer(QStringLiteral("Status")), 7);
    EXPECT_EQ(closing.integer(QStringLiteral("Units")), 5);
    EXPECT_EQ(closing.integer(QStringLiteral("ActualTime")), 30);
    EXPECT_EQ(closing.currency(QStringLiteral("CostAmount")), Currency::fromUnits(50));
    // The entry of 50 that was not chosen stays open, and the two copies are open on the other
    // matter.
    EXPECT_EQ(Load_Open_Time_Entries(kFromMatter).size(), 1);
    EXPECT_EQ(Load_Open_Time_Entries(kToMatter).size(), 2);
    expectLedgersAgree();
}

// However many entries are written off, one number is used and one line written; the entries
// themselves only change to status 6.
TEST_F(TimeLedgerTest, AWriteOffIsOneCreditInTheMattersFeeEarnersName)
{
    const qint32 a = charge(Currency::fromUnits(40));
    const qint32 b = charge(Currency::fromUnits(60));
    // Entries a and b were posted last, so the write-off takes the number after b.
    const qint32 next = b + 1;
    const TimeLedgerResult r =
        Post_Time_Write_Off(Load_Open_Time_Entries(kFromMatter), line(kFromMatter, "Time Written Off"));
    ASSERT_TRUE(r.posted()) << r.refusal.toStdString();
    EXPECT_EQ(r.numbers, QVector<qint32>{next});
    EXPECT_EQ(statusOf(a), 6);
    EXPECT_EQ(statusOf(b), 6);
    EXPECT_EQ(timeBal(kFromMatter), Currency());
    const platform::db::Recordset wo = conn().query(
        QStringLiteral("SELECT t.Type, t.Net, l.* FROM Transactions t JOIN TimeTrans l ON l.TransLink = "
                       "t.Number WHERE t.Number = ?"),
        {next});
    EXPECT_EQ(wo.text(QStringLiteral("Type")), QStringLiteral("UL"));
    // 40 and 60 make the 100 credited, and 2 units from each entry make the 4 below.
    EXPECT_EQ(wo.currency(QStringLiteral("Net")), Currency::fromUnits(100));
    EXPECT_EQ(wo.text(QStringLiteral("DebitCredit")), QStringLiteral("C"));
    EXPECT_EQ(wo.integer(QStringLiteral("Status")), 6);
    EXPECT_EQ(wo.text(QStringLiteral("FeeEarner")), QStringLiteral("JS"));
    EXPECT_EQ(wo.integer(QStringLiteral("Units")), 4);
    EXPECT_EQ(wo.integer(QStringLiteral("Multiplier")), 0);
    // The write-off reverses the nominal side as well, so no time remains on the account.
    EXPECT_EQ(nominal(QStringLiteral("7503")), Currency());
    EXPECT_TRUE(Load_Open_Time_Entries(kFromMatter).isEmpty());
    expectLedgersAgree();
}

// A credit of 30 is open beside a charge of 100. Losing its sign anywhere would give 130 instead
// of 70.
TEST_F(TimeLedgerTest, ANegativeLineBroughtForwardKeepsItsSign)
{
    creditBroughtForward(Currency::fromUnits(30));
    charge(Currency::fromUnits(100));
    const QVector<OpenTimeEntry> open = Load_Open_Time_Entries(kFromMatter);
    ASSERT_EQ(open.size(), 2);
    EXPECT_EQ(Time_Totals(open).amount, Currency::fromUnits(70));
    // Both entries move, so the from matter ends at zero only if the credit is carried over as a
    // credit.
    ASSERT_TRUE(Post_Time_Transfer(open, line(kFromMatter, "Time Transfer"), kToMatter).posted());
    EXPECT_EQ(timeBal(kFromMatter), Currency());
    EXPECT_EQ(timeBal(kToMatter), Currency::fromUnits(70));
    expectLedgersAgree();
    // The copies are loaded afresh from the other matter: the moved credit must still count as
    // negative there, or writing off would miss zero.
    ASSERT_TRUE(
        Post_Time_Write_Off(Load_Open_Time_Entries(kToMatter), line(kToMatter, "Time Written Off")).posted());
    EXPECT_EQ(timeBal(kToMatter), Currency());
    expectLedgersAgree();
}

// The lock error comes after part of the transfer has been written, so the test shows that the
// earlier writes are undone too.
TEST_F(TimeLedgerTest, ATransferCancelledPartWayLeavesNothingMoved)
{
    charge(Currency::fromUnits(100));
    charge(Currency::fromUnits(50));
    const QVector<OpenTimeEntry> open = Load_Open_Time_Entries(kFromMatter);
    testsupport::MessageScript script;
    // Answers the message about the lock with Cancel, which ends the posting instead of trying
    // again.
    script.answer(platform::ui::MsgResult::vbCancel, QStringLiteral("Another user has locked the table"));
    int writes = 0;
    posting::WriteHookScope hook([&](const QString &table) {
        // The first write to Transactions goes through and the second fails. The count passes 2
        // after that, so a retry would not be stopped and the transfer would succeed.
        if (table == QStringLiteral("Transactions") && ++writes == 2)
            throw platform::db::DbError(platform::db::ErrorCategory::TableLocked, 1,
                                        QStringLiteral("locked"));
    });
    const TimeLedgerResult r = Post_Time_Transfer(open, line(kFromMatter, "Time Transfer"), kToMatter);
    EXPECT_FALSE(r.posted());
    // The full 100 and 50 are still on the from matter and both entries are still open.
    EXPECT_EQ(timeBal(kFromMatter), Currency::fromUnits(150));
    EXPECT_EQ(timeBal(kToMatter), Currency());
    EXPECT_EQ(Load_Open_Time_Entries(kFromMatter).size(), 2);
    expectLedgersAgree();
}

TEST_F(TimeLedgerTest, RefusedPostingsWriteNothing)
{
    charge(Currency::fromUnits(100));
    const QVector<OpenTimeEntry> open = Load_Open_Time_Entries(kFromMatter);
    // Three refusals: no entries chosen, a transfer to the same matter, and a matter that does not
    // exist.
    EXPECT_FALSE(Post_Time_Transfer({}, line(kFromMatter, "x"), kToMatter).posted());
    EXPECT_FALSE(Post_Time_Transfer(open, line(kFromMatter, "x"), kFromMatter).posted());
    EXPECT_FALSE(Post_Time_Transfer(open, line(kFromMatter, "x"), QStringLiteral("NOP000001")).posted());
    // Another user wrote the entry off meanwhile: the list's copy is stale.
    ASSERT_TRUE(Post_Time_Write_Off(open, line(kFromMatter, "x")).posted());
    // The list still shows the entry as open although the write-off above closed it. Accepting it
    // a second time would bring the balance to minus 100.
    const TimeLedgerResult again = Post_Time_Write_Off(open, line(kFromMatter, "x"));
    EXPECT_FALSE(again.posted());
    EXPECT_FALSE(again.refusal.isEmpty());
    EXPECT_EQ(timeBal(kFromMatter), Currency());
    expectLedgersAgree();
}

// A memo shares the tables of the time entries but has no amount and no units, so the balance of
// 100 from the charge must not change.
TEST_F(TimeLedgerTest, AMemoIsOneLineThatMovesNothing)
{
    charge(Currency::fromUnits(100));
    const TimeLedgerResult r = Post_Time_Memo({kFromMatter, QDate(2026, 6, 3), QStringLiteral("Memo"), {}});
    ASSERT_TRUE(r.posted());
    const platform::db::Recordset m = conn().query(
        QStringLiteral("SELECT t.Type, t.VatCode, t.Net, t.Vat, t.Reference, l.* FROM Transactions t JOIN "
                       "TimeTrans l ON l.TransLink = t.Number WHERE t.Number = ?"),
        {r.numbers.at(0)});
    EXPECT_EQ(m.text(QStringLiteral("Type")), QStringLiteral("MM"));
    EXPECT_EQ(m.text(QStringLiteral("VatCode")), QStringLiteral("1"));
    EXPECT_EQ(m.currency(QStringLiteral("Net")), Currency());
    EXPECT_EQ(m.text(QStringLiteral("DebitCredit")), QStringLiteral("D"));
    // Status 2 keeps the memo out of the open time, unlike the 0 of an open entry.
    EXPECT_EQ(m.integer(QStringLiteral("Status")), 2);
    EXPECT_EQ(m.integer(QStringLiteral("Units")), 0);
    // No nominal line is written at all, not even one of zero.
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM NominalTrans WHERE TransLink = ?"),
                          {r.numbers.at(0)})
                  .toInt(),
              0);
    EXPECT_EQ(timeBal(kFromMatter), Currency::fromUnits(100));
    EXPECT_EQ(Load_Open_Time_Entries(kFromMatter).size(), 1) << "a memo is not open time";
    // A memo needs an existing matter just as a transfer does.
    EXPECT_FALSE(Post_Time_Memo({QStringLiteral("NOP000001"), QDate(2026, 6, 3), QStringLiteral("Memo"), {}})
                     .posted());
    expectLedgersAgree();
}

} // namespace
