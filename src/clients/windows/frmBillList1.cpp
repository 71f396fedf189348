#include "clients/windows/frmBillList1.h"

#include "common/Globals.h"

#include <QLineEdit>

namespace clients {

frmBillList1::frmBillList1() : BillPickList(5190, false) {}

void frmBillList1::open(QLineEdit *billBox, QLineEdit *matterBox, widgets::PickAdjust adjust)
{
    openFor<frmBillList1>(billBox, matterBox, adjust);
}

void frmBillList1::Form_Unload()
{
    // This picker gives the box the focus back however it closed, after a click elsewhere too.
    refocusBillBox();
}

} // namespace clients
