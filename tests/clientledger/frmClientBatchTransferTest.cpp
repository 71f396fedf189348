// The batch-transfer window: the bank accounts that open the batch, the From matter copied into an empty To
// box, the balance warning counting the rows entered, edit and update, the batch checks, a posting of every
// row with the ledgers checked, and a row whose matter has gone kept in the grid and reported.
#include "EntryWindowFixture.h"

#include "clientledger/windows/frmClientBatchTransfer.h"

#include <QDir>
#include <QGroupBox>
#include <QTableView>

using namespace cltranstest;
using clientledger::frmClientBatchTransfer;
using platform::ui::MsgResult;

namespace {

// The helpers follow the order the window needs: both bank accounts first, since the batch is
// disabled until they are accepted, then rows one at a time, then an edit from the grid. A failed
// ASSERT inside a helper ends only that helper and the test goes on, so look at the first failure
// reported.
class BatchTransferWindow : public EntryWindowTest
{
protected:
    // Both bank accounts chosen, leaving the To box as the user would.
    static void chooseBanks(frmClientBatchTransfer &w, const QString &from, const QString &to)
    {
        ASSERT_TRUE(enter(w, w.txtBankAccount1, from, w.txtBankAccount2));
        // The frames of the batch are still disabled while the second account is typed, so the box
        // is left for the Abandon button.
        ASSERT_TRUE(enter(w, w.txtBankAccount2, to, w.cmdAbandon));
        // Lets events queued by leaving the box run before the caller looks at the window; the
        // first test finds the focus in the date box afterwards.
        QCoreApplication::processEvents();
    }
    // Fills the three boxes and clicks Insert without checking that a row was added, because a No
    // to the balance question refuses it. Callers compare usedRows instead, and must queue any
    // answer before calling.
    static void insert(frmClientBatchTransfer &w, const QString &from, const QString &to,
                       const QString &amount)
    {
        ASSERT_TRUE(enter(w, w.txtTrans1, from, w.txtTrans2));
        ASSERT_TRUE(enter(w, w.txtTrans2, to, w.txtTransGross));
        ASSERT_TRUE(enter(w, w.txtTransGross, amount, w.cmdInsert));
        testsupport::click(w.cmdInsert);
    }
    // Opens a row for editing as a double click would, by emitting the view's signal. The row
    // counts from zero, so row 1 is the one the window calls "Edit Transfer 2".
    static void editRow(frmClientBatchTransfer &w, int row)
    {
        const QModelIndex index = w.DataGrid1->model()->index(row, 1);
        w.DataGrid1->setCurrentIndex(index);
        emit w.DataGrid1->doubleClicked(index);
    }
};

TEST_F(BatchTransferWindow, TheBankAccountsOpenTheBatchAndNameItsKind)
{
    addMatter(kM1);
    frmClientBatchTransfer &w = openWindow<frmClientBatchTransfer>();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Batch Transfers (NB: Do not use to pay bills)"));
    EXPECT_FALSE(w.Frame2->isEnabled());
    EXPECT_FALSE(w.Frame3->isEnabled());
    EXPECT_FALSE(w.DataGrid1->isEnabled());
    // A refused first account leaves its message in the label, and the valid pair entered next
    // still opens the batch.
    EXPECT_FALSE(enter(w, w.txtBankAccount1, QStringLiteral("7799"), w.txtBankAccount2));
    EXPECT_EQ(w.labAccountName1->text(), QStringLiteral("Invalid or Closed Account"));
    chooseBanks(w, QStringLiteral("7700"), QStringLiteral("7650"));
    EXPECT_TRUE(w.Frame3->isEnabled());
    // The kind of transfer comes from the two codes, 7700 being a client bank and 7650 an office
    // one, and it also names the matter columns of the grid.
    EXPECT_EQ(w.Frame3->title(), QStringLiteral("Transfer Details  (Client to Office)"));
    EXPECT_EQ(w.DataGrid1->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("From Matter (Client)"));
    EXPECT_EQ(w.DataGrid1->model()->headerData(2, Qt::Horizontal).toString(),
              QStringLiteral("To Matter (Office)"));
    EXPECT_EQ(testsupport::focused(), w.txtTransDate);
    // A valid From matter goes into an empty To box.
    ASSERT_TRUE(enter(w, w.txtTrans1, kM1, w.txtTransGross));
    EXPECT_EQ(w.txtTrans2->text(), kM1);
    EXPECT_EQ(w.labBalType1->text(), QStringLiteral("Client Balance"));
}

TEST_F(BatchTransferWindow, TheWarningCountsTheRowsAlreadyInTheBatch)
{
    // The amounts after the matter are its office and then its client balance: nothing in office
    // and 100 of client money to transfer from.
    addMatter(kM1, {}, money(100));
    addMatter(kM2);
    frmClientBatchTransfer &w = openWindow<frmClientBatchTransfer>();
    chooseBanks(w, QStringLiteral("7700"), QStringLiteral("7700"));
    // 100 - 30 leaves 70, so this first row raises no question.
    insert(w, kM1, kM2, QStringLiteral("30"));
    EXPECT_FALSE(w.Frame1->isEnabled()) << "the bank accounts of a batch with a transfer stay";
    // 80 is less than the 100 held, but with the 30 already in the batch it makes 110. The warning
    // therefore has to count the earlier row, and the No leaves only that row in the batch.
    messages().answer(MsgResult::vbNo,
                      QStringLiteral("This transfer in combination with other entries in this "
                                     "batch, will put the CLIENT account into DEBIT."));
    insert(w, kM1, kM2, QStringLiteral("80"));
    messages().verifyAllUsed();
    EXPECT_EQ(w.batch().usedRows(), 1);
    // 30 + 60 = 90 stays within 100, so the row goes in unasked. It also shows that the refused 80
    // was not counted.
    insert(w, kM1, kM2, QStringLiteral("60"));
    EXPECT_EQ(w.batch().usedRows(), 2);
    EXPECT_EQ(w.labTransferTotal->text(), QStringLiteral("90.00"));
    // Editing a row and writing it back unchanged counts it once and keeps the total.
    editRow(w, 1);
    EXPECT_EQ(w.labTransStatus->text(), QStringLiteral("Edit Transfer 2"));
    EXPECT_EQ(w.txtTransGross->text(), QStringLiteral("60.00"));
    // No answer is queued here. If the edited row were counted beside its stored self, 30 + 60 +
    // 60 = 150 would exceed the 100 and raise the question.
    testsupport::click(w.cmdUpdate);
    EXPECT_EQ(w.labTransferTotal->text(), QStringLiteral("90.00"));
    EXPECT_EQ(w.labTransStatus->text(), QStringLiteral("New Transfer"));
}

TEST_F(BatchTransferWindow, UpdateLedgersPostsEveryRowAndCloses)
{
    // Balances of 200 on both sides are more than the three rows move, so the only messages to
    // answer are those of Update Ledgers itself.
    addMatter(kM1, money(200), money(200));
    addMatter(kM2, money(200), money(200));
    frmClientBatchTransfer &w = openWindow<frmClientBatchTransfer>();
    chooseBanks(w, QStringLiteral("7700"), QStringLiteral("7650"));
    insert(w, kM1, kM2, QStringLiteral("50"));
    insert(w, kM2, kM1, QStringLiteral("20"));
    insert(w, kM1, kM1, QStringLiteral("10"));
    // Without a reference the first click stops at this warning and the rows stay, so the second
    // click can post the same batch.
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("    You must enter a transaction reference for the batch."));
    testsupport::click(w.cmdUpdateLedgers);
    w.txtTransRef->setText(QStringLiteral("BT1"));
    messages().answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to update the ledgers?"));
    testsupport::click(w.cmdUpdateLedgers);
    messages().verifyAllUsed();
    EXPECT_EQ(messages().last().title, QStringLiteral("Confirm."));
    EXPECT_FALSE(w.isLoaded());
    // Three rows make six transactions, two for each transfer.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Reference = 'BT1'")), 6);
    // A transfer lowers the client balance of its From matter and the office balance of its To
    // matter. In the third row both are the same matter, so its 10 comes off each side.
    EXPECT_EQ(clientBalance(kM1), money(200 - 50 - 10));
    EXPECT_EQ(officeBalance(kM1), money(200 - 20 - 10));
    EXPECT_EQ(clientBalance(kM2), money(200 - 20));
    EXPECT_EQ(officeBalance(kM2), money(200 - 50));
    // All the rows together come to 50 + 20 + 10 = 80. The client bank falls and the office bank
    // rises by that, each matched by the opposite amount on its control, 8000 and 7500.
    EXPECT_EQ(nominalBalance(QStringLiteral("7700")), -money(80));
    EXPECT_EQ(nominalBalance(QStringLiteral("8000")), money(80));
    EXPECT_EQ(nominalBalance(QStringLiteral("7650")), money(80));
    EXPECT_EQ(nominalBalance(QStringLiteral("7500")), -money(80));
}

