/*
 * Pays a supplier from a bank or petty cash account and spreads the payment over the supplier's
 * open items. Choosing a supplier loads Items and takes the supplier's mark; if either fails, the
 * payment is reset. A double click opens one line, cmdUpdate stores its payment, and
 * cmdUpdateLedgers checks the whole and passes it to Post_Allocation. AllocatedTotal carries the
 * payments stored so far, less that of a line being edited; the grid and the ledger button are
 * disabled during the edit. The mark named in LockedSupplier is given up after posting, on
 * changing supplier and on closing.
 */
#include "suppliers/windows/frmCreditorAllocPayment.h"

#include "common/DataConnection.h"
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "common/RecordLookups.h"
#include "platform/db/Connection.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Change.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/EntryBatch.h"
#include "posting/QuickDescriptions.h"
#include "posting/windows/AccountPanels.h"
#include "posting/windows/PostingAllowed.h"
#include "posting/windows/frmQuickList.h"
#include "settings/windows/frmPayeeList.h"
#include "suppliers/SupplierLedger.h"
#include "suppliers/windows/SupplierEntry.h"
#include "suppliers/windows/SupplierWindows.h"
#include "suppliers/windows/frmCreditorList.h"
#include "widgets/ColumnFit.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"
#include "widgets/frmMonthView.h"
#include "widgets/frmNominalList.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace suppliers {

namespace rt = platform::runtime;
namespace ui = platform::ui;
using platform::runtime::Currency;
using namespace ui::boxes;

namespace {

// No thousands separator, unlike the "#,##0.00" used for the outstanding column and the allocated
// total: 1234.5 shows as "1234.50" in the boxes that are read back.
const QString kAmount = QStringLiteral("0.00");
const QString kCaption = QStringLiteral("Supplier Payment/Allocation ");

QString shown(Currency c)
{
    return rt::Format(c, kAmount);
}

// Open items may be negative, so limits are compared by size, with the sign tested separately.
Currency absolute(Currency c)
{
    return c.isNegative() ? -c : c;
}

// True for Yes alone. No is the default button, so pressing Enter by habit does not take over
// another user's supplier.
bool continuePastMark(const QString &mark)
{
    return MsgBox(
               QStringLiteral("The select supplier is currently locked by user  ") + mark +
                   QStringLiteral(".\r\nIf you continue you could cause a corruption in the system.\r\n\r\n"
                                  "Do you want to continue?"),
               MsgButtons::vbYesNo, MsgIcon::vbCritical, QStringLiteral("Warning!!!!"),
               ui::MsgDefault::vbDefaultButton2) == MsgResult::vbYes;
}

} // namespace

// The open items as the grid shows them: date, number, reference, details, type, outstanding, payment.
class OpenItemsModel : public QAbstractTableModel
{
public:
    OpenItemsModel(const QVector<OpenItem> &items, QObject *parent)
        : QAbstractTableModel(parent), m_items(items)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat table: Qt asks for the children of a row too, and the answer there has to be
        // zero.
        return parent.isValid() ? 0 : int(m_items.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 7; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Items can be emptied before the view is told, as Form_Unload does, so a row past the end
        // gives an empty value instead of reading outside the list.
        if (!index.isValid() || index.row() >= m_items.size())
            return {};
        if (role == Qt::TextAlignmentRole && index.column() >= 5)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::ToolTipRole)
            return QStringLiteral("Double click a transaction to allocate");
        if (role != Qt::DisplayRole)
            return {};
        const OpenItem &item = m_items.at(index.row());
        // The column numbers are shared with the captions in headerData, the count of 7 above, the
        // right alignment from column 5 and the stretched column 3 set by the window. A column
        // added or moved has to be changed in those places together.
        switch (index.column()) {
        case 0:
            return item.date.toString(QStringLiteral("dd/MM/yyyy"));
        case 1:
            return QString::number(item.number);
        case 2:
            return item.reference;
        case 3:
            return item.details;
        case 4:
            return item.type;
        case 5:
            return rt::Format(item.outstanding, QStringLiteral("#,##0.00"));
        case 6:
            return shown(item.payment);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The range test below keeps the section within these seven captions.
        static const char *const captions[] = {"Date", "Number",     "Reference", "Details",
                                               "TT",   "Amount O/s", "Payment"};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 6)
            return {};
        return QString::fromLatin1(captions[section]);
    }
    // Called after the list has already changed, so nothing stands between begin and end. The
    // reset makes the view read everything again and drops its current row and selection.
    void refresh()
    {
        beginResetModel();
        endResetModel();
    }

