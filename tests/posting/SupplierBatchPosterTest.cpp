// The supplier batch poster: invoices and credit notes to matters and to nominal accounts, payments, the
// cheques, rows whose account has gone, a batch whose supplier has gone, and the row protocol.
#include "PostingFixture.h"

#include "posting/Codes.h"
#include "posting/SupplierBatchPoster.h"

using namespace postingtest;
using namespace posting;

namespace {

// Posts batches through Post_Supplier_Batch against a test database and checks what each run
// leaves behind: balances, transaction lines, cheques, and the rows still in the batch. For
// invoices and credit notes the ledger argument names the supplier and each row names a matter or
// expense account. For payments the roles swap, so the ledger is the bank account and each row
// names a supplier. Tests that loop over cases share one database, so they compare balances or
// numbers with values read just before posting. The lock tests must queue the user's answer before
// they post, because the prompt comes up during the run.
const QString kMatter = QStringLiteral("ABC001001");
const QString kSupplier = QStringLiteral("SUP001");
const QString kOther = QStringLiteral("SUP002");
const QString kExpense = QStringLiteral("1200");

// Every row carries a supplier code the poster must ignore.
EntryBatch supplierBatchOf(QVector<BatchEntry> entries)
{
    // The marker lets a later check on the matter line prove that the row's own supplier code is
    // not copied into it. The batch entries are taken by value, so the caller's list stays as it
    // was.
    for (BatchEntry &e : entries)
        e.suppCode = QStringLiteral("IGNORED");
    return batchOf(entries);
}

class SupplierBatchPosterTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        addMatter(kMatter);
        addSupplier(kSupplier);
        addSupplier(kOther);
        // The code in this literal must stay the same as kExpense. Account 1300 is not added here,
        // because the missing account test uses it as an expense account that does not exist.
        conn().execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) "
                                      "VALUES ('1200', 'Stationery', 'N', 0)"));
    }
    static Currency supplierBalance(const QString &reference)
    {
        return balance(QStringLiteral("SELECT Balance FROM Creditors WHERE Reference = ?"), reference);
    }
    static qint64 transactions()
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number < 900000"));
    }
};

