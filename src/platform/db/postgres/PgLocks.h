// The office's write lock and who holds it: one for each database (advisory locks are per database).
#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {

// The office's write lock, "Tolvane\x01". Held by the session from just before a writing unit begins until
// just after it ends: a transaction's own lock would be taken by a statement whose snapshot is older than
// the wait, so a writer that waited would read what was there before the writer it waited for, and then be
// undone.
inline constexpr const char *kOfficeLockKey = "6084200877297394945";
inline constexpr const char *kTakeOfficeLock = "SELECT pg_advisory_lock(6084200877297394945)";
inline constexpr const char *kReleaseOfficeLock = "SELECT pg_advisory_unlock(6084200877297394945)";
// The same key as pg_locks shows an advisory lock of one bigint: its high half, its low half, subid 1.
inline constexpr const char *kOfficeLockHolder =
    "SELECT a.application_name FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
    "WHERE l.locktype = 'advisory' AND l.granted AND l.classid = 1416588406 AND l.objid = 1634624769 "
    "AND l.objsubid = 1 AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
    "AND l.pid <> pg_backend_pid()";

// "USER on COMPUTER" of a session registered as attached (PgAttached.h), or empty.
inline QString holderOfSessionName(const QString &name)
{
    const QStringList parts = name.split(u'|');
    if (parts.size() < 4 || parts.first() != QLatin1String("Tolvane"))
        return {};
    const QString computer = parts.at(2).trimmed();
    const QString user = parts.mid(3).join(u'|').trimmed();
    if (computer.isEmpty())
        return {};
    return user.isEmpty() ? computer : QStringLiteral("%1 on %2").arg(user, computer);
}

} // namespace platform::db
