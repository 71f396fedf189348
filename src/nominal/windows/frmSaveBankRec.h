// The prompt of the bank reconciliation that asks under which period a saved copy is filed, and whether an
// existing copy of that period is overwritten.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QString>

namespace nominal {

// The prompt that asks the period under which a saved copy is filed.
class frmSaveBankRec : public platform::ui::Form
{
    Q_OBJECT
public:
    frmSaveBankRec();

    QString BankAccount;
    QLabel *Label1;
    QLineEdit *txtPeriod;
    QPushButton *cmdSave, *cmdCancel;

protected:
    bool Form_Load() override;
    void Form_Unload() override;

private:
    bool txtPeriod_Validate();
    void cmdSave_Click();

    bool m_saved = false;
    int m_currentPeriod = 0;
};

} // namespace nominal
