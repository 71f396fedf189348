// The reports' own money and date texts against Format's patterns: the same text for every amount, rounding
// at the half penny, the sign of an amount that rounds to nil, the thousands and the extremes of the type;
// every day of the years a ledger holds.
#include "reportout/ReportTexts.h"

#include "platform/runtime/Format.h"

#include <QRandomGenerator>

#include <limits>
#include <vector>

#include <gtest/gtest.h>

using platform::runtime::Currency;
using platform::runtime::Format;

namespace {

std::vector<qint64> amounts()
{
    std::vector<qint64> raws;
    for (qint64 r = -25000; r <= 25000; ++r)
        raws.push_back(r);
    for (const qint64 r : {qint64(9999949), qint64(9999950), qint64(99999995000), qint64(123456789012345),
                           std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(),
                           std::numeric_limits<qint64>::min() + 1, std::numeric_limits<qint64>::max() - 49})
        raws.insert(raws.end(), {r, r == std::numeric_limits<qint64>::min() ? r : -r});
    QRandomGenerator random(46);
    for (int i = 0; i < 20000; ++i)
        raws.push_back(static_cast<qint64>(random.generate64()) >> (random.bounded(64)));
    return raws;
}

TEST(ReportTexts, GivesWhatFormatGivesForItsPattern)
{
    for (const qint64 raw : amounts()) {
        const Currency c = Currency::fromRaw(raw);
        ASSERT_EQ(reportout::moneyText(c), Format(c, QStringLiteral("0.00"))) << raw;
        ASSERT_EQ(reportout::moneyTextGrouped(c), Format(c, QStringLiteral("#,##0.00"))) << raw;
        ASSERT_EQ(reportout::moneyTextSided(c, QLatin1StringView("Dr"), QLatin1StringView("Cr")),
                  Format(c, QStringLiteral("0.00 Dr;0.00 Cr;0.00     ")))
            << raw;
        ASSERT_EQ(reportout::moneyTextSided(c, QLatin1StringView("Cr"), QLatin1StringView("Dr")),
                  Format(c, QStringLiteral("0.00 Cr;0.00 Dr;0.00     ")))
            << raw;
    }
}

TEST(ReportTexts, DatesAsFormatAndQtWriteThem)
{
    EXPECT_EQ(reportout::dateText(QDate()), QString());
    EXPECT_EQ(reportout::dateText(QDate(), true), QString());
    std::vector<QDate> days;
    for (QDate d(1899, 12, 25); d <= QDate(2101, 1, 5); d = d.addDays(1))
        days.push_back(d);
    for (const int year : {1, 999, 1000, 1752, 9999, 10000, -44})
        for (const QDate d : {QDate(year, 1, 1), QDate(year, 12, 31)})
            days.push_back(d);
    for (const QDate d : days) {
        const std::string day = d.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(reportout::dateText(d), d.toString(QStringLiteral("dd/MM/yyyy"))) << day;
        ASSERT_EQ(reportout::dateText(d, true), d.toString(QStringLiteral("dd/MM/yy"))) << day;
        if (d.year() >= 1000 && d.year() <= 9999) {
            ASSERT_EQ(reportout::dateText(d), Format(d, QStringLiteral("dd/mm/yyyy"))) << day;
        }
    }
}

} // namespace
