// List and batch windows laid out as the user sizes them, as numbers in twips, and the user's font given
// to every control.
#include "widgets/Layout.h"

#include "platform/ui/MdiMainForm.h"
#include "support/TestFolders.h"
#include "widgets/ColumnFit.h"
#include "widgets/Twips.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using platform::ui::Form;
using namespace widgets;

namespace layouttest {

// The one test that minimises a main window creates this; the other tests here run without one.
// Q_OBJECT in a .cpp file needs the .moc include at the end.
class frmMain : public platform::ui::MdiMainForm
{
    Q_OBJECT
};

// The grid's top of 40 and height of 100 pixels are figures the tests count on: a laid-out grid is
// as high as the window less 40, and one left alone is still 100 high.
class frmClients : public Form
{
    Q_OBJECT
public:
    frmClients()
    {
        grid->setObjectName(QStringLiteral("grdClients"));
        grid->move(0, 40);
        grid->resize(300, 100);
    }
    QTableWidget *grid = new QTableWidget(3, 5, this);
};

class frmNominalTrans : public Form
{
    Q_OBJECT
public:
    frmNominalTrans()
    {
        list->setColumnCount(7);
        list->move(0, 30);
        list->resize(300, 100);
        total->resize(50, 20);
    }
    QTreeWidget *list = new QTreeWidget(this);
    QLabel *total = new QLabel(this);
};

// The grid, the second frame and both buttons are children of frame1, so the positions checked
// later count from that frame's corner. The layout call is handed only the window and the grid, so
// it has to find the other controls through the window.
class frmClientPayments : public Form
{
    Q_OBJECT
public:
    frmClientPayments()
    {
        frame1->setObjectName(QStringLiteral("Frame1"));
        frame2->setObjectName(QStringLiteral("Frame2"));
        update->setObjectName(QStringLiteral("cmdUpdateLedgers"));
        abandon->setObjectName(QStringLiteral("cmdAbandon"));
        grid->move(8, 16);
        grid->horizontalHeader()->setMinimumSectionSize(10); // the row-number column is narrow
    }
    // Has to stay the first member: members are initialised in order of declaration, and the four
    // below take frame1 as their parent.
    QGroupBox *frame1 = new QGroupBox(this);
    QTableWidget *grid = new QTableWidget(30, 8, frame1);
    QGroupBox *frame2 = new QGroupBox(frame1);
    QPushButton *update = new QPushButton(QStringLiteral("&Update Ledgers"), frame1);
    QPushButton *abandon = new QPushButton(QStringLiteral("&Abandon"), frame1);
};

} // namespace layouttest

