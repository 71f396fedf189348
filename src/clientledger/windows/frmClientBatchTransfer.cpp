/*
 * Collects transfers between matters in an in-memory batch and posts them to the ledgers in one
 * run. Leaving a bank box with both accounts valid makes openBatch enable the rest; Insert, or a
 * double click followed by Update or Delete, then changes Batch. NewEntry tells a new line from an
 * opened one, InsertAllowed whether another fits, and TransferTotal follows the rows.
 * TransferTotal must be right before cmdClear_Click shows it, and the two flags before
 * Show_Transfer_Status. cmdUpdateLedgers_Click checks, confirms and posts, then rebuilds this
 * state from the rows not posted.
 */
#include "clientledger/windows/frmClientBatchTransfer.h"

#include "clientledger/windows/EntryKit.h"
#include "clients/windows/frmMatterList.h"
#include "common/DataConnection.h"
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Change.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/windows/AccountPanels.h"
#include "posting/windows/BatchWindow.h"
#include "posting/windows/PostingAllowed.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"
#include "widgets/frmMonthView.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>
#include <QTimer>

namespace clientledger {

namespace rt = platform::runtime;
namespace ui = platform::ui;
using posting::BankKind;
using posting::kTransferBatchSize;
using rt::Currency;
using namespace ui::boxes;

namespace {

constexpr int BatchTransferWidth = 11370; // twips: the width is held, the height is a minimum
constexpr int BatchTransferHeight = 8300;

} // namespace

// Makes the controls, parents before children, then wires them. Texts that contain the matter term
// are left to Form_Load, and positions to layoutFor.
frmClientBatchTransfer::frmClientBatchTransfer(QWidget *parent) : TransferWindow(parent)
{
    using widgets::button;
    using widgets::label;
    using widgets::lineBox;
    using widgets::named;
    using widgets::panelLabel;
    Frame4 = named<QGroupBox>(this, "Frame4", QStringLiteral("Batch Details"));
    Frame1 = named<QGroupBox>(Frame4, "Frame1", QStringLiteral("Bank accounts for all transfers"));
    // The from and to banks' rows, their controls named by the side's number.
    const auto bankRow = [&](const char *captionName, const QString &caption, int side, QLabel *&captionLabel,
                             QLineEdit *&bank, QPushButton *&bankList, QLabel *&name, QLabel *&balance) {
        // The side is 1 or 2 here because it becomes part of the control's name, as in
        // txtBankAccount1. The methods that take a side, such as bankSide, count from 0.
        const QString n = QString::number(side);
        captionLabel = label(Frame1, captionName, caption);
        bank = lineBox(Frame1, QStringLiteral("txtBankAccount") + n, 4);
        bankList = button(Frame1, QStringLiteral("cmdBankList") + n, QStringLiteral("..."),
                          QStringLiteral("Select bank account"));
        name = panelLabel(Frame1, QStringLiteral("labAccountName") + n);
        balance = panelLabel(Frame1, QStringLiteral("labBankBalance") + n);
    };
    bankRow("Label1", QStringLiteral("From Bank Account"), 1, Label1, txtBankAccount1, cmdBankList1,
            labAccountName1, labBankBalance1);
    bankRow("Label7", QStringLiteral("To Bank Account"), 2, Label7, txtBankAccount2, cmdBankList2,
            labAccountName2, labBankBalance2);

    Frame2 = named<QGroupBox>(Frame4, "Frame2", QStringLiteral("Transaction details for all transfers"));
    Label4 = label(Frame2, "Label4", QStringLiteral("Date"));
    txtTransDate = lineBox(Frame2, "txtTransDate", 10);
    cmdTransDate = button(Frame2, "cmdTransDate", QStringLiteral("..."), QStringLiteral("Select date"));
    Label5 = label(Frame2, "Label5", QStringLiteral("Reference"));
    txtTransRef = lineBox(Frame2, "txtTransRef", 10);
    Label6 = label(Frame2, "Label6", QStringLiteral("Details"));
    txtTransDetails = lineBox(Frame2, "txtTransDetails", 40);
    widgets::selectOnEntry(txtTransDetails);

    Frame3 = named<QGroupBox>(Frame4, "Frame3", QStringLiteral("Transfer Details"));
    // The from and to matters' rows, named as the banks' rows are.
    const auto matterRow = [&](const char *captionName, int side, QLabel *&captionLabel, QLineEdit *&matter,
                               QPushButton *&matterList, QLabel *&details, QLabel *&balType,
                               QLabel *&balance) {
        const QString n = QString::number(side);
        // No caption is given, because "From" or "To" with the matter term is set in Form_Load.
        captionLabel = label(Frame3, captionName);
        matter = lineBox(Frame3, QStringLiteral("txtTrans") + n, 9);
        matterList = button(Frame3, QStringLiteral("cmdMatterList") + n, QStringLiteral("..."));
        details = panelLabel(Frame3, QStringLiteral("labMatDetails") + n);
        balType = label(Frame3, QStringLiteral("labBalType") + n);
        balance = panelLabel(Frame3, QStringLiteral("labMatBalance") + n);
    };
    matterRow("Label2", 1, Label2, txtTrans1, cmdMatterList1, labMatDetails1, labBalType1, labMatBalance1);
    matterRow("Label3", 2, Label3, txtTrans2, cmdMatterList2, labMatDetails2, labBalType2, labMatBalance2);
    labAmount = label(Frame3, "labAmount", QStringLiteral("Amount"));
    txtTransGross = lineBox(Frame3, "txtTransGross", 12);
    txtTransGross->setAlignment(Qt::AlignRight);
    labTransStatus = label(Frame3, "labTransStatus");
    cmdInsert =
        button(Frame3, "cmdInsert", QStringLiteral("&Insert"), QStringLiteral("Add transfer to batch"));
    cmdUpdate =
        button(Frame3, "cmdUpdate", QStringLiteral("&Update"), QStringLiteral("Update transfer details"));
    cmdClear = button(Frame3, "cmdClear", QStringLiteral("&Clear"), QStringLiteral("Clear transfer details"));
    cmdDelete =
        button(Frame3, "cmdDelete", QStringLiteral("&Delete"), QStringLiteral("Remove transfer from batch"));

    DataGrid1 = named<QTableView>(Frame4, "DataGrid1");
    DataGrid1->setToolTip(QStringLiteral("Double click a transfer to edit it"));
    // The model is made with Batch and has the window as its parent, which deletes it. After a
    // change to Batch the grid is brought up to date through refreshGrid.
    Model = new posting::BatchGridModel(Batch, this);
    Model->setRowTip(QStringLiteral("Double click a transfer to edit it"));
    posting::Set_Up_Batch_Grid(DataGrid1, Model);
    Label8 = label(Frame4, "Label8", QStringLiteral("Total"));
    labTransferTotal = panelLabel(Frame4, "labTransferTotal");
    labTransferTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmdUpdateLedgers = button(Frame4, "cmdUpdateLedgers", QStringLiteral("Update &Ledgers"),
                              QStringLiteral("Update ledgers with transfers"));
    cmdAbandon = button(Frame4, "cmdAbandon", QStringLiteral("&Abandon"),
                        QStringLiteral("Dont update ledgers and exit"));
    for (QLabel *l : {labBankBalance1, labBankBalance2, labMatBalance1, labMatBalance2})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *l : {labMatDetails1, labMatDetails2})
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // This has to follow the last of the shared controls, cmdAbandon included, since it uses their
    // pointers.
    Wire_Transfer_Boxes();
    ui::ValidationModel *model = validation();
    const QList<QWidget *> order{txtBankAccount1,  txtBankAccount2, txtTransDate, txtTransRef,
                                 txtTransDetails,  txtTrans1,       txtTrans2,    txtTransGross,
                                 cmdInsert,        cmdUpdate,       cmdClear,     cmdDelete,
                                 cmdUpdateLedgers, cmdAbandon};
    // setTabOrder links two controls at a time, so the 14 in the list need 13 calls, each starting
    // from the control before.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    on(model, &ui::ValidationModel::gotFocus, &frmClientBatchTransfer::gotFocus);
    // openBatch hangs on leaving a box, not on typing. By then the change handlers have already
    // set FromBankOk and ToBankOk for the text in the boxes.
    on(model, &ui::ValidationModel::lostFocus, &frmClientBatchTransfer::openBatch);
    on(cmdInsert, &QPushButton::clicked, &frmClientBatchTransfer::cmdInsert_Click);
    on(cmdUpdate, &QPushButton::clicked, &frmClientBatchTransfer::cmdUpdate_Click);
    on(cmdDelete, &QPushButton::clicked, &frmClientBatchTransfer::cmdDelete_Click);
    on(cmdClear, &QPushButton::clicked, &frmClientBatchTransfer::cmdClear_Click);
    on(cmdUpdateLedgers, &QPushButton::clicked, &frmClientBatchTransfer::cmdUpdateLedgers_Click);
    // The clicked index is dropped; DataGrid1_DblClick hands the grid itself to Open_Batch_Row.
    on(DataGrid1, &QTableView::doubleClicked, [this] { DataGrid1_DblClick(); });
}

