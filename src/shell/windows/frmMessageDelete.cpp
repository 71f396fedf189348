/*
 * A small dialog that deletes the current user's inbox or outbox messages from before a chosen
 * date. WhichBox decides the wording, the messages deleted and the list refreshed afterwards. The
 * constructor wires the controls and the date check, Form_Load fills in the texts and a starting
 * date, and cmdOk_Click parses, confirms, deletes and closes.
 */
#include "shell/windows/frmMessageDelete.h"

#include "common/DataErrors.h"
#include "common/Globals.h"
#include "platform/db/Database.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "shell/MessageRecords.h"
#include "shell/windows/frmMessages.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/frmMonthView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace shell {

namespace ui = platform::ui;
namespace rt = platform::runtime;
using namespace ui::boxes;

frmMessageDelete::frmMessageDelete()
    : Form(nullptr), Label1(widgets::named<QLabel>(this, "Label1")),
      txtDate(widgets::named<QLineEdit>(this, "txtDate")),
      cmdDate(widgets::named<QPushButton>(this, "cmdDate", QStringLiteral("..."))),
      cmdOk(widgets::named<QPushButton>(this, "cmdOk", QStringLiteral("OK"))),
      cmdCancel(widgets::named<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel")))
{
    cmdDate->setToolTip(QStringLiteral("Select date"));
    txtDate->setMaxLength(10);
    // Measured with four dots, one more than the caption, plus 8 pixels, so the button stays
    // narrow yet shows its text whole.
    cmdDate->setFixedWidth(cmdDate->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 8);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtDate, 0, 1);
    grid->addWidget(cmdDate, 0, 2);
    auto *buttons = widgets::buttonRow({}, {cmdOk, cmdCancel});
    grid->addLayout(buttons, 1, 0, 1, 3);

    widgets::filterKeys(txtDate, widgets::KeyFilter::DateOnly);
    ui::ValidationModel *model = validation();
    model->setCheck(txtDate, [this] { return txtDate_Validate(); });
    model->attachPicker(txtDate, cmdDate);
    model->setCancelButton(cmdCancel);
    // Cancel must not trigger the date check, or a half-typed date would hold the user in the box.
    ui::setCausesValidation(cmdCancel, false);
    on(model, &ui::ValidationModel::gotFocus, &frmMessageDelete::txtDate_GotFocus);
    on(cmdDate, &QPushButton::clicked, &frmMessageDelete::cmdDate_Click);
    on(cmdOk, &QPushButton::clicked, &frmMessageDelete::cmdOk_Click);
    on(cmdCancel, &QPushButton::clicked, &frmMessageDelete::cmdCancel_Click);
}

QString frmMessageDelete::boxWord() const
{
    // Any value other than InBox counts as the outbox, here and in the other tests of WhichBox.
    return WhichBox == InBox ? QStringLiteral("inbox") : QStringLiteral("outbox");
}

bool frmMessageDelete::Form_Load()
{
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    const bool inbox = WhichBox == InBox;
    setWindowTitle(inbox ? QStringLiteral("Delete Inbox Messages")
                         : QStringLiteral("Delete Outbox Messages"));
    Label1->setText(inbox ? QStringLiteral("Delete messages received before")
                          : QStringLiteral("Delete messages sent before"));
    // Starts four weeks back: on 29 March the box shows 1 March.
    txtDate->setText(rt::CStr(platform::os::today().addDays(-28)));
    txtDate->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmMessageDelete::txtDate_GotFocus(QWidget *control)
{
    // The model's one signal reports whichever control gained focus, so others are filtered out
    // here.
    if (control == txtDate)
        txtDate->selectAll();
}

bool frmMessageDelete::txtDate_Validate()
{
    // The format check runs first, and IsDate is asked only when it passes.
    return widgets::Check_Date_Format(txtDate) && rt::IsDate(txtDate->text());
}

void frmMessageDelete::cmdDate_Click()
{
    widgets::frmMonthView::open(txtDate);
}

void frmMessageDelete::cmdOk_Click()
{
    // The deletion uses this parsed date, while the question below shows the text as typed.
    // Without a date the dialog stays open with focus back in the box.
    const std::optional<QDate> before = rt::parseDate(txtDate->text(), rt::DateFloor::From1753);
    if (!before) {
        MsgBox(QStringLiteral("No date specified"), MsgButtons::vbOKOnly, MsgIcon::vbInformation);
        validation()->setFocusTo(txtDate);
        return;
    }
    // Any answer but Yes leaves the dialog open with its date unchanged.
    if (MsgBox(QStringLiteral("Are you sure you want to delete messages from your ") + boxWord() +
                   QStringLiteral(" from before ") + txtDate->text() + QStringLiteral(" ?"),
               MsgButtons::vbYesNo, MsgIcon::vbQuestion, QStringLiteral("Confirm?")) != ui::MsgResult::vbYes)
        return;
    {
        // The braces end the life of busy as soon as the deletion is done, before the list is read
        // again.
        const ui::Hourglass busy;
        hide();
        deleteMessagesBefore(common::DataConnection, WhichBox == InBox, common::CurrentUser, *before);
    }
    // The messages window may not be open; if it is, only the list that lost messages is read
    // again.
    if (frmMessages *box = ui::Forms::find<frmMessages>()) {
        if (WhichBox == InBox)
            box->Get_Inbox_Entries();
        else
            box->Get_Outbox_Entries();
    }
    // The form was only hidden above, so it still has to be unloaded.
    unload(ui::UnloadMode::Code);
}

void frmMessageDelete::cmdCancel_Click()
{
    unload(ui::UnloadMode::Code);
}

} // namespace shell
