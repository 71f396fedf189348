/*
 * Checks how typed dates are read and how dates are printed. Texts are read day first, and a text
 * that doesn't fit is refused rather than tried in another order. A day and month alone take their
 * year from today(), so the fixture replaces the source of today with a fixed date and removes it
 * afterwards. The plain tests cover the 1753 floor, the zero date, month names and the widening of
 * two-digit years.
 */
#include "LocaleScope.h"

#include "platform/runtime/Dates.h"
#include "platform/runtime/Error.h"

#include <gtest/gtest.h>

#include <optional>

using platform::runtime::DateFloor;

namespace {

struct DateCase
{
    const char *text;
    std::optional<QDate> expected; // nullopt: no date
};

// The order is day, month, year, and a month name is accepted only in the middle. That is why
// 12/31/2024 is refused for its month 31, and the year-first forms are refused as well. Two-digit
// years split at 30: 29 is 2029 and 30 is 1930.
const DateCase DateCases[] = {
    {"1/2/24", QDate(2024, 2, 1)},
    {"01/02/2024", QDate(2024, 2, 1)},
    {"31-12-2023", QDate(2023, 12, 31)},
    {"5.4.2024", QDate(2024, 4, 5)},
    {"5 4 2024", QDate(2024, 4, 5)},
    {" 1/2/2024 ", QDate(2024, 2, 1)},
    {"5 / 4 / 2024", QDate(2024, 4, 5)},
    {"05 Apr 2024", QDate(2024, 4, 5)},
    {"5-April-2024", QDate(2024, 4, 5)},
    {"5/apr/2024", QDate(2024, 4, 5)},
    {"29/02/2024", QDate(2024, 2, 29)},
    {"1/1/1700", QDate(1700, 1, 1)},
    {"01/01/29", QDate(2029, 1, 1)},
    {"01/01/30", QDate(1930, 1, 1)},
    {"31/12/99", QDate(1999, 12, 31)},
    {"1/1/0", QDate(2000, 1, 1)},
    {"1/1/5", QDate(2005, 1, 1)},
    {"29/02/2023", std::nullopt},
    {"31/02/24", std::nullopt}, // never re-ordered into another date
    {"31/04/2024", std::nullopt},
    {"12/31/2024", std::nullopt},
    {"2024/02/01", std::nullopt},
    {"2024-02-01", std::nullopt},
    {"32/1/2024", std::nullopt},
    {"0/1/2024", std::nullopt},
    {"1/13/2024", std::nullopt},
    {"1/0/2024", std::nullopt},
    {"1/2/12345", std::nullopt},
    {"010224", std::nullopt},
    {"1/2/", std::nullopt},
    {"1//2/2024", std::nullopt},
    {"1/2/2024/5", std::nullopt},
    {"1/2/24 10:00", std::nullopt},
    {"Apr/5/2024", std::nullopt},
    {"5/2024/Apr", std::nullopt},
    {"5/Foo/2024", std::nullopt},
    {"5Apr2024", std::nullopt},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"today", std::nullopt},
};

// IsDate, parseDate and CDate read a text the same way.
void expectReadAs(const DateCase &c)
{
    const QString text = QString::fromUtf8(c.text);
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(platform::runtime::IsDate(text), c.expected.has_value());
    // Comparing the optionals covers both outcomes: the same date, or no date on both sides.
    EXPECT_EQ(platform::runtime::parseDate(text), c.expected);
    if (c.expected)
        EXPECT_EQ(platform::runtime::CDate(text), *c.expected);
    else
        EXPECT_THROW(platform::runtime::CDate(text), platform::runtime::TypeMismatch);
}

// Dates typed without a year take today's, so each test pins today.
class DatesTest : public ::testing::Test
{
protected:
    // Static because pinnedToday is handed over as a function without an object, so it can't reach
    // members of the fixture.
    static QDate pinned;
    static QDate pinnedToday() { return pinned; }
    void SetUp() override
    {
        // 2026 is not a leap year, which the 29/2 row in the year-less table relies on.
        pinned = QDate(2026, 6, 15);
        platform::runtime::setTodaySource(&pinnedToday);
    }
    // A null source brings back the computer's own date. Without this the pinned day would leak
    // into tests that run later in the same process.
    void TearDown() override { platform::runtime::setTodaySource(nullptr); }
};

QDate DatesTest::pinned;

TEST_F(DatesTest, IsDateParseDateAndCDate)
{
    testlocale::underEachLocale([] {
        for (const auto &c : DateCases)
            expectReadAs(c);
    });
}

