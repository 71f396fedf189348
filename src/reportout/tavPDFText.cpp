// Text, fonts, colours and font metrics of the PDF writer.
#include "reportout/tavPDF.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace reportout {

namespace {

// The faces the writer declares, in the order of their resource numbers /F1 to /F4.
const char *const WriterFonts[] = {"Helvetica", "Helvetica-Bold", "Helvetica-BoldOblique",
                                   "Helvetica-Oblique"};

// Metric-compatible files of the standard fonts in the URW base 35 set.
const std::pair<const char *, const char *> UrwFiles[] = {{"Helvetica", "NimbusSans-Regular"},
                                                          {"Helvetica-Bold", "NimbusSans-Bold"},
                                                          {"Helvetica-Oblique", "NimbusSans-Italic"},
                                                          {"Helvetica-BoldOblique", "NimbusSans-BoldItalic"},
                                                          {"Times-Roman", "NimbusRoman-Regular"},
                                                          {"Times-Bold", "NimbusRoman-Bold"},
                                                          {"Times-Italic", "NimbusRoman-Italic"},
                                                          {"Times-BoldItalic", "NimbusRoman-BoldItalic"},
                                                          {"Courier", "NimbusMonoPS-Regular"},
                                                          {"Courier-Bold", "NimbusMonoPS-Bold"},
                                                          {"Courier-Oblique", "NimbusMonoPS-Italic"},
                                                          {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic"},
                                                          {"Symbol", "StandardSymbolsPS"},
                                                          {"ZapfDingbats", "D050000L"}};

// Glyph names of the WinAnsiEncoding codes 32 to 255 that the fonts declare; empty where none.
const char *const WinAnsiNames[224] = {
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle", "parenleft",
    "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash", "zero", "one", "two", "three",
    "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less", "equal", "greater",
    "question", "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q",
    "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum",
    "underscore", "grave", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p",
    "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde", "",
    // 128
    "Euro", "", "quotesinglbase", "florin", "quotedblbase", "ellipsis", "dagger", "daggerdbl", "circumflex",
    "perthousand", "Scaron", "guilsinglleft", "OE", "", "Zcaron", "", "", "quoteleft", "quoteright",
    "quotedblleft", "quotedblright", "bullet", "endash", "emdash", "tilde", "trademark", "scaron",
    "guilsinglright", "oe", "", "zcaron", "Ydieresis",
    // 160
    "space", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section", "dieresis",
    "copyright", "ordfeminine", "guillemotleft", "logicalnot", "hyphen", "registered", "macron", "degree",
    "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph", "periodcentered", "cedilla",
    "onesuperior", "ordmasculine", "guillemotright", "onequarter", "onehalf", "threequarters", "questiondown",
    // 192
    "Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis", "Aring", "AE", "Ccedilla", "Egrave", "Eacute",
    "Ecircumflex", "Edieresis", "Igrave", "Iacute", "Icircumflex", "Idieresis", "Eth", "Ntilde", "Ograve",
    "Oacute", "Ocircumflex", "Otilde", "Odieresis", "multiply", "Oslash", "Ugrave", "Uacute", "Ucircumflex",
    "Udieresis", "Yacute", "Thorn", "germandbls",
    // 224
    "agrave", "aacute", "acircumflex", "atilde", "adieresis", "aring", "ae", "ccedilla", "egrave", "eacute",
    "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex", "idieresis", "eth", "ntilde", "ograve",
    "oacute", "ocircumflex", "otilde", "odieresis", "divide", "oslash", "ugrave", "uacute", "ucircumflex",
    "udieresis", "yacute", "thorn", "ydieresis"};

// Turns WinAnsiNames round, from glyph name to character codes. A name can have several codes,
// "space" at 32 and 160 and "hyphen" at 45 and 173, hence the list. The table is built on the
// first call and then shared.
const QHash<QByteArray, QList<int>> &winAnsiCodes()
{
    static const QHash<QByteArray, QList<int>> codes = [] {
        QHash<QByteArray, QList<int>> h;
        for (int i = 0; i < 224; ++i)
            if (*WinAnsiNames[i])
                h[QByteArray(WinAnsiNames[i])].append(32 + i);
        return h;
    }();
    return codes;
}

// The metric file of a font in a folder: its own name or its URW counterpart, extension in any case.
QString findMetricFile(const QString &folder, const QString &fontName)
{
    // The order of this list is the order of preference: for Helvetica, a Helvetica.afm wins over
    // NimbusSans-Regular.afm. A font outside UrwFiles is sought under its own name only.
    QStringList wanted{fontName + QStringLiteral(".afm")};
    for (const auto &[standard, urw] : UrwFiles)
        if (fontName == QLatin1String(standard))
            wanted << QLatin1String(urw) + QStringLiteral(".afm");
    const QDir dir(folder);
    // Sorted by name, so the choice does not hang on the order in which the file system lists its
    // entries.
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    // The wanted names form the outer loop; the other way round, the first file in the folder
    // would decide instead of the preferred name.
    for (const QString &name : wanted)
        for (const QString &file : files)
            if (file.compare(name, Qt::CaseInsensitive) == 0)
                return dir.absoluteFilePath(file);
    return QString();
}

} // namespace

// ---- Metrics -------------------------------------------------------------------------------------

void tavPDF::PDFLoadAfm(const QString &sPathAFM)
{
    // Collects the writer's faces that have a metric file, in the order of WriterFonts. Missing
    // faces leave no gap: with only Helvetica and Helvetica-Oblique present, the latter becomes
    // number 2 in fontNumber.
    QStringList found;
    for (const char *font : WriterFonts)
        if (!findMetricFile(sPathAFM, QLatin1String(font)).isEmpty())
            found << QLatin1String(font);
    // A folder without a usable file changes nothing, so fonts loaded earlier stay in force.
    if (found.isEmpty())
        return;
    FontNames = found;
    AfmFolder = sPathAFM;
    // The cache is keyed by font name alone and would go on serving widths from the previous
    // folder.
    WidthCache.clear();
}

QString tavPDF::metricFilePath(const QString &fontName) const
{
    return findMetricFile(AfmFolder, fontName);
}

// Returns the 256-entry style width table of a font, indexed by character code, reading the metric
// file on first use. The reference points into WidthCache, so it must not be kept across
// PDFLoadAfm, which empties the cache. A missing file throws before anything is cached, and the
// next call tries again.
const tavPDF::Widths &tavPDF::widthsOf(const QString &fontName)
{
    const auto cached = WidthCache.constFind(fontName);
    if (cached != WidthCache.cend())
        return *cached;
    const QString path = metricFilePath(fontName);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw PdfError(PdfError::Kind::FileNotFound,
                       QStringLiteral("No metric file for font %1 in %2.").arg(fontName, AfmFolder));
    // Starts at zero throughout, so a code for which the file has no glyph adds nothing to a
    // text's width.
    Widths widths{};
    bool inMetrics = false;
    bool fontSpecific = false;
    const auto &codes = winAnsiCodes();
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // The header must be read up to StartCharMetrics, because its EncodingScheme line decides
        // how the character lines below are assigned.
        if (!inMetrics) {
            if (line.startsWith("EncodingScheme") && line.contains("FontSpecific"))
                fontSpecific = true;
            if (line.startsWith("StartCharMetrics"))
                inMetrics = true;
            continue;
        }
        if (line.startsWith("EndCharMetrics"))
            break;
        // Defaults for a line that lacks a field: code -1 and an empty glyph name match nothing
        // below.
        int code = -1;
        int width = 0;
        QByteArray glyph;
        // Fields are separated by semicolons and start with a key: "C 32 ; WX 278 ; N space ;"
        // gives code 32, width 278 and glyph "space". The empty piece after the last semicolon has
        // fewer than two words and is skipped.
        for (const QByteArray &field : line.split(';')) {
            const QList<QByteArray> words = field.simplified().split(' ');
            if (words.size() < 2)
                continue;
            if (words[0] == "C")
                code = words[1].toInt();
            else if (words[0] == "WX")
                width = static_cast<int>(std::floor(words[1].toDouble()));
            else if (words[0] == "N")
                glyph = words[1];
        }
        // The file's own codes follow its encoding; the PDF declares WinAnsiEncoding, so names decide,
        // except for symbol fonts, which keep their own codes.
        if (fontSpecific) {
            // Glyphs without a code carry -1 in the file and would index outside the table.
            if (code >= 1 && code <= 255)
                widths[static_cast<std::size_t>(code)] = width;
        } else {
            // One glyph may fill several entries, as the width of "hyphen" goes to both 45 and
            // 173. Glyphs that WinAnsiEncoding lacks are ignored.
            const auto it = codes.constFind(glyph);
            if (it != codes.cend())
                for (int c : *it)
                    widths[static_cast<std::size_t>(c)] = width;
        }
    }
    // The table is returned from its place in the cache, not from the local variable, which ends
    // here.
    return *WidthCache.insert(fontName, widths);
}

