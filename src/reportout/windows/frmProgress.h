// The progress window of long work: a bar and a line of text, shown without making anything modal.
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
    friend void Show_Progress(const QString &caption, qint32 maximum);
    friend void Step_Progress();

    std::unique_ptr<platform::ui::Hourglass> busy;
    qint64 steps = 0;
};

// Shows the window (reusing an open one) with an empty bar of `maximum` steps.
void Show_Progress(const QString &caption, qint32 maximum);
// One step; steps past the maximum leave the bar full.
void Step_Progress();
// Closes the window and puts the pointer back.
void Close_Progress();

// The three above, for engine work that is handed where to show its progress.
common::ProgressSink progressWindow();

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
