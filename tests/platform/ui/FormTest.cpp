// Window life cycle, the collection of loaded windows and the MDI main window.
#include "platform/ui/Form.h"
#include "support/QtPrinters.h"
#include "platform/ui/MdiMainForm.h"
#include "support/WidgetDriver.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace platform::ui;
using namespace testsupport;

namespace {

// A window that logs its events and can be told to refuse.
class LogForm : public Form
{
public:
    LogForm(const QString &name, QStringList &log) : Form(name), m_log(log) {}
    bool refuseLoad = false;
    bool refuseUnload = false;
    QList<UnloadMode> modes;

protected:
    bool Form_Load() override
    {
        m_log << objectName() + " load";
        return !refuseLoad;
    }
    void Form_Activate() override { m_log << objectName() + " activate"; }
    void Form_QueryUnload(bool &cancel, UnloadMode mode) override
    {
        modes << mode;
        m_log << objectName() + " query";
        cancel = refuseUnload;
    }
    void Form_Unload() override { m_log << objectName() + " unload"; }

private:
    QStringList &m_log;
};

class FormRegistry : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Nothing may outlive a test in the collection.
        EXPECT_EQ(Forms::count(), 0);
    }
    QStringList log;
};

TEST_F(FormRegistry, LoadedWindowsCountHiddenOnesAndLeaveOnUnload)
{
    LogForm a(QStringLiteral("frmA"), log), b(QStringLiteral("frmB"), log);
    EXPECT_TRUE(a.load());
    EXPECT_TRUE(b.load()); // loaded, never shown
    EXPECT_TRUE(a.load()); // once per opening
    EXPECT_EQ(log, (QStringList{"frmA load", "frmB load"}));
    EXPECT_EQ(Forms::count(), 2);
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmB")));
    EXPECT_EQ(Forms::find(QStringLiteral("frmA")), &a);
    EXPECT_EQ(Forms::loaded(), (QList<Form *>{&a, &b}));
    EXPECT_TRUE(Forms::anyBut(&a));

    EXPECT_TRUE(b.unload());
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmB")));
    EXPECT_FALSE(Forms::anyBut(&a));
    EXPECT_TRUE(a.unload());
    EXPECT_TRUE(a.unload()); // unloading what is not loaded is no event
    EXPECT_EQ(log.count(QStringLiteral("frmA unload")), 1);
}

TEST_F(FormRegistry, LoadMayRefuse)
{
    LogForm a(QStringLiteral("frmA"), log);
    a.refuseLoad = true;
    EXPECT_FALSE(a.showModeless());
    EXPECT_FALSE(a.isLoaded());
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(Forms::count(), 0);
}

TEST_F(FormRegistry, QueryUnloadCancelsWithItsMode)
{
    LogForm a(QStringLiteral("frmA"), log);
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
    LogForm dlg(QStringLiteral("frmPick"), log);
    {
        ModalScript modal;
        modal.next(QStringLiteral("frmPick"), [](Form &f) {
            EXPECT_TRUE(f.inExec());
            EXPECT_TRUE(f.isVisible());
            f.done(42);
        });
        EXPECT_EQ(dlg.exec(), 42);
        EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("frmPick")});
    }
    EXPECT_FALSE(dlg.isLoaded());
    EXPECT_EQ(log, (QStringList{"frmPick load", "frmPick activate", "frmPick query", "frmPick unload"}));
}

TEST_F(FormRegistry, ModalScriptFailsForAnUnexpectedOrUnclosedWindow)
{
    LogForm dlg(QStringLiteral("frmPick"), log);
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
    EXPECT_FALSE(dlg.isLoaded());
}

