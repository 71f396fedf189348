// The VAT return's figures: which lines each section takes and with which sign, the cells they fill by
// VAT code, the range of transaction numbers, the summary and its final line, and the printed sections.
#include "VatBankFixture.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/printer/Surface.h"
#include "reportout/RepPrint.h"
#include "reports/nominal/VatReturn.h"

using namespace vatbanktest;
using nominalreports::Money;
using nominalreports::OtherVatCodes;
using nominalreports::Print_Vat_Return;
using nominalreports::VatReturnCriteria;
using nominalreports::VatTables;

namespace {

// Transaction numbers from start up to, but not including, end.
struct VatRange
{
    qint64 start, end;
};

// Uses the same scale as the amounts the fixture stores, hundredths of a cent, so expected and
// reported figures compare exactly.
Money cents(qint64 c)
{
    return Money::fromRaw(c * 100);
}

// Calls Print_Vat_Return directly, without a window. Each test writes its lines, runs the return,
// then checks the returned tables, the printed rows or both. In the tables the first index is the
// VAT code's cell and the second the section: costs and receipts for charged, bank, petty cash and
// suppliers for paid.
class VatReturnTest : public VatBankTest
{
protected:
    // The default range starts at 10, so lines numbered 5 to 9 stand for earlier periods and are
    // reached only through a bill they were billed on.
    VatTables runReturn(const QString &vatType, bool summaryOnly = false, VatRange range = {10, 100})
    {
        // Takes the place of a printer; the rows the tests read come from the print-command file.
        platform::printer::MeasuringSurface surface;
        reportout::RepPrint rep;
        rep.PrintObj = &surface;
        rep.LeftMargin = 250;
        rep.RightMargin = 200;
        rep.Title = QStringLiteral("Vat Analysis");
        rep.DoHeader();
        VatReturnCriteria c;
        // The period texts only fill the headings, "From Period: 1     To: 3."; the transaction
        // numbers below decide what is read.
        c.fromText = QStringLiteral("1");
        c.toText = QStringLiteral("3");
        c.startTrans = range.start;
        c.endTrans = range.end;
        c.vatType = vatType;
        c.summaryOnly = summaryOnly;
        const VatTables t = Print_Vat_Return(rep, common::DataConnection, c);
        // Ends the report before the caller reads its rows back.
        rep.EndPrint();
        return t;
    }

    // A bill (10) of matter M1, bill 5, with its billed lines before the range, a second bill line, a
    // cancelled bill, a bill without a VAT code and a credit note taking part of the bill back.
    void costsOnTheInvoiceBasis()
    {
        // Two nominal lines hang on this bill line, but its printed row names only 4000.
        line(10, 1, "CI", "1", 10000, 2000);
        matterLine(10, 1, "M1", "OD", 5);
        nominalLine(10, 1, "4000", "C");
        nominalLine(10, 1, "8200", "C");
        line(10, 2, "CI", "1", 7000, 1400); // only the bill's first line counts
        matterLine(10, 2, "M1", "OD", 5);
        // Shares bill number 5 with the bill, which is what brings it in although 5 lies below the
        // range.
        line(5, 1, "BP", "1", 4000, 800); // billed, posted in an earlier period
        matterLine(5, 1, "M1", "OD", 5);
        nominalLine(5, 1, "7650", "C");
        line(6, 1, "MC", "1", 1000, 200); // billed on the office credit side: taken off
        matterLine(6, 1, "M1", "OC", 5);
        line(7, 1, "BP", "1", 9900, 0); // billed client money: left out
        matterLine(7, 1, "M1", "CD", 5);
        // A negative bill number marks the cancellation. Neither this line nor number 8, billed
        // under the same -3, may add anything.
        line(11, 1, "CI", "1", 50000, 10000); // cancelled
        matterLine(11, 1, "M2", "OD", -3);
        line(8, 1, "BP", "1", 3000, 600); // billed on the cancelled bill
        matterLine(8, 1, "M2", "OD", -3);
        line(12, 1, "CI", "0", 5000, 0);
        matterLine(12, 1, "M3", "OD", 6);
        line(20, 1, "CC", "", 3000, 600);
        matterLine(20, 1, "M1", "OC", 5);
        billPayment(10, 1, 20, 1, 3000, 600);
    }

