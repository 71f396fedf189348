// Fonts, metrics, colours and plain text output.
#include "PdfTestTools.h"

#include <QDir>

using namespace pdftest;
using namespace testsupport;
using reportout::PdfError;
using reportout::tavPDF;

namespace {

// Checks how tavPDF measures and writes text, and how it takes fonts, colours and alignment.
// Measuring tests compare widths with known metric files or with small folders made for the
// purpose; output tests run a few calls on a page and compare the resulting content stream.
// Settings persist on the tavPDF object from call to call, so the order of calls within a test
// matters, notably for rotation and underlining, which the next text uses up. Colour and alignment
// tests use a scripted message box where a bad value is reported instead of thrown.
class TavPdfTextTest : public PdfTest
{
};

TEST_F(TavPdfTextTest, MeasuresWithTheStandardMetrics)
{
    tavPDF pdf;
    EXPECT_EQ(pdf.fontNames(), FourFaces);
    // Metric widths are thousandths of the font size: A is 667 and the space 278, so (667 + 278 +
    // 667) * 10 / 1000 = 16.12.
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth("A A", "Helvetica", 10), 16.12);
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth("", "Helvetica", 10), 0);
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth("A", "Helvetica-Bold", 10), 7.22);
    // The widths follow the names of WinAnsiEncoding, not the file's own codes: code 39 is the
    // straight quote (191), which the file lists under 169, and the accented letters the file leaves
    // unencoded still measure.
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth("'", "Helvetica", 1000), 191);
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth("`", "Helvetica", 1000), 333);
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth(QString::fromUtf8("é"), "Helvetica", 1000), 556);
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth(QString::fromUtf8("€"), "Helvetica", 1000), 556);
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth(QString::fromUtf8("£"), "Helvetica", 1000), 556);
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth("M", "Courier", 10), 6);
    // A tab has no width in the metrics and counts as zero instead of raising an error.
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth("\t", "Helvetica", 10), 0);
}

TEST_F(TavPdfTextTest, AnEmptyFontNameMeasuresInTheCurrentFont)
{
    tavPDF pdf;
    // The empty name below stands for the face chosen here, so the same letter measures 7.22 in
    // bold and 6.67 in the plain face.
    pdf.PDFSetFont(0, 10, 2);
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth("A", "", 10), 7.22);
    pdf.PDFSetFont(0, 10, 0);
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth("A", "", 10), 6.67);
}

TEST_F(TavPdfTextTest, AFontWithoutAMetricFileCannotBeMeasured)
{
    tavPDF pdf(metricFolder({"Helvetica"}));
    // Written as try and catch because EXPECT_THROW checks the type but cannot look at the kind
    // carried by the error.
    try {
        pdf.PDFGetStringWidth("x", "Helvetica-Bold", 10);
        ADD_FAILURE() << "no error";
    } catch (const PdfError &e) {
        EXPECT_EQ(e.kind(), PdfError::Kind::FileNotFound);
    }
}

TEST_F(TavPdfTextTest, FontListComesFromTheMetricFilesFound)
{
    const QString folder = metricFolder({"Helvetica", "Helvetica-Bold"});
    writeFile(folder + "/readme.txt", "not metrics");
    tavPDF pdf(folder);
    // The text file in the same folder must not turn up as a font.
    EXPECT_EQ(pdf.fontNames(), QStringList({"Helvetica", "Helvetica-Bold"}));
    EXPECT_EQ(pdf.afmFolder(), folder);

    // Upper-case names count too.
    const QString upper = emptyFolder();
    QFile::copy(folder + "/Helvetica.afm", upper + "/HELVETICA.AFM");
    pdf.PDFLoadAfm(upper);
    // The font is listed under its usual spelling although the file name is in capitals, and the
    // list of the earlier folder is replaced, not extended.
    EXPECT_EQ(pdf.fontNames(), QStringList({"Helvetica"}));
    EXPECT_EQ(pdf.afmFolder(), upper);

    // A folder without metric files changes nothing.
    const QString empty = emptyFolder();
    pdf.PDFLoadAfm(empty);
    EXPECT_EQ(pdf.fontNames(), QStringList({"Helvetica"}));
    EXPECT_EQ(pdf.afmFolder(), upper);

    // The folder setting alone does not list the folder.
    pdf.PDFPathConfiguration(empty);
    EXPECT_EQ(pdf.afmFolder(), empty);
    EXPECT_EQ(pdf.fontNames(), QStringList({"Helvetica"}));
    // Helvetica is still listed, but the folder now set holds no file for it, so measuring fails.
    EXPECT_THROW(pdf.PDFGetStringWidth("x", "Helvetica", 10), PdfError);
}

