// A unit's state on a server's session: what the engine knows of the unit under way, from its beginning
// here to its end here, whatever its session's state.
#pragma once

#include "platform/db/DbError.h"
#include "platform/db/postgres/PgValues.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace platform::db {

// The server's life: its start and its shared statistics' last reset, which a recovery from a crash makes
// (a backend's crash too, where the postmaster lives on). A server that recovered may give a transaction
// number again whose unit it lost; one that stopped cleanly never does.
inline constexpr const char *kServerLife = "pg_postmaster_start_time()::text || ' ' || COALESCE((SELECT "
                                           "stats_reset::text FROM pg_stat_bgwriter), '')";
// The server's clock in whole seconds, which dates a unit's mark: one clock for every workstation.
inline constexpr const char *kServerSeconds = "CAST(EXTRACT(EPOCH FROM CURRENT_TIMESTAMP) AS bigint)";
// A connection's first unit, and one in this many after, prunes the marks past their time: by their index,
// a few rows each time.
inline constexpr int kMarksPrunedEvery = 32;

// This process's steady clock, for the age of a unit left in doubt.
inline qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A writing unit's own mark: 128 random bits, as hexadecimal text.
inline QString newUnitMark()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

// A write of the unit whose count nobody waited for, to go with its next trip.
struct PgUnitWrite
{
    QByteArray text;
    BoundValues bound;
    std::function<void(int changed)> changed;
};

struct PgUnit
{
    // Begun and not yet ended here, whatever its connection's state.
    bool open = false;
    bool writing = false;
    // Its lock and BEGIN, not sent yet, and its writes waiting for its next trip.
    bool beginDue = false;
    std::vector<PgUnitWrite> unwaited;
    // The office's write lock: due, and held from the unit's first trip on.
    bool officeHeld = false;
    // Its first trip failed at its lock or BEGIN: nothing of it is on the server.
    std::optional<DbError> failed;
    // Its transaction number (pg_current_xact_id) and session, where it is a writing one.
    QString xid;
    int pid = 0;
    QString life;  // the server's life the unit began in (kServerLife)
    QString mark;  // its own mark, written in its first trip; empty where the file has none
    QString entry; // what it stores, as its user names it (describeUnit)
    bool pruneMarks = false;
};

// A unit told stored, kept to be looked for should the server's life change, and the life it was stored in.
struct PgKeptUnit
{
    QString mark;
    QString entry;
    QString life;
    qint64 keptAtMs = 0;
};

} // namespace platform::db
