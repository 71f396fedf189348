// The reports of each fee earner's time: the time sheets by week or by date, the time written off, and
// the last time input; each fee earner's section, its rows and its total.
#include "TimeReportsFixture.h"

#include "platform/db/Connection.h"
#include "reports/time/TimeReads.h"
#include "reports/time/windows/frmTR_FeeEarnerTime.h"
#include "reports/time/windows/frmTR_LastTimeInput.h"
#include "support/QueryPlan.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

using namespace timereportstest;
using timereports::frmTR_LastTimeInput;
using timereports::frmTR_TimeSheets;
using timereports::frmTR_TimeWrittenOff;

namespace {

class FeeEarnerReportsTest : public TimeReportsTest
{
protected:
    void SetUp() override
    {
        TimeReportsTest::SetUp();
        addFeeEarner(QStringLiteral("AB"), QStringLiteral("Alan Brown"), QStringLiteral("P"),
                     QStringLiteral("CO"));
        addFeeEarner(QStringLiteral("CD"), QStringLiteral("Cath Dean"), QStringLiteral("A"),
                     QStringLiteral("LI"));
        addFeeEarner(QStringLiteral("EF"), QStringLiteral("Ed Fry"));
        addClient(QStringLiteral("AAA001"), QStringLiteral("Mary"), QStringLiteral("Brown"));
        addMatter(QStringLiteral("AAA001001"), QStringLiteral("AAA001"), QStringLiteral("EF"));
        addMatter(QStringLiteral("AAA001002"), QStringLiteral("AAA001"), QStringLiteral("AB"));
        const QString m = QStringLiteral("AAA001001");
        // AB's entries of weeks 2 and 3 (the second later written off), CD's of week 2.
        addTime({m, 1, QStringLiteral("2024-01-10"), QStringLiteral("UI"), QStringLiteral("D"),
                 QStringLiteral("AB"), 10, 5000, 4000, 2});
        addTime({m, 2, QStringLiteral("2024-01-15"), QStringLiteral("UI"), QStringLiteral("D"),
                 QStringLiteral("AB"), 4, 2000, 1600, 3, 6});
        addTime({m, 3, QStringLiteral("2024-01-11"), QStringLiteral("UI"), QStringLiteral("D"),
                 QStringLiteral("CD"), 5, 2500, 1500, 2});
        // The write-off of AB's and CD's entries is filed under the matter's fee earner, EF, in week 0.
        addTime({m, 4, QStringLiteral("2024-03-31"), QStringLiteral("UL"), QStringLiteral("C"),
                 QStringLiteral("EF"), 9, 4500, 3100, 0});
        // CD's entry of 15/01 moved into another matter on 20/02: the receiving line keeps CD.
        addTime({m, 5, QStringLiteral("2024-02-20"), QStringLiteral("UC"), QStringLiteral("C"), QString(), 5,
                 2500, 0, 0});
        addTime({QStringLiteral("AAA001002"), 6, QStringLiteral("2024-02-20"), QStringLiteral("UD"),
                 QStringLiteral("D"), QStringLiteral("CD"), 5, 2500, 0, 0});
    }
};

TEST_F(FeeEarnerReportsTest, TimeSheetsListEachFeeEarnersEntriesOnAPageOfTheirOwn)
{
    struct Case
    {
        const char *name;
        bool byDate;
        const char *from, *to;
        QStringList abTotal; // units, cost, charge
    };
    const Case cases[] = {
        {"every week", false, "", "", {"14", "56.00", "70.00"}},
        {"week 2", false, "2", "2", {"10", "40.00", "50.00"}},
        {"every date", true, "", "", {"14", "56.00", "70.00"}},
        {"from the 12th", true, "12/01/2024", "", {"4", "16.00", "20.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run<frmTR_TimeSheets>([&c](frmTR_TimeSheets &w) {
            w.optSort[c.byDate ? 1 : 0]->click();
            QLineEdit **boxes = c.byDate ? w.txtDate : w.txtWeek;
            boxes[0]->setText(QString::fromLatin1(c.from));
            boxes[1]->setText(QString::fromLatin1(c.to));
        });
        const QVector<PrintedRow> rows = printed();
        QVector<int> pages;
        QStringList totals;
        for (const PrintedRow &r : rows) {
            if (r.cells.value(0).startsWith(QLatin1String("Time input for: ")))
                pages << r.page;
            if (r.has(QStringLiteral("Total:")))
                totals << r.following(QStringLiteral("Total:")).join(u' ');
        }
        EXPECT_EQ(pages, (QVector<int>{1, 2, 3})) << "each fee earner on a page of their own";
        EXPECT_EQ(totals.value(0), c.abTotal.join(u' '));
        EXPECT_EQ(totals.value(2), QStringLiteral("0 0.00 0.00")) << "EF's write-off is no time sheet";
        // Only the entries: neither the write-off nor the transfer lines carry a week.
        EXPECT_EQ(rowsWith(QStringLiteral("Time 4")) + rowsWith(QStringLiteral("Time 5")) +
                      rowsWith(QStringLiteral("Time 6")),
                  0);
    }
    // An entry later written off is still listed as it was recorded.
    EXPECT_EQ(rowWith(QStringLiteral("Time 2")).cells,
              (QStringList{"15/01/2024", "3", "2", "AAA001001", "Time 2", "4", "1", "16.00", "20.00"}));
    EXPECT_EQ(rowWith(QStringLiteral("Time input for: AB Alan Brown")).cells.size(), 1);
}

TEST_F(FeeEarnerReportsTest, WriteOffsStandUnderTheMattersFeeEarner)
{
    run<frmTR_TimeWrittenOff>();
    EXPECT_EQ(rowWith(QStringLiteral("Time 4")).cells,
              (QStringList{"31/03/2024", "4", "AAA001001", "Time 4", "9", "31.00", "45.00"}));
    const QVector<PrintedRow> rows = printed();
    QStringList totals;
    for (const PrintedRow &r : rows)
        if (r.has(QStringLiteral("Total:")))
            totals << r.following(QStringLiteral("Total:")).join(u' ');
    EXPECT_EQ(totals, (QStringList{"0 0.00 0.00", "0 0.00 0.00", "9 31.00 45.00"}));
    EXPECT_EQ(rowsWith(QStringLiteral("Time 1")), 0) << "the entries themselves are no write-offs";
    // Out of the dates, none.
    run<frmTR_TimeWrittenOff>(
        [](frmTR_TimeWrittenOff &w) { w.txtDate[1]->setText(QStringLiteral("30/03/2024")); });
    EXPECT_EQ(rowsWith(QStringLiteral("Time 4")), 0);
}

TEST_F(FeeEarnerReportsTest, LastTimeInputIsTheLatestLineUnderTheCode)
{
    run<frmTR_LastTimeInput>();
    EXPECT_EQ(rowWith(QStringLiteral("AB")).cells,
              (QStringList{"AB", "Alan Brown", "P", "CO", "15/01/2024"}));
    EXPECT_EQ(rowWith(QStringLiteral("CD")).cells, (QStringList{"CD", "Cath Dean", "A", "LI", "20/02/2024"}))
        << "the transfer of CD's time is CD's latest line";
    EXPECT_EQ(rowWith(QStringLiteral("EF")).cells, (QStringList{"EF", "Ed Fry", "31/03/2024"}))
        << "the write-off under the matter's fee earner";
    run<frmTR_LastTimeInput>(
        [](frmTR_LastTimeInput &w) { w.txtFeeEarner[1]->setText(QStringLiteral("CD")); });
    EXPECT_EQ(rowsWith(QStringLiteral("EF")), 0);
}

TEST_F(FeeEarnerReportsTest, LinesWrittenUnderACodeInAnotherCaseAreThatFeeEarners)
{
    const QString m = QStringLiteral("AAA001001");
    addTime({m, 7, QStringLiteral("2024-01-16"), QStringLiteral("UI"), QStringLiteral("D"),
             QStringLiteral("ab"), 1, 500, 400, 3});
    addTime({m, 8, QStringLiteral("2024-03-01"), QStringLiteral("UI"), QStringLiteral("D"),
             QStringLiteral("Cd"), 2, 1000, 600, 9});
    run<frmTR_TimeSheets>();
    QStringList totals;
    for (const PrintedRow &r : printed())
        if (r.has(QStringLiteral("Total:")))
            totals << r.following(QStringLiteral("Total:")).join(u' ');
    EXPECT_EQ(totals.value(0), QStringLiteral("15 60.00 75.00"));
    EXPECT_EQ(totals.value(1), QStringLiteral("7 21.00 35.00"));
    EXPECT_EQ(rowsWith(QStringLiteral("Time 7")), 1);
    run<frmTR_LastTimeInput>();
    EXPECT_EQ(rowWith(QStringLiteral("CD")).cells, (QStringList{"CD", "Cath Dean", "A", "LI", "01/03/2024"}));
}

} // namespace

