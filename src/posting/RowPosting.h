// The one protocol by which every batch poster (client, nominal, supplier, time) posts its rows. Each row
// takes its transaction number and is written in one unit (BEGIN IMMEDIATE ... COMMIT) through the common
// write protocol, with one conflict count for the whole batch:
//   - a write conflict is retried twice silently, then "Unable to update transaction :-"
//   (Show_Update_Failure)
//     asks Retry or Cancel; Cancel rolls the row back and drops it from the batch, and the run goes on;
//   - "Another user has locked the table ..." asks Retry or Cancel; Cancel (and a duplicate key) rolls the
//   row
//     back and stops the run, the row and every later row staying in the batch;
//   - a connection to the server lost before the row's COMMIT went (or the server answered that nothing of
//     it was stored) rolls the row back and stops the run the same way, said as what it is;
//   - an account of the row that does not exist rolls the row back; it stays in the batch and the run goes
//   on;
//   - a row whose values a poster refuses before its unit (Refused) stays in the batch and the run goes on;
//   - an error nobody handles rolls the row back and stops the run, the row staying in the batch, and is
//     reported with its number and text (nothing is left open);
//   - lost data files roll the row back, Quit_Program ends the program, and the run stops.
//   - a row whose COMMIT's answer was lost while the server could not be asked is in doubt: it stays in the
//     batch, marked, and the run stops; the next run asks the server first (posted: it leaves the batch
//     with its number; nothing stored: it posts; still not known: it stays, in doubt, and the run stops).
#pragma once

#include "common/DataErrors.h"
#include "common/Globals.h"
#include "platform/db/TransactionGuard.h"
#include "platform/runtime/Currency.h"
#include "posting/EntryBatch.h"
#include "posting/LedgerLines.h"
#include "posting/Writers.h"

#include <QString>
#include <QVector>
#include <functional>
#include <optional>
#include <type_traits>

namespace posting {

using platform::runtime::Currency;

// Show_Update_Failure's answers.
enum class UpdateAnswer { Retry, Cancel };

// "Unable to update transaction :-" naming the row (Retry/Cancel, warning icon, "Data Access Warning"), and
// who holds the lock where the server can tell ("USER on COMPUTER"; empty: "another user").
UpdateAnswer Show_Update_Failure(const QString &account, const QString &reference, const QString &details,
                                 Currency gross, const QString &holder = {});

enum class RowOutcome {
    Posted,         // committed under transNumber; the poster removes the row
    MissingAccount, // not posted: one of its accounts does not exist; stays in the batch, the run goes on
    Refused,        // not posted: its own values cannot be stored (nothing taken); stays, the run goes on
    DroppedAtLock,  // Cancel at "Unable to update transaction :-": rolled back, removed, the run goes on
    StoppedAtLock,  // Cancel at the table-lock message, or a duplicate key: rolled back, stays, the run stops
    StoppedByLoss,  // the connection to the server lost, nothing of it stored: rolled back, stays, the run
                    // stops
    StoppedByError, // an error nobody handles: rolled back, stays, the run stops
    Fatal,          // the data files are lost: rolled back, the program is ending, the run stops
    InDoubt         // maybe stored, the server not to be asked: stays with its mark (inDoubt), the run stops
};

// What happened to one row of a batch.
struct RowResult
{
    int entryNumber = 0;
    QString account;
    RowOutcome outcome = RowOutcome::Posted;
    qint32 transNumber = 0;              // the number the row was posted under; 0 when it was not posted
    QString reason;                      // why it was not posted (the missing account, the error's text)
    int errorNumber = 0;                 // the error's number, for StoppedByError
    bool duplicateKey = false;           // StoppedAtLock because a key was already there, not at a lock
    std::optional<RowInDoubt> inDoubt{}; // InDoubt: the mark the row keeps in the batch
    bool doubtSettled = false;           // the row's earlier doubt was asked of the server and is over

    bool posted() const { return outcome == RowOutcome::Posted; }
    // Posted and given-up rows leave the batch; every other row stays in it.
    bool leavesBatch() const { return outcome == RowOutcome::Posted || outcome == RowOutcome::DroppedAtLock; }
    bool stopsRun() const;
};

// A poster's whole answer: every row it dealt with, in batch order.
struct BatchResult
{
    QVector<RowResult> rows;
    bool stopped = false;    // a row stopped the run (see its outcome)
    qint64 singleCheque = 0; // IDNumber of the one cheque for the batch, 0 when none was queued
    std::optional<RowResult> singleChequeProblem; // why the one cheque could not be queued

    int postedCount() const;
    // Rows that were not posted and are no longer in the batch, or still are: what the window reports.
    QVector<RowResult> notPosted() const;
};

// How the row names itself in the write-conflict question.
struct RowIdentity
{
    QString account;
    QString reference;
    QString details;
    Currency gross;
    std::optional<RowInDoubt> inDoubt{}; // the row's mark from an earlier run
    QString type{};                      // the entry's transaction type as the books store it, where known
};

class BatchRowRunner
{
public:
    using RowBody = std::function<void(platform::db::TransactionGuard &unit, qint32 transNumber)>;
    using UnitBody = std::function<void(platform::db::TransactionGuard &unit)>;

