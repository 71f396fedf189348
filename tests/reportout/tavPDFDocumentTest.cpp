// The file as a whole: objects, numbering, cross-reference table, catalog, outlines and the settings.
#include "PdfTestTools.h"

#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <functional>

using namespace pdftest;
using namespace testsupport;
using reportout::PdfError;
using reportout::tavPDF;

namespace {

// Every offset of the table points at its object's line, and startxref at the table.
void expectXrefConsistent(const QByteArray &pdf)
{
    // The leading line break in the search keeps "startxref" from matching, and the + 2 steps over
    // it so that xref is the offset of the "x" itself. When no table is found, lastIndexOf gives
    // -1 and xref becomes 1, which the next assertion refuses.
    const qsizetype xref = pdf.lastIndexOf("\r\nxref\r\n") + 2;
    ASSERT_GT(xref, 2);
    const QByteArray tail = pdf.mid(xref);
    const QList<QByteArray> lines = tail.split('\n');
    // The table's second line is "0 9" for a file of eight objects: the first number of the
    // section, then the count, which includes entry 0.
    const int size = lines.at(1).trimmed().split(' ').at(1).toInt();
    for (int n = 1; n < size; ++n) {
        const qsizetype offset = lines.at(2 + n).left(10).toLongLong();
        EXPECT_TRUE(pdf.mid(offset).startsWith(QByteArray::number(n) + " 0 obj\r\n")) << "object " << n;
    }
    // 11 is the length of "startxref" and its line break, so start falls on the first digit of the
    // number below it.
    const qsizetype start = tail.indexOf("startxref\r\n") + 11;
    EXPECT_EQ(tail.mid(start, tail.indexOf("\r\n", start) - start).toLongLong(), xref);
}

// Adds nothing to PdfTest; it gives the tests of the whole file a suite name of their own.
class TavPdfDocumentTest : public PdfTest
{
};

// Compares a document with one empty page and one font byte for byte, so a change of wording,
// order or line ends shows here first. The object numbers seen here (page 7, catalog 8) are the
// ones the catalog test further down relies on.
TEST_F(TavPdfDocumentTest, OnePageDocumentHoldsTheExactObjectsAndOffsets)
{
    const QString path = outPath("one.pdf");
    {
        // The inner block destroys the writer before the file is read back.
        tavPDF pdf(metricFolder({"Helvetica"}));
        pdf.PDFFileName(path);
        pdf.PDFBeginDoc();
        pdf.PDFEndDoc();
    }
    // crlf ends each of its lines with a line break, so an empty last entry gives the blank line
    // after an object. The offsets can be checked by hand: the header takes 10 bytes, so object 1
    // is at 10. Object 4 starts at 244 and takes 117 bytes with its blank line; the comment line
    // "%DEBUT_OBJ/%" adds 14, so object 5 is at 375. An offset points at the "n 0 obj" line, not
    // at a comment line before it. Any change of text moves the later offsets and the startxref
    // number.
    const QByteArray expected =
        "%PDF-1.3\r\n" +
        crlf({"1 0 obj", "<<", "/Producer ()", "/Author ()", "/CreationDate (D:20260615100000)",
              "/Creator ()", "/Keywords ()", "/Subject ()", "/Title ()", "/ModDate ()", ">>", "endobj", ""}) +
        crlf({"2 0 obj", "<< /Length 3 0 R", " >>", "stream", "endstream", "endobj", ""}) +
        crlf({"3 0 obj", "0", "endobj", ""}) +
        crlf({"4 0 obj", "<< /Type /Font", "/Subtype /Type1", "/Name /F1", "/BaseFont /Helvetica",
              "/Encoding /WinAnsiEncoding", ">>", "endobj", ""}) +
        crlf({"%DEBUT_OBJ/%", "5 0 obj", "<< /Type /Pages", "/Kids [", "7 0 R", "]", "/Count 1", ">>",
              "endobj", ""}) +
        crlf({"6 0 obj", "<< /ProcSet [ /PDF /Text /ImageC]", "/XObject << ", ">>", "/Font << ", "/F1 4 0 R ",
              ">>", ">>", "endobj", ""}) +
        crlf({"7 0 obj", "<< /Type /Page", "/Parent 5 0 R", "/MediaBox [ 0 0 595.28 841.89]",
              "/Resources 6 0 R", "/Contents 2 0 R", ">>", "endobj", "%FIN_OBJ/%", ""}) +
        crlf({"8 0 obj", "<<", "/Type /Catalog", "/Pages 5 0 R", "/OpenAction [7 0 R /Fit]", ">>", "endobj",
              ""}) +
        crlf({"xref", "0 9", "0000000000 65535 f", "0000000010 00000 n", "0000000161 00000 n",
              "0000000222 00000 n", "0000000244 00000 n", "0000000375 00000 n", "0000000444 00000 n",
              "0000000547 00000 n", "0000000680 00000 n", "trailer", "<< /Size 9", "/Root 8 0 R",
              "/Info 1 0 R", ">>", "startxref", "763", ""}) +
        "%%EOF\r\n";
    const QByteArray actual = readFile(path);
    // Compared as std::string so that a failure prints the two files as text.
    EXPECT_EQ(actual.toStdString(), expected.toStdString());
    expectXrefConsistent(actual);
    expectValidPdf(path);
}

// The first callback of document() makes settings, the second draws the pages. Each page takes two
// objects, its content and then the length of that content, so with object 1 for the document
// information the content of page n is object 2n.
TEST_F(TavPdfDocumentTest, PagesBegunByNewPageCarryTheirCommentLines)
{
    int during = 0;
    const QByteArray pdf = document({}, [&](tavPDF &p) {
        p.PDFCell("page one", 100, 100, 300, 10);
        p.PDFEndPage();
        p.PDFNewPage();
        // Read while page 2 is open, to show that the count does not follow the pages as they are
        // begun.
        during = p.PDFNbPage();
        p.PDFEndPage();
        p.PDFNewPage();
        p.PDFCell("page three", 100, 100, 300, 10);
    });
    EXPECT_EQ(during, 1);
    // Page 2 was left empty: its content is the one comment line.
    EXPECT_EQ(streamOf(pdf, 4), QByteArray("%DEBUT_OBJ/%\r\n"));
    // Object 5 is the length of page 2's content: "%DEBUT_OBJ/%" is 12 bytes and its line break 2,
    // which makes 14.
    EXPECT_TRUE(pdf.contains("%DEBUT_OBJ/%\r\n5 0 obj\r\n14\r\nendobj\r\n%FIN_OBJ/%\r\n"));
    EXPECT_TRUE(pdf.contains("endstream\r\nendobj\r\n%FIN_OBJ/%\r\n"));
    EXPECT_TRUE(streamOf(pdf, 6).startsWith("%DEBUT_OBJ/%\r\n"));
    // 3 pages, 4 fonts: fonts 8-11, pages 12, resources 13, page objects 14-16, catalog 17.
    EXPECT_TRUE(objectText(pdf, 12).contains("/Kids [\r\n14 0 R\r\n15 0 R\r\n16 0 R\r\n]\r\n/Count 3"));
    // Page 3's page object has to lead to the third content stream, object 6, and not to the
    // length object beside it.
    EXPECT_TRUE(objectText(pdf, 16).contains("/Contents 6 0 R"));
    EXPECT_TRUE(pdf.contains("/Size 18\r\n/Root 17 0 R"));
    expectXrefConsistent(pdf);

    // An outside reader must find the pages as well: pdftotext ends each page with a form feed, so
    // three pages give three, the empty one included.
    const ToolRun text = runTool("pdftotext", {outPath("doc.pdf"), "-"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_TRUE(text.out.contains("page one"));
    EXPECT_TRUE(text.out.contains("page three"));
    EXPECT_EQ(text.out.count('\f'), 3);
}

// Two pages and four fonts put the page objects at 12 and 13. Orientation 0 is set on the first
// page only, and the second must come out 842 by 595 too, though no PDFEndPage stands between
// them.
TEST_F(TavPdfDocumentTest, NewPageWithoutEndPageTakesThePreviousPageShape)
{
    const QByteArray pdf = document({}, [](tavPDF &p) {
        p.PDFOrientation(0);
        p.PDFNewPage();
        p.PDFCell("second", 100, 100, 300, 10);
    });
    EXPECT_TRUE(objectText(pdf, 12).contains("/MediaBox [ 0 0 842 595]"));
    EXPECT_TRUE(objectText(pdf, 13).contains("/MediaBox [ 0 0 842 595]"));
}

// PDFPageNumber follows the page being drawn, while PDFNbPage is -1 before the document, 1 as long
// as it is open and the real total only after PDFEndDoc. Code that needs the current page during
// drawing has to use PDFPageNumber.
TEST_F(TavPdfDocumentTest, PageCountReadsMinusOneThenOneThenThePages)
{
    tavPDF pdf(metricFolder());
    EXPECT_EQ(pdf.PDFNbPage(), -1);
    EXPECT_EQ(pdf.PDFPageNumber(), 0);
    pdf.PDFFileName(outPath("count.pdf"));
    pdf.PDFBeginDoc();
    EXPECT_EQ(pdf.PDFNbPage(), 1);
    for (int i = 0; i < 2; ++i) {
        pdf.PDFEndPage();
        pdf.PDFNewPage();
    }
    EXPECT_EQ(pdf.PDFNbPage(), 1);
    EXPECT_EQ(pdf.PDFPageNumber(), 3);
    pdf.PDFEndDoc();
    EXPECT_EQ(pdf.PDFNbPage(), 3);
}

// One row of the catalog test: a setting to make before the document begins, the texts the catalog
// object must hold and those it must not.
struct CatalogCase
{
    const char *name;
    // Left empty for the row that tests the defaults.
    std::function<void(tavPDF &)> set;
    QStringList present;
    QStringList absent;
};

TEST_F(TavPdfDocumentTest, CatalogFollowsZoomLayoutModeAndViewerPreferences)
{
    // "/UseOutlines" does not contain "/Outlines", so the outlines row can ask for the page mode
    // and still refuse a reference to an outline tree, which a document without bookmarks lacks.
    // Zoom 150 is a percentage and is written as the factor 1.50. The row for preferences 26
    // spells out its dictionary from "<<" to ">>", so an extra entry would break the match.
    const std::vector<CatalogCase> cases = {
        {"zoom unset", {}, {"/OpenAction [7 0 R /Fit]"}, {"/PageLayout", "/PageMode", "/ViewerPreferences"}},
        {"zoom 1", [](tavPDF &p) { p.PDFSetZoomMode(1); }, {"/OpenAction [7 0 R /FitH null]"}, {}},
        {"zoom 2", [](tavPDF &p) { p.PDFSetZoomMode(2); }, {"/OpenAction [7 0 R /XYZ null null 1]"}, {}},
        {"zoom 150",
         [](tavPDF &p) { p.PDFSetZoomMode(150); },
         {"/OpenAction [7 0 R /XYZ null null 1.50]"},
         {}},
        {"layout 0", [](tavPDF &p) { p.PDFSetLayoutMode(0); }, {"/PageLayout /SinglePage"}, {}},
        {"layout 2", [](tavPDF &p) { p.PDFSetLayoutMode(2); }, {"/PageLayout /TwoColumnLeft"}, {}},
        {"layout 3", [](tavPDF &p) { p.PDFSetLayoutMode(3); }, {}, {"/PageLayout"}},
        {"thumbs", [](tavPDF &p) { p.PDFUseThumbs(true); }, {"/PageMode /UseThumbs"}, {}},
        {"outlines without bookmarks",
         [](tavPDF &p) { p.PDFUseOutlines(true); },
         {"/PageMode /UseOutlines"},
         {"/Outlines"}},
        {"preferences 26",
         [](tavPDF &p) { p.PDFSetViewerPreferences(26); },
         {"/ViewerPreferences<<\r\n/HideMenubar true\r\n/DisplayDocTitle true\r\n>>"},
         {"/HideToolbar"}},
        {"preferences 135",
         [](tavPDF &p) { p.PDFSetViewerPreferences(135); },
         {"/HideToolbar true\r\n/HideWindowUI true\r\n/CenterWindow true\r\n>>"},
         {"/HideMenubar"}},
    };
    int n = 0;
    for (const CatalogCase &c : cases) {
        const QString path = outPath(QStringLiteral("catalog%1.pdf").arg(++n));
        {
            tavPDF pdf(metricFolder({"Helvetica"}));
            pdf.PDFFileName(path);
            // Calling an empty std::function throws std::bad_function_call, so the row without a
            // setting skips the call.
            if (c.set)
                c.set(pdf);
            pdf.PDFBeginDoc();
            pdf.PDFEndDoc();
        }
        expectValidPdf(path);
        // With one page and one font the catalog is object 8, as in the one-page document above.
        // Loading more metric files here would move it.
        const QByteArray catalog = objectText(readFile(path), 8);
        for (const QString &s : c.present)
            EXPECT_TRUE(catalog.contains(s.toLatin1())) << c.name << ": " << catalog.toStdString();
        for (const QString &s : c.absent)
            EXPECT_FALSE(catalog.contains(s.toLatin1())) << c.name << ": " << catalog.toStdString();
    }
}

// Four bookmarks at levels 0, 1, 1 and 0 make two top items, the first with two children. Next and
// Prev join items of the same parent, so "Top" (14) goes on to "Second" (17) and passes over its
// children 15 and 16, which it reaches through First and Last.
TEST_F(TavPdfDocumentTest, BookmarksBuildTheOutlineTree)
{
    const QByteArray pdf = document([](tavPDF &p) { p.PDFUseOutlines(true); },
                                    [](tavPDF &p) {
                                        p.PDFSetBookmark("Top", 0, 100);
                                        p.PDFSetBookmark("Child (a)", 1, 200);
                                        p.PDFSetBookmark("Child \\b", 1, 300);
                                        p.PDFEndPage();
                                        p.PDFNewPage();
                                        p.PDFSetBookmark("Second", 0, -1);
                                    });
    // 2 pages, 4 fonts: page objects 12 and 13, items 14 to 17, root 18, catalog 19.
    const QByteArray item0 = objectText(pdf, 14);
    EXPECT_TRUE(
        item0.contains("<</Title (Top)\r\n/Parent 18 0 R\r\n/Next 17 0 R\r\n/First 15 0 R\r\n/Last 16 0 R"))
        << item0.toStdString();
    // Bookmarks take Y from the top of the page and the file counts from the bottom: 842 - 100 =
    // 742.
    EXPECT_TRUE(item0.contains("/Dest [12 0 R /XYZ 0 742.00 null]"));
    // Brackets in a title are written with a backslash before them, because a bare one could end
    // the literal string early. The backslash of the next item is doubled for the same kind of
    // reason.
    EXPECT_TRUE(
        objectText(pdf, 15).contains("<</Title (Child \\(a\\))\r\n/Parent 14 0 R\r\n/Next 16 0 R\r\n/Dest"));
    EXPECT_TRUE(
        objectText(pdf, 16).contains("<</Title (Child \\\\b)\r\n/Parent 14 0 R\r\n/Prev 15 0 R\r\n/Dest"));
    const QByteArray item3 = objectText(pdf, 17);
    EXPECT_TRUE(item3.contains("/Parent 18 0 R\r\n/Prev 14 0 R\r\n/Dest [13 0 R /XYZ 0 822.00 null]"))
        << item3.toStdString(); // Y of -1 is the current position, the top margin of the new page
    // The root names only the top-level items, first and last; the children hang from item 14.
    EXPECT_TRUE(objectText(pdf, 18).contains("<</Type /Outlines /First 14 0 R\r\n/Last 17 0 R>>"));
    EXPECT_TRUE(objectText(pdf, 19).contains("/Outlines 18 0 R\r\n/PageMode /UseOutlines"));

    // qpdf reads the tree back with the escapes undone. Its JSON doubles a backslash again, so the
    // title with one backslash is looked for with two.
    const ToolRun outline = runTool("qpdf", {"--json", "--json-key=outlines", outPath("doc.pdf")});
    EXPECT_TRUE(outline.out.contains("Child (a)")) << outline.out.toStdString();
    EXPECT_TRUE(outline.out.contains("Child \\\\b")) << outline.out.toStdString();
}

TEST_F(TavPdfDocumentTest, OneBookmarkGivesOneItemAndItsRoot)
{
    // Only the exact value -1 asks for the current position. -1.5 is taken as a Y like another and
    // lands above the page's top edge: 842 + 1.5 = 843.50.
    const QByteArray pdf = document({}, [](tavPDF &p) { p.PDFSetBookmark("Only", 0, -1.5); });
    // One page and four fonts give page object 10, item 11 and root 12. The last line break is cut
    // off because objectText stops at "endobj".
    EXPECT_EQ(objectText(pdf, 11), crlf({"11 0 obj", "<</Title (Only)", "/Parent 12 0 R",
                                         "/Dest [10 0 R /XYZ 0 843.50 null]", "/Count 0>>", "endobj"})
                                       .chopped(2));
    EXPECT_TRUE(objectText(pdf, 12).contains("/First 11 0 R\r\n/Last 11 0 R>>"));
}

// A bookmark may go at most one level below the one before it, and the first must be at level 0. A
// refused call leaves no trace: after "top" at 0, level 2 is refused, and "child" at level 1 is
// still accepted as its direct child. The document can then be finished and is valid.
TEST_F(TavPdfDocumentTest, BookmarkLevelsThatSkipALevelAreRefusedWhenSet)
{
    tavPDF pdf(metricFolder());
    pdf.PDFFileName(outPath("levels.pdf"));
    pdf.PDFBeginDoc();
    EXPECT_THROW(pdf.PDFSetBookmark("first below the top", 1, 10), PdfError);
    pdf.PDFSetBookmark("top", 0, 10);
    EXPECT_THROW(pdf.PDFSetBookmark("two down", 2, 10), PdfError);
    EXPECT_THROW(pdf.PDFSetBookmark("negative", -1, 10), PdfError);
    pdf.PDFSetBookmark("child", 1, 10);
    pdf.PDFEndDoc();
    expectValidPdf(outPath("levels.pdf"));
}

TEST_F(TavPdfDocumentTest, DocumentInformationIsEscapedAndReadBack)
{
    // An opening bracket without its partner, a backslash and a letter outside ASCII: each would
    // damage or alter the title if it were written as it stands.
    const QString title = QString::fromUtf8("Costs (2024\\ draft é");
    document(
        [&](tavPDF &p) {
            p.PDFTitle(title);
            p.PDFAuthor("A) B");
            p.PDFSubject("s(");
            p.PDFKeywords("k\\");
            p.PDFCreator("c");
            p.PDFProducer("p");
        },
        {}, "info.pdf");
    const ToolRun info = runTool("pdfinfo", {outPath("info.pdf")});
    EXPECT_EQ(info.exitCode, 0);
    const QString out = QString::fromUtf8(info.out);
    // pdfinfo pads its labels to one column, so the spaces belong to the text looked for.
    EXPECT_TRUE(out.contains(QStringLiteral("Title:           ") + title)) << info.out.toStdString();
    EXPECT_TRUE(out.contains("Author:          A) B"));
    EXPECT_TRUE(out.contains("Subject:         s("));
    EXPECT_TRUE(out.contains("Keywords:        k\\"));
    EXPECT_TRUE(out.contains("Creator:         c"));
    EXPECT_TRUE(out.contains("Producer:        p"));
}

// A folder without metric files does not stop the document from being begun. Text calls throw at
// once, and PDFEndDoc throws as well, even though the caller has already caught those errors.
TEST_F(TavPdfDocumentTest, WithoutMetricFilesTheDocumentFailsAtItsEnd)
{
    tavPDF pdf(emptyFolder());
    EXPECT_TRUE(pdf.fontNames().isEmpty());
    pdf.PDFFileName(outPath("nofonts.pdf"));
    pdf.PDFBeginDoc();
    pdf.PDFSetFont(0, 10, 0);
    EXPECT_THROW(pdf.PDFTextOut("x", 10, 10), PdfError);
    EXPECT_THROW(pdf.PDFCell("x", 10, 10, 100, 10), PdfError);
    // A try block in place of EXPECT_THROW, because the kind of the error is checked too.
    // ADD_FAILURE is reached only when PDFEndDoc returns normally.
    try {
        pdf.PDFEndDoc();
        ADD_FAILURE() << "no error";
    } catch (const PdfError &e) {
        EXPECT_EQ(e.kind(), PdfError::Kind::FileNotFound);
    }
}

// Setting the name neither throws nor touches the disk, for an empty name as for a folder that
// does not exist. The error comes from PDFBeginDoc, so that is the call a caller has to guard.
TEST_F(TavPdfDocumentTest, AnEmptyFileNameCreatesNoFileAndTheFirstWriteFails)
{
    tavPDF pdf(metricFolder());
    pdf.PDFFileName("");
    EXPECT_THROW(pdf.PDFBeginDoc(), PdfError);

    tavPDF nowhere(metricFolder());
    nowhere.PDFFileName(outPath("missing-folder/x.pdf"));
    EXPECT_FALSE(QFileInfo::exists(outPath("missing-folder/x.pdf")));
    EXPECT_THROW(nowhere.PDFBeginDoc(), PdfError);
}

TEST_F(TavPdfDocumentTest, ConfirmationAndViewerAfterTheDocument)
{
    // The answer has to be queued before document() runs, as the confirmation comes up while the
    // document is being made.
    script.answer(MsgResult::vbOK, "PDF file generated.");
    document(
        [](tavPDF &p) {
            p.PDFConfirm(true);
            p.PDFView(true);
        },
        {}, "shown.pdf");
    EXPECT_EQ(script.last().title, QStringLiteral("Generated PDF file - tavPDF 1.0"));
    EXPECT_EQ(script.last().text, QStringLiteral("PDF file generated."));
    // An ASSERT, since front() on an empty list would be undefined behaviour.
    ASSERT_EQ(openedUrls().size(), 1u);
    EXPECT_EQ(openedUrls().front().toLocalFile(), outPath("shown.pdf"));
}

TEST_F(TavPdfDocumentTest, NoViewerUnlessAskedFor)
{
    document({}, {}, "quiet.pdf");
    EXPECT_TRUE(openedUrls().empty());
}

TEST_F(TavPdfDocumentTest, WatermarkIsDrawnOnEveryPageInBoldPinkAt45Degrees)
{
    const QByteArray pdf = document([](tavPDF &p) { p.PDFWatermark("DRAFT"); },
                                    [](tavPDF &p) {
                                        p.PDFEndPage();
                                        p.PDFNewPage();
                                    });
    // Objects 2 and 4 are the contents of pages 1 and 2. The colour is 255, 192, 203 divided by
    // 255, and 0.70711 is both the sine and the cosine of 45 degrees, which fills the four
    // rotation terms of the text matrix.
    for (int object : {2, 4}) {
        const QByteArray content = streamOf(pdf, object);
        EXPECT_TRUE(
            content.contains("q 1.000 0.753 0.796 rg \r\n%DEBUT_TEXT/%\r\nBT\r\n0.70711 0.70711 -0.70711 "
                             "0.70711 "))
            << content.toStdString();
        EXPECT_TRUE(content.contains("/F2 50.00 Tf\r\n(DRAFT) Tj"));
    }
    // Read in the order it was written, the rotated letters come one to a line; pages end in a form feed.
    const ToolRun text = runTool("pdftotext", {"-raw", outPath("doc.pdf"), "-"});
    // The copy is there because replace changes the array it is called on and text is const. One
    // "DRAFT" from each of the two pages is left once line ends and form feeds are gone.
    EXPECT_EQ(QByteArray(text.out).replace('\n', "").replace('\f', ""), "DRAFTDRAFT")
        << text.out.toStdString() << text.err.toStdString();
}

TEST_F(TavPdfDocumentTest, NoWatermarkWritesNoText)
{
    // BT opens a text object in a content stream, so its absence shows that nothing at all was
    // written as text.
    EXPECT_FALSE(pageContent({}).contains("BT"));
}

TEST(TavPdfSettingsTest, UnitsAndTheirNames)
{
    testsupport::MessageScript script;
    tavPDF pdf;
    EXPECT_EQ(pdf.PDFGetUnit(), "cm");
    pdf.PDFSetUnit(0);
    EXPECT_EQ(pdf.PDFGetUnit(), "pt");
    pdf.PDFSetUnit(1);
    EXPECT_EQ(pdf.PDFGetUnit(), "mm");
    script.answer(MsgResult::vbOK);
    // An unknown unit does not keep the one set before: the unit was mm, and after the message it
    // is cm, the same as the default.
    pdf.PDFSetUnit(7);
    EXPECT_EQ(pdf.PDFGetUnit(), "cm");
    EXPECT_EQ(script.last().title, "Error in measurement unit - tavPDF 1.0");
    EXPECT_EQ(script.last().text, "Incorrect Unit of Measure : 7.\r\nUsing centimeter ");
    EXPECT_EQ(script.last().icon, MsgIcon::vbCritical);
}

// Orientation 0 swaps width and height each time it is called and is not a fixed state: 612 by 792
// becomes 792 by 612, and a second call turns it back. Orientation 1 leaves 595 by 842 as it is.
TEST(TavPdfSettingsTest, FormatAndOrientationOfTheCurrentSlot)
{
    testsupport::MessageScript script;
    tavPDF pdf;
    pdf.PDFFormatPage(3);
    pdf.PDFOrientation(0);
    EXPECT_EQ(pdf.PDFGetPageWidth(), 792);
    EXPECT_EQ(pdf.PDFGetPageHeight(), 612);
    pdf.PDFOrientation(0);
    EXPECT_EQ(pdf.PDFGetPageWidth(), 612);
    EXPECT_EQ(pdf.PDFGetPageHeight(), 792);
    pdf.PDFFormatPage(0);
    pdf.PDFOrientation(1);
    EXPECT_EQ(pdf.PDFGetPageWidth(), 595);
    EXPECT_EQ(pdf.PDFGetPageHeight(), 842);
    pdf.PDFFormatPage(QVariantList{300.5, 400.25});
    EXPECT_EQ(pdf.PDFGetPageWidth(), 300.5);
    EXPECT_EQ(pdf.PDFGetPageHeight(), 400.25);
    // A size of one's own needs both width and height; a list with one number throws and shows no
    // message box.
    EXPECT_THROW(pdf.PDFFormatPage(QVariantList{300.5}), PdfError);

    // Three answers for the three bad calls below, whose messages are then read by their position.
    script.answer(MsgResult::vbOK).answer(MsgResult::vbOK).answer(MsgResult::vbOK);
    pdf.PDFFormatPage(QStringLiteral("A5"));
    EXPECT_EQ(script.messages().at(0).text, "Format page set incorrectly : A5.\r\nFormat page set to A4");
    // The two fallbacks to A4 differ slightly: a bad text gives the width 595.28, while after a
    // bad number the height is the whole 842 checked at the end.
    EXPECT_EQ(pdf.PDFGetPageWidth(), 595.28);
    pdf.PDFFormatPage(9);
    EXPECT_EQ(script.messages().at(1).text, "Format page set incorrectly : 9.\r\nFormat page set to A4.");
    EXPECT_EQ(script.messages().at(1).title, "Format Page - tavPDF 1.0");
    pdf.PDFOrientation(5);
    EXPECT_EQ(script.messages().at(2).text,
              "Orientation set incorrectly: 5.\r\nOrientation set to portrait.");
    EXPECT_EQ(pdf.PDFGetPageHeight(), 842);
}

// A margin is rounded to a whole number with halves going to the even neighbour, so 2.5 gives 2
// and 3.5 gives 4; rounding halves up would give 3 for the first.
TEST(TavPdfSettingsTest, MarginsRoundHalvesToEven)
{
    tavPDF pdf;
    EXPECT_EQ(pdf.PDFGetLeftMargin(), 1);
    EXPECT_EQ(pdf.PDFGetCellMargin(), 3);
    pdf.PDFSetLeftMargin(2.5);
    EXPECT_EQ(pdf.PDFGetLeftMargin(), 2);
    pdf.PDFSetLeftMargin(3.5);
    EXPECT_EQ(pdf.PDFGetLeftMargin(), 4);
    // -1 for the right margin takes the left one and -1 for the bottom takes the top one, hence 2
    // and 3.
    pdf.PDFSetMargins(2, 3, -1, -1);
    EXPECT_EQ(pdf.PDFGetLeftMargin(), 2);
    EXPECT_EQ(pdf.PDFGetTopMargin(), 3);
    EXPECT_EQ(pdf.PDFGetRightMargin(), 2);
    EXPECT_EQ(pdf.PDFGetBottomMargin(), 3);
    pdf.PDFSetMargins(2, 3, 7, 8);
    EXPECT_EQ(pdf.PDFGetRightMargin(), 7);
    EXPECT_EQ(pdf.PDFGetBottomMargin(), 8);
}

TEST(TavPdfSettingsTest, BadLayoutAndDrawModesFallBackWithTheirMessages)
{
    testsupport::MessageScript script;
    tavPDF pdf;
    // A mode that was never set reads as no value, which is not the same as 0: without a layout
    // the catalog has no /PageLayout, and with layout 0 it has /SinglePage.
    EXPECT_FALSE(pdf.PDFGetLayoutMode().has_value());
    EXPECT_FALSE(pdf.PDFGetZoomMode().has_value());
    script.answer(MsgResult::vbOK).answer(MsgResult::vbOK);
    pdf.PDFSetLayoutMode(-1);
    EXPECT_EQ(pdf.PDFGetLayoutMode(), 0);
    EXPECT_EQ(script.messages().at(0).title, "Layout Mode - tavPDF 1.0");
    EXPECT_EQ(script.messages().at(0).text,
              "Layout incorrect : -1.\r\nLayout will be set to simple single page.");
    pdf.PDFSetDrawMode(3);
    EXPECT_EQ(script.messages().at(1).title, "Object Rectangle - tavPDF 1.0");
    EXPECT_EQ(script.messages().at(1).text, "Draw Mode set incorrectly : 3.\r\nDraw mode set to normal");
}

} // namespace

namespace {

// A report as the PDF output draws it: cells of text and horizontal rules, on several pages.
void drawReport(tavPDF &p)
{
    p.PDFSetFont(0, 16, 2);
    p.PDFCell(QString::fromUtf8("Client Ledger – Café Müller & Sons"), 40, 40, 590, 16);
    p.PDFDrawLineHor(43, 62, 509);
    p.PDFSetFont(0, 10, 0);
    // Rows stand 14 apart from Y 80 to 136, clear of the total at 160. Only %1 is replaced in the
    // fee text and ".50" stays, so the last row reads £400.50, the amount the test looks for.
    for (int row = 0; row < 5; ++row) {
        p.PDFCell(QStringLiteral("01/0%1/2026").arg(row + 1), 40, 80 + row * 14, 590, 10);
        p.PDFCell(QString::fromUtf8("Fee (costs) \\ £%1.50 €").arg(row * 100), 140, 80 + row * 14, 590, 10);
    }
    p.PDFSetFont(0, 10, 2);
    p.PDFCell("Total", 40, 160, 590, 10);
    p.PDFEndPage();
    p.PDFNewPage();
    p.PDFSetFont(0, 10, 0);
    p.PDFCell("Second page", 40, 40, 590, 10);
}

TEST_F(TavPdfDocumentTest, ReportDocumentPassesTheToolsAndRenders)
{
    // The title has an unclosed bracket, so the file the tools read also depends on the escaping
    // of strings.
    const QByteArray pdf =
        document([](tavPDF &p) { p.PDFTitle("Client Ledger (draft"); }, drawReport, "report.pdf");
    expectXrefConsistent(pdf);

    const ToolRun text = runTool("pdftotext", {"-layout", outPath("report.pdf"), "-"});
    ASSERT_EQ(text.exitCode, 0);
    const QString out = QString::fromUtf8(text.out);
    EXPECT_TRUE(out.contains(QString::fromUtf8("Client Ledger – Café Müller & Sons")))
        << text.out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8("Fee (costs) \\ £400.50 €")));
    EXPECT_TRUE(out.contains("Second page"));

    // At 72 dots per inch one pixel is one point, so the places used in drawReport can be looked
    // up in the image unchanged. With -singlefile the picture is named report.png, without a page
    // number.
    const ToolRun render = runTool("pdftoppm", {"-png", "-r", "72", "-f", "1", "-l", "1", "-singlefile",
                                                outPath("report.pdf"), outPath("report")});
    ASSERT_EQ(render.exitCode, 0) << render.err.toStdString();
    const QImage page(outPath("report.png"));
    ASSERT_EQ(page.size(), QSize(595, 842));
    // The rule under the heading runs from x = 43 to 552 at y = 62.
    EXPECT_LT(page.pixelColor(300, 62).lightness(), 128);
    // A spot well below the last text, at 160, which must have stayed blank.
    EXPECT_EQ(page.pixelColor(300, 300), QColor(Qt::white));
}

// A text with characters outside ASCII goes out as UTF-16 in hexadecimal, and a plain one as a
// literal string. Properties and bookmark titles are both tried, and the tools must give back the
// typed text from either form.
TEST_F(TavPdfDocumentTest, TitlesPropertiesAndBookmarksReadBackAsTyped)
{
    const QString title = QString::fromUtf8("Costs – €1,200 “final” ™");
    const QString author = QString::fromUtf8("O’Brien & Co");
    const QString subject = QString::fromUtf8("Bills — 2026 (draft) \\ café");
    const QByteArray pdf = document(
        [&](tavPDF &p) {
            p.PDFUseOutlines(true);
            p.PDFTitle(title);
            p.PDFAuthor(author);
            p.PDFSubject(subject);
            p.PDFKeywords("fees");
            p.PDFProducer(QString::fromUtf8("Tolvane™"));
        },
        [](tavPDF &p) {
            p.PDFSetBookmark(QString::fromUtf8("Fees – €"), 0, 100);
            p.PDFSetBookmark(QString::fromUtf8("“Quoted” ™"), 1, 200);
            p.PDFSetBookmark("Plain", 0, 300);
        },
        "strings.pdf");
    // "–" is U+2013 and "€" U+20AC, behind the UTF-16 byte-order mark.
    EXPECT_TRUE(pdf.contains("/Title <FEFF0043006F00730074007300202013"));
    EXPECT_TRUE(pdf.contains("20AC"));
    // Plain ASCII stays a literal string.
    EXPECT_TRUE(pdf.contains("/Keywords (fees)"));
    EXPECT_TRUE(pdf.contains("<</Title (Plain)"));

    const ToolRun info = runTool("pdfinfo", {outPath("strings.pdf")});
    ASSERT_EQ(info.exitCode, 0);
    const QString out = QString::fromUtf8(info.out);
    EXPECT_TRUE(out.contains(QStringLiteral("Title:           ") + title)) << info.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Author:          ") + author)) << info.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Subject:         ") + subject)) << info.out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8("Producer:        Tolvane™"))) << info.out.toStdString();

    const ToolRun outline = runTool("qpdf", {"--json", "--json-key=outlines", outPath("strings.pdf")});
    const QString outlines = QString::fromUtf8(outline.out);
    EXPECT_TRUE(outlines.contains(QString::fromUtf8("Fees – €"))) << outline.out.toStdString();
    EXPECT_TRUE(outlines.contains(QString::fromUtf8("“Quoted” ™"))) << outline.out.toStdString();
}

