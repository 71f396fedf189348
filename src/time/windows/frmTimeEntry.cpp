/*
 * Takes time entries one after another for a single fee earner and posts each as it is completed.
 * TimeEntryFields does the checking and posting, while this window lays out the controls, locks
 * the fee earner and resets the boxes between entries. Form_Load sets the remembered date and
 * details before Clear_Time_Entry copies them into the boxes; after that each posting renews them.
 * A failed posting skips the reset, so the typed entry remains.
 */
#include "time/windows/frmTimeEntry.h"

#include "common/MultiUserGuards.h"
#include "common/RecordLookups.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "time/windows/TimeWindows.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace timerec {

namespace ui = platform::ui;
namespace rt = platform::runtime;

namespace {

const QString kTimeCharged = QStringLiteral("Time Charged");

} // namespace

frmTimeEntry::frmTimeEntry() : Form(nullptr)
{
    Frame1 = widgets::named<QGroupBox>(this, "Frame1", common::FeeEarnerTerm);
    Frame2 = widgets::named<QGroupBox>(this, "Frame2", QStringLiteral("Transaction Details"));
    // The matter boxes and the entry boxes share Frame2, which lets both sets of rows go into one
    // grid.
    fields = std::make_unique<TimeEntryFields>(*this, TimeEntryKind::Entry, Frame1, Frame2, Frame2);
    TimeEntryFields &f = *fields;
    cmdUpdateLedgers = widgets::button(Frame2, "cmdUpdateLedgers", QStringLiteral("Update &Ledger"),
                                       QStringLiteral("Update ledger with transaction"));
    cmdAbandon = widgets::button(Frame2, "cmdAbandon", QStringLiteral("&Abandon"),
                                 QStringLiteral("Dont update ledger and exit"));
    f.Size_Boxes();
    f.labTransNet->setFrameShape(QFrame::Panel);
    f.labTransNet->setFrameShadow(QFrame::Sunken);
    f.labTransNet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *fee = new QHBoxLayout(Frame1);
    fee->addWidget(f.txtFeeEarner);
    fee->addWidget(f.cmdFeeList);
    fee->addWidget(f.labFeeName, 1);
    fee->addWidget(f.labChargeRate);

    auto *grid = new QGridLayout(Frame2);
    const int row = f.layEntryRows(*grid, f.layMatterRows(*grid, 0), false);
    grid->addLayout(widgets::buttonRow({}, {cmdUpdateLedgers, cmdAbandon}), row, 0, 1, 4);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    outer->addWidget(Frame2);

    // Each control is chained to the one before it, so the array's order is the tab order and a
    // new box must be put in at its place.
    QWidget *order[] = {f.txtFeeEarner, f.cmdFeeList,    f.txtTrans,       f.cmdMatterList,   f.txtTransDate,
                        f.cmdTransDate, f.txtWeekNumber, f.txtTransRef,    f.txtTransDetails, f.cmdQuickDes,
                        f.txtUnits,     f.txtMultiplier, cmdUpdateLedgers, cmdAbandon};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Runs from the fee-earner check when the box is left with a known code. From then on the code
    // cannot be changed in this window, and Form_QueryUnload begins to ask before closing.
    f.feeEarnerAccepted = [this] {
        FeeEarnerLocked = true;
        fields->txtFeeEarner->setEnabled(false);
        fields->cmdFeeList->setEnabled(false);
    };
    // Lets the user leave through Abandon even when the box they are in would fail its check.
    ui::setCausesValidation(cmdAbandon, false);
    on(cmdUpdateLedgers, &QPushButton::clicked, &frmTimeEntry::cmdUpdateLedgers_Click);
    on(cmdAbandon, &QPushButton::clicked, &frmTimeEntry::cmdAbandon_Click);
}

frmTimeEntry::~frmTimeEntry() = default;

bool frmTimeEntry::Form_Load()
{
    if (Time_Window_Refused(true))
        return false;
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    TimeEntryFields &f = *fields;
    f.rememberedDate = platform::os::today();
    f.txtWeekNumber->setText(QStringLiteral("1"));
    f.txtMultiplier->setText(QStringLiteral("1"));
    rememberedDetails = kTimeCharged;
    // The user's own code is only a proposal: the box stays open to change until it is left, which
    // is why the focus starts there.
    f.txtFeeEarner->setText(common::Get_User_Fee_Earner(common::CurrentUser));
    f.Apply_Time_Settings();
    Clear_Time_Entry();
    f.txtFeeEarner->setFocus(Qt::OtherFocusReason);
    return true;
}

// Leaves the fee earner, week number and reference alone, so they carry over to the next entry.
// The time unit is read again each time, so a changed setting reaches the title and the next
// posting. The factor shown is that for 1, to match the multiplier just set.
void frmTimeEntry::Clear_Time_Entry()
{
    TimeEntryFields &f = *fields;
    f.txtTransDate->setText(f.rememberedDate.toString(QStringLiteral("dd/MM/yyyy")));
    f.txtMultiplier->setText(QStringLiteral("1"));
    f.readTimeUnit();
    setWindowTitle(QStringLiteral("Enter Time ") + unitCaption(f.minutesPerUnit));
    f.txtTransDetails->setText(rememberedDetails);
    f.txtUnits->clear();
    f.labRate->setText(rt::Format(f.rates.factor(1), QStringLiteral("0.00")));
    f.labTransNet->clear();
    f.txtTrans->clear();
}

// Post_Entry writes the posted details into rememberedDetails, so the clearing must come after it
// to offer them again. The focus goes to the matter, the first box still open once the fee earner
// is locked.
void frmTimeEntry::cmdUpdateLedgers_Click()
{
    TimeEntryFields &f = *fields;
    if (!f.Post_Entry(QStringLiteral("This time entry has not been posted."), rememberedDetails))
        return;
    Clear_Time_Entry();
    f.txtTrans->setFocus(Qt::OtherFocusReason);
}

// Asks nothing itself; the question about losing the entry belongs to Form_QueryUnload.
void frmTimeEntry::cmdAbandon_Click()
{
    unload();
}

void frmTimeEntry::Form_QueryUnload(bool &cancel, ui::UnloadMode)
{
    // After a posting the window is cleared for the next entry: only one being typed is asked about.
    const TimeEntryFields &f = *fields;
    // Only the matter and units count as typing, since the date and details are filled in by the
    // window itself. With both empty, before the lock, or while the program is quitting, it closes
    // without asking.
    if (common::QuitRequested || !FeeEarnerLocked ||
        (f.txtTrans->text().isEmpty() && f.txtUnits->text().isEmpty()))
        return;
    if (ui::MsgBox(QStringLiteral("Are you sure you want to abandon this time entry?"),
                   ui::MsgButtons::vbYesNo, ui::MsgIcon::vbQuestion,
                   QStringLiteral("Record Time")) == ui::MsgResult::vbNo)
        cancel = true;
}

} // namespace timerec
