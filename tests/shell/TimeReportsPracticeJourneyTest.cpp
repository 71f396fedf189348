// The time reports over a generated practice (time written off, moved and billed, fee earners in grades
// and departments, matter budgets), opened from the time module's Reports: every report to the preview,
// a PDF file and a CSV file, each with rows; the time ledger of every matter against the stored balances
// and the time control account; the work in progress and working capital totals against the matters'.
#include "GeneratedPracticeFixture.h"

#include "platform/db/Values.h"
#include "reportout/OutputFolders.h"
#include "reportout/windows/CriteriaWindow.h"
#include "reportout/windows/frmPrintPreview.h"
#include "reports/time/TimeReportFormats.h"
#include "reports/time/windows/frmTR_TimeDisb.h"
#include "reports/time/windows/frmTR_TimeLedger.h"
#include "reports/time/windows/frmTR_WIP.h"
#include "reports/time/windows/frmTimeReports.h"
#include "time/windows/frmTime.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

using namespace shelltest;
using namespace testsupport;

namespace {

// Runs the time reports over a generated practice and compares what they print with sums taken
// straight from the database. SetUp opens the chooser once for each test, and run drives a single
// report: it selects the row and output, fills the criteria through a modal hook and returns the
// window's caption. preview wraps run for tests that need only the printed rows, which printedRows
// still gives after the preview has closed. sumOf and sidedAmount bring the stored and the printed
// money to the same type, so they can be compared exactly.
class TimeReportsPracticeJourneyTest : public GeneratedPracticeShellTest
{
protected:
    void SetUp() override
    {
        GeneratedPracticeShellTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // asked for here before anything builds on the practice.
        if (HasFatalFailure())
            return;
        busiest = generatedPractice().facts.busiestMatter;
        auto *module = openModule<timerec::frmTime>(shell::Time);
        ASSERT_TRUE(module && module->isVisible());
        click(module->cmdTimeReports);
        chooser = Forms::find<timereports::frmTimeReports>();
        ASSERT_TRUE(chooser && chooser->isVisible()) << "the module's Reports opens the time report chooser";
    }
    // Windows are unloaded from the innermost outwards, preview, chooser, module, and before the
    // base tear-down. A name that is not found or not loaded is passed over, so this also works
    // after a test that stopped halfway.
    void TearDown() override
    {
        for (const char *name : {"frmPrintPreview", "frmTimeReports", "frmTime"})
            if (Form *w = Forms::find(QString::fromLatin1(name)); w && w->isLoaded())
                w->unload();
        GeneratedPracticeShellTest::TearDown();
    }

