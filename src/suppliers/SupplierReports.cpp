/*
 * Builds the supplier reports on a RepPrint: balances with or without ledger lines, the S239
 * return and the aged analysis. startSupplierReport sets up the page and header and goes first; a
 * Print_ function then prints its criteria, lays out columns, queries and writes rows. A function
 * that switches to a detail layout has to set its own columns again before going on.
 * Creditors.Balance holds a credit as negative, so the reports turn its sign and a credit prints
 * positive. thirdPartyTotals and agedSuppliers do their sums apart from the printing.
 */
#include "suppliers/SupplierReports.h"

#include "common/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/db/Values.h"
#include "platform/runtime/Format.h"
#include "suppliers/SupplierLedger.h"

#include <QHash>

namespace suppliers {

using platform::runtime::Currency;
using platform::runtime::Format;
using reportout::JustifyLeft;
using reportout::JustifyRight;
using reportout::RepPrint;

namespace {

// Shows the progress window for the run and closes it however the run ends.
class ProgressRun
{
public:
    // show is called at once with the number of steps to expect, so the caller must know its row
    // count first. Each of the three callbacks may be unset.
    ProgressRun(const ReportProgress &p, int suppliers) : p_(p)
    {
        if (p_.show)
            p_.show(suppliers);
    }
    ~ProgressRun()
    {
        if (p_.close)
            p_.close();
    }
    ProgressRun(const ProgressRun &) = delete;
    ProgressRun &operator=(const ProgressRun &) = delete;
    void step() const
    {
        if (p_.step)
            p_.step();
    }

private:
    // A reference, so the ReportProgress must outlive the run.
    const ReportProgress &p_;
};

const QString kMoney = QStringLiteral("0.00");
const QString kDay = QStringLiteral("dd/MM/yyyy");
// The highest six-character reference, as digits sort before letters; it stands for no upper
// limit.
const QString kLastReference = QStringLiteral("ZZZZZZ");

// A range's first bound; a null text would bind as Null and select nothing.
QString lowerBound(const QString &from)
{
    return from.isNull() ? QStringLiteral("") : from;
}

// Only a full six characters count as a bound: "SMI001" ends the range there, while "SMI" or an
// empty text runs it to the last supplier.
QString upperBound(const QString &to)
{
    return to.size() == 6 ? to : kLastReference;
}

QString money(Currency value)
{
    return Format(value, kMoney);
}

QString day(const QDate &date)
{
    return date.isValid() ? date.toString(kDay) : QString();
}

// One bold line across the page.
void criteriaLine(RepPrint &rep, const QString &text)
{
    // The widths begin with a 0 ahead of the first column, so the list is one entry longer than
    // the names, as in the layouts below.
    rep.Setup_Columns({QString()}, {0, 100}, {JustifyLeft}, 1);
    QStringList cells{text};
    rep.DoDetail(cells, {true});
}

// The row built in Print_Supplier_Balances must have the same number of cells: 3 with
// transactions, 6 without.
void Supplier_Balance_Columns(RepPrint &rep, bool withTransactions)
{
    if (withTransactions)
        rep.Setup_Columns({QStringLiteral("Reference"), QStringLiteral("Name"), QStringLiteral("Balance")},
                          {0, 9, 40, 14}, {JustifyLeft, JustifyLeft, JustifyRight}, 3);
    else
        rep.Setup_Columns({QStringLiteral("Reference"), QStringLiteral("Name"), QStringLiteral("Type"),
                           QStringLiteral("Contact"), QStringLiteral("Phone"), QStringLiteral("Balance")},
                          {0, 9, 25, 6, 20, 15, 12},
                          {JustifyLeft, JustifyLeft, JustifyLeft, JustifyLeft, JustifyLeft, JustifyRight}, 6);
    rep.DoColumnHeader();
}

// Amount keeps its place when lines are not grouped, with no name and width 0, and Details widens
// from 24 to 33. Debit and Credit therefore stay cells 6 and 7 in both forms, which the printing
// code relies on; the running balance adds cell 8.
void Supplier_Trans_Columns(RepPrint &rep, const BalancesCriteria &c)
{
    QStringList names{QStringLiteral("Date"),      QStringLiteral("Number"),
                      QStringLiteral("Reference"), QStringLiteral("Details"),
                      QStringLiteral("TT"),        c.grouped ? QStringLiteral("Amount") : QString(),
                      QStringLiteral("Debit"),     QStringLiteral("Credit")};
    QList<qint16> sizes{
        0,  10, 9, 10, static_cast<qint16>(c.grouped ? 24 : 33), 5, static_cast<qint16>(c.grouped ? 10 : 0),
        11, 11};
    QList<qint16> justify{JustifyLeft, JustifyRight, JustifyRight, JustifyLeft,
                          JustifyLeft, JustifyRight, JustifyRight, JustifyRight};
    if (c.runningBalance) {
        names << QStringLiteral("Balance");
        sizes << 11;
        justify << JustifyRight;
    }
    rep.Setup_Columns(names, sizes, justify, static_cast<qint16>(names.size()));
    rep.DoColumnHeader();
}

QStringList Clear_Report_Row(int cells)
{
    return QStringList(cells);
}

// Credits count as positive here: 70.00 goes under Credit (cell 7), -70.00 is turned and goes
// under Debit (cell 6), and zero prints as 0.00 under Debit.
void Print_Balance_Brought_Forward(RepPrint &rep, int cells, const QDate &at, Currency balance)
{
    QStringList row = Clear_Report_Row(cells);
    row[3] = QStringLiteral("Balance at ") + day(at);
    if (balance > Currency())
        row[7] = money(balance);
    else
        row[6] = money(-balance);
    rep.DoDetail(row, QList<bool>(cells, false));
    rep.Skip_Y(0.25F);
}

void Print_Supplier_Transactions(RepPrint &rep, platform::db::Connection &conn, const QString &reference,
                                 const BalancesCriteria &c)
{
    rep.Skip_Y(0.25F);
    Supplier_Trans_Columns(rep, c);
    const int cells = c.runningBalance ? 9 : 8;
    const QList<bool> plain(cells, false);
    const SupplierLedger ledger = supplierLedger(conn, reference, c.grouped, c.withMatter);
    if (ledger.lines.isEmpty()) {
        QStringList row = Clear_Report_Row(cells);
        row[3] = QStringLiteral("No Transactions");
        rep.DoDetail(row, plain);
        return;
    }
    Currency broughtForward;
    Currency running;
    bool pending = false;
    for (const SupplierLine &line : ledger.lines) {
        const Currency signedAmount = line.debit ? -line.amount : line.amount;
        if (c.openingBalanceDate.isValid() && line.date < c.openingBalanceDate) {
            // Memo lines take no part in the sums, so an early one is dropped and does not by
            // itself call for a brought forward row.
            if (!line.memo) {
                broughtForward = broughtForward + signedAmount;
                pending = true;
            }
            continue;
        }
        if (pending) {
            Print_Balance_Brought_Forward(rep, cells, c.openingBalanceDate, broughtForward);
            running = broughtForward;
            pending = false;
        }
        QStringList row = Clear_Report_Row(cells);
        row[0] = day(line.date);
        row[1] = QString::number(line.number);
        row[2] = line.reference;
        row[3] = c.withMatter && !line.matter.isEmpty()
                     ? QStringLiteral("(") + line.matter + QStringLiteral(") ") + line.details
                     : line.details;
        row[4] = line.type;
        // A memo line still prints its date and details, but with Debit, Credit and Balance blank.
        if (!line.memo) {
            row[line.debit ? 6 : 7] = money(line.amount);
            running = running + signedAmount;
            if (c.runningBalance)
                row[8] = money(running);
        }
        if (c.grouped && line.groupAmount)
            row[5] = money(*line.groupAmount);
        rep.DoDetail(row, plain);
    }
    // Still pending when no line fell on or after the opening date; without this row the
    // supplier's earlier balance would not appear.
    if (pending)
        Print_Balance_Brought_Forward(rep, cells, c.openingBalanceDate, broughtForward);
}

} // namespace

// Call this before a Print_ function, since those go straight to rows and do not set the page or
// its header. rep keeps the address of surface, which must live as long as rep prints.
void startSupplierReport(RepPrint &rep, platform::printer::MeasuringSurface &surface, const QString &title,
                         int orientation)
{
    rep.PrintObj = &surface;
    rep.PrintFont = QStringLiteral("Arial");
    rep.Orient = static_cast<qint16>(orientation);
    rep.LeftMargin = 250;
    rep.RightMargin = 200;
    rep.Title = title;
    rep.Title1 = common::PracticeName;
    rep.OpeningBalDate = common::OBalDateText;
    rep.DoHeader();
}

// The criteria line shows the range as typed, while the query uses lowerBound and upperBound, so
// an empty range prints blank and still runs from the first supplier to the last.
void Print_Supplier_Balances(RepPrint &rep, platform::db::Connection &conn, const BalancesCriteria &c,
                             const ReportProgress &progress)
{
    // creditOnly wins over zeroBalances: a credit is stored negative, so that test already leaves
    // zero out.
    QString filter;
    if (c.creditOnly)
        filter = QStringLiteral(" AND Balance < 0");
    else if (!c.zeroBalances)
        filter = QStringLiteral(" AND Balance <> 0");
    auto rs =
        conn.query(QStringLiteral("SELECT Reference, Name, Type, Contact, Phone, Balance FROM Creditors "
                                  "WHERE Reference COLLATE NOCASE >= ? COLLATE NOCASE AND Reference COLLATE "
                                  "NOCASE <= ? COLLATE NOCASE") +
                       filter + QStringLiteral(" ORDER BY Reference COLLATE NOCASE"),
                   {lowerBound(c.from), upperBound(c.to)});

    QString criteria =
        QStringLiteral("From Reference: ") + c.from + QStringLiteral("     To Reference: ") + c.to;
    if (c.creditOnly)
        criteria += QStringLiteral("   Credit Balances Only");
    if (c.openingBalanceDate.isValid())
        criteria += QStringLiteral("   Open Balance date: ") + c.openingBalanceText;
    criteriaLine(rep, criteria);
    Supplier_Balance_Columns(rep, c.withTransactions);
    if (rs.eof())
        return;

    Currency total;
    bool printed = false;
    const ProgressRun run(progress, rs.recordCount());
    for (; !rs.eof(); rs.moveNext()) {
        // Steps before the type test, because the count given to show includes suppliers of other
        // types.
        run.step();
        if (!c.type.isEmpty() && rs.text(QStringLiteral("Type")) != c.type)
            continue;
        // From the second printed supplier on, the supplier headings are laid out again, as the
        // ledger beneath the previous one left its own columns in place. Suppliers skipped by type
        // do not count.
        if (c.withTransactions && printed) {
            rep.DoPageNumber();
            Supplier_Balance_Columns(rep, true);
        }
        const Currency balance = rs.currency(QStringLiteral("Balance"));
        const QString reference = rs.text(QStringLiteral("Reference"));
        QStringList row;
        if (c.withTransactions) {
            row = {reference, rs.text(QStringLiteral("Name")), money(-balance)};
        } else {
            row = {reference,
                   rs.text(QStringLiteral("Name")),
                   rs.text(QStringLiteral("Type")),
                   rs.text(QStringLiteral("Contact")),
                   rs.text(QStringLiteral("Phone")),
                   money(-balance)};
            // Summed only for the plain list; the form with transactions prints no total.
            total = total + balance;
        }
        rep.DoDetail(row, QList<bool>(row.size(), false));
        if (c.withTransactions)
            Print_Supplier_Transactions(rep, conn, reference, c);
        printed = true;
    }
    if (!c.withTransactions) {
        QStringList row = Clear_Report_Row(6);
        row[4] = QStringLiteral("Total:");
        row[5] = money(-total);
        rep.DoTotal(row);
    }
}

// Parameters in order: supplier, two transaction types, year start number, first and last date.
// The number must be greater than the year start, so with 5000 the first transaction counted is
// 5001, while both dates are included.
const QString ThirdPartyLedgerTotalsSql = QStringLiteral(
    "SELECT SUM(COALESCE(t.Net, 0) + COALESCE(t.Vat, 0)) AS Total FROM CreditorTrans ct INNER JOIN "
    "Transactions t "
    "ON t.Number = ct.TransLink AND t.SubNumber = ct.SubLink WHERE ct.CreditorRef COLLATE NOCASE = ? COLLATE "
    "NOCASE AND (t.Type = ? OR "
    "t.Type = ?) AND t.Number > ? AND t.Date >= ? AND t.Date <= ?");
const QString ThirdPartyMatterTotalsSql = QStringLiteral(
    "SELECT SUM(COALESCE(t.Net, 0) + COALESCE(t.Vat, 0)) AS Total FROM MatterTrans m INNER JOIN Transactions "
    "t "
    "ON t.Number = m.TransLink AND t.SubNumber = m.SubLink WHERE m.SuppCode COLLATE NOCASE = ? COLLATE "
    "NOCASE AND t.Number > ? AND "
    "t.Date >= ? AND t.Date <= ?");
// A line is open while Allocated differs from Net plus Vat, a Null counting as 0: 100 + 23 with
// 123 allocated is left out, with 50 allocated it stays. Within a supplier the detailed report
// prints items in this order.
const QString AgedOpenItemsSql =
    QStringLiteral("SELECT ct.CreditorRef, t.Date, t.Details, t.Reference, t.Net, t.Vat, ct.Allocated, "
                   "ct.DebitCredit FROM CreditorTrans ct INNER JOIN Transactions t ON t.Number = "
                   "ct.TransLink AND t.SubNumber = ct.SubLink WHERE ct.CreditorRef COLLATE NOCASE >= ? "
                   "COLLATE NOCASE AND ct.CreditorRef "
                   "COLLATE NOCASE <= ? COLLATE NOCASE AND COALESCE(ct.Allocated, 0) <> COALESCE(t.Net, 0) + "
                   "COALESCE(t.Vat, 0) "
                   "ORDER BY ct.CreditorRef COLLATE NOCASE, t.Date, t.Number, t.SubNumber");

// Adds both sums, for instance 300.00 from the ledger and 200.00 from matters to 500.00. A change
// to either query's conditions must also be made in Print_S239_Payments, or its listed lines would
// no longer add up to this total.
Currency Sum_S239_Payments(platform::db::Connection &conn, const QString &reference, qint32 yearStart,
                           const QDate &from, const QDate &to)
{
    // The supplier's own bank and petty-cash payments, then the matter lines of any type that name it.
    const Currency ledger = platform::db::currencyOf(
        conn.scalar(ThirdPartyLedgerTotalsSql,
                    {reference, QStringLiteral("BP"), QStringLiteral("PP"), yearStart, from, to}));
    const Currency matters =
        platform::db::currencyOf(conn.scalar(ThirdPartyMatterTotalsSql, {reference, yearStart, from, to}));
    return ledger + matters;
}

// Returns every flagged supplier, those with a zero total included; the limit is applied later in
// Print_S239_Return.
QVector<ThirdPartyTotal> thirdPartyTotals(platform::db::Connection &conn, qint32 yearStart, const QDate &from,
                                          const QDate &to)
{
    QVector<ThirdPartyTotal> totals;
    auto flagged = conn.query(
        QStringLiteral("SELECT Reference FROM Creditors WHERE S239 = ? ORDER BY Reference COLLATE NOCASE"),
        {true});
    for (; !flagged.eof(); flagged.moveNext()) {
        const QString reference = flagged.text(QStringLiteral("Reference"));
        totals.push_back({reference, Sum_S239_Payments(conn, reference, yearStart, from, to)});
    }
    return totals;
}

namespace {

void S239_Return_Columns(RepPrint &rep)
{
    // The box numbers' column holds the longest of them ("NA1 :") whole.
    rep.Setup_Columns({QString(), QString(), QString()}, {0, 30, 7, 30},
                      {JustifyLeft, JustifyRight, JustifyLeft}, 3);
}

void S239_Payment_Columns(RepPrint &rep)
{
    rep.Setup_Columns({QStringLiteral("Date"), QStringLiteral("Number"), QStringLiteral("Reference"),
                       QStringLiteral("Details"), QStringLiteral("TT"), QStringLiteral("Gross Amt.")},
                      {0, 10, 10, 10, 35, 5, 12},
                      {JustifyLeft, JustifyRight, JustifyLeft, JustifyLeft, JustifyLeft, JustifyRight}, 6);
    rep.DoColumnHeader();
}

// Lists the payments behind a supplier's total in two blocks, ledger then matters. It leaves the
// payment columns in place, so the caller must set its own again.
void Print_S239_Payments(RepPrint &rep, platform::db::Connection &conn, const QString &reference,
                         const ThirdPartyCriteria &c, const QDate &from, const QDate &to)
{
    rep.Skip_Y(0.25F);
    S239_Payment_Columns(rep);
    const QList<bool> plain(6, false);
    // withMatter may be true only for a query that selects MatterRef; `none` is the text printed
    // when no record came.
    const auto print = [&](platform::db::Recordset rs, bool withMatter, const QString &none) {
        bool any = false;
        for (; !rs.eof(); rs.moveNext()) {
            QString details = rs.text(QStringLiteral("Details"));
            if (withMatter)
                details += QStringLiteral(": ") + rs.text(QStringLiteral("MatterRef"));
            QStringList row{day(rs.date(QStringLiteral("Date"))),
                            QString::number(rs.integer(QStringLiteral("Number"))),
                            rs.text(QStringLiteral("Reference")),
                            details,
                            rs.text(QStringLiteral("Type")),
                            money(rs.currency(QStringLiteral("Net")) + rs.currency(QStringLiteral("Vat")))};
            rep.DoDetail(row, plain);
            any = true;
        }
        if (!any) {
            QStringList row = Clear_Report_Row(6);
            row[3] = none;
            rep.DoDetail(row, plain);
        }
    };
    print(conn.query(
              QStringLiteral("SELECT t.Date, t.Number, t.Reference, t.Details, t.Type, t.Net, t.Vat "
                             "FROM CreditorTrans ct INNER JOIN Transactions t ON t.Number = ct.TransLink "
                             "AND t.SubNumber = ct.SubLink WHERE ct.CreditorRef COLLATE NOCASE = ? COLLATE "
                             "NOCASE AND (t.Type = ? OR "
                             "t.Type = ?) AND t.Number > ? AND t.Date >= ? AND t.Date <= ? "
                             "ORDER BY t.Date, t.Number, t.SubNumber"),
              {reference, QStringLiteral("BP"), QStringLiteral("PP"), c.yearStart, from, to}),
          false, QStringLiteral("No Supplier Payments"));
    QStringList heading = Clear_Report_Row(6);
    heading[3] = QStringLiteral("Client & Office A/C Supplier Payments");
    rep.DoDetail(heading, {false, false, false, true, false, false});
    print(conn.query(QStringLiteral("SELECT t.Date, t.Number, t.Reference, t.Details, t.Type, t.Net, t.Vat, "
                                    "m.MatterRef FROM MatterTrans m INNER JOIN Transactions t ON t.Number = "
                                    "m.TransLink AND t.SubNumber = m.SubLink WHERE m.SuppCode COLLATE NOCASE "
                                    "= ? COLLATE NOCASE AND "
                                    "t.Number > ? AND t.Date >= ? AND t.Date <= ? "
                                    "ORDER BY t.Date, t.Number, t.SubNumber"),
                     {reference, c.yearStart, from, to}),
          true, QStringLiteral("No Client A/C Supplier Payments"));
}

} // namespace

// Works in two passes: the totals of the flagged suppliers first, then their records, joined
// through totalOf. A supplier that reaches the limit gets a block of sixteen lines, with its
// payments below when details are wanted.
void Print_S239_Return(RepPrint &rep, platform::db::Connection &conn, const ThirdPartyCriteria &c,
                       const ReportProgress &progress)
{
    // A missing date opens that side of the period. The printed period still uses the dates as
    // given, so a missing one shows blank.
    const QDate from = c.from.isValid() ? c.from : QDate(100, 1, 1);
    const QDate to = c.to.isValid() ? c.to : QDate(9999, 12, 31);
    criteriaLine(rep, QStringLiteral("From: ") + c.fromText + QStringLiteral("     To: ") + c.toText);
    rep.DoLineBreak();
    S239_Return_Columns(rep);
    const QVector<ThirdPartyTotal> totals = thirdPartyTotals(conn, c.yearStart, from, to);
    if (totals.isEmpty())
        return;
    // The LEFT JOIN keeps a supplier whose Type has no row in CreditorTypes; an inner join would
    // drop it from the return.
    auto rs = conn.query(
        QStringLiteral(
            "SELECT c.*, ct.Description AS TypeDescription FROM Creditors c LEFT JOIN "
            "CreditorTypes ct ON ct.Code COLLATE NOCASE = c.Type COLLATE NOCASE WHERE c.S239 = ? ORDER BY "
            "c.Reference COLLATE NOCASE"),
        {true});
    QHash<QString, Currency> totalOf;
    // Keyed in capitals and looked up the same way below, as the queries match references without
    // regard to case.
    for (const ThirdPartyTotal &t : totals)
        totalOf.insert(t.reference.toUpper(), t.total);
    const QString period = day(c.from) + QStringLiteral(" to ") + day(c.to);
    const QList<bool> bold{true, true, false};
    const ProgressRun run(progress, rs.recordCount());
    for (; !rs.eof(); rs.moveNext()) {
        run.step();
        const QString reference = rs.text(QStringLiteral("Reference"));
        const Currency total = totalOf.value(reference.toUpper());
        // A total equal to the limit is printed: with a limit of 500.00, 500.00 goes in and 499.99
        // is passed over.
        if (total < c.limit)
            continue;
        const QString type = rs.text(QStringLiteral("Type"));
        const QString nature = type.trimmed().isEmpty() ? QStringLiteral("No code specified")
                                                        : rs.text(QStringLiteral("TypeDescription"));
        const auto f = [&](const char *column) { return rs.text(QLatin1String(column)); };
        const QVector<QStringList> lines = {
            {QStringLiteral("Surname"), QStringLiteral("N2 :"), f("IndLastName")},
            {QStringLiteral("First Name"), QStringLiteral("N1 :"), f("IndFirstName")},
            {QStringLiteral("Private Address"), QStringLiteral("N5 :"), f("IndAddress1")},
            {QString(), QString(), f("IndAddress2")},
            {QString(), QString(), f("IndAddress3")},
            {QString(), QString(), f("IndAddress4")},
            {QStringLiteral("Business Name"), QStringLiteral("NA1 :"), f("Name")},
            {QStringLiteral("Business Address"), QStringLiteral("NA5 :"), f("Address1")},
            {QString(), QString(), f("Address2")},
            {QString(), QString(), f("Address3")},
            {QString(), QString(), f("Address4")},
            {QStringLiteral("Taxpayers Reference Number"), QStringLiteral("R1 :"), f("VatNumber")},
            {QStringLiteral("Total Payments / Other Consideration"), QStringLiteral("A.8 :"), money(total)},
            {QStringLiteral("Nature Of Consideration If Not Money"), QStringLiteral(":"), QString()},
            {QStringLiteral("Nature Of Services Or Rights Provided"), QStringLiteral(":"), nature},
            {QStringLiteral("Period Over Which Services Provided"), QStringLiteral(":"), period},
        };
        for (QStringList line : lines)
            rep.DoDetail(line, bold);
        // The payments list replaces the three-column layout, so it is set again for the next
        // supplier's block.
        if (c.details) {
            Print_S239_Payments(rep, conn, reference, c, from, to);
            S239_Return_Columns(rep);
        }
        rep.DoLineBreak();
    }
}

// Print_S239_Return does not call this but compares with the limit in its criteria, so a caller
// has to pass the value in.
Currency Get_S239_Limit(platform::db::Connection &conn)
{
    return platform::db::currencyOf(conn.scalar(QStringLiteral("SELECT S239Limit FROM SystemSettings")));
}

// Upper limits are inclusive: 0 to 30 days is Current, 31 to 60 Days30, 61 to 90 Days60, 91 and
// over Days90; an item dated after the ageing date is Future. The result also indexes the five
// buckets, so its values must follow the column order of Aged_Columns.
AgeBucket ageBucket(qint64 days)
{
    if (days < 0)
        return Future;
    if (days <= 30)
        return Current;
    if (days <= 60)
        return Days30;
    if (days <= 90)
        return Days60;
    return Days90;
}

// Loads the suppliers in range first, then hands each open item to its supplier through an index
// by reference, so two queries serve any number of suppliers. Balances and items both come out
// positive for a credit.
AgedAnalysis agedSuppliers(platform::db::Connection &conn, const QString &from, const QString &to,
                           const QDate &ageDate)
{
    AgedAnalysis analysis;
    const QString last = upperBound(to);
    auto suppliers = conn.query(
        QStringLiteral("SELECT Reference, Name, Balance FROM Creditors WHERE Reference COLLATE NOCASE >= ? "
                       "COLLATE NOCASE AND Reference COLLATE NOCASE <= ? COLLATE NOCASE ORDER BY Reference "
                       "COLLATE NOCASE"),
        {lowerBound(from), last});
    // Holds positions rather than pointers, since push_back may move the vector's elements.
    QHash<QString, int> at;
    for (; !suppliers.eof(); suppliers.moveNext()) {
        // Counts suppliers removed later too; Print_Aged_Suppliers needs the full count for its
        // progress steps and to tell an empty range.
        ++analysis.suppliersInRange;
        AgedSupplier s;
        s.reference = suppliers.text(QStringLiteral("Reference"));
        s.name = suppliers.text(QStringLiteral("Name"));
        s.balance = -suppliers.currency(QStringLiteral("Balance"));
        at.insert(s.reference.toUpper(), static_cast<int>(analysis.suppliers.size()));
        analysis.suppliers.push_back(s);
    }
    auto items = conn.query(AgedOpenItemsSql, {lowerBound(from), last});
    for (; !items.eof(); items.moveNext()) {
        const auto found = at.constFind(items.text(QStringLiteral("CreditorRef")).toUpper());
        if (found == at.constEnd())
            continue;
        AgedSupplier &s = analysis.suppliers[*found];
        AgedItem item;
        item.date = items.date(QStringLiteral("Date"));
        item.reference = items.text(QStringLiteral("Reference"));
        item.details = items.text(QStringLiteral("Details"));
        // What is still open, turned negative for a debit: 100 + 23 less 50 allocated leaves
        // 73.00, or -73.00 on a "D" line.
        item.amount = items.currency(QStringLiteral("Net")) + items.currency(QStringLiteral("Vat")) -
                      items.currency(QStringLiteral("Allocated"));
        if (items.text(QStringLiteral("DebitCredit")).compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
            item.amount = -item.amount;
        // daysTo is positive for an item before the ageing date: one dated 1 March, aged at 31
        // March, is 30 days old and Current. An undated item counts as 0 days, so Current too.
        item.bucket = ageBucket(item.date.isValid() ? item.date.daysTo(ageDate) : 0);
        s.buckets[size_t(item.bucket)] = s.buckets[size_t(item.bucket)] + item.amount;
        s.items.push_back(item);
    }
    // Must wait until the items are placed, because removing a supplier shifts the positions kept
    // in `at`. A supplier with a balance but no open item goes as well, so the report's grand
    // totals cover just the suppliers listed.
    analysis.suppliers.removeIf([](const AgedSupplier &s) { return s.items.isEmpty(); });
    return analysis;
}

namespace {

void Aged_Columns(RepPrint &rep)
{
    rep.Setup_Columns({QStringLiteral("Ref."), QStringLiteral("Account Name"), QStringLiteral("Balance"),
                       QStringLiteral("Future"), QStringLiteral("Current"), QStringLiteral("30 Days"),
                       QStringLiteral("60 Days"), QStringLiteral("90+ Days")},
                      {0, 8, 25, 12, 11, 11, 11, 11, 11},
                      {JustifyLeft, JustifyLeft, JustifyRight, JustifyRight, JustifyRight, JustifyRight,
                       JustifyRight, JustifyRight},
                      8);
}

// The first three widths add up to 45 here (10 + 10 + 25) and in Aged_Columns (8 + 25 + 12), so
// the five amounts line up beneath the bucket headings. Change them together.
void Aged_Item_Columns(RepPrint &rep)
{
    rep.Setup_Columns({QStringLiteral("Date"), QStringLiteral("Ref"), QStringLiteral("Details"), QString(),
                       QString(), QString(), QString(), QString()},
                      {0, 10, 10, 25, 11, 11, 11, 11, 11},
                      {JustifyLeft, JustifyRight, JustifyLeft, JustifyRight, JustifyRight, JustifyRight,
                       JustifyRight, JustifyRight},
                      8);
    rep.DoColumnHeader();
}

} // namespace

void Print_Aged_Suppliers(RepPrint &rep, platform::db::Connection &conn, const QString &fromText,
                          const QString &toText, const QString &ageDateText, const QDate &ageDate,
                          bool detailed, const ReportProgress &progress)
{
    criteriaLine(rep, QStringLiteral("From Reference: ") + fromText + QStringLiteral("     To Reference: ") +
                          toText + QStringLiteral("    Ageing Date: ") + ageDateText);
    Aged_Columns(rep);
    rep.DoColumnHeader();
    const AgedAnalysis analysis = agedSuppliers(conn, fromText, toText, ageDate);
    // Tests the range rather than the list left, so a range whose suppliers have no open items
    // still gets a total line of zeros.
    if (analysis.suppliersInRange == 0)
        return;
    const QList<bool> heading{detailed, detailed, detailed, false, false, false, false, false};
    const QList<bool> plain(8, false);
    Currency grandBalance;
    std::array<Currency, 5> grand{};
    const ProgressRun run(progress, analysis.suppliersInRange);
    // Steps for the suppliers agedSuppliers removed, so the steps add up to the count given to
    // show: with 10 in range and 7 left, 3 come here and 7 in the loop.
    for (int skipped = analysis.suppliersInRange - static_cast<int>(analysis.suppliers.size()); skipped > 0;
         --skipped)
        run.step();
    for (const AgedSupplier &s : analysis.suppliers) {
        run.step();
        grandBalance = grandBalance + s.balance;
        QStringList row = Clear_Report_Row(8);
        row[0] = s.reference;
        row[1] = s.name;
        row[2] = money(s.balance);
        if (detailed) {
            // Printed before the buckets are filled in, so the heading row shows just reference,
            // name and balance.
            rep.DoDetail(row, heading);
            Aged_Item_Columns(rep);
            for (const AgedItem &item : s.items) {
                QStringList cells{day(item.date), item.reference, item.details};
                for (int b = 0; b < 5; ++b)
                    cells << money(b == item.bucket ? item.amount : Currency());
                rep.DoDetail(cells, plain);
            }
        }
        for (int b = 0; b < 5; ++b) {
            row[3 + b] = money(s.buckets[size_t(b)]);
            grand[size_t(b)] = grand[size_t(b)] + s.buckets[size_t(b)];
        }
        // The same row becomes the subtotal: its first three cells were printed in the heading, so
        // they are cleared and the buckets remain. The supplier layout then returns for the next
        // heading and the grand total.
        if (detailed) {
            row[0].clear();
            row[1].clear();
            row[2].clear();
            rep.DoSubTotal(row);
            Aged_Columns(rep);
        } else {
            rep.DoDetail(row, heading);
        }
    }
    QStringList total = Clear_Report_Row(8);
    total[2] = money(grandBalance);
    for (int b = 0; b < 5; ++b)
        total[3 + b] = money(grand[size_t(b)]);
    rep.DoTotal(total);
}

} // namespace suppliers
