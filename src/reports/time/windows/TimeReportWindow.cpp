/*
 * Provides the base that the time report windows build on, with the helpers that turn box texts
 * and read values into what the reports bind and print. A derived constructor may call
 * feeEarnerPair, which remembers its labels and buttons; Form_Load then words them once the base
 * window has loaded. While building, a report calls openTimeReport first and closes its sections
 * with subTotal and total. The free functions at the end make nulls and empty boxes into plain
 * defaults.
 */
#include "reports/time/windows/TimeReportWindow.h"

#include "clients/windows/frmClientList.h"
#include "clients/windows/frmMatterList.h"
#include "common/Globals.h"
#include "platform/db/Values.h"
#include "reportout/ReportBounds.h"
#include "reportout/ReportTexts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace timereports {

namespace {
namespace frame {

reportout::ReferencePickers timePickers()
{
    return {[](QLineEdit *box) { clients::frmClientList::open(box, box, 1); },
            [](QLineEdit *box) { clients::frmMatterList::open(box); },
            {},
            {}};
}

} // namespace frame
} // namespace

TimeReportWindow::TimeReportWindow() : CriteriaWindow(frame::timePickers())
{
    requireRight(&common::Rights::TimeRec);
}

void TimeReportWindow::feeEarnerPair(int row, QLabel *labels[2], QLineEdit *boxes[2],
                                     QAbstractButton *buttons[2])
{
    boxes[0] = boxRow(row, 0, "Label1_0", QString(), "txtFeeEarner_0", "cmdFeeList_0", QString(), &labels[0],
                      &buttons[0]);
    boxes[1] = boxRow(row, 1, "Label1_1", QStringLiteral("To "), "txtFeeEarner_1", "cmdFeeList_1", QString(),
                      &labels[1], &buttons[1]);
    criteria.pair(boxes[0], buttons[0], boxes[1], buttons[1], reportout::BoxKind::FeeEarner);
    // The addresses of the caller's arrays are kept, not copies of them, so the arrays must live
    // as long as the window, as members of the derived class do.
    feeLabels_ = labels;
    feeButtons_ = buttons;
}

bool TimeReportWindow::Form_Load()
{
    if (!CriteriaWindow::Form_Load())
        return false;
    // The firm's own word for a fee earner is known only once the data file is open.
    if (feeLabels_) {
        // A window that never called feeEarnerPair has null pointers here and skips the wording.
        feeLabels_[0]->setText(QStringLiteral("From ") + common::FeeEarnerTerm);
        for (int i = 0; i < 2; ++i)
            feeButtons_[i]->setToolTip(common::FeeEarnerTerm + QStringLiteral(" list"));
    }
    return true;
}

QString TimeReportWindow::feeEarnerRange(QLineEdit *const boxes[2])
{
    return QStringLiteral("From ") + common::FeeEarnerTerm + QStringLiteral(": ") + boxes[0]->text() +
           QStringLiteral("     To ") + common::FeeEarnerTerm + QStringLiteral(": ") + boxes[1]->text();
}

void TimeReportWindow::openTimeReport(reportout::RepPrint &rep, const QString &title)
{
    Heading heading;
    heading.period = false;
    heading.title = title;
    openReport(rep, heading);
}

void TimeReportWindow::subTotal(reportout::RepPrint &rep, const reportout::ReportColumns &layout,
                                QStringList cells)
{
    // A short list is filled up to the layout's column count, so callers can stop at their last
    // filled cell; three cells in a ten-column layout gain seven empty ones.
    while (cells.size() < layout.count())
        cells << QString();
    rep.DoSubTotal(cells);
}

void TimeReportWindow::total(reportout::RepPrint &rep, const reportout::ReportColumns &layout,
                             QStringList cells)
{
    while (cells.size() < layout.count())
        cells << QString();
    rep.DoTotal(cells);
}

QString dayText(const QDate &date)
{
    return reportout::dateText(date);
}

QString boxDayText(const QString &box)
{
    return dayText(reportout::boxDate(box));
}

QString codeFrom(const QString &box)
{
    return box.trimmed();
}

QString codeTo(const QString &box)
{
    // With a case-blind compare, no code of up to six letters or digits sorts after this bound. A
    // box holding just blanks is not empty and is returned as it stands.
    return box.isEmpty() ? QStringLiteral("ZZZZZZ") : box;
}

QString textOf(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

platform::runtime::Currency amountOf(const QVariant &v)
{
    return platform::db::currencyOf(v);
}

QDate dateOf(const QVariant &v)
{
    // The first ten characters are the date part, so a text with a time also reads: "2024-03-05
    // 00:00:00" gives 5 March 2024.
    return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

qint64 wholeOf(const QVariant &v)
{
    return v.isNull() ? 0 : v.toLongLong();
}

QString clientName(const QString &first, const QString &last)
{
    // Trimming removes the joining blank when either name is empty.
    return (first + u' ' + last).trimmed();
}

} // namespace timereports
