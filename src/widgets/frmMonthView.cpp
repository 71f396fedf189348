#include "widgets/frmMonthView.h"

#include "common/Globals.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Dates.h"
#include "widgets/Controls.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace widgets {

namespace rt = platform::runtime;
using platform::ui::Form;

namespace {
constexpr int BoxIndent = 50; // twips
} // namespace

frmMonthView::frmMonthView()
    : Form(nullptr), mvTransDate(widgets::named<QCalendarWidget>(this, "mvTransDate"))
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mvTransDate);
    on(mvTransDate, &QCalendarWidget::activated, &frmMonthView::mvTransDate_DblClick);
}

void frmMonthView::open(QLineEdit *box)
{
    auto *view = platform::ui::Forms::instance<frmMonthView>();
    view->PickTarget = box;
    // Its opener's window is its parent, so that it belongs to the opener's modal session and goes with it.
    view->setParent(box->window(), view->windowFlags());
    if (!view->load())
        return;
    view->placeUnder(box);
    view->showModeless();
}

bool frmMonthView::Form_Load()
{
    mvTransDate->setMinimumDate(rt::earliestDate());
    const QString text = PickTarget ? PickTarget->text() : QString();
    const std::optional<QDate> boxDate = rt::parseDate(text);
    mvTransDate->setSelectedDate(boxDate ? std::max(*boxDate, rt::earliestDate()) : platform::os::today());
    adjustSize();
    // Keys go to the calendar: Enter chooses, Esc closes.
    mvTransDate->setFocus(Qt::PopupFocusReason);
    return true;
}

void frmMonthView::placeUnder(const QLineEdit *box)
{
    QPoint at = box->mapToGlobal(QPoint(0, box->height()));
    at.rx() += pixelsFromTwipsX(box, BoxIndent);
    move(widgets::besideBox(*this, *box, at));
}

void frmMonthView::mvTransDate_DblClick(QDate date)
{
    if (QLineEdit *box = PickTarget) {
        // Change runs for each of the two, as the boxes' handlers expect of a picker.
        box->setText(QString());
        box->setText(rt::CStr(date));
    }
    unload();
}

void frmMonthView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        unload();
        return;
    }
    Form::keyPressEvent(event);
}

void frmMonthView::Form_Unload()
{
    hide();
    QLineEdit *box = PickTarget;
    if (box && box->isEnabled() && box->isVisible()) {
        box->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace widgets
