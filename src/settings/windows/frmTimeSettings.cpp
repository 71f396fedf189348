/*
 * Shows three yes/no columns of SystemSettings as tick boxes and writes them back together.
 * Form_Load fills the boxes, Save hands their state to saveTimeSettings, and Abandon closes the
 * window without writing. Loading and saving each ask for the SettingsMenu right first.
 */
#include "settings/windows/frmTimeSettings.h"

#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "settings/SettingsRecords.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace settings {

using platform::db::UnitOutcome;

frmTimeSettings::frmTimeSettings()
    : Form(nullptr), Frame1(widgets::named<QGroupBox>(this, "Frame1")),
      chkReference(widgets::named<QCheckBox>(nullptr, "chkReference", QStringLiteral("Exclude reference"))),
      chkWeekNum(widgets::named<QCheckBox>(nullptr, "chkWeekNum",
                                           QStringLiteral("Exclude week number (defaults to 1)"))),
      chkMultiplier(widgets::named<QCheckBox>(nullptr, "chkMultiplier",
                                              QStringLiteral("Exclude multiplier (defaults to 1)"))),
      cmdSave(widgets::named<QPushButton>(this, "cmdSave", QStringLiteral("&Save"))),
      cmdAbandon(widgets::named<QPushButton>(this, "cmdAbandon", QStringLiteral("&Abandon")))
{
    setWindowTitle(QStringLiteral("Time Entry Settings"));
    auto *frame = new QVBoxLayout(Frame1);
    // The boxes were made without a parent; adding them to the frame's layout makes Frame1 their
    // parent, which then owns and shows them. A box left out of this list would stay hidden and be
    // owned by nothing.
    for (QCheckBox *box : {chkReference, chkWeekNum, chkMultiplier})
        frame->addWidget(box);
    auto *buttons = widgets::buttonRow({}, {cmdSave, cmdAbandon});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    on(cmdSave, &QPushButton::clicked, &frmTimeSettings::cmdSave_Click);
    on(cmdAbandon, &QPushButton::clicked, &frmTimeSettings::cmdAbandon_Click);
}

bool frmTimeSettings::Form_Load()
{
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    const platform::db::Recordset row = common::DataConnection.query(
        QStringLiteral("SELECT TimeRef,TimeWeekNum,TimeMultiplier FROM SystemSettings"));
    // A tick stands for a yes in the column. The eof test comes first in each line, so with no
    // settings row nothing is read and all three boxes end up unticked.
    chkReference->setChecked(!row.eof() && row.yesNo(QStringLiteral("TimeRef")));
    chkWeekNum->setChecked(!row.eof() && row.yesNo(QStringLiteral("TimeWeekNum")));
    chkMultiplier->setChecked(!row.eof() && row.yesNo(QStringLiteral("TimeMultiplier")));
    return true;
}

void frmTimeSettings::cmdSave_Click()
{
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return;
    // The three flags are plain bools, so swapping two of them would still compile but store the
    // wrong settings; keep the order reference, week number, multiplier.
    const UnitOutcome outcome = saveTimeSettings(common::DataConnection, chkReference->isChecked(),
                                                 chkWeekNum->isChecked(), chkMultiplier->isChecked());
    // Not written: the boxes stay as ticked for another try.
    if (outcome == UnitOutcome::Committed || outcome == UnitOutcome::Fatal)
        unload();
}

void frmTimeSettings::cmdAbandon_Click()
{
    unload();
}

} // namespace settings
