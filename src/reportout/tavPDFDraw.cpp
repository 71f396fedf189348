// Lines, shapes, text cells and links of the PDF writer.
#include "reportout/tavPDF.h"

#include <cmath>

namespace reportout {

namespace {

// Turns lines, shapes, text cells and links into PDF operators appended to the page content, with
// numbers written to two decimals. Each call converts user units to points, writes the current
// colours and dash pattern with its path, and most then move the current position. Cells are
// wrapped first and passed on line by line, each line starting where the previous one left the
// position. Shapes with a link leave a few notes in shared fields, which the link code reads to
// size the clickable area, and which must be cleared afterwards.
QByteArray fmt(double v)
{
    return PdfNumberText(v, 2);
}

} // namespace

// PDF measures y upwards from the bottom of the page, while callers measure it downwards from the
// top. With 28.35 points per unit and a page height of 841.89, the point (1, 2) becomes about
// 28.35 and 785.20.
QByteArray tavPDF::point(double x, double y) const
{
    return fmt(x * ScaleK) + " " + fmt(pageHeight() - y * ScaleK);
}

QByteArray tavPDF::lineWidthText() const
{
    return fmt(LineWidth * ScaleK);
}

QByteArray tavPDF::DashPatternOp(int style)
{
    // The lengths alternate between dash and gap, and an empty list is PDF's notation for a solid
    // line.
    static const std::vector<double> patterns[] = {{}, {16, 8}, {8, 7, 2, 7}, {8, 4, 2, 4, 2, 4}};
    if (style < 0 || style > 3) {
        message(true, QStringLiteral("Line Style - "),
                QStringLiteral("Line style set incorrectly : %1.").arg(style) + QStringLiteral("\r\n") +
                    QStringLiteral("Line style set to solid."));
        // Keeps the index inside the table, so a bad style still yields a usable operator.
        style = 0;
    }
    QByteArray text = "[";
    // Lengths are scaled and cut to whole points: at 28.35 points per unit, style 1 gives "[453
    // 226 ] 0 d".
    for (double v : patterns[style])
        text += QByteArray::number(static_cast<qint64>(std::floor(v * ScaleK))) + " ";
    return text + "] 0 d";
}

// A stroked outline needs just the line colour and a filled shape just the fill colour, while "DB"
// needs both.
void tavPDF::appendDrawModeColours()
{
    if (DrawMode.isEmpty()) {
        AppendStreamLine(PageContent, LineColorOp.toLatin1());
    } else {
        AppendStreamLine(PageContent, FillColorOp.toLatin1());
        if (DrawMode == QLatin1String("DB"))
            AppendStreamLine(PageContent, LineColorOp.toLatin1());
    }
}

void tavPDF::PDFDrawLineHor(double X, double Y, double w)
{
    drawRule(X, Y, X + w, Y, "LNH");
}

void tavPDF::PDFDrawLineVer(double X, double Y, double h)
{
    drawRule(X, Y, X, Y + h, "LNV");
}

// A rule takes the line colour as its fill colour too, so text drawn after it matches.
void tavPDF::drawRule(double x1, double y1, double x2, double y2, const char *marker)
{
    // "RG" has to be tested first, because it ends in "G" as well. "1 0 0 RG" becomes "1 0 0 rg",
    // and a grey "0 G" becomes "0 g".
    if (LineColorOp.endsWith(QLatin1String("RG")))
        FillColorOp = LineColorOp.left(LineColorOp.size() - 2) + QStringLiteral("rg");
    else
        FillColorOp = LineColorOp.left(LineColorOp.size() - 1) + QStringLiteral("g");
    // A percent sign opens a comment in a content stream, so the marker lines paint nothing.
    AppendStreamLine(PageContent, QByteArray("%DEBUT_") + marker + "/%");
    AppendStreamLine(PageContent, DashPattern);
    AppendStreamLine(PageContent, point(x1, y1) + " m");
    AppendStreamLine(PageContent, point(x2, y2) + " l");
    AppendStreamLine(PageContent, LineColorOp.toLatin1());
    AppendStreamLine(PageContent, lineWidthText() + " w S");
    AppendStreamLine(PageContent, QByteArray("%FIN_") + marker + "/%");
    CurX = x2;
    CurY = y2;
}

void tavPDF::PDFDrawLine(double x1, double y1, double x2, double y2)
{
    AppendStreamLine(PageContent, "%DEBUT_LN/%");
    AppendStreamLine(PageContent, DashPattern);
    AppendStreamLine(PageContent, point(x1, y1) + " m");
    AppendStreamLine(PageContent, point(x2, y2) + " l");
    AppendStreamLine(PageContent, LineColorOp.toLatin1());
    AppendStreamLine(PageContent, lineWidthText() + " w S");
    AppendStreamLine(PageContent, "%FIN_LN/%");
    // The position becomes the lower right corner of the line's bounding box whichever way it was
    // drawn: from (5, 1) to (2, 4) leaves (5, 4). Unlike drawRule, this call does not touch the
    // fill colour.
    CurX = std::max(x1, x2);
    CurY = std::max(y1, y2);
}

void tavPDF::PDFDrawRectangle(double X, double Y, double w, double h, const QString &URLLink)
{
    // In PDF, "s" closes and strokes the path, "f" fills it and "B" does both fill and stroke.
    const char *paint = DrawMode.isEmpty() ? "s" : DrawMode == QLatin1String("D") ? "f" : "B";
    AppendStreamLine(PageContent, "%DEBUT_RECT/%");
    appendDrawModeColours();
    AppendStreamLine(PageContent, DashPattern);
    // The rectangle starts at its top left corner, so the height is negative to run down the page.
    AppendStreamLine(PageContent,
                     point(X, Y) + " " + fmt(w * ScaleK) + " " + fmt(-h * ScaleK) + " re " + paint);
    AppendStreamLine(PageContent, lineWidthText() + " w S");
    // The link's own text is white; the caller's text keeps its colour.
    const QString textColour = TextColorOp;
    // The number is 255 * 65536 + 255 * 256 + 255, which is full blue, green and red.
    PDFSetTextColor(16777215);
    LinkLabel = QStringLiteral("LINK");
    LinkSource = QStringLiteral("RECTANGLE");
    // Halves go to the even number, so a width of 2.5 gives a link 2 units wide.
    LinkRectWidth = static_cast<int>(RoundHalfEven(w));
    CheckLinkTarget(URLLink, QStringLiteral("RECTANGLE"), std::floor(X + 5), std::floor(Y + h / 2));
    TextColorOp = textColour;
    AppendStreamLine(PageContent, "%FIN_RECT/%");
    // PDFLink clears this too, but it does not run when there is no URL. Without this line a later
    // text link would be sized as a rectangle.
    LinkSource.clear();
    CurX = X;
    CurY = Y + h;
}

// X and Y are the top left corner of the bounding box, and rx and ry are its full width and
// height, not radii. With X = 2 and rx = 4 the centre lies at 4.
void tavPDF::PDFDrawEllipse(double X, double Y, double rx, double ry, const QString &URLLink)
{
    // A height of 0 asks for a circle.
    if (ry == 0)
        ry = rx;
    const double cx = X + rx / 2;
    const double cy = Y + ry / 2;
    // A quarter of an ellipse is drawn as one cubic curve, whose control points lie about 0.55 of
    // the half axis from the axis points. 11 / 20 is that factor.
    const double ax = rx / 2 * 11 / 20;
    const double ay = ry / 2 * 11 / 20;
    const char *paint = DrawMode.isEmpty() ? "s" : DrawMode == QLatin1String("D") ? "h f" : "B";
    appendDrawModeColours();
    AppendStreamLine(PageContent, DashPattern);
    AppendStreamLine(PageContent, point(X, cy) + " m");
    auto curve = [this](double x1, double y1, double x2, double y2, double x3, double y3) {
        AppendStreamLine(PageContent, point(x1, y1) + " " + point(x2, y2) + " " + point(x3, y3) + " c");
    };
    // The four quarters run from the leftmost point over the top, right and bottom back to the
    // start. Each begins where the one before ended, so their order matters.
    curve(X, cy - ay, cx - ax, Y, cx, Y);
    curve(cx + ax, Y, X + rx, cy - ay, X + rx, cy);
    curve(X + rx, cy + ay, cx + ax, Y + ry, cx, Y + ry);
    curve(cx - ax, Y + ry, X, cy + ay, X, cy);
    AppendStreamLine(PageContent, lineWidthText() + " w " + paint);
    const QString textColour = TextColorOp;
    PDFSetTextColor(16777215);
    LinkLabel = QStringLiteral("LINK");
    LinkSource = QStringLiteral("ELLIPSE");
    CheckLinkTarget(URLLink, QStringLiteral("ELLIPSE"), std::floor(X - rx / 2), std::floor(cy - ay));
    TextColorOp = textColour;
    LinkSource.clear();
    CurX = X;
    // The position is left at half height, not below the shape as with a rectangle.
    CurY = cy;
}

void tavPDF::PDFDrawPolygon(const std::vector<double> &pParam)
{
    // Checked before anything is written, so a bad list leaves the page as it was.
    if (pParam.size() < 2 || pParam.size() % 2 != 0)
        throw PdfError(PdfError::Kind::Range, QStringLiteral("A polygon needs pairs of coordinates."));
    const char *paint = DrawMode.isEmpty() ? "s" : DrawMode == QLatin1String("D") ? "h f" : "B";
    appendDrawModeColours();
    AppendStreamLine(PageContent, "%DEBUT_POLY/%");
    AppendStreamLine(PageContent, DashPattern);
    AppendStreamLine(PageContent, point(pParam[0], pParam[1]) + " m");
    for (std::size_t i = 2; i + 1 < pParam.size(); i += 2)
        AppendStreamLine(PageContent, point(pParam[i], pParam[i + 1]) + " l");
    // Returns to the first point explicitly, because "B" strokes a path without closing it.
    AppendStreamLine(PageContent, point(pParam[0], pParam[1]) + " l");
    AppendStreamLine(PageContent, lineWidthText() + " w " + paint);
    AppendStreamLine(PageContent, "%FIN_POLY/%");
}

void tavPDF::PDFSetBorder(int gBorder)
{
    // The codes 0 to 5 each stand for one fixed setting, with the code as the index.
    static const char *const fixed[] = {"0", "1", "T", "B", "L", "R"};
    if (gBorder >= 0 && gBorder <= 5) {
        BorderSides = QLatin1String(fixed[gBorder]);
        return;
    }
    // Larger codes are read digit by digit: 2 is top, 3 bottom, 4 left and 5 right. Digit order
    // and repeats do not matter, so 2345 and 5432 both give "LRTB", and 23 gives "TB". Other
    // digits are ignored, so 60 leaves no sides.
    const QString digits = QString::number(gBorder);
    BorderSides.clear();
    if (digits.contains(QLatin1Char('4')))
        BorderSides += QLatin1Char('L');
    if (digits.contains(QLatin1Char('5')))
        BorderSides += QLatin1Char('R');
    if (digits.contains(QLatin1Char('2')))
        BorderSides += QLatin1Char('T');
    if (digits.contains(QLatin1Char('3')))
        BorderSides += QLatin1Char('B');
}

// Breaks the text into lines and draws each as its own box of height h, so a cell of three lines
// is 3 * h tall. The borders are shared out so that the boxes look like one cell.
void tavPDF::PDFCell(const QString &str_Text, double X, double Y, double w, double h, const QString &)
{
    // The size is a divisor below, and nothing has been written to the page yet when this throws.
    if (CurFontSize == 0)
        throw PdfError(PdfError::Kind::DivisionByZero, QStringLiteral("A cell needs a font size."));
    fontNumber(CurFontName);
    const int cm = MarginCell;
    // The limit for the running width l. With w = 100, a margin of 3 and size 10 it is 94.
    const double wmax = (w - 2 * cm) * 10 / CurFontSize;
    QString text = str_Text;
    // One closing line break is dropped, as it would otherwise add an empty last line.
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);

