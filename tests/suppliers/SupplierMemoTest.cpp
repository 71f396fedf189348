// The supplier memo: one "MM" transaction and one supplier line, no balance moved; the entry checks, the
// closing question, and the right and period the window checks itself.
#include "LedgerInvariant.h"
#include "SupplierFixture.h"

#include "platform/ui/MessageBox.h"
#include "suppliers/SupplierMemo.h"
#include "suppliers/windows/frmCreditorMemo.h"
#include "support/WidgetDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace supplierstest;
using namespace testsupport;
using suppliers::frmCreditorMemo;

namespace {

// Posts supplier memos through the memo window, and once directly through Post_Memo, then reads
// the tables to see what was written. Each test starts from supplier MEM001 owed 12.50, with the
// next transaction number at 100 and the period at 3, so a posting shows up as an "MM" row and a
// refusal as none. Answers to message boxes are queued before the click or unload that raises
// them. The refusal tests also look at the boxes or the stored number, since a refused entry must
// leave both as they were.
const QString kMemoRights = QStringLiteral("You do not have the rights to run this task.");

class SupplierMemoTest : public SupplierLedgerFixture
{
protected:
    void SetUp() override
    {
        SupplierLedgerFixture::SetUp();
        // Emptied first so that one settings row remains and reading TransNumber can give only
        // this 100.
        db().execute(QStringLiteral("DELETE FROM SystemSettings"));
        db().execute(
            QStringLiteral("INSERT INTO SystemSettings (TransNumber, CurrentPeriod) VALUES (100, 3)"));
        supplier("MEM001", "Memo Supplies", 0, false);
        db().execute(QStringLiteral("UPDATE Creditors SET Balance = ? WHERE Reference = 'MEM001'"),
                     {money(-12.5)});
        // One credit line of 12.50, whose transaction follows, makes up the balance of -12.50.
        // Balance and lines therefore agree before a memo is posted, as the ledger check after the
        // posting needs.
        db().execute(
            QStringLiteral("INSERT INTO CreditorTrans (CreditorRef, TransLink, SubLink, DebitCredit, "
                           "Allocated) VALUES ('MEM001', 1, 0, 'C', 0)"));
        db().execute(QStringLiteral("INSERT INTO Transactions (Number, SubNumber, Date, Type, Net, Vat) "
                                    "VALUES (1, 0, '2026-06-01', 'SI', ?, 0)"),
                     {money(12.5)});
    }
    void TearDown() override
    {
        // Windows go first, while the data connection is still open. Some tests leave one open
        // with an entry in it.
        testsupport::unloadAllAsAtQuit();
        SupplierLedgerFixture::TearDown();
    }
    frmCreditorMemo *openMemo()
    {
        auto *w = Forms::instance<frmCreditorMemo>();
        // EXPECT and not ASSERT, because a googletest ASSERT returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(w->showModeless());
        return w;
    }
    int count(const char *sql) { return db().scalar(QLatin1String(sql)).toInt(); }
};

TEST_F(SupplierMemoTest, AMemoIsOneLineWithoutAmountAndTheWindowClearsForTheNext)
{
    frmCreditorMemo *w = openMemo();
    EXPECT_EQ(w->txtTransDetails->text(), QStringLiteral("Memo"));
    EXPECT_EQ(w->txtTransDate->text(), QStringLiteral("15/06/2026"));
    // Typed in lower case to show that the supplier is still found. Its balance of -12.50 is shown
    // without the sign, as "12.50 Cr".
    testsupport::typeText(w->txtTrans, QStringLiteral("mem001"));
    EXPECT_EQ(w->labSupplierName->text(), QStringLiteral("Memo Supplies"));
    EXPECT_EQ(w->labBalance->text(), QStringLiteral("12.50 Cr"));
    // A date other than the one offered, so that the check after the posting can tell a kept date
    // from a fresh default.
    w->txtTransDate->setText(QStringLiteral("10/06/2026"));
    w->txtTransRef->setText(QStringLiteral("PHONE"));
    w->txtTransDetails->setText(QStringLiteral("Disputed invoice"));
    if (const QString dir = qEnvironmentVariable("TOLVANE_SHOTS_DIR"); !dir.isEmpty())
        w->grab().save(dir + QStringLiteral("/supplier-memo.png"));
    click(w->cmdUpdateLedgers);

    // Every column is in the condition, so a single wrong value makes the count 0.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM Transactions WHERE Type = 'MM' AND VatCode = '1' AND Net = 0 AND Vat = 0 "
              "AND SubNumber = 1 AND Reference = 'PHONE' AND Details = 'Disputed invoice' AND Date = "
              "'2026-06-10'"),
        1);
    // Joined on both number and sub-number: the supplier line has to point at the memo itself. The
    // credit line from SetUp belongs to an "SI" transaction and is not counted.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CreditorTrans c JOIN Transactions t ON t.Number = c.TransLink AND "
                    "t.SubNumber = c.SubLink WHERE c.CreditorRef = 'MEM001' AND c.DebitCredit = 'D' AND "
                    "c.Allocated = 0 AND c.SubLink = 1 AND t.Type = 'MM'"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM NominalTrans"), 0);
    // The stored number was 100 and the memo bears 100, so the number is used as it stands.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Transactions WHERE Type = 'MM' AND Number = 100"), 1);
    EXPECT_EQ(suppliers::loadSupplier(common::DataConnection, QStringLiteral("MEM001"))->balance,
              money(-12.5));
    postingtest::expectLedgerInvariant(common::DataConnection);
    // The details typed are also kept as a quick description under SLME.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM QuickDes WHERE QDType = 'SLME' AND QDDescription = 'Disputed invoice'"),
        1);

    EXPECT_TRUE(w->txtTrans->text().isEmpty());
    EXPECT_EQ(w->txtTransDetails->text(), QStringLiteral("Memo"));
    EXPECT_EQ(w->txtTransDate->text(), QStringLiteral("10/06/2026")) << "the last date used";
    EXPECT_TRUE(w->unload()) << "an empty supplier box: no question";
}

