// The nominal ledger's single-entry postings: an office transfer's two lines and balances, a memo's line of
// no amount, the accounts checked again inside the unit, and the ledger invariant after each.
#include "nominal/NominalPostings.h"

#include "common/Globals.h"
#include "posting/LedgerInvariant.h"
#include "posting/PostingFixture.h"

#include <gtest/gtest.h>

namespace {

using postingtest::money;
using postingtest::PostingTest;

// Runs the nominal posting functions against the fixture's database and reads back with SQL what
// they left there. SetUp adds three accounts to those of the base fixture, and a test then calls
// one posting function and looks at its result, at the stored lines and at the account balances.
// The two helpers do the reading: one renders a posting's lines as short strings, the other
// fetches a balance. Refusals are tried too, with accounts or an amount that do not fit. Balances
// are debit-positive, so a credited account goes negative.
class NominalPostingsTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // 7660 is an open bank that can receive a transfer. 7670 is entered just like it except
        // for its Status of C, so a refusal there comes from the closed status. 4000 carries no
        // bank flag.
        db().execute(
            QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount, Status) VALUES "
                           "('7660', 'Second Office', 'G', 1, 'O'), ('7670', 'Closed Office', 'G', 1, 'C'), "
                           "('4000', 'Rent', 'N', 0, 'O')"));
    }
    platform::runtime::Currency balanceOf(const char *code)
    {
        return db()
            .query(QStringLiteral("SELECT Balance FROM Nominal WHERE Code = ?"), {QLatin1String(code)})
            .currency(QStringLiteral("Balance"));
    }
    // Gives one string per nominal line, such as "7650/1 C TD 100 0 1": account, sub number, side,
    // type, net, VAT and VAT code. The join is an inner one, so a nominal line whose transaction
    // is missing drops out and the comparison of the lists fails.
    QStringList lines(qint32 number)
    {
        QStringList out;
        // Ordering by SubLink and then by NomCode fixes the order even when two nominal lines
        // share one sub number, as the petty cash cancellation's do.
        const platform::db::Recordset r = db().query(
            QStringLiteral(
                "SELECT n.NomCode, n.SubLink, n.DebitCredit, t.Type, t.Net, t.Vat, t.VatCode "
                "FROM NominalTrans n JOIN Transactions t ON t.Number = n.TransLink AND t.SubNumber "
                "= n.SubLink WHERE n.TransLink = ? ORDER BY n.SubLink, n.NomCode"),
            {number});
        // Amounts are held in ten-thousandths, so 100.00 is 1,000,000 and prints as 100 after the
        // division. Pence would be lost here, which is why the tests post whole pounds.
        for (platform::db::Recordset x = r; !x.eof(); x.moveNext())
            out << QStringLiteral("%1/%2 %3 %4 %5 %6 %7")
                       .arg(x.text(QStringLiteral("NomCode")), x.text(QStringLiteral("SubLink")),
                            x.text(QStringLiteral("DebitCredit")), x.text(QStringLiteral("Type")),
                            QString::number(x.currency(QStringLiteral("Net")).raw() / 10000),
                            QString::number(x.currency(QStringLiteral("Vat")).raw() / 10000),
                            x.text(QStringLiteral("VatCode")));
        return out;
    }
};

TEST_F(NominalPostingsTest, ATransferCreditsThePayingBankAndDebitsTheReceivingOne)
{
    const nominal::PostingResult r =
        nominal::Post_Bank_Transfer(db(), QStringLiteral("7650"), QStringLiteral("7660"), QDate(2026, 6, 15),
                                    QStringLiteral("TRANS"), QStringLiteral("Bank Transfer"), money(100));
    ASSERT_TRUE(r.posted());
    // The number comes from SystemSettings, where the counter stands at 1 before anything is
    // posted.
    EXPECT_EQ(r.transNumber, 1);
    // The transfer makes two transactions under one number: sub 1 is the TD that credits the
    // paying bank, sub 2 the TC that debits the receiving one.
    EXPECT_EQ(lines(1), (QStringList{"7650/1 C TD 100 0 1", "7660/2 D TC 100 0 1"}));
    EXPECT_EQ(balanceOf("7650"), -money(100));
    EXPECT_EQ(balanceOf("7660"), money(100));
}

