// The Issue Costs window and its Bill Time picker as a user works them: a matter accepted and locked with an
// invoice number held for the bill, outlays ticked, time picked, the bill posted and the window cleared; a
// bill that could not be posted keeps its entry; clearing and closing give the lock and the number back.
#include "BillingWindowFixture.h"

#include "billing/windows/BillingControls.h"
#include "billing/windows/frmIssueCosts.h"
#include "billing/windows/frmIssueCostsTime.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "posting/BillFixture.h"
#include "posting/Codes.h"
#include "support/WidgetDriver.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace billingtest;
using billing::frmIssueCosts;
using billing::frmIssueCostsTime;
using billtest::cents;
using platform::ui::Forms;
using testsupport::click;
using testsupport::focusTo;
using testsupport::ModalScript;
using testsupport::MsgButtons;
using testsupport::MsgIcon;
using testsupport::MsgResult;
using testsupport::typeText;

namespace {

// Checks how a bill is built up in the window and what reaches the database when it is posted,
// refused, cleared or abandoned. SetUp leaves one matter with an outlay, a refund and a time
// entry, all unbilled, and the invoice counter at 57. openWithMatter takes the matter, which sets
// the lock and reserves the number; enterWorkedExample then fills in a bill of 177.50. From there
// the tests compare three things that have to move together: the entry on screen, the lock on the
// matter and the invoice counter. Answers to message boxes and the steps for the modal picker are
// queued before the click that needs them.
class IssueCostsTest : public BillingWindowFixture
{
protected:
    void SetUp() override
    {
        BillingWindowFixture::SetUp();
        // A known starting point: once a matter is taken the window holds 57 and the counter
        // stands at 58, and giving the number back returns it to 57.
        conn().execute(QStringLiteral("UPDATE Counters SET InvoiceNumber = 57"));
        outlay = billtest::addOutlay(conn(), kMatter, QDate(2026, 6, 2), cents(5000), cents(1000),
                                     QStringLiteral("Search fee"));
        // Posted to the credit side, so the window lists it as -10.00 with -2.00 VAT and ticking
        // it lowers the bill.
        refund = billtest::addOutlay(conn(), kMatter, QDate(2026, 6, 4), cents(1000), cents(200),
                                     QStringLiteral("Refund of fee"), posting::Side::OfficeCredit);
        time = billtest::addTime(conn(), kMatter, QDate(2026, 6, 3), cents(7500), 3, cents(3000),
                                 QStringLiteral("Attendance"));
        ASSERT_TRUE(showMain());
    }

    static QString scalarText(const QString &sql) { return conn().scalar(sql).toString(); }
    static QString matterLock()
    {
        // User and process in one string: "ANN/1" is this user's lock and "/0" a free matter. With
        // no WHERE clause it relies on there being a single matter.
        return scalarText(QStringLiteral("SELECT UserName || '/' || Process FROM Matter_Details"));
    }
    static qint64 invoiceCounter()
    {
        // The next number to be handed out, not the one a window is holding.
        return conn().scalar(QStringLiteral("SELECT InvoiceNumber FROM Counters")).toLongLong();
    }

    frmIssueCosts *openWithMatter()
    {
        auto *w = showChild<frmIssueCosts>();
        EXPECT_TRUE(focusTo(w->txtTrans));
        // Typed in small letters so that the next check can show the box turning them into
        // capitals before it is left.
        typeText(w->txtTrans, kMatter.toLower());
        EXPECT_EQ(w->txtTrans->text(), kMatter) << "typed in capitals";
        // Leaving the matter box is what has it checked, locked and given its invoice number;
        // typing alone does none of this.
        EXPECT_TRUE(focusTo(w->txtTransDate)) << "the matter is accepted";
        return w;
    }

    // Ticks the list row as the user's click does.
    static void tick(frmIssueCosts *w, int row, bool on = true)
    {
        // Setting the state in code makes the tree widget emit itemChanged just as a mouse tick
        // does, so the totals can follow.
        w->lsvDisbList->topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }

