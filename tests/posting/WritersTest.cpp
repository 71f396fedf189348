// The ledger-line writers: what each statement stores and how each side moves a balance, and that no line
// or balance move is ever made for an account that does not exist.
#include "PostingFixture.h"

#include "datafiles/UpgradeSteps.h"
#include "posting/Codes.h"
#include "posting/LedgerLines.h"

using namespace postingtest;
using namespace posting;
using platform::db::TransactionGuard;

namespace {

// Checks the classes that write ledger lines and move balances, each on its own and through
// LedgerLines, which does both for one transaction line. The writers report trouble by throwing:
// MissingAccount for an unknown code and OverflowError for a value out of range. Most tests call
// them inside a TransactionGuard that is not committed, so leaving the scope rolls the work back
// and unbalanced or unlinked rows do not stay. Where a server may refuse a write only later, the
// test sends a further SELECT inside the same unit so that the error arrives where it is expected.
class WritersTest : public PostingTest
{
protected:
    // The matter and the supplier are the tests' own accounts and start with zero balances. The
    // nominal codes used below, such as 0100, 7500 and 8200, are not added here because the base
    // fixture already has them.
    void SetUp() override
    {
        PostingTest::SetUp();
        addMatter(QStringLiteral("ABC001001"));
        addSupplier(QStringLiteral("SUP001"));
    }
};

// Balance moves on their own break the invariant, so each case runs in a unit that is rolled back.
TEST_F(WritersTest, EachSideMovesItsOwnBalanceByTheAmount)
{
    // One balance move with the query that reads the balance it should affect. The change is
    // signed and in whole units, and zero means that the side must leave that balance alone.
    struct Case
    {
        const char *what;
        std::function<void()> move;
        QString balanceSql;
        QString key;
        qint64 change;
    };
    const QString office = QStringLiteral("SELECT Office_Bal FROM Matter_Details WHERE Number = ?");
    const QString client = QStringLiteral("SELECT Client_Bal FROM Matter_Details WHERE Number = ?");
    const QString time = QStringLiteral("SELECT Time_Bal FROM Matter_Details WHERE Number = ?");
    const QString nominal = QStringLiteral("SELECT Balance FROM Nominal WHERE Code = ?");
    const QString supplier = QStringLiteral("SELECT Balance FROM Creditors WHERE Reference = ?");
    const QString m = QStringLiteral("ABC001001");
    const QString s = QStringLiteral("SUP001");
    const QString n = QStringLiteral("0100");
    // The inner function is called after this one has returned, so it must hold its own copy of
    // side. The matter number can be captured by reference because it lives until the end of the
    // test.
    const auto matter = [&](Side side) { return [&, side] { MatterT().UpdateBalance(m, money(10), side); }; };
    // A matter number typed in another case than its row's moves that row's balance, on either engine.
    const auto typed = [&](Side side) {
        return [&, side] { MatterT().UpdateBalance(m.toLower(), money(10), side); };
    };
    const auto timeTyped = [&](Side side) {
        return [&, side] { TimeT().UpdateBalance(QStringLiteral("Abc001001"), money(10), side); };
    };
    const auto timeMove = [&](Side side) { return [&, side] { TimeT().UpdateBalance(m, money(10), side); }; };
    const auto nom = [&](Side side) { return [&, side] { NominalT().UpdateBalance(n, money(10), side); }; };
    const auto sup = [&](Side side) { return [&, side] { CreditorT().UpdateBalance(s, money(10), side); }; };
    // Debit raises an office, time, nominal or supplier balance, while for client money it is the
    // credit that raises it. The writers differ on a side that is not theirs: matter and time
    // leave the balance alone, but nominal and supplier take anything except Credit as a debit, so
    // OfficeDebit moves a nominal account by +10.
    const Case cases[] = {
        {"matter OD", matter(Side::OfficeDebit), office, m, 10},
        {"matter OC", matter(Side::OfficeCredit), office, m, -10},
        {"matter CC", matter(Side::ClientCredit), client, m, 10},
        {"matter CD", matter(Side::ClientDebit), client, m, -10},
        {"matter other side", matter(Side::Debit), office, m, 0},
        {"matter other side, client", matter(Side::Debit), client, m, 0},
        {"matter OD, its number in another case", typed(Side::OfficeDebit), office, m, 10},
        {"matter CD, its number in another case", typed(Side::ClientDebit), client, m, -10},
        {"time D", timeMove(Side::Debit), time, m, 10},
        {"time D, its number in another case", timeTyped(Side::Debit), time, m, 10},
        {"time C", timeMove(Side::Credit), time, m, -10},
        {"time other side", timeMove(Side::OfficeDebit), time, m, 0},
        {"nominal D", nom(Side::Debit), nominal, n, 10},
        {"nominal C", nom(Side::Credit), nominal, n, -10},
        {"nominal any other: a matter side", nom(Side::OfficeDebit), nominal, n, 10},
        {"supplier D", sup(Side::Debit), supplier, s, 10},
        {"supplier C", sup(Side::Credit), supplier, s, -10},
        {"supplier any other: a matter side", sup(Side::ClientCredit), supplier, s, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The guard belongs to one pass of the loop, so each move is undone before the next case
        // starts. Comparing with the balance read just before the move also keeps the cases
        // independent of the starting value.
        TransactionGuard unit(conn());
        const Currency before = balance(c.balanceSql, c.key);
        c.move();
        EXPECT_EQ(balance(c.balanceSql, c.key) - before, money(c.change));
    }
}

// A sum past the money range would be stored as a float; the move is refused and the balance stays as it was.
TEST_F(WritersTest, ABalanceMovePastTheRangeThrowsOverflowAndMovesNothing)
{
    // The pair of statements for one balance column: one reads it, the other forces it to a chosen
    // value without going through a writer.
    struct Account
    {
        QString read;
        QString setTo; // sets the balance: value, key
    };
    const Account office{QStringLiteral("SELECT Office_Bal FROM Matter_Details WHERE Number = ?"),
                         QStringLiteral("UPDATE Matter_Details SET Office_Bal = ? WHERE Number = ?")};
    const Account client{QStringLiteral("SELECT Client_Bal FROM Matter_Details WHERE Number = ?"),
                         QStringLiteral("UPDATE Matter_Details SET Client_Bal = ? WHERE Number = ?")};
    const Account time{QStringLiteral("SELECT Time_Bal FROM Matter_Details WHERE Number = ?"),
                       QStringLiteral("UPDATE Matter_Details SET Time_Bal = ? WHERE Number = ?")};
    const Account nominal{QStringLiteral("SELECT Balance FROM Nominal WHERE Code = ?"),
                          QStringLiteral("UPDATE Nominal SET Balance = ? WHERE Code = ?")};
    const Account supplier{QStringLiteral("SELECT Balance FROM Creditors WHERE Reference = ?"),
                           QStringLiteral("UPDATE Creditors SET Balance = ? WHERE Reference = ?")};
    struct Case
    {
        const char *what;
        // A reference, so it must name one of the Account variables above, which outlive the table
        // of cases.
        const Account &account;
        QString key;
        std::function<void(Currency)> move;
        Currency edge;
        Currency amount;
    };
    const QString m = QStringLiteral("ABC001001");
    const QString s = QStringLiteral("SUP001");
    const QString n = QStringLiteral("0100");
    // Five below the highest amount, so a move of +10 passes the limit by 5 while a move of -10
    // stays inside it. The bottom value mirrors this at the lowest amount.
    const Currency top = Currency::max() - money(5);
    const Currency bottom = Currency::min() + money(5);
    // Both directions are covered, and the sign of the amount counts as well as the side: a
    // nominal debit of -10 moves downwards and must fail at the bottom. The client credit case
    // starts at the maximum itself, where the smallest possible step is already too much.
    const Case cases[] = {
        {"matter OD up", office, m, [&](Currency a) { MatterT().UpdateBalance(m, a, Side::OfficeDebit); },
         top, money(10)},
        {"matter OC down", office, m, [&](Currency a) { MatterT().UpdateBalance(m, a, Side::OfficeCredit); },
         bottom, money(10)},
        {"matter CD down", client, m, [&](Currency a) { MatterT().UpdateBalance(m, a, Side::ClientDebit); },
         bottom, money(10)},
        {"matter CC by the least amount", client, m,
         [&](Currency a) { MatterT().UpdateBalance(m, a, Side::ClientCredit); }, Currency::max(),
         Currency::fromRaw(1)},
        {"time D up", time, m, [&](Currency a) { TimeT().UpdateBalance(m, a, Side::Debit); }, top, money(10)},
        {"nominal C down", nominal, n, [&](Currency a) { NominalT().UpdateBalance(n, a, Side::Credit); },
         bottom, money(10)},
        {"nominal D by a negative amount", nominal, n,
         [&](Currency a) { NominalT().UpdateBalance(n, a, Side::Debit); }, bottom, -money(10)},
        {"supplier D up", supplier, s, [&](Currency a) { CreditorT().UpdateBalance(s, a, Side::Debit); }, top,
         money(10)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TransactionGuard unit(conn()); // rolled back: the edge balances have no lines
        // The edge is set by plain SQL because reaching it through the writers would need amounts
        // near the limit themselves.
        conn().execute(c.account.setTo, {c.edge, c.key});
        // On a server the refusal comes with the unit's next statement that waits for an answer.
        EXPECT_THROW(
            {
                c.move(c.amount);
                conn().scalar(QStringLiteral("SELECT 1"));
            },
            platform::runtime::OverflowError);
        EXPECT_EQ(balance(c.account.read, c.key), c.edge);
        // Repeats the move with the sign reversed after the refusal. It shows that the unit can
        // still be used and that the limit is tested on the resulting sum: from the top value, max
        // - 5 - 10 is accepted.
        EXPECT_NO_THROW(c.move(-c.amount)) << "the other way is in range";
    }
}

// The one rule: each line moves its balance by the amount the invariant reads from its transaction line.
TEST_F(WritersTest, LedgerLinesMoveEachBalanceByWhatItsLineSays)
{
    // A nominal account of kind G is needed to show that the amount depends on the account's kind,
    // so one is added before the unit starts.
    conn().execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) "
                                  "VALUES ('0200', 'Gross income', 'G', 0)"));
    {
        TransactionGuard unit(conn());
        // The VAT of 20 comes before the net of 100, so the gross is 120. Every ledger line
        // written through this object takes its amount from these two values; the calls below give
        // just an account and a side.
        LedgerLines lines(conn(),
                          {QDate(2026, 6, 1), QStringLiteral("D"), QStringLiteral("R"), QStringLiteral("1"),
                           money(20), money(100), 1, 0, TransType::JournalDebit});
        lines.nominal(QStringLiteral("0100"), Side::Credit); // kind N: the net
        lines.nominal(QStringLiteral("0200"), Side::Debit);  // G: net + VAT
        lines.nominal(QStringLiteral("8200"), Side::Debit);  // V: the VAT
        // Balanced by the VAT suspense account twice, so the unit may commit.
        lines.nominal(QStringLiteral("7501"), Side::Credit);
        // The nominal moves are -100 + 120 + 20 - 20 - 20 = 0. With one suspense line fewer they
        // would be 20 out of balance at the commit.
        lines.nominal(QStringLiteral("7501"), Side::Credit);
        lines.matter(QStringLiteral("ABC001001"), Side::ClientCredit);
        lines.creditor(QStringLiteral("SUP001"), Side::Credit);
        // The values in braces are, in order, units, week number, fee earner, status, cost amount,
        // multiplier and actual time. None of them sets the balance move, which is the net of 100
        // from the transaction line.
        lines.time(QStringLiteral("ABC001001"), Side::Debit,
                   {1, 23, QStringLiteral("FE1"), TimeStatus::Unbilled, {}, 1, 6});
        // The refused line throws at once and does not spoil the unit: the lines before it are
        // still committed by the next statement.
        EXPECT_THROW(lines.nominal(QStringLiteral("1999"), Side::Debit), MissingAccount);
        unit.commit();
    }
    EXPECT_EQ(nominalBalance(QStringLiteral("0100")), money(-100));
    EXPECT_EQ(nominalBalance(QStringLiteral("0200")), money(120));
    EXPECT_EQ(nominalBalance(QStringLiteral("8200")), money(20));
    EXPECT_EQ(nominalBalance(QStringLiteral("7501")), money(-40));
    // The matter moves by the net of 100, whereas the supplier below moves by the gross, -(100 +
    // 20) = -120.
    EXPECT_EQ(clientBalance(QStringLiteral("ABC001001")), money(100));
    EXPECT_EQ(balance(QStringLiteral("SELECT Balance FROM Creditors WHERE Reference = ?"),
                      QStringLiteral("SUP001")),
              money(-120));
    EXPECT_EQ(balance(QStringLiteral("SELECT Time_Bal FROM Matter_Details WHERE Number = ?"),
                      QStringLiteral("ABC001001")),
              money(100));
}

