// The picker of every bill of one matter, paid ones too (see frmBillList.h).
#pragma once

#include "clients/windows/frmBillList.h"

namespace clients {

class frmBillList1 : public BillPickList
{
    Q_OBJECT
public:
    frmBillList1();

    static void open(QLineEdit *billBox, QLineEdit *matterBox,
                     widgets::PickAdjust adjust = widgets::PickAdjust::None);

protected:
    void Form_Unload() override;
};

} // namespace clients
