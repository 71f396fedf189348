// The VAT return, bank reconciliation and reconciled items windows: their period limits, the range of
// periods the return reads, the title that names the statement, the bank reconciliation window's print
// offer and its rights, and OK refused without an account.
#include "VatBankFixture.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "reportout/windows/frmPrintPreview.h"
#include "reports/nominal/windows/frmNR_BankRec.h"
#include "reports/nominal/windows/frmNR_BankRecItems.h"
#include "reports/nominal/windows/frmNR_VatReturn.h"
#include "reports/nominal/windows/frmNominalReports.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "support/WidgetDriver.h"

using namespace vatbanktest;
using namespace testsupport;
using nominalreports::frmNR_BankRec;
using nominalreports::frmNR_BankRecItems;
using nominalreports::frmNR_VatReturn;

namespace {

// Drives the real windows over the ledger, with full nominal report rights and period 3 current
// unless a test changes them. Forms::instance hands out the window, OK is called directly, and
// whether the window is still loaded afterwards tells if the entries were accepted.
class VatBankWindowsTest : public VatBankTest
{
protected:
    void SetUp() override
    {
        VatBankTest::SetUp();
        common::Rights &r = common::UserRights;
        r.NominalLedger = r.NomAllReports = r.NomRecReports = true;
        currentPeriod(3);
    }
    void TearDown() override
    {
        // These two windows can outlive the test that opened them. They are unloaded before the
        // base class closes the connection, and looked up by name because a test may never have
        // created them.
        for (const char *name : {"frmPrintPreview", "frmNominalReports"})
            if (Form *w = Forms::find(QString::fromLatin1(name)); w && w->isLoaded())
                w->unload();
        VatBankTest::TearDown();
    }
    // Replaces the settings row. An invalid QVariant leaves the table empty, which is how the
    // tests get a ledger with no current period at all.
    void currentPeriod(const QVariant &period)
    {
        db().execute(QStringLiteral("DELETE FROM SystemSettings"));
        if (period.isValid())
            db().execute(
                QStringLiteral("INSERT INTO SystemSettings (Dummy, TransNumber, CurrentPeriod, VatType) "
                               "VALUES (0, 1, ?, 'I')"),
                {period});
    }
    // Records a period's close with the number of the first transaction after it: closed(1, 20)
    // ends period 1 at 19 and starts period 2 at 20.
    void closed(int period, int next)
    {
        db().execute(QStringLiteral("INSERT INTO PeriodicDetails (PeriodNumber, TransNumber) VALUES (?, ?)"),
                     {period, next});
    }
    // OK on the return of the periods, built but sent nowhere.
    void vatReturn(const QString &from, const QString &to)
    {
        // An accepted OK unloads the window, so the last check fails when the periods were
        // refused. The ASSERT leaves only this helper; the calling test goes on.
        QPointer<frmNR_VatReturn> w = Forms::instance<frmNR_VatReturn>();
        ASSERT_TRUE(w->showModeless());
        w->txtPeriod[0]->setText(from);
        w->txtPeriod[1]->setText(to);
        w->PrintType = 0;
        w->cmdOk_Click();
        EXPECT_FALSE(Forms::isLoaded<frmNR_VatReturn>());
    }
    // Gives the label together with the amount, because the printed amount has no sign and only
    // the label tells due from recovery. Empty when neither line was printed.
    QString finalAmount() const
    {
        for (const char *label : {"Net VAT due for period:", "Net VAT recovery for period:"}) {
            const PrintedLine l = lineWith(QString::fromLatin1(label));
            if (!l.cells.isEmpty())
                return QString::fromLatin1(label) + QStringLiteral(" ") + l.after(QString::fromLatin1(label));
        }
        return {};
    }
};

TEST_F(VatBankWindowsTest, VatReturnPeriodsStopAtTwelveAndAtTheCurrentPeriod)
{
    struct Case
    {
        QVariant current;
        const char *to;
    };
    // The upper period is the current one capped at 12, so 13 and 14 both give 12. Without a
    // settings row it is 0.
    const Case cases[] = {{3, "3"}, {12, "12"}, {13, "12"}, {14, "12"}, {QVariant(), "0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.current.toString().toStdString());
        currentPeriod(c.current);
        frmNR_VatReturn *w = Forms::instance<frmNR_VatReturn>();
        ASSERT_TRUE(w->showModeless());
        EXPECT_EQ(w->txtPeriod[0]->text(), QStringLiteral("1"));
        EXPECT_EQ(w->txtPeriod[1]->text(), QString::fromLatin1(c.to));
        EXPECT_EQ(w->chkSummaryOnly->text(), QStringLiteral("Summary page only"));
        // The window is unloaded so that the next case starts it again and reads its own current
        // period.
        w->unload();
    }
}

TEST_F(VatBankWindowsTest, VatReturnReadsFromTheOpeningTransactionToTheLastPeriodsClose)
{
    // Opening balance numbered 10; periods 1 and 2 closed at 20 and 30; period 3 open.
    closed(0, 10);
    closed(1, 20);
    closed(2, 30);
    // The numbers sit on both sides of each boundary, and the VAT doubles from 1.00 to 32.00, so
    // any sum shows exactly which lines were read.
    const int numbers[] = {9, 10, 19, 20, 29, 30};
    qint64 vat = 100;
    for (int n : numbers) {
        line(n, 1, QStringLiteral("BR"), QStringLiteral("1"), 10000, vat);
        vat *= 2;
    }
    struct Case
    {
        const char *from, *to, *expected;
    };
    // Period 1 reads 10 and 19, 2.00 + 4.00; period 2 reads 20 and 29, 8.00 + 16.00. Period 3 has
    // no close, so it runs on and adds the 32.00 of number 30. The 1.00 of number 9, before the
    // opening balance, is in no result.
    const Case cases[] = {{"1", "1", "Net VAT due for period: 6.00"},
                          {"2", "2", "Net VAT due for period: 24.00"},
                          {"2", "3", "Net VAT due for period: 56.00"},
                          {"1", "3", "Net VAT due for period: 62.00"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        vatReturn(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        EXPECT_EQ(finalAmount(), QString::fromLatin1(c.expected));
    }
}

TEST_F(VatBankWindowsTest, VatReturnRefusesPeriodsOutsideTheLimit)
{
    // Without the row the upper limit is 0, so even the periods the window itself offers are
    // refused and it stays loaded.
    currentPeriod(QVariant());
    frmNR_VatReturn *w = Forms::instance<frmNR_VatReturn>();
    ASSERT_TRUE(w->showModeless());
    w->PrintType = 0;
    w->cmdOk_Click();
    EXPECT_TRUE(Forms::isLoaded<frmNR_VatReturn>()) << "with no settings row no period passes";
    w->unload();
    currentPeriod(3);
    w = Forms::instance<frmNR_VatReturn>();
    ASSERT_TRUE(w->showModeless());
    // One past the current period 3, though well below the cap of twelve.
    w->txtPeriod[1]->setText(QStringLiteral("4"));
    w->PrintType = 0;
    w->cmdOk_Click();
    EXPECT_TRUE(Forms::isLoaded<frmNR_VatReturn>());
    w->unload();
}

TEST_F(VatBankWindowsTest, VatReturnWarnsOfCodesOutsideItsTables)
{
    line(40, 1, QStringLiteral("BP"), QStringLiteral("21"), 1000, 200);
    // The answer has to be waiting before OK is pressed, since the warning comes up during the
    // run.
    messages().answer(testsupport::MsgResult::vbOK, QStringLiteral("outside 0 to 15"));
    vatReturn(QStringLiteral("1"), QStringLiteral("3"));
    messages().verifyAllUsed();
    // The warning does not drop the line: its 2.00 of VAT still reaches the final figure.
    EXPECT_EQ(finalAmount(), QStringLiteral("Net VAT recovery for period: 2.00"));
}

TEST_F(VatBankWindowsTest, BankReconciliationFromTheReconciliationWindowNeedsTheEntryInTheList)
{
    db().execute(QStringLiteral("INSERT INTO Nominal (Code, Description, Balance, BankAccount, TransType) "
                                "VALUES ('7650', 'Office Bank', 100000, 1, 'G')"));
    struct Case
    {
        const char *name;
        bool all;
        bool opened;
    };
    // NomRecReports stays true in both cases, so the second shows that this right alone does not
    // open the statement.
    const Case cases[] = {{"all reports", true, true}, {"record reports only", false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        common::UserRights.NomAllReports = c.all;
        if (c.opened)
            modals().next(QStringLiteral("frmNR_BankRec"), [](Form &f) {
                // Runs while the window is open as a modal, which is why it is queued before
                // printStatementOf is called. The window must arrive with the account filled in
                // and PrintType at 2, the setting with which OK leads to the preview.
                auto &w = static_cast<frmNR_BankRec &>(f);
                EXPECT_EQ(w.PrintType, 2);
                EXPECT_EQ(w.findChild<QLineEdit *>(QStringLiteral("txtNomAccount_1"))->text(),
                          QStringLiteral("7650"));
                w.cmdOk_Click();
            });
        else
            messages().answer(testsupport::MsgResult::vbOK,
                              QStringLiteral("You do not have the rights to run this report."));
        frmNR_BankRec::printStatementOf(QStringLiteral("7650"));
        modals().verifyAllUsed();
        messages().verifyAllUsed();
        auto *preview = Forms::find<reportout::frmPrintPreview>();
        // After a refusal the preview may not exist at all, so the pointer is tested before its
        // state.
        EXPECT_EQ(preview != nullptr && preview->isLoaded(), c.opened);
        if (c.opened) {
            EXPECT_EQ(preview->ReportName, QStringLiteral("Bank Reconciliation 7650 - 7650  Period 3"));
            EXPECT_EQ(lineWith(QStringLiteral("Bank Account: 7650  Office Bank")).page, 1);
            preview->unload();
        }
        // The nominal reports window is left loaded after a refusal as well as after a run;
        // unloading it gives the next case a fresh one with its own rights.
        Forms::find<nominalreports::frmNominalReports>()->unload();
    }
}

TEST_F(VatBankWindowsTest, ReconciledItemsNeedABankAccount)
{
    db().execute(QStringLiteral("INSERT INTO Nominal (Code, Description, BankAccount, TransType) "
                                "VALUES ('7650', 'Office Bank', 1, 'G'), ('7800', 'Petty Cash', 0, 'G')"));
    struct Case
    {
        const char *bank;
        bool runs;
    };
    // Refused are an empty box, the mere start of a code, and an existing account whose
    // BankAccount flag is 0. Only 7650 is both complete and a bank account.
    const Case cases[] = {{"", false}, {"765", false}, {"7800", false}, {"7650", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bank);
        // An accepted OK unloads the window and may destroy it. The QPointer then turns null, and
        // the check before the last unload relies on that.
        QPointer<frmNR_BankRecItems> w = Forms::instance<frmNR_BankRecItems>();
        ASSERT_TRUE(w->showModeless());
        EXPECT_TRUE(w->txtDate[0]->isEnabled());
        EXPECT_FALSE(w->txtPeriod[0]->isEnabled());
        w->findChild<QLineEdit *>(QStringLiteral("txtNomAccount_0"))->setText(QString::fromLatin1(c.bank));
        w->PrintType = 0;
        w->cmdOk_Click();
        EXPECT_EQ(Forms::isLoaded<frmNR_BankRecItems>(), !c.runs);
        if (w)
            w->unload();
    }
}

TEST_F(VatBankWindowsTest, ReconciledItemsBankBoxMayNotBeLeftWithoutAnAccount)
{
    db().execute(QStringLiteral("INSERT INTO Nominal (Code, Description, BankAccount, TransType) "
                                "VALUES ('7650', 'Office Bank', 1, 'G')"));
    QPointer<frmNR_BankRecItems> w = Forms::instance<frmNR_BankRecItems>();
    ASSERT_TRUE(w->showModeless());
    // Focus can only move in an active window, and the box's check runs as focus leaves it.
    ASSERT_TRUE(testsupport::showActive(w));
    auto *bank = w->findChild<QLineEdit *>(QStringLiteral("txtNomAccount_0"));
    ASSERT_TRUE(testsupport::focusTo(bank));
    for (const char *refused : {"", "76", "7651"}) {
        SCOPED_TRACE(refused);
        // Typing replaces a selection, but the empty case types nothing, so the old text has to be
        // deleted explicitly.
        bank->selectAll();
        bank->del();
        testsupport::typeText(bank, QString::fromLatin1(refused));
        // An empty box gets its own message; any other refused text is quoted back, for example
        // "Bank account 76 does not exist."
        messages().answer(
            testsupport::MsgResult::vbOK,
            *refused ? QStringLiteral("Bank account %1 does not exist.").arg(QString::fromLatin1(refused))
                     : QStringLiteral("Enter a bank account."));
        // A refused entry keeps the focus from reaching the date box, so focusTo reports failure.
        // The date box is reached only once the account is valid.
        EXPECT_FALSE(testsupport::focusTo(w->txtDate[0]));
        messages().verifyAllUsed();
    }
    bank->selectAll();
    testsupport::typeText(bank, QStringLiteral("7650"));
    EXPECT_TRUE(testsupport::focusTo(w->txtDate[0]));
    w->unload();
}

TEST_F(VatBankWindowsTest, ReconciledItemsEnableTheBoxesOfTheChosenSelection)
{
    frmNR_BankRecItems *w = Forms::instance<frmNR_BankRecItems>();
    ASSERT_TRUE(w->showModeless());
    for (int option = 0; option < 3; ++option) {
        SCOPED_TRACE(option);
        w->optSort[option]->click();
        // The order must match the option buttons: 0 for dates, 1 for reconciliation dates, 2 for
        // periods. Each click must enable both boxes of its own pair and disable the other four.
        QLineEdit *const *pairs[] = {w->txtDate, w->txtRecDate, w->txtPeriod};
        for (int pair = 0; pair < 3; ++pair)
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(pairs[pair][i]->isEnabled(), pair == option);
    }
    w->unload();
}

} // namespace