TEST_F(SupplierMemoTest, AnEntryWithoutAKnownSupplierIsWarnedOfAndPostsNothing)
{
    frmCreditorMemo *w = openMemo();
    w->txtTrans->setText(QStringLiteral("NOSUCH"));
    messages().answer(
        MsgResult::vbOK,
        QStringLiteral("The following warnings occured :-\n\n     You have not entered a valid Supplier "
                       "Reference.\n"));
    click(w->cmdUpdateLedgers);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Transactions WHERE Type = 'MM'"), 0);
    EXPECT_EQ(w->txtTrans->text(), QStringLiteral("NOSUCH")) << "the entry stays";
    // An unknown reference still counts as an entry, so closing asks. No keeps the window open and
    // Yes lets it go.
    messages().answer(MsgResult::vbNo, QStringLiteral("Are you sure you want to abandon this memo?"));
    EXPECT_FALSE(w->unload());
    messages().answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to abandon this memo?"));
    EXPECT_TRUE(w->unload());
}

TEST_F(SupplierMemoTest, ASupplierGoneByThePostingGetsNoLineAndNoNumber)
{
    const qint32 before = db().scalar(QStringLiteral("SELECT TransNumber FROM SystemSettings")).toInt();
    ASSERT_EQ(before, 100);
    // Called without the window, whose own check would stop an unknown reference earlier. GONE01
    // plays a supplier deleted between that check and the posting.
    const suppliers::MemoResult r = suppliers::Post_Memo(
        {QStringLiteral("GONE01"), QDate(2026, 6, 15), QString(), QStringLiteral("Memo")});
    EXPECT_EQ(r.outcome, suppliers::MemoOutcome::NoSupplier);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Transactions WHERE Type = 'MM'"), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TransNumber FROM SystemSettings")).toInt(), before);
}

TEST_F(SupplierMemoTest, AFailedNumberingIsReportedAndTheEntryKept)
{
    frmCreditorMemo *w = openMemo();
    w->txtTrans->setText(QStringLiteral("MEM001"));
    w->txtTransDetails->setText(QStringLiteral("Kept"));
    // Removed only after the window has opened, so the failure comes at the posting and not at the
    // opening.
    db().execute(QStringLiteral("DELETE FROM SystemSettings"));
    messages().answer(MsgResult::vbOK, QStringLiteral("The practice settings hold no transaction number"));
    click(w->cmdUpdateLedgers);
    messages().verifyAllUsed();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Transactions WHERE Type = 'MM'"), 0);
    EXPECT_EQ(w->txtTrans->text(), QStringLiteral("MEM001"));
    EXPECT_EQ(w->txtTransDetails->text(), QStringLiteral("Kept"));
}

TEST_F(SupplierMemoTest, TheWindowChecksTheRightAndThePeriodItself)
{
    common::UserRights.SupTrans = false;
    messages().answer(MsgResult::vbOK, kMemoRights);
    EXPECT_FALSE(Forms::instance<frmCreditorMemo>()->showModeless());

    common::UserRights.SupTrans = true;
    frmCreditorMemo *w = openMemo();
    w->txtTrans->setText(QStringLiteral("MEM001"));
    common::UserRights.SupTrans = false;
    messages().answer(MsgResult::vbOK, kMemoRights);
    click(w->cmdUpdateLedgers);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Transactions WHERE Type = 'MM'"), 0)
        << "checked again at the click";
    common::UserRights.SupTrans = true;
    // The right is given back first, so the period alone can stop this posting.
    db().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 13"));
    click(w->cmdUpdateLedgers);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Transactions WHERE Type = 'MM'"), 0)
        << "past the twelfth month end";
}

} // namespace
