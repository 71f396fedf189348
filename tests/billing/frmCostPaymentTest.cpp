// The Cost Payment window as a user works it: the office bank, the matter whose one outstanding bill is shown
// and locked for paying, the amount allocated automatically or by ticking, the payment posted and the window
// cleared with the bill's lock released; a payment that could not be posted keeps its entry.
#include "BillingWindowFixture.h"

#include "billing/windows/frmCostPayment.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "posting/BillFixture.h"
#include "posting/BillPosting.h"
#include "support/WidgetDriver.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace billingtest;
using namespace testsupport;
using billing::frmCostPayment;
using billtest::cents;

namespace {

class CostPaymentWindowTest : public BillingWindowFixture
{
protected:
    void SetUp() override
    {
        BillingWindowFixture::SetUp();
        postFeesBill();
        ASSERT_TRUE(showMain());
    }

    frmCostPayment *openOnTheBill()
    {
        auto *w = showChild<frmCostPayment>();
        setBox(w->txtNomAccount, QStringLiteral("7650"));
        EXPECT_TRUE(focusTo(w->txtTrans));
        typeText(w->txtTrans, kMatter);
        EXPECT_TRUE(focusTo(w->txtTransDate));
        return w;
    }
};

TEST_F(CostPaymentWindowTest, APaymentInTwoPartsIsAllocatedPostedAndTheBillFreedEachTime)
{
    frmCostPayment *w = openOnTheBill();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cost Payment"));
    EXPECT_EQ(w->txtBillNumber->text(), QStringLiteral("1")) << "the matter's only outstanding bill";
    EXPECT_EQ(w->labBillOutstand->text(), QStringLiteral("117.50"));
    EXPECT_EQ(billLock(), QStringLiteral("ANN/1"));
    ASSERT_EQ(w->lsvDisbList->topLevelItemCount(), 1);
    EXPECT_EQ(w->lsvDisbList->topLevelItem(0)->text(5), QStringLiteral("117.50"));

    setBox(w->txtTransGross, QStringLiteral("50"));
    click(w->cmdAutoAlloc);
    EXPECT_EQ(w->lsvDisbList->topLevelItem(0)->text(6), QStringLiteral("50.00"));
    EXPECT_EQ(w->labUnAllocated->text(), QStringLiteral("0.00"));
    click(w->cmdUpdateLedgers);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Net FROM BillPayments")).toLongLong(), 425532);
    EXPECT_EQ(billLock(), QStringLiteral("/0"));
    EXPECT_TRUE(w->txtTrans->text().isEmpty()) << "cleared for the next payment";
    EXPECT_EQ(w->txtNomAccount->text(), QStringLiteral("7650")) << "the last office bank stays";

    // The rest, allocated by ticking the item.
    ASSERT_TRUE(focusTo(w->txtTrans));
    typeText(w->txtTrans, kMatter);
    ASSERT_TRUE(focusTo(w->txtTransDate));
    setBox(w->txtTransGross, QStringLiteral("67.50"));
    ASSERT_TRUE(focusTo(w->txtTransRef));
    w->lsvDisbList->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(w->lsvDisbList->topLevelItem(0)->text(6), QStringLiteral("67.50"));
    click(w->cmdUpdateLedgers);
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT OutNet + OutVat FROM MatterTrans WHERE TransLink = 1 AND "
                                         "SubLink = 1"))
                  .toLongLong(),
              0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Outstanding FROM Bills")).toLongLong(), 0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM BillPayments")).toInt(), 2);
}