TEST_F(SupplierBatchPosterTest, TheWorkedExamplesMoveTheirBalances)
{
    // Amounts are whole units and moves are signed changes in balance. An invoice of 100 plus 20
    // VAT moves the supplier and control account 9000 by -120, VAT account 8200 by +20, and the
    // matter's office balance and account 7500 by +100. A credit note reverses every sign, and a
    // payment of 120 moves the supplier by +120 and the bank by -120.
    struct Case
    {
        const char *what;
        QString type;
        QString ledger;
        qint16 mode;
        QString account; // the row's matter, expense account or supplier
        qint64 net, vat;
        qint64 supplierMove, controlMove, vatMove, officeMove, officeControlMove, chargeMove;
        QString chargeAccount; // the expense account or the bank, when one moves
        // One line goes to the control account and one to the charge side, and VAT adds a third.
        // An expense invoice of 100 therefore expects 2 lines, and the same invoice with 20 VAT
        // expects 3.
        int nominalLines;
        QString supplierSide;
    };
    const Case cases[] = {
        {"SI to a matter", "SI", kSupplier, 1, kMatter, 100, 20, -120, -120, 20, 100, 100, 0, {}, 3, "C"},
        {"SI to an expense", "SI", kSupplier, 2, kExpense, 100, 0, -100, -100, 0, 0, 0, 100, kExpense, 2,
         "C"},
        {"SI to an expense with VAT", "SI", kSupplier, 2, kExpense, 100, 20, -120, -120, 20, 0, 0, 100,
         kExpense, 3, "C"},
        {"SC to a matter", "SC", kSupplier, 1, kMatter, 50, 10, 60, 60, -10, -50, -50, 0, {}, 3, "D"},
        {"SC to an expense", "SC", kSupplier, 2, kExpense, 30, 0, 30, 30, 0, 0, 0, -30, kExpense, 2, "D"},
        {"BP to a supplier", "BP", QStringLiteral("7650"), 2, kOther, 120, 0, 120, 120, 0, 0, 0, -120,
         QStringLiteral("7650"), 2, "D"},
        {"PP to a supplier", "PP", QStringLiteral("7800"), 0, kOther, 15, 0, 15, 15, 0, 0, 0, -15,
         QStringLiteral("7800"), 2, "D"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The supplier comes from the row for the two payment types and from the ledger argument
        // otherwise, so the later checks can treat every case alike.
        const QString supplier =
            c.type == QStringLiteral("BP") || c.type == QStringLiteral("PP") ? c.account : c.ledger;
        // These must be read before posting. Earlier cases have already moved the same accounts,
        // so only the difference belongs to this case.
        const Currency s = supplierBalance(supplier), control = nominalBalance(QStringLiteral("9000")),
                       vat = nominalBalance(QStringLiteral("8200")), office = officeBalance(kMatter),
                       officeControl = nominalBalance(QStringLiteral("7500")),
                       charge = c.chargeAccount.isEmpty() ? Currency() : nominalBalance(c.chargeAccount);
        // Reading the next number does not use it up, so the posted row is expected to carry this
        // same value.
        const qint32 number = static_cast<qint32>(nextTransNumber());
        EntryBatch batch = supplierBatchOf({{c.account, c.net, c.vat}});
        const BatchResult result =
            Post_Supplier_Batch(batch, typeCode(c.type), c.ledger, c.mode, ChequeOptions{});
        // A fatal check, because the next line reads the first result row and would be out of
        // range on an empty list.
        ASSERT_EQ(result.postedCount(), 1);
        EXPECT_EQ(result.rows.at(0).transNumber, number);
        EXPECT_EQ(supplierBalance(supplier) - s, money(c.supplierMove));
        EXPECT_EQ(nominalBalance(QStringLiteral("9000")) - control, money(c.controlMove));
        EXPECT_EQ(nominalBalance(QStringLiteral("8200")) - vat, money(c.vatMove));
        EXPECT_EQ(officeBalance(kMatter) - office, money(c.officeMove));
        EXPECT_EQ(nominalBalance(QStringLiteral("7500")) - officeControl, money(c.officeControlMove));
        if (!c.chargeAccount.isEmpty()) {
            EXPECT_EQ(nominalBalance(c.chargeAccount) - charge, money(c.chargeMove));
        }
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NominalTrans WHERE TransLink = ?"), {number}),
                  c.nominalLines);
        const platform::db::Recordset line = conn().query(
            QStringLiteral(
                "SELECT t.Type, t.Net, t.Vat, t.SubNumber, s.CreditorRef, s.DebitCredit, s.Allocated "
                "FROM Transactions t JOIN CreditorTrans s ON s.TransLink = t.Number "
                "WHERE t.Number = ?"),
            {number});
        // The join gives one record for each supplier line, so a count of 1 also proves that the
        // transaction has a single supplier line.
        ASSERT_EQ(line.recordCount(), 1);
        EXPECT_EQ(line.text(QStringLiteral("Type")), c.type);
        EXPECT_EQ(line.currency(QStringLiteral("Net")), money(c.net));
        EXPECT_EQ(line.currency(QStringLiteral("Vat")), money(c.vat));
        EXPECT_EQ(line.integer(QStringLiteral("SubNumber")), 0);
        EXPECT_EQ(line.text(QStringLiteral("CreditorRef")), supplier);
        EXPECT_EQ(line.text(QStringLiteral("DebitCredit")), c.supplierSide);
        EXPECT_EQ(line.currency(QStringLiteral("Allocated")), Currency());
        const platform::db::Recordset matterLine = conn().query(
            QStringLiteral("SELECT DebitCredit, BillStatus, SuppCode FROM MatterTrans WHERE TransLink = ?"),
            {number});
        // Only mode 1 charges a matter. In the other cases a matter line would be an error, and
        // the field checks are skipped because there is no record to read.
        ASSERT_EQ(matterLine.recordCount(), c.mode == 1 ? 1 : 0);
        if (c.mode == 1) {
            // The side follows the office balance: OD goes with the invoice that raises it by 100,
            // OC with the credit note that lowers it by 50.
            EXPECT_EQ(matterLine.text(QStringLiteral("DebitCredit")),
                      c.type == QStringLiteral("SI") ? QStringLiteral("OD") : QStringLiteral("OC"));
            EXPECT_EQ(matterLine.integer(QStringLiteral("BillStatus")), 0);
            EXPECT_TRUE(matterLine.text(QStringLiteral("SuppCode")).isEmpty());
        }
        expectLedgerInvariant(conn());
    }
}