// Places the controls for a window height in twips. The bank and transaction frames hang from the
// top, while the total, Frame3 and the two batch buttons are measured from the bottom, so extra
// height goes to the grid. At 8300 Frame4 is 8240 high, the grid 3080 and Frame3 starts at 5880;
// at 9300 the grid is 4080 and Frame3 starts at 6880.
void frmClientBatchTransfer::layoutFor(int height)
{
    const int frame4Height = height - 60;
    const int inner = BatchTransferWidth - 240;
    placeTw(Frame4, 60, 0, BatchTransferWidth - 120, frame4Height);
    placeTw(Frame1, 120, 240, inner - 120, 1100);
    placeTw(Label1, 120, 330, 1850, 285);
    placeTw(txtBankAccount1, 2000, 300, 700);
    placeTw(cmdBankList1, 2710, 300, 300);
    placeTw(labAccountName1, 3150, 300, 4300);
    placeTw(labBankBalance1, 7550, 300, 1800);
    placeTw(Label7, 120, 720, 1850, 285);
    placeTw(txtBankAccount2, 2000, 690, 700);
    placeTw(cmdBankList2, 2710, 690, 300);
    placeTw(labAccountName2, 3150, 690, 4300);
    placeTw(labBankBalance2, 7550, 690, 1800);
    placeTw(Frame2, 120, 1400, inner - 120, 720);
    placeTw(Label4, 120, 330, 600, 285);
    placeTw(txtTransDate, 800, 300, 1250);
    placeTw(cmdTransDate, 2060, 300, 300);
    placeTw(Label5, 2550, 330, 1000, 285);
    placeTw(txtTransRef, 3600, 300, 1400);
    placeTw(Label6, 5050, 330, 700, 285);
    placeTw(txtTransDetails, 5800, 300, 4450);
    const int frame3Top = frame4Height - 2360;
    // The 5160 covers the 2220 above the grid and the 2940 kept below it for the total, Frame3 and
    // the buttons. The floor of 600 is not reached from the present callers, which pass 8300 or
    // more.
    placeTw(DataGrid1, 120, 2220, 6600, std::max(600, frame4Height - 5160));
    placeTw(Label8, 6700, frame3Top - 290, 600, 285);
    placeTw(labTransferTotal, 7350, frame3Top - 305, 1600);
    placeTw(Frame3, 120, frame3Top, inner - 120, 1800);
    // The from and to matters' rows, the labels set 30 twips lower than the boxes.
    const auto placeMatterRow = [&](QWidget *caption, QWidget *box, QWidget *list, QWidget *details,
                                    QWidget *balType, QWidget *balance, int top) {
        placeTw(caption, 120, top + 30, 1600, 285);
        placeTw(box, 1800, top, 1250);
        placeTw(list, 3060, top, 300);
        placeTw(details, 3450, top, 3700);
        placeTw(balType, 7250, top + 30, 1500, 285);
        placeTw(balance, 8750, top, 1600);
    };
    placeMatterRow(Label2, txtTrans1, cmdMatterList1, labMatDetails1, labBalType1, labMatBalance1, 300);
    placeMatterRow(Label3, txtTrans2, cmdMatterList2, labMatDetails2, labBalType2, labMatBalance2, 690);
    placeTw(labAmount, 120, 1110, 1600, 285);
    placeTw(txtTransGross, 1800, 1080, 1300);
    placeTw(labTransStatus, 3450, 1110, 3000, 285);
    placeTw(cmdInsert, 1800, 1380, 1100, 375);
    placeTw(cmdUpdate, 3000, 1380, 1100, 375);
    placeTw(cmdClear, 4200, 1380, 1100, 375);
    placeTw(cmdDelete, 5400, 1380, 1100, 375);
    // The two buttons are placed from the right edge of Frame4: this one runs from 7635 to 9335
    // twips and Abandon from 9435 to 11135, in a frame 11250 wide.
    placeTw(cmdUpdateLedgers, BatchTransferWidth - 120 - 3615, frame4Height - 495, 1700, 375);
    placeTw(cmdAbandon, BatchTransferWidth - 120 - 1815, frame4Height - 495, 1700, 375);
    sizeGridColumns();
}