TEST_F(DatesTest, DayAndMonthAloneAreInTodaysYear)
{
    // Leaving out the year doesn't loosen the rest: the day still comes first, a separator is
    // required, and three digits are too many for a day or a month, as in 123/4 and 5/004.
    const DateCase cases[] = {
        {"5/4", QDate(2026, 4, 5)},     {"5-4", QDate(2026, 4, 5)},
        {"5.4", QDate(2026, 4, 5)},     {"5 4", QDate(2026, 4, 5)},
        {"5 Apr", QDate(2026, 4, 5)},   {" 05/april ", QDate(2026, 4, 5)},
        {"31/12", QDate(2026, 12, 31)}, {"1/2", QDate(2026, 2, 1)},
        {"29/2", std::nullopt}, // 2026 is no leap year
        {"31/4", std::nullopt},         {"5/13", std::nullopt},
        {"5/004", std::nullopt},        {"5", std::nullopt},
        {"5/", std::nullopt},           {"Apr 5", std::nullopt},
        {"5Apr", std::nullopt},         {"123/4", std::nullopt},
    };
    testlocale::underEachLocale([&] {
        for (const auto &c : cases)
            expectReadAs(c);
    });

    // pinnedToday reads this at the time of the call, so a new value takes effect at once. 2024 is
    // a leap year, so the 29/2 refused above is now a date.
    pinned = QDate(2024, 1, 10);
    expectReadAs({"29/2", QDate(2024, 2, 29)});
    EXPECT_EQ(platform::runtime::parseDate(QStringLiteral("1/1"), DateFloor::From1753), QDate(2024, 1, 1));
}

TEST(Dates, TodayIsTheComputersUnlessASourceIsSet)
{
    // This test doesn't use the fixture, so it clears the source itself rather than rely on what
    // ran before.
    platform::runtime::setTodaySource(nullptr);
    EXPECT_EQ(platform::runtime::today(), QDate::currentDate());
    EXPECT_EQ(platform::runtime::parseDate(QStringLiteral("1/1")), QDate(QDate::currentDate().year(), 1, 1));
}

TEST(Dates, FloorRefusesDatesBefore1753)
{
    // The floor includes 1 January 1753 itself; the day before it gives no date.
    EXPECT_EQ(platform::runtime::parseDate(QStringLiteral("31/12/1752"), DateFloor::From1753), std::nullopt);
    EXPECT_EQ(platform::runtime::parseDate(QStringLiteral("1/1/1700"), DateFloor::From1753), std::nullopt);
    EXPECT_EQ(platform::runtime::parseDate(QStringLiteral("01/01/1753"), DateFloor::From1753),
              QDate(1753, 1, 1));
    // The year is widened before the floor is applied. Compared as plain 30 it would be refused,
    // but as 1930 it passes.
    EXPECT_EQ(platform::runtime::parseDate(QStringLiteral("1/1/30"), DateFloor::From1753), QDate(1930, 1, 1));
    // Without the floor argument the same text is an ordinary date.
    EXPECT_EQ(platform::runtime::parseDate(QStringLiteral("31/12/1752")), QDate(1752, 12, 31));
}

// Only a null date is blank; the zero date is "not set" to isDateSet but prints as itself.
TEST(Dates, DateToTextAndTheZeroDate)
{
    EXPECT_EQ(platform::runtime::CStr(QDate(2024, 2, 1)), QStringLiteral("01/02/2024"));
    // The year is padded to four digits, so 999 prints as 0999.
    EXPECT_EQ(platform::runtime::CStr(QDate(999, 7, 4)), QStringLiteral("04/07/0999"));
    EXPECT_EQ(platform::runtime::CStr(QDate()), QString());
    EXPECT_EQ(platform::runtime::ZeroDate, QDate(1899, 12, 30));
    EXPECT_EQ(platform::runtime::CStr(platform::runtime::ZeroDate), QStringLiteral("30/12/1899"));
    EXPECT_FALSE(platform::runtime::isDateSet(QDate(1899, 12, 30)));
    EXPECT_FALSE(platform::runtime::isDateSet(QDate()));
    // Only the zero date itself counts as not set; the very next day is a real date.
    EXPECT_TRUE(platform::runtime::isDateSet(QDate(1899, 12, 31)));
}

TEST(Dates, MonthNamesAndYearPivot)
{
    EXPECT_EQ(platform::runtime::MonthName(3), QStringLiteral("March"));
    EXPECT_EQ(platform::runtime::MonthName(3, true), QStringLiteral("Mar"));
    EXPECT_EQ(platform::runtime::MonthName(12), QStringLiteral("December"));
    // A month outside 1 to 12 gives an empty text, not an error.
    EXPECT_EQ(platform::runtime::MonthName(13), QString());
    EXPECT_EQ(platform::runtime::MonthName(0), QString());
    EXPECT_EQ(platform::runtime::widenYear(0), 2000);
    // 29 and 30 are the two sides of the split between the centuries, and the rows 01/01/29 and
    // 01/01/30 in DateCases depend on the same boundary.
    EXPECT_EQ(platform::runtime::widenYear(29), 2029);
    EXPECT_EQ(platform::runtime::widenYear(30), 1930);
    EXPECT_EQ(platform::runtime::widenYear(99), 1999);
}

} // namespace
