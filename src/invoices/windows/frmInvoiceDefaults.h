// The practice's titles and closing lines of invoices and credit notes, whether disbursements are shown
// as one total with their detail on a page of their own, and the depth of a printed letterhead.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace invoices {

class frmInvoiceDefaults : public platform::ui::Form
{
    Q_OBJECT
public:
    frmInvoiceDefaults();

    QCheckBox *chkHeaded;
    QLabel *Label2;
    QLineEdit *txtDepth;
    QGroupBox *Frame1;
    QLineEdit *txtHeader;
    QLineEdit *txtFooter;
    QCheckBox *chkOutlay;
    QCheckBox *chkSepOutlay;
    QGroupBox *Frame2;
    QLineEdit *txtCNHeader;
    QLineEdit *txtCNFooter;
    QPushButton *cmdSave;
    QPushButton *cmdAbandon;

protected:
    bool Form_Load() override;

private:
    bool txtDepth_Validate();
    void chkHeaded_Click();
    void chkOutlay_Click();
    void chkSepOutlay_Click();
    void cmdSave_Click();
    void cmdAbandon_Click();

    bool loaded_ = false;
};

} // namespace invoices