    // Fees of 100.00 with VAT worked out from code 1, the outlay ticked and the time picked.
    void enterWorkedExample(frmIssueCosts *w)
    {
        // Row 0 is the outlay of 50.00 with 10.00 VAT; the refund in row 1 stays unticked.
        tick(w, 0);
        // The steps are laid down first because the picker is modal: the click that opens it does
        // not return until the picker has closed.
        ModalScript picker;
        picker.next(QStringLiteral("frmIssueCostsTime"), [](platform::ui::Form &f) {
            // The cast holds because the script runs this step for the form of that name.
            auto &p = static_cast<frmIssueCostsTime &>(f);
            EXPECT_EQ(p.lsvTimeList->topLevelItemCount(), 1);
            click(p.cmdSelectAll);
            EXPECT_EQ(p.labBillAmount->text(), QStringLiteral("75.00"));
            click(p.cmdOkay);
        });
        click(w->cmdBillTime);
        picker.verifyAllUsed();
        // A failed ASSERT ends this helper only; the test that called it carries on with the next
        // line.
        ASSERT_TRUE(testsupport::showActive(main)) << "active again once the picker closed";
        EXPECT_EQ(w->txtTransNet->text(), QStringLiteral("75.00"));
        // Types 100.00 over the 75.00 that the picker brought back. Going on through the VAT code
        // box has the VAT worked out from code 1: 17.5% of 100.00 is 17.50.
        setBox(w->txtTransNet, QStringLiteral("100"));
        ASSERT_TRUE(focusTo(w->txtVatCode));
        ASSERT_TRUE(focusTo(w->txtTransVat));
        EXPECT_EQ(w->txtTransVat->text(), QStringLiteral("17.50"));
    }

