// The column table a report hands to RepPrint before each kind of line: the headings, the texts of the
// line being printed, the widths in hundredths of the width right of the left margin with
// the indent of the first column first, the alignments and the bold flags.
#pragma once

#include "reportout/RepPrint.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace reportout {

class ReportColumns
{
public:
    ReportColumns() = default;
    // `widths` holds the indent, then one width per column; every column left-aligned, none bold.
    ReportColumns(std::initializer_list<qint16> widths);

    QStringList names; // the headings: a page break inside these lines repeats them (none: an empty row)
    QStringList texts;
    QList<qint16> widths;
    QList<qint16> justify;
    QList<bool> bold;

    int count() const { return static_cast<int>(texts.size()); }
    ReportColumns &headings(const QStringList &list);
    ReportColumns &right(std::initializer_list<int> columns);
    ReportColumns &boldAt(std::initializer_list<int> columns);
    // Empties every text, keeping the layout.
    void clear();

    // Setup_Columns with the headings.
    void setUp(RepPrint &rep) const;
    // One row of the texts in the bold flags; the texts are left as printed (cut to their columns).
    void print(RepPrint &rep);
    // One row of `cells` (missing cells empty) in the bold flags.
    void print(RepPrint &rep, const QStringList &cells);
};

// One bold line of `text` across the page, the criteria under a heading or a section's title.
void printBoldLine(RepPrint &rep, const QString &text);

} // namespace reportout
