/*
 * Prints the details of the matters in a reference range, narrowed by fee earner, matter type and
 * undertaking. The constructor builds the boxes and ties them to their pickers, Form_Load fills in
 * the configured terms and the opener's starting values, and Build_Report turns the boxes into one
 * set of SQL conditions shared by the count and the reading. Reading then takes one of two paths:
 * matters gathered with their lines through forEachMatter, or single rows through
 * printBlocksWithoutLines when neither the transactions nor the exclusion is ticked. The opener's
 * public fields must be set before Form_Load, which is where they are read.
 */
#include "reports/client/windows/frmCR_Matters.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "reportout/ReportBounds.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/MatterPrint.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace clientreports {

using common::MatterTerm;
using reportout::BoxKind;

namespace {

// Every matter's block, one row a matter, without its lines: each row read into one record whose texts
// are read into their own buffers from matter to matter (a cell shares one only until the block's next
// row). `fromWhere` names the matters m and their clients c.
void printBlocksWithoutLines(reportout::RepPrint &rep, reportout::ReportColumns &block,
                             const QString &fromWhere, const platform::db::Params &params,
                             const DescriptionCache &feeEarners)
{
    MatterRecord m;
    QString number;
    // Without this flag, a first matter with an empty number could equal the number in the fresh
    // record and be skipped.
    bool any = false;
    block.setUp(rep);
    common::DataConnection.forEachStep(QStringLiteral("SELECT ") + matterColumns() + fromWhere +
                                           QStringLiteral(" ORDER BY m.Number COLLATE NOCASE"),
                                       params, [&](const platform::db::RowView &row) {
                                           // The number is read ahead of the rest into its own
                                           // buffer, because m still holds the previous matter,
                                           // which the comparison needs. This relies on
                                           // matterColumns() naming the number first, and on the
                                           // ORDER BY to bring rows of one number together. The
                                           // comparison is exact, so two numbers that differ only
                                           // in case count as two matters.
                                           row.textInto(0, number);
                                           // A matter met again on the next row (a second client whose
                                           // reference differs only in case) is printed once, as a read with
                                           // its lines groups it.
                                           if (any && number == m.number)
                                               return;
                                           any = true;
                                           readMatter(row, 0, m);
                                           // Stepping after the duplicate test moves the bar once
                                           // per matter, in keeping with a total counted from
                                           // Matter_Details alone.
                                           reportout::Step_Progress();
                                           // The columns were set once before the loop and no
                                           // transaction listing comes between the blocks, so they
                                           // are not set again for each matter.
                                           printMatterBlock(rep, block, m, feeEarners.of(m.feeEarner),
                                                            {.setUp = false});
                                           rep.DoLineBreak();
                                       });
}

} // namespace

