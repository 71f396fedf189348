// The bank and VAT listings: which lines and accounts each takes, in which order, and their figures as
// printed.
#include "NominalReportsFixture.h"

#include "common/DataConnection.h"
#include "platform/printer/Surface.h"
#include "reportout/RepPrint.h"
#include "reports/nominal/BankReports.h"

#include <functional>

using namespace nominalreportstest;
using nominalreports::BalancingCriteria;

namespace {

// Calls the report functions directly, without windows: each test posts accounts and transactions
// to the database, has a query function collect them, and usually passes the result to a print
// function. The print helper runs that function between the page header and the end of the print,
// and the rows are then read back for checking. A transaction takes its amounts from one table and
// its links to accounts, matters or suppliers from others, joined by number and sub-number, so the
// helpers have to be called with matching pairs. Amounts are given in hundredths and stored in
// ten-thousandths.
class BankReportsTest : public NominalReportsTest
{
protected:
    // A transaction line; amounts in hundredths.
    void line(int number, int sub, const QString &type, const QString &, qint64 netCents, qint64 vatCents)
    {
        // The amounts are multiplied by 100 for storage, so 100000 hundredths become 10,000,000
        // and print as 1,000.00. Date, details and reference are fixed here; tests that depend on
        // the first two change them with dated().
        db().execute(QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Reference, Net, Vat, "
                                    "Number, SubNumber) VALUES ('2026-03-01', 'Line', ?, 'R', ?, ?, ?, ?)"),
                     {type, netCents * 100, vatCents * 100, number, sub});
    }
    void matterLine(int number, int sub, const QString &matter, const QString &side)
    {
        db().execute(
            QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit, TransDate) "
                           "VALUES (?, ?, ?, ?, '2026-03-01')"),
            {matter, number, sub, side});
    }
    // Links one transaction line to an account. The side matters to the periodic statement: a
    // debit raises a bank account and a credit lowers it.
    void nominalLine(int number, int sub, const QString &code, const QString &side = QStringLiteral("D"))
    {
        db().execute(
            QStringLiteral("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit, TransDate) "
                           "VALUES (?, ?, ?, ?, '2026-03-01')"),
            {code, number, sub, side});
    }
    void supplierLine(int number, int sub, const QString &supplier)
    {
        db().execute(
            QStringLiteral("INSERT INTO CreditorTrans (CreditorRef, TransLink, SubLink, DebitCredit) "
                           "VALUES (?, ?, ?, 'C')"),
            {supplier, number, sub});
    }
    // The printed rows with their empty cells left out.
    QVector<PrintedRow> filledRows() const
    {
        QVector<PrintedRow> rows = printed();
        for (PrintedRow &r : rows)
            r.cells = r.filled();
        return rows;
    }
    // Returns the first matching row, or a row without cells when nothing matches. Tests that
    // print several times rely on printed() giving the latest run, as an older row with the same
    // label would be found first.
    PrintedRow lineWith(const QString &text) const
    {
        for (const PrintedRow &r : filledRows())
            if (r.has(text))
                return r;
        return {};
    }
    int indexOf(const QString &text) const
    {
        const QVector<PrintedRow> rows = filledRows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).has(text))
                return i;
        return -1;
    }
    void bank(const QString &code, const QString &description, int flag, qint64 balanceCents,
              const QString &status = QStringLiteral("O"))
    {
        // The account's row as a new one, in place of what the initial data made.
        db().execute(QStringLiteral("DELETE FROM Nominal WHERE Code = ?"), {code});
        db().execute(QStringLiteral("INSERT INTO Nominal (Code, Description, Balance, BankAccount, "
                                    "Status, TransType) VALUES (?, ?, ?, ?, ?, 'G')"),
                     {code, description, balanceCents * 100, flag, status});
    }
    // Unlike bank(), this only inserts, so a test that sets the same matter again must clear the
    // table first. The reference is the first six characters of the number: "000001001" gives
    // "000001".
    void matter(const QString &number, qint64 clientCents)
    {
        db().execute(
            QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Client_Bal) VALUES (?, ?, ?)"),
            {number, number.left(6), clientCents * 100});
    }
    // Changes all lines of the transaction number, whatever their sub-number, but only those
    // already inserted. A null details string is stored as a database NULL, while an empty one
    // stays an empty text.
    void dated(int number, const QString &date, const QString &details)
    {
        db().execute(QStringLiteral("UPDATE Transactions SET Date = ?, Details = ? WHERE Number = ?"),
                     {date, details.isNull() ? QVariant() : QVariant(details), number});
    }
    // Records the transaction number at which a period ended. The periodic statement counts the
    // numbers below it, so an end of 12 takes in 10 and 11.
    void periodEnd(int period, int transNumber)
    {
        db().execute(QStringLiteral("INSERT INTO PeriodicDetails (PeriodNumber, TransNumber) VALUES (?, ?)"),
                     {period, transNumber});
    }
    void print(const std::function<void(reportout::RepPrint &)> &body)
    {
        // The surface is declared before the report that points to it, so it is destroyed after
        // it. It also has to be set before DoHeader, which starts the output.
        platform::printer::MeasuringSurface surface;
        reportout::RepPrint rep;
        rep.PrintObj = &surface;
        rep.LeftMargin = 250;
        rep.RightMargin = 200;
        rep.DoHeader();
        body(rep);
        rep.EndPrint();
    }
    void printBalancing(const BalancingCriteria &c)
    {
        print([&](reportout::RepPrint &rep) {
            nominalreports::Print_Balancing_Statement(
                rep, nominalreports::clientBalancing(common::DataConnection, c), c);
        });
    }
    QString figure(const QString &label) const
    {
        const PrintedRow l = lineWith(label);
        return l.cells.isEmpty() ? QStringLiteral("<none>") : l.cells.last();
    }
};

