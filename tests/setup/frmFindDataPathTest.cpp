// The choice of the data folder: the folder checks, the window's refusals and what it writes, and a new
// user's first start on the offered folder.
#include "setup/windows/frmFindDataPath.h"

#include "common/Globals.h"
#include "common/StartUp.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "platform/db/Database.h"
#include "platform/db/ServerAddress.h"
#include "platform/files/AnsiText.h"
#include "platform/files/FileOps.h"
#include "platform/os/Folders.h"
#include "platform/os/Locale.h"
#include "platform/os/SingleInstance.h"
#include "support/FakePgServer.h"
#include "support/TestFolders.h"
#include "support/TestServer.h"
#include "support/WidgetDriver.h"

#include <QComboBox>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace testsupport;
using setup::frmFindDataPath;

namespace {

frmFindDataPath &window(Form &f)
{
    return static_cast<frmFindDataPath &>(f);
}

class FindDataPathTest : public TolvaneTest
{
protected:
    QString dataPathFile() const { return configFolder() + QStringLiteral("/") + datafiles::kDataPathFile; }
    QString dsnFile() const { return configFolder() + QStringLiteral("/") + datafiles::kLinkDataSourceFile; }
    QString offered() const { return platform::os::defaultDataFolder(); }

    QString makeFile(const QString &name)
    {
        const QString path = dataFolder() + name;
        platform::files::writeFileReplacing(path, "x");
        return path;
    }
};

TEST_F(FindDataPathTest, FolderRoutines)
{
    const QString file = makeFile(QStringLiteral("notes.txt"));
    const QString folder = dataFolder().chopped(1);

    QString mount;
    EXPECT_TRUE(setup::Get_Drive_Root(folder + QStringLiteral("/not/there/yet"), mount));
    EXPECT_TRUE(mount.startsWith(QLatin1Char('/')) && mount.endsWith(QLatin1Char('/')))
        << mount.toStdString();
    EXPECT_TRUE(folder.startsWith(mount) || mount == QStringLiteral("/"));
    for (const char *notAbsolute : {"", "data", "./data"})
        EXPECT_FALSE(setup::Get_Drive_Root(QLatin1String(notAbsolute), mount)) << notAbsolute;
    EXPECT_TRUE(setup::Drive_Is_Ready(folder));
    EXPECT_FALSE(setup::Is_Network_Path(folder));

    EXPECT_TRUE(setup::Folder_Exists(folder));
    EXPECT_FALSE(setup::Folder_Exists(file));
    EXPECT_FALSE(setup::Folder_Exists(QString()));
    EXPECT_TRUE(setup::File_Exists(file));
    EXPECT_TRUE(setup::File_Exists(file + QStringLiteral("/")));
    EXPECT_FALSE(setup::File_Exists(folder));
    EXPECT_FALSE(setup::File_Exists(folder + QStringLiteral("/missing.db")));

    for (const auto &[given, made] : {std::pair{"/srv/data", "/srv/data/"},
                                      {"/srv/data/", "/srv/data/"},
                                      {"/srv/data   ", "/srv/data/"},
                                      {"/", "/"}}) {
        QString path = QLatin1String(given);
        setup::Add_Backslash(path);
        EXPECT_EQ(path, QLatin1String(made)) << given;
    }
    EXPECT_EQ(setup::Cut_At_Null(QStringLiteral("/srv/data") + QChar(0) + QStringLiteral("junk")),
              QStringLiteral("/srv/data"));
    EXPECT_EQ(setup::Cut_At_Null(QStringLiteral("/srv")), QStringLiteral("/srv"));

    // Acceptable: absolute folders, whether they exist or not, cleaned and ending in "/".
    const struct
    {
        QString given;
        QString result; // "" : refused with the message
    } cases[] = {
        {folder, folder + QStringLiteral("/")},
        {folder + QStringLiteral("/"), folder + QStringLiteral("/")},
        {folder + QStringLiteral("/new/../other"), folder + QStringLiteral("/other/")},
        {QStringLiteral("/"), QStringLiteral("/")},
        {file, QString()},
        {QStringLiteral("data"), QString()},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        messages().clearRecord();
        if (c.result.isEmpty())
            messages().answer(MsgResult::vbOK, QStringLiteral("This is not a valid directory!"));
        EXPECT_EQ(setup::Validate_Folder(c.given, true), c.result);
        if (c.result.isEmpty()) {
            EXPECT_EQ(messages().last().title, QStringLiteral("Warning."));
            EXPECT_EQ(messages().last().icon, MsgIcon::vbExclamation);
        }
        // Without the message, the same answer and nothing said.
        messages().clearRecord();
        EXPECT_EQ(setup::Validate_Folder(c.given, false), c.result);
        EXPECT_TRUE(messages().messages().isEmpty());
    }
}

TEST_F(FindDataPathTest, ANewUserIsOfferedTheDefaultFolderAndGetsDataFilesThere)
{
    ASSERT_FALSE(QFileInfo::exists(offered()));
    // The usual umask would leave what is made open to every account.
    const mode_t umaskBefore = ::umask(022);
    modals().next(QStringLiteral("frmFindDataPath"), [this](Form &f) {
        frmFindDataPath &w = window(f);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Tolvane Law Data Path"));
        EXPECT_EQ(w.lblPrompt->text(),
                  QStringLiteral("Enter or select the path to the Tolvane Law data files"));
        EXPECT_EQ(w.txtPath->text(), offered());
        EXPECT_EQ(w.txtPath->selectedText(), offered());
        EXPECT_EQ(focused(), w.txtPath);
        EXPECT_TRUE(w.CancelForm);
        w.grab().save(tempFile(QStringLiteral("frmFindDataPath.png")));
        messages().answer(MsgResult::vbYes, QStringLiteral("data files in this directory"));
        click(w.cmdOk);
    });
    EXPECT_TRUE(frmFindDataPath::choose());
    ::umask(umaskBefore);
    EXPECT_EQ(messages().last().text, QStringLiteral("No Tolvane Law data files in this directory.\r\n\r\n"
                                                     "Do you want to start new data files here?"));
    EXPECT_EQ(messages().last().buttons, MsgButtons::vbYesNo);

    EXPECT_EQ(platform::files::readLines(dataPathFile()), QStringList{offered()});
    EXPECT_EQ(platform::files::readFile(dataPathFile()), offered().toUtf8() + "\r\n");
    for (const QString &file : {datafiles::kMainFile, datafiles::kArchiveFile}) {
        platform::db::Connection conn;
        EXPECT_NO_THROW(conn.open(offered() + file)) << file.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dsnFile()));

