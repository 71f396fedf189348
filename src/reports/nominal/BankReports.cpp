/*
 * Reads the client balancing statement, the highest value bank lines, a saved bank reconciliation,
 * the bank register and the VAT payments from the ledger tables, and lays out all but the saved
 * reconciliation on the report page. The functions taking a connection fill plain result structs,
 * and the Print_ functions take those structs and do no database work, so a caller reads first and
 * prints afterwards. The bank code bounds below are shared by several of the queries. Codes are
 * matched without regard to case, and codes used as hash keys are upper-cased for the same reason.
 */
#include "reports/nominal/BankReports.h"

#include "common/Globals.h"
#include "platform/db/TransactionGuard.h"
#include "platform/runtime/Format.h"
#include "reportout/ReportColumns.h"

#include <QHash>
#include <optional>

namespace nominalreports {

using platform::runtime::Currency;
using platform::runtime::Format;

namespace {

// The client bank accounts and the client control account.
const QString FirstClientBank = QStringLiteral("7700");
// Upper bound of both the client range from 7700 and the wider bank range from 7650, so a change
// here moves the balancing statement, the highest value lines and the register together.
const QString LastBank = QStringLiteral("7999");
// Office accounts start here and run up to 7699; the register and the highest value lines start
// from this code, the balancing statement from 7700.
const QString FirstBank = QStringLiteral("7650");
// Lies outside the bank range, so the periodic query has to ask for it by name. It holds no
// letters, so it can look up the upper-cased balance keys as it stands.
const QString ClientControl = QStringLiteral("8000");

// Thousands are separated and two decimals are kept, so 1234.5 prints as 1,234.50 and zero as
// 0.00.
QString grouped(Currency amount)
{
    return Format(amount, QStringLiteral("#,##0.00"));
}

// The same two decimals without separators, so 1234.5 prints as 1234.50.
QString plain(Currency amount)
{
    return Format(amount, QStringLiteral("0.00"));
}

QString day(const QDate &date)
{
    return Format(date, QStringLiteral("dd/mm/yyyy"));
}

void stepOf(const std::function<void()> &step)
{
    // Calling an empty std::function throws, so a caller without a progress window may pass one
    // and the call is skipped.
    if (step)
        step();
}

// The bound of a bank box: its text when it holds a whole code, else the widest.
QString bankBound(const QString &text, const QString &widest)
{
    // The length is the whole test: "77" gives way to the widest bound, while four characters are
    // used as typed, whatever they are.
    return text.size() == 4 ? text : widest;
}

} // namespace

// Client balancing statement

QString balancingTitleSuffix(const BalancingCriteria &criteria)
{
    return criteria.periodic ? QStringLiteral(" (Perodic)") : QStringLiteral(" (Current)");
}

// Works out three figures that should agree: what the client matters hold, what the client banks
// hold and the client control account. The current statement takes the balances stored on
// Matter_Details and Nominal; the periodic one adds up the posted lines to the end of the chosen
// period instead, since the stored balances carry no period.
BalancingStatement clientBalancing(platform::db::Connection &conn, const BalancingCriteria &criteria)
{
    // One read unit for the three figures: a posting committed between them would show the client
    // account out of balance.
    std::optional<platform::db::TransactionGuard> snapshot;
    // A caller already in a transaction has its own read unit, so a second one is not opened.
    // Otherwise the guard lives in the optional until the function returns, which keeps it around
    // all the queries below.
    if (!conn.inTransaction())
        snapshot.emplace(conn, platform::db::TransactionGuard::Mode::Deferred);
    BalancingStatement s;
    QHash<QString, Currency> periodBalances;
    if (!criteria.periodic) {
        // The stored balances are summed over all matters, with no filter on the matter's state.
        s.clientTotal = conn.query(QStringLiteral("SELECT SUM(Client_Bal) AS Total FROM Matter_Details"))
                            .currency(QStringLiteral("Total"));
    } else {
        // Every line of the periods up to p has a number below the one the month end of p recorded; a
        // period never closed has none, so nothing is below it.
        const QString below = QStringLiteral(
            "(SELECT COALESCE(MAX(TransNumber), 0) FROM PeriodicDetails WHERE PeriodNumber = ?)");
        // CC lines add and CD lines subtract, so a matter with 100.00 CC and 30.00 CD counts
        // 70.00. The sum runs from the first transaction, not from the start of the period: with
        // 501 recorded for period 3, number 500 is counted and 501 is not.
        s.clientTotal = conn.query(QStringLiteral(R"(SELECT SUM(CASE WHEN mt.DebitCredit = 'CC' THEN t.Net
                ELSE -t.Net END) AS Total
FROM MatterTrans mt
JOIN Transactions t ON t.Number = mt.TransLink AND t.SubNumber = mt.SubLink
WHERE mt.TransLink < )") + below + QStringLiteral(" AND mt.DebitCredit IN ('CC', 'CD')"),
                                   {criteria.period})
                            .currency(QStringLiteral("Total"));
        // Here debits add and credits subtract, the reverse of the matter sum, because money in
        // the bank is a debit balance. The period is bound last since the subquery with its
        // placeholder closes the WHERE clause; the three codes must stay ahead of it in the list.
        platform::db::Recordset rs = conn.query(
            QStringLiteral(
                R"(SELECT nt.NomCode, SUM(CASE WHEN nt.DebitCredit COLLATE NOCASE = 'D' COLLATE NOCASE
                THEN t.Net ELSE -t.Net END) AS Balance
FROM NominalTrans nt
JOIN Transactions t ON t.Number = nt.TransLink AND t.SubNumber = nt.SubLink
WHERE ((nt.NomCode COLLATE NOCASE >= ? COLLATE NOCASE AND nt.NomCode COLLATE NOCASE <= ? COLLATE NOCASE)
       OR nt.NomCode COLLATE NOCASE = ? COLLATE NOCASE)
  AND nt.DebitCredit COLLATE NOCASE IN ('D' COLLATE NOCASE, 'C' COLLATE NOCASE)
  AND nt.TransLink < )") +
                below + QStringLiteral(" GROUP BY nt.NomCode"),
            {FirstClientBank, LastBank, ClientControl, criteria.period});
        // A server groups a code by its text: the groups of one account in other cases are added here.
        for (; !rs.eof(); rs.moveNext())
            periodBalances[rs.text(QStringLiteral("NomCode")).toUpper()] +=
                rs.currency(QStringLiteral("Balance"));
    }

    // The accounts come from Nominal rather than from the period sums, so that a bank without a
    // posted line can still be listed when zero balances are wanted. Rows in the range that are
    // not marked as bank accounts are left out.
    platform::db::Recordset banks = conn.query(
        QStringLiteral(
            "SELECT Code, Description, Balance, Status FROM Nominal WHERE Code COLLATE NOCASE >= ? "
            "COLLATE NOCASE AND Code COLLATE NOCASE <= ? COLLATE NOCASE AND BankAccount <> 0 "
            "ORDER BY Code COLLATE NOCASE"),
        {FirstClientBank, LastBank});
    for (; !banks.eof(); banks.moveNext()) {
        BalancingBank b{banks.text(QStringLiteral("Code")), banks.text(QStringLiteral("Description")), {}};
        if (criteria.periodic) {
            // A bank with no lines up to the period is missing from the hash and gets an empty
            // Currency, so it is treated like one whose lines cancel out. The key must be
            // upper-cased as it was when the sums were stored.
            b.balance = periodBalances.value(b.code.toUpper());
            if (b.balance == Currency() && !criteria.includeZero)
                continue;
        } else {
            b.balance = banks.currency(QStringLiteral("Balance"));
            const bool zero = b.balance == Currency();
            if (zero && !criteria.includeZero)
                continue;
            // Matters just when zero balances are included, as the test above has dropped them
            // otherwise. A closed account that still has a balance stays on the statement, since
            // leaving it out would upset the total.
            if (zero && criteria.excludeZeroClosed &&
                banks.text(QStringLiteral("Status")).compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0)
                continue;
        }
        // Reached by the listed banks alone. The skipped ones are all zero, so the total is the
        // same whichever options are chosen.
        s.bankTotal += b.balance;
        s.banks << b;
    }

    if (criteria.periodic) {
        s.hasControl = true;
        // The control account mirrors the banks with a credit balance, which the sums hold as
        // negative. Turning the sign makes it comparable: a control sum of -1,000.00 becomes
        // 1,000.00 and matches banks of 1,000.00. Without postings it is zero, and the control
        // lines are still printed.
        s.control = -periodBalances.value(ClientControl);
    } else {
        platform::db::Recordset control = conn.query(
            QStringLiteral("SELECT Balance FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
            {ClientControl});
        // Without a Nominal row for the control account there is nothing to compare, and the
        // printout leaves out the control balance and its difference.
        s.hasControl = !control.eof();
        if (s.hasControl)
            s.control = -control.currency(QStringLiteral("Balance"));
    }
    return s;
}

