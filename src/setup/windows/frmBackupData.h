// The manager's backup of the data files to a zip archive in a folder of the user's choice ("Backup").
#pragma once

#include "platform/ui/ControlTypes.h"
#include "setup/windows/FolderChooser.h"

namespace setup {

class frmBackupData : public FolderWindow
{
    Q_OBJECT
public:
    frmBackupData();

    QLabel *Label1_0;
    QLineEdit *txtBackupName;
    QLabel *Label1_2;
    QComboBox *drvBackupDrive;
    QLabel *Label1_1;
    QLabel *Label1_3;
    QLabel *labSelectedFolder;
    QLabel *Label2;
    QPushButton *cmdBackup;

protected:
    bool Form_Load() override;

private:
    void drvBackupDrive_Change(int index);
    void dirDirs_Change() override;
    bool txtBackupName_Validate();
    void cmdBackup_Click();
};

// The File menu's "&Backup": refused while other users are active or other windows open; otherwise the
// manager's process is 8 while the window is shown.
void Backup_Data_Files();

} // namespace setup
