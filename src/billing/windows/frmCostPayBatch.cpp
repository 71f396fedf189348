/*
 * Runs the entry window for paying a batch of outstanding bills, working from the top frame down.
 * A date range is entered first, and passing the second date reads the bills dated within it,
 * locks the range and opens the bank, transaction and payment frames. From then on the same query
 * runs again whenever the window is activated or a matter changes, with the Paid column carried
 * over from the old rows to the new. Checks registered with the validation model decide whether a
 * box's content stands, and the bank checks also run while a code is typed, to show the account
 * name.
 */
#include "billing/windows/frmCostPayBatch.h"

#include "billing/windows/BillAllocation.h"
#include "billing/windows/BillingControls.h"
#include "common/DataConnection.h"
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Change.h"
#include "platform/ui/Validation.h"
#include "posting/Codes.h"
#include "posting/windows/AccountPanels.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/FreshFigures.h"
#include "widgets/KeyPress.h"
#include "widgets/TabCycle.h"
#include "widgets/frmMonthView.h"
#include "widgets/frmNominalList.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace billing {

namespace ui = platform::ui;
using platform::runtime::Format;

namespace {

// Relative widths in the order of the list's seven headings, the largest, 35, going to Details. A
// column added or moved in the list needs the same change here.
const QVector<int> kBillShares = {12, 5, 10, 11, 35, 13, 13};

// A money box is never refused: what is not a number reads 0.00.
void formatMoneyBox(QLineEdit *box)
{
    box->setText(allocationMoney(platform::runtime::CCurOrZero(box->text())));
}

} // namespace

