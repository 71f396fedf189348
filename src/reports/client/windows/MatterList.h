// The one-line-per-matter lists: a report is its columns, its read and what it prints of a matter, a
// group and the whole; the run reads the matters in one ordered join and prints the groups as the key
// changes between printed lines.
#pragma once

#include "reportout/ReportBounds.h"
#include "reportout/ReportColumns.h"
#include "reports/client/MatterLedger.h"

#include <functional>

namespace clientreports {

struct MatterList
{
    reportout::ReportColumns columns; // headings, widths, alignments
    reportout::SqlConditions where;   // over matters m and their clients c
    QString order;
    QStringList extra;      // columns read after the matter's own (MatterRecord::extra)
    bool withLines = false; // each matter comes with its ledger lines
    QString linesOn;        // which of its lines (linesJoin); none: all of them
    // Joined after the matters and their clients, its values first (a set worked out over every matter
    // in one statement, read in `extra`).
    QString join;
    platform::db::Params joinParams;
    // Before the skip: what the report works out of the matter (a replay of its lines).
    std::function<void(MatterRecord &)> prepare;
    std::function<bool(const MatterRecord &)> skip;
    // The group of a matter; none: no group lines.
    std::function<QString(const MatterRecord &)> key;
    std::function<QStringList(const MatterRecord &)> detail;
    // The sums a matter adds to its group and the whole.
    std::function<QVector<Currency>(const MatterRecord &)> amounts;
    std::function<QStringList(const QString &key, const QVector<Currency> &sums)> groupLine;
    // None: no total line.
    std::function<QStringList(const QVector<Currency> &sums, int listed)> totalLine;
    // After a matter's line (its lines read when `withLines`).
    std::function<void(const MatterRecord &)> after;
    // After the total line (a line of its own, an average).
    std::function<void(reportout::RepPrint &, const QVector<Currency> &sums, int listed)> afterTotal;
    bool totalWhenNone = true; // the total line also when no matter is in the read
    // Of the matter only its number, client and names, fee earner, type, description and balances are read,
    // the rest as Null: a list a line a matter that prints nothing else.
    bool fewColumns = false;
};

// "0.00", a minus before a negative amount.
QString amountText(Currency value);
QString clientName(const MatterRecord &m);

// The column headings, the rows, the group lines and the total into `rep`, which the window has opened
// with its criteria.
void printMatterList(reportout::RepPrint &rep, const MatterList &list);

} // namespace clientreports