// The ways of changing pages differ in whether PDFEndPage is called, left out or called twice.
// None may lose or double a watermark, nor leave its colour or font behind for the text that
// follows.
TEST_F(TavPdfDocumentTest, AWatermarkIsDrawnOncePerPageAndLeavesTheTextAsItWas)
{
    struct Case
    {
        const char *name;
        std::function<void(tavPDF &)> pages;
        // Pages the row must end up with: two calls of PDFNewPage after the first page give 3, and
        // a second PDFEndPage in a row adds none. In the last row "Last" is drawn after its page
        // was ended and still belongs to page 2.
        int pageCount;
    };
    const Case cases[] = {
        {"one page", [](tavPDF &) {}, 1},
        {"ended and new",
         [](tavPDF &p) {
             p.PDFEndPage();
             p.PDFNewPage();
         },
         2},
        {"new only",
         [](tavPDF &p) {
             p.PDFNewPage();
             p.PDFNewPage();
         },
         3},
        {"ended twice",
         [](tavPDF &p) {
             p.PDFEndPage();
             p.PDFEndPage();
             p.PDFNewPage();
             p.PDFEndPage();
         },
         2},
    };
    for (const Case &c : cases) {
        const QByteArray pdf = document([](tavPDF &p) { p.PDFWatermark("DRAFT"); },
                                        [&](tavPDF &p) {
                                            // Set once, before the page changes, so "Last" has the
                                            // right colour only if it survives the watermarks
                                            // drawn in between.
                                            p.PDFSetTextColor(QVariantList{0, 0, 128});
                                            p.PDFCell("First", 20, 100, 400, 12);
                                            c.pages(p);
                                            p.PDFCell("Last", 20, 100, 400, 12);
                                        });
        for (int page = 0; page < c.pageCount; ++page) {
            // Page index 0 has its content in object 2, index 1 in object 4, index 2 in object 6.
            const QByteArray content = streamOf(pdf, 2 + 2 * page);
            EXPECT_EQ(content.count("(DRAFT) Tj"), 1) << c.name << " page " << page + 1;
        }
        // The report's own text after a watermark keeps its colour and its 10-point font.
        const QByteArray last = streamOf(pdf, 2 * c.pageCount);
        const qsizetype at = last.indexOf("(Last) Tj");
        // The operators that set colour and font come shortly before the text, so the 120 bytes
        // ahead of it are examined. The assertion also catches a missing text, where indexOf gives
        // -1.
        ASSERT_GT(at, 120) << c.name;
        const QByteArray cell = last.mid(at - 120, 120);
        // 128 / 255 is written as 0.502. The 0.753 refused below is the green part of the
        // watermark's pink.
        EXPECT_TRUE(cell.contains("q 0.000 0.000 0.502 rg")) << c.name << ": " << cell.toStdString();
        EXPECT_TRUE(cell.contains("/F1 10 Tf")) << c.name << ": " << cell.toStdString();
        EXPECT_FALSE(cell.contains("0.753")) << c.name;
    }
}

} // namespace
