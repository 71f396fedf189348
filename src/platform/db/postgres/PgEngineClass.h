// The server's engine (PgEngine.h) as one class in rooms: its verbs in PgEngine.cpp, the session it speaks
// on and what a new one takes again (PgSession), the unit under way (PgUnit), the statements and their plans
// (PgStatements.cpp), the writing unit's pipeline (PgPipeline.cpp), a unit in doubt (PgInDoubt.cpp). What
// follows a fault is PgRecovery's to decide, and `sending` alone acts on it.
#pragma once

#include "platform/db/Engine.h"
#include "platform/db/postgres/PgErrors.h"
#include "platform/db/postgres/PgRecovery.h"
#include "platform/db/postgres/PgSession.h"
#include "platform/db/postgres/PgUnit.h"
#include "platform/db/postgres/PgValues.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::db {

class PgEngine final : public Engine
{
    // One trip's attempt, and what its sender knew of a fault it met.
    struct Trip
    {
        bool again = false;               // sent again on a new session
        bool plain = false;               // sent again without its plan
        PgStage stage = PgStage::Outside; // where the fault came: the loop's, unless the sender knows better
        bool rowsHanded = false;          // its reader had rows before the fault
        bool prepared = false;            // sent by the name of a plan the server no longer takes
        bool lockHad = false;             // the unit's first trip had the office's lock when it failed
        bool officeHeld = false;          // the unit's lock was due: due again when its first trip goes again
    };

    // The program's frequent statements are prepared once on the connection: from the second time one is
    // sent (with the same types of values) it is executed by name. The server plans it again itself when a
    // table it reads changes or the search path moves; none whose columns follow a table's (`*`) is
    // prepared, since the server would refuse it once the table's columns change.
    struct Plan
    {
        QByteArray name;      // empty: sent as it is
        bool prepare = false; // to be prepared before it is executed, in the same trip
    };

    // One trip in libpq's pipeline as it went: each statement's kind and write, and what came back for it.
    struct Pipeline
    {
        enum class Kind { Lock, Begin, Prepare, Write, Last, Sync };
        struct Item
        {
            Kind kind;
            int write = -1; // the write's place, or -1 for the statement waited for
        };
        std::vector<PgUnitWrite> writes;
        std::vector<Plan> plans;
        std::vector<Item> items;
        std::vector<PgResult> results;
        std::size_t lockAt = 0; // where the lock's own statement is, when it is sent
        bool beginDue = false;
        bool lockDue = false;
        bool sent = true;
        bool lost = false;
    };

public:
    ~PgEngine() override { close(); }
    // A connection the server dropped is still open: the next action outside a unit makes it again.
    bool isOpen() const override { return session_.conn != nullptr; }
    QString location() const override { return session_.location; }
    int lockDelayMs() const override { return session_.lockDelay; }
    QString connectionName() const override { return name_; }
    bool commitMayBeRepeated() const override { return false; }
    bool loneWriteNeedsUnit() const override { return true; }
    bool isRegisteredAttached() const override { return session_.registered; }
    QString attachedComputer() const override { return session_.computer; }
    QString attachedUser() const override { return session_.user; }
    void describeUnit(const QString &entry) override { unit_.entry = entry; }
    UnitInDoubt unitInDoubt() const override { return inDoubt_; }

    // The engine's verbs, and the unit's beginning and end (PgEngine.cpp).
    int execute(const QString &sql, const Params &params) override;
    void executeUnwaited(const QString &sql, const Params &params,
                         const std::function<void(int changed)> &changed) override;
    Recordset query(const QString &sql, const Params &params) override;
    void step(const QString &sql, const Params &params,
              const std::function<void(const RowView &row)> &row) override;
    void beginWrite() override;
    void beginRead() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    QString writeLockHolder() override;
    UnitFate fateOf(const UnitInDoubt &unit) override;

    // The session: made, made again with what it held, ended (PgSession.cpp).
    void open(const QString &location, bool create) override;
    bool idleHere() const;
    void close() override;
    void registerAttached(const QString &computer, const QString &user) override;
    bool standsForAnotherComputer() const;
    void letGoPracticeShare();
    void takePracticeShareAgain();

    // The catalogue's answers (PgCatalog.cpp).
    bool tableExists(const QString &table) override;
    bool indexExists(const QString &index) override;
    bool columnExists(const QString &table, const QString &column) override;
    std::optional<bool> listed(const char *kind, const QString &read, const QString &name);
    QString changeMark(const QString &table) override;

    // What the schema holds that the program did not make (PgPlanted.cpp).
    void refusePlantedObjectsIn(const QString &schema, const QString &shown);

private:
    DbError lostOrNotOpen() const { return platform::db::lostOrNotOpen(session_.conn); }
    DbError errorOf(const PGresult *r) const { return platform::db::errorOf(session_.conn, r); }
    void command(const QByteArray &sql) { run(QString::fromUtf8(sql), {}); }
    bool dropped() const { return session_.conn && PQstatus(session_.conn) == CONNECTION_BAD; }
    static QByteArray idleLimitOff() { return "SET idle_session_timeout = 0"; }
    void refusePlantedObjects(const QString &shown) { refusePlantedObjectsIn(session_.schema, shown); }

    // ---- The one sending loop: every statement's trip, and what follows a fault (PgRecovery). ----

