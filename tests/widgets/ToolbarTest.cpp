// The scrolling button bar: which task buttons show and where, in twips, as the module windows use it.
#include "widgets/Toolbar.h"
#include "widgets/Twips.h"

#include "support/TestFolders.h"

#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

using widgets::Toolbar;

namespace {

// At 96 dpi an inch of 1440 twips is 96 pixels, so 15 twips make a pixel. The samples straddle the
// half pixel: 7/15 is 0.47 and gives 0, 8/15 is 0.53 and gives 1.
TEST(Twips, FifteenToAPixelAtNinetySixDpi)
{
    QWidget w;
    // The ratio is asserted first because the numbers below hold at 15 twips to a pixel and at no
    // other density.
    ASSERT_EQ(widgets::twipsPerPixelX(&w), 15.0);
    ASSERT_EQ(widgets::twipsPerPixelY(&w), 15.0);
    // Twips to the nearest pixel and back.
    EXPECT_EQ(widgets::pixelsFromTwipsX(&w, 240), 16);
    EXPECT_EQ(widgets::pixelsFromTwipsX(&w, 1240), 83);
    EXPECT_EQ(widgets::pixelsFromTwipsX(&w, 2240), 149);
    EXPECT_EQ(widgets::pixelsFromTwipsY(&w, 7), 0);
    EXPECT_EQ(widgets::pixelsFromTwipsY(&w, 8), 1);
    // The way back is not exact: 1240 twips became 83 pixels, and 83 pixels are 1245 twips.
    EXPECT_EQ(widgets::twipsFromPixelsX(&w, 83), 1245);
    EXPECT_EQ(widgets::twipsFromPixelsY(&w, 16), 240);
}

// An owner as the module windows have it: task buttons 1000 twips apart, "<" at the left edge, ">" placed
// by the bar.
class ToolbarTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        owner.resize(widgets::pixelsFromTwipsX(&owner, 13000), 40);
        bar.LeftButton = new QPushButton(QStringLiteral("<"), &owner);
        bar.RightButton = new QPushButton(QStringLiteral(">"), &owner);
        // 16 pixels are 240 twips, which is where the first task button is expected to start.
        bar.LeftButton->setGeometry(0, 0, 16, 25);
        bar.RightButton->resize(16, 25);
        for (int n = 1; n <= Toolbar::MaxButtons; ++n) {
            auto *b = new QPushButton(QStringLiteral("Task %1").arg(n), &owner);
            // The task buttons start stacked at 0,0, so the places the tests read come from
            // Refresh.
            b->setGeometry(0, 0, widgets::pixelsFromTwipsX(&owner, 1000), 25);
            buttons.append(b);
        }
        bar.ButtonWidth = 1000;
        bar.TotButtons = Toolbar::MaxButtons;
        // isVisible is true only when the parents are visible too, so shown() would stay empty
        // without this.
        owner.show();
    }

    // The visible buttons, by number.
    QList<int> shown() const
    {
        QList<int> out;
        // Buttons past TotButtons are not looked at: with TotButtons at 8, numbers 9 to 12 play no
        // part in the result.
        for (int n = 1; n <= bar.TotButtons; ++n)
            if (buttons.at(n - 1)->isVisible())
                out.append(n);
        return out;
    }

    // The owner is the parent of the buttons and deletes them. The list and the bar are declared
    // after it, so they go first and merely point at the buttons.
    QWidget owner;
    QList<QWidget *> buttons;
    Toolbar bar;
};

QList<int> run(int first, int last)
{
    QList<int> out;
    for (int n = first; n <= last; ++n)
        out.append(n);
    return out;
}

// One setting of the bar and what must be seen: width is in twips as Reset takes it, scrolls are
// the directions in the order given, left and right tell whether "<" and ">" show.
struct BarCase
{
    const char *name;
    int buttons;
    int width;
    QList<int> scrolls;
    QList<int> shown;
    bool left;
    bool right;
};

