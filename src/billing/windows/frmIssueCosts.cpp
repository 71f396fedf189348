/*
 * Bills a matter for costs, ticked disbursements and recorded time. Accepting a matter locks it,
 * loads its unbilled items, reserves an invoice number and freezes the matter box until the entry
 * is cleared. Checks and ticks keep running sums in CostsNet, CostsVat, DisbNet and DisbVat, from
 * which the totals are shown and the bill is posted. Records and their ticks are matched by
 * position, so list rows and time flags must keep the order of their recordsets. Posting, clearing
 * and closing each have to settle the matter lock and the reserved number.
 */
#include "billing/windows/frmIssueCosts.h"

#include "billing/windows/BillEntryKit.h"
#include "billing/windows/BillingControls.h"
#include "billing/windows/frmIssueCostsTime.h"
#include "clients/windows/frmMatterList.h"
#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Change.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/BillPayments.h"
#include "posting/BillPosting.h"
#include "posting/Codes.h"
#include "posting/PostingRules.h"
#include "posting/QuickDescriptions.h"
#include "posting/windows/AccountPanels.h"
#include "posting/windows/frmQuickList.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/frmMonthView.h"
#include "widgets/frmVatList.h"

#include <QCheckBox>
#include <QColor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace billing {

namespace ui = platform::ui;
using platform::runtime::CCur;
using platform::runtime::CCurOrZero;
using platform::runtime::Format;
using platform::runtime::IsNumeric;
using platform::runtime::vbCrLf;
using posting::Side;
using namespace ui::boxes;

namespace {

const QString kMoney = QStringLiteral("0.00");
// Matters whose first six characters are this client number are refused by txtTrans_Validate.
const QString kSystemClient = QStringLiteral("ZZZ999");
const QString kIssueDetails = QStringLiteral("Issue Cost");
// Given both to Quick_Description after a posting and to the list of recent details, so what is
// noted by one is looked up by the other.
const QString kDetailsType = QStringLiteral("CLIC");

QString money(Currency amount)
{
    return Format(amount, kMoney);
}

QLabel *figure(QWidget *parent, const char *name)
{
    return figureLabel(parent, name, 90);
}

} // namespace

