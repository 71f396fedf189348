// The nominal balances report: the account lines and their total, and each account's ledger brought forward
// at a date, ruled off with its balance carried down and brought down.
#include "NominalReportsFixture.h"

#include "reports/nominal/windows/frmNR_NomTrans.h"
#include "support/WidgetDriver.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace nominalreportstest;
using nominalreports::frmNR_NomTrans;
using platform::ui::Forms;
using testsupport::MsgResult;

namespace {

// Postings go in first and the balances are then derived from them, so the account lines and the
// ledgers can be checked against one another. Fees end at -80.00, Salaries at 30.00, Rent at nil
// and the bank at 70.00.
class NominalBalancesTest : public NominalReportsTest
{
protected:
    void SetUp() override
    {
        NominalReportsTest::SetUp();
        addAccount(QStringLiteral("0100"), QStringLiteral("Fees"));
        // The closing flag is what adds the "Account Closed" text to the printed description.
        addAccount(QStringLiteral("2000"), QStringLiteral("Salaries"), 0, QStringLiteral("N"), true);
        addAccount(QStringLiteral("3000"), QStringLiteral("Rent"));
        // Kind G takes net plus VAT, so the first posting puts 80.00 + 20.00 = 100.00 in the bank,
        // while Fees, of kind N, takes the 80.00 alone.
        addAccount(QStringLiteral("7650"), QStringLiteral("Office Bank"), 0, QStringLiteral("G"));
        // The bank: 100.00 in before the date (and a memo the date passes over), 30.00 out after it.
        post(1, QStringLiteral("2026-04-10"), QStringLiteral("BR"), 8000, 2000,
             {{"7650", "D"}, {"0100", "C"}});
        post(2, QStringLiteral("2026-04-12"), QStringLiteral("MM"), 50000, 0, {{"7650", "D"}});
        post(3, QStringLiteral("2026-05-03"), QStringLiteral("BP"), 1000, 0, {{"7650", "C"}, {"2000", "D"}});
        post(4, QStringLiteral("2026-05-20"), QStringLiteral("BP"), 2000, 0, {{"7650", "C"}, {"2000", "D"}});
        // The link is by transaction number and sub-number, so it marks posting 3 and gives the
        // matter column something to show.
        db().execute(
            QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit) VALUES "
                           "('SMI001001', 3, 1, 'OD')"));
        // All postings must be in by now, since the balances are computed from the nominal lines
        // as they stand.
        settleBalances();
        // The memo's 500.00 (raw 5000000) is taken back out of the stored balance: 570.00 becomes
        // 70.00. Done before settleBalances(), the correction would be overwritten.
        db().execute(QStringLiteral("UPDATE Nominal SET Balance = Balance - 5000000 WHERE Code = '7650'"));
    }
    void TearDown() override
    {
        // A build that is accepted may already have unloaded the window; the guarded pointer turns
        // null once the object is gone.
        if (w)
            w->unload();
        NominalReportsTest::TearDown();
    }
    frmNR_NomTrans &open()
    {
        w = Forms::instance<frmNR_NomTrans>();
        EXPECT_TRUE(w->showModeless());
        return *w;
    }
    QPointer<frmNR_NomTrans> w;
};

