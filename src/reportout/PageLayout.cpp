#include "reportout/PageLayout.h"

#include "platform/printer/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Currency.h"

#include <algorithm>
#include <cmath>

#include <vector>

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

double Grid::placed(int k, double leftMargin, float unit, double width) const
{
    double x = start(k, leftMargin, unit);
    const double area = textArea(k, unit);
    if (right(k))
        x += area - width;
    else if (centred(k))
        x += area / 2 - width / 2;
    return x;
}

namespace {

// "05/01/202", "1,234.5" or "SMA00100" would print a different date, sum or matter than the one held: a
// figure, or one word (blanks around it only) holding a digit, which takes in every date. Scanned by hand:
// two regular expressions at every cut cell cost more than the cut.
bool cuttingWouldMisstate(const QString &text)
{
    if (readsAsNumber(text))
        return true;
    // The blanks of \s: tab, line feed, vertical tab, form feed, carriage return and space.
    const auto blank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    const auto *chars = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && blank(chars[i]))
        ++i;
    bool digit = false;
    for (; i < n && !blank(chars[i]); ++i)
        digit = digit || (chars[i] >= u'0' && chars[i] <= u'9');
    while (i < n && blank(chars[i]))
        ++i;
    return digit && i == n;
}

// A description keeps this many shares however much its neighbours need.
constexpr qint16 LeastDescription = 6;

} // namespace

qsizetype fittedLength(const platform::printer::Surface &surface, const QString &text, double width,
                       double &fitted)
{
    const double whole = surface.textWidth(text);
    const qsizetype length = text.size();
    fitted = whole;
    if (!(width > 0) || !(whole > width) || cuttingWouldMisstate(text))
        return length;
    // Measuring each beginning afresh cost more than the rest of a long listing.
    thread_local std::vector<double> beginnings;
    const bool summed = surface.beginningWidths(text, beginnings);
    const auto widthOf = [&](qsizetype m) {
        if (m <= 0)
            return 0.0;
        return summed ? beginnings[static_cast<std::size_t>(m - 1)] : surface.textWidth(text.left(m));
    };
    const auto n = static_cast<qsizetype>(
        platform::runtime::roundHalfEven(static_cast<long double>(length) * width / whole));
    if (widthOf(n) > width) {
        for (qsizetype m = n - 1; m >= 1; --m)
            if (widthOf(m) <= width) {
                fitted = widthOf(m);
                return m;
            }
        fitted = whole;
        return length;
    }
    qsizetype m = n;
    while (m < length && widthOf(m + 1) <= width)
        ++m;
    fitted = widthOf(m);
    return m;
}

QString fitText(const platform::printer::Surface &surface, const QString &text, double width,
                double *fittedWidth)
{
    double ignored = 0;
    const qsizetype m = fittedLength(surface, text, width, fittedWidth ? *fittedWidth : ignored);
    return m == text.size() ? text : text.left(m);
}