// Picks the font for a measurement: the name given, else the current font, else the first one
// loaded.
QString tavPDF::measuringFont(const QString &fontName) const
{
    if (!fontName.isEmpty())
        return fontName;
    if (!CurFontName.isEmpty())
        return CurFontName;
    // No font chosen yet: text goes out in the first font, so it is measured in it.
    if (FontNames.isEmpty())
        throw PdfError(PdfError::Kind::FileNotFound,
                       QStringLiteral("No font metric file was found in %1.").arg(AfmFolder));
    return FontNames.first();
}

// Width of a text in the unit of the font size, not divided by ScaleK. Metric widths are
// thousandths of the size: glyphs of 278 and 556 at size 12 give 834 * 12 / 1000 = 10.008. Throws
// if the font has no metric file.
double tavPDF::PDFGetStringWidth(const QString &str_Txt, const QString &str_FName, int in_FSize)
{
    const Widths &widths = widthsOf(measuringFont(str_FName));
    qint64 sum = 0;
    // Measures the converted bytes, so a character the code page lacks counts as the "?" that is
    // printed for it. The cast to unsigned char keeps codes from 128 upwards from becoming
    // negative indexes where char is signed.
    for (char c : ToAnsi(str_Txt))
        sum += widths[static_cast<unsigned char>(c)];
    return static_cast<double>(sum) * in_FSize / 1000;
}