TEST_F(WritersTest, BillStatusThreeLetsTheSideDecideAndOtherStatusesAreStoredAsGiven)
{
    // With BySide the stored value comes from the side: 0 for the office sides and 2 for the
    // client sides. A status given explicitly wins over the side, so BillCosts is stored as 5 on
    // both "CD" and "OD".
    const struct
    {
        const char *side;
        BillStatus given;
        int stored;
    } cases[] = {{"OD", BillStatus::BySide, 0},    {"OC", BillStatus::BySide, 0},
                 {"CD", BillStatus::BySide, 2},    {"CC", BillStatus::BySide, 2},
                 {"CD", BillStatus::BillCosts, 5}, {"OD", BillStatus::BillCosts, 5},
                 {"OC", BillStatus::Billed, 1}};
    // The matter lines are written without transaction lines to belong to, so the unit is left to
    // roll back.
    TransactionGuard unit(conn());
    qint32 number = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.side);
        // Each case uses its own transaction number, so the query that follows finds just the line
        // written here. The values in braces are the bill status, the bill number, the outstanding
        // net and VAT, and the supplier code.
        MatterT().AddTrans(QStringLiteral("ABC001001"), number, 0, sideCode(QLatin1String(c.side)),
                           {c.given, 7, money(1), money(2), QStringLiteral("SUP001")});
        const platform::db::Recordset rs =
            conn().query(QStringLiteral("SELECT * FROM MatterTrans WHERE TransLink = ?"), {number});
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.integer(QStringLiteral("BillStatus")), c.stored);
        EXPECT_EQ(rs.text(QStringLiteral("DebitCredit")), QString::fromLatin1(c.side));
        EXPECT_EQ(rs.integer(QStringLiteral("BillNumber")), 7);
        EXPECT_EQ(rs.currency(QStringLiteral("OutNet")), money(1));
        EXPECT_EQ(rs.currency(QStringLiteral("OutVat")), money(2));
        EXPECT_EQ(rs.text(QStringLiteral("SuppCode")), QStringLiteral("SUP001"));
        ++number;
    }
}

