// Document structure, file output and the settings of the PDF writer.
#include "reportout/tavPDF.h"

#include "platform/ask/Ask.h"
#include "platform/desktop/Desktop.h"
#include "platform/files/FileOps.h"
#include "platform/os/Clock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace reportout {

const char *const tavPDF::VersionName = "tavPDF 1.0";

namespace {

QByteArray num(qint64 v)
{
    return QByteArray::number(v);
}

QByteArray objectLine(int n)
{
    return num(n) + " 0 obj";
}

QByteArray ref(int n)
{
    return num(n) + " 0 R";
}

QByteArray pdfString(const QString &text)
{
    return "(" + EscapePdfText(ToAnsi(text)) + ")";
}

// A text string that readers show as typed: plain ASCII as it stands, anything else as UTF-16BE behind its
// byte-order mark (a literal string would be read as PDFDocEncoding, not Windows-1252).
QByteArray textString(const QString &text)
{
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u' ' && c <= u'~'; });
    if (plain)
        return pdfString(text);
    QByteArray hex = "<FEFF";
    // One group of four digits for each UTF-16 unit: é is U+00E9 and gives FEFF00E9 between the
    // angle brackets, and a character outside the basic plane goes out as its two surrogates.
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + ">";
}

QByteArray twoDigits(int v)
{
    return (v < 10 ? "0" : "") + num(v);
}

} // namespace

tavPDF::tavPDF(const QString &afmFolder) : AfmFolder(afmFolder)
{
    PDFInit();
}

QString tavPDF::DefaultAfmFolder()
{
    return QStringLiteral("/usr/share/fonts/type1/urw-base35");
}

// Puts the writer in its starting state: centimetres, A4 portrait, black, no font style. The order
// matters in places: ScaleK comes before the margins worked out from it, and the margins come
// before the position, which starts at them.
void tavPDF::PDFInit()
{
    WidthCache.clear();
    if (AfmFolder.isEmpty())
        AfmFolder = DefaultAfmFolder();
    PDFLoadAfm(AfmFolder);
    XrefOffsets.clear();
    PageObjNums.clear();
    FormatSlot = 1;
    PageLinkCount = 0;
    FontUnderline = FontItalic = FontBold = false;
    ScaleK = 72 / 2.54;
    // 72 / 2.54 is about 28.346, and divided by 28.35 it rounds to a margin of 1; the cell margin
    // below is then 0.1 * 28.346 = 2.83, rounded to 3.
    MarginDefault = static_cast<int>(RoundHalfEven(ScaleK / 28.35));
    PDFSetMargins(MarginDefault, MarginDefault, -1, -1);
    MarginCell = static_cast<int>(RoundHalfEven(MarginDefault / 10.0 * ScaleK));
    LineWidth = 0.567;
    CurX = MarginLeft;
    CurY = MarginTop;
    ObjectText.clear();
    PageContent.clear();
    LineColorOp = QStringLiteral("0 G");
    FillColorOp = TextColorOp = QStringLiteral("0 g");
    // Index 0 is a filler, so that index p is the size of page p, in points.
    FormatWidths = {0, 595.28};
    FormatHeights = {0, 841.89};
    FormatOrients = {QString(), QStringLiteral("p")};
    DocProducer.clear();
    DocAuthor.clear();
    DocCreator.clear();
    DocKeywords.clear();
    DocSubject.clear();
}

void tavPDF::message(bool critical, const QString &titlePrefix, const QString &text)
{
    using namespace platform::ask;
    MsgBox(text, MsgButtons::vbOKOnly, critical ? MsgIcon::vbCritical : MsgIcon::None,
           titlePrefix + QLatin1String(VersionName));
}

// ---- Settings ------------------------------------------------------------------------------------

void tavPDF::PDFPathConfiguration(const QString &sPathConfig)
{
    AfmFolder = sPathConfig;
    WidthCache.clear();
}

// The decimal digits of the number are separate choices, looked up by WriteCatalogObject: 16 asks
// for /HideToolbar (1) and /DisplayDocTitle (6). Their order and repeats make no difference.
void tavPDF::PDFSetViewerPreferences(int pViewerPref)
{
    ViewerPrefsSet = true;
    ViewerPrefs = pViewerPref;
}

void tavPDF::PDFWatermark(const QString &sWatermark)
{
    WatermarkSet = true;
    WatermarkText = sWatermark;
}

// 0 fits the page, 1 fits its width and 2 shows full size; another number is a percentage, so 150
// opens the document at a factor of 1.5.
void tavPDF::PDFSetZoomMode(int pZoomMode)
{
    ZoomMode = pZoomMode;
}

