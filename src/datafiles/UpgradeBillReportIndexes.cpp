// Upgrade step 24: the indexes by which the bills reports read a year's lines of one type and the matter
// lines no bill has taken up, and the listings a transaction line's nominal codes.
#include "datafiles/FileNames.h"
#include "datafiles/Schema.h"
#include "datafiles/SchemaAreas.h"
#include "datafiles/UpgradeGroup.h"
#include "datafiles/UpgradeSteps.h"

#include <QDir>

namespace datafiles {

using detail::FailureRule;
using detail::FileGroup;

void detail::billReportIndexes(FileGroup &g)
{
    const std::pair<const char *, const char *> indexes[] = {{"Transactions", "Transactions_Type"},
                                                             {"MatterTrans", "MatterTrans_Unbilled"},
                                                             {"NominalTrans", "NominalTrans_LinkCode"}};
    for (const auto &[table, index] : indexes)
        g.createIndex(QLatin1String(table), QLatin1String(index),
                      indexDdl(QLatin1String(table), QLatin1String(index)));
    // Its first two columns served alone before.
    g.run(QStringLiteral("NominalTrans"), QStringLiteral("DROP INDEX IF EXISTS NominalTrans_Link"));
}

// The earlier years get them through Upgrade_Earlier_Year_Files.
void Upgrade_Bill_Report_Indexes(platform::db::Connection &main, const QString &)
{
    detail::runGroup(main, FailureRule::StopAtFirstFailure, detail::billReportIndexes);
}

} // namespace datafiles