    // The entry named `entry` to `output`, its criteria filled by `fill`; the criteria window's caption.
    QString run(int row, int output, OutputBoxes &boxes, const std::function<void(Form &)> &fill)
    {
        // The row is selected before the output is clicked, and the report's name is noted before
        // the start so that a failure can say which report it was.
        chooser->lstRepList->setCurrentRow(row);
        boxes.report = chooser->lstRepList->item(row)->text().trimmed();
        click(chooser->optPrintType[output]);
        QString caption;
        // The criteria window is modal and holds up the click that opens it, so the hook must be
        // in place before the start button is pressed. It fills in whatever criteria window comes
        // up and leaves other modal forms alone.
        const Form::ModalHook previous = Form::setModalHook([&](Form &f) {
            auto *w = dynamic_cast<reportout::CriteriaWindow *>(&f);
            if (!w)
                return;
            caption = w->windowTitle();
            fill(f);
            click(w->cmdOk);
            // A window still visible after OK has refused its criteria. It is unloaded as well as
            // reported, since the start click would otherwise not return.
            if (f.isVisible()) {
                ADD_FAILURE() << boxes.report.toStdString() << ": OK left the window open";
                f.unload();
            }
        });
        click(chooser->cmdStartRep);
        // The former hook is put back because this one refers to local variables that end with the
        // function. The caption stays empty if no criteria window came up.
        Form::setModalHook(previous);
        return caption;
    }
    // Finds the row by the trimmed text, so a test does not depend on the order of the list. An
    // unknown name records a failure and gives row 0, so the caller goes on with the first report
    // rather than with an invalid row.
    int rowOf(const QString &entry) const
    {
        for (int row = 0; row < chooser->lstRepList->count(); ++row)
            if (chooser->lstRepList->item(row)->text().trimmed() == entry)
                return row;
        ADD_FAILURE() << "no entry " << entry.toStdString();
        return 0;
    }
    // The entry's report laid out for the preview, which is then closed.
    void preview(const QString &entry, const std::function<void(Form &)> &fill)
    {
        // Asserts that a preview came up, and closes it so that a later search cannot find the old
        // one. A failed assert here ends only this function, not the test that called it.
        OutputBoxes boxes;
        run(rowOf(entry), reportout::ReportChooser::Preview, boxes, fill);
        auto *shown = Forms::find<reportout::frmPrintPreview>();
        ASSERT_TRUE(shown && shown->isVisible()) << entry.toStdString();
        shown->unload();
    }
    // Over the matters a fee earner range covers: the house client's matters have no fee earner.
    static Currency sumOf(const char *column, bool feeEarners = false)
    {
        // The column name is put into the text because a name cannot be bound as a parameter;
        // callers pass fixed names. COALESCE gives 0 where no matter is covered.
        return platform::db::currencyOf(common::DataConnection.scalar(
            QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM Matter_Details%2")
                .arg(QLatin1String(column),
                     feeEarners ? QStringLiteral(" WHERE Fee_Earner IS NOT NULL") : QString())));
    }
    // "1,234.50 Dr" or "12.00 Cr" or "0.00" as an amount, Dr plus.
    static Currency sidedAmount(QString text)
    {
        text = text.trimmed();
        const bool credit = text.endsWith(QLatin1String("Cr"));
        if (text.endsWith(QLatin1String("Dr")) || credit)
            text = text.left(text.size() - 2).trimmed();
        // "1,234.50 Cr" loses its side and its comma, becomes 1234.5, then 123450 cents, is scaled
        // up to the raw unit and returned as minus 1,234.50. Rounding to whole cents removes the
        // small error of the double, which could otherwise cut a cent off. Text that is not a
        // number gives nil.
        const Currency amount = platform::runtime::Currency::fromRaw(
            qint64(std::llround(text.remove(QLatin1Char(',')).toDouble() * 100)) * (Currency::Scale / 100));
        return credit ? -amount : amount;
    }

