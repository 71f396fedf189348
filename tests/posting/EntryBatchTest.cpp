// The entry batch: opening, storing, deleting with renumbering, the header copy, removing VAT rows, the
// gross/net switch, and the checks of an entry and of the batch before posting.
#include "PostingFixture.h"

#include "posting/EntryBatch.h"

using namespace postingtest;
using namespace posting;

namespace {

// Runs the batch functions against in-memory batches and checks the rows, the current position and
// the message boxes they leave behind. The tests on rows open a batch first, because that creates
// the numbered free rows, then move to a free row and save into it, mostly through store().
// Message boxes go through the fixture's messages(), where the answer has to be queued before the
// call that asks. Several tests park the position on a later row first, to show that the function
// under test goes back to row 0.
class EntryBatchTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // The matter and the supplier added here are the codes the entry checks accept. ABC009009
        // and NOSUCH are deliberately not added, so they fail there.
        addMatter(QStringLiteral("ABC001001"));
        addSupplier(QStringLiteral("SUP001"));
    }
    // Stores an entry in the first free row.
    static void store(EntryBatch &batch, const QString &account, qint64 net, qint64 vat = 0, qint16 week = 0,
                      int size = kBatchSize)
    {
        // A negative index means no row is free. The assertion then leaves this helper only, not
        // the calling test, which runs on with the failure recorded.
        const int free = batch.firstFreeRow();
        ASSERT_GE(free, 0);
        // Save_Batch_Row takes no row index: it writes to the batch's current row, so the move has
        // to come first.
        batch.moveTo(free);
        BatchRow row;
        row.Matter = account;
        row.Date = QDate(2026, 6, 1);
        // Rows count from 0 and entries from 1, so row 0 gets "Entry 1" and reference "R1".
        row.Details = QStringLiteral("Entry ") + QString::number(free + 1);
        row.Reference = QStringLiteral("R%1").arg(free + 1);
        // Gross is derived from the other two: net 100 and vat 20 store a gross of 120.
        row.Gross = money(net + vat);
        row.Net = money(net);
        row.Vat = money(vat);
        row.VatCode = QStringLiteral("1");
        row.WeekNumber = week;
        // The size must be the one the batch was opened with; a caller using kTransferBatchSize
        // has to pass it instead of relying on the default.
        Save_Batch_Row(batch, row, size);
    }
    static QVector<int> entryNumbers(const EntryBatch &batch)
    {
        QVector<int> out;
        for (const BatchRow &r : batch.rows())
            out << r.EntryNumber;
        return out;
    }
    // The numbers an intact batch must show: sequence(3) gives 1, 2, 3.
    static QVector<int> sequence(int n)
    {
        QVector<int> out;
        for (int i = 1; i <= n; ++i)
            out << i;
        return out;
    }
};

TEST_F(EntryBatchTest, ABatchOpensWithItsSizeOfFreeRowsNumberedFromOne)
{
    for (int size : {kBatchSize, kTransferBatchSize}) {
        SCOPED_TRACE(size);
        EntryBatch batch;
        Open_Batch(batch, size);
        EXPECT_EQ(batch.size(), size);
        EXPECT_EQ(entryNumbers(batch), sequence(size));
        EXPECT_EQ(batch.usedRows(), 0);
        EXPECT_EQ(batch.position(), 0);
        EXPECT_FALSE(Batch_First_Row_Used(batch));
        EXPECT_FALSE(Batch_Any_Row_Used(batch));
    }
}

TEST_F(EntryBatchTest, SavingTheLastRowTellsTheUserTheBatchIsFull)
{
    EntryBatch batch;
    Open_Batch(batch, kBatchSize);
    // Stops one row short of full, so that the message can be tied to the very last save.
    for (int i = 0; i < kBatchSize - 1; ++i)
        store(batch, QStringLiteral("ABC001001"), 10);
    EXPECT_TRUE(messages().messages().isEmpty()) << "a message before the last row";
    // store() sets no user, so the name must have been put in by the save. Rows 28 and 29 are read
    // by fixed index, which needs a batch of at least 30 rows.
    EXPECT_EQ(batch.row(28).UserName, QStringLiteral("ANN"));
    messages().answer(MsgResult::vbOK);
    store(batch, QStringLiteral("ABC001001"), 10);
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().last().text,
              QStringLiteral("You have reached the maximum number of entries in a batch.\r\n"
                             "No more can be added until you update the ledgers"));
    EXPECT_EQ(messages().last().icon, MsgIcon::vbInformation);
    EXPECT_EQ(messages().last().title, QStringLiteral("Tolvane Law"));
    EXPECT_EQ(batch.usedRows(), kBatchSize);
    EXPECT_EQ(batch.row(29).Matter, QStringLiteral("ABC001001"));
}

