// The updater program against a local download site: it starts only beside a running accounts program
// with "L1" or "P1", and with the accounts program closed replaces the files of a signed list, all of them
// or none.
#include "support/TestFolders.h"
#include "updater/LocalSite.h"
#include "updater/engine/ProgramFiles.h"
#include "updater/engine/UpdateRun.h"
#include "updater/lib/frmMain.h"
#include "updater/lib/modConstants.h"
#include "updater/lib/modStartup.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

using namespace testsupport;
using updater::frmMain;

namespace {

// Drives the updater's window and its engine against a local site, a made-up process list and a
// temporary program folder. A test publishes a release, starts the window while the accounts
// program appears to run, lets that program close and clicks the update button. It then compares a
// snapshot of the folder with the one taken before or with the expected release, and looks at the
// messages, the labels and the site's request log. The window tests queue the answer to a message
// box before the click that brings it up.
const QString kServerMessage =
    QStringLiteral("Unable to contact server.  Please check your internet connection.");
// The opening shared by refusals; the cases below add the part that tells them apart.
const QString kRefused = QStringLiteral("The update was refused.  ");
// Above the 1.0.0 the updater itself stands for, so it is accepted where no installed release is
// recorded.
const QString kNewRelease = QStringLiteral("1.1.0");

using Snapshot = QMap<QString, QByteArray>;

// Holds the site, the process list and the optional download limits for one test. The helpers and
// members are public because the cases below reach them through an UpdaterTest reference from
// inside a test's own class, where protected access would not compile.
class UpdaterTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        site.install();
        processes.emplace(proc.path());
        // The list needs at least one process, since an empty one counts as if the accounts
        // program were running.
        addProcess("1", "systemd");
        // The updater's own name begins with the accounts program's name and must not be taken for
        // it.
        addProcess("2", "TolvaneUpdater");
        // The updater makes no sub-folders, so help has to exist before a guide can go into it.
        ASSERT_TRUE(QDir(programFolder()).mkpath(QStringLiteral("help")));
        writeFile(QStringLiteral("Tolvane"), "installed program");
        writeFile(QStringLiteral("help/Guide.pdf"), "installed guide");
    }
    void TearDown() override
    {
        // Program-wide state such as UpdateDone outlives a test, so it is reset before the next
        // one.
        updater::resetConstants();
        // The scopes for the process list and the limits end here, before the base class clears
        // up.
        processes.reset();
        limits.reset();
        TolvaneTest::TearDown();
    }

