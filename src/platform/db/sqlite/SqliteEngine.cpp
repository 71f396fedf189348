#include "platform/db/sqlite/SqliteEngine.h"

#include "platform/db/AttachedComputers.h"
#include "platform/db/Engine.h"
#include "platform/db/Office.h"
#include "platform/db/sqlite/FolderHold.h"
#include "platform/db/sqlite/SideFile.h"
#include "platform/db/sqlite/SqliteErrors.h"
#include "platform/files/Disks.h"
#include "platform/files/FileOps.h"
#include "platform/os/Machine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace platform::db {

namespace {

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("tolvane-db-%1").arg(++counter);
}

// What the files store for a bound value: dates and moments as their ISO text.
QVariant storedValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return toDb(v.toDate());
    case QMetaType::QDateTime:
        return toDb(v.toDateTime());
    default:
        return v;
    }
}

DbError notOpen()
{
    return DbError(ErrorCategory::Other, -1, QStringLiteral("The database connection is not open."));
}

// ---- one journal per data folder ----

const QString kJournalMarker = QStringLiteral("TolJournal.dat");

QString journalWord(FolderJournal j)
{
    return j == FolderJournal::Wal ? QStringLiteral("wal") : QStringLiteral("delete");
}

QString journalName(FolderJournal j)
{
    return j == FolderJournal::Wal ? QStringLiteral("WAL journal") : QStringLiteral("rollback journal");
}

DbError journalRefused(const QString &text)
{
    return DbError(ErrorCategory::Other, SQLITE_CANTOPEN, text);
}

// What the file's own header says (bytes 18 and 19 are 2 once a file has been put in WAL mode).
enum class OnFile { Nothing, Rollback, Wal, NotSqlite };

OnFile journalOnFile(const QString &path)
{
    QFile f(path);
    if (!f.exists() || f.size() == 0)
        return OnFile::Nothing;
    if (!f.open(QIODevice::ReadOnly))
        return OnFile::NotSqlite; // the open itself says why
    const QByteArray header = f.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return OnFile::NotSqlite;
    return header.at(18) == 2 || header.at(19) == 2 ? OnFile::Wal : OnFile::Rollback;
}

std::optional<FolderJournal> readMarker(const QString &folder)
{
    QFile f(QDir(folder).filePath(kJournalMarker));
    if (!f.exists())
        return std::nullopt;
    if (!f.open(QIODevice::ReadOnly))
        throw journalRefused(QStringLiteral("The journal of the data folder %1 cannot be read from %2.")
                                 .arg(folder, kJournalMarker));
    const QByteArray word = f.readAll().trimmed();
    if (word == "wal")
        return FolderJournal::Wal;
    if (word == "delete")
        return FolderJournal::Rollback;
    throw journalRefused(QStringLiteral("The file %1 in the data folder %2 does not name a journal.")
                             .arg(kJournalMarker, folder));
}

// Writes the folder's journal unless another program wrote it first; gives the one that holds. A folder
// where nothing can be written keeps no marker: the files' own headers are all there is then.
FolderJournal writeMarker(const QString &folder, FolderJournal j)
{
    const QString target = QDir(folder).filePath(kJournalMarker);
    const QString temporary = target + QStringLiteral(".%1").arg(QRandomGenerator::global()->generate());
    {
        QFile f(temporary);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return j;
        f.setPermissions(platform::files::permissionsOf(platform::files::accessOf(temporary)));
        f.write(journalWord(j).toLatin1() + '\n');
        f.flush();
        f.close();
    }
    // rename() never replaces here: the first marker stays.
    const bool placed = QFile::rename(temporary, target);
    QFile::remove(temporary);
    if (placed)
        return j;
    return readMarker(folder).value_or(j);
}

