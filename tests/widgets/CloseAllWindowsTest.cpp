// Closing every child window (a refusal keeps only that window).
#include "platform/ui/MdiMainForm.h"
#include "support/TestFolders.h"
#include "widgets/WindowHandling.h"

using namespace widgets;
using namespace testsupport;
using platform::ui::UnloadMode;
using testsupport::TolvaneTest;

namespace {

class frmCloseMain : public platform::ui::MdiMainForm
{
    Q_OBJECT
};

// A child that refuses to unload while it is told to.
class frmCloseRefusing : public Form
{
    Q_OBJECT
public:
    // Refuses from the moment it is created, so whoever wants it gone must clear this first, as
    // both the test and TearDown do.
    bool refuse = true;

protected:
    void Form_QueryUnload(bool &cancel, UnloadMode) override { cancel = refuse; }
};

class frmCloseChild : public Form
{
    Q_OBJECT
};
class frmCloseHidden : public Form
{
    Q_OBJECT
};
class frmCloseOwn : public Form
{
    Q_OBJECT
};

class CloseAllWindowsTest : public TolvaneTest
{
protected:
    // The base fixture is set up first and torn down last, so the windows live entirely within it.
    void SetUp() override
    {
        TolvaneTest::SetUp();
        mainWindow = Forms::instance<frmCloseMain>();
        ASSERT_TRUE(mainWindow->showModeless());
    }
    void TearDown() override
    {
        // A failed assertion can leave this child loaded and still refusing, and then the unload
        // below would be cancelled and the window carried into the next test.
        if (auto *refusing = Forms::find<frmCloseRefusing>())
            refusing->refuse = false;
        for (Form *f : Forms::loaded())
            if (f != mainWindow)
                f->unload();
        // The main window goes after the others because the children were shown inside it.
        mainWindow->unload();
        TolvaneTest::TearDown();
    }

    frmCloseMain *mainWindow = nullptr;
};

TEST_F(CloseAllWindowsTest, ChildAndHiddenWindowsGoEvenWhenOneRefuses)
{
    // The result is true only if nothing but the main window is left. A refusing child and a
    // window shown outside the main one both make it false, yet neither keeps the remaining
    // windows open.
    const struct
    {
        const char *name;
        bool withRefusing;
        bool withOwnWindow;
        bool result;
    } cases[] = {
        {"children and a hidden window", false, false, true},
        {"a child that refuses", true, false, false},
        {"a visible window of its own", false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The refusing child is loaded first, so the walk from the last down reaches it in the middle.
        if (c.withRefusing) {
            ASSERT_TRUE(mainWindow->showChild(Forms::instance<frmCloseRefusing>()));
        }
        ASSERT_TRUE(mainWindow->showChild(Forms::instance<frmCloseChild>()));
        // Loaded but not shown, which is what separates it from the window of its own below.
        ASSERT_TRUE(Forms::instance<frmCloseHidden>()->load());
        if (c.withOwnWindow) {
            ASSERT_TRUE(Forms::instance<frmCloseOwn>()->showModeless());
        }

        EXPECT_EQ(Close_All_Windows(), c.result);
        EXPECT_TRUE(mainWindow->isLoaded());
        EXPECT_FALSE(Forms::isLoaded<frmCloseChild>());
        EXPECT_FALSE(Forms::isLoaded<frmCloseHidden>());
        EXPECT_EQ(Forms::isLoaded<frmCloseRefusing>(), c.withRefusing);
        EXPECT_EQ(Forms::isLoaded<frmCloseOwn>(), c.withOwnWindow);
        // The main window counts as 1, so the case with a refusing child expects 1 + 1 + 0 = 2.
        EXPECT_EQ(Forms::count(), 1 + int(c.withRefusing) + int(c.withOwnWindow));

        // Once the refusal is lifted a second call finishes the job, so the first attempt left the
        // child in a state that can still be closed.
        if (auto *refusing = Forms::find<frmCloseRefusing>()) {
            refusing->refuse = false;
            EXPECT_TRUE(Close_All_Windows());
        }
        // Close_All_Windows leaves this window open, so it is unloaded directly. The next case
        // needs to start with the main window alone.
        if (auto *own = Forms::find<frmCloseOwn>())
            own->unload();
        EXPECT_EQ(Forms::count(), 1);
    }
}

} // namespace

#include "CloseAllWindowsTest.moc"