frmCR_Matters::frmCR_Matters()
{
    setWindowTitle(QStringLiteral("Matter Details"));
    // Offered to every user of the chooser, and printed from the record window for its matter.
    requireRights({}, {&common::Rights::CliAllReports, &common::Rights::CliRecReports,
                       &common::Rights::CliUpdateRec, &common::Rights::CliViewRec});
    const QString matterTip = MatterTerm + QStringLiteral(" list");
    txtMatterRef[0] = boxRow(0, 0, "Label1_0", QString(), "txtMatterRef_0", "cmdMatterList_0", matterTip,
                             &Label1[0], &cmdMatterList[0]);
    txtMatterRef[1] = boxRow(0, 1, "Label1_1", QStringLiteral("To "), "txtMatterRef_1", "cmdMatterList_1",
                             matterTip, &Label1[1], &cmdMatterList[1]);
    txtFeeEarner =
        boxRow(1, 0, "Label1_2", QString(), "txtFeeEarner", "cmdFeeList", QString(), &Label1[2], &cmdFeeList);
    txtMatterType = boxRow(2, 0, "Label1_4", QString(), "txtMatterType", "cmdMatTypeList", QString(),
                           &Label1[4], &cmdMatTypeList);
    txtDate = boxRow(3, 0, "Label1_3", QStringLiteral("Opening balance date"), "txtDate", "cmdDate",
                     QStringLiteral("Calendar"), &Label1[3], &cmdDate);
    chkIncTransactions = checkRow(4, "chkIncTransactions", QStringLiteral("Include transaction details"));
    chkShowBalance = checkRow(5, "chkShowBalance", QStringLiteral("Show running balance"));
    chkExcludeNoTrans = checkRow(6, "chkExcludeNoTrans", QString());
    chkUndertaking = checkRow(7, "chkUndertaking", QStringLiteral("Undertaking"));
    finish();

    criteria.pair(txtMatterRef[0], cmdMatterList[0], txtMatterRef[1], cmdMatterList[1], BoxKind::Matter);
    criteria.box(txtFeeEarner, cmdFeeList, BoxKind::FeeEarner);
    criteria.box(txtMatterType, cmdMatTypeList, BoxKind::MatterType);
    criteria.box(txtDate, cmdDate, BoxKind::Date);
    on(chkIncTransactions, &QCheckBox::clicked, &frmCR_Matters::chkIncTransactions_Click);
}

bool frmCR_Matters::Form_Load()
{
    if (!ClientReportWindow::Form_Load())
        return false;
    setWindowTitle(MatterTerm + QStringLiteral(" Details"));
    Label1[0]->setText(QStringLiteral("From ") + MatterTerm + QStringLiteral(" Reference"));
    Label1[2]->setText(common::FeeEarnerTerm);
    Label1[4]->setText(common::MatterTypeTerm);
    cmdFeeList->setToolTip(common::FeeEarnerTerm + QStringLiteral(" list"));
    cmdMatTypeList->setToolTip(common::MatterTypeTerm + QStringLiteral(" list"));
    chkExcludeNoTrans->setText(QStringLiteral("Exclude ") + MatterTerm.toLower() +
                               QStringLiteral("s with no transactions"));
    txtMatterRef[0]->setText(FromReference);
    txtMatterRef[1]->setText(ToReference);
    chkIncTransactions->setChecked(IncludeTrans);
    // setChecked does not emit clicked, so the handler is called by hand to bring the dependent
    // controls into line with the box.
    chkIncTransactions_Click();
    // This must follow the handler, which decides whether the balance box is enabled. With
    // IncludeTrans false and ShowRunBalance true, the box is disabled by now and stays unticked.
    if (ShowRunBalance && chkShowBalance->isEnabled())
        chkShowBalance->setChecked(true);
    return true;
}

// Unticking clears the dependent boxes as well as disabling them, because Build_Report reads their
// values without asking whether they are enabled: a date left behind would still show in the
// criteria line. Ticking again enables them but does not bring the old values back.
void frmCR_Matters::chkIncTransactions_Click()
{
    const bool on = chkIncTransactions->isChecked();
    if (!on) {
        chkShowBalance->setChecked(false);
        chkExcludeNoTrans->setChecked(false);
        txtDate->clear();
    }
    for (QWidget *w : {static_cast<QWidget *>(chkShowBalance), static_cast<QWidget *>(chkExcludeNoTrans),
                       static_cast<QWidget *>(txtDate), static_cast<QWidget *>(cmdDate),
                       static_cast<QWidget *>(Label1[3])})
        w->setEnabled(on);
}

