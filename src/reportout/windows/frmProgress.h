// The progress window of long work: a bar and a line of text, shown without making anything modal once the
// work has lasted long enough to need it (till then only the busy pointer shows).
#pragma once

#include "common/Progress.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"
#include "platform/ui/Hourglass.h"

#include <functional>
#include <memory>

namespace reportout {

class frmProgress : public platform::ui::Form
{
    Q_OBJECT
public:
    frmProgress();
    ~frmProgress() override;

    QProgressBar *ProgressBar;
    QLabel *Label1;

    // The busy pointer shows for as long as the window is up.
    void holdHourglass();

protected:
    bool Form_Load() override;
    void Form_Unload() override;

private:
    std::unique_ptr<platform::ui::Hourglass> busy;
};

inline constexpr qint64 kProgressDelayMs = 500;

// Starts work of `maximum` steps under the busy pointer and shows the window (an open one reused, its bar
// emptied). Within a ProgressWaits scope the window waits until a step finds the work has lasted
// kProgressDelayMs, and shows the steps so far: work quicker than that makes no window.
void Show_Progress(const QString &caption, qint32 maximum);
// One step; steps past the maximum leave the bar full.
void Step_Progress();
// Closes the window and puts the pointer back.
void Close_Progress();

// The three above, for engine work that is handed where to show its progress.
common::ProgressSink progressWindow();

// While one lives, work started waits for the delay before its window shows: a report's build, most of
// which are over sooner. Period-end work, long by nature and with long statements before its first step,
// shows its window at once.
class ProgressWaits
{
public:
    ProgressWaits();
    ~ProgressWaits();
    ProgressWaits(const ProgressWaits &) = delete;
    ProgressWaits &operator=(const ProgressWaits &) = delete;
};

// For tests: the clock (milliseconds) that says how long work has lasted, and the delay before a waiting
// window shows (0: at Show_Progress), while the scope lives; those it replaced come back when it ends.
struct ProgressTiming
{
    std::function<qint64()> clock;
    qint64 delayMs = kProgressDelayMs;
};
class ProgressTimingScope
{
public:
    explicit ProgressTimingScope(ProgressTiming timing);
    ~ProgressTimingScope();
    ProgressTimingScope(const ProgressTimingScope &) = delete;
    ProgressTimingScope &operator=(const ProgressTimingScope &) = delete;

private:
    ProgressTiming previous_;
};

// For tests of what long work shows: called with the window once it is shown and after each step, while
// the scope lives; the watch it replaced comes back when it ends.
using ProgressWatch = std::function<void(frmProgress &)>;
class ProgressWatchScope
{
public:
    explicit ProgressWatchScope(ProgressWatch watch);
    ~ProgressWatchScope();
    ProgressWatchScope(const ProgressWatchScope &) = delete;
    ProgressWatchScope &operator=(const ProgressWatchScope &) = delete;

private:
    ProgressWatch previous_;
};

} // namespace reportout
