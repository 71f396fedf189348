// The day books: the posted lines of one kind of transaction over a range of dates, numbers or periods,
// bank payments and receipts by office or client account, with the total of their net, VAT and gross.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "reports/nominal/windows/TransSelection.h"

namespace nominalreports {

class frmNR_Daybooks : public TransSelectionWindow
{
    Q_OBJECT
public:
    frmNR_Daybooks();

    QComboBox *cboTransType;
    QGroupBox *Frame1;
    QRadioButton *optAccount[3];

    // The entries of the type list.
    enum Book {
        BankPayments,
        BankReceipts,
        PettyCashPayments,
        PettyCashReceipts,
        CostsIssued,
        CostPayments,
        CostCreditNotes,
        SupplierInvoices,
        SupplierCreditNotes,
        MiscCharges,
        Journals,
        Transfers,
    };

protected:
    bool Form_Load() override;
    int Build_Report() override;

private:
    void cboTransType_Click();
};

} // namespace nominalreports
