// Transfers and memos: the lines and balance moves of each kind of transfer, single and in a batch, the memo
// that moves nothing, rows whose matter has gone, failures rolled back whole, and the batch's balance
// warning with the rows already entered.
#include "PostingFixture.h"

#include "posting/Codes.h"
#include "posting/TransferPosting.h"

using namespace postingtest;
using namespace posting;

namespace {

// Posts transfers and memos against a prepared ledger and then reads the stored lines and balances
// back through SQL. A single transfer is a TransferEntry handed to Post_Transfer, while a batch is
// filled row by row by transferBatch and handed to Post_Batch_Transfers, which takes the posted
// rows out of it and leaves the others in. Two matters starting at 500 office and 500 client are
// the shared state, so an expected balance is 500 plus or minus what was posted. Failures are
// injected by a FailingWrites object that counts writes to Transactions while it is in scope. The
// balance warning tests use a fixture of their own without these matters, because they need
// balances close to a limit.
class TransferPostingTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        addMatter(kM1, money(500), money(500));
        addMatter(kM2, money(500), money(500));
    }
    // Builds an entry whose date, reference and details are fixed, so that a test states just what
    // it varies. Each bank is paired with its matter, From first and To second. The bank code
    // decides whether a side is office ("7650") or client ("7700").
    static TransferEntry transfer(const QString &fromBank, const QString &fromMatter, const QString &toBank,
                                  const QString &toMatter, Currency amount)
    {
        return {QDate(2026, 6, 10),     QStringLiteral("TRANS"), QStringLiteral("Bank Transfer"), amount,
                {fromBank, fromMatter}, {toBank, toMatter}};
    }
    // Reads one column of a matter line, found by its transaction number and sub number. The table
    // and column names are put into the SQL text because identifiers cannot be bound, while the
    // two numbers are bound. The value comes back as text whatever its column type, so callers
    // comparing a BillStatus convert it with toInt.
    static QString lineOf(const char *table, const char *column, qint64 number, int sub)
    {
        const bool matter = QByteArray(table) == "MatterTrans";
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE TransLink = ? AND SubLink = ?%3")
                        .arg(QString::fromLatin1(column), QString::fromLatin1(table),
                             matter ? QString() : QStringLiteral(" AND NomCode = ?")),
                    {number, sub})
            .toString();
    }
    // Counts the lines of one transaction. Transactions holds the number in its own Number column,
    // and the ledger line tables point to it through TransLink, so the key column depends on the
    // table asked for.
    static qint64 rowsOf(const char *table, qint64 number)
    {
        const QString key =
            QByteArray(table) == "Transactions" ? QStringLiteral("Number") : QStringLiteral("TransLink");
        return count(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(QString::fromLatin1(table), key),
            {number});
    }
};

// One kind of transfer with what it must store. For each side it gives the bank, the DebitCredit
// code and BillStatus of the matter line, and the control account that takes the opposite move to
// the bank.
struct TransferKind
{
    const char *name;
    const char *fromBank;
    const char *toBank;
    const char *fromSide;
    int fromBill;
    const char *fromControl;
    const char *toSide;
    int toBill;
    const char *toControl;
};

// The From side is a debit and the To side a credit. An office side goes with control 7500 and
// bill status 0, a client side with control 8000 and bill status 2, so the four rows are the
// combinations of those two sets.
const TransferKind kTransferKinds[] = {
    {"OfficeToOffice", "7650", "7650", "OD", 0, "7500", "OC", 0, "7500"},
    {"OfficeToClient", "7650", "7700", "OD", 0, "7500", "CC", 2, "8000"},
    {"ClientToOffice", "7700", "7650", "CD", 2, "8000", "OC", 0, "7500"},
    {"ClientToClient", "7700", "7700", "CD", 2, "8000", "CC", 2, "8000"},
};

// Takes the matters from TransferPostingTest and the kind from the parameter. SetUp runs again for
// each kind, which is why the test can expect transaction number 1 and balances of 500 every time.
class TransferKinds : public TransferPostingTest, public ::testing::WithParamInterface<TransferKind>
{
};

