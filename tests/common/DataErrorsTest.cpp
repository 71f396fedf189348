// The database-error handler on real errors of each kind, the write-conflict protocol against a second
// workstation that holds the write lock, and the program's quit.
#include "DataConnectionFixture.h"

#include "common/DataErrors.h"
#include "datafiles/Schema.h"
#include "platform/db/ServerWait.h"
#include "platform/db/sqlite/FolderJournal.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/Form.h"
#include "platform/ui/Hourglass.h"
#include "support/SecondProcess.h"
#include "support/TestServer.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>
#include <functional>

using namespace common;
using namespace testsupport;
using platform::db::Choice;
using platform::db::Connection;
using platform::db::DbError;
using platform::db::TransactionGuard;
using platform::db::UnitOutcome;

namespace {

// Expected both for a missing file and for one that is not a database. It is compared whole, so a
// change of wording in the handler has to be made here too.
const QString kTextA = QStringLiteral(
    "Unable to locate the Tolvane Law datafiles.  If you are on a network make sure you have a valid network "
    "connection and you have the correct permissions.\r\nTolvane Law will now shutdown.");
// Expected when a file that was already open disappears, which unlike the text above comes with
// advice to restore a backup.
const QString kTextB = QStringLiteral(
    "The connection to your data files has been lost.  If you are on a network make sure you have a valid "
    "network "
    "connection.\r\n\r\nIt is recommended that you restore your most recent backup.\r\nTolvane Law will now "
    "shutdown.");
const QString kTableLocked = QStringLiteral("Another user has locked the table you are trying to update.");

// args: data file. Holds the write lock until told to let it go, then commits what it wrote.
const bool holdLockRegistered =
    testsupport::registerPeer(QStringLiteral("common-hold-lock"), [](const QStringList &args) {
        // The order matters to the test on the other side: the lock is taken and the row written
        // before "ready" is said, so a write started after that line is sure to meet the lock.
        Connection c;
        c.open(args.value(0));
        c.beginImmediate();
        c.execute(QStringLiteral("UPDATE Settings1 SET Version = 99"));
        testsupport::peerSay(QStringLiteral("ready"));
        // Blocks until a line arrives, which endHolder sends. The commit therefore comes at a
        // moment the test chooses.
        testsupport::peerListen();
        c.commit();
        // Said only after the commit, so whoever has read it can count on the lock being free and
        // on version 99 being stored.
        testsupport::peerSay(QStringLiteral("done"));
        return 0;
    });

// The process-wide journal choice for one test.
class JournalForTest
{
public:
    // Copies the settings in force, changes only the journal and puts the copy back on
    // destruction, even when an assertion leaves the test early. Declare it before the data file
    // is made or opened, or that step still uses the old choice.
    explicit JournalForTest(platform::db::FolderSettings::Journal journal)
        : saved_(platform::db::openSettings())
    {
        platform::db::OpenSettings s = saved_;
        s.folder.journal = journal;
        platform::db::setOpenSettings(s);
    }
    ~JournalForTest() { platform::db::setOpenSettings(saved_); }

private:
    platform::db::OpenSettings saved_;
};

// Refuses to close until QuitRequested is set. A test that finds it closed has therefore shown
// that the quit set the flag before it unloaded the window, not merely that some unload was
// called.
class frmQuitMain : public platform::ui::Form
{
    Q_OBJECT
protected:
    // The exit asks nothing once the program ends itself.
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode) override { cancel = !QuitRequested; }
};

