/*
 * Builds the common part of a request report's criteria window and turns its boxes into values for
 * the report. A derived window passes its label for the dates to the constructor and adds user
 * rows through userRow. OK then runs the report once okAllowed agrees.
 */
#include "cheques/windows/RequestReportWindow.h"

#include "platform/db/Values.h"
#include "platform/runtime/Dates.h"
#include "settings/windows/frmUserList.h"
#include "widgets/Controls.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace cheques {

namespace rt = platform::runtime;

RequestReportWindow::RequestReportWindow(const QString &fromLabel)
    : CriteriaWindow(reportout::ReferencePickers{})
{
    requireRight(&common::Rights::ProcessChequeReq);
    datePair(0, fromLabel, txtDate, cmdDate, {.tip = QStringLiteral("Select date"), .labels = Label1});
}

// labelIndex must be 0 to 3, the size of Label1. The box is returned and the button handed back
// through buttonOut, so that the derived window can keep both.
QLineEdit *RequestReportWindow::userRow(int row, int labelIndex, const char *boxName, const char *buttonName,
                                        const QString &label, QAbstractButton **buttonOut)
{
    Label1[labelIndex] = widgets::named<QLabel>(this, QStringLiteral("Label1_%1").arg(labelIndex), label);
    auto *box = widgets::named<QLineEdit>(this, boxName);
    box->setMaxLength(10);
    box->setReadOnly(true);
    // The box is read-only and disabled, so a name gets in through the picker, which writes to the
    // box directly.
    box->setEnabled(false);
    auto *button = widgets::named<QToolButton>(this, buttonName);
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Select user"));
    grid->addWidget(Label1[labelIndex], row, 0);
    grid->addWidget(box, row, 1, 1, 2);
    grid->addWidget(button, row, 3);
    on(button, &QToolButton::clicked, [box] { settings::frmUserList::open(box); });
    *buttonOut = button;
    return box;
}

void RequestReportWindow::cmdOk_Click()
{
    if (okAllowed())
        Run_Report();
}

QDate RequestReportWindow::fromDate() const
{
    // Text that is not a date is treated like an empty box, so the range is simply open at this
    // end. Year 100 is the earliest a Visual Basic date can hold, and toDate uses the latest, the
    // end of 9999.
    return rt::IsDate(txtDate[0]->text()) ? rt::CDate(txtDate[0]->text()) : QDate(100, 1, 1);
}

QDate RequestReportWindow::toDate() const
{
    return rt::IsDate(txtDate[1]->text()) ? rt::CDate(txtDate[1]->text()) : QDate(9999, 12, 31);
}

QString RequestReportWindow::shownDate(const QVariant &stored)
{
    const QDate d = QDate::fromString(stored.toString().left(10), platform::db::StoredDateFormat);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace cheques
