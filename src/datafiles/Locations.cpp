/*
 * Turns a data setting and a file name into the location to open: a joined path for a folder, a
 * schema's location for a server. The first request for a server location also hands the program's
 * own names and statements to the database layer.
 */
#include "datafiles/Locations.h"

#include "datafiles/FileNames.h"
#include "platform/db/Connection.h"
#include "platform/db/OwnNames.h"

#include <mutex>

namespace datafiles {

QString schemaOfFile(const QString &fileName)
{
    static const struct
    {
        const QString &file;
        const char *schema;
    } schemas[] = {{kMainFile, "main"},
                   {kArchiveFile, "archive"},
                   {kLastYearFile, "ly"},
                   {kYearBeforeLastFile, "lyp1"},
                   {kTwoYearsBeforeLastFile, "lyp2"},
                   {kThreeYearsBeforeLastFile, "lyp3"}};
    for (const auto &s : schemas)
        if (s.file.compare(fileName, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.schema);
    return {};
}

QString fileAt(const QString &dataPlace, const QString &fileName)
{
    // "/data" and "/data/" both give "/data/TolLaw.db"; an empty place gives the bare name.
    if (!platform::db::namesServer(dataPlace))
        return dataPlace.isEmpty() || dataPlace.endsWith(u'/') ? dataPlace + fileName
                                                               : dataPlace + u'/' + fileName;
    // Every opening of a practice's schema compares it with these; they go to the layer before the first.
    static std::once_flag handed;
    // Other threads wait here until the first has finished, and if it throws, the next call tries
    // again.
    std::call_once(handed, [] {
        for (const QString &file : kBackupFiles) {
            // Earlier years share the main file's kind; only the archive differs.
            const FileKind kind = file == kArchiveFile ? FileKind::Archive : FileKind::Main;
            platform::db::setOwnSchemaNames(schemaOfFile(file), ownNames(kind));
            platform::db::setOwnSchemaDdl(schemaOfFile(file), {ownStatements(kind), upgradedStatements(kind),
                                                               beforeStep33Statements(kind)});
        }
    });
    const QString schema = schemaOfFile(fileName);
    // An empty schema marks a folder-only file, such as kUpdateFile.
    if (schema.isEmpty())
        throw platform::db::DbError(platform::db::ErrorCategory::Other, -1,
                                    QStringLiteral("%1 is not kept on a database server.").arg(fileName));
    return platform::db::serverFileLocation(dataPlace, schema);
}

} // namespace datafiles