    // A copy is needed because BorderSides is rewritten for each line and reset by OutputCellText.
    const QString cell = BorderSides;
    auto has = [&cell](char side) { return cell.contains(QLatin1Char(side), Qt::CaseInsensitive); };
    QString firstSides, nextSides;
    // In a full box the first line gets the top edge and the following ones just the sides. The
    // bottom is added to the last line after the loop.
    if (cell == QLatin1String("1") || cell == QLatin1String("LRTB")) {
        firstSides = QStringLiteral("LRT");
        nextSides = QStringLiteral("LR");
    } else {
        if (has('L'))
            nextSides += QLatin1Char('L');
        if (has('R'))
            nextSides += QLatin1Char('R');
        firstSides = nextSides;
        if (has('T'))
            firstSides += QLatin1Char('T');
    }

    AppendStreamLine(PageContent, "%DEBUT_CELL/%");
    // i is the character being measured, j the start of the current line and lastBlank the latest
    // place to break. lastBlank may date from an earlier line, so it counts only while blankSeen
    // is true.
    qsizetype i = 0, j = 0, lastBlank = -1;
    bool blankSeen = false;
    int l = 0;
    double lineY = Y;
    int lineCount = 1;
    QString sides = firstSides;
    // Has to run after the line is drawn and i has moved on: it takes the new top from CurY, which
    // OutputCellText sets, and the new start from i.
    auto nextLine = [&] {
        lineY = CurY;
        j = i;
        blankSeen = false;
        l = 0;
        ++lineCount;
        sides = nextSides;
    };
    auto drawLine = [&](qsizetype from, qsizetype to, double x) {
        BorderSides = sides;
        OutputCellText(text.mid(from, to - from), x, lineY, w, h);
    };
    while (i < text.size()) {
        // Only the pair forces a new line; a lone carriage return or line feed is measured like
        // any other character.
        if (text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            drawLine(j, i, X);
            i += 2;
            nextLine();
            continue;
        }
        // Noted before the width test, so a blank that itself overflows can still serve as the
        // break.
        if (text.at(i) == QLatin1Char(' ')) {
            lastBlank = i;
            blankSeen = true;
        }
        // Each character's width is rounded on its own, so the sum can differ slightly from the
        // width of the whole line measured later for alignment.
        l += static_cast<int>(RoundHalfEven(PDFGetStringWidth(text.mid(i, 1), CurFontName, CurFontSize)));
        if (l <= wmax) {
            ++i;
            continue;
        }
        // A break that would leave nothing after it makes its line the last one, so no empty line follows.
        if (!blankSeen) {
            // Taking the first character even when it is too wide keeps the loop moving. Otherwise
            // the overflowing character opens the next line: if "abcd" overflows at c, "ab" is
            // drawn and c follows.
            const qsizetype end = i == j ? i + 1 : i; // a line holds at least one character
            if (end >= text.size())
                break;
            i = end;
            drawLine(j, i, X);
        } else {
            if (lastBlank + 1 >= text.size())
                break;
            drawLine(j, lastBlank, X - cm);
            // The blank is dropped and the characters after it are measured again. If "one two"
            // overflows at w, "one" is drawn and the scan resumes at the first t.
            i = lastBlank + 1;
        }
        nextLine();
    }
    if (cell == QLatin1String("1") || has('B'))
        BorderSides = sides + QLatin1Char('B');
    else
        BorderSides = lineCount == 1 ? cell : QStringLiteral("0");
    OutputCellText(text.mid(j), X - cm, lineY, w, h);
    FontUnderline = false;
    // The spacing operator was written outside the q and Q pair, so it would go on stretching
    // later text unless set back to 0.
    if (TextAlign == QLatin1String("FJ")) {
        AppendStreamLine(PageContent, "0 Tw");
        WordSpacing = 0;
    }
    AppendStreamLine(PageContent, "%FIN_CELL/%");
}

