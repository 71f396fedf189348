// Upgrade step 25: the archived lines' index by date.
#include "datafiles/FileNames.h"
#include "datafiles/Schema.h"
#include "datafiles/SchemaAreas.h"
#include "datafiles/UpgradeGroup.h"
#include "datafiles/UpgradeSteps.h"

#include <QDir>

namespace datafiles {

void Upgrade_Archive_Trans_Date_Index(platform::db::Connection &, const QString &dataFolder)
{
    const QString table = QStringLiteral("ArchiveTrans");
    const QString index = QStringLiteral("ArchiveTrans_Date");
    const QString create = indexDdl(table, index);
    detail::runGroupOnFile(detail::dataFileIn(dataFolder, kArchiveFile), true,
                           detail::FailureRule::StopAtFirstFailure,
                           [&](detail::FileGroup &g) { g.createIndex(table, index, create); });
}

} // namespace datafiles