TEST_F(BatchTransferWindow, ARowWhoseMatterHasGoneStaysInTheGridAndIsReported)
{
    const QString gone = QStringLiteral("ABC001003");
    addMatter(kM1, {}, money(100));
    addMatter(kM2);
    addMatter(gone);
    frmClientBatchTransfer &w = openWindow<frmClientBatchTransfer>();
    chooseBanks(w, QStringLiteral("7700"), QStringLiteral("7700"));
    w.txtTransRef->setText(QStringLiteral("BT2"));
    insert(w, kM1, kM2, QStringLiteral("10"));
    insert(w, kM1, gone, QStringLiteral("20"));
    insert(w, kM1, kM2, QStringLiteral("30"));
    // The matter goes only after its row was accepted, so the failure comes while posting and not
    // while entering.
    conn().execute(QStringLiteral("DELETE FROM Matter_Details WHERE Number = ?"), {gone});
    // The answers are used in this order, the confirmation and then the report. The bad row is the
    // middle one, so two posted rows mean that the posting went on past it.
    messages()
        .answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to update the ledgers?"))
        .answer(MsgResult::vbOK, QStringLiteral("2 of 3 entries were posted."));
    testsupport::click(w.cmdUpdateLedgers);
    messages().verifyAllUsed();
    // Index 1 is the second message shown, the report, which has to name the matter.
    EXPECT_TRUE(messages().messages().at(1).text.contains(gone));
    ASSERT_TRUE(w.isLoaded());
    // The posted rows leave the batch, so a second Update Ledgers cannot post them twice, and the
    // row that failed moves up to the first place.
    ASSERT_EQ(w.batch().usedRows(), 1);
    EXPECT_EQ(w.batch().row(0).Reference, gone);
    // size counts all the places of the batch, used or not, and stays at 50; usedRows counts the
    // entries.
    EXPECT_EQ(w.batch().size(), 50);
    // Column 2 is the To matter, the one that has gone, and the reason for the failure is in its
    // tooltip.
    EXPECT_TRUE(w.DataGrid1->model()
                    ->data(w.DataGrid1->model()->index(0, 2), Qt::ToolTipRole)
                    .toString()
                    .contains(gone));
    EXPECT_EQ(w.labTransferTotal->text(), QStringLiteral("20.00"));
    // Only the rows of 10 and 30 were posted: 100 - 10 - 30 = 60 on one matter and 40 on the
    // other.
    EXPECT_EQ(clientBalance(kM1), money(60));
    EXPECT_EQ(clientBalance(kM2), money(40));
}

