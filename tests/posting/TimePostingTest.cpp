// Time posting: the time example's lines and balances on a sheet and as one entry, the sheet's order and
// blank rows, entries refused before anything is written, gone matters, and the row protocol.
#include "PostingFixture.h"

#include "posting/Codes.h"
#include "posting/TimePosting.h"

using namespace postingtest;
using namespace posting;

namespace {

// Posts time charges by two routes, a whole sheet through Post_Time_Sheet and a single entry
// through Post_Time_Entry, and checks that both write the same lines and move the same balances.
// Sheets are built from short entry lists, with dates, references and week numbers derived from
// each entry's position, so a test can tell which rows remain by their references. The other tests
// cover what ends a sheet, what is refused before a number is taken, and what a cancelled lock
// prompt does to the rest of the run. Several tests post more than once to the same matters, so
// later balances include earlier postings.
struct Entry
{
    QString matter;
    qint64 units;
    qint64 charge;
    qint64 cost = 0;
    // Held as text, like the sheet's own field, so that a test can supply something that is not a
    // number.
    QString multiplier = QStringLiteral("1");
};

// Entry i becomes sheet row i, dated 1 June 2026 plus i days, with reference T(i+1) and week 23 +
// i. The second entry is thus 2 June, T2, week 24. An empty list gives a sheet of blank rows.
TimeSheet sheetOf(const QVector<Entry> &entries)
{
    TimeSheet sheet;
    Open_Batch(sheet, kBatchSize);
    for (int i = 0; i < entries.size(); ++i) {
        const Entry &e = entries.at(i);
        // The save call is given no row index, so the sheet must be moved to the right row first.
        sheet.moveTo(i);
        TimeRow row;
        row.Matter = e.matter;
        row.Date = QDate(2026, 6, 1 + i);
        row.Details = QStringLiteral("Work %1").arg(i + 1);
        row.Reference = QStringLiteral("T%1").arg(i + 1);
        row.Charge = money(e.charge);
        row.Units = money(e.units);
        row.Cost = money(e.cost);
        row.Multiplier = e.multiplier;
        row.WeekNumber = static_cast<qint16>(23 + i);
        Save_Batch_Row(sheet, row, kBatchSize);
    }
    return sheet;
}

class TimePostingTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        addMatter(kM1);
        addMatter(kM2);
    }
    static Currency timeBalance(const QString &matter)
    {
        return balance(QStringLiteral("SELECT Time_Bal FROM Matter_Details WHERE Number = ?"), matter);
    }
    // Transactions numbered 900000 and above are left out, so the count covers only the low
    // numbers these tests post under.
    static qint64 transactions()
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number < 900000"));
    }
    // Unless a test passes its own figure, a unit is 6 minutes, so 4 units are stored as 24
    // minutes.
    static BatchResult postSheet(TimeSheet &batch, int minutesPerUnit = 6)
    {
        return Post_Time_Sheet(batch, TransType::TimeCharged, QStringLiteral("FE1"), minutesPerUnit);
    }
};

