// Check for updates against a local download site: each outcome of the check, and Update starting the
// downloaded updater with "L1" only when its signature checks out.
#include "shell/windows/frmUpdater.h"
#include "datafiles/Schema.h"
#include "platform/db/Connection.h"
#include "platform/desktop/Desktop.h"
#include "platform/os/Folders.h"
#include "support/TestFolders.h"
#include "updater/LocalSite.h"
#include "updater/engine/VersionCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace testsupport;
using platform::ui::Form;
using shell::frmUpdater;

namespace {

// Shown both when the site cannot be reached and when a file is missing from it.
const QString kServerMessage =
    QStringLiteral("Unable to contact server.  Please check your internet connection.");
// The start of each refusal, with the reason added after the two spaces. A queued answer may give
// just this part of the text.
const QString kRefused = QStringLiteral("The update was refused.  ");
// The literal is split because a hex escape takes in all hex digits that follow it: written in one
// piece, the E of ELF would become part of the escape.
const QByteArray kUpdater("\x7f"
                          "ELF the new updater");

// One start of a program as the window asked for it, recorded in place of a real process.
struct Launch
{
    QString program;
    QStringList arguments;
    QString folder;
};

// Runs the real update window against a site served on this machine. The tests publish a release,
// spoil it where needed, operate the window through openWindow, and then compare the text shown,
// the requests the site received, the files left in the program folder and the recorded launches.
class UpdaterCheckTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        site.install();
        // The starter records the request and reports success, so that no downloaded file is run,
        // while the window goes on as if the updater had started.
        platform::desktop::setProgramStarter(
            [this](const QString &p, const QStringList &a, const QString &f) {
                launches.push_back({p, a, f});
                return true;
            });
    }
    void TearDown() override
    {
        // Shortened limits are lifted here even when a test ends early, so that they do not reach
        // the next test.
        limits.reset();
        TolvaneTest::TearDown();
    }

