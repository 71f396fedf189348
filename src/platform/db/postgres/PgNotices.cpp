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

// A listener that lost its session tries again after this, twice as long after each try that failed, up to
// the longest. A try is made from the event loop as its socket is ready, so a server out of reach holds
// nothing up; one that has not answered within its time is given up.
constexpr int kListenAgainMs = 2000;
constexpr int kListenAgainLongestMs = 64000;
constexpr int kTryLongestMs = 10000;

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
        connect(&again_, &QTimer::timeout, this, &PgNoticeSource::start);
        tryLimit_.setSingleShot(true);
        tryLimit_.setInterval(kTryLongestMs);
        connect(&tryLimit_, &QTimer::timeout, this, &PgNoticeSource::failed);
        start();
    }
    ~PgNoticeSource() override { drop(); }

private:
    enum class Stage { None, Connecting, AskingToListen, Listening };

    // Made as the program's sessions are (the same address, TLS and certificate checks), but known apart
    // from them by its name: it is no attached computer and holds no share of the practice.
    void start()
    {
        const QByteArray uri = server_.toUtf8();
        const char *keywords[] = {"dbname", "client_encoding", "application_name", nullptr};
        const char *values[] = {uri.constData(), "UTF8", "Tolvane notices", nullptr};
        try {
            tls_ = std::make_unique<PgTlsParams>(uri, keywords, values);
            tls_->refuseUnsent(shownServerAddress(server_));
        } catch (const DbError &) {
            failed();
            return;
        }
        conn_ = PQconnectStartParams(tls_->keywords(), tls_->values(), 1);
        if (!conn_ || PQstatus(conn_) == CONNECTION_BAD) {
            failed();
            return;
        }
        PQsetNoticeProcessor(
            conn_, [](void *, const char *) {}, nullptr);
        stage_ = Stage::Connecting;
        tryLimit_.start();
        waitFor(QSocketNotifier::Write);
    }

    // The socket can change while connecting (another address tried), so the notifier is made each time.
    void waitFor(QSocketNotifier::Type type)
    {
        retireNotifier();
        const int socket = PQsocket(conn_);
        if (socket < 0) {
            failed();
            return;
        }
        notifier_ = new QSocketNotifier(socket, type, this);
        connect(notifier_, &QSocketNotifier::activated, this, &PgNoticeSource::ready);
    }

    void ready()
    {
        switch (stage_) {
        case Stage::Connecting:
            switch (PQconnectPoll(conn_)) {
            case PGRES_POLLING_READING:
                waitFor(QSocketNotifier::Read);
                return;
            case PGRES_POLLING_WRITING:
                waitFor(QSocketNotifier::Write);
                return;
            case PGRES_POLLING_OK:
                askToListen();
                return;
            default:
                failed();
                return;
            }
        case Stage::AskingToListen:
            if (notifier_->type() == QSocketNotifier::Write) {
                flushOrWait();
                return;
            }
            readListenAnswer();
            return;
        case Stage::Listening:
            read();
            return;
        case Stage::None:
            return;
        }
    }

    void askToListen()
    {
        const QByteArray statement = "LISTEN " + channel_.toUtf8();
        if (!tls_->unlikeReached(conn_).isEmpty() || PQsetnonblocking(conn_, 1) != 0 ||
            !PQsendQuery(conn_, statement.constData())) {
            failed();
            return;
        }
        stage_ = Stage::AskingToListen;
        flushOrWait();
    }

    void flushOrWait()
    {
        const int left = PQflush(conn_);
        if (left < 0)
            failed();
        else
            waitFor(left > 0 ? QSocketNotifier::Write : QSocketNotifier::Read);
    }

    void readListenAnswer()
    {
        if (!PQconsumeInput(conn_)) {
            failed();
            return;
        }
        bool listening = true;
        while (!PQisBusy(conn_)) {
            PGresult *r = PQgetResult(conn_);
            if (!r)
                break;
            listening = listening && PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
        }
        if (PQisBusy(conn_))
            return;
        if (!listening) {
            failed();
            return;
        }
        tryLimit_.stop();
        again_.setInterval(kListenAgainMs);
        stage_ = Stage::Listening;
        read(); // any libpq kept while the LISTEN was answered
        if (stage_ == Stage::Listening && missed_) {
            // What was committed while nobody listened is not known.
            missed_ = false;
            emit arrived({kEverythingChanged});
        }
    }

    void read()
    {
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

    void failed()
    {
        drop();
        missed_ = true;
        again_.start();
        again_.setInterval(std::min(again_.interval() * 2, kListenAgainLongestMs));
    }

    // Left to the event loop, as it may be the one whose signal is being handled (or to the source's end).
    void retireNotifier()
    {
        if (!notifier_)
            return;
        notifier_->setEnabled(false);
        notifier_->disconnect(this);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }

    void drop()
    {
        retireNotifier();
        tryLimit_.stop();
        if (conn_)
            PQfinish(conn_);
        conn_ = nullptr;
        stage_ = Stage::None;
    }

    QString server_;
    QString channel_;
    std::unique_ptr<PgTlsParams> tls_;
    PGconn *conn_ = nullptr;
    Stage stage_ = Stage::None;
    QSocketNotifier *notifier_ = nullptr;
    QTimer again_;
    QTimer tryLimit_;
    // Until the first LISTEN is answered too: what was committed while it was being made is not known.
    bool missed_ = true;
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
