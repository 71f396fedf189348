// The period-end windows as a user meets them: the transaction numbers of each period, the balance
// verification's warnings and results, the edit window's refusals and its update, the month end's date
// question; each is looked at as a picture ($TOLVANE_SHOTS keeps them).
#include "PeriodEndFixture.h"

#include "periodend/PeriodRoutines.h"
#include "periodend/windows/frmBalanceVer.h"
#include "periodend/windows/frmEditTransaction.h"
#include "periodend/windows/frmTransNums.h"
#include "widgets/frmMonthDate.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace periodend;
using periodendtest::PeriodEndTest;
using platform::ui::MsgResult;
using postingtest::money;

namespace {

namespace pui = platform::ui;

// Each test opens one window, works it through its widgets or its own methods, and reads the
// result from the labels or straight from the database. Answers to message boxes and modal dialogs
// are queued before the action that raises them, because a click or a routine runs to its end,
// boxes included, before the next line of the test.
class PeriodEndWindowsTest : public PeriodEndTest
{
protected:
    // A picture of the window in the test's folder, and in $TOLVANE_SHOTS when it names one.
    void keepPicture(QWidget *window, const QString &name)
    {
        const QImage picture = window->grab().toImage();
        EXPECT_TRUE(picture.save(tempFile(name)));
        const QString shots = qEnvironmentVariable("TOLVANE_SHOTS");
        // An unset variable reads as an empty string, so the extra copy is skipped. mkpath also
        // succeeds when the folder is already there.
        if (!shots.isEmpty() && QDir().mkpath(shots))
            picture.save(QDir(shots).filePath(name));
    }
    template <class T> T *opened()
    {
        // load() returns false when a window refuses to open. The expectation does not stop the
        // test, so show() still follows a failed load.
        T *w = pui::Forms::instance<T>();
        EXPECT_TRUE(w->load());
        w->show();
        return w;
    }
};

TEST_F(PeriodEndWindowsTest, TransactionNumbersShowEachClosedPeriodsLastNumber)
{
    // A stored number is one above the number the window shows for that period: 101 in period 0 is
    // shown as 100, and 302 in period 3 as 301.
    const int rows[] = {101, 161, 245, 302};
    for (int p = 0; p < 4; ++p)
        conn().execute(QStringLiteral("UPDATE PeriodicDetails SET TransNumber = ? WHERE PeriodNumber = ?"),
                       {rows[p], p});
    common::UserRights.ToolsMenu = true; // the Tools menu's window
    frmTransNums *w = opened<frmTransNums>();
    const QStringList expected = {"100", "160", "244", "301", "", "", "", "", "", "", "", "", ""};
    // All 13 labels are checked, so the nine periods the test leaves alone must stay blank rather
    // than show a zero or a minus one.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(w->labTrans[static_cast<size_t>(i)]->text(), expected[i]) << i;
    keepPicture(w, QStringLiteral("frmTransNums.png"));
    w->unload();
}

TEST_F(PeriodEndWindowsTest, BalanceVerificationPassesAGoodFileAndWarnsOfEachFault)
{
    addMatter(postingtest::kM1, money(125), money(300));
    frmBalanceVer *w = opened<frmBalanceVer>();
    w->cmdStart->click();
    EXPECT_EQ(w->labClientStatus->text(), QStringLiteral("Passed"));
    EXPECT_EQ(w->labNominalStatus->text(), QStringLiteral("Passed"));
    EXPECT_EQ(w->labSupplierStatus->text(), QStringLiteral("Passed"));
    keepPicture(w, QStringLiteral("frmBalanceVer.png"));

    // The matter's transactions still add up to 125.00, so an office balance of 0 disagrees with
    // them. Time balances are held in ten-thousandths: 10000 is reported as 1.00 Dr. Both faults
    // sit on the one matter and so count as a single warning.
    conn().execute(QStringLiteral("UPDATE Matter_Details SET Office_Bal = 0, Time_Bal = 10000"));
    // A missing balance has to be reported as a fault of the account, not passed over.
    conn().execute(QStringLiteral("UPDATE Nominal SET Balance = NULL WHERE Code = '0100'"));
    // Entry 2 is the supplier ledger; left unticked, it must read Not Selected instead of keeping
    // the Passed of the first run.
    w->chkLedger[2]->setChecked(false);
    messages()
        .answer(MsgResult::vbOK, QStringLiteral("Matter: ABC001001\r\n     Office Balance: 0.00          "
                                                "Transactions:125.00 Dr\r\n   Time Balance: 1.00 Dr"))
        .answer(MsgResult::vbOK, QStringLiteral("Nominal Account: 0100"));
    w->cmdStart->click();
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning !!!!"));
    EXPECT_EQ(w->labClientStatus->text(), QStringLiteral("1 Warnings"));
    EXPECT_EQ(w->labNominalStatus->text(), QStringLiteral("1 Warnings"));
    EXPECT_EQ(w->labSupplierStatus->text(), QStringLiteral("Not Selected"));
    // Start enabled and Cancel disabled is the idle state, which must come back even after a run
    // with warnings.
    EXPECT_TRUE(w->cmdStart->isEnabled());
    EXPECT_FALSE(w->cmdCancel->isEnabled());
    w->unload();
    conn().close(); // the faults were planted
}

TEST_F(PeriodEndWindowsTest, TheManagerWindowsRefuseAnyoneElse)
{
    asEachNonManager([&] { EXPECT_FALSE(pui::Forms::instance<frmBalanceVer>()->load()); });
    asEachNonManager([&] { EXPECT_FALSE(pui::Forms::instance<frmEditTransaction>()->load()); });
    // A refused load must not leave a manager process claimed; an edit window that does open holds
    // number 7.
    EXPECT_EQ(managerProcess(), 0);
    // A window that refused to open waits to be asked for again; none is, so it goes with the test.
    delete pui::Forms::instance<frmBalanceVer>();
    delete pui::Forms::instance<frmEditTransaction>();
}

TEST_F(PeriodEndWindowsTest, EditingATransactionShowsItsReasonAndKeepsTheChange)
{
    addMatter(postingtest::kM1, money(50), money(80));
    conn().execute(QStringLiteral("UPDATE PeriodicDetails SET TransNumber = 900001 WHERE PeriodNumber = 0"));
    journal(QStringLiteral("0100"), true, 20, false); // number 1: an earlier year's now
    frmEditTransaction *w = opened<frmEditTransaction>();
    EXPECT_EQ(managerProcess(), 7);
    // The number equals the one just set for period 0, and the equal case still counts as an
    // earlier year.
    EXPECT_FALSE(w->Load_Edit_Transaction(900001));
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("Transaction is not from current year"));
    // The opening balance of the matter is number 900001's successor: a client-account journal.
    conn().execute(QStringLiteral("UPDATE PeriodicDetails SET TransNumber = 1 WHERE PeriodNumber = 0"));
    // With period 0 lowered to 1 the same number passes the year check and is refused for its kind
    // instead. The details are filled in even though the answer is false.
    EXPECT_FALSE(w->Load_Edit_Transaction(900001));
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("You cannot edit journal entries"));
    EXPECT_EQ(w->labDetails->text(), QStringLiteral("Opening Balance"));

    platform::db::TransactionGuard unit(conn());
    // Number 60 lies above period 0's number and is a miscellaneous charge, so neither earlier
    // refusal applies. It is posted on both sides, 12.00 to the debit of the matter's office
    // account and 12.00 to the credit of nominal 0100, and so balances.
    posting::LedgerLines line(conn(), {QDate(2026, 6, 1),
                                       QStringLiteral("Search fee"),
                                       QStringLiteral("MC1"),
                                       QString(),
                                       {},
                                       money(12),
                                       60,
                                       1,
                                       posting::TransType::MiscCharge});
    line.matter(postingtest::kM1, posting::Side::OfficeDebit);
    line.nominal(QStringLiteral("0100"), posting::Side::Credit);
    unit.commit();
    w->txtTransNumber->setText(QStringLiteral("60"));
    ASSERT_TRUE(w->Load_Edit_Transaction(60));
    EXPECT_EQ(w->labInfo->text(), QString());
    // The matter code is followed by its side, Odr for the office debit, and the two trailing
    // spaces belong to the expected text.
    EXPECT_EQ(w->labMatters->text(), QStringLiteral("ABC001001Odr  "));
    EXPECT_EQ(w->labGross->text(), QStringLiteral("12.00"));
    // The posting has a matter line and a nominal line but no supplier line, so there is no
    // supplier to edit.
    EXPECT_FALSE(w->txtSupplier->isEnabled());
    // The transaction was loaded by a direct call, so the test enables the controls itself;
    // click() does nothing on a disabled button.
    w->Frame2->setEnabled(true);
    w->cmdUpdate->setEnabled(true);
    w->txtTransDate->setText(QStringLiteral("02/06/2026"));
    w->txtTransRef->setText(QStringLiteral("MC2"));
    w->txtTransDetails->setText(QStringLiteral("Search fee (corrected)"));
    keepPicture(w, QStringLiteral("frmEditTransaction.png"));
    messages().answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to update this transaction"));
    w->cmdUpdate->click();
    // Four columns are checked in one string: 02/06/2026 is read day first and stored as
    // 2026-06-02, then come the reference, the details and the Edited mark 1. A NULL in one of
    // them would make the whole result NULL and fail the test.
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT Date || Reference || Details || Edited FROM Transactions "
                                         "WHERE Number = 60"))
                  .toString(),
              QStringLiteral("2026-06-02MC2Search fee (corrected)1"));
    // The edit log keeps the details as they were before the change, with the user who made it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransactionEdits WHERE Number = 60 AND OldDetails = "
                                   "'Search fee' AND UserName = 'MANAGER'")),
              1);
    EXPECT_TRUE(w->txtTransNumber->isEnabled());
    // An empty date is refused before the confirmation is asked, so the date message is the only
    // answer queued.
    w->txtTransDate->clear();
    messages().answer(MsgResult::vbOK, QStringLiteral("You must enter a valid date"));
    w->cmdUpdate->click();
    w->unload();
    // Unloading gives back process 7, which was held while the window was open.
    EXPECT_EQ(managerProcess(), 0);
}

