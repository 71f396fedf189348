/*
 * Works out interest on client money from ledger lines. Calc_Matter_Interest reads a matter's
 * lines as signed moves, Client_Interest_Spans turns them into stretches of unchanged positive
 * balance, and Spans_Interest prices each stretch through InterestTable. The table cuts a stretch
 * where the band's rate changes and gives each piece to Calc_Interest. The table has to be loaded
 * before the spans are built, because each span's band is chosen at that point.
 */
#include "periodend/Interest.h"

#include "platform/ask/Pointer.h"
#include "platform/db/Values.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Error.h"
#include "posting/Codes.h"

#include <vector>

namespace periodend {

using platform::runtime::Currency;

// The rate is a fraction of one, not a percentage: 1000.00 for 30 days at 0.05 gives 4.1068. Both
// casts to float round on purpose, and dropping either can change the last digits.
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
    // Rows past the tenth are left unread without an error, and as the highest thresholds come
    // first it is the lowest bands that drop out. Band_For_Balance relies on this order.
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
    // With thresholds 5000, 1000 and 0, a balance of 1000.00 is not above 1000 and falls to the
    // last band, while 1000.01 gets the middle one. Entries no row filled have threshold 0 and an
    // empty number, so matching one also means no band.
    for (int i = 0; i < kInterestBandCount; ++i)
        if (bands.thresholds[i] < balance)
            return bands.numbers[i];
    // Above no threshold at all: no band, so no rate, and the span earns nothing.
    return {};
}

// Reads the band's rates again on each call; a run over many balances does better with one
// InterestTable::load.
Currency Calc_Band_Interest(platform::db::Connection &conn, const QDate &start, const QDate &end,
                            const QString &band, Currency balance)
{
    return InterestTable::loadBand(conn, band).interest(start, end, band, balance);
}

Currency Get_Client_Balance_At(platform::db::Connection &conn, const QString &matter, const QDate &date)
{
    // Client credits add, client debits subtract and other sides count as 0. A matter with no
    // lines gives 0 instead of null.
    return platform::db::currencyOf(conn.scalar(
        QStringLiteral(
            "SELECT COALESCE(SUM(CASE m.DebitCredit WHEN 'CC' THEN t.Net WHEN 'CD' THEN -t.Net ELSE 0 "
            "END), 0) FROM MatterTrans m INNER JOIN Transactions t ON t.Number = m.TransLink AND "
            "t.SubNumber = m.SubLink WHERE m.MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND t.Date < ?"),
        {matter, date}));
}

Currency Calc_Matter_Interest(platform::db::Connection &conn, const QString &matter)
{
    platform::ask::Hourglass busy;
    const QDate today = platform::os::today();
    QVector<ClientMove> moves;
    // The date order is needed: Client_Interest_Spans stops at the first move past its end and
    // takes each move's date as the end of the span before.
    for (auto rs = conn.query(
             QStringLiteral("SELECT t.Date, t.Net, m.DebitCredit FROM MatterTrans m INNER JOIN "
                            "Transactions t ON m.TransLink = t.Number AND m.SubLink = t.SubNumber WHERE "
                            "m.MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND (m.DebitCredit = ? OR "
                            "m.DebitCredit = ?) AND t.Date <= ? "
                            "AND t.Type <> ? ORDER BY t.Date, t.Number, t.SubNumber"),
             {matter, posting::codeText(posting::Side::ClientDebit),
              posting::codeText(posting::Side::ClientCredit), today,
              posting::codeText(posting::TransType::Memo)});
         !rs.eof(); rs.moveNext()) {
        const Currency net = rs.currency(QStringLiteral("Net"));
        const bool paidOut =
            rs.text(QStringLiteral("DebitCredit")) == posting::codeText(posting::Side::ClientDebit);
        moves.push_back({rs.date(QStringLiteral("Date")), paidOut ? -net : net});
    }
    const InterestTable table = InterestTable::load(conn);
    // The empty QDate means no opening date, so the balance starts from nothing at the first move.
    return Spans_Interest(Client_Interest_Spans(moves, QDate(), today, table), table);
}

void InterestTable::readRates(platform::db::Connection &conn, const QString &sql,
                              const platform::db::Params &params)
{
    // Rates are appended as read, so the query has to return each band's rows by RateDate for
    // pieces to work.
    for (auto rs = conn.query(sql, params); !rs.eof(); rs.moveNext())
        rates_[rs.text(QStringLiteral("Band"))].push_back(
            {rs.date(QStringLiteral("RateDate")), rs.single(QStringLiteral("Rate"))});
}

