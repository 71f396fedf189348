// A user's way to the nominal reports in the running program: from the main window's nominal task list the
// nominal report chooser, the trial balance in the preview, as a PDF from the preview and as a CSV file
// from the chooser; and the nominal transactions window's Print, which previews the account on view.
#include "ShellFixture.h"

#include "nominal/windows/frmNominalTrans.h"
#include "reportout/OutputFolders.h"
#include "reportout/windows/frmPrintPreview.h"
#include "reports/nominal/windows/frmNR_ControlAccs.h"
#include "reports/nominal/windows/frmNR_NomTrans.h"
#include "reports/nominal/windows/frmNR_TrialBalance.h"
#include "reports/nominal/windows/frmNominalReports.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace shelltest;
using platform::ui::Form;
using platform::ui::Forms;
using testsupport::click;
using testsupport::MsgResult;

namespace {

class NominalReportsJourneyTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        auto &db = common::DataConnection;
        // A chart of four accounts instead of the practice's own.
        db.execute(QStringLiteral("DELETE FROM Nominal"));
        const struct
        {
            const char *code, *description, *kind;
            qint64 cents;
        } accounts[] = {{"0100", "Fees", "N", -150000},
                        {"2000", "Salaries", "N", 40000},
                        {"4999", "Last Year", "N", 0},
                        {"7650", "Office Bank", "G", 110000}};
        for (const auto &a : accounts)
            db.execute(QStringLiteral(
                           "INSERT INTO Nominal (Code, Description, TransType, Balance) VALUES (?, ?, ?, ?)"),
                       {QString::fromLatin1(a.code), QString::fromLatin1(a.description),
                        QString::fromLatin1(a.kind), a.cents * 100});
        db.execute(QStringLiteral(
            "INSERT INTO Transactions (Date, Details, Type, Reference, Net, Vat, Number, "
            "SubNumber) VALUES ('2026-05-01', 'Fees received', 'BR', 'R1', 15000000, 0, 1, 1)"));
        db.execute(
            QStringLiteral("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit, TransDate, "
                           "TransNet, TransVat) VALUES ('7650', 1, 1, 'D', '2026-05-01', 15000000, 0)"));
        logIn(QStringLiteral("MANAGER"), allRights());
        showMain();
        ASSERT_TRUE(testsupport::showActive(main));
    }
    void TearDown() override
    {
        messages().verifyAllUsed();
        for (const char *name : {"frmPrintPreview", "frmNominalTrans", "frmNominalReports"})
            if (Form *w = Forms::find(QString::fromLatin1(name)); w && w->isLoaded())
                w->unload();
        ShellTest::TearDown();
    }
    void keep(const QString &file, const QString &name)
    {
        if (!qEnvironmentVariableIsSet("TOLVANE_SHOT_DIR"))
            return;
        const QString kept = QDir(qEnvironmentVariable("TOLVANE_SHOT_DIR")).filePath(name);
        QFile::remove(kept);
        QFile::copy(file, kept);
    }
    void shoot(QWidget *w, const QString &name)
    {
        const QPixmap shot = w->grab();
        EXPECT_FALSE(shot.isNull());
        shot.save(tempFile(name));
        if (qEnvironmentVariableIsSet("TOLVANE_SHOT_DIR"))
            shot.save(QDir(qEnvironmentVariable("TOLVANE_SHOT_DIR")).filePath(name));
    }
};