// Frame1 and Frame2 are parents of boxes made after them. C++ initialises members in the order the
// class declares them, not in the order of this list, so the class must keep each frame ahead of
// its children.
frmIssueCosts::frmIssueCosts()
    : Form(nullptr), Frame1(widgets::named<QGroupBox>(this, "Frame1")),
      Label3(widgets::label(Frame1, "Label3", QStringLiteral("Matter"))),
      txtTrans(widgets::lineBox(Frame1, "txtTrans", 9)),
      cmdMatterList(pickerButton(Frame1, "cmdMatterList", {})), labUnder(widgets::label(Frame1, "labUnder")),
      labMatDetails(widgets::label(Frame1, "labMatDetails")), labOffBalance(figure(Frame1, "labOffBalance")),
      labCliBalance(figure(Frame1, "labCliBalance")),
      Label2(widgets::label(this, "Label2", QStringLiteral("Unbilled Disbursements"))),
      cmdRefresh(
          widgets::button(this, "cmdRefresh", QStringLiteral("&Refresh"), QStringLiteral("Refresh list"))),
      lsvDisbList(widgets::named<QTreeWidget>(this, "lsvDisbList")),
      Frame2(widgets::named<QGroupBox>(this, "Frame2", QStringLiteral("Bill Details"))),
      txtTransDate(widgets::lineBox(Frame2, "txtTransDate", 10)),
      cmdTransDate(pickerButton(Frame2, "cmdTransDate", QStringLiteral("Select date"))),
      txtTransRef(widgets::lineBox(Frame2, "txtTransRef", 10)),
      txtTransDetails(widgets::lineBox(Frame2, "txtTransDetails", 40)),
      cmdQuickDes(pickerButton(Frame2, "cmdQuickDes", QStringLiteral("Recent details list"))),
      cmdBillTime(widgets::button(Frame2, "cmdBillTime", QStringLiteral("Bill Time"),
                                  QStringLiteral("Select time to bill"))),
      Label7(widgets::label(Frame2, "Label7", QStringLiteral("Costs"))),
      txtTransNet(widgets::lineBox(Frame2, "txtTransNet", 12)),
      txtVatCode(widgets::lineBox(Frame2, "txtVatCode", 2)),
      cmdVatList(pickerButton(Frame2, "cmdVatList", QStringLiteral("Select VAT rate"))),
      txtTransVat(widgets::lineBox(Frame2, "txtTransVat", 12)),
      labTransGross(figure(Frame2, "labTransGross")), labDisbNet(figure(Frame2, "labDisbNet")),
      labDisbVat(figure(Frame2, "labDisbVat")), labDisbGross(figure(Frame2, "labDisbGross")),
      labTotNet(figure(Frame2, "labTotNet")), labTotVat(figure(Frame2, "labTotVat")),
      labTotGross(figure(Frame2, "labTotGross")),
      chkCreateInvoice(
          widgets::named<QCheckBox>(Frame2, "chkCreateInvoice", QStringLiteral("Create Invoice"))),
      cmdClear(widgets::button(this, "cmdClear", QStringLiteral("&Clear"), QStringLiteral("Clear form"))),
      cmdUpdateLedgers(widgets::button(this, "cmdUpdateLedgers", QStringLiteral("Update &Ledgers"),
                                       QStringLiteral("Update ledgers with transaction"))),
      cmdAbandon(widgets::button(this, "cmdAbandon", QStringLiteral("&Abandon"),
                                 QStringLiteral("Dont update ledger and exit")))
{
    setWindowTitle(QStringLiteral("Issue ") + common::CostTerm + QStringLiteral("s"));
    for (QLineEdit *box : {txtTransNet, txtTransVat})
        box->setAlignment(Qt::AlignRight);
    labMatDetails->setMinimumWidth(260);
    labMatDetails->setWordWrap(true);
    widgets::filterKeys(txtTransNet, widgets::KeyFilter::CurrencyOnly);
    widgets::filterKeys(txtTransVat, widgets::KeyFilter::CurrencyOnly);
    widgets::filterKeys(txtTransDate, widgets::KeyFilter::DateOnly);
    widgets::filterKeys(txtVatCode, widgets::KeyFilter::NumberOnly);
    filterMatterKeys(txtTrans, this);

    // The column order is relied on elsewhere: rows are built in it, and lsvDisbList_ItemCheck
    // reads the net and VAT back from columns 4 and 5.
    widgets::listHeadings(lsvDisbList,
                          {QStringLiteral("Date"), QStringLiteral("Ref."), QStringLiteral("Details"),
                           QStringLiteral("TT"), QStringLiteral("Net"), QStringLiteral("Vat")},
                          {3}, {4, 5});
    // The rows must stay in the order of rstDisbursements, because posting pairs them with the
    // records by position. A heading that cannot be clicked cannot re-sort them.
    lsvDisbList->header()->setSectionsClickable(false);
    lsvDisbList->setMinimumSize(620, 150);

    auto *frame1 = new QGridLayout(Frame1);
    frame1->addWidget(Label3, 0, 0);
    frame1->addLayout(widgets::sideBySide({txtTrans, cmdMatterList}), 0, 1);
    frame1->addWidget(labUnder, 1, 1);
    frame1->addWidget(labMatDetails, 0, 2, 2, 1);
    frame1->addWidget(widgets::label(Frame1, "Label4", QStringLiteral("Office Balance")), 0, 3);
    frame1->addWidget(labOffBalance, 0, 4);
    frame1->addWidget(widgets::label(Frame1, "Label5", QStringLiteral("Client Balance")), 1, 3);
    frame1->addWidget(labCliBalance, 1, 4);
    frame1->setColumnStretch(2, 1);

    auto *frame2 = new QGridLayout(Frame2);
    frame2->addWidget(widgets::label(Frame2, "Label8", QStringLiteral("Date")), 0, 0);
    frame2->addLayout(widgets::sideBySide({txtTransDate, cmdTransDate}), 0, 1);
    frame2->addWidget(widgets::label(Frame2, "Label9", QStringLiteral("Reference")), 0, 2);
    frame2->addWidget(txtTransRef, 0, 3);
    frame2->addWidget(widgets::label(Frame2, "Label10", QStringLiteral("Details")), 0, 4);
    auto *details = new QHBoxLayout;
    details->addWidget(txtTransDetails, 1);
    details->addWidget(cmdQuickDes);
    frame2->addLayout(details, 0, 5, 1, 3);
    const char *headings[] = {"Net", "Vat", "Gross"};
    // Places each heading over its figures. For c = 1 this makes Label12 with the text Vat in
    // column 5, above the VAT box and the VAT totals.
    for (int c = 0; c < 3; ++c) {
        QLabel *h =
            widgets::label(Frame2, QStringLiteral("Label%1").arg(11 + c), QString::fromLatin1(headings[c]));
        h->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        frame2->addWidget(h, 1, c == 0 ? 3 : c == 1 ? 5 : 7);
    }
    frame2->addWidget(cmdBillTime, 2, 0);
    frame2->addWidget(Label7, 2, 2);
    frame2->addWidget(txtTransNet, 2, 3);
    frame2->addLayout(widgets::sideBySide({txtVatCode, cmdVatList}), 2, 4);
    frame2->addWidget(txtTransVat, 2, 5);
    frame2->addWidget(labTransGross, 2, 7);
    frame2->addWidget(widgets::label(Frame2, "Label14", QStringLiteral("Disbursements")), 3, 2);
    frame2->addWidget(labDisbNet, 3, 3);
    frame2->addWidget(labDisbVat, 3, 5);
    frame2->addWidget(labDisbGross, 3, 7);
    frame2->addWidget(widgets::label(Frame2, "Label15", QStringLiteral("Totals")), 4, 2);
    frame2->addWidget(labTotNet, 4, 3);
    frame2->addWidget(labTotVat, 4, 5);
    frame2->addWidget(labTotGross, 4, 7);
    frame2->addWidget(chkCreateInvoice, 4, 0, 1, 2);
    // Room for three digits and a margin, although the box takes two, so the code is not cut off
    // by the border.
    txtVatCode->setFixedWidth(txtVatCode->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    auto *listHead = new QHBoxLayout;
    listHead->addWidget(Label2);
    listHead->addStretch();
    listHead->addWidget(cmdRefresh);
    layout->addLayout(listHead);
    layout->addWidget(lsvDisbList, 1);
    layout->addWidget(Frame2);
    layout->addLayout(widgets::buttonRow({cmdClear}, {cmdUpdateLedgers, cmdAbandon}));

    setTabOrder(txtTrans, lsvDisbList);
    setTabOrder(lsvDisbList, cmdBillTime);
    setTabOrder(cmdBillTime, txtTransDate);
    setTabOrder(txtTransDate, txtTransRef);
    setTabOrder(txtTransRef, txtTransDetails);
    setTabOrder(txtTransDetails, cmdQuickDes);
    setTabOrder(cmdQuickDes, txtTransNet);
    setTabOrder(txtTransNet, txtVatCode);
    setTabOrder(txtVatCode, txtTransVat);
    setTabOrder(txtTransVat, chkCreateInvoice);
    setTabOrder(chkCreateInvoice, cmdUpdateLedgers);
    setTabOrder(cmdUpdateLedgers, cmdAbandon);
    // These two take the focus by mouse only and stay out of the Tab round.
    cmdRefresh->setFocusPolicy(Qt::ClickFocus);
    cmdBillTime->setFocusPolicy(Qt::ClickFocus);
    // Clear and Abandon leave the focus where it was: they check nothing and are never tabbed to.
    cmdClear->setFocusPolicy(Qt::NoFocus);
    cmdAbandon->setFocusPolicy(Qt::NoFocus);

    ui::ValidationModel *model = validation();
    model->setCheck(txtTrans, [this] { return txtTrans_Validate(); });
    model->setCheck(txtTransDate, [this] { return txtTransDate_Validate(); });
    model->setCheck(txtTransNet, [this] { return txtTransNet_Validate(); });
    model->setCheck(txtVatCode, [this] { return txtVatCode_Validate(); });
    model->setCheck(txtTransVat, [this] { return txtTransVat_Validate(); });
    model->attachPicker(txtTrans, cmdMatterList);
    model->attachPicker(txtTransDate, cmdTransDate);
    model->attachPicker(txtVatCode, cmdVatList);
    model->setDefaultButton(cmdUpdateLedgers);
    // A box with a wrong entry must not stop the user from clearing or leaving, so these buttons
    // skip the check of the box that has the focus.
    ui::setCausesValidation(cmdClear, false);
    ui::setCausesValidation(cmdAbandon, false);
    // Entering a box selects its whole text, so typing replaces the old value, such as the 0.00 in
    // the money boxes.
    connect(model, &ui::ValidationModel::gotFocus, this, [](QWidget *w) {
        if (auto *box = qobject_cast<QLineEdit *>(w))
            box->selectAll();
    });

    // Typing only shows the matter's details. Locking, loading and reserving a number wait for
    // txtTrans_Validate.
    ui::onChange(txtTrans, this, [this] { txtTrans_Change(); });
    on(lsvDisbList, &QTreeWidget::itemChanged, &frmIssueCosts::lsvDisbList_ItemCheck);
    on(cmdMatterList, &QPushButton::clicked, &frmIssueCosts::cmdMatterList_Click);
    on(cmdTransDate, &QPushButton::clicked, &frmIssueCosts::cmdTransDate_Click);
    on(cmdQuickDes, &QPushButton::clicked, &frmIssueCosts::cmdQuickDes_Click);
    on(cmdVatList, &QPushButton::clicked, &frmIssueCosts::cmdVatList_Click);
    on(cmdBillTime, &QPushButton::clicked, &frmIssueCosts::cmdBillTime_Click);
    on(cmdRefresh, &QPushButton::clicked, &frmIssueCosts::cmdRefresh_Click);
    on(cmdClear, &QPushButton::clicked, &frmIssueCosts::cmdClear_Click);
    on(cmdUpdateLedgers, &QPushButton::clicked, &frmIssueCosts::cmdUpdateLedgers_Click);
    on(cmdAbandon, &QPushButton::clicked, &frmIssueCosts::cmdAbandon_Click);
}

// Asked twice: when the window loads and again just before posting, since the answer may change
// while the window is open.
bool frmIssueCosts::Refuse_Bill_Entry()
{
    return Refuse_Client_Posting();
}

// Returns false, with nothing set up, when the user may not post. Otherwise it prepares a blank
// entry dated today.
bool frmIssueCosts::Form_Load()
{
    if (Refuse_Bill_Entry())
        return false;
    Dress_Bill_Window(*this, Label3, cmdMatterList);
    // While this is true, Update Ledgers asks the user to confirm the figures. It is raised when
    // VAT is dropped for want of costs and when the user is asked about abandoning the entry.
    ConfirmFigures = false;
    Label2->setText(QStringLiteral("Unbilled ") + QStringLiteral("Disbursements"));
    Label7->setText(QStringLiteral("Costs"));
    cmdBillTime->setEnabled(true);
    cmdBillTime->show();
    // Must be set before Clear_Bill_Entry, which writes TransDate into the date box.
    TransDate = platform::runtime::today();
    Clear_Bill_Entry();
    Set_Disb_List_Columns();
    Follow_List_Width(*lsvDisbList, [this] { Set_Disb_List_Columns(); });
    return true;
}

// Returns the window to a blank bill and lets a new matter be typed. It neither releases the
// matter lock nor gives back the reserved number, so callers that hold them settle both first.
// TransDate is left alone, and the next bill starts with the date it holds.
void frmIssueCosts::Clear_Bill_Entry()
{
    txtTrans->clear();
    txtTrans->setStyleSheet(QString());
    txtTransDate->setText(Format(TransDate, platform::runtime::ShortDate));
    txtTransRef->clear();
    txtTransDetails->setText(kIssueDetails);
    txtVatCode->setText(QString::number(Get_Costs_Vat_Code()));
    for (QLabel *l : {labMatDetails, labOffBalance, labCliBalance, labUnder})
        l->clear();
    txtTransNet->setText(kMoney);
    txtTransVat->setText(kMoney);
    for (QLabel *l : {labTransGross, labDisbNet, labDisbVat, labDisbGross, labTotNet, labTotVat, labTotGross})
        l->setText(kMoney);
    DisbNet = DisbVat = CostsNet = CostsVat = {};
    chkCreateInvoice->setChecked(Get_Create_Invoice_Default());
    // Changes to the list made by code are not ticks of the user; the flag makes
    // lsvDisbList_ItemCheck ignore them.
    m_settingTicks = true;
    lsvDisbList->clear();
    m_settingTicks = false;
    // The recordsets and the time flags are dropped together, as the flags mean nothing without
    // the records they are matched to.
    rstDisbursements = {};
    rstUnbilledTime = {};
    m_timeChecked.clear();
    // Has to happen before callers move the focus to txtTrans, because a box in a disabled frame
    // cannot take it.
    Frame1->setEnabled(true);
    cmdClear->setEnabled(false);
    cmdRefresh->setEnabled(false);
    DateChecked = false;
}

void frmIssueCosts::Set_Disb_List_Columns()
{
    // The shares are in list order and add up to 100, so Details, with 38, gets the widest column.
    const QVector<int> widths = shareColumnWidths(*lsvDisbList, {15, 13, 38, 6, 14, 14});
    for (int c = 0; c < widths.size(); ++c)
        lsvDisbList->setColumnWidth(c, widths.at(c));
}

void frmIssueCosts::txtTrans_Change()
{
    posting::Show_Matter_Info(txtTrans, labMatDetails, labOffBalance, labCliBalance, QStringLiteral("\n"));
}

// Besides checking the matter, this opens the entry: it takes the lock, loads the lists and
// reserves a number. The fee earner is added to the details before the result is judged, so an
// unknown matter shows Unknown there.
bool frmIssueCosts::txtTrans_Validate()
{
    const bool known = posting::Check_Matter_Box(txtTrans, labMatDetails, labOffBalance, labCliBalance,
                                                 QStringLiteral("\n"));
    labMatDetails->setText(labMatDetails->text() + QStringLiteral(".  ") + QStringLiteral("FE") +
                           QStringLiteral(": ") + Get_Matter_Fee_Earner(txtTrans->text()));
    if (!known)
        return false;
    const QString matter = txtTrans->text();
    if (matter.isEmpty() || matter.left(6) == kSystemClient)
        return false;
    // A disabled frame means the matter was accepted earlier. Going on would reserve a second
    // invoice number and throw away the ticks already made.
    if (!Frame1->isEnabled())
        return true;
    // The lists are read only once the matter is held, so they show what is unbilled under this
    // user's lock.
    if (!Lock_Matter_For_Billing())
        return false;
    Load_Unbilled_Disbursements();
    Next_Invoice_Number();
    Load_Unbilled_Time();
    // The matter may not change while its lock and items are held. Clear_Bill_Entry is what opens
    // the frame again.
    Frame1->setEnabled(false);
    cmdClear->setEnabled(true);
    cmdRefresh->setEnabled(true);
    return true;
}

// Takes the matter for billing, or blanks the entry and answers false. The undertaking is shown
// before the lock is asked for, so the user can see it should a question come up.
bool frmIssueCosts::Lock_Matter_For_Billing()
{
    const QString matter = txtTrans->text();
    const bool undertaking =
        common::DataConnection
            .scalar(
                QStringLiteral(
                    "SELECT Undertaking FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
                {matter})
            .toBool();
    labUnder->setText(undertaking ? QStringLiteral("Undertaking on ") + common::MatterTerm.toLower()
                                  : QString());
    // Reading the lock and writing this user's mark are one step: a mark taken meanwhile is asked about.
    if (!posting::Take_Matter_Lock(matter, posting::MatterProcess::Billing)) {
        Clear_Bill_Entry();
        return false;
    }
    // The number is kept apart from the box, so that the lock released later is the one taken
    // here, whatever the box then contains.
    m_lockedMatter = matter;
    return true;
}

// Reads the disbursements and fills the list with unticked rows, one for each record in record
// order. It leaves DisbNet and DisbVat alone; a caller that reloads during an entry must set them
// to zero, as cmdRefresh_Click does.
void frmIssueCosts::Load_Unbilled_Disbursements()
{
    rstDisbursements = posting::Unbilled_Disbursements(txtTrans->text());
    lsvDisbList->setUpdatesEnabled(false);
    // Setting check states raises itemChanged for each row, which must not be counted as ticks.
    m_settingTicks = true;
    lsvDisbList->clear();
    if (rstDisbursements.recordCount() == 0) {
        // With nothing to bill, one row says so. It cannot be ticked and the list is disabled, so
        // it never counts towards the bill.
        auto *row =
            new QTreeWidgetItem(lsvDisbList, {QStringLiteral(" "), QStringLiteral(" "),
                                              QStringLiteral("No unbilled disbursements"),
                                              QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")});
        row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable);
        lsvDisbList->setEnabled(false);
    } else {
        lsvDisbList->setEnabled(true);
        for (rstDisbursements.moveFirst(); !rstDisbursements.eof(); rstDisbursements.moveNext()) {
            const std::optional<Side> side =
                posting::sideOf(rstDisbursements.text(QStringLiteral("DebitCredit")));
            QString net;
            QString vat;
            const Currency n = rstDisbursements.currency(QStringLiteral("Net"));
            const Currency v = rstDisbursements.currency(QStringLiteral("Vat"));
            // An office credit is shown negative, so ticking it lowers the bill: a credit of 25.00
            // with VAT of 5.00 appears as -25.00 and -5.00, in red. For another side the figures
            // stay blank and count as zero when ticked.
            if (side == Side::OfficeDebit) {
                net = money(n);
                vat = money(v);
            } else if (side == Side::OfficeCredit) {
                net = money(-n);
                vat = money(-v);
            }
            auto *row = new QTreeWidgetItem(
                lsvDisbList,
                {Format(rstDisbursements.date(QStringLiteral("Date")), platform::runtime::ShortDate),
                 rstDisbursements.text(QStringLiteral("Reference")),
                 rstDisbursements.text(QStringLiteral("Details")),
                 rstDisbursements.text(QStringLiteral("Type")), net, vat});
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(0, Qt::Unchecked);
            row->setTextAlignment(3, Qt::AlignHCenter);
            row->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
            row->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
            if (side == Side::OfficeCredit)
                for (int c = 0; c < 6; ++c)
                    row->setForeground(c, QColor(255, 0, 0));
        }
        rstDisbursements.moveFirst();
    }
    m_settingTicks = false;
    lsvDisbList->setUpdatesEnabled(true);
}

// Makes one flag for each time record, all false. The flag at position t belongs to record t, so
// records and flags are always replaced together.
void frmIssueCosts::Load_Unbilled_Time()
{
    rstUnbilledTime = posting::Unbilled_Time(txtTrans->text());
    m_timeChecked = QVector<bool>(rstUnbilledTime.recordCount(), false);
}

// Adds a row to the disbursement sums when it is ticked and takes the same figures off when it is
// unticked. A row of 100.00 and 20.00 raises DisbNet by 100.00 and DisbVat by 20.00.
void frmIssueCosts::lsvDisbList_ItemCheck(QTreeWidgetItem *item, int column)
{
    if (m_settingTicks || column != 0 || !(item->flags() & Qt::ItemIsUserCheckable))
        return;
    const bool ticked = item->checkState(0) == Qt::Checked;
    // The user role of column 0 remembers the tick last counted. It is unset on a new row, which
    // reads as false and so matches an unticked box.
    if (item->data(0, Qt::UserRole).toBool() == ticked)
        return; // a change of something else than the tick
    // Stored before the sums change, because setData raises itemChanged again. That nested call
    // finds the stored value equal to the tick and returns, so the row is counted once.
    item->setData(0, Qt::UserRole, ticked);
    const Currency net = CCurOrZero(item->text(4));
    const Currency vat = CCurOrZero(item->text(5));
    if (ticked) {
        DisbNet += net;
        DisbVat += vat;
    } else {
        DisbNet -= net;
        DisbVat -= vat;
    }
    labDisbNet->setText(money(DisbNet));
    labDisbVat->setText(money(DisbVat));
    Show_Bill_Totals();
}

// Works out the totals from the four running sums and not from the labels. Costs of 200.00 and
// 40.00 with disbursements of 50.00 and 10.00 give grosses of 240.00 and 60.00, and totals of
// 250.00, 50.00 and 300.00.
void frmIssueCosts::Show_Bill_Totals()
{
    labTransGross->setText(money(CostsNet + CostsVat));
    labDisbGross->setText(money(DisbNet + DisbVat));
    labTotNet->setText(money(CostsNet + DisbNet));
    labTotVat->setText(money(CostsVat + DisbVat));
    labTotGross->setText(money(CostsNet + CostsVat + DisbNet + DisbVat));
}

// Reads both balances afresh for the Refresh button. An unknown matter leaves the labels as they
// are.
void frmIssueCosts::Show_Matter_Bill_Balances(const QString &matter)
{
    const platform::db::Recordset rs =
        common::DataConnection.query(QStringLiteral("SELECT Office_Bal, Client_Bal FROM Matter_Details WHERE "
                                                    "Number COLLATE NOCASE = ? COLLATE NOCASE"),
                                     {matter});
    if (rs.eof())
        return;
    const Currency office = rs.currency(QStringLiteral("Office_Bal"));
    const Currency client = rs.currency(QStringLiteral("Client_Bal"));
    // The signs run opposite ways: a positive office balance is a debit, a positive client balance
    // a credit. An office balance of -30 shows as 30.00 Cr and a client balance of -30 as 30.00
    // Dr, both on red.
    labOffBalance->setText(Format(office, QStringLiteral("0.00 Dr;0.00 Cr;0.00     ")));
    labCliBalance->setText(Format(client, QStringLiteral("0.00 Cr;0.00 Dr;0.00     ")));
    labOffBalance->setStyleSheet(office < Currency() ? QStringLiteral("background-color: red;") : QString());
    labCliBalance->setStyleSheet(client < Currency() ? QStringLiteral("background-color: red;") : QString());
}

// An empty box counts as 0.00 and passes. Text that is no number is wiped and refused, and the
// costs go to zero so the totals do not keep the old figure.
bool frmIssueCosts::txtTransNet_Validate()
{
    if (txtTransNet->text().isEmpty())
        txtTransNet->setText(kMoney);
    bool ok = true;
    if (IsNumeric(txtTransNet->text())) {
        CostsNet = CCur(txtTransNet->text());
        txtTransNet->setText(money(CostsNet));
    } else {
        txtTransNet->clear();
        CostsNet = {};
        ok = false;
    }
    // No costs means no VAT on them. For other amounts the VAT is left as it was; it is worked out
    // by txtVatCode_Validate, whose box is next in the tab order.
    if (CostsNet.isZero()) {
        CostsVat = {};
        txtTransVat->setText(kMoney);
    }
    Show_Bill_Totals();
    return ok;
}

// Settles the code and works out the VAT on the costs from it. A refused code returns before
// CostsVat is touched, so the earlier VAT stays on view.
bool frmIssueCosts::txtVatCode_Validate()
{
    if (!IsNumeric(txtVatCode->text()))
        txtVatCode->setText(QStringLiteral("1"));
    // Dividing the raw value by the scale leaves the whole number, and writing it back tidies the
    // box: 07 becomes 7.
    const int code = static_cast<int>(CCur(txtVatCode->text()).raw() / Currency::Scale);
    txtVatCode->setText(QString::number(code));
    // A code without a rate would bill no VAT on the costs without a word.
    if (code < 1 || code > 15 || !posting::Vat_Code_Has_Rate(txtVatCode->text())) {
        MsgBox(QStringLiteral("VAT code ") + txtVatCode->text() + QStringLiteral(" has no rate."),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning!"));
        return false;
    }
    if (!IsNumeric(txtTransNet->text()))
        txtTransNet->setText(kMoney);
    // Despite the name of the call, its result is used as an amount of VAT and not as a rate. At a
    // rate of 20 per cent, costs of 100.00 would give 20.00. It replaces any VAT typed by hand.
    CostsVat = posting::Get_Vat_Rate(CCur(txtTransNet->text()), txtVatCode->text(), posting::AmountIs::Net);
    txtTransVat->setText(money(CostsVat));
    Show_Bill_Totals();
    return true;
}

// Lets the user overtype the VAT worked out from the code. The typed figure holds until the code
// is checked again or the costs become zero.
bool frmIssueCosts::txtTransVat_Validate()
{
    if (txtTransVat->text().isEmpty())
        txtTransVat->setText(kMoney);
    bool ok = true;
    if (IsNumeric(txtTransVat->text())) {
        CostsVat = CCur(txtTransVat->text());
        txtTransVat->setText(money(CostsVat));
    } else {
        txtTransVat->clear();
        CostsVat = {};
        ok = false;
    }
    Show_Bill_Totals();
    return ok;
}

bool frmIssueCosts::txtTransDate_Validate()
{
    return widgets::Accept_Entry_Date(txtTransDate, TransDate, DateChecked);
}

// Offers the reserved number as the bill's reference, which the user may overtype. Without a
// number above zero the reference is left as it was.
void frmIssueCosts::Next_Invoice_Number()
{
    ReservedInvoiceNumber = posting::Reserve_Invoice_Number();
    if (ReservedInvoiceNumber > 0)
        txtTransRef->setText(QString::number(ReservedInvoiceNumber));
}

// Setting the number to zero makes a second call harmless, which matters because closing the
// window can come through here twice: once after the question and once on unloading.
void frmIssueCosts::Return_Invoice_Number()
{
    if (ReservedInvoiceNumber > 0)
        posting::Give_Back_Invoice_Number(ReservedInvoiceNumber);
    ReservedInvoiceNumber = 0;
}

// After a posting the number counts as used only if the reference still equals it. With 1041
// reserved, a reference of 1041 keeps it, while A12 or 1050 gives it back. It reads txtTransRef,
// so it must run before the entry is cleared.
void frmIssueCosts::Return_Unused_Invoice_Number()
{
    const bool used = IsNumeric(txtTransRef->text()) &&
                      CCur(txtTransRef->text()) == Currency::fromUnits(ReservedInvoiceNumber);
    if (!used)
        Return_Invoice_Number();
    ReservedInvoiceNumber = 0;
}

QString frmIssueCosts::Get_Matter_Fee_Earner(const QString &matter)
{
    const platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral(
            "SELECT Fee_Earner FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
        {matter});
    return rs.eof() ? QStringLiteral("Unknown") : rs.text(QStringLiteral("Fee_Earner"));
}

// Falls back to code 1 when the settings have no row or no number there, as txtVatCode_Validate
// does for a box that holds no number.
int frmIssueCosts::Get_Costs_Vat_Code()
{
    const platform::db::Recordset rs =
        common::DataConnection.query(QStringLiteral("SELECT CostsVat FROM Settings1"));
    if (rs.eof() || !IsNumeric(rs.text(QStringLiteral("CostsVat"))))
        return 1;
    return static_cast<int>(rs.integer(QStringLiteral("CostsVat")));
}

// Without a settings row the box starts unticked.
bool frmIssueCosts::Get_Create_Invoice_Default()
{
    const platform::db::Recordset rs =
        common::DataConnection.query(QStringLiteral("SELECT CreateInvoice FROM Settings1"));
    return !rs.eof() && rs.yesNo(QStringLiteral("CreateInvoice"));
}

// Judges the figures on view. Disbursements below zero are refused on their own, even when the
// costs outweigh them: -30.00 against costs of 100.00 fails although the bill would come to 70.00.
// A bill of exactly zero is refused as well.
bool frmIssueCosts::Check_Entry()
{
    BillWarnings warnings;
    warnings.Valid_Date(txtTransDate, DateChecked);
    if (labDisbGross->text().isEmpty())
        labDisbGross->setText(kMoney);
    if (CCurOrZero(labDisbGross->text()) < Currency())
        warnings.warn(QStringLiteral("Invalid disbursement total, cannot be negative."));
    if (labTotGross->text().isEmpty())
        labTotGross->setText(kMoney);
    if (CCurOrZero(labTotGross->text()) <= Currency())
        warnings.warn(QStringLiteral("Invalid bill total, must be greater than zero."));
    return warnings.none();
}

// Only the balances are read again when the window is returned to. The lists keep their rows and
// ticks until Refresh is pressed.
void frmIssueCosts::Form_Activate()
{
    posting::Refresh_Matter_Balances(txtTrans, labOffBalance, labCliBalance);
}

// Settles the figures, confirms them if needed, checks, posts and tidies up. The costs and VAT are
// taken again from their boxes, so that what is posted is what the user sees.
void frmIssueCosts::cmdUpdateLedgers_Click()
{
    // The checks and questions go by the balances as they stand now.
    posting::Refresh_Matter_Balances(txtTrans, labOffBalance, labCliBalance);
    if (IsNumeric(txtTransNet->text())) {
        CostsNet = CCur(txtTransNet->text());
    } else {
        txtTransNet->setText(kMoney);
        CostsNet = {};
    }
    // VAT without costs is dropped, and since that alters a figure the user had, the confirmation
    // is forced: costs of 0.00 with VAT of 20.00 become 0.00 and 0.00 and the question follows.
    // The box is reset too, because the lines below read the VAT back from it.
    if (CostsNet.isZero()) {
        if (!CostsVat.isZero())
            ConfirmFigures = true;
        CostsVat = {};
        txtTransVat->setText(kMoney);
    }
    if (IsNumeric(txtTransVat->text())) {
        CostsVat = CCur(txtTransVat->text());
    } else {
        txtTransVat->setText(kMoney);
        CostsVat = {};
    }
    Show_Bill_Totals();

    // Answering No leaves ConfirmFigures raised, so the next attempt asks again.
    const bool yes =
        !ConfirmFigures ||
        MsgBox(QStringLiteral("Confirm your bill figures are correct. Update?"), MsgButtons::vbYesNo,
               MsgIcon::vbExclamation, QStringLiteral("Confirm Figures")) == MsgResult::vbYes;
    bool posted = false;
    if (yes) {
        ConfirmFigures = false;
        // The right and the period are checked where the posting runs, whatever opened the window.
        if (!Refuse_Bill_Entry() && Check_Entry()) {
            posting::BillEntry entry;
            entry.matter = txtTrans->text();
            entry.date = platform::runtime::parseDate(txtTransDate->text()).value_or(QDate());
            entry.reference = txtTransRef->text();
            entry.details = txtTransDetails->text();
            entry.vatCode = txtVatCode->text();
            entry.costsNet = CostsNet;
            entry.costsVat = CostsVat;
            entry.disbNet = DisbNet;
            entry.disbVat = DisbVat;
            entry.createInvoice = chkCreateInvoice->isChecked();
            // List and recordset are walked side by side, and the row number is the only link
            // between a tick and its record. The placeholder row is never reached, because there
            // are no records then.
            int row = 0;
            for (rstDisbursements.moveFirst();
                 !rstDisbursements.eof() && row < lsvDisbList->topLevelItemCount();
                 rstDisbursements.moveNext(), ++row)
                if (lsvDisbList->topLevelItem(row)->checkState(0) == Qt::Checked)
                    entry.disbursements.append(
                        {static_cast<qint32>(rstDisbursements.integer(QStringLiteral("Number"))),
                         static_cast<qint16>(rstDisbursements.integer(QStringLiteral("SubNumber")))});
            // The same pairing for time, with t as the index into the flags. QVector's value gives
            // false beyond its end, so a record without a flag is not billed.
            int t = 0;
            for (rstUnbilledTime.moveFirst(); !rstUnbilledTime.eof(); rstUnbilledTime.moveNext(), ++t)
                if (m_timeChecked.value(t))
                    entry.time.append(
                        {static_cast<qint32>(rstUnbilledTime.integer(QStringLiteral("Number"))),
                         static_cast<qint16>(rstUnbilledTime.integer(QStringLiteral("SubNumber")))});

            posting::BillResult result;
            {
                ui::Hourglass wait;
                result = posting::Post_Bill(entry);
            }
            TimeNet = result.timeNet;
            TimeUnits = result.timeUnits;
            TimeCost = result.timeCost;
            // A fatal outcome leaves at once: this method then neither clears the entry nor
            // releases the lock or the reserved number.
            if (result.outcome == posting::BillOutcome::Fatal)
                return;
            if (result.committed()) {
                posted = true;
                // The lock goes first, under the number it was taken with. Emptying m_lockedMatter
                // stops Form_Unload from releasing it a second time.
                posting::Clear_Matter_Lock(m_lockedMatter);
                m_lockedMatter.clear();
                // This and the return of the number read the details and reference boxes, so both
                // must come before Clear_Bill_Entry resets them.
                posting::Quick_Description(kDetailsType, txtTransDetails->text());
                Return_Unused_Invoice_Number();
                Clear_Bill_Entry();
                validation()->setFocusTo(txtTrans);
                // The bill stands even if its invoice failed. The window is already cleared by
                // now, so the message cannot lead to the same bill being posted again.
                if (!result.invoiceProblem.isEmpty())
                    MsgBox(QStringLiteral("The bill was posted, but its invoice could not be created:") +
                               vbCrLf + result.invoiceProblem,
                           MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning!"));
            } else {
                MsgBox(QStringLiteral("The bill was not posted.") + vbCrLf + result.reason,
                       MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning!"));
            }
        }
    }
    // Every attempt that did not post, a declined confirmation included, puts the user back at the
    // date with the entry still there.
    if (!posted)
        validation()->setFocusTo(txtTransDate);
    if (common::Check_User_Time_Stamp(common::CurrentUser, common::LoginTimeStamp))
        common::Quit_Program();
}

// Once agreed, the lock and the reserved number are given up before the entry is blanked.
// Declining changes nothing but the focus.
void frmIssueCosts::cmdClear_Click()
{
    if (MsgBox(QStringLiteral("Are you sure you want to clear this ") + common::CostTerm +
                   QStringLiteral(" issue?"),
               MsgButtons::vbYesNo, MsgIcon::vbExclamation, QStringLiteral("Warning!")) == MsgResult::vbYes) {
        if (!m_lockedMatter.isEmpty())
            posting::Clear_Matter_Lock(m_lockedMatter);
        m_lockedMatter.clear();
        Return_Invoice_Number();
        Clear_Bill_Entry();
        validation()->setFocusTo(txtTrans);
    } else {
        validation()->setFocusTo(txtTransDate);
    }
}

// Reloads the disbursements and balances during an entry. The new rows are all unticked, so the
// disbursement sums must start again from zero; the costs and the time picked are kept.
void frmIssueCosts::cmdRefresh_Click()
{
    Set_Disb_List_Columns();
    Load_Unbilled_Disbursements();
    Show_Matter_Bill_Balances(txtTrans->text());
    DisbNet = DisbVat = {};
    labDisbNet->setText(kMoney);
    labDisbVat->setText(kMoney);
    Show_Bill_Totals();
}

// Lets the user pick time to bill. The picker works directly on this window's recordset and flags
// through pointers, which stay valid because exec does not return until it is closed.
void frmIssueCosts::cmdBillTime_Click()
{
    auto *picker = new frmIssueCostsTime;
    picker->rstTimeTrans = &rstUnbilledTime;
    picker->Checked = &m_timeChecked;
    // Just right of the button, a little below the top of the bill's frame.
    const QPoint frame = Frame2->mapToGlobal(QPoint(0, 0));
    picker->move(frame.x() + cmdBillTime->x() + widgets::pixelsFromTwipsX(this, 100),
                 frame.y() + widgets::pixelsFromTwipsY(this, 800));
    picker->exec();
    // The results are copied out before the picker is handed over for deletion. It has no parent,
    // so nothing else would delete it.
    const bool handedBack = picker->handedBack;
    const Currency picked = picker->CostsNet;
    picker->deleteLater();
    if (!handedBack) {
        // Cancelled: the costs and VAT typed stay as they were.
        validation()->setFocusTo(txtTransNet);
        return;
    }
    // The picked time replaces the costs and does not add to them. If 350.00 comes back, the costs
    // read 350.00 and the VAT 0.00 until the VAT code is checked; the focus goes to the costs so
    // that the user passes the code next.
    CostsNet = picked;
    CostsVat = {};
    txtTransNet->setText(money(CostsNet));
    txtTransVat->setText(kMoney);
    Show_Bill_Totals();
    validation()->setFocusTo(txtTransNet);
}

void frmIssueCosts::cmdMatterList_Click()
{
    clients::frmMatterList::open(txtTrans, widgets::PickAdjust::Less80);
}

void frmIssueCosts::cmdTransDate_Click()
{
    cmdBillTime->setFocusPolicy(Qt::TabFocus);
    widgets::frmMonthView::open(txtTransDate);
}

void frmIssueCosts::cmdQuickDes_Click()
{
    posting::frmQuickList::open(txtTransDetails, kDetailsType);
}

void frmIssueCosts::cmdVatList_Click()
{
    // A disabled VAT box must not be filled through its picker either.
    if (txtVatCode->isEnabled())
        widgets::frmVatList::open(txtVatCode, widgets::PickAdjust::Less80);
}

void frmIssueCosts::cmdAbandon_Click()
{
    unload(ui::UnloadMode::Code);
}

// Asks before an entry is abandoned, taking nine characters in the matter box as a sign that one
// is under way. During a quit nothing is asked, and Form_Unload gives the number back instead.
void frmIssueCosts::Form_QueryUnload(bool &cancel, ui::UnloadMode)
{
    if (common::QuitRequested)
        return;
    if (txtTrans->text().size() == 9) {
        // Raised before the question, so if the user decides to stay, the next Update Ledgers asks
        // for the figures to be confirmed.
        ConfirmFigures = true;
        activateWindow();
        if (MsgBox(QStringLiteral("Are you sure you want to abandon this ") + common::CostTerm +
                       QStringLiteral(" issue?"),
                   MsgButtons::vbYesNo, MsgIcon::vbExclamation,
                   QStringLiteral("Warning!")) == MsgResult::vbNo) {
            cancel = true;
            return;
        }
        Return_Invoice_Number();
    }
}

// The last place where the matter lock can be released, for an abandoned entry as well as for a
// quit. After a posting or a clearing m_lockedMatter is empty and there is nothing left to
// release.
void frmIssueCosts::Form_Unload()
{
    if (!m_lockedMatter.isEmpty())
        posting::Clear_Matter_Lock(m_lockedMatter);
    m_lockedMatter.clear();
    // A number still held (the window closed while quitting) goes back too.
    Return_Invoice_Number();
    rstDisbursements = {};
    rstUnbilledTime = {};
}

} // namespace billing