private:
    // A reference to the window's own list, not a copy: an edit to Items is visible here at once,
    // but the grid repaints reliably only after refresh(). The list has to outlive the use of the
    // model.
    const QVector<OpenItem> &m_items;
};

frmCreditorAllocPayment::frmCreditorAllocPayment() : Form(nullptr)
{
    using widgets::button;
    using widgets::lineBox;
    using widgets::panelLabel;
    Frame1 = widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Payment Details"));
    // The helpers' return order decides which member receives which control. The remaining setup
    // uses these pointers, so the controls are created first.
    std::tie(txtNomAccount, cmdNominalList, labAccountName, labNomBalance) =
        Make_Payment_Account_Boxes(Frame1);
    std::tie(txtTrans, cmdCreditorList, labDetails, labBalance) = Make_Supplier_Boxes(Frame1, "labDetails");
    std::tie(txtTransDate, cmdTransDate, txtTransRef, txtTransDetails) = Make_Entry_Details(Frame1);
    cmdQuickDes = button(Frame1, "cmdQuickDes", QStringLiteral("..."), QStringLiteral("Recent details list"));
    labPayee = widgets::label(Frame1, "labPayee", QStringLiteral("Payee"));
    txtPayee = lineBox(Frame1, "txtPayee", 40);
    cmdPayee = button(Frame1, "cmdPayee", QStringLiteral("..."), QStringLiteral("Payee list"));
    txtTransGross = lineBox(Frame1, "txtTransGross", 12);
    Frame2 = widgets::named<QGroupBox>(this, "Frame2", QStringLiteral("Unallocated Transactions"));
    DataGrid1 = widgets::named<QTableView>(Frame2, "DataGrid1");
    labAmtAllocated = panelLabel(Frame2, "labAmtAllocated");
    labUnallocatedAmt = panelLabel(Frame2, "labUnallocatedAmt");
    Frame3 = widgets::named<QGroupBox>(this, "Frame3", QStringLiteral("Allocate"));
    labUnDate = panelLabel(Frame3, "labUnDate");
    labUnRef = panelLabel(Frame3, "labUnRef");
    labUnDetails = panelLabel(Frame3, "labUnDetails");
    labUnType = panelLabel(Frame3, "labUnType");
    labUnOs = panelLabel(Frame3, "labUnOs");
    txtUnPay = lineBox(Frame3, "txtUnPay", 12);
    cmdPayFull = button(Frame3, "cmdPayFull", QStringLiteral("&Pay in full"), QStringLiteral("Pay in full"));
    cmdUpdate = button(Frame3, "cmdUpdate", QStringLiteral("&Update"), QStringLiteral("Update transaction"));
    cmdUpdateLedgers = button(this, "cmdUpdateLedgers", QStringLiteral("Update &Ledgers"),
                              QStringLiteral("Update ledger with transaction"));
    cmdAbandon =
        button(this, "cmdAbandon", QStringLiteral("&Abandon"), QStringLiteral("Dont update ledger and exit"));

    for (QLabel *amount : {labAmtAllocated, labUnallocatedAmt, labUnOs})
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLineEdit *amount : {txtTransGross, txtUnPay})
        amount->setAlignment(Qt::AlignRight);

    auto *g = new QGridLayout(Frame1);
    auto text = [this](const char *t) { return new QLabel(QString::fromLatin1(t), Frame1); };
    g->addWidget(text("Bank/Petty Cash Account"), 0, 0);
    g->addWidget(txtNomAccount, 0, 1);
    g->addWidget(cmdNominalList, 0, 2);
    g->addWidget(labAccountName, 0, 3, 1, 2);
    g->addWidget(labNomBalance, 0, 5);
    g->addWidget(text("Supplier"), 1, 0);
    g->addWidget(txtTrans, 1, 1);
    g->addWidget(cmdCreditorList, 1, 2);
    g->addWidget(labDetails, 1, 3, 1, 2);
    g->addWidget(labBalance, 1, 5);
    g->addWidget(text("Date"), 2, 0);
    g->addWidget(txtTransDate, 2, 1);
    g->addWidget(cmdTransDate, 2, 2);
    g->addWidget(text("Ref."), 2, 3);
    g->addWidget(txtTransRef, 2, 4);
    g->addWidget(text("Details"), 3, 0);
    g->addWidget(txtTransDetails, 3, 1, 1, 4);
    g->addWidget(cmdQuickDes, 3, 5, Qt::AlignLeft);
    g->addWidget(labPayee, 4, 0);
    g->addWidget(txtPayee, 4, 1, 1, 4);
    g->addWidget(cmdPayee, 4, 5, Qt::AlignLeft);
    g->addWidget(text("Payment Amount"), 5, 0);
    g->addWidget(txtTransGross, 5, 1);
    g->setColumnStretch(4, 1);
    labAccountName->setMinimumWidth(220);
    labNomBalance->setMinimumWidth(120);

    auto *list = new QVBoxLayout(Frame2);
    list->addWidget(DataGrid1);
    auto *totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("Allocated"), Frame2));
    totals->addWidget(labAmtAllocated);
    totals->addWidget(new QLabel(QStringLiteral("UnAllocated"), Frame2));
    totals->addWidget(labUnallocatedAmt);
    labAmtAllocated->setMinimumWidth(100);
    labUnallocatedAmt->setMinimumWidth(100);
    list->addLayout(totals);

    auto *a = new QGridLayout(Frame3);
    widgets::gridRow(a, 0,
                     {labUnDate, labUnRef, labUnDetails, labUnType, new QLabel(QStringLiteral("O/s"), Frame3),
                      labUnOs, new QLabel(QStringLiteral("Pay."), Frame3), txtUnPay, cmdPayFull, cmdUpdate});
    a->setColumnStretch(2, 1);
    labUnOs->setMinimumWidth(90);
    labUnDate->setMinimumWidth(80);
    labUnRef->setMinimumWidth(80);
    labUnType->setMinimumWidth(30);
    // The picker buttons keep the width of their three dots.
    for (QPushButton *picker : {cmdNominalList, cmdCreditorList, cmdTransDate, cmdQuickDes, cmdPayee})
        picker->setFixedWidth(picker->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2, 1);
    layout->addWidget(Frame3);
    layout->addLayout(widgets::buttonRow({}, {cmdUpdateLedgers, cmdAbandon}));

    // Bound to the member Items for the window's life; later loads assign to that same member
    // rather than giving the model a new list.
    Model = new OpenItemsModel(Items, this);
    DataGrid1->setModel(Model);
    DataGrid1->setToolTip(QStringLiteral("Double click a transaction to allocate"));
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid1->verticalHeader()->hide();
    // The details take what the figures leave: the payment, last, is never pushed out of sight.
    DataGrid1->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);

    // These two buttons take the focus by mouse click, so Tab passes from box to box without
    // stopping at them.
    for (QWidget *noStop : std::initializer_list<QWidget *>{cmdQuickDes, cmdPayee})
        noStop->setFocusPolicy(Qt::ClickFocus);
    widgets::filterKeys(txtTransGross, widgets::KeyFilter::CurrencyOnly);
    widgets::filterKeys(txtUnPay, widgets::KeyFilter::CurrencyOnly);
    ui::ValidationModel *model = validation();
    model->setCheck(txtNomAccount, [this] { return txtNomAccount_Validate(); });
    model->setCheck(txtTrans, [this] { return txtTrans_Validate(); });
    model->setCheck(txtTransDate, [this] { return txtTransDate_Validate(); });
    model->setCheck(txtTransGross, [this] { return txtTransGross_Validate(); });
    model->setCheck(txtUnPay, [this] { return txtUnPay_Validate(); });
    model->attachPicker(txtNomAccount, cmdNominalList);
    model->attachPicker(txtTrans, cmdCreditorList);
    model->attachPicker(txtTransDate, cmdTransDate);
    // Lets the user abandon the payment while a box still holds a value its check refuses.
    ui::setCausesValidation(cmdAbandon, false);
    model->setCancelButton(cmdAbandon);
    ui::onChange(txtNomAccount, this, [this] { txtNomAccount_Validate(); });
    // A supplier is acted on at six characters, because the check queries the table and takes a
    // mark. Deleting one character therefore leaves the items and the mark in place until the box
    // is left. The false keeps the "nothing to pay" message away while typing.
    ui::onChange(txtTrans, this, [this] {
        if (txtTrans->text().size() == 6)
            txtTrans_Validate(false);
    });
    on(cmdNominalList, &QPushButton::clicked, [this] {
        widgets::frmNominalList::open(txtNomAccount, {QStringLiteral("7650"), QStringLiteral("7810"), false});
    });
    on(cmdCreditorList, &QPushButton::clicked, [this] { frmCreditorList::open(txtTrans); });
    on(cmdTransDate, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtTransDate); });
    on(cmdQuickDes, &QPushButton::clicked,
       [this] { posting::frmQuickList::open(txtTransDetails, QStringLiteral("SLPY")); });
    on(cmdPayee, &QPushButton::clicked, [this] { settings::frmPayeeList::open(txtPayee); });
    on(DataGrid1, &QTableView::doubleClicked, [this] { DataGrid1_DblClick(); });
    on(cmdPayFull, &QPushButton::clicked, &frmCreditorAllocPayment::cmdPayFull_Click);
    on(cmdUpdate, &QPushButton::clicked, &frmCreditorAllocPayment::cmdUpdate_Click);
    on(cmdUpdateLedgers, &QPushButton::clicked, &frmCreditorAllocPayment::cmdUpdateLedgers_Click);
    on(cmdAbandon, &QPushButton::clicked, [this] { unload(); });
}

