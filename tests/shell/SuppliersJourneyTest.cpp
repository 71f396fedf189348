// A user's way through the suppliers module in the running program: MANAGER opens the module from the main
// window, adds a supplier in the record window, sees it in the module's list and previews the supplier
// balances report from the module's Reports button; a supplier is invoiced to a matter and to a nominal
// account, paid with allocation and the payment refunded, the ledgers checked after each.
#include "ShellFixture.h"

#include "posting/LedgerInvariant.h"
#include "reportout/windows/frmPrintPreview.h"
#include "suppliers/windows/frmCancelCreditorPayment.h"
#include "suppliers/windows/frmCreditorAllocPayment.h"
#include "suppliers/windows/frmCreditorDetails.h"
#include "suppliers/windows/frmCreditorInvoice.h"
#include "suppliers/windows/frmCreditorReports.h"
#include "suppliers/windows/frmCreditors.h"
#include "suppliers/windows/frmSR_SupplierDetails.h"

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
using platform::runtime::Currency;
using platform::ui::Form;
using platform::ui::Forms;
using suppliers::frmCreditorDetails;
using suppliers::frmCreditors;
using testsupport::click;
using testsupport::focusTo;
using testsupport::typeText;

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
    // Rights of the ledger, a supplier, a matter, the office bank and the stationery account.
    void setUpLedger()
    {
        platform::db::Connection &conn = common::DataConnection;
        conn.execute(QStringLiteral("UPDATE Vat_Rates SET Rate = 0.2 WHERE Code = 1"));
        conn.execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) VALUES "
                                    "('7650', 'Office Bank', 'G', 1), ('1220', 'Printing and Stationery', "
                                    "'N', 0)"));
        conn.execute(QStringLiteral("INSERT INTO Client_Details (Reference, First_Name, Last_Name) VALUES "
                                    "('SMI001', 'Jo', 'Smith')"));
        conn.execute(
            QStringLiteral("INSERT INTO Matter_Details (\"Number\", Reference, Fee_Earner, Description, "
                           "Status, Office_Bal, Client_Bal, Time_Bal) VALUES ('SMI001001', 'SMI001', 'FE1', "
                           "'Purchase of 4 High Street', 'O', 0, 0, 0)"));
        conn.execute(QStringLiteral("INSERT INTO Creditors (Reference, Name, Balance) VALUES ('ACM001', "
                                    "'Acme Searches', 0)"));
    }
    static Currency stored(const QString &sql, const QString &key)
    {
        return platform::db::currencyOf(common::DataConnection.scalar(sql, {key}));
    }
    static Currency nominal(const char *code)
    {
        return stored(QStringLiteral("SELECT Balance FROM Nominal WHERE Code = ?"),
                      QString::fromLatin1(code));
    }
    static Currency supplier()
    {
        return stored(QStringLiteral("SELECT Balance FROM Creditors WHERE Reference = ?"),
                      QStringLiteral("ACM001"));
    }
    static Currency pounds(qint64 p) { return Currency::fromRaw(p * 10000); }
    static void entry(QLineEdit *box, const QString &text)
    {
        ASSERT_TRUE(focusTo(box)) << box->objectName().toStdString();
        box->selectAll();
        typeText(box, text);
    }
    // One invoice row of 120.00 gross (20.00 VAT at code 1) to `account`, inserted and posted.
    void postInvoice(frmCreditors *ledger, bool toNominal, const QString &account)
    {
        click(ledger->cmdInvoices);
        auto *w = Forms::find<suppliers::frmCreditorInvoice>();
        ASSERT_TRUE(w && w->isVisible());
        entry(w->txtCreditor, QStringLiteral("ACM001"));
        EXPECT_EQ(w->labAccountName->text(), QStringLiteral("Acme Searches"));
        if (toNominal) {
            // The supplier's default account switches the batch to the nominal ledger and fills the box.
            ASSERT_EQ(w->windowTitle(), QStringLiteral("Supplier Invoices (Nominal Ledger)"));
            EXPECT_EQ(w->txtTrans->text(), account);
            ASSERT_TRUE(focusTo(w->txtTrans));
        } else {
            entry(w->txtTrans, account);
        }
        entry(w->txtTransGross, QStringLiteral("120"));
        entry(w->txtVatCode, QStringLiteral("1"));
        ASSERT_TRUE(focusTo(w->txtTransVat));
        EXPECT_EQ(w->txtTransVat->text(), QStringLiteral("20.00"));
        ASSERT_TRUE(focusTo(w->txtTransRef));
        click(w->cmdInsert);
        ASSERT_EQ(w->batch().usedRows(), 1) << account.toStdString() << " is taken into the batch";
        click(w->cmdUpdateLedgers);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(Forms::isLoaded<suppliers::frmCreditorInvoice>()) << "posted, the batch closes";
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

TEST_F(SuppliersJourneyTest, InvoicedToAMatterAndAnAccountPaidWithAllocationAndRefunded)
{
    setUpLedger();
    const shell::frmMain::ModuleControls &module = main->module(shell::Suppliers);
    click(module.top->isVisible() ? module.top : module.left);
    auto *ledger = Forms::find<frmCreditors>();
    ASSERT_TRUE(ledger && ledger->isVisible());

    // An invoice charged to a matter: a disbursement awaiting its bill.
    postInvoice(ledger, false, QStringLiteral("SMI001001"));
    EXPECT_EQ(supplier(), pounds(-120));
    EXPECT_EQ(nominal("9000"), pounds(-120));
    EXPECT_EQ(nominal("8200"), pounds(20));
    EXPECT_EQ(nominal("7500"), pounds(100));
    EXPECT_EQ(stored(QStringLiteral("SELECT Office_Bal FROM Matter_Details WHERE \"Number\" = ?"),
                     QStringLiteral("SMI001001")),
              pounds(100));
    postingtest::expectLedgerInvariant(common::DataConnection);

    // An invoice charged to the stationery account, the supplier's default.
    common::DataConnection.execute(
        QStringLiteral("UPDATE Creditors SET DefaultNominal = '1220' WHERE Reference = 'ACM001'"));
    postInvoice(ledger, true, QStringLiteral("1220"));
    EXPECT_EQ(supplier(), pounds(-240));
    EXPECT_EQ(nominal("1220"), pounds(100));
    EXPECT_EQ(nominal("8200"), pounds(40));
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
    ASSERT_TRUE(focusTo(pay->txtTransRef));
    pay->openLine(0);
    EXPECT_EQ(pay->labUnRef->text(), QString()) << "the invoice had no reference";
    click(pay->cmdPayFull);
    click(pay->cmdUpdate);
    EXPECT_EQ(pay->labAmtAllocated->text(), QStringLiteral("120.00"));
    EXPECT_EQ(pay->labUnallocatedAmt->text(), QStringLiteral("0.00"));
    pay->resize(900, 560);
    pay->grab().save(shot(QStringLiteral("journey-pay-allocate.png")));
    click(pay->cmdUpdateLedgers);
    EXPECT_EQ(supplier(), pounds(-120));
    EXPECT_EQ(nominal("7650"), pounds(-120));
    EXPECT_EQ(nominal("9000"), pounds(-120));
    EXPECT_EQ(common::DataConnection
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM CreditorTrans c JOIN Transactions t ON "
                                         "t.\"Number\" = c.TransLink AND t.SubNumber = c.SubLink WHERE "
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
    EXPECT_EQ(supplier(), pounds(-240));
    EXPECT_EQ(nominal("9000"), pounds(-240));
    EXPECT_EQ(nominal("7650"), Currency());
    EXPECT_EQ(
        common::DataConnection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'BR' AND Net = ? AND "
                                   "Details = 'Cancel\\Refund Supplier Bank Payment'"),
                    {pounds(120)})
            .toInt(),
        1);
    postingtest::expectLedgerInvariant(common::DataConnection);
}

} // namespace
