// The key filters of the text boxes that take amounts, percentages, dates, numbers and codes, and the
// key-press event that hands them each key before the box sees it.
#pragma once

#include "platform/ui/ControlTypes.h"

#include <QString>

#include <functional>

class QObject;

namespace widgets {

// A key is its character code; 0 is no key. Setting KeyAscii to 0 swallows the key.
constexpr int KeyBackspace = 8;
constexpr int KeyLineFeed = 10;
constexpr int KeyEnter = 13;

// Stateless. The filters decide on the key and the box's current text alone and never touch the box; the
// value filters may change CurrentValue, so callers hand them a copy of the box's text.
class KeyPress
{
public:
    // The one instance every window shares, made on first use.
    static KeyPress &shared();
    // At the program's exit.
    static void releaseShared();

    // Leaves the text a number from -999999999.99 to 999999999.99.
    void CurrencyPosNeg(int &KeyAscii, QString &CurrentValue, int SelLength) const;
    // Leaves the text a number from 0 to 999999999.99.
    void CurrencyOnly(int &KeyAscii, QString &CurrentValue, int SelLength) const;
    // "0" to "9", "-", "/" and Backspace; anything else beeps.
    void DateOnly(int &KeyAscii) const;
    // "0" to "9" and Backspace; anything else beeps.
    void NumberOnly(int &KeyAscii) const;
    // "0" to "9", "A" to "Z" and Backspace; anything else beeps.
    void CapsOnly(int &KeyAscii) const;
    // "a" to "z" become capitals; nothing is refused.
    void MakeCaps(int &KeyAscii) const;
    // Every apostrophe becomes a blank, in the argument itself; returns the changed text.
    QString StripQuotes(QString &StripString) const;
    // Leaves the text a number above -99.99 and not above 99.999.
    void PercentOnly(int &KeyAscii, QString &CurrentValue, int SelLength) const;
};

// The key-press event of a control. The handler sees printable characters, Backspace, Enter and line feed
// (Ctrl+Enter) before the control does, never Delete, arrows, Tab, Esc or shortcuts such as paste. It may
// leave the key, swallow it (0) or type another character instead. The handler lives as long as context
// (the control itself when context is null); an exception it lets go goes to the error protocol and the
// key is swallowed.
void onKeyPress(QWidget *control, QObject *context, std::function<void(int &KeyAscii)> handler);

// The filters a text box can have: each filters the box's keys through the shared KeyPress with the
// box's text and selection length.
enum class KeyFilter {
    CurrencyPosNeg,
    CurrencyOnly,
    DateOnly,
    NumberOnly,
    CapsOnly,
    MakeCaps,
    MakeCapsCapsOnly, // letter fields that take capitals: MakeCaps, then CapsOnly
    PercentOnly,
};
void filterKeys(QLineEdit *box, KeyFilter filter);

} // namespace widgets
