/*
 * Lets the manager name a backup and pick its folder, then zips the data files into one archive
 * there. Form_Load fills the drive list and sets the first folder; each folder change comes back
 * through dirDirs_Change, which relists and updates the label. cmdBackup_Click does its questions
 * and disk checks while the data connection is still open, then closes it, takes a hold on the
 * main data file, zips and reopens. Once the name has passed, each way out of that method closes
 * the window.
 */
#include "setup/windows/frmBackupData.h"

#include "common/BackupArchive.h"
#include "common/Compacting.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "platform/files/Disks.h"
#include "platform/files/FileOps.h"
#include "platform/os/Clock.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "setup/windows/FolderChooser.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>

#include <optional>

namespace setup {

namespace ui = platform::ui;
using namespace ui::boxes;

namespace {
namespace backupwindow {

const QString kCrLf = QStringLiteral("\r\n");
// Less room than this on the target (in KB) is refused before anything is written.
constexpr qint64 kLeastFreeKB = 5000;

} // namespace backupwindow
} // namespace

frmBackupData::frmBackupData()
{
    Label1_0 = widgets::named<QLabel>(this, "Label1_0", QStringLiteral("Backup name"));
    txtBackupName = widgets::named<QLineEdit>(this, "txtBackupName");
    Label1_2 = widgets::named<QLabel>(this, "Label1_2", QStringLiteral("Select drive"));
    drvBackupDrive = widgets::named<QComboBox>(this, "drvBackupDrive");
    Label1_1 = widgets::named<QLabel>(this, "Label1_1", QStringLiteral("Select folder"));
    dirDirs = widgets::named<QListWidget>(this, "dirDirs");
    Label1_3 = widgets::named<QLabel>(this, "Label1_3", QStringLiteral("Selected folder"));
    labSelectedFolder = widgets::named<QLabel>(this, "labSelectedFolder");
    Label2 = widgets::named<QLabel>(
        this, "Label2",
        QStringLiteral(
            "Please note that PDF and CSV report files are NOT backed up as part of this operation"));
    cmdBackup = widgets::named<QPushButton>(this, "cmdBackup", QStringLiteral("&Start Backup"));
    cmdCancel = widgets::named<QPushButton>(this, "cmdCancel", QStringLiteral("&Cancel"));
    // Needs dirDirs to exist already, as it is handed to the folder lists here, and has to come
    // before Form_Load's setFolder, which runs the callback attached by this call.
    Follow_Folders(drvBackupDrive);

    setWindowTitle(QStringLiteral("Backup"));
    Label2->setWordWrap(true);
    labSelectedFolder->setWordWrap(true);
    dirDirs->setMinimumHeight(180);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1_0, 0, 0);
    layout->addWidget(txtBackupName, 0, 1, 1, 2);
    layout->addWidget(Label1_2, 1, 0);
    layout->addWidget(drvBackupDrive, 1, 1, 1, 2);
    layout->addWidget(Label1_1, 2, 0, Qt::AlignTop);
    layout->addWidget(dirDirs, 2, 1, 1, 2);
    layout->addWidget(Label1_3, 3, 0);
    layout->addWidget(labSelectedFolder, 3, 1, 1, 2);
    layout->addWidget(Label2, 4, 0, 1, 3);
    layout->addWidget(cmdBackup, 5, 1);
    layout->addWidget(cmdCancel, 5, 2);
    layout->setColumnStretch(1, 1);