frmCreditorAllocPayment::~frmCreditorAllocPayment() = default;

bool frmCreditorAllocPayment::mayPost() const
{
    // The window checks the right and the period itself, whatever opened it.
    return mayPostSupplierEntry();
}

bool frmCreditorAllocPayment::Form_Load()
{
    if (!mayPost())
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    setWindowTitle(kCaption);
    resize(widgets::pixelsFromTwipsX(this, 10500), widgets::pixelsFromTwipsY(this, 7350));
    EntryDate = platform::os::today();
    txtTransDate->setText(rt::CStr(EntryDate));
    txtTransGross->setText(kAmount);
    labAmtAllocated->setText(kAmount);
    labUnallocatedAmt->setText(kAmount);
    // The payee belongs to cheque printing. The same flag guards the code that fills, clears or
    // enables the box, so a hidden box is left alone there.
    for (QWidget *w : std::initializer_list<QWidget *>{labPayee, txtPayee, cmdPayee})
        w->setVisible(common::ChequePrintingOn);
    Clear_Allocation_Line();
    refreshGrid();
    // Comes last because filling the box can run its change handler, which sets the details and
    // the payee state over the cleared window.
    txtNomAccount->setText(common::Get_Default_Office_Bank());
    return true;
}

void frmCreditorAllocPayment::Form_QueryUnload(bool &cancel, ui::UnloadMode)
{
    // The supplier box decides whether there is anything to lose; with it empty, or when the whole
    // program is quitting, the window closes without a question.
    if (common::QuitRequested || txtTrans->text().isEmpty())
        return;
    cancel = posting::Keep_Entry(*this, QStringLiteral("Are you sure you want to abandon this payment?"));
}

