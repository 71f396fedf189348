// The bill on view in the Cost Payment and Credit Note windows: the matter and bill boxes' checks, finding a
// matter's outstanding bills, showing one and taking its lock for the window's process, the amount against
// it, its items in the allocation list (one row per record of the bill's items, in the same order),
// allocation by ticking or automatically, and the items' allocated amounts for the posting. Each window owns
// one, bound to its own controls.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/runtime/Currency.h"
#include "platform/ui/ControlTypes.h"
#include "posting/BillLock.h"
#include "posting/CostPayment.h"

#include <QString>
#include <QVector>
#include <functional>

class QDate;

namespace platform::ui {
class ValidationModel;
}

namespace billing {

using platform::runtime::Currency;

class BillAllocation
{
public:
    struct Controls
    {
        QLineEdit *txtTrans;
        QLabel *labMatDetails;
        QLabel *labOffBalance;
        QLabel *labCliBalance;
        QLineEdit *txtBillNumber;
        QLabel *labBillDate;
        QLabel *labBillDets;
        QLabel *labBillOutstand;
        QLineEdit *txtTransDate;
        QLineEdit *txtTransRef;
        QLineEdit *txtTransDetails;
        QLineEdit *txtTransGross;
        QLabel *labUnAllocated;
        QTreeWidget *lsvDisbList;
    };
    explicit BillAllocation(posting::BillProcess process) : process_(process) {}
    // The window's controls, once it has made them.
    void Bind(const Controls &controls) { c_ = controls; }

    // Headings and alignment of the list; its columns follow its width.
    void Set_Up_List();
    // The amount box is reached only once a bill is chosen; a box reached has its text selected.
    void Follow_Focus(platform::ui::ValidationModel &model, QObject *context);
    // An empty entry: the date `date`, the details `details`, no matter, bill or amount, the bill released.
    void Clear_Entry(const QDate &date, const QString &details);

    // The matter box's check: another matter releases the bill and starts again; false when the matter
    // is unknown, empty or has no bill outstanding.
    bool Matter_Validate();
    // The bill box's check: another bill starts the amount again; false when the bill is refused.
    bool Bill_Validate();
    // Reads the amount box into Gross and shows it as money; false when it holds no number.
    bool Read_Amount();
    // True, after saying so, when Gross is more than the bill's outstanding amount.
    bool Over_Outstanding() const;
    // A new amount reloads the list with all of it unallocated.
    void Reload_For_Amount();
    // Auto. Allocate: the list again, then the amount over its items in order.
    void Allocate_Automatically();
    // The amount and what is unallocated start again: the next amount reloads the list.
    void Reset_Amount();
    // The window closes: the bill released and the list emptied.
    void Release();

    // False, with the red notice, when the matter has no bill outstanding; one such bill is shown at once.
    bool Find_Outstanding_Bill();
    // True when the bill is refused: not there, fully paid, or its take-over declined.
    bool Show_Bill_Details(const QString &matter, const QString &bill);
    void Load_Bill_Items();
    void Set_Bill_List_Columns();
    void Auto_Allocate_Payment();
    // The user's tick or untick of a row; ticks the window sets itself change nothing.
    void lsvDisbList_ItemCheck(QTreeWidgetItem *item, int column);
    // Releases the bill for which this window took the lock, and only while this user still holds it.
    void Unlock_Bill();
    // The locked bill now carries another number (a cancelled bill's negative one).
    void Renumber_Locked_Bill(qint16 number);
    void emptyList();
    void showUnallocated();
    // The rows with an amount allocated, paired with their records.
    QVector<posting::ItemAllocation> allocations() const;

    bool locked() const { return BillLocked; }

    // Called for every bill found by Show_Bill_Details, before it is loaded and locked.
    std::function<void(qint16 bill, Currency outstanding)> billShown;

    QString CurrentMatter;
    QString CurrentBill = QStringLiteral("0");
    Currency Unallocated;
    // The amount entered against the bill, and the one the list was last loaded for.
    Currency Gross;
    Currency LastGross;

private:
    void Lock_Bill();
    // As much of what is owed on the row as is still unallocated.
    void allocate(QTreeWidgetItem *item, Currency owed);

    Controls c_{};
    posting::BillProcess process_;
    platform::db::Recordset rstBillItems;
    bool BillLocked = false;
    QString m_lockedMatter;
    qint16 m_lockedBill = 0;
    bool m_settingTicks = false;
};

// The bill number a box holds, 0 when it holds none.
qint16 billNumberOf(const QString &text);
// Money as the allocation shows it ("0.00").
QString allocationMoney(Currency amount);

} // namespace billing
