// A user's way with a transfer and a memo in the running program: from the main window's Clients tasks,
// client money moved from one matter to another through the single-transfer window, then a memo noted on
// the receiving matter; the matter ledgers, the nominal balances and the ledger invariant agree after each.
#include "ShellFixture.h"

#include "clientledger/windows/frmClientMemo.h"
#include "clientledger/windows/frmTransfers.h"
#include "platform/ui/Validation.h"
#include "posting/ClientBatchPoster.h"
#include "posting/PostingFixture.h"
#include "support/WidgetDriver.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace shelltest;
using namespace testsupport;

namespace {

// Runs one long journey through two windows against a database seeded by the fixture. SetUp builds
// the practice, one client with two matters and a posted receipt, and only then starts the
// program, so the windows open on existing money. The test drives the widgets as a user would,
// then reads the tables directly through the static helpers, so what was stored is checked apart
// from what is shown. The steps build on each other: the memo part expects the balance and the
// ledger line that the transfer left behind.
const QString kFrom = QStringLiteral("JON001001");
const QString kTo = QStringLiteral("JON001002");

class ClientTransferJourneyTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        // The bank account must be in Nominal before the receipt below posts to it.
        common::DataConnection.execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, "
                                                      "BankAccount) VALUES ('7700', 'Client Bank', 'G', 1)"));
        common::DataConnection.execute(QStringLiteral("INSERT INTO Client_Details (Reference, First_Name, "
                                                      "Last_Name) VALUES ('JON001', 'Ann', 'Jones')"));
        // Both matters start at nil under the same client, so every balance checked later comes
        // from a posting.
        for (const QString &matter : {kFrom, kTo})
            common::DataConnection.execute(
                QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Description, Status, "
                               "Office_Bal, Client_Bal, Time_Bal, UserName, Process) VALUES (?, 'JON001', "
                               "'Sale', 'O', 0, 0, 0, '', 0)"),
                {matter});
        // Money on account of the first matter, received as a receipt is.
        posting::EntryBatch receipt = postingtest::batchOf({{kFrom, 500}});
        // A batch of one entry must report one posting. A failure here leaves SetUp before the
        // program starts, and the test body is not run.
        ASSERT_EQ(posting::Post_Client_Batch(receipt, posting::TransType::BankReceipt,
                                             posting::FixedNominal::ClientControl, QStringLiteral("7700"), {})
                      .postedCount(),
                  1);
        startAsManager();
    }

    static Currency money(qint64 units) { return Currency::fromUnits(units); }
    static Currency read(const char *sql, const QString &key)
    {
        // The key is bound to the statement's single placeholder, so each query passed in needs
        // exactly one.
        return platform::db::currencyOf(common::DataConnection.scalar(QString::fromLatin1(sql), {key}));
    }
    static Currency clientOf(const QString &matter)
    {
        return read("SELECT Client_Bal FROM Matter_Details WHERE Number = ?", matter);
    }
    static int linesOf(const QString &matter)
    {
        return common::DataConnection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM MatterTrans WHERE MatterRef = ?"), {matter})
            .toInt();
    }

    // A click on a task of the Clients module's list.
    static bool typeAndLeave(platform::ui::Form &w, QLineEdit *box, const QString &text, QWidget *next)
    {
        // Focus moves through the form's own validation, and the result of leaving the box is
        // returned so that the caller can stop when the move is refused.
        EXPECT_TRUE(w.validation()->setFocusTo(box));
        testsupport::typeText(box, text);
        return w.validation()->setFocusTo(next);
    }
};

