// The close of a financial year as MANAGER meets it in the running program: Tools > Periodic Routines >
// Month End closes period 12, then Year End takes its options in its own window and opens period 1: last
// year's file holds the closed year, the archive the finished matter, the opening balances restate the
// balance sheet, and Tools > Balance Verification finds every balance equal to its lines.
#include "ShellFixture.h"
#include "common/MultiUserGuards.h"

#include "datafiles/FileNames.h"
#include "datafiles/Schema.h"
#include "periodend/windows/frmYearEnd.h"
#include "posting/LedgerInvariant.h"
#include "posting/LedgerLines.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace shelltest;
using namespace testsupport;

namespace {

// The first six characters of each number also serve as the matter's Reference: ARC001 and LIV001.
const QString kFinished = QStringLiteral("ARC001001");
const QString kLive = QStringLiteral("LIV001001");

// Builds a small ledger in period 12 that balances by itself, then starts the program on it as the
// manager. The figures asserted in the test come from the three transactions posted in SetUp, so a
// changed amount here must be carried through to those checks.
class YearEndJourneyTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        platform::db::Connection &c = common::DataConnection;
        const QString archive = dataFile(datafiles::kArchiveFile);
        // An archive that is already there is kept; an empty one is made only when the practice
        // has none.
        if (!platform::db::dataFileExists(archive))
            datafiles::createEmptyDataFile(archive, datafiles::FileKind::Archive);
        c.execute(QStringLiteral("UPDATE Users SET Process = 0"));
        // Period 12 lets the month end move to 13. TransNumber 60 lies above the numbers 50 to 52
        // posted below, so new postings do not meet them.
        c.execute(QStringLiteral(
            "UPDATE SystemSettings SET CurrentPeriod = 12, CurrentMonth = 3, TransNumber = 60"));
        // The codes are cleared first, so that the insert cannot add a second row for a code the
        // practice already has.
        c.execute(QStringLiteral("DELETE FROM Nominal WHERE Code IN ('4000', '4999', '7655')"));
        c.execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) VALUES "
                                 "('4000', 'Fees', 'N', 0), ('4999', 'Profit and Loss', 'N', 0), "
                                 "('7655', 'Office Current', 'G', 1)"));
        // The two matters differ in Status: A for the one the year end is to archive, O for the
        // one it must keep.
        for (const auto &[matter, status] : {std::pair{kFinished, "A"}, {kLive, "O"}})
            c.execute(
                QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Status, Office_Bal, "
                               "Client_Bal, Time_Bal, UserName, Process) VALUES (?, ?, ?, 0, 0, 0, '', 0)"),
                {matter, matter.left(6), QString::fromLatin1(status)});
        // The finished matter's costs billed and paid; the live matter's bill still owed; fees on 4000
        // against the bank.
        platform::db::TransactionGuard unit(c);
        // One call makes one side of a transaction. Both sides share the number, and so the
        // reference (50 gives B50), and are told apart by sub.
        const auto line = [&](qint32 number, qint16 sub, posting::TransType type, qint64 units) {
            return posting::LedgerLines(c, {QDate(2026, 2, 10),
                                            QStringLiteral("Costs"),
                                            QStringLiteral("B%1").arg(number),
                                            QString(),
                                            {},
                                            Currency::fromUnits(units),
                                            number,
                                            sub,
                                            type});
        };
        using posting::Side;
        using posting::TransType;
        // Each transaction is a debit and a credit of the same amount. Afterwards the finished
        // matter stands at 300 - 300 = 0, the live matter owes 200, the bank holds 300 and account
        // 4000 carries 300 + 200 = 500 in credit.
        line(50, 1, TransType::CostsIssued, 300).matter(kFinished, Side::OfficeDebit);
        line(50, 2, TransType::CostsIssued, 300).nominal(QStringLiteral("4000"), Side::Credit);
        line(51, 1, TransType::BankReceipt, 300).matter(kFinished, Side::OfficeCredit);
        line(51, 2, TransType::BankReceipt, 300).nominal(QStringLiteral("7655"), Side::Debit);
        line(52, 1, TransType::CostsIssued, 200).matter(kLive, Side::OfficeDebit);
        line(52, 2, TransType::CostsIssued, 200).nominal(QStringLiteral("4000"), Side::Credit);
        // The postings are committed before the program starts, so that it works on stored data
        // and not inside this transaction.
        unit.commit();
        startAsManager(true);
    }
    void TearDown() override
    {
        // The balance check needs the journey's data, so it comes before the base class takes the
        // fixture down.
        expectJourneyEndsBalanced();
        ShellTest::TearDown();
    }
    static QString text(const QString &sql) { return common::DataConnection.scalar(sql).toString(); }
};

