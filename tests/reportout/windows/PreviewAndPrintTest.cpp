// Printing the print-command file (every page, or a range), the preview's paging, zoom and keys, the page
// range dialog, and one report sent to all four outputs.
#include "PrintFileFixture.h"

#include "common/Globals.h"
#include "platform/files/FileError.h"
#include "platform/printer/Printer.h"
#include "reportout/PrintFile.h"
#include "reportout/PrintOutput.h"
#include "reportout/windows/ReportOutputs.h"
#include "reportout/windows/ReportWindow.h"
#include "reportout/windows/frmPrintPreview.h"
#include "reportout/windows/frmProgress.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

using namespace reportouttest;
using namespace testsupport;
using reportout::frmPrintPages;
using reportout::frmPrintPreview;

namespace {

class PrintTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        common::CurrentUser = QStringLiteral("JOHN");
        common::UserSettingsFolder = userFolder();
        printed = userFolder() + QStringLiteral("/printed.pdf");
        platform::printer::setCurrentPdfPrinter(printed);
    }
    QString printed;
};

TEST_F(PrintTest, PageChoiceOfTheReplay)
{
    struct Case
    {
        int first, last;
        int sheets;
        QStringList firstSheet; // texts on the first sheet
    };
    const Case cases[] = {{0, 0, 5, {QStringLiteral("Page 1")}},
                          {3, 0, 5, {QStringLiteral("Page 1")}},
                          {2, 3, 2, {QStringLiteral("Page 2")}},
                          {4, 4, 1, {QStringLiteral("Page 4")}},
                          {4, 2, 0, {}}};
    writePrintFile(reportout::printFilePath(), pagedReport(5));
    for (const Case &c : cases) {
        QFile::remove(printed);
        platform::printer::setCurrentPdfPrinter(printed);
        reportout::Print_Report_File(c.first, c.last, QStringLiteral("Pages"));
        if (c.sheets == 0) {
            // Nothing drawn, nothing sent.
            EXPECT_FALSE(QFile::exists(printed)) << c.first << "," << c.last;
            continue;
        }
        ASSERT_EQ(pdfPages(printed), c.sheets) << c.first << "," << c.last;
        const QString sheet1 = pdfText(printed, 1);
        for (const QString &t : c.firstSheet)
            EXPECT_TRUE(sheet1.contains(t)) << c.first << "," << c.last << sheet1.toStdString();
        EXPECT_EQ(sheet1.count(QStringLiteral("Page ")), 1);
    }
}

TEST_F(PrintTest, TextWithLeadingBlanksBeginsAtItsX)
{
    writePrintFile(reportout::printFilePath(), {setUp(), text(1, 1440, 0, QStringLiteral("   indented")),
                                                text(1, 1440, 400, QStringLiteral("flush"))});
    reportout::Print_Report_File(0, 0, QStringLiteral("Report"));
    const QString t = pdfText(printed, 1);
    const QStringList lines = t.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_GT(lines[0].indexOf(QStringLiteral("indented")), lines[1].indexOf(QStringLiteral("flush")));
}

TEST_F(PrintTest, NoPrinterTellsTheUserAndAMissingFileGoesToTheCaller)
{
    writePrintFile(reportout::printFilePath(), pagedReport(1));
    platform::printer::setCurrentPrinter(QString()); // none installed here
    messages().answer(MsgResult::vbOK, QStringLiteral("Unable to print, please make sure you printer is "
                                                      "connected and working properly."));
    reportout::Print_Report_File(0, 0, QStringLiteral("Report"));
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning!!!!"));
    QFile::remove(reportout::printFilePath());
    EXPECT_THROW(reportout::Print_Report_File(0, 0, QStringLiteral("Report")), platform::files::FileError);
}

