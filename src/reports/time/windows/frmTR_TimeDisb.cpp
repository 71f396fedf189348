/*
 * Prints the unbilled disbursements and then the unbilled time of one matter, each with its own
 * total, and a matter total over both. Build_Report runs the two parts one after the other on the
 * same columns and shares two sums between them: section is the running total of the current part,
 * matterTotal collects the finished parts. A part without rows prints nothing. The constructor
 * leaves the captions that depend on MatterTerm and FeeEarnerTerm blank, and Form_Load fills them
 * in.
 */
#include "reports/time/windows/frmTR_TimeDisb.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "reportout/windows/frmProgress.h"
#include "reports/time/TimeReportFormats.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace timereports {

using common::MatterTerm;
using platform::runtime::Currency;

frmTR_TimeDisb::frmTR_TimeDisb()
{
    setWindowTitle(QStringLiteral("Time & Disbursement Analysis"));
    txtMatterRef = boxRow(0, 0, "Label1_0", QString(), "txtMatterRef", "cmdMatterList", QString(), &Label1[0],
                          &cmdMatterList);
    chkFeeSub = checkRow(1, "chkFeeSub", QString());
    finish();
    criteria.box(txtMatterRef, cmdMatterList, reportout::BoxKind::OneMatter);
}

// The captions are set only after the base load has succeeded; when it fails they stay blank and
// false is returned.
bool frmTR_TimeDisb::Form_Load()
{
    if (!TimeReportWindow::Form_Load())
        return false;
    Label1[0]->setText(MatterTerm + QStringLiteral(" Reference"));
    cmdMatterList->setToolTip(MatterTerm + QStringLiteral(" list"));
    chkFeeSub->setText(common::FeeEarnerTerm + QStringLiteral(" sub-total"));
    return true;
}

