/*
 * Lets the user say where the data files lie and records that place. The mount-point list, the
 * folder tree and the path box show one place in three ways: a user's change in a list is copied
 * to the box, and leaving the box brings the lists after it, with settingLists raised meanwhile so
 * that the handlers do not answer each other. Okay reads the box alone and takes either the folder
 * branch or the server branch. Both end in keepChoice(), which alone clears CancelForm and closes
 * with FolderChosen. The free functions at the end do the path checks without touching the window.
 */
#include "setup/windows/frmFindDataPath.h"

#include "common/Globals.h"
#include "common/StartUp.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "datafiles/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerAddress.h"
#include "platform/files/AnsiText.h"
#include "platform/files/Disks.h"
#include "platform/files/FileOps.h"
#include "platform/os/Folders.h"
#include "platform/runtime/Text.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/ShellLaunchers.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTreeView>

namespace setup {

namespace ui = platform::ui;
using platform::runtime::vbCrLf;
using namespace ui::boxes;

namespace {

// choose() counts every result but FolderChosen as no choice, so a window closed in some other way
// reads as cancelled.
enum : int { FolderCancelled = 0, FolderChosen = 1 };

const QString kFolderWarningTitle = QStringLiteral("Warning.");

// The path itself when it exists, else the nearest folder above it that does.
QString nearestExisting(const QString &path)
{
    // With only "/srv" there, "/srv/books/new" is tried as it stands, then as "/srv/books", then
    // "/srv", which is returned. The test for "/" ends the climb at the top.
    QString p = QDir::cleanPath(path);
    while (!QFileInfo::exists(p) && p != QStringLiteral("/"))
        p = QFileInfo(p).path();
    return p;
}

// Gives mount points one spelling, since they are compared as plain text in mountPointList() and
// showDriveOf(): "/mnt/usb" becomes "/mnt/usb/", while "/" stays as it is.
QString withTrailingSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// The mount points that hold folders (not the files some containers mount one by one), in order.
QStringList mountPointList()
{
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || !QFileInfo(volume.rootPath()).isDir())
            continue;
        const QString root = withTrailingSlash(volume.rootPath());
        // showDriveOf() finds an entry by its text, so a root reported twice must still give one
        // entry.
        if (!roots.contains(root))
            roots << root;
    }
    roots.sort();
    return roots;
}

// A server to be known by its certificate and known by none here yet: the certificate it shows, fetched by a
// handshake that sends nothing else, is shown to the manager and kept only on Yes (No is the default).
// True where there is nothing to learn, or none could be fetched: the check that follows says why.
bool serverCertificateAccepted(const QString &server)
{
    if (!platform::db::serverCertificateToLearn(server))
        return true;
    platform::db::ServerCertificate certificate;
    try {
        certificate = platform::db::fetchServerCertificate(server);
    } catch (const platform::db::DbError &) {
        return true;
    }
    const QString shown = platform::db::shownServerAddress(server);
    if (!certificate.selfSigned) {
        MsgBox(
            QStringLiteral("The database server") + vbCrLf + vbCrLf + shown + vbCrLf + vbCrLf +
                QStringLiteral("shows a certificate issued by an authority, which this computer cannot keep "
                               "as the server's own. Put the authority's root certificate on this computer "
                               "and name it in the address with sslrootcert=: the server's certificate and "
                               "its name are then checked against it (sslmode=verify-full)."),
            MsgButtons::vbOKOnly, MsgIcon::vbExclamation, kFolderWarningTitle);
        return false;
    }
    if (MsgBox(
            QStringLiteral("This computer has not used the database server") + vbCrLf + vbCrLf + shown +
                vbCrLf + vbCrLf +
                QStringLiteral("before. The certificate it shows has the SHA-256 fingerprint") + vbCrLf +
                vbCrLf + certificate.fingerprint + vbCrLf + vbCrLf +
                QStringLiteral("Ask whoever looks after the server to read its certificate's fingerprint "
                               "(openssl x509 -in server.crt -noout -fingerprint -sha256) and compare the "
                               "two. Answer Yes only if they are the same: the certificate is then kept on "
                               "this computer, and nothing is ever sent to a server at this address that "
                               "shows another. Nothing but the handshake has been sent to it yet.") +
                vbCrLf + vbCrLf + QStringLiteral("Keep this certificate and go on?"),
            MsgButtons::vbYesNo, MsgIcon::vbQuestion, kFolderWarningTitle,
            MsgDefault::vbDefaultButton2) != MsgResult::vbYes)
        return false;
    // A certificate that cannot be stored counts as a refusal, so chooseServer() does not go on to
    // the database on an answer that was not kept.
    try {
        platform::db::keepServerCertificate(server, certificate);
    } catch (const platform::runtime::Error &error) {
        MsgBox(QStringLiteral("Unable to keep the server's certificate.") + vbCrLf + vbCrLf +
                   error.description(),
               MsgButtons::vbOKOnly, MsgIcon::vbCritical, kFolderWarningTitle);
        return false;
    }
    return true;
}

} // namespace

