/*
 * Checks the filters that decide, key by key, what may be typed into a box. The first tests run
 * tables of cases straight through the shared KeyPress object, where a filter answers by changing
 * the key it was given: 0 refuses it, another character replaces it. The later tests attach a
 * handler or filter to a QLineEdit in a shown window and send key events, to see which keys reach
 * the filter and what the box then holds. Beeps are counted by a MessageScript, since some
 * refusals are silent and others are not.
 */
#include "widgets/KeyPress.h"
#include "platform/runtime/LocaleScope.h"
#include "support/MessageScript.h"
#include "support/WidgetDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using testsupport::MessageScript;
using widgets::KeyFilter;
using widgets::KeyPress;

constexpr int Bs = widgets::KeyBackspace;
constexpr int Lf = widgets::KeyLineFeed;
constexpr int Cr = widgets::KeyEnter;
constexpr int Refused = 0;

enum class ValueFilter { CurrencyPosNeg, CurrencyOnly, PercentOnly };

const char *nameOf(ValueFilter f)
{
    switch (f) {
    case ValueFilter::CurrencyPosNeg:
        return "CurrencyPosNeg";
    case ValueFilter::CurrencyOnly:
        return "CurrencyOnly";
    case ValueFilter::PercentOnly:
        return "PercentOnly";
    }
    return "?";
}

struct ValueCase
{
    ValueFilter filter;
    const char *text;
    int selLength;
    int key;
    int keyAfter; // the key itself: passed; Refused: swallowed
    bool beep;
};

