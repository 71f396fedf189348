/*
 * Prints the bills issued to one client, under a block of the client's details, and a ranking of
 * the clients billed most in a date range. The first report reads bill by bill and adds its totals
 * as the rows pass. The second lets the database sum and rank the bills by the first six
 * characters of the matter reference, keeps the result in ClientTotals and then fetches the names
 * of just those clients. Both treat a bill as cancelled when its number is negative or its
 * Canceled flag is set.
 */
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/RecordLookups.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Conversions.h"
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
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <array>

namespace clientreports {

using common::MatterTerm;
using reportout::BoxKind;
using reportout::ReportColumns;

namespace {
namespace billsclient {

// One line of the ranking, filled from one grouped row. The gross is derived from the three stored
// sums, so it agrees with the columns printed beside it.
struct ClientTotals
{
    QString reference;
    int bills = 0;
    Currency costs, outlay, vat;
    Currency total() const { return costs + outlay + vat; }
};

} // namespace billsclient
} // namespace

// ---- bills issued to a client

frmCR_BillsToClient::frmCR_BillsToClient()
{
    setWindowTitle(QStringLiteral("Bills Issued to Client"));
    txtCliRef = boxRow(0, 0, "Label1_0", QStringLiteral("Client Reference"), "txtCliRef", "cmdClientList",
                       QStringLiteral("Client list"), nullptr, &cmdClientList);
    chkExcludeCanceled = checkRow(1, "chkExcludeCanceled", QStringLiteral("Exclude canceled bills"));
    // Ticking this narrows the report to bills with an amount still outstanding; it does not add
    // any, whatever the member's name suggests.
    chkIncOutstanding = checkRow(2, "chkIncOutstanding", QStringLiteral("Outstanding bills only"));
    finish();
    criteria.box(txtCliRef, cmdClientList, BoxKind::Client);
    // The whole report hangs on this one reference, in the client block as well as in the bills,
    // so the box is marked as required.
    criteria.require(txtCliRef);
}

// Cancelled bills are excluded by default, while Outstanding bills only is not set here.
bool frmCR_BillsToClient::Form_Load()
{
    if (!ClientReportWindow::Form_Load())
        return false;
    txtCliRef->setFocus();
    chkExcludeCanceled->setChecked(true);
    return true;
}

// Prints the criteria, the client's details, the bills in matter order with a total line, and a
// note on the cancelled mark if such bills may appear. Returns the number of pages.
int frmCR_BillsToClient::Build_Report()
{
    const bool outstandingOnly = chkIncOutstanding->isChecked();
    const bool excludeCanceled = chkExcludeCanceled->isChecked();
    const QString reference = txtCliRef->text();

    reportout::RepPrint rep;
    openReport(rep);
    ReportColumns criteriaLine{0, 100};
    criteriaLine.boldAt({0});
    criteriaLine.setUp(rep);
    criteriaLine.print(rep, {QStringLiteral("For Client: ") + reference +
                             (outstandingOnly ? QStringLiteral(",   Outstanding Bills Only") : QString()) +
                             (excludeCanceled ? QStringLiteral(",   Exclude Canceled Bills") : QString())});
    rep.DoLineBreak();

    // Serves both as the length of the bar and as the test for printing at all. A reference that
    // is unknown, or a client without matters, gives 0, and then neither the client block nor the
    // bills table is printed.
    const int matters =
        common::DataConnection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Client_Details c JOIN Matter_Details m "
                                   "ON m.Reference COLLATE NOCASE = c.Reference COLLATE NOCASE WHERE "
                                   "c.Reference COLLATE NOCASE = ? COLLATE NOCASE"),
                    {reference})
            .toInt();
    if (matters > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), matters);
        const platform::db::Recordset c = common::DataConnection.query(
            QStringLiteral("SELECT * FROM Client_Details WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
            {reference});
        // Shortens the reads below. It holds the recordset by reference, so it is usable only
        // while c exists.
        const auto f = [&c](const char *column) { return c.text(QString::fromLatin1(column)); };
        ReportColumns block{0, 13, 31, 17, 39};
        block.boldAt({0, 2});
        block.setUp(rep);
        const QString partner = f("Partner");
        // Each row pairs two labels, in the bold columns 0 and 2, with their values. A null Will
        // converts to 0 and shows "No". The trim on the partner leaves the cell empty if there is
        // neither a code nor a name.
        const QStringList rows[] = {
            {QStringLiteral("Reference:"), f("Reference"), QStringLiteral("Old Reference:"), f("OldRef")},
            {QStringLiteral("First Name:"), f("First_Name"), QStringLiteral("Home Phone:"), f("Home_Phone")},
            {QStringLiteral("Last Name:"), f("Last_Name"), QStringLiteral("Work Phone:"), f("Work_Phone")},
            {QStringLiteral("Address:"), f("Address1"), QStringLiteral("Fax:"), f("Fax")},
            {QString(), f("Address2"), QStringLiteral("Mobile:"), f("Mobile_Phone")},
            {QString(), f("Address3"), QStringLiteral("Email:"), f("Email")},
            {QString(), f("Address4"), QStringLiteral("Will Made:"),
             c.value(QStringLiteral("Will")).toInt() != 0 ? QStringLiteral("Yes") : QStringLiteral("No")},
            {common::PartnerTerm + u':',
             (partner + QStringLiteral("  ") +
              common::Get_Code_Description(partner, QStringLiteral("FeeEarners")))
                 .trimmed(),
             QStringLiteral("Take On Date:"), dateText(c.date(QStringLiteral("TakeOnDate")))}};
        for (const QStringList &row : rows)
            block.print(rep, row);
    }

    ReportColumns bills{0, 10, 9, 6, 17, 7, 10, 10, 10, 10, 10};
    bills.headings({MatterTerm + QStringLiteral(" Ref."), QStringLiteral("Date"), QStringLiteral("Bill"),
                    QStringLiteral("Details"), QStringLiteral("FE"), QStringLiteral("Outlay"),
                    QStringLiteral("Profit Cost"), QStringLiteral("VAT"), QStringLiteral("Total"),
                    QStringLiteral("Outstand.")});
    bills.amounts({5, 6, 7, 8, 9})
        .whole({0}, reportout::WidestMatter)
        .whole({1}, reportout::WidestDate)
        .whole({2}, WidestBill)
        .whole({4}, WidestCode);
    // In the order of the money columns 5 to 9: outlay, profit cost, VAT, total and outstanding.
    std::array<Currency, 5> totals{};
    if (matters > 0) {
        bills.setUp(rep);
        rep.DoColumnHeader();
        // The matter of the previous row. As the query sorts by matter number, a change means a
        // new matter, and the bar, sized in matters, moves one step. Matters without a matching
        // bill give no row and no step.
        QString matter;
        common::DataConnection.forEachRow(
            QStringLiteral(
                "SELECT m.Number, m.Fee_Earner, t.Date, t.Details, b.BillNumber, b.Canceled, "
                "b.DisbNet, b.CostsNet, b.DisbVat, b.CostsVat, b.Outstanding FROM Matter_Details m JOIN "
                "Bills b ON b.MatterRef COLLATE NOCASE = m.Number COLLATE NOCASE JOIN Transactions t ON "
                "t.Number = "
                "b.TransLink AND t.SubNumber = b.SubLink WHERE m.Reference COLLATE NOCASE = ? COLLATE "
                "NOCASE") +
                (outstandingOnly ? QStringLiteral(" AND b.Outstanding > 0") : QString()) +
                QStringLiteral(" ORDER BY m.Number COLLATE NOCASE, t.Date, t.Number, b.BillNumber"),
            {reference}, [&](const QVector<QVariant> &row) {
                using platform::db::currencyOf;
                if (row[0].toString() != matter) {
                    reportout::Step_Progress();
                    matter = row[0].toString();
                }
                const qint32 number = row[4].toInt();
                // A bill is cancelled by its flag or by a negative number. When such bills are
                // included, number -1042 prints as "*-1042" and a flagged 1042 as "*1042".
                const bool canceled = row[5].toInt() != 0 || number < 0;
                // A number of 0 does not count as cancelled and gets no asterisk, but it is left
                // out along with the cancelled bills. Returning here also keeps the bill out of
                // the totals.
                if (excludeCanceled && (canceled || number <= 0))
                    return;
                // The query selects net outlay before net costs to suit the columns; the third
                // figure joins the VAT on both.
                const std::array<Currency, 4> amounts = {currencyOf(row[6]), currencyOf(row[7]),
                                                         currencyOf(row[8]) + currencyOf(row[9])};
                const Currency total = amounts[0] + amounts[1] + amounts[2];
                const Currency outstanding = currencyOf(row[10]);
                bills.print(rep, {matter, dateText(storedDateOf(row[2])),
                                  (canceled ? QStringLiteral("*") : QString()) + QString::number(number),
                                  row[3].toString(), row[1].toString(), amountText(amounts[0]),
                                  amountText(amounts[1]), amountText(amounts[2]), amountText(total),
                                  amountText(outstanding)});
                totals = {totals[0] + amounts[0], totals[1] + amounts[1], totals[2] + amounts[2],
                          totals[3] + total, totals[4] + outstanding};
            });
        rep.DoTotal({QString(), QString(), QString(), QString(), QStringLiteral("Total:"),
                     amountText(totals[0]), amountText(totals[1]), amountText(totals[2]),
                     amountText(totals[3]), amountText(totals[4])});
    }
    // Explains the asterisk, which can only occur when cancelled bills are not excluded.
    if (!excludeCanceled) {
        ReportColumns note{0, 100};
        note.setUp(rep);
        note.print(rep, {QStringLiteral("*Canceled")});
    }
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

