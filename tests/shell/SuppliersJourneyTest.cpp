// A user's way through the suppliers module in the running program: MANAGER opens the module from the main
// window, adds a supplier in the record window, sees it in the module's list and previews the supplier
// balances report from the module's Reports button; a supplier is invoiced to a matter and to a nominal
// account, paid with allocation and the payment refunded, the ledgers checked after each. A second way adds
// the supplier in the record window, credits it, pays it twice with allocation, cancels one payment and takes
// a refund, then reads the balances, the aged analysis and the payments to third parties from the chooser.
#include "ShellFixture.h"

#include "platform/os/Clock.h"
#include "posting/LedgerInvariant.h"
#include "posting/SupplierBatchPoster.h"
#include "reportout/OutputFolders.h"
#include "reportout/windows/frmPrintPreview.h"
#include "suppliers/windows/frmCancelCreditorPayment.h"
#include "suppliers/windows/frmCreditorAllocPayment.h"
#include "suppliers/windows/frmCreditorCredit.h"
#include "suppliers/windows/frmCreditorDetails.h"
#include "suppliers/windows/frmCreditorInvoice.h"
#include "suppliers/windows/frmCreditorReports.h"
#include "suppliers/windows/frmCreditors.h"
#include "suppliers/windows/frmSR_AgedSupplier.h"
#include "suppliers/windows/frmSR_S239Returns.h"
#include "suppliers/windows/frmSR_SupplierDetails.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <functional>

using namespace shelltest;
using namespace testsupport;
using suppliers::frmCreditorDetails;
using suppliers::frmCreditors;

