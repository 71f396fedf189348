// The client payments window over the client batch poster: what each kind of account posts, the overdraw
// question of a client bank, the next reference, the one cheque, and what a posting leaves in the grid.
#include "BatchWindowFixture.h"

#include "clientledger/windows/frmClientPayments.h"
#include "clients/windows/frmMatterList.h"
#include "platform/ui/Form.h"
#include "support/TestServer.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <optional>
#include <vector>

namespace {

using clientledger::frmClientPayments;
using clientledgertest::BatchWindowTest;
using clientledgertest::Currency;
using clientledgertest::Entry;
using postingtest::kM1;
using postingtest::kM2;
using postingtest::money;
using testsupport::MsgResult;

class ClientPaymentsTest : public BatchWindowTest
{
protected:
    // The reference is to the one instance of the window. Tests still ask it isLoaded() after a
    // posting has closed it, which needs the object to outlive its unloading.
    frmClientPayments &open() { return openWindow<frmClientPayments>(); }
    // Numbers from 900000 up are left out, as they are in matterLines, so this counts one
    // transaction for each row posted.
    static qint64 posted()
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number < 900000"));
    }
};

// The gross of 120.00 holds 20.00 of VAT. The matter and account 7500 take the net of 100, account
// 8200 the 20, and the bank gives up the whole 120, so the nominal side sums to nothing: 100 + 20
// - 120.
TEST_F(ClientPaymentsTest, AnOfficeBankPaymentDebitsTheMatterAndCreditsTheBankWithItsVat)
{
    addMatter(kM1);
    frmClientPayments &w = open();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Client Payments (Office Account)"));
    EXPECT_EQ(w.txtTransDetails->text(), QStringLiteral("Bank Payment"));
    EXPECT_EQ(w.txtTransDate->text(), QStringLiteral("15/06/2026"));
    insert(w, {kM1, QStringLiteral("120.00"), QStringLiteral("20.00"), QStringLiteral("00100")});
    EXPECT_EQ(usedRows(w), 1);
    // The next reference is worked out as a number, so 00100 is followed by 101 without its zeros.
    // The row itself keeps the reference as typed, which the query for '00100' below relies on.
    EXPECT_EQ(w.txtTransRef->text(), QStringLiteral("101"));
    // The matter stays in its box after an insert, ready for another entry on it.
    EXPECT_EQ(w.txtTrans->text(), kM1);

    testsupport::click(w.cmdUpdateLedgers);
    // A batch posted in full closes its window; a row kept back would leave it open.
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(officeBalance(kM1), money(100));
    EXPECT_EQ(nominalBalance(QStringLiteral("7650")), -money(120));
    EXPECT_EQ(nominalBalance(QStringLiteral("7500")), money(100));
    EXPECT_EQ(nominalBalance(QStringLiteral("8200")), money(20));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'BP' AND Reference = '00100'")),
        1);
    // One office debit with bill status 0, and nothing after the last slash because no supplier
    // was named.
    EXPECT_EQ(matterLines(kM1), QStringList{QStringLiteral("OD/0/")});
}

// The details' default, clicked into anywhere and typed over as a cashier types on: the typing replaces it
// and the amount typed after Tab lands in its box; details the cashier typed keep the click's cursor.
TEST_F(ClientPaymentsTest, DetailsClickedIntoAndTypedAheadReplaceTheDefault)
{
    addMatter(kM1);
    frmClientPayments &w = open();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    w.txtTrans->setText(kM1);
    QLineEdit *details = w.txtTransDetails;
    ASSERT_EQ(details->text(), QStringLiteral("Bank Payment"));
    // A click a third of the way along would leave the cursor inside the default text, so plain
    // insertion there would give a mixture of both texts and fail the check below.
    QTest::mouseClick(details, Qt::LeftButton, {}, QPoint(details->width() / 3, details->height() / 2));
    ASSERT_EQ(testsupport::focused(), details);
    testsupport::typeAhead(QStringLiteral("Search fee"));
    EXPECT_EQ(details->text(), QStringLiteral("Search fee"));
    // The focus has to leave the details and return by the next click, as only a fresh entry into
    // the box shows whether typed details are treated differently from the default.
    ASSERT_TRUE(w.validation()->setFocusTo(w.txtTransGross));
    // Four pixels from the right edge is beyond the end of the short text, so the cursor lands
    // after its last letter and the "s" is appended.
    QTest::mouseClick(details, Qt::LeftButton, {}, QPoint(details->width() - 4, details->height() / 2));
    testsupport::typeAhead(QStringLiteral("s"));
    EXPECT_EQ(details->text(), QStringLiteral("Search fees"));
}

