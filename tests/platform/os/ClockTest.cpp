/*
 * Checks a clock that can be pinned to a fixed moment and a blocking wait that runs on real time.
 * The fixture pins the clock, so tests see a known date until they pin another or unpin it. Waits
 * are measured with a separate timer, as the pinned clock stands still.
 */
#include "platform/os/Clock.h"
#include "support/TestFolders.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <limits>

namespace os = platform::os;

using ClockTest = TolvaneTest;

TEST_F(ClockTest, FixtureFixesNowAndToday)
{
    EXPECT_EQ(os::now(), QDateTime(QDate(2026, 6, 15), QTime(10, 0, 0)));
    EXPECT_EQ(os::today(), QDate(2026, 6, 15));
}

TEST_F(ClockTest, PinnedMomentDoesNotAdvance)
{
    const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 59));
    os::pinClock(moment);
    // Real time passes here, so an advancing clock would have reached the next day, 1 March.
    os::Wait_Seconds(0.05f);
    EXPECT_EQ(os::now(), moment);
    EXPECT_EQ(os::today(), QDate(2024, 2, 29));
}

TEST_F(ClockTest, UnpinnedClockIsTheRealTimeInWholeSeconds)
{
    os::unpinClock();
    // The clock drops milliseconds, so 10:00:00.900 reads as 10:00:00, earlier than a moment taken
    // just before. The second's margin covers that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QDateTime now = os::now();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    EXPECT_EQ(now.time().msec(), 0);
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    EXPECT_EQ(os::today(), os::now().date());
}

TEST_F(ClockTest, WaitSecondsBlocksForTheTimeEvenWithThePinnedClock)
{
    QElapsedTimer timer;
    timer.start();
    os::Wait_Seconds(0.3f);
    const qint64 waited = timer.elapsed();
    EXPECT_GE(waited, 300);
    EXPECT_LT(waited, 3000);
}

TEST_F(ClockTest, WaitSecondsReturnsAtOnceForNothingToWait)
{
    // Infinity is treated like zero, as waiting for it would never end; NaN fails all ordered
    // comparisons and needs the same care.
    const float nothing[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity()};
    QElapsedTimer timer;
    timer.start();
    for (const float seconds : nothing)
        os::Wait_Seconds(seconds);
    EXPECT_LT(timer.elapsed(), 100);
}
