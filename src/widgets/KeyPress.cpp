/*
 * Filters typed keys before a control sees them. An event filter turns a key press into a
 * character code, runs a handler on it under the error guard, then lets the key pass, swallows it
 * or sends another in its place. filterKeys installs a handler that takes the shared KeyPress and
 * picks the method for the box's filter, which may zero or change the code. The amount and percent
 * filters share one test, made on the box's text with the key added at its end.
 */
#include "widgets/KeyPress.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Error.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageBox.h"
#include "widgets/Controls.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace widgets {

using platform::runtime::Currency;

namespace {

// Holds a pointer rather than the object, so releaseShared can destroy the instance before static
// destruction; a later shared() would make a new one.
std::unique_ptr<KeyPress> &sharedInstance()
{
    static std::unique_ptr<KeyPress> instance;
    return instance;
}

QString keyText(int code)
{
    const char32_t c = static_cast<char32_t>(code);
    // Going through UCS-4 keeps a character beyond 16 bits whole, as a surrogate pair.
    return QString::fromUcs4(&c, 1);
}

bool isDigit(int code)
{
    // ASCII digits only; QChar::isDigit would also take the digits of other scripts.
    return code >= '0' && code <= '9';
}

void refuseWithBeep(int &KeyAscii)
{
    KeyAscii = 0;
    platform::ui::Beep();
}

enum class Bounds { Amount, PositiveAmount, Percent };

// 999999999.99 in ten-thousandths: 999999999.9901 is the first amount refused.
constexpr qint64 AmountLimit = 9999999999900;
constexpr qint64 PercentFloor = -999900; // -99.99

// An amount too large for money at all is as much out of bounds as one just past the limit.
std::optional<Currency> amountOf(const QString &text)
{
    try {
        return platform::runtime::parseCurrency(text);
    } catch (const platform::runtime::OverflowError &) {
        return std::nullopt;
    }
}

bool withinBounds(const QString &test, Bounds bounds)
{
    const std::optional<Currency> amount = amountOf(test);
    if (!amount)
        return false;
    const qint64 raw = amount->raw();
    switch (bounds) {
    case Bounds::Amount:
        return raw <= AmountLimit && raw >= -AmountLimit;
    case Bounds::PositiveAmount:
        return raw <= AmountLimit && raw >= 0;
    case Bounds::Percent:
        try {
            // The upper bound is a Single's: 99.999 itself passes, 99.9991 does not.
            if (platform::runtime::CSng(test) > 99.999f)
                return false;
        } catch (const platform::runtime::OverflowError &) {
            return false;
        }
        // Strict, unlike the amount bounds: -99.98 is -999800 and passes, -99.99 is -999900 and
        // does not.
        return raw > PercentFloor;
    }
    return false;
}

// The text as it would be with the key typed at its end, wherever the caret is: the check on leaving the
// box catches what this lets through.
void valueTest(int &KeyAscii, QString &CurrentValue, int SelLength, Bounds bounds)
{
    if (KeyAscii == 0)
        return;
    // A selection as long as the text means all of it is about to be replaced, so the key is
    // tested after a "0": typing 5 over a selected 123 tests "05", not "1235".
    if (CurrentValue.isEmpty() || CurrentValue.size() == SelLength)
        CurrentValue = QStringLiteral("0");
    // Swallowed without a beep, before the code could be added to the text under test.
    if (KeyAscii == KeyEnter || KeyAscii == KeyLineFeed) {
        KeyAscii = 0;
        return;
    }
    const QString test = CurrentValue + keyText(KeyAscii);
    if (!platform::runtime::IsNumeric(test)) {
        // Backspace is exempt because it takes a character away, so the text with its code added
        // says nothing about the result.
        if (KeyAscii != KeyBackspace)
            refuseWithBeep(KeyAscii);
        return;
    }
    // Out of bounds is refused silently, unlike a key that makes the text no number: with
    // 999999999 in the box, a further 9 tests 9999999999 and is dropped without a beep.
    if (!withinBounds(test, bounds))
        KeyAscii = 0;
}

} // namespace

