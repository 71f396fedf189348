// The restore window from the File menu: a backup chosen in the file list comes back and the program
// ends; the refusals leave the data files as they are and the program running.
#include "../common/BackupArchiveFixture.h"

#include "platform/zip/Zip.h"
#include "setup/windows/frmRestoreData.h"
#include "support/SecondProcess.h"
#include "widgets/WindowLinks.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cstdio>

using namespace common;
using namespace testsupport;
using setup::frmRestoreData;

namespace {

// Takes Restore_Data_Files from the menu's question through the window to its outcome. The tests
// make a backup, change the data, queue the answers and the window's operator, and only then make
// the call, which uses them up. The outcome is judged by comparing the data files with a snapshot:
// one from before the changes where the restore must succeed, one from after them where it must be
// refused. QuitRequested tells whether the program is to end.
frmRestoreData &window(Form &f)
{
    return static_cast<frmRestoreData &>(f);
}

// Asked before the window appears. The window asks again, with other words, once an archive is
// chosen, so a full restore needs two answers of Yes.
const QString kOverwrite =
    QStringLiteral("Restoring will overwrite your current data. Do you want to continue?");

// Every test starts as the logged-on manager, because the restore turns other users away before it
// asks anything.
class RestoreDataTest : public BackupArchiveFixture
{
protected:
    void SetUp() override
    {
        BackupArchiveFixture::SetUp();
        asStartedByTheProgram();
        CurrentUser = kManagerUser;
        LoginOk = true;
    }
    void backUp() { ASSERT_TRUE(Zip_Data_Files(dataPlace(), backupPath()).ok); }
    // Requires exactly one exact match, so first() is valid. The click goes to the viewport
    // because visualItemRect gives its coordinates there, not in the list widget itself.
    static void clickItem(QListWidget *list, const QString &text)
    {
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    }
    // Expects the full path of the archive, although the window's box shows the bare file name.
    QString confirmation(const QString &archive) const
    {
        return QStringLiteral("File ") + archive +
               QStringLiteral(
                   " selected for restore.\r\n\r\nNB: This will overwrite your current data. Do you want "
                   "to continue?");
    }
};

TEST_F(RestoreDataTest, TheChosenBackupComesBackAndTheProgramEnds)
{
    // Taken before the changes: the files must return to this state, and since changeEverything()
    // follows, a restore that did nothing would fail the comparison.
    const auto backedUp = everyDataFile();
    backUp();
    changeEverything();

    messages().answer(MsgResult::vbYes, kOverwrite);
    modals().next(QStringLiteral("frmRestoreData"), [this](Form &f) {
        frmRestoreData &w = window(f);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Restore Data"));
        w.setFolder(backupFolder());
        clickItem(w.filZipFiles, QFileInfo(backupPath()).fileName());
        // A click in the list fills the box with the name alone; the folder comes from setFolder,
        // and the confirmation below joins the two.
        EXPECT_EQ(w.txtPath->text(), QFileInfo(backupPath()).fileName());
        w.grab().save(tempFile(QStringLiteral("frmRestoreData.png")));
        // Queued in the order they are asked, before the click that raises both.
        messages().answer(MsgResult::vbYes, confirmation(backupPath()));
        messages().answer(MsgResult::vbOK,
                          QStringLiteral("Restore complete. Tolvane Law will now shutdown."));
        click(w.cmdOk);
    });
    // Everything above only prepares; the window's callback runs inside this call.
    setup::Restore_Data_Files();

    EXPECT_EQ(messages().last().title, QStringLiteral("Shutdown"));
    EXPECT_TRUE(QuitRequested);
    expectDataFilesAre(backedUp);
}

TEST_F(RestoreDataTest, RefusalsKeepTheDataFilesAndTheProgram)
{
    backUp();
    changeEverything();
    // Snapshot after the changes, so it differs from the backup and even a restore that was later
    // refused would be noticed.
    const auto current = everyDataFile();
    const QString notABackup = backupFolder() + QStringLiteral("/notes.zip");
    // The file exists and begins like an archive, so it passes the check for a missing file and
    // fails only after the confirmation.
    platform::files::writeFileReplacing(notABackup, "PK not a zip");
    // Only a path: nothing is ever written there.
    const QString missing = backupFolder() + QStringLiteral("/gone.zip");
    // A backup whose main file carries a trigger: refused, and the window says so.
    const QString triggered = backupFolder() + QStringLiteral("/triggered.zip");
    {
        const QString scratch = outputRoot() + QStringLiteral("/triggered");
        const QStringList names{datafiles::kMainFile, datafiles::kArchiveFile};
        platform::files::makeFolder(scratch);
        // The triggered archive starts as a genuine backup, so that the trigger is the one thing
        // setting it apart.
        ASSERT_TRUE(platform::zip::extractEntries(backupPath(), names, scratch).result.ok());
        {
            // The inner block ends the connection's life before the file is packed below.
            platform::db::Connection c;
            c.open(scratch + QLatin1Char('/') + datafiles::kMainFile);
            c.execute(QStringLiteral(
                "CREATE TRIGGER Wipe AFTER UPDATE ON Users BEGIN DELETE FROM Transactions; END"));
        }
        QVector<platform::zip::ZipItem> items;
        // Entries keep their original names inside the archive, without the scratch folder.
        for (const QString &name : names)
            items.push_back({scratch + QLatin1Char('/') + name, name});
        ASSERT_TRUE(platform::zip::writeArchive(triggered, items).ok());
    }

    // The first two cases can be put right by choosing again, so the window stays open. Once the
    // confirmation has been asked, it closes whatever the reason for stopping.
    const struct
    {
        const char *name;
        QString typed;
        QVector<QPair<MsgResult, QString>> answers; // in the order asked after the click
        QString title;                              // of the last message
        bool closes;
    } cases[] = {
        {"nothing chosen",
         {},
         {{MsgResult::vbOK, QStringLiteral("You have not selected a backup file to restore.")}},
         QStringLiteral("No file selected"),
         false},
        {"no such file",
         QStringLiteral("gone.zip"),
         {{MsgResult::vbOK, missing + QStringLiteral(" does not exist.")}},
         QStringLiteral("Warning."),
         false},
        {"No at the confirmation",
         QFileInfo(backupPath()).fileName(),
         {{MsgResult::vbNo, confirmation(backupPath())},
          {MsgResult::vbOK, QStringLiteral("Restore Aborted.")}},
         QStringLiteral("Restore Aborted"),
         true},
        {"not a zip archive",
         QStringLiteral("notes.zip"),
         {{MsgResult::vbYes, confirmation(notABackup)},
          {MsgResult::vbOK, QStringLiteral("Unable to restore selected backup ") + notABackup}},
         QStringLiteral("Warning"),
         true},
        {"a main file with a trigger",
         QStringLiteral("triggered.zip"),
         {{MsgResult::vbYes, confirmation(triggered)},
          {MsgResult::vbOK,
           QStringLiteral(" is not a valid Tolvane backup.\r\n\r\nUnable to restore.\r\n\r\n") +
               datafiles::kMainFile +
               QStringLiteral(" is not a data file of this system: it holds "
                              "the trigger Wipe on Users.")}},
         QStringLiteral("Unable to restore"),
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages().answer(MsgResult::vbYes, kOverwrite);
        modals().next(QStringLiteral("frmRestoreData"), [&](Form &f) {
            frmRestoreData &w = window(f);
            w.setFolder(backupFolder());
            testsupport::typeText(w.txtPath, c.typed);
            // The answers go in after the menu's question has been used and before the click, so
            // they are met in the table's order.
            for (const auto &[answer, text] : c.answers)
                messages().answer(answer, text);
            click(w.cmdOk);
            EXPECT_EQ(messages().last().title, c.title);
            EXPECT_EQ(w.isLoaded(), !c.closes);
            // A window that stayed open has to be closed here for Restore_Data_Files to return.
            if (w.isLoaded())
                click(w.cmdCancel);
        });
        setup::Restore_Data_Files();
        // An answer left over would mean a question was not asked, and it would otherwise be
        // waiting in the next case.
        messages().verifyAllUsed();
        EXPECT_FALSE(QuitRequested);
        expectDataFilesAre(current);
        // A refusal must leave the program with a working connection, not just unchanged files.
        EXPECT_TRUE(DataConnection.isOpen());
    }
}

// args: data file. Another program with the main data file open until told to go.
const bool holderRegistered =
    testsupport::registerPeer(QStringLiteral("setup-restore-holder"), [](const QStringList &args) {
        platform::db::Connection c;
        c.open(args.value(0));
        // Reading a table before reporting ready proves that the file was really opened.
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM Users"));
        testsupport::peerSay(QStringLiteral("ready"));
        // Waits for a line from the test, and the connection lives as long as this function, so
        // the file stays in use until then.
        testsupport::peerListen();
        return 0;
    });

// As the compaction: with another program on the files nothing is restored, the user is told why and
// shown the computers still attached, and the program goes on.
TEST_F(RestoreDataTest, AnotherProgramOnTheFilesRefusesItAndShowsTheAttachedComputers)
{
    backUp();
    changeEverything();
    const auto current = everyDataFile();
    testsupport::SecondProcess holder(QStringLiteral("setup-restore-holder"), {mainDataFile()});
    ASSERT_TRUE(holder.start());
    // Without this wait the restore could start before the other program has the file open, and
    // succeed.
    ASSERT_TRUE(holder.waitForLine(QStringLiteral("ready"))) << holder.errorOutput().toStdString();

    QStringList linked;
    // Stands in for opening linked windows while it is in scope: it notes the name and returns
    // true, so the list of attached devices is recorded.
    const widgets::WindowLinksScope links(
        [&](const QString &name, widgets::LinkKind kind, const QString &) {
            EXPECT_EQ(kind, widgets::LinkKind::Modal);
            linked << name;
            return true;
        },
        {});
    messages().answer(MsgResult::vbYes, kOverwrite);
    modals().next(QStringLiteral("frmRestoreData"), [&](Form &f) {
        frmRestoreData &w = window(f);
        w.setFolder(backupFolder());
        testsupport::typeText(w.txtPath, QFileInfo(backupPath()).fileName());
        messages().answer(MsgResult::vbYes, confirmation(backupPath()));
        messages().answer(MsgResult::vbOK, QStringLiteral("Unable to restore selected backup ") +
                                               backupPath() +
                                               QStringLiteral(" as your data files are locked."));
        click(w.cmdOk);
        EXPECT_EQ(messages().last().title, QStringLiteral("Unable to restore"));
        EXPECT_EQ(messages().last().icon, MsgIcon::vbCritical);
        EXPECT_FALSE(w.isLoaded());
    });
    setup::Restore_Data_Files();
    messages().verifyAllUsed();
    EXPECT_EQ(linked, QStringList{QStringLiteral("frmAttachedDevices")});
    EXPECT_FALSE(QuitRequested);
    EXPECT_TRUE(DataConnection.isOpen());
    // Sent only after the restore has returned, so the file was held throughout the attempt.
    holder.writeLine(QStringLiteral("go"));
    ASSERT_TRUE(holder.finish());
    EXPECT_EQ(holder.exitCode(), 0) << holder.errorOutput().toStdString();
    expectDataFilesAre(current);
}

// No ends it at once: no window is shown and the manager's process code reads 0 afterwards.
TEST_F(RestoreDataTest, NoToTheMenusQuestionShowsNoWindow)
{
    messages().answer(MsgResult::vbNo, kOverwrite);
    setup::Restore_Data_Files();
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning"));
    EXPECT_EQ(messages().last().icon, MsgIcon::vbCritical);
    EXPECT_TRUE(modals().shown().isEmpty());
    EXPECT_EQ(
        DataConnection.scalar(QStringLiteral("SELECT Process FROM Users WHERE UserName = ?"), {kManagerUser})
            .toInt(),
        0);
}

// However it is reached, only MANAGER restores: refused before the process code is set or anything asked.
TEST_F(RestoreDataTest, OnlyTheLoggedOnManagerRestores)
{
    backUp();
    const auto current = everyDataFile();
    asEachNonManager([&] {
        setup::Restore_Data_Files();
        // Exactly one message, the refusal itself; no answer was queued for the overwrite
        // question.
        EXPECT_EQ(messages().messages().size(), 1);
        EXPECT_TRUE(modals().shown().isEmpty());
        EXPECT_EQ(DataConnection
                      .scalar(QStringLiteral("SELECT Process FROM Users WHERE UserName = ?"), {kManagerUser})
                      .toInt(),
                  0);
        expectDataFilesAre(current);
        // Resets the record so that the count of one holds for the next user too.
        messages().clearRecord();
    });
}

} // namespace
