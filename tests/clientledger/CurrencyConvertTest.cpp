// The currency converter as the payments window opens it: the practice's rate both ways, what it writes
// back into the window's boxes and where the focus goes, and the rates it refuses.
#include "BatchWindowFixture.h"

#include "clientledger/windows/frmClientPayments.h"
#include "posting/windows/frmCurrencyConvert.h"

#include <QDir>

namespace {

using clientledger::frmClientPayments;
using clientledgertest::BatchWindowTest;
using platform::runtime::Currency;
using posting::Convert_To_Base;
using posting::frmCurrencyConvert;
using postingtest::kM1;
using testsupport::MsgResult;

// Currency counts ten-thousandths, so a cent is 100 raw units: cents(8500) is 850000 raw, or
// 85.00.
Currency cents(qint64 c)
{
    return Currency::fromRaw(c * 100);
}

TEST(ConvertToBase, TheRateMultipliesIntoPoundsAndDividesIntoEurosAndNothingConvertsAtZero)
{
    // Base 1 multiplies (100.00 at 0.85 gives 85.00) and base 2 divides (85.00 gives 100.00). The
    // float 0.85f lies slightly above 0.85, so the division comes out just under 100.00 and the
    // exact comparison holds only if the result is rounded, not cut off. A rate of zero or below
    // gives no value, in either direction.
    const struct
    {
        qint64 amount;
        int base;
        float rate;
        std::optional<qint64> expected;
    } cases[] = {
        {10000, 1, 0.85f, 8500}, {2100, 1, 0.85f, 1785},         {8500, 2, 0.85f, 10000},
        {1785, 2, 0.85f, 2100},  {10000, 2, 0.0f, std::nullopt}, {10000, 1, -0.5f, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        const std::optional<Currency> got = Convert_To_Base(cents(c.amount), c.base, c.rate);
        // Must be fatal: the comparison below reads the expected value, which the refused rows
        // don't have.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(*got, cents(*c.expected));
        }
    }
}

// Drives the converter from a payments window, the way a user reaches it. The practice's currency
// and rate are globals that each test sets before it opens the windows.
class CurrencyConvertTest : public BatchWindowTest
{
protected:
    // The click returns with the converter still open, so it is looked up among the loaded forms
    // and made active before anything is typed into it.
    frmCurrencyConvert &convert(frmClientPayments &w)
    {
        testsupport::click(w.cmdConvert);
        frmCurrencyConvert *c = platform::ui::Forms::find<frmCurrencyConvert>();
        EXPECT_TRUE(c);
        EXPECT_TRUE(testsupport::showActive(c));
        return *c;
    }
    // Moves from box to box through the validation, so that each box's check on leaving runs.
    // Ending on the button means the VAT box has been left too and the total is up to date.
    static void type(frmCurrencyConvert &c, const QString &amount, const QString &vat)
    {
        c.validation()->setFocusTo(c.txtTransGross);
        c.txtTransGross->setText(amount);
        c.validation()->setFocusTo(c.txtTransVat);
        c.txtTransVat->setText(vat);
        c.validation()->setFocusTo(c.cmdReturn);
    }
};

TEST_F(CurrencyConvertTest, EurosTypedIntoAPoundsPracticeComeBackConvertedWithTheVatCode)
{
    common::BaseCurrency = 1;
    common::CurrencyRate = 0.85f;
    addMatter(kM1);
    frmClientPayments &w = openWindow<frmClientPayments>();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    frmCurrencyConvert &c = convert(w);
    EXPECT_EQ(c.windowTitle(), QStringLiteral("Enter Euro Amount"));
    EXPECT_EQ(c.labAmount->text(), QStringLiteral("Gross"));
    EXPECT_EQ(c.labTotal->text(), QStringLiteral("Net"));
    type(c, QStringLiteral("100.00"), QStringLiteral("21.00"));
    // The converter's own figures stay in the currency typed: 100.00 less 21.00. Conversion
    // happens on the return to the payments window.
    EXPECT_EQ(c.labTransNet->text(), QStringLiteral("79.00"));
    // Saves a picture only when the environment variable names a folder; no check depends on it.
    if (const QString shots = qEnvironmentVariable("TOLVANE_SHOTS"); !shots.isEmpty())
        c.grab().save(QDir(shots).filePath(QStringLiteral("converter.png")));
    testsupport::click(c.cmdReturn);
    EXPECT_FALSE(platform::ui::Forms::isLoaded<frmCurrencyConvert>());
    // 100.00 and 21.00 are each multiplied by 0.85. The VAT code arrives as well, though it was
    // never typed.
    EXPECT_EQ(w.txtTransGross->text(), QStringLiteral("85.00"));
    EXPECT_EQ(w.txtTransVat->text(), QStringLiteral("17.85"));
    EXPECT_EQ(w.txtVatCode->text(), QStringLiteral("1"));
    EXPECT_EQ(w.focusWidget(), w.txtTransVat);
}

TEST_F(CurrencyConvertTest, PoundsTypedIntoAEuroPracticeAreDividedByTheRate)
{
    common::BaseCurrency = 2;
    common::CurrencyRate = 0.85f;
    frmClientPayments &w = openWindow<frmClientPayments>();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    // Switches the payments window to net amounts before the converter opens, which then asks for
    // a net and adds the VAT to it: 85.00 and 17.85 make 102.85.
    testsupport::click(w.chkCalculationType);
    frmCurrencyConvert &c = convert(w);
    EXPECT_EQ(c.windowTitle(), QStringLiteral("Enter Pound Amount"));
    EXPECT_EQ(c.labAmount->text(), QStringLiteral("Net"));
    type(c, QStringLiteral("85.00"), QStringLiteral("17.85"));
    EXPECT_EQ(c.labTransNet->text(), QStringLiteral("102.85"));
    testsupport::click(c.cmdReturn);
    // The amount goes back into this same box even when it is a net one: 85.00 divided by 0.85.
    EXPECT_EQ(w.txtTransGross->text(), QStringLiteral("100.00"));
    EXPECT_EQ(w.txtTransVat->text(), QStringLiteral("21.00"));
}

TEST_F(CurrencyConvertTest, ARateOfZeroIsRefusedAndNothingIsWritten)
{
    common::BaseCurrency = 2;
    common::CurrencyRate = 0.0f;
    frmClientPayments &w = openWindow<frmClientPayments>();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    frmCurrencyConvert &c = convert(w);
    type(c, QStringLiteral("85.00"), QStringLiteral("0.00"));
    // No window sets the rate: the message names the one that shows it, and sends the user nowhere else.
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("The currency rate must be above zero: no amount can be converted at "
                                     "0.000000, the rate that Practice Preferences shows."));
    testsupport::click(c.cmdReturn);
    // A refusal leaves the converter open with what was typed, and the payments window's amount as
    // it was.
    EXPECT_TRUE(c.isLoaded());
    EXPECT_EQ(w.txtTransGross->text(), QStringLiteral("0.00"));
    testsupport::click(c.cmdCancel);
    EXPECT_FALSE(platform::ui::Forms::isLoaded<frmCurrencyConvert>());
    EXPECT_EQ(w.txtTransGross->text(), QStringLiteral("0.00"));
}