TEST_F(ClientPaymentsTest, APaymentToAThirdPartyCarriesTheSupplierOnTheMattersLine)
{
    // Set before the window opens, because the test reads the payee box and the Cheques table,
    // both of which belong to cheque printing.
    common::ChequePrintingOn = true;
    addMatter(kM1);
    addSupplier(QStringLiteral("SUP001"));
    frmClientPayments &w = open();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    // The supplier box is closed until the third party tick opens it.
    EXPECT_FALSE(w.txtSupplier->isEnabled());
    testsupport::click(w.chkTPP);
    ASSERT_TRUE(w.txtSupplier->isEnabled());
    ASSERT_TRUE(w.validation()->setFocusTo(w.txtSupplier));
    w.txtSupplier->setText(QStringLiteral("SUP00"));
    // An incomplete code matches no supplier, so the focus may not leave the box. The full code
    // lets it go and brings the supplier's name into the payee box.
    EXPECT_FALSE(w.validation()->setFocusTo(w.txtTransGross));
    w.txtSupplier->setText(QStringLiteral("SUP001"));
    ASSERT_TRUE(w.validation()->setFocusTo(w.txtTransGross));
    EXPECT_EQ(w.txtPayee->text(), QStringLiteral("Supplier SUP001"));
    w.validation()->setFocusTo(w.txtTrans);
    w.txtTrans->setText(kM1);
    // The VAT is neither typed nor checked here: the cheque is for the gross, so it is 60 however
    // the amount divides.
    w.txtTransGross->setText(QStringLiteral("60.00"));
    w.validation()->setFocusTo(w.txtTransVat);
    testsupport::click(w.cmdInsert);
    EXPECT_EQ(w.batch().row(0).SuppCode, QStringLiteral("SUP001"));
    testsupport::click(w.cmdUpdateLedgers);
    // The same office debit as a plain payment makes, now with the supplier in its third part.
    EXPECT_EQ(matterLines(kM1), QStringList{QStringLiteral("OD/0/SUP001")});
    // A cheque of its own, to the supplier, for the matter.
    const platform::db::Recordset cheque =
        conn().query(QStringLiteral("SELECT Payee, Amount, LedgerRef FROM Cheques"));
    ASSERT_FALSE(cheque.eof());
    EXPECT_EQ(cheque.value(QStringLiteral("Payee")).toString(), QStringLiteral("Supplier SUP001"));
    EXPECT_EQ(cheque.currency(QStringLiteral("Amount")), money(60));
    EXPECT_EQ(cheque.value(QStringLiteral("LedgerRef")).toString(), kM1);
}

// Both cases type 120.00 with 20.00 of VAT. Petty cash splits it into 100 for the matter's office
// side and 20 for VAT. The client bank's VAT box is closed, so the helper leaves the 20.00 untyped
// and the whole 120 falls on the client side.
TEST_F(ClientPaymentsTest, PettyCashPostsPPAndAClientBankTakesNoVat)
{
    struct Case
    {
        const char *account;
        const char *type;
        const char *title;
        // Expected movements in whole pounds. The client figure is added to the opening 500; the
        // others are compared with balances that start each pass at zero.
        qint64 office, client, bank, control, vat;
    } cases[] = {
        {"7800", "PP", "Client Payments (Petty Cash Account)", 100, 0, -120, 100, 20},
        {"7700", "BP", "Client Payments (Client Account)", 0, -120, -120, 120, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.account);
        // Each account gets a matter of its own: ABC0017800 cut to nine characters is ABC001780,
        // and 7700 gives ABC001770. The balances of one pass therefore can't reach the other.
        const QString matter = QStringLiteral("ABC001%1").arg(c.account).left(9);
        // The 500 of client money covers the 120, so the client bank has no overdraw to ask about.
        addMatter(matter, {}, money(500));
        frmClientPayments &w = open();
        ASSERT_TRUE(chooseAccount(w, QString::fromLatin1(c.account)));
        EXPECT_EQ(w.windowTitle(), QString::fromLatin1(c.title));
        insert(w, {matter, QStringLiteral("120.00"), QStringLiteral("20.00")});
        testsupport::click(w.cmdUpdateLedgers);
        EXPECT_EQ(officeBalance(matter), money(c.office));
        EXPECT_EQ(clientBalance(matter), money(500 + c.client));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = ?"),
                        {QString::fromLatin1(c.type)}),
                  1);
        EXPECT_EQ(nominalBalance(QString::fromLatin1(c.account)), money(c.bank));
        // A movement on the client side marks the client case, whose other half goes to 8000
        // instead of 7500.
        const QString control = c.client ? QStringLiteral("8000") : QStringLiteral("7500");
        EXPECT_EQ(nominalBalance(control), money(c.control));
        EXPECT_EQ(nominalBalance(QStringLiteral("8200")), money(c.vat));
        EXPECT_EQ(matterLines(matter),
                  QStringList{c.client ? QStringLiteral("CD/2/") : QStringLiteral("OD/0/")});
        // The nominal accounts are shared by both passes. Without this the 20 that petty cash put
        // on 8200 would still be there when the client case expects none.
        conn().execute(QStringLiteral("UPDATE Nominal SET Balance = 0"));
        conn().execute(QStringLiteral("DELETE FROM NominalTrans"));
    }
}

