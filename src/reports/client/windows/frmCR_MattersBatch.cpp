/*
 * Prints the details of matters typed one to a row, each row with its own ticks for transactions
 * and running balance. A row's check looks the number up and shows its client and description, the
 * tick handlers keep the two ticks consistent with the row, and OK starts the report once some row
 * is filled. Build_Report reads the named matters in one query into a hash and then walks the
 * rows, so the print follows the order of the rows and not that of the query. A length of nine
 * characters is the test for a filled row throughout.
 */
#include "reports/client/windows/frmCR_MattersBatch.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/ui/Validation.h"
#include "reportout/ReportBounds.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/MatterPrint.h"
#include "widgets/CodeBox.h"
#include "widgets/Controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace clientreports {

using common::MatterTerm;

frmCR_MattersBatch::frmCR_MattersBatch()
{
    setWindowTitle(QStringLiteral("Matter Details Batch"));
    offerToEveryUser();
    const char *headings[] = {"Label1_0", "Label1_1", "Label1_2", "Label1_3", "Label1_4"};
    const QString texts[] = {QString(), QStringLiteral("Client"), QString(), QStringLiteral("Transactions"),
                             QStringLiteral("Balance")};
    // Grid column 1 is passed over because it holds the picker buttons, which have no heading.
    const int at[] = {0, 2, 3, 4, 5};
    for (int i = 0; i < 5; ++i) {
        Label1[i] = widgets::named<QLabel>(this, headings[i], texts[i]);
        grid->addWidget(Label1[i], 0, at[i]);
    }
    for (int i = 0; i < Rows; ++i) {
        const QString n = QString::number(i);
        txtMatterRef[i] = widgets::named<QLineEdit>(this, QStringLiteral("txtMatterRef_") + n);
        auto *button = widgets::named<QToolButton>(this, QStringLiteral("cmdMatterList_") + n);
        button->setText(QStringLiteral("..."));
        cmdMatterList[i] = button;
        labClientName[i] = widgets::named<QLabel>(this, QStringLiteral("labClientName_") + n);
        labMatterDets[i] = widgets::named<QLabel>(this, QStringLiteral("labMatterDets_") + n);
        chkTrans[i] = widgets::named<QCheckBox>(this, QStringLiteral("chkTrans_") + n);
        chkBalance[i] = widgets::named<QCheckBox>(this, QStringLiteral("chkBalance_") + n);
        labClientName[i]->setMinimumWidth(140);
        labMatterDets[i]->setMinimumWidth(160);
        grid->addWidget(txtMatterRef[i], i + 1, 0);
        grid->addWidget(button, i + 1, 1);
        grid->addWidget(labClientName[i], i + 1, 2);
        grid->addWidget(labMatterDets[i], i + 1, 3);
        grid->addWidget(chkTrans[i], i + 1, 4);
        grid->addWidget(chkBalance[i], i + 1, 5);
        criteria.box(txtMatterRef[i], button, reportout::BoxKind::Matter);
        // The rows stand alone: each its own check, no pair.
        validation()->setCheck(txtMatterRef[i], [this, i] { return txtMatterRef_Validate(i); });
        // The row index is captured by value, since the handlers run long after the loop has
        // ended. They are tied to clicked, which setChecked does not emit, so a handler that
        // changes a tick sets off no other.
        on(chkTrans[i], &QCheckBox::clicked, [this, i] { chkTrans_Click(i); });
        on(chkBalance[i], &QCheckBox::clicked, [this, i] { chkBalance_Click(i); });
    }
    finish();
}

bool frmCR_MattersBatch::Form_Load()
{
    if (!ClientReportWindow::Form_Load())
        return false;
    setWindowTitle(MatterTerm + QStringLiteral(" Details Batch"));
    Label1[0]->setText(MatterTerm + QStringLiteral(" Reference"));
    Label1[2]->setText(MatterTerm + QStringLiteral(" Details"));
    for (QAbstractButton *b : cmdMatterList)
        b->setToolTip(MatterTerm + QStringLiteral(" list"));
    return true;
}

bool frmCR_MattersBatch::refuseMatter(int i)
{
    widgets::Refuse_Unknown_Code(txtMatterRef[i], cmdMatterList[i]);
    return false;
}

