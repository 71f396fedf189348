// Pay and Allocate shows the bank's and the supplier's balances as they stand: read again when the window is
// activated and before the payment's check, as another workstation may have moved them meanwhile.
#include "PostingFixture.h"

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/ui/MdiMainForm.h"
#include "platform/ui/Validation.h"
#include "suppliers/windows/frmCreditorAllocPayment.h"
#include "support/WidgetDriver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace postingtest;
using testsupport::MsgResult;

class frmMain : public platform::ui::MdiMainForm
{
    Q_OBJECT
};

// A window the user goes to and comes back from.
class frmElsewhere : public platform::ui::Form
{
    Q_OBJECT
};

class SupplierFreshBalancesTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        addSupplier(QStringLiteral("ACM001"));
        common::UserRights.SupTrans = true;
        common::FontSize = 8;
        common::FontName = QApplication::font().family();
        main = new frmMain;
        ASSERT_TRUE(testsupport::showMainWindow(main));
        other.open(mainDataFile());
    }
    void TearDown() override
    {
        common::QuitRequested = true;
        testsupport::unloadAllAsAtQuit(main);
        main->unload();
        delete main;
        other.close();
        PostingTest::TearDown();
    }
    // Another workstation's postings as it commits them: the bank and the supplier moved by `amount`.
    void moveElsewhere(qint64 amount)
    {
        const QVariant by = QVariant::fromValue(amount * 10000);
        other.execute(QStringLiteral("UPDATE Nominal SET Balance = Balance + ? WHERE Code = '7650'"), {by});
        other.execute(QStringLiteral("UPDATE Creditors SET Balance = Balance - ? WHERE Reference = 'ACM001'"),
                      {by});
    }

    frmMain *main = nullptr;
    platform::db::Connection other;
};

TEST_F(SupplierFreshBalancesTest, PayAndAllocateReadsItsBalancesAgainWhenActivatedAndBeforeItsCheck)
{
    auto *w = platform::ui::Forms::instance<suppliers::frmCreditorAllocPayment>();
    ASSERT_TRUE(main->showChild(w));
    w->txtNomAccount->setText(QStringLiteral("7650"));
    w->txtTrans->setText(QStringLiteral("ACM001"));
    const QStringList before = {w->labNomBalance->text(), w->labBalance->text()};
    EXPECT_EQ(before, (QStringList{QStringLiteral("0.00     "), QStringLiteral("0.00     ")}));

    moveElsewhere(150);
    EXPECT_EQ((QStringList{w->labNomBalance->text(), w->labBalance->text()}), before) << "nothing is polled";
    auto *elsewhere = platform::ui::Forms::instance<frmElsewhere>();
    ASSERT_TRUE(main->showChild(elsewhere));
    main->activateChild(w);
    EXPECT_EQ(w->labNomBalance->text(), QStringLiteral("150.00 Dr"));
    EXPECT_EQ(w->labBalance->text(), QStringLiteral("150.00 Cr"));

    // Moved back while the window stays active: Update Ledgers reads them before its check and its question
    // (a payment of more than is allocated, said No to).
    ASSERT_TRUE(w->validation()->setFocusTo(w->txtTransGross));
    w->txtTransGross->setText(QStringLiteral("50"));
    ASSERT_TRUE(w->validation()->setFocusTo(w->txtTransRef));
    moveElsewhere(-150);
    messages().answer(MsgResult::vbNo, QStringLiteral("greater than the amount allocated"));
    testsupport::click(w->cmdUpdateLedgers);
    messages().verifyAllUsed();
    EXPECT_EQ((QStringList{w->labNomBalance->text(), w->labBalance->text()}), before);
}

} // namespace

#include "SupplierFreshBalancesTest.moc"
