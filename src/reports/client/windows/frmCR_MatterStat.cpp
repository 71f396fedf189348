/*
 * Prints a statement for each matter in a chosen range, with its client's address, its
 * transactions and its office and client balances. The constructor lays out the boxes and ties
 * them to their checks, and Form_Load then fills in the captions that depend on MatterTerm.
 * Build_Report reads the boxes, counts the matters and prints them one at a time from a single
 * joined query. Within a matter, one MatterReplay first takes in the lines up to the opening date
 * and then the listed ones, so the same object gives both the opening and the closing balance.
 */
#include "reports/client/windows/frmCR_MatterStat.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Validation.h"
#include "posting/Codes.h"
#include "reportout/ReportBounds.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/BillFigures.h"
#include "reports/client/MatterPrint.h"
#include "widgets/KeyPress.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace clientreports {

using common::MatterTerm;
using reportout::ReportColumns;

namespace {
namespace statement {

const QString kMoney = QStringLiteral("0.00");

// Each balance once, unsigned, on the side its sign gives; a zero under "Paid Out".
void balanceLine(reportout::RepPrint &rep, ReportColumns &c, const QString &first, const QString &label,
                 const MatterReplay &b)
{
    // The caller reuses one ReportColumns for all its lines, so text left from the line before
    // would print again without this.
    c.clear();
    c.texts[0] = first;
    c.texts[3] = label;
    // The two accounts have opposite signs: a positive office balance is Paid Out (4), a positive
    // client balance is Received In (8). Hence >= here but > below, which puts zero in 4 and 7.
    // Office 120 prints 120.00 in column 4 and office -35 prints 35.00 in column 5; client 50
    // prints 50.00 in column 8.
    if (b.office >= platform::runtime::Currency())
        c.texts[4] = platform::runtime::Format(b.office, kMoney);
    else
        c.texts[5] = platform::runtime::Format(-b.office, kMoney);
    if (b.client > platform::runtime::Currency())
        c.texts[8] = platform::runtime::Format(b.client, kMoney);
    else
        c.texts[7] = platform::runtime::Format(-b.client, kMoney);
    c.print(rep);
}

// A client row can hold null titles or address lines; these become empty text.
QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace statement
} // namespace

frmCR_MatterStat::frmCR_MatterStat()
{
    setWindowTitle(QStringLiteral("Matter Statements"));
    // The caption is empty because Form_Load sets it through Label1[0] once MatterTerm can be
    // used; the window title above is replaced there too.
    txtMatterRef[0] = boxRow(0, 0, "Label1_0", QString(), "txtMatterRef_0", "cmdMatterList_0", QString(),
                             &Label1[0], &cmdMatterList[0]);
    txtMatterRef[1] = boxRow(0, 1, "Label1_1", QStringLiteral("To "), "txtMatterRef_1", "cmdMatterList_1",
                             QString(), &Label1[1], &cmdMatterList[1]);
    txtMatterType = boxRow(1, 0, "Label1_2", QStringLiteral("Matter Type"), "txtMatterType", "cmdMatTypeList",
                           QStringLiteral("Matter Type list"), nullptr, &cmdMatTypeList);
    txtDate = boxRow(2, 0, "Label1_3", QStringLiteral("Opening balance date"), "txtDate", "cmdDate",
                     QStringLiteral("Calendar"), nullptr, &cmdDate);
    chkHeader = checkRow(3, "chkHeader", QStringLiteral("Headed paper"));
    txtDepth =
        boxRow(4, 0, "Label1_4", QStringLiteral("Depth of header (cm)"), "txtDepth", nullptr, QString());
    finish();

    criteria.pair(txtMatterRef[0], cmdMatterList[0], txtMatterRef[1], cmdMatterList[1],
                  reportout::BoxKind::Matter);
    criteria.box(txtMatterType, cmdMatTypeList, reportout::BoxKind::MatterType);
    criteria.box(txtDate, cmdDate, reportout::BoxKind::Date);
    widgets::filterKeys(txtDepth, widgets::KeyFilter::CurrencyOnly);
    validation()->setCheck(txtDepth, [this] { return txtDepth_Validate(); });
    on(chkHeader, &QCheckBox::clicked, &frmCR_MatterStat::chkHeader_Click);
}

bool frmCR_MatterStat::Form_Load()
{
    // The base must load first; if it fails, the captions and the depth box are left as the
    // constructor made them.
    if (!ClientReportWindow::Form_Load())
        return false;
    setWindowTitle(MatterTerm + QStringLiteral(" Statement"));
    Label1[0]->setText(QStringLiteral("From ") + MatterTerm + QStringLiteral(" Reference"));
    for (QAbstractButton *b : cmdMatterList)
        b->setToolTip(MatterTerm + QStringLiteral(" list"));
    txtDepth->setText(QStringLiteral("0.0"));
    txtDepth->setEnabled(false);
    return true;
}

// Only enables or disables the box. A depth typed earlier stays in it after unticking, but
// Build_Report then uses 0 and does not read it.
void frmCR_MatterStat::chkHeader_Click()
{
    txtDepth->setEnabled(chkHeader->isChecked());
}

bool frmCR_MatterStat::txtDepth_Validate()
{
    return Check_Header_Depth(txtDepth);
}

// Returns the page count of the finished report. The criteria are read once at the start, so all
// the statements share the same range, opening date and print date.
int frmCR_MatterStat::Build_Report()
{
    const bool headed = chkHeader->isChecked();
    const float depth = headed ? static_cast<float>(platform::runtime::CDbl(txtDepth->text())) : 0.0f;
    // Headed paper already carries the letterhead, so it is read only for plain paper; the depth,
    // in turn, is used only for headed paper.
    const QStringList letterhead = headed ? QStringList() : readLetterhead();

    reportout::RepPrint rep;
    openReport(rep, {true, false, false});

    reportout::SqlConditions where;
    where
        .between(QStringLiteral("m.Number COLLATE NOCASE"), txtMatterRef[0]->text(),
                 reportout::matterTo(txtMatterRef[1]->text()))
        .equals(QStringLiteral("m.Description_Code COLLATE NOCASE"), txtMatterType->text());
    // Counts without joining the lines, so a matter with 20 lines counts once and the total suits
    // the one progress step per matter. Both queries must name Matter_Details as m, since they
    // share these conditions.
    const int count =
        common::DataConnection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Matter_Details m") + where.where(), where.params())
            .toInt();
    const QDate opening = reportout::boxDate(txtDate->text());
    const QString today = dateText(platform::os::today());

    ReportColumns head{0, 6, 50};
    ReportColumns title{0, 1, 99};
    title.justify[1] = reportout::JustifyCentre;
    title.boldAt({1});
    ReportColumns client{0, 8, 99};
    ReportColumns matterRow{0, 1, 60, 39};
    matterRow.right({2});
    matterRow.boldAt({1, 2});
    ReportColumns sets{1, 54, 20, 3, 20};
    sets.justify[1] = sets.justify[2] = sets.justify[3] = reportout::JustifyCentre;
    sets.boldAt({1, 3});
    // The nine headings match texts 0 to 8, and column 6 is the gap between the office and client
    // pairs. balanceLine and the side mapping below write to 4, 5, 7 and 8 by number, so moving a
    // column means changing them as well.
    ReportColumns lines{1, 10, 8, 10, 25, 11, 11, 2, 11, 11};
    lines.headings({QStringLiteral("Date"), QStringLiteral("Num."), QStringLiteral("Reference"),
                    QStringLiteral("Description"), QStringLiteral("Paid Out"), QStringLiteral("Received In"),
                    QString(), QStringLiteral("Paid Out"), QStringLiteral("Received In")});
    lines.right({2, 6});
    lines.amounts({4, 5, 7, 8}).whole({0}, reportout::WidestDate).whole({1}, QStringLiteral("000000"));

    // With no matters the query and progress display are skipped, but the report is still ended
    // and its page count returned.
    if (count > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);
        bool first = true;
        // The left join keeps matters that have no client row. Ordering by number first keeps a
        // matter's rows together. The six c. columns arrive in m.extra in the order selected,
        // reference at 0, title at 1 and address at 2 to 5, and the final argument 6 equals their
        // number; change them together.
        forEachMatter(
            QStringLiteral("SELECT ") + matterColumns() +
                QStringLiteral(", c.Reference, c.Title, c.Address1, c.Address2, c.Address3, c.Address4, ") +
                lineColumns() +
                QStringLiteral(" FROM Matter_Details m LEFT JOIN Client_Details c ON c.Reference COLLATE "
                               "NOCASE = m.Reference COLLATE NOCASE") +
                linesJoin() + where.where() + QStringLiteral(" ORDER BY m.Number COLLATE NOCASE, ") +
                linesOrder(),
            where.params(), true,
            [&](MatterRecord &m) {
                reportout::Step_Progress();
                // Called between statements, so nothing comes before the first one.
                if (!first)
                    rep.DoPageNumber();
                first = false;
                // The top of the statement.
                if (headed) {
                    rep.Skip_Y(depth);
                } else {
                    head.setUp(rep);
                    rep.Skip_Y(0.5f);
                    printLetterhead(rep, head, letterhead);
                    rep.Skip_Y(2.0f);
                }
                title.setUp(rep);
                title.print(rep, {QString(), QStringLiteral("*******  ") + MatterTerm.toUpper() +
                                                 QStringLiteral(" STATEMENT  *******")});
                client.setUp(rep);
                // A null reference means the join found no client, so the whole name and address
                // block is left out.
                if (!m.extra.value(0).isNull()) {
                    // Trimming removes the leading space that an empty title would leave.
                    client.print(rep, {QString(), (statement::text(m.extra.value(1)) + u' ' + m.firstName +
                                                   u' ' + m.lastName)
                                                      .trimmed()});
                    for (int i = 2; i <= 5; ++i)
                        client.print(rep, {QString(), statement::text(m.extra.value(i))});
                }
                rep.Skip_Y(1.5f);
                matterRow.setUp(rep);
                matterRow.print(
                    rep, {QString(),
                          MatterTerm + QStringLiteral(": ") + m.number + QStringLiteral("  ") + m.description,
                          QStringLiteral("Date: ") + today});
                rep.Skip_Y(0.2f);

                // The columns, the balances and the lines.
                sets.setUp(rep);
                sets.print(rep, {QString(), QStringLiteral("Outlays & Fees"), QString(),
                                 QStringLiteral("Client Monies")});
                lines.setUp(rep);
                rep.DoColumnHeader();
                // Declared inside the callback so that each matter starts from a fresh balance.
                MatterReplay b;
                // Points into m.lines, so that container must not change until the listing is
                // done.
                QVector<const MatterLine *> listed;
                for (const MatterLine &line : m.lines) {
                    // The opening date itself counts as before: with an opening date of the 10th,
                    // a line of the 10th goes into the balance and one of the 11th is listed.
                    // Without a valid date, every line is listed and nothing is brought forward.
                    if (opening.isValid() && line.date <= opening)
                        b.apply(line);
                    else
                        listed.push_back(&line);
                }
                // Has to print before the listed lines are applied, because they move the same
                // balance on.
                if (opening.isValid()) {
                    statement::balanceLine(rep, lines, dateText(opening), QStringLiteral("Opening Balance"),
                                           b);
                    rep.Skip_Y(0.2f);
                }
                if (listed.isEmpty()) {
                    lines.clear();
                    lines.texts[3] = QStringLiteral("No Transactions");
                    lines.print(rep);
                    // Leaves this matter only, without a closing balance line; the run goes on to
                    // the next.
                    return;
                }
                for (const MatterLine *line : listed) {
                    lines.clear();
                    lines.texts[0] = dateText(line->date);
                    lines.texts[1] = QString::number(line->number);
                    lines.texts[2] = line->reference;
                    lines.texts[3] = line->details;
                    // A memo prints its date, number, reference and details but no amount.
                    if (!line->isMemo()) {
                        const QString amount = platform::runtime::Format(line->net, statement::kMoney);
                        using posting::Side;
                        const std::optional<Side> side = posting::sideOf(line->side);
                        // An empty optional equals none of the sides, so an unknown side code
                        // gives -1 and the line prints without an amount.
                        const int column = side == Side::OfficeDebit    ? 4
                                           : side == Side::OfficeCredit ? 5
                                           : side == Side::ClientDebit  ? 7
                                           : side == Side::ClientCredit ? 8
                                                                        : -1;
                        if (column >= 0)
                            lines.texts[column] = amount;
                    }
                    // Applied to each listed line, memos included, so that after the loop the
                    // balance covers all the matter's lines.
                    b.apply(*line);
                    lines.print(rep);
                }
                rep.Skip_Y(0.2f);
                statement::balanceLine(rep, lines, QString(), QStringLiteral("Closing Balance"), b);
            },
            6);
    }
    // Ends the report before MaxPage is read for the return value.
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

} // namespace clientreports
