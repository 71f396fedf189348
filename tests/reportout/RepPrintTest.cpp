// The report page engine, judged by the print-command file it writes: headings, the column grid, cutting,
// totals and the automatic page breaks, with every position worked out from the surface's own measurements.
#include "reportout/RepPrint.h"
#include "EngineMeasures.h"
#include "reportout/PrintFile.h"

#include "platform/files/AnsiText.h"
#include "platform/files/FileOps.h"

#include "platform/printer/Surface.h"
#include "support/TestFolders.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace reportout;
using platform::printer::MeasuringSurface;
using namespace enginetest;

namespace {

// Runs whole small reports into the default print file and reads them back. The engines of a test
// draw on one surface, so a test can ask that surface for its width, height and position while the
// engine works. The width is read after DoHeader, once the engine has begun its page.
class RepPrintTest : public TolvaneTest
{
protected:
    // The engines hold this object's address in PrintObj. As a member of the fixture it outlives
    // the engines, which are locals of the tests.
    MeasuringSurface surface{platform::printer::measuringPage()};

    // An engine set up as the report windows set it up.
    std::unique_ptr<RepPrint> engine(int orient = 1)
    {
        // Nothing is printed yet: a test may still change the title, period or page numbering
        // before it calls DoHeader.
        auto r = std::make_unique<RepPrint>();
        r->PrintObj = &surface;
        r->PrintFont = "Arial";
        r->LeftMargin = 250;
        r->RightMargin = 200;
        r->Title = "Nominal Balances";
        r->Orient = static_cast<qint16>(orient);
        return r;
    }

    static void twoColumns(RepPrint &r)
    {
        // The sizes have one entry more than there are columns. The first is the indent before
        // column one and each later one a column's share, in hundredths of the width right of the
        // left margin. Here the columns start at 0 and 70.
        r.Setup_Columns({"Account", "Balance", ""}, {0, 70, 30}, {0, 1, 0}, 2);
    }

    static std::vector<PrintRecord> textsOf(const PrintFile &f, int page)
    {
        // Copies the records, so the result may outlive the PrintFile and a caller can pass a
        // temporary.
        std::vector<PrintRecord> out;
        for (const PrintRecord *r : f.page(page))
            if (r->kind == KindText)
                out.push_back(*r);
        return out;
    }

    static const PrintRecord *find(const PrintFile &f, const QString &text, int page = -1)
    {
        // The first match in file order, by the whole text with its blanks; a page below 0 means
        // any page. The pointer leads into f, so f must stay alive while it is used. No match
        // gives null.
        for (const PrintRecord &r : f.records())
            if (r.kind == KindText && r.text == text && (page < 0 || r.page == page))
                return &r;
        return nullptr;
    }

