/*
 * Reports who is attached to a data file by asking the store that storeFor gives for it. The plain
 * lists pass on the store's attachments, the "other" lists leave out this computer's own, and
 * otherWorkstationAttached reduces the question to yes or no. The holder and manager task calls go
 * straight to the store.
 */
#include "platform/db/AttachedComputers.h"

#include "platform/db/Connection.h"
#include "platform/db/DataStore.h"
#include "platform/os/Machine.h"

namespace platform::db {

QStringList attachedComputers(const QString &dataFile)
{
    QStringList names;
    for (const DataStore::Attachment &a : storeFor(dataFile).attachments(dataFile))
        names << a.computer;
    return names;
}

QStringList otherAttachedComputers(const QString &dataFile, const QString &thisComputer)
{
    const QString me = thisComputer.isEmpty() ? platform::os::computerName() : thisComputer;
    QStringList names;
    // An entry is left out only when it is marked ours and its computer is this one. An entry from
    // the same computer that is not marked ours stays in the list.
    for (const DataStore::Attachment &a : storeFor(dataFile).attachments(dataFile))
        if (!a.ours || !platform::os::sameComputer(a.computer, me))
            names << a.computer;
    return names;
}

QList<AttachedProgram> attachedPrograms(const QString &dataFile)
{
    QList<AttachedProgram> programs;
    for (const DataStore::Attachment &a : storeFor(dataFile).attachments(dataFile))
        programs.append({a.computer, a.user, a.ours});
    return programs;
}

QList<AttachedProgram> otherAttachedPrograms(const QString &dataFile, const QString &thisComputer)
{
    const QString me = thisComputer.isEmpty() ? platform::os::computerName() : thisComputer;
    QList<AttachedProgram> others;
    for (const AttachedProgram &p : attachedPrograms(dataFile))
        if (!p.ours || !platform::os::sameComputer(p.computer, me))
            others.append(p);
    return others;
}

UserHolder userHolder(Connection &conn, const QString &user)
{
    return storeFor(conn.filePath()).userHolder(conn, user);
}

void holdManagerTask(const QString &dataFile, bool held)
{
    storeFor(dataFile).holdManagerTask(dataFile, held);
}

UserHolder taskHolder(const QString &dataFile)
{
    return storeFor(dataFile).taskHolder(dataFile);
}

bool otherWorkstationAttached(const QString &dataFile, const QString &thisComputer)
{
    try {
        // The second question is put to the store only when the list of others is empty.
        return !otherAttachedComputers(dataFile, thisComputer).isEmpty() ||
               storeFor(dataFile).unlistedUserAtWork(dataFile);
    } catch (const DbError &e) {
        // A lock that stops the question from being answered counts as somebody attached, so the
        // result leans towards yes. Other database errors go on to the caller.
        if (e.category() == ErrorCategory::RecordLocked || e.category() == ErrorCategory::TableLocked)
            return true;
        throw;
    }
}

} // namespace platform::db
