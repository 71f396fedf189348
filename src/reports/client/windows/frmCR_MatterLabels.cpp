/*
 * Prints labels for the matters opened within a date range and numbered within a reference range,
 * on one of two label stocks. Form_Load fills in the wording and defaults, and Build_Report reads
 * the matters in number order and lays them out row by row. A label is always seven lines, built
 * as text by linesOf and printed through two alternating column layouts. The row counter ties the
 * output to the physical stock, deciding where the top margin goes and when a page ends.
 */
#include "reports/client/windows/frmCR_MatterLabels.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/ui/Validation.h"
#include "reportout/ReportBounds.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/MatterPrint.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace clientreports {

using common::MatterTerm;
using reportout::ReportColumns;

namespace {
namespace labels {

// One kind of label sheet: labels side by side, label rows on a page, and the gaps in centimetres
// as Skip_Y takes them.
struct Stock
{
    int across;
    int rows;
    float top;   // at the top of every page
    float after; // after a label row that does not end the page
};
// The position in this table is the index of the label type box, so the entries must stay in the
// order in which Form_Load adds the items: two across by seven rows first, then one across by
// eight.
const Stock kStocks[] = {{2, 7, 1.5f, 1.0f}, {1, 8, 0.0f, 0.9f}};

// The seven lines of a label, two texts each.
QList<QStringList> linesOf(const platform::db::Recordset *rs)
{
    // Without a recordset each value is empty but the captions remain. Build_Report uses that for
    // the place beside an odd last matter.
    const auto f = [rs](const char *column) {
        return rs ? rs->text(QString::fromLatin1(column)) : QString();
    };
    const QString start = rs ? dateText(rs->date(QStringLiteral("Start_Date"))) : QString();
    return {{MatterTerm + QStringLiteral(" Ref.: ") + f("Number"), QStringLiteral("Date: ") + start},
            {MatterTerm + u':', f("Description")},
            {QStringLiteral("Client:"), f("First_Name").trimmed() + u' ' + f("Last_Name").trimmed()},
            {QStringLiteral("Address:"), f("Address1")},
            {QString(), f("Address2").trimmed() + QStringLiteral(", ") + f("Address3")},
            {QStringLiteral("Tax Num:"), f("TaxNumber")},
            {common::FeeEarnerTerm + QStringLiteral(": ") + f("Fee_Earner"),
             MatterTerm + QStringLiteral(" Code: ") + f("Description_Code")}};
}

} // namespace labels
} // namespace

frmCR_MatterLabels::frmCR_MatterLabels()
{
    setWindowTitle(QStringLiteral("Matter Labels"));
    datePair(0, QStringLiteral("From Date Opened"), txtDate, cmdDate,
             {.tip = QStringLiteral("Calendar"), .labels = Label1});
    // The caption stays empty here and the tooltips of both list buttons too; Form_Load sets them
    // from MatterTerm.
    txtMatterRef[0] = boxRow(1, 0, "Label1_3", QString(), "txtMatterRef_0", "cmdMatterList_0", QString(),
                             &Label1[3], &cmdMatterList[0]);
    txtMatterRef[1] = boxRow(1, 1, "Label1_2", QStringLiteral("To "), "txtMatterRef_1", "cmdMatterList_1",
                             QString(), &Label1[2], &cmdMatterList[1]);
    grid->addWidget(widgets::named<QLabel>(this, "Label2_1", QStringLiteral("Type of label")), 2, 0);
    cboLabelType = widgets::named<QComboBox>(this, "cboLabelType");
    grid->addWidget(cboLabelType, 2, 1, 1, 3);
    txtCopies = boxRow(3, 0, "Label2_0", QStringLiteral("Copies"), "txtCopies", nullptr, QString());
    UpDown1Up = widgets::named<QToolButton>(this, "UpDown1Up");
    UpDown1Down = widgets::named<QToolButton>(this, "UpDown1Down");
    UpDown1Up->setArrowType(Qt::UpArrow);
    UpDown1Down->setArrowType(Qt::DownArrow);
    grid->addWidget(UpDown1Up, 3, 2);
    grid->addWidget(UpDown1Down, 3, 3);
    finish();
    criteria.pair(txtMatterRef[0], cmdMatterList[0], txtMatterRef[1], cmdMatterList[1],
                  reportout::BoxKind::Matter);
    // One digit at most, so what can be typed is 0 to 9; txtCopies_Validate deals with the digits
    // other than 1 and 2.
    txtCopies->setMaxLength(1);
    widgets::filterKeys(txtCopies, widgets::KeyFilter::NumberOnly);
    validation()->setCheck(txtCopies, [this] { return txtCopies_Validate(); });
    // There are just two possible values, so the arrows set them directly instead of counting up
    // or down.
    on(UpDown1Up, &QToolButton::clicked, [this] { txtCopies->setText(QStringLiteral("2")); });
    on(UpDown1Down, &QToolButton::clicked, [this] { txtCopies->setText(QStringLiteral("1")); });
}

bool frmCR_MatterLabels::Form_Load()
{
    if (!ClientReportWindow::Form_Load())
        return false;
    Label1[3]->setText(QStringLiteral("From ") + MatterTerm + QStringLiteral(" Reference"));
    for (QAbstractButton *b : cmdMatterList)
        b->setToolTip(MatterTerm + QStringLiteral(" list"));
    setWindowTitle(MatterTerm + QStringLiteral(" Labels"));
    txtCopies->setText(QStringLiteral("1"));
    cboLabelType->addItems(
        {QStringLiteral("A4 laser labels (7 x 2)"), QStringLiteral("Continuous labels (8 x 1)")});
    cboLabelType->setCurrentIndex(0);
    return true;
}