TEST_F(PrintTest, ProgressBarStopsAtItsMaximum)
{
    const reportout::ProgressTimingScope atOnce({{}, 0});
    reportout::Show_Progress(QStringLiteral("Creating Report"), 3);
    auto *progress = Forms::find<reportout::frmProgress>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->windowTitle(), QStringLiteral("Creating Report"));
    EXPECT_EQ(progress->Label1->text(), QStringLiteral("Processing.........."));
    EXPECT_TRUE(platform::ui::Hourglass::showing());
    for (int i = 0; i < 5; ++i)
        reportout::Step_Progress();
    EXPECT_EQ(progress->ProgressBar->value(), 3);
    // A second one reuses the window and starts the bar again.
    reportout::Show_Progress(QStringLiteral("Again"), 10);
    EXPECT_EQ(Forms::find<reportout::frmProgress>(), progress);
    EXPECT_EQ(progress->ProgressBar->value(), 0);
    reportout::Close_Progress();
    EXPECT_FALSE(Forms::isLoaded<reportout::frmProgress>());
    EXPECT_FALSE(platform::ui::Hourglass::showing());
}

// A long run sets the bar only when its filled part or its percentage grows: the bar still ends full, and a
// run of a hundred steps or fewer shows every step.
TEST_F(PrintTest, ProgressBarOfALongRunEndsFullAndAShortOneShowsEveryStep)
{
    const reportout::ProgressTimingScope atOnce({{}, 0});
    reportout::Show_Progress(QStringLiteral("Creating Report"), 100003);
    auto *progress = Forms::find<reportout::frmProgress>();
    ASSERT_NE(progress, nullptr);
    for (int i = 0; i < 100003; ++i)
        reportout::Step_Progress();
    EXPECT_EQ(progress->ProgressBar->value(), 100003);
    // Narrower than its steps, so some steps grow no pixel.
    progress->ProgressBar->setFixedWidth(40);
    reportout::Show_Progress(QStringLiteral("Again"), 100);
    ASSERT_EQ(progress->ProgressBar->width(), 40);
    for (int i = 1; i <= 100; ++i) {
        reportout::Step_Progress();
        ASSERT_EQ(progress->ProgressBar->value(), i);
    }
    reportout::Close_Progress();
}

// Steps that move the bar by less than a pixel and a percent are only counted, yet after every step the bar
// stands at the same pixel and percentage as the steps done.
TEST_F(PrintTest, ProgressBarAlwaysShowsTheStepsToThePixelAndPercent)
{
    struct Case
    {
        int width;
        qint32 maximum;
    };
    const Case cases[] = {{40, 100003}, {360, 7919}, {1000, 250}, {7, 3}, {500, 1}};
    const reportout::ProgressTimingScope atOnce({{}, 0});
    reportout::Show_Progress(QStringLiteral("Creating Report"), 1);
    auto *progress = Forms::find<reportout::frmProgress>();
    ASSERT_NE(progress, nullptr);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.maximum);
        progress->ProgressBar->setFixedWidth(k.width);
        reportout::Show_Progress(QStringLiteral("Creating Report"), k.maximum);
        ASSERT_EQ(progress->ProgressBar->width(), k.width);
        const qint64 w = k.width;
        const qint64 m = k.maximum;
        for (qint64 i = 1; i <= m + 2; ++i) {
            reportout::Step_Progress();
            const qint64 done = std::min(i, m);
            const qint64 shown = progress->ProgressBar->value();
            ASSERT_EQ(shown * w / m, done * w / m) << i;
            ASSERT_EQ(shown * 100 / m, done * 100 / m) << i;
        }
        EXPECT_EQ(progress->ProgressBar->value(), k.maximum);
    }
    reportout::Close_Progress();
}