class DataErrorsTest : public DataConnectionFixture
{
protected:
    // A network share's folder, whose files use the rollback journal: the data file made afresh there
    // (the journal chosen by the caller's JournalForTest).
    void openAfreshOnTheRollbackJournal()
    {
        // The connection is closed before its files are removed. The -wal and -shm files go with
        // the main one because they belong to the old database, and the marker goes so that
        // nothing of the earlier journal choice stays in the folder.
        DataConnection.close();
        for (const QString &file :
             {mainDataFile(), mainDataFile() + QStringLiteral("-wal"),
              mainDataFile() + QStringLiteral("-shm"), dataFolder() + platform::db::journalMarkerName()})
            QFile::remove(file);
        // Opening does not create a missing data file but fails with FileMissing, so the file has
        // to be made first.
        datafiles::createEmptyDataFile(mainDataFile(), datafiles::FileKind::Main);
        Open_Data_Connection();
    }
    // Runs f and hands back a copy of the database error it throws; other exceptions pass through.
    // If nothing is thrown the test is marked as failed and a made-up error of category Other is
    // returned, because the fatal assertions cannot be used in a function that returns a value.
    template <typename F> DbError errorOf(F &&f)
    {
        try {
            f();
        } catch (const DbError &e) {
            return e;
        }
        ADD_FAILURE() << "no database error";
        return DbError(platform::db::ErrorCategory::Other, -1, QString());
    }
    // A failed ASSERT here leaves only this helper and the calling test runs on. The bytes are
    // flushed when the QFile closes at the end of the scope.
    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    int storedVersion()
    {
        return DataConnection.scalar(QStringLiteral("SELECT Version FROM Settings1")).toInt();
    }
    // Waits for "ready" because a test that went on sooner could write before the peer holds the
    // lock, and would then meet no conflict.
    void startHolder(SecondProcess &peer)
    {
        ASSERT_TRUE(peer.start());
        ASSERT_TRUE(peer.waitForLine(QStringLiteral("ready"))) << peer.errorOutput().toStdString();
    }
    // Releases the peer and returns once it has committed and ended. It can be used only once for
    // a peer, since the process is finished afterwards.
    void endHolder(SecondProcess &peer)
    {
        peer.writeLine(QStringLiteral("go on"));
        EXPECT_TRUE(peer.waitForLine(QStringLiteral("done"))) << peer.errorOutput().toStdString();
        ASSERT_TRUE(peer.finish());
        EXPECT_EQ(peer.exitCode(), 0) << peer.errorOutput().toStdString();
    }
};

// What only a data folder of SQLite files has: the server leg leaves out every suite named *InAFolder.
using DataErrorsInAFolder = DataErrorsTest;