    static std::vector<PrintRecord> linesOf(const PrintFile &f, int page)
    {
        std::vector<PrintRecord> out;
        for (const PrintRecord *r : f.page(page))
            if (r->kind == KindLine)
                out.push_back(*r);
        return out;
    }
};

TEST_F(RepPrintTest, ThePageHeadingCarriesTitlePageNumberDateAndPeriod)
{
    auto r = engine();
    r->PeriodNumber = 3;
    r->DoHeader();
    const double width = surface.scaleWidth();
    r->DoPageNumber();
    // EndPrint finishes the print file, so load() comes after it. DoPageNumber before it has begun
    // page 2, which is why MaxPage is 2.
    r->EndPrint();
    EXPECT_EQ(r->MaxPage, 2);

    const PrintFile f = PrintFile::load();
    ASSERT_NE(f.setup(), nullptr);
    EXPECT_EQ(&f.records().front(), f.setup());
    EXPECT_EQ(f.setup()->text, "Arial");
    EXPECT_EQ(f.setup()->orientation(), 1);
    EXPECT_FALSE(f.setup()->csv);

    for (int page = 1; page <= 2; ++page) {
        const auto texts = textsOf(f, page);
        // The heading writes five texts in a fixed order: the page label, its number, the date
        // label, the date with the period, and the title. Other tests count on these five when
        // they skip to the body.
        ASSERT_EQ(texts.size(), 5u) << page;
        EXPECT_EQ(texts[0].text, "Page Num: ");
        EXPECT_NEAR(texts[0].x, width - 2000, 1);
        EXPECT_EQ(texts[0].y, 0);
        EXPECT_TRUE(texts[0].bold);
        EXPECT_EQ(texts[1].text, " " + QString::number(page));
        EXPECT_FALSE(texts[1].bold);
        // The number follows the heading printed with four blanks.
        EXPECT_NEAR(texts[1].x, width - 2000 + widthOf("Page Num:    ", 8, true), 1);
        EXPECT_EQ(texts[2].text, "Date: ");
        EXPECT_NEAR(texts[2].y, lineOf(8), 1);
        EXPECT_EQ(texts[3].text, "15/06/2026  (3)");
        EXPECT_EQ(texts[4].text, "Nominal Balances");
        EXPECT_EQ(texts[4].x, 250);
        EXPECT_EQ(texts[4].y, 0);
        EXPECT_EQ(texts[4].fontPoints(), 16);
        for (const PrintRecord &t : texts)
            EXPECT_TRUE(t.csv) << t.text.toStdString();
    }
    // No firm's name: nothing else on page 1, and no line at all.
    EXPECT_TRUE(linesOf(f, 1).empty());
    EXPECT_EQ(find(f, "Year's OB date: "), nullptr);
}

TEST_F(RepPrintTest, TheFirmsNameAndOpeningDateStandOnTheFirstPageOnly)
{
    auto r = engine();
    // Setting the firm's name moves the heading block down on page 1 only; page 2 goes back to the
    // five texts.
    r->Title1 = "Smith & Co Solicitors";
    r->OpeningBalDate = "01/04/2026";
    r->DoHeader();
    const double width = surface.scaleWidth();
    r->DoPageNumber();
    r->EndPrint();

    const PrintFile f = PrintFile::load();
    const PrintRecord *ob = find(f, "Year's OB date: 01/04/2026");
    ASSERT_NE(ob, nullptr);
    EXPECT_EQ(ob->page, 1);
    EXPECT_EQ(ob->x, 250);
    EXPECT_EQ(ob->fontPoints(), 6);

    const PrintRecord *firm = find(f, "Smith & Co Solicitors");
    ASSERT_NE(firm, nullptr);
    EXPECT_EQ(firm->page, 1);
    const double firmWidth = widthOf("Smith & Co Solicitors", 10, true);
    // Centred on the whole printable width, not on the part right of the left margin: a name 2000
    // wide on a width of 11000 starts at 4500.
    EXPECT_NEAR(firm->x, width / 2 - firmWidth / 2, 1);
    EXPECT_TRUE(firm->bold);
    EXPECT_EQ(firm->fontPoints(), 10);

    const auto lines = linesOf(f, 1);
    // The only rule on the page underlines the name: it starts at the name's X, lies one 10-point
    // line down and is as wide as the bold text.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].x, firm->x);
    EXPECT_NEAR(lines[0].y, lineOf(10), 1);
    EXPECT_NEAR(lines[0].dx, firmWidth, 1);
    EXPECT_EQ(lines[0].dy, 0);

    // The heading block starts under the name and its 40 twips.
    const PrintRecord *pageNum = find(f, "Page Num: ", 1);
    ASSERT_NE(pageNum, nullptr);
    EXPECT_NEAR(pageNum->y, lineOf(10) + 40, 1);

    EXPECT_EQ(textsOf(f, 2).size(), 5u);
    EXPECT_EQ(find(f, "Smith & Co Solicitors", 2), nullptr);
    // No period: the date alone.
    ASSERT_NE(find(f, "15/06/2026", 1), nullptr);
    ASSERT_NE(find(f, "15/06/2026", 2), nullptr);
}

TEST_F(RepPrintTest, WithoutPageNumbersEveryPageIsBareAndStartsAtTheTop)
{
    auto r = engine();
    r->PageNumbers = false;
    r->Title1 = "Smith & Co";
    r->DoHeader();
    // With page numbers off the firm's name is not printed either, so the body begins at 0 and the
    // two cells are the page's only texts.
    EXPECT_EQ(r->Get_CurrentY(), 0);
    r->Setup_Columns({"", ""}, {0, 50, 50}, {0, 0}, 2);
    // A named list is needed because DoDetail takes the row by reference and writes the cut texts
    // back into it.
    QStringList row{"A", "B"};
    r->DoDetail(row, {false, false});
    r->DoPageNumber();
    EXPECT_EQ(r->Get_CurrentY(), 0);
    row = QStringList{"C", "D"};
    r->DoDetail(row, {false, false});
    r->EndPrint();

    const PrintFile f = PrintFile::load();
    EXPECT_EQ(r->MaxPage, 2);
    const auto one = textsOf(f, 1);
    const auto two = textsOf(f, 2);
    ASSERT_EQ(one.size(), 2u);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(one[0].text, "A");
    EXPECT_EQ(one[0].y, 0);
    EXPECT_EQ(two[1].text, "D");
    EXPECT_EQ(two[1].y, 0);
}

TEST_F(RepPrintTest, ColumnHeadingsAreAlignedAndUnderlinedAcrossTheirColumn)
{
    auto r = engine();
    r->DoHeader();
    // One hundredth of the width right of the left margin. With a width of 11250 it is 110, so the
    // Name column below starts at 250 + 25 * 110 = 3000.
    const float unit = static_cast<float>((surface.scaleWidth() - 250) / 100.0);
    // Starts add up from the indent: Code at 5, Name at 25, Balance at 65. The text area of a
    // column is its share less 2, which keeps neighbours apart, hence 38 for Name and 28 for
    // Balance in the checks.
    r->Setup_Columns({"Code", "Name", "Balance", ""}, {5, 20, 40, 30}, {0, 2, 1, 0}, 3);
    const double top = r->Get_CurrentY();
    r->DoColumnHeader();
    const double after = r->Get_CurrentY();
    r->EndPrint();

    const PrintFile f = PrintFile::load();
    const PrintRecord *code = find(f, "Code");
    const PrintRecord *name = find(f, "Name");
    const PrintRecord *balance = find(f, "Balance");
    ASSERT_TRUE(code && name && balance);
    EXPECT_NEAR(code->x, 250 + 5 * unit, 1);
    EXPECT_NEAR(name->x, 250 + 25 * unit + (38 * unit) / 2 - widthOf("Name", 8, true) / 2, 1);
    EXPECT_NEAR(balance->x, 250 + 65 * unit + 28 * unit - widthOf("Balance", 8, true), 1);
    EXPECT_NEAR(code->y, top, 1);
    EXPECT_EQ(name->y, code->y);
    EXPECT_TRUE(balance->bold);

    const auto lines = linesOf(f, 1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(lines[1].x, 250 + 25 * unit, 1);
    EXPECT_NEAR(lines[1].dx, 38 * unit, 1);
    EXPECT_NEAR(lines[1].y, top + lineOf(8), 1);
    EXPECT_FALSE(lines[1].csv);
    // The heading takes one line and a further 50 beneath it, where the underline finds its room.
    // The foot tests rely on the same sum.
    EXPECT_NEAR(after, top + lineOf(8) + 50, 1);

    // An empty heading still writes its record, but has no underline.
    r = engine();
    r->DoHeader();
    r->Setup_Columns({"", "Amount"}, {0, 50, 50}, {0, 1}, 2);
    r->DoColumnHeader();
    r->EndPrint();
    const PrintFile g = PrintFile::load();
    // The page heading's five texts and both column headings, the empty one included.
    EXPECT_EQ(textsOf(g, 1).size(), 5u + 2u);
    EXPECT_EQ(linesOf(g, 1).size(), 1u);
}

TEST_F(RepPrintTest, ADetailCellTooWideIsCutToTheLongestBeginningThatFits)
{
    auto r = engine();
    r->DoHeader();
    const float unit = static_cast<float>((surface.scaleWidth() - 250) / 100.0);
    // The second column has a share of 2, so taking off the gap of 2 leaves it no area at all. The
    // other two have areas of 10 and 84 hundredths.
    r->Setup_Columns({"", "", "", ""}, {0, 12, 2, 86}, {0, 1, 1}, 3);
    const QString longName = "Office bank account at the Allied Irish Bank, Dame Street";
    const QString bold = "WWWWWWWWWWWWWWWWWWWW";
    QStringList row{longName, "1,234.56", "Fits"};
    r->DoDetail(row, {false, false, false});
    QStringList boldRow{bold, "", ""};
    r->DoDetail(boldRow, {true, false, false});
    r->EndPrint();

    // The first column's share of 12 less the gap of 2.
    const double area = 10 * unit;
    ASSERT_LT(row[0].size(), longName.size());
    EXPECT_TRUE(longName.startsWith(row[0]));
    EXPECT_LE(widthOf(row[0], 8, false), area);
    // One more character would not fit, so the cut is the longest one possible and not just short
    // enough.
    EXPECT_GT(widthOf(longName.left(row[0].size() + 1), 8, false), area);
    // Measured in the cell's own weight.
    EXPECT_LE(widthOf(boldRow[0], 8, true), area);
    EXPECT_GT(widthOf(bold.left(boldRow[0].size() + 1), 8, true), area);
    EXPECT_EQ(row[2], "Fits");
    // A share of 2 leaves no text area: never cut, and a right-aligned text ends at the column's start.
    EXPECT_EQ(row[1], "1,234.56");

    const PrintFile f = PrintFile::load();
    const PrintRecord *cut = find(f, row[0]);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->x, 250);
    const PrintRecord *figure = find(f, "1,234.56");
    ASSERT_NE(figure, nullptr);
    // Right alignment puts the text's end at the start plus the area. With an area of 0 that is
    // the column's start, so the figure lies wholly to the left of it.
    EXPECT_NEAR(figure->x, 250 + 12 * unit - widthOf("1,234.56", 8, false), 1);
    EXPECT_EQ(figure->y, cut->y);
    EXPECT_FALSE(cut->bold);
    EXPECT_TRUE(find(f, boldRow[0])->bold);
    // Empty cells still write their records in a report.
    EXPECT_EQ(textsOf(f, 1).size(), 5u + 6u);
}

TEST_F(RepPrintTest, AFigureOrDateTooWideIsPrintedWholeButATextIsCut)
{
    auto r = engine();
    r->DoHeader();
    // Each share of 5 leaves an area of 3 hundredths, too narrow for any of the three texts. A cut
    // figure or date would read as another value, so these two run over their column.
    r->Setup_Columns({"", "", "", ""}, {0, 5, 5, 5}, {0, 1, 0}, 3);
    QStringList row{"05/01/2026", "1,234,567.89", "Settlement:"};
    r->DoDetail(row, {false, false, false});
    r->EndPrint();
    EXPECT_EQ(row[0], "05/01/2026");
    EXPECT_EQ(row[1], "1,234,567.89");
    EXPECT_LT(row[2].size(), QStringLiteral("Settlement:").size());
    const PrintFile f = PrintFile::load();
    EXPECT_NE(find(f, "05/01/2026"), nullptr);
    EXPECT_NE(find(f, "1,234,567.89"), nullptr);
}

TEST_F(RepPrintTest, OneWordHoldingADigitIsPrintedWholeAndAnyOtherTextIsCut)
{
    struct Case
    {
        const char *text;
        bool whole;
    };
    // Blanks, tabs and line ends around the word do not count, so the second and third cases are
    // still one word. A digit alone is not enough: "1st payment on account" has one but is several
    // words, and is cut.
    const Case cases[] = {
        {"SMA00100SMA00100SMA00100", true},        {"  SMA00100SMA00100SMA00100 \t", true},
        {"\tREF-1/2026/INVOICE-NUMBER\r\n", true}, {"SMA00100 SMA00100 SMA00100", false},
        {"Settlement of the account", false},      {"NODIGITSINTHISLONGONEWORD", false},
        {"1st payment on account", false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.text);
        auto r = engine();
        r->DoHeader();
        r->Setup_Columns({"", ""}, {0, 5}, {0}, 1);
        const QString text = QString::fromLatin1(k.text);
        QStringList row{text};
        r->DoDetail(row, {false});
        r->EndPrint();
        // The row itself shows the outcome, since DoDetail writes the fitted text back. Whole
        // means unchanged, with the outer blanks still there.
        if (k.whole)
            EXPECT_EQ(row[0], text);
        else
            EXPECT_LT(row[0].size(), text.size());
    }
}

TEST_F(RepPrintTest, EveryDetailCellIsPlacedAndCutByItsMeasureWhateverItsCharacters)
{
    // A row's later cells are written from its first cell's record: each record must be the whole line its
    // measured width and cut make, in every alignment and weight, for plain ASCII, Windows-1252 beyond it,
    // texts to escape, figures never cut and texts too wide.
    const QString texts[] = {
        "Fits",
        "1,234.56",
        "-999,999.99",
        "WWWWWWWWWWWWWWWWWWWWWWWW",
        "WWWWWWWWWWWWW",
        "Settled in full",
        "Settlement of the account",
        "1,234,567,890,123.45",
        QString::fromUtf8("Caf\u00e9 au lait, cr\u00e8me"),
        "Tab\there and there",
        "Line\r\nbreak",
        QString(QChar(0x10)) + "DLE",
        QString::fromUtf8("\u20ac12"),
        QString::fromUtf8("\u0152uvre \u0160"),
        "~ }",
        "",
    };
    // A surface of its own, so that setting the weight for the expected values does not touch the
    // font the engine is using.
    MeasuringSurface measure{platform::printer::measuringPage()};
    measure.setFontName("Arial");
    measure.setFontSize(8);
    for (const qint16 justify : {JustifyLeft, JustifyRight, JustifyCentre}) {
        for (const bool bold : {false, true}) {
            auto r = engine();
            r->DoHeader();
            const float unit = static_cast<float>((surface.scaleWidth() - 250) / 100.0);
            r->Setup_Columns({"", "", ""}, {0, 14, 14, 72}, {justify, justify, JustifyLeft}, 3);
            std::vector<QStringList> rows;
            for (const QString &text : texts) {
                // The first two cells hold the same text in opposite weights, so the weight
                // changes within each row and a width measured in the wrong one shows.
                rows.push_back({text, text, "end"});
                r->DoDetail(rows.back(), {bold, !bold, false});
            }
            r->EndPrint();

            // Works on the stored lines and not on parsed records, so the comparison covers each
            // column of the prefix. Line ends inside a text are escaped, so splitting gives one
            // line for each record.
            const QStringList lines = platform::files::splitLines(
                platform::files::decodeAnsi(platform::files::readFile(printFilePath())));
            std::vector<QString> cells;
            for (const QString &line : lines)
                if (line.startsWith(QLatin1Char(KindText)) && line.mid(1, 5).trimmed() == "1")
                    cells.push_back(line);
            // The page heading's five texts, then three cells a row.
            ASSERT_EQ(cells.size(), 5 + 3 * std::size(texts));
            for (std::size_t i = 0; i < std::size(texts); ++i) {
                for (int k = 0; k < 2; ++k) {
                    SCOPED_TRACE(texts[i].toStdString() + " justify " + std::to_string(justify) + " column " +
                                 std::to_string(k) + (bold ? " bold" : ""));
                    const bool cellBold = k == 0 ? bold : !bold;
                    measure.setFontBold(cellBold);
                    // Both columns have a share of 14, which leaves 12 for the text.
                    const double area = 12 * static_cast<double>(unit);
                    double width = 0;
                    // The engine must cut as fitText does and leave the cut text in the row. The
                    // width given back is that of the fitted text, which is what the alignment has
                    // to work with.
                    const QString fitted = layout::fitText(measure, texts[i], area, &width);
                    EXPECT_EQ(rows[i][k], fitted);
                    // Column k starts 14 * k hundredths after the margin. With an area of 1320 and
                    // a text 520 wide, right alignment adds 800 and centring 400. A figure wider
                    // than its area gives a negative shift.
                    double x = 250 + static_cast<double>(unit) * 14 * k;
                    if (justify == JustifyRight)
                        x += area - width;
                    else if (justify == JustifyCentre)
                        x += area / 2 - width / 2;
                    // Skips the five heading texts, then three lines for each earlier row.
                    const QString &line = cells[5 + 3 * i + static_cast<std::size_t>(k)];
                    // Y aside: the row's own.
                    const QString expected = formatPrintLine(KindText, 1, static_cast<float>(x), 0, 0, 0,
                                                             fitted, 8, cellBold, MarkCsv);
                    // The first 11 characters are the kind, page and X. Characters 11 to 15 hold
                    // Y, for which the expected line has 0, and the rest from 16 on must agree to
                    // the last blank.
                    EXPECT_EQ(line.left(11) + line.mid(16), expected.left(11) + expected.mid(16));
                }
            }
        }
    }
}

TEST_F(RepPrintTest, TotalsRuleOnlyRightAlignedFiguresAndNeverCut)
{
    auto r = engine();
    r->DoHeader();
    const float unit = static_cast<float>((surface.scaleWidth() - 250) / 100.0);
    r->Setup_Columns({"", "", "", ""}, {0, 40, 20, 20, 20}, {0, 1, 1, 2}, 4);
    const double y = r->Get_CurrentY();
    // Only "12,345.67" is both right-aligned and a figure. "n/a" is right-aligned but a word, and
    // "9.00" is a figure in a centred column, so neither gets a rule.
    r->DoTotal({"Totals carried forward to the next page of the report", "12,345.67", "n/a", "9.00"});
    const double afterTotal = r->Get_CurrentY();
    r->DoSubTotal({"Sub-total", "-45.00", "", "1.00"});
    r->EndPrint();
    const double line = lineOf(8);
    // The total takes two lines in all: its text starts 20 below the top, which leaves room for
    // the rule above it.
    EXPECT_NEAR(afterTotal, y + 2 * line, 1);

    const PrintFile f = PrintFile::load();
    const PrintRecord *label = find(f, "Totals carried forward to the next page of the report");
    ASSERT_NE(label, nullptr); // not cut
    EXPECT_NEAR(label->y, y + 20, 1);
    EXPECT_TRUE(label->bold);
    const PrintRecord *amount = find(f, "12,345.67");
    ASSERT_NE(amount, nullptr);
    EXPECT_NEAR(amount->x, 250 + 40 * unit + 18 * unit - widthOf("12,345.67", 8, true), 1);
    const PrintRecord *word = find(f, "n/a");
    ASSERT_NE(word, nullptr);
    EXPECT_NEAR(word->x, 250 + 60 * unit + 18 * unit - widthOf("n/a", 8, true), 1);
    // Centred columns are drawn at their left in totals.
    EXPECT_NEAR(find(f, "9.00")->x, 250 + 80 * unit, 1);

    const auto lines = linesOf(f, 1);
    // The total: above and below the one right-aligned figure; the sub-total: above its figure only.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(lines[0].x, 250 + 40 * unit, 1);
    EXPECT_NEAR(lines[0].y, y, 1);
    EXPECT_NEAR(lines[0].dx, 18 * unit, 1);
    // The lower rule lies 30 under the text's line, counted from the text's own start at y + 20.
    EXPECT_NEAR(lines[1].y, y + 20 + line + 30, 1);
    // The sub-total's rule is drawn right where the total ended, so the two blocks follow each
    // other without a gap.
    EXPECT_NEAR(lines[2].y, afterTotal, 1);
    EXPECT_EQ(lines[2].x, lines[0].x);
    EXPECT_TRUE(lines[2].bold);
}

TEST_F(RepPrintTest, ARowThatWouldPassTheFootStartsANewPageWithBothHeadings)
{
    // Runs a whole report into the default print file, so each call replaces the file of the call
    // before.
    const auto build = [this](int rows) {
        auto r = engine();
        r->DoHeader();
        twoColumns(*r);
        r->DoColumnHeader();
        std::vector<double> ys;
        for (int i = 0; i < rows; ++i) {
            QStringList row{QString("Account %1").arg(i), QString("%1.00").arg(i * 10)};
            ys.push_back(r->Get_CurrentY());
            r->DoDetail(row, {false, false});
        }
        r->EndPrint();
        return ys;
    };
    const std::vector<double> ys = build(150);
    // The body must end 350 above the bottom of the printable area.
    const double bottom = surface.scaleHeight() - 350;
    const double line = lineOf(8);

    const PrintFile f = PrintFile::load();
    ASSERT_GE(f.lastPage(), 2);
    // The first row of page 2 is the first whose line would have passed the foot of page 1.
    int firstOnTwo = -1;
    // Rows are printed in order, so the first one found on page 2 marks the break.
    for (int i = 0; i < 150; ++i) {
        const PrintRecord *cell = find(f, QString("Account %1").arg(i));
        ASSERT_NE(cell, nullptr);
        if (cell->page == 2) {
            firstOnTwo = i;
            break;
        }
    }
    // Above 0 and not just found, because the row before it is looked up next.
    ASSERT_GT(firstOnTwo, 0);
    const PrintRecord *last = find(f, QString("Account %1").arg(firstOnTwo - 1));
    EXPECT_LE(last->y + line, bottom);
    // The last row fits and one more line would not, give or take 1. With a foot at 1000 and lines
    // of 180, a last row at 800 ends at 980, and the next would end at 1160.
    EXPECT_GT(last->y + 2 * line, bottom - 1);

    const auto two = textsOf(f, 2);
    // Five heading texts, two column headings and at least the first cell of a row.
    ASSERT_GE(two.size(), 8u);
    EXPECT_EQ(two[0].text, "Page Num: ");
    EXPECT_EQ(two[1].text, " 2");
    EXPECT_EQ(two[4].text, "Nominal Balances");
    EXPECT_EQ(two[5].text, "Account");
    EXPECT_EQ(two[6].text, "Balance");
    EXPECT_EQ(two[7].text, QString("Account %1").arg(firstOnTwo));
    EXPECT_EQ(find(f, "Account", 2)->y, find(f, "Account", 1)->y);

    // The same report gives the same file, byte for byte.
    QFile first(printFilePath());
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // Has to be read before build runs again, since the second run writes to the same path.
    const QByteArray once = first.readAll();
    first.close();
    build(150);
    QFile second(printFilePath());
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), once);
}