TEST_F(ClientTransferJourneyTest, ClientMoneyMovesBetweenMattersAndAMemoIsNoted)
{
    auto *transfers = openTask<clientledger::frmTransfers>(shell::Clients, 10);
    ASSERT_TRUE(transfers);
    ASSERT_TRUE(
        typeAndLeave(*transfers, transfers->txtBankAccount1, QStringLiteral("7700"), transfers->txtTrans1));
    // References are typed in lower case, while the checks below look the matters up in upper
    // case.
    ASSERT_TRUE(typeAndLeave(*transfers, transfers->txtTrans1, kFrom.toLower(), transfers->txtBankAccount2));
    ASSERT_TRUE(
        typeAndLeave(*transfers, transfers->txtBankAccount2, QStringLiteral("7700"), transfers->txtTrans2));
    ASSERT_TRUE(typeAndLeave(*transfers, transfers->txtTrans2, kTo.toLower(), transfers->txtTransDate));
    EXPECT_EQ(transfers->labMatDetails2->text(), QStringLiteral("Ann Jones\r\nSale"));
    transfers->txtTransGross->setText(QStringLiteral("120"));
    // The amount was set without entering its box, so the focus leaves the date box here, where
    // the previous step put it.
    ASSERT_TRUE(transfers->validation()->setFocusTo(transfers->txtTransRef));
    testsupport::click(transfers->cmdUpdateLedgers);
    EXPECT_EQ(transfers->txtTrans1->text(), QString()) << "cleared for the next transfer";
    // 500 received less 120 moved leaves 380.
    EXPECT_EQ(clientOf(kFrom), money(380));
    EXPECT_EQ(clientOf(kTo), money(120));
    // Both sides of the transfer use bank 7700, so it nets to nothing there: 500 - 120 + 120. The
    // control account likewise keeps the receipt's 500, as a credit and therefore negative.
    EXPECT_EQ(read("SELECT Balance FROM Nominal WHERE Code = ?", QStringLiteral("7700")), money(500));
    EXPECT_EQ(read("SELECT Balance FROM Nominal WHERE Code = ?", QStringLiteral("8000")), -money(500));
    // The receipt and the transfer out make two lines; the receiving matter has only the transfer
    // in.
    EXPECT_EQ(linesOf(kFrom), 2);
    EXPECT_EQ(linesOf(kTo), 1);
    postingtest::expectLedgerInvariant(common::DataConnection);
    testsupport::click(transfers->cmdAbandon);
    EXPECT_FALSE(Forms::isLoaded<clientledger::frmTransfers>());

    auto *memo = openTask<clientledger::frmClientMemo>(shell::Clients, 12);
    ASSERT_TRUE(memo);
    ASSERT_TRUE(typeAndLeave(*memo, memo->txtTrans1, kTo.toLower(), memo->txtTransDate));
    // A positive client balance is shown as a credit.
    EXPECT_EQ(memo->labClientbalance->text(), QStringLiteral("120.00 Cr"));
    memo->txtTransDetails->setText(QStringLiteral("Client told of the transfer"));
    testsupport::click(memo->cmdUpdateLedgers);
    EXPECT_EQ(linesOf(kTo), 2);
    // A matter line finds its transaction by number and sub-number together. The receiving matter
    // now has two lines, and the OD filter picks out the memo's.
    EXPECT_EQ(common::DataConnection
                  .scalar(QStringLiteral("SELECT t.Details FROM MatterTrans m INNER JOIN Transactions t ON "
                                         "t.Number = m.TransLink AND t.SubNumber = m.SubLink WHERE "
                                         "m.MatterRef = ? AND m.DebitCredit = 'OD'"),
                          {kTo})
                  .toString(),
              QStringLiteral("Client told of the transfer"));
    // A memo adds a ledger line but moves no money, so the client balance stays at 120 and the
    // office balance at nil.
    EXPECT_EQ(clientOf(kTo), money(120));
    EXPECT_EQ(read("SELECT Office_Bal FROM Matter_Details WHERE Number = ?", kTo), Currency());
    postingtest::expectLedgerInvariant(common::DataConnection);
    testsupport::click(memo->cmdAbandon);
    EXPECT_FALSE(Forms::isLoaded<clientledger::frmClientMemo>());
}

} // namespace
