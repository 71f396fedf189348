/*
 * Lets the user pick a zip archive by drive, folder and file, puts its data files in place of the
 * current ones and then ends the program. Restore_Data_Files asks a first question and runs the
 * window, Form_Load refuses or sets the starting folder, and cmdOk_Click joins folder and file
 * name, asks again and hands the path to common::Restore_Backup_Archive. The folder lives in
 * folders and the file name in txtPath, so the two must change together: dirDirs_Change empties
 * the name whenever it lists a folder. The rights are tested on loading and again on Restore.
 */
#include "setup/windows/frmRestoreData.h"

#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "common/RestoreArchive.h"
#include "datafiles/InitialData.h"
#include "platform/files/FileOps.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "setup/windows/FolderChooser.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/WindowLinks.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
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
namespace restorewindow {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace restorewindow
} // namespace

frmRestoreData::frmRestoreData()
{
    lblDrives = widgets::named<QLabel>(this, "lblDrives", QStringLiteral("Drives:"));
    drvDrives = widgets::named<QComboBox>(this, "drvDrives");
    lblDirs = widgets::named<QLabel>(this, "lblDirs", QStringLiteral("Folders:"));
    dirDirs = widgets::named<QListWidget>(this, "dirDirs");
    Label1 = widgets::named<QLabel>(this, "Label1", QStringLiteral("Backup zip files:"));
    filZipFiles = widgets::named<QListWidget>(this, "filZipFiles");
    lbFile = widgets::named<QLabel>(this, "lbFile", QStringLiteral("Backup file to restore:"));
    txtPath = widgets::named<QLineEdit>(this, "txtPath");
    cmdOk = widgets::named<QPushButton>(this, "cmdOk", QStringLiteral("&Restore"));
    cmdCancel = widgets::named<QPushButton>(this, "cmdCancel", QStringLiteral("&Cancel"));
    // Takes the pointer to the drive list, so drvDrives has to be created before this call.
    Follow_Folders(drvDrives);

    setWindowTitle(QStringLiteral("Restore Data"));
    dirDirs->setMinimumHeight(180);
    filZipFiles->setMinimumHeight(180);

    auto *layout = new QGridLayout(this);
    // Folders and zip files stand side by side in rows 2 and 3; the path below them spans both
    // columns.
    layout->addWidget(lblDrives, 0, 0);
    layout->addWidget(drvDrives, 1, 0);
    layout->addWidget(lblDirs, 2, 0);
    layout->addWidget(dirDirs, 3, 0);
    layout->addWidget(Label1, 2, 1);
    layout->addWidget(filZipFiles, 3, 1);
    layout->addWidget(lbFile, 4, 0, 1, 2);
    layout->addWidget(txtPath, 5, 0, 1, 2);
    auto *buttons = widgets::buttonRow({}, {cmdOk, cmdCancel});
    layout->addLayout(buttons, 6, 0, 1, 2);

    ui::ValidationModel *model = validation();
    model->setDefaultButton(cmdOk);
    model->setCancelButton(cmdCancel);
    // QComboBox::activated comes from a choice by the user and not from a change made in code, so
    // filling the drive list in Form_Load does not run drvDrives_Change.
    on(drvDrives, &QComboBox::activated, &frmRestoreData::drvDrives_Change);
    on(dirDirs, &QListWidget::itemActivated, &frmRestoreData::dirDirs_DblClick);
    on(filZipFiles, &QListWidget::itemClicked, &frmRestoreData::filZipFiles_Click);
    on(cmdOk, &QPushButton::clicked, &frmRestoreData::cmdOk_Click);
    on(cmdCancel, &QPushButton::clicked, &frmRestoreData::cmdCancel_Click);
}

namespace {

// A new data file has nothing to lose, and nobody has logged in to it yet.
bool refusedRestore()
{
    // The order matters: on a new data file the && stops at its first half, so
    // Refuse_Unless_Manager is not called at all. On a file already in use the answer is that of
    // the manager test, where true means refused.
    return !datafiles::Is_New_Data_File(common::DataConnection) && common::Refuse_Unless_Manager();
}

} // namespace

bool frmRestoreData::Form_Load()
{
    // Tested before any control is filled; false reports to the caller that the form did not load.
    if (refusedRestore())
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    listDrives(drvDrives);
    setFolder(QDir::homePath());
    return true;
}

