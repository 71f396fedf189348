#include "suppliers/windows/frmCreditorDetails.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/RecordLookups.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/windows/AccountPanels.h"
#include "posting/windows/frmDrillDown.h"
#include "suppliers/SupplierLedger.h"
#include "suppliers/windows/SupplierWindows.h"
#include "suppliers/windows/frmCreditorList.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/Placement.h"
#include "widgets/ShellLaunchers.h"
#include "widgets/Twips.h"
#include "widgets/WindowLinks.h"
#include "widgets/frmCodeList.h"
#include "widgets/frmNominalList.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace suppliers {

using platform::runtime::Currency;
using namespace platform::ui::boxes;

namespace {

const QString kWarning = QStringLiteral("Warning!");
const QString kReferenceRefusal = QStringLiteral(
    "Invalid Reference Code: a supplier reference has six characters, capital letters and digits.");

QLineEdit *detailsBox(QWidget *parent, const char *name, int length)
{
    return widgets::lineBox(parent, QLatin1String(name), length);
}

void addRow(QGridLayout *grid, int row, const QString &caption, QWidget *field, QWidget *extra = nullptr,
            QWidget *third = nullptr)
{
    auto *label = new QLabel(caption, field->parentWidget());
    grid->addWidget(label, row, 0);
    if (!extra) {
        grid->addWidget(field, row, 1, 1, 3);
        return;
    }
    grid->addWidget(field, row, 1);
    grid->addWidget(extra, row, 2);
    if (third)
        grid->addWidget(third, row, 3);
}

} // namespace

