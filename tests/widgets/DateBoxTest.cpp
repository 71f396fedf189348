// A date box's check: its text rewritten, the warning for a refused date, no Change for the same text.
#include "widgets/DateBox.h"
#include "common/Globals.h"
#include "support/TestFolders.h"

#include <QDate>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using testsupport::MsgButtons;
using testsupport::MsgIcon;
using testsupport::MsgResult;

class WidgetsDateBoxTest : public TolvaneTest
{
protected:
    QLineEdit box;
};

TEST_F(WidgetsDateBoxTest, ValidDatesAreRewrittenWithoutAWord)
{
    for (const char *typed : {"010224", "1/2/24", "01/02/2024", ""}) {
        box.setText(QString::fromUtf8(typed));
        EXPECT_TRUE(widgets::Check_Date_Format(&box)) << typed;
        EXPECT_EQ(box.text(), *typed ? QStringLiteral("01/02/2024") : QString()) << typed;
    }
    EXPECT_TRUE(messages().messages().isEmpty());

    QSignalSpy changes(&box, &QLineEdit::textChanged);
    box.setText(QStringLiteral("01/02/2024"));
    changes.clear();
    EXPECT_TRUE(widgets::Check_Date_Format(&box));
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(WidgetsDateBoxTest, RefusedDatesAreToldAndStayInTheBox)
{
    const struct
    {
        const char *typed;
        const char *kept;
    } cases[] = {{"310224", "310224"}, {"1/1/1700", "01/01/1700"}, {"tomorrow", "tomorrow"}};
    for (const auto &c : cases) {
        box.setText(QString::fromUtf8(c.typed));
        messages().answer(MsgResult::vbOK);
        EXPECT_FALSE(widgets::Check_Date_Format(&box)) << c.typed;
        EXPECT_EQ(box.text(), QString::fromUtf8(c.kept));
        const auto said = messages().last();
        EXPECT_EQ(said.text, QStringLiteral("Incorrect date format, use DD-MM-YYYY or DD/MM/YYYY"));
        EXPECT_EQ(said.title, QStringLiteral("Warning!"));
        EXPECT_EQ(said.buttons, MsgButtons::vbOKOnly);
        EXPECT_EQ(said.icon, MsgIcon::None);
    }
    EXPECT_EQ(messages().messages().size(), 3);
}

// A date outside the system month is asked about once: leaving the box again, or the action that checks it
// again, goes on without the question until the box holds another date.
TEST_F(WidgetsDateBoxTest, ADateSaidYesToIsNotAskedAboutAgain)
{
    common::CheckMonthFlag = true;
    common::SystemMonth = 11;
    QDate entryDate(2026, 11, 2);
    bool dateChecked = false;
    box.setText(QStringLiteral("16/12/2026"));
    messages().answer(MsgResult::vbYes, QStringLiteral("is a different month"));
    EXPECT_TRUE(widgets::Check_Entry_Date(&box, entryDate, dateChecked));
    EXPECT_EQ(entryDate, QDate(2026, 12, 16));
    for (int again = 0; again < 3; ++again)
        EXPECT_TRUE(widgets::Check_Entry_Date(&box, entryDate, dateChecked)) << again;
    EXPECT_EQ(messages().messages().size(), 1);

    // Another date is asked about; No refuses it and the question comes back the next time.
    box.setText(QStringLiteral("17/12/2026"));
    messages().answer(MsgResult::vbNo, QStringLiteral("17/Dec/2026"));
    EXPECT_FALSE(widgets::Check_Entry_Date(&box, entryDate, dateChecked));
    messages().answer(MsgResult::vbYes, QStringLiteral("17/Dec/2026"));
    EXPECT_TRUE(widgets::Check_Entry_Date(&box, entryDate, dateChecked));
    // Typed again after a change, the first date is asked about afresh.
    box.setText(QStringLiteral("16/12/2026"));
    messages().answer(MsgResult::vbYes, QStringLiteral("16/Dec/2026"));
    EXPECT_TRUE(widgets::Check_Entry_Date(&box, entryDate, dateChecked));
    EXPECT_EQ(messages().messages().size(), 4);
    messages().verifyAllUsed();
    common::CheckMonthFlag = false;
}

} // namespace
