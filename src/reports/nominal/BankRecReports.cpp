/*
 * Reads bank reconciliation data and prints two reports from it: a statement of outstanding items
 * for each bank account in a range, and a list of the reconciled items of one account.
 * bankStatements and reconciledItems do the reading and return plain lists; the two Print
 * functions work from those lists without the database. Printing goes through bankrec::Run, whose
 * single row of cells and bold flags is reused from line to line, and StatementRun, which adds the
 * sections of a statement. StatementRun::account expects an account's cheques before its first
 * lodgement, so the sort order of the items read matters.
 */
#include "reports/nominal/BankRecReports.h"

#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "posting/Codes.h"
#include "reportout/ReportBounds.h"

#include <QHash>

namespace nominalreports {

using platform::db::Connection;
using platform::runtime::Currency;
using platform::runtime::Format;
using reportout::JustifyLeft;
using reportout::JustifyRight;
using reportout::RepPrint;

// Clears the first five cells and leaves the rest, which is enough for the statement with its five
// columns. The reconciled list also uses cells 5 and 6 and so clears its whole row itself. A
// shorter list is cleared to its end.
void Clear_Row_Cells(QStringList &cells)
{
    for (int i = 0; i < 5 && i < cells.size(); ++i)
        cells[i].clear();
}

// Helpers of this file alone, named apart: the folder is built in unity batches.
namespace bankrec {

const QString kMoney = QStringLiteral("0.00");
const QString kDay = QStringLiteral("dd/MM/yyyy");

QString money(Currency value)
{
    return Format(value, kMoney);
}

// An invalid date becomes an empty cell.
QString day(const QDate &date)
{
    return date.isValid() ? date.toString(kDay) : QString();
}

// Only a text of exactly four characters counts as a bank code. Anything else, an empty box or
// "12" for example, gives way to the open bound.
QString bankBound(const QString &text, const QString &open)
{
    return text.size() == 4 ? text : open;
}

// Holds the one row of eight cells that the print steps fill and detail sends to the report. Text
// and bold flags stay until they are changed, so each step must clear what the one before it left.
// The report and the progress callbacks are kept by reference and must outlive the object.
class Run
{
public:
    Run(RepPrint &rep, const BankProgress &p) : rep_(rep), p_(p), cells_(8), bold_(8, false) {}

    // Each progress callback may be left unset. The three wrappers test for that, so a report can
    // also be printed with no progress display.
    void show(int n)
    {
        if (p_.show)
            p_.show(n);
    }
    void step()
    {
        if (p_.step)
            p_.step();
    }
    void close()
    {
        if (p_.close)
            p_.close();
    }
    void headingLayout()
    {
        rep_.Setup_Columns({QString(), QString()}, {0, 60, 13}, {JustifyLeft, JustifyRight}, 2);
    }
    void detail() { rep_.DoDetail(cells_, bold_); }
    // The account's two bold lines, as both reports head an account.
    void Print_Account_Heading(const QString &firstLine, const QString &code, const QString &description)
    {
        Clear_Row_Cells(cells_);
        bold_[0] = true;
        cells_[0] = firstLine;
        // The heading switches the report to its own two columns. Callers must set their own
        // columns again before printing items.
        headingLayout();
        detail();
        cells_[0] = QStringLiteral("Bank Account: ") + code + QStringLiteral("  ") + description;
        detail();
        rep_.Skip_Y(0.3F);
        // The bold flags outlive the line, so without this the first cell of each later line would
        // be bold as well.
        bold_[0] = false;
    }

    RepPrint &rep_;
    const BankProgress &p_;
    QStringList cells_;
    QList<bool> bold_;
};

// The statement of one account.
class StatementRun : public Run
{
public:
    StatementRun(RepPrint &rep, const BankProgress &p, int period) : Run(rep, p), period_(period) {}

    void Set_Statement_Columns()
    {
        rep_.Setup_Columns({QString(), QStringLiteral("Date"), QStringLiteral("Reference"),
                            QStringLiteral("Value"), QString()},
                           {0, 25, 11, 12, 12, 13},
                           {JustifyLeft, JustifyLeft, JustifyLeft, JustifyRight, JustifyRight}, 5);
    }

    void Print_Statement_Heading(const BankStatement &s)
    {
        Print_Account_Heading(QStringLiteral("Bank reconciliation statement at end of period ") +
                                  QString::number(period_),
                              s.code, s.description);
        // Kept for Print_Cheques_Total, which takes the cheques off this balance later in the same
        // account.
        statement_ = s.statementBalance();
        bold_[0] = bold_[1] = true;
        cells_[0] = QStringLiteral("Balance as per bank statement");
        cells_[1] = money(statement_);
        detail();
        bold_[0] = bold_[1] = false;
        cells_[0] = QStringLiteral("(negative balance = overdraft)");
        cells_[1].clear();
        detail();
        rep_.Skip_Y(0.3F);
        // The heading lines used the two-column layout; the items need five.
        Set_Statement_Columns();
    }

