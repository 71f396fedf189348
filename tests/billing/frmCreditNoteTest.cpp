// The Credit Note window as a user works it: the matter whose one outstanding bill is shown and locked for
// crediting, the amount allocated and posted, the bill cancelled whole while nothing of it is paid, and an
// entry that could not be posted kept with its lock.
#include "BillingWindowFixture.h"

#include "billing/windows/frmCreditNote.h"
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
using billing::frmCreditNote;
using billtest::cents;

namespace {

// Drives the credit note window through its boxes and buttons, then reads the ledger tables to see
// what was written. SetUp posts a single bill before the main window is shown, so the queries on
// Bills need no WHERE clause. openOnTheBill types the matter and moves the focus on, which brings
// that bill in under a lock, and the tests that need a bill go on from there to allocate, update,
// cancel or abandon. Message boxes are answered from a script, so an answer has to be queued
// before the step that raises the question.
const QString kCancelQuestion = QStringLiteral("Are you sure you want to cancel this bill");

class CreditNoteWindowTest : public BillingWindowFixture
{
protected:
    void SetUp() override
    {
        // The outlay has to be in the ledger before the bill entry is built, because the bill
        // names it by its link. A failed ASSERT in SetUp keeps the test body from running.
        BillingWindowFixture::SetUp();
        outlay = billtest::addOutlay(conn(), kMatter, QDate(2026, 6, 2), cents(5000), cents(1000),
                                     QStringLiteral("Search fee"));
        // Costs of 500.00 with 100.00 VAT and the outlay of 50.00 with 10.00 VAT make the 660.00
        // outstanding that the tests start from.
        posting::BillEntry e = billtest::feesBillEntry(kMatter, QDate(2026, 6, 12), QStringLiteral("INV1"),
                                                       cents(50000), cents(10000));
        e.disbNet = cents(5000);
        e.disbVat = cents(1000);
        e.disbursements = {outlay};
        ASSERT_TRUE(posting::Post_Bill(e).committed());
        ASSERT_TRUE(showMain());
    }
    static qint64 outstanding()
    {
        // The stored amount counts ten-thousandths, so 660.00 is read as 6600000, the same scale
        // as raw().
        return conn().scalar(QStringLiteral("SELECT Outstanding FROM Bills")).toLongLong();
    }
    frmCreditNote *openOnTheBill()
    {
        auto *w = showChild<frmCreditNote>();
        // EXPECT and not ASSERT, since a fatal assertion can only stand in a function that returns
        // void.
        EXPECT_TRUE(focusTo(w->txtTrans));
        typeText(w->txtTrans, kMatter);
        EXPECT_TRUE(focusTo(w->txtTransDate));
        return w;
    }
    posting::LineLink outlay;
};

TEST_F(CreditNoteWindowTest, TwoCreditsOfSixtyArePostedAndTheBillFreedEachTime)
{
    frmCreditNote *w = openOnTheBill();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Credit Note"));
    EXPECT_EQ(w->txtBillNumber->text(), QStringLiteral("1"));
    EXPECT_EQ(w->labBillOutstand->text(), QStringLiteral("660.00"));
    EXPECT_EQ(w->txtTransDetails->text(), QStringLiteral("Credit Note"));
    EXPECT_EQ(billLock(), QStringLiteral("ANN/2"));
    EXPECT_TRUE(w->cmdCancelBill->isEnabled()) << "wholly unpaid, of the current period";
    ASSERT_EQ(w->lsvDisbList->topLevelItemCount(), 2) << "the outlay and the costs";

    for (int credit = 0; credit < 2; ++credit) {
        if (credit == 1) {
            // The first update emptied the window and freed the bill, so the matter is typed again
            // to bring the same bill back with its lower balance.
            ASSERT_TRUE(focusTo(w->txtTrans));
            typeText(w->txtTrans, kMatter);
            ASSERT_TRUE(focusTo(w->txtTransDate));
        }
        setBox(w->txtTransGross, QStringLiteral("60"));
        ASSERT_TRUE(focusTo(w->txtTransRef));
        EXPECT_FALSE(w->cmdCancelBill->isEnabled()) << "an amount is being credited";
        w->lsvDisbList->topLevelItem(1)->setCheckState(0, Qt::Checked); // the costs line
        EXPECT_EQ(w->lsvDisbList->topLevelItem(1)->text(6), QStringLiteral("60.00"));
        EXPECT_EQ(w->labUnAllocated->text(), QStringLiteral("0.00"));
        click(w->cmdUpdateLedgers);
        EXPECT_EQ(billLock(), QStringLiteral("/0"));
        EXPECT_TRUE(w->txtTrans->text().isEmpty()) << "cleared for the next credit note";
        EXPECT_EQ(w->txtTransGross->text(), QStringLiteral("0.00"));
    }
    EXPECT_EQ(outstanding(), cents(54000).raw());
    // 60.00 set against costs of 500.00 and VAT of 100.00 splits into 50.00 net and 10.00 VAT, so
    // two credits make 100.00 net. The 660.00 less twice 60.00 leaves the 540.00 checked above.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT SUM(Net) FROM BillPayments")).toLongLong(),
              cents(10000).raw());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'CC'")).toInt(), 6)
        << "lines 1, 3 and the VAT line of each";
}