TEST_F(TimePostingTest, TheTimeExampleOnASheetAndAsOneEntry)
{
    // Both passes use the same matter and database. The second starts from balances the first has
    // already moved, so the checks compare differences.
    for (const bool sheet : {true, false}) {
        SCOPED_TRACE(sheet ? "sheet" : "one entry");
        const Currency before = timeBalance(kM1), control = nominalBalance(QStringLiteral("7503")),
                       suspense = nominalBalance(QStringLiteral("7504"));
        const qint32 number = static_cast<qint32>(nextTransNumber());
        if (sheet) {
            TimeSheet batch = sheetOf({{kM1, 4, 120, 60, QStringLiteral("2")}});
            const BatchResult result = postSheet(batch);
            ASSERT_EQ(result.postedCount(), 1);
            EXPECT_EQ(result.rows.at(0).transNumber, number);
        } else {
            // The single entry takes its date as day-first text and its minutes ready worked out.
            // The 24 given here matches the sheet's 4 units of 6 minutes, which lets both routes
            // share the checks below.
            const RowResult result = Post_Time_Entry(
                {QStringLiteral("FE1"), kM1, QStringLiteral("01/06/2026"), QStringLiteral("Work 1"),
                 QStringLiteral("T1"), 23, 4, 24, money(120), money(60), 2});
            ASSERT_TRUE(result.posted()) << result.reason.toStdString();
            EXPECT_EQ(result.transNumber, number);
        }
        const platform::db::Recordset t = conn().query(
            QStringLiteral("SELECT t.Date, t.Type, t.Net, t.Vat, t.VatCode, t.SubNumber, t.Details, "
                           "t.Reference, l.* FROM Transactions t JOIN TimeTrans l ON l.TransLink = t.Number "
                           "WHERE t.Number = ?"),
            {number});
        ASSERT_EQ(t.recordCount(), 1);
        EXPECT_EQ(t.date(QStringLiteral("Date")), QDate(2026, 6, 1));
        EXPECT_EQ(t.text(QStringLiteral("Type")), QStringLiteral("UI"));
        // The charge is posted as given. The multiplier of 2 is stored on the time line but does
        // not turn 120 into 240.
        EXPECT_EQ(t.currency(QStringLiteral("Net")), money(120));
        EXPECT_EQ(t.currency(QStringLiteral("Vat")), Currency());
        EXPECT_EQ(t.text(QStringLiteral("VatCode")), QStringLiteral("0"));
        EXPECT_EQ(t.integer(QStringLiteral("SubNumber")), 0);
        EXPECT_EQ(t.text(QStringLiteral("Details")), QStringLiteral("Work 1"));
        EXPECT_EQ(t.text(QStringLiteral("Reference")), QStringLiteral("T1"));
        EXPECT_EQ(t.text(QStringLiteral("MatterRef")), kM1);
        EXPECT_EQ(t.integer(QStringLiteral("SubLink")), 0);
        EXPECT_EQ(t.text(QStringLiteral("DebitCredit")), QStringLiteral("D"));
        EXPECT_EQ(t.integer(QStringLiteral("Units")), 4);
        EXPECT_EQ(t.integer(QStringLiteral("ActualTime")), 24);
        EXPECT_EQ(t.integer(QStringLiteral("WeekNumber")), 23);
        EXPECT_EQ(t.integer(QStringLiteral("Multiplier")), 2);
        EXPECT_EQ(t.integer(QStringLiteral("Status")), 0);
        EXPECT_EQ(t.text(QStringLiteral("FeeEarner")), QStringLiteral("FE1"));
        // The cost is only recorded on the line. The matter's time balance moves by the charge of
        // 120, with none of the 60 added.
        EXPECT_EQ(t.currency(QStringLiteral("CostAmount")), money(60));
        EXPECT_EQ(timeBalance(kM1) - before, money(120));
        EXPECT_EQ(nominalBalance(QStringLiteral("7503")) - control, money(120));
        EXPECT_EQ(nominalBalance(QStringLiteral("7504")) - suspense, money(-120));
        // One count covers both sides, so it reaches 2 only when the debit to 7503 and the credit
        // to 7504 are both found with the right side.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NominalTrans WHERE TransLink = ? AND "
                                       "((NomCode = '7503' AND DebitCredit = 'D') OR "
                                       "(NomCode = '7504' AND DebitCredit = 'C'))"),
                        {number}),
                  2);
        expectLedgerInvariant(conn());
    }
}

TEST_F(TimePostingTest, ASheetPostsInOrderAndABlankRowEndsIt)
{
    {
        TimeSheet batch = sheetOf({});
        const BatchResult result = postSheet(batch);
        EXPECT_TRUE(result.rows.isEmpty());
        // The blank row that ends the sheet is itself removed, which is why the sheet is one row
        // shorter although nothing was posted.
        EXPECT_EQ(batch.size(), kBatchSize - 1) << "the blank row was not removed";
        EXPECT_EQ(transactions(), 0);
    }
    TimeSheet batch = sheetOf({{kM1, 1, 10}, {kM2, 2, 20}, {kM1, 3, 30}});
    const BatchResult result = postSheet(batch);
    ASSERT_EQ(result.rows.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(result.rows.at(i).entryNumber, i + 1);
        // Entry numbers count from 1. Transaction numbers also start at 1 here, because the empty
        // sheet above took none.
        EXPECT_EQ(result.rows.at(i).transNumber, i + 1);
    }
    EXPECT_EQ(batch.usedRows(), 0);
    // Three posted rows and the blank row that ended the run have gone, four in all.
    EXPECT_EQ(batch.size(), kBatchSize - 4);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Reference FROM Transactions WHERE Number = 2")).toString(),
              QStringLiteral("T2"));
    // The first and third rows belong to this matter, 10 + 30.
    EXPECT_EQ(timeBalance(kM1), money(40));
}

