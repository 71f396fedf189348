// A user's way to the client reports in the running program: from the main window's task list the client
// report chooser, the matter details report of one matter in the preview, and from the preview its PDF file;
// a matter list the same way; and the client record window's Print, which previews the matter on view.
#include "ReportJourney.h"

#include "clients/windows/MatterViews.h"
#include "clients/windows/frmClientDetails.h"
#include "posting/BillPosting.h"
#include "posting/CostPayment.h"
#include "posting/CreditNote.h"
#include "reports/client/windows/frmCR_Bills.h"
#include "reports/client/windows/frmCR_MatterLists.h"
#include "reports/client/windows/frmCR_MatterStat.h"
#include "reports/client/windows/frmCR_Matters.h"
#include "reports/client/windows/frmClientReports.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using namespace shelltest;

namespace {

// The inserts in SetUp write this number out as a literal, so a change here must be made there
// too.
const QString kMatterNumber = QStringLiteral("SMI001001");

// SetUp gives one matter two ledger lines and opens the main window as a manager. Most tests then
// pick an entry in the chooser by its row and pass runEntry a function that fills in the report's
// window, while the record window tests queue that function with modals() before they print. The
// result is read from the preview, or from the file that was written.
class ClientReportsJourneyTest : public ReportJourneyTest
{
protected:
    void SetUp() override
    {
        ReportJourneyTest::SetUp();
        auto &db = common::DataConnection;
        db.execute(
            QStringLiteral("INSERT INTO FeeEarners (Code, Description) VALUES ('FE1', 'Anne Partner')"));
        db.execute(QStringLiteral("INSERT INTO Client_Details (Reference, First_Name, Last_Name, Partner) "
                                  "VALUES ('SMI001', 'John', 'Smith', 'FE1')"));
        db.execute(
            QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Fee_Earner, Description, Status, "
                           "Office_Bal, Client_Bal, Start_Date) VALUES ('SMI001001', 'SMI001', 'FE1', "
                           "'Purchase of 4 Elm Row', 'O', 1200000, 5000000, '2026-01-05')"));
        // The first line is client money in, 500000 cents or 5000.00, and the second an office
        // debit of 120000 cents or 1200.00. They lie on either side of 31 January, which the
        // statement test relies on.
        const struct
        {
            int number;
            const char *date, *type, *side;
            qint64 cents;
        } lines[] = {{1, "2026-01-06", "BR", "CC", 500000}, {2, "2026-02-01", "OI", "OD", 120000}};
        for (const auto &l : lines) {
            // Amounts are stored as whole numbers at 10,000 to the unit, so cents are multiplied
            // by 100: 500000 cents become 50000000, which the reports print as 5000.00.
            db.execute(
                QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Reference, Net, Vat, Number, "
                               "SubNumber) VALUES (?, 'Line', ?, 'REF', ?, 0, ?, 1)"),
                {QString::fromLatin1(l.date), QString::fromLatin1(l.type), l.cents * 100, l.number});
            // A ledger line has no matter of its own here. This row ties it to one through the
            // line's number and its SubNumber of 1, and adds the side it falls on.
            db.execute(QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit, "
                                      "TransDate) VALUES ('SMI001001', ?, 1, ?, ?)"),
                       {l.number, QString::fromLatin1(l.side), QString::fromLatin1(l.date)});
        }
        logIn(QStringLiteral("MANAGER"), allRights());
        showMain();
        leftOpen << QStringLiteral("frmClientReports");
        // Qt gives keyboard focus only within the active window, and the tests below move the
        // focus from box to box.
        ASSERT_TRUE(testsupport::showActive(main));
    }
};