    // `send` makes one trip and throws what it met; the fault's fate is PgRecovery's, acted on here alone.
    // A statement goes again at most once.
    template <class Answer> static Answer noAnswer()
    {
        if constexpr (std::is_same_v<Answer, PgResult>)
            return adoptResult(nullptr);
        else
            return Answer{};
    }
    template <class Send> auto sending(PgStage stage, Send send) -> decltype(send(std::declval<Trip &>()))
    {
        using Answer = decltype(send(std::declval<Trip &>()));
        Trip trip;
        for (;;) {
            trip.stage = stage;
            trip.rowsHanded = trip.prepared = trip.lockHad = false;
            try {
                return send(trip);
            } catch (const DbError &error) {
                const PgStage at = trip.stage;
                const PgNext next =
                    trip.again || trip.plain
                        ? PgNext::Told
                        : pgNextAfter(at, pgFaultOf(error, dropped(), trip.rowsHanded, trip.prepared));
                switch (next) {
                case PgNext::Told:
                    throw;
                case PgNext::SendUnprepared:
                    trip.plain = true;
                    break;
                case PgNext::SendAgain:
                    if (at == PgStage::UnitOpening) {
                        // A read unit is told the server is away, as its BEGIN alone was.
                        if (!reconnect())
                            loseUnit(unit_.writing ? error : serverAway(), at, false);
                        unit_.officeHeld = trip.officeHeld;
                        unit_.open = true;
                        unit_.beginDue = true;
                    } else {
                        reconnectOrThrow();
                    }
                    trip.again = true;
                    break;
                case PgNext::UnitLost:
                    loseUnit(error, at, trip.lockHad);
                case PgNext::InDoubt:
                    settleInDoubt(); // returns only where the server says the unit was stored
                    return noAnswer<Answer>();
                case PgNext::EndSession:
                    endSession();
                    return noAnswer<Answer>();
                case PgNext::LeftToServer:
                    return noAnswer<Answer>();
                }
            }
        }
    }

    // The engine's verbs, and the unit's beginning and end (PgEngine.cpp).
    PgStage stageNow() const;
    PgResult run(const QString &sql, const Params &params);
    PgResult runHere(const QString &sql, const Params &params);
    std::vector<PgResult> trip(const QByteArray &sql);
    [[noreturn]] void loseUnit(const DbError &error, PgStage stage, bool lockHad);
    void endReadUnit();
    void readEndAnswer();

    // Statements and their plans, one trip each (PgStatements.cpp).
    void stepOnce(const QString &sql, const Params &params,
                  const std::function<void(const RowView &row)> &row, Trip &trip);
    QByteArray statementText(const QString &sql, const Params &params, int &count);
    PgResult runOnce(const QString &sql, const Params &params, Trip &trip);
    static QByteArray planKey(const QByteArray &text, const BoundValues &bound);
    Plan planFor(const QByteArray &text, const BoundValues &bound);
    QByteArray preparedName(const QByteArray &text, const BoundValues &bound);
    bool planGone(const PGresult *r, const QByteArray &text, const BoundValues &bound);
    void forgetPrepared();
    std::vector<PgResult> tripOnce(const QByteArray &sql);
    std::vector<PgResult> commands(const QByteArray &sql);
    void fetchOpenReads();
    bool sendReadBegin();
    void readBeginAnswer(bool sent, Trip &trip);
    void endPipelinedRead();

    // The writing unit's pipeline: its lock, BEGIN and unwaited writes in one trip (PgPipeline.cpp).
    bool sendInPipeline(const QByteArray &text, const BoundValues &bound, const Plan &plan);
    std::vector<QByteArray> lockCommands() const;
    std::vector<QByteArray> beginCommands() const;
    void sendPipeline(Pipeline &p, const QByteArray *text, const BoundValues *bound, const Plan &plan);
    void readPipeline(Pipeline &p);
    PgResult sendWaiting(const QByteArray *text, const BoundValues *bound, const Plan &plan, Trip &trip);
    QByteArray holderIdleLimit() const;

    // The session: made, made again with what it held, ended (PgSession.cpp).
    void holdPracticeShared(const QString &server, int waitMs);
    void releaseOfficeLock();
    bool reconnectable() const;
    void ensureConnected();
    void reconnectOrThrow();
    DbError serverAway() const;
    bool reconnect();
    void endSession();
    void cleanUp(const QByteArray &sql);
    void readAnswers();
    void resetLockTimeoutQuietly() { cleanUp("RESET lock_timeout"); }
    void rollbackQuietly();

    // A unit whose COMMIT went unanswered, and the units told stored (PgInDoubt.cpp).
    void keepStored(const QString &mark, const QString &entry, const QString &life);
    void lookForKeptMarks();
    void lookForKeptMarksNow();
    void settleInDoubt();
    UnitFate fateOf(const QString &xid, int pid, const QString &life, const QString &mark, bool absenceTells);
    QByteArray xactStatus(const QString &xid);

    // What the schema holds that the program did not make (PgPlanted.cpp).
    static void refuseCaseBlindTextElsewhere(const char *extensionSchema, const QString &shown);
    Oid caseBlindTextType(const QString &shown);
    std::shared_ptr<const QHash<QString, QStringList>> ownDefinitionsOf(const QString &schema,
                                                                        const QString &shown, bool everyPass);
    void refuseCountersWithoutRoom(const PGresult *names, const QString &schema, const QString &shown);

    QString name_ = nextServerConnectionName();
    PgSession session_;
    PgUnit unit_;
    // The units this connection was told were stored, oldest first.
    static constexpr std::size_t kStoredKept = 5000;
    std::deque<PgKeptUnit> kept_;
    std::optional<bool> marksTable_; // whether the file has UnitMarks, once asked
    int markedUnits_ = 0;            // the first of a connection prunes, and every kMarksPrunedEvery-th after
    UnitInDoubt inDoubt_;            // the last unit whose COMMIT was left in doubt
};

} // namespace platform::db
