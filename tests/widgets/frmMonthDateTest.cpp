// The month end's date of the reversing journals: OK takes a checked date, any other way out cancels.
#include "widgets/frmMonthDate.h"

#include "common/Globals.h"
#include "support/TestFolders.h"
#include "widgets/frmMonthView.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace testsupport;
using widgets::frmMonthDate;
using widgets::frmMonthView;

namespace {

// The cast is unchecked. It holds because the handlers that call it are registered under the name
// frmMonthDate.
frmMonthDate &dialog(Form &f)
{
    return static_cast<frmMonthDate &>(f);
}

// Whole text replaced by keys, as the user types over the selected date.
void typeDate(frmMonthDate &d, const QString &text)
{
    // The text goes in key by key, so the box's key filter sees it. Setting the text directly
    // would pass it by, which one test below does on purpose.
    clearText(d.txtDate);
    typeText(d.txtDate, text);
}

class MonthDateTest : public TolvaneTest
{
};

// Here today is 15/06/2026. ask() blocks until the dialog closes, so the handler must be
// registered first and does its checks from inside that call. The answer comes out twice: as the
// date returned and as text in PickedMonthDate.
TEST_F(MonthDateTest, OkTakesTodayAsShown)
{
    modals().next(QStringLiteral("frmMonthDate"), [](Form &f) {
        frmMonthDate &d = dialog(f);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Month End"));
        EXPECT_EQ(d.lblDate->text(), QStringLiteral("Enter date for reverse Journals"));
        EXPECT_EQ(d.txtDate->text(), QStringLiteral("15/06/2026"));
        EXPECT_EQ(focused(), d.txtDate);
        EXPECT_EQ(d.txtDate->selectedText(), QStringLiteral("15/06/2026"));
        click(d.cmdOk);
    });
    EXPECT_EQ(frmMonthDate::ask(), QDate(2026, 6, 15));
    EXPECT_EQ(common::PickedMonthDate, QStringLiteral("15/06/2026"));
}

// "1/2/24" is 1 February, not 2 January, and a two-digit 24 means 2024. Six digits without
// separators are read as day, month and year. Whatever was typed, the date is kept as DD/MM/YYYY.
TEST_F(MonthDateTest, OkTakesATypedDateWrittenDayFirst)
{
    const struct
    {
        const char *typed;
        QDate date;
        const char *picked;
    } cases[] = {
        {"1/2/24", {2024, 2, 1}, "01/02/2024"},
        {"010224", {2024, 2, 1}, "01/02/2024"},
        {"31-12-2023", {2023, 12, 31}, "31/12/2023"},
        {"01/01/1753", {1753, 1, 1}, "01/01/1753"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        modals().next(QStringLiteral("frmMonthDate"), [&c](Form &f) {
            typeDate(dialog(f), QString::fromLatin1(c.typed));
            click(dialog(f).cmdOk);
        });
        EXPECT_EQ(frmMonthDate::ask(), c.date);
        EXPECT_EQ(common::PickedMonthDate, QString::fromLatin1(c.picked));
        EXPECT_TRUE(messages().messages().isEmpty());
    }
}

// An empty box gives no message, a wrong date does. Typed letters are filtered out, so "soon"
// leaves the box empty and silent, while the same word pasted is refused aloud. 1/1/1700 is a real
// date and is written out in full, yet it is still refused.
TEST_F(MonthDateTest, OkWithoutADateDoesNothingAndKeepsTheFocusInTheBox)
{
    const struct
    {
        const char *typed;
        bool message;
        const char *left;
        bool pasted = false; // the key filter takes no letters, but a paste goes past it
    } cases[] = {
        {"", false, ""},     {"310224", true, "310224"},   {"1/1/1700", true, "01/01/1700"},
        {"soon", false, ""}, {"soon", true, "soon", true}, {"31/02/2024", true, "31/02/2024"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // The number of messages is checked for each case, so those of the case before must go
        // first.
        messages().clearRecord();
        // The answer is lined up only where a message is due, and the count after ask() confirms
        // that it came, or that none did.
        if (c.message)
            messages().answer(MsgResult::vbOK, QStringLiteral("Incorrect date format"));
        modals().next(QStringLiteral("frmMonthDate"), [&c](Form &f) {
            frmMonthDate &d = dialog(f);
            if (c.pasted)
                d.txtDate->setText(QString::fromLatin1(c.typed));
            else
                typeDate(d, QString::fromLatin1(c.typed));
            click(d.cmdOk);
            // OK must have left the dialog open. Escape then ends it, which is why ask() gives no
            // date in each of these cases.
            EXPECT_TRUE(d.isLoaded());
            EXPECT_EQ(d.txtDate->text(), QString::fromLatin1(c.left));
            EXPECT_EQ(focused(), d.txtDate);
            pressEscape();
        });
        EXPECT_EQ(frmMonthDate::ask(), std::nullopt);
        ASSERT_EQ(messages().messages().size(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(messages().last().title, QStringLiteral("Warning!"));
            EXPECT_EQ(messages().last().text,
                      QStringLiteral("Incorrect date format, use DD-MM-YYYY or DD/MM/YYYY"));
            EXPECT_EQ(messages().last().buttons, MsgButtons::vbOKOnly);
            EXPECT_EQ(messages().last().icon, MsgIcon::None);
        }
    }
}

// Closing it without OK used to leave the date of an earlier month end for this one.
TEST_F(MonthDateTest, ClosedWithoutOkItCancelsAndLeavesNoDate)
{
    const struct
    {
        const char *how;
        std::function<void(frmMonthDate &)> close;
    } cases[] = {
        {"close box", [](frmMonthDate &d) { d.close(); }},
        {"Esc", [](frmMonthDate &) { pressEscape(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // An earlier date is put there on purpose, so that the check below shows it being cleared
        // and not just never set.
        common::PickedMonthDate = QStringLiteral("31/05/2026");
        modals().next(QStringLiteral("frmMonthDate"), [&c](Form &f) {
            // The box holds a good date when the dialog closes, so the empty answer comes from the
            // way out and not from the text.
            typeDate(dialog(f), QStringLiteral("30/06/2026"));
            c.close(dialog(f));
        });
        EXPECT_EQ(frmMonthDate::ask(), std::nullopt);
        EXPECT_EQ(common::PickedMonthDate, QString());
        // A window shut by its close box is freed at the next deferred delete, and until then the
        // collection would hand it out again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The calendar opens on the date in the box, so two steps right from 20 March give the 22nd, and
// Return writes it back and closes the calendar. The dialog itself stays open: ask() has its
// answer only after OK.
TEST_F(MonthDateTest, TheCalendarButtonFillsTheBox)
{
    modals().next(QStringLiteral("frmMonthDate"), [](Form &f) {
        frmMonthDate &d = dialog(f);
        typeDate(d, QStringLiteral("20/03/2024"));
        click(d.cmdDate);
        auto *view = platform::ui::Forms::find<frmMonthView>();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->PickTarget, d.txtDate);
        EXPECT_EQ(view->mvTransDate->selectedDate(), QDate(2024, 3, 20));
        // The keys go to whichever control has the focus, so the calendar must be on the screen
        // first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        pressKey(focused(), Qt::Key_Right);
        pressKey(focused(), Qt::Key_Right);
        pressKey(focused(), Qt::Key_Return);
        EXPECT_FALSE(platform::ui::Forms::isLoaded<frmMonthView>());
        EXPECT_EQ(d.txtDate->text(), QStringLiteral("22/03/2024"));
        // The calendar is gone at once, but the focus may reach the box only through the event
        // loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == d.txtDate; }, 1000));
        click(d.cmdOk);
    });
    EXPECT_EQ(frmMonthDate::ask(), QDate(2024, 3, 22));
    EXPECT_EQ(common::PickedMonthDate, QStringLiteral("22/03/2024"));
}

} // namespace
