// How the time reports write their figures: a balance on its side ("12.50 Dr", "12.50 Cr", a zero as
// "0.00" and five blanks), a plain amount, and a profit as a whole per cent.
#pragma once

#include "platform/runtime/Currency.h"

#include <QString>

namespace timereports {

enum class Sides {
    DebitPositive,  // office and time balances: positive is Dr
    CreditPositive, // client balances: positive is money held, Cr
};

// The balance unsigned, with the side its sign gives.
QString sidedBalance(platform::runtime::Currency amount, Sides sides);
// "0.00": two decimals, a leading minus, no thousands separator.
QString money(platform::runtime::Currency amount);
// A fraction as a whole per cent, "0%": halves round away from zero.
QString percent(float fraction);
// The profit of `charged` over `cost` (charged / cost - 1), 0 when the cost is 0, as a per cent.
QString profit(platform::runtime::Currency charged, platform::runtime::Currency cost);

} // namespace timereports
