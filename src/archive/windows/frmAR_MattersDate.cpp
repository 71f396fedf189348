/*
 * Builds the criteria window for archived matters by opening date and prints the list. The
 * constructor makes the boxes and registers the code boxes with the base window's criteria;
 * Form_Load then replaces the fixed captions with the terms in use. The print method repeats the
 * criteria as a bold line, turns them into one set of SQL conditions, and uses that set for both
 * the count and the rows. Rows are printed as they are read, and the page count is the result.
 */
#include "archive/windows/frmAR_MattersDate.h"

#include "common/Globals.h"
#include "reportout/ReportBounds.h"
#include "reportout/ReportTexts.h"
#include "reportout/windows/frmProgress.h"

#include <QLabel>
#include <QLineEdit>

namespace archive {

using reportout::BoxKind;
using reportout::ReportColumns;

frmAR_MattersDate::frmAR_MattersDate()
{
    const QString dateTip = QStringLiteral("Select date");
    // This pair fills Label1[0] and Label1[1]. The other labels are indexed by their object names,
    // not by row: the third row is Label1[4] and the fourth Label1[3].
    datePair(0, QStringLiteral("Opened From"), txtDate, cmdDate, {.tip = dateTip, .labels = Label1});
    txtPartner = boxRow(1, 0, "Label1_2", QStringLiteral("Client Partner"), "txtPartner", "cmdFeeList",
                        QStringLiteral("Fee Earner list"), &Label1[2], &cmdFeeList);
    txtFeeEarner = boxRow(2, 0, "Label1_4", QStringLiteral("Fee Earner"), "txtFeeEarner", "cmdFeeList1",
                          QStringLiteral("Fee Earner list"), &Label1[4], &cmdFeeList1);
    txtMatterType = boxRow(3, 0, "Label1_3", QStringLiteral("Matter Type"), "txtMatterType", "cmdMatList",
                           QStringLiteral("Matter Type list"), &Label1[3], &cmdMatList);
    finish();
    // Both fee-earner style lists carry the same tip, so the BoxKind is what tells the partner box
    // from the fee earner box.
    criteria.box(txtPartner, cmdFeeList, BoxKind::Partner);
    criteria.box(txtFeeEarner, cmdFeeList1, BoxKind::FeeEarner);
    criteria.box(txtMatterType, cmdMatList, BoxKind::MatterType);
}

bool frmAR_MattersDate::Form_Load()
{
    // The base window loads first; when it refuses, no caption is touched and the refusal is
    // passed on.
    if (!ArchiveReportWindow::Form_Load())
        return false;
    setWindowTitle(QStringLiteral("Archived ") + common::MatterTerm + QStringLiteral("s By Date Opened"));
    Label1[2]->setText(common::PartnerTerm);
    cmdFeeList->setToolTip(common::PartnerTerm + QStringLiteral(" list"));
    Label1[4]->setText(common::FeeEarnerTerm);
    cmdFeeList1->setToolTip(common::FeeEarnerTerm + QStringLiteral(" list"));
    Label1[3]->setText(common::MatterTypeTerm);
    cmdMatList->setToolTip(common::MatterTypeTerm + QStringLiteral(" list"));
    return true;
}

int frmAR_MattersDate::Print_Archived_Matters_By_Date()
{
    reportout::RepPrint rep;
    openReport(rep, archiveHeading());
    ReportColumns line{0, 100};
    line.boldAt({0});
    line.setUp(rep);
    line.print(rep,
               {QStringLiteral("From Date: ") + txtDate[0]->text() + QStringLiteral("     To date: ") +
                txtDate[1]->text() + QStringLiteral("     For ") + common::PartnerTerm +
                QStringLiteral(": ") + txtPartner->text() + QStringLiteral("    ") + common::FeeEarnerTerm +
                QStringLiteral(": ") + txtFeeEarner->text() + QStringLiteral("    ") +
                common::MatterTypeTerm + QStringLiteral(": ") + txtMatterType->text()});

    // Every box that is empty sets no condition: matters without an opening date, partner, fee earner or
    // type are listed too.
    reportout::SqlConditions where;
    // Both bounds are inclusive: 1 March to 31 March lists matters opened on either day. Once one
    // bound is set, matters without an opening date drop out, because a comparison with NULL is
    // not true in SQL.
    const QDate from = reportout::boxDate(txtDate[0]->text());
    const QDate to = reportout::boxDate(txtDate[1]->text());
    if (from.isValid())
        where.add(QStringLiteral("m.Start_Date >= ?"), {from});
    if (to.isValid())
        where.add(QStringLiteral("m.Start_Date <= ?"), {to});
    where.equals(QStringLiteral("c.Partner COLLATE NOCASE"), txtPartner->text())
        .equals(QStringLiteral("m.Fee_Earner COLLATE NOCASE"), txtFeeEarner->text().trimmed())
        .equals(QStringLiteral("m.Description_Code COLLATE NOCASE"), txtMatterType->text().trimmed());

    // The leading 0 is followed by one figure for each of the seven headings: 11 + 12 + 24 + 6 +
    // 27 + 7 + 11 = 98.
    ReportColumns c{0, 11, 12, 24, 6, 27, 7, 11};
    // The type heading is made from the first letter of the term, so "Matter" gives "MT".
    c.headings({QStringLiteral("Date Opened"), common::MatterTerm + QStringLiteral(" Ref."),
                QStringLiteral("Client Name"), common::MatterTerm.left(1) + QStringLiteral("T"),
                QStringLiteral("Description"), QStringLiteral("FE"), QStringLiteral("Arch. Date")});
    c.whole({0, 6}, reportout::WidestDate).whole({1}, reportout::WidestMatter);
    c.setUp(rep);
    rep.DoColumnHeader();
    // The left join keeps a matter whose client is not in the archive, with empty names. A partner
    // condition still removes it, since c.Partner is then NULL.
    const QString from_ =
        QStringLiteral(" FROM ArchiveMatters m LEFT JOIN ArchiveClients c ON c.Reference COLLATE NOCASE = "
                       "m.Reference COLLATE NOCASE");
    // The count shares its FROM, conditions and parameters with the row query below, so the
    // progress total fits the rows to come. Change them together.
    const int count =
        m_archive.scalar(QStringLiteral("SELECT COUNT(*)") + from_ + where.where(), where.params()).toInt();
    int listed = 0;
    if (count > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);
        // Columns are read by position, so this order must match the SELECT list below.
        enum Column { Opened, Number, First, Last, Type, Description, FeeEarner, ArchiveDate };
        m_archive.forEachStep(
            QStringLiteral("SELECT m.Start_Date, m.Number, c.First_Name, c.Last_Name, m.Description_Code, "
                           "m.Description, m.Fee_Earner, m.ArchiveDate") +
                from_ + where.where() +
                QStringLiteral(" ORDER BY m.Start_Date NULLS FIRST, m.Number COLLATE NOCASE"),
            where.params(), [&](const platform::db::RowView &row) {
                reportout::Step_Progress();
                ++listed;
                // The same texts are reused for each row, so all seven have to be set each time;
                // one left out would repeat the value of the row before.
                reportout::setDateText(c.texts[0], row.date(Opened));
                c.texts[1] = row.text(Number);
                c.texts[2] = nameOf(row.text(First), row.text(Last));
                c.texts[3] = row.text(Type);
                c.texts[4] = row.text(Description);
                c.texts[5] = row.text(FeeEarner);
                reportout::setDateText(c.texts[6], row.date(ArchiveDate));
                c.print(rep);
            });
    }
    // The total stands in the fifth column, under Description, and counts the rows actually
    // printed. With no match the report still has its headings and a total of 0.
    rep.DoTotal({QString(), QString(), QString(), QString(),
                 QString::number(listed) + QLatin1Char(' ') + common::MatterTerm + QStringLiteral("s"),
                 QString(), QString()});
    // The pages are ended before MaxPage is read. Close_Progress is also reached when nothing
    // matched and Show_Progress was not called.
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

} // namespace archive