// Prints the figures in the order they are checked against each other: matters, banks, then
// control account. It steps the progress three times for either kind of statement, so a progress
// window should be set up for three steps.
void Print_Balancing_Statement(reportout::RepPrint &rep, const BalancingStatement &s,
                               const BalancingCriteria &criteria, const std::function<void()> &step)
{
    const QString zero = criteria.includeZero ? QStringLiteral("Y") : QStringLiteral("N");
    // Excluding zero and closed accounts has no effect on a periodic statement, so that option is
    // named on the current one alone.
    if (criteria.periodic)
        reportout::printBoldLine(rep, QStringLiteral("To end of period: ") +
                                          QString::number(criteria.period) +
                                          QStringLiteral("      Include zero balances: ") + zero);
    else
        reportout::printBoldLine(
            rep, QStringLiteral("Include zero balances: ") + zero +
                     QStringLiteral("      Exclude zero and closed: ") +
                     (criteria.excludeZeroClosed ? QStringLiteral("Y") : QStringLiteral("N")));

    reportout::ReportColumns cols{0, 40, 14, 14};
    // Column 1 holds the balances of the single banks and column 2 the totals, so the two do not
    // read as one sum.
    cols.amounts({1, 2});
    cols.setUp(rep);
    rep.DoColumnHeader();
    // The bold flag stays set in the shared column layout after a line is printed, so it is set
    // anew for each line; otherwise the banks would follow their heading in bold. It affects the
    // first cell.
    auto line = [&](bool bold, const QStringList &cells) {
        cols.bold[0] = bold;
        cols.print(rep, cells);
    };
    auto total = [&](const QString &label, Currency amount) {
        rep.DoTotal({label, QString(), grouped(amount)});
    };

    line(true, {QStringLiteral("Total of ") + common::MatterTerm + QStringLiteral(" client balances"),
                QString(), grouped(s.clientTotal)});
    rep.Skip_Y(0.25f);
    stepOf(step);
    line(true, {QStringLiteral("Client Bank Accounts:-")});
    rep.Skip_Y(0.1f);
    for (const BalancingBank &b : s.banks)
        line(false, {b.code + QStringLiteral(": ") + b.description, grouped(b.balance)});
    rep.Skip_Y(0.1f);
    // The second step falls here for a current statement and after the bank total for a periodic
    // one; exactly one of the two tests holds, which keeps the count at three.
    if (!criteria.periodic)
        stepOf(step);
    line(true, {QStringLiteral("Total:"), QString(), grouped(s.bankTotal)});
    rep.Skip_Y(0.25f);
    if (criteria.periodic)
        stepOf(step);
    // Positive when the matters hold more than the banks: 1,000.00 against 990.00 shows 10.00.
    // With a control balance of 1,000.00 the second difference, bank less control, then shows
    // -10.00.
    total(QStringLiteral("Difference Balances vs Bank"), s.clientTotal - s.bankTotal);
    rep.Skip_Y(0.25f);
    if (s.hasControl) {
        line(true, {QStringLiteral("Balance on Control Account"), QString(), grouped(s.control)});
        rep.Skip_Y(0.25f);
        total(QStringLiteral("Difference Bank vs Control Account"), s.bankTotal - s.control);
    }
    stepOf(step);
}