// Each box takes its frame as parent, so a frame has to exist before its contents. C++ initialises
// members in the order the class declares them, not the order written here, so the header must
// keep every frame ahead of its controls.
frmCostPayBatch::frmCostPayBatch()
    : Form(nullptr), Frame1(widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Date Range"))),
      txtDate_0(widgets::lineBox(Frame1, "txtDate_0", 10)),
      cmdDate_0(pickerButton(Frame1, "cmdDate_0", QStringLiteral("Select date"))),
      txtDate_1(widgets::lineBox(Frame1, "txtDate_1", 10)),
      cmdDate_1(pickerButton(Frame1, "cmdDate_1", QStringLiteral("Select date"))),
      Frame2(widgets::named<QGroupBox>(this, "Frame2", QStringLiteral("Bank Details"))),
      txtBankAccount1(widgets::lineBox(Frame2, "txtBankAccount1", 4)),
      cmdBankList1(pickerButton(Frame2, "cmdBankList1", QStringLiteral("Select client bank account"))),
      labAccountName1(widgets::label(Frame2, "labAccountName1")),
      txtBankAccount2(widgets::lineBox(Frame2, "txtBankAccount2", 4)),
      cmdBankList2(pickerButton(Frame2, "cmdBankList2", QStringLiteral("Select office bank account"))),
      labAccountName2(widgets::label(Frame2, "labAccountName2")),
      Frame3(widgets::named<QGroupBox>(this, "Frame3", QStringLiteral("Transaction Details"))),
      txtTransDate(widgets::lineBox(Frame3, "txtTransDate", 10)),
      cmdTransDate(pickerButton(Frame3, "cmdTransDate", QStringLiteral("Select date"))),
      txtTransRef(widgets::lineBox(Frame3, "txtTransRef", 10)),
      txtTransDetails(widgets::lineBox(Frame3, "txtTransDetails", 40)),
      txtTotal(widgets::lineBox(Frame3, "txtTotal", 12)),
      Frame4(widgets::named<QGroupBox>(this, "Frame4", QStringLiteral("Outstanding Bills"))),
      lsvBillList(widgets::named<QTreeWidget>(Frame4, "lsvBillList")),
      labTotInput(widgets::panelLabel(Frame4, "labTotInput")),
      Frame5(widgets::named<QGroupBox>(this, "Frame5", QStringLiteral("Payment Details"))),
      labMatRef(widgets::label(Frame5, "labMatRef", QStringLiteral("Matter Details"))),
      labMatterRef(widgets::label(Frame5, "labMatterRef")),
      labClientMatter(widgets::label(Frame5, "labClientMatter")),
      labOffBalance(widgets::panelLabel(Frame5, "labOffBalance")),
      labCliBalance(widgets::panelLabel(Frame5, "labCliBalance")),
      labBillDate(widgets::label(Frame5, "labBillDate")), labBillRef(widgets::label(Frame5, "labBillRef")),
      labDetails(widgets::label(Frame5, "labDetails")),
      labOutstanding(widgets::panelLabel(Frame5, "labOutstanding")),
      txtAmountPaid(widgets::lineBox(Frame5, "txtAmountPaid", 12)),
      cmdPIF(widgets::button(Frame5, "cmdPIF", QStringLiteral("&PIF"), QStringLiteral("Pay in full"))),
      cmdUpdateList(widgets::button(Frame5, "cmdUpdateList", QStringLiteral("&Update List"),
                                    QStringLiteral("Update outstanding bills list"))),
      cmdUpdateLedgers(widgets::button(this, "cmdUpdateLedgers", QStringLiteral("Update &Ledgers"),
                                       QStringLiteral("Updatel ledgers with payments"))),
      cmdAbandon(widgets::button(this, "cmdAbandon", QStringLiteral("&Abandon"),
                                 QStringLiteral("Abandon and dont update ledgers")))
{
    setWindowTitle(QStringLiteral("Batch Bill Payment"));
    for (QLineEdit *box : {txtDate_0, txtDate_1, txtTransDate})
        widgets::filterKeys(box, widgets::KeyFilter::DateOnly);
    for (QLineEdit *box : {txtBankAccount1, txtBankAccount2})
        widgets::filterKeys(box, widgets::KeyFilter::NumberOnly);
    for (QLineEdit *box : {txtTotal, txtAmountPaid}) {
        widgets::filterKeys(box, widgets::KeyFilter::CurrencyOnly);
        box->setAlignment(Qt::AlignRight);
    }
    lsvBillList->setToolTip(QStringLiteral("Click on a bill to pay it"));
    // Other methods address these columns by position: 0 and 1 together identify a bill and 6
    // holds what is put against it. Moving one means changing Read_Bills_Again, the row built in
    // Load_Outstanding_Bills and kBillShares as well.
    widgets::listHeadings(lsvBillList,
                          {QStringLiteral("Matter"), QStringLiteral("BN"), QStringLiteral("Date"),
                           QStringLiteral("Reference"), QStringLiteral("Details"),
                           QStringLiteral("Outstanding"), QStringLiteral("Paid")},
                          {}, {3, 5, 6});
    lsvBillList->header()->setSectionsClickable(false);
    lsvBillList->setMinimumSize(640, 100);

    // The row is made without a parent; the addLayout call that receives it takes ownership. A
    // null picker gives the box alone.
    const auto boxWith = [](QLineEdit *box, QPushButton *picker) {
        auto *h = new QHBoxLayout;
        h->addWidget(box);
        if (picker)
            h->addWidget(picker);
        return h;
    };
    auto *f1 = new QHBoxLayout(Frame1);
    f1->addWidget(widgets::label(Frame1, "Label1_0", QStringLiteral("Pay outstanding bills issued from ")));
    f1->addLayout(boxWith(txtDate_0, cmdDate_0));
    f1->addWidget(widgets::label(Frame1, "Label1_1", QStringLiteral("To")));
    f1->addLayout(boxWith(txtDate_1, cmdDate_1));
    f1->addStretch();

    auto *f2 = new QGridLayout(Frame2);
    f2->addWidget(new QLabel(QStringLiteral("Client Bank"), Frame2), 0, 0);
    f2->addLayout(boxWith(txtBankAccount1, cmdBankList1), 0, 1);
    f2->addWidget(labAccountName1, 0, 2);
    f2->addWidget(new QLabel(QStringLiteral("Office Bank"), Frame2), 1, 0);
    f2->addLayout(boxWith(txtBankAccount2, cmdBankList2), 1, 1);
    f2->addWidget(labAccountName2, 1, 2);
    f2->setColumnStretch(2, 1);

    auto *f3 = new QGridLayout(Frame3);
    f3->addWidget(new QLabel(QStringLiteral("Date"), Frame3), 0, 0);
    f3->addLayout(boxWith(txtTransDate, cmdTransDate), 0, 1);
    f3->addWidget(new QLabel(QStringLiteral("Reference"), Frame3), 0, 2);
    f3->addWidget(txtTransRef, 0, 3);
    f3->addWidget(new QLabel(QStringLiteral("Details"), Frame3), 1, 0);
    f3->addWidget(txtTransDetails, 1, 1, 1, 3);
    f3->addWidget(new QLabel(QStringLiteral("Batch Total"), Frame3), 2, 0);
    f3->addWidget(txtTotal, 2, 1);
    f3->setColumnStretch(3, 1);

    auto *f4 = new QGridLayout(Frame4);
    f4->addWidget(lsvBillList, 0, 0, 1, 3);
    f4->addWidget(new QLabel(QStringLiteral("Total Input"), Frame4), 1, 1, Qt::AlignRight);
    f4->addWidget(labTotInput, 1, 2);
    f4->setColumnStretch(0, 1);

    auto *f5 = new QGridLayout(Frame5);
    widgets::gridRow(f5, 0,
                     {labMatRef, labMatterRef, labClientMatter, new QLabel(QStringLiteral("Office"), Frame5),
                      labOffBalance, new QLabel(QStringLiteral("Client"), Frame5), labCliBalance});
    f5->addWidget(widgets::label(Frame5, "Label8", QStringLiteral("Bill Details")), 1, 0);
    f5->addWidget(labBillDate, 1, 1);
    f5->addWidget(labBillRef, 1, 2);
    f5->addWidget(labDetails, 2, 1, 1, 2);
    f5->addWidget(new QLabel(QStringLiteral("Outstanding"), Frame5), 1, 3);
    f5->addWidget(labOutstanding, 1, 4);
    f5->addWidget(new QLabel(QStringLiteral("Amount Paid"), Frame5), 2, 3);
    f5->addWidget(txtAmountPaid, 2, 4);
    f5->addWidget(cmdPIF, 2, 5);
    f5->addWidget(cmdUpdateList, 2, 6);
    f5->setColumnStretch(2, 1);

    // The bill list's frame has the one stretch factor, so extra window height goes to the list
    // and the other frames keep their size.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addWidget(Frame3);
    layout->addWidget(Frame4, 1);
    layout->addWidget(Frame5);
    layout->addLayout(widgets::buttonRow({}, {cmdUpdateLedgers, cmdAbandon}));
    // Without a focus policy a click on these buttons leaves the keyboard focus in the box being
    // edited, and Tab passes them by.
    for (QPushButton *b :
         {cmdDate_0, cmdDate_1, cmdBankList1, cmdBankList2, cmdTransDate, cmdAbandon, cmdPIF})
        b->setFocusPolicy(Qt::NoFocus);

    ui::ValidationModel *model = validation();
    model->setCheck(txtDate_0, [this] { return txtDate_Validate(0); });
    model->setCheck(txtDate_1, [this] { return txtDate_Validate(1); });
    // The client bank is optional, so an empty box passes; the office bank below is required and
    // an empty box fails. Both lambdas serve twice, as the check on leaving the box and as the
    // lookup while typing.
    const auto clientBank = [this] {
        return bankValidate(txtBankAccount1, labAccountName1, posting::BankBand::ClientFrom,
                            posting::BankBand::ClientTo, true);
    };
    const auto officeBank = [this] {
        return bankValidate(txtBankAccount2, labAccountName2, posting::BankBand::OfficeFrom,
                            posting::BankBand::OfficeTo, false);
    };
    // Typing looks the code up silently; leaving the box says why it stays, once for what it holds.
    const auto saysWhy = [](QLineEdit *box, QLabel *name, const std::function<bool()> &check, bool office) {
        // Everything is captured by value because the returned check is kept by the model and runs
        // long after the constructor's locals are gone.
        return [box, name, check, office] {
            if (check())
                return true;
            // The label tells the two failures apart. bankValidate leaves it blank when no account
            // was found, but fills it before testing the range, so a name on show means the
            // account exists and lies outside the band.
            if (name->text().isEmpty())
                posting::Refuse_Unknown(box, QStringLiteral("Nominal account"));
            else
                posting::Refuse_Once(
                    box, box->text() + (office ? QStringLiteral(" is not a valid Office Bank Account code")
                                               : QStringLiteral(" is not a valid Client Bank Account code")));
            return false;
        };
    };
    model->setCheck(txtBankAccount1, saysWhy(txtBankAccount1, labAccountName1, clientBank, false));
    model->setCheck(txtBankAccount2, saysWhy(txtBankAccount2, labAccountName2, officeBank, true));
    model->setCheck(txtTransDate, [this] { return txtTransDate_Validate(); });
    // The money checks tidy the text and return true, so an amount never holds the user in its
    // box.
    model->setCheck(txtTotal, [this] {
        formatMoneyBox(txtTotal);
        return true;
    });
    model->setCheck(txtAmountPaid, [this] {
        formatMoneyBox(txtAmountPaid);
        return true;
    });
    model->attachPicker(txtDate_0, cmdDate_0);
    model->attachPicker(txtDate_1, cmdDate_1);
    model->attachPicker(txtBankAccount1, cmdBankList1);
    model->attachPicker(txtBankAccount2, cmdBankList2);
    model->attachPicker(txtTransDate, cmdTransDate);
    // Abandoning must work while a box holds something its check would refuse, so this button does
    // not set off validation.
    ui::setCausesValidation(cmdAbandon, false);
    // Selecting the whole text on entry lets the first key typed replace it. Widgets other than
    // line edits give a null cast and are passed over.
    connect(model, &ui::ValidationModel::gotFocus, this, [](QWidget *w) {
        if (auto *box = qobject_cast<QLineEdit *>(w))
            box->selectAll();
    });
    ui::onChange(txtBankAccount1, this, clientBank);
    ui::onChange(txtBankAccount2, this, officeBank);
    on(cmdDate_0, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtDate_0); });
    on(cmdDate_1, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtDate_1); });
    on(cmdTransDate, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtTransDate); });
    // The picker gets the same bounds as the check on the box; change the two together, or the
    // list and the check will disagree. The office picker follows the same rule.
    on(cmdBankList1, &QPushButton::clicked, [this] {
        widgets::frmNominalList::open(txtBankAccount1,
                                      {posting::BankBand::ClientFrom, posting::BankBand::ClientTo, true});
    });
    on(cmdBankList2, &QPushButton::clicked, [this] {
        widgets::frmNominalList::open(txtBankAccount2,
                                      {posting::BankBand::OfficeFrom, posting::BankBand::OfficeTo});
    });
    on(cmdAbandon, &QPushButton::clicked, [this] { unload(ui::UnloadMode::Code); });
}

