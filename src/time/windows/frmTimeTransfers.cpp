/*
 * Builds the window for moving ticked time between two matters, adding a to-matter frame to the
 * controls the base window supplies. The constructor ties the new matter box to its check and its
 * picker, and the overrides add that box to clearing, checking and posting. post() reads the boxes
 * without checking them, so checkPosting() has to come first.
 */
#include "time/windows/frmTimeTransfers.h"

#include "clients/windows/frmMatterList.h"
#include "common/Globals.h"
#include "platform/runtime/Dates.h"
#include "platform/ui/Change.h"
#include "platform/ui/Validation.h"
#include "posting/windows/AccountPanels.h"
#include "time/windows/TimeWindows.h"
#include "widgets/Controls.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace timerec {

namespace ui = platform::ui;

frmTimeTransfers::frmTimeTransfers()
    : OpenTimeWindow(QStringLiteral("Time Transfer"),
                     {QStringLiteral("No time entries to transfer"), QStringLiteral("Time Transfer"),
                      QStringLiteral("TLTT"),
                      QStringLiteral("Are you sure you want to abandon this time transfer?"),
                      QStringLiteral("labTransferAmt")},
                     QStringLiteral("txtTrans1"))
{
    // A second name for the base's own label, not a new widget: what is written to labAmount shows
    // here.
    labTransferAmt = labAmount;
    Frame1->setTitle(QStringLiteral("From"));
    Frame2 = widgets::named<QGroupBox>(this, "Frame2", QStringLiteral("To"));
    txtTrans2 = widgets::lineBox(Frame2, "txtTrans2", 9);
    cmdMatterList2 = widgets::button(Frame2, "cmdMatterList2", QStringLiteral("..."),
                                     QStringLiteral("Select ") + common::MatterTerm.toLower());
    // Sizes are copied from the from-matter controls, so that the two frames line up.
    cmdMatterList2->setFixedWidth(cmdMatterList1->width());
    labMatDetails2 = widgets::label(Frame2, "labMatDetails2");
    labMatBalance2 = widgets::label(Frame2, "labMatBalance2");
    labBalType2 = widgets::label(Frame2, "labBalType2", QStringLiteral("Time Balance"));
    cmdUpdateLedgers->setToolTip(QStringLiteral("Update ledgers with transfer"));
    txtTrans2->setFixedWidth(txtTrans1->width());
    labMatBalance2->setMinimumWidth(labMatBalance1->minimumWidth());
    labMatDetails2->setMinimumHeight(labMatDetails1->minimumHeight());
    labMatBalance2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Lay_Out_Matter_Frame(Frame1, txtTrans1, cmdMatterList1, labBalType1, labMatBalance1, labMatDetails1);
    Lay_Out_Matter_Frame(Frame2, txtTrans2, cmdMatterList2, labBalType2, labMatBalance2, labMatDetails2);
    Lay_Out_Details_Frame();
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    outer->addWidget(lsvTimeList, 1);
    outer->addWidget(Frame2);
    outer->addWidget(Frame3);
    outer->addLayout(widgets::buttonRow({}, {cmdUpdateLedgers, cmdClear, cmdAbandon}));
    // Each pair starts where the last one ended, giving one chain: from-matter, its picker, the
    // list, to-matter, its picker, date.
    setTabOrder(txtTrans1, cmdMatterList1);
    setTabOrder(cmdMatterList1, lsvTimeList);
    setTabOrder(lsvTimeList, txtTrans2);
    setTabOrder(txtTrans2, cmdMatterList2);
    setTabOrder(cmdMatterList2, txtTransDate);
    resize(720, 600);

    matterKeys(txtTrans2);
    validation()->setCheck(txtTrans2, [this] { return toCheck(); });
    validation()->attachPicker(txtTrans2, cmdMatterList2);
    // The result is dropped here: on a change the check runs only for what Show_Matter_Info does
    // with the labels.
    ui::onChange(txtTrans2, this, [this] { toCheck(); });
    on(cmdMatterList2, &QPushButton::clicked,
       [this] { clients::frmMatterList::open(txtTrans2, widgets::PickAdjust::Less80); });
}

// The box goes first, so the labels end up blank even if clearing it runs the change check.
void frmTimeTransfers::clearMore()
{
    txtTrans2->clear();
    labMatDetails2->clear();
    labMatBalance2->clear();
}

// Only a full nine-character code counts, so a half-typed one of five is treated as nothing typed.
bool frmTimeTransfers::moreTyped() const
{
    return txtTrans2->text().size() == 9;
}

// Refuses a to-matter equal to the from-matter, as time cannot move onto itself. An empty box is
// let through at this point, even when both boxes are empty and so equal.
bool frmTimeTransfers::toCheck()
{
    if (!posting::Show_Matter_Info(txtTrans2, labMatDetails2, labMatBalance2, labBalType2,
                                   QStringLiteral("\r\n")))
        return false;
    return txtTrans2->text().isEmpty() || txtTrans2->text() != txtTrans1->text();
}

// Both matters add to one list, from-matter first, before the date and amount check receives it
// and gives the answer.
bool frmTimeTransfers::Check_Time_Transfer()
{
    QStringList lines;
    Warn_Matter(lines, txtTrans1, QStringLiteral("From "));
    Warn_Matter(lines, txtTrans2, QStringLiteral("To "));
    return Check_Date_And_Amount(lines,
                                 QStringLiteral("    Invalid transfer amount, must be greater than zero."));
}

// The braces describe the from-matter's side; the to-matter goes separately as the last argument.
TimeLedgerResult frmTimeTransfers::post()
{
    return Post_Time_Transfer(tickedEntries(),
                              {txtTrans1->text(), platform::runtime::CDate(txtTransDate->text()),
                               txtTransDetails->text(), txtTransRef->text()},
                              txtTrans2->text());
}

} // namespace timerec
