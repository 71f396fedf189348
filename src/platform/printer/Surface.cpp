#include "platform/printer/Surface.h"

#include "platform/printer/Fonts.h"
#include "platform/printer/Printer.h"

#include <QImage>
#include <QPageSize>

namespace platform::printer {

namespace {

// Widths are taken at 1440 dots per inch, so a font pixel is a twip.
const QImage &measuringDevice()
{
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        const int dotsPerMetre = qRound(TwipsPerInch / 0.0254);
        img.setDotsPerMeterX(dotsPerMetre);
        img.setDotsPerMeterY(dotsPerMetre);
        return img;
    }();
    return device;
}

int orientationOf(const QPageLayout &layout)
{
    return layout.orientation() == QPageLayout::Landscape ? Landscape : Portrait;
}

} // namespace

QPageLayout measuringPage()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(6.35, 6.35, 6.35, 6.35),
                       QPageLayout::Millimeter);
}

QPageLayout withOrientation(const QPageLayout &layout, int orientation)
{
    if (orientation != Portrait && orientation != Landscape)
        throw PrinterError(ErrInvalidValue, QStringLiteral("Invalid property value"));
    if (orientationOf(layout) == orientation)
        return layout;
    const QMarginsF m = layout.margins();
    QPageLayout to(layout.pageSize(),
                   orientation == Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                   QMarginsF(m.top(), m.left(), m.bottom(), m.right()), layout.units());
    to.setMode(layout.mode());
    return to;
}

Surface::Surface(const QPageLayout &layout) : layout_(layout), orientation_(orientationOf(layout_)) {}

Surface::~Surface() = default;

void Surface::setPage(const QPageLayout &layout, int orientation)
{
    layout_ = layout;
    orientation_ = orientation;
}

void Surface::resetPosition()
{
    x_ = 0;
    y_ = 0;
}

void Surface::setFontName(const QString &name)
{
    fontName_ = name;
    metrics_.reset();
}

void Surface::setFontSize(double points)
{
    if (!(points >= 1.0 && points <= 2160.0))
        throw PrinterError(ErrInvalidValue, QStringLiteral("Invalid property value"));
    fontSize_ = points;
    metrics_.reset();
}

void Surface::setFontBold(bool bold)
{
    fontBold_ = bold;
    metrics_.reset();
}

QFont Surface::font() const
{
    return reportFont(fontName_, fontSize_, fontBold_);
}

void Surface::setScaleMode(ScaleMode mode)
{
    scaleMode_ = mode;
}

double Surface::toScale(double twips) const
{
    return scaleMode_ == ScaleMode::Millimetres ? twips / TwipsPerMm : twips;
}

double Surface::toTwips(double units) const
{
    return scaleMode_ == ScaleMode::Millimetres ? units * TwipsPerMm : units;
}

double Surface::currentX() const
{
    return toScale(x_);
}

double Surface::currentY() const
{
    return toScale(y_);
}

void Surface::setCurrentX(double x)
{
    x_ = toTwips(x);
}

void Surface::setCurrentY(double y)
{
    y_ = toTwips(y);
}

double Surface::scaleWidth() const
{
    return toScale(printableWidth());
}

double Surface::scaleHeight() const
{
    return toScale(printableHeight());
}

double Surface::pageWidth() const
{
    return layout_.fullRect(QPageLayout::Millimeter).width() * TwipsPerMm;
}

double Surface::pageHeight() const
{
    return layout_.fullRect(QPageLayout::Millimeter).height() * TwipsPerMm;
}

double Surface::printableWidth() const
{
    return layout_.paintRect(QPageLayout::Millimeter).width() * TwipsPerMm;
}

double Surface::printableHeight() const
{
    return layout_.paintRect(QPageLayout::Millimeter).height() * TwipsPerMm;
}

void Surface::setOrientation(int orientation)
{
    setPage(withOrientation(layout_, orientation), orientation);
}

const QFontMetricsF &Surface::metrics() const
{
    if (!metrics_)
        metrics_.emplace(font(), &measuringDevice());
    return *metrics_;
}

double Surface::textWidth(const QString &text) const
{
    return toScale(metrics().horizontalAdvance(text));
}

double Surface::textHeight() const
{
    return toScale(metrics().lineSpacing());
}

void Surface::print(const QString &text, bool continued)
{
    const QFontMetricsF &fm = metrics();
    const double width = fm.horizontalAdvance(text);
    if (!text.isEmpty())
        drawText(QPointF(x_, y_), text, width, fm.ascent() + fm.descent(), fm.ascent());
    if (continued) {
        x_ += width;
    } else {
        x_ = 0;
        y_ += fm.lineSpacing();
    }
}

void Surface::line(double x1, double y1, double x2, double y2)
{
    const QPointF from(toTwips(x1), toTwips(y1));
    const QPointF to(toTwips(x2), toTwips(y2));
    drawLine(from, to);
    x_ = to.x();
    y_ = to.y();
}

void Surface::drawText(const QPointF &, const QString &, double, double, double) {}

void Surface::drawLine(const QPointF &, const QPointF &) {}

MeasuringSurface::MeasuringSurface() : Surface(currentPrinter().pageLayout()) {}

MeasuringSurface::MeasuringSurface(const QPageLayout &page) : Surface(page) {}

void MeasuringSurface::usePage(const QPageLayout &page)
{
    setPage(page, page.orientation() == QPageLayout::Landscape ? Landscape : Portrait);
}

} // namespace platform::printer