frmFindDataPath::frmFindDataPath()
    : Form(nullptr), lblPrompt(widgets::named<QLabel>(this, "lblPrompt",
                                                      QStringLiteral("Enter or select the path to the ") +
                                                          ui::productName() + QStringLiteral(" data files"))),
      lblDrives(widgets::named<QLabel>(this, "lblDrives", QStringLiteral("Drives:"))),
      drvDrives(widgets::named<QComboBox>(this, "drvDrives")),
      lblDirs(widgets::named<QLabel>(this, "lblDirs", QStringLiteral("Folders:"))),
      dirDirs(widgets::named<QTreeView>(this, "dirDirs")),
      lblPath(widgets::named<QLabel>(this, "lblPath", QStringLiteral("Path:"))),
      txtPath(widgets::named<QLineEdit>(this, "txtPath")),
      cmdBrowse(widgets::named<QPushButton>(this, "cmdBrowse", QStringLiteral("&Browse"))),
      cmdOk(widgets::named<QPushButton>(this, "cmdOk", QStringLiteral("&Okay"))),
      cmdCancel(widgets::named<QPushButton>(this, "cmdCancel", QStringLiteral("&Cancel"))),
      folders(new QFileSystemModel(this))
{
    setWindowTitle(ui::productName() + QStringLiteral(" Data Path"));
    lblDrives->setBuddy(drvDrives);
    lblDirs->setBuddy(dirDirs);
    lblPath->setBuddy(txtPath);
    txtPath->setPlaceholderText(
        QStringLiteral("A folder, or a database server: postgresql://server/database"));
    txtPath->setToolTip(QStringLiteral("A data folder, or the address of the practice's database on a "
                                       "PostgreSQL server: postgresql://server[:port]/database"));

    // Without watchers the tree costs less to open, but a folder made elsewhere after its parent
    // was read does not appear by itself.
    folders->setOption(QFileSystemModel::DontWatchForChanges);
    folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // The view is given no root index, so "/" itself is the top row and a folder anywhere below it
    // can be reached through its parents, as showFolder() does.
    folders->setRootPath(QStringLiteral("/"));
    dirDirs->setModel(folders);
    // The model also has columns for size, type and date; only column 0, the name, is of use here.
    for (int column = 1; column < folders->columnCount(); ++column)
        dirDirs->hideColumn(column);
    dirDirs->setHeaderHidden(true);
    dirDirs->setSortingEnabled(true);
    dirDirs->sortByColumn(0, Qt::AscendingOrder);

    auto *layout = new QGridLayout(this);
    layout->addWidget(lblPrompt, 0, 0, 1, 2);
    layout->addWidget(lblDrives, 1, 0, 1, 2);
    layout->addWidget(drvDrives, 2, 0, 1, 2);
    layout->addWidget(lblDirs, 3, 0, 1, 2);
    layout->addWidget(dirDirs, 4, 0, 1, 2);
    layout->addWidget(lblPath, 5, 0, 1, 2);
    layout->addWidget(txtPath, 6, 0);
    layout->addWidget(cmdBrowse, 6, 1);
    auto *buttons = widgets::buttonRow({}, {cmdOk, cmdCancel});
    layout->addLayout(buttons, 7, 0, 1, 2);
    layout->setRowStretch(4, 1);
    resize(520, 440);

    ui::ValidationModel *model = validation();
    model->setCheck(txtPath, [this] { return txtPath_Validate(); });
    model->setDefaultButton(cmdOk);
    model->setCancelButton(cmdCancel);
    // Going to Cancel does not run txtPath_Validate(), so nothing typed is looked up on the disk
    // just to close the window.
    ui::setCausesValidation(cmdCancel, false);
    on(drvDrives, &QComboBox::currentIndexChanged, &frmFindDataPath::drvDrives_Change);
    // Must come after setModel(), which gives the view a new selection model; a connection made to
    // the earlier one would hear nothing.
    on(dirDirs->selectionModel(), &QItemSelectionModel::currentChanged, &frmFindDataPath::dirDirs_Change);
    on(cmdBrowse, &QPushButton::clicked, &frmFindDataPath::cmdBrowse_Click);
    on(cmdOk, &QPushButton::clicked, &frmFindDataPath::cmdOk_Click);
    on(cmdCancel, &QPushButton::clicked, &frmFindDataPath::cmdCancel_Click);
    // The folders come in from the model's own thread and are sorted as they come: until the user moves in
    // the tree, it keeps the folder shown in sight.
    connect(folders, &QFileSystemModel::directoryLoaded, this, [this] { scrollToShownFolder(); });
    connect(folders, &QAbstractItemModel::layoutChanged, this, [this] { scrollToShownFolder(); });
    connect(folders, &QAbstractItemModel::rowsInserted, this, [this] { scrollToShownFolder(); });
    // Expanding done by showFolder() sends the same signals as the user's clicks, and settingLists
    // tells them apart. The scroll bar's actionTriggered comes from user actions and not from the
    // value that scrollTo() sets, so the tree's own scrolling does not end the following.
    const auto userMoved = [this] {
        if (!settingLists)
            followShown = false;
    };
    connect(dirDirs, &QTreeView::expanded, this, userMoved);
    connect(dirDirs, &QTreeView::collapsed, this, userMoved);
    connect(dirDirs->verticalScrollBar(), &QAbstractSlider::actionTriggered, this, userMoved);
}

