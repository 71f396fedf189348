// The client entry windows show the balances beside their boxes as they stand: read again when the window
// is activated and before the entry's check, as another workstation may have moved them meanwhile.
#include "posting/PostingFixture.h"

#include "clientledger/windows/frmClientBatchTransfer.h"
#include "clientledger/windows/frmClientPayments.h"
#include "clientledger/windows/frmClientReceipts.h"
#include "clientledger/windows/frmMisCharges.h"
#include "clientledger/windows/frmTransfers.h"
#include "common/Globals.h"
#include "platform/db/ChangeNotices.h"
#include "platform/db/Connection.h"
#include "platform/ui/MdiMainForm.h"
#include "platform/ui/Validation.h"
#include "posting/ClientBatchPoster.h"
#include "posting/windows/BatchWindow.h"
#include "support/WidgetDriver.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <vector>

namespace {

using platform::ui::Form;
using postingtest::kM1;
using postingtest::kM2;
using postingtest::money;
using testsupport::MsgResult;

class frmMain : public platform::ui::MdiMainForm
{
    Q_OBJECT
};

// A window the user goes to and comes back from.
class frmElsewhere : public Form
{
    Q_OBJECT
};

// A window filled in as the user left it: the balance labels it shows, and the button whose check refuses
// the entry (no amount typed) after reading them again.
struct Filled
{
    Form *window = nullptr;
    std::vector<QLabel *> balances;
    QPushButton *check = nullptr;
};

class FreshBalancesTest : public postingtest::PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        conn().execute(QStringLiteral("INSERT INTO Client_Details (Reference, First_Name, Last_Name) "
                                      "VALUES ('ABC001', 'John', 'Smith')"));
        common::UserRights.CliTrans = true;
        common::FontSize = 8;
        common::FontName = QApplication::font().family();
        addMatter(kM1);
        addMatter(kM2);
        main = new frmMain;
        ASSERT_TRUE(testsupport::showMainWindow(main));
        other.open(mainDataFile());
    }
    void TearDown() override
    {
        common::QuitRequested = true;
        if (main) {
            testsupport::unloadAllAsAtQuit(main);
            main->unload();
            delete main;
        }
        other.close();
        PostingTest::TearDown();
    }

    // Types into a box and leaves it for `next`, as the user would.
    static void enter(Form *w, QLineEdit *box, const QString &text, QWidget *next)
    {
        w->validation()->setFocusTo(box);
        box->setText(text);
        ASSERT_TRUE(w->validation()->setFocusTo(next));
    }

    template <class W> W *openChild()
    {
        W *w = platform::ui::Forms::instance<W>();
        EXPECT_TRUE(main->showChild(w));
        return w;
    }

    template <class W> Filled batchWindow(const QString &account)
    {
        auto *w = openChild<W>();
        enter(w, w->txtNomAccount, account, w->txtTrans);
        enter(w, w->txtTrans, kM1, w->txtTransGross);
        return {w, {w->labNomBalance, w->labMatBalance}, w->cmdInsert};
    }

    template <class W> Filled transferWindow(QPushButton *W::*check)
    {
        auto *w = openChild<W>();
        // The batch takes its two banks first, the single transfer each bank with its matter.
        enter(w, w->txtBankAccount1, QStringLiteral("7700"), w->txtBankAccount2);
        enter(w, w->txtBankAccount2, QStringLiteral("7650"), w->cmdAbandon);
        // The batch opens its entry once the banks are known.
        QCoreApplication::processEvents();
        enter(w, w->txtTrans1, kM1, w->txtTrans2);
        enter(w, w->txtTrans2, kM2, w->txtTransGross);
        return {w, {w->labBankBalance1, w->labBankBalance2, w->labMatBalance1, w->labMatBalance2}, w->*check};
    }

    // Another workstation's postings as it commits them: every account and matter moved by `amount`.
    void moveElsewhere(qint64 amount)
    {
        const QVariant by = QVariant::fromValue(amount * 10000);
        other.execute(QStringLiteral("UPDATE Nominal SET Balance = Balance + ?"), {by});
        other.execute(QStringLiteral("UPDATE Matter_Details SET Office_Bal = Office_Bal + ?, "
                                     "Client_Bal = Client_Bal - ?"),
                      {by, by});
    }

    static QStringList shown(const Filled &f)
    {
        QStringList out;
        for (const QLabel *label : f.balances)
            out << label->objectName() + QLatin1Char('=') + label->text();
        return out;
    }

    frmMain *main = nullptr;
    platform::db::Connection other;
};

// The entry windows, one of each kind; each test runs on each of them.
enum class Kind { Receipts, Payments, Charges, Transfer, BatchTransfer };

class FreshEntryWindowTest : public FreshBalancesTest, public ::testing::WithParamInterface<Kind>
{
protected:
    Filled open()
    {
        using namespace clientledger;
        switch (GetParam()) {
        case Kind::Receipts:
            return batchWindow<frmClientReceipts>(QStringLiteral("7650"));
        case Kind::Payments:
            return batchWindow<frmClientPayments>(QStringLiteral("7650"));
        case Kind::Charges:
            return batchWindow<frmMisCharges>(QStringLiteral("0100"));
        case Kind::Transfer:
            return transferWindow(&frmTransfers::cmdUpdateLedgers);
        case Kind::BatchTransfer:
            return transferWindow(&frmClientBatchTransfer::cmdInsert);
        }
        return {};
    }
};

