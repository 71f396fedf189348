/*
 * Puts one interface over an `Engine` chosen by location and adds what spans a unit: whether it
 * writes, and the checks run before it commits. Callers' statements go through `inUnitFor`, which
 * counts each one and then runs it as it is, refuses it, or wraps it in a unit of its own. The
 * hooks for waiting on a server and telling lost units, the refusal switch and the statement count
 * are shared by the whole process. Before the first `open` there is no engine: statements throw,
 * while state questions answer false, 0 or empty.
 */
#include "platform/db/Connection.h"

#include "platform/db/Engine.h"
#include "platform/db/ServerWait.h"
#include "platform/db/StatementCount.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace platform::db {

namespace {

DbError connectionNotOpen()
{
    return DbError(ErrorCategory::Other, -1, QStringLiteral("The database connection is not open."));
}

std::atomic<bool> refuseLoneWrites{false};

// Raised before a lone write can be refused, so refused statements count too. The begin and commit
// that `inUnitFor` puts round a lone write go straight to the engine and do not count.
std::atomic<qint64> statementsHanded{0};

DbError notOnServer(const QString &what)
{
    return DbError(ErrorCategory::Other, -1,
                   QStringLiteral("%1 is not available on a database server.").arg(what));
}

} // namespace

namespace {

// A static inside the function is made on first use, so a setter called while other statics are
// being built still finds it ready.
ServerWait &serverWait()
{
    static ServerWait wait;
    return wait;
}

} // namespace

ServerWait setServerWait(ServerWait wait)
{
    // The former hook goes back to the caller, who can put it back later by passing it in again.
    ServerWait old = std::move(serverWait());
    serverWait() = std::move(wait);
    return old;
}

bool waitForServer(const QString &server)
{
    // A copy is called, so a hook that replaces itself through `setServerWait` does not destroy
    // the function it is running in. With no hook set the answer is false.
    const ServerWait wait = serverWait();
    return wait && wait(server);
}

namespace {

LostUnitsTell &lostUnitsTell()
{
    static LostUnitsTell tell;
    return tell;
}

} // namespace

LostUnitsTell setLostUnitsTell(LostUnitsTell tell)
{
    LostUnitsTell old = std::move(lostUnitsTell());
    lostUnitsTell() = std::move(tell);
    return old;
}

void tellLostUnits(const QString &server, const QStringList &entries)
{
    const LostUnitsTell tell = lostUnitsTell();
    if (tell && !entries.isEmpty())
        tell(server, entries);
}

void setRefuseWritesOutsideUnits(bool refuse)
{
    refuseLoneWrites = refuse;
}

bool refusesWritesOutsideUnits()
{
    return refuseLoneWrites;
}

qint64 statementsRun()
{
    return statementsHanded.load();
}

namespace {

// The word that starts at `at`, upper-cased, and where it ends.
QString wordAt(const QString &sql, qsizetype &at)
{
    const qsizetype n = sql.size();
    while (at < n && sql.at(at).isSpace())
        ++at;
    // At a character that belongs to no word, start and end fall together: the result is empty and
    // `at` stays on that character, so a looping caller must step past it itself.
    const qsizetype start = at;
    while (at < n && (sql.at(at).isLetterOrNumber() || sql.at(at) == u'_'))
        ++at;
    return sql.mid(start, at - start).toUpper();
}

} // namespace