TEST_F(YearEndJourneyTest, TheLastMonthEndThenTheYearEndFromTheMainWindow)
{
    // The answers are queued before the click, because the messages come up while the menu entry
    // is still running. The last one is No: the year end is started below from its own menu entry.
    messages()
        .answer(MsgResult::vbYes, QStringLiteral("you will not be able to enter anymore transactions"))
        .answer(MsgResult::vbYes, QStringLiteral("Current period is 12.  New period will be 13."))
        .answer(MsgResult::vbNo, QStringLiteral("You have completed your last month end"));
    clickEntry("mnuToolsMonthEnd");
    // Everything after this rests on the last month end being done, so a failure stops the test
    // here.
    ASSERT_EQ(common::Get_Current_Period(), 13);

    // The handler is registered before the menu click, since the click does not come back until
    // the modal window has closed.
    modals().next(QStringLiteral("frmYearEnd"), [this](Form &f) {
        auto &w = static_cast<periodend::frmYearEnd &>(f);
        focusTo(w.txtDate);
        // The date is typed day first: 1 April 2026, as the opening balance date below confirms.
        typeText(w.txtDate, QStringLiteral("01/04/2026"));
        click(w.chkSupplierOB);
        messages()
            .answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to start your year end?"))
            .answer(MsgResult::vbOK, QStringLiteral("Do not shutdown your computer"))
            .answer(MsgResult::vbOK, QStringLiteral("Year End Completed Successfully."));
        click(w.cmdOk);
    });
    clickEntry("mnuToolsYearEnd");
    // Without this, a window that never opened would go unnoticed, as the steps in the handler
    // would simply not run.
    modals().verifyAllUsed();

    EXPECT_TRUE(common::DataConnection.isOpen());
    EXPECT_EQ(common::Get_Current_Period(), 1);
    EXPECT_TRUE(main->windowTitle().contains(QStringLiteral(")       Accounting Period: 1   April.      ")))
        << main->windowTitle().toStdString();
    EXPECT_EQ(common::OpeningBalanceDate, QDate(2026, 4, 1));
    EXPECT_EQ(text(QStringLiteral("SELECT Process FROM Users WHERE UserName = 'MANAGER'")),
              QStringLiteral("0"));
    // Last year's file is the closed year; the archive holds the finished matter.
    {
        platform::db::Connection last;
        last.open(dataFile(datafiles::kLastYearFile));
        // The month end moved the period from 12 to 13 before the year end, and last year's file
        // must still show it.
        EXPECT_EQ(last.scalar(QStringLiteral("SELECT CurrentPeriod FROM SystemSettings")).toInt(), 13);
        EXPECT_EQ(
            last.scalar(QStringLiteral("SELECT COUNT(*) FROM Matter_Details WHERE Number = ?"), {kFinished})
                .toInt(),
            1);
        platform::db::Connection archive;
        archive.open(dataFile(datafiles::kArchiveFile));
        // Two rows: the finished matter's side of the bill (50) and of the receipt (51).
        EXPECT_EQ(
            archive.scalar(QStringLiteral("SELECT COUNT(*) FROM ArchiveTrans WHERE Matter = ?"), {kFinished})
                .toInt(),
            2);
    }
    // The live bill is transaction 1 now; the year's fees went to 4999, carried by the opening journal.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Matter_Details WHERE Number = 'ARC001001'")),
              QStringLiteral("0"));
    // Transaction 52 becomes 1, as 50 and 51 belonged to the matter that has left the file.
    EXPECT_EQ(text(QStringLiteral("SELECT TransLink FROM MatterTrans WHERE MatterRef = 'LIV001001'")),
              QStringLiteral("1"));
    // Credits are negative here: 300 + 200 of fees gives -500. The finished matter's 300 counts
    // too, although the matter itself is gone.
    EXPECT_EQ(platform::db::currencyOf(common::DataConnection.scalar(
                  QStringLiteral("SELECT Balance FROM Nominal WHERE Code = '4999'"))),
              -Currency::fromUnits(500));
    // The opening journal has one line for each account from 4999 up that has a balance. The codes
    // compare as text, and the fees account 4000 falls below the limit.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Reference = 'OBAL' AND Number = "
                                  "(SELECT TransNumber FROM PeriodicDetails WHERE PeriodNumber = 0)")),
              text(QStringLiteral("SELECT COUNT(*) FROM Nominal WHERE Code >= '4999' AND Balance <> 0")));

    expectBalanceVerificationPasses();
}

} // namespace