// Draws one line in the order box, underline, text, so that the text lies on top. It then moves
// the position to the lower right corner of the box.
void tavPDF::OutputCellText(const QString &t, double x, double y, double w, double h)
{
    const double k = ScaleK;
    const double H = pageHeight();
    const int cm = MarginCell;
    // The escaped form is just for the string operator. Widths are measured on the plain text, so
    // added escape characters do not shift the alignment.
    const QByteArray escaped = EscapePdfText(ToAnsi(t));
    const int font = fontNumber(CurFontName);
    if (CurFontSize == 0)
        CurFontSize = 10;
    AppendStreamLine(PageContent, LineColorOp.trimmed().toLatin1());
    AppendStreamLine(PageContent, FillColorOp.toLatin1());
    QByteArray box;
    if (FillFlag)
        box += point(x, y) + " " + fmt(w * k) + " " + fmt(-h * k) + " re f\r";
    // PDFCell replaces "1" with side letters before it calls this, so just lettered borders are
    // drawn here.
    if (BorderSides != QLatin1String("0") && BorderSides != QLatin1String("1")) {
        AppendStreamLine(PageContent, lineWidthText() + " w");
        auto edge = [&](double v) { return fmt(x * k + w * k) + " " + fmt(H - v * k); };
        const auto has = [this](char side) {
            return BorderSides.contains(QLatin1Char(side), Qt::CaseInsensitive);
        };
        if (has('L'))
            box += point(x, y) + " m " + point(x, y + h) + " l S\r";
        if (has('T'))
            box += point(x, y) + " m " + edge(y) + " l S \r";
        if (has('R'))
            box += edge(y) + " m " + edge(y + h) + " l S \r";
        if (has('B'))
            box += point(x, y + h) + " m " + edge(y + h) + " l S \r";
    }
    BorderSides = QStringLiteral("0");
    if (TextAlign.isEmpty())
        TextAlign = QStringLiteral("L");
    const double tw = PDFGetStringWidth(t, CurFontName, CurFontSize);
    double dx = 2 * cm;
    if (TextAlign == QLatin1String("R")) {
        // With a box of 200 points, a margin of 3 and text 50.4 wide, the text starts 147 points
        // from the left edge. Centred text would start at 75.
        dx = RoundHalfEven(w * k - cm - RoundHalfEven(tw));
    } else if (TextAlign == QLatin1String("C")) {
        dx = RoundHalfEven((w * k - RoundHalfEven(tw)) / 2);
    } else if (TextAlign == QLatin1String("FJ")) {
        const auto ns = t.count(QLatin1Char(' '));
        // Spread what the inner width leaves over the blanks (taking a margin per blank squeezed words
        // together).
        WordSpacing = (w * k - 2 * cm - tw) / (ns == 0 ? 1 : ns);
        AppendStreamLine(PageContent, PdfNumberText(k * WordSpacing, 3) + " Tw");
    }
    if (!box.isEmpty())
        AppendStreamLine(PageContent, box);
    // The baseline lies 0.3 of the font size below the middle of the box, which centres the
    // letters by eye. At scale 1, with page height 800, y = 100, h = 20 and size 10, it is 687.
    const double yb = H - (h / 2 * k + y * k + 0.3 * CurFontSize);
    QByteArray bar;
    if (FontUnderline)
        bar = UnderlineBarOp(true, t, dx + x * k, yb);
    // Text is painted with the fill colour, so q and Q confine the change and the box fill colour
    // stays in force afterwards.
    AppendStreamLine(PageContent, "q " + TextColorOp.toLatin1() + " ");
    if (!bar.isEmpty())
        AppendStreamLine(PageContent, bar);
    AppendStreamLine(PageContent, "BT");
    AppendStreamLine(PageContent,
                     "/F" + QByteArray::number(font) + " " + QByteArray::number(CurFontSize) + " Tf");
    AppendStreamLine(PageContent, fmt(dx + x * k) + " " + fmt(yb) + " Td");
    AppendStreamLine(PageContent, "(" + escaped + ") Tj");
    AppendStreamLine(PageContent, "ET");
    AppendStreamLine(PageContent, "Q");
    CurX = x + w;
    CurY = y + h;
}