    // Links to the lines SetUp posted. Tests use their transLink to find a line again, either to
    // change it as another workstation would or to see whether it was billed.
    posting::LineLink outlay;
    posting::LineLink refund;
    posting::LineLink time;
};

TEST_F(IssueCostsTest, AcceptingTheMatterLocksItHoldsAnInvoiceNumberAndListsItsOutlays)
{
    frmIssueCosts *w = openWithMatter();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Issue Costs"));
    EXPECT_EQ(w->cmdMatterList->toolTip(), QStringLiteral("Select matter"));
    EXPECT_EQ(matterLock(), QStringLiteral("ANN/1"));
    // The number is reserved as soon as the matter is accepted, and the counter moves past it at
    // once, so another window cannot be given 57 as well.
    EXPECT_EQ(w->txtTransRef->text(), QStringLiteral("57"));
    EXPECT_EQ(invoiceCounter(), 58);
    EXPECT_FALSE(w->Frame1->isEnabled());
    EXPECT_TRUE(w->cmdClear->isEnabled());
    EXPECT_TRUE(w->cmdRefresh->isEnabled());
    EXPECT_TRUE(w->labMatDetails->text().contains(QStringLiteral("John Smith")));
    EXPECT_TRUE(w->labMatDetails->text().endsWith(QStringLiteral(".  FE: FE1")));
    EXPECT_EQ(w->txtTransDate->text(), QStringLiteral("15/06/2026"));
    EXPECT_EQ(w->txtTransDetails->text(), QStringLiteral("Issue Cost"));
    EXPECT_EQ(w->txtVatCode->text(), QStringLiteral("1"));

    // The debit comes first and the credit second; the row numbers given to tick rely on this
    // order.
    ASSERT_EQ(w->lsvDisbList->topLevelItemCount(), 2);
    const QTreeWidgetItem *debit = w->lsvDisbList->topLevelItem(0);
    EXPECT_EQ(debit->text(2), QStringLiteral("Search fee"));
    EXPECT_EQ(debit->text(4), QStringLiteral("50.00"));
    const QTreeWidgetItem *credit = w->lsvDisbList->topLevelItem(1);
    EXPECT_EQ(credit->text(4), QStringLiteral("-10.00"));
    EXPECT_EQ(credit->text(5), QStringLiteral("-2.00"));
    EXPECT_EQ(credit->foreground(2).color(), QColor(255, 0, 0));

    // The totals follow the ticks; the credit line lowers them.
    tick(w, 0);
    tick(w, 1);
    // 50.00 less 10.00 is 40.00 net, and 10.00 less 2.00 is 8.00 VAT. No costs are entered yet, so
    // the bill's gross is the same 48.00.
    EXPECT_EQ(w->labDisbNet->text(), QStringLiteral("40.00"));
    EXPECT_EQ(w->labDisbVat->text(), QStringLiteral("8.00"));
    EXPECT_EQ(w->labTotGross->text(), QStringLiteral("48.00"));
    tick(w, 1, false);
    // With the refund unticked the outlay stands alone: 50.00 and 10.00 VAT.
    EXPECT_EQ(w->labDisbGross->text(), QStringLiteral("60.00"));

    // Refresh starts the ticks again and keeps the costs.
    setBox(w->txtTransNet, QStringLiteral("20"));
    click(w->cmdRefresh);
    EXPECT_EQ(w->labDisbNet->text(), QStringLiteral("0.00"));
    // The ticks are gone, so the 20.00 of costs makes up the whole bill.
    EXPECT_EQ(w->labTotGross->text(), QStringLiteral("20.00"));
    EXPECT_EQ(w->lsvDisbList->topLevelItem(0)->checkState(0), Qt::Unchecked);
}

TEST_F(IssueCostsTest, TheBillIsPostedWithItsOutlayVatAndTimeAndTheWindowClearsForTheNext)
{
    frmIssueCosts *w = openWithMatter();
    enterWorkedExample(w);
    // Net is the outlay's 50.00 and fees of 100.00; VAT is the outlay's 10.00 and 17.50 on the
    // fees. The 75.00 of time is not added, having been replaced by the 100.00 typed.
    EXPECT_EQ(w->labTotNet->text(), QStringLiteral("150.00"));
    EXPECT_EQ(w->labTotVat->text(), QStringLiteral("27.50"));
    EXPECT_EQ(w->labTotGross->text(), QStringLiteral("177.50"));
    click(w->cmdUpdateLedgers);

    EXPECT_EQ(scalarText(QStringLiteral("SELECT BillNumber || ' ' || Outstanding FROM Bills")),
              QStringLiteral("1 ") + QString::number(cents(17750).raw()));
    // The 27.50 is all the bill's VAT, the outlay's 10.00 included: 50.00 less 10.00 was there
    // before, and 100.00 and 27.50 come with the bill, which makes 167.50.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Office_Bal FROM Matter_Details")).toLongLong(),
              cents(5000 - 1000 + 10000 + 2750).raw())
        << "the outlay and the refund were on the office account already; the bill adds its fees and VAT";
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT BillStatus FROM MatterTrans WHERE TransLink = ?"),
                          {outlay.transLink})
                  .toInt(),
              1);
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT BillStatus FROM MatterTrans WHERE TransLink = ?"),
                          {refund.transLink})
                  .toInt(),
              0)
        << "the refund was not ticked";
    // Status 1 marks the time as billed, although the costs typed differ from its value.
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT Status FROM TimeTrans WHERE TransLink = ?"), {time.transLink})
            .toInt(),
        1);
    // The invoice number is kept as the reference of the posting; the bill's own number is a
    // separate count and is 1 here.
    EXPECT_EQ(
        scalarText(QStringLiteral("SELECT Reference FROM Transactions WHERE Number = 1 AND SubNumber = 1")),
        QStringLiteral("57"));
    EXPECT_EQ(invoiceCounter(), 58) << "the number went out with the bill";
    EXPECT_EQ(matterLock(), QStringLiteral("/0"));
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM QuickDes WHERE QDType = 'CLIC' AND "
                                         "QDDescription = 'Issue Cost'"))
                  .toInt(),
              1);
    // Cleared for the next bill.
    EXPECT_TRUE(w->txtTrans->text().isEmpty());
    EXPECT_TRUE(w->Frame1->isEnabled());
    EXPECT_EQ(w->txtTransNet->text(), QStringLiteral("0.00"));
    // Zero means that no number is held. Had the window still held 57 after the posting, closing
    // it could give back a number already in use.
    EXPECT_EQ(w->reservedInvoiceNumber(), 0);
    EXPECT_EQ(testsupport::focused(), w->txtTrans);
}

