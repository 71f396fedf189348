// The control account report: its three layouts over a range of periods, the opening balance before the
// range, the closing lines against the ledger's stored balance, and as many type groups as the lines hold.
#include "NominalReportsFixture.h"

#include "reports/nominal/windows/frmNR_ControlAccs.h"
#include "support/WidgetDriver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace nominalreportstest;
using nominalreports::frmNR_ControlAccs;
using platform::ui::Forms;
using testsupport::MsgResult;

namespace {

// Every test reports on account 8000, whose postings SetUp spreads over the time before period 1,
// period 1 itself and the open period 2. Credits make the stored balance negative, while the
// report prints the amounts without a sign. Expected figures all follow from these postings, so a
// change to one of them shifts totals in several tests.
class ControlAccountTest : public NominalReportsTest
{
protected:
    void SetUp() override
    {
        NominalReportsTest::SetUp();
        setPeriod(2);
        addAccount(QStringLiteral("8000"), QStringLiteral("Client Control"));
        // The transaction numbers below fit these bounds: 1 falls before period 1, 3 to 6 fall
        // within it and 11 comes after it.
        closePeriod(0, 1);
        closePeriod(1, 10);
        // The opening balance: 500.00 owed to clients.
        post(1, QStringLiteral("2026-04-01"), QStringLiteral("JC"), 50000, 0, {{"8000", "C"}});
        // Period 1: two receipts and a payment; a deposit of three lines of one entry.
        post(3, QStringLiteral("2026-04-03"), QStringLiteral("BR"), 10000, 0, {{"8000", "C"}});
        post(4, QStringLiteral("2026-04-04"), QStringLiteral("BR"), 5000, 0, {{"8000", "C"}});
        post(5, QStringLiteral("2026-04-05"), QStringLiteral("BP"), 3000, 0, {{"8000", "D"}});
        // Three lines share number 6 and the reference DEP1, 10.00 each, so the layout by entry
        // has something to total at 30.00.
        for (int sub = 1; sub <= 3; ++sub)
            post(6, QStringLiteral("2026-04-06"), QStringLiteral("BR"), 1000, 0, {{"8000", "C"}}, sub,
                 QStringLiteral("DEP1"));
        // Ties transaction 3 alone to a matter, so that with matters included one line shows a
        // reference and the others show none.
        db().execute(
            QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit) VALUES "
                           "('SMI001001', 3, 1, 'CC')"));
        // Period 2, still open.
        post(11, QStringLiteral("2026-05-11"), QStringLiteral("BP"), 2000, 0, {{"8000", "D"}});
        // Comes after all the postings, so that the current balance includes number 11: -650.00 +
        // 20.00 = -630.00. The saved balance written next has four decimal places, -6500000 for
        // -650.00, whereas post() takes 50000 for 500.00.
        settleBalances();
        // What period 1's month end saved: -500 - 150 - 30 + 30 = -650.
        db().execute(QStringLiteral("UPDATE Nominal SET Period1 = -6500000 WHERE Code = '8000'"));
    }
    void TearDown() override
    {
        if (w)
            w->unload();
        NominalReportsTest::TearDown();
    }
    frmNR_ControlAccs &open()
    {
        w = Forms::instance<frmNR_ControlAccs>();
        EXPECT_TRUE(w->showModeless());
        return *w;
    }
    // Fills in the window and builds the report. The kind is the index of the layout button: 0 by
    // type, 1 by entry, 2 summary only.
    void run(int kind, int from, int to, bool matter = false)
    {
        frmNR_ControlAccs &c = open();
        c.txtNomAccount->setText(QStringLiteral("8000"));
        c.txtPeriod[0]->setText(QString::number(from));
        c.txtPeriod[1]->setText(QString::number(to));
        c.optRepType[kind]->setChecked(true);
        c.chkIncMatter->setChecked(matter);
        build(c);
    }
    QPointer<frmNR_ControlAccs> w;
};