public:
    // Holds changed download limits for as long as it has a value: emplace brings them in, reset
    // ends them. It is public, like the members below, because the table of broken publications
    // reaches them through a reference to this class, which protected access would not allow from
    // a derived test.
    std::optional<updater::DownloadLimitsScope> limits;

    // Version.dat publishing `code`, or with no row at all; `change` runs on it before it is published.
    static QByteArray versionFile(std::optional<int> code, const QStringList &change = {})
    {
        // The scratch folder goes when the function returns, so the file is handed back as bytes.
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QStringLiteral("Version.dat"));
        datafiles::createEmptyDataFile(path, datafiles::FileKind::Update);
        {
            // The block closes the connection before the file is read below, so that the bytes are
            // those of a finished database.
            platform::db::Connection conn;
            conn.open(path);
            // The row holds the code plus the updater's offset, not the bare code. Without a code
            // the table stays empty.
            if (code)
                conn.execute(QStringLiteral("INSERT INTO MainParam (CliParameter) VALUES (?)"),
                             {QVariant(*code + updater::kVersionOffset)});
            // These statements run after the row is in, so they may also drop the table and put
            // something else under its name.
            for (const QString &sql : change)
                conn.execute(sql);
            // Only the one file is published. Leaving any write-ahead mode brings all changes into
            // it, as a separate log beside it would be lost.
            conn.execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
        }
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void publishVersion(std::optional<int> code)
    {
        // publish puts a signature beside the file, which the check asks for as Version.dat.sig;
        // the put used below stores the bytes alone.
        site.publish(QStringLiteral("Law/Version.dat"), versionFile(code));
    }
    void publishRelease(int code, const QByteArray &minWin, const QByteArray &notes)
    {
        publishVersion(code);
        site.put(QStringLiteral("Law/MinWin.dat"), minWin);
        site.put(QStringLiteral("Law/Additions.txt"), notes);
        site.put(QStringLiteral("Law/TolvaneUpdater"), kUpdater);
        // The manifest is made last, once the files it speaks for are in place. It carries the
        // version as text: code 1164 gives 11.6.4.
        site.publishManifest(QStringLiteral("Law"), updater::versionText(code));
    }
    // Nothing of the check is left in the program folder, and no updater was written.
    void expectNothingWritten() const
    {
        // Hidden files are listed too, so a partial download under a hidden name would also be
        // found. The settings file is allowed, as it names the update site.
        const QStringList left = QDir(programFolder()).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : left)
            EXPECT_TRUE(name == QLatin1String("TolvaneUpdate.ini")) << name.toStdString();
    }

    // Opens the window as the main window does, and hands it to `operate` once it shows.
    void openWindow(std::function<void(frmUpdater &)> operate)
    {
        // The handler must be in place before exec, which returns only when the window has closed.
        // So each operate has to end by closing the window, with Cancel or with an Update that
        // succeeds.
        modals().next(QStringLiteral("frmUpdater"),
                      [operate](Form &f) { operate(static_cast<frmUpdater &>(f)); });
        platform::ui::Forms::instance<frmUpdater>()->exec();
    }

    QString lines(const frmUpdater &w) const { return w.txtInfo->toPlainText(); }
    QString inProgramFolder(const QString &name) const { return programFolder() + QLatin1Char('/') + name; }
    // A missing file gives an empty array, so comparing the result with kUpdater also proves that
    // the file is there.
    QByteArray installed(const QString &name) const
    {
        QFile f(inProgramFolder(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    LocalSite site;
    std::vector<Launch> launches;
};

TEST_F(UpdaterCheckTest, UpToDateWhenThePublishedVersionIsNotNewer)
{
    // The running version is asked of the program, so the cases stay right when its version
    // changes.
    const int running = updater::runningVersionCode();
    const struct
    {
        // The same version, one older and none at all count as not newer; with no row published
        // the window shows version 0.
        std::optional<int> published;
        QString shown;
    } cases[] = {
        {running, updater::versionText(running)},
        {running - 1, updater::versionText(running - 1)},
        {std::nullopt, QStringLiteral("0")},
    };
    for (const auto &c : cases) {
        // This lays out a whole release, and the next line replaces its Version.dat with that of
        // the case. The other files would be there to fetch if the check went too far.
        publishRelease(0, "10", "notes\n");
        publishVersion(c.published);
        // Requests are cleared in each round, so that the list compared below belongs to one
        // check.
        site.clearRequests();
        openWindow([&](frmUpdater &w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Check for updates"));
            EXPECT_EQ(lines(w),
                      QStringLiteral("Checking Version....\nApplication is up to date.  Version: ") +
                          c.shown);
            EXPECT_FALSE(w.cmdUpdate->isEnabled());
            EXPECT_EQ(w.cmdUpdate->toolTip(), QStringLiteral("Update program"));
            click(w.cmdCancel);
        });
        // The platform minimum is fetched even when there is nothing newer, but the notes,
        // manifest and updater are not.
        EXPECT_EQ(site.requests(),
                  (QStringList{"/Law/Version.dat", "/Law/Version.dat.sig", "/Law/MinWin.dat"}));
        EXPECT_FALSE(QFile::exists(inProgramFolder(QStringLiteral("Version.dat"))));
        EXPECT_FALSE(QFile::exists(inProgramFolder(QStringLiteral("TolvaneUpdater"))));
    }
}

TEST_F(UpdaterCheckTest, NewerVersionForALaterPlatformFetchesNothingMore)
{
    // The site asks for 11 and this platform gives 10, so the update cannot be installed. The line
    // feed after the number must not spoil its reading.
    publishRelease(1164, "11\n", "notes\n");
    openWindow([&](frmUpdater &w) {
        EXPECT_EQ(lines(w), QStringLiteral("Checking Version....\nNew version available.  Version: 11.6.4\n\n"
                                           "You need a more up to date version of Windows to run the latest "
                                           "update of Tolvane Law"));
        EXPECT_FALSE(w.cmdUpdate->isEnabled());
        click(w.cmdCancel);
    });
    // The check ends at the minimum: the notes are not fetched, and neither is an updater that
    // could not be used.
    EXPECT_EQ(site.requests(), (QStringList{"/Law/Version.dat", "/Law/Version.dat.sig", "/Law/MinWin.dat"}));
    EXPECT_FALSE(QFile::exists(inProgramFolder(QStringLiteral("TolvaneUpdater"))));
    EXPECT_FALSE(QFile::exists(inProgramFolder(QStringLiteral("Version.dat"))));
}

TEST_F(UpdaterCheckTest, InstallableUpdateShowsItsNotesAndUpdateStartsTheVerifiedUpdater)
{
    // This platform gives 10: the same minimum may be installed. The last line has no line feed.
    publishRelease(1164, "10", "Faster reports\nNew VAT rates\nnot shown");
    openWindow([&](frmUpdater &w) {
        EXPECT_EQ(lines(w), QStringLiteral("Checking Version....\nNew version available.  Version: 11.6.4\n\n"
                                           "Faster reports\nNew VAT rates"));
        EXPECT_TRUE(w.cmdUpdate->isEnabled());
        // The updater is already downloaded and executable when the window becomes usable; the
        // Update button only has to start it.
        EXPECT_EQ(installed(QStringLiteral("TolvaneUpdater")), kUpdater);
        EXPECT_TRUE(QFileInfo(inProgramFolder(QStringLiteral("TolvaneUpdater"))).isExecutable());
        EXPECT_FALSE(QFile::exists(inProgramFolder(QStringLiteral("Version.dat"))));
        w.grab().save(tempFile(QStringLiteral("frmUpdater.png")));
        EXPECT_TRUE(launches.empty());
        // Cancel is not clicked here: an Update that succeeds closes the window itself, as the
        // isLoaded check below shows.
        click(w.cmdUpdate);
    });
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].program, inProgramFolder(QStringLiteral("TolvaneUpdater")));
    EXPECT_EQ(launches[0].arguments, QStringList{QStringLiteral("L1")});
    // The updater is started in the program folder.
    EXPECT_EQ(launches[0].folder, programFolder());
    EXPECT_FALSE(platform::ui::Forms::isLoaded<frmUpdater>());
    // The order matters: the manifest and its signature come before the updater, whose bytes are
    // judged by them.
    EXPECT_EQ(site.requests(), (QStringList{"/Law/Version.dat", "/Law/Version.dat.sig", "/Law/MinWin.dat",
                                            "/Law/Additions.txt", "/Law/Manifest.txt",
                                            "/Law/Manifest.txt.sig", "/Law/TolvaneUpdater"}));
}

