// The Batch Bill Payment window: a range of issue dates lists the bills still outstanding, the range is then
// fixed, the bank boxes take only their bands, and nothing is ever posted.
#include "BillingWindowFixture.h"

#include "billing/windows/frmCostPayBatch.h"
#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "platform/db/ChangeNotices.h"
#include "posting/BillFixture.h"
#include "posting/BillPayments.h"
#include "posting/BillPosting.h"
#include "support/WidgetDriver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace billingtest;
using billing::frmCostPayBatch;
using billtest::cents;
using namespace testsupport;

namespace {

class CostPayBatchWindowTest : public BillingWindowFixture
{
protected:
    void SetUp() override
    {
        BillingWindowFixture::SetUp();
        for (const QDate &date : {QDate(2026, 6, 12), QDate(2026, 6, 30)}) {
            posting::BillEntry e =
                billtest::feesBillEntry(kMatter, date, QStringLiteral("INV"), cents(10000), cents(1750));
            ASSERT_TRUE(posting::Post_Bill(e).committed());
        }
        ASSERT_TRUE(showMain());
    }
    static void enterBox(QLineEdit *box, const QString &text)
    {
        ASSERT_TRUE(focusTo(box));
        box->selectAll();
        typeText(box, text);
    }
};

TEST_F(CostPayBatchWindowTest, TheRangeListsItsOutstandingBillsAndPostsNothing)
{
    auto *w = showChild<frmCostPayBatch>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Batch Cost Payment"));
    EXPECT_FALSE(w->Frame2->isEnabled());
    enterBox(w->txtDate_0, QStringLiteral("01/06/2026"));
    enterBox(w->txtDate_1, QStringLiteral("31/05/2026"));
    EXPECT_FALSE(focusTo(w->txtDate_0)) << "a To date before the From date is refused";
    EXPECT_EQ(w->lsvBillList->topLevelItemCount(), 0);
    enterBox(w->txtDate_1, QStringLiteral("12/06/2026"));
    focusTo(w->txtDate_0); // leaving the To box lists the bills and moves on to the banks
    ASSERT_EQ(testsupport::focused(), w->txtBankAccount1);
    EXPECT_FALSE(w->Frame1->isEnabled()) << "the range is fixed once listed";
    ASSERT_EQ(w->lsvBillList->topLevelItemCount(), 1) << "a bill of the To date is listed, a later one not";
    EXPECT_EQ(w->lsvBillList->topLevelItem(0)->text(0), kMatter);
    EXPECT_EQ(w->lsvBillList->topLevelItem(0)->text(5), QStringLiteral("117.50"));
    EXPECT_EQ(w->lsvBillList->topLevelItem(0)->text(6), QStringLiteral("0.00"));

    // An empty client bank is accepted, an office bank outside its band is not, and the box says why once.
    ASSERT_TRUE(focusTo(w->txtBankAccount2));
    typeText(w->txtBankAccount2, QStringLiteral("7700"));
    messages().answer(MsgResult::vbOK, QStringLiteral("7700 is not a valid Office Bank Account code"));
    EXPECT_FALSE(focusTo(w->txtTransDate));
    EXPECT_FALSE(focusTo(w->txtTransDate));
    messages().verifyAllUsed();
    enterBox(w->txtBankAccount2, QStringLiteral("7650"));
    ASSERT_TRUE(focusTo(w->txtTotal));
    typeText(w->txtTotal, QStringLiteral("12.5"));
    ASSERT_TRUE(focusTo(w->txtTransRef));
    EXPECT_EQ(w->txtTotal->text(), QStringLiteral("12.50"));
    EXPECT_FALSE(w->cmdUpdateLedgers->isEnabled());
    EXPECT_EQ(common::DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM BillPayments")).toInt(), 0);
}

TEST_F(CostPayBatchWindowTest, ARangeWithoutOutstandingBillsSaysSo)
{
    auto *w = showChild<frmCostPayBatch>();
    enterBox(w->txtDate_0, QStringLiteral("01/01/2026"));
    enterBox(w->txtDate_1, QStringLiteral("31/01/2026"));
    focusTo(w->txtDate_0); // leaving the To box lists the bills and moves on to the banks
    ASSERT_EQ(testsupport::focused(), w->txtBankAccount1);
    ASSERT_EQ(w->lsvBillList->topLevelItemCount(), 1);
    EXPECT_EQ(w->lsvBillList->topLevelItem(0)->text(4),
              QStringLiteral("No outstanding bills in this date range "));
}

// Another workstation's payment of one bill shows in the list with nothing pressed; what was put against the
// other bill and the box being typed into keep what they hold.
TEST_F(CostPayBatchWindowTest, ABillPaidElsewhereShowsAndWhatIsTypedStays)
{
    auto *w = showChild<frmCostPayBatch>();
    enterBox(w->txtDate_0, QStringLiteral("01/06/2026"));
    enterBox(w->txtDate_1, QStringLiteral("30/06/2026"));
    focusTo(w->txtDate_0);
    ASSERT_EQ(w->lsvBillList->topLevelItemCount(), 2);
    QTreeWidgetItem *first = w->lsvBillList->topLevelItem(0);
    const qint16 second = w->lsvBillList->topLevelItem(1)->text(1).toShort();
    first->setText(6, QStringLiteral("50.00"));
    w->lsvBillList->setCurrentItem(first);
    ASSERT_TRUE(focusTo(w->txtTotal));
    typeAhead(QStringLiteral("12.5"));

    platform::db::Connection other;
    other.open(common::DataConnection.filePath());
    ASSERT_EQ(common::runRecordUnit(other,
                                    [&](platform::db::TransactionGuard &unit) {
                                        posting::Reduce_Bill_Outstanding(unit, kMatter, second, cents(2000));
                                    }),
              platform::db::UnitOutcome::Committed);
    const auto paidShows = [&] {
        return w->lsvBillList->topLevelItemCount() == 2 &&
               w->lsvBillList->topLevelItem(1)->text(5) == QStringLiteral("97.50");
    };
    const QDeadlineTimer deadline(30000);
    while (!paidShows() && !deadline.hasExpired()) {
        platform::db::lookForChangesNow();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    other.close();
    ASSERT_TRUE(paidShows());
    EXPECT_EQ(w->lsvBillList->topLevelItem(0)->text(6), QStringLiteral("50.00"));
    EXPECT_EQ(w->lsvBillList->currentItem(), w->lsvBillList->topLevelItem(0));
    EXPECT_EQ(w->txtTotal->text(), QStringLiteral("12.5"));
    EXPECT_EQ(testsupport::focused(), w->txtTotal);
}

} // namespace
