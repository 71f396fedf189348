// Invoice production in the running program: MANAGER issues a bill from the clients module with "Create
// Invoice" ticked, and the bill gets its invoice; from the Tools menu the invoice is reworded and given a
// closing line, previewed on the chosen printer, written to a PDF file (which marks it printed) and printed
// again in a batch of all documents on the program's printer.
#include "ShellFixture.h"

#include "billing/windows/frmIssueCosts.h"
#include "cheques/windows/frmChequeSelect.h"
#include "clients/windows/MatterViews.h"
#include "clients/windows/frmClientDetails.h"
#include "clients/windows/frmClients.h"
#include "invoices/InvoiceRecords.h"
#include "invoices/windows/frmInvoicePrinting.h"
#include "invoices/windows/frmInvoiceSetup.h"
#include "platform/printer/Printer.h"
#include "posting/BillFixture.h"
#include "reportout/OutputFolders.h"
#include "reportout/windows/frmPrintPreview.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace shelltest;
using namespace testsupport;
using billing::frmIssueCosts;
using billtest::cents;

namespace {

// This matter number ties the stages together. SetUp inserts it, the bill is typed against it, the
// invoice is loaded by it with bill number 1, and the report name "Invoices\JON001001(1) Invoice"
// spells it out again. Changing it means changing those literals and the client reference JON001
// too.
const QString kInvoicedMatter = QStringLiteral("JON001001");

// The fixture prepares a practice with one client, one matter and one unbilled outlay, then starts
// the program as MANAGER. Its single test is one long journey in which a stage works on what the
// stage before it left in the database, so the stages cannot be reordered.
class InvoicesJourneyTest : public ShellTest
{
protected:
    // The settings and rows go in before startAsManager, so the program finds them from its first
    // moment. The base set-up and the practice must come first, because the statements after them
    // run on common::DataConnection.
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        platform::db::Connection &conn = common::DataConnection;
        // A rate of 0.2 agrees with the outlay added further down, which carries cents(2400) on
        // cents(12000).
        conn.execute(QStringLiteral("UPDATE Vat_Rates SET Rate = 0.2 WHERE Code = 1"));
        // The test does not tick the invoice box itself, so the tick it expects on the bill rests
        // on this setting.
        conn.execute(QStringLiteral("UPDATE Settings1 SET CreateInvoice = 1"));
        conn.execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) "
                                    "VALUES ('7650', 'Office Bank', 'G', 1)"));
        conn.execute(QStringLiteral("INSERT INTO Client_Details (Reference, Title, First_Name, Last_Name, "
                                    "Address1) VALUES ('JON001', 'Mrs', 'Mary', 'Jones', '4 Mill Lane')"));
        conn.execute(QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Fee_Earner, Description, "
                                    "Status) VALUES (?, 'JON001', 'FE1', 'Sale of 2 Mill Lane', 'O')"),
                     {kInvoicedMatter});
        // This is the one row the bill's outlay list should offer, and its text must come back as
        // the first invoice item.
        billtest::addOutlay(conn, kInvoicedMatter, QDate(2026, 6, 10), cents(12000), cents(2400),
                            QStringLiteral("Land Registry fee"));
        // The program's printer is pointed at a file in the test's own folder, so a print can be
        // proved by the file's size.
        printerFile = tempFile(QStringLiteral("office-printer.pdf"));
        platform::printer::setCurrentPdfPrinter(printerFile);
        startAsManager();
    }

    // Messages are verified first, so a scripted answer that was not asked for fails the test. The
    // windows then close as at quitting, before the base class takes its own part down.
    void TearDown() override
    {
        messages().verifyAllUsed();
        unloadAsAtQuit();
        ShellTest::TearDown();
    }

    // With one invoice in the table the sum is simply its Printed flag, 0 or 1. On an empty table
    // SUM gives NULL, which toInt turns into 0, so a zero proves nothing about an invoice being
    // there.
    static int printedCount()
    {
        return common::DataConnection.scalar(QStringLiteral("SELECT SUM(Printed) FROM InvoiceHeader"))
            .toInt();
    }

    QString printerFile;
};

