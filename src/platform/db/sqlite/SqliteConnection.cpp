/*
 * Lets SQLite-only operations be called on a general Connection: each function finds the engine
 * behind the connection, checks that it is an SQLite one in the right state, and passes the call
 * on. Misuse by the caller, such as another store's connection or a call inside a unit, is a
 * std::logic_error, while a connection that is not open is mostly a DbError. holdExclusively comes
 * first; changing the journal and copying pages are refused until it has succeeded.
 */
#include "platform/db/sqlite/SqliteConnection.h"

#include "platform/db/sqlite/SqliteEngine.h"

#include <stdexcept>

namespace platform::db::sqlite {

namespace {

DbError connectionNotOpen()
{
    return DbError(ErrorCategory::Other, -1, QStringLiteral("The database connection is not open."));
}

// The connection's SQLite engine; null before its first opening.
SqliteEngine *sqliteEngineOf(const Connection &conn, const char *what)
{
    Engine *engine = engineOf(conn);
    if (!engine)
        return nullptr;
    auto *file = dynamic_cast<SqliteEngine *>(engine);
    if (!file)
        throw std::logic_error(std::string(what) + " is asked only of a connection to an SQLite file.");
    return file;
}

// The store is checked before the opening, so another store's connection gets the logic_error even
// when it is closed.
SqliteEngine &openEngineOf(const Connection &conn, const char *what)
{
    SqliteEngine *file = sqliteEngineOf(conn, what);
    if (!file || !file->isOpen())
        throw connectionNotOpen();
    return *file;
}

} // namespace

FolderJournal journal(const Connection &conn)
{
    SqliteEngine *file = sqliteEngineOf(conn, "The journal");
    if (!file)
        throw std::logic_error("The journal is asked only of a connection that has opened a file.");
    return file->journal();
}

void attach(Connection &conn, const QString &filePath, const QString &schema)
{
    openEngineOf(conn, "Attaching a file").attach(filePath, schema);
}

void detach(Connection &conn, const QString &schema)
{
    // Only an engine is required here, not an open file, unlike in attach.
    SqliteEngine *file = sqliteEngineOf(conn, "Detaching a file");
    if (!file)
        throw connectionNotOpen();
    file->detach(schema);
}

void holdExclusively(Connection &conn, int waitMs)
{
    SqliteEngine &file = openEngineOf(conn, "Holding the files exclusively");
    if (conn.inTransaction())
        throw std::logic_error("The file cannot be taken exclusively inside a unit.");
    file.holdExclusively(waitMs);
}

void releaseHold(Connection &conn)
{
    // The cast gives null both for another store and for a connection with no engine yet, so
    // either passes without effect.
    if (auto *file = dynamic_cast<SqliteEngine *>(engineOf(conn)))
        file->releaseHold();
}

bool holdsExclusively(const Connection &conn)
{
    const auto *file = dynamic_cast<const SqliteEngine *>(engineOf(conn));
    // The engine's own hold is not enough: the file must also still be open.
    return file && file->holdsExclusively() && file->isOpen();
}

void useRollbackJournal(Connection &conn)
{
    if (!holdsExclusively(conn))
        throw std::logic_error("The journal is changed only while the files are held exclusively.");
    // The static_cast relies on the check above, which is true only when the engine is a
    // SqliteEngine.
    static_cast<SqliteEngine *>(engineOf(conn))->useRollbackJournal();
}

void useFolderJournal(Connection &conn)
{
    if (!holdsExclusively(conn))
        throw std::logic_error("The journal is changed only while the files are held exclusively.");
    static_cast<SqliteEngine *>(engineOf(conn))->useFolderJournal();
}

void copyPages(Connection &conn, const QString &filePath)
{
    if (!holdsExclusively(conn))
        throw std::logic_error("The pages are copied only while the files are held exclusively.");
    if (conn.inTransaction())
        throw std::logic_error("The pages are copied only between units.");
    static_cast<SqliteEngine *>(engineOf(conn))->copyPagesTo(filePath);
}

} // namespace platform::db::sqlite