TEST_F(IssueCostsTest, ABillThatIsNotPostedKeepsItsEntryItsLockAndItsNumberAndSaysWhy)
{
    frmIssueCosts *w = openWithMatter();
    enterWorkedExample(w);
    // Another workstation bills the outlay meanwhile.
    conn().execute(
        QStringLiteral("UPDATE MatterTrans SET BillStatus = 1, BillNumber = 9 WHERE TransLink = ?"),
        {outlay.transLink});
    // The script matches a part of the message, so the reason that goes with it is checked
    // separately on the last message.
    messages().answer(MsgResult::vbOK, QStringLiteral("The bill was not posted."));
    click(w->cmdUpdateLedgers);
    EXPECT_TRUE(messages().last().text.contains(QStringLiteral("have changed since they were listed")));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Bills")).toInt(), 0);
    EXPECT_EQ(w->txtTrans->text(), kMatter);
    EXPECT_EQ(w->txtTransNet->text(), QStringLiteral("100.00"));
    EXPECT_EQ(w->lsvDisbList->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(matterLock(), QStringLiteral("ANN/1"));
    // The window still holds 57 and the counter has not moved: the failed try neither gave the
    // number back nor took a second one.
    EXPECT_EQ(w->reservedInvoiceNumber(), 57);
    EXPECT_EQ(invoiceCounter(), 58);
    // Makes the outlay billable again. The next click then posts the kept entry without anything
    // being typed or ticked again.
    conn().execute(
        QStringLiteral("UPDATE MatterTrans SET BillStatus = 0, BillNumber = 0 WHERE TransLink = ?"),
        {outlay.transLink});
    click(w->cmdUpdateLedgers);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Bills")).toInt(), 1)
        << "posted at the next try";
}

TEST_F(IssueCostsTest, ClearingAndClosingGiveTheLockAndTheNumberBack)
{
    frmIssueCosts *w = openWithMatter();
    messages().answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to clear this Cost issue?"));
    click(w->cmdClear);
    EXPECT_EQ(testsupport::focused(), w->txtTrans)
        << (testsupport::focused() ? testsupport::focused()->objectName().toStdString()
                                   : std::string("none"));
    EXPECT_EQ(matterLock(), QStringLiteral("/0"));
    // The held number goes back to the counter, so a bill that is given up leaves no gap in the
    // invoice numbers.
    EXPECT_EQ(invoiceCounter(), 57);
    EXPECT_TRUE(w->txtTrans->text().isEmpty());

    // Taking the matter a second time in the same window shows that Clear left it ready for use:
    // the lock is set and 57 is reserved afresh.
    typeText(w->txtTrans, kMatter);
    testsupport::tab();
    EXPECT_EQ(w->txtTrans->text(), kMatter);
    EXPECT_FALSE(w->Frame1->isEnabled());
    EXPECT_EQ(invoiceCounter(), 58);
    // Two answers for two clicks: No leaves the window open with its entry, and Yes closes it.
    messages()
        .answer(MsgResult::vbNo, QStringLiteral("Are you sure you want to abandon this Cost issue?"))
        .answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to abandon this Cost issue?"));
    click(w->cmdAbandon);
    EXPECT_TRUE(Forms::isLoaded<frmIssueCosts>());
    click(w->cmdAbandon);
    EXPECT_FALSE(Forms::isLoaded<frmIssueCosts>());
    EXPECT_EQ(matterLock(), QStringLiteral("/0"));
    // Closing gives back both the lock and the number, as Clear did.
    EXPECT_EQ(invoiceCounter(), 57);
}

TEST_F(IssueCostsTest, ALockHeldByAnotherUserIsAskedAboutAndKeptOnNo)
{
    conn().execute(QStringLiteral("UPDATE Matter_Details SET UserName = 'BOB', Process = 1"));
    auto *w = showChild<frmIssueCosts>();
    ASSERT_TRUE(focusTo(w->txtTrans));
    typeText(w->txtTrans, kMatter);
    // Queued after the typing, because the question comes when the box is left.
    messages().answer(MsgResult::vbNo,
                      QStringLiteral("User  BOB  is currently issuing a bill for this matter."));
    // On No the focus may not move on, and the box is emptied so that the refused matter cannot be
    // billed.
    EXPECT_FALSE(focusTo(w->txtTransDate));
    EXPECT_TRUE(w->txtTrans->text().isEmpty());
    EXPECT_EQ(matterLock(), QStringLiteral("BOB/1"));
    // No number was reserved, since the lock was never obtained.
    EXPECT_EQ(invoiceCounter(), 57);
    closeAll();
    EXPECT_EQ(matterLock(), QStringLiteral("BOB/1")) << "only the holder frees the matter";
}

TEST_F(IssueCostsTest, TheEntryIsCheckedBeforeItIsPosted)
{
    frmIssueCosts *w = openWithMatter();
    // The matter is accepted but nothing is ticked and no costs are entered, so the total is zero.
    messages().answer(MsgResult::vbOK, QStringLiteral("    Invalid bill total, must be greater than zero."));
    click(w->cmdUpdateLedgers);
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning!"));
    // The whole text is compared: a heading, a blank line, then the warning on its own indented
    // line.
    EXPECT_EQ(messages().last().text,
              QStringLiteral("The following warnings occured :-\r\n\r\n    Invalid bill "
                             "total, must be greater than zero.\r\n"));

    // VAT typed without costs is taken off and the figures are to be confirmed.
    setBox(w->txtTransVat, QStringLiteral("5"));
    // The VAT is set to zero before the question is asked, so it reads 0.00 even though the answer
    // is No and nothing is posted.
    messages().answer(MsgResult::vbNo, QStringLiteral("Confirm your bill figures are correct. Update?"));
    click(w->cmdUpdateLedgers);
    EXPECT_EQ(w->txtTransVat->text(), QStringLiteral("0.00"));

    // The question comes again at the next try. The credit line alone makes a negative outlay total.
    tick(w, 1);
    setBox(w->txtTransNet, QStringLiteral("30"));
    // Used in this order: the figures are confirmed first, and the warning follows in the same
    // click.
    messages()
        .answer(MsgResult::vbYes, QStringLiteral("Confirm your bill figures are correct. Update?"))
        .answer(MsgResult::vbOK, QStringLiteral("    Invalid disbursement total, cannot be negative."));
    click(w->cmdUpdateLedgers);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Bills")).toInt(), 0);

    // VAT codes outside 1 to 15 are refused, an empty one becomes 1.
    messages().answer(MsgResult::vbOK, QStringLiteral("VAT code 16 has no rate."));
    setBox(w->txtVatCode, QStringLiteral("16"));
    EXPECT_FALSE(focusTo(w->txtTransVat));
    messages().verifyAllUsed();
    // Code 7 is given a rate of 5% so that it can be accepted; "07" is then read as a number and
    // shown as 7.
    billtest::addVatRate(conn(), 7, 0.05);
    setBox(w->txtVatCode, QStringLiteral("07"));
    EXPECT_TRUE(focusTo(w->txtTransVat));
    EXPECT_EQ(w->txtVatCode->text(), QStringLiteral("7"));
}

// A VAT code with no rate, typed and left by Tab, is refused and said once, the focus kept in the box; a
// known one is taken and the focus moves on.
TEST_F(IssueCostsTest, AnUnknownVatCodeIsRefusedOnceWhenLeftByTab)
{
    using testsupport::focused;
    using testsupport::tab;
    frmIssueCosts *w = openWithMatter();
    ASSERT_TRUE(focusTo(w->txtVatCode));
    // The box already holds the default 1, so it is selected for the typing to replace it;
    // otherwise the new digits would be added to the old one.
    w->txtVatCode->selectAll();
    typeText(w->txtVatCode, QStringLiteral("11"));
    messages().answer(MsgResult::vbOK, QStringLiteral("VAT code 11 has no rate."));
    tab();
    messages().verifyAllUsed();
    EXPECT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(focused(), w->txtVatCode);

    w->txtVatCode->selectAll();
    typeText(w->txtVatCode, QStringLiteral("1"));
    tab();
    // The list of messages keeps growing through the test, so a count still at 1 shows that the
    // known code raised none.
    EXPECT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(focused(), w->txtTransVat);
}

TEST_F(IssueCostsTest, WithoutTheTransactionRightOrAfterTheYearTheWindowRefuses)
{
    common::UserRights.CliTrans = false;
    messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this task."));
    auto *w = Forms::instance<frmIssueCosts>();
    EXPECT_FALSE(main->showChild(w));
    EXPECT_FALSE(Forms::isLoaded<frmIssueCosts>());
    // The right is given back so that the second refusal can only come from the period.
    common::UserRights.CliTrans = true;
    // Period 13 stands for a year that has run out: no bill may be issued until the year end has
    // been run.
    conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 13"));
    messages().answer(MsgResult::vbOK, QStringLiteral("until the year end has been run"));
    w = Forms::instance<frmIssueCosts>();
    EXPECT_FALSE(main->showChild(w));
    // Carries out at once the deletions put off with deleteLater, which would otherwise wait for
    // an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Okay hands the time picked back as the costs; Cancel leaves the bill as it was: the costs and VAT typed
// since, and the ticks.
TEST_F(IssueCostsTest, TheBillTimePickerKeepsItsTicksOnOkayAndCancelLeavesTheBillAsItWas)
{
    frmIssueCosts *w = openWithMatter();
    ModalScript picker;
    // Three visits to the picker in order: tick and Okay, untick and Cancel, then a look to see
    // that the cancelled change was dropped.
    picker
        .next(QStringLiteral("frmIssueCostsTime"),
              [](platform::ui::Form &f) {
                  auto &p = static_cast<frmIssueCostsTime &>(f);
                  EXPECT_EQ(p.windowTitle(), QStringLiteral("Bill Time"));
                  p.lsvTimeList->topLevelItem(0)->setCheckState(0, Qt::Checked);
                  EXPECT_EQ(p.labBillAmount->text(), QStringLiteral("75.00"));
                  click(p.cmdOkay);
              })
        .next(QStringLiteral("frmIssueCostsTime"),
              [](platform::ui::Form &f) {
                  auto &p = static_cast<frmIssueCostsTime &>(f);
                  EXPECT_EQ(p.lsvTimeList->topLevelItem(0)->checkState(0), Qt::Checked) << "shown again";
                  EXPECT_EQ(p.labBillAmount->text(), QStringLiteral("75.00"));
                  // This change is thrown away by Cancel; the third visit has to find the row
                  // ticked as Okay left it.
                  p.lsvTimeList->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
                  click(p.cmdCancel);
              })
        .next(QStringLiteral("frmIssueCostsTime"), [](platform::ui::Form &f) {
            auto &p = static_cast<frmIssueCostsTime &>(f);
            EXPECT_EQ(p.lsvTimeList->topLevelItem(0)->checkState(0), Qt::Checked) << "the ticks as they were";
            click(p.cmdCancel);
        });
    click(w->cmdBillTime);
    EXPECT_EQ(w->txtTransNet->text(), QStringLiteral("75.00"));
    setBox(w->txtTransNet, QStringLiteral("1000"));
    ASSERT_TRUE(focusTo(w->txtVatCode));
    ASSERT_TRUE(focusTo(w->txtTransVat));
    // Typed after the focus has passed through the VAT code box, so that it replaces the VAT
    // worked out there and stands as the user's own figure.
    setBox(w->txtTransVat, QStringLiteral("200"));
    ASSERT_TRUE(focusTo(w->txtTransNet));
    // The figures are read back as the window shows them, and it is these that have to survive
    // both cancelled visits.
    const QString net = w->txtTransNet->text();
    const QString vat = w->txtTransVat->text();
    const QString gross = w->labTransGross->text();
    click(w->cmdBillTime);
    EXPECT_EQ(w->txtTransNet->text(), net) << "Cancel changes nothing";
    EXPECT_EQ(w->txtTransVat->text(), vat);
    EXPECT_EQ(w->labTransGross->text(), gross);
    click(w->cmdBillTime);
    EXPECT_EQ(w->txtTransNet->text(), net);
    EXPECT_EQ(w->txtTransVat->text(), vat);
    picker.verifyAllUsed();
}

TEST_F(IssueCostsTest, AMatterWithoutTimeShowsThePlaceholderRowInThePicker)
{
    // With its time marked as billed the matter has nothing left to pick; this is done before the
    // window opens.
    conn().execute(QStringLiteral("UPDATE TimeTrans SET Status = 1"));
    frmIssueCosts *w = openWithMatter();
    ModalScript picker;
    picker.next(QStringLiteral("frmIssueCostsTime"), [](platform::ui::Form &f) {
        auto &p = static_cast<frmIssueCostsTime &>(f);
        // The placeholder counts as a row, so an empty picker is known by its text and by the
        // disabled list, not by a count of zero.
        ASSERT_EQ(p.lsvTimeList->topLevelItemCount(), 1);
        EXPECT_EQ(p.lsvTimeList->topLevelItem(0)->text(2), QStringLiteral("No time entries to bill"));
        EXPECT_FALSE(p.lsvTimeList->isEnabled());
        EXPECT_FALSE(p.cmdSelectAll->isEnabled());
        click(p.cmdOkay);
    });
    click(w->cmdBillTime);
    picker.verifyAllUsed();
    conn().execute(QStringLiteral("UPDATE TimeTrans SET Status = 0"));
}

TEST(BillingColumns, TheColumnsTakeTheirSharesOfWholeUnits)
{
    // The shares add up to 100. A unit here is 100, so the columns take 10000 of the 10320 and a
    // share of 15 gets 1500.
    EXPECT_EQ(billing::shareColumnTwips(10320, {15, 13, 38, 6, 14, 14}),
              (QVector<int>{1500, 1300, 3800, 600, 1400, 1400}));
    // The unit is 95 here: a share of 15 gets 1425, and the seven columns together take 9500 of
    // the 9855, again less than the full width.
    EXPECT_EQ(billing::shareColumnTwips(9855, {15, 11, 28, 5, 14, 14, 13}),
              (QVector<int>{1425, 1045, 2660, 475, 1330, 1330, 1235}));
}

// The window with a bill ready to post, as the user sees it.
TEST_F(IssueCostsTest, Screenshot)
{
    frmIssueCosts *w = openWithMatter();
    enterWorkedExample(w);
    w->resize(900, 620);
    // Handles the pending resize and layout events, so that the picture shows the window at its
    // new size.
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // Kept where the developer asks for it.
    const QString folder = qEnvironmentVariable("TOLVANE_SHOTS_DIR");
    // With the variable unset no file is written, and the test only checks that the window can be
    // drawn.
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/frmIssueCosts.png")));
    }
    closeAll();
}

} // namespace
