/*
 * Does the arithmetic and the box checks for time entries, keeping nothing between calls. A rate
 * from Time_Rate is meant for Time_Value, and the week and multiplier checks read their text
 * through wholeNumber and so share its rounding. entryWarnings collects the lines that
 * warningsText joins into one message.
 */
#include "time/TimeValue.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"

namespace timerec {

namespace rt = platform::runtime;

Currency Time_Rate(Currency charge, float factor)
{
    return rt::CCur(charge.toDouble() * static_cast<double>(factor));
}

QString Time_Value_Text(int units, Currency rate)
{
    return rt::Format(rate * units, QStringLiteral("0.00"));
}

Currency Time_Value(int units, Currency rate)
{
    // Goes through the label's text so that both agree: 3 units at 1.2345 make 3.7035, shown and
    // valued as 3.70.
    return rt::CCur(Time_Value_Text(units, rate));
}

Currency Cost_Value(int units, Currency costPerUnit)
{
    return costPerUnit * units;
}

std::optional<int> Actual_Minutes(int units, int minutesPerUnit)
{
    // Widened before multiplying so the product cannot overflow: 5461 units of 6 minutes give
    // 32766 and fit, 5462 give 32772 and yield none.
    const qint64 minutes = static_cast<qint64>(units) * minutesPerUnit;
    if (minutes < -32768 || minutes > 32767)
        return std::nullopt;
    return static_cast<int>(minutes);
}

std::optional<int> wholeNumber(const QString &text)
{
    if (!rt::IsNumeric(text))
        return std::nullopt;
    const double value = rt::Round(rt::CDbl(text));
    // Checked before the cast, because converting a double outside the range of int is undefined.
    if (value < -2147483648.0 || value > 2147483647.0)
        return std::nullopt;
    return static_cast<int>(value);
}

bool Multiplier_Valid(const QString &text)
{
    const std::optional<int> n = wholeNumber(text);
    return n && *n >= 1 && *n <= 4;
}

bool Sheet_Week_Valid(const QString &text)
{
    const std::optional<int> n = wholeNumber(text);
    return n && *n >= 1 && *n <= 53;
}

bool Entry_Week_Valid(QString &text)
{
    if (text.isEmpty())
        return true;
    std::optional<int> n = wholeNumber(text);
    if (!n)
        return false;
    // Tested after rounding, so 0.4 also turns into 1 in the caller's text.
    if (*n == 0) {
        text = QStringLiteral("1");
        n = 1;
    }
    return *n >= 1 && *n <= 53;
}

QString unitCaption(int minutesPerUnit)
{
    return QStringLiteral("(1 Unit = %1min)").arg(minutesPerUnit);
}

QStringList entryWarnings(const EntryCheck &check)
{
    QStringList lines;
    if (check.feeEarnerMissing)
        lines << check.feeEarnerLine;
    if (check.matterMissing)
        lines << check.matterLine;
    if (check.dateMissing)
        lines << kDateLine;
    // Text that is no number counts as a wrong week, just as an unreadable amount below counts as
    // a wrong value.
    const std::optional<int> week = wholeNumber(check.weekText);
    if (!week || *week <= 0 || *week > 53)
        lines << kWeekLine;
    const std::optional<Currency> amount =
        rt::IsNumeric(check.amountText) ? rt::parseCurrency(check.amountText) : std::optional<Currency>();
    if (!amount || *amount <= Currency())
        lines << kValueLine;
    return lines;
}

QString warningsText(const QStringList &lines)
{
    QString text = QStringLiteral("The following warnings occured :-\r\n\r\n");
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace timerec