frmCreditorDetails::frmCreditorDetails() : Form(nullptr), SSTab1(widgets::named<QTabWidget>(this, "SSTab1"))
{
    setWindowTitle(QStringLiteral("Supplier Details"));
    auto *company = new QWidget;
    auto *individual = new QWidget;
    auto *transactions = new QWidget;
    SSTab1->addTab(company, QStringLiteral("&Company Details"));
    SSTab1->addTab(individual, QStringLiteral("&Individual/Bank Details"));
    SSTab1->addTab(transactions, QStringLiteral("&Transactions"));

    Frame1 = widgets::named<QGroupBox>(company, "Frame1");
    txtReference = detailsBox(Frame1, "txtReference", 6);
    cmdCreditorList =
        widgets::button(Frame1, "cmdCreditorList", QStringLiteral("..."), QStringLiteral("Supplier list"));
    txtName = detailsBox(Frame1, "txtName", 50);
    txtAddress1 = detailsBox(Frame1, "txtAddress1", 40);
    txtAddress2 = detailsBox(Frame1, "txtAddress2", 40);
    txtAddress3 = detailsBox(Frame1, "txtAddress3", 40);
    txtAddress4 = detailsBox(Frame1, "txtAddress4", 40);
    txtContact = detailsBox(Frame1, "txtContact", 30);
    txtPhone = detailsBox(Frame1, "txtPhone", 20);
    txtFax = detailsBox(Frame1, "txtFax", 20);
    txtEmail = detailsBox(Frame1, "txtEmail", 40);
    cmdEmail = widgets::button(Frame1, "cmdEmail", QStringLiteral("@"), QStringLiteral("Send email"));
    txtWeb = detailsBox(Frame1, "txtWeb", 40);
    cmdWeb = widgets::button(Frame1, "cmdWeb", QStringLiteral("www"), QStringLiteral("Go to website"));
    txtMemo = widgets::named<QPlainTextEdit>(Frame1, "txtMemo");
    txtTerms = detailsBox(Frame1, "txtTerms", 3);
    txtType = detailsBox(Frame1, "txtType", 2);
    txtType->setToolTip(QStringLiteral("Enter the business type code for 3rd party returns"));
    cmdTypeList =
        widgets::button(Frame1, "cmdTypeList", QStringLiteral("..."), QStringLiteral("Supplier type list"));
    labType = widgets::label(Frame1, "labType");
    txtVatNumber = detailsBox(Frame1, "txtVatNumber", 20);
    chkS239 = widgets::named<QCheckBox>(Frame1, "chkS239",
                                        QStringLiteral("Include in Payments to Third Parties report"));
    txtNominal = detailsBox(Frame1, "txtNominal", 4);
    txtNominal->setToolTip(QStringLiteral("Enter a default nominal account if required"));
    cmdNomList1 = widgets::button(Frame1, "cmdNomList1", QStringLiteral("..."),
                                  QStringLiteral("Select default nominal account for supplier"));
    labNomDetails = widgets::label(Frame1, "labNomDetails");
    labNomBalance = widgets::panelLabel(Frame1, "labNomBalance");
    labBalance = widgets::panelLabel(Frame1, "labBalance");
    labInfo = widgets::label(Frame1, "labInfo");
    labInfo->setStyleSheet(QStringLiteral("color: red"));

    auto *g1 = new QGridLayout(Frame1);
    addRow(g1, 0, QStringLiteral("Reference"), txtReference, cmdCreditorList, labInfo);
    addRow(g1, 1, QStringLiteral("Name"), txtName);
    addRow(g1, 2, QStringLiteral("Address"), txtAddress1);
    addRow(g1, 3, QString(), txtAddress2);
    addRow(g1, 4, QString(), txtAddress3);
    addRow(g1, 5, QString(), txtAddress4);
    addRow(g1, 6, QStringLiteral("Contact"), txtContact);
    addRow(g1, 7, QStringLiteral("Phone"), txtPhone);
    addRow(g1, 8, QStringLiteral("Fax"), txtFax);
    addRow(g1, 9, QStringLiteral("E-mail"), txtEmail, cmdEmail);
    addRow(g1, 10, QStringLiteral("Web"), txtWeb, cmdWeb);
    g1->addWidget(new QLabel(QStringLiteral("Memo"), Frame1), 0, 4);
    g1->addWidget(txtMemo, 1, 4, 5, 4);
    g1->addWidget(new QLabel(QStringLiteral("Terms"), Frame1), 6, 4);
    g1->addWidget(txtTerms, 6, 5);
    g1->addWidget(new QLabel(QStringLiteral("days"), Frame1), 6, 6);
    g1->addWidget(new QLabel(QStringLiteral("Type"), Frame1), 7, 4);
    g1->addWidget(txtType, 7, 5);
    g1->addWidget(cmdTypeList, 7, 6);
    g1->addWidget(labType, 7, 7);
    g1->addWidget(new QLabel(QStringLiteral("Tax Num."), Frame1), 8, 4);
    g1->addWidget(txtVatNumber, 8, 5, 1, 3);
    g1->addWidget(chkS239, 9, 4, 1, 4);
    g1->addWidget(new QLabel(QStringLiteral("Nominal "), Frame1), 10, 4);
    g1->addWidget(txtNominal, 10, 5);
    g1->addWidget(cmdNomList1, 10, 6);
    g1->addWidget(labNomDetails, 10, 7);
    g1->addWidget(labNomBalance, 11, 7);
    g1->addWidget(new QLabel(QStringLiteral("Balance"), Frame1), 11, 4);
    g1->addWidget(labBalance, 11, 5, 1, 2);
    g1->setRowStretch(12, 1);
    g1->setColumnStretch(1, 2);
    g1->setColumnStretch(7, 1);
    (new QVBoxLayout(company))->addWidget(Frame1);

    Frame2 = widgets::named<QGroupBox>(individual, "Frame2", QStringLiteral("Individual Details"));
    txtIndFirstName = detailsBox(Frame2, "txtIndFirstName", 30);
    txtIndLastName = detailsBox(Frame2, "txtIndLastName", 30);
    for (int i = 0; i < 4; ++i)
        txtIndAddress[i] = widgets::lineBox(Frame2, QStringLiteral("txtIndAddress_%1").arg(i), 40);
    auto *g2 = new QGridLayout(Frame2);
    addRow(g2, 0, QStringLiteral("First Name"), txtIndFirstName);
    addRow(g2, 1, QStringLiteral("Last Name"), txtIndLastName);
    addRow(g2, 2, QStringLiteral("Address"), txtIndAddress[0]);
    for (int i = 1; i < 4; ++i)
        addRow(g2, 2 + i, QString(), txtIndAddress[i]);
    g2->addWidget(new QLabel(QStringLiteral("Only used in Payments to Third Parties report"), Frame2), 6, 1,
                  1, 3);
    Frame4 = widgets::named<QGroupBox>(individual, "Frame4", QStringLiteral("Supplier Bank A/c Details"));
    txtBank = detailsBox(Frame4, "txtBank", 50);
    txtBIC = detailsBox(Frame4, "txtBIC", 13);
    txtIBAN = detailsBox(Frame4, "txtIBAN", 36);
    auto *g4 = new QGridLayout(Frame4);
    addRow(g4, 0, QStringLiteral("Bank"), txtBank);
    addRow(g4, 1, QStringLiteral("BIC Code"), txtBIC);
    addRow(g4, 2, QStringLiteral("IBAN"), txtIBAN);
    auto *v2 = new QVBoxLayout(individual);
    v2->addWidget(Frame2);
    v2->addWidget(Frame4);
    v2->addStretch();

    Frame3 = widgets::named<QGroupBox>(transactions, "Frame3");
    labReference = widgets::panelLabel(Frame3, "labReference");
    labName = widgets::panelLabel(Frame3, "labName");
    labBalance1 = widgets::panelLabel(Frame3, "labBalance1");
    cmdRefresh = widgets::button(Frame3, "cmdRefresh", QStringLiteral("Refresh"),
                                 QStringLiteral("Refresh transactions"));
    lsvTransList = widgets::named<QTreeWidget>(Frame3, "lsvTransList");
    lsvTransList->setToolTip(QStringLiteral("Click on a transaction for more detail"));
    lsvTransList->setRootIsDecorated(false);
    lsvTransList->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Number"),
                                   QStringLiteral("Reference"), QStringLiteral("Details"),
                                   QStringLiteral("Type"), QStringLiteral("Debit"),
                                   QStringLiteral("Credit")});
    labTotDebit = widgets::panelLabel(Frame3, "labTotDebit");
    labTotCredit = widgets::panelLabel(Frame3, "labTotCredit");
    labTotDebit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labTotCredit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *g3 = new QGridLayout(Frame3);
    widgets::gridRow(g3, 0,
                     {new QLabel(QStringLiteral("Reference"), Frame3), labReference,
                      new QLabel(QStringLiteral("Name"), Frame3), labName, labBalance1, cmdRefresh});
    g3->addWidget(lsvTransList, 1, 0, 1, 6);
    g3->addWidget(labTotDebit, 2, 4);
    g3->addWidget(labTotCredit, 2, 5);
    g3->setColumnStretch(3, 1);
    (new QVBoxLayout(transactions))->addWidget(Frame3);

    widgets::buttons(this, {{cmdSave, "cmdSave", "&Save", "Save Supplier Details"},
                            {cmdDelete, "cmdDelete", "&Delete", "Delete Supplier Account"},
                            {cmdAbandon, "cmdAbandon", "&Abandon", "Abandon Suppliers"},
                            {cmdNewCreditor, "cmdNewCreditor", "Add &New", "Add New Supplier Account"}});
    auto *main = new QVBoxLayout(this);
    main->addWidget(SSTab1);
    main->addLayout(widgets::buttonRow({cmdNewCreditor}, {cmdSave, cmdDelete, cmdAbandon}));

    makeSupplierBox(txtReference, cmdCreditorList);
    widgets::filterKeys(txtTerms, widgets::KeyFilter::NumberOnly);
    widgets::filterKeys(txtType, widgets::KeyFilter::MakeCapsCapsOnly);
    widgets::filterKeys(txtNominal, widgets::KeyFilter::NumberOnly);
    platform::ui::setCausesValidation(cmdAbandon, false);
    platform::ui::setCausesValidation(cmdNewCreditor, false);
    platform::ui::ValidationModel *model = validation();
    model->setCheck(txtReference, [this] {
        if (txtReference_Validate())
            return true;
        // A refusal shown in labInfo has been said; an incomplete reference is said once here, so the next
        // typing does not land in the box unnoticed.
        if (labInfo->text().isEmpty())
            posting::Refuse_Once(txtReference, kReferenceRefusal);
        return false;
    });
    model->setCheck(txtName, [this] { return Name_Okay(); });
    model->setCheck(txtType, [this] { return txtType_Validate(); });
    model->setCheck(txtNominal, [this] { return txtNominal_Validate(); });
    model->attachPicker(txtType, cmdTypeList);
    model->attachPicker(txtNominal, cmdNomList1);
    model->setCancelButton(cmdAbandon);

    on(txtReference, &QLineEdit::textChanged, [this] { txtReference_Change(); });
    on(cmdCreditorList, &QPushButton::clicked, [this] { frmCreditorList::open(txtReference); });
    on(cmdTypeList, &QPushButton::clicked,
       [this] { widgets::frmCodeList::open(txtType, QStringLiteral("CreditorTypes")); });
    on(cmdNomList1, &QPushButton::clicked, [this] {
        widgets::frmNominalList::open(txtNominal, {QStringLiteral("0000"), QStringLiteral("9999"), false});
    });
    on(cmdEmail, &QPushButton::clicked,
       [this] { widgets::Send_Mail(txtEmail->text(), txtReference->text()); });
    on(cmdWeb, &QPushButton::clicked, [this] { widgets::Open_Web_Page(txtWeb->text()); });
    on(cmdSave, &QPushButton::clicked, &frmCreditorDetails::cmdSave_Click);
    on(cmdDelete, &QPushButton::clicked, &frmCreditorDetails::cmdDelete_Click);
    on(cmdAbandon, &QPushButton::clicked, [this] { unload(platform::ui::UnloadMode::Code); });
    on(cmdNewCreditor, &QPushButton::clicked, &frmCreditorDetails::cmdNewCreditor_Click);
    on(SSTab1, &QTabWidget::currentChanged, &frmCreditorDetails::SSTab1_Click);
    on(cmdRefresh, &QPushButton::clicked, [this] {
        Load_Supplier_Transactions(labReference->text());
        if (lsvTransList->topLevelItemCount() > 0)
            lsvTransList->scrollToItem(lsvTransList->topLevelItem(lsvTransList->topLevelItemCount() - 1));
    });
    on(lsvTransList, &QTreeWidget::itemClicked,
       [this](QTreeWidgetItem *item) { lsvTransList_ItemClick(item); });
}

