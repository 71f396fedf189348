// Every client-ledger entry window and the export check the client posting right and the period (at most 12)
// themselves, when they open and again before they post, whatever opened them.
#include "EntryWindowFixture.h"

#include "clientledger/windows/frmClientBatchTransfer.h"
#include "clientledger/windows/frmClientMemo.h"
#include "clientledger/windows/frmExportMatterTrans.h"
#include "clientledger/windows/frmTransfers.h"

#include <functional>
#include <memory>

using namespace cltranstest;
using platform::ui::MsgResult;

namespace {

const QString kNoRight = QStringLiteral("You do not have the rights to run this task.");
const QString kYearEnd = QStringLiteral("No entries can be posted while the year end is in progress.");

// A case holds a factory and a button lookup rather than a window, so each pass of a test's loop
// builds its own window and no state is carried from one pass to the next.
struct RightsCase
{
    const char *name;
    std::function<std::unique_ptr<platform::ui::Form>()> make;
    std::function<QPushButton *(platform::ui::Form &)> postButton;
};

// W is known only here; the two lambdas hide it behind Form. The static_cast holds only for a form
// made by the same case's make, so never pass one case's window to another case's postButton.
template <class W> RightsCase rightsCase(const char *name, QPushButton *W::*button)
{
    return {name, [] { return std::make_unique<W>(); },
            [button](platform::ui::Form &f) { return static_cast<W &>(f).*button; }};
}

const std::vector<RightsCase> &rightsCases()
{
    static const std::vector<RightsCase> cases = {
        rightsCase("frmClientMemo", &clientledger::frmClientMemo::cmdUpdateLedgers),
        rightsCase("frmTransfers", &clientledger::frmTransfers::cmdUpdateLedgers),
        rightsCase("frmClientBatchTransfer", &clientledger::frmClientBatchTransfer::cmdUpdateLedgers),
        rightsCase("frmExportMatterTrans", &clientledger::frmExportMatterTrans::cmdOk),
    };
    return cases;
}

class ClientEntryRights : public EntryWindowTest
{
};

TEST_F(ClientEntryRights, EachWindowRefusesToOpenWithoutTheRightOrAtTheYearEnd)
{
    for (const RightsCase &c : rightsCases()) {
        SCOPED_TRACE(c.name);
        // The right is withdrawn and given back before the period moves, so each refusal has a
        // single cause and its own message. Period 13 is the first value past the limit of 12, and
        // 1 restores it for the next window.
        common::UserRights.CliTrans = false;
        messages().answer(MsgResult::vbOK, kNoRight);
        EXPECT_FALSE(c.make()->showModeless());
        common::UserRights.CliTrans = true;
        conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 13"));
        messages().answer(MsgResult::vbOK, kYearEnd);
        EXPECT_FALSE(c.make()->showModeless());
        conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 1"));
        // Checked inside the loop, so a message that never came is reported under the window named
        // by the trace.
        messages().verifyAllUsed();
    }
}

TEST_F(ClientEntryRights, EachWindowChecksAgainBeforeItPosts)
{
    addMatter(kM1);
    for (const RightsCase &c : rightsCases()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<platform::ui::Form> w = c.make();
        // The window opens while the right is still held; the refusal further down can then come
        // only from the check made at posting.
        ASSERT_TRUE(w->showModeless());
        ASSERT_TRUE(testsupport::showActive(w.get()));
        // The cast gives null for the other windows, which skip the filling of the batch.
        if (auto *batch = qobject_cast<clientledger::frmClientBatchTransfer *>(w.get())) {
            // A batch with a transfer in it: an empty one has nothing to post and says nothing.
            ASSERT_TRUE(
                enter(*batch, batch->txtBankAccount1, QStringLiteral("7650"), batch->txtBankAccount2));
            ASSERT_TRUE(enter(*batch, batch->txtBankAccount2, QStringLiteral("7700"), batch->cmdAbandon));
            ASSERT_TRUE(enter(*batch, batch->txtTrans1, kM1, batch->txtTransGross));
            ASSERT_TRUE(enter(*batch, batch->txtTransGross, QStringLiteral("5"), batch->cmdInsert));
            testsupport::click(batch->cmdInsert);
            ASSERT_EQ(batch->batch().usedRows(), 1);
        }
        // Withdrawn only after the window is open and the batch filled, as if the right were lost
        // while the user was typing.
        common::UserRights.CliTrans = false;
        if (auto *single = qobject_cast<clientledger::frmTransfers *>(w.get())) {
            // Its bank box keeps the focus until it holds a bank account.
            ASSERT_TRUE(enter(*single, single->txtBankAccount1, QStringLiteral("7700"), single->txtTrans1));
        }
        messages().answer(MsgResult::vbOK, kNoRight);
        testsupport::click(c.postButton(*w));
        messages().verifyAllUsed();
        // The loop covers ledger windows and the export alike, so both traces are looked for after
        // each click: a transaction numbered below 900000 and an export file.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number < 900000")), 0);
        EXPECT_FALSE(QFile::exists(clientledger::Export_Folder(dataPlace()) + clientledger::ExportFileName));
        common::UserRights.CliTrans = true;
        // The flag is up only for the unload, for which no closing question is scripted, and comes
        // down again before the next window is made.
        common::QuitRequested = true;
        w->unload();
        common::QuitRequested = false;
    }
}

} // namespace
