/*
 * Counts chosen file operations of the process and, at a chosen one, kills it or reports a full
 * disk. SQLite's calls arrive through the shim functions, which sit in front of the former default
 * VFS, and the program's own through watchFileCall(); both ask decide() before the operation is
 * carried out. decide() works on the single armed rule and its counters, guarded by one mutex,
 * with an atomic flag in front so that an unarmed shim costs little. arm() installs the shim if
 * needed and replaces the rule. faultVariable() and armFromEnvironment() write and read the same
 * text, which takes a rule into another process.
 */
#include "support/FaultVfs.h"

#include "platform/files/FileOps.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fnmatch.h>
#include <mutex>
#include <signal.h>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace testsupport::faultvfs {

namespace {

// The rule in force together with its progress. arm() replaces it as a whole, so counters never
// carry over from one rule to the next.
struct Armed
{
    std::vector<std::string> names;
    unsigned calls = 0;
    int at = 0;
    Action action = Action::Count;
    int times = 1;
    // Calls that matched the rule so far, and how many of them were failed as for a full disk;
    // `at` is compared with the first, `times` with the second.
    int counted = 0;
    int failed = 0;
    int logFd = -1;
    bool programCalls = false;
};

// The mutex and the rule are allocated once and never destroyed, so a database closed by a static
// destructor at exit can still pass through decide().
std::mutex &ruleMutex()
{
    static auto *m = new std::mutex;
    return *m;
}

Armed &armed()
{
    static auto *a = new Armed;
    return *a;
}

// Lets decide() return without the mutex while nothing is armed. Set with release after the rule
// is filled in, and read with acquire.
std::atomic<bool> g_armed{false};
sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_shim;
// One method table for each interface version, 1 to 3, at index version - 1.
sqlite3_io_methods g_methods[3];

// These words appear in the log and in the environment variable alike, and armFromEnvironment()
// recognises a call by comparing with them.
const char *callWord(unsigned call)
{
    switch (call) {
    case Write:
        return "write";
    case Sync:
        return "sync";
    case Truncate:
        return "truncate";
    case Delete:
        return "delete";
    case Rename:
        return "rename";
    }
    return "?";
}

const char *baseName(const char *path)
{
    // SQLite opens temporary files without a name. They become the empty string, which a pattern
    // such as "TArchive.db" does not match but "*" or an empty list of names does.
    if (!path)
        return "";
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void logLine(const Armed &a, int n, const char *what, const char *name)
{
    if (a.logFd < 0)
        return;
    const std::string line = std::to_string(n) + ' ' + what + ' ' + name + '\n';
    // One write(2) per line, straight to the file: nothing is lost when the process dies next.
    [[maybe_unused]] const ssize_t written = ::write(a.logFd, line.data(), line.size());
}

// What to do with this call: SQLITE_OK to pass it on, or the error to fail it with. A kill does not return.
// `real` and the write's extent tell a write that would make its file longer.
// `program`: one of the program's own calls, not the VFS's, counted only when the rule asks; each of its
// writes needs room.
int decide(unsigned call, const char *name, sqlite3_file *real = nullptr, sqlite3_int64 end = 0,
           bool program = false)
{
    if (!g_armed.load(std::memory_order_acquire))
        return SQLITE_OK;
    // Held through counting, logging and acting, so that calls from several threads get distinct
    // numbers and their log lines stay in order.
    const std::lock_guard<std::mutex> lock(ruleMutex());
    Armed &a = armed();
    if (!(a.calls & call) || (program && !a.programCalls))
        return SQLITE_OK;
    if (!a.names.empty()) {
        bool matched = false;
        for (const std::string &pattern : a.names)
            matched = matched || fnmatch(pattern.c_str(), name, 0) == 0;
        if (!matched)
            return SQLITE_OK;
    }
    // Only calls that passed the filters above get a number, and the line is logged before any
    // action, so the log also shows the call at which the process died.
    const int n = ++a.counted;
    logLine(a, n, callWord(call), name);
    if (a.at <= 0 || n < a.at)
        return SQLITE_OK;
    // Equality, as one kill is enough. It comes before the caller passes the operation on, so with
    // at=3 the first two counted calls were passed on and the third never reaches the disk.
    if (a.action == Action::Kill && n == a.at) {
        logLine(a, n, "kill", name);
        ::kill(::getpid(), SIGKILL);
        ::_exit(137); // not reached
    }
    // Only writes can fail for want of space; syncs, truncations, deletions and renames are
    // counted and pass. With at=3 and times=1, the first growing write numbered 3 or higher fails
    // and later ones succeed; times=0 sets no limit.
    if (a.action != Action::Full || call != Write || (!real && !program) ||
        (a.times > 0 && a.failed >= a.times))
        return SQLITE_OK;
    sqlite3_int64 size = 0;
    // In a file of 8192 bytes, 4096 bytes written at offset 4096 end at 8192 and pass, while the
    // same write at offset 8192 ends at 12288 and fails. If the size cannot be read, the write is
    // passed on.
    if (!program && (real->pMethods->xFileSize(real, &size) != SQLITE_OK || end <= size))
        return SQLITE_OK;
    ++a.failed;
    logLine(a, n, "full", name);
    return SQLITE_FULL;
}

// SQLite allocates szOsFile bytes and treats them as a sqlite3_file, so base has to stay the first
// member for the casts below to hold. The real VFS's own file object lies directly behind this
// struct in the same block.
struct ShimFile
{
    sqlite3_file base;
    sqlite3_file *real;
    // A copy of the base name, cut to 159 bytes; patterns are matched against this copy.
    char name[160];
};

sqlite3_file *realOf(sqlite3_file *f)
{
    return reinterpret_cast<ShimFile *>(f)->real;
}

const char *nameOf(sqlite3_file *f)
{
    return reinterpret_cast<ShimFile *>(f)->name;
}

int shimClose(sqlite3_file *f)
{
    sqlite3_file *r = realOf(f);
    // The real file has no methods if it was never opened, and then there is nothing to close.
    // Clearing the shim's own pointer marks it closed for SQLite.
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}
int shimRead(sqlite3_file *f, void *buf, int amount, sqlite3_int64 offset)
{
    return realOf(f)->pMethods->xRead(realOf(f), buf, amount, offset);
}
int shimWrite(sqlite3_file *f, const void *buf, int amount, sqlite3_int64 offset)
{
    // offset + amount is where the write would end, which decide() compares with the present size.
    // It is asked first, so a failed write changes no byte of the file.
    if (const int rc = decide(Write, nameOf(f), realOf(f), offset + amount); rc != SQLITE_OK)
        return rc;
    return realOf(f)->pMethods->xWrite(realOf(f), buf, amount, offset);
}
int shimTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    // Counted, and a possible moment for a kill, but never refused as for a full disk; the same
    // holds for the sync below.
    if (const int rc = decide(Truncate, nameOf(f)); rc != SQLITE_OK)
        return rc;
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int shimSync(sqlite3_file *f, int flags)
{
    if (const int rc = decide(Sync, nameOf(f)); rc != SQLITE_OK)
        return rc;
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int shimFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int shimLock(sqlite3_file *f, int level)
{
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int shimUnlock(sqlite3_file *f, int level)
{
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int shimCheckReservedLock(sqlite3_file *f, int *out)
{
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int shimFileControl(sqlite3_file *f, int op, void *arg)
{
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int shimSectorSize(sqlite3_file *f)
{
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int shimDeviceCharacteristics(sqlite3_file *f)
{
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
// This and the three other shared-memory functions are only in the tables of version 2 and up, so
// they are reached only when the real file has them too.
int shimShmMap(sqlite3_file *f, int page, int pageSize, int extend, void volatile **p)
{
    return realOf(f)->pMethods->xShmMap(realOf(f), page, pageSize, extend, p);
}
int shimShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file *f)
{
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int shimShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
// Only in the version 3 table, like shimUnfetch.
int shimFetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **p)
{
    return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, p);
}
int shimUnfetch(sqlite3_file *f, sqlite3_int64 offset, void *p)
{
    return realOf(f)->pMethods->xUnfetch(realOf(f), offset, p);
}

int shimOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *shim = reinterpret_cast<ShimFile *>(f);
    // shim + 1 is the first byte after the struct, the space that installOnce() adds to szOsFile
    // for the real file.
    shim->real = reinterpret_cast<sqlite3_file *>(shim + 1);
    std::strncpy(shim->name, baseName(name), sizeof shim->name - 1);
    shim->name[sizeof shim->name - 1] = '\0';
    // Cleared beforehand so that, after xOpen, a null pointer means the real VFS set up nothing to
    // close. The test below goes by that pointer and not by rc, because SQLite closes a file whose
    // methods are set even when opening failed.
    shim->real->pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, name, shim->real, flags, outFlags);
    if (!shim->real->pMethods) {
        f->pMethods = nullptr;
        return rc;
    }
    // The table must not promise more than the real file offers: a real version of 2 selects
    // g_methods[1], without xFetch and xUnfetch. Versions above 3 are treated as 3.
    const int version = std::max(1, std::min(3, shim->real->pMethods->iVersion));
    f->pMethods = &g_methods[version - 1];
    return rc;
}
int shimDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    // The directory part is dropped for matching only; the real VFS gets the full path.
    if (const int rc = decide(Delete, baseName(name)); rc != SQLITE_OK)
        return rc;
    return g_real->xDelete(g_real, name, syncDir);
}
int shimAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return g_real->xAccess(g_real, name, flags, out);
}
int shimFullPathname(sqlite3_vfs *, const char *name, int n, char *out)
{
    return g_real->xFullPathname(g_real, name, n, out);
}
void *shimDlOpen(sqlite3_vfs *, const char *name)
{
    return g_real->xDlOpen(g_real, name);
}
void shimDlError(sqlite3_vfs *, int n, char *out)
{
    g_real->xDlError(g_real, n, out);
}
void (*shimDlSym(sqlite3_vfs *, void *h, const char *symbol))(void)
{
    return g_real->xDlSym(g_real, h, symbol);
}
void shimDlClose(sqlite3_vfs *, void *h)
{
    g_real->xDlClose(g_real, h);
}
int shimRandomness(sqlite3_vfs *, int n, char *out)
{
    return g_real->xRandomness(g_real, n, out);
}
int shimSleep(sqlite3_vfs *, int us)
{
    return g_real->xSleep(g_real, us);
}
int shimCurrentTime(sqlite3_vfs *, double *t)
{
    return g_real->xCurrentTime(g_real, t);
}
int shimGetLastError(sqlite3_vfs *, int n, char *out)
{
    return g_real->xGetLastError(g_real, n, out);
}
int shimCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *t)
{
    return g_real->xCurrentTimeInt64(g_real, t);
}
int shimSetSystemCall(sqlite3_vfs *, const char *name, sqlite3_syscall_ptr p)
{
    return g_real->xSetSystemCall(g_real, name, p);
}
sqlite3_syscall_ptr shimGetSystemCall(sqlite3_vfs *, const char *name)
{
    return g_real->xGetSystemCall(g_real, name);
}
const char *shimNextSystemCall(sqlite3_vfs *, const char *name)
{
    return g_real->xNextSystemCall(g_real, name);
}

// The program's own file calls (copies, renames, removals); each write of a copy goes into a new file.
int watchFileCall(platform::files::FileCall call, const QString &path)
{
    using platform::files::FileCall;
    // Whatever is not a write, sync or rename counts as a deletion.
    const unsigned kind = call == FileCall::Write    ? Write
                          : call == FileCall::Sync   ? Sync
                          : call == FileCall::Rename ? Rename
                                                     : Delete;
    const QByteArray name = QFile::encodeName(path);
    // No sqlite3_file exists here, so there is no size to compare: from the `at`-th counted call
    // on, a matching write counts as growing its file. The SQLite error is turned into an errno
    // value.
    return decide(kind, baseName(name.constData()), nullptr, 0, true) == SQLITE_OK ? 0 : ENOSPC;
}

void installOnce()
{
    sqlite3_initialize();
    // Looked up before the shim is registered. Afterwards the default would be the shim itself,
    // and each forwarded call would come back to it without end.
    g_real = sqlite3_vfs_find(nullptr);
    // Methods that a version does not have stay null through the reset of the whole struct.
    for (int v = 1; v <= 3; ++v) {
        sqlite3_io_methods &m = g_methods[v - 1];
        m = sqlite3_io_methods{};
        m.iVersion = v;
        m.xClose = shimClose;
        m.xRead = shimRead;
        m.xWrite = shimWrite;
        m.xTruncate = shimTruncate;
        m.xSync = shimSync;
        m.xFileSize = shimFileSize;
        m.xLock = shimLock;
        m.xUnlock = shimUnlock;
        m.xCheckReservedLock = shimCheckReservedLock;
        m.xFileControl = shimFileControl;
        m.xSectorSize = shimSectorSize;
        m.xDeviceCharacteristics = shimDeviceCharacteristics;
        if (v >= 2) {
            m.xShmMap = shimShmMap;
            m.xShmLock = shimShmLock;
            m.xShmBarrier = shimShmBarrier;
            m.xShmUnmap = shimShmUnmap;
        }
        if (v >= 3) {
            m.xFetch = shimFetch;
            m.xUnfetch = shimUnfetch;
        }
    }
    g_shim = sqlite3_vfs{};
    // No higher than the real VFS's version, since the functions added by versions 2 and 3 are
    // forwarded to it.
    g_shim.iVersion = std::min(3, g_real->iVersion);
    // Room for both objects in SQLite's one allocation: the shim's, then the real VFS's behind it.
    g_shim.szOsFile = int(sizeof(ShimFile)) + g_real->szOsFile;
    g_shim.mxPathname = g_real->mxPathname;
    g_shim.zName = "tolvane-fault";
    g_shim.xOpen = shimOpen;
    g_shim.xDelete = shimDelete;
    g_shim.xAccess = shimAccess;
    g_shim.xFullPathname = shimFullPathname;
    g_shim.xDlOpen = shimDlOpen;
    g_shim.xDlError = shimDlError;
    g_shim.xDlSym = shimDlSym;
    g_shim.xDlClose = shimDlClose;
    g_shim.xRandomness = shimRandomness;
    g_shim.xSleep = shimSleep;
    g_shim.xCurrentTime = shimCurrentTime;
    g_shim.xGetLastError = shimGetLastError;
    if (g_shim.iVersion >= 2)
        g_shim.xCurrentTimeInt64 = shimCurrentTimeInt64;
    if (g_shim.iVersion >= 3) {
        g_shim.xSetSystemCall = shimSetSystemCall;
        g_shim.xGetSystemCall = shimGetSystemCall;
        g_shim.xNextSystemCall = shimNextSystemCall;
    }
    // The 1 makes it the default. SQLite keeps the pointer, so g_shim has static storage and must
    // not be moved or freed.
    sqlite3_vfs_register(&g_shim, 1);
    platform::files::setFileCallWatcher(watchFileCall);
}

} // namespace

void install()
{
    static std::once_flag once;
    // A second run would take the shim for the real VFS. Threads that arrive during the first run
    // wait until it has finished.
    std::call_once(once, installOnce);
}

void arm(const Rule &rule)
{
    install();
    const std::lock_guard<std::mutex> lock(ruleMutex());
    Armed &a = armed();
    // Closed before the assignment below overwrites the descriptor.
    if (a.logFd >= 0)
        ::close(a.logFd);
    a = Armed{};
    for (const QString &name : rule.names)
        a.names.push_back(name.toStdString());
    a.calls = rule.calls;
    a.at = rule.at;
    a.action = rule.action;
    a.times = rule.times;
    a.programCalls = rule.programCalls;
    // Appending lets several rules or processes share one log. If the file cannot be opened, the
    // descriptor is negative and logLine() writes nothing, while counting goes on.
    if (!rule.log.isEmpty())
        a.logFd =
            ::open(QFile::encodeName(rule.log).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    g_armed.store(true, std::memory_order_release);
}

void disarm()
{
    // Only the flag changes: the rule, its counters and the open log stay until the next arm(), so
    // count() can still be read afterwards.
    g_armed.store(false, std::memory_order_release);
}

int count()
{
    const std::lock_guard<std::mutex> lock(ruleMutex());
    return armed().counted;
}

const char *variableName()
{
    return "TOLVANE_FAULT_VFS";
}

// A kill at the third write or sync of TArchive.db gives
// "names=TArchive.db;calls=write,sync;at=3;action=kill;times=1". Nothing is escaped, so names may
// hold neither comma nor semicolon, and the log's path no semicolon.
QString faultVariable(const Rule &rule)
{
    QStringList calls;
    for (const unsigned c : {Write, Sync, Truncate, Delete, Rename})
        if (rule.calls & c)
            calls << QString::fromLatin1(callWord(c));
    const char *action = rule.action == Action::Kill   ? "kill"
                         : rule.action == Action::Full ? "full"
                                                       : "count";
    QStringList parts{QStringLiteral("names=") + rule.names.join(QLatin1Char(',')),
                      QStringLiteral("calls=") + calls.join(QLatin1Char(',')),
                      QStringLiteral("at=%1").arg(rule.at), QStringLiteral("action=") + QLatin1String(action),
                      QStringLiteral("times=%1").arg(rule.times)};
    if (!rule.log.isEmpty())
        parts << QStringLiteral("log=") + rule.log;
    if (rule.programCalls)
        parts << QStringLiteral("program=1");
    return parts.join(QLatin1Char(';'));
}

bool armFromEnvironment()
{
    const QString text = qEnvironmentVariable(variableName());
    if (text.isEmpty())
        return false;
    // Keys missing from the text keep the defaults of Rule, and unknown keys are skipped.
    Rule rule;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = part.section(QLatin1Char('='), 0, 0).trimmed();
        // Everything after the first equals sign, so a value may contain more of them:
        // "log=/tmp/a=b" gives "/tmp/a=b".
        const QString value = part.section(QLatin1Char('='), 1);
        if (key == QLatin1String("names")) {
            rule.names = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        } else if (key == QLatin1String("calls")) {
            // A calls key replaces the default of writes and syncs instead of adding to it.
            // Unknown words are ignored, so a list without a known one counts nothing.
            rule.calls = 0;
            for (const QString &c : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                for (const unsigned k : {Write, Sync, Truncate, Delete, Rename})
                    if (c.trimmed() == QLatin1String(callWord(k)))
                        rule.calls |= k;
        } else if (key == QLatin1String("at")) {
            // Text that is not a number gives 0, which only counts.
            rule.at = value.toInt();
        } else if (key == QLatin1String("action")) {
            // The value is compared as it stands, and anything but "kill" or "full" means counting
            // only.
            rule.action = value == QLatin1String("kill")   ? Action::Kill
                          : value == QLatin1String("full") ? Action::Full
                                                           : Action::Count;
        } else if (key == QLatin1String("times")) {
            rule.times = value.toInt();
        } else if (key == QLatin1String("log")) {
            rule.log = value;
        } else if (key == QLatin1String("program")) {
            rule.programCalls = value == QLatin1String("1");
        }
    }
    arm(rule);
    return true;
}

} // namespace testsupport::faultvfs
