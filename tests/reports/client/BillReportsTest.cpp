// The bills and costs reports: the figures of each on a small practice (bills, credit notes, cost payments,
// items at the edges of the age bands), what their boxes select, and the right every one of them needs.
#include "ClientReportsFixture.h"

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScreenArea.h"
#include "reportout/windows/frmPrintPreview.h"
#include "reports/client/BillFigures.h"
#include "reports/client/windows/frmCR_Bills.h"
#include "reports/client/windows/frmCR_Clients.h"
#include "reports/client/windows/frmCR_ClientsDB.h"
#include "reports/client/windows/frmCR_MatterLabels.h"
#include "reports/client/windows/frmCR_MatterLists.h"
#include "reports/client/windows/frmCR_MatterStat.h"
#include "reports/client/windows/frmCR_Matters.h"
#include "reports/client/windows/frmCR_NamesAddresses.h"
#include "reports/client/windows/frmCR_RefCodes.h"
#include "reports/client/windows/frmCR_Undertakings.h"
#include "support/WholeValues.h"
#include "support/WidgetDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using namespace clientreportstest;
using namespace clientreports;
using namespace testsupport;

namespace {

// Pins the bands the aged reports build on: 0 to 30 days is band 0, 31 to 60 is band 1, 61 to 90
// is band 2, and from 91 days on everything is band 3.
TEST(AgeBandTest, BothEndsOfEachBandBelongToIt)
{
    // The bill dates are counted back from this date, so a case's days are the bill's age: 31 days
    // gives 15/05/2026, the first date to fall in band 1.
    const QDate base(2026, 6, 15);
    const struct
    {
        // Each band is tried at its first and last day, since a comparison off by one shows only
        // there; 400 stands for the open end of the last band.
        int days, band;
    } cases[] = {{0, 0}, {30, 0}, {31, 1}, {60, 1}, {61, 2}, {90, 2}, {91, 3}, {400, 3}};
    for (const auto &c : cases)
        EXPECT_EQ(ageBand(base, base.addDays(-c.days)), c.band) << c.days << " days";
}

// The ground the bill and cost report tests share: rows written straight into the accounts tables,
// so that each test decides the figures itself and works out the printed totals by hand.
class BillReportsTest : public ClientReportsTest
{
protected:
    void SetUp() override
    {
        // Fixtures derived from this one call its SetUp first in the same way, because their own
        // rows build on the right, the fee earner and the year boundary set here.
        ClientReportsTest::SetUp();
        // Without this right none of the bill reports opens; the last test of the file takes it
        // away again to show the refusal.
        common::UserRights.CliAllReports = true;
        // A second fee earner gives the grouped reports a second group, with its own total, its
        // own page and its own share of the summary.
        db().execute(
            QStringLiteral("INSERT INTO FeeEarners (Code, Description) VALUES ('FE2', 'Bob Clerk')"));
        // This financial year's transactions are those numbered above 100.
        db().execute(
            QStringLiteral("INSERT INTO PeriodicDetails (PeriodNumber, TransNumber) VALUES (0, 100)"));
    }

    // A bill posted as transaction `trans`; amounts in whole pounds.
    void bill(const QString &matter, int number, int trans, const QString &date, qint64 costs,
              qint64 costsVat, qint64 outlay, qint64 outlayVat, qint64 outstanding, bool canceled = false)
    {
        // The transaction holds the bill's costs and their VAT only; the outlay stands in the
        // Bills row alone. Money columns count ten-thousandths of a pound, so 1000 pounds is
        // stored as 10000000.
        db().execute(
            QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Reference, Net, Vat, Number, "
                           "SubNumber) VALUES (?, ?, 'CI', ?, ?, ?, ?, 1)"),
            {date, QStringLiteral("Bill %1").arg(number), QStringLiteral("B%1").arg(number), costs * 10000,
             costsVat * 10000, trans});
        // TransLink and SubLink point to the transaction line written above, and the reports take
        // the year from that number: `trans` must be above 100 for this year's bill. A bill is
        // cancelled in one of two ways, by a negative `number` or by the `canceled` flag, and the
        // tests use both.
        db().execute(QStringLiteral(
                         "INSERT INTO Bills (MatterRef, BillNumber, CostsNet, CostsVat, DisbNet, DisbVat, "
                         "Outstanding, TransLink, SubLink, Canceled) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?)"),
                     {matter, number, costs * 10000, costsVat * 10000, outlay * 10000, outlayVat * 10000,
                      outstanding * 10000, trans, canceled ? 1 : 0});
    }
    // A credit note against bill `billNumber` (negated: it cancels the whole bill): its matter line, then
    // its outlay, costs and VAT lines on their nominal accounts.
    void creditNote(const QString &matter, int billNumber, int trans, const QString &date, qint64 outlay,
                    qint64 costs, qint64 vat, const QString &vatAccount = QStringLiteral("8200"))
    {
        // Writes one line of the credit note. Every line shares the transaction number and differs
        // by `sub`, and the pounds are scaled to the stored unit here, so callers pass whole
        // pounds.
        const auto line = [&](int sub, qint64 net, qint64 lineVat) {
            db().execute(
                QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Reference, Net, Vat, "
                               "Number, SubNumber) VALUES (?, 'Credit note', 'CC', 'CN', ?, ?, ?, ?)"),
                {date, net * 10000, lineVat * 10000, trans, sub});
        };
        line(1, outlay + costs + vat, 0);
        db().execute(QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit, "
                                    "BillStatus, BillNumber, TransDate) VALUES (?, ?, 1, 'OC', 2, ?, ?)"),
                     {matter, trans, billNumber, date});
        const struct
        {
            int sub;
            // A null account means the VAT account the caller passed, which lets a test post the
            // VAT to a different account than the default 8200.
            const char *account;
            qint64 net, vat;
        } nominal[] = {{2, "4150", outlay, 0}, {3, "0050", costs, 0}, {4, nullptr, 0, vat}};
        for (const auto &n : nominal) {
            line(n.sub, n.net, n.vat);
            // Each nominal row names its own line by number and `sub`, so a report can tell the
            // outlay, costs and VAT of a note apart by account.
            db().execute(QStringLiteral("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit) "
                                        "VALUES (?, ?, ?, 'D')"),
                         {n.account ? QString::fromLatin1(n.account) : vatAccount, trans, n.sub});
        }
    }
    // One bill line that a payment settled: the transaction number of that line, its type, and how
    // much of it was paid.
    struct Allocation
    {
        int trans;
        const char *type;
        // Whole pounds, as in bill(), and unlike the `amount` of costPayment().
        qint64 net, vat;
    };
    // A cost payment of bill `billNumber`, with the bill lines it paid.
    void costPayment(const QString &matter, int billNumber, int trans, const QString &date, qint64 amount,
                     std::initializer_list<Allocation> paid = {})
    {
        // `amount` goes to addLine in hundredths of a pound: 30000 prints as 300.00. Mixing this
        // up with the whole pounds of bill() puts the figures out by a factor of a hundred.
        addLine(matter, trans, date, QStringLiteral("OC"), amount, QStringLiteral("CP"), billNumber, 2);
        for (const Allocation &a : paid) {
            db().execute(QStringLiteral("INSERT INTO Transactions (Date, Type, Net, Vat, Number, "
                                        "SubNumber) VALUES (?, ?, 0, 0, ?, 1) ON CONFLICT DO NOTHING"),
                         {date, QString::fromLatin1(a.type), a.trans});
            // The direction matters: TransLink is the bill line that was paid, PaidTransNumber is
            // the payment. Swapping them would make the breakdown look for the payment's split
            // under the wrong transaction.
            db().execute(QStringLiteral("INSERT INTO BillPayments (TransLink, SubLink, PaidTransNumber, "
                                        "PaidTransSub, Net, Vat) VALUES (?, 1, ?, 1, ?, ?)"),
                         {a.trans, trans, a.net * 10000, a.vat * 10000});
        }
    }

    // The cells after the one holding `label`.
    QStringList cellsAfter(const QString &label) const
    {
        // The label must equal a whole cell. If it is only part of one, indexOf gives -1 and the
        // result is the entire row, so a wrong label shows up as a list with too many cells.
        const PrintedRow r = rowWith(label);
        return r.cells.mid(r.cells.indexOf(label) + 1);
    }
};

// ---- all bills by fee earner, matter type and client type

class AllBillsTest : public BillReportsTest
{
protected:
    // Three matters under two clients and two fee earners, so the same bills can be grouped by fee
    // earner, by matter type and by client type with different totals each time.
    void SetUp() override
    {
        BillReportsTest::SetUp();
        addClient(QStringLiteral("AAA001"), QStringLiteral("Ann"), QStringLiteral("Able"));
        addClient(QStringLiteral("BBB001"), QStringLiteral("Ben"), QStringLiteral("Bold"));
        addMatter(QStringLiteral("AAA001001"), QStringLiteral("AAA001"), QStringLiteral("FE1"),
                  QStringLiteral("CONV"));
        // This matter has no matter type, which gives the report by matter type an empty code to
        // group.
        addMatter(QStringLiteral("AAA001002"), QStringLiteral("AAA001"), QStringLiteral("FE2"), {});
        addMatter(QStringLiteral("BBB001001"), QStringLiteral("BBB001"), QStringLiteral("FE1"),
                  QStringLiteral("CONV"));
        // Counted: 101 and 104 (FE1), 105 (FE2). Left out: last year's 50, one cancelled by a credit note
        // (its number negated), one cancelled after payment.
        bill(QStringLiteral("AAA001001"), 1, 101, QStringLiteral("2026-02-01"), 1000, 200, 234, 0, 500);
        // Transaction 50 is not above the 100 set for the year, so the bill belongs to last year
        // although its date lies among the others. Its 9000.00 would stand out in any total that
        // counted it.
        bill(QStringLiteral("AAA001001"), 2, 50, QStringLiteral("2026-02-02"), 9000, 0, 0, 0, 0);
        bill(QStringLiteral("AAA001001"), -3, 102, QStringLiteral("2026-02-03"), 7000, 0, 0, 0, 0);
        // Cancelled by the flag, with its number left positive; the bill before it is cancelled by
        // its negative number. A report has to test for both.
        bill(QStringLiteral("BBB001001"), 1, 103, QStringLiteral("2026-02-04"), 6000, 0, 0, 0, 0, true);
        // Nothing is paid of this bill: 500 costs and 100 VAT are all outstanding. With the 500
        // left on bill 1 that gives FE1 its 1100.00 outstanding.
        bill(QStringLiteral("BBB001001"), 2, 104, QStringLiteral("2026-03-01"), 500, 100, 0, 0, 600);
        bill(QStringLiteral("AAA001002"), 1, 105, QStringLiteral("2026-03-02"), 8766, 0, 1666, 0, 0);
        // Against bill 1 of AAA001001: 10.00 outlay, 100.00 costs, 20.00 VAT; its VAT on the cash basis's
        // account. A credit note that cancelled bill 3 is left out.
        creditNote(QStringLiteral("AAA001001"), 1, 106, QStringLiteral("2026-03-05"), 10, 100, 20,
                   QStringLiteral("7501"));
        // The note shares the negated number of the bill it cancelled. As that bill is not
        // counted, counting the note would take 7000.00 off FE1's costs a second time.
        creditNote(QStringLiteral("AAA001001"), -3, 107, QStringLiteral("2026-03-06"), 0, 7000, 0);
    }
};

