// No exception leaves an event handler: the modal window it came from unloads, the program carries on, and
// the error protocol tells it once, with its number.
#include "platform/ui/ErrorGuard.h"
#include "platform/files/FileError.h"
#include "platform/printer/Surface.h"
#include "platform/ui/Form.h"
#include "support/MessageScript.h"
#include "support/QtPrinters.h"
#include "support/WidgetDriver.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <cerrno>
#include <gtest/gtest.h>

using namespace platform::ui;
using namespace testsupport;
using platform::files::FileError;

namespace {

// How the failing handler is reached: a control's handler, one connected as a lambda, one connected for a
// part of the window that is not the window itself, the window's own event handler, a timer of the window
// (no handler of a control or the window: the application's guard).
enum class Route { ControlHandler, LambdaHandler, PartHandler, KeyEvent, Timer };

// cmdGo's, cmdLambda's and cmdPart's handlers and a key press on the window run `act`.
class frmFails : public Form
{
    Q_OBJECT
public:
    // The buttons are children of the window, which frees them. Each is wired in a different way,
    // so that one failing action can be reached through different guarded connections.
    frmFails()
        : cmdGo(new QPushButton(QStringLiteral("Go"), this)),
          cmdLambda(new QPushButton(QStringLiteral("Lambda"), this)),
          cmdPart(new QPushButton(QStringLiteral("Part"), this))
    {
        cmdGo->setObjectName(QStringLiteral("cmdGo"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(cmdGo);
        layout->addWidget(cmdLambda);
        layout->addWidget(cmdPart);
        on(cmdGo, &QPushButton::clicked, &frmFails::cmdGo_Click);
        // Takes the signal's argument as well, to show that it is passed on to the lambda; an
        // ordinary button that cannot be checked sends false.
        on(cmdLambda, &QPushButton::clicked, [this](bool checked) {
            EXPECT_FALSE(checked);
            // Calling an empty std::function throws std::bad_function_call, which the guard would
            // report as an error of its own.
            if (act)
                act();
        });
        // Names the window and the sending button separately, since the handler is connected for a
        // part and not through the window's own on().
        connectGuarded(this, cmdPart, &QPushButton::clicked, [this] {
            if (act)
                act();
        });
    }
    // Set by the test and looked up at each run, so a test may replace it between two clicks.
    std::function<void()> act;
    QPushButton *cmdGo;
    QPushButton *cmdLambda;
    QPushButton *cmdPart;
    int unloads = 0;

protected:
    void Form_Unload() override { ++unloads; }
    // Does not call the base class, so a key press does nothing but run the action.
    void keyPressEvent(QKeyEvent *) override
    {
        if (act)
            act();
    }

private:
    void cmdGo_Click()
    {
        if (act)
            act();
    }
};

// Reaches the action by the given route and returns after it has run, so the caller can check the
// outcome at once. Any exception has to be dealt with before control comes back here.
void operate(frmFails &f, Route route)
{
    switch (route) {
    case Route::ControlHandler:
        click(f.cmdGo);
        break;
    case Route::LambdaHandler:
        click(f.cmdLambda);
        break;
    case Route::PartHandler:
        click(f.cmdPart);
        break;
    case Route::KeyEvent:
        QTest::keyClick(&f, Qt::Key_A);
        break;
    case Route::Timer:
        // The button is the timer's context object, so the call is dropped if the button is gone.
        // Nothing runs until events are processed, which is why the next two calls are needed. The
        // action is called without a check, so it must be set.
        QTimer::singleShot(0, f.cmdGo, [&f] { f.act(); });
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        break;
    }
}

// ENOENT maps to run-time error 53, the number that the modal test expects in the message.
const FileError missing = FileError::fromErrno(ENOENT, QStringLiteral("Opening"), QStringLiteral("/x/y"));

class ErrorGuardTest : public ::testing::TestWithParam<Route>
{
protected:
    // Fails a test that leaves a window loaded, which could otherwise disturb the next one.
    void TearDown() override { EXPECT_EQ(Forms::count(), 0); }
    MessageScript messages;
};

TEST_P(ErrorGuardTest, AModalWindowWhoseHandlerFailsUnloadsAndTheErrorIsToldOnce)
{
    frmFails dlg;
    dlg.act = [] { throw missing; };
    // The answer is queued before exec(), because the message comes up while exec() is still
    // running.
    messages.answer(MsgResult::vbOK, QStringLiteral("Run-time error '53':"));
    {
        ModalScript modal;
        // The step makes the handler fail but never closes the window, so exec() can return only
        // if the failure itself unloads it.
        modal.next(QStringLiteral("frmFails"),
                   [route = GetParam()](Form &f) { operate(static_cast<frmFails &>(f), route); });
        EXPECT_EQ(dlg.exec(), 0);
    }
    EXPECT_FALSE(dlg.isLoaded());
    EXPECT_FALSE(dlg.inExec());
    EXPECT_FALSE(dlg.isVisible());
    // One unload event, even though both the failure and the end of exec() lead to the window
    // being closed.
    EXPECT_EQ(dlg.unloads, 1);
    // Fatal, because the checks below read the last message and need one to exist.
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.last().icon, MsgIcon::vbCritical);
    EXPECT_EQ(messages.last().buttons, MsgButtons::vbOKOnly);
    EXPECT_TRUE(messages.last().text.endsWith(missing.description())) << messages.last().text.toStdString();
}

TEST_P(ErrorGuardTest, AModelessWindowWhoseHandlerFailsStaysAndTheProgramCarriesOn)
{
    frmFails w;
    int runs = 0;
    // Fails on the first run only. The second run shows that the handler is still connected after
    // a failure and adds no message. A plain std::runtime_error carries no run-time number and is
    // told as 51.
    w.act = [&] {
        if (++runs == 1)
            throw std::runtime_error("broken");
    };
    ASSERT_TRUE(w.showModeless());
    showActive(&w);
    messages.answer(MsgResult::vbOK, QStringLiteral("Run-time error '51':\r\n\r\nbroken"));
    operate(w, GetParam());
    EXPECT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(w.isLoaded());
    EXPECT_TRUE(w.isVisible());
    operate(w, GetParam());
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(messages.messages().size(), 1);
    w.unload();
}

INSTANTIATE_TEST_SUITE_P(Routes, ErrorGuardTest,
                         ::testing::Values(Route::ControlHandler, Route::LambdaHandler, Route::PartHandler,
                                           Route::KeyEvent, Route::Timer),
                         [](const ::testing::TestParamInfo<Route> &param) {
                             switch (param.param) {
                             case Route::ControlHandler:
                                 return "ControlHandler";
                             case Route::LambdaHandler:
                                 return "LambdaHandler";
                             case Route::PartHandler:
                                 return "PartHandler";
                             case Route::KeyEvent:
                                 return "KeyEvent";
                             case Route::Timer:
                                 // Leaves the switch for the return below, so the function ends
                                 // with a return whatever the value is.
                                 break;
                             }
                             return "Timer";
                         });

// A window that cannot load, opened modally by another window's handler.
class frmBroken : public Form
{
    Q_OBJECT
protected:
    // Throws instead of returning false, so loading breaks off halfway rather than being refused.
    bool Form_Load() override { throw platform::printer::PrinterError(484, QStringLiteral("No printer")); }
};

TEST(ErrorGuard, AWindowWhoseLoadFailsIsNotLeftLoaded)
{
    MessageScript messages;
    messages.answer(MsgResult::vbOK, QStringLiteral("Run-time error '484':"));
    frmFails opener;
    frmBroken broken;
    // The inner exec() fails inside a handler of the opener. The opener is modeless and must stay
    // loaded, which leaves a count of one.
    opener.act = [&] { broken.exec(); };
    ASSERT_TRUE(opener.showModeless());
    click(opener.cmdGo);
    EXPECT_FALSE(broken.isLoaded());
    EXPECT_EQ(Forms::count(), 1);
    opener.unload();
}

TEST(ErrorGuard, TheProgramMayInstallItsOwnProtocol)
{
    MessageScript none; // the default's message box would fail the test
    QList<int> numbers;
    // The lambda refers to a local list, so the old protocol must be put back before the test
    // returns.
    const ErrorProtocol old = setErrorProtocol([&](const std::exception &e) { numbers << errorNumber(e); });
    frmFails w;
    // An int is not a std::exception, yet the protocol must be called; it then gets an exception
    // whose number is InternalErrorNumber.
    w.act = [] { throw 7; };
    // Modeless, since a modal window would unload at the first failure and the second click could
    // not follow.
    w.showModeless();
    click(w.cmdGo);
    w.act = [] { throw FileError::fromErrno(ENOSPC, QStringLiteral("Writing"), QStringLiteral("/x")); };
    click(w.cmdGo);
    w.unload();
    setErrorProtocol(old);
    EXPECT_EQ(numbers, (QList<int>{InternalErrorNumber, 61}));
}

TEST(ErrorGuard, FileErrorsCarryTheRunTimeNumberOfTheirKind)
{
    struct Case
    {
        int errnoValue;
        int number;
    };
    for (const Case c : {Case{ENOENT, 53}, Case{ENOTDIR, 53}, Case{EACCES, 70}, Case{EROFS, 70},
                         Case{ENOSPC, 61}, Case{EDQUOT, 61}, Case{EIO, 75}}) {
        const FileError e =
            FileError::fromErrno(c.errnoValue, QStringLiteral("Opening"), QStringLiteral("/p"));
        // The free function gives the run-time number, while the member below keeps the errno
        // value. Several errno values can share one number, as EACCES and EROFS share 70.
        EXPECT_EQ(errorNumber(e), c.number) << c.errnoValue;
        EXPECT_EQ(e.errorNumber(), c.errnoValue);
        EXPECT_EQ(errorDescription(e), QString::fromUtf8(e.what()));
    }
}

} // namespace

#include "ErrorGuardTest.moc"
