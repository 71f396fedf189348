/*
 * Spreads one payment over the items of a single outstanding bill. Choosing a matter and then a
 * bill loads the items into the list and takes the bill's lock; the amount is then read, checked
 * against what is outstanding and placed on items by ticks or automatically, and allocations()
 * hands back the result. Gross is the payment and Unallocated the part not yet placed, raised by
 * what credit items bring in. List rows and rstBillItems run in parallel by index. The result has
 * to be taken before Release or Clear_Entry, which empty both.
 */
#include "billing/windows/BillAllocation.h"

#include "billing/windows/BillingControls.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/Codes.h"
#include "posting/windows/AccountPanels.h"
#include "widgets/Controls.h"

#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace billing {

using platform::runtime::CCur;
using platform::runtime::CCurOrZero;
using platform::runtime::Format;
using platform::runtime::IsNumeric;
using posting::Side;

namespace {

const QString kPaid = QStringLiteral("Paid");
const QString kEmptyAmount = QStringLiteral("0.00");
constexpr int kGross = 4;
constexpr int kOutstanding = 5;
constexpr int kAllocated = 6;

} // namespace

// Gives 0 for text that is not a whole number or does not fit 16 bits: "120" gives 120, "40000"
// and "12a" give 0. The range is tested on the int, because narrowing first would turn 40000 into
// -25536.
qint16 billNumberOf(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= -32768 && n <= 32767 ? static_cast<qint16>(n) : 0;
}

// Writes no thousands separator, because list cells filled with this are later read back as
// amounts.
QString allocationMoney(Currency amount)
{
    return Format(amount, QStringLiteral("0.00"));
}

void BillAllocation::Set_Up_List()
{
    QTreeWidget *list = c_.lsvDisbList;
    widgets::listHeadings(list,
                          {QStringLiteral("Date"), QStringLiteral("Ref."), QStringLiteral("Details"),
                           QStringLiteral("TT"), QStringLiteral("Gross"), QStringLiteral("Outstanding"),
                           QStringLiteral("Allocated")},
                          {3}, {kGross, kOutstanding, kAllocated});
    // allocations() pairs row i with record i, so the rows must stay in the order they were
    // loaded.
    list->header()->setSectionsClickable(false);
    list->setMinimumSize(640, 140);
}

void BillAllocation::Follow_Focus(platform::ui::ValidationModel &model, QObject *context)
{
    // The lambda uses this object, which Qt does not track here, so it has to live as long as
    // context, whose destruction ends the connection.
    QObject::connect(&model, &platform::ui::ValidationModel::gotFocus, context, [this, &model](QWidget *w) {
        // An amount is only checked and allocated against a bill, so focus goes back to the bill
        // number while that is empty.
        if (w == c_.txtTransGross && c_.txtBillNumber->text().isEmpty()) {
            model.setFocusTo(c_.txtBillNumber);
            return;
        }
        if (auto *box = qobject_cast<QLineEdit *>(w))
            box->selectAll();
    });
}

void BillAllocation::Clear_Entry(const QDate &date, const QString &details)
{
    c_.txtTrans->clear();
    c_.txtTrans->setStyleSheet(QString());
    // This works although the matter box is already empty, because the lock's matter and bill are
    // remembered apart from the boxes.
    Unlock_Bill();
    c_.txtTransDate->setText(Format(date, platform::runtime::ShortDate));
    c_.txtTransRef->clear();
    c_.txtTransDetails->setText(details);
    c_.txtBillNumber->clear();
    for (QLabel *l : {c_.labMatDetails, c_.labOffBalance, c_.labCliBalance, c_.labBillDate, c_.labBillDets})
        l->clear();
    c_.labUnAllocated->setText(kEmptyAmount);
    c_.labBillOutstand->setText(kEmptyAmount);
    c_.txtTransGross->setText(kEmptyAmount);
    CurrentMatter.clear();
    CurrentBill = QStringLiteral("0");
    LastGross = Unallocated = Gross = {};
    emptyList();
}

void BillAllocation::Reset_Amount()
{
    Gross = LastGross = {};
    c_.txtTransGross->setText(kEmptyAmount);
    c_.labUnAllocated->setText(c_.txtTransGross->text());
    Unallocated = Gross;
}

// True only when the matter has an outstanding bill. A changed matter drops the old bill's lock,
// amount and items before the search, so nothing of one matter is carried into another; an
// unchanged one keeps them.
bool BillAllocation::Matter_Validate()
{
    if (!posting::Show_Matter_Info(c_.txtTrans, c_.labMatDetails, c_.labOffBalance, c_.labCliBalance,
                                   QStringLiteral("\n")))
        return false;
    if (c_.txtTrans->text().isEmpty()) {
        if (!CurrentMatter.isEmpty())
            Unlock_Bill();
        return false;
    }
    if (c_.txtTrans->text() != CurrentMatter) {
        Unlock_Bill();
        CurrentMatter = c_.txtTrans->text();
        c_.txtBillNumber->clear();
        c_.labBillDate->clear();
        c_.labBillDets->clear();
        c_.labBillOutstand->setText(kEmptyAmount);
        CurrentBill = QStringLiteral("0");
        Reset_Amount();
        emptyList();
    }
    return Find_Outstanding_Bill();
}

