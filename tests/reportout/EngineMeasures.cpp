/*
 * Measures text widths and line heights in Arial on a surface made anew for each call, so the font
 * settings of one measurement can never reach the next.
 */
#include "EngineMeasures.h"

#include "platform/printer/Surface.h"

namespace enginetest {

namespace {

struct Arial
{
    platform::printer::MeasuringSurface surface{platform::printer::measuringPage()};
    Arial(double points, bool bold)
    {
        surface.setFontName("Arial");
        surface.setFontSize(points);
        surface.setFontBold(bold);
    }
};

} // namespace

double widthOf(const QString &text, double points, bool bold)
{
    return Arial(points, bold).surface.textWidth(text);
}

double lineOf(double points, bool bold)
{
    return Arial(points, bold).surface.textHeight();
}

} // namespace enginetest
