// Puts the data files of a backup archive in place of the practice's own ("Restore Data"), then ends the
// program.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "setup/windows/FolderChooser.h"

namespace setup {

class frmRestoreData : public FolderWindow
{
    Q_OBJECT
public:
    frmRestoreData();

    QLabel *lblDrives;
    QComboBox *drvDrives;
    QLabel *lblDirs;
    QLabel *Label1;
    QListWidget *filZipFiles;
    QLabel *lbFile;
    QLineEdit *txtPath;
    QPushButton *cmdOk;

protected:
    bool Form_Load() override;

private:
    void drvDrives_Change(int index);
    void dirDirs_Change() override;
    void filZipFiles_Click(QListWidgetItem *item);
    void cmdOk_Click();
};

// The File menu's "&Restore": refused while other users are active or other windows open; otherwise the
// manager's process is 8 while it asks and, on Yes, shows the window.
void Restore_Data_Files();

} // namespace setup
