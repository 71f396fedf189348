// The year end's options: the date of the new opening balances, what to archive or delete (with the
// cut-off dates), and how the suppliers' ledger goes into the new year. Changes no data; OK hands the
// choices back once every ticked option has a valid date and the user has confirmed.
#pragma once

#include "periodend/YearEnd.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <optional>

namespace periodend {

class frmYearEnd : public platform::ui::Form
{
    Q_OBJECT
public:
    frmYearEnd();

    // Shows the window modally: the choices made with OK, none after Cancel.
    static std::optional<YearEndOptions> ask();

    QLineEdit *txtDate, *txtRecDate, *txtRequestDate, *txtSupplierDelDate;
    QPushButton *cmdDate, *cmdRecDate, *cmdRequestDate, *cmdDeleteDate;
    QCheckBox *chkArchive, *chkDelMatters, *chkZZZOpenBal, *chkBankRec, *chkDeleteRequest, *chkDelCheques;
    QCheckBox *chkSupplierOB, *chkSupplierDelete;
    QPushButton *cmdOk, *cmdCancel;

protected:
    bool Form_Load() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;

private:
    bool txtDate_Validate();
    bool txtSupplierDelDate_Validate();
    void chkBankRec_Click();
    void chkDeleteRequest_Click();
    void chkSupplierOB_Click();
    void chkSupplierDelete_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    std::optional<YearEndOptions> chosen;
    bool leaving = false;
};

} // namespace periodend
