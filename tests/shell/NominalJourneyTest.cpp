// A user's way through the nominal ledger in the running program: MANAGER opens the module from the main
// window and sees the chart with its totals, adds a bank account in the record window, is refused the
// deletion of an account that has lines, reconciles a bank account, and posts a transfer, a payment and a
// journal from the task list.
#include "ShellFixture.h"

#include "nominal/windows/frmBankRec.h"
#include "nominal/windows/frmCancelPettyCash.h"
#include "nominal/windows/frmJournalEntries.h"
#include "nominal/windows/frmNominal.h"
#include "nominal/windows/frmNominalDetails.h"
#include "nominal/windows/frmNominalPayments.h"
#include "nominal/windows/frmNominalTransfers.h"
#include "posting/LedgerInvariant.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace shelltest;
using namespace testsupport;
using nominal::frmBankRec;
using nominal::frmNominal;
using nominal::frmNominalDetails;

namespace {

// Runs one long pass over a small seeded ledger, driving the real windows through their fields and
// buttons and then reading the database back. The steps share that database, so each later figure
// depends on the postings before it, and the closing balances are the sum of them all. SetUp seeds
// the accounts and one receipt before the program starts, and TearDown checks that the queued
// message answers were used up before it unloads the windows. Amounts written by SQL are in
// ten-thousandths, so 1200000 is 120.00, while amounts typed into the windows are whole units.
class NominalJourneyTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        // An office bank with one receipt posted to it and not yet brought into the reconciliation.
        common::DataConnection.execute(QStringLiteral(
            "INSERT INTO Nominal (Code, Description, TransType, BankAccount, Balance) VALUES "
            "('7650', 'Office Bank', 'G', 1, 1200000), ('4000', 'Fees Received', 'N', 0, -1200000), "
            "('7660', 'Deposit Account', 'G', 1, 0), ('7800', 'Petty Cash', 'G', 0, 0)"));
        // The receipt is split over two tables: this row carries Number 1 and SubNumber 1, and the
        // nominal lines below point back to it through TransLink and SubLink.
        common::DataConnection.execute(QStringLiteral(
            "INSERT INTO Transactions (Date, Details, Type, Reference, Vat, Net, Number, SubNumber) "
            "VALUES ('2026-06-10', 'Fees', 'BR', 'R1', 0, 1200000, 1, 1)"));
        // The debit to 7650 and the credit to 4000 are of equal size and match the seeded
        // balances, where a debit is positive and a credit negative. The ledger is therefore in
        // balance before the test posts anything, which the invariant check at the end relies on.
        common::DataConnection.execute(QStringLiteral(
            "INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit, TransDate, TransNet, "
            "TransVat) VALUES ('7650', 1, 1, 'D', '2026-06-10', 1200000, 0), "
            "('4000', 1, 1, 'C', '2026-06-10', 1200000, 0)"));
        // Number 1 is taken by the seeded receipt, so the stored transaction number moves on to 2.
        common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET TransNumber = 2"));
        // Comes after the inserts, so that the program starts on a ledger already filled.
        startAsManager();
    }
    void TearDown() override
    {
        // Checked first, while the test's windows are still loaded: an answer still queued here
        // means that an expected message never appeared.
        messages().verifyAllUsed();
        // The windows opened from the task list and the menus go first and the ledger window,
        // opened first in the test, goes last. The base fixture is taken down only after that.
        unloadAsAtQuit({"frmJournalEntries", "frmNominalPayments", "frmCancelPettyCash",
                        "frmNominalTransfers", "frmBankRec", "frmNominalDetails", "frmNominal"});
        ShellTest::TearDown();
    }
};

