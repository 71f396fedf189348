// What the client charts show: matters, bills or cost payments of the practice by matter type or fee
// earner, summed by grouped reads, in code slots with "Unknown Codes" for codes not on file, ordered
// largest first and folded into "Others" past the tenth.
#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <QVector>

namespace clientreports {

enum class ChartKind {
    MattersByType,
    BillsByType,
    CostsByType,
    MattersByFeeEarner,
    BillsByFeeEarner,
    CostsByFeeEarner
};

struct ChartSlot
{
    QString code;
    platform::runtime::Currency value;
};

// The kind's list text, footnote and number format.
QString chartTitle(ChartKind kind);
QString chartFootnote(ChartKind kind);
QString chartFormat(ChartKind kind);
bool byFeeEarner(ChartKind kind);

// The slot table: slot 0 empty, then every code of the table in code order, then "Unknown Codes". Each
// amount adds to its code's slot whatever its sign; a code not on file (or none) adds to the last.
class ChartSlots
{
public:
    explicit ChartSlots(const QStringList &codes);
    void store(const QString &code, platform::runtime::Currency amount);
    // Largest first; past the tenth slot the rest fold into "Others".
    void sortAndFold();
    // The slots that make the chart's columns (at most ten), zeros left out.
    QVector<ChartSlot> columns() const;
    const QVector<ChartSlot> &all() const { return slots_; }

private:
    QVector<ChartSlot> slots_;
};

// The chart's slots as the kind reads them from the data file.
ChartSlots readChart(ChartKind kind);

// A column's legend label: the code, a blank, its description, and the value in brackets.
QString chartLabel(const ChartSlot &slot, ChartKind kind, const QString &description);

} // namespace clientreports
