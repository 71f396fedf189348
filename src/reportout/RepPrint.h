// The report page engine: lays a tabular report out page by page on a measuring surface (page headings,
// column headings, rows, totals, automatic page breaks) and writes every text and line to the print-command
// file, which the outputs replay.
#pragma once

#include "reportout/PageLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace reportout {

class RepPrint
{
public:
    platform::printer::MeasuringSurface *PrintObj = nullptr;
    QString PrintFont = QStringLiteral("Arial");
    qint32 LeftMargin = 0;
    qint32 RightMargin = 0; // kept; the grid ends at the right edge of the printable area
    QString Title1;         // the firm's name, first page only
    QString Title;
    QString OpeningBalDate;
    qint16 Orient = 1;
    qint16 MaxPage = 0;
    bool PageNumbers = true;
    qint16 PeriodNumber = 0;
    // Where the file goes; empty: the per-user PriTemp.fso, as the folders stand when the report starts.
    QString PrintFilePath;

    RepPrint();
    ~RepPrint();
    RepPrint(const RepPrint &) = delete;
    RepPrint &operator=(const RepPrint &) = delete;

    void DoHeader();
    void DoColumnHeader();
    // Texts too wide for their column are cut, in ColDetail too.
    void DoDetail(QStringList &ColDetail, const QList<bool> &ColBold);
    void DoTotal(const QStringList &ColDetail);
    void DoSubTotal(const QStringList &ColDetail);
    void DoLineBreak();
    void EndPrint();
    // Size needs positions 0 to NumCols, ColumnNames and Justify 0 to NumCols - 1; NumCols 0 to 12.
    // LayoutError otherwise.
    void Setup_Columns(const QStringList &ColumnNames, const QList<qint16> &Size,
                       const QList<qint16> &Justify, qint16 NumCols);
    // Setup_Columns with the columns given a widest value (by column in `Widest`) as wide as that is in the
    // rows' font, the descriptions giving the room down to the width of their headings and of their texts
    // in `Kept` (by column). When even so the values cannot all be whole across the page, the rows of this
    // layout print in the largest smaller font that lets them (not below 6 points). Before the report has
    // started, Setup_Columns as given.
    void Setup_Whole_Columns(const QStringList &ColumnNames, const QList<qint16> &Size,
                             const QStringList &Widest, const QList<qint16> &Justify, qint16 NumCols,
                             const QStringList &Kept = {});
    void DoPageNumber();
    void Skip_Y(float Distance);
    qint32 Get_CurrentY() const;

private:
    void writeText(double x, double y, const QString &text);
    void writeRule(double x, double y, double length);
    platform::printer::MeasuringSurface &surface() const;
    bool passesBottom(double height) const;
    void newPage(bool withColumnHeadings);
    void doTotalRow(const QStringList &ColDetail, bool ruleBelow);

    // A layout worked out by Setup_Whole_Columns: a report sets up the same few layouts at every matter
    // or client, and measuring them again cost a tenth of a listing.
    struct WholeLayout
    {
        QString font;
        float unit = 0;
        QStringList names;
        QList<qint16> size;
        QStringList widest;
        QList<qint16> justify;
        qint16 count = 0;
        QStringList kept;
        QList<qint16> widths;
        double rows = 0;
    };

    QStringList headings_ = QStringList(MaxColumns + 1);
    QString date_;     // the report's date on its pages, taken at its first page
    double rowPoints_; // of the layout set up last
    QList<WholeLayout> wholeLayouts_;
    const platform::printer::MeasuringSurface *wholeSurface_ = nullptr;
    double separatorPoints_ = 0;
    QString separatorFont_;
    double separatorWidth_ = 0;
    layout::PageRun run_;
};

} // namespace reportout
