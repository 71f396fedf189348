// The receipts and miscellaneous-charges windows: which accounts they take, what a receipt or a charge
// posts, and the office overdraw question of a receipt.
#include "BatchWindowFixture.h"

#include "clientledger/windows/frmClientReceipts.h"
#include "clientledger/windows/frmMisCharges.h"

namespace {

using clientledger::frmClientReceipts;
using clientledger::frmMisCharges;
using clientledgertest::BatchWindowTest;
using platform::runtime::Currency;
using postingtest::kM1;
using postingtest::kM2;
using postingtest::money;
using testsupport::MsgResult;

// The tests seed nominal accounts and matters straight into the database, open one of the two
// windows and type an account code, which decides what the batch will take. The posting tests then
// insert rows, click Update Ledgers and read the balances and lines back. An answer to a question
// has to be queued with messages().answer before the action that raises it.
class ReceiptsAndChargesTest : public BatchWindowTest
{
protected:
    // Adds an open account that is not a bank unless told otherwise. TransType is the same for
    // every row it adds, so only the code, the status and the bank flag can explain why a window
    // takes or refuses one.
    void addNominal(const char *code, const char *status = "O", bool bank = false)
    {
        conn().execute(
            QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, Status, BankAccount) "
                           "VALUES (?, ?, 'N', ?, ?)"),
            {QString::fromLatin1(code), QStringLiteral("Account ") + QString::fromLatin1(code),
             QString::fromLatin1(status), bank});
    }
};

TEST_F(ReceiptsAndChargesTest, ReceiptsTakeOnlyOpenFlaggedBanks)
{
    // These rows vary one condition at a time: 7799 is open but not flagged as a bank, 7651 is
    // flagged but closed. 7699 and 7999 meet both conditions, the first on the office side and the
    // second on the client side of the change at 7700.
    addNominal("7699", "O", true);
    addNominal("7799", "O", false);
    addNominal("7999", "O", true);
    addNominal("7651", "C", true);
    // Stored in lower case and typed below as 765B, so the lookup has to ignore case.
    addNominal("765b", "O", true);
    frmClientReceipts &w = openWindow<frmClientReceipts>();
    // Each case gives the typed code, the end of the window title and whether a beep is due. The
    // incomplete 765 is not yet an error: the title keeps its bare prefix and nothing beeps.
    const struct
    {
        const char *code;
        const char *suffix;
        bool beep;
    } cases[] = {
        {"765", "", false},
        {"7650", "(Office Account)", false},
        {"7699", "(Office Account)", false},
        {"765B", "(Office Account)", false}, // the chart's code in another case
        {"7700", "(Client Account)", false},
        {"7999", "(Client Account)", false},
        {"7800", "(Invalid or Closed Account)", true},
        {"7799", "(Invalid or Closed Account)", true},
        {"7651", "(Invalid or Closed Account)", true},
        {"0100", "(Invalid or Closed Account)", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // The beep count runs on across the cases, so each one compares with the count taken just
        // before its own code is typed.
        const int beeps = messages().beeps();
        w.txtNomAccount->setText(QString::fromLatin1(c.code));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Client Receipts ") + QString::fromLatin1(c.suffix));
        EXPECT_EQ(messages().beeps() > beeps, c.beep);
        w.txtNomAccount->clear();
    }
}

TEST_F(ReceiptsAndChargesTest, AnOfficeReceiptWithVatCreditsTheMatterAndDebitsTheBank)
{
    addMatter(kM1);
    // The raw amount has four implied decimals, so 123456700 is the 12345.67 expected in the
    // label, and a positive nominal balance shows as Dr.
    conn().execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount, Balance) "
                                  "VALUES ('7660', 'Office 2', 'G', 1, ?)"),
                   {Currency::fromRaw(123456700)});
    frmClientReceipts &w = openWindow<frmClientReceipts>();
    w.txtNomAccount->setText(QStringLiteral("7660"));
    EXPECT_EQ(w.labNomBalance->text(), QStringLiteral("12345.67 Dr"));
    conn().execute(QStringLiteral("DELETE FROM Nominal WHERE Code = '7660'")); // a balance with no lines
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    EXPECT_EQ(w.txtTransDetails->text(), QStringLiteral("Bank Receipt"));
    // The matter starts at nothing and the receipt credits it with 100.00, so the insert below
    // raises this question and needs the Yes to keep its row.
    messages().answer(MsgResult::vbYes, QStringLiteral("will put the OFFICE account into CREDIT."));
    // The amounts are the gross and the VAT contained in it: 121.00 with 21.00 VAT leaves a net of
    // 100.00.
    insert(w, {kM1, QStringLiteral("121.00"), QStringLiteral("21.00"), QStringLiteral("R1")});
    // After an insert the reference is emptied for the next row while the matter stays in its box.
    EXPECT_EQ(w.txtTransRef->text(), QString());
    EXPECT_EQ(w.txtTrans->text(), kM1);
    testsupport::click(w.cmdUpdateLedgers);
    EXPECT_FALSE(w.isLoaded());
    // Debits are positive. The bank takes the gross 121, the matter and the control 7500 are
    // credited with the net 100, and 8200 with the VAT of 21, so the nominal side comes to 121 -
    // 100 - 21 = 0.
    EXPECT_EQ(officeBalance(kM1), -money(100));
    EXPECT_EQ(nominalBalance(QStringLiteral("7650")), money(121));
    EXPECT_EQ(nominalBalance(QStringLiteral("7500")), -money(100));
    EXPECT_EQ(nominalBalance(QStringLiteral("8200")), -money(21));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'BR'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cheques")), 0);
    EXPECT_EQ(matterLines(kM1), QStringList{QStringLiteral("OC/0/")});
}