bool frmCR_MatterLabels::txtCopies_Validate()
{
    // An empty box reads as 0. Anything but 1 or 2 is replaced by 1 and the check still passes, so
    // the user is corrected and not held in the box.
    const int copies = txtCopies->text().toInt();
    if (copies < 1 || copies > 2)
        txtCopies->setText(QStringLiteral("1"));
    return true;
}

int frmCR_MatterLabels::Build_Report()
{
    reportout::SqlConditions where;
    where
        .between(QStringLiteral("m.Start_Date"), reportout::dateFrom(txtDate[0]->text()),
                 reportout::dateTo(txtDate[1]->text()))
        .between(QStringLiteral("m.Number COLLATE NOCASE"), txtMatterRef[0]->text(),
                 reportout::matterTo(txtMatterRef[1]->text()));
    // The inner join leaves out a matter whose client is not on file, since the label needs the
    // client's name and address.
    platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral(
            "SELECT m.Number, m.Start_Date, m.Description, c.First_Name, c.Last_Name, c.Address1, "
            "c.Address2, c.Address3, c.TaxNumber, m.Fee_Earner, m.Description_Code FROM Matter_Details m "
            "JOIN Client_Details c ON m.Reference COLLATE NOCASE = c.Reference COLLATE NOCASE") +
            where.where() + QStringLiteral(" ORDER BY m.Number COLLATE NOCASE, m.Start_Date"),
        where.params());
    // A combo box without a selection has index -1, which becomes 0 here and so keeps the table
    // access in range.
    const int stockIndex = std::clamp(cboLabelType->currentIndex(), 0, 1);
    const labels::Stock stock = labels::kStocks[stockIndex];
    const int copies = std::clamp(txtCopies->text().toInt(), 1, 2);

    // Labels carry no heading of any kind.
    reportout::RepPrint rep;
    openReport(rep, {false, false, false});
    // Used for the first and last line of a label, which hold two texts of equal width. The 4 is
    // the gap between two labels; on the single stock the 52 is the empty rest of the width. Both
    // layouts give a label 48 (24 + 24 or 9 + 39), so its lines share the same edges.
    ReportColumns split =
        stock.across == 2 ? ReportColumns{0, 24, 24, 4, 24, 24} : ReportColumns{0, 24, 24, 52};
    // The captions whole ("Tax Num:" takes 9).
    ReportColumns caption =
        stock.across == 2 ? ReportColumns{0, 9, 39, 4, 9, 39} : ReportColumns{0, 9, 39, 52};
    const int count = rs.recordCount();
    if (count > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);
        const double foot = PrintObj().scaleHeight() - reportout::FootSpace;
        // Zero means not measured yet. The height is taken from the first row printed, so that row
        // goes out without a check whether it fits.
        double rowHeight = 0;
        int row = 0;
        while (!rs.eof()) {
            reportout::Step_Progress();
            // The texts are copied out before moveNext, as the recordset then stands on the next
            // matter.
            const QList<QStringList> left = labels::linesOf(&rs);
            QList<QStringList> right = labels::linesOf(nullptr);
            rs.moveNext();
            // The first moveNext may have reached the end, so this is tested again before a second
            // matter is read. Five matters on the two-across stock make three rows, the last with
            // one matter. The extra progress step keeps the steps equal to the matter count.
            if (stock.across == 2 && !rs.eof()) {
                reportout::Step_Progress();
                right = labels::linesOf(&rs);
                rs.moveNext();
            }
            // Copies repeat the whole row, so they lie below each other: 1 and 2, again 1 and 2,
            // then 3 and 4.
            for (int copy = 0; copy < copies; ++copy) {
                // A row that would not fit starts the page and the stock's rows afresh, so the labels stay on
                // the stock.
                if (row > 0 && rowHeight > 0 && rep.Get_CurrentY() + rowHeight > foot) {
                    // Testing row > 0 above keeps a break from happening at the top of a page,
                    // where it would only leave an empty one.
                    rep.DoPageNumber();
                    row = 0;
                }
                const double top = rep.Get_CurrentY();
                if (row == 0 && stock.top > 0)
                    rep.Skip_Y(stock.top);
                rep.Skip_Y(0.25f);
                for (int line = 0; line < 7; ++line) {
                    ReportColumns &layout = line == 0 || line == 6 ? split : caption;
                    // Set up again for every line, because the two layouts take turns on the same
                    // report.
                    layout.setUp(rep);
                    QStringList cells = {left[line][0], left[line][1]};
                    // The empty cell fills the gap column, so that the right label's texts land in
                    // columns 3 and 4.
                    if (stock.across == 2)
                        cells << QString() << right[line][0] << right[line][1];
                    layout.print(rep, cells);
                }
                if (row == 0 && rowHeight == 0)
                    rowHeight = rep.Get_CurrentY() - top - stock.top + stock.after * reportout::TwipsPerCm;
                // A full page sets the counter back to 0, so the next row starts with the stock's
                // top margin again. The gap after a row is skipped only between rows of the same
                // page.
                if (++row == stock.rows) {
                    row = 0;
                    rep.DoPageNumber();
                } else {
                    rep.Skip_Y(stock.after);
                }
            }
        }
        reportout::Close_Progress();
    }
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace clientreports