KeyPress &KeyPress::shared()
{
    std::unique_ptr<KeyPress> &instance = sharedInstance();
    if (!instance)
        instance = std::make_unique<KeyPress>();
    return *instance;
}

void KeyPress::releaseShared()
{
    sharedInstance().reset();
}

void KeyPress::CurrencyPosNeg(int &KeyAscii, QString &CurrentValue, int SelLength) const
{
    valueTest(KeyAscii, CurrentValue, SelLength, Bounds::Amount);
}

void KeyPress::CurrencyOnly(int &KeyAscii, QString &CurrentValue, int SelLength) const
{
    valueTest(KeyAscii, CurrentValue, SelLength, Bounds::PositiveAmount);
}

void KeyPress::DateOnly(int &KeyAscii) const
{
    if (!isDigit(KeyAscii) && KeyAscii != '-' && KeyAscii != '/' && KeyAscii != KeyBackspace)
        refuseWithBeep(KeyAscii);
}

void KeyPress::NumberOnly(int &KeyAscii) const
{
    if (!isDigit(KeyAscii) && KeyAscii != KeyBackspace)
        refuseWithBeep(KeyAscii);
}

void KeyPress::CapsOnly(int &KeyAscii) const
{
    if (!isDigit(KeyAscii) && !(KeyAscii >= 'A' && KeyAscii <= 'Z') && KeyAscii != KeyBackspace)
        refuseWithBeep(KeyAscii);
}

void KeyPress::MakeCaps(int &KeyAscii) const
{
    if (KeyAscii >= 'a' && KeyAscii <= 'z')
        KeyAscii -= 32;
}

QString KeyPress::StripQuotes(QString &StripString) const
{
    for (QChar &c : StripString)
        if (c == QLatin1Char('\''))
            c = QLatin1Char(' ');
    return StripString;
}

void KeyPress::PercentOnly(int &KeyAscii, QString &CurrentValue, int SelLength) const
{
    valueTest(KeyAscii, CurrentValue, SelLength, Bounds::Percent);
}

namespace {

// The key code a key-press event would carry, or 0 for keys the event never sees.
int keyAsciiOf(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
    // Combinations with these modifiers get 0 below, apart from Ctrl+Enter, so shortcuts reach the
    // control without the handler running.
    const bool command = mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event.key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!command)
            return KeyEnter;
        // The keypad's Enter carries KeypadModifier, hence the two accepted forms; adding Shift or
        // Alt to Ctrl gives 0.
        return mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::KeypadModifier) ? KeyLineFeed
                                                                                                 : 0;
    }
    if (command)
        return 0;
    if (key == Qt::Key_Backspace)
        return KeyBackspace;
    // Counted in code points, so a surrogate pair is one character. Keys without text, control
    // characters such as Tab and Esc, and Delete (127) give 0.
    const QList<uint> chars = event.text().toUcs4();
    if (chars.size() != 1 || chars.front() < 32 || chars.front() == 127)
        return 0;
    return static_cast<int>(chars.front());
}