// Installed by the package: the program folder holds its name, and the update site is the administrator's
// file in etc/, linked from beside the programs. The check says which package to install and where the site
// has it, fetches no updater and writes nothing; without a site it names the file in etc/ and says the same.
TEST_F(UpdaterCheckTest, APackagesInstallationPointsAtTheNewPackageAndWritesNothing)
{
    // This folder plays the root of the system, so that the settings can lie in an etc folder away
    // from the programs.
    QTemporaryDir system;
    ASSERT_TRUE(QDir(system.path()).mkpath(QStringLiteral("etc/tolvane")));
    const QString etcFile = system.filePath(QStringLiteral("etc/tolvane/TolvaneUpdate.ini"));
    // SetUp has already written a plain settings file under this name, and a link cannot be made
    // while it is there.
    QFile::remove(inProgramFolder(QStringLiteral("TolvaneUpdate.ini")));
    ASSERT_TRUE(QFile::link(QDir(programFolder()).relativeFilePath(etcFile),
                            inProgramFolder(QStringLiteral("TolvaneUpdate.ini"))));
    {
        // The file's presence marks a package installation, and its content is the package name
        // the window shows. The block closes it, so that the name is on disk before it is read.
        QFile package(inProgramFolder(QStringLiteral("Package.txt")));
        ASSERT_TRUE(package.open(QIODevice::WriteOnly));
        package.write("tolvane\n");
    }
    // The settings path is the file behind the link, so messages name the file the administrator
    // has to edit.
    EXPECT_EQ(updater::updateSettingsFile(), etcFile);

    // No site yet: the message names the file the administrator edits.
    messages().answer(MsgResult::vbOK, QStringLiteral("No update site has been set for this installation"));
    openWindow([&](frmUpdater &w) {
        EXPECT_EQ(lines(w), QStringLiteral("No update site has been set for this installation.\n\nThis "
                                           "installation is the package tolvane: it is updated by installing "
                                           "the new package from the office's update site."));
        EXPECT_FALSE(w.cmdUpdate->isEnabled());
        click(w.cmdCancel);
    });
    EXPECT_TRUE(messages().last().text.contains(etcFile));
    // Without a site nothing is asked, although the local site is running.
    EXPECT_TRUE(site.requests().isEmpty());

    site.install();
    // Saving has to write through the link. Replacing the link with a plain file would leave the
    // administrator's file in etc/ without effect.
    EXPECT_TRUE(QFileInfo(inProgramFolder(QStringLiteral("TolvaneUpdate.ini"))).isSymLink());
    publishRelease(1164, "10", "Faster reports\n");
    openWindow([&](frmUpdater &w) {
        // The package's file name is built from the published version: code 1164 gives
        // tolvane_11.6.4_amd64.deb, both in the address and in the command.
        EXPECT_EQ(lines(w), QStringLiteral("Checking Version....\nNew version available.  Version: 11.6.4\n\n"
                                           "Faster reports\n\n"
                                           "This installation is the package tolvane: it is updated by "
                                           "installing the new package, tolvane_11.6.4_amd64.deb, from the "
                                           "office's update site:\n") +
                                site.address() +
                                QStringLiteral("/Law/tolvane_11.6.4_amd64.deb\n"
                                               "On each workstation the administrator runs: sudo apt install "
                                               "./tolvane_11.6.4_amd64.deb"));
        EXPECT_FALSE(w.cmdUpdate->isEnabled());
        click(w.cmdCancel);
    });
    // The check stops after the notes: a package installation has no use for the manifest or the
    // updater.
    EXPECT_EQ(site.requests(), (QStringList{"/Law/Version.dat", "/Law/Version.dat.sig", "/Law/MinWin.dat",
                                            "/Law/Additions.txt"}));
    // The marker and the link are all that may be there. The System filter would also bring up a
    // link whose target is missing.
    EXPECT_EQ(QDir(programFolder()).entryList(QDir::Files | QDir::System | QDir::Hidden),
              (QStringList{"Package.txt", "TolvaneUpdate.ini"}));
    EXPECT_TRUE(launches.empty());
}

