/*
 * Brings typed dates to one written form and questions dates that fall outside the expected year
 * or month. The text check needs only the text itself. The transaction check compares a real date
 * with the shared OpeningBalanceDate, CheckMonthFlag and SystemMonth and puts its doubts to the
 * user in Yes/No boxes. The period lookup is a single query on the shared connection.
 */
#include "common/DateChecks.h"

#include "common/Globals.h"
#include "platform/ask/Ask.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"

namespace common {

using namespace platform::ask::boxes;

DateCheck Check_Date_Format(const QString &text)
{
    if (text.isEmpty())
        return {true, text};
    std::optional<QDate> date = platform::runtime::parseDate(text);
    if (!date) {
        // Typed without separators: two digits of day, two of month, then the year.
        const QString spaced = text.mid(0, 2) + u'/' + text.mid(2, 2) + u'/' + text.mid(4, 4);
        // mid() takes what is there, so 010324 is tried as 01/03/24 and 01032024 as 01/03/2024.
        date = platform::runtime::parseDate(spaced);
        if (!date)
            return {false, text};
    }
    return {*date >= platform::runtime::earliestDate(), platform::runtime::CStr(*date)};
}

namespace {

bool confirmed(const QString &question)
{
    // Any result other than Yes counts as a No.
    return MsgBox(question, MsgButtons::vbYesNo, MsgIcon::vbExclamation, QStringLiteral("Date Warning!!!")) ==
           MsgResult::vbYes;
}

} // namespace

bool Check_Trans_Date(const QDate &date)
{
    using platform::runtime::CStr;
    // A date that raises no question passes without a box.
    bool answer = true;
    if (platform::runtime::isDateSet(OpeningBalanceDate)) {
        if (date < OpeningBalanceDate &&
            !confirmed(QStringLiteral("The date entered '") + CStr(date) +
                       QStringLiteral("' is prior to your opening balance date (") +
                       CStr(OpeningBalanceDate) + QStringLiteral(").\n\rIs this correct?")))
            answer = false;
        // One year on, less a day: an opening balance date of 01/04/2023 gives 31/03/2024, and a
        // date on that last day raises no question.
        const QDate yearEnd = OpeningBalanceDate.addYears(1).addDays(-1);
        if (date > yearEnd &&
            !confirmed(QStringLiteral("The date entered '") + CStr(date) +
                       QStringLiteral("' is after your year end based on your opening balance date (") +
                       CStr(OpeningBalanceDate) + QStringLiteral(").\n\rIs this correct?")))
            answer = false;
    }
    // answer is tested before the month, so a No to a year question is not followed by a second
    // box.
    if (CheckMonthFlag && answer && date.month() != SystemMonth &&
        !confirmed(QStringLiteral("The date '") +
                   platform::runtime::Format(date, QStringLiteral("dd/mmm/yyyy")) +
                   QStringLiteral("' is a different month to the system month ") +
                   platform::runtime::MonthName(SystemMonth) +
                   QStringLiteral(".\n\rYou may not have run the month end or system month is incorrect."
                                  "\n\r\n\rContinue?")))
        answer = false;
    return answer;
}

qint32 Get_Period_Start_Trans(qint16 period)
{
    const auto rs = DataConnection.query(
        QStringLiteral("SELECT TransNumber FROM PeriodicDetails WHERE PeriodNumber = ? LIMIT 1"), {period});
    if (rs.eof())
        return 0;
    return static_cast<qint32>(rs.integer(QStringLiteral("TransNumber")));
}

} // namespace common