public:
    void addProcess(const char *pid, const QByteArray &name)
    {
        ASSERT_TRUE(QDir(proc.path()).mkpath(QString::fromLatin1(pid)));
        QFile comm(proc.path() + QLatin1Char('/') + QString::fromLatin1(pid) + QStringLiteral("/comm"));
        ASSERT_TRUE(comm.open(QIODevice::WriteOnly | QIODevice::Truncate));
        comm.write(name + '\n');
    }
    // A fixed process id, so that accountsProgramCloses removes the same entry. Starting it twice
    // leaves one entry, and closing it when it is not there does no harm.
    void accountsProgramRuns() { addProcess("4242", "Tolvane"); }
    void accountsProgramCloses() { QDir(proc.path() + QStringLiteral("/4242")).removeRecursively(); }

    void writeFile(const QString &relative, const QByteArray &bytes)
    {
        QFile f(programFolder() + QLatin1Char('/') + relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The program folder's files but the installation's settings.
    Snapshot snapshot() const
    {
        // Maps each path relative to the program folder to its content, hidden files and
        // sub-folders included, so two snapshots are equal only if nothing was added, removed or
        // changed.
        Snapshot files;
        QDirIterator it(programFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Left out because the tests themselves write the site's address and key there.
            if (path == updater::updateSettingsFile())
                continue;
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            files.insert(QDir(programFolder()).relativeFilePath(path), f.readAll());
        }
        return files;
    }

    // Started as the accounts program starts it, while the accounts program runs; then it is closed.
    frmMain *startUpdater(const QStringList &arguments = {QStringLiteral("L1")})
    {
        // Both halves are needed: Updater_Main opens no window without a running accounts program,
        // and the update button refuses while it runs. The result is null when the updater
        // declined to start.
        accountsProgramRuns();
        frmMain *window = updater::Updater_Main(arguments);
        accountsProgramCloses();
        return window;
    }

    // The new version: a program and a guide in the help folder, and the release's signed manifest.
    void publishRelease(const QString &folder = QStringLiteral("Law"))
    {
        // The list names the sub-folder help for the guide, yet the file is published beside the
        // others, because the sub-folder only says where it is installed.
        site.publish(folder + QStringLiteral("/DFiles.txt"), "\\\nTolvane\n\\help\\\nGuide.pdf\n*\n");
        site.publish(folder + QStringLiteral("/Tolvane"), "new program");
        site.publish(folder + QStringLiteral("/Guide.pdf"), "new guide");
        // Last, because the manifest hashes the files as they lie on the site at this moment.
        // Anything published later no longer matches it or is not listed.
        site.publishManifest(folder, kNewRelease);
    }
    // What the program folder holds after the new version went in.
    Snapshot updated() const
    {
        // The manifest and its signature are installed too; they are the record of the version
        // against which the next release is measured. Both can be worked out again here, since the
        // manifest leaves itself out and signing is repeatable.
        return {{"Tolvane", "new program"},
                {"help/Guide.pdf", "new guide"},
                {"Manifest.txt", site.manifestOf("Law", kNewRelease)},
                {"Manifest.txt.sig", site.sign(site.manifestOf("Law", kNewRelease))}};
    }
    // A record of the installed release in the program folder, signed.
    void installRecord(const QString &version)
    {
        // A manifest without file lines: product, version and signature are enough for the version
        // to be read.
        const QByteArray manifest = "Product: Law\nVersion: " + version.toUtf8() + "\n";
        writeFile(QStringLiteral("Manifest.txt"), manifest);
        writeFile(QStringLiteral("Manifest.txt.sig"), site.sign(manifest));
    }

    LocalSite site;
    QTemporaryDir proc;
    // Optional, so that the scope can begin in SetUp, once the base class is ready, and end in
    // TearDown.
    std::optional<updater::ProcessListRootScope> processes;
    std::optional<updater::DownloadLimitsScope> limits;
};

TEST_F(UpdaterTest, StartsOnlyBesideTheAccountsProgramWithAnExactArgument)
{
    // Besides the two good calls, each case breaks one condition: program not running, small
    // letter, trailing blank, second argument, no argument, missing digit.
    const struct
    {
        QStringList arguments;
        bool running;
        const char *product; // nullptr: ends silently
    } cases[] = {
        {{"L1"}, true, "Tolvane Law"}, {{"P1"}, true, "Tolvane Property"},
        {{"L1"}, false, nullptr},      {{"l1"}, true, nullptr},
        {{"L1 "}, true, nullptr},      {{"L1", "x"}, true, nullptr},
        {{}, true, nullptr},           {{"P"}, true, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char('|')).toStdString() + (c.running ? " running" : " closed"));
        if (c.running)
            accountsProgramRuns();
        frmMain *window = updater::Updater_Main(c.arguments);
        accountsProgramCloses();
        if (!c.product) {
            EXPECT_EQ(window, nullptr);
            // Declining leaves no form behind, not even a hidden one.
            EXPECT_EQ(platform::ui::Forms::count(), 0);
            continue;
        }
        ASSERT_NE(window, nullptr);
        const QString product = QString::fromLatin1(c.product);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Tolvane Update (1.0)"));
        EXPECT_EQ(window->Label1->text(), QStringLiteral("Please close ") + product +
                                              QStringLiteral(" before clicking Start Update"));
        EXPECT_EQ(window->Label3->text(),
                  QStringLiteral("Remember to update all computers running ") + product);
        EXPECT_EQ(window->cmdUpdate->text(), QStringLiteral("Start Update"));
        EXPECT_EQ(window->Label2->text(), QString());
        EXPECT_FALSE(updater::UpdateDone);
        window->grab().save(tempFile(QStringLiteral("updater-frmMain-%1.png").arg(c.arguments.first())));
        window->unload();
    }
    // Opening the window contacts nobody; the site is asked only after the click.
    EXPECT_TRUE(site.requests().isEmpty());
}