TEST_F(ClientPaymentsTest, AClientBankQuestionsAnOverdrawAndCountsTheBatchsOtherRows)
{
    // The client holds 100. The first entry of 60 leaves 40, so it goes in without a question.
    addMatter(kM1, {}, money(100));
    frmClientPayments &w = open();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7700")));
    EXPECT_FALSE(w.txtVatCode->isEnabled());
    insert(w, {kM1, QStringLiteral("60.00")});
    EXPECT_EQ(usedRows(w), 1);

    // 50 alone would fit within the 100 held. The question comes only because the 60 waiting in
    // the batch is counted as well, and No leaves the entry out.
    messages().answer(MsgResult::vbNo, QStringLiteral("This transaction in combination with other entries in "
                                                      "this batch, will put the CLIENT account into DEBIT."));
    insert(w, {kM1, QStringLiteral("50.00")});
    EXPECT_EQ(usedRows(w), 1);
    // The same entry is asked about again, since the earlier No changed nothing; this time Yes
    // lets it in.
    messages().answer(MsgResult::vbYes, QStringLiteral("Do you want to process the transaction anyway?"));
    insert(w, {kM1, QStringLiteral("50.00")});
    EXPECT_EQ(usedRows(w), 2);
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning !!!!"));

    testsupport::click(w.cmdUpdateLedgers);
    // 100 - 60 - 50 is -10 for the client, and the bank pays out 60 + 50 = 110. The refused
    // attempt left no trace in either.
    EXPECT_EQ(clientBalance(kM1), -money(10));
    EXPECT_EQ(nominalBalance(QStringLiteral("7700")), -money(110));
    EXPECT_EQ(nominalBalance(QStringLiteral("8000")), money(110));
}

TEST_F(ClientPaymentsTest, ANumericReferenceIsFollowedByTheNextAndTheLastByOne)
{
    addMatter(kM1);
    frmClientPayments &w = open();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    // The ten nines are the last reference and wrap round to 1; leading zeros are dropped, so
    // 00123 gives 124; and A12 isn't a number, so no next one is offered.
    const struct
    {
        const char *typed;
        const char *next;
    } cases[] = {{"9999999999", "1"}, {"00100", "101"}, {"A12", ""}, {"00123", "124"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Each pass types its own reference over the one offered by the pass before, so the cases
        // don't depend on their order.
        insert(w, {kM1, QStringLiteral("10.00"), QStringLiteral("0.00"), QString::fromLatin1(c.typed)});
        EXPECT_EQ(w.txtTransRef->text(), QString::fromLatin1(c.next));
    }
    EXPECT_EQ(usedRows(w), 4);
    // Closing with rows in the batch asks first. Yes is needed here, as No would leave the window
    // loaded.
    messages().answer(MsgResult::vbYes, QStringLiteral("Any entries in this batch will be lost."));
    w.unload();
}

TEST_F(ClientPaymentsTest, OneChequeForTheBatchKeepsTheFirstReferenceAndPaysTheCommittedRows)
{
    common::ChequePrintingOn = true;
    addMatter(kM1);
    addMatter(kM2);
    frmClientPayments &w = open();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    // Ticked before the first entry, whose reference and payee then stand for the whole batch.
    testsupport::click(w.chkOneCheque);
    ASSERT_TRUE(w.chkOneCheque->isChecked());
    insert(w, {kM1, QStringLiteral("30.00"), QStringLiteral("0.00"), QStringLiteral("555"),
               QStringLiteral("J Bloggs")});
    // The reference isn't moved on to 556, and its box is closed, because a single cheque can
    // carry only one number.
    EXPECT_EQ(w.txtTransRef->text(), QStringLiteral("555"));
    EXPECT_FALSE(w.txtTransRef->isEnabled());
    // Neither a reference nor a payee is given: the second row shares those of the first.
    insert(w, {kM2, QStringLiteral("20.00")});
    testsupport::click(w.cmdUpdateLedgers);
    const platform::db::Recordset cheque =
        conn().query(QStringLiteral("SELECT Payee, Reference, Amount, LedgerRef FROM Cheques"));
    ASSERT_FALSE(cheque.eof());
    EXPECT_EQ(cheque.value(QStringLiteral("Payee")).toString(), QStringLiteral("J Bloggs"));
    EXPECT_EQ(cheque.value(QStringLiteral("Reference")).toString(), QStringLiteral("555"));
    // The two rows add up to 30 + 20 = 50 on the one cheque, and the count below shows that no
    // second cheque was written for the other matter.
    EXPECT_EQ(cheque.currency(QStringLiteral("Amount")), money(50));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cheques")), 1);
}

TEST_F(ClientPaymentsTest, ARowWhoseMatterHasGoneIsKeptWithItsReasonAndTheOthersPost)
{
    addMatter(kM1);
    addMatter(kM2);
    frmClientPayments &w = open();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    insert(w, {kM1, QStringLiteral("10.00")});
    insert(w, {kM2, QStringLiteral("15.00")});
    // Deleted only now, because the matter has to exist while its entry is typed. The posting is
    // what must discover that it has gone.
    conn().execute(QStringLiteral("DELETE FROM Matter_Details WHERE Number = ?"), {kM1});

    messages().answer(MsgResult::vbOK, QStringLiteral("1 of 2 entries were posted."));
    testsupport::click(w.cmdUpdateLedgers);
    ASSERT_TRUE(w.isLoaded()) << "the row kept was closed away";
    EXPECT_TRUE(messages().messages().at(0).text.contains(kM1));
    // The row that posted leaves the batch and the one refused stays, still in first place.
    EXPECT_EQ(usedRows(w), 1);
    EXPECT_EQ(w.batch().row(0).Matter, kM1);
    // The reason is kept as the tooltip of the row's cell in column 1.
    const QString tip = w.DataGrid1->model()->index(0, 1).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains(QStringLiteral("kept in the batch"))) << tip.toStdString();
    EXPECT_EQ(officeBalance(kM2), money(15));
    // The window must remain usable after a partial posting, and the next insert makes use of
    // that.
    EXPECT_TRUE(w.cmdInsert->isEnabled());

    insert(w, {kM2, QStringLiteral("42.50"), QStringLiteral("0.00"), QStringLiteral("1001")});
    // A picture to look at: into TOLVANE_SHOTS when it names a folder.
    const QString shots = qEnvironmentVariable("TOLVANE_SHOTS");
    EXPECT_TRUE(w.grab().save(shots.isEmpty() ? tempFile(QStringLiteral("payments.png"))
                                              : QDir(shots).filePath(QStringLiteral("payments.png"))));
    messages().answer(MsgResult::vbYes, QStringLiteral("Any entries in this batch will be lost."));
    w.unload();
}