// Highest value bank lines

QVector<HighValueLine> highValueLines(platform::db::Connection &conn, int count)
{
    // The ledger of a line: the matter of its transaction, else the supplier, else the other nominal
    // account, each the first by sub-number.
    platform::db::Recordset rs =
        conn.query(QStringLiteral(R"(SELECT t.Date, t.Number, t.Reference,
    t.Details, t.Type, nt.NomCode, t.Net + t.Vat AS Amount,
    COALESCE(NULLIF((SELECT m.MatterRef FROM MatterTrans m WHERE m.TransLink = t.Number
                     ORDER BY m.SubLink LIMIT 1), ''),
             NULLIF((SELECT c.CreditorRef FROM CreditorTrans c WHERE c.TransLink = t.Number
                     ORDER BY c.SubLink LIMIT 1), ''),
             (SELECT o.NomCode FROM NominalTrans o WHERE o.TransLink = t.Number
              AND o.NomCode COLLATE NOCASE <> nt.NomCode COLLATE NOCASE
              ORDER BY o.SubLink, o.NomCode COLLATE NOCASE LIMIT 1),
             '') AS Ledger
FROM NominalTrans nt
JOIN Transactions t ON t.Number = nt.TransLink AND t.SubNumber = nt.SubLink
WHERE nt.NomCode COLLATE NOCASE >= ? COLLATE NOCASE AND nt.NomCode COLLATE NOCASE <= ? COLLATE NOCASE
  AND NOT (nt.NomCode COLLATE NOCASE >= ? COLLATE NOCASE AND nt.NomCode COLLATE NOCASE <= ? COLLATE NOCASE)
  AND t.Type NOT IN ('JD', 'JC')
ORDER BY t.Net + t.Vat DESC NULLS LAST, t.Date, t.Number, t.SubNumber, nt.NomCode COLLATE NOCASE
LIMIT ?)"),
                   {FirstBank, LastBank, QStringLiteral("7800"), QStringLiteral("7810"), count});
    // The rows arrive ranked by net plus VAT, signed, so large negative amounts come last, and
    // ties are settled by date and number to keep the order steady. Codes 7800 to 7810 are cut out
    // of the bank range, while 7799 and 7811 stay in. For the ledger, a blank reference on the
    // first matter line passes on to the supplier, not to the next matter line. The values below
    // are positional and must follow the member order of HighValueLine.
    QVector<HighValueLine> lines;
    for (; !rs.eof(); rs.moveNext())
        lines.push_back({rs.date(QStringLiteral("Date")), rs.integer(QStringLiteral("Number")),
                         rs.text(QStringLiteral("Reference")), rs.text(QStringLiteral("Details")),
                         rs.text(QStringLiteral("Type")), rs.text(QStringLiteral("NomCode")),
                         rs.text(QStringLiteral("Ledger")), rs.currency(QStringLiteral("Amount"))});
    return lines;
}

