// The users' messages on the data file, without a window. Every writing procedure runs one unit through
// common::DataUpdate over the connection given and hands back its outcome.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/UnitRunner.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace shell {

// A new message, unread and deleted by neither side.
platform::db::UnitOutcome sendMessage(platform::db::Connection &conn, const QString &fromUser,
                                      const QString &toUser, const QDateTime &sent, const QString &subject,
                                      const QString &details);

// The message of fromUser to toUser sent at moment, marked read.
platform::db::UnitOutcome markMessageRead(platform::db::Connection &conn, const QString &fromUser,
                                          const QString &toUser, const QDateTime &moment);

// The message deleted from the receiver's inbox (inbox) or the sender's outbox.
platform::db::UnitOutcome markMessageDeleted(platform::db::Connection &conn, bool inbox,
                                             const QString &fromUser, const QString &toUser,
                                             const QDateTime &moment);

// Every message of the user's inbox (or outbox) sent before the start of day, deleted from that box.
platform::db::UnitOutcome deleteMessagesBefore(platform::db::Connection &conn, bool inbox,
                                               const QString &user, const QDate &day);

// The count of the user's messages listed, so the new-message notice counts only those that came since.
platform::db::UnitOutcome keepListedMessages(platform::db::Connection &conn, const QString &user, int listed);

} // namespace shell
