// The one setup window of invoice and credit-note documents: a matter and one of its bills (or credit
// notes) are chosen, the document is made when it has none, and its addressee, description and items are
// reworded before it is previewed or written to a PDF file. frmInvoiceSetup shows invoices, with free-text
// lines above and below the bill's and the exclusion of items; frmCreditNoteSetup credit notes, whose one
// item can only be reworded.
#pragma once

#include "invoices/InvoiceRecords.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <array>

namespace invoices {

class DocumentSetup : public platform::ui::Form
{
    Q_OBJECT
public:
    // The printer choice before a preview was cancelled (or closed by its frame).
    bool CancelPrint = false;
    QGroupBox *Frame1;
    QLabel *Label3_0;
    QLineEdit *txtMatter;
    QPushButton *cmdMatterList;
    QLabel *labMatDetails;
    QLineEdit *txtBillNumber;
    QPushButton *cmdBillNumber;
    QLabel *labBillDate;
    QLabel *labBillRef;
    QLabel *labBillDets;
    QLabel *labBillAmount;
    QGroupBox *Frame2;
    QLineEdit *txtName;
    QLineEdit *txtDetails;
    std::array<QLineEdit *, 4> txtAddress;
    QLabel *labInfo;
    QLabel *labItemStatus;
    QGroupBox *Frame3;
    QTreeWidget *DataGrid1;
    QLineEdit *txtItemDetail;
    QCheckBox *chkExclude;
    std::array<QRadioButton *, 2> optPosition;
    QPushButton *cmdAddItem;
    QPushButton *cmdUpdate;
    QPushButton *cmdClear;
    QPushButton *cmdDeleteItem;
    QPushButton *cmdSave;
    QPushButton *cmdPDF;
    QPushButton *cmdPrint;
    QPushButton *Command1;
    QPushButton *cmdAbandon;
    QPushButton *cmdExit;

    // The document on screen, if any.
    const std::optional<Document> &document() const { return document_; }
    // Opens the item of the grid's row (a double-click or Enter on it).
    void openItem(int row);

protected:
    explicit DocumentSetup(DocType type);
    bool Form_Load() override;

private:
    bool invoice() const { return type_ == DocType::Invoice; }
    QString noun() const;
    void enableDocument(bool enabled);
    DocumentKey key() const;

    bool txtMatter_Validate();
    bool txtBillNumber_Validate();
    bool txtName_Validate();
    bool Load_Bill_Numbers();
    // True when the bill is refused.
    bool Show_Bill_Summary(const QString &matter, const QString &bill);
    void Load_Document(const QString &matter, qint16 bill);
    void showItems();
    void itemsIdle();
    void Clear_Setup();
    bool nameRule();
    bool Save_Header();
    // The document's header as it stands on file now; says so and gives none when it has gone.
    std::optional<qint64> documentStillThere();
    QString outputTitle() const;

    void cmdMatterList_Click();
    void cmdBillNumber_Click();
    void cmdAddItem_Click();
    void cmdUpdate_Click();
    void cmdClear_Click();
    void cmdDeleteItem_Click();
    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdPDF_Click();
    void Command1_Click();
    void cmdAbandon_Click();
    void cmdExit_Click();

    DocType type_;
    std::optional<Document> document_;
    std::optional<QDate> billDate_;
    QString billReference_;
    bool adding_ = false;
    int openRow_ = -1;
};

class frmInvoiceSetup : public DocumentSetup
{
    Q_OBJECT
public:
    frmInvoiceSetup() : DocumentSetup(DocType::Invoice) {}
};

class frmCreditNoteSetup : public DocumentSetup
{
    Q_OBJECT
public:
    frmCreditNoteSetup() : DocumentSetup(DocType::CreditNote) {}
};

} // namespace invoices