TEST_F(ClientPaymentsTest, AVatCodeWithoutARateIsRefusedWithAMessage)
{
    addMatter(kM1);
    // The fixture gives all 15 codes a rate, so one is removed to leave a code that is in range
    // but has no rate.
    conn().execute(QStringLiteral("DELETE FROM Vat_Rates WHERE Code = 5"));
    frmClientPayments &w = open();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    ASSERT_TRUE(w.validation()->setFocusTo(w.txtVatCode));
    w.txtVatCode->setText(QStringLiteral("5"));
    messages().answer(MsgResult::vbOK, QStringLiteral("VAT code 5 has no rate."));
    // The refusal shows when the focus tries to leave; setting the text alone brings no message.
    // The focus stays until the code is put right.
    EXPECT_FALSE(w.validation()->setFocusTo(w.txtTransVat));
    w.txtVatCode->setText(QStringLiteral("01"));
    w.txtTransGross->setText(QStringLiteral("120.00"));
    // Leaving with a good code tidies 01 to 1 and works out the VAT inside the gross: 120.00 at 20
    // % is 100.00 net and 20.00 VAT.
    EXPECT_TRUE(w.validation()->setFocusTo(w.txtTransVat));
    EXPECT_EQ(w.txtVatCode->text(), QStringLiteral("1"));
    EXPECT_EQ(w.txtTransVat->text(), QStringLiteral("20.00"));
}

TEST_F(ClientPaymentsTest, WithGrossToNetUntickedTheAmountTypedIsTheNet)
{
    addMatter(kM1);
    frmClientPayments &w = open();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    // Must be clicked before the first insert, because a batch with rows in it locks this choice.
    testsupport::click(w.chkCalculationType);
    EXPECT_EQ(w.labAmount->text(), QStringLiteral("Net"));
    EXPECT_EQ(w.labTotal->text(), QStringLiteral("Gross"));
    // The helper types into the same box as ever, but the 100.00 is now the net, and adding the
    // VAT of 20.00 makes the row's gross 120.
    insert(w, {kM1, QStringLiteral("100.00"), QStringLiteral("20.00")});
    ASSERT_EQ(usedRows(w), 1);
    EXPECT_EQ(w.batch().row(0).Net, money(100));
    EXPECT_EQ(w.batch().row(0).Gross, money(120));
    w.DataGrid1->setCurrentIndex(w.DataGrid1->model()->index(0, 1));
    emit w.DataGrid1->doubleClicked(w.DataGrid1->currentIndex());
    // The widget names don't change with the mode: txtTransGross holds the net that was typed and
    // labTransNet shows the gross. A row brought back for editing must follow the same swap.
    EXPECT_EQ(w.txtTransGross->text(), QStringLiteral("100.00"));
    EXPECT_EQ(w.labTransNet->text(), QStringLiteral("120.00"));
    testsupport::click(w.cmdUpdate);
    EXPECT_FALSE(w.chkCalculationType->isEnabled());
    messages().answer(MsgResult::vbYes, QStringLiteral("Any entries in this batch will be lost."));
    w.unload();
}