TEST_F(ControlAccountTest, TheClosingLinesStandAgainstTheLedgersBalance)
{
    struct Case
    {
        const char *name;
        int kind;
        int to;
        const char *title;
        // Each list holds the filled cells of one row, label first. The totals row has no label,
        // only its two amounts.
        QStringList opening, carried, broughtDown, ledger, total;
    };
    // Period 1 ends at -650.00 (its saved balance); period 2 at -630.00, the current balance.
    const Case cases[] = {
        {"by type",
         0,
         1,
         "Control Account (Transactions by Type)",
         {"Opening Balance b/d", "500.00"},
         {"Closing Balance c/d", "650.00"},
         {"Closing Balance b/d", "650.00"},
         {"Balance As Per Nominal Ledger", "650.00"},
         {"680.00", "680.00"}},
        {"by entry",
         1,
         2,
         "Control Account (Transactions by Entry)",
         {"Opening Balance b/d", "500.00"},
         {"Closing Balance c/d", "630.00"},
         {"Closing Balance b/d", "630.00"},
         {"Balance As Per Nominal Ledger", "630.00"},
         {"680.00", "680.00"}},
        {"summary",
         2,
         2,
         "Control Account (Summary Only)",
         {"Opening Balance b/d", "500.00"},
         {"Closing Balance c/d", "630.00"},
         {"Closing Balance b/d", "630.00"},
         {"Balance As Per Nominal Ledger", "630.00"},
         {"680.00", "680.00"}},
    };
    // Both sides must reach 680.00. The credits are 500.00 + 150.00 + 30.00 in either range. The
    // debits are 30.00 + 650.00 up to period 1, and 30.00 + 20.00 + 630.00 up to period 2.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        run(k.kind, 1, k.to);
        // At least one, since the title may be printed again on a further page.
        EXPECT_GE(rowsWith(QString::fromLatin1(k.title)), 1);
        EXPECT_EQ(rowsWith(QStringLiteral("For Account: 8000  Client Control     From Period: 1     To: ") +
                           QString::number(k.to)),
                  1);
        EXPECT_EQ(rowWith(QStringLiteral("Opening Balance b/d")).filled(), k.opening);
        EXPECT_EQ(rowWith(QStringLiteral("Closing Balance c/d")).filled(), k.carried);
        EXPECT_EQ(rowWith(QStringLiteral("Closing Balance b/d")).filled(), k.broughtDown);
        EXPECT_EQ(rowWith(QStringLiteral("Balance As Per Nominal Ledger")).filled(), k.ledger);
        // The opening-balance transaction is in the opening balance, not among the lines.
        EXPECT_EQ(rowsWith(QStringLiteral("Line 1")), 0);
        const QVector<PrintedRow> rows = printed();
        // The totals row has no text to search for, so it is found by its place, directly above
        // the balance brought down. That line's presence has already been checked above.
        for (int i = 0; i + 1 < rows.size(); ++i)
            if (rows.at(i + 1).has(QStringLiteral("Closing Balance b/d"))) {
                EXPECT_EQ(rows.at(i).filled(), k.total);
            }
    }
}

