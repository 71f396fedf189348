// The bank reconciliation statement and the reconciled items: which accounts and items each takes, in
// which order, and the figures of the statement.
#include "VatBankFixture.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/printer/Surface.h"
#include "reportout/RepPrint.h"
#include "reports/nominal/BankRecReports.h"
#include "reports/nominal/VatReturn.h"

using namespace vatbanktest;
using nominalreports::BankStatement;
using nominalreports::ReconciledBy;
using nominalreports::ReconciledCriteria;

namespace {

// Checks the bank reconciliation statement and the list of reconciled items, both as data and as
// printed. SetUp puts four known accounts in the Nominal table and each test adds its own bank
// items. The print helpers load the data, print it to a measuring surface and finish with
// EndPrint, after which printed() gives the lines to compare. Amounts are passed to the helpers in
// cents and stored as hundredths of a cent.
class BankRecReportsTest : public VatBankTest
{
protected:
    void SetUp() override
    {
        VatBankTest::SetUp();
        // The four cover the cases that matter: a bank account in credit (1000.00), one overdrawn
        // (-50.00), one that isn't a bank account, and a closed one with nothing in it.
        account("7650", "Office Bank", 1, 100000);
        account("7700", "Client Bank", 1, -5000);
        account("7800", "Petty Cash", 0, 2000);
        account("7900", "Closed Deposit", 1, 0, "C");
    }
    void account(const QString &code, const QString &description, int bank, qint64 balanceCents,
                 const QString &status = QStringLiteral("O"))
    {
        // The account's row as a new one, in place of what the initial data made.
        db().execute(QStringLiteral("DELETE FROM Nominal WHERE Code = ?"), {code});
        db().execute(QStringLiteral("INSERT INTO Nominal (Code, Description, Balance, BankAccount, "
                                    "Status, TransType) VALUES (?, ?, ?, ?, ?, 'G')"),
                     {code, description, balanceCents * 100, bank, status});
    }
    // Type C is a cheque and L a lodgement, and both are given as positive amounts: the type alone
    // decides whether one is added or deducted. A period or date left out is stored as null.
    void item(int number, const QString &bank, const QString &type, const QString &date, const QString &ref,
              qint64 cents, bool reconciled = false, const QVariant &period = {},
              const QVariant &recDate = {})
    {
        db().execute(QStringLiteral("INSERT INTO BankRec (Number, BankCode, Ref, Amount, Type, Date, "
                                    "Reconciled, RecPeriod, RecDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {number, bank, ref, cents * 100, type, date, reconciled ? 1 : 0, period, recDate});
    }
    // PrintObj must be set before DoHeader, which begins the printing. rep keeps only a pointer,
    // so the surface has to outlive it.
    void startReport(reportout::RepPrint &rep, platform::printer::MeasuringSurface &surface)
    {
        rep.PrintObj = &surface;
        rep.LeftMargin = 250;
        rep.RightMargin = 200;
        rep.DoHeader();
    }
    void printStatement(const QString &from, const QString &to)
    {
        // Declared before rep, so it is destroyed after it and the pointer in rep stays good to
        // the end.
        platform::printer::MeasuringSurface surface;
        reportout::RepPrint rep;
        startReport(rep, surface);
        // The 3 is the period named in the statement's heading.
        nominalreports::Print_Bank_Rec_Statement(
            rep, nominalreports::bankStatements(common::DataConnection, from, to), 3);
        rep.EndPrint();
    }
    QStringList printItems(const ReconciledCriteria &c)
    {
        platform::printer::MeasuringSurface surface;
        reportout::RepPrint rep;
        startReport(rep, surface);
        nominalreports::Print_Reconciled_Items(rep,
                                               nominalreports::reconciledItems(common::DataConnection, c), c);
        rep.EndPrint();
        // Items are picked out by their reference, in the order printed. The limit of three
        // characters keeps longer words that begin with R out of the list, so test items need
        // short references such as R1.
        QStringList refs;
        for (const PrintedLine &l : printed())
            for (const QString &cell : l.cells)
                if (cell.startsWith(QLatin1Char('R')) && cell.size() <= 3)
                    refs << cell;
        return refs;
    }
};

TEST_F(BankRecReportsTest, StatementBalanceComesFromTheNominalBalanceAndWhatIsOutstanding)
{
    item(1, "7650", "C", "2026-03-02", "CHQ2", 3000);
    item(2, "7650", "C", "2026-03-01", "CHQ1", 2000);
    item(3, "7650", "L", "2026-03-01", "DEP1", 40000);
    // Already reconciled, so it must not count: with it the cheques would come to 57.00 instead of
    // 50.00.
    item(4, "7650", "C", "2026-02-01", "OLD", 700, true);
    item(5, "7700", "L", "2026-03-05", "DEP2", 1000);
    const QVector<BankStatement> list = nominalreports::bankStatements(common::DataConnection, {}, {});
    // Stops the test here if it fails, since the at() calls below need all three accounts.
    ASSERT_EQ(list.size(), 3) << "bank accounts only, closed ones included";
    EXPECT_EQ(list.at(0).code, QStringLiteral("7650"));
    EXPECT_EQ(list.at(2).code, QStringLiteral("7900"));
    struct Case
    {
        // Position in list, not an account code. The amounts after it are in cents.
        int account;
        qint64 cheques, lodgements, statement;
    };
    // 1000.00 + 50.00 - 400.00; -50.00 - 10.00
    const Case cases[] = {{0, 5000, 40000, 65000}, {1, 0, 1000, -6000}, {2, 0, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.account);
        const BankStatement &s = list.at(c.account);
        // fromRaw takes hundredths of a cent, so 5000 cents becomes 500000, which is 50.00.
        EXPECT_EQ(s.cheques, nominalreports::Money::fromRaw(c.cheques * 100));
        EXPECT_EQ(s.lodgements, nominalreports::Money::fromRaw(c.lodgements * 100));
        EXPECT_EQ(s.statementBalance(), nominalreports::Money::fromRaw(c.statement * 100));
    }
    // Both ends of the range are inclusive, so one code at both ends gives that one account.
    EXPECT_EQ(
        nominalreports::bankStatements(common::DataConnection, QStringLiteral("7700"), QStringLiteral("7700"))
            .size(),
        1);
    // 7800 lies in this range but isn't a bank account, so the result is empty.
    EXPECT_TRUE(
        nominalreports::bankStatements(common::DataConnection, QStringLiteral("7800"), QStringLiteral("7810"))
            .isEmpty());
}

TEST_F(BankRecReportsTest, StatementListsChequesThenLodgementsAndClosesOnTheNominalBalance)
{
    item(1, "7650", "C", "2026-03-02", "CHQ3", 3000);
    item(2, "7650", "C", "2026-03-01", "CHQ2", 2000);
    // Same day as CHQ2 but with a higher number. It is expected after CHQ2, so items of one day
    // are not sorted by reference.
    item(6, "7650", "C", "2026-03-01", "CHQ1", 500);
    item(3, "7650", "L", "2026-03-01", "DEP1", 40000);
    printStatement(QStringLiteral("7650"), QStringLiteral("7650"));
    QStringList order;
    // Keeps the captions and references and leaves the amounts out, so order shows only the
    // sequence of the block.
    for (const PrintedLine &l : printed())
        for (const QString &cell : l.cells)
            if (cell.startsWith(QStringLiteral("CHQ")) || cell.startsWith(QStringLiteral("DEP")) ||
                cell.startsWith(QLatin1Char('(')) || cell.startsWith(QStringLiteral("Balance")))
                order << cell;
    EXPECT_EQ(order, (QStringList{"Balance as per bank statement", "(negative balance = overdraft)",
                                  "(Add)/Deduct outstanding cheques", "CHQ2", "CHQ1", "CHQ3",
                                  "(Deduct)/Add outstanding lodgements", "DEP1",
                                  "Balance as per Nominal Bank Account"}));
    // The nominal balance of 1000.00, plus 55.00 of cheques the bank hasn't paid yet, less 400.00
    // of lodgements it hasn't credited.
    EXPECT_EQ(
        lineWith(QStringLiteral("Balance as per bank statement")).after("Balance as per bank statement"),
        QStringLiteral("655.00"));
    // The statement has to work its way back to the books: 600.00 after the cheques, plus the
    // lodgements of 400.00.
    EXPECT_EQ(lineWith(QStringLiteral("Balance as per Nominal Bank Account"))
                  .after("Balance as per Nominal Bank Account"),
              QStringLiteral("1000.00"));
    // The cheques' sub-total and the figure after them: 55.00, then 655.00 - 55.00.
    EXPECT_EQ(linesWith(QStringLiteral("55.00")), 1);
    EXPECT_EQ(linesWith(QStringLiteral("600.00")), 1);
    EXPECT_EQ(lineWith(QStringLiteral("Bank reconciliation statement at end of period 3")).page, 1);
}

TEST_F(BankRecReportsTest, AccountWithoutOutstandingItemsStillPrintsItsWholeBlock)
{
    struct Case
    {
        const char *name;
        std::vector<const char *> types;
        QStringList cells;
    };
    // Account 7700 stands at -50.00. With one lodgement of 10.00 the bank shows -60.00, and no
    // cheques leave it at -60.00. With one cheque the bank shows -40.00, and deducting the cheque
    // gives -50.00. A side without items still prints its caption and a 0.00.
    const Case cases[] = {
        {"none",
         {},
         {"(Add)/Deduct outstanding cheques", "0.00", "-50.00", "(Deduct)/Add outstanding lodgements",
          "0.00"}},
        {"only lodgements",
         {"L"},
         {"(Add)/Deduct outstanding cheques", "0.00", "-60.00", "(Deduct)/Add outstanding lodgements",
          "10.00"}},
        {"only cheques",
         {"C"},
         {"(Add)/Deduct outstanding cheques", "10.00", "-50.00", "(Deduct)/Add outstanding lodgements",
          "0.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the items of the case before must go or they would add
        // to the totals.
        db().execute(QStringLiteral("DELETE FROM BankRec"));
        int number = 1;
        for (const char *type : c.types)
            item(number++, "7700", QString::fromLatin1(type), "2026-03-01", "X1", 1000);
        printStatement(QStringLiteral("7700"), QStringLiteral("7700"));
        const QVector<PrintedLine> rows = printed();
        const int from = indexOf(QStringLiteral("(Add)/Deduct outstanding cheques"));
        ASSERT_GE(from, 0);
        QStringList seen;
        // Starts at the cheques caption, so the balance as per bank statement, printed above it,
        // is not collected.
        for (int i = from; i < rows.size(); ++i)
            for (const QString &cell : rows.at(i).cells)
                if (cell.startsWith(QLatin1Char('(')) ||
                    (cell.contains(QLatin1Char('.')) && !cell.contains('/')))
                    seen << cell;
        seen.removeAll(QStringLiteral("10.00")); // the item's own value
        // removeAll took every 10.00 out of seen, the sub-total as well as the item, so the
        // expected cells must lose theirs too.
        QStringList want = c.cells;
        want.removeAll(QStringLiteral("10.00"));
        // Each case closes on the nominal balance, whatever is outstanding.
        want << QStringLiteral("-50.00");
        EXPECT_EQ(seen, want);
    }
}

TEST_F(BankRecReportsTest, OneAccountAPage)
{
    // Empty codes take every bank account. The closed one has neither balance nor items and still
    // gets its own page, while 7800 prints nowhere.
    printStatement({}, {});
    EXPECT_EQ(lineWith(QStringLiteral("Bank Account: 7650  Office Bank")).page, 1);
    EXPECT_EQ(lineWith(QStringLiteral("Bank Account: 7700  Client Bank")).page, 2);
    EXPECT_EQ(lineWith(QStringLiteral("Bank Account: 7900  Closed Deposit")).page, 3);
    EXPECT_EQ(linesWith(QStringLiteral("Bank Account: 7800  Petty Cash")), 0);
}

TEST_F(BankRecReportsTest, ReconciledItemsBySelectionAndOrder)
{
    // The numbers, entry dates, reconciliation dates and periods each give a different order, so
    // sorting by the wrong one shows. R4 is not reconciled and R5 belongs to another bank, so
    // neither may ever appear. R6 is reconciled but has no period.
    item(1, "7650", "L", "2026-03-05", "R1", 1000, true, 3, "2026-04-02");
    item(2, "7650", "C", "2026-03-01", "R2", 2000, true, 4, "2026-04-01");
    item(3, "7650", "C", "2026-03-01", "R3", 3000, true, 2, "2026-04-03");
    item(4, "7650", "C", "2026-03-02", "R4", 4000, false);
    item(5, "7700", "L", "2026-03-02", "R5", 5000, true, 3, "2026-04-02");
    item(6, "7650", "L", "2026-06-01", "R6", 6000, true, {}, "2026-06-02");
    struct Case
    {
        const char *name;
        ReconciledBy by;
        const char *from, *to;
        QStringList refs;
    };
    // R2 and R3 were entered on the same day and come by number. Starting at 02/03/2026 drops
    // both. Reconciled up to 30/04/2026 leaves out R6, which was reconciled on 2 June. By period
    // R6 is missing even when the range is open, because it has no period to compare.
    const Case cases[] = {
        {"entered, open", ReconciledBy::DateEntered, "", "", {"R2", "R3", "R1", "R6"}},
        {"entered from 02/03", ReconciledBy::DateEntered, "02/03/2026", "", {"R1", "R6"}},
        {"reconciled", ReconciledBy::DateReconciled, "", "30/04/2026", {"R2", "R1", "R3"}},
        {"period, open", ReconciledBy::PeriodReconciled, "", "", {"R3", "R1", "R2"}},
        {"period 3 to 4", ReconciledBy::PeriodReconciled, "3", "4", {"R1", "R2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReconciledCriteria criteria;
        criteria.bank = QStringLiteral("7650");
        criteria.by = c.by;
        // Both ends are passed as typed text, and criteria.by decides whether they are read as
        // dates or as periods.
        criteria.fromText = QString::fromLatin1(c.from);
        criteria.toText = QString::fromLatin1(c.to);
        EXPECT_EQ(printItems(criteria), c.refs);
    }
}

// A bank's items written in another case than its account's code are its items, and the accounts come in
// the code's case-blind order ("765a" before "765B"), as on one computer.
TEST_F(BankRecReportsTest, ItemsWrittenInAnotherCaseThanTheirAccountAreItsItems)
{
    account("765a", "Mixed Bank", 1, 1000);
    account("765B", "Second Bank", 1, 0);
    // Two of the three items use 765A while the account is 765a, so an exact comparison would lose
    // the cheque and the reconciled item.
    item(1, "765A", "C", "2026-03-02", "CHQ1", 3000);
    item(2, "765a", "L", "2026-03-01", "DEP1", 10000);
    item(3, "765A", "L", "2026-03-05", "R1", 500, true, 3, "2026-04-02");
    QStringList codes;
    for (const BankStatement &s : nominalreports::bankStatements(common::DataConnection, {}, {}))
        codes << s.code;
    // 7650 comes before both, as a digit sorts before letters.
    EXPECT_EQ(codes, (QStringList{"7650", "765a", "765B", "7700", "7900"}));
    for (const char *bound : {"765a", "765A"}) {
        SCOPED_TRACE(bound);
        const QVector<BankStatement> list = nominalreports::bankStatements(
            common::DataConnection, QLatin1String(bound), QLatin1String(bound));
        ASSERT_EQ(list.size(), 1);
        // The code comes back as the account has it, not as the range was typed.
        EXPECT_EQ(list.at(0).code, QStringLiteral("765a"));
        EXPECT_EQ(list.at(0).cheques, nominalreports::Money::fromRaw(3000 * 100));
        EXPECT_EQ(list.at(0).lodgements, nominalreports::Money::fromRaw(10000 * 100));
        // The cheque and the lodgement. R1 is reconciled and belongs to the other report, so it is
        // no third item here.
        EXPECT_EQ(list.at(0).items.size(), 2);
        ReconciledCriteria criteria;
        criteria.bank = QLatin1String(bound);
        // Only the bank is set, with the selection and its ends left at their defaults. R1 is the
        // one reconciled item of this bank.
        EXPECT_EQ(printItems(criteria), QStringList{QStringLiteral("R1")});
    }
}

TEST_F(BankRecReportsTest, ReconciledItemsPutLodgementsAndChequesInTheirColumns)
{
    item(1, "7650", "L", "2026-03-05", "R1", 1000, true, 3, "2026-04-02");
    // Has no period, so it is missing from the first list below and needs the selection by date
    // entered to be printed.
    item(2, "7650", "C", "2026-03-06", "R2", 2000, true, {}, "2026-04-01");
    ReconciledCriteria criteria;
    criteria.bank = QStringLiteral("7650");
    criteria.by = ReconciledBy::PeriodReconciled;
    printItems(criteria);
    // With both ends empty the heading keeps its words and simply shows nothing after them.
    EXPECT_EQ(lineWith(QStringLiteral("List of reconciled items reconciled from period :  To: ")).page, 1);
    const PrintedLine lodgement = lineWith(QStringLiteral("R1"));
    EXPECT_EQ(lodgement.cells, (QStringList{"05/03/2026", "R1", "10.00", "3", "02/04/2026"}));
    criteria.by = ReconciledBy::DateEntered;
    // The list is printed again because printed() is to show the new selection. lodged is then
    // read from the same printout as cheque, so their positions can be compared.
    printItems(criteria);
    const PrintedLine cheque = lineWith(QStringLiteral("R2"));
    // Four cells where the lodgement has five: an item without a period prints no cell for it.
    EXPECT_EQ(cheque.cells, (QStringList{"06/03/2026", "R2", "20.00", "01/04/2026"}));
    const PrintedLine lodged = lineWith(QStringLiteral("R1"));
    // The sizes are settled first so that xs.at(2) is sure to exist. Position 2 is the amount in
    // both rows, and as the cells alone don't tell which column it stands in, the horizontal
    // positions are compared.
    ASSERT_EQ(lodged.xs.size(), 5);
    ASSERT_EQ(cheque.xs.size(), 4);
    EXPECT_LT(lodged.xs.at(2), cheque.xs.at(2)) << "the cheque column stands right of the lodgement column";
}

} // namespace
