// The column table a report hands to RepPrint before each kind of line: the headings, the texts of the
// line being printed, the widths in hundredths of the width right of the left margin with
// the indent of the first column first, the alignments and the bold flags.
#pragma once

#include "reportout/RepPrint.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <initializer_list>

namespace reportout {

// The widest values of the practice as the reports print them, kept whole: a matter number, a client
// reference, an amount, a date and a code.
inline const QString WidestMatter = QStringLiteral("WWW000000");
inline const QString WidestClient = QStringLiteral("WWW000");
inline const QString WidestAmount = QStringLiteral("-999,999.99");
inline const QString WidestDate = QStringLiteral("00/00/0000");
// A fee earner's, a matter type's or another code of the practice's lists.
inline const QString WidestListCode = QStringLiteral("WWWWWW");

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
    // By column, the widest value it prints: the column is made as wide as that takes, from the
    // descriptions, when the layout is set up. Empty: a text that may be cut.
    QStringList widest;
    // By column, a text a description keeps room for when it gives room to the others.
    QStringList kept;

    int count() const { return static_cast<int>(texts.size()); }
    ReportColumns &headings(const QStringList &list);
    ReportColumns &right(std::initializer_list<int> columns);
    ReportColumns &boldAt(std::initializer_list<int> columns);
    ReportColumns &whole(std::initializer_list<int> columns, const QString &widestValue);
    // Right-aligned amounts, each column as wide as the widest amount.
    ReportColumns &amounts(std::initializer_list<int> columns);
    ReportColumns &keeping(int column, const QString &text);
    // Empties every text, keeping the layout.
    void clear();

    // Setup_Columns with the headings, the columns of whole values widened for them.
    void setUp(RepPrint &rep) const;
    // One row of the texts in the bold flags; the texts are left as printed (cut to their columns).
    void print(RepPrint &rep);
    // One row of `cells` (missing cells empty) in the bold flags.
    void print(RepPrint &rep, const QStringList &cells);
    // The same for a row written out in the call, its cells taken over rather than copied: no list made
    // for it, and no cell's count of references touched on the way in.
    template <std::size_t N> void print(RepPrint &rep, QString (&&cells)[N])
    {
        printTaken(rep, cells, static_cast<qsizetype>(N));
    }

private:
    void printTaken(RepPrint &rep, QString *cells, qsizetype size);
};

// One bold line of `text` across the page, the criteria under a heading or a section's title.
void printBoldLine(RepPrint &rep, const QString &text);

} // namespace reportout
