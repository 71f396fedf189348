// A user's way to the time reports in the running program: the Time module's Reports opens the time
// report chooser, the time ledger of a matter goes to the preview and from it to a CSV file, and the work
// in progress to a PDF file.
#include "ReportJourney.h"

#include "reportout/windows/CriteriaWindow.h"
#include "reports/time/windows/frmTR_TimeDisb.h"
#include "reports/time/windows/frmTR_TimeLedger.h"
#include "reports/time/windows/frmTR_WIP.h"
#include "reports/time/windows/frmTimeReports.h"
#include "time/windows/frmTime.h"

#include <QLineEdit>
#include <QPushButton>

using namespace shelltest;

namespace {

// Runs the time reports from the module's Reports button to a preview, a CSV file or a PDF file,
// over one matter with two time lines. SetUp writes the rows, logs in and shows the main window;
// the tests then get the chooser through openChooser and hand runEntry a row number with a
// function that fills the criteria window and presses OK. The output is the one chosen before
// runEntry, with the preview as the start. Results are checked by the preview's name and by files
// named after the criteria window's caption.
class TimeReportsJourneyTest : public ReportJourneyTest
{
protected:
    void SetUp() override
    {
        ReportJourneyTest::SetUp();
        auto &db = common::DataConnection;
        db.execute(QStringLiteral("INSERT INTO FeeEarners (Code, Description, Grade, Dept) VALUES ('JS', "
                                  "'Jane Smith', 'P', 'CO')"));
        db.execute(QStringLiteral("INSERT INTO Client_Details (Reference, First_Name, Last_Name, Partner) "
                                  "VALUES ('OBA001', 'Olive', 'Bashir', 'JS')"));
        // Money is stored in ten-thousandths, so 750000 is a time balance of 75.00, 1000000 is
        // 100.00 and 300000 is 30.00. The time balance has to equal the sum of the two lines
        // below.
        db.execute(QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Fee_Earner, Description, "
                                  "Status, Office_Bal, Client_Bal, Time_Bal, Budget, Start_Date) VALUES "
                                  "('OBA001001', 'OBA001', 'JS', 'Lease', 'O', 1000000, 300000, 750000, 0, "
                                  "'2026-01-05')"));
        // The amounts are in cents and are multiplied by 100 on the way in: 5000 becomes 500000,
        // which is 50.00, and 2500 becomes 25.00. Both are debits, so together they make the
        // matter's 75.00.
        const struct
        {
            int number;
            const char *date, *type, *side;
            int units;
            qint64 cents;
        } lines[] = {{1, "2026-02-01", "UI", "D", 10, 5000}, {2, "2026-02-02", "UI", "D", 5, 2500}};
        for (const auto &l : lines) {
            db.execute(QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Reference, Net, Vat, "
                                      "Number, SubNumber) VALUES (?, 'Drafting', ?, 'T', ?, 0, ?, 1)"),
                       {QString::fromLatin1(l.date), QString::fromLatin1(l.type), l.cents * 100, l.number});
            // TransLink and SubLink tie the time line to the transaction of the same number with
            // sub-number 1; the amount is on the transaction and the units are here.
            db.execute(
                QStringLiteral("INSERT INTO TimeTrans (MatterRef, TransLink, SubLink, DebitCredit, Units, "
                               "WeekNumber, FeeEarner, Status, CostAmount) VALUES ('OBA001001', ?, 1, ?, "
                               "?, 5, 'JS', 0, 0)"),
                {l.number, QString::fromLatin1(l.side), l.units});
        }
        logIn(QStringLiteral("MANAGER"), allRights());
        showMain();
        // The tests leave the chooser and the module open, so both names go to the base fixture,
        // the chooser ahead of the window it was opened from. They are added before the assert, so
        // a failure there does not lose them.
        leftOpen << QStringLiteral("frmTimeReports") << QStringLiteral("frmTime");
        ASSERT_TRUE(testsupport::showActive(main));
    }
    // Returns null when the module did not open. A fatal assert cannot be used in a function that
    // returns a value, so failures are only recorded here and each caller asserts the pointer.
    timereports::frmTimeReports *openChooser()
    {
        auto *module = openModule<timerec::frmTime>(shell::Time);
        EXPECT_TRUE(module && module->isVisible());
        if (!module)
            return nullptr;
        click(module->cmdTimeReports);
        return Forms::find<timereports::frmTimeReports>();
    }
};

