// The supplier record: one supplier looked up by its reference, shown, changed and saved; a new supplier
// added; a supplier without ledger lines deleted; and the supplier's ledger lines with their totals. The
// writes go through SupplierRecords; the window never posts and never moves a balance.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"
#include "suppliers/SupplierRecords.h"

#include <QDateTime>

namespace suppliers {

// What the window remembers between events sits in the private members at the end: whether the
// supplier is new, whether the reference was altered, whether editing is barred, a time stamp and
// a set of supplier fields. The control pointers have no initialiser here, so the constructor must
// set each one before anything reads it.
class frmCreditorDetails : public platform::ui::Form
{
    Q_OBJECT
public:
    frmCreditorDetails();

    // Numbered from 0, as QTabWidget numbers its pages, so a value can be compared directly with a
    // page index.
    enum Tab { CompanyTab = 0, IndividualTab = 1, TransactionsTab = 2 };

    bool Name_Okay();

    QTabWidget *SSTab1;
    QGroupBox *Frame1, *Frame2, *Frame3, *Frame4;
    QLineEdit *txtReference;
    QPushButton *cmdCreditorList;
    QLineEdit *txtName;
    QLineEdit *txtAddress1, *txtAddress2, *txtAddress3, *txtAddress4;
    QLineEdit *txtContact, *txtPhone, *txtFax, *txtEmail, *txtWeb;
    QPushButton *cmdEmail, *cmdWeb;
    QPlainTextEdit *txtMemo;
    QLineEdit *txtTerms, *txtType;
    QPushButton *cmdTypeList;
    QLabel *labType;
    QLineEdit *txtVatNumber;
    QCheckBox *chkS239;
    QLineEdit *txtNominal;
    QPushButton *cmdNomList1;
    QLabel *labNomDetails, *labNomBalance, *labBalance, *labInfo;
    QLineEdit *txtIndFirstName, *txtIndLastName;
    // Indexed 0 to 3, whereas the company address boxes are four separate members numbered 1 to 4.
    QLineEdit *txtIndAddress[4];
    QLineEdit *txtBank, *txtBIC, *txtIBAN;
    QLabel *labReference, *labName, *labBalance1, *labTotDebit, *labTotCredit;
    QPushButton *cmdRefresh;
    QTreeWidget *lsvTransList;
    QPushButton *cmdSave, *cmdDelete, *cmdAbandon, *cmdNewCreditor;

    // Read-only view of NewSupplier, false until an add sets it.
    bool addingSupplier() const { return NewSupplier; }

protected:
    bool Form_Load() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;
    void Form_Unload() override;
    QSize sizeHint() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void New_Supplier();
    void Clear_Supplier();
    bool txtReference_Validate();
    void txtReference_Change();
    void Load_Supplier(const SupplierRow &row);
    bool txtType_Validate();
    bool txtNominal_Validate();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdNewCreditor_Click();
    void SSTab1_Click(int tab);
    void Load_Supplier_Transactions(const QString &reference);
    void lsvTransList_ItemClick(QTreeWidgetItem *item);
    void setCaption();
    void fitLedgerColumns();
    void showButtons(bool shown);
    SupplierFields shownFields() const;
    bool mayUpdate() const;
    void Apply_Supplier_Rights();
    void Show_Supplier_Balance(const QString &reference);

    bool NewSupplier = false;
    bool ReferenceChanged = false;
    bool ReadOnly = false;
    // A default QDateTime is null, so no stamp is held until one is assigned.
    QDateTime KeptStamp;
    // Has the type shownFields() returns, so these fields and those now in the boxes can be set
    // side by side.
    SupplierFields Loaded;
};

} // namespace suppliers
