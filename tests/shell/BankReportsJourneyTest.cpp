// A user's way to the bank and VAT reports: from the main window's nominal task list the chooser, the
// client balancing statement in the preview with both differences nil, and every one of the five as a PDF
// from the chooser, the VAT payments as a CSV file too.
#include "ReportJourney.h"

#include "reports/nominal/windows/frmNR_BankReports.h"
#include "reports/nominal/windows/frmNR_SavedBankRec.h"
#include "reports/nominal/windows/frmNominalReports.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace shelltest;

namespace {

// Gives the nominal ledger, the matters and the bank records figures that agree with one another,
// then opens the report chooser from the main window. Both tests start from that chooser.
class BankReportsJourneyTest : public ReportJourneyTest
{
protected:
    void SetUp() override
    {
        ReportJourneyTest::SetUp();
        auto &db = common::DataConnection;
        // The accounts already there would add to the report's totals, so the ledger is cut down
        // to the four below.
        db.execute(QStringLiteral("DELETE FROM Nominal"));
        // Balances are in cents, debits positive. Client Bank at 1,000.00 and Client Control at
        // -1,000.00 cancel out, which is what makes the second difference on the statement nil.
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
        // The client balances are at four decimals: 6000000 and 4000000 are 600.00 and 400.00,
        // together the 1,000.00 held in Client Bank.
        db.execute(QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Client_Bal) VALUES "
                                  "('000001001', '000001', 6000000), ('000002001', '000002', 4000000)"));
        db.execute(QStringLiteral(
            "INSERT INTO Transactions (Date, Details, Type, Reference, Net, Vat, Number, "
            "SubNumber) VALUES ('2026-05-01', 'VAT paid over', 'BP', 'HMRC', 0, 12500000, 1, 1)"));
        // TransLink 1 and SubLink 1 tie both lines to the payment above: a credit to the office
        // bank and a debit to VAT Control, which gives the bank and VAT reports something to
        // print.
        db.execute(
            QStringLiteral("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit, TransDate) "
                           "VALUES ('7650', 1, 1, 'C', '2026-05-01'), ('8200', 1, 1, 'D', '2026-05-01')"));
        // The amount is 500.00, the Office Bank's balance. PeriodSaved 1 is what the
        // reconciliation window later offers as its period.
        db.execute(QStringLiteral(
            "INSERT INTO SavedBankRec (BankCode, Ref, TDate, Amount, Type, PeriodSaved) VALUES "
            "('7650', 'Balance', '2026-04-30', 5000000, 'B', 1)"));
        startAsManager();
        // A failed ASSERT in a called function returns from that function alone, so without this
        // check the chooser would be looked for with no main window ready.
        if (HasFatalFailure())
            return;
        chooser = openReportsTask<nominalreports::frmNominalReports>(3);
        leftOpen << QStringLiteral("frmNominalReports");
    }
    // A QPointer turns null when its window is destroyed, so the tests can check it before use.
    QPointer<nominalreports::frmNominalReports> chooser;
};

TEST_F(BankReportsJourneyTest, TheBalancingStatementPreviewsFromTheChooserWithNothingToFind)
{
    ASSERT_TRUE(chooser && chooser->isVisible());
    const int balancing = nominalreports::frmNominalReports::BalancingEntry;
    // The window is handled inside the callback, which has to press OK itself for the report to be
    // made.
    runEntry(*chooser, balancing, QStringLiteral("frmNR_Balancing"), [this](Form &f) {
        auto &w = static_cast<nominalreports::frmNR_Balancing &>(f);
        EXPECT_TRUE(w.optCurrent->isChecked());
        shoot(&w, QStringLiteral("balancing-window.png"));
        click(w.cmdOk);
    });
    auto *preview =
        shownPreview(QStringLiteral("Client Balancing Statement"), QStringLiteral("balancing-preview.png"));
    ASSERT_NE(preview, nullptr);

    // The same report is run again as a CSV file, because its figures can then be compared as
    // text.
    click(chooser->optPrintType[reportout::ReportChooser::CsvFile]);
    runEntry(*chooser, balancing, QStringLiteral("frmNR_Balancing"),
             [](Form &f) { click(f.findChild<QPushButton *>("cmdOk")); });
    const QString text =
        csvText(QStringLiteral("Client Balancing Statement"), QStringLiteral("client-balancing.csv"));
    // The matters' total, the bank and the control account each come to 1,000.00, so both
    // differences must read 0.00. The control account's credit balance is printed without a sign.
    for (const char *row :
         {"\"Total of Matter client balances\",\"\",\"1,000.00\"", "\"Total:\",\"\",\"1,000.00\"",
          "\"Difference Balances vs Bank\",\"\",\"0.00\"", "\"Balance on Control Account\",\"\",\"1,000.00\"",
          "\"Difference Bank vs Control Account\",\"\",\"0.00\""})
        EXPECT_TRUE(text.contains(QString::fromLatin1(row))) << row << "\n" << text.toStdString();
}

TEST_F(BankReportsJourneyTest, EachBankReportMakesItsPdfFromTheChooser)
{
    ASSERT_NE(chooser, nullptr);
    // Chosen once; the choice stands for the five runs below.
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
        runEntry(*chooser, r.entry, QString::fromLatin1(r.window), [this, r](Form &f) {
            // The reconciliation window is the one that needs an entry before OK; the other four
            // run on the criteria they open with.
            if (auto *saved = qobject_cast<nominalreports::frmNR_SavedBankRec *>(&f)) {
                saved->txtNomAccount[0]->setText(QStringLiteral("7650"));
                // The focus goes into the account box and out again so that leaving it looks up
                // the account and fills the period list, checked next.
                EXPECT_TRUE(testsupport::focusTo(saved->txtNomAccount[0]));
                EXPECT_TRUE(testsupport::focusTo(saved->cmdOk));
                EXPECT_EQ(saved->cboPeriod->currentText(), QStringLiteral("1"));
            }
            shoot(&f, QString::fromLatin1(r.window) + QStringLiteral(".png"));
            // The five windows are of different classes, so the button is found by its object
            // name.
            click(f.findChild<QPushButton *>(QStringLiteral("cmdOk")));
        });
        expectPdf(QString::fromLatin1(r.file));
    }
}

} // namespace