TEST_P(TransferKinds, PostTwoLinesAndMoveEachSideByTheAmount)
{
    const TransferKind &k = GetParam();
    const QString fromBank = QString::fromLatin1(k.fromBank);
    const QString toBank = QString::fromLatin1(k.toBank);
    const QString fromControl = QString::fromLatin1(k.fromControl);
    const QString toControl = QString::fromLatin1(k.toControl);
    const RowResult r = Post_Transfer(transfer(fromBank, kM1, toBank, kM2, money(150)));
    ASSERT_TRUE(r.posted()) << r.reason.toStdString();
    // The first number of a fresh counter. The queries below rely on it, since they look for
    // transaction 1 by its literal number.
    EXPECT_EQ(r.transNumber, 1);

    const platform::db::Recordset lines = conn().query(QStringLiteral(
        "SELECT Type, SubNumber, Net, Vat, VatCode, Reference, Details, Date FROM Transactions "
        "WHERE Number = 1 ORDER BY SubNumber"));
    ASSERT_EQ(lines.recordCount(), 2);
    const QStringList types{QStringLiteral("TD"), QStringLiteral("TC")};
    // Moving to the next record changes the recordset, and the queried one is const, so the loop
    // walks a copy.
    platform::db::Recordset rs = lines;
    for (int sub = 1; sub <= 2; ++sub, rs.moveNext()) {
        EXPECT_EQ(rs.text(QStringLiteral("Type")), types.at(sub - 1));
        EXPECT_EQ(rs.integer(QStringLiteral("SubNumber")), sub);
        EXPECT_EQ(rs.currency(QStringLiteral("Net")), money(150));
        EXPECT_EQ(rs.currency(QStringLiteral("Vat")), Currency());
        EXPECT_EQ(rs.text(QStringLiteral("VatCode")), QStringLiteral("1"));
        EXPECT_EQ(rs.date(QStringLiteral("Date")), QDate(2026, 6, 10));
    }
    EXPECT_EQ(lineOf("MatterTrans", "MatterRef", 1, 1), kM1);
    EXPECT_EQ(lineOf("MatterTrans", "DebitCredit", 1, 1), QString::fromLatin1(k.fromSide));
    EXPECT_EQ(lineOf("MatterTrans", "BillStatus", 1, 1).toInt(), k.fromBill);
    EXPECT_EQ(lineOf("MatterTrans", "MatterRef", 1, 2), kM2);
    EXPECT_EQ(lineOf("MatterTrans", "DebitCredit", 1, 2), QString::fromLatin1(k.toSide));
    EXPECT_EQ(lineOf("MatterTrans", "BillStatus", 1, 2).toInt(), k.toBill);
    // Two nominal lines for each of the two transaction lines, one for the bank and one for the
    // control account. They are written even when both sides share the same accounts and the
    // balances cancel.
    EXPECT_EQ(rowsOf("NominalTrans", 1), 4);

    // An office debit raises the office balance and a client debit lowers the client balance;
    // credits do the reverse. With 150 posted, the From matter ends at 650 office or 350 client,
    // and the To matter at 350 office or 650 client. The account that is not part of the transfer
    // must still hold 500.
    const bool fromOffice = QByteArray(k.fromSide) == "OD";
    const bool toOffice = QByteArray(k.toSide) == "OC";
    EXPECT_EQ(officeBalance(kM1), fromOffice ? money(650) : money(500));
    EXPECT_EQ(clientBalance(kM1), fromOffice ? money(500) : money(350));
    EXPECT_EQ(officeBalance(kM2), toOffice ? money(350) : money(500));
    EXPECT_EQ(clientBalance(kM2), toOffice ? money(500) : money(650));
    // Each bank and control moves by the amount; where both sides share one, the moves cancel.
    const auto expected = [&](const QString &code) {
        // Office to client gives 7650 -150, 7500 +150, 7700 +150 and 8000 -150. Office to office
        // gives 7650 -150 + 150 = 0 and 7500 +150 - 150 = 0. A code that matches none of the four
        // accounts sums to zero.
        Currency sum;
        sum += code == fromBank ? -money(150) : Currency();
        sum += code == fromControl ? money(150) : Currency();
        sum += code == toBank ? money(150) : Currency();
        sum += code == toControl ? -money(150) : Currency();
        return sum;
    };
    // The four codes are checked for every kind, so a move on an account the transfer has no
    // business with is caught too, such as 7700 in an office to office transfer.
    for (const char *code : {"7650", "7700", "7500", "8000"})
        EXPECT_EQ(nominalBalance(QString::fromLatin1(code)), expected(QString::fromLatin1(code))) << code;
}

