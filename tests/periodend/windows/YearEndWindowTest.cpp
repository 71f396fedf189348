// The year end's options window as the manager meets it: its start state, the dates it proposes from the
// opening-balance date, the supplier options that exclude each other, and OK, which goes on only with a
// valid date for every ticked option and a confirmation.
#include "PeriodEndFixture.h"

#include "periodend/windows/frmYearEnd.h"
#include "support/WidgetDriver.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace periodend;
using periodendtest::PeriodEndTest;
using platform::ui::MsgResult;
using namespace testsupport;

namespace {

namespace yui = platform::ui;

const QString kSure = QStringLiteral("Are you sure you want to start your year end?");
const QString kShutdown = QStringLiteral("Do not shutdown your computer while the year end is running.");

// Every test works the window from inside its modal loop: askWith registers a callback, opens the
// window and returns what it hands back, which is empty after Cancel. The callback moves the focus
// as a user would, since the window checks a date and proposes the others when a box loses the
// focus. Expected messages are queued before the step that raises them.
class YearEndWindowTest : public PeriodEndTest
{
protected:
    // Runs the window modally; `drive` works it and must end it.
    std::optional<YearEndOptions> askWith(const std::function<void(frmYearEnd &)> &drive)
    {
        // Registered before ask(), which does not return until the callback has closed the window.
        modals().next(QStringLiteral("frmYearEnd"),
                      [&](yui::Form &f) { drive(static_cast<frmYearEnd &>(f)); });
        std::optional<YearEndOptions> chosen = frmYearEnd::ask();
        // If the window never opened, the checks inside the callback would not have run and the
        // test would pass without them; this catches that.
        modals().verifyAllUsed();
        return chosen;
    }
    void keepPicture(QWidget *window)
    {
        const QImage picture = window->grab().toImage();
        EXPECT_TRUE(picture.save(tempFile(QStringLiteral("frmYearEnd.png"))));
        const QString shots = qEnvironmentVariable("TOLVANE_SHOTS");
        if (!shots.isEmpty() && QDir().mkpath(shots))
            picture.save(QDir(shots).filePath(QStringLiteral("frmYearEnd.png")));
    }
    // Types the text and then moves the focus to `next`, because leaving the box is what starts
    // its check. The window may send the focus back, so callers look at where it ended up.
    static void enter(QLineEdit *box, const QString &text, QWidget *next)
    {
        focusTo(box);
        clearText(box);
        typeText(box, text);
        focusTo(next);
    }
};

TEST_F(YearEndWindowTest, OpensWithItsStartStateAndProposesTheOtherDates)
{
    askWith([this](frmYearEnd &w) {
        for (QLineEdit *box : {w.txtDate, w.txtRecDate, w.txtRequestDate, w.txtSupplierDelDate})
            EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
        EXPECT_TRUE(w.txtRecDate->isEnabled());
        EXPECT_TRUE(w.txtRequestDate->isEnabled());
        EXPECT_FALSE(w.txtSupplierDelDate->isEnabled());
        EXPECT_FALSE(w.cmdDeleteDate->isEnabled());
        EXPECT_TRUE(w.chkArchive->isChecked());
        EXPECT_EQ(w.chkArchive->text(), QStringLiteral("Archive matters"));
        EXPECT_FALSE(w.chkDelMatters->isChecked());

        // The first of a month is taken as it is and fills the empty boxes 12, 3 and 6 months back.
        enter(w.txtDate, QStringLiteral("01/04/2024"), w.chkArchive);
        EXPECT_EQ(w.txtRecDate->text(), QStringLiteral("01/04/2023"));
        EXPECT_EQ(w.txtRequestDate->text(), QStringLiteral("01/01/2024"));
        // The supplier date is proposed although its box is still disabled, so it is ready when
        // the option is ticked.
        EXPECT_EQ(w.txtSupplierDelDate->text(), QStringLiteral("01/10/2023"));
        // Another day asks; No keeps the focus in the box, and dates already there stay.
        messages().answer(MsgResult::vbNo, QStringLiteral("An opening balance date is usually the first"));
        enter(w.txtDate, QStringLiteral("15/04/2024"), w.chkArchive);
        EXPECT_EQ(focused(), w.txtDate);
        // The box still holds 15/04/2024, so leaving it a second time asks again, and Yes lets the
        // focus go.
        messages().answer(MsgResult::vbYes, QStringLiteral("correct - 15/04/2024?"));
        focusTo(w.chkArchive);
        // Only empty boxes are filled; a fresh proposal would have been 15/04/2023.
        EXPECT_EQ(w.txtRecDate->text(), QStringLiteral("01/04/2023"));

        // The two supplier options exclude each other.
        click(w.chkSupplierDelete);
        EXPECT_FALSE(w.chkSupplierOB->isEnabled());
        EXPECT_TRUE(w.txtSupplierDelDate->isEnabled());
        // Unticking the first option enables the other again; without this the next click would
        // land on a disabled box.
        click(w.chkSupplierDelete);
        click(w.chkSupplierOB);
        EXPECT_FALSE(w.chkSupplierDelete->isEnabled());
        EXPECT_FALSE(w.txtSupplierDelDate->isEnabled());
        keepPicture(&w);
        click(w.cmdCancel);
    });
}

TEST_F(YearEndWindowTest, OkNeedsADateForEveryTickedOptionAndAConfirmation)
{
    struct Case
    {
        const char *name;
        std::function<void(frmYearEnd &)> arrange;
        // Empty when no message is expected; the case then checks that the focus is back in the
        // opening date box.
        QString refusal;
    };
    const std::vector<Case> cases = {
        // The empty box is refused as OK takes the focus from it: OK does not go on.
        {"no opening date", [](frmYearEnd &) {}, QString()},
        {"no supplier option", [](frmYearEnd &w) { w.txtDate->setText(QStringLiteral("01/04/2026")); },
         QStringLiteral("You must select one of the supplier ledger options.")},
        {"a ticked option without its date",
         [](frmYearEnd &w) {
             w.txtDate->setText(QStringLiteral("01/04/2026"));
             // Leaving the opening date now lets the window fill the other dates before one is
             // cleared. Were the box left only later, the cleared date would be filled in again
             // and the case would lose its fault.
             focusTo(w.chkArchive);
             w.chkSupplierOB->setChecked(true);
             w.txtRecDate->clear();
         },
         QStringLiteral("You must enter a valid date for each option you have ticked.")},
        {"a supplier date after the opening date",
         [](frmYearEnd &w) {
             w.txtDate->setText(QStringLiteral("01/04/2026"));
             w.txtRecDate->setText(QStringLiteral("01/04/2025"));
             w.txtRequestDate->setText(QStringLiteral("01/01/2026"));
             w.chkSupplierDelete->setChecked(true);
             // One day after the opening date. Set from code, the text does not pass the check
             // made on leaving this box, so OK has to find the fault itself.
             w.txtSupplierDelDate->setText(QStringLiteral("02/04/2026"));
         },
         QStringLiteral("You must enter a valid date for each option you have ticked.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<YearEndOptions> chosen = askWith([&](frmYearEnd &w) {
            c.arrange(w);
            if (!c.refusal.isEmpty())
                messages().answer(MsgResult::vbOK, c.refusal);
            click(w.cmdOk);
            EXPECT_TRUE(w.isVisible());
            if (c.refusal.isEmpty()) {
                EXPECT_EQ(focused(), w.txtDate);
            }
            click(w.cmdCancel);
        });
        EXPECT_FALSE(chosen);
        // Run inside the loop, so that a refusal which never appeared fails its own case and its
        // answer is not left over for the next.
        messages().verifyAllUsed();
    }

    // No to the question keeps the window, the focus on Cancel; Yes hands the choices back.
    const std::optional<YearEndOptions> chosen = askWith([this](frmYearEnd &w) {
        enter(w.txtDate, QStringLiteral("01/04/2026"), w.chkArchive);
        click(w.chkSupplierOB);
        // A date is put in although only opening balances are chosen, to show below that it is not
        // handed back.
        w.txtSupplierDelDate->setText(QStringLiteral("01/01/2026"));
        messages().answer(MsgResult::vbNo, kSure);
        click(w.cmdOk);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(focused(), w.cmdCancel);
        // The shutdown notice follows only a Yes; after the No above, just the question was
        // queued.
        messages().answer(MsgResult::vbYes, kSure).answer(MsgResult::vbOK, kShutdown);
        click(w.cmdOk);
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->YearEndOBalDate, QDate(2026, 4, 1));
    // This date and the next were never typed: they are the proposals 12 and 3 months before
    // 01/04/2026.
    EXPECT_EQ(chosen->YearEndRecDate, QDate(2025, 4, 1));
    EXPECT_EQ(chosen->YearEndRequestDate, QDate(2026, 1, 1));
    EXPECT_TRUE(chosen->YearEndSupplierOBOnly);
    EXPECT_FALSE(chosen->YearEndSupplierDate.isValid());
    // The two matter options were not touched, so they come back as the window starts them,
    // archive on and delete off.
    EXPECT_TRUE(chosen->YearEndArchive);
    EXPECT_FALSE(chosen->YearEndDeleteClosed);
}

TEST_F(YearEndWindowTest, ASupplierDateAfterTheOpeningDateIsRefusedWhenTheBoxIsLeft)
{
    askWith([this](frmYearEnd &w) {
        enter(w.txtDate, QStringLiteral("01/04/2026"), w.chkArchive);
        // Ticking the option enables the supplier date box, which could not take the focus before.
        click(w.chkSupplierDelete);
        messages().answer(MsgResult::vbOK, QStringLiteral("Date entered is after opening balance date."));
        enter(w.txtSupplierDelDate, QStringLiteral("02/04/2026"), w.chkArchive);
        EXPECT_EQ(focused(), w.txtSupplierDelDate);
        // The focus is still in the refused box, so the new date is typed straight over it.
        clearText(w.txtSupplierDelDate);
        // The same day as the opening date is accepted; only a later one is refused.
        typeText(w.txtSupplierDelDate, QStringLiteral("01/04/2026"));
        focusTo(w.chkArchive);
        EXPECT_EQ(focused(), w.chkArchive);
        click(w.cmdCancel);
    });
}

} // namespace