// Returns false for a user without the client transaction right, before any of the setup below is
// done.
bool frmCostPayBatch::Form_Load()
{
    if (common::Refuse_Without_Right(common::UserRights.CliTrans))
        return false;
    setWindowTitle(QStringLiteral("Batch ") + common::CostTerm + QStringLiteral(" Payment"));
    Set_Batch_Bill_Columns();
    Follow_List_Width(*lsvBillList, [this] { Set_Batch_Bill_Columns(); });
    labMatRef->setText(common::MatterTerm + QStringLiteral(" Details"));
    // Until the range is fixed, the date frame and Abandon are what the user can work with.
    // Load_Outstanding_Bills opens the four frames.
    for (QWidget *w : std::initializer_list<QWidget *>{Frame2, Frame3, Frame4, Frame5, cmdUpdateLedgers})
        w->setEnabled(false);
    // Today is the starting value that txtTransDate_Validate puts into an empty box, until an
    // accepted date replaces it.
    TransDate = platform::runtime::today();
    // Any matter's bill may come into the range, be paid or be cancelled elsewhere.
    widgets::followChanges(*this, [this] { Read_Bills_Again(); })->follow(platform::db::ChangeKind::Matter);
    return true;
}

// Bills may have changed while another window was in front, so the list is refreshed on return.
// Before the range is fixed this does nothing.
void frmCostPayBatch::Form_Activate()
{
    Read_Bills_Again();
}