// Within a report's build, work shows its window only once it has lasted the delay, by a clock the test
// moves: quicker work makes none, under the busy pointer all the same; the window then shows the steps
// already done.
TEST_F(PrintTest, ProgressWindowShowsOnlyOnceTheWorkHasLastedTheDelay)
{
    qint64 clock = 1000;
    const reportout::ProgressTimingScope timing({[&clock] { return clock; }, 500});
    int watched = 0;
    const reportout::ProgressWatchScope watch([&watched](reportout::frmProgress &) { ++watched; });
    const reportout::ProgressWaits waits;

    reportout::Show_Progress(QStringLiteral("Creating Report"), 10);
    EXPECT_TRUE(platform::ui::Hourglass::showing());
    for (int i = 0; i < 3; ++i)
        reportout::Step_Progress();
    clock = 1499;
    reportout::Step_Progress();
    EXPECT_FALSE(Forms::isLoaded<reportout::frmProgress>());
    EXPECT_EQ(watched, 0);

    clock = 1500;
    reportout::Step_Progress();
    auto *progress = Forms::find<reportout::frmProgress>();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->windowTitle(), QStringLiteral("Creating Report"));
    EXPECT_EQ(progress->ProgressBar->maximum(), 10);
    EXPECT_EQ(progress->ProgressBar->value(), 5);
    reportout::Step_Progress();
    EXPECT_EQ(progress->ProgressBar->value(), 6);
    EXPECT_EQ(watched, 2);

    // Further work while the window is up goes on in it at once, its bar emptied.
    reportout::Show_Progress(QStringLiteral("Again"), 4);
    EXPECT_EQ(Forms::find<reportout::frmProgress>(), progress);
    EXPECT_EQ(progress->windowTitle(), QStringLiteral("Again"));
    EXPECT_EQ(progress->ProgressBar->value(), 0);
    reportout::Close_Progress();
    EXPECT_FALSE(Forms::isLoaded<reportout::frmProgress>());
    EXPECT_FALSE(platform::ui::Hourglass::showing());

    // Quick work: shown, stepped to its end and closed within the delay, no window is made.
    watched = 0;
    reportout::Show_Progress(QStringLiteral("Quick"), 3);
    clock += 499;
    for (int i = 0; i < 5; ++i)
        reportout::Step_Progress();
    EXPECT_FALSE(Forms::isLoaded<reportout::frmProgress>());
    reportout::Close_Progress();
    EXPECT_EQ(watched, 0);
    EXPECT_FALSE(platform::ui::Hourglass::showing());
    // Steps after the work is closed show nothing, however late.
    clock += 10000;
    reportout::Step_Progress();
    EXPECT_FALSE(Forms::isLoaded<reportout::frmProgress>());
}

// Work a report's build began and left without closing gives the pointer back as the build ends, when its
// window never showed.
TEST_F(PrintTest, ProgressLeftOpenByAQuickBuildGivesThePointerBack)
{
    const reportout::ProgressTimingScope timing({[] { return qint64(0); }, 500});
    {
        const reportout::ProgressWaits waits;
        reportout::Show_Progress(QStringLiteral("Creating Report"), 2);
        reportout::Step_Progress();
        EXPECT_TRUE(platform::ui::Hourglass::showing());
    }
    EXPECT_FALSE(platform::ui::Hourglass::showing());
    reportout::Step_Progress();
    EXPECT_FALSE(Forms::isLoaded<reportout::frmProgress>());
}

// Other work (the period routines) shows its window at once, the clock not moved.
TEST_F(PrintTest, ProgressWindowOutsideAReportShowsAtOnce)
{
    const reportout::ProgressTimingScope timing({[] { return qint64(0); }, 500});
    {
        const reportout::ProgressWaits waits;
    }
    reportout::Show_Progress(QStringLiteral("Month End"), 2);
    auto *progress = Forms::find<reportout::frmProgress>();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    reportout::Step_Progress();
    EXPECT_EQ(progress->ProgressBar->value(), 1);
    reportout::Close_Progress();
    EXPECT_FALSE(Forms::isLoaded<reportout::frmProgress>());
}

// A window closed by something else while its work goes on is not made again by the work's later steps.
TEST_F(PrintTest, ProgressWindowClosedElsewhereStaysClosed)
{
    const reportout::ProgressTimingScope atOnce({{}, 0});
    reportout::Show_Progress(QStringLiteral("Creating Report"), 10);
    auto *progress = Forms::find<reportout::frmProgress>();
    ASSERT_NE(progress, nullptr);
    progress->unload();
    reportout::Step_Progress();
    EXPECT_FALSE(Forms::isLoaded<reportout::frmProgress>());
    EXPECT_TRUE(platform::ui::Hourglass::showing());
    reportout::Close_Progress();
    EXPECT_FALSE(platform::ui::Hourglass::showing());
}

