// The interest reports: one matter's spans line by line (days, rates, the running total), every matter of
// a range with its interest, the interest column of the matters by reference, and what each refuses.
#include "ClientReportsFixture.h"

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"
#include "reports/client/windows/frmCR_Interest.h"
#include "reports/client/windows/frmCR_MatterLists.h"
#include "support/WidgetDriver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace clientreportstest;
using namespace clientreports;
using namespace testsupport;

namespace {

// Sets up two interest bands and three matters whose interest can be worked out by hand. The
// expected figures follow capital x rate x days / 365.25, with the To day itself not counted:
// 10,000.00 at 5% for 30 days gives 41.07.
class InterestReportsTest : public ClientReportsTest
{
protected:
    void SetUp() override
    {
        ClientReportsTest::SetUp();
        common::UserRights.CliAllReports = true;
        db().execute(QStringLiteral("INSERT INTO InterestBands (BandNumber, Amount) VALUES ('01', 0)"));
        // Amounts are stored in ten-thousandths; the Currency value spares writing 20,000.00 out
        // as 200000000.
        db().execute(QStringLiteral("INSERT INTO InterestBands (BandNumber, Amount) VALUES ('02', ?)"),
                     {platform::runtime::Currency::fromUnits(20000)});
        // Rates are stored as fractions, so 0.05 prints as 5.000. Both are dated well before the
        // first ledger line, so no span begins without a rate.
        rate("01", "2020-01-01", 0.05f);
        rate("02", "2020-01-01", 0.10f);
        addClient(QStringLiteral("AAA001"), QStringLiteral("Ann"), QStringLiteral("Able"));
        addClient(QStringLiteral("BBB001"), QStringLiteral("Ben"), QStringLiteral("Bold"));
        // The balances passed here match the lines added below, 25.00 office and 10,000.00 client.
        // AAA001002 has an office balance of 7.00 but no line, which makes it the matter that
        // earns nothing.
        addMatter(QStringLiteral("AAA001001"), QStringLiteral("AAA001"), QStringLiteral("FE1"), {}, 2500,
                  1000000);
        addMatter(QStringLiteral("AAA001002"), QStringLiteral("AAA001"), QStringLiteral("FE1"), {}, 700, 0);
        addMatter(QStringLiteral("BBB001001"), QStringLiteral("BBB001"), QStringLiteral("FE1"), {}, 0,
                  2000000);
        // 10,000.00 received on 1 March; 20,000.00 (at the second band's threshold) on 1 April.
        addLine(QStringLiteral("AAA001001"), 1, QStringLiteral("2026-03-01"), QStringLiteral("CC"), 1000000);
        // An office line on the day of the client receipt: the capital of the spans must stay at
        // 10,000.00 and not take in these 25.00.
        addLine(QStringLiteral("AAA001001"), 2, QStringLiteral("2026-03-01"), QStringLiteral("OD"), 2500,
                "OI");
        addLine(QStringLiteral("BBB001001"), 3, QStringLiteral("2026-04-01"), QStringLiteral("CC"), 2000000);
    }
    void rate(const char *band, const char *date, float value)
    {
        db().execute(QStringLiteral("INSERT INTO InterestRates (Band, RateDate, Rate) VALUES (?, ?, ?)"),
                     {QString::fromLatin1(band), QString::fromLatin1(date), value});
    }
    // The detail rows of the one-matter report: capital, date, days, rate, interest, cumulative.
    QVector<QStringList> spanRows() const
    {
        QVector<QStringList> rows;
        // Detail rows are told apart by shape: six cells with a dd/mm/yyyy date in the second. The
        // length is tested before at(2), which would be out of range on a shorter cell.
        for (const PrintedRow &r : printed())
            if (r.cells.size() == 6 && r.cells.at(1).size() == 10 && r.cells.at(1).at(2) == QLatin1Char('/'))
                rows << r.cells;
        return rows;
    }
    void account(const QString &matter, const QString &from, const QString &to)
    {
        // The lambda may hold references to the arguments, since run() presses OK and sees the
        // window closed before it returns. setText leaves the text as given, so a matter in small
        // letters reaches the report that way.
        run<frmCR_InterestAccount>([&](frmCR_InterestAccount &w) {
            w.txtMatterRef->setText(matter);
            w.txtDate[0]->setText(from);
            w.txtDate[1]->setText(to);
        });
    }
};

TEST_F(InterestReportsTest, OneMattersSpansWithTheirDaysRatesAndRunningTotal)
{
    struct Case
    {
        const char *name;
        QString matter, from, to;
        QVector<QStringList> rows;
    };
    // With a From date the span starts on that day with the balance already held, so 11 to 21
    // March is 10 days and 13.69. A balance of exactly 20,000.00 still earns 5%, or 27.38 for 10
    // days; the second band's 10% would give 54.76. A To before the first receipt gives no span.
    const Case cases[] = {
        {"held through March",
         QStringLiteral("AAA001001"),
         QString(),
         QStringLiteral("31/03/2026"),
         {{"10000.00", "01/03/2026", "30", "5.000", "41.07", "41.07"}}},
        {"from a date: the opening balance",
         QStringLiteral("AAA001001"),
         QStringLiteral("11/03/2026"),
         QStringLiteral("21/03/2026"),
         {{"10000.00", "11/03/2026", "10", "5.000", "13.69", "13.69"}}},
        {"a balance at the second band's threshold earns the first band",
         QStringLiteral("BBB001001"),
         QString(),
         QStringLiteral("11/04/2026"),
         {{"20000.00", "01/04/2026", "10", "5.000", "27.38", "27.38"}}},
        {"the matter typed in another case",
         QStringLiteral("bbb001001"),
         QString(),
         QStringLiteral("11/04/2026"),
         {{"20000.00", "01/04/2026", "10", "5.000", "27.38", "27.38"}}},
        {"nothing held before the To",
         QStringLiteral("BBB001001"),
         QString(),
         QStringLiteral("31/03/2026"),
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        account(c.matter, c.from, c.to);
        EXPECT_EQ(spanRows(), c.rows);
        // The heading is expected in every case, also in the one that prints no spans.
        EXPECT_TRUE(rowStarting(QStringLiteral("For: ") + c.matter).cells.size() == 1);
    }
}

TEST_F(InterestReportsTest, ThreeLinesOfAThirdOfAPennyRunToOnePound)
{
    // 1,000.00 at 12.174% for a day is 0.3333; the same rate dated on each of three days cuts the span.
    db().execute(QStringLiteral("DELETE FROM InterestRates"));
    // A new rate date ends the running span even when the rate stays the same, so the three days
    // give three rows instead of one.
    for (const char *day : {"2026-05-01", "2026-05-02", "2026-05-03"})
        rate("01", day, 0.12174f);
    addMatter(QStringLiteral("BBB001002"), QStringLiteral("BBB001"), {}, {}, 0, 100000);
    // Received before the From date, so the money comes in as the opening balance and the rate
    // dates alone cut the span.
    addLine(QStringLiteral("BBB001002"), 9, QStringLiteral("2026-04-20"), QStringLiteral("CC"), 100000);
    account(QStringLiteral("BBB001002"), QStringLiteral("01/05/2026"), QStringLiteral("04/05/2026"));
    QStringList interest, cumulative;
    for (const QStringList &row : spanRows()) {
        interest << row.at(4);
        cumulative << row.at(5);
    }
    EXPECT_EQ(interest, (QStringList{"0.33", "0.33", "0.33"}));
    // The running total adds the unrounded interest: 0.3333, 0.6666 and 0.9999 print as 0.33, 0.67
    // and 1.00. Adding the printed 0.33 three times would end at 0.99.
    EXPECT_EQ(cumulative, (QStringList{"0.33", "0.67", "1.00"}));
}

TEST_F(InterestReportsTest, TheOpeningBalanceAndTheMovesCountAClientLineAlike)
{
    // 1,000.00 with 200.00 of VAT on the line: the client balance holds 1,000.00 however it is reached.
    addMatter(QStringLiteral("BBB001003"), QStringLiteral("BBB001"), {}, {}, 0, 100000);
    addLine(QStringLiteral("BBB001003"), 10, QStringLiteral("2026-05-01"), QStringLiteral("CC"), 100000);
    // addLine writes a Vat of 0, so it is set here afterwards; 2000000 ten-thousandths are 200.00.
    db().execute(QStringLiteral("UPDATE Transactions SET Vat = 2000000 WHERE Number = 10"));
    // Without a From date the line of 1 May is a move inside the range. The second run starts on 2
    // May, so the same line is summed into the opening balance. If either way added the VAT, its
    // capital would be 1200.00.
    account(QStringLiteral("BBB001003"), QString(), QStringLiteral("11/05/2026"));
    ASSERT_EQ(spanRows().size(), 1);
    EXPECT_EQ(spanRows().at(0).at(0), QStringLiteral("1000.00")) << "a move within the range";
    account(QStringLiteral("BBB001003"), QStringLiteral("02/05/2026"), QStringLiteral("11/05/2026"));
    ASSERT_EQ(spanRows().size(), 1);
    EXPECT_EQ(spanRows().at(0).at(0), QStringLiteral("1000.00")) << "the opening balance";
}

TEST_F(InterestReportsTest, AMatterWithManySpansRunsOverPagesWithItsHeadings)
{
    for (int i = 0; i < 120; ++i)
        addLine(QStringLiteral("AAA001002"), 100 + i, QDate(2025, 1, 1).addDays(i).toString(Qt::ISODate),
                QStringLiteral("CC"), 10000);
    account(QStringLiteral("AAA001002"), QString(), QStringLiteral("01/06/2025"));
    EXPECT_EQ(spanRows().size(), 120);
    EXPECT_GT(printed().back().page, 1);
    EXPECT_GT(rowsWith(QStringLiteral("Cumulative Interest")), 1) << "the headings on every page";
}

TEST_F(InterestReportsTest, TheOneMatterReportWaitsForAMatterAndTakesTodayForAnEmptyTo)
{
    frmCR_InterestAccount *w = Forms::instance<frmCR_InterestAccount>();
    w->PrintType = 0;
    // OK is pressed twice within one showing of the window, which run() cannot do: the first click
    // must leave it open and the second must build the report.
    modals().next(QStringLiteral("frmCR_InterestAccount"), [](Form &f) {
        auto &window = static_cast<frmCR_InterestAccount &>(f);
        EXPECT_EQ(window.txtDate[1]->text(), QStringLiteral("15/06/2026"));
        EXPECT_EQ(window.Label1[2]->text(), QStringLiteral("For Matter"));
        click(window.cmdOk);
        EXPECT_TRUE(window.isVisible()) << "no matter, no report";
        window.txtMatterRef->setText(QStringLiteral("AAA001001"));
        // Emptied on purpose, as the box opens with today's date; the date in the heading then has
        // to come from the handling of an empty To.
        window.txtDate[1]->clear();
        click(window.cmdOk);
    });
    w->exec();
    modals().verifyAllUsed();
    // The cells are joined because the matter and the To date may stand in different cells of the
    // heading row.
    EXPECT_TRUE(rowStarting(QStringLiteral("For: AAA001001"))
                    .cells.join(QString())
                    .endsWith(QStringLiteral("To: 15/06/2026")));
    ASSERT_EQ(spanRows().size(), 1);
    EXPECT_EQ(spanRows().at(0).at(2), QStringLiteral("106")) << "1 March to 15 June";
}

TEST_F(InterestReportsTest, EveryMatterOfTheRangeWithItsInterestAndOnlyThoseThatEarned)
{
    struct Case
    {
        const char *name;
        QString fromRef, toRef, from, to;
        QStringList matters;
        QStringList total; // office, client, interest
    };
    // To 11 April the first matter has 41 days, 56.1259, and the second 10 days, 27.3785; their
    // sum prints as 83.50, where the rounded figures would add up to 83.51. BBB001 with an empty
    // To gives one client because no later one exists. With a To of 1 March the money received
    // that day has earned no day yet, so no matter is listed and the totals are zero.
    const Case cases[] = {
        {"every client",
         QString(),
         QString(),
         QString(),
         QStringLiteral("11/04/2026"),
         {"AAA001001", "BBB001001"},
         {"25.00", "30000.00", "83.50"}},
        {"one client",
         QStringLiteral("BBB001"),
         QString(),
         QString(),
         QStringLiteral("11/04/2026"),
         {"BBB001001"},
         {"0.00", "20000.00", "27.38"}},
        {"a period nobody held money in",
         QString(),
         QString(),
         QString(),
         QStringLiteral("01/03/2026"),
         {},
         {"0.00", "0.00", "0.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run<frmCR_InterestClient>([&](frmCR_InterestClient &w) {
            w.txtCliRef[0]->setText(c.fromRef);
            w.txtCliRef[1]->setText(c.toRef);
            w.txtDate[0]->setText(c.from);
            w.txtDate[1]->setText(c.to);
        });
        QStringList listed;
        // A matter row has seven cells and starts with a nine-character number. The heading word
        // Reference is nine characters long too, so it has to be ruled out by name.
        for (const PrintedRow &r : printed())
            if (r.cells.size() == 7 && r.cells.at(0).size() == 9 &&
                r.cells.at(0) != QLatin1String("Reference"))
                listed << r.cells.at(0);
        EXPECT_EQ(listed, c.matters);
        const PrintedRow total = rowWith(QStringLiteral("Total:"));
        // Takes the cells after the label, so the comparison does not depend on how many stand
        // before it.
        EXPECT_EQ(total.cells.mid(total.cells.indexOf(QStringLiteral("Total:")) + 1), c.total);
    }
}

TEST_F(InterestReportsTest, MattersByReferenceAddsTheInterestColumnToToday)
{
    run<frmCR_MattersByRef>([](frmCR_MattersByRef &w) { click(w.chkInterest); });
    // To 15 June: 10,000.00 for 106 days and 20,000.00 for 75 days, both at 5%.
    const PrintedRow matter = rowWith(QStringLiteral("AAA001001"));
    ASSERT_EQ(matter.cells.size(), 7);
    EXPECT_EQ(matter.cells.at(6), QStringLiteral("145.11"));
    // Unlike the client interest report, this list keeps a matter that earned nothing and shows
    // 0.00 for it.
    EXPECT_EQ(rowWith(QStringLiteral("AAA001002")).cells.value(6), QStringLiteral("0.00"));
    const PrintedRow total = rowWith(QStringLiteral("Total:"));
    // The interest is summed before rounding: 145.1061 and 205.3388 make 350.4449, printed as
    // 350.44, while the rounded amounts would give 350.45. The office total is 25.00 plus 7.00.
    EXPECT_EQ(total.cells.mid(total.cells.indexOf(QStringLiteral("Total:")) + 1),
              (QStringList{"32.00", "30000.00", "350.44"}));
    EXPECT_TRUE(rowStarting(QStringLiteral("Include Client Interest Column: Y")).cells.size() == 3);

    // The first window was unloaded by its run, so this one starts with the interest box unticked.
    run<frmCR_MattersByRef>([](frmCR_MattersByRef &) {});
    EXPECT_EQ(rowWith(QStringLiteral("AAA001001")).cells.size(), 6) << "no interest column unless asked";
}

TEST_F(InterestReportsTest, TheInterestColumnGivesWayToOfficeOnlyAndNegativeOnly)
{
    frmCR_MattersByRef *w = Forms::instance<frmCR_MattersByRef>();
    // Loaded but not shown, as only the state of the check boxes is tested and no report is built.
    ASSERT_TRUE(w->load());
    for (QCheckBox *option : {w->chkOfficeBal, w->chkNegativeBal}) {
        SCOPED_TRACE(option->objectName().toStdString());
        click(w->chkInterest);
        ASSERT_TRUE(w->chkInterest->isChecked());
        // Ticking either option both clears and disables the interest box. Unticking it enables
        // the box again but does not bring the tick back, so the second option starts from the
        // same state as the first.
        click(option);
        EXPECT_FALSE(w->chkInterest->isChecked());
        EXPECT_FALSE(w->chkInterest->isEnabled());
        click(option);
        EXPECT_TRUE(w->chkInterest->isEnabled()) << "unticking clears and enables all five";
        EXPECT_FALSE(w->chkInterest->isChecked());
    }
    w->unload();
}

TEST_F(InterestReportsTest, AnEleventhBandStopsTheReportWithNothingSent)
{
    // Bands 03 to 11 join the two from SetUp and make eleven, one over the limit of ten. The
    // numbers are padded to two digits like those of SetUp.
    for (int b = 3; b <= 11; ++b)
        db().execute(QStringLiteral("INSERT INTO InterestBands (BandNumber, Amount) VALUES (?, ?)"),
                     {QStringLiteral("%1").arg(b, 2, 10, QLatin1Char('0')), qint64(b) * 10'000'000});
    messages().answer(testsupport::MsgResult::vbOK, QStringLiteral("more than 10 interest bands"));
    // No criteria are set, since the band count alone must stop the report. run() also checks that
    // the window is gone after the message.
    run<frmCR_InterestClient>([](frmCR_InterestClient &) {});
    messages().verifyAllUsed();
}

TEST_F(InterestReportsTest, EachInterestReportRefusesToOpenWithoutTheRight)
{
    // SetUp granted this right, so it is taken away before any window is made.
    common::UserRights.CliAllReports = false;
    // Each entry is a function and not a window, so expectEachRefused makes a window only when its
    // turn comes, after the answer to the one before it has been used.
    const std::vector<std::function<reportout::ReportWindow *()>> windows = {
        [] { return Forms::instance<frmCR_InterestAccount>(); },
        [] { return Forms::instance<frmCR_InterestClient>(); },
    };
    expectEachRefused(windows);
}

} // namespace
