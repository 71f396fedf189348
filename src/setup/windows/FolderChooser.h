// What the backup and restore windows share: the drive list and folder list with which they choose a
// folder, and the guards around them.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QString>

#include <functional>

namespace setup {

// Fills the drive list with the roots of the volumes that can be read now.
void listDrives(QComboBox *drives);

// Shows folder's subfolders (after ".." unless it is a root) and selects its drive in the drive list.
void listFolders(QListWidget *dirs, QComboBox *drives, const QString &folder);

// The folder a double click on item in the folder list of folder opens.
QString openedFolder(const QString &folder, const QListWidgetItem &item);

// Waits while the folder cannot be read ("Unable to read drive ..."); false when the user gives up.
bool Wait_For_Drive(const QString &folder);

// The folder to show once root is chosen in the drive list: root when it can be read (it becomes
// lastReadableRoot), otherwise the last root that could be, or the file system's root.
QString chosenDriveFolder(const QString &root, QString &lastReadableRoot);

// A window's drive list and folder list and the folder they show. shown runs whenever the folder changes,
// for the window to list it (list()) and show what follows from it.
class FolderLists
{
public:
    FolderLists() = default;
    // The lists, once the window has made them.
    void attach(QComboBox *drives, QListWidget *dirs, std::function<void()> shown);

    void show(const QString &folder);
    // The folder list and the drive list for the folder shown.
    void list();
    // The folder list's double click on item (none: nothing).
    void open(const QListWidgetItem *item);
    // The drive list's choice of its index'th root.
    void chooseDrive(int index);
    const QString &folder() const { return current; }

private:
    QComboBox *drives = nullptr;
    QListWidget *dirs = nullptr;
    std::function<void()> shown;
    QString current;
    QString lastReadableRoot;
};

// The backup and the restore window: a folder list and its drive list, the folder they show and Cancel.
class FolderWindow : public platform::ui::Form
{
    Q_OBJECT
public:
    // The folder the folder list shows (as a click in it would set it).
    void setFolder(const QString &folder) { folders.show(folder); }
    QString folder() const { return folders.folder(); }

    QListWidget *dirDirs = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    FolderWindow() : Form(nullptr) {}

    // Once the drive list and the folder list are made: each folder shown is listed by dirDirs_Change.
    void Follow_Folders(QComboBox *drives);
    virtual void dirDirs_Change() = 0;
    void dirDirs_DblClick(QListWidgetItem *item);
    void cmdCancel_Click();

    FolderLists folders;
};

// The File menu's backup and restore: refused unless MANAGER is logged on, while other users are active
// or while other windows are open; otherwise the manager's process is 8 while run runs.
void Run_Backup_Or_Restore(const std::function<void()> &run);

} // namespace setup