TEST_F(ClientReportsJourneyTest, FromTheTaskListTheMatterDetailsPreviewAndItsPdf)
{
    auto *chooser = openReportsTask<clientreports::frmClientReports>(1);
    ASSERT_TRUE(chooser && chooser->isVisible()) << "the Reports task opens the client report chooser";
    // The tests choose entries by row number, such as 7, 23 or 30, so an entry added or removed
    // would shift them. This count shows such a change at once.
    ASSERT_EQ(chooser->lstRepList->count(), 33);

    // The function is handed over before the report's window opens, because that window is modal
    // and holds up the caller until it is closed.
    runEntry(*chooser, clientreports::frmClientReports::MatterDetailsEntry, QStringLiteral("frmCR_Matters"),
             [](Form &f) {
                 auto &w = static_cast<clientreports::frmCR_Matters &>(f);
                 // The matter is typed and the focus then moved on, since it is leaving the From
                 // box that fills the To box. Setting the text directly would not show this.
                 ASSERT_TRUE(testsupport::focusTo(w.txtMatterRef[0]));
                 testsupport::typeText(w.txtMatterRef[0], kMatterNumber);
                 ASSERT_TRUE(testsupport::focusTo(w.txtFeeEarner));
                 EXPECT_EQ(w.txtMatterRef[1]->text(), kMatterNumber) << "the To box takes the From matter";
                 click(w.cmdOk);
             });
    auto *preview = previewOf(QStringLiteral("Matter Details"));
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->cmdCSV->isEnabled()) << "the matter details have no CSV output";
    shootPreview(*preview, QStringLiteral("rep1-matter-details-preview.png"));

    // The PDF is asked for from the preview itself, so the preview has to be still open here.
    pdfFromPreview(*preview, QStringLiteral("Matter Details"), QStringLiteral("rep1-matter-details.pdf"));
}

TEST_F(ClientReportsJourneyTest, MattersByFeeEarnerInThePreviewAndItsPdf)
{
    auto *chooser = openReportsTask<clientreports::frmClientReports>(1);
    ASSERT_NE(chooser, nullptr);
    // Whether CSV is offered depends on the entry, so the row must be current before the button's
    // state is read.
    chooser->lstRepList->setCurrentRow(7);
    ASSERT_TRUE(chooser->optPrintType[reportout::ReportChooser::CsvFile]->isEnabled());
    runEntry(*chooser, 7, QStringLiteral("frmCR_MattersByFE"), [](Form &f) {
        auto &w = static_cast<clientreports::frmCR_MattersByFE &>(f);
        ASSERT_TRUE(testsupport::focusTo(w.txtFeeEarner[0]));
        testsupport::typeText(w.txtFeeEarner[0], QStringLiteral("FE1"));
        // Moving on to another box makes the window take in the fee earner's code before OK is
        // clicked.
        ASSERT_TRUE(testsupport::focusTo(w.txtCliRef));
        click(w.cmdOk);
    });
    auto *preview = shownPreview(QStringLiteral("Matters By Fee Earner"),
                                 QStringLiteral("rep2-matters-by-fee-earner-preview.png"));
    ASSERT_NE(preview, nullptr);

    pdfFromPreview(*preview, QStringLiteral("Matters By Fee Earner"),
                   QStringLiteral("rep2-matters-by-fee-earner.pdf"));
}

TEST_F(ClientReportsJourneyTest, AStatementInThePreviewAndItsCsvFile)
{
    // The text is put on the second line, dated 1 February, because that line falls after the
    // statement's date and is listed with its details. The first line goes into the opening
    // balance.
    common::DataConnection.execute(
        QStringLiteral("UPDATE Transactions SET Details = '=HYPERLINK(1)' WHERE Number = 2"));
    common::DataConnection.execute(
        QStringLiteral("INSERT INTO CompanyDetails (CompanyName, Address1, Phone, VatNumber) "
                       "VALUES ('Elm Row Solicitors', '4 Elm Row', '0131 555 0101', 'GB123')"));
    auto *chooser = openReportsTask<clientreports::frmClientReports>(1);
    ASSERT_NE(chooser, nullptr);
    chooser->lstRepList->setCurrentRow(30);
    ASSERT_TRUE(chooser->optPrintType[reportout::ReportChooser::CsvFile]->isEnabled());
    // Kept as one function because the report runs twice, once for each output, and both runs must
    // ask for the same statement.
    const auto statement = [](Form &f) {
        auto &w = static_cast<clientreports::frmCR_MatterStat &>(f);
        w.txtMatterRef[0]->setText(kMatterNumber);
        w.txtMatterRef[1]->setText(kMatterNumber);
        // The statement starts from this date. The 5000.00 received on 6 January comes before it
        // and so makes up the opening balance, while the line of 1 February comes after.
        w.txtDate->setText(QStringLiteral("31/01/2026"));
        click(w.cmdOk);
    };
    runEntry(*chooser, 30, QStringLiteral("frmCR_MatterStat"), statement);
    auto *preview =
        shownPreview(QStringLiteral("Matter Statement"), QStringLiteral("rep1-matter-statement-preview.png"));
    ASSERT_NE(preview, nullptr);

    // The output is chosen on the chooser before a report starts, so the CSV file needs a second
    // run and cannot be had from the preview that is already open.
    click(chooser->optPrintType[reportout::ReportChooser::CsvFile]);
    runEntry(*chooser, 30, QStringLiteral("frmCR_MatterStat"), statement);
    const QString text = csvText(QStringLiteral("Matter Statement"));
    EXPECT_TRUE(text.contains(QStringLiteral("\"Opening Balance\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"5000.00\""))) << "the client money held at the date";
    // The apostrophe put before the equals sign makes a spreadsheet show the cell as text where it
    // would otherwise work it out as a formula.
    EXPECT_TRUE(text.contains(QStringLiteral("\"'=HYPERLINK(1)\"")))
        << "a cell a spreadsheet would run stays text";
}

