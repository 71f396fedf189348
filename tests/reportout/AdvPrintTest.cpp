// The invoice page engine: rows at the caller's sizes, skipped empty cells, totals with their rules, the
// caller's fit and room tests and bare new pages; nothing of it ever marked for CSV.
#include "reportout/AdvPrint.h"
#include "EngineMeasures.h"
#include "reportout/PrintFile.h"

#include "platform/printer/Surface.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

using namespace reportout;
using platform::printer::MeasuringSurface;
using namespace enginetest;

namespace {

// Runs the engine against a surface that measures, then reads the print file back and compares
// positions with ones worked out from column units and text widths.
class AdvPrintTest : public TolvaneTest
{
protected:
    // Declared before the engine, which keeps a pointer to it, so it is destroyed after the
    // engine.
    MeasuringSurface surface{platform::printer::measuringPage()};
    std::unique_ptr<AdvPrint> engine = std::make_unique<AdvPrint>();
    float unit = 0;

    // Sets the surface, font, margins and orientation before SetupPage, and the columns after it.
    // Tests that need other columns call Setup_Columns again.
    void start()
    {
        engine->PrintObj = &surface;
        engine->PrintFont = "Arial";
        engine->LeftMargin = 850;
        engine->RightMargin = 200;
        engine->Orientation = 1;
        engine->SetupPage();
        // One column unit is a hundredth of the width from the left margin to the surface's right
        // edge; expected positions are 850 plus a number of units.
        unit = static_cast<float>((surface.scaleWidth() - 850) / 100.0);
        // The invoice lines: description, then two right-aligned amounts.
        engine->Setup_Columns({0, 73, 13, 13}, {0, 1, 1, 0}, 3);
    }

