#include "platform/runtime/Format.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace platform::runtime {

namespace {

// An unsigned decimal number as digit strings, so rounding and "%" shifting are exact.
struct Magnitude
{
    std::string intDigits;
    std::string fracDigits;

    void shiftLeft(std::size_t places)
    {
        if (fracDigits.size() < places)
            fracDigits.append(places - fracDigits.size(), '0');
        intDigits += fracDigits.substr(0, places);
        fracDigits.erase(0, places);
    }

    // Half away from zero, which on a magnitude is "five and above goes up".
    void round(std::size_t decimals)
    {
        if (fracDigits.size() <= decimals) {
            fracDigits.append(decimals - fracDigits.size(), '0');
            return;
        }
        const bool up = fracDigits[decimals] >= '5';
        fracDigits.resize(decimals);
        if (!up)
            return;
        std::string all = intDigits + fracDigits;
        std::size_t k = all.size();
        while (k > 0 && all[k - 1] == '9')
            all[--k] = '0';
        if (k == 0)
            all.insert(all.begin(), '1');
        else
            ++all[k - 1];
        intDigits = all.substr(0, all.size() - decimals);
        fracDigits = all.substr(all.size() - decimals);
    }

    void stripLeadingZeros()
    {
        const auto first = intDigits.find_first_not_of('0');
        intDigits.erase(0, first == std::string::npos ? intDigits.size() : first);
    }
};

Magnitude fromUnsigned(quint64 mag, int scaleDigits)
{
    std::string s = std::to_string(mag);
    if (s.size() <= static_cast<std::size_t>(scaleDigits))
        s.insert(0, scaleDigits + 1 - s.size(), '0');
    return {s.substr(0, s.size() - scaleDigits), s.substr(s.size() - scaleDigits)};
}

quint64 magnitudeOf(qint64 v)
{
    return v < 0 ? 0 - static_cast<quint64>(v) : static_cast<quint64>(v);
}

// The value rounded to the given number of significant digits, as the old run time shows it.
template <typename T> Magnitude fromFloating(T value, int significant)
{
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::abs(value), std::chars_format::scientific, significant - 1);
    const std::string text(buf, res.ptr);
    const auto e = text.find('e');
    std::string digits = text.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int exponent = std::stoi(text.substr(e + 1));
    const long point = exponent + 1L; // digits before the decimal point
    const long n = static_cast<long>(digits.size());
    if (point <= 0)
        return {std::string(), std::string(-point, '0') + digits};
    if (point >= n)
        return {digits + std::string(point - n, '0'), std::string()};
    return {digits.substr(0, point), digits.substr(point)};
}

enum class Kind {
    Zero,
    Hash,
    Point,
    Comma,
    Percent,
    Literal,
};

struct Token
{
    Kind kind;
    QString text;
};

// Splits at ";" outside quotes and escapes.
QStringList splitSections(const QString &pattern)
{
    QStringList sections(QString{});
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && !quoted && i + 1 < pattern.size()) {
            sections.last() += c;
            sections.last() += pattern[++i];
            continue;
        }
        if (c == u'"')
            quoted = !quoted;
        if (c == u';' && !quoted)
            sections.append(QString());
        else
            sections.last() += c;
    }
    return sections;
}

std::vector<Token> tokenize(const QString &section)
{
    std::vector<Token> tokens;
    bool pointSeen = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            const qsizetype close = section.indexOf(u'"', i + 1);
            const qsizetype stop = close < 0 ? section.size() : close;
            tokens.push_back({Kind::Literal, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'\\' && i + 1 < section.size()) {
            tokens.push_back({Kind::Literal, QString(section[++i])});
        } else if (c == u'0') {
            tokens.push_back({Kind::Zero, {}});
        } else if (c == u'#') {
            tokens.push_back({Kind::Hash, {}});
        } else if (c == u'.' && !pointSeen) {
            pointSeen = true;
            tokens.push_back({Kind::Point, {}});
        } else if (c == u',') {
            tokens.push_back({Kind::Comma, {}});
        } else if (c == u'%') {
            tokens.push_back({Kind::Percent, {}});
        } else {
            tokens.push_back({Kind::Literal, QString(c)});
        }
    }
    return tokens;
}

