// The practice's own details and first settings, asked once by the first-run set-up right after the
// initial data is written. A cut-down practice preferences window: only what a new practice needs.
#pragma once

#include "settings/windows/PracticeDetailsForm.h"

namespace setup {

class frmInitCompany : public settings::PracticeDetailsForm
{
    Q_OBJECT
public:
    frmInitCompany();

protected:
    bool Form_Load() override;

private:
    void control_GotFocus(QWidget *control);
    void cmdSave_Click();
    // False when the save did not go through.
    bool Save_Practice_Details();
};

} // namespace setup