class PreviewTest : public PrintTest
{
protected:
    frmPrintPreview *open(int pages, bool csv = true)
    {
        writePrintFile(reportout::printFilePath(), pagedReport(pages));
        reportout::Open_Preview(pages, QStringLiteral("Paged"), csv);
        frmPrintPreview *p = Forms::find<frmPrintPreview>();
        EXPECT_NE(p, nullptr);
        if (p)
            testsupport::showActive(p);
        return p;
    }
    static QString shownText(frmPrintPreview *p)
    {
        QStringList texts;
        for (const auto &item : p->Picture2->items())
            if (item.isText)
                texts << item.text;
        return texts.join(QLatin1Char('|'));
    }
    void TearDown() override
    {
        if (frmPrintPreview *p = Forms::find<frmPrintPreview>())
            p->unload();
        PrintTest::TearDown();
    }
};

TEST_F(PreviewTest, PagesThroughTheReportByButtonsAndKeys)
{
    frmPrintPreview *p = open(4);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Print Preview"));
    EXPECT_EQ(p->pageOffsets().size(), 5);
    EXPECT_EQ(p->labPageNum->text(), QStringLiteral("1 of 4"));
    EXPECT_EQ(shownText(p), QStringLiteral("Page 1"));
    pressKey(p->cboZoom, Qt::Key_PageUp);
    EXPECT_EQ(p->pageShown(), 1);
    pressKey(p->cboZoom, Qt::Key_PageDown);
    EXPECT_EQ(shownText(p), QStringLiteral("Page 2"));
    pressKey(p->cboZoom, Qt::Key_End);
    EXPECT_EQ(p->labPageNum->text(), QStringLiteral("4 of 4"));
    click(p->cmdNextPage);
    EXPECT_EQ(p->pageShown(), 4);
    click(p->cmdPrevPage);
    EXPECT_EQ(shownText(p), QStringLiteral("Page 3"));
    pressKey(p->cboZoom, Qt::Key_Home);
    EXPECT_EQ(shownText(p), QStringLiteral("Page 1"));
}

TEST_F(PreviewTest, ClickingThePageStepsTheZoomAndItIsRemembered)
{
    common::PreviewZoom = 9; // outside 0 to 5: 100%
    frmPrintPreview *p = open(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->cboZoom->currentText(), QStringLiteral("100%"));
    p->cboZoom->setCurrentIndex(0);
    emit p->cboZoom->activated(0);
    EXPECT_DOUBLE_EQ(p->Picture2->zoom(), 2.0);
    click(p->Picture2);
    EXPECT_EQ(p->cboZoom->currentText(), QStringLiteral("50%"));
    click(p->Picture2);
    EXPECT_EQ(p->cboZoom->currentText(), QStringLiteral("75%"));
    EXPECT_EQ(p->HScroll1->value(), 0);
    EXPECT_EQ(p->VScroll1->value(), 0);
    p->grab().save(tempFile(QStringLiteral("frmPrintPreview-75.png")));
    p->unload();
    EXPECT_EQ(common::PreviewZoom, 4);
}

TEST_F(PreviewTest, CsvRefusedByTheOpenerIgnoresCtrlS)
{
    frmPrintPreview *p = open(1, false);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->cmdCSV->isEnabled());
    pressKey(p->cboZoom, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(messages().messages().isEmpty());
    messages().answer(MsgResult::vbOK, QStringLiteral("Your CSV file"));
    p->AllowCSV = true;
    p->cmdCSV->setEnabled(true);
    pressKey(p->cboZoom, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(outputRoot() + QStringLiteral("/CSVs/JOHN/Paged.csv")));
}

