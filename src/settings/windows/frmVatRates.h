// The fifteen VAT codes of the practice: a description and a rate in per cent for each.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace settings {

class frmVatRates : public platform::ui::Form
{
    Q_OBJECT
public:
    static constexpr int kCodes = 15;

    frmVatRates();

    QGroupBox *Frame1;
    QLabel *labPeriod[kCodes];     // the codes "1" to "15"
    QLineEdit *txtDetails[kCodes]; // row n is VAT code n + 1
    QLineEdit *txtRate[kCodes];    // per cent
    QPushButton *cmdSave;
    QPushButton *cmdAbandon;

protected:
    bool Form_Load() override;

private:
    void Load_Vat_Rates();
    // False when the rows were not written.
    bool Save_Vat_Rates();
    void control_GotFocus(QWidget *control);
    void control_LostFocus(QWidget *control);
    void cmdSave_Click();
    void cmdAbandon_Click();
};

} // namespace settings