// No static Qt objects here: a statement may run while the program's statics are already going.
bool statementWrites(const QString &sql)
{
    // The first word, past blanks, comments and opening brackets.
    qsizetype at = 0;
    const qsizetype n = sql.size();
    for (;;) {
        while (at < n && (sql.at(at).isSpace() || sql.at(at) == u'('))
            ++at;
        if (at + 1 < n && sql.at(at) == u'-' && sql.at(at + 1) == u'-') {
            while (at < n && sql.at(at) != u'\n')
                ++at;
            continue;
        }
        if (at + 1 < n && sql.at(at) == u'/' && sql.at(at + 1) == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), at + 2);
            // A comment never closed runs to the end of the text, which leaves no first word and
            // so no write.
            at = end < 0 ? n : end + 2;
            continue;
        }
        break;
    }
    const QString word = wordAt(sql, at);
    constexpr const char *writing[] = {"INSERT", "UPDATE", "DELETE", "REPLACE",
                                       "CREATE", "ALTER",  "DROP",   "TRUNCATE"};
    for (const char *w : writing)
        if (word == QLatin1String(w)) {
            // A database of its own is no data file's content (and no unit may hold its making).
            qsizetype next = at;
            // "CREATE TABLE t" gives true, "CREATE DATABASE d" gives false.
            return wordAt(sql, next) != QLatin1String("DATABASE");
        }
    if (word != QLatin1String("WITH"))
        return false;
    // A common table expression before the statement proper: a write anywhere in it.
    while (at < n) {
        // In "WITH x AS (DELETE FROM t RETURNING id) SELECT ..." the words X and AS pass, the
        // bracket is stepped over, and DELETE gives true. Words are compared whole, so a column
        // `deleted_at` does not match.
        const QString later = wordAt(sql, at);
        if (later == QLatin1String("INSERT") || later == QLatin1String("UPDATE") ||
            later == QLatin1String("DELETE"))
            return true;
        // Without this step the loop would stand still at the first bracket, comma or quote.
        if (later.isEmpty())
            ++at;
    }
    return false;
}

// ---- an engine that keeps no list of attached computers ----

void Engine::registerAttached(const QString &, const QString &)
{
    throw notOnServer(QStringLiteral("The list of attached computers"));
}

// ---- RowView ----

int RowView::columns() const
{
    return source_->columns();
}

bool RowView::isNull(int column) const
{
    return source_->isNull(column);
}

qint64 RowView::integer(int column) const
{
    return source_->integer(column);
}

QString RowView::text(int column) const
{
    return source_->text(column);
}

void RowView::textInto(int column, QString &to) const
{
    source_->textInto(column, to);
}

platform::runtime::Currency RowView::currency(int column) const
{
    return source_->currency(column);
}

QDate RowView::date(int column) const
{
    return source_->date(column);
}

QVariant RowView::value(int column) const
{
    return source_->value(column);
}

// ---- Connection ----

Connection::Connection() = default;

// Defined here rather than in the header, where Engine is only declared: destroying the
// `unique_ptr` needs the whole type.
Connection::~Connection() = default;

// The members start at their defaults, so after the swap `other` has no engine and no unit, and
// can be opened again.
Connection::Connection(Connection &&other)
{
    swap(other);
}

Connection &Connection::operator=(Connection &&other)
{
    if (this != &other) {
        // `gone` ends up with what this connection held and is destroyed at the end of the block,
        // so the old engine goes at once instead of living on in `other`.
        Connection gone(std::move(other));
        swap(gone);
    }
    return *this;
}

void Connection::swap(Connection &other) noexcept
{
    // The three belong together: the checks and the flag describe the unit open on that very
    // engine.
    engine_.swap(other.engine_);
    unitChecks_.swap(other.unitChecks_);
    std::swap(writing_, other.writing_);
}

void Connection::open(const QString &filePath, bool create)
{
    std::unique_ptr<Engine> fresh = makeEngine(filePath);
    fresh->open(filePath, create);
    // Done before the swap, so a registration that throws also leaves the old engine in place.
    if (engine_ && engine_->isRegisteredAttached())
        fresh->registerAttached(engine_->attachedComputer(), engine_->attachedUser());
    engine_.swap(fresh);
    unitChecks_.clear();
    writing_ = false;
    // `fresh` now holds what this connection had open, and closes it on the way out.
}

// Pending checks are dropped without being run. The engine object itself stays, which is why
// `isOpen` asks it rather than testing the pointer alone.
void Connection::close()
{
    unitChecks_.clear();
    writing_ = false;
    if (engine_)
        engine_->close();
}

bool Connection::isOpen() const
{
    return engine_ && engine_->isOpen();
}

QString Connection::filePath() const
{
    return engine_ ? engine_->location() : QString();
}