    // Returns copies, so the result stays valid when the file passed in is a temporary, as it is
    // in several tests.
    static std::vector<PrintRecord> ofKind(const PrintFile &f, char kind)
    {
        std::vector<PrintRecord> out;
        for (const PrintRecord &r : f.records())
            if (r.kind == kind)
                out.push_back(r);
        return out;
    }
};

TEST_F(AdvPrintTest, RowsWriteOnlyTheirFilledCellsAtTheirOwnColumns)
{
    start();
    QStringList row{"Professional fees", "", "1,200.00"};
    // The flags set bold cell by cell, so just the description is bold. The empty second cell
    // leaves no record, which makes the amount texts[1].
    engine->DoDetail(row, {true, false, false}, 12);
    const double afterRow = surface.currentY();
    engine->EndPrint();
    EXPECT_EQ(engine->MaxPage, 1);

    const PrintFile f = PrintFile::load();
    ASSERT_NE(f.setup(), nullptr);
    // The set-up record sits on page 0, ahead of the printed pages, which count from 1.
    EXPECT_EQ(f.setup()->page, 0);
    EXPECT_EQ(f.setup()->text, "Arial");
    const auto texts = ofKind(f, KindText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Professional fees");
    EXPECT_EQ(texts[0].page, 1);
    EXPECT_EQ(texts[0].x, 850);
    EXPECT_EQ(texts[0].y, 0);
    EXPECT_TRUE(texts[0].bold);
    EXPECT_EQ(texts[0].fontPoints(), 12);
    // The third column starts at 73 + 13 units; the amount ends 11 units further on.
    EXPECT_NEAR(texts[1].x, 850 + 97 * unit - widthOf("1,200.00", 12, false), 1);
    EXPECT_FALSE(texts[1].bold);
    EXPECT_NEAR(afterRow, lineOf(12), 1);
    for (const PrintRecord &r : f.records())
        EXPECT_FALSE(r.csv) << r.text.toStdString();
}

TEST_F(AdvPrintTest, TheGridOfTheInvoiceLinesPlacesTheSecondColumnAt73Units)
{
    start();
    QStringList row{"", "84.00", ""};
    engine->DoDetail(row, {false, false, false}, 10);
    engine->EndPrint();
    const auto texts = ofKind(PrintFile::load(), KindText);
    ASSERT_EQ(texts.size(), 1u);
    // Right-aligned text ends two units before its column does: 73 + 13 - 2 = 84. The record holds
    // the left edge, so the text's width is added.
    EXPECT_NEAR(texts[0].x + widthOf("84.00", 10, false), 850 + 84 * unit, 1);
}

TEST_F(AdvPrintTest, ALongDescriptionIsCutInTheCallersRow)
{
    start();
    const QString text =
        QString("Attendance on client regarding the purchase of the property and the mortgage "
                "offer, correspondence with the lender");
    QStringList row{text, "", ""};
    engine->DoDetail(row, {false, false, false}, 10);
    engine->EndPrint();
    // The description column is 73 units wide and keeps two free, which leaves 71 for text.
    const double area = 71 * unit;
    // DoDetail shortens the string in the list it is given, so a caller that needs the full text
    // must keep a copy.
    ASSERT_LT(row[0].size(), text.size());
    EXPECT_TRUE(text.startsWith(row[0]));
    EXPECT_LE(widthOf(row[0], 10, false), area);
    // One more character would be too wide, so the cut leaves the longest beginning that fits.
    EXPECT_GT(widthOf(text.left(row[0].size() + 1), 10, false), area);
    EXPECT_EQ(ofKind(PrintFile::load(), KindText).at(0).text, row[0]);
}

TEST_F(AdvPrintTest, ATotalRulesAmountsAboveAndBelowButNotWordsOrLeftAlignedAmounts)
{
    start();
    const double y = 500;
    surface.setCurrentY(y);
    // The columns start at 0, 50 and 75 units. The first is left-aligned, the other two
    // right-aligned.
    engine->Setup_Columns({0, 50, 25, 25}, {0, 1, 1, 0}, 3);
    engine->DoTotal({"100.00", "Total", "200.00"}, 10);
    const double after = surface.currentY();
    engine->Setup_Columns({0, 50, 25, 25}, {1, 1, 0, 0}, 3);
    engine->DoTotal({"", "", "1,234.50"}, 10);
    engine->EndPrint();

    const PrintFile f = PrintFile::load();
    const auto lines = ofKind(f, KindLine);
    const auto texts = ofKind(f, KindText);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "100.00");
    EXPECT_NEAR(texts[0].x, 850, 1); // left-aligned amount: at the column's start, no rules
    // The text stands 20 below the start of the total, which leaves room for the upper rule at the
    // start itself.
    EXPECT_NEAR(texts[0].y, y + 20, 1);
    EXPECT_TRUE(texts[0].bold);
    EXPECT_NEAR(texts[1].x, 850 + 50 * unit + 23 * unit - widthOf("Total", 10, true), 1);
    EXPECT_NEAR(texts[2].x, 850 + 98 * unit - widthOf("200.00", 10, true), 1);
    EXPECT_NEAR(texts[3].x, 850 + 75 * unit, 1);

    ASSERT_EQ(lines.size(), 2u); // the second total's only amount is left-aligned
    EXPECT_NEAR(lines[0].x, 850 + 75 * unit, 1);
    EXPECT_NEAR(lines[0].y, y, 1);
    // A rule is as wide as the text area, 25 - 2 = 23 units, and not as the amount.
    EXPECT_NEAR(lines[0].dx, 23 * unit, 1);
    EXPECT_EQ(lines[0].dy, 0);
    EXPECT_NEAR(lines[1].y, y + 20 + lineOf(10, true) + 30, 1);
    EXPECT_FALSE(lines[1].csv);
    // A total moves down by a bold line and a plain one, more than the plain line a detail row
    // takes.
    EXPECT_NEAR(after, y + lineOf(10, true) + lineOf(10), 1);
}

TEST_F(AdvPrintTest, ATotalWithARightAlignedAmountGetsBothRules)
{
    start();
    engine->DoTotal({"Total due", "", "1,440.00"}, 10);
    engine->EndPrint();
    const PrintFile f = PrintFile::load();
    const auto lines = ofKind(f, KindLine);
    ASSERT_EQ(lines.size(), 2u);
    // The third column starts at 73 + 13 = 86 units, and its rules are 13 - 2 = 11 wide.
    EXPECT_NEAR(lines[0].x, 850 + 86 * unit, 1);
    EXPECT_EQ(lines[0].y, 0);
    EXPECT_NEAR(lines[0].dx, 11 * unit, 1);
    EXPECT_NEAR(lines[1].y, 20 + lineOf(10, true) + 30, 1);
    EXPECT_EQ(ofKind(f, KindText).size(), 2u); // the empty middle cell writes nothing
}

TEST_F(AdvPrintTest, FitAndRoomTestsUseTheGridAndTheFoot)
{
    start();
    const double limit = 71 * unit - 250;
    QString fits = "r";
    // Grows the text until one more letter would pass the limit, so the checks below stand on
    // either side of it.
    while (widthOf(fits + "r", 10, false) <= limit)
        fits += "r";
    EXPECT_TRUE(engine->Will_It_Fit(fits, 1, 10, false));
    EXPECT_FALSE(engine->Will_It_Fit(fits + "r", 1, 10, false));
    EXPECT_FALSE(engine->Will_It_Fit(fits, 1, 10, true)); // bold is wider
    EXPECT_TRUE(surface.fontBold());                      // the settings stay
    // Three columns are set up, so asking for column 13 is refused with an exception instead of an
    // answer.
    EXPECT_THROW(engine->Will_It_Fit("x", 13, 10, false), LayoutError);

    const double foot = surface.scaleHeight() - 350;
    // A distance of 1 is 567 on the surface, so 1.5 needs 850.5. With 851 left above the foot
    // there is room; with 850 there is not.
    surface.setCurrentY(foot - 851);
    EXPECT_FALSE(engine->Is_The_End_Nigh(1.5f));
    surface.setCurrentY(foot - 850);
    EXPECT_TRUE(engine->Is_The_End_Nigh(1.5f));
    engine->EndPrint();
}

TEST_F(AdvPrintTest, SkipsAndNewPagesStartBarePages)
{
    start();
    engine->Skip_Y(1.0f);
    EXPECT_NEAR(surface.currentY(), 567, 0.01);
    surface.setCurrentY(surface.scaleHeight() - 350 - 100);
    // The gap of 0.2 is about 113, but just 100 is left above the foot, so a new page starts at 0
    // and none of the gap is carried over.
    engine->Skip_Y(0.2f);
    EXPECT_EQ(surface.currentY(), 0);
    QStringList row{"On page two", "", ""};
    engine->DoDetail(row, {false, false, false}, 10);
    engine->Next_Page();
    EXPECT_EQ(surface.currentY(), 0);
    row = QStringList{"Second credit note", "", ""};
    engine->DoDetail(row, {false, false, false}, 10);
    engine->EndPrint();
    EXPECT_EQ(engine->MaxPage, 3);

    const PrintFile f = PrintFile::load();
    EXPECT_EQ(f.records().size(), 3u); // the set-up and the two rows: no headings, nothing for the gaps
    EXPECT_EQ(f.page(2).at(0)->text, "On page two");
    EXPECT_EQ(f.page(2).at(0)->y, 0);
    EXPECT_EQ(f.page(3).at(0)->text, "Second credit note");
}

TEST_F(AdvPrintTest, ANegativeColumnCountKeepsTheTableButWritesNoRows)
{
    start();
    engine->Setup_Columns({}, {}, -1);
    QStringList row{"Lost", "", ""};
    engine->DoDetail(row, {false, false, false}, 10);
    // The row still moves down by a line although its text is not written, so what follows keeps
    // its place.
    EXPECT_NEAR(surface.currentY(), lineOf(10), 1);
    engine->DoTotal({"9.99"}, 10);
    engine->EndPrint();
    // The one record is the set-up: neither the row nor the total, nor a rule for its amount,
    // reached the file.
    EXPECT_EQ(PrintFile::load().records().size(), 1u);

    EXPECT_THROW(engine->Setup_Columns(QList<qint16>(14, 1), QList<qint16>(14, 0), 13), LayoutError);
    // Both lists need one entry more than there are columns. For two columns that is three: here
    // the widths are one short, in the next call the alignments.
    EXPECT_THROW(engine->Setup_Columns({0, 50}, {0, 0, 0}, 2), LayoutError);
    EXPECT_THROW(engine->Setup_Columns({0, 50, 50}, {0, 0}, 2), LayoutError);
}

TEST_F(AdvPrintTest, ALandscapeRunWritesTheExchangedSheet)
{
    engine->PrintObj = &surface;
    // Set before SetupPage and without start(): the sheet's measures in the set-up record must
    // come out wider than high.
    engine->Orientation = 2;
    engine->SetupPage();
    engine->EndPrint();
    const PrintFile f = PrintFile::load();
    ASSERT_NE(f.setup(), nullptr);
    EXPECT_EQ(f.setup()->orientation(), 2);
    EXPECT_GT(f.setup()->pageWidth(), f.setup()->pageHeight());
    EXPECT_GT(f.setup()->printableWidth(), f.setup()->printableHeight());
}

} // namespace
