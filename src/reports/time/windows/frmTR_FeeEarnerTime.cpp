/*
 * Prints the time lines of a range of fee earners, a page and a total each, for two windows that
 * share one Build_Report: the time sheets, chosen by week or date, and the time written off,
 * chosen by date. The constructor's flag picks the layout and the read, while the derived windows
 * supply the boxes. The report first lists the fee earners, then walks their lines in the same
 * code order, opening sections as it goes. Both reads must therefore keep the same bounds and
 * sorting.
 */
#include "reports/time/windows/frmTR_FeeEarnerTime.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "reportout/ReportBounds.h"
#include "reportout/windows/frmProgress.h"
#include "reports/time/TimeReads.h"
#include "reports/time/TimeReportFormats.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QRadioButton>
#include <QVector>

namespace timereports {

using platform::runtime::Currency;
using reportout::ReportColumns;

namespace {
namespace sheets {

// These are positions in the SELECT list of feeEarnerLinesRead, and the two must be changed
// together.
enum Col { Code, Name, Date, Week, TransNo, Matter, Details, Units, Multi, Cost, Charge };

} // namespace sheets
} // namespace

// Every fee earner of the range with their lines (none: nulls), in one ordered read.
QString feeEarnerLinesRead(bool writeOffs, bool byWeek)
{
    // The write-off form takes three values and the others two; Build_Report must append its
    // parameters to match. The write-off test comes first, so byWeek does not affect the range
    // there.
    const QString range = writeOffs ? QStringLiteral(R"(t.Date >= ? AND t.Date <= ? AND t.Type = ?)")
                          : byWeek  ? QStringLiteral("tt.WeekNumber >= ? AND tt.WeekNumber <= ?")
                                    : QStringLiteral(R"(t.Date >= ? AND t.Date <= ?)");
    const QString order = byWeek ? QStringLiteral(R"(tt.WeekNumber, t.Date, t.Number, t.SubNumber)")
                                 : QStringLiteral(R"(t.Date, t.Number, t.SubNumber)");
    // Both joins are inner, so a fee earner without time lines gives no row here; Build_Report
    // learns of them from its own list. Sorting by code first keeps each one's lines together.
    return QStringLiteral(R"(SELECT f.Code, f.Description, t.Date, tt.WeekNumber, t.Number, tt.MatterRef,
       t.Details, tt.Units, tt.Multiplier, tt.CostAmount, t.Net
FROM FeeEarners f
JOIN TimeTrans tt ON tt.FeeEarner COLLATE NOCASE = f.Code COLLATE NOCASE
JOIN Transactions t ON t.Number = tt.TransLink AND t.SubNumber = tt.SubLink
WHERE )") + range +
           QStringLiteral(
               " AND f.Code COLLATE NOCASE >= ? COLLATE NOCASE AND f.Code COLLATE NOCASE <= ? COLLATE "
               "NOCASE\nORDER BY f.Code COLLATE NOCASE, ") +
           order;
}

FeeEarnerTimeWindow::FeeEarnerTimeWindow(bool writeOffs) : writeOffs_(writeOffs)
{
    // The fee earner boxes take row 0, so the derived constructors add their own from row 1 on and
    // call finish themselves.
    feeEarnerPair(0, Label1, txtFeeEarner, cmdFeeList);
}

QString FeeEarnerTimeWindow::rangeLine() const
{
    return QStringLiteral("From Date: ") + boxDayText(txtDate[0]->text()) + QStringLiteral("     To date: ") +
           boxDayText(txtDate[1]->text());
}

int FeeEarnerTimeWindow::Build_Report()
{
    const bool week = byWeek();
    reportout::RepPrint rep;
    openTimeReport(rep);
    reportout::printBoldLine(rep, feeEarnerRange(txtFeeEarner));
    reportout::printBoldLine(rep, rangeLine());

    // The twins' differences: the section heading and the columns.
    ReportColumns cols = writeOffs_ ? ReportColumns{0, 10, 11, 10, 25, 9, 11, 11}
                                    : ReportColumns{0, 10, 8, 11, 10, 24, 8, 9, 10, 10};
    if (writeOffs_) {
        cols.headings({QStringLiteral("Date"), QStringLiteral("Trans Num."), common::MatterTerm,
                       QStringLiteral("Details"), QStringLiteral("Units"), QStringLiteral("Cost"),
                       QStringLiteral("Charge")});
        cols.right({1, 4});
        cols.amounts({5, 6})
            .whole({0}, reportout::WidestDate)
            .whole({1}, QStringLiteral("000000"))
            .whole({2}, reportout::WidestMatter);
    } else {
        cols.headings({QStringLiteral("Date"), QStringLiteral("Week"), QStringLiteral("Trans Num."),
                       common::MatterTerm, QStringLiteral("Details"), QStringLiteral("Units"),
                       QStringLiteral("Multi."), QStringLiteral("Cost"), QStringLiteral("Charge")});
        cols.right({1, 2, 5});
        cols.amounts({7, 8})
            .whole({0}, reportout::WidestDate)
            .whole({2}, QStringLiteral("000000"))
            .whole({3}, reportout::WidestMatter);
        cols.justify[6] = reportout::JustifyCentre;
    }
    const QString sectionHeading =
        writeOffs_ ? QStringLiteral("Time written off by: ") : QStringLiteral("Time input for: ");
    // The total row is placed from this column: units go one to its right, at 4 for write-offs and
    // 5 for time sheets, while cost and charge are counted back from the last column.
    const int detailsAt = writeOffs_ ? 3 : 4;

    // Filled in the order of the read's question marks: the week or date bounds, the type for
    // write-offs, and the two codes last.
    platform::db::Params params;
    if (week) {
        params.append(weekFrom());
        params.append(weekTo());
    } else {
        params.append(reportout::dateFrom(txtDate[0]->text()));
        params.append(reportout::dateTo(txtDate[1]->text()));
        if (writeOffs_)
            params.append(QStringLiteral("UL"));
    }
    const QString from = codeFrom(txtFeeEarner[0]->text());
    const QString to = codeTo(txtFeeEarner[1]->text());
    params.append(from);
    params.append(to);
    // The fee earners of the range, each with a page of their own, and their lines in one ordered read.
    QVector<QPair<QString, QString>> earners;
    // Uses the same code bounds and sorting as the lines' read, which lets the row callback go
    // through both lists in step.
    for (platform::db::Recordset rs = common::DataConnection.query(
             QStringLiteral("SELECT Code, Description FROM FeeEarners WHERE Code COLLATE NOCASE >= ? COLLATE "
                            "NOCASE AND Code "
                            "COLLATE NOCASE <= ? COLLATE NOCASE ORDER BY Code COLLATE NOCASE"),
             {from, to});
         !rs.eof(); rs.moveNext())
        earners.push_back({rs.text(QStringLiteral("Code")), rs.text(QStringLiteral("Description"))});
    const int count = static_cast<int>(earners.size());
    if (count > 0)
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);