void tavPDF::PDFSetLayoutMode(int pLayoutMode)
{
    if (pLayoutMode >= 0 && pLayoutMode <= 3) {
        LayoutMode = pLayoutMode;
        return;
    }
    message(true, QStringLiteral("Layout Mode - "),
            QStringLiteral("Layout incorrect : %1.").arg(pLayoutMode) + CrLf +
                QStringLiteral("Layout will be set to simple single page."));
    LayoutMode = 0;
}

// ScaleK is the number of points in one unit. Only it changes here: margins and the current
// position keep their numbers and so take on the new unit, which is why the unit should be chosen
// before them.
void tavPDF::PDFSetUnit(int str_Unite)
{
    switch (str_Unite) {
    case 0:
        ScaleK = 1;
        break;
    case 1:
        ScaleK = 72 / 25.4;
        break;
    case 2:
        ScaleK = 72 / 2.54;
        break;
    default:
        message(true, QStringLiteral("Error in measurement unit - "),
                QStringLiteral("Incorrect Unit of Measure : %1.").arg(str_Unite) + CrLf +
                    QStringLiteral("Using centimeter "));
        ScaleK = 72 / 2.54;
    }
}

QString tavPDF::PDFGetUnit() const
{
    // PDFInit and PDFSetUnit assign these very expressions, so comparing for equality finds them;
    // a new unit needs the same expression in both places.
    if (ScaleK == 1)
        return QStringLiteral("pt");
    if (ScaleK == 72 / 25.4)
        return QStringLiteral("mm");
    if (ScaleK == 72 / 2.54)
        return QStringLiteral("cm");
    return QString();
}

// Works on the slot in FormatSlot. Landscape swaps whatever width and height are there, so the
// size has to be chosen first: A4 of 595.28 by 841.89 becomes 842 by 595. Portrait, which also
// serves for a wrong value, rounds the two without a swap.
void tavPDF::PDFOrientation(int str_Orientation)
{
    double &w = FormatWidths[FormatSlot];
    double &h = FormatHeights[FormatSlot];
    if (str_Orientation == 0) {
        const double oldW = w;
        w = RoundHalfEven(h);
        h = RoundHalfEven(oldW);
        FormatOrients[FormatSlot] = QStringLiteral("l");
        return;
    }
    if (str_Orientation != 1)
        message(true, QStringLiteral("Error in orientation - "),
                QStringLiteral("Orientation set incorrectly: %1.").arg(str_Orientation) + CrLf +
                    QStringLiteral("Orientation set to portrait."));
    w = RoundHalfEven(w);
    h = RoundHalfEven(h);
    FormatOrients[FormatSlot] = QStringLiteral("p");
}

// Takes a code from 0 to 4 or a list of width and height. The sizes are points whatever unit is
// set, since WritePageObject puts them in the /MediaBox unscaled. A wrong code or type ends in A4
// with a message, but a short or non-numeric list throws and leaves the slot as it was.
void tavPDF::PDFFormatPage(const QVariant &str_FormatPage)
{
    static const double sizes[5][2] = {
        {595.28, 841.89}, {841.89, 1190.55}, {420.94, 595.28}, {612, 792}, {612, 1008}};
    const int type = str_FormatPage.typeId();
    int code = 0;
    if (type == QMetaType::Int || type == QMetaType::LongLong) {
        const qint64 given = str_FormatPage.toLongLong();
        if (given >= 0 && given <= 4) {
            code = static_cast<int>(given);
        } else {
            message(true, QStringLiteral("Format Page - "),
                    QStringLiteral("Format page set incorrectly : %1.").arg(given) + CrLf +
                        QStringLiteral("Format page set to A4."));
        }
    } else if (type == QMetaType::QVariantList) {
        const QVariantList list = str_FormatPage.toList();
        if (list.size() < 2)
            throw PdfError(PdfError::Kind::Range, QStringLiteral("A page size needs a width and a height."));
        bool okW = false, okH = false;
        const double w = list.at(0).toDouble(&okW);
        const double h = list.at(1).toDouble(&okH);
        if (!okW || !okH)
            throw PdfError(PdfError::Kind::Conversion, QStringLiteral("A page size must be numbers."));
        FormatWidths[FormatSlot] = w;
        FormatHeights[FormatSlot] = h;
        return;
    } else {
        message(true, QStringLiteral("Format Page - "),
                QStringLiteral("Format page set incorrectly : %1.").arg(str_FormatPage.toString()) + CrLf +
                    QStringLiteral("Format page set to A4"));
    }
    FormatWidths[FormatSlot] = sizes[code][0];
    FormatHeights[FormatSlot] = sizes[code][1];
}

