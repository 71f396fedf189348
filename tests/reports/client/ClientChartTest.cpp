// The client charts: the slot table's sums, order and fold into "Others", the six kinds read from the
// data file, the window that draws them, and a chart printed straight onto the page.
#include "ClientReportsFixture.h"

#include "common/Globals.h"
#include "platform/printer/Printer.h"
#include "reports/client/ChartData.h"
#include "reports/client/windows/frmClientChart.h"
#include "support/WidgetDriver.h"
#include "widgets/Twips.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>

using namespace clientreportstest;
using clientreports::ChartKind;
using clientreports::ChartSlots;
using platform::runtime::Currency;
using platform::ui::Forms;

namespace {

// Amounts here are whole currency units, so units(20) equals what the file-based tests get from a
// 2000 ledger line.
Currency units(qint64 n)
{
    return Currency::fromUnits(n);
}

// Keeps the order of the columns, so one list comparison checks both which codes are drawn and how
// they are sorted.
QStringList codesOf(const QVector<clientreports::ChartSlot> &columns)
{
    QStringList codes;
    for (const auto &c : columns)
        codes << c.code;
    return codes;
}

// A nets 5 - 2 = 3, while Z and the empty code share one slot of 4 + 1 = 5. The larger amount
// comes first, so the unknown slot leads. B is on file but has nothing stored, and gets no column.
TEST(ChartSlotsTest, RunsOfACodeAddUpAndCodesNotOnFileGoToUnknown)
{
    ChartSlots table({QStringLiteral("A"), QStringLiteral("B")});
    table.store(QStringLiteral("A"), units(5));
    table.store(QStringLiteral("A"), units(-2));
    table.store(QStringLiteral("Z"), units(4));
    table.store(QString(), units(1));
    table.sortAndFold();
    const auto columns = table.columns();
    ASSERT_EQ(codesOf(columns), (QStringList{"Unknown Codes", "A"}));
    EXPECT_EQ(columns[0].value, units(5));
    EXPECT_EQ(columns[1].value, units(3));
}

// Amounts run from 10 for T01 to 120 for T12, so the nine largest end at T04 with 40. T03, T02 and
// T01 fold into a tenth column of 60, which stays last although it is larger than T04.
TEST(ChartSlotsTest, PastTheNinthTheRestFoldsIntoOthers)
{
    QStringList codes;
    for (int i = 1; i <= 12; ++i)
        codes << QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'));
    ChartSlots table(codes);
    for (int i = 1; i <= 12; ++i)
        table.store(codes[i - 1], units(i * 10));
    table.sortAndFold();
    const auto columns = table.columns();
    ASSERT_EQ(columns.size(), 10);
    EXPECT_EQ(columns.front().code, QStringLiteral("T12"));
    EXPECT_EQ(columns[8].code, QStringLiteral("T04"));
    EXPECT_EQ(columns[9].code, QStringLiteral("Others"));
    EXPECT_EQ(columns[9].value, units(30 + 20 + 10));
    // Eight codes and some not on file: no fold, all nine shown.
    ChartSlots eight(codes.mid(0, 8));
    // The known codes get 1 to 8 and the unknown slot 100. That slot is sorted by amount like any
    // other, so it comes first, and nine columns are still within the limit.
    for (int i = 0; i < 8; ++i)
        eight.store(codes[i], units(i + 1));
    eight.store(QStringLiteral("ZZ"), units(100));
    eight.sortAndFold();
    EXPECT_EQ(eight.columns().size(), 9);
    EXPECT_EQ(eight.columns().front().code, QStringLiteral("Unknown Codes"));
}

// With no codes on file every stored amount has to land in the unknown slot, and the chart still
// has a column to draw.
TEST(ChartSlotsTest, AnEmptyCodeTableDrawsUnknownCodesAlone)
{
    ChartSlots table({});
    table.store(QStringLiteral("X"), units(2));
    table.sortAndFold();
    EXPECT_EQ(codesOf(table.columns()), QStringList{QStringLiteral("Unknown Codes")});
}

// One client with four matters covers the cases the readers must tell apart: a known type and fee
// earner, a missing fee earner, a missing type with zero balances, and a type and fee earner that
// are not on file.
class ClientChartTest : public ClientReportsTest
{
protected:
    void SetUp() override
    {
        ClientReportsTest::SetUp();
        addClient(QStringLiteral("SMI001"), QStringLiteral("John"), QStringLiteral("Smith"));
        addMatter(QStringLiteral("SMI001001"), QStringLiteral("SMI001"), QStringLiteral("FE1"),
                  QStringLiteral("CONV"), 100, 0);
        addMatter(QStringLiteral("SMI001002"), QStringLiteral("SMI001"), {}, QStringLiteral("CONV"), 0, 100);
        addMatter(QStringLiteral("SMI001003"), QStringLiteral("SMI001"), QStringLiteral("FE1"), {}, 0, 0);
        addMatter(QStringLiteral("SMI001004"), QStringLiteral("SMI001"), QStringLiteral("XX"),
                  QStringLiteral("LIT"), 5, 0);
        // Last year's line 1, this year's from 2 on.
        db().execute(QStringLiteral("INSERT INTO PeriodicDetails (PeriodNumber, TransNumber) VALUES (0, 1)"));
        addLine(QStringLiteral("SMI001001"), 1, QStringLiteral("2025-12-01"), QStringLiteral("OD"), 9900,
                QStringLiteral("CP"));
        addLine(QStringLiteral("SMI001001"), 2, QStringLiteral("2026-02-01"), QStringLiteral("OD"), 2000,
                QStringLiteral("CP"));
        addLine(QStringLiteral("SMI001004"), 3, QStringLiteral("2026-02-02"), QStringLiteral("OD"), 700,
                QStringLiteral("CP"), 1);
        db().execute(
            QStringLiteral("INSERT INTO Bills (MatterRef, BillNumber, CostsNet, CostsVat, DisbNet, DisbVat, "
                           "TransLink, SubLink, Canceled) VALUES ('SMI001004', 1, 0, 0, 0, 0, 3, 1, 1), "
                           "('SMI001001', 2, 1000000, 200000, 0, 0, 2, 1, 0)"));
    }
    // The window is shared through Forms, so it is unloaded before the base fixture is torn down.
    // Tests that never open it get null from find and skip this.
    void TearDown() override
    {
        if (auto *w = Forms::find<clientreports::frmClientChart>())
            w->unload();
        ClientReportsTest::TearDown();
    }
};

TEST_F(ClientChartTest, TheKindsCountMattersAndSumThisYearsBillsAndCostPayments)
{
    const auto matters = clientreports::readChart(ChartKind::MattersByType).columns();
    ASSERT_EQ(codesOf(matters), (QStringList{"CONV", "Unknown Codes"}))
        << "LIT is not on file; zero balances left out";
    EXPECT_EQ(matters[0].value, units(2));
    const auto byFe = clientreports::readChart(ChartKind::MattersByFeeEarner).columns();
    // SMI001002 has no fee earner and SMI001004 has XX, giving 2 unknown. FE1 counts only
    // SMI001001, because SMI001003 has zero balances.
    ASSERT_EQ(codesOf(byFe), (QStringList{"Unknown Codes", "FE1"}));
    EXPECT_EQ(byFe[0].value, units(2)) << "no fee earner, and one not on file";
    const auto costs = clientreports::readChart(ChartKind::CostsByFeeEarner).columns();
    ASSERT_EQ(codesOf(costs), QStringList{QStringLiteral("FE1")})
        << "last year's and the cancelled bill's left out";
    EXPECT_EQ(costs[0].value, units(20));
    const auto bills = clientreports::readChart(ChartKind::BillsByType).columns();
    ASSERT_EQ(codesOf(bills), QStringList{QStringLiteral("CONV")});
    EXPECT_EQ(bills[0].value, units(120));
}

TEST_F(ClientChartTest, TheWindowDrawsAllSixKindsInEitherChart)
{
    common::UserRights.CliCharts = true;
    auto *w = Forms::instance<clientreports::frmClientChart>();
    ASSERT_TRUE(w->showModeless());
    ASSERT_EQ(w->cboChartType->count(), 6);
    EXPECT_EQ(w->cboChartType->itemText(2), QStringLiteral("Cost Payments By Matter Type"));
    for (int kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(kind);
        // Both lists are set to the same kind, so the two legends must match whichever chart drew
        // them.
        for (QComboBox *list : {w->cboChartType, w->cboChartType2}) {
            list->setCurrentIndex(kind);
            // Setting the index from code does not raise activated, which Qt keeps for a user's
            // choice, so it is emitted by hand to make the window redraw.
            emit list->activated(kind);
        }
        EXPECT_EQ(w->legendOf(0), w->legendOf(1));
        EXPECT_FALSE(w->legendOf(0).isEmpty());
    }
    w->cboChartType->setCurrentIndex(0);
    emit w->cboChartType->activated(0);
    // A legend entry is the code, its description and the value in brackets. The unknown slot has
    // no description, which leaves two spaces before its bracket.
    EXPECT_EQ(w->legendOf(0), (QStringList{"CONV Conveyancing (2)", "Unknown Codes  (1)"}));
    EXPECT_EQ(w->lblFootnote1->text(), QStringLiteral("Excludes zero balanced Matters"));
    EXPECT_EQ(w->MSChart1->chart()->title(), QStringLiteral("Matters by Matter Type"));
    w->resize(1100, 620);
    // The resize is only fully handled once events have run, so the layout is given a few rounds
    // before the picture is taken.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    shot.save(tempFile(QStringLiteral("rep1-client-charts.png")));
    // The copy in the temporary folder is always attempted; setting this variable also saves one
    // in a folder of your choice.
    if (qEnvironmentVariableIsSet("TOLVANE_SHOT_DIR"))
        shot.save(qEnvironmentVariable("TOLVANE_SHOT_DIR") + QStringLiteral("/rep1-client-charts.png"));
}

TEST_F(ClientChartTest, TooSmallAWindowSnapsBackUnlessMinimisedOrMaximised)
{
    common::UserRights.CliCharts = true;
    auto *w = Forms::instance<clientreports::frmClientChart>();
    ASSERT_TRUE(w->showModeless());
    // The least size is defined in twips and converted for this widget, so the test does not
    // depend on a fixed pixel size.
    const QSize least(widgets::pixelsFromTwipsX(w, 12100), widgets::pixelsFromTwipsY(w, 8500));
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    // The first two cases break one limit while keeping the other, so width and height are each
    // shown to be enforced alone.
    const struct
    {
        const char *name;
        QSize asked;
    } tooSmall[] = {
        {"narrower", {least.width() - 200, least.height() + 50}},
        {"lower", {least.width() + 40, least.height() - 100}},
        {"both", {300, 200}},
    };
    for (const auto &c : tooSmall) {
        SCOPED_TRACE(c.name);
        w->resize(c.asked);
        settle();
        EXPECT_GE(w->frameGeometry().width(), least.width());
        EXPECT_GE(w->frameGeometry().height(), least.height());
    }
    w->resize(least.width() + 40, least.height() - 100);
    settle();
    EXPECT_EQ(w->frameGeometry().height(), least.height()) << "back to the least height, no more";
    const QSize roomy = least + QSize(300, 200);
    w->resize(roomy);
    settle();
    EXPECT_EQ(w->size(), roomy) << "a size above the least is kept";
    // The state is set before the resize, so the window is already minimised when the small height
    // of 200 arrives.
    w->setWindowState(Qt::WindowMinimized);
    w->resize(roomy.width(), 200);
    settle();
    EXPECT_LT(w->height(), least.height()) << "a minimised window is left alone";
}

TEST_F(ClientChartTest, WithoutTheRightTheChartsDoNotOpen)
{
    common::UserRights.CliCharts = false;
    // The reply is queued first because the message appears inside showModeless, which then
    // returns false.
    messages().answer(testsupport::MsgResult::vbOK,
                      QStringLiteral("You do not have the rights to view the charts."));
    EXPECT_FALSE(Forms::instance<clientreports::frmClientChart>()->showModeless());
}

TEST_F(ClientChartTest, APicturePrintsStraightOntoThePageWithItsCaptionBelow)
{
    const QString pdf = tempFile(QStringLiteral("chart.pdf"));
    auto printer = platform::printer::Printer::pdf(pdf);
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    printer->drawPicture(QPointF(0, 0), picture);
    printer->setCurrentY(4000);
    printer->print(QStringLiteral("Chart created: 15/06/2026"));
    // The document must be ended before the file is looked for and read back.
    printer->endDoc();
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess text;
    // The dash sends the extracted text to standard output. The test needs pdftotext on the path,
    // as waitForFinished fails if it cannot start.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    EXPECT_TRUE(text.readAllStandardOutput().contains("Chart created: 15/06/2026"));
}

} // namespace