namespace {

using namespace layouttest;

const QVector<int> ClientShares{12, 25, 20, 25, 17};
const QVector<int> NominalTransShares{12, 10, 10, 31, 7, 15, 15};

// No widget is passed, so the result rests on the 15 twips a pixel that SetUp checks: px(10875) is
// 725.
int px(int twips)
{
    return pixelsFromTwipsX(nullptr, twips);
}
int pxY(int twips)
{
    return pixelsFromTwipsY(nullptr, twips);
}

// A control that rounds every width to whole pixels at 15 twips each, as the screen does.
int toPixels(int, int twips)
{
    return static_cast<int>(std::lround(twips / 15.0)) * 15;
}

QVector<int> columnTwips(const QTableView &view, int count)
{
    QVector<int> widths;
    for (int i = 0; i < count; ++i)
        widths.push_back(twipsFromPixelsX(&view, view.columnWidth(i)));
    return widths;
}

struct ShareCase
{
    const char *what;
    int total;
    float unit;
    QVector<int> shares;
    // Index, from 0, of the column that gets the remainder; its own entry in shares does not
    // decide its width.
    int last;
    int reserve;
    // True passes toPixels to report the width really taken; false passes an empty TakenWidth, and
    // the widths count as asked for.
    bool pixels;
    QVector<int> expected;
};

// Each column but the last is unit x share; the last is total - reserve - the sum of the others.
// For the clients grid 1200 + 2500 + 2000 + 2500 = 8200, and 10375 - 250 - 8200 = 1925, where its
// share would give 1700. In whole pixels the others take 8205, which leaves 1920.
TEST(LayoutArithmetic, TheLastColumnTakesWhatTheOthersLeftNotItsShare)
{
    const ShareCase cases[] = {
        {"clients grid at 10375",
         10375,
         listUnit(10375),
         ClientShares,
         4,
         250,
         false,
         {1200, 2500, 2000, 2500, 1925}},
        {"batch grid 8300 wide",
         8300,
         batchUnit(8300),
         batchShares(),
         7,
         300,
         false,
         {240, 1040, 880, 960, 2000, 1040, 880, 960}},
        // The sum is of the widths taken, not those asked for.
        {"clients grid in whole pixels",
         10375,
         listUnit(10375),
         ClientShares,
         4,
         250,
         true,
         {1200, 2505, 1995, 2505, 1920}},
        {"nominal grid at 11875",
         11875,
         listUnit(11875),
         {10, 50, 20, 20},
         3,
         250,
         false,
         {1150, 5750, 2300, 2425}},
    };
    for (const ShareCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, shareWidths(c.total, c.unit, c.shares, c.last, c.reserve,
                                          c.pixels ? TakenWidth(toPixels) : TakenWidth()));
    }
}

// The list figures fit (width - 375) / 100 and the batch figure (width - 300) / 100. A width of
// 425 gives 0.5, which a float holds exactly, so the products below are true ties; rounding halves
// up would give 3, 4 and 1.
TEST(LayoutArithmetic, UnitsAreSinglePrecisionAndWidthsRoundHalfToEven)
{
    EXPECT_FLOAT_EQ(100.0f, listUnit(10375));
    EXPECT_FLOAT_EQ(80.0f, batchUnit(8300));
    EXPECT_FLOAT_EQ(0.5f, listUnit(425));
    // 0.5 x 5 = 2.5 -> 2, 0.5 x 7 = 3.5 -> 4, 0.5 x 1 = 0.5 -> 0
    EXPECT_EQ((QVector<int>{2, 4, 0}), listViewWidths(listUnit(425), {5, 7, 1}, 2));
}

// The seven shares add up to 100, so at a unit of 100 the columns take 10000 twips and the other
// 375 go to no column. Under the grid's rule, with 250 in reserve, the last would be 1625.
TEST(LayoutArithmetic, AListViewUsesEveryShareAndNothingTakesTheRest)
{
    EXPECT_EQ((QVector<int>{1200, 1000, 1000, 3100, 700, 1500, 1500}),
              listViewWidths(listUnit(10375), NominalTransShares, 6));
}

class LayoutTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        // A failed ASSERT in SetUp keeps the test body from running, so another resolution gives
        // this one message instead of many wrong pixel figures.
        ASSERT_DOUBLE_EQ(15.0, twipsPerPixelX(nullptr)) << "the pixel figures below assume 96 dpi";
    }
};

TEST_F(LayoutTest, AGridFillsTheWindowAndItsColumnsTakeTheirShares)
{
    frmClients window;
    ASSERT_TRUE(window.showModeless());
    window.resize(px(10875), pxY(6000)); // unit 105
    Resize_List_Window(window, 4, ClientShares, 10000, window.grid, nullptr);

    EXPECT_EQ(window.width(), window.grid->width());
    EXPECT_EQ(window.height() - 40, window.grid->height());
    // 12 x 105 = 1260 and so on, up to a sum of 8610. The remainder, 10875 - 250 - 8610 = 2015, is
    // 134.33 pixels, set as 134 and read back as 2010.
    EXPECT_EQ((QVector<int>{1260, 2625, 2100, 2625, 2010}), columnTwips(*window.grid, 5));
    window.grab().save(tempFile(QStringLiteral("lay/clients.png")));
    window.unload();
}

