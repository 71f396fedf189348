/*
 * Prints the time lines of a range of matters as a ledger, fed by one ordered query that holds
 * matter and line in the same row. Build_Report passes a callback to forEachStep, and that
 * callback spots the change of matter, prints the heading block, folds lines up to the opening
 * balance date into one sum and prints the later ones. Its state lives in local variables that are
 * reset at each new matter. Two column sets take turns on the page, heading for the matter and
 * lines for the entries, and each is set up again before its turn.
 */
#include "reports/time/windows/frmTR_TimeLedger.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "reportout/ReportBounds.h"
#include "reportout/windows/frmProgress.h"
#include "reports/time/TimeReads.h"
#include "reports/time/TimeReportFormats.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace timereports {

using common::MatterTerm;
using platform::runtime::Currency;
using reportout::ReportColumns;

namespace {
namespace ledger {

// The columns of the one ordered read: the matter, then one of its time lines (none: nulls).
enum Col {
    // The entries must keep the order of the select list in kLedgerRead, as the row is read by
    // position. Names would not do: Number and TransNo both come from a column called Number.
    Number,
    Description,
    Office,
    Client,
    Time,
    First,
    Last,
    Date,
    TransNo,
    Ref,
    Details,
    Type,
    Net,
    Units,
    Status,
    Side
};

// Matters lead the order so that all rows of one stand together, and dates follow so that the
// lines up to the cut-off come first. The left joins keep a matter without time lines as a single
// row with nulls on the line side.
const QString kLedgerRead = QStringLiteral(
    R"(SELECT m.Number, m.Description, m.Office_Bal, m.Client_Bal, m.Time_Bal, c.First_Name, c.Last_Name,
       t.Date, t.Number, t.Reference, t.Details, t.Type, t.Net, tt.Units, tt.Status, tt.DebitCredit
FROM Matter_Details m
JOIN Client_Details c ON c.Reference COLLATE NOCASE = m.Reference COLLATE NOCASE
LEFT JOIN TimeTrans tt ON tt.MatterRef COLLATE NOCASE = m.Number COLLATE NOCASE
LEFT JOIN Transactions t ON t.Number = tt.TransLink AND t.SubNumber = tt.SubLink
WHERE m.Number COLLATE NOCASE >= ? COLLATE NOCASE AND m.Number COLLATE NOCASE <= ? COLLATE NOCASE
ORDER BY m.Number COLLATE NOCASE, t.Date, t.Number, t.SubNumber)");

} // namespace ledger
} // namespace

QString timeLedgerRead()
{
    return ledger::kLedgerRead;
}

frmTR_TimeLedger::frmTR_TimeLedger()
{
    setWindowTitle(QStringLiteral("Time Ledger"));
    txtMatterRef[0] = boxRow(0, 0, "Label1_0", QString(), "txtMatterRef_0", "cmdMatterList_0", QString(),
                             &Label1[0], &cmdMatterList[0]);
    txtMatterRef[1] = boxRow(0, 1, "Label1_1", QStringLiteral("To "), "txtMatterRef_1", "cmdMatterList_1",
                             QString(), &Label1[1], &cmdMatterList[1]);
    txtDate = boxRow(1, 0, "Label1_2", QStringLiteral("Opening balance date"), "txtDate", "cmdDate",
                     QStringLiteral("Select date"), nullptr, &cmdDate);
    finish();
    criteria.pair(txtMatterRef[0], cmdMatterList[0], txtMatterRef[1], cmdMatterList[1],
                  reportout::BoxKind::Matter);
    criteria.box(txtDate, cmdDate, reportout::BoxKind::Date);
}

bool frmTR_TimeLedger::Form_Load()
{
    if (!TimeReportWindow::Form_Load())
        return false;
    Label1[0]->setText(QStringLiteral("From ") + MatterTerm + QStringLiteral(" Reference"));
    for (QAbstractButton *b : cmdMatterList)
        b->setToolTip(MatterTerm + QStringLiteral(" list"));
    return true;
}