TEST_F(RepPrintTest, GapsAndSeparatorsNearTheFootStartANewPageWithoutThemselves)
{
    struct Case
    {
        const char *name;
        std::function<void(RepPrint &)> act;
        double height; // what it needs to stay on the page
    };
    const double line = lineOf(8);
    const Case cases[] = {
        {"gap", [](RepPrint &r) { r.Skip_Y(1.0f); }, 567},
        {"separator", [](RepPrint &r) { r.DoLineBreak(); }, 2 * line},
    };
    for (const Case &c : cases) {
        auto r = engine();
        r->DoHeader();
        twoColumns(*r);
        const double bottom = surface.scaleHeight() - 350;
        // Sets the position so that one unit of room is lacking: a gap of 567 starts 566 above the
        // foot and would end 1 below it.
        surface.setCurrentY(bottom - c.height + 1);
        c.act(*r);
        const double bodyTop = r->Get_CurrentY();
        r->EndPrint();
        const PrintFile f = PrintFile::load();
        EXPECT_EQ(f.lastPage(), 2) << c.name;
        // The page break stands in for the separator, which must appear neither at the foot nor at
        // the top of the next page.
        EXPECT_EQ(find(f, QString(103, '=')), nullptr) << c.name;
        // Page 2 holds its heading and column headings, and the body goes on right under them.
        EXPECT_NE(find(f, "Balance", 2), nullptr) << c.name;
        EXPECT_NEAR(bodyTop, find(f, "Balance", 2)->y + line + 50, 1) << c.name;

        // With room to spare they take their space on the page.
        r = engine();
        r->DoHeader();
        const double y = r->Get_CurrentY();
        c.act(*r);
        // On a fresh page the same action only moves the position down by its height.
        EXPECT_NEAR(r->Get_CurrentY(), y + c.height, 1) << c.name;
        r->EndPrint();
        EXPECT_EQ(r->MaxPage, 1) << c.name;
    }
    // Reads the file of the loop's last run, the separator with room to spare. The separator must
    // therefore stay the last case.
    const PrintFile f = PrintFile::load();
    const PrintRecord *separator = find(f, QString(103, '='));
    ASSERT_NE(separator, nullptr);
    EXPECT_EQ(separator->x, 250);
    EXPECT_TRUE(separator->csv);
    EXPECT_FALSE(separator->bold);
}

