// The journal entries window: lines typed, shown in their columns and totalled, refused while the columns
// differ, posted as one journal and kept when the posting is refused; standing journals loaded, refused
// past 30 lines and when a line has no amount; an auditor journal's fixed date and reference and its
// accounts from 4999 on; the right and the period at opening and before posting.
#include "nominal/windows/frmJournalEntries.h"

#include "clientledger/BatchWindowFixture.h"
#include "common/Globals.h"
#include "posting/LedgerInvariant.h"

#include <QDir>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using nominal::frmJournalEntries;
using nominal::JournalType;
using platform::runtime::Currency;
using postingtest::money;
using testsupport::MsgResult;

// Part of the question put when a window that still holds lines is closed; TearDown answers it
// with Yes.
const QString kLeaveQuestion = QStringLiteral("The ledgers will not be updated by these entries.");

// Lays down the accounts and standing slots the tests rely on, and remembers the window a test
// opened so that TearDown can close it if the test did not.
class JournalWindowTest : public postingtest::PostingTest
{
protected:
    // The base SetUp has to run first, because the rights, accounts and slots below are laid over
    // what it prepares.
    void SetUp() override
    {
        PostingTest::SetUp();
        // These rights are global and outlast a single test, so they are granted afresh here; the
        // last test withdraws NomTrans after this has run.
        common::UserRights.NominalLedger = common::UserRights.NomTrans = true;
        common::FontSize = 8;
        common::FontName = QApplication::font().family();
        // Accounts 7650 and 8200 are used by the tests but not added here, so they must already be
        // in the base fixture's data.
        conn().execute(
            QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) VALUES "
                           "('7100', 'Fixtures and Fittings', 'N', 0), ('4000', 'Fees', 'N', 0), "
                           "('1200', 'Stationery', 'N', 0), ('4999', 'Last Year', 'N', 0)"));
        // The slots are rebuilt as numbers 1 to kJournalLines, each with a zero amount. The
        // standing test fills them with UPDATE by number, which would silently change nothing if a
        // row were absent.
        conn().execute(QStringLiteral("DELETE FROM StandingJournals"));
        for (int n = 1; n <= nominal::kJournalLines; ++n)
            conn().execute(QStringLiteral("INSERT INTO StandingJournals (\"Number\", Amount) VALUES (?, 0)"),
                           {n});
    }
    void TearDown() override
    {
        // The pointer is null if no window was opened or it has since been destroyed, and isLoaded
        // is false once a posting has closed it; in either case there is nothing to unload.
        if (opened && opened->isLoaded()) {
            // The answer is queued before unload because the question comes up while unload is
            // running, and only when lines remain.
            if (opened->batch().usedRows() > 0)
                messages().answer(MsgResult::vbYes, kLeaveQuestion);
            opened->unload();
        }
        PostingTest::TearDown();
    }
    // Opens the window through Forms and hands back a reference. The checks are EXPECT because a
    // fatal googletest assertion cannot be used in a function that returns a value, so a failed
    // opening does not stop the test here.
    frmJournalEntries &open()
    {
        frmJournalEntries *w = platform::ui::Forms::instance<frmJournalEntries>();
        // Kept before the window is shown, so that TearDown can still find it if one of the checks
        // below fails.
        opened = w;
        EXPECT_TRUE(w->showModeless());
        EXPECT_TRUE(testsupport::showActive(w));
        return *w;
    }
    // Types a line as a user would (a debit above 0, a credit below) and clicks Insert.
    static void line(frmJournalEntries &w, const QString &code, double amount, const QString &details = {})
    {
        // Focus is moved through validation() so that the box being left is checked, as it would
        // be for a user; setting the text alone would not do that.
        w.validation()->setFocusTo(w.txtTrans);
        w.txtTrans->setText(code);
        w.validation()->setFocusTo(w.txtTransDetails);
        if (!details.isEmpty())
            w.txtTransDetails->setText(details);
        // The sign only chooses the box, and the text is always positive: -17.49 is typed as 17.49
        // in the credit box.
        QLineEdit *box = amount > 0 ? w.txtDebit : w.txtCredit;
        w.validation()->setFocusTo(box);
        box->setText(QString::number(amount > 0 ? amount : -amount, 'f', 2));
        // Moves off the amount box first, so that the amount has been through its check by the
        // time Insert is clicked.
        w.validation()->setFocusTo(w.txtTrans);
        testsupport::click(w.cmdInsert);
    }
    // Reads what the grid shows, not what the batch holds. Rows count from 0, column 3 is the
    // debit and column 4 the credit, and a cell without data reads as an empty string.
    static QString cell(frmJournalEntries &w, int row, int column)
    {
        return w.DataGrid1->model()->index(row, column).data().toString();
    }
    // A QPointer turns null by itself when the window is destroyed, so TearDown never follows a
    // dangling pointer.
    QPointer<frmJournalEntries> opened;
};