// Show_Bill_Details answers true for a refusal, and this method turns that round. A number other
// than the one on view zeroes the amount first, since that amount was meant for another bill and
// loading adds credits to Unallocated. On a refusal or an empty box the list is emptied and the
// whole amount stands as unallocated.
bool BillAllocation::Bill_Validate()
{
    c_.labBillDate->clear();
    c_.labBillDets->clear();
    c_.labBillOutstand->setText(kEmptyAmount);
    if (c_.txtBillNumber->text() != CurrentBill)
        Reset_Amount();
    bool refused = false;
    if (!c_.txtBillNumber->text().isEmpty()) {
        refused = Show_Bill_Details(c_.txtTrans->text(), c_.txtBillNumber->text());
    } else {
        if (!CurrentBill.isEmpty())
            Unlock_Bill();
        refused = true;
    }
    if (refused) {
        c_.labUnAllocated->setText(c_.txtTransGross->text());
        Unallocated = Gross;
        emptyList();
    }
    return !refused;
}

bool BillAllocation::Read_Amount()
{
    if (!IsNumeric(c_.txtTransGross->text()))
        return false;
    Gross = CCur(c_.txtTransGross->text());
    c_.txtTransGross->setText(allocationMoney(Gross));
    return true;
}

bool BillAllocation::Over_Outstanding() const
{
    // The label carries thousands separators, so "1,250.00" is stripped to 1250.00 before the
    // comparison. An amount equal to the outstanding passes.
    if (Gross <= CCurOrZero(c_.labBillOutstand->text().remove(QLatin1Char(','))))
        return false;
    platform::ui::Beep();
    platform::ui::MsgBox(QStringLiteral("Amount entered is greater than the amount outstanding."),
                         platform::ui::MsgButtons::vbOKOnly, platform::ui::MsgIcon::vbExclamation,
                         QStringLiteral("Warning !"));
    return true;
}

void BillAllocation::Reload_For_Amount()
{
    // Loading the items discards the ticks, so an unchanged amount leaves the user's allocation
    // alone.
    if (Gross == LastGross)
        return;
    Unallocated = {};
    Load_Bill_Items();
    LastGross = Gross;
    // Credits counted by the load come on top of the payment: with a credit of 50.00 and a payment
    // of 100.00, 150.00 is left for the other items, and -50.00 plus 150.00 comes back to 100.00.
    Unallocated += Gross;
    showUnallocated();
}

// Starts from a freshly loaded list, so ticks set by hand are lost, then fills the items in list
// order.
void BillAllocation::Allocate_Automatically()
{
    if (c_.txtBillNumber->text().isEmpty())
        return;
    Unallocated = {};
    Load_Bill_Items();
    Unallocated += Gross;
    Auto_Allocate_Payment();
    showUnallocated();
}

void BillAllocation::Release()
{
    Unlock_Bill();
    emptyList();
}

void BillAllocation::Set_Bill_List_Columns()
{
    // One share for each heading in Set_Up_List, together 100.
    const QVector<int> widths = shareColumnWidths(*c_.lsvDisbList, {15, 11, 28, 5, 14, 14, 13});
    for (int c = 0; c < widths.size(); ++c)
        c_.lsvDisbList->setColumnWidth(c, widths.at(c));
}

void BillAllocation::emptyList()
{
    // While this flag is set, lsvDisbList_ItemCheck ignores changes, so those made by code are not
    // taken for the user's. The records go together with the rows.
    m_settingTicks = true;
    c_.lsvDisbList->clear();
    m_settingTicks = false;
    rstBillItems = {};
}

void BillAllocation::showUnallocated()
{
    c_.labUnAllocated->setText(allocationMoney(Unallocated));
}

// True means that at least one bill is outstanding, whether or not one is on view afterwards. A
// single bill is filled in and shown at once; with several the box is left for the user to choose.
bool BillAllocation::Find_Outstanding_Bill()
{
    const platform::db::Recordset rs =
        common::DataConnection.query(QStringLiteral("SELECT BillNumber FROM Bills WHERE MatterRef COLLATE "
                                                    "NOCASE = ? COLLATE NOCASE AND Outstanding <> 0"),
                                     {c_.txtTrans->text()});
    if (rs.eof()) {
        c_.labBillDets->setStyleSheet(QStringLiteral("color: red;"));
        c_.labBillDets->setText(QStringLiteral("No outstanding bills for this ") + common::MatterTerm +
                                QStringLiteral("."));
        return false;
    }
    c_.labBillDets->setStyleSheet(QString());
    if (rs.recordCount() == 1) {
        c_.txtBillNumber->setText(QString::number(rs.integer(QStringLiteral("BillNumber"))));
        Show_Bill_Details(c_.txtTrans->text(), c_.txtBillNumber->text());
    }
    return true;
}