TEST_F(NominalPostingsTest, ATransferIsRefusedInsideTheUnitWhenItsAccountsNoLongerFit)
{
    // In order: the same account twice, a closed receiving account, 7700 as receiver, a payer that
    // is no bank, a zero amount, and 7999, which this fixture does not add.
    const struct
    {
        const char *from;
        const char *to;
        qint64 amount;
    } cases[] = {{"7650", "7650", 10}, {"7650", "7670", 10}, {"7650", "7700", 10},
                 {"4000", "7660", 10}, {"7650", "7660", 0},  {"7650", "7999", 10}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to);
        const nominal::PostingResult r =
            nominal::Post_Bank_Transfer(db(), QLatin1String(c.from), QLatin1String(c.to), QDate(2026, 6, 15),
                                        QStringLiteral("T"), QStringLiteral("D"), money(c.amount));
        EXPECT_FALSE(r.posted());
        // posted() alone would not tell a refusal by the checks from a posting that failed for
        // another reason.
        EXPECT_TRUE(r.refused);
        EXPECT_EQ(r.transNumber, 0);
    }
    // Counted after the loop, so one leftover row from whichever case would show.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TransNumber FROM SystemSettings")).toInt(), 1)
        << "no number taken";
}

TEST_F(NominalPostingsTest, AMemoIsOneLineOfNoAmount)
{
    const nominal::PostingResult r = nominal::Post_Nominal_Memo(
        db(), QStringLiteral("4000"), QDate(2024, 3, 15), QStringLiteral("R"), QStringLiteral("Note"));
    ASSERT_TRUE(r.posted());
    // The memo still needs a side and a sub number to be a line at all: it is stored as a debit on
    // sub 1 with net and VAT of zero.
    EXPECT_EQ(lines(r.transNumber), (QStringList{"4000/1 D MM 0 0 1"}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Date FROM Transactions")).toString(),
              QStringLiteral("2024-03-15"));
    EXPECT_EQ(balanceOf("4000"), money(0));
    // 7650 and 7670 are bank accounts, the second also closed, and both are turned away although a
    // memo moves no money.
    for (const char *refused : {"7500", "7650", "7670", "9998"}) {
        SCOPED_TRACE(refused);
        EXPECT_TRUE(
            nominal::Post_Nominal_Memo(db(), QLatin1String(refused), QDate(2026, 6, 1), {}, {}).refused);
    }
}

TEST_F(NominalPostingsTest, ACancelledPettyCashPaymentIsOneBankReceiptLine)
{
    const nominal::PostingResult r = nominal::Post_Petty_Cash_Cancel(
        db(), QStringLiteral("7800"), QStringLiteral("7650"), QDate(2026, 6, 15), {},
        QStringLiteral("Cancel payment to petty cash"), money(50));
    ASSERT_TRUE(r.posted());
    // Both nominal lines point at sub 1 of a single BR transaction, so the join prints its net of
    // 50 twice. It is one amount of 50, debited to the bank and credited to petty cash.
    EXPECT_EQ(lines(r.transNumber), (QStringList{"7650/1 D BR 50 0 1", "7800/1 C BR 50 0 1"}));
    EXPECT_EQ(balanceOf("7800"), -money(50));
    EXPECT_EQ(balanceOf("7650"), money(50));
    // The first pair is spelled out because the element type of the list is deduced from it; the
    // bare braces after it are then converted to that type.
    for (const auto &[petty, bank] : {std::pair{"7811", "7650"}, {"7800", "7700"}, {"7800", "7670"}}) {
        SCOPED_TRACE(std::string(petty) + " " + bank);
        // The amount of 1 is a valid one, so the refusal has to come from the accounts.
        EXPECT_TRUE(nominal::Post_Petty_Cash_Cancel(db(), QLatin1String(petty), QLatin1String(bank),
                                                    QDate(2026, 6, 15), {}, {}, money(1))
                        .refused);
    }
}

} // namespace