// The main arithmetic of the report, from single rows through the fee earner's total and the grand
// total to the percentages on the summary page.
TEST_F(AllBillsTest, ByFeeEarnerListsThisYearsBillsAndCreditNotesWithTotalsAndShares)
{
    // The box is ticked before the report runs, because credit notes join the listing and the
    // totals only when asked for.
    run<frmCR_BillsFeeEarner>([](frmCR_BillsFeeEarner &w) { w.chkIncCNotes->setChecked(true); });
    EXPECT_EQ(rowsWith(QStringLiteral("Bill")), 3) << "cancelled bills and last year's are left out";
    // The note was stored with positive amounts and must print negative, with its own total: -10 -
    // 100 - 20 = -130.
    const PrintedRow note = rowWith(QStringLiteral("C.N."));
    EXPECT_TRUE(note.has(QStringLiteral("-10.00")) && note.has(QStringLiteral("-100.00")) &&
                note.has(QStringLiteral("-20.00")) && note.has(QStringLiteral("-130.00")))
        << note.cells.join(u'|').toStdString();
    // FE1: 1000 + 200 + 234 = 1434 and 500 + 100 = 600, less the credit note's 130.
    EXPECT_EQ(cellsAfter(QStringLiteral("Tot. for FE1 Anne Partner")),
              (QStringList{QString(), QString(), QStringLiteral("224.00"), QStringLiteral("1400.00"),
                           QStringLiteral("280.00"), QStringLiteral("1904.00"), QStringLiteral("1100.00")}));
    // Both fee earners together: outlay 224 + 1666 = 1890, costs 1400 + 8766 = 10166, VAT 280 from
    // FE1 alone, and 1904 + 10432 = 12336 in all. This row has no blank cells before its first
    // amount, unlike the fee earner's total.
    EXPECT_EQ(cellsAfter(QStringLiteral("Total:")).mid(0, 5),
              (QStringList{QStringLiteral("1890.00"), QStringLiteral("10166.00"), QStringLiteral("280.00"),
                           QStringLiteral("12336.00"), QStringLiteral("1100.00")}));
    // The summary page: FE2's outlay 1666.00 of 1890.00, its profit cost 8766.00 of 10166.00.
    const PrintedRow fe2 = rowWith(QStringLiteral("Bob Clerk"));
    // Rounded to two places: 1666 / 1890 is 88.148 per cent and 8766 / 10166 is 86.229 per cent.
    EXPECT_TRUE(fe2.has(QStringLiteral("88.15%")) && fe2.has(QStringLiteral("86.23%")))
        << fe2.cells.join(u'|').toStdString();
}

// A bill and a credit note written under their matter in another case than its row are still its own.
TEST_F(AllBillsTest, BillsAndCreditNotesInAnotherCaseThanTheirMatterAreItsOwn)
{
    // The words serve twice, as the trace label and as the SQL function that rewrites the
    // references. The second pass turns the small letters of the first back into capitals.
    for (const char *spelling : {"lower", "upper"}) {
        SCOPED_TRACE(spelling);
        // Bills hold their matter in the first table and credit notes in the second; changing just
        // one would leave the other lookup untested.
        for (const char *table : {"Bills", "MatterTrans"})
            db().execute(QStringLiteral("UPDATE %1 SET MatterRef = %2(MatterRef)")
                             .arg(QLatin1String(table), QLatin1String(spelling)));
        run<frmCR_BillsFeeEarner>([](frmCR_BillsFeeEarner &w) { w.chkIncCNotes->setChecked(true); });
        EXPECT_EQ(rowsWith(QStringLiteral("Bill")), 3);
        EXPECT_EQ(rowsWith(QStringLiteral("C.N.")), 1);
        // The same figures as with matching case. A bill that lost its matter would lower the
        // costs, and a lost credit note would raise them by 100.00.
        EXPECT_EQ(
            cellsAfter(QStringLiteral("Tot. for FE1 Anne Partner")),
            (QStringList{QString(), QString(), QStringLiteral("224.00"), QStringLiteral("1400.00"),
                         QStringLiteral("280.00"), QStringLiteral("1904.00"), QStringLiteral("1100.00")}));
    }
}

// Every matter's bills are listed whether its client's name is asked for or not, and whether its client is on
// file or not: the name the client's, or "Unknown Client" for a matter whose client is not on file.
TEST_F(AllBillsTest, EveryMattersBillsWithTheClientsNameOrWithout)
{
    // Only the client goes; the matter BBB001001 and its bill 104 stay behind, so the lookup of
    // the name finds nothing for them.
    db().execute(QStringLiteral("DELETE FROM Client_Details WHERE Reference = 'BBB001'"));
    for (const bool names : {false, true}) {
        SCOPED_TRACE(names ? "names" : "details");
        run<frmCR_BillsFeeEarner>([names](frmCR_BillsFeeEarner &w) { w.chkClientName->setChecked(names); });
        // Three bills in both passes: 101, 104 and 105. A lookup that dropped rows without a
        // client would show two when names are asked for.
        EXPECT_EQ(rowsWith(QStringLiteral("Bill")), 3);
        // The third cell: the client's name, cut to its column, or the bill's details.
        EXPECT_EQ(rowWith(QStringLiteral("AAA001001")).cells.value(2) == QLatin1String("Ann Able"), names);
        // Only the start of the text is compared, since the cell may be cut to the width of its
        // column.
        EXPECT_EQ(rowWith(QStringLiteral("BBB001001")).cells.value(2).startsWith(QLatin1String("Unknown")),
                  names);
        // Ann has two counted bills, one on each of her matters, and her name must be on neither
        // row when the details are printed instead.
        EXPECT_EQ(rowsWith(QStringLiteral("Ann Able")), names ? 2 : 0);
    }
}

// With no outlay anywhere, each share of it is nought divided by nought, and the summary must
// still print a percentage.
TEST_F(AllBillsTest, SharesOfAZeroTotalPrintZeroPercent)
{
    db().execute(QStringLiteral("UPDATE Bills SET DisbNet = 0"));
    // FE1's costs become 1234 + 500 from bill 104 = 1734, and the next line brings the practice to
    // 10000, so the share can be read straight off as 17.34%.
    db().execute(QStringLiteral("UPDATE Bills SET CostsNet = 1234 * 10000 WHERE TransLink = 101"));
    db().execute(QStringLiteral("UPDATE Bills SET CostsNet = 8266 * 10000 WHERE TransLink = 105"));
    run<frmCR_BillsFeeEarner>([](frmCR_BillsFeeEarner &) {});
    const PrintedRow fe1 = rowWith(QStringLiteral("Anne Partner"));
    // Exactly one zero share on the row, the outlay's; the share of the costs must be unaffected
    // by it.
    EXPECT_EQ(fe1.cells.count(QStringLiteral("0.00%")), 1) << fe1.cells.join(u'|').toStdString();
    EXPECT_TRUE(fe1.has(QStringLiteral("17.34%"))) << fe1.cells.join(u'|').toStdString();
    // 1234.00 of 10000.00.
    db().execute(QStringLiteral("DELETE FROM Bills WHERE TransLink = 104"));
    // With bill 104 gone FE1 has 1234, and 8766 for FE2 keeps the total at 10000.
    db().execute(QStringLiteral("UPDATE Bills SET CostsNet = 8766 * 10000 WHERE TransLink = 105"));
    run<frmCR_BillsFeeEarner>([](frmCR_BillsFeeEarner &) {});
    EXPECT_TRUE(rowWith(QStringLiteral("Anne Partner")).has(QStringLiteral("12.34%")));
}

// Filters are tried one at a time and then together against the counted bills, dated 01/02, 01/03
// and 02/03/2026.
TEST_F(AllBillsTest, TheBoxesSelectTheDatesAndOneCode)
{
    const struct
    {
        // Dates are typed as day/month/year, and an empty box sets no limit on its side.
        const char *from, *to, *code;
        // Both limits are inclusive. From 01/03 leaves 104 and 105; up to 01/02 leaves 101 alone;
        // from 01/02 to 01/03 for FE1 takes 101 and 104, which lie exactly on the two ends.
        int bills;
    } cases[] = {{"", "", "", 3},
                 {"01/03/2026", "", "", 2},
                 {"", "01/02/2026", "", 1},
                 {"01/02/2026", "01/03/2026", "FE1", 2},
                 {"", "", "FE2", 1}};
    for (const auto &c : cases) {
        // All the boxes are set in each case, the empty ones too, so no case depends on what the
        // one before it typed.
        run<frmCR_BillsFeeEarner>([&c](frmCR_BillsFeeEarner &w) {
            w.txtDate[0]->setText(QString::fromLatin1(c.from));
            w.txtDate[1]->setText(QString::fromLatin1(c.to));
            w.txtCode->setText(QString::fromLatin1(c.code));
        });
        EXPECT_EQ(rowsWith(QStringLiteral("Bill")), c.bills) << c.from << " " << c.to << " " << c.code;
        // The summary page only when every fee earner is reported.
        EXPECT_EQ(rowsWith(QStringLiteral("Net Total")), *c.code ? 0 : 1) << c.code;
    }
}

