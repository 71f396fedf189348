// The compaction of the data files: real SQLite files compacted in place, the refusals, a second
// workstation as a second process, and failures forced half-way that must leave the originals whole.
#include "DataConnectionFixture.h"

#include "common/Compacting.h"
#include "common/MultiUserGuards.h"
#include "datafiles/FileNames.h"
#include "datafiles/Schema.h"
#include "platform/db/Connection.h"
#include "platform/files/FileError.h"
#include "platform/files/FileOps.h"
#include "platform/ui/Hourglass.h"
#include "support/PeerWorkstation.h"
#include "support/SecondProcess.h"

#include <QFileInfo>
#include <QMap>

#include <cstdio>
#include <optional>

using namespace common;
using namespace testsupport;
using platform::db::Connection;

namespace {

// args: data file. Another workstation attached to the data file until told to go.
const bool attachedRegistered =
    testsupport::registerPeer(QStringLiteral("compacting-attached"), [](const QStringList &args) {
        // The peer attaches without logging in, under the name of a user that SetUp has inserted.
        testsupport::PeerWorkstation peer(args.value(0), QStringLiteral("PEERPC"), QStringLiteral("ANN"));
        // Said only after the attach, so a test that has read "ready" knows the data file is
        // already in use.
        testsupport::peerSay(QStringLiteral("ready"));
        testsupport::peerListen();
        peer.leave();
        testsupport::peerSay(QStringLiteral("done"));
        return 0;
    });

// args: data file, "register" or not. A program of this machine (the same computer name) that only
// reads: registered as every process of ours is at its start, or a reader of another make that is not.
const bool readerRegistered =
    testsupport::registerPeer(QStringLiteral("compacting-reader"), [](const QStringList &args) {
        // An optional lets the constructor be chosen at run time while the peer itself outlives
        // the branch.
        std::optional<testsupport::PeerWorkstation> reader;
        // Only the exact word "register" takes this branch. The test passes "unregistered" for the
        // other one, which gives the peer no more than the file.
        if (args.value(1) == QStringLiteral("register"))
            reader.emplace(args.value(0), QString());
        else
            reader.emplace(args.value(0));
        Connection &c = reader->conn();
        const QString count = QStringLiteral("SELECT COUNT(*) FROM Users");
        const int before = c.scalar(count).toInt();
        testsupport::peerSay(QStringLiteral("ready"));
        testsupport::peerListen();
        // The second look goes through the same connection as the first, so a file swapped or
        // damaged in between shows as another count or a failed check. Exit code 2 and the stderr
        // text reach the test, and "done" is then never said.
        if (c.scalar(count).toInt() != before ||
            c.scalar(QStringLiteral("PRAGMA quick_check")).toString() != QStringLiteral("ok")) {
            std::fprintf(stderr, "peer: the file changed under its reader\n");
            return 2;
        }
        reader->leave();
        testsupport::peerSay(QStringLiteral("done"));
        return 0;
    });

const QString kBackupQuestion = QStringLiteral("current backup");

// Each test starts as the logged-on manager, with an archive file beside the main file and unused
// pages in the main one. The count of those pages is the probe for whether a compaction took
// place.
class CompactingTest : public DataConnectionFixture
{
protected:
    void SetUp() override
    {
        // The base class goes first: the lines below already need its data folder and open
        // connection.
        DataConnectionFixture::SetUp();
        datafiles::createEmptyDataFile(archiveFile(), datafiles::FileKind::Archive);
        // The user row and the two globals together make this process the logged-on manager.
        // Without them the run would end in NotManager before it reached what the tests are about.
        insertUser(kManagerUser, true);
        CurrentUser = kManagerUser;
        LoginOk = true;
        // Pages freed by the deletes are what a compaction gives back.
        for (int i = 0; i < 400; ++i)
            insertUser(QStringLiteral("GONE%1").arg(i) + QString(300, QLatin1Char('x')), false);
        // The 400 names are 305 to 307 characters long, over 120,000 characters in all, so
        // deleting them empties whole pages. That matters because freelist_count sees only whole
        // pages, not gaps inside a page.
        DataConnection.execute(QStringLiteral("DELETE FROM Users WHERE UserName LIKE ?"),
                               {QStringLiteral("GONE%")});
        // These short rows come after the delete and take little of the freed space. ANN is also
        // the name under which peers attach.
        insertUser(QStringLiteral("ANN"), false);
        insertUser(QStringLiteral("BOB"), false);
    }