TEST_F(SupplierBatchPosterTest, APaymentBatchPaysSeveralSuppliersWithAChequeEach)
{
    // The second entry has a single space where the first has a payee name. It still has to be
    // paid, but it must not produce a cheque.
    EntryBatch batch = supplierBatchOf(
        {{kSupplier, 120, 0, QStringLiteral("Supplier One")}, {kOther, 30, 0, QStringLiteral(" ")}});
    const BatchResult result =
        Post_Supplier_Batch(batch, TransType::BankPayment, QStringLiteral("7650"), 2, {.perEntry = true});
    EXPECT_EQ(result.postedCount(), 2);
    EXPECT_EQ(supplierBalance(kSupplier), money(120));
    EXPECT_EQ(supplierBalance(kOther), money(30));
    // Both payments leave the same bank account, so it falls by 120 + 30 = 150.
    EXPECT_EQ(nominalBalance(QStringLiteral("7650")), money(-150));
    const platform::db::Recordset cheque = conn().query(QStringLiteral("SELECT * FROM Cheques"));
    // Two payments are posted but one cheque is expected, the one for the entry with a real name.
    // The query has no filter, so a stray second cheque would fail here.
    ASSERT_EQ(cheque.recordCount(), 1);
    EXPECT_EQ(cheque.currency(QStringLiteral("Amount")), money(120));
    EXPECT_EQ(cheque.text(QStringLiteral("Payee")), QStringLiteral("Supplier One"));
    EXPECT_EQ(cheque.text(QStringLiteral("LedgerRef")), kSupplier);
    EXPECT_EQ(cheque.text(QStringLiteral("Account")), QStringLiteral("7650"));
    EXPECT_EQ(cheque.text(QStringLiteral("Reference")), QStringLiteral("REF1"));
    EXPECT_EQ(cheque.text(QStringLiteral("TransDetails")), QStringLiteral("Details 1"));
}