QSize frmCreditorDetails::sizeHint() const
{
    return {widgets::pixelsFromTwipsX(this, 10460), widgets::pixelsFromTwipsY(this, 6600)};
}

bool frmCreditorDetails::mayUpdate() const
{
    return common::UserRights.SupUpdateRec && !ReadOnly;
}

bool frmCreditorDetails::Form_Load()
{
    if (refuseWithoutRight(common::UserRights.SupUpdateRec || common::UserRights.SupViewRec))
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // The balance row holds no box: it is given a box's height, as the rows above it have, so its panels
    // show whole rather than as a strip at the row's foot.
    if (auto *grid = qobject_cast<QGridLayout *>(Frame1->layout()))
        grid->setRowMinimumHeight(11, txtNominal->sizeHint().height());
    setMinimumSize(sizeHint());
    resize(sizeHint());
    Apply_Supplier_Rights();
    NewSupplier = common::CurrentSupplierRef.isEmpty() && mayUpdate();
    New_Supplier();
    return true;
}

void frmCreditorDetails::Apply_Supplier_Rights()
{
    // Past the twelfth month end the record is for reading only, as for a user without SupUpdateRec.
    ReadOnly = common::Get_Current_Period() > 12;
    showButtons(true);
}

void frmCreditorDetails::showButtons(bool shown)
{
    cmdAbandon->setVisible(shown);
    for (QWidget *w : {static_cast<QWidget *>(cmdSave), static_cast<QWidget *>(cmdDelete),
                       static_cast<QWidget *>(cmdNewCreditor)})
        w->setVisible(shown && mayUpdate());
}