TEST_F(DataErrorsInAFolder, EachKindOfErrorGivesItsChoiceAndItsMessage)
{
    struct Case
    {
        const char *name;
        // A function and not a ready error, so that each error is raised in its own turn of the
        // loop; some of them change the shared data or hold a table while they are made.
        std::function<DbError()> make;
        MsgResult answer; // vbOK also stands for "no message" when text is empty
        QString text;
        MsgButtons buttons;
        Choice choice;
    };
    const QString notADatabase = dataFolder() + QStringLiteral("LYDataP1.db");
    // SQLite takes an empty file for a new database, so this one needs content: 36 bytes repeated
    // 40 times make 1440, well past the 100-byte header, which then does not match.
    writeFile(notADatabase, QByteArray("A financial year not archived yet.\r\n").repeated(40));
    const auto missing = [&] {
        Connection c;
        return errorOf([&] { c.open(dataFolder() + QStringLiteral("Gone.db")); });
    };
    const auto notDb = [&] {
        Connection c;
        return errorOf([&] { c.open(notADatabase); });
    };
    const auto duplicate = [&] {
        // The table is emptied so that ANN can be inserted whatever was there. The second insert
        // differs only in case and must still be refused, as the key ignores case.
        DataConnection.execute(QStringLiteral("DELETE FROM Users"));
        insertUser(QStringLiteral("ANN"), false);
        return errorOf([&] { insertUser(QStringLiteral("ann"), false); });
    };
    const auto tableLocked = [&] {
        // A statement still reading the table on the same connection holds it against DROP.
        QSqlQuery reading(QSqlDatabase::database(DataConnection.connectionName(), false));
        // The query shares the connection by its name. Left standing on its first row, it is an
        // unfinished read, and SQLite refuses to drop a table while one is open on the same
        // connection.
        reading.setForwardOnly(true);
        EXPECT_TRUE(reading.exec(QStringLiteral("SELECT Version FROM Settings1")));
        EXPECT_TRUE(reading.next());
        DbError e = errorOf([&] { DataConnection.execute(QStringLiteral("DROP TABLE Settings1")); });
        // Ends the read once the error has been taken. Otherwise Settings1 would stay held for the
        // cases that follow.
        reading.finish();
        return e;
    };
    const auto missingTable = [&] {
        return errorOf([&] { DataConnection.query(QStringLiteral("SELECT x FROM NoSuch")); });
    };
    const auto syntax = [&] { return errorOf([&] { DataConnection.execute(QStringLiteral("UPDATE")); }); };
    const Case cases[] = {
        {"file missing", missing, MsgResult::vbOK, kTextA, MsgButtons::vbOKOnly, Choice::Fatal},
        {"not a database", notDb, MsgResult::vbOK, kTextA, MsgButtons::vbOKOnly, Choice::Fatal},
        {"table locked, Retry", tableLocked, MsgResult::vbRetry, kTableLocked, MsgButtons::vbRetryCancel,
         Choice::Retry},
        {"table locked, Cancel", tableLocked, MsgResult::vbCancel, kTableLocked, MsgButtons::vbRetryCancel,
         Choice::Cancel},
        {"duplicate key", duplicate, MsgResult::vbOK, QString(), MsgButtons::vbOKOnly, Choice::DuplicateKey},
        {"missing table", missingTable, MsgResult::vbOK, QString(), MsgButtons::vbOKOnly, Choice::PassOn},
        {"syntax", syntax, MsgResult::vbOK, QString(), MsgButtons::vbOKOnly, Choice::PassOn},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The error is made before the record is cleared, so only what Handle_Data_Error itself
        // shows is counted.
        const DbError error = c.make();
        messages().clearRecord();
        // An empty text means that no box is expected: no answer is queued and the record must
        // stay empty. The choice alone then tells the caller what to do.
        if (!c.text.isEmpty())
            messages().answer(c.answer, c.text);
        EXPECT_EQ(Handle_Data_Error(error), c.choice);
        messages().verifyAllUsed();
        if (c.text.isEmpty()) {
            EXPECT_TRUE(messages().messages().isEmpty());
            continue;
        }
        ASSERT_EQ(messages().messages().size(), 1);
        const auto shown = messages().last();
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.title, QStringLiteral("Data Access Error"));
        EXPECT_EQ(shown.icon, MsgIcon::vbCritical);
        EXPECT_EQ(shown.buttons, c.buttons);
    }
}

TEST_F(DataErrorsInAFolder, LostConnectionEndsTheProgramAfterTextBAndStoresNothing)
{
    // This has to stand before the file is made afresh, since the file takes its journal from the
    // settings in force at that time.
    const JournalForTest rollbackJournal(platform::db::FolderSettings::Journal::Rollback);
    openAfreshOnTheRollbackJournal();
    frmQuitMain main;
    ASSERT_TRUE(main.load());
    // The quit closes the window registered here, so without this line main would stay loaded and
    // the last checks would fail.
    platform::ui::Forms::setMainForm(&main);
    // The file goes while the connection still has it open. The loss is met only by the unit
    // below, when it tries to write.
    ASSERT_TRUE(QFile::remove(mainDataFile()));

    messages().answer(MsgResult::vbOK, kTextB);
    DataUpdate update(DataConnection, recordLockedQuestion());
    const UnitOutcome outcome = update.run([](TransactionGuard &unit) {
        unit.connection().execute(QStringLiteral("UPDATE Settings1 SET Version = 5"));
    });
    // Fatal goes back to the caller only after the handler has asked for the quit and closed the
    // main window, and no transaction may be left open behind it.
    EXPECT_EQ(outcome, UnitOutcome::Fatal);
    EXPECT_TRUE(QuitRequested);
    EXPECT_FALSE(main.isLoaded()) << "the main window was not closed";
    EXPECT_FALSE(DataConnection.inTransaction());
}

