// The tests' fault VFS: it counts only the calls of the files it is told, a peer it kills at a call dies
// there and leaves each unit wholly in the file or not at all, and a full disk fails the unit with
// SQLite's own error while the file stays as it was.
#include "support/FaultVfs.h"
#include "DbTestSupport.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "support/SecondProcess.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

using namespace platform::db;
using Journal = FolderSettings::Journal;
using testsupport::SecondProcess;
namespace faultvfs = testsupport::faultvfs;

namespace {

// args: data file, journal ("wal" or "delete"), units. Each unit adds the next row to the data file and to
// Other.db beside it.
int writeUnits(const QStringList &args)
{
    dbtest::ScopedOpenSettings settings(
        dbtest::journal(args.value(1) == QLatin1String("wal") ? Journal::Wal : Journal::Rollback));
    Connection c;
    c.open(args.value(0));
    sqlite::attach(c, QFileInfo(args.value(0)).dir().filePath(QStringLiteral("Other.db")),
                   QStringLiteral("other"));
    const int units = args.value(2).toInt();
    try {
        for (int i = 1; i <= units; ++i) {
            c.beginImmediate();
            c.execute(QStringLiteral("INSERT INTO Rows (Id) SELECT coalesce(max(Id), 0) + 1 FROM Rows"));
            c.execute(QStringLiteral("INSERT INTO other.Rows (Id) SELECT coalesce(max(Id), 0) + 1 FROM "
                                     "other.Rows"));
            c.commit();
            testsupport::peerSay(QStringLiteral("committed %1").arg(i));
        }
    } catch (const DbError &e) {
        testsupport::peerSay(QStringLiteral("error %1").arg(e.number()));
        return 3;
    }
    testsupport::peerSay(QStringLiteral("count %1").arg(faultvfs::count()));
    return 0;
}

const bool writerRegistered = testsupport::registerPeer(QStringLiteral("fault-vfs-writer"), writeUnits);

class FaultVfs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("TolLaw.db"));
        other = dir.filePath(QStringLiteral("Other.db"));
    }
    void make(Journal j)
    {
        dbtest::ScopedOpenSettings settings(dbtest::journal(j));
        for (const QString &path : {file, other}) {
            Connection c;
            c.open(path, true);
            c.execute(QStringLiteral("CREATE TABLE Rows (Id INTEGER PRIMARY KEY)"));
        }
    }
    // Runs the writer under `rule`; gives the lines it said.
    QStringList run(const faultvfs::Rule &rule, const char *journal, int units, int *exitCode = nullptr)
    {
        SecondProcess peer(QStringLiteral("fault-vfs-writer"),
                           {file, QLatin1String(journal), QString::number(units)});
        peer.setFault(rule);
        EXPECT_TRUE(peer.start());
        QStringList lines;
        for (QString line = peer.readLine(30000); !line.isEmpty(); line = peer.readLine(30000))
            lines << line;
        EXPECT_TRUE(peer.finish());
        if (exitCode)
            *exitCode = peer.exitCode();
        return lines;
    }
    // The rows of a file, which must open and be whole.
    QList<int> rows(const QString &path)
    {
        Connection c;
        c.open(path);
        EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QList<int> ids;
        for (Recordset rs = c.query(QStringLiteral("SELECT Id FROM Rows ORDER BY Id")); !rs.eof();
             rs.moveNext())
            ids << rs.value(0).toInt();
        return ids;
    }

    QTemporaryDir dir;
    QString file;
    QString other;
};

TEST_F(FaultVfs, CountsOnlyTheCallsOfTheFilesNamedAndLogsEach)
{
    make(Journal::Rollback);
    const QString log = dir.filePath(QStringLiteral("calls.log"));
    faultvfs::Rule rule;
    rule.names = {QStringLiteral("Other.db*")};
    rule.calls = faultvfs::Write | faultvfs::Sync | faultvfs::Delete;
    rule.log = log;
    const QStringList lines = run(rule, "delete", 2);
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('|')).toStdString();
    const int counted = lines.last().section(QLatin1Char(' '), 1).toInt();
    EXPECT_GT(counted, 4) << "a unit on a rollback journal writes and syncs its journal and the file";

    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList logged = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(logged.size(), counted);
    for (int i = 0; i < logged.size(); ++i) {
        const QStringList parts = logged.at(i).split(QLatin1Char(' '));
        ASSERT_EQ(parts.size(), 3) << logged.at(i).toStdString();
        EXPECT_EQ(parts.at(0).toInt(), i + 1);
        EXPECT_TRUE(parts.at(2).startsWith(QStringLiteral("Other.db"))) << logged.at(i).toStdString();
    }
    EXPECT_TRUE(logged.join(QLatin1Char(' ')).contains(QStringLiteral(" delete Other.db-journal")))
        << "the rollback journal's commit is its deletion";
    EXPECT_EQ(rows(file), (QList<int>{1, 2}));
}