TEST_F(ReceiptsAndChargesTest, AnOfficeReceiptIsQuestionedWhenItPutsTheOfficeAccountIntoCredit)
{
    // One matter starts in debit by 300 and the other in credit by 50, which brings out all three
    // wordings of the question below.
    addMatter(kM1, money(300));
    addMatter(kM2, -money(50));
    frmClientReceipts &w = openWindow<frmClientReceipts>();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    // 300 - 500 = -200, so this row alone puts the account into credit. The No keeps it out of the
    // batch, and it must not count towards the rows that follow.
    messages().answer(MsgResult::vbNo,
                      QStringLiteral("This transaction will put the OFFICE account into CREDIT."));
    insert(w, {kM1, QStringLiteral("500.00")});
    EXPECT_EQ(usedRows(w), 0);
    // 300 - 200 leaves 100 in debit, so no question is due and no answer is queued.
    insert(w, {kM1, QStringLiteral("200.00")});
    // The second 200 would fit by itself, but with the row already entered 300 - 200 - 200 = -100,
    // which gives the wording about other entries in the batch.
    messages().answer(MsgResult::vbYes,
                      QStringLiteral("This transaction in combination with other entries in "
                                     "this batch, will put the OFFICE account into CREDIT."));
    insert(w, {kM1, QStringLiteral("200.00")});
    // This matter is in credit before the receipt, going from -50 to -60, hence "further".
    messages().answer(MsgResult::vbYes, QStringLiteral("will put the OFFICE account further into CREDIT."));
    insert(w, {kM2, QStringLiteral("10.00")});
    EXPECT_EQ(usedRows(w), 3);

    // A client bank receipt is never questioned.
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7700")));
    insert(w, {kM2, QStringLiteral("1000.00")});
    EXPECT_EQ(usedRows(w), 4);
    testsupport::click(w.cmdUpdateLedgers);
    // The rows inserted under 7650 end up in the client balances too: 200 + 200 = 400 for the
    // first matter and 10 + 1000 = 1010 for the second, with 8000 credited by their sum of 1410.
    EXPECT_EQ(clientBalance(kM1), money(400));
    EXPECT_EQ(clientBalance(kM2), money(1010));
    EXPECT_EQ(nominalBalance(QStringLiteral("8000")), -money(1410));
    // The whole batch posts against the account in the box at Update Ledgers.
    EXPECT_EQ(matterLines(kM2), (QStringList{QStringLiteral("CC/2/"), QStringLiteral("CC/2/")}));
}

