// A stand-in for the shell's splash window until it is in place: the product name and version, and after
// 3000 ms the step that goes on to the main window. Only Main's showSplash knows it, so the real one
// replaces it there.
#pragma once

#include "platform/ui/Form.h"

class QLabel;

namespace platform::ui {
class OneShotTimer;
}

namespace app {

class frmSplash : public platform::ui::Form
{
    Q_OBJECT
public:
    frmSplash();

    QLabel *labTitle;
    QLabel *labtitle1;
    platform::ui::OneShotTimer *Timer1;

protected:
    bool Form_Load() override;

private:
    void Timer1_Timer();
};

// Loads and shows the splash window, not modal; its timer starts with it.
void showSplash();

} // namespace app
