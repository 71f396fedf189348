// What long work shows while it runs. The window layer hands in its progress window
// (reportout::progressWindow()), a test a record of its own; work given none shows nothing.
#pragma once

#include <QString>
#include <functional>

namespace common {

struct ProgressSink
{
    std::function<void(const QString &caption, int maximum)> show;
    std::function<void()> step;
    std::function<void()> close;
};

// The window for as long as this lives: shown with the caption and a bar of `maximum` steps, and closed
// however the work ends (a failure, a unit rolled back and run again). A maximum of 0, nothing to do,
// shows no window.
class ProgressScope
{
public:
    ProgressScope(const ProgressSink &sink, const QString &caption, int maximum) : sink_(sink)
    {
        if (maximum > 0 && sink_.show) {
            sink_.show(caption, maximum);
            shown_ = true;
        }
    }
    ~ProgressScope()
    {
        if (shown_ && sink_.close)
            sink_.close();
    }
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;

    void step() const
    {
        if (shown_ && sink_.step)
            sink_.step();
    }
    // Before the scope ends, for the next window of the same work.
    void close()
    {
        if (shown_ && sink_.close)
            sink_.close();
        shown_ = false;
    }

private:
    const ProgressSink &sink_;
    bool shown_ = false;
};

} // namespace common
