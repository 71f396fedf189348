#include "time/windows/frmTimeWriteOff.h"

#include "common/Globals.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/ui/MessageBox.h"
#include "time/TimeValue.h"
#include "widgets/Controls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace timerec {

namespace ui = platform::ui;

frmTimeWriteOff::frmTimeWriteOff()
    : OpenTimeWindow(QStringLiteral("Write Off Time"),
                     {QStringLiteral("No time entries to write off"), QStringLiteral("Time Written Off"),
                      QStringLiteral("TLWO"),
                      QStringLiteral("Are you sure you want to abandon this time write off?"),
                      QStringLiteral("labWOAmount")},
                     QStringLiteral("txtTrans"))
{
    labWOAmount = labAmount;
    cmdSelectAll = widgets::button(this, "cmdSelectAll", QStringLiteral("Select &All"),
                                   QStringLiteral("Select all entries"));
    cmdUpdateLedgers->setToolTip(QStringLiteral("Update ledger with transactions"));
    cmdQuickDes->setToolTip(QStringLiteral("Recent Details List"));

    auto *matter = new QGridLayout(Frame1);
    matter->addWidget(new QLabel(common::MatterTerm, Frame1), 0, 0);
    auto *box = new QHBoxLayout;
    box->addWidget(txtTrans1);
    box->addWidget(cmdMatterList1);
    box->addStretch();
    matter->addLayout(box, 0, 1);
    matter->addWidget(labBalType1, 0, 2, Qt::AlignRight);
    matter->addWidget(labMatBalance1, 0, 3);
    matter->addWidget(labMatDetails1, 1, 1, 1, 3);
    auto *details = new QGridLayout(Frame3);
    details->addWidget(new QLabel(QStringLiteral("Date"), Frame3), 0, 0);
    auto *date = new QHBoxLayout;
    date->addWidget(txtTransDate);
    date->addWidget(cmdTransDate);
    date->addStretch();
    details->addLayout(date, 0, 1);
    details->addWidget(new QLabel(QStringLiteral("Amount"), Frame3), 0, 2, Qt::AlignRight);
    details->addWidget(labAmount, 0, 3);
    details->addWidget(new QLabel(QStringLiteral("Ref."), Frame3), 1, 0);
    details->addWidget(txtTransRef, 1, 1);
    details->addWidget(new QLabel(QStringLiteral("Details"), Frame3), 2, 0);
    auto *text = new QHBoxLayout;
    text->addWidget(txtTransDetails, 1);
    text->addWidget(cmdQuickDes);
    details->addLayout(text, 2, 1, 1, 3);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    outer->addWidget(lsvTimeList, 1);
    outer->addWidget(Frame3);
    outer->addLayout(widgets::buttonRow({cmdSelectAll}, {cmdUpdateLedgers, cmdClear, cmdAbandon}));
    resize(720, 520);

    on(cmdSelectAll, &QPushButton::clicked, [this] { tickAll(); });
}

bool frmTimeWriteOff::Check_Time_Write_Off()
{
    QStringList lines;
    if (txtTrans1->text().isEmpty())
        lines << QStringLiteral("    You have not entered a ") + common::MatterTerm +
                     QStringLiteral(" Reference.");
    if (txtTransDate->text().isEmpty())
        lines << QStringLiteral("    You have not entered a transaction date.");
    if (total() <= Currency())
        lines << QStringLiteral("    Invalid write off amount, must be greater than zero.");
    if (lines.isEmpty())
        return true;
    ui::MsgBox(warningsText(lines), ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation,
               QStringLiteral("Warning!"));
    return false;
}

TimeLedgerResult frmTimeWriteOff::post()
{
    return Post_Time_Write_Off(tickedEntries(),
                               {txtTrans1->text(), platform::runtime::CDate(txtTransDate->text()),
                                txtTransDetails->text(), txtTransRef->text()});
}

} // namespace timerec