TEST_F(ClientReportsJourneyTest, TheRecordWindowsPrintButtonPreviewsTheMatterOnView)
{
    // The record window is opened without being told which client to show, so the current client
    // has to be set first.
    common::CurrentClientRef = QStringLiteral("SMI001");
    ASSERT_TRUE(shell::openWindow(QStringLiteral("frmClientDetails"), shell::OpenKind::Child));
    auto *record = Forms::find<clients::frmClientDetails>();
    ASSERT_TRUE(record && record->isVisible());
    // The tab is reached by a real click at the middle of its rectangle, so the page changes just
    // as it does for a user.
    QTabBar *bar = record->SSTab1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->tabRect(clients::frmClientDetails::TransactionsTab).center());
    clients::MatterViews *views = record->matterViews;
    // Confirms which matter is on view before printing, as the report's boxes are later compared
    // with the same number.
    ASSERT_EQ(views->labTransMatRef_0->text(), kMatterNumber);
    // Turns the running balances on in the ledger. The report's window must then open with its own
    // balance box ticked.
    click(views->cmdShowRunning);
    // The answer is queued before the click on Print, because that click does not return until the
    // report's window has been dealt with.
    modals().next(QStringLiteral("frmCR_Matters"), [](Form &f) {
        auto &w = static_cast<clientreports::frmCR_Matters &>(f);
        EXPECT_EQ(w.txtMatterRef[0]->text(), kMatterNumber);
        EXPECT_EQ(w.txtMatterRef[1]->text(), kMatterNumber);
        EXPECT_TRUE(w.chkShowBalance->isChecked()) << "the ledger's running balances were on";
        click(w.cmdOk);
    });
    click(views->cmdPrint);
    // Fails if the report's window never opened, in which case the checks inside the queued
    // function would not have run at all.
    modals().verifyAllUsed();
    auto *preview = previewOf(QStringLiteral("Matter Details"));
    ASSERT_NE(preview, nullptr);
    // The record window is closed as it would be when the program quits. The flag is shared by the
    // whole program, so it is put back at once and later tests do not run as if the program were
    // closing.
    common::QuitRequested = true;
    record->unload();
    common::QuitRequested = false;
}

TEST_F(ClientReportsJourneyTest, TheRecordWindowsPrintPreviewsTheMatterOnView)
{
    modals().next(QStringLiteral("frmCR_Matters"), [](Form &f) {
        auto &w = static_cast<clientreports::frmCR_Matters &>(f);
        EXPECT_EQ(w.txtMatterRef[0]->text(), kMatterNumber);
        EXPECT_EQ(w.txtMatterRef[1]->text(), kMatterNumber);
        EXPECT_TRUE(w.chkIncTransactions->isChecked());
        // This follows the false passed to printMatterDetails below. The button test above covers
        // the other case, where the balances are on.
        EXPECT_FALSE(w.chkShowBalance->isChecked());
        click(w.cmdOk);
    });
    // Called directly, without a record window, to show that the matter's number and the balance
    // choice are all that the print needs.
    clientreports::frmClientReports::printMatterDetails(kMatterNumber, false);
    modals().verifyAllUsed();
    auto *chooser = Forms::find<clientreports::frmClientReports>();
    ASSERT_NE(chooser, nullptr);
    // The print goes through the chooser, which stays loaded with the matter details as its
    // current entry.
    EXPECT_EQ(chooser->lstRepList->currentRow(), clientreports::frmClientReports::MatterDetailsEntry);
    ASSERT_TRUE(Forms::isLoaded<reportout::frmPrintPreview>());
}

