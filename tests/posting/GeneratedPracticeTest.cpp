// The benchmarks' practice is written through the posting rule, so it keeps the ledger invariant too.
#include "Generator.h"
#include "LedgerInvariant.h"

#include "common/Globals.h"
#include "support/TestFolders.h"

namespace {

class GeneratedPracticeTest : public TolvaneTest
{
protected:
    bench::PracticeFacts generate(const QString &name, quint64 seed)
    {
        bench::GenerateOptions options;
        options.dataFolder = dataFolder() + name;
        options.transactions = 1000;
        options.group = 200;
        options.seed = seed;
        return bench::generatePractice(options);
    }
    static qint64 count(const char *sql)
    {
        return common::DataConnection.scalar(QString::fromLatin1(sql)).toLongLong();
    }
    // What a practice is made of, to tell two apart.
    static QString fingerprint()
    {
        return common::DataConnection
            .scalar(QStringLiteral(
                "SELECT (SELECT COUNT(*) || '/' || SUM(Outstanding) || '/' || SUM(CostsNet) FROM Bills) || ' "
                "' "
                "|| (SELECT COUNT(*) || '/' || SUM(Net) FROM Transactions) || ' ' || (SELECT "
                "GROUP_CONCAT(Budget) FROM (SELECT Budget FROM Matter_Details ORDER BY \"Number\"))"))
            .toString();
    }
};

TEST_F(GeneratedPracticeTest, TheSmallestPracticeKeepsEveryBalanceEqualToItsLines)
{
    const bench::PracticeFacts facts = generate(QStringLiteral("practice"), 1);
    ASSERT_GT(count("SELECT COUNT(*) FROM NominalTrans WHERE NomCode = '8200'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Bills"), facts.bills);
    postingtest::expectLedgerInvariant(common::DataConnection);
}

TEST_F(GeneratedPracticeTest, ItsBillsArePaidCreditedAndCancelledAsTheEnginePostsThem)
{
    generate(QStringLiteral("practice"), 1);
    struct Share
    {
        const char *what;
        const char *sql;
    };
    const Share shares[] = {
        {"bills", "SELECT COUNT(*) FROM Bills"},
        {"paid in full", "SELECT COUNT(*) FROM Bills WHERE BillNumber > 0 AND Outstanding = 0"},
        {"paid in part", "SELECT COUNT(*) FROM Bills WHERE BillNumber > 0 AND Outstanding > 0 AND "
                         "Outstanding < CostsNet + CostsVat + DisbNet + DisbVat"},
        {"unpaid", "SELECT COUNT(*) FROM Bills WHERE Outstanding = CostsNet + CostsVat + DisbNet + DisbVat"},
        {"cancelled", "SELECT COUNT(*) FROM Bills WHERE BillNumber < 0"},
        {"credit notes", "SELECT COUNT(DISTINCT \"Number\") FROM Transactions WHERE Type = 'CC'"},
        {"cost payments", "SELECT COUNT(DISTINCT \"Number\") FROM Transactions WHERE Type = 'CP'"},
        {"bills with outlays", "SELECT COUNT(*) FROM Bills WHERE DisbNet > 0"},
        {"time billed", "SELECT COUNT(*) FROM TimeTrans WHERE Status = 1"},
        {"matters with a type", "SELECT COUNT(*) FROM Matter_Details WHERE Description_Code <> ''"},
        {"matters with a value", "SELECT COUNT(*) FROM Matter_Details WHERE TransValue > 0"},
        {"matters with a budget", "SELECT COUNT(*) FROM Matter_Details WHERE Budget > 0"},
        {"clients with a type", "SELECT COUNT(*) FROM Client_Details WHERE ClientType <> ''"},
    };
    for (const Share &s : shares)
        EXPECT_GT(count(s.sql), 0) << s.what;
    // A bill owes what its items still owe; a matter's next bill number is above every number on its lines.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM Bills b WHERE b.BillNumber > 0 AND b.Outstanding <> (SELECT "
              "COALESCE(SUM(m.OutNet + m.OutVat), 0) FROM MatterTrans m WHERE m.MatterRef = b.MatterRef "
              "AND m.BillNumber = b.BillNumber AND m.BillStatus IN (1, 5))"),
        0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MatterTrans m JOIN Matter_Details d ON d.\"Number\" = m.MatterRef "
                    "WHERE m.BillNumber > COALESCE(d.BillNumber, 0)"),
              0);
    postingtest::expectLedgerInvariant(common::DataConnection);
}

TEST_F(GeneratedPracticeTest, TheSameSeedMakesTheSamePracticeAndAnotherSeedAnother)
{
    generate(QStringLiteral("first"), 7);
    const QString first = fingerprint();
    generate(QStringLiteral("again"), 7);
    EXPECT_EQ(fingerprint(), first);
    generate(QStringLiteral("other"), 8);
    EXPECT_NE(fingerprint(), first);
}

} // namespace