TEST_F(UpdaterTest, RefusesWhileTheAccountsProgramStillRuns)
{
    publishRelease();
    const Snapshot before = snapshot();
    frmMain *window = startUpdater();
    ASSERT_NE(window, nullptr);
    // The program is opened again after the window came up, so the check has to be made at the
    // click and not only at the start.
    accountsProgramRuns();
    messages().answer(MsgResult::vbOK, QStringLiteral("Please close Tolvane Law and try again."));
    click(window->cmdUpdate);
    EXPECT_EQ(messages().last().icon, MsgIcon::vbInformation);
    // The process check comes before the first download.
    EXPECT_TRUE(site.requests().isEmpty());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(window->Label2->text(), QString());
    EXPECT_TRUE(window->isLoaded());
    window->unload();
}

TEST_F(UpdaterTest, ReplacesTheListedFilesAndEnds)
{
    publishRelease();
    frmMain *window = startUpdater();
    ASSERT_NE(window, nullptr);
    // Becomes null if the window is deleted during the click. The check below accepts both a
    // deleted window and one merely unloaded, and touches it only while it exists.
    const QPointer<frmMain> alive(window);
    messages().answer(MsgResult::vbOK, QStringLiteral("Update Complete."));
    click(window->cmdUpdate);
    EXPECT_EQ(messages().last().title, QStringLiteral("Update"));
    EXPECT_EQ(messages().last().icon, MsgIcon::vbInformation);
    EXPECT_TRUE(updater::UpdateDone);
    EXPECT_TRUE(alive.isNull() || !alive->isLoaded());
    EXPECT_EQ(snapshot(), updated());
    // Every file comes from the download folder itself, whatever its sub-folder.
    EXPECT_EQ(site.requests(), (QStringList{"/Law/Manifest.txt", "/Law/Manifest.txt.sig", "/Law/DFiles.txt",
                                            "/Law/DFiles.txt.sig", "/Law/Tolvane", "/Law/Guide.pdf"}));
}

TEST_F(UpdaterTest, PropertyUpdatesComeFromItsOwnFolder)
{
    publishRelease(QStringLiteral("Property"));
    frmMain *window = startUpdater({QStringLiteral("P1")});
    ASSERT_NE(window, nullptr);
    messages().answer(MsgResult::vbOK, QStringLiteral("Update Complete."));
    click(window->cmdUpdate);
    EXPECT_EQ(snapshot().value(QStringLiteral("Tolvane")), "new program");
    for (const QString &request : site.requests())
        EXPECT_TRUE(request.startsWith(QLatin1String("/Property/"))) << request.toStdString();
}

TEST_F(UpdaterTest, ProgressCountsThePairs)
{
    publishRelease();
    QList<std::pair<int, int>> seen;
    // Calls the engine directly, without a window, to see the raw numbers handed to the progress
    // function.
    ASSERT_TRUE(updater::updateProgramFiles(updater::updateSite(), QStringLiteral("L"), programFolder(),
                                            [&](int pair, int lastLine) {
                                                seen.push_back({pair, lastLine});
                                            }));
    EXPECT_EQ(seen, (QList<std::pair<int, int>>{{1, 4}, {2, 4}}));
}

