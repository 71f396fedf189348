// The benchmarks' practice is written through the posting rule, so it keeps the ledger invariant too.
#include "Generator.h"
#include "LedgerInvariant.h"

#include "common/Globals.h"
#include "support/TestFolders.h"

namespace {

class GeneratedPracticeTest : public TolvaneTest
{
};

TEST_F(GeneratedPracticeTest, TheSmallestPracticeKeepsEveryBalanceEqualToItsLines)
{
    bench::GenerateOptions options;
    options.dataFolder = dataFolder() + QStringLiteral("practice");
    options.transactions = 1000;
    options.group = 200;
    bench::generatePractice(options);
    ASSERT_GT(common::DataConnection
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM NominalTrans "
                                         "WHERE NomCode = '8200'"))
                  .toInt(),
              0);
    postingtest::expectLedgerInvariant(common::DataConnection);
}

} // namespace
