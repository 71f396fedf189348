// Puts the data files of a backup archive in place of the practice's own ("Restore Data"), then ends the
// program.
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

class frmRestoreData : public platform::ui::Form
{
    Q_OBJECT
public:
    frmRestoreData();

    // The folder the folder list shows (as a click in it would set it); the file list follows.
    void setFolder(const QString &folder);
    QString folder() const { return folders.folder(); }

    QLabel *lblDrives;
    QComboBox *drvDrives;
    QLabel *lblDirs;
    QListWidget *dirDirs;
    QLabel *Label1;
    QListWidget *filZipFiles;
    QLabel *lbFile;
    QLineEdit *txtPath;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;

protected:
    bool Form_Load() override;

private:
    void drvDrives_Change(int index);
    void dirDirs_DblClick(QListWidgetItem *item);
    void dirDirs_Change();
    void filZipFiles_Click(QListWidgetItem *item);
    void cmdOk_Click();
    void cmdCancel_Click();

    FolderLists folders;
};

// The File menu's "&Restore": refused while other users are active or other windows open; otherwise the
// manager's process is 8 while it asks and, on Yes, shows the window.
void Restore_Data_Files();

} // namespace setup
