// The client batch poster: the lines and balances of each batch type, the cheques, rows whose matter has
// gone, and the row protocol (write conflicts, the table lock, errors nobody handles, lost files, another
// workstation holding the lock, a crash in the middle of a row).
#include "PostingFixture.h"
#include "support/TestServer.h"

#include "platform/db/KillSeam.h"
#include "platform/db/StatementCount.h"
#include "platform/db/TransactionGuard.h"
#include "posting/ClientBatchPoster.h"
#include "posting/Codes.h"
#include "posting/RowPosting.h"
#include "support/PeerWorkstation.h"
#include "support/SecondProcess.h"

#include <cstdio>
#include <unistd.h>

using namespace postingtest;
using namespace posting;

namespace {

using Entry = BatchEntry;

// Builds the full expected text of the lock question, CRLF line ends and four-space indents
// included, because the tests compare it whole. The gross comes in as finished text such as
// "25.00", so the poster's adding of net and VAT and its formatting are checked against a literal
// and not against the same code. The closing sentence matters too: the server case further down
// cuts its end off to put in the name of the lock's holder.
QString updateFailure(const QString &account, const QString &reference, const QString &details,
                      const char *gross)
{
    return QStringLiteral("Unable to update transaction :-\r\n    Account: ") + account +
           QStringLiteral("\r\n    Reference: ") + reference + QStringLiteral("\r\n    Details: ") + details +
           QStringLiteral("\r\n    Gross Amount: ") + QString::fromLatin1(gross) +
           QStringLiteral("\r\nOne of the accounts to be updated is locked by another user.");
}

// Puts two matters, kM1 and kM2, on top of the base fixture's data, so a row for either can post.
// A test that needs a missing matter uses a code that was not added, such as ABC999999.
class ClientBatchPosterTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        addMatter(kM1);
        addMatter(kM2);
    }
    // Pays from bank ledger 7650 against the office control account. The flag sets exactly one of
    // the two cheque options: left out, entries get their own cheques; true, the run gets one
    // cheque for its posted rows.
    static BatchResult payFromOffice(EntryBatch &batch, bool oneCheque = false)
    {
        return Post_Client_Batch(batch, TransType::BankPayment, FixedNominal::OfficeControl,
                                 QStringLiteral("7650"), {.perEntry = !oneCheque, .oneForBatch = oneCheque});
    }
    // Counts the lines a transaction number has in one ledger table. The table name is put into
    // the SQL text because a bound parameter can't stand for a table name; the number itself is
    // bound.
    static qint64 linesOf(const char *table, qint32 number)
    {
        return count(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TransLink = ?").arg(QString::fromLatin1(table)),
            {number});
    }
};

TEST_F(ClientBatchPosterTest, EachUsedRowBecomesOneTransactionAndLeavesTheBatch)
{
    EntryBatch batch = batchOf({{kM1, 10}, {kM2, 20}, {kM1, 30}});
    const BatchResult result = payFromOffice(batch);
    ASSERT_EQ(result.rows.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(result.rows.at(i).outcome, RowOutcome::Posted);
        EXPECT_EQ(result.rows.at(i).entryNumber, i + 1);
        EXPECT_EQ(result.rows.at(i).transNumber, i + 1) << "rows take ascending numbers in batch order";
    }
    EXPECT_FALSE(result.stopped);
    // An empty batch holds 30 rows here: 30 less the three posted rows and the first free one is
    // 26. Free rows count towards size(), which is why usedRows() is checked separately.
    EXPECT_EQ(batch.size(), 26) << "the three rows and the first free row go";
    EXPECT_EQ(batch.usedRows(), 0);
    // Counted with and without the SubNumber condition: both giving 3 shows that no row left a
    // second transaction line under another sub-number. Numbers from 900000 up are kept out of
    // both counts.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE SubNumber = 0 AND Number < 900000")),
        3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number < 900000")), 3);
    // Ties the number to the row: transaction 2 must carry the reference of the second batch row,
    // which the counts above would not show if rows were mixed up.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Reference FROM Transactions WHERE Number = 2")).toString(),
              QStringLiteral("REF2"));
}

