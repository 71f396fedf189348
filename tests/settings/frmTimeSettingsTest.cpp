// The time-entry settings: what Save stores, in which column, and that Abandon stores nothing.
#include "UserWindowsFixture.h"

#include "settings/windows/frmTimeSettings.h"

#include <QCheckBox>
#include <QPushButton>

using namespace testsupport;
using settings::frmTimeSettings;

namespace {

// Runs the modal settings window over one stored set of three flags. Each run() starts from what
// the run before it left, so the steps of the test cannot be reordered.
class TimeSettingsTest : public UserWindowsFixture
{
protected:
    // The settings are put in before a test first reads them or opens the window.
    void SetUp() override
    {
        UserWindowsFixture::SetUp();
        datafiles::Init_System_Settings(common::DataConnection);
    }
    // The order is reference, week number, multiplier; run() compares the check boxes by the same
    // positions.
    std::array<bool, 3> stored()
    {
        const platform::db::Recordset r = common::DataConnection.query(
            QStringLiteral("SELECT TimeRef,TimeWeekNum,TimeMultiplier FROM SystemSettings"));
        return {r.yesNo(QStringLiteral("TimeRef")), r.yesNo(QStringLiteral("TimeWeekNum")),
                r.yesNo(QStringLiteral("TimeMultiplier"))};
    }
    // Opens the window, checks it shows the stored settings, ticks the boxes named and presses the button.
    void run(std::initializer_list<const char *> toggled, const char *button)
    {
        const std::array<bool, 3> before = stored();
        // The handler is set up before exec(), which does not return until the window closes.
        // Capturing by reference works because the handler runs within this call.
        modals().next(QStringLiteral("frmTimeSettings"), [&](Form &f) {
            auto &w = static_cast<frmTimeSettings &>(f);
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Time Entry Settings"));
            EXPECT_EQ(w.chkReference->isChecked(), before[0]);
            EXPECT_EQ(w.chkWeekNum->isChecked(), before[1]);
            EXPECT_EQ(w.chkMultiplier->isChecked(), before[2]);
            for (const char *name : toggled) {
                QCheckBox *b = control<QCheckBox>(&w, QLatin1String(name));
                ASSERT_TRUE(focusTo(b));
                // Space flips the box, so naming one that is already ticked clears it.
                pressKey(b, Qt::Key_Space);
            }
            click(control<QPushButton>(&w, QLatin1String(button)));
        });
        Forms::instance<frmTimeSettings>()->exec();
        EXPECT_FALSE(Forms::isLoaded<frmTimeSettings>());
    }
};

TEST_F(TimeSettingsTest, SaveStoresEachBoxInItsOwnColumnAndAbandonNothing)
{
    EXPECT_EQ(stored(), (std::array<bool, 3>{false, false, false}));
    run({"chkWeekNum"}, "cmdSave");
    EXPECT_EQ(stored(), (std::array<bool, 3>{false, true, false}));
    // Starts from week number alone, so adding the other two gives all three. A box saved in the
    // wrong column would show up here or in the step before.
    run({"chkReference", "chkMultiplier"}, "cmdSave");
    EXPECT_EQ(stored(), (std::array<bool, 3>{true, true, true}));
    // Two boxes are cleared on screen, yet all three flags must still be stored as true.
    run({"chkReference", "chkWeekNum"}, "cmdAbandon");
    EXPECT_EQ(stored(), (std::array<bool, 3>{true, true, true}));
    // The last save shows that clearing a box is stored just as ticking one is.
    run({"chkReference", "chkWeekNum", "chkMultiplier"}, "cmdSave");
    EXPECT_EQ(stored(), (std::array<bool, 3>{false, false, false}));
}

} // namespace