// The ledger card is the record's to print: a user who may view the record but run no report prints it all
// the same, though the chooser itself is refused to that user.
TEST_F(ClientReportsJourneyTest, TheRecordsPrintNeedsOnlyTheRecordsRight)
{
    // Only these two rights are given. Logging in again replaces the manager from SetUp, so the
    // rest of the test runs with the smaller set.
    common::Rights viewer;
    viewer.ClientLedger = viewer.CliViewRec = true;
    logIn(QStringLiteral("ANN"), viewer);
    // Each refusal shows one message, and its answer must be waiting before the call that brings
    // it up. That is why the same answer is queued again for the second attempt.
    messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this task."));
    EXPECT_FALSE(shell::openWindow(QStringLiteral("frmClientReports"), shell::OpenKind::Child));
    messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this task."));
    // Asks the chooser itself to show, past openWindow, so the right is seen to be checked on this
    // path as well.
    EXPECT_FALSE(Forms::instance<clientreports::frmClientReports>()->showModeless());
    messages().verifyAllUsed();
    // Clears away forms that still wait to be deleted, so the print below does not meet the
    // chooser that was just refused.
    Forms::deleteWaiting();

    modals().next(QStringLiteral("frmCR_Matters"), [](Form &f) {
        auto &w = static_cast<clientreports::frmCR_Matters &>(f);
        EXPECT_EQ(w.txtMatterRef[0]->text(), kMatterNumber);
        click(w.cmdOk);
    });
    clientreports::frmClientReports::printMatterDetails(kMatterNumber, false);
    modals().verifyAllUsed();
    ASSERT_TRUE(Forms::isLoaded<reportout::frmPrintPreview>());
}