void frmCreditorDetails::setCaption()
{
    setWindowTitle(QStringLiteral("Supplier Details: ") + txtReference->text() + QStringLiteral("  ") +
                   txtName->text());
}

void frmCreditorDetails::New_Supplier()
{
    SSTab1->blockSignals(true);
    SSTab1->setCurrentIndex(CompanyTab);
    SSTab1->blockSignals(false);
    SSTab1_Click(CompanyTab);
    Clear_Supplier();
    if (NewSupplier) {
        txtReference->blockSignals(true);
        txtReference->clear();
        txtReference->blockSignals(false);
        labInfo->clear();
        cmdCreditorList->hide();
        setWindowTitle(QStringLiteral("Add Supplier Account"));
        cmdDelete->setEnabled(false);
        cmdNewCreditor->setEnabled(false);
        SSTab1->setTabEnabled(TransactionsTab, false);
    } else {
        cmdCreditorList->show();
        setWindowTitle(QStringLiteral("Supplier Details"));
        cmdDelete->setEnabled(false);
        cmdNewCreditor->setEnabled(true);
        SSTab1->setTabEnabled(TransactionsTab, true);
        if (!common::CurrentSupplierRef.isEmpty()) {
            txtReference->setText(common::CurrentSupplierRef);
            setCaption();
        }
    }
}