TEST_F(TimePostingTest, AnEntryThatDoesNotFitIsRefusedBeforeAnythingIsWritten)
{
    struct Case
    {
        const char *what;
        QString date;
        int week, units, minutes, multiplier;
        int errorNumber;
    };
    // 32768 and -32769 lie just outside the signed 16-bit range, and 70000 and 40000 are well
    // beyond it. All four give error 6. The date has the right form but February has no 31st,
    // which gives error 13.
    const Case cases[] = {
        {"minutes", "01/06/2026", 23, 4, 32768, 1, 6}, {"units", "01/06/2026", 23, -32769, 24, 1, 6},
        {"week", "01/06/2026", 70000, 4, 24, 1, 6},    {"multiplier", "01/06/2026", 23, 4, 24, 40000, 6},
        {"date", "31/02/2026", 23, 4, 24, 1, 13},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RowResult result =
            Post_Time_Entry({QStringLiteral("FE1"), kM1, c.date, QStringLiteral("W"), QStringLiteral("R"),
                             c.week, c.units, c.minutes, money(120), money(60), c.multiplier});
        EXPECT_FALSE(result.posted());
        // A single entry reports StoppedByError for a value that does not fit, while a sheet marks
        // such a row Refused and goes on.
        EXPECT_EQ(result.outcome, RowOutcome::StoppedByError);
        EXPECT_EQ(result.errorNumber, c.errorNumber);
        EXPECT_FALSE(result.reason.isEmpty());
    }
    EXPECT_EQ(nextTransNumber(), 1) << "a refused entry took a number";
    EXPECT_EQ(transactions(), 0);

    // 2000 units of 20 minutes are 40000 minutes, and "x" is no multiplier: the sheet keeps those rows with
    // their reasons and posts the others.
    TimeSheet batch =
        sheetOf({{kM1, 1, 10}, {kM2, 2000, 20}, {kM1, 3, 30}, {kM1, 1, 5, 0, QStringLiteral("x")}});
    // At 20 minutes a unit the rows of 1 and 3 units come to 20 and 60 minutes, which fit.
    const BatchResult result = postSheet(batch, 20);
    ASSERT_EQ(result.rows.size(), 4);
    EXPECT_TRUE(result.rows.at(0).posted());
    EXPECT_EQ(result.rows.at(1).outcome, RowOutcome::Refused);
    EXPECT_EQ(result.rows.at(1).errorNumber, 6);
    EXPECT_FALSE(result.rows.at(1).reason.isEmpty());
    EXPECT_TRUE(result.rows.at(2).posted()) << "a refused row stopped the sheet";
    EXPECT_EQ(result.rows.at(3).outcome, RowOutcome::Refused);
    EXPECT_EQ(result.rows.at(3).errorNumber, 13) << "a multiplier that is no number";
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.notPosted().size(), 2);
    EXPECT_EQ(references(batch), (QStringList{"T2", "T4"}));
    // The two posted rows took numbers 1 and 2, so the next is still 3.
    EXPECT_EQ(nextTransNumber(), 3) << "a refused row took a number";
    EXPECT_EQ(timeBalance(kM2), Currency());
    // The fourth row is for this matter too, and its charge of 5 must not appear.
    EXPECT_EQ(timeBalance(kM1), money(10 + 30));
}

