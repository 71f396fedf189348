#include "posting/RowPosting.h"

#include "platform/ask/Ask.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "posting/TransNumber.h"
#include "posting/Writers.h"

using platform::ask::MsgBox;
using platform::ask::MsgButtons;
using platform::ask::MsgIcon;
using platform::ask::MsgResult;
using platform::db::TransactionGuard;
using platform::db::UnitOutcome;
using platform::runtime::vbCrLf;

namespace posting {

int Show_Update_Failure(const QString &account, const QString &reference, const QString &details,
                        Currency gross)
{
    const QString text =
        QStringLiteral("Unable to update transaction :-") + vbCrLf + QStringLiteral("    Account: ") +
        account + vbCrLf + QStringLiteral("    Reference: ") + reference + vbCrLf +
        QStringLiteral("    Details: ") + details + vbCrLf + QStringLiteral("    Gross Amount: ") +
        platform::runtime::Format(gross, QStringLiteral("0.00")) + vbCrLf +
        QStringLiteral("One of the accounts to be updated is locked by another user.");
    return MsgBox(text, MsgButtons::vbRetryCancel, MsgIcon::vbExclamation,
                  QStringLiteral("Data Access Warning")) == MsgResult::vbRetry
               ? kUpdateRetry
               : kUpdateCancel;
}

bool RowResult::stopsRun() const
{
    return outcome == RowOutcome::StoppedAtLock || outcome == RowOutcome::StoppedByError ||
           outcome == RowOutcome::Fatal;
}

int BatchResult::postedCount() const
{
    int n = 0;
    for (const RowResult &r : rows)
        n += r.posted() ? 1 : 0;
    return n;
}

QVector<RowResult> BatchResult::notPosted() const
{
    QVector<RowResult> out;
    for (const RowResult &r : rows)
        if (!r.posted())
            out.append(r);
    return out;
}

BatchRowRunner::BatchRowRunner(platform::db::Connection &conn)
    : conn_(conn), update_(conn, [this] {
          return Show_Update_Failure(current_.account, current_.reference, current_.details,
                                     current_.gross) == kUpdateRetry
                     ? platform::db::LockAnswer::Retry
                     : platform::db::LockAnswer::Cancel;
      })
{
}

namespace {

RowOutcome rowOutcomeOf(UnitOutcome outcome)
{
    switch (outcome) {
    case UnitOutcome::Committed:
        return RowOutcome::Posted;
    case UnitOutcome::CancelledAtLock:
        return RowOutcome::DroppedAtLock;
    case UnitOutcome::Cancelled:
    case UnitOutcome::DuplicateKey:
        return RowOutcome::StoppedAtLock;
    case UnitOutcome::Fatal:
        return RowOutcome::Fatal;
    }
    return RowOutcome::StoppedByError;
}

} // namespace

RowResult BatchRowRunner::run(int entryNumber, const RowIdentity &row, const UnitBody &body)
{
    RowResult result;
    result.entryNumber = entryNumber;
    result.account = row.account;
    current_ = row;
    try {
        result.outcome = rowOutcomeOf(update_.run(body));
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
        result.errorNumber = 51;
    }
    return result;
}

RowResult BatchRowRunner::post(int entryNumber, const RowIdentity &row, const RowBody &body)
{
    // The number is taken inside the row's unit: one write lock per row, and the increment under that lock
    // keeps numbers unique; a row rolled back gives its number back with everything else it wrote.
    qint32 number = 0;
    RowResult result = run(entryNumber, row, [&](TransactionGuard &unit) {
        number = Take_Trans_Number(unit);
        body(unit, number);
    });
    if (result.posted())
        result.transNumber = number;
    return result;
}

RowResult BatchRowRunner::post(int entryNumber, const RowIdentity &row, MissingAccount::Kind kind,
                               const std::function<bool()> &accountExists, const RowBody &body)
{
    try {
        if (!accountExists())
            return {entryNumber,
                    row.account,
                    RowOutcome::MissingAccount,
                    0,
                    MissingAccount(kind, row.account).description(),
                    0};
    } catch (const platform::runtime::Error &e) {
        return {entryNumber, row.account, RowOutcome::StoppedByError, 0, e.description(), e.number()};
    }
    return post(entryNumber, row, body);
}

BatchResult postRows(EntryBatch &Batch, const std::function<RowResult(const BatchRow &)> &postRow)
{
    BatchResult result;
    int at = 0;
    const int repetitions = Batch.size();
    for (int n = 0; n < repetitions && at < Batch.size(); ++n) {
        const BatchRow row = Batch.row(at);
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

void Queue_Batch_Cheque(BatchRowRunner &runner, BatchResult &result, Cheques &cheques, const QString &LedgerCode,
                        const BatchRow &first, platform::runtime::Currency chequeTotal)
{
    const bool ending = result.stopped && result.rows.last().outcome == RowOutcome::Fatal;
    if (ending || first.Payee.trimmed().isEmpty() || chequeTotal.isZero())
        return;
    qint64 id = 0;
    const RowResult queued =
        runner.run(0, {QStringLiteral("****"), first.Reference, QStringLiteral("N/A"), chequeTotal},
                   [&](platform::db::TransactionGuard &) {
                       id = cheques.AddCheque(LedgerCode, first.Payee, first.Reference, first.Date, chequeTotal,
                                              QStringLiteral("****"), QStringLiteral("N/A"), QString());
                   });
    if (queued.posted())
        result.singleCheque = id;
    else
        result.singleChequeProblem = queued;
}

} // namespace posting