    // The caption is wider than the first column: it gets the line to itself, then the items' headings.
    void caption(const QString &text)
    {
        Clear_Row_Cells(cells_);
        cells_[0] = text;
        // A single column across the full width, for this one line. The item columns are set again
        // straight after it, before their headings are printed.
        rep_.Setup_Columns({QString()}, {0, 100}, {JustifyLeft}, 1);
        detail();
        Set_Statement_Columns();
        rep_.DoColumnHeader();
    }
    void chequesCaption() { caption(QStringLiteral("(Add)/Deduct outstanding cheques")); }
    void lodgementsCaption() { caption(QStringLiteral("(Deduct)/Add outstanding lodgements")); }

    // Prints two subtotals: the cheques, then the statement balance less the cheques. With a
    // balance of 1000.00 and cheques of 150.00 the lines show 150.00 and 850.00. The stored
    // balance itself is not changed.
    void Print_Cheques_Total(Currency total)
    {
        Clear_Row_Cells(cells_);
        cells_[4] = money(total);
        rep_.DoSubTotal(cells_);
        cells_[4] = money(statement_ - total);
        rep_.DoSubTotal(cells_);
    }
    void Print_Lodgements_Total(Currency total)
    {
        Clear_Row_Cells(cells_);
        cells_[4] = money(total);
        rep_.DoSubTotal(cells_);
    }
    // The amount is the balance held for the account in Nominal, not a sum of the lines printed
    // above it.
    void Print_Nominal_Balance(Currency balance)
    {
        Clear_Row_Cells(cells_);
        cells_[0] = QStringLiteral("Balance as per Nominal Bank Account");
        cells_[4] = money(balance);
        rep_.DoTotal(cells_);
    }