void frmCreditorDetails::Clear_Supplier()
{
    for (QLineEdit *box :
         {txtName,        txtAddress1,      txtAddress2,      txtAddress3,      txtAddress4,
          txtContact,     txtPhone,         txtFax,           txtEmail,         txtWeb,
          txtTerms,       txtType,          txtVatNumber,     txtNominal,       txtIndFirstName,
          txtIndLastName, txtIndAddress[0], txtIndAddress[1], txtIndAddress[2], txtIndAddress[3],
          txtBank,        txtBIC,           txtIBAN})
        box->clear();
    txtMemo->clear();
    chkS239->setChecked(true);
    for (QLabel *l : {labBalance, labType, labNomDetails, labNomBalance})
        l->clear();
    Loaded = SupplierFields{};
    KeptStamp = {};
    setWindowTitle(QStringLiteral("Supplier Details"));
}

void frmCreditorDetails::txtReference_Change()
{
    ReferenceChanged = true;
    txtReference_Validate();
}

bool frmCreditorDetails::txtReference_Validate()
{
    labInfo->clear();
    const QString reference = txtReference->text();
    if (reference.size() != 6)
        return false;
    const std::optional<SupplierRow> row = loadSupplier(common::DataConnection, reference);
    if (row && NewSupplier) {
        QApplication::beep();
        labInfo->setText(QStringLiteral("Account Reference already in use"));
        return false;
    }
    if (row) {
        if (ReferenceChanged) {
            Load_Supplier(*row);
            cmdDelete->setEnabled(Allow_Delete(common::DataConnection, reference));
            setCaption();
            ReferenceChanged = false;
        }
        return true;
    }
    if (NewSupplier)
        return isSupplierReference(reference);
    QApplication::beep();
    labInfo->setText(QStringLiteral("Invalid Reference Code"));
    Clear_Supplier();
    cmdDelete->setEnabled(false);
    return false;
}

void frmCreditorDetails::Load_Supplier(const SupplierRow &row)
{
    const SupplierFields &f = row.fields;
    txtName->setText(f.name);
    txtAddress1->setText(f.address[0]);
    txtAddress2->setText(f.address[1]);
    txtAddress3->setText(f.address[2]);
    txtAddress4->setText(f.address[3]);
    txtContact->setText(f.contact);
    txtPhone->setText(f.phone);
    txtFax->setText(f.fax);
    txtEmail->setText(f.email);
    txtWeb->setText(f.web);
    txtMemo->setPlainText(f.memo);
    txtTerms->setText(f.terms.isEmpty() ? QStringLiteral("0") : f.terms);
    txtType->setText(f.type);
    txtVatNumber->setText(f.vatNumber);
    chkS239->setChecked(f.s239);
    txtNominal->setText(f.defaultNominal);
    txtIndFirstName->setText(f.indFirstName);
    txtIndLastName->setText(f.indLastName);
    for (int i = 0; i < 4; ++i)
        txtIndAddress[i]->setText(f.indAddress[size_t(i)]);
    txtBank->setText(f.bank);
    txtBIC->setText(f.bic);
    txtIBAN->setText(f.iban);
    labBalance->setText(balanceText(row.balance));
    KeptStamp = row.stamp;
    Loaded = shownFields();
    labType->setText(common::Get_Code_Description(f.type, QStringLiteral("CreditorTypes")));
    labNomDetails->setText(f.defaultNominal.trimmed().isEmpty()
                               ? QString()
                               : common::Get_Code_Description(f.defaultNominal, QStringLiteral("Nominal")));
    labNomBalance->clear();
}

SupplierFields frmCreditorDetails::shownFields() const
{
    SupplierFields f;
    f.name = txtName->text();
    f.address = {txtAddress1->text(), txtAddress2->text(), txtAddress3->text(), txtAddress4->text()};
    f.contact = txtContact->text();
    f.phone = txtPhone->text();
    f.fax = txtFax->text();
    f.email = txtEmail->text();
    f.web = txtWeb->text();
    f.memo = txtMemo->toPlainText();
    f.terms = txtTerms->text();
    f.type = txtType->text();
    f.vatNumber = txtVatNumber->text();
    f.s239 = chkS239->isChecked();
    f.defaultNominal = txtNominal->text();
    f.indFirstName = txtIndFirstName->text();
    f.indLastName = txtIndLastName->text();
    for (int i = 0; i < 4; ++i)
        f.indAddress[size_t(i)] = txtIndAddress[i]->text();
    f.bank = txtBank->text();
    f.bic = txtBIC->text();
    f.iban = txtIBAN->text();
    return f;
}

