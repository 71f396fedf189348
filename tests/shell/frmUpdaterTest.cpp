// Check for updates against a local download site: each outcome of the check, and Update starting the
// downloaded updater with "L1" only when its signature checks out.
#include "datafiles/Schema.h"
#include "platform/db/Connection.h"
#include "platform/desktop/Desktop.h"
#include "shell/frmUpdater.h"
#include "support/TestFolders.h"
#include "updater/LocalSite.h"
#include "updater/engine/VersionCheck.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testsupport;
using platform::ui::Form;
using shell::frmUpdater;

namespace {

const QString kServerMessage = QStringLiteral("Unable to contact server.  Please check your internet connection.");
const QByteArray kUpdater("\x7f" "ELF the new updater");

struct Launch
{
    QString program;
    QStringList arguments;
    QString folder;
};

class UpdaterCheckTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        site.install();
        platform::desktop::setProgramStarter([this](const QString &p, const QStringList &a, const QString &f) {
            launches.push_back({p, a, f});
            return true;
        });
    }

public:
    // Version.dat publishing `code`, or with no row at all.
    void publishVersion(std::optional<int> code)
    {
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QStringLiteral("Version.dat"));
        datafiles::createEmptyDataFile(path, datafiles::FileKind::Update);
        {
            platform::db::Connection conn;
            conn.open(path);
            if (code)
                conn.execute(QStringLiteral("INSERT INTO MainParam (CliParameter) VALUES (?)"),
                             {QVariant(*code + updater::kVersionOffset)});
            conn.execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        site.put(QStringLiteral("Law/Version.dat"), file.readAll());
    }
    void publishRelease(int code, const QByteArray &minWin, const QByteArray &notes)
    {
        publishVersion(code);
        site.put(QStringLiteral("Law/MinWin.dat"), minWin);
        site.put(QStringLiteral("Law/Additions.txt"), notes);
        site.publish(QStringLiteral("Law/TolvaneUpdater"), kUpdater);
    }

    // Opens the window as the main window does, and hands it to `operate` once it shows.
    void openWindow(std::function<void(frmUpdater &)> operate)
    {
        modals().next(QStringLiteral("frmUpdater"), [operate](Form &f) { operate(static_cast<frmUpdater &>(f)); });
        platform::ui::Forms::instance<frmUpdater>()->exec();
    }

    QString lines(const frmUpdater &w) const { return w.txtInfo->toPlainText(); }
    QString inProgramFolder(const QString &name) const { return programFolder() + QLatin1Char('/') + name; }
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
    const int running = updater::runningVersionCode();
    const struct
    {
        std::optional<int> published;
        QString shown;
    } cases[] = {
        {running, updater::versionText(running)},
        {running - 1, updater::versionText(running - 1)},
        {std::nullopt, QStringLiteral("0")},
    };
    for (const auto &c : cases) {
        publishRelease(0, "10", "notes\n");
        publishVersion(c.published);
        site.clearRequests();
        openWindow([&](frmUpdater &w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Check for updates"));
            EXPECT_EQ(lines(w), QStringLiteral("Checking Version....\nApplication is up to date.  Version: ") + c.shown);
            EXPECT_FALSE(w.cmdUpdate->isEnabled());
            EXPECT_EQ(w.cmdUpdate->toolTip(), QStringLiteral("Update program"));
            click(w.cmdCancel);
        });
        EXPECT_EQ(site.requests(), (QStringList{"/Law/Version.dat", "/Law/MinWin.dat"}));
        EXPECT_FALSE(QFile::exists(inProgramFolder(QStringLiteral("Version.dat"))));
        EXPECT_FALSE(QFile::exists(inProgramFolder(QStringLiteral("TolvaneUpdater"))));
    }
}

TEST_F(UpdaterCheckTest, NewerVersionForALaterPlatformFetchesNothingMore)
{
    publishRelease(1164, "11\n", "notes\n");
    openWindow([&](frmUpdater &w) {
        EXPECT_EQ(lines(w), QStringLiteral("Checking Version....\nNew version available.  Version: 11.6.4\n\n"
                                           "You need a more up to date version of Windows to run the latest "
                                           "update of Tolvane Law"));
        EXPECT_FALSE(w.cmdUpdate->isEnabled());
        click(w.cmdCancel);
    });
    EXPECT_EQ(site.requests(), (QStringList{"/Law/Version.dat", "/Law/MinWin.dat"}));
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
        EXPECT_EQ(installed(QStringLiteral("TolvaneUpdater")), kUpdater);
        EXPECT_TRUE(QFileInfo(inProgramFolder(QStringLiteral("TolvaneUpdater"))).isExecutable());
        EXPECT_FALSE(QFile::exists(inProgramFolder(QStringLiteral("Version.dat"))));
        w.grab().save(QStringLiteral("/tmp/frmUpdater.png"));
        EXPECT_TRUE(launches.empty());
        click(w.cmdUpdate);
    });
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].program, inProgramFolder(QStringLiteral("TolvaneUpdater")));
    EXPECT_EQ(launches[0].arguments, QStringList{QStringLiteral("L1")});
    EXPECT_EQ(launches[0].folder, programFolder());
    EXPECT_FALSE(platform::ui::Forms::isLoaded<frmUpdater>());
    EXPECT_EQ(site.requests(), (QStringList{"/Law/Version.dat", "/Law/MinWin.dat", "/Law/Additions.txt",
                                            "/Law/TolvaneUpdater", "/Law/TolvaneUpdater.sig"}));
}