int frmTR_TimeLedger::Build_Report()
{
    const QString from = txtMatterRef[0]->text();
    const QString to = reportout::matterTo(txtMatterRef[1]->text());
    // An invalid date means no opening balance: the isValid tests below then fail and the lines
    // are printed one by one from the first.
    const QDate cutOff = reportout::boxDate(txtDate->text());
    const QString cutOffText = dayText(cutOff);

    reportout::RepPrint rep;
    openTimeReport(rep);
    reportout::printBoldLine(rep, QStringLiteral("From Reference: ") + txtMatterRef[0]->text() +
                                      QStringLiteral("     To Reference: ") + txtMatterRef[1]->text() +
                                      QStringLiteral("     Opening Balance Date: ") +
                                      boxDayText(txtDate->text()));
    rep.DoLineBreak();

    // Both column sets add up to 100: 39+19+20+22 here, and 10+9+11+28+5+9+4+12+12 for the lines.
    ReportColumns heading{0, 39, 19, 20, 22};
    heading.justify[3] = reportout::JustifyCentre;
    heading.boldAt({0, 1, 2, 3});
    // Wide enough for every type whole ("MM", "UB", "UD"), not only the narrow "UI" and "UL".
    ReportColumns lines{0, 10, 9, 11, 28, 5, 9, 4, 12, 12};
    lines.headings({QStringLiteral("Date"), QStringLiteral("Num."), QStringLiteral("Ref."),
                    QStringLiteral("Description"), QStringLiteral("TT"), QStringLiteral("Units"),
                    QStringLiteral("Bl"), QStringLiteral("Time Dr"), QStringLiteral("Time Cr")});
    lines.right({1, 5});
    lines.amounts({7, 8}).whole({1}, QStringLiteral("000000"));
    heading.setUp(rep);

    // Counts with the same client join and bounds as the main read, since progress is stepped once
    // per matter, not per line.
    const int matters =
        common::DataConnection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Matter_Details m JOIN Client_Details c "
                                   "ON c.Reference COLLATE NOCASE = m.Reference COLLATE NOCASE WHERE "
                                   "m.Number COLLATE NOCASE >= ? COLLATE "
                                   "NOCASE AND m.Number COLLATE NOCASE <= ? COLLATE NOCASE"),
                    {from, to})
            .toInt();
    if (matters > 0)
        reportout::Show_Progress(QStringLiteral("Creating Report"), matters);

    // The walk of one matter's lines: what is summed before the cut-off, and whether a line was printed.
    QString current;
    // Whether the current matter has a time line at all.
    bool any = false;
    // Whether the walk has gone beyond the cut-off, with the balance line already out.
    bool passed = false;
    bool printedLine = false;
    Currency sum;
    // A negative sum goes to the credit column without its sign: debits of 100.00 and credits of
    // 150.00 print 50.00 under Time Cr. Zero goes to the debit column.
    const auto balanceLine = [&] {
        lines.clear();
        lines.texts[0] = cutOffText;
        lines.texts[3] = QStringLiteral("Balance at ") + cutOffText;
        if (sum.isNegative())
            lines.texts[8] = money(-sum);
        else
            lines.texts[7] = money(sum);
        lines.print(rep);
        rep.Skip_Y(0.25f);
    };
    // When every line falls on or before the cut-off, no later line has triggered the balance, so
    // it is printed here.
    const auto endMatter = [&] {
        if (cutOff.isValid() && !printedLine && any)
            balanceLine();
        heading.setUp(rep);
        rep.DoLineBreak();
    };

    using namespace ledger;
    const QString yes = QStringLiteral("Y");
    const QString no = QStringLiteral("N");
    common::DataConnection.forEachStep(timeLedgerRead(), {from, to}, [&](const platform::db::RowView &r) {
        const QString number = r.text(Number);
        // current is empty until the first row has been seen, and at that point there is no
        // earlier matter to end.
        if (number != current) {
            if (!current.isEmpty())
                endMatter();
            current = number;
            reportout::Step_Progress();
            // Across the page: a name cut would read as another client's.
            reportout::printBoldLine(rep, QStringLiteral("Client Name: ") +
                                              clientName(r.text(First), r.text(Last)));
            heading.setUp(rep);
            heading.print(
                rep, {MatterTerm + QStringLiteral(": ") + number + u' ' + r.text(Description),
                      QStringLiteral("Office: ") + sidedBalance(r.currency(Office), Sides::DebitPositive),
                      QStringLiteral("Client: ") + sidedBalance(r.currency(Client), Sides::CreditPositive),
                      QStringLiteral("Time: ") + sidedBalance(r.currency(Time), Sides::DebitPositive)});
            lines.setUp(rep);
            rep.DoColumnHeader();
            any = !r.isNull(TransNo);
            passed = false;
            printedLine = false;
            sum = Currency();
            if (!any) {
                lines.clear();
                lines.texts[3] = QStringLiteral("No Transactions");
                lines.print(rep);
                return;
            }
        }
        const QDate date = r.date(Date);
        const QString side = r.text(Side).toUpper();
        if (cutOff.isValid() && !passed) {
            // The cut-off day itself belongs to the balance: with 31 March, a line of that day is
            // summed and one of 1 April is printed. The return leaves the callback for this row
            // only.
            if (date <= cutOff) {
                if (side == QLatin1String("D"))
                    sum += r.currency(Net);
                else if (side == QLatin1String("C"))
                    sum -= r.currency(Net);
                return;
            }
            // The first later line brings out the balance, even a zero one when nothing came
            // before.
            balanceLine();
            passed = true;
        }
        const QString type = r.text(Type);
        const bool memo = type.toUpper() == QLatin1String("MM");
        lines.clear();
        lines.texts[0] = dayText(date);
        lines.texts[1] = r.text(TransNo);
        lines.texts[2] = r.text(Ref);
        lines.texts[3] = r.text(Details);
        lines.texts[4] = type;
        // An MM line shows neither units nor an amount.
        if (!memo)
            lines.texts[5] = QString::number(r.integer(Units));
        lines.texts[6] = r.integer(Status) == 1 ? yes : no;
        if (!memo) {
            if (side == QLatin1String("D"))
                lines.texts[7] = money(r.currency(Net));
            else if (side == QLatin1String("C"))
                lines.texts[8] = money(r.currency(Net));
        }
        lines.print(rep);
        printedLine = true;
    });
    // No further row announces the end of the last matter, so it is closed here; with no rows at
    // all there is none to close.
    if (!current.isEmpty())
        endMatter();
    reportout::Close_Progress();
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace timereports
