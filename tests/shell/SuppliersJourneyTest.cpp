// A user's way through the suppliers module in the running program: MANAGER opens the module from the main
// window, adds a supplier in the record window, sees it in the module's list and previews the supplier
// balances report from the module's Reports button.
#include "ShellFixture.h"

#include "platform/db/Values.h"
#include "platform/ui/Validation.h"
#include "posting/LedgerInvariant.h"
#include "reportout/windows/frmPrintPreview.h"
#include "suppliers/windows/frmCancelCreditorPayment.h"
#include "suppliers/windows/frmCreditorAllocPayment.h"
#include "suppliers/windows/frmCreditorDetails.h"
#include "suppliers/windows/frmCreditorInvoice.h"
#include "suppliers/windows/frmCreditorReports.h"
#include "suppliers/windows/frmCreditors.h"
#include "suppliers/windows/frmSR_SupplierDetails.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace shelltest;
using platform::ui::Form;
using platform::ui::Forms;
using suppliers::frmCreditorDetails;
using suppliers::frmCreditors;
using testsupport::click;

namespace {

class SuppliersJourneyTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        logIn(QStringLiteral("MANAGER"), allRights());
        showMain();
        ASSERT_TRUE(testsupport::showActive(main));
    }
    void TearDown() override
    {
        common::QuitRequested = true;
        for (const char *name :
             {"frmPrintPreview", "frmCreditorReports", "frmCreditorDetails", "frmCreditorInvoice",
              "frmCreditorAllocPayment", "frmCancelCreditorPayment", "frmCreditors"})
            if (Form *w = Forms::find(QString::fromLatin1(name)); w && w->isLoaded())
                w->unload();
        common::QuitRequested = false;
        ShellTest::TearDown();
    }
    // Pictures go to the test's own folder, or where TOLVANE_SHOTS_DIR says.
    QString shot(const QString &name) const
    {
        const QString dir = qEnvironmentVariable("TOLVANE_SHOTS_DIR");
        return dir.isEmpty() ? tempFile(name) : dir + QLatin1Char('/') + name;
    }
};

TEST_F(SuppliersJourneyTest, AddASupplierAndPreviewTheBalances)
{
    const shell::frmMain::ModuleControls &module = main->module(shell::Suppliers);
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
    testsupport::typeText(record->txtReference, QStringLiteral("ACM001"));
    EXPECT_EQ(record->windowTitle(), QStringLiteral("Supplier Details: ACM001  Acme Plumbing"));
    record->resize(900, 560);
    record->grab().save(shot(QStringLiteral("supplier-record.png")));
    click(record->cmdAbandon);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(Forms::isLoaded<frmCreditorDetails>()) << "nothing unsaved: no question";

    // Back in the ledger the new supplier is listed.
    click(button);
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
        click(w.chkZeroBal);
        click(w.cmdOk);
    });
    click(chooser->cmdStartRep);
    modals().verifyAllUsed();
    auto *preview = Forms::find<reportout::frmPrintPreview>();
    ASSERT_TRUE(preview && preview->isVisible());
    EXPECT_EQ(preview->ReportName, QStringLiteral("Supplier Balances"));
    EXPECT_EQ(preview->MaxPage, 1);
    preview->resize(1000, 1100);
    preview->grab().save(shot(QStringLiteral("balances-preview.png")));
}

