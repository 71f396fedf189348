// The time recording module: every button but "Import Time" in an open period, only "Reports" from the
// year end on or in an earlier year.
#include "TimeWindowsFixture.h"

#include "time/windows/frmTime.h"

#include <QPushButton>

using namespace testsupport;
using timerec::frmTime;

namespace {

// Opens the module's window under different settings and compares the names of its enabled
// buttons. Each call to enabledButtons opens the window, reads it and gets rid of it, so the tests
// change the period, the year flag or the user's right between calls and then look again.
class TimeModuleTest : public TimeWindowsFixture
{
protected:
    QStringList enabledButtons()
    {
        frmTime *w = openChild<frmTime>();
        QStringList on;
        if (!w)
            return on;
        for (QPushButton *b : w->Picture1->findChildren<QPushButton *>())
            if (b->isEnabled())
                on << b->objectName();
        w->unload();
        // Carries out pending deferred deletions at once, since no event loop runs between two
        // calls and a closed window could still be there at the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return on;
    }
};

TEST_F(TimeModuleTest, ThePeriodDecidesWhichButtonsAreAvailable)
{
    EXPECT_EQ(enabledButtons(), (QStringList{"cmdTimeReports", "cmdTimeSheet", "cmdTimeRec", "cmdTimeEntry",
                                             "cmdTransferTime", "cmdTimeWO", "cmdMemo"}));
    for (int period : {13, 14}) {
        common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = ?"),
                                       {period});
        EXPECT_EQ(enabledButtons(), QStringList{"cmdTimeReports"}) << period;
    }
    // Back to an open period, so that the year flag alone can switch the buttons off.
    common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 3"));
    common::InCurrentYear = false;
    EXPECT_EQ(enabledButtons(), QStringList{"cmdTimeReports"});
}

TEST_F(TimeModuleTest, TheModuleChecksTheRightItself)
{
    common::UserRights.TimeRec = false;
    messages().answer(platform::ui::MsgResult::vbOK,
                      QStringLiteral("You do not have the rights to run this task."));
    EXPECT_FALSE(openChild<frmTime>());
    common::UserRights.TimeRec = true;
    EXPECT_EQ(enabledButtons().size(), 7) << "the window refused opens once it may";
}

} // namespace
