// Writes off ticked open time of a matter: one "UL" credit for their total, every entry marked written off.
#pragma once

#include "time/windows/OpenTimeWindow.h"

namespace timerec {

class frmTimeWriteOff : public OpenTimeWindow
{
    Q_OBJECT
public:
    frmTimeWriteOff();

    QPushButton *cmdSelectAll;
    QLabel *labWOAmount;

    bool Check_Time_Write_Off();
    void Clear_Time_Write_Off() { Clear_Form(); }

protected:
    bool checkPosting() override { return Check_Time_Write_Off(); }
    TimeLedgerResult post() override;
};

} // namespace timerec