TEST_F(NominalReportsJourneyTest, FromTheTaskListTheTrialBalancePreviewPdfAndCsv)
{
    // The nominal module's task list; its second task is Reports.
    main->moduleLeftClick(3);
    const QRect reports = main->lsvSubmenu->visualItemRect(main->lsvSubmenu->item(1));
    QTest::mouseClick(main->lsvSubmenu->viewport(), Qt::LeftButton, {}, reports.center());
    auto *chooser = Forms::find<nominalreports::frmNominalReports>();
    ASSERT_TRUE(chooser && chooser->isVisible()) << "the Reports task opens the nominal report chooser";
    ASSERT_EQ(chooser->lstRepList->count(), 15);
    shoot(chooser, QStringLiteral("nominal-reports-chooser.png"));

    chooser->lstRepList->setCurrentRow(nominalreports::frmNominalReports::TrialBalanceEntry);
    const auto current = [this](Form &f) {
        auto &w = static_cast<nominalreports::frmNR_TrialBalance &>(f);
        EXPECT_TRUE(w.optCurrent->isChecked());
        shoot(&w, QStringLiteral("trial-balance-window.png"));
        click(w.cmdOk);
    };
    modals().next(QStringLiteral("frmNR_TrialBalance"), current);
    click(chooser->cmdStartRep);
    modals().verifyAllUsed();
    auto *preview = Forms::find<reportout::frmPrintPreview>();
    ASSERT_TRUE(preview && preview->isVisible()) << "the report opens in the preview";
    EXPECT_EQ(preview->ReportName, QStringLiteral("Trial Balance"));
    EXPECT_TRUE(preview->cmdCSV->isEnabled());
    preview->resize(900, 1000);
    shoot(preview, QStringLiteral("trial-balance-preview.png"));

    messages().answer(MsgResult::vbNo, QStringLiteral("Your PDF file is located at"));
    click(preview->cmdPDF);
    const QString pdf =
        QDir(reportout::pdfFolder(QStringLiteral("MANAGER"))).filePath(QStringLiteral("Trial Balance.pdf"));
    ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    keep(pdf, QStringLiteral("trial-balance.pdf"));

    click(chooser->optPrintType[reportout::ReportChooser::CsvFile]);
    modals().next(QStringLiteral("frmNR_TrialBalance"), current);
    messages().answer(MsgResult::vbOK, QStringLiteral("Your CSV file is located at"));
    click(chooser->cmdStartRep);
    modals().verifyAllUsed();
    QFile csv(
        QDir(reportout::csvFolder(QStringLiteral("MANAGER"))).filePath(QStringLiteral("Trial Balance.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(csv.readAll());
    keep(csv.fileName(), QStringLiteral("trial-balance.csv"));
    EXPECT_TRUE(text.contains(QStringLiteral("\"PROFIT TO DATE\""))) << text.toStdString();
    // Income 1,500.00 less salaries 400.00: 1,100.00 profit; both pairs of totals agree.
    EXPECT_TRUE(
        text.contains(QStringLiteral("\"\",\"\",\"1,500.00\",\"1,500.00\",\"1,100.00\",\"1,100.00\"")))
        << text.toStdString();
}

TEST_F(NominalReportsJourneyTest, EveryNominalReportMakesItsPdfFromTheChooser)
{
    main->moduleLeftClick(3);
    const QRect reports = main->lsvSubmenu->visualItemRect(main->lsvSubmenu->item(1));
    QTest::mouseClick(main->lsvSubmenu->viewport(), Qt::LeftButton, {}, reports.center());
    auto *chooser = Forms::find<nominalreports::frmNominalReports>();
    ASSERT_NE(chooser, nullptr);
    click(chooser->optPrintType[reportout::ReportChooser::PdfFile]);
    using R = nominalreports::frmNominalReports;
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
        SCOPED_TRACE(r.window);
        chooser->lstRepList->setCurrentRow(r.entry);
        modals().next(QString::fromLatin1(r.window), [this](Form &f) {
            shoot(&f, f.objectName() + QStringLiteral("-window.png"));
            if (auto *control = qobject_cast<nominalreports::frmNR_ControlAccs *>(&f))
                control->txtNomAccount->setText(QStringLiteral("7650"));
            click(f.findChild<QPushButton *>(QStringLiteral("cmdOk")));
        });
        messages().answer(MsgResult::vbNo, QStringLiteral("Your PDF file is located at"));
        click(chooser->cmdStartRep);
        modals().verifyAllUsed();
        const QString pdf = QDir(reportout::pdfFolder(QStringLiteral("MANAGER")))
                                .filePath(QString::fromLatin1(r.file) + QStringLiteral(".pdf"));
        ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        keep(pdf, QString::fromLatin1(r.file).toLower().replace(QLatin1Char(' '), QLatin1Char('-')) +
                      QStringLiteral(".pdf"));
    }
}

TEST_F(NominalReportsJourneyTest, TheTransactionsWindowsPrintPreviewsTheAccountOnView)
{
    ASSERT_TRUE(shell::openWindow(QStringLiteral("frmNominalTrans"), shell::OpenKind::Child));
    auto *view = Forms::find<nominal::frmNominalTrans>();
    ASSERT_TRUE(view && view->isVisible());
    view->txtNomAccount->setText(QStringLiteral("7650"));
    modals().next(QStringLiteral("frmNR_NomTrans"), [](Form &f) {
        auto &w = static_cast<nominalreports::frmNR_NomTrans &>(f);
        EXPECT_EQ(w.txtNomAccount[0]->text(), QStringLiteral("7650"));
        EXPECT_EQ(w.txtNomAccount[1]->text(), QStringLiteral("7650"));
        EXPECT_TRUE(w.chkIncTrans->isChecked());
        EXPECT_TRUE(w.chkZeroBal->isChecked());
        click(w.cmdOk);
    });
    click(view->cmdPrint);
    modals().verifyAllUsed();
    auto *preview = Forms::find<reportout::frmPrintPreview>();
    ASSERT_TRUE(preview && preview->isVisible());
    EXPECT_EQ(preview->ReportName, QStringLiteral("Nominal Balances"));
    auto *chooser = Forms::find<nominalreports::frmNominalReports>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->lstRepList->currentRow(), nominalreports::frmNominalReports::NomTransEntry);
    // The chooser is the main window's child, as from the menu; the preview stands over the main window.
    EXPECT_TRUE(chooser->isMdiChild());
    EXPECT_TRUE(main->frameGeometry().contains(preview->frameGeometry().center()));
    preview->resize(900, 1000);
    shoot(preview, QStringLiteral("nominal-balances-preview.png"));
}

} // namespace
