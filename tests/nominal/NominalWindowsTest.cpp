// The nominal module window (categories, totals, sorts and narrowing, the rights and period on its
// buttons) and the bank reconciliation (the statement sum as items are ticked, the update with its saved
// copy, another user's lock).
#include "nominal/windows/frmBankRec.h"
#include "nominal/windows/frmCancelPettyCash.h"
#include "nominal/windows/frmNominal.h"
#include "nominal/windows/frmNominalDetails.h"
#include "nominal/windows/frmNominalTrans.h"
#include "nominal/windows/frmNominalTransfers.h"
#include "nominal/windows/frmSaveBankRec.h"

#include "NominalWindowFixture.h"
#include "common/Globals.h"
#include "nominal/NominalRecords.h"
#include "reportout/windows/frmProgress.h"
#include "support/PeerWorkstation.h"
#include "support/ProgressWindowWatch.h"
#include "support/WidgetDriver.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace testsupport;
using nominaltest::NominalWindowFixture;
using platform::ui::MsgResult;

namespace {

using nominal::frmBankRec;
using nominal::frmNominal;

// Drives the nominal windows as a user would and checks both what they show and what they store.
// SetUp fills a small chart of accounts; a test then sets the period if it matters, shows the main
// window, opens a child window in it and types, clicks or moves the focus. Answers to message
// boxes and modal prompts are queued before the action that raises them, because they come up
// inside that action. Tests of the bank reconciliation build on this class with two open items and
// their window already shown.
class NominalWindowTest : public NominalWindowFixture
{
protected:
    // The balances are chosen for the totals and the narrowing: two accounts stand in credit, two
    // at zero, and the debits 1,234.50 and 100.00 begin with the same digit while 500.00 does not.
    void SetUp() override
    {
        NominalWindowFixture::SetUp();
        addAccount("0100", "Fees", -12345);
        addAccount("4000", "Rent", 1234.5);
        addAccount("4010", "Stationery", 0);
        addAccount("7650", "Office Bank", 500, true);
        addAccount("7660", "Second Office Bank", 20, true);
        addAccount("7700", "Client Bank", -300, true);
        addAccount("7805", "Petty Cash", 100);
        addAccount("9999", "Suspense", 0);
    }
    // Reads the display text through the model in its current row order, so it reflects the sort
    // and the narrowing as the user sees them.
    static QStringList column(frmNominal *w, int c)
    {
        QStringList out;
        const QAbstractItemModel *m = w->DataGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, c).data().toString();
        return out;
    }
    // Clicks the middle of a heading with a real mouse event. The position is worked out in the
    // viewport's coordinates, so it stays right if the columns are resized or scrolled.
    static void clickHeading(frmNominal *w, int c)
    {
        QHeaderView *h = w->DataGrid1->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    }
};

TEST_F(NominalWindowTest, ACategoryListsItsAccountsWithTheTotalsOfItsRange)
{
    ASSERT_TRUE(showMain());
    frmNominal *w = showChild<frmNominal>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Nominal Ledger - All Accounts (0001 - 9999)"));
    EXPECT_EQ(column(w, 0), (QStringList{"0100", "4000", "4010", "7650", "7660", "7700", "7805", "9999"}));
    EXPECT_EQ(column(w, 2).at(1), QStringLiteral("1,234.50 "));
    // An amount appears on its own side and the other cell stays empty: Rent is a debit, so its
    // credit cell has no text.
    EXPECT_EQ(column(w, 3).at(1), QString());
    EXPECT_EQ(column(w, 3).at(0), QStringLiteral("12,345.00 "));
    EXPECT_EQ(w->heading(0), QStringLiteral("Code >"));
    // Debits are 1,234.50 + 500.00 + 20.00 + 100.00 = 1,854.50, and credits 12,345.00 + 300.00 =
    // 12,645.00.
    EXPECT_EQ(w->labDebitTot->text(), QStringLiteral("1,854.50 "));
    EXPECT_EQ(w->labCreditTot->text(), QStringLiteral("12,645.00 "));

    // The client banks list flagged banks only; their totals take the whole range, petty cash included.
    w->cboDisplayList->setCurrentIndex(7);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Nominal Ledger - Client Bank Accounts (7700 - 7999)"));
    EXPECT_EQ(column(w, 0), (QStringList{"7700"}));
    // The 100.00 belongs to petty cash 7805, which lies within 7700 to 7999 but is not in the
    // list; the 300.00 is the client bank's credit.
    EXPECT_EQ(w->labDebitTot->text(), QStringLiteral("100.00 "));
    EXPECT_EQ(w->labCreditTot->text(), QStringLiteral("300.00 "));
    // A picture for looking at. The result of save is not checked, so a failure to write it does
    // not fail the test.
    w->grab().save(QDir(tempFile(QStringLiteral("shots"))).filePath(QStringLiteral("nominal.png")));
}

