#include "platform/db/AttachedComputers.h"

#include "platform/db/Connection.h"
#include "platform/db/DataStore.h"
#include "platform/db/sqlite/SqliteAttached.h"
#include "platform/os/Machine.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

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
        c.query(QStringLiteral("SELECT Id, Computer, Host, ProcessId, Heartbeat FROM Attached ORDER BY Id"));
    for (; !rs.eof(); rs.moveNext()) {
        Row r{rs.integer(QStringLiteral("Id")), rs.text(QStringLiteral("Computer")), false, false};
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

QStringList attachedComputers(const QString &dataFile)
{
    QStringList names;
    for (const DataStore::Attachment &a : storeFor(dataFile).attachments(dataFile))
        names << a.computer;
    return names;
}

QStringList otherAttachedComputers(const QString &dataFile, const QString &thisComputer)
{
    const QString me = thisComputer.isEmpty() ? platform::os::computerName() : thisComputer;
    QStringList names;
    for (const DataStore::Attachment &a : storeFor(dataFile).attachments(dataFile))
        if (!a.ours || !platform::os::sameComputer(a.computer, me))
            names << a.computer;
    return names;
}

QList<DataStore::Attachment> sqliteAttachments(const QString &dataFile)
{
    QList<DataStore::Attachment> all;
    for (const Row &r : retryLocked([&] { return liveRows(dataFile); }))
        all.append({r.computer, r.ours});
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

bool otherWorkstationAttached(const QString &dataFile, const QString &thisComputer)
{
    try {
        return !otherAttachedComputers(dataFile, thisComputer).isEmpty() ||
               storeFor(dataFile).unlistedUserAtWork(dataFile);
    } catch (const DbError &e) {
        if (e.category() == ErrorCategory::RecordLocked || e.category() == ErrorCategory::TableLocked)
            return true;
        throw;
    }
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
                                 std::function<bool()> holdOff)
    : sideFile_(attachedFileFor(dataFile)), computer_(computer), user_(user), holdOff_(std::move(holdOff))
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
    sinceBeat_.start();
    timer_.start();
}

void AttachedSession::stop()
{
    timer_.stop();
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