InterestTable InterestTable::load(platform::db::Connection &conn)
{
    InterestTable table;
    int i = 0;
    for (auto rs =
             conn.query(QStringLiteral("SELECT BandNumber, Amount FROM InterestBands ORDER BY Amount DESC"));
         !rs.eof(); rs.moveNext(), ++i) {
        // A row still to be read at this count is one the arrays have no place for, so the error
        // comes before anything is written past their end.
        if (i == kInterestBandCount)
            throw platform::runtime::Error(
                9, QStringLiteral("There are more than %1 interest bands; interest cannot be worked out.")
                       .arg(kInterestBandCount));
        table.bands_.numbers[i] = rs.text(QStringLiteral("BandNumber"));
        table.bands_.thresholds[i] = rs.currency(QStringLiteral("Amount"));
    }
    table.readRates(
        conn,
        QStringLiteral(
            "SELECT Band, RateDate, Rate FROM InterestRates ORDER BY Band COLLATE NOCASE, RateDate"),
        {});
    return table;
}

InterestTable InterestTable::loadBand(platform::db::Connection &conn, const QString &band)
{
    InterestTable table;
    table.readRates(
        conn,
        QStringLiteral(
            "SELECT Band, RateDate, Rate FROM InterestRates WHERE Band COLLATE NOCASE = ? COLLATE NOCASE "
            "ORDER BY RateDate"),
        {band});
    return table;
}

// From 1 to 31 January, with 0.04 dated in December and 0.05 dated 11 January, this gives 10 days
// at 0.04 and 20 days at 0.05.
std::vector<InterestTable::Piece> InterestTable::pieces(const QDate &start, const QDate &end,
                                                        const QString &band) const
{
    std::vector<Piece> out;
    // The rate in force on the start: the latest dated on or before it; none, no rate.
    float rate = 0.0f;
    const auto found = rates_.constFind(band);
    QDate pieceStart = start;
    if (found != rates_.constEnd()) {
        for (const Rate &r : *found) {
            if (r.from <= start)
                rate = r.rate;
            else if (r.from < end) {
                out.push_back({pieceStart, static_cast<qint32>(pieceStart.daysTo(r.from)), rate});
                pieceStart = r.from;
                rate = r.rate;
            }
        }
    }
    // The last piece is added in every case, so a band without rates still gives one piece
    // covering the whole span, at rate 0.
    out.push_back({pieceStart, static_cast<qint32>(pieceStart.daysTo(end)), rate});
    return out;
}

Currency InterestTable::interest(const QDate &start, const QDate &end, const QString &band,
                                 Currency balance) const
{
    Currency total;
    for (const Piece &p : pieces(start, end, band))
        total += Calc_Interest(balance, p.days, p.rate);
    return total;
}

std::vector<InterestSpan> Client_Interest_Spans(const QVector<ClientMove> &moves, const QDate &from,
                                                const QDate &to, const InterestTable &table)
{
    std::vector<InterestSpan> spans;
    Currency balance;
    qsizetype first = 0;
    // Earlier moves only build up the opening balance and give no spans of their own.
    if (from.isValid()) {
        while (first < moves.size() && moves[first].date < from)
            balance += moves[first++].amount;
    }
    qsizetype last = first;
    while (last < moves.size() && moves[last].date <= to)
        ++last;
    // A balance lasts until the next move in range, or until the closing date after the last one.
    const auto endAfter = [&](qsizetype i) { return i < last ? moves[i].date : to; };
    if (from.isValid() && balance.raw() > 0)
        spans.push_back({from, endAfter(first), table.bandFor(balance), balance});
    // 500 in on 1 March and 200 out on 11 March, up to 31 March, give 500 for 10 days and 300 for
    // 20. Two moves on one day leave a span of no days between them, which earns 0.
    for (qsizetype i = first; i < last; ++i) {
        balance += moves[i].amount;
        if (balance.raw() > 0)
            spans.push_back({moves[i].date, endAfter(i + 1), table.bandFor(balance), balance});
    }
    return spans;
}

Currency Spans_Interest(const std::vector<InterestSpan> &spans, const InterestTable &table)
{
    Currency total;
    for (const InterestSpan &s : spans)
        total += table.interest(s.start, s.end, s.band, s.capital);
    return total;
}

} // namespace periodend