TEST_F(UpdaterTest, EveryFailureChangesNothingAndSaysSo)
{
    // Each case prepares the site or the installation and names where the attempt must stop. An
    // empty label means it ended before the first pair, at the manifest or the list; "Updating 2
    // of 2" means that the first file had already been fetched and still must not be installed.
    const struct
    {
        const char *name;
        std::function<void(UpdaterTest &)> publish;
        QString lastLabel; // the progress text when the attempt stopped
        QString message;   // what the message box says (a refusal: the part after the file's name)
    } cases[] = {
        {"second file tampered",
         [](UpdaterTest &t) {
             t.publishRelease();
             // The manifest from publishRelease still holds the hash of "new guide", so the other
             // bytes do not match it.
             t.site.publishTampered(QStringLiteral("Law/Guide.pdf"), "new guide", "evil guide");
         },
         "Updating 2 of 2", kRefused + "Guide.pdf is not the file the maker signed for this release."},
        {"first file tampered",
         [](UpdaterTest &t) {
             t.publishRelease();
             t.site.publishTampered(QStringLiteral("Law/Tolvane"), "new program", "evil program");
         },
         "Updating 1 of 2", kRefused + "Tolvane is not the file the maker signed for this release."},
        {"a signed file served under another name",
         [](UpdaterTest &t) {
             t.publishRelease();
             // The signature beside the file is valid for these bytes, but the manifest has
             // another hash for Tolvane. A valid signature alone does not tell which file the
             // bytes belong to.
             t.site.publish(QStringLiteral("Law/Tolvane"), "new guide");
         },
         "Updating 1 of 2", kRefused + "Tolvane is not the file the maker signed for this release."},
        {"list tampered",
         [](UpdaterTest &t) {
             t.publishRelease();
             t.site.publishTampered(QStringLiteral("Law/DFiles.txt"), "\\\nTolvane\n*",
                                    "\\\nTolvane\n\\\nx\n*");
         },
         "", kRefused + "DFiles.txt is not the file the maker signed for this release."},
        {"list signed but not the release's",
         [](UpdaterTest &t) {
             t.publishRelease();
             // Correctly signed, but published after the manifest, which still holds the hash of
             // the longer list.
             t.site.publish(QStringLiteral("Law/DFiles.txt"), "\\\nTolvane\n*");
         },
         "", kRefused + "DFiles.txt is not the file the maker signed for this release."},
        {"list unsigned",
         [](UpdaterTest &t) {
             t.publishRelease();
             // A missing signature is a refusal, unlike a missing listed file, which gives the
             // server message.
             QFile::remove(t.site.folder() + QStringLiteral("/Law/DFiles.txt.sig"));
         },
         "", kRefused + "DFiles.txt is not the file the maker signed for this release."},
        {"manifest signed under another key",
         [](UpdaterTest &t) {
             t.publishRelease();
             // A second site only for its key pair. The manifest keeps its bytes and only the
             // signature beside it is exchanged.
             const LocalSite other;
             t.site.put(QStringLiteral("Law/Manifest.txt.sig"),
                        other.sign(t.site.manifestOf("Law", kNewRelease)));
         },
         "", kRefused + "Manifest.txt is not the file the maker signed for this release."},
        {"manifest unsigned",
         [](UpdaterTest &t) {
             t.publishRelease();
             QFile::remove(t.site.folder() + QStringLiteral("/Law/Manifest.txt.sig"));
         },
         "", kRefused + "Manifest.txt is not the file the maker signed for this release."},
        {"manifest of the other product",
         [](UpdaterTest &t) {
             t.publishRelease();
             // Signed afresh after the change, so the signature holds and the product line alone
             // is wrong.
             t.site.publish(
                 QStringLiteral("Law/Manifest.txt"),
                 t.site.manifestOf("Law", kNewRelease).replace("Product: Law", "Product: Property"));
         },
         "", kRefused + "Manifest.txt is not the manifest of a release of this product."},
        {"an older signed release replayed",
         [](UpdaterTest &t) {
             t.publishRelease();
             // 1.0.2 is newer than the updater's 1.0.0, so it is the recorded 1.0.5 that rules it
             // out.
             t.site.publishManifest(QStringLiteral("Law"), QStringLiteral("1.0.2"));
             t.installRecord(QStringLiteral("1.0.5"));
         },
         "", kRefused + "The site offers version 1.0.2, which is not newer than the installed 1.0.5."},
        {"a release older than the updater, nothing recorded",
         [](UpdaterTest &t) {
             t.publishRelease();
             t.site.publishManifest(QStringLiteral("Law"), QStringLiteral("0.9.9"));
         },
         "", kRefused + "The site offers version 9.9, which is older than this updater's 1.0.0."},
        {"the installed release again",
         [](UpdaterTest &t) {
             t.publishRelease();
             // An equal version is refused as well: a release has to be newer than the recorded
             // one.
             t.installRecord(kNewRelease);
         },
         "", kRefused + "The site offers version 1.1.0, which is not newer than the installed 1.1.0."},
        {"a file the manifest does not list",
         [](UpdaterTest &t) {
             t.site.publish(QStringLiteral("Law/DFiles.txt"), "\\\nTolvane\n*\n");
             // Published before the program, so the manifest lists only DFiles.txt and knows
             // nothing of Tolvane.
             t.site.publishManifest(QStringLiteral("Law"), kNewRelease);
             t.site.publish(QStringLiteral("Law/Tolvane"), "new program");
         },
         "Updating 1 of 1", kRefused + "Tolvane is not part of the signed release."},
        {"CR LF list",
         [](UpdaterTest &t) {
             t.publishRelease();
             t.site.publish(QStringLiteral("Law/DFiles.txt"), "\\\r\nTolvane\r\n*\r\n");
             t.site.publishManifest(QStringLiteral("Law"), kNewRelease);
         },
         "Updating 1 of 1", kServerMessage},
        {"list naming ..\\..\\x",
         [](UpdaterTest &t) {
             t.publishRelease();
             t.site.publish(QStringLiteral("Law/DFiles.txt"), "\\\nTolvane\n\\\n..\\..\\x\n*");
             t.site.publish(QStringLiteral("Law/..\\..\\x"), "escaped");
             // The manifest is made again after the list was changed. Otherwise the list would
             // already fail its hash check and the entry under test would never be reached.
             t.site.publishManifest(QStringLiteral("Law"), kNewRelease);
         },
         "Updating 2 of 2", kServerMessage},
        {"missing sub-folder",
         [](UpdaterTest &t) {
             t.publishRelease();
             // SetUp makes only help, so there is no folder lib for the second file to go into.
             t.site.publish(QStringLiteral("Law/DFiles.txt"), "\\\nTolvane\n\\lib\\\nGuide.pdf\n*");
             t.site.publishManifest(QStringLiteral("Law"), kNewRelease);
         },
         "Updating 2 of 2", kServerMessage},
        {"list without end marker",
         [](UpdaterTest &t) {
             t.publishRelease();
             t.site.publish(QStringLiteral("Law/DFiles.txt"), "\\\nTolvane\n");
             t.site.publishManifest(QStringLiteral("Law"), kNewRelease);
         },
         "", kServerMessage},
        {"empty list",
         [](UpdaterTest &t) {
             t.publishRelease();
             // No end marker, so this is a broken list; a list of no files has to hold at least
             // "*".
             t.site.publish(QStringLiteral("Law/DFiles.txt"), "");
             t.site.publishManifest(QStringLiteral("Law"), kNewRelease);
         },
         "", kServerMessage},
        {"listed file not published",
         [](UpdaterTest &t) {
             t.publishRelease();
             // The manifest still lists the guide, but the site answers 404 for it.
             QFile::remove(t.site.folder() + QStringLiteral("/Law/Guide.pdf"));
         },
         "Updating 2 of 2", kServerMessage},
        {"a program file of 1 GB, announced",
         [](UpdaterTest &t) {
             t.publishRelease();
             // The stream takes the place of the published guide. Its length, 2 to the power of 30
             // bytes, stands in the answer's header.
             t.site.serveEndless(QStringLiteral("/Law/Guide.pdf"), qint64(1) << 30, true);
         },
         "Updating 2 of 2", kRefused + "Guide.pdf is larger than a file of its kind may be."},
        {"a program file of 1 GB, unannounced",
         [](UpdaterTest &t) {
             t.publishRelease();
             updater::DownloadLimits small;
             // Without an announced length the size shows only while the bytes come in. The limit
             // of 4 MiB makes the download stop well below the bound of 64 MiB checked for every
             // case.
             small.programFile = 4 << 20;
             t.limits.emplace(small);
             t.site.serveEndless(QStringLiteral("/Law/Tolvane"), qint64(1) << 30, false);
         },
         "Updating 1 of 2", kRefused + "Tolvane is larger than a file of its kind may be."},
        {"a list of 1 GB",
         [](UpdaterTest &t) {
             t.publishRelease();
             t.site.serveEndless(QStringLiteral("/Law/DFiles.txt"), qint64(1) << 30, false);
         },
         "", kRefused + "DFiles.txt is larger than a file of its kind may be."},
        {"a dripping server",
         [](UpdaterTest &t) {
             t.publishRelease();
             updater::DownloadLimits brief;
             // "new guide" has 9 bytes, one every 300 ms, so the last leaves after about 2700 ms,
             // well past the 1500 ms allowed for the update. Bytes keep arriving all the time, so
             // a limit on silence alone would not end it.
             brief.updateDeadline = std::chrono::milliseconds(1500);
             t.limits.emplace(brief);
             t.site.serveDripping(QStringLiteral("/Law/Guide.pdf"), "new guide", 300);
         },
         "Updating 2 of 2", kRefused + "The download did not finish within the time allowed (at Guide.pdf)."},
        {"nothing published", [](UpdaterTest &) {}, "", kServerMessage},
        {"no connection",
         [](UpdaterTest &t) {
             t.publishRelease();
             // The key stays right, so the failure comes from the connection alone.
             updater::saveUpdateSite(LocalSite::deadAddress(), t.site.publicKey);
         },
         "", kServerMessage},
        {"no key installed",
         [](UpdaterTest &t) {
             t.publishRelease();
             updater::saveUpdateSite(t.site.address(), QByteArray());
         },
         "", kRefused + "Manifest.txt is not the file the maker signed for this release."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty site, the right settings, no streams and default limits.
        // In the program folder only the installed record has to go, since no case may change
        // anything else there.
        QDir(site.folder()).removeRecursively();
        QDir().mkpath(site.folder());
        site.install();
        site.clearStreams();
        limits.reset();
        QFile::remove(programFolder() + QStringLiteral("/Manifest.txt"));
        QFile::remove(programFolder() + QStringLiteral("/Manifest.txt.sig"));
        c.publish(*this);
        // Taken after the case's preparation, so a record installed by it belongs to the state
        // that must stay.
        const Snapshot before = snapshot();
        frmMain *window = startUpdater();
        ASSERT_NE(window, nullptr);
        // Accepts whatever text comes up; it is compared after the click, where a mismatch is
        // reported with the case's name.
        messages().answer(MsgResult::vbOK);
        QElapsedTimer took;
        took.start();
        click(window->cmdUpdate);
        EXPECT_LT(took.elapsed(), 10000);
        EXPECT_EQ(messages().last().text, c.message);
        EXPECT_EQ(messages().last().title, QStringLiteral("Error!!!"));
        EXPECT_EQ(messages().last().icon, MsgIcon::vbExclamation);
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(updater::UpdateDone);
        EXPECT_TRUE(window->isLoaded());
        // The label keeps the last progress text, which shows how far the attempt came.
        EXPECT_EQ(window->Label2->text(), c.lastLabel);
        // A stream was cut off early, not read to its end.
        EXPECT_LT(site.streamedBytes(), qint64(64) << 20);
        window->unload();
    }
}

TEST_F(UpdaterTest, CancelStopsTheAttemptAndChangesNothing)
{
    publishRelease();
    // Sent in full the guide would take about 2700 ms, which leaves time to cancel in the middle
    // of it.
    site.serveDripping(QStringLiteral("/Law/Guide.pdf"), "new guide", 300);
    const Snapshot before = snapshot();
    frmMain *window = startUpdater();
    ASSERT_NE(window, nullptr);
    bool cancelShown = false;
    bool updateOff = false;
    // Fires while the click below is still at work, because the window goes on handling events
    // during a download. The flags captured by reference are still alive then, as the click
    // returns only once the attempt has ended.
    QTimer::singleShot(600, window, [&] {
        cancelShown = window->cmdCancel->isVisible();
        updateOff = !window->cmdUpdate->isEnabled();
        // Closing the window asks for the same, and waits for the attempt to stop.
        EXPECT_FALSE(window->unload(platform::ui::UnloadMode::CloseBox));
        click(window->cmdCancel);
    });
    QElapsedTimer took;
    took.start();
    click(window->cmdUpdate);
    // Less than the 2700 ms of the whole guide, so the download was broken off and not merely
    // ignored at its end.
    EXPECT_LT(took.elapsed(), 2500);
    EXPECT_TRUE(cancelShown);
    EXPECT_TRUE(updateOff);
    // The buttons are back as they were before the click, ready for another attempt.
    EXPECT_FALSE(window->cmdCancel->isVisible());
    EXPECT_TRUE(window->cmdUpdate->isEnabled());
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(updater::UpdateDone);
    EXPECT_TRUE(window->isLoaded());
    window->unload();
}

TEST_F(UpdaterTest, ASecondClickAfterAFailureStartsAfresh)
{
    publishRelease();
    site.publishTampered(QStringLiteral("Law/Guide.pdf"), "new guide", "evil guide");
    frmMain *window = startUpdater();
    ASSERT_NE(window, nullptr);
    messages().answer(MsgResult::vbOK, kRefused);
    click(window->cmdUpdate);
    // The first file was good and had been fetched before the second failed, yet the old program
    // is still in place.
    EXPECT_EQ(snapshot().value(QStringLiteral("Tolvane")), "installed program");

    // With the right bytes back, the guide matches the manifest published at the start, which
    // needs no renewal.
    site.publish(QStringLiteral("Law/Guide.pdf"), "new guide");
    site.clearRequests();
    messages().answer(MsgResult::vbOK, QStringLiteral("Update Complete."));
    click(window->cmdUpdate);
    // The second attempt begins with the manifest again and takes over nothing from the failed
    // one. value(0) gives an empty string instead of failing if nothing was requested.
    EXPECT_EQ(site.requests().value(0), QStringLiteral("/Law/Manifest.txt"));
    EXPECT_EQ(snapshot(), updated());
}

TEST_F(UpdaterTest, AListOfNoFilesCompletesWithoutFetchingAny)
{
    site.publish(QStringLiteral("Law/DFiles.txt"), "*");
    site.publishManifest(QStringLiteral("Law"), kNewRelease);
    Snapshot expected = snapshot();
    // Even without files the release counts as installed: its manifest and signature are recorded,
    // and the rest of the folder stays as it was.
    expected.insert(QStringLiteral("Manifest.txt"), site.manifestOf("Law", kNewRelease));
    expected.insert(QStringLiteral("Manifest.txt.sig"), site.sign(site.manifestOf("Law", kNewRelease)));
    frmMain *window = startUpdater();
    ASSERT_NE(window, nullptr);
    messages().answer(MsgResult::vbOK, QStringLiteral("Update Complete."));
    click(window->cmdUpdate);
    EXPECT_EQ(snapshot(), expected);
    EXPECT_EQ(site.requests(), (QStringList{"/Law/Manifest.txt", "/Law/Manifest.txt.sig", "/Law/DFiles.txt",
                                            "/Law/DFiles.txt.sig"}));
}

// A folder a Debian package installed is dpkg's: the updater writes nothing there and fetches nothing.
TEST_F(UpdaterTest, AFolderAPackageInstalledIsRefusedBeforeAnythingIsFetched)
{
    publishRelease();
    // The file's text is the package name, without its line feed, that appears in the reason
    // below.
    writeFile(QStringLiteral("Package.txt"), "tolvane\n");
    const Snapshot before = snapshot();
    // Called without the window, because the kind and the reason of the result are to be looked at
    // directly.
    const updater::RunEnd end =
        updater::updateProgramFiles(updater::updateSite(), QStringLiteral("L"), programFolder(), {});
    EXPECT_EQ(end.kind, updater::RunEnd::Kind::Refused);
    EXPECT_EQ(end.reason,
              QStringLiteral("This installation is the package tolvane: it is updated by installing "
                             "the new package."));
    // The package check comes before the manifest is asked for, so even a valid newer release
    // makes no difference.
    EXPECT_TRUE(site.requests().isEmpty());
    EXPECT_EQ(snapshot(), before);
}

} // namespace
