// The time recorder window under a clock the test moves: Start only for an accepted matter, the count and
// the caption through recording, pause and finish, the counted units posted as one entry, and the closing
// question while anything is counted.
#include "TimeWindowsFixture.h"

#include "time/windows/frmTimeRec.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace testsupport;
using namespace timewindows;
using timerec::frmTimeRec;

namespace {

// Runs the recorder window on a clock held in nowMs: openRecorder hands that clock to the
// recorder, pass moves it, and the tests read the labels, so no test waits for real minutes. The
// clock lambda captures the fixture, so the recorder must not read it once the test object is
// gone.
class TimeRecTest : public TimeWindowsFixture
{
protected:
    frmTimeRec *openRecorder()
    {
        frmTimeRec *w = openChild<frmTimeRec>();
        if (w)
            w->recorder.setClock([this] { return nowMs; });
        return w;
    }
    void pass(frmTimeRec *w, qint64 seconds)
    {
        // The clock has to move before the tick, since the handler reads it. Calling the handler
        // directly also gives a tick while Timer1 is stopped, which the paused step below relies
        // on.
        nowMs += seconds * 1000;
        w->Timer1_Timer();
    }
    qint64 nowMs = 1000000;
};

TEST_F(TimeRecTest, ARecordingCountsPausesFinishesAndPostsItsUnits)
{
    frmTimeRec *w = openRecorder();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Record Time (1 Unit = 6min)"));
    EXPECT_FALSE(w->cmdStart->isEnabled());
    QLineEdit *matter = w->fields->txtTrans;
    ASSERT_TRUE(focusTo(matter));
    typeText(matter, QStringLiteral("NOP00000"));
    EXPECT_FALSE(w->cmdStart->isEnabled());
    clearText(matter);
    typeText(matter, kMatterA);
    ASSERT_TRUE(w->cmdStart->isEnabled());
    click(w->cmdStart);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Record Time (1 Unit = 6min) (Recording.....)"));
    // Start shows one second and one unit at once, before the clock has moved.
    EXPECT_EQ(w->labTime->text(), QStringLiteral("00:00:01"));
    EXPECT_EQ(w->labUnits->text(), QStringLiteral("1"));
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_FALSE(matter->isEnabled());
    // The count began at 1, so 358 more seconds make 359, still in the first unit. One more makes
    // 360, and the second unit begins as soon as six minutes are full.
    pass(w, 358);
    EXPECT_EQ(w->labTime->text(), QStringLiteral("00:05:59"));
    EXPECT_EQ(w->labUnits->text(), QStringLiteral("1"));
    pass(w, 1);
    EXPECT_EQ(w->labUnits->text(), QStringLiteral("2"));
    click(w->cmdPause);
    EXPECT_EQ(w->cmdPause->text(), QStringLiteral("Un-Pause"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Record Time (1 Unit = 6min) (PAUSED)"));
    EXPECT_FALSE(w->Timer1->isActive());
    // Ten minutes and a tick go by while paused. The label must stay at 00:06:00, and the gap must
    // not come back after Un-Pause.
    pass(w, 600);
    EXPECT_EQ(w->labTime->text(), QStringLiteral("00:06:00"));
    click(w->cmdPause);
    EXPECT_EQ(w->cmdPause->text(), QStringLiteral("Pause"));
    // 360 + 360 counted seconds are 720, twelve full minutes, so the third unit has begun.
    pass(w, 360);
    EXPECT_EQ(w->labUnits->text(), QStringLiteral("3"));
    click(w->cmdFinish);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Record Time (1 Unit = 6min) (Process Transaction)"));
    EXPECT_EQ(w->fields->txtUnits->text(), QStringLiteral("3"));
    EXPECT_EQ(w->fields->labTransNet->text(), QStringLiteral("360.00"));
    EXPECT_TRUE(w->Frame2->isEnabled());
    EXPECT_FALSE(w->Frame1->isEnabled());
    if (const QDir shots(QStringLiteral("/work/shots-time")); shots.exists())
        w->grab().save(shots.filePath(QStringLiteral("frmTimeRec.png")));

    // Answering No must leave the finished recording in place, as the posting below still needs
    // it.
    messages().answer(MsgResult::vbNo, QStringLiteral("Are you sure you want to abandon this time record?"));
    click(w->cmdAbandon);
    EXPECT_TRUE(w->isLoaded());
    click(w->cmdUpdateLedgers);
    EXPECT_EQ(timeBalance(kMatterA), Currency::fromUnits(360));
    // Three units of six minutes give 18, though the stopwatch stood at 12 minutes.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ActualTime FROM TimeTrans")), 18)
        << "the units' minutes, not the stopwatch's";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Record Time (1 Unit = 6min)"));
    EXPECT_EQ(w->labTime->text(), QStringLiteral("00:00:00"));
    EXPECT_TRUE(matter->isEnabled());
    EXPECT_TRUE(matter->text().isEmpty());
    w->unload();
    EXPECT_FALSE(platform::ui::Forms::isLoaded<frmTimeRec>()) << "a ready recorder closes without asking";
}

TEST_F(TimeRecTest, UnitsChangedByHandAreWhatIsPosted)
{
    frmTimeRec *w = openRecorder();
    ASSERT_TRUE(w);
    ASSERT_TRUE(focusTo(w->fields->txtTrans));
    typeText(w->fields->txtTrans, kMatterA);
    click(w->cmdStart);
    pass(w, 30);
    click(w->cmdFinish);
    QLineEdit *units = w->fields->txtUnits;
    ASSERT_TRUE(focusTo(units));
    clearText(units);
    // Thirty seconds count as one unit. The 5 typed over it decides all three figures: 5 units, 5
    // x 6 = 30 minutes and 5 x 120.00 = 600.
    typeText(units, QStringLiteral("5"));
    click(w->cmdUpdateLedgers);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Units FROM TimeTrans")), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ActualTime FROM TimeTrans")), 30);
    EXPECT_EQ(timeBalance(kMatterA), Currency::fromUnits(600));
    w->unload();
}

} // namespace
