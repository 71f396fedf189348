// The common database-error handler, the one way the program ends itself, and the protocol every writing
// procedure follows (record saves and deletes, the login, the postings), all in one place.
//
// The handler's texts: A (data files missing or unusable), B (connection lost). The old workgroup file and
// its text C have no counterpart: the data folder's permissions stand in for it.
#pragma once

#include "platform/db/UnitRunner.h"

#include <QString>
#include <functional>
#include <optional>

namespace common {

// Shows what the error needs shown (title "Data Access Error", critical icon) and gives the choice: file
// missing or not a database: text A, OK, Fatal; connection lost: text B, OK, Fatal (on a server the
// server's own words instead, never a backup: lost, not stored, or in doubt by the error's code, OK,
// Cancel: the next action connects again); the file replaced
// under the program (a year end or restore ran): what happened and to start again, never a restore, OK,
// Fatal; a full disk: which folder's disk is full and that nothing is damaged, Retry/Cancel, Retry or Cancel;
// table locked: Retry/Cancel, Retry or Cancel; duplicate key and record locked: silent, DuplicateKey and
// WriteConflict; anything else PassOn. Never 1.
platform::db::Choice Handle_Data_Error(const platform::db::DbError &error);

// What a full disk is told: the folder whose disk has no room left, and that nothing was damaged.
QString Disk_Full_Text(const platform::db::DbError &error);
// Only which folder's disk has no room left, for a routine that says itself what the failure left.
QString Disk_Full_Cause(const platform::db::DbError &error);

// Whether the error is a full disk.
bool Is_Disk_Full(const std::exception &e);

// An error as a routine that reports its own failures tells it: the full-disk text for a full disk,
// otherwise its number and description (what() for an error not of this program).
QString Error_Text(const std::exception &e);

// Ends the program without the exit questions: QuitRequested, the normal pointer, the main window closed.
// Every window asked to unload while QuitRequested is true must ask nothing and refuse nothing.
void Quit_Program();

// Handle_Data_Error for the unit runner; Fatal ends in Quit_Program.
class ProgramErrorHandler : public platform::db::DataErrorHandler
{
public:
    platform::db::Choice choose(const platform::db::DbError &error) override;
    void quit() override;
};
ProgramErrorHandler &programErrorHandler();

// A caller's lock question, asked at every third write conflict (Retry/Cancel, exclamation icon).
struct LockQuestionText
{
    QString text;
    QString title;
};
// Record saves and deletes, and the login.
LockQuestionText recordLockedQuestion();
// Postings: "Unable to update <what>, one of the accounts to be updated is locked by another user."
LockQuestionText accountsLockedQuestion(const QString &what);
// Memos and supplier payments: "Unable to update <what>, the ledger to be updated is locked by another user."
LockQuestionText ledgerLockedQuestion(const QString &what);

// The question as the unit runner asks it: a Retry/Cancel box with the exclamation icon.
platform::db::LockQuestion askingLocked(const LockQuestionText &question);
// The same naming who holds the write lock where the server can tell, asked of `conn` as the question is
// about to be shown: "… record locked by USER on COMPUTER.", "… locked by USER on COMPUTER.".
platform::db::LockQuestion askingLocked(platform::db::Connection &conn, const LockQuestionText &question);
// The question's text with the holder named (unchanged when `holder` is empty).
QString Naming_Lock_Holder(const QString &text, const QString &holder);

// A read outside any unit, met by another workstation's lock past the busy wait (which is the protocol's
// wait for a read), asks the caller's question: Retry reads again, Cancel gives false. Any other error goes
// on unchanged.
bool Read_Through_Lock(const LockQuestionText &question, const std::function<void()> &read);

// The protocol of one call of a writing procedure: every unit it runs goes through here, with one conflict
// count for the whole call (a batch poster runs all its rows through one DataUpdate). An error the handler
// passes on goes on unchanged to the caller, and from there to the error guard, which shows its number and
// text.
class DataUpdate
{
public:
    // A save names its duplicate-key message (shown with title "Warning!!!!", exclamation icon, OK); other
    // procedures leave it empty and say nothing.
    DataUpdate(platform::db::Connection &conn, LockQuestionText question, QString duplicateKeyMessage = {});
    // A poster whose question names the row it is on.
    DataUpdate(platform::db::Connection &conn, platform::db::LockQuestion ask);
    // A wholesale task's unit (the month end, the year end): one left in doubt comes back InDoubt with
    // nothing shown, for the task reads back what it left and says that, worded for a task.
    struct TellsItsOwnDoubt
    {
    };
    DataUpdate(platform::db::Connection &conn, LockQuestionText question, TellsItsOwnDoubt);

    // Committed; Cancelled (handler's Cancel: stop); CancelledAtLock (Cancel at the lock question: a batch
    // poster drops the row and goes on); DuplicateKey (rolled back, the save's message shown); Fatal (rolled
    // back, Quit_Program called: leave at once).
    platform::db::UnitOutcome run(const platform::db::UnitRunner::Body &body);
    int conflictCount() const { return runner_.conflictCount(); }
    // The error whose Cancel ended the last run (a lost connection, a locked table, a full disk); none when
    // it did not end Cancelled.
    const std::optional<platform::db::DbError> &cancelledBy() const { return handler_.cancelledBy; }

private:
    // The program's handler, remembering what the user was told of before a Cancel.
    struct Handler : platform::db::DataErrorHandler
    {
        platform::db::Choice choose(const platform::db::DbError &error) override;
        void quit() override;
        std::optional<platform::db::DbError> cancelledBy;
    };

    QString duplicateKeyMessage_;
    Handler handler_;
    platform::db::UnitRunner runner_;
};

// For tests of several workstations at once: while the scope lives, called inside every unit a DataUpdate
// runs once its body has run, just before its commit (again at each rerun); the hook it replaced comes
// back when it ends.
using UnitEndHook = std::function<void(platform::db::TransactionGuard &unit)>;
class UnitEndHookScope
{
public:
    explicit UnitEndHookScope(UnitEndHook hook);
    ~UnitEndHookScope();
    UnitEndHookScope(const UnitEndHookScope &) = delete;
    UnitEndHookScope &operator=(const UnitEndHookScope &) = delete;

private:
    UnitEndHook previous_;
};

// One record save or delete: a unit of its own, asking the record lock question at a conflict.
platform::db::UnitOutcome runRecordUnit(platform::db::Connection &conn,
                                        const platform::db::UnitRunner::Body &body);

} // namespace common