TEST_P(FreshEntryWindowTest, ReadsItsBalancesAgainWhenActivatedAndBeforeItsCheck)
{
    const Filled f = open();
    ASSERT_NE(f.window, nullptr);
    const QStringList before = shown(f);
    for (const QLabel *label : f.balances)
        ASSERT_FALSE(label->text().isEmpty()) << label->objectName().toStdString();

    moveElsewhere(150);
    EXPECT_EQ(shown(f), before) << "nothing is polled";
    openChild<frmElsewhere>();
    main->activateChild(f.window);
    const QStringList moved = shown(f);
    for (int i = 0; i < moved.size(); ++i)
        EXPECT_NE(moved.at(i), before.at(i));

    // Moved back while the window stays active: its check reads them first (and refuses the entry, no
    // amount being typed).
    moveElsewhere(-150);
    EXPECT_EQ(shown(f), moved);
    messages().answer(MsgResult::vbOK);
    testsupport::click(f.check);
    messages().verifyAllUsed();
    EXPECT_EQ(shown(f), before);
}

// Another workstation's receipts into the matter shown, while the batch window stays in front: the matter's
// balance beside the box follows with nothing pressed, and the amount being typed stays as typed.
TEST_F(FreshBalancesTest, ABatchWindowInFrontShowsAPostingElsewhereWithNothingPressed)
{
    const Filled f = batchWindow<clientledger::frmClientPayments>(QStringLiteral("7650"));
    auto *w = static_cast<posting::BatchWindow *>(f.window);
    w->txtTransGross->setText(QStringLiteral("12.3"));
    const QStringList before = shown(f);
    for (const char *bank : {"7650", "7700"}) {
        posting::EntryBatch batch = postingtest::batchOf({{kM1, 500}});
        ASSERT_EQ(posting::Post_Client_Batch(batch, posting::TransType::BankReceipt,
                                             QLatin1String(bank) == QLatin1String("7650") ? "7500" : "8000",
                                             QLatin1String(bank), posting::ChequeOptions{}, other)
                      .postedCount(),
                  1);
    }
    const QDeadlineTimer deadline(30000);
    while (shown(f).at(1) == before.at(1) && !deadline.hasExpired()) {
        platform::db::lookForChangesNow();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_NE(shown(f).at(1), before.at(1));
    EXPECT_EQ(w->txtTransGross->text(), QStringLiteral("12.3"));
}

// A date before the opening date left by Tab and typed on at once, in each window that shares the date box's
// check: what is typed goes into the box the focus went to, and the question still comes; after a Yes the
// focus is back there, after a No in the date, which is asked about again before it is left.
TEST_P(FreshEntryWindowTest, TheDateQuestionTakesNothingTypedForTheNextBox)
{
    using testsupport::focused;
    Form *w = open().window;
    ASSERT_NE(w, nullptr);
    auto *date = w->findChild<QLineEdit *>(QStringLiteral("txtTransDate"));
    ASSERT_NE(date, nullptr);
    common::OpeningBalanceDate = QDate(2026, 1, 1);
    for (const MsgResult answer : {MsgResult::vbYes, MsgResult::vbNo}) {
        SCOPED_TRACE(answer == MsgResult::vbYes ? "yes" : "no");
        ASSERT_TRUE(testsupport::focusTo(date));
        date->selectAll();
        testsupport::typeText(date, answer == MsgResult::vbYes ? QStringLiteral("01/06/2025")
                                                               : QStringLiteral("02/06/2025"));
        messages().clearRecord();
        testsupport::tab();
        auto *next = qobject_cast<QLineEdit *>(focused());
        ASSERT_NE(next, nullptr);
        ASSERT_NE(next, date);
        EXPECT_TRUE(messages().messages().isEmpty()) << "no question while the cashier types on";
        next->clear();
        testsupport::typeText(next, QStringLiteral("12"));
        messages().answer(answer, QStringLiteral("is prior to your opening balance date"));
        QCoreApplication::processEvents();
        messages().verifyAllUsed();
        EXPECT_EQ(next->text(), QStringLiteral("12")) << "the keys reached the box after the date";
        EXPECT_EQ(focused(),
                  answer == MsgResult::vbYes ? static_cast<QWidget *>(next) : static_cast<QWidget *>(date));
    }
    messages().answer(MsgResult::vbNo, QStringLiteral("is prior to your opening balance date"));
    testsupport::tab();
    messages().verifyAllUsed();
    EXPECT_EQ(focused(), date);
    common::OpeningBalanceDate = QDate();
}

std::string kindName(const ::testing::TestParamInfo<Kind> &param)
{
    const char *const names[] = {"Receipts", "Payments", "Charges", "Transfer", "BatchTransfer"};
    return names[static_cast<int>(param.param)];
}

INSTANTIATE_TEST_SUITE_P(EachKind, FreshEntryWindowTest,
                         ::testing::Values(Kind::Receipts, Kind::Payments, Kind::Charges, Kind::Transfer,
                                           Kind::BatchTransfer),
                         kindName);

} // namespace

#include "FreshBalancesTest.moc"
