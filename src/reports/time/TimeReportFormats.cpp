/*
 * Turns the time reports' amounts and fractions into text, leaving decimals and sides to the
 * shared report texts and computing the profit ratio here.
 */
#include "reports/time/TimeReportFormats.h"

#include "platform/runtime/Format.h"
#include "reportout/ReportTexts.h"

namespace timereports {

namespace rt = platform::runtime;

QString sidedBalance(rt::Currency amount, Sides sides)
{
    const QLatin1StringView dr("Dr");
    const QLatin1StringView cr("Cr");
    return sides == Sides::DebitPositive ? reportout::moneyTextSided(amount, dr, cr)
                                         : reportout::moneyTextSided(amount, cr, dr);
}

QString money(rt::Currency amount)
{
    return reportout::moneyText(amount);
}

QString percent(float fraction)
{
    return rt::Format(fraction, QStringLiteral("0%"));
}

QString profit(rt::Currency charged, rt::Currency cost)
{
    // A zero cost would divide by zero, so it gives "0%" whatever was charged.
    if (cost == rt::Currency())
        return percent(0.0f);
    // The ratio is taken exactly from the ten-thousandths, then held in single precision.
    const double ratio = static_cast<double>(charged.raw()) / static_cast<double>(cost.raw());
    // Charged 150.00 on a cost of 100.00 gives 1.5 - 1 = 0.5, so "50%"; nothing charged gives
    // "-100%".
    return percent(static_cast<float>(ratio - 1.0));
}

} // namespace timereports
