/*
 * Turns numbers, dates and times into text under a pattern or a named format. A number becomes
 * exact decimal digits plus flags for negative and zero; its format name, if it is one, is
 * resolved to a pattern, a section is picked by sign, and renderSection fills the placeholders.
 * Dates and times resolve their pattern separately and go to formatDateTime. Unknown names throw
 * before anything is rendered.
 */
#include "platform/runtime/Format.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/DecimalDigits.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace platform::runtime {

namespace {

using detail::Magnitude;

Magnitude fromUnsigned(quint64 mag, int scaleDigits)
{
    std::string s = std::to_string(mag);
    // Padding to one digit more than the scale keeps the integer part from being empty: 50 at
    // scale 4 becomes 00050, split as 0 and 0050.
    if (s.size() <= static_cast<std::size_t>(scaleDigits))
        s.insert(0, scaleDigits + 1 - s.size(), '0');
    return {s.substr(0, s.size() - scaleDigits), s.substr(s.size() - scaleDigits)};
}

quint64 magnitudeOf(qint64 v)
{
    // The negation is done unsigned, where the lowest qint64 also has a magnitude; negating it as
    // a signed value would overflow.
    return v < 0 ? 0 - static_cast<quint64>(v) : static_cast<quint64>(v);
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
        // Escapes and quotes stay in the section text because tokenize reads them again. Inside
        // quotes a backslash is an ordinary character, so it must not hide the closing quote.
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
            // Only the first point splits the number; a later one falls through to the last branch
            // and prints as text.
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
    // With no digit placeholder the section is plain wording and the number itself does not
    // appear: under "0;-0;nil" a zero prints as nil.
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
    // A comma asks for grouping only when it stands to the right of the first integer placeholder;
    // one before that is plain text.
    const bool grouping = leftmost >= 0 && std::any_of(firstPh, intTokens.end(),
                                                       [](const Token &t) { return t.kind == Kind::Comma; });
    const auto firstZero =
        std::find_if(intTokens.begin(), intTokens.end(), [](const Token &t) { return t.kind == Kind::Zero; });
    // The first 0 and the placeholders after it each force a digit: "#,##0" needs 1, "0##" needs
    // 3.
    const std::size_t minInt = std::count_if(firstZero, intTokens.end(), isPlaceholder);
    const std::size_t decimals = std::count_if(fracTokens.begin(), fracTokens.end(), isPlaceholder);

    // The shift must come before the rounding: 0.12345 under "0.00%" becomes 12.345 and then
    // 12.35%. Several percent signs still shift only once.
    if (std::any_of(tokens.begin(), tokens.end(), [](const Token &t) { return t.kind == Kind::Percent; }))
        mag.shiftLeft(2);
    // This also pads the fraction to exactly the wanted length, which the indexing of fracDigits
    // below relies on.
    mag.roundHalfAwayFromZero(decimals);
    // Leading zeros would be printed as digits. An integer part of 0 becomes empty here, so "#.00"
    // shows 0.5 as .50.
    mag.stripLeadingZeros();
    std::string digits = mag.intDigits;
    if (digits.size() < minInt)
        digits.insert(0, minInt - digits.size(), '0');

    // The integer part right to left: each placeholder takes one digit, the leftmost takes the rest.
    QString reversed;
    std::size_t left = digits.size();
    std::size_t emitted = 0;
    auto emitDigit = [&] {
        // Digits are counted, not pattern positions, so commas fall every three digits from the
        // point wherever the pattern put its own.
        if (grouping && emitted > 0 && emitted % 3 == 0)
            reversed += u',';
        reversed += QChar::fromLatin1(digits[--left]);
        ++emitted;
    };
    // With no placeholder to hold them, the integer digits go right beside the point and the
    // literals stay in front: 12.5 under "£.00" is £12.50.
    if (leftmost < 0)
        while (left > 0)
            emitDigit();
    for (long i = static_cast<long>(intTokens.size()) - 1; i >= 0; --i) {
        const Token &t = intTokens[i];
        if (isPlaceholder(t)) {
            // Under "00-00", 1234 puts 4 and 3 in the last two places, then the dash, then 2, and
            // the leftmost place takes all that remains: 12-34. In the same way 12345 gives
            // 123-45.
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
    // The point belongs to the pattern and prints even when "#" places leave no fraction digit
    // after it.
    out += u'.';
    // "#" places drop trailing zeros of the fraction.
    std::size_t keep = decimals;
    {
        std::size_t k = decimals;
        // Walks back from the last place and stops at a 0 placeholder or a digit other than 0: 1.5
        // under "0.0##" has the fraction 500 and keeps one place, giving 1.5.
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
            // Dropped places are counted too, while the literals between and after them still
            // print.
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
        // A separate negative section brings its own marking, so -5 under "0.00;(0.00)" is (5.00).
        // When the first section has to serve, the minus is added and "0.00" gives -5.00.
        if (sections.size() >= 2 && !sections[1].isEmpty())
            return renderSection(sections[1], mag, false);
        return renderSection(sections[0], mag, true);
    }
    return renderSection(sections[0], mag, false);
}

enum class NamedKind {
    Plain,   // as CStr shows it
    Pattern, // a number or date pattern
    YesNo,
    TrueFalse,
};

// One row of the table of names. The date rows are all of kind Pattern, and datePattern relies on
// that: it takes the pattern without looking at the kind.
struct NamedFormat
{
    const char16_t *name;
    bool forNumbers;
    NamedKind kind;
    const char16_t *pattern;
};

// The workstation's settings are fixed at those of a UK one: pounds with a leading minus, day-first dates,
// the 24-hour clock.
constexpr NamedFormat NamedFormats[] = {
    {u"General Number", true, NamedKind::Plain, u""},
    {u"Currency", true, NamedKind::Pattern, u"\"£\"#,##0.00"},
    {u"Fixed", true, NamedKind::Pattern, u"0.00"},
    {u"Standard", true, NamedKind::Pattern, u"#,##0.00"},
    {u"Percent", true, NamedKind::Pattern, u"0.00%"},
    {u"Yes/No", true, NamedKind::YesNo, u""},
    {u"True/False", true, NamedKind::TrueFalse, u""},
    {u"Short Date", false, NamedKind::Pattern, u"dd/mm/yyyy"},
    {u"Long Date", false, NamedKind::Pattern, u"dd mmmm yyyy"},
    {u"Medium Date", false, NamedKind::Pattern, u"dd-mmm-yy"},
    {u"Short Time", false, NamedKind::Pattern, u"hh:mm"},
    {u"Long Time", false, NamedKind::Pattern, u"hh:mm:ss"},
};

const NamedFormat *findNamed(const QString &pattern)
{
    for (const NamedFormat &f : NamedFormats)
        if (pattern.compare(QStringView(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Quoted and escaped characters are literal text, so they never make a pattern look like a name.
template <typename F> bool anyUnquoted(const QString &pattern, F &&take)
{
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') {
            const qsizetype close = pattern.indexOf(u'"', i + 1);
            i = close < 0 ? pattern.size() : close;
        } else if (c == u'\\') {
            ++i;
        } else if (take(c)) {
            return true;
        }
    }
    return false;
}

// A misspelt or unknown name must not come out as its own letters on a statement. A number pattern is taken
// for a name when, outside quotes, it has letters but no digit placeholder anywhere; "0.00 Dr" stays a
// pattern.
bool looksLikeNumberName(const QString &pattern)
{
    const bool placeholder = anyUnquoted(pattern, [](QChar c) { return c == u'0' || c == u'#'; });
    return !placeholder && anyUnquoted(pattern, isAsciiLetter);
}

// A date pattern may hold, outside quotes, no letter that is not one of its placeholders.
bool looksLikeDateName(const QString &pattern)
{
    return anyUnquoted(
        pattern, [](QChar c) { return isAsciiLetter(c) && !QStringLiteral("dmyhns").contains(c.toLower()); });
}

// The named format the pattern stands for, or nullptr for a pattern; refuses date names and unknown names.
const NamedFormat *numberName(const QString &pattern)
{
    const NamedFormat *named = findNamed(pattern);
    if ((named && !named->forNumbers) || (!named && looksLikeNumberName(pattern)))
        throw InvalidProcedureCall();
    return named;
}

QString formatNumberValue(const Magnitude &mag, bool negative, bool zero, const QString &pattern,
                          const QString &plain)
{
    if (pattern.isEmpty())
        return plain;
    const NamedFormat *named = numberName(pattern);
    if (!named)
        return formatNumber(mag, negative, zero, pattern);
    switch (named->kind) {
    case NamedKind::Plain:
        break;
    // Only zero or not zero matters here, so -1 and 0.5 are both Yes.
    case NamedKind::YesNo:
        return zero ? QStringLiteral("No") : QStringLiteral("Yes");
    case NamedKind::TrueFalse:
        return zero ? QStringLiteral("False") : QStringLiteral("True");
    case NamedKind::Pattern:
        return formatNumber(mag, negative, zero, QString::fromUtf16(named->pattern));
    }
    return plain;
}

template <typename T> QString formatFloating(T value, const QString &pattern, int significant, QString plain)
{
    // Digits can be taken only from a finite value, so infinities and NaN print in their plain
    // form under every accepted format.
    if (!std::isfinite(value)) {
        numberName(pattern); // an unknown name is refused all the same
        return plain;
    }
    return formatNumberValue(detail::decimalDigits(value, significant), value < 0, value == 0, pattern,
                             plain);
}

// The pattern a date pattern or date name stands for.
QString datePattern(const QString &pattern)
{
    // Names are looked up before the letter check, since "Short Date" holds letters that are no
    // placeholders and would be refused as a pattern.
    if (const NamedFormat *named = findNamed(pattern)) {
        if (named->forNumbers)
            throw InvalidProcedureCall();
        return QString::fromUtf16(named->pattern);
    }
    if (looksLikeDateName(pattern))
        throw InvalidProcedureCall();
    return pattern;
}

// A date and a time of day apart: a local QDateTime would consult the time-zone rules on every call.
QString formatDateTime(QDate d, QTime t, const QString &pattern);

} // namespace

QString Format(Currency value, const QString &pattern)
{
    // The raw count is split at four decimals, so money reaches the pattern without passing
    // through a double: raw 12345 becomes 1 and 2345.
    return formatNumberValue(fromUnsigned(magnitudeOf(value.raw()), 4), value.isNegative(), value.isZero(),
                             pattern, CStr(value));
}

QString Format(double value, const QString &pattern)
{
    return formatFloating(value, pattern, 15, CStr(value));
}

QString Format(float value, const QString &pattern)
{
    // Seven significant digits suit a float: 0.1f is formatted as 0.1, without the stray digits
    // that 15 would bring out.
    return formatFloating(value, pattern, 7, CStr(value));
}

QString Format(int value, const QString &pattern)
{
    return formatNumberValue(fromUnsigned(magnitudeOf(value), 0), value < 0, value == 0, pattern,
                             CStr(value));
}

QString Format(QDate value, const QString &pattern)
{
    // The pattern is resolved before the value is tested, so an unknown format throws even for a
    // null date.
    const QString resolved = datePattern(pattern);
    if (!value.isValid())
        return QString();
    return formatDateTime(value, QTime(0, 0), resolved);
}

QString Format(QTime value, const QString &pattern)
{
    const QString resolved = datePattern(pattern);
    if (!value.isValid())
        return QString();
    // A time alone is given day zero, so date placeholders in its pattern print 30/12/1899.
    return formatDateTime(ZeroDate, value, resolved);
}

QString Format(const QDateTime &value, const QString &pattern)
{
    const QString resolved = datePattern(pattern);
    if (!value.isValid())
        return QString();
    return formatDateTime(value.date(), value.time(), resolved);
}

namespace {

QString formatDateTime(QDate d, QTime t, const QString &pattern)
{
    auto two = [](int n) {
        if (n < 0 || n > 99)
            return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        const char16_t digits[2] = {char16_t(u'0' + n / 10 % 10), char16_t(u'0' + n % 10)};
        return QString(reinterpret_cast<const QChar *>(digits), 2);
    };
    static const char16_t *const Days[] = {u"Monday", u"Tuesday",  u"Wednesday", u"Thursday",
                                           u"Friday", u"Saturday", u"Sunday"};

    QString out;
    bool afterHour = false; // "mm" straight after an hour means minutes
    // Each pass takes a literal or a run of one repeated character, in any case, and the run's
    // length picks the form: for 5 April 2024, d is 5, dd is 05, ddd is Fri and dddd is Friday.
    // The date must be valid, since its weekday indexes the table above.
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        if (c == u'"') {
            const qsizetype close = pattern.indexOf(u'"', i + 1);
            const qsizetype stop = close < 0 ? pattern.size() : close;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            // Literals leave afterHour alone, so in hh"h"mm the mm still means minutes.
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
            // mm is minutes in "hh:mm" and in "mm:ss", but the month in "dd/mm/yyyy", where the
            // next letter is y. Three or more are always a month name.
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
            // Three or more letters give the full year and two give its last two digits; a single
            // y falls to the last branch and prints as itself.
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
        // Only letters change the flag, so the colon in "hh:mm" keeps it. In "hh:mm dd/mm" the
        // first mm clears it and the second is the month.
        if (lc.isLetter())
            afterHour = lc == u'h';
        i += run;
    }
    return out;
}

} // namespace

} // namespace platform::runtime
