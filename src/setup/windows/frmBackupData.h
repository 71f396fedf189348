// The manager's backup of the data files to a zip archive in a folder of the user's choice ("Backup").
#pragma once

#include "platform/ui/Form.h"
#include "setup/windows/FolderChooser.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace setup {

class frmBackupData : public platform::ui::Form
{
    Q_OBJECT
public:
    frmBackupData();

    // The folder the folder list shows (as a click in it would set it).
    void setFolder(const QString &folder);
    QString folder() const { return folders.folder(); }

    QLabel *Label1_0;
    QLineEdit *txtBackupName;
    QLabel *Label1_2;
    QComboBox *drvBackupDrive;
    QLabel *Label1_1;
    QListWidget *dirDirs;
    QLabel *Label1_3;
    QLabel *labSelectedFolder;
    QLabel *Label2;
    QPushButton *cmdBackup;
    QPushButton *cmdCancel;

protected:
    bool Form_Load() override;

private:
    void drvBackupDrive_Change(int index);
    void dirDirs_DblClick(QListWidgetItem *item);
    void dirDirs_Change();
    bool txtBackupName_Validate();
    void cmdBackup_Click();
    void cmdCancel_Click();

    FolderLists folders;
};

// The File menu's "&Backup": refused while other users are active or other windows open; otherwise the
// manager's process is 8 while the window is shown.
void Backup_Data_Files();

} // namespace setup