TEST_F(SuppliersJourneyTest, InvoiceAPayItWithAllocationCancelThePaymentAndPreviewTheBalances)
{
    common::DataConnection.execute(QStringLiteral(
        "INSERT INTO Creditors (Reference, Name, Balance) VALUES ('ACM001', 'Acme Plumbing', 0)"));
    const auto supplierBalance = [] {
        return common::DataConnection
            .query(QStringLiteral("SELECT Balance FROM Creditors WHERE Reference = 'ACM001'"))
            .currency(QStringLiteral("Balance"));
    };
    const shell::frmMain::ModuleControls &module = main->module(shell::Suppliers);
    click(module.top->isVisible() ? module.top : module.left);
    auto *ledger = Forms::find<frmCreditors>();
    ASSERT_TRUE(ledger && ledger->isVisible());

    // An invoice of 120.00 with 20.00 VAT to the stationery account.
    click(ledger->cmdInvoices);
    auto *invoices = Forms::find<suppliers::frmCreditorInvoice>();
    ASSERT_TRUE(invoices && invoices->isVisible()) << "the Invoices button opens the invoice batch";
    invoices->txtCreditor->setText(QStringLiteral("ACM001"));
    click(invoices->optType[1]);
    ASSERT_TRUE(invoices->validation()->setFocusTo(invoices->txtTrans));
    invoices->txtTrans->setText(QStringLiteral("1220"));
    invoices->txtTransGross->setText(QStringLiteral("120"));
    invoices->txtTransVat->setText(QStringLiteral("20"));
    ASSERT_TRUE(invoices->validation()->setFocusTo(invoices->txtTransRef));
    click(invoices->cmdInsert);
    ASSERT_EQ(invoices->batch().usedRows(), 1);
    click(invoices->cmdUpdateLedgers);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(supplierBalance(), platform::runtime::Currency::fromUnits(-120));

    // Paid in full from the office bank, the invoice allocated.
    click(ledger->cmdAllocPayment);
    auto *pay = Forms::find<suppliers::frmCreditorAllocPayment>();
    ASSERT_TRUE(pay && pay->isVisible());
    pay->txtNomAccount->setText(QStringLiteral("7650"));
    pay->txtTrans->setText(QStringLiteral("ACM001"));
    ASSERT_EQ(pay->openItems().size(), 1);
    ASSERT_TRUE(pay->validation()->setFocusTo(pay->txtTransGross));
    pay->txtTransGross->setText(QStringLiteral("120"));
    ASSERT_TRUE(pay->validation()->setFocusTo(pay->txtTransDate));
    ASSERT_TRUE(pay->validation()->setFocusTo(pay->txtTransRef));
    pay->openLine(0);
    click(pay->cmdPayFull);
    click(pay->cmdUpdate);
    pay->resize(900, 560);
    pay->grab().save(shot(QStringLiteral("supplier-pay-allocate-journey.png")));
    click(pay->cmdUpdateLedgers);
    EXPECT_TRUE(pay->txtTrans->text().isEmpty()) << "posted and cleared";
    EXPECT_EQ(supplierBalance(), platform::runtime::Currency());
    EXPECT_EQ(
        common::DataConnection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM CreditorTrans WHERE CreditorRef = 'ACM001' AND "
                                   "Allocated = ?"),
                    {platform::db::toDb(platform::runtime::Currency::fromUnits(120))})
            .toInt(),
        2);
    click(pay->cmdAbandon);

    // The payment cancelled from the Tools menu.
    QAction *cancelEntry = main->menuEntry(QStringLiteral("mnuToolsCancelSP"));
    ASSERT_TRUE(cancelEntry && cancelEntry->isEnabled());
    cancelEntry->trigger();
    auto *cancel = Forms::find<suppliers::frmCancelCreditorPayment>();
    ASSERT_TRUE(cancel && cancel->isVisible()) << "the Tools entry opens the cancellation";
    cancel->txtTrans->setText(QStringLiteral("ACM001"));
    cancel->txtNomAccount->setText(QStringLiteral("7650"));
    ASSERT_TRUE(cancel->validation()->setFocusTo(cancel->txtTransGross));
    cancel->txtTransGross->setText(QStringLiteral("120"));
    ASSERT_TRUE(cancel->validation()->setFocusTo(cancel->txtTransDate));
    ASSERT_TRUE(cancel->validation()->setFocusTo(cancel->txtTransRef));
    click(cancel->cmdUpdateLedgers);
    EXPECT_TRUE(cancel->txtTrans->text().isEmpty()) << "posted and cleared";
    EXPECT_EQ(supplierBalance(), platform::runtime::Currency::fromUnits(-120));

    // The balances report previews what is owed.
    click(ledger->cmdCreditorReports);
    auto *chooser = Forms::find<suppliers::frmCreditorReports>();
    ASSERT_TRUE(chooser && chooser->isVisible());
    modals().next(QStringLiteral("frmSR_SupplierDetails"),
                  [](Form &f) { click(static_cast<suppliers::frmSR_SupplierDetails &>(f).cmdOk); });
    click(chooser->cmdStartRep);
    modals().verifyAllUsed();
    auto *preview = Forms::find<reportout::frmPrintPreview>();
    ASSERT_TRUE(preview && preview->isVisible());
    EXPECT_EQ(preview->ReportName, QStringLiteral("Supplier Balances"));
    preview->resize(1000, 1100);
    preview->grab().save(shot(QStringLiteral("balances-after-payments.png")));
    postingtest::expectLedgerInvariant(common::DataConnection);
}

} // namespace