// The lines are one penny apart at first: 117.50 debit against 100.00 + 17.49 = 117.49 credit.
// Posting is refused, the third line is corrected to 17.50, and the same batch then posts.
TEST_F(JournalWindowTest, LinesAreTotalledInTheirColumnsAndPostedAsOneJournal)
{
    frmJournalEntries &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Journal Entries"));
    EXPECT_FALSE(w.cmdSaveStand->isEnabled());
    EXPECT_FALSE(w.optType[1]->isEnabled()) << "no year end yet";
    EXPECT_EQ(w.txtTransDetails->text(), QStringLiteral("Journal Entry"));
    line(w, QStringLiteral("7100"), 117.50, QStringLiteral("New desks"));
    line(w, QStringLiteral("4000"), -100.00);
    EXPECT_EQ(w.txtTransDetails->text(), QStringLiteral("New desks")) << "the last details are offered";
    line(w, QStringLiteral("8200"), -17.49);
    // The batch keeps one signed figure per line, with credits negative, while the grid shows it
    // unsigned in its own column and leaves the other column blank.
    EXPECT_EQ(w.batch().row(1).Net, -money(100));
    EXPECT_EQ(cell(w, 1, 3), QString());
    EXPECT_EQ(cell(w, 1, 4), QStringLiteral("100.00"));
    EXPECT_EQ(cell(w, 0, 3), QStringLiteral("117.50"));
    EXPECT_EQ(w.labDebitTotal->text(), QStringLiteral("117.50"));
    EXPECT_EQ(w.labCreditTotal->text(), QStringLiteral("117.49"));

    // Message answers are queued ahead of the click that raises them, since the click does not
    // return until the message has been dealt with.
    messages().answer(MsgResult::vbOK, QStringLiteral("Debit and Credit columns must be equal."));
    testsupport::click(w.cmdUpdateLedgers);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), 0);

    // The third line taken out, mended and put back.
    w.DataGrid1->setCurrentIndex(w.DataGrid1->model()->index(2, 1));
    // The signal is emitted by hand after the current cell is set. Row 2 is the third line, which
    // the status label counts from 1.
    emit w.DataGrid1->doubleClicked(w.DataGrid1->currentIndex());
    EXPECT_EQ(w.labCreditTotal->text(), QStringLiteral("100.00")) << "out of the totals while edited";
    // With the third line out, the totals are 117.50 and 100.00; the ledgers cannot be updated
    // until the edit is finished.
    EXPECT_FALSE(w.cmdUpdateLedgers->isEnabled());
    EXPECT_EQ(w.labTransStatus->text(), QStringLiteral("Edit Transaction 3"));
    // Only the credit is retyped, as the account and details came back with the line. An edit is
    // ended with cmdUpdate, not cmdInsert.
    w.validation()->setFocusTo(w.txtCredit);
    w.txtCredit->setText(QStringLiteral("17.50"));
    w.validation()->setFocusTo(w.txtTrans);
    testsupport::click(w.cmdUpdate);
    EXPECT_EQ(w.labCreditTotal->text(), QStringLiteral("117.50"));

    // Saves a picture of the filled window only when the variable names a directory; nothing is
    // asserted on it.
    const QString shots = qEnvironmentVariable("TOLVANE_SHOTS_DIR");
    if (!shots.isEmpty())
        w.grab().save(QDir(shots).filePath(QStringLiteral("journal-entries.png")));

    // Read before posting, so that the three rows can be looked up under the number this journal
    // is about to take.
    const qint64 number = nextTransNumber();
    testsupport::click(w.cmdUpdateLedgers);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE \"Number\" = ?"), {number}), 3);
    // Raw currency counts ten-thousandths, so 1175000 is 117.50 and the 175000 below is 17.50.
    EXPECT_EQ(nominalBalance(QStringLiteral("7100")), Currency::fromRaw(1175000));
    EXPECT_EQ(nominalBalance(QStringLiteral("4000")), -money(100));
    EXPECT_EQ(nominalBalance(QStringLiteral("8200")), -Currency::fromRaw(175000));
    postingtest::expectLedgerInvariant(conn());
}