// Builds the filled rectangle that underlines a text and returns it without touching the page, so
// the caller chooses where it goes. Positions are in points, which is why PDFTextOut multiplies by
// ScaleK first.
QByteArray tavPDF::UnderlineBarOp(bool cellMode, const QString &text, double x, double y)
{
    const double up = RoundHalfEven(PDFGetStringWidth(QStringLiteral("up"), CurFontName, CurFontSize));
    const int n = static_cast<int>(text.count(QLatin1Char(' ')));
    const double w = n * PDFGetStringWidth(QStringLiteral(" "), CurFontName, CurFontSize) +
                     PDFGetStringWidth(text, CurFontName, CurFontSize) + n * WordSpacing;
    const double w2 = WordSpacing != 0 ? w - (n + 1) * MarginCell : w;
    // Negative, so the rectangle extends downwards from its y position; a bar 100 wide is 0.2
    // high.
    const double h = w2 * (-2.0 / 1000);
    double bx, by, bw;
    // Cell mode uses x and y as they stand. Otherwise the left margin is added and y, counted from
    // the top, is turned into PDF's count from the bottom.
    if (cellMode) {
        bx = x;
        by = y - 3;
        bw = w2 - MarginCell;
    } else {
        bx = RoundHalfEven(MarginLeft * ScaleK + x);
        by = pageHeight() - (y - up / 1000 * CurFontSize) - 2;
        bw = w2;
    }
    return PdfNumberText(bx, 2) + " " + PdfNumberText(by, 2) + " " + PdfNumberText(bw, 2) + " " +
           PdfNumberText(h, 2) + " re f";
}

// ---- Fonts and text ------------------------------------------------------------------------------

void tavPDF::PDFSetFont(int, int in_FontSize, int str_Style)
{
    // The style is read as a set of decimal digits, 1 italic, 2 bold and 3 underline, in whatever
    // order: 12 and 21 both give bold italic. Bold and italic start afresh with each call. The
    // unnamed first argument has no effect, as the face is always from the Helvetica family.
    FontItalic = FontBold = false;
    const QString digits = QString::number(str_Style);
    if (digits.contains(QLatin1Char('1')))
        FontItalic = true;
    if (digits.contains(QLatin1Char('2')))
        FontBold = true;
    // Only ever switched on here; PDFTextOut switches it off after the text it underlines.
    if (digits.contains(QLatin1Char('3')))
        FontUnderline = true;
    // These names must be spelled as in WriterFonts, since fontNumber looks them up in the list
    // made from it.
    if (FontItalic && FontBold)
        CurFontName = QStringLiteral("Helvetica-BoldOblique");
    else if (FontBold)
        CurFontName = QStringLiteral("Helvetica-Bold");
    else if (FontItalic)
        CurFontName = QStringLiteral("Helvetica-Oblique");
    else
        CurFontName = QStringLiteral("Helvetica");
    CurFontSize = in_FontSize;
}

// Number of a font in its /F resource name, counted from 1 in the order of FontNames. An empty
// name stands for the first font.
int tavPDF::fontNumber(const QString &fontName) const
{
    // A font without a metric file has no font object; refuse it rather than name a missing resource.
    const qsizetype at = fontName.isEmpty() ? 0 : FontNames.indexOf(fontName);
    if (at < 0 || FontNames.isEmpty())
        throw PdfError(PdfError::Kind::FileNotFound,
                       QStringLiteral("No metric file for font %1 in %2.")
                           .arg(fontName.isEmpty() ? QStringLiteral("Helvetica") : fontName, AfmFolder));
    return static_cast<int>(at) + 1;
}

