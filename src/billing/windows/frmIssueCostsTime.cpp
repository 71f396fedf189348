/*
 * Fills a tick list from the recordset the opener lends, keeps a running total while rows are
 * ticked, and passes the ticks and the total back on Okay. List row, record position and index in
 * Checked are the same number throughout, so the rows must stay in recordset order. Each row also
 * stores in Qt::UserRole whether its amount is already in BillAmount, which lets the tick handler
 * tell a real change from other item signals. m_settingTicks silences that handler while code sets
 * the ticks. rstTimeTrans and Checked have to be set before Form_Load runs.
 */
#include "billing/windows/frmIssueCostsTime.h"

#include "billing/windows/BillingControls.h"
#include "common/Globals.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace billing {

using platform::runtime::CCur;
using platform::runtime::CCurOrZero;
using platform::runtime::Format;
using platform::runtime::IsNumeric;

namespace {

const QString kTimeMoney = QStringLiteral("0.00");
// Must stay the position of Amount in the headings and in the row texts built by
// Load_Billable_Time.
constexpr int kAmountColumn = 5;

// Reads the amount back from the row's text, so a tick adds or takes away the figure on display.
Currency amountOf(const QTreeWidgetItem *row)
{
    return CCurOrZero(row->text(kAmountColumn));
}

} // namespace

frmIssueCostsTime::frmIssueCostsTime()
    : Form(nullptr), lsvTimeList(widgets::named<QTreeWidget>(this, "lsvTimeList")),
      Label1(widgets::label(this, "Label1", QStringLiteral("Total"))),
      labBillAmount(widgets::panelLabel(this, "labBillAmount")),
      cmdSelectAll(widgets::button(this, "cmdSelectAll", QStringLiteral("Select &All"),
                                   QStringLiteral("Select all entries"))),
      cmdOkay(widgets::button(this, "cmdOkay", QStringLiteral("Okay"))),
      cmdCancel(widgets::button(this, "cmdCancel", QStringLiteral("Cancel")))
{
    setWindowTitle(QStringLiteral("Bill Time"));
    widgets::listHeadings(lsvTimeList,
                          {QStringLiteral("Date"), QStringLiteral("Ref."), QStringLiteral("Details"),
                           QStringLiteral("TT"), QStringLiteral("Units"), QStringLiteral("Amount")},
                          {3}, {4, 5});
    // A click on a heading must not reorder the rows: Mark_Time_Checked matches them to Checked by
    // index alone.
    lsvTimeList->header()->setSectionsClickable(false);
    lsvTimeList->setMinimumSize(560, 220);
    labBillAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labBillAmount->setMinimumWidth(100);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lsvTimeList, 1);
    auto *total = new QHBoxLayout;
    total->addWidget(cmdSelectAll);
    total->addStretch();
    total->addWidget(Label1);
    total->addWidget(labBillAmount);
    layout->addLayout(total);
    layout->addLayout(widgets::buttonRow({}, {cmdOkay, cmdCancel}));

    // itemChanged is raised for any change of an item's data, not just its tick, so the handler
    // has to filter.
    on(lsvTimeList, &QTreeWidget::itemChanged, &frmIssueCostsTime::lsvTimeList_ItemCheck);
    on(cmdSelectAll, &QPushButton::clicked, &frmIssueCostsTime::cmdSelectAll_Click);
    on(cmdOkay, &QPushButton::clicked, &frmIssueCostsTime::cmdOkay_Click);
    on(cmdCancel, &QPushButton::clicked, &frmIssueCostsTime::cmdCancel_Click);
}

bool frmIssueCostsTime::Form_Load()
{
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // Load_Billable_Time adds to the total without clearing it, so it has to start from zero here.
    BillAmount = {};
    Set_Time_List_Columns();
    Follow_List_Width(*lsvTimeList, [this] { Set_Time_List_Columns(); });
    Load_Billable_Time();
    showTotal();
    return true;
}

void frmIssueCostsTime::Set_Time_List_Columns()
{
    // The shares follow the heading order and add up to 100, with Details the widest at 39.
    const QVector<int> widths = shareColumnWidths(*lsvTimeList, {18, 13, 39, 6, 10, 14});
    for (int c = 0; c < widths.size(); ++c)
        lsvTimeList->setColumnWidth(c, widths.at(c));
}

