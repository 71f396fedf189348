// The books cannot be put out of balance, whatever a poster is given: every unit's nominal lines are added
// up as they are written and a unit that does not come to nothing is refused at its commit, rolled back
// whole.
#include "PostingFixture.h"

#include "common/DataErrors.h"
#include "posting/ClientBatchPoster.h"
#include "posting/LedgerLines.h"
#include "posting/NominalBatchPoster.h"
#include "posting/RowPosting.h"

using namespace postingtest;
using namespace posting;
using platform::db::TransactionGuard;
using platform::db::UnitOutcome;

namespace {

class BalancedBooksTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        addMatter(kM1);
        addMatter(kM2);
    }
    // The trial balance: every account's balance, debit up.
    static Currency trialBalance()
    {
        return platform::db::currencyOf(
            conn().scalar(QStringLiteral("SELECT COALESCE(SUM(Balance), 0) FROM Nominal")));
    }
    static void makeAccountKind(const QString &code, const QString &kind)
    {
        conn().execute(QStringLiteral("UPDATE Nominal SET TransType = ? WHERE Code = ?"), {kind, code});
    }
    static TransLine line(qint32 number, Currency net, Currency vat = {})
    {
        return {QDate(2026, 6, 1),
                QStringLiteral("Test"),
                QStringLiteral("REF"),
                QStringLiteral("1"),
                vat,
                net,
                number,
                0,
                TransType::JournalDebit};
    }
};

// A charge moves the matter and "7500" by its net; an income account whose type was made "G" would move by
// the net and VAT. That row stops at its commit with the reason and stays in the batch; nothing of it is
// stored, it takes no number, and the books stay balanced. The same account without VAT on the row posts.
TEST_F(BalancedBooksTest, AChargeWithVatToAnAccountThatTakesItsVatIsRolledBackAndKept)
{
    const struct
    {
        const char *account, *kind;
        qint64 vat;
        bool posted;
    } cases[] = {{"0110", "N", 10, true}, {"0120", "G", 10, false}, {"0120", "G", 0, true}};
    for (const auto &c : cases)
        conn().execute(
            QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount, Balance) "
                           "SELECT ?, 'Income', ?, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM Nominal "
                           "WHERE Code = ?)"),
            {QLatin1String(c.account), QLatin1String(c.kind), QLatin1String(c.account)});
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.vat));
        const QString account = QLatin1String(c.account);
        const qint64 lines = count(QStringLiteral("SELECT COUNT(*) FROM Transactions"));
        const qint64 number = nextTransNumber();
        const Currency office = officeBalance(kM1);
        const Currency income = nominalBalance(account);
        EntryBatch batch = batchOf({{kM1, 100, c.vat}});
        const BatchResult r =
            Post_Client_Batch(batch, TransType::MiscCharge, FixedNominal::OfficeControl, account, {});
        ASSERT_EQ(r.rows.size(), 1);
        EXPECT_EQ(r.rows[0].posted(), c.posted);
        EXPECT_EQ(trialBalance(), Currency());
        if (c.posted) {
            EXPECT_EQ(officeBalance(kM1) - office, money(100));
            EXPECT_EQ(nextTransNumber(), number + 1);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), lines + 1);
            continue;
        }
        EXPECT_TRUE(r.stopped);
        EXPECT_EQ(r.rows[0].outcome, RowOutcome::StoppedByError);
        EXPECT_EQ(r.rows[0].errorNumber, UnbalancedPosting::Number);
        EXPECT_EQ(r.rows[0].reason,
                  QStringLiteral("Transaction %1 would leave the nominal ledger out of balance: its lines "
                                 "come to 10.00 more in credit than in debit. Nothing of it has been posted.")
                      .arg(number));
        EXPECT_EQ(batch.usedRows(), 1) << "the row stays";
        EXPECT_EQ(officeBalance(kM1), office);
        EXPECT_EQ(nominalBalance(account), income);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), lines);
        EXPECT_EQ(nextTransNumber(), number) << "its number is given back";
    }
}

// A nominal payment with VAT to an expense account of type "G": the bank moves by net and VAT, the account
// by net and VAT too, and "8200" by the VAT once more. The commit refuses it; nothing is stored and the
// number goes back.
TEST_F(BalancedBooksTest, APosterWhoseLinesDoNotBalanceIsRolledBackAtTheCommit)
{
    makeAccountKind(QStringLiteral("0100"), NominalKind::Gross);
    const qint64 number = nextTransNumber();
    const Currency bank = nominalBalance(QStringLiteral("7650"));
    EntryBatch batch = batchOf({{QStringLiteral("0100"), 100, 10}});
    const BatchResult r =
        Post_Nominal_Batch(batch, TransType::BankPayment, QString(), QStringLiteral("7650"), {});
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0].outcome, RowOutcome::StoppedByError);
    EXPECT_EQ(r.rows[0].errorNumber, UnbalancedPosting::Number);
    EXPECT_EQ(
        r.rows[0].reason,
        QStringLiteral("Transaction %1 would leave the nominal ledger out of balance: its lines come to "
                       "10.00 more in debit than in credit. Nothing of it has been posted.")
            .arg(number));
    EXPECT_EQ(batch.usedRows(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NominalTrans")), 0);
    EXPECT_EQ(nominalBalance(QStringLiteral("7650")), bank);
    EXPECT_EQ(nextTransNumber(), number);
    EXPECT_EQ(trialBalance(), Currency());
}

// Whatever the unit runner runs; a unit that balances only over several transaction lines commits.
TEST_F(BalancedBooksTest, EveryUnitIsCheckedOverAllItsLines)
{
    const auto unbalanced = [](TransactionGuard &) {
        LedgerLines a(conn(), line(10, money(50)));
        a.nominal(QStringLiteral("0100"), Side::Credit);
        LedgerLines b(conn(), line(11, money(40)));
        b.nominal(QStringLiteral("7500"), Side::Debit);
    };
    try {
        common::DataUpdate(conn(), common::LockQuestionText{}).run(unbalanced);
        ADD_FAILURE() << "committed";
    } catch (const UnbalancedPosting &e) {
        EXPECT_EQ(e.debitOver(), -money(10));
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Transactions 10 to 11 would leave ")));
        EXPECT_TRUE(e.description().contains(QStringLiteral("10.00 more in credit than in debit")));
    }
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), 0);
    EXPECT_EQ(nominalBalance(QStringLiteral("0100")), Currency());

    // Two transactions that balance only together, and a VAT account that takes the VAT alone.
    const UnitOutcome done =
        common::DataUpdate(conn(), common::LockQuestionText{}).run([](TransactionGuard &) {
            LedgerLines a(conn(), line(20, money(50), money(5)));
            a.nominal(QStringLiteral("0100"), Side::Credit);
            a.nominal(QStringLiteral("8200"), Side::Credit);
            LedgerLines b(conn(), line(21, money(55)));
            b.nominal(QStringLiteral("7500"), Side::Debit);
        });
    EXPECT_EQ(done, UnitOutcome::Committed);
    EXPECT_EQ(trialBalance(), Currency());
    // What the refused units left behind does not carry over into the next.
    EXPECT_EQ(common::DataUpdate(conn(), common::LockQuestionText{}).run([](TransactionGuard &) {
        LedgerLines c(conn(), line(30, money(7)));
        c.nominal(QStringLiteral("0100"), Side::Debit);
        c.nominal(QStringLiteral("7500"), Side::Credit);
    }),
              UnitOutcome::Committed);
}

} // namespace