    // Set anew by SetUp for each test and used by run and rowOf; the chooser stays open from one
    // report to the next.
    timereports::frmTimeReports *chooser = nullptr;
    QString busiest;
};

// Each report is run three times with the same criteria, to the preview, to PDF and to CSV, and
// the caption of the first run is the name expected of the other two.
TEST_F(TimeReportsPracticeJourneyTest, EveryReportPreviewsAndWritesItsPdfAndCsvWithRows)
{
    ASSERT_EQ(chooser->lstRepList->count(), 10);
    const QString first =
        common::DataConnection.scalar(QStringLiteral("SELECT MIN(Number) FROM Matter_Details")).toString();
    // OFFSET 39 skips 39 matters, so the range from the first matter to this one holds forty
    // matters in number order.
    const QString fortieth =
        common::DataConnection
            .scalar(QStringLiteral("SELECT Number FROM Matter_Details ORDER BY Number LIMIT 1 OFFSET 39"))
            .toString();
    // A user's choices: a few matters' ledger, the busiest matter's analysis, one fee earner's time sheets,
    // write-offs and work in progress; the rest as the window opens.
    const auto fill = [&](Form &f) {
        // These three reports are told apart by caption and their boxes found by object name, so
        // one piece of code fills them. A box that a window does not have is skipped.
        const QString name = f.windowTitle();
        if (name == QLatin1String("Time Sheets") || name == QLatin1String("Time Written Off") ||
            name == QLatin1String("Work In Progress"))
            for (const char *box : {"txtFeeEarner_0", "txtFeeEarner_1"})
                if (auto *edit = f.findChild<QLineEdit *>(QString::fromLatin1(box)))
                    edit->setText(QStringLiteral("ARK"));
        if (auto *ledger = qobject_cast<timereports::frmTR_TimeLedger *>(&f)) {
            ledger->txtMatterRef[0]->setText(first);
            ledger->txtMatterRef[1]->setText(fortieth);
        } else if (auto *disb = qobject_cast<timereports::frmTR_TimeDisb *>(&f)) {
            disb->txtMatterRef->setText(busiest);
        }
    };
    const QDir csvDir(reportout::csvFolder(QStringLiteral("MANAGER")));
    const QDir pdfDir(reportout::pdfFolder(QStringLiteral("MANAGER")));
    for (int row = 0; row < chooser->lstRepList->count(); ++row) {
        // The clock runs over all three outputs of a report, so the printed seconds are their sum
        // and not the time of the preview alone.
        QElapsedTimer clock;
        clock.start();
        OutputBoxes boxes;
        const QString caption = run(row, reportout::ReportChooser::Preview, boxes, fill);
        SCOPED_TRACE(caption.toStdString());
        // An empty caption means that no criteria window came up, and the file names below could
        // not be built from it.
        ASSERT_FALSE(caption.isEmpty()) << boxes.report.toStdString();
        auto *shown = Forms::find<reportout::frmPrintPreview>();
        ASSERT_TRUE(shown && shown->isVisible());
        EXPECT_EQ(shown->ReportName, caption);
        EXPECT_GE(shown->MaxPage, 1);
        const std::vector<QStringList> rows = printedRows();
        // Rows, not only the headings and criteria.
        EXPECT_GE(rows.size(), 10u);
        // The page count is copied because the preview is not used again once it has been
        // unloaded.
        const int pages = shown->MaxPage;
        shown->unload();

        const QString pdf = pdfDir.filePath(caption + QStringLiteral(".pdf"));
        // A file left by an earlier run would pass the size check, so it is removed first; the CSV
        // is treated the same way.
        QFile::remove(pdf);
        EXPECT_EQ(run(row, reportout::ReportChooser::PdfFile, boxes, fill), caption);
        EXPECT_GT(QFileInfo(pdf).size(), 1000) << pdf.toStdString();

        const QString csv = csvDir.filePath(caption + QStringLiteral(".csv"));
        QFile::remove(csv);
        EXPECT_EQ(run(row, reportout::ReportChooser::CsvFile, boxes, fill), caption);
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << csv.toStdString();
        // More than 8 line ends, so at least nine lines, which asks for more than a bare heading.
        EXPECT_GT(file.readAll().count('\n'), 8);
        std::printf("  %-45s %.2f s, %d pages, %d rows\n", qPrintable(caption),
                    double(clock.elapsed()) / 1000.0, pages, int(rows.size()));
    }
}

// Adds up the printed ledger matter by matter and compares it in three ways: with the balance in
// the matter's heading, with the stored balance, and in total with account 7503.
TEST_F(TimeReportsPracticeJourneyTest, TheTimeLedgerOfEveryMatterEqualsItsBalanceAndTheirSumTheControlAccount)
{
    const Currency control = platform::db::currencyOf(
        common::DataConnection.scalar(QStringLiteral("SELECT Balance FROM Nominal WHERE Code = '7503'")));
    // This is checked before any report is run: if the practice itself disagreed, a difference
    // further down would say nothing about the report. The balance must also be above nil, as an
    // empty ledger would agree with anything.
    ASSERT_EQ(control, sumOf("Time_Bal")) << "the practice keeps its time control account";
    ASSERT_GT(control, Currency());
    // The criteria are left as the window opens, which covers the whole practice.
    preview(QStringLiteral("Time Ledger"), [](Form &) {});

    // Each matter's heading names it with its stored time balance; its lines are debits ("UI", "UD") and
    // credits ("UC", "UL", "UB"), the amount last on the line.
    const QString matterLead = common::MatterTerm + QStringLiteral(": ");
    // stored is the balance printed in the heading, lines the signed sum of the printed lines and
    // count their number. Keeping the first two apart shows whether the heading or a line is
    // wrong.
    struct Seen
    {
        Currency stored, lines;
        int count = 0;
    };
    std::map<QString, Seen> matters;
    // The matter of the last heading read. The lines do not name their matter, so they belong to
    // the heading above them, and the rows must be taken in printed order.
    QString current;
    const QStringList debits{QStringLiteral("UI"), QStringLiteral("UD")};
    const QStringList credits{QStringLiteral("UC"), QStringLiteral("UL"), QStringLiteral("UB")};
    for (const QStringList &row : printedRows()) {
        if (row.front().startsWith(matterLead)) {
            // The number is what stands between the lead and the next space, so "OBA001001 Lease"
            // gives OBA001001.
            current = row.front().mid(matterLead.size()).section(QLatin1Char(' '), 0, 0);
            for (const QString &cell : row)
                if (cell.startsWith(QLatin1String("Time: ")))
                    matters[current].stored = sidedAmount(cell.mid(6));
            continue;
        }
        // Rows ahead of the first matter have nothing to be added to, and rows of one or two cells
        // are not taken for ledger lines.
        if (current.isEmpty() || row.size() < 3)
            continue;
        const bool debit =
            std::any_of(row.begin(), row.end(), [&](const QString &c) { return debits.contains(c); });
        const bool credit =
            std::any_of(row.begin(), row.end(), [&](const QString &c) { return credits.contains(c); });
        // Equal flags mean that the row has no type code, as with a heading or total, or has codes
        // of both sides; neither can be given a sign.
        if (debit == credit)
            continue;
        const Currency amount = sidedAmount(row.back());
        matters[current].lines += debit ? amount : -amount;
        ++matters[current].count;
    }
    // The count is taken before the loop below, where looking up a missing number would add an
    // empty matter to the map and hide the gap.
    EXPECT_EQ(
        qint64(matters.size()),
        common::DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Matter_Details")).toLongLong());
    Currency printed;
    int lines = 0, moved = 0;
    for (auto rs =
             common::DataConnection.query(QStringLiteral("SELECT Number, Time_Bal FROM Matter_Details"));
         !rs.eof(); rs.moveNext()) {
        const QString number = rs.text(QStringLiteral("Number"));
        const Currency stored = rs.currency(QStringLiteral("Time_Bal"));
        const Seen &seen = matters[number];
        EXPECT_EQ(seen.stored, stored) << number.toStdString() << " heading";
        EXPECT_EQ(seen.lines, stored) << number.toStdString() << " lines";
        printed += seen.lines;
        lines += seen.count;
        // Counts the matters whose printed lines do not add up to their own printed heading, apart
        // from the comparison with the database above.
        moved += seen.lines != seen.stored ? 1 : 0;
    }
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(printed, control);
    // The number of lines is compared too, since two missing lines that cancel each other would
    // leave the balances right. Transactions of type MM are left out of the expected count.
    EXPECT_EQ(lines, common::DataConnection
                         .scalar(QStringLiteral("SELECT COUNT(*) FROM TimeTrans tt JOIN Transactions t ON "
                                                "t.Number = tt.TransLink AND t.SubNumber = tt.SubLink "
                                                "WHERE t.Type <> 'MM'"))
                         .toInt());
}

// Compares the total lines of two reports with sums over the matters that have a fee earner, the
// same matters the reports cover.
TEST_F(TimeReportsPracticeJourneyTest, WorkInProgressAndWorkingCapitalTotalsEqualTheMattersBalances)
{
    using timereports::money;
    const Currency office = sumOf("Office_Bal", true), client = sumOf("Client_Bal", true),
                   time = sumOf("Time_Bal", true), budget = sumOf("Budget", true);
    // With a nil budget the first column would agree even if the report never filled it.
    ASSERT_GT(budget, Currency());
    // Gives the cells to the right of the one equal to the lead. A later match replaces an earlier
    // one, so the last such row of the report counts, and a lead that is not found gives an empty
    // list, which fails the comparison.
    const auto cellsAfter = [](const QString &lead) {
        QStringList found;
        for (const QStringList &row : printedRows())
            if (const qsizetype at = row.indexOf(lead); at >= 0)
                found = row.mid(at + 1);
        return found;
    };
    // Every matter by fee earner, the zero balances too: the overall total's own columns.
    preview(QStringLiteral("Work in Progress"), [](Form &f) {
        auto &w = static_cast<timereports::frmTR_WIP &>(f);
        w.optRepType[1]->click();
        w.chkIncZeroBal->setChecked(true);
    });
    // The columns are budget, office, time, office plus time, client, and client less that sum.
    // With office 100.00, time 75.00 and client 30.00 the last three would be 175.00, 30.00 and
    // -145.00.
    EXPECT_EQ(cellsAfter(QStringLiteral("Overall Total:")),
              (QStringList{money(budget), money(office), money(time), money(office + time), money(client),
                           money(client - (office + time))}));

    // By fee earner: the total line counts every matter.
    preview(QStringLiteral("Working Capital"),
            [](Form &f) { static_cast<timereports::frmTR_WorkingCap &>(f).optRepType[1]->click(); });
    // The total line has no caption to search for, so it is found by the number of matters in it.
    // As the last match counts, a fee earner line further up with the same number does no harm.
    const QString matters =
        common::DataConnection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Matter_Details WHERE Fee_Earner IS NOT NULL"))
            .toString();
    // The same columns as in the work in progress, but without the budget.
    EXPECT_EQ(cellsAfter(matters), (QStringList{money(office), money(time), money(office + time),
                                                money(client), money(client - (office + time))}));
}

} // namespace
