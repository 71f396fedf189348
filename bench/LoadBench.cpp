// A practice made in a data folder put onto a server, the way a backup of it is restored there: every file
// of the folder replaces its schema in one unit. The server's figures are then of the same practice.
#include "Benchmarks.h"

#include "BenchSupport.h"

#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "datafiles/Schema.h"
#include "platform/db/DataContent.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <stdexcept>

namespace bench {

int runLoad(const Args &args)
{
    const QString server = args.text(QStringLiteral("data"));
    QString folder = args.text(QStringLiteral("from"));
    if (folder.isEmpty() || !QFileInfo(folder + QStringLiteral("/") + datafiles::kMainFile).isFile())
        throw std::runtime_error("--from must name a data folder holding the practice's main file");
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    // A file the folder lacks is a schema that goes.
    QVector<platform::db::ReplacementFile> files;
    for (const QString &name : datafiles::kBackupFiles) {
        const QString target = datafiles::fileAt(server, name);
        const bool there = QFileInfo(folder + name).isFile();
        files.push_back({target, there ? folder + name : QString(),
                         datafiles::schemaStatements(datafiles::backupFileKind(name))});
        if (there)
            std::printf("load: %s onto %s\n", qPrintable(folder + name), qPrintable(target));
    }
    const double seconds = secondsOf([&] { platform::db::replaceContents(files); });
    figure(QStringLiteral("practice loaded onto the server"), seconds, QStringLiteral("s"));
    return 0;
}

} // namespace bench
