// Window life cycle, the collection of loaded windows and the MDI main window.
#include "platform/ui/Form.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MdiMainForm.h"
#include "platform/ui/ScreenArea.h"
#include "platform/ui/Validation.h"
#include "support/QtPrinters.h"
#include "support/WidgetDriver.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace platform::ui;
using namespace testsupport;

namespace {

// A window that logs its events and can be told to refuse.
template <class Base> class Logged : public Base
{
public:
    // Keeps a reference, so the log must outlive the window; here it belongs to the fixture.
    explicit Logged(QStringList &log) : m_log(log) {}
    bool refuseLoad = false;
    bool refuseUnload = false;
    // The mode of each query in order, including the queries that were refused.
    QList<UnloadMode> modes;

protected:
    // Writes its entry before it refuses, so a refused load still shows up in the log.
    bool Form_Load() override
    {
        // The base is a template parameter, so its members are found only when named through this.
        m_log << this->formName() + " load";
        return !refuseLoad;
    }
    void Form_Activate() override { m_log << this->formName() + " activate"; }
    void Form_QueryUnload(bool &cancel, UnloadMode mode) override
    {
        modes << mode;
        m_log << this->formName() + " query";
        // Sets the flag both ways, so a window that refused once can be closed after refuseUnload
        // is cleared.
        cancel = refuseUnload;
    }
    void Form_Unload() override { m_log << this->formName() + " unload"; }

private:
    // Shared by all the windows of a test, which is what makes the order of events between windows
    // visible.
    QStringList &m_log;
};
using LogForm = Logged<Form>;

} // namespace

// In a namespace of their own, which their names leave out.
namespace uitest {
// A class of its own, because a window is named after its class. Q_OBJECT gives it the meta-object
// that the name comes from, and it has to stand here because moc does not support it in a class
// template such as Logged.
class frmA : public LogForm
{
    Q_OBJECT
public:
    using LogForm::LogForm;
};
class frmB : public LogForm
{
    Q_OBJECT
public:
    using LogForm::LogForm;
};
class frmPick : public LogForm
{
    Q_OBJECT
public:
    using LogForm::LogForm;
};
class frmDialog : public LogForm
{
    Q_OBJECT
public:
    using LogForm::LogForm;
};
class frmOwn : public LogForm
{
    Q_OBJECT
public:
    using LogForm::LogForm;
};
class frmHidden : public LogForm
{
    Q_OBJECT
public:
    using LogForm::LogForm;
};
class frmC1 : public LogForm
{
    Q_OBJECT
public:
    using LogForm::LogForm;
};
class frmC2 : public LogForm
{
    Q_OBJECT
public:
    using LogForm::LogForm;
};
class frmC3 : public LogForm
{
    Q_OBJECT
public:
    using LogForm::LogForm;
};
// Logs the main window's own events to the same list, so its query and unload can be placed among
// those of its children.
class frmMain : public Logged<MdiMainForm>
{
    Q_OBJECT
public:
    using Logged::Logged;
};
// A window made by Forms::instance, which knows no log.
class frmSolo : public Form
{
    Q_OBJECT
};
} // namespace uitest

namespace {
using namespace uitest;

class FormRegistry : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Nothing may outlive a test in the collection.
        EXPECT_EQ(Forms::count(), 0);
    }
    // A fixture member, so it is still there when windows declared in a test body are destroyed.
    QStringList log;
};

TEST_F(FormRegistry, LoadedWindowsCountHiddenOnesAndLeaveOnUnload)
{
    frmA a(log);
    frmB b(log);
    EXPECT_TRUE(a.load());
    EXPECT_TRUE(b.load()); // loaded, never shown
    EXPECT_TRUE(a.load()); // once per opening
    EXPECT_EQ(log, (QStringList{"frmA load", "frmB load"}));
    EXPECT_EQ(Forms::count(), 2);
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmB")));
    EXPECT_EQ(Forms::find(QStringLiteral("frmA")), &a);
    EXPECT_EQ(Forms::find<frmA>(), &a);
    EXPECT_EQ(a.objectName(), QStringLiteral("frmA"));
    // Listed in the order they were loaded.
    EXPECT_EQ(Forms::loaded(), (QList<Form *>{&a, &b}));
    // The other window was never shown, yet it counts.
    EXPECT_TRUE(Forms::anyBut(&a));

    EXPECT_TRUE(b.unload());
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmB")));
    EXPECT_FALSE(Forms::isLoaded<frmB>());
    EXPECT_EQ(Forms::find<frmB>(), nullptr);
    EXPECT_FALSE(Forms::anyBut(&a));
    EXPECT_TRUE(a.unload());
    EXPECT_TRUE(a.unload()); // unloading what is not loaded is no event
    EXPECT_EQ(log.count(QStringLiteral("frmA unload")), 1);
}