    // Bank receipts, bank payments, petty cash and supplier lines.
    void bankAndSupplierLines()
    {
        // Matter side OC keeps a receipt in the return, CC marks it as client money and leaves it
        // out.
        line(30, 1, "BR", "1", 20000, 4000);
        matterLine(30, 1, "M1", "OC");
        nominalLine(30, 1, "7650", "D");
        line(31, 1, "BR", "1", 70000, 0); // client money
        matterLine(31, 1, "M1", "CC");
        line(32, 1, "BR", "1", 0, 5000); // VAT alone: counted as net
        // Receipts with code 0 or a blank code stay out of the receipts column, unlike a code 0
        // bill, which does enter the costs.
        line(33, 1, "BR", "0", 8000, 0);
        line(34, 1, "BR", "", 8000, 0);
        // The only line with code 2, so its 100.00 and 23.00 show up unmixed in the tables.
        line(40, 1, "BP", "2", 10000, 2300);
        nominalLine(40, 1, "0300", "D");
        line(41, 1, "BP", "1", 0, 1000);
        nominalLine(41, 1, "0310", "D");
        line(42, 1, "BP", "1", 6000, 1200); // client money
        matterLine(42, 1, "M1", "CD");
        line(50, 1, "PP", "1", 2000, 400);
        matterLine(50, 1, "M1", "CC"); // petty cash is taken whatever its side
        line(60, 1, "SI", "1", 30000, 6000);
        supplierLine(60, 1, "SUP001");
        // Credit notes are stored with positive amounts and subtracted by their type: 300.00 -
        // 50.00 net and 60.00 - 10.00 VAT.
        line(61, 1, "SC", "1", 5000, 1000);
        supplierLine(61, 1, "SUP002");
    }
};

TEST_F(VatReturnTest, EachSectionFillsItsColumnByVatCode)
{
    costsOnTheInvoiceBasis();
    bankAndSupplierLines();
    const VatTables t = runReturn(QStringLiteral("I"));
    struct Case
    {
        const char *name;
        Money got, want;
    };
    // Receipts at code 1 are 200.00 plus the 50.00 of number 32, whose VAT counts as net: 250.00,
    // with VAT staying at 40.00. In the same way number 41 gives the 10.00 net of bank payments at
    // code 1.
    const Case cases[] = {
        // 100 + 40 - 10 - 30, 20 + 8 - 2 - 6
        {"costs net, code 1", t.chargedNet[1][0], cents(10000)},
        {"costs VAT, code 1", t.chargedVat[1][0], cents(2000)},
        {"costs net, code 0", t.chargedNet[0][0], cents(5000)},
        {"receipts net, code 1", t.chargedNet[1][1], cents(25000)},
        {"receipts VAT, code 1", t.chargedVat[1][1], cents(4000)},
        {"receipts net, code 0", t.chargedNet[0][1], Money()},
        {"bank payments net, code 1", t.paidNet[1][0], cents(1000)},
        {"bank payments VAT, code 1", t.paidVat[1][0], Money()},
        {"bank payments net, code 2", t.paidNet[2][0], cents(10000)},
        {"bank payments VAT, code 2", t.paidVat[2][0], cents(2300)},
        {"petty cash net", t.paidNet[1][1], cents(2000)},
        {"petty cash VAT", t.paidVat[1][1], cents(400)},
        {"suppliers net", t.paidNet[1][2], cents(25000)},
        {"suppliers VAT", t.paidVat[1][2], cents(5000)},
        // charged 20 + 40, paid 23 + 4 + 50
        {"net VAT", t.netVat(), cents(-1700)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
    EXPECT_FALSE(t.hasOtherCodes());
}

TEST_F(VatReturnTest, PrintedSectionsShowSignsLabelsAndTotals)
{
    costsOnTheInvoiceBasis();
    bankAndSupplierLines();
    runReturn(QStringLiteral("I"));
    const PrintedLine bill = lineWith(QStringLiteral("10"));
    // Empty cells are dropped on reading, so an expected row lists only what was printed, and a
    // cell's place in the list is not its column.
    EXPECT_EQ(bill.cells, (QStringList{"M1", "10", "CI", "4000", "1", "100.00", "20.00", "120.00"}));
    EXPECT_EQ(lineWith(QStringLiteral("Disbursements:")).cells,
              (QStringList{"Disbursements:", "5", "BP", "7650", "1", "40.00", "8.00", "48.00"}));
    // Number 6 has no nominal line, so the nominal code is simply absent between the type and the
    // VAT code.
    EXPECT_EQ(lineWith(QStringLiteral("6")).cells,
              (QStringList{"6", "MC", "1", "-10.00", "-2.00", "-12.00"}));
    EXPECT_EQ(linesWith(QStringLiteral("99.00")), 0) << "billed client money";
    // The breakdown below prints -30.00, which must not count as 30.00 here; the search does not
    // match on the end of a cell.
    EXPECT_EQ(linesWith(QStringLiteral("500.00")) + linesWith(QStringLiteral("30.00")), 0)
        << "a cancelled bill";
    EXPECT_EQ(linesWith(QStringLiteral("Credit Notes:-")), 1);
    // The credit note's own row shows just the gross, 30.00 + 6.00 taken off.
    EXPECT_EQ(lineWith(QStringLiteral("20")).cells, (QStringList{"M1", "20", "CC", "-36.00"}));
    // The breakdown names the bill line that was credited, 10 CI at 4000, not the credit note 20.
    EXPECT_EQ(lineWith(QStringLiteral("Breakdown:")).cells,
              (QStringList{"Breakdown:", "10", "CI", "4000", "1", "-30.00", "-6.00"}));
    EXPECT_EQ(lineWith(QStringLiteral("32")).cells, (QStringList{"32", "BR", "1", "50.00", "0.00", "50.00"}));
    // Only 0310 was posted for this line; a payment of VAT alone is printed with 8200 beside it.
    EXPECT_EQ(lineWith(QStringLiteral("41")).cells,
              (QStringList{"41", "BP", "0310 / 8200", "1", "10.00", "0.00", "10.00"}));
    EXPECT_EQ(lineWith(QStringLiteral("61")).cells,
              (QStringList{"61", "SC", "SUP002", "1", "-50.00", "-10.00", "-60.00"}));
    EXPECT_EQ(linesWith(QStringLiteral("31")) + linesWith(QStringLiteral("33")) +
                  linesWith(QStringLiteral("42")),
              0);
    // The costs total covers code 0, the costs VAT summary does not.
    const int costsSummary = indexOf(QStringLiteral("Costs Issued VAT Summary"));
    ASSERT_GT(costsSummary, 0);
    // The total is the row directly above the summary heading: 100.00 at code 1 plus 50.00 at code
    // 0, and 20.00 of VAT.
    EXPECT_EQ(printed().at(costsSummary - 1).cells, (QStringList{"Total:", "150.00", "20.00", "170.00"}));
    EXPECT_EQ(lineWith(QStringLiteral("Credit Notes:-")).page, 1);
    EXPECT_EQ(lineWith(QStringLiteral("Net VAT recovery for period:")).after("Net VAT recovery for period:"),
              QStringLiteral("17.00"));
}

TEST_F(VatReturnTest, EachSectionStartsItsOwnPage)
{
    // No costs are written, so this also shows that an empty section still takes its page.
    bankAndSupplierLines();
    runReturn(QStringLiteral("I"));
    const QStringList words{"COSTS ISSUED",
                            "BANK RECEIPTS",
                            "BANK PAYMENTS",
                            "PETTY CASH PAYMENTS",
                            "SUPPLIER INVOICES & CREDIT NOTES",
                            "SUMMARY"};
    // Goes up by one with each heading, so the sections must come in this order on pages 1 to 6.
    int page = 1;
    for (const QString &word : words) {
        SCOPED_TRACE(word.toStdString());
        // The heading is looked up as one text, so the runs of spaces have to match the printed
        // ones exactly.
        const PrintedLine l = lineWith(QStringLiteral("From Period: 1     To: 3.   ") + word);
        EXPECT_EQ(l.page, page++);
    }
}

TEST_F(VatReturnTest, CashBasisCountsWhatEachCostPaymentSettled)
{
    line(10, 1, "CI", "1", 10000, 2000); // the bill itself counts nothing on this basis
    matterLine(10, 1, "M1", "OD", 5);
    line(12, 1, "CI", "2", 4000, 920);
    matterLine(12, 1, "M1", "OD", 5);
    line(70, 1, "CP", "", 6000, 1200);
    matterLine(70, 1, "M1", "OC");
    line(70, 2, "CP", "", 2920, 0);
    matterLine(70, 2, "M1", "OC");
    billPayment(10, 1, 70, 1, 5000, 1000);
    billPayment(10, 1, 70, 2, 1000, 0);
    billPayment(12, 1, 70, 2, 1500, 420);
    const VatTables t = runReturn(QStringLiteral("C"));
    EXPECT_EQ(t.chargedNet[1][0], cents(6000));
    EXPECT_EQ(t.chargedVat[1][0], cents(1000));
    EXPECT_EQ(t.chargedNet[2][0], cents(1500));
    EXPECT_EQ(t.chargedVat[2][0], cents(420));
    EXPECT_EQ(linesWith(QStringLiteral("CP")), 2) << "every line of a cost payment with a matter line";
    // One label for each payment line, although 70/2 settles two bill lines.
    EXPECT_EQ(linesWith(QStringLiteral("Breakdown:")), 2);
    EXPECT_GE(indexOf(QStringLiteral("From Period: 1     To: 3.   COSTS PAID")), 0);
    EXPECT_GE(indexOf(QStringLiteral("Costs Paid VAT Summary")), 0);
    EXPECT_GE(indexOf(QStringLiteral("Cost Payments")), 0);
}

TEST_F(VatReturnTest, TheBasisChoosesTheCostsAndTheirWording)
{
    line(10, 1, "CI", "1", 10000, 2000);
    matterLine(10, 1, "M1", "OD", 5);
    line(70, 1, "CP", "", 3000, 0);
    matterLine(70, 1, "M1", "OC");
    billPayment(10, 1, 70, 1, 2500, 500);
    struct Case
    {
        const char *basis, *word, *column;
        qint64 costsVat;
    };
    // "I" takes the bill's own 20.00 of VAT and "C" the 5.00 that the payment settled. A blank
    // basis takes the settled 5.00 too, but under the wording of issued costs.
    const Case cases[] = {{"I", "COSTS ISSUED", "Costs Issued", 2000},
                          {"C", "COSTS PAID", "Cost Payments", 500},
                          {"", "COSTS ISSUED", "Costs Issued", 500}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.basis);
        EXPECT_EQ(runReturn(QString::fromLatin1(c.basis)).chargedVat[1][0], cents(c.costsVat));
        EXPECT_GE(indexOf(QStringLiteral("From Period: 1     To: 3.   ") + QString::fromLatin1(c.word)), 0);
        EXPECT_GE(indexOf(QString::fromLatin1(c.column)), 0);
    }
}

TEST_F(VatReturnTest, TheRangeTakesItsFirstNumberAndStopsBeforeItsLast)
{
    // Each amount is ten times the one before, so the digits of the sum show which lines were
    // taken.
    line(9, 1, "BR", "1", 100, 0);
    line(10, 1, "BR", "1", 1000, 0);
    line(99, 1, "BR", "1", 10000, 0);
    line(100, 1, "BR", "1", 100000, 0);
    struct Case
    {
        const char *name;
        VatRange range;
        qint64 net;
    };
    // 10 to 100 gives 10.00 + 100.00. The open end adds the 1,000.00 of number 100, and a start at
    // 0 adds the 1.00 of number 9.
    const Case cases[] = {{"10 to 100", {10, 100}, 11000},
                          {"open end", {10, 999999999}, 111000},
                          {"from the year's first number", {0, 100}, 11100}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runReturn(QStringLiteral("I"), false, c.range).chargedNet[1][1], cents(c.net));
    }
}

TEST_F(VatReturnTest, FinalLineSaysDueOrRecovery)
{
    struct Case
    {
        const char *name;
        qint64 charged, paid;
        const char *label, *amount;
    };
    // Only a figure above zero is due; an exact balance prints as a recovery of 0.00. The amount
    // is printed without a sign in either case.
    const Case cases[] = {{"charged above paid by 10", 3000, 2000, "Net VAT due for period:", "10.00"},
                          {"charged below paid by 10", 2000, 3000, "Net VAT recovery for period:", "10.00"},
                          {"equal", 2000, 2000, "Net VAT recovery for period:", "0.00"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse numbers 30 and 40 in one data file, so the lines of the case before must
        // go first.
        db().execute(QStringLiteral("DELETE FROM Transactions"));
        line(30, 1, "BR", "1", 10000, c.charged);
        line(40, 1, "BP", "1", 10000, c.paid);
        runReturn(QStringLiteral("I"));
        EXPECT_EQ(lineWith(QString::fromLatin1(c.label)).after(QString::fromLatin1(c.label)),
                  QString::fromLatin1(c.amount));
    }
}

TEST_F(VatReturnTest, SummaryRowsCarryTheRateOfTheirCode)
{
    // Rates are stored as fractions: 0.135 is printed as 13.50%.
    vatRate(1, 0.135);
    vatRate(2, 0.23);
    db().execute(QStringLiteral("DELETE FROM VAT_Rates WHERE Code = 7"));
    line(30, 1, "BR", "1", 10000, 1350);
    runReturn(QStringLiteral("I"));
    // The cells after "Net:" are costs, receipts, their total and the VAT. This is the outputs
    // row, the first of the two with this label.
    EXPECT_EQ(lineWith(QStringLiteral("1:  13.50%")).cells,
              (QStringList{"1:  13.50%", "Net:", "0.00", "100.00", "100.00", "13.50"}));
    // Once among the outputs and once among the inputs, although no line uses the code. Code 7,
    // with no rate row, keeps its bare label in both.
    EXPECT_EQ(linesWith(QStringLiteral("2:  23.00%")), 2);
    EXPECT_EQ(linesWith(QStringLiteral("7:")), 2);
    EXPECT_GE(indexOf(QStringLiteral("------------------------------------  O U T P U T S  "
                                     "--------------------------------------")),
              0);
}

TEST_F(VatReturnTest, SummaryOnlyPrintsNoSectionButFillsTheSameTables)
{
    costsOnTheInvoiceBasis();
    bankAndSupplierLines();
    const VatTables full = runReturn(QStringLiteral("I"));
    // A new run replaces the printed rows of the one before; otherwise the section texts of the
    // full run would still be found below.
    const VatTables summary = runReturn(QStringLiteral("I"), true);
    EXPECT_EQ(summary.chargedNet, full.chargedNet);
    EXPECT_EQ(summary.chargedVat, full.chargedVat);
    EXPECT_EQ(summary.paidNet, full.paidNet);
    EXPECT_EQ(summary.paidVat, full.paidVat);
    // With the sections gone the summary moves from page 6 to page 1.
    EXPECT_EQ(lineWith(QStringLiteral("From Period: 1     To: 3.   SUMMARY")).page, 1);
    for (const char *gone :
         {"From Period: 1     To: 3.   COSTS ISSUED", "From Period: 1     To: 3.   BANK RECEIPTS",
          "Disbursements:", "Breakdown:", "Sub Total:", "Credit Notes:-", "Total:"})
        EXPECT_EQ(indexOf(QString::fromLatin1(gone)), -1) << gone;
}

TEST_F(VatReturnTest, SubTotalsFollowTheVatCode)
{
    // Supplier credit notes come before invoices; codes 2, 2 and 5 in the bank payments.
    line(40, 1, "BP", "2", 1000, 0);
    line(41, 1, "BP", "2", 2000, 0);
    line(42, 1, "BP", "5", 4000, 0);
    line(60, 1, "SI", "1", 3000, 0);
    line(61, 1, "SC", "1", 1000, 0);
    line(62, 1, "SI", "1", 1000, 0);
    line(63, 1, "SC", "3", 1000, 0);
    line(64, 1, "SC", "3", -1000, 0); // code 3 adds up to nothing
    runReturn(QStringLiteral("I"));
    const QVector<PrintedLine> rows = printed();
    QStringList order;
    // Pages 3 to 5 hold bank payments, petty cash and suppliers. Each line is reduced to its
    // transaction number and each subtotal to its amount, which leaves the bare printing order.
    for (const PrintedLine &r : rows)
        if (r.page >= 3 && r.page <= 5 && (r.has("BP") || r.has("SI") || r.has("SC") || r.has("Sub Total:")))
            order << (r.has("Sub Total:") ? QStringLiteral("sub ") + r.after("Sub Total:") : r.cells.at(0));
    // A subtotal closes each run of one code: 10.00 + 20.00 for code 2, then 40.00 for code 5.
    // Among suppliers it also closes the credit notes before the invoices start, and it is printed
    // even when code 3 comes to 0.00.
    EXPECT_EQ(order, (QStringList{"40", "41", "sub 30.00", "42", "sub 40.00", "61", "sub -10.00", "63", "64",
                                  "sub 0.00", "60", "62", "sub 40.00"}));
}

TEST_F(VatReturnTest, AFirstLineNotTakenStillStartsTheCodeItsSubTotalsFollow)
{
    line(30, 1, "BR", "1", 1000, 0);
    matterLine(30, 1, "M1", "CC");
    line(31, 1, "BR", "2", 2000, 0);
    runReturn(QStringLiteral("I"));
    const int first = indexOf(QStringLiteral("Sub Total:"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(printed().at(first).after("Sub Total:"), QStringLiteral("0.00"));
    EXPECT_EQ(printed().at(first + 1).cells.at(0), QStringLiteral("31"));
}

TEST_F(VatReturnTest, ACodeOutsideTheTablesGoesToOtherCodes)
{
    // 17 is a number beyond the tables and X no number at all; both land in the same extra cell,
    // 10.00 + 5.00 net and 2.00 + 1.00 VAT.
    line(40, 1, "BP", "17", 1000, 200);
    line(41, 1, "BP", "X", 500, 100);
    line(42, 1, "BP", "1", 500, 100);
    const VatTables t = runReturn(QStringLiteral("I"));
    EXPECT_TRUE(t.hasOtherCodes());
    EXPECT_EQ(t.paidNet[OtherVatCodes][0], cents(1500));
    EXPECT_EQ(t.paidVat[OtherVatCodes][0], cents(300));
    // The extra cell counts in the net VAT: 3.00 from the other codes and 1.00 from code 1, all
    // paid.
    EXPECT_EQ(t.netVat(), cents(-400));
    // Kept in a variable because printed() returns a new vector each time, and both iterators must
    // belong to the same one.
    const QVector<PrintedLine> rows = printed();
    // The 3.00 of VAT picks the row of the paid side, whose five amounts are bank payments, petty
    // cash, suppliers, their total and the VAT.
    const auto other = std::find_if(rows.begin(), rows.end(), [](const PrintedLine &r) {
        return r.has(QStringLiteral("Other codes")) && r.has(QStringLiteral("3.00"));
    });
    ASSERT_NE(other, rows.end());
    EXPECT_EQ(other->cells, (QStringList{"Other codes", "Net:", "15.00", "0.00", "0.00", "15.00", "3.00"}));
}

TEST_F(VatReturnTest, VatCellsOfStoredCodes)
{
    struct Case
    {
        const char *code;
        int cell;
    };
    // Blank counts as code 0 and a leading space is accepted. 15 is the last code with a cell of
    // its own; 16, a negative number and a letter all go to the extra cell.
    const Case cases[] = {{"", 0},
                          {"0", 0},
                          {"1", 1},
                          {"15", 15},
                          {" 7", 7},
                          {"16", OtherVatCodes},
                          {"-1", OtherVatCodes},
                          {"A", OtherVatCodes}};
    for (const Case &c : cases)
        EXPECT_EQ(nominalreports::vatCell(QString::fromLatin1(c.code)), c.cell) << c.code;
}

TEST_F(VatReturnTest, AnEmptyRangeGivesZeroTablesAndARecoveryOfNothing)
{
    runReturn(QStringLiteral("I"));
    EXPECT_EQ(lineWith(QStringLiteral("Net VAT recovery for period:")).after("Net VAT recovery for period:"),
              QStringLiteral("0.00"));
    // Sections without a line still print their totals.
    EXPECT_EQ(linesWith(QStringLiteral("Total:")), 6)
        << "costs, its summary, receipts and three paid sections";
    // Summary rows are printed for codes with nothing in them, so their number does not depend on
    // the ledger.
    EXPECT_EQ(linesWith(QStringLiteral("Net:")), 30);
}

} // namespace
