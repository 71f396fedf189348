// A shell test: the shared connection open on a practice set up with its initial data, MANAGER logged in
// with every right, a regional setting that passes, and the window catalogue put back afterwards.
#pragma once

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "datafiles/InitialData.h"
#include "platform/crypto/Password.h"
#include "platform/db/TransactionGuard.h"
#include "platform/os/Locale.h"
#include "platform/ui/Form.h"
#include "shell/windows/WindowCatalogue.h"
#include "shell/windows/frmMain.h"
#include "support/TestFolders.h"

#include <QAction>
#include <QCoreApplication>

#include <initializer_list>
#include <memory>

namespace shelltest {

using testsupport::MsgIcon;
using testsupport::MsgResult;

inline common::Rights allRights()
{
    common::Rights r;
    for (auto right : common::RightColumns)
        r.*right = true;
    return r;
}

// Stands in for a window of a subsystem not built yet: counts its openings and refuses to close when told.
class StandIn : public platform::ui::Form
{
    Q_OBJECT
public:
    bool refuseClose = false;
    static int &loads()
    {
        static int n = 0;
        return n;
    }

protected:
    bool Form_Load() override
    {
        ++loads();
        return true;
    }
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode) override
    {
        if (refuseClose && !common::QuitRequested)
            cancel = true;
    }
};

// Unloads the window and lets Qt free it, so the next opening makes a new one.
inline void closeWindow(platform::ui::Form *window)
{
    ASSERT_TRUE(window);
    window->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
inline void closeWindow(const QString &name)
{
    closeWindow(platform::ui::Forms::find(name));
}

class ShellTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        platform::crypto::setPasswordLimits(platform::crypto::minimumPasswordLimits());
        platform::os::LocaleFacts gb;
        gb.territory = QLocale::UnitedKingdom;
        gb.countryCode = QStringLiteral("44");
        gb.shortDateFormat = QStringLiteral("dd/MM/yyyy");
        gb.longDateFormat = QStringLiteral("dd MMMM yyyy");
        platform::os::setLocaleFacts(gb);
        common::DataPath = dataFolder();
        common::UserSettingsFolder = configFolder();
        common::VersionText = QStringLiteral("v1.0.0");
        common::Open_Data_Connection();
        catalogue = std::make_unique<shell::CatalogueScope>();
        StandIn::loads() = 0;
    }

    void TearDown() override
    {
        if (main) {
            if (main->isLoaded())
                main->endAtOnce();
        }
        // The main window goes before the next test makes its own: what it put in place for its life (the
        // invoice maker) must not be put back over the next one's.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        catalogue.reset();
        if (common::DataConnection.isOpen())
            common::DataConnection.close();
        TolvaneTest::TearDown();
    }

    // The initial data of a new practice, as the first-run set-up writes it, with the rest of the set-up
    // done (or, with `finished` false, still due).
    void setUpPractice(bool finished = true)
    {
        platform::db::TransactionGuard unit(common::DataConnection);
        datafiles::Init_New_Data(unit, QStringLiteral("SECRET"), QDate(2026, 6, 15));
        if (finished)
            common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET SetupDue = 0"));
        unit.commit();
    }

    void logIn(const QString &user, const common::Rights &rights)
    {
        common::CurrentUser = user;
        common::LoginOk = true;
        common::UserRights = rights;
    }

    void setPeriod(int period)
    {
        common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = ?"),
                                       {period});
    }

    // Unloads what a journey left open, as at a quit (nothing asks, nothing is saved): the windows named, or
    // with none named every window but the main one.
    void unloadAsAtQuit(std::initializer_list<const char *> names = {})
    {
        common::QuitRequested = true;
        if (names.size() == 0) {
            for (platform::ui::Form *w : platform::ui::Forms::loaded())
                if (w != main && w->isLoaded())
                    w->unload();
        }
        for (const char *name : names)
            if (platform::ui::Form *w = platform::ui::Forms::find(QString::fromLatin1(name));
                w && w->isLoaded())
                w->unload();
        common::QuitRequested = false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A menu entry of the main window chosen; it must be there and enabled.
    void clickEntry(const char *name)
    {
        auto *action = main->findChild<QAction *>(QLatin1String(name));
        ASSERT_TRUE(action) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }

    // The main window loaded, as the start-up shows it.
    shell::frmMain &showMain()
    {
        main = platform::ui::Forms::instance<shell::frmMain>();
        EXPECT_TRUE(main->showModeless());
        return *main;
    }

    QPointer<shell::frmMain> main;
    std::unique_ptr<shell::CatalogueScope> catalogue;
};

} // namespace shelltest
