// The drive list and folder list with which the backup and restore windows choose a folder.
#pragma once

#include <QString>

class QComboBox;
class QListWidget;
class QListWidgetItem;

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

} // namespace setup
