// Moves ticked open time of one matter to another: each entry again on the to-matter with its own date,
// details and amount, and one closing credit of their total on the from-matter, all in one unit.
#pragma once

#include "time/windows/OpenTimeWindow.h"

namespace timerec {

class frmTimeTransfers : public OpenTimeWindow
{
    Q_OBJECT
public:
    frmTimeTransfers();

    QGroupBox *Frame2;
    QLineEdit *txtTrans2;
    QPushButton *cmdMatterList2;
    QLabel *labMatDetails2, *labMatBalance2, *labBalType2;
    QLabel *labTransferAmt;

    bool Check_Time_Transfer();
    void Clear_Time_Transfer() { Clear_Form(); }

protected:
    bool checkPosting() override { return Check_Time_Transfer(); }
    TimeLedgerResult post() override;
    void clearMore() override;
    bool moreTyped() const override;

private:
    bool toCheck();
};

} // namespace timerec
