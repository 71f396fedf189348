// A drawing surface that works in twips: current position, font, printing text a line at a time,
// hairlines, and text measurement that gives the same widths on every machine.
#pragma once

#include "platform/runtime/Error.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPointF>
#include <QString>

#include <vector>

namespace platform::printer {

inline constexpr double TwipsPerInch = 1440.0;
inline constexpr double TwipsPerPoint = 20.0;
inline constexpr double TwipsPerMm = 1440.0 / 25.4;

inline constexpr int Portrait = 1;
inline constexpr int Landscape = 2;

// Error numbers the callers show with the description.
inline constexpr int ErrInvalidValue = 380;
inline constexpr int ErrPrinter = 482;
inline constexpr int ErrNoPrinter = 484;

class PrinterError : public runtime::Error
{
public:
    using runtime::Error::Error;
};

enum class ScaleMode {
    Twips,      // reports and the print-command file replay
    Millimetres // cheques
};

// The page used when there is no printer to ask: A4 with quarter-inch margins all round.
QPageLayout measuringPage();

// The same sheet in the other orientation: width and height exchanged, and so are printable width and
// height (margins transposed).
QPageLayout withOrientation(const QPageLayout &layout, int orientation);

class Surface
{
public:
    virtual ~Surface();
    Surface(const Surface &) = delete;
    Surface &operator=(const Surface &) = delete;

    QString fontName() const { return fontName_; }
    void setFontName(const QString &name);
    double fontSize() const { return fontSize_; } // points, as set
    void setFontSize(double points);              // PrinterError 380 outside 1..2160
    bool fontBold() const { return fontBold_; }
    void setFontBold(bool bold);
    QFont font() const; // the face actually used, at the size set

    ScaleMode scaleMode() const { return scaleMode_; }
    virtual void setScaleMode(ScaleMode mode);

    // Position in scale units from the top-left corner of the printable area.
    double currentX() const;
    double currentY() const;
    void setCurrentX(double x);
    void setCurrentY(double y);

    // Printable area in scale units.
    double scaleWidth() const;
    double scaleHeight() const;
    // The sheet, always in twips.
    double pageWidth() const;
    double pageHeight() const;
    // Printable area, always in twips.
    double printableWidth() const;
    double printableHeight() const;

    int orientation() const { return orientation_; }
    virtual void setOrientation(int orientation); // 1 portrait, 2 landscape; PrinterError 380 otherwise
    QPageLayout pageLayout() const { return layout_; }

    // In scale units, in the current font. The height is one line (ascent, descent and leading).
    double textWidth(const QString &text) const;
    double textHeight() const;
    // The widths of every beginning of `text` (out[m - 1] is textWidth(text.left(m))) in one pass; false,
    // with `out` of no use, for a text with characters beyond Latin and its extensions (measure those whole).
    bool beginningWidths(const QString &text, std::vector<double> &out) const;

    // Draws the text with its cell top at CurrentY, over a white cell (text is opaque). Then X advances by
    // the text's width when `continued`, else X returns to 0 and Y moves down one line.
    void print(const QString &text = QString(), bool continued = false);
    // print(text, continued) for a text whose textWidth is already known (a cell measured to fit its column).
    void printMeasured(const QString &text, double width, bool continued = true);
    // A hairline; the position ends at (x2, y2).
    void line(double x1, double y1, double x2, double y2);

protected:
    explicit Surface(const QPageLayout &layout);
    void setPage(const QPageLayout &layout, int orientation);
    void resetPosition();

    // Called with everything in twips from the printable corner. The base class draws nothing.
    virtual void drawText(const QPointF &cellTopLeft, const QString &text, double cellWidth,
                          double cellHeight, double ascent);
    virtual void drawLine(const QPointF &from, const QPointF &to);

private:
    struct Measure;
    const Measure &measure() const { return measure_ ? *measure_ : lookUpMeasure(); }
    const Measure &lookUpMeasure() const;
    void forgetMeasures();
    const QFontMetricsF &metrics() const;
    // Advance of a text in twips.
    double advance(const QString &text) const;
    double toScale(double twips) const;
    double toTwips(double units) const;

    QPageLayout layout_;
    double pageWidth_ = 0; // twips
    double pageHeight_ = 0;
    double printableWidth_ = 0;
    double printableHeight_ = 0;
    int orientation_ = Portrait;
    ScaleMode scaleMode_ = ScaleMode::Twips;
    QString fontName_ = QStringLiteral("Arial");
    double fontSize_ = 10.0;
    bool fontBold_ = false;
    double x_ = 0; // twips
    double y_ = 0;
    mutable const Measure *measure_ = nullptr;
    // The face at its size in either weight: a row's cells change weight at nearly every cell.
    mutable const Measure *weights_[2] = {nullptr, nullptr};
};

// A surface that only measures: the report layout works out widths, line heights and positions on it.
// It has the geometry of a page given to it, by default the current printer's.
class MeasuringSurface : public Surface
{
public:
    MeasuringSurface();
    explicit MeasuringSurface(const QPageLayout &page);

    // Takes another sheet (the orientation is that of the layout given).
    void usePage(const QPageLayout &page);
    // Clears the surface: the position returns to the top-left corner.
    void cls() { resetPosition(); }
};

} // namespace platform::printer