// Gives -1 before PDFBeginDoc and 1 while the document is open, however many pages it has; the
// real count comes only after PDFEndDoc.
int tavPDF::PDFNbPage() const
{
    if (!DocumentBegun)
        return -1;
    return DocumentEnded ? PageNumber : 1;
}

// Opens the file at once, so an existing file is emptied here and not at PDFBeginDoc. An
// unwritable file or folder throws straight away; an empty name or another failure to open is kept
// in OutError, and writeObjectText throws it when PDFBeginDoc writes the header.
void tavPDF::PDFFileName(const QString &str_FileName)
{
    DocFileName = str_FileName;
    if (OutStream.isOpen())
        OutStream.close();
    OutError.clear();
    if (str_FileName.isEmpty()) {
        OutError = QStringLiteral("No PDF file was named.");
        return;
    }
    OutPath = QFileInfo(str_FileName).absoluteFilePath();
    OutStream.setFileName(OutPath);
    try {
        platform::files::prepareToWrite(OutPath);
    } catch (const platform::files::FileError &) {
        // The open below says why.
    }
    if (OutStream.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const QFileInfo file(OutPath);
    const QFileInfo folder(file.absolutePath());
    OutError = QStringLiteral("Unable to create %1: %2").arg(OutPath, OutStream.errorString());
    if ((file.exists() && !file.isWritable()) || (folder.isDir() && !folder.isWritable()))
        throw PdfError(PdfError::Kind::AccessDenied, OutError);
    // Any other failure shows at the first write of the document.
}

void tavPDF::PDFSetLeftMargin(double in_left)
{
    MarginLeft = static_cast<int>(RoundHalfEven(in_left));
}

void tavPDF::PDFSetRightMargin(double in_right)
{
    MarginRight = static_cast<int>(RoundHalfEven(in_right));
}

void tavPDF::PDFSetTopMargin(double in_top)
{
    MarginTop = static_cast<int>(RoundHalfEven(in_top));
}

void tavPDF::PDFSetBottomMargin(double in_bottom)
{
    MarginBottom = static_cast<int>(RoundHalfEven(in_bottom));
}

void tavPDF::PDFSetCellMargin(double in_cell)
{
    MarginCell = static_cast<int>(RoundHalfEven(in_cell));
}

// -1 stands for the opposite side: a missing right margin takes the left one, a missing bottom
// margin the top one.
void tavPDF::PDFSetMargins(int in_left, int in_top, int in_right, int in_bottom)
{
    MarginLeft = in_left;
    MarginTop = in_top;
    MarginRight = in_right == -1 ? in_left : in_right;
    MarginBottom = in_bottom == -1 ? in_top : in_bottom;
}

int tavPDF::PDFGetX() const
{
    return static_cast<int>(RoundHalfEven(CurX));
}

int tavPDF::PDFGetY() const
{
    return static_cast<int>(RoundHalfEven(CurY));
}

void tavPDF::PDFSetLineStyle(int pLineStyle)
{
    DashPattern = DashPatternOp(pLineStyle);
}

void tavPDF::PDFSetDrawMode(int pDrawMode)
{
    switch (pDrawMode) {
    case 0:
        DrawMode.clear();
        break;
    case 1:
        DrawMode = QStringLiteral("D");
        break;
    case 2:
        DrawMode = QStringLiteral("DB");
        break;
    default:
        message(true, QStringLiteral("Object Rectangle - "),
                QStringLiteral("Draw Mode set incorrectly : %1.").arg(pDrawMode) + CrLf +
                    QStringLiteral("Draw mode set to normal"));
        DrawMode.clear();
    }
}

void tavPDF::TextOutRotated(double x, double y, const QString &text, int angle)
{
    PDFSetRotation(angle);
    PDFTextOut(text, x, y);
    PDFSetRotation(0);
}

// Once per page, and the caller's font, colour and position are as they were afterwards.
void tavPDF::DrawWatermark()
{
    if (!WatermarkSet || WatermarkOnPage)
        return;
    // BeginPageStream clears the flag, which lets PDFEndPage, PDFNewPage and PDFEndDoc all call
    // this for the same page with one watermark drawn.
    WatermarkOnPage = true;
    const QString fontName = CurFontName;
    const int fontSize = CurFontSize;
    const bool bold = FontBold, italic = FontItalic, underline = FontUnderline;
    const QString colour = TextColorOp;
    const double x0 = CurX, y0 = CurY;
    PDFSetFont(0, 50, 2);
    PDFSetTextColor(QVariantList{255, 192, 203});
    const double w = PDFGetStringWidth(WatermarkText, QString(), 50);
    // The angle is 45 radians, as the watermark has always been placed.
    const double y = (std::sin(45.0) * w + PDFGetPageHeight()) / 2.15;
    const double x = (PDFGetPageWidth() - std::cos(45.0) * w) / 2.75;
    TextOutRotated(x, y, WatermarkText, 45);
    CurFontName = fontName;
    CurFontSize = fontSize;
    FontBold = bold;
    FontItalic = italic;
    FontUnderline = underline;
    TextColorOp = colour;
    CurX = x0;
    CurY = y0;
}

// ---- Output --------------------------------------------------------------------------------------

void tavPDF::AppendStreamLine(QByteArray &buffer, const QByteArray &text)
{
    // The CR LF counts in the stream length and in the offsets, both of which are taken from the
    // size of such buffers.
    buffer += text;
    buffer += "\r\n";
}

// Call it just before writeObjectText writes the same buffer, while ByteTotal is still the place
// where that buffer will start. objectLineAt skips a marker line in front of the object:
// %DEBUT_OBJ/% with its CR LF takes 14 bytes, so after 1000 bytes the object is at 1014.
void tavPDF::recordOffset(int object, qsizetype objectLineAt)
{
    if (XrefOffsets.size() <= object)
        XrefOffsets.resize(object + 1);
    XrefOffsets[object] = ByteTotal + objectLineAt;
}

// ByteTotal must stay equal to the position in the file, or the cross-reference offsets point at
// wrong places; so anything put in the document has to go through here, with the CR LF added here
// counted too.
void tavPDF::writeObjectText(const QByteArray &text)
{
    if (!OutStream.isOpen())
        throw PdfError(PdfError::Kind::FileNotFound,
                       OutError.isEmpty() ? QStringLiteral("No PDF file is open.") : OutError);
    const QByteArray chunk = text + "\r\n";
    if (OutStream.write(chunk) != chunk.size())
        throw PdfError(PdfError::Kind::Io,
                       QStringLiteral("Unable to write %1: %2").arg(OutPath, OutStream.errorString()));
    ByteTotal += chunk.size();
}

void tavPDF::requireOpenDocument() const
{
    if (!DocumentBegun || DocumentEnded)
        throw PdfError(PdfError::Kind::Order, QStringLiteral("The PDF document is not open for pages."));
}

void tavPDF::WritePdfHeader()
{
    ObjectCount = 0;
    writeObjectText("%PDF-1.3");
}

// The information dictionary is object 1: the trailer refers to it by that number, and the page
// streams count on from it. PDFBeginDoc writes it, so title, author and the other texts have to be
// set earlier to appear.
void tavPDF::WriteInfoObject()
{
    const QDateTime now = platform::os::now();
    const QDate d = now.date();
    const QTime t = now.time();
    const QByteArray stamp = num(d.year()) + twoDigits(d.month()) + twoDigits(d.day()) + twoDigits(t.hour()) +
                             twoDigits(t.minute()) + twoDigits(t.second());
    ObjectCount = 1;
    QByteArray text;
    AppendStreamLine(text, objectLine(1));
    AppendStreamLine(text, "<<");
    AppendStreamLine(text, "/Producer " + textString(DocProducer));
    AppendStreamLine(text, "/Author " + textString(DocAuthor));
    AppendStreamLine(text, "/CreationDate (D:" + stamp + ")");
    AppendStreamLine(text, "/Creator " + textString(DocCreator));
    AppendStreamLine(text, "/Keywords " + textString(DocKeywords));
    AppendStreamLine(text, "/Subject " + textString(DocSubject));
    AppendStreamLine(text, "/Title " + textString(DocTitle));
    AppendStreamLine(text, "/ModDate ()");
    AppendStreamLine(text, ">>");
    AppendStreamLine(text, "endobj");
    recordOffset(1, 0);
    writeObjectText(text);
}

// Starts the content stream of a page in memory. Its length is unknown until the page closes, so
// /Length refers to the next object, which closePageStream writes. Each page therefore takes two
// numbers after object 1: page 1 has 2 and 3, page 2 has 4 and 5. No other object may be numbered
// while pages are open, since WritePageObject finds the stream of page p at 2 * p.
void tavPDF::BeginPageStream(bool newPage)
{
    const int c = ++ObjectCount;
    ObjectText.clear();
    AppendStreamLine(ObjectText, objectLine(c));
    AppendStreamLine(ObjectText, "<< /Length " + ref(c + 1));
    AppendStreamLine(ObjectText, " >>");
    AppendStreamLine(ObjectText, "stream");
    PageContent.clear();
    WatermarkOnPage = false;
    if (newPage)
        AppendStreamLine(PageContent, "%DEBUT_OBJ/%");
}

void tavPDF::closePageStream(bool newPage)
{
    const int c = ObjectCount;
    // Taken before endstream is added, since /Length counts only the bytes between the stream
    // keywords.
    const qsizetype length = PageContent.size();
    ObjectText += PageContent;
    PageContent.clear();
    AppendStreamLine(ObjectText, "endstream");
    AppendStreamLine(ObjectText, "endobj");
    if (newPage)
        AppendStreamLine(ObjectText, "%FIN_OBJ/%");
    recordOffset(c, 0);
    writeObjectText(ObjectText);
    ObjectText.clear();

    ObjectCount = c + 1;
    QByteArray text;
    if (newPage)
        AppendStreamLine(text, "%DEBUT_OBJ/%");
    const qsizetype objectAt = text.size();
    AppendStreamLine(text, objectLine(c + 1));
    AppendStreamLine(text, num(length));
    AppendStreamLine(text, "endobj");
    if (newPage)
        AppendStreamLine(text, "%FIN_OBJ/%");
    recordOffset(c + 1, objectAt);
    writeObjectText(text);
}

// Can be called once, after PDFFileName has opened the file, for the header is written at once.
// The page opened here is page 1, so PDFNewPage is for page 2 onwards.
void tavPDF::PDFBeginDoc()
{
    if (DocumentBegun)
        throw PdfError(PdfError::Kind::Order, QStringLiteral("A PDF writer writes one document only."));
    PageNumber = 1;
    ImageCount = 0;
    ObjectCount = 0;
    ByteTotal = 0;
    XrefOffsets.clear();
    ObjectText.clear();
    WritePdfHeader();
    WriteInfoObject();
    BeginPageStream(false);
    DocumentBegun = true;
}

// Moves to the slot of the next page and, if it is new, copies the previous size and orientation
// into it, so a page keeps the format of the one before unless told otherwise.
void tavPDF::growFormatSlots()
{
    ++FormatSlot;
    while (FormatWidths.size() <= FormatSlot) {
        FormatWidths.append(FormatWidths.last());
        FormatHeights.append(FormatHeights.last());
        FormatOrients.append(FormatOrients.last());
    }
}

// The steps depend on each other: the watermark goes on the old page before its stream is written,
// BeginPageStream then clears the flag, and the new page's slot exists before the second watermark
// asks for the page size.
void tavPDF::PDFNewPage()
{
    requireOpenDocument();
    DrawWatermark(); // on the page being closed, when its end did not draw it
    CurX = MarginLeft;
    CurY = MarginTop;
    PageLinkCount = 0;
    ++PageNumber;
    closePageStream(true);
    BeginPageStream(true);
    // Page p takes the format of slot p; a caller that skipped PDFEndPage gets the previous page's.
    while (FormatSlot < PageNumber)
        growFormatSlots();
    // Drawn first, it lies under the page's text; page 1, which PDFBeginDoc opens without a
    // watermark, gets its own over the text at the end.
    DrawWatermark();
}

// Does not close the stream: PDFNewPage or PDFEndDoc does. It moves FormatSlot on, so a size or
// orientation set between this call and PDFNewPage is for the next page and leaves the finished
// one alone.
void tavPDF::PDFEndPage()
{
    requireOpenDocument();
    growFormatSlots();
    DrawWatermark();
}

void tavPDF::PDFSetBookmark(const QString &str_Text, int iLevel, double Y)
{
    // The outline tree needs a first item at the top level and no level skipped on the way down.
    const int previous = BookmarkTable.isEmpty() ? -1 : BookmarkTable.last().Level;
    // previous is -1 for the first bookmark, so that one must be at level 0. After level 0, level
    // 1 is accepted and level 2 throws; going back up by several levels is allowed.
    if (iLevel < 0 || iLevel > previous + 1)
        throw PdfError(PdfError::Kind::Range,
                       QStringLiteral("Bookmark \"%1\" cannot be at level %2.").arg(str_Text).arg(iLevel));
    Bookmark b;
    b.Title = str_Text;
    b.Level = iLevel;
    b.Y = Y == -1 ? CurY : Y;
    b.Page = PageNumber;
    BookmarkTable.append(b);
    BookmarkCount = static_cast<int>(BookmarkTable.size());
}

// The place in FontNames gives the resource name, the first being /F1, and FontObjNums keeps the
// object numbers in the same order for WriteResourcesObject. The fonts are named without a font
// file, so the reader supplies them.
void tavPDF::WriteFontObjects()
{
    FontObjNums.clear();
    for (qsizetype k = 0; k < FontNames.size(); ++k) {
        const int n = ++ObjectCount;
        FontObjNums.append(n);
        QByteArray text;
        AppendStreamLine(text, objectLine(n));
        AppendStreamLine(text, "<< /Type /Font");
        AppendStreamLine(text, "/Subtype /Type1");
        AppendStreamLine(text, "/Name /F" + num(k + 1));
        AppendStreamLine(text, "/BaseFont /" + FontNames.at(k).toLatin1());
        AppendStreamLine(text, "/Encoding /WinAnsiEncoding");
        AppendStreamLine(text, ">>");
        AppendStreamLine(text, "endobj");
        recordOffset(n, 0);
        writeObjectText(text);
    }
}

void tavPDF::WritePagesObject()
{
    PagesObj = ++ObjectCount;
    QByteArray text;
    AppendStreamLine(text, "%DEBUT_OBJ/%");
    const qsizetype objectAt = text.size();
    AppendStreamLine(text, objectLine(PagesObj));
    AppendStreamLine(text, "<< /Type /Pages");
    AppendStreamLine(text, "/Kids [");
    // The page objects are not written yet, so their numbers are worked out: after this object
    // come the resources, one object per image and then the pages. With this object at 10 and 2
    // images, page 1 is 10 + 1 + 2 + 1 = 14. A change to the order in PDFEndDoc, or a second
    // object per image, breaks this.
    for (int p = 1; p <= PageNumber; ++p)
        AppendStreamLine(text, ref(PagesObj + 1 + ImageCount + p));
    AppendStreamLine(text, "]");
    AppendStreamLine(text, "/Count " + num(PageNumber));
    AppendStreamLine(text, ">>");
    AppendStreamLine(text, "endobj");
    recordOffset(PagesObj, objectAt);
    writeObjectText(text);
}

void tavPDF::WriteResourcesObject()
{
    ResourcesObj = ++ObjectCount;
    QByteArray text;
    AppendStreamLine(text, objectLine(ResourcesObj));
    AppendStreamLine(text, "<< /ProcSet [ /PDF /Text /ImageC]");
    AppendStreamLine(text, "/XObject << ");
    for (int i = 1; i <= ImageCount; ++i)
        AppendStreamLine(text, "/ImgJPEG" + num(i) + " " + ref(ResourcesObj + i));
    AppendStreamLine(text, ">>");
    AppendStreamLine(text, "/Font << ");
    for (qsizetype k = 1; k <= FontNames.size(); ++k)
        AppendStreamLine(text, "/F" + num(k) + " " + ref(FontObjNums.at(k - 1)) + " ");
    AppendStreamLine(text, ">>");
    AppendStreamLine(text, ">>");
    AppendStreamLine(text, "endobj");
    recordOffset(ResourcesObj, 0);
    writeObjectText(text);
}

void tavPDF::WritePageObject(int p)
{
    const int n = ++ObjectCount;
    // Indexed by page from 1; the outline and the catalog look page objects up here, so they are
    // written after the pages.
    if (PageObjNums.size() <= p)
        PageObjNums.resize(p + 1);
    PageObjNums[p] = n;
    QByteArray text;
    AppendStreamLine(text, objectLine(n));
    AppendStreamLine(text, "<< /Type /Page");
    AppendStreamLine(text, "/Parent " + ref(PagesObj));
    AppendStreamLine(text, "/MediaBox [ 0 0 " + PdfGeneralNumber(FormatWidths.at(p)) + " " +
                               PdfGeneralNumber(FormatHeights.at(p)) + "]");
    AppendStreamLine(text, "/Resources " + ref(ResourcesObj));
    const auto links = LinkTable.find(p);
    if (links != LinkTable.end()) {
        QByteArray annots = "/Annots [";
        for (const Link &l : links->second) {
            annots += "<</Type /Annot /Subtype /Link /Rect [" + PdfGeneralNumber(l.X) + " " +
                      PdfGeneralNumber(l.Y) + " " + PdfGeneralNumber(l.X + l.W) + " " +
                      PdfGeneralNumber(l.Y - l.H) + "] /Border [0 0 0] ";
            // A link without a target is closed without an action, so the dictionary stays whole.
            annots +=
                l.Target.isEmpty() ? QByteArray(">>") : "/A <</S /URI /URI " + pdfString(l.Target) + ">>>>";
            annots += "\r\n";
        }
        annots += "]";
        AppendStreamLine(text, annots);
    }
    AppendStreamLine(text, "/Contents " + ref(2 * p));
    AppendStreamLine(text, ">>");
    AppendStreamLine(text, "endobj");
    AppendStreamLine(text, "%FIN_OBJ/%");
    recordOffset(n, 0);
    writeObjectText(text);
}

// Works in two passes, because an entry names its next sibling and its children, which come later.
// The first pass links the entries by index; the second writes them as consecutive objects, so
// entry i is object n + i. Levels 0, 1, 1, 0 give entry 0 the children 1 and 2 and the next
// sibling 3.
void tavPDF::WriteOutlineObjects()
{
    if (BookmarkTable.isEmpty())
        return;
    const int nb = static_cast<int>(BookmarkTable.size()) - 1;
    int level = 0;
    QList<int> lastAt;
    for (int i = 0; i <= nb; ++i) {
        Bookmark &o = BookmarkTable[i];
        if (o.Level <= 0) {
            // The root is written right after the last entry, so index nb + 1 refers to it.
            o.Parent = nb + 1;
        } else {
            const int par = lastAt.at(o.Level - 1);
            o.Parent = par;
            BookmarkTable[par].Last = i;
            BookmarkTable[par].HasLast = true;
            if (o.Level > level) {
                BookmarkTable[par].First = i;
                BookmarkTable[par].HasFirst = true;
            }
        }
        if (o.Level <= level && i > 0) {
            const int prev = lastAt.at(o.Level);
            BookmarkTable[prev].Next = i;
            BookmarkTable[prev].HasNext = true;
            o.Prev = prev;
            o.HasPrev = true;
        }
        // Keeps lastAt as the latest entry of each level down to this one; the check on levels in
        // PDFSetBookmark is what makes the lookups above valid.
        lastAt.resize(o.Level + 1);
        lastAt[o.Level] = i;
        level = o.Level;
    }
    const int n = ObjectCount + 1;
    FirstOutlineObj = n;
    for (int i = 0; i <= nb; ++i) {
        const Bookmark &o = BookmarkTable.at(i);
        const int obj = ++ObjectCount;
        QByteArray text;
        AppendStreamLine(text, objectLine(obj));
        AppendStreamLine(text, "<</Title " + textString(o.Title));
        AppendStreamLine(text, "/Parent " + ref(n + o.Parent));
        if (o.HasPrev)
            AppendStreamLine(text, "/Prev " + ref(n + o.Prev));
        if (o.HasNext)
            AppendStreamLine(text, "/Next " + ref(n + o.Next));
        if (o.HasFirst)
            AppendStreamLine(text, "/First " + ref(n + o.First));
        if (o.HasLast)
            AppendStreamLine(text, "/Last " + ref(n + o.Last));
        // PDF measures from the foot of the page in points: 2 cm down an A4 page is 841.89 - 2 *
        // 28.346, about 785.2. The ScaleK in force at the end is used, so the unit must not change
        // once a bookmark is set.
        AppendStreamLine(text, "/Dest [" + ref(PageObjNums.at(o.Page)) + " /XYZ 0 " +
                                   PdfNumberText(FormatHeights.at(o.Page) - o.Y * ScaleK, 2) + " null]");
        AppendStreamLine(text, "/Count 0>>");
        AppendStreamLine(text, "endobj");
        recordOffset(obj, 0);
        writeObjectText(text);
    }
    OutlineRootObj = ++ObjectCount;
    QByteArray text;
    AppendStreamLine(text, objectLine(OutlineRootObj));
    AppendStreamLine(text, "<</Type /Outlines /First " + ref(n));
    AppendStreamLine(text, "/Last " + ref(n + lastAt.at(0)) + ">>");
    AppendStreamLine(text, "endobj");
    recordOffset(OutlineRootObj, 0);
    writeObjectText(text);
}

void tavPDF::WriteCatalogObject()
{
    CatalogObj = ++ObjectCount;
    QByteArray text;
    AppendStreamLine(text, objectLine(CatalogObj));
    AppendStreamLine(text, "<<");
    AppendStreamLine(text, "/Type /Catalog");
    AppendStreamLine(text, "/Pages " + ref(PagesObj));
    const QByteArray first = ref(PageObjNums.at(1));
    const int zoom = ZoomMode.value_or(0);
    if (zoom == 0)
        AppendStreamLine(text, "/OpenAction [" + first + " /Fit]");
    else if (zoom == 1)
        AppendStreamLine(text, "/OpenAction [" + first + " /FitH null]");
    else if (zoom == 2)
        AppendStreamLine(text, "/OpenAction [" + first + " /XYZ null null 1]");
    else
        AppendStreamLine(text,
                         "/OpenAction [" + first + " /XYZ null null " + PdfNumberText(zoom / 100.0, 2) + "]");
    if (LayoutMode == 0)
        AppendStreamLine(text, "/PageLayout /SinglePage");
    else if (LayoutMode == 1)
        AppendStreamLine(text, "/PageLayout /OneColumn");
    else if (LayoutMode == 2)
        AppendStreamLine(text, "/PageLayout /TwoColumnLeft");
    if (UseThumbs)
        AppendStreamLine(text, "/PageMode /UseThumbs");
    if (UseOutlines) {
        // Without bookmarks there is no outline to name.
        if (OutlineRootObj != 0)
            AppendStreamLine(text, "/Outlines " + ref(OutlineRootObj));
        AppendStreamLine(text, "/PageMode /UseOutlines");
    }
    if (ViewerPrefsSet) {
        static const std::pair<char, const char *> prefs[] = {
            {'2', "/HideMenubar true"},     {'1', "/HideToolbar true"},  {'3', "/HideWindowUI true"},
            {'6', "/DisplayDocTitle true"}, {'5', "/CenterWindow true"}, {'4', "/FitWindow true"}};
        const QByteArray digits = num(ViewerPrefs);
        AppendStreamLine(text, "/ViewerPreferences<<");
        for (const auto &[digit, entry] : prefs)
            if (digits.contains(digit))
                AppendStreamLine(text, entry);
        AppendStreamLine(text, ">>");
    }
    AppendStreamLine(text, ">>");
    AppendStreamLine(text, "endobj");
    recordOffset(CatalogObj, 0);
    writeObjectText(text);
}

void tavPDF::WriteXrefTrailer()
{
    // One more than the number of objects, to count entry 0, the head of the free list: with 12
    // objects it is 13, and the loop writes entries 1 to 12.
    const int size = ++ObjectCount;
    // Taken before the table is written, and xref is the first line of the buffer, so this is the
    // offset startxref needs.
    XrefStart = ByteTotal;
    QByteArray text;
    AppendStreamLine(text, "xref");
    AppendStreamLine(text, "0 " + num(size));
    AppendStreamLine(text, "0000000000 65535 f");
    // Each entry must be exactly 20 bytes: ten digits, a blank, five digits, a blank, n and the CR
    // LF.
    for (int i = 1; i < size; ++i)
        AppendStreamLine(text, PadXrefOffset(num(XrefOffsets.value(i))) + " 00000 n");
    AppendStreamLine(text, "trailer");
    AppendStreamLine(text, "<< /Size " + num(size));
    AppendStreamLine(text, "/Root " + ref(CatalogObj));
    AppendStreamLine(text, "/Info 1 0 R");
    AppendStreamLine(text, ">>");
    AppendStreamLine(text, "startxref");
    AppendStreamLine(text, num(XrefStart));
    writeObjectText(text);
}

void tavPDF::PDFEndDoc()
{
    requireOpenDocument();
    if (FontNames.isEmpty()) {
        OutStream.close();
        DocumentEnded = true;
        throw PdfError(PdfError::Kind::FileNotFound,
                       QStringLiteral("No font metric file was found in %1.").arg(AfmFolder));
    }
    DrawWatermark();
    closePageStream(false);
    // From here the order fixes the object numbers: the page tree and the resources refer ahead to
    // images and pages by position, and the outline and the catalog need the numbers the pages
    // were given.
    WriteFontObjects();
    WritePagesObject();
    WriteResourcesObject();
    for (int i = 1; i <= ImageCount; ++i)
        WriteImageObject(i);
    for (int p = 1; p <= PageNumber; ++p)
        WritePageObject(p);
    WriteOutlineObjects();
    WriteCatalogObject();
    WriteXrefTrailer();
    writeObjectText("%%EOF");
    DocumentEnded = true;
    // QFile buffers its writes, so a full disk may show only now; an error from the flush or the
    // close must not pass as a finished document.
    const bool flushed = OutStream.flush();
    OutStream.close();
    if (!flushed || OutStream.error() != QFileDevice::NoError)
        throw PdfError(PdfError::Kind::Io,
                       QStringLiteral("Unable to write %1: %2").arg(OutPath, OutStream.errorString()));
    ImageTable.clear();
    if (ConfirmAfter)
        message(false, QStringLiteral("Generated PDF file - "), QStringLiteral("PDF file generated."));
    if (ViewAfter)
        platform::desktop::openDocument(OutPath);
}

} // namespace reportout