// Both labels are cleared first, so a refused number never stands beside the previous matter's
// details. A blank box such as three spaces is accepted and loses its ticks, "AB12" is refused on
// its length without a query, and nine characters are looked up.
bool frmCR_MattersBatch::txtMatterRef_Validate(int i)
{
    const QString text = txtMatterRef[i]->text();
    labClientName[i]->clear();
    labMatterDets[i]->clear();
    if (text.size() != 9) {
        if (!text.trimmed().isEmpty())
            return refuseMatter(i);
        chkTrans[i]->setChecked(false);
        chkBalance[i]->setChecked(false);
        return true;
    }
    // The inner join means a matter without a client record gives no row and is refused like an
    // unknown number. Build_Report joins the client in the same way.
    const platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral("SELECT m.Number, m.Description, c.First_Name, c.Last_Name FROM Matter_Details m "
                       "JOIN Client_Details c ON c.Reference COLLATE NOCASE = m.Reference COLLATE NOCASE "
                       "WHERE m.Number COLLATE NOCASE = ? "
                       "COLLATE NOCASE"),
        {text});
    if (rs.eof())
        return refuseMatter(i);
    labMatterDets[i]->setText(rs.text(QStringLiteral("Description")));
    // The outer trim drops the joining space when one name is empty: an empty first name and
    // "Smith" give "Smith".
    labClientName[i]->setText(
        (rs.text(QStringLiteral("First_Name")) + u' ' + rs.text(QStringLiteral("Last_Name"))).trimmed());
    return true;
}

// A tick on a row without a nine-character number is undone at once. Unticking leaves the balance
// tick alone, which does no harm because Build_Report reads that one only when transactions are
// ticked.
void frmCR_MattersBatch::chkTrans_Click(int i)
{
    if (txtMatterRef[i]->text().size() != 9)
        chkTrans[i]->setChecked(false);
}

// A running balance is printed within the transaction listing, so ticking it ticks the
// transactions too. Unticking it leaves them as they are.
void frmCR_MattersBatch::chkBalance_Click(int i)
{
    if (txtMatterRef[i]->text().size() != 9)
        chkBalance[i]->setChecked(false);
    else if (chkBalance[i]->isChecked())
        chkTrans[i]->setChecked(true);
}

void frmCR_MattersBatch::cmdOk_Click()
{
    // One filled row is enough to start, and the return keeps the report from running again for
    // each further row.
    for (QLineEdit *box : txtMatterRef)
        if (box->text().size() == 9) {
            Run_Report();
            return;
        }
    unload();
}

// Expects at least one filled row, which cmdOk_Click makes sure of before it starts the report;
// the IN list below would otherwise be empty.
int frmCR_MattersBatch::Build_Report()
{
    reportout::RepPrint rep;
    openReport(rep);
    rep.DoLineBreak();
    reportout::Show_Progress(QStringLiteral("Creating Report"), Rows);

    // The named matters with their lines in one read; each row then prints its own.
    QStringList marks;
    platform::db::Params params;
    for (QLineEdit *box : txtMatterRef)
        if (box->text().size() == 9) {
            // A mark and its parameter are added together so that their numbers agree: three
            // filled rows give three marks and three values. A number typed in two rows is listed
            // twice, but IN still returns its matter once.
            marks << QStringLiteral("? COLLATE NOCASE");
            params.append(box->text());
        }
    QHash<QString, MatterRecord> matters;
    forEachMatter(QStringLiteral("SELECT ") + matterColumns() + QStringLiteral(", ") + lineColumns() +
                      QStringLiteral(" FROM Matter_Details m JOIN Client_Details c ON c.Reference COLLATE "
                                     "NOCASE = m.Reference COLLATE NOCASE") +
                      linesJoin() + QStringLiteral(" WHERE m.Number COLLATE NOCASE IN (") + marks.join(u',') +
                      QStringLiteral(") ORDER BY m.Number COLLATE NOCASE, ") + linesOrder(),
                  params, true, [&matters](MatterRecord &m) {
                      // The key is made before the record is moved, because the move may take the
                      // number with it and the order in which arguments are evaluated is not
                      // fixed.
                      const QString key = reportout::matterKey(m.number);
                      matters.insert(key, std::move(m));
                  });

    reportout::ReportColumns block = matterBlockLayout();
    DescriptionCache feeEarners(QStringLiteral("FeeEarners"));
    bool printed = false;
    for (int i = 0; i < Rows; ++i) {
        // Every row steps the bar, filled or not, because its total was given as Rows.
        reportout::Step_Progress();
        const QString number = txtMatterRef[i]->text();
        // The typed number goes through the same matterKey as the stored one, so both meet on one
        // key. The entry is only read, so a matter named in two rows prints twice, each time with
        // that row's ticks.
        const auto found = matters.constFind(reportout::matterKey(number));
        if (number.size() != 9 || found == matters.constEnd())
            continue;
        // The break goes between matters and not before the first: with only the second and fifth
        // rows filled, it comes once, ahead of the fifth.
        if (printed) {
            rep.DoPageNumber();
            rep.DoLineBreak();
        }
        printMatterBlock(rep, block, *found, feeEarners.of(found->feeEarner), {true, false});
        if (chkTrans[i]->isChecked()) {
            ListingOptions options;
            options.runningBalances = chkBalance[i]->isChecked();
            options.billed = BilledBy::Status;
            printMatterTransactions(rep, found->lines, options);
            block.setUp(rep);
        }
        printed = true;
    }
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

} // namespace clientreports