    // The office's accounts share the data folder through its group; the settings are the user's alone.
    const struct
    {
        QString path;
        mode_t mode;
    } modes[] = {
        {offered(), 0770},
        {offered() + datafiles::kMainFile, 0660},
        {offered() + datafiles::kArchiveFile, 0660},
        {dataPathFile(), 0600},
    };
    for (const auto &m : modes) {
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(m.path).constData(), &st), 0) << m.path.toStdString();
        EXPECT_EQ(st.st_mode & 0777, m.mode) << m.path.toStdString();
    }
}

TEST_F(FindDataPathTest, RefusedFoldersLeaveEverythingAsItWas)
{
    const QString file = makeFile(QStringLiteral("notes.txt"));
    QDir().mkpath(dataFolder() + QStringLiteral("empty"));
    const struct
    {
        QString typed;
        QString expect; // the message
        MsgResult answer;
    } cases[] = {
        {file, QStringLiteral("This is not a valid directory!"), MsgResult::vbOK},
        {QStringLiteral("relative/data"), QStringLiteral("This is not a valid directory!"), MsgResult::vbOK},
        {dataFolder() + QStringLiteral("not/there"), QStringLiteral("Directory does not exist."),
         MsgResult::vbOK},
        {dataFolder() + QStringLiteral("empty"),
         QStringLiteral("No Tolvane Law data files in this directory."), MsgResult::vbNo},
        {offered(), QStringLiteral("No Tolvane Law data files in this directory."), MsgResult::vbNo},
    };
    modals().next(QStringLiteral("frmFindDataPath"), [&](Form &f) {
        frmFindDataPath &w = window(f);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            clearText(w.txtPath);
            typeText(w.txtPath, QStringLiteral("  ") + c.typed);
            messages().answer(c.answer, c.expect);
            click(w.cmdOk);
            EXPECT_TRUE(messages().last().text.startsWith(c.expect));
            if (c.answer == MsgResult::vbOK) {
                EXPECT_EQ(messages().last().title, QStringLiteral("Warning."));
            }
            EXPECT_TRUE(w.isLoaded());
            EXPECT_TRUE(w.CancelForm);
            EXPECT_EQ(focused(), w.txtPath);
        }
        click(w.cmdCancel);
    });
    EXPECT_FALSE(frmFindDataPath::choose());
    EXPECT_FALSE(QFile::exists(dataPathFile()));
    EXPECT_FALSE(QFileInfo::exists(offered()));
    EXPECT_FALSE(QFile::exists(dataFolder() + QStringLiteral("empty/") + datafiles::kMainFile));
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral("not")));
}