// The list read again as the data stands, each bill keeping what was put against it and the current row
// staying on its bill; the boxes are left as typed.
void frmCostPayBatch::Read_Bills_Again()
{
    // Loading also locks the date frame, so a refresh before the range is entered would shut the
    // user out of the date boxes.
    if (!BillsRead)
        return;
    // Matter and bill number together make the key. The line break keeps them apart: without it
    // matter A1 with bill 23 and matter A12 with bill 3 would both read A123.
    const auto billOf = [](const QTreeWidgetItem *item) { return item->text(0) + u'\n' + item->text(1); };
    // The amounts are copied out as text first, because loading clears the list and deletes its
    // items.
    QHash<QString, QString> paid;
    for (int i = 0; i < lsvBillList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lsvBillList->topLevelItem(i);
        paid.insert(billOf(item), item->text(6));
    }
    // The current bill is remembered by key, not by pointer, for the same reason: its item does
    // not survive the reload.
    const QString current = lsvBillList->currentItem() ? billOf(lsvBillList->currentItem()) : QString();
    Load_Outstanding_Bills();
    for (int i = 0; i < lsvBillList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lsvBillList->topLevelItem(i);
        const QString bill = billOf(item);
        // Outstanding stays as just read and Paid is put back. A bill new to the list keeps its
        // 0.00, and the amount held for a bill that has dropped out is discarded.
        if (paid.contains(bill))
            item->setText(6, paid.value(bill));
        if (!current.isEmpty() && bill == current)
            lsvBillList->setCurrentItem(item);
    }
}