// On a server the connection is made again by the next action and the server keeps every unit whole: a
// lost connection is said in the program's words, as lost, not stored (the server asked), or in doubt,
// never with a backup's advice and never ending the program; outside the handler too, never as a
// run-time error with the server's text.
TEST_F(DataErrorsTest, OnAServerALostConnectionSaysWhatTheServerKeptAndNeverAdvisesABackup)
{
    if (!testsupport::onServerLeg())
        GTEST_SKIP() << "on a server only";
    struct Case
    {
        const char *name;
        QString code;
        QString says;
    };
    // The category is ConnectionLost in all three cases, so only the native code selects the
    // wording. 08006 is PostgreSQL's code for a failed connection; the other two are the program's
    // own constants.
    const Case cases[] = {
        {"lost", QStringLiteral("08006"), QStringLiteral("What was being saved has not been stored.")},
        {"not stored", QString::fromLatin1(platform::db::kUnitNotStoredCode),
         QStringLiteral("The server has been asked: nothing of it was stored, so it has not been posted.")},
        {"in doubt", QString::fromLatin1(platform::db::kUnitInDoubtCode),
         QStringLiteral("Do not enter it again before you have looked for it once the server is back.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DbError error(platform::db::ErrorCategory::ConnectionLost, -1,
                      QStringLiteral("server closed the connection unexpectedly"));
        error.setNativeCode(c.code);
        messages().clearRecord();
        messages().answer(MsgResult::vbOK, c.says);
        // On a server the loss cancels the unit instead of being Fatal, so the program stays open
        // and QuitRequested must remain false.
        EXPECT_EQ(Handle_Data_Error(error), Choice::Cancel);
        messages().verifyAllUsed();
        ASSERT_EQ(messages().messages().size(), 1);
        const QString shown = messages().last().text;
        // Only the part of DataPath before the first # is expected in the message: a path of the
        // form a#b is named as a.
        EXPECT_TRUE(
            shown.startsWith(QStringLiteral("The connection to the server ") + DataPath.section(u'#', 0, 0)))
            << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("backup"))) << shown.toStdString();
        // The word comes from the server's text given to the error above, so finding it would mean
        // that the raw text had reached the user.
        EXPECT_FALSE(shown.contains(QStringLiteral("unexpectedly"))) << shown.toStdString();
        EXPECT_FALSE(QuitRequested);
    }

    // Met outside any unit and let go to the error guard.
    messages().clearRecord();
    messages().answer(MsgResult::vbOK, QStringLiteral("Try again when the server is back."));
    // No DataUpdate is involved here, so the error arrives at the guard unhandled. It must still
    // be put in the program's words and not as a run-time error.
    platform::ui::guarded(nullptr, [] {
        throw DbError(platform::db::ErrorCategory::ConnectionLost, -1,
                      QStringLiteral("terminating connection due to administrator command"));
    });
    messages().verifyAllUsed();
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_FALSE(messages().last().text.contains(QStringLiteral("Run-time error")));
    EXPECT_FALSE(messages().last().text.contains(QStringLiteral("administrator")));
}

// The wait for a server that went away while a unit was being committed: the program's box, Retry to try
// again, Cancel to stop waiting.
TEST_F(DataErrorsTest, TheWaitForTheServerIsAskedAndMayBeCancelled)
{
    const QString server = QStringLiteral("postgresql://office/practice");
    // The user's answer becomes the return value: Retry gives true, so the caller tries again, and
    // Cancel gives false, so it gives up. Each call shows one box, hence two in the record.
    messages().answer(MsgResult::vbRetry, QStringLiteral("Waiting for the server to come back"));
    EXPECT_TRUE(platform::db::waitForServer(server));
    messages().answer(MsgResult::vbCancel, QStringLiteral("Waiting for the server to come back"));
    EXPECT_FALSE(platform::db::waitForServer(server));
    messages().verifyAllUsed();
    ASSERT_EQ(messages().messages().size(), 2);
    EXPECT_TRUE(messages().last().text.contains(server));
    EXPECT_EQ(messages().last().buttons, MsgButtons::vbRetryCancel);
}