void frmFindDataPath::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    // Before the window is shown the tree has no height to scroll in.
    scrollToShownFolder();
}

bool frmFindDataPath::choose()
{
    return ui::Forms::instance<frmFindDataPath>()->exec() == FolderChosen;
}

// A new user is offered the default data folder; the lists open on it, or on what exists of it.
bool frmFindDataPath::Form_Load()
{
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    CancelForm = true;

    // Clearing and filling the list both change its current index. Without the flag
    // drvDrives_Change() would run for them, overwrite the path and perhaps ask about a drive
    // nobody picked.
    settingLists = true;
    drvDrives->clear();
    drvDrives->addItems(mountPointList());
    settingLists = false;

    const QString offered = platform::os::defaultDataFolder();
    showFolder(offered);
    showDriveOf(offered);
    // Gives drvDrives_Change() a mount point to fall back on before the user has picked one. If
    // none is found the string stays empty and "/" is used there.
    Get_Drive_Root(offered, lastReadableRoot);
    txtPath->setText(offered);
    txtPath->selectAll();
    txtPath->setFocus(Qt::OtherFocusReason);
    return true;
}

// Selects the nearest existing folder, opens its parents up to "/", then the folder itself. For
// "/srv/books/new" with only "/srv/books" there, shownFolder is "/srv/books" and the loop expands
// "/srv", then "/". The scroll made here may come before the model has read all the rows, so
// followShown stays on and scrollToShownFolder() repeats it as they arrive.
void frmFindDataPath::showFolder(const QString &folder)
{
    shownFolder = nearestExisting(folder);
    followShown = true;
    const QModelIndex index = folders->index(shownFolder);
    settingLists = true;
    dirDirs->setCurrentIndex(index);
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
        dirDirs->expand(above);
    dirDirs->expand(index);
    dirDirs->scrollTo(index, QAbstractItemView::PositionAtCenter);
    settingLists = false;
}