TEST_F(RepPrintTest, AOnePageReportIsTheSetUpThenPageOneOnly)
{
    auto r = engine();
    r->DoHeader();
    twoColumns(*r);
    r->DoColumnHeader();
    QStringList row{"Office bank", "1,000.00"};
    r->DoDetail(row, {false, false});
    r->DoTotal({"Total", "1,000.00"});
    r->EndPrint();
    EXPECT_EQ(r->MaxPage, 1);
    // Reads the records in file order and not by page, because the set-up has to come first.
    const std::vector<PrintRecord> all = readPrintFile();
    ASSERT_GT(all.size(), 1u);
    EXPECT_EQ(all[0].kind, KindSetup);
    EXPECT_EQ(all[0].page, 0);
    for (std::size_t i = 1; i < all.size(); ++i) {
        EXPECT_EQ(all[i].page, 1) << i;
        EXPECT_NE(all[i].kind, KindSetup) << i;
        // Every text of a report goes to the CSV file, no line does.
        EXPECT_EQ(all[i].csv, all[i].kind == KindText) << i;
    }
}

TEST_F(RepPrintTest, ALandscapeReportWritesTheExchangedSheet)
{
    auto portrait = engine(1);
    portrait->DoHeader();
    portrait->EndPrint();
    // Copies the record out while the temporary PrintFile is still alive; a kept pointer would
    // dangle after this statement.
    const PrintRecord up = *PrintFile::load().setup();

    auto landscape = engine(2);
    landscape->DoHeader();
    landscape->EndPrint();
    const PrintRecord side = *PrintFile::load().setup();

    EXPECT_EQ(side.orientation(), 2);
    EXPECT_EQ(up.orientation(), 1);
    EXPECT_GT(up.pageHeight(), up.pageWidth());
    // Both the sheet and its printable area change places, so the four numbers must cross over in
    // pairs; within 1, as each was cut and rounded on its own.
    EXPECT_NEAR(side.pageWidth(), up.pageHeight(), 1);
    EXPECT_NEAR(side.pageHeight(), up.pageWidth(), 1);
    EXPECT_NEAR(side.printableWidth(), up.printableHeight(), 1);
    EXPECT_NEAR(side.printableHeight(), up.printableWidth(), 1);
    // The heading moves with the wider page.
    const PrintFile f = PrintFile::load();
    const PrintRecord *pageNum = find(f, "Page Num: ");
    ASSERT_NE(pageNum, nullptr);
    EXPECT_NEAR(pageNum->x, side.printableWidth() - 2000, 1);
}