TEST_F(ClientPaymentsTest, ABatchTotalThatDiffersOrAnAmountLeftInTheEntryAreaIsAskedAbout)
{
    addMatter(kM1);
    frmClientPayments &w = open();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    insert(w, {kM1, QStringLiteral("10.00")});
    // The total says 11.00 where the entries make 10.00. The No given to the question leaves
    // everything unposted.
    w.txtTotal->setText(QStringLiteral("11.00"));
    messages().answer(MsgResult::vbNo, QStringLiteral("Batch total does not equal transactions entered."));
    testsupport::click(w.cmdUpdateLedgers);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), 0);

    // Put right first, so that the next question can only be about the amount left in the entry
    // area.
    w.txtTotal->setText(QStringLiteral("10.00"));
    w.txtTransGross->setText(QStringLiteral("5.00"));
    // The focus enters the amount box and leaves it again, so that the 5.00 is accepted as if it
    // had been typed.
    w.validation()->setFocusTo(w.txtTransGross);
    w.validation()->setFocusTo(w.txtTransVat);
    messages().answer(MsgResult::vbNo, QStringLiteral("There appears to be details in the transaction area"));
    testsupport::click(w.cmdUpdateLedgers);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), 0);
    messages().answer(MsgResult::vbYes,
                      QStringLiteral("There appears to be details in the transaction area"));
    testsupport::click(w.cmdUpdateLedgers);
    // Yes posts the batch as it stands: the 10.00 inserted goes to the ledger and the 5.00 still
    // in the entry area doesn't.
    EXPECT_EQ(officeBalance(kM1), money(10));
}

TEST_F(ClientPaymentsTest, TheMatterButtonOpensTheMatterPickerOnTheMatterBox)
{
    addMatter(kM1);
    frmClientPayments &w = open();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    QString target;
    // From a window of its own the click waits for the pick list to close.
    QTimer::singleShot(0, [&] {
        auto *list = platform::ui::Forms::find<clients::frmMatterList>();
        ASSERT_TRUE(list);
        // Read before the unload. If there is no list or no target the string stays empty, and the
        // check after the click fails.
        target = list->PickTarget ? list->PickTarget->objectName() : QString();
        list->unload();
    });
    testsupport::click(w.cmdMatterList);
    EXPECT_EQ(target, QStringLiteral("txtTrans"));
}

TEST_F(ClientPaymentsTest, TheWindowChecksTheRightAndThePeriodWhenItOpens)
{
    common::UserRights.CliTrans = false;
    messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this task."));
    // A temporary window is loaded directly, not the shared instance, so a refused one is gone at
    // the end of the statement and the second attempt starts afresh.
    EXPECT_FALSE(frmClientPayments().load());
    common::UserRights.CliTrans = true;
    conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 13"));
    messages().answer(MsgResult::vbOK, QStringLiteral("year end"));
    EXPECT_FALSE(frmClientPayments().load());
}

TEST_F(ClientPaymentsTest, TheRightAndThePeriodAreCheckedAgainBeforePosting)
{
    addMatter(kM1);
    frmClientPayments &w = open();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    // The batch needs a row, since an empty one does nothing on Update Ledgers and would never
    // reach the checks.
    insert(w, {kM1, QStringLiteral("10.00")});
    common::UserRights.CliTrans = false;
    messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this task."));
    testsupport::click(w.cmdUpdateLedgers);
    // Given back before the period is moved, so the second refusal is due to the period alone.
    common::UserRights.CliTrans = true;
    conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 13"));
    messages().answer(MsgResult::vbOK, QStringLiteral("year end"));
    testsupport::click(w.cmdUpdateLedgers);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), 0);
    // A refusal costs the user nothing: the row is still there after both, ready to be posted
    // later.
    EXPECT_EQ(usedRows(w), 1);
    messages().answer(MsgResult::vbYes, QStringLiteral("Any entries in this batch will be lost."));
    w.unload();
}