// Runs each time the model loads, sorts or inserts rows, and once when the window is shown. It
// does nothing after the user has moved in the tree.
void frmFindDataPath::scrollToShownFolder()
{
    if (!followShown || shownFolder.isEmpty())
        return;
    // Looked up afresh by path, because rows shift while folders load and are sorted, and a stored
    // index could point to another folder. The comparison with the current index keeps the view
    // from being pulled away from a different selection.
    const QModelIndex index = folders->index(shownFolder);
    if (index.isValid() && index == dirDirs->currentIndex()) {
        // scrollTo() can expand closed parents, which would otherwise count as a move by the user
        // and switch followShown off.
        settingLists = true;
        dirDirs->scrollTo(index, QAbstractItemView::PositionAtCenter);
        settingLists = false;
    }
}

void frmFindDataPath::showDriveOf(const QString &path)
{
    QString root;
    if (!Get_Drive_Root(path, root))
        return;
    settingLists = true;
    int at = drvDrives->findText(root);
    // The mount point may have appeared since the list was filled, or been left out by
    // mountPointList(). It is added at the end, out of sort order, so that the list can still show
    // it.
    if (at < 0) {
        drvDrives->addItem(root);
        at = drvDrives->count() - 1;
    }
    drvDrives->setCurrentIndex(at);
    settingLists = false;
}

void frmFindDataPath::drvDrives_Change()
{
    if (settingLists)
        return;
    QString root;
    if (!Get_Drive_Root(drvDrives->currentText(), root))
        return;
    // Drive_Is_Ready() may hold the user in a Retry box. Only a mount point it accepts becomes
    // lastReadableRoot; one given up on leaves the tree and the path box as they were.
    if (Drive_Is_Ready(root)) {
        lastReadableRoot = root;
        showFolder(root);
        // Set by hand, since showFolder() keeps dirDirs_Change() from running and so from filling
        // the box.
        txtPath->setText(root);
        return;
    }
    // Given up on: back to the last mount point that could be read.
    showDriveOf(lastReadableRoot.isEmpty() ? QStringLiteral("/") : lastReadableRoot);
}

void frmFindDataPath::dirDirs_Change()
{
    if (settingLists)
        return;
    const QString path = folders->filePath(dirDirs->currentIndex());
    if (path.isEmpty())
        return;
    // The user has picked a folder, so rows that arrive later must no longer scroll the tree.
    followShown = false;
    txtPath->setText(path);
    // Stepping into a folder on another mount moves the drive list too: from "/" into "/mnt/usb",
    // where a volume is mounted, it goes to "/mnt/usb/".
    showDriveOf(path);
}

// Never holds the focus back; whether the place can be used is decided on Okay. A server's address
// is no absolute path, so it leaves both lists alone.
bool frmFindDataPath::txtPath_Validate()
{
    const QString trimmed = txtPath->text().trimmed();
    if (trimmed != txtPath->text())
        txtPath->setText(trimmed);
    // The lists follow a folder typed below them.
    if (QDir::isAbsolutePath(trimmed)) {
        showFolder(trimmed);
        showDriveOf(trimmed);
    }
    return true;
}

void frmFindDataPath::cmdBrowse_Click()
{
    txtPath->setText(
        Validate_Folder(widgets::Browse_For_Folder(this, QStringLiteral("Please select a folder.")), true));
}