int frmTR_TimeDisb::Build_Report()
{
    const QString matter = txtMatterRef->text();
    reportout::RepPrint rep;
    openTimeReport(rep);
    const QVariant description = common::DataConnection.scalar(
        QStringLiteral(
            "SELECT Description FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
        {matter});
    reportout::printBoldLine(rep, QStringLiteral("For: ") + matter + u' ' + textOf(description));

    reportout::ReportColumns cols{0, 7, 11, 10, 10, 25, 8, 5, 11, 11};
    cols.headings({QStringLiteral("FE"), QStringLiteral("Trans Num."), QStringLiteral("Date"),
                   QStringLiteral("Ref."), QStringLiteral("Details"), QStringLiteral("Units"),
                   QStringLiteral("TT"), QStringLiteral("Amount"), QStringLiteral("Sub-Tot.")});
    // Indexes count the headings from 0: FE and TT are centred, the transaction number and the
    // units stand right. Index 8 is filled by the part totals and the matter total alone; single
    // items and fee earner sub-totals show their amount at index 7.
    cols.justify[0] = cols.justify[6] = reportout::JustifyCentre;
    cols.right({1, 5});
    cols.amounts({7, 8}).whole({1}, QStringLiteral("000000")).whole({2}, reportout::WidestDate);
    cols.boldAt({8});
    cols.setUp(rep);
    rep.DoColumnHeader();

    Currency section;
    Currency matterTotal;
    // BillStatus 0 picks what is unbilled, and only the sides OD and OC are read, so lines of the
    // matter with another side stay out.
    platform::db::Recordset office = common::DataConnection.query(
        QStringLiteral(R"(SELECT t.Number, t.Date, t.Reference, t.Details, t.Type, t.Net, mt.DebitCredit
FROM MatterTrans mt JOIN Transactions t ON t.Number = mt.TransLink AND t.SubNumber = mt.SubLink
WHERE mt.MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND mt.BillStatus = 0 AND mt.DebitCredit IN ('OD', 'OC')
ORDER BY t.Date, t.Number, t.SubNumber)"),
        {matter});
    if (office.recordCount() > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), office.recordCount());
        for (; !office.eof(); office.moveNext()) {
            reportout::Step_Progress();
            // The amount is negated for the OC side, so an OD of 120.00 and an OC of 20.00 give a
            // total of 100.00.
            Currency amount = office.currency(QStringLiteral("Net"));
            if (office.text(QStringLiteral("DebitCredit")).toUpper() == QLatin1String("OC"))
                amount = -amount;
            cols.print(rep, {QString(), office.text(QStringLiteral("Number")),
                             dayText(office.date(QStringLiteral("Date"))),
                             office.text(QStringLiteral("Reference")), office.text(QStringLiteral("Details")),
                             QString(), office.text(QStringLiteral("Type")), money(amount)});
            section += amount;
        }
        subTotal(rep, cols,
                 {QString(), QString(), QString(), QString(), QStringLiteral("Total Disbursements:"),
                  QString(), QString(), QString(), money(section)});
        rep.Skip_Y(0.25f);
        // The finished part moves to matterTotal and section goes back to zero; otherwise the time
        // total would include the disbursements, and the matter total would count them twice.
        matterTotal = section;
        section = Currency();
        reportout::Close_Progress();
    }

    const bool byEarner = chkFeeSub->isChecked();
    // The order must bring each fee earner's lines together when sub-totals are wanted, since the
    // loop below just compares a row with the one before it. Without sub-totals the lines run
    // purely by date and number.
    platform::db::Recordset time = common::DataConnection.query(
        QStringLiteral(
            R"(SELECT tt.FeeEarner, t.Number, t.Date, t.Reference, t.Details, tt.Units, t.Type, t.Net
FROM TimeTrans tt JOIN Transactions t ON t.Number = tt.TransLink AND t.SubNumber = tt.SubLink
WHERE tt.MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND tt.Status = 0
ORDER BY )") +
            (byEarner
                 ? QStringLiteral(R"(tt.FeeEarner COLLATE NOCASE NULLS FIRST, t.Date, t.Number, t.SubNumber)")
                 : QStringLiteral(R"(t.Date, t.Number, t.SubNumber)")),
        {matter});
    if (time.recordCount() > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), time.recordCount());
        // Starting from the first row's fee earner keeps the loop from printing an empty sub-total
        // ahead of the first line.
        QString previous = time.text(QStringLiteral("FeeEarner"));
        Currency earnerAmount;
        qint64 earnerUnits = 0;
        qint64 units = 0;
        // Prints the sums held for the previous fee earner and clears them for the next, so it has
        // to run before the current row is added.
        const auto earnerTotal = [&] {
            subTotal(rep, cols,
                     {QString(), QString(), QString(), QString(),
                      common::FeeEarnerTerm + QStringLiteral(" Sub Total:"), QString::number(earnerUnits),
                      QString(), money(earnerAmount)});
            earnerAmount = Currency();
            earnerUnits = 0;
        };
        for (; !time.eof(); time.moveNext()) {
            reportout::Step_Progress();
            const QString earner = time.text(QStringLiteral("FeeEarner"));
            // The comparison ignores case as the ordering does, so the codes ab and AB share one
            // sub-total.
            if (byEarner && earner.compare(previous, Qt::CaseInsensitive) != 0)
                earnerTotal();
            const Currency net = time.currency(QStringLiteral("Net"));
            const qint64 u = time.integer(QStringLiteral("Units"));
            cols.print(rep, {earner, time.text(QStringLiteral("Number")),
                             dayText(time.date(QStringLiteral("Date"))),
                             time.text(QStringLiteral("Reference")), time.text(QStringLiteral("Details")),
                             QString::number(u), time.text(QStringLiteral("Type")), money(net)});
            section += net;
            units += u;
            if (byEarner) {
                previous = earner;
                earnerAmount += net;
                earnerUnits += u;
            }
        }
        // The last fee earner gets their sub-total as every other does, also when it comes to nothing.
        if (byEarner)
            earnerTotal();
        subTotal(rep, cols,
                 {QString(), QString(), QString(), QString(), QStringLiteral("Total Time:"),
                  QString::number(units), QString(), QString(), money(section)});
        rep.Skip_Y(0.25f);
        matterTotal += section;
        reportout::Close_Progress();
    }
    // Left out when the total is zero, whether nothing was found or the two parts cancel, such as
    // 50.00 and -50.00.
    if (!matterTotal.isZero())
        total(rep, cols,
              {QString(), QString(), QString(), QString(), QStringLiteral("Matter Total:"), QString(),
               QString(), QString(), money(matterTotal)});
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace timereports
