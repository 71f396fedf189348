// The nominal payments and receipts windows on the batch-window kit: which line accounts each batch type
// takes, the VAT worked out both ways and posted, the batch's account locked under rows, rows not posted
// kept and reported, and the right and period checked at opening and again before posting.
#include "nominal/windows/frmNominalPayments.h"

#include "clientledger/BatchWindowFixture.h"
#include "common/Globals.h"
#include "posting/LedgerInvariant.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using clientledgertest::BatchWindowTest;
using clientledgertest::Entry;
using nominal::frmNominalPayments;
using nominal::frmNominalReceipts;
using postingtest::money;
using testsupport::MsgResult;

// Leaves off the account code that ends the message, so that one text serves for every refused
// account.
const QString kRefusedLine = QStringLiteral("This type of transaction cannot be posted to account");

// Adds nominal rights and two accounts to the batch-window fixture, with helpers to try a line
// account and to delete a row.
class NominalBatchWindowTest : public BatchWindowTest
{
protected:
    void SetUp() override
    {
        BatchWindowTest::SetUp();
        // The client right is taken away, so the tests show that the nominal rights alone are
        // enough for these windows.
        common::UserRights.CliTrans = false;
        common::UserRights.NominalLedger = common::UserRights.NomTrans = true;
        conn().execute(
            QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) VALUES "
                           "('1200', 'Stationery', 'N', 0), ('7805', 'Petty Cash 2', 'G', 0)"));
    }
    // Whether the line account may be left, answering the refusal it shows once, on typing.
    bool lineTaken(posting::BatchWindow &w, const QString &code, bool refused)
    {
        // The refusal comes as the text is set, so its answer must be queued before that.
        if (refused)
            messages().answer(MsgResult::vbOK, kRefusedLine);
        w.validation()->setFocusTo(w.txtTrans);
        w.txtTrans->setText(code);
        // Confirms that the refusal came on typing, then empties the record so that the check
        // after the focus move sees only messages raised by leaving the box.
        messages().verifyAllUsed();
        messages().clearRecord();
        const bool taken = w.validation()->setFocusTo(w.txtTransDate);
        EXPECT_TRUE(messages().messages().isEmpty()) << "said once, not again on leaving";
        // Takes the code out again, so that a refused one is not left in the box when the caller
        // closes the window.
        w.txtTrans->clear();
        return taken;
    }
    // Takes the row for editing, as a double click does, and deletes it.
    static void deleteRow(posting::BatchWindow &w, int row)
    {
        // The row has to be current and taken into editing before Delete is clicked, because
        // Delete acts on the row being edited.
        w.DataGrid1->setCurrentIndex(w.DataGrid1->model()->index(row, 1));
        emit w.DataGrid1->doubleClicked(w.DataGrid1->currentIndex());
        testsupport::click(w.cmdDelete);
    }
};

TEST_F(NominalBatchWindowTest, EachBatchTypeTakesTheLineAccountsItsRulesAllow)
{
    // The answer depends on the bank account and the direction together: 7805 can be paid from
    // 7650, but cannot be used for receipts into 7650 or for either direction under 7800. Likewise
    // 8200 is taken under 7650 and refused for payments from 7800.
    const struct
    {
        const char *bank;
        bool payments;
        const char *line;
        bool taken;
    } cases[] = {
        {"7650", true, "1200", true},   {"7650", true, "8200", true},   {"7650", true, "7501", true},
        {"7650", true, "7805", true},   {"7650", true, "7500", false},  {"7650", true, "0050", false},
        {"7650", true, "7700", false},  {"7800", true, "1200", true},   {"7800", true, "8200", false},
        {"7800", true, "7501", false},  {"7800", true, "7805", false},  {"7650", false, "8200", true},
        {"7650", false, "7805", false}, {"7800", false, "7805", false}, {"7800", false, "0100", true},
        {"7650", false, "9000", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.bank) + (c.payments ? " pays " : " receives ") + c.line);
        // The two windows are different types, so one arm is cast to the shared base to give the
        // conditional a common type; the result is a reference and nothing is copied.
        posting::BatchWindow &w = c.payments
                                      ? static_cast<posting::BatchWindow &>(openWindow<frmNominalPayments>())
                                      : openWindow<frmNominalReceipts>();
        ASSERT_TRUE(chooseAccount(w, QLatin1String(c.bank)));
        EXPECT_EQ(lineTaken(w, QLatin1String(c.line), !c.taken), c.taken);
        // Each case starts with a new window. No row was inserted, so closing it asks nothing.
        w.unload();
    }
}