TEST_F(NominalWindowTest, HeadingsToggleAndTypedDigitsNarrowOnTheShownText)
{
    ASSERT_TRUE(showMain());
    frmNominal *w = showChild<frmNominal>();
    // The list opens in ascending code order, and the first click sorts the same way once more;
    // the second one reverses it.
    clickHeading(w, 0);
    EXPECT_EQ(w->heading(0), QStringLiteral("Code >"));
    clickHeading(w, 0);
    EXPECT_EQ(w->heading(0), QStringLiteral("Code <"));
    EXPECT_EQ(column(w, 0).first(), QStringLiteral("9999"));
    clickHeading(w, 2);
    EXPECT_EQ(w->heading(2), QStringLiteral("Debit >"));
    EXPECT_EQ(w->heading(0), QStringLiteral("Code"));
    // The direction carries over from heading to heading: Code down, Debit up, Credit down, Credit
    // up. A click on a new column therefore does not start afresh in ascending order.
    clickHeading(w, 3);
    EXPECT_EQ(w->heading(3), QStringLiteral("Credit <"));
    // In descending credit order the largest credit, 12,345.00, comes first.
    EXPECT_EQ(column(w, 0).first(), QStringLiteral("0100"));
    clickHeading(w, 3);
    EXPECT_EQ(w->heading(3), QStringLiteral("Credit >"));
    // In credit order no key narrows.
    typeText(w->DataGrid1, QStringLiteral("1"));
    EXPECT_EQ(column(w, 0).size(), 8);
    // In debit order a digit keeps the debits whose shown amount begins with it: 1,234.50 and 100.00, not
    // the office bank's 500.00 that is 5,000,000 ten-thousandths.
    clickHeading(w, 2);
    clickHeading(w, 2);
    typeText(w->DataGrid1, QStringLiteral("1"));
    EXPECT_EQ(column(w, 0), (QStringList{"7805", "4000"}));
    // A new digit replaces the one before it and is not added to it: "15" would match no amount
    // here, while 5 finds 500.00.
    typeText(w->DataGrid1, QStringLiteral("5"));
    EXPECT_EQ(column(w, 0), (QStringList{"7650"}));

    // In code order within the office banks: 7 lists them, 8 none, a letter changes nothing.
    w->cboDisplayList->setCurrentIndex(6);
    EXPECT_EQ(w->heading(0), QStringLiteral("Code >"));
    clickHeading(w, 0);
    EXPECT_EQ(w->heading(0), QStringLiteral("Code >")) << "the toggle kept its value across the re-read";
    typeText(w->DataGrid1, QStringLiteral("7"));
    EXPECT_EQ(column(w, 0), (QStringList{"7650", "7660"}));
    typeText(w->DataGrid1, QStringLiteral("8"));
    EXPECT_TRUE(column(w, 0).isEmpty());
    // The list is still empty from the 8. Had the letter lifted the narrowing, the two office
    // banks would be back.
    typeText(w->DataGrid1, QStringLiteral("a"));
    EXPECT_TRUE(column(w, 0).isEmpty());
}

TEST_F(NominalWindowTest, RightsAndThePeriodGreyTheButtons)
{
    // Set before the window opens, so that the buttons come up in the state of period 13.
    setPeriod(13);
    ASSERT_TRUE(showMain());
    frmNominal *w = showChild<frmNominal>();
    QStringList enabled;
    // The enabled names are collected in the order of this list, so the expected list has to
    // follow the same order.
    for (QPushButton *b : {w->cmdNominalRecord, w->cmdNominalReports, w->cmdNominalTrans, w->cmdNomPayments,
                           w->cmdNomReceipts, w->cmdBankRec, w->cmdJournals, w->cmdMemo, w->cmdNomTransfers})
        if (b->isEnabled())
            enabled << b->objectName();
    // The rights are all granted by the fixture, so it is the period that greys the other seven
    // buttons. Looking at reports and transactions stays possible.
    EXPECT_EQ(enabled, (QStringList{"cmdNominalReports", "cmdNominalTrans"}));
    // The record task reaches the button's handler even so: refused there, nothing opens.
    QStringList launched;
    // Takes the place of opening windows: the handler notes the name asked for, so the test sees
    // what would have been launched.
    links.emplace(
        [&](const QString &name, widgets::LinkKind, const QString &) {
            launched << name;
            return true;
        },
        widgets::RoutineRunner{});
    // The handler is called directly, since a click on a greyed button would not reach it. It has
    // to check for itself and answers with a beep.
    w->cmdNominalRecord_Click();
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_EQ(messages().beeps(), 1);
    w->cmdNominalTrans_Click();
    EXPECT_EQ(launched, (QStringList{"frmNominalTrans"}));
    // The window to be opened learns its account through this global. The grid stands on its first
    // row, so it is 0100.
    EXPECT_EQ(common::CurrentNominalCode, QStringLiteral("0100"));
}

// Adds the bank reconciliation window, opened on period 5, to the chart of accounts. Account 7650
// has two unreconciled items, a cheque of 200.00 and a lodgement of 50.00, and a test loads them
// itself by typing the account.
class BankRecTest : public NominalWindowTest
{
protected:
    void SetUp() override
    {
        NominalWindowTest::SetUp();
        setPeriod(5);
        db().execute(QStringLiteral("INSERT INTO BankRec (BankCode, Ref, Amount, Type, Date, Reconciled, "
                                    "DetailLink) VALUES ('7650', 'CHQ1', 2000000, 'C', '2026-06-01', 0, 0), "
                                    "('7650', 'LOD1', 500000, 'L', '2026-06-02', 0, 0)"));
        // If this fails, gtest does not run the test body, so w is not used while it is still
        // null.
        ASSERT_TRUE(showMain());
        w = showChild<frmBankRec>();
    }
    // The four sums in the order they are built: ledger balance, outstanding cheques, outstanding
    // lodgements and statement balance. The last is the first plus the cheques less the
    // lodgements.
    QStringList sums() const
    {
        return {w->labNomBalance->text(), w->labOutCheque->text(), w->labOutLodge->text(),
                w->labStatBalance->text()};
    }
    // Goes through the boxes in the user's order, since moving on is what triggers the work:
    // typing the code accepts the account, and leaving the mode box fixes the mode and takes the
    // lock. An ASSERT that fails in here ends this helper and not the calling test.
    void loadItems()
    {
        ASSERT_TRUE(focusTo(w->txtBankAccount));
        typeText(w->txtBankAccount, QStringLiteral("7650"));
        ASSERT_TRUE(w->accountAccepted());
        ASSERT_TRUE(focusTo(w->cboRecType));
        ASSERT_TRUE(focusTo(w->txtTransRef));
    }
    frmBankRec *w = nullptr;
};