// Number, bank flag and status all count. 7649 is flagged but lies below 7650, so it is refused;
// 7699 is still office and 7700 already client. 7799 without the flag is refused, while 7810
// without it is petty cash and 7811 with it is client.
TEST_F(ClientPaymentsTest, TheAccountDecidesTheKindOfPayment)
{
    conn().execute(
        QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount, Status) VALUES "
                       "('7649', 'Below', 'G', 1, 'O'), ('7699', 'Office 2', 'G', 1, 'O'), "
                       "('7799', 'Unflagged', 'G', 0, 'O'), ('7811', 'Client 3', 'G', 1, 'O'), "
                       "('7810', 'Petty 2', 'G', 0, 'O'), ('7651', 'Closed', 'G', 1, 'C'), "
                       "('765b', 'Office 3', 'G', 1, 'O')"));
    frmClientPayments &w = open();
    const struct
    {
        const char *code;
        const char *suffix;
        // A beep marks an account that exists but can't be used here. The closed 7651 is treated
        // as an unknown code instead: no beep and no name.
        bool beep;
        bool named;
    } cases[] = {
        {"765", "", false, false},
        {"7650", "(Office Account)", false, true},
        {"7699", "(Office Account)", false, true},
        {"765B", "(Office Account)", false, true}, // the chart's code in another case
        {"7649", "(Invalid or Closed Account)", true, true},
        {"8000", "(Invalid or Closed Account)", true, true},
        {"7700", "(Client Account)", false, true},
        {"7811", "(Client Account)", false, true},
        {"7799", "(Invalid or Closed Account)", true, true},
        {"7800", "(Petty Cash Account)", false, true},
        {"7810", "(Petty Cash Account)", false, true},
        {"7651", "(Invalid Account Code)", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // The beep count runs on across the cases, so only a rise during this one matters.
        const int beeps = messages().beeps();
        // The title, the beep and the name follow the text at once; the focus never has to leave
        // the box.
        w.txtNomAccount->setText(QString::fromLatin1(c.code));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Client Payments ") + QString::fromLatin1(c.suffix));
        EXPECT_EQ(messages().beeps() > beeps, c.beep);
        EXPECT_EQ(!w.labAccountName->text().isEmpty(), c.named);
        w.txtNomAccount->clear();
    }
}

TEST_F(ClientPaymentsTest, AnEntryIsEditedUpdatedAndDeletedThroughTheEntryArea)
{
    addMatter(kM1);
    addMatter(kM2);
    frmClientPayments &w = open();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    insert(w, {kM1, QStringLiteral("10.00")});
    insert(w, {kM2, QStringLiteral("20.00")});
    // While the batch holds rows the meaning of the typed amount can't change, or rows of both
    // kinds would mix. Deleting the last row frees the choice again.
    EXPECT_FALSE(w.chkCalculationType->isEnabled());

    w.DataGrid1->setCurrentIndex(w.DataGrid1->model()->index(1, 1));
    // The signal is emitted directly, with the current index set first, so the test doesn't depend
    // on where the row is drawn.
    emit w.DataGrid1->doubleClicked(w.DataGrid1->currentIndex());
    // The label counts from 1, so grid row 1 is transaction 2.
    EXPECT_EQ(w.labTransStatus->text(), QStringLiteral("Edit Transaction 2"));
    EXPECT_EQ(w.txtTrans->text(), kM2);
    EXPECT_EQ(w.txtTransGross->text(), QStringLiteral("20.00"));
    // During an edit the grid is closed and Insert is off, so no other row can be picked and the
    // edited one can't be added a second time.
    EXPECT_FALSE(w.DataGrid1->isEnabled());
    EXPECT_TRUE(w.cmdUpdate->isEnabled());
    EXPECT_FALSE(w.cmdInsert->isEnabled());
    w.txtTransGross->setText(QStringLiteral("25.00"));
    testsupport::click(w.cmdUpdate);
    EXPECT_EQ(w.batch().row(1).Gross, money(25));
    EXPECT_EQ(w.labTransStatus->text(), QStringLiteral("New Transaction"));

    w.DataGrid1->setCurrentIndex(w.DataGrid1->model()->index(0, 1));
    emit w.DataGrid1->doubleClicked(w.DataGrid1->currentIndex());
    testsupport::click(w.cmdDelete);
    EXPECT_EQ(usedRows(w), 1);
    EXPECT_EQ(w.batch().row(0).Matter, kM2);
    // Removing the first row moves the second up to row 0 and numbers it afresh, from 2 to 1.
    EXPECT_EQ(w.batch().row(0).EntryNumber, 1);
    w.DataGrid1->setCurrentIndex(w.DataGrid1->model()->index(0, 1));
    emit w.DataGrid1->doubleClicked(w.DataGrid1->currentIndex());
    testsupport::click(w.cmdDelete);
    EXPECT_EQ(usedRows(w), 0);
    EXPECT_TRUE(w.chkCalculationType->isEnabled());

    // With an empty batch Update Ledgers does nothing and says nothing.
    testsupport::click(w.cmdUpdateLedgers);
    EXPECT_TRUE(w.isLoaded());
}

