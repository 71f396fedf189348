// The nominal and bank reports over the widest transaction numbers, matter numbers and amounts of a
// practice: each printed whole, none running into its neighbour, in each layout.
#include "NominalReportsFixture.h"

#include "reports/nominal/windows/frmNR_AuditTrail.h"
#include "reports/nominal/windows/frmNR_BankReports.h"
#include "reports/nominal/windows/frmNR_ControlAccs.h"
#include "reports/nominal/windows/frmNR_Daybooks.h"
#include "reports/nominal/windows/frmNR_FinStatement.h"
#include "reports/nominal/windows/frmNR_NomNames.h"
#include "reports/nominal/windows/frmNR_NomTrans.h"
#include "reports/nominal/windows/frmNR_TrialBalance.h"
#include "reports/nominal/windows/frmNR_VatReturn.h"
#include "support/WholeValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include <algorithm>
#include <functional>

using namespace nominalreportstest;
using namespace nominalreports;
using platform::ui::Forms;

namespace {

// Fills a small practice with the widest values its reports can be asked to print, then runs the
// nominal and bank reports over them one after another. The fixture posts four transactions
// numbered just below 100,000,000 and the largest amount, and ties two of them to a matter. The
// test holds a list of named closures, each opening a window, setting its options and building the
// report. After each one the printed rows are checked for wide values and for cut ones, the pages
// are saved and the window is unloaded. The closures share one database, so changes made by one
// remain for those after it.
const QString kMatter = QStringLiteral("WWW000001");
// Equal to the highest transaction number posted, so it serves both as a value to look for and as
// the upper end of the number ranges typed into the windows.
const QString kNumber = QStringLiteral("99999999");
const qint64 kLargest = 99999999; // 999,999.99

class WidestValuesTest : public NominalReportsTest
{
protected:
    void SetUp() override
    {
        NominalReportsTest::SetUp();
        setPeriod(2);
        closePeriod(0, 1);
        // The four transactions posted below are numbered 99999996 to 99999999, all above the
        // number given here.
        closePeriod(1, 99999990);
        // The long names press on the columns beside them, so a name that is given too much room
        // shows up as a cut code or amount.
        addAccount(QStringLiteral("0050"), QStringLiteral("Professional Fees Earned By The Practice"));
        addAccount(QStringLiteral("2000"), QStringLiteral("Salaries And Wages Of The Whole Office Staff"));
        addAccount(QStringLiteral("7650"), QStringLiteral("Office Bank Current Account Number One"), 0,
                   QStringLiteral("G"), false, true);
        addAccount(QStringLiteral("7700"), QStringLiteral("Client Bank Designated Deposit Account"), 0,
                   QStringLiteral("G"), false, true);
        addAccount(QStringLiteral("8000"), QStringLiteral("Client Control"));
        addAccount(QStringLiteral("8200"), QStringLiteral("VAT"), 0, QStringLiteral("V"));
        const QString details = QStringLiteral("Payment of the largest sum the practice has ever paid out");
        // The reference has seven digits after WWW and the matter only six, so neither string
        // contains the other and a match on one cannot be mistaken for the other.
        post(99999998, QStringLiteral("2026-05-01"), QStringLiteral("BR"), kLargest, 0,
             {{"7700", "D"}, {"8000", "C"}}, 1, QStringLiteral("WWW0000001"));
        matter(99999998, kMatter, QStringLiteral("CC"));
        post(99999999, QStringLiteral("2026-05-02"), QStringLiteral("BP"), kLargest, 0,
             {{"7650", "C"}, {"2000", "D"}}, 1, QStringLiteral("WWW0000002"));
        matter(99999999, kMatter, QStringLiteral("OD"));
        post(99999997, QStringLiteral("2026-05-03"), QStringLiteral("BP"), 0, kLargest, {{"8200", "D"}}, 1,
             QStringLiteral("WWW0000003"));
        // The only posting with both amounts at their largest, and the only one spread over three
        // accounts.
        post(99999996, QStringLiteral("2026-05-04"), QStringLiteral("MC"), kLargest, kLargest,
             {{"0050", "C"}, {"8200", "C"}, {"7650", "D"}}, 1, QStringLiteral("WWW0000004"));
        // There is no WHERE clause, so each row already in the table gets the long text. It has to
        // follow the posts, since a row added later would keep its own details.
        db().execute(QStringLiteral("UPDATE Transactions SET Details = ?"), {details});
        settleBalances();
    }
    void TearDown() override
    {
        // The pointer is null if no window was opened or the last one has been destroyed. A window
        // still open is unloaded before the base class takes down what it set up.
        if (w)
            w->unload();
        NominalReportsTest::TearDown();
    }
    // Ties a posted transaction to a matter through its number. The sub link is fixed at 1, so
    // this suits only the first line of a transaction.
    void matter(int number, const QString &ref, const QString &side)
    {
        db().execute(
            QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit) VALUES "
                           "(?, ?, 1, ?)"),
            {ref, number, side});
    }
    // Each figure of the two income and expense accounts the largest amount, this year, budgeted and last
    // year's.
    void finStatement(bool accounts)
    {
        // Collects 36 assignments, three columns for each of twelve periods, from "Period1 =
        // -9999999900" to "LastYear12 = -9999999900". The figure is kLargest times 100, negated.
        // The balances are overwritten for good, so cases run later in the same test see them too.
        QStringList set;
        for (int p = 1; p <= 12; ++p)
            for (const char *column : {"Period", "Budget", "LastYear"})
                set << QStringLiteral("%1%2 = -9999999900").arg(QLatin1String(column)).arg(p);
        db().execute(QStringLiteral("UPDATE Nominal SET ") + set.join(QStringLiteral(", ")) +
                     QStringLiteral(" WHERE Code IN ('0050', '2000')"));
        auto &f = open<frmNR_FinStatement>();
        f.chkIncNomBalances->setChecked(accounts);
        build(f);
    }
    template <class W> W &open()
    {
        auto *window = Forms::instance<W>();
        // Remembered before the window is shown, so that it is unloaded even when showing it
        // fails. The check is an EXPECT because a fatal assertion cannot be used in a function
        // that returns a value.
        w = window;
        EXPECT_TRUE(window->showModeless());
        return *window;
    }
    // A QPointer turns null by itself when the window is destroyed, which is what makes the tests
    // before each unload meaningful.
    QPointer<NominalReportWindow> w;
};