void frmClientBatchTransfer::sizeGridColumns()
{
    // In the order of the columns given to setColumns: number, from matter, to matter, amount.
    // They add up to 6120 of the grid's 6600 twips, and a change in the number of columns must be
    // made here too.
    const int widths[4] = {300, 2100, 2100, 1620};
    for (int c = 0; c < 4; ++c)
        DataGrid1->setColumnWidth(c, widgets::pixelsFromTwipsX(DataGrid1, widths[c]));
}

// Sets the window's starting state, and returns false before touching any of it when the user may
// not post. The order matters: the total and flags are set before cmdClear_Click and
// Show_Transfer_Status use them, and Batch is opened before the grid is refreshed.
bool frmClientBatchTransfer::Form_Load()
{
    if (!Load_Client_Entry(*this))
        return false;
    setWindowTitle(QStringLiteral("Batch Transfers (NB: Do not use to pay bills)"));
    resize(widgets::pixelsFromTwipsX(this, BatchTransferWidth),
           widgets::pixelsFromTwipsY(this, BatchTransferHeight));
    const QString term = common::MatterTerm;
    Label2->setText(QStringLiteral("From ") + term);
    Label3->setText(QStringLiteral("To ") + term);
    for (QPushButton *b : {cmdMatterList1, cmdMatterList2})
        b->setToolTip(QStringLiteral("Select ") + term.toLower());
    // These headings are provisional. openBatch sets them again with the kind of each bank once
    // both accounts are known.
    Model->setColumns({{posting::GridField::EntryNumber, QString()},
                       {posting::GridField::Matter, QStringLiteral("From ") + term},
                       {posting::GridField::Reference, QStringLiteral("To ") + term},
                       {posting::GridField::Gross, QStringLiteral("Amount")}});
    labBalType1->setText(QStringLiteral("Balance"));
    labBalType2->setText(QStringLiteral("Balance"));
    TransferTotal = Currency();
    labTransferTotal->setText(QStringLiteral("0.00"));
    txtTransDate->setText(rt::CStr(platform::os::today()));
    posting::Open_Batch(Batch, kTransferBatchSize);
    refreshGrid();
    // Until both bank accounts are valid only they and the batch buttons can be used.
    Frame2->setEnabled(false);
    // With Frame3 disabled, the cmdClear_Click below leaves the focus alone, and it can go to the
    // first bank box at the end.
    Frame3->setEnabled(false);
    DataGrid1->setEnabled(false);
    FromBankOk = false;
    ToBankOk = false;
    InsertAllowed = true;
    cmdClear_Click();
    Show_Transfer_Status(NewEntry);
    // resizeEvent lays nothing out until isLoaded() is true, so the first layout is made here.
    layoutFor(BatchTransferHeight);
    txtBankAccount1->setFocus(Qt::OtherFocusReason);
    return true;
}