INSTANTIATE_TEST_SUITE_P(Transfers, TransferKinds, ::testing::ValuesIn(kTransferKinds),
                         [](const ::testing::TestParamInfo<TransferKind> &kind) {
                             // The name becomes part of the test's name, so it has to be unique in
                             // the table and made of letters, digits or underscores, as the test
                             // framework requires.
                             return std::string(kind.param.name);
                         });

// The debit and the credit of 40 fall on the same client account, so it goes to 460 and back to
// 500, or the reverse. Both matter lines must still be there: a transfer that changes no balance
// is recorded, not skipped.
TEST_F(TransferPostingTest, TheSameMatterAndBankOnBothSidesLeavesEveryBalance)
{
    ASSERT_TRUE(Post_Transfer(transfer(QStringLiteral("7700"), kM1, QStringLiteral("7700"), kM1, money(40)))
                    .posted());
    EXPECT_EQ(rowsOf("MatterTrans", 1), 2);
    EXPECT_EQ(clientBalance(kM1), money(500));
    EXPECT_EQ(nominalBalance(QStringLiteral("7700")), Currency());
    EXPECT_EQ(nominalBalance(QStringLiteral("8000")), Currency());
}

// Taking 500 out of client money brings that balance to zero, and the same 500 credited to office
// clears what was owed there. The four nominal moves are two of +500 and two of -500, so the
// nominal ledger stays balanced.
TEST_F(TransferPostingTest, ClientToOfficeWithinOneMatterEmptiesBothAccounts)
{
    ASSERT_TRUE(Post_Transfer(transfer(QStringLiteral("7700"), kM1, QStringLiteral("7650"), kM1, money(500)))
                    .posted());
    EXPECT_EQ(clientBalance(kM1), Currency());
    EXPECT_EQ(officeBalance(kM1), Currency());
    EXPECT_EQ(nominalBalance(QStringLiteral("7700")), -money(500));
    EXPECT_EQ(nominalBalance(QStringLiteral("8000")), money(500));
    EXPECT_EQ(nominalBalance(QStringLiteral("7650")), money(500));
    EXPECT_EQ(nominalBalance(QStringLiteral("7500")), -money(500));
}

TEST_F(TransferPostingTest, AFailureOnTheSecondLineRollsTheWholeTransferBack)
{
    // A duplicate key is reported in the same way as a lock, as StoppedAtLock, while an error of
    // another category ends as StoppedByError. Callers can tell the two apart by the outcome
    // alone.
    const struct
    {
        ErrorCategory category;
        RowOutcome outcome;
    } cases[] = {{ErrorCategory::DuplicateKey, RowOutcome::StoppedAtLock},
                 {ErrorCategory::Other, RowOutcome::StoppedByError}};
    for (const auto &c : cases) {
        // The second Transactions write is the "TC" line, so the first line and its ledger moves
        // are already made when the failure comes. The object lives for one pass of the loop, and
        // because each failed transfer leaves nothing behind, both cases can start from the same
        // matters.
        const FailingWrites fail({2}, c.category);
        const RowResult r =
            Post_Transfer(transfer(QStringLiteral("7700"), kM1, QStringLiteral("7700"), kM2, money(10)));
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number < 900000")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NominalTrans")), 0);
        EXPECT_EQ(clientBalance(kM1), money(500));
        EXPECT_EQ(nominalBalance(QStringLiteral("7700")), Currency());
    }
}

TEST_F(TransferPostingTest, TheThirdLockOfATransferAsksAndCancelWritesNothing)
{
    // Each attempt stops at its first write, so failing writes 1, 2 and 3 means three attempts.
    // The first two are retried without a word and the third brings the question, which is
    // answered with Cancel.
    const FailingWrites fail({1, 2, 3}, ErrorCategory::RecordLocked);
    messages().answer(
        MsgResult::vbCancel,
        QStringLiteral("Unable to update transfer, one of the accounts to be updated is locked by "
                       "another user."));
    const RowResult r =
        Post_Transfer(transfer(QStringLiteral("7700"), kM1, QStringLiteral("7650"), kM2, money(10)));
    messages().verifyAllUsed();
    EXPECT_EQ(messages().last().title, QStringLiteral("Data Access Warning."));
    EXPECT_FALSE(r.posted());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MatterTrans WHERE TransLink < 900000")), 0);
    EXPECT_EQ(clientBalance(kM1), money(500));
}

