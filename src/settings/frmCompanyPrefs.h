// The practice's own details and its practice-wide settings, kept by the manager while no one else is
// logged in. The save refreshes the settings the running program holds, so they take effect at once.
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

namespace settings {

class frmCompanyPrefs : public platform::ui::Form
{
    Q_OBJECT
public:
    frmCompanyPrefs();

    // Trims the name box; false (on the details tab, with the reason shown) when it is left empty.
    bool Name_Okay();

    // The main window's caption as the start-up sets it, from the open data file.
    static QString mainCaption();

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
    QLabel *labIssueCosts;
    QLineEdit *txtIssueCostVat;
    QLineEdit *txtSupplierVat;
    QPushButton *cmdVatList[2]; // 0 issue costs, 1 supplier
    QLabel *labIssueCostVat;
    QLabel *labSupplierVat;

    QGroupBox *Frame2;
    QLineEdit *txtInvoiceNumber;
    QCheckBox *chkCreateInvoice;
    QLineEdit *txtTimeUnit;
    QCheckBox *chkChequePrint;

    QGroupBox *frame4;
    QComboBox *cboCurrency;
    QLabel *labRate;

    QGroupBox *Frame5;
    QLabel *labPeriod;
    QComboBox *cboMonth;
    QLineEdit *txtOBDate;
    QPushButton *cmdDate;
    QCheckBox *chkMonthCheck;

    QGroupBox *Frame6;
    QLineEdit *txtOfficeBank;
    QPushButton *cmdOfficeBank;

    QPushButton *cmdSave;
    QPushButton *cmdAbandon;

protected:
    bool Form_Load() override;
    void Form_Unload() override;

private:
    void Load_Practice_Prefs();
    // False when the save did not go through.
    bool Save_Practice_Prefs();
    QString Show_Vat_Rate(qint16 code);
    void showTab(int tab);
    bool vatCode_Okay(QLineEdit *box, QLabel *label);
    bool officeBank_Okay();
    bool invoiceNumber_Okay();
    void optInvoiceCash_Click(int index);
    void control_GotFocus(QWidget *control);
    void control_LostFocus(QWidget *control);
    void cmdVatList_Click(int index);
    void cmdOfficeBank_Click();
    void cmdDate_Click();
    void cmdSave_Click();
    void cmdAbandon_Click();

    QString keptTimeStamp;
    // Written back unchanged should a list have no valid position.
    int loadedCurrency = 0;
    int loadedMonth = 0;
};

} // namespace settings
