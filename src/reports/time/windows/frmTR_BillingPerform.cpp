/*
 * Prints the billing performance of the matters in a code range, then a summary by group. One
 * grouped read returns a row per billed matter, sorted by group; the loop prints it, adds it to
 * the running sums and, when the group's code changes, prints a total and stores the sums. The
 * stored sums then feed two tables on a new page, bills against budget and bills against time, so
 * the summary needs no second read. The totals are right only while the rows of a group arrive
 * together, which the read's ORDER BY ensures.
 */
#include "reports/time/windows/frmTR_BillingPerform.h"

#include "common/DataConnection.h"
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "common/RecordLookups.h"
#include "reportout/windows/frmProgress.h"
#include "reports/time/TimeReportFormats.h"

#include <QVector>

namespace timereports {

using common::FeeEarnerTerm;
using common::PartnerTerm;
using platform::runtime::Currency;
using reportout::ReportColumns;

namespace {
namespace billing {

// A group's sums, as the summary keeps them.
struct GroupSums
{
    QString code;
    // The month sums take the lines numbered from the period's first transaction on. The year sums
    // take every billed line the read returns, as it sets no lower limit for them.
    Currency monthCosts, monthTime, yearCosts, yearTime, yearBudget;
    int bills = 0;
};

// These are positions in the read's SELECT list and must stay in its order; a column added to one
// has to be added to the other at the same place.
enum Col { Group, Number, First, Last, Budget, Bills, LastBill, Billed, MonthBilled, TimeBilled, MonthTime };

} // namespace billing
} // namespace

frmTR_BillingPerform::frmTR_BillingPerform()
{
    setWindowTitle(QStringLiteral("Time Billing Performance"));
    finish();
}

int frmTR_BillingPerform::Build_Report()
{
    const bool partner = byPartner();
    reportout::RepPrint rep;
    openTimeReport(rep);
    printCriteria(rep);
    // After the leading 0 come ten widths, one for each heading below, adding up to 100.
    ReportColumns cols{0, 10, 16, 9, 6, 10, 11, 11, 7, 10, 10};
    cols.headings({common::MatterTerm, QStringLiteral("Client Name"), QStringLiteral("Last Bill"),
                   QStringLiteral("Bills"), QStringLiteral("Actual Time"), QStringLiteral("Actual Bills"),
                   QStringLiteral("Profit/Loss"), QStringLiteral("%"), QStringLiteral("Budget"),
                   QStringLiteral("Sur./Def.")});
    cols.right({3, 7});
    cols.amounts({4, 5, 6, 8, 9})
        .whole({0}, reportout::WidestMatter)
        .whole({2}, reportout::WidestDate)
        .whole({3}, QStringLiteral("00000"));
    cols.setUp(rep);
    rep.DoColumnHeader();

    // The period's first transaction: 0 without its row, and then every line is this period's.
    const qint32 periodStart =
        common::Get_Period_Start_Trans(static_cast<qint16>(common::Get_Current_Period() - 1));
    // Each billed matter with its bills (the costs lines) and the time they billed, summed per matter in
    // one grouped read; a matter without a bill does not come back.
    const QString group = groupColumn();
    const QString key = groupKey();
    // Bills and time are summed per matter in separate sub-reads before they are joined. Joined
    // line by line, a matter with 2 bill lines and 3 time lines would give 6 rows and count each
    // bill three times. The time side is a LEFT JOIN, so a matter billed without time still comes
    // back, with nulls that amountOf reads as 0. The "this month" sums go by transaction number,
    // not by date.
    const QString sql = QStringLiteral("SELECT ") + group +
                        QStringLiteral(R"(, m.Number, c.First_Name, c.Last_Name, m.Budget,
       b.Bills, b.LastBill, b.Billed, b.MonthBilled, u.TimeBilled, u.MonthTime
FROM Client_Details c JOIN Matter_Details m ON c.Reference COLLATE NOCASE = m.Reference COLLATE NOCASE
JOIN (SELECT mt.MatterRef COLLATE NOCASE AS MatterRef, COUNT(*) AS Bills, MAX(t.Date) AS LastBill, SUM(t.Net) AS Billed,
             SUM(CASE WHEN t.Number >= ? THEN t.Net ELSE 0 END) AS MonthBilled
      FROM MatterTrans mt JOIN Transactions t ON t.Number = mt.TransLink AND t.SubNumber = mt.SubLink
      WHERE t.Type = 'CI' AND mt.BillStatus = ?
      GROUP BY mt.MatterRef COLLATE NOCASE) b ON b.MatterRef COLLATE NOCASE = m.Number COLLATE NOCASE
LEFT JOIN (SELECT tt.MatterRef COLLATE NOCASE AS MatterRef, SUM(t.Net) AS TimeBilled,
                  SUM(CASE WHEN t.Number >= ? THEN t.Net ELSE 0 END) AS MonthTime
           FROM TimeTrans tt JOIN Transactions t ON t.Number = tt.TransLink AND t.SubNumber = tt.SubLink
           WHERE t.Type = 'UB'
           GROUP BY tt.MatterRef COLLATE NOCASE) u ON u.MatterRef COLLATE NOCASE = m.Number COLLATE NOCASE
WHERE )") + key + QStringLiteral(" >= ? COLLATE NOCASE AND ") +
                        key + QStringLiteral(" <= ? COLLATE NOCASE\nORDER BY ") + key +
                        QStringLiteral(", m.Number COLLATE NOCASE");
    const platform::db::Params range = bounds();
    // The values follow the question marks from top to bottom: the period start for the bills'
    // month sum, the bill status, the period start again for the time's month sum, then the two
    // code bounds.
    platform::db::Recordset rs =
        common::DataConnection.query(sql, {periodStart, 5, periodStart, range.at(0), range.at(1)});

    QVector<billing::GroupSums> summary;
    billing::GroupSums sums;
    // Works on the sums as they stand when it is called, so it must run before they are reset. The
    // per cent is taken from the summed amounts, not averaged over the matters: 150 billed on 100
    // of time and 400 on 400 give 550 / 500 - 1, so 10%, where the average would be 25%.
    const auto groupTotal = [&] {
        total(rep, cols,
              {QString(),
               sums.code + u' ' + common::Get_Code_Description(sums.code, QStringLiteral("FeeEarners")),
               QString(), QStringLiteral("Total:"), money(sums.yearTime), money(sums.yearCosts),
               money(sums.yearCosts - sums.yearTime), profit(sums.yearCosts, sums.yearTime),
               money(sums.yearBudget), money(sums.yearCosts - sums.yearBudget)});
        rep.Skip_Y(0.25f);
        summary.push_back(sums);
    };
    if (rs.recordCount() > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), rs.recordCount());
        // Starting with the first row's code keeps the loop from printing an empty total before
        // the first matter.
        sums.code = textOf(rs.value(billing::Group));
        for (; !rs.eof(); rs.moveNext()) {
            reportout::Step_Progress();
            const QString code = textOf(rs.value(billing::Group));
            // The groups are case-blind, as the read orders them.
            if (code.compare(sums.code, Qt::CaseInsensitive) != 0) {
                groupTotal();
                // A new group starts from zero and takes the spelling of its first row as its
                // code.
                sums = {code, {}, {}, {}, {}, {}, 0};
            }
            const Currency billed = amountOf(rs.value(billing::Billed));
            const Currency time = amountOf(rs.value(billing::TimeBilled));
            const Currency budget = amountOf(rs.value(billing::Budget));
            const int bills = static_cast<int>(wholeOf(rs.value(billing::Bills)));
            cols.print(rep, {textOf(rs.value(billing::Number)),
                             clientName(textOf(rs.value(billing::First)), textOf(rs.value(billing::Last))),
                             dayText(dateOf(rs.value(billing::LastBill))), QString::number(bills),
                             money(time), money(billed), money(billed - time), profit(billed, time),
                             money(budget), money(billed - budget)});
            // The month figures are not printed on the matter's line; they are gathered here for
            // the summary page.
            sums.monthCosts += amountOf(rs.value(billing::MonthBilled));
            sums.monthTime += amountOf(rs.value(billing::MonthTime));
            sums.yearCosts += billed;
            sums.yearTime += time;
            sums.yearBudget += budget;
            sums.bills += bills;
        }
        // The last group has no following row to close it, so its total is printed and stored
        // here.
        groupTotal();
        reportout::Close_Progress();
    }

    // A range without a billed matter leaves the summary empty, and the report then ends after its
    // criteria and column headings.
    if (!summary.isEmpty()) {
        const QString who = partner ? QStringLiteral("Client ") + PartnerTerm : FeeEarnerTerm;
        rep.DoPageNumber();
        reportout::printBoldLine(rep, QStringLiteral("Billing Performance Summary by ") + who);
        // The banner stands over the table that follows, so their widths must agree: its last
        // column of 39 spans the three 13s of budgetCols, and the first four are the same in both.
        ReportColumns budgetBanner{0, 7, 19, 13, 4, 39};
        budgetBanner.right({2, 3});
        budgetBanner.justify[4] = reportout::JustifyCentre;
        budgetBanner.boldAt({0, 1, 2, 3, 4});
        budgetBanner.setUp(rep);
        budgetBanner.print(rep,
                           {QString(), QStringLiteral("Budget Comparison"), QStringLiteral("* THIS MONTH *"),
                            QString(), QStringLiteral("******************** TO DATE ********************")});
        ReportColumns budgetCols{0, 7, 19, 13, 4, 13, 13, 13};
        budgetCols.headings({QStringLiteral("Code"), who, QStringLiteral("Actual Bills"), QString(),
                             QStringLiteral("Actual Bills"), QStringLiteral("Budget"),
                             QStringLiteral("Surplus/Def.")});
        budgetCols.right({3});
        budgetCols.amounts({2, 4, 5, 6}).whole({0}, reportout::WidestListCode);
        budgetCols.setUp(rep);
        rep.DoColumnHeader();
        // Sums the groups for the total rows of both tables, so it is filled during the first and
        // used again by the second.
        billing::GroupSums all;
        for (const billing::GroupSums &g : summary) {
            budgetCols.print(rep, {g.code, common::Get_Code_Description(g.code, QStringLiteral("FeeEarners")),
                                   money(g.monthCosts), QString(), money(g.yearCosts), money(g.yearBudget),
                                   money(g.yearCosts - g.yearBudget)});
            all.monthCosts += g.monthCosts;
            all.monthTime += g.monthTime;
            all.yearCosts += g.yearCosts;
            all.yearTime += g.yearTime;
            all.yearBudget += g.yearBudget;
        }
        total(rep, budgetCols,
              {QString(), QString(), money(all.monthCosts), QString(), money(all.yearCosts),
               money(all.yearBudget), money(all.yearCosts - all.yearBudget)});
        rep.Skip_Y(0.5f);

        // Here too the banner follows the table below: 26 covers the code and name (7 + 19), and
        // each 37 covers time, bills, difference and per cent (10 + 10 + 10 + 7).
        ReportColumns timeBanner{0, 26, 37, 37};
        timeBanner.justify[1] = timeBanner.justify[2] = reportout::JustifyCentre;
        timeBanner.boldAt({0, 1, 2});
        timeBanner.setUp(rep);
        timeBanner.print(rep,
                         {QString(), QStringLiteral("******************* THIS MONTH *******************"),
                          QStringLiteral("******************** TO DATE ********************")});
        // The second banner line reuses the widths with its texts to the right; the layout is set
        // up again so that the change reaches the printer before the line is printed.
        timeBanner.right({1, 2});
        timeBanner.setUp(rep);
        timeBanner.print(rep, {QStringLiteral("Time/Cost Comparison"), QStringLiteral("Time Loss/Profit"),
                               QStringLiteral("Time Loss/Profit")});
        ReportColumns timeCols{0, 7, 19, 10, 10, 10, 7, 10, 10, 10, 7};
        timeCols.headings({QStringLiteral("Code"), who, QStringLiteral("Act. Time"),
                           QStringLiteral("Act. Bills"), QStringLiteral("Actual"), QStringLiteral("%"),
                           QStringLiteral("Act. Time"), QStringLiteral("Act. Bills"),
                           QStringLiteral("Actual"), QStringLiteral("%")});
        timeCols.right({5, 9});
        timeCols.amounts({2, 3, 4, 6, 7, 8}).whole({0}, reportout::WidestListCode);
        timeCols.setUp(rep);
        rep.DoColumnHeader();
        // The group rows and the final total share these cells, so they cannot drift apart in
        // column order. A group with 200 of time and 250 of bills shows 50.00 and 25%. A group
        // without time this period shows 0%, even if it has bills.
        const auto timeCells = [](const QString &code, const QString &name, const billing::GroupSums &g) {
            return QStringList{code,
                               name,
                               money(g.monthTime),
                               money(g.monthCosts),
                               money(g.monthCosts - g.monthTime),
                               profit(g.monthCosts, g.monthTime),
                               money(g.yearTime),
                               money(g.yearCosts),
                               money(g.yearCosts - g.yearTime),
                               profit(g.yearCosts, g.yearTime)};
        };
        for (const billing::GroupSums &g : summary)
            timeCols.print(
                rep,
                timeCells(g.code, common::Get_Code_Description(g.code, QStringLiteral("FeeEarners")), g));
        // The total's per cents are worked out afresh from the grand sums, with the code and name
        // left blank.
        total(rep, timeCols, timeCells(QString(), QString(), all));
    }
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace timereports