// A main window with three children and a hidden window of its own.
class MainWindowTest : public FormRegistry
{
protected:
    void SetUp() override
    {
        main = new MdiMainForm(QStringLiteral("frmMain"));
        main->resize(800, 600);
        main->load();
        showActive(main);
        for (const char *n : {"frmC1", "frmC2", "frmC3"}) {
            auto *c = new LogForm(QString::fromLatin1(n), log);
            children << c;
            ASSERT_TRUE(main->showChild(c));
        }
        hidden = new LogForm(QStringLiteral("frmHidden"), log);
        hidden->load();
        log.clear();
    }
    void TearDown() override
    {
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
    MdiMainForm *main = nullptr;
    QList<QPointer<LogForm>> children;
    LogForm *hidden = nullptr;
};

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
    EXPECT_FALSE(Forms::closeAll(UnloadMode::Code, Forms::OnRefusal::Continue));
    EXPECT_EQ(lifeCycle(), (QStringList{"frmC2 query", "frmC1 query", "frmC1 unload"}));
    EXPECT_EQ(Forms::count(), 2);

    children.at(1)->refuseUnload = false;
    EXPECT_TRUE(Forms::closeAll(UnloadMode::MainExit));
    EXPECT_EQ(Forms::count(), 1);
    // Unloaded children are gone with their frames.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(children.at(0).isNull());
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, CloseAllLeavesAVisibleWindowOfItsOwn)
{
    LogForm own(QStringLiteral("frmOwn"), log);
    own.showModeless();
    EXPECT_FALSE(Forms::closeAll());
    EXPECT_TRUE(own.isLoaded());
    EXPECT_EQ(Forms::count(), 2);
    own.unload();
}

TEST_F(MainWindowTest, ActivateFiresWhenAChildBecomesActiveNotWhenItComesBack)
{
    EXPECT_EQ(main->activeChild(), children.at(2));
    main->activateChild(children.at(0));
    main->activateChild(children.at(0));
    EXPECT_EQ(log, QStringList{QStringLiteral("frmC1 activate")});

    // Its own dialog opening and closing brings the same child back: no Activate.
    log.clear();
    LogForm dlg(QStringLiteral("frmDialog"), log);
    {
        ModalScript modal;
        modal.next(QStringLiteral("frmDialog"), [](Form &f) { f.done(1); });
        dlg.exec();
    }
    showActive(main);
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
    EXPECT_TRUE(main->showChild(children.at(1)));
    EXPECT_EQ(main->activeChild(), children.at(1));
    EXPECT_EQ(log, QStringList{QStringLiteral("frmC2 activate")});
}

TEST_F(MainWindowTest, ClosingAChildByItsCloseBoxAsksWithThatMode)
{
    LogForm *c = children.at(0);
    QMdiSubWindow *frame = main->mdiArea()->subWindowList().at(0);
    c->refuseUnload = true;
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(c->isLoaded());
    c->refuseUnload = false;
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(c->modes, (QList<UnloadMode>{UnloadMode::CloseBox, UnloadMode::CloseBox}));
    EXPECT_EQ(main->children().size(), 2);
}

TEST_F(MainWindowTest, WindowListAndArrangement)
{
    EXPECT_EQ(main->children(), (QList<Form *>{children.at(0), children.at(1), children.at(2)}));
    main->minimizeAll();
    for (QMdiSubWindow *s : main->mdiArea()->subWindowList())
        EXPECT_TRUE(s->isMinimized());
    main->arrangeIcons();
    // Icons in a row along the bottom, left to right, none on top of another.
    const QList<QMdiSubWindow *> subs = main->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    const int bottom = main->mdiArea()->viewport()->height();
    for (int i = 0; i < subs.size(); ++i) {
        EXPECT_EQ(subs.at(i)->geometry().bottom() + 1, bottom);
        if (i > 0) {
            EXPECT_GE(subs.at(i)->x(), subs.at(i - 1)->geometry().right());
        }
    }
    main->activateChild(children.at(0));
    EXPECT_FALSE(subs.at(0)->isMinimized());
    main->tile();
    main->cascade();
    EXPECT_EQ(main->children().size(), 3);
}

} // namespace
