/*
 * Provokes run-time errors through the rounding, formatting, conversion and money functions and
 * checks what a handler can read from them. The table test catches each one as the common error
 * type, to compare its number and text, and then as std::runtime_error. The second test pins the
 * concrete type that is thrown.
 */
#include "platform/runtime/Error.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using platform::runtime::Currency;

namespace {

// Each run-time error reaches the error protocol with its number and text, whichever way it is caught.
TEST(RuntimeErrors, CarryTheirNumberAndDescription)
{
    struct Case
    {
        const char *what;
        // Called twice per row, so it must fail the same way each time; the lambdas hold no state.
        std::function<void()> raise;
        int number;
        const char *description;
    } const cases[] = {
        {"negative decimals", [] { platform::runtime::Round(1.5, -1); }, 5,
         "Invalid procedure call or argument"},
        {"unknown format name", [] { platform::runtime::Format(1.5, QStringLiteral("Scientific")); }, 5,
         "Invalid procedure call or argument"},
        {"money out of range", [] { (void)(Currency::max() * 2); }, 6, "Overflow"},
        {"CInt out of range", [] { platform::runtime::CInt(40000.0); }, 6, "Overflow"},
        {"division by zero", [] { (void)(Currency::fromUnits(1) / 0.0); }, 11, "Division by zero"},
        {"text is no number", [] { platform::runtime::CCur(QStringLiteral("Paid")); }, 13, "Type mismatch"},
        {"text is no date", [] { platform::runtime::CDate(QStringLiteral("31/02/2024")); }, 13,
         "Type mismatch"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.raise();
            // Non-fatal, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const platform::runtime::Error &e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_EQ(e.description(), QString::fromUtf8(c.description));
            EXPECT_STREQ(e.what(), c.description);
        }
        EXPECT_THROW(c.raise(), std::runtime_error);
    }
}

TEST(RuntimeErrors, EachHasItsOwnType)
{
    EXPECT_THROW(platform::runtime::Round(Currency(), -1), platform::runtime::InvalidProcedureCall);
    // 3e9 is above 2,147,483,647, the top of a 32-bit integer.
    EXPECT_THROW(platform::runtime::CLng(3e9), platform::runtime::OverflowError);
    EXPECT_THROW((void)(Currency() / Currency()), platform::runtime::DivisionByZero);
    // Text with an exponent is refused, although it could be read as 1000.
    EXPECT_THROW(platform::runtime::CDbl(QStringLiteral("1e3")), platform::runtime::TypeMismatch);
}

} // namespace