// Groups of types are formed by the first letter of the code, so AB and AC share one sub-total
// while BD has its own.
TEST_F(AllBillsTest, ByMatterTypeSummaryCountsBillsAndClosesEveryGroupOfTypes)
{
    for (const char *code : {"AB", "AC", "BD"})
        db().execute(QStringLiteral("INSERT INTO MatterTypes (Code, Description) VALUES (?, ?)"),
                     {QString::fromLatin1(code), QStringLiteral("Type ") + QString::fromLatin1(code)});
    db().execute(
        QStringLiteral("UPDATE Matter_Details SET Description_Code = 'AB' WHERE Number = 'AAA001001'"));
    db().execute(
        QStringLiteral("UPDATE Matter_Details SET Description_Code = 'AC' WHERE Number = 'BBB001001'"));
    // A matter of type BD without a single bill, to show that a type with matters but no bills is
    // still listed, with noughts.
    addMatter(QStringLiteral("BBB001002"), QStringLiteral("BBB001"), QStringLiteral("FE1"),
              QStringLiteral("BD"));
    run<frmCR_BillsMatType>([](frmCR_BillsMatType &w) {
        w.chkIncCNotes->setChecked(true);
        w.chkGroupSub->setChecked(true);
        // Checked while the window is still open: ticking the sub-totals must have ticked the
        // summary by itself, as this test never touches that box.
        EXPECT_TRUE(w.chkSummary->isChecked()) << "group sub-totals need the summary";
    });
    // AB: one bill of 1000.00 less the credit note's 100.00; BD has none; AAA001002 has no type.
    EXPECT_EQ(rowWith(QStringLiteral("Type AB")).after(QStringLiteral("Type AB")), QStringLiteral("1"));
    // The credit note reduces the type's costs, 1000 - 100 = 900, but does not count as a bill, so
    // the count beside it stays 1.
    EXPECT_TRUE(rowWith(QStringLiteral("Type AB")).has(QStringLiteral("900.00")));
    const PrintedRow bd = rowWith(QStringLiteral("Type BD"));
    EXPECT_EQ(bd.after(QStringLiteral("Type BD")), QStringLiteral("0"));
    // The average of no bills would divide by nought, so it has to come out as a plain 0 like the
    // count.
    EXPECT_EQ(bd.cells.count(QStringLiteral("0")), 2) << "no bill: the count and the average print 0";
    // The empty code alone, A over AB and AC, B over BD.
    EXPECT_EQ(rowsWith(QStringLiteral("Group Sub-Total:")), 3);
    // One bill each for AB, AC and the matter without a type, and none for BD.
    EXPECT_EQ(cellsAfter(QStringLiteral("Total:")).value(0), QStringLiteral("3"));
    EXPECT_EQ(rowsWith(QStringLiteral("Bill")), 0) << "the summary prints no bill lines";
}

// Here all the bills fall under one empty code. A group that is closed only when the next code
// differs, or that treats an empty code as "no group yet", would never print its sub-total.
TEST_F(AllBillsTest, ByMatterTypeTheLastGroupOfTypesClosesEvenWhenItsCodeIsEmpty)
{
    db().execute(QStringLiteral("UPDATE Matter_Details SET Description_Code = NULL"));
    run<frmCR_BillsMatType>([](frmCR_BillsMatType &w) { w.chkGroupSub->setChecked(true); });
    EXPECT_EQ(rowsWith(QStringLiteral("Group Sub-Total:")), 1);
    EXPECT_EQ(rowWith(QStringLiteral("Group Sub-Total:")).after(QStringLiteral("Group Sub-Total:")),
              QStringLiteral("3"));
}

// Walks through the three linked boxes in an order where each step starts from the state the one
// before it left. The expectations sit inside the callback because the boxes can only be watched
// while the window is open.
TEST_F(AllBillsTest, ByMatterTypeTheOptionsKeepEachOtherConsistent)
{
    run<frmCR_BillsMatType>([](frmCR_BillsMatType &w) {
        w.chkGroupSub->setChecked(true);
        EXPECT_TRUE(w.chkSummary->isChecked());
        // The names belong to the bill lines, which the summary does not print, so asking for them
        // clears the summary and with it the sub-totals that need it.
        w.chkClientName->setChecked(true);
        EXPECT_FALSE(w.chkSummary->isChecked());
        EXPECT_FALSE(w.chkGroupSub->isChecked());
        // Ticked again to start the opposite direction: this time the summary is what the user
        // takes away.
        w.chkGroupSub->setChecked(true);
        w.chkSummary->setChecked(false);
        EXPECT_FALSE(w.chkGroupSub->isChecked()) << "unticking the summary unticks the group sub-totals";
    });
}

// A missing client type is treated as the empty code when grouping, and the check at the end makes
// sure this is done in the report alone and not by filling in the client's record.
TEST_F(AllBillsTest, ByClientTypeAClientWithoutATypeGroupsWithTheEmptyOneAndNothingIsWritten)
{
    db().execute(QStringLiteral("INSERT INTO ClientTypes (Code, Description) VALUES ('PRV', 'Private')"));
    db().execute(QStringLiteral("UPDATE Client_Details SET ClientType = 'PRV' WHERE Reference = 'BBB001'"));
    db().execute(QStringLiteral("UPDATE Client_Details SET ClientType = NULL WHERE Reference = 'AAA001'"));
    run<frmCR_BillsClientType>([](frmCR_BillsClientType &) {});
    // The label has two spaces because the code printed between them is empty. The third cell is
    // the outlay of Ann's two bills: 234 + 1666 = 1900.
    EXPECT_EQ(cellsAfter(QStringLiteral("Tot. for  No code specified")).value(2), QStringLiteral("1900.00"));
    // The sixth cell is the total with VAT: Ben's one counted bill, 500 + 100. His cancelled bill
    // of 6000.00 does not appear.
    EXPECT_EQ(cellsAfter(QStringLiteral("Tot. for PRV Private")).value(5), QStringLiteral("600.00"));
    EXPECT_EQ(rowsWith(QStringLiteral("Not setup as a Client Type")), 1);
    EXPECT_TRUE(
        db().scalar(QStringLiteral("SELECT ClientType FROM Client_Details WHERE Reference = 'AAA001'"))
            .isNull())
        << "the report reads; it writes no client type";
    // One type named in the box: only its clients.
    run<frmCR_BillsClientType>([](frmCR_BillsClientType &w) { w.txtCode->setText(QStringLiteral("PRV")); });
    // Bill 104 again; Ann's bills have no type and must not slip in when a type is named.
    EXPECT_EQ(rowsWith(QStringLiteral("Bill")), 1);
}

// Three spellings meet here: 'PRV' in the list of types, 'prv' on the client and "Prv" in the box.
// All have to be read as one type.
TEST_F(AllBillsTest, ByClientTypeAClientsTypeWrittenInAnotherCaseIsThatType)
{
    db().execute(QStringLiteral("INSERT INTO ClientTypes (Code, Description) VALUES ('PRV', 'Private')"));
    db().execute(QStringLiteral("UPDATE Client_Details SET ClientType = 'prv' WHERE Reference = 'BBB001'"));
    db().execute(QStringLiteral("UPDATE Client_Details SET ClientType = NULL WHERE Reference = 'AAA001'"));
    run<frmCR_BillsClientType>([](frmCR_BillsClientType &w) { w.txtCode->setText(QStringLiteral("Prv")); });
    EXPECT_EQ(rowsWith(QStringLiteral("Bill")), 1);
    run<frmCR_BillsClientType>([](frmCR_BillsClientType &) {});
    // Only Ann, who has no type, is reported as not set up. If 'prv' were looked up by exact case,
    // Ben's type would add a second such row.
    EXPECT_EQ(rowsWith(QStringLiteral("Not setup as a Client Type")), 1);
}

// ---- cost payments

class CostPaymentsTest : public BillReportsTest
{
protected:
    // Two matters of one fee earner and one type, so both versions of the report have a single
    // group: 300.00 and 100.00 paid on the first matter, 50.00 on the second, whose bill is
    // cancelled.
    void SetUp() override
    {
        BillReportsTest::SetUp();
        addClient(QStringLiteral("AAA001"), QStringLiteral("Ann"), QStringLiteral("Able"));
        addMatter(QStringLiteral("AAA001001"), QStringLiteral("AAA001"), QStringLiteral("FE1"),
                  QStringLiteral("CONV"));
        addMatter(QStringLiteral("AAA001002"), QStringLiteral("AAA001"), QStringLiteral("FE1"),
                  QStringLiteral("CONV"));
        // The budget is in the stored unit, 500.00. Only the first matter has one, which makes a
        // budget counted twice easy to see.
        db().execute(
            QStringLiteral("UPDATE Matter_Details SET Budget = 500 * 10000 WHERE Number = 'AAA001001'"));
        bill(QStringLiteral("AAA001001"), 1, 101, QStringLiteral("2026-01-10"), 800, 160, 200, 0, 0);
        // The flag marks the bill as cancelled, and the payment below stays in place, so whether
        // that payment counts depends on the report's box.
        bill(QStringLiteral("AAA001002"), 1, 102, QStringLiteral("2026-01-11"), 50, 0, 0, 0, 0, true);
        costPayment(QStringLiteral("AAA001001"), 1, 201, QStringLiteral("2026-02-01"), 30000);
        costPayment(QStringLiteral("AAA001001"), 1, 202, QStringLiteral("2026-02-02"), 10000);
        // A payment of a bill cancelled after it was paid.
        costPayment(QStringLiteral("AAA001002"), 1, 203, QStringLiteral("2026-02-03"), 5000);
    }
};