TEST_F(BankRecTest, TickingTakesAnItemOutOfTheStatementSum)
{
    loadItems();
    ASSERT_EQ(w->lsvBankRec->topLevelItemCount(), 2);
    EXPECT_FALSE(w->cboRecType->isEnabled());
    EXPECT_TRUE(w->lockHeld());
    EXPECT_EQ(nominal::bankRecLockHolder(db(), QStringLiteral("7650")), QStringLiteral("ANN"));
    // 500.00 + 200.00 - 50.00 = 650.00. A cheque not yet presented is still in the bank's balance,
    // and a lodgement not yet credited is not.
    EXPECT_EQ(sums(), (QStringList{"500.00", "200.00", "50.00", "650.00"}));
    QTreeWidgetItem *cheque = w->lsvBankRec->topLevelItem(0);
    // Setting the state in code raises the same change signal as a click, so the sums follow at
    // once. The cheque leaves its sum and the statement becomes 500.00 + 0.00 - 50.00 = 450.00.
    cheque->setCheckState(0, Qt::Checked);
    EXPECT_EQ(sums(), (QStringList{"500.00", "0.00", "50.00", "450.00"}));
    EXPECT_EQ(w->Label3->text(), QStringLiteral("Details :- 01/06/2026   CHQ1   Cheque: 200.00"));
    // The items were inserted with a DetailLink of 0 and there are no detail rows for them, so the
    // window shows this text in place of details.
    EXPECT_EQ(w->lsvBankDetails->topLevelItem(0)->text(1), QStringLiteral("Entered prior to Version 11"));
    cheque->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(sums(), (QStringList{"500.00", "200.00", "50.00", "650.00"}));
    // Clearing frees the lock.
    click(w->cmdClear);
    EXPECT_EQ(nominal::bankRecLockHolder(db(), QStringLiteral("7650")), QString());
}

// The account's items show as soon as it is accepted, for the mode the box shows; another mode picked shows
// its own. Nothing is held or ticked until the mode is left chosen, so closing before asks nothing.
TEST_F(BankRecTest, TheItemsOfTheShownModeAppearWithTheAccount)
{
    ASSERT_TRUE(focusTo(w->txtBankAccount));
    typeText(w->txtBankAccount, QStringLiteral("7650"));
    ASSERT_TRUE(focusTo(w->cboRecType));
    EXPECT_EQ(w->cboRecType->currentText(), QStringLiteral("Reconcile"));
    ASSERT_EQ(w->lsvBankRec->topLevelItemCount(), 2);
    EXPECT_EQ(w->lsvBankRec->topLevelItem(0)->text(1), QStringLiteral("CHQ1"));
    EXPECT_EQ(sums(), (QStringList{"500.00", "200.00", "50.00", "650.00"}));
    EXPECT_TRUE(w->cboRecType->isEnabled()) << "the mode may still be changed";
    EXPECT_FALSE(w->lockHeld());
    // The tick is set in code and the window takes it back, so the guard does not depend on how
    // the tick is made.
    w->lsvBankRec->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(w->lsvBankRec->topLevelItem(0)->checkState(0), Qt::Unchecked) << "no tick before the mode";

    // The other mode has nothing to show, as no item is reconciled yet. The count of 1 is a
    // placeholder row, so a row in this list is not necessarily an item.
    w->cboRecType->setCurrentIndex(1);
    ASSERT_EQ(w->lsvBankRec->topLevelItemCount(), 1);
    EXPECT_EQ(w->lsvBankRec->topLevelItem(0)->text(0), QStringLiteral("No Entries"));
    w->cboRecType->setCurrentIndex(0);
    EXPECT_EQ(w->lsvBankRec->topLevelItemCount(), 2);

    // Leaving the mode box for the next one settles the choice: the box is greyed, the lock is
    // taken and the items stay listed.
    ASSERT_TRUE(focusTo(w->txtTransRef));
    EXPECT_FALSE(w->cboRecType->isEnabled());
    EXPECT_TRUE(w->lockHeld());
    EXPECT_EQ(w->lsvBankRec->topLevelItemCount(), 2);
    // From here on the window holds the account, so closing it asks first; Yes lets it go.
    messages().answer(MsgResult::vbYes, QStringLiteral("will not be updated"));
    w->unload();
    EXPECT_FALSE(w->isLoaded());
}

TEST_F(BankRecTest, AnAccountShownButNotYetHeldClosesWithoutAQuestion)
{
    ASSERT_TRUE(focusTo(w->txtBankAccount));
    typeText(w->txtBankAccount, QStringLiteral("7650"));
    ASSERT_TRUE(focusTo(w->cboRecType));
    ASSERT_EQ(w->lsvBankRec->topLevelItemCount(), 2);
    // Emptying the box must take the items with it, or they would stand there under no account.
    clearText(w->txtBankAccount);
    EXPECT_EQ(w->lsvBankRec->topLevelItemCount(), 0) << "the items go with the account";
    // Typed again so that the window closes with an account in its box, the state in which a
    // needless question could come up.
    typeText(w->txtBankAccount, QStringLiteral("7650"));
    w->unload();
    EXPECT_FALSE(w->isLoaded());
    // No answer was queued, and the record confirms that no message came up at all.
    EXPECT_TRUE(messages().messages().isEmpty());
}

TEST_F(BankRecTest, TheUpdateReconcilesTheTickedAndSavesTheOutstanding)
{
    addAccount("7670", "Third Bank", 0, true);
    loadItems();
    // The items are in date order, so index 1 is the lodgement of 2 June.
    w->lsvBankRec->topLevelItem(1)->setCheckState(0, Qt::Checked); // the lodgement is on the statement
    messages().answer(MsgResult::vbYes, QStringLiteral("Do you want to save a copy"));
    // The prompt opens inside the click on Update, so what to do with it is laid down beforehand.
    // The cast relies on the form name given to next.
    modals().next(QStringLiteral("frmSaveBankRec"), [](platform::ui::Form &prompt) {
        auto *p = static_cast<nominal::frmSaveBankRec *>(&prompt);
        EXPECT_EQ(p->Label1->text(), QStringLiteral("Save a copy of this bank rec. for 7650, for period"));
        // The prompt offers the current period, which the fixture set to 5, and the test accepts
        // it unchanged.
        EXPECT_EQ(p->txtPeriod->text(), QStringLiteral("5"));
        click(p->cmdSave);
    });
    messages().answer(MsgResult::vbNo, QStringLiteral("Do you want to print the bank reconciliation"));
    click(w->cmdUpdate);
    // Fails if the save prompt did not come up, in which case the checks inside its handler would
    // not have run.
    modals().verifyAllUsed();
    const platform::db::Recordset copy = db().query(QStringLiteral(
        "SELECT Type, Amount FROM SavedBankRec WHERE BankCode = '7650' AND PeriodSaved = 5 ORDER BY Type"));
    QStringList rows;
    for (platform::db::Recordset r = copy; !r.eof(); r.moveNext())
        rows << r.text(QStringLiteral("Type")) +
                    QString::number(r.currency(QStringLiteral("Amount")).raw() / 10000);
    // B holds the ledger balance of 500 and not the statement sum, which after the tick is 500 +
    // 200 = 700. The ticked lodgement is left out of the copy and the outstanding cheque is in it.
    EXPECT_EQ(rows, (QStringList{"B500", "C200"}));
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT RecPeriod FROM BankRec WHERE Ref = 'LOD1' AND Reconciled = 1"))
            .toInt(),
        5);
    // After a committed update the window is ready for another account, and the lock on this one
    // has been given back.
    EXPECT_TRUE(w->txtBankAccount->text().isEmpty());
    EXPECT_EQ(nominal::bankRecLockHolder(db(), QStringLiteral("7650")), QString());
}