TEST_F(TavPdfTextTest, MetricsSectionBoundsTheWidthsRead)
{
    const QString folder = emptyFolder();
    // The same letters carry different widths inside and outside the section: A is 999 before it
    // and 700 within, B appears only after its end. The code -1 marks a glyph that can be found by
    // name alone.
    writeFile(folder + "/Helvetica.afm",
              "StartFontMetrics 2.0\r\nC 65 ; WX 999 ; N A ;\r\nStartCharMetrics 3\r\n"
              "C 32 ; WX 250 ; N space ; B 0 0 0 0 ;\r\nC 65 ; WX 700 ; N A ;\r\n"
              "C -1 ; WX 600 ; N eacute ;\r\nEndCharMetrics\r\nC 66 ; WX 800 ; N B ;\r\n");
    tavPDF pdf(folder);
    // 700 + 250 + 700 = 1650; taking the A from before the section would give 2248.
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth("A A", "Helvetica", 1000), 1650);
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth(QString::fromUtf8("é"), "Helvetica", 1000), 600);
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth("B", "Helvetica", 1000), 0);
}

struct StyleCase
{
    int style;
    const char *font;
    bool underline;
};

TEST_F(TavPdfTextTest, StyleDigitsChooseTheFace)
{
    // Each decimal digit is a separate switch: 1 slanted, 2 bold, 3 underlined. Their order does
    // not matter, as 12 and 21 show, and an unknown digit such as 4 leaves the plain face.
    const StyleCase cases[] = {{0, "Helvetica", false},
                               {1, "Helvetica-Oblique", false},
                               {2, "Helvetica-Bold", false},
                               {12, "Helvetica-BoldOblique", false},
                               {21, "Helvetica-BoldOblique", false},
                               {23, "Helvetica-Bold", true},
                               {4, "Helvetica", false}};
    for (const StyleCase &c : cases) {
        const QByteArray content = pageContent([&](tavPDF &p) {
            p.PDFSetFont(0, 10, c.style);
            EXPECT_EQ(p.currentFontName(), c.font) << c.style;
            p.PDFTextOut("x", 10, 10);
            p.PDFTextOut("y", 10, 30);
        });
        // Font resources are numbered from 1 in the order of the font list, while indexOf counts
        // from 0.
        const int font = static_cast<int>(FourFaces.indexOf(c.font)) + 1;
        EXPECT_TRUE(content.contains("/F" + QByteArray::number(font) + " 10.00 Tf")) << c.style;
        // Underlining is used up by the next text.
        EXPECT_EQ(content.count(" re f"), c.underline ? 1 : 0) << c.style;
    }
}

TEST_F(TavPdfTextTest, TextOutWritesItsLinesWithTheLeftMargin)
{
    const QByteArray content = pageContent([](tavPDF &p) { p.PDFTextOut("Total", 80, 100); });
    // The left margin of 20 is added to x, 80 + 20 = 100, and y is turned round on the 842-point
    // page, 842 - 100 = 742.
    EXPECT_EQ(content, crlf({"q 0.000 0.000 0.000 rg ", "%DEBUT_TEXT/%", "BT", "100.00 742.00 Td",
                             "/F1 10.00 Tf", "(Total) Tj", "ET", "Q", "%FIN_TEXT/%"}));
}

TEST_F(TavPdfTextTest, TextOutEscapesAndContinuesFromTheCurrentPosition)
{
    int x = 0, y = 0;
    const QByteArray content = pageContent([&](tavPDF &p) {
        p.PDFTextOut("a(b)c\\d", 10, 100);
        // Without coordinates the text starts at the stored position, x = 10 + 31.12 = 41.12 and y
        // = 100 + 10 = 110. With the margin and the flip that is written as 61.12 and 732.
        p.PDFTextOut("next");
        x = p.PDFGetX();
        y = p.PDFGetY();
    });
    EXPECT_TRUE(content.contains("(a\\(b\\)c\\\\d) Tj"));
    // Second text: x after the first text's width (a(b)c\d measures 31.12 points), one font size lower.
    EXPECT_TRUE(content.contains("61.12 732.00 Td\r\n/F1 10.00 Tf\r\n(next) Tj")) << content.toStdString();
    // Each text moves y down by one font size, from 100 to 110 and then to 120. The position is
    // handed back without the left margin.
    EXPECT_EQ(y, 120);
    EXPECT_EQ(x, 60); // 41.12 + 18.90 for "next"
}

