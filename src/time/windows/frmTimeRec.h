// The time recorder: a stopwatch on a matter whose counted units become one time entry, posted as the
// single entry posts. A recording that is not posted stays finished on the window, and the user is told.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"
#include "time/TimeRecorder.h"
#include "time/windows/TimeEntryFields.h"

#include <memory>

class QTimer;

namespace timerec {

class frmTimeRec : public platform::ui::Form
{
    Q_OBJECT
public:
    frmTimeRec();
    ~frmTimeRec() override;

    QGroupBox *Frame1, *Frame2;
    std::unique_ptr<TimeEntryFields> fields;
    QLabel *labTime, *labUnits;
    QPushButton *cmdStart, *cmdPause, *cmdFinish, *cmdUpdateLedgers, *cmdAbandon;
    QTimer *Timer1;
    // The stopwatch; tests give it a clock of their own.
    TimeRecorder recorder;

    // One tick of Timer1.
    void Timer1_Timer();

protected:
    bool Form_Load() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;
    void Form_Unload() override;
    // Tab from the last control open wraps to the first inside the window, not to the window's frame, so
    // that the box left is checked.
    bool focusNextPrevChild(bool next) override;

private:
    void Clear_Time_Recorder();
    void setCaption(const QString &ending);
    void showCount();
    void cmdStart_Click();
    void cmdPause_Click();
    void cmdFinish_Click();
    void cmdUpdateLedgers_Click();

    QString rememberedDetails;
};

} // namespace timerec