// Rebuilds the list with one row a record and adds the rows already ticked to BillAmount, which
// the caller must have zeroed.
void frmIssueCostsTime::Load_Billable_Time()
{
    lsvTimeList->setUpdatesEnabled(false);
    // Without this flag setCheckState would run the tick handler, and a ticked row of 50.00 would
    // be counted there and again below, as 100.00.
    m_settingTicks = true;
    lsvTimeList->clear();
    const platform::db::Recordset *rs = rstTimeTrans;
    if (rs && rs->recordCount() > 0) {
        lsvTimeList->setEnabled(true);
        cmdSelectAll->setEnabled(true);
        for (int i = 0; i < rs->recordCount(); ++i) {
            // The borrowed recordset is const, so a local copy is moved to row i.
            platform::db::Recordset row = *rs;
            row.setPosition(i);
            const Currency net = row.currency(QStringLiteral("Net"));
            auto *item = new QTreeWidgetItem(
                lsvTimeList,
                {Format(row.date(QStringLiteral("Date")), platform::runtime::ShortDate),
                 row.text(QStringLiteral("Reference")), row.text(QStringLiteral("Details")),
                 row.text(QStringLiteral("Type")), QString::number(row.integer(QStringLiteral("Units"))),
                 Format(net, kTimeMoney)});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setTextAlignment(3, Qt::AlignHCenter);
            item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
            item->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
            // value() gives false past the end, so with two stored ticks and five records the last
            // three rows start unticked. The same goes when no vector was given.
            const bool ticked = Checked && Checked->value(i);
            item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
            // Marks whether this row is in the total; it must agree with the tick whenever the
            // handler is live.
            item->setData(0, Qt::UserRole, ticked);
            if (ticked)
                BillAmount += net; // as stored
        }
    } else {
        auto *item = new QTreeWidgetItem(
            lsvTimeList, {QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("No time entries to bill"),
                          QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")});
        // The message row can't be ticked, and with Select All disabled it can't be reached that
        // way either.
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        lsvTimeList->setEnabled(false);
        cmdSelectAll->setEnabled(false);
    }
    m_settingTicks = false;
    lsvTimeList->setUpdatesEnabled(true);
}

// Adjusts the total by the one row that changed instead of adding up the whole list.
void frmIssueCostsTime::lsvTimeList_ItemCheck(QTreeWidgetItem *item, int column)
{
    if (m_settingTicks || column != 0 || !(item->flags() & Qt::ItemIsUserCheckable))
        return;
    const bool ticked = item->checkState(0) == Qt::Checked;
    // Storing the new state below raises itemChanged again from inside this handler. By then the
    // stored state equals the tick, so the nested call stops here.
    if (item->data(0, Qt::UserRole).toBool() == ticked)
        return;
    item->setData(0, Qt::UserRole, ticked);
    if (ticked)
        BillAmount += amountOf(item);
    else
        BillAmount -= amountOf(item);
    showTotal();
}

void frmIssueCostsTime::cmdSelectAll_Click()
{
    lsvTimeList->setUpdatesEnabled(false);
    m_settingTicks = true;
    // Starting again from zero keeps rows that were already ticked from counting twice: 10.00 and
    // 15.50 give 25.50 whichever was ticked before.
    BillAmount = {};
    for (int i = 0; i < lsvTimeList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lsvTimeList->topLevelItem(i);
        item->setCheckState(0, Qt::Checked);
        // Kept in step by hand because the handler is silenced; otherwise a later untick would
        // look like no change and the amount would stay in the total.
        item->setData(0, Qt::UserRole, true);
        BillAmount += amountOf(item);
    }
    m_settingTicks = false;
    lsvTimeList->setUpdatesEnabled(true);
    showTotal();
}

void frmIssueCostsTime::Mark_Time_Checked()
{
    // With no records the list still holds its message row, which must not become an entry in
    // Checked.
    if (!rstTimeTrans || !Checked || rstTimeTrans->recordCount() == 0)
        return;
    Checked->resize(rstTimeTrans->recordCount());
    for (int i = 0; i < lsvTimeList->topLevelItemCount() && i < Checked->size(); ++i)
        (*Checked)[i] = lsvTimeList->topLevelItem(i)->checkState(0) == Qt::Checked;
}

void frmIssueCostsTime::cmdOkay_Click()
{
    // Ticks and total are written before the form unloads. Okay with nothing ticked still counts
    // as handed back, with a zero costs net.
    Mark_Time_Checked();
    CostsNet = BillAmount;
    handedBack = true;
    unload();
}

// Until Okay the ticks live only in the list and BillAmount, so Checked needs no restoring.
void frmIssueCostsTime::cmdCancel_Click()
{
    // The bill stays as it was: the ticks it had and the costs typed.
    handedBack = false;
    unload();
}

void frmIssueCostsTime::showTotal()
{
    labBillAmount->setText(Format(BillAmount, kTimeMoney));
}

} // namespace billing