// The To matter is the missing one, so the From side is valid on its own. The outcome must still
// leave the From balance and the transaction table untouched, because half a transfer would
// unbalance the ledgers.
TEST_F(TransferPostingTest, AMatterGoneBeforeTheTransferIsPostedWritesNothing)
{
    const RowResult r = Post_Transfer(transfer(QStringLiteral("7700"), kM1, QStringLiteral("7700"),
                                               QStringLiteral("ZZZ000001"), money(10)));
    EXPECT_EQ(r.outcome, RowOutcome::MissingAccount);
    EXPECT_EQ(clientBalance(kM1), money(500));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number < 900000")), 0);
}

// The memo is stored as a single "MM" line of zero net and zero VAT with a matter line on side
// "OD". Its bill status is 2, not the 0 that an office debit gets in a transfer, so the status is
// given explicitly and not taken from the side. No nominal lines are written because there is no
// amount to balance.
TEST_F(TransferPostingTest, AMemoWritesOneNotBillableOfficeLineAndMovesNothing)
{
    const RowResult r =
        Post_Client_Memo({kM1, QDate(2026, 6, 8), QStringLiteral("R1"), QStringLiteral("Memo")});
    ASSERT_TRUE(r.posted());
    const platform::db::Recordset t =
        conn().query(QStringLiteral("SELECT * FROM Transactions WHERE Number = ?"), {r.transNumber});
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.text(QStringLiteral("Type")), QStringLiteral("MM"));
    EXPECT_EQ(t.integer(QStringLiteral("SubNumber")), 1);
    EXPECT_EQ(t.text(QStringLiteral("VatCode")), QStringLiteral("1"));
    EXPECT_EQ(t.currency(QStringLiteral("Net")), Currency());
    EXPECT_EQ(t.currency(QStringLiteral("Vat")), Currency());
    EXPECT_EQ(t.text(QStringLiteral("Reference")), QStringLiteral("R1"));
    EXPECT_EQ(lineOf("MatterTrans", "DebitCredit", r.transNumber, 1), QStringLiteral("OD"));
    EXPECT_EQ(lineOf("MatterTrans", "BillStatus", r.transNumber, 1).toInt(), 2);
    EXPECT_EQ(rowsOf("NominalTrans", r.transNumber), 0);
    EXPECT_EQ(officeBalance(kM1), money(500));
    EXPECT_EQ(clientBalance(kM1), money(500));
}

// A memo has one Transactions write, so the first one is made to fail. It follows the same rule as
// a transfer: the duplicate key comes back as StoppedAtLock, and no matter line is left behind.
TEST_F(TransferPostingTest, AMemoThatFailsIsRolledBackAndSaysSo)
{
    const FailingWrites fail({1}, ErrorCategory::DuplicateKey);
    const RowResult r = Post_Client_Memo({kM1, QDate(2026, 6, 8), {}, QStringLiteral("Memo")});
    EXPECT_EQ(r.outcome, RowOutcome::StoppedAtLock);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MatterTrans WHERE TransLink < 900000")), 0);
}

// A batch of transfers: Matter the From matter, Reference the To matter, Gross the amount.
EntryBatch transferBatch(const QVector<std::pair<QString, QString>> &matters, const QVector<qint64> &amounts)
{
    EntryBatch batch;
    Open_Batch(batch, kTransferBatchSize);
    for (int i = 0; i < matters.size(); ++i) {
        // Save_Batch_Row is given no row index, so the batch is put at row i before the row is
        // saved. The loop runs over matters, so amounts needs at least as many entries.
        batch.moveTo(i);
        BatchRow row;
        row.Matter = matters.at(i).first;
        row.Date = QDate(2026, 6, 15);
        row.Reference = matters.at(i).second;
        row.Gross = row.Net = money(amounts.at(i));
        row.VatCode = QStringLiteral("0");
        Save_Batch_Row(batch, row, kTransferBatchSize);
    }
    return batch;
}