// The same on the package itself, unpacked into a scratch root by the package check (tests/package), which
// runs this test with TOLVANE_PACKAGE_ROOT naming it and TOLVANE_PACKAGE_RELEASE a newer release made and
// signed as the office makes one (its key TOLVANE_PACKAGE_KEY): the local site serves that release, the
// update site is set in the root's etc/tolvane, and nothing of the unpacked program folder changes.
TEST_F(UpdaterCheckTest, TheUnpackedPackageIsToldToInstallTheNewPackage)
{
    const QString unpacked = qEnvironmentVariable("TOLVANE_PACKAGE_ROOT");
    // An ordinary run has no unpacked package, so the test is skipped and not failed.
    if (unpacked.isEmpty())
        GTEST_SKIP() << "run by tests/package/check-package on the package it unpacked";
    const QString folder = unpacked + QStringLiteral("/usr/lib/tolvane");
    platform::os::setProgramFolder(folder);
    ASSERT_EQ(updater::updateSettingsFile(), unpacked + QStringLiteral("/etc/tolvane/TolvaneUpdate.ini"));
    // Gives one line for each entry: its path with size and time of change, or with its target for
    // a link. Comparing two such lists shows a file added, removed, rewritten or linked elsewhere.
    const auto listing = [&] {
        QStringList files;
        QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // A link is listed by where it leads, not followed: the setting behind it is written.
            const QFileInfo info(it.next());
            files << info.filePath() + QLatin1Char(' ') +
                         (info.isSymLink() ? info.symLinkTarget()
                                           : QStringLiteral("%1 %2")
                                                 .arg(info.size())
                                                 .arg(info.lastModified().toMSecsSinceEpoch()));
        }
        // The iterator promises no order, so the lines are sorted before two lists are compared.
        files.sort();
        return files;
    };
    // Taken before the update site is saved, so that a save which replaced the link would show as
    // a difference.
    const QStringList before = listing();
    const QString release = qEnvironmentVariable("TOLVANE_PACKAGE_RELEASE");
    ASSERT_FALSE(release.isEmpty());
    for (const QFileInfo &info : QDir(release + QStringLiteral("/Law")).entryInfoList(QDir::Files)) {
        QFile f(info.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The release is served exactly as it was made, with its own signatures; nothing is signed
        // again here.
        site.put(QStringLiteral("Law/") + info.fileName(), f.readAll());
    }
    // The release was signed with another key than the local site's, so its public key is saved
    // with the address.
    updater::saveUpdateSite(site.address(), QByteArray::fromHex(qgetenv("TOLVANE_PACKAGE_KEY")));
    // The package the release carries is the one the window must name.
    const QStringList packages = QDir(release + QStringLiteral("/Law"))
                                     .entryList({QStringLiteral("tolvane_*_amd64.deb")}, QDir::Files);
    // With more than one package in the release, the name expected below would be a matter of
    // chance.
    ASSERT_EQ(packages.size(), 1);
    const QString file = packages.first();
    openWindow([&](frmUpdater &w) {
        // The version depends on the release handed in, so the text is compared up to it and from
        // the notes onwards.
        EXPECT_TRUE(
            lines(w).startsWith(QStringLiteral("Checking Version....\nNew version available.  Version: ")))
            << lines(w).toStdString();
        EXPECT_TRUE(
            lines(w).endsWith(QStringLiteral("Faster reports\n\nThis installation is the package "
                                             "tolvane: it is updated by installing the new package, ") +
                              file + QStringLiteral(", from the office's update site:\n") + site.address() +
                              QStringLiteral("/Law/") + file +
                              QStringLiteral("\nOn each workstation the administrator runs: sudo apt "
                                             "install ./") +
                              file))
            << lines(w).toStdString();
        EXPECT_FALSE(w.cmdUpdate->isEnabled());
        click(w.cmdCancel);
    });
    EXPECT_EQ(listing(), before);
    EXPECT_TRUE(launches.empty());
}