// The budget belongs to the matter and not to the payment. Each row compares its own payment with
// the full budget, but the totals may add the budget only once per matter.
TEST_F(CostPaymentsTest, ABudgetCountsOnceInItsGroupHoweverManyPaymentsShowIt)
{
    run<frmCR_CostPaymentsFE>([](frmCR_CostPaymentsFE &w) { w.chkBudget->setChecked(true); });
    // Two payment rows, the fee earner's total and the grand total. Adding it per payment would
    // print 1000.00 in the totals and leave only two rows.
    EXPECT_EQ(rowsWith(QStringLiteral("500.00")), 4) << "the budget on each payment row and in both totals";
    // 300.00 paid against 500.00 gives -200.00, and the next payment of 100.00 gives -400.00.
    EXPECT_EQ(rowsWith(QStringLiteral("-200.00")), 1);
    EXPECT_EQ(rowsWith(QStringLiteral("-400.00")), 1);
    // The group's difference comes from its own sums, 400 - 500 = -100, and not from adding the
    // rows' differences, which would make -600.
    EXPECT_EQ(cellsAfter(QStringLiteral("Tot. for FE1 Anne Partner")).mid(2),
              (QStringList{QStringLiteral("400.00"), QStringLiteral("500.00"), QStringLiteral("-100.00")}));
}

// The payment itself is a single amount; its parts come from the lines it was allocated to, with
// the type of each line deciding between costs and outlay.
TEST_F(CostPaymentsTest, ABreakdownSplitsAPaymentByTheBillLinesItPaid)
{
    // Clears the payments of the set-up, so that the row found by its amount can only be the one
    // posted next.
    db().execute(QStringLiteral("DELETE FROM MatterTrans"));
    // 116000 hundredths is 1160.00, and the allocations in whole pounds add up to it: 800 + 160
    // for the bill's costs and VAT, and 200 for an outlay line.
    costPayment(QStringLiteral("AAA001001"), 1, 204, QStringLiteral("2026-02-04"), 116000,
                {{101, "CI", 800, 160}, {150, "OD", 200, 0}});
    run<frmCR_CostPaymentsFE>([](frmCR_CostPaymentsFE &w) { w.chkBreakdown->setChecked(true); });
    const PrintedRow row = rowWith(QStringLiteral("1160.00"));
    // The last four cells are costs, outlay, VAT and total. Costs come before outlay here, the
    // other way round from the listing of all bills.
    EXPECT_EQ(row.cells.mid(row.cells.size() - 4),
              (QStringList{QStringLiteral("800.00"), QStringLiteral("200.00"), QStringLiteral("160.00"),
                           QStringLiteral("1160.00")}));
}

// Runs the same cases through the report by fee earner and the one by matter type, which have to
// agree because they total the same payments.
TEST_F(CostPaymentsTest, CancelledPaymentsTheDatesAndTheTwinByMatterType)
{
    const struct
    {
        bool exclude;
        const char *from, *to;
        // 300 + 100 = 400 without the cancelled bill's payment and 450 with it. From 02/02 to
        // 03/02 leaves 100 + 50 = 150, so both end dates are included.
        const char *total;
    } cases[] = {
        {true, "", "", "400.00"}, {false, "", "", "450.00"}, {false, "02/02/2026", "03/02/2026", "150.00"}};
    for (const auto &c : cases) {
        // Generic in `w`, because the two windows are different classes that share the names of
        // their boxes.
        const auto fill = [&c](auto &w) {
            w.chkExcludeCanceled->setChecked(c.exclude);
            w.txtDate[0]->setText(QString::fromLatin1(c.from));
            w.txtDate[1]->setText(QString::fromLatin1(c.to));
        };
        run<frmCR_CostPaymentsFE>(fill);
        EXPECT_EQ(cellsAfter(QStringLiteral("Total:")).value(0), QLatin1String(c.total)) << c.total;
        run<frmCR_CostPaymentsMT>(fill);
        EXPECT_EQ(cellsAfter(QStringLiteral("Total:")).value(0), QLatin1String(c.total)) << c.total;
        // Both matters are of type CONV, so one group total covers all the payments.
        EXPECT_EQ(rowsWith(QStringLiteral("Tot. for CONV Conveyancing")), 1);
    }
}

// The budget and the breakdown each need the columns at the right of the page. Ticking one
// disables the other, and unticking gives it back.
TEST_F(CostPaymentsTest, TheTwoLayoutBoxesExcludeEachOther)
{
    run<frmCR_CostPaymentsFE>([](frmCR_CostPaymentsFE &w) {
        click(w.chkBreakdown);
        EXPECT_FALSE(w.chkBudget->isEnabled());
        click(w.chkBreakdown);
        EXPECT_TRUE(w.chkBudget->isEnabled());
        click(w.chkBudget);
        EXPECT_FALSE(w.chkBreakdown->isEnabled());
    });
}

// ---- outstanding bills, statements and unbilled disbursements: the age bands

class AgedReportsTest : public BillReportsTest
{
protected:
    void SetUp() override
    {
        BillReportsTest::SetUp();
        // Entered out of reference order: the statements still come in it.
        addClient(QStringLiteral("BBB001"), QStringLiteral("Ben"), QStringLiteral("Bold"));
        addClient(QStringLiteral("AAA001"), QStringLiteral("Ann"), QStringLiteral("Able"));
        addMatter(QStringLiteral("BBB001001"), QStringLiteral("BBB001"), QStringLiteral("FE2"), {}, 100);
        addMatter(QStringLiteral("AAA001001"), QStringLiteral("AAA001"), QStringLiteral("FE1"), {}, 100);
        // Bills of ages 0 to 91 days before 15/06/2026, each outstanding in whole pounds by its age's place.
        int n = 0;
        for (const int days : kAges) {
            ++n;
            // Each bill is for 100.00 but has only n pounds outstanding, so a report that aged the
            // billed amount instead would show at once.
            bill(QStringLiteral("AAA001001"), n, 100 + n, dateAt(days), 100, 0, 0, 0, n);
            // addLine takes hundredths, hence n * 100 for the same n pounds that the bill above
            // gives in whole pounds.
            addLine(QStringLiteral("AAA001001"), 300 + n, dateAt(days), QStringLiteral("OD"), n * 100,
                    QStringLiteral("PY"));
        }
        // Fully paid, so neither the outstanding bills nor the statements should count it.
        bill(QStringLiteral("BBB001001"), 1, 120, dateAt(5), 100, 0, 0, 0, 0);
        // Part paid: 100 + 20 = 120 billed and 50 outstanding. The paid 70.00 is stored nowhere
        // here and has to be worked out by the statement.
        bill(QStringLiteral("BBB001001"), 2, 121, dateAt(5), 100, 20, 0, 0, 50);
    }
    // Counts back from 15/06/2026, which must be the date the reports age from. A negative number
    // gives a later date, as the test with a line after the base date uses.
    static QString dateAt(int daysBefore)
    {
        return QDate(2026, 6, 15).addDays(-daysBefore).toString(QStringLiteral("yyyy-MM-dd"));
    }
    // The first and last days of the bands, matched by position with kBands. Changing one array
    // means changing the other, and also the loops that run to 7.
    static constexpr int kAges[] = {0, 30, 31, 60, 61, 90, 91};
    static constexpr int kBands[] = {0, 0, 1, 1, 2, 2, 3};
};

// Checks each bill's column by position, then the sums below, then the other layout of the same
// report.
TEST_F(AgedReportsTest, OutstandingBillsFallIntoTheirBandsAndTotalTheOutstanding)
{
    run<frmCR_Outstanding>([](frmCR_Outstanding &) {});
    for (int i = 0; i < 7; ++i) {
        const QString amount = QStringLiteral("%1.00").arg(i + 1);
        // Ann's bill numbers run from 1 to 7, equal to the pounds outstanding, so one index gives
        // the row to look for and the amount expected in it.
        const PrintedRow row = rowWith(QStringLiteral("%1").arg(i + 1)); // the bill number
        // Seven cells and then the four bands. The test must stop here if the count is wrong,
        // since the lines below index straight into the row.
        ASSERT_EQ(row.cells.size(), 11) << i;
        EXPECT_EQ(row.cells[6], amount);
        // The bill of 61 days, for example, has index 4 and band 2, so its 5.00 must be in cell 9.
        EXPECT_EQ(row.cells[7 + kBands[i]], amount) << kAges[i] << " days";
    }
    EXPECT_EQ(rowsWith(QStringLiteral("BBB001001")), 1) << "a bill with nothing outstanding is not listed";
    // 1 + ... + 7 and the 50.00 of BBB001001.
    EXPECT_EQ(cellsAfter(QStringLiteral("Total:")).value(1), QStringLiteral("78.00"));
    // The first band: 1 + 2 for the bills of 0 and 30 days and the 50.00 of Ben's bill, which is 5
    // days old.
    EXPECT_EQ(cellsAfter(QStringLiteral("Total:")).value(2), QStringLiteral("53.00"));
    // One fee earner; not aged, the split of the amounts.
    run<frmCR_Outstanding>([](frmCR_Outstanding &w) {
        w.txtFeeEarner->setText(QStringLiteral("FE2"));
        // The second button turns the ageing off; the columns then show outlay, costs, VAT, total
        // and outstanding instead of the bands.
        w.optAgeing[1]->setChecked(true);
    });
    // Only Ben's part-paid bill belongs to FE2, since his other one has nothing outstanding, so
    // the totals are that bill's own amounts.
    EXPECT_EQ(cellsAfter(QStringLiteral("Total:")),
              (QStringList{QStringLiteral("0.00"), QStringLiteral("100.00"), QStringLiteral("20.00"),
                           QStringLiteral("120.00"), QStringLiteral("50.00")}));
}

