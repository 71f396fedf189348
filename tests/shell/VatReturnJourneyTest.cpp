// A user's way to the VAT return in the running program: from the main window's nominal tasks the
// report chooser, the VAT Return entry (no CSV output), its window, the return in the preview and its
// PDF file; and the bank reconciliation statement the same way.
#include "ReportJourney.h"

#include "nominal/windows/frmBankRec.h"
#include "reports/nominal/windows/frmNR_BankRec.h"
#include "reports/nominal/windows/frmNR_VatReturn.h"
#include "reports/nominal/windows/frmNominalReports.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace shelltest;

namespace {

// Takes the VAT return and the bank reconciliation statement from the main window's nominal tasks
// to the preview and to PDF, and prints the statement once from the reconciliation window itself.
// SetUp replaces the periods, the VAT rate and the bank account with known rows before the program
// starts, so the captions and the page count are fixed. Two tests go through the report chooser
// and runEntry. The third queues its answers and the modal window before the click that needs
// them.
class VatReturnJourneyTest : public ReportJourneyTest
{
protected:
    void SetUp() override
    {
        ReportJourneyTest::SetUp();
        auto &db = common::DataConnection;
        // The current period decides what the tests expect later: the return opens with periods 1
        // to 2, and the statement is headed Period 2.
        db.execute(QStringLiteral("UPDATE SystemSettings SET VatType = 'I', CurrentPeriod = 2"));
        db.execute(QStringLiteral("DELETE FROM PeriodicDetails"));
        // The numbers mark where the periods divide: transactions 2 and 3 lie between 1 and 5,
        // while 6 and 7 come after 5. The lines below therefore fall on both sides of a period
        // end.
        db.execute(
            QStringLiteral("INSERT INTO PeriodicDetails (PeriodNumber, TransNumber) VALUES (0, 1), (1, 5)"));
        // Rows with the same code are deleted before the insert, so that the rate, and the bank
        // account below, hold these values whatever the practice came with.
        db.execute(QStringLiteral("DELETE FROM VAT_Rates WHERE Code = 1"));
        db.execute(
            QStringLiteral("INSERT INTO VAT_Rates (Code, Details, Rate) VALUES (1, 'Standard', 0.23)"));
        db.execute(QStringLiteral("DELETE FROM Nominal WHERE Code = '7650'"));
        // Stored in ten-thousandths, 15000000 is a balance of 1,500.00.
        db.execute(QStringLiteral("INSERT INTO Nominal (Code, Description, Balance, BankAccount, TransType) "
                                  "VALUES ('7650', 'Office Bank', 15000000, 1, 'G')"));
        // Net and VAT are in cents and keep to the 0.23 rate: 100000 is 1,000.00 and its 23000 is
        // 230.00; 5000 is 50.00 and its 1150 is 11.50. Two lines belong to a matter and two have
        // none.
        const struct
        {
            int number;
            const char *type, *code;
            qint64 net, vat;
            const char *matter, *side;
            int bill;
        } lines[] = {{2, "CI", "1", 100000, 23000, "SMI001001", "OD", 1},
                     {3, "BR", "1", 20000, 4600, "SMI001001", "OC", 0},
                     {6, "BP", "1", 5000, 1150, nullptr, nullptr, 0},
                     {7, "SI", "1", 40000, 9200, nullptr, nullptr, 0}};
        for (const auto &l : lines) {
            db.execute(QStringLiteral(
                           "INSERT INTO Transactions (Date, Details, Type, Reference, VatCode, Net, "
                           "Vat, Number, SubNumber) VALUES ('2026-05-02', 'Line', ?, 'REF', ?, ?, ?, ?, 1)"),
                       {QString::fromLatin1(l.type), QString::fromLatin1(l.code), l.net * 100, l.vat * 100,
                        l.number});
            // A line without a matter is entered in Transactions only. Where there is one, the
            // link uses the transaction's number and sub-number 1.
            if (l.matter)
                db.execute(
                    QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit, "
                                   "BillNumber, TransDate) VALUES (?, ?, 1, ?, ?, '2026-05-02')"),
                    {QString::fromLatin1(l.matter), l.number, QString::fromLatin1(l.side), l.bill});
        }
        // One unreconciled item of 50.00 on the bank account gives the reconciliation window a row
        // to tick.
        db.execute(QStringLiteral("INSERT INTO BankRec (BankCode, Ref, Amount, Type, Date, Reconciled) "
                                  "VALUES ('7650', 'CHQ100', 500000, 'C', '2026-05-03', 0)"));
        logIn(QStringLiteral("MANAGER"), allRights());
        // The settings are loaded after the update at the top and before the main window is shown,
        // so the program works with the period set here.
        common::Load_System_Settings();
        showMain();
        ASSERT_TRUE(testsupport::showActive(main));
        leftOpen << QStringLiteral("frmNominalReports");
    }
    // The chooser can be null if the task did not open it; the tests assert it before use.
    nominalreports::frmNominalReports *openChooser()
    {
        return openReportsTask<nominalreports::frmNominalReports>(3);
    }
};