// Prints the whole report and returns its page count, which is read from rep only after EndPrint.
int frmCR_Matters::Build_Report()
{
    reportout::RepPrint rep;
    openReport(rep);

    const QString from = txtMatterRef[0]->text();
    const QString to = txtMatterRef[1]->text();
    const bool listing = chkIncTransactions->isChecked();
    const bool excludeEmpty = chkExcludeNoTrans->isChecked();
    const QDate opening = reportout::boxDate(txtDate->text());

    reportout::ReportColumns line{0, 100};
    line.boldAt({0});
    line.setUp(rep);
    QString criteriaText = QStringLiteral("From Reference: ") + from + QStringLiteral("  To Reference: ") +
                           to + QStringLiteral("    Fee Earner: ") + txtFeeEarner->text() +
                           QStringLiteral("    Exclude matters no trans. : ") +
                           (excludeEmpty ? QStringLiteral("Yes") : QStringLiteral("No"));
    // The opening date is named only when the box gave a valid one; otherwise the invalid date
    // still goes into the listing options as it is.
    if (opening.isValid())
        criteriaText += QStringLiteral("    O/Bal. Date: ") + txtDate->text();
    line.print(rep, {criteriaText});
    rep.DoLineBreak();

    // An empty fee-earner or matter-type box sets no condition: matters without one are listed too.
    reportout::SqlConditions where;
    where.between(QStringLiteral("m.Number COLLATE NOCASE"), from, reportout::matterTo(to))
        .equals(QStringLiteral("m.Fee_Earner COLLATE NOCASE"), txtFeeEarner->text())
        .equals(QStringLiteral("m.Description_Code COLLATE NOCASE"), txtMatterType->text());
    // Unticked sets no condition, so matters with and without an undertaking are both listed.
    if (chkUndertaking->isChecked())
        where.add(QStringLiteral("m.Undertaking <> 0"));
    // Whether a matter has transactions is known only from its lines, so the exclusion needs them
    // read even where they are not printed.
    const bool withLines = listing || excludeEmpty;
    const QString from_ = QStringLiteral(" FROM Matter_Details m JOIN Client_Details c ON c.Reference "
                                         "COLLATE NOCASE = m.Reference COLLATE NOCASE");
    // A matter has one client at most and the conditions name none of its columns, so without lines the
    // progress counts the matters alone, from an index without the join (a matter left out by the join
    // only leaves the bar short).
    const QString counted = withLines ? from_ : QStringLiteral(" FROM Matter_Details m");
    const int count = common::DataConnection
                          .scalar(QStringLiteral("SELECT COUNT(*)") + counted + where.where(), where.params())
                          .toInt();

    reportout::ReportColumns block = matterBlockLayout();
    DescriptionCache feeEarners(QStringLiteral("FeeEarners"));
    ListingOptions options;
    options.runningBalances = chkShowBalance->isChecked();
    options.openingDate = opening;
    if (count > 0 && !withLines) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);
        printBlocksWithoutLines(rep, block, from_ + where.where(), where.params(), feeEarners);
    } else if (count > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);
        QString sql = QStringLiteral("SELECT ") + matterColumns();
        if (withLines)
            sql += QStringLiteral(", ") + lineColumns();
        // The matter number leads the order so that the rows of one matter arrive together;
        // linesOrder() then settles the order within the matter.
        sql += from_ + (withLines ? linesJoin() : QString()) + where.where() +
               QStringLiteral(" ORDER BY m.Number COLLATE NOCASE");
        if (withLines)
            sql += QStringLiteral(", ") + linesOrder();
        forEachMatter(sql, where.params(), withLines, [&](MatterRecord &m) {
            // The step comes before the exclusion test because the total counted the matters about
            // to be left out as well. With 10 matters counted and 4 of them empty, the bar still
            // takes 10 steps.
            reportout::Step_Progress();
            if (excludeEmpty && m.lines.isEmpty())
                return;
            printMatterBlock(rep, block, m, feeEarners.of(m.feeEarner));
            if (listing)
                printMatterTransactions(rep, m.lines, options);
            // The block's columns are set on rep again, so that the next matter does not depend on
            // what the listing left there.
            block.setUp(rep);
            rep.DoLineBreak();
        });
    }
    // This point is reached with a count of 0 too: the report then has its criteria line and no
    // matters, and the progress is closed without having been shown.
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

} // namespace clientreports