// Prints the lines in the order given and numbers them from 1, so they must already be ranked as
// highValueLines returns them. The heading repeats countText as passed and does not count the
// lines.
void Print_High_Value(reportout::RepPrint &rep, const QVector<HighValueLine> &lines, const QString &countText)
{
    reportout::printBoldLine(rep, QStringLiteral("Top ") + countText);
    // The first number stands ahead of the nine column widths. The column indexes used below count
    // from 0 at "Pos.", so 8 is the amount; adding a column means moving these indexes, the
    // headings and the printed cells together.
    reportout::ReportColumns cols{0, 6, 10, 10, 11, 25, 5, 7, 11, 14};
    cols.headings({QStringLiteral("Pos."), QStringLiteral("Date"), QStringLiteral("Number"),
                   QStringLiteral("Ref."), QStringLiteral("Details"), QStringLiteral("TT"),
                   QStringLiteral("Bank"), QStringLiteral("Ledger"), QStringLiteral("Amount")});
    cols.justify[5] = reportout::JustifyCentre;
    cols.amounts({8})
        .whole({1}, reportout::WidestDate)
        .whole({2}, QStringLiteral("00000000"))
        .whole({3}, QStringLiteral("WWW0000000"))
        .whole({6}, QStringLiteral("0000"))
        .whole({7}, reportout::WidestMatter);
    cols.setUp(rep);
    rep.DoColumnHeader();
    int position = 0;
    for (const HighValueLine &l : lines)
        cols.print(rep, {QString::number(++position), day(l.date), QString::number(l.number), l.reference,
                         l.details, l.type, l.bank, l.ledger, plain(l.amount)});
}

