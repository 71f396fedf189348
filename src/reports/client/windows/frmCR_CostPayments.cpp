/*
 * Prints the cost payments received between two dates, a line for each payment, with totals by fee
 * earner or by matter type. One window class serves both groupings, chosen by the flag given to
 * its constructor. Build_Report first reads the range's payments into a hash keyed by matter and,
 * for the breakdown, how they were allocated. It then steps through the matters sorted by group,
 * looks each up in the hash and prints what it finds. Group sums move into the grand total as each
 * group closes, so the totals depend on that sort order.
 */
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/os/Clock.h"
#include "posting/Codes.h"
#include "reportout/ReportBounds.h"
#include "reportout/ReportColumns.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/BillFigures.h"
#include "reports/client/MatterPrint.h"
#include "reports/client/windows/MatterList.h"
#include "reports/client/windows/frmCR_Bills.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

#include <array>

namespace clientreports {

using common::FeeEarnerTerm;
using common::MatterTypeTerm;
using reportout::BoxKind;
using reportout::ReportColumns;

namespace {
namespace costpayments {

// One payment line of a matter, held until its matter comes up in the printing pass. The number is
// that of the transaction and finds the payment's Split in the breakdown.
struct Payment
{
    QDate date;
    QString details, reference;
    qint32 billNumber = 0;
    qint64 number = 0;
    Currency received;
};

// Costs, outlay and VAT that a payment paid, from its allocation to the bill's lines.
struct Split
{
    Currency costs, outlay, vat;
};

} // namespace costpayments
} // namespace

// The flag chooses the caption, the control names and the kind of list behind the code box
// together. Build_Report reads the same flag for its key column, its last common heading and its
// description table, so these choices have to stay in step.
frmCR_CostPaymentsFE::frmCR_CostPaymentsFE(bool byMatterType) : byMatterType_(byMatterType)
{
    const QString term = byMatterType ? MatterTypeTerm : FeeEarnerTerm;
    setWindowTitle(common::CostTerm + QStringLiteral(" Payments By ") + term);
    datePair(0, QStringLiteral("Received From"), txtDate, cmdDate, {.tip = QStringLiteral("Select date")});
    txtCode = boxRow(1, 0, "Label1_2", term, byMatterType ? "txtMatterType" : "txtFeeEarner",
                     byMatterType ? "cmdMatList" : "cmdFeeList", term + QStringLiteral(" list"), nullptr,
                     &cmdCodeList);
    chkExcludeCanceled = checkRow(2, "chkExcludeCanceled", QStringLiteral("Exclude canceled payments"));
    chkBudget = checkRow(3, "chkBudget", QStringLiteral("Compare against budget"));
    chkBreakdown = checkRow(4, "chkBreakdown", QStringLiteral("Detailed breakdown"));
    chkPageBreaks = checkRow(5, "chkPageBreaks", QStringLiteral("Page breaks for ") + term.toLower());
    finish();
    criteria.box(txtCode, cmdCodeList, byMatterType ? BoxKind::MatterType : BoxKind::FeeEarner);
    // The clicked signal is sent for the user's clicks and not for setChecked, so when
    // layoutClicked unticks the other box it does not call itself again through that box's
    // handler.
    on(chkBreakdown, &QCheckBox::clicked, [this] { layoutClicked(chkBreakdown, chkBudget); });
    on(chkBudget, &QCheckBox::clicked, [this] { layoutClicked(chkBudget, chkBreakdown); });
}

bool frmCR_CostPaymentsFE::Form_Load()
{
    // The base window loads first, and if it fails none of the defaults below are set.
    if (!ClientReportWindow::Form_Load())
        return false;
    txtDate[0]->setFocus();
    txtDate[1]->setText(dateText(platform::os::today()));
    chkExcludeCanceled->setChecked(true);
    return true;
}

// The two layouts exclude each other: while one is ticked the other cannot be used.
void frmCR_CostPaymentsFE::layoutClicked(QCheckBox *box, QCheckBox *other)
{
    // Unticking comes before disabling, so a greyed box does not stay ticked. Ticking the budget
    // box, for example, clears and greys the breakdown box; unticking it makes the breakdown
    // available again but leaves it unticked.
    if (box->isChecked())
        other->setChecked(false);
    other->setEnabled(!box->isChecked());
}

int frmCR_CostPaymentsFE::Build_Report()
{
    using costpayments::Payment;
    using costpayments::Split;
    const bool breakdown = chkBreakdown->isChecked();
    // Breakdown wins if both boxes are ticked, so the branches below can test the two flags in
    // either order and still pick one layout.
    const bool budget = chkBudget->isChecked() && !breakdown;
    const bool excludeCanceled = chkExcludeCanceled->isChecked();
    const bool pageBreaks = chkPageBreaks->isChecked();
    const QDate from = reportout::dateFrom(txtDate[0]->text());
    const QDate to = reportout::dateTo(txtDate[1]->text());
    // The column name is joined into the SQL text, which is possible because it is one of two
    // fixed literals. The code typed by the user goes in as a bound parameter instead.
    const QString keyColumn =
        byMatterType_ ? QStringLiteral("m.Description_Code") : QStringLiteral("m.Fee_Earner");

    reportout::RepPrint rep;
    openReport(rep);
    ReportColumns criteriaLine{0, 100};
    criteriaLine.boldAt({0});
    criteriaLine.setUp(rep);
    criteriaLine.print(rep, {QStringLiteral("Received From Date: ") + txtDate[0]->text() +
                             QStringLiteral("     To Date: ") + txtDate[1]->text() + QStringLiteral("     ") +
                             (byMatterType_ ? MatterTypeTerm : FeeEarnerTerm) + QStringLiteral(": ") +
                             txtCode->text() +
                             (excludeCanceled ? QStringLiteral("   Exclude canceled payments") : QString())});

    // These six columns take indexes 0 to 5 in all three layouts, so the amounts start at index 6.
    // The amounts lists below and amountsRow both build on that 6; another common column would
    // shift them all.
    const QStringList common = {
        QStringLiteral("Matter"), QStringLiteral("Date"),
        QStringLiteral("Ref."),   QStringLiteral("Details"),
        QStringLiteral("Bill"),   byMatterType_ ? QStringLiteral("MT") : QStringLiteral("FE")};
    ReportColumns layout;
    int amountColumns = 1;
    if (breakdown) {
        // After the leading 0 come ten widths: 56 for the common columns and 4 x 11 for the
        // amounts, 100 in total. The amountColumns value must match the number of amount headings,
        // as amountsRow fills that many cells.
        layout = ReportColumns{0, 10, 10, 8, 15, 6, 7, 11, 11, 11, 11};
        layout.headings(common + QStringList{QStringLiteral("Costs"), QStringLiteral("Outlay"),
                                             QStringLiteral("Vat"), QStringLiteral("Total")});
        layout.amounts({6, 7, 8, 9});
        amountColumns = 4;
    } else if (budget) {
        layout = ReportColumns{0, 20, 9, 8, 17, 7, 7, 11, 11, 11};
        layout.headings(common + QStringList{QStringLiteral("Amt. Received"), QStringLiteral("Budget"),
                                             QStringLiteral("Difference")});
        layout.amounts({6, 7, 8});
        amountColumns = 3;
    } else {
        layout = ReportColumns{0, 30, 10, 8, 25, 7, 7, 12};
        layout.headings(common + QStringList{QStringLiteral("Amt. Received")});
        layout.amounts({6});
    }
    // The matter's number starts its column: the description after it gives way.
    layout.whole({0}, reportout::WidestMatter)
        .whole({1}, reportout::WidestDate)
        .whole({4}, WidestBill)
        .whole({5}, WidestCode);
    layout.setUp(rep);
    rep.DoColumnHeader();

    reportout::SqlConditions where;
    where.equals(keyColumn + QStringLiteral(" COLLATE NOCASE"), txtCode->text());
    // The count and the printing query share this text and its parameters, so the progress bar
    // gets one step for each matter counted, including matters that print nothing.
    const QString matters = QStringLiteral(" FROM Matter_Details m") + where.where();
    const int count =
        common::DataConnection.scalar(QStringLiteral("SELECT COUNT(*)") + matters, where.params()).toInt();

    // The payments of the range by matter, oldest first, and what each paid of its bill's lines.
    const QString cp = posting::codeText(posting::TransType::CostPayment);
    // Both the filling here and the lookup in the printing pass go through matterKey, so the two
    // must keep using the same key. Rows are appended as they arrive, which keeps the query's date
    // order within each matter.
    QHash<QString, QVector<Payment>> payments;
    // Rows stepped by position, each column read as it is used.
    common::DataConnection.forEachStep(
        QStringLiteral(
            "SELECT mt.MatterRef, t.Date, t.Details, t.Reference, t.Net, t.Vat, mt.BillNumber, "
            "t.Number, b.Canceled FROM MatterTrans mt JOIN Transactions t ON mt.TransLink = "
            "t.Number AND mt.SubLink = t.SubNumber LEFT JOIN Bills b ON b.MatterRef COLLATE NOCASE = "
            "mt.MatterRef COLLATE NOCASE AND b.BillNumber = mt.BillNumber WHERE t.Type = ? AND t.Date >= ? "
            "AND t.Date <= ? ORDER BY t.Date, t.Number, t.SubNumber"),
        {cp, from, to}, [&](const platform::db::RowView &row) {
            // The canceled flag belongs to the bill, not to the payment: a payment drops out when
            // the bill it paid was canceled. The LEFT JOIN keeps payments in the result even where
            // no bill matches.
            if (excludeCanceled && row.integer(8) != 0)
                return;
            Payment p;
            p.date = row.date(1);
            p.details = row.text(2);
            p.reference = row.text(3);
            // Net and Vat together make the amount received: 100.00 net with 23.00 VAT is shown as
            // 123.00.
            p.received = row.currency(4) + row.currency(5);
            p.billNumber = static_cast<qint32>(row.integer(6));
            p.number = row.integer(7);
            payments[reportout::matterKey(row.text(0))].push_back(p);
        });
    QHash<qint64, Split> splits;
    if (breakdown) {
        const QString ci = posting::codeText(posting::TransType::CostsIssued);
        // Allocations to costs-issued lines count as costs and the rest as outlay. An allocation
        // whose line is not found has a NULL type, falls to ELSE in both sums and so counts as
        // outlay too. With 100 net on a costs line, 40 on another line and 23 VAT, the split is
        // 100, 40 and 23. Payments of canceled bills are summed here as well, but no printed line
        // asks for them when they are excluded.
        common::DataConnection.forEachStep(
            QStringLiteral(
                "SELECT bp.PaidTransNumber, SUM(CASE WHEN l.Type = ? THEN bp.Net ELSE 0 END), "
                "SUM(CASE WHEN l.Type = ? THEN 0 ELSE bp.Net END), SUM(bp.Vat) FROM BillPayments bp "
                "LEFT JOIN Transactions l ON l.Number = bp.TransLink AND l.SubNumber = bp.SubLink "
                "WHERE bp.PaidTransNumber IN (SELECT p.Number FROM Transactions p WHERE p.Type = ? "
                "AND p.Date >= ? AND p.Date <= ?) GROUP BY bp.PaidTransNumber"),
            {ci, ci, cp, from, to}, [&splits](const platform::db::RowView &row) {
                splits.insert(row.integer(0), {row.currency(1), row.currency(2), row.currency(3)});
            });
    }

    DescriptionCache descriptions(byMatterType_ ? QStringLiteral("MatterTypes")
                                                : QStringLiteral("FeeEarners"));
    // Four slots cover the widest layout; the narrower ones leave the spare slots at zero and do
    // not print them.
    std::array<Currency, 4> group{}, grand{};
    bool groupPrinted = false;
    QString current;
    const int n = layout.count();
    // The list must already have all n cells, since this writes by index from 6 on and does not
    // append. It is taken by value, so the caller's list stays as it was.
    const auto amountsRow = [&](QStringList cells, const std::array<Currency, 4> &sums) {
        for (int i = 0; i < amountColumns; ++i)
            cells[6 + i] = amountText(sums[static_cast<size_t>(i)]);
        return cells;
    };
    // Reads current by reference for the caption, so it has to run before current moves on to the
    // next key. The group is added to the grand total before it is cleared.
    const auto closeGroup = [&] {
        QStringList cells(n);
        cells[3] = QStringLiteral("Tot. for ") + current + u' ' + descriptions.of(current);
        rep.DoSubTotal(amountsRow(cells, group));
        for (size_t i = 0; i < group.size(); ++i)
            grand[i] = grand[i] + group[i];
        group = {};
        groupPrinted = false;
    };

    if (count > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);
        bool first = true;
        // Sorting on the lowercased key brings codes that differ only in case together, matching
        // the case-insensitive comparison below. COALESCE puts matters without a code into one
        // group with an empty key.
        common::DataConnection.forEachStep(
            QStringLiteral("SELECT COALESCE(") + keyColumn +
                QStringLiteral(", ''), m.Number, m.Description, m.Budget") + matters +
                QStringLiteral(" ORDER BY lower(COALESCE(") + keyColumn + QStringLiteral(", ''))") +
                QStringLiteral(", m.Number COLLATE NOCASE"),
            where.params(), [&](const platform::db::RowView &row) {
                reportout::Step_Progress();
                const QString key = row.text(0);
                if (first)
                    current = key;
                first = false;
                // A group that printed no payment gets neither a subtotal nor a page break.
                if (key.compare(current, Qt::CaseInsensitive) != 0 && groupPrinted) {
                    closeGroup();
                    if (pageBreaks) {
                        rep.DoPageNumber();
                        rep.DoColumnHeader();
                    }
                }
                // Set before the early return below, so that current follows the rows even through
                // matters without payments.
                current = key;
                const QString number = row.text(1);
                const auto found = payments.constFind(reportout::matterKey(number));
                if (found == payments.cend())
                    return;
                // A matter without a payment prints nothing: its description and budget are not read.
                const QString heading = number + QStringLiteral("  ") + row.text(2);
                const Currency matterBudget = row.currency(3);
                bool budgetCounted = false;
                for (const Payment &p : *found) {
                    QStringList cells = {
                        heading, dateText(p.date), p.reference, p.details, QString::number(p.billNumber),
                        key};
                    std::array<Currency, 4> values{};
                    if (breakdown) {
                        // A payment without allocations gets a default Split, while its total
                        // column still shows the whole amount received.
                        const Split s = splits.value(p.number);
                        values = {s.costs, s.outlay, s.vat, p.received};
                    } else if (budget) {
                        // The difference is what was received less the budget, so it is negative
                        // while the budget is not reached: 300 received against 500 gives -200.
                        values = {p.received, matterBudget, p.received - matterBudget, Currency()};
                    } else {
                        values = {p.received, Currency(), Currency(), Currency()};
                    }
                    cells = amountsRow(cells + QStringList(n - 6), values);
                    layout.print(rep, cells);
                    // A matter's budget counts once in its group, however many payments it has.
                    group[0] = group[0] + values[0];
                    // The group's difference is worked out from its sums and not added up from the
                    // lines, which each subtract the full budget. Payments of 300 and 400 against
                    // 1000 print -700 and -600, but the group shows 700 - 1000 = -300. The grand
                    // total can add the group differences, because each budget is in them once.
                    if (budget) {
                        if (!budgetCounted)
                            group[1] = group[1] + matterBudget;
                        budgetCounted = true;
                        group[2] = group[0] - group[1];
                    } else {
                        for (size_t i = 1; i < group.size(); ++i)
                            group[i] = group[i] + values[i];
                    }
                    groupPrinted = true;
                }
            });
        // No later key follows the last group, so it is closed here; without this it would lack
        // its subtotal and be left out of the grand total.
        if (groupPrinted)
            closeGroup();
    }
    QStringList total(n);
    // The total line is printed even when no matter was found, and then shows zeros.
    total[5] = QStringLiteral("Total:");
    rep.DoTotal(amountsRow(total, grand));
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

} // namespace clientreports
