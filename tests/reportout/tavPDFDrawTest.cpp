// Lines, shapes, cells and links on the page.
#include "PdfTestTools.h"

using namespace pdftest;
using platform::ui::MsgResult;
using reportout::PdfError;
using reportout::tavPDF;

namespace {

// Splits at LF and drops one CR from the end of each piece, so CRLF content compares as plain
// text. A CR elsewhere stays in the line, which the border tests rely on. The empty piece after a
// final line break is removed, and empty content gives an empty list.
QList<QByteArray> lines(const QByteArray &content)
{
    QList<QByteArray> out = content.split('\n');
    for (QByteArray &l : out)
        if (l.endsWith('\r'))
            l.chop(1);
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// Keeps the order of the content and matches case-sensitively anywhere in the line, so " w " finds
// "0.50 w S" but not a bare "0.50 w" at the end of a line.
QList<QByteArray> linesWith(const QByteArray &content, const QByteArray &part)
{
    QList<QByteArray> out;
    for (const QByteArray &l : lines(content))
        if (l.contains(part))
            out << l;
    return out;
}

class TavPdfDrawTest : public PdfTest
{
};

TEST_F(TavPdfDrawTest, HorizontalRuleOfAReport)
{
    // The page is 842 points high and callers count Y from the top, while PDF counts from the
    // bottom: 842 - 111 = 731. The third argument is a length, so the line ends at 103 + 97 = 200.
    const QByteArray content = pageContent([](tavPDF &p) { p.PDFDrawLineHor(103, 111, 97); });
    EXPECT_EQ(content, crlf({"%DEBUT_LNH/%", "[] 0 d", "103.00 731.00 m", "200.00 731.00 l", "0 G",
                             "0.50 w S", "%FIN_LNH/%"}));
}

TEST_F(TavPdfDrawTest, VerticalAndFreeLines)
{
    int x = 0, y = 0;
    const QByteArray content = pageContent([&](tavPDF &p) {
        p.PDFDrawLineVer(103, 111, 50);
        // The end point lies to the left of the start. The position expected afterwards, (10, 40),
        // is therefore neither the start (10, 20) nor the end (5, 40), and a change that simply
        // stored one of them would show up.
        p.PDFDrawLine(10, 20, 5, 40);
        x = p.PDFGetX();
        y = p.PDFGetY();
    });
    EXPECT_TRUE(
        content.contains("%DEBUT_LNV/%\r\n[] 0 d\r\n103.00 731.00 m\r\n103.00 681.00 l\r\n0 G\r\n0.50 w S\r\n"
                         "%FIN_LNV/%"));
    EXPECT_TRUE(
        content.contains("%DEBUT_LN/%\r\n[] 0 d\r\n10.00 822.00 m\r\n5.00 802.00 l\r\n0 G\r\n0.50 w S\r\n"
                         "%FIN_LN/%"));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 40);
}

TEST_F(TavPdfDrawTest, HorizontalLineTurnsTheFillColourIntoTheLineColour)
{
    pageContent([](tavPDF &p) {
        EXPECT_EQ(p.PDFGetDrawColor(), "0 g");
        p.PDFDrawLineHor(10, 10, 10);
        EXPECT_EQ(p.PDFGetDrawColor(), "0 g");
        // The low byte of a colour number is red: 255 comes out as 1.000 0.000 0.000. The call
        // alone does not show the effect; the fill colour is read after the next line has been
        // drawn.
        p.PDFSetLineColor(255);
        p.PDFDrawLineHor(10, 10, 10);
        EXPECT_EQ(p.PDFGetDrawColor(), "1.000 0.000 0.000 rg");
    });
}

struct DashCase
{
    int unit;
    int style;
    const char *pattern;
};

// The dash line follows the opening marker, hence index 1 of the content.
TEST_F(TavPdfDrawTest, DashPatternsOfTheLineStyles)
{
    const DashCase cases[] = {{0, 0, "[] 0 d"},         {0, 1, "[16 8 ] 0 d"},
                              {0, 2, "[8 7 2 7 ] 0 d"}, {0, 3, "[8 4 2 4 2 4 ] 0 d"},
                              {1, 1, "[45 22 ] 0 d"},   {0, 9, "[] 0 d"}};
    for (const DashCase &c : cases) {
        // The message comes up while pageContent runs, so its answer has to be scripted
        // beforehand. This case stands last in the table, and the title check after the loop reads
        // its message.
        if (c.style == 9)
            script.answer(MsgResult::vbOK, "Line style set incorrectly : 9.\r\nLine style set to solid.");
        const QByteArray content = pageContent([&](tavPDF &p) {
            // The unit in force when the style is set scales the pattern: style 1 gives 16 8 in
            // unit 0 but 45 22 in unit 1. Going back to unit 0 before drawing leaves the
            // coordinates out of the comparison.
            p.PDFSetUnit(c.unit);
            p.PDFSetLineStyle(c.style);
            p.PDFSetUnit(0);
            p.PDFDrawLine(10, 10, 20, 20);
        });
        EXPECT_EQ(lines(content).value(1), QByteArray(c.pattern)) << c.unit << " " << c.style;
    }
    EXPECT_EQ(script.last().title, "Line Style - tavPDF 1.0");
}

// In the other tests a line drawn without choosing a style gets "[] 0 d" from pageContent. Here
// the document is driven by hand so that no style is set at all. The inner block destroys the
// object before the file is read.
TEST_F(TavPdfDrawTest, BeforeAnyLineStyleTheDashLineIsEmpty)
{
    const QString path = outPath("nostyle.pdf");
    {
        tavPDF pdf(metricFolder());
        pdf.PDFFileName(path);
        pdf.PDFBeginDoc();
        pdf.PDFDrawLine(1, 1, 2, 2);
        pdf.PDFEndDoc();
    }
    expectValidPdf(path);
    EXPECT_EQ(lines(streamOf(readFile(path), 2)).value(1), QByteArray());
}

TEST_F(TavPdfDrawTest, RectangleLeavesTheTextColourAsItWas)
{
    const QByteArray content = pageContent([](tavPDF &p) {
        // The top edge is 842 - 42 = 800, and the height is written as -50 because the rectangle
        // extends downwards from there.
        p.PDFDrawRectangle(20, 42, 100, 50);
        EXPECT_EQ(p.PDFGetTextColor(), "0.000 0.000 0.000 rg");
    });
    EXPECT_EQ(content, crlf({"%DEBUT_RECT/%", "0 G", "[] 0 d", "20.00 800.00 100.00 -50.00 re s", "0.50 w S",
                             "%FIN_RECT/%"}));
}

// Expected output for one draw mode: 0 strokes, 1 fills, 2 does both. The order of the colours
// matters, since they are compared as consecutive lines, with the fill colour (rg) before the line
// colour (RG).
struct ModeCase
{
    int mode;
    QStringList colours;
    const char *rect;
    const char *ellipse;
};

TEST_F(TavPdfDrawTest, DrawModesChooseColoursAndPainting)
{
    const ModeCase cases[] = {{0, {"1.000 0.000 0.000 RG"}, "re s", "0.50 w s"},
                              {1, {"0.000 0.000 1.000 rg"}, "re f", "0.50 w h f"},
                              {2, {"0.000 0.000 1.000 rg", "1.000 0.000 0.000 RG"}, "re B", "0.50 w B"}};
    for (const ModeCase &c : cases) {
        const QByteArray content = pageContent([&](tavPDF &p) {
            p.PDFSetLineColor(255);
            // 16711680 is 0xFF0000, and blue is the high byte, so this gives 0.000 0.000 1.000.
            p.PDFSetDrawColor(16711680);
            p.PDFSetDrawMode(c.mode);
            p.PDFDrawRectangle(20, 42, 100, 50);
            p.PDFDrawEllipse(100, 100, 40, 20);
            p.PDFDrawPolygon({10, 10, 50, 10, 30, 40});
        });
        const QList<QByteArray> l = lines(content);
        QList<QByteArray> colours;
        for (const QString &colour : c.colours)
            colours << colour.toLatin1();
        EXPECT_EQ(l.mid(1, colours.size()), colours) << c.mode;
        EXPECT_TRUE(l.value(2 + c.colours.size()).endsWith(c.rect)) << c.mode;
        // One line width for each of the three shapes.
        EXPECT_EQ(linesWith(content, " w ").size(), 3) << c.mode;
        EXPECT_EQ(lines(content).count(QByteArray(c.ellipse)), 2) << c.mode; // the ellipse and the polygon
        EXPECT_TRUE(content.endsWith(QByteArray(c.ellipse) + "\r\n%FIN_POLY/%\r\n")) << c.mode;
    }
}

TEST_F(TavPdfDrawTest, EllipseWithoutHeightIsACircle)
{
    // The first two arguments are the top left corner of the enclosing box, not the centre. The
    // path starts at the leftmost point and goes over the top in four Bézier curves back to where
    // it began.
    const QByteArray content = pageContent([](tavPDF &p) { p.PDFDrawEllipse(100, 100, 40, 0); });
    // Centre (120, 120), half axes 20, control points 0.55 of them (11).
    EXPECT_EQ(
        content,
        crlf({"0 G", "[] 0 d", "100.00 722.00 m", "100.00 733.00 109.00 742.00 120.00 742.00 c",
              "131.00 742.00 140.00 733.00 140.00 722.00 c", "140.00 711.00 131.00 702.00 120.00 702.00 c",
              "109.00 702.00 100.00 711.00 100.00 722.00 c", "0.50 w s"}));
}

TEST_F(TavPdfDrawTest, PolygonIsClosedAndABadListIsRefusedBeforeWriting)
{
    const QByteArray content = pageContent([](tavPDF &p) {
        // The list holds x, y pairs. Three points give three line segments, the last one leading
        // back to (10, 832). The exact comparison below also shows that the odd and the empty list
        // left nothing in the content.
        p.PDFDrawPolygon({10, 10, 50, 10, 30, 40});
        EXPECT_THROW(p.PDFDrawPolygon({10, 10, 50}), PdfError);
        EXPECT_THROW(p.PDFDrawPolygon({}), PdfError);
    });
    EXPECT_EQ(content, crlf({"0 G", "%DEBUT_POLY/%", "[] 0 d", "10.00 832.00 m", "50.00 832.00 l",
                             "30.00 802.00 l", "10.00 832.00 l", "0.50 w s", "%FIN_POLY/%"}));
}

TEST_F(TavPdfDrawTest, CellOfAReportTextRecord)
{
    // The text starts 3 points right of the given X. The baseline fits half the cell height plus
    // 0.3 of the font size below the top: 731 - 5 - 3 = 723.
    const QByteArray content = pageContent([](tavPDF &p) { p.PDFCell("Total", 100, 111, 590, 10); });
    EXPECT_EQ(content, crlf({"%DEBUT_CELL/%", "0 G", "0 g", "q 0.000 0.000 0.000 rg ", "BT", "/F1 10 Tf",
                             "103.00 723.00 Td", "(Total) Tj", "ET", "Q", "%FIN_CELL/%"}));
}

struct WrapCase
{
    const char *name;
    QString text;
    int size;
    double width;
    QStringList shown;  // the Tj texts
    QStringList places; // the Td lines
};

TEST_F(TavPdfDrawTest, CellsWrapTheirText)
{
    // The inner width is the cell width less 6, so 46 leaves 40 and 6 leaves nothing, which puts
    // each character on a line of its own. Rows are one cell height apart: 733, 721, 709. Empty
    // text still writes one empty Tj, while a final line break adds no row.
    const std::vector<WrapCase> cases = {
        // "aaa " is 21 points; the blank after "bbb" goes past the 40 points of the line.
        {"after the last blank",
         "aaa bbb ccc",
         10,
         46,
         {"aaa bbb", "ccc"},
         {"103.00 733.00 Td", "103.00 721.00 Td"}},
        // Without blanks the broken lines start at X, only the last at X - cm.
        {"inside a word",
         "abcdefghij",
         10,
         26,
         {"abc", "def", "ghij"},
         {"106.00 733.00 Td", "106.00 721.00 Td", "103.00 709.00 Td"}},
        {"narrower than a character",
         "abc",
         10,
         6,
         {"a", "b", "c"},
         {"106.00 733.00 Td", "106.00 721.00 Td", "103.00 709.00 Td"}},
        // At 8 points the limit is 1.25 times the inner width: 12 letters of 4 points fit in 40.
        {"eight points", "aaaaaaaaaaaa", 8, 46, {"aaaaaaaaaaaa"}, {"103.00 733.60 Td"}},
        {"twelve points", "aaaaa", 12, 46, {"aaaa", "a"}, {"106.00 732.40 Td", "103.00 720.40 Td"}},
        {"line breaks", "one\r\ntwo", 10, 300, {"one", "two"}, {"106.00 733.00 Td", "103.00 721.00 Td"}},
        {"final line break", "one\r\n", 10, 300, {"one"}, {"103.00 733.00 Td"}},
        {"empty", "", 10, 300, {""}, {"103.00 733.00 Td"}},
    };
    for (const WrapCase &c : cases) {
        const QByteArray content = pageContent([&](tavPDF &p) {
            p.PDFSetFont(0, c.size, 0);
            p.PDFCell(c.text, 100, 100, c.width, 12);
        });
        QStringList shown, places;
        // Removes the opening bracket and the four characters ") Tj", five in all.
        for (const QByteArray &l : linesWith(content, ") Tj"))
            shown << QString::fromLatin1(l.mid(1, l.size() - 5));
        for (const QByteArray &l : linesWith(content, " Td"))
            places << QString::fromLatin1(l);
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(places, c.places) << c.name;
    }
}

TEST_F(TavPdfDrawTest, CellAlignment)
{
    // With the border box from 97 to 197 and 3 points of margin, right alignment gives 194 - 22.23
    // = 171.77 and centring gives 147 - 11.12 = 135.88. The expected positions are these values in
    // whole points, 172 and 136.
    const std::pair<int, const char *> cases[] = {{1, "103.00"}, {2, "172.00"}, {0, "136.00"}};
    for (const auto &[align, x] : cases) {
        const QByteArray content = pageContent([&](tavPDF &p) {
            p.PDFSetAlignement(align);
            p.PDFCell("Total", 100, 100, 100, 12); // "Total" measures 22.23 points
        });
        EXPECT_EQ(linesWith(content, " Td").value(0), QByteArray(x) + " 733.00 Td") << align;
    }
}

TEST_F(TavPdfDrawTest, FullJustificationSpreadsTheBlanks)
{
    const QByteArray content = pageContent([](tavPDF &p) {
        p.PDFSetAlignement(3);
        // The inner width is 100 - 6 = 94. The text leaves 54 points, which all go to the single
        // blank.
        p.PDFCell("w ssssss", 100, 100, 100, 12); // 40 points with one blank
        p.PDFCell("aaa bbb ccc", 100, 200, 46, 12);
    });
    const QList<QByteArray> tw = linesWith(content, " Tw");
    // Two for the first cell (its spacing and the reset), three for the second (two text lines and
    // one reset). The checks below index the list, so a wrong count has to stop the test.
    ASSERT_EQ(tw.size(), 5);
    EXPECT_EQ(tw[0], "54.000 Tw");
    EXPECT_EQ(tw[1], "0 Tw");
    // Each line of the second cell gets its own spacing, and the cell ends with 0 Tw once.
    EXPECT_EQ(tw[4], "0 Tw");
    EXPECT_NE(tw[2], tw[3]);

    // Several blanks share the room the inner width leaves: "a b c d" measures 30.02 points.
    const QByteArray many = pageContent([](tavPDF &p) {
        p.PDFSetAlignement(3);
        p.PDFCell("a b c d", 100, 100, 100, 12);
    });
    // (94 - 30.02) / 3 blanks = 21.327.
    EXPECT_EQ(linesWith(many, " Tw").value(0), "21.327 Tw");
}

// Border 1 means all sides. Otherwise each digit names a side: 2 top, 3 bottom, 4 left, 5 right.
struct BorderCase
{
    const char *name;
    int border;
    QString text;
    // One entry for each border block, including blocks that draw nothing: bottom over two lines
    // is {0, 1}. Left and right over two lines is expected as a single block of two segments,
    // while 1 and 2345 give one block per text line.
    std::vector<int> segments; // per line
};

TEST_F(TavPdfDrawTest, CellBordersPerLine)
{
    const std::vector<BorderCase> cases = {
        {"all sides, three lines", 1, "abc", {3, 2, 3}},
        {"all sides, one line", 1, "a", {4}},
        {"LRTB, two lines", 2345, "ab", {3, 3}},
        {"left and right, two lines", 45, "ab", {2}},
        {"left and right, one line", 45, "a", {2}},
        {"bottom, two lines", 3, "ab", {0, 1}},
        {"top, two lines", 2, "ab", {1}},
        {"none", 0, "a", {}},
    };
    for (const BorderCase &c : cases) {
        const QByteArray content = pageContent([&](tavPDF &p) {
            p.PDFSetBorder(c.border);
            // Width 6 leaves no inner width and forces one character per line, so the length of
            // the text sets the number of lines.
            p.PDFCell(c.text, 100, 100, c.text.size() == 1 ? 50 : 6, 12);
        });
        std::vector<int> segments;
        // The segments of a block are separated by a bare CR, so they stay together in one element
        // and can be counted there.
        for (const QByteArray &l : linesWith(content, " l S"))
            segments.push_back(static_cast<int>(l.count(" l S")));
        std::vector<int> expected;
        // A block without segments has no " l S" line to find, so zeros are left out here. They
        // still count in the comparison with the line widths below, because the width is written
        // for such a block too.
        for (int n : c.segments)
            if (n > 0)
                expected.push_back(n);
        EXPECT_EQ(segments, expected) << c.name;
        EXPECT_EQ(linesWith(content, " w").size(), c.segments.size()) << c.name;
    }
}

TEST_F(TavPdfDrawTest, BorderSegmentsOfOneLine)
{
    const QByteArray content = pageContent([](tavPDF &p) {
        p.PDFSetBorder(1);
        p.PDFCell("a", 100, 100, 50, 12);
    });
    // Left, top, right, bottom of the box at (97, 100), 50 by 12; CR between the segments.
    EXPECT_TRUE(
        content.contains("0.50 w\r\n97.00 742.00 m 97.00 730.00 l S\r97.00 742.00 m 147.00 742.00 l S \r"
                         "147.00 742.00 m 147.00 730.00 l S \r97.00 730.00 m 147.00 730.00 l S \r\r\n"))
        << content.toStdString();
}

TEST_F(TavPdfDrawTest, FilledCells)
{
    const QByteArray plain = pageContent([](tavPDF &p) {
        p.PDFSetFill(true);
        p.PDFCell("ab", 100, 100, 6, 12);
    });
    // One background for each of the two text lines. Without a border it starts at the given X,
    // 100; with one, as below, at 97 like the border box.
    EXPECT_EQ(linesWith(plain, "re f").size(), 2);
    EXPECT_TRUE(plain.contains("\r\n100.00 742.00 6.00 -12.00 re f\r\r\n"));

    const QByteArray bordered = pageContent([](tavPDF &p) {
        p.PDFSetFill(true);
        p.PDFSetBorder(4);
        p.PDFCell("a", 100, 100, 50, 12);
    });
    // The background has to come before the border segment, since later painting covers earlier
    // painting in PDF.
    EXPECT_TRUE(bordered.contains("97.00 742.00 50.00 -12.00 re f\r97.00 742.00 m 97.00 730.00 l S\r\r\n"));
}

TEST_F(TavPdfDrawTest, UnderlinedCellGetsItsBarBeforeTheText)
{
    const QByteArray content = pageContent([](tavPDF &p) {
        p.PDFSetFont(0, 10, 3);
        p.PDFCell("ab", 100, 100, 300, 12);
        p.PDFCell("cd", 100, 200, 300, 12);
    });
    // Cell mode: X at the text, Y 3 below the baseline, W less the cell margin.
    EXPECT_TRUE(content.contains("q 0.000 0.000 0.000 rg \r\n103.00 730.00 8.12 -0.02 re f\r\nBT\r\n"))
        << content.toStdString();
    // Both cells are written after the underlined style was set, but a single bar is expected, the
    // one of the first cell.
    EXPECT_EQ(linesWith(content, "re f").size(), 1);
}

// No font is chosen, so the size is still zero when the cell divides by it. The error must come
// before any output: the document can still be ended, and its page stream is empty.
TEST_F(TavPdfDrawTest, CellWithoutAFontSizeFailsBeforeWriting)
{
    const QString path = outPath("nosize.pdf");
    tavPDF pdf(metricFolder());
    pdf.PDFFileName(path);
    pdf.PDFBeginDoc();
    try {
        pdf.PDFCell("x", 10, 10, 100, 10);
        ADD_FAILURE() << "no error";
    } catch (const PdfError &e) {
        EXPECT_EQ(e.kind(), PdfError::Kind::DivisionByZero);
    }
    pdf.PDFEndDoc();
    EXPECT_EQ(streamOf(readFile(path), 2), QByteArray());
}

TEST_F(TavPdfDrawTest, LinksBecomeAnnotationsOfTheirPage)
{
    const QByteArray pdf = document({}, [](tavPDF &p) {
        // With an empty address the text itself becomes the URI.
        p.PDFLink(10, 100, "Report", "");
        // Brackets and backslashes delimit or escape PDF strings, so each must appear with a
        // backslash in front.
        p.PDFLink(10, 200, "Site", "https://example.org/a(b)\\c");
        p.PDFCell("cell", 10, 300, 100, 10, "https://ignored.example");
        p.PDFEndPage();
        p.PDFNewPage();
        p.PDFDrawRectangle(20, 42, 100, 50, "https://rect.example");
    });
    const QByteArray content = streamOf(pdf, 2);
    EXPECT_TRUE(content.startsWith("%DEBUT_LINK/%\r\nq 0.000 0.000 0.000 rg \r\n%DEBUT_TEXT/%"));
    EXPECT_TRUE(content.contains("(Report) Tj\r\nET\r\n"));
    // "Report" is 30.01 points wide: the link is 30 wide and 10 high, under the baseline.
    const QByteArray page1 = objectText(pdf, 12);
    EXPECT_TRUE(page1.contains("/Annots [<</Type /Annot /Subtype /Link /Rect [10 742 40 732] /Border [0 0 0] "
                               "/A <</S /URI /URI (Report)>>>>\r\n<</Type /Annot"))
        << page1.toStdString();
    // The closing bracket directly after the second link shows that the cell's address added no
    // third annotation.
    EXPECT_TRUE(page1.contains("/URI (https://example.org/a\\(b\\)\\\\c)>>>>\r\n]\r\n/Contents 2 0 R"));
    EXPECT_FALSE(page1.contains("ignored"));
    const QByteArray page2 = objectText(pdf, 13);
    EXPECT_TRUE(
        page2.contains("/Rect [25 775 125 765] /Border [0 0 0] /A <</S /URI /URI (https://rect.example)>>>>"))
        << page2.toStdString();

    const ToolRun links = runTool("qpdf", {"--json", "--json-key=pages", outPath("doc.pdf")});
    EXPECT_EQ(links.exitCode, 0);
}

TEST_F(TavPdfDrawTest, TextAfterFilledShapesKeepsTheReportsColour)
{
    const QByteArray pdf = document({}, [](tavPDF &p) {
        p.PDFSetTextColor(QVariantList{0, 0, 128});
        p.PDFSetDrawColor(QVariantList{255, 192, 203});
        p.PDFSetDrawMode(1);
        p.PDFDrawRectangle(20, 20, 200, 40, "https://example.org");
        p.PDFDrawEllipse(300, 20, 60, 40);
        p.PDFSetDrawMode(0);
        p.PDFSetFont(0, 20, 2);
        p.PDFCell("Forward", 20, 100, 400, 30);
        p.PDFTextOut("Closing balance", 20, 200);
    });
    const QByteArray content = streamOf(pdf, 2);
    const QByteArray after = content.mid(content.indexOf("%DEBUT_CELL/%"));
    // One for the cell and one for the free text; 128 / 255 = 0.502.
    EXPECT_EQ(after.count("q 0.000 0.000 0.502 rg"), 2) << after.toStdString();
    EXPECT_FALSE(after.contains("q 1.000 1.000 1.000 rg")) << after.toStdString();

    // On the rendered page both texts are dark navy, not white on white.
    const ToolRun render =
        runTool("pdftoppm", {"-png", "-r", "72", "-singlefile", outPath("doc.pdf"), outPath("shapes")});
    ASSERT_EQ(render.exitCode, 0) << render.err.toStdString();
    const QImage page(outPath("shapes.png"));
    const auto darkIn = [&page](const QRect &area) {
        int dark = 0;
        // QRect::bottom() and right() are the last row and column inside the area, hence <=.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (page.pixelColor(x, y).lightness() < 100)
                    ++dark;
        return dark;
    };
    EXPECT_GT(darkIn(QRect(20, 100, 300, 30)), 50);
    // The Y of PDFTextOut is the baseline, so the area begins 20 points above 200, whereas the
    // cell's Y is its top edge.
    EXPECT_GT(darkIn(QRect(20, 180, 300, 30)), 50);
    const ToolRun text = runTool("pdftotext", {outPath("doc.pdf"), "-"});
    EXPECT_TRUE(text.out.contains("Forward"));
    EXPECT_TRUE(text.out.contains("Closing balance"));
}

} // namespace