TEST_F(FormRegistry, OneInstancePerClassNamedByIt)
{
    // Makes the window without loading it: find() gives null until showModeless(), while a second
    // instance() call already returns the same object.
    frmSolo *solo = Forms::instance<frmSolo>();
    EXPECT_EQ(solo->formName(), QStringLiteral("frmSolo"));
    EXPECT_EQ(solo->objectName(), QStringLiteral("frmSolo"));
    EXPECT_EQ(Forms::instance<frmSolo>(), solo) << "made twice before it was loaded";
    EXPECT_EQ(Forms::find<frmSolo>(), nullptr);
    ASSERT_TRUE(solo->showModeless());
    EXPECT_EQ(Forms::instance<frmSolo>(), solo);
    EXPECT_EQ(Forms::find<frmSolo>(), solo);
    EXPECT_EQ(Forms::find(QStringLiteral("frmSolo")), solo);

    // Nothing survives the unload; opened again, it is a new one.
    QPointer<frmSolo> gone(solo);
    EXPECT_TRUE(solo->unload());
    // Deferred deletions wait for an event loop, and none runs here, so they have to be delivered
    // by hand before the pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    frmSolo *again = Forms::instance<frmSolo>();
    again->load();
    EXPECT_EQ(Forms::find<frmSolo>(), again);
    again->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Between close() and the deferred deletion the old object still exists. instance() must not
// return it then, or the caller would hold a window that is about to be freed.
TEST_F(FormRegistry, AWindowShutByItsCloseBoxIsNotHandedOutAgainBeforeQtFreesIt)
{
    frmSolo *solo = Forms::instance<frmSolo>();
    ASSERT_TRUE(solo->showModeless());
    QPointer<frmSolo> closing(solo);
    EXPECT_TRUE(solo->close());
    ASSERT_FALSE(closing.isNull()) << "Qt frees it later, not at once";
    frmSolo *again = Forms::instance<frmSolo>();
    EXPECT_NE(again, closing.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
    // Never loaded, so no unload will free it.
    delete again;
}

TEST_F(FormRegistry, LoadMayRefuse)
{
    frmA a(log);
    a.refuseLoad = true;
    // A refused load is reported by the return value and leaves the window neither shown nor in
    // the collection.
    EXPECT_FALSE(a.showModeless());
    EXPECT_FALSE(a.isLoaded());
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(Forms::count(), 0);
}

TEST_F(FormRegistry, EnterInABoxPressesTheDefaultButtonUnlessItIsDisabled)
{
    frmA a(log);
    auto *box = new QLineEdit(&a);
    auto *ok = new QPushButton(QStringLiteral("OK"), &a);
    auto *other = new QPushButton(QStringLiteral("Other"), &a);
    // The default button is named through Qt alone here; the window's focus model is not told
    // about it.
    ok->setDefault(true);
    int okPressed = 0, otherPressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++okPressed; });
    QObject::connect(other, &QPushButton::clicked, [&] { ++otherPressed; });
    new QHBoxLayout(&a);
    for (QWidget *w :
         {static_cast<QWidget *>(box), static_cast<QWidget *>(ok), static_cast<QWidget *>(other)})
        a.layout()->addWidget(w);
    ASSERT_TRUE(a.showModeless());

    pressKey(box, Qt::Key_Return);
    EXPECT_EQ(okPressed, 1);
    pressKey(box, Qt::Key_Enter);
    EXPECT_EQ(okPressed, 2);
    // With the default button disabled Enter does nothing; it must not fall to the other button
    // instead.
    ok->setEnabled(false);
    pressKey(box, Qt::Key_Return);
    EXPECT_EQ(okPressed, 2);
    EXPECT_EQ(otherPressed, 0);
    a.unload();
}

// A key filter that takes capitals and digits only: it swallows Enter and Ctrl+Enter like any other key.
class CapsOnlyFilter : public QObject
{
public:
    using QObject::QObject;
    // Counts the key presses that were kept from the box, which tells whether Enter got as far as
    // the filter.
    int swallowed = 0;

protected:
    // Returning true stops the event and false lets it through. "A" and "7" pass, "a" is
    // swallowed, and Enter is swallowed whatever text it carries.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const QString text = key->text();
        // The test for empty text must come before at(0), which needs at least one character.
        if (!enter && (text.isEmpty() || text.at(0).isDigit() || (text.at(0) >= u'A' && text.at(0) <= u'Z')))
            return false; // modifier keys have no character to refuse
        ++swallowed;
        return true;
    }
};

