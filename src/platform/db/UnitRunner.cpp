#include "platform/db/UnitRunner.h"

#include "platform/db/ChangeNotices.h"
#include "platform/db/RunnerUnit.h"

#include <QElapsedTimer>
#include <QThread>
#include <optional>
#include <utility>

namespace platform::db {

namespace {

// Silent conflict retries before the caller's question.
constexpr int kSilentConflicts = 2;
// Times the server may undo a unit to keep writers apart before the handler hears of it; with the office
// lock taken first it seldom does at all.
constexpr int kSilentReruns = 5;

UnitGate &unitGate()
{
    static UnitGate gate;
    return gate;
}

} // namespace

UnitGate setUnitGate(UnitGate gate)
{
    std::swap(unitGate(), gate);
    return gate;
}

UnitRunner::UnitRunner(Connection &conn, DataErrorHandler &handler, LockQuestion askLocked)
    : conn_(conn), handler_(handler), askLocked_(std::move(askLocked))
{
}

// A conflict that came back at once (not after the lock delay of the unit's first trip) still waits the lock
// delay, so silent retries are never closer together than another workstation's unit needs.
void UnitRunner::spaceRetry(qint64 attemptMs) const
{
    const qint64 rest = conn_.lockDelayMs() - attemptMs;
    if (rest > 0)
        QThread::msleep(static_cast<unsigned long>(rest));
}

UnitRunner::Next UnitRunner::act(Choice choice, qint64 attemptMs, UnitOutcome &outcome)
{
    switch (choice) {
    case Choice::Retry:
        return Next::Again;
    case Choice::Cancel:
        outcome = UnitOutcome::Cancelled;
        return Next::Stop;
    case Choice::WriteConflict:
        if (++conflicts_ <= kSilentConflicts) {
            spaceRetry(attemptMs);
            return Next::Again;
        }
        conflicts_ = 0;
        if (askLocked_ && askLocked_() == LockAnswer::Retry)
            return Next::Again;
        outcome = UnitOutcome::CancelledAtLock;
        return Next::Stop;
    case Choice::Fatal:
        handler_.quit();
        outcome = UnitOutcome::Fatal;
        return Next::Stop;
    case Choice::DuplicateKey:
        outcome = UnitOutcome::DuplicateKey;
        return Next::Stop;
    case Choice::PassOn:
        break;
    }
    return Next::PassOn;
}

UnitOutcome UnitRunner::run(const Body &body)
{
    int reruns = 0;
    const auto rerunSilently = [&reruns](const DbError &e) {
        return e.category() == ErrorCategory::RerunUnit && reruns++ < kSilentReruns;
    };
    for (;;) {
        QElapsedTimer attempt;
        attempt.start();
        std::optional<TransactionGuard> unit;
        UnitOutcome outcome = UnitOutcome::Committed;
        try {
            unit.emplace(conn_);
            conn_.unitCheck<RunnerUnit>().byRunner = true;
            if (unitGate())
                unitGate()(conn_);
            body(*unit);
            // Inside the unit, so the server delivers them only if it commits.
            sendChangeNotices(conn_);
        } catch (const DbError &e) {
            // Rolled back before the handler speaks, so no message holds the write lock.
            unit.reset();
            if (rerunSilently(e))
                continue;
            const Next next = act(handler_.choose(e), attempt.elapsed(), outcome);
            if (next == Next::PassOn)
                throw;
            if (next == Next::Stop)
                return outcome;
            continue;
        }
        for (;;) {
            try {
                unit->commit();
                return UnitOutcome::Committed;
            } catch (const DbError &e) {
                // Whatever the handler answers, a unit that may be stored is not run again.
                if (e.category() == ErrorCategory::ConnectionLost &&
                    e.nativeCode() == QLatin1String(kUnitInDoubtCode)) {
                    unit.reset();
                    if (handler_.choose(e) != Choice::Fatal)
                        return UnitOutcome::InDoubt;
                    handler_.quit();
                    return UnitOutcome::Fatal;
                }
                // A failed COMMIT on the server has ended the unit: it is run again, never committed again.
                if (rerunSilently(e)) {
                    unit.reset();
                    break;
                }
                const Choice choice = handler_.choose(e);
                // A BUSY commit keeps the unit's work in place: COMMIT again, not the whole unit.
                const bool silent = choice == Choice::WriteConflict && conflicts_ < kSilentConflicts;
                if (conn_.commitMayBeRepeated() && conn_.inTransaction() &&
                    (choice == Choice::Retry || silent)) {
                    if (silent)
                        ++conflicts_;
                    continue;
                }
                unit.reset();
                const Next next = act(choice, attempt.elapsed(), outcome);
                if (next == Next::PassOn)
                    throw;
                if (next == Next::Stop)
                    return outcome;
                break;
            }
        }
    }
}

} // namespace platform::db
