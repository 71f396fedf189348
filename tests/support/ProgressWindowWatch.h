// What the program's progress window showed while work ran: for every showing, "caption steps/maximum" as
// it last stood. `during` is called with the window after it is shown and after each step, inside the work.
// The window shows from the work's start, as it does for work long enough to need it.
#pragma once

#include "reportout/windows/frmProgress.h"

#include <QProgressBar>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

class ProgressWindowWatch
{
public:
    ProgressWindowWatch()
        : scope_([this](reportout::frmProgress &w) {
              EXPECT_TRUE(w.isVisible()) << w.windowTitle().toStdString();
              const QString now = QStringLiteral("%1 %2/%3")
                                      .arg(w.windowTitle())
                                      .arg(w.ProgressBar->value())
                                      .arg(w.ProgressBar->maximum());
              if (shown.isEmpty() || w.ProgressBar->value() == 0)
                  shown << now;
              else
                  shown.last() = now;
              if (during)
                  during(w);
          })
    {
    }

    QStringList shown;
    std::function<void(reportout::frmProgress &)> during;

private:
    reportout::ProgressTimingScope atOnce_{{{}, 0}};
    reportout::ProgressWatchScope scope_;
};

} // namespace testsupport
