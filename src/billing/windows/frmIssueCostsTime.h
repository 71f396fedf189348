// The Bill Time picker: the matter's unbilled time with a tick on each row; Okay hands the value of the
// ticked rows back as the bill's costs net and keeps the ticks; Cancel and the close box hand nothing back
// and leave the ticks as they were. Nothing here is written to the file.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/runtime/Currency.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QVector>

namespace billing {

using platform::runtime::Currency;

class frmIssueCostsTime : public platform::ui::Form
{
    Q_OBJECT
public:
    frmIssueCostsTime();

    // Set by the opener before it shows the picker: the rows and the tick beside each, which the picker
    // borrows while it is open.
    const platform::db::Recordset *rstTimeTrans = nullptr;
    QVector<bool> *Checked = nullptr;

    // What the picker hands back, once handedBack is true.
    bool handedBack = false;
    Currency CostsNet;

    QTreeWidget *lsvTimeList;
    QLabel *Label1;
    QLabel *labBillAmount;
    QPushButton *cmdSelectAll;
    QPushButton *cmdOkay;
    QPushButton *cmdCancel;

protected:
    bool Form_Load() override;

private:
    void Set_Time_List_Columns();
    void Load_Billable_Time();
    void Mark_Time_Checked();
    void lsvTimeList_ItemCheck(QTreeWidgetItem *item, int column);
    void cmdSelectAll_Click();
    void cmdOkay_Click();
    void cmdCancel_Click();
    void showTotal();

    Currency BillAmount;
    bool m_settingTicks = false;
};

} // namespace billing
