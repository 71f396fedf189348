// A data folder's own marks of who is at work on its files: the side file beside a data file (TolLaw.db ->
// TolLaw.ldb) with a row for each registered connection, the user's and the task's bytes of the folder's
// `TolOpen.dat`, and the kernel's lock table.
#include "platform/db/sqlite/SqliteAttached.h"

#include "platform/db/Connection.h"
#include "platform/db/sqlite/FolderJournal.h"
#include "platform/db/sqlite/SideFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform::db {

namespace {

AttachedTiming &timingRef()
{
    static AttachedTiming timing;
    return timing;
}

const QString kCreateTable = QStringLiteral("CREATE TABLE IF NOT EXISTS Attached ("
                                            "Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                            "Computer TEXT NOT NULL, "
                                            "UserName TEXT, "
                                            "Host TEXT NOT NULL, "
                                            "ProcessId INTEGER NOT NULL, "
                                            "Heartbeat INTEGER NOT NULL)");

// Identifies this machine for the process check: the computer name a caller passes may be made up.
QString thisHost()
{
    return QSysInfo::machineHostName() + QLatin1Char('/') + QString::fromLatin1(QSysInfo::machineUniqueId());
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

bool processAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        // "pid (name) S ...": a zombie has ended though it is not yet reaped.
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        return !(close >= 0 && close + 2 < line.size() && line.at(close + 2) == 'Z');
    }
    if (QFileInfo::exists(QStringLiteral("/proc/self")))
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

void openSide(Connection &c, const QString &sideFile, bool create)
{
    // Its writes are single statements, which wait the long busy timeout of an opening.
    c.open(sideFile, create);
    if (create)
        c.execute(kCreateTable);
}

// Every workstation writes the side file now and then; a short clash is waited out a few times over.
template <typename F> auto retryLocked(F &&f)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return f();
        } catch (const DbError &e) {
            if (e.category() != ErrorCategory::RecordLocked || attempt == 5)
                throw;
        }
    }
}

struct Row
{
    qint64 id;
    QString computer;
    QString user;
    bool live;
    bool ours; // registered by this very process
};

QVector<Row> readRows(Connection &c)
{
    QVector<Row> rows;
    if (!c.tableExists(QStringLiteral("Attached")))
        return rows;
    const QString host = thisHost();
    const qint64 now = nowMs();
    const qint64 staleAfter = timingRef().staleAfterMs;
    Recordset rs =
        c.query(QStringLiteral("SELECT Id, Computer, UserName, Host, ProcessId, Heartbeat FROM Attached "
                               "ORDER BY Id"));
    for (; !rs.eof(); rs.moveNext()) {
        Row r{rs.integer(QStringLiteral("Id")), rs.text(QStringLiteral("Computer")),
              rs.text(QStringLiteral("UserName")), false, false};
        // On this machine the process itself answers, so a long run without heartbeats stays attached.
        if (rs.text(QStringLiteral("Host")) == host) {
            const qint64 pid = rs.integer(QStringLiteral("ProcessId"));
            r.live = processAlive(pid);
            r.ours = pid == QCoreApplication::applicationPid();
        } else
            r.live = now - rs.integer(QStringLiteral("Heartbeat")) <= staleAfter;
        rows.append(r);
    }
    return rows;
}

// The live rows, with the dead ones cleared away (best effort: another workstation may hold the file).
QVector<Row> liveRows(const QString &dataFile)
{
    const QString side = attachedFileFor(dataFile);
    if (!QFileInfo::exists(side))
        return {};
    Connection c;
    openSide(c, side, false);
    QVector<Row> live;
    QVector<qint64> dead;
    for (const Row &r : readRows(c)) {
        if (r.live)
            live << r;
        else
            dead << r.id;
    }
    try {
        for (qint64 id : dead)
            c.execute(QStringLiteral("DELETE FROM Attached WHERE Id = ?"), {id});
    } catch (const DbError &) {
        // Left for the next look.
    }
    return live;
}

// "maj:min:inode" as the kernel's lock table names a file.
QByteArray lockTableKey(const QString &file)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return {};
    return QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':' +
           QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':' +
           QByteArray::number(quint64(st.st_ino));
}

// A user's byte of the folder's `TolOpen.dat`: above the bytes of the file names. Two names that meet only
// make one of them look logged in while the other is.
off_t userByte(const QString &user)
{
    return (off_t(1) << 30) + openMarkByte(user);
}

struct flock userLock(short type, const QString &user)
{
    return openMarkLock(type, userByte(user));
}