// A matter line that pays no supplier and a line with no VAT code are NULL on either engine, as a file has
// always stored them; lines a server stored as '' before are made so by the upgrade, and a code stays.
TEST_F(WritersTest, ALineWithNoSupplierOrVatCodeIsNullOnEitherEngine)
{
    {
        TransactionGuard unit(conn());
        // The VAT code is a null string and the VAT is zero, so the nominal accounts below move by
        // the net of 10 and balance each other, as the commit needs. No supplier is named on the
        // matter line.
        LedgerLines lines(conn(), {QDate(2026, 6, 1),
                                   QStringLiteral("Journal"),
                                   QStringLiteral("J"),
                                   QString(),
                                   {},
                                   money(10),
                                   1,
                                   0,
                                   TransType::JournalDebit});
        lines.matter(QStringLiteral("ABC001001"), Side::OfficeDebit);
        lines.nominal(QStringLiteral("7500"), Side::Debit);
        lines.nominal(QStringLiteral("0100"), Side::Credit);
        // Committed, unlike the units in most of these tests, because the upgrade further down has
        // to work on stored lines.
        unit.commit();
    }
    const auto nulls = [&] {
        return count(
            QStringLiteral("SELECT COUNT(*) FROM MatterTrans m INNER JOIN Transactions t ON t.Number = "
                           "m.TransLink AND t.SubNumber = m.SubLink WHERE m.SuppCode IS NULL AND "
                           "t.VatCode IS NULL"));
    };
    EXPECT_EQ(nulls(), 1);

    // Puts the empty strings in place of the NULLs, which recreates the stored form that the
    // upgrade has to turn back.
    conn().execute(QStringLiteral("UPDATE MatterTrans SET SuppCode = ''"));
    conn().execute(QStringLiteral("UPDATE Transactions SET VatCode = ''"));
    // This line carries a real supplier code, which the upgrade must not clear.
    conn().execute(QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, SuppCode) VALUES "
                                  "('ABC001001', 900, 0, 'SUP001')"));
    // The year end writes its opening-balance journal with '' on purpose.
    conn().execute(QStringLiteral("INSERT INTO Transactions (Details, Type, Reference, VatCode, Number, "
                                  "SubNumber) VALUES ('Opening Balance', 'JD', 'OBAL', '', 901, 1)"));
    // Forgets which upgrades have been done. Without this the upgrade could count as already made
    // and would leave the lines as they are.
    conn().execute(QStringLiteral("DELETE FROM UpgradeDone"));
    datafiles::Upgrade_Empty_Texts(conn(), common::DataPath);
    EXPECT_EQ(nulls(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MatterTrans WHERE SuppCode = 'SUP001'")), 1);
    // The opening-balance journal keeps its empty VAT code, although the ordinary transaction line
    // beside it was changed to NULL. A blanket update of the column would fail here.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number = 901 AND VatCode = ''")),
              1);

    // Made once: a start after it reads no ledger again, so an '' written since is left as it is.
    conn().execute(QStringLiteral("UPDATE MatterTrans SET SuppCode = '' WHERE TransLink = 900"));
    datafiles::Upgrade_Empty_Texts(conn(), common::DataPath);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MatterTrans WHERE SuppCode = ''")), 1);
    conn().execute(QStringLiteral("DELETE FROM MatterTrans WHERE TransLink = 900"));
    conn().execute(QStringLiteral("DELETE FROM Transactions WHERE Number = 901"));
}