// Holds the width and the least height. A size that breaks either is corrected with resize, and
// the layout is left to the event that follows, which arrives with the right size and so does not
// loop.
void frmClientBatchTransfer::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    if (!isLoaded() || isMinimized())
        return;
    const int width = widgets::pixelsFromTwipsX(this, BatchTransferWidth);
    const int minHeight = widgets::pixelsFromTwipsY(this, BatchTransferHeight);
    // A maximized window keeps the size it was given; its controls are still laid out to
    // BatchTransferWidth.
    if (!isMaximized() && (event->size().width() != width || event->size().height() < minHeight)) {
        resize(width, std::max(event->size().height(), minHeight));
        return;
    }
    // The larger value is taken because a maximized window may be lower than the minimum, and
    // because going from twips to pixels and back can lose a little.
    layoutFor(std::max(BatchTransferHeight, widgets::twipsFromPixelsY(this, event->size().height())));
}

// Asks before entries are thrown away. Nothing is asked when the program is quitting or the first
// row is unused, so a batch that was posted in full closes without a question.
void frmClientBatchTransfer::Form_QueryUnload(bool &cancel, ui::UnloadMode)
{
    if (common::QuitRequested || !posting::Batch_First_Row_Used(Batch))
        return;
    if (posting::Keep_Batch_Entries(*this))
        cancel = true;
}