// What only a data folder of SQLite files has: the server leg leaves out every suite named *InAFolder.
using FindDataPathInAFolder = FindDataPathTest;

TEST_F(FindDataPathInAFolder, AFolderWithDataFilesIsWrittenAndTheLinkFileFollows)
{
    // Lines 1 to 12 of an installed data source, one key in lower case.
    QStringList dsn = {QStringLiteral("[ODBC]"),
                       QStringLiteral("DRIVER=SQLite3 ODBC Driver"),
                       QStringLiteral("SystemDB=/old/System.Mdw"),
                       QStringLiteral("DefaultDir=/old/"),
                       QStringLiteral("dbq=/old/lower.db"),
                       QStringLiteral("DBQ=/old/TolLaw.db"),
                       QStringLiteral("UID=admin")};
    while (dsn.size() < 12)
        dsn << QStringLiteral("Key%1=%1").arg(dsn.size());
    platform::files::writeLines(dsnFile(), dsn);

    modals().next(QStringLiteral("frmFindDataPath"), [this](Form &f) {
        frmFindDataPath &w = window(f);
        w.txtPath->setText(dataFolder().chopped(1));
        click(w.cmdOk);
    });
    EXPECT_TRUE(frmFindDataPath::choose());
    EXPECT_TRUE(messages().messages().isEmpty());
    EXPECT_EQ(platform::files::readLines(dataPathFile()), QStringList{dataFolder()});

    const QStringList written = platform::files::readLines(dsnFile());
    ASSERT_EQ(written.size(), 30);
    EXPECT_EQ(written.at(2), QStringLiteral("SystemDB=/old/System.Mdw"));
    EXPECT_EQ(written.at(3), QStringLiteral("DefaultDir=") + dataFolder());
    EXPECT_EQ(written.at(4), QStringLiteral("dbq=/old/lower.db"));
    EXPECT_EQ(written.at(5), QStringLiteral("DBQ=") + dataFolder() + QStringLiteral("TolLaw.db"));
    EXPECT_EQ(written.mid(0, 12).mid(6), dsn.mid(6));
    EXPECT_EQ(written.mid(12), QStringList(18, QString()));

    // A longer file keeps its first 29 lines; line 30 is empty.
    QStringList longer;
    for (int i = 1; i <= 35; ++i)
        longer << QStringLiteral("Line%1=%1").arg(i);
    platform::files::writeLines(dsnFile(), longer);
    frmFindDataPath::Update_Link_DSN(dataFolder());
    QStringList expected = longer.mid(0, 29);
    expected << QString();
    EXPECT_EQ(platform::files::readLines(dsnFile()), expected);
}