// The event of the key a handler typed instead.
QKeyEvent rewrittenKey(const QKeyEvent &original, int code)
{
    // The modifiers are adjusted to suit the new code: Enter loses Ctrl, line feed gains it, and a
    // character below 256 loses the command modifiers, so the control does not take it for a
    // shortcut. A character from 256 up keeps Key_unknown and is carried by its text alone.
    Qt::KeyboardModifiers mods = original.modifiers();
    int key = Qt::Key_unknown;
    QString text = keyText(code);
    if (code == KeyBackspace) {
        key = Qt::Key_Backspace;
    } else if (code == KeyEnter) {
        key = Qt::Key_Return;
        mods &= ~Qt::ControlModifier;
    } else if (code == KeyLineFeed) {
        key = Qt::Key_Return;
        mods |= Qt::ControlModifier;
    } else if (code < 256) {
        // Qt names a Latin-1 key by its capital.
        key = QChar(char16_t(code)).toUpper().unicode();
        mods &= ~(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    }
    return QKeyEvent(QEvent::KeyPress, key, mods, text, original.isAutoRepeat());
}

// The owner is the parent and deletes the hook, and Qt then takes it off the control's filters. If
// the control goes first, m_control becomes null.
class KeyPressHook : public QObject
{
public:
    KeyPressHook(QWidget *control, QObject *owner, std::function<void(int &)> handler)
        : QObject(owner), m_control(control), m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_retyping || watched != m_control || event->type() != QEvent::KeyPress)
            return false;
        const auto &keyEvent = *static_cast<QKeyEvent *>(event);
        const int original = keyAsciiOf(keyEvent);
        if (original == 0)
            return false;
        int key = original;
        // Cleared only once the handler has returned, so after an exception caught by the guard
        // the key is swallowed rather than let through unfiltered.
        bool failed = true;
        platform::ui::guarded(watched, [&] {
            m_handler(key);
            failed = false;
        });
        if (failed || key == 0)
            return true;
        // An unchanged key goes on as the original event, with nothing lost in rebuilding it.
        if (key == original)
            return false;
        QKeyEvent retyped = rewrittenKey(keyEvent, key);
        // sendEvent comes back through this filter; the flag lets the replacement reach the
        // control without the handler judging it a second time.
        m_retyping = true;
        QCoreApplication::sendEvent(watched, &retyped);
        m_retyping = false;
        return true;
    }

private:
    QPointer<QWidget> m_control;
    std::function<void(int &)> m_handler;
    bool m_retyping = false;
};

} // namespace

void onKeyPress(QWidget *control, QObject *context, std::function<void(int &KeyAscii)> handler)
{
    // The parent owns the hook, so no pointer is kept. A control may have several hooks, and Qt
    // runs the last one installed first.
    new KeyPressHook(control, context ? context : control, std::move(handler));
}

void filterKeys(QLineEdit *box, KeyFilter filter)
{
    switch (filter) {
    case KeyFilter::CurrencyPosNeg:
    case KeyFilter::CurrencyOnly:
        setBoxKind(box, BoxKind::Amount);
        break;
    case KeyFilter::DateOnly:
    case KeyFilter::NumberOnly:
    case KeyFilter::PercentOnly:
        setBoxKind(box, BoxKind::Digits);
        break;
    default:
        keepWideEnough(box);
        break;
    }
    onKeyPress(box, box, [box, filter](int &KeyAscii) {
        // Fetched at each key rather than captured, so the handler holds no reference that
        // releaseShared could leave dangling.
        KeyPress &kp = KeyPress::shared();
        QString current = box->text();
        const int selLength = static_cast<int>(box->selectedText().size());
        switch (filter) {
        case KeyFilter::CurrencyPosNeg:
            kp.CurrencyPosNeg(KeyAscii, current, selLength);
            break;
        case KeyFilter::CurrencyOnly:
            kp.CurrencyOnly(KeyAscii, current, selLength);
            break;
        case KeyFilter::DateOnly:
            kp.DateOnly(KeyAscii);
            break;
        case KeyFilter::NumberOnly:
            kp.NumberOnly(KeyAscii);
            break;
        case KeyFilter::CapsOnly:
            kp.CapsOnly(KeyAscii);
            break;
        case KeyFilter::MakeCaps:
            kp.MakeCaps(KeyAscii);
            break;
        case KeyFilter::MakeCapsCapsOnly:
            // The order matters: k (107) becomes K (75), which CapsOnly accepts, while CapsOnly
            // run first would refuse the small letter.
            kp.MakeCaps(KeyAscii);
            kp.CapsOnly(KeyAscii);
            break;
        case KeyFilter::PercentOnly:
            kp.PercentOnly(KeyAscii, current, selLength);
            break;
        }
    });
}

} // namespace widgets
