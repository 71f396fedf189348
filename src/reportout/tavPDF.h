// The system's own PDF writer: one instance writes one PDF 1.3 file with the standard Type 1 fonts.
#pragma once

#include "reportout/tavPDFFormat.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace reportout {

// Gathers drawing state and page operators for one PDF document and hands finished objects to a
// file. The setters store colours, widths, alignment and fonts, and the drawing calls read that
// state at the moment they append to the page content, so a setting has to come before the call it
// should affect. Drawing positions are in the user unit, measured from the top left of the page.
// They are scaled by the points per unit and flipped into PDF's bottom-left system as they are
// written. Links are collected per page number beside the content.
class tavPDF
{
public:
    // The folder of the metric files; empty means DefaultAfmFolder().
    explicit tavPDF(const QString &afmFolder = QString());

    static QString DefaultAfmFolder();
    static const char *const VersionName; // "tavPDF 1.0"

    // Settings and document properties.
    void PDFPathConfiguration(const QString &sPathConfig);
    void PDFSetViewerPreferences(int pViewerPref);
    void PDFWatermark(const QString &sWatermark);
    void PDFSetZoomMode(int pZoomMode);
    // An empty optional means no mode is held, which is different from holding mode 0.
    std::optional<int> PDFGetZoomMode() const { return ZoomMode; }
    void PDFUseThumbs(bool boThumbs) { UseThumbs = boThumbs; }
    void PDFUseOutlines(bool boOutlines) { UseOutlines = boOutlines; }
    void PDFSetLayoutMode(int pLayoutMode);
    std::optional<int> PDFGetLayoutMode() const { return LayoutMode; }
    void PDFSetUnit(int str_Unite);
    QString PDFGetUnit() const;
    void PDFOrientation(int str_Orientation);
    // An int code 0..4, or a list of two doubles (width, height in points).
    void PDFFormatPage(const QVariant &str_FormatPage);
    int PDFPageNumber() const { return PageNumber; }
    int PDFNbPage() const;
    void PDFProducer(const QString &str_Producer) { DocProducer = str_Producer; }
    void PDFSubject(const QString &str_Subject) { DocSubject = str_Subject; }
    void PDFKeywords(const QString &str_Keywords) { DocKeywords = str_Keywords; }
    void PDFCreator(const QString &str_Creator) { DocCreator = str_Creator; }
    void PDFAuthor(const QString &str_Author) { DocAuthor = str_Author; }
    void PDFTitle(const QString &str_Title) { DocTitle = str_Title; }
    void PDFFileName(const QString &str_FileName);
    QString PDFGetFileName() const { return DocFileName; }
    void PDFConfirm(bool boConfirm) { ConfirmAfter = boConfirm; }
    void PDFView(bool boView) { ViewAfter = boView; }
    // Writes into the current format slot without scaling, so the value must be in points although
    // drawing positions are in user units. An A4 page of 29.7 cm is about 841.89 here. The slot
    // has to exist already, because QList does not grow on an index.
    void PDFPageHeight(double in_PageHeight) { FormatHeights[FormatSlot] = in_PageHeight; }
    double PDFGetPageHeight() const { return FormatHeights[FormatSlot]; }
    void PDFPageWidth(double in_PageWidth) { FormatWidths[FormatSlot] = in_PageWidth; }
    double PDFGetPageWidth() const { return FormatWidths[FormatSlot]; }
    void PDFSetLeftMargin(double in_left);
    double PDFGetLeftMargin() const { return MarginLeft; }
    void PDFSetRightMargin(double in_right);
    double PDFGetRightMargin() const { return MarginRight; }
    void PDFSetTopMargin(double in_top);
    double PDFGetTopMargin() const { return MarginTop; }
    void PDFSetBottomMargin(double in_bottom);
    double PDFGetBottomMargin() const { return MarginBottom; }
    void PDFSetCellMargin(double in_cell);
    double PDFGetCellMargin() const { return MarginCell; }
    void PDFSetMargins(int in_left, int in_top, int in_right = -1, int in_bottom = -1);
    int PDFGetX() const;
    int PDFGetY() const;
    void PDFSetLineStyle(int pLineStyle);
    // The width is in user units and is scaled when a shape is written: 0.1 at 28.35 points per
    // unit gives a line of about 2.83 points.
    void PDFSetLineWidth(double pLineWidth) { LineWidth = pLineWidth; }
    void PDFSetDrawMode(int pDrawMode);

    // Text, fonts and colours. A colour is a number (blue * 65536 + green * 256 + red), "#RRGGBB" or a
    // list of three numbers.
    void PDFSetFont(int str_Fontname, int in_FontSize, int str_Style);
    double PDFTextHeight() const { return CurFontSize * ScaleK; }
    // The sign is turned on the way in, so a call with 90 leaves -90 in TextRotation.
    void PDFSetRotation(double pAngle) { TextRotation = -pAngle; }
    void PDFTextOut(const QString &str_Text, double X = 0, double Y = 0);
    void PDFSetTextColor(const QVariant &gColor);
    // Gives back the stored PDF colour operator as text, not the number or "#RRGGBB" value passed
    // to the setter.
    QString PDFGetTextColor() const { return TextColorOp; }
    void PDFSetLineColor(const QVariant &gColor);
    QString PDFGetLineColor() const { return LineColorOp; }
    void PDFSetDrawColor(const QVariant &gColor);
    // The draw colour is held as the fill operator. A horizontal or vertical rule overwrites it
    // with the line colour, so this may differ from the colour last set.
    QString PDFGetDrawColor() const { return FillColorOp; }
    void PDFSetAlignement(int gAlignement);
    QString PDFGetAlignement() const;

