/*
 * Hands each call on whole data files to the one store their locations belong to. Export and
 * replacement collect all their locations first and refuse a mix of stores before anything is
 * written; watching and completing choose the store by the first target alone, so their targets
 * must already belong together.
 */
#include "platform/db/DataContent.h"

#include "platform/db/DataStore.h"

namespace platform::db {

namespace {

// All in one store: one unit cannot span two.
const DataStore &storeOfAll(const QStringList &locations)
{
    // Stores are compared by address, so storeFor has to give the same object for two locations of
    // one store.
    const DataStore &store = storeFor(locations.value(0));
    for (const QString &location : locations)
        if (&storeFor(location) != &store)
            throw DbError(ErrorCategory::Other, -1,
                          QStringLiteral("Data files on a server and in a folder cannot be copied as one."));
    return store;
}

} // namespace

void exportSnapshot(const QVector<SnapshotFile> &files,
                    const std::function<void(const SnapshotFile &file)> &makeEmpty)
{
    QStringList sources;
    for (const SnapshotFile &file : files)
        sources << file.source;
    storeOfAll(sources).exportSnapshot(files, makeEmpty);
}

QStringList replaceContents(const QVector<ReplacementFile> &files, const ReplacementSteps &steps)
{
    QStringList targets;
    for (const ReplacementFile &file : files)
        targets << file.target;
    return storeOfAll(targets).replaceContents(files, steps);
}

std::unique_ptr<ContentWatch> watchContents(const QStringList &targets)
{
    return storeFor(targets.value(0)).watchContents(targets);
}

bool completeInterruptedReplacement(const QStringList &targets)
{
    return storeFor(targets.value(0)).completeInterruptedReplacement(targets);
}

} // namespace platform::db
