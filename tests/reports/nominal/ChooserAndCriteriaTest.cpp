// The nominal report chooser by the user's rights, the rights every nominal report window checks on
// opening, and the nominal, bank and period boxes of the criteria kit.
#include "NominalReportsFixture.h"

#include "common/Globals.h"
#include "reportout/windows/ReportCriteria.h"
#include "reports/nominal/windows/frmNR_NomNames.h"
#include "reports/nominal/windows/frmNominalReports.h"
#include "support/WidgetDriver.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace nominalreportstest;
using nominalreports::frmNominalReports;
using nominalreports::frmNR_NomNames;
using platform::ui::Forms;
using testsupport::focusTo;
using testsupport::MsgResult;

namespace {

// Each test sets the user's rights through open(), then drives the chooser's list, its print type
// buttons or the windows it starts. Expected message boxes are queued with messages().answer()
// before the step that raises them and confirmed afterwards with verifyAllUsed(). The same order
// holds for modal windows and modals().next().
class NominalChooserTest : public NominalReportsTest
{
protected:
    void TearDown() override
    {
        // The chooser may never have opened, or a test may have closed it already. The QPointer
        // turns null when the form is destroyed, so the test stands before unload().
        if (chooser)
            chooser->unload();
        NominalReportsTest::TearDown();
    }
    // Returns false as soon as the chooser refuses to show, which the rights test relies on.
    // Otherwise the result tells whether the shown form became active.
    bool open(bool allReports, bool recordReports = true)
    {
        // Both rights are written on every call, before the form is fetched, so nothing left by an
        // earlier open() decides what the chooser lists.
        common::UserRights.NomAllReports = allReports;
        common::UserRights.NomRecReports = recordReports;
        chooser = Forms::instance<frmNominalReports>();
        if (!chooser->showModeless())
            return false;
        return testsupport::showActive(chooser);
    }
    QPointer<frmNominalReports> chooser;
};

TEST_F(NominalChooserTest, ListsFifteenReportsOrTheTwoAccountReportsWithoutTheRight)
{
    ASSERT_TRUE(open(false));
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Nominal Reports"));
    // ASSERT rather than EXPECT, because item() returns null for a row that is not there and the
    // next lines dereference it.
    ASSERT_EQ(chooser->lstRepList->count(), 2);
    EXPECT_EQ(chooser->lstRepList->item(0)->text(), QStringLiteral("Nominal Account Names"));
    EXPECT_EQ(chooser->lstRepList->item(1)->text(), QStringLiteral("Nominal Balances/Transactions"));
    chooser->unload();
    // The rights are now the other way round: all reports without record reports. The full list
    // must therefore come from the first right alone, not from holding both.
    ASSERT_TRUE(open(true, false));
    const QStringList names = {"Nominal Account Names", "Nominal Balances/Transactions",
                               "Trial Balance",         "VAT Return",
                               "Financial Statement",   "Control Account",
                               "Audit Trail",           "DayBooks",
                               "Bank Reconciliation",   "Saved Bank Reconciliation",
                               "Reconciled Items",      "Highest Value Bank Transactions",
                               "Bank Register",         "Client Balancing Statement",
                               "VAT Payments"};
    ASSERT_EQ(chooser->lstRepList->count(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(chooser->lstRepList->item(i)->text(), names.at(i)) << i;
}

TEST_F(NominalChooserTest, OnlyTheVatReturnHasNoCsvAndLeavingItKeepsPreview)
{
    ASSERT_TRUE(open(true));
    QRadioButton *csv = chooser->optPrintType[reportout::ReportChooser::CsvFile];
    QRadioButton *preview = chooser->optPrintType[reportout::ReportChooser::Preview];
    // Walks the full list of fifteen, so a report that wrongly loses or keeps its CSV option is
    // named by its row number in the failure.
    for (int row = 0; row < 15; ++row) {
        chooser->lstRepList->setCurrentRow(row);
        EXPECT_EQ(csv->isEnabled(), row != frmNominalReports::VatReturnEntry) << row;
    }
    // The loop ended on the last row. Starting again from row 0, where CSV is enabled, lets the
    // click on the button take effect.
    chooser->lstRepList->setCurrentRow(0);
    testsupport::click(csv);
    // Rows 2 and 4, Trial Balance and Financial Statement, lie either side of the VAT Return.
    // Moving between reports that both allow CSV must keep the user's choice.
    chooser->lstRepList->setCurrentRow(2);
    EXPECT_TRUE(csv->isChecked());
    // The VAT Return cannot keep CSV, so the choice falls back to Preview. Moving on to row 4
    // enables CSV again but does not bring the old choice back.
    chooser->lstRepList->setCurrentRow(frmNominalReports::VatReturnEntry);
    EXPECT_TRUE(preview->isChecked());
    chooser->lstRepList->setCurrentRow(4);
    EXPECT_TRUE(csv->isEnabled());
    EXPECT_TRUE(preview->isChecked());
}

TEST_F(NominalChooserTest, NeitherReportRightKeepsTheChooserAndTheWindowsClosed)
{
    messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this task."));
    EXPECT_FALSE(open(false, false));
    // A refused chooser must not stay behind as a loaded form.
    EXPECT_FALSE(Forms::isLoaded<frmNominalReports>());
    messages().verifyAllUsed();
    // A report window opened by name checks for itself.
    messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this task."));
    EXPECT_FALSE(Forms::instance<frmNR_NomNames>()->showModeless());
    messages().verifyAllUsed();
    // The record reports are open to either right.
    common::UserRights.NomRecReports = true;
    // NomAllReports is still false from open(false, false), so only the record right lets this
    // window show. TearDown knows only the chooser, hence the unload by hand below.
    QPointer<frmNR_NomNames> names = Forms::instance<frmNR_NomNames>();
    EXPECT_TRUE(names->showModeless());
    names->unload();
}

TEST_F(NominalChooserTest, TheBankAndVatEntriesOpenTheirWindows)
{
    ASSERT_TRUE(open(true));
    // Pairs each list entry with the name of the window it must open. The name is what
    // modals().next() waits for.
    const struct
    {
        int entry;
        const char *window;
    } entries[] = {{frmNominalReports::SavedBankRecEntry, "frmNR_SavedBankRec"},
                   {frmNominalReports::HighValueEntry, "frmNR_HighValue"},
                   {frmNominalReports::BankRegisterEntry, "frmNR_BankRegister"},
                   {frmNominalReports::BalancingEntry, "frmNR_Balancing"},
                   {frmNominalReports::VatPaymentsEntry, "frmNR_VATPayments"}};
    for (const auto &e : entries) {
        SCOPED_TRACE(e.window);
        chooser->lstRepList->setCurrentRow(e.entry);
        bool shown = false;
        // The handler has to be in place before cmdStartRep is clicked, since it deals with the
        // window while that click is still being handled. Pressing Cancel closes the window
        // without running a report. The flag is captured by reference and read only after the
        // click has returned.
        modals().next(QString::fromLatin1(e.window), [&shown](platform::ui::Form &f) {
            shown = true;
            testsupport::click(f.findChild<QPushButton *>(QStringLiteral("cmdCancel")));
        });
        testsupport::click(chooser->cmdStartRep);
        modals().verifyAllUsed();
        EXPECT_TRUE(shown);
    }
    // No entry may have raised a message on the way, such as a refusal for missing rights.
    EXPECT_TRUE(messages().messages().isEmpty());
}

TEST_F(NominalChooserTest, ARecordWindowsShortcutIsRefusedAnEntryNotInTheUsersList)
{
    common::UserRights.NomAllReports = false;
    bool filled = false;
    // This text speaks of "this report", unlike the "this task" refusal of a whole window: the
    // chooser itself may open, but Bank Reconciliation is not among the two entries listed without
    // the right.
    messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this report."));
    frmNominalReports::printRecordReport(frmNominalReports::BankRecEntry,
                                         [&filled](reportout::ReportWindow &) { filled = true; });
    messages().verifyAllUsed();
    // The callback that would fill in the report window must not run once the entry is refused.
    EXPECT_FALSE(filled);
    // printRecordReport() opened the chooser by itself, so it is looked up here both to show that
    // it stayed loaded and to let TearDown unload it.
    chooser = Forms::find<frmNominalReports>();
    EXPECT_TRUE(chooser);
}

// Uses the account names window as a host for the criteria boxes. The four accounts cover an open
// account, a closed one (3000), a bank (7650) and one with a bank-like code that is no bank
// (7810).
class NominalCriteriaTest : public NominalReportsTest
{
protected:
    void SetUp() override
    {
        NominalReportsTest::SetUp();
        addAccount(QStringLiteral("0100"), QStringLiteral("Fees"));
        addAccount(QStringLiteral("3000"), QStringLiteral("Rent"), 0, QStringLiteral("N"), true);
        addAccount(QStringLiteral("7650"), QStringLiteral("Office Bank"), 0, QStringLiteral("G"), false,
                   true);
        addAccount(QStringLiteral("7810"), QStringLiteral("Petty Cash"), 0, QStringLiteral("G"));
        w = Forms::instance<frmNR_NomNames>();
        ASSERT_TRUE(w->showModeless());
        ASSERT_TRUE(testsupport::showActive(w));
        from = w->findChild<QLineEdit *>(QStringLiteral("txtNomAccount_0"));
        to = w->findChild<QLineEdit *>(QStringLiteral("txtNomAccount_1"));
        // The boxes are found by object name, so a renamed box stops here instead of crashing in a
        // test through a null pointer.
        ASSERT_TRUE(from && to);
    }
    void TearDown() override
    {
        if (w)
            w->unload();
        NominalReportsTest::TearDown();
    }
    // Types into a box as a user would and then tries to leave it. The result is whether the focus
    // reached the next widget: false means that the box's check refused the text and kept the
    // focus.
    static bool enter(QLineEdit *box, const QString &text, QWidget *next)
    {
        EXPECT_TRUE(focusTo(box));
        box->selectAll();
        testsupport::typeText(box, text);
        return focusTo(next);
    }
    QPointer<frmNR_NomNames> w;
    // Both boxes belong to the window, so these pointers are good only while w is loaded.
    QLineEdit *from = nullptr;
    QLineEdit *to = nullptr;
};

TEST_F(NominalCriteriaTest, ANominalBoxTakesAWholeCodeOfTheChartClosedOnesTooAndInOrder)
{
    struct Case
    {
        const char *typed;
        bool accepted;
        const char *shown;
    };
    // A beginning such as 01 is not completed to 0100 but refused, while an empty box is accepted.
    // In the last case the letters are dropped as they are typed, so 0a1x00 leaves 0100, which
    // exists.
    const Case cases[] = {{"3000", true, "3000"},
                          {"01", false, "01"},
                          {"9999", false, "9999"},
                          {"", true, ""},
                          {"0a1x00", true, "0100"}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.typed);
        if (!k.accepted)
            messages().answer(
                MsgResult::vbOK,
                QStringLiteral("Nominal account %1 does not exist.").arg(QString::fromLatin1(k.shown)));
        EXPECT_EQ(enter(from, QString::fromLatin1(k.typed), w->cmdOk), k.accepted);
        EXPECT_EQ(from->text(), QString::fromLatin1(k.shown));
        messages().verifyAllUsed();
        // Gives the next case an empty box, so that the empty case does not depend on typing
        // nothing to remove the old text.
        from->clear();
    }
    from->setText(QStringLiteral("3000"));
    messages().answer(MsgResult::vbOK, QStringLiteral("The To box may not come before the From box."));
    // 0100 exists, so only the order is at fault: it comes before 3000 in the From box. 7650 then
    // replaces it and lets the focus go.
    EXPECT_FALSE(enter(to, QStringLiteral("0100"), w->cmdOk));
    EXPECT_TRUE(enter(to, QStringLiteral("7650"), w->cmdOk));
    messages().verifyAllUsed();
}

TEST_F(NominalCriteriaTest, ABankOrPeriodBoxTakesOnlyWhatItsKindAllows)
{
    // The bank kind and the period kind on boxes of their own.
    QLineEdit bankBox(w);
    QLineEdit periodFrom(w);
    QLineEdit periodTo(w);
    // Declared after the boxes it points to, so it is destroyed before them. The boxes are
    // children of w but live on the stack, and they leave it at the end of the test, before
    // TearDown unloads the window.
    reportout::ReportCriteria kit(*w);
    kit.box(&bankBox, nullptr, reportout::BoxKind::Bank);
    // The last argument is the highest period allowed: below, 4 passes and 5 is refused.
    kit.periods(&periodFrom, &periodTo, 4);
    struct Case
    {
        QLineEdit *box;
        const char *text;
        const char *why; // nullptr: accepted
    };
    // Petty cash is in the bank band but not a bank; a period beyond the limit or before the From is out.
    const char *order = "The To box may not come before the From box.";
    const char *period = "Invalid period number.";
    periodFrom.setText(QStringLiteral("2"));
    // With From at 2, a To of 1 breaks the order, while an equal 2 passes. Empty means different
    // things by kind: a bank box may be left blank, a period box may not.
    const Case cases[] = {{&bankBox, "7650", nullptr},
                          {&bankBox, "7810", "Bank account 7810 does not exist."},
                          {&bankBox, "0100", "Bank account 0100 does not exist."},
                          {&bankBox, "", nullptr},
                          {&periodTo, "4", nullptr},
                          {&periodTo, "5", period},
                          {&periodTo, "1", order},
                          {&periodTo, "", period},
                          {&periodTo, "2", nullptr}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.text);
        k.box->setText(QString::fromLatin1(k.text));
        if (k.why)
            messages().answer(MsgResult::vbOK, QString::fromLatin1(k.why));
        EXPECT_EQ(kit.check(k.box), !k.why);
        messages().verifyAllUsed();
    }
    // A From past the To moves the To up to it and holds the focus once.
    periodTo.setText(QStringLiteral("2"));
    periodFrom.setText(QStringLiteral("3"));
    // No message is queued, because this correction is silent: From 3 against To 2 returns false
    // and sets To to 3. The second check finds 3 and 3 and passes.
    EXPECT_FALSE(kit.check(&periodFrom));
    EXPECT_EQ(periodTo.text(), QStringLiteral("3"));
    EXPECT_TRUE(kit.check(&periodFrom));
    // Periods start at 1 here, so 0 is refused with the message instead of being corrected.
    periodFrom.setText(QStringLiteral("0"));
    messages().answer(MsgResult::vbOK, QString::fromLatin1(period));
    EXPECT_FALSE(kit.check(&periodFrom));
    messages().verifyAllUsed();
}

} // namespace