int Connection::lockDelayMs() const
{
    return engine_ ? engine_->lockDelayMs() : 0;
}

// Takes the cases in order: a read, or anything inside a writing unit, runs directly; a lone write
// is refused if so set; one in a read unit, or on an engine that needs no unit for it, goes to the
// engine as it is; any other gets begin, statement and commit here.
template <class Run> auto Connection::inUnitFor(const QString &sql, Run &&statement)
{
    if (!engine_)
        throw connectionNotOpen();
    ++statementsHanded;
    if (inWritingUnit() || !statementWrites(sql))
        return statement();
    if (refuseLoneWrites)
        throw std::logic_error(QStringLiteral("A statement that writes came outside a writing unit: %1")
                                   .arg(sql.left(80))
                                   .toStdString());
    // Inside a read unit the engine says what it makes of it.
    if (inTransaction() || !engine_->loneWriteNeedsUnit())
        return statement();
    beginImmediate();
    try {
        // Kept until the commit has succeeded: if the commit throws, the caller gets that error
        // and no result of a write that was not confirmed.
        auto result = statement();
        commit();
        return result;
    } catch (...) {
        try {
            rollback();
        } catch (...) {
            // What the statement met is what the caller needs to hear.
        }
        throw;
    }
}

int Connection::execute(const QString &sql, const Params &params)
{
    return inUnitFor(sql, [&] { return engine_->execute(sql, params); });
}

void Connection::executeUnwaited(const QString &sql, const Params &params,
                                 const std::function<void(int changed)> &changed)
{
    // The 0 is there because `inUnitFor` keeps the result in a variable, which a void call could
    // not fill. A lone write given its own unit is followed directly by the commit, so its count
    // is in by the return.
    inUnitFor(sql, [&] {
        engine_->executeUnwaited(sql, params, changed);
        return 0;
    });
}

Recordset Connection::query(const QString &sql, const Params &params)
{
    return inUnitFor(sql, [&] { return engine_->query(sql, params); });
}

QVariant Connection::scalar(const QString &sql, const Params &params)
{
    // Fetches every row though one value is used, so a query that may match many should limit
    // itself. A Null in the first column reads the same as no row.
    const Recordset rs = query(sql, params);
    if (rs.eof() || rs.columns().isEmpty())
        return QVariant();
    return rs.value(0);
}

void Connection::forEachRow(const QString &sql, const Params &params,
                            const std::function<void(const QVector<QVariant> &row)> &row)
{
    // One vector serves all rows and is overwritten by the next, so `row` must copy whatever it
    // wants to keep.
    QVector<QVariant> values;
    forEachStep(sql, params, [&](const RowView &r) {
        const int columns = r.columns();
        values.resize(columns);
        for (int i = 0; i < columns; ++i)
            values[i] = r.value(i);
        row(values);
    });
}

void Connection::forEachStep(const QString &sql, const Params &params,
                             const std::function<void(const RowView &row)> &row)
{
    inUnitFor(sql, [&] {
        engine_->step(sql, params, row);
        return 0;
    });
}

void Connection::beginImmediate()
{
    // Units do not nest. Without an engine `inTransaction` is false, so that case falls to the
    // check below.
    if (inTransaction())
        throw std::logic_error("A database transaction is already open on this connection.");
    if (!engine_)
        throw connectionNotOpen();
    unitChecks_.clear();
    engine_->beginWrite();
    writing_ = true;
}

void Connection::begin()
{
    if (inTransaction())
        throw std::logic_error("A database transaction is already open on this connection.");
    if (!engine_)
        throw connectionNotOpen();
    unitChecks_.clear();
    // A failed COMMIT can leave the flag true after its unit has ended. Carried into a read unit,
    // it would make `inUnitFor` take that unit for a writing one and let writes past the refusal.
    writing_ = false;
    engine_->beginRead();
}

