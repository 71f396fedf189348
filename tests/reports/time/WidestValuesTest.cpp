// The time reports over the widest matter and transaction numbers and the largest amounts of a practice:
// each printed whole, none running into its neighbour, in each layout.
#include "TimeReportsFixture.h"

#include "reports/time/windows/frmTR_BillingPerform.h"
#include "reports/time/windows/frmTR_FeeEarnerTime.h"
#include "reports/time/windows/frmTR_MattersByRef.h"
#include "reports/time/windows/frmTR_TimeDisb.h"
#include "reports/time/windows/frmTR_TimeUtil.h"
#include "reports/time/windows/frmTR_WIP.h"
#include "support/WholeValues.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>
#include <vector>

using namespace timereportstest;
using namespace timereports;

namespace {

const QString kMatter = QStringLiteral("WWW000001");
// The second matter's, of the widest fee earner code.
const QString kWideMatter = QStringLiteral("WWW000002");
const QString kWideEarner = QStringLiteral("WWWWWW");
// The fixture multiplies this by 100 to 9999999900, which no longer fits 32 bits, hence qint64.
constexpr qint64 kLargest = 99999999; // 999,999.99

class WidestValuesTest : public TimeReportsTest
{
protected:
    void SetUp() override
    {
        // Must come first: the base opens the data file that the inserts below write to.
        TimeReportsTest::SetUp();
        addFeeEarner(QStringLiteral("AB"), QStringLiteral("Alan Brown"), QStringLiteral("P"),
                     QStringLiteral("CO"));
        addClient(QStringLiteral("WWW000"), QStringLiteral("Bartholomew"),
                  QStringLiteral("Featherstonehaugh"), QStringLiteral("AB"));
        // Office and client balance are negative, which makes the printed amount wider by its
        // sign; time balance and budget are the positive largest.
        addMatter(kMatter, QStringLiteral("WWW000"), QStringLiteral("AB"), -kLargest, -kLargest, kLargest,
                  kLargest);
        // The braces fill TimeLine in the order of its fields: matter, number, date, type, side,
        // fee earner, units, net, cost, week. Status keeps its default of 0. A field moved in the
        // struct would silently shift the values here.
        addTime({kMatter, 987654, QStringLiteral("2024-01-10"), QStringLiteral("UI"), QStringLiteral("D"),
                 QStringLiteral("AB"), 9999, kLargest, kLargest, 2});
        addTime({kMatter, 987653, QStringLiteral("2024-01-11"), QStringLiteral("UL"), QStringLiteral("C"),
                 QStringLiteral("AB"), 9999, kLargest, kLargest, 2});
        addLine(kMatter, 987652, QStringLiteral("2024-01-12"), QStringLiteral("OD"), QStringLiteral("D"),
                kLargest);
        // A bill of the largest sum against the largest time billed, on the widest fee earner's matter.
        addFeeEarner(kWideEarner, QStringLiteral("Wilhelmina Wetherspoon-Whitworth"), QStringLiteral("P"),
                     QStringLiteral("CO"));
        // The time balance of 0 agrees with the two time lines below, a debit and a credit of
        // 999,999.99 each.
        addMatter(kWideMatter, QStringLiteral("WWW000"), kWideEarner, 0, 0, 0, kLargest);
        addLine(kWideMatter, 987651, QStringLiteral("2024-01-13"), QStringLiteral("CI"), QStringLiteral("OD"),
                kLargest, 5);
        addTime({kWideMatter, 987650, QStringLiteral("2024-01-13"), QStringLiteral("UB"), QStringLiteral("C"),
                 kWideEarner, 9999, kLargest, kLargest, 2});
        addTime({kWideMatter, 987649, QStringLiteral("2024-01-13"), QStringLiteral("UI"), QStringLiteral("D"),
                 kWideEarner, 9999, kLargest, kLargest, 2});
    }
};

TEST_F(WidestValuesTest, TimeReportsPrintEveryNumberAndAmountWhole)
{
    // The name marks a failure and also goes into the name of the saved pages. The function delays
    // the run until the loop reaches the case.
    struct Case
    {
        const char *name;
        std::function<void()> run;
    };
    const std::vector<Case> cases = {
        {"matters by reference",
         [this] { run<frmTR_MattersByRef>([](frmTR_MattersByRef &w) { w.chkZeroBal->setChecked(true); }); }},
        {"work in progress", [this] { run<frmTR_WIP>(); }},
        {"working capital", [this] { run<frmTR_WorkingCap>(); }},
        {"working capital by fee earner",
         [this] {
             // click() emits clicked as a user's click would, while setChecked() does not, so the
             // window's handlers for the choice run too.
             run<frmTR_WorkingCap>([](frmTR_WorkingCap &w) {
                 w.optRepType[1]->click();
                 w.chkExposure->setChecked(true);
             });
         }},
        {"time sheets by week", [this] { run<frmTR_TimeSheets>(); }},
        {"time sheets by date",
         [this] { run<frmTR_TimeSheets>([](frmTR_TimeSheets &w) { w.optSort[1]->click(); }); }},
        {"time written off", [this] { run<frmTR_TimeWrittenOff>(); }},
        {"billing performance", [this] { run<frmTR_BillingPerform>(); }},
        {"billing performance by fee earner",
         [this] { run<frmTR_BillingPerform>([](frmTR_BillingPerform &w) { w.optRepType[1]->click(); }); }},
        {"time utilisation", [this] { run<frmTR_TimeUtil>(); }},
        {"time and disbursements",
         [this] {
             run<frmTR_TimeDisb>([](frmTR_TimeDisb &w) {
                 w.txtMatterRef->setText(kMatter);
                 w.chkFeeSub->setChecked(true);
             });
         }},
    };
    // Of the transaction numbers, those of the first matter stand here; the second matter's have
    // the same six digits.
    const QStringList values = {kMatter,
                                kWideMatter,
                                kWideEarner,
                                QStringLiteral("987654"),
                                QStringLiteral("987653"),
                                QStringLiteral("987652")};
    // The cases share one set of rows, and the checks are EXPECTs, so one bad layout does not keep
    // the others from being run.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        k.run();
        // Layouts may print the amount with or without the thousands comma, so both forms count.
        // At least one row must hold it: a report that printed nothing would have no value to cut
        // and would otherwise pass.
        EXPECT_GT(rowsWith(QStringLiteral("999,999.99")) + rowsWith(QStringLiteral("999999.99")), 0);
        // Comparing with an empty list, rather than testing for emptiness, makes a failure show
        // which values were cut.
        EXPECT_EQ(testsupport::cutValues(values), QStringList());
        // Comes after checks that do not stop the test, so the pages are saved for a failing
        // layout as well.
        testsupport::savePrintedPages(QStringLiteral("time ") + QLatin1String(k.name));
    }
}

} // namespace
