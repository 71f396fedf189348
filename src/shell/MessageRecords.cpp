/*
 * Writes the users' messages, one SQL statement to each unit, and returns the unit's outcome to
 * the caller. A message has no number here: sender, receiver and moment together pick it out.
 * Deleting sets a flag for one side and leaves the row, so the other side's box is unaffected.
 */
#include "shell/MessageRecords.h"

#include "common/DataErrors.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionGuard.h"

#include <QTime>

namespace shell {

using namespace platform::db::units;

namespace {

UnitOutcome runMessageStatement(Connection &conn, const QString &sql, const Params &values)
{
    // Runs on the connection of the unit, so that the statement is part of what the unit commits
    // or rolls back.
    return common::runRecordUnit(conn,
                                 [&](TransactionGuard &unit) { unit.connection().execute(sql, values); });
}

} // namespace

UnitOutcome sendMessage(Connection &conn, const QString &fromUser, const QString &toUser,
                        const QDateTime &sent, const QString &subject, const QString &details)
{
    return runMessageStatement(
        conn,
        QStringLiteral("INSERT INTO Messages (FromUser, ToUser, MessDate, MessSubject, MessDetails, "
                       "MessRead, SenderDelete, ReceiverDelete) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {fromUser, toUser, sent, subject, details, false, false, false});
}

UnitOutcome markMessageRead(Connection &conn, const QString &fromUser, const QString &toUser,
                            const QDateTime &moment)
{
    // The moment must equal the stored one, while the names match whatever the case of their ASCII
    // letters: ANNA finds Anna. Messages between the same two users at the same moment are marked
    // together.
    return runMessageStatement(
        conn,
        QStringLiteral("UPDATE Messages SET MessRead = ? WHERE FromUser COLLATE NOCASE = ? COLLATE NOCASE "
                       "AND ToUser COLLATE NOCASE = ? COLLATE NOCASE AND MessDate = ?"),
        {true, fromUser, toUser, moment});
}

UnitOutcome markMessageDeleted(Connection &conn, bool inbox, const QString &fromUser, const QString &toUser,
                               const QDateTime &moment)
{
    // A column name cannot be bound as a parameter, so it is put into the text, chosen from these
    // two constants.
    const QString flag = inbox ? QStringLiteral("ReceiverDelete") : QStringLiteral("SenderDelete");
    return runMessageStatement(
        conn,
        QStringLiteral("UPDATE Messages SET %1 = ? WHERE FromUser COLLATE NOCASE = ? COLLATE NOCASE AND "
                       "ToUser COLLATE NOCASE = ? COLLATE NOCASE AND MessDate = ?")
            .arg(flag),
        {true, fromUser, toUser, moment});
}

UnitOutcome deleteMessagesBefore(Connection &conn, bool inbox, const QString &user, const QDate &day)
{
    // The comparison is strict: for the 5th of a month, a message of 23:59 on the 4th is flagged
    // and one of 00:00:00 on the 5th stays.
    const QString sql = inbox ? QStringLiteral("UPDATE Messages SET ReceiverDelete = ? WHERE ToUser COLLATE "
                                               "NOCASE = ? COLLATE NOCASE AND MessDate < ?")
                              : QStringLiteral("UPDATE Messages SET SenderDelete = ? WHERE FromUser COLLATE "
                                               "NOCASE = ? COLLATE NOCASE AND MessDate < ?");
    // Before the start of the day: stored moments compare as text, and a day's own start its earliest.
    return runMessageStatement(conn, sql, {true, user, QDateTime(day, QTime(0, 0, 0))});
}

UnitOutcome keepListedMessages(Connection &conn, const QString &user, int listed)
{
    // Written only when it changes: an empty count and 0 announce the same.
    return runMessageStatement(conn,
                               QStringLiteral("UPDATE Users SET NumMessages = ? WHERE UserName COLLATE "
                                              "NOCASE = ? COLLATE NOCASE AND COALESCE(NumMessages, 0) <> ?"),
                               {listed, user, listed});
}

} // namespace shell