namespace {

// Drives the real windows of the suppliers module by typing and clicking, then reads the database,
// the CSV files and the window texts to see what each step did. The fixture gives every test a
// fresh practice with MANAGER at the main window, and setUpLedger adds the accounts, client and
// matter that postings need. The helpers cover one window each: postRow the invoice and
// credit-note batches, cancelOrRefund the receipts, runReport the report chooser. Within a test
// the steps build on each other, so each expected balance is the running total of the postings
// before it. An amount changed early shifts the figures after it.
class SuppliersJourneyTest : public ShellTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the practice, then MANAGER's start. The tests use main
        // straight away, so it must be in place when this method ends.
        ShellTest::SetUp();
        setUpPractice();
        startAsManager();
    }
    void TearDown() override
    {
        // Windows are unloaded before the base tear-down, with the ledger named after the windows
        // opened from it. A test need not have opened them all, but a window newly used by a test
        // belongs in this list.
        unloadAsAtQuit({"frmPrintPreview", "frmCreditorReports", "frmCreditorDetails", "frmCreditorInvoice",
                        "frmCreditorCredit", "frmCreditorAllocPayment", "frmCancelCreditorPayment",
                        "frmCreditors"});
        ShellTest::TearDown();
    }
    // Pictures go to the test's own folder, or where TOLVANE_SHOTS_DIR says.
    QString shot(const QString &name) const
    {
        const QString dir = qEnvironmentVariable("TOLVANE_SHOTS_DIR");
        return dir.isEmpty() ? tempFile(name) : dir + QLatin1Char('/') + name;
    }
    // Rights of the ledger, a supplier, a matter, the office bank and the stationery account.
    void setUpLedger(bool withSupplier = true)
    {
        platform::db::Connection &conn = common::DataConnection;
        // At 20% a gross of 120.00 splits into 100.00 net and 20.00 VAT, and 60.00 into 50.00 and
        // 10.00. The expected figures of the posting tests rest on this rate.
        conn.execute(QStringLiteral("UPDATE Vat_Rates SET Rate = 0.2 WHERE Code = 1"));
        // 7650 is marked as a bank account, and the payments and refunds are entered against it.
        // 1220 is the ordinary account that nominal invoices and the credit note are charged to.
        conn.execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) VALUES "
                                    "('7650', 'Office Bank', 'G', 1), ('1220', 'Printing and Stationery', "
                                    "'N', 0)"));
        conn.execute(QStringLiteral("INSERT INTO Client_Details (Reference, First_Name, Last_Name) VALUES "
                                    "('SMI001', 'Jo', 'Smith')"));
        // The matter starts with zero balances, so its Office_Bal after one invoice is exactly
        // that invoice's net amount.
        conn.execute(
            QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Fee_Earner, Description, "
                           "Status, Office_Bal, Client_Bal, Time_Bal) VALUES ('SMI001001', 'SMI001', 'FE1', "
                           "'Purchase of 4 High Street', 'O', 0, 0, 0)"));
        // The type typed into the supplier record must exist here, because its description is
        // expected beside the box and again in the third-party report.
        conn.execute(QStringLiteral("INSERT INTO CreditorTypes (Code, Description) VALUES ('SE', "
                                    "'Property searches')"));
        // Left out when the test adds ACM001 through the record window itself. The row made here
        // has no DefaultNominal, so the first batch for this supplier does not turn to the nominal
        // ledger.
        if (withSupplier)
            conn.execute(QStringLiteral("INSERT INTO Creditors (Reference, Name, Balance) VALUES ('ACM001', "
                                        "'Acme Searches', 0)"));
    }
    // Reads one amount; the SQL must hold a single placeholder, which takes the key.
    static Currency stored(const QString &sql, const QString &key)
    {
        return platform::db::currencyOf(common::DataConnection.scalar(sql, {key}));
    }
    // A negative balance is money owed to the supplier: -120 after an invoice of 120.00, and +30
    // once 30.00 too much has been paid. The reports print it with the opposite sign.
    static Currency supplier()
    {
        return stored(QStringLiteral("SELECT Balance FROM Creditors WHERE Reference = ?"),
                      QStringLiteral("ACM001"));
    }
    // A check box is clicked on its indicator: a wide box takes no click right of its text.
    static void tick(QCheckBox *box)
    {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->height() / 2, box->height() / 2));
    }
    // Takes whole pounds only. The raw value counts ten-thousandths, so pounds(120) is raw
    // 1200000.
    static Currency pounds(qint64 p) { return Currency::fromRaw(p * 10000); }
    static void entry(QLineEdit *box, const QString &text)
    {
        // The assertion returns from this helper only, so a failed focus marks the test as failed
        // but the caller carries on with its next step.
        ASSERT_TRUE(focusTo(box)) << box->objectName().toStdString();
        // Selecting the old text makes the typing replace it, which matters in windows used for
        // several entries or with boxes already filled.
        box->selectAll();
        typeText(box, text);
    }
    // One row of `gross` (VAT at code 1) to `account`, inserted and posted in the invoice or credit-note
    // batch that `opener` opens.
    template <class Batch>
    void postRow(QPushButton *opener, bool toNominal, const QString &account, const QString &gross,
                 const QString &vat)
    {
        // The window is looked up by its type after the click, so the opener and Batch must belong
        // together: cmdInvoices with frmCreditorInvoice, cmdCreditNotes with frmCreditorCredit.
        click(opener);
        auto *w = Forms::find<Batch>();
        ASSERT_TRUE(w && w->isVisible());
        entry(w->txtCreditor, QStringLiteral("ACM001"));
        EXPECT_EQ(w->labAccountName->text(), QStringLiteral("Acme Searches"));
        if (toNominal) {
            // The supplier's default account switches the batch to the nominal ledger and fills the box.
            ASSERT_EQ(w->ledgerType(), posting::kSupplierToNominal);
            EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("(Nominal Ledger)")));
            EXPECT_EQ(w->txtTrans->text(), account);
            // The account is already filled in, so the box is only visited and not typed in; the
            // row then goes on with the supplier's default.
            ASSERT_TRUE(focusTo(w->txtTrans));
        } else {
            // Needed when the supplier has a default account, as in the third test: choosing the
            // supplier has then turned the batch to the nominal ledger. In the second test's first
            // invoice there is no default and nothing is clicked.
            if (w->ledgerType() == posting::kSupplierToNominal)
                click(w->optType[0]); // back to the matters while the batch is empty
            ASSERT_EQ(w->ledgerType(), posting::kSupplierToMatters);
            entry(w->txtTrans, account);
        }
        entry(w->txtTransGross, gross);
        entry(w->txtVatCode, QStringLiteral("1"));
        // Moving on from the code box comes before the check, so that the VAT worked out from
        // gross and code can be read: 120 at code 1 gives 20.00, and 60 gives 10.00.
        ASSERT_TRUE(focusTo(w->txtTransVat));
        EXPECT_EQ(w->txtTransVat->text(), vat);
        // Focus leaves the VAT box before Insert is clicked, so the row is taken with every amount
        // box already left.
        ASSERT_TRUE(focusTo(w->txtTransRef));
        click(w->cmdInsert);
        ASSERT_EQ(w->batch().usedRows(), 1) << account.toStdString() << " is taken into the batch";
        // The picture must be taken before posting, since posting closes the window. The name is
        // made of window and account, so in a shared folder a later test that posts to the same
        // account replaces the file.
        w->grab().save(shot(w->objectName() + QLatin1Char('-') + account + QStringLiteral(".png")));
        click(w->cmdUpdateLedgers);
        // Qt holds back deferred deletes until control returns to the event loop. Sending them
        // here lets the next line see whether the closed window is really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(Forms::isLoaded<Batch>()) << "posted, the batch closes";
    }
    // Fixes the amounts for the second test: 120.00 gross with 20.00 VAT, so each call adds 100.00
    // net to the charged account and takes the supplier 120.00 further down.
    void postInvoice(frmCreditors *ledger, bool toNominal, const QString &account)
    {
        postRow<suppliers::frmCreditorInvoice>(ledger->cmdInvoices, toNominal, account, QStringLiteral("120"),
                                               QStringLiteral("20.00"));
    }
    // One entry of the cancel-or-refund window into the office bank.
    static void cancelOrRefund(suppliers::frmCancelCreditorPayment *w, const QString &reference,
                               const QString &amount)
    {
        // Cancelling a cheque and taking a refund are the same entry here; just the reference and
        // the amount differ. The window must already be open, and it stays open so that it can be
        // called again.
        entry(w->txtTrans, QStringLiteral("ACM001"));
        entry(w->txtNomAccount, QStringLiteral("7650"));
        EXPECT_EQ(w->txtTransDetails->text(), QStringLiteral("Cancel\\Refund Supplier Bank Payment"));
        entry(w->txtTransRef, reference);
        entry(w->txtTransGross, amount);
        // Going to the date and back to the reference leaves the amount box before the posting
        // button is clicked.
        ASSERT_TRUE(focusTo(w->txtTransDate));
        ASSERT_TRUE(focusTo(w->txtTransRef));
        click(w->cmdUpdateLedgers);
        EXPECT_EQ(w->txtTrans->text(), QString()) << "posted, the window clears for the next";
    }
    // Finds the first open item with this type and exactly this amount outstanding in whole
    // pounds, or -1. With two invoices of 120.00 open the earlier in the list wins; once that is
    // paid, the other is the match. Credit notes are looked up with a negative amount, such as
    // -60.
    static int itemOfType(const suppliers::frmCreditorAllocPayment *pay, const char *type, qint64 open)
    {
        const QVector<suppliers::OpenItem> &items = pay->openItems();
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).type == QLatin1String(type) && items.at(i).outstanding == pounds(open))
                return i;
        return -1;
    }
    // The chooser's entry `row` run to `output`; the report window is filled by `fill`.
    template <class Window>
    void runReport(suppliers::frmCreditorReports *chooser, int row, int output, const char *window,
                   std::function<void(Window &)> fill)
    {
        // Row and output are set on each call because the chooser stays open between reports and
        // would otherwise keep the previous choice.
        chooser->lstRepList->setCurrentRow(row);
        click(chooser->optPrintType[output]);
        // The handler for the report window has to be queued before Start is clicked, as the
        // window is modal and is answered while that click is still running.
        modals().next(QString::fromLatin1(window), [fill](Form &f) { fill(static_cast<Window &>(f)); });
        // A run to a CSV file ends with a message telling where the file is. The other outputs are
        // given no answer here.
        if (output == reportout::ReportChooser::CsvFile)
            messages().answer(MsgResult::vbOK, QStringLiteral("Your CSV file is located at"));
        click(chooser->cmdStartRep);
        // Catches a report that started without opening its window, in which case fill would not
        // have run and its checks would have been skipped unnoticed.
        modals().verifyAllUsed();
    }
    static QString csvOf(const QString &report)
    {
        // The file is found by the report's name alone, so two runs of one report share a path.
        // Read it straight after the run that should have written it.
        QFile csv(
            QDir(reportout::csvFolder(QStringLiteral("MANAGER"))).filePath(report + QStringLiteral(".csv")));
        EXPECT_TRUE(csv.open(QIODevice::ReadOnly)) << report.toStdString();
        return QString::fromLatin1(csv.readAll());
    }
    reportout::frmPrintPreview *previewShot(const QString &report, const QString &file)
    {
        // This function returns a value, so it cannot use ASSERT, which needs a void function. A
        // missing preview is recorded as a failure and returned as null.
        auto *preview = Forms::find<reportout::frmPrintPreview>();
        EXPECT_TRUE(preview && preview->isVisible()) << report.toStdString();
        if (!preview)
            return nullptr;
        // The name also tells this report's preview from one left by an earlier report.
        EXPECT_EQ(preview->ReportName, report);
        // A fixed size keeps the pictures comparable from run to run.
        preview->resize(1000, 1100);
        preview->grab().save(shot(file));
        return preview;
    }
};

