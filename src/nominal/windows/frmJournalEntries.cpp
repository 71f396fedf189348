/*
 * Builds a journal line by line in a batch, keeps running debit and credit totals, and posts the
 * batch when the two agree. A line is one signed amount: debits are positive and credits negative,
 * and the totals hold both as positive sums. Opening a line for editing takes its amount out of
 * the totals, and writing it puts the new amount in, so the ledger update stays disabled in
 * between. The journal type decides the date, the reference, the accounts allowed and whether the
 * lines can be saved as standing journals; choosing Auditor or Standing replaces the batch and
 * fixes the type for as long as the window is open.
 */
#include "nominal/windows/frmJournalEntries.h"

#include "common/DataConnection.h"
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "nominal/Chart.h"
#include "nominal/windows/NominalWindows.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Change.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/EntryBatch.h"
#include "posting/QuickDescriptions.h"
#include "posting/windows/AccountPanels.h"
#include "posting/windows/BatchWindow.h"
#include "posting/windows/FreshBalances.h"
#include "posting/windows/frmQuickList.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"
#include "widgets/frmMonthView.h"
#include "widgets/frmNominalList.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace nominal {

namespace rt = platform::runtime;
namespace ui = platform::ui;
using platform::runtime::Currency;
using namespace ui::boxes;