// The box's text and selection, the key typed, and what the filter makes of it. The key is always tested
// at the end of the text, so the caret never matters; a partial selection does not either.
const ValueCase valueCases[] = {
    // Amounts either side of zero: 999999999.99 is the limit, read as four-decimal money.
    {ValueFilter::CurrencyPosNeg, "999999999.99", 0, '9', Refused, false},
    {ValueFilter::CurrencyPosNeg, "999999999", 0, '1', Refused, false},
    {ValueFilter::CurrencyPosNeg, "99999999", 0, '9', '9', false},
    {ValueFilter::CurrencyPosNeg, "999999999.9", 0, '9', '9', false},
    {ValueFilter::CurrencyPosNeg, "999999999.990", 0, '1', Refused, false},
    {ValueFilter::CurrencyPosNeg, "999999999.9900", 0, '4', '4', false},
    {ValueFilter::CurrencyPosNeg, "999999999.9900", 0, '5', '5', false}, // half to even: .9900
    {ValueFilter::CurrencyPosNeg, "999999999.9900", 0, '6', Refused, false},
    {ValueFilter::CurrencyPosNeg, "-999999999.99", 0, '1', Refused, false},
    {ValueFilter::CurrencyPosNeg, "-999999999.9", 0, '9', '9', false},
    {ValueFilter::CurrencyPosNeg, "", 0, '-', '-', false}, // "0-" has a trailing sign
    {ValueFilter::CurrencyPosNeg, "-", 0, '5', '5', false},
    {ValueFilter::CurrencyPosNeg, "123", 3, '5', '5', false},
    {ValueFilter::CurrencyPosNeg, "999999999.99", 12, '9', '9', false},
    {ValueFilter::CurrencyPosNeg, "999999999.99", 1, '9', Refused, false},
    {ValueFilter::CurrencyPosNeg, "12", 0, 'a', Refused, true},
    {ValueFilter::CurrencyPosNeg, "12", 0, 'e', Refused, true}, // no exponents
    {ValueFilter::CurrencyPosNeg, "1", 0, '.', '.', false},
    {ValueFilter::CurrencyPosNeg, "1.", 0, '.', Refused, true},
    {ValueFilter::CurrencyPosNeg, "12", 0, ' ', ' ', false}, // blanks around a number still read
    {ValueFilter::CurrencyPosNeg, "12", 0, Bs, Bs, false},
    {ValueFilter::CurrencyPosNeg, "999999999.99", 0, Bs, Bs, false},
    {ValueFilter::CurrencyPosNeg, "abc", 0, Bs, Bs, false},
    {ValueFilter::CurrencyPosNeg, "12", 0, Cr, Refused, false},
    {ValueFilter::CurrencyPosNeg, "12", 0, Lf, Refused, false},
    {ValueFilter::CurrencyPosNeg, "99999999999999999999", 0, '9', Refused, false}, // beyond money at all
    // Amounts from zero up.
    {ValueFilter::CurrencyOnly, "", 0, '-', '-', false},
    {ValueFilter::CurrencyOnly, "-", 0, '5', Refused, false},
    {ValueFilter::CurrencyOnly, "999999999.99", 0, '9', Refused, false},
    {ValueFilter::CurrencyOnly, "999999999.9", 0, '9', '9', false},
    {ValueFilter::CurrencyOnly, "999999999.99", 12, '7', '7', false},
    {ValueFilter::CurrencyOnly, "1", 0, '9', '9', false},
    {ValueFilter::CurrencyOnly, "5", 0, 'x', Refused, true},
    {ValueFilter::CurrencyOnly, "5", 0, Bs, Bs, false},
    {ValueFilter::CurrencyOnly, "", 0, Cr, Refused, false},
    // Percentages: not above 99.999 as a Single, above -99.99 as money.
    {ValueFilter::PercentOnly, "99.99", 0, '9', '9', false},
    {ValueFilter::PercentOnly, "99.999", 0, '1', Refused, false},
    {ValueFilter::PercentOnly, "10", 0, '0', Refused, false},
    {ValueFilter::PercentOnly, "99.9", 0, '9', '9', false},
    {ValueFilter::PercentOnly, "99.99", 0, '1', '1', false}, // 99.991, whatever the caret
    {ValueFilter::PercentOnly, "-99.989", 0, '9', '9', false},
    {ValueFilter::PercentOnly, "-99.9", 0, '9', Refused, false},
    {ValueFilter::PercentOnly, "-99.98", 0, '9', '9', false},
    {ValueFilter::PercentOnly, "-99.9899", 0, '9', Refused, false}, // -99.98999 is -99.99 as money
    {ValueFilter::PercentOnly, "", 0, '-', '-', false},
    {ValueFilter::PercentOnly, "99.999", 6, '5', '5', false},
    {ValueFilter::PercentOnly, "12", 0, 'a', Refused, true},
    {ValueFilter::PercentOnly, "12", 0, Bs, Bs, false},
    {ValueFilter::PercentOnly, "12", 0, Cr, Refused, false},
    {ValueFilter::PercentOnly, "12", 0, Lf, Refused, false},
};

// Key and text go by reference because the filters answer by changing them: the key to 0 when it
// is refused, the text to "0" when it is empty or wholly selected.
void runValueFilter(ValueFilter f, int &key, QString &current, int selLength)
{
    const KeyPress &kp = KeyPress::shared();
    switch (f) {
    case ValueFilter::CurrencyPosNeg:
        kp.CurrencyPosNeg(key, current, selLength);
        break;
    case ValueFilter::CurrencyOnly:
        kp.CurrencyOnly(key, current, selLength);
        break;
    case ValueFilter::PercentOnly:
        kp.PercentOnly(key, current, selLength);
        break;
    }
}

// The key is added to the text and the result is judged. 999999999.9900 with 6 reads as .99006,
// which rounds to .9901 and is over the limit, while with 4 it rounds back to .9900. 10 with 0
// makes 100, above 99.999. A number out of range is refused in silence; a character that spoils
// the number beeps.
TEST(KeyPress, ValueFiltersTestTheTextWithTheKeyAtItsEnd)
{
    testlocale::underEachLocale([] {
        for (const ValueCase &c : valueCases) {
            SCOPED_TRACE(std::string(nameOf(c.filter)) + " \"" + c.text + "\" sel " +
                         std::to_string(c.selLength) + " key " + std::to_string(c.key));
            MessageScript script;
            QString current = QString::fromLatin1(c.text);
            int key = c.key;
            runValueFilter(c.filter, key, current, c.selLength);
            EXPECT_EQ(key, c.keyAfter);
            EXPECT_EQ(script.beeps(), c.beep ? 1 : 0);
            // An empty or wholly selected text is tested as "0"; the change stays in the caller's copy.
            const bool replaced = c.text[0] == '\0' || int(qstrlen(c.text)) == c.selLength;
            // The replacement happens whatever becomes of the key: Enter in an empty CurrencyOnly
            // box is refused, and the text still comes back as "0".
            EXPECT_EQ(current, replaced ? QStringLiteral("0") : QString::fromLatin1(c.text));
        }
    });
}