TEST_F(BankRecTest, AnotherUsersLockWarnsAndStaysTheirs)
{
    db().execute(QStringLiteral("INSERT INTO Users (UserName, ComputerName) VALUES ('BOB', 'BOBPC')"));
    // Bob's workstation is still attached.
    const testsupport::PeerWorkstation bobs(mainDataFile(), QStringLiteral("BOBPC"), QStringLiteral("BOB"));
    // Writes the lock as it is stored: Process set to 1 and the holder's name in UserName, both on
    // the account's own row.
    db().execute(QStringLiteral("UPDATE Nominal SET Process = 1, UserName = 'BOB' WHERE Code = '7650'"));
    const QString warning = QStringLiteral("User  BOB  is currently performing a bank rec. on this account.");
    // The warning comes up three times on the way through the window: when the account is
    // accepted, on leaving it and on leaving the mode. Each one needs an answer of its own, queued
    // just before the step that raises it.
    messages().answer(MsgResult::vbYes, warning);
    ASSERT_TRUE(focusTo(w->txtBankAccount));
    typeText(w->txtBankAccount, QStringLiteral("7650"));
    EXPECT_TRUE(w->accountAccepted());
    messages().answer(MsgResult::vbYes, warning);
    ASSERT_TRUE(focusTo(w->cboRecType));
    messages().answer(MsgResult::vbYes, warning);
    ASSERT_TRUE(focusTo(w->txtTransRef));
    EXPECT_EQ(w->lsvBankRec->topLevelItemCount(), 2);
    // Yes allows the user to go on and see the items but does not hand over the lock.
    EXPECT_FALSE(w->lockHeld());
    messages().answer(MsgResult::vbYes, QStringLiteral("will not be updated"));
    w->unload();
    // Closing must free the user's own lock and no other, so Bob is still the holder.
    EXPECT_EQ(nominal::bankRecLockHolder(db(), QStringLiteral("7650")), QStringLiteral("BOB"));
}

// Typed ahead as a cashier types: an account that is no office bank is said beside its box and the next keys
// go into the next box; a click into the details' default and typing replace it; the posting refuses the
// account the box let go.
TEST_F(NominalWindowTest, AnOfficeTransferTypedAheadLandsInEachBox)
{
    setPeriod(6);
    ASSERT_TRUE(showMain());
    auto *w = showChild<nominal::frmNominalTransfers>();
    ASSERT_TRUE(focusTo(w->txtBankAccount1));
    // The first code is not accepted, yet the tab after it still moves on, so 7650 lands in the
    // second box and is not appended to the first.
    typeAhead(QStringLiteral("7700\t7650\t"));
    EXPECT_EQ(w->txtBankAccount1->text(), QStringLiteral("7700"));
    EXPECT_EQ(w->labAccountName1->text(), QStringLiteral("Not an office bank account (7650 to 7699)"));
    EXPECT_EQ(w->txtBankAccount2->text(), QStringLiteral("7650"));
    EXPECT_EQ(w->labAccountName2->text(), QStringLiteral("Office Bank"));
    EXPECT_NE(focused(), w->txtBankAccount2);

    QLineEdit *details = w->txtTransDetails;
    ASSERT_EQ(details->text(), QStringLiteral("Bank Transfer"));
    // A click into the untouched default selects it, which is why the typing that follows replaces
    // "Bank Transfer" and is not inserted into the middle of it.
    QTest::mouseClick(details, Qt::LeftButton, {}, QPoint(details->width() / 2, details->height() / 2));
    ASSERT_EQ(focused(), details);
    // Two tabs lead from the details to the amount, where the typed 25 replaces what stood there.
    typeAhead(QStringLiteral("Rent move\t\t25"));
    EXPECT_EQ(details->text(), QStringLiteral("Rent move"));
    EXPECT_EQ(focused(), w->txtTransGross);
    EXPECT_EQ(w->txtTransGross->text(), QStringLiteral("25"));
    // A click into details of one's own places the cursor as usual.
    QTest::mouseClick(details, Qt::LeftButton, {}, QPoint(details->width() - 4, details->height() / 2));
    typeAhead(QStringLiteral("!"));
    // The click fell to the right of the text, so the cursor went to its end and the mark was
    // added there. A selection would have been overwritten by it.
    EXPECT_EQ(details->text(), QStringLiteral("Rent move!"));

    // The first box still holds 7700. The message beside it did not stop the user from going on,
    // so it is the update that has to turn the transfer away.
    messages().answer(MsgResult::vbOK, QStringLiteral("You have not entered a valid From Bank Account."));
    click(w->cmdUpdateLedgers);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")).toInt(), 0);
    // Something has been entered and not posted, so closing asks first.
    messages().answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to abandon this transfer?"));
    w->unload();
}

