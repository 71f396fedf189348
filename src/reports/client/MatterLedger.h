// What the client reports read of matters and their lines, read set-based: one ordered join per report,
// handed over a matter (or a client) at a time, and the one replay of a matter's balances from its lines.
#pragma once

#include "platform/db/Values.h"
#include "platform/runtime/Currency.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

namespace platform::db {
class RowView;
}

namespace clientreports {

using platform::runtime::Currency;

struct MatterLine
{
    QDate date;
    qint32 number = 0;
    qint32 subNumber = 0;
    QString reference;
    QString details;
    QString type;
    QString side;
    qint32 billNumber = 0;
    qint16 billStatus = 0;
    Currency net;
    bool isMemo() const;
};

struct MatterRecord
{
    QString number, clientRef, oldRef, feeEarner, code, description, status, memo;
    QString firstName, lastName;
    QDate start, diary, limitation;
    // Null money prints as an empty cell.
    std::optional<Currency> transValue, loanValue, settleValue, budget;
    Currency office, client;
    bool undertaking = false;
    QVector<MatterLine> lines;
    // The columns a read adds after the matter's own, in its order.
    QVector<QVariant> extra;
};

struct ClientRecord
{
    // Every column of Client_Details that clientColumns() names, as text in its order (Null: empty).
    QVector<QString> values;
    bool will = false; // Will, not 0
    QString text(const QString &column) const;
    QVector<MatterRecord> matters;
};

// The office and client balances of a matter as its lines move them: office debits less office credits,
// client credits less client debits (posting::matterMoveOf); a memo line ("MM") moves nothing.
struct MatterReplay
{
    Currency office;
    Currency client;
    void apply(const MatterLine &line);
};

// Every column of Client_Details that a client read takes (c), first in the read.
QString clientColumns();
// The columns a matter read takes (m the matter, c its client) and those of its lines (t, mt).
QString matterColumns();
// The matter that matterColumns() reads from column `at` of a row, into `m`'s own texts (a read of many
// matters into one record need not make and free them at every row); its lines and extra columns untouched.
void readMatter(const platform::db::RowView &row, int at, MatterRecord &m);
QString lineColumns();
// The join that adds each matter's lines (none: one row of Nulls) to a read of matters m; with `onLines`
// only the lines mt it holds for.
QString linesJoin(const QString &onLines = {});
// The lines on the client account, a superset of those the interest replays (it leaves out the memos).
QString clientAccountLines();
// The order that keeps a matter's lines together, in ledger order.
QString linesOrder();

// The matters whose office or client balance fell below zero between the dates: looked at as each new
// date after `from` begins (its first line applied; a matter's very first line begins one too, so a payment
// out before any receipt is caught) and after the last line up to `to`; memo lines move nothing. One
// statement run along every matter's lines on the database, a row a matter found: its number, case-blind,
// as `Had`.
struct MatterSet
{
    QString sql;
    platform::db::Params params;
};
MatterSet mattersHadNegativeBalances(const QDate &from, const QDate &to);

// Runs the read (matters m joined to clients c, with or without their lines) and hands each matter, with
// its lines in ledger order, to `each`; one matter's lines in memory at a time. `extra` columns of the read
// stand between the matter's and the lines'.
void forEachMatter(const QString &sql, const platform::db::Params &params, bool withLines,
                   const std::function<void(MatterRecord &)> &each, int extra = 0);
// The same over clients c, their matters m and their lines: a client at a time.
void forEachClient(const QString &sql, const platform::db::Params &params, bool withMatters, bool withLines,
                   const std::function<void(ClientRecord &)> &each);

// A table's code descriptions for the run, answered as common::Get_Code_Description answers. Every code
// is read when it is made, before the report's own read: a look-up while that read is being stepped would,
// on a server, first fetch the rest of the read's rows into memory.
class DescriptionCache
{
public:
    explicit DescriptionCache(QString table);
    QString of(const QString &code) const;

private:
    QHash<QString, QString> known_; // by the code with its ASCII letters in small, as the codes compare
};

} // namespace clientreports