TEST_F(TimePostingTest, AGoneMatterIsNotPostedAndTheCallerIsTold)
{
    const RowResult entry =
        Post_Time_Entry({QStringLiteral("FE1"), QStringLiteral("ABC999999"), QStringLiteral("01/06/2026"),
                         QStringLiteral("W"), QStringLiteral("R"), 23, 4, 24, money(120), money(60), 1});
    EXPECT_EQ(entry.outcome, RowOutcome::MissingAccount);
    EXPECT_FALSE(entry.posted());
    EXPECT_TRUE(entry.reason.contains(QStringLiteral("ABC999999")));

    TimeSheet batch = sheetOf({{kM1, 1, 10}, {QStringLiteral("ABC999999"), 2, 20}, {kM2, 3, 30}});
    const BatchResult result = postSheet(batch);
    ASSERT_EQ(result.rows.size(), 3);
    EXPECT_EQ(result.rows.at(1).outcome, RowOutcome::MissingAccount);
    // The first row took number 1. Neither the single entry above nor the gone row used one, so
    // the third row gets 2.
    EXPECT_EQ(result.rows.at(2).transNumber, 2);
    EXPECT_EQ(references(batch), QStringList{QStringLiteral("T2")});
    EXPECT_EQ(transactions(), 2);
}

TEST_F(TimePostingTest, TheRowProtocolAtAWriteConflictAndATableLock)
{
    {
        TimeSheet batch = sheetOf({{kM1, 1, 10}, {kM2, 2, 20}, {kM1, 3, 30}});
        // As the expected results show, all three failures fall on the second row, and the single
        // prompt follows the last of them. The third row then posts normally.
        const FailingWrites fail({2, 3, 4}, ErrorCategory::RecordLocked);
        messages().answer(MsgResult::vbCancel,
                          QStringLiteral("Unable to update transaction :-\r\n    Account: ABC001002\r\n    "
                                         "Reference: T2\r\n    Details: Work 2\r\n    Gross Amount: 20.00\r\n"
                                         "One of the accounts to be updated is locked by another user."));
        const BatchResult result = postSheet(batch);
        messages().verifyAllUsed();
        ASSERT_EQ(result.rows.size(), 3);
        EXPECT_EQ(result.rows.at(1).outcome, RowOutcome::DroppedAtLock);
        EXPECT_EQ(result.postedCount(), 2);
        // The row dropped at the record lock leaves the sheet as the posted ones do, so only its
        // result tells the caller that it was not posted.
        EXPECT_EQ(batch.usedRows(), 0);
        EXPECT_EQ(timeBalance(kM2), Currency());
    }
    {
        TimeSheet batch = sheetOf({{kM1, 1, 10}, {kM2, 2, 20}, {kM1, 3, 30}});
        // One table lock failure is enough to bring up the prompt, and cancelling it stops the
        // sheet. The second and third rows stay for a later run, though only the second has a
        // result.
        const FailingWrites fail({2}, ErrorCategory::TableLocked);
        messages().answer(MsgResult::vbCancel, kTableLocked);
        const BatchResult result = postSheet(batch);
        ASSERT_EQ(result.rows.size(), 2);
        EXPECT_EQ(result.rows.at(1).outcome, RowOutcome::StoppedAtLock);
        EXPECT_EQ(references(batch), (QStringList{"T2", "T3"}));
    }
    // A single entry has nothing before it, so the first failure already hits it. The caller must
    // see StoppedAtLock and not a posted result.
    const FailingWrites fail({1}, ErrorCategory::TableLocked);
    messages().answer(MsgResult::vbCancel, kTableLocked);
    const RowResult entry =
        Post_Time_Entry({QStringLiteral("FE1"), kM1, QStringLiteral("01/06/2026"), QStringLiteral("W"),
                         QStringLiteral("R"), 23, 4, 24, money(120), money(60), 1});
    EXPECT_FALSE(entry.posted()) << "a cancelled entry was reported as posted";
    EXPECT_EQ(entry.outcome, RowOutcome::StoppedAtLock);
    // The first block posted 10 + 30 to this matter and the second posted 10 before it stopped.
    // The cancelled entry's 120 must be absent.
    EXPECT_EQ(timeBalance(kM1), money(40 + 10));
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(TimePostingTest, TheTimeUnitIsReadFromTheSettings)
{
    // Zero stands both for a row with no unit and for no settings row at all, so a caller cannot
    // tell the two apart. The changes between calls also show that the value is read afresh each
    // time.
    EXPECT_EQ(Get_Time_Unit(), 0) << "a settings row without a unit";
    conn().execute(QStringLiteral("UPDATE SystemSettings SET TimeUnit = 6"));
    EXPECT_EQ(Get_Time_Unit(), 6);
    conn().execute(QStringLiteral("DELETE FROM SystemSettings"));
    EXPECT_EQ(Get_Time_Unit(), 0);
}

} // namespace