void frmClientBatchTransfer::Form_Unload()
{
    widgets::Save_Window_Place(*this, common::ClientBatchTransferPlace);
    Batch.clear();
}

// Gathers one side's controls and the addresses of its flag and kinds, so that
// txtBankAccount_Validate can serve both sides. The members are pointers: writing through them
// changes the window's own state.
frmClientBatchTransfer::BankSide frmClientBatchTransfer::bankSide(int side)
{
    if (side == 0)
        return {txtBankAccount1, labAccountName1, labBankBalance1, labBalType1,
                &FromBankOk,     &FromBankKind,   &FromKindUsed};
    return {txtBankAccount2, labAccountName2, labBankBalance2, labBalType2,
            &ToBankOk,       &ToBankKind,     &ToKindUsed};
}

// Runs at every change of a bank box as well as when the box is checked. The side counts as not
// valid from the start and becomes valid only after the account is found, so an ok flag that is
// true means its kind is set too; openBatch relies on that.
bool frmClientBatchTransfer::txtBankAccount_Validate(int side)
{
    const BankSide b = bankSide(side);
    *b.ok = false;
    b.balType->setText(QStringLiteral("Balance"));
    // Only the current kind is emptied. The last valid one stays in FromKindUsed or ToKindUsed,
    // which the balance checks of Insert and Update read, so a code altered afterwards does not
    // take the kind away from them.
    b.kind->reset();
    const std::optional<posting::BankAccountInfo> bank = Show_Bank_Account(side);
    if (!bank)
        return false;
    *b.kind = bank->kind;
    *b.lastKind = bank->kind;
    b.balType->setText(posting::bankKindName(bank->kind) + QStringLiteral(" Balance"));
    *b.ok = true;
    return true;
}

// Opens the lower part of the window when a bank box is left and both accounts are valid. It runs
// again on a later visit to a bank box, so the frame title and column headings follow a change of
// account kind.
void frmClientBatchTransfer::openBatch(QWidget *left)
{
    if (left == txtTrans1 || left == txtTrans2 || left == txtTransDate)
        return;
    if ((left != txtBankAccount1 && left != txtBankAccount2) || !FromBankOk || !ToBankOk)
        return;
    Frame2->setEnabled(true);
    Frame3->setEnabled(true);
    // Reading the optionals without a test is sound here, because both ok flags were found true
    // above.
    const QString from = posting::bankKindName(*FromBankKind);
    const QString to = posting::bankKindName(*ToBankKind);
    Frame3->setTitle(QStringLiteral("Transfer Details  (") + from + QStringLiteral(" to ") + to +
                     QStringLiteral(")"));
    const QString term = common::MatterTerm;
    Model->setColumns({{posting::GridField::EntryNumber, QString()},
                       {posting::GridField::Matter,
                        QStringLiteral("From ") + term + QStringLiteral(" (") + from + QStringLiteral(")")},
                       {posting::GridField::Reference,
                        QStringLiteral("To ") + term + QStringLiteral(" (") + to + QStringLiteral(")")},
                       {posting::GridField::Gross, QStringLiteral("Amount")}});
    refreshGrid();
    DataGrid1->setEnabled(true);
    // Frame2 was disabled while the focus was moving, so Tab could not choose the date box. The
    // zero timer sets the focus after the present change is over, and having the window as its
    // context cancels it if the window is destroyed first.
    if (left == txtBankAccount2)
        QTimer::singleShot(0, this, [this] { validation()->setFocusTo(txtTransDate); });
}

