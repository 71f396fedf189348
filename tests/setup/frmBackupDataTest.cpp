// The backup window as the manager uses it from the File menu: the archive it writes, the old backup of
// the same name, a blank name.
#include "../common/BackupArchiveFixture.h"

#include "platform/files/Disks.h"
#include "platform/zip/Zip.h"
#include "setup/windows/frmBackupData.h"
#include "support/PeerWorkstation.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace common;
using namespace testsupport;
using setup::frmBackupData;

namespace {

// Runs Backup_Data_Files from start to finish and checks the archive, the messages and the state
// left behind. The backup window is modal, so a test first queues a handler for it and the answers
// to the messages, then makes the call; the handler works the window while the call is still
// running, and window() gives it the form under its real type. After the call the tests look for
// the same two things whether the backup ran or was refused: the shared DataConnection open again
// and MANAGER's Process code back at 0.
frmBackupData &window(Form &f)
{
    return static_cast<frmBackupData &>(f);
}

class BackupDataTest : public BackupArchiveFixture
{
protected:
    // Sets the login state that Backup_Data_Files requires; the last test shows that it does
    // nothing for other users.
    void SetUp() override
    {
        BackupArchiveFixture::SetUp();
        CurrentUser = kManagerUser;
        LoginOk = true;
    }
    // Reads the code that marks what MANAGER is busy with. It is 8 while the data files are being
    // archived and 0 otherwise, so a value left behind means that a path out of the backup did not
    // clean up. It needs DataConnection to be open.
    int managerProcess()
    {
        return DataConnection
            .scalar(QStringLiteral("SELECT Process FROM Users WHERE UserName = ?"), {kManagerUser})
            .toInt();
    }
    // Backs up into the backup folder under the name proposed.
    void startInBackupFolder()
    {
        // Only queues the steps; they run when Backup_Data_Files shows the window, so this must be
        // called first. The checks inside apply to each test that uses it.
        modals().next(QStringLiteral("frmBackupData"), [this](Form &f) {
            frmBackupData &w = window(f);
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Backup"));
            EXPECT_EQ(w.txtBackupName->text(), QStringLiteral("Tolvane Backup 15/06/2026"));
            // Sets the folder directly in place of choosing it on screen. The label shows it with
            // a slash at the end, the form in which the messages quote it.
            w.setFolder(backupFolder());
            EXPECT_EQ(w.labSelectedFolder->text(), backupFolder() + QLatin1Char('/'));
            w.grab().save(tempFile(QStringLiteral("frmBackupData.png")));
            // Starts the backup from inside the handler, so the answers to its messages must be
            // queued before Backup_Data_Files is called.
            click(w.cmdBackup);
        });
    }
};

TEST_F(BackupDataTest, WritesTheArchiveWithTheManagersTaskMarkedAndClearsItAfter)
{
    startInBackupFolder();
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("Backup complete. Details of backup below :-\r\n\r\n") + backupPath());
    setup::Backup_Data_Files();

    EXPECT_EQ(messages().last().icon, MsgIcon::vbInformation);
    EXPECT_EQ(messages().last().title, QStringLiteral("Tolvane Law"));
    QStringList stored;
    for (const auto &entry : platform::zip::listEntries(backupPath()).entries)
        stored << entry.name;
    // Compares names and order, so a missing file and an extra one both fail.
    EXPECT_EQ(stored, dataFilesThere());
    // Guards against both lists being empty, which the comparison above would accept.
    EXPECT_GE(stored.size(), 3);
    // The backup closes the connection to archive the files, so it has to be opened again before
    // the program goes on. Fatal, because the next line queries through it.
    ASSERT_TRUE(DataConnection.isOpen());
    EXPECT_EQ(managerProcess(), 0);
    const QString out = outputRoot() + QStringLiteral("/out");
    // Unpacks only the main data file, to a folder of its own, so that it can be opened beside the
    // live one.
    ASSERT_TRUE(platform::zip::extractEntries(backupPath(), {datafiles::kMainFile}, out).result.ok());
    platform::db::Connection backedUp;
    backedUp.open(out + QLatin1Char('/') + datafiles::kMainFile);
    // The archived copy still holds 8 although the live table is back at 0, which proves that the
    // code was written before the files were archived and cleared only afterwards.
    EXPECT_EQ(backedUp.scalar(QStringLiteral("SELECT Process FROM Users WHERE UserName = ?"), {kManagerUser})
                  .toInt(),
              8);
}

TEST_F(BackupDataTest, AnOlderBackupOfTheNameIsKeptOnNoAndReplacedOnYes)
{
    const struct
    {
        MsgResult answer;
        bool replaced;
    } cases[] = {{MsgResult::vbNo, false}, {MsgResult::vbYes, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.replaced ? "Yes" : "No");
        // Plain text in place of a real archive is enough, as only its survival matters. It is
        // written anew on each pass.
        platform::files::writeFileReplacing(backupPath(), "an older backup");
        startInBackupFolder();
        messages().answer(c.answer,
                          QStringLiteral("Backup file \"Tolvane Backup 15/06/2026\" already exists in ") +
                              backupFolder() +
                              QStringLiteral("/   \r\nDo you want to delete this backup and continue?"));
        // After No there is no completion message, so an answer is queued only for Yes.
        if (c.replaced)
            messages().answer(MsgResult::vbOK, QStringLiteral("Backup complete."));
        setup::Backup_Data_Files();
        // Fails if a queued answer was not used, for example when the question about the old file
        // did not appear.
        messages().verifyAllUsed();
        // On No the old content must be intact to the byte; on Yes it must be gone.
        EXPECT_EQ(platform::files::readFile(backupPath()) == "an older backup", !c.replaced);
        EXPECT_TRUE(DataConnection.isOpen());
    }
}

