// Interest on client money: the single-precision steps of one piece, and a matter's lines replayed by band
// and dated rate (spans, rate changes at their edges, band thresholds, lines after today).
#include "PeriodEndFixture.h"

#include "periodend/Interest.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Error.h"

#include <tuple>

#include <gtest/gtest.h>

using namespace periodend;
using periodendtest::PeriodEndTest;
using platform::runtime::Currency;

namespace {

// Raw currency is counted in ten-thousandths, so units4(20'534) is 2.0534, while
// Currency::fromUnits takes whole units. The exact expected results below are written this way.
Currency units4(qint64 tenThousandths)
{
    return Currency::fromRaw(tenThousandths);
}

// The expected figures fit a year of 365.25 days: 1,000 at 2.5% for 30 days is 1000 * 0.025 * 30 /
// 365.25 = 2.0534. The larger amounts pin the single-precision rounding: a million over 30 days
// works out at 2,053.3881 exactly but must give 2,053.3882, so a change to double arithmetic would
// show here. An amount, day count or rate of zero earns nothing, and neither does a negative
// amount or day count.
TEST(CalcInterest, KeepsTheSinglePrecisionSteps)
{
    const struct
    {
        qint64 amount;
        qint32 days;
        float rate;
        qint64 expected; // ten-thousandths
    } cases[] = {
        {10'000, 30, 0.025f, 205'339},
        {1'000'000, 365, 0.025f, 249'828'901},
        {1'000'000, 30, 0.025f, 20'533'882},
        {1'000, 30, 0.025f, 20'534},
        {0, 30, 0.025f, 0},
        {-500, 30, 0.025f, 0},
        {1'000, 0, 0.025f, 0},
        {1'000, -3, 0.025f, 0},
        {1'000, 30, 0.0f, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(Calc_Interest(Currency::fromUnits(c.amount), c.days, c.rate).raw(), c.expected);
    }
}

// Starts each test with one matter and a full set of ten bands but no rates, so a test has to add
// the rates it needs before anything can earn.
class InterestTest : public PeriodEndTest
{
protected:
    const QString matter = postingtest::kM1;
    void SetUp() override
    {
        PeriodEndTest::SetUp();
        addMatter(matter);
        conn().execute(QStringLiteral("INSERT INTO InterestBands (BandNumber, Amount) VALUES ('01', 0)"));
        // Bands 02 to 10 sit below band 01's threshold of 0, so a positive balance falls in band
        // 01 until a test raises another band's threshold.
        for (int b = 2; b <= 10; ++b)
            conn().execute(
                QStringLiteral("INSERT INTO InterestBands (BandNumber, Amount) VALUES (?, -10000)"),
                {QStringLiteral("%1").arg(b, 2, 10, QLatin1Char('0'))});
    }
    // A rate is a fraction (0.025 is 2.5%) and holds from its date until the band's next dated
    // rate.
    static void rate(const QString &band, const QDate &from, float value)
    {
        conn().execute(QStringLiteral("INSERT INTO InterestRates (Band, RateDate, Rate) VALUES (?, ?, ?)"),
                       {band, from, value});
    }
    // Raised before each use: the first line posted is 501, and after a call this still holds the
    // number of the line just posted.
    int number = 500;
    // Posts one line in a transaction of its own. A receipt credits the client side and raises the
    // balance; a payment debits it.
    void clientLine(const QDate &date, qint64 units, bool receipt)
    {
        platform::db::TransactionGuard unit(conn());
        posting::LedgerLines line(
            conn(), {date,
                     QStringLiteral("Client money"),
                     QStringLiteral("R"),
                     QString(),
                     {},
                     postingtest::money(units),
                     ++number,
                     1,
                     receipt ? posting::TransType::BankReceipt : posting::TransType::BankPayment});
        line.matter(matter, receipt ? posting::Side::ClientCredit : posting::Side::ClientDebit);
        unit.commit();
    }
    // Calc_Matter_Interest takes no end date and runs up to today, so its tests date their lines
    // back from the same clock to keep the day counts fixed.
    static QDate daysAgo(int n) { return platform::os::today().addDays(-n); }
};

TEST_F(InterestTest, AReceiptHeldThirtyDaysEarnsOnePiece)
{
    rate(QStringLiteral("01"), daysAgo(400), 0.025f);
    clientLine(daysAgo(30), 1000, true);
    EXPECT_EQ(Calc_Matter_Interest(conn(), matter), units4(20'534));
}

// The balance is 1,000 from day 40 to day 30, nil to day 20, then 1,000 again from the two
// receipts of 500. The 5% rate covers day 20 to day 5, which is 15 days, and the zero rate takes
// the last five.
TEST_F(InterestTest, SpansFollowTheLinesAndTheRatesInForce)
{
    // 1,000 for 10 days, nothing once paid out; a rate change on a span's start counts from that day.
    rate(QStringLiteral("01"), daysAgo(40), 0.025f);
    clientLine(daysAgo(40), 1000, true);
    clientLine(daysAgo(30), 1000, false);
    clientLine(daysAgo(20), 500, true);
    clientLine(daysAgo(20), 500, true); // same day: only the balance after it earns
    rate(QStringLiteral("01"), daysAgo(20), 0.05f);
    rate(QStringLiteral("01"), daysAgo(5), 0.0f);
    // Each piece is worked out and rounded by itself before the two are added.
    const Currency expected = Calc_Interest(Currency::fromUnits(1000), 10, 0.025f) +
                              Calc_Interest(Currency::fromUnits(1000), 15, 0.05f);
    EXPECT_EQ(Calc_Matter_Interest(conn(), matter), expected);
}

TEST_F(InterestTest, LinesAfterTodayAndTodayEarnNothing)
{
    rate(QStringLiteral("01"), daysAgo(100), 0.025f);
    // A receipt dated today has been held for no days yet.
    clientLine(platform::os::today(), 1000, true);
    clientLine(platform::os::today().addDays(3), 9000, true);
    EXPECT_EQ(Calc_Matter_Interest(conn(), matter), Currency());
}

TEST_F(InterestTest, ABalanceAtAThresholdFallsToTheBandBelow)
{
    conn().execute(QStringLiteral("UPDATE InterestBands SET Amount = ? WHERE BandNumber = '02'"),
                   {Currency::fromUnits(1000)});
    const InterestBandList bands = Load_Interest_Bands(conn());
    // The bands load with the highest threshold first, so raising band 02 to 1,000 moves it ahead
    // of band 01.
    EXPECT_EQ(bands.numbers[0], QStringLiteral("02"));
    EXPECT_EQ(Band_For_Balance(bands, Currency::fromUnits(1000)), QStringLiteral("01"));
    // A balance must be above a threshold to reach its band: 1,000.0000 stays in band 01 and
    // 1,000.0001 is in band 02.
    EXPECT_EQ(Band_For_Balance(bands, Currency::fromUnits(1000) + units4(1)), QStringLiteral("02"));
    rate(QStringLiteral("01"), daysAgo(100), 0.01f);
    rate(QStringLiteral("02"), daysAgo(100), 0.03f);
    // The band is passed in, not looked up from the balance. The two bands have different rates,
    // so reading the wrong one would change the result.
    EXPECT_EQ(Calc_Band_Interest(conn(), daysAgo(30), platform::os::today(), QStringLiteral("02"),
                                 Currency::fromUnits(2000)),
              Calc_Interest(Currency::fromUnits(2000), 30, 0.03f));
}

TEST_F(InterestTest, TheClientBalanceBeforeADateLeavesThatDayOut)
{
    clientLine(QDate(2026, 5, 1), 300, true);
    clientLine(QDate(2026, 5, 10), 100, false);
    // Only lines dated before the day count: the payment of 10 May is still out of that day's
    // balance and first lowers it on the 11th.
    EXPECT_EQ(Get_Client_Balance_At(conn(), matter, QDate(2026, 5, 10)), Currency::fromUnits(300));
    EXPECT_EQ(Get_Client_Balance_At(conn(), matter, QDate(2026, 5, 11)), Currency::fromUnits(200));
}

TEST_F(InterestTest, TheVatOfAClientLineEarnsNoInterest)
{
    rate(QStringLiteral("01"), daysAgo(400), 0.025f);
    clientLine(daysAgo(30), 1000, true);
    // Here number is still that of the receipt just posted. Had the 200 counted as balance, 1,200
    // would have earned about 2.4641.
    conn().execute(QStringLiteral("UPDATE Transactions SET Vat = ? WHERE Number = ?"),
                   {Currency::fromUnits(200), number});
    EXPECT_EQ(Calc_Matter_Interest(conn(), matter), units4(20'534))
        << "the client balance moved by Net alone";
}

TEST_F(InterestTest, TheTableReadOnceAgreesWithTheBandReadAndRefusesAnEleventhBand)
{
    rate(QStringLiteral("01"), QDate(2026, 1, 1), 0.05f);
    rate(QStringLiteral("01"), QDate(2026, 3, 11), 0.04f);
    rate(QStringLiteral("01"), QDate(2026, 3, 31), 0.01f);
    const InterestTable table = InterestTable::load(conn());
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    // The rate of 11 March cuts the span into 10 days at 5% and 20 days at 4%; the rate of 31
    // March falls on the end day, which is not counted.
    const std::vector<InterestTable::Piece> pieces = table.pieces(from, to, QStringLiteral("01"));
    ASSERT_EQ(pieces.size(), 2u) << "a rate dated on the end belongs to the next span";
    EXPECT_EQ(pieces[0].days + pieces[1].days, 30);
    EXPECT_EQ(table.interest(from, to, QStringLiteral("01"), Currency::fromUnits(10000)),
              Calc_Band_Interest(conn(), from, to, QStringLiteral("01"), Currency::fromUnits(10000)));
    EXPECT_EQ(table.interest(from, to, QStringLiteral("07"), Currency::fromUnits(10000)), Currency())
        << "a band without rates earns nothing";

    // SetUp has already filled the ten bands, so this row is one too many and the load must throw.
    conn().execute(QStringLiteral("INSERT INTO InterestBands (BandNumber, Amount) VALUES ('11', 500)"));
    EXPECT_THROW(InterestTable::load(conn()), platform::runtime::Error);
}

TEST(InterestSpans, FollowTheBalanceFromTheOpeningThroughEachMove)
{
    InterestTable none; // no bands: only the spans are looked at
    const auto money = [](qint64 units) { return Currency::fromUnits(units); };
    const QDate d1(2026, 3, 1), d5(2026, 3, 5), d9(2026, 3, 9), d20(2026, 3, 20), to(2026, 3, 31);
    struct Case
    {
        const char *name;
        QVector<ClientMove> moves;
        // A null date means no start: the balance then builds up from the first move. With a date,
        // earlier moves form the opening balance, as the 500 of 1 March does for a start on the
        // 5th.
        QDate from;
        // start day, end day, capital (units)
        std::vector<std::tuple<int, int, qint64>> spans;
    };
    // In the overdrawn case 100 less 300 leaves -200 from the 5th, so no span is given until the
    // 400 of the 20th brings the balance to 200.
    const Case cases[] = {
        {"an opening balance, then a receipt",
         {{d1, money(500)}, {d9, money(100)}},
         d5,
         {{5, 9, 500}, {9, 31, 600}}},
        {"no from: every move counts from nothing",
         {{d1, money(500)}, {d9, money(100)}},
         {},
         {{1, 9, 500}, {9, 31, 600}}},
        {"an overdrawn stretch earns nothing",
         {{d1, money(100)}, {d5, money(-300)}, {d20, money(400)}},
         {},
         {{1, 5, 100}, {20, 31, 200}}},
        {"two moves on one day: a span of no days first",
         {{d5, money(100)}, {d5, money(50)}},
         d1,
         {{5, 5, 100}, {5, 31, 150}}},
        {"nothing held before the from, no move: nothing", {{d1, money(-10)}}, d5, {}},
        {"a move after the to is left out",
         {{d1, money(100)}, {to.addDays(1), money(900)}},
         d5,
         {{5, 31, 100}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<InterestSpan> spans = Client_Interest_Spans(c.moves, c.from, to, none);
        // Stops the case here if the counts differ, because the loop indexes both lists together.
        ASSERT_EQ(spans.size(), c.spans.size());
        for (size_t i = 0; i < spans.size(); ++i) {
            // The day of the month is enough to compare, as the expected spans all lie in March
            // 2026.
            EXPECT_EQ(spans[i].start.day(), std::get<0>(c.spans[i]));
            EXPECT_EQ(spans[i].end.day(), std::get<1>(c.spans[i]));
            EXPECT_EQ(spans[i].capital, money(std::get<2>(c.spans[i])));
        }
    }
}

TEST(InterestBands, ABalanceAtAThresholdDropsABandAndOneAboveNoneEarnsNoRate)
{
    InterestBandList bands;
    bands.numbers = {QStringLiteral("03"), QStringLiteral("02"), QStringLiteral("01")};
    bands.thresholds[0] = Currency::fromUnits(5000);
    bands.thresholds[1] = Currency::fromUnits(1000);
    bands.thresholds[2] = Currency::fromUnits(100);
    // Only three bands are named; the remaining slots repeat the lowest threshold, so balances of
    // 100 and 50 are above none of them and get an empty band.
    for (int i = 3; i < kInterestBandCount; ++i)
        bands.thresholds[i] = Currency::fromUnits(100);
    const struct
    {
        qint64 units;
        const char *band;
    } cases[] = {{5001, "03"}, {5000, "02"}, {1000, "01"}, {101, "01"}, {100, ""}, {50, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(Band_For_Balance(bands, Currency::fromUnits(c.units)), QString::fromLatin1(c.band));
    }
}

TEST(CalcInterest, TenThousandHeldThroughMarchAtFivePerCent)
{
    // From 1 to 31 March is 30 days, the end day left out: 10000 * 0.05 * 30 / 365.25 = 41.0678.
    EXPECT_EQ(Calc_Interest(Currency::fromUnits(10000), QDate(2026, 3, 1).daysTo(QDate(2026, 3, 31)), 0.05f),
              units4(410'678));
}

} // namespace
