/*
 * Keeps a drive list and a folder list in step with one current folder, so that a window can
 * browse the disk. A double click or a drive choice ends in FolderLists::show, which stores the
 * path and runs the attached callback; that callback calls list() to refill both widgets. attach
 * has to come before show, which runs the callback without testing that there is one.
 * Run_Backup_Or_Restore puts the manager, other-user and open-window checks around a window's run.
 */
#include "setup/windows/FolderChooser.h"

#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/files/FileOps.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QStorageInfo>

namespace setup {

using namespace platform::ui::boxes;

void listDrives(QComboBox *drives)
{
    drives->clear();
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            drives->addItem(volume.rootPath());
    }
}

void listFolders(QListWidget *dirs, QComboBox *drives, const QString &folder)
{
    const QDir here(folder);
    dirs->clear();
    if (!here.isRoot())
        dirs->addItem(QStringLiteral(".."));
    dirs->addItems(here.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    const int at = drives->findText(QStorageInfo(folder).rootPath());
    // findText gives -1 for a volume that is not in the list; the drive selected before then stays
    // selected.
    if (at >= 0)
        drives->setCurrentIndex(at);
}

QString openedFolder(const QString &folder, const QListWidgetItem &item)
{
    // ".." names the parent here as it does to the file system.
    return QDir(folder).absoluteFilePath(item.text());
}

bool Wait_For_Drive(const QString &folder)
{
    while (!platform::files::folderExists(folder) || !QStorageInfo(folder).isReady()) {
        if (MsgBox(QStringLiteral("Unable to read drive ") + folder + QStringLiteral("     "),
                   MsgButtons::vbRetryCancel, MsgIcon::vbInformation,
                   QStringLiteral("Disk Error")) != MsgResult::vbRetry)
            return false;
    }
    return true;
}

QString chosenDriveFolder(const QString &root, QString &lastReadableRoot)
{
    if (Wait_For_Drive(root)) {
        lastReadableRoot = root;
        return root;
    }
    return lastReadableRoot.isEmpty() ? QDir::rootPath() : lastReadableRoot;
}

void FolderLists::attach(QComboBox *driveList, QListWidget *folderList, std::function<void()> onShown)
{
    drives = driveList;
    dirs = folderList;
    shown = std::move(onShown);
}

void FolderWindow::Follow_Folders(QComboBox *drives)
{
    folders.attach(drives, dirDirs, [this] { dirDirs_Change(); });
}

void FolderWindow::dirDirs_DblClick(QListWidgetItem *item)
{
    folders.open(item);
}

void FolderWindow::cmdCancel_Click()
{
    unload(platform::ui::UnloadMode::Code);
}

void FolderLists::show(const QString &folder)
{
    // cleanPath folds the ".." that openedFolder leaves in: opening ".." from /data/a arrives as
    // /data/a/.. and is stored as /data.
    current = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    shown();
}

void FolderLists::list()
{
    listFolders(dirs, drives, current);
}

void FolderLists::open(const QListWidgetItem *item)
{
    if (!item)
        return;
    // openedFolder builds the path before show runs, because the refill that follows clears the
    // list and deletes item.
    show(openedFolder(current, *item));
}

void FolderLists::chooseDrive(int index)
{
    const QString root = drives->itemText(index);
    if (root.isEmpty())
        return;
    show(chosenDriveFolder(root, lastReadableRoot));
}

void Run_Backup_Or_Restore(const std::function<void()> &run)
{
    if (common::Refuse_Unless_Manager())
        return;
    if (common::Check_Other_Users_Active(common::CurrentUser) || common::Check_No_Other_Windows(true, 1))
        return;
    // Set only after both checks have passed, so a refusal leaves the process as it was.
    common::Set_Manager_Process(common::ManagerProcess::BackupOrRestore);
    run();
    common::Set_Manager_Process(common::ManagerProcess::None);
}

} // namespace setup