void frmCreditorAllocPayment::Form_Unload()
{
    widgets::Save_Window_Place(*this, common::CreditorAllocPaymentPlace);
    // Closing has to give up the mark, or the supplier would go on showing as locked to the other
    // users after this window is gone.
    Unlock_Supplier();
    Items.clear();
}

bool frmCreditorAllocPayment::txtNomAccount_Validate()
{
    // The caption doubles as the place for account warnings, so an earlier warning is wiped before
    // the account is judged again.
    setWindowTitle(kCaption);
    const QString code = txtNomAccount->text();
    if (!Show_Payment_Account(txtNomAccount, labAccountName, labNomBalance, balanceText)) {
        // Shorter text is taken as still being typed: "76" is refused silently, while four
        // characters that fail get the warning.
        if (code.size() == 4)
            setWindowTitle(kCaption + QStringLiteral("(Invalid or Closed Account)"));
        return false;
    }
    const PaymentAccount kind = paymentAccountOf(code);
    bool accepted = true;
    if (kind == PaymentAccount::OfficeBank) {
        PaymentType = posting::TransType::BankPayment;
        DefaultDetails = QStringLiteral("Bank Payment Supplier");
        if (common::ChequePrintingOn) {
            txtPayee->setEnabled(true);
            cmdPayee->setEnabled(true);
        }
    } else if (kind == PaymentAccount::PettyCash) {
        PaymentType = posting::TransType::PettyCashPayment;
        DefaultDetails = QStringLiteral("Petty Cash Payment Supplier");
        if (common::ChequePrintingOn) {
            // A petty cash payment carries no payee. The disabled box also stops txtTrans_Validate
            // from filling in the supplier's name.
            txtPayee->clear();
            txtPayee->setEnabled(false);
            cmdPayee->setEnabled(false);
        }
    } else {
        ui::Beep();
        setWindowTitle(kCaption + QStringLiteral("(Invalid Account)"));
        accepted = false;
    }
    txtTransDetails->setText(DefaultDetails);
    return accepted;
}