TEST_F(TavPdfTextTest, RotationAppliesToTheNextTextOnly)
{
    const QByteArray content = pageContent([](tavPDF &p) {
        p.PDFSetRotation(45);
        p.PDFTextOut("up", 100, 200);
        p.PDFTextOut("flat", 100, 300);
    });
    EXPECT_TRUE(
        content.contains("BT\r\n0.70711 0.70711 -0.70711 0.70711 100.00 642.00 Tm\r\n/F1 10.00 Tf\r\n(up)"));
    EXPECT_TRUE(content.contains("BT\r\n120.00 542.00 Td\r\n/F1 10.00 Tf\r\n(flat)"));
}

TEST_F(TavPdfTextTest, UnderlinedTextGetsItsBarAfterET)
{
    const QByteArray content = pageContent([](tavPDF &p) {
        // Style 3 is the plain face with underlining. The bar is a filled rectangle, and PDF
        // allows no path operators inside a text block, hence its place after ET.
        p.PDFSetFont(0, 10, 3);
        p.PDFTextOut("ab", 100, 200);
    });
    // up = 11 points; Y = 842 - (200 - 0.011 * 10) - 2; width of "ab" is 11.12, H = -0.02.
    EXPECT_TRUE(content.contains("(ab) Tj\r\nET\r\n120.00 640.11 11.12 -0.02 re f\r\nQ\r\n"))
        << content.toStdString();
}

TEST_F(TavPdfTextTest, AZeroFontSizeBecomesTen)
{
    int size = 0;
    const QByteArray content = pageContent([&](tavPDF &p) {
        p.PDFSetFont(0, 0, 0);
        p.PDFTextOut("x", 10, 10);
        // Read after the text is written, this shows that the size in force is 10 too, not only
        // the one in the stream.
        size = p.currentFontSize();
    });
    EXPECT_TRUE(content.contains("/F1 10.00 Tf"));
    EXPECT_EQ(size, 10);
}

TEST_F(TavPdfTextTest, TextHeightFollowsTheUnit)
{
    tavPDF pdf;
    pdf.PDFSetFont(0, 10, 0);
    pdf.PDFSetUnit(0);
    EXPECT_DOUBLE_EQ(pdf.PDFTextHeight(), 10);
    pdf.PDFSetUnit(1);
    // In unit 1 the ten points are multiplied by about 2.835, the points in a millimetre (72 /
    // 25.4), which gives 28.346; hence the tolerance.
    EXPECT_NEAR(pdf.PDFTextHeight(), 28.35, 0.01);
}

struct ColourCase
{
    // A QVariant, because the setters take a number, a "#RRGGBB" text or a list of three
    // components.
    QVariant colour;
    const char *text, *line, *draw;
};

TEST(TavPdfColourTest, ColoursFromNumbersTextsAndLists)
{
    // Numbers hold red in the low byte, so 255 is red and 16711680 (0xFF0000) is blue, while the
    // text form starts with red. Components are divided by 255: 0x80 is 128 / 255 = 0.502. In PDF
    // rg sets the fill colour and RG the stroke colour.
    const ColourCase cases[] = {
        {0, "0.000 0.000 0.000 rg", "0.000 0.000 0.000 RG", "0.000 0.000 0.000 rg"},
        {255, "1.000 0.000 0.000 rg", "1.000 0.000 0.000 RG", "1.000 0.000 0.000 rg"},
        {16711680, "0.000 0.000 1.000 rg", "0.000 0.000 1.000 RG", "0.000 0.000 1.000 rg"},
        {QStringLiteral("#FF8000"), "1.000 0.502 0.000 rg", "1.000 0.502 0.000 RG", "1.000 0.502 0.000 rg"},
        {QStringLiteral("#ff8000"), "1.000 0.502 0.000 rg", "1.000 0.502 0.000 RG", "1.000 0.502 0.000 rg"},
        {QVariantList{255, 192, 203}, "1.000 0.753 0.796 rg", "1.000 0.753 0.796 RG", "1.000 0.753 0.796 rg"},
    };
    for (const ColourCase &c : cases) {
        // A new object for each case, so a setter that did nothing could not pass on the colour of
        // the case before.
        tavPDF pdf;
        pdf.PDFSetTextColor(c.colour);
        pdf.PDFSetLineColor(c.colour);
        pdf.PDFSetDrawColor(c.colour);
        EXPECT_EQ(pdf.PDFGetTextColor(), c.text) << c.colour.toString().toStdString();
        EXPECT_EQ(pdf.PDFGetLineColor(), c.line);
        EXPECT_EQ(pdf.PDFGetDrawColor(), c.draw);
    }
}

