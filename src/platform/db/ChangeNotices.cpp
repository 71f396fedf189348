#include "platform/db/ChangeNotices.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/NoticeSource.h"

#include <QHash>
#include <QTimer>

namespace platform::db {

namespace {

// Past these a unit's notice says only that anything may have changed: a notice stays small, and a follower
// reads again what it shows once rather than for each of thousands of names.
constexpr int kMostEntries = 64;
constexpr int kMostPayload = 1024;
// A folder's counter is looked at this often while anyone follows it.
constexpr int kFolderLookMs = 500;

QChar letterOf(ChangeKind kind)
{
    switch (kind) {
    case ChangeKind::Matter:
        return u'M';
    case ChangeKind::Client:
        return u'C';
    case ChangeKind::Account:
        return u'A';
    case ChangeKind::Supplier:
        return u'S';
    }
    return u'?';
}

// Keys are codes the data compares without case.
QString entryOf(ChangeKind kind, const QString &key)
{
    return letterOf(kind) + key.trimmed().toUpper();
}

// What one unit changes, de-duplicated as it is noted.
struct UnitChanges : UnitCheck
{
    QStringList entries;
    QSet<QString> seen;
    bool everything = false;
    void beforeCommit() override {}
};

// A folder's files name nothing that changed: their change counter, on a connection of its own (it moves
// for every other connection's commit, this program's own included), says only that something did.
class FolderSource : public NoticeSource
{
public:
    explicit FolderSource(const QString &location) : location_(location)
    {
        timer_.setInterval(kFolderLookMs);
        connect(&timer_, &QTimer::timeout, this, &FolderSource::lookNow);
        timer_.start();
        lookNow();
    }

    void lookNow() override
    {
        try {
            if (!conn_.isOpen()) {
                conn_.open(location_);
                const QString mark = conn_.changeMark(QStringLiteral("Matter_Details"));
                // Whatever was committed while the files could not be read is not known.
                if (!mark_.isEmpty())
                    emit arrived({kEverythingChanged});
                mark_ = mark;
                return;
            }
            const QString mark = conn_.changeMark(QStringLiteral("Matter_Details"));
            if (mark != mark_) {
                mark_ = mark;
                emit arrived({kEverythingChanged});
            }
        } catch (const DbError &) {
            // Looked at again at the next tick; the windows' own reads say what is wrong.
            conn_.close();
            if (mark_.isEmpty())
                mark_ = QStringLiteral("-");
        }
    }

private:
    QString location_;
    Connection conn_;
    QString mark_;
    QTimer timer_;
};

QHash<QString, std::weak_ptr<NoticeSource>> &sources()
{
    static QHash<QString, std::weak_ptr<NoticeSource>> all;
    return all;
}

std::shared_ptr<NoticeSource> sourceFor(const QString &location)
{
    auto &all = sources();
    if (std::shared_ptr<NoticeSource> kept = all.value(location).lock())
        return kept;
    std::shared_ptr<NoticeSource> made(storeTraits(location).tellsChangesByNotice
                                           ? makePgNoticeSource(location)
                                           : std::unique_ptr<NoticeSource>(new FolderSource(location)));
    all.insert(location, made);
    return made;
}

} // namespace

void noteChange(Connection &conn, ChangeKind kind, const QString &key)
{
    if (!conn.inWritingUnit())
        return;
    UnitChanges &changes = conn.unitCheck<UnitChanges>();
    if (changes.everything)
        return;
    QString entry = entryOf(kind, key);
    if (changes.seen.contains(entry))
        return;
    if (changes.entries.size() >= kMostEntries) {
        changes.everything = true;
        changes.entries.clear();
        changes.seen.clear();
        return;
    }
    changes.seen.insert(entry);
    changes.entries.append(std::move(entry));
}

void sendChangeNotices(Connection &conn)
{
    if (!conn.inWritingUnit() || !storeTraits(conn.filePath()).tellsChangesByNotice)
        return;
    UnitChanges &changes = conn.unitCheck<UnitChanges>();
    if (!changes.everything && changes.entries.isEmpty())
        return;
    QString payload = changes.everything ? kEverythingChanged : changes.entries.join(u'\n');
    if (payload.size() > kMostPayload)
        payload = kEverythingChanged;
    pgSendNotice(conn, payload);
}

ChangeNotices::ChangeNotices(QObject *parent) : QObject(parent) {}

ChangeNotices::~ChangeNotices() = default;

void ChangeNotices::watch(const Connection &conn)
{
    const QString location = conn.isOpen() ? conn.filePath() : QString();
    if (location == location_ && (source_ || location.isEmpty()))
        return;
    if (source_)
        disconnect(source_.get(), nullptr, this, nullptr);
    source_.reset();
    location_ = location;
    if (location.isEmpty())
        return;
    source_ = sourceFor(location);
    connect(source_.get(), &NoticeSource::arrived, this, &ChangeNotices::arrived);
}

void ChangeNotices::follow(ChangeKind kind, const QString &key)
{
    followed_.insert(entryOf(kind, key));
}

void ChangeNotices::forget(ChangeKind kind)
{
    const QChar letter = letterOf(kind);
    for (auto it = followed_.begin(); it != followed_.end();)
        it = it->startsWith(letter) ? followed_.erase(it) : std::next(it);
}

bool ChangeNotices::follows(ChangeKind kind, const QString &key) const
{
    return followed_.contains(entryOf(kind, key)) || followed_.contains(QString(letterOf(kind)));
}

void ChangeNotices::arrived(const QStringList &entries)
{
    bool named = false;
    for (const QString &entry : entries) {
        if (entry == kEverythingChanged) {
            named = !followed_.isEmpty();
        } else if (!entry.isEmpty()) {
            const QString any(entry.front());
            // A note of every one of a kind names each one followed.
            named =
                followed_.contains(entry) || followed_.contains(any) ||
                (entry.size() == 1 && std::any_of(followed_.cbegin(), followed_.cend(),
                                                  [&any](const QString &f) { return f.startsWith(any); }));
        }
        if (named)
            break;
    }
    if (!named || due_)
        return;
    // Told after the notice's own handling: a follower that closes its window meanwhile is never called.
    due_ = true;
    QTimer::singleShot(0, this, [this] {
        due_ = false;
        emit changed();
    });
}

void lookForChangesNow()
{
    for (const std::weak_ptr<NoticeSource> &kept : std::as_const(sources()))
        if (std::shared_ptr<NoticeSource> source = kept.lock())
            source->lookNow();
}

} // namespace platform::db