bool frmCreditorDetails::Name_Okay()
{
    labInfo->clear();
    txtName->setText(txtName->text().trimmed());
    if (!txtName->text().isEmpty())
        return true;
    if (SSTab1->currentIndex() != CompanyTab)
        SSTab1->setCurrentIndex(CompanyTab);
    labInfo->setText(QStringLiteral("You must enter a supplier name"));
    return false;
}

bool frmCreditorDetails::txtType_Validate()
{
    labType->setText(common::Get_Code_Description(txtType->text(), QStringLiteral("CreditorTypes")));
    if (!labType->text().isEmpty())
        return true;
    posting::Refuse_Unknown(txtType, QStringLiteral("Supplier type"));
    return false;
}

bool frmCreditorDetails::txtNominal_Validate()
{
    return posting::Check_Nominal_Box(txtNominal, labNomDetails, labNomBalance,
                                      posting::TransType::SupplierInvoice);
}

void frmCreditorDetails::cmdSave_Click()
{
    if (!Name_Okay())
        return;
    // Checked here as well as by the window's openers: the right and the period hold at the moment of saving.
    if (refuseWithoutRight(mayUpdate()))
        return;
    const QString reference = txtReference->text();
    if (!isSupplierReference(reference)) {
        txtReference->setFocus();
        return;
    }
    platform::ui::Hourglass wait;
    const QDateTime now = platform::os::now();
    SupplierSave saved;
    bool written = true;
    if (NewSupplier) {
        saved = addSupplier(common::DataConnection, reference, shownFields(), now);
    } else {
        // The stamp is compared again inside the save's unit: a save by another user between the question
        // and the write is asked about too, not overwritten.
        QDateTime expected = KeptStamp;
        for (;;) {
            const std::optional<SupplierRow> stored = loadSupplier(common::DataConnection, reference);
            if (!stored) {
                MsgBox(QStringLiteral("This supplier account no longer exists.  Nothing has been saved."),
                       MsgButtons::vbOKOnly, MsgIcon::vbExclamation, kWarning);
                return;
            }
            if (supplierStampsDiffer(expected, stored->stamp)) {
                if (MsgBox(QStringLiteral(
                               "This record has been update by another user.  Do you want to overwrite "
                               "there changes."),
                           MsgButtons::vbYesNo, MsgIcon::vbExclamation, kWarning) != MsgResult::vbYes) {
                    written = false;
                    break;
                }
                expected = stored->stamp;
            }
            saved = updateSupplier(common::DataConnection, reference, shownFields(), now, expected);
            if (!saved.changedMeanwhile)
                break;
        }
    }
    if (written) {
        if (saved.rowMissing) {
            MsgBox(QStringLiteral("This supplier account no longer exists.  Nothing has been saved."),
                   MsgButtons::vbOKOnly, MsgIcon::vbExclamation, kWarning);
            return;
        }
        if (saved.outcome != platform::db::UnitOutcome::Committed)
            return;
        KeptStamp = saved.stamp;
    }
    NewSupplier = false;
    txtReference->blockSignals(true);
    txtReference->clear();
    txtReference->blockSignals(false);
    common::CurrentSupplierRef.clear();
    New_Supplier();
    txtReference->setFocus();
}

void frmCreditorDetails::cmdDelete_Click()
{
    if (refuseWithoutRight(mayUpdate()))
        return;
    const QString reference = txtReference->text();
    if (!Allow_Delete(common::DataConnection, reference))
        return;
    if (MsgBox(QStringLiteral("Are you sure you want to delete this supplier account"), MsgButtons::vbYesNo,
               MsgIcon::vbExclamation, kWarning) != MsgResult::vbYes)
        return;
    platform::ui::Hourglass wait;
    const SupplierDeletion done = deleteSupplier(common::DataConnection, reference);
    if (done != SupplierDeletion::Deleted && done != SupplierDeletion::Missing)
        return;
    Clear_Supplier();
    txtReference->blockSignals(true);
    txtReference->clear();
    txtReference->blockSignals(false);
    cmdDelete->setEnabled(false);
}

