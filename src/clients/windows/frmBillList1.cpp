#include "clients/windows/frmBillList1.h"

#include "common/Globals.h"

#include <QLineEdit>

namespace clients {

frmBillList1::frmBillList1() : BillPickList(5190, false) {}

void frmBillList1::open(QLineEdit *billBox, QLineEdit *matterBox, widgets::PickAdjust adjust)
{
    auto *list = platform::ui::Forms::instance<frmBillList1>();
    list->PickTarget2 = matterBox;
    openUnder(list, billBox, adjust);
}

void frmBillList1::Form_Unload()
{
    // This picker gives the box the focus back however it closed, after a click elsewhere too.
    QLineEdit *box = PickTarget;
    if (box && box->isVisible()) {
        box->window()->activateWindow();
        box->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace clients