// Starts from a practice without suppliers and without setUpLedger, because nothing is posted: the
// supplier's balance stays at zero to the end.
TEST_F(SuppliersJourneyTest, AddASupplierAndPreviewTheBalances)
{
    const shell::frmMain::ModuleControls &module = main->module(shell::Suppliers);
    // The module has a button at the top and one at the left; the one on show is used, so the test
    // does not depend on the toolbar setting.
    QPushButton *button = module.top->isVisible() ? module.top : module.left;
    ASSERT_TRUE(button->isVisible() && button->isEnabled());
    click(button);
    auto *ledger = Forms::find<frmCreditors>();
    ASSERT_TRUE(ledger && ledger->isVisible()) << "the Suppliers button opens the Suppliers Ledger";
    EXPECT_EQ(ledger->windowTitle(), QStringLiteral("Suppliers Ledger"));
    EXPECT_EQ(ledger->labBalanceTotal->text(), QStringLiteral("0.00   "));

    // An empty list opens the record for a new supplier.
    click(ledger->cmdCreditorRecord);
    auto *record = Forms::find<frmCreditorDetails>();
    ASSERT_TRUE(record && record->isVisible());
    EXPECT_EQ(record->windowTitle(), QStringLiteral("Add Supplier Account"));
    EXPECT_FALSE(record->cmdCreditorList->isVisible());
    // Typed in small letters to show that the box itself turns the reference into capitals.
    testsupport::typeText(record->txtReference, QStringLiteral("acm001"));
    EXPECT_EQ(record->txtReference->text(), QStringLiteral("ACM001"));
    record->txtName->setFocus();
    testsupport::typeText(record->txtName, QStringLiteral("Acme Plumbing"));
    record->txtAddress1->setText(QStringLiteral("1 Pipe Lane"));
    record->txtPhone->setText(QStringLiteral("0113 496 0000"));
    click(record->cmdSave);
    EXPECT_FALSE(record->addingSupplier());
    EXPECT_EQ(record->txtReference->text(), QString()) << "after Save the window is empty";
    EXPECT_EQ(
        common::DataConnection.scalar(QStringLiteral("SELECT Name FROM Creditors WHERE Reference = 'ACM001'"))
            .toString(),
        QStringLiteral("Acme Plumbing"));
    // Typing the reference of a saved supplier into the emptied window brings its record back,
    // which the title then shows.
    testsupport::typeText(record->txtReference, QStringLiteral("ACM001"));
    EXPECT_EQ(record->windowTitle(), QStringLiteral("Supplier Details: ACM001  Acme Plumbing"));
    record->resize(900, 560);
    record->grab().save(shot(QStringLiteral("supplier-record.png")));
    click(record->cmdAbandon);
    // Abandon closes the window, but a deferred delete would still be waiting; without this the
    // check below could see a window that is on its way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(Forms::isLoaded<frmCreditorDetails>()) << "nothing unsaved: no question";

    // Back in the ledger the new supplier is listed.
    click(button);
    // The ledger pointer from the start is still used: the window stayed loaded behind the record,
    // and clicking the module button again shows it with the new row.
    ASSERT_EQ(ledger->rows().recordCount(), 1);
    EXPECT_EQ(ledger->DataGrid1->model()->index(0, 1).data().toString(), QStringLiteral("Acme Plumbing"));

    // Reports: the balances report, with zero balances, to the preview.
    click(ledger->cmdCreditorReports);
    auto *chooser = Forms::find<suppliers::frmCreditorReports>();
    ASSERT_TRUE(chooser && chooser->isVisible());
    ASSERT_EQ(chooser->lstRepList->count(), 3);
    EXPECT_EQ(chooser->lstRepList->item(0)->text(), QStringLiteral("Supplier Balances/Transactions"));
    modals().next(QStringLiteral("frmSR_SupplierDetails"), [](Form &f) {
        auto &w = static_cast<suppliers::frmSR_SupplierDetails &>(f);
        // The new supplier has no postings, so its balance is 0.00 and the report is asked to take
        // in zero balances.
        click(w.chkZeroBal);
        click(w.cmdOk);
    });
    // Neither a row nor an output is chosen first, so this also shows that the chooser opens ready
    // to run its first report to the preview.
    click(chooser->cmdStartRep);
    modals().verifyAllUsed();
    auto *preview = Forms::find<reportout::frmPrintPreview>();
    ASSERT_TRUE(preview && preview->isVisible());
    EXPECT_EQ(preview->ReportName, QStringLiteral("Supplier Balances"));
    EXPECT_EQ(preview->MaxPage, 1);
    preview->resize(1000, 1100);
    preview->grab().save(shot(QStringLiteral("balances-preview.png")));
}