// These filters look at the character alone, so their cases carry no text or selection. The last
// value is not a method of its own but two filters run in turn.
enum class CharFilter { DateOnly, NumberOnly, CapsOnly, MakeCaps, MakeCapsCapsOnly };

struct CharCase
{
    CharFilter filter;
    int key;
    int keyAfter;
    bool beep;
};

// The ends of the letter ranges are tested through their neighbours: @ comes just before A, [ just
// after Z and { just after z. Enter beeps in DateOnly, NumberOnly and CapsOnly, where the value
// filters swallow it in silence, and MakeCaps lets it through.
const CharCase charCases[] = {
    {CharFilter::DateOnly, '0', '0', false},
    {CharFilter::DateOnly, '9', '9', false},
    {CharFilter::DateOnly, '-', '-', false},
    {CharFilter::DateOnly, '/', '/', false},
    {CharFilter::DateOnly, Bs, Bs, false},
    {CharFilter::DateOnly, '.', Refused, true},
    {CharFilter::DateOnly, ' ', Refused, true},
    {CharFilter::DateOnly, 'a', Refused, true},
    {CharFilter::DateOnly, Cr, Refused, true},
    {CharFilter::DateOnly, Lf, Refused, true},

    {CharFilter::NumberOnly, '5', '5', false},
    {CharFilter::NumberOnly, Bs, Bs, false},
    {CharFilter::NumberOnly, '-', Refused, true},
    {CharFilter::NumberOnly, '/', Refused, true},
    {CharFilter::NumberOnly, 'A', Refused, true},
    {CharFilter::NumberOnly, Cr, Refused, true},

    {CharFilter::CapsOnly, 'A', 'A', false},
    {CharFilter::CapsOnly, 'Z', 'Z', false},
    {CharFilter::CapsOnly, '0', '0', false},
    {CharFilter::CapsOnly, Bs, Bs, false},
    {CharFilter::CapsOnly, 'a', Refused, true},
    {CharFilter::CapsOnly, '-', Refused, true},
    {CharFilter::CapsOnly, ' ', Refused, true},
    {CharFilter::CapsOnly, '@', Refused, true},
    {CharFilter::CapsOnly, '[', Refused, true},
    {CharFilter::CapsOnly, Cr, Refused, true},

    {CharFilter::MakeCaps, 'q', 'Q', false},
    {CharFilter::MakeCaps, 'a', 'A', false},
    {CharFilter::MakeCaps, 'z', 'Z', false},
    {CharFilter::MakeCaps, 'Q', 'Q', false},
    {CharFilter::MakeCaps, '7', '7', false},
    {CharFilter::MakeCaps, '-', '-', false},
    {CharFilter::MakeCaps, '{', '{', false},
    {CharFilter::MakeCaps, Cr, Cr, false},

    {CharFilter::MakeCapsCapsOnly, 'q', 'Q', false},
    {CharFilter::MakeCapsCapsOnly, '7', '7', false},
    {CharFilter::MakeCapsCapsOnly, '-', Refused, true},
};