TEST_F(EntryBatchTest, DeletingARowAppendsAFreeOneAndRenumbers)
{
    for (int size : {kBatchSize, kTransferBatchSize}) {
        SCOPED_TRACE(size);
        EntryBatch batch;
        Open_Batch(batch, size);
        // Filling up to the last row can raise the batch-full message, so an answer is queued for
        // each size.
        messages().answer(MsgResult::vbOK);
        // Each net equals its original entry number, which lets a row be recognised after the
        // renumbering.
        for (int i = 0; i < size; ++i)
            store(batch, QStringLiteral("ABC001001"), i + 1, 0, 0, size);
        batch.moveTo(9); // entry 10
        Delete_Batch_Row(batch, size);
        EXPECT_EQ(batch.size(), size);
        EXPECT_EQ(entryNumbers(batch), sequence(size));
        EXPECT_EQ(batch.position(), 9) << "the walk goes on with the row that followed";
        EXPECT_EQ(batch.current().Net, money(11)) << "old entry 11 is now entry 10";
        // The last entry, with net equal to size, has moved up from index size - 1 to size - 2,
        // leaving the appended free row at the end.
        EXPECT_EQ(batch.row(size - 2).Net, money(size));
        EXPECT_FALSE(batch.row(size - 1).used());
    }
}

TEST_F(EntryBatchTest, TheHeaderGoesOntoEveryUsedRowButTheFirst)
{
    EntryBatch batch;
    Open_Batch(batch, kBatchSize);
    for (int i = 0; i < 3; ++i)
        store(batch, QStringLiteral("ABC001001"), 10);
    batch.moveTo(2);
    Copy_Batch_Header(batch, QStringLiteral("CHQ 9"), QStringLiteral("P Payee"), QDate(2026, 6, 9));
    EXPECT_EQ(batch.position(), 0);
    // The first row keeps the reference store() gave it.
    EXPECT_EQ(batch.row(0).Reference, QStringLiteral("R1"));
    EXPECT_TRUE(batch.row(0).Payee.isEmpty());
    for (int i : {1, 2}) {
        EXPECT_EQ(batch.row(i).Reference, QStringLiteral("CHQ 9"));
        EXPECT_EQ(batch.row(i).Payee, QStringLiteral("P Payee"));
        EXPECT_EQ(batch.row(i).Date, QDate(2026, 6, 9));
    }
    EXPECT_TRUE(batch.row(3).Reference.isEmpty()) << "a free row was given the header";
}

TEST_F(EntryBatchTest, RowsWithVatAreRemovedOneMessageEachAndTheBatchKeepsItsSize)
{
    EntryBatch batch;
    Open_Batch(batch, kBatchSize);
    store(batch, QStringLiteral("ABC001001"), 10);
    store(batch, QStringLiteral("ABC001001"), 20, 4);
    // Two VAT rows stand next to each other on purpose: a walk that stepped on after a deletion
    // would skip the second one.
    store(batch, QStringLiteral("ABC001001"), 30, 6);
    store(batch, QStringLiteral("ABC001001"), 40);
    const QString first =
        QStringLiteral("You have selected a Client Bank Account.\r\n\r\nEntry number 2 has a VAT "
                       "element.  It will be removed from the batch.");
    // Both messages name entry 2. Once the row with net 20 is gone, the row with net 30 moves up
    // from entry 3 and is renumbered before its own message is shown.
    messages().answer(MsgResult::vbOK, first).answer(MsgResult::vbOK, QStringLiteral("Entry number 2 has"));
    Remove_Vat_Rows(batch);
    messages().verifyAllUsed();
    EXPECT_EQ(messages().messages().at(0).text, first);
    EXPECT_EQ(messages().messages().at(0).title, QStringLiteral("Warning!"));
    EXPECT_EQ(batch.size(), kBatchSize);
    EXPECT_EQ(batch.usedRows(), 2);
    EXPECT_EQ(batch.row(0).Net, money(10));
    EXPECT_EQ(batch.row(1).Net, money(40));
    EXPECT_EQ(batch.position(), 0);
}