// Writes the link's text, then records a clickable area whose size depends on what the link
// belongs to. For shapes and images the text stays empty, so just the area's size comes from the
// stored fields.
void tavPDF::PDFLink(double X, double Y, const QString &str_Text, const QString &str_Link)
{
    AppendStreamLine(PageContent, "%DEBUT_LINK/%");
    FontUnderline = true;
    double w = 0, h = CurFontSize;
    QString text;
    if (LinkPending) {
        // 16711680 is 255 * 65536, which is pure blue in this number format.
        PDFSetTextColor(16711680);
        w = std::floor(ImageW);
        h = std::floor(ImageH);
    } else if (LinkSource == QLatin1String("ELLIPSE")) {
        w = std::floor(PDFGetStringWidth(LinkLabel, CurFontName, CurFontSize));
    } else if (LinkSource == QLatin1String("RECTANGLE")) {
        w = LinkRectWidth;
    } else {
        w = std::floor(PDFGetStringWidth(str_Text, CurFontName, CurFontSize));
        text = str_Text;
    }
    PDFTextOut(text, X, Y);
    LinkPending = false;
    FontUnderline = false;
    LinkSource.clear();
    // Without a separate target, the text itself is the address. CheckLinkTarget relies on this
    // and passes the URL as the text.
    AddLinkAnnot(X, Y, w, h, str_Link.isEmpty() ? str_Text : str_Link);
    AppendStreamLine(PageContent, "%FIN_LINK/%");
}

void tavPDF::AddLinkAnnot(double X, double Y, double w, double h, const QString &target)
{
    ++PageLinkCount;
    // Converted now, with the scale and page height in force, so later changes of unit or format
    // do not move the link. The map creates a page's list on its first link.
    LinkTable[PageNumber].append(Link{X * ScaleK, pageHeight() - Y * ScaleK, w * ScaleK, h * ScaleK, target});
}

void tavPDF::CheckLinkTarget(const QString &URLLink, const QString &kind, double X, double Y)
{
    // Has to be set before PDFLink runs, which reads it to choose the size of the area.
    LinkPending = kind == QLatin1String("IMAGE");
    if (!URLLink.isEmpty())
        PDFLink(X, Y, URLLink, QString());
    // Done even without a URL, so that nothing set up for this shape reaches the next link.
    LinkLabel.clear();
    LinkPending = false;
}

} // namespace reportout