struct SizeCase
{
    const char *what;
    int width, height;
    bool maximised;
    int minWidth;
    int expectedWidth, expectedHeight;
};

// Only the minimum width is a parameter. The minimum height of 4000 twips belongs to the function:
// 3000 is raised to it and 5000 is left.
TEST_F(LayoutTest, ANormalWindowIsKeptAtItsMinimumAMaximisedOneIsOnlyLaidOut)
{
    const SizeCase cases[] = {
        {"narrow and low", 5000, 3000, false, 11500, 11500, 4000},
        {"wide enough, too low", 12000, 3000, false, 11500, 12000, 4000},
        {"large enough", 12000, 5000, false, 11500, 12000, 5000},
        {"maximised below the minimum", 5000, 3000, true, 20000, -1, -1},
    };
    for (const SizeCase &c : cases) {
        SCOPED_TRACE(c.what);
        frmClients window;
        ASSERT_TRUE(window.showModeless());
        if (c.maximised)
            window.showMaximized();
        else
            window.resize(px(c.width), pxY(c.height));
        // Read after maximising, which itself changes the size, so that a difference can come only
        // from the layout call.
        const QSize before = window.size();
        Resize_List_Window(window, 4, ClientShares, c.minWidth, window.grid, nullptr);
        if (c.maximised) {
            EXPECT_EQ(before, window.size());
            EXPECT_EQ(window.width(), window.grid->width()) << "still laid out";
        } else {
            EXPECT_EQ(px(c.expectedWidth), window.width());
            EXPECT_EQ(pxY(c.expectedHeight), window.height());
        }
        window.unload();
    }
}

TEST_F(LayoutTest, WithTheMainWindowMinimisedAListWindowIsLeftButABatchWindowIsLaidOut)
{
    frmMain main;
    ASSERT_TRUE(main.showModeless());
    main.showMinimized();
    ASSERT_TRUE(main.isMinimized());

    frmClients list;
    ASSERT_TRUE(list.showModeless());
    // Below both minimums, so a layout that did run would widen the window to 11500; an unchanged
    // width shows that it did not.
    list.resize(px(6000), pxY(3000));
    const QVector<int> columns = columnTwips(*list.grid, 5);
    Resize_List_Window(list, 4, ClientShares, 11500, list.grid, nullptr);
    EXPECT_EQ(px(6000), list.width());
    EXPECT_EQ(columns, columnTwips(*list.grid, 5));

    frmClientPayments batch;
    ASSERT_TRUE(batch.showModeless());
    batch.resize(px(6000), pxY(3000));
    // The two minimums passed here, 10500 and 6480, take effect although the main window is still
    // minimised.
    Resize_Batch_Window(batch, 10500, 6480, 3090, *batch.grid, 4120);
    EXPECT_EQ(px(10500), batch.width());
    EXPECT_EQ(pxY(6480), batch.height());

    list.unload();
    batch.unload();
    main.unload();
}

TEST_F(LayoutTest, ALowWindowKeepsItsGridHeightAndOnlyGetsNewWidths)
{
    frmClients window;
    ASSERT_TRUE(window.showModeless());
    window.resize(px(10875), pxY(3000));
    window.setMinimumSize(window.size()); // so the window cannot be set back to 4000
    window.setMaximumSize(window.size());
    Resize_List_Window(window, 4, ClientShares, 10000, window.grid, nullptr);
    // 100 is the height from the constructor. The columns match those of the 6000-high window of
    // the same width, as the height plays no part in them.
    EXPECT_EQ(100, window.grid->height());
    EXPECT_EQ((QVector<int>{1260, 2625, 2100, 2625, 2010}), columnTwips(*window.grid, 5));
    window.unload();
}

