// The practice's own details and its practice-wide settings, kept by the manager while no one else is
// logged in. The save refreshes the settings the running program holds, so they take effect at once.
#pragma once

#include "platform/db/Office.h"
#include "platform/ui/ControlTypes.h"
#include "settings/windows/PracticeDetailsForm.h"

#include <QString>

namespace settings {

class frmCompanyPrefs : public PracticeDetailsForm
{
    Q_OBJECT
public:
    frmCompanyPrefs();

    // The main window's caption as the start-up sets it, from the open data file.
    static QString mainCaption();

    QLabel *labIssueCosts;
    QLineEdit *txtIssueCostVat;
    QLineEdit *txtSupplierVat;
    QPushButton *cmdVatList[2]; // 0 issue costs, 1 supplier
    QLabel *labIssueCostVat;
    QLabel *labSupplierVat;

    QLineEdit *txtInvoiceNumber;
    QCheckBox *chkCreateInvoice;

    QLineEdit *txtOBDate;
    QPushButton *cmdDate;
    QCheckBox *chkMonthCheck;

    QGroupBox *Frame6;
    QLineEdit *txtOfficeBank;
    QPushButton *cmdOfficeBank;

    QPushButton *cmdAbandon;

protected:
    bool Form_Load() override;
    void Form_Unload() override;

private:
    void Load_Practice_Prefs();
    // False when the save did not go through.
    bool Save_Practice_Prefs();
    QString Show_Vat_Rate(qint16 code);
    bool vatCode_Okay(QLineEdit *box, QLabel *label);
    bool officeBank_Okay();
    bool invoiceNumber_Okay();
    void optInvoiceCash_Click(int index);
    void control_GotFocus(QWidget *control);
    void cmdVatList_Click(int index);
    void cmdOfficeBank_Click();
    void cmdDate_Click();
    void cmdSave_Click();
    void cmdAbandon_Click();

    // The practice to this window alone while it is open.
    std::unique_ptr<platform::db::PracticeHold> alone;
};

} // namespace settings