// Writes one line of text into the page content and moves the cursor. X and Y are measured from
// the top left, and 0 for either means the current cursor position.
void tavPDF::PDFTextOut(const QString &str_Text, double X, double Y)
{
    const double k = ScaleK;
    const double H = pageHeight();
    if (X == 0)
        X = CurX;
    if (Y == 0)
        Y = CurY;
    const int font = fontNumber(CurFontName);
    // A size of 0 means none was chosen; the 10 set here stays in force for later texts.
    if (CurFontSize == 0)
        CurFontSize = 10;
    // Measured first, so a font that cannot be measured leaves the page untouched.
    const double width = PDFGetStringWidth(str_Text, CurFontName, CurFontSize);
    // Also built before the first line is written, since it measures text and could throw.
    QByteArray bar;
    if (FontUnderline)
        bar = UnderlineBarOp(false, str_Text, X * k, Y * k);
    // The q here and the Q at the end confine the text colour to this one text.
    AppendStreamLine(PageContent, "q " + TextColorOp.toLatin1() + " ");
    // A line starting with a percent sign is a comment in PDF and draws nothing.
    AppendStreamLine(PageContent, "%DEBUT_TEXT/%");
    AppendStreamLine(PageContent, "BT");
    if (TextRotation != 0) {
        // The matrix turns the text clockwise for positive angles: at 90 degrees its second entry
        // is -1 and the line runs down the page.
        const double theta = TextRotation * 3.1416 / 180;
        AppendStreamLine(PageContent,
                         PdfNumberText(std::cos(theta), 5) + " " + PdfNumberText(-std::sin(theta), 5) + " " +
                             PdfNumberText(std::sin(theta), 5) + " " + PdfNumberText(std::cos(theta), 5) +
                             " " + PdfNumberText(X * k, 2) + " " + PdfNumberText(H - Y * k, 2) + " Tm");
        // The rotation holds for one text only; the next is level unless it is set again.
        TextRotation = 0;
    } else {
        AppendStreamLine(PageContent,
                         PdfNumberText((MarginLeft + X) * k, 2) + " " + PdfNumberText(H - Y * k, 2) + " Td");
    }
    AppendStreamLine(PageContent,
                     "/F" + QByteArray::number(font) + " " + PdfNumberText(CurFontSize, 2) + " Tf");
    // Escaping follows the conversion, so it sees the very bytes that stand between the
    // parentheses.
    AppendStreamLine(PageContent, "(" + EscapePdfText(ToAnsi(str_Text)) + ") Tj");
    AppendStreamLine(PageContent, "ET");
    // A path may not be drawn inside a text object, so the bar waits for ET. It stays before Q and
    // is therefore filled with the text's colour.
    if (!bar.isEmpty())
        AppendStreamLine(PageContent, bar);
    AppendStreamLine(PageContent, "Q");
    AppendStreamLine(PageContent, "%FIN_TEXT/%");
    FontUnderline = false;
    CurX = X + width;
    CurY = Y + CurFontSize;
}

// ---- Colours and alignment -----------------------------------------------------------------------

QByteArray tavPDF::ColorOperatorText(const RgbColor &colour, const char *kind) const
{
    // Scales 0 to 255 down to the 0 to 1 of PDF, so 128 gives 0.502. Only the kind "LINE" yields
    // the stroking operator RG; other kinds yield rg, for fills.
    return PdfNumberText(colour.red / 255.0, 3) + " " + PdfNumberText(colour.green / 255.0, 3) + " " +
           PdfNumberText(colour.blue / 255.0, 3) + (qstrcmp(kind, "LINE") == 0 ? " RG" : " rg");
}