TEST_F(EntryBatchTest, TheGrossNetSwitchSwapsCaptionsAndAmounts)
{
    // Starts in net mode with 100 typed and 120 computed. Switching to gross makes 120 the typed
    // amount, and both texts come back with two decimals.
    GrossNetEntry entry{false, QStringLiteral("Net"), QStringLiteral("Gross"), QStringLiteral("100"),
                        QStringLiteral("120")};
    Toggle_Gross_Net(true, entry);
    EXPECT_TRUE(entry.grossEntry);
    EXPECT_EQ(entry.typedCaption, QStringLiteral("Gross"));
    EXPECT_EQ(entry.computedCaption, QStringLiteral("Net"));
    EXPECT_EQ(entry.typedText, QStringLiteral("120.00"));
    EXPECT_EQ(entry.computedText, QStringLiteral("100.00"));
    Toggle_Gross_Net(true, entry); // no change of the box: amounts only reformatted
    EXPECT_EQ(entry.typedText, QStringLiteral("120.00"));
    Toggle_Gross_Net(false, entry);
    EXPECT_FALSE(entry.grossEntry);
    EXPECT_EQ(entry.typedCaption, QStringLiteral("Net"));
    EXPECT_EQ(entry.computedCaption, QStringLiteral("Gross"));
    EXPECT_EQ(entry.typedText, QStringLiteral("100.00"));
    EXPECT_EQ(entry.computedText, QStringLiteral("120.00"));
}

TEST_F(EntryBatchTest, AnEntryCheckListsEveryWarningInOneMessage)
{
    // Both amounts are passed as variables because the check may rewrite them: the unreadable
    // "abc" becomes "0.00", while the valid "10" stays as typed.
    QString gross = QStringLiteral("abc");
    QString net = QStringLiteral("10");
    messages().answer(MsgResult::vbOK);
    // The length 6 makes the account a supplier reference. 31 February does not exist, so it is
    // reported as a missing date. Three faults share one message, hence the single queued answer.
    EXPECT_FALSE(
        Check_Batch_Entry(6, QStringLiteral("NOSUCH"), QStringLiteral("31/02/2026"), gross, net, false));
    EXPECT_EQ(gross, QStringLiteral("0.00"));
    EXPECT_EQ(net, QStringLiteral("10"));
    EXPECT_EQ(messages().last().text,
              QStringLiteral("The following warnings occured :-\r\n\r\n"
                             "     You have not entered a valid Supplier Reference.\r\n"
                             "     You have not entered a transaction date.\r\n"
                             "     Invalid gross amount, must be greater then zero.\r\n"));
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning!"));
    EXPECT_EQ(messages().last().icon, MsgIcon::vbExclamation);

    // The field length decides what the account is looked up as: 9 a matter, 4 a nominal code, 6 a
    // supplier. With 5 there is no lookup, so "whatever" passes. A null line marks an account that
    // must be accepted.
    const struct
    {
        int maxLength;
        const char *account;
        const char *line;
    } accounts[] = {{9, "ABC009009", "     You have not entered a valid Matter Reference.\r\n"},
                    {4, "0101", "     You have not entered a valid Nominal Code.\r\n"},
                    {5, "whatever", nullptr},
                    {9, "ABC001001", nullptr},
                    {4, "0100", nullptr},
                    {6, "SUP001", nullptr}};
    for (const auto &a : accounts) {
        SCOPED_TRACE(a.account);
        // Without this, messages from earlier cases would still be on record and the check for an
        // empty record would fail.
        messages().clearRecord();
        QString g = QStringLiteral("12.00");
        QString n = QStringLiteral("10.00");
        if (a.line)
            messages().answer(MsgResult::vbOK);
        EXPECT_EQ(Check_Batch_Entry(a.maxLength, a.account, QStringLiteral("01/06/2026"), g, n, true),
                  !a.line);
        if (a.line)
            EXPECT_EQ(messages().last().text, QStringLiteral("The following warnings occured :-\r\n\r\n") +
                                                  QString::fromLatin1(a.line));
        else
            EXPECT_TRUE(messages().messages().isEmpty());
    }
}