TEST_F(LayoutTest, AListViewFillsTheWindowAndTheTotalsSitUnderTheirColumns)
{
    frmNominalTrans window;
    ASSERT_TRUE(window.showModeless());
    window.resize(px(10875), pxY(6000));
    Resize_List_Window(window, 6, NominalTransShares, 9800, nullptr, window.list);

    EXPECT_TRUE(window.list->isVisible());
    EXPECT_EQ(window.width(), window.list->width());
    EXPECT_EQ(window.height() - 30, window.list->height());
    QVector<int> widths;
    for (int i = 0; i < 7; ++i)
        widths.push_back(twipsFromPixelsX(&window, window.list->columnWidth(i)));
    // 105 x share, each to the nearest pixel
    EXPECT_EQ((QVector<int>{1260, 1050, 1050, 3255, 735, 1575, 1575}), widths);

    // Debit total under column 6: columns 1 to 5 sum 7350, column 6 is 1575 wide.
    Fit_Label_To_Column(*window.list, *window.total, 5);
    // The column argument counts from 0, so 5 is the sixth. The label begins 20 twips inside the
    // column and is 60 narrower, which leaves 40 free at its right: 7370 + 1515 = 8885 against the
    // column's end at 8925.
    EXPECT_EQ(px(7350 + 20), window.total->x());
    EXPECT_EQ(px(1575 - 60), window.total->width());
    window.grab().save(tempFile(QStringLiteral("lay/nominaltrans.png")));
    window.unload();
}

TEST_F(LayoutTest, ABatchWindowPutsItsFramesButtonsAndGridColumnsInPlace)
{
    frmClientPayments window;
    ASSERT_TRUE(window.showModeless());
    window.resize(px(10500), pxY(7500));
    Resize_Batch_Window(window, 10500, 6480, 3090, *window.grid, 4120);

    const int frameHeight = pxY(7500 - 20); // 499 pixels
    EXPECT_EQ(frameHeight, window.frame1->height());
    EXPECT_EQ(px(10500 - 40), window.frame1->width()); // 697 pixels, 10455 twips
    // Goes on from whole pixels: 7480 twips became 499 pixels, which are 7485 twips, so frame2
    // starts at 7485 - 3090 = 4395, pixel 293.
    const int frameTwipsH = twipsFromPixelsY(&window, frameHeight);
    EXPECT_EQ(pxY(frameTwipsH - 3090), window.frame2->y());
    EXPECT_EQ(pxY(frameTwipsH - 4120), window.grid->height());
    EXPECT_EQ(pxY(frameTwipsH - 495), window.update->y());
    EXPECT_EQ(pxY(frameTwipsH - 495), window.abandon->y());
    EXPECT_EQ(px(10455 - 3615), window.update->x());
    EXPECT_EQ(px(10455 - 1815), window.abandon->x());
    // Grid 10215 twips (681 pixels): unit 99.15
    EXPECT_EQ(681, window.grid->width());
    EXPECT_TRUE(window.grid->isVisible());
    // Share 3 gives 297.45 twips, set as 20 pixels or 300; share 25 gives 2478.75, set as 165
    // pixels or 2475. The first seven take 8730, and 10215 - 300 - 8730 = 1185 is left for the
    // last.
    EXPECT_EQ((QVector<int>{300, 1290, 1095, 1185, 2475, 1290, 1095, 1185}), columnTwips(*window.grid, 8));
    window.grab().save(tempFile(QStringLiteral("lay/batch.png")));
    window.unload();
}

