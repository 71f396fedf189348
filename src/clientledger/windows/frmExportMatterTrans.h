// "Export Client Transactions": every client-ledger line of a range of matters and dates written to
// ClientTransactions.txt in the data folder, the ranges kept in ExportParam.txt and shown at the next
// opening as the details of the last export.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <array>

namespace clientledger {

class frmExportMatterTrans : public platform::ui::Form
{
    Q_OBJECT
public:
    explicit frmExportMatterTrans(QWidget *parent = nullptr);

    std::array<QLabel *, 8> Label1;
    std::array<QLineEdit *, 2> txtMatterRef;
    std::array<QPushButton *, 2> cmdMatterList;
    std::array<QLineEdit *, 2> txtDate;
    std::array<QPushButton *, 2> cmdDate;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;
    QGroupBox *Frame1;
    QLabel *labPrevMatterFrom;
    QLabel *labPrevMatterTo;
    QLabel *labPrevDateFrom;
    QLabel *labPrevDateTo;

protected:
    bool Form_Load() override;

private:
    // False when a file could not be written or the selection failed (said to the user).
    bool Write_Client_Transactions();
    bool txtMatterRef_Validate(int i);
    bool txtDate_Validate(int i);
    void txtMatterRef_LostFocus(QWidget *control);
    void cmdOk_Click();
};

} // namespace clientledger
