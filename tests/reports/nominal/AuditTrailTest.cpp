// The audit trail: its selections and their orders, the account and nominal codes of each line, and the
// amounts of costs issued and cost payments.
#include "NominalReportsFixture.h"

#include "reports/nominal/windows/frmNR_AuditTrail.h"
#include "support/WidgetDriver.h"

#include <QLineEdit>
#include <QRadioButton>

using namespace nominalreportstest;
using nominalreports::frmNR_AuditTrail;
using platform::ui::Forms;

namespace {

// Builds the audit trail from a small ledger and checks which lines each selection prints, in
// which order, and with what accounts, codes and amounts. SetUp posts four transactions over two
// periods, numbered and dated so that the orders by number and by date differ. Each case then
// opens the form, sets its options, builds the report and reads the result back through lines(),
// which keeps only the rows of transaction lines. The open form is held in w, so that TearDown can
// unload it if a test leaves it behind.
class AuditTrailTest : public NominalReportsTest
{
protected:
    void SetUp() override
    {
        NominalReportsTest::SetUp();
        addAccount(QStringLiteral("0100"), QStringLiteral("Fees"));
        addAccount(QStringLiteral("0050"), QStringLiteral("Costs"));
        addAccount(QStringLiteral("7650"), QStringLiteral("Office Bank"), 0, QStringLiteral("G"), false,
                   true);
        addAccount(QStringLiteral("8000"), QStringLiteral("Client Control"));
        addAccount(QStringLiteral("8200"), QStringLiteral("VAT"), 0, QStringLiteral("V"));
        addAccount(QStringLiteral("9000"), QStringLiteral("Suppliers"));
        // The opening balance, then periods 1 (numbers 2-9) and 2 (10 on).
        closePeriod(0, 1);
        closePeriod(1, 10);
        // Amounts are given in cents, net and then VAT: 5000 prints as 50.00. Each pair after them
        // is a nominal code and its side, debit or credit.
        post(1, QStringLiteral("2026-04-01"), QStringLiteral("JD"), 5000, 0, {{"7650", "D"}});
        // Costs issued: line 1 the costs, line 2 the VAT.
        post(3, QStringLiteral("2026-04-20"), QStringLiteral("CI"), 10000, 0, {{"0100", "C"}, {"0050", "D"}});
        post(3, QStringLiteral("2026-04-20"), QStringLiteral("CI"), 0, 2000, {{"8200", "C"}, {"0050", "D"}},
             2);
        matterLine(3, 1, QStringLiteral("SMI001001"));
        // A cost payment: line 1 the gross 120.00, line 2 its VAT 20.00, dated apart.
        post(12, QStringLiteral("2026-05-02"), QStringLiteral("CP"), 12000, 0,
             {{"7650", "D"}, {"0050", "C"}, {"8000", "C"}, {"9000", "C"}});
        post(12, QStringLiteral("2026-05-09"), QStringLiteral("CP"), 0, 2000, {{"8200", "D"}}, 2,
             QStringLiteral("CHQ1"));
        // Posted after 12 though its number is lower, so an order that merely followed the inserts
        // would fail the number and reference cases.
        post(11, QStringLiteral("2026-05-05"), QStringLiteral("SI"), 5000, 1000, {{"9000", "C"}}, 1,
             QStringLiteral("CHQ1"));
        // Ties the invoice line to SUP1 by its number and sub-number. That is where the account in
        // its printed row comes from.
        db().execute(
            QStringLiteral("INSERT INTO CreditorTrans (CreditorRef, TransLink, SubLink, DebitCredit) "
                           "VALUES ('SUP1', 11, 1, 'C')"));
    }
    void TearDown() override
    {
        // w is null once the form has been deleted, so only a form still alive is unloaded, and
        // before the base class takes its own things down.
        if (w)
            w->unload();
        NominalReportsTest::TearDown();
    }
    void matterLine(int number, int sub, const QString &matter)
    {
        db().execute(QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit) "
                                    "VALUES (?, ?, ?, 'OD')"),
                     {matter, number, sub});
    }
    frmNR_AuditTrail &open()
    {
        w = Forms::instance<frmNR_AuditTrail>();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't be
        // used in a function that returns one.
        EXPECT_TRUE(w->showModeless());
        return *w;
    }
    // The printed rows of lines, as cells.
    QVector<QStringList> lines() const
    {
        QVector<QStringList> rows;
        // A transaction line has 11 cells with a type of two letters, such as CI, in the ninth.
        // The size is tested first because at() must not go past the end. Column headings are told
        // by their first cell, which is Number or Date depending on the selection.
        for (const PrintedRow &r : printed())
            if (r.cells.size() == 11 && r.cells.at(8).size() == 2 &&
                r.cells.at(0) != QLatin1String("Number") && r.cells.at(0) != QLatin1String("Date"))
                rows.push_back(r.cells);
        return rows;
    }
    QPointer<frmNR_AuditTrail> w;
};

