// Who is attached to a practice on a server: the server's own list of sessions, each program's named by
// its application_name, so a program that died is gone from it with its connection.
#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {

// What a registered program's session is called: "Tolvane|<process>|<computer>|<user>", cut to the 63
// bytes the server keeps.
QString attachedSessionName(const QString &computer, const QString &user);

struct ServerAttachment
{
    QString computer;
    QString user;      // empty while the program is at its login window
    bool ours = false; // a session of this very process
};

// The programs registered on the practice's database now, oldest first. Throws DbError.
QList<ServerAttachment> serverAttachments(const QString &location);

class Connection;
// Whether a session other than `conn`'s own is registered under `user` on its database now. Throws
// DbError.
bool serverUserSessionElsewhere(Connection &conn, const QString &user);

} // namespace platform::db
