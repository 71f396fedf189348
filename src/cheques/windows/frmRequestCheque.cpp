/*
 * Lets a user raise, change or delete the cheque requests of one ledger account. Form_Load picks
 * the cheque type from the ledger the window was opened on, and Load_List fills the grid from the
 * ChequeRequest table. The entry boxes serve two modes: NewRequest is true while a new request is
 * typed, and a double click on an unprocessed request turns it false and keeps its ident in
 * editing_. A completed add, change or delete is followed by Clear_Entry, Load_List and
 * Show_Request_Mode, which bring the window back to a new request.
 */
#include "cheques/windows/frmRequestCheque.h"

#include "cheques/ChequeRecords.h"
#include "cheques/windows/ChequeWindows.h"
#include "cheques/windows/RequestFieldsBox.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/db/Values.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Dates.h"
#include "platform/ui/Change.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "settings/windows/frmPayeeList.h"
#include "widgets/ColumnFit.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/FreshFigures.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/frmMonthView.h"
#include "widgets/frmNominalList.h"
#include "widgets/frmVatList.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cheques {

namespace ui = platform::ui;
namespace rt = platform::runtime;

namespace {

// Why a change or deletion of a request (`act` "change" or "delete", `task` "update" or "delete") was not
// made, when another user's work or the request's owner stopped it.
void Say_Request_Refused(RequestChange change, const QString &act, const QString &task)
{
    // Both messages below end with this line; with `task` "update" it reads "Unable to update the
    // request." For any other outcome no box is shown, so callers can pass every result straight
    // in.
    const QString unable = QStringLiteral("\r\nUnable to ") + task + QStringLiteral(" the request.");
    if (change == RequestChange::Processed)
        ui::MsgBox(
            QStringLiteral("The selected request has been either processed or deleted by another user.") +
                unable,
            ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbCritical, QStringLiteral("Warning!!!"));
    else if (change == RequestChange::NotYours)
        ui::MsgBox(QStringLiteral("Only the user who requested this cheque can ") + act +
                       QStringLiteral(" it.") + unable,
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbCritical, QStringLiteral("Warning!!!"));
}

} // namespace