// Credits print one column to the right of debits, hence the empty cell before 80.00 and none
// before 30.00. Rent, at nil, appears when zero balances are asked for and is left out otherwise;
// the totals are the same both ways. Debits are 30.00 + 70.00, and the credits lack the 20.00 of
// VAT, which was posted to no account.
TEST_F(NominalBalancesTest, WithoutTransactionsEachAccountIsALineAndTheyAreTotalled)
{
    struct Case
    {
        bool zero;
        QVector<QStringList> accounts;
        QStringList total;
    };
    const Case cases[] = {
        {true,
         {{"0100", "Fees", "", "80.00"},
          {"2000", "Salaries / **** Account Closed ****", "30.00"},
          {"3000", "Rent"},
          {"7650", "Office Bank", "70.00"}},
         {"100.00", "80.00"}},
        {false,
         {{"0100", "Fees", "", "80.00"},
          {"2000", "Salaries / **** Account Closed ****", "30.00"},
          {"7650", "Office Bank", "70.00"}},
         {"100.00", "80.00"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.zero);
        frmNR_NomTrans &n = open();
        n.chkIncTrans->setChecked(false);
        n.chkZeroBal->setChecked(k.zero);
        build(n);
        EXPECT_EQ(accountRows(), k.accounts);
        EXPECT_EQ(lastRow().filled(), k.total);
    }
}

// Codes in either case come in their case-blind order, and a range typed in another case takes them.
TEST_F(NominalBalancesTest, CodesInEitherCaseComeInTheirCaseBlindOrder)
{
    // These two are added after the balances were settled, so they keep the 10.00 and -5.00 given
    // here. A plain byte order would put 3B00 before 3a00, because capitals sort first; the
    // expected lists have them the other way round.
    addAccount(QStringLiteral("3a00"), QStringLiteral("Rates"), 1000);
    addAccount(QStringLiteral("3B00"), QStringLiteral("Repairs"), -500);
    const struct
    {
        const char *from, *to;
        QStringList codes;
    } cases[] = {{"", "", {"0100", "2000", "3000", "3a00", "3B00", "7650"}},
                 {"3A00", "3b00", {"3a00", "3B00"}}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.from);
        frmNR_NomTrans &n = open();
        n.chkIncTrans->setChecked(false);
        // Rent has a nil balance and would be missing from the first list without this.
        n.chkZeroBal->setChecked(true);
        n.txtNomAccount[0]->setText(QLatin1String(k.from));
        n.txtNomAccount[1]->setText(QLatin1String(k.to));
        build(n);
        QStringList codes;
        for (const QStringList &row : accountRows())
            codes << row.first();
        EXPECT_EQ(codes, k.codes);
    }
}