TEST(KeyPress, CharacterFiltersPassTheirCharactersAndBeepAtTheRest)
{
    const KeyPress &kp = KeyPress::shared();
    for (const CharCase &c : charCases) {
        SCOPED_TRACE("filter " + std::to_string(int(c.filter)) + " key " + std::to_string(c.key));
        MessageScript script;
        int key = c.key;
        switch (c.filter) {
        case CharFilter::DateOnly:
            kp.DateOnly(key);
            break;
        case CharFilter::NumberOnly:
            kp.NumberOnly(key);
            break;
        case CharFilter::CapsOnly:
            kp.CapsOnly(key);
            break;
        case CharFilter::MakeCaps:
            kp.MakeCaps(key);
            break;
        case CharFilter::MakeCapsCapsOnly:
            // MakeCaps has to come first: CapsOnly refuses lower case, so in the other order q
            // would beep and be lost instead of becoming Q. A hyphen passes MakeCaps unchanged and
            // is then refused, which gives one beep.
            kp.MakeCaps(key);
            kp.CapsOnly(key);
            break;
        }
        EXPECT_EQ(key, c.keyAfter);
        EXPECT_EQ(script.beeps(), c.beep ? 1 : 0);
    }
}

// Each apostrophe becomes one blank, so the length is kept and two apostrophes give two blanks.
// The caller's own string is changed as well as returned, so the original text is gone after the
// call.
TEST(KeyPress, StripQuotesBlanksApostrophesInTheArgumentItself)
{
    const struct
    {
        const char *text;
        const char *stripped;
    } cases[] = {{"AB'CD", "AB CD"}, {"''", "  "}, {"O'Neill's", "O Neill s"}, {"", ""}, {"plain", "plain"}};
    for (const auto &c : cases) {
        QString text = QString::fromLatin1(c.text);
        const QString returned = KeyPress::shared().StripQuotes(text);
        EXPECT_EQ(text, QString::fromLatin1(c.stripped)) << c.text;
        EXPECT_EQ(returned, text) << c.text;
    }
}

// A box in a window on the offscreen screen, typed into with real key events.
class KeyPressBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { freshBox(); }

    // Assigning the new window deletes the old one together with its two boxes, so both pointers
    // are set again right after. A filter put on the old box goes with it, which lets a test start
    // over for each locale without stacking filters.
    void freshBox()
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        box = new QLineEdit(window.get());
        other = new QLineEdit(window.get());
        layout->addWidget(box);
        layout->addWidget(other);
        ASSERT_TRUE(testsupport::showActive(window.get()));
        box->setFocus();
    }

    // Sets the text without key events, so the filter has no say and a text it would refuse can be
    // put in. The caret is placed last because setText moves it to the end.
    void type(const QString &text, int caret)
    {
        box->setText(text);
        box->setCursorPosition(caret);
    }

    MessageScript script;
    std::unique_ptr<QWidget> window;
    QLineEdit *box = nullptr;
    QLineEdit *other = nullptr;
};

// Fourteen keys are typed and six reach the handler: two letters, backspace, both Enter keys as
// carriage return, and Ctrl with Return as line feed. Delete, Left, Home, Escape, F2 and Ctrl with
// a letter pass it by, so copy, paste and select all stay outside any filter attached this way.
TEST_F(KeyPressBoxTest, HandlerSeesCharactersBackspaceAndEnterOnly)
{
    std::vector<int> seen;
    widgets::onKeyPress(box, nullptr, [&](int &KeyAscii) { seen.push_back(KeyAscii); });
    type(QStringLiteral("abc"), 3);

    QTest::keyClick(box, Qt::Key_A);
    QTest::keyClick(box, 'A', Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_Left);
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Escape);
    QTest::keyClick(box, Qt::Key_F2);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);

    EXPECT_EQ(seen, (std::vector<int>{'a', 'A', Bs, Cr, Cr, Lf}));
}

