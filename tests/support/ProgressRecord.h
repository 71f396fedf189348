// What long work showed while it ran, on a sink that stands in for the progress window: for every
// showing, "caption steps/maximum" as it last stood. `during` is called after the window is shown and
// after each step, inside the work, for a test to look at what the work has done so far.
#pragma once

#include "common/Progress.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

class ProgressRecord
{
public:
    // A window shown over another, or a step with no window up, fails the test.
    common::ProgressSink sink()
    {
        return {[this](const QString &caption, int maximum) {
                    EXPECT_FALSE(open) << "shown over another: " << caption.toStdString();
                    open = true;
                    caption_ = caption;
                    maximum_ = maximum;
                    steps_ = 0;
                    shown << line();
                    if (during)
                        during(caption_, steps_);
                },
                [this] {
                    EXPECT_TRUE(open) << "a step with no window";
                    ++steps_;
                    shown.last() = line();
                    if (during)
                        during(caption_, steps_);
                },
                [this] {
                    EXPECT_TRUE(open) << "closed twice";
                    open = false;
                }};
    }

    QStringList shown;
    bool open = false;
    std::function<void(const QString &caption, int steps)> during;

private:
    QString line() const { return QStringLiteral("%1 %2/%3").arg(caption_).arg(steps_).arg(maximum_); }

    QString caption_;
    int maximum_ = 0;
    int steps_ = 0;
};

} // namespace testsupport