// ---- top billed clients

frmCR_TopBilledClients::frmCR_TopBilledClients()
{
    setWindowTitle(QStringLiteral("Top Billed Clients"));
    datePair(0, QStringLiteral("Bills Issued From"), txtDate, cmdDate,
             {.tip = QStringLiteral("Select date")});
    txtTopAmount =
        boxRow(1, 0, "Label1_2", QStringLiteral("Show top (max 50)"), "txtTopAmount", nullptr, QString());
    txtTopAmount->setMaxLength(2);
    txtTopAmount->setText(QStringLiteral("10"));
    widgets::filterKeys(txtTopAmount, widgets::KeyFilter::NumberOnly);
    // Numeric text that is not a whole number makes toInt return 0, so it fails the range test as
    // well. With the two characters allowed, 1 to 50 pass and 51 to 99 are refused.
    validation()->setCheck(txtTopAmount, [this] {
        const QString text = txtTopAmount->text();
        if (!platform::runtime::IsNumeric(text))
            return false;
        const int top = text.toInt();
        return top >= 1 && top <= 50;
    });
    // Selects the old number when the box gets the focus, so that typing replaces it; with a limit
    // of two characters there would be no room to type after "10".
    on(validation(), &platform::ui::ValidationModel::gotFocus, [this](QWidget *control) {
        if (control == txtTopAmount)
            txtTopAmount->selectAll();
    });
    Frame1 = widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Order By :-"));
    auto *frame = new QHBoxLayout(Frame1);
    optOrder[0] = widgets::named<QRadioButton>(Frame1, "optOrder_0", QStringLiteral("Net Fees"));
    optOrder[1] = widgets::named<QRadioButton>(Frame1, "optOrder_1", QStringLiteral("Gross Bill"));
    frame->addWidget(optOrder[0]);
    frame->addWidget(optOrder[1]);
    grid->addWidget(Frame1, 2, 0, 1, 6);
    chkExcludeCanceled = checkRow(3, "chkExcludeCanceled", QStringLiteral("Exclude canceled bills"));
    finish();
}