void frmFindDataPath::cmdOk_Click()
{
    // Tested first, because an address is not an absolute path and Validate_Folder() would turn it
    // down as a folder.
    if (platform::db::namesServer(txtPath->text().trimmed())) {
        chooseServer(txtPath->text().trimmed());
        return;
    }
    const QString folder = Validate_Folder(txtPath->text().trimmed(), true);
    // Validate_Folder() was asked to show its message, so an empty result needs no second one
    // here.
    if (folder.isEmpty()) {
        txtPath->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The default folder of a new user need not exist yet: it is made with the data files.
    const bool offered = folder == platform::os::asFolderWithSlash(platform::os::defaultDataFolder());
    // Apart from the default folder a missing one is refused, so a slip in typing does not start
    // empty books in a new place. Both sides of the comparison above end in "/", as it is made on
    // plain text.
    if (!Folder_Exists(folder) && !offered) {
        MsgBox(QStringLiteral("Directory does not exist."), MsgButtons::vbOKOnly, MsgIcon::vbExclamation,
               kFolderWarningTitle);
        txtPath->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The main file alone decides whether the folder already holds data; the archive is not looked
    // for here.
    if (!File_Exists(folder + datafiles::kMainFile)) {
        const MsgResult answer = MsgBox(
            QStringLiteral("No ") + ui::productName() + QStringLiteral(" data files in this directory.") +
                vbCrLf + vbCrLf + QStringLiteral("Do you want to start new data files here?"),
            MsgButtons::vbYesNo, MsgIcon::vbQuestion, kFolderWarningTitle);
        // The order matters: nothing is made before the user has said Yes. makeDataFiles() shows
        // its own reason when it fails.
        if (answer != MsgResult::vbYes || !makeDataFiles(folder)) {
            txtPath->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    keepChoice(folder);
}

// Goes from what the address says to what the server holds: the protection it asks for, the
// server's certificate, the check by Data_Server_Problem(), then the main file. Each step can end
// the attempt, with the focus back in the path box and DataPath.Dat untouched. An address with a
// password in it skips the first two and meets Data_Server_Problem() at once.
void frmFindDataPath::chooseServer(const QString &server)
{
    const auto refuse = [this](const QString &text) {
        MsgBox(text, MsgButtons::vbOKOnly, MsgIcon::vbExclamation, kFolderWarningTitle);
        txtPath->setFocus(Qt::OtherFocusReason);
    };
    // Nothing is sent to a server the address does not have protected until the manager has chosen so.
    if (!common::Server_Address_Has_Password(server) && platform::db::serverAddressAsksLessThanTls(server) &&
        MsgBox(
            QStringLiteral("This address asks for less than TLS with channel binding or a verified "
                           "certificate:") +
                vbCrLf + vbCrLf + server + vbCrLf + vbCrLf +
                QStringLiteral("The books and the password will then cross the network unprotected: anyone "
                               "on the way can read them, and a computer that stands in for the server can "
                               "take the password.") +
                vbCrLf + vbCrLf + QStringLiteral("Go on with this address?"),
            MsgButtons::vbYesNo, MsgIcon::vbExclamation, kFolderWarningTitle,
            MsgDefault::vbDefaultButton2) != MsgResult::vbYes) {
        txtPath->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Must come before the try block below, whose calls are the first here to use the database
    // itself.
    if (!common::Server_Address_Has_Password(server) && !serverCertificateAccepted(server)) {
        txtPath->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        // An empty text means no problem was found. A DbError thrown by this check or by the look
        // for the main file is shown by the handler below.
        if (const QString problem = common::Data_Server_Problem(server); !problem.isEmpty()) {
            refuse(problem);
            return;
        }
        if (!platform::db::dataFileExists(datafiles::fileAt(server, datafiles::kMainFile))) {
            const MsgResult answer = MsgBox(
                QStringLiteral("No ") + ui::productName() + QStringLiteral(" data files in this database.") +
                    vbCrLf + vbCrLf + QStringLiteral("Do you want to start new data files here?"),
                MsgButtons::vbYesNo, MsgIcon::vbQuestion, kFolderWarningTitle);
            // makeDataFiles() has already given the reason when it returns false, so refuse() is
            // not called and the user sees one message, not two.
            if (answer != MsgResult::vbYes || !makeDataFiles(server)) {
                txtPath->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    } catch (const platform::db::DbError &error) {
        refuse(QStringLiteral("Unable to use the database server ") +
               platform::db::shownServerAddress(server) + vbCrLf + vbCrLf + error.description());
        return;
    }
    keepChoice(server);
}

// Last step of both branches. When a write fails the window stays open with CancelForm still true,
// so the user can try again or pick another place.
void frmFindDataPath::keepChoice(const QString &place)
{
    try {
        Write_Data_Path_File(place);
        // Outside tools reach a server by its own address: the link file names a folder's file only.
        if (!platform::db::namesServer(place))
            Update_Link_DSN(place);
    } catch (const platform::files::FileError &error) {
        MsgBox(QStringLiteral("Unable to save the data folder.") + vbCrLf + vbCrLf + error.description(),
               MsgButtons::vbOKOnly, MsgIcon::vbCritical, kFolderWarningTitle);
        return;
    }
    // Reached only when no write above has failed. The flag is cleared before done(), so it is
    // already right when the window ends.
    CancelForm = false;
    done(FolderChosen);
}

// Ends the window without FolderChosen and leaves CancelForm true, so both signs agree that
// nothing was chosen.
void frmFindDataPath::cmdCancel_Click()
{
    unload(ui::UnloadMode::Code);
}

// Serves folders and servers alike: fileAt() names the file for either, and only a folder has to
// be made first.
bool frmFindDataPath::makeDataFiles(const QString &folder)
{
    try {
        // Not the data folder yet by name, but the office's accounts share it from the start.
        if (!platform::db::namesServer(folder))
            platform::files::makeFolder(folder, platform::files::Access::Office);
        for (const auto &[name, kind] : {std::pair{datafiles::kMainFile, datafiles::FileKind::Main},
                                         std::pair{datafiles::kArchiveFile, datafiles::FileKind::Archive}}) {
            const QString file = datafiles::fileAt(folder, name);
            // What is already there is kept. A folder with an archive but no main file gets just
            // the main file, and its archive is not replaced by an empty one.
            if (!platform::db::dataFileExists(file))
                datafiles::createEmptyDataFile(file, kind);
        }
        return true;
    } catch (const platform::runtime::Error &error) {
        MsgBox(QStringLiteral("Unable to make the data files in ") + folder + vbCrLf + vbCrLf +
                   error.description(),
               MsgButtons::vbOKOnly, MsgIcon::vbCritical, kFolderWarningTitle);
        return false;
    }
}

void frmFindDataPath::Write_Data_Path_File(const QString &folder)
{
    const QString configFolder = platform::os::configFolder();
    // Comes first, since a new user may have no config folder yet and the file could not be
    // written without it.
    platform::files::makeFolder(configFolder);
    platform::files::writeLines(platform::files::joinPath(configFolder, datafiles::kDataPathFile), {folder});
}

// Outside tools find the data through DefaultDir and DBQ; there is no workgroup file, so SystemDB is left
// as installed. The file keeps its first 29 lines and always has 30.
void frmFindDataPath::Update_Link_DSN(const QString &folder)
{
    const QString path =
        platform::files::joinPath(platform::os::configFolder(), datafiles::kLinkDataSourceFile);
    if (!platform::files::fileExists(path))
        return;
    // The cut and the padding below fix the length: a file of 12 lines gets 18 empty ones, and one
    // of 40 lines is cut to 29 and gets one empty line.
    QStringList lines = platform::files::readLines(path).mid(0, 29);
    // The folder must end in "/", because the main file's name is joined straight to it;
    // cmdOk_Click() gets it so from Validate_Folder(). The keys match only at the start of a line
    // and in this letter case. Other lines pass unchanged, and a missing key is not added.
    for (QString &line : lines) {
        if (line.startsWith(QStringLiteral("DefaultDir=")))
            line = QStringLiteral("DefaultDir=") + folder;
        else if (line.startsWith(QStringLiteral("DBQ=")))
            line = QStringLiteral("DBQ=") + folder + datafiles::kMainFile;
    }
    while (lines.size() < 30)
        lines << QString();
    platform::files::writeLines(path, lines);
}

// Asks about the nearest existing folder, as QStorageInfo finds no volume for a path that is not
// there. With a volume at "/mnt/usb", "/mnt/usb/new/books" gives "/mnt/usb/" before either folder
// is made. On false, root keeps the value it had, so callers must test the result or start from a
// usable value.
bool Get_Drive_Root(const QString &path, QString &root)
{
    if (!QDir::isAbsolutePath(path))
        return false;
    const QStorageInfo volume(nearestExisting(path));
    if (!volume.isValid())
        return false;
    root = withTrailingSlash(volume.rootPath());
    return true;
}

bool Drive_Is_Ready(const QString &path)
{
    QString root;
    // Without a mount point the path is tested just as it was given.
    if (!Get_Drive_Root(path, root))
        root = path;
    for (;;) {
        // Made anew on each round: QFileInfo remembers its answers, and one kept outside the loop
        // could go on reporting the old state after Retry. The loop ends when the folder can be
        // read or when the user answers anything but Retry.
        const QFileInfo info(root);
        if (info.isDir() && info.isReadable())
            return true;
        const QString text = Is_Network_Path(path) ? QStringLiteral("Unable to read network drive ")
                                                   : QStringLiteral("Unable to read drive ");
        if (MsgBox(text + root, MsgButtons::vbRetryCancel, MsgIcon::None, QStringLiteral("Error!!!")) !=
            MsgResult::vbRetry)
            return false;
    }
}

// A folder not yet made is judged by the nearest one above it, where it would be created. A path
// that is not absolute gives false.
bool Is_Network_Path(const QString &path)
{
    return QDir::isAbsolutePath(path) && platform::files::isOnNetwork(nearestExisting(path));
}

// A symbolic link to a folder counts as a folder, since QFileInfo follows links.
bool Folder_Exists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool File_Exists(const QString &path)
{
    QString file = path;
    if (file.endsWith(QLatin1Char('/')))
        file.chop(1);
    // A lone "/" is empty after the chop and gives false here.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    // Really opens the file instead of reading its permission bits, so the answer is what a reader
    // would meet. It is closed again when f goes out of scope.
    QFile f(file);
    return f.open(QIODevice::ReadOnly);
}

// Changes the text in place: "/srv/books  " and "/srv/books/ " both become "/srv/books/". An empty
// text becomes "/", the top of the file system, so a caller must rule out an empty path first.
void Add_Backslash(QString &path)
{
    while (path.endsWith(QLatin1Char(' ')))
        path.chop(1);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
}

// A text without a NUL comes back whole, and one that begins with a NUL comes back empty.
QString Cut_At_Null(const QString &text)
{
    const qsizetype at = text.indexOf(QChar(0));
    return at < 0 ? text : text.left(at);
}

QString Validate_Folder(const QString &path, bool showMessage)
{
    QString folder;
    // Drive_Is_Ready() stands last because it may stop to ask the user, which is pointless for a
    // path already turned down as a file or as not absolute.
    if (!File_Exists(path) && QDir::isAbsolutePath(path) && Drive_Is_Ready(path)) {
        // Cleaning drops the final slash and resolves "..", and Add_Backslash() puts the slash
        // back: "/srv/books/../new" becomes "/srv/new/". Callers can therefore compare results as
        // text and join file names straight to them.
        folder = QDir::cleanPath(path);
        Add_Backslash(folder);
        return folder;
    }
    if (showMessage)
        MsgBox(QStringLiteral("This is not a valid directory!"), MsgButtons::vbOKOnly, MsgIcon::vbExclamation,
               kFolderWarningTitle);
    return QString();
}

} // namespace setup