TEST_F(UpdaterCheckTest, NoConnectionSaysSoAndLeavesUpdateOff)
{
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
    for (const bool fileThere : {false, true}) {
        SCOPED_TRACE(fileThere);
        QFile::remove(updater::updateSettingsFile());
        if (fileThere)
            updater::saveUpdateSite(site.address(), QByteArray());
        publishVersion(200);
        messages().answer(MsgResult::vbOK, QStringLiteral("No update site has been set for this installation"));
        openWindow([&](frmUpdater &w) {
            EXPECT_FALSE(w.cmdUpdate->isEnabled());
            click(w.cmdCancel);
        });
        EXPECT_FALSE(messages().last().text.contains(QStringLiteral("internet")));
        EXPECT_TRUE(messages().last().text.contains(updater::updateSettingsFile()));
        EXPECT_FALSE(QFile::exists(inProgramFolder(QStringLiteral("Version.dat"))));
    }
}

TEST_F(UpdaterCheckTest, BrokenPublicationsTakeTheFailurePath)
{
    const struct
    {
        const char *name;
        std::function<void(UpdaterCheckTest &)> publish;
        const char *shown;
        bool updateEnabled;
    } cases[] = {
        {"no update file", [](UpdaterCheckTest &t) { QFile::remove(t.site.folder() + "/Law/Version.dat"); },
         "Checking Version....", false},
        {"update file no database", [](UpdaterCheckTest &t) { t.site.put("Law/Version.dat", QByteArray(2048, 'x')); },
         "Checking Version....", false},
        {"minimum no number", [](UpdaterCheckTest &t) { t.site.put("Law/MinWin.dat", "Windows 8"); },
         "Checking Version....", false},
        {"no notes", [](UpdaterCheckTest &t) { QFile::remove(t.site.folder() + "/Law/Additions.txt"); },
         "Checking Version....\nNew version available.  Version: 11.6.4", true},
        {"no updater", [](UpdaterCheckTest &t) { QFile::remove(t.site.folder() + "/Law/TolvaneUpdater"); },
         "Checking Version....\nNew version available.  Version: 11.6.4\n\nnote", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        publishRelease(1164, "10", "note\n");
        c.publish(*this);
        messages().answer(MsgResult::vbOK, kServerMessage);
        openWindow([&](frmUpdater &w) {
            EXPECT_EQ(lines(w), QString::fromLatin1(c.shown));
            EXPECT_EQ(w.cmdUpdate->isEnabled(), c.updateEnabled);
            click(w.cmdCancel);
        });
        EXPECT_FALSE(QFile::exists(inProgramFolder(QStringLiteral("Version.dat"))));
        EXPECT_FALSE(QFile::exists(inProgramFolder(QStringLiteral("TolvaneUpdater"))));
    }
    EXPECT_TRUE(launches.empty());
}

TEST_F(UpdaterCheckTest, AnUpdaterThatFailsItsSignatureIsNeitherWrittenNorStarted)
{
    publishRelease(1164, "10", "note\n");
    site.publishTampered(QStringLiteral("Law/TolvaneUpdater"), kUpdater, "\x7f" "ELF something else");
    messages().answer(MsgResult::vbOK, kServerMessage);
    messages().answer(MsgResult::vbOK, QStringLiteral("could not be verified"));
    openWindow([&](frmUpdater &w) {
        EXPECT_FALSE(QFile::exists(inProgramFolder(QStringLiteral("TolvaneUpdater"))));
        EXPECT_TRUE(w.cmdUpdate->isEnabled());
        click(w.cmdUpdate);
        EXPECT_TRUE(w.isLoaded());
        click(w.cmdCancel);
    });
    EXPECT_TRUE(launches.empty());
}

TEST_F(UpdaterCheckTest, AnUpdaterChangedAfterItsDownloadIsNotStarted)
{
    publishRelease(1164, "10", "note\n");
    messages().answer(MsgResult::vbOK, QStringLiteral("could not be verified"));
    openWindow([&](frmUpdater &w) {
        QFile program(inProgramFolder(QStringLiteral("TolvaneUpdater")));
        ASSERT_TRUE(program.open(QIODevice::Append));
        program.write("!");
        program.close();
        click(w.cmdUpdate);
        click(w.cmdCancel);
    });
    EXPECT_TRUE(launches.empty());
}

} // namespace
