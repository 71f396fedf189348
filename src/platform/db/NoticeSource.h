// Inside the database layer only: where one location's change notices come from, shared by every follower
// of that location (ChangeNotices.h). An entry is a kind's letter and a key; "*" alone: anything may have
// changed.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform::db {

class Connection;

class NoticeSource : public QObject
{
    Q_OBJECT
public:
    ~NoticeSource() override = default;
    // Looks now where a timer would look later; nothing where notices are pushed.
    virtual void lookNow() {}

signals:
    void arrived(const QStringList &entries);
};

inline const QString kEverythingChanged = QStringLiteral("*");

// The server's notices on the channel of a location's schema, heard on a session of their own.
std::unique_ptr<NoticeSource> makePgNoticeSource(const QString &location);
// Sends `payload` on the channel of the schema `conn` has open, inside its writing unit.
void pgSendNotice(Connection &conn, const QString &payload);

} // namespace platform::db