TEST_F(ClientPaymentsTest, TheThirtiethEntryFillsTheBatch)
{
    addMatter(kM1);
    frmClientPayments &w = open();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    // 29 entries go in with no message scripted: the limit is announced by the entry that reaches
    // it, not before.
    for (int i = 0; i < 29; ++i)
        insert(w, {kM1, QStringLiteral("1.00")});
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("You have reached the maximum number of entries in a batch."));
    insert(w, {kM1, QStringLiteral("1.00")});
    // The thirtieth entry is taken, not refused; the message only says that no more will fit, and
    // Insert closes.
    EXPECT_EQ(usedRows(w), 30);
    EXPECT_FALSE(w.cmdInsert->isEnabled());
    // Index 29 is the thirtieth row. Deleting it brings the batch under the limit, which opens
    // Insert again.
    w.DataGrid1->setCurrentIndex(w.DataGrid1->model()->index(29, 1));
    emit w.DataGrid1->doubleClicked(w.DataGrid1->currentIndex());
    testsupport::click(w.cmdDelete);
    EXPECT_TRUE(w.cmdInsert->isEnabled());
    messages().answer(MsgResult::vbYes, QStringLiteral("Any entries in this batch will be lost."));
    w.unload();
}

TEST_F(ClientPaymentsTest, AStoppedRunKeepsItsRowsAndTheOneChequePaysOnlyWhatWasCommitted)
{
    common::ChequePrintingOn = true;
    addMatter(kM1);
    addMatter(kM2);
    frmClientPayments &w = open();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    testsupport::click(w.chkOneCheque);
    insert(w, {kM1, QStringLiteral("30.00"), QStringLiteral("0.00"), QStringLiteral("77"),
               QStringLiteral("Payee")});
    insert(w, {kM2, QStringLiteral("20.00")});
    insert(w, {kM1, QStringLiteral("5.00")});
    {
        // The second write is made to fail, so the first row is committed, the second meets the
        // lock and the third is never tried. The failure ends with this block, before the batch is
        // posted again.
        const postingtest::FailingWrites fail({2}, platform::db::ErrorCategory::TableLocked);
        messages().answer(MsgResult::vbCancel, postingtest::kTableLocked);
        messages().answer(MsgResult::vbOK, QStringLiteral("1 of 3 entries were posted."));
        // The Cancel closes the window, asking first; Enter keeps the rows.
        messages().answerDefault(QStringLiteral("Any entries in this batch will be lost."));
        testsupport::click(w.cmdUpdateLedgers);
        EXPECT_EQ(messages().last().defaultAnswer, MsgResult::vbNo);
    }
    ASSERT_TRUE(w.isLoaded());
    EXPECT_EQ(usedRows(w), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cheques")), 1);
    // The cheque covers the committed 30 alone. Taking the batch's 55 would pay out money that
    // isn't in the ledger.
    EXPECT_EQ(conn().query(QStringLiteral("SELECT Amount FROM Cheques")).currency(QStringLiteral("Amount")),
              money(30));
    // The first row has left the batch, so row 0 is now the one on which the run stopped.
    const QString tip = w.DataGrid1->model()->index(0, 1).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains(QStringLiteral("the posting stopped here"))) << tip.toStdString();

    // Posted again, the rows left go, and their cheque is the same payee's.
    testsupport::click(w.cmdUpdateLedgers);
    EXPECT_FALSE(w.isLoaded());
    // The second run posts 20 and 5, so the first matter ends at 30 + 5 = 35 and nothing is posted
    // twice.
    EXPECT_EQ(officeBalance(kM1), money(35));
    EXPECT_EQ(officeBalance(kM2), money(20));
    // A second cheque is written for the rows of the second run, to the payee given with the first
    // entry, though that row had already gone.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cheques WHERE Payee = 'Payee'")), 2);
}