TEST_F(BatchTransferWindow, TheFiftiethRowFillsTheBatchAndADeleteMakesRoom)
{
    addMatter(kM1, {}, money(100));
    addMatter(kM2);
    frmClientBatchTransfer &w = openWindow<frmClientBatchTransfer>();
    chooseBanks(w, QStringLiteral("7700"), QStringLiteral("7700"));
    // Makes 49 rows, one short of a full batch. With 100 of client money, even 50 rows of 1.00
    // raise no balance question.
    for (int i = 1; i < 50; ++i)
        insert(w, kM1, kM2, QStringLiteral("1"));
    EXPECT_TRUE(w.cmdInsert->isEnabled());
    // The fiftieth row is accepted and the message follows it, which is why usedRows is 50 and
    // Insert is then disabled.
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("You have reached the maximum number of entries in a batch."));
    insert(w, kM1, kM2, QStringLiteral("1"));
    messages().verifyAllUsed();
    EXPECT_EQ(w.batch().usedRows(), 50);
    EXPECT_FALSE(w.cmdInsert->isEnabled());
    editRow(w, 2);
    EXPECT_EQ(w.labTransferTotal->text(), QStringLiteral("50.00")) << "shown again only by the next action";
    testsupport::click(w.cmdDelete);
    EXPECT_EQ(w.batch().usedRows(), 49);
    EXPECT_EQ(w.batch().size(), 50);
    // After a delete the rows close up and an empty one fills the end, so the last place still
    // exists and carries number 50.
    EXPECT_EQ(w.batch().row(49).EntryNumber, 50);
    EXPECT_TRUE(w.cmdInsert->isEnabled());
    EXPECT_EQ(w.labTransferTotal->text(), QStringLiteral("49.00"));
}

TEST_F(BatchTransferWindow, APictureWithRows)
{
    // The balances cover every row, so no question interrupts the picture: office 120 - 120 = 0
    // for the first matter and 140 - 40 - 15.50 = 84.50 for the second.
    addMatter(kM1, money(120), money(900));
    addMatter(kM2, money(140), money(300));
    // There is no WHERE, so both matters get the same description.
    conn().execute(QStringLiteral("UPDATE Matter_Details SET Description = 'Purchase of 4 Elm Row'"));
    frmClientBatchTransfer &w = openWindow<frmClientBatchTransfer>();
    chooseBanks(w, QStringLiteral("7700"), QStringLiteral("7650"));
    w.txtTransRef->setText(QStringLiteral("BT3"));
    w.txtTransDetails->setText(QStringLiteral("Costs transferred"));
    insert(w, kM1, kM1, QStringLiteral("120"));
    insert(w, kM2, kM2, QStringLiteral("40"));
    insert(w, kM1, kM2, QStringLiteral("15.50"));
    // Leaves a fourth transfer half entered, so the picture shows filled entry boxes as well as
    // rows. It is never inserted, and the count below stays at 3.
    ASSERT_TRUE(enter(w, w.txtTrans1, kM2, w.txtTransGross));
    // With the variable unset or empty the picture goes to a temporary file. A folder named there
    // must already exist, since saving does not create it and the test would fail.
    const QString shots = qEnvironmentVariable("TOLVANE_SHOTS");
    EXPECT_TRUE(w.grab().save(shots.isEmpty() ? tempFile(QStringLiteral("batch-transfers.png"))
                                              : QDir(shots).filePath(QStringLiteral("batch-transfers.png"))));
    EXPECT_EQ(w.batch().usedRows(), 3);
}

} // namespace