// Every input of a layout sized for its whole values decides it: one set up after others that differ in a
// single input is laid out as it is alone (positions and the rows' font).
TEST_F(RepPrintTest, AWholeValuesLayoutAfterOthersIsLaidOutAsItIsAlone)
{
    struct Layout
    {
        QStringList names;
        QList<qint16> size;
        QStringList widest;
        QList<qint16> justify;
        QStringList kept;
    };
    // The middle column names no widest value, so it is the one that can give up room to the
    // others.
    const Layout base{{"Ref", "Description", "Balance"},
                      {0, 10, 60, 30},
                      {"WWW000", "", "-999,999.99"},
                      {JustifyLeft, JustifyLeft, JustifyRight},
                      {}};
    // Takes the layout by value, so base and wide stay as they are for the next case.
    const auto with = [](Layout l, const std::function<void(Layout &)> &change) {
        change(l);
        return l;
    };
    // A column of values wide enough that the description gives up room.
    const Layout wide = with(base, [](Layout &l) { l.widest[0] = QString(30, 'W'); });
    // Each a layout, and one set up before it that differs from it in one input.
    const struct
    {
        const char *name;
        Layout before;
        Layout layout;
    } cases[] = {
        {"a wider value", base, with(base, [](Layout &l) { l.widest[0] = "WWWWWWWWWWWWWWWWWWWW"; })},
        {"values too wide for the page", base,
         with(base,
              [](Layout &l) {
                  l.widest = {QString(40, 'W'), "", QString(40, 'W')};
              })},
        {"a text the description keeps", wide,
         with(wide,
              [](Layout &l) {
                  l.kept = {"", QString(40, 'W'), ""};
              })},
        {"a wider heading", wide, with(wide, [](Layout &l) { l.names[1] = QString(40, 'W'); })},
        {"other shares", base,
         with(base,
              [](Layout &l) {
                  l.size = {5, 20, 40, 35};
              })},
        {"another alignment", base, with(base, [](Layout &l) { l.justify[1] = JustifyRight; })},
    };
    // Sets up the given layouts one after another on one engine, then prints a single row. Only
    // the last layout may decide where that row stands and in which size.
    const auto rowOf = [&](const std::vector<const Layout *> &layouts) {
        auto r = engine();
        r->DoHeader();
        for (const Layout *l : layouts)
            r->Setup_Whole_Columns(l->names, l->size, l->widest, l->justify, 3, l->kept);
        QStringList row{"A", "B", "1.00"};
        r->DoDetail(row, {false, false, false});
        r->EndPrint();
        const std::vector<PrintRecord> texts = textsOf(PrintFile::load(), 1);
        std::vector<std::pair<int, double>> placed;
        // The row was printed last, so its three cells are the last three texts of the page.
        for (auto it = texts.end() - 3; it != texts.end(); ++it)
            placed.emplace_back(it->x, it->fontSize);
        return placed;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto alone = rowOf({&c.layout});
        // Guards the case itself: if both layouts placed the row alike, the two checks below would
        // hold even for an engine that kept the earlier one.
        ASSERT_NE(alone, rowOf({&c.before})) << "the case must change the layout";
        EXPECT_EQ(rowOf({&c.before, &c.layout}), alone);
        // Coming back to a layout after another one must give its own placing again, not what the
        // one in between left.
        EXPECT_EQ(rowOf({&c.layout, &c.before, &c.layout}), alone);
    }
}