TEST_F(PeriodEndWindowsTest, TheMonthEndAsksTheReversalDateInItsOwnWindow)
{
    // Two lines of 100 on opposite sides give the month end a balanced journal to reverse.
    journal(QStringLiteral("0050"), true, 100, true);
    journal(QStringLiteral("0100"), false, 100, true);
    // The dialog is modal and would hold up the month end, so its handler is registered first; the
    // handler has to close it.
    modals().next(QStringLiteral("frmMonthDate"), [this](pui::Form &form) {
        auto &dialog = static_cast<widgets::frmMonthDate &>(form);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Month End"));
        dialog.txtDate->setText(QStringLiteral("01/07/2026"));
        keepPicture(&dialog, QStringLiteral("frmMonthDate-month-end.png"));
        dialog.cmdOk->click();
    });
    MonthEndSeams seams;
    // The month end gets its reversal date through this hook, which here opens the real window.
    seams.askReverseDate = [] { return widgets::frmMonthDate::ask(); };
    // The second question comes once the period has moved on to 2, so No to it does not undo the
    // month end: the outcome is still Done.
    messages()
        .answer(MsgResult::vbYes, QStringLiteral("Current period is 1."))
        .answer(MsgResult::vbNo, QStringLiteral("You are now in period 2"));
    EXPECT_EQ(Run_Month_End(seams), MonthEndOutcome::Done);
    // The date typed as 01/07/2026 must be the date of the reversal. Only one of its two lines has
    // type JC, hence a count of 1.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Date = '2026-07-01' AND Type = 'JC'")),
        1);
}

} // namespace