// Runs at load and again when the list changes width, so the columns keep their proportions.
void frmCostPayBatch::Set_Batch_Bill_Columns()
{
    lsvBillList->headerItem()->setText(0, common::MatterTerm);
    const QVector<int> widths = shareColumnWidths(*lsvBillList, kBillShares);
    for (int c = 0; c < widths.size(); ++c)
        lsvBillList->setColumnWidth(c, widths.at(c));
}

// Qt calls this for Tab and Shift+Tab. The base class gets its turn when focusNextWithin reports
// that it did not move the focus.
bool frmCostPayBatch::focusNextPrevChild(bool next)
{
    return widgets::focusNextWithin(this, next) || Form::focusNextPrevChild(next);
}

// Index 0 is the start of the range and is just checked as a date. Index 1 is the end, and passing
// it has a lasting effect: the bills are loaded and the range is locked.
bool frmCostPayBatch::txtDate_Validate(int index)
{
    QLineEdit *box = index == 0 ? txtDate_0 : txtDate_1;
    if (!widgets::Check_Date_Format(box))
        return false;
    const std::optional<QDate> date = platform::runtime::parseDate(box->text());
    if (!date)
        return false;
    if (index == 1) {
        // The order is tested when the start date can be read. Equal dates pass, giving a range of
        // one day.
        const std::optional<QDate> from = platform::runtime::parseDate(txtDate_0->text());
        if (from && *date < *from)
            return false;
        // Loading has to come before the focus is moved, since it enables Frame2 and a disabled
        // box cannot take the focus.
        Load_Outstanding_Bills();
        // The range is fixed now: the entry goes on in the bank details.
        validation()->setFocusTo(txtBankAccount1);
    }
    return true;
}

