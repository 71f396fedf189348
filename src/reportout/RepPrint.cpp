#include "reportout/RepPrint.h"

#include "platform/os/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Currency.h"

namespace reportout {

namespace {

constexpr double RowPoints = 8;
// Heading texts on the right start this far from the right edge of the printable area.
constexpr double HeadingRight = 2000;
constexpr int SeparatorLength = 103;

} // namespace

RepPrint::RepPrint() = default;

RepPrint::~RepPrint() = default;

platform::printer::MeasuringSurface &RepPrint::surface() const
{
    if (!PrintObj)
        throw platform::runtime::Error(91, QStringLiteral("Object variable or With block variable not set"));
    return *PrintObj;
}

void RepPrint::OpenPrintFile()
{
    file_.reset();
    file_ = std::make_unique<PrintFileWriter>(PrintFilePath.isEmpty() ? printFilePath() : PrintFilePath);
}

void RepPrint::SetupPageScale()
{
    layout::setupPageScale(surface(), Orient);
}

void RepPrint::WritePrintLine(char kind, int page, double n1, double n2, double n3, double n4,
                              const QString &text, double n5, bool bold, char mark)
{
    if (!file_)
        throw PrintFileError(52, QStringLiteral("The report has not been started."));
    file_->write(kind, page, static_cast<float>(n1), static_cast<float>(n2), static_cast<float>(n3),
                 static_cast<float>(n4), text, static_cast<float>(n5), bold, mark);
}

void RepPrint::writeText(double x, double y, const QString &text)
{
    const auto &s = surface();
    WritePrintLine(KindText, page_, x, y, 0, 0, text, s.fontSize(), s.fontBold(), MarkCsv);
}

void RepPrint::writeRule(double x, double y, double length)
{
    auto &s = surface();
    WritePrintLine(KindLine, page_, x, y, length, 0, QString(), s.fontSize(), s.fontBold(), MarkDisplay);
    s.line(x, y, x + length, y);
}

double RepPrint::bottomLimit() const
{
    return surface().scaleHeight() - FootSpace;
}

bool RepPrint::passesBottom(double height) const
{
    return surface().currentY() + height > bottomLimit();
}

void RepPrint::newPage(bool withColumnHeadings)
{
    surface().cls();
    DoPageNumber();
    if (withColumnHeadings)
        DoColumnHeader();
}

void RepPrint::DoHeader()
{
    OpenPrintFile();
    page_ = 0;
    auto &s = surface();
    s.setFontName(PrintFont);
    s.setFontSize(RowPoints);
    SetupPageScale();
    WritePrintLine(KindSetup, 0, s.pageWidth(), s.pageHeight(), s.scaleWidth(), s.scaleHeight(), s.fontName(),
                   Orient, false, MarkDisplay);
    unit_ = static_cast<float>((s.scaleWidth() - LeftMargin) / 100.0);
    DoPageNumber();
}

void RepPrint::DoPageNumber()
{
    auto &s = surface();
    ++page_;
    s.setCurrentX(0);
    s.setCurrentY(0);
    if (!PageNumbers)
        return;
    if (page_ == 1 && !Title1.isEmpty()) {
        s.setFontSize(6);
        s.setFontBold(false);
        writeText(LeftMargin, 0, QStringLiteral("Year's OB date: ") + OpeningBalDate);
        s.setFontSize(10);
        s.setFontBold(true);
        const double width = s.textWidth(Title1);
        const double x = s.scaleWidth() / 2 - width / 2;
        writeText(x, 0, Title1);
        s.setCurrentX(x);
        s.setCurrentY(0);
        s.print(Title1);
        writeRule(x, s.currentY(), width);
        s.setCurrentY(s.currentY() + 40);
    }
    const double top = s.currentY();
    const double right = s.scaleWidth() - HeadingRight;

    s.setFontSize(RowPoints);
    s.setFontBold(true);
    writeText(right, top, QStringLiteral("Page Num: "));
    s.setCurrentX(right);
    s.setCurrentY(top);
    s.print(QStringLiteral("Page Num:    "), true);
    s.setFontBold(false);
    const QString number = QString::number(page_);
    writeText(s.currentX(), top, QLatin1Char(' ') + number);
    s.print(number);

    s.setFontBold(true);
    const double dateY = s.currentY();
    writeText(right, dateY, QStringLiteral("Date: "));
    s.setCurrentX(right);
    s.print(QStringLiteral("Date:    "), true);
    s.setFontBold(false);
    const QString date = platform::os::today().toString(QStringLiteral("dd/MM/yyyy"));
    writeText(s.currentX(), dateY,
              PeriodNumber != 0
                  ? date + QStringLiteral("  (") + QString::number(PeriodNumber) + QLatin1Char(')')
                  : date);
    s.print(date);

    s.setFontSize(16);
    s.setFontBold(true);
    writeText(LeftMargin, top, Title);
    s.setCurrentX(LeftMargin);
    s.setCurrentY(top);
    s.print(Title);
    s.setFontSize(RowPoints);
    s.setCurrentY(s.currentY() + 80);
}

void RepPrint::Setup_Columns(const QStringList &ColumnNames, const QList<qint16> &Size,
                             const QList<qint16> &Justify, qint16 NumCols)
{
    if (NumCols < 0 || NumCols > MaxColumns || Size.size() <= NumCols || ColumnNames.size() < NumCols ||
        Justify.size() < NumCols)
        throw LayoutError();
    grid_.count = NumCols;
    for (int i = 0; i <= MaxColumns; ++i) {
        headings_[i] = i < ColumnNames.size() && i <= NumCols ? ColumnNames.at(i) : QString();
        grid_.size[i] = i <= NumCols ? Size.at(i) : 0;
        grid_.justify[i] = i < Justify.size() && i <= NumCols ? Justify.at(i) : JustifyLeft;
    }
}

void RepPrint::DoColumnHeader()
{
    auto &s = surface();
    s.setFontSize(RowPoints);
    s.setFontBold(true);
    if (passesBottom(2 * s.textHeight()))
        newPage(false);
    for (int k = 0; k < grid_.count; ++k) {
        const QString &heading = headings_.at(k);
        const double start = grid_.start(k, LeftMargin, unit_);
        const double area = grid_.textArea(k, unit_);
        const double width = s.textWidth(heading);
        double x = start;
        if (grid_.right(k))
            x += area - width;
        else if (grid_.centred(k))
            x += area / 2 - width / 2;
        const double saved = s.currentY();
        writeText(x, saved, heading);
        s.setCurrentX(x);
        s.print(heading);
        if (!heading.isEmpty())
            writeRule(start, s.currentY(), area);
        s.setCurrentY(saved);
    }
    s.setFontBold(false);
    s.print();
    s.setCurrentY(s.currentY() + 50);
}

void RepPrint::requireRow(qsizetype size) const
{
    if (size < grid_.count)
        throw LayoutError();
}

void RepPrint::DoDetail(QStringList &ColDetail, const QList<bool> &ColBold)
{
    requireRow(ColDetail.size());
    requireRow(ColBold.size());
    auto &s = surface();
    s.setFontSize(RowPoints);
    if (passesBottom(s.textHeight()))
        newPage(true);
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
        writeText(x, y, text);
        s.setCurrentX(x);
        s.setCurrentY(y);
        s.print(text, true);
    }
    s.print();
}