QList<qint16> widenedForValues(const platform::printer::Surface &surface, float unit, QList<qint16> widths,
                               const QStringList &widest, const QList<qint16> &justify,
                               const QList<qint16> &least)
{
    if (!(unit > 0))
        return widths;
    const int columns = static_cast<int>(std::min(widest.size(), widths.size() - 1));
    int wanted = 0;
    for (int k = 0; k < columns; ++k) {
        if (widest.at(k).isEmpty())
            continue;
        // The two shares every column leaves empty at its right end come on top.
        const auto need = static_cast<qint16>(std::ceil(surface.textWidth(widest.at(k)) / unit) + 2);
        if (widths.at(k + 1) < need) {
            wanted += need - widths.at(k + 1);
            widths[k + 1] = need;
        }
    }
    // Room the page has to spare goes first.
    int shares = 0;
    for (const qint16 w : widths)
        shares += w;
    wanted = std::min(wanted, std::max(0, shares - 100));
    const auto gives = [&](int k) {
        return widest.at(k).isEmpty() && !(k < justify.size() && justify.at(k) == JustifyRight) &&
               widths.at(k + 1) > std::max(LeastDescription, least.value(k));
    };
    while (wanted > 0) {
        int donor = -1;
        for (int k = 0; k < columns; ++k)
            if (gives(k) && (donor < 0 || widths.at(k + 1) > widths.at(donor + 1)))
                donor = k;
        if (donor < 0)
            break;
        --widths[donor + 1];
        --wanted;
    }
    return widths;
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

platform::printer::MeasuringSurface &surfaceOf(platform::printer::MeasuringSurface *surface)
{
    if (!surface)
        throw platform::runtime::Error(91, QStringLiteral("Object variable or With block variable not set"));
    return *surface;
}

bool passesFoot(const platform::printer::MeasuringSurface &surface, double height)
{
    return surface.currentY() + height > surface.scaleHeight() - FootSpace;
}

PageRun::PageRun(char textMark, EmptyCells empty, QString unstarted)
    : textMark_(textMark), empty_(empty), unstarted_(std::move(unstarted))
{
}

PageRun::~PageRun() = default;

void PageRun::start(platform::printer::MeasuringSurface &surface, const QString &path, const QString &font,
                    double points, int orientation, double leftMargin)
{
    file_.reset();
    file_ = std::make_unique<PrintFileWriter>(path.isEmpty() ? printFilePath() : path);
    page = 0;
    surface.setFontName(font);
    surface.setFontSize(points);
    setupPageScale(surface, orientation);
    write(KindSetup, 0, surface.pageWidth(), surface.pageHeight(), surface.scaleWidth(),
          surface.scaleHeight(), surface.fontName(), orientation, false, MarkDisplay);
    unit = static_cast<float>((surface.scaleWidth() - leftMargin) / 100.0);
}

void PageRun::write(char kind, int onPage, double n1, double n2, double n3, double n4, const QString &text,
                    double n5, bool bold, char mark)
{
    if (!file_)
        throw PrintFileError(52, unstarted_);
    file_->write(kind, onPage, static_cast<float>(n1), static_cast<float>(n2), static_cast<float>(n3),
                 static_cast<float>(n4), text, static_cast<float>(n5), bold, mark);
}

void PageRun::writeText(const platform::printer::MeasuringSurface &surface, double x, double y,
                        const QString &text)
{
    write(KindText, page, x, y, 0, 0, text, surface.fontSize(), surface.fontBold(), textMark_);
}

void PageRun::writeRule(platform::printer::MeasuringSurface &surface, double x, double y, double length)
{
    write(KindLine, page, x, y, length, 0, QString(), surface.fontSize(), surface.fontBold(), MarkDisplay);
    surface.line(x, y, x + length, y);
}

void PageRun::requireRow(qsizetype size) const
{
    if (size < grid.count)
        throw LayoutError();
}

void PageRun::detailRow(platform::printer::MeasuringSurface &surface, double leftMargin, QStringList &cells,
                        const QList<bool> &bold)
{
    const double y = surface.currentY();
    // Grid::placed with the shares before each column added up as the row goes.
    int shares = grid.size.at(0);
    QString *texts = cells.data();
    bool written = false;
    for (int k = 0; k < grid.count; ++k) {
        surface.setFontBold(bold.at(k));
        QString &text = texts[k];
        double width = 0;
        // Grid::textArea, worked out in place.
        const double area = (grid.size.at(k + 1) - 2) * static_cast<double>(unit);
        // Cut in place: a cell that fits, nearly all of them, is not copied. An empty cell (a block's
        // rows leave half of theirs so) has nothing to measure.
        if (!text.isEmpty()) {
            const qsizetype fitted = fittedLength(surface, text, area, width);
            if (fitted < text.size())
                text.truncate(fitted);
        }
        double x = leftMargin + static_cast<double>(unit) * shares;
        if (grid.right(k))
            x += area - width;
        else if (grid.centred(k))
            x += area / 2 - width / 2;
        shares += grid.size.at(k + 1);
        if (empty_ == EmptyCells::Written || !text.isEmpty()) {
            // The row's later cells differ from its first in their X and weight alone.
            if (written)
                file_->writeNextText(static_cast<float>(x), text, surface.fontBold());
            else
                writeText(surface, x, y, text);
            written = true;
        }
    }
    // The measuring surface draws nothing, so the cells need not be printed on it one by one: the row's
    // end leaves it where printing them would have.
    surface.print();
}

void PageRun::totalRow(platform::printer::MeasuringSurface &surface, double leftMargin,
                       const QStringList &cells, bool ruleBelow)
{
    surface.setFontBold(true);
    const double y = surface.currentY();
    for (int k = 0; k < grid.count; ++k) {
        QString text = cells.at(k);
        if (empty_ == EmptyCells::Left && text.isEmpty())
            continue;
        // A label runs on over the empty cells after it, and is cut where it would print over the next text.
        if (!grid.right(k) && !grid.centred(k)) {
            int next = k + 1;
            while (next < grid.count && cells.at(next).isEmpty())
                ++next;
            if (next < grid.count) {
                const double room = grid.placed(next, leftMargin, unit, surface.textWidth(cells.at(next))) -
                                    grid.start(k, leftMargin, unit);
                if (surface.textWidth(text) > room)
                    text = fitText(surface, text, room);
            }
        }
        const double start = grid.start(k, leftMargin, unit);
        const double area = grid.textArea(k, unit);
        const bool figure = grid.right(k) && readsAsNumber(text);
        if (figure)
            writeRule(surface, start, y, area);
        double x = start;
        if (grid.right(k))
            x += area - surface.textWidth(text);
        writeText(surface, x, y + 20, text);
        surface.setCurrentX(x);
        surface.setCurrentY(y + 20);
        surface.print(text);
        if (ruleBelow && figure)
            writeRule(surface, start, surface.currentY() + 30, area);
        surface.setCurrentY(y);
    }
    surface.print();
    surface.setFontBold(false);
    surface.print();
}

bool PageRun::skipDown(platform::printer::MeasuringSurface &surface, float cm) const
{
    const double gap = static_cast<double>(cm) * TwipsPerCm;
    if (passesFoot(surface, gap))
        return false;
    surface.setCurrentY(surface.currentY() + gap);
    return true;
}

qint16 PageRun::end()
{
    if (file_) {
        auto open = std::move(file_);
        open->close();
    }
    return page;
}

} // namespace reportout::layout
