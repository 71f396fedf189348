// The server's session an engine speaks on, and what a new session must take again when the server ended
// the old one: its settings (libpq keeps the address and options), its name among the attached computers
// and the practice's share; its prepared plans and its reads go with it.
#pragma once

#include "platform/db/postgres/PgValues.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <deque>
#include <vector>

class QThread;

namespace platform::db {

// A read being stepped whose rows were fetched ahead for a statement run between them.
struct PgOpenRead
{
    bool fetched = false;
    std::deque<PgResult> rest;
};

// The statements prepared on the session, by text and types of values, and those seen once.
struct PgPlans
{
    static constexpr qsizetype kPreparedKept = 400;
    static constexpr qsizetype kSeenKept = 4000;

    QHash<QByteArray, QByteArray> prepared;
    QHash<QByteArray, int> seen;
    int count = 0;
};

struct PgSession
{
    PGconn *conn = nullptr;
    QString location;
    QString schema;
    QString server; // where it is registered among the open sessions
    Oid textType = kPgText;
    QThread *thread = nullptr;
    PgPlans plans;
    // The reads being stepped, oldest first.
    std::vector<PgOpenRead *> openReads;
    bool reconnecting = false;
    // A read unit's ROLLBACK went and its answer is not read yet: nothing else is under way.
    bool readEndUnread = false;
    // The settings the opening read.
    int lockDelay = 0;
    int lockRetries = 1;
    int stalledHolderMs = 1;
    int serverBackMs = 0;
    int busyWaitMs = 0;
    // Taken again on a new session: its name among the attached, and the practice's share.
    bool registered = false;
    QString computer;
    QString user;
    QString practiceServer;
    bool practiceShared = false;
};

// A name of its own for each engine's connection.
QString nextServerConnectionName();

} // namespace platform::db
