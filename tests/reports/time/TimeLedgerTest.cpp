// The time ledger and the matters by reference: the matters' heading lines with their balances on their
// sides, the lines up to an opening balance date summed into one line, and the plain balances and totals.
#include "TimeReportsFixture.h"

#include "common/Globals.h"
#include "reports/time/windows/frmTR_MattersByRef.h"
#include "reports/time/windows/frmTR_TimeLedger.h"
#include "support/WholeValues.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace timereportstest;
using timereports::frmTR_MattersByRef;
using timereports::frmTR_TimeLedger;

namespace {

class TimeLedgerTest : public TimeReportsTest
{
protected:
    void SetUp() override
    {
        TimeReportsTest::SetUp();
        addFeeEarner(QStringLiteral("AB"), QStringLiteral("Alan Brown"));
        addClient(QStringLiteral("AAA001"), QStringLiteral("Mary"), QStringLiteral("Brown"));
        addClient(QStringLiteral("BBB001"), QString(), QStringLiteral("Bold"));
        // Office -12.50, client 30.00 held, time 45.00: the time lines below less the write-off.
        addMatter(QStringLiteral("AAA001001"), QStringLiteral("AAA001"), QStringLiteral("AB"), -1250, 3000,
                  4500);
        addMatter(QStringLiteral("AAA001002"), QStringLiteral("AAA001"), QStringLiteral("AB"), 0, 0, 0);
        addMatter(QStringLiteral("BBB001001"), QStringLiteral("BBB001"), QStringLiteral("AB"), 0, 0, 2500);
        const QString m = QStringLiteral("AAA001001");
        addTime({m, 1, QStringLiteral("2024-01-10"), QStringLiteral("UI"), QStringLiteral("D"),
                 QStringLiteral("AB"), 10, 5000, 4000, 2});
        addTime({m, 2, QStringLiteral("2024-02-10"), QStringLiteral("UI"), QStringLiteral("D"),
                 QStringLiteral("AB"), 5, 2500, 2000, 6, 6});
        addTime({m, 3, QStringLiteral("2024-03-01"), QStringLiteral("UL"), QStringLiteral("C"),
                 QStringLiteral("AB"), 5, 3000, 2000, 0, 6});
        addTime({m, 4, QStringLiteral("2024-03-05"), QStringLiteral("MM"), QStringLiteral("D"), QString(), 0,
                 0, 0, 0, 1});
        // Credits beyond the debits before the date of the second matter's lines.
        const QString b = QStringLiteral("BBB001001");
        addTime({b, 5, QStringLiteral("2024-01-02"), QStringLiteral("UI"), QStringLiteral("D"),
                 QStringLiteral("AB"), 2, 1000, 800, 1});
        addTime({b, 6, QStringLiteral("2024-01-03"), QStringLiteral("UC"), QStringLiteral("C"),
                 QStringLiteral("AB"), 4, 2000, 0, 0, 7});
        addTime({b, 7, QStringLiteral("2024-05-03"), QStringLiteral("UD"), QStringLiteral("D"),
                 QStringLiteral("AB"), 7, 3500, 0, 0});
    }
};

TEST_F(TimeLedgerTest, EachMatterHeadsItsLinesWithItsBalancesOnTheirSides)
{
    run<frmTR_TimeLedger>();
    const PrintedRow heading = rowWith(QStringLiteral("Matter: AAA001001 Work AAA001001"));
    ASSERT_FALSE(heading.cells.isEmpty());
    EXPECT_EQ(heading.cells.mid(1), (QStringList{"Office: 12.50 Cr", "Client: 30.00 Cr", "Time: 45.00 Dr"}));
    EXPECT_TRUE(
        rowWith(QStringLiteral("Matter: AAA001002 Work AAA001002")).cells.value(3).startsWith("Time: 0.00"));
    EXPECT_EQ(rowsWith(QStringLiteral("Client Name: Mary Brown")), 2);
    EXPECT_EQ(rowsWith(QStringLiteral("Client Name: Bold")), 1) << "no leading blank without a first name";
    // Every line, of every type and status, in date order; a memo has no units and no amount.
    EXPECT_EQ(rowWith(QStringLiteral("Time 1")).cells,
              (QStringList{"10/01/2024", "1", "T1", "Time 1", "UI", "10", "N", "50.00"}));
    EXPECT_EQ(rowWith(QStringLiteral("Time 3")).cells,
              (QStringList{"01/03/2024", "3", "T3", "Time 3", "UL", "5", "N", "30.00"}));
    // Every type whole, the wide ones too (a type column of two narrow capitals showed "UC" and "UD" as
    // "U").
    EXPECT_EQ(rowWith(QStringLiteral("Time 4")).cells,
              (QStringList{"05/03/2024", "4", "T4", "Time 4", "MM", "Y"}));
    EXPECT_EQ(rowWith(QStringLiteral("Time 6")).cells.value(4), QStringLiteral("UC"));
    EXPECT_EQ(rowWith(QStringLiteral("Time 7")).cells.value(4), QStringLiteral("UD"));
    EXPECT_EQ(rowsWith(QStringLiteral("No Transactions")), 1) << "the matter without time lines";
    EXPECT_EQ(rowsWith(QStringLiteral("Time Dr")), 3) << "the headings over each matter's lines";
}

TEST_F(TimeLedgerTest, AnOpeningDateSumsTheLinesUpToItIntoOneLine)
{
    struct Case
    {
        const char *name, *date, *from;
        QStringList balance; // the "Balance at" row
        QStringList listed;  // the lines still listed
    };
    const Case cases[] = {
        {"between",
         "15/02/2024",
         "AAA001001",
         {"15/02/2024", "Balance at 15/02/2024", "75.00"},
         {"Time 3", "Time 4"}},
        {"after every line", "31/12/2024", "AAA001001", {"31/12/2024", "Balance at 31/12/2024", "45.00"}, {}},
        {"before every line",
         "01/01/2024",
         "AAA001001",
         {"01/01/2024", "Balance at 01/01/2024", "0.00"},
         {"Time 1", "Time 2", "Time 3", "Time 4"}},
        // 10.00 Dr less 20.00 Cr: the balance stands in Time Cr without its sign.
        {"credits first",
         "01/04/2024",
         "BBB001001",
         {"01/04/2024", "Balance at 01/04/2024", "10.00"},
         {"Time 7"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run<frmTR_TimeLedger>([&c](frmTR_TimeLedger &w) {
            w.txtMatterRef[0]->setText(QString::fromLatin1(c.from));
            w.txtMatterRef[1]->setText(QString::fromLatin1(c.from));
            w.txtDate->setText(QString::fromLatin1(c.date));
        });
        EXPECT_EQ(rowWith(QStringLiteral("Balance at ") + QString::fromLatin1(c.date)).cells, c.balance);
        for (const char *t : {"Time 1", "Time 2", "Time 3", "Time 4", "Time 7"})
            EXPECT_EQ(rowsWith(QString::fromLatin1(t)), c.listed.contains(QString::fromLatin1(t)) ? 1 : 0)
                << t;
    }
    // The side of the sum: a debit balance under Time Dr, a credit one under Time Cr (the last column).
    const QVector<PrintedRow> rows = printed();
    const PrintedRow &credit = *std::find_if(rows.begin(), rows.end(), [](const PrintedRow &r) {
        return r.has(QStringLiteral("Balance at 01/04/2024"));
    });
    EXPECT_EQ(credit.cells.last(), QStringLiteral("10.00"));
    EXPECT_TRUE(
        rowWith(QStringLiteral("From Reference: BBB001001     To Reference: BBB001001     Opening Balance "
                               "Date: 01/04/2024"))
            .cells.size() == 1);
}

// A matter number is typed in any case: a range typed in another case than the matters' rows picks the same
// matters, and a matter's time lines written in another case than its row are still under it.
TEST_F(TimeLedgerTest, MatterNumbersInAnotherCaseAreTheSameMatters)
{
    addClient(QStringLiteral("CCC001"), QString(), QStringLiteral("Case"));
    addMatter(QStringLiteral("ccc001001"), QStringLiteral("CCC001"), QStringLiteral("AB"), 0, 0, 1500);
    addTime({QStringLiteral("CCC001001"), 8, QStringLiteral("2024-06-01"), QStringLiteral("UI"),
             QStringLiteral("D"), QStringLiteral("AB"), 3, 1500, 1200, 1});
    addTime({QStringLiteral("Ccc001001"), 9, QStringLiteral("2024-06-02"), QStringLiteral("MM"),
             QStringLiteral("D"), QString(), 0, 0, 0, 0, 1});
    const struct
    {
        const char *from, *to;
        QStringList matters;
        QStringList lines;
    } cases[] = {
        {"aaa001001", "aaa001001", {"AAA001001"}, {"Time 1", "Time 2", "Time 3", "Time 4"}},
        {"aaa001002", "BBB001001", {"AAA001002", "BBB001001"}, {"Time 5", "Time 6", "Time 7"}},
        {"CCC001001", "CCC001001", {"ccc001001"}, {"Time 8", "Time 9"}},
    };
    const QStringList everyMatter{"AAA001001", "AAA001002", "BBB001001", "ccc001001"};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        run<frmTR_TimeLedger>([&c](frmTR_TimeLedger &w) {
            w.txtMatterRef[0]->setText(QString::fromLatin1(c.from));
            w.txtMatterRef[1]->setText(QString::fromLatin1(c.to));
        });
        for (const QString &m : everyMatter)
            EXPECT_EQ(rowsWith(QStringLiteral("Matter: ") + m + QStringLiteral(" Work ") + m),
                      c.matters.contains(m) ? 1 : 0)
                << m.toStdString();
        for (int n = 1; n <= 9; ++n) {
            const QString line = QStringLiteral("Time %1").arg(n);
            EXPECT_EQ(rowsWith(line), c.lines.contains(line) ? 1 : 0) << line.toStdString();
        }
    }
}

// The widest matter number, a long client name and the largest amounts of a practice, each printed whole.
TEST_F(TimeLedgerTest, TheWidestNumbersNamesAndAmountsPrintWhole)
{
    const QString first = QStringLiteral("Bartholomew-Maximilian");
    const QString last = QStringLiteral("Featherstonehaugh-Cholmondeley");
    const QString m = QStringLiteral("WWW000001");
    addClient(QStringLiteral("WWW000"), first, last);
    addMatter(m, QStringLiteral("WWW000"), QStringLiteral("AB"), -99999999, 99999999, 99999999);
    addTime({m, 987654, QStringLiteral("2024-06-10"), QStringLiteral("UI"), QStringLiteral("D"),
             QStringLiteral("AB"), 9999, 99999999, 0});
    addTime({m, 987653, QStringLiteral("2024-06-11"), QStringLiteral("UC"), QStringLiteral("C"),
             QStringLiteral("AB"), 9999, 99999999, 0});
    run<frmTR_TimeLedger>([&m](frmTR_TimeLedger &w) { w.txtMatterRef[1]->setText(m); });
    EXPECT_EQ(rowsWith(QStringLiteral("Client Name: ") + first + u' ' + last), 1);
    EXPECT_EQ(rowsWith(QStringLiteral("999999.99")), 2);
    EXPECT_EQ(testsupport::cutValues({m, first + u' ' + last, QStringLiteral("987654")}), QStringList());
}

TEST_F(TimeLedgerTest, MattersByReferenceListTheirBalancesAndLeaveOutTheZeroOnes)
{
    struct Case
    {
        bool zeros;
        int listed;
    };
    for (const Case c : {Case{false, 2}, Case{true, 3}}) {
        SCOPED_TRACE(c.zeros);
        run<frmTR_MattersByRef>([&c](frmTR_MattersByRef &w) { w.chkZeroBal->setChecked(c.zeros); });
        EXPECT_EQ(
            rowWith(QStringLiteral("AAA001001")).cells,
            (QStringList{"AAA001001", "Mary Brown", "Work AAA001001", "AB", "-12.50", "45.00", "30.00"}));
        EXPECT_EQ(rowsWith(QStringLiteral("AAA001002")), c.zeros ? 1 : 0);
        EXPECT_EQ(rowWith(QStringLiteral("BBB001001")).cells.value(1), QStringLiteral("Bold"));
        EXPECT_EQ(rowWith(QStringLiteral("Total:")).following(QStringLiteral("Total:")),
                  (QStringList{"-12.50", "70.00", "30.00"}));
    }
    EXPECT_EQ(rowsWith(QStringLiteral("Matters By Reference (inc. Time) (inc. Time Bal.)")), 1);
}

} // namespace
