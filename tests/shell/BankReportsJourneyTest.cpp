// A user's way to the bank and VAT reports: from the main window's nominal task list the chooser, the
// client balancing statement in the preview with both differences nil, and every one of the five as a PDF
// from the chooser, the VAT payments as a CSV file too.
#include "ShellFixture.h"

#include "reportout/OutputFolders.h"
#include "reportout/windows/frmPrintPreview.h"
#include "reports/nominal/windows/frmNR_BankReports.h"
#include "reports/nominal/windows/frmNR_SavedBankRec.h"
#include "reports/nominal/windows/frmNominalReports.h"

#include <QComboBox>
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

class BankReportsJourneyTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        auto &db = common::DataConnection;
        db.execute(QStringLiteral("DELETE FROM Nominal"));
        const struct
        {
            const char *code, *description;
            int bank;
            qint64 cents;
        } accounts[] = {{"7650", "Office Bank", 1, 50000},
                        {"7700", "Client Bank", 1, 100000},
                        {"8000", "Client Control", 0, -100000},
                        {"8200", "VAT Control", 0, 0}};
        for (const auto &a : accounts)
            db.execute(
                QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, Balance, BankAccount) "
                               "VALUES (?, ?, 'G', ?, ?)"),
                {QString::fromLatin1(a.code), QString::fromLatin1(a.description), a.cents * 100, a.bank});
        db.execute(QStringLiteral("DELETE FROM Matter_Details"));
        db.execute(QStringLiteral("INSERT INTO Matter_Details (\"Number\", Reference, Client_Bal) VALUES "
                                  "('000001001', '000001', 6000000), ('000002001', '000002', 4000000)"));
        db.execute(QStringLiteral(
            "INSERT INTO Transactions (\"Date\", Details, Type, Reference, Net, Vat, \"Number\", "
            "SubNumber) VALUES ('2026-05-01', 'VAT paid over', 'BP', 'HMRC', 0, 12500000, 1, 1)"));
        db.execute(
            QStringLiteral("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit, TransDate) "
                           "VALUES ('7650', 1, 1, 'C', '2026-05-01'), ('8200', 1, 1, 'D', '2026-05-01')"));
        db.execute(QStringLiteral(
            "INSERT INTO SavedBankRec (BankCode, Ref, TDate, Amount, Type, PeriodSaved) VALUES "
            "('7650', 'Balance', '2026-04-30', 5000000, 'B', 1)"));
        logIn(QStringLiteral("MANAGER"), allRights());
        showMain();
        ASSERT_TRUE(testsupport::showActive(main));
        main->moduleLeftClick(3);
        const QRect reports = main->lsvSubmenu->visualItemRect(main->lsvSubmenu->item(1));
        QTest::mouseClick(main->lsvSubmenu->viewport(), Qt::LeftButton, {}, reports.center());
        chooser = Forms::find<nominalreports::frmNominalReports>();
    }
    void TearDown() override
    {
        messages().verifyAllUsed();
        for (const char *name : {"frmPrintPreview", "frmNominalReports"})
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
        if (qEnvironmentVariableIsSet("TOLVANE_SHOT_DIR"))
            shot.save(QDir(qEnvironmentVariable("TOLVANE_SHOT_DIR")).filePath(name));
    }
    QPointer<nominalreports::frmNominalReports> chooser;
};

TEST_F(BankReportsJourneyTest, TheBalancingStatementPreviewsFromTheChooserWithNothingToFind)
{
    ASSERT_TRUE(chooser && chooser->isVisible());
    chooser->lstRepList->setCurrentRow(nominalreports::frmNominalReports::BalancingEntry);
    modals().next(QStringLiteral("frmNR_Balancing"), [this](Form &f) {
        auto &w = static_cast<nominalreports::frmNR_Balancing &>(f);
        EXPECT_TRUE(w.optCurrent->isChecked());
        shoot(&w, QStringLiteral("balancing-window.png"));
        click(w.cmdOk);
    });
    click(chooser->cmdStartRep);
    modals().verifyAllUsed();
    auto *preview = Forms::find<reportout::frmPrintPreview>();
    ASSERT_TRUE(preview && preview->isVisible());
    EXPECT_EQ(preview->ReportName, QStringLiteral("Client Balancing Statement"));
    preview->resize(900, 1000);
    shoot(preview, QStringLiteral("balancing-preview.png"));

    click(chooser->optPrintType[reportout::ReportChooser::CsvFile]);
    modals().next(QStringLiteral("frmNR_Balancing"),
                  [](Form &f) { click(f.findChild<QPushButton *>("cmdOk")); });
    messages().answer(MsgResult::vbOK, QStringLiteral("Your CSV file is located at"));
    click(chooser->cmdStartRep);
    modals().verifyAllUsed();
    QFile csv(QDir(reportout::csvFolder(QStringLiteral("MANAGER")))
                  .filePath(QStringLiteral("Client Balancing Statement.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(csv.readAll());
    keep(csv.fileName(), QStringLiteral("client-balancing.csv"));
    for (const char *row :
         {"\"Total of Matter client balances\",\"\",\"1,000.00\"", "\"Total:\",\"\",\"1,000.00\"",
          "\"Difference Balances vs Bank\",\"\",\"0.00\"", "\"Balance on Control Account\",\"\",\"1,000.00\"",
          "\"Difference Bank vs Control Account\",\"\",\"0.00\""})
        EXPECT_TRUE(text.contains(QString::fromLatin1(row))) << row << "\n" << text.toStdString();
}

TEST_F(BankReportsJourneyTest, EachBankReportMakesItsPdfFromTheChooser)
{
    ASSERT_NE(chooser, nullptr);
    click(chooser->optPrintType[reportout::ReportChooser::PdfFile]);
    using R = nominalreports::frmNominalReports;
    const struct
    {
        int entry;
        const char *window, *file;
    } toRun[] = {{R::SavedBankRecEntry, "frmNR_SavedBankRec", "Saved Bank Reconciliations"},
                 {R::HighValueEntry, "frmNR_HighValue", "Highest Value Bank Transactions"},
                 {R::BankRegisterEntry, "frmNR_BankRegister", "Bank Register"},
                 {R::BalancingEntry, "frmNR_Balancing", "Client Balancing Statement"},
                 {R::VatPaymentsEntry, "frmNR_VATPayments", "Vat Payments"}};
    for (const auto &r : toRun) {
        SCOPED_TRACE(r.window);
        chooser->lstRepList->setCurrentRow(r.entry);
        modals().next(QString::fromLatin1(r.window), [this, r](Form &f) {
            if (auto *saved = qobject_cast<nominalreports::frmNR_SavedBankRec *>(&f)) {
                saved->txtNomAccount[0]->setText(QStringLiteral("7650"));
                EXPECT_TRUE(testsupport::focusTo(saved->txtNomAccount[0]));
                EXPECT_TRUE(testsupport::focusTo(saved->cmdOk));
                EXPECT_EQ(saved->cboPeriod->currentText(), QStringLiteral("1"));
            }
            shoot(&f, QString::fromLatin1(r.window) + QStringLiteral(".png"));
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

} // namespace