// The width holds as many buttons as whole thousands go into it: 5000 holds 5, 11999 holds 11, 999
// none. With 12 buttons and room for 5 the last run starts at 12 - 5 + 1 = 8, so seven scrolls
// from 1 reach it and two more change nothing.
TEST_F(ToolbarTest, ShowsTheRunThatFitsAndTheScrollButtonsForWhatIsHidden)
{
    const QList<int> sevenRight(7, 1);
    const QList<int> nineRight(9, 1);
    const BarCase cases[] = {
        {"five of twelve fit", 12, 5000, {}, run(1, 5), false, true},
        {"one to the right", 12, 5000, {1}, run(2, 6), true, true},
        {"and back", 12, 5000, {1, -1}, run(1, 5), false, true},
        {"no further left", 12, 5000, {-1}, run(1, 5), false, true},
        {"to the last", 12, 5000, sevenRight, run(8, 12), true, false},
        {"no further right", 12, 5000, nineRight, run(8, 12), true, false},
        {"all fit", 12, 12000, {}, run(1, 12), false, false},
        {"one short of all", 12, 11999, {}, run(1, 11), false, true},
        {"all fit, scrolls nothing", 12, 12000, {1, -1, 1}, run(1, 12), false, false},
        {"not even one fits", 12, 999, {}, {}, true, true},
        {"not even one fits, scrolls nothing", 12, 999, {1, 1, -1}, {}, true, true},
        {"eight buttons to their last", 8, 5000, {1, 1, 1, 1}, run(4, 8), true, false},
    };
    for (const BarCase &c : cases) {
        SCOPED_TRACE(c.name);
        bar.TotButtons = c.buttons;
        // The cases share one bar, so Reset has to bring it back to the first button before the
        // scrolls are counted.
        bar.Reset(c.width);
        for (int direction : c.scrolls)
            bar.Scroll(direction);
        bar.Refresh(buttons);

        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(bar.LeftButton->isVisible(), c.left);
        EXPECT_EQ(bar.RightButton->isVisible(), c.right);
        // The right button stands after the full width, not after the last button that fits: 11999
        // + 240 is 12239 twips, pixel 816.
        EXPECT_EQ(bar.RightButton->x(), widgets::pixelsFromTwipsX(&owner, c.width + 240));
        int left = 240;
        for (int n : c.shown) {
            EXPECT_EQ(buttons.at(n - 1)->x(), widgets::pixelsFromTwipsX(&owner, left)) << "button " << n;
            left += 1000;
        }
    }
}

TEST_F(ToolbarTest, FiveOfTwelveAtTheirPlacesThenOneToTheRight)
{
    // Inner width 5500: Reset(5000).
    bar.Reset(5000);
    bar.Refresh(buttons);
    // Each place is rounded from its own twips: 4240/15 is 282.67, so 283. Adding up button widths
    // of 67 pixels would give 16 + 4 * 67 = 284.
    const int firstFive[] = {16, 83, 149, 216, 283}; // 240, 1240, 2240, 3240, 4240 twips
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(buttons.at(n - 1)->x(), firstFive[n - 1]) << "button " << n;
    EXPECT_EQ(bar.RightButton->x(), 349); // 5240
    EXPECT_EQ(shown(), run(1, 5));
    EXPECT_FALSE(bar.LeftButton->isVisible());

    bar.Scroll(1);
    EXPECT_EQ(shown(), run(1, 5)) << "Scroll moves nothing on the screen";
    bar.Refresh(buttons);
    for (int n = 2; n <= 6; ++n)
        EXPECT_EQ(buttons.at(n - 1)->x(), firstFive[n - 2]) << "button " << n;
    EXPECT_EQ(shown(), run(2, 6));
    EXPECT_TRUE(bar.LeftButton->isVisible());
    EXPECT_TRUE(bar.RightButton->isVisible());
}

TEST_F(ToolbarTest, AResizeStartsAgainFromTheFirstButton)
{
    bar.Reset(5000);
    bar.Scroll(1);
    bar.Scroll(1);
    bar.Refresh(buttons);
    ASSERT_EQ(shown(), run(3, 7));
    // 5000 comes first, the width the bar has already, so Reset must start again even when the
    // width stays the same.
    for (int width : {5000, 6000, 3000}) {
        SCOPED_TRACE(width);
        bar.Reset(width);
        bar.Refresh(buttons);
        EXPECT_EQ(shown(), run(1, width / 1000));
        EXPECT_FALSE(bar.LeftButton->isVisible());
        EXPECT_EQ(buttons.at(0)->x(), 16);
    }
}

} // namespace
