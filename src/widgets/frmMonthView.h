// The calendar pop-up of every date box: opens just under the box on the box's date (today when the box
// holds none), writes the date double-clicked (or chosen with Enter) into the box as dd/mm/yyyy and closes;
// Esc, a click elsewhere or another window becoming active closes it without writing (Qt closes a pop-up
// that loses activation). The focus then goes back to the box, without its
// check.
#pragma once

#include "platform/ui/Form.h"

#include <QDate>
#include <QLineEdit>
#include <QPointer>

class QCalendarWidget;

namespace widgets {

class frmMonthView : public platform::ui::Form
{
    Q_OBJECT
public:
    frmMonthView();

    // What the calendar button beside a date box does: PickTarget becomes the box, and the calendar opens
    // under it. It returns at once, from a dialog too: a pop-up takes all input while it is open, and a
    // modal loop around it would add nothing.
    static void open(QLineEdit *box);

    // The box it opened from, which it reads, fills and gives the focus back to.
    QPointer<QLineEdit> PickTarget;

    QCalendarWidget *mvTransDate;

protected:
    bool Form_Load() override;
    void Form_Unload() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void mvTransDate_DblClick(QDate date);
    // Top left just under the box, 50 twips in from its left, all of it on the box's screen.
    void placeUnder(const QLineEdit *box);
};

} // namespace widgets