// Shows the matter beside its box and says whether it was found. For the From side, a found number
// of the full 9 characters is copied to an empty To box; a shorter one is not, as it may still be
// being typed. The copy sets off the To box's change handler, which fills that side's labels and
// cannot copy again, since its side is 1.
bool frmClientBatchTransfer::txtTrans_Validate(int side)
{
    QLineEdit *box = side == 0 ? txtTrans1 : txtTrans2;
    const bool ok = side == 0 ? posting::Show_Matter_Info(txtTrans1, labMatDetails1, labMatBalance1,
                                                          labBalType1, QStringLiteral(" - "))
                              : posting::Show_Matter_Info(txtTrans2, labMatDetails2, labMatBalance2,
                                                          labBalType2, QStringLiteral(" - "));
    // A transfer between the two accounts of one matter needs its number once.
    if (ok && side == 0 && box->text().size() == 9 && txtTrans2->text().isEmpty())
        txtTrans2->setText(box->text());
    return ok;
}

bool frmClientBatchTransfer::txtTransDate_Validate()
{
    // An empty box takes today's date.
    AcceptedDate = platform::os::today();
    // The DateChecked handed over here is the flag Warn_Date looks at before the batch is posted.
    return widgets::Accept_Entry_Date(txtTransDate, AcceptedDate, DateChecked);
}

// Coming to the first box of a line sets the buttons afresh for the present NewEntry, before the
// text is selected.
void frmClientBatchTransfer::gotFocus(QWidget *control)
{
    if (control == txtTrans1)
        Show_Transfer_Status(NewEntry);
    selectOnFocus(control);
}

void frmClientBatchTransfer::Show_Transfer_Status(bool newEntry)
{
    // Nothing is decided here: the buttons follow Batch, newEntry and InsertAllowed as they stand,
    // so a handler that changes one of these has to call this afterwards.
    posting::Show_Entry_Buttons({cmdInsert, cmdUpdate, cmdClear, cmdDelete, labTransStatus}, Batch, newEntry,
                                InsertAllowed, QStringLiteral("Transfer"));
}

// Empties the entry boxes for a new line and leaves the rows of Batch as they are. Other handlers
// end with it, and it is also where the total label is redrawn from TransferTotal.
void frmClientBatchTransfer::cmdClear_Click()
{
    txtTrans1->clear();
    txtTrans2->clear();
    // The labels are cleared after the boxes, because clearing a box runs its matter check, which
    // works on these same labels.
    for (QLabel *l : {labMatDetails1, labMatBalance1, labMatDetails2, labMatBalance2})
        l->clear();
    txtTransGross->setText(QStringLiteral("0.00"));
    labTransferTotal->setText(rt::Format(TransferTotal, QStringLiteral("0.00")));
    NewEntry = true;
    // Focus can go to the matter box only once the window is loaded and the bank accounts have
    // opened Frame3.
    if (isLoaded() && Frame3->isEnabled())
        txtTrans1->setFocus(Qt::OtherFocusReason);
}

// Covers what belongs to one line. The banks, date and reference are common to the batch and are
// checked by Check_Transfer_Batch at posting.
bool frmClientBatchTransfer::Check_Transfer_Line()
{
    QString warnings;
    Warn_Matter(warnings, 0);
    Warn_Matter(warnings, 1);
    Warn_Amount(warnings);
    return posting::No_Entry_Warnings(warnings);
}

// Writes the entry boxes into the row Batch stands on, so the caller must have moved there and
// passed Check_Transfer_Line first. The To matter travels in the row's Reference field; the
// reference typed for the batch is handed over at posting instead.
void frmClientBatchTransfer::saveRow()
{
    posting::BatchRow entry;
    entry.Matter = txtTrans1->text();
    // Not the transaction date: that one comes from txtTransDate when the batch is posted.
    entry.Date = platform::os::today();
    entry.Reference = txtTrans2->text();
    // Gross and net are the same amount, as a transfer has no VAT split.
    entry.Gross = entry.Net = rt::CCur(txtTransGross->text());
    entry.VatCode = QStringLiteral("0");
    posting::Save_Batch_Row(Batch, entry, kTransferBatchSize);
}