TEST_F(NominalWindowTest, AnOfficeTransferIsCheckedPostedAndCleared)
{
    setPeriod(6);
    ASSERT_TRUE(showMain());
    auto *w = showChild<nominal::frmNominalTransfers>();
    EXPECT_EQ(w->txtTransDate->text(), QStringLiteral("15/06/2026"));
    ASSERT_TRUE(focusTo(w->txtBankAccount1));
    typeText(w->txtBankAccount1, QStringLiteral("7700"));
    EXPECT_EQ(w->labAccountName1->text(), QStringLiteral("Not an office bank account (7650 to 7699)"));
    clearText(w->txtBankAccount1);
    typeText(w->txtBankAccount1, QStringLiteral("7650"));
    EXPECT_EQ(w->labAccountName1->text(), QStringLiteral("Office Bank"));
    ASSERT_TRUE(focusTo(w->txtBankAccount2));
    typeText(w->txtBankAccount2, QStringLiteral("7650"));
    // The faults found are gathered into one message, a line for each: the accounts are equal and
    // the amount is still zero.
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("     The From and To bank accounts are the same.") +
                          QStringLiteral("\r\n    Invalid transaction amount, must be greater than zero."));
    click(w->cmdUpdateLedgers);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")).toInt(), 0);

    ASSERT_TRUE(focusTo(w->txtBankAccount2));
    clearText(w->txtBankAccount2);
    typeText(w->txtBankAccount2, QStringLiteral("7660"));
    ASSERT_TRUE(focusTo(w->txtTransGross));
    clearText(w->txtTransGross);
    typeText(w->txtTransGross, QStringLiteral("100"));
    click(w->cmdUpdateLedgers);
    // One transfer makes a TD and a TC transaction, so a count of 2 means it was posted once.
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type IN ('TD', 'TC')")).toInt(),
        2);
    // Second Office Bank started at 20.00 and is debited with 100.00.
    EXPECT_EQ(db().query(QStringLiteral("SELECT Balance FROM Nominal WHERE Code = '7660'"))
                  .currency(QStringLiteral("Balance")),
              platform::runtime::Currency::fromUnits(120));
    EXPECT_TRUE(w->txtBankAccount1->text().isEmpty()) << "cleared once posted";
    // The amount and the reference go back to their opening values, while the accounts are
    // emptied.
    EXPECT_EQ(w->txtTransGross->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->txtTransRef->text(), QStringLiteral("TRANS"));

    // An account closed by another user after it was typed: refused inside the posting, said, and kept.
    ASSERT_TRUE(focusTo(w->txtBankAccount1));
    typeText(w->txtBankAccount1, QStringLiteral("7650"));
    ASSERT_TRUE(focusTo(w->txtBankAccount2));
    typeText(w->txtBankAccount2, QStringLiteral("7660"));
    ASSERT_TRUE(focusTo(w->txtTransGross));
    clearText(w->txtTransGross);
    typeText(w->txtTransGross, QStringLiteral("5"));
    // The account is closed after the window has accepted it, so the refusal has to come from the
    // check made inside the posting.
    db().execute(QStringLiteral("UPDATE Nominal SET Status = 'C' WHERE Code = '7660'"));
    messages().answer(MsgResult::vbOK, QStringLiteral("The transfer has not been posted"));
    click(w->cmdUpdateLedgers);
    // Still the two rows of the first transfer.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")).toInt(), 2);
    EXPECT_EQ(w->txtBankAccount2->text(), QStringLiteral("7660")) << "not cleared as if posted";
    messages().answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to abandon this transfer?"));
    EXPECT_TRUE(w->unload());
}

