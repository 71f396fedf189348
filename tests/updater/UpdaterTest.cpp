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
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testsupport;
using updater::frmMain;

namespace {

const QString kServerMessage = QStringLiteral("Unable to contact server.  Please check your internet connection.");

using Snapshot = QMap<QString, QByteArray>;

class UpdaterTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        site.install();
        updater::setProcessListRoot(proc.path());
        addProcess("1", "systemd");
        addProcess("2", "TolvaneUpdater");
        ASSERT_TRUE(QDir(programFolder()).mkpath(QStringLiteral("help")));
        writeFile(QStringLiteral("Tolvane"), "installed program");
        writeFile(QStringLiteral("help/Guide.pdf"), "installed guide");
    }
    void TearDown() override
    {
        updater::resetConstants();
        updater::setProcessListRoot(QString());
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
        Snapshot files;
        QDirIterator it(programFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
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
        accountsProgramRuns();
        frmMain *window = updater::Updater_Main(arguments);
        accountsProgramCloses();
        return window;
    }

    // The new version: a program and a guide in the help folder.
    void publishRelease(const QString &folder = QStringLiteral("Law"))
    {
        site.publish(folder + QStringLiteral("/DFiles.txt"), "\\\nTolvane\n\\help\\\nGuide.pdf\n*\n");
        site.publish(folder + QStringLiteral("/Tolvane"), "new program");
        site.publish(folder + QStringLiteral("/Guide.pdf"), "new guide");
    }

    LocalSite site;
    QTemporaryDir proc;
};

TEST_F(UpdaterTest, StartsOnlyBesideTheAccountsProgramWithAnExactArgument)
{
    const struct
    {
        QStringList arguments;
        bool running;
        const char *product; // nullptr: ends silently
    } cases[] = {
        {{"L1"}, true, "Tolvane Law"},
        {{"P1"}, true, "Tolvane Property"},
        {{"L1"}, false, nullptr},
        {{"l1"}, true, nullptr},
        {{"L1 "}, true, nullptr},
        {{"L1", "x"}, true, nullptr},
        {{}, true, nullptr},
        {{"P"}, true, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char('|')).toStdString() + (c.running ? " running" : " closed"));
        if (c.running)
            accountsProgramRuns();
        frmMain *window = updater::Updater_Main(c.arguments);
        accountsProgramCloses();
        if (!c.product) {
            EXPECT_EQ(window, nullptr);
            EXPECT_EQ(platform::ui::Forms::count(), 0);
            continue;
        }
        ASSERT_NE(window, nullptr);
        const QString product = QString::fromLatin1(c.product);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Tolvane Update (1.0)"));
        EXPECT_EQ(window->Label1->text(), QStringLiteral("Please close ") + product +
                                              QStringLiteral(" before clicking Start Update"));
        EXPECT_EQ(window->Label3->text(), QStringLiteral("Remember to update all computers running ") + product);
        EXPECT_EQ(window->cmdUpdate->text(), QStringLiteral("Start Update"));
        EXPECT_EQ(window->Label2->text(), QString());
        EXPECT_FALSE(updater::UpdateDone);
        window->grab().save(tempFile(QStringLiteral("updater-frmMain-%1.png").arg(c.arguments.first())));
        window->unload();
    }
    EXPECT_TRUE(site.requests().isEmpty());
}

TEST_F(UpdaterTest, RefusesWhileTheAccountsProgramStillRuns)
{
    publishRelease();
    const Snapshot before = snapshot();
    frmMain *window = startUpdater();
    ASSERT_NE(window, nullptr);
    accountsProgramRuns();
    messages().answer(MsgResult::vbOK, QStringLiteral("Please close Tolvane Law and try again."));
    click(window->cmdUpdate);
    EXPECT_EQ(messages().last().icon, MsgIcon::vbInformation);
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
    const QPointer<frmMain> alive(window);
    messages().answer(MsgResult::vbOK, QStringLiteral("Update Complete."));
    click(window->cmdUpdate);
    EXPECT_EQ(messages().last().title, QStringLiteral("Update"));
    EXPECT_EQ(messages().last().icon, MsgIcon::vbInformation);
    EXPECT_TRUE(updater::UpdateDone);
    EXPECT_TRUE(alive.isNull() || !alive->isLoaded());
    EXPECT_EQ(snapshot(), (Snapshot{{"Tolvane", "new program"}, {"help/Guide.pdf", "new guide"}}));
    // Every file comes from the download folder itself, whatever its sub-folder.
    EXPECT_EQ(site.requests(), (QStringList{"/Law/DFiles.txt", "/Law/DFiles.txt.sig", "/Law/Tolvane",
                                            "/Law/Tolvane.sig", "/Law/Guide.pdf", "/Law/Guide.pdf.sig"}));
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
    ASSERT_TRUE(updater::updateProgramFiles(updater::updateSite(), QStringLiteral("L"), programFolder(),
                                            [&](int pair, int lastLine) { seen.push_back({pair, lastLine}); }));
    EXPECT_EQ(seen, (QList<std::pair<int, int>>{{1, 4}, {2, 4}}));
}

