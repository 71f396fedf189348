// Where the practice's data files lie: asked at start-up when DataPath.Dat is missing. The user picks a
// mount point and a folder, types a path or browses, or types (pastes) the address of a database server,
// `postgresql://server[:port]/database`; "&Okay" checks the folder, wants the main data file
// in it (or, asked, makes new data files there), writes DataPath.Dat and brings "Tolvane Link.DSN" up to
// date, both in the config folder. Drives are mount points and a network share is a mounted folder.
//
// Below the window, the folder routines that the backup and restore windows use as well.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QString>

class QFileSystemModel;

namespace setup {

class frmFindDataPath : public platform::ui::Form
{
    Q_OBJECT
public:
    frmFindDataPath();

    // Shows the window modally; true when a folder was accepted and DataPath.Dat written.
    static bool choose();

    // True from load until a folder was accepted and both files written.
    bool CancelForm = true;

    QLabel *lblPrompt;
    QLabel *lblDrives;
    QComboBox *drvDrives;
    QLabel *lblDirs;
    QTreeView *dirDirs;
    QLabel *lblPath;
    QLineEdit *txtPath;
    QPushButton *cmdBrowse;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;

    // DataPath.Dat anew, holding the folder as its one line.
    static void Write_Data_Path_File(const QString &folder);
    // Rewrites the data-folder lines of "Tolvane Link.DSN" when the file is there; never makes one.
    static void Update_Link_DSN(const QString &folder);

protected:
    bool Form_Load() override;
    void showEvent(QShowEvent *event) override;

private:
    void drvDrives_Change();
    void dirDirs_Change();
    bool txtPath_Validate();
    void cmdBrowse_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    // The folder list on `folder` (or its nearest folder that exists), without running the handlers.
    void showFolder(const QString &folder);
    void scrollToShownFolder();
    // The drive list on the mount point of `path`, without running its handler.
    void showDriveOf(const QString &path);
    // "&Okay" on a server's address: refused with the reason when it cannot be used, the practice made
    // there (asked) when its database is empty.
    void chooseServer(const QString &server);
    // Writes the place chosen to DataPath.Dat (and the link file, for a folder) and ends the window.
    void keepChoice(const QString &place);
    // Makes the folder and empty data files in it (on a server, their schemas); false after saying why it
    // could not.
    bool makeDataFiles(const QString &folder);

    QFileSystemModel *folders;
    QString lastReadableRoot;
    QString shownFolder;
    bool followShown = false; // keep shownFolder in sight while the model fills in
    bool settingLists = false;
};

// The mount point `path` lies on, ending in "/"; false when the path is not absolute.
bool Get_Drive_Root(const QString &path, QString &root);
// True once the mount point of the path can be read; asks Retry or Cancel while it cannot, and gives false
// when the user cancels.
bool Drive_Is_Ready(const QString &path);
// Whether the path lies on a network file system.
bool Is_Network_Path(const QString &path);
bool Folder_Exists(const QString &path);
// True when the path names a file that can be read (a folder gives false); one trailing "/" is dropped.
bool File_Exists(const QString &path);
// Drops trailing blanks and makes the path end in the folder separator.
void Add_Backslash(QString &path);
// The text up to its first NUL character.
QString Cut_At_Null(const QString &text);
// The folder as an absolute, clean path ending in "/", or "" when it is no acceptable folder (a file, a
// path that is not absolute, a mount point given up on); showMessage says so first. Whether the folder
// exists is not tested here.
QString Validate_Folder(const QString &path, bool showMessage);

} // namespace setup
