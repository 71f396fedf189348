#include "reports/time/windows/TimeReportWindow.h"

#include "clients/windows/frmClientList.h"
#include "clients/windows/frmMatterList.h"
#include "common/Globals.h"
#include "platform/db/Values.h"
#include "platform/runtime/Format.h"
#include "reportout/ReportBounds.h"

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

void TimeReportWindow::openTimeReport(reportout::RepPrint &rep, const QString &title)
{
    Heading heading;
    heading.period = false;
    heading.title = title;
    openReport(rep, heading);
}

void TimeReportWindow::printLine(reportout::RepPrint &rep, const QString &text)
{
    reportout::ReportColumns line{0, 100};
    line.boldAt({0});
    line.setUp(rep);
    line.print(rep, {text});
}

void TimeReportWindow::subTotal(reportout::RepPrint &rep, const reportout::ReportColumns &layout,
                                QStringList cells)
{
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
    return date.isValid() ? platform::runtime::Format(date, QStringLiteral("dd/mm/yyyy")) : QString();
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
    return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

qint64 wholeOf(const QVariant &v)
{
    return v.isNull() ? 0 : v.toLongLong();
}

QString clientName(const QString &first, const QString &last)
{
    return (first + u' ' + last).trimmed();
}

} // namespace timereports