// Runs one row for each kind of posting and compares the matter, bank, control and VAT balances
// with worked figures. In each case bank, control and VAT moves add up to zero: an office payment
// of 100 plus 20 VAT gives -120, +100 and +20. A new case has to keep that sum.
TEST_F(ClientBatchPosterTest, TheWorkedExamplesMoveTheirBalances)
{
    struct Case
    {
        const char *what;
        QString type;
        QString control;
        QString ledger;
        qint64 net;
        qint64 vat;
        // The signed moves expected. Office and client can be compared as plain balances because
        // each case has a new matter; bank, control and VAT accounts are shared by the cases, so
        // those three are differences from the balance before the post.
        qint64 office, client, bank, controlMove, vatMove;
        // Three nominal lines where VAT is posted, two where it is not. The MC case has 10 of VAT
        // and still expects two lines, with the bank moving by the net 50 alone.
        int nominalLines;
        int billStatus;
        QString matterSide;
    };
    const Case cases[] = {
        {"office BP", "BP", "7500", "7650", 100, 20, 100, 0, -120, 100, 20, 3, 0, "OD"},
        {"office BP without VAT", "BP", "7500", "7650", 100, 0, 100, 0, -100, 100, 0, 2, 0, "OD"},
        {"client BP", "BP", "8000", "7700", 70, 0, 0, -70, -70, 70, 0, 2, 2, "CD"},
        {"office BR", "BR", "7500", "7650", 100, 20, -100, 0, 120, -100, -20, 3, 0, "OC"},
        {"client BR", "BR", "8000", "7700", 500, 0, 0, 500, 500, -500, 0, 2, 2, "CC"},
        {"PP", "PP", "7500", "7800", 40, 5, 40, 0, -45, 40, 5, 3, 0, "OD"},
        {"MC", "MC", "7500", "0100", 50, 10, 50, 0, -50, 50, 0, 2, 0, "OD"},
    };
    int matter = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Gives the cases the matters ABC001010 to ABC001016, so a balance left by one case cannot
        // hide or cause a failure in the next.
        const QString m = QStringLiteral("ABC0010%1").arg(matter++);
        addMatter(m);
        const Currency bank = nominalBalance(c.ledger), control = nominalBalance(c.control),
                       vat = nominalBalance(QStringLiteral("8200"));
        // Read before posting, as this is the number the row is about to take; the queries below
        // find the row's lines by it.
        const qint32 number = static_cast<qint32>(nextTransNumber());
        EntryBatch batch = batchOf({{m, c.net, c.vat}});
        const BatchResult result =
            Post_Client_Batch(batch, typeCode(c.type), c.control, c.ledger, ChequeOptions{});
        ASSERT_EQ(result.postedCount(), 1);
        EXPECT_EQ(officeBalance(m), money(c.office));
        EXPECT_EQ(clientBalance(m), money(c.client));
        EXPECT_EQ(nominalBalance(c.ledger) - bank, money(c.bank));
        EXPECT_EQ(nominalBalance(c.control) - control, money(c.controlMove));
        EXPECT_EQ(nominalBalance(QStringLiteral("8200")) - vat, money(c.vatMove));
        EXPECT_EQ(linesOf("NominalTrans", number), c.nominalLines);
        // The join uses both the number and the sub-number, so the single record expected also
        // shows that the matter line points at an existing transaction line and that there is just
        // one such pair.
        const platform::db::Recordset line = conn().query(
            QStringLiteral(
                "SELECT t.Type, t.Net, t.Vat, t.SubNumber, m.DebitCredit, m.BillStatus FROM Transactions t "
                "JOIN MatterTrans m ON m.TransLink = t.Number AND m.SubLink = t.SubNumber "
                "WHERE t.Number = ?"),
            {number});
        ASSERT_EQ(line.recordCount(), 1);
        EXPECT_EQ(line.text(QStringLiteral("Type")), c.type);
        EXPECT_EQ(line.currency(QStringLiteral("Net")), money(c.net));
        EXPECT_EQ(line.currency(QStringLiteral("Vat")), money(c.vat)) << "the line keeps the entry's VAT";
        EXPECT_EQ(line.integer(QStringLiteral("SubNumber")), 0);
        EXPECT_EQ(line.text(QStringLiteral("DebitCredit")), c.matterSide);
        EXPECT_EQ(line.integer(QStringLiteral("BillStatus")), c.billStatus);
        // Checked inside the loop, so that a ledger left out of balance is reported under the case
        // that caused it.
        expectLedgerInvariant(conn());
    }
}

// The fifth value of an entry is the supplier code; the empty fourth one is the payee. The row is
// the first one posted, so its lines are found under TransLink 1.
TEST_F(ClientBatchPosterTest, TheSupplierPaidForTheMatterIsOnTheMatterLine)
{
    EntryBatch batch = batchOf({{kM1, 10, 0, QString(), QStringLiteral("SUP001")}});
    ASSERT_EQ(payFromOffice(batch).postedCount(), 1);
    EXPECT_EQ(
        conn().scalar(QStringLiteral("SELECT SuppCode FROM MatterTrans WHERE TransLink = 1")).toString(),
        QStringLiteral("SUP001"));
}

