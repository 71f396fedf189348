/*
 * Prints the current year's bills, and on request the credit notes, grouped by fee earner, matter
 * type or client type. The group chosen at construction decides which controls exist, and
 * groupingOf turns it into the SQL pieces and wording that one shared builder uses. readBillLines
 * first loads the bill lines into a hash by matter. Build_Report then walks the matters in group
 * order, looks each one up in that hash and adds its lines to running sums. When the key changes,
 * the sums are printed, moved into the grand total and cleared, so rows must arrive sorted by the
 * same case-blind key that the walk compares. With the code box empty, a last page shows each
 * code's share of the whole.
 */
#include "common/DataConnection.h"
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "common/RecordLookups.h"
#include "platform/db/Connection.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Format.h"
#include "posting/Codes.h"
#include "reportout/ReportBounds.h"
#include "reportout/ReportColumns.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/BillFigures.h"
#include "reports/client/MatterPrint.h"
#include "reports/client/windows/MatterList.h"
#include "reports/client/windows/frmCR_Bills.h"
#include "widgets/Controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <array>
#include <optional>

namespace clientreports {

using common::FeeEarnerTerm;
using common::MatterTerm;
using common::MatterTypeTerm;
using reportout::BoxKind;
using reportout::ReportColumns;

namespace {
namespace billlists {

// Outlay, profit cost, VAT, total, outstanding.
using Amounts = std::array<Currency, 5>;

// Adds position by position, so both arrays must keep the order given at Amounts; the same index
// is later used to pick the printed column.
void addTo(Amounts &to, const Amounts &values)
{
    for (size_t i = 0; i < to.size(); ++i)
        to[i] = to[i] + values[i];
}

// One printed line of a matter. A credit note holds its amounts negated and its outstanding amount
// as zero, so callers can add bills and notes alike without looking at the flag.
struct BillLine
{
    QDate date;
    QString details;
    bool creditNote = false;
    Amounts amounts;
};

// The SQL fragments name the aliases m and c of Build_Report's query. A grouping that uses c must
// set `clients`, because otherwise the client table may not be joined at all. When keyOrder is
// left empty, the walk is ordered by keyColumn.
struct Grouping
{
    QString keyColumn;    // the matters' group, read with the empty code for none
    QString filter;       // the column the code box selects on
    QString table;        // the codes and their descriptions
    QString heading;      // of the code column of the lines
    QString term;         // in the criteria line and the summary's last line
    bool clients = false; // only matters whose client is on file
    // The group's order where it is not keyColumn's: a case-blind one, as its codes compare.
    QString keyOrder = {};
};

// The fields are filled by position, so a new field in Grouping must go at the end or be added to
// each of the three lists.
Grouping groupingOf(BillGroup group)
{
    switch (group) {
    case BillGroup::MatterType:
        // The key turns a missing code into the empty text, so matters with a null and with an
        // empty code form one group. The filter below compares the bare column instead.
        return {QStringLiteral("COALESCE(m.Description_Code, '')"),
                QStringLiteral("m.Description_Code COLLATE NOCASE"),
                QStringLiteral("MatterTypes"),
                QStringLiteral("MT"),
                MatterTypeTerm,
                false,
                QStringLiteral("lower(COALESCE(m.Description_Code, ''))")};
    case BillGroup::ClientType:
        // A client without a type groups with the empty type.
        return {QStringLiteral("COALESCE(c.ClientType, '')"),
                QStringLiteral("c.ClientType COLLATE NOCASE"),
                QStringLiteral("ClientTypes"),
                QStringLiteral("CT"),
                QStringLiteral("Client Type"),
                true,
                QStringLiteral("lower(COALESCE(c.ClientType, ''))")};
    case BillGroup::FeeEarner:
        // Leaves the switch for the return below it, which also gives the function a result on
        // every path.
        break;
    }
    return {QStringLiteral("COALESCE(m.Fee_Earner, '')"),
            QStringLiteral("m.Fee_Earner COLLATE NOCASE"),
            QStringLiteral("FeeEarners"),
            QStringLiteral("FE"),
            FeeEarnerTerm,
            false,
            QStringLiteral("lower(COALESCE(m.Fee_Earner, ''))")};
}

// The raw values share one scale, which cancels in the division: 25.00 of 200.00 gives 0.125 and
// prints as "12.50%". A zero whole is answered first, as there is nothing to divide by.
QString shareText(Currency part, Currency whole)
{
    if (whole == Currency())
        return QStringLiteral("0.00%");
    return platform::runtime::Format(static_cast<double>(part.raw()) / static_cast<double>(whole.raw()),
                                     QStringLiteral("0.00%"));
}

// The raw value counts ten-thousandths, hence the division by 10000: costs of 1000.00 over 4 bills
// are 10000000 / 10000 / 4, printed as "250.00". With no bills the text is "0", without decimals.
QString averageText(Currency costs, int count)
{
    if (count <= 0)
        return QStringLiteral("0");
    return platform::runtime::Format(static_cast<double>(costs.raw()) / 10000.0 / count,
                                     QStringLiteral("0.00"));
}

// This year's bills (not cancelled) and credit notes against bills in the date range, by matter, in date
// order: two reads for the whole report.
QHash<QString, QVector<BillLine>> readBillLines(qint32 yearStart, const QDate &from, const QDate &to,
                                                bool creditNotes)
{
    // Keyed by matterKey of the reference. Build_Report looks matters up through the same
    // function, and the two must stay alike or lines would not be found.
    QHash<QString, QVector<BillLine>> lines;
    // An open From box bounds nothing (the To date still leaves out a line without a date): SQLite, given
    // both bounds, walks every line of the range by date and seeks its bill, where the year's bills are few.
    const bool fromOpen = from == reportout::dateFrom(QString());
    // The values follow the order of the question marks in the statement. The From date is
    // appended under the same condition that puts its test into the text, so the two must change
    // together.
    platform::db::Params params = {yearStart};
    if (!fromOpen)
        params.append(from);
    params.append(to);
    common::DataConnection.forEachStep(
        QStringLiteral("SELECT b.MatterRef, t.Date, t.Details, b.DisbNet, b.CostsNet, b.DisbVat, "
                       "b.CostsVat, b.Outstanding FROM Bills b JOIN Transactions t ON b.TransLink = "
                       "t.Number AND b.SubLink = t.SubNumber WHERE t.Number > ? AND ") +
            (fromOpen ? QString() : QStringLiteral("t.Date >= ? AND ")) +
            QStringLiteral("t.Date <= ? AND b.BillNumber >= 0 AND (b.Canceled = 0 OR b.Canceled IS NULL) "
                           "ORDER BY t.Date, t.Number, t.SubNumber"),
        params, [&lines](const platform::db::RowView &row) {
            // Rows arrive by date, then transaction number and sub-number, and are appended as
            // they come, which leaves each matter's lines in date order without a later sort.
            BillLine line;
            line.date = row.date(1);
            line.details = row.text(2);
            const Currency outlay = row.currency(3);
            const Currency costs = row.currency(4);
            // VAT on outlay and VAT on costs are read apart and shown as one figure. Outlay 100,
            // costs 400 and VAT 20 + 80 become the amounts 100, 400, 100 and a total of 600.
            const Currency vat = row.currency(5) + row.currency(6);
            line.amounts = {outlay, costs, vat, outlay + costs + vat, row.currency(7)};
            lines[reportout::matterKey(row.text(0))].push_back(line);
        });
    if (!creditNotes)
        return lines;
    // A credit note that cancelled a whole bill carries the bill's number negated and is left out.
    const QHash<qint64, CreditNotePrice> prices = creditNotePrices(yearStart);
    // Notes are gathered apart from the bills and appended at the end, since adding them straight
    // to `lines` needs no second sort only if bills and notes are kept in two runs. A matter with
    // notes but no bills gets its entry at that point.
    QHash<QString, QVector<BillLine>> notes;
    common::DataConnection.forEachStep(
        QStringLiteral("SELECT mt.MatterRef, t.Date, t.Details, t.Number FROM MatterTrans mt JOIN "
                       "Transactions t ON mt.TransLink = t.Number AND mt.SubLink = t.SubNumber WHERE "
                       "t.Type = ? AND t.Number > ? AND t.Date >= ? AND t.Date <= ? AND "
                       "mt.BillNumber > 0 ORDER BY t.Date, t.Number, t.SubNumber"),
        {posting::codeText(posting::TransType::CreditNote), yearStart, from, to},
        [&](const platform::db::RowView &row) {
            // The prices are looked up by transaction number; a number that is not among them
            // yields a default CreditNotePrice.
            const CreditNotePrice price = prices.value(row.integer(3));
            BillLine line;
            line.date = row.date(1);
            line.details = row.text(2);
            line.creditNote = true;
            // Negated so that a plain addition takes the note off the sums: costs 200 with VAT 40
            // become 0, -200, -40, -240. The last value, outstanding, stays zero and is printed
            // blank.
            line.amounts = {-price.outlay, -price.costs, -price.vat, -price.total(), Currency()};
            notes[reportout::matterKey(row.text(0))].push_back(line);
        });
    // A matter's credit notes follow its bills.
    for (auto it = notes.begin(); it != notes.end(); ++it)
        lines[it.key()] += it.value();
    // A matter with neither bills nor notes has no entry here, which the walk takes as nothing to
    // print.
    return lines;
}

} // namespace billlists
} // namespace

// Builds the controls of the chosen group only. The check boxes that belong to another group keep
// the null pointer from the class, and Build_Report tests for that before it reads them.
frmCR_BillsFeeEarner::frmCR_BillsFeeEarner(BillGroup group) : group_(group)
{
    datePair(0, QStringLiteral("Issued From"), txtDate, cmdDate, {.tip = QStringLiteral("Select date")});
    // Rows 0 and 1 hold the dates and the code box. Each check box takes the next row, so after
    // the switch `row` is the first free one and the note goes beneath the last box, however many
    // there are.
    int row = 2;
    switch (group) {
    case BillGroup::FeeEarner:
        setWindowTitle(QStringLiteral("All Bills By ") + FeeEarnerTerm);
        txtCode = boxRow(1, 0, "Label1_2", FeeEarnerTerm, "txtFeeEarner", "cmdFeeList",
                         FeeEarnerTerm + QStringLiteral(" list"), nullptr, &cmdCodeList);
        chkSubMatterType =
            checkRow(row++, "chkSubMatterType", QStringLiteral("Sub totals for ") + MatterTypeTerm.toLower());
        chkClientName = checkRow(row++, "chkClientName", QStringLiteral("Include client name"));
        chkIncCNotes = checkRow(row++, "chkIncCNotes", QStringLiteral("Include credit notes"));
        chkPageBreaks =
            checkRow(row++, "chkPageBreaks", QStringLiteral("Page breaks for ") + FeeEarnerTerm.toLower());
        break;
    case BillGroup::MatterType:
        setWindowTitle(QStringLiteral("All Bills By ") + MatterTerm + QStringLiteral(" Type"));
        txtCode = boxRow(1, 0, "Label1_2", MatterTypeTerm, "txtMatterType", "cmdMatList",
                         MatterTypeTerm + QStringLiteral(" list"), nullptr, &cmdCodeList);
        chkClientName = checkRow(row++, "chkClientName", QStringLiteral("Include client name"));
        chkGroupSub = checkRow(row++, "chkGroupSub", QStringLiteral("Group sub-totals"));
        chkSummary = checkRow(row++, "chkSummary", QStringLiteral("Summary report"));
        chkIncCNotes = checkRow(row++, "chkIncCNotes", QStringLiteral("Include credit notes"));
        break;
    case BillGroup::ClientType:
        setWindowTitle(QStringLiteral("All Bills By Client Type"));
        txtCode = boxRow(1, 0, "Label1_2", QStringLiteral("Client Type"), "txtClientType", "cmdCTList",
                         QStringLiteral("Client type list"), nullptr, &cmdCodeList);
        chkClientName = checkRow(row++, "chkClientName", QStringLiteral("Include client name"));
        chkIncCNotes = checkRow(row++, "chkIncCNotes", QStringLiteral("Include credit notes"));
        break;
    }
    Label2 = widgets::named<QLabel>(
        this, "Label2",
        QStringLiteral("Only data from the current financial year will be included in this report."));
    grid->addWidget(Label2, row, 0, 1, 6);
    finish();
    // The client type has no box kind of its own here: it uses the general code kind and names its
    // table, while the other two kinds need no table.
    if (group == BillGroup::ClientType)
        criteria.box(txtCode, cmdCodeList, BoxKind::Code, QStringLiteral("ClientTypes"));
    else
        criteria.box(txtCode, cmdCodeList,
                     group == BillGroup::FeeEarner ? BoxKind::FeeEarner : BoxKind::MatterType);
    // Only the matter type window has all three boxes; in the others chkGroupSub and chkSummary
    // are null and must not be connected.
    if (group == BillGroup::MatterType) {
        // "Include client name" and "Summary report" exclude each other; group sub-totals need the summary.
        on(chkClientName, &QCheckBox::toggled, &frmCR_BillsFeeEarner::chkClientName_Click);
        on(chkGroupSub, &QCheckBox::toggled, &frmCR_BillsFeeEarner::chkGroupSub_Click);
        on(chkSummary, &QCheckBox::toggled, &frmCR_BillsFeeEarner::chkSummary_Click);
    }
}

// The base class loads first, and its failure ends the load before any control is touched. The To
// date is then set to today, while the From date is not filled in here.
bool frmCR_BillsFeeEarner::Form_Load()
{
    if (!ClientReportWindow::Form_Load())
        return false;
    txtDate[0]->setFocus();
    txtDate[1]->setText(dateText(platform::os::today()));
    return true;
}

// Setting a box emits its own toggled signal, so these three handlers call one another. The chain
// ends because setChecked emits nothing when the state is unchanged, and because unticking the
// client name does nothing here.
void frmCR_BillsFeeEarner::chkClientName_Click()
{
    if (chkClientName->isChecked()) {
        chkSummary->setChecked(false);
        chkGroupSub->setChecked(false);
    }
}

// Ticking group sub-totals ticks the summary, whose handler then unticks the client name, so one
// click settles all three boxes.
void frmCR_BillsFeeEarner::chkGroupSub_Click()
{
    if (chkGroupSub->isChecked())
        chkSummary->setChecked(true);
}

// Unticking the summary takes the group sub-totals with it, as they are printed only between
// summary rows.
void frmCR_BillsFeeEarner::chkSummary_Click()
{
    if (chkSummary->isChecked())
        chkClientName->setChecked(false);
    else
        chkGroupSub->setChecked(false);
}

// Works in a fixed order: criteria line and headings, the matter count and bill lines, the walk
// over the matters, the total line, and the page of shares. The walk fills `grand` and `shares`,
// which the last two steps read. The result is the report's page count.
int frmCR_BillsFeeEarner::Build_Report()
{
    using billlists::Amounts;
    const billlists::Grouping g = billlists::groupingOf(group_);
    const bool byType = group_ == BillGroup::MatterType;
    const QDate from = reportout::dateFrom(txtDate[0]->text());
    const QDate to = reportout::dateTo(txtDate[1]->text());
    const bool creditNotes = chkIncCNotes->isChecked();
    // The pointer is tested first because this box exists only in the fee earner window; the same
    // goes for the summary and page break boxes below.
    const bool subTotals = chkSubMatterType && chkSubMatterType->isChecked();
    const bool summary = chkSummary && chkSummary->isChecked();
    // `summary` can be true only where chkSummary exists, and chkGroupSub is created beside it, so
    // no separate null test is needed.
    const bool groupSub = summary && chkGroupSub->isChecked();
    const bool pageBreaks = chkPageBreaks && chkPageBreaks->isChecked();
    // A summary prints no bill lines and so needs no names; leaving them out can also spare the
    // join to the clients.
    const bool names = chkClientName->isChecked() && !summary;
    // Taken from the box as typed: a report limited to one code gets no page of shares.
    const bool allCodes = txtCode->text().isEmpty();
    // A transaction number, not a date: readBillLines takes only transactions numbered above it,
    // whatever the date boxes say.
    const qint32 yearStart = common::Get_Period_Start_Trans(0);

    reportout::RepPrint rep;
    openReport(rep);
    ReportColumns criteriaLine{0, 100};
    criteriaLine.boldAt({0});
    criteriaLine.setUp(rep);
    criteriaLine.print(rep, {QStringLiteral("Issued From Date: ") + txtDate[0]->text() +
                             QStringLiteral("     To Date: ") + txtDate[1]->text() + QStringLiteral("     ") +
                             g.term + QStringLiteral(": ") + txtCode->text() +
                             (creditNotes ? QStringLiteral("     Credit Notes Included") : QString())});

    // Ten columns, counted from 0. Columns 5 to 9 take the five values of Amounts in order, and
    // the totals are written to the same places, so moving a column means changing the headings,
    // the alignments and the cells together.
    ReportColumns lines{0, 11, 9, 18, 7, 5, 10, 10, 9, 10, 10};
    lines.headings({MatterTerm + QStringLiteral(" Ref."), QStringLiteral("Date"),
                    names ? QStringLiteral("Client Name") : QStringLiteral("Details"), g.heading,
                    QStringLiteral("Type"), QStringLiteral("Outlay"), QStringLiteral("Profit Cost"),
                    QStringLiteral("VAT"), QStringLiteral("Total"), QStringLiteral("Outstand.")});
    lines.amounts({5, 6, 7, 8, 9})
        .whole({0}, reportout::WidestMatter)
        .whole({1}, reportout::WidestDate)
        .whole({3}, WidestCode);
    // The summary has nine columns. The average at 5 sits between the sums, so its cells are
    // listed one by one and not filled with amountCells.
    ReportColumns types{0, 7, 23, 9, 10, 10, 10, 10, 10, 10};
    types.headings({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Num. Bills"),
                    QStringLiteral("Outlay"), QStringLiteral("PCost Act."), QStringLiteral("PCost Avg."),
                    QStringLiteral("VAT"), QStringLiteral("Total"), QStringLiteral("Outstand.")});
    types.right({2});
    types.amounts({3, 4, 5, 6, 7, 8}).whole({0}, WidestCode);
    // A reference, not a copy: the detail branch writes into layout.texts before printing, and
    // this must reach the layout that was set up.
    ReportColumns &layout = summary ? types : lines;
    layout.setUp(rep);
    rep.DoColumnHeader();

    reportout::SqlConditions where;
    where.equals(g.filter, txtCode->text());
    // A matter has one client at most (the client's reference is its key): a list that neither groups by
    // the client nor prints its name walks the matters alone.
    const bool clientRead = g.clients || names;
    // Grouping by client type uses an inner join, which drops matters without a client. A join
    // made only for names is a left join, so such a matter stays and prints as "Unknown Client".
    // The same condition and parameters serve the count and the walk.
    const QString matters =
        QStringLiteral(" FROM Matter_Details m") +
        (clientRead ? (g.clients ? QStringLiteral(" JOIN") : QStringLiteral(" LEFT JOIN")) +
                          QStringLiteral(" Client_Details c ON c.Reference COLLATE NOCASE = m.Reference "
                                         "COLLATE NOCASE")
                    : QString()) +
        where.where();
    // A matter has one client at most: without the clients' condition the matters alone are counted.
    const int count =
        common::DataConnection
            .scalar(QStringLiteral("SELECT COUNT(*)") +
                        (g.clients ? matters : QStringLiteral(" FROM Matter_Details m") + where.where()),
                    where.params())
            .toInt();
    const QHash<QString, QVector<billlists::BillLine>> bills =
        billlists::readBillLines(yearStart, from, to, creditNotes);

    // The summary page's codes, and "****" for every code not among them.
    QStringList codes;
    if (count > 0)
        common::DataConnection.forEachRow(
            QStringLiteral("SELECT Code FROM ") + g.table + QStringLiteral(" ORDER BY Code COLLATE NOCASE"),
            {}, [&codes](const QVector<QVariant> &row) { codes << row[0].toString(); });
    // One slot for each code and a last one for the rest: with the codes A, B and C there are four
    // slots, and index 3 collects what matches none of them.
    QVector<std::pair<Currency, Currency>> shares(codes.size() + 1);
    // Adds a closed group's outlay and profit costs, the only two figures the page of shares
    // needs. It must run before the group is closed, because closing clears `group`.
    const auto addToSummary = [&](const QString &code, const Amounts &sums) {
        // Searches backwards without regard to case. If nothing matches, `at` ends at -1 and the
        // sums go to the extra slot at codes.size().
        qsizetype at = codes.size() - 1;
        while (at >= 0 && codes.at(at).compare(code, Qt::CaseInsensitive) != 0)
            --at;
        auto &slot = shares[at >= 0 ? at : codes.size()];
        slot.first = slot.first + sums[0];
        slot.second = slot.second + sums[1];
    };

    DescriptionCache descriptions(g.table);
    // A second cache, because the sub-totals by matter type appear inside fee earner groups, whose
    // own descriptions come from another table.
    DescriptionCache typeNames(QStringLiteral("MatterTypes"));
    // `group` and `sub` are both fed from the bill lines, whereas `grand` and `typesGroup` receive
    // whole groups as they close. Adding a line to `grand` directly would count it twice.
    Amounts group{}, sub{}, grand{}, typesGroup{};
    int typeBills = 0, groupTypesBills = 0, reportBills = 0;
    // `groupPrinted` and `subPrinted` mean that lines were added since the last close; they keep
    // totals from appearing for groups without bills. `started` means that a matter was read, even
    // one without bills.
    bool groupPrinted = false, subPrinted = false, started = false;
    QString currentKey, currentType;

    const auto amountCells = [](QStringList &cells, int first, const Amounts &sums, int n) {
        for (int i = 0; i < n; ++i)
            cells[first + i] = amountText(sums[static_cast<size_t>(i)]);
    };
    // Reads currentType, so it has to run before the walk replaces it with the new row's type.
    // Sub-totals never feed the grand total, because the group holds the same lines.
    const auto printSubTotal = [&] {
        QStringList cells(10);
        cells[2] = currentType + u' ' + typeNames.of(currentType);
        amountCells(cells, 5, sub, 5);
        rep.DoSubTotal(cells);
        sub = {};
        subPrinted = false;
    };
    // Prints without clearing: both callers still have to add `group` to the grand total
    // afterwards.
    const auto groupTotal = [&] {
        QStringList cells(10);
        cells[2] = QStringLiteral("Tot. for ") + currentKey + u' ' + descriptions.of(currentKey);
        amountCells(cells, 5, group, 5);
        rep.DoSubTotal(cells);
    };
    const auto closeGroup = [&] {
        groupTotal();
        billlists::addTo(grand, group);
        group = {};
        groupPrinted = false;
    };
    // A matter type closes at every change of type; `next` is none at the end of the report.
    const auto closeType = [&](const std::optional<QString> &next) {
        // There is no test for printed lines here, so in a summary a type whose matters have no
        // bills still gets its row, with zero amounts.
        if (summary) {
            QStringList cells = {currentKey,
                                 descriptions.of(currentKey),
                                 QString::number(typeBills),
                                 amountText(group[0]),
                                 amountText(group[1]),
                                 billlists::averageText(group[1], typeBills),
                                 amountText(group[2]),
                                 amountText(group[3]),
                                 amountText(group[4])};
            layout.print(rep, cells);
            reportBills += typeBills;
            // Types are grouped by the first character of their code. With C1 at 3 bills, C2 at 2
            // and then L1, closing C1 prints no sub-total as the next code also begins with C;
            // closing C2 prints one for 5 bills. Having no next code closes the last group.
            if (groupSub) {
                groupTypesBills += typeBills;
                billlists::addTo(typesGroup, group);
                if (!next || next->left(1) != currentKey.left(1)) {
                    rep.DoSubTotal(
                        {QString(), QStringLiteral("Group Sub-Total:"), QString::number(groupTypesBills),
                         amountText(typesGroup[0]), amountText(typesGroup[1]),
                         billlists::averageText(typesGroup[1], groupTypesBills), amountText(typesGroup[2]),
                         amountText(typesGroup[3]), amountText(typesGroup[4])});
                    typesGroup = {};
                    groupTypesBills = 0;
                }
            }
        } else if (groupPrinted) {
            groupTotal();
        }
        // Done for summary and detail alike, and after the printing above, which still needs the
        // group's sums and bill count.
        billlists::addTo(grand, group);
        group = {};
        typeBills = 0;
        groupPrinted = false;
    };

    // Besides sparing the read, this guard keeps the final closeType from printing a row for a
    // type that was never read.
    if (count > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);
        // The key comes first so that each group is one unbroken run of rows. The type follows
        // only when sub-totals are wanted, since otherwise a type could recur within a fee earner
        // and be totalled several times.
        const QString order =
            (g.keyOrder.isEmpty() ? g.keyColumn : g.keyOrder) +
            (subTotals ? QStringLiteral(", lower(COALESCE(m.Description_Code, ''))") : QString()) +
            QStringLiteral(", m.Number COLLATE NOCASE");
        const QString billText = QStringLiteral("Bill");
        const QString noteText = QStringLiteral("C.N.");
        // The unused client columns are read as NULL so that the positions 0 to 5 mean the same
        // with and without the join.
        common::DataConnection.forEachStep(
            QStringLiteral("SELECT ") + g.keyColumn +
                QStringLiteral(", m.Number, COALESCE(m.Description_Code, ''), ") +
                (clientRead ? QStringLiteral("c.Reference, c.First_Name, c.Last_Name")
                            : QStringLiteral("NULL, NULL, NULL")) +
                matters + QStringLiteral(" ORDER BY ") + order,
            where.params(), [&](const platform::db::RowView &row) {
                // Counted for every matter, before the early return, because the progress total is
                // the number of matters and not of bills.
                reportout::Step_Progress();
                const QString key = row.text(0);
                const QString number = row.text(1);
                const QString type = row.text(2);
                if (byType) {
                    // The first row has no earlier type to close, hence `started`. Afterwards each
                    // change closes the type, even one without bills, as the summary lists those
                    // too.
                    if (started && key.compare(currentKey, Qt::CaseInsensitive) != 0) {
                        addToSummary(currentKey, group);
                        closeType(key);
                    }
                } else {
                    // The sub-total goes before the group's total. It also closes when only the
                    // key changes, so two fee earners in a row with the same matter type do not
                    // share one sum.
                    if (subPrinted && (type.compare(currentType, Qt::CaseInsensitive) != 0 ||
                                       key.compare(currentKey, Qt::CaseInsensitive) != 0))
                        printSubTotal();
                    if (groupPrinted && key.compare(currentKey, Qt::CaseInsensitive) != 0) {
                        addToSummary(currentKey, group);
                        closeGroup();
                        // The new page is started only once a further key has been read, so no
                        // break follows the last group here. The column headings have to be
                        // printed again on it.
                        if (pageBreaks) {
                            rep.DoPageNumber();
                            rep.DoColumnHeader();
                        }
                    }
                }
                // Set after all closing, which prints the old key and type, and before the early
                // return, so that a matter without bills still moves the walk on.
                started = true;
                currentKey = key;
                currentType = type;
                // A matter without lines leaves only this row's callback; the walk goes on with
                // the next matter.
                const auto found = bills.constFind(reportout::matterKey(number));
                if (found == bills.cend())
                    return;
                // Column 3 is null when the left join found no client. The outer trim removes the
                // space that is left when the first or the last name is empty.
                const QString name = !names || row.isNull(3)
                                         ? QStringLiteral("Unknown Client")
                                         : (row.text(4).trimmed() + u' ' + row.text(5).trimmed()).trimmed();
                for (const billlists::BillLine &line : *found) {
                    // Credit notes lower the costs but are not counted as bills. Two bills with
                    // costs of 300 and 100 and a note of -100 give an average of 300 / 2, or
                    // 150.00.
                    if (!line.creditNote)
                        ++typeBills;
                    if (!summary) {
                        layout.texts[0] = number;
                        layout.texts[1] = dateText(line.date);
                        layout.texts[2] = names ? name : line.details;
                        layout.texts[3] = key;
                        layout.texts[4] = line.creditNote ? noteText : billText;
                        // Four amounts go to columns 5 to 8. The fifth is set apart because a
                        // credit note shows a blank there and not 0.00.
                        for (size_t i = 0; i < 4; ++i)
                            layout.texts[5 + static_cast<int>(i)] = amountText(line.amounts[i]);
                        layout.texts[9] = line.creditNote ? QString() : amountText(line.amounts[4]);
                        layout.print(rep);
                    }
                    // Reached in a summary too, where no line is printed: the sums and flags
                    // depend on the lines read, not on those shown.
                    billlists::addTo(group, line.amounts);
                    if (subTotals) {
                        billlists::addTo(sub, line.amounts);
                        subPrinted = true;
                    }
                    groupPrinted = true;
                }
            });
        // No further key arrives to close the last group, so it is done here in the same order as
        // in the walk: shares first, then the closing that clears the sums.
        if (byType) {
            addToSummary(currentKey, group);
            closeType(std::nullopt);
        } else {
            if (subPrinted)
                printSubTotal();
            if (groupPrinted) {
                addToSummary(currentKey, group);
                closeGroup();
            }
        }
    }
    // Stands outside the count test, so a report without matters still ends with a total line of
    // zeros.
    if (summary)
        rep.DoTotal({QString(), QStringLiteral("Total:"), QString::number(reportBills), amountText(grand[0]),
                     amountText(grand[1]), billlists::averageText(grand[1], reportBills),
                     amountText(grand[2]), amountText(grand[3]), amountText(grand[4])});
    else
        rep.DoTotal({QString(), QString(), QString(), QString(), QStringLiteral("Total:"),
                     amountText(grand[0]), amountText(grand[1]), amountText(grand[2]), amountText(grand[3]),
                     amountText(grand[4])});

