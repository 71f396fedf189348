// What the two page engines share: the column grid in hundredths of the usable width, fitting a text to a
// column, the page geometry of the measuring surface, and the run that writes the print-command file.
#pragma once

#include "platform/printer/Surface.h"
#include "reportout/PrintFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace reportout {

inline constexpr qint16 JustifyLeft = 0;
inline constexpr qint16 JustifyRight = 1;
inline constexpr qint16 JustifyCentre = 2;

inline constexpr int MaxColumns = 12;
inline constexpr double TwipsPerCm = 567.0;
// Kept free at the foot of every page.
inline constexpr double FootSpace = 350.0;

// A layout the engines cannot take (too many columns, arrays too short): the run time's subscript error.
class LayoutError : public platform::runtime::Error
{
public:
    static constexpr int Number = 9;
    LayoutError() : Error(Number, QStringLiteral("Subscript out of range")) {}
};

namespace layout {

// The grid: Size(0) is the indent of the first column, Size(k + 1) the share of column k.
struct Grid
{
    QList<qint16> size = QList<qint16>(MaxColumns + 1, 0);
    QList<qint16> justify = QList<qint16>(MaxColumns + 1, 0);
    int count = 0;

    double start(int k, double leftMargin, float unit) const;
    // Two units at the right end of every column stay empty.
    double textArea(int k, float unit) const;
    bool right(int k) const { return justify.at(k) == JustifyRight; }
    bool centred(int k) const { return justify.at(k) == JustifyCentre; }
    // Where a text `width` wide starts in column k: right-aligned and centred texts in its text area.
    double placed(int k, double leftMargin, float unit, double width) const;
};

// The longest beginning of `text` that is no wider than `width` in the surface's font, found from an
// estimate; a text that fits, or any text when width is not above 0, comes back whole. When not even one
// character fits after a too-wide estimate, the text stays whole. A figure, a date or a code (one word
// holding a digit, as a matter number) is never cut: cut, it would read as another.
// `fittedWidth`, when given, is set to the width of what comes back.
QString fitText(const platform::printer::Surface &surface, const QString &text, double width,
                double *fittedWidth = nullptr);
// The length of fitText's answer, `fitted` set to its width.
qsizetype fittedLength(const platform::printer::Surface &surface, const QString &text, double width,
                       double &fitted);

// The widths of a grid (the indent, then the share of each column) with every column that is given its
// widest value (in `widest`, by column) as wide as that value in the surface's font, which is then never
// cut; the shares come from the room the page has to spare (of 100), then from the columns given none that
// are not right-aligned (the descriptions), widest first, down to a few each or to their shares in `least`
// (by column). `unit` is the width of one share.
QList<qint16> widenedForValues(const platform::printer::Surface &surface, float unit, QList<qint16> widths,
                               const QStringList &widest, const QList<qint16> &justify,
                               const QList<qint16> &least = {});

// Digits with an optional sign, decimal point, thousands separators and currency sign.
bool readsAsNumber(const QString &text);

// The current printer's sheet on the surface, in twips, turned to the orientation (1 or 2).
void setupPageScale(platform::printer::MeasuringSurface &surface, int orientation);

// The engine's surface; the run time's "object not set" error when the caller gave none.
platform::printer::MeasuringSurface &surfaceOf(platform::printer::MeasuringSurface *surface);

// Whether `height` more below the current position passes the space kept free at the foot.
bool passesFoot(const platform::printer::MeasuringSurface &surface, double height);

// What one run of either engine writes: the file, the page counter, the width unit and the grid, and the
// rows both engines lay out alike. The engines differ in the mark of their texts and in whether a row writes
// its empty cells; each engine chooses once.
class PageRun
{
public:
    enum class EmptyCells {
        Written, // a record for every cell
        Left,    // details write no record for an empty cell; totals pass it over altogether
    };
    // `unstarted` is the text of the error a record before start() raises.
    PageRun(char textMark, EmptyCells empty, QString unstarted);
    ~PageRun();
    PageRun(const PageRun &) = delete;
    PageRun &operator=(const PageRun &) = delete;

    // The file made anew at `path` (the per-user PriTemp.fso when empty), the font and the page put on the
    // surface, the set-up record written on page 0 and the width unit worked out from the left margin.
    void start(platform::printer::MeasuringSurface &surface, const QString &path, const QString &font,
               double points, int orientation, double leftMargin);
    // A text at (x, y) in the surface's font, with the run's mark; a rule written and drawn.
    void writeText(const platform::printer::MeasuringSurface &surface, double x, double y,
                   const QString &text);
    void writeRule(platform::printer::MeasuringSurface &surface, double x, double y, double length);

    // LayoutError when an array of a row does not reach every column.
    void requireRow(qsizetype size) const;
    // One detail row at the current position in the surface's font size, each cell in its own weight and
    // cut to its column, in `cells` too; the line is ended.
    void detailRow(platform::printer::MeasuringSurface &surface, double leftMargin, QStringList &cells,
                   const QList<bool> &bold);
    // A bold total row: right-aligned figures ruled above and, with `ruleBelow`, below; two lines in all. A
    // left-aligned text runs on over the empty cells after it, cut where it would print over the next text.
    void totalRow(platform::printer::MeasuringSurface &surface, double leftMargin, const QStringList &cells,
                  bool ruleBelow);

    // Moves the surface's position `cm` centimetres down; false, with nothing moved, when that passes the
    // space kept free at the foot (the engine then turns the page its own way).
    bool skipDown(platform::printer::MeasuringSurface &surface, float cm) const;

    // Closes the file, when one is open; the number of pages written.
    qint16 end();

    Grid grid;
    qint16 page = 0;
    float unit = 0;

private:
    void write(char kind, int onPage, double n1, double n2, double n3, double n4, const QString &text,
               double n5, bool bold, char mark);

    char textMark_;
    EmptyCells empty_;
    QString unstarted_;
    std::unique_ptr<PrintFileWriter> file_;
};

} // namespace layout
} // namespace reportout