// Follows two statements from the letterhead to the last page: who comes first, how the bands add
// up, and how a part payment is shown.
TEST_F(AgedReportsTest, StatementsComeInReferenceOrderWithTheirBandTotals)
{
    // The letterhead is read from the firm's own record, so there has to be one before the report
    // runs.
    db().execute(QStringLiteral("INSERT INTO CompanyDetails (CompanyName, Address1, Phone) VALUES "
                                "('Elm Row Solicitors', '4 Elm Row', '0131')"));
    run<frmCR_Statements>([](frmCR_Statements &) {});
    const QVector<PrintedRow> rows = printed();

    QStringList clients;
    // Collects the names in the order printed. The clients were added the other way round, so an
    // order taken from the table's rows would fail here.
    for (const PrintedRow &r : rows)
        if (r.has(QStringLiteral("Ann Able")) || r.has(QStringLiteral("Ben Bold")))
            clients << r.cells.join(QString()).trimmed();
    EXPECT_EQ(clients, (QStringList{QStringLiteral("Ann Able"), QStringLiteral("Ben Bold")}));
    EXPECT_EQ(rowsWith(QStringLiteral("Elm Row Solicitors")), 2) << "the letterhead on each statement";
    // Ann's bands: 1 + 2, 3 + 4, 5 + 6, 7.
    const PrintedRow bands = rowWith(QStringLiteral("11.00"));
    // The row is found by its third band, 5 + 6 = 11.00, an amount that none of the single bills
    // has.
    EXPECT_EQ(bands.cells.mid(0, 4), (QStringList{QStringLiteral("3.00"), QStringLiteral("7.00"),
                                                  QStringLiteral("11.00"), QStringLiteral("7.00")}));
    // 1 + 2 + ... + 7 = 28, which is also the sum of the four bands.
    EXPECT_EQ(rowWith(QStringLiteral("Total Outstanding:")).cells.last(), QStringLiteral("28.00"));
    // Ben's part-paid bill: 120.00 billed, 70.00 paid, 50.00 outstanding.
    const PrintedRow part = rowWith(QStringLiteral("120.00"));
    // Billed, paid and outstanding are the last three cells, and the paid one is the difference of
    // the other two: 120 - 50 = 70.
    EXPECT_EQ(part.cells.mid(part.cells.size() - 3),
              (QStringList{QStringLiteral("120.00"), QStringLiteral("70.00"), QStringLiteral("50.00")}));
    EXPECT_EQ(printed().back().page, 2) << "each statement on a page of its own";
}

// The depth box tidies what was typed as the focus leaves, and holds the focus when the number is
// out of range.
TEST_F(AgedReportsTest, StatementsHeaderDepthTakesZeroToNine)
{
    run<frmCR_Statements>([](frmCR_Statements &w) {
        // The depth can only be entered once this box is ticked.
        click(w.chkHeader);
        ASSERT_TRUE(w.txtDepth->isEnabled());
        const struct
        {
            // What the box shows afterwards: a whole number gains its decimal, text that is no
            // number becomes 0.0, and a refused 9.1 stays as typed for the user to correct.
            const char *typed, *kept;
            bool leaves;
        } cases[] = {{"9", "9.0", true}, {"9.1", "9.1", false}, {"x", "0.0", true}, {"0", "0.0", true}};
        for (const auto &c : cases) {
            // The focus is put back for each case, because the check runs on leaving the box and a
            // case that passed has moved the focus away.
            ASSERT_TRUE(testsupport::focusTo(w.txtDepth));
            w.txtDepth->setText(QString::fromLatin1(c.typed));
            // focusTo tells whether the focus really arrived, so false means the box refused to
            // let go.
            EXPECT_EQ(testsupport::focusTo(w.txtCliRef[0]), c.leaves) << c.typed;
            EXPECT_EQ(w.txtDepth->text(), QLatin1String(c.kept)) << c.typed;
        }
        ASSERT_TRUE(testsupport::focusTo(w.txtCliRef[0]));
    });
    EXPECT_EQ(rowsWith(QStringLiteral("Elm Row Solicitors")), 0);
}

// Adds to the seven plain lines the three special cases that decide what enters the ageing: a
// later date, a credit and a matter of the practice itself.
TEST_F(AgedReportsTest, UnbilledLinesAgeFromTheBaseDateAndOfficeCreditsCountAgainst)
{
    // One day after the base date, 999.00. It has no age yet, so the aged report leaves it out,
    // while the plain one lists it.
    addLine(QStringLiteral("AAA001001"), 400, dateAt(-1), QStringLiteral("OD"), 99900, QStringLiteral("PY"));
    // An office credit of 25.00 on a matter with no other lines, so FE2's sub-total shows its sign
    // alone.
    addLine(QStringLiteral("BBB001001"), 401, dateAt(3), QStringLiteral("OC"), 2500, QStringLiteral("PY"));
    // The number begins with ZZZ, which marks the matter as the practice's own, although it hangs
    // on an ordinary client here.
    addMatter(QStringLiteral("ZZZ999001"), QStringLiteral("AAA001"), QStringLiteral("FE1"), {}, 100);
    addLine(QStringLiteral("ZZZ999001"), 402, dateAt(3), QStringLiteral("OD"), 70000, QStringLiteral("PY"));
    run<frmCR_Unbilled>([](frmCR_Unbilled &) {});
    for (int i = 0; i < 7; ++i) {
        const QString amount = QStringLiteral("%1.00").arg(i + 1);
        const PrintedRow row = rowWith(QStringLiteral("Line %1").arg(301 + i));
        ASSERT_EQ(row.cells.size(), 10) << i;
        // Six cells come before the bands in this report, one fewer than in the outstanding bills.
        EXPECT_EQ(row.cells[6 + kBands[i]], amount) << kAges[i] << " days";
    }
    EXPECT_EQ(rowsWith(QStringLiteral("999.00")), 0) << "a line after the base date is not aged";
    EXPECT_EQ(rowsWith(QStringLiteral("700.00")), 0) << "the practice's own matters are left out";
    EXPECT_EQ(cellsAfter(QStringLiteral("Sub Total for FE2 Bob Clerk")).value(2), QStringLiteral("-25.00"));
    // Everything that was aged: Ann's 1 + ... + 7 = 28.00 less Ben's credit of 25.00 is 3.00.
    // Counting the later line or the practice's matter would change it by hundreds.
    EXPECT_EQ(cellsAfter(QStringLiteral("Total:")).value(0), QStringLiteral("3.00"));
    // Not aged: every unbilled line, the practice's too when asked.
    run<frmCR_Unbilled>([](frmCR_Unbilled &w) {
        // Two settings change at once, and each accounts for one of the rows expected below: no
        // ageing brings back the 999.00, and the unticked box the 700.00.
        w.optAgeing[1]->setChecked(true);
        w.chkExcludeZZZ->setChecked(false);
    });
    EXPECT_EQ(rowsWith(QStringLiteral("999.00")), 1);
    EXPECT_EQ(rowsWith(QStringLiteral("700.00")), 1);
}

TEST_F(AgedReportsTest, PageBreaksStartEachFeeEarnerOnANewPage)
{
    // FE2 has bills from the set-up but no unbilled line. Without this one the second report would
    // have a single fee earner and nothing to break between.
    addLine(QStringLiteral("BBB001001"), 401, dateAt(3), QStringLiteral("OD"), 2500, QStringLiteral("PY"));
    for (const bool breaks : {false, true}) {
        run<frmCR_BillsFeeEarner>([breaks](frmCR_BillsFeeEarner &w) { w.chkPageBreaks->setChecked(breaks); });
        EXPECT_EQ(rowWith(QStringLiteral("Tot. for FE1 Anne Partner")).page, 1);
        // The second fee earner moves to page 2 only when asked; without the box both fit on the
        // first page.
        EXPECT_EQ(rowWith(QStringLiteral("Tot. for FE2 Bob Clerk")).page, breaks ? 2 : 1);
        run<frmCR_Unbilled>([breaks](frmCR_Unbilled &w) { w.chkPageBreaks->setChecked(breaks); });
        EXPECT_EQ(rowWith(QStringLiteral("Sub Total for FE1 Anne Partner")).page, 1);
        EXPECT_EQ(rowWith(QStringLiteral("Sub Total for FE2 Bob Clerk")).page, breaks ? 2 : 1);
        EXPECT_EQ(rowWith(QStringLiteral("Total:")).page, breaks ? 2 : 1) << "no break after the last";
    }
}