// A bank account is refused as its last digit is typed, said once: leaving the box again keeps it without
// another word, and a code the journal takes goes on to the amount.
TEST_F(JournalWindowTest, ABankAccountIsRefusedAsItIsTypedAndSaidOnce)
{
    frmJournalEntries &w = open();
    ASSERT_TRUE(testsupport::focusTo(w.txtTrans));
    // Queued before the typing, because the refusal appears during it and not when the box is
    // left.
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("This type of transaction cannot be posted to account 7650"));
    testsupport::typeText(w.txtTrans, QStringLiteral("7650"));
    messages().verifyAllUsed();
    // Two different boxes are tried, and both moves must fail without raising a second message.
    EXPECT_FALSE(testsupport::focusTo(w.txtDebit));
    EXPECT_FALSE(testsupport::focusTo(w.txtTransDetails));
    EXPECT_EQ(messages().messages().size(), 1) << "said once, as it was typed";
    EXPECT_EQ(testsupport::focused(), w.txtTrans);
    testsupport::clearText(w.txtTrans);
    testsupport::typeText(w.txtTrans, QStringLiteral("7100"));
    ASSERT_TRUE(testsupport::focusTo(w.txtDebit));
    testsupport::typeText(w.txtDebit, QStringLiteral("25"));
    ASSERT_TRUE(testsupport::focusTo(w.txtCredit));
    // Leaving the box rewrites the typed 25 with two decimals.
    EXPECT_EQ(w.txtDebit->text(), QStringLiteral("25.00"));
    EXPECT_EQ(messages().messages().size(), 1);
}

// The account is closed to posting only after its line has been accepted, so the refusal must come
// from the posting itself and not from the checks made on entry.
TEST_F(JournalWindowTest, ARefusedPostingKeepsEveryLineInTheWindow)
{
    frmJournalEntries &w = open();
    line(w, QStringLiteral("1200"), 40);
    line(w, QStringLiteral("4000"), -40);
    conn().execute(QStringLiteral("UPDATE Nominal SET Status = 'C' WHERE Code = '4000'"));
    messages().answer(MsgResult::vbOK, QStringLiteral("The journal was not posted; its lines are kept."));
    testsupport::click(w.cmdUpdateLedgers);
    messages().verifyAllUsed();
    ASSERT_TRUE(w.isLoaded());
    EXPECT_EQ(w.batch().usedRows(), 2) << "cleared only once committed";
    EXPECT_EQ(w.batch().row(1).Net, -money(40));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), 0);
    // The line on 1200 had nothing wrong with it, yet its balance is still zero: a journal posts
    // whole or not at all.
    EXPECT_EQ(nominalBalance(QStringLiteral("1200")), Currency());
}

TEST_F(JournalWindowTest, StandingJournalsLoadRefuseAThirtyFirstLineAndALineWithoutAnAmount)
{
    // Odd slots debit 1200 with 5 and even slots credit 4000 with 5, so 15 pairs balance at 75.00
    // a side.
    for (int n = 1; n <= nominal::kJournalLines; ++n)
        conn().execute(
            QStringLiteral("UPDATE StandingJournals SET NomCode = ?, Details = 'Monthly', Amount = ? "
                           "WHERE \"Number\" = ?"),
            {n % 2 ? QStringLiteral("1200") : QStringLiteral("4000"), n % 2 ? money(5) : -money(5), n});
    frmJournalEntries &w = open();
    // A line already typed shows what each answer does to it: No keeps it and returns to the
    // standard type, Yes replaces it with the standing lines.
    line(w, QStringLiteral("1200"), 1);
    messages().answer(MsgResult::vbNo, QStringLiteral("Are you sure you want to select Standing Journals?"));
    testsupport::click(w.optType[3]);
    EXPECT_EQ(w.journalType(), JournalType::Standard);
    EXPECT_TRUE(w.optType[0]->isChecked());
    EXPECT_EQ(w.batch().usedRows(), 1);
    messages().answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to select Standing Journals?"));
    testsupport::click(w.optType[3]);
    EXPECT_EQ(w.journalType(), JournalType::Standing);
    EXPECT_EQ(w.batch().usedRows(), 30);
    EXPECT_FALSE(w.Frame1->isEnabled());
    EXPECT_TRUE(w.cmdSaveStand->isEnabled());
    // 15 debits of 5 make 75.00; the 1.00 typed earlier is no longer counted.
    EXPECT_EQ(w.labDebitTotal->text(), QStringLiteral("75.00"));

    // Thirty lines leave no room: a further line is refused, not written past the last row.
    if (w.cmdInsert->isEnabled()) {
        // Reached only if Insert is still enabled with the batch full. Either way the checks after
        // it expect 30 rows and 75.00, not the 78.00 that one more debit of 3.00 would give.
        w.validation()->setFocusTo(w.txtTrans);
        w.txtTrans->setText(QStringLiteral("1200"));
        w.validation()->setFocusTo(w.txtDebit);
        w.txtDebit->setText(QStringLiteral("3.00"));
        w.validation()->setFocusTo(w.txtTrans);
        messages().answer(MsgResult::vbOK, QStringLiteral("You have reached the maximum number of entries"));
        testsupport::click(w.cmdInsert);
    }
    EXPECT_EQ(w.batch().size(), 30);
    EXPECT_EQ(w.labDebitTotal->text(), QStringLiteral("75.00"));
    EXPECT_FALSE(w.cmdInsert->isEnabled());

    // A slot with an account and no amount is refused when saved and when posted.
    conn().execute(QStringLiteral("UPDATE StandingJournals SET Amount = 0 WHERE \"Number\" = 30"));
    // A second batch, read straight from the table after slot 30 was zeroed. The window's own
    // batch was loaded earlier and still has -5 there.
    posting::EntryBatch loaded;
    ASSERT_TRUE(nominal::Load_Standing_Journals(conn(), loaded));
    // Row 29 is slot 30, an even one, hence 4000. Loading accepts the missing amount; saving and
    // posting refuse it, and the message counts lines from 1.
    EXPECT_EQ(loaded.row(29).Matter, QStringLiteral("4000"));
    EXPECT_EQ(nominal::Save_Standing_Journals(conn(), loaded).refused,
              QStringLiteral("Line 30 has an account but no amount."));
    EXPECT_FALSE(
        nominal::Post_Journal_Batch(conn(), loaded, JournalType::Standing, QDate(2026, 6, 30), {}).posted());

    // The window's own lines post, and are saved first when asked.
    messages().answer(MsgResult::vbYes, QStringLiteral("Do you want to save your Standing Journals?"));
    testsupport::click(w.cmdUpdateLedgers);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(nominalBalance(QStringLiteral("1200")), money(75));
    // Slot 30 was zeroed in the table, so finding no zero amount proves that the window's lines
    // were written back over it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StandingJournals WHERE Amount = 0")), 0)
        << "saved again";
    postingtest::expectLedgerInvariant(conn());
}