    // While a section is open, it belongs to the fee earner at next - 1.
    int next = 0; // the next fee earner to open
    bool open = false;
    qint64 units = 0;
    Currency cost;
    Currency charge;
    const auto totalRow = [&] {
        // Starts with one empty cell per column, so the assignments by index below stay within the
        // list.
        QStringList cells(cols.count());
        cells[detailsAt] = QStringLiteral("Total:");
        cells[detailsAt + 1] = QString::number(units);
        cells[cols.count() - 2] = money(cost);
        cells[cols.count() - 1] = money(charge);
        total(rep, cols, cells);
    };
    // Closes the section open and opens the next fee earner's.
    const auto openNext = [&] {
        // The previous total must be printed before the page break and before the sums are cleared
        // below.
        if (open)
            totalRow();
        const auto &[code, name] = earners.at(next);
        reportout::Step_Progress();
        // The first fee earner follows the criteria lines on the opening page; later ones start a
        // new page.
        if (next > 0)
            rep.DoPageNumber();
        ++next;
        open = true;
        units = 0;
        cost = charge = Currency();
        reportout::printBoldLine(rep, sectionHeading + code + u' ' + name);
        cols.setUp(rep);
        rep.DoColumnHeader();
    };
    using namespace sheets;
    common::DataConnection.forEachRow(
        feeEarnerLinesRead(writeOffs_, week), params, [&](const QVector<QVariant> &r) {
            const QString code = textOf(r[Code]);
            // Opens sections until the one for this row's code is open. With AB, CD and EF listed
            // and a first row for CD, AB is opened and closed with a zero total, then CD is opened
            // and next is 2. This runs before the week test below, so a fee earner whose lines are
            // all skipped still gets a page.
            while (next < count && (!open || earners.at(next - 1).first != code))
                openNext();
            // Only the time entries carry a week: transfers, write-offs and the rest are not time sheets.
            if (!writeOffs_ && wholeOf(r[Week]) == 0)
                return;
            cols.clear();
            // The running column index lets one set of assignments fill both layouts; the week and
            // multiplier are left out for write-offs, and the later cells move left.
            int c = 0;
            cols.texts[c++] = dayText(dateOf(r[Date]));
            if (!writeOffs_)
                cols.texts[c++] = textOf(r[Week]);
            cols.texts[c++] = textOf(r[TransNo]);
            cols.texts[c++] = textOf(r[Matter]);
            cols.texts[c++] = textOf(r[Details]);
            cols.texts[c++] = textOf(r[Units]);
            if (!writeOffs_)
                cols.texts[c++] = textOf(r[Multi]);
            cols.texts[c++] = money(amountOf(r[Cost]));
            cols.texts[c++] = money(amountOf(r[Charge]));
            cols.print(rep);
            // Added after the early return above, so the totals cover just the lines printed.
            units += wholeOf(r[Units]);
            cost += amountOf(r[Cost]);
            charge += amountOf(r[Charge]);
        });
    // Fee earners sorted after the last row's code have had no row to open them, so they get their
    // empty sections here.
    while (next < count)
        openNext();
    // Closes the last section; with no fee earner in the range none was opened and there is no
    // total.
    if (open)
        totalRow();
    reportout::Close_Progress();
    rep.EndPrint();
    return rep.MaxPage;
}