TEST_F(WritersTest, TheTransactionLineKeepsTypeAndReferenceApartAndItsDateAsADate)
{
    TransactionGuard unit(conn());
    // The order of the arguments needs care: reference before VAT code, then VAT before net, then
    // number before sub number. Each neighbouring pair has different values here, so a swap inside
    // the writer shows up in the checks below.
    Transaction().AddTrans(QDate(2026, 5, 31), QStringLiteral("Fees"), QStringLiteral("CHQ 12"),
                           QStringLiteral("2"), money(20), money(100), 41, 3, TransType::BankPayment);
    const platform::db::Recordset rs = conn().query(QStringLiteral("SELECT * FROM Transactions"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("Type")), QStringLiteral("BP"));
    EXPECT_EQ(rs.text(QStringLiteral("Reference")), QStringLiteral("CHQ 12"));
    // Read as text on purpose, to show the stored form of the date, year first, which also sorts
    // in date order.
    EXPECT_EQ(rs.text(QStringLiteral("Date")), QStringLiteral("2026-05-31"));
    EXPECT_EQ(rs.text(QStringLiteral("VatCode")), QStringLiteral("2"));
    EXPECT_EQ(rs.currency(QStringLiteral("Vat")), money(20));
    EXPECT_EQ(rs.currency(QStringLiteral("Net")), money(100));
    EXPECT_EQ(rs.integer(QStringLiteral("Number")), 41);
    EXPECT_EQ(rs.integer(QStringLiteral("SubNumber")), 3);
}

