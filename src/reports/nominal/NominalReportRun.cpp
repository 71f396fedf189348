/*
 * Turns report periods into ranges of transaction numbers, weighs a nominal line by its account's
 * type in C++ and as SQL, and streams listing rows read by column name. The shorter periodRange
 * reads the period starts from PeriodicDetails and hands them to the longer one, which holds the
 * rules for the year's start and for open periods. The remaining helpers are independent of each
 * other and keep no state.
 */
#include "reports/nominal/NominalReportRun.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "nominal/Chart.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"

#include <algorithm>
#include <map>

namespace nominalreports {

using platform::runtime::Currency;

TransRange periodRange(int from, int to, YearStart start, const std::function<qint64(int)> &startOf)
{
    TransRange range;
    range.from = startOf(from - 1);
    // With startOf(0) = 500, a range from period 1 begins at 500, or at 501 when the opening
    // balance transaction is to be left out. Later periods are not affected.
    if (from <= 1 && start == YearStart::AfterOpening)
        range.from = startOf(0) + 1;
    range.to = startOf(to);
    // Left at 0, the upper bound of an open period would make the range empty.
    if (range.to == 0)
        range.to = kOpenPeriodEnd;
    return range;
}

TransRange periodRange(int from, int to, YearStart start)
{
    std::map<int, qint64> starts;
    platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral(
            "SELECT PeriodNumber, TransNumber FROM PeriodicDetails WHERE PeriodNumber IN (?, ?, ?)"),
        {0, from - 1, to});
    for (; !rs.eof(); rs.moveNext())
        starts[static_cast<int>(rs.integer(QStringLiteral("PeriodNumber")))] =
            rs.integer(QStringLiteral("TransNumber"));
    return periodRange(from, to, start, [&starts](int period) {
        // A period without a row counts as 0, just like an open one.
        const auto at = starts.find(period);
        return at == starts.end() ? qint64(0) : at->second;
    });
}

Currency lineAmount(const QString &transType, Currency net, Currency vat)
{
    return nominal::amountForTransType(transType.trimmed().toUpper(), net, vat);
}

QString lineAmountSql(const QString &transType, const QString &net, const QString &vat,
                      const QString &signedBy)
{
    // Upper-cased so that the kind matches as the accounts' own column compares it.
    const QString amount = QStringLiteral("(CASE UPPER(%1) WHEN 'N' THEN COALESCE(%2, 0) WHEN 'V' THEN "
                                          "COALESCE(%3, 0) WHEN 'G' THEN COALESCE(%2, 0) + COALESCE(%3, 0) "
                                          "ELSE 0 END)")
                               .arg(transType, net, vat);
    if (signedBy.isEmpty())
        return amount;
    // The side is a folded column (platform/db/OneCaseTexts.h): compared case-blind on both engines.
    return QStringLiteral("(CASE %1 COLLATE NOCASE WHEN 'D' COLLATE NOCASE THEN %2 WHEN 'C' COLLATE NOCASE "
                          "THEN -%2 ELSE 0 END)")
        .arg(signedBy, amount);
}

QString periodColumn(datafiles::NominalPeriod kind, int period)
{
    const QString name = datafiles::periodColumn(kind, period);
    if (name.isEmpty())
        throw platform::runtime::InvalidProcedureCall();
    return name;
}

int Line::at(const QString &column) const
{
    return platform::db::requiredColumnIndex(columns_, column);
}

void forEachLine(const QString &sql, const platform::db::Params &params, const QStringList &columns,
                 const std::function<void(const Line &line)> &line)
{
    common::DataConnection.forEachStep(sql, params, [&](const platform::db::RowView &row) {
        // The Line only refers to the row and the column names, so a callback must copy what it
        // wants to keep.
        const Line one(row, columns);
        line(one);
    });
}

int periodLimit(int currentPeriod)
{
    // Periods 13 and 14 give 12, and 0 gives 1.
    return std::clamp(currentPeriod, 1, 12);
}

bool periodsReadable(int currentPeriod)
{
    return currentPeriod <= 13;
}

} // namespace nominalreports
