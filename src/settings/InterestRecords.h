// The interest calculator's bands and rates on the data file, without a window. Every writing procedure
// runs one unit through common::DataUpdate over the connection given, and writes through that unit.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/UnitRunner.h"
#include "platform/runtime/Currency.h"

#include <QDate>
#include <QString>

#include <optional>

namespace settings {

// The amount above which the band applies; -1 (in units) for none.
platform::db::UnitOutcome saveBandAmount(platform::db::Connection &conn, const QString &band,
                                         platform::runtime::Currency amount);

// A new rate of the band when rateId is empty, else that rate's date and rate. rate is a fraction. A date
// the band already has a rate for rolls back and shows duplicateMessage.
platform::db::UnitOutcome saveInterestRate(platform::db::Connection &conn, const QString &band,
                                           std::optional<qint64> rateId, const QDate &date, float rate,
                                           const QString &duplicateMessage);
platform::db::UnitOutcome deleteInterestRate(platform::db::Connection &conn, qint64 rateId);

} // namespace settings