namespace {

// What only a data folder of SQLite files has: the server leg leaves out every suite named *InAFolder.
using FeeEarnerReportsInAFolder = FeeEarnerReportsTest;

// The whole-ledger reads find a matter's or a fee earner's time lines through their indexes and each line's
// transaction by its key, never by a scan of the lines. The write-offs may instead start from the few
// write-off transactions by their type and find each one's lines by its key.
TEST_F(FeeEarnerReportsInAFolder, TheReadsGoThroughTheLineIndexes)
{
    const QString ledger =
        QStringLiteral("SEARCH (TABLE )?tt USING INDEX TimeTrans_Matter \\(MatterRef=\\?\\)");
    const QString earner =
        QStringLiteral("SEARCH (TABLE )?tt USING INDEX TimeTrans_FeeEarnerLink \\(FeeEarner[=>]");
    const struct
    {
        const char *name;
        QString sql;
        platform::db::Params params;
        QString index;
        QString transaction =
            QStringLiteral("SEARCH (TABLE )?t USING INDEX sqlite_autoindex_Transactions_1|SEARCH (TABLE )?t "
                           "USING PRIMARY KEY");
    } reads[] = {
        {"time ledger", timereports::timeLedgerRead(), {QString(), QStringLiteral("ZZZZZZZZZ")}, ledger},
        {"sheets by week",
         timereports::feeEarnerLinesRead(false, true),
         {1, 53, QString(), QStringLiteral("ZZZZZZ")},
         earner},
        {"sheets by date",
         timereports::feeEarnerLinesRead(false, false),
         {QDate(100, 1, 1), QDate(9999, 12, 31), QString(), QStringLiteral("ZZZZZZ")},
         earner},
        {"write-offs",
         timereports::feeEarnerLinesRead(true, false),
         {QDate(100, 1, 1), QDate(9999, 12, 31), QStringLiteral("UL"), QString(), QStringLiteral("ZZZZZZ")},
         earner +
             QStringLiteral("|SEARCH (TABLE )?tt USING INDEX sqlite_autoindex_TimeTrans_1 \\(TransLink=\\?"),
         QStringLiteral(
             "SEARCH (TABLE )?t USING INDEX sqlite_autoindex_Transactions_1|SEARCH (TABLE )?t USING "
             "PRIMARY KEY|SEARCH (TABLE )?t USING INDEX Transactions_Type \\(Type=\\?\\)")},
    };
    for (const auto &read : reads) {
        SCOPED_TRACE(read.name);
        const QString text = testsupport::queryPlan(db(), read.sql, read.params);
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains(QRegularExpression(read.index)));
        EXPECT_TRUE(text.contains(QRegularExpression(read.transaction)));
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("SCAN (TABLE )?(tt|t)\\b"))));
    }
}

} // namespace
