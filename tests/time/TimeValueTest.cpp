// The value, cost and minutes of a time entry, the multiplier and week-number rules and the entry check's
// warnings, under more than one locale.
#include "time/TimeValue.h"

#include <gtest/gtest.h>

using platform::runtime::Currency;
using namespace timerec;

namespace {

Currency valueMoney(const char *text)
{
    return Currency::fromDouble(QString::fromLatin1(text).toDouble());
}

TEST(TimeValueTest, ValueFromTheChargeRateTheFactorAndTheUnits)
{
    // Each row is worked by hand: 120 × 1.5 gives the rate 180, and 3 units of it 540.00. In the
    // last row 33.3333 × 1.25 is 41.666625, kept as 41.6666; twice that is 83.3332, shown as
    // 83.33.
    const struct
    {
        const char *charge;
        float factor;
        int units;
        const char *rate;
        const char *value;
    } cases[] = {
        {"120", 1.5f, 3, "180", "540.00"},         // the example: factor 2 of 1.5
        {"66.6667", 1.0f, 3, "66.6667", "200.00"}, // 200.0001 shown and posted as 200.00
        {"120", 1.5f, 0, "180", "0.00"},           // no units: nothing to post
        {"0", 1.0f, 5, "0", "0.00"},               // no charge rate
        {"10.005", 1.0f, 1, "10.005", "10.01"},    // the label rounds halves away from zero
        {"33.3333", 1.25f, 2, "41.6666", "83.33"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.charge);
        const Currency rate = Time_Rate(valueMoney(c.charge), c.factor);
        EXPECT_EQ(rate, valueMoney(c.rate));
        EXPECT_EQ(Time_Value_Text(c.units, rate), QLatin1String(c.value));
        // The amount itself must be rounded to two decimals, not just its text: 3 × 66.6667 is
        // 200.0001, and a value left at that would differ from the 200.00 on the label.
        EXPECT_EQ(Time_Value(c.units, rate), valueMoney(c.value));
    }
    EXPECT_EQ(Cost_Value(3, valueMoney("33.3333")), valueMoney("99.9999")) << "the cost keeps four decimals";
    EXPECT_EQ(Actual_Minutes(3, 6), 18);
    // 999 × 32 is 31968, still within the 16-bit limit of 32767; one more minute per unit makes
    // 32967, and the result must then test false.
    EXPECT_EQ(Actual_Minutes(999, 32), 31968);
    EXPECT_FALSE(Actual_Minutes(999, 33)) << "past 16-bit minutes";
}

TEST(TimeValueTest, MultiplierAndWeekNumberRules)
{
    for (const char *text : {"1", "2", "3", "4"})
        EXPECT_TRUE(Multiplier_Valid(QLatin1String(text))) << text;
    for (const char *text : {"0", "5", "9", "", "x"})
        EXPECT_FALSE(Multiplier_Valid(QLatin1String(text))) << text;

    for (const char *text : {"1", "53"})
        EXPECT_TRUE(Sheet_Week_Valid(QLatin1String(text))) << text;
    for (const char *text : {"0", "54", "99", ""})
        EXPECT_FALSE(Sheet_Week_Valid(QLatin1String(text))) << text;

    // Unlike Sheet_Week_Valid, the entry rule lets an empty text pass as it is, and turns "0" into
    // "1" and passes it. A refused "54" is left as typed.
    const struct
    {
        const char *typed;
        bool passes;
        const char *after;
    } entry[] = {{"53", true, "53"}, {"54", false, "54"}, {"0", true, "1"}, {"", true, ""}, {"1", true, "1"}};
    for (const auto &c : entry) {
        // A fresh, changeable copy for each row, because Entry_Week_Valid may rewrite the text it
        // is given.
        QString text = QLatin1String(c.typed);
        EXPECT_EQ(Entry_Week_Valid(text), c.passes) << c.typed;
        EXPECT_EQ(text, QLatin1String(c.after)) << c.typed;
    }
    EXPECT_EQ(unitCaption(6), QStringLiteral("(1 Unit = 6min)"));
}

TEST(TimeValueTest, TheEntryCheckListsEveryWarningInOrder)
{
    EntryCheck check;
    check.feeEarnerLine = QStringLiteral("     You have not entered a valid Fee Earner");
    check.matterLine = QStringLiteral("     You have not entered a Matter reference.");
    check.feeEarnerMissing = true;
    check.matterMissing = true;
    check.dateMissing = true;
    // 54 is the first week past the highest allowed, and 0.00 the amount that is just not greater
    // than zero, so both limits are tested from the refused side here and from the accepted side
    // below.
    check.weekText = QStringLiteral("54");
    check.amountText = QStringLiteral("0.00");
    EXPECT_EQ(entryWarnings(check),
              (QStringList{check.feeEarnerLine, check.matterLine, kDateLine, kWeekLine, kValueLine}));
    check = {};
    check.weekText = QStringLiteral("53");
    check.amountText = QStringLiteral("0.01");
    EXPECT_TRUE(entryWarnings(check).isEmpty());
    // Every warning ends with its own line break, the last one too, after a heading followed by an
    // empty line.
    EXPECT_EQ(warningsText({kValueLine}), QStringLiteral("The following warnings occured :-\r\n\r\n") +
                                              kValueLine + QStringLiteral("\r\n"));
}

TEST(TimeValueTest, NumbersDoNotDependOnTheLocale)
{
    // German writes a decimal comma, so a value formatted by the default locale would come out as
    // 540,00 in the first round.
    for (const char *name : {"de_DE", "en_GB"}) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(QLatin1String(name)));
        EXPECT_EQ(Time_Value_Text(3, Time_Rate(valueMoney("120"), 1.5f)), QStringLiteral("540.00"));
        EXPECT_TRUE(Multiplier_Valid(QStringLiteral("2")));
    }
    // The default locale belongs to the whole process; left at en_GB it would carry over into
    // tests that run later.
    QLocale::setDefault(QLocale::c());
}

} // namespace