TEST_F(PreviewTest, AForgedPageNumberNeitherSizesTheIndexNorHidesThePages)
{
    // The page field as someone else's file may hold it; the first must stay harmless even unmended.
    for (const char *field : {"99999", "2e9  ", "21e8 ", "1e9  "}) {
        QString forged = text(2, 250, 0, QStringLiteral("Forged"));
        forged.replace(1, 5, QString::fromLatin1(field));
        writePrintFile(reportout::printFilePath(),
                       {setUp(), text(1, 250, 0, QStringLiteral("Page 1")), line(1, 250, 300, 3000), forged,
                        text(3, 250, 0, QStringLiteral("Back again"))});
        reportout::Open_Preview(3, QStringLiteral("Forged"), true);
        frmPrintPreview *p = Forms::find<frmPrintPreview>();
        ASSERT_NE(p, nullptr) << field;
        // At most one entry for each record read.
        ASSERT_LE(p->pageOffsets().size(), 5u) << field;
        EXPECT_EQ(shownText(p), QStringLiteral("Page 1")) << field;
        // Missing pages show empty; a page number going back belongs to the page before it.
        p->Show_Preview_Page(2);
        EXPECT_EQ(shownText(p), QString()) << field;
        p->Show_Preview_Page(3);
        EXPECT_EQ(shownText(p), QString()) << field;
        p->Show_Preview_Page(reportout::fieldToInt(QString::fromLatin1(field)));
        EXPECT_EQ(shownText(p), QStringLiteral("Forged")) << field;
        p->unload();
    }
}

TEST_F(PreviewTest, OnePagePrintsAtOnceALongerOneAsksForTheRange)
{
    frmPrintPreview *p = open(1);
    ASSERT_NE(p, nullptr);
    click(p->cmdPrint);
    EXPECT_EQ(pdfPages(printed), 1);
    p->unload();

    QFile::remove(printed);
    platform::printer::setCurrentPdfPrinter(printed);
    p = open(5);
    ASSERT_NE(p, nullptr);
    modals().next(QStringLiteral("frmPrintPages"), [](Form &f) {
        auto &d = static_cast<frmPrintPages &>(f);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Select Pages to Print"));
        EXPECT_EQ(d.txtPage_0->text(), QStringLiteral("1"));
        EXPECT_EQ(d.txtPage_1->text(), QStringLiteral("5"));
        // Beyond the report, or in the wrong order, cannot be left.
        ASSERT_TRUE(focusTo(d.txtPage_1));
        d.txtPage_1->setText(QStringLiteral("6"));
        EXPECT_FALSE(focusTo(d.txtPage_0));
        d.txtPage_1->setText(QStringLiteral("2"));
        ASSERT_TRUE(focusTo(d.txtPage_0));
        d.txtPage_0->setText(QStringLiteral("3"));
        EXPECT_FALSE(focusTo(d.txtPage_1));
        d.txtPage_0->setText(QStringLiteral("2"));
        d.txtPage_1->setText(QStringLiteral("4"));
        click(d.cmdOK);
    });
    click(p->cmdPrint);
    modals().verifyAllUsed();
    EXPECT_EQ(pdfPages(printed), 3);
    EXPECT_TRUE(pdfText(printed, 1).contains(QStringLiteral("Page 2")));
}

TEST_F(PreviewTest, ANewReportReplacesTheOpenPreview)
{
    frmPrintPreview *first = open(2);
    ASSERT_NE(first, nullptr);
    QPointer<frmPrintPreview> old(first);
    frmPrintPreview *second = open(3);
    ASSERT_NE(second, nullptr);
    const QList<Form *> loaded = Forms::loaded();
    EXPECT_EQ(std::count_if(loaded.begin(), loaded.end(),
                            [](Form *f) { return f->formName() == QStringLiteral("frmPrintPreview"); }),
              1);
    EXPECT_TRUE(old.isNull() || !old->isLoaded());
    EXPECT_EQ(second->labPageNum->text(), QStringLiteral("1 of 3"));
}

} // namespace