TEST_F(DataErrorsTest, TheLockQuestionNamesTheHolderWhereThereIsOne)
{
    struct Case
    {
        QString text;
        QString holder;
        QString named;
    };
    // The holder goes in before the closing full stop: "record locked." with ANN on PC2 becomes
    // "record locked by ANN on PC2." With no holder known the text comes back unchanged.
    const Case cases[] = {
        {recordLockedQuestion().text, QStringLiteral("ANN on PC2"),
         QStringLiteral("Unable to update record, record locked by ANN on PC2.")},
        {accountsLockedQuestion(QStringLiteral("the receipt")).text, QStringLiteral("ANN on PC2"),
         QStringLiteral("Unable to update the receipt, one of the accounts to be updated is locked by ANN on "
                        "PC2.")},
        {recordLockedQuestion().text, QString(), recordLockedQuestion().text},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Naming_Lock_Holder(c.text, c.holder), c.named);
}

// The data file replaced under the program (a year end or a restore run elsewhere): it says so and to start
// again, never that a backup should be restored, which would throw the other's work away.
TEST_F(DataErrorsInAFolder, AFileReplacedUnderTheProgramSaysWhatHappenedAndNeverAdvisesARestore)
{
    const JournalForTest rollbackJournal(platform::db::FolderSettings::Journal::Rollback);
    openAfreshOnTheRollbackJournal();
    frmQuitMain main;
    ASSERT_TRUE(main.load());
    platform::ui::Forms::setMainForm(&main);
    // The replacement is a copy with the same content, moved to the same path. Only the identity
    // of the file has changed, so that is all the program has to notice it by.
    const QString replacement = dataFolder() + QStringLiteral("Replacement.db");
    ASSERT_TRUE(QFile::copy(mainDataFile(), replacement));
    // QFile::rename does not overwrite, so the old file must be gone before the copy can take its
    // name.
    QFile::remove(mainDataFile());
    ASSERT_TRUE(QFile::rename(replacement, mainDataFile()));

    messages().answer(MsgResult::vbOK,
                      QStringLiteral("Your data files have been replaced while Tolvane Law had "
                                     "them open: a year end or a restore"));
    DataUpdate update(DataConnection, recordLockedQuestion());
    const UnitOutcome outcome = update.run([](TransactionGuard &unit) {
        unit.connection().execute(QStringLiteral("UPDATE Settings1 SET Version = 5"));
    });
    messages().verifyAllUsed();
    EXPECT_EQ(outcome, UnitOutcome::Fatal);
    const auto shown = messages().last();
    // The message rightly mentions "a restore" as a possible cause, so the check looks for
    // "restore your", the words of the advice, and not for "restore" alone.
    EXPECT_FALSE(shown.text.contains(QStringLiteral("restore your"), Qt::CaseInsensitive))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(QStringLiteral("Start the program again"))) << shown.text.toStdString();
    EXPECT_EQ(shown.title, QStringLiteral("Data Access Error"));
    EXPECT_TRUE(QuitRequested);
    EXPECT_FALSE(main.isLoaded()) << "the main window was not closed";
    // The old connection may still refer to the removed file. A new one reads the file now at the
    // path, and its version must not be 5, as the unit may not have written to the replacement.
    DataConnection.close();
    Connection check;
    check.open(mainDataFile());
    EXPECT_NE(check.scalar(QStringLiteral("SELECT Version FROM Settings1")).toInt(), 5);
}

