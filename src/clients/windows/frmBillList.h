// The bill pickers: the bills of the matter whose number the matter box (PickTarget2) holds, by date and
// then number, opening at the first bill numbered at or after what the bill box (PickTarget) holds (1
// when it is empty); the chosen bill's number goes into the bill box. frmBillList lists the bills with an
// amount outstanding, frmBillList1 every bill.
#pragma once

#include "clients/windows/frmClientListBase.h"

class QLineEdit;

namespace clients {

class BillPickList : public ClientsPickList
{
    Q_OBJECT
protected:
    BillPickList(int widthTwips, bool outstandingOnly);

    // The row the list opens on: in list order the first whose bill number is at or after the box's
    // number (1 for an empty box or one that holds no whole number); the first row when none is.
    static int startRow(const platform::db::Recordset &rows, const QString &boxText);

    // Both pickers' open: the matter box becomes PickTarget2 and the list opens under the bill box.
    template <class List>
    static void openFor(QLineEdit *billBox, QLineEdit *matterBox, widgets::PickAdjust adjust)
    {
        auto *list = platform::ui::Forms::instance<List>();
        list->PickTarget2 = matterBox;
        openUnder(list, billBox, adjust);
    }
    // Gives the bill box, while it is on view, the focus back.
    void refocusBillBox();

    bool Form_Load() override;
    void choose() override;
    bool gridKey(QKeyEvent *event) override;

private:
    bool m_outstandingOnly;
};

class frmBillList : public BillPickList
{
    Q_OBJECT
public:
    frmBillList();

    // What the bill number button does: PickTarget becomes the bill box, PickTarget2 the matter box, and
    // the picker opens under the bill box.
    static void open(QLineEdit *billBox, QLineEdit *matterBox,
                     widgets::PickAdjust adjust = widgets::PickAdjust::None);

protected:
    void Form_Unload() override;
};

} // namespace clients