    ui::ValidationModel *model = validation();
    model->setCheck(txtBackupName, [this] { return txtBackupName_Validate(); });
    // Cancel must work while the name is empty, so going to it does not set off the name check.
    ui::setCausesValidation(cmdCancel, false);
    model->setCancelButton(cmdCancel);
    // activated comes only from the user's own choice, not from the setCurrentIndex in
    // listFolders. With currentIndexChanged, opening a folder on another volume would lead back
    // into chooseDrive and jump to that volume's root.
    on(drvBackupDrive, &QComboBox::activated, &frmBackupData::drvBackupDrive_Change);
    // itemActivated also comes from the keyboard's activation key, so folders can be opened
    // without the mouse.
    on(dirDirs, &QListWidget::itemActivated, &frmBackupData::dirDirs_DblClick);
    on(cmdBackup, &QPushButton::clicked, &frmBackupData::cmdBackup_Click);
    on(cmdCancel, &QPushButton::clicked, &frmBackupData::cmdCancel_Click);
}

bool frmBackupData::Form_Load()
{
    if (common::Refuse_Unless_Manager())
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    txtBackupName->setText(common::Default_Backup_Name(platform::os::today()));
    // The drive list is filled before setFolder, since listing a folder looks up its drive there
    // and would find nothing in an empty list.
    listDrives(drvBackupDrive);
    // Where the user's own files are: a folder that exists and can be written on every system.
    setFolder(QDir::homePath());
    txtBackupName->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmBackupData::dirDirs_Change()
{
    folders.list();
    const QString &shown = folders.folder();
    // A root already ends in a slash, so "/" stays as it is while "/srv/data" is shown as
    // "/srv/data/".
    labSelectedFolder->setText(QDir(shown).isRoot() ? shown : shown + QLatin1Char('/'));
}

void frmBackupData::drvBackupDrive_Change(int index)
{
    folders.chooseDrive(index);
}

bool frmBackupData::txtBackupName_Validate()
{
    // A name of spaces alone counts as empty; the text in the box itself is left untrimmed.
    if (!txtBackupName->text().trimmed().isEmpty())
        return true;
    MsgBox(QStringLiteral("You must enter a backup name."), MsgButtons::vbOKOnly, MsgIcon::vbInformation,
           QStringLiteral("Warning"));
    return false;
}

void frmBackupData::cmdBackup_Click()
{
    // Asked again at the click, because the checks on the way in say nothing about the time the
    // window has been open.
    if (common::Refuse_Unless_Manager())
        return;
    using namespace backupwindow;
    // Called directly so that the name is tested even when focus has not left the box. This
    // failure keeps the window open for another try.
    if (!txtBackupName_Validate())
        return;
    // Cancel is not enabled again in this method, because from here on each path ends by closing
    // the window.
    cmdCancel->setEnabled(false);
    // The label's text, with its closing slash, is only for the message below; the archive's path
    // is built from the folder itself.
    const QString folder = labSelectedFolder->text();
    const QString currentFolder = folders.folder();
    const QString archive = QDir(currentFolder).filePath(common::Backup_File_Name(txtBackupName->text()));
    const auto finish = [this] { unload(ui::UnloadMode::Code); };

    // Comes before the test for an existing archive, as a drive that cannot be read would look as
    // if it held none.
    if (!Wait_For_Drive(currentFolder))
        return finish();
    // The old archive is only replaced once the new one is whole, so Yes deletes nothing yet.
    if (platform::files::fileExists(archive) &&
        MsgBox(QStringLiteral("Backup file ") + QLatin1Char('"') + txtBackupName->text() + QLatin1Char('"') +
                   QStringLiteral(" already exists in ") + folder + QStringLiteral("   ") + kCrLf +
                   QStringLiteral("Do you want to delete this backup and continue?"),
               MsgButtons::vbYesNo, MsgIcon::vbCritical, QStringLiteral("Warning")) != MsgResult::vbYes)
        return finish();
    // Other users may have come in since the menu's check, while the window was open or a question
    // waited for its answer.
    if (common::Check_Other_Users_Active(common::CurrentUser))
        return finish();
    if (platform::files::isOnOpticalDisc(currentFolder)) {
        MsgBox(QStringLiteral("You cannot backup directly to a writable CD or DVD you will need") + kCrLf +
                   QStringLiteral("to create the backup file on your hard drive first and then") + kCrLf +
                   QStringLiteral("use your CD burning software to write the file to the CD/DVD."),
               MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Warning"));
        MsgBox(QStringLiteral("Backup was NOT completed."), MsgButtons::vbOKOnly, MsgIcon::vbCritical,
               QStringLiteral("Error."));
        return finish();
    }
    // The limit itself is refused: 5000 KB free stops the backup, 5001 KB lets it go on.
    if (platform::files::freeSpaceKB(currentFolder) <= kLeastFreeKB) {
        MsgBox(
            QStringLiteral("There may not be enough space available on the selected drive to create the "
                           "backup.") +
                kCrLf + kCrLf +
                QStringLiteral("Clear some space on the drive or if it is a removeable media device insert a "
                               "blank media.") +
                kCrLf,
            MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Warning"));
        MsgBox(QStringLiteral("Backup was NOT completed."), MsgButtons::vbOKOnly, MsgIcon::vbCritical,
               QStringLiteral("Error."));
        return finish();
    }

    // Held in an optional so that the hourglass can be ended before the result is shown; on an
    // early return it ends with the scope.
    std::optional<ui::Hourglass> busy(std::in_place);
    // The data files are zipped with the program's own connection closed. Both ways out from here
    // call reopen before finish, and a new exit should do the same.
    const common::ClosedDataConnection closed;
    const auto reopen = [&closed] { closed.reopen(); };

    // Nobody comes in from here to the end, where nobody else was in (on a server).
    const auto alone =
        platform::db::PracticeHold::take(datafiles::fileAt(common::DataPath, datafiles::kMainFile),
                                         static_cast<int>(common::ManagerProcess::BackupOrRestore));
    // The second test is reached only when the hold was taken. Either finding leads to a question,
    // not a refusal, so after Yes the zip may run without the hold.
    if (!alone || common::Data_Files_Held_Elsewhere()) {
        MsgResult go;
        {
            // The inner block limits the normal pointer to the question, so the hourglass is back
            // for the zip.
            ui::NormalPointer normal;
            go =
                MsgBox(QStringLiteral("Your Tolvane data files appear to be in use by another application.") +
                           kCrLf + kCrLf +
                           QStringLiteral("It is recommended that no other application is accessing the "
                                          "Tolvane datafiles while taking a backup.  ") +
                           QStringLiteral("The best option would be close all applications accessing Tolvane "
                                          "(e.g Case/Doc management) and try the backup again.") +
                           kCrLf + kCrLf + QStringLiteral("Do you want to continue with the backup?"),
                       MsgButtons::vbYesNo, MsgIcon::vbInformation, QStringLiteral("Backup Warning!"));
        }
        if (go != MsgResult::vbYes) {
            reopen();
            return finish();
        }
    }

    const common::BackupResult result = common::Zip_Data_Files(common::DataPath, archive);
    // Reopened before the result is looked at, so a failed zip also leaves the program connected.
    // alone is still in scope here, which keeps the hold until the method returns.
    reopen();
    // Ends the hourglass before either message box waits for the user.
    busy.reset();
    if (result.ok) {
        MsgBox(QStringLiteral("Backup complete. Details of backup below :-") + kCrLf + kCrLf + archive,
               MsgButtons::vbOKOnly, MsgIcon::vbInformation);
    } else {
        MsgBox(QStringLiteral("An Error has occured, Backup NOT completed.") + kCrLf + kCrLf +
                   QStringLiteral("Zip Error: ") + result.message + kCrLf +
                   QStringLiteral(" File location: ") + archive,
               MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("Error!!!!!!"));
    }
    // The window closes after a failure too, so another attempt starts from the menu and passes
    // its checks again.
    finish();
}

void Backup_Data_Files()
{
    // exec returns only when the window has closed, which keeps the manager's process set for the
    // whole backup.
    Run_Backup_Or_Restore([] { ui::Forms::instance<frmBackupData>()->exec(); });
}

} // namespace setup
