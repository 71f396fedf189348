// What the windows on one bill of a matter share. Cancel Paid Bill, Cost Payment and Credit Note: the matter
// and bill boxes with their panels, the entry's date, reference and details, Abandon, the load's right and
// dressing, the posting's entry head and the word on a posting that did not commit. Cost Payment and Credit
// Note also share the allocation over the bill's items (BillAllocationWindow). Each window makes the controls
// in its own order and places.
#pragma once

#include "billing/windows/BillAllocation.h"
#include "platform/runtime/Dates.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"
#include "posting/BillLock.h"
#include "posting/BillPosting.h"

#include <QDate>
#include <QLineEdit>
#include <QString>

namespace billing {

class BillWindow : public platform::ui::Form
{
    Q_OBJECT
public:
    QGroupBox *frame1;
    QLabel *Label3;
    QLineEdit *txtTrans;
    QPushButton *cmdMatterList;
    QLabel *labMatDetails;
    QLabel *labOffBalance;
    QLabel *labCliBalance;
    QLineEdit *txtBillNumber;
    QPushButton *cmdBillNumber;
    QLabel *labBillDate;
    QLabel *labBillDets;
    QGroupBox *Frame2;
    QLineEdit *txtTransDate;
    QPushButton *cmdTransDate;
    QLineEdit *txtTransRef;
    QLineEdit *txtTransDetails;
    QPushButton *cmdAbandon;

protected:
    BillWindow() : Form(nullptr) {}

    // Another workstation may have moved the matter's balances meanwhile: they are read again when the
    // window is activated, and by each posting before its check.
    void Form_Activate() override { Refresh_Bill_Balances(); }
    void Refresh_Bill_Balances();

    // The matter's and the bill's boxes and panels, Label3 to labBillDate, in frame1; the balances at
    // least `figureWidth` pixels wide.
    void Make_Matter_Boxes(int figureWidth);
    // Their rows in frame1's grid from `top`: the matter, its details beside it up to the column `figures`
    // where the two balances stand, and the bill below.
    void Lay_Matter_Rows(QGridLayout *grid, int top, int figures);
    // False, after saying why, when the user may not post now; otherwise the window is dressed.
    bool Open_Bill_Window();
    // What every bill posting starts with: the matter, the bill, the date and the words.
    template <class Entry> void Fill_Bill_Entry(Entry &entry) const
    {
        entry.matter = txtTrans->text();
        entry.billNumber = billNumberOf(txtBillNumber->text());
        entry.date = platform::runtime::parseDate(txtTransDate->text()).value_or(QDate());
        entry.reference = txtTransRef->text();
        entry.details = txtTransDetails->text();
    }
    // True when the posting committed; a fatal failure has been said already, another is said here as
    // `notDone` and the reason.
    template <class Result> static bool Bill_Posted(const Result &result, const QString &notDone)
    {
        return Bill_Posted(result.outcome, result.committed(), notDone, result.reason);
    }
    static bool Bill_Posted(posting::BillOutcome outcome, bool committed, const QString &notDone,
                            const QString &reason);
};

// Cost Payment and Credit Note: an amount against the bill on view, allocated over its items.
class BillAllocationWindow : public BillWindow
{
    Q_OBJECT
public:
    QLabel *labBillOutstand;
    QPushButton *cmdQuickDes;
    QLineEdit *txtTransGross;
    QPushButton *cmdAutoAlloc;
    QLabel *labUnAllocated;
    QTreeWidget *lsvDisbList;
    QPushButton *cmdUpdateLedgers;

    // Whether the window holds the lock of the bill on view.
    bool billLocked() const { return m_bill.locked(); }

protected:
    explicit BillAllocationWindow(posting::BillProcess process);

    // The boxes from the matter's to Auto. Allocate, in that order, in frame1.
    void Make_Bill_Boxes();
    // Once the list and the unallocated figure are made: the boxes' keys, checks, pickers and the list.
    // `detailsType` is the kind of the recent details offered.
    void Wire_Bill_Boxes(const QString &detailsType);

    bool Form_Load() override;
    void Form_Unload() override;
    // The empty entry the window opens on.
    virtual void Start_Entry() = 0;

    bool txtTrans_Validate();
    bool txtBillNumber_Validate();
    bool txtTransDate_Validate();
    virtual bool txtTransGross_Validate() = 0;
    void cmdAutoAlloc_Click();

    BillAllocation m_bill;
    QDate TransDate;
    bool DateChecked = false;
};

} // namespace billing
