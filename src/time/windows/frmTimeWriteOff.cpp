/*
 * Builds the window that writes off ticked time of a single matter, on top of the list, matter
 * frame and details frame of the base window. It adds a button that ticks everything, and supplies
 * the check and the posting call through the base's overrides. post() does no checking of its own,
 * so checkPosting() must have passed first.
 */
#include "time/windows/frmTimeWriteOff.h"

#include "common/Globals.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "widgets/Controls.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace timerec {

frmTimeWriteOff::frmTimeWriteOff()
    : OpenTimeWindow(QStringLiteral("Write Off Time"),
                     {QStringLiteral("No time entries to write off"), QStringLiteral("Time Written Off"),
                      QStringLiteral("TLWO"),
                      QStringLiteral("Are you sure you want to abandon this time write off?"),
                      QStringLiteral("labWOAmount")},
                     QStringLiteral("txtTrans"))
{
    // Points at the base's amount label, so both names show the same figure.
    labWOAmount = labAmount;
    cmdSelectAll = widgets::button(this, "cmdSelectAll", QStringLiteral("Select &All"),
                                   QStringLiteral("Select all entries"));
    cmdUpdateLedgers->setToolTip(QStringLiteral("Update ledger with transactions"));
    cmdQuickDes->setToolTip(QStringLiteral("Recent Details List"));

    Lay_Out_Matter_Frame(Frame1, txtTrans1, cmdMatterList1, labBalType1, labMatBalance1, labMatDetails1);
    Lay_Out_Details_Frame();
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    // The stretch of 1 gives the list the spare height when the window grows.
    outer->addWidget(lsvTimeList, 1);
    outer->addWidget(Frame3);
    outer->addLayout(widgets::buttonRow({cmdSelectAll}, {cmdUpdateLedgers, cmdClear, cmdAbandon}));
    resize(720, 520);

    on(cmdSelectAll, &QPushButton::clicked, [this] { tickAll(); });
}

// The prefix is empty because there is just one matter to warn about.
bool frmTimeWriteOff::Check_Time_Write_Off()
{
    QStringList lines;
    Warn_Matter(lines, txtTrans1, QString());
    return Check_Date_And_Amount(lines,
                                 QStringLiteral("    Invalid write off amount, must be greater than zero."));
}

// The ticks are read at the moment of posting, not when the check ran.
TimeLedgerResult frmTimeWriteOff::post()
{
    return Post_Time_Write_Off(tickedEntries(),
                               {txtTrans1->text(), platform::runtime::CDate(txtTransDate->text()),
                                txtTransDetails->text(), txtTransRef->text()});
}

} // namespace timerec
