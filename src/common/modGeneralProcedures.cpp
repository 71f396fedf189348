/*
 * Compares the number of messages addressed to the current user with the number kept on their
 * Users row and, when more have come in, stores the new number and shows the difference. The check
 * counts once before it opens an update unit and again inside it, and both the stored number and
 * the notice rest on the second count.
 */
#include "common/modGeneralProcedures.h"

#include "common/DataErrors.h"
#include "common/Globals.h"
#include "platform/ask/Ask.h"

namespace common {

namespace {

struct MessageCount
{
    bool userFound = false;
    qint64 received = 0;
    qint64 stored = 0;
};

// Read and unread messages count alike; an empty stored number counts as 0.
MessageCount countMessages()
{
    MessageCount count;
    const QVariant stored = DataConnection.scalar(
        QStringLiteral(
            "SELECT COALESCE(NumMessages, 0) FROM Users WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE"),
        {CurrentUser});
    // The query turns a NULL number into 0, so an invalid result is taken to mean that there is no
    // user row.
    if (!stored.isValid())
        return count;
    count.userFound = true;
    count.stored = stored.toLongLong();
    count.received =
        DataConnection
            .scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM Messages WHERE ToUser COLLATE NOCASE = ? COLLATE NOCASE AND "
                        "ReceiverDelete = ?"),
                    {CurrentUser, false})
            .toLongLong();
    return count;
}

} // namespace

void Check_New_Messages()
{
    // Reading first keeps the write lock out of the common case, where nothing has come in.
    if (const MessageCount seen = countMessages(); !seen.userFound || seen.stored >= seen.received)
        return;

    MessageCount count;
    const platform::db::UnitOutcome outcome =
        DataUpdate(DataConnection, recordLockedQuestion()).run([&count](platform::db::TransactionGuard &) {
            // Either number may have changed since the first look, so the decision to write is
            // made again here on fresh figures.
            count = countMessages();
            if (count.userFound && count.stored < count.received)
                DataConnection.execute(
                    QStringLiteral(
                        "UPDATE Users SET NumMessages = ? WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE"),
                    {count.received, CurrentUser});
        });
    // The box comes only after the commit. The update leaves count.stored at the old number: with
    // 5 stored and 8 received it says 3.
    if (outcome != platform::db::UnitOutcome::Committed || !count.userFound || count.stored >= count.received)
        return;
    platform::ask::MsgBox(QStringLiteral("You have ") + QString::number(count.received - count.stored) +
                              QStringLiteral(" new message(s)"),
                          platform::ask::MsgButtons::vbOKOnly, platform::ask::MsgIcon::vbInformation,
                          QStringLiteral("Messages"));
}

} // namespace common