TEST_F(WidestValuesTest, NominalAndBankReportsPrintEveryNumberCodeAndAmountWhole)
{
    struct Case
    {
        QString name;
        std::function<void()> run;
    };
    // Returns a closure for one combination of options. The inner lambda copies both flags, as the
    // parameters are gone by the time the case runs.
    const auto nominalLedger = [this](bool matter, bool running) {
        return [=, this] {
            auto &n = open<frmNR_NomTrans>();
            n.chkIncTrans->setChecked(true);
            n.chkIncMatter->setChecked(matter);
            n.chkRunningBal->setChecked(running);
            build(n);
        };
    };
    // Nothing runs while the list is filled; the loop at the end runs the cases in this order.
    // With the day books, audit trails and control accounts added below there are 30.
    std::vector<Case> cases = {
        {QStringLiteral("trial balance"), [this] { build(open<frmNR_TrialBalance>()); }},
        {QStringLiteral("nominal ledger"), nominalLedger(false, false)},
        {QStringLiteral("nominal ledger, running balance"), nominalLedger(false, true)},
        {QStringLiteral("nominal ledger, matters"), nominalLedger(true, false)},
        {QStringLiteral("nominal ledger, matters, running balance"), nominalLedger(true, true)},
        {QStringLiteral("nominal ledger, balances"),
         [this] {
             auto &n = open<frmNR_NomTrans>();
             n.chkIncTrans->setChecked(false);
             build(n);
         }},
        {QStringLiteral("account names"), [this] { build(open<frmNR_NomNames>()); }},
        {QStringLiteral("vat return"),
         [this] {
             // Gives all the transactions a VAT code before the return is built. The change is not
             // undone, so the cases after this one run with it.
             db().execute(QStringLiteral("UPDATE Transactions SET VatCode = '1'"));
             build(open<frmNR_VatReturn>());
         }},
        {QStringLiteral("financial statement"), [this] { finStatement(false); }},
        {QStringLiteral("financial statement, accounts"), [this] { finStatement(true); }},
        {QStringLiteral("bank balances"), [this] { build(open<frmNR_Balancing>()); }},
        {QStringLiteral("high value"), [this] { build(open<frmNR_HighValue>()); }},
        {QStringLiteral("bank register"), [this] { build(open<frmNR_BankRegister>()); }},
        {QStringLiteral("vat payments"), [this] { build(open<frmNR_VATPayments>()); }},
    };
    // Bank payments, bank receipts and miscellaneous charges, by date and by number.
    for (const int book : {0, 1, 9})
        for (const int by : {0, 1})
            cases.push_back({QStringLiteral("day book %1, by %2").arg(book).arg(by), [=, this] {
                                 // Book and sort order are captured by copy, because the closure
                                 // runs after both loops have ended.
                                 auto &d = open<frmNR_Daybooks>();
                                 d.cboTransType->setCurrentIndex(book);
                                 d.optSort[by]->setChecked(true);
                                 d.txtTrans[0]->setText(QStringLiteral("1"));
                                 d.txtTrans[1]->setText(kNumber);
                                 build(d);
                             }});
    for (const int display : {0, 1})
        for (const int by : {0, 1})
            cases.push_back(
                {QStringLiteral("audit trail, display %1, by %2").arg(display).arg(by), [=, this] {
                     auto &a = open<frmNR_AuditTrail>();
                     a.optDisplayType[display]->setChecked(true);
                     a.optSort[by]->setChecked(true);
                     // The range from 1 to 99999999 takes in all four transactions and puts the
                     // widest number into the box as well.
                     a.txtTrans[0]->setText(QStringLiteral("1"));
                     a.txtTrans[1]->setText(kNumber);
                     build(a);
                 }});
    for (int kind = 0; kind < 3; ++kind)
        for (const bool matter : {false, true})
            cases.push_back(
                {QStringLiteral("control account, kind %1, matters %2").arg(kind).arg(matter), [=, this] {
                     auto &c = open<frmNR_ControlAccs>();
                     // Client Control is touched by one transaction only, 99999998, which is also
                     // tied to the matter, so the runs with and without matters both have an entry
                     // to work from.
                     c.txtNomAccount->setText(QStringLiteral("8000"));
                     c.txtPeriod[0]->setText(QStringLiteral("1"));
                     c.txtPeriod[1]->setText(QStringLiteral("2"));
                     c.optRepType[kind]->setChecked(true);
                     c.chkIncMatter->setChecked(matter);
                     build(c);
                 }});
    const QStringList values = {kMatter,
                                kNumber,
                                QStringLiteral("99999998"),
                                QStringLiteral("7650"),
                                QStringLiteral("7700"),
                                QStringLiteral("2000"),
                                QStringLiteral("WWW0000001"),
                                QStringLiteral("WWW0000002")};
    for (const Case &k : cases) {
        // Names the case in each failure message; without it a failure in the shared checks would
        // not tell which report it came from.
        SCOPED_TRACE(k.name.toStdString());
        k.run();
        const QVector<PrintedRow> rows = printed();
        // Guards against a report that prints nothing and so has nothing to cut: any_of over no
        // rows is false. One matching cell is enough. Seven nines match each of the four
        // transaction numbers, and the amount is accepted with or without a thousands separator.
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const PrintedRow &r) {
            return std::any_of(r.cells.begin(), r.cells.end(), [](const QString &c) {
                return c.contains(kMatter) || c.contains(QStringLiteral("9999999")) ||
                       c.contains(QStringLiteral("999,99")) || c.contains(QStringLiteral("999999.99")) ||
                       c.contains(QStringLiteral("7650"));
            });
        })) << "the report lists the widest values";
        EXPECT_EQ(testsupport::cutValues(values), QStringList());
        testsupport::savePrintedPages(QStringLiteral("nominal ") + k.name);
        // The fixture remembers one window at a time, so this one has to go before the next case
        // replaces the pointer; TearDown would unload only the last.
        if (w)
            w->unload();
    }
}

} // namespace