bool isPlaceholder(const Token &t)
{
    return t.kind == Kind::Zero || t.kind == Kind::Hash;
}

QString literalText(const Token &t)
{
    switch (t.kind) {
    case Kind::Zero:
        return QStringLiteral("0");
    case Kind::Hash:
        return QStringLiteral("#");
    case Kind::Point:
        return QStringLiteral(".");
    case Kind::Comma:
        return QStringLiteral(",");
    case Kind::Percent:
        return QStringLiteral("%");
    case Kind::Literal:
        break;
    }
    return t.text;
}

QString renderSection(const QString &section, Magnitude mag, bool withMinus)
{
    const std::vector<Token> tokens = tokenize(section);
    const QString sign = withMinus ? QStringLiteral("-") : QString();
    if (std::none_of(tokens.begin(), tokens.end(), isPlaceholder)) {
        QString out = sign;
        for (const Token &t : tokens)
            out += literalText(t);
        return out;
    }

    const auto pointIt =
        std::find_if(tokens.begin(), tokens.end(), [](const Token &t) { return t.kind == Kind::Point; });
    const std::vector<Token> intTokens(tokens.begin(), pointIt);
    const std::vector<Token> fracTokens(pointIt == tokens.end() ? tokens.end() : pointIt + 1, tokens.end());

    const auto firstPh = std::find_if(intTokens.begin(), intTokens.end(), isPlaceholder);
    const long leftmost = firstPh == intTokens.end() ? -1 : firstPh - intTokens.begin();
    const bool grouping = leftmost >= 0 && std::any_of(firstPh, intTokens.end(),
                                                       [](const Token &t) { return t.kind == Kind::Comma; });
    const auto firstZero =
        std::find_if(intTokens.begin(), intTokens.end(), [](const Token &t) { return t.kind == Kind::Zero; });
    const std::size_t minInt = std::count_if(firstZero, intTokens.end(), isPlaceholder);
    const std::size_t decimals = std::count_if(fracTokens.begin(), fracTokens.end(), isPlaceholder);

    if (std::any_of(tokens.begin(), tokens.end(), [](const Token &t) { return t.kind == Kind::Percent; }))
        mag.shiftLeft(2);
    mag.round(decimals);
    mag.stripLeadingZeros();
    std::string digits = mag.intDigits;
    if (digits.size() < minInt)
        digits.insert(0, minInt - digits.size(), '0');

    // The integer part right to left: each placeholder takes one digit, the leftmost takes the rest.
    QString reversed;
    std::size_t left = digits.size();
    std::size_t emitted = 0;
    auto emitDigit = [&] {
        if (grouping && emitted > 0 && emitted % 3 == 0)
            reversed += u',';
        reversed += QChar::fromLatin1(digits[--left]);
        ++emitted;
    };
    if (leftmost < 0)
        while (left > 0)
            emitDigit();
    for (long i = static_cast<long>(intTokens.size()) - 1; i >= 0; --i) {
        const Token &t = intTokens[i];
        if (isPlaceholder(t)) {
            if (i == leftmost)
                while (left > 0)
                    emitDigit();
            else if (left > 0)
                emitDigit();
        } else if (t.kind != Kind::Comma || i < leftmost) {
            const QString text = literalText(t);
            for (qsizetype k = text.size() - 1; k >= 0; --k)
                reversed += text[k];
        }
    }
    std::reverse(reversed.begin(), reversed.end());
    QString out = sign + reversed;

    if (pointIt == tokens.end())
        return out;
    out += u'.';
    // "#" places drop trailing zeros of the fraction.
    std::size_t keep = decimals;
    {
        std::size_t k = decimals;
        for (auto it = fracTokens.rbegin(); it != fracTokens.rend() && k > 0; ++it) {
            if (!isPlaceholder(*it))
                continue;
            if (it->kind != Kind::Hash || mag.fracDigits[k - 1] != '0')
                break;
            keep = --k;
        }
    }
    std::size_t next = 0;
    for (const Token &t : fracTokens) {
        if (isPlaceholder(t)) {
            if (next < keep)
                out += QChar::fromLatin1(mag.fracDigits[next]);
            ++next;
        } else if (t.kind != Kind::Comma) {
            out += literalText(t);
        }
    }
    return out;
}

