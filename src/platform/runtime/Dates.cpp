/*
 * Reads typed day-first dates, prints them, and supplies the current date that an entry without a
 * year falls back on. parseDate does the reading; IsDate and CDate are thin layers over it that
 * differ in how they report failure. The one shared state is the replaceable source of today, held
 * in an atomic pointer.
 */
#include "platform/runtime/Dates.h"

#include "platform/runtime/DecimalDigits.h"
#include "platform/runtime/Error.h"

#include <array>
#include <atomic>

namespace platform::runtime {

namespace {

constexpr std::array<const char16_t *, 12> FullMonths = {u"January",   u"February", u"March",    u"April",
                                                         u"May",       u"June",     u"July",     u"August",
                                                         u"September", u"October",  u"November", u"December"};

bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A full or three-letter English month name, any case.
int monthFromName(QStringView word)
{
    for (int m = 1; m <= 12; ++m) {
        const QStringView full(FullMonths[m - 1]);
        if (word.compare(full, Qt::CaseInsensitive) == 0 ||
            (word.size() == 3 && word.compare(full.left(3), Qt::CaseInsensitive) == 0))
            return m;
    }
    // 0 is no month, so the validity check in parseDate refuses the date.
    return 0;
}

struct Field
{
    // A view into the caller's text, valid only while that string lives.
    QStringView text;
    bool digits = false;
};

std::atomic<TodaySource> todaySource{nullptr};

} // namespace

void setTodaySource(TodaySource source)
{
    todaySource = source;
}

QDate today()
{
    // One load, so the pointer tested is the pointer called even if another thread replaces it in
    // between.
    const TodaySource source = todaySource;
    return source ? source() : QDate::currentDate();
}

QDate earliestDate()
{
    return QDate(1753, 1, 1);
}

bool isDateSet(QDate date)
{
    return date.isValid() && date != ZeroDate;
}

int widenYear(int twoDigitYear)
{
    return twoDigitYear < 30 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

std::optional<QDate> parseDate(const QString &text, DateFloor floor)
{
    const QStringView s = QStringView(text).trimmed();
    std::array<Field, 3> fields;
    int count = 0;
    qsizetype i = 0;
    // Each pass takes one run of digits or letters and then one separator: "5 Apr 24" yields 5,
    // Apr and 24.
    while (i < s.size()) {
        if (count == 3)
            return std::nullopt;
        const qsizetype start = i;
        const bool digits = detail::isAsciiDigit(s[i]);
        while (i < s.size() && (digits ? detail::isAsciiDigit(s[i]) : isLetter(s[i])))
            ++i;
        if (i == start)
            return std::nullopt;
        fields[count++] = {s.mid(start, i - start), digits};
        if (i == s.size())
            break;
        // One separator: a single "/", "-" or "." (blanks allowed around it), or a run of blanks.
        qsizetype j = i;
        while (j < s.size() && s[j] == u' ')
            ++j;
        if (j < s.size() && (s[j] == u'/' || s[j] == u'-' || s[j] == u'.')) {
            ++j;
            while (j < s.size() && s[j] == u' ')
                ++j;
        }
        // Text with no separator between fields, as in "5Apr", or with one left dangling, as in
        // "5/4/", is refused.
        if (j == i || j == s.size())
            return std::nullopt;
        i = j;
    }
    if (count < 2 || !fields[0].digits || (count == 3 && !fields[2].digits))
        return std::nullopt;
    if (fields[0].text.size() > 2 || (count == 3 && fields[2].text.size() > 4))
        return std::nullopt;

    const int day = fields[0].text.toInt();
    int month = 0;
    // A numeric month longer than two digits becomes 0, which the validity check refuses.
    if (fields[1].digits)
        month = fields[1].text.size() <= 2 ? fields[1].text.toInt() : 0;
    else
        month = monthFromName(fields[1].text);
    int year = count == 3 ? fields[2].text.toInt() : today().year();
    // The count of digits decides, not the value: "24" widens to 2024, but "0024" stays 24 and is
    // refused.
    if (count == 3 && fields[2].text.size() <= 2)
        year = widenYear(year);
    else if (year < 100)
        return std::nullopt; // the date type starts at the year 100

    // For 29 February typed without a year, this passes only when today's year is a leap year.
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    const QDate date(year, month, day);
    if (floor == DateFloor::From1753 && date < earliestDate())
        return std::nullopt;
    return date;
}

bool IsDate(const QString &text)
{
    return parseDate(text).has_value();
}

QDate CDate(const QString &text)
{
    const auto date = parseDate(text);
    if (!date)
        throw TypeMismatch();
    return *date;
}

QString CStr(QDate date)
{
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString MonthName(int month, bool abbreviate)
{
    if (month < 1 || month > 12)
        return QString();
    const QString full = QString::fromUtf16(FullMonths[month - 1]);
    return abbreviate ? full.left(3) : full;
}

} // namespace platform::runtime
