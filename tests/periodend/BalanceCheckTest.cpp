// The program's balance verification: a file whose balances are their lines has no finding; each fault
// planted (a matter's office, client or time balance, a nominal or supplier balance, a stored null) is
// found, named and told in the warning's own words; nominal lines count by their account's type.
#include "PeriodEndFixture.h"

#include "posting/BalanceCheck.h"

#include <gtest/gtest.h>

using namespace posting;
using periodendtest::PeriodEndTest;
using platform::runtime::Currency;
using postingtest::kM1;
using postingtest::kM2;
using postingtest::money;

namespace {

class BalanceCheckTest : public PeriodEndTest
{
protected:
    void SetUp() override
    {
        PeriodEndTest::SetUp();
        addMatter(kM1, money(125), money(300));
        addMatter(kM2);
        addSupplier(QStringLiteral("SUP001"));
        platform::db::TransactionGuard unit(conn());
        LedgerLines time(conn(), {QDate(2026, 6, 2),
                                  QStringLiteral("Time"),
                                  QStringLiteral("T"),
                                  QString(),
                                  {},
                                  money(60),
                                  700,
                                  1,
                                  TransType::TimeCharged});
        time.time(kM1, Side::Debit, TimeWork{});
        time.nominal(QStringLiteral("7503"), Side::Debit);
        LedgerLines invoice(conn(),
                            {QDate(2026, 6, 3), QStringLiteral("Invoice"), QStringLiteral("I"),
                             QStringLiteral("1"), money(10), money(50), 701, 1, TransType::SupplierInvoice});
        invoice.creditor(QStringLiteral("SUP001"), Side::Credit);
        invoice.nominal(QStringLiteral("9000"), Side::Credit);
        invoice.nominal(QStringLiteral("8200"), Side::Debit);
        invoice.nominal(QStringLiteral("0100"), Side::Debit);
        unit.commit();
    }
    void TearDown() override
    {
        // The faults are planted on purpose; the fixture's invariant check would only repeat them.
        conn().close();
        PeriodEndTest::TearDown();
    }
};

TEST_F(BalanceCheckTest, AFileWhoseBalancesAreTheirLinesPasses)
{
    EXPECT_TRUE(Matter_Balance_Faults().isEmpty());
    EXPECT_TRUE(Nominal_Balance_Faults().isEmpty());
    EXPECT_TRUE(Supplier_Balance_Faults().isEmpty());
    // G counts net + VAT, V the VAT, N the net, a supplier net + VAT.
    EXPECT_EQ(nominalBalance(QStringLiteral("9000")), -money(60));
    EXPECT_EQ(nominalBalance(QStringLiteral("8200")), money(10));
    EXPECT_EQ(nominalBalance(QStringLiteral("0100")), money(50));
}

TEST_F(BalanceCheckTest, EachPlantedMatterFaultIsFoundAndTold)
{
    const struct
    {
        const char *plant;
        const char *text;
    } cases[] = {
        {"UPDATE Matter_Details SET Office_Bal = Office_Bal + 1 WHERE Number = 'ABC001001'",
         "Matter: ABC001001\r\n     Office Balance: 125.00 Dr     Transactions:125.00 Dr\r\n"},
        {"UPDATE Matter_Details SET Client_Bal = -400000 WHERE Number = 'ABC001001'",
         "Matter: ABC001001\r\n     Client Balance: 40.00 Dr     Transactions:300.00 Cr\r\n"},
        {"UPDATE Matter_Details SET Time_Bal = 0 WHERE Number = 'ABC001001'",
         "Matter: ABC001001\r\n   Time Balance: 0.00          Transactions:60.00 Dr\r\n"},
        {"UPDATE Matter_Details SET Office_Bal = 50000, Time_Bal = NULL WHERE Number = 'ABC001002'",
         "Matter: ABC001002\r\n     Office Balance: 5.00 Dr     Transactions:0.00     \r\n"
         "   Time Balance: (no value)     Transactions:0.00     \r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.plant);
        // Planted inside a unit that is never committed, so each case starts from the good file.
        platform::db::TransactionGuard plant(conn());
        conn().execute(QString::fromLatin1(c.plant));
        const QVector<MatterFinding> found = Matter_Balance_Faults();
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(Matter_Fault_Text(found.front()), QString::fromLatin1(c.text));
    }
}

TEST_F(BalanceCheckTest, NominalAndSupplierFaultsAreFoundNullsToo)
{
    conn().execute(QStringLiteral("UPDATE Nominal SET Balance = Balance + 1 WHERE Code = '8200'"));
    conn().execute(QStringLiteral("UPDATE Nominal SET Balance = NULL WHERE Code = '7650'"));
    conn().execute(QStringLiteral("UPDATE Creditors SET Balance = 0 WHERE Reference = 'SUP001'"));
    const QVector<AccountFinding> nominal = Nominal_Balance_Faults();
    ASSERT_EQ(nominal.size(), 2);
    EXPECT_EQ(nominal[0].account, QStringLiteral("7650"));
    EXPECT_FALSE(nominal[0].balance.stored);
    EXPECT_EQ(
        Nominal_Fault_Text(nominal[1]),
        QStringLiteral("Nominal Account: 8200\r\n     Account Balance: 10.00 Dr     Transactions: 10.00 Dr"));
    const QVector<AccountFinding> suppliers = Supplier_Balance_Faults();
    ASSERT_EQ(suppliers.size(), 1);
    EXPECT_EQ(Supplier_Fault_Text(suppliers[0]),
              QStringLiteral("Supplier Account: SUP001\r\n     Account Balance: 0.00          Transactions: "
                             "60.00 Cr"));
}

} // namespace