// Saved bank reconciliation

QVector<int> savedPeriods(platform::db::Connection &conn, const QString &bank)
{
    // A saved reconciliation is several rows under one period, the balance and its items, so
    // DISTINCT is needed to list the period once. The result is ascending, holds numbers from 1 to
    // 13, and is empty for a bank with nothing saved.
    QVector<int> periods;
    platform::db::Recordset rs =
        conn.query(QStringLiteral("SELECT DISTINCT PeriodSaved FROM SavedBankRec WHERE BankCode COLLATE "
                                  "NOCASE = ? COLLATE NOCASE AND "
                                  "PeriodSaved >= 1 "
                                  "AND PeriodSaved <= 13 ORDER BY PeriodSaved"),
                   {bank});
    for (; !rs.eof(); rs.moveNext())
        periods << static_cast<int>(rs.integer(QStringLiteral("PeriodSaved")));
    return periods;
}

// Rebuilds one saved reconciliation from its rows in SavedBankRec: type B carries the balance and
// the date saved, C the cheques and L the lodgements. The code is returned as passed in, not as
// the tables spell it.
SavedReconciliation savedReconciliation(platform::db::Connection &conn, const QString &bank, int period)
{
    SavedReconciliation r;
    r.code = bank;
    r.period = period;
    platform::db::Recordset head = conn.query(
        QStringLiteral(
            "SELECT Amount, TDate FROM SavedBankRec WHERE BankCode COLLATE NOCASE = ? COLLATE NOCASE AND "
            "Type = 'B' AND "
            "PeriodSaved = ? ORDER BY TDate DESC NULLS LAST, Amount"),
        {bank, period});
    // Should there be several balance rows, the latest dated one is used, and the lowest amount
    // among equal dates. With none, the balance and date keep their initial values and the items
    // are still read.
    if (!head.eof()) {
        r.balance = head.currency(QStringLiteral("Amount"));
        r.saved = head.date(QStringLiteral("TDate"));
    }
    platform::db::Recordset name = conn.query(
        QStringLiteral("SELECT Description FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
        {bank});
    // The saved rows do not depend on Nominal, so a reconciliation remains readable under this
    // text when its account has no row there.
    r.description =
        name.eof() ? QStringLiteral("Unknown Bank Account") : name.text(QStringLiteral("Description"));

    platform::db::Recordset items =
        conn.query(QStringLiteral("SELECT Type, TDate, Ref, Amount FROM SavedBankRec WHERE BankCode COLLATE "
                                  "NOCASE = ? COLLATE NOCASE "
                                  "AND PeriodSaved = ? "
                                  "AND Type IN ('C', 'L') ORDER BY Type, TDate, Ref, Amount"),
                   {bank, period});
    // Sorting by type puts C before L, so the items hold the cheques by date and then the
    // lodgements by date. Each amount is added to the total of its own type as it is read.
    for (; !items.eof(); items.moveNext()) {
        SavedItem item{items.date(QStringLiteral("TDate")), items.text(QStringLiteral("Ref")),
                       items.currency(QStringLiteral("Amount")),
                       items.text(QStringLiteral("Type")).compare(QStringLiteral("L"), Qt::CaseInsensitive) ==
                           0};
        (item.lodgement ? r.lodgements : r.cheques) += item.amount;
        r.items << item;
    }
    return r;
}

// Bank register

QVector<RegisterAccount> bankRegister(platform::db::Connection &conn, const QString &fromText,
                                      const QString &toText)
{
    // A box without a four-character code opens its side of the range: "77" to "7750" reads 7650
    // to 7750. Closed accounts are included, as the closing date is one of the printed details.
    platform::db::Recordset rs = conn.query(
        QStringLiteral(
            "SELECT Code, Description, Branch, Designation, BIC, IBAN, DateOpened, DateClosed, Sig1, "
            "Sig2, Sig3, Sig4, Sig5 FROM Nominal WHERE Code COLLATE NOCASE >= ? COLLATE NOCASE AND Code "
            "COLLATE "
            "NOCASE <= ? COLLATE NOCASE AND BankAccount <> 0 ORDER BY Code COLLATE NOCASE"),
        {bankBound(fromText, FirstBank), bankBound(toText, LastBank)});
    QVector<RegisterAccount> accounts;
    for (; !rs.eof(); rs.moveNext()) {
        RegisterAccount a;
        a.code = rs.text(QStringLiteral("Code"));
        a.description = rs.text(QStringLiteral("Description"));
        a.branch = rs.text(QStringLiteral("Branch"));
        a.designation = rs.text(QStringLiteral("Designation"));
        a.bic = rs.text(QStringLiteral("BIC"));
        a.iban = rs.text(QStringLiteral("IBAN"));
        a.opened = rs.date(QStringLiteral("DateOpened"));
        a.closed = rs.date(QStringLiteral("DateClosed"));
        // The columns are named Sig1 to Sig5 while the array counts from 0, so signatories[0]
        // comes from Sig1.
        for (int i = 0; i < 5; ++i)
            a.signatories[i] = rs.text(QStringLiteral("Sig%1").arg(i + 1));
        accounts << a;
    }
    return accounts;
}

void Print_Bank_Register(reportout::RepPrint &rep, const QVector<RegisterAccount> &accounts,
                         const QString &fromText, const QString &toText, const std::function<void()> &step)
{
    // The boxes are shown as typed, even where an incomplete code made bankRegister use the widest
    // bound.
    reportout::printBoldLine(rep, QStringLiteral("From Bank: ") + fromText +
                                      QStringLiteral("     To Bank: ") + toText);
    reportout::ReportColumns cols{0, 12, 38, 10, 39};
    cols.setUp(rep);
    rep.DoColumnHeader();
    for (const RegisterAccount &a : accounts) {
        stepOf(step);
        // A text comparison, which for four-digit codes gives the same order as the numbers: 7699
        // is still an office account and 7700 the first client one. It must agree with the client
        // range at the top.
        const bool office = a.code <= QStringLiteral("7699");
        cols.print(rep,
                   {QStringLiteral("Nominal:"), a.code + QStringLiteral("  ") + a.description,
                    QStringLiteral("Type:"),
                    office ? QStringLiteral("Office Bank Account") : QStringLiteral("Client Bank Account")});
        // The five signatories run down the right-hand side, one to a row, beside account details
        // they have nothing to do with. An empty cell keeps each in the last column under the one
        // label.
        cols.print(rep, {QStringLiteral("Bank/Branch:"), a.branch, QStringLiteral("Signatories:"),
                         a.signatories[0]});
        cols.print(rep, {QStringLiteral("Account Num.:"), a.designation, QString(), a.signatories[1]});
        cols.print(rep, {QStringLiteral("BIC/IBAN:"), a.bic + QStringLiteral(" / ") + a.iban, QString(),
                         a.signatories[2]});
        cols.print(rep, {QStringLiteral("Date Opened:"), day(a.opened), QString(), a.signatories[3]});
        cols.print(rep, {QStringLiteral("Date Closed:"), day(a.closed), QString(), a.signatories[4]});
        cols.print(rep, {QString(29, QLatin1Char('='))});
    }
}

// VAT payments

VatPayments vatPayments(platform::db::Connection &conn)
{
    // Collects the lines on account 8200 that carry VAT and no net amount, which sets the
    // settlement of VAT apart from ordinary entries that have a net figure too. Refunds are always
    // read; whether they are shown is decided on printing.
    VatPayments v;
    platform::db::Recordset rs =
        conn.query(QStringLiteral(R"(SELECT t.Type, t.Date, t.Number, t.Details, t.Vat
FROM NominalTrans nt
JOIN Transactions t ON t.Number = nt.TransLink AND t.SubNumber = nt.SubLink
WHERE nt.NomCode COLLATE NOCASE = '8200' COLLATE NOCASE AND t.Net = 0 AND t.Vat > 0 AND t.Type IN ('BP', 'BR')
ORDER BY t.Date, t.Number, t.SubNumber)"));
    for (; !rs.eof(); rs.moveNext()) {
        // The query lets through types BP and BR alone, so whatever is not BP here is a refund.
        // Both lists keep the order of date and number.
        VatPayment p{rs.date(QStringLiteral("Date")), rs.integer(QStringLiteral("Number")),
                     rs.text(QStringLiteral("Details")), rs.currency(QStringLiteral("Vat"))};
        (rs.text(QStringLiteral("Type")).compare(QStringLiteral("BP"), Qt::CaseInsensitive) == 0 ? v.payments
                                                                                                 : v.refunds)
            << p;
    }
    return v;
}

// Payments and refunds get a total each and are never netted against one another. The heading
// states whether refunds are included, so that a missing refund section is not taken to mean there
// were none.
void Print_Vat_Payments(reportout::RepPrint &rep, const VatPayments &lines, bool includeRefunds)
{
    reportout::printBoldLine(rep, includeRefunds ? QStringLiteral("Refunds included")
                                                 : QStringLiteral("Refunds excluded"));
    reportout::ReportColumns cols{0, 10, 10, 40, 9, 15};
    cols.headings({QStringLiteral("Date"), QStringLiteral("Number"), QStringLiteral("Details"),
                   QStringLiteral("Type"), QStringLiteral("Amount")});
    cols.amounts({4}).whole({0}, reportout::WidestDate).whole({1}, QStringLiteral("00000000"));
    cols.setUp(rep);
    rep.DoColumnHeader();
    // Serves both sections, with the total starting afresh on each call. An empty list still
    // prints its total line, as 0.00.
    auto list = [&](const QVector<VatPayment> &payments, const QString &type, const QString &totalLabel) {
        Currency total;
        for (const VatPayment &p : payments) {
            cols.print(rep, {Format(p.date, QStringLiteral("Short Date")), QString::number(p.number),
                             p.details, type, grouped(p.vat)});
            total += p.vat;
        }
        rep.DoTotal({QString(), QString(), totalLabel, QString(), grouped(total)});
    };
    list(lines.payments, QStringLiteral("Payment"), QStringLiteral("Total Payments"));
    if (includeRefunds) {
        rep.Skip_Y(0.25f);
        list(lines.refunds, QStringLiteral("Refund"), QStringLiteral("Total Refunds"));
    }
}

} // namespace nominalreports