// Follows one report from criteria to file: the ledger is previewed first, and the CSV is then
// made from the preview's own button and not from the chooser.
TEST_F(TimeReportsJourneyTest, TheTimeLedgerInThePreviewAndItsCsv)
{
    auto *chooser = openChooser();
    ASSERT_TRUE(chooser && chooser->isVisible()) << "the module's Reports opens the time report chooser";
    ASSERT_EQ(chooser->lstRepList->count(), 10);
    shoot(chooser, QStringLiteral("time-chooser.png"));
    // Entry 1 is the time ledger, counted from 0. The function runs while the criteria window is
    // up, and a failed assert inside it leaves only the function, before OK is pressed.
    runEntry(*chooser, 1, QStringLiteral("frmTR_TimeLedger"), [](Form &f) {
        auto &w = static_cast<timereports::frmTR_TimeLedger &>(f);
        ASSERT_TRUE(testsupport::focusTo(w.txtMatterRef[0]));
        testsupport::typeText(w.txtMatterRef[0], QStringLiteral("OBA001001"));
        ASSERT_TRUE(testsupport::focusTo(w.txtDate));
        // Only the first box of the range was typed in; leaving it copies the matter to the
        // second, so the report covers that one matter.
        EXPECT_EQ(w.txtMatterRef[1]->text(), QStringLiteral("OBA001001"));
        click(w.cmdOk);
    });
    auto *preview = previewOf(QStringLiteral("Time Ledger"));
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->cmdCSV->isEnabled());
    shootPreview(*preview, QStringLiteral("time-ledger-preview.png"));

    // The answer is set before the click, because the message comes up while the click is still
    // being handled.
    messages().answer(MsgResult::vbOK, QStringLiteral("Your CSV file is located at"));
    click(preview->cmdCSV);
    const QString text = csvText(QStringLiteral("Time Ledger"), QStringLiteral("time-ledger.csv"));
    // 50.00 + 25.00, both debits, gives 75.00 Dr.
    EXPECT_TRUE(text.contains(QStringLiteral("Time: 75.00 Dr"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Drafting")));
}

TEST_F(TimeReportsJourneyTest, WorkInProgressToAPdfFile)
{
    auto *chooser = openChooser();
    ASSERT_TRUE(chooser);
    // The output is picked before the entry is run, since the report goes to whichever one is
    // selected when it starts.
    chooser->optPrintType[reportout::ReportChooser::PdfFile]->click();
    runEntry(*chooser, 7, QStringLiteral("frmTR_WIP"),
             [](Form &f) { click(static_cast<timereports::frmTR_WIP &>(f).cmdOk); });
    expectPdf(QStringLiteral("Work In Progress"));
}

// Every report of the chooser to the preview, a CSV file and a PDF file, each named by its window.
TEST_F(TimeReportsJourneyTest, EveryReportPreviewsAndMakesItsFiles)
{
    auto *chooser = openChooser();
    ASSERT_TRUE(chooser);
    // The order must match the chooser's list, as the index is used both as the row to run and as
    // the window expected to open.
    const char *windows[] = {
        "frmTR_MattersByRef",   "frmTR_TimeLedger",    "frmTR_LastTimeInput", "frmTR_TimeSheets",
        "frmTR_TimeWrittenOff", "frmTR_TimeUtil",      "frmTR_TimeDisb",      "frmTR_WIP",
        "frmTR_WorkingCap",     "frmTR_BillingPerform"};
    // Ten entries to three outputs make thirty runs from the same open chooser, so each run must
    // leave it ready for the next.
    for (int entry = 0; entry < 10; ++entry) {
        for (const int output : {reportout::ReportChooser::Preview, reportout::ReportChooser::CsvFile,
                                 reportout::ReportChooser::PdfFile}) {
            SCOPED_TRACE(std::string(windows[entry]) + " output " + std::to_string(output));
            chooser->optPrintType[output]->click();
            // The caption is read from the window while it is open and used after it has gone,
            // because the preview and the files take their names from it.
            QString caption;
            runEntry(*chooser, entry, QString::fromLatin1(windows[entry]), [&caption](Form &f) {
                auto &w = static_cast<reportout::CriteriaWindow &>(f);
                caption = w.windowTitle();
                // The disbursement report is given a matter here; the other reports run with the
                // criteria their windows open with.
                if (auto *disb = qobject_cast<timereports::frmTR_TimeDisb *>(&f))
                    disb->txtMatterRef->setText(QStringLiteral("OBA001001"));
                click(w.cmdOk);
            });
            messages().verifyAllUsed();
            if (output == reportout::ReportChooser::Preview) {
                auto *preview = Forms::find<reportout::frmPrintPreview>();
                ASSERT_TRUE(preview && preview->isVisible());
                EXPECT_EQ(preview->ReportName, caption);
                // The preview is closed so that the next search for one cannot find this one
                // again.
                preview->unload();
            } else {
                // The files lie in the folders of the user who logged in, as caption plus
                // extension.
                const bool csv = output == reportout::ReportChooser::CsvFile;
                const QString file =
                    QDir(csv ? reportout::csvFolder(QStringLiteral("MANAGER"))
                             : reportout::pdfFolder(QStringLiteral("MANAGER")))
                        .filePath(caption + (csv ? QStringLiteral(".csv") : QStringLiteral(".pdf")));
                EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
                // The PDF files alone are passed to keep, under the row number, for example
                // entry7.pdf for the work in progress.
                if (!csv)
                    keep(file, QStringLiteral("entry%1.pdf").arg(entry));
            }
        }
    }
}

} // namespace