// Client balancing statement

TEST_F(BankReportsTest, BalancingStatementSetsTheThreeSidesAgainstEachOther)
{
    // The first difference is matters less banks, the second banks less control. With banks of
    // 700.00 and 550.00 against matters of 1,000.00 they are -250.00 and 250.00. The control
    // account holds a credit, stored as a negative, and prints with its sign reversed: -100000
    // shows as 1,000.00.
    struct Case
    {
        const char *name;
        qint64 matterA, matterB, bankA, bankB, control;
        const char *clientTotal, *bankTotal, *firstDifference, *controlFigure, *secondDifference;
    } cases[] = {
        {"agreeing", 60000, 40000, 70000, 30000, -100000, "1,000.00", "1,000.00", "0.00", "1,000.00", "0.00"},
        {"banks over the matters", 60000, 40000, 70000, 55000, -100000, "1,000.00", "1,250.00", "-250.00",
         "1,000.00", "250.00"},
        {"control short", 60000, 40000, 70000, 30000, -75000, "1,000.00", "1,000.00", "0.00", "750.00",
         "250.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // matter() only inserts, so without this delete the matters of the previous case would
        // still count in the total.
        db().execute(QStringLiteral("DELETE FROM Matter_Details"));
        matter(QStringLiteral("000001001"), c.matterA);
        matter(QStringLiteral("000002001"), c.matterB);
        bank(QStringLiteral("7700"), QStringLiteral("Client Current"), 1, c.bankA);
        bank(QStringLiteral("7750"), QStringLiteral("Client Deposit"), 1, c.bankB);
        bank(QStringLiteral("8000"), QStringLiteral("Client Control"), 0, c.control);
        printBalancing({});
        EXPECT_EQ(figure(QStringLiteral("Total of Matter client balances")), c.clientTotal);
        EXPECT_EQ(figure(QStringLiteral("Total:")), c.bankTotal);
        EXPECT_EQ(figure(QStringLiteral("Difference Balances vs Bank")), c.firstDifference);
        EXPECT_EQ(figure(QStringLiteral("Balance on Control Account")), c.controlFigure);
        EXPECT_EQ(figure(QStringLiteral("Difference Bank vs Control Account")), c.secondDifference);
    }
}

TEST_F(BankReportsTest, BalancingStatementListsOnlyTheClientBanksTheBoxesAsk)
{
    // Office 7650 lies outside the client accounts and 7800 has no bank flag, so neither appears
    // in any case. The other four combine open or closed with nil or held, which shows that a
    // closed account is dropped only when its balance is nil.
    bank(QStringLiteral("7650"), QStringLiteral("Office"), 1, 50000);
    bank(QStringLiteral("7700"), QStringLiteral("Open Nil"), 1, 0);
    bank(QStringLiteral("7710"), QStringLiteral("Closed Nil"), 1, 0, QStringLiteral("C"));
    bank(QStringLiteral("7720"), QStringLiteral("Closed Held"), 1, 12000, QStringLiteral("C"));
    bank(QStringLiteral("7800"), QStringLiteral("Petty Cash"), 0, 3000);
    bank(QStringLiteral("7900"), QStringLiteral("Deposit"), 1, 8000);
    struct Case
    {
        bool includeZero, excludeZeroClosed;
        QStringList listed;
        // The total is the same in each case, 120.00 + 80.00, because the boxes only add or remove
        // accounts with nothing in them.
        const char *total;
    } cases[] = {
        {true, true, {"7700: Open Nil", "7720: Closed Held", "7900: Deposit"}, "200.00"},
        {true, false, {"7700: Open Nil", "7710: Closed Nil", "7720: Closed Held", "7900: Deposit"}, "200.00"},
        {false, false, {"7720: Closed Held", "7900: Deposit"}, "200.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.listed.join(QLatin1Char(',')).toStdString());
        BalancingCriteria criteria;
        criteria.includeZero = c.includeZero;
        criteria.excludeZeroClosed = c.excludeZeroClosed;
        printBalancing(criteria);
        QStringList listed;
        for (const PrintedRow &l : filledRows())
            if (!l.cells.isEmpty() && l.cells.first().size() > 6 && l.cells.first().at(4) == QLatin1Char(':'))
                listed << l.cells.first();
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(figure(QStringLiteral("Total:")), c.total);
        EXPECT_EQ(lineWith(QStringLiteral("Include zero balances: ") +
                           (c.includeZero ? QStringLiteral("Y") : QStringLiteral("N")) +
                           QStringLiteral("      Exclude zero and closed: ") +
                           (c.excludeZeroClosed ? QStringLiteral("Y") : QStringLiteral("N")))
                      .cells.size(),
                  1);
    }
    // No client control account: the statement ends after the first difference.
    EXPECT_EQ(indexOf(QStringLiteral("Balance on Control Account")), -1);
    // There are no matters here, so the difference is 0.00 - 200.00.
    EXPECT_EQ(figure(QStringLiteral("Difference Balances vs Bank")), "-200.00");
}

TEST_F(BankReportsTest, PeriodicBalancingStatementSumsTheLinesBeforeThePeriodsEnd)
{
    // The stored balances of 9,999.00 are decoys. They agree with one another, so if the periodic
    // statement read them instead of the transactions the differences would still be nil, but the
    // totals would be wrong.
    bank(QStringLiteral("7700"), QStringLiteral("Client Current"), 1, 999900);
    bank(QStringLiteral("7750"), QStringLiteral("Client Nil"), 1, 0);
    bank(QStringLiteral("8000"), QStringLiteral("Client Control"), 0, -999900);
    matter(QStringLiteral("000001001"), 999900);
    // Receipt of 1,000.00 for a matter, a payment of 250.00 out, both in period 1; a later receipt in
    // period 2.
    line(10, 1, QStringLiteral("CR"), QString(), 100000, 0);
    matterLine(10, 1, QStringLiteral("000001001"), QStringLiteral("CC"));
    nominalLine(10, 1, QStringLiteral("7700"), QStringLiteral("D"));
    nominalLine(10, 1, QStringLiteral("8000"), QStringLiteral("C"));
    line(11, 1, QStringLiteral("CP"), QString(), 25000, 0);
    matterLine(11, 1, QStringLiteral("000001001"), QStringLiteral("CD"));
    nominalLine(11, 1, QStringLiteral("7700"), QStringLiteral("C"));
    nominalLine(11, 1, QStringLiteral("8000"), QStringLiteral("D"));
    line(20, 1, QStringLiteral("CR"), QString(), 50000, 0);
    matterLine(20, 1, QStringLiteral("000001001"), QStringLiteral("CC"));
    nominalLine(20, 1, QStringLiteral("7700"), QStringLiteral("D"));
    nominalLine(20, 1, QStringLiteral("8000"), QStringLiteral("C"));
    periodEnd(1, 12);
    periodEnd(2, 21);

    // Period 1 ends at 12 and takes 10 and 11: 1,000.00 - 250.00 = 750.00. Period 2 ends at 21 and
    // adds 20, and the result of 1,250.00 shows that the sum runs from the start and not from the
    // end of period 1. Leaving out zero balances also drops account 7750.
    struct Case
    {
        int period;
        bool includeZero;
        const char *client, *bank, *control;
        bool nilListed;
    } cases[] = {
        {1, true, "750.00", "750.00", "750.00", true},
        {2, false, "1,250.00", "1,250.00", "1,250.00", false},
        {5, true, "0.00", "0.00", "0.00", true}, // never closed: nothing below its number
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.period);
        BalancingCriteria criteria;
        criteria.periodic = true;
        criteria.period = c.period;
        criteria.includeZero = c.includeZero;
        printBalancing(criteria);
        EXPECT_EQ(figure(QStringLiteral("Total of Matter client balances")), c.client);
        EXPECT_EQ(figure(QStringLiteral("Total:")), c.bank);
        EXPECT_EQ(figure(QStringLiteral("Balance on Control Account")), c.control);
        EXPECT_EQ(figure(QStringLiteral("Difference Bank vs Control Account")), "0.00");
        EXPECT_EQ(indexOf(QStringLiteral("7750: Client Nil")) >= 0, c.nilListed);
        EXPECT_GE(indexOf(QStringLiteral("To end of period: %1      Include zero balances: %2")
                              .arg(c.period)
                              .arg(c.includeZero ? "Y" : "N")),
                  0);
    }
}

// Highest value bank lines

TEST_F(BankReportsTest, HighValueListsTheLargestBankLinesFirstLeavingOutJournalsAndPettyCash)
{
    bank(QStringLiteral("7650"), QStringLiteral("Office"), 1, 0);
    bank(QStringLiteral("7660"), QStringLiteral("Office 2"), 1, 0);
    bank(QStringLiteral("7700"), QStringLiteral("Client"), 1, 0);
    // number, type, bank, net, vat, date
    struct Posted
    {
        int number;
        const char *type, *bank;
        qint64 net, vat;
        const char *date;
    } posted[] = {
        {1, "CR", "7700", 50000, 0, "2026-02-01"},      // 500.00 for a matter
        {2, "BP", "7650", 100000, 17500, "2026-02-02"}, // 1,175.00 to a supplier
        {3, "JD", "7650", 900000, 0, "2026-02-03"},     // a journal, never listed
        {4, "BP", "7800", 800000, 0, "2026-02-04"},     // petty cash, never listed
        {5, "BP", "7810", 700000, 0, "2026-02-05"},     // petty cash's last code
        {6, "BR", "7650", 50000, 0, "2026-01-15"},      // 500.00, earlier: ties go by date
        {7, "TR", "7660", 30000, 0, "2026-02-07"},      // a transfer between office banks
    };
    for (const Posted &p : posted) {
        line(p.number, 1, p.type, QString(), p.net, p.vat);
        dated(p.number, p.date, QStringLiteral("Line %1").arg(p.number));
        nominalLine(p.number, 1, p.bank);
    }
    matterLine(1, 1, QStringLiteral("000001001"), QStringLiteral("CC"));
    supplierLine(2, 1, QStringLiteral("SUPP01"));
    // The transfer has a line on each bank, so it is listed twice, each time with the other bank
    // as its ledger: "7:7660:7650" and "7:7650:7660".
    nominalLine(7, 2, QStringLiteral("7650"), QStringLiteral("C"));
    line(7, 2, QStringLiteral("TR"), QString(), 30000, 0);
    // Repeated because the call in the loop ran before this second line existed. Without it the
    // line would keep the fixed date and details from line().
    dated(7, "2026-02-07", QStringLiteral("Line 7"));

    const auto lines = nominalreports::highValueLines(common::DataConnection, 50);
    QStringList order;
    for (const auto &l : lines)
        order << QStringLiteral("%1:%2:%3").arg(l.number).arg(l.bank, l.ledger);
    // The value is net plus VAT, so number 2 leads with 1,000.00 + 175.00. Number 6 posts to a
    // bank without a matter, supplier or second bank, and its ledger is empty.
    EXPECT_EQ(order,
              (QStringList{"2:7650:SUPP01", "6:7650:", "1:7700:000001001", "7:7660:7650", "7:7650:7660"}));

    print([&](reportout::RepPrint &rep) {
        // The count of 2 limits the query, while the text "002" is passed separately and goes into
        // the heading as it stands.
        nominalreports::Print_High_Value(rep, nominalreports::highValueLines(common::DataConnection, 2),
                                         QStringLiteral("002"));
    });
    EXPECT_GE(indexOf(QStringLiteral("Top 002")), 0);
    const PrintedRow first = lineWith(QStringLiteral("Line 2"));
    EXPECT_EQ(first.cells,
              (QStringList{"1", "02/02/2026", "2", "R", "Line 2", "BP", "7650", "SUPP01", "1175.00"}));
    EXPECT_EQ(lineWith(QStringLiteral("Line 6")).cells.value(0), "2");
    EXPECT_EQ(indexOf(QStringLiteral("Line 1")), -1); // the cut falls after the earlier of the two 500.00s
}

// Saved bank reconciliation

TEST_F(BankReportsTest, SavedPeriodsAreEverySavedPeriodOfTheYear)
{
    // Periods 1 to 13 count, so 14 and 0 are left out although they have rows. Period 3 gets a
    // second line below and must still appear once, and period 7 belongs to another account.
    for (int period : {5, 3, 13, 14, 0})
        saved(QStringLiteral("7700"), period, QStringLiteral("B"), QStringLiteral("2026-03-31"),
              QStringLiteral("Balance"), 100);
    saved(QStringLiteral("7700"), 3, QStringLiteral("C"), QStringLiteral("2026-03-30"), QStringLiteral("CHQ"),
          5);
    saved(QStringLiteral("7650"), 7, QStringLiteral("B"), QStringLiteral("2026-03-31"),
          QStringLiteral("Balance"), 100);
    EXPECT_EQ(nominalreports::savedPeriods(common::DataConnection, QStringLiteral("7700")),
              (QVector<int>{3, 5, 13}));
    EXPECT_TRUE(nominalreports::savedPeriods(common::DataConnection, QStringLiteral("7750")).isEmpty());
}

// Bank register

TEST_F(BankReportsTest, BankRegisterListsTheFlaggedAccountsOfTheRange)
{
    bank(QStringLiteral("7650"), QStringLiteral("Office Current"), 1, 0);
    bank(QStringLiteral("7699"), QStringLiteral("Office Last"), 1, 0);
    bank(QStringLiteral("7700"), QStringLiteral("Client Current"), 1, 0);
    bank(QStringLiteral("7805"), QStringLiteral("Petty Cash"), 0, 0);
    bank(QStringLiteral("7900"), QStringLiteral("Closed Deposit"), 1, 0, QStringLiteral("C"));
    db().execute(
        QStringLiteral("UPDATE Nominal SET BIC = 'NWBKGB2L', DateClosed = '2010-03-31', Sig1 = 'A Partner', "
                       "Sig5 = 'E Partner' WHERE Code = '7900'"));
    // Both bounds are included, as 7699 to 7700 shows. Account 7805 falls inside the last range
    // but has no bank flag, so it stays out. The closed 7900 is listed like the open ones.
    struct Case
    {
        const char *from, *to;
        QStringList codes;
    } cases[] = {
        {"", "", {"7650", "7699", "7700", "7900"}},
        {"7699", "7700", {"7699", "7700"}},
        {"77", "", {"7650", "7699", "7700", "7900"}}, // a part code reads as the widest bound
        {"7701", "7999", {"7900"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + "-" + c.to);
        QStringList codes;
        for (const auto &a : nominalreports::bankRegister(common::DataConnection, c.from, c.to))
            codes << a.code;
        EXPECT_EQ(codes, c.codes);
    }
    print([&](reportout::RepPrint &rep) {
        nominalreports::Print_Bank_Register(rep, nominalreports::bankRegister(common::DataConnection, {}, {}),
                                            {}, {});
    });
    EXPECT_EQ(lineWith(QStringLiteral("From Bank:      To Bank: ")).cells.size(), 1);
    // The type follows from the code, with the split between 7699 and 7700: the two neighbours
    // print as an office and a client account.
    EXPECT_EQ(lineWith(QStringLiteral("7699  Office Last")).after(QStringLiteral("Type:")),
              "Office Bank Account");
    EXPECT_EQ(lineWith(QStringLiteral("7700  Client Current")).after(QStringLiteral("Type:")),
              "Client Bank Account");
    const int closed = indexOf(QStringLiteral("7900  Closed Deposit"));
    ASSERT_GE(closed, 0);
    // Taken from filledRows(), the same list indexOf() searches, so the position found for the
    // heading can be used to reach the rows below it.
    const QVector<PrintedRow> rows = filledRows();
    // The signatories share the rows of the bank details, one to a row, so the first stands beside
    // the branch and the fifth beside the closing date. The branch was not set, and its empty cell
    // is dropped.
    EXPECT_EQ(rows.at(closed + 1).cells, (QStringList{"Bank/Branch:", "Signatories:", "A Partner"}));
    EXPECT_EQ(rows.at(closed + 3).cells, (QStringList{"BIC/IBAN:", "NWBKGB2L / "}));
    EXPECT_EQ(rows.at(closed + 5).cells, (QStringList{"Date Closed:", "31/03/2010", "E Partner"}));
    // The rule alone, cut to its column.
    ASSERT_EQ(rows.at(closed + 6).cells.size(), 1);
    EXPECT_TRUE(rows.at(closed + 6).cells.first().startsWith(QStringLiteral("=========")));
    EXPECT_EQ(lineWith(QStringLiteral("7650  Office Current")).cells.size(), 4);
    EXPECT_EQ(indexOf(QStringLiteral("7805  Petty Cash")), -1);
}

// A bank account's saved sets and its register entry, its code asked and its sets written in other cases
// than the chart's, and the register in the codes' case-blind order ("765a" before "765B").
TEST_F(BankReportsTest, ABankCodeInAnotherCaseThanTheChartsIsTheSameAccount)
{
    // The order differs from a plain character sort, in which "765B" would come before "765a"
    // because capitals have lower codes than small letters.
    bank(QStringLiteral("7650"), QStringLiteral("Office Current"), 1, 0);
    bank(QStringLiteral("765a"), QStringLiteral("Mixed Bank"), 1, 0);
    bank(QStringLiteral("765B"), QStringLiteral("Second Bank"), 1, 0);
    saved(QStringLiteral("765A"), 3, QStringLiteral("B"), QStringLiteral("2026-03-31"),
          QStringLiteral("Balance"), 100);
    // The balance of period 3 is saved under "765A" and its cheque under "765a". Both must be
    // found together, whichever form is asked. Period 5 has a lodgement but no balance, and still
    // counts as saved.
    saved(QStringLiteral("765a"), 3, QStringLiteral("C"), QStringLiteral("2026-03-30"), QStringLiteral("CHQ"),
          5);
    saved(QStringLiteral("765A"), 5, QStringLiteral("L"), QStringLiteral("2026-05-30"), QStringLiteral("DEP"),
          7);
    QStringList codes;
    for (const auto &a : nominalreports::bankRegister(common::DataConnection, {}, {}))
        codes << a.code;
    EXPECT_EQ(codes, (QStringList{"7650", "765a", "765B"}));
    for (const QString &asked : {QStringLiteral("765a"), QStringLiteral("765A")}) {
        SCOPED_TRACE(asked.toStdString());
        codes.clear();
        for (const auto &a : nominalreports::bankRegister(common::DataConnection, asked, asked))
            codes << a.code;
        EXPECT_EQ(codes, QStringList{QStringLiteral("765a")});
        EXPECT_EQ(nominalreports::savedPeriods(common::DataConnection, asked), (QVector<int>{3, 5}));
        const nominalreports::SavedReconciliation r =
            nominalreports::savedReconciliation(common::DataConnection, asked, 3);
        EXPECT_EQ(r.description, QStringLiteral("Mixed Bank"));
        EXPECT_EQ(r.balance, platform::runtime::Currency::fromRaw(100 * 100));
        EXPECT_EQ(r.cheques, platform::runtime::Currency::fromRaw(5 * 100));
        // The balance line goes into its own field, so the cheque is the only item.
        EXPECT_EQ(r.items.size(), 1);
    }
}

// VAT payments

TEST_F(BankReportsTest, VatPaymentsListTheBankLinesOfVatAloneOnTheControlAccount)
{
    // A line is listed when it is a bank payment or receipt on 8200 with VAT and no net. Numbers
    // 2, 3, 4 and 7 each break one of these conditions: a net, no VAT, a journal type, another
    // account.
    struct Posted
    {
        int number;
        const char *type, *code;
        qint64 net, vat;
        const char *date;
        const char *details;
    } posted[] = {
        {1, "BP", "8200", 0, 250000, "2026-04-30", "VAT quarter 1"},
        {2, "BP", "8200", 100, 30000, "2026-04-01", "Has a net"},
        {3, "BP", "8200", 0, 0, "2026-04-02", "No VAT"},
        {4, "JD", "8200", 0, 40000, "2026-04-03", "Journal"},
        {5, "BR", "8200", 0, 30000, "2026-05-01", "Money back"},
        {6, "BP", "8200", 0, 1234567, "2026-01-31", nullptr}, // earlier, with no details
        {7, "BP", "8100", 0, 50000, "2026-04-04", "Other account"},
    };
    for (const Posted &p : posted) {
        line(p.number, 1, p.type, QString(), p.net, p.vat);
        // A null pointer becomes a null string here, which dated() stores as NULL, so number 6
        // also checks that a payment without details is still printed.
        dated(p.number, p.date, p.details ? QString::fromUtf8(p.details) : QString());
        nominalLine(p.number, 1, p.code, QStringLiteral("D"));
    }
    for (bool refunds : {true, false}) {
        SCOPED_TRACE(refunds);
        print([&](reportout::RepPrint &rep) {
            nominalreports::Print_Vat_Payments(rep, nominalreports::vatPayments(common::DataConnection),
                                               refunds);
        });
        EXPECT_GE(indexOf(refunds ? QStringLiteral("Refunds included") : QStringLiteral("Refunds excluded")),
                  0);
        const QVector<PrintedRow> rows = filledRows();
        const int earlier = indexOf(QStringLiteral("31/01/2026"));
        ASSERT_GE(earlier, 0);
        // Number 6 comes first because the list goes by date, not number. Its details cell is
        // empty and dropped, which leaves four cells where the next row has five.
        EXPECT_EQ(rows.at(earlier).cells, (QStringList{"31/01/2026", "6", "Payment", "12,345.67"}));
        EXPECT_EQ(rows.at(earlier + 1).cells,
                  (QStringList{"30/04/2026", "1", "VAT quarter 1", "Payment", "2,500.00"}));
        // The payments total is 12,345.67 + 2,500.00. The refund of 300.00 has its own total and
        // doesn't reduce this one, so the figure is the same with refunds in or out.
        EXPECT_EQ(lineWith(QStringLiteral("Total Payments")).after(QStringLiteral("Total Payments")),
                  "14,845.67");
        for (const char *never : {"Has a net", "No VAT", "Journal", "Other account"})
            EXPECT_EQ(indexOf(QString::fromUtf8(never)), -1) << never;
        // With refunds left out no such row exists, and the empty row from lineWith() gives an
        // empty text here.
        EXPECT_EQ(lineWith(QStringLiteral("Refund")).after(QStringLiteral("Refund")),
                  refunds ? "300.00" : "");
        EXPECT_EQ(indexOf(QStringLiteral("Total Refunds")) >= 0, refunds);
    }
}

TEST_F(BankReportsTest, EmptyVatListsStillCloseWithTheirTotals)
{
    // Nothing is posted, so the query returns no lines. The column headings and both totals must
    // print all the same, each total as 0.00.
    print([&](reportout::RepPrint &rep) {
        nominalreports::Print_Vat_Payments(rep, nominalreports::vatPayments(common::DataConnection), true);
    });
    EXPECT_EQ(lineWith(QStringLiteral("Total Payments")).after(QStringLiteral("Total Payments")), "0.00");
    EXPECT_EQ(lineWith(QStringLiteral("Total Refunds")).after(QStringLiteral("Total Refunds")), "0.00");
    EXPECT_EQ(lineWith(QStringLiteral("Date")).cells,
              (QStringList{"Date", "Number", "Details", "Type", "Amount"}));
}

} // namespace
