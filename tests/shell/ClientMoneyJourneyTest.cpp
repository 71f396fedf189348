// A user's way with client money in the running program: from the main window's Clients tasks, a receipt
// into a matter's client account, then a payment out of it, each through its batch window; the matter's
// ledger, the nominal balances and the ledger invariant agree after each.
#include "ShellFixture.h"

#include "clientledger/windows/frmClientPayments.h"
#include "clientledger/windows/frmClientReceipts.h"
#include "platform/ui/Validation.h"
#include "posting/PostingFixture.h"
#include "support/WidgetDriver.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace shelltest;
using namespace testsupport;

namespace {

// Stored in capitals, while postOne types it in lower case, so the batch window has to match the
// two for a posting to reach this matter.
const QString kMatter = QStringLiteral("JON001001");

// SetUp lays down a bank nominal, a client and a matter with nothing on it, then opens the
// program. The test calls postOne once for each window and reads the results straight from the
// database, so the checks do not depend on what a window shows.
class ClientMoneyJourneyTest : public ShellTest
{
protected:
    void SetUp() override
    {
        // The base set-up and the practice come first, since the inserts below need the connection
        // and its tables.
        ShellTest::SetUp();
        setUpPractice();
        common::DataConnection.execute(
            QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) "
                           "VALUES ('7700', 'Client Bank', 'G', 1)"));
        common::DataConnection.execute(QStringLiteral("INSERT INTO Client_Details (Reference, First_Name, "
                                                      "Last_Name) VALUES ('JON001', 'Ann', 'Jones')"));
        // The balances start at zero, so each figure the test expects is simply the sum of what it
        // has posted.
        common::DataConnection.execute(
            QStringLiteral(
                "INSERT INTO Matter_Details (Number, Reference, Description, Status, Office_Bal, "
                "Client_Bal, Time_Bal, UserName, Process) VALUES (?, 'JON001', 'Sale', 'O', 0, 0, 0, "
                "'', 0)"),
            {kMatter});
        startAsManager();
    }

    static Currency money(qint64 units) { return Currency::fromUnits(units); }
    // The statement must have exactly one placeholder, which takes the key, and yield a single
    // value.
    static Currency read(const char *sql, const QString &key)
    {
        return platform::db::currencyOf(common::DataConnection.scalar(QString::fromLatin1(sql), {key}));
    }

    // A click on a task of the Clients module's list.

    // One entry of the batch window, typed and inserted, then the ledgers updated.
    static void postOne(posting::BatchWindow *w, const QString &account, const QString &amount)
    {
        // Focus moves through the window's own validation, so each box is checked as the user
        // leaves it. A refused move ends postOne, but not the test that called it.
        testsupport::typeText(w->txtNomAccount, account);
        ASSERT_TRUE(w->validation()->setFocusTo(w->txtTrans));
        testsupport::typeText(w->txtTrans, kMatter.toLower());
        ASSERT_TRUE(w->validation()->setFocusTo(w->txtTransGross));
        w->txtTransGross->setText(amount);
        ASSERT_TRUE(w->validation()->setFocusTo(w->txtTransRef));
        testsupport::click(w->cmdInsert);
        // One row must be waiting before the update, or the ledgers would be posted with nothing
        // or with too much.
        ASSERT_EQ(w->batch().usedRows(), 1);
        // The picture has to be taken before the update, which closes the batch window.
        if (const QString shots = qEnvironmentVariable("TOLVANE_SHOTS"); !shots.isEmpty())
            w->window()->grab().save(QDir(shots).filePath(w->formName() + QStringLiteral("-in-main.png")));
        testsupport::click(w->cmdUpdateLedgers);
        // Qt puts off deleteLater until an event loop runs, so the deletion is forced here. The
        // pointer w must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(ClientMoneyJourneyTest, MoneyReceivedIntoAMattersClientAccountIsPaidOutOfIt)
{
    auto *receipts = openTask<clientledger::frmClientReceipts>(shell::Clients, 5);
    ASSERT_TRUE(receipts);
    postOne(receipts, QStringLiteral("7700"), QStringLiteral("500.00"));
    EXPECT_FALSE(Forms::isLoaded<clientledger::frmClientReceipts>());
    EXPECT_EQ(read("SELECT Client_Bal FROM Matter_Details WHERE Number = ?", kMatter), money(500));
    EXPECT_EQ(read("SELECT Balance FROM Nominal WHERE Code = ?", QStringLiteral("7700")), money(500));
    // The bank's 500.00 is balanced by -500.00 on nominal 8000, so the two sum to zero.
    EXPECT_EQ(read("SELECT Balance FROM Nominal WHERE Code = ?", QStringLiteral("8000")), -money(500));
    postingtest::expectLedgerInvariant(common::DataConnection);

    auto *payments = openTask<clientledger::frmClientPayments>(shell::Clients, 4);
    ASSERT_TRUE(payments);
    postOne(payments, QStringLiteral("7700"), QStringLiteral("200.00"));
    EXPECT_FALSE(Forms::isLoaded<clientledger::frmClientPayments>());
    // 500.00 received less 200.00 paid leaves 300.00, and both nominals shrink by the same 200.00.
    EXPECT_EQ(read("SELECT Client_Bal FROM Matter_Details WHERE Number = ?", kMatter), money(300));
    EXPECT_EQ(read("SELECT Balance FROM Nominal WHERE Code = ?", QStringLiteral("7700")), money(300));
    EXPECT_EQ(read("SELECT Balance FROM Nominal WHERE Code = ?", QStringLiteral("8000")), -money(300));
    EXPECT_EQ(common::DataConnection
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM MatterTrans WHERE MatterRef = ?"), {kMatter})
                  .toInt(),
              2);
    postingtest::expectLedgerInvariant(common::DataConnection);
}

} // namespace