// Each writer is called once with distinct values and its table is read back on the same
// connection, where the uncommitted rows can be seen. The exact count of one row per table shows
// that a writer adds a single line. The nominal line is also the one place here where
// Reversing::Yes is stored.
TEST_F(WritersTest, TheOtherLedgerLinesStoreWhatTheyAreGiven)
{
    TransactionGuard unit(conn());
    NominalT().AddTrans(QStringLiteral("8200"), 5, 1, Side::Credit, Reversing::Yes);
    CreditorT().AddTrans(QStringLiteral("SUP001"), 5, 1, Side::Debit, money(3));
    TimeT().AddTrans(QStringLiteral("ABC001001"), 5, 1, Side::Debit,
                     {4, 23, QStringLiteral("FE1"), TimeStatus::Unbilled, money(80), 2, 60});
    // Returns the key of the new cheque row, which is compared with IDNumber below, so a caller
    // can refer to the cheque without searching for it.
    const qint64 id = Cheques().AddCheque(QStringLiteral("7650"), QStringLiteral("A Payee"),
                                          QStringLiteral("R1"), QDate(2026, 6, 2), money(60),
                                          QStringLiteral("****"), QStringLiteral("N/A"), QString());
    EXPECT_GT(id, 0);

    platform::db::Recordset rs = conn().query(QStringLiteral("SELECT * FROM NominalTrans"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("NomCode")), QStringLiteral("8200"));
    EXPECT_EQ(rs.text(QStringLiteral("DebitCredit")), QStringLiteral("C"));
    EXPECT_TRUE(rs.yesNo(QStringLiteral("Reversing")));
    EXPECT_EQ(rs.integer(QStringLiteral("TransLink")), 5);
    EXPECT_EQ(rs.integer(QStringLiteral("SubLink")), 1);

    rs = conn().query(QStringLiteral("SELECT * FROM CreditorTrans"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.currency(QStringLiteral("Allocated")), money(3));
    EXPECT_EQ(rs.text(QStringLiteral("DebitCredit")), QStringLiteral("D"));

    rs = conn().query(QStringLiteral("SELECT * FROM TimeTrans"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.integer(QStringLiteral("Units")), 4);
    EXPECT_EQ(rs.integer(QStringLiteral("WeekNumber")), 23);
    EXPECT_EQ(rs.text(QStringLiteral("FeeEarner")), QStringLiteral("FE1"));
    EXPECT_EQ(rs.currency(QStringLiteral("CostAmount")), money(80));
    EXPECT_EQ(rs.integer(QStringLiteral("Multiplier")), 2);
    EXPECT_EQ(rs.integer(QStringLiteral("ActualTime")), 60);

    rs = conn().query(QStringLiteral("SELECT * FROM Cheques"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.integer(QStringLiteral("IDNumber")), id);
    EXPECT_EQ(rs.text(QStringLiteral("Payee")), QStringLiteral("A Payee"));
    EXPECT_EQ(rs.text(QStringLiteral("Account")), QStringLiteral("7650"));
    EXPECT_EQ(rs.text(QStringLiteral("Reference")), QStringLiteral("R1"));
    EXPECT_EQ(rs.date(QStringLiteral("Date")), QDate(2026, 6, 2));
    EXPECT_EQ(rs.currency(QStringLiteral("Amount")), money(60));
    EXPECT_EQ(rs.text(QStringLiteral("LedgerRef")), QStringLiteral("****"));
    EXPECT_EQ(rs.text(QStringLiteral("TransDetails")), QStringLiteral("N/A"));
    // A cheque starts as not printed without the caller having to say so.
    EXPECT_FALSE(rs.yesNo(QStringLiteral("Printed")));
}

TEST_F(WritersTest, NothingIsWrittenForAnAccountThatDoesNotExist)
{
    // The kind tells the catcher which sort of account was missing. Time lines and time balances
    // report a matter, since time is kept on the matter's record.
    struct Case
    {
        const char *what;
        std::function<void()> write;
        MissingAccount::Kind kind;
    };
    const QString gone = QStringLiteral("GONE");
    const Case cases[] = {
        {"matter line", [&] { MatterT().AddTrans(gone, 1, 0, Side::OfficeDebit, {}); },
         MissingAccount::Kind::Matter},
        {"matter balance", [&] { MatterT().UpdateBalance(gone, money(1), Side::ClientDebit); },
         MissingAccount::Kind::Matter},
        {"nominal line", [&] { NominalT().AddTrans(gone, 1, 0, Side::Debit, Reversing::No); },
         MissingAccount::Kind::Nominal},
        {"nominal balance", [&] { NominalT().UpdateBalance(gone, money(1), Side::Debit); },
         MissingAccount::Kind::Nominal},
        {"supplier line", [&] { CreditorT().AddTrans(gone, 1, 0, Side::Credit, {}); },
         MissingAccount::Kind::Supplier},
        {"supplier balance", [&] { CreditorT().UpdateBalance(gone, money(1), Side::Credit); },
         MissingAccount::Kind::Supplier},
        {"time line",
         [&] {
             TimeT().AddTrans(gone, 1, 0, Side::Debit, {1, 1, {}, TimeStatus::Unbilled, {}, 1, 1});
         },
         MissingAccount::Kind::Matter},
        {"time balance", [&] { TimeT().UpdateBalance(gone, money(1), Side::Debit); },
         MissingAccount::Kind::Matter},
    };
    // The cases share one unit, so each refusal must leave it usable for the next writer. The
    // tables are counted at the end, still inside the unit, which would show a line that had been
    // written before its refusal.
    TransactionGuard unit(conn());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A plain try block is used because the exception's contents are checked as well as its
        // type. Reaching ADD_FAILURE means that neither the write nor the query after it threw.
        // Other exception types are not caught here and fail the test.
        try {
            c.write();
            conn().scalar(QStringLiteral("SELECT 1")); // on a server the refusal comes with it
            ADD_FAILURE() << "no refusal";
        } catch (const MissingAccount &e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(e.account(), gone);
        }
    }
    for (const char *table : {"MatterTrans", "NominalTrans", "CreditorTrans", "TimeTrans"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))), 0)
            << table;
}