// The balance carried down goes on the lighter side so that both columns reach the same total, and
// it is brought down again below that total. Lines up to the date are folded into a single
// brought-forward line; later ones are printed one by one.
TEST_F(NominalBalancesTest, ABroughtForwardBalanceAndTheLaterLinesAreRuledOff)
{
    struct Case
    {
        const char *date;
        bool running;
        QStringList balanceAt; // the brought-forward line
        QStringList carried;   // "Balance c/d:" and its amount
        QStringList total;
        QStringList broughtDown;
        int lines;
    };
    // Without a date the debits are 100.00 + 500.00 = 600.00 and the credits 30.00, so 570.00 is
    // carried down. That is the sum of the lines with the memo, not the stored balance of 70.00. A
    // running balance adds a fourth cell to the brought-forward line and changes nothing in the
    // ruling off.
    const Case cases[] = {
        // 100.00 brought forward, credits of 30.00: 70.00 carried down under Credit, totals 100.00 each.
        {"30/04/2026",
         false,
         {"30/04/2026", "Balance at 30/04/2026", "100.00"},
         {"Balance c/d:", "70.00"},
         {"100.00", "100.00"},
         {"Balance b/d:", "70.00"},
         2},
        {"30/04/2026",
         true,
         {"30/04/2026", "Balance at 30/04/2026", "100.00", "100.00"},
         {"Balance c/d:", "70.00"},
         {"100.00", "100.00"},
         {"Balance b/d:", "70.00"},
         2},
        // A date after every line: the balance line alone (the memo not in it), then the ruling off.
        {"31/12/2026",
         false,
         {"31/12/2026", "Balance at 31/12/2026", "70.00"},
         {"Balance c/d:", "70.00"},
         {"70.00", "70.00"},
         {"Balance b/d:", "70.00"},
         0},
        // No date: every line, the memo too.
        {"", false, {}, {"Balance c/d:", "570.00"}, {"600.00", "600.00"}, {"Balance b/d:", "570.00"}, 4},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.date << " " << k.running);
        frmNR_NomTrans &n = open();
        // The same code at both ends confines the report to one ledger, so each balance caption
        // looked up below belongs to the bank.
        n.txtNomAccount[0]->setText(QStringLiteral("7650"));
        n.txtNomAccount[1]->setText(QStringLiteral("7650"));
        n.txtDate->setText(QString::fromLatin1(k.date));
        n.chkRunningBal->setChecked(k.running);
        // The warning comes with a date and not with an empty box. Queuing an answer in the
        // undated case would leave it unused and fail verifyAllUsed().
        if (*k.date)
            messages().answer(MsgResult::vbOK,
                              QStringLiteral("Only data from the current financial year will be included."));
        build(n);
        messages().verifyAllUsed();
        if (!k.balanceAt.isEmpty()) {
            EXPECT_EQ(rowWith(QStringLiteral("Balance at ") + QString::fromLatin1(k.date)).filled(),
                      k.balanceAt);
        }
        EXPECT_EQ(rowWith(QStringLiteral("Balance c/d:")).filled(), k.carried);
        EXPECT_EQ(rowWith(QStringLiteral("Balance b/d:")).filled(), k.broughtDown);
        // The total sits between the two.
        const QVector<PrintedRow> rows = printed();
        // The total row has no caption to search for, so it is found by position, as the row
        // directly above "Balance b/d:".
        for (int i = 0; i + 1 < rows.size(); ++i)
            if (rows.at(i + 1).has(QStringLiteral("Balance b/d:"))) {
                EXPECT_EQ(rows.at(i).filled(), k.total);
            }
        // BP, BR and MM are the types posted to this bank, so their rows together count the
        // printed transaction lines; the brought-forward line carries no type.
        EXPECT_EQ(rowsWith(QStringLiteral("BP")) + rowsWith(QStringLiteral("BR")) +
                      rowsWith(QStringLiteral("MM")),
                  k.lines);
    }
}

TEST_F(NominalBalancesTest, EveryLedgerAfterTheFirstStartsAPageAndALedgerWithoutLinesSaysSo)
{
    // No range is entered, so all four accounts are reported. Code and description of 3000 share a
    // page, and 7650, the fourth ledger, lands on page 4.
    frmNR_NomTrans &n = open();
    n.chkIncMatter->setChecked(true);
    build(n);
    // 0100, 2000, 3000 and 7650: four pages, 3000 without lines.
    EXPECT_EQ(rowWith(QStringLiteral("3000")).page, rowWith(QStringLiteral("Rent")).page);
    EXPECT_EQ(rowsWith(QStringLiteral("No Transactions")), 1);
    EXPECT_EQ(rowWith(QStringLiteral("7650")).page, 4);
    // The matter of the client-ledger line stands in its column.
    EXPECT_EQ(rowWith(QStringLiteral("Line 3")).cells.value(2), QStringLiteral("SMI001001"));
    EXPECT_EQ(rowWith(QStringLiteral("Trans. Details for: 7650")).cells.value(2),
              QStringLiteral("Matter Ref."));
}

// The dependencies work through the check boxes' own signals, without any OK. Switching
// transactions off disables the matter option and clears the date; ticking the matter option
// switches transactions on again.
TEST_F(NominalBalancesTest, TheChecksOfTheOptionsFollowOneAnother)
{
    frmNR_NomTrans &n = open();
    n.txtDate->setText(QStringLiteral("01/05/2026"));
    n.chkIncTrans->setChecked(false);
    EXPECT_FALSE(n.chkIncMatter->isEnabled());
    EXPECT_TRUE(n.txtDate->text().isEmpty());
    // The step above disabled the box, so it is enabled by hand before it is ticked.
    n.chkIncMatter->setEnabled(true);
    n.chkIncMatter->setChecked(true);
    EXPECT_TRUE(n.chkIncTrans->isChecked());
}

} // namespace