// Ranks by net fees and excludes cancelled bills unless the user changes it.
bool frmCR_TopBilledClients::Form_Load()
{
    if (!ClientReportWindow::Form_Load())
        return false;
    txtDate[0]->setFocus();
    optOrder[0]->setChecked(true);
    chkExcludeCanceled->setChecked(true);
    return true;
}

// Reads the ranking and then the names into memory before the report is opened, so the printing
// loop at the end needs no database access.
int frmCR_TopBilledClients::Build_Report()
{
    using billsclient::ClientTotals;
    const bool excludeCanceled = chkExcludeCanceled->isChecked();
    const bool byFees = optOrder[0]->isChecked();
    // Brings the number into 1 to 50 whatever the box holds, as it becomes the LIMIT of the query;
    // an empty box converts to 0 and gives 1.
    const int top = std::clamp(txtTopAmount->text().toInt(), 1, 50);

    // The bills of the range summed by client (a client's matters written in either case are the one
    // client) and only the top read back, ties in the clients' order; the client as its least spelling.
    const QDate from = reportout::dateFrom(txtDate[0]->text());
    // The question marks are filled by position, so values must be appended in the order the marks
    // appear in the SQL: the From date if there is one, the To date, then the limit.
    platform::db::Params params;
    QString where = QStringLiteral(" WHERE ");
    // An open From box bounds nothing: given both bounds SQLite walks every line of the range by date.
    if (from != reportout::dateFrom(QString())) {
        where += QStringLiteral("t.Date >= ? AND ");
        params.append(from);
    }
    where += QStringLiteral("t.Date <= ?");
    params.append(reportout::dateTo(txtDate[1]->text()));
    // Both marks of a cancelled bill count: its negated number and the flag of a paid one. The flag's test
    // is written out: a server guesses few rows for a COALESCE and seeks each bill's line in a loop.
    if (excludeCanceled)
        where += QStringLiteral(" AND b.BillNumber > 0 AND (b.Canceled = 0 OR b.Canceled IS NULL)");
    params.append(top);
    QVector<ClientTotals> clients;
    // Matters "abc0010002" and "ABC0010005" both group under "abc001" and count as one client. The
    // binary minimum puts capitals first, so that client is shown as "ABC001". COALESCE turns a
    // missing amount into 0; without it one null part would make the sum of the four null and lose
    // the whole bill from the gross ranking.
    common::DataConnection.forEachStep(
        QStringLiteral("SELECT substr(MIN(b.MatterRef COLLATE BINARY), 1, 6), COUNT(*), "
                       "SUM(COALESCE(b.CostsNet, 0)), SUM(COALESCE(b.DisbNet, 0)), SUM(COALESCE(b.CostsVat, "
                       "0) + COALESCE(b.DisbVat, 0)) FROM Bills b JOIN Transactions t ON t.Number = "
                       "b.TransLink AND t.SubNumber = b.SubLink") +
            where + QStringLiteral(" GROUP BY lower(substr(b.MatterRef, 1, 6)) ORDER BY ") +
            (byFees ? QStringLiteral("SUM(COALESCE(b.CostsNet, 0))")
                    : QStringLiteral("SUM(COALESCE(b.CostsNet, 0) + COALESCE(b.DisbNet, 0) + "
                                     "COALESCE(b.CostsVat, 0) + COALESCE(b.DisbVat, 0))")) +
            QStringLiteral(" DESC, lower(substr(b.MatterRef, 1, 6)) LIMIT ?"),
        params, [&clients](const platform::db::RowView &row) {
            ClientTotals &t = clients.emplace_back();
            t.reference = row.text(0);
            t.bills = static_cast<int>(row.integer(1));
            t.costs = row.currency(2);
            t.outlay = row.currency(3);
            t.vat = row.currency(4);
        });
    // The names of the printed clients only, in one read.
    QHash<QString, QString> names;
    // Without clients there is nothing to look up and the IN list would have no marks. Otherwise
    // it gets one mark for each client, at most 50.
    if (!clients.isEmpty()) {
        QStringList marks;
        platform::db::Params refs;
        for (const ClientTotals &c : clients) {
            marks << QStringLiteral("? COLLATE NOCASE");
            refs.append(c.reference);
        }
        common::DataConnection.forEachRow(
            QStringLiteral("SELECT Reference, First_Name, Last_Name FROM Client_Details WHERE Reference "
                           "COLLATE NOCASE IN (") +
                marks.join(u',') + u')',
            refs, [&names](const QVector<QVariant> &row) {
                // The printing loop looks names up through the same matterKey, so both sides must
                // go on using it. Clients not found here have no entry and print as "Unknown
                // Client".
                names.insert(reportout::matterKey(row[0].toString()),
                             (row[1].toString().trimmed() + u' ' + row[2].toString().trimmed()).trimmed());
            });
    }

    reportout::RepPrint rep;
    openReport(rep, Heading(), QStringLiteral(" (Top ") + txtTopAmount->text() + u')');
    ReportColumns criteriaLine{0, 100};
    criteriaLine.boldAt({0});
    criteriaLine.setUp(rep);
    criteriaLine.print(rep, {QStringLiteral("Bills issued from: ") + txtDate[0]->text() +
                             QStringLiteral("   To: ") + txtDate[1]->text() +
                             (excludeCanceled ? QStringLiteral("      Exclude Canceled Bills")
                                              : QStringLiteral("      Include Canceled Bills"))});
    ReportColumns layout{0, 4, 10, 30, 8, 12, 12, 12, 13};
    layout.headings({QString(), QStringLiteral("Client Ref."), QStringLiteral("Name"),
                     QStringLiteral("Bills"), QStringLiteral("Costs"), QStringLiteral("Outlay"),
                     QStringLiteral("VAT"), QStringLiteral("Gross")});
    layout.amounts({4, 5, 6, 7}).whole({1}, reportout::WidestClient);
    layout.justify[3] = reportout::JustifyCentre;
    // The bold column shows what the list is ranked by: Costs at 4 or Gross at 7.
    layout.boldAt({byFees ? 4 : 7});
    layout.setUp(rep);
    rep.DoColumnHeader();
    if (!clients.isEmpty())
        reportout::Show_Progress(QStringLiteral("Creating Report"), static_cast<qint32>(clients.size()));
    int rank = 0;
    // The vector keeps the order of the query, so the rank is a plain count that starts at 1.
    // Clients with equal sums still get different ranks, in the order of their references.
    for (const ClientTotals &c : clients) {
        reportout::Step_Progress();
        layout.print(rep, {QString::number(++rank) + u'.', c.reference,
                           names.value(reportout::matterKey(c.reference), QStringLiteral("Unknown Client")),
                           QString::number(c.bills), amountText(c.costs), amountText(c.outlay),
                           amountText(c.vat), amountText(c.total())});
    }
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

} // namespace clientreports
