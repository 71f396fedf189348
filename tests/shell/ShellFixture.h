// A shell test: the shared connection open on a practice set up with its initial data, MANAGER logged in
// with every right, a regional setting that passes, and the window catalogue put back afterwards.
#pragma once

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "datafiles/InitialData.h"
#include "periodend/windows/frmBalanceVer.h"
#include "platform/crypto/Password.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/Values.h"
#include "platform/os/Locale.h"
#include "platform/ui/Form.h"
#include "posting/LedgerInvariant.h"
#include "shell/windows/WindowCatalogue.h"
#include "shell/windows/frmMain.h"
#include "support/TestFolders.h"
#include "support/WidgetDriver.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVector>

#include <functional>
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

// An amount the practice holds, as `sql` reads it.
inline platform::runtime::Currency storedAmount(const QString &sql, const platform::db::Params &params = {})
{
    return platform::db::currencyOf(common::DataConnection.scalar(sql, params));
}
inline platform::runtime::Currency nominalBalance(const char *code)
{
    return storedAmount(QStringLiteral("SELECT Balance FROM Nominal WHERE Code = ?"),
                        {QString::fromLatin1(code)});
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

// Closes the window whatever it asks, leaving unsaved, else agreeing: `preferred` is the answering box's
// order of buttons, put back afterwards. False when the window would not close.
inline bool closeWhateverAsked(platform::ui::Form &form, QVector<MsgResult> &preferred)
{
    const QVector<MsgResult> was = preferred;
    for (const QVector<MsgResult> &answers :
         {QVector<MsgResult>{MsgResult::vbCancel, MsgResult::vbNo},
          QVector<MsgResult>{MsgResult::vbNo, MsgResult::vbCancel}, QVector<MsgResult>{MsgResult::vbYes}}) {
        preferred = answers;
        if (!form.isLoaded() || form.unload())
            break;
    }
    preferred = was;
    return !form.isLoaded();
}

class ShellTest : public TolvaneTest
{
protected:
    // Opens it as the program does; what a window lets go while it opens fails the test, not the run.
    void opening(const QString &name, shell::OpenKind kind)
    {
        try {
            // The code-table editor is told its table by its opener.
            const shell::FormSetUp setUp = [](platform::ui::Form &form) {
                if (auto *table = form.findChild<QLabel *>(QStringLiteral("labFileName")))
                    table->setText(QStringLiteral("MatterTypes"));
            };
            shell::openWindow(name, kind, nullptr,
                              name == QStringLiteral("frmCodes") ? setUp : shell::FormSetUp());
        } catch (const std::exception &e) {
            ADD_FAILURE() << name.toStdString() << " opening: " << e.what();
        }
    }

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
        common::DataPath = dataPlace();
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

    // Every window but the main one closed by `close`, the last opened first, and freed.
    void closeEveryWindow(const std::function<void(platform::ui::Form &)> &close)
    {
        QList<QPointer<platform::ui::Form>> open;
        for (platform::ui::Form *f : platform::ui::Forms::loaded())
            if (f != main)
                open.prepend(f);
        for (const QPointer<platform::ui::Form> &f : open)
            if (f)
                close(*f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::ui::Forms::deleteWaiting();
    }

    // MANAGER logged in with every right and the main window up and active; with `asAtStartUp` the system
    // settings read first and the year put in the caption, as the start-up does.
    void startAsManager(bool asAtStartUp = false)
    {
        logIn(common::kManagerUser, allRights());
        if (asAtStartUp)
            common::Load_System_Settings();
        shell::frmMain &m = showMain();
        if (asAtStartUp)
            m.Set_Current_Year_Caption();
        ASSERT_TRUE(testsupport::showActive(main));
    }

    // The end of a journey that posts: every message it expected was asked, and the books still balance.
    void expectJourneyEndsBalanced()
    {
        messages().verifyAllUsed();
        if (common::DataConnection.isOpen())
            postingtest::expectLedgerInvariant(common::DataConnection);
    }

    // Tools' Balance Verification run: the client, nominal and supplier ledgers each pass.
    void expectBalanceVerificationPasses()
    {
        modals().next(QStringLiteral("frmBalanceVer"), [](platform::ui::Form &f) {
            auto &check = static_cast<periodend::frmBalanceVer &>(f);
            testsupport::click(check.cmdStart);
            EXPECT_EQ(check.labClientStatus->text(), QStringLiteral("Passed"));
            EXPECT_EQ(check.labNominalStatus->text(), QStringLiteral("Passed"));
            EXPECT_EQ(check.labSupplierStatus->text(), QStringLiteral("Passed"));
            testsupport::click(check.cmdExit);
        });
        clickEntry("mnuToolsBalanceVer");
        modals().verifyAllUsed();
    }

    // A module's window, from its button on the main window (the top one where it shows, else the left).
    template <class W> W *openModule(int module)
    {
        const shell::frmMain::ModuleControls &controls = main->module(module);
        testsupport::click(controls.top->isVisible() ? controls.top : controls.left);
        return platform::ui::Forms::find<W>();
    }

    // A module's task (from 1) chosen from the main window's task list; the child window it opens, or null
    // (and a failure).
    template <class W> W *openTask(int module, int task)
    {
        main->CurrentModule = module;
        main->Build_Task_List(module);
        main->lsvSubmenu->setCurrentRow(task - 1);
        main->LeftButtonPressed = true;
        main->lsvSubmenu_Click();
        W *w = platform::ui::Forms::find<W>();
        EXPECT_TRUE(w && w->isMdiChild());
        return w;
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
