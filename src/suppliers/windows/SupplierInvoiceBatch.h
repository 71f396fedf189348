// What the supplier invoice and credit-note batches share: one supplier for the batch, each row charged to a
// matter's office account (client ledger) or to a nominal account (nominal ledger), posted by
// Post_Supplier_Batch. The supplier, like the ledger mode, cannot change while the batch holds rows.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "posting/windows/BatchWindow.h"

namespace suppliers {

struct InvoiceBatchKind
{
    posting::TransType type;
    QString noun;      // "Invoice" / "Credit Note"
    QString quickCode; // "SLIN" / "SLCN"
    common::WindowPlace *place;
    bool supplierNote; // the invoice window's note when its supplier changes
};

class SupplierInvoiceBatch : public posting::BatchWindow
{
    Q_OBJECT
public:
    QLineEdit *txtCreditor; // the batch's account box: the supplier
    QLabel *labCreditorBal;
    QLabel *labRefType;      // "Matter" / "Nominal", the caption of the row's account box
    QLabel *labTransDes;     // the row account's description
    QLabel *labTransBalance; // and its balance
    QGroupBox *Frame3;
    QRadioButton *optType[2];

    int ledgerType() const { return LedgerType; }

protected:
    explicit SupplierInvoiceBatch(const InvoiceBatchKind &kind);
    bool Form_Load() override;
    bool Account_Check() override;
    posting::BatchResult postBatch() override;

private:
    void optType_Click(int index);
    void setLedgerMode(int type);
    QString captionOf(int type) const;

    InvoiceBatchKind Kind;
    int LedgerType = 1;
    QString LastSupplier;
};

} // namespace suppliers