// Each report in the preview, as its user sees it; the pages are kept when TOLVANE_SHOT_DIR names a folder.
TEST_F(AgedReportsTest, EveryReportOpensItsPreviewUnderItsCaption)
{
    // The set-up has neither credit notes nor cost payments, so one of each is added to give those
    // reports something to show. The payment of 7000 hundredths is 70.00, allocated as 50 and 20.
    creditNote(QStringLiteral("AAA001001"), 1, 130, dateAt(2), 0, 50, 10);
    costPayment(QStringLiteral("BBB001001"), 2, 131, dateAt(1), 7000, {{121, "CI", 50, 20}});
    // Opens one report from its window to its preview: answers the window, checks the caption,
    // draws the page and closes the preview again.
    const auto look = [this](reportout::ReportWindow &w, const QString &caption, const QString &file,
                             const std::function<void(Form &)> &fill) {
        w.PrintType = reportout::PrintToPreview;
        // The answer is queued before exec(), which does not return until the window is closed.
        // The class name is cut to its last part because the meta object gives it with its
        // namespace.
        modals().next(QString::fromLatin1(w.metaObject()->className()).section(QStringLiteral("::"), -1),
                      [fill](Form &f) {
                          fill(f);
                          click(f.findChild<QPushButton *>(QStringLiteral("cmdOk")));
                      });
        w.exec();
        // Shows that the queued answer was used; if the window never opened, the checks on the
        // preview would otherwise be the first to notice.
        modals().verifyAllUsed();
        auto *preview = Forms::find<reportout::frmPrintPreview>();
        ASSERT_TRUE(preview && preview->isVisible()) << caption.toStdString();
        EXPECT_EQ(preview->ReportName, caption);
        // A fixed size makes the saved pictures alike from one run to the next.
        preview->resize(900, 1000);
        const QPixmap shot = preview->grab();
        EXPECT_FALSE(shot.isNull());
        if (qEnvironmentVariableIsSet("TOLVANE_SHOT_DIR"))
            shot.save(QDir(qEnvironmentVariable("TOLVANE_SHOT_DIR")).filePath(file));
        // Closed before the next report, so that the next find() cannot return this preview with
        // the old caption.
        preview->unload();
    };
    const auto none = [](Form &) {};
    look(*Forms::instance<frmCR_BillsFeeEarner>(), QStringLiteral("All Bills By Fee Earner"),
         QStringLiteral("billrep-bills-by-fee-earner.png"),
         [](Form &f) { static_cast<frmCR_BillsFeeEarner &>(f).chkIncCNotes->setChecked(true); });
    look(*Forms::instance<frmCR_BillsMatType>(), QStringLiteral("All Bills By Matter Type"),
         QStringLiteral("billrep-bills-by-matter-type-summary.png"),
         [](Form &f) { static_cast<frmCR_BillsMatType &>(f).chkGroupSub->setChecked(true); });
    look(*Forms::instance<frmCR_BillsClientType>(), QStringLiteral("All Bills By Client Type"),
         QStringLiteral("billrep-bills-by-client-type.png"), none);
    look(*Forms::instance<frmCR_CostPaymentsFE>(), QStringLiteral("Cost Payments By Fee Earner"),
         QStringLiteral("billrep-cost-payments-breakdown.png"),
         [](Form &f) { static_cast<frmCR_CostPaymentsFE &>(f).chkBreakdown->setChecked(true); });
    look(*Forms::instance<frmCR_CostPaymentsMT>(), QStringLiteral("Cost Payments By Matter Type"),
         QStringLiteral("billrep-cost-payments-by-matter-type.png"), none);
    look(*Forms::instance<frmCR_Outstanding>(), QStringLiteral("Outstanding Bills"),
         QStringLiteral("billrep-outstanding-aged.png"), none);
    look(*Forms::instance<frmCR_Statements>(), QStringLiteral("Client Statements"),
         QStringLiteral("billrep-statements.png"), none);
    look(*Forms::instance<frmCR_Unbilled>(), QStringLiteral("Unbilled Disbursements"),
         QStringLiteral("billrep-unbilled-aged.png"), none);
    look(*Forms::instance<frmCR_BillsToClient>(), QStringLiteral("Bills Issued to Client"),
         QStringLiteral("billrep-bills-to-client.png"), [](Form &f) {
             // This report needs a client's reference before it accepts OK. The cancelled bills
             // are let in as well, to have their marks on the page.
             auto &w = static_cast<frmCR_BillsToClient &>(f);
             w.txtCliRef->setText(QStringLiteral("AAA001"));
             w.chkExcludeCanceled->setChecked(false);
         });
    look(*Forms::instance<frmCR_TopBilledClients>(), QStringLiteral("Top Billed Clients"),
         QStringLiteral("billrep-top-billed.png"), none);
}

// ---- one client's bills, and the clients billed most

// The bill reports over the widest matter numbers and amounts of a practice: every one printed whole, none
// running into its neighbour, in each layout.
class WidestValuesTest : public BillReportsTest
{
protected:
    // One narrow client and matter beside the widest ones, so that the columns are tried with a
    // small and a large value in the same listing.
    void SetUp() override
    {
        BillReportsTest::SetUp();
        addClient(QStringLiteral("SMA001"), QStringLiteral("Sam"), QStringLiteral("Small"));
        addClient(QStringLiteral("WWW000"), QStringLiteral("Wanda"), QStringLiteral("Wide"));
        addMatter(QStringLiteral("SMA001001"), QStringLiteral("SMA001"), QStringLiteral("FE1"), {}, 100);
        // The widest fee earner and matter type codes, on the widest matter.
        db().execute(
            QStringLiteral("INSERT INTO FeeEarners (Code, Description) VALUES ('WWWWWW', 'Wide Earner')"));
        db().execute(
            QStringLiteral("INSERT INTO MatterTypes (Code, Description) VALUES ('WWWWWW', 'Wide Type')"));
        addMatter(kWide, QStringLiteral("WWW000"), kWideCode, kWideCode, 100);
        bill(QStringLiteral("SMA001001"), 1, 101, QStringLiteral("2026-06-01"), 100, 20, 0, 0, 120);
        // The parts add up to the outstanding amount, 777777 + 155555 + 55555 + 11111 = 999998, so
        // each amount column is filled to six figures before the point.
        bill(kWide, 99999, 102, QStringLiteral("2026-05-01"), 777777, 155555, 55555, 11111, 999998);
        // 99999900 hundredths is 999999.00, the width the unbilled columns have to hold.
        addLine(kWide, 301, QStringLiteral("2026-05-02"), QStringLiteral("OD"), 99999900,
                QStringLiteral("PY"));
        // The same width with a minus sign, which needs one character more.
        addLine(QStringLiteral("SMA001001"), 302, QStringLiteral("2026-03-02"), QStringLiteral("OD"),
                -99999900, QStringLiteral("PY"));
        // The transaction number itself is six wide digits here, matching kNumber, so reports that
        // print the number are tested too.
        addLine(kWide, 888888, QStringLiteral("2026-05-03"), QStringLiteral("CC"), -99999900,
                QStringLiteral("BR"));
        costPayment(kWide, 99999, 888887, QStringLiteral("2026-05-04"), 99999900);
    }
    // Six amounts beside the codes take a landscape page, as the chooser passes it.
    template <class W> void landscape() { Forms::instance<W>()->Orientation = platform::printer::Landscape; }
    // Runs the outstanding bills in six layouts, both orientations with each of the three choices
    // of details, for the ageing the caller picks.
    void outstanding(bool aged)
    {
        for (const bool across : {false, true})
            for (int details = 0; details < 3; ++details) {
                if (across)
                    landscape<frmCR_Outstanding>();
                run<frmCR_Outstanding>([&](frmCR_Outstanding &w) {
                    w.optAgeing[aged ? 0 : 1]->setChecked(true);
                    w.optDetails[details]->setChecked(true);
                });
                // Each matter has one bill outstanding and must be listed once in each layout;
                // without this an empty page would pass the check for cut values.
                EXPECT_EQ(rowsWith(QStringLiteral("SMA001001")), 1) << aged << across << details;
                EXPECT_EQ(rowsWith(kWide), 1) << aged << across << details;
                // cutValues returns the values that were not printed whole, so the list has to be
                // empty.
                EXPECT_EQ(testsupport::cutValues(values), QStringList())
                    << "outstanding " << aged << across << details;
                testsupport::savePrintedPages(
                    QStringLiteral("outstanding-%1-%2-%3").arg(aged).arg(across).arg(details));
            }
    }
    // The first six characters are the reference of the client WWW000, which is why the reports
    // that print the reference alone need a list without the matter numbers.
    static inline const QString kWide = QStringLiteral("WWW000001");
    static inline const QString kWideCode = QStringLiteral("WWWWWW");
    static inline const QString kNumber = QStringLiteral("888888");
    static inline const QString kPaid = QStringLiteral("999999");
    // A client's reference reads as the start of its matters' numbers: where it prints alone, the matters
    // are left out of the check.
    const QStringList values = {QStringLiteral("SMA001001"), kWide, QStringLiteral("99999"), kWideCode,
                                kNumber};
    // Not on any client at first; the entry for names and addresses writes it just before its
    // report runs.
    static inline const QString kPostCode = QStringLiteral("WW99 9WW");
    const QStringList clientValues = {QStringLiteral("WWW000"), QStringLiteral("99999"), kWideCode, kNumber,
                                      kPostCode};
};

