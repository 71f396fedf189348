// What other workstations (and this one's other windows) have committed, told to the windows that show it.
// A writing unit notes what it changes (a matter, a client, a nominal account, a supplier); the unit runner
// sends the notes as the unit commits, so only what was stored is told. On a server they go as the server's
// notices (NOTIFY, heard on a session of their own); a folder's files name nothing, so there a change of
// the files' counter, looked at on a timer, tells every follower that anything may have changed.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

namespace platform::db {

class Connection;

enum class ChangeKind { Matter, Client, Account, Supplier };

// Inside a writing unit on `conn`: the unit changes that one (an empty key: every one of the kind). Outside
// a unit nothing is noted.
void noteChange(Connection &conn, ChangeKind kind, const QString &key);
// The unit runner's, just before COMMIT, inside the unit: the unit's notes sent (on a server), so that they
// are delivered exactly when the unit commits. A unit that noted nothing sends nothing.
void sendChangeNotices(Connection &conn);

class NoticeSource;

// One window's following of the data a connection has open: changed() once for each run of notices that
// name what it follows, or that may (a folder's change, a unit of very many changes, notices missed while
// the server was away). Never emitted from inside a call of the caller's.
class ChangeNotices : public QObject
{
    Q_OBJECT
public:
    explicit ChangeNotices(QObject *parent = nullptr);
    ~ChangeNotices() override;

    // Follows what is committed to the data `conn` has open (another's, if it was following another);
    // what is followed stays. A connection not open: nothing is heard.
    void watch(const Connection &conn);
    // An empty key follows every one of the kind.
    void follow(ChangeKind kind, const QString &key = QString());
    void forget(ChangeKind kind);
    bool follows(ChangeKind kind, const QString &key) const;

signals:
    void changed();

private:
    void arrived(const QStringList &entries);

    std::shared_ptr<NoticeSource> source_;
    QString location_;
    QSet<QString> followed_; // the kind's letter and the key
    bool due_ = false;
};

// Tests: every folder's change counter looked at now, rather than at the timer's next tick.
void lookForChangesNow();

} // namespace platform::db