TEST_F(UpdaterTest, EveryFailureChangesNothingAndSaysSo)
{
    const struct
    {
        const char *name;
        std::function<void(UpdaterTest &)> publish;
        QString lastLabel; // the progress text when the attempt stopped
    } cases[] = {
        {"second file tampered",
         [](UpdaterTest &t) {
             t.publishRelease();
             t.site.publishTampered(QStringLiteral("Law/Guide.pdf"), "new guide", "evil guide");
         },
         "Updating 2 of 2"},
        {"first file tampered",
         [](UpdaterTest &t) {
             t.publishRelease();
             t.site.publishTampered(QStringLiteral("Law/Tolvane"), "new program", "evil program");
         },
         "Updating 1 of 2"},
        {"list tampered",
         [](UpdaterTest &t) {
             t.publishRelease();
             t.site.publishTampered(QStringLiteral("Law/DFiles.txt"), "\\\nTolvane\n*", "\\\nTolvane\n\\\nx\n*");
         },
         ""},
        {"list unsigned",
         [](UpdaterTest &t) {
             t.publishRelease();
             QFile::remove(t.site.folder() + QStringLiteral("/Law/DFiles.txt.sig"));
         },
         ""},
        {"file signed under another key",
         [](UpdaterTest &t) {
             t.publishRelease();
             const LocalSite other;
             t.site.put(QStringLiteral("Law/Tolvane.sig"), other.sign("new program"));
         },
         "Updating 1 of 2"},
        {"CR LF list",
         [](UpdaterTest &t) {
             t.publishRelease();
             t.site.publish(QStringLiteral("Law/DFiles.txt"), "\\\r\nTolvane\r\n*\r\n");
         },
         "Updating 1 of 1"},
        {"list naming ..\\..\\x",
         [](UpdaterTest &t) {
             t.publishRelease();
             t.site.publish(QStringLiteral("Law/DFiles.txt"), "\\\nTolvane\n\\\n..\\..\\x\n*");
             t.site.publish(QStringLiteral("Law/..\\..\\x"), "escaped");
         },
         "Updating 2 of 2"},
        {"missing sub-folder",
         [](UpdaterTest &t) {
             t.publishRelease();
             t.site.publish(QStringLiteral("Law/DFiles.txt"), "\\\nTolvane\n\\lib\\\nGuide.pdf\n*");
         },
         "Updating 2 of 2"},
        {"list without end marker",
         [](UpdaterTest &t) {
             t.publishRelease();
             t.site.publish(QStringLiteral("Law/DFiles.txt"), "\\\nTolvane\n");
         },
         ""},
        {"empty list",
         [](UpdaterTest &t) {
             t.publishRelease();
             t.site.publish(QStringLiteral("Law/DFiles.txt"), "");
         },
         ""},
        {"listed file not published",
         [](UpdaterTest &t) {
             t.publishRelease();
             QFile::remove(t.site.folder() + QStringLiteral("/Law/Guide.pdf"));
         },
         "Updating 2 of 2"},
        {"nothing published", [](UpdaterTest &) {}, ""},
        {"no connection",
         [](UpdaterTest &t) {
             t.publishRelease();
             updater::saveUpdateSite(LocalSite::deadAddress(), t.site.publicKey);
         },
         ""},
        {"no key installed",
         [](UpdaterTest &t) {
             t.publishRelease();
             updater::saveUpdateSite(t.site.address(), QByteArray());
         },
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(site.folder()).removeRecursively();
        QDir().mkpath(site.folder());
        site.install();
        c.publish(*this);
        const Snapshot before = snapshot();
        frmMain *window = startUpdater();
        ASSERT_NE(window, nullptr);
        messages().answer(MsgResult::vbOK, kServerMessage);
        click(window->cmdUpdate);
        EXPECT_EQ(messages().last().title, QStringLiteral("Error!!!"));
        EXPECT_EQ(messages().last().icon, MsgIcon::vbExclamation);
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(updater::UpdateDone);
        EXPECT_TRUE(window->isLoaded());
        EXPECT_EQ(window->Label2->text(), c.lastLabel);
        window->unload();
    }
}

TEST_F(UpdaterTest, ASecondClickAfterAFailureStartsAfresh)
{
    publishRelease();
    site.publishTampered(QStringLiteral("Law/Guide.pdf"), "new guide", "evil guide");
    frmMain *window = startUpdater();
    ASSERT_NE(window, nullptr);
    messages().answer(MsgResult::vbOK, kServerMessage);
    click(window->cmdUpdate);
    EXPECT_EQ(snapshot().value(QStringLiteral("Tolvane")), "installed program");

    site.publish(QStringLiteral("Law/Guide.pdf"), "new guide");
    site.clearRequests();
    messages().answer(MsgResult::vbOK, QStringLiteral("Update Complete."));
    click(window->cmdUpdate);
    EXPECT_EQ(site.requests().value(0), QStringLiteral("/Law/DFiles.txt"));
    EXPECT_EQ(snapshot(), (Snapshot{{"Tolvane", "new program"}, {"help/Guide.pdf", "new guide"}}));
}

TEST_F(UpdaterTest, AListOfNoFilesCompletesWithoutFetchingAny)
{
    site.publish(QStringLiteral("Law/DFiles.txt"), "*");
    const Snapshot before = snapshot();
    frmMain *window = startUpdater();
    ASSERT_NE(window, nullptr);
    messages().answer(MsgResult::vbOK, QStringLiteral("Update Complete."));
    click(window->cmdUpdate);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(site.requests(), (QStringList{"/Law/DFiles.txt", "/Law/DFiles.txt.sig"}));
}

} // namespace