TEST_F(FindDataPathTest, TheListsAndTheBrowserFillThePath)
{
    const QString chosen = dataFolder() + QStringLiteral("chosen");
    QDir().mkpath(chosen);
    answerFolderChooser({chosen});
    modals().next(QStringLiteral("frmFindDataPath"), [&](Form &f) {
        frmFindDataPath &w = window(f);
        auto *model = qobject_cast<QFileSystemModel *>(w.dirDirs->model());
        ASSERT_NE(model, nullptr);
        w.dirDirs->setCurrentIndex(model->index(chosen));
        EXPECT_EQ(w.txtPath->text(), chosen);
        QString mount;
        ASSERT_TRUE(setup::Get_Drive_Root(chosen, mount));
        EXPECT_EQ(w.drvDrives->currentText(), mount);

        w.txtPath->clear();
        click(w.cmdBrowse);
        EXPECT_EQ(w.txtPath->text(), chosen + QStringLiteral("/"));
        // The browser cancelled.
        messages().answer(MsgResult::vbOK, QStringLiteral("This is not a valid directory!"));
        click(w.cmdBrowse);
        EXPECT_EQ(w.txtPath->text(), QString());
        click(w.cmdCancel);
    });
    EXPECT_FALSE(frmFindDataPath::choose());
}

// The folder tree opens on the folder in the path box, in sight, and follows a folder typed there.
TEST_F(FindDataPathTest, TheFolderTreeOpensOnTheFolderInThePathBox)
{
    QDir().mkpath(offered());
    const QString typed = dataFolder() + QStringLiteral("typed/deeper");
    QDir().mkpath(typed);
    modals().next(QStringLiteral("frmFindDataPath"), [&](Form &f) {
        frmFindDataPath &w = window(f);
        auto *model = qobject_cast<QFileSystemModel *>(w.dirDirs->model());
        ASSERT_NE(model, nullptr);
        const auto expectInSight = [&](const QString &folder) {
            const QModelIndex current = w.dirDirs->currentIndex();
            EXPECT_EQ(QDir::cleanPath(model->filePath(current)), QDir::cleanPath(folder));
            for (QModelIndex above = current.parent(); above.isValid(); above = above.parent())
                EXPECT_TRUE(w.dirDirs->isExpanded(above)) << model->filePath(above).toStdString();
            // The model reads the folders on a thread of its own: in sight once it has them.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return w.dirDirs->viewport()->rect().contains(
                        w.dirDirs->visualRect(w.dirDirs->currentIndex()));
                },
                10000))
                << folder.toStdString();
        };
        expectInSight(offered());

        ASSERT_TRUE(focusTo(w.txtPath));
        w.txtPath->selectAll();
        typeText(w.txtPath, typed);
        tab();
        expectInSight(typed);
        EXPECT_EQ(w.txtPath->text(), typed);
        click(w.cmdCancel);
    });
    EXPECT_FALSE(frmFindDataPath::choose());
}

// The whole first start of a new user: no DataPath.Dat, the offered folder accepted, the data files made
// there and opened, the splash shown.
TEST_F(FindDataPathTest, ANewUserStartsOnTheOfferedFolder)
{
    platform::os::setLocaleFacts({QLocale::UnitedKingdom, QStringLiteral("44"), QStringLiteral("dd/MM/yyyy"),
                                  QStringLiteral("dd MMMM yyyy"), QStringLiteral("en_GB.UTF-8")});
    modals().next(QStringLiteral("frmFindDataPath"), [this](Form &f) {
        messages().answer(MsgResult::vbYes, QStringLiteral("data files in this directory"));
        click(window(f).cmdOk);
    });
    int splashShown = 0;
    platform::os::SingleInstance copy;
    const common::StartUpWindows windows{frmFindDataPath::choose, [&splashShown] { ++splashShown; }};
    EXPECT_TRUE(common::Main(copy, windows));
    EXPECT_EQ(splashShown, 1);
    EXPECT_EQ(common::DataPath, offered());
    EXPECT_EQ(common::DataConnection.filePath(),
              QFileInfo(offered() + datafiles::kMainFile).absoluteFilePath());
    EXPECT_EQ(common::DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM VAT_Rates WHERE Code > 10"))
                  .toInt(),
              5);
    for (const QString &file : datafiles::kEarlierYearFiles)
        EXPECT_TRUE(QFile::exists(offered() + file)) << file.toStdString();
}