// Returns true when the bill is refused: not found for this matter, nothing outstanding, or its
// lock not obtained.
bool BillAllocation::Show_Bill_Details(const QString &matter, const QString &bill)
{
    if (bill != CurrentBill)
        Unlock_Bill();
    const platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral("SELECT b.Outstanding, t.Date, t.Details FROM Bills b INNER JOIN Transactions t ON "
                       "t.Number = b.TransLink AND t.SubNumber = b.SubLink WHERE b.MatterRef COLLATE NOCASE "
                       "= ? COLLATE NOCASE AND "
                       "b.BillNumber = ?"),
        {matter, billNumberOf(bill)});
    if (rs.eof())
        return true;
    c_.labBillDate->setText(Format(rs.date(QStringLiteral("Date")), platform::runtime::ShortDate));
    c_.labBillDets->setText(rs.text(QStringLiteral("Details")));
    const Currency outstanding = rs.currency(QStringLiteral("Outstanding"));
    c_.labBillOutstand->setText(Format(outstanding, QStringLiteral("#,##0.00")));
    // Runs before the lock is tried, so it is also told of bills that are then refused.
    if (billShown)
        billShown(billNumberOf(bill), outstanding);
    bool refused = outstanding.isZero();
    // A bill already on view keeps its items and ticks when it is validated again.
    if (bill != CurrentBill && !outstanding.isZero()) {
        Load_Bill_Items();
        Lock_Bill();
        if (c_.txtBillNumber->text().isEmpty())
            refused = true;
    }
    // Taken from the box and not from the argument, because Lock_Bill empties the box when the
    // lock fails. CurrentBill is then empty too, so typing the same number again counts as a new
    // bill and tries the lock once more.
    CurrentBill = c_.txtBillNumber->text();
    return refused;
}