    // The shares are worked out against `grand`, so this page can only be printed after the last
    // group has been closed.
    if (allCodes) {
        rep.DoPageNumber();
        // The code widens into the room the name keeps.
        ReportColumns page{0, 7, 28, 11, 8, 11, 8, 11, 8};
        page.headings({QStringLiteral("Code"),
                       byType ? QStringLiteral("Description") : QStringLiteral("Name"),
                       QStringLiteral("Outlay"), QStringLiteral("%"), QStringLiteral("Profit Cost"),
                       QStringLiteral("%"), QStringLiteral("Net Total"), QStringLiteral("%")});
        page.amounts({2, 4, 6}).whole({0}, WidestCode);
        for (int i : {3, 5, 7})
            page.justify[i] = reportout::JustifyCentre;
        page.setUp(rep);
        rep.DoColumnHeader();
        // Outlay and profit costs without VAT, the base of the "Net Total" percentages. With
        // outlay 100 and costs 300 in all, a code with 50 and 50 shows 50.00%, 16.67% and 25.00%.
        const Currency both = grand[0] + grand[1];
        const auto shareLine = [&](const QString &code, const QString &name,
                                   const std::pair<Currency, Currency> &s) {
            const Currency net = s.first + s.second;
            page.print(rep, {code, name, amountText(s.first), billlists::shareText(s.first, grand[0]),
                             amountText(s.second), billlists::shareText(s.second, grand[1]), amountText(net),
                             billlists::shareText(net, both)});
        };
        // Each code of the table gets a line, also one without bills, whose shares are then zero.
        for (int i = 0; i < codes.size(); ++i)
            shareLine(codes.at(i), descriptions.of(codes.at(i)), shares[i]);
        // The extra slot is shown only when its outlay and costs do not add up to zero. Bold is
        // set after the ordinary codes have been printed, so those lines are not affected.
        if (shares.back().first + shares.back().second != Currency()) {
            page.boldAt({0, 1});
            shareLine(QStringLiteral("****"), QStringLiteral("Not setup as a ") + g.term, shares.back());
        }
        rep.DoTotal({QString(), QString(), amountText(grand[0]), QString(), amountText(grand[1]), QString(),
                     amountText(both), QString()});
    }
    // The page count is read only after the printing has ended. The progress display is closed in
    // any case, also when the empty report never opened it.
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

} // namespace clientreports
