// Inside the database layer only: the kind of store that keeps a practice's data, SQLite files in a folder
// (sqlite/) or schemas on a PostgreSQL server (postgres/), with every verb in which the kinds differ. A
// store is found from a location once (storeFor), by asking each kind whether it recognises it; the
// layer's verbs (Office.h, Catalog.h, DataContent.h, AttachedComputers.h) forward to it. A new kind is a
// folder of its own and one line in Stores.cpp.
#pragma once

#include "platform/db/AttachedComputers.h"
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/DataContent.h"
#include "platform/db/DataLocation.h"
#include "platform/db/Office.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace platform::db {

class Engine;

class DataStore
{
public:
    virtual ~DataStore() = default;

    // Whether a data setting names a place of this kind.
    virtual bool recognises(const QString &location) const = 0;
    // The engine of one connection, not yet open.
    virtual std::unique_ptr<Engine> makeEngine() const = 0;
    // What the kind answers to the questions asked above the layer (DataLocation.h).
    virtual StoreTraits traits() const = 0;

    virtual bool dataFileExists(const QString &location) const = 0;
    virtual void removeDataFile(const QString &location) const = 0;
    virtual void refusePlantedObjects(const QString &location) const = 0;
    // The places at `location` that hold tables (another program's among them), in name order; none for
    // a kind that keeps one file a place.
    virtual QStringList placesWithTables(const QString &location) const = 0;
    virtual void placeEarlierYear(const QString &location, const QString &placeholder) const = 0;

    // Office.h
    virtual std::unique_ptr<Office> takeOffice(Connection &conn, const QString &archiveLocation,
                                               int waitMs) const = 0;
    virtual std::unique_ptr<PracticeHold> takePracticeHold(const QString &mainLocation, int mark,
                                                           int waitMs) const = 0;
    // The task code of a hold on the practice that `conn` reaches, where the store can tell; 0 otherwise.
    virtual int practiceHeldFor(Connection &conn) const = 0;
    virtual std::unique_ptr<EarlierYears> earlierYears(Connection &conn, const QString &lastYear,
                                                       const QString &copyName,
                                                       std::function<void(Connection &)> settle) const = 0;
    virtual QString folderOf(const QString &location) const = 0;
    virtual bool dataHeldElsewhere(const QString &mainLocation, const QString &archiveLocation) const = 0;
    virtual bool integrityHolds(Connection &conn) const = 0;
    virtual void compactDataFile(const QString &location) const = 0;
    virtual void keepOwnNumbering(Connection &conn, const QString &table, const QString &column) const = 0;
    virtual void rewriteTable(Connection &conn, const QString &table,
                              const std::function<QString(const QString &)> &valueOf, const QString &joins,
                              const QString &orderBy) const = 0;
    virtual bool renumberInPlace(Connection &conn, const QString &table, const QString &column,
                                 const QString &numbers) const = 0;
    virtual void numberInOrder(Connection &conn, const QString &into, const QString &table,
                               const QString &column) const = 0;

    // AttachedComputers.h: every attachment, each with whether it is this process's own.
    struct Attachment
    {
        QString computer;
        QString user; // empty for a program at its login window
        bool ours = false;
    };
    virtual QList<Attachment> attachments(const QString &dataFile) const = 0;
    // Whether a program other than conn's own registration is logged in as `user` on conn's practice.
    virtual UserHolder userHolder(Connection &conn, const QString &user) const = 0;
    // A task of this program holding MANAGER's code on the file, where the store keeps a mark of its own
    // for it, and whether any program holds one.
    virtual void holdManagerTask(const QString &dataFile, bool held) const = 0;
    virtual UserHolder taskHolder(const QString &dataFile) const = 0;
    // Whether someone the attachments do not name may be at work on the data (asked when they name none).
    virtual bool unlistedUserAtWork(const QString &dataFile) const = 0;

    // Catalog.h
    virtual QStringList tablesOf(Connection &conn) const = 0;
    virtual QStringList columnsOf(Connection &conn, const QString &table) const = 0;
    virtual QVector<ColumnDefinition> columnDefinitionsOf(Connection &conn, const QString &table) const = 0;
    virtual QVector<IndexDefinition> indexesOf(Connection &conn, const QString &table) const = 0;
    virtual bool indexInFile(const QString &location, const QString &index) const = 0;
    virtual bool rowInFile(const QString &location, const QString &table, const QString &column,
                           const QVariant &value) const = 0;
    virtual QString columnTypeInFile(const QString &location, const QString &table,
                                     const QString &column) const = 0;

    // DataContent.h
    virtual void exportSnapshot(const QVector<SnapshotFile> &files,
                                const std::function<void(const SnapshotFile &file)> &makeEmpty) const = 0;
    virtual QStringList replaceContents(const QVector<ReplacementFile> &files,
                                        const ReplacementSteps &steps) const = 0;
    virtual std::unique_ptr<ContentWatch> watchContents(const QStringList &targets) const = 0;
    virtual bool completeInterruptedReplacement(const QStringList &targets) const = 0;
};

// The store of a data setting: the first kind that recognises it (a file in a folder otherwise).
const DataStore &storeFor(const QString &location);

} // namespace platform::db
