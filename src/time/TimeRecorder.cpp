/*
 * Turns readings of a replaceable millisecond clock into shown seconds and units. Finished runs
 * are banked at each pause and the current run is measured from its own start, so the total
 * survives pauses. While recording, the shown figure moves only in tick, so units and timeText
 * stand still until the next tick.
 */
#include "time/TimeRecorder.h"

#include <QElapsedTimer>

#include <algorithm>

namespace timerec {

namespace {

qint64 steadyMs()
{
    // Started once, at the first call; only differences between readings matter to the recorder.
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

} // namespace

TimeRecorder::TimeRecorder() : clock_(steadyMs) {}

void TimeRecorder::clear(int minutesPerUnit)
{
    state_ = State::Ready;
    // units divides by this, so it must never be zero.
    minutesPerUnit_ = std::max(1, minutesPerUnit);
    banked_ = 0;
    runStart_ = 0;
    shown_ = 0;
}

bool TimeRecorder::start()
{
    if (state_ != State::Ready)
        return false;
    state_ = State::Recording;
    banked_ = 0;
    runStart_ = clock_();
    tick();
    return true;
}

bool TimeRecorder::pause()
{
    if (state_ == State::Recording) {
        // Must come before the state changes, since tick does nothing outside Recording.
        tick();
        banked_ += clock_() - runStart_;
        state_ = State::Paused;
        return true;
    }
    if (state_ == State::Paused) {
        runStart_ = clock_();
        state_ = State::Recording;
        return true;
    }
    return false;
}

bool TimeRecorder::finish()
{
    if (state_ != State::Recording && state_ != State::Paused)
        return false;
    if (state_ == State::Recording)
        tick();
    state_ = State::Finished;
    return true;
}

qint64 TimeRecorder::runningMs() const
{
    return banked_ + (state_ == State::Recording ? std::max<qint64>(0, clock_() - runStart_) : 0);
}

void TimeRecorder::tick()
{
    if (state_ != State::Recording)
        return;
    shown_ = 1 + runningMs() / 1000;
}

int TimeRecorder::units() const
{
    if (state_ == State::Ready)
        return 0;
    // With 6 minutes per unit, 359 shown seconds are 5 full minutes and 1 + 5 / 6 = 1 unit; 360
    // seconds give 1 + 6 / 6 = 2.
    return static_cast<int>(std::min<qint64>(1 + (shown_ / 60) / minutesPerUnit_, 32767));
}

QString TimeRecorder::timeText() const
{
    const qint64 hours = shown_ / 3600;
    const qint64 minutes = (shown_ / 60) % 60;
    const qint64 seconds = shown_ % 60;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

} // namespace timerec
