// A report's rows read back from the print-command file: the texts printed on one line of a page, left to
// right, as a reader of the page sees them.
#pragma once

#include "reportout/PrintFile.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace testsupport {

struct PrintedRow
{
    int page = 0;
    QStringList cells;
    QVector<int> xs; // where each cell starts, in twips
    bool has(const QString &text) const { return cells.contains(text); }
    // A cell starting so (a text its column cut), or one the prefix starts with, of eight characters or more.
    bool starts(const QString &prefix) const
    {
        return std::any_of(cells.begin(), cells.end(), [&](const QString &c) {
            return c.size() >= 8 && (c.startsWith(prefix) || prefix.startsWith(c));
        });
    }
    // The cell after the one holding `label`.
    QString after(const QString &label) const
    {
        const qsizetype at = cells.indexOf(label);
        return at >= 0 && at + 1 < cells.size() ? cells.at(at + 1) : QString();
    }
    // Every cell after the one holding `label`.
    QStringList following(const QString &label) const
    {
        const qsizetype at = cells.indexOf(label);
        return at >= 0 ? cells.mid(at + 1) : QStringList();
    }
    // The cells that hold text (a total row prints only those).
    QStringList filled() const
    {
        QStringList texts;
        for (const QString &c : cells)
            if (!c.isEmpty())
                texts << c;
        return texts;
    }
};

enum class EmptyCells {
    Kept,
    Dropped,        // a cell of no text is left out; the row stays, though it may be empty
    DroppedTrimmed, // texts trimmed, a blank cell and then a row of none left out: a row reads as it shows
};

inline QVector<PrintedRow> printedRows(EmptyCells empty = EmptyCells::Kept)
{
    std::map<std::pair<int, int>, std::vector<std::pair<int, QString>>> byLine;
    for (const reportout::PrintRecord &r : reportout::readPrintFile())
        if (r.kind == reportout::KindText)
            byLine[{r.page, r.y}].push_back({r.x, r.text});
    QVector<PrintedRow> rows;
    for (auto &[at, cells] : byLine) {
        std::stable_sort(cells.begin(), cells.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        PrintedRow row;
        row.page = at.first;
        for (const auto &[x, text] : cells) {
            const QString shown = empty == EmptyCells::DroppedTrimmed ? text.trimmed() : text;
            if (empty != EmptyCells::Kept && shown.isEmpty())
                continue;
            row.cells << shown;
            row.xs << x;
        }
        if (empty == EmptyCells::DroppedTrimmed && row.cells.isEmpty())
            continue;
        rows.push_back(row);
    }
    return rows;
}

// The first row holding the text in one of its cells (an empty row when none does), and how many do.
inline PrintedRow rowWith(const QVector<PrintedRow> &rows, const QString &text)
{
    for (const PrintedRow &r : rows)
        if (r.has(text))
            return r;
    return {};
}
inline int rowsWith(const QVector<PrintedRow> &rows, const QString &text)
{
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [&](const PrintedRow &r) { return r.has(text); }));
}

} // namespace testsupport
