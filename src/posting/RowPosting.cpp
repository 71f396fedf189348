/*
 * Posts batch rows one at a time, each in a database unit of its own, and turns what became of the
 * unit into a RowResult that decides whether the row leaves the batch and whether the run goes on.
 * In postEntries, postRows hands over each row, and the runner's post settles a doubt left by an
 * earlier run before it checks the account. postNow then takes the number and writes the row
 * through run, which translates unit outcomes and exceptions. The row being posted is kept in
 * current_ for the lock question. After the loop, the total of the posted rows becomes the one
 * cheque for the batch.
 */
#include "posting/RowPosting.h"

#include "platform/ask/Ask.h"
#include "platform/db/Database.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "posting/TransNumber.h"
#include "posting/Writers.h"

using namespace platform::ask::boxes;
using namespace platform::db::units;
using platform::runtime::vbCrLf;

namespace posting {

UpdateAnswer Show_Update_Failure(const QString &account, const QString &reference, const QString &details,
                                 Currency gross, const QString &holder)
{
    const QString text =
        QStringLiteral("Unable to update transaction :-") + vbCrLf + QStringLiteral("    Account: ") +
        account + vbCrLf + QStringLiteral("    Reference: ") + reference + vbCrLf +
        QStringLiteral("    Details: ") + details + vbCrLf + QStringLiteral("    Gross Amount: ") +
        platform::runtime::Format(gross, QStringLiteral("0.00")) + vbCrLf +
        QStringLiteral("One of the accounts to be updated is locked by another user.");
    // Any answer but Retry counts as Cancel, which for a batch row means it is rolled back and
    // dropped from the batch.
    return MsgBox(common::Naming_Lock_Holder(text, holder), MsgButtons::vbRetryCancel, MsgIcon::vbExclamation,
                  QStringLiteral("Data Access Warning")) == MsgResult::vbRetry
               ? UpdateAnswer::Retry
               : UpdateAnswer::Cancel;
}

// An outcome not listed here lets the run go on, so a new RowOutcome that must stop it has to be
// added.
bool RowResult::stopsRun() const
{
    return outcome == RowOutcome::StoppedAtLock || outcome == RowOutcome::StoppedByLoss ||
           outcome == RowOutcome::StoppedByError || outcome == RowOutcome::Fatal ||
           outcome == RowOutcome::InDoubt;
}

// Includes rows settled as posted by askAgain, though an earlier run wrote them.
int BatchResult::postedCount() const
{
    int n = 0;
    for (const RowResult &r : rows)
        n += r.posted() ? 1 : 0;
    return n;
}

// In batch order. A row in doubt is included although it may be stored; rows after the one that
// stopped the run have no result and so do not appear.
QVector<RowResult> BatchResult::notPosted() const
{
    QVector<RowResult> out;
    for (const RowResult &r : rows)
        if (!r.posted())
            out.append(r);
    return out;
}

// The question captures this and reads current_ when it is asked, so the runner must stay where it
// was built (copying is deleted) and run must set current_ first.
BatchRowRunner::BatchRowRunner(platform::db::Connection &conn)
    : conn_(conn), update_(conn, [this] {
          // Asked only now: who holds the lock may have changed since the row met it.
          return Show_Update_Failure(current_.account, current_.reference, current_.details, current_.gross,
                                     conn_.writeLockHolder()) == UpdateAnswer::Retry
                     ? platform::db::LockAnswer::Retry
                     : platform::db::LockAnswer::Cancel;
      })
{
}

// Here the question is the caller's own and sees nothing of current_.
BatchRowRunner::BatchRowRunner(platform::db::Connection &conn, common::LockQuestionText question)
    : conn_(conn), update_(conn, std::move(question))
{
}

namespace {

// The handler's Cancel by what the user was told: the connection lost (nothing of the row stored), a full
// disk, or another user's lock on the table.
RowOutcome cancelledOutcome(const std::optional<platform::db::DbError> &cause, RowResult &result)
{
    // A cancel with no recorded cause is taken as another user's table lock.
    const platform::db::ErrorCategory category =
        cause ? cause->category() : platform::db::ErrorCategory::TableLocked;
    if (category == platform::db::ErrorCategory::ConnectionLost)
        return RowOutcome::StoppedByLoss;
    // Cause has a value here, since without one the category would be TableLocked.
    if (category == platform::db::ErrorCategory::DiskFull) {
        result.reason = common::Disk_Full_Text(*cause);
        return RowOutcome::StoppedByError;
    }
    return RowOutcome::StoppedAtLock;
}

RowOutcome rowOutcomeOf(UnitOutcome outcome, const std::optional<platform::db::DbError> &cause,
                        RowResult &result)
{
    switch (outcome) {
    case UnitOutcome::Committed:
        return RowOutcome::Posted;
    case UnitOutcome::CancelledAtLock:
        return RowOutcome::DroppedAtLock;
    case UnitOutcome::Cancelled:
        return cancelledOutcome(cause, result);
    // Shares the outcome of a lock, as both stop the run and keep the row; run sets duplicateKey
    // to tell them apart.
    case UnitOutcome::DuplicateKey:
        return RowOutcome::StoppedAtLock;
    case UnitOutcome::Fatal:
        return RowOutcome::Fatal;
    case UnitOutcome::InDoubt:
        return RowOutcome::InDoubt;
    }
    return RowOutcome::StoppedByError;
}

} // namespace

// Leaves transNumber at 0, as a unit run here need not take a number; postNow fills it in. A
// MissingAccount thrown by the body is caught apart from other errors because it lets the run go
// on, while they stop it.
RowResult BatchRowRunner::run(int entryNumber, const RowIdentity &row, const UnitBody &body)
{
    RowResult result;
    result.entryNumber = entryNumber;
    result.account = row.account;
    current_ = row;
    try {
        const UnitOutcome outcome = update_.run(body);
        result.outcome = rowOutcomeOf(outcome, update_.cancelledBy(), result);
        result.duplicateKey = outcome == UnitOutcome::DuplicateKey;
    } catch (const MissingAccount &e) {
        result.outcome = RowOutcome::MissingAccount;
        result.reason = e.description();
    } catch (const platform::runtime::Error &e) {
        result.outcome = RowOutcome::StoppedByError;
        result.reason = e.description();
        result.errorNumber = e.number();
    } catch (const std::exception &e) {
        result.outcome = RowOutcome::StoppedByError;
        result.reason = QString::fromLocal8Bit(e.what());
        // A std::exception carries no number of its own, so a fixed one is reported.
        result.errorNumber = 51;
    }
    return result;
}

// An empty answer means the row is to be posted now, either because it has no mark or because
// nothing of it was stored.
std::optional<RowResult> BatchRowRunner::askAgain(int entryNumber, const RowIdentity &row)
{
    if (!row.inDoubt)
        return std::nullopt;
    RowResult result;
    result.entryNumber = entryNumber;
    result.account = row.account;
    // Settled by the unit's own mark alone: a number, a reference or details may be another unit's.
    switch (conn_.fateOf(row.inDoubt->unit)) {
    case platform::db::UnitFate::NotStored:
        return std::nullopt;
    case platform::db::UnitFate::Committed:
        result.outcome = RowOutcome::Posted;
        result.transNumber = row.inDoubt->transNumber;
        result.doubtSettled = true;
        return result;
    // Neither answer proves the row absent, and posting it again could enter it twice, so it keeps
    // its mark and stops the run.
    case platform::db::UnitFate::Unknown:
    case platform::db::UnitFate::LifeEnded:
        break;
    }
    result.outcome = RowOutcome::InDoubt;
    result.inDoubt = row.inDoubt;
    return result;
}

RowResult BatchRowRunner::postNow(int entryNumber, const RowIdentity &row, const RowBody &body)
{
    // The number is taken inside the row's unit: one write lock per row, and the increment under that lock
    // keeps numbers unique; a row rolled back gives its number back with everything else it wrote.
    qint32 number = 0;
    // The number is held outside the unit so that it outlives the lambda; a retry that runs the
    // lambda again overwrites it.
    RowResult result = run(entryNumber, row, [&](TransactionGuard &unit) {
        number = Take_Trans_Number(unit);
        // Named should a server in a later life lack it.
        conn_.describeUnit((row.type.isEmpty() ? QString() : row.type + u' ') + row.account +
                           QStringLiteral(", reference ") + row.reference + QStringLiteral(", ") +
                           platform::runtime::Format(row.gross, QStringLiteral("#,##0.00")) +
                           QStringLiteral(" (transaction %1)").arg(number));
        body(unit, number);
    });
    if (result.posted())
        result.transNumber = number;
    // The number goes into the mark and not into transNumber, so that a later run can report it if
    // the unit proves committed.
    if (result.outcome == RowOutcome::InDoubt)
        result.inDoubt = RowInDoubt{conn_.unitInDoubt(), number};
    return result;
}

RowResult BatchRowRunner::post(int entryNumber, const RowIdentity &row, const RowBody &body)
{
    if (std::optional<RowResult> settled = askAgain(entryNumber, row))
        return *settled;
    RowResult result = postNow(entryNumber, row, body);
    // A marked row gets this far only when its old unit was not stored. Should the new unit end in
    // doubt as well, postRows stores the new mark instead of clearing it.
    result.doubtSettled = row.inDoubt.has_value();
    return result;
}

RowResult BatchRowRunner::post(int entryNumber, const RowIdentity &row, MissingAccount::Kind kind,
                               const std::function<bool()> &accountExists, const RowBody &body)
{
    // Asked before the account check, so a row already committed is settled even if its account is
    // gone since.
    if (std::optional<RowResult> settled = askAgain(entryNumber, row))
        return *settled;
    RowResult result;
    try {
        // A missing account opens no unit. The values follow the order of RowResult's fields, so
        // reordering those changes their meaning here.
        result = accountExists() ? postNow(entryNumber, row, body)
                                 : RowResult{entryNumber,
                                             row.account,
                                             RowOutcome::MissingAccount,
                                             0,
                                             MissingAccount(kind, row.account).description(),
                                             0};
    } catch (const platform::runtime::Error &e) {
        result = {entryNumber, row.account, RowOutcome::StoppedByError, 0, e.description(), e.number()};
    }
    // Asked and not stored: the mark is done with, whatever became of the row now.
    result.doubtSettled = row.inDoubt.has_value();
    return result;
}

void Queue_Batch_Cheque(BatchRowRunner &runner, BatchResult &result, Cheques &cheques,
                        const QString &LedgerCode, const BatchRow &first,
                        platform::runtime::Currency chequeTotal)
{
    // The last row exists whenever stopped is set, because postRows appends the result first.
    const bool ending = result.stopped && result.rows.last().outcome == RowOutcome::Fatal;
    // The total is zero when nothing was posted, but also when amounts cancel out, as 100.00 and
    // -100.00 do.
    if (ending || first.Payee.trimmed().isEmpty() || chequeTotal.isZero())
        return;
    qint64 id = 0;
    // Uses run, not post, because a cheque takes no transaction number; the row given here only
    // names it in the lock question.
    const RowResult queued = runner.run(
        0, {QStringLiteral("****"), first.Reference, QStringLiteral("N/A"), chequeTotal},
        [&](platform::db::TransactionGuard &) {
            id = cheques.AddCheque(LedgerCode, first.Payee, first.Reference, first.Date, chequeTotal,
                                   QStringLiteral("****"), QStringLiteral("N/A"), QString());
        });
    // The id is passed on only after the commit, since a rolled back unit leaves no such cheque. A
    // failure is reported separately and the rows stay posted.
    if (queued.posted())
        result.singleCheque = id;
    else
        result.singleChequeProblem = queued;
}

BatchResult postEntries(EntryBatch &Batch, const EntryPosting &posting, platform::db::Connection &conn)
{
    const ChequeOptions &asked = posting.cheques;
    // One runner serves the whole batch, so conflicts are counted across rows.
    BatchRowRunner runner(conn);
    Cheques cheques(conn);
    NominalKinds kinds(conn);

    Currency chequeTotal;
    // Copied before the loop, because postRows removes posted rows and the first entry's payee
    // would go with them.
    const BatchRow first = asked.oneForBatch ? Batch.keepFirstRow() : BatchRow();

    BatchResult result = postRows(Batch, [&](const BatchRow &row) {
        // An amount out of range, or a cheque total that would be, refuses the row before it takes a number.
        const Currency gross = row.Net + row.Vat;
        // Worked out ahead but kept only once the row is posted: with 120.00 posted and a row of
        // 60.00, total is 180.00, yet chequeTotal stays 120.00 if that row is dropped.
        const Currency total = asked.oneForBatch ? chequeTotal + gross : Currency();
        const LineAmounts amounts = posting.amounts ? posting.amounts(row) : LineAmounts{row.Net, row.Vat};

        const RowResult posted = runner.post(
            row.EntryNumber,
            {row.Matter, row.Reference, row.Details, gross, row.inDoubt, codeText(posting.type)},
            posting.kind, [&] { return posting.accountExists(row.Matter); },
            [&](TransactionGuard &, qint32 number) {
                LedgerLines lines(conn,
                                  {row.Date, row.Details, row.Reference, row.VatCode, amounts.vat,
                                   amounts.net, number, 0, posting.type},
                                  &kinds);
                posting.lines(lines, row);
                // Queued inside the row's unit, so the cheque and the ledger lines are stored or
                // rolled back together.
                if (asked.perEntry && !row.Payee.trimmed().isEmpty())
                    cheques.AddCheque(posting.ledgerCode, row.Payee, row.Reference, row.Date, gross,
                                      row.Matter, row.Details, QString());
            });
        // A row settled as posted from an earlier doubt counts too; the run that left it in doubt
        // did not add it.
        if (posted.posted())
            chequeTotal = total;
        return posted;
    });

    if (asked.oneForBatch)
        Queue_Batch_Cheque(runner, result, cheques, posting.ledgerCode, first, chequeTotal);
    return result;
}

} // namespace posting