// The limit applies to the units as well as to the actual time. 32768 is one more than a signed
// 16-bit column can hold and is refused, while 32767 is stored unchanged. Counting the rows before
// the valid write shows that neither refused call left a line.
TEST_F(WritersTest, ATimeCountOutsideSixteenBitsIsRefusedBeforeAnythingIsWritten)
{
    TransactionGuard unit(conn());
    const QString m = QStringLiteral("ABC001001");
    EXPECT_THROW(TimeT().AddTrans(m, 1, 0, Side::Debit, {1, 1, {}, TimeStatus::Unbilled, {}, 1, 32768}),
                 platform::runtime::OverflowError);
    EXPECT_THROW(TimeT().AddTrans(m, 1, 0, Side::Debit, {40000, 1, {}, TimeStatus::Unbilled, {}, 1, 1}),
                 platform::runtime::OverflowError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TimeTrans")), 0);
    TimeT().AddTrans(m, 1, 0, Side::Debit, {1, 1, {}, TimeStatus::Unbilled, {}, 1, 32767});
    // The helper returns the single number its query gives, so here it reads the stored value and
    // not a number of rows.
    EXPECT_EQ(count(QStringLiteral("SELECT ActualTime FROM TimeTrans")), 32767);
}

// The matter and nominal account 0100 are set to status 'C' first, and both are still found, so a
// caller needing an open account must check the status itself. A lower-case matter number also
// matches. The codes next to the existing ones, such as 0101, show that the whole code has to
// agree.
TEST_F(WritersTest, AnExistCheckFindsACodeWhateverTheRecordsStatus)
{
    conn().execute(QStringLiteral("UPDATE Matter_Details SET Status = 'C'"));
    conn().execute(QStringLiteral("UPDATE Nominal SET Status = 'C' WHERE Code = '0100'"));
    EXPECT_TRUE(MatterT().MatterExist(QStringLiteral("ABC001001")));
    EXPECT_TRUE(MatterT().MatterExist(QStringLiteral("abc001001")))
        << "codes are compared as the file compares them";
    EXPECT_FALSE(MatterT().MatterExist(QStringLiteral("ABC001002")));
    EXPECT_TRUE(NominalT().NominalExist(QStringLiteral("0100")));
    EXPECT_FALSE(NominalT().NominalExist(QStringLiteral("0101")));
    EXPECT_TRUE(CreditorT().CreditorExist(QStringLiteral("SUP001")));
    EXPECT_FALSE(CreditorT().CreditorExist(QStringLiteral("SUP002")));
}

} // namespace
