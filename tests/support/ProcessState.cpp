#include "support/ProcessState.h"

#include "common/Globals.h"
#include "platform/crypto/Password.h"
#include "platform/db/AttachedComputers.h"
#include "platform/db/Connection.h"
#include "platform/db/sqlite/SideFile.h"
#include "platform/desktop/Desktop.h"
#include "platform/os/Clock.h"
#include "platform/os/Folders.h"
#include "platform/os/Locale.h"
#include "platform/os/Machine.h"
#include "platform/printer/Printer.h"
#include "platform/runtime/Dates.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OneShotTimer.h"
#include "support/FixturePrinters.h"
#include "support/MessageScript.h"
#include "support/WidgetDriver.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

QDateTime &pinnedMoment()
{
    static QDateTime moment;
    return moment;
}

class BetweenTests : public ::testing::EmptyTestEventListener
{
    // Called before the result printer's OnTestEnd, so a failure here is still the test's own.
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        unloadLeftWindows();
        // The fixture is gone: a window that refused to load, still waiting to be handed out, goes too.
        platform::ui::Forms::deleteWaiting();
        resetProcessState();
    }
};

} // namespace

void resetProcessState()
{
    namespace os = platform::os;
    namespace ui = platform::ui;
    common::resetGlobals();
    os::resetFolders();
    os::unpinClock();
    platform::runtime::setTodaySource(nullptr);
    pinnedMoment() = QDateTime();
    os::setComputerName(QString());
    os::resetLocaleFacts();

    ui::setMessageAnswerer(&unscriptedBoxes());
    ui::Form::setModalHook(failUnscriptedModal);
    ui::Forms::setMainForm(nullptr);
    ui::OneShotTimer::setHeld(false);
    ui::setErrorProtocol({});

    platform::desktop::setOpener({});
    platform::desktop::setFolderChooser({});
    platform::desktop::setProgramStarter({});
    platform::db::setAttachedTiming({});
    platform::db::setOpenSettings({});
    // Whatever printers the machine has, a test sees only those it was given.
    useFixturePrinters();
    platform::printer::setCurrentPrinter(QString());
    platform::crypto::setPasswordLimits(platform::crypto::interactivePasswordLimits());
}

void unloadLeftWindows()
{
    namespace ui = platform::ui;
    const QList<ui::Form *> left = ui::Forms::loaded();
    if (left.isEmpty())
        return;
    for (auto it = left.crbegin(); it != left.crend(); ++it) {
        QPointer<ui::Form> form(*it);
        if (!form || !form->isLoaded())
            continue; // gone with a window unloaded before it
        const std::string name = form->formName().toStdString();
        ADD_FAILURE() << "Window " << name << " was left loaded";
        if (!form->unload(ui::UnloadMode::Code))
            ADD_FAILURE() << "Window " << name << " refused to unload";
    }
    // A window that deletes itself on closing goes now, not in some later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void installBetweenTests()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new BetweenTests);
    resetProcessState();
}

void pinTestClock(const QDateTime &moment)
{
    platform::os::pinClock(moment);
    pinnedMoment() = moment;
}

QDateTime testClock()
{
    return pinnedMoment();
}

} // namespace testsupport
