// The posters at the edges: a one-cheque batch posted again after a stop, amounts and totals past the money
// range, balances that would leave it, and rows the windows never make, which must still keep every stored
// balance equal to its lines.
#include "PostingFixture.h"

#include "posting/ClientBatchPoster.h"
#include "posting/Codes.h"
#include "posting/NominalBatchPoster.h"
#include "posting/SupplierBatchPoster.h"
#include "posting/TimePosting.h"

#include <functional>

using namespace postingtest;
using namespace posting;

namespace {

const QString kExpense = QStringLiteral("1200");
const QString kSupplier = QStringLiteral("SUP001");
// The tests build their edge cases around this value with subtractions such as kMax - money(5),
// which stay inside the range.
const Currency kMax = Currency::max();

class PostingEdgesTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        addMatter(kM1);
        addMatter(kM2);
        addSupplier(kSupplier);
        // The two accounts differ in kind: 1200 counts the net of its lines, 0200 counts Net +
        // Vat.
        conn().execute(
            QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) "
                           "VALUES ('1200', 'Stationery', 'N', 0), ('0200', 'Gross income', 'G', 0)"));
    }
    static qint64 chequeCount() { return count(QStringLiteral("SELECT COUNT(*) FROM Cheques")); }
    // No lines, cheques or balances: each case of a table starts from nought.
    static void clearLedgers()
    {
        // Lines and balances must be cleared together, since the ledger check would report either
        // one left without the other. The accounts, matters and supplier stay.
        for (const char *table :
             {"NominalTrans", "MatterTrans", "CreditorTrans", "TimeTrans", "Transactions", "Cheques"})
            conn().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        conn().execute(QStringLiteral("UPDATE Nominal SET Balance = 0"));
        conn().execute(QStringLiteral("UPDATE Creditors SET Balance = 0"));
        conn().execute(
            QStringLiteral("UPDATE Matter_Details SET Office_Bal = 0, Client_Bal = 0, Time_Bal = 0"));
    }
};

using Poster = std::function<BatchResult(EntryBatch &)>;

// Wraps one poster with its fixed arguments, so that the same test body can run for each of them.
struct OneChequePoster
{
    const char *what;
    QString account; // of every row
    Poster post;
};

// Has to stay below kExpense: globals of one file are built from top to bottom, and this table
// copies that string.
const OneChequePoster kOneChequePosters[] = {
    {"client", kM1,
     [](EntryBatch &b) {
         return Post_Client_Batch(b, TransType::BankPayment, FixedNominal::OfficeControl,
                                  QStringLiteral("7650"), {.oneForBatch = true});
     }},
    {"nominal", kExpense,
     [](EntryBatch &b) {
         return Post_Nominal_Batch(b, TransType::BankPayment, FixedNominal::OfficeControl,
                                   QStringLiteral("7650"), {.oneForBatch = true});
     }},
};

// The first run commits row 1, queues a cheque for its 10 and stops at the lock on row 2. The
// second run finds only REF2 and REF3, yet its cheque for 20 + 30 must still show the payee and
// reference of the row that has gone. These details therefore have to outlive the row they came
// from.
TEST_F(PostingEdgesTest, AOneChequeBatchPostedAgainAfterAStopPaysTheFirstRowsPayee)
{
    for (const OneChequePoster &p : kOneChequePosters) {
        SCOPED_TRACE(p.what);
        clearLedgers();
        EntryBatch batch =
            batchOf({{p.account, 10, 0, QStringLiteral("P Payee")}, {p.account, 20}, {p.account, 30}});
        {
            // The block ends this plan before the batch is posted again, so the second run meets
            // no planned lock.
            const FailingWrites fail({2}, ErrorCategory::TableLocked);
            messages().answer(MsgResult::vbCancel, kTableLocked);
            const BatchResult stopped = p.post(batch);
            ASSERT_TRUE(stopped.stopped);
            ASSERT_NE(stopped.singleCheque, 0);
        }
        ASSERT_EQ(references(batch), (QStringList{"REF2", "REF3"}));
        const BatchResult again = p.post(batch);
        EXPECT_EQ(again.postedCount(), 2);
        ASSERT_NE(again.singleCheque, 0) << "the rest of the batch queued no cheque";
        // Looked up by its number, because the cheque of the stopped run is still in the table;
        // the count at the end expects both.
        const platform::db::Recordset cheque =
            conn().query(QStringLiteral("SELECT * FROM Cheques WHERE IDNumber = ?"), {again.singleCheque});
        EXPECT_EQ(cheque.currency(QStringLiteral("Amount")), money(50));
        EXPECT_EQ(cheque.text(QStringLiteral("Payee")), QStringLiteral("P Payee"));
        EXPECT_EQ(cheque.text(QStringLiteral("Reference")), QStringLiteral("REF1"));
        EXPECT_EQ(cheque.date(QStringLiteral("Date")), QDate(2026, 6, 1));
        EXPECT_EQ(chequeCount(), 2);
    }
}