TEST_F(CostPaymentWindowTest, APaymentThatIsNotPostedKeepsItsEntryAndItsLock)
{
    frmCostPayment *w = openOnTheBill();
    setBox(w->txtTransGross, QStringLiteral("50"));
    click(w->cmdAutoAlloc);
    // Another workstation's payment leaves less outstanding than is allocated here.
    conn().execute(
        QStringLiteral("UPDATE MatterTrans SET OutNet = 300000, OutVat = 0 WHERE TransLink = 1 AND "
                       "SubLink = 1"));
    messages().answer(MsgResult::vbOK, QStringLiteral("The payment was not posted."));
    click(w->cmdUpdateLedgers);
    EXPECT_TRUE(messages().last().text.contains(QStringLiteral("changed since they were listed")))
        << "the window knows what it listed: " << messages().last().text.toStdString();
    EXPECT_EQ(w->txtTrans->text(), kMatter);
    EXPECT_EQ(w->txtTransGross->text(), QStringLiteral("50.00"));
    EXPECT_EQ(billLock(), QStringLiteral("ANN/1"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM BillPayments")).toInt(), 0);
    conn().execute(
        QStringLiteral("UPDATE MatterTrans SET OutNet = 1000000, OutVat = 175000 WHERE TransLink = 1 "
                       "AND SubLink = 1"));
    messages()
        .answer(MsgResult::vbNo, QStringLiteral("Are you sure you want to abandon this cost payment?"))
        .answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to abandon this cost payment?"));
    click(w->cmdAbandon);
    EXPECT_TRUE(Forms::isLoaded<frmCostPayment>());
    click(w->cmdAbandon);
    EXPECT_EQ(billLock(), QStringLiteral("/0")) << "closing frees the bill";
}

TEST_F(CostPaymentWindowTest, TheEntryIsCheckedAndTheAmountCannotExceedTheBill)
{
    frmCostPayment *w = openOnTheBill();
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("Amount entered is greater than the amount outstanding."));
    setBox(w->txtTransGross, QStringLiteral("200"));
    EXPECT_FALSE(focusTo(w->txtTransRef));
    setBox(w->txtTransGross, QStringLiteral("20"));
    ASSERT_TRUE(focusTo(w->txtTransRef));
    messages().answer(MsgResult::vbOK, QStringLiteral("    There is still money unallocated."));
    click(w->cmdUpdateLedgers);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM BillPayments")).toInt(), 0);
}

TEST_F(CostPaymentWindowTest, ABillAnotherUserIsPayingIsAskedAbout)
{
    conn().execute(QStringLiteral("UPDATE Bills SET UserName = 'BOB', Process = 1"));
    auto *w = showChild<frmCostPayment>();
    setBox(w->txtNomAccount, QStringLiteral("7650"));
    ASSERT_TRUE(focusTo(w->txtTrans));
    messages().answer(MsgResult::vbNo, QStringLiteral("User  BOB  is currently paying this bill."));
    typeText(w->txtTrans, kMatter);
    EXPECT_TRUE(w->txtBillNumber->text().isEmpty());
    EXPECT_FALSE(w->billLocked());
    closeAll();
    EXPECT_EQ(billLock(), QStringLiteral("BOB/1")) << "only the holder frees the bill";
}

TEST_F(CostPaymentWindowTest, ATransferAndARetentionTaxExcludeEachOther)
{
    conn().execute(QStringLiteral("UPDATE Nominal SET Status = 'O'"));
    frmCostPayment *w = openOnTheBill();
    setBox(w->txtRetTax, QStringLiteral("0100"));
    ASSERT_TRUE(focusTo(w->txtRetAmount));
    EXPECT_TRUE(w->txtRetAmount->isEnabled());
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("You cannot have retention tax and pay by client transfer."));
    setBox(w->txtTransferAc, QStringLiteral("7700"));
    EXPECT_TRUE(w->txtRetTax->text().isEmpty());
    EXPECT_FALSE(w->txtRetAmount->isEnabled());
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("You cannot pay by client transfer and have retention tax."));
    setBox(w->txtRetTax, QStringLiteral("0100"));
    EXPECT_TRUE(w->txtTransferAc->text().isEmpty());
    // An office bank outside the band is shown but refused without a word.
    setBox(w->txtNomAccount, QStringLiteral("7700"));
    EXPECT_FALSE(focusTo(w->txtTransRef));
    EXPECT_FALSE(w->labAccountName->text().isEmpty());
    setBox(w->txtNomAccount, QStringLiteral("7650"));
    ASSERT_TRUE(focusTo(w->txtTransRef));
}

// As a user works it, by keys: each box is taken as Tab leaves it and the focus moves on, so what is
// typed next goes into the next box.
TEST_F(CostPaymentWindowTest, EachBoxIsTakenWhenLeftByTab)
{
    using testsupport::focused;
    using testsupport::tab;
    auto *w = showChild<frmCostPayment>();
    ASSERT_TRUE(focusTo(w->txtNomAccount));
    w->txtNomAccount->selectAll();
    typeText(w->txtNomAccount, QStringLiteral("7650"));
    tab();
    EXPECT_EQ(focused(), w->txtTrans);
    typeText(w->txtTrans, kMatter);
    tab();
    EXPECT_EQ(focused(), w->txtBillNumber);
    EXPECT_EQ(w->txtBillNumber->text(), QStringLiteral("1"));
    w->txtBillNumber->selectAll();
    typeText(w->txtBillNumber, QStringLiteral("1"));
    tab();
    EXPECT_EQ(focused(), w->txtTransDate);
    EXPECT_EQ(w->txtBillNumber->text(), QStringLiteral("1"));
    EXPECT_EQ(w->labBillOutstand->text(), QStringLiteral("117.50"));
    tab();
    EXPECT_EQ(focused(), w->txtTransRef);
    typeText(focused(), QStringLiteral("CHQ1"));
    ASSERT_TRUE(focusTo(w->txtTransGross));
    w->txtTransGross->selectAll();
    typeText(focused(), QStringLiteral("14000"));
    EXPECT_EQ(w->txtTransRef->text(), QStringLiteral("CHQ1"));
    EXPECT_EQ(w->txtBillNumber->text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtTransGross->text(), QStringLiteral("14000"));
}