// Rows of 100, 30 and 20 go from client to office. Matter kM1 pays 100 and 20 out of client,
// ending at 380, and receives 30 and 20 in office, ending at 450. The nominal accounts carry the
// total of 150, and numbers 1 to 3 follow the row order.
TEST_F(TransferPostingTest, ABatchPostsEachRowAsATransactionOfItsOwnInOrder)
{
    EntryBatch batch = transferBatch({{kM1, kM2}, {kM2, kM1}, {kM1, kM1}}, {100, 30, 20});
    const BatchResult result = Post_Batch_Transfers(
        batch,
        {QStringLiteral("7700"), QStringLiteral("7650"), QDate(2026, 6, 12), QStringLiteral("B1"), {}});
    ASSERT_EQ(result.postedCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(result.rows.at(i).transNumber, i + 1);
    // Posted rows leave the batch, so nothing remains that a second run could post again.
    EXPECT_EQ(batch.usedRows(), 0);
    // Client out of the From matter, office into the To matter.
    EXPECT_EQ(clientBalance(kM1), money(500 - 100 - 20));
    EXPECT_EQ(officeBalance(kM1), money(500 - 30 - 20));
    EXPECT_EQ(clientBalance(kM2), money(500 - 30));
    EXPECT_EQ(officeBalance(kM2), money(500 - 100));
    EXPECT_EQ(nominalBalance(QStringLiteral("7700")), -money(150));
    EXPECT_EQ(nominalBalance(QStringLiteral("8000")), money(150));
    EXPECT_EQ(nominalBalance(QStringLiteral("7650")), money(150));
    EXPECT_EQ(nominalBalance(QStringLiteral("7500")), -money(150));
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT Reference FROM Transactions WHERE Number = 2 AND SubNumber = 2"))
            .toString(),
        QStringLiteral("B1"));
}

// The matter exists while the batch is filled and is deleted before the run. A missing account is
// a matter for its own row: rows 1 and 3 are still posted, giving kM1 500 - 10 + 30 = 520, and
// stopped stays false. The kept row is then found at index 0 of the batch.
TEST_F(TransferPostingTest, ABatchRowWhoseMatterHasGoneIsKeptAndReported)
{
    const QString gone = QStringLiteral("ABC001003");
    addMatter(gone);
    EntryBatch batch = transferBatch({{kM1, kM2}, {kM1, gone}, {kM2, kM1}}, {10, 20, 30});
    conn().execute(QStringLiteral("DELETE FROM Matter_Details WHERE Number = ?"), {gone});
    const BatchResult result = Post_Batch_Transfers(
        batch,
        {QStringLiteral("7700"), QStringLiteral("7700"), QDate(2026, 6, 12), QStringLiteral("B1"), {}});
    ASSERT_EQ(result.rows.size(), 3);
    EXPECT_EQ(result.postedCount(), 2);
    EXPECT_EQ(result.rows.at(1).outcome, RowOutcome::MissingAccount);
    EXPECT_EQ(result.rows.at(1).account, gone);
    EXPECT_FALSE(result.stopped);
    ASSERT_EQ(batch.usedRows(), 1);
    EXPECT_EQ(batch.row(0).Reference, gone);
    EXPECT_EQ(clientBalance(kM1), money(500 - 10 + 30));
}

TEST_F(TransferPostingTest, ABatchRowThatFailsIsRolledBackKeptAndStopsTheRun)
{
    EntryBatch batch = transferBatch({{kM1, kM2}, {kM2, kM1}, {kM1, kM2}}, {10, 20, 30});
    // The second row's "TC" line is the fourth Transactions write.
    const FailingWrites fail({4}, ErrorCategory::DuplicateKey);
    const BatchResult result = Post_Batch_Transfers(
        batch,
        {QStringLiteral("7700"), QStringLiteral("7700"), QDate(2026, 6, 12), QStringLiteral("B1"), {}});
    // The run ends at the failing row, so the last result belongs to row 2 and row 3 is not tried.
    // Both stay in the batch for another run. Row 1 was committed on its own, which leaves its two
    // transaction lines and kM2 at 510.
    EXPECT_EQ(result.postedCount(), 1);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.rows.last().outcome, RowOutcome::StoppedAtLock);
    EXPECT_EQ(batch.usedRows(), 2);
    EXPECT_EQ(clientBalance(kM2), money(500 + 10));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number < 900000")), 2);
}

// Starts from PostingTest directly, so each test adds its matters with exactly the balances its
// limit needs.
class TransferBalanceWarning : public PostingTest
{
};

