/*
 * Turns waiting cheque requests into ledger postings, and lets waiting or processed ones be looked
 * at and deleted. The grid shows one of the two lists, chosen by ShowingUnprocessed. A double
 * click reads the list again, puts the request's ident in shown_ and fills the detail boxes, while
 * the grid and the list choice are closed. cmdUpdate_Click checks the entry and hands it to
 * Post_Cheque_Request, and cmdDelete_Click removes the record. Clear_Request then sets shown_ to 0
 * and opens the grid again, so one request is handled at a time.
 */
#include "cheques/windows/frmRequestProcess.h"

#include "cheques/ChequeRecords.h"
#include "cheques/ChequeRequestPosting.h"
#include "cheques/windows/ChequeWindows.h"
#include "cheques/windows/RequestFieldsBox.h"
#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "common/RecordLookups.h"
#include "platform/db/Values.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Change.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "settings/windows/frmPayeeList.h"
#include "suppliers/windows/frmCreditorList.h"
#include "widgets/ColumnFit.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/FreshFigures.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/frmMonthView.h"
#include "widgets/frmNominalList.h"
#include "widgets/frmVatList.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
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

// The order must match the header labels and the texts Load_List gives each row. cNotes does
// double duty: it holds the notes in the unprocessed list and the processing date in the processed
// one.
enum Column { cDate, cBy, cType, cLedger, cDetails, cNotes, cProcessedBy, cAmount };

} // namespace

