/*
 * Sets each fee earner's time put in against the time charged to clients, for the current month
 * and for the year, grouped by grade or by department. One query does the summing per fee earner;
 * Build_Report loads each row into a util::Figures, prints it, and adds it to the group's set,
 * which goes into the report's set when the group ends. Fee earner, group and total rows are all
 * laid out by Figures::cells, so they share one column order. The two banner lines above the
 * headings rely on widths that match the main columns.
 */
#include "reports/time/windows/frmTR_TimeUtil.h"

#include "common/DataConnection.h"
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "reportout/windows/frmProgress.h"
#include "reports/time/TimeReportFormats.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace timereports {

using common::FeeEarnerTerm;
using platform::runtime::Currency;

namespace {
namespace util {

// One period's figures: all time put in, and the time charged to clients (the practice's own matters
// are put in but not charged).
struct Period
{
    // The field order matters: Build_Report fills a Period by position with units in, cost in,
    // units charged and value charged.
    qint64 unitsIn = 0;
    Currency costIn;
    qint64 unitsCharged = 0;
    Currency charged;
    void add(const Period &p)
    {
        unitsIn += p.unitsIn;
        costIn += p.costIn;
        unitsCharged += p.unitsCharged;
        charged += p.charged;
    }
};

struct Figures
{
    Period month;
    Period year;
    void add(const Figures &f)
    {
        month.add(f.month);
        year.add(f.year);
    }
    // Yields twelve cells in the order of the column headings; the empty seventh is the gap
    // between month and year. Profit is taken from the sums held here and is never stored or added
    // up.
    QStringList cells(const QString &first) const
    {
        return {first,
                QString::number(month.unitsIn),
                money(month.costIn),
                QString::number(month.unitsCharged),
                money(month.charged),
                profit(month.charged, month.costIn),
                QString(),
                QString::number(year.unitsIn),
                money(year.costIn),
                QString::number(year.unitsCharged),
                money(year.charged),
                profit(year.charged, year.costIn)};
    }
};

} // namespace util
} // namespace

frmTR_TimeUtil::frmTR_TimeUtil()
{
    setWindowTitle(QStringLiteral("Time Utilisation"));
    optSort[0] = optionRow(0, "optSort_0", QStringLiteral("Report by Grade"));
    optSort[1] = optionRow(1, "optSort_1", QStringLiteral("Report by Department"));
    feeEarnerPair(2, Label1, txtFeeEarner, cmdFeeList);
    txtGrade = boxRow(3, 0, "Label1_2", QStringLiteral("Grade"), "txtGrade", "cmdGradeList",
                      QStringLiteral("Grade code list"), nullptr, &cmdGradeList);
    txtDepartment = boxRow(3, 1, "Label1_3", QStringLiteral("Department"), "txtDepartment", "cmdDeptList",
                           QStringLiteral("Department code list"), nullptr, &cmdDeptList);
    finish();
    criteria.box(txtGrade, cmdGradeList, reportout::BoxKind::Grade);
    criteria.box(txtDepartment, cmdDeptList, reportout::BoxKind::Department);
    // Each option is tied to its own box and list button. Build_Report reads only the box of the
    // chosen option, so text left in the other has no effect.
    criteria.switches({{optSort[0], {txtGrade, cmdGradeList}}, {optSort[1], {txtDepartment, cmdDeptList}}});
}

