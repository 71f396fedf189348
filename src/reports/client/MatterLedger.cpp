/*
 * Turns joined rows of clients, matters and transaction lines into records, and follows matters'
 * balances along their lines. The column-list functions give callers the pieces of a SELECT, and
 * the readers take the values back by position, so both sides must keep the same order. The
 * forEach readers watch the key column while stepping through the rows and hand over a record when
 * the key changes, which needs rows of one client or matter to stand together. Balances are
 * replayed in two ways, line by line in memory and as running sums in one statement, and the two
 * must agree on what each side code does.
 */
#include "reports/client/MatterLedger.h"

#include "common/DataConnection.h"
#include "common/RecordLookups.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"
#include "posting/Codes.h"

#include <algorithm>

namespace clientreports {

namespace {
namespace ledger {

// Client_Details as the client reports read it, in this order.
const QStringList &clientFields()
{
    // The order sets the column positions of a client read. Reference must stay first, as
    // forEachClient() tells clients apart by column 0. There are 23 names, so a matter's columns
    // begin at 23.
    static const QStringList fields = {
        QStringLiteral("Reference"),  QStringLiteral("Title"),        QStringLiteral("OldRef"),
        QStringLiteral("Last_Name"),  QStringLiteral("First_Name"),   QStringLiteral("Address1"),
        QStringLiteral("Address2"),   QStringLiteral("Address3"),     QStringLiteral("Address4"),
        QStringLiteral("PostCode"),   QStringLiteral("TaxNumber"),    QStringLiteral("Work_Phone"),
        QStringLiteral("Home_Phone"), QStringLiteral("Mobile_Phone"), QStringLiteral("Email"),
        QStringLiteral("Fax"),        QStringLiteral("TakeOnDate"),   QStringLiteral("Will"),
        QStringLiteral("Memo"),       QStringLiteral("Partner"),      QStringLiteral("ClientType"),
        QStringLiteral("Local"),      QStringLiteral("GenRef")};
    return fields;
}

// Each column's place in clientFields().
const QHash<QString, int> &clientFieldPlaces()
{
    // Built once from the list itself, so a name added or moved there finds its new place without
    // a change here.
    static const QHash<QString, int> places = [] {
        QHash<QString, int> at;
        const QStringList &fields = clientFields();
        for (int i = 0; i < fields.size(); ++i)
            at.insert(fields.at(i), i);
        return at;
    }();
    return places;
}

// Must equal the number of columns in matterColumns() and the offsets 0 to 19 in readMatter();
// what follows a matter in the row is found by adding it.
constexpr int kMatterColumns = 20;
constexpr int kLineColumns = 10;

// Keeps Null apart from a zero amount, which a plain currency read into the record could not do.
std::optional<Currency> money(const platform::db::RowView &row, int column)
{
    if (row.isNull(column))
        return std::nullopt;
    return row.currency(column);
}

// Read by position straight from the statement: a matter's columns only on its first row.
MatterRecord matterAt(const platform::db::RowView &row, int at)
{
    MatterRecord m;
    readMatter(row, at, m);
    return m;
}

// A row of a matter without lines (or a line whose transaction is missing) adds none.
void addLineAt(MatterRecord &m, const platform::db::RowView &row, int at)
{
    // Offset 1 is the transaction's number. The outer joins leave it Null where there is no
    // transaction line to read.
    if (row.isNull(at + 1))
        return;
    MatterLine l;
    l.date = row.date(at + 0);
    l.number = static_cast<qint32>(row.integer(at + 1));
    l.subNumber = static_cast<qint32>(row.integer(at + 2));
    l.reference = row.text(at + 3);
    l.details = row.text(at + 4);
    l.type = row.text(at + 5);
    l.side = row.text(at + 6);
    l.billNumber = static_cast<qint32>(row.integer(at + 7));
    l.billStatus = static_cast<qint16>(row.integer(at + 8));
    l.net = row.currency(at + 9);
    m.lines.push_back(l);
}

// The values of `count` columns from `at`, as a row of forEachRow holds them.
QVector<QVariant> valuesAt(const platform::db::RowView &row, int at, int count)
{
    QVector<QVariant> values;
    // The end is held to the columns the row has, and a negative count is taken as 0, so a short
    // row gives fewer values instead of a read past its end.
    const int end = std::min(row.columns(), at + std::max(0, count));
    for (int i = at; i < end; ++i)
        values.append(row.value(i));
    return values;
}

} // namespace ledger
} // namespace

bool MatterLine::isMemo() const
{
    return posting::transTypeOf(type) == posting::TransType::Memo;
}

QString ClientRecord::text(const QString &column) const
{
    // The name must be spelled as in clientFields(), capitals included. An unknown name gives -1
    // and so an empty text, and so does a record whose values were not filled.
    const int at = ledger::clientFieldPlaces().value(column, -1);
    return at >= 0 && at < values.size() ? values.at(at) : QString();
}

// Adds one line to the running balances, so lines must be applied in ledger order if the balance
// in between matters. Starting at zero, a client credit of 100 and then a client debit of 130
// leave client at -30.
void MatterReplay::apply(const MatterLine &line)
{
    if (line.isMemo())
        return;
    // The side code decides both which balance moves and in which direction; a side that moves
    // nothing leaves both as they were.
    const posting::MatterMove move = posting::matterMoveOf(posting::sideOf(line.side));
    if (!move.moves)
        return;
    Currency &balance = move.office ? office : client;
    balance = move.raises ? balance + line.net : balance - line.net;
}

// The offsets follow matterColumns() one for one, so a column added in one place must be added in
// the other and in kMatterColumns.
void readMatter(const platform::db::RowView &row, int at, MatterRecord &m)
{
    row.textInto(at + 0, m.number);
    row.textInto(at + 1, m.clientRef);
    row.textInto(at + 2, m.oldRef);
    row.textInto(at + 3, m.feeEarner);
    row.textInto(at + 4, m.code);
    row.textInto(at + 5, m.description);
    row.textInto(at + 6, m.status);
    row.textInto(at + 7, m.memo);
    row.textInto(at + 8, m.firstName);
    row.textInto(at + 9, m.lastName);
    m.start = row.date(at + 10);
    m.diary = row.date(at + 11);
    m.limitation = row.date(at + 12);
    m.transValue = ledger::money(row, at + 13);
    m.loanValue = ledger::money(row, at + 14);
    m.settleValue = ledger::money(row, at + 15);
    m.budget = ledger::money(row, at + 16);
    m.office = row.currency(at + 17);
    m.client = row.currency(at + 18);
    m.undertaking = row.integer(at + 19) != 0;
}

QString matterColumns()
{
    return QStringLiteral(
        "m.Number, m.Reference, m.OldRef, m.Fee_Earner, m.Description_Code, m.Description, "
        "m.Status, m.Memo, c.First_Name, c.Last_Name, m.Start_Date, m.Diary_Date, "
        "m.Limitation_Date, m.TransValue, m.LoanValue, m.SettleValue, m.Budget, m.Office_Bal, "
        "m.Client_Bal, m.Undertaking");
}

QString lineColumns()
{
    return QStringLiteral("t.Date, t.Number, t.SubNumber, t.Reference, t.Details, t.Type, "
                          "mt.DebitCredit, mt.BillNumber, mt.BillStatus, t.Net");
}

// The extra condition goes into the ON part of the join. In a WHERE it would drop matters with no
// matching line, while here they still come out once, with Nulls for the line.
QString linesJoin(const QString &onLines)
{
    return QStringLiteral(
               " LEFT JOIN MatterTrans mt ON mt.MatterRef COLLATE NOCASE = m.Number COLLATE NOCASE") +
           (onLines.isEmpty() ? QString() : QStringLiteral(" AND ") + onLines) +
           QStringLiteral(
               " LEFT JOIN Transactions t ON t.Number = mt.TransLink AND t.SubNumber = mt.SubLink");
}

QString clientAccountLines()
{
    return QStringLiteral("mt.DebitCredit IN ('CC', 'CD')");
}

QString linesOrder()
{
    // The matter line's own copy of its transaction line's date and number: the matter's lines then come
    // out of MatterTrans_Date in ledger order, with no sort of the whole read.
    return QStringLiteral("mt.TransDate, mt.TransLink, mt.SubLink");
}

MatterSet mattersHadNegativeBalances(const QDate &from, const QDate &to)
{
    // One expression serves both balances: the first side bound to it raises the sum and the
    // second lowers it. Memo lines and other sides add 0, and so does a Null net amount.
    const QString moved = QStringLiteral(
        "CASE WHEN t.Type = ? THEN 0 WHEN mt.DebitCredit = ? THEN COALESCE(t.Net, 0) WHEN mt.DebitCredit = ? "
        "THEN -COALESCE(t.Net, 0) ELSE 0 END");
    MatterSet set;
    // The window adds up each matter from its first line, so lines before `from` supply the
    // opening balance. Previous shows where a new date begins, and a Null Next marks the last line
    // up to `to`. That last line is tested whatever its date, so a matter already below zero with
    // no lines in the period is found too. With 50 in hand, a first line of -80 on a new date
    // gives -30 and is caught.
    set.sql =
        QStringLiteral("SELECT DISTINCT r.MatterRef COLLATE NOCASE AS Had FROM (SELECT mt.MatterRef, t.Date, "
                       "LAG(t.Date) OVER w AS Previous, LEAD(mt.TransLink) OVER w AS Next, SUM(%1) OVER w "
                       "AS Office, SUM(%1) OVER w AS Client FROM MatterTrans mt INNER JOIN Transactions t ON "
                       "t.Number = mt.TransLink AND t.SubNumber = mt.SubLink WHERE t.Date <= ? OR t.Date IS "
                       "NULL WINDOW w AS (PARTITION BY mt.MatterRef COLLATE NOCASE ORDER BY %2 ROWS BETWEEN "
                       "UNBOUNDED PRECEDING AND CURRENT ROW)) r WHERE (r.Office < 0 OR r.Client < 0) AND "
                       "((r.Date > ? AND (r.Previous IS NULL OR r.Previous <> r.Date)) OR r.Next IS NULL)")
            .arg(moved, linesOrder());
    const QString memo = posting::codeText(posting::TransType::Memo);
    const auto side = [](posting::Side s) { return posting::codeText(s); };
    // Bound in the order the marks stand in the text: three for the office sum, three for the
    // client sum, then `to` in the inner WHERE and `from` in the outer one. Office is raised by
    // debits, client by credits, hence the swapped pairs.
    set.params = {memo,
                  side(posting::Side::OfficeDebit),
                  side(posting::Side::OfficeCredit),
                  memo,
                  side(posting::Side::ClientCredit),
                  side(posting::Side::ClientDebit),
                  to,
                  from};
    return set;
}

void forEachMatter(const QString &sql, const platform::db::Params &params, bool withLines,
                   const std::function<void(MatterRecord &)> &each, int extra)
{
    // Holds the matter being gathered. It is empty before the first row and after each hand-over.
    std::optional<MatterRecord> current;
    common::DataConnection.forEachStep(sql, params, [&](const platform::db::RowView &row) {
        const QString number = row.text(0);
        // A new number in column 0 means the matter before it is complete. Rows of one matter that
        // did not stand together would be handed over as two matters.
        if (current && current->number != number) {
            each(*current);
            current.reset();
        }
        if (!current) {
            current = ledger::matterAt(row, 0);
            current->extra = ledger::valuesAt(row, ledger::kMatterColumns, extra);
        }
        // The lines begin after the matter's columns and the extra ones: with two extra columns,
        // at 22. Without lines, further rows of the same matter add nothing.
        if (withLines)
            ledger::addLineAt(*current, row, ledger::kMatterColumns + extra);
    });
    // No change of number follows the last matter, so it is handed over here; a read without rows
    // calls nothing.
    if (current)
        each(*current);
}

void forEachClient(const QString &sql, const platform::db::Params &params, bool withMatters, bool withLines,
                   const std::function<void(ClientRecord &)> &each)
{
    const QStringList &fields = ledger::clientFields();
    // The matter's columns follow the client's directly, at 23, and the lines begin at 43. No
    // extra columns are allowed for between them.
    const int matterAt = static_cast<int>(fields.size());
    static const int willAt = ledger::clientFieldPlaces().value(QStringLiteral("Will"));
    std::optional<ClientRecord> current;
    QString reference;
    common::DataConnection.forEachStep(sql, params, [&](const platform::db::RowView &row) {
        const QString ref = row.text(0);
        // The reference is compared with the one kept from the client's first row, so the read
        // must be ordered by client first.
        if (current && reference != ref) {
            each(*current);
            current.reset();
        }
        if (!current) {
            current.emplace();
            reference = ref;
            current->values.reserve(matterAt);
            for (int i = 0; i < matterAt; ++i)
                current->values.append(row.isNull(i) ? QString() : row.text(i));
            current->will = row.integer(willAt) != 0;
        }
        // The flag is tested first, because a read without matters need not have the column. A
        // Null number is a client with no matter: the client is still handed over, with an empty
        // list.
        if (!withMatters || row.isNull(matterAt))
            return;
        const QString number = row.text(matterAt);
        // Only the last matter is compared, so within a client the rows of one matter must follow
        // one another.
        if (current->matters.isEmpty() || current->matters.back().number != number)
            current->matters.push_back(ledger::matterAt(row, matterAt));
        if (withLines)
            ledger::addLineAt(current->matters.back(), row, matterAt + ledger::kMatterColumns);
    });
    if (current)
        each(*current);
}

QString clientColumns()
{
    QStringList cols;
    for (const QString &f : ledger::clientFields())
        cols << QStringLiteral("c.") + f;
    return cols.join(QStringLiteral(", "));
}

namespace {

// Lowers A to Z only, as SQLite's NOCASE does: "Ab" becomes "ab", but an accented capital stays. A
// full Unicode lowering would join codes that the database keeps apart.
QString codeKey(const QString &code)
{
    QString key = code;
    for (QChar &c : key)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return key;
}

} // namespace

DescriptionCache::DescriptionCache(QString table)
{
    // A table name cannot be bound as a parameter, so the SQL takes the spelling from the list of
    // description tables, and a name not on it throws before any read.
    QString known;
    for (const QString &name : common::codeDescriptionTables())
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            known = name;
    if (known.isEmpty())
        throw platform::runtime::InvalidProcedureCall();
    // Codes that differ only in the case of A to Z share one key, and the description read last
    // stands.
    common::DataConnection.forEachStep(
        QStringLiteral("SELECT Code, Description FROM %1").arg(known), {},
        [this](const platform::db::RowView &row) { known_.insert(codeKey(row.text(0)), row.text(1)); });
}

QString DescriptionCache::of(const QString &code) const
{
    // A code that is empty or only blanks gets a fixed text, while a code not in the table gives
    // an empty one, so callers can tell the two apart.
    if (code.trimmed().isEmpty())
        return QStringLiteral("No code specified");
    return known_.value(codeKey(code));
}

} // namespace clientreports