// Builds, lays out and wires the controls. The lists, the user's rights and the state of the boxes
// are left to Form_Load.
frmRequestProcess::frmRequestProcess() : Form(nullptr)
{
    setWindowTitle(QStringLiteral("Process Cheque Requests"));
    Frame1 = widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Display"));
    optDisplayType_0 =
        widgets::named<QRadioButton>(Frame1, "optDisplayType_0", QStringLiteral("Unprocessed requests"));
    optDisplayType_1 =
        widgets::named<QRadioButton>(Frame1, "optDisplayType_1", QStringLiteral("Processed requests"));
    Frame2 = widgets::named<QGroupBox>(this, "Frame2", QStringLiteral("Request List"));
    DataGrid1 = widgets::named<QTreeWidget>(Frame2, "DataGrid1");
    DataGrid1->setToolTip(QStringLiteral("Double click a request to select it"));
    DataGrid1->setRootIsDecorated(false);
    DataGrid1->setHeaderLabels({QStringLiteral("Date Req."), QStringLiteral("By"), QStringLiteral("Type"),
                                QStringLiteral("Ledger"), QStringLiteral("Details"), QStringLiteral("Notes"),
                                QStringLiteral("Processed By"), QStringLiteral("Amount")});
    Frame3 = widgets::named<QGroupBox>(this, "Frame3", QStringLiteral("Cheque request details"));
    Frame4 = widgets::named<QGroupBox>(Frame3, "Frame4");
    labAccount = widgets::panelLabel(Frame4, "labAccount");
    labChequeType = widgets::panelLabel(Frame4, "labChequeType");
    labRequestDate = widgets::panelLabel(Frame4, "labRequestDate");
    labRequestedBy = widgets::panelLabel(Frame4, "labRequestedBy");
    labBalance = widgets::panelLabel(Frame4, "labBalance");
    labBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labBalance->setAutoFillBackground(true);
    labNotes = widgets::panelLabel(Frame4, "labNotes");
    txtBankAccount = widgets::lineBox(Frame3, "txtBankAccount", 4);
    cmdNominalList = pickButton(Frame3, "cmdNominalList", QStringLiteral("Select bank account"));
    labAccountName = widgets::panelLabel(Frame3, "labAccountName");
    labNomBalance = widgets::panelLabel(Frame3, "labNomBalance");
    labNomBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtTransDate = widgets::lineBox(Frame3, "txtTransDate", 10);
    cmdTransDate = pickButton(Frame3, "cmdTransDate", QStringLiteral("Select date"));
    txtTransRef = widgets::lineBox(Frame3, "txtTransRef", 10);
    txtTransGross = widgets::lineBox(Frame3, "txtTransGross", 12);
    txtTransDetails = widgets::lineBox(Frame3, "txtTransDetails", 40);
    txtVatCode = widgets::lineBox(Frame3, "txtVatCode", 2);
    cmdVatList = pickButton(Frame3, "cmdVatList", QStringLiteral("Select VAT rate"));
    txtTransVat = widgets::lineBox(Frame3, "txtTransVat", 12);
    chkTPP = widgets::named<QCheckBox>(Frame3, "chkTPP", QStringLiteral("TPP"));
    chkTPP->setToolTip(QStringLiteral("Payment to third party?"));
    txtSupplier = widgets::lineBox(Frame3, "txtSupplier", 6);
    cmdCreditorList = pickButton(Frame3, "cmdCreditorList", QStringLiteral("Select supplier"));
    labPayee = widgets::label(Frame3, "labPayee", QStringLiteral("Payee"));
    txtPayee = widgets::lineBox(Frame3, "txtPayee", 40);
    cmdPayee = pickButton(Frame3, "cmdPayee", QStringLiteral("Payee list"));
    labTransNet = widgets::panelLabel(Frame3, "labTransNet");
    labTransNet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmdUpdate = widgets::button(Frame3, "cmdUpdate", QStringLiteral("&Update Ledger"),
                                QStringLiteral("Update ledger with cheque"));
    cmdClear = widgets::button(Frame3, "cmdClear", QStringLiteral("&Clear"), QStringLiteral("Clear details"));
    cmdDelete = widgets::button(Frame3, "cmdDelete", QStringLiteral("&Delete"),
                                QStringLiteral("Delete requested cheque"));
    cmdClose = widgets::button(this, "cmdClose", QStringLiteral("&Close"),
                               QStringLiteral("Close process request window"));

    fitTo(txtTransDate, QStringLiteral("00/00/00000"));
    fitTo(labAccount, QStringLiteral("WWW000000"));
    fitTo(labRequestDate, QStringLiteral("00/00/00000"));
    fitTo(labChequeType, QStringLiteral("Office"));
    fitTo(labBalance, QStringLiteral("000,000.00 Dr"));
    fitTo(labRequestedBy, QStringLiteral("WWWWWWWWWW"));
    fitTo(labNomBalance, QStringLiteral("000,000.00 Dr"));
    fitTo(txtTransGross, QStringLiteral("0000000.00"));
    txtVatCode->setMaximumWidth(txtVatCode->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);
    auto *display = new QHBoxLayout(Frame1);
    display->addWidget(optDisplayType_0);
    display->addWidget(optDisplayType_1);
    display->addStretch();
    (new QVBoxLayout(Frame2))->addWidget(DataGrid1);
    auto *raised = new QGridLayout(Frame4);
    raised->addWidget(widgets::label(Frame4, "Label10", common::MatterTerm), 0, 0);
    raised->addWidget(labAccount, 0, 1);
    raised->addWidget(new QLabel(QStringLiteral("Cheque Type"), Frame4), 0, 2);
    raised->addWidget(labChequeType, 0, 3);
    raised->addWidget(new QLabel(QStringLiteral("Request Date"), Frame4), 0, 4);
    raised->addWidget(labRequestDate, 0, 5);
    raised->addWidget(new QLabel(QStringLiteral("Req. By"), Frame4), 0, 6);
    raised->addWidget(labRequestedBy, 0, 7);
    raised->addWidget(new QLabel(QStringLiteral("Balance"), Frame4), 1, 0);
    raised->addWidget(labBalance, 1, 1);
    raised->addWidget(new QLabel(QStringLiteral("Notes"), Frame4), 1, 2);
    raised->addWidget(labNotes, 1, 3, 1, 5);
    const auto boxWith = boxBeside;
    auto *grid = new QGridLayout(Frame3);
    grid->addWidget(Frame4, 0, 0, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("Bank A/c"), Frame3), 1, 0);
    grid->addLayout(boxWith(txtBankAccount, cmdNominalList), 1, 1);
    grid->addWidget(labAccountName, 1, 2, 1, 3);
    grid->addWidget(labNomBalance, 1, 5);
    Lay_Out_Amount_Rows(grid, Frame3, 2, txtTransDate, cmdTransDate, txtTransRef, txtTransGross,
                        txtTransDetails, txtVatCode, cmdVatList, txtTransVat);
    grid->addWidget(chkTPP, 4, 0);
    grid->addLayout(boxWith(txtSupplier, cmdCreditorList), 4, 1);
    grid->addWidget(labPayee, 4, 2);
    grid->addLayout(boxWith(txtPayee, cmdPayee), 4, 3);
    grid->addWidget(widgets::label(Frame3, "labTotal", QStringLiteral("Net")), 4, 4);
    grid->addWidget(labTransNet, 4, 5);
    grid->addLayout(widgets::buttonRow({}, {cmdUpdate, cmdClear, cmdDelete}), 5, 0, 1, 6);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    outer->addWidget(Frame2, 1);
    outer->addWidget(Frame3);
    outer->addLayout(widgets::buttonRow({}, {cmdClose}));

    // The type and the date check go in as functions, because RequestChequeType changes with each
    // request shown.
    connectRequestBoxes(
        *this,
        {txtBankAccount, labAccountName, labNomBalance, cmdNominalList, txtTransDate, cmdTransDate,
         txtTransGross, txtVatCode, cmdVatList, txtTransVat, labTransNet, txtPayee, cmdPayee},
        [this] { return RequestChequeType; }, [this] { return dateCheck(); }, false);
    ui::ValidationModel *model = validation();
    model->setCheck(txtSupplier, [this] { return supplierCheck(); });
    model->attachPicker(txtSupplier, cmdCreditorList);
    // These three act without posting what is in the boxes, so an invalid entry must not hold them
    // up.
    for (QWidget *w : {static_cast<QWidget *>(cmdClose), static_cast<QWidget *>(cmdClear),
                       static_cast<QWidget *>(cmdDelete)})
        ui::setCausesValidation(w, false);
    on(model, &ui::ValidationModel::gotFocus, [](QWidget *control) {
        if (auto *box = qobject_cast<QLineEdit *>(control))
            box->selectAll();
    });
    // The clicked signal does not come from setChecked, so Form_Load has to call switchList itself
    // after choosing the button.
    on(optDisplayType_0, &QRadioButton::clicked, [this] { switchList(true); });
    on(optDisplayType_1, &QRadioButton::clicked, [this] { switchList(false); });
    // A supplier only goes with a third party payment, so clearing the tick also clears the code,
    // and cmdUpdate_Click then posts none. The toggled signal also comes from setChecked when the
    // state really changes, so Clear_Request runs this too if the box was ticked.
    on(chkTPP, &QCheckBox::toggled, [this](bool on) {
        if (!on)
            txtSupplier->clear();
        txtSupplier->setEnabled(on);
        cmdCreditorList->setEnabled(on);
    });
    on(cmdCreditorList, &QPushButton::clicked, [this] { suppliers::frmCreditorList::open(txtSupplier); });
    on(DataGrid1, &QTreeWidget::itemDoubleClicked, [this] { DataGrid1_DblClick(); });
    on(cmdUpdate, &QPushButton::clicked, &frmRequestProcess::cmdUpdate_Click);
    on(cmdDelete, &QPushButton::clicked, &frmRequestProcess::cmdDelete_Click);
    on(cmdClear, &QPushButton::clicked, [this] { Clear_Request(); });
    on(cmdClose, &QPushButton::clicked, [this] { unload(); });
}