TEST_F(ReceiptsAndChargesTest, ChoosingAClientBankRemovesTheRowsWithVat)
{
    addMatter(kM1);
    frmClientReceipts &w = openWindow<frmClientReceipts>();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    // The matter has no opening balance, so each of the three receipts puts it into credit and
    // uses up one Yes.
    messages().answer(MsgResult::vbYes).answer(MsgResult::vbYes).answer(MsgResult::vbYes);
    insert(w, {kM1, QStringLiteral("12.00"), QStringLiteral("2.00")});
    insert(w, {kM1, QStringLiteral("10.00")});
    insert(w, {kM1, QStringLiteral("24.00"), QStringLiteral("4.00")});
    ASSERT_EQ(usedRows(w), 3);
    // The entries with VAT are the first and the third. Removing the first renumbers the rest, so
    // the third is already number 2 when its message appears.
    messages()
        .answer(MsgResult::vbOK, QStringLiteral("Entry number 1 has a VAT element."))
        .answer(MsgResult::vbOK, QStringLiteral("Entry number 2 has a VAT element."));
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7700")));
    EXPECT_EQ(usedRows(w), 1);
    // The row left is the 10.00 without VAT, moved up to the first place and numbered again.
    EXPECT_EQ(w.batch().row(0).EntryNumber, 1);
    EXPECT_EQ(w.batch().row(0).Net, money(10));
    EXPECT_FALSE(w.txtTransVat->isEnabled());
    // A row is still in the batch, so closing asks first and the Yes has to be waiting.
    messages().answer(MsgResult::vbYes, QStringLiteral("Any entries in this batch will be lost."));
    w.unload();
}

TEST_F(ReceiptsAndChargesTest, ChargesTakeIncomeAndExpenditureButNotTheCostsControl)
{
    // 0051 and 4998 are the outermost codes accepted below, with 0050 and 4999 refused right
    // beside them. 0999 and 1000 are neighbours that are both accepted, and 0200 is closed.
    addNominal("0051");
    addNominal("0999");
    addNominal("1000");
    addNominal("4998");
    addNominal("4999");
    addNominal("0200", "C");
    frmMisCharges &w = openWindow<frmMisCharges>();
    EXPECT_EQ(w.labBalType->text(), QStringLiteral("Office Balance"));
    // The two flags are separate because a refused account can still show its name: 0050, 4999 and
    // 7500 are found and refused, while 0200 and 5000 show no name at all.
    const struct
    {
        const char *code;
        bool accepted;
        bool named;
    } cases[] = {{"0050", false, true}, {"0051", true, true},   {"0999", true, true},
                 {"1000", true, true},  {"4998", true, true},   {"4999", false, true},
                 {"7500", false, true}, {"0200", false, false}, {"5000", false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        w.txtNomAccount->setText(QString::fromLatin1(c.code));
        EXPECT_EQ(w.windowTitle(), c.accepted
                                       ? QStringLiteral("Miscellaneous Charges ")
                                       : QStringLiteral("Miscellaneous Charges (Invalid or Closed Account)"));
        EXPECT_EQ(!w.labAccountName->text().isEmpty(), c.named);
        w.txtNomAccount->clear();
    }
    // Three characters are an unfinished code, so the title does not call it invalid.
    w.txtNomAccount->setText(QStringLiteral("010"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Miscellaneous Charges "));
}

TEST_F(ReceiptsAndChargesTest, AChargeMovesTheMatterTheRevenueAndTheControlByTheNetOnly)
{
    addMatter(kM1);
    frmMisCharges &w = openWindow<frmMisCharges>();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("0100")));
    EXPECT_EQ(w.txtTransDetails->text(), QStringLiteral("Miscellaneous Charge"));
    // 120.00 with 20.00 VAT in it is a net charge of 100.00, the only amount that reaches the
    // balances below.
    insert(w, {kM1, QStringLiteral("120.00"), QStringLiteral("20.00"), QStringLiteral("MC1")});
    EXPECT_EQ(w.txtTransRef->text(), QString());
    w.txtTotal->clear();
    testsupport::click(w.cmdUpdateLedgers);
    EXPECT_FALSE(w.isLoaded());
    // The matter and the control 7500 are debited with 100 and the income account 0100 is credited
    // with 100. The VAT is kept only in the Vat column of the transaction, so 8200 has neither a
    // balance nor a line.
    EXPECT_EQ(officeBalance(kM1), money(100));
    EXPECT_EQ(nominalBalance(QStringLiteral("0100")), -money(100));
    EXPECT_EQ(nominalBalance(QStringLiteral("7500")), money(100));
    EXPECT_EQ(nominalBalance(QStringLiteral("8200")), money(0));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'MC' AND Vat = ?"), {money(20)}),
        1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NominalTrans WHERE NomCode = '8200'")), 0);
    EXPECT_EQ(matterLines(kM1), QStringList{QStringLiteral("OD/0/")});
}

} // namespace