// A file's task byte, above the users' bytes: a code set on last year's copy is another file's.
struct flock taskLock(short type, const QString &dataFile)
{
    return openMarkLock(type, (off_t(1) << 31) + openMarkByte(QFileInfo(dataFile).fileName()));
}

// This process's holds of the files' task bytes, by the file's path.
std::map<QString, int> &taskMarks()
{
    static auto *marks = new std::map<QString, int>;
    return *marks;
}

QByteArray openMarkerOf(const QString &dataFile)
{
    return QFile::encodeName(QFileInfo(dataFile).absoluteDir().filePath(openMarkerName()));
}

// The registrations of this process holding a user's byte, by the name of their connection.
std::mutex &userMarksMutex()
{
    static auto *m = new std::mutex;
    return *m;
}
std::map<QString, std::pair<QString, int>> &userMarks() // owner -> (user, descriptor)
{
    static auto *marks = new std::map<QString, std::pair<QString, int>>;
    return *marks;
}

// The marker as the connections keep it (made by them; never written).
int openMarker(const QString &dataFile)
{
    const QByteArray marker = openMarkerOf(dataFile);
    const int fd = ::open(marker.constData(), O_RDWR | O_CLOEXEC);
    return fd >= 0 ? fd : ::open(marker.constData(), O_RDONLY | O_CLOEXEC);
}

} // namespace

AttachedTiming attachedTiming()
{
    return timingRef();
}

void setAttachedTiming(const AttachedTiming &timing)
{
    timingRef() = timing;
}

QString attachedFileFor(const QString &dataFile)
{
    const QFileInfo info(dataFile);
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.absoluteDir().filePath(base + QStringLiteral(".ldb"));
}

UserHolder sqliteUserHolder(Connection &conn, const QString &user)
{
    const QString file = conn.filePath();
    // Asked through conn's own descriptor where it holds the byte, as a lock never meets its own.
    struct flock probe = userLock(F_WRLCK, user);
    bool asked = false;
    {
        const std::lock_guard<std::mutex> lock(userMarksMutex());
        const auto own = userMarks().find(conn.connectionName());
        if (own != userMarks().end() && own->second.first == user)
            asked = ::fcntl(own->second.second, F_OFD_GETLK, &probe) == 0;
    }
    if (!asked) {
        const int fd = openMarker(file);
        if (fd < 0)
            return UserHolder::Unknown;
        asked = ::fcntl(fd, F_OFD_GETLK, &probe) == 0;
        ::close(fd);
    }
    if (!asked)
        return UserHolder::Unknown;
    return probe.l_type != F_UNLCK ? UserHolder::Live : UserHolder::Gone;
}

void holdSqliteManagerTask(const QString &dataFile, bool held)
{
    const QString key = QFileInfo(dataFile).absoluteFilePath();
    const std::lock_guard<std::mutex> lock(userMarksMutex());
    const auto had = taskMarks().find(key);
    if (!held) {
        if (had != taskMarks().end()) {
            ::close(had->second);
            taskMarks().erase(had);
        }
        return;
    }
    if (had != taskMarks().end())
        return;
    const int fd = openMarker(dataFile);
    struct flock shared = taskLock(F_RDLCK, dataFile);
    if (fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &shared) == 0)
        taskMarks()[key] = fd;
    else if (fd >= 0)
        ::close(fd);
}

UserHolder sqliteTaskHolder(const QString &dataFile)
{
    const int fd = openMarker(dataFile);
    if (fd < 0)
        return UserHolder::Unknown;
    struct flock probe = taskLock(F_WRLCK, dataFile);
    const bool asked = ::fcntl(fd, F_OFD_GETLK, &probe) == 0;
    ::close(fd);
    if (!asked)
        return UserHolder::Unknown;
    return probe.l_type != F_UNLCK ? UserHolder::Live : UserHolder::Gone;
}

QList<DataStore::Attachment> sqliteAttachments(const QString &dataFile)
{
    QList<DataStore::Attachment> all;
    for (const Row &r : retryLocked([&] { return liveRows(dataFile); }))
        all.append({r.computer, r.user, r.ours});
    return all;
}