// Accepts a list of three numbers, a "#" text or a packed number. An unusable value throws, except
// a text without "#", which is reported and replaced by black. Each normal return is true.
bool tavPDF::readColour(const QVariant &gColor, RgbColor &colour, const QString &titlePrefix,
                        const QString &badText)
{
    const int type = gColor.typeId();
    if (type == QMetaType::QVariantList) {
        const QVariantList list = gColor.toList();
        // Entries after the third are ignored.
        if (list.size() < 3)
            throw PdfError(PdfError::Kind::Range, QStringLiteral("A colour needs red, green and blue."));
        int parts[3];
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            const double v = list.at(i).toDouble(&ok);
            if (!ok)
                throw PdfError(PdfError::Kind::Conversion, QStringLiteral("A colour part must be a number."));
            // Halves go to the even neighbour, 2.5 to 2. The check comes before the cast to int,
            // which is undefined for values int cannot hold.
            const double r = RoundHalfEven(v);
            if (r < -32768 || r > 32767)
                throw PdfError(PdfError::Kind::Overflow, QStringLiteral("A colour part is out of range."));
            parts[i] = static_cast<int>(r);
        }
        colour = {parts[0], parts[1], parts[2]};
        return true;
    }
    if (type == QMetaType::QString || type == QMetaType::QByteArray) {
        const QString text = gColor.toString();
        if (!text.startsWith(QLatin1Char('#'))) {
            message(true, titlePrefix, badText.arg(text));
            colour = {};
            // True although the text was refused, so that setColourOp does store the black.
            return true;
        }
        // Takes the last six characters: "#FF8000" gives "FF8000", and its pairs become 255, 128
        // and 0.
        const QString six = (QStringLiteral("000000") + text).right(6);
        int parts[3];
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            parts[i] = six.mid(2 * i, 2).toInt(&ok, 16);
            if (!ok)
                throw PdfError(PdfError::Kind::Conversion,
                               QStringLiteral("Colour %1 is not hexadecimal.").arg(text));
        }
        colour = {parts[0], parts[1], parts[2]};
        return true;
    }
    bool ok = false;
    const double v = gColor.toDouble(&ok);
    // Infinity and NaN have to stop here, as neither can be cast to an integer.
    if (!ok || !std::isfinite(v))
        throw PdfError(PdfError::Kind::Conversion,
                       QStringLiteral("A colour must be a number, a text or a list."));
    // Fractions are cut downwards, 255.9 to 255. The limits lie one step outside the valid range,
    // so a huge value such as 1e30 becomes 16777216: the cast cannot overflow, and LongToRGB still
    // rejects it.
    colour = LongToRGB(static_cast<qint64>(std::max(-1.0, std::min(std::floor(v), 16777216.0))));
    return true;
}

void tavPDF::setColourOp(const QVariant &gColor, const QString &titlePrefix, const QString &badText,
                         const char *kind, QString &op)
{
    // The operator text is made once and kept for later output. If readColour throws, op keeps its
    // previous colour.
    RgbColor c;
    if (readColour(gColor, c, titlePrefix, badText))
        op = QString::fromLatin1(ColorOperatorText(c, kind));
}

// Glyphs are painted as fills, so the kind "TEXT" must lead to the rg operator.
void tavPDF::PDFSetTextColor(const QVariant &gColor)
{
    setColourOp(gColor, QStringLiteral("Text Color "),
                QStringLiteral("Invalid HTMl color set%1.") + CrLf + QStringLiteral("Set color to  black."),
                "TEXT", TextColorOp);
}

// The one setter that passes "LINE" and so stores a stroking colour.
void tavPDF::PDFSetLineColor(const QVariant &gColor)
{
    setColourOp(gColor, QStringLiteral("Line Color - "),
                QStringLiteral("Invalid line color set %1.") + CrLf +
                    QStringLiteral("Setting line color to black."),
                "LINE", LineColorOp);
}

// Sets the fill colour: "BORDER" is not "LINE", so the operator stored is rg.
void tavPDF::PDFSetDrawColor(const QVariant &gColor)
{
    setColourOp(gColor, QStringLiteral("Draw Color - "),
                QStringLiteral("Invalid Draw Color set %1.") + CrLf + QStringLiteral("Using black."),
                "BORDER", FillColorOp);
}

// Maps 0 to 3 to the short codes kept in TextAlign. Another number is reported and treated as
// left.
void tavPDF::PDFSetAlignement(int gAlignement)
{
    switch (gAlignement) {
    case 0:
        TextAlign = QStringLiteral("C");
        break;
    case 1:
        TextAlign = QStringLiteral("L");
        break;
    case 2:
        TextAlign = QStringLiteral("R");
        break;
    case 3:
        TextAlign = QStringLiteral("FJ");
        break;
    default:
        message(true, QStringLiteral("Alignment - "),
                QStringLiteral("Invalid alignment set. : %1.").arg(gAlignement) + CrLf +
                    QStringLiteral("Using left alignment."));
        TextAlign = QStringLiteral("L");
    }
}

// Whatever is neither "C" nor "R" reads as "Left", including "FJ" from alignment 3.
QString tavPDF::PDFGetAlignement() const
{
    if (TextAlign == QLatin1String("C"))
        return QStringLiteral("Center");
    if (TextAlign == QLatin1String("R"))
        return QStringLiteral("Right");
    return QStringLiteral("Left");
}

} // namespace reportout
