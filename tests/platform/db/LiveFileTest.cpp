// Work on a file other programs have open: its content put in whole through SQLite's own write, or compacted
// where it is; every other connection keeps its file, a writer waits and its row lands in what is there
// after, and a copy not completed leaves the file as it was.
#include "platform/db/sqlite/LiveFile.h"
#include "DbTestSupport.h"
#include "support/SecondProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

using namespace platform::db;
using Journal = FolderSettings::Journal;
using testsupport::SecondProcess;

namespace {

// Any word but "rollback" means WAL, so a misspelt or absent journal argument quietly runs the
// peer in WAL.
Journal journalOf(const QString &word)
{
    return word == QLatin1String("rollback") ? Journal::Rollback : Journal::Wal;
}

// args: data file, journal. Opens the file, then for each line "count" says how many lines it reads and
// for "post" adds one line; "end" closes.
const bool liveUserRegistered =
    testsupport::registerPeer(QStringLiteral("db-live-user"), [](const QStringList &args) {
        dbtest::ScopedOpenSettings settings(dbtest::journal(journalOf(args.value(1))));
        Connection c;
        c.open(args.value(0));
        testsupport::peerSay(QStringLiteral("ready"));
        // Each "count" or "post" gets exactly one line back, which lets the test pair its
        // writeLine with a readLine. An unknown word ends the peer with 3, and the test sees that
        // in the exit code.
        for (QString line = testsupport::peerListen(); line != QLatin1String("end");
             line = testsupport::peerListen()) {
            if (line == QLatin1String("count")) {
                testsupport::peerSay(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Lines")).toString());
            } else if (line == QLatin1String("post")) {
                // A lock held elsewhere is waited out, as a poster's protocol does.
                for (;;) {
                    // The unit is made inside the try, so a failed attempt has been unwound before
                    // the next begins and no transaction is opened within another. Only a lock is
                    // tried again, without limit; any other error leaves the loop.
                    try {
                        TransactionGuard unit(c);
                        c.execute(QStringLiteral("INSERT INTO Lines (Text) VALUES ('peer')"));
                        unit.commit();
                        break;
                    } catch (const DbError &e) {
                        if (e.category() != ErrorCategory::RecordLocked)
                            throw;
                    }
                }
                // Said only after the commit, so a count asked for after this answer must include
                // the row.
                testsupport::peerSay(QStringLiteral("posted"));
            } else {
                return 3;
            }
        }
        return 0;
    });

// args: data file. Holds a read of the file open until told to end it, then says what it had read.
const bool liveReaderRegistered =
    testsupport::registerPeer(QStringLiteral("db-live-reader"), [](const QStringList &args) {
        dbtest::ScopedOpenSettings settings(dbtest::journal(Journal::Wal));
        Connection c;
        c.open(args.value(0));
        QString before;
        QString again;
        {
            TransactionGuard read(c, TransactionGuard::Mode::Deferred);
            // A deferred SQLite transaction takes its snapshot at the first SELECT, not at its
            // start. The count therefore has to run before "reading" is said; otherwise the test
            // could change the file before there was any snapshot to keep.
            before = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Lines")).toString();
            testsupport::peerSay(QStringLiteral("reading"));
            testsupport::peerListen();
            again = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Lines")).toString();
        }
        // The read unit has ended by now. The two counts, taken before and after the wait, are
        // equal if the snapshot held.
        testsupport::peerSay(before + QLatin1Char(' ') + again);
        return 0;
    });

class LiveFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Makes a file with `lines` rows of 500 characters each and returns its path once its own
    // connection is gone. The journals get separate folders because a folder keeps the journal its
    // first file was given, so a WAL and a rollback file side by side would not both stay as
    // asked.
    QString make(const QString &name, int lines, Journal journal)
    {
        dbtest::ScopedOpenSettings settings(dbtest::journal(journal));
        // One journal to a folder.
        const QString folder =
            dir.filePath(journal == Journal::Wal ? QStringLiteral("wal") : QStringLiteral("rollback"));
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        Connection c;
        c.open(path, true);
        c.execute(QStringLiteral("CREATE TABLE Lines (Id INTEGER PRIMARY KEY, Text TEXT NOT NULL)"));
        TransactionGuard unit(c);
        for (int i = 0; i < lines; ++i)
            c.execute(QStringLiteral("INSERT INTO Lines (Text) VALUES (?)"),
                      {QString(500, QLatin1Char('a'))});
        unit.commit();
        return path;
    }
    // Counts through a new connection, so the answer is what a program opening the file now would
    // see, under the open settings in force at the call.
    static int lines(const QString &file)
    {
        Connection c;
        c.open(file);
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Lines")).toInt();
    }
    static QString integrity(const QString &file)
    {
        Connection c;
        c.open(file);
        return c.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    }

    QTemporaryDir dir;
};

TEST_F(LiveFileTest, TheCopiedContentReachesEveryOpenConnectionAndAWriterWaitsForIt)
{
    for (const char *word : {"wal", "rollback"}) {
        SCOPED_TRACE(word);
        const Journal journal = journalOf(QString::fromLatin1(word));
        dbtest::ScopedOpenSettings settings(dbtest::journal(journal));
        const QString target = make(QStringLiteral("target-%1.db").arg(word), 3, journal);
        const QString source = make(QStringLiteral("source-%1.db").arg(word), 40, journal);
        SecondProcess peer(QStringLiteral("db-live-user"), {target, QString::fromLatin1(word)});
        ASSERT_TRUE(peer.start());
        ASSERT_TRUE(peer.waitForLine(QStringLiteral("ready"))) << peer.errorOutput().toStdString();
        peer.writeLine(QStringLiteral("count"));
        ASSERT_EQ(peer.readLine(), QStringLiteral("3"));

        // The target has 3 lines and the source 40. The lock is taken before the peer is told to
        // post; a post committed earlier would go into the old 3 lines and be overwritten by the
        // copy.
        ContentCopy copy(source, target);
        copy.hold();
        // Told while the lock is held: whenever its write comes, it lands in the new content.
        peer.writeLine(QStringLiteral("post"));
        // Completing must also let go of the lock: `copy` is still in scope when the peer's answer
        // is awaited, and the peer retries until it can write.
        copy.complete();
        ASSERT_EQ(peer.readLine(), QStringLiteral("posted")) << peer.errorOutput().toStdString();
        peer.writeLine(QStringLiteral("count"));
        // 40 copied lines and the peer's one. A result of 40 would mean the post was lost under
        // the copy, and 4 that the old content was still there.
        EXPECT_EQ(peer.readLine(), QStringLiteral("41"));
        peer.writeLine(QStringLiteral("end"));
        ASSERT_TRUE(peer.finish());
        EXPECT_EQ(peer.exitCode(), 0) << peer.errorOutput().toStdString();

        EXPECT_EQ(lines(target), 41);
        EXPECT_EQ(integrity(target), QStringLiteral("ok"));
        EXPECT_EQ(lines(source), 40) << "the source is only read";
    }
}

TEST_F(LiveFileTest, ACopyNotCompletedLeavesTheFileAsItWas)
{
    const QString target = make(QStringLiteral("target.db"), 3, Journal::Wal);
    const QString source = make(QStringLiteral("source.db"), 40, Journal::Wal);
    dbtest::ScopedOpenSettings settings(dbtest::journal(Journal::Wal));
    {
        ContentCopy copy(source, target);
        copy.hold();
        EXPECT_TRUE(copy.othersReadWhileHeld());
        EXPECT_EQ(lines(target), 3) << "a reader goes on reading while it is held";
        copy.abandon();
    }
    {
        // Here nothing is called after hold(), so the destructor alone has to give up the copy, as
        // an exception in the caller would make it do.
        ContentCopy copy(source, target);
        copy.hold();
    }
    EXPECT_EQ(lines(target), 3);
    EXPECT_EQ(integrity(target), QStringLiteral("ok"));
}

TEST_F(LiveFileTest, AWriteSeenByTheWatchIsAnotherConnectionsCommit)
{
    const QString file = make(QStringLiteral("watched.db"), 1, Journal::Wal);
    dbtest::ScopedOpenSettings settings(dbtest::journal(Journal::Wal));
    ChangeWatch watch(file);
    // Asked before anything else happens, so that a later true can come only from the insert and
    // not from the making of the file.
    EXPECT_FALSE(watch.changed());
    Connection reader;
    reader.open(file);
    reader.scalar(QStringLiteral("SELECT COUNT(*) FROM Lines"));
    EXPECT_FALSE(watch.changed()) << "a read is no change";
    reader.execute(QStringLiteral("INSERT INTO Lines (Text) VALUES ('x')"));
    EXPECT_TRUE(watch.changed());
}

// A reader inside a read when the file is compacted goes on reading what it read; afterwards everyone
// reads the compacted file, which has every row and no free page.
TEST_F(LiveFileTest, CompactingInPlaceKeepsEveryRowBesideAReader)
{
    const QString file = make(QStringLiteral("TolLaw.db"), 200, Journal::Wal);
    dbtest::ScopedOpenSettings settings(dbtest::journal(Journal::Wal));
    {
        Connection c;
        c.open(file);
        c.execute(QStringLiteral("DELETE FROM Lines WHERE Id > 50"));
        // Ids run from 1 to 200, so 150 rows go and 50 stay. Without free pages here, the later
        // checks for none and for a smaller file would prove nothing.
        ASSERT_GT(c.scalar(QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
    }
    const qint64 before = QFileInfo(file).size();
    SecondProcess reader(QStringLiteral("db-live-reader"), {file});
    ASSERT_TRUE(reader.start());
    ASSERT_TRUE(reader.waitForLine(QStringLiteral("reading"))) << reader.errorOutput().toStdString();
    // Runs while the peer is still inside its read, since "go" is sent only afterwards.
    compactInPlace(file);
    reader.writeLine(QStringLiteral("go"));
    EXPECT_EQ(reader.readLine(), QStringLiteral("50 50")) << reader.errorOutput().toStdString();
    ASSERT_TRUE(reader.finish());
    EXPECT_EQ(reader.exitCode(), 0) << reader.errorOutput().toStdString();

    Connection c;
    c.open(file);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Lines")).toInt(), 50);
    EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // In WAL mode the compacted pages can still be in the -wal file, and the main file shrinks
    // only when they are checkpointed. The peer has finished by now; a reader on an old snapshot
    // would hold the checkpoint back.
    c.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    EXPECT_LT(QFileInfo(file).size(), before);
}

// The pages carry the header, whose journal bytes must stay the target's.
TEST_F(LiveFileTest, EachTargetKeepsItsJournal)
{
    for (const Journal targetJournal : {Journal::Rollback, Journal::Wal}) {
        const bool rollback = targetJournal == Journal::Rollback;
        SCOPED_TRACE(rollback ? "rollback target" : "WAL target");
        const QString target = make(QStringLiteral("target-%1.db").arg(rollback), 3, targetJournal);
        // The source is in the opposite journal to the target, so header bytes copied over
        // unchanged would show up as the wrong value below.
        const QString source = make(QStringLiteral("source-%1.db").arg(rollback), 10,
                                    rollback ? Journal::Wal : Journal::Rollback);
        {
            ContentCopy copy(source, target);
            copy.complete();
        }
        QFile header(target);
        ASSERT_TRUE(header.open(QIODevice::ReadOnly));
        // Byte 18 of an SQLite header is 1 for the rollback journal and 2 for WAL.
        EXPECT_EQ(int(header.read(20).at(18)), rollback ? 1 : 2);
        // Closed before SQLite opens the file: on POSIX systems, closing any descriptor of a file
        // drops all the locks the process holds on it.
        header.close();
        dbtest::ScopedOpenSettings settings(dbtest::journal(targetJournal));
        EXPECT_EQ(lines(target), 10);
        EXPECT_EQ(integrity(target), QStringLiteral("ok"));
    }
}

TEST_F(LiveFileTest, ASourceOfAnotherPageSizeIsRewrittenToMatch)
{
    const QString target = make(QStringLiteral("target.db"), 3, Journal::Wal);
    const QString source = make(QStringLiteral("source.db"), 10, Journal::Rollback);
    // Sets up the mismatch, and the assertion after it confirms that it took. The second call then
    // brings the source to the target's page size before the copy. The source is in the rollback
    // journal, and SQLite does not change the page size of a file in WAL mode.
    withPageSize(source, 1024);
    ASSERT_EQ(pageSizeOf(source), 1024);
    withPageSize(source, pageSizeOf(target));
    dbtest::ScopedOpenSettings settings(dbtest::journal(Journal::Wal));
    ContentCopy copy(source, target);
    copy.complete();
    EXPECT_EQ(lines(target), 10);
    EXPECT_EQ(integrity(target), QStringLiteral("ok"));
}

} // namespace
