// The data kept on a PostgreSQL server, reached through libpq by the URI of the data setting.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace platform::db {

class Engine;

std::unique_ptr<Engine> makePgEngine();

// Refuses, as an opening does, a schema of the server `server` is open on that holds what the program does
// not make; `shown` is the server's address as a message may show it.
void pgRefusePlantedObjects(Engine &server, const QString &schema, const QString &shown);

// A location on a server: libpq's URI and the schema of the data file after `#` (none for the database
// itself). Throws DbError when what follows `#` is no schema's name.
struct ServerPlace
{
    QString server;
    QString schema;
};
ServerPlace serverPlaceOf(const QString &location);

// A task of this process holds the practice at `server` alone (PgOffice), or no longer: meanwhile this
// process's sessions on it let go of their share of the practice's lock and those it opens take none;
// afterwards every one takes its share again. False, and nothing done, when it is to be held while a
// session of this process is registered under another computer's name.
// Runs `ask` on a session of this process already open on the database `server` (a location's server
// part) that is free on this thread (no unit, no read being stepped), and returns true; false, nothing
// run, where there is none.
bool pgAskOnOpenSession(const QString &server, const std::function<void(Engine &)> &ask);

// Whether the database `server` has that schema, as the catalog's answers kept say (none when they are
// not kept or not read yet); and as `session`, open on it, says (its list read and kept while they are).
std::optional<bool> pgKnownSchema(const QString &server, const QString &schema);
bool pgSchemaThere(Engine &session, const QString &server, const QString &schema);

bool pgPracticeHeldHere(const QString &server);
bool pgHoldPracticeHere(const QString &server, bool held);

// A statement that makes or changes a table as the server takes it: the files' INTEGER is bigint there,
// REAL double precision, an AUTOINCREMENT key an identity and a NOCASE text the case-blind citext (plain
// text for the columns kept in one case and the folded ones, OneCaseTexts.h); an index that leads by a folded
// column is made on lower(col), and a read's `x COLLATE NOCASE` is lower(x).
// Anything else is given back as it is.
QString serverDdl(const QString &sql);

// The statement with each `?` outside quotes and comments numbered as the server's `$1`, `$2` …;
// `count` is how many there were.
QByteArray numberedPlaceholders(const QString &sql, int &count);

} // namespace platform::db
