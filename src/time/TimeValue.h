// The rules every time-entry window shares: an entry's value from the fee earner's charge rate and factor,
// its cost value and minutes, the week number, and the entry check's warnings. No window here: the time
// sheet, the single entry and the recorder all put their boxes' texts through these.
#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace timerec {

using platform::runtime::Currency;

// What a window keeps of the fee earner in its box.
struct FeeEarnerRates
{
    QString code;
    QString name;
    Currency cost;                  // per unit
    Currency charge;                // per unit
    std::array<float, 4> factors{}; // multipliers 1 to 4
    // Factor n (1 to 4); 0 for any other n.
    float factor(int n) const { return n >= 1 && n <= 4 ? factors[static_cast<size_t>(n - 1)] : 0.0f; }
};

// Charge x factor in double precision, to four decimals (halves to even).
Currency Time_Rate(Currency charge, float factor);
// Units x rate as the value label shows it: two decimals, halves away from zero. This, not the unrounded
// product, is what is checked and posted.
Currency Time_Value(int units, Currency rate);
QString Time_Value_Text(int units, Currency rate);
// Units x the fee earner's cost per unit, four decimals kept.
Currency Cost_Value(int units, Currency costPerUnit);
// Units x minutes per unit; none when it does not fit the data files' 16-bit minutes.
std::optional<int> Actual_Minutes(int units, int minutesPerUnit);

// The whole-number value of a box's text when it is numeric (halves to even), else none.
std::optional<int> wholeNumber(const QString &text);

// The multiplier box: a whole number 1 to 4.
bool Multiplier_Valid(const QString &text);
// The time sheet's week-number box: numeric, 1 to 53; an empty box is refused.
bool Sheet_Week_Valid(const QString &text);
// The single-entry windows' week-number box on leaving: a numeric 0 becomes "1" (in the text given); a
// numeric 1 to 53 and an empty box pass.
bool Entry_Week_Valid(QString &text);

// The caption's unit part: "(1 Unit = 6min)".
QString unitCaption(int minutesPerUnit);

// The entry check's lines, in order, each begun with its blanks and ended by CR LF. Which lines a window
// gives differs a little: feeEarnerLine is the single entry's own first line (empty: not asked), and
// matterLine is the window's wording of the matter line.
struct EntryCheck
{
    QString feeEarnerLine;
    bool feeEarnerMissing = false;
    QString matterLine;
    bool matterMissing = false;
    bool dateMissing = false;
    QString weekText;   // as it stands after the window's default
    QString amountText; // as it stands after the window's default
};
QStringList entryWarnings(const EntryCheck &check);
// "The following warnings occured :-" and the lines, as the windows show them.
QString warningsText(const QStringList &lines);

inline const QString kValueLine = QStringLiteral("     Invalid value, must be greater then zero.");
inline const QString kWeekLine =
    QStringLiteral("     Invalid week number, must be greater then zero and less then 53.");
inline const QString kDateLine = QStringLiteral("     You have not entered a transaction date.");

} // namespace timerec
