// The writes of the archive windows: the memos of archived clients and matters, and the deletion of
// archived matters (with their lines, time and undertakings) and of the clients left without matters.
// Each runs as one unit on the calling window's own archive connection.
#pragma once

#include "common/Progress.h"
#include "platform/db/Connection.h"
#include "platform/db/UnitRunner.h"

#include <QDate>
#include <QString>

namespace archive {

enum class MemoOf { Client, Matter };

enum class MemoSaved {
    Saved,
    ChangedElsewhere, // the stored memo is not the one the window loaded: nothing written
    NotFound,         // no such archived client or matter
    NotSaved,         // the unit did not commit (the handler's choice)
};

// Writes `typed` as the memo of the client (6-character reference) or matter (9-character number),
// provided the stored memo is still `loaded`; `overwrite` writes it whatever is stored.
MemoSaved Save_Archived_Memo(platform::db::Connection &archive, MemoOf of, const QString &key,
                             const QString &loaded, const QString &typed, bool overwrite = false);

struct ArchiveDeletion
{
    QString fromMatter;   // empty: from the first matter
    QString toMatter;     // a whole matter number, else to the last
    QDate archivedBefore; // on or before this date; a matter without an archive date stays
    bool clientsWithoutMatters = false;
};

struct DeletionResult
{
    platform::db::UnitOutcome outcome = platform::db::UnitOutcome::Committed;
    int matters = 0;
    int clients = 0;
};

// Deletes, in one unit, the chosen matters with their office and client lines (their time lines and
// undertakings stay) and, when asked, every archived client that has no archived matter left. MANAGER's
// running process is marked for the time it takes, so no one logs in meanwhile. Throws DbError for a failure
// the handler passes on; nothing is then deleted.
DeletionResult Delete_Archived_Matters(platform::db::Connection &archive, const ArchiveDeletion &what);
// The same with its progress shown: a window for the chosen matters while any is chosen, then one for the
// clients while there are any to look at, each a step once its statements have run.
DeletionResult Delete_Archived_Matters(platform::db::Connection &archive, const ArchiveDeletion &what,
                                       const common::ProgressSink &progress);

// Inside a deletion's unit: every archived client without an archived matter, in one statement; the count.
int Delete_Archived_Clients(platform::db::Connection &unitConnection,
                            const common::ProgressSink &progress = {});

} // namespace archive