TEST_F(ClientReportsJourneyTest, AllBillsByFeeEarnerInThePreviewAndItsCsvFile)
{
    // A bill of 1000.00 and 200.00 VAT, 1200.00 in all. Later figures are worked out from these
    // amounts, so a change here alters the expected rows further down.
    posting::BillEntry bill;
    bill.matter = kMatterNumber;
    bill.date = QDate(2026, 3, 2);
    bill.reference = QStringLiteral("INV1");
    bill.details = QStringLiteral("Conveyancing fees");
    bill.vatCode = QStringLiteral("1");
    bill.costsNet = platform::runtime::Currency::fromUnits(1000);
    bill.costsVat = platform::runtime::Currency::fromUnits(200);
    // The two lines written above took numbers the counter did not hand out.
    common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET TransNumber = 10"));
    const posting::BillResult posted = posting::Post_Bill(bill);
    ASSERT_TRUE(posted.committed()) << posted.reason.toStdString();
    // 120.00 of the costs credited back, 600.00 of them paid, as the posters write them.
    const posting::LineLink costs{posted.transNumber, 1};
    posting::CreditNoteEntry note;
    note.matter = kMatterNumber;
    note.billNumber = posted.billNumber;
    note.date = QDate(2026, 3, 3);
    note.reference = QStringLiteral("CN1");
    note.details = QStringLiteral("Credit note");
    // The amount includes VAT: 120.00 is 100.00 net and 20.00 VAT, which is how the report shows
    // it below.
    note.items = {{costs, platform::runtime::Currency::fromUnits(120)}};
    const posting::CreditNoteResult credited = posting::Post_Credit_Note(note);
    ASSERT_TRUE(credited.committed()) << credited.reason.toStdString();
    posting::CostPaymentEntry payment;
    payment.matter = kMatterNumber;
    payment.billNumber = posted.billNumber;
    payment.date = QDate(2026, 3, 4);
    payment.reference = QStringLiteral("RCPT");
    payment.details = QStringLiteral("Cost Payment");
    payment.officeBank = QStringLiteral("7650");
    payment.items = {{costs, platform::runtime::Currency::fromUnits(600)}};
    // The payment names this bank account, so the nominal has to exist before the payment is
    // posted.
    common::DataConnection.execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, "
                                                  "BankAccount) VALUES ('7650', 'Office Bank', 'G', 1)"));
    const posting::CostPaymentResult paid = posting::Post_Cost_Payment(payment);
    ASSERT_TRUE(paid.committed()) << paid.reason.toStdString();

    auto *chooser = openReportsTask<clientreports::frmClientReports>(1);
    ASSERT_NE(chooser, nullptr);
    chooser->lstRepList->setCurrentRow(23);
    // The code is typed in lower case, yet the report's total line must read FE1, so the window
    // has to match it whatever the case. The two boxes are ticked so that client names and credit
    // notes appear in the rows.
    const auto byFeeEarner = [](Form &f) {
        auto &w = static_cast<clientreports::frmCR_BillsFeeEarner &>(f);
        ASSERT_TRUE(testsupport::focusTo(w.txtCode));
        testsupport::typeText(w.txtCode, QStringLiteral("fe1"));
        // Takes the focus off the code box so that the code is checked before anything else is
        // chosen.
        ASSERT_TRUE(testsupport::focusTo(w.chkClientName));
        click(w.chkClientName);
        click(w.chkIncCNotes);
        click(w.cmdOk);
    };
    runEntry(*chooser, 23, QStringLiteral("frmCR_BillsFeeEarner"), byFeeEarner);
    auto *preview = shownPreview(QStringLiteral("All Bills By Fee Earner"),
                                 QStringLiteral("billrep-all-bills-by-fee-earner-preview.png"));
    ASSERT_NE(preview, nullptr);

    click(chooser->optPrintType[reportout::ReportChooser::CsvFile]);
    runEntry(*chooser, 23, QStringLiteral("frmCR_BillsFeeEarner"), byFeeEarner);
    const QString text = csvText(QStringLiteral("All Bills By Fee Earner"));
    EXPECT_TRUE(text.contains(QStringLiteral("\"John Smith\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"1200.00\""))) << "the bill's total";
    // A credit note is printed with its signs turned, so that the group's total falls by it.
    EXPECT_TRUE(text.contains(QStringLiteral("\"-100.00\",\"-20.00\",\"-120.00\""))) << "the credit note";
    EXPECT_TRUE(text.contains(QStringLiteral("\"Tot. for FE1 Anne Partner\"")));
    // Net is 1000.00 less 100.00, VAT 200.00 less 20.00, and the total 1200.00 less 120.00, or
    // 1080.00. Taking off the 600.00 paid leaves 480.00 outstanding.
    EXPECT_TRUE(text.contains(QStringLiteral("\"900.00\",\"180.00\",\"1080.00\",\"480.00\"")))
        << "the group less the credit note; the outstanding after both";

    // The payment, split by what it paid of the bill's lines.
    runEntry(*chooser, 26, QStringLiteral("frmCR_CostPaymentsFE"), [](Form &f) {
        // The chooser is still set to CSV from the run above, so this report goes to a file
        // without choosing the output again.
        auto &w = static_cast<clientreports::frmCR_CostPaymentsFE &>(f);
        click(w.chkBreakdown);
        click(w.cmdOk);
    });
    const QString split = csvText(QStringLiteral("Cost Payments By Fee Earner"));
    // The 600.00 is half of the 1200.00 billed, so it is split as half of each part: 500.00 of
    // costs and 100.00 of VAT.
    EXPECT_TRUE(split.contains(QStringLiteral("\"500.00\",\"0.00\",\"100.00\",\"600.00\"")))
        << split.toStdString();

    // The outstanding bills, aged, as a PDF file to look at.
    click(chooser->optPrintType[reportout::ReportChooser::PdfFile]);
    // The row number picks the report and the window's name confirms it, so a shift in the list is
    // noticed here too.
    runEntry(*chooser, 21, QStringLiteral("frmCR_Outstanding"),
             [](Form &f) { click(static_cast<clientreports::frmCR_Outstanding &>(f).cmdOk); });
    expectPdf(QStringLiteral("Outstanding Bills"), QStringLiteral("billrep-outstanding-bills.pdf"));
}

} // namespace