// Checks the chooser's handling of a report that has no CSV output, then the window's opening
// periods, the preview and the PDF.
TEST_F(VatReturnJourneyTest, FromTheNominalTasksTheVatReturnPreviewAndItsPdf)
{
    auto *chooser = openChooser();
    ASSERT_TRUE(chooser && chooser->isVisible()) << "the Reports task opens the nominal report chooser";
    // CSV is chosen first on purpose: selecting the VAT return must then disable it and move the
    // choice to the preview. Starting from the preview would not show that change.
    chooser->optPrintType[reportout::ReportChooser::CsvFile]->click();
    chooser->lstRepList->setCurrentRow(nominalreports::frmNominalReports::VatReturnEntry);
    EXPECT_FALSE(chooser->optPrintType[reportout::ReportChooser::CsvFile]->isEnabled());
    EXPECT_TRUE(chooser->optPrintType[reportout::ReportChooser::Preview]->isChecked());
    runEntry(*chooser, nominalreports::frmNominalReports::VatReturnEntry, QStringLiteral("frmNR_VatReturn"),
             [this](Form &f) {
                 auto &w = static_cast<nominalreports::frmNR_VatReturn &>(f);
                 EXPECT_EQ(w.windowTitle(), QStringLiteral("Vat Return"));
                 // The range opens from period 1 to the current period 2, and OK is pressed
                 // without changing it.
                 EXPECT_EQ(w.txtPeriod[0]->text(), QStringLiteral("1"));
                 EXPECT_EQ(w.txtPeriod[1]->text(), QStringLiteral("2"));
                 shoot(&w, QStringLiteral("vat1-window.png"));
                 click(w.cmdOk);
             });
    auto *preview = previewOf(QStringLiteral("Vat Return"));
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->cmdCSV->isEnabled()) << "the VAT return has no CSV output";
    EXPECT_EQ(preview->MaxPage, 6);
    shootPreview(*preview, QStringLiteral("vat2-preview.png"));
    // The last page holds the summary, so the preview is moved there before the picture is taken.
    click(preview->cmdLastPage);
    shoot(preview, QStringLiteral("vat3-summary.png"));

    pdfFromPreview(*preview, QStringLiteral("Vat Return"), QStringLiteral("vat-return.pdf"));
}

// The statement is run with the criteria its window opens with.
TEST_F(VatReturnJourneyTest, TheBankReconciliationStatementInThePreview)
{
    auto *chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    runEntry(*chooser, nominalreports::frmNominalReports::BankRecEntry, QStringLiteral("frmNR_BankRec"),
             [](Form &f) { click(static_cast<nominalreports::frmNR_BankRec &>(f).cmdOk); });
    // The name has to match to the letter, including its runs of spaces, as the PDF below is
    // looked for under the same name.
    auto *preview = shownPreview(QStringLiteral("Bank Reconciliation  -   Period 2"),
                                 QStringLiteral("bankrec-preview.png"));
    ASSERT_NE(preview, nullptr);
    pdfFromPreview(*preview, QStringLiteral("Bank Reconciliation  -   Period 2"),
                   QStringLiteral("bank-rec.pdf"));
}

// Prints from the reconciliation itself, without the chooser: ticking an item and updating must
// lead to the statement for that same account.
TEST_F(VatReturnJourneyTest, TheReconciliationWindowPrintsTheAccountJustReconciled)
{
    main->CurrentModule = shell::Nominal;
    // The task list is built before a row is selected, since row 5 is a row of the nominal list.
    main->Build_Task_List(shell::Nominal);
    main->lsvSubmenu->setCurrentRow(5);
    // The click handler is called directly, with no mouse event behind it, so the flag is set by
    // hand beforehand.
    main->LeftButtonPressed = true;
    main->lsvSubmenu_Click();
    auto *rec = Forms::find<nominal::frmBankRec>();
    ASSERT_TRUE(rec && rec->isVisible()) << "the Bank Rec. task opens the reconciliation";
    ASSERT_TRUE(testsupport::focusTo(rec->txtBankAccount));
    testsupport::typeText(rec->txtBankAccount, QStringLiteral("7650"));
    // Leaving the account box and then the type box lets the window take in the account before the
    // list is looked at.
    ASSERT_TRUE(testsupport::focusTo(rec->cboRecType));
    ASSERT_TRUE(testsupport::focusTo(rec->txtTransRef));
    ASSERT_GE(rec->lsvBankRec->topLevelItemCount(), 1);
    // Ticks the first item of the list, so that the update has something to reconcile.
    rec->lsvBankRec->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // Both questions come up during the update click, so the answers are queued first: no to the
    // copy, yes to the print, which is what opens the criteria window.
    messages().answer(MsgResult::vbNo, QStringLiteral("Do you want to save a copy"));
    messages().answer(MsgResult::vbYes, QStringLiteral("Do you want to print the bank reconciliation"));
    modals().next(QStringLiteral("frmNR_BankRec"), [](Form &f) {
        auto &w = static_cast<nominalreports::frmNR_BankRec &>(f);
        EXPECT_EQ(w.PrintType, 2);
        // Both ends of the account range must already hold 7650, so the statement is limited to
        // the account just reconciled.
        for (const char *box : {"txtNomAccount_0", "txtNomAccount_1"})
            EXPECT_EQ(w.findChild<QLineEdit *>(QString::fromLatin1(box))->text(), QStringLiteral("7650"));
        click(w.cmdOk);
    });
    click(rec->cmdUpdate);
    // The checks above run only if the window came up; this makes its absence a failure.
    modals().verifyAllUsed();
    auto *preview = previewOf(QStringLiteral("Bank Reconciliation 7650 - 7650  Period 2"));
    ASSERT_NE(preview, nullptr);
    // The reconciliation window is not among the names in leftOpen, so the test closes it itself.
    rec->unload();
}

} // namespace
