// The batch printing of invoices and credit notes: the documents listed (unprinted ones or all), and the
// ticked ones or every unprinted one sent to the printer, the preview or one PDF file.
#pragma once

#include "invoices/InvoiceRecords.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <array>

namespace invoices {

class frmInvoicePrinting : public platform::ui::Form
{
    Q_OBJECT
public:
    frmInvoicePrinting();

    QGroupBox *Frame1;
    std::array<QRadioButton *, 2> optListType;
    QGroupBox *Frame2;
    std::array<QRadioButton *, 3> optPrintType;
    QTreeWidget *lsvInvoiceList;
    QPushButton *cmdPriUnprinted;
    QPushButton *cmdPriSelected;
    QPushButton *cmdAbandon;

    // The list's documents, one for each row, in the list's order.
    const QVector<DocumentHeader> &listed() const { return listed_; }

protected:
    bool Form_Load() override;
    void Form_Unload() override;

private:
    void Load_Invoice_List();
    void optPrintType_Click(int index);
    void produce(const QVector<qint64> &documents);
    void cmdPriSelected_Click();
    void cmdPriUnprinted_Click();
    void cmdAbandon_Click();

    int output_ = 2;
    QVector<DocumentHeader> listed_;
};

} // namespace invoices