TEST(TavPdfColourTest, BadColoursAreToldOrRefused)
{
    testsupport::MessageScript script;
    tavPDF pdf;
    // Starting from red makes the fall back to black visible, since an unchanged colour would
    // still read 1.000 0.000 0.000.
    pdf.PDFSetTextColor(255);
    // Three answers for the three setters below, each of which reports a text that does not start
    // with # and goes on with black.
    script.answer(MsgResult::vbOK).answer(MsgResult::vbOK).answer(MsgResult::vbOK);
    pdf.PDFSetTextColor(QStringLiteral("red"));
    EXPECT_EQ(pdf.PDFGetTextColor(), "0.000 0.000 0.000 rg");
    EXPECT_EQ(script.messages().at(0).title, "Text Color tavPDF 1.0");
    EXPECT_EQ(script.messages().at(0).text, "Invalid HTMl color setred.\r\nSet color to  black.");
    EXPECT_EQ(script.messages().at(0).icon, MsgIcon::vbCritical);
    pdf.PDFSetLineColor(QStringLiteral("blue"));
    EXPECT_EQ(script.messages().at(1).text, "Invalid line color set blue.\r\nSetting line color to black.");
    pdf.PDFSetDrawColor(QStringLiteral("x"));
    EXPECT_EQ(script.messages().at(2).title, "Draw Color - tavPDF 1.0");

    // Errors go to the caller and keep the colour in force.
    pdf.PDFSetTextColor(255);
    // A text with # but bad digits throws instead of showing a message. The same goes for numbers
    // outside 0 to 16777215, lists without exactly three entries and components that are too
    // large.
    EXPECT_THROW(pdf.PDFSetTextColor(QStringLiteral("#GG0000")), PdfError);
    EXPECT_THROW(pdf.PDFSetTextColor(16777216), PdfError);
    EXPECT_THROW(pdf.PDFSetTextColor(-1), PdfError);
    EXPECT_THROW(pdf.PDFSetTextColor(QVariantList{1, 2}), PdfError);
    EXPECT_THROW(pdf.PDFSetTextColor(QVariantList{1, 2, 40000}), PdfError);
    // Still the red set before the five refused calls, so a colour is replaced only once the new
    // one has been fully read.
    EXPECT_EQ(pdf.PDFGetTextColor(), "1.000 0.000 0.000 rg");
}

TEST(TavPdfAlignmentTest, CodesAndTheirNames)
{
    testsupport::MessageScript script;
    tavPDF pdf;
    pdf.PDFSetAlignement(0);
    EXPECT_EQ(pdf.PDFGetAlignement(), "Center");
    pdf.PDFSetAlignement(2);
    EXPECT_EQ(pdf.PDFGetAlignement(), "Right");
    pdf.PDFSetAlignement(3);
    EXPECT_EQ(pdf.PDFGetAlignement(), "Left");
    // Only the unknown code 7 brings up a message, so a single answer is enough; the three valid
    // codes before it pass silently.
    script.answer(MsgResult::vbOK);
    pdf.PDFSetAlignement(7);
    EXPECT_EQ(pdf.PDFGetAlignement(), "Left");
    EXPECT_EQ(script.last().title, "Alignment - tavPDF 1.0");
    EXPECT_EQ(script.last().text, "Invalid alignment set. : 7.\r\nUsing left alignment.");
}

} // namespace
