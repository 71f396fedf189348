/*
 * Runs the batch entry window for supplier invoices and credit notes, where one supplier account
 * is posted against either client matters or nominal accounts. The constructor hands the shared
 * batch window its settings and adds two radio buttons for the ledger. A click on them goes
 * through optType_Click, which refuses a change while rows exist, and then setLedgerMode, which
 * swaps the entry account's lookup and list. Account_Check loads the supplier and may itself move
 * the window to the nominal ledger. The ledger in force is kept in LedgerType, which postBatch
 * passes on with the rows.
 */
#include "suppliers/windows/SupplierInvoiceBatch.h"

#include "clients/windows/frmMatterList.h"
#include "common/DataConnection.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Conversions.h"
#include "platform/ui/MessageBox.h"
#include "posting/SupplierBatchPoster.h"
#include "posting/windows/AccountPanels.h"
#include "suppliers/SupplierLedger.h"
#include "suppliers/windows/frmCreditorList.h"
#include "widgets/Controls.h"
#include "widgets/Twips.h"
#include "widgets/frmNominalList.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace suppliers {

namespace ui = platform::ui;
using posting::kSupplierToMatters;
using posting::kSupplierToNominal;

namespace {

// The default VAT code of supplier invoices and credit notes: the practice's setting, else 1.
int Get_Supplier_Vat()
{
    const QVariant v = common::DataConnection.scalar(QStringLiteral("SELECT SupplierVat FROM Settings1"));
    // toInt gives 0 for text it cannot read, so the numeric test comes first to make the fallback
    // 1.
    return platform::runtime::IsNumeric(v.toString()) ? v.toInt() : 1;
}

// Runs before the base window is constructed, so it works from the kind alone and must not need a
// member of the window. A noun of "Invoice" gives the caption "Supplier Invoices (Client Ledger)".
posting::BatchWindowSetup invoiceSetup(const InvoiceBatchKind &kind)
{
    posting::BatchWindowSetup s;
    s.caption = QStringLiteral("Supplier %1s (Client Ledger)").arg(kind.noun);
    s.accountLabel = QStringLiteral("Supplier Account");
    s.accountName = "txtCreditor";
    s.accountListName = "cmdCreditorList";
    s.entryAccountListName = "cmdTransList";
    s.accountLength = 6;
    s.accountCaps = true;
    s.accountFixedWithRows = true;
    s.quickCode = kind.quickCode;
    s.defaultDetails = QStringLiteral("Supplier ") + kind.noun;
    s.place = kind.place;
    s.height = 6615;
    s.right = &common::Rights::SupTrans;
    s.converter = true;
    s.accountTip = QStringLiteral("Select supplier account");
    s.quickTip = QStringLiteral("Recent Details List");
    s.accountList = [](QLineEdit *box) { frmCreditorList::open(box); };
    s.entryAccountList = [](QLineEdit *box) { clients::frmMatterList::open(box); };
    // Held as a function, so the setting is read when the code is asked for, not when the window
    // is set up.
    s.defaultVatCode = [] { return QString::number(Get_Supplier_Vat()); };
    return s;
}

// Positions and sizes are given in twips; across and down are converted separately because the two
// scales can differ.
void put(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(widgets::pixelsFromTwipsX(control, left), widgets::pixelsFromTwipsY(control, top),
                         widgets::pixelsFromTwipsX(control, width),
                         widgets::pixelsFromTwipsY(control, height));
}

} // namespace

// The five controls in the initialiser list are the base window's own under second names, so a
// change through either name reaches the same widget.
SupplierInvoiceBatch::SupplierInvoiceBatch(const InvoiceBatchKind &kind)
    : BatchWindow(invoiceSetup(kind)), txtCreditor(txtNomAccount), labCreditorBal(labNomBalance),
      labRefType(Label3), labTransDes(labMatDetails), labTransBalance(labMatBalance), Kind(kind)
{
    PostType = kind.type;
    Setup.accountRefused = [](QLineEdit *box) { posting::Refuse_Unknown(box, QStringLiteral("Supplier")); };
    labCreditorBal->setObjectName(QStringLiteral("labCreditorBal"));
    labRefType->setObjectName(QStringLiteral("labRefType"));
    labTransDes->setObjectName(QStringLiteral("labTransDes"));
    labTransBalance->setObjectName(QStringLiteral("labTransBalance"));
    Frame3 = widgets::named<QGroupBox>(frame1, "Frame3", QStringLiteral("Invoice Type"));
    optType[0] = widgets::named<QRadioButton>(Frame3, "optType0", QStringLiteral("Client "));
    optType[1] = widgets::named<QRadioButton>(Frame3, "optType1", QStringLiteral("Nominal"));
    put(Frame3, 7100, 500, 3000, 480);
    put(optType[0], 120, 200, 1300, 250);
    put(optType[1], 1500, 200, 1300, 250);
    optType[0]->setChecked(true);
    // Qt emits clicked for a user's click but not for setChecked, so the code can set these
    // buttons without coming back into optType_Click.
    for (int i = 0; i < 2; ++i)
        on(optType[i], &QRadioButton::clicked, [this, i] { optType_Click(i); });
}