// A server's address typed in the path box: a server that cannot be used is refused with its reason and
// nothing is written; an empty database gets the practice's data files when asked, and the address is the
// data setting as typed (the link file, which names a folder's file, is left alone).
TEST_F(FindDataPathTest, AServerAddressIsTakenAndAnEmptyDatabaseGetsThePracticeWhenAsked)
{
    if (!haveTestServer())
        GTEST_SKIP() << "no test server (scripts/with-test-server)";
    clearServerPractice();
    const QString server = testServerDatabase();
    QString noDatabase = server;
    noDatabase.replace(QRegularExpression(QStringLiteral("^(postgresql://[^/?]*)/[^?]*")),
                       QStringLiteral("\\1/tolvane_no_such_database"));
    const QStringList dsn = {QStringLiteral("[ODBC]"), QStringLiteral("DBQ=/old/TolLaw.db")};
    platform::files::writeLines(dsnFile(), dsn);
    const QString mainFile = datafiles::fileAt(server, datafiles::kMainFile);
    const QString archiveFile = datafiles::fileAt(server, datafiles::kArchiveFile);

    modals().next(QStringLiteral("frmFindDataPath"), [&](Form &f) {
        frmFindDataPath &w = window(f);
        const struct
        {
            QString typed;
            QString said;
            MsgResult answer;
        } refused[] = {
            {noDatabase,
             QStringLiteral("The database server\r\n\r\n") + noDatabase +
                 QStringLiteral("\r\n\r\nhas no database named tolvane_no_such_database."),
             MsgResult::vbOK},
            {server,
             QStringLiteral("No Tolvane Law data files in this database.\r\n\r\nDo you want to start new "
                            "data files here?"),
             MsgResult::vbNo},
        };
        for (const auto &c : refused) {
            SCOPED_TRACE(c.typed.toStdString());
            clearText(w.txtPath);
            typeText(w.txtPath, c.typed);
            messages().answer(c.answer, c.said);
            click(w.cmdOk);
            EXPECT_TRUE(messages().last().text.startsWith(c.said)) << messages().last().text.toStdString();
            EXPECT_EQ(messages().last().title, QStringLiteral("Warning."));
            EXPECT_TRUE(w.isLoaded());
            EXPECT_TRUE(w.CancelForm);
            EXPECT_EQ(focused(), w.txtPath);
            EXPECT_FALSE(QFile::exists(dataPathFile()));
            EXPECT_FALSE(platform::db::dataFileExists(mainFile));
        }
        // Pasted, with blanks around it.
        w.txtPath->setText(QStringLiteral("  ") + server + QStringLiteral(" "));
        messages().answer(MsgResult::vbYes, QStringLiteral("No Tolvane Law data files in this database."));
        click(w.cmdOk);
    });
    EXPECT_TRUE(frmFindDataPath::choose());
    EXPECT_EQ(platform::files::readLines(dataPathFile()), QStringList{server});
    EXPECT_EQ(platform::files::readLines(dsnFile()), dsn);
    for (const QString &file : {mainFile, archiveFile}) {
        platform::db::Connection conn;
        EXPECT_NO_THROW(conn.open(file)) << file.toStdString();
    }
    {
        platform::db::Connection conn;
        conn.open(mainFile);
        EXPECT_TRUE(conn.tableExists(QStringLiteral("Settings1")));
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Counters")).toInt(), 1);
    }

    // A database that holds the practice is taken without a question.
    QFile::remove(dataPathFile());
    modals().next(QStringLiteral("frmFindDataPath"), [&](Form &f) {
        frmFindDataPath &w = window(f);
        w.txtPath->setText(server);
        click(w.cmdOk);
    });
    messages().clearRecord();
    EXPECT_TRUE(frmFindDataPath::choose());
    EXPECT_TRUE(messages().messages().isEmpty());
    EXPECT_EQ(platform::files::readLines(dataPathFile()), QStringList{server});
}

