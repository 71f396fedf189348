// Interest on client money (modInterest): a matter's client-account lines replayed in date order, each
// positive balance put in a band and earning the band's dated yearly rates for the days it was held.
// Nothing is written. The single-precision steps are kept as the figures have always been worked out.
#pragma once

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>
#include <array>
#include <vector>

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

// The bands and every band's dated rates, read once for a run over many matters. A table holding more
// bands than the list has room for is refused (runtime::Error) rather than read in part.
class InterestTable
{
public:
    static InterestTable load(platform::db::Connection &conn);
    // Only the one band's rates (the bands themselves left empty).
    static InterestTable loadBand(platform::db::Connection &conn, const QString &band);

    const InterestBandList &bands() const { return bands_; }
    QString bandFor(platform::runtime::Currency balance) const { return Band_For_Balance(bands_, balance); }

    // [start, end) cut at the band's rate changes strictly inside it: each piece's start, days and rate.
    struct Piece
    {
        QDate start;
        qint32 days = 0;
        float rate = 0.0f;
    };
    std::vector<Piece> pieces(const QDate &start, const QDate &end, const QString &band) const;
    platform::runtime::Currency interest(const QDate &start, const QDate &end, const QString &band,
                                         platform::runtime::Currency balance) const;

private:
    struct Rate
    {
        QDate from;
        float rate = 0.0f;
    };
    void readRates(platform::db::Connection &conn, const QString &sql, const platform::db::Params &params);
    InterestBandList bands_;
    QHash<QString, std::vector<Rate>> rates_; // each band's, by date
};

// A line moving a matter's client balance: its date and signed amount (receipts up), in ledger order.
struct ClientMove
{
    QDate date;
    platform::runtime::Currency amount;
};

// A stretch over which one positive client balance is held in one band.
struct InterestSpan
{
    QDate start, end;
    QString band;
    platform::runtime::Currency capital;
};

// The spans of a client balance from `from` to `to`: the balance of the moves before `from` held from
// `from` to the first move within the range, then after each move within it the balance to the next
// move (or to `to`). No `from`: every move up to `to` counts, from nothing. Only positive balances give
// spans. Every move counts by one basis, so the opening balance and the later ones agree.
std::vector<InterestSpan> Client_Interest_Spans(const QVector<ClientMove> &moves, const QDate &from,
                                                const QDate &to, const InterestTable &table);

// The spans' interest added up.
platform::runtime::Currency Spans_Interest(const std::vector<InterestSpan> &spans,
                                           const InterestTable &table);

} // namespace periodend
