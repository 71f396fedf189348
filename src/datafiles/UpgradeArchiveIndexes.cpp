// Upgrade step 25: the archived lines' index by date.
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "datafiles/Schema.h"
#include "datafiles/SchemaAreas.h"
#include "datafiles/UpgradeGroup.h"
#include "datafiles/UpgradeSteps.h"

#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"

#include <QDir>

namespace datafiles {

void Upgrade_Archive_Trans_Date_Index(platform::db::Connection &, const QString &dataFolder)
{
    const QString table = QStringLiteral("ArchiveTrans");
    const QString index = QStringLiteral("ArchiveTrans_Date");
    // Where the practice's files share one session (a server's schemas) the index is looked for on it
    // first, and the archive opened only to make it.
    const QString archive = fileAt(dataFolder, kArchiveFile);
    if (platform::db::storeTraits(dataFolder).filesShareOneSession &&
        platform::db::indexInFile(archive, index))
        return;
    const QString create = indexDdl(table, index);
    detail::runGroupOnFile(archive, true, detail::FailureRule::StopAtFirstFailure,
                           [&](detail::FileGroup &g) { g.createIndex(table, index, create); });
}

} // namespace datafiles