void frmCreditorDetails::cmdNewCreditor_Click()
{
    if (refuseWithoutRight(mayUpdate()))
        return;
    NewSupplier = true;
    New_Supplier();
    txtReference->setFocus();
}

void frmCreditorDetails::Form_QueryUnload(bool &cancel, platform::ui::UnloadMode)
{
    if (common::QuitRequested || !mayUpdate())
        return;
    QString question;
    if (NewSupplier)
        question =
            QStringLiteral("This new supplier account has not been saved. Are you sure you want to exit?");
    else if (Supplier_Changed(Loaded, shownFields()))
        question = QStringLiteral(
            "You have made changes to this supplier without saving. Are you sure you want to exit?");
    if (question.isEmpty())
        return;
    cancel = MsgBox(question, MsgButtons::vbYesNo, MsgIcon::vbExclamation, kWarning) != MsgResult::vbYes;
}

void frmCreditorDetails::Form_Unload()
{
    widgets::Save_Window_Place(*this, common::CreditorDetailsPlace);
}

void frmCreditorDetails::SSTab1_Click(int tab)
{
    showButtons(tab != TransactionsTab);
    Frame1->setEnabled(tab == CompanyTab);
    Frame2->setEnabled(tab == IndividualTab);
    Frame4->setEnabled(tab == IndividualTab);
    Frame3->setEnabled(tab == TransactionsTab);
    if (tab == CompanyTab && txtReference->isVisible())
        txtReference->setFocus();
    else if (tab == IndividualTab && txtIndFirstName->isVisible())
        txtIndFirstName->setFocus();
    else if (tab == TransactionsTab) {
        labReference->setText(txtReference->text());
        labName->setText(txtName->text());
        Load_Supplier_Transactions(labReference->text());
    }
}

void frmCreditorDetails::Load_Supplier_Transactions(const QString &reference)
{
    platform::ui::Hourglass wait;
    lsvTransList->clear();
    Show_Supplier_Balance(reference);
    const SupplierLedger ledger = supplierLedger(common::DataConnection, reference, false);
    const QString blank = QStringLiteral(" ");
    if (ledger.lines.isEmpty())
        new QTreeWidgetItem(lsvTransList,
                            {blank, blank, blank, QStringLiteral("No Transactions"), blank, blank, blank});
    int n = 0;
    for (const SupplierLine &line : ledger.lines) {
        const QString amount = platform::runtime::Format(line.amount, QStringLiteral("#,##0.00"));
        auto *item = new QTreeWidgetItem(
            lsvTransList, {line.date.toString(QStringLiteral("dd/MM/yyyy")), QString::number(line.number),
                           line.reference, line.details, line.type, line.memo || !line.debit ? blank : amount,
                           line.memo || line.debit ? blank : amount});
        for (int c : {1, 5, 6})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(4, Qt::AlignCenter);
        if (n++ % 2 == 0)
            for (int c = 0; c < 7; ++c)
                item->setForeground(c, QColor(0, 0, 255));
    }
    labTotDebit->setText(platform::runtime::Format(ledger.debitTotal, QStringLiteral("#,##0.00")));
    labTotCredit->setText(platform::runtime::Format(ledger.creditTotal, QStringLiteral("#,##0.00")));
    fitLedgerColumns();
}

// Each column its share of the list, never narrower than its heading and widest value.
void frmCreditorDetails::fitLedgerColumns()
{
    static const int shares[7] = {13, 11, 12, 29, 7, 14, 14};
    const int unit = std::max(1, (lsvTransList->viewport()->width() - 25) / 100);
    for (int c = 0; c < 7; ++c) {
        lsvTransList->resizeColumnToContents(c);
        lsvTransList->setColumnWidth(c, std::max(lsvTransList->columnWidth(c), shares[c] * unit));
    }
}

void frmCreditorDetails::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    if (isLoaded() && SSTab1->currentIndex() == TransactionsTab)
        fitLedgerColumns();
}

void frmCreditorDetails::Show_Supplier_Balance(const QString &reference)
{
    const std::optional<SupplierRow> row = loadSupplier(common::DataConnection, reference);
    labBalance->setText(row ? balanceText(row->balance) : QString());
    labBalance1->setText(labBalance->text());
}

void frmCreditorDetails::lsvTransList_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    posting::frmDrillDown::open(this, item->text(1), item->text(0), item->text(2), item->text(3),
                                item->text(4), QCursor::pos());
}

} // namespace suppliers