void Connection::commit()
{
    if (!engine_)
        throw connectionNotOpen();
    // Runs the checks in the order they were made. A check must not ask for a new kind of check
    // here, as that would grow the vector while it is being walked.
    for (const auto &[kind, check] : unitChecks_)
        check->beforeCommit();
    // If this throws, the checks and the flag are still there, so a busy commit can be repeated on
    // the same unit; the checks then run a second time.
    engine_->commit();
    unitChecks_.clear();
    writing_ = false;
}

void Connection::rollback()
{
    // Cleared before the engine is asked, so the checks are gone even when its rollback throws.
    unitChecks_.clear();
    writing_ = false;
    if (engine_)
        engine_->rollback();
}

bool Connection::inTransaction() const
{
    return engine_ && engine_->inTransaction();
}

bool Connection::inWritingUnit() const
{
    // The flag alone is not enough: after a failed COMMIT has ended a server's unit it still
    // stands until the next rollback, begin or close.
    return writing_ && inTransaction();
}

bool Connection::commitMayBeRepeated() const
{
    return engine_ && engine_->commitMayBeRepeated();
}

UnitCheck *Connection::findUnitCheck(const void *kind) const
{
    // `kind` is the address of a static that `unitCheck` has once per check type, so comparing
    // pointers tells the types apart.
    for (const auto &[k, check] : unitChecks_)
        if (k == kind)
            return check.get();
    return nullptr;
}

UnitCheck &Connection::addUnitCheck(const void *kind, std::unique_ptr<UnitCheck> check)
{
    // The reference is to the check on the heap, not to the vector's slot, so it survives later
    // additions and ends with the unit.
    return *unitChecks_.emplace_back(kind, std::move(check)).second;
}

bool Connection::tableExists(const QString &table)
{
    if (!engine_)
        throw connectionNotOpen();
    return engine_->tableExists(table);
}

bool Connection::indexExists(const QString &index)
{
    if (!engine_)
        throw connectionNotOpen();
    return engine_->indexExists(index);
}

bool Connection::columnExists(const QString &table, const QString &column)
{
    if (!engine_)
        throw connectionNotOpen();
    return engine_->columnExists(table, column);
}

QString Connection::changeMark(const QString &table)
{
    if (!engine_)
        throw connectionNotOpen();
    // `isLetterOrNumber` also accepts letters such as é, hence the limit of 128. "Matter_Details"
    // passes; an empty name, "a.b" or "a b" throws.
    if (table.isEmpty() || std::any_of(table.cbegin(), table.cend(), [](QChar c) {
            return !(c.unicode() < 128 && (c.isLetterOrNumber() || c == u'_'));
        }))
        throw std::invalid_argument("changeMark: the table name must be letters, digits and _ only");
    return engine_->changeMark(table);
}

void Connection::registerAttached(const QString &computer, const QString &user)
{
    // Asks `isOpen`, not just for an engine, because a closed connection still has its engine
    // object.
    if (!isOpen())
        throw connectionNotOpen();
    engine_->registerAttached(computer, user);
}

bool Connection::isRegisteredAttached() const
{
    return engine_ && engine_->isRegisteredAttached();
}

QString Connection::writeLockHolder()
{
    return engine_ ? engine_->writeLockHolder() : QString();
}

void Connection::describeUnit(const QString &entry)
{
    if (engine_)
        engine_->describeUnit(entry);
}

UnitInDoubt Connection::unitInDoubt() const
{
    return engine_ ? engine_->unitInDoubt() : UnitInDoubt();
}

UnitFate Connection::fateOf(const UnitInDoubt &unit)
{
    if (!engine_ || unit.isEmpty())
        return UnitFate::Unknown;
    try {
        return engine_->fateOf(unit);
    } catch (const DbError &) {
        // Failing to ask says nothing about whether the unit was stored, so the answer must not
        // read as a loss. Exceptions other than DbError still go through.
        return UnitFate::Unknown;
    }
}

QString Connection::connectionName() const
{
    return engine_ ? engine_->connectionName() : QString();
}

// The connection keeps ownership. The pointer is null before the first `open`, and a later
// successful `open` destroys the engine it points to, so it should not be held across one.
Engine *engineOf(const Connection &conn)
{
    return conn.engine_.get();
}

} // namespace platform::db
