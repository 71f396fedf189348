// What the time report windows share beyond the criteria window: the clients' pickers behind the
// reference boxes, the time recording right (checked however the window was opened), the page set-up
// without the period, and the one-column bold line of the criteria and the section headings.
#pragma once

#include "platform/runtime/Currency.h"
#include "reportout/ReportColumns.h"
#include "reportout/windows/CriteriaWindow.h"

#include <QDate>

namespace timereports {

class TimeReportWindow : public reportout::CriteriaWindow
{
protected:
    TimeReportWindow();

    // RepPrint set up and its first heading; `title` when it is not the caption.
    void openTimeReport(reportout::RepPrint &rep, const QString &title = {});
    // The From and To fee-earner boxes txtFeeEarner_0 and _1 on the row, labelled Label1_0 and Label1_1,
    // with their lists cmdFeeList_0 and _1, checked as a pair; Form_Load words them in the firm's term.
    void feeEarnerPair(int row, QLabel *labels[2], QLineEdit *boxes[2], QAbstractButton *buttons[2]);
    bool Form_Load() override;
    // "From Fee Earner: <from>     To Fee Earner: <to>", the boxes as typed.
    static QString feeEarnerRange(QLineEdit *const boxes[2]);
    // A sub-total or total row of the layout: `cells` from the left, the rest empty.
    static void subTotal(reportout::RepPrint &rep, const reportout::ReportColumns &layout, QStringList cells);
    static void total(reportout::RepPrint &rep, const reportout::ReportColumns &layout, QStringList cells);

private:
    QLabel **feeLabels_ = nullptr;
    QAbstractButton **feeButtons_ = nullptr;
};

// "dd/mm/yyyy"; an empty text for a null date.
QString dayText(const QDate &date);
// The box's date as dd/mm/yyyy, or an empty text when it holds none.
QString boxDayText(const QString &box);
// A fee-earner range's bounds: the From box trimmed, the To box or past every code.
QString codeFrom(const QString &box);
QString codeTo(const QString &box);
// A read value: a text (null reads ""), an amount (null reads 0), a date (ISO text; null or bad reads a null
// date), a whole number (null reads 0).
QString textOf(const QVariant &v);
platform::runtime::Currency amountOf(const QVariant &v);
QDate dateOf(const QVariant &v);
qint64 wholeOf(const QVariant &v);
// "First Last" with the blanks at either end removed.
QString clientName(const QString &first, const QString &last);

} // namespace timereports
