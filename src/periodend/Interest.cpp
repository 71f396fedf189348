#include "periodend/Interest.h"

#include "platform/ask/Pointer.h"
#include "platform/db/Values.h"
#include "platform/os/Clock.h"

#include <vector>

namespace periodend {

using platform::runtime::Currency;

Currency Calc_Interest(Currency amount, qint32 days, float rate)
{
    if (amount.raw() <= 0 || days <= 0 || rate == 0.0f)
        return {};
    const float daily = static_cast<float>(static_cast<double>(rate) / 365.25);
    const float factor = static_cast<float>(static_cast<double>(daily) * days);
    return Currency::fromDouble(amount.toDouble() * static_cast<double>(factor));
}

InterestBandList Load_Interest_Bands(platform::db::Connection &conn)
{
    InterestBandList bands;
    int i = 0;
    for (auto rs =
             conn.query(QStringLiteral("SELECT BandNumber, Amount FROM InterestBands ORDER BY Amount DESC"));
         !rs.eof() && i < kInterestBandCount; rs.moveNext(), ++i) {
        bands.numbers[i] = rs.text(QStringLiteral("BandNumber"));
        bands.thresholds[i] = rs.currency(QStringLiteral("Amount"));
    }
    return bands;
}

QString Band_For_Balance(const InterestBandList &bands, Currency balance)
{
    for (int i = 0; i < kInterestBandCount; ++i)
        if (bands.thresholds[i] < balance)
            return bands.numbers[i];
    // Above no threshold at all: no band, so no rate, and the span earns nothing.
    return {};
}

Currency Calc_Band_Interest(platform::db::Connection &conn, const QDate &start, const QDate &end,
                            const QString &band, Currency balance)
{
    float rate = 0.0f;
    {
        auto rs =
            conn.query(QStringLiteral("SELECT Rate FROM InterestRates WHERE \"Band\" = ? AND RateDate <= ? "
                                      "ORDER BY RateDate DESC LIMIT 1"),
                       {band, start});
        if (!rs.eof())
            rate = rs.single(QStringLiteral("Rate"));
    }
    Currency total;
    QDate pieceStart = start;
    for (auto rs =
             conn.query(QStringLiteral("SELECT RateDate, Rate FROM InterestRates WHERE \"Band\" = ? AND "
                                       "RateDate > ? AND RateDate < ? ORDER BY RateDate"),
                        {band, start, end});
         !rs.eof(); rs.moveNext()) {
        const QDate changed = rs.date(QStringLiteral("RateDate"));
        total += Calc_Interest(balance, static_cast<qint32>(pieceStart.daysTo(changed)), rate);
        pieceStart = changed;
        rate = rs.single(QStringLiteral("Rate"));
    }
    total += Calc_Interest(balance, static_cast<qint32>(pieceStart.daysTo(end)), rate);
    return total;
}

Currency Get_Client_Balance_At(platform::db::Connection &conn, const QString &matter, const QDate &date)
{
    return platform::db::currencyOf(conn.scalar(
        QStringLiteral(
            "SELECT COALESCE(SUM(CASE m.DebitCredit WHEN 'CC' THEN t.Net WHEN 'CD' THEN -t.Net ELSE 0 "
            "END), 0) FROM MatterTrans m INNER JOIN Transactions t ON t.\"Number\" = m.TransLink AND "
            "t.SubNumber = m.SubLink WHERE m.MatterRef = ? AND t.\"Date\" < ?"),
        {matter, date}));
}

Currency Calc_Matter_Interest(platform::db::Connection &conn, const QString &matter)
{
    platform::ask::Hourglass busy;
    const QDate today = platform::os::today();
    struct Line
    {
        QDate date;
        Currency amount;
    };
    std::vector<Line> lines;
    for (auto rs = conn.query(
             QStringLiteral(
                 "SELECT t.\"Date\", t.Net, t.Vat, m.DebitCredit FROM MatterTrans m INNER JOIN "
                 "Transactions t ON m.TransLink = t.\"Number\" AND m.SubLink = t.SubNumber WHERE "
                 "m.MatterRef = ? AND (m.DebitCredit = ? OR m.DebitCredit = ?) AND t.\"Date\" <= ? "
                 "ORDER BY t.\"Date\", t.\"Number\", t.SubNumber"),
             {matter, QStringLiteral("CD"), QStringLiteral("CC"), today});
         !rs.eof(); rs.moveNext()) {
        const Currency amount = rs.currency(QStringLiteral("Net")) + rs.currency(QStringLiteral("Vat"));
        lines.push_back({rs.date(QStringLiteral("Date")),
                         rs.text(QStringLiteral("DebitCredit")) == QStringLiteral("CD") ? -amount : amount});
    }
    const InterestBandList bands = Load_Interest_Bands(conn);
    Currency balance;
    Currency interest;
    for (size_t i = 0; i < lines.size(); ++i) {
        balance += lines[i].amount;
        if (balance.raw() <= 0)
            continue;
        const QDate end = i + 1 < lines.size() ? lines[i + 1].date : today;
        interest += Calc_Band_Interest(conn, lines[i].date, end, Band_For_Balance(bands, balance), balance);
    }
    return interest;
}

} // namespace periodend