// Returning false refuses the load for a user who may not process requests.
bool frmRequestProcess::Form_Load()
{
    if (common::Refuse_Without_Right(common::UserRights.ProcessChequeReq))
        return false;
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    for (QWidget *w : {static_cast<QWidget *>(labPayee), static_cast<QWidget *>(txtPayee),
                       static_cast<QWidget *>(cmdPayee)})
        w->setVisible(common::ChequePrintingOn);
    optDisplayType_0->setChecked(true);
    // Set before any request can be shown, as Show_Request offers it as the transaction date.
    LastTransDate = platform::os::today();
    switchList(true);
    // Has to follow switchList, which enables every entry box, the supplier's included. This
    // closes the detail frame and the supplier box until a request is chosen.
    Clear_Request();
    widgets::Keep_Columns_Fitted(*DataGrid1);
    platform::db::ChangeNotices *notices = widgets::followChanges(*this, [this] { Read_List_Again(); });
    // No reference is given, since the list is not limited to one matter.
    notices->follow(platform::db::ChangeKind::Matter);
    return true;
}

void frmRequestProcess::Form_Activate()
{
    Read_List_Again();
}

// The list as the data stands, staying on the request it was on; the boxes keep what is typed.
void frmRequestProcess::Read_List_Again()
{
    widgets::readKeepingCurrent(*DataGrid1, [this] { Load_List(); });
}