TEST_F(NominalBatchWindowTest, TheVatIsWorkedOutFromTheGrossOrTheNetAndPostedTo8200)
{
    frmNominalPayments &w = openWindow<frmNominalPayments>();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Nominal Payments (Office Account)"));
    EXPECT_EQ(w.txtTransDetails->text(), QStringLiteral("Bank Payment"));
    // Enters an amount with VAT code 1, then walks the focus through the VAT and gross boxes so
    // that each is left through its check before the results are read. Returns the VAT and the
    // figure in the net label.
    const auto vatOf = [&](const QString &amount) {
        w.validation()->setFocusTo(w.txtTrans);
        w.txtTrans->setText(QStringLiteral("1200"));
        w.txtTransGross->setText(amount);
        w.validation()->setFocusTo(w.txtVatCode);
        w.txtVatCode->setText(QStringLiteral("1"));
        w.validation()->setFocusTo(w.txtTransVat);
        w.validation()->setFocusTo(w.txtTransGross);
        w.validation()->setFocusTo(w.txtTrans);
        return std::pair{w.txtTransVat->text(), w.labTransNet->text()};
    };
    // The amount is taken as the gross: 120.00 splits into 20.00 VAT and 100.00 net.
    EXPECT_EQ(vatOf(QStringLiteral("120.00")),
              (std::pair{QStringLiteral("20.00"), QStringLiteral("100.00")}));
    testsupport::click(w.cmdInsert);
    EXPECT_EQ(usedRows(w), 1);

    // The first row is removed so that only the one worked out from the net is posted.
    deleteRow(w, 0);
    EXPECT_EQ(usedRows(w), 0);
    // Ticking the box turns the sum round: 100.00 is now the net, 20.00 is added, and the label
    // shows 120.00.
    testsupport::click(w.chkCalculationType);
    EXPECT_EQ(vatOf(QStringLiteral("100.00")),
              (std::pair{QStringLiteral("20.00"), QStringLiteral("120.00")}));
    testsupport::click(w.cmdInsert);
    ASSERT_EQ(usedRows(w), 1);
    // The batch stores the full 120 as the gross even though 100.00 was typed.
    EXPECT_EQ(w.batch().row(0).Gross, money(120));

    testsupport::click(w.cmdUpdateLedgers);
    EXPECT_FALSE(w.isLoaded());
    // The payment takes 120 from the bank and splits it into 100 on the expense account and 20 on
    // VAT, which add up to zero across the three.
    EXPECT_EQ(nominalBalance(QStringLiteral("7650")), -money(120));
    EXPECT_EQ(nominalBalance(QStringLiteral("1200")), money(100));
    EXPECT_EQ(nominalBalance(QStringLiteral("8200")), money(20));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'BP'")), 1);
    postingtest::expectLedgerInvariant(conn());
}

TEST_F(NominalBatchWindowTest, TheBatchsAccountIsLockedWhileRowsStandUnderIt)
{
    frmNominalPayments &w = openWindow<frmNominalPayments>();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    EXPECT_TRUE(w.txtNomAccount->isEnabled());
    insert(w, {QStringLiteral("1200"), QStringLiteral("50.00")});
    ASSERT_EQ(usedRows(w), 1);
    EXPECT_FALSE(w.txtNomAccount->isEnabled()) << "a new account would re-type the rows entered";
    // The list button is another way to change the account, so it is locked along with the box.
    EXPECT_FALSE(w.cmdNominalList->isEnabled());
    // Deleting the last row frees the account box again.
    deleteRow(w, 0);
    EXPECT_EQ(usedRows(w), 0);
    EXPECT_TRUE(w.txtNomAccount->isEnabled());
}

TEST_F(NominalBatchWindowTest, AReceiptRowWhoseAccountWentIsReportedAndKept)
{
    frmNominalReceipts &w = openWindow<frmNominalReceipts>();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Nominal Receipts (Office Account)"));
    // The receipts window has no payee box, so code shared by both windows must allow for a null
    // pointer here.
    EXPECT_EQ(w.txtPayee, nullptr);
    insert(w, {QStringLiteral("0100"), QStringLiteral("30.00")});
    insert(w, {QStringLiteral("1200"), QStringLiteral("40.00")});
    ASSERT_EQ(usedRows(w), 2);
    // Clear does not touch the rows already in the batch: the message below still counts 2.
    testsupport::click(w.cmdClear);
    // The account goes after its row was accepted, so only the posting can find it missing.
    conn().execute(QStringLiteral("DELETE FROM Nominal WHERE Code = '1200'"));
    messages().answer(MsgResult::vbOK, QStringLiteral("1 of 2 entries were posted."));
    testsupport::click(w.cmdUpdateLedgers);
    messages().verifyAllUsed();
    ASSERT_TRUE(w.isLoaded()) << "the row kept went with the window";
    EXPECT_EQ(usedRows(w), 1);
    // The posted row has left the batch and the refused one has moved up to row 0. Unlike a
    // journal, the rows here post one by one.
    EXPECT_EQ(w.batch().row(0).Matter, QStringLiteral("1200"));
    // A receipt raises the bank and credits the line account; the 40 kept back is in neither
    // balance.
    EXPECT_EQ(nominalBalance(QStringLiteral("7650")), money(30));
    EXPECT_EQ(nominalBalance(QStringLiteral("0100")), -money(30));
    // The row kept makes the window ask before it closes, which happens after the test body, so
    // the answer is queued here.
    messages().answer(MsgResult::vbYes, QStringLiteral("Any entries in this batch will be lost."));
}

TEST_F(NominalBatchWindowTest, TheRightAndThePeriodAreCheckedAtOpeningAndBeforePosting)
{
    const QString noRight = QStringLiteral("You do not have the rights to run this task.");
    common::UserRights.NomTrans = false;
    messages().answer(MsgResult::vbOK, noRight);
    EXPECT_FALSE(std::make_unique<frmNominalPayments>()->showModeless());
    common::UserRights.NomTrans = true;
    // Period 13 stops the window from opening even with the right granted; the period is then put
    // back so that the next window can open.
    conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 13"));
    EXPECT_FALSE(std::make_unique<frmNominalReceipts>()->showModeless());
    conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 3"));

    frmNominalPayments &w = openWindow<frmNominalPayments>();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    insert(w, {QStringLiteral("1200"), QStringLiteral("10.00")});
    // Withdrawn while a row is waiting, to show that the right is checked again at posting and
    // that a refusal posts nothing and leaves the window open.
    common::UserRights.NomTrans = false;
    messages().answer(MsgResult::vbOK, noRight);
    testsupport::click(w.cmdUpdateLedgers);
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), 0);
    common::UserRights.NomTrans = true;
    // The row was never posted, so closing the window after the test asks about losing it.
    messages().answer(MsgResult::vbYes, QStringLiteral("Any entries in this batch will be lost."));
}

} // namespace