    // Lines, shapes, cells and links.
    void PDFDrawLineHor(double X, double Y, double w);
    void PDFDrawLineVer(double X, double Y, double h);
    void PDFDrawLine(double x1, double y1, double x2, double y2);
    void PDFDrawRectangle(double X, double Y, double w, double h, const QString &URLLink = QString());
    void PDFDrawEllipse(double X, double Y, double rx, double ry, const QString &URLLink = QString());
    // x1, y1, x2, y2, ...: an even number of values, at least one point.
    void PDFDrawPolygon(const std::vector<double> &pParam);
    void PDFSetBorder(int gBorder);
    // In cells this paints a filled box behind each line of text. Rectangles, ellipses and
    // polygons take their filling from DrawMode instead.
    void PDFSetFill(bool bFill) { FillFlag = bFill; }
    void PDFCell(const QString &str_Text, double X, double Y, double w, double h,
                 const QString &URLLink = QString());
    void PDFLink(double X, double Y, const QString &str_Text, const QString &str_Link);

    // JPEG images; w and h of 0 are worked out and given back.
    double PDFImageWidth(const QString &pFileName);
    double PDFImageHeight(const QString &pFileName);
    void PDFImage(const QString &pFileName, double X, double Y, double &w, double &h,
                  const QString &URLLink = QString());

    // Document structure.
    void PDFBeginDoc();
    void PDFNewPage();
    void PDFEndPage();
    void PDFEndDoc();
    void PDFSetBookmark(const QString &str_Text, int iLevel, double Y = -1);

    // Font metrics.
    double PDFGetStringWidth(const QString &str_Txt, const QString &str_FName, int in_FSize);
    void PDFLoadAfm(const QString &sPathAFM);
    void PDFInit();

    QString afmFolder() const { return AfmFolder; }
    QStringList fontNames() const { return FontNames; }
    QString currentFontName() const { return CurFontName; }
    int currentFontSize() const { return CurFontSize; }
    double scaleK() const { return ScaleK; }

private:
    void drawRule(double x1, double y1, double x2, double y2, const char *marker);
    struct Bookmark
    {
        QString Title;
        int Level = 0;
        double Y = 0;
        int Page = 0;
        bool HasPrev = false, HasNext = false, HasFirst = false, HasLast = false;
        int First = 0, Next = 0, Prev = 0, Last = 0, Parent = 0;
    };
    // A clickable area already converted to points. Y is the top edge measured up from the bottom
    // of the page, and H reaches down from there.
    struct Link
    {
        double X = 0, Y = 0, W = 0, H = 0;
        QString Target;
    };
    struct Image
    {
        int Width = 0;
        int Height = 0;
        QByteArray ColorSpace;
        int BitsPerComponent = 8;
        bool Inverted = false; // CMYK written by Adobe programs: 0 is full ink
        QByteArray Data;
    };
    using Widths = std::array<int, 256>;

    // Output.
    static void AppendStreamLine(QByteArray &buffer, const QByteArray &text);
    void writeObjectText(const QByteArray &text);
    void recordOffset(int object, qsizetype objectLineAt);
    void requireOpenDocument() const;
    void BeginPageStream(bool newPage);
    void closePageStream(bool newPage);
    void WritePdfHeader();
    void WriteInfoObject();
    void WriteFontObjects();
    void WritePagesObject();
    void WriteResourcesObject();
    void WriteImageObject(int i);
    void WritePageObject(int p);
    void WriteOutlineObjects();
    void WriteCatalogObject();
    void WriteXrefTrailer();
    void growFormatSlots();
    void DrawWatermark();
    void TextOutRotated(double x, double y, const QString &text, int angle);
    // A message box with OK whose title is the prefix and the writer's name.
    static void message(bool critical, const QString &titlePrefix, const QString &text);

    // Drawing helpers.
    double pageHeight() const { return FormatHeights[FormatSlot]; }
    QByteArray point(double x, double y) const;
    QByteArray lineWidthText() const;
    QByteArray DashPatternOp(int style);
    void appendDrawModeColours();
    int fontNumber(const QString &fontName) const;
    QString measuringFont(const QString &fontName) const;
    QByteArray UnderlineBarOp(bool cellMode, const QString &text, double x, double y);
    QByteArray ColorOperatorText(const RgbColor &colour, const char *kind) const;
    bool readColour(const QVariant &gColor, RgbColor &colour, const QString &titlePrefix,
                    const QString &badText);
    // The operator of a colour of `kind` into `op`; a colour that cannot be read leaves `op` as it was.
    void setColourOp(const QVariant &gColor, const QString &titlePrefix, const QString &badText,
                     const char *kind, QString &op);
    void OutputCellText(const QString &t, double x, double y, double w, double h);
    void AddLinkAnnot(double X, double Y, double w, double h, const QString &target);
    void CheckLinkTarget(const QString &URLLink, const QString &kind, double X, double Y);