// Rebuilds what depends on the folder: the folder list, the zip files in it and the chosen name.
void frmRestoreData::dirDirs_Change()
{
    folders.list();
    filZipFiles->clear();
    // The name filter ignores case, as QDir does unless told otherwise, so DATA.ZIP is listed
    // beside data.zip.
    filZipFiles->addItems(
        QDir(folders.folder())
            .entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    // A name left over from the previous folder would be joined to the new one: a.zip picked in /x
    // would become /y/a.zip after a move to /y.
    txtPath->clear();
}

void frmRestoreData::drvDrives_Change(int index)
{
    folders.chooseDrive(index);
}

void frmRestoreData::filZipFiles_Click(QListWidgetItem *item)
{
    // Puts in the bare name without its folder; cmdOk_Click adds the folder later.
    if (item)
        txtPath->setText(item->text());
}

void frmRestoreData::cmdOk_Click()
{
    // Repeated here because this is the step that overwrites data. A refusal leaves the window
    // open and the files untouched.
    if (refusedRestore())
        return;
    using namespace restorewindow;
    if (txtPath->text().isEmpty()) {
        MsgBox(QStringLiteral("You have not selected a backup file to restore."), MsgButtons::vbOKOnly,
               MsgIcon::vbInformation, QStringLiteral("No file selected"));
        return;
    }
    // A typed full path stands as it is; a bare name is looked for in the folder shown.
    const QString archive = QDir(folders.folder()).filePath(txtPath->text());
    // The *.zip filter applies to the list alone. A typed name with another ending passes here if
    // the file exists, and it is Restore_Backup_Archive that judges the contents.
    if (!platform::files::fileExists(archive)) {
        MsgBox(archive + QStringLiteral(" does not exist."), MsgButtons::vbOKOnly, MsgIcon::vbExclamation,
               QStringLiteral("Warning."));
        return;
    }
    // The second question, this time with the full path. An answer other than Yes counts as no and
    // closes the window, whereas an empty name or an absent file leaves it open for another try.
    if (MsgBox(QStringLiteral("File ") + archive + QStringLiteral(" selected for restore.") + kCrLf + kCrLf +
                   QStringLiteral("NB: This will overwrite your current data. Do you want to continue?"),
               MsgButtons::vbYesNo, MsgIcon::vbQuestion, QStringLiteral("Confirm")) != MsgResult::vbYes) {
        MsgBox(QStringLiteral("Restore Aborted."), MsgButtons::vbOKOnly, MsgIcon::vbInformation,
               QStringLiteral("Restore Aborted"));
        unload(ui::UnloadMode::Code);
        return;
    }

    // Held in an optional so that it can be ended before the switch: the message boxes there
    // should not appear under a busy pointer. If the restore throws, leaving the scope ends it as
    // well.
    std::optional<ui::Hourglass> busy(std::in_place);
    const common::RestoreResult result = common::Restore_Backup_Archive(archive, common::Restore_Folder());
    busy.reset();
    switch (result.outcome) {
    case common::RestoreOutcome::Restored:
        // Only now is every file in place; there is no way back to the files as they were.
        MsgBox(QStringLiteral("Restore complete. ") + ui::productName() +
                   QStringLiteral(" will now shutdown."),
               MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Shutdown"));
        // Closes the window before quitting, and the return below keeps the unload after the
        // switch from running a second time.
        unload(ui::UnloadMode::Code);
        common::Quit_Program();
        return;
    // Each refusal says why, after the usual text.
    case common::RestoreOutcome::Unreadable:
        MsgBox(QStringLiteral("Unable to restore selected backup ") + archive + kCrLf + kCrLf +
                   result.message,
               MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Warning"));
        break;
    case common::RestoreOutcome::NotValidBackup:
        MsgBox(QStringLiteral("Backup file ") + archive + QStringLiteral(" is not a valid Tolvane backup.") +
                   kCrLf + kCrLf + QStringLiteral("Unable to restore.") + kCrLf + kCrLf + result.message,
               MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("Unable to restore"));
        break;
    // As the compaction: nothing is replaced under another program, which is told to leave, and the
    // computers still attached are shown.
    case common::RestoreOutcome::Locked:
        // This text is fixed and leaves out result.message, unlike the boxes of the other
        // refusals.
        MsgBox(
            QStringLiteral("Unable to restore selected backup ") + archive +
                QStringLiteral(" as your data files are locked.") + kCrLf + kCrLf +
                QStringLiteral("If you are using a third party application such as Case Managment that "
                               "accesses Tolvane ") +
                QStringLiteral("it may be locking the data files.  Get the users of the Case Management to "
                               "exit it and try again.") +
                kCrLf + kCrLf +
                QStringLiteral("If you still cannot restore the data files restart your server."),
            MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("Unable to restore"));
        widgets::openLinkedWindow(QStringLiteral("frmAttachedDevices"), widgets::LinkKind::Modal);
        break;
    case common::RestoreOutcome::NotEnoughSpace:
    // Shares the box of NotEnoughSpace; result.message tells the two apart.
    case common::RestoreOutcome::Failed:
        MsgBox(QStringLiteral("Unable to restore selected backup ") + archive + kCrLf + kCrLf +
                   result.message,
               MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("Unable to restore"));
        break;
    }
    // Reached after every outcome but Restored, so another attempt means opening the window again.
    unload(ui::UnloadMode::Code);
}

void Restore_Data_Files()
{
    // The question is asked inside the callback, so it comes up only if Run_Backup_Or_Restore gets
    // as far as running it. The file is not known yet at this point; cmdOk_Click asks again with
    // its name.
    Run_Backup_Or_Restore([] {
        if (MsgBox(QStringLiteral("Restoring will overwrite your current data. Do you want to continue?"),
                   MsgButtons::vbYesNo, MsgIcon::vbCritical, QStringLiteral("Warning")) == MsgResult::vbYes)
            ui::Forms::instance<frmRestoreData>()->exec();
    });
}

} // namespace setup
