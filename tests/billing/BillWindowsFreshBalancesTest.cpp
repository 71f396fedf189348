// The bills' windows show the matter's balances as they stand: read again when the window is activated and
// before the posting's check, as another workstation may have moved them meanwhile.
#include "BillingWindowFixture.h"

#include "billing/windows/frmCreditNote.h"
#include "posting/BillFixture.h"
#include "posting/BillPosting.h"
#include "support/WidgetDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace billingtest;
using namespace testsupport;
using billing::frmCreditNote;
using billtest::cents;

namespace {

// A window the user goes to and comes back from.
class frmElsewhere : public platform::ui::Form
{
    Q_OBJECT
};

class BillWindowsFreshBalancesTest : public BillingWindowFixture
{
protected:
    void SetUp() override
    {
        BillingWindowFixture::SetUp();
        postFeesBill();
        ASSERT_TRUE(showMain());
        other.open(mainDataFile());
    }
    void TearDown() override
    {
        other.close();
        BillingWindowFixture::TearDown();
    }
    // Another workstation's posting to the matter as it commits it.
    void moveElsewhere(qint64 amount)
    {
        other.execute(QStringLiteral("UPDATE Matter_Details SET Office_Bal = Office_Bal + ?, "
                                     "Client_Bal = Client_Bal - ? WHERE Number = ?"),
                      {QVariant::fromValue(amount * 10000), QVariant::fromValue(amount * 10000), kMatter});
    }
    platform::db::Connection other;
};

TEST_F(BillWindowsFreshBalancesTest, CreditNoteReadsTheMattersBalancesAgainWhenActivatedAndBeforeItsCheck)
{
    auto *w = showChild<frmCreditNote>();
    ASSERT_TRUE(focusTo(w->txtTrans));
    typeText(w->txtTrans, kMatter);
    ASSERT_TRUE(focusTo(w->txtTransDate));
    const QStringList before = {w->labOffBalance->text(), w->labCliBalance->text()};
    EXPECT_EQ(before.at(0), QStringLiteral("117.50 Dr"));

    moveElsewhere(150);
    EXPECT_EQ((QStringList{w->labOffBalance->text(), w->labCliBalance->text()}), before)
        << "nothing is polled";
    auto *elsewhere = showChild<frmElsewhere>();
    main->activateChild(w);
    EXPECT_EQ(w->labOffBalance->text(), QStringLiteral("267.50 Dr"));
    EXPECT_NE(w->labCliBalance->text(), before.at(1));

    // Moved back while the window stays active: Update Ledgers reads them before its check (which refuses
    // here, nothing being credited).
    moveElsewhere(-150);
    messages().answer(MsgResult::vbOK);
    click(w->cmdUpdateLedgers);
    messages().verifyAllUsed();
    EXPECT_EQ((QStringList{w->labOffBalance->text(), w->labCliBalance->text()}), before);
    elsewhere->unload();
}

} // namespace

#include "BillWindowsFreshBalancesTest.moc"
