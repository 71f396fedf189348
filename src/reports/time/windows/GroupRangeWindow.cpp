/*
 * Lets the user choose between grouping by client partner and by matter fee earner, and turns that
 * choice into SQL and text. The checked option is the one source of the choice: byPartner reads
 * it, groupColumn and groupKey give the matching column, and printCriteria the matching words. A
 * derived report puts groupKey into its read and binds the two values of bounds to it, in From, To
 * order.
 */
#include "reports/time/windows/GroupRangeWindow.h"

#include "common/Globals.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "widgets/Controls.h"

namespace timereports {

using common::FeeEarnerTerm;
using common::PartnerTerm;

GroupRangeWindow::GroupRangeWindow()
    : Frame1(widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Report by"))),
      optRepType{widgets::named<QRadioButton>(Frame1, "optRepType_0", QStringLiteral("Client Partner")),
                 widgets::named<QRadioButton>(Frame1, "optRepType_1", QStringLiteral("Fee Earner"))}
{
    auto *options = new QHBoxLayout(Frame1);
    options->addWidget(optRepType[0]);
    options->addWidget(optRepType[1]);
    grid->addWidget(Frame1, 0, 0, 1, 6);
    // The labels and list buttons are kept because Form_Load and the option's click change their
    // wording later.
    txtFeeEarner[0] = boxRow(1, 0, "Label1_0", QStringLiteral("From Client Partner"), "txtFeeEarner_0",
                             "cmdFeeList_0", QString(), &Label1[0], &cmdFeeList[0]);
    txtFeeEarner[1] = boxRow(1, 1, "Label1_1", QStringLiteral("To "), "txtFeeEarner_1", "cmdFeeList_1",
                             QString(), &Label1[1], &cmdFeeList[1]);
    criteria.pair(txtFeeEarner[0], cmdFeeList[0], txtFeeEarner[1], cmdFeeList[1],
                  reportout::BoxKind::FeeEarner);
    for (int i = 0; i < 2; ++i)
        on(optRepType[i], &QRadioButton::clicked, [this, i] { optRepType_Click(i); });
}

bool GroupRangeWindow::Form_Load()
{
    if (!TimeReportWindow::Form_Load())
        return false;
    // The option texts must be set before optRepType_Click below, which copies the chosen one into
    // the From label.
    optRepType[0]->setText(QStringLiteral("Client ") + PartnerTerm);
    optRepType[1]->setText(FeeEarnerTerm);
    optRepType[0]->setChecked(true);
    // Checking a radio button in code does not emit clicked, so the handler is called by hand to
    // word the label.
    optRepType_Click(0);
    for (QAbstractButton *b : cmdFeeList)
        b->setToolTip(FeeEarnerTerm + QStringLiteral(" list"));
    return true;
}

void GroupRangeWindow::optRepType_Click(int index)
{
    Label1[0]->setText(QStringLiteral("From ") + optRepType[index]->text());
}

bool GroupRangeWindow::byPartner() const
{
    return optRepType[0]->isChecked();
}

QString GroupRangeWindow::groupColumn() const
{
    return byPartner() ? QStringLiteral("c.Partner") : QStringLiteral("m.Fee_Earner");
}

QString GroupRangeWindow::groupKey() const
{
    // The collation is part of the key, so a read that uses it to compare and to sort treats "ab"
    // and "AB" as one group in both places.
    return groupColumn() + QStringLiteral(" COLLATE NOCASE");
}

platform::db::Params GroupRangeWindow::bounds() const
{
    // From is passed with any blanks typed around it, unlike codeFrom, which trims. Boxes holding
    // "AB" and nothing give "AB" and "ZZZZZZ".
    return {txtFeeEarner[0]->text(), codeTo(txtFeeEarner[1]->text())};
}

void GroupRangeWindow::printCriteria(reportout::RepPrint &rep) const
{
    const QString term = byPartner() ? QStringLiteral("Client ") + PartnerTerm : FeeEarnerTerm;
    reportout::printBoldLine(rep, QStringLiteral("From ") + term + QStringLiteral(": ") +
                                      txtFeeEarner[0]->text() + QStringLiteral("     To ") + term +
                                      QStringLiteral(": ") + txtFeeEarner[1]->text());
}

} // namespace timereports
