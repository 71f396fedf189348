// The criteria boxes the time reports add (week numbers, grade and department codes, the one matter, the
// option that switches boxes), and the time report chooser with the right it checks itself.
#include "TimeReportsFixture.h"

#include "common/Globals.h"
#include "reportout/windows/ReportChooser.h"
#include "reports/time/windows/frmTR_FeeEarnerTime.h"
#include "reports/time/windows/frmTR_TimeDisb.h"
#include "reports/time/windows/frmTR_TimeLedger.h"
#include "reports/time/windows/frmTR_TimeUtil.h"
#include "reports/time/windows/frmTimeReports.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace timereportstest;
using namespace timereports;
using platform::ui::Forms;
using testsupport::focusTo;
using testsupport::MsgResult;

namespace {

// Drives the criteria boxes of three report windows by typing and moving the focus, since a box
// does its checking when it is left. SetUp adds the few codes the tests accept: fee earners AB and
// CD, grade P, department CO and matter AAA001001. A code missing from its own table is what the
// refusals rely on, so adding rows here can turn an expected refusal into an acceptance.
class TimeCriteriaTest : public TimeReportsTest
{
protected:
    void SetUp() override
    {
        TimeReportsTest::SetUp();
        addFeeEarner(QStringLiteral("AB"), QStringLiteral("Alan Brown"));
        addFeeEarner(QStringLiteral("CD"), QStringLiteral("Cath Dean"));
        db().execute(QStringLiteral("INSERT INTO GradeCodes (Code, Description) VALUES ('P', 'Partner')"));
        db().execute(
            QStringLiteral("INSERT INTO DeptCodes (Code, Description) VALUES ('CO', 'Conveyancing')"));
        addClient(QStringLiteral("AAA001"), QStringLiteral("Mary"), QStringLiteral("Brown"));
        addMatter(QStringLiteral("AAA001001"), QStringLiteral("AAA001"));
    }
    void TearDown() override
    {
        // A QPointer goes null when its window is destroyed, so windows a test never opened, or
        // has already closed, are passed over. The rest are unloaded before the base class tears
        // down, even when an expectation failed halfway through.
        for (platform::ui::Form *f :
             {static_cast<platform::ui::Form *>(sheets.data()),
              static_cast<platform::ui::Form *>(util.data()), static_cast<platform::ui::Form *>(disb.data())})
            if (f && f->isLoaded())
                f->unload();
        TimeReportsTest::TearDown();
    }
    template <class T> T *show(QPointer<T> &into)
    {
        // The window is stored in the member before it is shown, so TearDown can still unload it
        // if one of the expectations below fails.
        into = Forms::instance<T>();
        EXPECT_TRUE(into->showModeless());
        EXPECT_TRUE(testsupport::showActive(into));
        return into;
    }
    // Types into the box and leaves it for `next`; false when the box kept the focus.
    static bool enter(QLineEdit *box, const QString &text, QWidget *next)
    {
        EXPECT_TRUE(focusTo(box));
        // Selecting everything first makes the typed text replace what the box held instead of
        // adding to it.
        box->selectAll();
        testsupport::typeText(box, text);
        return focusTo(next);
    }
    QPointer<frmTR_TimeSheets> sheets;
    QPointer<frmTR_TimeUtil> util;
    QPointer<frmTR_TimeDisb> disb;
};

TEST_F(TimeCriteriaTest, AWeekBoxTakesAWeekUpTo53InOrder)
{
    frmTR_TimeSheets *w = show(sheets);
    EXPECT_TRUE(w->txtWeek[0]->isEnabled());
    EXPECT_FALSE(w->txtDate[0]->isEnabled()) << "by week, the dates are switched off";
    EXPECT_TRUE(w->cmdDate[0]->isEnabled()) << "their calendars are not";
    struct Case
    {
        // An empty string leaves that end of the range open.
        const char *from, *to;
        int box; // the box typed last
        bool accepted;
    };
    // Weeks compare as numbers: 9 to 10 passes, though as text "9" sorts after "10". The order is
    // checked from either box, so leaving the From box with 12 over a To of 10 is refused with the
    // same message as 10 to 9. Where one end is empty, as with 54 alone, only the limit of 53 can
    // refuse it.
    const Case cases[] = {{"54", "", 0, false},  {"53", "", 0, true},   {"0", "", 0, true},
                          {"", "54", 1, false},  {"10", "9", 1, false}, {"9", "10", 1, true},
                          {"12", "10", 0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        // Both ends are set directly so that the pair is complete before the box under test is
        // typed into and left.
        w->txtWeek[0]->setText(QString::fromLatin1(c.from));
        w->txtWeek[1]->setText(QString::fromLatin1(c.to));
        QLineEdit *box = w->txtWeek[c.box];
        // A week past 53 or a pair out of order is refused, and said why.
        if (!c.accepted)
            messages().answer(MsgResult::vbOK,
                              QString::fromLatin1(*c.to && QString::fromLatin1(c.to).toInt() <= 53 && *c.from
                                                      ? "The To box may not come before the From box."
                                                      : "Invalid week number."));
        // The answer has to be queued before this call, because the message comes up while the
        // focus is moving. Checking the queue inside the loop ties a refusal that gave no message
        // to its own case.
        EXPECT_EQ(enter(box, box->text(), w->txtFeeEarner[0]), c.accepted);
        messages().verifyAllUsed();
    }
    // Entering a week or date box selects what it holds.
    w->txtWeek[0]->setText(QStringLiteral("12"));
    ASSERT_TRUE(focusTo(w->txtWeek[0]));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->txtWeek[0]->selectedText(), QStringLiteral("12"));
    // A picture of the window is saved only when this environment variable names a folder; an
    // ordinary run skips it.
    if (qEnvironmentVariableIsSet("TOLVANE_SHOT_DIR"))
        w->grab().save(QDir(qEnvironmentVariable("TOLVANE_SHOT_DIR"))
                           .filePath(QStringLiteral("time-sheets-criteria.png")));
    // Letters never reach a week box.
    w->txtWeek[0]->clear();
    w->txtWeek[1]->clear();
    // The "a" is dropped during typing, which leaves "1", a valid week, so the box lets the focus
    // go.
    EXPECT_TRUE(enter(w->txtWeek[0], QStringLiteral("a1"), w->txtFeeEarner[0]));
    EXPECT_EQ(w->txtWeek[0]->text(), QStringLiteral("1"));
    // The second option reverses the state the window opened in: weeks off, dates on.
    w->optSort[1]->click();
    EXPECT_FALSE(w->txtWeek[0]->isEnabled());
    EXPECT_TRUE(w->txtDate[0]->isEnabled());
    messages().verifyAllUsed();
}

TEST_F(TimeCriteriaTest, CodeBoxesTakeACodeOfTheirTableAndARangeInOrder)
{
    frmTR_TimeUtil *w = show(util);
    // The window opens on the grade option. Here the list button is switched off along with its
    // box, unlike the calendar buttons of the time sheets.
    EXPECT_FALSE(w->txtDepartment->isEnabled());
    EXPECT_FALSE(w->cmdDeptList->isEnabled());
    // This box can take the focus under either option, so a failed move means that the box being
    // left refused.
    QWidget *away = w->txtFeeEarner[0];
    // A refusal says why, naming the list the button opens.
    messages().answer(MsgResult::vbOK, QStringLiteral("'X' is not on the Grade code list"));
    EXPECT_FALSE(enter(w->txtGrade, QStringLiteral("x"), away)) << "no such grade";
    // A lower-case code is accepted and turned into capitals; the refusal above likewise quotes
    // 'X' for a typed "x".
    EXPECT_TRUE(enter(w->txtGrade, QStringLiteral("p"), away));
    EXPECT_EQ(w->txtGrade->text(), QStringLiteral("P"));
    w->optSort[1]->click();
    EXPECT_FALSE(w->txtGrade->isEnabled());
    EXPECT_EQ(w->txtGrade->text(), QStringLiteral("P")) << "what was typed stays";
    // P exists only among the grades, so this refusal shows that each box looks in its own table.
    messages().answer(MsgResult::vbOK, QStringLiteral("'P' is not on the Department code list"));
    EXPECT_FALSE(enter(w->txtDepartment, QStringLiteral("P"), away)) << "a grade is no department";
    EXPECT_TRUE(enter(w->txtDepartment, QStringLiteral("CO"), away));
    // The fee-earner range: a code of FeeEarners, and the To box not below the From box.
    EXPECT_TRUE(enter(w->txtFeeEarner[1], QStringLiteral("AB"), w->txtDepartment));
    // Set without typing, so nothing is checked until the To box is left. AB then falls below CD
    // and is refused, while CD to CD passes: equal ends make a valid range.
    w->txtFeeEarner[0]->setText(QStringLiteral("CD"));
    messages().answer(MsgResult::vbOK, QStringLiteral("The To box may not come before the From box."));
    EXPECT_FALSE(enter(w->txtFeeEarner[1], QStringLiteral("AB"), w->txtDepartment));
    EXPECT_TRUE(enter(w->txtFeeEarner[1], QStringLiteral("CD"), w->txtDepartment));
    // ZZ sorts after CD, so the order is right and only the missing fee earner can cause this
    // refusal.
    messages().answer(MsgResult::vbOK, QStringLiteral("'ZZ' is not on the Fee Earner list"));
    EXPECT_FALSE(enter(w->txtFeeEarner[1], QStringLiteral("ZZ"), w->txtDepartment));
    messages().verifyAllUsed();
}

TEST_F(TimeCriteriaTest, TheOneMatterBoxWantsAnExistingMatter)
{
    frmTR_TimeDisb *w = show(disb);
    // Blanks alone count as empty. AAA001 is an existing client but not a matter, and AAA001009
    // has the form of a matter number without a row behind it.
    for (const char *typed : {"", "   ", "AAA001", "AAA001009"}) {
        const bool blank = QString::fromLatin1(typed).trimmed().isEmpty();
        messages().answer(MsgResult::vbOK,
                          blank ? QStringLiteral("Enter a matter.") : QStringLiteral("is not on the"));
        EXPECT_FALSE(enter(w->txtMatterRef, QString::fromLatin1(typed), w->chkFeeSub)) << typed;
        messages().verifyAllUsed();
    }
    // The apostrophe is dropped and the letters are capitalised, which gives the matter added in
    // SetUp.
    EXPECT_TRUE(enter(w->txtMatterRef, QStringLiteral("aaa'001001"), w->chkFeeSub));
    EXPECT_EQ(w->txtMatterRef->text(), QStringLiteral("AAA001001"));
    EXPECT_EQ(w->chkFeeSub->text(), QStringLiteral("Fee Earner sub-total"));
    // The box is blank again, a state the loop above shows it refuses to be left in. Cancel must
    // close the window all the same, and no answer is queued for a message.
    testsupport::clearText(w->txtMatterRef);
    testsupport::click(w->cmdCancel);
    EXPECT_FALSE(Forms::isLoaded<frmTR_TimeDisb>()) << "Cancel leaves a refused box";
}

// Opens the chooser itself, both with the right to time recording and without it.
class TimeChooserTest : public TimeReportsTest
{
protected:
    void TearDown() override
    {
        // The pointer may be null, as when a test never got the chooser open, and then there is
        // nothing to unload.
        if (frmTimeReports *c = Forms::find<frmTimeReports>(); c && c->isLoaded())
            c->unload();
        TimeReportsTest::TearDown();
    }
};

TEST_F(TimeChooserTest, TheTenReportsWithEveryOutput)
{
    auto *c = Forms::instance<frmTimeReports>();
    ASSERT_TRUE(c->showModeless());
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Time Recording Reports"));
    // Compared as a whole list, so a changed order fails as surely as a changed title. The row
    // numbers used below depend on this order.
    const QStringList expected = {"Matters By Reference (inc. Time Balance)",
                                  "Time Ledger",
                                  "Last Time Input for Fee Earner",
                                  "Time Sheets by Fee Earner",
                                  "Time Written Off by Fee Earner",
                                  "Time Utilisation",
                                  "Time & Disbursements Analysis",
                                  "Work in Progress",
                                  "Working Capital",
                                  "Time Billing Performance"};
    // The opening choices are read before the loop, which moves the selection.
    EXPECT_EQ(c->lstRepList->currentRow(), 0) << "the first report is chosen";
    EXPECT_TRUE(c->optPrintType[reportout::ReportChooser::Preview]->isChecked());
    QStringList listed;
    for (int i = 0; i < c->lstRepList->count(); ++i) {
        listed << c->lstRepList->item(i)->text();
        c->lstRepList->setCurrentRow(i);
        // The outputs are checked again with each report selected, because a selection could
        // switch them: ten reports by four outputs.
        for (int o = 0; o < 4; ++o)
            EXPECT_TRUE(c->optPrintType[o]->isEnabled()) << i << " output " << o;
    }
    EXPECT_EQ(listed, expected);
    // Start opens the entry's window with the chosen output.
    c->lstRepList->setCurrentRow(1);
    c->optPrintType[reportout::ReportChooser::CsvFile]->click();
    // The handler is registered before Start is clicked, since the report window is modal and has
    // to be dealt with while that click is still running. Row 1 is the Time Ledger, and Cancel
    // closes it without a report. If the window never opened, the expectation inside would not
    // run, so verifyAllUsed is what catches that.
    modals().next(QStringLiteral("frmTR_TimeLedger"), [](platform::ui::Form &f) {
        auto &w = static_cast<frmTR_TimeLedger &>(f);
        EXPECT_EQ(w.PrintType, reportout::PrintToCsv);
        testsupport::click(w.cmdCancel);
    });
    testsupport::click(c->cmdStartRep);
    modals().verifyAllUsed();
}

TEST_F(TimeChooserTest, WithoutTheTimeRightNeitherTheChooserNorAReportOpens)
{
    // The right is withdrawn before either window is asked to open. The two refusals differ only
    // in their last word, "task" for the chooser and "report" for a report window, which shows
    // which of them spoke.
    common::UserRights.TimeRec = false;
    messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this task."));
    EXPECT_FALSE(Forms::instance<frmTimeReports>()->showModeless());
    messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this report."));
    EXPECT_FALSE(Forms::instance<frmTR_TimeLedger>()->load()) << "a report window checks it too";
    messages().verifyAllUsed();
    EXPECT_FALSE(Forms::isLoaded<frmTimeReports>());
}

} // namespace