void frmCostPayBatch::Load_Outstanding_Bills()
{
    // This flag lets Read_Bills_Again work from now on. With Frame1 disabled the user can no
    // longer edit the two dates, so later reads parse the same range from the boxes.
    BillsRead = true;
    Frame1->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{Frame2, Frame3, Frame4, Frame5})
        w->setEnabled(true);
    // The join finds the transaction each bill is linked to, which supplies the date, reference
    // and details. Both ends of the range are included, and a bill with nothing left outstanding
    // does not appear, so one settled elsewhere drops out at the next read.
    const platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral("SELECT b.MatterRef, b.Outstanding, b.BillNumber, t.Date, t.Reference, t.Details "
                       "FROM Bills b INNER JOIN Transactions t ON b.TransLink = t.Number AND b.SubLink = "
                       "t.SubNumber WHERE t.Date >= ? AND t.Date <= ? AND b.Outstanding > 0 ORDER BY "
                       "b.MatterRef COLLATE NOCASE, b.BillNumber"),
        {platform::runtime::parseDate(txtDate_0->text()).value_or(QDate()),
         platform::runtime::parseDate(txtDate_1->text()).value_or(QDate())});
    lsvBillList->clear();
    if (rs.eof()) {
        // The message sits in the fifth column, the widest. The row is not a bill: its matter and
        // number are blank, which any code walking the list has to allow for.
        new QTreeWidgetItem(lsvBillList, {QString(), QString(), QString(), QString(),
                                          QStringLiteral("No outstanding bills in this date range ")});
        return;
    }
    lsvBillList->setEnabled(true);
    for (int i = 0; i < rs.recordCount(); ++i) {
        // rs is const, so each row is read through a copy whose position can be moved.
        platform::db::Recordset r = rs;
        r.setPosition(i);
        // Giving the list as parent appends the row and hands over its ownership. Paid starts at
        // zero, and on a refresh Read_Bills_Again then writes the kept amount over it.
        auto *item = new QTreeWidgetItem(
            lsvBillList,
            {r.text(QStringLiteral("MatterRef")), QString::number(r.integer(QStringLiteral("BillNumber"))),
             Format(r.date(QStringLiteral("Date")), platform::runtime::ShortDate),
             r.text(QStringLiteral("Reference")), r.text(QStringLiteral("Details")),
             allocationMoney(r.currency(QStringLiteral("Outstanding"))), allocationMoney({})});
        for (int c : {3, 5, 6})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Returns whether the code may stand and leaves the account's name in the label as a second
// result. An empty code returns the optional flag, and a code not four characters long fails
// without a query, so a half-typed one such as 12 costs no lookup.
bool frmCostPayBatch::bankValidate(QLineEdit *box, QLabel *name, const QString &from, const QString &to,
                                   bool optional)
{
    // Cleared before any early return, so the name of an earlier code is never left beside a
    // different one.
    name->clear();
    const QString code = box->text();
    if (code.isEmpty())
        return optional;
    if (code.size() != 4)
        return false;
    const platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral("SELECT Code,Description FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
        {code});
    if (rs.eof())
        return false;
    // The name is set before the range is tested; the message shown on leaving the box depends on
    // that order.
    name->setText(rs.text(QStringLiteral("Description")));
    // This compares text, which agrees with number order while both sides have the same count of
    // digits. Both bounds are included: with bounds of, say, 1200 and 1299, code 1299 passes and
    // 1300 fails.
    return code >= from && code <= to;
}

bool frmCostPayBatch::txtTransDate_Validate()
{
    // An empty box is filled with the last accepted date, or today if there was none, and then
    // goes through the same checks as a typed one.
    if (txtTransDate->text().isEmpty())
        txtTransDate->setText(Format(TransDate, platform::runtime::ShortDate));
    if (!widgets::Check_Date_Format(txtTransDate))
        return false;
    const std::optional<QDate> date = platform::runtime::parseDate(txtTransDate->text());
    if (!date)
        return false;
    // TransDate changes when the callback is told yes, so a declined date does not become the next
    // default. The lambda holds its own copy of the date and does not depend on the local
    // variable.
    return widgets::Accept_Trans_Date(txtTransDate, *date, [this, d = *date](bool yes) {
        if (yes)
            TransDate = d;
    });
}

} // namespace billing