int frmTR_TimeUtil::Build_Report()
{
    const bool byGrade = optSort[0]->isChecked();
    reportout::RepPrint rep;
    openTimeReport(rep, windowTitle() +
                            (byGrade ? QStringLiteral(" by Grade") : QStringLiteral(" by Department")));
    reportout::printBoldLine(rep, feeEarnerRange(txtFeeEarner));

    // The banner widths repeat sums of the main columns below: a 39 spans units, cost, units,
    // charge and profit, 6+10+6+11+6. Changing a width in cols means changing both banners.
    reportout::ReportColumns banner1{0, 20, 39, 2, 39};
    banner1.justify[1] = banner1.justify[3] = reportout::JustifyCentre;
    banner1.boldAt({1, 3});
    banner1.setUp(rep);
    banner1.print(rep, {QString(), QStringLiteral("*****************  THIS MONTH  *****************"),
                        QString(), QStringLiteral("*****************  THIS YEAR  *****************")});
    // Here 16 is 6+10, 17 is 6+11, and 8 covers the month's profit of 6 with the gap of 2; the
    // last 6 is the year's profit.
    reportout::ReportColumns banner2{0, 20, 16, 17, 8, 16, 17, 6};
    for (int c : {1, 2, 4, 5})
        banner2.justify[c] = reportout::JustifyCentre;
    banner2.boldAt({1, 2, 4, 5});
    banner2.setUp(rep);
    banner2.print(rep, {QString(), QStringLiteral("Total Input"), QStringLiteral("Charged to Client"),
                        QString(), QStringLiteral("Total Input"), QStringLiteral("Charged to Client")});
    reportout::ReportColumns cols{0, 20, 6, 10, 6, 11, 6, 2, 6, 10, 6, 11, 6};
    cols.headings({FeeEarnerTerm, QStringLiteral("Units"), QStringLiteral("Cost Val."),
                   QStringLiteral("Units"), QStringLiteral("Charge Val."), QStringLiteral("Profit"),
                   QString(), QStringLiteral("Units"), QStringLiteral("Cost Val."), QStringLiteral("Units"),
                   QStringLiteral("Charge Val."), QStringLiteral("Profit")});
    cols.right({1, 2, 3, 4, 7, 8, 9, 10});
    cols.setUp(rep);
    rep.DoColumnHeader();

    // The period's first transaction and the year's opening one; each fee earner's time of the year is
    // summed in one grouped read.
    const qint32 monthStart =
        common::Get_Period_Start_Trans(static_cast<qint16>(common::Get_Current_Period() - 1));
    // In period 1 both calls ask for index 0, so month and year start at the same transaction.
    const qint32 yearStart = common::Get_Period_Start_Trans(0);
    const QString group = byGrade ? QStringLiteral("f.Grade") : QStringLiteral("f.Dept");
    const QString chosen = byGrade ? txtGrade->text() : txtDepartment->text();
    const QString month = QStringLiteral("t.Number >= ?");
    // Charged: not on a matter of the practice's own client.
    const auto charged = [](const QString &value) {
        // A line on a matter number starting with ZZZ999 counts as 0: ten units on one raise the
        // units in by 10 and the units charged by nothing.
        return QStringLiteral(
                   "CASE WHEN tt.MatterRef COLLATE NOCASE LIKE 'ZZZ999%' COLLATE NOCASE THEN 0 ELSE ") +
               value + QStringLiteral(" END");
    };
    // Each use adds one question mark to the statement, four in all, which is why monthStart is
    // passed four times.
    const auto inMonth = [&](const QString &value) {
        return QStringLiteral("SUM(CASE WHEN ") + month + QStringLiteral(" THEN ") + value +
               QStringLiteral(" ELSE 0 END)");
    };
    // The values follow the question marks in text order: four for the month, the year start in
    // the join, then the group pattern and the two codes. The tests on type and number sit in the
    // join's ON part, so a fee earner without such time keeps a row; in WHERE they would remove
    // it.
    platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral("SELECT f.Code, f.Description, ") + group + QStringLiteral(" AS GroupCode, ") +
            inMonth(QStringLiteral("tt.Units")) + QStringLiteral(" AS MonthUnits, ") +
            inMonth(QStringLiteral("tt.CostAmount")) + QStringLiteral(" AS MonthCost, ") +
            inMonth(charged(QStringLiteral("tt.Units"))) + QStringLiteral(" AS MonthUnitsCharged, ") +
            inMonth(charged(QStringLiteral("t.Net"))) + QStringLiteral(" AS MonthCharged, ") +
            QStringLiteral("SUM(tt.Units) AS YearUnits, SUM(tt.CostAmount) AS YearCost, SUM(") +
            charged(QStringLiteral("tt.Units")) + QStringLiteral(") AS YearUnitsCharged, SUM(") +
            charged(QStringLiteral("t.Net")) + QStringLiteral(R"() AS YearCharged
FROM FeeEarners f
LEFT JOIN (TimeTrans tt JOIN Transactions t ON t.Number = tt.TransLink AND t.SubNumber = tt.SubLink)
  ON tt.FeeEarner COLLATE NOCASE = f.Code COLLATE NOCASE AND t.Type = 'UI' AND t.Number > ?
WHERE )") + group +
            QStringLiteral(" COLLATE NOCASE LIKE ? COLLATE NOCASE AND f.Code COLLATE NOCASE >= ? COLLATE "
                           "NOCASE AND f.Code COLLATE NOCASE <= ? "
                           "COLLATE NOCASE\nGROUP BY f.Code, f.Description, ") +
            group + QStringLiteral("\nORDER BY ") + group +
            QStringLiteral(" COLLATE NOCASE, f.Code COLLATE NOCASE"),
        {monthStart, monthStart, monthStart, monthStart, yearStart,
         chosen.isEmpty() ? QStringLiteral("%") : chosen, codeFrom(txtFeeEarner[0]->text()),
         codeTo(txtFeeEarner[1]->text())});
    // There is no first row to take a group from, so the report ends after its headings, with no
    // group or total row.
    if (rs.recordCount() == 0) {
        rep.EndPrint();
        return rep.MaxPage;
    }
    reportout::Show_Progress(QStringLiteral("Creating Report"), rs.recordCount());
    util::Figures groupSet;
    util::Figures reportSet;
    QString key = rs.text(QStringLiteral("GroupCode"));
    const QString groupLabel =
        byGrade ? QStringLiteral("Grade Sub-Total") : QStringLiteral("Department Sub-Total");
    // The group's profit is worked out from its own cost and charge, as every other row's is.
    const auto groupTotal = [&] {
        // The report's sums are fed only here, before the group's are cleared.
        reportSet.add(groupSet);
        subTotal(rep, cols, groupSet.cells(groupLabel));
        groupSet = util::Figures();
    };
    for (; !rs.eof(); rs.moveNext()) {
        reportout::Step_Progress();
        // Runs before the current row is added, and ignores case to match the query's order.
        if (rs.text(QStringLiteral("GroupCode")).compare(key, Qt::CaseInsensitive) != 0)
            groupTotal();
        util::Figures f;
        f.month = {rs.integer(QStringLiteral("MonthUnits")), rs.currency(QStringLiteral("MonthCost")),
                   rs.integer(QStringLiteral("MonthUnitsCharged")),
                   rs.currency(QStringLiteral("MonthCharged"))};
        f.year = {rs.integer(QStringLiteral("YearUnits")), rs.currency(QStringLiteral("YearCost")),
                  rs.integer(QStringLiteral("YearUnitsCharged")), rs.currency(QStringLiteral("YearCharged"))};
        cols.print(rep,
                   f.cells(rs.text(QStringLiteral("Code")) + u' ' + rs.text(QStringLiteral("Description"))));
        groupSet.add(f);
        key = rs.text(QStringLiteral("GroupCode"));
    }
    // The last group has no following row to end it, and its figures must reach reportSet before
    // the total is printed.
    groupTotal();
    total(rep, cols, reportSet.cells(QStringLiteral("Total")));
    reportout::Close_Progress();
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace timereports
