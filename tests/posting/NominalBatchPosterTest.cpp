// The nominal batch poster: the lines and balances of each batch type, the VAT accounts, the cheques, rows
// whose account has gone, and the row protocol at a table lock and a write conflict.
#include "PostingFixture.h"

#include "posting/Codes.h"
#include "posting/NominalBatchPoster.h"

using namespace postingtest;
using namespace posting;

namespace {

// Added in SetUp as an 'N' account, so its balance moves by the net alone. The code 1300, used
// below, is added nowhere here and serves as the missing account.
const QString kExpense = QStringLiteral("1200");

class NominalBatchPosterTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        conn().execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) "
                                      "VALUES ('1200', 'Stationery', 'N', 0)"));
    }
    // Turns on exactly one of the two cheque modes. The batch is passed by reference because
    // posting takes rows out of it, and the tests look at what is left.
    static BatchResult payFromOffice(EntryBatch &batch, bool oneCheque = false)
    {
        return Post_Nominal_Batch(batch, TransType::BankPayment, FixedNominal::OfficeControl,
                                  QStringLiteral("7650"), {.perEntry = !oneCheque, .oneForBatch = oneCheque});
    }
};

TEST_F(NominalBatchPosterTest, TheWorkedExamplesMoveTheirBalances)
{
    // The entry's net and vat are what the user typed, lineNet and lineVat what the transaction
    // line must hold. They differ for 8200 and 7501, where the whole amount goes into Vat: an
    // entry of 300 and 0 is stored as 0 and 300. The moves are signed, debit up and credit down.
    struct Case
    {
        const char *what;
        QString type;
        QString bank;
        QString account;
        qint64 net, vat;
        qint64 lineNet, lineVat;
        qint64 bankMove, accountMove, vatMove; // vatMove: 8200 when it is not the entry's account
        int nominalLines;
        QString bankSide, accountSide;
    };
    // In each case the moves add up to nought: 120 leaves the bank, 100 goes to the expense and 20
    // to 8200. There are three nominal lines when VAT gets a line of its own, and two when there
    // is no VAT or the entry's account is itself 8200 or 7501.
    const Case cases[] = {
        {"BP to an expense", "BP", "7650", "1200", 100, 20, 100, 20, -120, 100, 20, 3, "C", "D"},
        {"BP to 8200", "BP", "7650", "8200", 300, 0, 0, 300, -300, 300, 0, 2, "C", "D"},
        {"BR from 7501", "BR", "7650", "7501", 50, 0, 0, 50, 50, -50, 0, 2, "D", "C"},
        {"BR with VAT", "BR", "7650", "1200", 100, 20, 100, 20, 120, -100, -20, 3, "D", "C"},
        {"PP from petty cash", "PP", "7800", "1200", 40, 0, 40, 0, -40, 40, 0, 2, "C", "D"},
        {"PR into petty cash", "PR", "7800", "0100", 25, 0, 25, 0, 25, -25, 0, 2, "D", "C"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases run on one ledger that is not cleared between them, so the checks compare
        // differences. The second case, for example, finds 8200 already at 20 from the first.
        const Currency bank = nominalBalance(c.bank), account = nominalBalance(c.account),
                       vat = nominalBalance(QStringLiteral("8200"));
        // Read before posting, so the test knows which number the row must be given.
        const qint32 number = static_cast<qint32>(nextTransNumber());
        EntryBatch batch = batchOf({{c.account, c.net, c.vat}});
        const BatchResult result =
            Post_Nominal_Batch(batch, typeCode(c.type), FixedNominal::OfficeControl, c.bank, ChequeOptions{});
        // Stops the test here, as the lines below read row 0 of the result.
        ASSERT_EQ(result.postedCount(), 1);
        EXPECT_EQ(result.rows.at(0).transNumber, number);
        EXPECT_EQ(nominalBalance(c.bank) - bank, money(c.bankMove));
        EXPECT_EQ(nominalBalance(c.account) - account, money(c.accountMove));
        // When the entry's account is 8200, its move is already checked as accountMove, and the 0
        // in vatMove says nothing.
        if (c.account != QStringLiteral("8200")) {
            EXPECT_EQ(nominalBalance(QStringLiteral("8200")) - vat, money(c.vatMove));
        }
        const platform::db::Recordset line = conn().query(
            QStringLiteral("SELECT Type, Net, Vat, SubNumber FROM Transactions WHERE Number = ?"), {number});
        ASSERT_EQ(line.recordCount(), 1);
        EXPECT_EQ(line.text(QStringLiteral("Type")), c.type);
        EXPECT_EQ(line.currency(QStringLiteral("Net")), money(c.lineNet));
        EXPECT_EQ(line.currency(QStringLiteral("Vat")), money(c.lineVat));
        EXPECT_EQ(line.integer(QStringLiteral("SubNumber")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NominalTrans WHERE TransLink = ?"), {number}),
                  c.nominalLines);
        // Reads a single value, so it relies on an account having one line in the transaction.
        const auto sideOf = [&](const QString &code) {
            return conn()
                .scalar(QStringLiteral(
                            "SELECT DebitCredit FROM NominalTrans WHERE TransLink = ? AND NomCode = ?"),
                        {number, code})
                .toString();
        };
        EXPECT_EQ(sideOf(c.bank), c.bankSide);
        EXPECT_EQ(sideOf(c.account), c.accountSide);
        // Run after each case, so it also checks the sum of all cases posted so far.
        expectLedgerInvariant(conn());
    }
}

TEST_F(NominalBatchPosterTest, ARowWhoseAccountHasGoneStaysInTheBatchAndIsReported)
{
    // The middle row names an account that does not exist. The run goes on past it, so there are
    // three results but two posted rows.
    EntryBatch batch = batchOf({{kExpense, 10}, {QStringLiteral("1300"), 20}, {kExpense, 30}});
    const BatchResult result = payFromOffice(batch);
    ASSERT_EQ(result.rows.size(), 3);
    EXPECT_EQ(result.rows.at(1).outcome, RowOutcome::MissingAccount);
    EXPECT_EQ(result.rows.at(1).account, QStringLiteral("1300"));
    EXPECT_TRUE(result.rows.at(1).reason.contains(QStringLiteral("1300")));
    // Numbers run without a gap: REF1 takes 1 and REF3 takes 2, because the refused row between
    // them uses none.
    EXPECT_EQ(result.rows.at(2).transNumber, 2) << "the gone row took a number";
    EXPECT_EQ(references(batch), QStringList{QStringLiteral("REF2")});
    // Only 10 and 30 left the bank; the 20 of the refused row did not.
    EXPECT_EQ(nominalBalance(QStringLiteral("7650")), money(-40));
}

TEST_F(NominalBatchPosterTest, AMissingBankRollsEachRowBackWhole)
{
    // Here the entry's account exists and the bank does not. The outcome is the same
    // MissingAccount, so the reason has to name the bank, and neither a transaction line, a move
    // on 1200 nor a change to the batch may remain.
    EntryBatch batch = batchOf({{kExpense, 10, 2}});
    const BatchResult result = Post_Nominal_Batch(batch, TransType::BankPayment, FixedNominal::OfficeControl,
                                                  QStringLiteral("7660"), ChequeOptions{});
    ASSERT_EQ(result.rows.size(), 1);
    EXPECT_EQ(result.rows.at(0).outcome, RowOutcome::MissingAccount);
    EXPECT_TRUE(result.rows.at(0).reason.contains(QStringLiteral("7660")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), 0);
    EXPECT_EQ(nominalBalance(kExpense), Currency());
    EXPECT_EQ(batch.usedRows(), 1);
}

TEST_F(NominalBatchPosterTest, OneChequeForTheBatchAndAChequePerEntry)
{
    {
        // The cheque covers the gross of the posted rows: 12 from the first and 30 from the third
        // make 42, without the 15 for the missing account. Payee and reference come from the first
        // row, while the ledger reference and details hold fixed marks instead of one entry's
        // values.
        EntryBatch batch = batchOf({{kExpense, 10, 2, QStringLiteral("P Payee")},
                                    {QStringLiteral("1300"), 15},
                                    {QStringLiteral("8200"), 30}});
        const BatchResult result = payFromOffice(batch, true);
        EXPECT_EQ(result.postedCount(), 2);
        ASSERT_NE(result.singleCheque, 0);
        const platform::db::Recordset cheque = conn().query(QStringLiteral("SELECT * FROM Cheques"));
        ASSERT_EQ(cheque.recordCount(), 1) << "entry cheques were queued too";
        EXPECT_EQ(cheque.currency(QStringLiteral("Amount")), money(42)) << "only the committed rows count";
        EXPECT_EQ(cheque.text(QStringLiteral("Payee")), QStringLiteral("P Payee"));
        EXPECT_EQ(cheque.text(QStringLiteral("Reference")), QStringLiteral("REF1"));
        EXPECT_EQ(cheque.text(QStringLiteral("LedgerRef")), QStringLiteral("****"));
        EXPECT_EQ(cheque.text(QStringLiteral("TransDetails")), QStringLiteral("N/A"));
        EXPECT_EQ(cheque.text(QStringLiteral("Account")), QStringLiteral("7650"));
    }
    // Empties the queue, so that the count below covers the second batch alone.
    conn().execute(QStringLiteral("DELETE FROM Cheques"));
    // All three rows post, but the payee of the second is only spaces, so it gets no cheque and
    // two are queued. Each cheque carries its own entry's gross, account and details: 10 and 2
    // give 12 for the first.
    EntryBatch batch = batchOf({{kExpense, 10, 2, QStringLiteral("A Payee")},
                                {kExpense, 5, 0, QStringLiteral("  ")},
                                {QStringLiteral("7501"), 7, 0, QStringLiteral("B Payee")}});
    const BatchResult result = payFromOffice(batch);
    EXPECT_EQ(result.postedCount(), 3);
    EXPECT_EQ(result.singleCheque, 0);
    // Sorted by IDNumber, so that the fields read below belong to the cheque queued first.
    const platform::db::Recordset cheque =
        conn().query(QStringLiteral("SELECT * FROM Cheques ORDER BY IDNumber"));
    ASSERT_EQ(cheque.recordCount(), 2);
    EXPECT_EQ(cheque.text(QStringLiteral("Payee")), QStringLiteral("A Payee"));
    EXPECT_EQ(cheque.currency(QStringLiteral("Amount")), money(12));
    EXPECT_EQ(cheque.text(QStringLiteral("LedgerRef")), kExpense);
    EXPECT_EQ(cheque.text(QStringLiteral("TransDetails")), QStringLiteral("Details 1"));
    EXPECT_TRUE(cheque.text(QStringLiteral("RequestedBy")).isEmpty());
}

TEST_F(NominalBatchPosterTest, TheTableLockStopsTheRunAndAWriteConflictDropsOneRow)
{
    {
        EntryBatch batch = batchOf({{kExpense, 10}, {kExpense, 20}, {kExpense, 30}});
        // Lives in the inner block, so that this plan ends before the second one is made.
        const FailingWrites fail({2}, ErrorCategory::TableLocked);
        messages().answer(MsgResult::vbCancel,
                          QStringLiteral("Another user has locked the table you are trying to update."));
        const BatchResult result = payFromOffice(batch);
        // Two results for three rows: after the cancelled table lock the third row is not tried.
        // The first row stays posted, and the row that met the lock stays in the batch with the
        // one after it, ready to be posted again.
        ASSERT_EQ(result.rows.size(), 2);
        EXPECT_EQ(result.rows.at(1).outcome, RowOutcome::StoppedAtLock);
        EXPECT_TRUE(result.stopped);
        EXPECT_EQ(references(batch), (QStringList{"REF2", "REF3"}));
        EXPECT_FALSE(conn().inTransaction());
    }
    EntryBatch batch = batchOf({{kExpense, 1}, {kExpense, 2, 1}, {kExpense, 4}});
    // Three failures in a row are planned here, against the single one for the table lock above.
    const FailingWrites fail({2, 3, 4}, ErrorCategory::RecordLocked);
    // The message describes the row that failed, and its gross is the row's net 2 and VAT 1.
    messages().answer(MsgResult::vbCancel,
                      QStringLiteral("Unable to update transaction :-\r\n    Account: 1200"
                                     "\r\n    Reference: REF2\r\n    Details: Details 2"
                                     "\r\n    Gross Amount: 3.00\r\nOne of the accounts to "
                                     "be updated is locked by another user."));
    const BatchResult result = payFromOffice(batch);
    // Fails if the message was not shown, as the planned answer would then be left over.
    messages().verifyAllUsed();
    ASSERT_EQ(result.rows.size(), 3);
    EXPECT_EQ(result.rows.at(1).outcome, RowOutcome::DroppedAtLock);
    EXPECT_EQ(result.postedCount(), 2);
    // A row dropped at a write conflict leaves the batch although it was not posted, unlike the
    // row that met the table lock.
    EXPECT_EQ(batch.usedRows(), 0);
    // The 10 comes from the first block, whose first row was committed. The dropped row's 2 is
    // absent.
    EXPECT_EQ(nominalBalance(kExpense), money(10 + 1 + 4));
}

} // namespace
