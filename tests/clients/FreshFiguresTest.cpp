// The client record window keeps its figures as the data stands: another workstation's posting into a
// matter on view shows with nothing pressed, on either engine, and what the user is typing stays as typed.
#include "../common/DataConnectionFixture.h"

#include "clients/windows/MatterViews.h"
#include "clients/windows/frmClientDetails.h"
#include "platform/db/ChangeNotices.h"
#include "platform/db/Connection.h"
#include "posting/ClientBatchPoster.h"
#include "posting/PostingFixture.h"
#include "support/WidgetDriver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>

using namespace testsupport;
using clients::frmClientDetails;
using common::DataConnection;

namespace {

const QString kMatter = QStringLiteral("SMJ001001");

class FreshFiguresTest : public DataConnectionFixture
{
protected:
    void SetUp() override
    {
        DataConnectionFixture::SetUp();
        common::CurrentUser = QStringLiteral("ANN");
        common::UserRights.CliUpdateRec = true;
        common::UserRights.CliViewRec = true;
        postingtest::addPracticeAccounts(DataConnection);
        DataConnection.execute(
            QStringLiteral("INSERT INTO FeeEarners (Code, Description) VALUES ('FE1', 'Anne Partner')"));
        DataConnection.execute(
            QStringLiteral("INSERT INTO Client_Details (Reference, First_Name, Last_Name, LastMatter, "
                           "TimeStamp) VALUES ('SMJ001', 'John', 'Smith', 1, '2026-06-01 09:00:00')"));
        DataConnection.execute(
            QStringLiteral(R"(INSERT INTO Matter_Details (Number, Reference, Description, Fee_Earner, )"
                           "Status, Office_Bal, Client_Bal, Time_Bal, TimeStamp) VALUES (?, 'SMJ001', "
                           "'House purchase', 'FE1', 'O', 0, 0, 0, '2026-06-01 09:00:00')"),
            {kMatter});
        other.open(DataConnection.filePath());
    }
    void TearDown() override
    {
        if (window && window->isLoaded()) {
            common::QuitRequested = true; // nothing left to ask about
            window->unload();
            common::QuitRequested = false;
        }
        other.close();
        DataConnectionFixture::TearDown();
    }

    frmClientDetails *open()
    {
        common::CurrentClientRef = QStringLiteral("SMJ001");
        window = Forms::instance<frmClientDetails>();
        EXPECT_TRUE(window->showModeless());
        return window;
    }

    // Another workstation's client receipt into the matter, on a connection of its own.
    void receiptElsewhere(qint64 units)
    {
        posting::EntryBatch batch = postingtest::batchOf({{kMatter, units}});
        const posting::BatchResult result = posting::Post_Client_Batch(
            batch, posting::TransType::BankReceipt, "8000", "7700", posting::ChequeOptions{}, other);
        ASSERT_EQ(result.postedCount(), 1);
    }

    // The program left to itself (nothing pressed) until `done`, or a deadline no sound run comes near. In
    // a folder the files' counter is looked at now rather than at the timer's tick.
    static bool leftUntil(const std::function<bool()> &done)
    {
        const QDeadlineTimer deadline(30000);
        while (!done() && !deadline.hasExpired()) {
            platform::db::lookForChangesNow();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return done();
    }

    platform::db::Connection other;
    QPointer<frmClientDetails> window;
};

TEST_F(FreshFiguresTest, AReceiptElsewhereShowsInTheMattersBalancesWithNothingPressed)
{
    frmClientDetails *w = open();
    w->SSTab1->setCurrentIndex(frmClientDetails::TransactionsTab);
    QLabel *client = w->findChild<QLabel *>(QStringLiteral("labClientBal_0"));
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(client->text().trimmed(), QStringLiteral("0.00"));
    receiptElsewhere(10000);
    EXPECT_TRUE(leftUntil([&] { return client->text() == QStringLiteral("10,000.00 Cr"); }))
        << client->text().toStdString();
}

// The matter list and its totals follow; the boxes keep what was typed, the edit unsaved.
TEST_F(FreshFiguresTest, TheMatterListFollowsAndABoxBeingTypedIntoKeepsItsText)
{
    frmClientDetails *w = open();
    w->SSTab1->setCurrentIndex(frmClientDetails::MattersTab);
    ASSERT_EQ(w->lsvMatterList->topLevelItemCount(), 1);
    ASSERT_EQ(w->txtMatterDes->text(), QStringLiteral("House purchase"));
    ASSERT_TRUE(showActive(w));
    ASSERT_TRUE(focusTo(w->txtMatterDes));
    w->txtMatterDes->selectAll();
    typeAhead(QStringLiteral("Remortgage"));
    receiptElsewhere(2500);
    EXPECT_TRUE(leftUntil(
        [&] { return w->lsvMatterList->topLevelItem(0)->text(5) == QStringLiteral("2,500.00 Cr"); }));
    EXPECT_EQ(w->labTotClient->text(), QStringLiteral("2,500.00 Cr"));
    EXPECT_EQ(w->txtMatterDes->text(), QStringLiteral("Remortgage"));
    EXPECT_EQ(w->lsvMatterList->topLevelItem(0)->text(1), QStringLiteral("House purchase")) << "not saved";
    EXPECT_EQ(
        DataConnection
            .scalar(QStringLiteral("SELECT Description FROM Matter_Details WHERE Number = ?"), {kMatter})
            .toString(),
        QStringLiteral("House purchase"));
}

} // namespace
