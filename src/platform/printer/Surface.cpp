#include "platform/printer/Surface.h"

#include "platform/printer/Fonts.h"
#include "platform/printer/Printer.h"

#include <QImage>
#include <QPageSize>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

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

// A face at a size and weight, with the advances of its first characters as they are asked for.
struct Surface::Measure
{
    // Latin and its extensions: the characters whose advances simply add up in a report font. Controls
    // (a tab stops at a tab position) and the soft hyphen (shown only at a break) are measured in place.
    static constexpr char16_t KnownCharacters = 0x250;
    static bool summable(char16_t c)
    {
        return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < KnownCharacters && c != 0xAD);
    }

    explicit Measure(const QFont &font)
        : metrics(font, &measuringDevice()), ascent(metrics.ascent()), descent(metrics.descent()),
          lineSpacing(metrics.lineSpacing())
    {
        characters.fill(-1);
        sixtyFourths.fill(Unmeasured);
        // Never measured one by one: they stay negative, so a text holding one goes the long way.
        for (char16_t c = 0; c < KnownCharacters; ++c)
            if (!summable(c))
                sixtyFourths[c] = Unsummable;
    }
    double advanceOf(char16_t c) const
    {
        double &known = characters[c];
        if (known < 0)
            known = metrics.horizontalAdvance(QChar(c));
        return known;
    }
    // The font engine gives advances in 64ths of a pixel (a twip here), so a sum of them is exact in a
    // double whatever the order: added as whole numbers it need not wait on each addition. Fractional:
    // an advance that is no whole number of 64ths, summed as a double in order.
    static constexpr std::int32_t Unmeasured = -1;
    static constexpr std::int32_t Fractional = -2;
    static constexpr std::int32_t Unsummable = -3;
    std::int32_t sixtyFourthsOf(char16_t c) const
    {
        std::int32_t &known = sixtyFourths[c];
        if (known == Unmeasured) {
            const double scaled = advanceOf(c) * 64;
            known = scaled >= 0 && scaled < (1 << 30) && scaled == std::floor(scaled)
                        ? static_cast<std::int32_t>(scaled)
                        : Fractional;
        }
        return known;
    }

    QFontMetricsF metrics;
    // Asked at every text a report prints; each ask of the metrics goes through the font engine's lock.
    double ascent;
    double descent;
    double lineSpacing;
    // The advances of a text added up one by one; a text with a character that is not summable is
    // measured whole.
    double summedInOrder(const QString &text) const
    {
        double sum = 0;
        for (const QChar c : text) {
            if (!summable(c.unicode()))
                return metrics.horizontalAdvance(text);
            sum += advanceOf(c.unicode());
        }
        return sum;
    }

    // The width of a text in twips.
    double advanceOfText(const QString &text) const;

    mutable std::array<double, KnownCharacters> characters;
    mutable std::array<std::int32_t, KnownCharacters> sixtyFourths;
    struct KeptWidth
    {
        const char16_t *chars = nullptr;
        qsizetype size = 0;
        double width = 0;
    };
    static constexpr std::size_t KeptWidths = 128;
    mutable std::array<KeptWidth, KeptWidths> kept;
};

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

Surface::Surface(const QPageLayout &layout) : orientation_(orientationOf(layout))
{
    setPage(layout, orientation_);
}

Surface::~Surface() = default;

void Surface::setPage(const QPageLayout &layout, int orientation)
{
    layout_ = layout;
    orientation_ = orientation;
    // Asked at every line of a report, so worked out once a sheet.
    const QRectF full = layout_.fullRect(QPageLayout::Millimeter);
    const QRectF paint = layout_.paintRect(QPageLayout::Millimeter);
    pageWidth_ = full.width() * TwipsPerMm;
    pageHeight_ = full.height() * TwipsPerMm;
    printableWidth_ = paint.width() * TwipsPerMm;
    printableHeight_ = paint.height() * TwipsPerMm;
}

void Surface::resetPosition()
{
    x_ = 0;
    y_ = 0;
}

void Surface::setFontName(const QString &name)
{
    if (name == fontName_)
        return;
    fontName_ = name;
    forgetMeasures();
}

void Surface::setFontSize(double points)
{
    if (!(points >= 1.0 && points <= 2160.0))
        throw PrinterError(ErrInvalidValue, QStringLiteral("Invalid property value"));
    if (points == fontSize_)
        return;
    fontSize_ = points;
    forgetMeasures();
}

void Surface::setFontBold(bool bold)
{
    if (bold == fontBold_)
        return;
    fontBold_ = bold;
    measure_ = weights_[bold ? 1 : 0];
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
    return pageWidth_;
}

