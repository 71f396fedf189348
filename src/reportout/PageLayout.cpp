#include "reportout/PageLayout.h"

#include "platform/printer/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Currency.h"

namespace reportout::layout {

double Grid::start(int k, double leftMargin, float unit) const
{
    int shares = 0;
    for (int i = 0; i <= k; ++i)
        shares += size.at(i);
    return leftMargin + static_cast<double>(unit) * shares;
}

double Grid::textArea(int k, float unit) const
{
    return (size.at(k + 1) - 2) * static_cast<double>(unit);
}

QString fitText(const platform::printer::Surface &surface, const QString &text, double width)
{
    const double whole = surface.textWidth(text);
    if (!(width > 0) || !(whole > width))
        return text;
    const qsizetype length = text.size();
    const auto n = static_cast<qsizetype>(
        platform::runtime::roundHalfEven(static_cast<long double>(length) * width / whole));
    if (surface.textWidth(text.left(n)) > width) {
        for (qsizetype m = n - 1; m >= 1; --m)
            if (surface.textWidth(text.left(m)) <= width)
                return text.left(m);
        return text;
    }
    qsizetype m = n;
    while (m < length && surface.textWidth(text.left(m + 1)) <= width)
        ++m;
    return text.left(m);
}

bool readsAsNumber(const QString &text)
{
    return platform::runtime::IsNumeric(text);
}

void setupPageScale(platform::printer::MeasuringSurface &surface, int orientation)
{
    if (orientation != platform::printer::Portrait && orientation != platform::printer::Landscape)
        throw platform::printer::PrinterError(platform::printer::ErrInvalidValue,
                                              QStringLiteral("Invalid property value"));
    surface.setScaleMode(platform::printer::ScaleMode::Twips);
    surface.usePage(
        platform::printer::withOrientation(platform::printer::currentPrinter().pageLayout(), orientation));
}

} // namespace reportout::layout