// A full disk is not a lost connection: nothing was damaged and nothing needs restoring. It says which
// folder's disk is full, and the write is made again once there is room, or left unsaved.
TEST_F(DataErrorsInAFolder, AFullDiskSaysWhichFolderIsFullAndTheWriteCanBeMadeAgain)
{
    const QString fullText = QStringLiteral("The disk that holds ") +
                             QDir::toNativeSeparators(QFileInfo(mainDataFile()).absolutePath()) +
                             QStringLiteral(" is full.  Nothing has been damaged");
    const QString before = DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toString();
    // The present size of the file in pages. Set as the limit below, it lets writes use the room
    // left in existing pages but makes the first new page fail as a full disk.
    const QString pages = DataConnection.scalar(QStringLiteral("PRAGMA page_count")).toString();
    // Cancel comes first because it leaves the table as it was, so the count taken before the loop
    // still holds for the Retry turn. The other way round, 200 rows would already be there.
    for (const MsgResult answer : {MsgResult::vbCancel, MsgResult::vbRetry}) {
        SCOPED_TRACE(answer == MsgResult::vbRetry ? "Retry" : "Cancel");
        // SQLite's own full database: no page may be added to the file.
        DataConnection.execute(QStringLiteral("PRAGMA max_page_count = ") + pages);
        messages().clearRecord();
        messages().answer(answer, fullText);
        // The whole body runs again at each attempt, so this counter lives outside it. It reaches
        // 2 only in the Retry turn, where the limit is lifted before the rows are written again.
        int attempts = 0;
        DataUpdate update(DataConnection, recordLockedQuestion());
        const UnitOutcome outcome = update.run([&](TransactionGuard &unit) {
            // Room made before the second attempt.
            if (++attempts == 2)
                unit.connection().execute(QStringLiteral("PRAGMA max_page_count = 1000000"));
            // Each name is over 200 characters long, so the 200 rows need more than 40,000 bytes,
            // and the existing pages are not expected to have that much room.
            for (int i = 0; i < 200; ++i)
                unit.connection().execute(
                    QStringLiteral("INSERT INTO Users (UserName, Active, Process) VALUES (?, 0, 0)"),
                    {QStringLiteral("U%1").arg(i) + QString(200, QLatin1Char('u'))});
        });
        messages().verifyAllUsed();
        ASSERT_EQ(messages().messages().size(), 1);
        const auto shown = messages().last();
        EXPECT_FALSE(shown.text.contains(QStringLiteral("restore"))) << shown.text.toStdString();
        EXPECT_EQ(shown.title, QStringLiteral("Data Access Error"));
        EXPECT_EQ(shown.buttons, MsgButtons::vbRetryCancel);
        EXPECT_FALSE(QuitRequested);
        EXPECT_FALSE(DataConnection.inTransaction());
        EXPECT_EQ(DataConnection.scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                  QStringLiteral("ok"));
        if (answer == MsgResult::vbCancel) {
            EXPECT_EQ(outcome, UnitOutcome::Cancelled);
            EXPECT_EQ(DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toString(), before);
        } else {
            // Exactly 200 rows more shows that the rows of the failed first attempt were rolled
            // back before the second one wrote them again.
            EXPECT_EQ(outcome, UnitOutcome::Committed);
            EXPECT_EQ(DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toInt(),
                      before.toInt() + 200);
        }
    }
}

TEST_F(DataErrorsTest, QuitClosesTheMainWindowWithoutItsQuestionsAndWithTheNormalPointer)
{
    frmQuitMain main;
    ASSERT_TRUE(main.load());
    platform::ui::Forms::setMainForm(&main);
    EXPECT_FALSE(main.unload()) << "the fixture's main window should refuse an ordinary exit";
    // Stays in scope to the end of the test, so the busy pointer is on when the quit starts and
    // the quit itself has to take it off.
    const platform::ui::Hourglass busy;
    bool pointerWasNormal = false;
    // The pointer is read at the moment the window reports its unloading. A look after
    // Quit_Program would not tell whether it was normal while the window closed.
    QObject::connect(&main, &platform::ui::Form::unloaded,
                     [&] { pointerWasNormal = !platform::ui::Hourglass::showing(); });
    Quit_Program();
    EXPECT_TRUE(QuitRequested);
    EXPECT_FALSE(main.isLoaded());
    EXPECT_TRUE(pointerWasNormal);
}

