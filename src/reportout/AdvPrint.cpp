/*
 * Lays out pages row by row, measuring on the surface in PrintObj and recording through run_,
 * which holds the print file, the page number, the column grid and the twips per share. SetupPage
 * comes before rows and fit tests, because it opens the file and works out the share from
 * LeftMargin; the grid from Setup_Columns must be there by then too. Font settings stay on the
 * surface from one call to the next.
 */
#include "reportout/AdvPrint.h"

namespace reportout {

namespace {

constexpr double DocumentPoints = 10;
// A text must leave this much of its column free to count as fitting.
constexpr double FitReserve = 250;

} // namespace

AdvPrint::AdvPrint()
    : run_(MarkDisplay, layout::PageRun::EmptyCells::Left,
           QStringLiteral("The document has not been started."))
{
}

AdvPrint::~AdvPrint() = default;

platform::printer::MeasuringSurface &AdvPrint::surface() const
{
    return layout::surfaceOf(PrintObj);
}

void AdvPrint::SetupPage()
{
    run_.start(surface(), PrintFilePath, PrintFont, DocumentPoints, Orientation, LeftMargin);
    Next_Page();
}

void AdvPrint::DoDetail(QStringList &ColDetail, const QList<bool> &ColBold, qint16 FontSize)
{
    run_.requireRow(ColDetail.size());
    run_.requireRow(ColBold.size());
    auto &s = surface();
    s.setFontSize(FontSize);
    run_.detailRow(s, LeftMargin, ColDetail, ColBold);
}

void AdvPrint::DoTotal(const QStringList &ColDetail, qint16 FontSize)
{
    run_.requireRow(ColDetail.size());
    auto &s = surface();
    s.setFontSize(FontSize);
    run_.totalRow(s, LeftMargin, ColDetail, true);
}

// Allows the text width that a detail row has, less FitReserve: 10 shares of 100 twips give (10 -
// 2) * 100 - 250 = 550.
bool AdvPrint::Will_It_Fit(const QString &TextLine, qint16 Column, qint16 FontSize, bool BoldPrint)
{
    if (Column < 0 || Column > MaxColumns)
        throw LayoutError();
    auto &s = surface();
    s.setFontSize(FontSize);
    s.setFontBold(BoldPrint);
    return s.textWidth(TextLine) <=
           (run_.grid.size.at(Column) - 2) * static_cast<double>(run_.unit) - FitReserve;
}

bool AdvPrint::Is_The_End_Nigh(float SpaceNeeded) const
{
    return layout::passesFoot(surface(), static_cast<double>(SpaceNeeded) * TwipsPerCm);
}

// A gap that would pass the foot turns the page and is dropped, so the new page starts at 0.
void AdvPrint::Skip_Y(float Distance)
{
    auto &s = surface();
    if (!run_.skipDown(s, Distance)) {
        s.cls();
        Next_Page();
    }
}

void AdvPrint::Setup_Columns(const QList<qint16> &Size, const QList<qint16> &Justify, qint16 NumCols)
{
    if (NumCols > MaxColumns || (NumCols >= 0 && (Size.size() <= NumCols || Justify.size() <= NumCols)))
        throw LayoutError();
    layout::Grid &grid = run_.grid;
    grid.count = NumCols;
    // Entry 0 is the space before the first column, so NumCols columns need NumCols + 1 entries:
    // sizes 5, 40, 55 start the columns at shares 5 and 45.
    for (int i = 0; i <= NumCols; ++i) {
        grid.size[i] = Size.at(i);
        grid.justify[i] = Justify.at(i);
    }
}

void AdvPrint::Next_Page()
{
    ++run_.page;
    surface().setCurrentY(0);
}

void AdvPrint::EndPrint()
{
    MaxPage = run_.end();
}

} // namespace reportout