TEST_F(EntryBatchTest, TheBatchTotalIsComparedWithWhatTheUserTyped)
{
    EntryBatch batch;
    Open_Batch(batch, kBatchSize);
    EXPECT_EQ(Check_Batch_Total(batch, {}), BatchCheck::Stop) << "an empty batch posts nothing";
    // The row is used but adds nothing, so this differs from the empty batch above.
    store(batch, QStringLiteral("ABC001001"), 0);
    EXPECT_EQ(Check_Batch_Total(batch, {}), BatchCheck::Stop) << "rows adding up to 0";

    store(batch, QStringLiteral("ABC001001"), 100, 20);
    store(batch, QStringLiteral("ABC001001"), 4, 80, 5); // a time row: its Vat is the cost value
    batch.moveTo(2);
    EXPECT_EQ(Check_Batch_Total(batch, {}), BatchCheck::GoOn) << "no total typed";
    EXPECT_EQ(batch.position(), 0);
    // 120 gross from the second entry plus 4 net from the time row makes 124.
    EXPECT_EQ(Check_Batch_Total(batch, money(124)), BatchCheck::GoOn);

    const QString question =
        QStringLiteral("Batch total does not equal transactions entered. Do you want to update anyway?");
    messages().answer(MsgResult::vbNo, question).answer(MsgResult::vbYes, question);
    // 204 is what the total would be if the time row counted with its gross of 84. It must not
    // match, so the question is asked: No stops the update, Yes lets it go on.
    EXPECT_EQ(Check_Batch_Total(batch, money(204)), BatchCheck::Stop);
    EXPECT_EQ(Check_Batch_Total(batch, money(204)), BatchCheck::GoOn);
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning!"));
    EXPECT_EQ(messages().last().buttons, MsgButtons::vbYesNo);
}

TEST_F(EntryBatchTest, ATimeSheetsTotalIsItsUnits)
{
    TimeSheet sheet;
    Open_Batch(sheet, kBatchSize);
    EXPECT_EQ(Check_Batch_Total(sheet, {}), BatchCheck::Stop) << "an empty sheet posts nothing";
    for (const qint64 units : {4, 3}) {
        TimeRow row;
        row.Matter = QStringLiteral("ABC001001");
        row.Units = money(units);
        row.Charge = money(units * 30); // neither the value nor the cost counts
        row.Cost = money(80);
        sheet.moveTo(sheet.firstFreeRow());
        Save_Batch_Row(sheet, row, kBatchSize);
    }
    // The row passed in had no entry number set, so saving must preserve the number given when the
    // sheet was opened.
    EXPECT_EQ(sheet.row(1).EntryNumber, 2) << "the row keeps its number";
    EXPECT_EQ(sheet.row(1).UserName, QStringLiteral("ANN"));
    sheet.moveTo(1);
    EXPECT_EQ(Check_Batch_Total(sheet, money(7)), BatchCheck::GoOn);
    EXPECT_EQ(sheet.position(), 0);
    messages().answer(MsgResult::vbNo);
    // 167 is the 7 units plus the two costs of 80, a total that must be rejected.
    EXPECT_EQ(Check_Batch_Total(sheet, money(167)), BatchCheck::Stop);
}

TEST_F(EntryBatchTest, AnAmountLeftInTheEntryAreaIsAskedAbout)
{
    // Empty, zero and unreadable texts all count as no pending amount and pass without a question,
    // so no answer is queued for them.
    EXPECT_TRUE(Check_Pending_Entry(QString()));
    EXPECT_TRUE(Check_Pending_Entry(QStringLiteral("0.00")));
    EXPECT_TRUE(Check_Pending_Entry(QStringLiteral("abc")));
    const QString question =
        QStringLiteral("There appears to be details in the transaction area that have not been "
                       "included in the batch.\r\nDo you want to update the ledgers anyway?");
    messages().answer(MsgResult::vbNo, question).answer(MsgResult::vbYes, question);
    EXPECT_FALSE(Check_Pending_Entry(QStringLiteral("12.50")));
    EXPECT_TRUE(Check_Pending_Entry(QStringLiteral("12.50")));
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning !!!"));
}

TEST_F(EntryBatchTest, UsedRowsAreFoundAndTheBatchIsLeftOnItsFirstRow)
{
    EntryBatch empty;
    // This batch was never opened, and the function must still answer false.
    EXPECT_FALSE(Batch_First_Row_Used(empty));
    EntryBatch batch;
    Open_Batch(batch, kBatchSize);
    // Saving into row 4 leaves the rows before it free, so the first-row check and the any-row
    // check must give different answers.
    batch.moveTo(4);
    BatchRow row;
    row.Matter = QStringLiteral("ABC001001");
    row.Date = QDate(2026, 6, 1);
    row.Gross = row.Net = money(1);
    Save_Batch_Row(batch, row, kBatchSize);
    EXPECT_FALSE(Batch_First_Row_Used(batch));
    batch.moveTo(7);
    EXPECT_TRUE(Batch_Any_Row_Used(batch));
    EXPECT_EQ(batch.position(), 0);
}

} // namespace