namespace {

const QString kTotalFormat = QStringLiteral("#,##0.00");
// The same key files a line's details in writeLine and opens the recent-details list, so the two
// must stay alike for the list to offer what was entered here.
const QString kQuickCode = QStringLiteral("NMJO");
// Written into the reference box when Auditor is chosen, and the box is then disabled, so auditor
// journals from this window carry this text.
const QString kAuditorReference = QStringLiteral("AuditOBAL");

void warn(const QString &text)
{
    MsgBox(text, MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning!"));
}

// Shown at two moments by cmdInsert_Click: when no free row is left to insert into, and straight
// after the last row has been filled.
void batchFull()
{
    MsgBox(
        QStringLiteral("You have reached the maximum number of entries in a batch.\r\nNo more can be added "
                       "until you update the ledgers"),
        MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Tolvane Law"));
}

} // namespace

// Creates the controls, binds the grid to the batch and connects the handlers. The starting values
// of the batch, type and totals are left to Form_Load, so the window isn't ready for entry after
// construction alone.
frmJournalEntries::frmJournalEntries() : BalancesWindow(nullptr)
{
    using widgets::button;
    using widgets::label;
    using widgets::lineBox;
    using widgets::named;
    setWindowTitle(QStringLiteral("Journal Entries"));
    auto *outer = new QVBoxLayout(this);

    Frame1 = named<QGroupBox>(this, "Frame1", QStringLiteral("Journal Type"));
    Frame1->setToolTip(QStringLiteral("Journal Entry Type"));
    auto *types = new QHBoxLayout(Frame1);
    // The order of the captions is the order of the JournalType values, because optType_Click
    // casts the button's index straight to that type. Moving a caption without the enum would
    // select the wrong journal.
    const QString captions[4] = {QStringLiteral("Standard"), QStringLiteral("Auditor"),
                                 QStringLiteral("Reversing"), QStringLiteral("Standing")};
    for (int i = 0; i < 4; ++i) {
        optType[i] = new QRadioButton(captions[i], Frame1);
        optType[i]->setObjectName(QStringLiteral("optType_%1").arg(i));
        types->addWidget(optType[i]);
    }
    Frame2 = named<QGroupBox>(this, "Frame2", QStringLiteral("Global Details"));
    auto *global = new QGridLayout(Frame2);
    txtTransDate = lineBox(Frame2, "txtTransDate", 10);
    cmdTransDate = pickerButton(Frame2, QStringLiteral("cmdTransDate"), QStringLiteral("Select date"));
    txtTransRef = lineBox(Frame2, "txtTransRef", 10);
    global->addWidget(label(Frame2, "Label1", QStringLiteral("Date")), 0, 0);
    global->addWidget(txtTransDate, 0, 1);
    global->addWidget(cmdTransDate, 0, 2);
    global->addWidget(label(Frame2, "Label2", QStringLiteral("Reference")), 1, 0);
    global->addWidget(txtTransRef, 1, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(Frame1, 1);
    top->addWidget(Frame2, 1);
    outer->addLayout(top);

    Frame3 = named<QGroupBox>(this, "Frame3", QStringLiteral("Transaction Details"));
    auto *entry = new QGridLayout(Frame3);
    txtTrans = codeBox(Frame3, QStringLiteral("txtTrans"), 4);
    cmdNomList = pickerButton(Frame3, QStringLiteral("cmdNomList"), QStringLiteral("Select nominal account"));
    labNomDetails = widgets::panelLabel(Frame3, "labNomDetails");
    labBalType = label(Frame3, "labBalType", QStringLiteral("Balance"));
    labNomBalance = widgets::panelLabel(Frame3, "labNomBalance");
    labNomBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtTransDetails = lineBox(Frame3, "txtTransDetails", 40);
    widgets::selectOnEntry(txtTransDetails);
    cmdQuickDes = pickerButton(Frame3, QStringLiteral("cmdQuickDes"), QStringLiteral("Recent details list"));
    txtDebit = lineBox(Frame3, "txtDebit", 12);
    txtDebit->setAlignment(Qt::AlignRight);
    txtCredit = lineBox(Frame3, "txtCredit", 12);
    txtCredit->setAlignment(Qt::AlignRight);
    labTransStatus = label(Frame3, "labTransStatus");
    cmdInsert =
        button(Frame3, "cmdInsert", QStringLiteral("&Insert"), QStringLiteral("Add details to batch"));
    cmdUpdate =
        button(Frame3, "cmdUpdate", QStringLiteral("&Update"), QStringLiteral("Update transactions details"));
    cmdDelete = button(Frame3, "cmdDelete", QStringLiteral("&Delete"),
                       QStringLiteral("Remove transaction from batch"));
    cmdClear =
        button(Frame3, "cmdClear", QStringLiteral("&Clear"), QStringLiteral("Clear transaction details"));
    entry->addWidget(label(Frame3, "Label3", QStringLiteral("Nominal")), 0, 0);
    entry->addWidget(txtTrans, 0, 1);
    entry->addWidget(cmdNomList, 0, 2, Qt::AlignLeft);
    entry->addWidget(labNomDetails, 0, 3, 1, 2);
    entry->addWidget(labBalType, 0, 5);
    entry->addWidget(labNomBalance, 0, 6);
    entry->addWidget(labTransStatus, 0, 7);
    entry->addWidget(label(Frame3, "Label5", QStringLiteral("Details")), 1, 0);
    entry->addWidget(txtTransDetails, 1, 1, 1, 4);
    entry->addWidget(cmdQuickDes, 1, 5);
    entry->addWidget(label(Frame3, "Label6", QStringLiteral("Debit")), 2, 0);
    entry->addWidget(txtDebit, 2, 1);
    entry->addWidget(label(Frame3, "Label7", QStringLiteral("Credit")), 2, 3);
    entry->addWidget(txtCredit, 2, 4);
    auto *lineButtons = new QHBoxLayout;
    for (QPushButton *b : {cmdInsert, cmdUpdate, cmdClear, cmdDelete})
        lineButtons->addWidget(b);
    lineButtons->addStretch(1);
    entry->addLayout(lineButtons, 3, 0, 1, 8);
    entry->setColumnStretch(3, 1);
    labNomBalance->setMinimumWidth(widgets::pixelsFromTwipsX(this, 1500));

    DataGrid1 = named<QTableView>(this, "DataGrid1");
    DataGrid1->setToolTip(QStringLiteral("Double click a transaction to edit it"));
    // The model looks at the window's own Batch, which is why later code assigns into that object
    // and then calls refreshGrid, and doesn't swap in another batch.
    Model = new posting::BatchGridModel(Batch, this);
    Model->setColumns({{posting::GridField::EntryNumber, QString()},
                       {posting::GridField::Matter, QStringLiteral("Nominal")},
                       {posting::GridField::Details, QStringLiteral("Details")},
                       {posting::GridField::Debit, QStringLiteral("Debit")},
                       {posting::GridField::Credit, QStringLiteral("Credit")}});
    DataGrid1->setModel(Model);
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid1->verticalHeader()->hide();
    DataGrid1->verticalHeader()->setDefaultSectionSize(DataGrid1->fontMetrics().height() + 6);
    QHeaderView *header = DataGrid1->horizontalHeader();
    // The shares of the width: number 4, code 12, details 45, debit 19, credit the rest.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setStretchLastSection(true);
    // Whole-number shares of the visible width. With a viewport of 804 the unit is (804 - 4) / 100
    // = 8, giving columns of 32, 96, 360 and 152; the stretched last section takes the 164 left.
    // The lower bound of 1 keeps the columns from collapsing to nothing while the viewport is
    // still very narrow.
    const auto fitColumns = [this, header] {
        const int unit = std::max(1, (DataGrid1->viewport()->width() - 4) / 100);
        const int shares[4] = {4, 12, 45, 19};
        for (int c = 0; c < 4; ++c)
            header->resizeSection(c, shares[c] * unit);
    };
    fitColumns();
    // The first call sizes the columns for the width at construction; this repeats it when the
    // header's geometry changes, so the shares follow a resized window.
    connect(header, &QHeaderView::geometriesChanged, this, fitColumns);
    outer->addWidget(DataGrid1, 1);

    Label4 = label(this, "Label4", QStringLiteral("Totals"));
    labDebitTotal = widgets::panelLabel(this, "labDebitTotal");
    labCreditTotal = widgets::panelLabel(this, "labCreditTotal");
    for (QLabel *l : {labDebitTotal, labCreditTotal})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *totals = new QHBoxLayout;
    // 61 is the sum of the first three column shares, 4 + 12 + 45, and 19 and 20 are those of
    // debit and credit, which places each total roughly beneath its own column.
    totals->addStretch(61);
    totals->addWidget(Label4);
    totals->addWidget(labDebitTotal, 19);
    totals->addWidget(labCreditTotal, 20);
    outer->addLayout(totals);
    outer->addWidget(Frame3);

    cmdSaveStand = button(this, "cmdSaveStand", QStringLiteral("&Save Standing"),
                          QStringLiteral("Save standing journals"));
    cmdUpdateLedgers = button(this, "cmdUpdateLedgers", QStringLiteral("Update &Ledgers"),
                              QStringLiteral("Update ledgers with transactions"));
    cmdAbandon = button(this, "cmdAbandon", QStringLiteral("&Abandon"),
                        QStringLiteral("Dont update ledgers and exit"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cmdSaveStand);
    bottom->addStretch(1);
    bottom->addWidget(cmdUpdateLedgers);
    bottom->addWidget(cmdAbandon);
    outer->addLayout(bottom);

    widgets::filterKeys(txtTrans, widgets::KeyFilter::NumberOnly);
    widgets::filterKeys(txtTransDate, widgets::KeyFilter::DateOnly);
    widgets::filterKeys(txtDebit, widgets::KeyFilter::CurrencyOnly);
    widgets::filterKeys(txtCredit, widgets::KeyFilter::CurrencyOnly);

    ui::ValidationModel *model = validation();
    model->setCheck(txtTrans, [this] { return txtTrans_Validate(); });
    // Each amount box is checked with the other as its partner, so that accepting one can empty
    // the other.
    model->setCheck(txtDebit, [this] { return amount_Validate(txtDebit, txtCredit); });
    model->setCheck(txtCredit, [this] { return amount_Validate(txtCredit, txtDebit); });
    model->setCheck(txtTransDate, [this] { return txtTransDate_Validate(); });
    model->attachPicker(txtTrans, cmdNomList);
    model->attachPicker(txtTransDate, cmdTransDate);
    // Abandon and Clear must be usable while a box holds something invalid, so neither triggers
    // the check of the box being left.
    ui::setCausesValidation(cmdAbandon, false);
    ui::setCausesValidation(cmdClear, false);
    // Coming back to the account box starts a line, so the buttons and status text are brought up
    // to date there. Text boxes are selected whole on entry, so typing replaces what a cleared
    // form has filled in.
    on(model, &ui::ValidationModel::gotFocus, [this](QWidget *control) {
        if (control == txtTrans)
            Show_Entry_Status();
        if (auto *box = qobject_cast<QLineEdit *>(control))
            box->selectAll();
    });
    ui::onChange(txtTrans, this, [this] {
        posting::Show_Nominal_Info(txtTrans, labNomDetails, labNomBalance, posting::TransType::JournalDebit);
    });
    for (int i = 0; i < 4; ++i)
        on(optType[i], &QRadioButton::clicked, [this, i] { optType_Click(i); });
    on(cmdInsert, &QPushButton::clicked, &frmJournalEntries::cmdInsert_Click);
    on(cmdUpdate, &QPushButton::clicked, &frmJournalEntries::cmdUpdate_Click);
    on(cmdDelete, &QPushButton::clicked, &frmJournalEntries::cmdDelete_Click);
    on(cmdClear, &QPushButton::clicked, &frmJournalEntries::cmdClear_Click);
    on(cmdUpdateLedgers, &QPushButton::clicked, &frmJournalEntries::cmdUpdateLedgers_Click);
    on(cmdSaveStand, &QPushButton::clicked, &frmJournalEntries::cmdSaveStand_Click);
    on(cmdAbandon, &QPushButton::clicked, &frmJournalEntries::cmdAbandon_Click);
    on(DataGrid1, &QTableView::doubleClicked, [this] { DataGrid1_DblClick(); });
    on(cmdTransDate, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtTransDate); });
    on(cmdQuickDes, &QPushButton::clicked,
       [this] { posting::frmQuickList::open(txtTransDetails, kQuickCode); });
    // The range is worked out at the click and so follows the type chosen by then: an auditor
    // journal is offered accounts from 4999 up, the others from the first code.
    on(cmdNomList, &QPushButton::clicked, [this] {
        widgets::frmNominalList::open(
            txtTrans, {Type == JournalType::Auditor ? QStringLiteral("4999") : kFirstCode, kLastCode, false});
    });
}

// Sets the fields before the calls that read them: cmdClear_Click copies LastDetails into the
// details box, looks at Type and sets NewEntry, and Show_Entry_Status depends on NewEntry and
// InsertAllowed. Without permission to post it returns false before changing anything.
bool frmJournalEntries::Form_Load()
{
    if (!nominalPostingAllowed())
        return false;
    if (common::FontSize > 0)
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // The larger of the present and the standard size is taken, so a window that is already bigger
    // isn't shrunk.
    resize(std::max(width(), widgets::pixelsFromTwipsX(this, 9555)),
           std::max(height(), widgets::pixelsFromTwipsY(this, 5895)));
    DebitTotal = CreditTotal = Currency();
    // Type is set by hand because setChecked on a radio button doesn't emit clicked, so
    // optType_Click doesn't run here.
    Type = PreviousType = JournalType::Standard;
    optType[0]->setChecked(true);
    InsertAllowed = true;
    posting::Open_Batch(Batch, kJournalLines);
    refreshGrid();
    txtTransDate->setText(rt::CStr(platform::os::today()));
    showTotals();
    LastDetails = QStringLiteral("Journal Entry");
    cmdClear_Click();
    Show_Entry_Status();
    cmdSaveStand->setEnabled(false);
    // Auditor journals can be chosen only while the year-end flag is set.
    optType[1]->setEnabled(common::Is_Year_End_Flag_Set());
    return true;
}

// Standard and Reversing differ only in how the batch will be posted, so switching between them
// keeps the lines. Auditor and Standing bring their own batch, so they ask first if lines would be
// lost, then disable the type frame. Nothing in this class enables it again, which makes that
// choice final for the window.
void frmJournalEntries::optType_Click(int index)
{
    const auto chosen = static_cast<JournalType>(index);
    if (chosen == JournalType::Standard || chosen == JournalType::Reversing) {
        cmdSaveStand->setEnabled(false);
        Type = chosen;
        for (QWidget *w : std::initializer_list<QWidget *>{txtTransDate, cmdTransDate, txtTransRef})
            w->setEnabled(true);
        PreviousType = Type;
        return;
    }
    // Choosing the type already in force must not empty or reload its batch.
    if (chosen == Type)
        return;
    const QString what =
        chosen == JournalType::Auditor ? QStringLiteral("Auditor") : QStringLiteral("Standing");
    // The question is put only when the batch has a line in its first row. On any answer but Yes
    // the old button is checked again, and the handler is called by hand since setChecked emits no
    // click. PreviousType can only be Standard or Reversing here, so that call ends in the first
    // branch.
    if (posting::Batch_First_Row_Used(Batch) &&
        MsgBox(QStringLiteral("Any entries in this batch will be lost. Are you sure you want to select ") +
                   what + QStringLiteral(" Journals?"),
               MsgButtons::vbYesNo, MsgIcon::vbExclamation, QStringLiteral("Warning!")) != MsgResult::vbYes) {
        optType[static_cast<int>(PreviousType)]->setChecked(true);
        optType_Click(static_cast<int>(PreviousType));
        return;
    }
    // Starts an empty batch with both totals at zero, and fixes the date to the opening
    // transaction date and the reference to its constant. Both are disabled because the user isn't
    // meant to choose them for this type.
    if (chosen == JournalType::Auditor) {
        cmdSaveStand->setEnabled(false);
        Frame1->setEnabled(false);
        posting::Open_Batch(Batch, kJournalLines);
        Type = JournalType::Auditor;
        txtTransDate->setEnabled(false);
        cmdTransDate->setEnabled(false);
        txtTransDate->setText(rt::CStr(Get_Opening_Trans_Date(common::DataConnection)));
        txtTransRef->setText(kAuditorReference);
        txtTransRef->setEnabled(false);
        DebitTotal = CreditTotal = Currency();
    } else {
        // Loaded into a batch of its own first, so that when the load reports false the present
        // lines and their totals stay together unchanged.
        posting::EntryBatch loaded;
        if (Load_Standing_Journals(common::DataConnection, loaded)) {
            Batch = loaded;
            DebitTotal = CreditTotal = Currency();
            // The totals aren't stored with the lines and are rebuilt from the signs. Lines of
            // 100, -60 and -40 give a debit total of 100 and a credit total of 100. Unused rows
            // are skipped.
            for (const posting::BatchRow &row : Batch.rows())
                if (row.used())
                    (row.Net.isNegative() ? CreditTotal : DebitTotal) +=
                        row.Net.isNegative() ? -row.Net : row.Net;
        }
        cmdSaveStand->setEnabled(true);
        Frame1->setEnabled(false);
        Type = JournalType::Standing;
        for (QWidget *w : std::initializer_list<QWidget *>{txtTransDate, cmdTransDate, txtTransRef})
            w->setEnabled(true);
    }
    // Standing journals may have filled the batch, so whether a line can be inserted is worked out
    // from the rows now present, not carried over from the former batch.
    InsertAllowed = Batch.firstFreeRow() >= 0;
    PreviousType = Type;
    showTotals();
    refreshGrid();
    Show_Entry_Status();
}

// The general account check comes first and the auditor rule after it. That rule looks only at
// four-character codes, so an empty box isn't refused by it; Check_Journal_Line reports the
// missing account when the line is entered.
bool frmJournalEntries::txtTrans_Validate()
{
    if (!posting::Check_Nominal_Box(txtTrans, labNomDetails, labNomBalance, posting::TransType::JournalDebit))
        return false;
    // Auditor journals post only to last year's result and the balance sheet.
    return !(Type == JournalType::Auditor && txtTrans->text().size() == 4 &&
             !isBalanceSheetCode(txtTrans->text()));
}

// Corrects the box and doesn't hold the focus: it returns true whatever was typed. A line is
// either a debit or a credit, so a positive amount is rewritten with two decimals and empties the
// other box. Text that isn't a number, zero or a negative amount empties this box and leaves the
// other as it was.
bool frmJournalEntries::amount_Validate(QLineEdit *box, QLineEdit *other)
{
    const QString text = box->text();
    if (text.isEmpty())
        return true;
    if (!rt::IsNumeric(text)) {
        box->clear();
        return true;
    }
    const Currency amount = rt::CCur(text);
    if (amount > Currency()) {
        box->setText(rt::Format(amount, QStringLiteral("0.00")));
        other->clear();
    } else {
        box->clear();
    }
    return true;
}

// An empty box is filled with today's date before the tests. An auditor journal stops after the
// format test, because its date was set by optType_Click and not typed. For the other types the
// text must also parse and be accepted as a transaction date.
bool frmJournalEntries::txtTransDate_Validate()
{
    if (txtTransDate->text().isEmpty())
        txtTransDate->setText(rt::CStr(platform::os::today()));
    if (!widgets::Check_Date_Format(txtTransDate))
        return false;
    if (Type == JournalType::Auditor)
        return true;
    const std::optional<QDate> date = rt::parseDate(txtTransDate->text(), rt::DateFloor::From1753);
    return date && widgets::Accept_Trans_Date(txtTransDate, *date, [](bool) {});
}

// Runs the account check again, then separates a box that passed because it is empty from one
// holding a bad code, so that one of the two messages appears and not both. The amounts are tested
// only for being empty, which leans on amount_Validate having cleared anything that isn't a
// positive number.
bool frmJournalEntries::Check_Journal_Line()
{
    QString notes;
    const bool accountOk = txtTrans_Validate();
    if (accountOk && txtTrans->text().isEmpty())
        notes += QStringLiteral("    You have not entered a Nominal Account\r\n");
    if (!accountOk)
        notes += QStringLiteral("    You have not entered a valid Nominal Account\r\n");
    if (txtDebit->text().isEmpty() && txtCredit->text().isEmpty())
        notes += QStringLiteral("    You have not entered a Debit or Credit amount.\r\n");
    return posting::No_Entry_Warnings(notes);
}

// Copies the boxes into the current row and adds the amount to its total. The caller must have
// moved the batch to the right row and passed Check_Journal_Line, and for an edited line the old
// amount must already be out of the totals. A credit of 50 is stored as -50 and raises CreditTotal
// by 50.
void frmJournalEntries::writeLine()
{
    posting::BatchRow &row = Batch.current();
    row.Matter = txtTrans->text();
    row.Details = txtTransDetails->text();
    if (rt::IsNumeric(txtDebit->text())) {
        row.Net = rt::CCur(txtDebit->text());
        DebitTotal += row.Net;
    } else if (rt::IsNumeric(txtCredit->text())) {
        row.Net = -rt::CCur(txtCredit->text());
        CreditTotal += -row.Net;
    }
    showTotals();
    posting::Quick_Description(kQuickCode, row.Details);
    // Kept so that cmdClear_Click can offer the same details for the next line, as the lines of
    // one journal often share them.
    LastDetails = row.Details;
}

// Checks the line, writes it to the first free row and clears the boxes for the next one. The
// focus returns to the account box on the paths that check or write a line, so lines can be keyed
// one after another.
void frmJournalEntries::cmdInsert_Click()
{
    if (!Check_Journal_Line()) {
        txtTrans->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int free = Batch.firstFreeRow();
    if (free < 0) {
        // Thirty standing lines fill the batch without an insert having reached its last line.
        batchFull();
        InsertAllowed = false;
        Show_Entry_Status();
        return;
    }
    // The batch must stand on the free row before writeLine, which writes to whichever row is
    // current. The user name and the zero VAT are set here only, so editing a line later leaves
    // them alone.
    Batch.moveTo(free);
    Batch.current().UserName = common::CurrentUser;
    Batch.current().Vat = Currency();
    writeLine();
    // The entry number equals the batch size on the last row, so the user is told as soon as the
    // batch is full and Insert is disabled, before another line has been typed in vain.
    if (Batch.current().EntryNumber == kJournalLines) {
        batchFull();
        InsertAllowed = false;
    }
    cmdClear_Click();
    refreshGrid();
    txtTrans->setFocus(Qt::OtherFocusReason);
    Show_Entry_Status();
}

// Brings a line back into the boxes for editing. Until cmdUpdate_Click or cmdDelete_Click ends the
// edit, the line is still in the batch but its amount is not in the totals.
void frmJournalEntries::DataGrid1_DblClick()
{
    if (!posting::Open_Batch_Row(DataGrid1, Batch, NewEntry)) {
        txtTrans->setFocus(Qt::OtherFocusReason);
        return;
    }
    const posting::BatchRow row = Batch.current();
    txtTrans->setText(row.Matter);
    txtTransDetails->setText(row.Details);
    txtDebit->clear();
    txtCredit->clear();
    // The amount leaves the totals as it enters its box. With debits of 300, opening a line of 100
    // shows 200, and updating it to 80 gives 280; deleting it leaves 200. A line of zero fills
    // neither box and changes no total.
    if (row.Net > Currency()) {
        txtDebit->setText(rt::Format(row.Net, QStringLiteral("0.00")));
        DebitTotal -= row.Net;
    } else if (row.Net < Currency()) {
        txtCredit->setText(rt::Format(-row.Net, QStringLiteral("0.00")));
        CreditTotal -= -row.Net;
    }
    showTotals();
    // While a line is open the totals lack its amount, so neither the ledgers nor the standing
    // journals may be written. cmdClear_Click enables these buttons again when the edit ends.
    cmdUpdateLedgers->setEnabled(false);
    if (Type == JournalType::Standing)
        cmdSaveStand->setEnabled(false);
    txtTrans->setFocus(Qt::OtherFocusReason);
    Show_Entry_Status();
}

// Does nothing to the batch unless a line is open for editing and passes its check. When the check
// fails the boxes, the disabled buttons and the reduced totals all stay, so the user can correct
// the line and try again.
void frmJournalEntries::cmdUpdate_Click()
{
    if (!NewEntry && !Batch.atEnd() && Check_Journal_Line()) {
        writeLine();
        DataGrid1->setEnabled(true);
        cmdClear_Click();
        refreshGrid();
    }
    txtTrans->setFocus(Qt::OtherFocusReason);
    Show_Entry_Status();
}

// The totals need no change here, because DataGrid1_DblClick took the line's amount out when it
// was opened. Removing a row leaves room in the batch, so inserting is allowed again even if the
// batch had been full.
void frmJournalEntries::cmdDelete_Click()
{
    DataGrid1->setEnabled(true);
    NewEntry = true;
    posting::Delete_Batch_Row(Batch, kJournalLines);
    InsertAllowed = true;
    cmdClear_Click();
    refreshGrid();
    txtTrans->setFocus(Qt::OtherFocusReason);
    Show_Entry_Status();
}

// Empties the line's boxes, offers the last details again and ends any edit by setting NewEntry.
// The other handlers call it once a line is written or removed, then call Show_Entry_Status, since
// this method leaves the status text and the line buttons alone.
void frmJournalEntries::cmdClear_Click()
{
    txtTrans->clear();
    txtTransDetails->setText(LastDetails);
    labNomDetails->clear();
    labNomBalance->clear();
    txtDebit->clear();
    txtCredit->clear();
    cmdUpdateLedgers->setEnabled(true);
    if (Type == JournalType::Standing)
        cmdSaveStand->setEnabled(true);
    NewEntry = true;
}

// Derives the line buttons and the status text from NewEntry, InsertAllowed and the current row,
// so it has to come after the changes to them. Clear is disabled during an edit: clearing there
// would drop the open line's amount from the totals while the line stayed in the batch.
void frmJournalEntries::Show_Entry_Status()
{
    cmdDelete->setEnabled(!NewEntry);
    cmdUpdate->setEnabled(!NewEntry);
    cmdClear->setEnabled(NewEntry);
    cmdInsert->setEnabled(NewEntry && InsertAllowed);
    labTransStatus->setText(NewEntry ? QStringLiteral("New Transaction")
                                     : QStringLiteral("Edit Transaction ") +
                                           QString::number(Batch.atEnd() ? 0 : Batch.current().EntryNumber));
}

// Shows the reason when the save was refused and returns whether the lines were saved.
bool frmJournalEntries::saveStanding()
{
    const StandingSave saved = Save_Standing_Journals(common::DataConnection, Batch);
    if (!saved.refused.isEmpty())
        warn(QStringLiteral("The standing journals were not saved.\r\n\r\n") + saved.refused);
    return saved.saved();
}

// Asks only for standing journals. The outcome isn't passed back, so the ledger update or the
// closing that called it goes on after a No and after a refused save alike.
void frmJournalEntries::offerStandingSave()
{
    if (Type != JournalType::Standing)
        return;
    if (MsgBox(QStringLiteral("Do you want to save your Standing Journals?"), MsgButtons::vbYesNo,
               MsgIcon::vbExclamation, QStringLiteral("Warning!")) == MsgResult::vbYes)
        saveStanding();
}

void frmJournalEntries::cmdSaveStand_Click()
{
    saveStanding();
}

// Posts the batch once posting is allowed, the totals are equal and the date can be read. Two zero
// totals mean there is nothing to post, and the method returns without a message. On success the
// window closes; on a refusal or rollback it stays open with its lines.
void frmJournalEntries::cmdUpdateLedgers_Click()
{
    if (!nominalPostingAllowed())
        return;
    if (DebitTotal.isZero() && CreditTotal.isZero())
        return;
    if (DebitTotal != CreditTotal) {
        warn(QStringLiteral("Debit and Credit columns must be equal."));
        txtTrans->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The box's own check may not have accepted the present text, so the date is parsed again here
    // and the poster is handed a real date.
    const std::optional<QDate> date = rt::parseDate(txtTransDate->text());
    if (!date) {
        warn(QStringLiteral("You must enter a valid date."));
        txtTransDate->setFocus(Qt::OtherFocusReason);
        return;
    }
    offerStandingSave();
    // The poster reads a copy: the batch stays as it is until the journal is committed.
    LastResult = Post_Journal_Batch(common::DataConnection, Batch, Type, *date, txtTransRef->text());
    // A fatal outcome is left without a further message and without touching the batch or the
    // window.
    if (LastResult->unit == platform::db::UnitOutcome::Fatal)
        return;
    if (!LastResult->posted()) {
        warn(QStringLiteral("The journal was not posted; its lines are kept.") +
             (LastResult->refused.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + LastResult->refused));
        return;
    }
    // Emptying the batch before the unload matters: Form_QueryUnload asks about lost entries when
    // the first row is used, and would otherwise warn that the ledgers won't be updated just after
    // they were.
    posting::Open_Batch(Batch, kJournalLines);
    DebitTotal = CreditTotal = Currency();
    refreshGrid();
    unload(ui::UnloadMode::Code);
}

// Offers to save standing journals first, while the batch still holds them. If there are lines,
// Form_QueryUnload then asks whether to leave, so the user can still stay.
void frmJournalEntries::cmdAbandon_Click()
{
    offerStandingSave();
    unload(ui::UnloadMode::Code);
}

// Closing needs no answer when the program is quitting or the batch is empty. Otherwise a No sets
// cancel and keeps the window and its lines.
void frmJournalEntries::Form_QueryUnload(bool &cancel, ui::UnloadMode)
{
    if (common::QuitRequested || !posting::Batch_First_Row_Used(Batch))
        return;
    // As an MDI child the window may lie behind others, so its frame is brought to the front
    // before the question about it appears.
    if (isMdiChild() && parentWidget())
        parentWidget()->raise();
    if (MsgBox(QStringLiteral(
                   "The ledgers will not be updated by these entries. Are you sure you want to exit?"),
               MsgButtons::vbYesNo, MsgIcon::vbExclamation, QStringLiteral("Warning!")) == MsgResult::vbNo)
        cancel = true;
}

// Runs when the window really closes, so the batch is dropped here and not in Form_QueryUnload,
// where the user may still decide to stay.
void frmJournalEntries::Form_Unload()
{
    widgets::Save_Window_Place(*this, common::JournalEntriesPlace);
    Batch.clear();
}

void frmJournalEntries::showTotals()
{
    labDebitTotal->setText(rt::Format(DebitTotal, kTotalFormat));
    labCreditTotal->setText(rt::Format(CreditTotal, kTotalFormat));
}

void frmJournalEntries::refreshGrid()
{
    Model->refresh();
}

// Only the account in the entry box has a balance on show, so it is the one figure to keep fresh;
// the grid lists amounts of the batch, not balances.
void frmJournalEntries::followBalances(posting::FreshBalances &balances)
{
    balances.nominal(txtTrans, labNomBalance);
}

} // namespace nominal