TEST_F(RepPrintTest, LayoutsTheEngineCannotTakeAreRefused)
{
    auto r = engine();
    r->DoHeader();
    // Thirteen columns are one too many and twelve are taken, as the call that must not throw
    // shows. Sizes need one entry more than the columns, so two sizes for two columns are refused,
    // and so is one name for two.
    const QStringList names(13, "");
    const QList<qint16> sizes(14, 5);
    const QList<qint16> justify(13, 0);
    EXPECT_THROW(r->Setup_Columns(names, sizes, justify, 13), LayoutError);
    EXPECT_THROW(r->Setup_Columns(names, {0, 50}, justify, 2), LayoutError);
    EXPECT_THROW(r->Setup_Columns({"a"}, {0, 50, 50}, {0, 0}, 2), LayoutError);
    // Has to succeed before the row checks: it leaves the engine with twelve columns, for which a
    // row of one cell is too short.
    EXPECT_NO_THROW(r->Setup_Columns(names.mid(0, 12), sizes.mid(0, 13), justify.mid(0, 12), 12));
    QStringList shortRow{"only one"};
    EXPECT_THROW(r->DoDetail(shortRow, QList<bool>(12, false)), LayoutError);
    EXPECT_THROW(r->DoTotal(shortRow), LayoutError);
    r->EndPrint();

    // PrintObj was never set, so DoHeader has nothing to measure or draw on and throws.
    RepPrint noSurface;
    EXPECT_THROW(noSurface.DoHeader(), platform::runtime::Error);
    // Orientations 1 and 2 are used above; a 3 is accepted when it is assigned and refused only
    // once DoHeader uses it.
    auto bad = engine(3);
    EXPECT_THROW(bad->DoHeader(), platform::runtime::Error);
}

} // namespace
