// The stopwatch of the time recorder, without a window: ready, recording, paused, finished. The time shown
// is counted from a clock, so a late or missed tick loses nothing: one second shows at Start, then every
// whole second of recording adds one; a pause adds nothing. A unit begun counts whole: one unit from Start
// and one more at each further full number of minutes per unit. Past 24 hours the count goes on.
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace timerec {

class TimeRecorder
{
public:
    enum class State { Ready, Recording, Paused, Finished };
    // Milliseconds on a steady clock; tests give one they move by hand.
    using Clock = std::function<qint64()>;

    TimeRecorder();
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // Back to ready with nothing counted; minutesPerUnit (at least 1) holds until the next clear.
    void clear(int minutesPerUnit);
    // Each answers false, changing nothing, where the state does not allow it.
    bool start();
    bool pause();  // recording -> paused, paused -> recording
    bool finish(); // recording or paused -> finished
    // Brings the count up to the clock while recording.
    void tick();

    State state() const { return state_; }
    int minutesPerUnit() const { return minutesPerUnit_; }
    qint64 shownSeconds() const { return shown_; }
    int units() const;
    // "hh:mm:ss", the hours in at least two digits.
    QString timeText() const;

private:
    qint64 runningMs() const;

    Clock clock_;
    State state_ = State::Ready;
    int minutesPerUnit_ = 1;
    qint64 banked_ = 0;   // ms recorded before the current run
    qint64 runStart_ = 0; // clock at the current run's start
    qint64 shown_ = 0;
};

} // namespace timerec