TEST_F(FormRegistry, EnterPressesTheDefaultButtonBeforeTheBoxsKeyFilterSeesIt)
{
    struct Case
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool modelDefault; // the window's focus model has the default button
        // Expected totals after a single key press. A plain Enter gives 1 and 0: the button was
        // pressed and the filter saw nothing. Ctrl+Return gives 0 and 1, since it is left to the
        // box.
        int okPressed, swallowed;
    };
    const Case cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, false, 1, 0},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, false, 1, 0},
        {"Ctrl+Return is the box's line feed", Qt::Key_Return, Qt::ControlModifier, false, 0, 1},
        {"the focus model presses it once", Qt::Key_Return, Qt::NoModifier, true, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmA a(log);
        auto *box = new QLineEdit(&a);
        auto *filter = new CapsOnlyFilter(box);
        // Installed before the window is loaded, so whatever the window does at load to catch
        // Enter must still come ahead of this filter.
        box->installEventFilter(filter);
        auto *ok = new QPushButton(QStringLiteral("OK"), &a);
        ok->setDefault(true);
        int okPressed = 0;
        QObject::connect(ok, &QPushButton::clicked, [&] { ++okPressed; });
        new QHBoxLayout(&a);
        a.layout()->addWidget(box);
        a.layout()->addWidget(ok);
        // The button is then known as the default both to Qt and to the focus model. The expected
        // count of 1 shows that the two do not each press it.
        if (c.modelDefault)
            a.validation()->setDefaultButton(ok);
        ASSERT_TRUE(a.showModeless());
        box->setFocus();
        pressKey(box, c.key, c.modifiers);
        EXPECT_EQ(okPressed, c.okPressed);
        EXPECT_EQ(filter->swallowed, c.swallowed);
        a.unload();
    }
}

// A refused query leaves the window loaded and visible and sends no unload event. close() reaches
// Form_QueryUnload as CloseBox, while unload() passes on the mode it was given.
TEST_F(FormRegistry, QueryUnloadCancelsWithItsMode)
{
    frmA a(log);
    a.showModeless();
    a.refuseUnload = true;
    EXPECT_FALSE(a.close()); // the close box
    EXPECT_FALSE(a.unload(UnloadMode::MainExit));
    EXPECT_TRUE(a.isLoaded());
    EXPECT_TRUE(a.isVisible());
    EXPECT_EQ(a.modes, (QList<UnloadMode>{UnloadMode::CloseBox, UnloadMode::MainExit}));
    EXPECT_EQ(log.count(QStringLiteral("frmA unload")), 0);

    a.refuseUnload = false;
    EXPECT_TRUE(a.close());
    EXPECT_FALSE(a.isLoaded());
    EXPECT_EQ(log.last(), QStringLiteral("frmA unload"));
}

TEST_F(FormRegistry, ModalWindowIsOperatedByTheTestAndReturnsItsResult)
{
    frmPick dlg(log);
    {
        ModalScript modal;
        // Queued before exec(), which blocks; the step runs while the window is up, and done() is
        // what lets exec() return.
        modal.next(QStringLiteral("frmPick"), [](Form &f) {
            EXPECT_TRUE(f.inExec());
            EXPECT_TRUE(f.isVisible());
            f.done(42);
        });
        EXPECT_EQ(dlg.exec(), 42);
        EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("frmPick")});
    }
    EXPECT_FALSE(dlg.isLoaded());
    // Closing with a result still goes through the query and unload events, in that order.
    EXPECT_EQ(log, (QStringList{"frmPick load", "frmPick activate", "frmPick query", "frmPick unload"}));
}

TEST_F(FormRegistry, ModalScriptFailsForAnUnexpectedOrUnclosedWindow)
{
    frmPick dlg(log);
    // The macro wants exactly one non-fatal failure containing the given text. The script is
    // created inside the braces so that it also ends there, and a failure raised at its end is
    // caught as well.
    EXPECT_NONFATAL_FAILURE(
        {
            ModalScript modal;
            EXPECT_EQ(dlg.exec(), 0);
        },
        "Unexpected modal window frmPick");
    EXPECT_NONFATAL_FAILURE(
        {
            ModalScript modal;
            modal.next(QStringLiteral("frmPick"), [](Form &) {});
            dlg.exec();
        },
        "was left open");
    // Even a window that its step left open is unloaded by the time exec() is over.
    EXPECT_FALSE(dlg.isLoaded());
}