// A posting stopped by a fault keeps the window open with every row not posted, asking nothing, and the
// batch total becomes the rows left's, so that they post again without the total's question once the fault
// has gone. Closing the window with rows left asks with No the default.
TEST_F(ClientPaymentsTest, APostingStoppedByAFaultKeepsTheRowsLeftAndTheirTotal)
{
    using platform::db::ErrorCategory;
    // The rows are 10, 20 and 30, and the trouble is always at the second. A missing matter holds
    // back that row alone, so 2 post and 20.00 is left; a fault stops the run there, so 1 posts
    // and 20 + 30 = 50.00 is left.
    struct Case
    {
        const char *what;
        std::optional<ErrorCategory> fault; // met by the second row's transaction; none: its matter gone
        const char *told;                   // what the error's handler shows first, if anything
        const char *said;                   // the row's reason in the grid
        int posted;
        const char *totalLeft;
    };
    // The matter gone first: it is put back afresh before any line of it is posted.
    std::vector<Case> cases = {
        {"the matter gone", std::nullopt, nullptr, "ABC001002", 2, "20.00"},
        {"an error nobody handles", ErrorCategory::Other, nullptr, "error 6 (injected), rolled back", 1,
         "50.00"},
        {"a line already in the ledger", ErrorCategory::DuplicateKey, nullptr,
         "a line of it was in the ledger already", 1, "50.00"},
    };
    // In a folder a lost connection ends the program.
    for (const Case &lost : testsupport::onServerLegOnly(std::vector<Case>{
             {"the connection to the server lost", ErrorCategory::ConnectionLost,
              "Try again when the server is back.", "the connection to the server was lost", 1, "50.00"}}))
        cases.push_back(lost);
    addMatter(kM1);
    addMatter(kM2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The matters live on through the cases and the first gains 40 in each, so the checks
        // compare with the balances and count taken here.
        const Currency m1 = officeBalance(kM1);
        const Currency m2 = officeBalance(kM2);
        const qint64 before = posted();
        frmClientPayments &w = open();
        ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
        // Equal to 10 + 20 + 30, so the total raises no question at the first posting.
        w.txtTotal->setText(QStringLiteral("60.00"));
        insert(w, {kM1, QStringLiteral("10.00")});
        insert(w, {kM2, QStringLiteral("20.00")});
        insert(w, {kM1, QStringLiteral("30.00")});
        if (!c.fault)
            conn().execute(QStringLiteral("DELETE FROM Matter_Details WHERE Number = ?"), {kM2});
        {
            // Filled only for a case with a fault. It must end with the block, since the same rows
            // have to go through when they are posted again.
            std::optional<postingtest::FailingWrites> fail;
            if (c.fault)
                fail.emplace(QVector<int>{2}, *c.fault);
            if (c.told)
                messages().answer(MsgResult::vbOK, QString::fromLatin1(c.told));
            messages().answer(MsgResult::vbOK, QStringLiteral("%1 of 3 entries were posted.").arg(c.posted));
            testsupport::click(w.cmdUpdateLedgers);
            messages().verifyAllUsed();
        }
        ASSERT_TRUE(w.isLoaded()) << "the rows left went with the window";
        ASSERT_EQ(usedRows(w), 3 - c.posted);
        EXPECT_EQ(w.batch().row(0).Matter, kM2);
        const QString tip = w.DataGrid1->model()->index(0, 1).data(Qt::ToolTipRole).toString();
        EXPECT_TRUE(tip.contains(QString::fromLatin1(c.said))) << tip.toStdString();
        EXPECT_TRUE(tip.contains(QStringLiteral("kept in the batch"))) << tip.toStdString();
        // Only a stopped run leaves a third row that was never tried. With 2 posted a single row
        // remains, and there is no second tooltip to read.
        if (c.posted == 1) {
            const QString next = w.DataGrid1->model()->index(1, 1).data(Qt::ToolTipRole).toString();
            EXPECT_TRUE(next.contains(QStringLiteral("stopped before it"))) << next.toStdString();
        }
        EXPECT_EQ(w.txtTotal->text(), QString::fromLatin1(c.totalLeft));
        // With 2 posted the first matter has both its rows, 10 + 30; otherwise just the 10.
        EXPECT_EQ(officeBalance(kM1) - m1, c.posted == 2 ? money(40) : money(10));
        EXPECT_EQ(posted() - before, c.posted);

        // Enter at the closing question keeps the rows.
        messages().answerDefault(QStringLiteral("Any entries in this batch will be lost."));
        testsupport::click(w.cmdAbandon);
        EXPECT_EQ(messages().last().defaultAnswer, MsgResult::vbNo);
        ASSERT_TRUE(w.isLoaded());
        EXPECT_EQ(usedRows(w), 3 - c.posted);

        // The fault gone, the rows left post with no question and the window closes.
        if (!c.fault)
            addMatter(kM2);
        testsupport::click(w.cmdUpdateLedgers);
        messages().verifyAllUsed();
        EXPECT_FALSE(w.isLoaded());
        EXPECT_EQ(posted() - before, 3) << "each row once";
        EXPECT_EQ(officeBalance(kM1) - m1, money(40));
        // A matter put back afresh starts from nothing, so its old balance isn't taken off; after
        // a fault the matter is still the same one and only the gain counts.
        EXPECT_EQ(officeBalance(kM2) - (c.fault ? m2 : Currency()), money(20));
        // Deletions put off by the closing are carried out now, so the next case opens a new
        // window. The reference w must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