bool fileHeldByAnotherProcess(const QString &file)
{
    // Opening the file ourselves is no way to ask: closing any descriptor of it drops every lock this
    // process holds on it, SQLite's included.
    QByteArrayList keys;
    for (const QString &path : {file, file + QStringLiteral("-shm")})
        if (const QByteArray key = lockTableKey(path); !key.isEmpty())
            keys << key;
    if (keys.isEmpty())
        return false;
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QByteArray me = QByteArray::number(QCoreApplication::applicationPid());
    // "1: POSIX  ADVISORY  READ 1234 08:01:5636158 128 128"; a waiting lock's line starts "1: -> ".
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 6 || f.value(1) == "->")
            continue;
        const QByteArray &pid = f.at(4);
        if (keys.contains(f.at(5)) && pid != me)
            return true;
    }
    return false;
}

bool sqliteUnlistedUserAtWork(const QString &dataFile)
{
    if (!QFileInfo::exists(dataFile))
        return false;
    if (fileHeldByAnotherProcess(dataFile))
        return true;
    // No registration left, but a connection that never registered (or an older program) may be at work.
    Connection probe;
    probe.open(dataFile);
    probe.execute(QStringLiteral("PRAGMA busy_timeout = %1").arg(probe.lockDelayMs()));
    probe.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    probe.rollback();
    return false;
}

// ---- AttachedSession ----

AttachedSession::AttachedSession(const QString &dataFile, const QString &computer, const QString &user,
                                 std::function<bool()> holdOff, const QString &owner)
    : sideFile_(attachedFileFor(dataFile)), dataFile_(dataFile), computer_(computer), user_(user),
      holdOff_(std::move(holdOff)), owner_(owner)
{
    timer_.setInterval(timingRef().heartbeatMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The beat is due; it comes after the unit, from beatIfDue().
        if (holdOff_ && holdOff_())
            return;
        try {
            beat();
        } catch (const DbError &) {
            // A beat missed while another workstation writes the side file; the next one will do.
        }
    });
}

AttachedSession::~AttachedSession()
{
    try {
        stop();
    } catch (...) {
        // The row goes stale by itself.
    }
}

void AttachedSession::start()
{
    stop();
    retryLocked([&] {
        Connection c;
        openSide(c, sideFile_, true);
        c.execute(QStringLiteral("INSERT INTO Attached (Computer, UserName, Host, ProcessId, Heartbeat) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {computer_, user_, thisHost(), QCoreApplication::applicationPid(), nowMs()});
        rowId_ = c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    });
    // Shared, so that a second login under the name (asked and confirmed) holds it too.
    if (!user_.isEmpty()) {
        userMark_ = openMarker(dataFile_);
        struct flock held = userLock(F_RDLCK, user_);
        if (userMark_ >= 0 && ::fcntl(userMark_, F_OFD_SETLK, &held) != 0) {
            ::close(userMark_);
            userMark_ = -1;
        }
        if (userMark_ >= 0 && !owner_.isEmpty()) {
            const std::lock_guard<std::mutex> lock(userMarksMutex());
            userMarks()[owner_] = {user_, userMark_};
        }
    }
    sinceBeat_.start();
    timer_.start();
}

void AttachedSession::stop()
{
    timer_.stop();
    if (userMark_ >= 0) {
        const std::lock_guard<std::mutex> lock(userMarksMutex());
        const auto own = userMarks().find(owner_);
        if (own != userMarks().end() && own->second.second == userMark_)
            userMarks().erase(own);
        ::close(userMark_);
    }
    userMark_ = -1;
    if (rowId_ < 0)
        return;
    const qint64 id = rowId_;
    rowId_ = -1;
    if (!QFileInfo::exists(sideFile_))
        return;
    retryLocked([&] {
        Connection c;
        openSide(c, sideFile_, false);
        c.execute(QStringLiteral("DELETE FROM Attached WHERE Id = ?"), {id});
    });
}

void AttachedSession::beatIfDue()
{
    if (holdOff_ && holdOff_())
        return;
    if (rowId_ >= 0 && sinceBeat_.isValid() && sinceBeat_.elapsed() >= timingRef().heartbeatMs) {
        try {
            beat();
        } catch (const DbError &) {
            // As for a timer beat.
        }
    }
}

void AttachedSession::beat()
{
    if (rowId_ < 0)
        return;
    sinceBeat_.start();
    Connection c;
    openSide(c, sideFile_, true);
    // Cleaned away as dead (a long pause on another machine): register again.
    if (c.execute(QStringLiteral("UPDATE Attached SET Heartbeat = ? WHERE Id = ?"), {nowMs(), rowId_}) == 0) {
        c.execute(QStringLiteral("INSERT INTO Attached (Computer, UserName, Host, ProcessId, Heartbeat) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {computer_, user_, thisHost(), QCoreApplication::applicationPid(), nowMs()});
        rowId_ = c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
}

} // namespace platform::db