// Over TCP the window's check sends no password outside TLS with channel binding: a server that declines
// TLS is refused with the reason and is sent nothing; an address that asks for less is asked about before
// anything is sent, and only the manager's Yes lets the check go on. No message shows a password.
TEST_F(FindDataPathTest, NoPasswordGoesOutsideTlsUnlessTheManagerChoosesSo)
{
    QTemporaryDir passwords;
    const QString passFile = passwords.filePath(QStringLiteral("pgpass"));
    platform::files::writeLines(passFile, {QStringLiteral("*:*:*:*:secret")});
    QFile::setPermissions(passFile, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray oldPassFile = qgetenv("PGPASSFILE");
    const bool hadPassFile = qEnvironmentVariableIsSet("PGPASSFILE");
    qputenv("PGPASSFILE", passFile.toUtf8());
    const auto restore = qScopeGuard([&] {
        if (hadPassFile)
            qputenv("PGPASSFILE", oldPassFile);
        else
            qunsetenv("PGPASSFILE");
    });
    testsupport::FakePgServer fake;
    const QString plain = QStringLiteral("postgresql://127.0.0.1:%1/smith_law?user=tolvane").arg(fake.port());
    const QString less = plain + QStringLiteral("&sslmode=prefer");
    const QString withPassword =
        QStringLiteral("postgresql://tolvane:secret@127.0.0.1:%1/smith_law").arg(fake.port());
    const QString unprotected = QStringLiteral("cross the network unprotected");

    modals().next(QStringLiteral("frmFindDataPath"), [&](Form &f) {
        frmFindDataPath &w = window(f);
        const auto tryAddress = [&w](const QString &address) {
            clearText(w.txtPath);
            typeText(w.txtPath, address);
            click(w.cmdOk);
        };
        // The address names nothing: TLS is asked for, declined, and nothing more is sent.
        messages().answer(MsgResult::vbOK, QStringLiteral("could not give the protection"));
        tryAddress(plain);
        EXPECT_TRUE(messages().last().text.contains(QStringLiteral("No password was sent.")));
        EXPECT_GE(fake.tlsRequests(), 1);
        EXPECT_EQ(fake.startups(), 0);
        EXPECT_TRUE(fake.passwords().isEmpty());

        // A password in the address is refused unsent, and not shown back.
        const int reached = fake.connections();
        messages().answer(MsgResult::vbOK, QStringLiteral("is given with a password in its address."));
        tryAddress(withPassword);
        EXPECT_FALSE(messages().last().text.contains(QStringLiteral("secret")));
        EXPECT_TRUE(messages().last().text.contains(QStringLiteral("tolvane:*****@127.0.0.1")));

        // Less than TLS: asked first; No sends nothing at all.
        messages().answer(MsgResult::vbNo, unprotected);
        tryAddress(less);
        EXPECT_EQ(messages().last().defaultAnswer, MsgResult::vbNo);
        EXPECT_EQ(fake.connections(), reached);
        EXPECT_TRUE(w.isLoaded());
        EXPECT_EQ(focused(), w.txtPath);

        // Yes is the office's own choice: the check goes on, and the password goes as the address asks.
        messages().answer(MsgResult::vbYes, unprotected);
        messages().answer(MsgResult::vbOK, QStringLiteral("refused the password for this user."));
        tryAddress(less);
        EXPECT_FALSE(fake.passwords().isEmpty());
        EXPECT_FALSE(messages().last().text.contains(QStringLiteral("secret")));
        click(w.cmdCancel);
    });
    EXPECT_FALSE(frmFindDataPath::choose());
    EXPECT_FALSE(QFile::exists(dataPathFile()));
}

// A server over TCP known by no certificate here: the certificate it shows, fetched by the handshake
// alone, is the one shown to the manager, No (the default) keeps nothing and sends nothing more, and Yes
// keeps that certificate. From then on a stand-in at the address under another certificate is refused at
// the handshake, the message naming both, and receives no proof of the password. A certificate an authority
// issued is not kept.
TEST_F(FindDataPathTest, TheServersCertificateIsShownOnceAndKeptWhenTheManagerSaysSo)
{
    QTemporaryDir scratch;
    const QString passFile = scratch.filePath(QStringLiteral("pgpass"));
    platform::files::writeLines(passFile, {QStringLiteral("*:*:*:*:secret")});
    QFile::setPermissions(passFile, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray oldPassFile = qgetenv("PGPASSFILE");
    const bool hadPassFile = qEnvironmentVariableIsSet("PGPASSFILE");
    qputenv("PGPASSFILE", passFile.toUtf8());
    const auto restore = qScopeGuard([&] {
        if (hadPassFile)
            qputenv("PGPASSFILE", oldPassFile);
        else
            qunsetenv("PGPASSFILE");
    });
    ASSERT_TRUE(makeSelfSignedCertificate(scratch.path(), QStringLiteral("dbserver")));
    ASSERT_TRUE(makeSelfSignedCertificate(scratch.path(), QStringLiteral("standin")));
    const QString serverPrint = certificateFingerprint(scratch.filePath(QStringLiteral("dbserver.crt")));
    const QString standInPrint = certificateFingerprint(scratch.filePath(QStringLiteral("standin.crt")));
    FakePgServer fake(scratch.filePath(QStringLiteral("dbserver.crt")),
                      scratch.filePath(QStringLiteral("dbserver.key")));
    const QString address =
        QStringLiteral("postgresql://127.0.0.1:%1/smith_law?user=tolvane").arg(fake.port());
    const QString kept = platform::db::keptServerCertificateFile(address);

    modals().next(QStringLiteral("frmFindDataPath"), [&](Form &f) {
        frmFindDataPath &w = window(f);
        const auto tryAddress = [&w, &address] {
            clearText(w.txtPath);
            typeText(w.txtPath, address);
            click(w.cmdOk);
        };
        messages().answerDefault(serverPrint);
        tryAddress();
        EXPECT_EQ(messages().last().defaultAnswer, MsgResult::vbNo);
        EXPECT_EQ(messages().last().answer, MsgResult::vbNo);
        fake.settle();
        EXPECT_FALSE(QFile::exists(kept));
        EXPECT_EQ(fake.startups(), 0);
        EXPECT_EQ(focused(), w.txtPath);

        // Yes: kept, and the check goes on to the server (this stand-in, taken for it, refuses the password).
        messages().answer(MsgResult::vbYes, serverPrint);
        messages().answer(MsgResult::vbOK, QStringLiteral("refused the password"));
        tryAddress();
        EXPECT_EQ(certificateFingerprint(kept), serverPrint);
        fake.settle();
        ASSERT_FALSE(fake.proofs().isEmpty());

        // Another certificate: no question, refused, both named.
        fake.useCertificate(scratch.filePath(QStringLiteral("standin.crt")),
                            scratch.filePath(QStringLiteral("standin.key")));
        const qsizetype proofs = fake.proofs().size();
        const int startups = fake.startups();
        messages().answer(MsgResult::vbOK, QStringLiteral("was refused before any password was sent."));
        tryAddress();
        EXPECT_TRUE(messages().last().text.contains(serverPrint));
        EXPECT_TRUE(messages().last().text.contains(standInPrint));
        EXPECT_TRUE(
            messages().last().text.contains(QStringLiteral("sent.\r\n\r\nIt showed a certificate other")))
            << messages().last().text.toStdString();
        fake.settle();
        EXPECT_EQ(fake.proofs().size(), proofs);
        EXPECT_EQ(fake.startups(), startups);
        EXPECT_EQ(certificateFingerprint(kept), serverPrint);

        // A certificate an authority issued is not kept as a server's own: its root is to be named.
        ASSERT_TRUE(makeIssuedCertificate(scratch.path(), QStringLiteral("issued")));
        FakePgServer issued(scratch.filePath(QStringLiteral("issued.crt")),
                            scratch.filePath(QStringLiteral("issued.key")));
        const QString issuedAddress =
            QStringLiteral("postgresql://127.0.0.1:%1/smith_law?user=tolvane").arg(issued.port());
        messages().answer(MsgResult::vbOK, QStringLiteral("sslrootcert="));
        clearText(w.txtPath);
        typeText(w.txtPath, issuedAddress);
        click(w.cmdOk);
        issued.settle();
        EXPECT_FALSE(QFile::exists(platform::db::keptServerCertificateFile(issuedAddress)));
        EXPECT_EQ(issued.startups(), 0);
        click(w.cmdCancel);
    });
    EXPECT_FALSE(frmFindDataPath::choose());
    EXPECT_FALSE(QFile::exists(dataPathFile()));
}

} // namespace
