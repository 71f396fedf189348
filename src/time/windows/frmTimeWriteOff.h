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

protected:
    bool checkPosting() override;
    TimeLedgerResult post() override;
};

} // namespace timerec