void frmCreditorAllocPayment::Lock_Supplier(const QString &supplier, const QString &heldBy)
{
    // The mark is taken over the holder last read. If that fails, LockedSupplier stays empty,
    // which is what the loop in txtTrans_Validate looks at before trying again.
    if (Take_Supplier_Mark(common::DataConnection, supplier, heldBy))
        LockedSupplier = supplier;
}

void frmCreditorAllocPayment::Unlock_Supplier()
{
    // Only this window's own mark is released; another user's stays.
    Release_Supplier_Mark(common::DataConnection, LockedSupplier);
    LockedSupplier.clear();
}

bool frmCreditorAllocPayment::loadUnallocated(const QString &supplier)
{
    // The total starts from zero with the new list, since allocations made for the previous
    // supplier do not carry over. PaymentAmount is left alone, so an amount already typed survives
    // the load.
    AllocatedTotal = Currency();
    labAmtAllocated->setText(kAmount);
    Clear_Allocation_Line();
    Items = Load_Unallocated(common::DataConnection, supplier);
    // -1 stands for no line, and the editing methods return early on it. Setting 0 does not open
    // the first line: the edit frame stays disabled until openLine runs.
    CurrentLine = Items.isEmpty() ? -1 : 0;
    refreshGrid();
    return !Items.isEmpty();
}

