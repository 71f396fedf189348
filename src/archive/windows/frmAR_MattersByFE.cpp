/*
 * Lists the archived matters by fee earner, one row each, narrowed by an optional range of fee
 * earner codes and an optional client. The boxes are turned into conditions that both the count
 * and the listing use, and the headings are printed before the count, so an empty result still
 * shows them. Rows come in fee earner order, which lets the cell with code and description be
 * built once and reused while the code stays the same.
 */
#include "archive/windows/frmAR_MattersByFE.h"

#include "common/Globals.h"
#include "reportout/ReportBounds.h"
#include "reportout/ReportTexts.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/MatterLedger.h"

#include <QLabel>
#include <QLineEdit>

namespace archive {

using reportout::BoxKind;
using reportout::ReportColumns;

frmAR_MattersByFE::frmAR_MattersByFE()
{
    const QString tip = QStringLiteral("Fee Earner list");
    txtFeeEarner[0] = boxRow(0, 0, "Label1_0", QString(), "txtFeeEarner_0", "cmdFeeList_0", tip, &Label1[0],
                             &cmdFeeList[0]);
    txtFeeEarner[1] = boxRow(0, 1, "Label1_1", QStringLiteral("To "), "txtFeeEarner_1", "cmdFeeList_1", tip,
                             &Label1[1], &cmdFeeList[1]);
    txtCliRef = boxRow(1, 0, "Label1_2", QStringLiteral("For Client"), "txtCliRef", "cmdClientList",
                       QStringLiteral("Client list"), &Label1[2], &cmdClientList);
    finish();
    criteria.pair(txtFeeEarner[0], cmdFeeList[0], txtFeeEarner[1], cmdFeeList[1], BoxKind::FeeEarner);
    criteria.box(txtCliRef, cmdClientList, BoxKind::Client);
}

bool frmAR_MattersByFE::Form_Load()
{
    if (!ArchiveReportWindow::Form_Load())
        return false;
    setWindowTitle(QStringLiteral("Archived ") + common::MatterTerm + QStringLiteral("s By ") +
                   common::FeeEarnerTerm);
    // The constructor leaves this label empty; the fee earner term is put in when the window
    // loads, as it is for the title and the button tips.
    Label1[0]->setText(QStringLiteral("From ") + common::FeeEarnerTerm);
    const QString tip = common::FeeEarnerTerm + QStringLiteral(" list");
    cmdFeeList[0]->setToolTip(tip);
    cmdFeeList[1]->setToolTip(tip);
    return true;
}

int frmAR_MattersByFE::Print_Archived_Matters_By_FE()
{
    reportout::RepPrint rep;
    openReport(rep, archiveHeading());
    const QString fe = common::FeeEarnerTerm;
    ReportColumns line{0, 100};
    line.boldAt({0});
    line.setUp(rep);
    line.print(rep, {QStringLiteral("From ") + fe + QStringLiteral(": ") + txtFeeEarner[0]->text() +
                     QStringLiteral("     To ") + fe + QStringLiteral(": ") + txtFeeEarner[1]->text() +
                     QStringLiteral("       For Client: ") + txtCliRef->text()});

    // Empty boxes set no condition: matters without a fee earner are listed too.
    reportout::SqlConditions where;
    const QString first = txtFeeEarner[0]->text().trimmed();
    // The code is compared as text without regard to case. Either bound, once set, leaves out
    // matters whose fee earner is null, since the comparison is then not true.
    if (!first.isEmpty())
        where.add(QStringLiteral("m.Fee_Earner COLLATE NOCASE >= ? COLLATE NOCASE"), {first});
    if (!txtFeeEarner[1]->text().isEmpty())
        where.add(QStringLiteral("m.Fee_Earner COLLATE NOCASE <= ? COLLATE NOCASE"),
                  {txtFeeEarner[1]->text()});
    // A client reference filters the list when it has exactly six characters. Text of another
    // length sets no condition, though it still appears in the line printed above.
    if (txtCliRef->text().size() == 6)
        where.equals(QStringLiteral("m.Reference COLLATE NOCASE"), txtCliRef->text());

    // The five widths after the leading 0 match the five headings and add up to 99.
    ReportColumns c{0, 11, 26, 27, 23, 12};
    c.headings({common::MatterTerm + QStringLiteral(" Ref."), QStringLiteral("Client Name"),
                QStringLiteral("Description"), QStringLiteral("FE"), QStringLiteral("Archive Date")});
    c.whole({0}, reportout::WidestMatter).whole({4}, reportout::WidestDate);
    c.setUp(rep);
    rep.DoColumnHeader();
    // The client join is left out of the count, so the conditions may name only columns of
    // ArchiveMatters, under the alias m.
    const int count =
        m_archive
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ArchiveMatters m") + where.where(), where.params())
            .toInt();
    if (count > 0) {
        clientreports::DescriptionCache feeEarners(QStringLiteral("FeeEarners"));
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);
        // These positions must follow the SELECT list below, where the client's names come between
        // the matter's number and description.
        enum Column { Number, First, Last, Description, FeeEarner, ArchiveDate };
        // The fee earner's cell changes only with the code: the rows come in its order.
        QString code, codeCell;
        // Marks that a code has been seen. Without it, a first row with an empty code would equal
        // the empty start value and its cell would not be built.
        bool anyCode = false;
        // The left join keeps matters whose client is not in the archive. NULLS FIRST puts matters
        // without a fee earner at the top, ahead of the coded ones.
        m_archive.forEachStep(
            QStringLiteral(
                "SELECT m.Number, c.First_Name, c.Last_Name, m.Description, m.Fee_Earner, m.ArchiveDate "
                "FROM ArchiveMatters m LEFT JOIN ArchiveClients c ON c.Reference COLLATE NOCASE = "
                "m.Reference COLLATE NOCASE") +
                where.where() +
                QStringLiteral(" ORDER BY m.Fee_Earner COLLATE NOCASE NULLS FIRST, m.Number COLLATE NOCASE"),
            where.params(), [&](const platform::db::RowView &row) {
                reportout::Step_Progress();
                const QString rowCode = row.text(FeeEarner);
                // This comparison respects case while the sort does not, so "AB" and "ab" can
                // alternate within one group; the cell is then simply built again at each change.
                if (!anyCode || rowCode != code) {
                    anyCode = true;
                    code = rowCode;
                    codeCell = code + QStringLiteral("  ") + feeEarners.of(code);
                }
                c.texts[0] = row.text(Number);
                c.texts[1] = nameOf(row.text(First), row.text(Last));
                c.texts[2] = row.text(Description);
                c.texts[3] = codeCell;
                reportout::setDateText(c.texts[4], row.date(ArchiveDate));
                c.print(rep);
            });
    }
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

} // namespace archive