TEST_F(JournalWindowTest, AnAuditorJournalTakesTheOpeningDateAndReferenceAndNoAccountBelow4999)
{
    // The auditor type needs a closed year to attach to: YearEnd is set, and period 0 points to
    // transaction 700, whose date and reference the window takes over.
    conn().execute(QStringLiteral("UPDATE SystemSettings SET YearEnd = 1"));
    conn().execute(QStringLiteral("INSERT INTO PeriodicDetails (PeriodNumber, TransNumber) VALUES (0, 700)"));
    {
        posting::LedgerLines opening(conn(), {QDate(2026, 4, 1), QStringLiteral("Opening"),
                                              QStringLiteral("OBAL"), QString(), Currency(), money(10), 700,
                                              1, posting::TransType::JournalDebit});
        opening.nominal(QStringLiteral("7100"), posting::Side::Debit);
    }
    frmJournalEntries &w = open();
    ASSERT_TRUE(w.optType[1]->isEnabled());
    testsupport::click(w.optType[1]);
    EXPECT_EQ(w.txtTransDate->text(), QStringLiteral("01/04/2026"));
    // The opening reference OBAL with Audit put in front.
    EXPECT_EQ(w.txtTransRef->text(), QStringLiteral("AuditOBAL"));
    EXPECT_FALSE(w.txtTransDate->isEnabled());
    EXPECT_FALSE(w.txtTransRef->isEnabled());
    w.validation()->setFocusTo(w.txtTrans);
    // 1200 is below the limit and holds the focus without a word; 4999 is the lowest account
    // accepted.
    w.txtTrans->setText(QStringLiteral("1200"));
    EXPECT_FALSE(w.validation()->setFocusTo(w.txtDebit)) << "refused without a message";
    w.txtTrans->setText(QStringLiteral("4999"));
    EXPECT_TRUE(w.validation()->setFocusTo(w.txtDebit));
    w.txtTrans->clear();
    line(w, QStringLiteral("7100"), 10);
    line(w, QStringLiteral("4999"), -10);
    testsupport::click(w.cmdUpdateLedgers);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE \"Number\" = 700 AND SubNumber IN "
                             "(2, 3) AND Reference = 'AuditOBAL' AND \"Date\" = '2026-04-01'")),
        2);
    postingtest::expectLedgerInvariant(conn());
}

TEST_F(JournalWindowTest, TheRightAndThePeriodAreCheckedAtOpeningAndBeforePosting)
{
    const QString noRight = QStringLiteral("You do not have the rights to run this task.");
    // The window is built directly here because open() expects the opening to succeed; the
    // temporary is destroyed at the end of its statement.
    common::UserRights.NomTrans = false;
    messages().answer(MsgResult::vbOK, noRight);
    EXPECT_FALSE(std::make_unique<frmJournalEntries>()->showModeless());
    common::UserRights.NomTrans = true;
    frmJournalEntries &w = open();
    line(w, QStringLiteral("1200"), 5);
    line(w, QStringLiteral("4000"), -5);
    // The period changes while the window is already open, so only a check made again at posting
    // can notice it. The lines stay, and TearDown answers the question about them.
    conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 13"));
    testsupport::click(w.cmdUpdateLedgers);
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), 0);
}

} // namespace