// The bad row stands between two good ones, to show that it neither stops the run nor uses up a
// number: the rows get 1, none and 2. It also stays in the batch, unlike a row given up at a lock.
TEST_F(ClientBatchPosterTest, ARowWhoseMatterHasGoneStaysInTheBatchAndIsReported)
{
    EntryBatch batch = batchOf({{kM1, 10}, {QStringLiteral("ABC999999"), 20}, {kM2, 30}});
    const BatchResult result = payFromOffice(batch);
    ASSERT_EQ(result.rows.size(), 3);
    EXPECT_EQ(result.rows.at(1).outcome, RowOutcome::MissingAccount);
    EXPECT_EQ(result.rows.at(1).account, QStringLiteral("ABC999999"));
    EXPECT_TRUE(result.rows.at(1).reason.contains(QStringLiteral("ABC999999")));
    EXPECT_EQ(result.rows.at(2).transNumber, 2) << "the gone row took no number";
    EXPECT_EQ(result.notPosted().size(), 1);
    EXPECT_EQ(references(batch), QStringList{QStringLiteral("REF2")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MatterTrans WHERE MatterRef = 'ABC999999'")), 0);
}

TEST_F(ClientBatchPosterTest, AnAccountMissingInsideTheRowRollsTheRowBackWhole)
{
    EntryBatch batch = batchOf({{kM1, 10, 2}, {kM2, 30}});
    // Only the first row has VAT, so only that row needs account 8200. Its failure comes from
    // inside the row's own postings and not from the matter, and the second row can still post.
    conn().execute(QStringLiteral("DELETE FROM Nominal WHERE Code = '8200'"));
    const BatchResult result = payFromOffice(batch);
    ASSERT_EQ(result.rows.size(), 2);
    EXPECT_EQ(result.rows.at(0).outcome, RowOutcome::MissingAccount);
    EXPECT_TRUE(result.rows.at(0).reason.contains(QStringLiteral("8200")));
    EXPECT_EQ(result.rows.at(1).outcome, RowOutcome::Posted);
    // Number 1 goes to the second row because taking a number is undone together with the rest of
    // the row.
    EXPECT_EQ(result.rows.at(1).transNumber, 1) << "the rolled-back row kept its number";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MatterTrans WHERE MatterRef = ?"), {kM1}), 0)
        << "the row's matter line was kept without its VAT line";
    EXPECT_EQ(officeBalance(kM1), Currency());
    EXPECT_EQ(references(batch), QStringList{QStringLiteral("REF1")});
}

// The cheque may cover committed rows only. Of the four rows the second has no matter, so the
// amount is 10 + 20 + (25 + 5) = 60, and its 15 is left out. Payee and reference are those of the
// first row.
TEST_F(ClientBatchPosterTest, OneChequeForTheWholeBatchIsForTheRowsThatWereCommitted)
{
    EntryBatch batch = batchOf({{kM1, 10, 0, QStringLiteral("P Payee")},
                                {QStringLiteral("ABC999999"), 15, 0, QStringLiteral("P Payee")},
                                {kM2, 20},
                                {kM1, 25, 5}});
    const BatchResult result = payFromOffice(batch, true);
    EXPECT_EQ(result.postedCount(), 3);
    // Zero stands for no single cheque, as the per-entry test expects; otherwise this is the
    // IDNumber of the queued cheque.
    ASSERT_NE(result.singleCheque, 0);
    const platform::db::Recordset cheque = conn().query(QStringLiteral("SELECT * FROM Cheques"));
    ASSERT_EQ(cheque.recordCount(), 1) << "entry cheques were queued too";
    EXPECT_EQ(cheque.integer(QStringLiteral("IDNumber")), result.singleCheque);
    EXPECT_EQ(cheque.currency(QStringLiteral("Amount")), money(60));
    EXPECT_EQ(cheque.text(QStringLiteral("Payee")), QStringLiteral("P Payee"));
    EXPECT_EQ(cheque.text(QStringLiteral("Reference")), QStringLiteral("REF1"));
    EXPECT_EQ(cheque.date(QStringLiteral("Date")), QDate(2026, 6, 1));
    // One cheque for several rows carries fixed text in place of a matter and details, where an
    // entry's own cheque carries that entry's matter and details.
    EXPECT_EQ(cheque.text(QStringLiteral("LedgerRef")), QStringLiteral("****"));
    EXPECT_EQ(cheque.text(QStringLiteral("TransDetails")), QStringLiteral("N/A"));
    EXPECT_EQ(cheque.text(QStringLiteral("Account")), QStringLiteral("7650"));
    EXPECT_FALSE(cheque.yesNo(QStringLiteral("Printed")));
}

// A payee of nothing but spaces counts as no payee, so two posted rows give one cheque. Its amount
// is the gross, 10 + 2 = 12.
TEST_F(ClientBatchPosterTest, AChequePerEntryGoesWithEveryEntryThatHasAPayee)
{
    EntryBatch batch =
        batchOf({{kM1, 10, 2, QStringLiteral("A Payee")}, {kM2, 20, 0, QStringLiteral("   ")}});
    const BatchResult result = payFromOffice(batch);
    EXPECT_EQ(result.postedCount(), 2);
    EXPECT_EQ(result.singleCheque, 0);
    const platform::db::Recordset cheque = conn().query(QStringLiteral("SELECT * FROM Cheques"));
    ASSERT_EQ(cheque.recordCount(), 1);
    EXPECT_EQ(cheque.text(QStringLiteral("Payee")), QStringLiteral("A Payee"));
    EXPECT_EQ(cheque.currency(QStringLiteral("Amount")), money(12));
    EXPECT_EQ(cheque.text(QStringLiteral("LedgerRef")), kM1);
    EXPECT_EQ(cheque.text(QStringLiteral("Reference")), QStringLiteral("REF1"));
    EXPECT_EQ(cheque.text(QStringLiteral("TransDetails")), QStringLiteral("Details 1"));
    EXPECT_TRUE(cheque.text(QStringLiteral("RequestedBy")).isEmpty());
}

// Cancel at the table lock ends the run, unlike Cancel at a write conflict, which drops one row.
// The refused row and those behind it stay in the batch; the rows behind it get no result at all,
// hence two results for five entries.
TEST_F(ClientBatchPosterTest, CancelAtTheTableLockStopsTheRunAndKeepsTheRestButQueuesTheChequeOfWhatWasPosted)
{
    EntryBatch batch =
        batchOf({{kM1, 10, 0, QStringLiteral("P")}, {kM2, 20}, {kM1, 30}, {kM2, 40}, {kM1, 50}});
    // The numbers given to FailingWrites work here as attempts at a row, counted over the whole
    // run with retries included. With no retry before it, 2 is the first attempt at the second
    // row.
    const FailingWrites fail({2}, ErrorCategory::TableLocked);
    messages().answer(MsgResult::vbCancel, kTableLocked);
    const BatchResult result = payFromOffice(batch, true);
    ASSERT_EQ(result.rows.size(), 2);
    EXPECT_EQ(result.rows.at(0).outcome, RowOutcome::Posted);
    EXPECT_EQ(result.rows.at(1).outcome, RowOutcome::StoppedAtLock);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(references(batch), (QStringList{"REF2", "REF3", "REF4", "REF5"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number < 900000")), 1);
    // The amount is read as the stored integer, which is the money value times Currency::Scale, so
    // the expected 10 is scaled as well.
    EXPECT_EQ(count(QStringLiteral("SELECT Amount FROM Cheques")), 10 * Currency::Scale)
        << "the one cheque is for the committed row";
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(ClientBatchPosterTest, RetryAtTheTableLockRunsTheRowAgain)
{
    EntryBatch batch = batchOf({{kM1, 10}, {kM2, 20}});
    // Attempt 2 is the second row's first try and is refused; Retry makes attempt 3, which goes
    // through. A balance of 20, not 40 or 0, shows that the refused try left nothing behind.
    const FailingWrites fail({2}, ErrorCategory::TableLocked);
    messages().answer(MsgResult::vbRetry, kTableLocked);
    EXPECT_EQ(payFromOffice(batch).postedCount(), 2);
    EXPECT_EQ(officeBalance(kM2), money(20)) << "the retried row was written twice or not at all";
}

TEST_F(ClientBatchPosterTest, CancelAtTheThirdWriteConflictDropsThatRowAndTheRunGoesOn)
{
    EntryBatch batch = batchOf({{kM1, 10}, {kM2, 20, 5}, {kM1, 30}, {kM2, 40}, {kM1, 50}});
    // Attempt 1 posts the first row. Attempts 2, 3 and 4 are all at the second: two are retried
    // without a word, the third asks. The gross in the question is 20 + 5, shown as 25.00.
    const FailingWrites fail({2, 3, 4}, ErrorCategory::RecordLocked);
    const QString question = updateFailure(kM2, QStringLiteral("REF2"), QStringLiteral("Details 2"), "25.00");
    messages().answer(MsgResult::vbCancel, question);
    const BatchResult result = payFromOffice(batch);
    messages().verifyAllUsed();
    ASSERT_EQ(messages().messages().size(), 1) << "the two first conflicts were not silent";
    EXPECT_EQ(messages().last().text, question);
    EXPECT_EQ(messages().last().title, QStringLiteral("Data Access Warning"));
    EXPECT_EQ(messages().last().buttons, MsgButtons::vbRetryCancel);
    ASSERT_EQ(result.rows.size(), 5);
    EXPECT_EQ(result.rows.at(1).outcome, RowOutcome::DroppedAtLock);
    EXPECT_EQ(result.postedCount(), 4);
    // A row dropped at a conflict leaves the batch although it was not posted. The 40 on kM2 below
    // therefore comes from the fourth row alone.
    EXPECT_EQ(batch.usedRows(), 0) << "the given-up row stayed";
    EXPECT_EQ(officeBalance(kM2), money(40));
    // The dropped row gave its number back: the rows after it took 2, 3 and 4.
    EXPECT_EQ(result.rows.at(2).transNumber, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MatterTrans WHERE MatterRef = ?"), {kM2}), 1);
}

TEST_F(ClientBatchPosterTest, TheConflictCountRunsOverTheWholeBatch)
{
    EntryBatch batch = batchOf({{kM1, 10}, {kM2, 20}});
    // Attempts 1 and 2 fail on the first row and are retried silently; attempt 3 posts it. Attempt
    // 4 is the first conflict of the second row but the third of the batch, so it asks at once.
    // Retry leads to attempt 5, which posts. A count kept per row would ask nothing here.
    const FailingWrites fail({1, 2, 4}, ErrorCategory::RecordLocked);
    messages().answer(MsgResult::vbRetry,
                      updateFailure(kM2, QStringLiteral("REF2"), QStringLiteral("Details 2"), "20.00"));
    const BatchResult result = payFromOffice(batch);
    messages().verifyAllUsed();
    EXPECT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(result.postedCount(), 2);
}

// For an error of no special kind there is no question: the row is rolled back, the run stops, and
// the error's text and number are handed on in the row's result. The failed row and the one behind
// it stay in the batch, so they can be posted later.
TEST_F(ClientBatchPosterTest, AnErrorNobodyHandlesRollsTheRowBackAndIsReported)
{
    EntryBatch batch = batchOf({{kM1, 10}, {kM2, 20}, {kM1, 30}});
    const FailingWrites fail({2}, ErrorCategory::Other);
    const BatchResult result = payFromOffice(batch);
    ASSERT_EQ(result.rows.size(), 2);
    EXPECT_EQ(result.rows.at(1).outcome, RowOutcome::StoppedByError);
    EXPECT_EQ(result.rows.at(1).reason, QStringLiteral("injected"));
    EXPECT_EQ(result.rows.at(1).errorNumber, 6);
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(conn().inTransaction()) << "a transaction was left open";
    EXPECT_EQ(references(batch), (QStringList{"REF2", "REF3"}));
    EXPECT_EQ(linesOf("MatterTrans", 2), 0);
    EXPECT_EQ(officeBalance(kM2), Currency());
}

// On a server the connection is made again by the next action: the row is rolled back and stays to post
// again, and the program goes on.
TEST_F(ClientBatchPosterTest, LostDataFilesRollTheRowBackAndEndTheProgram)
{
    EntryBatch batch = batchOf({{kM1, 10, 0, QStringLiteral("P")}, {kM2, 20}});
    const FailingWrites fail({2}, ErrorCategory::ConnectionLost);
    const bool server = testsupport::onServerLeg();
    messages().answer(MsgResult::vbOK,
                      server ? QStringLiteral("Try again when the server is back.")
                             : QStringLiteral("The connection to your data files has been lost."));
    const BatchResult result = payFromOffice(batch, true);
    // Losing a data file asks the program to quit; losing a server does not. The outcome of the
    // row differs in the same way, Fatal against StoppedByLoss, while the rollback is checked for
    // both.
    EXPECT_EQ(common::QuitRequested, !server);
    ASSERT_EQ(result.rows.size(), 2);
    EXPECT_EQ(result.rows.at(1).outcome, server ? RowOutcome::StoppedByLoss : RowOutcome::Fatal);
    if (!server) {
        EXPECT_EQ(result.singleCheque, 0) << "a cheque was queued while the program ends";
    }
    EXPECT_EQ(officeBalance(kM2), Currency());
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(ClientBatchPosterTest, AFullBatchStoppedPartWayPostsTheRestTheSecondTime)
{
    QVector<Entry> entries;
    for (int i = 0; i < kBatchSize; ++i)
        entries.append({i % 2 ? kM2 : kM1, i + 1});
    // Has to be scripted before batchOf, because filling the last of the kBatchSize entries brings
    // up this message.
    messages().answer(MsgResult::vbOK, QStringLiteral("You have reached the maximum number of entries"));
    EntryBatch batch = batchOf(entries);
    {
        // The inner block ends the injected failure before the second run. The 11th attempt is
        // refused and cancelled, so 10 of the 30 rows are posted and 20 are left for that run.
        const FailingWrites fail({11}, ErrorCategory::TableLocked);
        messages().answer(MsgResult::vbCancel, kTableLocked);
        EXPECT_EQ(payFromOffice(batch).postedCount(), 10);
    }
    EXPECT_EQ(batch.size(), 20);
    EXPECT_EQ(batch.usedRows(), 20);
    const BatchResult again = payFromOffice(batch);
    EXPECT_EQ(again.postedCount(), 20);
    EXPECT_TRUE(batch.isEmpty());
}

// args: data file, write to die after. Posts three office payments and dies in the middle of the second.
const bool crashingPosterRegistered =
    testsupport::registerPeer(QStringLiteral("posting-crash-mid-row"), [](const QStringList &args) {
        // The process that is to die works on its own connection to the same data, passed to the
        // poster as its last argument, so its end leaves the test's own connection alone.
        platform::db::Connection c;
        c.open(args.value(0));
        const int dieAfter = args.value(1).toInt();
        int writes = 0;
        // Counts the writes of the whole run, not of one row. _exit ends the process without
        // running destructors, so no guard gets to roll back and no connection is closed, which is
        // what makes this a crash and not an orderly stop.
        const WriteHookScope dying([&](const QString &) {
            if (++writes == dieAfter)
                ::_exit(42);
        });
        EntryBatch batch = batchOf({{kM1, 10, 2}, {kM2, 20, 4}, {kM1, 30, 6}});
        Post_Client_Batch(batch, TransType::BankPayment, FixedNominal::OfficeControl, QStringLiteral("7650"),
                          ChequeOptions{}, c);
        // Reached only when the run had fewer writes than asked for. The test then does not see
        // exit code 42 and reports that the poster did not die.
        return 0;
    });

// The 13 passed to the peer is 9 writes of the first row plus 4 of the second. The first row must
// be there in full and the second not at all. If the number of statements in a row changes, 13 has
// to change with it, or the process may die at another point than the one meant.
TEST_F(ClientBatchPosterTest, ACrashInTheMiddleOfARowLeavesNothingOfThatRow)
{
    // Each row writes 9 statements; die after the 4th of the second.
    testsupport::SecondProcess peer(QStringLiteral("posting-crash-mid-row"),
                                    {mainDataFile(), QStringLiteral("13")});
    ASSERT_TRUE(peer.start());
    ASSERT_TRUE(peer.finish());
    ASSERT_EQ(peer.exitCode(), 42) << "the poster did not die mid-row: " << peer.errorOutput().toStdString();

    // The connection is closed and opened again so that the checks start from what was committed
    // to the data, not from anything this connection held before the crash.
    conn().close();
    common::Open_Data_Connection();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number < 900000")), 1);
    for (const char *table : {"MatterTrans", "NominalTrans"})
        EXPECT_EQ(linesOf(table, 2), 0) << table << " kept lines of the row that was cut";
    // The first row's three lines are bank, control and VAT; the bank shows -12 for its 10 plus 2
    // of VAT.
    EXPECT_EQ(linesOf("NominalTrans", 1), 3);
    EXPECT_EQ(officeBalance(kM1), money(10));
    EXPECT_EQ(officeBalance(kM2), Currency());
    EXPECT_EQ(nominalBalance(QStringLiteral("7650")), money(-12));
    EXPECT_EQ(nextTransNumber(), 2) << "the cut row's number was committed without the row";
    expectLedgerInvariant(conn());
}

// args: data file. Holds the write lock until told to let it go.
const bool lockHolderRegistered =
    testsupport::registerPeer(QStringLiteral("posting-hold-lock"), [](const QStringList &args) {
        platform::db::Connection c;
        c.open(args.value(0));
        // Takes the write lock at the start of the transaction. The parent is told "ready" only
        // after that and after a write; said any earlier, the parent could post before the lock is
        // held.
        c.beginImmediate();
        c.execute(QStringLiteral("UPDATE SystemSettings SET Dummy = 1"));
        testsupport::peerSay(QStringLiteral("ready"));
        // Waits for a line from the parent. The lock is held for as long as this waits, and the
        // commit after it lets it go.
        testsupport::peerListen();
        c.commit();
        return 0;
    });

TEST_F(ClientBatchPosterTest, AnotherWorkstationHoldingTheLockIsAskedAboutAfterTwoSilentRetries)
{
    testsupport::SecondProcess peer(QStringLiteral("posting-hold-lock"), {mainDataFile()});
    ASSERT_TRUE(peer.start());
    ASSERT_TRUE(peer.waitForLine(QStringLiteral("ready"))) << peer.errorOutput().toStdString();

    EntryBatch batch = batchOf({{kM1, 12, 3}});
    // The gross in the question is 12 + 3, shown as 15.00.
    const QString question = updateFailure(kM1, QStringLiteral("REF1"), QStringLiteral("Details 1"), "15.00");
    messages().answer(MsgResult::vbCancel, question);
    const BatchResult result = payFromOffice(batch);
    messages().verifyAllUsed();
    ASSERT_EQ(result.rows.size(), 1);
    EXPECT_EQ(result.rows.at(0).outcome, RowOutcome::DroppedAtLock);

    // Must come before finish(): the peer is waiting for this line and does not end without it.
    peer.writeLine(QStringLiteral("go on"));
    ASSERT_TRUE(peer.finish());
    EXPECT_EQ(peer.exitCode(), 0) << peer.errorOutput().toStdString();
    // The next number is still 1 because numbers are taken under the write lock, which this row
    // did not get.
    EXPECT_EQ(nextTransNumber(), 1) << "a number was taken without the lock";
    EXPECT_EQ(officeBalance(kM1), Currency());
}

// The lock question of a batch row names the workstation holding the write lock where the server can tell
// who that is; a folder's files cannot, and say "another user".
TEST_F(ClientBatchPosterTest, TheLockQuestionOfAReceiptNamesWhoHoldsTheLock)
{
    // One lock delay for each try at the write lock: the question comes after two short silent retries.
    platform::db::OpenSettings quick = platform::db::openSettings();
    quick.lockRetries = 1;
    // Set before the connection is opened again, so that the new connection works with the shorter
    // retry setting.
    platform::db::setOpenSettings(quick);
    common::Open_Data_Connection();
    testsupport::PeerWorkstation holder(mainDataFile(), QStringLiteral("WS2"), QStringLiteral("U2"));
    // The holder is a second connection in this same process, so no ready signal is needed: when
    // the call returns, the lock is held.
    holder.conn().beginImmediate();
    holder.conn().execute(QStringLiteral("UPDATE SystemSettings SET Dummy = 1"));

    EntryBatch batch = batchOf({{kM1, 25}, {kM2, 5}});
    const QString anyone = updateFailure(kM1, QStringLiteral("REF1"), QStringLiteral("Details 1"), "25.00");
    // On a server the text differs only at its end: " by another user." is cut off, its full stop
    // included, and the holder's user and workstation are put there. On files the wording stays as
    // updateFailure builds it.
    const QString asked = testsupport::onServerLeg()
                              ? anyone.chopped(int(QStringLiteral(" by another user.").size())) +
                                    QStringLiteral(" by U2 on WS2.")
                              : anyone;
    // Retry while the lock is held asks again, and names the holder again.
    messages().answer(MsgResult::vbRetry, asked).answer(MsgResult::vbCancel, asked);
    // Gives just a part of the text, the line naming the second row's account, which is enough to
    // match the question. It makes three questions in all: two for the first row, one for this
    // one.
    messages().answer(MsgResult::vbCancel, QStringLiteral("    Account: ") + kM2);
    const BatchResult result = Post_Client_Batch(batch, TransType::BankReceipt, FixedNominal::ClientControl,
                                                 QStringLiteral("7700"), ChequeOptions{});
    messages().verifyAllUsed();
    holder.conn().rollback();
    ASSERT_EQ(messages().messages().size(), 3);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(messages().messages().at(i).text, asked);
    ASSERT_EQ(result.rows.size(), 2);
    EXPECT_EQ(result.rows.at(0).outcome, RowOutcome::DroppedAtLock);
    EXPECT_EQ(result.rows.at(1).outcome, RowOutcome::DroppedAtLock);
    EXPECT_EQ(nextTransNumber(), 1);
    EXPECT_EQ(clientBalance(kM1), Currency());
}

// Needs no data, so it is a plain TEST without the fixture. Raw 12345000 is 1234.50, as money is
// held in ten-thousandths. The second call shows that empty texts and a zero gross still give a
// complete question, with 0.00 and not a blank.
TEST(ShowUpdateFailure, NamesTheRowAndShowsTheGrossWithTwoDecimals)
{
    testsupport::MessageScript script;
    script.answer(MsgResult::vbRetry).answer(MsgResult::vbCancel);
    EXPECT_EQ(Show_Update_Failure(QStringLiteral("ABC001001"), QStringLiteral("R"), QStringLiteral("D"),
                                  Currency::fromRaw(12345000)),
              UpdateAnswer::Retry);
    EXPECT_EQ(script.last().text, updateFailure(QStringLiteral("ABC001001"), QStringLiteral("R"),
                                                QStringLiteral("D"), "1234.50"));
    EXPECT_EQ(script.last().icon, MsgIcon::vbExclamation);
    EXPECT_EQ(Show_Update_Failure(QStringLiteral("7650"), QString(), QString(), Currency()),
              UpdateAnswer::Cancel);
    EXPECT_TRUE(script.last().text.contains(QStringLiteral("    Gross Amount: 0.00\r\n")));
}

} // namespace

// On a server a row's writes go with its next statement that waits for an answer, or with its commit: a
// refusal or an error any of them meets there still rolls the row back whole, with its number, and is
// reported as the same write's would have been at once.
TEST_F(ClientBatchPosterTest, AWriteAnsweredLaterStillEndsTheRowWhole)
{
    // Not added as a matter anywhere in the test, so a line for it must be refused.
    const QString gone = QStringLiteral("GONE01");
    using Lines = std::function<void(LedgerLines &, qint32)>;
    struct Case
    {
        const char *what;
        // Writes the ledger lines of one row, given the number the row took. The order of the
        // lines is the point of the first two cases: with the missing matter last, no later line
        // can bring its refusal back, so it has to be read before the commit; with it first, a
        // later statement meets it.
        Lines body;
        RowOutcome outcome;
        // Tells a duplicate key apart from a real table lock, since both end with the outcome
        // StoppedAtLock.
        bool duplicateKey;
    };
    const Case cases[] = {
        {"a missing matter's line, its refusal read before the commit",
         [&](LedgerLines &lines, qint32) {
             lines.nominal(QStringLiteral("7650"), Side::Credit);
             lines.nominal(FixedNominal::OfficeControl, Side::Debit);
             lines.matter(gone, Side::OfficeDebit);
         },
         RowOutcome::MissingAccount, false},
        {"a missing matter's line, its refusal read with a later read",
         [&](LedgerLines &lines, qint32) {
             lines.matter(gone, Side::OfficeDebit);
             lines.nominal(QStringLiteral("7650"), Side::Credit);
             lines.nominal(FixedNominal::OfficeControl, Side::Debit);
         },
         RowOutcome::MissingAccount, false},
        {"a transaction line under a number already there, met by the server",
         [&](LedgerLines &lines, qint32 number) {
             lines.matter(kM1, Side::OfficeDebit);
             // Uses the number and sub-number 0 that the row's own transaction line already has,
             // so the clash is within the row itself and the tables can be expected empty after
             // the rollback.
             Transaction(conn()).AddTrans(QDate(2026, 6, 1), QStringLiteral("Again"), QStringLiteral("R"),
                                          QStringLiteral("1"), {}, money(5), number, 0,
                                          TransType::BankPayment);
             lines.nominal(QStringLiteral("7650"), Side::Credit);
             lines.nominal(FixedNominal::OfficeControl, Side::Debit);
         },
         RowOutcome::StoppedAtLock, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must give its number back, so the next one starts from the same number and
        // from empty ledger tables.
        const qint64 number = nextTransNumber();
        BatchRowRunner runner(conn());
        const RowResult result =
            runner.post(1, RowIdentity{kM1, QStringLiteral("R"), QStringLiteral("D"), money(5)},
                        [&](platform::db::TransactionGuard &, qint32 taken) {
                            // Built inside the callback because the lines need the number, which
                            // is known only once the runner has taken it.
                            LedgerLines lines(conn(), {QDate(2026, 6, 1),
                                                       QStringLiteral("D"),
                                                       QStringLiteral("R"),
                                                       QStringLiteral("1"),
                                                       {},
                                                       money(5),
                                                       taken,
                                                       0,
                                                       TransType::BankPayment});
                            c.body(lines, taken);
                        });
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.duplicateKey, c.duplicateKey);
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_EQ(nextTransNumber(), number) << "the row's number was kept";
        for (const char *table : {"Transactions", "MatterTrans", "NominalTrans"})
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))), 0)
                << table;
        EXPECT_EQ(officeBalance(kM1), Currency());
        EXPECT_EQ(nominalBalance(QStringLiteral("7650")), Currency());
    }
}

// A client receipt on a server: its lock and BEGIN go with its first statement, its writes with the
// statements that wait for an answer, and its COMMIT with the lock's release.
TEST_F(ClientBatchPosterTest, OneReceiptIsAtMostSixTripsOnAServer)
{
    if (!testsupport::onServerLeg())
        GTEST_SKIP() << "a file has no trips";
    EntryBatch batch = batchOf({{kM1, 10}});
    // Both counters are running totals, so they are read just before the post and the differences
    // are checked afterwards; anything run in between would be counted as part of the receipt.
    const qint64 statements = platform::db::statementsRun();
    const qint64 trips = platform::db::serverTripsMade();
    const BatchResult result = Post_Client_Batch(batch, TransType::BankReceipt, FixedNominal::ClientControl,
                                                 QStringLiteral("7700"), ChequeOptions{});
    EXPECT_EQ(result.postedCount(), 1);
    // The unit's change notice among them, in the trip of its last writes.
    EXPECT_EQ(platform::db::statementsRun() - statements, 13);
    // The statement count is exact, while the trips have an upper limit. With 13 statements in at
    // most 6 trips, several have to share a trip; sending each one alone would fail here although
    // the receipt itself posts correctly.
    EXPECT_LE(platform::db::serverTripsMade() - trips, 6);
    EXPECT_EQ(clientBalance(kM1), money(10));
}