// A posting its unit refuses by an error (here a balance that would go past the money range) comes back to
// the window, which says so in its own words with the reason; nothing is written and the entry is kept.
TEST_F(NominalWindowTest, ATransferOrPettyCashCancelRolledBackByAnErrorIsSaidByTheWindow)
{
    setPeriod(6);
    addAccount("7800", "Petty Cash", 100);
    ASSERT_TRUE(showMain());
    // The word in what does double duty: it selects the window to drive and is also the word that
    // window uses in its message.
    const struct
    {
        const char *what;
        const char *debited; // the account whose balance cannot take the amount
    } cases[] = {{"transfer", "7660"}, {"cancellation", "7650"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The balance is already the largest a Currency can hold, so debiting 5 more overflows
        // while the posting is under way.
        db().execute(QStringLiteral("UPDATE Nominal SET Balance = ? WHERE Code = ?"),
                     {platform::runtime::Currency::max(), QLatin1String(c.debited)});
        // The two windows are different types, so what both cases need is kept in these three: the
        // box that must keep its entry, the button to press and the form to close.
        QLineEdit *kept = nullptr;
        QPushButton *update = nullptr;
        platform::ui::Form *w = nullptr;
        if (QLatin1String(c.what) == QLatin1String("transfer")) {
            auto *t = showChild<nominal::frmNominalTransfers>();
            ASSERT_TRUE(focusTo(t->txtBankAccount1));
            typeText(t->txtBankAccount1, QStringLiteral("7650"));
            ASSERT_TRUE(focusTo(t->txtBankAccount2));
            typeText(t->txtBankAccount2, QStringLiteral("7660"));
            ASSERT_TRUE(focusTo(t->txtTransGross));
            clearText(t->txtTransGross);
            typeText(t->txtTransGross, QStringLiteral("5"));
            w = t;
            kept = t->txtBankAccount2;
            update = t->cmdUpdateLedgers;
        } else {
            auto *p = showChild<nominal::frmCancelPettyCash>();
            ASSERT_TRUE(focusTo(p->txtPettyCash));
            typeText(p->txtPettyCash, QStringLiteral("7800"));
            ASSERT_TRUE(focusTo(p->txtNomAccount));
            typeText(p->txtNomAccount, QStringLiteral("7650"));
            ASSERT_TRUE(focusTo(p->txtPettyCashGross));
            clearText(p->txtPettyCashGross);
            typeText(p->txtPettyCashGross, QStringLiteral("5"));
            w = p;
            kept = p->txtNomAccount;
            update = p->cmdUpdateLedgers;
        }
        // Empties the record of messages, so that the count below covers what this one click
        // brings up.
        messages().clearRecord();
        messages().answer(MsgResult::vbOK, QStringLiteral("The ") + QLatin1String(c.what) +
                                               QStringLiteral(" has not been posted."));
        click(update);
        messages().verifyAllUsed();
        ASSERT_EQ(messages().messages().size(), 1);
        // The window's own sentence comes first and the reason given by the error is added at its
        // end.
        EXPECT_TRUE(messages().last().text.endsWith(QStringLiteral("Overflow")))
            << messages().last().text.toStdString();
        // The overflow strikes in the middle of the unit. That no transaction row is left shows
        // the whole of it was rolled back.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")).toInt(), 0);
        EXPECT_EQ(db().query(QStringLiteral("SELECT Balance FROM Nominal WHERE Code = ?"),
                             {QLatin1String(c.debited)})
                      .currency(QStringLiteral("Balance")),
                  platform::runtime::Currency::max());
        EXPECT_EQ(kept->text(), QLatin1String(c.debited)) << "the entry is kept";
        messages().answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to abandon this"));
        EXPECT_TRUE(w->unload());
        messages().verifyAllUsed();
    }
}

// The record window labels an account by its band, shows a control account's limits, hides the
// maintenance buttons from a user without NomUpdateRec and asks before unsaved changes are dropped.
TEST_F(NominalWindowTest, TheRecordWindowShowsTheAccountsKindAndGuardsItsChanges)
{
    // 8200 is entered as a control account and 4020 as closed; the chart of accounts has neither
    // kind.
    db().execute(
        QStringLiteral("INSERT INTO Nominal (Code, Description, Balance, ControlAccount, Status) VALUES "
                       "('8200', 'VAT Control Account', 0, 1, 'O'), ('4020', 'Closed', 0, 0, 'C')"));
    ASSERT_TRUE(showMain());
    // The window takes its first account from this global when it opens, so it has to be set
    // beforehand.
    common::CurrentNominalCode = QStringLiteral("7650");
    auto *w = showChild<nominal::frmNominalDetails>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Nominal Details: 7650  Office Bank"));
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("Office Bank Account"));
    EXPECT_EQ(w->labNomBalance->text(), QStringLiteral("500.00 Dr"));
    EXPECT_TRUE(w->SSTab1->isTabEnabled(1));
    EXPECT_FALSE(w->cmdDelete->isEnabled()) << "a balance stands";
    // Deleting is offered for 4010, which has a zero balance and is no control account. 7805 and
    // 7700 have balances and 8200 is a control account. The bank tab opens for the client bank but
    // not for petty cash.
    const struct
    {
        const char *code;
        const char *info;
        bool bankTab;
        bool statusEnabled;
        bool deleteEnabled;
    } cases[] = {{"7805", "Petty Cash Account", false, true, false},
                 {"8200", "Control Account", false, false, false},
                 {"4010", "", false, true, true},
                 {"7700", "Client Bank Account", true, true, false},
                 {"9998", "Invalid Account Code", false, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        clearText(w->txtNomAccount);
        typeText(w->txtNomAccount, QLatin1String(c.code));
        EXPECT_EQ(w->labInfo->text(), QLatin1String(c.info));
        EXPECT_EQ(w->SSTab1->isTabEnabled(1), c.bankTab);
        EXPECT_EQ(w->cboStatus->isEnabled(), c.statusEnabled);
        // There is no account behind 9998, so the state of Delete is not compared for it and the
        // flag in its row of the table has no effect.
        if (QLatin1String(c.code) != QLatin1String("9998")) {
            EXPECT_EQ(w->cmdDelete->isEnabled(), c.deleteEnabled);
        }
    }
    clearText(w->txtNomAccount);
    typeText(w->txtNomAccount, QStringLiteral("4020"));
    EXPECT_EQ(w->cboStatus->currentText(), QStringLiteral("C - Closed"));

    // A changed description is asked about; No keeps the window.
    w->txtAccountName->setText(QStringLiteral("Something else"));
    messages().answer(MsgResult::vbNo,
                      QStringLiteral("You have made changes to this nominal account without saving."));
    // No must keep the window open, and unload reports that by returning false.
    EXPECT_FALSE(w->unload());
    messages().answer(MsgResult::vbYes,
                      QStringLiteral("You have made changes to this nominal account without saving."));
    EXPECT_TRUE(w->unload());
    // Carries out the pending deleteLater calls now, as the test runs no event loop here. Without
    // this the closed window could still be about when the next one is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Without NomUpdateRec: only Abandon, and nothing is asked.
    common::UserRights.NomUpdateRec = false;
    w = showChild<nominal::frmNominalDetails>();
    // isVisibleTo asks whether the button would show along with its window, so the answer does not
    // depend on the window itself being on screen.
    EXPECT_FALSE(w->cmdSave->isVisibleTo(w));
    EXPECT_FALSE(w->cmdDelete->isVisibleTo(w));
    EXPECT_FALSE(w->cmdNewNominal->isVisibleTo(w));
    EXPECT_TRUE(w->cmdAbandon->isVisibleTo(w));
    w->txtAccountName->setText(QStringLiteral("Changed"));
    // The description was changed and no answer is queued, so closing has to go through without a
    // question.
    EXPECT_TRUE(w->unload());

    // Without either record right the window does not open, however it is reached.
    common::UserRights.NomViewRec = false;
    messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this task."));
    // Loads the form directly and not from a button, to show that the form refuses by itself.
    EXPECT_FALSE(platform::ui::Forms::instance<nominal::frmNominalDetails>()->load());
}

// The transactions window shows each line's amount by the account's kind, on its side, with the totals.
TEST_F(NominalWindowTest, TheTransactionsWindowShowsTheAmountOfTheAccountsKind)
{
    // The kind decides which amount of a transaction is shown: G the gross, V the VAT, and N,
    // which the fixture gives by default, the net.
    db().execute(QStringLiteral("UPDATE Nominal SET TransType = 'G' WHERE Code = '7650'"));
    db().execute(QStringLiteral("UPDATE Nominal SET TransType = 'V' WHERE Code = '7660'"));
    // Number 2 has a net of 100.00 and VAT of 20.00, number 1 a net of 50.00 and no VAT. The later
    // one is inserted first, so the order of the list has to come from the date.
    db().execute(QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Reference, Vat, Net, Number, "
                                "SubNumber) VALUES ('2026-06-02', 'Two', 'BR', 'R2', 200000, 1000000, 2, 1), "
                                "('2026-06-01', 'One', 'BP', 'R1', 0, 500000, 1, 1)"));
    db().execute(
        QStringLiteral("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit) VALUES "
                       "('7650', 2, 1, 'D'), ('7650', 1, 1, 'C'), ('7660', 2, 1, 'D'), ('4000', 2, 1, 'C')"));
    ASSERT_TRUE(showMain());
    // A blank code opens the window without an account.
    common::CurrentNominalCode = QStringLiteral(" ");
    auto *w = showChild<nominal::frmNominalTrans>();
    const auto rows = [w] {
        QStringList out;
        for (int i = 0; i < w->lsvTransList->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < 7; ++c)
                cells << w->lsvTransList->topLevelItem(i)->text(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    };
    // An empty list shows one placeholder row whose other cells hold a single blank, so a row
    // count of 1 does not mean there is a transaction.
    EXPECT_EQ(rows(), (QStringList{" | | |No Transactions| | | "}));
    // The same transaction 2 reads 120.00 in the gross account, 20.00 in the VAT one and 100.00 in
    // the net one. The side comes from the nominal line, so it is a credit in 4000.
    const struct
    {
        const char *code;
        QStringList lines;
        const char *debit;
        const char *credit;
    } cases[] = {
        {"7650", {"01/06/2026|1|R1|One|BP| |50.00", "02/06/2026|2|R2|Two|BR|120.00| "}, "120.00", "50.00"},
        {"7660", {"02/06/2026|2|R2|Two|BR|20.00| "}, "20.00", "0.00"},
        {"4000", {"02/06/2026|2|R2|Two|BR| |100.00"}, "0.00", "100.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        clearText(w->txtNomAccount);
        typeText(w->txtNomAccount, QLatin1String(c.code));
        EXPECT_EQ(rows(), c.lines);
        EXPECT_EQ(w->labTotDebit->text(), QLatin1String(c.debit));
        EXPECT_EQ(w->labTotCredit->text(), QLatin1String(c.credit));
        // The code typed here is written back to the global, so a window opened afterwards starts
        // on the same account.
        EXPECT_EQ(common::CurrentNominalCode, QLatin1String(c.code));
    }
    EXPECT_EQ(w->lsvTransList->topLevelItem(0)->foreground(0).color(), QColor(0, 0, 255));
    clearText(w->txtNomAccount);
    // An unknown code must also clear the list, or the line of 4000 would stay under an account
    // that does not exist.
    typeText(w->txtNomAccount, QStringLiteral("9998"));
    EXPECT_EQ(w->labAccountName->text(), QStringLiteral("Invalid Account Code"));
    EXPECT_EQ(rows(), (QStringList{" | | |No Transactions| | | "}));
}

// An update that another workstation's lock rolls back leaves the ticked items on screen, to be updated
// again.
TEST_F(BankRecTest, AnUpdateRolledBackKeepsTheTickedItems)
{
    // Loading and ticking come before the other connection takes its lock, because loading writes
    // too: it takes the account's lock.
    loadItems();
    w->lsvBankRec->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // A second connection to the same file plays the other workstation.
    platform::db::Connection other;
    other.open(mainDataFile());
    other.beginImmediate();
    other.scalar(QStringLiteral("SELECT 1")); // the unit takes the write lock when it first speaks
    messages().answer(MsgResult::vbNo, QStringLiteral("Do you want to save a copy"));
    // Cancel gives the update up, and the test then finds the window as it was before the click.
    messages().answer(MsgResult::vbCancel, QStringLiteral("Unable to update record, record locked."));
    click(w->cmdUpdate);
    other.rollback();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM BankRec WHERE Reconciled = 1")).toInt(), 0);
    EXPECT_EQ(w->lsvBankRec->topLevelItemCount(), 2);
    EXPECT_EQ(w->lsvBankRec->topLevelItem(0)->checkState(0), Qt::Checked);
    // 500.00 + 0.00 - 50.00: the cheque is still ticked on screen although nothing was reconciled
    // in the database.
    EXPECT_EQ(w->labStatBalance->text(), QStringLiteral("450.00"));
    messages().answer(MsgResult::vbYes, QStringLiteral("will not be updated"));
    w->unload();
}

// The transactions window fetches an account's lines under "Fetching Transactions", a step a line as each
// goes into the hidden list; a code with no lines shows no window, and none is left afterwards.
TEST_F(NominalWindowTest, TheTransactionsWindowFetchesUnderItsProgressWindow)
{
    db().execute(QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Reference, Vat, Net, Number, "
                                "SubNumber) VALUES ('2026-06-01', 'One', 'BR', 'R1', 0, 100000, 1, 1), "
                                "('2026-06-02', 'Two', 'BR', 'R2', 0, 200000, 2, 1), "
                                "('2026-06-03', 'Three', 'BP', 'R3', 0, 300000, 3, 1)"));
    db().execute(QStringLiteral("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit) VALUES "
                                "('7650', 1, 1, 'D'), ('7650', 2, 1, 'D'), ('7650', 3, 1, 'C')"));
    ASSERT_TRUE(showMain());
    common::CurrentNominalCode = QStringLiteral(" ");
    auto *w = showChild<nominal::frmNominalTrans>();
    ProgressWindowWatch watch;
    QStringList filled;
    // Runs at the steps of the progress window and notes how far the list has been filled. If the
    // list were visible meanwhile, ", shown" would be added and the comparison below would fail.
    watch.during = [&](reportout::frmProgress &progress) {
        filled << QStringLiteral("%1: %2 rows%3")
                      .arg(progress.ProgressBar->value())
                      .arg(w->lsvTransList->topLevelItemCount())
                      .arg(w->lsvTransList->isVisible() ? QStringLiteral(", shown") : QString());
        // Takes a picture at the second step when the environment variable names a folder. Without
        // the variable this is skipped and the test is the same.
        if (const QString dir = qEnvironmentVariable("TOLVANE_SHOTS_DIR");
            !dir.isEmpty() && progress.ProgressBar->value() == 2)
            progress.grab().save(dir + QStringLiteral("/progress-fetching-transactions.png"));
    };
    clearText(w->txtNomAccount);
    typeText(w->txtNomAccount, QStringLiteral("7650"));
    EXPECT_EQ(watch.shown, QStringList{QStringLiteral("Fetching Transactions 3/3")});
    // A step comes before its line is added: step 2 sees the first line and step 3 the first two.
    // The third goes in after the last step, which is why the count is 3 afterwards.
    EXPECT_EQ(filled, (QStringList{"0: 0 rows", "1: 0 rows", "2: 1 rows", "3: 2 rows"}));
    EXPECT_EQ(w->lsvTransList->topLevelItemCount(), 3);
    EXPECT_FALSE(platform::ui::Forms::isLoaded<reportout::frmProgress>());

    // A refresh fetches the account again from the start, so it brings up a progress window of its
    // own.
    click(w->cmdRefresh);
    EXPECT_EQ(watch.shown, (QStringList{"Fetching Transactions 3/3", "Fetching Transactions 3/3"}));
    EXPECT_FALSE(platform::ui::Forms::isLoaded<reportout::frmProgress>());

    clearText(w->txtNomAccount);
    typeText(w->txtNomAccount, QStringLiteral("4010"));
    EXPECT_EQ(watch.shown.size(), 2) << "no lines, no window";
    EXPECT_FALSE(platform::ui::Forms::isLoaded<reportout::frmProgress>());
}

// Bringing an account's new postings in shows "Checking Bank Rec.", and the update the window's own caption,
// a step an item listed; neither is left up.
TEST_F(BankRecTest, TheRebuildAndTheUpdateShowTheirProgress)
{
    // A receipt of 7.00 posted to 7650 that has no bank item yet. Loading the account has to
    // create the item.
    db().execute(QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Reference, Vat, Net, Number, "
                                "SubNumber) VALUES ('2026-06-05', 'Receipt', 'BR', 'R9', 0, 70000, 9, 1)"));
    db().execute(QStringLiteral(
        "INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit) VALUES ('7650', 9, 1, 'D')"));
    ProgressWindowWatch watch;
    QStringList reconciled;
    // Both progress windows pass through here. The caption picks out the update's steps, so those
    // of the rebuild are not noted.
    watch.during = [&](reportout::frmProgress &progress) {
        if (progress.windowTitle() == QStringLiteral("Bank Reconciliation"))
            reconciled << QStringLiteral("%1: %2")
                              .arg(progress.ProgressBar->value())
                              .arg(common::DataConnection
                                       .scalar(QStringLiteral(
                                           "SELECT COUNT(*) FROM BankRec WHERE Reconciled = 1"))
                                       .toInt());
    };
    loadItems();
    // The count is of the new postings and not of the items listed: one posting is brought in,
    // though three items are shown afterwards.
    EXPECT_EQ(watch.shown, QStringList{QStringLiteral("Checking Bank Rec. 1/1")});
    EXPECT_FALSE(platform::ui::Forms::isLoaded<reportout::frmProgress>());
    ASSERT_EQ(w->lsvBankRec->topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i)
        w->lsvBankRec->topLevelItem(i)->setCheckState(0, Qt::Checked);
    messages().answer(MsgResult::vbNo, QStringLiteral("Do you want to save a copy"));
    messages().answer(MsgResult::vbNo, QStringLiteral("Do you want to print the bank reconciliation"));
    click(w->cmdUpdate);
    EXPECT_EQ(watch.shown, (QStringList{"Checking Bank Rec. 1/1", "Bank Reconciliation 3/3"}));
    // An item is marked after its step, so step 2 sees one and step 3 two. The third mark comes
    // after the last step and shows in the final count of 3.
    EXPECT_EQ(reconciled, (QStringList{"0: 0", "1: 0", "2: 1", "3: 2"}));
    EXPECT_FALSE(platform::ui::Forms::isLoaded<reportout::frmProgress>());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM BankRec WHERE Reconciled = 1")).toInt(), 3);
}