// Adds the credits to Unallocated without zeroing it, so it must be zero beforehand or credits
// from an earlier load count twice.
void BillAllocation::Load_Bill_Items()
{
    QTreeWidget *list = c_.lsvDisbList;
    rstBillItems = posting::Bill_Items(c_.txtTrans->text(), billNumberOf(c_.txtBillNumber->text()));
    list->setUpdatesEnabled(false);
    m_settingTicks = true;
    list->clear();
    if (rstBillItems.recordCount() > 0)
        list->setEnabled(true);
    for (int i = 0; i < rstBillItems.recordCount(); ++i) {
        platform::db::Recordset r = rstBillItems;
        r.setPosition(i);
        const Currency gross = r.currency(QStringLiteral("Net")) + r.currency(QStringLiteral("Vat"));
        const Currency owed = r.currency(QStringLiteral("OutNet")) + r.currency(QStringLiteral("OutVat"));
        auto *item = new QTreeWidgetItem(
            list, {Format(r.date(QStringLiteral("Date")), platform::runtime::ShortDate),
                   r.text(QStringLiteral("Reference")), r.text(QStringLiteral("Details")),
                   r.text(QStringLiteral("Type")), QString(), QString(), allocationMoney({})});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setTextAlignment(3, Qt::AlignHCenter);
        for (int c = kGross; c <= kAllocated; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        const std::optional<Side> side = posting::sideOf(r.text(QStringLiteral("DebitCredit")));
        if (side == Side::OfficeDebit) {
            item->setText(kGross, allocationMoney(gross));
            item->setText(kOutstanding, allocationMoney(owed));
        } else if (side == Side::OfficeCredit) {
            // A credit works against the bill: with 50.00 outstanding in the record it shows
            // -50.00, is fully allocated and ticked from the start, and adds 50.00 to what the
            // other items can take.
            item->setText(kGross, allocationMoney(-gross));
            item->setText(kOutstanding, allocationMoney(-owed));
            item->setText(kAllocated, allocationMoney(-owed));
            for (int c = 0; c < kAllocated; ++c)
                item->setForeground(c, QColor(255, 0, 0));
            Unallocated += owed;
            item->setCheckState(0, Qt::Checked);
        }
        // Comes after the side is handled, so that it overrides the tick of a settled credit. The
        // word is not numeric, which makes allocations() pass over the row.
        if (owed.isZero()) {
            item->setText(kAllocated, kPaid);
            item->setCheckState(0, Qt::Unchecked);
        }
        // Keeps the last settled tick, so that lsvDisbList_ItemCheck can tell a real change of
        // tick from other changes to the row.
        item->setData(0, Qt::UserRole, item->checkState(0) == Qt::Checked);
    }
    m_settingTicks = false;
    list->setUpdatesEnabled(true);
    showUnallocated();
}

void BillAllocation::allocate(QTreeWidgetItem *item, Currency owed)
{
    if (owed <= Unallocated) {
        Unallocated -= owed;
        item->setText(kAllocated, allocationMoney(owed));
    } else {
        item->setText(kAllocated, allocationMoney(Unallocated));
        Unallocated = {};
    }
}

void BillAllocation::Auto_Allocate_Payment()
{
    m_settingTicks = true;
    for (int i = 0; i < c_.lsvDisbList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = c_.lsvDisbList->topLevelItem(i);
        // Open credits were ticked by the load, so they are passed over here and keep their full
        // negative allocation.
        if (item->text(kAllocated) == kPaid || Unallocated <= Currency() ||
            item->checkState(0) == Qt::Checked)
            continue;
        allocate(item, CCurOrZero(item->text(kOutstanding)));
        item->setCheckState(0, Qt::Checked);
        item->setData(0, Qt::UserRole, true);
    }
    m_settingTicks = false;
}

void BillAllocation::lsvDisbList_ItemCheck(QTreeWidgetItem *item, int column)
{
    if (m_settingTicks || column != 0)
        return;
    const bool ticked = item->checkState(0) == Qt::Checked;
    if (item->data(0, Qt::UserRole).toBool() == ticked)
        return;
    const Currency owed = CCurOrZero(item->text(kOutstanding));
    // The corrections below change the row themselves and would otherwise call this handler again.
    m_settingTicks = true;
    if (ticked) {
        // With nothing left to place, or on a settled item, the tick is taken back.
        if (Unallocated > Currency() && item->text(kAllocated) != kPaid) {
            allocate(item, owed);
        } else {
            item->setCheckState(0, Qt::Unchecked);
        }
    } else if (owed < Currency()) {
        item->setCheckState(0, Qt::Checked); // a credit item stays in
    } else {
        // Gives back what the row had taken, which may be less than it owes: an item owing 45.00
        // that got 30.00 returns 30.00.
        Unallocated += CCurOrZero(item->text(kAllocated));
        item->setText(kAllocated, allocationMoney({}));
    }
    // Read again from the row, since the branches above may have reversed the tick.
    item->setData(0, Qt::UserRole, item->checkState(0) == Qt::Checked);
    m_settingTicks = false;
    showUnallocated();
}

// A failed lock shows only in the emptied bill box, which Show_Bill_Details checks. Matter and
// number are kept on success, so that the release names the same bill after the boxes have
// changed.
void BillAllocation::Lock_Bill()
{
    const qint16 bill = billNumberOf(c_.txtBillNumber->text());
    if (posting::Take_Bill_Lock(c_.txtTrans->text(), bill, process_)) {
        BillLocked = true;
        m_lockedMatter = c_.txtTrans->text();
        m_lockedBill = bill;
    } else {
        c_.txtBillNumber->clear();
    }
}

// Does nothing when no lock is held, so callers need not ask first.
void BillAllocation::Unlock_Bill()
{
    if (!BillLocked)
        return;
    posting::Clear_Bill_Lock(m_lockedMatter, m_lockedBill, process_);
    BillLocked = false;
    m_lockedMatter.clear();
    m_lockedBill = 0;
}

// Changes only the remembered number, so that Unlock_Bill later names the bill by its new one; the
// call itself takes and releases nothing.
void BillAllocation::Renumber_Locked_Bill(qint16 number)
{
    if (BillLocked)
        m_lockedBill = number;
}

// Paid and zero rows are left out. For a credit the allocated amount is negative, such as -50.00,
// while the outstanding beside it comes straight from the record as 50.00.
QVector<posting::ItemAllocation> BillAllocation::allocations() const
{
    QVector<posting::ItemAllocation> items;
    for (int i = 0; i < c_.lsvDisbList->topLevelItemCount() && i < rstBillItems.recordCount(); ++i) {
        const QString allocated = c_.lsvDisbList->topLevelItem(i)->text(kAllocated);
        if (!IsNumeric(allocated) || CCur(allocated).isZero())
            continue;
        platform::db::Recordset r = rstBillItems;
        r.setPosition(i);
        items.append({{static_cast<qint32>(r.integer(QStringLiteral("TransLink"))),
                       static_cast<qint16>(r.integer(QStringLiteral("SubLink")))},
                      CCur(allocated),
                      r.currency(QStringLiteral("OutNet")) + r.currency(QStringLiteral("OutVat"))});
    }
    return items;
}

} // namespace billing
