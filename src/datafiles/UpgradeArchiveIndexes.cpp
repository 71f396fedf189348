// Upgrade step 25: the archived lines' index by date.
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "datafiles/Schema.h"
#include "datafiles/SchemaAreas.h"
#include "datafiles/UpgradeGroup.h"
#include "datafiles/UpgradeSteps.h"

#include "platform/db/Connection.h"

#include <QDir>

namespace datafiles {

void Upgrade_Archive_Trans_Date_Index(platform::db::Connection &main, const QString &dataFolder)
{
    const QString table = QStringLiteral("ArchiveTrans");
    const QString index = QStringLiteral("ArchiveTrans_Date");
    // On a server the archive is a schema of the same database: the index is looked for on the data's own
    // session, and the archive opened only to make it.
    if (!platform::db::dataKeptInFolder(dataFolder) &&
        main.scalar(QStringLiteral(
                        "SELECT 1 FROM pg_indexes WHERE schemaname = ? AND lower(indexname) = lower(?)"),
                    {schemaOfFile(kArchiveFile), index})
            .isValid())
        return;
    const QString create = indexDdl(table, index);
    detail::runGroupOnFile(detail::fileIn(dataFolder, kArchiveFile), true,
                           detail::FailureRule::StopAtFirstFailure,
                           [&](detail::FileGroup &g) { g.createIndex(table, index, create); });
}

} // namespace datafiles
