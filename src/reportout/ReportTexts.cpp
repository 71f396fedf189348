#include "reportout/ReportTexts.h"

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

QString written(platform::runtime::Currency amount, bool grouped)
{
    char buffer[40];
    char *end = buffer + sizeof buffer;
    char *p = writePence(end, amount, grouped);
    if (amount.isNegative())
        *--p = '-';
    return QString::fromLatin1(p, end - p);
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

QString moneyTextSided(platform::runtime::Currency amount, QLatin1StringView positive,
                       QLatin1StringView negative)
{
    char buffer[40];
    char *end = buffer + sizeof buffer;
    const char *p = writePence(end, amount, false);
    QString text = QString::fromLatin1(p, end - p);
    if (amount.isZero())
        text += QLatin1StringView("     ");
    else
        text += QLatin1Char(' ') + (amount.isNegative() ? negative : positive);
    return text;
}

QString dateText(QDate date, bool shortYear)
{
    if (!date.isValid())
        return QString();
    const int year = date.year();
    // Years outside four digits go the long way.
    if (year < 1000 || year > 9999)
        return date.toString(shortYear ? QStringLiteral("dd/MM/yy") : QStringLiteral("dd/MM/yyyy"));
    char text[10];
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
        return QString::fromLatin1(text, 8);
    }
    two(text + 6, year / 100);
    two(text + 8, year % 100);
    return QString::fromLatin1(text, 10);
}

} // namespace reportout
