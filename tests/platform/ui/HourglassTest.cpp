// The counted busy pointer and the one-shot timer.
#include "platform/ui/Hourglass.h"
#include "platform/ui/OneShotTimer.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

TEST(Hourglass, InnerRoutinesNeverResetTheOuterPointer)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        Hourglass outer;
        EXPECT_TRUE(Hourglass::showing());
        {
            Hourglass inner;
            EXPECT_EQ(Hourglass::depth(), 2);
        }
        EXPECT_TRUE(Hourglass::showing()); // the inner one ended, the outer work goes on
        {
            NormalPointer asking; // a question in the middle of the work
            EXPECT_FALSE(Hourglass::showing());
            Hourglass nested; // long work started from the question shows busy again... after it
            EXPECT_EQ(Hourglass::depth(), 2);
        }
        EXPECT_TRUE(Hourglass::showing());
    }
    EXPECT_EQ(Hourglass::depth(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        NormalPointer idle; // nothing to lift
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST(OneShotTimer, FiresOnceAfterItsInterval)
{
    int fired = 0;
    OneShotTimer t(30, [&] { ++fired; });
    t.start();
    EXPECT_TRUE(t.isActive());
    QTest::qWait(120);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(t.isActive());
    EXPECT_FALSE(t.fireNow()); // already fired
    EXPECT_EQ(fired, 1);
}

TEST(OneShotTimer, HeldTimersWaitForTheTest)
{
    int fired = 0;
    OneShotTimer::setHeld(true);
    OneShotTimer t(3000, [&] { ++fired; });
    EXPECT_FALSE(t.fireNow()); // not started
    t.start();
    QTest::qWait(50);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(t.fireNow());
    EXPECT_FALSE(t.fireNow());
    EXPECT_EQ(fired, 1);
    t.start();
    t.stop();
    EXPECT_FALSE(t.fireNow());
    OneShotTimer::setHeld(false);
    EXPECT_EQ(t.interval(), 3000);
}

} // namespace