// Any type other than kSupplierToNominal reads as Client.
QString SupplierInvoiceBatch::captionOf(int type) const
{
    return QStringLiteral("Supplier %1s (%2 Ledger)")
        .arg(Kind.noun, type == kSupplierToNominal ? QStringLiteral("Nominal") : QStringLiteral("Client"));
}

bool SupplierInvoiceBatch::Form_Load()
{
    // The base loads first; when it fails, the label and the focus are left alone.
    if (!BatchWindow::Form_Load())
        return false;
    labBalType->setText(QStringLiteral("Office Balance"));
    txtCreditor->setFocus(Qt::OtherFocusReason);
    return true;
}

// Switches without looking at the rows, so a caller must first make sure the batch is empty, as
// optType_Click does. Entry codes are 4 long for nominal accounts and 9 for matters.
void SupplierInvoiceBatch::setLedgerMode(int type)
{
    LedgerType = type;
    setWindowTitle(captionOf(type));
    optType[type == kSupplierToNominal ? 1 : 0]->setChecked(true);
    if (type == kSupplierToNominal) {
        labBalType->setText(QStringLiteral("Nominal Bal."));
        // Copied to a local so that the lambda holds the value and not a pointer to the window.
        const posting::TransType postType = Kind.type;
        setEntryAccount(
            4, QStringLiteral("Nominal"),
            [postType](QLineEdit *box, QLabel *name, QLabel *balance, QLabel *) {
                return posting::Show_Nominal_Info(box, name, balance, postType);
            },
            [](QLineEdit *box) {
                widgets::frmNominalList::open(box, {QStringLiteral("0000"), QStringLiteral("9999"), false});
            });
        cmdMatterList->setToolTip(QStringLiteral("Select Nominal"));
    } else {
        labBalType->setText(QStringLiteral("Office Balance"));
        setEntryAccount(
            9, common::MatterTerm,
            [](QLineEdit *box, QLabel *name, QLabel *balance, QLabel *balanceType) {
                return posting::Show_Matter_Info(box, name, balance, balanceType, QStringLiteral("\r\n"));
            },
            [](QLineEdit *box) { clients::frmMatterList::open(box); });
    }
}

void SupplierInvoiceBatch::optType_Click(int index)
{
    const int wanted = index == 1 ? kSupplierToNominal : kSupplierToMatters;
    // Clicking the ledger already in force ends here, so it brings no warning even when the batch
    // has rows.
    if (wanted == LedgerType)
        return;
    if (Batch_Any_Row_Used(Batch)) {
        // The click has already moved the mark by now, so it is put back on the ledger still in
        // force.
        optType[LedgerType == kSupplierToNominal ? 1 : 0]->setChecked(true);
        ui::MsgBox(QStringLiteral("You cannot change ledger type if there are entries in the batch."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("Warning!"));
        return;
    }
    setLedgerMode(wanted);
}

bool SupplierInvoiceBatch::Account_Check()
{
    labAccountName->clear();
    labCreditorBal->clear();
    const QString code = txtCreditor->text();
    if (code.size() != 6)
        return false;
    // LastSupplier changes only once a record is found, so the note compares with the last
    // supplier accepted. The first supplier gives no note, nor does entering the same code again.
    if (Kind.supplierNote && !LastSupplier.isEmpty() && LastSupplier != code)
        ui::MsgBox(QStringLiteral("Please note, ALL invoices in this batch will be updated to the selected "
                                  "supplier."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation,
                   QStringLiteral("Supplier Invoices Warning!!!"));
    // NOCASE lets a code match whatever the case of its letters, so "abc001" finds "ABC001".
    const platform::db::Recordset found = common::DataConnection.query(
        QStringLiteral("SELECT Reference,Name,Balance,DefaultNominal FROM Creditors WHERE Reference COLLATE "
                       "NOCASE = ? COLLATE NOCASE"),
        {code});
    if (found.eof())
        return false;
    const QString name = found.text(QStringLiteral("Name"));
    labAccountName->setText(name);
    DefaultDetails = QStringLiteral("Supplier ") + Kind.noun + QStringLiteral(" - ") + name;
    // Replaces whatever the details box holds each time a supplier is found.
    txtTransDetails->setText(DefaultDetails);
    labCreditorBal->setText(balanceText(found.currency(QStringLiteral("Balance"))));
    LastSupplier = code;
    const QString nominal = found.text(QStringLiteral("DefaultNominal"));
    // A default nominal of any other length leaves the ledger as it is. The mode is switched
    // before the code is filled in, because the entry box must expect a nominal account by then;
    // optType_Click is called directly since setChecked does not trigger it.
    if (nominal.size() == 4) {
        optType[1]->setChecked(true);
        optType_Click(1);
        txtTrans->setText(nominal);
    }
    return true;
}

// One supplier and one ledger type go with the whole batch, which is why the ledger may not change
// once rows exist.
posting::BatchResult SupplierInvoiceBatch::postBatch()
{
    return posting::Post_Supplier_Batch(Batch, Kind.type, txtCreditor->text(),
                                        static_cast<qint16>(LedgerType), {});
}

} // namespace suppliers
