// The practice's own details and first settings, asked once by the first-run set-up right after the
// initial data is written. A cut-down practice preferences window: only what a new practice needs.
#pragma once

#include "platform/ui/Form.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace setup {

class frmInitCompany : public platform::ui::Form
{
    Q_OBJECT
public:
    frmInitCompany();

    // Trims the name box; false (on the details tab, with the reason shown) when it is left empty.
    bool Name_Okay();

    QTabWidget *SSTab1;
    QGroupBox *Frame1;
    QLineEdit *txtName;
    QLineEdit *txtAddress1;
    QLineEdit *txtAddress2;
    QLineEdit *txtAddress3;
    QLineEdit *txtAddress4;
    QLineEdit *txtPhone;
    QLineEdit *txtFax;
    QLineEdit *txtEmail;
    QLineEdit *txtVatNumber;
    QLabel *labInfo;

    QGroupBox *Frame3;
    QRadioButton *optInvoiceCash[2]; // 0 invoice basis, 1 cash basis
    QLineEdit *txtS239Limit;
    QGroupBox *Frame2;
    QCheckBox *chkChequePrint;
    QLineEdit *txtTimeUnit;
    QGroupBox *frame4;
    QComboBox *cboCurrency;
    QLabel *labRate;
    QGroupBox *Frame5;
    QLabel *labPeriod;
    QComboBox *cboMonth;

    QPushButton *cmdSave;

protected:
    bool Form_Load() override;

private:
    void SSTab1_Click(int tab);
    void showTab(int tab);
    void control_GotFocus(QWidget *control);
    void control_LostFocus(QWidget *control);
    void cmdSave_Click();
    void Load_Practice_Details();
    // False when the save did not go through.
    bool Save_Practice_Details();

    QString keptTimeStamp;
    // Written back unchanged should a list have no valid position.
    int loadedCurrency = 0;
    int loadedMonth = 0;
};

} // namespace setup
