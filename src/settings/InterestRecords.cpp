/*
 * Writes the interest bands' amounts and the dated rates, each call as one unit. Bands are found
 * by number without regard to case, rates by IDNumber.
 */
#include "settings/InterestRecords.h"

#include "common/DataErrors.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionGuard.h"

namespace settings {

using namespace platform::db::units;

// Only updates: an unknown band changes no row, and the outcome does not tell.
UnitOutcome saveBandAmount(Connection &conn, const QString &band, platform::runtime::Currency amount)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        unit.connection().execute(
            QStringLiteral(
                "UPDATE InterestBands SET Amount = ? WHERE BandNumber COLLATE NOCASE = ? COLLATE NOCASE"),
            {amount, band});
    });
}

UnitOutcome saveInterestRate(Connection &conn, const QString &band, std::optional<qint64> rateId,
                             const QDate &date, float rate, const QString &duplicateMessage)
{
    return common::DataUpdate(conn, common::recordLockedQuestion(), duplicateMessage)
        .run([&](TransactionGuard &unit) {
            // Tests whether an id was given, not its value, so an id of 0 still updates. The
            // update leaves out the band, so a rate stays in its own.
            if (!rateId)
                unit.connection().execute(
                    QStringLiteral("INSERT INTO InterestRates (Band,RateDate,Rate) VALUES (?,?,?)"),
                    {band, date, rate});
            else
                unit.connection().execute(
                    QStringLiteral("UPDATE InterestRates SET RateDate = ?, Rate = ? WHERE IDNumber = ?"),
                    {date, rate, *rateId});
        });
}

// An id that no longer exists deletes nothing and is not reported.
UnitOutcome deleteInterestRate(Connection &conn, qint64 rateId)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        unit.connection().execute(QStringLiteral("DELETE FROM InterestRates WHERE IDNumber = ?"), {rateId});
    });
}

} // namespace settings
