// The month end and the balance verification as MANAGER meets them in the running program: Tools >
// Periodic Routines > Month End asks, takes the reversal date in its own window, closes the period,
// reverses the marked journal, compacts the file and shows the new period in the caption; Tools > Balance
// Verification then finds every balance equal to its lines.
#include "ShellFixture.h"

#include "common/MultiUserGuards.h"
#include "posting/LedgerInvariant.h"
#include "posting/LedgerLines.h"
#include "reportout/windows/frmProgress.h"
#include "support/ProgressWindowWatch.h"
#include "widgets/frmMonthDate.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace shelltest;
using namespace testsupport;

namespace {

// Puts one reversing journal of 500 into period 1, runs the month end from the menu with its
// prompts answered in advance, and compares the ledger with the figures from before. SetUp()
// writes the data before the program is started on it, and TearDown() checks once more that the
// balances agree after the test body has run.
class PeriodEndJourneyTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        platform::db::Connection &c = common::DataConnection;
        // Every user starts at 0, the value MANAGER has to be back at when the month end is over.
        c.execute(QStringLiteral("UPDATE Users SET Process = 0"));
        // Period 1 is month 4, April, so closing it has to lead to period 2 and month 5.
        c.execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 1, CurrentMonth = 4"));
        c.execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) VALUES "
                                 "('4000', 'Fees', 'N', 0), ('7655', 'Office Current', 'G', 1)"));
        // An accrual on the income account, marked to be reversed at the month end, against the bank.
        platform::db::TransactionGuard unit(c);
        for (const auto &[sub, code, side, type] :
             {std::tuple{1, "4000", posting::Side::Credit, posting::TransType::JournalCredit},
              std::tuple{2, "7655", posting::Side::Debit, posting::TransType::JournalDebit}}) {
            posting::LedgerLines line(c, {QDate(2026, 4, 30),
                                          QStringLiteral("Accrued fees"),
                                          QStringLiteral("ACC"),
                                          QString(),
                                          {},
                                          Currency::fromUnits(500),
                                          50,
                                          static_cast<qint16>(sub),
                                          type});
            // Without the reversing mark the month end would have nothing to reverse, and the
            // balance of 4000 would not return to zero.
            line.nominal(QString::fromLatin1(code), side, posting::Reversing::Yes);
        }
        // The journal has used 50, so the next number is 51, the one the reversal is looked up by
        // afterwards.
        c.execute(QStringLiteral("UPDATE SystemSettings SET TransNumber = 51"));
        unit.commit();
        startAsManager(true);
    }
    void TearDown() override
    {
        // Needs the practice's data, so it comes before the base tear-down.
        expectJourneyEndsBalanced();
        ShellTest::TearDown();
    }
    static Currency money(const QString &sql)
    {
        return platform::db::currencyOf(common::DataConnection.scalar(sql));
    }
};

TEST_F(PeriodEndJourneyTest, AMonthEndThenABalanceVerificationFromTheMainWindow)
{
    // Credits count as negative, so the 500 credited gives -500. It is kept to compare with
    // Period1 after the close.
    const Currency income = money(QStringLiteral("SELECT Balance FROM Nominal WHERE Code = '4000'"));
    ASSERT_EQ(income, -Currency::fromUnits(500));
    // The prompts come up while clickEntry() is still running, so each reply is queued before the
    // click, the messages in the order they appear.
    messages().answer(MsgResult::vbYes, QStringLiteral("Current period is 1.  New period will be 2."));
    modals().next(QStringLiteral("frmMonthDate"), [](Form &f) {
        auto &dialog = static_cast<widgets::frmMonthDate &>(f);
        // Cleared first so that the date is not added to text already there. It is typed day
        // first: 01/05/2026 is 1 May, stored as 2026-05-01.
        clearText(dialog.txtDate);
        typeText(dialog.txtDate, QStringLiteral("01/05/2026"));
        click(dialog.cmdOk);
    });
    messages().answer(MsgResult::vbYes, QStringLiteral("You are now in period 2"));
    // Has to exist before the click, since the progress window has come and gone by the time
    // clickEntry() returns.
    ProgressWindowWatch watch;
    clickEntry("mnuToolsMonthEnd");
    modals().verifyAllUsed();
    EXPECT_EQ(watch.shown, (QStringList{"Processing Month End 1/1", "Compacting Data Files 2/2"}));
    EXPECT_FALSE(platform::ui::Forms::isLoaded<reportout::frmProgress>());

    EXPECT_TRUE(common::DataConnection.isOpen());
    EXPECT_EQ(common::Get_Current_Period(), 2);
    EXPECT_EQ(common::SystemMonth, 5);
    EXPECT_TRUE(main->windowTitle().contains(QStringLiteral(")       Accounting Period: 2   May.      ")))
        << main->windowTitle().toStdString();
    // Period1 keeps the -500 of the closed period, while the reversal adds 500 in the new one and
    // brings Balance to zero.
    EXPECT_EQ(money(QStringLiteral("SELECT Period1 FROM Nominal WHERE Code = '4000'")), income);
    EXPECT_EQ(money(QStringLiteral("SELECT Balance FROM Nominal WHERE Code = '4000'")), Currency());
    // Two lines, one for each side of the journal, dated as typed in the date window.
    EXPECT_EQ(common::DataConnection
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number = 51 AND Date = "
                                         "'2026-05-01'"))
                  .toInt(),
              2);
    EXPECT_EQ(
        common::DataConnection
            .scalar(QStringLiteral("SELECT Process FROM Users WHERE UserName = ?"), {common::kManagerUser})
            .toInt(),
        0);

    expectBalanceVerificationPasses();
}

} // namespace