// Follows two equal invoices of 120.00 through one payment and its refund. The supplier goes -120,
// -240, -120, -240 and the bank returns to zero.
TEST_F(SuppliersJourneyTest, InvoicedToAMatterAndAnAccountPaidWithAllocationAndRefunded)
{
    setUpLedger();
    auto *ledger = openModule<frmCreditors>(shell::Suppliers);
    ASSERT_TRUE(ledger && ledger->isVisible());

    // An invoice charged to a matter: a disbursement awaiting its bill.
    postInvoice(ledger, false, QStringLiteral("SMI001001"));
    // The 120.00 is owed on the supplier and, equally, on 9000. The other side is 20.00 VAT on
    // 8200 and 100.00 net on 7500, and the matter's office balance carries the same net amount.
    EXPECT_EQ(supplier(), pounds(-120));
    EXPECT_EQ(nominalBalance("9000"), pounds(-120));
    EXPECT_EQ(nominalBalance("8200"), pounds(20));
    EXPECT_EQ(nominalBalance("7500"), pounds(100));
    EXPECT_EQ(stored(QStringLiteral("SELECT Office_Bal FROM Matter_Details WHERE Number = ?"),
                     QStringLiteral("SMI001001")),
              pounds(100));
    // Checked after each posting and not just at the end, so that a failure points to the step
    // that caused it.
    postingtest::expectLedgerInvariant(common::DataConnection);

    // An invoice charged to the stationery account, the supplier's default.
    common::DataConnection.execute(
        QStringLiteral("UPDATE Creditors SET DefaultNominal = '1220' WHERE Reference = 'ACM001'"));
    postInvoice(ledger, true, QStringLiteral("1220"));
    EXPECT_EQ(supplier(), pounds(-240));
    EXPECT_EQ(nominalBalance("1220"), pounds(100));
    // VAT adds up over both invoices, 20 + 20, while the net amounts went to different accounts:
    // 100 to 7500 and 100 to 1220.
    EXPECT_EQ(nominalBalance("8200"), pounds(40));
    postingtest::expectLedgerInvariant(common::DataConnection);

    // The matter's invoice paid in full from the office bank and allocated.
    click(ledger->cmdAllocPayment);
    auto *pay = Forms::find<suppliers::frmCreditorAllocPayment>();
    ASSERT_TRUE(pay && pay->isVisible());
    entry(pay->txtNomAccount, QStringLiteral("7650"));
    EXPECT_EQ(pay->txtTransDetails->text(), QStringLiteral("Bank Payment Supplier"));
    entry(pay->txtTrans, QStringLiteral("ACM001"));
    ASSERT_EQ(pay->openItems().size(), 2);
    entry(pay->txtTransRef, QStringLiteral("100234"));
    entry(pay->txtTransGross, QStringLiteral("120"));
    // Focus must leave the amount box before a line is opened, so that there is an entered payment
    // to allocate from.
    ASSERT_TRUE(focusTo(pay->txtTransRef));
    pay->openLine(0);
    EXPECT_EQ(pay->labUnRef->text(), QString()) << "the invoice had no reference";
    // Pay-in-full proposes the amount for the opened line and Update takes it over into the
    // totals: 120.00 allocated, nothing left.
    click(pay->cmdPayFull);
    click(pay->cmdUpdate);
    EXPECT_EQ(pay->labAmtAllocated->text(), QStringLiteral("120.00"));
    EXPECT_EQ(pay->labUnallocatedAmt->text(), QStringLiteral("0.00"));
    pay->resize(900, 560);
    pay->grab().save(shot(QStringLiteral("journey-pay-allocate.png")));
    click(pay->cmdUpdateLedgers);
    EXPECT_EQ(supplier(), pounds(-120));
    EXPECT_EQ(nominalBalance("7650"), pounds(-120));
    EXPECT_EQ(nominalBalance("9000"), pounds(-120));
    // An entry counts as matched when its allocated amount equals net plus VAT: 100 + 20 for the
    // invoice and 120 + 0 for the payment. The second invoice has nothing allocated and is not
    // counted.
    EXPECT_EQ(common::DataConnection
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM CreditorTrans c JOIN Transactions t ON "
                                         "t.Number = c.TransLink AND t.SubNumber = c.SubLink WHERE "
                                         "c.Allocated = t.Net + t.Vat AND t.Type IN ('SI', 'BP')"))
                  .toInt(),
              2)
        << "the invoice and its payment are matched";
    postingtest::expectLedgerInvariant(common::DataConnection);
    click(pay->cmdAbandon);

    // The payment refunded by the supplier, from the Tools menu.
    main->chooseMenuEntry(QStringLiteral("mnuToolsCancelSP"));
    auto *refund = Forms::find<suppliers::frmCancelCreditorPayment>();
    ASSERT_TRUE(refund && refund->isVisible());
    entry(refund->txtTrans, QStringLiteral("ACM001"));
    EXPECT_EQ(refund->labSupplierName->text(), QStringLiteral("Acme Searches"));
    entry(refund->txtNomAccount, QStringLiteral("7650"));
    EXPECT_EQ(refund->txtTransDetails->text(), QStringLiteral("Cancel\\Refund Supplier Bank Payment"));
    entry(refund->txtTransRef, QStringLiteral("REF1"));
    entry(refund->txtTransGross, QStringLiteral("120"));
    ASSERT_TRUE(focusTo(refund->txtTransDate));
    ASSERT_TRUE(focusTo(refund->txtTransRef));
    refund->grab().save(shot(QStringLiteral("supplier-refund.png")));
    click(refund->cmdUpdateLedgers);
    EXPECT_EQ(refund->txtTrans->text(), QString()) << "posted, the window clears for the next";
    // The refund reverses the payment in the balances: the supplier goes from -120 back to -240
    // and the bank from -120 to zero.
    EXPECT_EQ(supplier(), pounds(-240));
    EXPECT_EQ(nominalBalance("9000"), pounds(-240));
    EXPECT_EQ(nominalBalance("7650"), Currency());
    // The doubled backslash is C++ escaping; the text looked for in the database holds a single
    // one.
    EXPECT_EQ(
        common::DataConnection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'BR' AND Net = ? AND "
                                   "Details = 'Cancel\\Refund Supplier Bank Payment'"),
                    {pounds(120)})
            .toInt(),
        1);
    postingtest::expectLedgerInvariant(common::DataConnection);
}