    explicit BatchRowRunner(platform::db::Connection &conn = common::DataConnection);
    // A poster of single entries names its own lock question ("Unable to update transfer, ...").
    BatchRowRunner(platform::db::Connection &conn, common::LockQuestionText question);
    BatchRowRunner(const BatchRowRunner &) = delete;
    BatchRowRunner &operator=(const BatchRowRunner &) = delete;

    // Takes the row's number inside the row's unit, then runs body there: a row that is not posted takes
    // no number (nothing of it is written).
    RowResult post(int entryNumber, const RowIdentity &row, const RowBody &body);
    // As post, after checking the row's own account (the batch's account column): one that does not
    // exist is reported as MissingAccount and the row takes no number; an error of the check stops the run.
    RowResult post(int entryNumber, const RowIdentity &row, MissingAccount::Kind kind,
                   const std::function<bool()> &accountExists, const RowBody &body);
    // A unit of the batch that takes no number (the one cheque for a batch), under the same protocol.
    RowResult run(int entryNumber, const RowIdentity &row, const UnitBody &body);

    int conflictCount() const { return update_.conflictCount(); }
    platform::db::Connection &connection() { return conn_; }

private:
    // A row left in doubt by an earlier run, asked of the server: its result when that settles it (posted
    // then, or still in doubt), none when nothing of it was stored and it is to be posted now.
    std::optional<RowResult> askAgain(int entryNumber, const RowIdentity &row);
    RowResult postNow(int entryNumber, const RowIdentity &row, const RowBody &body);

    platform::db::Connection &conn_;
    RowIdentity current_;
    common::DataUpdate update_;
};

// Runs the batch's rows in order through postRow until the first unused row (which is removed) or a row that
// stops the run; rows that leave the batch are removed, the others stay. An error postRow throws itself (its
// row's amounts out of range) refuses that row as StoppedByError. Leaves the batch at its first row.
template <class Row>
BatchResult postRows(RowBatch<Row> &Batch,
                     const std::type_identity_t<std::function<RowResult(const Row &)>> &postRow)
{
    BatchResult result;
    int at = 0;
    const int repetitions = Batch.size();
    for (int n = 0; n < repetitions && at < Batch.size(); ++n) {
        const Row row = Batch.row(at);
        if (!row.used()) {
            Batch.removeAt(at);
            break;
        }
        RowResult posted;
        try {
            posted = postRow(row);
        } catch (const platform::runtime::Error &e) {
            // The poster's own work before the row's unit (an amount out of range): refused, nothing taken.
            posted = {row.EntryNumber, row.Matter, RowOutcome::StoppedByError, 0,
                      e.description(), e.number()};
        }
        if (posted.outcome == RowOutcome::InDoubt)
            Batch.row(at).inDoubt = posted.inDoubt;
        else if (posted.doubtSettled)
            Batch.row(at).inDoubt.reset();
        result.rows.append(posted);
        if (posted.leavesBatch())
            Batch.removeAt(at);
        else
            ++at;
        if (posted.stopsRun()) {
            result.stopped = true;
            break;
        }
    }
    Batch.moveFirst();
    return result;
}

// The cheques a batch queues: one with each entry that has a payee, and one for the whole batch to the first
// entry's payee.
struct ChequeOptions
{
    bool perEntry = false;
    bool oneForBatch = false;
};

// The one cheque of a batch, for the rows that were committed (first: the batch's first entry); it is
// queued also when a lock stopped the run, but not when the program is ending.
void Queue_Batch_Cheque(BatchRowRunner &runner, BatchResult &result, Cheques &cheques,
                        const QString &LedgerCode, const BatchRow &first,
                        platform::runtime::Currency chequeTotal);

// The amounts of a row's transaction line.
struct LineAmounts
{
    Currency net{};
    Currency vat{};
};

// What a money batch poster gives the shared loop: each row becomes one transaction of one line (SubNumber
// 0) of `type`, after its own account (the row's Matter, of `kind`) is checked; `lines` writes its ledger
// lines. Cheques are drawn on `ledgerCode` for the row's Net + Vat, the entry cheque's ledger reference
// being the row's Matter.
struct EntryPosting
{
    TransType type = TransType::Memo;
    QString ledgerCode{};
    ChequeOptions cheques{};
    MissingAccount::Kind kind = MissingAccount::Kind::Matter;
    std::function<bool(const QString &account)> accountExists{};
    std::function<LineAmounts(const BatchRow &row)> amounts{}; // empty: the row's Net and Vat
    std::function<void(LedgerLines &lines, const BatchRow &row)> lines{};
};

// Posts the batch's used rows by postRows and queues the cheques asked for. A row whose Net + Vat, or the one
// cheque's total with it, is out of the money range is refused before it takes a number.
BatchResult postEntries(EntryBatch &Batch, const EntryPosting &posting, platform::db::Connection &conn);

} // namespace posting
