// A user's way to the nominal reports in the running program: from the main window's nominal task list the
// nominal report chooser, the trial balance in the preview, as a PDF from the preview and as a CSV file
// from the chooser; and the nominal transactions window's Print, which previews the account on view.
#include "ReportJourney.h"

#include "nominal/windows/frmNominalTrans.h"
#include "reports/nominal/windows/frmNR_ControlAccs.h"
#include "reports/nominal/windows/frmNR_NomTrans.h"
#include "reports/nominal/windows/frmNR_TrialBalance.h"
#include "reports/nominal/windows/frmNominalReports.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace shelltest;

namespace {

// Drives the report chooser and the option windows it opens, then checks what comes out as a
// preview, a PDF or a CSV file. SetUp replaces the chart with four accounts whose figures are
// small enough to work out by hand, and the tests share that data. An option window is modal, so
// its handler is handed over before the action that opens it; the handler checks the window and
// presses OK, and only then does the test go on to the output. The last test starts from the
// transactions window instead and reaches the same chooser through its Print button.
class NominalReportsJourneyTest : public ReportJourneyTest
{
protected:
    void SetUp() override
    {
        ReportJourneyTest::SetUp();
        auto &db = common::DataConnection;
        // A chart of four accounts instead of the practice's own.
        db.execute(QStringLiteral("DELETE FROM Nominal"));
        // Balances are given in cents, credits negative. Fees of 1,500.00 are matched by salaries
        // of 400.00 and 1,100.00 in the bank, so the chart adds up to nil; a changed amount needs
        // a balancing change in another account and new totals in the CSV check.
        const struct
        {
            const char *code, *description, *kind;
            qint64 cents;
        } accounts[] = {{"0100", "Fees", "N", -150000},
                        {"2000", "Salaries", "N", 40000},
                        {"4999", "Last Year", "N", 0},
                        {"7650", "Office Bank", "G", 110000}};
        // The column holds ten-thousandths, hence the factor of 100: -150000 cents is stored as
        // -15000000, which is -1,500.00.
        for (const auto &a : accounts)
            db.execute(QStringLiteral(
                           "INSERT INTO Nominal (Code, Description, TransType, Balance) VALUES (?, ?, ?, ?)"),
                       {QString::fromLatin1(a.code), QString::fromLatin1(a.description),
                        QString::fromLatin1(a.kind), a.cents * 100});
        // Written straight in ten-thousandths: 15000000 is 1,500.00. The nominal line below refers
        // to this row by its number and subnumber, 1 and 1.
        db.execute(QStringLiteral(
            "INSERT INTO Transactions (Date, Details, Type, Reference, Net, Vat, Number, "
            "SubNumber) VALUES ('2026-05-01', 'Fees received', 'BR', 'R1', 15000000, 0, 1, 1)"));
        db.execute(
            QStringLiteral("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit, TransDate, "
                           "TransNet, TransVat) VALUES ('7650', 1, 1, 'D', '2026-05-01', 15000000, 0)"));
        startAsManager();
        // The windows these tests open and do not close themselves, added to the list held by the
        // base fixture.
        leftOpen << QStringLiteral("frmNominalTrans") << QStringLiteral("frmNominalReports");
    }
};

TEST_F(NominalReportsJourneyTest, FromTheTaskListTheTrialBalancePreviewPdfAndCsv)
{
    auto *chooser = openReportsTask<nominalreports::frmNominalReports>(3);
    ASSERT_TRUE(chooser && chooser->isVisible()) << "the Reports task opens the nominal report chooser";
    // Pins the length of the list, so adding or removing a report in the chooser means changing
    // this number.
    ASSERT_EQ(chooser->lstRepList->count(), 15);
    shoot(chooser, QStringLiteral("nominal-reports-chooser.png"));

    // Handles the trial balance window for both runs below. The cast is unchecked and relies on
    // runEntry being given the name frmNR_TrialBalance. The current option is expected to be
    // chosen already, so OK is pressed with nothing changed.
    const auto current = [this](Form &f) {
        auto &w = static_cast<nominalreports::frmNR_TrialBalance &>(f);
        EXPECT_TRUE(w.optCurrent->isChecked());
        shoot(&w, QStringLiteral("trial-balance-window.png"));
        click(w.cmdOk);
    };
    const int trialBalance = nominalreports::frmNominalReports::TrialBalanceEntry;
    runEntry(*chooser, trialBalance, QStringLiteral("frmNR_TrialBalance"), current);
    auto *preview = previewOf(QStringLiteral("Trial Balance"));
    ASSERT_NE(preview, nullptr);
    // The preview must offer CSV for this report; the file itself is made further down from the
    // chooser.
    EXPECT_TRUE(preview->cmdCSV->isEnabled());
    shootPreview(*preview, QStringLiteral("trial-balance-preview.png"));
    pdfFromPreview(*preview, QStringLiteral("Trial Balance"), QStringLiteral("trial-balance.pdf"));

    // The chooser is still open after the preview, so changing the output kind and running the
    // same entry again sends the same report to a file.
    click(chooser->optPrintType[reportout::ReportChooser::CsvFile]);
    runEntry(*chooser, trialBalance, QStringLiteral("frmNR_TrialBalance"), current);
    const QString text = csvText(QStringLiteral("Trial Balance"), QStringLiteral("trial-balance.csv"));
    EXPECT_TRUE(text.contains(QStringLiteral("\"PROFIT TO DATE\""))) << text.toStdString();
    // Income 1,500.00 less salaries 400.00: 1,100.00 profit; both pairs of totals agree.
    EXPECT_TRUE(
        text.contains(QStringLiteral("\"\",\"\",\"1,500.00\",\"1,500.00\",\"1,100.00\",\"1,100.00\"")))
        << text.toStdString();
}

// Makes one PDF after another from a single chooser, with the output kind set once before the
// loop.
TEST_F(NominalReportsJourneyTest, EveryNominalReportMakesItsPdfFromTheChooser)
{
    auto *chooser = openReportsTask<nominalreports::frmNominalReports>(3);
    ASSERT_NE(chooser, nullptr);
    click(chooser->optPrintType[reportout::ReportChooser::PdfFile]);
    using R = nominalreports::frmNominalReports;
    // Each row ties a chooser entry to the option window it must open and to the name its PDF is
    // looked for under. A report is tested here only if it has a row, so a new one needs its own.
    const struct
    {
        int entry;
        const char *window;
        const char *file;
    } reportsToRun[] = {{R::NomNamesEntry, "frmNR_NomNames", "Nominal Account Names"},
                        {R::NomTransEntry, "frmNR_NomTrans", "Nominal Balances"},
                        {R::TrialBalanceEntry, "frmNR_TrialBalance", "Trial Balance"},
                        {R::FinStatementEntry, "frmNR_FinStatement", "Financial Statement"},
                        {R::ControlAccountEntry, "frmNR_ControlAccs", "Control Account"},
                        {R::AuditTrailEntry, "frmNR_AuditTrail", "Audit Trail"},
                        {R::DayBooksEntry, "frmNR_Daybooks", "Daybooks"}};
    for (const auto &r : reportsToRun) {
        // Names the option window in a failure message, since the same lines run for each report.
        SCOPED_TRACE(r.window);
        runEntry(*chooser, r.entry, QString::fromLatin1(r.window), [this](Form &f) {
            shoot(&f, f.objectName() + QStringLiteral("-window.png"));
            // The cast gives null for the other windows, so only the control account report has an
            // account filled in. The rest run with the options they open with.
            if (auto *control = qobject_cast<nominalreports::frmNR_ControlAccs *>(&f))
                control->txtNomAccount->setText(QStringLiteral("7650"));
            // The windows are of different classes, so the button is found by its object name; an
            // option window added to the table must call its button cmdOk.
            click(f.findChild<QPushButton *>(QStringLiteral("cmdOk")));
        });
        expectPdf(QString::fromLatin1(r.file));
    }
}

TEST_F(NominalReportsJourneyTest, TheTransactionsWindowsPrintPreviewsTheAccountOnView)
{
    // Opened by name without going through the chooser, so that the chooser found later can only
    // have been brought up by Print.
    ASSERT_TRUE(shell::openWindow(QStringLiteral("frmNominalTrans"), shell::OpenKind::Child));
    auto *view = Forms::find<nominal::frmNominalTrans>();
    ASSERT_TRUE(view && view->isVisible());
    view->txtNomAccount->setText(QStringLiteral("7650"));
    // Queued before the click on Print, because the option window opens inside that click and
    // holds it until OK is pressed.
    modals().next(QStringLiteral("frmNR_NomTrans"), [](Form &f) {
        auto &w = static_cast<nominalreports::frmNR_NomTrans &>(f);
        // Both ends of the account range must hold 7650, which limits the report to the account on
        // view. Transactions must be ticked, and so must zero balances.
        EXPECT_EQ(w.txtNomAccount[0]->text(), QStringLiteral("7650"));
        EXPECT_EQ(w.txtNomAccount[1]->text(), QStringLiteral("7650"));
        EXPECT_TRUE(w.chkIncTrans->isChecked());
        EXPECT_TRUE(w.chkZeroBal->isChecked());
        click(w.cmdOk);
    });
    click(view->cmdPrint);
    // Checked before the preview is looked for, so that an option window that never opened is
    // reported as such and not as a missing preview.
    modals().verifyAllUsed();
    auto *preview = previewOf(QStringLiteral("Nominal Balances"));
    ASSERT_NE(preview, nullptr);
    auto *chooser = Forms::find<nominalreports::frmNominalReports>();
    ASSERT_NE(chooser, nullptr);
    // The chooser must also stand on the entry of the report that was printed, as if the user had
    // picked it from the list.
    EXPECT_EQ(chooser->lstRepList->currentRow(), nominalreports::frmNominalReports::NomTransEntry);
    // The chooser is the main window's child, as from the menu; the preview stands over the main window.
    EXPECT_TRUE(chooser->isMdiChild());
    // Only the centre of the preview has to lie within the main window's frame, so a preview
    // larger than the main window still passes.
    EXPECT_TRUE(main->frameGeometry().contains(preview->frameGeometry().center()));
    shootPreview(*preview, QStringLiteral("nominal-balances-preview.png"));
}

} // namespace
