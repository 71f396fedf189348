// The invoice page engine: rows in columns at the caller's font sizes, no headings and no automatic page
// breaks; the caller asks whether a text fits and whether the page has room, and turns the pages. Every
// record is display only, so an invoice never reaches a CSV file.
#pragma once

#include "reportout/PageLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace reportout {

class AdvPrint
{
public:
    platform::printer::MeasuringSurface *PrintObj = nullptr;
    QString PrintFont = QStringLiteral("Arial");
    qint16 LeftMargin = 0;
    qint16 RightMargin = 0; // kept; takes no part in the layout
    qint16 Orientation = 1;
    qint16 MaxPage = 0;
    // Where the file goes; empty: the per-user PriTemp.fso, as the folders stand when the report starts.
    QString PrintFilePath;

    AdvPrint();
    ~AdvPrint();
    AdvPrint(const AdvPrint &) = delete;
    AdvPrint &operator=(const AdvPrint &) = delete;

    void SetupPage();
    // Texts too wide for their column are cut, in ColDetail too; empty cells write nothing.
    void DoDetail(QStringList &ColDetail, const QList<bool> &ColBold, qint16 FontSize);
    void DoTotal(const QStringList &ColDetail, qint16 FontSize);
    // Column indexes Size directly: 1 is the first column's share.
    bool Will_It_Fit(const QString &TextLine, qint16 Column, qint16 FontSize, bool BoldPrint);
    bool Is_The_End_Nigh(float SpaceNeeded) const;
    void Skip_Y(float Distance);
    // A negative NumCols copies nothing (rows then write nothing); above 12, or arrays that do not reach
    // NumCols, LayoutError.
    void Setup_Columns(const QList<qint16> &Size, const QList<qint16> &Justify, qint16 NumCols);
    void Next_Page();
    void EndPrint();

private:
    platform::printer::MeasuringSurface &surface() const;

    layout::PageRun run_;
};

} // namespace reportout
