// What the two page engines share: the column grid in hundredths of the usable width, fitting a text to a
// column, and the page geometry of the measuring surface.
#pragma once

#include "platform/printer/Surface.h"

#include <QList>
#include <QString>
#include <QStringList>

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
};

// The longest beginning of `text` that is no wider than `width` in the surface's font, found from an
// estimate; a text that fits, or any text when width is not above 0, comes back whole. When not even one
// character fits after a too-wide estimate, the text stays whole.
QString fitText(const platform::printer::Surface &surface, const QString &text, double width);

// Digits with an optional sign, decimal point, thousands separators and currency sign.
bool readsAsNumber(const QString &text);

// The current printer's sheet on the surface, in twips, turned to the orientation (1 or 2).
void setupPageScale(platform::printer::MeasuringSurface &surface, int orientation);

} // namespace layout
} // namespace reportout