void RepPrint::doTotalRow(const QStringList &ColDetail, bool ruleBelow)
{
    requireRow(ColDetail.size());
    auto &s = surface();
    s.setFontSize(RowPoints);
    if (passesBottom(2 * s.textHeight()))
        newPage(true);
    s.setFontBold(true);
    const double y = s.currentY();
    for (int k = 0; k < grid_.count; ++k) {
        const QString &text = ColDetail.at(k);
        const double start = grid_.start(k, LeftMargin, unit_);
        const double area = grid_.textArea(k, unit_);
        const bool figure = grid_.right(k) && layout::readsAsNumber(text);
        double x = start;
        if (figure)
            writeRule(start, y, area);
        if (grid_.right(k))
            x += area - s.textWidth(text);
        writeText(x, y + 20, text);
        s.setCurrentX(x);
        s.setCurrentY(y + 20);
        s.print(text);
        if (ruleBelow && figure)
            writeRule(start, s.currentY() + 30, area);
        s.setCurrentY(y);
    }
    s.print();
    s.setFontBold(false);
    s.print();
}

void RepPrint::DoTotal(const QStringList &ColDetail)
{
    doTotalRow(ColDetail, true);
}

void RepPrint::DoSubTotal(const QStringList &ColDetail)
{
    doTotalRow(ColDetail, false);
}

void RepPrint::DoLineBreak()
{
    auto &s = surface();
    s.setFontSize(RowPoints);
    if (passesBottom(2 * s.textHeight())) {
        newPage(true);
        return;
    }
    s.setFontBold(false);
    const QString separator(SeparatorLength, QLatin1Char('='));
    writeText(LeftMargin, s.currentY(), separator);
    s.setCurrentX(LeftMargin);
    s.print(separator);
    s.print();
}

void RepPrint::Skip_Y(float Distance)
{
    auto &s = surface();
    const double gap = static_cast<double>(Distance) * TwipsPerCm;
    if (passesBottom(gap)) {
        newPage(true);
        return;
    }
    s.setCurrentY(s.currentY() + gap);
}

qint32 RepPrint::Get_CurrentY() const
{
    return platform::runtime::CLng(surface().currentY());
}

void RepPrint::EndPrint()
{
    MaxPage = page_;
    if (file_) {
        auto open = std::move(file_);
        open->close();
    }
}

} // namespace reportout