// The ledger fields are set by the opener after construction, so whatever depends on them or on
// the user's rights waits for Form_Load.
frmRequestCheque::frmRequestCheque() : Form(nullptr)
{
    setWindowTitle(QStringLiteral("Request Cheque"));
    Frame1 = widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Previous cheques requested for"));
    DataGrid1 = widgets::named<QTreeWidget>(Frame1, "DataGrid1");
    DataGrid1->setToolTip(QStringLiteral("Double click a request to edit it"));
    DataGrid1->setRootIsDecorated(false);
    DataGrid1->setHeaderLabels({QStringLiteral("Date Req. "), QStringLiteral("By"), QStringLiteral("Type"),
                                QStringLiteral("Reference"), QStringLiteral("Details"),
                                QStringLiteral("Date Proc. "), QStringLiteral("Processed By"),
                                QStringLiteral("Amount")});
    Frame2 = widgets::named<QGroupBox>(this, "Frame2", QStringLiteral("Cheque request details"));
    Frame3 = widgets::named<QGroupBox>(Frame2, "Frame3", QStringLiteral("Type of cheque"));
    optChequeType_0 = widgets::named<QRadioButton>(Frame3, "optChequeType_0", QStringLiteral("Client"));
    optChequeType_1 = widgets::named<QRadioButton>(Frame3, "optChequeType_1", QStringLiteral("Office"));
    txtBankAccount = widgets::lineBox(Frame2, "txtBankAccount", 4);
    cmdNominalList = pickButton(Frame2, "cmdNominalList", QStringLiteral("Select bank account"));
    labAccountName = widgets::panelLabel(Frame2, "labAccountName");
    labNomBalance = widgets::panelLabel(Frame2, "labNomBalance");
    labNomBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtRequestDate = widgets::lineBox(Frame2, "txtRequestDate", 10);
    cmdRequestDate = pickButton(Frame2, "cmdRequestDate", QStringLiteral("Select date"));
    txtTransRef = widgets::lineBox(Frame2, "txtTransRef", 10);
    txtTransGross = widgets::lineBox(Frame2, "txtTransGross", 12);
    txtTransDetails = widgets::lineBox(Frame2, "txtTransDetails", 40);
    txtVatCode = widgets::lineBox(Frame2, "txtVatCode", 2);
    cmdVatList = pickButton(Frame2, "cmdVatList", QStringLiteral("Select VAT rate"));
    txtTransVat = widgets::lineBox(Frame2, "txtTransVat", 12);
    txtNotes = widgets::lineBox(Frame2, "txtNotes", 60);
    labTransNet = widgets::panelLabel(Frame2, "labTransNet");
    labTransNet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labPayee = widgets::label(Frame2, "labPayee", QStringLiteral("Payee"));
    txtPayee = widgets::lineBox(Frame2, "txtPayee", 40);
    cmdPayee = pickButton(Frame2, "cmdPayee", QStringLiteral("Payee list"));
    labTransStatus = widgets::label(Frame2, "labTransStatus");
    cmdInsert =
        widgets::button(Frame2, "cmdInsert", QStringLiteral("&Add"), QStringLiteral("Request the cheque"));
    cmdUpdate = widgets::button(Frame2, "cmdUpdate", QStringLiteral("&Update"),
                                QStringLiteral("Update requested cheque details"));
    cmdClear = widgets::button(Frame2, "cmdClear", QStringLiteral("&Clear"), QStringLiteral("Clear details"));
    cmdDelete = widgets::button(Frame2, "cmdDelete", QStringLiteral("&Delete"),
                                QStringLiteral("Delete requested cheque"));
    cmdClose = widgets::button(this, "cmdClose", QStringLiteral("&Close"),
                               QStringLiteral("Close cheque request window"));

    fitTo(txtRequestDate, QStringLiteral("00/00/00000"));
    fitTo(labNomBalance, QStringLiteral("000,000.00 Dr"));
    fitTo(txtTransGross, QStringLiteral("0000000.00"));
    // The box is capped at the width of three zeros in its own font, plus 16 pixels for the frame
    // and margins.
    txtVatCode->setMaximumWidth(txtVatCode->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);
    (new QVBoxLayout(Frame1))->addWidget(DataGrid1);
    auto *types = new QVBoxLayout(Frame3);
    types->addWidget(optChequeType_0);
    types->addWidget(optChequeType_1);
    auto *grid = new QGridLayout(Frame2);
    const auto boxWith = boxBeside;
    grid->addWidget(Frame3, 0, 0, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Bank A/c"), Frame2), 0, 1);
    grid->addLayout(boxWith(txtBankAccount, cmdNominalList), 0, 2);
    grid->addWidget(labAccountName, 0, 3, 1, 2);
    grid->addWidget(labNomBalance, 0, 5);
    Lay_Out_Amount_Rows(grid, Frame2, 2, txtRequestDate, cmdRequestDate, txtTransRef, txtTransGross,
                        txtTransDetails, txtVatCode, cmdVatList, txtTransVat);
    grid->addWidget(new QLabel(QStringLiteral("Notes"), Frame2), 4, 0);
    grid->addWidget(txtNotes, 4, 1, 1, 3);
    grid->addWidget(widgets::label(Frame2, "labTotal", QStringLiteral("Net")), 4, 4);
    grid->addWidget(labTransNet, 4, 5);
    grid->addWidget(labPayee, 5, 0);
    grid->addLayout(boxWith(txtPayee, cmdPayee), 5, 1, 1, 3);
    grid->addWidget(labTransStatus, 6, 0, 1, 3);
    grid->addLayout(widgets::buttonRow({}, {cmdInsert, cmdUpdate, cmdClear, cmdDelete}), 6, 3, 1, 3);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1, 1);
    outer->addWidget(Frame2);
    outer->addLayout(widgets::buttonRow({}, {cmdClose}));

    // The cheque type and the date check go in as functions, so the shared wiring reads
    // RequestType as it stands when it is needed, not as it stood when the window was built.
    connectRequestBoxes(
        *this,
        {txtBankAccount, labAccountName, labNomBalance, cmdNominalList, txtRequestDate, cmdRequestDate,
         txtTransGross, txtVatCode, cmdVatList, txtTransVat, labTransNet, txtPayee, cmdPayee},
        [this] { return RequestType; }, [this] { return dateCheck(); }, true);
    ui::ValidationModel *model = validation();
    // Close must work even when the box being left holds something its check would refuse.
    ui::setCausesValidation(cmdClose, false);
    // Entering a box selects its text, so typing replaces the old value.
    on(model, &ui::ValidationModel::gotFocus, [this](QWidget *control) {
        if (auto *box = qobject_cast<QLineEdit *>(control))
            box->selectAll();
        // The bank box is where each action returns the focus, so the buttons are set by
        // NewRequest again on arrival there.
        if (control == txtBankAccount)
            Show_Request_Mode();
    });
    // The clicked signal comes from the user's press and not from setChecked, so Form_Load and
    // DataGrid1_DblClick can set these buttons without setType emptying the bank box.
    on(optChequeType_0, &QRadioButton::clicked, [this] { setType(kClientCheque); });
    on(optChequeType_1, &QRadioButton::clicked, [this] { setType(kOfficeCheque); });
    on(DataGrid1, &QTreeWidget::itemDoubleClicked, [this] { DataGrid1_DblClick(); });
    on(cmdInsert, &QPushButton::clicked, &frmRequestCheque::cmdInsert_Click);
    on(cmdUpdate, &QPushButton::clicked, &frmRequestCheque::cmdUpdate_Click);
    on(cmdDelete, &QPushButton::clicked, &frmRequestCheque::cmdDelete_Click);
    // Clear_Entry sets NewRequest, so the mode has to be shown after it.
    on(cmdClear, &QPushButton::clicked, [this] {
        Clear_Entry();
        Show_Request_Mode();
    });
    on(cmdClose, &QPushButton::clicked, [this] { unload(); });
}