TEST_F(ControlAccountTest, TypesAreSubTotalledAndSummedAndAnEntryIsTotalledOnItsLastLine)
{
    // By type, period 1 only, with matters included. Receipts come to 100.00 + 50.00 + 3 x 10.00 =
    // 180.00.
    run(0, 1, 1, true);
    // Payments 30.00, receipts 180.00; the summary on a page of its own.
    EXPECT_EQ(rowWith(QStringLiteral("     Bank Payments")).filled(),
              (QStringList{"     Bank Payments", "30.00"}));
    EXPECT_EQ(rowWith(QStringLiteral("     Bank Receipts")).filled(),
              (QStringList{"     Bank Receipts", "180.00"}));
    // filled() does not tell which column an amount stood in. This pins receipts, the credits, to
    // column 2; payments are debits and belong in column 1.
    EXPECT_EQ(rowWith(QStringLiteral("     Bank Receipts")).cells.value(2), QStringLiteral("180.00"));
    EXPECT_GT(rowWith(QStringLiteral("     Bank Payments")).page, rowWith(QStringLiteral("Line 5")).page);
    // On a transaction line, column 2 carries the matter reference, or n/a where the line has no
    // matter, as with number 5.
    EXPECT_EQ(rowWith(QStringLiteral("Line 3")).cells.value(2), QStringLiteral("SMI001001"));
    EXPECT_EQ(rowWith(QStringLiteral("Line 5")).cells.value(2), QStringLiteral("n/a"));

    run(1, 1, 1);
    QVector<QStringList> deposit;
    for (const PrintedRow &r : printed())
        if (r.has(QStringLiteral("DEP1")))
            deposit.push_back(r.filled());
    // The entry's total, 10.00 + 10.00 + 10.00, may appear only on its last line. The first two
    // lines end with their own amount.
    const QVector<QStringList> expected = {{"06/04/2026", "6", "DEP1", "Line 6", "BR", "10.00"},
                                           {"06/04/2026", "6", "DEP1", "Line 6", "BR", "10.00"},
                                           {"06/04/2026", "6", "DEP1", "Line 6", "BR", "10.00", "30.00"}};
    EXPECT_EQ(deposit, expected);
}

TEST_F(ControlAccountTest, MoreTypesThanFifteenAreAllSummed)
{
    // Adds types XA to XQ, one debit of 1.00 each, with numbers that put them in period 2.
    // Together with the bank payment from SetUp that makes eighteen types.
    for (int i = 0; i < 17; ++i)
        post(20 + i, QStringLiteral("2026-05-20"), QStringLiteral("X%1").arg(QChar('A' + i)), 100, 0,
             {{"8000", "D"}});
    run(2, 2, 2);
    int typeRows = 0;
    // These made-up types have no name, so their label is just the five spaces of indent. The 1.00
    // in column 1 tells them from other rows.
    for (const PrintedRow &r : printed())
        if (r.cells.value(0) == QLatin1String("     ") && r.cells.value(1) == QLatin1String("1.00"))
            ++typeRows;
    EXPECT_EQ(typeRows, 17);
    // The range is period 2 alone, so only number 11 counts and the 30.00 of period 1 stays out.
    // The named type must still be right beside the seventeen others.
    EXPECT_EQ(rowWith(QStringLiteral("     Bank Payments")).filled(),
              (QStringList{"     Bank Payments", "20.00"}));
}

TEST_F(ControlAccountTest, OkChecksTheAccountAndThePeriodAgain)
{
    frmNR_ControlAccs &c = open();
    // Never entered, the box holds no account: OK stays, and says why.
    messages().answer(MsgResult::vbOK, QStringLiteral("Enter a nominal account."));
    // A window that is still loaded after OK is the sign of a refusal, so it is checked after each
    // failed attempt.
    build(c);
    EXPECT_TRUE(Forms::isLoaded<frmNR_ControlAccs>());
    c.txtNomAccount->setText(QStringLiteral("8001"));
    messages().answer(MsgResult::vbOK, QStringLiteral("Nominal account 8001 does not exist."));
    build(c);
    EXPECT_TRUE(Forms::isLoaded<frmNR_ControlAccs>());
    messages().verifyAllUsed();
    // The To box was never touched: it opens at the current period, which SetUp made 2.
    EXPECT_EQ(c.txtPeriod[1]->text(), QStringLiteral("2"));
    c.unload();
    // While a year end runs no period is read.
    setPeriod(14);
    // A fresh window is needed because the To box gets its period on opening. With the current
    // period at 14 it shows 12, the last one offered.
    frmNR_ControlAccs &d = open();
    EXPECT_EQ(d.txtPeriod[1]->text(), QStringLiteral("12"));
    // A valid account leaves the period as the only thing OK can object to.
    d.txtNomAccount->setText(QStringLiteral("8000"));
    messages().answer(MsgResult::vbOK, QStringLiteral("Invalid period number."));
    build(d);
    messages().verifyAllUsed();
    EXPECT_TRUE(Forms::isLoaded<frmNR_ControlAccs>());
}

} // namespace
