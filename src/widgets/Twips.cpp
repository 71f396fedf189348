/*
 * Converts between twips and pixels, using the logical resolution of the widget's screen and the
 * program's font size. Both directions share one factor per axis.
 */
#include "widgets/Twips.h"

#include "common/Globals.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace widgets {

namespace {
constexpr double TwipsPerInch = 1440.0;

QScreen *screenOf(const QWidget *widget)
{
    // A null widget falls back to the primary screen, and with no screen at all the callers assume
    // 96 dots per inch.
    QScreen *s = widget ? widget->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

// The windows are designed at 8 points; a larger font enlarges the twip with it.
double fontScale()
{
    return common::FontSize > 8 ? common::FontSize / 8.0 : 1.0;
}

int nearest(double value)
{
    return static_cast<int>(std::lround(value));
}
} // namespace

double twipsPerPixelX(const QWidget *widget)
{
    QScreen *s = screenOf(widget);
    // At 96 dots per inch and 8 points a pixel is 15 twips; at 12 points it is 10.
    return TwipsPerInch / (s ? s->logicalDotsPerInchX() : 96.0) / fontScale();
}

double twipsPerPixelY(const QWidget *widget)
{
    QScreen *s = screenOf(widget);
    return TwipsPerInch / (s ? s->logicalDotsPerInchY() : 96.0) / fontScale();
}

int pixelsFromTwipsX(const QWidget *widget, int twips)
{
    // Rounding loses the remainder: at 15 twips per pixel, 20 twips become 1 pixel, which converts
    // back to 15.
    return nearest(twips / twipsPerPixelX(widget));
}

int pixelsFromTwipsY(const QWidget *widget, int twips)
{
    return nearest(twips / twipsPerPixelY(widget));
}

int twipsFromPixelsX(const QWidget *widget, int pixels)
{
    return nearest(pixels * twipsPerPixelX(widget));
}

int twipsFromPixelsY(const QWidget *widget, int pixels)
{
    return nearest(pixels * twipsPerPixelY(widget));
}

} // namespace widgets