TEST_F(AuditTrailTest, EachSelectionListsItsLinesInItsOrder)
{
    struct Case
    {
        const char *name;
        // Index into optSort. It also decides below which boxes receive from and to.
        int option;
        const char *from;
        const char *to;
        const char *criteria;
        QVector<QStringList> firstCells; // the number or date columns, then the type
    };
    // A line that follows another of its own transaction leaves its first two cells empty, as the
    // second CI line does. Numbers 3 to 11 include both ends, so 1 and 12 drop out. Periods 2 to 4
    // may reach past the last period there is, and by reference 12 shows 09/05/2026, the date of
    // its second line.
    const Case cases[] = {
        // By date the date comes first, and a transaction resumed after another shows its number again.
        {"date",
         0,
         "",
         "",
         "From Date:      To: ",
         {{"01/04/2026", "1", "JD"},
          {"20/04/2026", "3", "CI"},
          {"", "", "CI"},
          {"02/05/2026", "12", "CP"},
          {"05/05/2026", "11", "SI"},
          {"09/05/2026", "12", "CP"}}},
        {"number",
         1,
         "3",
         "11",
         "From Trans. Number: 3     To: 11",
         {{"3", "20/04/2026", "CI"}, {"", "", "CI"}, {"11", "05/05/2026", "SI"}}},
        // Period 1 leaves the opening balance out; period 2 is still open.
        {"period 1", 2, "1", "1", "From Period: 1     To: 1", {{"3", "20/04/2026", "CI"}, {"", "", "CI"}}},
        {"periods 2",
         2,
         "2",
         "4",
         "From Period: 2     To: 4",
         {{"11", "05/05/2026", "SI"}, {"12", "02/05/2026", "CP"}, {"", "", "CP"}}},
        {"reference",
         3,
         "CHQ1",
         "",
         "For Transaction Reference: CHQ1",
         {{"11", "05/05/2026", "SI"}, {"12", "09/05/2026", "CP"}}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        frmNR_AuditTrail &a = open();
        a.optSort[k.option]->setChecked(true);
        const QString from = QString::fromLatin1(k.from);
        const QString to = QString::fromLatin1(k.to);
        switch (k.option) {
        case 0:
            a.txtDate[0]->setText(from);
            a.txtDate[1]->setText(to);
            break;
        case 1:
            a.txtTrans[0]->setText(from);
            a.txtTrans[1]->setText(to);
            break;
        case 2:
            a.txtPeriod[0]->setText(from);
            a.txtPeriod[1]->setText(to);
            break;
        // The reference has a single box, so to stays unused in this case.
        default:
            a.txtTransRef->setText(from);
        }
        build(a);
        EXPECT_EQ(rowsWith(QString::fromLatin1(k.criteria)), 1);
        QVector<QStringList> got;
        // The first two cells are date and number when sorted by date and number and date
        // otherwise, so they are compared as printed.
        for (const QStringList &l : lines())
            got.push_back({l.at(0), l.at(1), l.at(8)});
        EXPECT_EQ(got, k.firstCells);
    }
}

TEST_F(AuditTrailTest, CostsIssuedAndCostPaymentsShowTheirOwnAmountsWithAccountsAndCodes)
{
    struct Case
    {
        int display;
        QVector<QStringList> rows; // account, three codes, then the two amounts
    };
    // Display 0 prints net and VAT, display 1 VAT and gross: the invoice of 50.00 and 10.00
    // becomes 10.00 and 60.00. The cost payment's first line is 120.00 - 20.00 = 100.00 net, with
    // its VAT left to the second line. Codes print in ascending order, not as posted: 7650, 0050,
    // 8000, 9000 gives 0050, 7650, 8000.
    const Case cases[] = {
        {0,
         {{"", "7650", "", "", "50.00", "0.00"},
          {"SMI001001", "0050", "0100", "", "100.00", "0.00"},
          {"", "0050", "8200", "", "0.00", "20.00"},
          // A line of four codes shows the first three; the cost payment's net drops its later VAT.
          {"", "0050", "7650", "8000", "100.00", "0.00"},
          {"SUP1", "9000", "", "", "50.00", "10.00"},
          {"", "8200", "", "", "0.00", "20.00"}}},
        {1,
         {{"", "7650", "", "", "0.00", "50.00"},
          {"SMI001001", "0050", "0100", "", "0.00", "100.00"},
          {"", "0050", "8200", "", "20.00", "20.00"},
          {"", "0050", "7650", "8000", "0.00", "100.00"},
          {"SUP1", "9000", "", "", "10.00", "60.00"},
          {"", "8200", "", "", "20.00", "20.00"}}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.display);
        frmNR_AuditTrail &a = open();
        // The selection is left as the form opens, and the expected rows stand in date order, with
        // transaction 11 between the lines of 12.
        a.optDisplayType[k.display]->setChecked(true);
        build(a);
        QVector<QStringList> got;
        for (const QStringList &l : lines())
            got.push_back({l.at(2), l.at(3), l.at(4), l.at(5), l.at(9), l.at(10)});
        EXPECT_EQ(got, k.rows);
    }
    // The last report built was display 1, so its heading has Vat before Gross. value() gives an
    // empty string for a missing cell, which fails the comparison instead of reading past the end.
    EXPECT_EQ(rowWith(QStringLiteral("Gross")).cells.value(9), QStringLiteral("Vat"));
}

} // namespace