// Each report over the widest values, in each of its layouts: the report, what it was run with, and a value
// it must print (so an empty report cannot pass).
TEST_F(WidestValuesTest, EveryReportPrintsEveryCodeAndAmountWhole)
{
    using Run = std::function<void()>;
    // The entries run from top to bottom on one database, so a change made by one is seen by those
    // after it. Moving an entry can alter what the later ones print.
    const struct
    {
        std::string report;
        Run run;
        QString shown;
        // Chooses the list to check against: true takes clientValues, false takes `values`.
        bool client = false; // prints a client's reference alone
    } reports[] = {
        {"outstanding aged", [this] { outstanding(true); }, kWide},
        {"outstanding", [this] { outstanding(false); }, kWide},
        {"unbilled aged",
         [this] {
             // The orientation has to be set before run() opens the window; the four bands and the
             // amounts beside them need the wider page.
             landscape<frmCR_Unbilled>();
             run<frmCR_Unbilled>([](auto &w) { w.optAgeing[0]->setChecked(true); });
         },
         kWide},
        {"unbilled", [this] { run<frmCR_Unbilled>([](auto &w) { w.optAgeing[1]->setChecked(true); }); },
         kWide},
        {"statements", [this] { run<frmCR_Statements>([](auto &) {}); }, QStringLiteral("Wide")},
        {"bills by fee earner", [this] { run<frmCR_BillsFeeEarner>([](auto &) {}); }, kWide},
        {"bills by fee earner with names",
         [this] { run<frmCR_BillsFeeEarner>([](auto &w) { w.chkClientName->setChecked(true); }); }, kWide},
        {"bills by matter type, summary",
         [this] { run<frmCR_BillsMatType>([](auto &w) { w.chkSummary->setChecked(true); }); }, kWideCode},
        {"bills to client",
         [this] {
             run<frmCR_BillsToClient>([](auto &w) {
                 w.txtCliRef->setText(QStringLiteral("WWW000"));
                 // Lets the cancelled bills in too, so the layout is tried with the box in its
                 // less usual state.
                 w.chkExcludeCanceled->setChecked(false);
             });
         },
         kWide, true},
        {"top billed clients", [this] { run<frmCR_TopBilledClients>([](auto &) {}); },
         QStringLiteral("WWW000"), true},
        {"cost payments", [this] { run<frmCR_CostPaymentsFE>([](auto &) {}); }, kPaid},
        {"cost payments with budget",
         [this] { run<frmCR_CostPaymentsFE>([](auto &w) { w.chkBudget->setChecked(true); }); }, kPaid},
        {"cost payments broken down",
         [this] { run<frmCR_CostPaymentsFE>([](auto &w) { w.chkBreakdown->setChecked(true); }); }, kPaid},
        {"matter details",
         [this] { run<frmCR_Matters>([](auto &w) { w.chkShowBalance->setChecked(false); }); }, kNumber},
        {"matter details with running balances",
         [this] { run<frmCR_Matters>([](auto &w) { w.chkShowBalance->setChecked(true); }); }, kNumber},
        {"matter statements", [this] { run<frmCR_MatterStat>([](auto &) {}); }, kNumber},
        {"clients",
         [this] {
             // Fills each code column of the client with the widest code at once. The report by
             // database codes further down relies on these values and adds none.
             db().execute(
                 QStringLiteral("UPDATE Client_Details SET Partner = 'WWWWWW', ClientType = 'WWWWWW', "
                                "Local = 'WWWWWW', GenRef = 'WWWWWW' WHERE Reference = 'WWW000'"));
             run<frmCR_Clients>([](auto &) {});
         },
         kWideCode, true},
        // After "clients": its codes on the wide client.
        {"clients by database codes", [this] { run<frmCR_ClientsDB>([](auto &) {}); }, kWideCode, true},
        {"names and addresses",
         [this] {
             db().execute(QStringLiteral("UPDATE Client_Details SET PostCode = 'WW99 9WW'"));
             run<frmCR_NamesAddresses>([](auto &) {});
         },
         kPostCode, true},
        {"fee earner codes", [this] { run<frmCR_RefCodes>([](auto &) {}); }, kWideCode},
        {"matters by reference", [this] { run<frmCR_MattersByRef>([](auto &) {}); }, kWide},
        {"matters by fee earner", [this] { run<frmCR_MattersByFE>([](auto &) {}); }, kWide},
        {"matters by matter type", [this] { run<frmCR_MattersByMT>([](auto &) {}); }, kWide},
        {"negative balances", [this] { run<frmCR_MattersNeg>([](auto &) {}); }, kWide},
        {"matters by value",
         [this] {
             // Makes the balance of every matter as wide as it gets, with its sign: at ten
             // thousand to the pound this is -999999.99. It stays so for the entries that follow.
             db().execute(QStringLiteral("UPDATE Matter_Details SET TransValue = -9999999900"));
             run<frmCR_MattersValue>([](auto &) {});
         },
         kWide},
        {"matters by diary date", [this] { run<frmCR_MattersDiary>([](auto &) {}); }, kWide},
        {"matters by limitation date", [this] { run<frmCR_MattersLimit>([](auto &) {}); }, kWide},
        {"matters by date opened", [this] { run<frmCR_MattersDate>([](auto &) {}); }, kWide},
        {"matters by status", [this] { run<frmCR_MatterStatus>([](auto &) {}); }, kWide},
        {"undertakings",
         [this] {
             // The type is added before the undertaking that names it, so the report has a
             // description to print beside the code.
             db().execute(QStringLiteral("INSERT INTO UndertakingTypes (Code, Description) VALUES "
                                         "('WWWWWW', 'Wide Keys')"));
             db().execute(QStringLiteral("INSERT INTO Undertakings (MatterRef, DateOfUT, DetailsOfUT, "
                                         "DischargeDate, GivenRecUT, TypeOfUT) VALUES (?, '2026-02-01', "
                                         "'Hold the keys', '2026-03-01', 'G', 'WWWWWW')"),
                          {kWide});
             run<clientreports::frmCR_Undertakings>([](auto &) {});
         },
         kWide},
        {"matter labels, one across",
         [this] {
             run<clientreports::frmCR_MatterLabels>([](auto &w) { w.cboLabelType->setCurrentIndex(0); });
         },
         kWide},
        {"matter labels, two across",
         [this] {
             run<clientreports::frmCR_MatterLabels>([](auto &w) { w.cboLabelType->setCurrentIndex(1); });
         },
         kWide},
        {"dormant matters",
         [this] {
             // A date later than all those the set-up writes, so the wide matter has been idle
             // long enough to be listed.
             run<frmCR_MattersDormant>([](auto &w) { w.txtDate->setText(QStringLiteral("01/12/2026")); });
         },
         kWide},
    };
    for (const auto &r : reports) {
        // The pages have to be read straight after the run, since the next entry replaces them.
        r.run();
        const QVector<PrintedRow> rows = printed();
        // Looks for the value anywhere within a row, as it may be only part of a cell. The bar
        // between the cells keeps two neighbours from reading as one value.
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const PrintedRow &p) {
            return p.cells.join(u'|').contains(r.shown);
        })) << r.report;
        EXPECT_EQ(testsupport::cutValues(r.client ? clientValues : values), QStringList()) << r.report;
        testsupport::savePrintedPages(QString::fromStdString(r.report));
    }
}

// At 100% the preview shows the whole width of the page, portrait or landscape, on a screen of 1280 x 900.
TEST_F(WidestValuesTest, ThePreviewAtItsFullSizeShowsTheWholeWidthOfThePage)
{
    // Pretends the screen has this size for as long as the object lives, so the result does not
    // depend on the machine running the test.
    const platform::ui::ScreenAreaScope screen(QRect(0, 0, 1280, 900));
    // The setting has to be made before the preview opens; 3 is the choice for 100%.
    common::PreviewZoom = 3;
    for (const bool aged : {true, false}) {
        auto *w = Forms::instance<frmCR_Outstanding>();
        w->PrintType = reportout::PrintToPreview;
        // As the chooser passes the orientation chosen.
        w->Orientation = aged ? platform::printer::Landscape : platform::printer::Portrait;
        // Aged goes with landscape and not aged with portrait, so two passes cover both widths of
        // page.
        modals().next(QStringLiteral("frmCR_Outstanding"), [aged](Form &f) {
            static_cast<frmCR_Outstanding &>(f).optAgeing[aged ? 0 : 1]->setChecked(true);
            click(f.findChild<QPushButton *>(QStringLiteral("cmdOk")));
        });
        w->exec();
        modals().verifyAllUsed();
        auto *preview = Forms::find<reportout::frmPrintPreview>();
        ASSERT_TRUE(preview && preview->isVisible());
        // Lets the pending layout and resize events finish, because the positions read below are
        // not final until then.
        QCoreApplication::processEvents();
        const auto *view = preview->findChild<QWidget *>(QStringLiteral("Picture1"));
        const auto *page = preview->findChild<QWidget *>(QStringLiteral("Picture2"));
        ASSERT_TRUE(view && page);
        // The page must end within the view that shows it; beyond that the user would have to
        // scroll sideways to read the last column.
        EXPECT_LE(page->geometry().right(), view->width()) << (aged ? "landscape" : "portrait");
        // The frame counts as well as the contents, so the window cannot gain its room by reaching
        // past the edge of the screen.
        EXPECT_TRUE(QRect(0, 0, 1280, 900).contains(preview->frameGeometry()));
        if (qEnvironmentVariableIsSet("TOLVANE_SHOT_DIR"))
            preview->grab().save(QDir(qEnvironmentVariable("TOLVANE_SHOT_DIR"))
                                     .filePath(aged ? QStringLiteral("outstanding-aged-100.png")
                                                    : QStringLiteral("outstanding-100.png")));
        preview->unload();
    }
}

// Three clients whose order depends on the measure: by costs AAA has 400, BBB 350 and CCC 200,
// while by total BBB leads with 450 before AAA's 420.
class ClientBillsTest : public BillReportsTest
{
protected:
    void SetUp() override
    {
        BillReportsTest::SetUp();
        // The surname is the first three letters of the reference, so the client AAA001 prints as
        // "First AAA".
        for (const char *ref : {"AAA001", "BBB001", "CCC001"})
            addClient(QString::fromLatin1(ref), QStringLiteral("First"), QString::fromLatin1(ref).left(3));
        addMatter(QStringLiteral("AAA001001"), QStringLiteral("AAA001"), QStringLiteral("FE1"));
        addMatter(QStringLiteral("AAA001002"), QStringLiteral("AAA001"), QStringLiteral("FE1"));
        addMatter(QStringLiteral("BBB001001"), QStringLiteral("BBB001"), QStringLiteral("FE1"));
        addMatter(QStringLiteral("CCC001001"), QStringLiteral("CCC001"), QStringLiteral("FE1"));
        bill(QStringLiteral("AAA001001"), 1, 101, QStringLiteral("2026-02-01"), 100, 20, 0, 0, 120);
        bill(QStringLiteral("AAA001002"), 1, 102, QStringLiteral("2026-02-02"), 300, 0, 0, 0, 0);
        // Two bills of AAA001 are cancelled, this one by its negative number and the next by the
        // flag. Their 5000 and 7000 are large enough to change any total or rank that lets them
        // in.
        bill(QStringLiteral("AAA001002"), -2, 103, QStringLiteral("2026-02-03"), 5000, 0, 0, 0, 0);
        bill(QStringLiteral("AAA001002"), 3, 104, QStringLiteral("2026-02-04"), 7000, 0, 0, 0, 0, true);
        bill(QStringLiteral("BBB001001"), 1, 105, QStringLiteral("2026-03-01"), 350, 0, 100, 0, 0);
        bill(QStringLiteral("CCC001001"), 1, 106, QStringLiteral("2026-04-01"), 200, 0, 0, 0, 0);
    }
};