double Surface::pageHeight() const
{
    return pageHeight_;
}

double Surface::printableWidth() const
{
    return printableWidth_;
}

double Surface::printableHeight() const
{
    return printableHeight_;
}

void Surface::setOrientation(int orientation)
{
    setPage(withOrientation(layout_, orientation), orientation);
}

const Surface::Measure &Surface::lookUpMeasure() const
{
    // One per face, size and weight for the life of the program (a run uses a handful), never freed: font
    // metrics must not outlive the application's font database at exit.
    static auto *measures = new std::map<std::tuple<QString, double, bool>, Measure>;
    const auto key = std::make_tuple(fontName_, fontSize_, fontBold_);
    auto found = measures->find(key);
    if (found == measures->end())
        found = measures->emplace(key, Measure(font())).first;
    measure_ = &found->second;
    weights_[fontBold_ ? 1 : 0] = measure_;
    return *measure_;
}

void Surface::forgetMeasures()
{
    measure_ = nullptr;
    weights_[0] = nullptr;
    weights_[1] = nullptr;
}

const QFontMetricsF &Surface::metrics() const
{
    return measure().metrics;
}

double Surface::advance(const QString &text) const
{
    if (text.isEmpty())
        return 0;
    const Measure &m = measure();
    // A literal's characters never change where they lie (a report's labels and headings, measured at
    // every row they head): its width is kept by where they lie. Any other text is measured each time.
    if (text.data_ptr().isMutable())
        return m.advanceOfText(text);
    const auto *chars = reinterpret_cast<const char16_t *>(text.constData());
    Measure::KeptWidth &kept = m.kept[(reinterpret_cast<std::uintptr_t>(chars) >> 1) % Measure::KeptWidths];
    if (kept.chars != chars || kept.size != text.size())
        kept = {chars, text.size(), m.advanceOfText(text)};
    return kept.width;
}

double Surface::Measure::advanceOfText(const QString &text) const
{
    const Measure &m = *this;
    // The report fonts are drawn without shaping or kerning, so a text of these characters is as wide as
    // its characters' advances added up; shaping each text again cost more than reading the ledger.
    // Whole numbers of 64ths stay exact in a double up to 2^53: far beyond any text but a freak one.
    if (text.size() > (qsizetype{1} << 20))
        return m.summedInOrder(text);
    // A text whose characters were all measured before, nearly every text of a report, is summed from the
    // table alone: any character not known as a whole number of 64ths reads negative there and sends the
    // text the long way below, which gives the same sum.
    const auto *chars = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    std::int64_t sum = 0;
    std::int32_t marks = 0;
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = chars[i];
        if (c >= Measure::KnownCharacters)
            break;
        const std::int32_t k = m.sixtyFourths[c];
        marks |= k;
        sum += k;
    }
    if (i == n && marks >= 0)
        return static_cast<double>(sum) / 64;
    std::int64_t whole = 0;
    for (const QChar c : text) {
        if (!Measure::summable(c.unicode()))
            return m.metrics.horizontalAdvance(text);
        const std::int32_t k = m.sixtyFourthsOf(c.unicode());
        if (k < 0)
            return m.summedInOrder(text);
        whole += k;
    }
    return static_cast<double>(whole) / 64;
}

double Surface::textWidth(const QString &text) const
{
    return toScale(advance(text));
}

bool Surface::beginningWidths(const QString &text, std::vector<double> &out) const
{
    const Measure &m = measure();
    out.clear();
    out.reserve(static_cast<std::size_t>(text.size()));
    double sum = 0;
    for (const QChar c : text) {
        if (!Measure::summable(c.unicode()))
            return false;
        sum += m.advanceOf(c.unicode());
        out.push_back(toScale(sum));
    }
    return true;
}

double Surface::textHeight() const
{
    return toScale(measure().lineSpacing);
}

void Surface::print(const QString &text, bool continued)
{
    const Measure &m = measure();
    const double width = advance(text);
    if (!text.isEmpty())
        drawText(QPointF(x_, y_), text, width, m.ascent + m.descent, m.ascent);
    if (continued) {
        x_ += width;
    } else {
        x_ = 0;
        y_ += m.lineSpacing;
    }
}

void Surface::printMeasured(const QString &text, double width, bool continued)
{
    const double advance = toTwips(width);
    const Measure &m = measure();
    if (!text.isEmpty())
        drawText(QPointF(x_, y_), text, advance, m.ascent + m.descent, m.ascent);
    if (continued) {
        x_ += advance;
    } else {
        x_ = 0;
        y_ += m.lineSpacing;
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