TEST_F(CreditNoteWindowTest, AWhollyUnpaidBillIsCancelledOnlyOnYes)
{
    frmCreditNote *w = openOnTheBill();
    ASSERT_TRUE(w->cmdCancelBill->isEnabled());
    messages().answer(MsgResult::vbNo, kCancelQuestion);
    click(w->cmdCancelBill);
    EXPECT_EQ(w->txtTrans->text(), kMatter) << "No leaves the window as it was";
    EXPECT_EQ(outstanding(), cents(66000).raw());

    messages().answer(MsgResult::vbYes, kCancelQuestion);
    click(w->cmdCancelBill);
    // The bill's row stays in the table: its number has gone from 1 to -1 and nothing is
    // outstanding on it.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT BillNumber FROM Bills")).toInt(), -1);
    EXPECT_EQ(outstanding(), 0);
    EXPECT_EQ(billLock(), QStringLiteral("/0")) << "the cancelled bill is freed under its new number";
    // Status 0 makes the outlay an unbilled line again.
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT BillStatus FROM MatterTrans WHERE TransLink = ?"),
                          {outlay.transLink})
                  .toInt(),
              0);
    EXPECT_TRUE(w->txtTrans->text().isEmpty());
    EXPECT_FALSE(w->cmdCancelBill->isEnabled());
}

TEST_F(CreditNoteWindowTest, ACreditThatIsNotPostedKeepsItsEntryAndItsLock)
{
    frmCreditNote *w = openOnTheBill();
    setBox(w->txtTransGross, QStringLiteral("60"));
    // The top row is the outlay, which owes 50.00 and 10.00 VAT, so it takes up the whole 60.00
    // and leaves nothing for the costs line.
    click(w->cmdAutoAlloc);
    EXPECT_EQ(w->lsvDisbList->topLevelItem(0)->text(6), QStringLiteral("60.00"));
    // Another workstation's payment leaves the outlay owing less than is allocated here.
    conn().execute(QStringLiteral("UPDATE MatterTrans SET OutNet = 100000, OutVat = 0 WHERE TransLink = ?"),
                   {outlay.transLink});
    messages().answer(MsgResult::vbOK, QStringLiteral("The credit note was not posted."));
    click(w->cmdUpdateLedgers);
    EXPECT_EQ(w->txtTrans->text(), kMatter);
    EXPECT_EQ(w->txtTransGross->text(), QStringLiteral("60.00"));
    EXPECT_EQ(billLock(), QStringLiteral("ANN/2"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM BillPayments")).toInt(), 0);
    // Puts back the 50.00 and 10.00 VAT that the outlay owed before the simulated payment.
    conn().execute(
        QStringLiteral("UPDATE MatterTrans SET OutNet = 500000, OutVat = 100000 WHERE TransLink = ?"),
        {outlay.transLink});
    click(w->cmdAbandon);
    EXPECT_FALSE(Forms::isLoaded<frmCreditNote>());
    EXPECT_EQ(billLock(), QStringLiteral("/0")) << "closing frees the bill";
}

TEST_F(CreditNoteWindowTest, TheEntryIsChecked)
{
    frmCreditNote *w = showChild<frmCreditNote>();
    // The warnings are gathered into one message: the script answers it by the missing matter, and
    // the missing amount is then looked for in the same text.
    messages().answer(MsgResult::vbOK, QStringLiteral("    You have not entered a matter reference."));
    EXPECT_FALSE(w->Check_Entry());
    EXPECT_NE(messages().last().text.indexOf(QStringLiteral("You have not entered an amount for the credit")),
              -1);
}

TEST_F(CreditNoteWindowTest, WithoutTheTransactionRightTheWindowRefuses)
{
    common::UserRights.CliTrans = false;
    messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this task."));
    // The window is fetched without being shown, so that the refusal can be read from what
    // showChild returns.
    auto *w = Forms::instance<frmCreditNote>();
    EXPECT_FALSE(main->showChild(w));
    EXPECT_FALSE(Forms::isLoaded<frmCreditNote>());
    delete w; // a window that refused to open waits to be opened again; the test has done with it
}

// The window with a credit allocated, as the user sees it.
TEST_F(CreditNoteWindowTest, Screenshot)
{
    frmCreditNote *w = openOnTheBill();
    setBox(w->txtTransRef, QStringLiteral("CN1"));
    setBox(w->txtTransGross, QStringLiteral("60"));
    click(w->cmdAutoAlloc);
    w->resize(900, 560);
    // Lets the resize and its layout take effect before the window is grabbed.
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    const QString folder = qEnvironmentVariable("TOLVANE_SHOTS_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/frmCreditNote.png")));
    }
    closeAll();
}

} // namespace
