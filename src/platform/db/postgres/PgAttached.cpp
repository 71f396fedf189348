#include "platform/db/postgres/PgAttached.h"

#include "platform/db/Connection.h"
#include "platform/db/Engine.h"
#include "platform/db/postgres/PgEngine.h"

#include <QCoreApplication>

namespace platform::db {

namespace {

const QString kPrefix = QStringLiteral("Tolvane|");

} // namespace

QString attachedSessionName(const QString &computer, const QString &user)
{
    QString name =
        kPrefix + QString::number(QCoreApplication::applicationPid()) + u'|' + computer + u'|' + user;
    // The server keeps printable ASCII only and cuts the rest.
    for (QChar &c : name)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            c = u'?';
    return name.left(63);
}

QList<ServerAttachment> serverAttachments(const QString &location)
{
    const QString me = kPrefix + QString::number(QCoreApplication::applicationPid()) + u'|';
    QList<ServerAttachment> found;
    const auto ask = [&](Engine &server) {
        server.step(QStringLiteral("SELECT application_name FROM pg_stat_activity WHERE datname = "
                                   "current_database() AND application_name LIKE 'Tolvane|%' "
                                   "ORDER BY backend_start, pid"),
                    {}, [&](const RowView &row) {
                        const QString name = row.text(0);
                        const QStringList parts = name.split(u'|');
                        if (parts.size() < 3)
                            return;
                        found.append({parts.at(2), parts.value(3), name.startsWith(me)});
                    });
    };
    // On a session of this process that is open there where one is free.
    const QString server = serverPlaceOf(location).server;
    if (!pgAskOnOpenSession(server, ask)) {
        const std::unique_ptr<Engine> engine = makePgEngine();
        engine->open(server, false);
        ask(*engine);
    }
    return found;
}

bool serverUserSessionElsewhere(Connection &conn, const QString &user)
{
    // Read in the caller's unit where there is one: the server's list of sessions is read afresh by the
    // first look of each transaction, which comes after the unit's write lock.
    return conn
        .scalar(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE datname = current_database() AND pid <> "
                               "pg_backend_pid() AND application_name LIKE 'Tolvane|%' AND "
                               "split_part(application_name, '|', 4) = CAST(? AS text) LIMIT 1"),
                {user})
        .isValid();
}

} // namespace platform::db
