/*
 * Holds the layout and the texts of one kind of report line and passes both to RepPrint. The
 * constructor sizes the per-column lists from the widths, the chained setters fill them, setUp()
 * hands the layout over and the print calls send rows. setUp() has to come before the rows it is
 * for, since the print calls pass texts and bold flags but no widths. The print calls share one
 * list of texts, so a row's cells stay there until the next row or clear() replaces them.
 */
#include "reportout/ReportColumns.h"

#include <algorithm>

namespace reportout {

ReportColumns::ReportColumns(std::initializer_list<qint16> sizes) : widths(sizes)
{
    // The first width is the indent: {0, 60, 40} makes two columns, and an empty list makes none
    // instead of minus one.
    const int n = std::max(0, static_cast<int>(widths.size()) - 1);
    texts = QStringList(n);
    names = QStringList(n);
    justify = QList<qint16>(n, JustifyLeft);
    bold = QList<bool>(n, false);
    widest = QStringList(n);
    kept = QStringList(n);
}

ReportColumns &ReportColumns::headings(const QStringList &list)
{
    for (int i = 0; i < count(); ++i)
        names[i] = i < list.size() ? list.at(i) : QString();
    return *this;
}

ReportColumns &ReportColumns::right(std::initializer_list<int> columns)
{
    // Columns count from 0, as in the other setters, and must be below count().
    for (int c : columns)
        justify[c] = JustifyRight;
    return *this;
}

ReportColumns &ReportColumns::boldAt(std::initializer_list<int> columns)
{
    for (int c : columns)
        bold[c] = true;
    return *this;
}

ReportColumns &ReportColumns::whole(std::initializer_list<int> columns, const QString &widestValue)
{
    for (int c : columns)
        widest[c] = widestValue;
    return *this;
}

ReportColumns &ReportColumns::amounts(std::initializer_list<int> columns)
{
    for (int c : columns) {
        justify[c] = JustifyRight;
        widest[c] = WidestAmount;
    }
    return *this;
}

ReportColumns &ReportColumns::keeping(int column, const QString &text)
{
    kept[column] = text;
    return *this;
}

void ReportColumns::clear()
{
    // A text of its own keeps its buffer for the next row's figure or date.
    for (QString &t : texts)
        if (t.isDetached())
            t.truncate(0);
        else
            t.clear();
}

void ReportColumns::setUp(RepPrint &rep) const
{
    rep.Setup_Whole_Columns(names, widths, widest, justify, static_cast<qint16>(count()), kept);
}

void ReportColumns::print(RepPrint &rep)
{
    rep.DoDetail(texts, bold);
}

namespace {

// A row of a block: the list detached once, and a cell left empty not assigned again.
void setRow(QStringList &texts, const QString *cells, qsizetype size)
{
    QString *to = texts.data();
    const qsizetype count = texts.size();
    const qsizetype given = std::min(size, count);
    for (qsizetype i = 0; i < given; ++i)
        to[i] = cells[i];
    for (qsizetype i = given; i < count; ++i)
        if (!to[i].isNull())
            to[i] = QString();
}

} // namespace

void ReportColumns::print(RepPrint &rep, const QStringList &cells)
{
    setRow(texts, cells.constData(), cells.size());
    rep.DoDetail(texts, bold);
}

void ReportColumns::printTaken(RepPrint &rep, QString *cells, qsizetype size)
{
    // The row's texts go back to the caller's cells, which end with the call.
    QString *to = texts.data();
    const qsizetype count = texts.size();
    const qsizetype given = std::min(size, count);
    for (qsizetype i = 0; i < given; ++i)
        to[i].swap(cells[i]);
    for (qsizetype i = given; i < count; ++i)
        if (!to[i].isNull())
            to[i] = QString();
    rep.DoDetail(texts, bold);
}

void printBoldLine(RepPrint &rep, const QString &text)
{
    // This line's layout takes the place of the one set up before, so a caller needs its own
    // setUp() again before its next row.
    ReportColumns line{0, 100};
    line.boldAt({0});
    line.setUp(rep);
    line.print(rep, {text});
}

} // namespace reportout