frmTR_TimeSheets::frmTR_TimeSheets() : FeeEarnerTimeWindow(false)
{
    setWindowTitle(QStringLiteral("Time Sheets"));
    optSort[0] = optionRow(1, "optSort_0", QStringLiteral("Select by Week Number"));
    txtWeek[0] = boxRow(2, 0, "Label2_0", QStringLiteral("From "), "txtWeek_0", nullptr, QString());
    txtWeek[1] = boxRow(2, 1, "Label2_1", QStringLiteral("To"), "txtWeek_1", nullptr, QString());
    optSort[1] = optionRow(3, "optSort_1", QStringLiteral("Select by Date"));
    datePair(4, QStringLiteral("From"), txtDate, cmdDate,
             {.from = "Label3_0", .to = "Label3_1", .tip = QStringLiteral("Select date")});
    finish();
    // The week boxes have no list buttons, hence the null pointers.
    criteria.pair(txtWeek[0], nullptr, txtWeek[1], nullptr, reportout::BoxKind::Week);
    // The option switches the boxes only; the calendar buttons stay usable in either mode.
    criteria.switches({{optSort[0], {txtWeek[0], txtWeek[1]}}, {optSort[1], {txtDate[0], txtDate[1]}}});
}

bool frmTR_TimeSheets::byWeek() const
{
    return optSort[0]->isChecked();
}

int frmTR_TimeSheets::weekFrom() const
{
    bool number = false;
    const int week = txtWeek[0]->text().toInt(&number);
    // An empty box, or a text that is not a whole number, counts as week 1.
    return number ? week : 1;
}

int frmTR_TimeSheets::weekTo() const
{
    bool number = false;
    const int week = txtWeek[1]->text().toInt(&number);
    // The upper default is 53, the highest week number a year can have, so two empty boxes give
    // weeks 1 to 53.
    return number ? week : 53;
}

QString frmTR_TimeSheets::rangeLine() const
{
    if (!byWeek())
        return FeeEarnerTimeWindow::rangeLine();
    // The boxes are shown as typed, so an empty one prints blank while the read uses the default
    // of weekFrom or weekTo.
    return QStringLiteral("From Week: ") + txtWeek[0]->text() + QStringLiteral("     To Week: ") +
           txtWeek[1]->text();
}

frmTR_TimeWrittenOff::frmTR_TimeWrittenOff() : FeeEarnerTimeWindow(true)
{
    setWindowTitle(QStringLiteral("Time Written Off"));
    // This window has no week option, so its dates come directly below the fee earners.
    datePair(1, QStringLiteral("From Date"), txtDate, cmdDate,
             {.from = "Label1_2", .to = "Label1_3", .tip = QStringLiteral("Select date")});
    finish();
}

} // namespace timereports