// A folder on a CD or DVD (its mount's drive or file system says so) is refused after the other-users test,
// before anything is written.
TEST_F(BackupDataTest, AFolderOnACdOrDvdIsRefused)
{
    // A mount table holds real paths, so links in the temporary folder's path are resolved before
    // it is written into one.
    const QString folder = QDir(backupFolder()).canonicalPath();
    const QByteArray at = QFile::encodeName(folder);
    // One line is recognised by its device, /dev/sr0, with a file system of auto; the other by its
    // udf file system on an ordinary device name. Each sign has to be enough without the other.
    const struct
    {
        const char *name;
        QByteArray line;
    } cases[] = {
        {"an optical drive", "/dev/sr0 " + at + " auto ro 0 0\n"},
        {"a disc's file system", "/dev/sdb1 " + at + " udf rw 0 0\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = tempFile(QStringLiteral("mounts"));
        // The root entry also covers the folder, so the more specific mount has to be the one that
        // is chosen.
        platform::files::writeFileReplacing(table, "/dev/sda1 / ext4 rw 0 0\n" + c.line);
        // Puts the made-up table in place of the system's while this object lives, so it must be
        // declared before the backup starts and lasts for one pass.
        const platform::files::MountTableScope mounts(table);
        startInBackupFolder();
        messages().answer(
            MsgResult::vbOK,
            QStringLiteral("You cannot backup directly to a writable CD or DVD you will need\r\n"
                           "to create the backup file on your hard drive first and then\r\n"
                           "use your CD burning software to write the file to the CD/DVD."));
        // Two messages follow one another: the reason, then the result. Their answers are queued
        // in that order.
        messages().answer(MsgResult::vbOK, QStringLiteral("Backup was NOT completed."));
        setup::Backup_Data_Files();
        messages().verifyAllUsed();
        const auto &shown = messages().messages();
        // Fatal, because the lines below index the second message from the end.
        ASSERT_GE(shown.size(), 2);
        EXPECT_EQ(shown[shown.size() - 2].icon, MsgIcon::vbInformation);
        EXPECT_EQ(shown[shown.size() - 2].title, QStringLiteral("Warning"));
        EXPECT_EQ(messages().last().icon, MsgIcon::vbCritical);
        EXPECT_EQ(messages().last().title, QStringLiteral("Error."));
        EXPECT_TRUE(QDir(backupFolder()).isEmpty());
        EXPECT_TRUE(DataConnection.isOpen());
        // The refusal comes after the backup has begun, so the process code must be cleared on
        // this way out too.
        EXPECT_EQ(managerProcess(), 0);
    }
}

TEST_F(BackupDataTest, ABlankNameIsRefusedAndCancelWritesNothing)
{
    modals().next(QStringLiteral("frmBackupData"), [this](Form &f) {
        frmBackupData &w = window(f);
        w.setFolder(backupFolder());
        testsupport::clearText(w.txtBackupName);
        // Spaces count as blank, so the name must be trimmed before it is tested.
        testsupport::typeText(w.txtBackupName, QStringLiteral("   "));
        messages().answer(MsgResult::vbOK, QStringLiteral("You must enter a backup name."));
        click(w.cmdBackup);
        EXPECT_EQ(messages().last().title, QStringLiteral("Warning"));
        // A refused name leaves the window open with the focus back in the name box, so that the
        // user can correct it.
        EXPECT_TRUE(w.isLoaded());
        EXPECT_EQ(testsupport::focused(), w.txtBackupName);
        // Closes the window; without it Backup_Data_Files would not return.
        click(w.cmdCancel);
    });
    setup::Backup_Data_Files();
    EXPECT_TRUE(QDir(backupFolder()).isEmpty());
    EXPECT_EQ(managerProcess(), 0);
}

// Another workstation still on the data files once ours is closed: the user is asked, and No writes nothing
// and gives the program its data files back.
TEST_F(BackupDataTest, DataFilesHeldElsewhereAreAskedAboutAndNoWritesNothing)
{
    // Holds the main data file until the end of the test, so it is in use during the whole backup.
    const testsupport::PeerWorkstation peer(mainDataFile(), QStringLiteral("PEERPC"), QStringLiteral("ANN"));
    startInBackupFolder();
    messages().answer(
        MsgResult::vbNo,
        QStringLiteral(
            "Your Tolvane data files appear to be in use by another application.\r\n\r\nIt is "
            "recommended that no other application is accessing the Tolvane datafiles while taking "
            "a backup.  The best option would be close all applications accessing Tolvane (e.g "
            "Case/Doc management) and try the backup again.\r\n\r\nDo you want to continue with "
            "the backup?"));
    setup::Backup_Data_Files();

    EXPECT_EQ(messages().last().title, QStringLiteral("Backup Warning!"));
    // The question comes before the archive is created, so No must not leave even an empty file.
    EXPECT_FALSE(QFile::exists(backupPath()));
    // Our own connection was closed before the question could be asked, so answering No has to
    // open it again.
    ASSERT_TRUE(DataConnection.isOpen());
    EXPECT_EQ(managerProcess(), 0);
}

// However it is reached, only MANAGER backs up: the refusal comes before the guards and the process code.
TEST_F(BackupDataTest, OnlyTheLoggedOnManagerBacksUp)
{
    // Runs the same checks for each login state that is not a logged-on MANAGER.
    asEachNonManager([&] {
        setup::Backup_Data_Files();
        // The window must not appear at all; no handler is queued for it here.
        EXPECT_TRUE(modals().shown().isEmpty());
        EXPECT_EQ(managerProcess(), 0);
        EXPECT_TRUE(QDir(backupFolder()).isEmpty());
    });
}

} // namespace