// A window the user goes to and comes back from.
class frmElsewhere : public platform::ui::Form
{
    Q_OBJECT
};

// Balances another workstation moved while the window was open are shown when the user comes back to it, and
// read again before the transfer is checked.
TEST_F(NominalWindowTest, AnOfficeTransferReadsItsBalancesAgainWhenActivatedAndBeforeItsCheck)
{
    setPeriod(6);
    ASSERT_TRUE(showMain());
    auto *w = showChild<nominal::frmNominalTransfers>();
    ASSERT_TRUE(focusTo(w->txtBankAccount1));
    typeText(w->txtBankAccount1, QStringLiteral("7650"));
    ASSERT_TRUE(focusTo(w->txtBankAccount2));
    typeText(w->txtBankAccount2, QStringLiteral("7660"));
    ASSERT_TRUE(focusTo(w->txtTransRef));
    const QStringList before = {w->labBankBalance1->text(), w->labBankBalance2->text()};
    EXPECT_EQ(before, (QStringList{QStringLiteral("500.00 Dr"), QStringLiteral("20.00 Dr")}));
    platform::db::Connection other;
    other.open(mainDataFile());
    // Moves both balances through the second connection, as another workstation would. Amounts are
    // in ten-thousandths, so 150 pounds adds 1,500,000.
    const auto moveElsewhere = [&](qint64 amount) {
        other.execute(
            QStringLiteral("UPDATE Nominal SET Balance = Balance + ? WHERE Code IN ('7650', '7660')"),
            {QVariant::fromValue(amount * 10000)});
    };

    moveElsewhere(150);
    EXPECT_EQ((QStringList{w->labBankBalance1->text(), w->labBankBalance2->text()}), before)
        << "nothing is polled";
    // Opening another child takes the activation away from the transfer window, so going back to
    // it is a real change. Activating a window that is already active would prove nothing.
    auto *elsewhere = showChild<frmElsewhere>();
    main->activateChild(w);
    // 500.00 + 150.00 = 650.00 and 20.00 + 150.00 = 170.00.
    EXPECT_EQ((QStringList{w->labBankBalance1->text(), w->labBankBalance2->text()}),
              (QStringList{QStringLiteral("650.00 Dr"), QStringLiteral("170.00 Dr")}));

    // Moved back while the window stays active: Update Ledgers reads them before its check (which refuses
    // here, no amount being typed).
    moveElsewhere(-150);
    messages().answer(MsgResult::vbOK, QStringLiteral("Invalid transaction amount"));
    click(w->cmdUpdateLedgers);
    messages().verifyAllUsed();
    // The labels are back at their first values even though the transfer was refused, which shows
    // that the balances are read before the check and not after a successful posting.
    EXPECT_EQ((QStringList{w->labBankBalance1->text(), w->labBankBalance2->text()}), before);
    elsewhere->unload();
    other.close();
    messages().answer(MsgResult::vbYes, QStringLiteral("abandon this transfer"));
    w->unload();
}

} // namespace

#include "NominalWindowsTest.moc"