TEST_F(DataErrorsTest, DuplicateKeyOfASaveShowsItsOwnMessageOnceAndOfOtherProceduresNothing)
{
    insertUser(QStringLiteral("ANN"), false);
    const QString message = QStringLiteral("This code is already in use.  Record will not be updated.");
    // The first statement succeeds and the second collides with ANN, as the key ignores case.
    // Version 42 must therefore vanish with the rollback, which shows that the unit is undone as a
    // whole.
    const auto body = [&](TransactionGuard &unit) {
        unit.connection().execute(QStringLiteral("UPDATE Settings1 SET Version = 42"));
        unit.connection().execute(QStringLiteral("INSERT INTO Users (UserName) VALUES ('Ann')"));
    };
    messages().answer(MsgResult::vbOK, message);
    // The third argument is the message for a duplicate key. The posting further down is made
    // without one and runs the same body: its outcome is the same but it shows no box.
    DataUpdate save(DataConnection, recordLockedQuestion(), message);
    EXPECT_EQ(save.run(body), UnitOutcome::DuplicateKey);
    messages().verifyAllUsed();
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning!!!!"));
    EXPECT_EQ(messages().last().icon, MsgIcon::vbExclamation);
    EXPECT_NE(storedVersion(), 42) << "the unit was not rolled back";

    messages().clearRecord();
    DataUpdate posting(DataConnection, accountsLockedQuestion(QStringLiteral("transfer")));
    EXPECT_EQ(posting.run(body), UnitOutcome::DuplicateKey);
    EXPECT_TRUE(messages().messages().isEmpty());
}

TEST_F(DataErrorsInAFolder, TableLockedCancelStopsTheUnit)
{
    // The open read makes the DROP fail at every attempt, as it runs on the same connection and is
    // not finished until the unit has ended.
    QSqlQuery reading(QSqlDatabase::database(DataConnection.connectionName(), false));
    reading.setForwardOnly(true);
    ASSERT_TRUE(reading.exec(QStringLiteral("SELECT Version FROM Settings1")));
    ASSERT_TRUE(reading.next());
    int attempts = 0;
    // The answers are used in order: Retry runs the body a second time, then Cancel ends the unit,
    // so attempts is 2 and the table is still there.
    messages().answer(MsgResult::vbRetry, kTableLocked).answer(MsgResult::vbCancel, kTableLocked);
    DataUpdate update(DataConnection, recordLockedQuestion());
    EXPECT_EQ(update.run([&](TransactionGuard &unit) {
        ++attempts;
        unit.connection().execute(QStringLiteral("DROP TABLE Settings1"));
    }),
              UnitOutcome::Cancelled);
    reading.finish();
    EXPECT_EQ(attempts, 2);
    EXPECT_TRUE(DataConnection.tableExists(QStringLiteral("Settings1")));
}