TEST_F(UpdaterCheckTest, NoConnectionSaysSoAndLeavesUpdateOff)
{
    // The key is valid and just the address is dead, so the failure is one of connection and not
    // of a missing setting.
    updater::saveUpdateSite(LocalSite::deadAddress(), site.publicKey);
    messages().answer(MsgResult::vbOK, kServerMessage);
    openWindow([&](frmUpdater &w) {
        EXPECT_EQ(lines(w), QStringLiteral("Checking Version...."));
        EXPECT_FALSE(w.cmdUpdate->isEnabled());
        click(w.cmdCancel);
    });
    EXPECT_EQ(messages().last().title, QStringLiteral("Error!!!"));
    EXPECT_EQ(messages().last().icon, MsgIcon::vbExclamation);
    EXPECT_FALSE(QFile::exists(inProgramFolder(QStringLiteral("Version.dat"))));
}

// An installation without its update site says so, and asks no server.
TEST_F(UpdaterCheckTest, NoUpdateSiteSetSaysSoAndAsksNothing)
{
    // Two states count as having no site: no settings file at all, and a file that has an address
    // but an empty key.
    for (const bool fileThere : {false, true}) {
        SCOPED_TRACE(fileThere);
        // Each round starts without the file, as SetUp or the round before may have left one.
        QFile::remove(updater::updateSettingsFile());
        if (fileThere)
            updater::saveUpdateSite(site.address(), QByteArray());
        // The site does offer a version, so the message must come from the missing setting and not
        // from a missing file.
        publishVersion(200);
        messages().answer(MsgResult::vbOK,
                          QStringLiteral("No update site has been set for this installation"));
        openWindow([&](frmUpdater &w) {
            EXPECT_FALSE(w.cmdUpdate->isEnabled());
            click(w.cmdCancel);
        });
        // The user must not be sent to look at the connection when it is the setting that is
        // missing.
        EXPECT_FALSE(messages().last().text.contains(QStringLiteral("internet")));
        EXPECT_TRUE(messages().last().text.contains(updater::updateSettingsFile()));
        EXPECT_FALSE(QFile::exists(inProgramFolder(QStringLiteral("Version.dat"))));
    }
}

