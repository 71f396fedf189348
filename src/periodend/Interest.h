// Interest on client money (modInterest): a matter's client-account lines replayed in date order, each
// positive balance put in a band and earning the band's dated yearly rates for the days it was held.
// Nothing is written. The single-precision steps are kept as the figures have always been worked out.
#pragma once

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

#include <QDate>
#include <QString>
#include <array>

namespace periodend {

inline constexpr int kInterestBandCount = 10;
struct InterestBandList
{
    std::array<QString, kInterestBandCount> numbers;
    std::array<platform::runtime::Currency, kInterestBandCount> thresholds{};
};

// amount x float(float(rate / 365.25) x days), to the nearest 0.0001 (half to even); 0 for an amount or
// span of 0 or less, or a rate of exactly 0.
platform::runtime::Currency Calc_Interest(platform::runtime::Currency amount, qint32 days, float rate);

// The bands by threshold, highest first; entries no row fills keep "" and 0.
InterestBandList Load_Interest_Bands(platform::db::Connection &conn);

// The first band whose threshold is strictly below a positive balance; "" when there is none.
QString Band_For_Balance(const InterestBandList &bands, platform::runtime::Currency balance);

// The balance over [start, end) under the band's rates, each piece rounded on its own.
platform::runtime::Currency Calc_Band_Interest(platform::db::Connection &conn, const QDate &start,
                                               const QDate &end, const QString &band,
                                               platform::runtime::Currency balance);

// The matter's client balance from its lines dated strictly before `date` (Net only).
platform::runtime::Currency Get_Client_Balance_At(platform::db::Connection &conn, const QString &matter,
                                                  const QDate &date);

// The interest of the matter's client money from its first client line up to today.
platform::runtime::Currency Calc_Matter_Interest(platform::db::Connection &conn, const QString &matter);

} // namespace periodend