TEST_F(CurrencyConvertTest, TheVatCodeMustBeOneToFifteenWithARateAndIsWorkedOutWhenLeft)
{
    common::BaseCurrency = 1;
    common::CurrencyRate = 0.85f;
    // Leaves a code that is within the range but has no rate, so that the two refusals can be told
    // apart.
    conn().execute(QStringLiteral("DELETE FROM Vat_Rates WHERE Code = 7"));
    frmClientPayments &w = openWindow<frmClientPayments>();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    frmCurrencyConvert &c = convert(w);
    c.validation()->setFocusTo(c.txtTransGross);
    c.txtTransGross->setText(QStringLiteral("120.00"));
    ASSERT_TRUE(c.validation()->setFocusTo(c.txtVatCode));
    // Just below the range, just above it, and empty. No answer is queued for these; only the
    // missing rate below is given one.
    for (const char *bad : {"0", "16", ""}) {
        c.txtVatCode->setText(QString::fromLatin1(bad));
        EXPECT_FALSE(c.validation()->setFocusTo(c.txtTransVat)) << bad;
    }
    c.txtVatCode->setText(QStringLiteral("7"));
    messages().answer(MsgResult::vbOK, QStringLiteral("VAT code 7 has no rate."));
    EXPECT_FALSE(c.validation()->setFocusTo(c.txtTransVat));
    c.txtVatCode->setText(QStringLiteral("1"));
    EXPECT_TRUE(c.validation()->setFocusTo(c.txtTransVat));
    // Worked out on leaving the code, as the VAT contained in the gross: 120.00 is 100.00 and 20
    // per cent of it. Taking 20 per cent of the gross would give 24.00.
    EXPECT_EQ(c.txtTransVat->text(), QStringLiteral("20.00"));
    testsupport::click(c.cmdCancel);
}

TEST_F(CurrencyConvertTest, ClickingIntoTheOpenerClosesItAndWritesNothing)
{
    common::BaseCurrency = 1;
    common::CurrencyRate = 0.85f;
    frmClientPayments &w = openWindow<frmClientPayments>();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7650")));
    frmCurrencyConvert &c = convert(w);
    type(c, QStringLiteral("100.00"), QStringLiteral("21.00"));
    // Closing may delete the converter, which would leave the reference c dangling. The guarded
    // pointer becomes null instead, so the check below accepts a window that is deleted or just
    // unloaded.
    QPointer<frmCurrencyConvert> converter(&c);
    EXPECT_TRUE(testsupport::showActive(&w));
    // Lets any closing that was put off until the event loop runs take place before the checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(converter && converter->isLoaded());
    EXPECT_EQ(w.txtTransGross->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w.focusWidget(), w.txtTransGross);
}

TEST_F(CurrencyConvertTest, AClientBanksLockedVatStaysZeroAndTheFocusGoesToTheAmount)
{
    common::BaseCurrency = 1;
    common::CurrencyRate = 0.85f;
    frmClientPayments &w = openWindow<frmClientPayments>();
    ASSERT_TRUE(chooseAccount(w, QStringLiteral("7700")));
    frmCurrencyConvert &c = convert(w);
    EXPECT_FALSE(c.txtVatCode->isEnabled());
    EXPECT_FALSE(c.cmdVatList->isEnabled());
    EXPECT_FALSE(c.txtTransVat->isEnabled());
    // The amount is typed directly, not through the helper, which would try to enter the disabled
    // VAT box.
    c.validation()->setFocusTo(c.txtTransGross);
    c.txtTransGross->setText(QStringLiteral("200.00"));
    testsupport::click(c.cmdReturn);
    EXPECT_EQ(w.txtTransGross->text(), QStringLiteral("170.00"));
    EXPECT_EQ(w.txtTransVat->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w.txtVatCode->text(), QStringLiteral("1"));
    // With an office bank the focus went on to the VAT box; here that box is locked, so it lands
    // on the amount.
    EXPECT_EQ(w.focusWidget(), w.txtTransGross);
}

} // namespace
