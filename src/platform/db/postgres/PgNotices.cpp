// The server's change notices: sent inside a writing unit with pg_notify (delivered only if it commits), and
// heard on a session of their own that does nothing but LISTEN, read from the event loop as its socket
// has something.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/NoticeSource.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/postgres/PgEngine.h"
#include "platform/db/postgres/PgTls.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <libpq-fe.h>
#include <memory>

namespace platform::db {

namespace {

// A listener that lost its session tries again after this, twice as long after each try that failed (the
// connection is made on the event loop's thread, so a server out of reach holds it up for at most the
// connection's time limit now and then), up to the longest.
constexpr int kListenAgainMs = 2000;
constexpr int kListenAgainLongestMs = 64000;

// One channel a practice's file: the schema's name is a plain identifier (serverPlaceOf).
QString noticeChannelOf(const QString &schema)
{
    return schema.isEmpty() ? QStringLiteral("tolvane") : QStringLiteral("tolvane_") + schema;
}

class PgNoticeSource : public NoticeSource
{
public:
    explicit PgNoticeSource(const QString &location)
        : server_(serverPlaceOf(location).server), channel_(noticeChannelOf(serverPlaceOf(location).schema))
    {
        again_.setSingleShot(true);
        again_.setInterval(kListenAgainMs);
        connect(&again_, &QTimer::timeout, this, &PgNoticeSource::listen);
        listen();
    }
    ~PgNoticeSource() override { drop(); }

private:
    // Made as the program's sessions are (the same address, TLS and certificate checks), but known apart
    // from them by its name: it is no attached computer and holds no share of the practice.
    PGconn *connectListener() const
    {
        const QByteArray uri = server_.toUtf8();
        const char *keywords[] = {"dbname", "client_encoding", "application_name", "connect_timeout",
                                  nullptr};
        const char *values[] = {uri.constData(), "UTF8", "Tolvane notices", "3", nullptr};
        const PgTlsParams tls(uri, keywords, values);
        tls.refuseUnsent(shownServerAddress(server_));
        PGconn *c = PQconnectdbParams(tls.keywords(), tls.values(), 1);
        if (c && PQstatus(c) == CONNECTION_OK && tls.unlikeReached(c).isEmpty())
            return c;
        PQfinish(c);
        return nullptr;
    }

    void listen()
    {
        PGconn *c = nullptr;
        try {
            c = connectListener();
        } catch (const DbError &) {
            c = nullptr;
        }
        if (c) {
            PQsetNoticeProcessor(
                c, [](void *, const char *) {}, nullptr);
            const QByteArray statement = "LISTEN " + channel_.toUtf8();
            PGresult *r = PQexec(c, statement.constData());
            const bool listening = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
            if (!listening || PQsetnonblocking(c, 1) != 0) {
                PQfinish(c);
                c = nullptr;
            }
        }
        if (!c) {
            missed_ = true;
            again_.start();
            again_.setInterval(std::min(again_.interval() * 2, kListenAgainLongestMs));
            return;
        }
        again_.setInterval(kListenAgainMs);
        conn_ = c;
        notifier_ = std::make_unique<QSocketNotifier>(PQsocket(c), QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, &PgNoticeSource::read);
        read(); // any libpq kept while the LISTEN was answered
        if (missed_) {
            // What was committed while nobody listened is not known.
            missed_ = false;
            emit arrived({kEverythingChanged});
        }
    }

    void read()
    {
        if (!conn_)
            return;
        if (!PQconsumeInput(conn_) || PQstatus(conn_) != CONNECTION_OK) {
            drop();
            missed_ = true;
            again_.start();
            return;
        }
        QStringList entries;
        while (PGnotify *n = PQnotifies(conn_)) {
            entries += QString::fromUtf8(n->extra).split(u'\n', Qt::SkipEmptyParts);
            PQfreemem(n);
        }
        if (!entries.isEmpty())
            emit arrived(entries);
    }

    void drop()
    {
        notifier_.reset();
        if (conn_)
            PQfinish(conn_);
        conn_ = nullptr;
    }

    QString server_;
    QString channel_;
    PGconn *conn_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer again_;
    bool missed_ = false;
};

} // namespace

std::unique_ptr<NoticeSource> makePgNoticeSource(const QString &location)
{
    return std::make_unique<PgNoticeSource>(location);
}

void pgSendNotice(Connection &conn, const QString &payload)
{
    // Waited for, with the unit's writes still waiting in its trip: the COMMIT then goes alone, as it would
    // without a notice.
    conn.scalar(QStringLiteral("SELECT pg_notify(?, ?)"),
                {noticeChannelOf(serverPlaceOf(conn.filePath()).schema), payload});
}

} // namespace platform::db