// Adds the boxes as a new line if the checks pass and a row is free. On a refusal the boxes keep
// what was typed, since cmdClear_Click is called only after a row has been saved.
void frmClientBatchTransfer::cmdInsert_Click()
{
    // The checks and questions go by the balances as they stand now.
    Refresh_Balances();
    // The amount is worked out before the line is checked, so text that is not a number becomes 0
    // here instead of reaching CCur; Check_Transfer_Line then warns of it.
    const Currency amount =
        rt::CCur(rt::IsNumeric(txtTransGross->text()) ? txtTransGross->text() : QStringLiteral("0"));
    // The balance check comes second, so its questions are put only for a line that is complete.
    // The 0 stands where cmdUpdate_Click passes the number of the row being edited.
    if (Check_Transfer_Line() &&
        posting::Check_Transfer_Balances(Batch, txtTrans1->text(), txtTrans2->text(), amount, 0,
                                         FromKindUsed.value_or(BankKind::Office),
                                         ToKindUsed.value_or(BankKind::Client))) {
        // A negative answer means the batch is full, and nothing is added.
        const int free = Batch.firstFreeRow();
        if (free >= 0) {
            Batch.moveTo(free);
            saveRow();
            // The row just written has the last number of the batch, so a further Insert is not
            // offered.
            if (Batch.current().EntryNumber == kTransferBatchSize)
                InsertAllowed = false;
            TransferTotal += Batch.current().Gross;
            // The two bank accounts hold for all lines and this one was checked against them, so
            // they may no longer be changed.
            Frame1->setEnabled(false);
            refreshGrid();
            cmdClear_Click();
        }
    }
    txtTrans1->setFocus(Qt::OtherFocusReason);
    Show_Transfer_Status(NewEntry);
}

// Brings a row back into the boxes for editing. Reference goes to the To matter box, the reverse
// of saveRow, and Batch stays on the row for Update or Delete to act on.
void frmClientBatchTransfer::DataGrid1_DblClick()
{
    if (posting::Open_Batch_Row(DataGrid1, Batch, NewEntry)) {
        // A copy is taken, so the values hold while setting the boxes runs their checks.
        const posting::BatchRow row = Batch.current();
        txtTrans1->setText(row.Matter);
        txtTrans2->setText(row.Reference);
        txtTransGross->setText(rt::Format(row.Gross, QStringLiteral("0.00")));
        // The total leaves the edited row out until it is written back or deleted.
        TransferTotal -= row.Gross;
    }
    txtTrans1->setFocus(Qt::OtherFocusReason);
    Show_Transfer_Status(NewEntry);
}

// Writes the edited line back over its own row, and does nothing unless a row has been opened. As
// opening took the old amount out of the total, the new one is simply added: with a total of 300,
// a row of 100 leaves 200 when opened and 350 when saved as 150.
void frmClientBatchTransfer::cmdUpdate_Click()
{
    if (Batch.atEnd() || NewEntry)
        return;
    Refresh_Balances();
    // The row's number tells the balance check which entry of the batch these boxes replace.
    const int entry = Batch.current().EntryNumber;
    const Currency amount =
        rt::CCur(rt::IsNumeric(txtTransGross->text()) ? txtTransGross->text() : QStringLiteral("0"));
    if (Check_Transfer_Line() &&
        posting::Check_Transfer_Balances(Batch, txtTrans1->text(), txtTrans2->text(), amount, entry,
                                         FromKindUsed.value_or(BankKind::Office),
                                         ToKindUsed.value_or(BankKind::Client))) {
        saveRow();
        TransferTotal += Batch.current().Gross;
        DataGrid1->setEnabled(true);
        refreshGrid();
        // This follows the change to TransferTotal, because it redraws the total label and ends
        // the edit by setting NewEntry.
        cmdClear_Click();
    }
    txtTrans1->setFocus(Qt::OtherFocusReason);
    Show_Transfer_Status(NewEntry);
}

// Removes the opened row. TransferTotal is not touched, since DataGrid1_DblClick has already taken
// the amount out.
void frmClientBatchTransfer::cmdDelete_Click()
{
    if (NewEntry)
        return;
    DataGrid1->setEnabled(true);
    NewEntry = true;
    posting::Delete_Batch_Row(Batch, kTransferBatchSize);
    // A row has just been freed, so Insert can be offered again even if the batch was full.
    InsertAllowed = true;
    // Drops the reasons that an earlier posting attached to the rows it left behind.
    Model->setReasons({});
    refreshGrid();
    cmdClear_Click();
    txtTrans1->setFocus(Qt::OtherFocusReason);
    Show_Transfer_Status(NewEntry);
}