// On a matter with two bills outstanding none is chosen for the user: the bill typed and left by Tab is
// taken, shown and locked, and the focus moves on, so what is typed next goes into the next box.
TEST_F(CostPaymentWindowTest, ABillTypedOnAMatterWithTwoBillsIsTakenByTab)
{
    using testsupport::focused;
    using testsupport::tab;
    posting::BillEntry e;
    e.matter = kMatter;
    e.date = QDate(2026, 6, 13);
    e.reference = QStringLiteral("INV2");
    e.details = QStringLiteral("Issue Cost");
    e.vatCode = QStringLiteral("1");
    e.costsNet = cents(20000);
    ASSERT_TRUE(posting::Post_Bill(e).committed());
    auto *w = showChild<frmCostPayment>();
    setBox(w->txtNomAccount, QStringLiteral("7650"));
    ASSERT_TRUE(focusTo(w->txtTrans));
    typeText(w->txtTrans, kMatter);
    tab();
    ASSERT_EQ(focused(), w->txtBillNumber);
    EXPECT_TRUE(w->txtBillNumber->text().isEmpty());
    typeText(w->txtBillNumber, QStringLiteral("2"));
    tab();
    EXPECT_EQ(focused(), w->txtTransDate);
    EXPECT_EQ(w->labBillOutstand->text(), QStringLiteral("200.00"));
    EXPECT_TRUE(w->billLocked());
    tab();
    EXPECT_EQ(focused(), w->txtTransRef);
    typeText(focused(), QStringLiteral("CHQ2"));
    EXPECT_EQ(w->txtBillNumber->text(), QStringLiteral("2"));
    EXPECT_EQ(w->txtTransRef->text(), QStringLiteral("CHQ2"));
    EXPECT_TRUE(messages().messages().isEmpty());
}

// An unknown office bank typed and left by Tab is refused once, when it is left, not at each keystroke.
TEST_F(CostPaymentWindowTest, AnUnknownOfficeBankIsToldOnceWhenLeft)
{
    using testsupport::focused;
    using testsupport::tab;
    auto *w = showChild<frmCostPayment>();
    ASSERT_TRUE(focusTo(w->txtNomAccount));
    w->txtNomAccount->selectAll();
    typeText(w->txtNomAccount, QStringLiteral("7698"));
    EXPECT_TRUE(messages().messages().isEmpty()) << "typing says nothing";
    messages().answer(MsgResult::vbOK, QStringLiteral("Nominal account 7698 is invalid or closed."));
    tab();
    messages().verifyAllUsed();
    EXPECT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(focused(), w->txtNomAccount);
    EXPECT_TRUE(w->labAccountName->text().isEmpty());
}

// A window the user goes to and comes back from.
class frmElsewhere : public platform::ui::Form
{
    Q_OBJECT
};

// Balances another workstation moved while the window was open are shown as they stand when the user comes
// back to it, and read again before the payment is checked.
TEST_F(CostPaymentWindowTest, BalancesMovedElsewhereAreReadAgainOnComingBackAndBeforeThePosting)
{
    frmCostPayment *w = openOnTheBill();
    const QString bank = w->labNomBalance->text();
    const QString office = w->labOffBalance->text();
    EXPECT_EQ(office, QStringLiteral("117.50 Dr"));
    auto *other = showChild<frmElsewhere>();
    // Another workstation's receipt into the bank, and a payment on the matter.
    conn().execute(QStringLiteral("UPDATE Nominal SET Balance = Balance + 1500000 WHERE Code = '7650'"));
    conn().execute(
        QStringLiteral("UPDATE Matter_Details SET Office_Bal = Office_Bal - 100000 WHERE Number = ?"),
        {kMatter});
    EXPECT_EQ(w->labNomBalance->text(), bank) << "nothing is polled";
    main->activateChild(w);
    EXPECT_NE(w->labNomBalance->text(), bank);
    EXPECT_EQ(w->labOffBalance->text(), QStringLiteral("107.50 Dr"));

    // Moved back while the window stays active: Update Ledgers reads them before its check (which refuses
    // here, nothing being allocated).
    conn().execute(QStringLiteral("UPDATE Nominal SET Balance = Balance - 1500000 WHERE Code = '7650'"));
    conn().execute(
        QStringLiteral("UPDATE Matter_Details SET Office_Bal = Office_Bal + 100000 WHERE Number = ?"),
        {kMatter});
    EXPECT_EQ(w->labOffBalance->text(), QStringLiteral("107.50 Dr"));
    messages().answer(MsgResult::vbOK, QStringLiteral("You have not entered a payment amount"));
    click(w->cmdUpdateLedgers);
    messages().verifyAllUsed();
    EXPECT_EQ(w->labNomBalance->text(), bank);
    EXPECT_EQ(w->labOffBalance->text(), office);
    other->unload();
}

// The window with a payment allocated, as the user sees it.
TEST_F(CostPaymentWindowTest, Screenshot)
{
    frmCostPayment *w = openOnTheBill();
    setBox(w->txtTransGross, QStringLiteral("50"));
    click(w->cmdAutoAlloc);
    w->resize(900, 640);
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    const QString folder = qEnvironmentVariable("TOLVANE_SHOTS_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/frmCostPayment.png")));
    }
    closeAll();
}

} // namespace

#include "frmCostPaymentTest.moc"