// Changes the list shown. The flag is set first because Load_List reads it to choose both the rows
// and what goes in the notes column.
void frmRequestProcess::switchList(bool unprocessed)
{
    ShowingUnprocessed = unprocessed;
    Frame2->setTitle(unprocessed ? QStringLiteral("Unprocessed Request List")
                                 : QStringLiteral("Processed Request List"));
    DataGrid1->headerItem()->setText(cNotes,
                                     unprocessed ? QStringLiteral("Notes") : QStringLiteral("Date Proc."));
    // In the unprocessed list this column would be empty on each row, so it is hidden.
    DataGrid1->setColumnHidden(cProcessedBy, unprocessed);
    Load_List();
    // The boxes can be filled in for waiting requests and are switched off for processed ones.
    // They stay closed to the user in any case until Frame3 is enabled.
    Enable_Request_Fields(unprocessed);
}

// Fills the grid for the list in ShowingUnprocessed and makes the first row current.
void frmRequestProcess::Load_List()
{
    DataGrid1->clear();
    // An empty CR_ProcessedBy means the request is waiting, so the same statement serves both
    // lists with "=" or "<>" against an empty text. Newest dates come first, and the ident settles
    // the order within a day.
    platform::db::Recordset r = common::DataConnection.query(
        QStringLiteral(
            "SELECT CR_DateRequested, CR_RequestedBy, CR_ChequeType, CR_Account, CR_Details, CR_Notes, "
            "CR_DateProcessed, CR_ProcessedBy, CR_Gross, CR_Ident FROM ChequeRequest WHERE "
            "CR_ProcessedBy ") +
            (ShowingUnprocessed ? QStringLiteral("= ?") : QStringLiteral("<> ?")) +
            QStringLiteral(" ORDER BY CR_DateRequested DESC, CR_Ident DESC"),
        {QStringLiteral("")});
    for (; !r.eof(); r.moveNext()) {
        auto *item = new QTreeWidgetItem(
            DataGrid1,
            {storedDateText(r.value(0)), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
             r.value(4).toString(), ShowingUnprocessed ? r.value(5).toString() : storedDateText(r.value(6)),
             r.value(7).toString(), moneyText(platform::db::currencyOf(r.value(8)))});
        // The ident is hidden on the item; findRequest and DataGrid1_DblClick identify a request
        // by it and not by its row, which can move between readings.
        item->setData(0, Qt::UserRole, r.value(9).toLongLong());
        item->setTextAlignment(cType, Qt::AlignCenter);
        item->setTextAlignment(cAmount, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (DataGrid1->topLevelItemCount() > 0)
        DataGrid1->setCurrentItem(DataGrid1->topLevelItem(0));
}

// Reads the list again and looks for the request in it. When found it becomes the current row;
// when not, the grid is left on the first row of the fresh list.
bool frmRequestProcess::findRequest(qint64 ident)
{
    Load_List();
    for (int i = 0; i < DataGrid1->topLevelItemCount(); ++i)
        if (DataGrid1->topLevelItem(i)->data(0, Qt::UserRole).toLongLong() == ident) {
            DataGrid1->setCurrentItem(DataGrid1->topLevelItem(i));
            return true;
        }
    return false;
}

// A request is still open if it turns up in a fresh reading of the unprocessed list. One that
// another user has processed or deleted is no longer there.
bool frmRequestProcess::Request_Still_Open(qint64 ident)
{
    ShowingUnprocessed = true;
    return findRequest(ident);
}

// Sets each box's own state. A box enabled here still cannot be used while Frame3 is disabled, and
// one disabled here stays so when the frame opens.
void frmRequestProcess::Enable_Request_Fields(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{txtBankAccount, cmdNominalList, txtTransDate,
                                                       cmdTransDate, txtTransRef, txtTransDetails, txtPayee,
                                                       cmdPayee, txtTransGross, txtVatCode, cmdVatList,
                                                       txtTransVat, chkTPP, txtSupplier, cmdCreditorList})
        w->setEnabled(enabled);
}

// Fills the details from the record whose ident is in shown_, so shown_ must be set first. The
// record is read afresh and not taken from the grid, which lacks the bank, payee and VAT.
void frmRequestProcess::Show_Request()
{
    platform::db::Recordset r = common::DataConnection.query(
        QStringLiteral(
            "SELECT CR_ChequeType, CR_Account, CR_DateRequested, CR_RequestedBy, CR_Notes, CR_BankAc, "
            "CR_DateProcessed, CR_Reference, CR_Details, CR_Payee, CR_Gross, CR_VatCode, CR_Vat, CR_Net "
            "FROM ChequeRequest WHERE CR_Ident = ?"),
        {shown_});
    if (r.eof())
        return;
    // Any stored type other than office is taken as client.
    RequestChequeType = r.value(0).toString() == kOfficeCheque ? kOfficeCheque : kClientCheque;
    const bool office = RequestChequeType == kOfficeCheque;
    labAccount->setText(r.value(1).toString());
    // Takes off the red that the request shown before may have left.
    labBalance->setPalette(QPalette());
    labChequeType->setText(office ? QStringLiteral("Office") : QStringLiteral("Client"));
    platform::db::Recordset m =
        common::DataConnection.query(QStringLiteral("SELECT Office_Bal, Client_Bal FROM Matter_Details WHERE "
                                                    "Number COLLATE NOCASE = ? COLLATE NOCASE"),
                                     {r.value(1)});
    if (m.eof()) {
        // DataGrid1_DblClick compares the label with this exact word to keep Update off, so the
        // two must be changed together.
        labBalance->setText(QStringLiteral("Deleted"));
    } else {
        // The office balance is column 0 of the query and the client balance column 1.
        const rt::Currency balance = platform::db::currencyOf(m.value(office ? 0 : 1));
        // The two sides read the sign the opposite way. An office balance of 250.00 shows "250.00
        // Dr" and -250.00 shows "250.00 Cr"; on the client side the same figures show "250.00 Cr"
        // and "250.00 Dr".
        labBalance->setText(rt::Format(balance, office ? QStringLiteral("0.00 Dr;0.00 Cr;0.00     ")
                                                       : QStringLiteral("0.00 Cr;0.00 Dr;0.00     ")));
        // Below zero the background turns red, which on the client side means the account is in
        // debit.
        if (balance < rt::Currency()) {
            QPalette red = labBalance->palette();
            red.setColor(QPalette::Window, Qt::red);
            labBalance->setPalette(red);
        }
    }
    // A client cheque carries no VAT, so its VAT boxes are closed.
    for (QWidget *w : {static_cast<QWidget *>(txtVatCode), static_cast<QWidget *>(cmdVatList),
                       static_cast<QWidget *>(txtTransVat)})
        w->setEnabled(office);
    labRequestDate->setText(storedDateText(r.value(2)));
    labRequestedBy->setText(r.value(3).toString());
    labNotes->setText(r.value(4).toString());
    txtBankAccount->setText(r.value(5).toString());
    const QString processed = storedDateText(r.value(6));
    // A processed request shows the date it was processed. A waiting one has none and is offered
    // the last date the user accepted.
    txtTransDate->setText(processed.isEmpty() ? LastTransDate.toString(kShownDate) : processed);
    txtTransRef->setText(r.value(7).toString());
    txtTransDetails->setText(r.value(8).toString());
    if (common::ChequePrintingOn)
        txtPayee->setText(r.value(9).toString());
    txtTransGross->setText(moneyText(platform::db::currencyOf(r.value(10))));
    txtVatCode->setText(QString::number(r.value(11).toInt()));
    txtTransVat->setText(moneyText(platform::db::currencyOf(r.value(12))));
    labTransNet->setText(moneyText(platform::db::currencyOf(r.value(13))));
}

// Opens a request in the detail boxes. The list is read again first, so a request that another
// user has dealt with is reported and not shown.
void frmRequestProcess::DataGrid1_DblClick()
{
    // shown_ is 0 while no request is open; a second one cannot be opened over the first.
    if (!DataGrid1->currentItem() || shown_ != 0)
        return;
    // Taken before the list is read again, because that deletes the current item.
    const qint64 ident = DataGrid1->currentItem()->data(0, Qt::UserRole).toLongLong();
    if (ShowingUnprocessed) {
        if (!Request_Still_Open(ident)) {
            ui::MsgBox(
                QStringLiteral("This request has either just been processed or deleted by another user"),
                ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation, QStringLiteral("Warning!!!"));
            return;
        }
    } else if (!findRequest(ident)) {
        ui::MsgBox(QStringLiteral("This request has been deleted by another user"), ui::MsgButtons::vbOKOnly,
                   ui::MsgIcon::vbInformation, QStringLiteral("Warning!!!"));
        return;
    }
    shown_ = ident;
    // An answer given about one request's date must not count for the next.
    DateChecked = false;
    Show_Request();
    // The grid and the list choice stay closed until Clear_Request, so neither shown_ nor
    // ShowingUnprocessed can drift away from the request in the boxes.
    DataGrid1->setEnabled(false);
    Frame1->setEnabled(false);
    Frame3->setEnabled(true);
    // Only a waiting request whose matter still exists can be posted. Others may still be looked
    // at and deleted.
    cmdUpdate->setEnabled(ShowingUnprocessed && labBalance->text() != QStringLiteral("Deleted"));
    if (ShowingUnprocessed && !common::Is_Matter_Open(labAccount->text())) {
        ui::MsgBox(QStringLiteral("Request cannot be updated as ") + common::MatterTerm +
                       QStringLiteral(" is not open."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation, QString());
        cmdUpdate->setEnabled(false);
    }
    // Opened by ticking chkTPP. They are switched off here because switchList enables them
    // together with the other boxes.
    txtSupplier->setEnabled(false);
    cmdCreditorList->setEnabled(false);
    cmdDelete->setEnabled(true);
    cmdClear->setEnabled(true);
}

// The check run on the transaction date. An empty box takes the last accepted date; a badly
// written one is refused before the date itself is judged.
bool frmRequestProcess::dateCheck()
{
    if (txtTransDate->text().isEmpty())
        txtTransDate->setText(LastTransDate.toString(kShownDate));
    if (!widgets::Check_Date_Format(txtTransDate) || txtTransDate->text().isEmpty())
        return false;
    // Until the answer comes, the posting's check asks itself.
    DateChecked = false;
    const QDate date = rt::CDate(txtTransDate->text());
    // The date is captured by value, since the answer may come after this method has ended. Only a
    // Yes sets DateChecked and makes the date the default for the next request.
    return widgets::Accept_Trans_Date(txtTransDate, date, [this, date](bool yes) {
        DateChecked = yes;
        if (yes)
            LastTransDate = date;
    });
}

// An empty code passes, as most entries need no supplier to be valid; otherwise it must be six
// characters long and belong to a supplier on record.
bool frmRequestProcess::supplierCheck()
{
    const QString code = txtSupplier->text();
    if (code.isEmpty())
        return true;
    if (code.size() != 6)
        return false;
    platform::db::Recordset r = common::DataConnection.query(
        QStringLiteral("SELECT Name FROM Creditors WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
        {code});
    if (r.eof())
        return false;
    // The supplier's name replaces whatever payee was there. The payee box is hidden when cheque
    // printing is off, and is then left alone.
    if (txtPayee->isVisible() && txtPayee->isEnabled())
        txtPayee->setText(r.value(0).toString());
    return true;
}

// Gathers every problem with the entry and shows them together. The matter and bank are looked up
// again, because either may have gone since the request was made.
bool frmRequestProcess::Check_Request_Entry()
{
    QStringList lines;
    if (common::DataConnection
            .query(QStringLiteral(
                       "SELECT Number FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
                   {labAccount->text()})
            .eof())
        lines << QStringLiteral("     This request does not have a valid ") + common::MatterTerm +
                     QStringLiteral(" Reference.");
    if (common::DataConnection
            .query(QStringLiteral("SELECT Code FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
                   {txtBankAccount->text()})
            .eof())
        lines << QStringLiteral("     This request does not have a valid nominal Bank Account code");
    // The date rule is not asked about again if dateCheck already had a Yes. The test for a real
    // date comes first, as CDate needs one.
    if (!rt::IsDate(txtTransDate->text()))
        lines << QStringLiteral("     You have not entered a transaction date.");
    else if (!DateChecked && !common::Check_Trans_Date(rt::CDate(txtTransDate->text())))
        lines << QStringLiteral("     Transaction date warning.");
    if (moneyIn(txtTransGross) <= rt::Currency())
        lines << QStringLiteral("     Invalid gross amount, must be greater then zero.");
    // VAT must leave something over: gross 20.00 with VAT 20.00 gives a net of 0.00 and is
    // refused, while VAT of 3.33 leaves 16.67 and passes.
    if (moneyIn(txtTransGross) - moneyIn(txtTransVat) <= rt::Currency())
        lines << QStringLiteral("     Invalid net amount, must be greater then zero.");
    return showWarnings(lines);
}

// Returns true when posting may go on: an office cheque, a matter without a record, no debit to
// come, or a debit the user accepts. The balance is read afresh, not taken from the label.
bool frmRequestProcess::Warn_Client_Debit()
{
    if (RequestChequeType != kClientCheque)
        return true;
    platform::db::Recordset r = common::DataConnection.query(
        QStringLiteral(
            "SELECT Client_Bal FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
        {labAccount->text()});
    if (r.eof())
        return true;
    const rt::Currency balance = platform::db::currencyOf(r.value(0));
    QString text;
    // A balance below zero is in debit already. Otherwise the cheque is taken off it: 80.00 less
    // 100.00 gives -20.00 and warns, while 100.00 less 100.00 does not.
    if (balance < rt::Currency())
        text = QStringLiteral("This cheque will put the CLIENT account further into DEBIT.");
    else if (balance - moneyIn(txtTransGross) < rt::Currency())
        text = QStringLiteral("This cheque will put the CLIENT account into DEBIT.");
    if (text.isEmpty())
        return true;
    return ui::MsgBox(text + QStringLiteral("\r\nDo you want to continue?"), ui::MsgButtons::vbYesNo,
                      ui::MsgIcon::vbExclamation, QStringLiteral("Warning !!!!")) == ui::MsgResult::vbYes;
}

// Posts the request shown. Every check that fails returns with the request still open, so the
// entry can be corrected and tried again.
void frmRequestProcess::cmdUpdate_Click()
{
    if (shown_ == 0 || !ShowingUnprocessed)
        return;
    // Done before the net is shown and checked, so that both work from zero VAT on a client
    // cheque.
    if (RequestChequeType == kClientCheque)
        txtTransVat->setText(QStringLiteral("0.00"));
    showNet(labTransNet, txtTransGross, txtTransVat);
    // Asked again because the matter may have been closed since the request was opened in this
    // window.
    if (!common::Is_Matter_Open(labAccount->text())) {
        ui::MsgBox(QStringLiteral("Request cannot be updated as ") + common::MatterTerm +
                       QStringLiteral(" is not open."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation, QString());
        return;
    }
    // The order matters: the tests stop at the first failure, so the question about a client debit
    // comes only once the entry and the bank have passed. An empty bank box is turned back
    // whatever the bank check answered.
    if (!Check_Request_Entry() ||
        Check_Request_Bank(txtBankAccount, labAccountName, labNomBalance, RequestChequeType) !=
            BankCheck::Accepted ||
        txtBankAccount->text().isEmpty() || !Warn_Client_Debit())
        return;
    if (common::Refuse_Without_Right(common::UserRights.ProcessChequeReq))
        return;
    // The posting works from the values in the boxes, which the user may have changed, and not
    // from what was first requested. The ident ties it to the request, and the requester's name is
    // kept beside that of the user processing it.
    RequestPosting q;
    q.requestIdent = shown_;
    q.chequeType = RequestChequeType;
    q.matter = labAccount->text();
    q.bank = txtBankAccount->text();
    q.date = rt::CDate(txtTransDate->text());
    q.reference = txtTransRef->text();
    q.details = txtTransDetails->text();
    q.payee = common::ChequePrintingOn ? txtPayee->text() : QString();
    q.supplier = txtSupplier->text();
    q.vatCode = txtVatCode->text().toInt();
    q.gross = moneyIn(txtTransGross);
    q.vat = RequestChequeType == kOfficeCheque ? moneyIn(txtTransVat) : rt::Currency();
    q.requestedBy = labRequestedBy->text();
    q.processedBy = common::CurrentUser;
    const RequestPostResult r = Post_Cheque_Request(q);
    // On this outcome the boxes are left as they are and nothing more is said here.
    if (r.outcome == RequestPostOutcome::Fatal)
        return;
    // An empty text means there is nothing to report. Either way the request is closed and the
    // list is read again, so it shows how the posting left the records.
    const QString said = requestNotPostedText(r);
    if (!said.isEmpty())
        ui::MsgBox(said, ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation, QStringLiteral("Warning!!!"));
    Clear_Request();
}

// Deletes the request shown, waiting or processed; the question names which of the two it is.
void frmRequestProcess::cmdDelete_Click()
{
    if (shown_ == 0)
        return;
    if (ui::MsgBox(QStringLiteral("Are you sure you want to delete this ") +
                       (ShowingUnprocessed ? QStringLiteral("unprocessed cheque request?")
                                           : QStringLiteral("processed cheque request?")),
                   ui::MsgButtons::vbYesNo, ui::MsgIcon::vbQuestion,
                   QStringLiteral("Delete cheque request")) != ui::MsgResult::vbYes) {
        // After a No the request stays open with the focus back on the button.
        cmdDelete->setFocus();
        return;
    }
    if (!common::Refuse_Without_Right(common::UserRights.ProcessChequeReq))
        Delete_Request(common::DataConnection, shown_);
    Clear_Request();
}

// Closes the request shown and makes the window ready for the next. It also ends a posting or a
// deletion, so everything that belongs to one request has to be reset here.
void frmRequestProcess::Clear_Request()
{
    for (QLabel *l : {labAccount, labChequeType, labRequestDate, labRequestedBy, labBalance, labNotes})
        l->clear();
    for (QLineEdit *box : {txtBankAccount, txtTransDate, txtTransRef, txtTransDetails, txtPayee, txtSupplier})
        box->clear();
    txtTransGross->setText(QStringLiteral("0.00"));
    txtTransVat->setText(QStringLiteral("0.00"));
    labTransNet->setText(QStringLiteral("0.00"));
    txtVatCode->setText(QStringLiteral("1"));
    // This sends toggled only if the box was ticked, so the supplier box and its button are also
    // switched off directly below.
    chkTPP->setChecked(false);
    txtSupplier->setEnabled(false);
    cmdCreditorList->setEnabled(false);
    DateChecked = false;
    labBalance->setPalette(QPalette());
    // With shown_ at 0 a double click is accepted again, and Update and Delete return at once.
    shown_ = 0;
    Frame1->setEnabled(true);
    DataGrid1->setEnabled(true);
    // Disabling the frame closes all the detail boxes without changing the state each one was
    // given.
    Frame3->setEnabled(false);
    cmdUpdate->setEnabled(false);
    cmdClear->setEnabled(false);
    cmdDelete->setEnabled(false);
    // The buttons decide which list comes back, so the flag is taken from them before the list is
    // read.
    ShowingUnprocessed = optDisplayType_0->isChecked();
    Load_List();
    // The grid was enabled above, as a disabled widget cannot take the focus.
    DataGrid1->setFocus();
}

} // namespace cheques