bool frmCreditorAllocPayment::txtTrans_Validate(bool tell)
{
    const QString code = txtTrans->text();
    // This supplier is already loaded and marked. Going on would release the mark and reload the
    // items, losing the payments entered against them.
    if (code == LockedSupplier && !code.isEmpty())
        return true;
    // With nothing typed and no mark held there is nothing to undo, so an empty box may be left.
    if (code.isEmpty() && LockedSupplier.isEmpty())
        return true;
    labDetails->clear();
    labBalance->clear();
    // The old mark goes before a new one is sought, so the window does not hold two suppliers at
    // once.
    Unlock_Supplier();
    bool accepted = false;
    if (code.size() == 6) {
        const platform::db::Recordset found = common::DataConnection.query(
            QStringLiteral("SELECT Reference,Name,Balance,CreditorLocked FROM Creditors WHERE Reference "
                           "COLLATE NOCASE = ? COLLATE NOCASE"),
            {code});
        if (!found.eof()) {
            labDetails->setText(found.text(QStringLiteral("Name")));
            labBalance->setText(balanceText(found.currency(QStringLiteral("Balance"))));
            if (common::ChequePrintingOn && txtPayee->isEnabled())
                txtPayee->setText(found.text(QStringLiteral("Name")));
            if (loadUnallocated(code)) {
                // The mark is taken only over the holder read, so a workstation that took it meanwhile is
                // asked about as well.
                QString mark = found.text(QStringLiteral("CreditorLocked"));
                // For a free supplier the mark is empty, the first pass takes it and the loop
                // ends. If another workstation gets in between, the attempt fails, the mark is
                // read again and the second pass asks about the new holder. Answering No stops the
                // loop, and three failed passes count as a refusal.
                for (int tries = 0; tries < 3 && LockedSupplier.isEmpty(); ++tries) {
                    if (!mark.isEmpty() && !continuePastMark(mark))
                        break;
                    Lock_Supplier(code, mark);
                    mark = supplierMark(common::DataConnection, code);
                }
                accepted = !LockedSupplier.isEmpty();
            } else if (tell) {
                // Refused, so the focus stays: the cashier is told why rather than left guessing.
                MsgBox(QStringLiteral("Supplier ") + code +
                           QStringLiteral(" has nothing to pay or allocate."),
                       MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Warning!!!"));
            }
        }
    }
    // A refusal must not leave items on screen that could be allocated without the mark, for
    // example when they were loaded and the user then declined to continue. The typed supplier
    // reference stays for correction.
    if (!accepted)
        Reset_Payment();
    return accepted;
}

bool frmCreditorAllocPayment::txtTransDate_Validate()
{
    return widgets::Accept_Entry_Date(txtTransDate, EntryDate, DateChecked);
}

bool frmCreditorAllocPayment::txtTransGross_Validate()
{
    if (!rt::IsNumeric(txtTransGross->text()))
        return false;
    // The figure the rest of the window works with is taken here, when the box's check runs, and
    // not on each keystroke.
    PaymentAmount = rt::CCur(txtTransGross->text());
    // The amount cannot drop below what is already allocated: with 150.00 allocated, typing 100.00
    // brings the message and puts 150.00 back. The corrected value is accepted, so the focus may
    // move on.
    if (AllocatedTotal > PaymentAmount) {
        MsgBox(QStringLiteral("Payment amount cannot me less that amount allocated."), MsgButtons::vbOKOnly,
               MsgIcon::vbCritical, QStringLiteral("Warning!!!"));
        PaymentAmount = AllocatedTotal;
    }
    txtTransGross->setText(shown(PaymentAmount));
    showTotals();
    return true;
}

void frmCreditorAllocPayment::showTotals()
{
    labAmtAllocated->setText(rt::Format(AllocatedTotal, QStringLiteral("#,##0.00")));
    // May go negative while the allocations run ahead of the payment: a payment of 0.00 with 50.00
    // allocated shows -50.00. Check_Entry refuses to post in that state.
    UnallocatedAmount = PaymentAmount - AllocatedTotal;
    labUnallocatedAmt->setText(shown(UnallocatedAmount));
}

void frmCreditorAllocPayment::openLine(int row)
{
    // Rows outside the list are ignored, so the line indexed below exists.
    if (row < 0 || row >= Items.size())
        return;
    CurrentLine = row;
    const OpenItem &item = Items.at(row);
    labUnDate->setText(item.date.toString(QStringLiteral("dd/MM/yyyy")));
    labUnRef->setText(item.reference);
    labUnDetails->setText(item.details);
    labUnType->setText(item.type);
    labUnOs->setText(shown(item.outstanding));
    txtUnPay->setText(shown(item.payment));
    // The line's earlier payment leaves the total while it is edited. With 150.00 allocated, 50.00
    // of it here, the total falls to 100.00; storing 70.00 in cmdUpdate then makes it 170.00
    // rather than 220.00.
    AllocatedTotal = AllocatedTotal - item.payment;
    // A second line opened now would take its payment out of the total too, and posting would use
    // a total that lacks this line. Both ways stay shut until cmdUpdate or Reset_Payment opens
    // them again.
    DataGrid1->setEnabled(false);
    cmdUpdateLedgers->setEnabled(false);
    // Enabled before the focus is set, because a widget in a disabled frame cannot take it.
    Frame3->setEnabled(true);
    txtUnPay->setFocus(Qt::OtherFocusReason);
}

void frmCreditorAllocPayment::DataGrid1_DblClick()
{
    const QModelIndex index = DataGrid1->currentIndex();
    if (index.isValid())
        openLine(index.row());
}

bool frmCreditorAllocPayment::txtUnPay_Validate()
{
    if (!rt::IsNumeric(txtUnPay->text()))
        return false;
    // With no line chosen there is no outstanding amount to compare with, so a number is enough.
    if (CurrentLine < 0)
        return true;
    const OpenItem &item = Items.at(CurrentLine);
    Currency v = rt::CCur(txtUnPay->text());
    // Lets the user type a plain figure for an item that lowers what is owed: against -40.00
    // outstanding, 40 becomes -40.00. A minus typed by the user is kept as it is.
    if (v > Currency() && !raisesWhatIsOwed(item.type))
        v = -v;
    txtUnPay->setText(shown(v));
    // Checked whatever the sign typed: a value shown negative must not pass over the open amount either, nor
    // carry the other sign than the line's.
    const bool wrongSign = !v.isZero() && v.isNegative() != item.outstanding.isNegative();
    // Against 100.00 outstanding, 120 is too large and -20 has the wrong sign; against -40.00,
    // typing 50 becomes -50.00 and is too large. Zero passes both tests and is the way to take an
    // allocation off a line.
    if (absolute(v) > absolute(item.outstanding) || wrongSign) {
        MsgBox(QStringLiteral("Payment cannot be greater than the outstanding amount."), MsgButtons::vbOKOnly,
               MsgIcon::vbCritical, QStringLiteral("Warning!!!"));
        return false;
    }
    return true;
}

void frmCreditorAllocPayment::cmdPayFull_Click()
{
    if (CurrentLine < 0)
        return;
    const OpenItem &item = Items.at(CurrentLine);
    // Fills the box when the unallocated part of the payment covers the line. With 200.00 to pay
    // and 150.00 allocated, 50.00 is left: an item of 45.00 is filled in, one of 60.00 leaves the
    // box unchanged. The line's own earlier payment is already out of the total, and nothing is
    // stored until cmdUpdate.
    if (item.outstanding <= PaymentAmount - AllocatedTotal)
        txtUnPay->setText(shown(item.outstanding));
}

void frmCreditorAllocPayment::cmdUpdate_Click()
{
    if (CurrentLine < 0)
        return;
    // The check runs again here, so a refused figure cannot reach the list; the line stays open
    // and the focus returns to the box.
    if (!txtUnPay_Validate()) {
        txtUnPay->setFocus(Qt::OtherFocusReason);
        return;
    }
    OpenItem &item = Items[CurrentLine];
    item.payment = rt::CCur(txtUnPay->text());
    // The counterpart of the subtraction in openLine. The two have to stay paired, or the total
    // drifts away from the payments in the list.
    AllocatedTotal = AllocatedTotal + item.payment;
    showTotals();
    Clear_Allocation_Line();
    DataGrid1->setEnabled(true);
    cmdUpdateLedgers->setEnabled(true);
    refreshGrid();
}

bool frmCreditorAllocPayment::Check_Entry()
{
    QString warnings;
    const QString account = txtNomAccount->text();
    if (common::DataConnection
            .query(QStringLiteral("SELECT Code FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
                   {account})
            .eof())
        warnings += QStringLiteral("     Selected Bank Account code does not exist. \r\n");
    else if (paymentAccountOf(account) == PaymentAccount::None)
        warnings += QStringLiteral("     Not a valid Bank/Petty Cash account.\r\n");
    if (!supplierExists(common::DataConnection, txtTrans->text()))
        warnings += QStringLiteral("     You have not entered a valid Supplier Reference.\r\n");
    // Needed because storing a line does not compare the total with the payment; the user may
    // allocate first and enter the amount later.
    if (AllocatedTotal > PaymentAmount)
        warnings += QStringLiteral("    Allocated amount is greater than the payment amount.\r\n");
    // A payment of zero is allowed and needs no date: an invoice of 100.00 can be set against a
    // credit of -100.00, giving 0.00 allocated and 0.00 paid.
    if (PaymentAmount > Currency()) {
        const std::optional<QDate> date = rt::parseDate(txtTransDate->text(), rt::DateFloor::From1753);
        if (txtTransDate->text().isEmpty() || !date)
            warnings += QStringLiteral("    You have not entered a transaction date.\r\n");
        else if (!DateChecked && !common::Check_Trans_Date(*date))
            warnings += QStringLiteral("    Transaction date warning.\r\n");
    }
    return posting::No_Entry_Warnings(warnings);
}

void frmCreditorAllocPayment::Form_Activate()
{
    // Balances may have moved while the user worked in another window, so they are read again on
    // return.
    Refresh_Balances();
}

void frmCreditorAllocPayment::Refresh_Balances()
{
    posting::Refresh_Nominal_Balance(txtNomAccount, labNomBalance);
    posting::Refresh_Supplier_Balance(txtTrans, labBalance);
}

void frmCreditorAllocPayment::cmdUpdateLedgers_Click()
{
    if (!mayPost())
        return;
    // The checks and questions go by the balances as they stand now.
    Refresh_Balances();
    bool go = true;
    // Below zero means the credits chosen exceed the invoices, and there is no payment to make.
    // Money left over, such as 500.00 paid with 450.00 allocated, is put to the user as a
    // question. Equal figures pass without one.
    if (AllocatedTotal < Currency()) {
        MsgBox(QStringLiteral("Cannot update, allocated amount is less than zero."), MsgButtons::vbOKOnly,
               MsgIcon::vbCritical, QStringLiteral("Warning!!!"));
        go = false;
    } else if (PaymentAmount > AllocatedTotal) {
        go = MsgBox(QStringLiteral("Payment amount is greater than the amount allocated.  Continue?"),
                    MsgButtons::vbYesNo, MsgIcon::vbInformation,
                    QStringLiteral("Warning...")) == MsgResult::vbYes;
    }
    // Check_Entry stands first, so its warnings appear even when the answer above was already no.
    if (!Check_Entry() || !go)
        return;
    AllocationEntry entry;
    entry.supplier = txtTrans->text();
    entry.account = txtNomAccount->text();
    // The fallback matters for a zero payment, where Check_Entry does not look at the date: an
    // empty or unreadable box then gives EntryDate.
    entry.date = rt::parseDate(txtTransDate->text()).value_or(EntryDate);
    entry.reference = txtTransRef->text();
    entry.details = txtTransDetails->text();
    entry.payee = txtPayee->text();
    entry.amount = PaymentAmount;
    entry.allocated = AllocatedTotal;
    // The whole list goes along, including lines whose payment is still zero.
    entry.items = Items;
    entry.cheque = common::ChequePrintingOn;
    SupplierPostingResult result;
    {
        // The block ends the hourglass before any message below is shown.
        ui::Hourglass wait;
        result = Post_Allocation(entry);
    }
    // Leaves without a message, without clearing and without releasing the mark.
    if (result.outcome == SupplierPostingOutcome::Fatal)
        return;
    if (!result.posted()) {
        // Not posted: the entry and its allocations stay, the mark held, for another try.
        MsgBox(result.reason.isEmpty()
                   ? QStringLiteral("The payment has not been posted.")
                   : QStringLiteral("The payment has not been posted.\r\n\r\n") + result.reason,
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning!"));
        return;
    }
    // The description is noted after a successful posting and taken from the entry, not from the
    // box.
    posting::Quick_Description(QStringLiteral("SLPY"), entry.details);
    // Has to come before Clear_Allocation, which empties LockedSupplier without releasing
    // anything; the other way round the mark would stay on the supplier.
    Unlock_Supplier();
    Clear_Allocation();
}

void frmCreditorAllocPayment::Clear_Allocation_Line()
{
    for (QLabel *l : {labUnDate, labUnRef, labUnDetails, labUnType})
        l->clear();
    labUnOs->setText(kAmount);
    txtUnPay->setText(kAmount);
    // Disabling the frame also disables the pay box, Pay in full and Update inside it, so a line
    // cannot be stored unless openLine has opened one.
    Frame3->setEnabled(false);
}

// Shared by a refused supplier and a finished payment. The supplier and bank account boxes are
// left out, as the two callers treat them differently.
void frmCreditorAllocPayment::Clear_Payment_Fields()
{
    txtTransRef->clear();
    txtTransDetails->clear();
    txtPayee->clear();
    txtTransDate->setText(rt::CStr(EntryDate));
    txtTransGross->setText(kAmount);
    AllocatedTotal = PaymentAmount = Currency();
    labAmtAllocated->setText(kAmount);
    labUnallocatedAmt->setText(kAmount);
    Items.clear();
    CurrentLine = -1;
    refreshGrid();
}

// A line may still be open when the supplier is changed, so the grid and the ledger button that
// openLine disabled are given back here.
void frmCreditorAllocPayment::Reset_Payment()
{
    Clear_Payment_Fields();
    Clear_Allocation_Line();
    DataGrid1->setEnabled(true);
    cmdUpdateLedgers->setEnabled(true);
}

void frmCreditorAllocPayment::Clear_Allocation()
{
    txtTrans->clear();
    labDetails->clear();
    labBalance->clear();
    Clear_Payment_Fields();
    // Forgets the name alone; the mark itself was released before this call.
    LockedSupplier.clear();
    Clear_Allocation_Line();
    // Clearing the fields also wiped the default details, and the bank account stays for the next
    // payment, so its check is run again to put them back.
    txtNomAccount_Validate();
    txtTrans->setFocus(Qt::OtherFocusReason);
    // The next payment's date has to pass the date check anew.
    DateChecked = false;
}

void frmCreditorAllocPayment::refreshGrid()
{
    // The model comes first, so the columns are fitted to the new contents.
    Model->refresh();
    widgets::Keep_Columns_Fitted(*DataGrid1);
}

} // namespace suppliers