// Picks the section for the sign of the value and renders it.
QString formatNumber(const Magnitude &mag, bool negative, bool zero, const QString &pattern)
{
    const QStringList sections = splitSections(pattern);
    if (zero && sections.size() >= 3 && !sections[2].isEmpty())
        return renderSection(sections[2], mag, false);
    if (negative && !zero) {
        if (sections.size() >= 2 && !sections[1].isEmpty())
            return renderSection(sections[1], mag, false);
        return renderSection(sections[0], mag, true);
    }
    return renderSection(sections[0], mag, false);
}

template <typename T> QString formatFloating(T value, const QString &pattern, int significant, QString plain)
{
    if (pattern.isEmpty() || !std::isfinite(value))
        return plain;
    return formatNumber(fromFloating(value, significant), value < 0, value == 0, pattern);
}

} // namespace

QString Format(Currency value, const QString &pattern)
{
    if (pattern.isEmpty())
        return CStr(value);
    return formatNumber(fromUnsigned(magnitudeOf(value.raw()), 4), value.isNegative(), value.isZero(),
                        pattern);
}

QString Format(double value, const QString &pattern)
{
    return formatFloating(value, pattern, 15, CStr(value));
}

QString Format(float value, const QString &pattern)
{
    return formatFloating(value, pattern, 7, CStr(value));
}

QString Format(qint64 value, const QString &pattern)
{
    if (pattern.isEmpty())
        return CStr(value);
    return formatNumber(fromUnsigned(magnitudeOf(value), 0), value < 0, value == 0, pattern);
}

QString Format(QDate value, const QString &pattern)
{
    if (!isDateSet(value))
        return QString();
    return Format(QDateTime(value, QTime(0, 0)), pattern);
}

QString Format(QTime value, const QString &pattern)
{
    if (!value.isValid())
        return QString();
    return Format(QDateTime(zeroDate(), value), pattern);
}

QString Format(const QDateTime &value, const QString &pattern)
{
    if (!value.isValid())
        return QString();
    const QDate d = value.date();
    const QTime t = value.time();
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    static const char16_t *const Days[] = {u"Monday", u"Tuesday",  u"Wednesday", u"Thursday",
                                           u"Friday", u"Saturday", u"Sunday"};

    QString out;
    bool afterHour = false; // "mm" straight after an hour means minutes
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        if (c == u'"') {
            const qsizetype close = pattern.indexOf(u'"', i + 1);
            const qsizetype stop = close < 0 ? pattern.size() : close;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == u'\\' && i + 1 < pattern.size()) {
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == lc)
            ++run;
        if (lc == u'd') {
            if (run == 1)
                out += QString::number(d.day());
            else if (run == 2)
                out += two(d.day());
            else if (run == 3)
                out += QString::fromUtf16(Days[d.dayOfWeek() - 1]).left(3);
            else
                out += QString::fromUtf16(Days[d.dayOfWeek() - 1]);
        } else if (lc == u'm') {
            // Minutes when an hour came before or seconds follow.
            qsizetype j = i + run;
            while (j < pattern.size() && !pattern[j].isLetter())
                ++j;
            const bool minutes =
                run <= 2 && (afterHour || (j < pattern.size() && pattern[j].toLower() == u's'));
            if (minutes)
                out += run == 1 ? QString::number(t.minute()) : two(t.minute());
            else if (run == 1)
                out += QString::number(d.month());
            else if (run == 2)
                out += two(d.month());
            else
                out += MonthName(d.month(), run == 3);
        } else if (lc == u'y' && run >= 2) {
            out +=
                run >= 3 ? QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')) : two(d.year() % 100);
        } else if (lc == u'h') {
            out += run == 1 ? QString::number(t.hour()) : two(t.hour());
        } else if (lc == u'n') {
            out += run == 1 ? QString::number(t.minute()) : two(t.minute());
        } else if (lc == u's') {
            out += run == 1 ? QString::number(t.second()) : two(t.second());
        } else {
            out += pattern.mid(i, run);
        }
        if (lc.isLetter())
            afterHour = lc == u'h';
        i += run;
    }
    return out;
}

} // namespace platform::runtime
