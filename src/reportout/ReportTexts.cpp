#include "reportout/ReportTexts.h"

#include "platform/runtime/Text.h"

#include <cstddef>
#include <cstring>

namespace reportout {

namespace {

// The amount rounded half away from zero to the penny, without its sign, written backwards from `end`;
// returns where it starts.
char *writePence(char *end, platform::runtime::Currency amount, bool grouped)
{
    const qint64 raw = amount.raw();
    const quint64 magnitude = raw < 0 ? 0 - static_cast<quint64>(raw) : static_cast<quint64>(raw);
    quint64 pence = magnitude / 100 + (magnitude % 100 >= 50 ? 1 : 0);
    char *p = end;
    *--p = static_cast<char>('0' + pence % 10);
    pence /= 10;
    *--p = static_cast<char>('0' + pence % 10);
    pence /= 10;
    *--p = '.';
    int digits = 0;
    do {
        if (grouped && digits > 0 && digits % 3 == 0)
            *--p = ',';
        *--p = static_cast<char>('0' + pence % 10);
        pence /= 10;
        ++digits;
    } while (pence > 0);
    return p;
}

// The amount's text in `buffer`, ending at its end; returns where it starts.
char *writeAmount(char (&buffer)[40], platform::runtime::Currency amount, bool grouped)
{
    char *p = writePence(buffer + sizeof buffer, amount, grouped);
    if (amount.isNegative())
        *--p = '-';
    return p;
}

QString written(platform::runtime::Currency amount, bool grouped)
{
    char buffer[40];
    const char *p = writeAmount(buffer, amount, grouped);
    return QString::fromLatin1(p, buffer + sizeof buffer - p);
}

// The date as dateText writes a year of four digits; false for another year.
bool writeDate(char (&text)[10], QDate date, bool shortYear)
{
    const int year = date.year();
    if (year < 1000 || year > 9999)
        return false;
    const auto two = [](char *at, int n) {
        at[0] = static_cast<char>('0' + n / 10);
        at[1] = static_cast<char>('0' + n % 10);
    };
    two(text, date.day());
    text[2] = '/';
    two(text + 3, date.month());
    text[5] = '/';
    if (shortYear) {
        two(text + 6, year % 100);
    } else {
        two(text + 6, year / 100);
        two(text + 8, year % 100);
    }
    return true;
}

} // namespace

QString moneyText(platform::runtime::Currency amount)
{
    return written(amount, false);
}

QString moneyTextGrouped(platform::runtime::Currency amount)
{
    return written(amount, true);
}

namespace {

// What follows a figure: blanks for nothing, else its side.
QLatin1StringView sideOf(platform::runtime::Currency amount, QLatin1StringView positive,
                         QLatin1StringView negative)
{
    return amount.isZero() ? QLatin1StringView("    ") : amount.isNegative() ? negative : positive;
}

// moneyTextSided's text in `buffer`, ending at `end`; nullptr for a side too long for the buffer.
template <std::size_t Size>
const char *writeSided(char (&buffer)[Size], const char *&end, platform::runtime::Currency amount,
                       QLatin1StringView positive, QLatin1StringView negative)
{
    // The side written after the figure in the same buffer: one string made, not three.
    const QLatin1StringView side = sideOf(amount, positive, negative);
    constexpr qsizetype Figure = 40;
    static_assert(Size > Figure + 1);
    if (side.size() > static_cast<qsizetype>(Size) - Figure - 1)
        return nullptr;
    char *at = buffer + Figure;
    const char *p = writePence(at, amount, false);
    *at++ = ' ';
    std::memcpy(at, side.data(), static_cast<std::size_t>(side.size()));
    end = at + side.size();
    return p;
}

constexpr std::size_t SidedBuffer = 40 + 1 + 32;

} // namespace

QString moneyTextSided(platform::runtime::Currency amount, QLatin1StringView positive,
                       QLatin1StringView negative)
{
    char buffer[SidedBuffer];
    const char *end = nullptr;
    if (const char *p = writeSided(buffer, end, amount, positive, negative))
        return QString::fromLatin1(p, end - p);
    char figure[40];
    const char *p = writePence(figure + sizeof figure, amount, false);
    return QString::fromLatin1(p, figure + sizeof figure - p) + QLatin1Char(' ') +
           sideOf(amount, positive, negative);
}

void setMoneyTextSided(QString &to, platform::runtime::Currency amount, QLatin1StringView positive,
                       QLatin1StringView negative)
{
    char buffer[SidedBuffer];
    const char *end = nullptr;
    if (const char *p = writeSided(buffer, end, amount, positive, negative))
        platform::runtime::assignLatin1(to, p, end - p);
    else
        to = moneyTextSided(amount, positive, negative);
}

QString dateText(QDate date, bool shortYear)
{
    if (!date.isValid())
        return QString();
    char text[10];
    // Years outside four digits go the long way.
    if (!writeDate(text, date, shortYear))
        return date.toString(shortYear ? QStringLiteral("dd/MM/yy") : QStringLiteral("dd/MM/yyyy"));
    return QString::fromLatin1(text, shortYear ? 8 : 10);
}

void setMoneyText(QString &to, platform::runtime::Currency amount)
{
    char buffer[40];
    const char *p = writeAmount(buffer, amount, false);
    platform::runtime::assignLatin1(to, p, buffer + sizeof buffer - p);
}

void setDateText(QString &to, QDate date, bool shortYear)
{
    char text[10];
    if (!date.isValid())
        to = QString();
    else if (writeDate(text, date, shortYear))
        platform::runtime::assignLatin1(to, text, shortYear ? 8 : 10);
    else
        to = dateText(date, shortYear);
}

} // namespace reportout
