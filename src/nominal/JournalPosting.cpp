/*
 * Checks batches of journal lines, posts them to the ledger, and stores or reloads the standing
 * set of lines. Posting first tests the amounts in memory; then, within one database unit, it
 * checks the accounts, obtains a transaction number and writes one ledger line per used row. An
 * auditor journal instead joins the opening-balance transaction and also shifts the stored
 * month-end balances. In a batch the sign of Net carries the side, positive for debit and negative
 * for credit, and Matter holds the nominal code. Refusals come back as text in the result, apart
 * from the outcome of the unit.
 */
#include "nominal/JournalPosting.h"

#include "common/DataErrors.h"
#include "datafiles/Schema.h"
#include "nominal/Chart.h"
#include "platform/ask/Pointer.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionGuard.h"
#include "platform/os/Clock.h"
#include "posting/LedgerLines.h"
#include "posting/PostingRules.h"
#include "posting/TransNumber.h"

namespace nominal {

using namespace platform::db::units;
using platform::runtime::Currency;
using posting::BatchRow;
using posting::EntryBatch;
using posting::Side;
using posting::TransType;

// The number is kept on the row of period 0. A result of 0 means there is no opening transaction,
// and Post_Journal_Batch refuses an auditor journal on it.
qint32 Get_Opening_Trans_Number(Connection &conn)
{
    const QVariant number =
        conn.scalar(QStringLiteral("SELECT TransNumber FROM PeriodicDetails WHERE PeriodNumber = ?"), {0});
    return number.isValid() ? number.toInt() : 0;
}

QDate Get_Opening_Trans_Date(Connection &conn)
{
    // The line with the lowest sub-number supplies the date. Without such a line, or with no valid
    // date on it, the caller gets today's date instead.
    const platform::db::Recordset first =
        conn.query(QStringLiteral("SELECT Date FROM Transactions WHERE Number = ? ORDER BY SubNumber"),
                   {Get_Opening_Trans_Number(conn)});
    if (first.eof() || !first.date(QStringLiteral("Date")).isValid())
        return platform::os::today();
    return first.date(QStringLiteral("Date"));
}

// Returns the highest sub-number in use, not the next free one, and 0 when the number has no
// lines. Callers must add 1 themselves: Post_Journal_Batch counts its lines from 1 on top of this
// value.
int Get_Next_Sub_Number(Connection &conn, qint32 number)
{
    const QVariant highest =
        conn.scalar(QStringLiteral("SELECT MAX(SubNumber) FROM Transactions WHERE Number = ?"), {number});
    return highest.isValid() ? highest.toInt() : 0;
}

// An empty result means the account may be posted to. The tests run from existence to status to
// posting rules, so the text names the first obstacle only. The line's side is not passed in, so
// debits and credits get the same answer.
QString journalAccountRefusal(Connection &conn, const QString &code, JournalType type)
{
    const platform::db::Recordset account = conn.query(
        QStringLiteral(
            "SELECT Status, BankAccount FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
        {code});
    if (account.eof())
        return QStringLiteral("Nominal account ") + code + QStringLiteral(" does not exist.");
    if (account.text(QStringLiteral("Status")) == QStringLiteral("C"))
        return QStringLiteral("Nominal account ") + code + QStringLiteral(" is closed.");
    if (!posting::Posting_Allowed(code, account.yesNo(QStringLiteral("BankAccount")),
                                  TransType::JournalDebit))
        return QStringLiteral("This type of transaction cannot be posted to account ") + code;
    // Auditor journals reach only accounts from the balance-sheet boundary upwards: 4998 is
    // refused, 4999 passes this test.
    if (type == JournalType::Auditor && !isBalanceSheetCode(code))
        return QStringLiteral("An auditor journal cannot be posted to account ") + code;
    return {};
}

namespace {

// Moves the stored month-end balances of the year's closed periods as the line moves the balance.
void Update_Opening_Balance(Connection &conn, const QString &code, Currency amount, Side side)
{
    const QVariant period = conn.scalar(QStringLiteral("SELECT CurrentPeriod FROM SystemSettings"));
    // The current period is still open, so the closed ones end just before it: period 4 gives 3,
    // and the columns of periods 1 to 3 are moved. The count is capped at 12, and in period 1, or
    // without a setting, there is nothing to move.
    const int closed = std::min(period.isValid() ? period.toInt() - 1 : 0, 12);
    if (closed <= 0)
        return;
    QStringList sets;
    for (int k = 1; k <= closed; ++k) {
        const QString column = datafiles::periodColumn(datafiles::NominalPeriod::Actual, k);
        // An empty column counts as 0 here, since in SQL adding to NULL would leave it NULL and
        // lose the movement.
        sets << column + QStringLiteral(" = COALESCE(") + column + QStringLiteral(", 0) + ?");
    }
    platform::db::Params params;
    const Currency move = side == Side::Debit ? amount : -amount;
    // The placeholders are positional: the same signed movement is bound once for each closed
    // period, and the code comes last for the WHERE clause. Three closed periods therefore need
    // four values.
    for (int k = 1; k <= closed; ++k)
        params.append(move);
    params.append(code);
    conn.execute(QStringLiteral("UPDATE Nominal SET ") + sets.join(QStringLiteral(", ")) +
                     QStringLiteral(" WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
                 params);
}

QString linesWithoutAmount(const EntryBatch &batch)
{
    QStringList lines;
    for (const BatchRow &row : batch.rows())
        if (row.used() && row.Net.isZero())
            lines << QString::number(row.EntryNumber);
    if (lines.isEmpty())
        return {};
    return QStringLiteral("Line %1 has an account but no amount.").arg(lines.join(QStringLiteral(", ")));
}

} // namespace

JournalResult Post_Journal_Batch(Connection &conn, const EntryBatch &batch, JournalType type,
                                 const QDate &date, const QString &reference)
{
    const platform::ask::Hourglass busy;
    JournalResult result;
    Currency debits, credits;
    // Credits are summed as positive figures so that the two totals can be compared directly: rows
    // of 100, -60 and -40 give 100 on both sides.
    for (const BatchRow &row : batch.rows())
        if (row.used())
            (row.Net.isNegative() ? credits : debits) += row.Net.isNegative() ? -row.Net : row.Net;
    result.refused = linesWithoutAmount(batch);
    // Two zero totals are equal as well, so the zero test is what turns away a batch with no used
    // rows.
    if (result.refused.isEmpty() && (debits != credits || debits.isZero()))
        result.refused = QStringLiteral("Debit and Credit columns must be equal.");
    if (!result.refused.isEmpty())
        return result;

    result.unit =
        common::DataUpdate(conn, common::accountsLockedQuestion(QStringLiteral("journal entries")))
            .run([&](TransactionGuard &unit) {
                Connection &c = unit.connection();
                // These fields are set afresh inside the body, so that running it again would not
                // carry over results from an earlier pass.
                result.transNumber = 0;
                result.lines = 0;
                result.refused.clear();
                // All accounts are checked before a number is taken or a line written. A refusal
                // at any row can then simply return, with nothing from this body to undo.
                for (const BatchRow &row : batch.rows()) {
                    if (!row.used())
                        continue;
                    result.refused = journalAccountRefusal(c, row.Matter, type);
                    if (!result.refused.isEmpty())
                        return;
                }
                qint32 number = 0;
                int base = 0;
                if (type == JournalType::Auditor) {
                    number = Get_Opening_Trans_Number(c);
                    if (number == 0) {
                        result.refused = QStringLiteral("There is no opening-balance transaction.");
                        return;
                    }
                    // The new lines go after the existing ones: if the highest sub-number is 12,
                    // the first line added becomes 13. Other journals take a new number and keep
                    // base at 0, so theirs start at 1.
                    base = Get_Next_Sub_Number(c, number);
                } else {
                    number = posting::Take_Trans_Number(unit);
                }
                const posting::Reversing reversing =
                    type == JournalType::Reversing ? posting::Reversing::Yes : posting::Reversing::No;
                int i = 0;
                for (const BatchRow &row : batch.rows()) {
                    if (!row.used())
                        continue;
                    // Counts used rows only, so gaps in the batch leave no gaps in the
                    // sub-numbers.
                    ++i;
                    const bool debit = !row.Net.isNegative();
                    const Currency amount = debit ? row.Net : -row.Net;
                    const QString kind = c.scalar(QStringLiteral("SELECT TransType FROM Nominal WHERE Code "
                                                                 "COLLATE NOCASE = ? COLLATE NOCASE"),
                                                  {row.Matter})
                                             .toString();
                    // A VAT account takes its amount from the VAT figure of a line, as
                    // amountForTransType shows, so the whole amount goes there and the net stays
                    // zero. For other accounts it is the reverse. The amount itself is unsigned,
                    // as the side and the transaction type carry the direction.
                    const bool vatAccount = kind.compare(QStringLiteral("V"), Qt::CaseInsensitive) == 0;
                    const Side side = debit ? Side::Debit : Side::Credit;
                    posting::LedgerLines line(
                        c, posting::TransLine{
                               date, row.Details, reference, QString(), vatAccount ? amount : Currency(),
                               vatAccount ? Currency() : amount, number, static_cast<qint16>(base + i),
                               debit ? TransType::JournalDebit : TransType::JournalCredit});
                    line.nominal(row.Matter, side, reversing);
                    // The line belongs to the opening transaction, so balances already stored for
                    // closed periods must move with it. It shares the unit with the ledger line,
                    // which keeps the two together.
                    if (type == JournalType::Auditor)
                        Update_Opening_Balance(c, row.Matter, amount, side);
                }
                result.transNumber = number;
                result.lines = i;
            });
    // The body fills in number and count before the unit has ended, so they are cleared here when
    // the posting did not go through.
    if (!result.posted()) {
        result.transNumber = 0;
        result.lines = 0;
    }
    return result;
}

bool Load_Standing_Journals(Connection &conn, EntryBatch &batch)
{
    const platform::db::Recordset stored = conn.query(
        QStringLiteral("SELECT Number, NomCode, Details, Amount FROM StandingJournals ORDER BY Number"));
    // The caller's batch is left untouched when nothing is stored.
    if (stored.eof())
        return false;
    posting::Open_Batch(batch, kJournalLines);
    for (platform::db::Recordset rs = stored; !rs.eof(); rs.moveNext()) {
        const qint64 slot = rs.integer(QStringLiteral("Number"));
        // Slots are numbered from 1 and rows from 0. A stored number outside the batch is skipped
        // rather than used as an index.
        if (slot < 1 || slot > kJournalLines)
            continue;
        BatchRow &row = batch.row(int(slot) - 1);
        row.Matter = rs.text(QStringLiteral("NomCode")).trimmed();
        row.Details = rs.text(QStringLiteral("Details"));
        row.Net = rs.currency(QStringLiteral("Amount"));
        row.Vat = Currency();
    }
    // Lines stand at the top of a batch: stored left empty between lines close up.
    EntryBatch packed;
    posting::Open_Batch(packed, kJournalLines);
    int next = 0;
    for (const BatchRow &row : batch.rows())
        if (row.used()) {
            BatchRow &to = packed.row(next++);
            const qint16 entry = to.EntryNumber;
            to = row;
            to.EntryNumber = entry;
        }
    batch = packed;
    batch.moveFirst();
    return true;
}

// Only missing amounts are refused. Equal totals and usable accounts are not asked for here;
// Post_Journal_Batch tests both when the lines are posted.
StandingSave Save_Standing_Journals(Connection &conn, const EntryBatch &batch)
{
    StandingSave result;
    result.refused = linesWithoutAmount(batch);
    if (!result.refused.isEmpty())
        return result;
    result.unit =
        common::DataUpdate(conn, common::accountsLockedQuestion(QStringLiteral("standing journals")))
            .run([&](TransactionGuard &unit) {
                Connection &c = unit.connection();
                // Each slot is written, not just the used ones, so lines removed from the batch
                // are blanked in the table. These are updates and add no rows, so the numbered
                // slots must already exist.
                for (int n = 1; n <= kJournalLines; ++n) {
                    const BatchRow row = n <= batch.size() ? batch.row(n - 1) : BatchRow();
                    c.execute(QStringLiteral("UPDATE StandingJournals SET NomCode = ?, Details = ?, "
                                             "Amount = ? WHERE Number = ?"),
                              {row.used() ? row.Matter : QString(), row.used() ? row.Details : QString(),
                               row.used() ? row.Net : Currency(), n});
                }
            });
    return result;
}

} // namespace nominal