TEST_F(LayoutTest, AtTheSmallestWidthAColumnWidenedToItsTextLeavesTheLastOneInTheGrid)
{
    // The details column's share at 10500 twips is 2475 twips; the last column's 1185.
    struct Case
    {
        const char *name;
        int overShare; // pixels of details text beyond its share
        bool fits;     // the columns all fit in the grid
    };
    const Case cases[] = {
        {"share enough", -40, true},
        {"details widened", 8, true},
        {"details wider than the grid", 900, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmClientPayments window;
        ASSERT_TRUE(window.showModeless());
        const QFontMetrics metrics(window.grid->font());
        QString details = QStringLiteral("Supplier Invoice");
        // Adds a letter at a time until the text, measured in the grid's own font, is at least
        // 125, 173 or 1065 pixels wide.
        while (metrics.horizontalAdvance(details) < px(2475) + c.overShare)
            details += QLatin1Char('x');
        window.grid->setItem(0, 4, new QTableWidgetItem(details));
        window.grid->setItem(0, 7, new QTableWidgetItem(QStringLiteral("12.00")));
        window.resize(px(10500), pxY(7500));
        Resize_Batch_Window(window, 10500, 6480, 3090, *window.grid, 4120);

        const QVector<int> widths = columnTwips(*window.grid, 8);
        const int gridTwips = twipsFromPixelsX(window.grid, window.grid->width());
        int sum = 0;
        for (int w : widths)
            sum += w;
        EXPECT_GE(window.grid->columnWidth(4), Column_Text_Width(*window.grid, 4)) << "details not cut";
        EXPECT_GE(window.grid->columnWidth(7), Column_Text_Width(*window.grid, 7)) << "the gross not cut";
        // 300 is the reserve and 15 one pixel for rounding. With nothing widened the columns sum
        // to 9915, under the limit of 10215 - 300 + 15 = 9930. In the last case the details alone
        // need at least 1065 pixels of a grid 681 wide, so nothing is left over and the last
        // column falls back to its text width.
        if (c.fits)
            EXPECT_LE(sum, gridTwips - 300 + 15) << "the last column ends inside the grid";
        else
            EXPECT_EQ(window.grid->columnWidth(7), Column_Text_Width(*window.grid, 7));
        window.unload();
    }
}

TEST_F(LayoutTest, TheFontSizeChangesOnlyOnControlsOfTenPointsOrLess)
{
    frmClients window;
    auto *plain = new QLineEdit(&window);
    auto *heading = new QLabel(QStringLiteral("Clients"), &window);
    QFont big = heading->font();
    big.setPointSize(12);
    heading->setFont(big);
    QFont large = window.font();
    large.setPointSize(10);
    plain->setFont(large);
    const QFont own = window.font();

    struct Step
    {
        int size;
        const char *name;
        int plainSize;
    };
    // One window goes through all the steps, so each starts from the fonts the last one left.
    // Going 8, 10, 8 shows that a control brought up to 10 can still be taken down again.
    for (const Step &s : {Step{8, "Segoe UI", 8}, Step{10, "Arial", 10}, Step{8, "MS Sans Serif", 8}}) {
        SCOPED_TRACE(s.name);
        Apply_Font(window, s.size, QString::fromLatin1(s.name));
        EXPECT_EQ(s.plainSize, plain->font().pointSize());
        EXPECT_EQ(QString::fromLatin1(s.name), plain->font().family());
        EXPECT_EQ(12, heading->font().pointSize());
        EXPECT_EQ(QString::fromLatin1(s.name), heading->font().family());
        EXPECT_EQ(s.size, window.grid->horizontalHeader()->font().pointSize());
        EXPECT_EQ(QString::fromLatin1(s.name), window.grid->horizontalHeader()->font().family());
        EXPECT_EQ(own, window.font()) << "the window's own font is left";
    }
}

TEST_F(LayoutTest, AWindowIsLoadedOnlyUnderItsExactName)
{
    // Constructing the window does not make it loaded; showing it does, and unload ends that. The
    // name asked for is the class name without its namespace.
    frmClients window;
    EXPECT_FALSE(Is_Form_Loaded(QStringLiteral("frmClients")));
    ASSERT_TRUE(window.showModeless());
    EXPECT_TRUE(Is_Form_Loaded(QStringLiteral("frmClients")));
    EXPECT_FALSE(Is_Form_Loaded(QStringLiteral("frmclients")));
    window.unload();
    EXPECT_FALSE(Is_Form_Loaded(QStringLiteral("frmClients")));
}

} // namespace

#include "LayoutTest.moc"