// A row with its account, Net and Vat in raw money.
struct RawRow
{
    QString account;
    Currency net;
    Currency vat;
};

// batchOf takes amounts in whole units, which cannot express kMax, so the rows are built with
// zeros and then overwritten in the same order. Gross is left at 0 because a sum like kMax + 1 has
// no Currency value. An overflow in these tests must therefore come from Net and Vat or from a
// running total.
EntryBatch rawBatchOf(const QVector<RawRow> &rows)
{
    QVector<BatchEntry> entries;
    for (const RawRow &r : rows)
        entries.append({r.account, 0, 0, QStringLiteral("P Payee")});
    EntryBatch batch = batchOf(entries);
    for (int i = 0; i < rows.size(); ++i) {
        batch.row(i).Net = rows.at(i).net;
        batch.row(i).Vat = rows.at(i).vat;
        batch.row(i).Gross = money(0);
    }
    return batch;
}

// The first row of each case is sound and the second cannot be posted. The refusal has to come as
// a row result and not as an exception, and before a transaction number is used.
TEST_F(PostingEdgesTest, AnAmountOrChequeTotalPastTheRangeRefusesItsRowBeforeItTakesANumber)
{
    struct Case
    {
        const char *what;
        QVector<RawRow> rows;
        Poster post;
        bool oneCheque;
    };
    const auto client = [](bool one) {
        // Captures one by value, since the returned function is called after the outer one has
        // ended.
        return [one](EntryBatch &b) {
            return Post_Client_Batch(b, TransType::BankPayment, FixedNominal::OfficeControl,
                                     QStringLiteral("7650"), {.perEntry = !one, .oneForBatch = one});
        };
    };
    // Net + Vat overflows within one row at kMax + 1. In the cheque total case each row fits by
    // itself, but kMax - 10 and 20 together pass the range by 10. The first case has a third,
    // sound row to show that the run does not go on after the refusal.
    const Case cases[] = {
        {"client, Net + Vat",
         {{kM1, money(10), {}}, {kM2, kMax, money(1)}, {kM1, money(5), {}}},
         client(true),
         true},
        {"client, the cheque total", {{kM1, kMax - money(10), {}}, {kM2, money(20), {}}}, client(true), true},
        {"nominal, Net + Vat",
         {{kExpense, money(10), {}}, {kExpense, kMax, money(1)}},
         [](EntryBatch &b) {
             return Post_Nominal_Batch(b, TransType::BankPayment, FixedNominal::OfficeControl,
                                       QStringLiteral("7650"), {.oneForBatch = true});
         },
         true},
        {"supplier, Net + Vat",
         {{kM1, money(10), {}}, {kM2, kMax, money(1)}},
         [](EntryBatch &b) {
             // An invoice batch belongs to one supplier, so the supplier is passed to the call and
             // the rows name matters.
             return Post_Supplier_Batch(b, TransType::SupplierInvoice, kSupplier, 1, {.perEntry = true});
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clearLedgers();
        EntryBatch batch = rawBatchOf(c.rows);
        const qint64 number = nextTransNumber();
        BatchResult result;
        ASSERT_NO_THROW(result = c.post(batch));
        // Two results in each case, also in the one with three rows, whose last row stays in the
        // batch untried.
        ASSERT_EQ(result.rows.size(), 2);
        EXPECT_EQ(result.rows.at(0).outcome, RowOutcome::Posted);
        EXPECT_EQ(result.rows.at(1).outcome, RowOutcome::StoppedByError);
        EXPECT_EQ(result.rows.at(1).errorNumber, platform::runtime::OverflowError::Number);
        EXPECT_TRUE(result.stopped);
        // Exactly one number has been used, by the posted row.
        EXPECT_EQ(nextTransNumber(), number + 1) << "the refused row took a number";
        EXPECT_EQ(batch.usedRows(), c.rows.size() - 1) << "only the posted row leaves the batch";
        // The first rows carry no VAT, so the net is the whole cheque. Both sides are compared as
        // raw stored units.
        EXPECT_EQ(count(QStringLiteral("SELECT SUM(Amount) FROM Cheques")), c.rows.at(0).net.raw())
            << "the committed row lost its cheque";
        expectLedgerInvariant(conn());
    }
}

// Here each row's own amounts fit, and it is the balance they are added to that would overflow.
// The row has to be undone as a whole, with the balance left as the first row made it.
TEST_F(PostingEdgesTest, ABalanceThatWouldLeaveTheRangeRollsItsRowBackAndStaysReadable)
{
    struct Case
    {
        const char *what;
        QVector<RawRow> rows; // the first brings a balance to the edge, the second would pass it
        Poster post;
        std::function<Currency()> balance;
    };
    // In the bank case the second row is split into 5 and 5 on purpose: the expense takes only the
    // nets and ends at exactly kMax, while the bank pays the gross and would reach -(kMax + 5). So
    // it is the bank's side that refuses the row.
    const Case cases[] = {
        {"matter office balance",
         {{kM1, kMax - money(5), {}}, {kM1, money(10), {}}},
         [](EntryBatch &b) {
             return Post_Client_Batch(b, TransType::MiscCharge, FixedNominal::OfficeControl,
                                      QStringLiteral("0100"), ChequeOptions{});
         },
         [] { return officeBalance(kM1); }},
        {"bank balance below the range",
         {{kExpense, kMax - money(5), {}}, {kExpense, money(5), money(5)}},
         [](EntryBatch &b) {
             return Post_Nominal_Batch(b, TransType::BankPayment, FixedNominal::OfficeControl,
                                       QStringLiteral("7650"), ChequeOptions{});
         },
         [] { return nominalBalance(QStringLiteral("7650")); }},
        {"supplier balance",
         {{kExpense, kMax - money(5), {}}, {kExpense, money(10), {}}},
         [](EntryBatch &b) {
             // The rows name nominal accounts here, while the balance under test is that of the
             // supplier passed to the call.
             return Post_Supplier_Batch(b, TransType::SupplierCredit, kSupplier, 2, ChequeOptions{});
         },
         [] {
             return balance(QStringLiteral("SELECT Balance FROM Creditors WHERE Reference = ?"), kSupplier);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clearLedgers();
        EntryBatch batch = rawBatchOf(c.rows);
        const BatchResult result = c.post(batch);
        ASSERT_EQ(result.rows.size(), 2);
        EXPECT_EQ(result.rows.at(0).outcome, RowOutcome::Posted);
        EXPECT_EQ(result.rows.at(1).outcome, RowOutcome::StoppedByError);
        EXPECT_EQ(result.rows.at(1).errorNumber, platform::runtime::OverflowError::Number);
        // The refused row must leave no open transaction behind, or the next posting would start
        // inside it.
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_EQ(batch.usedRows(), 1);
        Currency after;
        ASSERT_NO_THROW(after = c.balance()) << "the balance was stored as something no read takes";
        // The edge is reached from either side, so the sign is removed first. The bank, for one,
        // stands at -(kMax - 5).
        EXPECT_EQ(after.raw() < 0 ? -after : after, kMax - money(5));
        expectLedgerInvariant(conn());
    }
}

TEST_F(PostingEdgesTest, TimeBeyondTheRangeIsRefusedAndTheTimeBalanceStaysReadable)
{
    // Brings the time balance to 5 below the limit. Time is posted entry by entry, so there is no
    // batch to look at, and the entry's own result tells how it went.
    EXPECT_TRUE(
        Post_Time_Entry({QStringLiteral("ANN"), kM1, QStringLiteral("01/06/2026"), QStringLiteral("Call"),
                         QStringLiteral("T1"), 23, 1, 6, kMax - money(5), Currency(), 1})
            .posted());
    // The amount of 10 fits by itself but would take the balance to kMax + 5, so the entry is
    // refused and the balance must still read as the first entry left it.
    const RowResult over =
        Post_Time_Entry({QStringLiteral("ANN"), kM1, QStringLiteral("02/06/2026"), QStringLiteral("Call"),
                         QStringLiteral("T2"), 23, 1, 6, money(10), Currency(), 1});
    EXPECT_EQ(over.outcome, RowOutcome::StoppedByError);
    EXPECT_EQ(over.errorNumber, platform::runtime::OverflowError::Number);
    EXPECT_EQ(balance(QStringLiteral("SELECT Time_Bal FROM Matter_Details WHERE Number = ?"), kM1),
              kMax - money(5));
}

// Rows no window makes: whatever the amounts, each balance moves exactly as its lines say.
TEST_F(PostingEdgesTest, RowsTheWindowsNeverMakeKeepEveryBalanceEqualToItsLines)
{
    struct Case
    {
        const char *what;
        QVector<BatchEntry> rows;
        Poster post;
        // These are balances and not differences, which works because the ledgers are cleared
        // before each case.
        QVector<std::pair<QString, qint64>> moves; // nominal account, balance after
    };
    // The moves of each case add up to nought. They also fix where the VAT goes: a supplier
    // payment of 100 and 20 puts the whole 120 on 9000 and leaves 8200 at 0, and a row to 8200 or
    // 7501 takes its own VAT on that account instead of giving it a separate line.
    const Case cases[] = {
        {"a supplier payment with VAT",
         {{kSupplier, 100, 20}},
         [](EntryBatch &b) {
             // For a payment the roles turn round: the rows name suppliers and the call is given
             // the bank.
             return Post_Supplier_Batch(b, TransType::BankPayment, QStringLiteral("7650"), 2,
                                        ChequeOptions{});
         },
         {{"7650", -120}, {"9000", 120}, {"8200", 0}}},
        {"a nominal row to 8200 with VAT",
         {{QStringLiteral("8200"), 100, 20}},
         [](EntryBatch &b) {
             return Post_Nominal_Batch(b, TransType::BankPayment, FixedNominal::OfficeControl,
                                       QStringLiteral("7650"), ChequeOptions{});
         },
         {{"7650", -120}, {"8200", 120}}},
        {"a nominal row to 7501 with VAT",
         {{QStringLiteral("7501"), 100, 20}},
         [](EntryBatch &b) {
             return Post_Nominal_Batch(b, TransType::BankReceipt, FixedNominal::OfficeControl,
                                       QStringLiteral("7650"), ChequeOptions{});
         },
         {{"7650", 120}, {"7501", -120}, {"8200", 0}}},
        // With VAT on the row it stops at its commit, which keeps the books balanced (BalancedBooksTest).
        {"a charge without VAT to a gross-kind income account",
         {{kM1, 50, 0}},
         [](EntryBatch &b) {
             return Post_Client_Batch(b, TransType::MiscCharge, FixedNominal::OfficeControl,
                                      QStringLiteral("0200"), ChequeOptions{});
         },
         {{"0200", -50}, {"7500", 50}, {"8200", 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clearLedgers();
        EntryBatch batch = batchOf(c.rows);
        // Without a posted row the balances below would all be 0, and the reason for the failure
        // would be harder to see.
        ASSERT_EQ(c.post(batch).postedCount(), 1);
        for (const auto &[code, after] : c.moves)
            EXPECT_EQ(nominalBalance(code), money(after)) << code.toStdString();
        // The loop above looks at nominal accounts only; this covers the matter and supplier
        // balances too.
        expectLedgerInvariant(conn());
    }
}

} // namespace
