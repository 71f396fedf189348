#include "reports/client/MatterLedger.h"

#include "common/DataConnection.h"
#include "common/RecordLookups.h"
#include "posting/Codes.h"

namespace clientreports {

namespace {
namespace ledger {

// Client_Details as the client reports read it, in this order.
const QStringList &clientFields()
{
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

constexpr int kMatterColumns = 20;
constexpr int kLineColumns = 10;

QString text(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

QDate date(const QVariant &v)
{
    return QDate::fromString(text(v).left(10), platform::db::StoredDateFormat);
}

std::optional<Currency> money(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return platform::db::currencyOf(v);
}

MatterRecord matterAt(const QVector<QVariant> &row, int at)
{
    MatterRecord m;
    m.number = text(row[at + 0]);
    m.clientRef = text(row[at + 1]);
    m.oldRef = text(row[at + 2]);
    m.feeEarner = text(row[at + 3]);
    m.code = text(row[at + 4]);
    m.description = text(row[at + 5]);
    m.status = text(row[at + 6]);
    m.memo = text(row[at + 7]);
    m.firstName = text(row[at + 8]);
    m.lastName = text(row[at + 9]);
    m.start = date(row[at + 10]);
    m.diary = date(row[at + 11]);
    m.limitation = date(row[at + 12]);
    m.transValue = money(row[at + 13]);
    m.loanValue = money(row[at + 14]);
    m.settleValue = money(row[at + 15]);
    m.budget = money(row[at + 16]);
    m.office = platform::db::currencyOf(row[at + 17]);
    m.client = platform::db::currencyOf(row[at + 18]);
    m.undertaking = row[at + 19].toLongLong() != 0;
    return m;
}

// A row of a matter without lines (or a line whose transaction is missing) adds none.
void addLineAt(MatterRecord &m, const QVector<QVariant> &row, int at)
{
    if (!row[at + 1].isValid() || row[at + 1].isNull())
        return;
    MatterLine l;
    l.date = date(row[at + 0]);
    l.number = static_cast<qint32>(row[at + 1].toLongLong());
    l.subNumber = static_cast<qint32>(row[at + 2].toLongLong());
    l.reference = text(row[at + 3]);
    l.details = text(row[at + 4]);
    l.type = text(row[at + 5]);
    l.side = text(row[at + 6]);
    l.billNumber = static_cast<qint32>(row[at + 7].toLongLong());
    l.billStatus = static_cast<qint16>(row[at + 8].toLongLong());
    l.net = platform::db::currencyOf(row[at + 9]);
    m.lines.push_back(l);
}

} // namespace ledger
} // namespace

bool MatterLine::isMemo() const
{
    return posting::transTypeOf(type) == posting::TransType::Memo;
}

QString ClientRecord::text(const QString &column) const
{
    return ledger::text(fields.value(column));
}

void MatterReplay::apply(const MatterLine &line)
{
    if (line.isMemo())
        return;
    const posting::MatterMove move = posting::matterMoveOf(posting::sideOf(line.side));
    if (!move.moves)
        return;
    Currency &balance = move.office ? office : client;
    balance = move.raises ? balance + line.net : balance - line.net;
}

QString matterColumns()
{
    return QStringLiteral(
        "m.\"Number\", m.Reference, m.OldRef, m.Fee_Earner, m.Description_Code, m.Description, "
        "m.Status, m.Memo, c.First_Name, c.Last_Name, m.Start_Date, m.Diary_Date, "
        "m.Limitation_Date, m.TransValue, m.LoanValue, m.SettleValue, m.Budget, m.Office_Bal, "
        "m.Client_Bal, m.Undertaking");
}

QString lineColumns()
{
    return QStringLiteral("t.\"Date\", t.\"Number\", t.SubNumber, t.Reference, t.Details, t.Type, "
                          "mt.DebitCredit, mt.BillNumber, mt.BillStatus, t.Net");
}

QString linesJoin()
{
    return QStringLiteral(
        " LEFT JOIN MatterTrans mt ON mt.MatterRef = m.\"Number\""
        " LEFT JOIN Transactions t ON t.\"Number\" = mt.TransLink AND t.SubNumber = mt.SubLink");
}

QString linesOrder()
{
    // The matter line's own copy of its transaction line's date and number: the matter's lines then come
    // out of MatterTrans_Date in ledger order, with no sort of the whole read.
    return QStringLiteral("mt.TransDate, mt.TransLink, mt.SubLink");
}

void forEachMatter(const QString &sql, const platform::db::Params &params, bool withLines,
                   const std::function<void(MatterRecord &)> &each, int extra)
{
    std::optional<MatterRecord> current;
    common::DataConnection.forEachRow(sql, params, [&](const QVector<QVariant> &row) {
        const QString number = ledger::text(row[0]);
        if (current && current->number != number) {
            each(*current);
            current.reset();
        }
        if (!current) {
            current = ledger::matterAt(row, 0);
            current->extra = row.mid(ledger::kMatterColumns, extra);
        }
        if (withLines)
            ledger::addLineAt(*current, row, ledger::kMatterColumns + extra);
    });
    if (current)
        each(*current);
}

void forEachClient(const QString &sql, const platform::db::Params &params, bool withMatters, bool withLines,
                   const std::function<void(ClientRecord &)> &each)
{
    const QStringList &fields = ledger::clientFields();
    const int matterAt = static_cast<int>(fields.size());
    std::optional<ClientRecord> current;
    QString reference;
    common::DataConnection.forEachRow(sql, params, [&](const QVector<QVariant> &row) {
        const QString ref = ledger::text(row[0]);
        if (current && reference != ref) {
            each(*current);
            current.reset();
        }
        if (!current) {
            current.emplace();
            reference = ref;
            for (int i = 0; i < matterAt; ++i)
                current->fields.insert(fields.at(i), row[i]);
        }
        if (!withMatters || !row[matterAt].isValid() || row[matterAt].isNull())
            return;
        const QString number = ledger::text(row[matterAt]);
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
        cols << QStringLiteral("c.\"") + f + QLatin1Char('"');
    return cols.join(QStringLiteral(", "));
}

QString DescriptionCache::of(const QString &code)
{
    const auto found = known_.constFind(code);
    if (found != known_.constEnd())
        return *found;
    const QString description = common::Get_Code_Description(code, table_);
    known_.insert(code, description);
    return description;
}

} // namespace clientreports
