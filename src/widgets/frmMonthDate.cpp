/*
 * Asks modally for one date and hands it back both as a return value and through
 * common::PickedMonthDate. ask() runs the single instance: Form_Load puts today in the box,
 * cmdOk_Click stores the accepted date as text and ends the dialog with Chosen, and ask() turns
 * that text back into a date. Any other ending clears the global, so that a date from an earlier
 * run is not taken for a new answer.
 */
#include "widgets/frmMonthDate.h"

#include "common/Globals.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Dates.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/frmMonthView.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace widgets {

namespace rt = platform::runtime;
namespace ui = platform::ui;

namespace {
enum : int { Cancelled = 0, Chosen = 1 };

} // namespace

frmMonthDate::frmMonthDate()
    : Form(nullptr),
      lblDate(widgets::named<QLabel>(this, "lblDate", QStringLiteral("Enter date for reverse Journals"))),
      txtDate(widgets::named<QLineEdit>(this, "txtDate")),
      cmdDate(widgets::named<QPushButton>(this, "cmdDate", QStringLiteral("..."))),
      cmdOk(widgets::named<QPushButton>(this, "cmdOk", QStringLiteral("OK")))
{
    setWindowTitle(QStringLiteral("Month End"));
    // Room for one dot more than the button shows, plus 8 pixels, keeps it narrow beside the box.
    cmdDate->setFixedWidth(cmdDate->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 8);

    auto *layout = new QGridLayout(this);
    layout->addWidget(lblDate, 0, 0, 1, 2);
    layout->addWidget(txtDate, 1, 0);
    layout->addWidget(cmdDate, 1, 1);
    layout->addWidget(cmdOk, 2, 0, 1, 2, Qt::AlignRight);

    filterKeys(txtDate, KeyFilter::DateOnly);
    ui::ValidationModel *model = validation();
    model->setCheck(txtDate, [this] { return txtDate_Validate(); });
    model->attachPicker(txtDate, cmdDate);
    on(model, &ui::ValidationModel::gotFocus, &frmMonthDate::txtDate_GotFocus);
    on(cmdDate, &QPushButton::clicked, &frmMonthDate::cmdDate_Click);
    on(cmdOk, &QPushButton::clicked, &frmMonthDate::cmdOk_Click);
}

std::optional<QDate> frmMonthDate::ask()
{
    if (ui::Forms::instance<frmMonthDate>()->exec() == Chosen)
        return rt::CDate(common::PickedMonthDate);
    common::PickedMonthDate.clear();
    return std::nullopt;
}

bool frmMonthDate::Form_Load()
{
    txtDate->setText(rt::CStr(platform::os::today()));
    txtDate->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmMonthDate::txtDate_GotFocus(QWidget *control)
{
    // The model's signal is not tied to one control, so the handler has to pick out its own box.
    if (control == txtDate)
        txtDate->selectAll();
}

bool frmMonthDate::txtDate_Validate()
{
    // Empty passes the date check, but the month end needs a date.
    return Check_Date_Format(txtDate) && rt::IsDate(txtDate->text());
}

void frmMonthDate::cmdDate_Click()
{
    frmMonthView::open(txtDate);
}

void frmMonthDate::cmdOk_Click()
{
    // The text is parsed again here; when it gives no date the dialog stays open and the global is
    // untouched.
    const std::optional<QDate> date = rt::parseDate(txtDate->text(), rt::DateFloor::From1753);
    if (!date)
        return;
    // Set before done(), because ask() reads it once exec() has returned.
    common::PickedMonthDate = rt::CStr(*date);
    done(Chosen);
}

void frmMonthDate::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        unload(ui::UnloadMode::Code);
        return;
    }
    Form::keyPressEvent(event);
}

} // namespace widgets