TEST_F(KeyPressBoxTest, AmountBoxRefusesBeforeTheBoxSeesTheKey)
{
    testlocale::underEachLocale([&] {
        freshBox();
        widgets::filterKeys(box, KeyFilter::CurrencyOnly);
        QSignalSpy entered(box, &QLineEdit::returnPressed);
        // The script lasts for the whole test while the box is replaced for each locale, so its
        // count is cleared here to keep the exact numbers below true on each round.
        script.clearRecord();

        type(QString(), 0);
        QTest::keyClicks(box, QStringLiteral("12a3.5"));
        EXPECT_EQ(box->text(), QStringLiteral("123.5"));
        EXPECT_EQ(script.beeps(), 1);

        QTest::keyClick(box, Qt::Key_Return); // swallowed silently: the box never hears it
        EXPECT_EQ(entered.count(), 0);
        EXPECT_EQ(script.beeps(), 1);

        type(QStringLiteral("999999999.99"), 12);
        QTest::keyClick(box, Qt::Key_9);
        EXPECT_EQ(box->text(), QStringLiteral("999999999.99"));
        box->selectAll();
        // With everything selected the old text no longer counts: the filter tests 07, and the box
        // puts the 7 in place of the selection.
        QTest::keyClick(box, Qt::Key_7);
        EXPECT_EQ(box->text(), QStringLiteral("7"));

        // Caret before the 1: 9 is tested as 19 and lands in front.
        type(QStringLiteral("1"), 0);
        QTest::keyClick(box, Qt::Key_9);
        EXPECT_EQ(box->text(), QStringLiteral("91"));
        EXPECT_EQ(script.beeps(), 1);

        // Delete and arrows are the box's own.
        QTest::keyClick(box, Qt::Key_Left);
        // After the 9 went in at the front the caret stands behind it. Left takes it back to the
        // start, and Delete removes the 9 and leaves the 1.
        QTest::keyClick(box, Qt::Key_Delete);
        EXPECT_EQ(box->text(), QStringLiteral("1"));
    });
}

TEST_F(KeyPressBoxTest, PercentBoxTestsTheKeyAtTheEndWhateverTheCaret)
{
    widgets::filterKeys(box, KeyFilter::PercentOnly);
    // 99.99 with the caret in front: 1 is tested as 99.991, so the box takes it and shows 199.99.
    type(QStringLiteral("99.99"), 0);
    QTest::keyClick(box, Qt::Key_1);
    EXPECT_EQ(box->text(), QStringLiteral("199.99"));

    type(QStringLiteral("99.999"), 6);
    // 99.9991 is above 99.999, so the key is dropped, without a beep because the text is still a
    // number.
    QTest::keyClick(box, Qt::Key_1);
    EXPECT_EQ(box->text(), QStringLiteral("99.999"));
    EXPECT_EQ(script.beeps(), 0);
}

// A filter can swap a key as well as stop it: the box receives A when a is typed. The hyphen gives
// the only beep, and typing goes on with C and 1.
TEST_F(KeyPressBoxTest, CapitalsBoxRewritesLettersAndBeepsAtTheRest)
{
    widgets::filterKeys(box, KeyFilter::MakeCapsCapsOnly);
    QTest::keyClicks(box, QStringLiteral("ab-c1"));
    EXPECT_EQ(box->text(), QStringLiteral("ABC1"));
    EXPECT_EQ(script.beeps(), 1);
}

// Slash and hyphen can be mixed because single characters are checked, not whether they form a
// date. The x gives the first beep and Enter the second, while Delete does not go through the
// filter and simply removes the leading 1.
TEST_F(KeyPressBoxTest, DateBoxKeepsBackspaceAndDeleteAndBeepsAtEnter)
{
    widgets::filterKeys(box, KeyFilter::DateOnly);
    QTest::keyClicks(box, QStringLiteral("12/06-2026x"));
    EXPECT_EQ(box->text(), QStringLiteral("12/06-2026"));
    EXPECT_EQ(script.beeps(), 1);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("12/06-202"));
    box->setCursorPosition(0);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), QStringLiteral("2/06-202"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(script.beeps(), 2);
}

// Ctrl+V does not count as a character for the handler, so a number box takes letters and an
// apostrophe this way without a beep. Code that reads the box cannot rely on the filter having
// seen its text.
TEST_F(KeyPressBoxTest, PasteBypassesTheFilter)
{
    widgets::filterKeys(box, KeyFilter::NumberOnly);
    QApplication::clipboard()->setText(QStringLiteral("ab'c"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("ab'c"));
    EXPECT_EQ(script.beeps(), 0);
}

} // namespace