// Returning false refuses the load. WhichLedger, LedgerReference and LedgerDescription must be set
// before this runs, as the title, the cheque type and the list query are all built from them.
bool frmRequestCheque::Form_Load()
{
    if (common::Refuse_Without_Right(common::UserRights.RequestCheque))
        return false;
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    setWindowTitle(QStringLiteral("Request Cheque for ") + LedgerReference + QStringLiteral("  ") +
                   LedgerDescription);
    Frame1->setTitle(QStringLiteral("Previous cheques requested for ") + LedgerReference);
    // The payee is only entered when cheques are printed; fields() sends an empty one otherwise.
    for (QWidget *w : {static_cast<QWidget *>(labPayee), static_cast<QWidget *>(txtPayee),
                       static_cast<QWidget *>(cmdPayee)})
        w->setVisible(common::ChequePrintingOn);
    // On the client ledger the user may switch type, starting from client. On any other ledger the
    // type is fixed at office, and disabling the frame disables both of its buttons.
    if (WhichLedger == 1) {
        RequestType = kClientCheque;
        optChequeType_0->setChecked(true);
        Frame3->setEnabled(true);
    } else {
        RequestType = kOfficeCheque;
        optChequeType_1->setChecked(true);
        Frame3->setEnabled(false);
    }
    // VAT applies to office cheques only. This is set here by hand because setChecked does not run
    // setType.
    const bool office = RequestType == kOfficeCheque;
    for (QWidget *w : {static_cast<QWidget *>(txtVatCode), static_cast<QWidget *>(cmdVatList),
                       static_cast<QWidget *>(txtTransVat)})
        w->setEnabled(office);
    // Must be set before Clear_Entry, which writes it into the date box.
    LastRequestDate = platform::os::today();
    Clear_Entry();
    Load_List();
    NewRequest = true;
    Show_Request_Mode();
    widgets::Keep_Columns_Fitted(*DataGrid1);
    platform::db::ChangeNotices *notices = widgets::followChanges(*this, [this] { Read_List_Again(); });
    // Only changes to this matter cause the list to be read again.
    notices->follow(platform::db::ChangeKind::Matter, LedgerReference);
    return true;
}