// The size is never changed, only the top left corner. A frame at x 905 and 400 wide ends at 1305,
// so it moves left to 1024 - 400 = 624. One at y 600 and 300 high moves up to 768 - 300 = 468. A
// frame larger than the area goes to its top left corner.
TEST(ScreenArea, AFrameIsKeptInsideMovedAsLittleAsItCan)
{
    const QRect area(0, 0, 1024, 768);
    const struct
    {
        const char *name;
        QRect frame;
        QPoint kept;
    } cases[] = {
        {"inside already", QRect(100, 50, 400, 300), QPoint(100, 50)},
        {"past the right edge", QRect(905, 50, 400, 300), QPoint(624, 50)},
        {"past the foot", QRect(100, 600, 400, 300), QPoint(100, 468)},
        {"above and left of it", QRect(-30, -10, 400, 300), QPoint(0, 0)},
        {"larger than the area", QRect(300, 200, 1300, 900), QPoint(0, 0)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(keptInside(c.frame, area), c.kept) << c.name;
}

// A dialog: a caption above a box, laid out.
class frmLaidOut : public Form
{
    Q_OBJECT
public:
    frmLaidOut()
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Reference"), this));
        layout->addWidget(new QLineEdit(this));
    }
    // The cast holds because the constructor installs a QVBoxLayout.
    QVBoxLayout *rows() const { return static_cast<QVBoxLayout *>(layout()); }
};

TEST_F(FormRegistry, ADialogIsNotSizedByTheUserYetGrowsWithWhatItHolds)
{
    // Stands in for the real screen while it is in scope, so the result does not depend on the
    // machine the test runs on.
    const ScreenAreaScope screen(QRect(0, 0, 1280, 900));
    const struct
    {
        const char *name;
        QSize designed; // empty: the size its layout asks for
    } cases[] = {{"laid out", QSize()}, {"of a designed size", QSize(500, 120)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmLaidOut dialog;
        // A default QSize is empty, so the first row keeps the size that the layout works out.
        if (!c.designed.isEmpty())
            dialog.resize(c.designed);
        // The hook is called from exec() with the window already up, and takes the place of a
        // user. The previous hook is kept and put back after each row.
        Form::ModalHook before = Form::setModalHook([&](Form &f) {
            // Equal minimum and maximum sizes are how a window is fixed in Qt. When the contents
            // grow both must move together, which the same check after the growth confirms.
            EXPECT_EQ(f.minimumSize(), f.maximumSize()) << "the user can size it";
            if (!c.designed.isEmpty()) {
                EXPECT_EQ(f.size(), c.designed);
            }
            const QSize was = f.size();
            // It comes to hold more than its size shows: it grows to take it.
            for (int i = 0; i < 8; ++i) {
                auto *line = new QLabel(QStringLiteral("One more line to show"), &dialog);
                dialog.rows()->addWidget(line);
                // A widget added to a window that is already visible stays hidden until it is
                // shown, and a hidden widget takes no room in the layout.
                line->show();
            }
            // Adding widgets only posts a layout request. It is delivered here because no event
            // loop runs inside the hook.
            QCoreApplication::sendPostedEvents(&dialog, QEvent::LayoutRequest);
            EXPECT_GT(f.height(), was.height());
            EXPECT_GE(f.height(), dialog.rows()->totalMinimumSize().height());
            EXPECT_EQ(f.minimumSize(), f.maximumSize());
            // Ends exec(); without it the dialog would stay open.
            f.unload();
        });
        dialog.exec();
        Form::setModalHook(std::move(before));
    }
}

// A main window with three children and a hidden window of its own.
class MainWindowTest : public FormRegistry
{
protected:
    // Loads the main window, its three children and then the hidden window, so five are loaded.
    // That order matters: closing goes backwards through it, and the tests compare the log with
    // it.
    void SetUp() override
    {
        main = new frmMain(log);
        main->resize(800, 600);
        main->load();
        showActive(main);
        for (LogForm *c : std::initializer_list<LogForm *>{new frmC1(log), new frmC2(log), new frmC3(log)}) {
            children << c;
            ASSERT_TRUE(main->showChild(c));
        }
        hidden = new frmHidden(log);
        hidden->load();
        // Each test starts with an empty log, so its expected lists leave out the events of this
        // set-up.
        log.clear();
    }
    // Lifts every refusal first, or closing would stop halfway. The children go before the main
    // window, then the two windows that the fixture owns are deleted, and the deferred deletions
    // are delivered before the base class checks that nothing is left.
    void TearDown() override
    {
        main->refuseUnload = false;
        // The cast needs every window still loaded here, apart from the main one, to be a LogForm.
        // A test that opens another kind has to unload it itself.
        for (Form *f : Forms::loaded())
            if (f != main)
                static_cast<LogForm *>(f)->refuseUnload = false;
        Forms::closeAll();
        main->unload();
        delete hidden;
        delete main;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FormRegistry::TearDown();
    }
    // The log without activations (closing one child activates the next).
    QStringList lifeCycle() const { return log.filter(QRegularExpression(QStringLiteral("query|unload"))); }
    frmMain *main = nullptr;
    // Guarded pointers, since a child is freed some time after its unload; they turn null then and
    // can be tested for it.
    QList<QPointer<LogForm>> children;
    LogForm *hidden = nullptr;
};

// closeAll() never closes the main window. With the second child refusing, the hidden window and
// the third child have gone by the time it stops, and the first child has not been asked at all.
TEST_F(MainWindowTest, CloseAllGoesFromTheLastLoadedAndStopsAtTheFirstRefusal)
{
    EXPECT_EQ(Forms::mainForm(), main);
    EXPECT_EQ(Forms::count(), 5);
    children.at(1)->refuseUnload = true;
    EXPECT_FALSE(Forms::closeAll());
    EXPECT_EQ(lifeCycle(), (QStringList{"frmHidden query", "frmHidden unload", "frmC3 query", "frmC3 unload",
                                        "frmC2 query"}));
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmC1")));
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmMain")));

    // Going on past a refusal leaves only the refusing window and the main window.
    log.clear();
    // The refusing window is asked again and stays, and the first child after it is still closed.
    // The result is false all the same, because one window remains.
    EXPECT_FALSE(Forms::closeAll(UnloadMode::Code, Forms::OnRefusal::Continue));
    EXPECT_EQ(lifeCycle(), (QStringList{"frmC2 query", "frmC1 query", "frmC1 unload"}));
    EXPECT_EQ(Forms::count(), 2);

    children.at(1)->refuseUnload = false;
    EXPECT_TRUE(Forms::closeAll(UnloadMode::MainExit));
    EXPECT_EQ(Forms::count(), 1);
    // Unloaded children are gone with their frames.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The frames inside the area must go with the children, or empty frames would be left behind.
    EXPECT_TRUE(children.at(0).isNull());
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
}

// A visible window outside the area makes closeAll() return false and is left loaded, although it
// refuses nothing. The children and the hidden window are closed, leaving it and the main window:
// a count of two.
TEST_F(MainWindowTest, CloseAllLeavesAVisibleWindowOfItsOwn)
{
    frmOwn own(log);
    own.showModeless();
    EXPECT_FALSE(Forms::closeAll());
    EXPECT_TRUE(own.isLoaded());
    EXPECT_EQ(Forms::count(), 2);
    own.unload();
}

// Exit by code hides the main window; the program's event loop must end as it does for the close box.
TEST_F(MainWindowTest, UnloadingTheMainWindowEndsTheProgramUnlessAnotherWindowIsOnScreen)
{
    struct Case
    {
        const char *name;
        bool otherWindow;
        // Whether the event loop ends by itself after the unload.
        bool ends;
    };
    const Case cases[] = {
        {"a window not ours still shown", true, false},
        {"nothing else shown", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The row before unloaded the main window, so it has to be loaded and shown again.
        if (!main->isLoaded()) {
            ASSERT_TRUE(main->load());
            showActive(main);
        }
        // A plain widget that is not in the collection; on screen it still has to keep the program
        // running. It goes away at the end of each row.
        QWidget other;
        if (c.otherWindow) {
            other.resize(100, 100);
            other.show();
        }
        // The first timer unloads the main window as soon as the loop runs. The second is a time
        // limit: if the loop is still going after 1.5 seconds it ends it with code 1, so the test
        // cannot hang.
        QTimer exitByCode, stillRunning;
        exitByCode.setSingleShot(true);
        stillRunning.setSingleShot(true);
        QObject::connect(&exitByCode, &QTimer::timeout, [this] { main->unload(); });
        bool timedOut = false;
        QObject::connect(&stillRunning, &QTimer::timeout, [&timedOut] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        exitByCode.start(0);
        stillRunning.start(1500);
        const int result = Application::exec();
        EXPECT_FALSE(main->isLoaded());
        EXPECT_EQ(timedOut, !c.ends);
        // 0 means that the loop ended by itself, 1 that the time limit ended it.
        EXPECT_EQ(result, c.ends ? 0 : 1);
        EXPECT_FALSE(Application::running());
    }
}

TEST_F(MainWindowTest, AChildKeepsTheSizeItGaveItselfWithinTheArea)
{
    struct Case
    {
        const char *name;
        QSize given;
        bool fits; // within the area as given
    };
    const Case cases[] = {
        {"its own size", QSize(420, 260), true},
        {"larger than the area", QSize(2000, 2000), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *child = new frmSolo;
        (new QHBoxLayout(child))->addWidget(new QLineEdit(child));
        child->resize(c.given);
        ASSERT_TRUE(main->showChild(child));
        QCoreApplication::processEvents();
        // The child just shown is the active one, so this is its frame.
        QMdiSubWindow *frame = main->mdiArea()->activeSubWindow();
        ASSERT_TRUE(frame);
        const QSize area = main->mdiArea()->viewport()->size();
        // A size that fits is kept for the child itself, with the frame's borders added around it.
        // One that does not is cut at the frame, which then fills the area exactly.
        if (c.fits) {
            EXPECT_EQ(child->size(), c.given);
        } else {
            EXPECT_EQ(frame->size(), area);
        }
        child->unload();
        // Frees the child and its frame before the next row adds another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Where the area places a new child, and where its remembered place puts it, it ends wholly inside: the main
// window grows for a child larger than the area as far as the screen has room, and a child larger still is
// shrunk to the area.
TEST_F(MainWindowTest, AChildOpensWhollyInsideTheAreaTheMainWindowGrowingForIt)
{
    const struct
    {
        const char *name;
        QRect screen;
        QSize child;
        QPoint movedTo; // where the child's frame is put before it is kept inside; (-1, -1) leaves it
        bool grows;     // the main window grows
        bool shrunk;    // the child is smaller than it asked
    } cases[] = {
        {"placed by the area beside the others", QRect(0, 0, 1280, 900), QSize(500, 300), QPoint(-1, -1),
         false, false},
        {"put past the area's right edge", QRect(0, 0, 1280, 900), QSize(400, 300), QPoint(700, 100), false,
         false},
        {"taller than the area", QRect(0, 0, 1280, 900), QSize(500, 700), QPoint(-1, -1), true, false},
        {"larger than the screen", QRect(0, 0, 1024, 768), QSize(1400, 1000), QPoint(-1, -1), true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenAreaScope screen(c.screen);
        // Puts the main window in the corner, which leaves it all the room the screen has to grow,
        // and undoes any growth from the row before.
        main->move(c.screen.topLeft());
        main->resize(800, 600);
        QCoreApplication::processEvents();
        const QSize mainBefore = main->size();
        auto *child = new frmSolo;
        (new QHBoxLayout(child))->addWidget(new QLineEdit(child));
        child->resize(c.child);
        ASSERT_TRUE(main->showChild(child));
        // A child in the area has the area's frame as its parent widget; position and borders
        // belong to that frame.
        auto *frame = qobject_cast<QMdiSubWindow *>(child->parentWidget());
        ASSERT_TRUE(frame);
        if (c.movedTo != QPoint(-1, -1)) {
            frame->move(c.movedTo);
            // Applies the same rule to a frame moved after opening. At x 700 and at least 400 wide
            // it would end at 1100 or beyond, past an area that is narrower than the 800 of the
            // main window.
            main->keepInside(child);
        }
        // Read after the child is shown, because the main window may have grown. Frame positions
        // are relative to the viewport, so the area starts at (0, 0).
        const QRect area(QPoint(0, 0), main->mdiArea()->viewport()->size());
        EXPECT_TRUE(area.contains(frame->geometry()))
            << frame->geometry().x() << "," << frame->geometry().y() << " " << frame->width() << "x"
            << frame->height() << " in " << area.width() << "x" << area.height();
        // Growing for a child must not push the main window off the screen.
        EXPECT_TRUE(c.screen.contains(main->frameGeometry()));
        EXPECT_EQ(main->size() != mainBefore, c.grows);
        // Being cut in one direction is enough to count as shrunk.
        EXPECT_EQ(child->width() < c.child.width() || child->height() < c.child.height(), c.shrunk);
        child->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A child whose contents come to need more room (a long name shown in a caption) grows to take it, inside the
// area, rather than squeezing them.
TEST_F(MainWindowTest, AChildGrowsWhenWhatItHoldsNeedsMoreRoom)
{
    const ScreenAreaScope screen(QRect(0, 0, 1280, 900));
    auto *child = new frmSolo;
    auto *row = new QHBoxLayout(child);
    auto *box = new QLineEdit(child);
    auto *name = new QLabel(QStringLiteral("Bank"), child);
    row->addWidget(box);
    row->addWidget(name);
    ASSERT_TRUE(main->showChild(child));
    auto *frame = qobject_cast<QMdiSubWindow *>(child->parentWidget());
    ASSERT_TRUE(frame);
    const int before = frame->width();
    name->setText(QStringLiteral("Office Bank Current Account - Main Branch, Second Floor, High Street"));
    // Changing the text only posts a layout request; delivering it makes the child grow before the
    // checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_GT(frame->width(), before);
    // A wider frame alone is not enough: the label itself must get the room its text asks for.
    EXPECT_GE(name->width(), name->sizeHint().width());
    EXPECT_TRUE(QRect(QPoint(0, 0), main->mdiArea()->viewport()->size()).contains(frame->geometry()));
    child->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window of its own that its opener did not place (a preview, a chooser) opens over the main window, not
// at the screen's corner, and wholly on the screen; so does a dialog over a main window near the screen's
// edge.
TEST_F(MainWindowTest, AWindowOfItsOwnOpensOverTheMainWindowOnTheScreen)
{
    const ScreenAreaScope screen(QRect(0, 0, 1280, 900));
    const struct
    {
        const char *name;
        QPoint mainAt;
        bool modal;
    } cases[] = {
        {"modeless over the main window", QPoint(100, 80), false},
        {"modeless, the main window at the screen's right", QPoint(900, 80), false},
        {"modal, the main window at the screen's foot", QPoint(100, 600), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        main->move(c.mainAt);
        QCoreApplication::processEvents();
        auto *own = new frmSolo;
        // The window is to free itself once closed, since the test keeps no owner for it.
        own->setAttribute(Qt::WA_DeleteOnClose);
        own->resize(600, 450);
        // Shared by both ways of opening. For a modal window it has to run from the hook, while
        // exec() still has the window on screen.
        const auto check = [&](Form &f) {
            EXPECT_TRUE(QRect(0, 0, 1280, 900).contains(f.frameGeometry()));
            EXPECT_TRUE(f.frameGeometry().intersects(main->frameGeometry())) << "not over the main window";
            const QRect shown = f.frameGeometry().intersected(main->frameGeometry());
            // At least a third of the window must lie over the main window, 90,000 square pixels.
            // With the main window at x 900, a window 600 wide can start no further right than
            // 1280 - 600 = 680, so 380 of its width overlap; over the full height of 450 that
            // gives 171,000.
            EXPECT_GE(shown.width() * shown.height(), 600 * 450 / 3);
        };
        if (c.modal) {
            Form::ModalHook before = Form::setModalHook([&](Form &f) {
                check(f);
                f.unload();
            });
            own->exec();
            Form::setModalHook(std::move(before));
        } else {
            ASSERT_TRUE(own->showModeless());
            check(*own);
            own->unload();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MainWindowTest, EnterInAChildPressesThatChildsDefaultButton)
{
    QList<int> pressed{0, 0};
    QList<QLineEdit *> boxes;
    for (int i = 0; i < 2; ++i) {
        auto *box = new QLineEdit(children.at(i));
        auto *ok = new QPushButton(QStringLiteral("OK"), children.at(i));
        // These children have no layout, so the button is moved down by hand to keep it off the
        // box.
        ok->move(0, 30);
        ok->setDefault(true);
        // The index is captured by value, because the loop variable is gone by the time the button
        // is pressed.
        QObject::connect(ok, &QPushButton::clicked, [&pressed, i] { ++pressed[i]; });
        // The child is already on screen, so widgets added to it now stay hidden until shown, and
        // a hidden box could not take the focus.
        box->show();
        ok->show();
        boxes << box;
    }
    main->activateChild(children.at(1));
    boxes.at(1)->setFocus();
    pressKey(boxes.at(1), Qt::Key_Return);
    // Both children have a default button; only the one in the child that holds the focus may
    // answer.
    EXPECT_EQ(pressed, (QList<int>{0, 1}));
}

TEST_F(MainWindowTest, ClosingTheMainWindowAsksEveryWindowFirstAndOneRefusalKeepsItOpen)
{
    // Every window is asked before any goes, so a refusal leaves them all loaded.
    children.at(1)->refuseUnload = true;
    EXPECT_FALSE(main->close());
    // The main window is asked first, then the others from the last loaded back. The second child
    // refuses, so the first is never asked.
    EXPECT_EQ(lifeCycle(), (QStringList{"frmMain query", "frmHidden query", "frmC3 query", "frmC2 query"}));
    EXPECT_EQ(Forms::count(), 5);
    EXPECT_TRUE(main->isLoaded());
    EXPECT_TRUE(main->isVisible());
    // The window whose close box was used gets that mode, while the others are told that the main
    // window is going.
    EXPECT_EQ(main->modes, QList<UnloadMode>{UnloadMode::CloseBox});
    EXPECT_EQ(children.at(2)->modes, QList<UnloadMode>{UnloadMode::MainExit});

    // The main window's own refusal asks nobody else.
    log.clear();
    children.at(1)->refuseUnload = false;
    main->refuseUnload = true;
    EXPECT_FALSE(main->close());
    EXPECT_EQ(lifeCycle(), QStringList{"frmMain query"});

    log.clear();
    main->refuseUnload = false;
    EXPECT_TRUE(main->close());
    // Two full passes: every query comes before the first unload, and the unload pass does not ask
    // again. The main window is first to be asked and last to go.
    EXPECT_EQ(lifeCycle(), (QStringList{"frmMain query", "frmHidden query", "frmC3 query", "frmC2 query",
                                        "frmC1 query", "frmHidden unload", "frmC3 unload", "frmC2 unload",
                                        "frmC1 unload", "frmMain unload"}));
    EXPECT_EQ(Forms::count(), 0);
    // Asked just once over the three attempts, as the first two stopped before reaching it. The
    // child can still be read here because its deletion is deferred and has not been delivered
    // yet.
    EXPECT_EQ(children.at(0)->modes, QList<UnloadMode>{UnloadMode::MainExit});
}

TEST_F(MainWindowTest, ActivateFiresWhenAChildBecomesActiveNotWhenItComesBack)
{
    EXPECT_EQ(main->activeChild(), children.at(2));
    main->activateChild(children.at(0));
    // Activating the child that is already active is no event, so the log holds one entry for the
    // two calls.
    main->activateChild(children.at(0));
    EXPECT_EQ(log, QStringList{QStringLiteral("frmC1 activate")});

    // Its own dialog opening and closing brings the same child back: no Activate.
    log.clear();
    frmDialog dlg(log);
    {
        ModalScript modal;
        modal.next(QStringLiteral("frmDialog"), [](Form &f) { f.done(1); });
        dlg.exec();
    }
    showActive(main);
    // The dialog's own four events and nothing from the first child, although that child is in
    // front again.
    EXPECT_EQ(log,
              (QStringList{"frmDialog load", "frmDialog activate", "frmDialog query", "frmDialog unload"}));

    // Nor does the program getting the focus back from another window.
    log.clear();
    QWidget other;
    showActive(&other);
    showActive(main);
    EXPECT_EQ(main->activeChild(), children.at(0));
    // On screen the area announces no child, then the same child again, as the program loses and regains
    // the focus.
    emit main->mdiArea()->subWindowActivated(nullptr);
    emit main->mdiArea()->subWindowActivated(main->mdiArea()->activeSubWindow());
    EXPECT_TRUE(log.isEmpty()) << log.join(u',').toStdString();

    // Reopening one already open brings it forward and activates it, without loading it again.
    log.clear();
    // Showing a child that is already open succeeds and only activates it; the log has no second
    // load.
    EXPECT_TRUE(main->showChild(children.at(1)));
    EXPECT_EQ(main->activeChild(), children.at(1));
    EXPECT_EQ(log, QStringList{QStringLiteral("frmC2 activate")});
}

// A window closed gives the front back to the one that was active before it (the one it was opened from),
// not to the first one opened.
TEST_F(MainWindowTest, ClosingAChildBringsBackTheOneActiveBeforeIt)
{
    // Opened last, from the second child.
    EXPECT_EQ(main->activeChild(), children.at(2));
    EXPECT_TRUE(children.at(2)->unload());
    EXPECT_EQ(main->activeChild(), children.at(1));

    // The first child brought forward, a window opened from it and closed again.
    main->activateChild(children.at(0));
    auto *opened = new frmC3(log);
    ASSERT_TRUE(main->showChild(opened));
    // Visiting the second child and coming back makes it the last one active before the opened
    // window. So it comes forward on closing, not the first child, which was active when that
    // window was opened: the order of activation decides.
    main->activateChild(children.at(1));
    main->activateChild(opened);
    EXPECT_TRUE(opened->unload());
    EXPECT_EQ(main->activeChild(), children.at(1));
}

TEST_F(MainWindowTest, ClosingAChildByItsCloseBoxAsksWithThatMode)
{
    LogForm *c = children.at(0);
    // The list is in order of creation by default, so index 0 is the frame of the first child.
    QMdiSubWindow *frame = main->mdiArea()->subWindowList().at(0);
    c->refuseUnload = true;
    // Closing the frame is what its close box does. The refusal must travel from the child back to
    // the frame, which then stays open.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(c->isLoaded());
    c->refuseUnload = false;
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(c->modes, (QList<UnloadMode>{UnloadMode::CloseBox, UnloadMode::CloseBox}));
    // The closed child leaves the list at once, before its deferred deletion.
    EXPECT_EQ(main->children().size(), 2);
}

TEST_F(MainWindowTest, WindowListAndArrangement)
{
    // The order of opening, whichever child is active.
    EXPECT_EQ(main->children(), (QList<Form *>{children.at(0), children.at(1), children.at(2)}));
    main->minimizeAll();
    for (QMdiSubWindow *s : main->mdiArea()->subWindowList())
        EXPECT_TRUE(s->isMinimized());
    main->arrangeIcons();
    // Icons in a row along the bottom, left to right, none on top of another.
    const QList<QMdiSubWindow *> subs = main->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    const int bottom = main->mdiArea()->viewport()->height();
    for (int i = 0; i < subs.size(); ++i) {
        // QRect::bottom() is the last row inside the rectangle, y + height - 1, so one is added to
        // compare it with the height of the area.
        EXPECT_EQ(subs.at(i)->geometry().bottom() + 1, bottom);
        if (i > 0) {
            // right() is likewise the last column inside, so icons that touch without a gap pass.
            EXPECT_GE(subs.at(i)->x(), subs.at(i - 1)->geometry().right());
        }
    }
    main->activateChild(children.at(0));
    // Activating a minimised child also restores it.
    EXPECT_FALSE(subs.at(0)->isMinimized());
    // Of the two arrangements only this much is checked: they run and no child is lost from the
    // list.
    main->tile();
    main->cascade();
    EXPECT_EQ(main->children().size(), 3);
}

} // namespace

#include "FormTest.moc"