TEST_F(SuppliersJourneyTest, AddedCreditedPaidCancelledRefundedAndReported)
{
    // No supplier is seeded, so the ledger list is empty and the record window opens for adding,
    // which is asserted below.
    setUpLedger(false);
    auto *ledger = openModule<frmCreditors>(shell::Suppliers);
    ASSERT_TRUE(ledger && ledger->isVisible());

    // The supplier added in its record: a searches firm in the third-party return, stationery by default.
    click(ledger->cmdCreditorRecord);
    auto *record = Forms::find<frmCreditorDetails>();
    ASSERT_TRUE(record && record->isVisible());
    ASSERT_TRUE(record->addingSupplier());
    typeText(record->txtReference, QStringLiteral("ACM001"));
    entry(record->txtName, QStringLiteral("Acme Searches"));
    record->txtAddress1->setText(QStringLiteral("1 Pipe Lane"));
    record->txtAddress2->setText(QStringLiteral("Leeds"));
    record->txtContact->setText(QStringLiteral("Jo Pipe"));
    record->txtPhone->setText(QStringLiteral("0113 496 0000"));
    record->txtVatNumber->setText(QStringLiteral("GB123456789"));
    // Typed in small letters; the saved row is expected to hold SE.
    entry(record->txtType, QStringLiteral("se"));
    entry(record->txtNominal, QStringLiteral("1220"));
    EXPECT_EQ(record->labType->text(), QStringLiteral("Property searches"));
    // Leaving the account box comes before reading its description, which is checked only after
    // the focus has moved to the terms.
    ASSERT_TRUE(focusTo(record->txtTerms));
    EXPECT_EQ(record->labNomDetails->text(), QStringLiteral("Printing and Stationery"));
    // A click toggles the box, so it is clicked only if it is not already on. Without this flag
    // the supplier would not belong in the third-party return read at the end.
    if (!record->chkS239->isChecked())
        tick(record->chkS239);
    EXPECT_TRUE(record->chkS239->isChecked());
    // The individual's tab is brought up before its boxes are filled. Ann Acme and 2 Home Road
    // come back as the name and private address in the third-party return.
    record->SSTab1->setCurrentIndex(frmCreditorDetails::IndividualTab);
    record->txtIndFirstName->setText(QStringLiteral("Ann"));
    record->txtIndLastName->setText(QStringLiteral("Acme"));
    record->txtIndAddress[0]->setText(QStringLiteral("2 Home Road"));
    click(record->cmdSave);
    EXPECT_FALSE(record->addingSupplier());
    {
        const platform::db::Recordset saved = common::DataConnection.query(
            QStringLiteral("SELECT Name, Type, DefaultNominal, S239, IndLastName FROM Creditors WHERE "
                           "Reference = 'ACM001'"));
        ASSERT_FALSE(saved.eof()) << "the record window added the supplier";
        EXPECT_EQ(saved.text(QStringLiteral("Type")), QStringLiteral("SE"));
        EXPECT_EQ(saved.text(QStringLiteral("DefaultNominal")), QStringLiteral("1220"));
        EXPECT_TRUE(saved.value(QStringLiteral("S239")).toBool());
        EXPECT_EQ(saved.text(QStringLiteral("IndLastName")), QStringLiteral("Acme"));
    }
    click(record->cmdAbandon);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(Forms::isLoaded<frmCreditorDetails>());
    postingtest::expectLedgerInvariant(common::DataConnection);

    // Invoiced to the matter (the batch set back from the supplier's default) and to its default account.
    postRow<suppliers::frmCreditorInvoice>(ledger->cmdInvoices, false, QStringLiteral("SMI001001"),
                                           QStringLiteral("120"), QStringLiteral("20.00"));
    EXPECT_EQ(supplier(), pounds(-120));
    EXPECT_EQ(stored(QStringLiteral("SELECT Office_Bal FROM Matter_Details WHERE Number = ?"),
                     QStringLiteral("SMI001001")),
              pounds(100));
    postingtest::expectLedgerInvariant(common::DataConnection);
    postRow<suppliers::frmCreditorInvoice>(ledger->cmdInvoices, true, QStringLiteral("1220"),
                                           QStringLiteral("120"), QStringLiteral("20.00"));
    EXPECT_EQ(supplier(), pounds(-240));
    postingtest::expectLedgerInvariant(common::DataConnection);

    // Credited 60.00 against the stationery: the supplier, the account and the VAT each take their part back.
    postRow<suppliers::frmCreditorCredit>(ledger->cmdCreditNotes, true, QStringLiteral("1220"),
                                          QStringLiteral("60"), QStringLiteral("10.00"));
    // 60.00 gross is 50.00 net and 10.00 VAT: the supplier goes from -240 to -180, 1220 from 100
    // to 50, and 8200 from 40 to 30.
    EXPECT_EQ(supplier(), pounds(-180));
    EXPECT_EQ(nominalBalance("9000"), pounds(-180));
    EXPECT_EQ(nominalBalance("1220"), pounds(50));
    EXPECT_EQ(nominalBalance("8200"), pounds(30));
    EXPECT_EQ(common::DataConnection
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM CreditorTrans c JOIN Transactions t ON "
                                         "t.Number = c.TransLink AND t.SubNumber = c.SubLink WHERE "
                                         "t.Type = 'SC' AND c.DebitCredit = 'D' AND t.Net = ?"),
                          {pounds(50)})
                  .toInt(),
              1);
    postingtest::expectLedgerInvariant(common::DataConnection);

    // 150.00 paid against the matter's invoice (30.00 on account); then 60.00 that settles the other
    // invoice with the credit note.
    click(ledger->cmdAllocPayment);
    auto *pay = Forms::find<suppliers::frmCreditorAllocPayment>();
    ASSERT_TRUE(pay && pay->isVisible());
    // Fills one payment, allocates it to the given lines in their order and posts it. The window
    // stays open after posting, so the bank account and supplier are entered anew each time. Its
    // assertions leave only the lambda, not the test.
    const auto payAndAllocate = [&](const QString &reference, const QString &amount,
                                    std::initializer_list<std::pair<const char *, qint64>> lines) {
        entry(pay->txtNomAccount, QStringLiteral("7650"));
        entry(pay->txtTrans, QStringLiteral("ACM001"));
        entry(pay->txtTransRef, reference);
        entry(pay->txtTransGross, amount);
        ASSERT_TRUE(focusTo(pay->txtTransRef));
        for (const auto &[type, open] : lines) {
            // Looked up afresh for each line, because every posting changes what is open and where
            // it stands in the list.
            const int line = itemOfType(pay, type, open);
            ASSERT_GE(line, 0) << type << " of " << open << " is open";
            pay->openLine(line);
            click(pay->cmdPayFull);
            click(pay->cmdUpdate);
        }
        click(pay->cmdUpdateLedgers);
    };
    ASSERT_EQ(pay->openItems().size(), 0) << "no supplier chosen yet";
    // Queued before the payment because the question comes while posting: 150.00 is paid and
    // 120.00 allocated. The second payment is allocated exactly, so no answer is queued for it.
    messages().answer(MsgResult::vbYes,
                      QStringLiteral("Payment amount is greater than the amount allocated"));
    payAndAllocate(QStringLiteral("100301"), QStringLiteral("150"), {{"SI", 120}});
    messages().verifyAllUsed();
    // The supplier goes from -180 to -30: all of the 150.00 counts in the balance, including the
    // 30.00 not matched to an invoice.
    EXPECT_EQ(supplier(), pounds(-30));
    EXPECT_EQ(nominalBalance("7650"), pounds(-150));
    postingtest::expectLedgerInvariant(common::DataConnection);
    // The credit note first: an invoice is paid in full only from what the payment still holds.
    payAndAllocate(QStringLiteral("100302"), QStringLiteral("60"), {{"SC", -60}, {"SI", 120}});
    pay->resize(900, 560);
    pay->grab().save(shot(QStringLiteral("journey2-pay-allocate.png")));
    EXPECT_EQ(supplier(), pounds(30)) << "30.00 paid over";
    EXPECT_EQ(nominalBalance("7650"), pounds(-210));
    EXPECT_EQ(nominalBalance("9000"), pounds(30));
    // The first payment is the one left out: 120.00 of its 150.00 is allocated, so it does not
    // equal its total.
    EXPECT_EQ(common::DataConnection
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM CreditorTrans c JOIN Transactions t ON "
                                         "t.Number = c.TransLink AND t.SubNumber = c.SubLink WHERE "
                                         "c.Allocated = t.Net + t.Vat"))
                  .toInt(),
              4)
        << "both invoices, the credit note and the second payment are matched";
    postingtest::expectLedgerInvariant(common::DataConnection);
    click(pay->cmdAbandon);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The second payment's cheque cancelled, and the 30.00 paid over refunded, in the one window.
    main->chooseMenuEntry(QStringLiteral("mnuToolsCancelSP"));
    auto *cancel = Forms::find<suppliers::frmCancelCreditorPayment>();
    ASSERT_TRUE(cancel && cancel->isVisible());
    cancelOrRefund(cancel, QStringLiteral("100302"), QStringLiteral("60"));
    // Cancelling the 60.00 takes the supplier from +30 to -30, and the refund of 30.00 below takes
    // it on to -60.
    EXPECT_EQ(supplier(), pounds(-30));
    postingtest::expectLedgerInvariant(common::DataConnection);
    cancelOrRefund(cancel, QStringLiteral("REFUND"), QStringLiteral("30"));
    EXPECT_EQ(supplier(), pounds(-60)) << "the second invoice less the credit note is owed again";
    // The bank paid out 150 + 60 and received 60 + 30 back, which leaves -120.
    EXPECT_EQ(nominalBalance("7650"), pounds(-120));
    EXPECT_EQ(nominalBalance("9000"), pounds(-60));
    postingtest::expectLedgerInvariant(common::DataConnection);
    click(cancel->cmdAbandon);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Taken from the program's own clock so that it agrees with the date the report windows offer.
    const QString today = platform::os::today().toString(QStringLiteral("dd/MM/yyyy"));
    click(ledger->cmdCreditorReports);
    auto *chooser = Forms::find<suppliers::frmCreditorReports>();
    ASSERT_TRUE(chooser && chooser->isVisible());
    ASSERT_EQ(chooser->lstRepList->count(), 3);
    using reportout::ReportChooser;

    // The balances: the list with its total, to a CSV file.
    runReport<suppliers::frmSR_SupplierDetails>(chooser, 0, ReportChooser::CsvFile, "frmSR_SupplierDetails",
                                                [](suppliers::frmSR_SupplierDetails &w) { click(w.cmdOk); });
    const QString balances = csvOf(QStringLiteral("Supplier Balances"));
    // The balance of -60 in the database is printed as 60.00 owed.
    EXPECT_TRUE(balances.contains(
        QStringLiteral("\"ACM001\",\"Acme Searches\",\"SE\",\"Jo Pipe\",\"0113 496 0000\",\"60.00\"")))
        << balances.toStdString();
    EXPECT_TRUE(balances.contains(QStringLiteral("\"Total:\",\"60.00\""))) << balances.toStdString();

    // With its lines and the running balance, to the preview and to a CSV file.
    const auto withLines = [](suppliers::frmSR_SupplierDetails &w) {
        tick(w.chkIncTrans);
        tick(w.chkShowBalance);
        ASSERT_TRUE(w.chkIncTrans->isChecked() && w.chkShowBalance->isChecked());
        click(w.cmdOk);
    };
    // The same choices are run to both outputs: the preview gives the picture, and the CSV file
    // gives text that can be checked line by line.
    runReport<suppliers::frmSR_SupplierDetails>(chooser, 0, ReportChooser::Preview, "frmSR_SupplierDetails",
                                                withLines);
    previewShot(QStringLiteral("Supplier Balances"), QStringLiteral("journey2-balances-preview.png"));
    runReport<suppliers::frmSR_SupplierDetails>(chooser, 0, ReportChooser::CsvFile, "frmSR_SupplierDetails",
                                                withLines);
    const QString lines = csvOf(QStringLiteral("Supplier Balances"));
    // Each line ends with the running balance after it: 120, 240, 180, 30, -30, 30, 60. Payments
    // and the credit note stand in the first amount column, invoices and receipts in the second.
    // The unsigned 60.00 at the end is the balance still owed.
    for (const char *line :
         {"\"SI\",\"\",\"\",\"120.00\",\"120.00\"", "\"SI\",\"\",\"\",\"120.00\",\"240.00\"",
          "\"SC\",\"\",\"60.00\",\"\",\"180.00\"", "\"BP\",\"\",\"150.00\",\"\",\"30.00\"",
          "\"BP\",\"\",\"60.00\",\"\",\"-30.00\"", "\"BR\",\"\",\"\",\"60.00\",\"30.00\"",
          "\"BR\",\"\",\"\",\"30.00\",\"60.00\"", "\"ACM001\",\"Acme Searches\",\"60.00\""})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line << "\n" << lines.toStdString();

    // The aged analysis at today: the part of the first payment still open and the two receipts.
    const auto aged = [today](suppliers::frmSR_AgedSupplier &w) {
        EXPECT_EQ(w.txtAgeDate->text(), today);
        click(w.cmdOk);
    };
    runReport<suppliers::frmSR_AgedSupplier>(chooser, 1, ReportChooser::Preview, "frmSR_AgedSupplier", aged);
    previewShot(QStringLiteral("Aged Supplier Analysis"), QStringLiteral("journey2-aged-preview.png"));
    runReport<suppliers::frmSR_AgedSupplier>(chooser, 1, ReportChooser::CsvFile, "frmSR_AgedSupplier", aged);
    const QString agedCsv = csvOf(QStringLiteral("Aged Supplier Analysis"));
    // The open parts add up to the balance: -30.00 from the first payment, then 60.00 and 30.00
    // from the two receipts, make 60.00. All were entered today, so they fall into the same age
    // column and the older ones stay at zero.
    for (const QString &line :
         {QStringLiteral("\"ACM001\",\"Acme Searches\",\"60.00\""),
          QStringLiteral(
              "\"100301\",\"Bank Payment Supplier\",\"0.00\",\"-30.00\",\"0.00\",\"0.00\",\"0.00\""),
          // The details as printed, within their column.
          QStringLiteral("\"100302\",\"Cancel\\Refund Supplier Bank Pay\",\"0.00\",\"60.00\""),
          QStringLiteral("\"REFUND\",\"Cancel\\Refund Supplier Bank Pay\",\"0.00\",\"30.00\""),
          QStringLiteral("\"0.00\",\"60.00\",\"0.00\",\"0.00\",\"0.00\""),
          QStringLiteral("\"60.00\",\"0.00\",\"60.00\",\"0.00\",\"0.00\",\"0.00\"")})
        EXPECT_TRUE(agedCsv.contains(line)) << line.toStdString() << "\n" << agedCsv.toStdString();

    // The payments to third parties: both payments count, the cancellation and the refund do not.
    // The window opens in its empty From box, which cannot be left empty: the year's start is typed.
    const auto thirdParties = [](suppliers::frmSR_S239Returns &w) {
        entry(w.txtDate[0], QStringLiteral("01/04/2026"));
        // The limit lies below the 150 + 60 = 210.00 paid, so the supplier is reported. Net of the
        // two receipts it would be 120.00 and under the limit.
        entry(w.txtLimit, QStringLiteral("200"));
        // Leaving the limit box is what turns 200 into 200.00, so the focus moves on before the
        // text is read.
        ASSERT_TRUE(focusTo(w.chkIncTrans));
        EXPECT_EQ(w.txtLimit->text(), QStringLiteral("200.00"));
        tick(w.chkIncTrans);
        ASSERT_TRUE(w.chkIncTrans->isChecked());
        click(w.cmdOk);
    };
    runReport<suppliers::frmSR_S239Returns>(chooser, 2, ReportChooser::Preview, "frmSR_S239Returns",
                                            thirdParties);
    previewShot(QStringLiteral("Payments to Third Parties"),
                QStringLiteral("journey2-third-parties-preview.png"));
    runReport<suppliers::frmSR_S239Returns>(chooser, 2, ReportChooser::CsvFile, "frmSR_S239Returns",
                                            thirdParties);
    // The return draws on the supplier's record as well as the ledger: names, addresses, tax
    // number and type description must match what was typed in the record window above.
    const QString ret = csvOf(QStringLiteral("Payments to Third Parties"));
    for (const QString &line :
         {QStringLiteral("\"Surname\",\"N2 :\",\"Acme\""), QStringLiteral("\"First Name\",\"N1 :\",\"Ann\""),
          QStringLiteral("\"Private Address\",\"N5 :\",\"2 Home Road\""),
          // The longer box numbers whole, as the shorter ones.
          QStringLiteral("\"Business Name\",\"NA1 :\",\"Acme Searches\""),
          QStringLiteral("\"Business Address\",\"NA5 :\",\"1 Pipe Lane\""),
          QStringLiteral("\"\",\"\",\"Leeds\""),
          QStringLiteral("\"Taxpayers Reference Number\",\"R1 :\",\"GB123456789\""),
          QStringLiteral("\"Total Payments / Other Consideration\",\"A.8 :\",\"210.00\""),
          QStringLiteral("\"Nature Of Services Or Rights Provided\",\":\",\"Property searches\""),
          QStringLiteral("\"Period Over Which Services Provided\",\":\",\"01/04/2026 to ") + today +
              QStringLiteral("\""),
          QStringLiteral("\"100301\",\"Bank Payment Supplier\",\"BP\",\"150.00\""),
          QStringLiteral("\"100302\",\"Bank Payment Supplier\",\"BP\",\"60.00\""),
          QStringLiteral("\"No Client A/C Supplier Payments\"")})
        EXPECT_TRUE(ret.contains(line)) << line.toStdString() << "\n" << ret.toStdString();
    EXPECT_FALSE(ret.contains(QStringLiteral("\"BR\""))) << "receipts are no payments";
}

} // namespace
