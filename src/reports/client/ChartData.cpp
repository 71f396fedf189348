/*
 * Builds the data behind a bar of code totals. A table of slots is made from the codes on file,
 * grouped SQL reads add their amounts to it, and the table is then sorted and cut down to what a
 * chart can show. The chart kind decides the column grouped by, the read that runs, the wording
 * and the number format. Counts and money travel in the same Currency type, so the format decides
 * at the end how a value is written. Amounts must all be stored before the table is sorted,
 * because storing relies on the slots' first order.
 */
#include "reports/client/ChartData.h"

#include "common/DataConnection.h"
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "platform/runtime/Format.h"
#include "posting/Codes.h"
#include "reports/client/BillFigures.h"

#include <QHash>

#include <algorithm>

namespace clientreports {

using platform::runtime::Currency;

namespace {
namespace charts {

const QString kUnknown = QStringLiteral("Unknown Codes");
const QString kOthers = QStringLiteral("Others");

QString codeColumn(ChartKind kind)
{
    return byFeeEarner(kind) ? QStringLiteral("m.Fee_Earner") : QStringLiteral("m.Description_Code");
}

// The group of the sums, and the code it shows: a code groups case-blind, shown in one spelling.
QString groupOf(ChartKind kind)
{
    return codeColumn(kind) + QStringLiteral(" COLLATE NOCASE");
}

// Rows grouped case-blind may hold several spellings, and the binary MIN picks one of them the
// same way each time: "AB" wins over "ab", as capitals sort first. It serves as a matching key,
// since a matched slot keeps the spelling of the code table. A group without a code gives Null.
QString shownOf(ChartKind kind)
{
    return QStringLiteral("MIN(") + codeColumn(kind) + QStringLiteral(" COLLATE BINARY)");
}

// Each row: a code (Null for none) and an amount.
void storeRows(ChartSlots &table, const QString &sql, const platform::db::Params &params, bool counts)
{
    // With `counts` set, column 1 is a whole number and becomes that many currency units, so a
    // count of 7 can share the slots with money. A Null code turns into an empty one, which
    // store() puts under the unknown codes.
    common::DataConnection.forEachRow(sql, params, [&](const QVector<QVariant> &row) {
        const QString code = row[0].isNull() ? QString() : row[0].toString();
        const Currency amount =
            counts ? Currency::fromUnits(row[1].toLongLong()) : platform::db::currencyOf(row[1]);
        table.store(code, amount);
    });
}

} // namespace charts
} // namespace

QString chartTitle(ChartKind kind)
{
    const QString by = byFeeEarner(kind) ? common::FeeEarnerTerm : common::MatterTypeTerm;
    switch (kind) {
    case ChartKind::MattersByType:
    case ChartKind::MattersByFeeEarner:
        // The plural is made by adding an "s" to the configured term, so the term has to be one
        // that takes it.
        return common::MatterTerm + QStringLiteral("s by ") + by;
    case ChartKind::BillsByType:
    case ChartKind::BillsByFeeEarner:
        return QStringLiteral("Bills by ") + by;
    case ChartKind::CostsByType:
    case ChartKind::CostsByFeeEarner:
        break;
    }
    return common::CostTerm + QStringLiteral(" Payments By ") + by;
}

QString chartFootnote(ChartKind kind)
{
    switch (kind) {
    case ChartKind::MattersByType:
    case ChartKind::MattersByFeeEarner:
        return QStringLiteral("Excludes zero balanced ") + common::MatterTerm + QStringLiteral("s");
    case ChartKind::BillsByType:
    case ChartKind::BillsByFeeEarner:
        return QStringLiteral(
            "Only data from current fin. year included. Gross amount of bill, credit notes deducted.");
    case ChartKind::CostsByType:
    case ChartKind::CostsByFeeEarner:
        break;
    }
    return QStringLiteral("Only data from current financial year included.");
}

// chartLabel() compares this text with "0" to tell a count from money, so a change to the count
// format has to be made there too.
QString chartFormat(ChartKind kind)
{
    return kind == ChartKind::MattersByType || kind == ChartKind::MattersByFeeEarner ? QStringLiteral("0")
                                                                                     : QStringLiteral("0.00");
}

bool byFeeEarner(ChartKind kind)
{
    return kind == ChartKind::MattersByFeeEarner || kind == ChartKind::BillsByFeeEarner ||
           kind == ChartKind::CostsByFeeEarner;
}

ChartSlots::ChartSlots(const QStringList &codes)
{
    // The first slot has no code and no amount. store() steps over it, so it stays at zero and
    // columns() drops it.
    slots_.push_back({});
    for (const QString &code : codes)
        slots_.push_back({code, Currency()});
    slots_.push_back({charts::kUnknown, Currency()});
}

void ChartSlots::store(const QString &code, Currency amount)
{
    // The search leaves out the first and last slots: with codes A and B there are four slots and
    // only indexes 1 and 2 are compared. An empty code therefore cannot land in the blank first
    // slot. If two codes differ only in case, the first takes the amount.
    for (int i = 1; i + 1 < slots_.size(); ++i)
        if (slots_[i].code.compare(code, Qt::CaseInsensitive) == 0) {
            slots_[i].value = slots_[i].value + amount;
            return;
        }
    // The last slot is the one for unknown codes only until sortAndFold() moves the slots about,
    // so nothing may be stored after that.
    slots_.back().value = slots_.back().value + amount;
}

void ChartSlots::sortAndFold()
{
    // The stable sort leaves equal amounts in code order, so the chart comes out the same on each
    // run. Negative amounts sink below the zeros.
    std::stable_sort(slots_.begin(), slots_.end(),
                     [](const ChartSlot &a, const ChartSlot &b) { return a.value > b.value; });
    // Exactly ten slots stay as they are. From eleven on, the nine largest keep their own place
    // and the rest are summed into the tenth: with twelve slots worth 12 down to 1, the last three
    // make "Others" 3 + 2 + 1 = 6. Slots past the eleventh keep their amounts, so a second call
    // would count them again.
    if (slots_.size() >= 11) {
        Currency rest;
        for (int i = 9; i < slots_.size(); ++i)
            rest = rest + slots_[i].value;
        slots_[9] = {charts::kOthers, rest};
        slots_[10].value = Currency();
    }
}

QVector<ChartSlot> ChartSlots::columns() const
{
    QVector<ChartSlot> shown;
    // Stopping at ten keeps out the slots already summed into "Others". Zeros are dropped after
    // the cut, so fewer than ten columns may come back, and a negative total still makes one.
    const int count = slots_.size() >= 10 ? 10 : static_cast<int>(slots_.size());
    for (int i = 0; i < count; ++i)
        if (slots_[i].value != Currency())
            shown.push_back(slots_[i]);
    return shown;
}

ChartSlots readChart(ChartKind kind)
{
    // The codes are read first because the slots must exist before any amount arrives; a code
    // without amounts simply keeps a zero slot.
    QStringList codes;
    common::DataConnection.forEachRow(
        byFeeEarner(kind) ? QStringLiteral("SELECT Code FROM FeeEarners ORDER BY Code COLLATE NOCASE")
                          : QStringLiteral("SELECT Code FROM MatterTypes ORDER BY Code COLLATE NOCASE"),
        {}, [&codes](const QVector<QVariant> &row) { codes << row[0].toString(); });
    ChartSlots table(codes);
    const QString code = charts::codeColumn(kind);
    const QString shown = charts::shownOf(kind);
    const QString group = charts::groupOf(kind);
    // The reads below compare with a strict "greater than", so the transaction with this very
    // number is not part of the year.
    const qint32 yearStart = common::Get_Period_Start_Trans(0);
    using posting::TransType;
    switch (kind) {
    case ChartKind::MattersByType:
    case ChartKind::MattersByFeeEarner:
        // A matter counts if either of its balances is not zero, and the count needs no parameters
        // or year limit.
        charts::storeRows(table,
                          QStringLiteral("SELECT ") + shown +
                              QStringLiteral(", COUNT(*) FROM Matter_Details m WHERE m.Office_Bal <> 0 OR "
                                             "m.Client_Bal <> 0 GROUP BY ") +
                              group,
                          {}, true);
        break;
    case ChartKind::BillsByType:
    case ChartKind::BillsByFeeEarner: {
        // This year's bills, gross, less this year's credit notes against bills.
        charts::storeRows(
            table,
            QStringLiteral("SELECT ") + shown +
                QStringLiteral(
                    ", SUM(b.DisbNet + b.CostsNet + b.DisbVat + b.CostsVat) FROM Bills b JOIN Transactions t "
                    "ON b.TransLink = t.Number AND b.SubLink = t.SubNumber JOIN Matter_Details m ON "
                    "m.Number COLLATE NOCASE = b.MatterRef COLLATE NOCASE WHERE t.Number > ? AND (b.Canceled "
                    "= 0 OR b.Canceled IS "
                    "NULL) AND b.BillNumber >= 0 GROUP BY ") +
                group,
            {yearStart}, false);
        // Each credit-note line of a matter against a bill takes its credit note's price once.
        const QHash<qint64, CreditNotePrice> noteAmounts = creditNotePrices(yearStart);
        // This read is not grouped, so it takes the plain code column and stores row by row. The
        // prices were read with the same year limit; a number not among them would give a price of
        // zeros and change nothing.
        common::DataConnection.forEachRow(
            QStringLiteral("SELECT ") + code +
                QStringLiteral(
                    ", t.Number FROM MatterTrans mt JOIN Transactions t ON mt.TransLink = t.Number "
                    "AND mt.SubLink = t.SubNumber JOIN Matter_Details m ON m.Number COLLATE NOCASE = "
                    "mt.MatterRef COLLATE NOCASE "
                    "WHERE t.Type = ? AND t.Number > ? AND mt.BillNumber > 0"),
            {posting::codeText(TransType::CreditNote), yearStart}, [&](const QVector<QVariant> &row) {
                // Subtracting from a zero amount turns the price negative, so store() lowers the
                // bill total: a code with bills of 120.00 and a note of 20.00 ends at 100.00.
                table.store(row[0].isNull() ? QString() : row[0].toString(),
                            Currency() - noteAmounts.value(row[1].toLongLong()).total());
            });
        break;
    }
    // The LEFT JOIN keeps payments that belong to no bill: their b.Canceled is Null and passes the
    // test. An inner join would lose them.
    case ChartKind::CostsByType:
    case ChartKind::CostsByFeeEarner:
        // This year's cost payments, net and VAT, but those against a bill since cancelled.
        charts::storeRows(
            table,
            QStringLiteral("SELECT ") + shown +
                QStringLiteral(
                    ", SUM(t.Net + t.Vat) FROM MatterTrans mt JOIN Transactions t ON mt.TransLink = "
                    "t.Number AND mt.SubLink = t.SubNumber JOIN Matter_Details m ON m.Number COLLATE NOCASE "
                    "= "
                    "mt.MatterRef COLLATE NOCASE LEFT JOIN Bills b ON b.MatterRef COLLATE NOCASE = "
                    "mt.MatterRef COLLATE NOCASE AND b.BillNumber = "
                    "mt.BillNumber WHERE t.Type = ? AND t.Number > ? AND (b.Canceled IS NULL OR "
                    "b.Canceled = 0) GROUP BY ") +
                group,
            {posting::codeText(TransType::CostPayment), yearStart}, false);
        break;
    }
    table.sortAndFold();
    return table;
}

QString chartLabel(const ChartSlot &slot, ChartKind kind, const QString &description)
{
    // A count was stored as currency units, held in ten-thousandths: raw 70000 divided by 10000
    // prints as 7. Code AB with the description Lease then reads "AB Lease (7)".
    const QString value = chartFormat(kind) == QLatin1String("0")
                              ? QString::number(slot.value.raw() / 10000)
                              : platform::runtime::Format(slot.value, QStringLiteral("0.00"));
    return slot.code + u' ' + description + QStringLiteral(" (") + value + u')';
}

} // namespace clientreports