// On the rollback journal SQLite commits a unit over two files through a super-journal; on the WAL it
// commits them one after the other, so a kill between the two leaves a unit in one file only. The fault
// VFS finds that moment.
TEST_F(FaultVfs, APeerKilledAtEachCallInTurnStopsThere)
{
    for (const char *journal : {"delete", "wal"}) {
        SCOPED_TRACE(journal);
        const Journal j = qstrcmp(journal, "wal") == 0 ? Journal::Wal : Journal::Rollback;
        QTemporaryDir pristine;
        file = pristine.filePath(QStringLiteral("TolLaw.db"));
        other = pristine.filePath(QStringLiteral("Other.db"));
        make(j);
        faultvfs::Rule rule;
        rule.names = {QStringLiteral("TolLaw.db*"), QStringLiteral("Other.db*")};
        // The rollback journal's commit points are its syncs and its deletions, the WAL's its writes.
        rule.calls = j == Journal::Wal ? faultvfs::Write | faultvfs::Sync : faultvfs::Sync | faultvfs::Delete;
        int calls = 0;
        bool split = false;
        for (int at = 0; at <= calls; ++at) {
            SCOPED_TRACE(at);
            QTemporaryDir caseDir;
            for (const QString &name : QDir(pristine.path()).entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(pristine.filePath(name), caseDir.filePath(name)));
            file = caseDir.filePath(QStringLiteral("TolLaw.db"));
            other = caseDir.filePath(QStringLiteral("Other.db"));
            rule.action = at == 0 ? faultvfs::Action::Count : faultvfs::Action::Kill;
            rule.at = at;
            // A peer forked from this process: the same code, started at once.
            const testsupport::ForkedRun forked = testsupport::runForked(rule, [&] {
                return writeUnits({file, QLatin1String(journal), QStringLiteral("1")});
            });
            const QStringList &said = forked.lines;
            const int exitCode = forked.killed ? -1 : forked.exitCode;
            if (at == 0) {
                // The clean run, which says how many calls there are to stop at.
                ASSERT_EQ(said.size(), 2);
                calls = said.last().section(QLatin1Char(' '), 1).toInt();
                ASSERT_GT(calls, 4);
                continue;
            }
            EXPECT_EQ(exitCode, -1) << said.join(QLatin1Char('|')).toStdString();
            dbtest::ScopedOpenSettings settings(dbtest::journal(j));
            const QList<int> mine = rows(file);
            const QList<int> others = rows(other);
            // Every unit it said was committed is there, and at most the one it was in besides.
            for (const QList<int> &ids : {mine, others}) {
                EXPECT_GE(ids.size(), said.size());
                EXPECT_LE(ids.size(), said.size() + 1);
            }
            split = split || mine != others;
            if (j == Journal::Rollback) {
                EXPECT_EQ(mine, others) << "a unit is in one file and not in the other";
            }
        }
        if (j == Journal::Wal) {
            EXPECT_TRUE(split) << "no kill fell between the WAL commits of the two files";
        }
    }
}

TEST_F(FaultVfs, AFullDiskFailsTheUnitWithSqlitesOwnErrorAndChangesNothing)
{
    const struct
    {
        const char *name;
        bool fails;
    } cases[] = {
        {"TolLaw.db-journal", true},
        {"Other.db-journal", true},
        // The row fits in a page the file has: a full disk does not stop a write that needs no room.
        {"Other.db", false},
    };
    for (const auto &[name, fails] : cases) {
        SCOPED_TRACE(name);
        QTemporaryDir caseDir;
        file = caseDir.filePath(QStringLiteral("TolLaw.db"));
        other = caseDir.filePath(QStringLiteral("Other.db"));
        make(Journal::Rollback);
        faultvfs::Rule rule;
        rule.names = {QString::fromLatin1(name)};
        rule.calls = faultvfs::Write;
        rule.at = 1;
        rule.action = faultvfs::Action::Full;
        rule.times = 0;
        int exitCode = 0;
        const QStringList said = run(rule, "delete", 1, &exitCode);
        EXPECT_EQ(said.value(0),
                  fails ? QStringLiteral("error %1").arg(SQLITE_FULL) : QStringLiteral("committed 1"));
        EXPECT_EQ(exitCode, fails ? 3 : 0);
        dbtest::ScopedOpenSettings settings(dbtest::journal(Journal::Rollback));
        const QList<int> expected = fails ? QList<int>{} : QList<int>{1};
        EXPECT_EQ(rows(file), expected);
        EXPECT_EQ(rows(other), expected);
    }
}

} // namespace
