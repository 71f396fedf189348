// Date boxes' text, the questions about transaction dates, and the first transaction of a period.
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

using testsupport::MsgButtons;
using testsupport::MsgIcon;
using testsupport::MsgResult;
using testsupport::RecordedMessage;

// Covers three separate routines: the reading of a typed date, Check_Trans_Date with its warnings,
// and Get_Period_Start_Trans. The typed dates run as a parameterised suite, one named test per
// table row. The warning tests queue an answer on messages() before a question is expected, make
// the call, then read what was put to the user through asked(). Check_Trans_Date takes its limits
// from the globals OpeningBalanceDate, CheckMonthFlag and SystemMonth, so a test sets those it is
// about before calling.
struct DateTextCase
{
    const char *typed;
    bool valid;
    const char *text; // what the box holds afterwards
};

// GoogleTest finds this by argument-dependent lookup when it reports a parameter. Without it a
// failing case would print as raw bytes; the quotes keep the empty and the all-blank text visible.
void PrintTo(const DateTextCase &c, std::ostream *os)
{
    *os << '"' << c.typed << '"';
}

// "1/2/24" is named Typed_1_2_24.
std::string caseName(const ::testing::TestParamInfo<DateTextCase> &param)
{
    // The prefix gives the empty text a name at all, since GoogleTest refuses empty ones. Names
    // must also be unique: a new case differing from another only in its punctuation, such as
    // "1-2-24" beside "1/2/24", would clash.
    std::string name = "Typed_";
    // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
    for (const char *p = param.param.typed; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

class CommonDateFormatTest : public ::testing::TestWithParam<DateTextCase>
{
};

// The flag and the text are checked apart because a refused date may still be rewritten:
// "1/1/1700" comes back as "01/01/1700" with valid false.
TEST_P(CommonDateFormatTest, ReadsAndNormalisesTheText)
{
    const DateTextCase c = GetParam();
    const common::DateCheck check = common::Check_Date_Format(QString::fromUtf8(c.typed));
    EXPECT_EQ(check.valid, c.valid) << c.typed;
    EXPECT_EQ(check.text, QString::fromUtf8(c.text)) << c.typed;
}

// The day is read before the month. Two-digit years turn between 29 and 30, so "1/1/29" is 2029
// and "1/1/30" is 1930, and the six digits "300630" follow the same rule. An empty box is accepted
// but one holding three blanks is not. The earliest date accepted is pinned from both sides, by
// 31/12/1752 and 01/01/1753.
INSTANTIATE_TEST_SUITE_P(
    Typed, CommonDateFormatTest,
    ::testing::Values(
        DateTextCase{"", true, ""}, DateTextCase{"1/2/24", true, "01/02/2024"},
        DateTextCase{"010224", true, "01/02/2024"}, DateTextCase{"01022024", true, "01/02/2024"},
        DateTextCase{"31-12-2023", true, "31/12/2023"}, DateTextCase{"5 4 2024", true, "05/04/2024"},
        DateTextCase{"5 Apr 2024", true, "05/04/2024"}, DateTextCase{"1/1/29", true, "01/01/2029"},
        DateTextCase{"1/1/30", true, "01/01/1930"}, DateTextCase{"300630", true, "30/06/1930"},
        // not a date: left as typed
        DateTextCase{"310224", false, "310224"}, DateTextCase{"31/02/24", false, "31/02/24"},
        DateTextCase{"2024-02-01", false, "2024-02-01"}, DateTextCase{"abc", false, "abc"},
        DateTextCase{"   ", false, "   "},
        // too early: reformatted, still refused
        DateTextCase{"1/1/1700", false, "01/01/1700"}, DateTextCase{"31121752", false, "31/12/1752"},
        DateTextCase{"01/01/1753", true, "01/01/1753"}),
    caseName);

class CommonTransDateTest : public TolvaneTest
{
protected:
    void openingBalanceDate(int y, int m, int d) { common::OpeningBalanceDate = QDate(y, m, d); }
    const QVector<RecordedMessage> &asked() { return messages().messages(); }
};

// The question a case should raise; Nothing means the date is accepted without a message.
enum class Asks { Nothing, PriorDate, YearEnd };

struct YearCase
{
    QDate opening;
    QDate entered;
    Asks asks;
};

// Each question is answered Yes, so the result is true throughout and only the record of messages
// tells the cases apart. The counts hold while the month check is off, as a month question would
// add to them.
TEST_F(CommonTransDateTest, AsksAboutDatesOutsideTheFinancialYear)
{
    // Both ends of the year are tested on the day and one day beyond: opening on 1 April 2023, the
    // year takes in 31 March 2024 and the question starts on 1 April 2024.
    const YearCase cases[] = {
        {QDate(2023, 4, 1), QDate(2023, 3, 31), Asks::PriorDate},
        {QDate(2023, 4, 1), QDate(2023, 4, 1), Asks::Nothing},
        {QDate(2023, 4, 1), QDate(2024, 3, 31), Asks::Nothing},
        {QDate(2023, 4, 1), QDate(2024, 4, 1), Asks::YearEnd},
        // one year on from 29 February is 28 February, so the year ends on the 27th
        {QDate(2024, 2, 29), QDate(2025, 2, 27), Asks::Nothing},
        {QDate(2024, 2, 29), QDate(2025, 2, 28), Asks::YearEnd},
    };
    for (const YearCase &c : cases) {
        SCOPED_TRACE(c.opening.toString(Qt::ISODate).toStdString() + " " +
                     c.entered.toString(Qt::ISODate).toStdString());
        common::OpeningBalanceDate = c.opening;
        // The count below is per case, so questions from earlier rows must go first.
        messages().clearRecord();
        if (c.asks == Asks::PriorDate)
            messages().answer(MsgResult::vbYes, QStringLiteral("prior to your opening balance date"));
        if (c.asks == Asks::YearEnd)
            messages().answer(MsgResult::vbYes, QStringLiteral("after your year end"));
        EXPECT_TRUE(common::Check_Trans_Date(c.entered));
        EXPECT_EQ(asked().size(), c.asks == Asks::Nothing ? 0 : 1);
        // Fails the case if a queued answer was not called for, which catches a question that was
        // never put.
        messages().verifyAllUsed();
    }
}

TEST_F(CommonTransDateTest, QuestionsAreYesNoWarningsWithTheirOwnWords)
{
    openingBalanceDate(2023, 4, 1);
    // Answers are used in the order queued, one for each of the two calls below.
    messages().answer(MsgResult::vbNo).answer(MsgResult::vbNo);
    EXPECT_FALSE(common::Check_Trans_Date(QDate(2023, 3, 31)));
    EXPECT_FALSE(common::Check_Trans_Date(QDate(2024, 4, 1)));
    // Stops the test here if a question is missing, since the next lines index both records.
    ASSERT_EQ(asked().size(), 2);
    EXPECT_EQ(asked()[0].text,
              QStringLiteral("The date entered '31/03/2023' is prior to your opening balance "
                             "date (01/04/2023).\n\rIs this correct?"));
    EXPECT_EQ(asked()[1].text,
              QStringLiteral("The date entered '01/04/2024' is after your year end based on your "
                             "opening balance date (01/04/2023).\n\rIs this correct?"));
    for (const RecordedMessage &m : asked()) {
        EXPECT_EQ(m.title, QStringLiteral("Date Warning!!!"));
        EXPECT_EQ(m.buttons, MsgButtons::vbYesNo);
        EXPECT_EQ(m.icon, MsgIcon::vbExclamation);
    }
}

// No opening balance date is set here, so the year questions stay out of the way. Years as far
// apart as 2019 and 2031 pass because both dates fall in month 3.
TEST_F(CommonTransDateTest, ChecksTheMonthButNotTheYearAgainstTheSystemMonth)
{
    common::CheckMonthFlag = true;
    common::SystemMonth = 3;
    EXPECT_TRUE(common::Check_Trans_Date(QDate(2019, 3, 15)));
    EXPECT_TRUE(common::Check_Trans_Date(QDate(2031, 3, 1)));
    EXPECT_TRUE(asked().isEmpty());

    // The same date is entered twice, so the differing results can come only from the answers, No
    // and then Yes.
    messages().answer(MsgResult::vbNo).answer(MsgResult::vbYes);
    EXPECT_FALSE(common::Check_Trans_Date(QDate(2024, 4, 5)));
    EXPECT_TRUE(common::Check_Trans_Date(QDate(2024, 4, 5)));
    ASSERT_EQ(asked().size(), 2);
    // This question writes its date with a short month name, unlike the year questions, and spells
    // out SystemMonth 3 as March.
    EXPECT_EQ(
        asked()[0].text,
        QStringLiteral("The date '05/Apr/2024' is a different month to the system month March.\n\r"
                       "You may not have run the month end or system month is incorrect.\n\r\n\rContinue?"));
    EXPECT_EQ(asked()[0].title, QStringLiteral("Date Warning!!!"));
    EXPECT_EQ(asked()[0].icon, MsgIcon::vbExclamation);
}

TEST_F(CommonTransDateTest, WithoutAnOpeningBalanceDateOnlyTheMonthIsChecked)
{
    // a null date and the zero date both mean none is set
    for (const QDate none : {QDate(), QDate(1899, 12, 30)}) {
        // 30 December 1899 is day zero of OLE Automation dates. Were it taken for a real opening
        // date, its year would have ended in 1900 and 1 January 1990 would raise the year end
        // question.
        common::OpeningBalanceDate = none;
        common::CheckMonthFlag = false;
        EXPECT_TRUE(common::Check_Trans_Date(QDate(1990, 1, 1)));
        EXPECT_TRUE(asked().isEmpty());
        common::CheckMonthFlag = true;
        common::SystemMonth = 6;
        messages().answer(MsgResult::vbYes, QStringLiteral("different month"));
        EXPECT_TRUE(common::Check_Trans_Date(QDate(1990, 1, 1)));
        messages().verifyAllUsed();
        // The second round expects an empty record again before its own month question.
        messages().clearRecord();
    }
}

TEST_F(CommonTransDateTest, NoToAnEarlierQuestionAsksNothingMore)
{
    // 31 March 2023 breaks two rules at once: it is before the opening date and its month is 3
    // against a system month of 4. One recorded question therefore shows that No ended the checks.
    openingBalanceDate(2023, 4, 1);
    common::CheckMonthFlag = true;
    common::SystemMonth = 4;
    messages().answer(MsgResult::vbNo, QStringLiteral("prior to"));
    EXPECT_FALSE(common::Check_Trans_Date(QDate(2023, 3, 31)));
    EXPECT_EQ(asked().size(), 1);

    // Yes to the year question goes on to the month
    messages().clearRecord();
    // 1 May 2024 is past the year end and in the wrong month. The answers are queued in the order
    // the questions must come, year first.
    messages()
        .answer(MsgResult::vbYes, QStringLiteral("year end"))
        .answer(MsgResult::vbYes, QStringLiteral("month"));
    EXPECT_TRUE(common::Check_Trans_Date(QDate(2024, 5, 1)));
    EXPECT_EQ(asked().size(), 2);
}

class CommonPeriodStartTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs before the data file is asked for and opened.
        TolvaneTest::SetUp();
        common::DataConnection.open(mainDataFile());
    }
};

TEST_F(CommonPeriodStartTest, ReadsThePeriodsTransactionNumber)
{
    // Clears rows the data file may already hold, so that the three inserted below are the only
    // periods.
    db().execute(QStringLiteral("DELETE FROM PeriodicDetails"));
    db().execute(
        QStringLiteral("INSERT INTO PeriodicDetails (PeriodNumber, TransNumber) VALUES (0, 120), (1, 345), "
                       "(2, NULL)"));
    EXPECT_EQ(common::Get_Period_Start_Trans(0), 120);
    EXPECT_EQ(common::Get_Period_Start_Trans(1), 345);
    // A period with a NULL number and a period with no row both give 0, so a caller cannot tell
    // them apart by the result.
    EXPECT_EQ(common::Get_Period_Start_Trans(2), 0);
    EXPECT_EQ(common::Get_Period_Start_Trans(7), 0);
}

} // namespace