// Each case damages one thing in an otherwise good release. A failure before the new version is
// announced leaves Update off. After that line Update stays on even when the notes, manifest or
// updater fail, and the tests further down show that a click then starts nothing.
TEST_F(UpdaterCheckTest, BrokenPublicationsTakeTheFailurePath)
{
    const QString refusedVersion = kRefused + QStringLiteral("Version.dat cannot be read: it ");
    const struct
    {
        const char *name;
        std::function<void(UpdaterCheckTest &)> publish;
        // The whole text of the window when the check has ended; message below is likewise the
        // whole text of the message box.
        const char *shown;
        bool updateEnabled;
        QString message;
    } cases[] = {
        {"no update file", [](UpdaterCheckTest &t) { QFile::remove(t.site.folder() + "/Law/Version.dat"); },
         "Checking Version....", false, kServerMessage},
        {"update file unsigned",
         [](UpdaterCheckTest &t) { QFile::remove(t.site.folder() + "/Law/Version.dat.sig"); },
         "Checking Version....", false,
         kRefused + "Version.dat is not the file the maker signed for this release."},
        {"update file altered",
         [](UpdaterCheckTest &t) {
             // The signature belongs to one version file and another is served, so a readable file
             // with a higher version is still refused.
             t.site.publishTampered("Law/Version.dat", versionFile(1164), versionFile(1170));
         },
         "Checking Version....", false,
         kRefused + "Version.dat is not the file the maker signed for this release."},
        {"update file no database",
         [](UpdaterCheckTest &t) { t.site.publish("Law/Version.dat", QByteArray(2048, 'x')); },
         "Checking Version....", false, refusedVersion + "is no database."},
        {"update file with an endless view",
         [](UpdaterCheckTest &t) {
             // The view takes the table's name and its query would never end: n counts upwards, so
             // n < 0 never matches. It is published with a signature, so the refusal has to come
             // from looking at the structure before a value is read.
             t.site.publish(
                 "Law/Version.dat",
                 versionFile(1164, {"DROP TABLE MainParam",
                                    "CREATE VIEW MainParam AS WITH RECURSIVE r(n) AS (SELECT 1 UNION "
                                    "ALL SELECT n + 1 FROM r) SELECT n AS CliParameter FROM r WHERE n < 0"}));
         },
         "Checking Version....", false, refusedVersion + "holds a view (MainParam)."},
        {"update file with a trigger",
         [](UpdaterCheckTest &t) {
             // The version row itself is in order here; the trigger alone is enough for a refusal.
             t.site.publish(
                 "Law/Version.dat",
                 versionFile(1164, {"CREATE TRIGGER t AFTER INSERT ON MainParam BEGIN SELECT 1; END"}));
         },
         "Checking Version....", false, refusedVersion + "holds a trigger (t)."},
        {"update file of 1 GB, announced",
         [](UpdaterCheckTest &t) { t.site.serveEndless("/Law/Version.dat", qint64(1) << 30, true); },
         "Checking Version....", false, kRefused + "Version.dat is larger than a file of its kind may be."},
        {"update file of 1 GB, unannounced",
         [](UpdaterCheckTest &t) { t.site.serveEndless("/Law/Version.dat", qint64(1) << 30, false); },
         "Checking Version....", false, kRefused + "Version.dat is larger than a file of its kind may be."},
        {"update file from a dripping server",
         [](UpdaterCheckTest &t) {
             updater::DownloadLimits brief;
             // The time allowed is cut to 1.5 seconds, so that the case reaches the limit quickly
             // with a server that sends the file in slow pieces.
             brief.checkDeadline = std::chrono::milliseconds(1500);
             t.limits.emplace(brief);
             t.site.serveDripping("/Law/Version.dat", versionFile(1164), 300);
         },
         "Checking Version....", false,
         kRefused + "The download did not finish within the time allowed (at Version.dat)."},
        {"minimum no number", [](UpdaterCheckTest &t) { t.site.put("Law/MinWin.dat", "Windows 8"); },
         "Checking Version....", false, kServerMessage},
        {"no notes", [](UpdaterCheckTest &t) { QFile::remove(t.site.folder() + "/Law/Additions.txt"); },
         "Checking Version....\nNew version available.  Version: 11.6.4", true, kServerMessage},
        {"no manifest", [](UpdaterCheckTest &t) { QFile::remove(t.site.folder() + "/Law/Manifest.txt"); },
         "Checking Version....\nNew version available.  Version: 11.6.4\n\nnote", true, kServerMessage},
        {"manifest of another version", [](UpdaterCheckTest &t) { t.site.publishManifest("Law", "11.6.3"); },
         "Checking Version....\nNew version available.  Version: 11.6.4\n\nnote", true,
         kRefused + "The signed release is version 11.6.3, not the published 11.6.4."},
        {"no updater", [](UpdaterCheckTest &t) { QFile::remove(t.site.folder() + "/Law/TolvaneUpdater"); },
         "Checking Version....\nNew version available.  Version: 11.6.4\n\nnote", true, kServerMessage},
        {"a signed file served as the updater",
         [](UpdaterCheckTest &t) {
             // The file has a signature of its own, but the manifest was made for kUpdater. A
             // signed file of another release must not pass as this one's updater.
             t.site.publish("Law/TolvaneUpdater", "\x7f"
                                                  "ELF the old updater");
         },
         "Checking Version....\nNew version available.  Version: 11.6.4\n\nnote", true,
         kRefused + "TolvaneUpdater is not the file the maker signed for this release."},
        {"updater of 1 GB",
         [](UpdaterCheckTest &t) { t.site.serveEndless("/Law/TolvaneUpdater", qint64(1) << 30, true); },
         "Checking Version....\nNew version available.  Version: 11.6.4\n\nnote", true,
         kRefused + "TolvaneUpdater is larger than a file of its kind may be."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Endless and dripping replies set by an earlier case would otherwise still be served in
        // place of the new files.
        site.clearStreams();
        // The short deadline of the dripping case must not carry over to the cases after it.
        limits.reset();
        // The folder is emptied and published afresh, since a case may have removed or replaced
        // files in it.
        QDir(site.folder()).removeRecursively();
        publishRelease(1164, "10", "note\n");
        // The damage comes after the good release is complete; in the other order publishing would
        // repair it.
        c.publish(*this);
        // This answer takes any text; the message is compared in full once the window has closed.
        messages().answer(MsgResult::vbOK);
        QElapsedTimer took;
        took.start();
        openWindow([&](frmUpdater &w) {
            EXPECT_EQ(lines(w), QString::fromLatin1(c.shown));
            EXPECT_EQ(w.cmdUpdate->isEnabled(), c.updateEnabled);
            click(w.cmdCancel);
        });
        // A check that waited for an endless reply to finish would go past these ten seconds.
        EXPECT_LT(took.elapsed(), 10000);
        EXPECT_EQ(messages().last().text, c.message);
        EXPECT_EQ(messages().last().title, QStringLiteral("Error!!!"));
        // Of the 1 GB on offer less than 64 MB may leave the site, which shows that an oversized
        // file is cut off on the way and not measured after it has arrived.
        EXPECT_LT(site.streamedBytes(), qint64(64) << 20);
        // This holds for the cases with Update on as well: being able to click it does not mean
        // that an updater was stored.
        expectNothingWritten();
    }
    EXPECT_TRUE(launches.empty());
}

TEST_F(UpdaterCheckTest, CancelStopsTheCheckAndClosesTheWindow)
{
    publishRelease(1164, "10", "note\n");
    // The slow reply keeps the check running, so that there is something to cancel when the timer
    // fires.
    site.serveDripping(QStringLiteral("/Law/Version.dat"), versionFile(1164), 300);
    bool showing = false;
    // The timer is set before exec, which blocks. It can fire only if the check lets events
    // through while it downloads, and that is part of what is tested.
    QTimer::singleShot(600, [&] {
        // The window is looked up and not created, so a null result shows that it was not open
        // during the check.
        frmUpdater *w = platform::ui::Forms::find<frmUpdater>();
        ASSERT_NE(w, nullptr);
        showing = w->isVisible();
        // The close box waits for the check to stop, as Cancel does.
        EXPECT_FALSE(w->unload(platform::ui::UnloadMode::CloseBox));
        click(w->cmdCancel);
    });
    QElapsedTimer took;
    took.start();
    // The window is gone before the wait for it to close would begin.
    bool loadedAfterCheck = true;
    // The hook sees the window at the point where the modal wait would begin. The flag starts as
    // true, so the test also fails if the hook is not called.
    Form::ModalHook previous = Form::setModalHook([&](Form &f) { loadedAfterCheck = f.isLoaded(); });
    platform::ui::Forms::instance<frmUpdater>()->exec();
    // The previous hook is put back before the local flag goes out of scope, as the lambda refers
    // to it.
    Form::setModalHook(std::move(previous));
    EXPECT_FALSE(loadedAfterCheck);
    // Cancel comes after 600 ms, which leaves the check less than 1.9 seconds to stop.
    EXPECT_LT(took.elapsed(), 2500);
    // Set inside the timer: the window was visible while the check was still running, not just
    // after it.
    EXPECT_TRUE(showing);
    EXPECT_FALSE(platform::ui::Forms::isLoaded<frmUpdater>());
    expectNothingWritten();
    EXPECT_TRUE(launches.empty());
}

TEST_F(UpdaterCheckTest, AnUpdaterThatFailsItsSignatureIsNeitherWrittenNorStarted)
{
    publishRelease(1164, "10", "note\n");
    // The manifest keeps speaking for the good updater while other bytes are served under its
    // name.
    site.publishTampered(QStringLiteral("Law/TolvaneUpdater"), kUpdater,
                         "\x7f"
                         "ELF something else");
    // Two messages are due in this order: the refusal when the check runs, and the second when
    // Update is clicked.
    messages().answer(MsgResult::vbOK, kRefused);
    messages().answer(MsgResult::vbOK, QStringLiteral("could not be verified"));
    openWindow([&](frmUpdater &w) {
        EXPECT_FALSE(QFile::exists(inProgramFolder(QStringLiteral("TolvaneUpdater"))));
        EXPECT_TRUE(w.cmdUpdate->isEnabled());
        click(w.cmdUpdate);
        // A refused start leaves the window open, so it still has to be closed with Cancel.
        EXPECT_TRUE(w.isLoaded());
        click(w.cmdCancel);
    });
    EXPECT_TRUE(launches.empty());
}

TEST_F(UpdaterCheckTest, AnUpdaterLeftByAnEarlierCheckIsNotStarted)
{
    // An earlier check wrote an updater; this one cannot fetch the new one, so Update stays on.
    publishRelease(1164, "10", "note\n");
    QFile old(inProgramFolder(QStringLiteral("TolvaneUpdater")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(kUpdater);
    old.close();
    QFile oldSignature(inProgramFolder(QStringLiteral("TolvaneUpdater.sig")));
    ASSERT_TRUE(oldSignature.open(QIODevice::WriteOnly));
    // The old updater has a valid signature, so the signature alone cannot be the reason to hold
    // it back. What counts is that this check has not fetched and verified it.
    oldSignature.write(site.sign(kUpdater));
    oldSignature.close();
    // The new updater is missing from the site, so the check fails after announcing the version
    // and the old file stays where it was.
    QFile::remove(site.folder() + QStringLiteral("/Law/TolvaneUpdater"));
    messages().answer(MsgResult::vbOK, kServerMessage);
    messages().answer(MsgResult::vbOK, QStringLiteral("could not be verified"));
    openWindow([&](frmUpdater &w) {
        EXPECT_TRUE(w.cmdUpdate->isEnabled());
        click(w.cmdUpdate);
        click(w.cmdCancel);
    });
    EXPECT_TRUE(launches.empty());
}

TEST_F(UpdaterCheckTest, AnUpdaterChangedAfterItsDownloadIsNotStarted)
{
    publishRelease(1164, "10", "note\n");
    // One message is expected, as the check itself succeeds and the fault appears only at the
    // click.
    messages().answer(MsgResult::vbOK, QStringLiteral("could not be verified"));
    openWindow([&](frmUpdater &w) {
        QFile program(inProgramFolder(QStringLiteral("TolvaneUpdater")));
        // One byte is added between the download and the click. The updater must therefore be
        // verified again when it is started, as the result of the download no longer describes the
        // file on disk.
        ASSERT_TRUE(program.open(QIODevice::Append));
        program.write("!");
        program.close();
        click(w.cmdUpdate);
        click(w.cmdCancel);
    });
    EXPECT_TRUE(launches.empty());
}

} // namespace
