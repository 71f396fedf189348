// The splash window and the second stage of the start-up: 3000 ms after it shows, its timer brings up
// the main window, sets up a new practice, reads the practice settings, runs the login and ends with the
// opening checks.
#pragma once

#include "platform/ui/Form.h"

class QLabel;

namespace platform::ui {
class OneShotTimer;
}

namespace shell {

class Splash : public platform::ui::Form
{
    Q_OBJECT
public:
    Splash();
    ~Splash() override;

    platform::ui::OneShotTimer *Timer1 = nullptr;

    // The sequence the timer runs, once. False when the program is to end at once (a refused regional
    // check, an abandoned login or set-up, a completed restore); the splash window has unloaded either way.
    bool runSequence();

protected:
    bool Form_Load() override;

private:
    void Timer1_Timer();
    // False when the program is to end (a completed restore, or no practice was made).
    bool Run_First_Setup();
    // The set-up windows of the steps still due, then MANAGER's process code back to none.
    void Run_Setup_Windows(int due);
    bool m_ran = false;
};

// A main data file without its settings row holds no practice yet.
bool isNewDataFile();

// The start-up's entry to this stage: shows the splash window and starts its timer. The timer ends the
// program (exit code 1) when the sequence says so.
bool startSplash();

} // namespace shell