bool frmClientBatchTransfer::Batch_Has_Entries()
{
    const bool any = Batch.usedRows() > 0;
    // Besides giving its answer, this puts Batch back on its first row, even when there are no
    // entries.
    Batch.moveFirst();
    return any;
}

bool frmClientBatchTransfer::Check_Transfer_Batch()
{
    QString warnings;
    Warn_Bank(warnings, 0);
    Warn_Bank(warnings, 1);
    Warn_Date(warnings);
    // Spaces alone do not count as a reference. The details may be left empty, as nothing here
    // asks for them.
    if (txtTransRef->text().trimmed().isEmpty())
        warnings += QStringLiteral("    You must enter a transaction reference for the batch.") + rt::vbCrLf;
    return posting::No_Entry_Warnings(warnings);
}

// Hands the rows and the values common to them to the posting code and keeps the outcome in
// LastResult for cmdUpdateLedgers_Click. The posting:: prefix is needed, because the bare name is
// this method itself.
void frmClientBatchTransfer::Post_Batch_Transfers()
{
    LastResult = posting::Post_Batch_Transfers(
        Batch, {txtBankAccount1->text(), txtBankAccount2->text(),
                rt::parseDate(txtTransDate->text()).value_or(platform::os::today()), txtTransRef->text(),
                txtTransDetails->text()});
}

// Posts the batch in a fixed order: entries and rights, fresh balances, the common values, the
// user's confirmation, and then a line typed but not inserted. Any of the tests can end it with
// the batch unchanged.
void frmClientBatchTransfer::cmdUpdateLedgers_Click()
{
    if (!Batch_Has_Entries() || !Client_Entry_Allowed())
        return;
    Refresh_Balances();
    if (!Check_Transfer_Batch())
        return;
    if (MsgBox(QStringLiteral("Are you sure you want to update the ledgers?"), MsgButtons::vbYesNo,
               MsgIcon::vbQuestion, QStringLiteral("Confirm.")) != MsgResult::vbYes)
        return;
    // cmdClear_Click leaves 0.00 in the amount box, so another figure there suggests a line that
    // was never inserted and would be missed by the posting.
    if (!posting::Check_Pending_Entry(txtTransGross->text()))
        return;
    // The grid is closed to editing while the rows are being posted, and opened again once the
    // remaining rows are settled.
    DataGrid1->setEnabled(false);
    Post_Batch_Transfers();
    const posting::BatchResult &result = *LastResult;
    // After a Fatal outcome the window is left as it is and nothing is reported. The test for an
    // empty list must come before last(), which needs at least one row.
    if (result.stopped && !result.rows.isEmpty() && result.rows.last().outcome == posting::RowOutcome::Fatal)
        return;
    // What was not posted stays in the grid with its reason, and the window offers it again.
    const posting::RowsNotPosted left = posting::Keep_Rows_Not_Posted(Batch, result, kTransferBatchSize);
    Model->setReasons(left.reasons);
    // The total is counted afresh because posted rows have left the batch: of rows of 100, 50 and
    // 25 with the first one posted, 75 remains.
    TransferTotal = Currency();
    for (const posting::BatchRow &row : Batch.rows())
        if (row.used())
            TransferTotal += row.Gross;
    // Posting may have emptied rows in a full batch, so Insert is allowed again if one is free.
    InsertAllowed = Batch.firstFreeRow() >= 0;
    NewEntry = true;
    DataGrid1->setEnabled(true);
    refreshGrid();
    cmdClear_Click();
    Show_Transfer_Status(NewEntry);
    // Reported after the grid and total are redrawn, so the user reads the message with the
    // remaining rows in view.
    posting::Report_Rows_Not_Posted(result, left);
    // Rows left by a fault keep the window open, asking nothing: they are posted again from here (a row in
    // doubt asks the server first). After a Cancel at a locked table the window closes, asking first.
    if (!left.faulted && !posting::Batch_Row_In_Doubt(Batch))
        unload(ui::UnloadMode::Code);
}

void frmClientBatchTransfer::refreshGrid()
{
    Model->refresh();
    // The widths are set again after each refresh, so they hold whatever the refresh did to the
    // columns.
    sizeGridColumns();
}

} // namespace clientledger