// Each case puts the missing account between two good rows, which shows that the run carries on
// past it and that only the good rows leave the batch.
TEST_F(SupplierBatchPosterTest, ARowWhoseAccountHasGoneStaysInTheBatchAndIsReported)
{
    struct Case
    {
        const char *what;
        QString type;
        QString ledger;
        qint16 mode;
        QString good;
        QString gone;
    };
    const Case cases[] = {
        {"payment", "BP", QStringLiteral("7650"), 2, kSupplier, QStringLiteral("SUP999")},
        {"invoice to a matter", "SI", kSupplier, 1, kMatter, QStringLiteral("ABC999999")},
        {"invoice to an expense", "SI", kSupplier, 2, kExpense, QStringLiteral("1300")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Read again for each case, since the case before it used two numbers.
        const qint32 first = static_cast<qint32>(nextTransNumber());
        EntryBatch batch = supplierBatchOf({{c.good, 10}, {c.gone, 20}, {c.good, 30}});
        const BatchResult result =
            Post_Supplier_Batch(batch, typeCode(c.type), c.ledger, c.mode, ChequeOptions{});
        ASSERT_EQ(result.rows.size(), 3);
        EXPECT_EQ(result.rows.at(1).outcome, RowOutcome::MissingAccount);
        EXPECT_EQ(result.rows.at(1).account, c.gone);
        EXPECT_TRUE(result.rows.at(1).reason.contains(c.gone));
        // The good rows take first and first + 1. A gap here would mean that a number was used for
        // a row that was never posted.
        EXPECT_EQ(result.rows.at(2).transNumber, first + 1) << "the gone row took a number";
        EXPECT_EQ(references(batch), QStringList{QStringLiteral("REF2")});
    }
}

// Here the missing code is the ledger argument, which applies to the whole batch, so both rows
// fail although their matter exists. Each result must name the supplier and not the row's matter.
TEST_F(SupplierBatchPosterTest, ABatchWhoseSupplierHasGonePostsNothingAndKeepsEveryRow)
{
    EntryBatch batch = supplierBatchOf({{kMatter, 10}, {kMatter, 20}});
    const BatchResult result =
        Post_Supplier_Batch(batch, TransType::SupplierInvoice, QStringLiteral("SUP999"), 1, ChequeOptions{});
    ASSERT_EQ(result.rows.size(), 2);
    for (const RowResult &r : result.rows) {
        EXPECT_EQ(r.outcome, RowOutcome::MissingAccount);
        EXPECT_EQ(r.account, QStringLiteral("SUP999"));
        EXPECT_TRUE(r.reason.contains(QStringLiteral("SUP999")));
    }
    EXPECT_EQ(result.notPosted().size(), 2);
    EXPECT_EQ(references(batch), (QStringList{"REF1", "REF2"}));
    EXPECT_EQ(nextTransNumber(), 1) << "numbers were taken for rows that could not post";
    EXPECT_EQ(officeBalance(kMatter), Currency());
}

TEST_F(SupplierBatchPosterTest, TheTableLockStopsTheRunAndAWriteConflictDropsOneRow)
{
    {
        EntryBatch batch = supplierBatchOf({{kMatter, 10}, {kMatter, 20}, {kMatter, 30}});
        // The enclosing block ends this object's life before the second half sets up its own
        // failures.
        const FailingWrites fail({2}, ErrorCategory::TableLocked);
        messages().answer(MsgResult::vbCancel,
                          QStringLiteral("Another user has locked the table you are trying to update."));
        const BatchResult result =
            Post_Supplier_Batch(batch, TransType::SupplierInvoice, kSupplier, 1, ChequeOptions{});
        // Cancelling at a table lock ends the run. The third row is never tried, so it has no
        // result, yet it stays in the batch along with the second.
        ASSERT_EQ(result.rows.size(), 2);
        EXPECT_EQ(result.rows.at(1).outcome, RowOutcome::StoppedAtLock);
        EXPECT_TRUE(result.stopped);
        EXPECT_EQ(references(batch), (QStringList{"REF2", "REF3"}));
        EXPECT_FALSE(conn().inTransaction());
    }
    EntryBatch batch = supplierBatchOf({{kSupplier, 1}, {kOther, 2}, {kSupplier, 4}});
    // The expected results place failures 2, 3 and 4 on the second row: the first row posts before
    // them and the third after them. One prompt is expected for all three failures, so the row is
    // retried before the user is asked.
    const FailingWrites fail({2, 3, 4}, ErrorCategory::RecordLocked);
    messages().answer(MsgResult::vbCancel,
                      QStringLiteral("Unable to update transaction :-\r\n    Account: SUP002"
                                     "\r\n    Reference: REF2\r\n    Details: Details 2"
                                     "\r\n    Gross Amount: 2.00\r\nOne of the accounts to "
                                     "be updated is locked by another user."));
    const BatchResult result =
        Post_Supplier_Batch(batch, TransType::BankPayment, QStringLiteral("7650"), 2, ChequeOptions{});
    messages().verifyAllUsed();
    ASSERT_EQ(result.rows.size(), 3);
    EXPECT_EQ(result.rows.at(1).outcome, RowOutcome::DroppedAtLock);
    EXPECT_EQ(result.postedCount(), 2);
    // Cancelling at a record lock gives up that row alone. It leaves the batch without being
    // posted, unlike the table lock case, where the row is kept.
    EXPECT_EQ(batch.usedRows(), 0);
    EXPECT_EQ(supplierBalance(kOther), Currency());
    // The -10 is the one invoice posted in the block above. The two payments add 1 and 4, leaving
    // -5.
    EXPECT_EQ(supplierBalance(kSupplier), money(-10 + 1 + 4));
}

} // namespace