// Puts a file that nobody else has open in the folder's journal. The exclusive locking mode keeps SQLite
// from ever touching the WAL's shared memory, which a network folder cannot give; another program in the
// file holds a lock that makes the change fail, and then nothing has changed.
void convertAlone(const QString &path, FolderJournal to, OnFile from)
{
    sqlite3 *h = nullptr;
    const QByteArray file = QFile::encodeName(path);
    int rc = sqlite3_open_v2(file.constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    QString answer;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(h, 500);
        sqlite3_exec(h, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        rc = sqlite3_prepare_v2(h, ("PRAGMA journal_mode = " + journalWord(to).toLatin1()).constData(), -1,
                                &st, nullptr);
        if (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            answer = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(h);
    if (answer.compare(journalWord(to), Qt::CaseInsensitive) != 0)
        throw journalRefused(
            QStringLiteral("The data file %1 uses the %2, but its folder's files use the %3. It can be "
                           "changed over only while no other program has it open: close the programs "
                           "that use it and try again.")
                .arg(path, journalName(from == OnFile::Wal ? FolderJournal::Wal : FolderJournal::Rollback),
                     journalName(to)));
}

} // namespace

// ---- who has a file open ----

namespace {
const QString kOpenMarker = QStringLiteral("TolOpen.dat");
} // namespace

// On the rollback journal a program holds no lock on the file between its units, so nothing in the file
// itself tells that it is open. Every connection therefore holds a shared lock on a byte of the folder's
// `TolOpen.dat`, one byte for each file name, for as long as it has the file open (or attached); one that
// wants the files to itself looks for anybody else's. Open-file-description locks: a connection's lock is
// its own, so another connection of this program counts as well, and closing its descriptor drops no
// other lock. A folder where the marker cannot be opened keeps no such locks.

class OpenMark
{
public:
    OpenMark() = default;
    ~OpenMark() { drop(); }
    OpenMark(const OpenMark &) = delete;
    OpenMark &operator=(const OpenMark &) = delete;

    void take(const QString &file)
    {
        drop();
        const QFileInfo info(file);
        const QByteArray marker = QFile::encodeName(QDir(info.absolutePath()).filePath(kOpenMarker));
        // Made as the data files are, with the mode of its place; another account's marker is opened as it
        // is.
        try {
            platform::files::makeEmptyFile(QFile::decodeName(marker));
        } catch (const platform::files::FileError &) {
            // A folder it cannot be made in: opened as it is, if at all.
        }
        fd_ = ::open(marker.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            fd_ = ::open(marker.constData(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0)
            return;
        // Two names that meet only make a routine wait for nobody.
        byte_ = openMarkByte(info.fileName());
        struct flock shared = openMarkLock(F_RDLCK, byte_);
        if (::fcntl(fd_, F_OFD_SETLK, &shared) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    void drop()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    // Whether a connection other than this one holds the file's byte.
    bool othersHave() const
    {
        if (fd_ < 0)
            return false;
        struct flock probe = openMarkLock(F_WRLCK, byte_);
        return ::fcntl(fd_, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    }

private:
    int fd_ = -1;
    off_t byte_ = 0;
};

namespace {

// ---- connections still open when the program ends ----

// Closed before Qt's own registry of connections and its SQLite driver go, whichever program it is and
// whether or not it closed its shared connection.
std::mutex &openMutex()
{
    static auto *m = new std::mutex;
    return *m;
}

} // namespace

// ---- one open file ----

namespace {

struct SqliteFile
{
    QString name = nextConnectionName();
    QString path;
    int lockDelay = 0;
    int busyWait = 0;
    int lockRetries = 1;
    FolderJournal journal = FolderJournal::Rollback;
    // WAL pages after the last commit (SQLite's WAL hook), and the length at which it is emptied next.
    int walPages = 0;
    int walTruncateAt = 0;
    int walTruncatePages = 0;
    int walLimitAt = 0;
    int walLimitPages = 0;
    QElapsedTimer lockWait;
    // The handle, for other connections of this program to ask about while the open-ones lock is held.
    sqlite3 *shared = nullptr;
    // Held only while open: a connection that outlives Qt's own statics holds no QSqlDatabase then.
    std::optional<QSqlDatabase> db;
    std::unique_ptr<AttachedSession> attached;
    QString attachedComputer;
    QString attachedUser;
    bool held = false;
    // The open file's mark, and each attached file's by its schema.
    OpenMark mark;
    std::vector<std::pair<QString, std::unique_ptr<OpenMark>>> attachedMarks;
    // Prepared statements by their text; emptied before the file closes.
    static constexpr std::size_t kKeptStatements = 256;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> statements;

    SqliteFile() = default;
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;
    ~SqliteFile() { close(); }

    // Every connection that is open, so the program's end closes what its code left open.
    static std::set<SqliteFile *> &openOnes()
    {
        static auto *ones = new std::set<SqliteFile *>;
        return *ones;
    }
    static void closeAllAtExit()
    {
        std::set<SqliteFile *> ones;
        {
            const std::lock_guard<std::mutex> lock(openMutex());
            ones = openOnes();
        }
        for (SqliteFile *one : ones)
            one->close();
    }
    void markOpen()
    {
        static std::once_flag registered;
        // Registered after Qt's own SQL statics (its registry of connections, the null driver and result
        // that a query falls back on) are made, so it runs before they go.
        std::call_once(registered, [] {
            {
                const QSqlQuery touch;
                (void)QSqlDatabase::connectionNames();
            }
            std::atexit(&SqliteFile::closeAllAtExit);
        });
        const std::lock_guard<std::mutex> lock(openMutex());
        openOnes().insert(this);
        shared = handle();
    }
    // Whether another connection of this program is inside a read of the same file: the WAL is never
    // waited on for long for it, since it may be this very thread's and could not let go meanwhile.
    bool readerOfOursInside() const
    {
        const std::lock_guard<std::mutex> lock(openMutex());
        for (const SqliteFile *one : openOnes())
            if (one != this && one->shared && one->path == path &&
                sqlite3_txn_state(one->shared, "main") != SQLITE_TXN_NONE)
                return true;
        return false;
    }
    // The journal of the file where another connection of this program has it open. Its header must then
    // not be read through a descriptor of our own: closing that would drop this process's locks on it.
    static std::optional<OnFile> journalOpenHere(const QString &file)
    {
        const std::lock_guard<std::mutex> lock(openMutex());
        for (const SqliteFile *one : openOnes())
            if (one->path == file && one->isOpen())
                return one->journal == FolderJournal::Wal ? OnFile::Wal : OnFile::Rollback;
        return std::nullopt;
    }
    void markClosed()
    {
        const std::lock_guard<std::mutex> lock(openMutex());
        openOnes().erase(this);
        shared = nullptr;
    }

    // The write lock is tried again every millisecond or two until the lock delays are used up: a waiter
    // gets the lock as soon as another's few milliseconds are over, where SQLite's own wait would sleep
    // up to 100 ms at a time and let the others in first.
    static int waitForWriteLock(void *self, int)
    {
        auto *impl = static_cast<SqliteFile *>(self);
        if (impl->lockWait.elapsed() >= qint64(impl->lockDelay) * impl->lockRetries)
            return 0;
        std::this_thread::sleep_for(
            std::chrono::microseconds(500 + QRandomGenerator::global()->bounded(1500)));
        return 1;
    }

    static int walCommitted(void *self, sqlite3 *h, const char *database, int pages)
    {
        auto *impl = static_cast<SqliteFile *>(self);
        if (qstrcmp(database, "main") == 0)
            impl->walPages = pages;
        // What SQLite does by itself unless a hook is set: copy back what no reader still needs.
        if (pages >= 1000)
            sqlite3_wal_checkpoint_v2(h, database, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return SQLITE_OK;
    }

    // Called after a commit, outside any unit. A checkpoint that empties the WAL must wait until no reader
    // is inside it; readers that keep coming, each overlapping the next, never leave such a moment by
    // themselves. At first it waits only briefly (it holds other writers back meanwhile) and tries again a
    // little later if readers were still in it. Past the limit it waits as long as for a lock: once every
    // page is copied back, a reader that starts reads the file itself, so only the readers already inside
    // hold it up, and each of them lets go when its read ends. A reader that reads for longer than that
    // (or one of this program's own) keeps the WAL growing, as it must: its pages are still needed.
    void boundWal()
    {
        if (journal != FolderJournal::Wal || walPages < walTruncateAt)
            return;
        sqlite3 *h = handle();
        if (!h || inTransaction())
            return;
        const bool waitForReaders = walPages >= walLimitAt && !readerOfOursInside();
        const qint64 waitMs = waitForReaders ? busyWait : 50;
        // Tried again every millisecond or so rather than through SQLite's busy wait, which keeps waiting for
        // the lock of a reader's slot even once the reader in it has started a read that needs no waiting
        // for, and so waits for good beside readers that follow one another.
        sqlite3_busy_timeout(h, 0);
        QElapsedTimer waited;
        waited.start();
        int rc = SQLITE_OK;
        for (;;) {
            int log = 0, done = 0;
            rc = sqlite3_wal_checkpoint_v2(h, "main", SQLITE_CHECKPOINT_TRUNCATE, &log, &done);
            if ((rc & 0xff) != SQLITE_BUSY || waited.elapsed() >= waitMs)
                break;
            std::this_thread::sleep_for(
                std::chrono::microseconds(500 + QRandomGenerator::global()->bounded(1000)));
        }
        sqlite3_busy_timeout(h, busyWait);
        if (rc == SQLITE_OK) {
            walPages = 0;
            walTruncateAt = walTruncatePages;
            walLimitAt = walLimitPages;
        } else {
            walTruncateAt = walPages + std::max(1, walTruncatePages / 8);
            if (waitForReaders)
                walLimitAt = walPages + walLimitPages;
        }
    }

    bool isOpen() const { return db && db->isValid() && db->isOpen(); }

    sqlite3 *handle() const
    {
        if (!isOpen())
            return nullptr;
        const QVariant v = db->driver()->handle();
        if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
            return nullptr;
        return *static_cast<sqlite3 *const *>(v.constData());
    }

    bool inTransaction() const
    {
        sqlite3 *h = handle();
        return h && !sqlite3_get_autocommit(h);
    }

    // A heartbeat writes the side file: never while this connection holds a unit open.
    void beatIfDue()
    {
        if (attached && !inTransaction())
            attached->beatIfDue();
    }

    // The error of the statement that just failed, with SQLite's own extended code where we can get it.
    DbError errorOf(const QSqlError &e) const
    {
        QString text = e.databaseText();
        bool ok = false;
        int code = e.nativeErrorCode().toInt(&ok);
        if (!ok)
            code = -1;
        // Refused by the driver itself (a parameter count mismatch, say): SQLite said nothing.
        if (code <= 0 && text.isEmpty())
            return DbError(ErrorCategory::Other, -1, e.text());
        int systemErrno = 0;
        if (sqlite3 *h = handle()) {
            const int ext = sqlite3_extended_errcode(h);
            // Prefer the handle's extended code unless it plainly belongs to another statement.
            if (ext != SQLITE_OK && (code <= 0 || (ext & 0xff) == (code & 0xff))) {
                code = ext;
                // What the system said under a failed read, write or sync: ENOSPC is a full disk.
                if ((ext & 0xff) == SQLITE_IOERR || (ext & 0xff) == SQLITE_FULL)
                    systemErrno = sqlite3_system_errno(h);
            }
        }
        if (text.isEmpty())
            text = e.driverText();
        if (text.isEmpty())
            text = e.text();
        return located(
            DbError(code > 0 ? categoryOf(code, text, systemErrno) : ErrorCategory::Other, code, text));
    }

    DbError located(DbError error) const
    {
        if (path.isEmpty())
            return error;
        // The file this connection has open was moved away: replaced when a file is at its path now.
        if (error.number() == SQLITE_READONLY_DBMOVED && QFileInfo::exists(path))
            error = DbError(categoryOf(error.number(), error.description(), 0, true), error.number(),
                            error.description());
        error.setFolder(error.category() == ErrorCategory::DiskFull
                            ? fullDiskFolder(path)
                            : QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
        return error;
    }

    // Runs a statement and hands the executed query to `use`. Statements are prepared once per connection
    // and kept (parsing cost a posting more than running its statements); each is reset when `use` is done,
    // whatever happened, so none holds a read lock between calls.
    template <class Use> auto run(const QString &sql, const Params &params, Use use)
    {
        if (!isOpen())
            throw notOpen();
        std::unique_ptr<QSqlQuery> fresh;
        QSqlQuery *q = nullptr;
        if (const auto kept = statements.find(sql); kept != statements.end()) {
            q = kept->second.get();
        } else {
            fresh = std::make_unique<QSqlQuery>(*db);
            fresh->setForwardOnly(true);
            if (!fresh->prepare(sql))
                throw errorOf(fresh->lastError());
            q = fresh.get();
        }
        struct ResetOnExit
        {
            QSqlQuery *query;
            ~ResetOnExit()
            {
                if (query)
                    query->finish();
            }
        } reset{q};
        for (int i = 0; i < params.size(); ++i)
            q->bindValue(i, storedValue(params.at(i)));
        if (!q->exec()) {
            const DbError error = errorOf(q->lastError());
            // A statement that failed is prepared afresh next time.
            q->finish();
            reset.query = nullptr;
            if (!fresh)
                statements.erase(sql);
            throw error;
        }
        if (fresh && statements.size() < kKeptStatements)
            statements.emplace(sql, std::move(fresh));
        return use(*q);
    }
    void run(const QString &sql, const Params &params)
    {
        run(sql, params, [](QSqlQuery &) { return 0; });
    }

    static void refuseWhileHeld(const QString &folder)
    {
        if (const std::optional<int> task = folderHeldElsewhere(folder))
            throw PracticeHeldError(
                *task, QStringLiteral("The data in %1 is in use by a task that needs it alone.").arg(folder),
                QString::number(SQLITE_BUSY));
    }

    void openFile(const QString &filePath, bool create)
    {
        const QFileInfo info(filePath);
        if (!create && !info.exists())
            throw DbError(ErrorCategory::FileMissing, SQLITE_CANTOPEN,
                          QStringLiteral("The data file %1 does not exist.").arg(filePath));
        if (info.exists() && !info.isFile())
            throw DbError(ErrorCategory::FileMissing, SQLITE_CANTOPEN,
                          QStringLiteral("The data file %1 is not a file.").arg(filePath));
        // A wholesale task's hold is looked for before anything is made or converted: its files are held
        // in the other journal while it runs, and the program is to be told the task, not the journal.
        refuseWhileHeld(info.absolutePath());

        // Made here so that SQLite finds it with the mode of its place, which its journals then take.
        if (create && !info.exists())
            platform::files::makeEmptyFile(info.absoluteFilePath());
        const OpenSettings settings = openSettings();
        path = info.absoluteFilePath();
        lockDelay = QRandomGenerator::global()->bounded(90, 140);
        busyWait = settings.busyWaitMs;
        lockRetries = std::max(1, settings.lockRetries);
        walTruncatePages = std::max(1, settings.folder.walTruncatePages);
        walTruncateAt = walTruncatePages;
        walLimitPages = std::max(walTruncatePages, settings.folder.walLimitPages);
        walLimitAt = walLimitPages;

        // The folder's journal, and whether this program can use it, before SQLite reads the file (a WAL
        // file makes it open the WAL's shared memory at once).
        const QString folder = info.absolutePath();
        const bool local = settings.folder.journal == FolderSettings::Journal::Wal ||
                           (settings.folder.journal == FolderSettings::Journal::ByFolder &&
                            !platform::files::isOnNetwork(folder));
        const std::optional<OnFile> openHere = journalOpenHere(path);
        const OnFile onFile = openHere ? *openHere : journalOnFile(path);
        const std::optional<FolderJournal> marked = readMarker(folder);
        FolderJournal wanted = local ? FolderJournal::Wal : FolderJournal::Rollback;
        if (marked)
            wanted = *marked;
        else if (onFile == OnFile::Wal)
            wanted = FolderJournal::Wal;
        else if (onFile == OnFile::Rollback)
            wanted = FolderJournal::Rollback; // a folder kept before there were markers: as it is
        if (wanted == FolderJournal::Wal && !local)
            throw journalRefused(
                QStringLiteral("The data folder %1 keeps its files with the WAL journal, which is safe only "
                               "while every program that uses them runs on the computer whose disk holds "
                               "the folder. This computer reaches the folder over a network (or through a "
                               "file system not known to be local), so the files are not opened here: run "
                               "the program on that computer.")
                    .arg(folder));
        if ((onFile == OnFile::Wal && wanted != FolderJournal::Wal) ||
            (onFile == OnFile::Rollback && wanted != FolderJournal::Rollback))
            convertAlone(path, wanted, onFile);

        // Before SQLite has the file, so that anybody who finds nobody's mark finds nobody in the file.
        mark.take(path);
        // Then a wholesale task's hold: one that took it after this mark finds this program, one before is
        // found here, and the program is refused with the task's name, as on a server.
        try {
            refuseWhileHeld(folder);
        } catch (...) {
            mark.drop();
            throw;
        }
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db->setDatabaseName(path);
        db->setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyWait));
        try {
            if (!db->open()) {
                const QSqlError e = db->lastError();
                bool ok = false;
                int code = e.nativeErrorCode().toInt(&ok);
                if (!ok || code <= 0)
                    code = SQLITE_CANTOPEN;
                throw located(DbError(categoryOf(code, e.databaseText()), code, e.text()));
            }
            if (sqlite3 *h = handle()) {
                sqlite3_extended_result_codes(h, 1);
                sqlite3_busy_timeout(h, busyWait);
            }
            markOpen();
            // Reading the schema is what tells a database from any other file.
            run(QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
            if (!marked && writeMarker(folder, wanted) != wanted)
                throw journalRefused(QStringLiteral("Another program chose the journal of the data folder %1 "
                                                    "while this one was opening it: try again.")
                                         .arg(folder));
            // SQLite answers with the journal it has; one that is not the folder's means another program
            // holds the file in the other one, and then nothing is used or changed.
            const QString answer =
                run(QStringLiteral("PRAGMA journal_mode = ") + journalWord(wanted), {},
                    [](QSqlQuery &q) { return q.next() ? q.value(0).toString() : QString(); });
            if (answer.compare(journalWord(wanted), Qt::CaseInsensitive) != 0)
                throw journalRefused(
                    QStringLiteral("The data file %1 is in use with the %2 (\"%3\") while its "
                                   "folder's files use the %4, so it is not opened.")
                        .arg(path,
                             journalName(wanted == FolderJournal::Wal ? FolderJournal::Rollback
                                                                      : FolderJournal::Wal),
                             answer, journalName(wanted)));
            journal = wanted;
            if (sqlite3 *h = handle())
                sqlite3_wal_hook(h, &SqliteFile::walCommitted, this);
            // A WAL that had to grow beside a long reader is cut back when it starts over.
            if (journal == FolderJournal::Wal) {
                const qint64 pageSize = run(QStringLiteral("PRAGMA page_size"), {}, [](QSqlQuery &q) {
                    return q.next() ? q.value(0).toLongLong() : qint64(4096);
                });
                run(QStringLiteral("PRAGMA journal_size_limit = %1").arg(pageSize * walTruncatePages), {});
            }
            run(QStringLiteral("PRAGMA synchronous = FULL"), {});
            run(QStringLiteral("PRAGMA foreign_keys = ON"), {});
        } catch (...) {
            close();
            throw;
        }
    }

    void registerAttached(const QString &computer, const QString &user)
    {
        attached.reset();
        auto session = std::make_unique<AttachedSession>(
            path, computer, user, [this] { return inTransaction(); }, name);
        session->start();
        attached = std::move(session);
        attachedComputer = computer;
        attachedUser = user;
    }

    // Closed and opened again as it was, registered again where it was.
    void reopen()
    {
        const QString file = path;
        const bool registered = attached != nullptr;
        const QString computer = attachedComputer;
        const QString user = attachedUser;
        close();
        openFile(file, false);
        if (registered)
            registerAttached(computer, user);
    }

    void close()
    {
        held = false;
        markClosed();
        attached.reset();
        statements.clear();
        if (db) {
            const bool valid = db->isValid();
            if (valid && db->isOpen()) {
                if (inTransaction()) {
                    QSqlQuery q(*db);
                    q.exec(QStringLiteral("ROLLBACK"));
                }
                db->close();
            }
            db.reset();
            if (valid)
                QSqlDatabase::removeDatabase(name);
        }
        path.clear();
        attachedMarks.clear();
        mark.drop();
    }

    // Whether another connection, of this program or another, has the open file or an attached one open.
    bool othersInFiles() const
    {
        if (mark.othersHave())
            return true;
        return std::any_of(attachedMarks.cbegin(), attachedMarks.cend(),
                           [](const auto &one) { return one.second->othersHave(); });
    }
};

// ---- a row of a statement being stepped ----

class SqliteRow final : public RowSource
{
public:
    explicit SqliteRow(sqlite3_stmt *statement) : st_(statement) {}

    int columns() const override { return sqlite3_column_count(st_); }

    bool isNull(int column) const override { return sqlite3_column_type(st_, column) == SQLITE_NULL; }

    qint64 integer(int column) const override
    {
        switch (sqlite3_column_type(st_, column)) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
            return sqlite3_column_int64(st_, column);
        default:
            return value(column).toLongLong();
        }
    }

    QString text(int column) const override
    {
        switch (sqlite3_column_type(st_, column)) {
        case SQLITE_NULL:
            return QString(QLatin1String("")); // as Recordset reads it
        case SQLITE_TEXT: {
            const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(st_, column));
            const int n = sqlite3_column_bytes(st_, column);
            // Nearly every stored text is ASCII, which reads the same in either encoding and is widened
            // faster than decoded.
            unsigned char high = 0;
            for (int i = 0; i < n; ++i)
                high |= static_cast<unsigned char>(bytes[i]);
            if (high < 0x80)
                return QString::fromLatin1(bytes, n);
            return QString::fromUtf8(bytes, n);
        }
        default:
            return value(column).toString();
        }
    }

    void textInto(int column, QString &to) const override
    {
        if (sqlite3_column_type(st_, column) != SQLITE_TEXT) {
            to = text(column);
            return;
        }
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(st_, column));
        assignStoredText(to, bytes, sqlite3_column_bytes(st_, column));
    }

    platform::runtime::Currency currency(int column) const override
    {
        if (sqlite3_column_type(st_, column) == SQLITE_INTEGER)
            return platform::runtime::Currency::fromRaw(sqlite3_column_int64(st_, column));
        return currencyOf(value(column));
    }

    QDate date(int column) const override
    {
        if (sqlite3_column_type(st_, column) != SQLITE_TEXT)
            return QDate();
        const auto *b = reinterpret_cast<const unsigned char *>(sqlite3_column_text(st_, column));
        const int n = sqlite3_column_bytes(st_, column);
        const auto digit = [b](int i) { return b[i] >= '0' && b[i] <= '9'; };
        if (n >= 10 && b[4] == '-' && b[7] == '-' && digit(0) && digit(1) && digit(2) && digit(3) &&
            digit(5) && digit(6) && digit(8) && digit(9)) {
            const auto at = [b](int i) { return b[i] - '0'; };
            return QDate(at(0) * 1000 + at(1) * 100 + at(2) * 10 + at(3), at(5) * 10 + at(6),
                         at(8) * 10 + at(9));
        }
        return dateOfStored(text(column));
    }

    QVariant value(int column) const override
    {
        switch (sqlite3_column_type(st_, column)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(st_, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(st_, column));
        case SQLITE_BLOB: {
            const auto *bytes = static_cast<const char *>(sqlite3_column_blob(st_, column));
            return QVariant(QByteArray(bytes, sqlite3_column_bytes(st_, column)));
        }
        case SQLITE_TEXT:
            return QVariant(text(column));
        default:
            return QVariant();
        }
    }

private:
    sqlite3_stmt *st_;
};

// ---- the engine ----

class SqliteFileEngine final : public SqliteEngine
{
public:
    SqliteFileEngine() : d(std::make_unique<SqliteFile>()) {}

    void open(const QString &location, bool create) override { d->openFile(location, create); }
    void close() override
    {
        readsAlone_ = false;
        d->close();
    }
    bool isOpen() const override { return d->isOpen(); }
    QString location() const override { return d->path; }
    int lockDelayMs() const override { return d->lockDelay; }
    QString connectionName() const override { return d->name; }
    FolderJournal journal() const override { return d->journal; }

    int execute(const QString &sql, const Params &params) override
    {
        d->beatIfDue();
        sqlite3 *h = d->handle();
        const sqlite3_int64 before = h ? sqlite3_total_changes64(h) : 0;
        d->run(sql, params, [&](QSqlQuery &q) {
            // RETURNING rows are read away; the changes are counted once the statement is done with
            // (below).
            while (q.next()) {
            }
            if (q.lastError().isValid())
                throw d->errorOf(q.lastError());
            return 0;
        });
        // sqlite3_changes keeps the count of the last INSERT/UPDATE/DELETE, so other statements report 0.
        if (!h || sqlite3_total_changes64(h) == before)
            return 0;
        const int changed = int(sqlite3_changes64(h));
        if (!d->inTransaction())
            d->boundWal();
        return changed;
    }

    Recordset query(const QString &sql, const Params &params) override
    {
        d->beatIfDue();
        // Reset on the way out, which ends a RETURNING statement, so its own transaction commits (or the
        // unit may commit).
        return d->run(sql, params, [&](QSqlQuery &q) {
            const QSqlRecord rec = q.record();
            QStringList columns;
            columns.reserve(rec.count());
            for (int i = 0; i < rec.count(); ++i)
                columns << rec.fieldName(i);
            QVector<QVector<QVariant>> rows;
            while (q.next()) {
                QVector<QVariant> row(columns.size());
                for (int i = 0; i < columns.size(); ++i) {
                    const QVariant v = q.value(i);
                    if (!v.isNull())
                        row[i] = v;
                }
                rows.append(std::move(row));
            }
            if (q.lastError().isValid())
                throw d->errorOf(q.lastError());
            return Recordset(std::move(columns), std::move(rows));
        });
    }

    void step(const QString &sql, const Params &params,
              const std::function<void(const RowView &row)> &row) override
    {
        d->beatIfDue();
        if (!isOpen())
            throw notOpen();
        sqlite3 *h = d->handle();
        if (!h)
            throw notOpen();
        const auto failed = [&](int rc) {
            const int code = sqlite3_extended_errcode(h) != SQLITE_OK ? sqlite3_extended_errcode(h) : rc;
            const QString text = QString::fromUtf8(sqlite3_errmsg(h));
            const int systemErrno =
                (code & 0xff) == SQLITE_IOERR || (code & 0xff) == SQLITE_FULL ? sqlite3_system_errno(h) : 0;
            return d->located(DbError(categoryOf(code, text, systemErrno), code, text));
        };
        // Prepared for the one read: a listing runs its statement once, and a kept one would hold its
        // cursor.
        sqlite3_stmt *st = nullptr;
        const QByteArray text = sql.toUtf8();
        int rc = sqlite3_prepare_v2(h, text.constData(), static_cast<int>(text.size()), &st, nullptr);
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> finish(st, &sqlite3_finalize);
        if (rc != SQLITE_OK)
            throw failed(rc);
        if (!st)
            return; // nothing but blanks or a comment
        if (sqlite3_bind_parameter_count(st) != params.size())
            throw DbError(ErrorCategory::Other, -1, QStringLiteral("Parameter count mismatch"));
        for (int i = 0; i < params.size(); ++i) {
            const QVariant v = storedValue(params.at(i));
            const int at = i + 1;
            if (!v.isValid() || v.isNull()) {
                rc = sqlite3_bind_null(st, at);
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(st, at, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(st, at, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob64(st, at, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                         SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text64(st, at, t.constData(), static_cast<sqlite3_uint64>(t.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            }
            if (rc != SQLITE_OK)
                throw failed(rc);
        }
        const SqliteRow source(st);
        const RowView view(source);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            row(view);
        if (rc != SQLITE_DONE)
            throw failed(rc);
    }

    void beginWrite() override
    {
        d->beatIfDue();
        sqlite3 *h = d->handle();
        // Only the write lock waits the lock delays; the caller's protocol retries above them.
        if (h) {
            d->lockWait.start();
            sqlite3_busy_handler(h, &SqliteFile::waitForWriteLock, d.get());
        }
        try {
            d->run(QStringLiteral("BEGIN IMMEDIATE"), {});
        } catch (...) {
            if (h)
                sqlite3_busy_timeout(h, d->busyWait);
            throw;
        }
        if (h)
            sqlite3_busy_timeout(h, d->busyWait);
    }

    void beginRead() override
    {
        d->beatIfDue();
        // On the WAL a read unit is a snapshot that no writer waits for. On the rollback journal it would
        // hold the file's shared lock until its end, and a writer's commit would wait for the longest report:
        // there each read stands alone, as it always has.
        if (d->journal == FolderJournal::Wal || d->held)
            d->run(QStringLiteral("BEGIN"), {});
        else
            readsAlone_ = true;
    }

    void commit() override
    {
        if (readsAlone_ && !d->inTransaction()) {
            readsAlone_ = false;
            return;
        }
        readsAlone_ = false;
        d->run(QStringLiteral("COMMIT"), {});
        d->boundWal();
        d->beatIfDue();
    }

    void rollback() override
    {
        readsAlone_ = false;
        // SQLite rolls back by itself after some failures; nothing is left to undo then.
        if (d->inTransaction())
            d->run(QStringLiteral("ROLLBACK"), {});
        d->beatIfDue();
    }

    bool inTransaction() const override { return readsAlone_ || d->inTransaction(); }
    bool commitMayBeRepeated() const override { return true; }

    bool tableExists(const QString &table) override
    {
        return scalarOf(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') "
                                       "AND name = ? COLLATE NOCASE"),
                        {table})
            .isValid();
    }

    bool indexExists(const QString &index) override
    {
        return scalarOf(
                   QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE "
                                  "NOCASE"),
                   {index})
            .isValid();
    }

    bool columnExists(const QString &table, const QString &column) override
    {
        return scalarOf(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                        {table, column})
            .isValid();
    }

    // SQLite counts the commits of other connections to the file.
    QString changeMark(const QString &) override
    {
        return scalarOf(QStringLiteral("PRAGMA data_version"), {}).toString();
    }

    void attach(const QString &filePath, const QString &schema) override
    {
        if (schema.isEmpty() || std::any_of(schema.cbegin(), schema.cend(),
                                            [](QChar c) { return !(c.isLetter() && c.unicode() < 128); }))
            throw std::invalid_argument("attach: the schema name must be letters only");
        if (!QFileInfo(filePath).isFile())
            throw DbError(ErrorCategory::FileMissing, SQLITE_CANTOPEN,
                          QStringLiteral("%1 is not there.").arg(QFileInfo(filePath).fileName()));
        auto attachedMark = std::make_unique<OpenMark>();
        attachedMark->take(QFileInfo(filePath).absoluteFilePath());
        execute(QStringLiteral("ATTACH DATABASE ? AS ") + schema, {QDir::toNativeSeparators(filePath)});
        d->attachedMarks.emplace_back(schema, std::move(attachedMark));
    }

    void detach(const QString &schema) override
    {
        execute(QStringLiteral("DETACH DATABASE ") + schema, {});
        std::erase_if(d->attachedMarks,
                      [&](const auto &one) { return one.first.compare(schema, Qt::CaseInsensitive) == 0; });
    }

    void holdExclusively(int waitMs) override
    {
        if (d->held)
            return;
        sqlite3 *h = d->handle();
        try {
            // In the exclusive locking mode a lock once taken is kept until the mode ends; an exclusive
            // transaction takes every file's, and only when nobody else has the file open (a reader on the
            // WAL keeps a shared lock on the file from its opening).
            d->run(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"), {});
            if (h)
                sqlite3_busy_timeout(h, std::max(0, waitMs));
            QElapsedTimer waited;
            waited.start();
            d->run(QStringLiteral("BEGIN EXCLUSIVE"), {});
            d->run(QStringLiteral("COMMIT"), {});
            if (h)
                sqlite3_busy_timeout(h, d->busyWait);
            // On the rollback journal one that has a file open holds no lock on it between its units: its
            // mark tells (one still opening it has its mark already).
            while (d->othersInFiles()) {
                if (waited.elapsed() >= waitMs)
                    throw DbError(ErrorCategory::RecordLocked, SQLITE_BUSY,
                                  QStringLiteral("Another program has the data files open."));
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            d->held = true;
        } catch (const DbError &) {
            // Whatever part of the locks was taken goes with the connection.
            try {
                d->reopen();
            } catch (const DbError &) {
                // Closed then; the refusal is what the caller needs to hear.
            }
            throw;
        }
    }

    void releaseHold() override
    {
        if (d->held)
            d->reopen();
    }

    bool holdsExclusively() const override { return d->held; }
    void useRollbackJournal() override { setEveryJournal(journalWord(FolderJournal::Rollback)); }
    void useFolderJournal() override { setEveryJournal(journalWord(d->journal)); }

    // SQLite's own page copy, read through this connection's lock: nobody can write between its pages.
    void copyPagesTo(const QString &filePath) override
    {
        sqlite3 *h = d->handle();
        if (!isOpen() || !h)
            throw notOpen();
        const auto failed = [&](sqlite3 *on, int rc) {
            const int code =
                on && sqlite3_extended_errcode(on) != SQLITE_OK ? sqlite3_extended_errcode(on) : rc;
            const QString text = QStringLiteral("%1 could not be copied to %2: %3")
                                     .arg(QFileInfo(d->path).fileName(), QFileInfo(filePath).fileName(),
                                          QString::fromUtf8(on ? sqlite3_errmsg(on) : sqlite3_errstr(rc)));
            // ENOSPC under a failed write or sync is a full disk.
            const int systemErrno = on && ((code & 0xff) == SQLITE_IOERR || (code & 0xff) == SQLITE_FULL)
                                        ? sqlite3_system_errno(on)
                                        : 0;
            return d->located(DbError(categoryOf(code, text, systemErrno), code, text));
        };
        sqlite3 *to = nullptr;
        const QByteArray name = QDir::toNativeSeparators(filePath).toUtf8();
        const int opened =
            sqlite3_open_v2(name.constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> closeCopy(to, &sqlite3_close);
        if (opened != SQLITE_OK)
            throw failed(to, opened);
        // No journal beside the copy: one left by a stop would be played into the next run's copy, and a
        // copy that did not finish is removed anyway.
        const int unjournalled = sqlite3_exec(to, "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr);
        if (unjournalled != SQLITE_OK)
            throw failed(to, unjournalled);
        sqlite3_backup *copy = sqlite3_backup_init(to, "main", h, "main");
        if (!copy)
            throw failed(to, sqlite3_errcode(to));
        const int stepped = sqlite3_backup_step(copy, -1);
        // The step's failure is the copy's connection's once finished.
        const int finished = sqlite3_backup_finish(copy);
        if (stepped != SQLITE_DONE || finished != SQLITE_OK)
            throw failed(to, finished != SQLITE_OK ? finished : stepped);
    }

    void registerAttached(const QString &computer, const QString &user) override
    {
        d->registerAttached(computer.isEmpty() ? platform::os::computerName() : computer, user);
    }
    bool isRegisteredAttached() const override { return d->attached != nullptr; }
    QString attachedComputer() const override { return d->attachedComputer; }
    QString attachedUser() const override { return d->attachedUser; }

private:
    QVariant scalarOf(const QString &sql, const Params &params)
    {
        const Recordset rs = query(sql, params);
        if (rs.eof() || rs.columns().isEmpty())
            return QVariant();
        return rs.value(0);
    }

    void setEveryJournal(const QString &word)
    {
        QStringList schemas;
        for (Recordset rs = query(QStringLiteral("PRAGMA database_list"), {}); !rs.eof(); rs.moveNext())
            if (rs.text(QStringLiteral("name")) != QLatin1String("temp") &&
                !rs.text(QStringLiteral("file")).isEmpty())
                schemas << rs.text(QStringLiteral("name"));
        for (const QString &schema : schemas) {
            const QString answer =
                scalarOf(QStringLiteral("PRAGMA \"%1\".journal_mode = %2").arg(schema, word), {}).toString();
            if (answer.compare(word, Qt::CaseInsensitive) != 0)
                throw DbError(
                    ErrorCategory::Other, SQLITE_BUSY,
                    QStringLiteral("The data file of %1 could not be put in the %2 journal (it answered "
                                   "\"%3\").")
                        .arg(schema, word, answer));
        }
    }

    std::unique_ptr<SqliteFile> d;
    // A read unit open on the rollback journal, whose reads each stand alone.
    bool readsAlone_ = false;
};

} // namespace

QString journalMarkerName()
{
    return kJournalMarker;
}

QString openMarkerName()
{
    return kOpenMarker;
}

off_t openMarkByte(const QString &name)
{
    quint64 hash = 1469598103934665603ULL;
    for (const char c : name.toUtf8()) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return static_cast<off_t>(hash % (1U << 30));
}

struct flock openMarkLock(short type, off_t at)
{
    struct flock l = {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = at;
    l.l_len = 1;
    return l;
}

std::unique_ptr<Engine> makeSqliteEngine()
{
    return std::make_unique<SqliteFileEngine>();
}

} // namespace platform::db