// The order of the steps matters: the reconciliation expects the seeded receipt to be the only
// line of 7650, so it has to run before the transfer, the petty cash entry and the payment add
// more.
TEST_F(NominalJourneyTest, OpenTheLedgerAddAnAccountAndReconcileABank)
{
    auto *ledger = openModule<frmNominal>(shell::Nominal);
    ASSERT_TRUE(ledger && ledger->isVisible()) << "the Nominal button opens the nominal ledger";
    EXPECT_EQ(ledger->windowTitle(), QStringLiteral("Nominal Ledger - All Accounts (0001 - 9999)"));
    // The one receipt gives 120.00 on both sides. The label text ends in a space, which is part of
    // the comparison.
    EXPECT_EQ(ledger->labDebitTot->text(), QStringLiteral("120.00 "));
    EXPECT_EQ(ledger->labCreditTot->text(), QStringLiteral("120.00 "));

    // Add a client bank account through the record window.
    click(ledger->cmdNominalRecord);
    auto *record = Forms::find<frmNominalDetails>();
    ASSERT_TRUE(record && record->isVisible());
    click(record->cmdNewNominal);
    EXPECT_EQ(record->windowTitle(), QStringLiteral("Add Nominal Account"));
    // The code alone decides the kind of account: after 7750 is typed the window shows it as a
    // client bank account. The test enters no type, yet the saved row below must have TransType G
    // and the bank flag set.
    testsupport::typeText(record->txtNomAccount, QStringLiteral("7750"));
    EXPECT_EQ(record->labInfo->text(), QStringLiteral("Client Bank Account"));
    ASSERT_TRUE(testsupport::focusTo(record->txtAccountName));
    testsupport::typeText(record->txtAccountName, QStringLiteral("Client Deposit"));
    click(record->cmdSave);
    // Leaving add mode shows that the save went through; the query that follows checks what was
    // stored.
    EXPECT_FALSE(record->AddMode);
    const platform::db::Recordset added = common::DataConnection.query(
        QStringLiteral("SELECT Description, TransType, BankAccount FROM Nominal WHERE Code = '7750'"));
    ASSERT_FALSE(added.eof());
    EXPECT_EQ(added.text(QStringLiteral("Description")), QStringLiteral("Client Deposit"));
    EXPECT_EQ(added.text(QStringLiteral("TransType")), QStringLiteral("G"));
    EXPECT_TRUE(added.yesNo(QStringLiteral("BankAccount")));

    // An account with lines is not deleted.
    testsupport::typeText(record->txtNomAccount, QStringLiteral("4000"));
    EXPECT_EQ(record->txtAccountName->text(), QStringLiteral("Fees Received"));
    // With the balance at nil, the lines of the account are the only reason left to refuse the
    // deletion, and that is the message expected below. The window read the account before this
    // update, when it still stood at -120.00.
    common::DataConnection.execute(QStringLiteral("UPDATE Nominal SET Balance = 0 WHERE Code = '4000'"));
    // A disabled button ignores clicks, so it is enabled by hand to make sure that the click
    // reaches the delete procedure.
    record->cmdDelete->setEnabled(true);
    // Answers are queued before the click, because the messages come up while the click is still
    // being handled. They are listed in the order they appear: the question first, then the
    // refusal.
    messages().answer(MsgResult::vbYes,
                      QStringLiteral("Are you sure you want to delete this nominal account"));
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("This account has transactions and cannot be deleted."));
    click(record->cmdDelete);
    EXPECT_TRUE(
        common::DataConnection.scalar(QStringLiteral("SELECT 1 FROM Nominal WHERE Code = '4000'")).isValid());
    // Puts back the 120.00 credit taken away above. Without it the closing balance of 4000 would
    // be 3.00 instead of -117.00, and the ledger would no longer balance.
    common::DataConnection.execute(
        QStringLiteral("UPDATE Nominal SET Balance = -1200000 WHERE Code = '4000'"));
    click(record->cmdAbandon);

    // Reconcile the office bank from the task list: the receipt comes in as a lodgement and is ticked.
    main->CurrentModule = shell::Nominal;
    main->Build_Task_List(shell::Nominal);
    // Rows count from 0, so this is the sixth task. The row numbers here and below follow the
    // order of the nominal task list and must change with it.
    main->lsvSubmenu->setCurrentRow(5);
    // The click procedure is called directly and no mouse event takes place, so the flag for the
    // left button is set by hand, again before each later task.
    main->LeftButtonPressed = true;
    main->lsvSubmenu_Click();
    auto *rec = Forms::find<frmBankRec>();
    ASSERT_TRUE(rec && rec->isVisible()) << "the Bank Rec. task opens the reconciliation";
    ASSERT_TRUE(testsupport::focusTo(rec->txtBankAccount));
    testsupport::typeText(rec->txtBankAccount, QStringLiteral("7650"));
    // The focus passes through the reconciliation type to the reference box before the list is
    // read, so the bank code has been left and the fields after it visited as a user would.
    ASSERT_TRUE(testsupport::focusTo(rec->cboRecType));
    ASSERT_TRUE(testsupport::focusTo(rec->txtTransRef));
    ASSERT_EQ(rec->lsvBankRec->topLevelItemCount(), 1);
    EXPECT_EQ(rec->labStatBalance->text(), QStringLiteral("0.00"));
    // Ticking the 120.00 lodgement must move the statement balance from 0.00 to 120.00 at once,
    // before any update.
    rec->lsvBankRec->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(rec->labStatBalance->text(), QStringLiteral("120.00"));
    // Both offers made during the update, a saved copy and a printout, are declined, so the test
    // leaves no report behind.
    messages().answer(MsgResult::vbNo, QStringLiteral("Do you want to save a copy"));
    messages().answer(MsgResult::vbNo, QStringLiteral("Do you want to print the bank reconciliation"));
    click(rec->cmdUpdate);
    EXPECT_EQ(
        common::DataConnection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM BankRec WHERE BankCode = '7650' AND Reconciled = 1"))
            .toInt(),
        1);

    // An office transfer from the task list, and a payment to petty cash taken back from the Tools menu.
    main->lsvSubmenu->setCurrentRow(8);
    main->LeftButtonPressed = true;
    main->lsvSubmenu_Click();
    auto *transfer = Forms::find<nominal::frmNominalTransfers>();
    ASSERT_TRUE(transfer && transfer->isVisible()) << "the Office Transfer task opens the transfer window";
    ASSERT_TRUE(testsupport::focusTo(transfer->txtBankAccount1));
    testsupport::typeText(transfer->txtBankAccount1, QStringLiteral("7650"));
    ASSERT_TRUE(testsupport::focusTo(transfer->txtBankAccount2));
    testsupport::typeText(transfer->txtBankAccount2, QStringLiteral("7660"));
    ASSERT_TRUE(testsupport::focusTo(transfer->txtTransGross));
    // Cleared first so that the amount is 20 alone and not joined to text already in the box.
    testsupport::clearText(transfer->txtTransGross);
    testsupport::typeText(transfer->txtTransGross, QStringLiteral("20"));
    click(transfer->cmdUpdateLedgers);
    // This window stays open after posting and empties its fields, unlike the payments and journal
    // windows below, which close.
    EXPECT_TRUE(transfer->txtBankAccount1->text().isEmpty()) << "posted and cleared";

    QAction *cancelEntry = main->menuEntry(QStringLiteral("mnuCancelPP"));
    ASSERT_TRUE(cancelEntry && cancelEntry->isEnabled());
    cancelEntry->trigger();
    auto *cancel = Forms::find<nominal::frmCancelPettyCash>();
    ASSERT_TRUE(cancel && cancel->isVisible()) << "the Tools entry opens the cancellation";
    ASSERT_TRUE(testsupport::focusTo(cancel->txtPettyCash));
    // Cancelling 5.00 of petty cash runs from 7800 back to the bank: 7800 ends at -5.00 and 7650
    // gains 5.00.
    testsupport::typeText(cancel->txtPettyCash, QStringLiteral("7800"));
    ASSERT_TRUE(testsupport::focusTo(cancel->txtNomAccount));
    testsupport::typeText(cancel->txtNomAccount, QStringLiteral("7650"));
    ASSERT_TRUE(testsupport::focusTo(cancel->txtPettyCashGross));
    testsupport::clearText(cancel->txtPettyCashGross);
    testsupport::typeText(cancel->txtPettyCashGross, QStringLiteral("5"));
    click(cancel->cmdUpdateLedgers);
    EXPECT_TRUE(cancel->txtPettyCash->text().isEmpty()) << "posted and cleared";

    // A payment for stationery from the task list, then a journal moving part of it to fees.
    common::DataConnection.execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, "
                                                  "BankAccount) VALUES ('1200', 'Stationery', 'N', 0)"));
    main->lsvSubmenu->setCurrentRow(3);
    main->LeftButtonPressed = true;
    main->lsvSubmenu_Click();
    auto *payments = Forms::find<nominal::frmNominalPayments>();
    ASSERT_TRUE(payments && payments->isVisible()) << "the Payments task opens the payments batch";
    ASSERT_TRUE(testsupport::focusTo(payments->txtNomAccount));
    testsupport::clearText(payments->txtNomAccount);
    testsupport::typeText(payments->txtNomAccount, QStringLiteral("7650"));
    ASSERT_TRUE(testsupport::focusTo(payments->txtTrans));
    testsupport::typeText(payments->txtTrans, QStringLiteral("1200"));
    ASSERT_TRUE(testsupport::focusTo(payments->txtTransGross));
    testsupport::clearText(payments->txtTransGross);
    testsupport::typeText(payments->txtTransGross, QStringLiteral("12"));
    // Moves out of the gross box before the line is inserted, so that the amount has been entered
    // in full.
    ASSERT_TRUE(testsupport::focusTo(payments->txtTransVat));
    click(payments->cmdInsert);
    ASSERT_EQ(payments->batch().usedRows(), 1);
    click(payments->cmdUpdateLedgers);
    // The pointer is still read after the window has closed, so this check depends on unloading
    // leaving the object alive.
    EXPECT_FALSE(payments->isLoaded()) << "posted and closed";

    main->lsvSubmenu->setCurrentRow(6);
    main->LeftButtonPressed = true;
    main->lsvSubmenu_Click();
    auto *journal = Forms::find<nominal::frmJournalEntries>();
    ASSERT_TRUE(journal && journal->isVisible()) << "the Journals task opens the journal entries";
    // Enters one journal line of 3.00 on the side whose box is passed in. A failed ASSERT inside a
    // lambda leaves only the lambda and the test runs on, so the count of used rows after both
    // calls is what stops it when a line is missing.
    const auto journalLine = [&](const QString &code, QLineEdit *amountBox) {
        ASSERT_TRUE(testsupport::focusTo(journal->txtTrans));
        testsupport::typeText(journal->txtTrans, code);
        ASSERT_TRUE(testsupport::focusTo(amountBox));
        testsupport::typeText(amountBox, QStringLiteral("3"));
        ASSERT_TRUE(testsupport::focusTo(journal->txtTrans));
        click(journal->cmdInsert);
    };
    // Debiting fees and crediting stationery by the same 3.00 keeps the journal in balance.
    journalLine(QStringLiteral("4000"), journal->txtDebit);
    journalLine(QStringLiteral("1200"), journal->txtCredit);
    ASSERT_EQ(journal->batch().usedRows(), 2);
    EXPECT_EQ(journal->labCreditTotal->text(), QStringLiteral("3.00"));
    click(journal->cmdUpdateLedgers);
    EXPECT_FALSE(journal->isLoaded()) << "posted and closed";

    // Reads the stored balance from the database and not from a window, so the checks below see
    // what was really posted.
    const auto balance = [](const char *code) {
        return common::DataConnection
            .query(QStringLiteral("SELECT Balance FROM Nominal WHERE Code = ?"), {QLatin1String(code)})
            .currency(QStringLiteral("Balance"));
    };
    using platform::runtime::Currency;
    // The bank: 120 received, less 20 transferred, plus 5 from petty cash, less 12 for stationery,
    // is 93. Stationery is 12 less 3, and fees are -120 plus 3. The five balances, 93 + 9 - 117 +
    // 20 - 5, add up to nil.
    EXPECT_EQ(balance("7650"), Currency::fromUnits(93));
    EXPECT_EQ(balance("1200"), Currency::fromUnits(9));
    EXPECT_EQ(balance("4000"), -Currency::fromUnits(117));
    EXPECT_EQ(balance("7660"), Currency::fromUnits(20));
    EXPECT_EQ(balance("7800"), -Currency::fromUnits(5));
    postingtest::expectLedgerInvariant(common::DataConnection);
}

} // namespace