TEST_F(DataErrorsInAFolder, AnErrorNobodyHandlesEndsInAMessageWithItsNumberAndText)
{
    // The same statement is first run outside a unit to learn its error number, so that the
    // message can be checked without a fixed number in the test.
    int number = 0;
    try {
        DataConnection.execute(QStringLiteral("DELETE FROM NoSuch"));
    } catch (const DbError &e) {
        number = e.number();
    }
    ASSERT_NE(number, 0);
    DataUpdate update(DataConnection, recordLockedQuestion());
    messages().answer(MsgResult::vbOK, QStringLiteral("no such table: NoSuch"));
    bool reachedTheEnd = false;
    // The handler passes this error on, so it leaves run and ends at the guard, which shows it.
    // The line after run is therefore not reached.
    platform::ui::guarded(nullptr, [&] {
        update.run(
            [](TransactionGuard &unit) { unit.connection().execute(QStringLiteral("DELETE FROM NoSuch")); });
        reachedTheEnd = true;
    });
    EXPECT_FALSE(reachedTheEnd);
    // "Run-time error " with its closing space is 15 characters long; the number is then looked
    // for in its quotes.
    EXPECT_EQ(messages().last().text.left(15), QStringLiteral("Run-time error "));
    EXPECT_TRUE(messages().last().text.contains(QStringLiteral("'%1'").arg(number)));
}

TEST_F(DataErrorsTest, ALockHeldByAnotherWorkstationIsRetriedTwiceSilentlyThenAsked)
{
    SecondProcess peer(QStringLiteral("common-hold-lock"), {mainDataFile()});
    startHolder(peer);

    const auto question = recordLockedQuestion();
    // The box is shown once for each round of silent attempts. Retry starts a second round and
    // Cancel ends it, so two boxes are expected although the lock is tried more often.
    messages().answer(MsgResult::vbRetry, question.text).answer(MsgResult::vbCancel, question.text);
    int bodies = 0;
    DataUpdate save(DataConnection, question);
    // Counted past the unit's first statement: on the server the lock is met there, not at BEGIN.
    const UnitOutcome outcome = save.run([&](TransactionGuard &unit) {
        unit.connection().execute(QStringLiteral("UPDATE Settings1 SET Version = 7"));
        ++bodies;
    });
    // CancelledAtLock and not Cancelled: the user gave up while waiting for the lock, as opposed
    // to cancelling after some other error.
    EXPECT_EQ(outcome, UnitOutcome::CancelledAtLock);
    EXPECT_EQ(bodies, 0) << "the write lock was never free";
    messages().verifyAllUsed();
    ASSERT_EQ(messages().messages().size(), 2);
    for (const auto &shown : messages().messages()) {
        EXPECT_EQ(shown.text, QStringLiteral("Unable to update record, record locked."));
        EXPECT_EQ(shown.title, QStringLiteral("Data Access Warning"));
        EXPECT_EQ(shown.icon, MsgIcon::vbExclamation);
        EXPECT_EQ(shown.buttons, MsgButtons::vbRetryCancel);
    }
    // The peer commits only now, after the unit was given up. The 99 read below is its value, and
    // a 7 would mean that the cancelled unit had been stored.
    endHolder(peer);
    EXPECT_EQ(storedVersion(), 99) << "only the other workstation's write is stored";
}

TEST_F(DataErrorsTest, RetryAtTheLockQuestionGoesOnOnceTheOtherWorkstationCommits)
{
    SecondProcess peer(QStringLiteral("common-hold-lock"), {mainDataFile()});
    startHolder(peer);

    int questions = 0;
    // This function takes the place of the message box, so the other workstation can be made to
    // commit exactly while the question is open.
    DataUpdate posting(DataConnection, [&] {
        // Only the first question may release the peer, whose process has ended after that.
        // endHolder waits for the commit, so the lock is free when Retry is answered.
        if (++questions == 1)
            endHolder(peer);
        return platform::db::LockAnswer::Retry;
    });
    EXPECT_EQ(posting.run([](TransactionGuard &unit) {
        unit.connection().execute(QStringLiteral("UPDATE Settings1 SET Version = Version + 1"));
    }),
              UnitOutcome::Committed);
    EXPECT_EQ(questions, 1);
    // 99 from the peer plus 1 gives 100, so the retried unit counted on from the committed value
    // and did not overwrite it with one based on older data.
    EXPECT_EQ(storedVersion(), 100);
}

} // namespace

#include "DataErrorsTest.moc"