TEST_F(TransferBalanceWarning, CountsTheBatchRowsThatMoveMoneyTheSameWay)
{
    addMatter(kM1, {}, money(100));
    addMatter(kM2);
    EntryBatch batch = transferBatch({{kM1, kM2}, {kM2, kM1}}, {30, 500});
    const QString combined =
        QStringLiteral("This transfer in combination with other entries in this batch, will "
                       "put the CLIENT account into DEBIT.\r\n\r\nDo you want to process the "
                       "transaction anyway?");
    messages().answer(MsgResult::vbNo, combined);
    // Row 1 already takes 30 out of kM1, and 30 + 80 = 110 is more than the 100 held, so the
    // combined wording is used. The answer No makes the check return false. The argument after the
    // amount is the row being edited, with 0 for a new entry.
    EXPECT_FALSE(Check_Transfer_Balances(batch, kM1, kM2, money(80), 0, BankKind::Client, BankKind::Client));
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning !!!!"));
    EXPECT_EQ(messages().last().text, combined);
    // 30 + 60 stays within the 100 held; the 500 paid into kM1 is not counted.
    EXPECT_TRUE(Check_Transfer_Balances(batch, kM1, kM2, money(60), 0, BankKind::Client, BankKind::Client));
    // Editing row 1 with its old amount does not count it twice.
    EXPECT_TRUE(Check_Transfer_Balances(batch, kM1, kM2, money(30), 1, BankKind::Client, BankKind::Client));
    // The batch stands at its first row afterwards, although filling it last moved to row 1.
    EXPECT_EQ(batch.position(), 0);
    messages().verifyAllUsed();
}

// The account is below zero before the transfer, so even a tiny amount brings the "further into
// DEBIT" wording. The answer Yes returns true. The last text check makes sure that no second
// warning sentence follows, since a client to client transfer has no office account to warn about.
TEST_F(TransferBalanceWarning, AnOverdrawnClientAccountIsGoingFurtherIntoDebit)
{
    addMatter(kM1, {}, -money(5));
    addMatter(kM2);
    EntryBatch batch = transferBatch({}, {});
    messages().answer(MsgResult::vbYes,
                      QStringLiteral("This transfer will put the CLIENT account further into DEBIT.\r\n"
                                     "\r\nDo you want"));
    EXPECT_TRUE(Check_Transfer_Balances(batch, kM1, kM2, Currency::fromRaw(100), 0, BankKind::Client,
                                        BankKind::Client));
    EXPECT_FALSE(messages().last().text.contains(QStringLiteral("into DEBIT.\r\nThis")));
    messages().verifyAllUsed();
}

TEST_F(TransferBalanceWarning, TheOfficeAccountOfTheToMatterGoingIntoCredit)
{
    addMatter(kM1, {}, money(100));
    addMatter(kM2, money(50));
    EntryBatch batch = transferBatch({}, {});
    // The To matter owes 50 on office. Crediting exactly 50 brings it to zero, which is allowed
    // without a question; the next call goes just past that and must ask.
    EXPECT_TRUE(Check_Transfer_Balances(batch, kM1, kM2, money(50), 0, BankKind::Client, BankKind::Office));
    messages().answer(MsgResult::vbNo,
                      QStringLiteral("This transfer will put the OFFICE account into CREDIT.\r\nDo you"));
    EXPECT_FALSE(Check_Transfer_Balances(batch, kM1, kM2, Currency::fromRaw(500100), 0, BankKind::Client,
                                         BankKind::Office));
    // Client to office can say both in one message.
    messages().answer(
        MsgResult::vbYes,
        QStringLiteral("This transfer will put the CLIENT account into DEBIT.\r\nThis transfer will put "
                       "the OFFICE account into CREDIT.\r\nDo you"));
    // 120 is above both the 100 client money of kM1 and the 50 owed by kM2. The two warnings are
    // put into one question, so a single answer settles both.
    EXPECT_TRUE(Check_Transfer_Balances(batch, kM1, kM2, money(120), 0, BankKind::Client, BankKind::Office));
    // An office From side or a client To side warns of nothing.
    EXPECT_TRUE(Check_Transfer_Balances(batch, kM1, kM2, money(900), 0, BankKind::Office, BankKind::Client));
    messages().verifyAllUsed();
}

} // namespace