void frmRequestCheque::Form_Activate()
{
    Read_List_Again();
}

// The list as the data stands, staying on the request it was on; the boxes keep what is typed.
void frmRequestCheque::Read_List_Again()
{
    widgets::readKeepingCurrent(*DataGrid1, [this] { Load_List(); });
}

// Reading the list makes the first row current, so a caller that wants to stay on another request
// has to select it again afterwards, as DataGrid1_DblClick does.
void frmRequestCheque::Load_List()
{
    DataGrid1->clear();
    // The ident breaks ties: of two requests made on the same date, the one with the higher ident
    // comes first. The account is matched without regard to letter case.
    platform::db::Recordset r = common::DataConnection.query(
        QStringLiteral("SELECT CR_DateRequested, CR_RequestedBy, CR_ChequeType, CR_Reference, CR_Details, "
                       "CR_DateProcessed, CR_ProcessedBy, CR_Gross, CR_Ident FROM ChequeRequest "
                       "WHERE CR_Account COLLATE NOCASE = ? COLLATE NOCASE ORDER BY CR_DateRequested DESC, "
                       "CR_Ident DESC"),
        {LedgerReference});
    for (; !r.eof(); r.moveNext()) {
        auto *item = new QTreeWidgetItem(
            DataGrid1, {storedDateText(r.value(0)), r.value(1).toString(), r.value(2).toString(),
                        r.value(3).toString(), r.value(4).toString(), storedDateText(r.value(5)),
                        r.value(6).toString(), moneyText(platform::db::currencyOf(r.value(7)))});
        // The ident is not shown in a column. It is kept on the item so that DataGrid1_DblClick
        // can find the exact record, since two requests may look alike in every column.
        item->setData(0, Qt::UserRole, r.value(8).toLongLong());
        item->setTextAlignment(2, Qt::AlignCenter);
        item->setTextAlignment(7, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (DataGrid1->topLevelItemCount() > 0)
        DataGrid1->setCurrentItem(DataGrid1->topLevelItem(0));
}

// Empties the entry and drops any edit in progress. NewRequest and editing_ are reset together, so
// editing_ is 0 whenever NewRequest is true. RequestType and its buttons stay as they are, and
// callers run Show_Request_Mode afterwards to bring the buttons into line.
void frmRequestCheque::Clear_Entry()
{
    for (QLineEdit *box : {txtBankAccount, txtTransRef, txtTransDetails, txtNotes, txtPayee})
        box->clear();
    labAccountName->clear();
    labNomBalance->clear();
    // The last accepted date is offered again, which saves typing when several requests carry the
    // same date.
    txtRequestDate->setText(LastRequestDate.toString(kShownDate));
    txtTransGross->setText(QStringLiteral("0.00"));
    txtTransVat->setText(QStringLiteral("0.00"));
    labTransNet->setText(QStringLiteral("0.00"));
    txtVatCode->setText(QStringLiteral("1"));
    NewRequest = true;
    editing_ = 0;
}

// Add and Clear belong to a new request, Update and Delete to an existing one. This only reflects
// NewRequest and never changes it.
void frmRequestCheque::Show_Request_Mode()
{
    cmdInsert->setEnabled(NewRequest);
    cmdClear->setEnabled(NewRequest);
    cmdUpdate->setEnabled(!NewRequest);
    cmdDelete->setEnabled(!NewRequest);
    // The grid is closed during an edit, so a second double click cannot replace the request in
    // the boxes while editing_ points to the first.
    DataGrid1->setEnabled(NewRequest);
    labTransStatus->setText(NewRequest ? QStringLiteral("New cheque request")
                                       : QStringLiteral("Edit existing cheque request"));
}

// Changes the cheque type and brings the boxes that depend on it into line.
void frmRequestCheque::setType(const QString &type)
{
    // Pressing the button that is already chosen must not empty the bank box.
    if (type == RequestType)
        return;
    RequestType = type;
    // A bank account is checked against the cheque type, so one entered for the old type is not
    // carried over.
    txtBankAccount->clear();
    const bool office = type == kOfficeCheque;
    for (QWidget *w : {static_cast<QWidget *>(txtVatCode), static_cast<QWidget *>(cmdVatList),
                       static_cast<QWidget *>(txtTransVat)})
        w->setEnabled(office);
    // Going to client takes the VAT out and works the net out again: gross 120.00 with VAT 20.00
    // showed net 100.00 and now shows 120.00.
    if (!office) {
        txtVatCode->setText(QStringLiteral("1"));
        txtTransVat->setText(QStringLiteral("0.00"));
        showNet(labTransNet, txtTransGross, txtTransVat);
    }
}

// The check run on the request date. An empty box is filled with the last accepted date instead of
// being refused.
bool frmRequestCheque::dateCheck()
{
    if (txtRequestDate->text().isEmpty())
        txtRequestDate->setText(LastRequestDate.toString(kShownDate));
    // The text is read again after the format check, so a box left empty is refused whatever that
    // check answered.
    if (!widgets::Check_Date_Format(txtRequestDate) || txtRequestDate->text().isEmpty())
        return false;
    // Reached only with an accepted date, which becomes the default for the next request.
    LastRequestDate = rt::CDate(txtRequestDate->text());
    return true;
}

// Gathers the boxes into one record for both adding and updating. The date is converted without a
// test here, so Check_Request has to pass first.
RequestFields frmRequestCheque::fields() const
{
    RequestFields f;
    f.dateRequested = rt::CDate(txtRequestDate->text());
    f.reference = txtTransRef->text();
    f.details = txtTransDetails->text();
    f.payee = common::ChequePrintingOn ? txtPayee->text() : QString();
    f.notes = txtNotes->text();
    const bool office = RequestType == kOfficeCheque;
    f.gross = moneyIn(txtTransGross);
    f.vat = office ? moneyIn(txtTransVat) : rt::Currency();
    // The net is worked out here and not read from its label, so what is stored always agrees:
    // gross 120.00 and VAT 20.00 give 100.00, and a client cheque's net equals its gross.
    f.net = f.gross - f.vat;
    // A client cheque takes code 1, the same code Clear_Entry starts with. On the office side,
    // text that is not a number gives 0.
    f.vatCode = office ? txtVatCode->text().toInt() : 1;
    f.bankAc = txtBankAccount->text();
    f.account = LedgerReference;
    f.chequeType = RequestType;
    return f;
}

// Collects every problem before showing them, so the user can put them all right in one go. The
// callers go on only when it returns true.
bool frmRequestCheque::Check_Request()
{
    QStringList lines;
    if (!rt::IsDate(txtRequestDate->text()))
        lines << QStringLiteral("     You have not entered a request date.");
    if (moneyIn(txtTransGross) <= rt::Currency())
        lines << QStringLiteral("     Invalid gross amount, must be greater then zero.");
    // Either box is enough, but spaces alone do not count.
    if (txtTransDetails->text().trimmed().isEmpty() && txtNotes->text().trimmed().isEmpty())
        lines << QStringLiteral("     You must enter some information in either the Details or Notes field.");
    return showWarnings(lines);
}

// Returns true when the request may go on: no debit would follow, or the user accepts it. The
// balance is read from the database each time, so a change made since the window opened counts.
bool frmRequestCheque::Check_Client_Balance()
{
    if (RequestType == kOfficeCheque)
        return true;
    platform::db::Recordset r = common::DataConnection.query(
        QStringLiteral(
            "SELECT Client_Bal FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
        {LedgerReference});
    // Without a matter record there is no balance to warn about.
    if (r.eof())
        return true;
    const rt::Currency balance = platform::db::currencyOf(r.value(0));
    QString text;
    // A balance below zero is a debit already. Otherwise the gross is taken off: 100.00 less
    // 150.00 gives -50.00 and warns, while 100.00 less 100.00 leaves nothing and does not.
    if (balance < rt::Currency())
        text = QStringLiteral("This request if processed would put the CLIENT account further into DEBIT.");
    else if (balance - moneyIn(txtTransGross) < rt::Currency())
        text = QStringLiteral("This request if processed would put the CLIENT account into DEBIT.");
    if (text.isEmpty())
        return true;
    return ui::MsgBox(text + QStringLiteral("\r\nDo you want to put through the request anyway?"),
                      ui::MsgButtons::vbYesNo, ui::MsgIcon::vbExclamation,
                      QStringLiteral("Warning !!!!")) == ui::MsgResult::vbYes;
}

// When Check_Request fails, the boxes keep what was typed so that it can be corrected.
void frmRequestCheque::cmdInsert_Click()
{
    showNet(labTransNet, txtTransGross, txtTransVat);
    if (Check_Request()) {
        // The right is asked for again at the moment of adding, and before the balance, so a user
        // who is refused is not asked about a debit first.
        if (!common::Refuse_Without_Right(common::UserRights.RequestCheque) && Check_Client_Balance())
            Add_Request(common::DataConnection, fields(), common::CurrentUser);
        Clear_Entry();
        Load_List();
        NewRequest = true;
        Show_Request_Mode();
    }
    validation()->setFocusTo(txtBankAccount);
}

// Opens the request for editing. The list and the record are both read again first, because
// another user may have processed or deleted it since the grid was filled.
void frmRequestCheque::DataGrid1_DblClick()
{
    if (!NewRequest || !DataGrid1->currentItem())
        return;
    // The ident must be taken before Load_List, which deletes the items the grid holds now.
    const qint64 ident = DataGrid1->currentItem()->data(0, Qt::UserRole).toLongLong();
    Load_List();
    platform::db::Recordset r = common::DataConnection.query(
        QStringLiteral(
            "SELECT CR_ChequeType, CR_BankAc, CR_DateRequested, CR_Details, CR_Reference, CR_Gross, "
            "CR_Net, CR_Vat, CR_Notes, CR_VatCode, CR_Payee, CR_ProcessedBy FROM ChequeRequest "
            "WHERE CR_Ident = ? AND CR_Account COLLATE NOCASE = ? COLLATE NOCASE"),
        {ident, LedgerReference});
    // Nothing has been put in the boxes yet, so the window simply stays on a new request, with the
    // list already up to date.
    if (r.eof()) {
        ui::MsgBox(QStringLiteral("This request has been deleted by another user"), ui::MsgButtons::vbOKOnly,
                   ui::MsgIcon::vbInformation, QStringLiteral("Warning!!!"));
        return;
    }
    // Load_List moved to the first row, so the request that was double clicked is made current
    // again.
    for (int i = 0; i < DataGrid1->topLevelItemCount(); ++i)
        if (DataGrid1->topLevelItem(i)->data(0, Qt::UserRole).toLongLong() == ident)
            DataGrid1->setCurrentItem(DataGrid1->topLevelItem(i));
    // A name in CR_ProcessedBy is what marks a request as processed; an empty one means it is
    // still waiting.
    if (!r.value(11).toString().isEmpty()) {
        ui::MsgBox(QStringLiteral("You cannot edit this request as it has already been processed."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation,
                   QStringLiteral("Request already processed"));
        return;
    }
    // These two change together: the flag chooses the mode, and the ident tells Update and Delete
    // which record to act on.
    NewRequest = false;
    editing_ = ident;
    // Any stored type other than office is taken as client.
    RequestType = r.value(0).toString() == kOfficeCheque ? kOfficeCheque : kClientCheque;
    (RequestType == kOfficeCheque ? optChequeType_1 : optChequeType_0)->setChecked(true);
    txtBankAccount->setText(r.value(1).toString());
    txtRequestDate->setText(storedDateText(r.value(2)));
    txtTransDetails->setText(r.value(3).toString());
    txtTransRef->setText(r.value(4).toString());
    txtTransGross->setText(moneyText(platform::db::currencyOf(r.value(5))));
    labTransNet->setText(moneyText(platform::db::currencyOf(r.value(6))));
    txtTransVat->setText(moneyText(platform::db::currencyOf(r.value(7))));
    txtNotes->setText(r.value(8).toString());
    txtVatCode->setText(QString::number(r.value(9).toInt()));
    const bool office = RequestType == kOfficeCheque;
    for (QWidget *w : {static_cast<QWidget *>(txtVatCode), static_cast<QWidget *>(cmdVatList),
                       static_cast<QWidget *>(txtTransVat)})
        w->setEnabled(office);
    if (common::ChequePrintingOn)
        txtPayee->setText(r.value(10).toString());
    Show_Request_Mode();
    validation()->setFocusTo(txtBankAccount);
}

// Saves the edit. A failed check leaves the window in edit mode with the boxes untouched.
void frmRequestCheque::cmdUpdate_Click()
{
    if (NewRequest || !Check_Request())
        return;
    // A change is checked as a new request is: its bank and, on the client side, the client's balance.
    if (Check_Request_Bank(txtBankAccount, labAccountName, labNomBalance, RequestType) !=
            BankCheck::Accepted ||
        !Check_Client_Balance()) {
        validation()->setFocusTo(txtBankAccount);
        return;
    }
    // The last argument is true when cheque printing is off, the case in which fields() carries an
    // empty payee. This call has to come before Clear_Entry, which sets editing_ to 0 and empties
    // the boxes.
    const RequestChange change =
        Update_Request(common::DataConnection, editing_, fields(),
                       {common::CurrentUser, common::UserRights.ProcessChequeReq}, !common::ChequePrintingOn);
    // A refused change also ends the edit, and the list read below shows the request as it now
    // stands.
    Say_Request_Refused(change, QStringLiteral("change"), QStringLiteral("update"));
    Clear_Entry();
    Load_List();
    Show_Request_Mode();
    validation()->setFocusTo(txtBankAccount);
}

// Answering No keeps the request open for editing; answering Yes returns to a new request whether
// or not the deletion was allowed.
void frmRequestCheque::cmdDelete_Click()
{
    if (NewRequest)
        return;
    if (ui::MsgBox(QStringLiteral("Are you sure you want to delete this cheque request?"),
                   ui::MsgButtons::vbYesNo, ui::MsgIcon::vbQuestion,
                   QStringLiteral("Delete Cheque Request")) == ui::MsgResult::vbYes) {
        // The user's name and processing right go along so that the record function can decide
        // whether this user may delete the request. Its answer is reported by Say_Request_Refused.
        const RequestChange change = Delete_Unprocessed_Request(
            common::DataConnection, editing_, {common::CurrentUser, common::UserRights.ProcessChequeReq});
        Say_Request_Refused(change, QStringLiteral("delete"), QStringLiteral("delete"));
        Clear_Entry();
        Load_List();
        Show_Request_Mode();
    }
    validation()->setFocusTo(txtBankAccount);
}

} // namespace cheques
