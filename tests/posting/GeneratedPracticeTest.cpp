// The benchmarks' practice is written through the posting rule, so it keeps the ledger invariant too; its
// time ledger closes entries as the time windows and the billing do.
#include "Generator.h"
#include "LedgerInvariant.h"

#include "common/Globals.h"
#include "support/TestFolders.h"

namespace {

class GeneratedPracticeTest : public TolvaneTest
{
protected:
    bench::PracticeFacts generate(const QString &name, quint64 seed = 1)
    {
        bench::GenerateOptions options;
        options.dataFolder = dataFolder() + name;
        options.transactions = 1000;
        options.seed = seed;
        options.group = 200;
        return bench::generatePractice(options);
    }
    static qint64 count(const QString &sql) { return common::DataConnection.scalar(sql).toLongLong(); }
};

TEST_F(GeneratedPracticeTest, TheSmallestPracticeKeepsEveryBalanceEqualToItsLines)
{
    generate(QStringLiteral("practice"));
    ASSERT_GT(count(QStringLiteral("SELECT COUNT(*) FROM NominalTrans WHERE NomCode = '8200'")), 0);
    postingtest::expectLedgerInvariant(common::DataConnection);
}

TEST_F(GeneratedPracticeTest, ClosedTimeIsMatchedByItsCreditOnTheSameMatterAndTheControlAccountByTheMatters)
{
    const bench::PracticeFacts facts = generate(QStringLiteral("practice"));
    EXPECT_GT(facts.time.billed, 0);
    EXPECT_GT(facts.time.writtenOff, 0);
    EXPECT_GT(facts.time.transferred, 0);
    // Each closing posting: its type, the status it leaves on the entries and on itself.
    const struct
    {
        const char *type;
        int status;
    } closings[] = {{"UB", 1}, {"UL", 6}, {"UC", 7}};
    for (const auto &c : closings) {
        SCOPED_TRACE(c.type);
        EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = '%1'")
                            .arg(QLatin1String(c.type))),
                  0);
        // On every matter the entries closed so equal, in amount, units and cost, the credits that closed
        // them.
        EXPECT_EQ(
            count(QStringLiteral(
                      "SELECT COUNT(*) FROM (SELECT tt.MatterRef FROM TimeTrans tt JOIN Transactions t "
                      "ON t.\"Number\" = tt.TransLink AND t.SubNumber = tt.SubLink WHERE tt.Status = %1 "
                      "GROUP BY tt.MatterRef HAVING SUM(CASE tt.DebitCredit WHEN 'D' THEN t.Net ELSE "
                      "-t.Net END) <> 0 OR SUM(CASE tt.DebitCredit WHEN 'D' THEN tt.Units ELSE -tt.Units "
                      "END) <> 0 OR SUM(CASE tt.DebitCredit WHEN 'D' THEN tt.CostAmount ELSE "
                      "-tt.CostAmount END) <> 0 OR SUM(CASE WHEN tt.DebitCredit = 'C' AND t.Type <> "
                      "'%2' THEN 1 ELSE 0 END) > 0 OR SUM(CASE tt.DebitCredit WHEN 'C' THEN 1 ELSE 0 "
                      "END) = 0) x")
                      .arg(c.status)
                      .arg(QLatin1String(c.type))),
            0);
    }
    // Moved time arrives open on another matter, once for each entry moved.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TimeTrans WHERE Status = 7 AND DebitCredit = 'D'")),
              count(QStringLiteral("SELECT COUNT(*) FROM TimeTrans tt JOIN Transactions t ON t.\"Number\" = "
                                   "tt.TransLink AND t.SubNumber = tt.SubLink WHERE t.Type = 'UD' AND "
                                   "tt.Status = 0")));
    EXPECT_EQ(count(QStringLiteral("SELECT Balance FROM Nominal WHERE Code = '7503'")),
              count(QStringLiteral("SELECT SUM(Time_Bal) FROM Matter_Details")));
    EXPECT_GT(count(QStringLiteral("SELECT SUM(Time_Bal) FROM Matter_Details")), 0);
    // Every fee earner in a grade and a department of the code lists; most matters have a budget.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FeeEarners f WHERE NOT EXISTS (SELECT 1 FROM "
                                   "GradeCodes g WHERE g.Code = f.Grade) OR NOT EXISTS (SELECT 1 FROM "
                                   "DeptCodes d WHERE d.Code = f.Dept)")),
              0);
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM Matter_Details WHERE Budget > 0")) * 2,
              count(QStringLiteral("SELECT COUNT(*) FROM Matter_Details")));
    postingtest::expectLedgerInvariant(common::DataConnection);
}

TEST_F(GeneratedPracticeTest, TheSameSeedGivesTheSameTimeLedgerAndAnotherSeedAnother)
{
    const QString digest = QStringLiteral(
        "SELECT COUNT(*) || '/' || SUM(tt.TransLink * (tt.Status + 1) + tt.Units) || '/' || SUM(t.Net) FROM "
        "TimeTrans tt JOIN Transactions t ON t.\"Number\" = tt.TransLink AND t.SubNumber = tt.SubLink");
    const struct
    {
        const char *folder;
        quint64 seed;
    } runs[] = {{"first", 7}, {"again", 7}, {"other", 8}};
    QStringList digests;
    for (const auto &run : runs) {
        generate(QString::fromLatin1(run.folder), run.seed);
        digests << common::DataConnection.scalar(digest).toString();
        common::DataConnection.close();
    }
    EXPECT_EQ(digests.at(0), digests.at(1));
    EXPECT_NE(digests.at(0), digests.at(2));
}

} // namespace