    // Folder and file name are joined with nothing between them, so dataFolder() has to end in a
    // separator.
    QString archiveFile() const { return dataFolder() + datafiles::kArchiveFile; }
    QString tempFile() const { return dataFolder() + datafiles::kTempCopyFile; }

    // Makes the space check pass whatever disk the tests run on. beforeReplace is not set here;
    // tests that want to step in before a replacement add it to the returned value.
    static CompactingSeams plentyOfSpace()
    {
        CompactingSeams seams;
        seams.onNetwork = [](const QString &) { return false; };
        // 2 to the power 40 KB is far above any file size used here. The cast has to come before
        // the shift, since a 32-bit int cannot be shifted by 40.
        seams.freeSpaceKB = [](const QString &) { return qint64(1) << 40; };
        return seams;
    }

    // The fixed order lets two lists be compared even if the rebuilt file stores its rows
    // differently.
    QStringList userNames()
    {
        QStringList names;
        for (auto rs = DataConnection.query(QStringLiteral("SELECT UserName FROM Users ORDER BY UserName"));
             !rs.eof(); rs.moveNext())
            names << rs.text(QStringLiteral("UserName"));
        return names;
    }
    // The tests expect 0 here after success, refusal and failure alike, so a run must not leave
    // the manager's row marked.
    int managerProcess()
    {
        return DataConnection
            .scalar(QStringLiteral("SELECT Process FROM Users WHERE UserName = ?"), {kManagerUser})
            .toInt();
    }
    // SQLite's count of pages that belong to the file but hold nothing. Above 0 means the main
    // file has not been rebuilt since SetUp; a rebuilt file has 0.
    qint64 freePages() { return DataConnection.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong(); }
    // Uses a connection of its own, because DataConnection is on the main file and the tests ask
    // about the archive.
    static QStringList tablesOf(const QString &file)
    {
        Connection c;
        c.open(file);
        QStringList names;
        for (auto rs =
                 c.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
             !rs.eof(); rs.moveNext())
            names << rs.text(QStringLiteral("name"));
        return names;
    }
    // The state that must hold after a run whether it compacted, refused or failed: rows intact,
    // no temporary copy left behind and the program able to carry on. Call it with the names read
    // before the run.
    void expectLeftUsable(const QStringList &users)
    {
        EXPECT_TRUE(DataConnection.isOpen());
        // An open connection is not enough: it must be on the main file again, not on a temporary
        // copy or the archive.
        EXPECT_EQ(QFileInfo(DataConnection.filePath()).fileName(), datafiles::kMainFile);
        EXPECT_EQ(userNames(), users);
        EXPECT_EQ(managerProcess(), 0);
        EXPECT_FALSE(platform::files::exists(tempFile()));
        // A depth above 0 would mean that some path out of the run left the wait cursor on.
        EXPECT_EQ(platform::ui::Hourglass::depth(), 0);
    }
};

// What only a data folder of SQLite files has: the server leg leaves out every suite named *InAFolder.
using CompactingInAFolder = CompactingTest;

TEST_F(CompactingInAFolder, CompactsBothFilesInPlaceAndKeepsTheirRows)
{
    const QStringList users = userNames();
    const QStringList archiveTables = tablesOf(archiveFile());
    // With no free pages to start from, the check for 0 after the run would prove nothing.
    ASSERT_GT(freePages(), 0);
    // A leftover that is not even a database must not stop the run, and expectLeftUsable wants it
    // gone afterwards.
    platform::files::writeFileReplacing(tempFile(), "left from an earlier run");

    messages().answer(MsgResult::vbYes, kBackupQuestion);
    EXPECT_EQ(Compact_Data_Files(plentyOfSpace()), CompactOutcome::Compacted);

    const auto asked = messages().messages().value(0);
    EXPECT_EQ(asked.title, QStringLiteral("Compact Data Files"));
    EXPECT_EQ(asked.buttons, MsgButtons::vbYesNo);
    EXPECT_EQ(asked.icon, MsgIcon::vbExclamation);
    // The backup question is the only message: a successful run reports nothing further.
    EXPECT_EQ(messages().messages().size(), 1);
    expectLeftUsable(users);
    EXPECT_EQ(freePages(), 0) << "the main file was not compacted";
    EXPECT_EQ(tablesOf(archiveFile()), archiveTables);
}

TEST_F(CompactingInAFolder, NoAnswerChangesNothing)
{
    messages().answer(MsgResult::vbNo, kBackupQuestion);
    EXPECT_EQ(Compact_Data_Files(plentyOfSpace()), CompactOutcome::Declined);
    EXPECT_GT(freePages(), 0);
    EXPECT_TRUE(DataConnection.isOpen());
}

// A failure at any point before a file is compacted leaves that file as it was and the program working.
TEST_F(CompactingInAFolder, AFailedCopyLeavesTheFileWholeAndTheConnectionOpen)
{
    struct Case
    {
        const char *name;
        bool corruptArchive;
        // An empty name matches no file, so in the third case the hook never throws and the
        // failure comes from the archive's own content.
        QString failBefore; // file name whose replacement fails
        QString named;      // the file the message names
    };
    const Case cases[] = {
        {"main copy fails", false, datafiles::kMainFile, datafiles::kMainFile},
        {"archive copy fails", false, datafiles::kArchiveFile, datafiles::kArchiveFile},
        {"archive is not a database", true, QString(), datafiles::kArchiveFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList users = userNames();
        const qint64 pagesBefore = freePages();
        // 8192 bytes of 'z' lack the header every SQLite file starts with, so the archive cannot
        // be read as a database.
        if (c.corruptArchive)
            platform::files::writeFileReplacing(archiveFile(), QByteArray(8192, 'z'));
        // Read after the damage, so the later comparison demands that even a broken archive stays
        // byte for byte as it was found.
        const QByteArray archiveBefore = platform::files::readFile(archiveFile());

        CompactingSeams seams = plentyOfSpace();
        // Throws just before the chosen file would be replaced, the last moment at which the
        // original is still in place. The lambda refers to c, so it must not be used beyond this
        // pass of the loop.
        seams.beforeReplace = [&](const QString &file) {
            if (QFileInfo(file).fileName() == c.failBefore)
                throw platform::files::FileError(platform::files::FileErrorKind::DiskFull, file,
                                                 QStringLiteral("Disk full"));
        };
        messages().answer(MsgResult::vbYes, kBackupQuestion);
        messages().answer(MsgResult::vbOK, QStringLiteral("Unable to compact ") + c.named);
        EXPECT_EQ(Compact_Data_Files(seams), CompactOutcome::Failed);

        const auto told = messages().last();
        EXPECT_EQ(told.title, QStringLiteral("Compact Database"));
        EXPECT_EQ(told.icon, MsgIcon::vbCritical);
        expectLeftUsable(users);
        EXPECT_EQ(platform::files::readFile(archiveFile()), archiveBefore);
        // Checked for the first case only. When the archive is what fails, the main file may
        // already have been compacted, so its page count is not fixed.
        if (c.failBefore == datafiles::kMainFile) {
            EXPECT_EQ(freePages(), pagesBefore) << "the main file must not have been replaced";
        }
        messages().clearRecord();
        // Gives the next case a valid archive. It is built under the temporary name and renamed
        // over the old one, which also leaves no temporary file to upset the next
        // expectLeftUsable.
        datafiles::createEmptyDataFile(tempFile(), datafiles::FileKind::Archive);
        platform::files::renameReplacing(tempFile(), archiveFile());
    }
}

TEST_F(CompactingInAFolder, AnotherWorkstationAttachedRefusesAfterTheConnectionIsClosed)
{
    const QStringList users = userNames();
    SecondProcess peer(QStringLiteral("compacting-attached"), {mainDataFile()});
    // These have to be ASSERTs: without a peer that is known to be attached, the run would have no
    // reason to refuse.
    ASSERT_TRUE(peer.start());
    ASSERT_TRUE(peer.waitForLine(QStringLiteral("ready"))) << peer.errorOutput().toStdString();

    messages().answer(MsgResult::vbYes, kBackupQuestion);
    messages().answer(MsgResult::vbOK, QStringLiteral("Unable to compact data files as they are locked."));
    // The peer is attached but not logged in, so the outcome is Locked. A logged-in peer gives
    // OtherUsers, as a later test shows.
    EXPECT_EQ(Compact_Data_Files(plentyOfSpace()), CompactOutcome::Locked);
    EXPECT_EQ(messages().last().title, QStringLiteral("Compact Database"));
    EXPECT_EQ(messages().last().icon, MsgIcon::vbCritical);
    expectLeftUsable(users);
    EXPECT_GT(freePages(), 0) << "nothing may be compacted while attached";

    // The peer is held until the checks are over, then released. Its exit code can be read only
    // after finish().
    peer.writeLine(QStringLiteral("go on"));
    EXPECT_TRUE(peer.waitForLine(QStringLiteral("done"))) << peer.errorOutput().toStdString();
    ASSERT_TRUE(peer.finish());
    EXPECT_EQ(peer.exitCode(), 0) << peer.errorOutput().toStdString();
}

// Under WAL a reader holds no lock a writer would meet, and a program of this machine carries this
// machine's name: neither may be missed, or the file is replaced under it.
TEST_F(CompactingInAFolder, AReaderOnThisMachineRefusesItAndTheFileStaysWhole)
{
    for (const char *how : {"register", "unregistered"}) {
        SCOPED_TRACE(how);
        const QStringList users = userNames();
        SecondProcess peer(QStringLiteral("compacting-reader"), {mainDataFile(), QString::fromLatin1(how)});
        ASSERT_TRUE(peer.start());
        ASSERT_TRUE(peer.waitForLine(QStringLiteral("ready"))) << peer.errorOutput().toStdString();

        messages().answer(MsgResult::vbYes, kBackupQuestion);
        messages().answer(MsgResult::vbOK,
                          QStringLiteral("Unable to compact data files as they are locked."));
        EXPECT_EQ(Compact_Data_Files(plentyOfSpace()), CompactOutcome::Locked);
        expectLeftUsable(users);
        EXPECT_GT(freePages(), 0) << "nothing may be compacted while read";
        EXPECT_EQ(DataConnection.scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                  QStringLiteral("ok"));

        // Only now does the reader look at the file again. Its exit code of 0 therefore says that
        // its count and its quick check came through the refused run unchanged.
        peer.writeLine(QStringLiteral("go on"));
        EXPECT_TRUE(peer.waitForLine(QStringLiteral("done"))) << peer.errorOutput().toStdString();
        ASSERT_TRUE(peer.finish());
        EXPECT_EQ(peer.exitCode(), 0) << peer.errorOutput().toStdString();
        // Repeated once the reader is gone, since its closing is one more moment at which the file
        // could be touched.
        EXPECT_EQ(DataConnection.scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                  QStringLiteral("ok"));
        EXPECT_EQ(userNames(), users);
        messages().clearRecord();
    }
}

// A row committed after the checks, left in a WAL as a crash would leave it, is part of the file: the
// compaction keeps it, and nothing of the WAL outlives the last connection.
TEST_F(CompactingInAFolder, ARowCommittedAfterTheChecksIsKeptAndNoSideFileOutlivesTheFile)
{
    QStringList users = userNames();
    CompactingSeams seams = plentyOfSpace();
    // Runs after the run's own checks and before the main file is replaced, so the new row arrives
    // as late as it can. Other files pass through untouched.
    seams.beforeReplace = [&](const QString &file) {
        if (QFileInfo(file).fileName() != datafiles::kMainFile)
            return;
        QMap<QString, QByteArray> kept;
        {
            // With automatic checkpoints off, the committed row stays in the WAL. The side files
            // are read while c is still open, because the last connection to close would
            // checkpoint the WAL and delete them.
            Connection c;
            c.open(file);
            c.execute(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
            c.execute(QStringLiteral("INSERT INTO Users (UserName) VALUES (?)"), {QStringLiteral("STALE")});
            for (const QString &side : {QStringLiteral("-wal"), QStringLiteral("-shm")})
                kept.insert(side, platform::files::readFile(file + side));
        }
        // Put back after c has gone out of scope, so they lie beside the main file as if a process
        // had died without closing.
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            platform::files::writeFileReplacing(file + it.key(), it.value());
        // A WAL starts with a 32-byte header, so only a longer one can contain the row. A failed
        // ASSERT leaves just this lambda; the compaction goes on.
        ASSERT_GT(kept.value(QStringLiteral("-wal")).size(), 32);
    };
    messages().answer(MsgResult::vbYes, kBackupQuestion);
    EXPECT_EQ(Compact_Data_Files(seams), CompactOutcome::Compacted);

    // Appended and then sorted, to match the order in which userNames() returns the rows.
    users << QStringLiteral("STALE");
    users.sort();
    expectLeftUsable(users);
    EXPECT_EQ(freePages(), 0);
    EXPECT_EQ(DataConnection.scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
              QStringLiteral("ok"));
    // Closing has to come first, as an open WAL connection rightly has side files. One left after
    // this could be applied to the new main file at the next opening.
    DataConnection.close();
    for (const QString &side : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        EXPECT_FALSE(platform::files::exists(mainDataFile() + side)) << side.toStdString();
    // A fresh connection reads what is on disk, not what the earlier one had cached.
    Connection again;
    again.open(mainDataFile());
    EXPECT_EQ(again.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    again.close();
    Open_Data_Connection();
    EXPECT_EQ(userNames(), users);
}

TEST(CompactingSpace, TheMarginMustBeExceeded)
{
    struct Case
    {
        qint64 fileKB, freeKB;
        bool enough;
    };
    // Free space must be more than the file's size plus 5000 KB: for a file of 1000 KB, 6000 is
    // refused and 6001 is enough. A negative figure is refused as well.
    const Case cases[] = {{0, 5000, false},   {0, 5001, true},   {1000, 6000, false},
                          {1000, 6001, true}, {1000, -1, false}, {1000, 0, false}};
    for (const Case &c : cases)
        EXPECT_EQ(Enough_Space_To_Compact(c.fileKB, c.freeKB), c.enough) << c.fileKB << " " << c.freeKB;
}

// The space check runs before anything else is asked, on the main file's size at that moment.
TEST_F(CompactingInAFolder, FreeSpaceDecidesOnALocalDiskOnly)
{
    struct Case
    {
        const char *name;
        bool network;
        qint64 extraKB; // free space beyond the file's size
        CompactOutcome outcome;
    };
    // The order matters. The refused case checks that free pages remain, so it must run before the
    // cases that compact them away.
    const Case cases[] = {
        {"exactly the margin", false, kCompactingMarginKB, CompactOutcome::NotEnoughSpace},
        {"one more", false, kCompactingMarginKB + 1, CompactOutcome::Compacted},
        {"network drive", true, -10'000'000, CompactOutcome::Compacted},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Measured afresh for each case, because a case that compacts makes the file smaller and
        // so moves the limit.
        const qint64 fileKB = QFileInfo(mainDataFile()).size() / 1024;
        CompactingSeams seams;
        QString askedFolder;
        seams.onNetwork = [&](const QString &) { return c.network; };
        // In the network case this would report less than nothing, yet the run must still compact.
        seams.freeSpaceKB = [&](const QString &folder) {
            askedFolder = folder;
            return fileKB + c.extraKB;
        };
        messages().answer(MsgResult::vbYes, kBackupQuestion);
        if (c.outcome == CompactOutcome::NotEnoughSpace)
            messages().answer(MsgResult::vbOK,
                              QStringLiteral("You do not have enough free disk space to perform "
                                             "this operation.\r\nClose the program and clear some "
                                             "disk space"));
        EXPECT_EQ(Compact_Data_Files(seams), c.outcome);
        if (c.outcome == CompactOutcome::NotEnoughSpace) {
            EXPECT_EQ(messages().last().title, QStringLiteral("Compact Database"));
            EXPECT_EQ(askedFolder, QFileInfo(mainDataFile()).absolutePath());
            EXPECT_GT(freePages(), 0);
        }
        EXPECT_EQ(managerProcess(), 0);
        messages().clearRecord();
    }
}

TEST_F(CompactingInAFolder, AnotherActiveUserRefusesBeforeAnythingChanges)
{
    // Logged in, and alive until the end of the test, so the run meets an active user on another
    // computer.
    const testsupport::PeerWorkstation ann(mainDataFile(), QStringLiteral("FRONTDESK"), QStringLiteral("ANN"),
                                           testsupport::PeerWorkstation::LoggedIn);
    messages().answer(MsgResult::vbYes, kBackupQuestion);
    messages().answer(MsgResult::vbOK, QStringLiteral("ANN on FRONTDESK\r\n"));
    EXPECT_EQ(Compact_Data_Files(plentyOfSpace()), CompactOutcome::OtherUsers);
    EXPECT_TRUE(DataConnection.isOpen());
    EXPECT_EQ(managerProcess(), 0);
    EXPECT_GT(freePages(), 0);
}

TEST_F(CompactingInAFolder, AnyoneButTheLoggedOnManagerIsRefusedBeforeTheQuestion)
{
    // No answer is prepared, because the refusal must come before the backup question.
    asEachNonManager([&] {
        EXPECT_EQ(Compact_Data_Files(plentyOfSpace()), CompactOutcome::NotManager);
        EXPECT_GT(freePages(), 0);
        EXPECT_TRUE(DataConnection.isOpen());
        EXPECT_EQ(DataConnection
                      .scalar(QStringLiteral("SELECT Process FROM Users WHERE UserName = ?"), {kManagerUser})
                      .toInt(),
                  0);
    });
}

} // namespace
