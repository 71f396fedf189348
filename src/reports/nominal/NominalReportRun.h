// What the nominal, VAT and bank reports share beyond the report run: the transaction numbers of a range
// of periods, the amount a nominal line carries on its account, the period columns of Nominal by name,
// and the period a report may reach.
#pragma once

#include "datafiles/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Values.h"
#include "platform/runtime/Currency.h"

#include <QString>

#include <functional>

namespace nominalreports {

// Where a range starting at period 1 begins: with the year's opening-balance transaction, or after it
// (the listings, which would otherwise show the whole opening balance as one transaction).
enum class YearStart { WithOpening, AfterOpening };

// The transactions numbered from <= number < to.
struct TransRange
{
    qint64 from = 0;
    qint64 to = 0;
    bool operator==(const TransRange &) const = default;
};

// Stands for "no upper bound" while the last period of a range is still open.
inline constexpr qint64 kOpenPeriodEnd = 999999999;

// The range of periods `from` to `to`: N(from - 1) up to N(to), N(p) being the number that was next when
// period p closed (0 while it is open: no upper bound). `startOf` gives N(p).
TransRange periodRange(int from, int to, YearStart start, const std::function<qint64(int)> &startOf);
// The same from PeriodicDetails, in one read.
TransRange periodRange(int from, int to, YearStart start);

// The amount of a nominal line on an account of this TransType: "N" the net, "V" the VAT, "G" both, any
// other nothing.
platform::runtime::Currency lineAmount(const QString &transType, platform::runtime::Currency net,
                                       platform::runtime::Currency vat);
// The same as an SQL expression over fixed column names (the account's TransType, the line's net and VAT);
// `signedBy`, when given, is the line's DebitCredit column: a "D" line adds, a "C" line subtracts, any other
// counts nothing.
QString lineAmountSql(const QString &transType, const QString &net, const QString &vat,
                      const QString &signedBy = {});

// The name of the Nominal column of period 1 to 12 of a kind ("Period3", "Budget3", "LastYear3"); a
// period outside 1 to 12 throws, so no other name reaches a statement.
QString periodColumn(datafiles::NominalPeriod kind, int period);

// One row of a listing read by the names of the statement's columns, as a one-row recordset reads it, but
// straight from the statement: no value is copied that the listing does not ask for.
class Line
{
public:
    Line(const platform::db::RowView &row, const QStringList &columns) : row_(row), columns_(columns) {}
    bool isNull(const QString &column) const { return row_.isNull(at(column)); }
    QString text(const QString &column) const { return row_.text(at(column)); }
    qint64 integer(const QString &column) const { return row_.integer(at(column)); }
    QDate date(const QString &column) const { return row_.date(at(column)); }
    platform::runtime::Currency currency(const QString &column) const { return row_.currency(at(column)); }
    QVariant value(const QString &column) const { return row_.value(at(column)); }

private:
    int at(const QString &column) const; // DbError when the statement has no such column
    const platform::db::RowView &row_;
    const QStringList &columns_;
};

// Streams the rows of a listing one at a time, each read by the names of `columns` (the statement's own,
// in its order), so a listing of any length holds one row.
void forEachLine(const QString &sql, const platform::db::Params &params, const QStringList &columns,
                 const std::function<void(const Line &line)> &line);

// The highest period a period box accepts: the current period, at most 12.
int periodLimit(int currentPeriod);
// Whether a report over closed periods may run: not while a year end runs (period 14).
bool periodsReadable(int currentPeriod);

} // namespace nominalreports