TEST_F(InvoicesJourneyTest, ABillIssuedGetsItsInvoiceWhichIsEditedPreviewedWrittenAndBatchPrinted)
{
    // The bill, from the clients module's Issue Costs button.
    auto *module = openModule<clients::frmClients>(shell::Clients);
    ASSERT_TRUE(module && module->isVisible());
    click(module->cmdIssueCosts);
    auto *bill = Forms::find<frmIssueCosts>();
    ASSERT_TRUE(bill && bill->isVisible());
    ASSERT_TRUE(focusTo(bill->txtTrans));
    typeText(bill->txtTrans, kInvoicedMatter);
    ASSERT_TRUE(focusTo(bill->txtTransDate));
    // The list is read after focus has moved on from the matter number to the date, as it would
    // when a user works through the form.
    ASSERT_EQ(bill->lsvDisbList->topLevelItemCount(), 1);
    bill->lsvDisbList->topLevelItem(0)->setCheckState(0, Qt::Checked);
    ASSERT_TRUE(focusTo(bill->txtTransNet));
    // Selecting the text first makes the typed 500 replace what the box holds instead of joining
    // it.
    bill->txtTransNet->selectAll();
    typeText(bill->txtTransNet, QStringLiteral("500"));
    // The two VAT boxes are entered without typing, so the form's own values stand.
    ASSERT_TRUE(focusTo(bill->txtVatCode));
    ASSERT_TRUE(focusTo(bill->txtTransVat));
    EXPECT_TRUE(bill->chkCreateInvoice->isChecked()) << "the practice makes invoices";
    click(bill->cmdUpdateLedgers);
    // The invoice is read back from its records, not from a window. Its key is the matter with
    // bill number 1, the first bill in this fresh practice.
    std::optional<invoices::Document> invoice =
        invoices::Load_Document(invoices::DocumentKey{kInvoicedMatter, 1});
    ASSERT_TRUE(invoice.has_value()) << "the bill got its invoice";
    // The ticked outlay comes first and the costs second: the 500 typed in the net box is
    // cents(50000) under type CI.
    ASSERT_EQ(invoice->items.size(), 2);
    EXPECT_EQ(invoice->items[0].details, QStringLiteral("Land Registry fee"));
    EXPECT_EQ(invoice->items[1].transType, QStringLiteral("CI"));
    EXPECT_EQ(invoice->items[1].net, cents(50000));
    bill->unload();
    module->unload();

    // Reworded in the setup window of the Tools menu.
    main->chooseMenuEntry(QStringLiteral("mnuToolsInvoiceSetup"));
    auto *setup = Forms::find<invoices::frmInvoiceSetup>();
    ASSERT_TRUE(setup && setup->isVisible());
    ASSERT_TRUE(focusTo(setup->txtMatter));
    typeText(setup->txtMatter, kInvoicedMatter);
    // Typing the matter alone should bring up bill number 1, before that box has had the focus.
    EXPECT_EQ(setup->txtBillNumber->text(), QStringLiteral("1"));
    ASSERT_TRUE(focusTo(setup->txtBillNumber));
    // Tabbing out of the bill number is the step after which the window must hold the document.
    testsupport::tab();
    ASSERT_TRUE(setup->document().has_value());
    EXPECT_EQ(setup->txtName->text(), QStringLiteral("Mrs Mary Jones"));
    // The name is set directly in the box. That it was saved is shown later, when the document is
    // loaded again after the PDF step.
    setup->txtName->setText(QStringLiteral("Mrs M. Jones"));
    click(setup->cmdAddItem);
    click(setup->optPosition[1]);
    typeText(setup->txtItemDetail, QStringLiteral("Payable within 30 days"));
    click(setup->cmdUpdate);
    // Two items came from the bill and the closing line makes three.
    ASSERT_EQ(setup->DataGrid1->topLevelItemCount(), 3);

    // Previewed on the printer chosen: nothing is marked.
    modals().next(QStringLiteral("frmChequeSelect"),
                  [](platform::ui::Form &f) { click(static_cast<cheques::frmChequeSelect &>(f).cmdOk); });
    // The printer choice was queued beforehand because the chooser is modal: the click does not
    // return until it has been answered.
    click(setup->cmdPrint);
    auto *preview = Forms::find<reportout::frmPrintPreview>();
    ASSERT_TRUE(preview && preview->isVisible());
    EXPECT_EQ(preview->MaxPage, 1);
    EXPECT_EQ(printedCount(), 0);
    // The preview has to go, because a later step takes the absence of a preview window as proof
    // that none was opened.
    preview->unload();

    // Written to its PDF file, which marks it printed.
    messages().answer(platform::ui::MsgResult::vbNo, QStringLiteral("Your PDF file is located at:-"));
    click(setup->cmdPDF);
    const QString pdf =
        reportout::pdfFilePath(QStringLiteral("MANAGER"), QStringLiteral("Invoices\\JON001001(1) Invoice"));
    EXPECT_TRUE(QFileInfo(pdf).size() > 0) << pdf.toStdString();
    EXPECT_EQ(printedCount(), 1);
    EXPECT_EQ(invoices::Load_Document(invoices::DocumentKey{kInvoicedMatter, 1})->header.name,
              QStringLiteral("Mrs M. Jones"));
    setup->unload();

    // Printed again with the batch, on the program's printer.
    main->chooseMenuEntry(QStringLiteral("mnuToolsInvoiceExisting"));
    auto *batch = Forms::find<invoices::frmInvoicePrinting>();
    ASSERT_TRUE(batch && batch->isVisible());
    click(batch->optListType[1]);
    ASSERT_EQ(batch->lsvInvoiceList->topLevelItemCount(), 1);
    // The list shows the mark that writing the PDF made.
    EXPECT_EQ(batch->lsvInvoiceList->topLevelItem(0)->text(6), QStringLiteral("Yes"));
    batch->lsvInvoiceList->topLevelItem(0)->setCheckState(0, Qt::Checked);
    click(batch->optPrintType[0]);
    click(batch->cmdPriSelected);
    EXPECT_TRUE(QFileInfo(printerFile).size() > 0) << "the printer got the invoice";
    batch->unload();

    // The matter record's Bills tab previews the bill's printed invoice and marks nothing more.
    common::DataConnection.execute(QStringLiteral("UPDATE InvoiceHeader SET Printed = 0"));
    // The client record takes its client from this global, since openWindow is given just a window
    // name and a kind, so it must be set before the call.
    common::CurrentClientRef = QStringLiteral("JON001");
    ASSERT_TRUE(shell::openWindow(QStringLiteral("frmClientDetails"), shell::OpenKind::Child));
    auto *record = Forms::find<clients::frmClientDetails>();
    ASSERT_TRUE(record && record->isVisible());
    QTabBar *bar = record->SSTab1->tabBar();
    // A real mouse click in the middle of the tab takes the route a user's click would, with the
    // page change it causes.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->tabRect(clients::frmClientDetails::BillsTab).center());
    clients::MatterViews *views = record->matterViews;
    ASSERT_EQ(views->labTransMatRef_1->text(), kInvoicedMatter);
    ASSERT_GE(views->lsvBillList->topLevelItemCount(), 1);
    // The list's click handler is called directly. It sets SelectedBill, which the View Bill
    // button then works from.
    views->lsvBillList_ItemClick(views->lsvBillList->topLevelItem(0));
    ASSERT_EQ(views->SelectedBill, 1);
    messages().answer(platform::ui::MsgResult::vbOK,
                      QStringLiteral("No invoice has been printed for this bill yet."));
    click(views->cmdViewBill);
    // Verifying here ties the refusal to this click, before the flag is put back and the same
    // button is pressed again.
    messages().verifyAllUsed();
    EXPECT_EQ(Forms::find<reportout::frmPrintPreview>(), nullptr);
    common::DataConnection.execute(QStringLiteral("UPDATE InvoiceHeader SET Printed = 1"));
    // The bill is still selected, so the flag is the one thing that differs from the refused
    // click.
    click(views->cmdViewBill);
    preview = Forms::find<reportout::frmPrintPreview>();
    ASSERT_TRUE(preview && preview->isVisible()) << "the printed invoice is previewed";
    EXPECT_EQ(preview->ReportName, QStringLiteral("Invoices\\JON001001(1) Invoice"));
    EXPECT_EQ(preview->MaxPage, 1);
    EXPECT_FALSE(preview->AllowCSV);
    EXPECT_EQ(printedCount(), 1);
}

} // namespace
