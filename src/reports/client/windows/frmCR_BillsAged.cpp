/*
 * Builds three client reports and the windows that ask for their criteria: outstanding bills,
 * client statements and unbilled disbursements. Each constructor lays out the controls, and
 * Form_Load lets the base window load first and then sets the defaults. Build_Report reads the
 * controls, prints a heading, runs a small count to size the progress bar and then prints rows as
 * the main query delivers them. Money is added up while the rows pass, so totals and subtotals
 * rely on the ORDER BY of the query and on column positions that match the layout. When ageing is
 * on, ageBand picks the column that an amount goes into, measured from a base date that
 * dateOrToday makes sure is valid.
 */
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/os/Clock.h"
#include "platform/ui/Validation.h"
#include "reportout/ReportBounds.h"
#include "reportout/ReportColumns.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/BillFigures.h"
#include "reports/client/MatterPrint.h"
#include "reports/client/windows/MatterList.h"
#include "reports/client/windows/frmCR_Bills.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <array>

namespace clientreports {

using common::FeeEarnerTerm;
using common::MatterTerm;
using reportout::BoxKind;
using reportout::ReportColumns;

namespace {
namespace aged {

// The reference is the client key of a LEFT JOIN, so a null one means that no client row matched
// and the name columns are worthless. The outer trim removes the joining space when one part is
// empty: an empty first name with "Smith" gives " Smith" and then "Smith".
QString personName(const QVariant &reference, const QVariant &first, const QVariant &last)
{
    if (reference.isNull())
        return QStringLiteral("Unknown Client");
    return (first.toString().trimmed() + u' ' + last.toString().trimmed()).trimmed();
}

// A To date box that holds no date is given today's date, which the report then runs to.
QDate dateOrToday(QLineEdit *box)
{
    QDate date = reportout::boxDate(box->text());
    if (!date.isValid()) {
        date = platform::os::today();
        // Writing the date back matters as much as returning it, because the reports print the
        // text of the box in their headings. Callers therefore have to call this before they print
        // that text.
        box->setText(dateText(date));
    }
    return date;
}

// Puts a set of radio buttons, already created on the window, into a captioned frame of their own.
// The buttons appear from left to right in the order of the list.
QGroupBox *optionFrame(platform::ui::Form *window, const char *name, const QString &caption,
                       std::initializer_list<QRadioButton *> options)
{
    auto *frame = widgets::named<QGroupBox>(window, name, caption);
    auto *row = new QHBoxLayout(frame);
    for (QRadioButton *option : options) {
        // Qt makes radio buttons with the same parent exclude one another. Left together on the
        // window, choosing an Include option would clear the Ageing choice, so each set needs its
        // own frame as parent.
        option->setParent(frame);
        row->addWidget(option);
    }
    return frame;
}

} // namespace aged
} // namespace

// ---- outstanding bills

frmCR_Outstanding::frmCR_Outstanding()
{
    setWindowTitle(QStringLiteral("Outstanding Bills"));
    datePair(0, QStringLiteral("Issued From"), txtDate, cmdDate, {.tip = QStringLiteral("Select date")});
    txtFeeEarner = boxRow(1, 0, "Label1_2", FeeEarnerTerm, "txtFeeEarner", "cmdFeeList",
                          FeeEarnerTerm + QStringLiteral(" list"), nullptr, &cmdFeeList);
    // The index is the meaning here: Build_Report tests optAgeing[0] for an aged report, and
    // optDetails 1 and 2 for client name and matter details. Reordering the buttons means changing
    // those tests too.
    optAgeing[0] = widgets::named<QRadioButton>(this, "optAgeing_0", QStringLiteral("Aged"));
    optAgeing[1] = widgets::named<QRadioButton>(this, "optAgeing_1", QStringLiteral("Not Aged"));
    Frame1 = aged::optionFrame(this, "Frame1", QStringLiteral("Ageing"), {optAgeing[0], optAgeing[1]});
    optDetails[0] = widgets::named<QRadioButton>(this, "optDetails_0", QStringLiteral("Transaction Details"));
    optDetails[1] = widgets::named<QRadioButton>(this, "optDetails_1", QStringLiteral("Client Name"));
    optDetails[2] =
        widgets::named<QRadioButton>(this, "optDetails_2", MatterTerm + QStringLiteral(" Details"));
    Frame2 = aged::optionFrame(this, "Frame2", QStringLiteral("Include :- "),
                               {optDetails[0], optDetails[1], optDetails[2]});
    grid->addWidget(Frame1, 2, 0, 1, 6);
    grid->addWidget(Frame2, 3, 0, 1, 6);
    finish();
    criteria.box(txtFeeEarner, cmdFeeList, BoxKind::FeeEarner);
}

// If the base window fails to load, the result is passed on and no default is set. Otherwise the
// To date becomes today, and an aged report with transaction details is preselected.
bool frmCR_Outstanding::Form_Load()
{
    if (!ClientReportWindow::Form_Load())
        return false;
    txtDate[0]->setFocus();
    txtDate[1]->setText(dateText(platform::os::today()));
    optAgeing[0]->setChecked(true);
    optDetails[0]->setChecked(true);
    return true;
}

// Prints one line for each bill with an amount outstanding in the date range, aged or split into
// outlay, costs and VAT, followed by one total line. Returns the number of pages.
int frmCR_Outstanding::Build_Report()
{
    const bool isAged = optAgeing[0]->isChecked();
    // Only an aged report needs a base date, and the call may fill an empty To box. It has to come
    // before the criteria line below, which prints the text of that box.
    const QDate base = isAged ? aged::dateOrToday(txtDate[1]) : QDate();
    const QDate from = reportout::dateFrom(txtDate[0]->text());
    // An aged report ends at its base date, so no bill dated after the date its age is counted
    // from reaches ageBand. Without ageing the To box goes through dateTo instead.
    const QDate to = isAged ? base : reportout::dateTo(txtDate[1]->text());
    // Transaction details are the fallback: 0 results whenever neither of the other two buttons is
    // checked.
    const int details = optDetails[1]->isChecked() ? 1 : optDetails[2]->isChecked() ? 2 : 0;

    reportout::RepPrint rep;
    openReport(rep, Heading(), isAged ? QStringLiteral(" Aged") : QString());
    reportout::printBoldLine(rep, QStringLiteral("Issued From Date: ") + txtDate[0]->text() +
                                      QStringLiteral("     To Date: ") + txtDate[1]->text() +
                                      QStringLiteral("     ") + FeeEarnerTerm + QStringLiteral(": ") +
                                      txtFeeEarner->text());
    const QString detailsHeading = details == 1   ? QStringLiteral("Client Name")
                                   : details == 2 ? MatterTerm + QStringLiteral(" Details")
                                                  : QStringLiteral("Details");
    const QStringList first = {QStringLiteral("Date"), MatterTerm + QStringLiteral(" Ref."),
                               QStringLiteral("Bill"), detailsHeading, QStringLiteral("FE")};
    // The first number is not a column. Eleven widths follow it when aged, for five leading
    // headings, two amounts and four bands; ten follow it otherwise, for five leading headings and
    // five amounts. A change to either the widths or the headings must keep these in step.
    ReportColumns layout = isAged ? ReportColumns{0, 10, 10, 4, 14, 7, 9, 9, 9, 9, 9, 9}
                                  : ReportColumns{0, 10, 10, 4, 18, 7, 10, 10, 10, 10, 10};
    if (isAged) {
        layout.headings(first + QStringList{QStringLiteral("Total"), QStringLiteral("Outstand.")} +
                        ageBandHeadings(QStringLiteral("90+ days")));
        // Columns 0 to 4 are the same in both layouts, so the money starts at column 5 in each.
        // The row and total code below counts on that.
        layout.amounts({5, 6, 7, 8, 9, 10});
    } else {
        layout.headings(first + QStringList{QStringLiteral("Outlay"), QStringLiteral("Profit Cost"),
                                            QStringLiteral("VAT"), QStringLiteral("Total"),
                                            QStringLiteral("Outstand.")});
        layout.amounts({5, 6, 7, 8, 9});
    }
    layout.whole({0}, reportout::WidestDate)
        .whole({1}, reportout::WidestMatter)
        .whole({2}, WidestBill)
        .whole({4}, WidestCode);
    layout.setUp(rep);
    rep.DoColumnHeader();

    reportout::SqlConditions where;
    where.between(QStringLiteral("t.Date"), from, to)
        .add(QStringLiteral("b.Outstanding > 0"))
        .equals(QStringLiteral("m.Fee_Earner COLLATE NOCASE"), txtFeeEarner->text());
    // The LEFT JOINs keep a bill whose matter or client cannot be found; its client name then
    // prints as "Unknown Client". The join to Transactions is an inner one, so a bill needs its
    // line, matched on both number and sub-number, to appear. A fee earner condition also drops
    // bills without a matter, since a null fee earner equals nothing.
    const QString joins = QStringLiteral(
        " FROM Bills b JOIN Transactions t ON t.Number = b.TransLink AND t.SubNumber = b.SubLink LEFT "
        "JOIN "
        "Matter_Details m ON m.Number COLLATE NOCASE = b.MatterRef COLLATE NOCASE LEFT JOIN Client_Details c "
        "ON c.Reference COLLATE NOCASE = "
        "m.Reference COLLATE NOCASE");
    // The bar's length is every bill outstanding, from the bills alone: a count through the join reads
    // each bill's line once before the report reads it again.
    const int count =
        common::DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Bills b WHERE b.Outstanding > 0"))
            .toInt();
    // One slot for each money column from column 5 onwards, in printed order. Aged reports use all
    // six (total, outstanding, four bands); the others use five and leave the last at zero.
    std::array<Currency, 6> totals{};
    if (count > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);
        common::DataConnection.forEachRow(
            QStringLiteral("SELECT t.Date, t.Details, b.MatterRef, b.BillNumber, b.CostsNet, b.CostsVat, "
                           "b.DisbNet, b.DisbVat, b.Outstanding, m.Fee_Earner, m.Description, c.Reference, "
                           "c.First_Name, c.Last_Name") +
                joins + where.where() +
                QStringLiteral(" ORDER BY t.Date, b.MatterRef COLLATE NOCASE, b.BillNumber"),
            where.params(), [&](const QVector<QVariant> &row) {
                using platform::db::currencyOf;
                reportout::Step_Progress();
                const QDate date = storedDateOf(row[0]);
                const Currency costs = currencyOf(row[4]), costsVat = currencyOf(row[5]);
                const Currency outlay = currencyOf(row[6]), outlayVat = currencyOf(row[7]);
                const Currency outstanding = currencyOf(row[8]);
                // The bill's full value is net costs and net outlay plus the VAT on each, whatever
                // part has since been paid.
                const Currency amount = costs + costsVat + outlay + outlayVat;
                const QString text = details == 1   ? aged::personName(row[11], row[12], row[13])
                                     : details == 2 ? row[10].toString()
                                                    : row[1].toString();
                QStringList cells = {dateText(date), row[2].toString(), row[3].toString(), text,
                                     row[9].toString()};
                std::array<Currency, 6> values{};
                if (isAged) {
                    // ageBand has to return 0 to 3 for the indexing below. For band 2 the
                    // outstanding amount goes to cell 7 + 2 = 9 and to values[2 + 2] = values[4],
                    // which the total line prints at 5 + 4 = 9, the same column.
                    const int band = ageBand(base, date);
                    cells << amountText(amount) << amountText(outstanding) << QString() << QString()
                          << QString() << QString();
                    cells[7 + band] = amountText(outstanding);
                    values = {amount, outstanding};
                    values[static_cast<size_t>(2 + band)] = outstanding;
                } else {
                    // Both VAT figures share one column here. The order of these cells must be
                    // that of the values below, because the totals are matched to columns by
                    // position alone.
                    cells << amountText(outlay) << amountText(costs) << amountText(costsVat + outlayVat)
                          << amountText(amount) << amountText(outstanding);
                    values = {outlay, costs, costsVat + outlayVat, amount, outstanding};
                }
                layout.print(rep, cells);
                // Runs over all six slots in both layouts; the slots a row doesn't use are
                // zero-initialised and add nothing.
                for (size_t i = 0; i < totals.size(); ++i)
                    totals[i] = totals[i] + values[i];
            });
    }
    // The row is as wide as the layout, with the label in the FE column and the totals beginning
    // at column 5. It stands outside the count test, so a report without bills still ends in a
    // total line.
    QStringList total(layout.count());
    total[4] = QStringLiteral("Total:");
    for (int i = 0; i < (isAged ? 6 : 5); ++i)
        total[5 + i] = amountText(totals[static_cast<size_t>(i)]);
    rep.DoTotal(total);
    // The report is ended before MaxPage is read, so the page count returned includes the total
    // line.
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

// ---- client statements

frmCR_Statements::frmCR_Statements()
{
    setWindowTitle(QStringLiteral("Client Statements"));
    clientPair(0, txtCliRef, cmdClientList);
    datePair(1, QStringLiteral("From Date"), txtDate, cmdDate,
             {.from = "Label1_2", .to = "Label1_3", .tip = QStringLiteral("Select date")});
    chkHeader = checkRow(2, "chkHeader", QStringLiteral("Headed Paper"));
    txtDepth =
        boxRow(3, 0, "Label1_4", QStringLiteral("Depth of Header (cm)"), "txtDepth", nullptr, QString());
    finish();
    widgets::filterKeys(txtDepth, widgets::KeyFilter::CurrencyOnly);
    // The check runs on the depth box through the window's validation, on top of the key filter,
    // which limits what can be typed but not what the finished text amounts to.
    validation()->setCheck(txtDepth, [this] { return Check_Header_Depth(txtDepth); });
    // The clicked signal comes from the user's click and not from setChecked, so this only follows
    // later changes; Form_Load sets the starting state of the depth box itself.
    on(chkHeader, &QCheckBox::clicked, [this] { txtDepth->setEnabled(chkHeader->isChecked()); });
}

// The depth starts at 0.0 and disabled, which agrees with an unticked Headed Paper box. The To
// date starts as today.
bool frmCR_Statements::Form_Load()
{
    if (!ClientReportWindow::Form_Load())
        return false;
    txtCliRef[0]->setFocus();
    txtDate[1]->setText(dateText(platform::os::today()));
    txtDepth->setText(QStringLiteral("0.0"));
    txtDepth->setEnabled(false);
    return true;
}

// Prints a statement for each client in the range that has bills outstanding, each on a new page.
// Rows arrive sorted by client, so a change of reference closes one statement, through
// closeClient, and opens the next.
int frmCR_Statements::Build_Report()
{
    const QDate from = reportout::dateFrom(txtDate[0]->text());
    // An empty To box is filled here, before the title of the first statement prints its text. The
    // same date is the end of the range and the base for the age bands.
    const QDate to = aged::dateOrToday(txtDate[1]);
    const bool headed = chkHeader->isChecked();
    // Headed paper already carries the letterhead, so the report leaves a gap of the given depth
    // in its place. Without headed paper the depth is 0 and the letterhead is read once, then
    // printed on every statement.
    const float depth = headed ? static_cast<float>(txtDepth->text().toDouble()) : 0.0f;
    const QStringList letterhead = headed ? QStringList() : readLetterhead();

    reportout::RepPrint rep;
    openReport(rep, Heading{false, false, false});

    reportout::SqlConditions where;
    where.between(QStringLiteral("c.Reference COLLATE NOCASE"), txtCliRef[0]->text(),
                  reportout::clientTo(txtCliRef[1]->text()));
    // An open From box bounds nothing (the To date still leaves out a line without a date): SQLite, given
    // both bounds, walks every line of the range by date and seeks its bill.
    if (from == reportout::dateFrom(QString()))
        where.add(QStringLiteral("t.Date <= ?"), {to});
    else
        where.between(QStringLiteral("t.Date"), from, to);
    where.add(QStringLiteral("b.Outstanding > 0"));
    // All the joins are inner ones, so a client with no bill that meets the conditions yields no
    // row and therefore gets no statement, not an empty one.
    const QString joins = QStringLiteral(
        " FROM Client_Details c JOIN Matter_Details m ON m.Reference COLLATE NOCASE = c.Reference COLLATE "
        "NOCASE JOIN Bills b ON "
        "b.MatterRef COLLATE NOCASE = "
        "m.Number COLLATE NOCASE JOIN Transactions t ON t.Number = b.TransLink AND t.SubNumber = b.SubLink");
    // The bar's length is the range's clients, counted along the clients' key: a count of those with a
    // bill outstanding reads every bill and its line once before the statements read them again.
    reportout::SqlConditions range;
    // The bounds must stay the same as those of the main query above. Clients without a statement
    // are counted too, so the bar may be longer than the number of statements printed.
    range.between(QStringLiteral("c.Reference COLLATE NOCASE"), txtCliRef[0]->text(),
                  reportout::clientTo(txtCliRef[1]->text()));
    const int count =
        common::DataConnection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Client_Details c") + range.where(), range.params())
            .toInt();

    // In these three layouts the first column is only an indent: address and title rows pass an
    // empty string for it and put their text in the second.
    ReportColumns head{0, 6, 50};
    ReportColumns address{0, 8, 50};
    ReportColumns title{0, 32, 50};
    title.boldAt({1});
    ReportColumns bills{7, 10, 16, 28, 11, 10, 11};
    bills.headings({QStringLiteral("Date"), QStringLiteral("Reference"), QStringLiteral("Details"),
                    QStringLiteral("Amount"), QStringLiteral("Paid"), QStringLiteral("Outstanding")});
    bills.amounts({3, 4, 5}).whole({0}, reportout::WidestDate);
    // Four band columns and a wide empty fifth one, which is why the headings and each printed row
    // end in an empty string.
    ReportColumns bands{7, 11, 11, 11, 11, 39};
    bands.headings(ageBandHeadings(QStringLiteral("90+ Days")) + QStringList{QString()});
    bands.amounts({0, 1, 2, 3, 4});
    bands.boldAt({4});

    // State of the statement being printed, shared with closeClient. An empty client means that
    // none has been started; total and inBand hold the outstanding sums of the current client
    // only.
    QString client;
    bool firstStatement = true;
    Currency total;
    std::array<Currency, 4> inBand{};
    // Ends the current statement with its total and the split by age. It does nothing on the first
    // row, when no client is open yet. Every amount added to total is also added to one band, so
    // the four bands sum to the total printed above them.
    const auto closeClient = [&] {
        if (client.isEmpty() || total <= Currency())
            return;
        rep.Skip_Y(0.2f);
        rep.DoTotal({QString(), QString(), QString(), QString(), QStringLiteral("Total Outstanding:"),
                     amountText(total)});
        rep.Skip_Y(1.0f);
        // This replaces the columns set up for the bills, which is why each new statement calls
        // setUp again for its own layouts.
        bands.setUp(rep);
        rep.DoColumnHeader();
        bands.print(rep, {amountText(inBand[0]), amountText(inBand[1]), amountText(inBand[2]),
                          amountText(inBand[3]), QString()});
    };
    if (count > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);
        common::DataConnection.forEachStep(
            QStringLiteral("SELECT c.Reference, c.Title, c.First_Name, c.Last_Name, c.Address1, c.Address2, "
                           "c.Address3, c.Address4, t.Date, b.MatterRef, t.Reference, m.Description, "
                           "b.CostsNet, b.CostsVat, b.DisbNet, b.DisbVat, b.Outstanding") +
                joins + where.where() +
                QStringLiteral(" ORDER BY c.Reference COLLATE NOCASE, t.Date, t.Number, t.SubNumber"),
            where.params(), [&](const platform::db::RowView &row) {
                if (row.text(0) != client) {
                    // The previous statement has to be closed while client, total and inBand still
                    // hold its figures; the lines after this overwrite them.
                    closeClient();
                    // The bar was sized in clients, so it moves once for each statement and not
                    // for each bill.
                    reportout::Step_Progress();
                    client = row.text(0);
                    total = Currency();
                    inBand = {};
                    // The head of the statement.
                    if (!firstStatement)
                        rep.DoPageNumber();
                    // The page is ended before every statement except the first, which would
                    // otherwise leave an empty page at the front.
                    firstStatement = false;
                    if (headed) {
                        rep.Skip_Y(depth);
                    } else {
                        printLetterhead(rep, head, letterhead);
                        rep.Skip_Y(2.0f);
                    }
                    address.setUp(rep);
                    address.print(
                        rep, {QString(), (row.text(1) + u' ' + row.text(2) + u' ' + row.text(3)).trimmed()});
                    for (int i = 4; i <= 7; ++i)
                        address.print(rep, {QString(), row.text(i)});
                    rep.Skip_Y(0.5f);
                    title.setUp(rep);
                    title.print(rep,
                                {QString(), QStringLiteral("Statement of Outstanding Bills Issued Up To ") +
                                                txtDate[1]->text()});
                    rep.Skip_Y(0.25f);
                    bills.setUp(rep);
                    rep.DoColumnHeader();
                }
                const QDate date = row.date(8);
                // Net costs, costs VAT, net outlay and outlay VAT together. Paid is not read but
                // derived: 400 + 80 + 20 + 0 gives an amount of 500, and with 150 outstanding the
                // Paid column shows 350.
                const Currency amount =
                    row.currency(12) + row.currency(13) + row.currency(14) + row.currency(15);
                const Currency outstanding = row.currency(16);
                bills.print(rep,
                            {dateText(date), row.text(9) + u'/' + row.text(10), row.text(11),
                             amountText(amount), amountText(amount - outstanding), amountText(outstanding)});
                total = total + outstanding;
                // Age is counted to the To date and not to today, so a statement made up to an
                // earlier date shows the ages as at that date. The index must be 0 to 3.
                const auto band = static_cast<size_t>(ageBand(to, date));
                inBand[band] = inBand[band] + outstanding;
            });
        // The last client has no following row to trigger the close, so it is done here.
        closeClient();
    }
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

// ---- unbilled disbursements

frmCR_Unbilled::frmCR_Unbilled()
{
    setWindowTitle(QStringLiteral("Unbilled ") + common::DisbursementsTerm);
    const QString tip = MatterTerm + QStringLiteral(" list");
    txtMatterRef[0] =
        boxRow(0, 0, "Label1_0", QStringLiteral("From ") + MatterTerm + QStringLiteral(" Reference"),
               "txtMatterRef_0", "cmdMatterList_0", tip, nullptr, &cmdMatterList[0]);
    txtMatterRef[1] = boxRow(0, 1, "Label1_1", QStringLiteral("To "), "txtMatterRef_1", "cmdMatterList_1",
                             tip, nullptr, &cmdMatterList[1]);
    txtFeeEarner = boxRow(1, 0, "Label1_2", FeeEarnerTerm, "txtFeeEarner", "cmdFeeList",
                          FeeEarnerTerm + QStringLiteral(" list"), nullptr, &cmdFeeList);
    // Built by hand and not through optionFrame, because the base date box and its button sit in
    // the same frame under the options. Having Frame1 as parent still makes the two options
    // exclude each other.
    Frame1 = widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Ageing"));
    auto *frame = new QGridLayout(Frame1);
    optAgeing[0] = widgets::named<QRadioButton>(Frame1, "optAgeing_0", QStringLiteral("Aged"));
    optAgeing[1] = widgets::named<QRadioButton>(Frame1, "optAgeing_1", QStringLiteral("Not Aged"));
    frame->addWidget(optAgeing[0], 0, 0);
    frame->addWidget(optAgeing[1], 0, 1);
    frame->addWidget(widgets::named<QLabel>(Frame1, "Label1_3", QStringLiteral("Base Date")), 1, 0);
    txtDate = widgets::named<QLineEdit>(Frame1, "txtDate");
    frame->addWidget(txtDate, 1, 1);
    cmdDate = widgets::named<QToolButton>(Frame1, "cmdDate");
    cmdDate->setText(QStringLiteral("..."));
    cmdDate->setToolTip(QStringLiteral("Select date"));
    frame->addWidget(cmdDate, 1, 2);
    grid->addWidget(Frame1, 2, 0, 1, 6);
    chkExcludeZero = checkRow(3, "chkExcludeZero",
                              QStringLiteral("Exclude ") + MatterTerm.toLower() +
                                  QStringLiteral("s with zero office balance"));
    chkExcludeZZZ = checkRow(4, "chkExcludeZZZ",
                             QStringLiteral("Exclude ZZZ999 ") + MatterTerm.toLower() + QStringLiteral("s"));
    chkPageBreaks =
        checkRow(5, "chkPageBreaks",
                 QStringLiteral("Page breaks for ") + FeeEarnerTerm.toLower() + QStringLiteral("s"));
    finish();
    criteria.pair(txtMatterRef[0], cmdMatterList[0], txtMatterRef[1], cmdMatterList[1], BoxKind::Matter);
    criteria.box(txtFeeEarner, cmdFeeList, BoxKind::FeeEarner);
    criteria.box(txtDate, cmdDate, BoxKind::Date);
    criteria.require(txtDate);
    // Both buttons lead to the same handler, which reads the state afresh and so does not need to
    // know which was clicked.
    for (QRadioButton *option : optAgeing)
        on(option, &QRadioButton::clicked, &frmCR_Unbilled::optAgeing_Click);
}

// Checking Aged here does not emit clicked, so optAgeing_Click does not run; the date controls are
// simply still enabled, as an aged report needs. ZZZ999 matters are excluded by default.
bool frmCR_Unbilled::Form_Load()
{
    if (!ClientReportWindow::Form_Load())
        return false;
    txtMatterRef[0]->setFocus();
    optAgeing[0]->setChecked(true);
    txtDate->setText(dateText(platform::os::today()));
    chkExcludeZZZ->setChecked(true);
    return true;
}

// The base date only matters to an aged report, so its box and button are usable unless Not Aged
// is chosen.
void frmCR_Unbilled::optAgeing_Click()
{
    const bool isAged = !optAgeing[1]->isChecked();
    txtDate->setEnabled(isAged);
    cmdDate->setEnabled(isAged);
}

// Prints the unbilled lines grouped by fee earner, with a subtotal for each group and a grand
// total. The options for ZZZ999, zero balance and base date are applied to the rows as they are
// read, not in the SQL.
int frmCR_Unbilled::Build_Report()
{
    const bool isAged = optAgeing[0]->isChecked();
    const bool excludeZZZ = chkExcludeZZZ->isChecked();
    const bool excludeZero = chkExcludeZero->isChecked();
    const bool pageBreaks = chkPageBreaks->isChecked();

    reportout::RepPrint rep;
    openReport(rep, Heading(), isAged ? QStringLiteral(" Aged") : QString());
    // May fill the date box, so it must come before the criteria line, which prints the text of
    // that box.
    const QDate base = isAged ? aged::dateOrToday(txtDate) : QDate();
    reportout::printBoldLine(
        rep, QStringLiteral("From Ref.: ") + txtMatterRef[0]->text() + QStringLiteral("     To Ref.: ") +
                 txtMatterRef[1]->text() + QStringLiteral("     ") + FeeEarnerTerm + QStringLiteral(": ") +
                 txtFeeEarner->text() +
                 (isAged ? QStringLiteral("     Base Date: ") + txtDate->text() : QString()) +
                 (excludeZZZ ? QStringLiteral("    Exclude ZZZ999") : QStringLiteral("    Include ZZZ999")) +
                 (excludeZero ? QStringLiteral(", Exclude zero office balances")
                              : QStringLiteral(", Include zero office balances")));
    const QString ref = MatterTerm + QStringLiteral(" Ref.");
    ReportColumns layout;
    if (isAged) {
        // Ten columns when aged, with the gross amount at 5 and the bands at 6 to 9. The other
        // layout has eight, with net at 4, VAT at 6 and gross at 7. The subtotal and total code
        // repeats these positions.
        layout = ReportColumns{0, 10, 10, 18, 4, 7, 10, 10, 10, 10, 10};
        layout.headings(QStringList{ref, QStringLiteral("Date"), QStringLiteral("Details"),
                                    QStringLiteral("TT"), QStringLiteral("FE"), QStringLiteral("Amount")} +
                        ageBandHeadings(QStringLiteral("90+ days")));
        layout.amounts({5, 6, 7, 8, 9});
    } else {
        layout = ReportColumns{0, 12, 38, 4, 8, 10, 6, 10, 10};
        layout.headings({ref, QStringLiteral("Details"), QStringLiteral("TT"), QStringLiteral("FE"),
                         QStringLiteral("Net"), QStringLiteral("VC"), QStringLiteral("VAT"),
                         QStringLiteral("Gross")});
        layout.right({5});
        layout.amounts({4, 6, 7});
    }
    // Leaving out the date column moves the fee earner from column 4 to column 3.
    layout.whole({0}, reportout::WidestMatter).whole({isAged ? 4 : 3}, WidestCode);
    if (isAged)
        layout.whole({1}, reportout::WidestDate);
    layout.setUp(rep);
    rep.DoColumnHeader();

    reportout::SqlConditions where;
    where
        .between(QStringLiteral("m.Number COLLATE NOCASE"), txtMatterRef[0]->text(),
                 reportout::matterTo(txtMatterRef[1]->text()))
        .equals(QStringLiteral("m.Fee_Earner COLLATE NOCASE"), txtFeeEarner->text())
        .add(QStringLiteral("mt.BillStatus = 0"));
    const QString joins = QStringLiteral(" FROM MatterTrans mt JOIN Matter_Details m ON m.Number COLLATE "
                                         "NOCASE = mt.MatterRef COLLATE NOCASE JOIN Transactions t ON "
                                         "t.Number = mt.TransLink AND t.SubNumber = mt.SubLink");
    // The bar's length: the unbilled lines of the range, counted along the matter lines' index (and their
    // matters' only for a fee earner), not the whole join the report then reads.
    reportout::SqlConditions counted;
    // Repeats the conditions of the main query, but takes the matter reference from the
    // MatterTrans line itself, so that Matter_Details is not needed for the range.
    counted.add(QStringLiteral("mt.BillStatus = 0"))
        .between(QStringLiteral("mt.MatterRef COLLATE NOCASE"), txtMatterRef[0]->text(),
                 reportout::matterTo(txtMatterRef[1]->text()))
        .equals(QStringLiteral("m.Fee_Earner COLLATE NOCASE"), txtFeeEarner->text());
    // Only the fee earner condition names m, so the join is added just when that box is filled.
    // This relies on equals adding no condition for an empty text; otherwise the statement would
    // refer to a table it does not join.
    const int count =
        common::DataConnection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM MatterTrans mt") +
                        (txtFeeEarner->text().isEmpty()
                             ? QString()
                             : QStringLiteral(" JOIN Matter_Details m ON m.Number COLLATE NOCASE = "
                                              "mt.MatterRef COLLATE NOCASE")) +
                        counted.where(),
                    counted.params())
            .toInt();
    // Amount and the four bands aged; net and VAT not aged.
    std::array<Currency, 5> group{}, grand{};
    // True once a line has been printed since the last subtotal. A fee earner whose lines are all
    // filtered out therefore gets no subtotal.
    bool printed = false;
    QString current;
    DescriptionCache names(QStringLiteral("FeeEarners"));
    // Prints the subtotal of the current fee earner, moves the group into the grand totals and
    // clears it. It must run before current is changed, as the label takes the code and name from
    // there.
    const auto closeGroup = [&] {
        QStringList cells(layout.count());
        cells[isAged ? 2 : 1] = QStringLiteral("Sub Total for ") + current + u' ' + names.of(current);
        if (isAged) {
            // When aged, group holds the gross amount and then the four bands, in the order of
            // columns 5 to 9. Otherwise only net and VAT are kept, and the gross is worked out
            // when printed.
            for (int i = 0; i < 5; ++i)
                cells[5 + i] = amountText(group[static_cast<size_t>(i)]);
        } else {
            cells[4] = amountText(group[0]);
            cells[6] = amountText(group[1]);
            cells[7] = amountText(group[0] + group[1]);
        }
        rep.DoSubTotal(cells);
        for (size_t i = 0; i < group.size(); ++i)
            grand[i] = grand[i] + group[i];
        group = {};
        printed = false;
    };
    if (count > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);
        bool first = true;
        common::DataConnection.forEachStep(
            QStringLiteral("SELECT m.Number, m.Office_Bal, mt.DebitCredit, COALESCE(m.Fee_Earner, ''), "
                           "t.Date, t.Details, t.Type, t.Net, t.Vat, t.VatCode") +
                joins + where.where() +
                QStringLiteral(
                    " ORDER BY lower(COALESCE(m.Fee_Earner, '')), m.Number COLLATE NOCASE, t.Date, t.Number, "
                    "t.SubNumber"),
            where.params(), [&](const platform::db::RowView &row) {
                // Stepped before any filter returns, because the lines skipped below were included
                // in the count.
                reportout::Step_Progress();
                const QString number = row.text(0);
                const QString feeEarner = row.text(3);
                if (first)
                    current = feeEarner;
                first = false;
                // The comparison ignores case, as does the ORDER BY, so "ab" and "AB" share one
                // subtotal. Lines without a fee earner are read as an empty code and form a group
                // of their own.
                if (printed && feeEarner.compare(current, Qt::CaseInsensitive) != 0) {
                    closeGroup();
                    if (pageBreaks) {
                        rep.DoPageNumber();
                        rep.DoColumnHeader();
                    }
                }
                current = feeEarner;
                const QDate date = row.date(4);
                // Lines dated after the base date have no age yet. They are left out of an aged
                // report but do appear in one that is not aged.
                if (isAged && date > base)
                    return;
                // Only the first six characters are compared, so every matter number that begins
                // with ZZZ999 is dropped.
                if (excludeZZZ && number.left(6) == QLatin1String("ZZZ999"))
                    return;
                // Tests the office balance of the whole matter, not the amount of this line; one
                // zero balance drops all the matter's lines.
                if (excludeZero && row.currency(1) == Currency())
                    return;
                // An OC line counts against the others: net 50 and VAT 10 become -50 and -10,
                // print as -60 and reduce the group by 60.
                const bool credit = row.text(2).compare(QLatin1String("OC"), Qt::CaseInsensitive) == 0;
                const Currency net = credit ? -row.currency(7) : row.currency(7);
                const Currency vat = credit ? -row.currency(8) : row.currency(8);
                if (isAged) {
                    const int band = ageBand(base, date);
                    QStringList cells = {
                        number,    dateText(date), row.text(5), row.text(6), feeEarner, amountText(net + vat),
                        QString(), QString(),      QString(),   QString()};
                    // For band 3 the amount goes to cell 6 + 3 = 9 and to group[1 + 3] = group[4],
                    // which the subtotal prints at 5 + 4 = 9, the same column.
                    cells[6 + band] = amountText(net + vat);
                    layout.print(rep, cells);
                    group[0] = group[0] + net + vat;
                    group[static_cast<size_t>(1 + band)] = group[static_cast<size_t>(1 + band)] + net + vat;
                } else {
                    layout.print(rep, {number, row.text(5), row.text(6), feeEarner, amountText(net),
                                       row.text(9), amountText(vat), amountText(net + vat)});
                    group[0] = group[0] + net;
                    group[1] = group[1] + vat;
                }
                printed = true;
            });
        // The last group is not followed by another fee earner, so its subtotal is printed here;
        // this also brings it into the grand totals printed below.
        if (printed)
            closeGroup();
    }
    // Uses the same positions as the subtotals and is printed even when no line was found.
    QStringList total(layout.count());
    if (isAged) {
        total[4] = QStringLiteral("Total:");
        for (int i = 0; i < 5; ++i)
            total[5 + i] = amountText(grand[static_cast<size_t>(i)]);
    } else {
        total[3] = QStringLiteral("Total:");
        total[4] = amountText(grand[0]);
        total[6] = amountText(grand[1]);
        total[7] = amountText(grand[0] + grand[1]);
    }
    rep.DoTotal(total);
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

} // namespace clientreports
