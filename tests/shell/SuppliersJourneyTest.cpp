// A user's way through the suppliers module in the running program: MANAGER opens the module from the main
// window, adds a supplier in the record window, sees it in the module's list and previews the supplier
// balances report from the module's Reports button.
#include "ShellFixture.h"

#include "reportout/windows/frmPrintPreview.h"
#include "suppliers/windows/frmCreditorDetails.h"
#include "suppliers/windows/frmCreditorReports.h"
#include "suppliers/windows/frmCreditors.h"
#include "suppliers/windows/frmSR_SupplierDetails.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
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
             {"frmPrintPreview", "frmCreditorReports", "frmCreditorDetails", "frmCreditors"})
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

} // namespace
