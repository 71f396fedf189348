// The recorder's stopwatch under a clock the test moves: the first second at Start, whole units, pauses
// that add nothing, a second recording, and a recording past a day.
#include "time/TimeRecorder.h"

#include <gtest/gtest.h>

using namespace timerec;

namespace {

class TimeRecorderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        recorder.setClock([this] { return nowMs; });
        recorder.clear(6);
    }
    // Moves the clock on and lets the timer tick, as the window's one-second timer does.
    void pass(qint64 seconds)
    {
        nowMs += seconds * 1000;
        recorder.tick();
    }
    qint64 nowMs = 5000000;
    TimeRecorder recorder;
};

TEST_F(TimeRecorderTest, StartShowsOneSecondAndOneUnitAndEveryFullUnitAddsOne)
{
    EXPECT_EQ(recorder.state(), TimeRecorder::State::Ready);
    EXPECT_EQ(recorder.units(), 0);
    EXPECT_FALSE(recorder.pause());
    EXPECT_FALSE(recorder.finish());
    ASSERT_TRUE(recorder.start());
    EXPECT_FALSE(recorder.start());
    EXPECT_EQ(recorder.timeText(), QStringLiteral("00:00:01"));
    EXPECT_EQ(recorder.units(), 1);
    pass(358);
    EXPECT_EQ(recorder.timeText(), QStringLiteral("00:05:59"));
    EXPECT_EQ(recorder.units(), 1);
    pass(1);
    EXPECT_EQ(recorder.timeText(), QStringLiteral("00:06:00"));
    EXPECT_EQ(recorder.units(), 2);
}

TEST_F(TimeRecorderTest, ALateTickLosesNothingAndAPauseAddsNothing)
{
    recorder.start();
    nowMs += 125000; // the user interface was busy: no tick for two minutes
    recorder.tick();
    EXPECT_EQ(recorder.timeText(), QStringLiteral("00:02:06"));
    ASSERT_TRUE(recorder.pause());
    EXPECT_EQ(recorder.state(), TimeRecorder::State::Paused);
    pass(600); // ten minutes paused
    EXPECT_EQ(recorder.timeText(), QStringLiteral("00:02:06"));
    ASSERT_TRUE(recorder.pause());
    EXPECT_EQ(recorder.timeText(), QStringLiteral("00:02:06")) << "no tick on resuming";
    pass(1);
    EXPECT_EQ(recorder.timeText(), QStringLiteral("00:02:07"));
    ASSERT_TRUE(recorder.finish());
    EXPECT_EQ(recorder.state(), TimeRecorder::State::Finished);
    pass(100);
    EXPECT_EQ(recorder.timeText(), QStringLiteral("00:02:07"));
    EXPECT_EQ(recorder.units(), 1);
    EXPECT_FALSE(recorder.start());
}

TEST_F(TimeRecorderTest, ASecondRecordingCountsFromItsOwnStart)
{
    recorder.start();
    pass(330);
    recorder.finish();
    recorder.clear(10);
    EXPECT_EQ(recorder.timeText(), QStringLiteral("00:00:00"));
    EXPECT_EQ(recorder.units(), 0);
    recorder.start();
    pass(598);
    EXPECT_EQ(recorder.units(), 1);
    pass(1);
    EXPECT_EQ(recorder.timeText(), QStringLiteral("00:10:00"));
    EXPECT_EQ(recorder.units(), 2);
}

TEST_F(TimeRecorderTest, ARecordingPastADayKeepsCounting)
{
    recorder.clear(60);
    recorder.start();
    pass(24 * 3600 - 2);
    EXPECT_EQ(recorder.timeText(), QStringLiteral("23:59:59"));
    EXPECT_EQ(recorder.units(), 24);
    pass(1);
    EXPECT_EQ(recorder.timeText(), QStringLiteral("24:00:00"));
    EXPECT_EQ(recorder.units(), 25) << "a day's units are not lost at midnight";
}

} // namespace
