#include "platform/db/DataContent.h"

#include "platform/db/Connection.h"
#include "platform/db/ContentEngines.h"

namespace platform::db {

namespace {

// All on a server, or all in folders: one unit cannot span both.
bool contentOnServer(const QStringList &locations)
{
    int onServer = 0;
    for (const QString &location : locations)
        onServer += namesServer(location) ? 1 : 0;
    if (onServer != 0 && onServer != locations.size())
        throw DbError(ErrorCategory::Other, -1,
                      QStringLiteral("Data files on a server and in a folder cannot be copied as one."));
    return onServer != 0;
}

} // namespace

void exportSnapshot(const QVector<SnapshotFile> &files,
                    const std::function<void(const SnapshotFile &file)> &makeEmpty)
{
    QStringList sources;
    for (const SnapshotFile &file : files)
        sources << file.source;
    if (contentOnServer(sources))
        pgcontent::exportSchemas(files, makeEmpty);
    else
        sqlitecontent::exportFiles(files);
}

void replaceContents(const QVector<ReplacementFile> &files, const QStringList &remove)
{
    QStringList targets = remove;
    for (const ReplacementFile &file : files)
        targets << file.target;
    if (contentOnServer(targets)) {
        pgcontent::replaceSchemas(files, remove);
        return;
    }
    if (!remove.isEmpty())
        throw DbError(ErrorCategory::Other, -1,
                      QStringLiteral("Files of a folder are removed by the restore itself."));
    sqlitecontent::replaceFiles(files);
}

} // namespace platform::db
