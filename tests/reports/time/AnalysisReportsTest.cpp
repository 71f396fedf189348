// The analysis reports: one matter's unbilled disbursements and time, time utilisation by grade or
// department, work in progress and working capital by partner or fee earner, and billing performance.
#include "TimeReportsFixture.h"

#include "reports/time/windows/frmTR_BillingPerform.h"
#include "reports/time/windows/frmTR_TimeDisb.h"
#include "reports/time/windows/frmTR_TimeUtil.h"
#include "reports/time/windows/frmTR_WIP.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace timereportstest;
using namespace timereports;

namespace {

// Checks the analysis reports by comparing printed rows with totals worked out by hand from a few
// matters, ledger lines and time entries. The fixture supplies fee earners and clients, and each
// test adds its own matters and amounts before running a report window, with a callback to set
// options where needed. Amounts go in as whole pence and come back as text, so 2500 is expected as
// 25.00. Printed rows are those of the latest run, so each run's checks have to come before the
// next run.
class AnalysisReportsTest : public TimeReportsTest
{
protected:
    void SetUp() override
    {
        TimeReportsTest::SetUp();
        // The four fee earners cover each pairing of grade P or A with department CO or LI once.
        // Grouping or filtering by one can therefore not be confused with the other: department LI
        // holds CD and GH, who are of different grades.
        addFeeEarner(QStringLiteral("AB"), QStringLiteral("Alan Brown"), QStringLiteral("P"),
                     QStringLiteral("CO"));
        addFeeEarner(QStringLiteral("CD"), QStringLiteral("Cath Dean"), QStringLiteral("P"),
                     QStringLiteral("LI"));
        addFeeEarner(QStringLiteral("EF"), QStringLiteral("Ed Fry"), QStringLiteral("A"),
                     QStringLiteral("CO"));
        addFeeEarner(QStringLiteral("GH"), QStringLiteral("Gil Hay"), QStringLiteral("A"),
                     QStringLiteral("LI"));
        // The last argument is the client's partner, which the work in progress report groups by.
        // It is separate from the fee earner given to each matter.
        addClient(QStringLiteral("AAA001"), QStringLiteral("Mary"), QStringLiteral("Brown"),
                  QStringLiteral("AB"));
        addClient(QStringLiteral("BBB001"), QStringLiteral("Ben"), QStringLiteral("Bold"),
                  QStringLiteral("CD"));
        // The practice's own client, with no partner. Time on its matters is work that nobody is
        // charged for.
        addClient(QStringLiteral("ZZZ999"), QString(), QStringLiteral("Practice"));
    }
    // Returns one string for each row bearing the label, in printed order, made of the cells after
    // the label joined by spaces. Cells "10" and "50.00" become "10 50.00". An empty list means
    // the label was not printed at all, which differs from a printed total of zero.
    QStringList totalsOf(const QString &label) const
    {
        QStringList out;
        for (const PrintedRow &r : printed())
            if (r.has(label))
                out << r.following(label).join(u' ');
        return out;
    }
    // Builds a time entry with the fields the tests do not vary held fixed. The date is the same
    // for all, so where a report separates periods it is the transaction number that decides. A
    // status of 1 marks time already billed.
    static TimeLine time(const char *matter, int number, const char *fe, int units, qint64 net,
                         qint64 cost = 0, int status = 0, const char *type = "UI")
    {
        return {QString::fromLatin1(matter),
                number,
                QStringLiteral("2024-02-01"),
                QString::fromLatin1(type),
                QStringLiteral("D"),
                QString::fromLatin1(fe),
                units,
                net,
                cost,
                1,
                status};
    }
};

TEST_F(AnalysisReportsTest, TimeAndDisbursementsShowWhatIsNotBilledYet)
{
    addMatter(QStringLiteral("AAA001001"), QStringLiteral("AAA001"), QStringLiteral("AB"));
    addLine(QStringLiteral("AAA001001"), 11, QStringLiteral("2024-01-05"), QStringLiteral("OP"),
            QStringLiteral("OD"), 10000);
    addLine(QStringLiteral("AAA001001"), 12, QStringLiteral("2024-01-06"), QStringLiteral("OR"),
            QStringLiteral("OC"), 3000);
    addLine(QStringLiteral("AAA001001"), 13, QStringLiteral("2024-01-07"), QStringLiteral("OP"),
            QStringLiteral("OD"), 5000, 1);
    addLine(QStringLiteral("AAA001001"), 14, QStringLiteral("2024-01-08"), QStringLiteral("CP"),
            QStringLiteral("CD"), 2000);
    // CD's entry has the lowest number, yet AB's sub-total is expected first, so the report must
    // order time by fee earner. AB has 6 + 4 units for 50.00 and CD 5 for 25.00; the 9 units
    // already billed stay out.
    addTime(time("AAA001001", 21, "CD", 5, 2500));
    addTime(time("AAA001001", 22, "AB", 6, 3000));
    addTime(time("AAA001001", 23, "AB", 4, 2000));
    addTime(time("AAA001001", 24, "AB", 9, 9000, 0, 1));
    // A last fee earner whose time comes to nothing.
    addMatter(QStringLiteral("AAA001002"), QStringLiteral("AAA001"), QStringLiteral("AB"));
    // The matter total here is the 10.00 of time alone, and with no disbursements their total line
    // is not printed.
    addTime(time("AAA001002", 31, "AB", 2, 1000));
    addTime(time("AAA001002", 32, "CD", 3, 0));
    // Disbursements that cancel out, and no time.
    addMatter(QStringLiteral("AAA001003"), QStringLiteral("AAA001"), QStringLiteral("AB"));
    // The disbursement total is still printed, as 0.00, because there are lines to add up; the
    // time total and the matter total are not printed.
    addLine(QStringLiteral("AAA001003"), 41, QStringLiteral("2024-01-05"), QStringLiteral("OP"),
            QStringLiteral("OD"), 4000);
    addLine(QStringLiteral("AAA001003"), 42, QStringLiteral("2024-01-06"), QStringLiteral("OR"),
            QStringLiteral("OC"), 4000);

    // Each list holds the full set of lines expected under one label. An empty list requires that
    // the line be absent, not that it be zero.
    struct Case
    {
        const char *matter;
        bool bySub;
        QStringList disbursements, earnerTotals, time, matterTotal;
    };
    // For the first matter the total is 70.00 of disbursements and 75.00 of time, 145.00. Turning
    // off the sub-totals must leave the other figures as they are.
    const Case cases[] = {
        {"AAA001001", true, {"70.00"}, {"10 50.00", "5 25.00"}, {"15 75.00"}, {"145.00"}},
        {"AAA001001", false, {"70.00"}, {}, {"15 75.00"}, {"145.00"}},
        // Every fee earner's sub-total is printed, the last one too when it comes to nothing.
        {"AAA001002", true, {}, {"2 10.00", "3 0.00"}, {"5 10.00"}, {"10.00"}},
        {"AAA001003", true, {"0.00"}, {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.matter) + (c.bySub ? " by fee earner" : ""));
        run<frmTR_TimeDisb>([&c](frmTR_TimeDisb &w) {
            w.txtMatterRef->setText(QString::fromLatin1(c.matter));
            w.chkFeeSub->setChecked(c.bySub);
        });
        EXPECT_EQ(totalsOf(QStringLiteral("Total Disbursements:")), c.disbursements);
        EXPECT_EQ(totalsOf(QStringLiteral("Fee Earner Sub Total:")), c.earnerTotals);
        EXPECT_EQ(totalsOf(QStringLiteral("Total Time:")), c.time);
        EXPECT_EQ(totalsOf(QStringLiteral("Matter Total:")), c.matterTotal);
    }
    // Run again for the first matter, since the loop ended on another one whose rows would
    // otherwise be searched.
    run<frmTR_TimeDisb>([](frmTR_TimeDisb &w) { w.txtMatterRef->setText(QStringLiteral("AAA001001")); });
    // A receipt reduces what is owed, so its 30.00 is printed with a minus sign.
    EXPECT_EQ(rowWith(QStringLiteral("Line 12")).cells,
              (QStringList{"12", "06/01/2024", "R12", "Line 12", "OR", "-30.00"}));
    // Counts cannot be negative, so a sum of zero proves that none of the three is listed.
    EXPECT_EQ(rowsWith(QStringLiteral("Line 13")) + rowsWith(QStringLiteral("Line 14")) +
                  rowsWith(QStringLiteral("Time 24")),
              0)
        << "billed office items, client lines and billed time are not listed";
    EXPECT_EQ(rowsWith(QStringLiteral("For: AAA001001 Work AAA001001")), 1);
}

TEST_F(AnalysisReportsTest, UtilisationSetsTheChargeToClientsAgainstTheCostOfAllTimePutIn)
{
    addMatter(QStringLiteral("AAA001001"), QStringLiteral("AAA001"), QStringLiteral("AB"));
    addMatter(QStringLiteral("ZZZ999002"), QStringLiteral("ZZZ999"));
    // Period 3: its first transaction is 120; the year's opening one is 100.
    setPeriod(3, {100, 110, 120});
    // Numbered from 120 on, so it counts in both the month and the year. A charge of 150.00 on a
    // cost of 100.00 is a profit of 50%.
    addTime(time("AAA001001", 121, "AB", 10, 15000, 10000));
    // Practice time, numbered before the period began. It adds 5 units and 50.00 of cost to AB's
    // year but nothing to the charge, so the year comes to 150.00 against 150.00, a profit of 0%.
    // Its net value of 25.00 appears nowhere.
    addTime(time("ZZZ999002", 105, "AB", 5, 2500, 5000));
    // Neither this entry nor the next may count: this one is of type UL, and the next is numbered
    // 99, below the year's opening number. Counting either would add 9 to AB's 15 units for the
    // year.
    addTime(time("AAA001001", 122, "AB", 9, 9000, 9000, 0, "UL"));
    addTime(time("AAA001001", 99, "AB", 9, 9000, 9000));
    addTime(time("AAA001001", 123, "CD", 4, 12000, 10000));
    // Numbered 106, between the year's start and the period's, so EF has figures for the year and
    // zeros for the month: 80.00 on 100.00 is -20%.
    addTime(time("AAA001001", 106, "EF", 4, 8000, 10000));

    run<frmTR_TimeUtil>();
    // This month's units, cost, units charged, charge, profit; then the year's.
    EXPECT_EQ(rowWith(QStringLiteral("AB Alan Brown")).cells.mid(1),
              (QStringList{"10", "100.00", "10", "150.00", "50%", "15", "150.00", "10", "150.00", "0%"}));
    EXPECT_EQ(rowWith(QStringLiteral("CD Cath Dean")).cells.mid(1).last(), QStringLiteral("20%"));
    EXPECT_EQ(rowWith(QStringLiteral("EF Ed Fry")).cells.mid(1),
              (QStringList{"0", "0.00", "0", "0.00", "0%", "4", "100.00", "4", "80.00", "-20%"}));
    // A fee earner with no time is still listed, and the profit on a cost of nothing is printed as
    // 0%.
    EXPECT_EQ(rowWith(QStringLiteral("GH Gil Hay")).cells.mid(1),
              (QStringList{"0", "0.00", "0", "0.00", "0%", "0", "0.00", "0", "0.00", "0%"}));
    // The grades in order, each sub-total's profit from its own figures: A is -20%, P 270 on 250 is 8%.
    EXPECT_EQ(totalsOf(QStringLiteral("Grade Sub-Total")),
              (QStringList{"0 0.00 0 0.00 0% 4 100.00 4 80.00 -20%",
                           "14 200.00 14 270.00 35% 19 250.00 14 270.00 8%"}));
    // The percentage comes from the summed figures, not from the sub-totals' percentages: for the
    // month 70.00 on 200.00 is 35%, and for the year 350.00 on 350.00 is 0%, although the grades
    // show -20% and 8%.
    EXPECT_EQ(totalsOf(QStringLiteral("Total")),
              (QStringList{"14 200.00 14 270.00 35% 23 350.00 18 350.00 0%"}));
    EXPECT_EQ(rowsWith(QStringLiteral("Time Utilisation by Grade")), 1);

    // OK checks the department as leaving its box does: it must be a code of the list.
    db().execute(QStringLiteral("INSERT INTO DeptCodes (Code, Description) VALUES ('LI', 'Litigation')"));
    // The department has to be in the table before this run, since the window checks the code
    // typed here against the list.
    run<frmTR_TimeUtil>([](frmTR_TimeUtil &w) {
        w.optSort[1]->click();
        w.txtDepartment->setText(QStringLiteral("LI"));
    });
    EXPECT_EQ(rowsWith(QStringLiteral("CD Cath Dean")) + rowsWith(QStringLiteral("GH Gil Hay")), 2);
    EXPECT_EQ(rowsWith(QStringLiteral("AB Alan Brown")) + rowsWith(QStringLiteral("EF Ed Fry")), 0);
    EXPECT_EQ(rowsWith(QStringLiteral("Department Sub-Total")), 1);
}

TEST_F(AnalysisReportsTest, WorkInProgressShowsEachMattersWorkingCapital)
{
    // The second balance is set against the first and third together: 30.00 less 100.00 and 50.00
    // leaves -120.00. The fourth amount, 200.00, is printed in a column of its own and takes no
    // part in that sum.
    addMatter(QStringLiteral("AAA001001"), QStringLiteral("AAA001"), QStringLiteral("EF"), 10000, 3000, 5000,
              20000);
    addMatter(QStringLiteral("AAA001002"), QStringLiteral("AAA001"), QStringLiteral("GH"));
    // The fee earner is AB but the client's partner is CD. The matter has to appear on CD's page,
    // which shows that the grouping follows the client.
    addMatter(QStringLiteral("BBB001001"), QStringLiteral("BBB001"), QStringLiteral("AB"), 0, 0, 2500);
    run<frmTR_WIP>();
    EXPECT_EQ(rowWith(QStringLiteral("AAA001001")).cells,
              (QStringList{"AAA001001", "Work AAA001001", "EF", "200.00", "100.00", "50.00", "150.00",
                           "30.00", "-120.00"}));
    EXPECT_EQ(rowsWith(QStringLiteral("AAA001002")), 0) << "a matter of zero balances is left out";
    const PrintedRow first =
        rowWith(QStringLiteral("Work in progress report for client partner: AB Alan Brown"));
    const PrintedRow second =
        rowWith(QStringLiteral("Work in progress report for client partner: CD Cath Dean"));
    EXPECT_EQ(second.page, first.page + 1) << "each partner on a page of their own";
    EXPECT_EQ(totalsOf(QStringLiteral("Total for client partner:")),
              (QStringList{"200.00 100.00 50.00 150.00 30.00 -120.00", "0.00 0.00 25.00 25.00 0.00 -25.00"}));
    // Adds the two partners' lines column by column; the last figure is 30.00 less 175.00.
    EXPECT_EQ(totalsOf(QStringLiteral("Overall Total:")),
              (QStringList{"200.00 100.00 75.00 175.00 30.00 -145.00"}));

    // Every matter read left out: the overall total still stands in the report's columns.
    run<frmTR_WIP>([](frmTR_WIP &w) {
        // Switches to fee earners and narrows the range to GH, whose only matter has zero
        // balances.
        w.optRepType[1]->click();
        w.txtFeeEarner[0]->setText(QStringLiteral("GH"));
        w.txtFeeEarner[1]->setText(QStringLiteral("GH"));
    });
    EXPECT_EQ(totalsOf(QStringLiteral("Overall Total:")), (QStringList{"0.00 0.00 0.00 0.00 0.00 0.00"}));
}

TEST_F(AnalysisReportsTest, WorkingCapitalSumsTheGroupsAndTheirExposure)
{
    // This matter holds 150.00 for the client against 100.00, so it is not short, while the next
    // has 80.00 outstanding and nothing held. Together they come to -30.00, which hides the second
    // matter's shortfall of 80.00; the exposure section has to work matter by matter to show it.
    addMatter(QStringLiteral("BBB001001"), QStringLiteral("BBB001"), QStringLiteral("CD"), 10000, 15000, 0);
    addMatter(QStringLiteral("BBB001002"), QStringLiteral("BBB001"), QStringLiteral("CD"), 0, 0, 8000);
    addMatter(QStringLiteral("AAA001001"), QStringLiteral("AAA001"), QStringLiteral("AB"), 0, 5000, 0);
    run<frmTR_WorkingCap>([](frmTR_WorkingCap &w) {
        w.optRepType[1]->click();
        w.chkExposure->setChecked(true);
    });
    EXPECT_EQ(rowWith(QStringLiteral("CD")).cells,
              (QStringList{"CD", "Cath Dean", "2", "100.00", "80.00", "180.00", "150.00", "-30.00"}));
    EXPECT_EQ(rowWith(QStringLiteral("AB")).cells,
              (QStringList{"AB", "Alan Brown", "1", "0.00", "0.00", "0.00", "50.00", "50.00"}));
    EXPECT_EQ(rowsWith(QStringLiteral("Write off exposure:-")), 1);
    // CD is printed once among the groups and once under the exposure heading. The flag stays set
    // from the heading on, so the cells kept are those of the exposure line, while the count takes
    // in both.
    int cdLines = 0;
    QStringList exposure;
    bool after = false;
    for (const PrintedRow &r : printed()) {
        after = after || r.has(QStringLiteral("Write off exposure:-"));
        if (r.has(QStringLiteral("CD")))
            ++cdLines;
        if (after && r.has(QStringLiteral("CD")))
            exposure = r.cells;
    }
    EXPECT_EQ(cdLines, 2);
    EXPECT_EQ(exposure, (QStringList{"CD", "Cath Dean", "0.00", "80.00", "80.00", "0.00", "-80.00"}))
        << "the matters short of client money, without a count";
    // AB holds 50.00 more than is outstanding, so the only row is the one among the groups.
    EXPECT_EQ(rowsWith(QStringLiteral("AB")), 1)
        << "a group none of whose matters is short has no exposure line";
}

TEST_F(AnalysisReportsTest, WorkingCapitalIsOneLineAFeeEarnerWhateverTheCaseOfTheCodeOnItsMatters)
{
    // The codes compare case-blind: a matter filed under "cd" between two under "CD" is Cath Dean's too.
    addMatter(QStringLiteral("BBB001001"), QStringLiteral("BBB001"), QStringLiteral("CD"), 10000, 0, 0);
    // The references put this matter between the other two. If the codes were compared exactly,
    // the group would break here and again at the next matter, giving three lines for one person.
    addMatter(QStringLiteral("BBB001002"), QStringLiteral("BBB001"), QStringLiteral("cd"), 20000, 0, 0);
    addMatter(QStringLiteral("BBB001003"), QStringLiteral("BBB001"), QStringLiteral("CD"), 30000, 0, 0);
    run<frmTR_WorkingCap>([](frmTR_WorkingCap &w) { w.optRepType[1]->click(); });
    int lines = 0;
    // Counted by name rather than code, since a stray line might carry the code as "cd". Asking
    // for the cell with value() gives an empty string on rows too short to have it.
    for (const PrintedRow &r : printed())
        if (r.cells.value(1) == QStringLiteral("Cath Dean"))
            ++lines;
    EXPECT_EQ(lines, 1);
    // All three matters on the one line: 100.00, 200.00 and 300.00.
    EXPECT_EQ(rowWith(QStringLiteral("Cath Dean")).cells.mid(2, 2), (QStringList{"3", "600.00"}));
}

TEST_F(AnalysisReportsTest, BillingPerformanceSetsTheBillsAgainstTheTimeTheyBilled)
{
    // The year's numbers begin at 100 and this period's at 200, so the bill numbered 150 counts to
    // date only, while those numbered 210 and 220 also count in the period.
    setPeriod(2, {100, 200});
    addMatter(QStringLiteral("AAA001001"), QStringLiteral("AAA001"), QStringLiteral("AB"), 0, 0, 0, 100000);
    addMatter(QStringLiteral("AAA001002"), QStringLiteral("AAA001"), QStringLiteral("AB"), 0, 0, 0, 100000);
    addMatter(QStringLiteral("AAA001003"), QStringLiteral("AAA001"), QStringLiteral("AB"), 0, 0, 0, 50000);
    // Two bills of 750.00 in all against 1000.00 of time; one bill of 1500.00 against 1000.00.
    addLine(QStringLiteral("AAA001001"), 150, QStringLiteral("2024-01-10"), QStringLiteral("CI"),
            QStringLiteral("OD"), 50000, 5);
    // The later of the matter's two bills, and the one whose date the report prints.
    addLine(QStringLiteral("AAA001001"), 210, QStringLiteral("2024-02-10"), QStringLiteral("CI"),
            QStringLiteral("OD"), 25000, 5);
    addTime(time("AAA001001", 151, "", 0, 100000, 0, 1, "UB"));
    addLine(QStringLiteral("AAA001002"), 220, QStringLiteral("2024-02-11"), QStringLiteral("CI"),
            QStringLiteral("OD"), 150000, 5);
    addTime(time("AAA001002", 221, "", 0, 100000, 0, 1, "UB"));
    // The VAT line of a bill, and a matter without a bill.
    addLine(QStringLiteral("AAA001002"), 222, QStringLiteral("2024-02-11"), QStringLiteral("CI"),
            QStringLiteral("OD"), 30000, 4);
    // Billed time and a budget of 500.00 but no bill, so neither amount may reach the totals: the
    // 2000.00 there comes from the other two matters.
    addTime(time("AAA001003", 230, "", 0, 40000, 0, 1, "UB"));

    run<frmTR_BillingPerform>();
    // Two bills make 750.00, which is 250.00 short of the 1000.00 of time, or -25%.
    EXPECT_EQ(rowWith(QStringLiteral("AAA001001")).cells,
              (QStringList{"AAA001001", "Mary Brown", "10/02/2024", "2", "1000.00", "750.00", "-250.00",
                           "-25%", "1000.00", "-250.00"}));
    EXPECT_EQ(rowWith(QStringLiteral("AAA001002")).cells,
              (QStringList{"AAA001002", "Mary Brown", "11/02/2024", "1", "1000.00", "1500.00", "500.00",
                           "50%", "1000.00", "500.00"}));
    EXPECT_EQ(rowsWith(QStringLiteral("AAA001003")), 0) << "no bill, no line";
    // 250.00 on 2000.00 is 12.5%, printed rounded up as 13%.
    EXPECT_EQ(totalsOf(QStringLiteral("Total:")), (QStringList{"2000.00 2250.00 250.00 13% 2000.00 250.00"}));
    // The summary: this period's bills (numbered from 200) and to date, against the budgets and the time.
    const PrintedRow budget = rowWith(QStringLiteral("Billing Performance Summary by Client Partner"));
    EXPECT_EQ(budget.page, 2);
    QStringList summary;
    // The summary page has two tables with a line for AB in each, so the rows are gathered in
    // printed order, and only from page 2 to keep out anything on the first page.
    for (const PrintedRow &r : printed())
        if (r.page == 2 && r.has(QStringLiteral("AB")))
            summary << r.cells.join(u' ');
    // This period's bills are 250.00 and 1500.00, 1750.00 in all; with the earlier 500.00 they
    // come to 2250.00 to date. In the second line the period's time is only the 1000.00 numbered
    // 221, so the bills exceed it by 750.00, or 75%.
    EXPECT_EQ(summary, (QStringList{"AB Alan Brown 1750.00 2250.00 2000.00 250.00",
                                    "AB Alan Brown 1000.00 1750.00 750.00 75% 2000.00 2250.00 250.00 13%"}));
}

} // namespace
