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

// Written into a cell that held the last row's text: in its own buffer when it may be, never into one it
// shares, whether the buffer is longer or shorter than the new text.
TEST(ReportTexts, WrittenIntoACellAsMadeAfresh)
{
    QString cell;
    QString sharing;
    int n = 0;
    for (const qint64 raw : amounts()) {
        const Currency c = Currency::fromRaw(raw);
        const QString before = cell;
        if (++n % 7 == 0)
            sharing = cell; // the next write must leave this copy as it was
        reportout::setMoneyText(cell, c);
        ASSERT_EQ(cell, reportout::moneyText(c)) << raw;
        if (n % 7 == 0) {
            ASSERT_EQ(sharing, before) << raw;
        }
    }
    // A balance and its side, with a side too long for the figure's own buffer too.
    const QLatin1StringView longSide("a side of more than thirty-two characters");
    QString balance;
    n = 0;
    for (const qint64 raw : amounts()) {
        const Currency c = Currency::fromRaw(raw);
        const QString before = balance;
        if (++n % 5 == 0)
            sharing = balance;
        const bool drawn = n % 3 == 0;
        const QLatin1StringView positive = n % 11 == 0 ? longSide : QLatin1StringView("Dr");
        reportout::setMoneyTextSided(balance, c, positive, drawn ? QLatin1StringView("Dr") : longSide);
        ASSERT_EQ(balance, reportout::moneyTextSided(c, positive, drawn ? QLatin1StringView("Dr") : longSide))
            << raw;
        if (n % 5 == 0) {
            ASSERT_EQ(sharing, before) << raw;
        }
    }
    ASSERT_EQ(reportout::moneyTextSided(Currency::fromRaw(-12345), QLatin1StringView("Dr"), longSide),
              QStringLiteral("1.23 ") + longSide);
    QString date = QStringLiteral("a text longer than any date");
    for (QDate d(1999, 12, 25); d <= QDate(2001, 1, 5); d = d.addDays(1)) {
        const QString kept = date;
        reportout::setDateText(date, d, d.day() % 2 == 0);
        ASSERT_EQ(date, reportout::dateText(d, d.day() % 2 == 0)) << d.toString(Qt::ISODate).toStdString();
        ASSERT_NE(kept, date);
    }
    for (const QDate d : {QDate(), QDate(999, 1, 1), QDate(10000, 12, 31), QDate(2026, 12, 19)}) {
        QString into = QStringLiteral("00/00/0000 and more");
        into.detach();
        reportout::setDateText(into, d);
        ASSERT_EQ(into, reportout::dateText(d)) << d.toString(Qt::ISODate).toStdString();
    }
}

} // namespace
