/*
 * Lays a tabular report out on a measuring surface and records its texts and rules for the
 * print-command file. The two go in step: positions for the file are taken from the surface, and
 * printing on the surface moves the position on. DoHeader starts the run, which holds the page
 * count and the column grid, and heads the first page; column headings, rows, totals and line
 * breaks follow, checking the height left before they print and going through newPage when it is
 * too small. EndPrint ends the run and sets MaxPage.
 */
#include "reportout/RepPrint.h"

#include "platform/os/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Currency.h"

#include <algorithm>
#include <cmath>

namespace reportout {

namespace {

constexpr double RowPoints = 8;
// The smallest font a layout's rows shrink to for their whole values.
constexpr double LeastRowPoints = 6;
// Heading texts on the right start this far from the right edge of the printable area.
constexpr double HeadingRight = 2000;
constexpr int SeparatorLength = 103;

} // namespace

RepPrint::RepPrint()
    : rowPoints_(RowPoints),
      run_(MarkCsv, layout::PageRun::EmptyCells::Written, QStringLiteral("The report has not been started."))
{
}

RepPrint::~RepPrint() = default;

platform::printer::MeasuringSurface &RepPrint::surface() const
{
    return layout::surfaceOf(PrintObj);
}

void RepPrint::writeText(double x, double y, const QString &text)
{
    run_.writeText(surface(), x, y, text);
}

void RepPrint::writeRule(double x, double y, double length)
{
    run_.writeRule(surface(), x, y, length);
}

bool RepPrint::passesBottom(double height) const
{
    return layout::passesFoot(surface(), height);
}

// DoColumnHeader itself passes false when it runs out of room; with true the two would call each
// other again.
void RepPrint::newPage(bool withColumnHeadings)
{
    surface().cls();
    DoPageNumber();
    if (withColumnHeadings)
        DoColumnHeader();
}

// The public settings handed to start (path, font, orientation, margin) must be set before this
// call. Clearing the date makes a second report on the same object take the day anew.
void RepPrint::DoHeader()
{
    date_.clear();
    run_.start(surface(), PrintFilePath, PrintFont, RowPoints, Orient, LeftMargin);
    DoPageNumber();
}

void RepPrint::DoPageNumber()
{
    auto &s = surface();
    // Counted before the PageNumbers test, so pages without a printed heading still get their
    // number and start at the top.
    ++run_.page;
    s.setCurrentX(0);
    s.setCurrentY(0);
    if (!PageNumbers)
        return;
    if (run_.page == 1 && !Title1.isEmpty()) {
        s.setFontSize(6);
        s.setFontBold(false);
        writeText(LeftMargin, 0, QStringLiteral("Year's OB date: ") + OpeningBalDate);
        s.setFontSize(10);
        s.setFontBold(true);
        const double width = s.textWidth(Title1);
        // Centres the name: a width of 3000 on a page of 11000 starts at 4000.
        const double x = s.scaleWidth() / 2 - width / 2;
        writeText(x, 0, Title1);
        s.setCurrentX(x);
        s.setCurrentY(0);
        s.print(Title1);
        writeRule(x, s.currentY(), width);
        s.setCurrentY(s.currentY() + 40);
    }
    // 0 on later pages, below the firm's name and its rule on the first; page number, date and
    // title all hang from it.
    const double top = s.currentY();
    const double right = s.scaleWidth() - HeadingRight;

    s.setFontSize(RowPoints);
    s.setFontBold(true);
    writeText(right, top, QStringLiteral("Page Num: "));
    s.setCurrentX(right);
    s.setCurrentY(top);
    // The surface gets four blanks where the file's text has one. The number thus starts three
    // blanks further right, which is the room the printer replay needs for the three blanks it
    // prints before a text; otherwise they would cover the label's end.
    s.print(QStringLiteral("Page Num:    "), true);
    s.setFontBold(false);
    const QString number = QString::number(run_.page);
    writeText(s.currentX(), top, QLatin1Char(' ') + number);
    s.print(number);

    s.setFontBold(true);
    const double dateY = s.currentY();
    writeText(right, dateY, QStringLiteral("Date: "));
    s.setCurrentX(right);
    s.print(QStringLiteral("Date:    "), true);
    s.setFontBold(false);
    // Taken once a report: asking the clock at every page read the time zone's file each time.
    if (date_.isEmpty())
        date_ = platform::os::today().toString(QStringLiteral("dd/MM/yyyy"));
    const QString &date = date_;
    writeText(s.currentX(), dateY,
              PeriodNumber != 0
                  ? date + QStringLiteral("  (") + QString::number(PeriodNumber) + QLatin1Char(')')
                  : date);
    s.print(date);

    // Printed last, back at the top, so that the body of the page starts 80 below the large title
    // and not below the date line.
    s.setFontSize(16);
    s.setFontBold(true);
    writeText(LeftMargin, top, Title);
    s.setCurrentX(LeftMargin);
    s.setCurrentY(top);
    s.print(Title);
    s.setFontSize(RowPoints);
    s.setCurrentY(s.currentY() + 80);
}

void RepPrint::Setup_Columns(const QStringList &ColumnNames, const QList<qint16> &Size,
                             const QList<qint16> &Justify, qint16 NumCols)
{
    // Size needs one entry more than there are columns, since column k takes its width from Size[k
    // + 1]. The test comes before any change, so a refused call leaves the former layout in place.
    if (NumCols < 0 || NumCols > MaxColumns || Size.size() <= NumCols || ColumnNames.size() < NumCols ||
        Justify.size() < NumCols)
        throw LayoutError();
    // Back to the normal size at every set-up; Setup_Whole_Columns therefore sets its own size
    // after calling this.
    rowPoints_ = RowPoints;
    layout::Grid &grid = run_.grid;
    grid.count = NumCols;
    // Set up again at every matter's block: each list is detached once, not at every column.
    QString *headings = headings_.data();
    qint16 *sizes = grid.size.data();
    qint16 *justify = grid.justify.data();
    // Runs over all positions, not just NumCols, so that going from eight columns to five leaves
    // nothing of the last three.
    for (int i = 0; i <= MaxColumns; ++i) {
        if (i < ColumnNames.size() && i <= NumCols)
            headings[i] = ColumnNames.at(i);
        else if (!headings[i].isNull())
            headings[i] = QString();
        sizes[i] = i <= NumCols ? Size.at(i) : 0;
        justify[i] = i < Justify.size() && i <= NumCols ? Justify.at(i) : JustifyLeft;
    }
}

void RepPrint::Setup_Whole_Columns(const QStringList &ColumnNames, const QList<qint16> &Size,
                                   const QStringList &Widest, const QList<qint16> &Justify, qint16 NumCols,
                                   const QStringList &Kept)
{
    if (!PrintObj || !(run_.unit > 0)) {
        Setup_Columns(ColumnNames, Size, Justify, NumCols);
        return;
    }
    auto &s = surface();
    // Measured widths hold for one surface only, so another one empties the store.
    if (wholeSurface_ != &s) {
        wholeLayouts_.clear();
        wholeSurface_ = &s;
    }
    // The key covers whatever the measuring depends on; weight is missing because the measuring
    // sets it itself. A match skips all measuring.
    for (const WholeLayout &known : wholeLayouts_)
        if (known.count == NumCols && known.unit == run_.unit && known.font == s.fontName() &&
            known.size == Size && known.names == ColumnNames && known.widest == Widest &&
            known.justify == Justify && known.kept == Kept) {
            Setup_Columns(ColumnNames, known.widths, Justify, NumCols);
            rowPoints_ = known.rows;
            return;
        }
    // The set-up can happen in the middle of a page, so the surface's font state is put back after
    // measuring.
    const double points = s.fontSize();
    const bool bold = s.fontBold();
    s.setFontBold(false);
    QList<qint16> widths;
    double rows = RowPoints;
    // Tries 8, 7 and then 6 points and keeps the first size whose shares add up to 102 or less; at
    // 6 the result is taken even if they do not.
    for (;; --rows) {
        s.setFontSize(rows);
        // A description keeps the room of its heading, which is printed whole over it, and of its text kept.
        QList<qint16> least(NumCols, 0);
        // Setup_Columns has not checked the lists yet, hence the bound on Size and value(), which
        // gives an empty text for a missing entry.
        for (int k = 0; k < NumCols && k + 1 < Size.size(); ++k) {
            s.setFontBold(true);
            double need = s.textWidth(ColumnNames.value(k));
            s.setFontBold(false);
            need = std::max(need, s.textWidth(Kept.value(k)));
            // Width needed in grid units, rounded up, plus 2, but never above the share asked for:
            // 1000 at a unit of 110 gives 10 + 2 = 12, so a share of 20 may shrink to 12 and one
            // of 11 stays 11.
            least[k] = static_cast<qint16>(std::min<double>(Size.at(k + 1), std::ceil(need / run_.unit) + 2));
        }
        widths = layout::widenedForValues(s, run_.unit, Size, Widest, Justify, least);
        int shares = 0;
        for (int i = 0; i <= NumCols && i < widths.size(); ++i)
            shares += widths.at(i);
        // The last column's two empty shares may lie past the edge.
        if (shares <= 102 || rows <= LeastRowPoints)
            break;
    }
    s.setFontSize(points);
    s.setFontBold(bold);
    Setup_Columns(ColumnNames, widths, Justify, NumCols);
    rowPoints_ = rows;
    // A handful of layouts a report; a report that makes new ones without end keeps the latest.
    constexpr qsizetype KeptLayouts = 16;
    // The oldest layout goes first, as new ones are added at the end.
    if (wholeLayouts_.size() >= KeptLayouts)
        wholeLayouts_.removeFirst();
    wholeLayouts_.append(
        {s.fontName(), run_.unit, ColumnNames, Size, Widest, Justify, NumCols, Kept, widths, rows});
}

void RepPrint::DoColumnHeader()
{
    auto &s = surface();
    s.setFontSize(rowPoints_);
    s.setFontBold(true);
    if (passesBottom(2 * s.textHeight()))
        newPage(false);
    const layout::Grid &grid = run_.grid;
    for (int k = 0; k < grid.count; ++k) {
        const QString &heading = headings_.at(k);
        const double width = s.textWidth(heading);
        const double x = grid.placed(k, LeftMargin, run_.unit, width);
        // Printing a heading moves the position down to where its rule belongs; going back to the
        // saved height afterwards keeps the next column's heading on the same line.
        const double saved = s.currentY();
        writeText(x, saved, heading);
        s.setCurrentX(x);
        s.printMeasured(heading, width, false);
        if (!heading.isEmpty())
            writeRule(grid.start(k, LeftMargin, run_.unit), s.currentY(), grid.textArea(k, run_.unit));
        s.setCurrentY(saved);
    }
    s.setFontBold(false);
    s.print();
    s.setCurrentY(s.currentY() + 50);
}

void RepPrint::DoDetail(QStringList &ColDetail, const QList<bool> &ColBold)
{
    // Both lists are checked before the page break, so a row of the wrong length cannot start a
    // page.
    run_.requireRow(ColDetail.size());
    run_.requireRow(ColBold.size());
    auto &s = surface();
    s.setFontSize(rowPoints_);
    if (passesBottom(s.textHeight()))
        newPage(true);
    run_.detailRow(s, LeftMargin, ColDetail, ColBold);
}

void RepPrint::doTotalRow(const QStringList &ColDetail, bool ruleBelow)
{
    run_.requireRow(ColDetail.size());
    auto &s = surface();
    s.setFontSize(rowPoints_);
    // Room for two lines is asked with or without the rule below, so totals and subtotals break at
    // the same height.
    if (passesBottom(2 * s.textHeight()))
        newPage(true);
    run_.totalRow(s, LeftMargin, ColDetail, ruleBelow);
}

void RepPrint::DoTotal(const QStringList &ColDetail)
{
    doTotalRow(ColDetail, true);
}

void RepPrint::DoSubTotal(const QStringList &ColDetail)
{
    doTotalRow(ColDetail, false);
}

void RepPrint::DoLineBreak()
{
    auto &s = surface();
    s.setFontSize(rowPoints_);
    // Near the foot the new page takes the place of the separator, which is then not printed at
    // all.
    if (passesBottom(2 * s.textHeight())) {
        newPage(true);
        return;
    }
    s.setFontBold(false);
    // A matter's block ends in one: made and measured once a size.
    static const QString separator(SeparatorLength, QLatin1Char('='));
    // Measured again only when size or font name changes; the weight needs no test, being set to
    // normal just above.
    if (separatorPoints_ != rowPoints_ || separatorFont_ != s.fontName()) {
        separatorWidth_ = s.textWidth(separator);
        separatorPoints_ = rowPoints_;
        separatorFont_ = s.fontName();
    }
    writeText(LeftMargin, s.currentY(), separator);
    s.setCurrentX(LeftMargin);
    s.printMeasured(separator, separatorWidth_, false);
    s.print();
}

void RepPrint::Skip_Y(float Distance)
{
    if (!run_.skipDown(surface(), Distance))
        newPage(true);
}

qint32 RepPrint::Get_CurrentY() const
{
    return platform::runtime::CLng(surface().currentY());
}

void RepPrint::EndPrint()
{
    // MaxPage is filled in only here, so it does not follow the page count while the report runs.
    MaxPage = run_.end();
}

} // namespace reportout
