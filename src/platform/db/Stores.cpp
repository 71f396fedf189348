// The one place that chooses the kind of store, by the data setting; the layer's verbs of a location that
// are the store's.
#include "platform/db/DataStore.h"
#include "platform/db/Engine.h"

namespace platform::db {

// Each kind's one store, made in its own folder.
const DataStore &pgStore();
const DataStore &sqliteStore();

const DataStore &storeFor(const QString &location)
{
    // Each kind asked in turn; files in a folder recognise whatever is left.
    for (const DataStore *store : {&pgStore(), &sqliteStore()})
        if (store->recognises(location))
            return *store;
    return sqliteStore();
}

StoreTraits storeTraits(const QString &location)
{
    return storeFor(location).traits();
}

bool namesServer(const QString &location)
{
    return pgStore().recognises(location);
}

bool dataKeptInFolder(const QString &location)
{
    return storeFor(location).traits().keepsFilesInFolder;
}

std::unique_ptr<Engine> makeEngine(const QString &location)
{
    return storeFor(location).makeEngine();
}

bool dataFileExists(const QString &location)
{
    return storeFor(location).dataFileExists(location);
}

QStringList serverSchemasWithTables(const QString &server)
{
    return storeFor(server).placesWithTables(server);
}

void removeDataFile(const QString &location)
{
    storeFor(location).removeDataFile(location);
}

void refusePlantedObjects(const QString &location)
{
    storeFor(location).refusePlantedObjects(location);
}

void placeEarlierYear(const QString &location, const QString &placeholder)
{
    storeFor(location).placeEarlierYear(location, placeholder);
}

} // namespace platform::db