// The same client in three runs: cancelled bills left out, then shown with a star, then only what
// is still outstanding.
TEST_F(ClientBillsTest, BillsToAClientMarkOrLeaveOutTheCancelled)
{
    run<frmCR_BillsToClient>([](frmCR_BillsToClient &w) { w.txtCliRef->setText(QStringLiteral("AAA001")); });
    EXPECT_EQ(rowWith(QStringLiteral("Reference:")).after(QStringLiteral("Reference:")),
              QStringLiteral("AAA001"));
    EXPECT_EQ(rowsWith(QStringLiteral("*-2")) + rowsWith(QStringLiteral("*3")), 0);
    // 120.00 on the first matter and 300.00 on the second.
    EXPECT_EQ(cellsAfter(QStringLiteral("Total:")).value(3), QStringLiteral("420.00"));
    run<frmCR_BillsToClient>([](frmCR_BillsToClient &w) {
        w.txtCliRef->setText(QStringLiteral("AAA001"));
        w.chkExcludeCanceled->setChecked(false);
    });
    EXPECT_EQ(rowsWith(QStringLiteral("*-2")), 1);
    EXPECT_EQ(rowsWith(QStringLiteral("*3")), 1);
    EXPECT_EQ(rowsWith(QStringLiteral("*Canceled")), 1);
    // The cancelled bills count in the total once they are shown: 420 + 5000 + 7000 = 12420.
    EXPECT_EQ(cellsAfter(QStringLiteral("Total:")).value(3), QStringLiteral("12420.00"));
    run<frmCR_BillsToClient>([](frmCR_BillsToClient &w) {
        w.txtCliRef->setText(QStringLiteral("AAA001"));
        w.chkIncOutstanding->setChecked(true);
    });
    // The first bill of each of the client's two matters reads "Bill 1", so a count of one shows
    // that the paid one was left out.
    EXPECT_EQ(rowsWith(QStringLiteral("Bill 1")), 1) << "only the bill with something outstanding";
}

// The check runs as the focus leaves the box: a refusal gives its reason and keeps the focus
// there, and a known reference lets it go.
TEST_F(ClientBillsTest, TheClientReferenceMustNameAClient)
{
    run<frmCR_BillsToClient>([this](frmCR_BillsToClient &w) {
        // Refused, and said why.
        const struct
        {
            const char *typed;
            const char *why;
        } refused[] = {{"", "Enter a client reference."},
                       {"AAA", "'AAA' is not on the Client list."},
                       {"ZZZ001", "'ZZZ001' is not on the Client list."}};
        for (const auto &r : refused) {
            ASSERT_TRUE(testsupport::focusTo(w.txtCliRef));
            w.txtCliRef->setText(QString::fromLatin1(r.typed));
            // Queued before the focus moves, because the message appears while focusTo is still
            // running and would otherwise have no answer.
            messages().answer(testsupport::MsgResult::vbOK, QString::fromLatin1(r.why));
            EXPECT_FALSE(testsupport::focusTo(w.chkIncOutstanding)) << r.typed;
            messages().verifyAllUsed();
        }
        // Ends on a valid reference, so that the report can still be accepted when the callback
        // returns.
        w.txtCliRef->setText(QStringLiteral("BBB001"));
        EXPECT_TRUE(testsupport::focusTo(w.chkIncOutstanding));
    });
}

// Ranks by costs and by total, with and without the cancelled bills, and then checks the figures
// of one row and the order of clients who are level.
TEST_F(ClientBillsTest, TopBilledClientsRankWithoutEitherKindOfCancelledBill)
{
    const struct
    {
        bool byFees, exclude;
        const char *top;
        QStringList order;
    } cases[] = {
        {true, true, "10", {"AAA001", "BBB001", "CCC001"}},
        {false, true, "10", {"BBB001", "AAA001", "CCC001"}},
        {true, false, "2", {"AAA001", "BBB001"}},
    };
    for (const auto &c : cases) {
        run<frmCR_TopBilledClients>([&c](frmCR_TopBilledClients &w) {
            w.optOrder[c.byFees ? 0 : 1]->setChecked(true);
            w.chkExcludeCanceled->setChecked(c.exclude);
            w.txtTopAmount->setText(QString::fromLatin1(c.top));
        });
        QStringList order;
        // Only the ranking rows have eight cells and a first cell such as "1."; the headings fail
        // one test or the other.
        for (const PrintedRow &r : printed())
            if (r.cells.size() == 8 && r.cells[0].endsWith(u'.'))
                order << r.cells[1];
        EXPECT_EQ(order, c.order) << c.byFees << c.exclude;
    }
    // AAA001's two counted bills: 100.00 + 20.00 VAT and 300.00.
    run<frmCR_TopBilledClients>([](frmCR_TopBilledClients &) {});
    // The number of bills, costs, outlay, VAT and total. The count is 2 because neither cancelled
    // bill is in it.
    EXPECT_EQ(rowWith(QStringLiteral("AAA001")).cells.mid(3),
              (QStringList{QStringLiteral("2"), QStringLiteral("400.00"), QStringLiteral("0.00"),
                           QStringLiteral("20.00"), QStringLiteral("420.00")}));
    // Clients billed alike rank in their references' order, whichever the top leaves out.
    bill(QStringLiteral("CCC001001"), 2, 107, QStringLiteral("2026-04-02"), 150, 0, 100, 0, 0);
    // Now BBB and CCC are level on both measures: 350 costs each, and 450 in total each. This
    // bill's outlay lifts AAA to 870 by total, so it leads both ways and only the tie is in
    // question.
    bill(QStringLiteral("AAA001001"), 4, 108, QStringLiteral("2026-04-03"), 0, 0, 450, 0, 0);
    // A limit of 2 falls in the middle of the tie and 3 takes in both. The same client must come
    // first either way, so the order has to be settled before the list is cut.
    for (const auto &[byFees, top, expected] :
         {std::tuple{true, "2", QStringList{"AAA001", "BBB001"}},
          std::tuple{true, "3", QStringList{"AAA001", "BBB001", "CCC001"}},
          std::tuple{false, "2", QStringList{"AAA001", "BBB001"}}}) {
        run<frmCR_TopBilledClients>([byFees, top](frmCR_TopBilledClients &w) {
            w.optOrder[byFees ? 0 : 1]->setChecked(true);
            w.txtTopAmount->setText(QString::fromLatin1(top));
        });
        QStringList order;
        for (const PrintedRow &r : printed())
            if (r.cells.size() == 8 && r.cells[0].endsWith(u'.'))
                order << r.cells[1];
        EXPECT_EQ(order, expected) << byFees << top;
    }
}

// A client's bills written under a matter in another case than its row still count to the one client.
TEST_F(ClientBillsTest, BillsInAnotherCaseThanTheirMatterCountToTheirClient)
{
    // Only the bill of 300.00 changes its spelling; the other counted bill keeps the capitals,
    // which is what could split the client in two.
    db().execute(QStringLiteral("UPDATE Bills SET MatterRef = 'aaa001002' WHERE TransLink = 102"));
    run<frmCR_BillsToClient>([](frmCR_BillsToClient &w) { w.txtCliRef->setText(QStringLiteral("AAA001")); });
    EXPECT_EQ(cellsAfter(QStringLiteral("Total:")).value(3), QStringLiteral("420.00"));
    run<frmCR_TopBilledClients>([](frmCR_TopBilledClients &) {});
    // The two spellings are counted together: one row in all, whichever way it is written. Split
    // by case, there would be one row of 120.00 and another of 300.00.
    EXPECT_EQ(rowsWith(QStringLiteral("AAA001")) + rowsWith(QStringLiteral("aaa001")), 1);
    const PrintedRow aaa = rowWith(QStringLiteral("AAA001"));
    // The name is found as well, so the row is tied to the client's record and not just to the
    // text of the matter number.
    EXPECT_EQ(aaa.cells.value(2), QStringLiteral("First AAA"));
    EXPECT_EQ(aaa.cells.mid(3),
              (QStringList{QStringLiteral("2"), QStringLiteral("400.00"), QStringLiteral("0.00"),
                           QStringLiteral("20.00"), QStringLiteral("420.00")}));
}

// The limit is checked on leaving the box, with both ends of the range accepted and the nearest
// numbers outside it refused.
TEST_F(ClientBillsTest, TheTopBoxTakesOneToFifty)
{
    run<frmCR_TopBilledClients>([](frmCR_TopBilledClients &w) {
        ASSERT_TRUE(testsupport::focusTo(w.txtTopAmount));
        // The whole text is selected, so typing replaces the 10 and does not add to it.
        EXPECT_EQ(w.txtTopAmount->selectedText(), QStringLiteral("10"))
            << "the box's text is selected on entry";
        const struct
        {
            const char *typed;
            // False when the box keeps the focus: 0 and 51 are just outside the range, and an
            // empty box is refused too and not taken as "no limit".
            bool leaves;
        } cases[] = {{"0", false}, {"51", false}, {"99", false}, {"", false}, {"1", true}, {"50", true}};
        for (const auto &c : cases) {
            // Needed after the accepted cases, which move the focus away; the check only runs when
            // it leaves from here.
            ASSERT_TRUE(testsupport::focusTo(w.txtTopAmount));
            w.txtTopAmount->setText(QString::fromLatin1(c.typed));
            EXPECT_EQ(testsupport::focusTo(w.chkExcludeCanceled), c.leaves) << c.typed;
        }
        // Left in the box when the report runs: it is accepted as 5 and printed with its leading
        // nought.
        w.txtTopAmount->setText(QStringLiteral("05"));
    });
    EXPECT_EQ(rowsWith(QStringLiteral("Top Billed Clients (Top 05)")), 1)
        << "the title carries the box as typed";
}

// ---- the right to every report

TEST_F(BillReportsTest, EveryReportRefusesToOpenWithoutTheRightToAllReports)
{
    // Withdraws what SetUp granted. It must happen before the windows are asked for, as the right
    // is what decides whether they open.
    common::UserRights.CliAllReports = false;
    // Functions and not windows, so that each one is created only when its turn comes and is tried
    // on its own. A new bill report belongs in this list as well.
    const std::vector<std::function<reportout::ReportWindow *()>> windows = {
        [] { return Forms::instance<frmCR_BillsFeeEarner>(); },
        [] { return Forms::instance<frmCR_BillsMatType>(); },
        [] { return Forms::instance<frmCR_BillsClientType>(); },
        [] { return Forms::instance<frmCR_CostPaymentsFE>(); },
        [] { return Forms::instance<frmCR_CostPaymentsMT>(); },
        [] { return Forms::instance<frmCR_Outstanding>(); },
        [] { return Forms::instance<frmCR_Statements>(); },
        [] { return Forms::instance<frmCR_Unbilled>(); },
        [] { return Forms::instance<frmCR_BillsToClient>(); },
        [] { return Forms::instance<frmCR_TopBilledClients>(); }};
    expectEachRefused(windows);
}

} // namespace