    // Prints one account in a fixed order: heading, cheques with their total, lodgements with
    // their total, nominal balance. A section opens when its first item arrives, and whatever has
    // not been opened by the end is added after the loop. An account with no items therefore still
    // shows both captions, with totals of 0.00.
    void account(const BankStatement &s)
    {
        Print_Statement_Heading(s);
        Currency cheques, lodgements;
        bool chequesShown = false, lodgementsShown = false;
        for (const OutstandingItem &item : s.items) {
            if (item.type == BankItem::Cheque) {
                if (!chequesShown)
                    chequesCaption();
                chequesShown = true;
                cheques += item.amount;
            } else if (item.type == BankItem::Lodgement) {
                // The first lodgement closes the cheques. If there were none, their caption is
                // printed first, so that the total of 0.00 has a heading to stand under.
                if (!lodgementsShown) {
                    if (!chequesShown)
                        chequesCaption();
                    // Set even when there were no cheques, or the check after the loop would print
                    // the caption a second time.
                    chequesShown = true;
                    Print_Cheques_Total(cheques);
                    cheques = Currency();
                    lodgementsCaption();
                    lodgementsShown = true;
                }
                lodgements += item.amount;
            }
            // Captions and totals leave text in the shared cells, so the row is emptied first.
            // Cell 0 then stays blank under the wide first column.
            Clear_Row_Cells(cells_);
            cells_[1] = day(item.date);
            cells_[2] = item.reference;
            cells_[3] = money(item.amount);
            detail();
        }
        if (!chequesShown)
            chequesCaption();
        // True when no lodgement came, in which case the loop never printed the cheques total.
        // With cheques of 100.00 and 50.00 and nothing else, the 150.00 is printed here, followed
        // by an empty lodgements section.
        if (!lodgementsShown) {
            Print_Cheques_Total(cheques);
            lodgementsCaption();
        }
        Print_Lodgements_Total(lodgements);
        Print_Nominal_Balance(s.nominalBalance);
    }

private:
    int period_ = 0;
    Currency statement_;
};

// Lodgement is column 3 and Cheque column 4. Print_Reconciled_Items chooses between them by
// number, so the two must change together.
void Set_Reconciled_Columns(RepPrint &rep)
{
    rep.Setup_Columns({QString(), QStringLiteral("Date"), QStringLiteral("Reference"),
                       QStringLiteral("Lodgement"), QStringLiteral("Cheque"), QStringLiteral("Period Ticked"),
                       QStringLiteral("Date Ticked")},
                      {0, 10, 11, 12, 13, 13, 11, 11},
                      {JustifyLeft, JustifyLeft, JustifyLeft, JustifyRight, JustifyRight,
                       reportout::JustifyCentre, JustifyLeft},
                      7);
}

} // namespace bankrec

// Works in two reads over the same range of accounts: the first makes one statement for each
// account with its sums, the second adds the outstanding items to them.
QVector<BankStatement> bankStatements(Connection &conn, const QString &fromText, const QString &toText)
{
    const QString from = bankrec::bankBound(fromText, posting::BankBand::OfficeFrom);
    const QString to = bankrec::bankBound(toText, posting::BankBand::ClientTo);
    QVector<BankStatement> list;
    // Maps the code in upper case to a position in the list. A position stays good while the list
    // grows, whereas a pointer to an element could be left dangling when the storage moves.
    QHash<QString, int> at;
    // The test for unreconciled items stands in the join and not in the WHERE clause, so an
    // account with nothing outstanding still gives a row, with sums of zero. Accounts are grouped
    // without regard to case, and MIN picks one spelling of the code to show.
    conn.forEachRow(
        QStringLiteral("SELECT MIN(n.Code COLLATE BINARY), n.Description, n.Balance, "
                       "SUM(CASE WHEN r.Type = ? THEN r.Amount ELSE 0 END), "
                       "SUM(CASE WHEN r.Type = ? THEN r.Amount ELSE 0 END) "
                       "FROM Nominal n LEFT JOIN BankRec r ON r.BankCode COLLATE NOCASE = n.Code COLLATE "
                       "NOCASE AND r.Reconciled = 0 "
                       "WHERE n.Code COLLATE NOCASE >= ? COLLATE NOCASE AND n.Code COLLATE NOCASE <= ? "
                       "COLLATE NOCASE AND n.BankAccount = 1 "
                       "GROUP BY n.Code COLLATE NOCASE, n.Description, n.Balance ORDER BY n.Code COLLATE "
                       "NOCASE"),
        {BankItem::Cheque, BankItem::Lodgement, from, to}, [&](const QVector<QVariant> &r) {
            BankStatement s;
            s.code = r.at(0).toString();
            s.description = r.at(1).toString();
            // Amounts arrive as whole numbers in the raw unit of Currency and are never passed
            // through floating point.
            s.nominalBalance = Currency::fromRaw(r.at(2).toLongLong());
            s.cheques = Currency::fromRaw(r.at(3).toLongLong());
            s.lodgements = Currency::fromRaw(r.at(4).toLongLong());
            at.insert(s.code.toUpper(), static_cast<int>(list.size()));
            list.push_back(s);
        });
    // Sorting by type inside each account keeps its cheques together and its lodgements together,
    // as StatementRun::account needs for its sections. Date and number then order the items within
    // a type.
    conn.forEachRow(
        QStringLiteral("SELECT r.BankCode, r.Date, r.Ref, r.Amount, r.Type FROM BankRec r "
                       "INNER JOIN Nominal n ON n.Code COLLATE NOCASE = r.BankCode COLLATE NOCASE "
                       "WHERE n.Code COLLATE NOCASE >= ? COLLATE NOCASE AND n.Code COLLATE NOCASE <= ? "
                       "COLLATE NOCASE AND n.BankAccount = 1 AND r.Reconciled = 0 "
                       "ORDER BY r.BankCode COLLATE NOCASE, r.Type, r.Date, r.Number"),
        {from, to}, [&](const QVector<QVariant> &r) {
            // Looked up in upper case because the join also ignores case. An item whose account is
            // not in the list is passed over.
            const auto found = at.constFind(r.at(0).toString().toUpper());
            if (found == at.constEnd())
                return;
            OutstandingItem item;
            // Takes the first ten characters as the ISO day, so a time after it is ignored. Text
            // that is no date gives an invalid date, which prints as an empty cell.
            item.date = QDate::fromString(r.at(1).toString().left(10), Qt::ISODate);
            item.reference = r.at(2).toString();
            item.amount = Currency::fromRaw(r.at(3).toLongLong());
            item.type = r.at(4).toString().toUpper();
            list[*found].items.push_back(item);
        });
    return list;
}

void Print_Bank_Rec_Statement(RepPrint &rep, const QVector<BankStatement> &statements, int period,
                              const BankProgress &progress)
{
    // With no accounts nothing is printed and the progress display is never opened, so there is
    // nothing to close.
    if (statements.isEmpty())
        return;
    bankrec::StatementRun run(rep, progress, period);
    run.Set_Statement_Columns();
    run.show(static_cast<int>(statements.size()));
    bool first = true;
    for (const BankStatement &s : statements) {
        run.step();
        // Called between accounts and not before the first: three statements make two calls.
        if (!first)
            rep.DoPageNumber();
        first = false;
        run.account(s);
    }
    run.close();
}

ReconciledList reconciledItems(Connection &conn, const ReconciledCriteria &c)
{
    ReconciledList list;
    // The same rule as bankBound: a bank code has four characters, and any other text selects the
    // first office bank code.
    list.code = c.bank.size() == 4 ? c.bank : posting::BankBand::OfficeFrom;
    const platform::db::Recordset account = conn.query(
        QStringLiteral("SELECT Code, Description FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE "
                       "NOCASE"),
        {list.code});
    // An unknown account returns with found still false, which makes Print_Reconciled_Items print
    // nothing.
    if (account.eof())
        return list;
    list.found = true;
    // The search ignores case, so the code is replaced by the spelling held in Nominal.
    list.code = account.text(QStringLiteral("Code"));
    list.description = account.text(QStringLiteral("Description"));

    QString condition;
    platform::db::Param from = 0;
    platform::db::Param to = 0;
    // Each case supplies the end of the query: two placeholders, filled in the order from and to,
    // and then the sort. As the sort comes last in the statement, no further condition can be
    // added after this text.
    switch (c.by) {
    case ReconciledBy::DateEntered:
        condition = QStringLiteral("Date >= ? AND Date <= ? ORDER BY Date, Number");
        from = reportout::dateFrom(c.fromText);
        to = reportout::dateTo(c.toText);
        break;
    case ReconciledBy::DateReconciled:
        condition = QStringLiteral("RecDate >= ? AND RecDate <= ? ORDER BY RecDate, Number");
        from = reportout::dateFrom(c.fromText);
        to = reportout::dateTo(c.toText);
        break;
    case ReconciledBy::PeriodReconciled:
        condition = QStringLiteral("RecPeriod >= ? AND RecPeriod <= ? ORDER BY RecPeriod, RecDate, Number");
        // A period that is not a number opens its side of the range, 1 at the bottom and 12 at the
        // top. An empty first box with 6 in the second selects periods 1 to 6.
        from = platform::runtime::IsNumeric(c.fromText) ? c.fromText.trimmed().toInt() : 1;
        to = platform::runtime::IsNumeric(c.toText) ? c.toText.trimmed().toInt() : 12;
        break;
    }
    conn.forEachRow(
        QStringLiteral("SELECT Date, Ref, Amount, Type, RecPeriod, RecDate FROM BankRec "
                       "WHERE BankCode COLLATE NOCASE = ? COLLATE NOCASE AND Reconciled = 1 AND ") +
            condition,
        {list.code, from, to}, [&list](const QVector<QVariant> &r) {
            ReconciledItem item;
            item.date = QDate::fromString(r.at(0).toString().left(10), Qt::ISODate);
            item.reference = r.at(1).toString();
            item.amount = Currency::fromRaw(r.at(2).toLongLong());
            // Every other type counts as a cheque when the amount is placed in its column.
            item.lodgement = r.at(3).toString().toUpper() == BankItem::Lodgement;
            // Kept as a variant so that a missing period stays distinct from 0 and prints as an
            // empty cell.
            item.period = r.at(4);
            item.reconciled = QDate::fromString(r.at(5).toString().left(10), Qt::ISODate);
            list.items.push_back(item);
        });
    return list;
}

void Print_Reconciled_Items(RepPrint &rep, const ReconciledList &list, const ReconciledCriteria &c,
                            const BankProgress &progress)
{
    if (!list.found)
        return;
    bankrec::Run run(rep, progress);
    const QString selection = c.by == ReconciledBy::DateEntered
                                  ? QStringLiteral("List of reconciled items entered from : ")
                              : c.by == ReconciledBy::DateReconciled
                                  ? QStringLiteral("List of reconciled items reconciled from : ")
                                  : QStringLiteral("List of reconciled items reconciled from period : ");
    // The heading repeats the texts as they were typed, not the bounds worked out from them, so an
    // empty box shows as empty.
    run.Print_Account_Heading(selection + c.fromText + QStringLiteral(" To: ") + c.toText, list.code,
                              list.description);
    // Must follow the account heading, which leaves its own two columns set.
    bankrec::Set_Reconciled_Columns(rep);
    rep.DoColumnHeader();
    // An account without items still gets its heading and column captions. The progress display
    // has not been opened yet at this point, so leaving here needs no close.
    if (list.items.isEmpty())
        return;
    run.show(static_cast<int>(list.items.size()));
    QStringList &cells = run.cells_;
    for (const ReconciledItem &item : list.items) {
        run.step();
        // All eight cells are emptied, since each item fills only one of the two amount columns
        // and the other would otherwise repeat an earlier amount.
        for (QString &cell : cells)
            cell.clear();
        cells[1] = bankrec::day(item.date);
        cells[2] = item.reference;
        // One amount, two possible columns: a lodgement goes to cell 3 and a cheque to cell 4.
        cells[item.lodgement ? 3 : 4] = bankrec::money(item.amount);
        cells[5] = item.period.isNull() ? QString() : item.period.toString();
        cells[6] = bankrec::day(item.reconciled);
        run.detail();
    }
    run.close();
}

} // namespace nominalreports
