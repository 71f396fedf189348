#include "reportout/AdvPrint.h"

namespace reportout {

namespace {

constexpr double DocumentPoints = 10;
// A text must leave this much of its column free to count as fitting.
constexpr double FitReserve = 250;

} // namespace

AdvPrint::AdvPrint() = default;

AdvPrint::~AdvPrint() = default;

platform::printer::MeasuringSurface &AdvPrint::surface() const
{
    if (!PrintObj)
        throw platform::runtime::Error(91, QStringLiteral("Object variable or With block variable not set"));
    return *PrintObj;
}

void AdvPrint::AdvOpenPrintFile()
{
    file_.reset();
    file_ = std::make_unique<PrintFileWriter>(PrintFilePath.isEmpty() ? printFilePath() : PrintFilePath);
}

void AdvPrint::AdvSetupPageScale()
{
    layout::setupPageScale(surface(), Orientation);
}

void AdvPrint::AdvWritePrintLine(char kind, int page, double n1, double n2, double n3, double n4,
                                 const QString &text, double n5, bool bold)
{
    if (!file_)
        throw PrintFileError(52, QStringLiteral("The document has not been started."));
    file_->write(kind, page, static_cast<float>(n1), static_cast<float>(n2), static_cast<float>(n3),
                 static_cast<float>(n4), text, static_cast<float>(n5), bold, MarkDisplay);
}

bool AdvPrint::passesFoot(double height) const
{
    const auto &s = surface();
    return s.currentY() + height > s.scaleHeight() - FootSpace;
}

void AdvPrint::requireRow(qsizetype size) const
{
    if (size < grid_.count)
        throw LayoutError();
}

void AdvPrint::SetupPage()
{
    AdvOpenPrintFile();
    page_ = 0;
    auto &s = surface();
    s.setFontName(PrintFont);
    s.setFontSize(DocumentPoints);
    AdvSetupPageScale();
    AdvWritePrintLine(KindSetup, 0, s.pageWidth(), s.pageHeight(), s.scaleWidth(), s.scaleHeight(),
                      s.fontName(), Orientation, false);
    unit_ = static_cast<float>((s.scaleWidth() - LeftMargin) / 100.0);
    Next_Page();
}

void AdvPrint::DoDetail(QStringList &ColDetail, const QList<bool> &ColBold, qint16 FontSize)
{
    requireRow(ColDetail.size());
    requireRow(ColBold.size());
    auto &s = surface();
    s.setFontSize(FontSize);
    const double y = s.currentY();
    for (int k = 0; k < grid_.count; ++k) {
        s.setFontBold(ColBold.at(k));
        const double area = grid_.textArea(k, unit_);
        QString &text = ColDetail[k];
        text = layout::fitText(s, text, area);
        const double width = s.textWidth(text);
        double x = grid_.start(k, LeftMargin, unit_);
        if (grid_.right(k))
            x += area - width;
        else if (grid_.centred(k))
            x += area / 2 - width / 2;
        s.setCurrentX(x);
        s.setCurrentY(y);
        if (!text.isEmpty())
            AdvWritePrintLine(KindText, page_, x, y, 0, 0, text, s.fontSize(), s.fontBold());
        s.print(text, true);
    }
    s.print();
}

void AdvPrint::DoTotal(const QStringList &ColDetail, qint16 FontSize)
{
    requireRow(ColDetail.size());
    auto &s = surface();
    s.setFontSize(FontSize);
    s.setFontBold(true);
    for (int k = 0; k < grid_.count; ++k) {
        const QString &text = ColDetail.at(k);
        if (text.isEmpty())
            continue;
        const double start = grid_.start(k, LeftMargin, unit_);
        const double area = grid_.textArea(k, unit_);
        const bool figure = grid_.right(k) && layout::readsAsNumber(text);
        const double y = s.currentY();
        if (figure) {
            AdvWritePrintLine(KindLine, page_, start, y, area, 0, QString(), s.fontSize(), s.fontBold());
            s.line(start, y, start + area, y);
        }
        const double x = grid_.right(k) ? start + area - s.textWidth(text) : start;
        s.setCurrentX(x);
        s.setCurrentY(y + 20);
        AdvWritePrintLine(KindText, page_, x, y + 20, 0, 0, text, s.fontSize(), s.fontBold());
        s.print(text);
        if (figure) {
            const double below = s.currentY() + 30;
            AdvWritePrintLine(KindLine, page_, start, below, area, 0, QString(), s.fontSize(), s.fontBold());
            s.line(start, below, start + area, below);
        }
        s.setCurrentY(y);
    }
    s.print();
    s.setFontBold(false);
    s.print();
}

bool AdvPrint::Will_It_Fit(const QString &TextLine, qint16 Column, qint16 FontSize, bool BoldPrint)
{
    if (Column < 0 || Column > MaxColumns)
        throw LayoutError();
    auto &s = surface();
    s.setFontSize(FontSize);
    s.setFontBold(BoldPrint);
    return s.textWidth(TextLine) <= (grid_.size.at(Column) - 2) * static_cast<double>(unit_) - FitReserve;
}

bool AdvPrint::Is_The_End_Nigh(float SpaceNeeded) const
{
    return passesFoot(static_cast<double>(SpaceNeeded) * TwipsPerCm);
}

void AdvPrint::Skip_Y(float Distance)
{
    auto &s = surface();
    const double gap = static_cast<double>(Distance) * TwipsPerCm;
    if (passesFoot(gap)) {
        s.cls();
        Next_Page();
        return;
    }
    s.setCurrentY(s.currentY() + gap);
}

void AdvPrint::Setup_Columns(const QList<qint16> &Size, const QList<qint16> &Justify, qint16 NumCols)
{
    if (NumCols > MaxColumns || (NumCols >= 0 && (Size.size() <= NumCols || Justify.size() <= NumCols)))
        throw LayoutError();
    grid_.count = NumCols;
    for (int i = 0; i <= NumCols; ++i) {
        grid_.size[i] = Size.at(i);
        grid_.justify[i] = Justify.at(i);
    }
}

void AdvPrint::Next_Page()
{
    ++page_;
    surface().setCurrentY(0);
}

void AdvPrint::EndPrint()
{
    MaxPage = page_;
    if (file_) {
        auto open = std::move(file_);
        open->close();
    }
}

} // namespace reportout
