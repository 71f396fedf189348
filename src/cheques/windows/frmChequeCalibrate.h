// The practice's cheque layout settings: the offsets of the laser sheets and what a laser cheque carries.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace cheques {

class frmChequeCalibrate : public platform::ui::Form
{
    Q_OBJECT
public:
    frmChequeCalibrate();

    QGroupBox *Frame1, *Frame2;
    QLineEdit *txtHoriz, *txtVert;
    QCheckBox *chkLedgerRef, *chkTransRef;
    QPushButton *cmdOk, *cmdCancel;

protected:
    bool Form_Load() override;

private:
    void cmdOk_Click();

    int horiz_ = 0;
    int vert_ = 0;
};

} // namespace cheques