    // Metrics and images.
    QString metricFilePath(const QString &fontName) const;
    const Widths &widthsOf(const QString &fontName);
    bool checkImageName(const QString &pFileName);
    bool ParseJpegFile(const QString &path, Image &image);

    QString AfmFolder;
    QList<Bookmark> BookmarkTable;
    int BookmarkCount = 0;
    int OutlineRootObj = 0;
    QList<int> PageObjNums; // by page, from index 1
    QFile OutStream;
    QString OutError;
    QString OutPath;
    QStringList FontNames;
    QList<int> FontObjNums;
    // Points per user unit. The start value is 72 points per inch over 2.54 cm per inch, about
    // 28.35, so the unit is the centimetre until this changes.
    double ScaleK = 72 / 2.54;
    // Index of the page format in use, shared by the width and height lists. Counting starts at 1.
    int FormatSlot = 1;
    // Extra space per blank while a cell is set with "FJ". PDFCell returns it to 0 after the last
    // line.
    double WordSpacing = 0;
    // Where the last drawing call ended, in user units. Wrapped cells depend on CurY, since each
    // new line takes it as its top.
    double CurX = 0, CurY = 0;
    // PDFLink takes these as the size of the clickable area while LinkPending is set.
    double ImageW = 0, ImageH = 0;
    // Text whose measured width becomes the width of an ellipse's link. CheckLinkTarget clears it
    // whether or not a link was made.
    QString LinkLabel;
    // Tells PDFLink which shape it works for: "RECTANGLE", "ELLIPSE", or empty for an ordinary
    // text link. A value left behind would give the next text link the wrong width and no text.
    QString LinkSource;
    // Width of the latest rectangle rounded to whole user units, kept here because PDFLink has no
    // parameter for it.
    int LinkRectWidth = 0;
    // Complete colour operators, ready to append. The line colour has to end in "RG" or "G", the
    // stroking forms, because drawRule derives the fill form by swapping that ending.
    QString TextColorOp, LineColorOp, FillColorOp;
    // "L", "R", "C" or "FJ" as the cell code reads it. Empty becomes "L" when the first cell line
    // is drawn, and stays so.
    QString TextAlign;
    // "0" for no border, "1" for a full box, or side letters from L, R, T and B. Drawing a cell
    // line resets it to "0", so a border has to be set again before each cell.
    QString BorderSides;
    bool FillFlag = false;
    // A whole dash operator, written ahead of each path so that a pattern from an earlier shape
    // does not carry over.
    QByteArray DashPattern;
    double LineWidth = 0.567;
    // Empty strokes the outline, "D" fills, and other values fill and stroke.
    QString DrawMode;
    std::optional<int> ZoomMode;
    std::optional<int> LayoutMode;
    int ViewerPrefs = 0;
    bool ViewerPrefsSet = false;
    bool WatermarkSet = false;
    bool WatermarkOnPage = false; // drawn on the page being written
    QString WatermarkText;
    double TextRotation = 0;
    QString CurFontName;
    // In points. PDFCell throws while it is 0, so a font has to be chosen first.
    int CurFontSize = 0;
    // The underline flag lasts for one cell or link, as PDFCell and PDFLink both switch it off
    // when they finish.
    bool FontUnderline = false, FontItalic = false, FontBold = false;
    bool ConfirmAfter = false, ViewAfter = false;
    bool UseThumbs = false, UseOutlines = false;
    // Set while an image's link is being made, so that PDFLink takes the image's size instead of
    // measuring text.
    bool LinkPending = false;
    int MarginLeft = 1, MarginTop = 1, MarginRight = 1, MarginBottom = 1, MarginCell = 3;
    int MarginDefault = 1;
    QString DocFileName;
    QString DocTitle;
    int PageNumber = 0;
    int PageLinkCount = 0;
    QString DocAuthor, DocCreator, DocKeywords, DocSubject, DocProducer;
    int PagesObj = 0, ResourcesObj = 0, CatalogObj = 0;
    int ImageCount = 0;
    int FirstOutlineObj = 0;
    QList<double> FormatWidths, FormatHeights; // by slot, from index 1
    QList<QString> FormatOrients;
    int ObjectCount = 0;
    qint64 ByteTotal = 0;
    qint64 XrefStart = 0;
    QList<qint64> XrefOffsets;            // by object number
    std::map<int, QList<Link>> LinkTable; // by page; only pages with links
    QList<Image> ImageTable;
    QByteArray ObjectText;
    // Operators of the page in the order of the calls. PDF paints in that order, so later drawing
    // covers earlier drawing.
    QByteArray PageContent;
    bool DocumentBegun = false, DocumentEnded = false;
    QHash<QString, Widths> WidthCache;
};

} // namespace reportout
