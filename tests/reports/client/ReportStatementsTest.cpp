// The whole-practice client reports ask the data the same number of statements whatever its size: on a
// server each statement is a trip over the office network, so a report that read each client, matter, line
// or bill on its own would take longer with every one the practice gains.
#include "ClientReportsFixture.h"

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/StatementCount.h"
#include "platform/os/Clock.h"
#include "reports/client/windows/frmCR_Bills.h"
#include "reports/client/windows/frmCR_Clients.h"
#include "reports/client/windows/frmCR_MatterLists.h"
#include "reports/client/windows/frmCR_Matters.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace clientreportstest;
using namespace clientreports;

namespace {

// Measures how many database statements each client report sends over a small practice and again
// over a larger one, and expects the two counts to be equal. The baseline is measured in the same
// run, not written down as a fixed number, so a report may gain a statement as long as it doesn't
// depend on the amount of data. Both passes share one database: addClients adds to what is already
// there, and clients_ and number_ count on between its calls. The small pass must therefore be
// finished before the practice grows.
class ReportStatementsTest : public ClientReportsTest
{
protected:
    void SetUp() override
    {
        ClientReportsTest::SetUp();
        common::UserRights.CliAllReports = true;
        db().execute(QStringLiteral("INSERT INTO PeriodicDetails (PeriodNumber, TransNumber) VALUES (0, 0)"));
    }

    // Clients each with `matters` matters, each matter with `lines` office and client lines and a bill.
    void addClients(int clients, int matters, int lines)
    {
        for (int c = 0; c < clients; ++c) {
            // The code comes from clients_ and not from c, so a second call goes on where the
            // first stopped: the first call makes C00001, the next C00002 to C00005.
            const QString client = QStringLiteral("C%1").arg(++clients_, 5, 10, QLatin1Char('0'));
            addClient(client, QStringLiteral("Ann"), QStringLiteral("Client %1").arg(clients_),
                      QStringLiteral("FE1"));
            for (int m = 1; m <= matters; ++m) {
                // A matter's reference is its client's code and three digits, such as C00001001,
                // so it is unique across clients although m starts again at 1 for each.
                const QString matter = client + QStringLiteral("%1").arg(m, 3, 10, QLatin1Char('0'));
                addMatter(matter, client, QStringLiteral("FE1"), QStringLiteral("CONV"), -1000, 500);
                for (int l = 0; l < lines; ++l) {
                    // One day for each line from 10 January 2026, so four lines run to the 13th,
                    // all before the bill of 1 February.
                    const QString date = QDate(2026, 1, 10).addDays(l).toString(Qt::ISODate);
                    addLine(matter, ++number_, date, QStringLiteral("OD"), 1000 + l, QStringLiteral("PO"));
                    addLine(matter, ++number_, date, QStringLiteral("CC"), 2000 + l);
                    addLine(matter, ++number_, date, QStringLiteral("CD"), 2500 + l, QStringLiteral("BP"));
                }
                // The bill takes a number of its own after the lines. The Bills row points back to
                // its transaction by that number and sub-number 1, so both inserts must use the
                // same number_. Outstanding is net and VAT together, 1000000 + 200000, so the bill
                // is wholly unpaid.
                ++number_;
                db().execute(
                    QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Reference, Net, "
                                   "Vat, Number, SubNumber) VALUES ('2026-02-01', 'Bill', 'CI', 'B1', "
                                   "1000000, 200000, ?, 1)"),
                    {number_});
                db().execute(QStringLiteral("INSERT INTO Bills (MatterRef, BillNumber, CostsNet, CostsVat, "
                                            "DisbNet, DisbVat, Outstanding, TransLink, SubLink, Canceled) "
                                            "VALUES (?, 1, 1000000, 200000, 0, 0, 1200000, ?, 1, 0)"),
                             {matter, number_});
            }
        }
    }

    int clients_ = 0;
    int number_ = 0;
};

TEST_F(ReportStatementsTest, NoReportSendsAStatementAClientAMatterALineOrABill)
{
    // Read once and captured by value, so both passes type the same date even if midnight falls
    // between them.
    const QString today = platform::os::today().toString(QStringLiteral("dd/MM/yyyy"));
    // Each entry sets its form up anew whenever it is called, so the two passes make the same
    // choices. An empty lambda leaves the form as it opens.
    const struct
    {
        const char *name;
        std::function<void()> run;
    } reports[] = {
        {"client details", [this] { run<frmCR_Clients>([](frmCR_Clients &) {}); }},
        {"client details, full, with matters and lines",
         [this] {
             run<frmCR_Clients>([](frmCR_Clients &w) {
                 w.chkFullDets->setChecked(true);
                 w.chkIncMatters->setChecked(true);
                 w.chkIncTransactions->setChecked(true);
             });
         }},
        {"matter details without lines",
         [this] { run<frmCR_Matters>([](frmCR_Matters &w) { w.chkIncTransactions->setChecked(false); }); }},
        {"matter details with lines", [this] { run<frmCR_Matters>([](frmCR_Matters &) {}); }},
        {"matters by reference", [this] { run<frmCR_MattersByRef>([](frmCR_MattersByRef &) {}); }},
        {"matter balances at a date, replayed",
         [this, today] {
             run<frmCR_MattersPeriod>([today](frmCR_MattersPeriod &w) {
                 w.optBalanceType[1]->click();
                 w.txtDate->setText(today);
             });
         }},
        {"matters having had negative balances",
         [this] { run<frmCR_MattersNeg>([](frmCR_MattersNeg &) {}); }},
        {"dormant matters", [this] { run<frmCR_MattersDormant>([](frmCR_MattersDormant &) {}); }},
        {"unbilled disbursements",
         [this] { run<frmCR_Unbilled>([](frmCR_Unbilled &w) { w.chkExcludeZZZ->setChecked(false); }); }},
        {"outstanding bills", [this] { run<frmCR_Outstanding>([](frmCR_Outstanding &) {}); }},
        {"bills by fee earner",
         [this] {
             run<frmCR_BillsFeeEarner>([](frmCR_BillsFeeEarner &w) { w.chkIncCNotes->setChecked(true); });
         }},
        {"client statements", [this] { run<frmCR_Statements>([](frmCR_Statements &) {}); }},
    };
    // Only the difference between two readings counts, so what addClients sends beforehand is not
    // charged to a report.
    const auto statementsOf = [](const auto &report) {
        const qint64 before = platform::db::statementsRun();
        report.run();
        return platform::db::statementsRun() - before;
    };
    // One of each kind rather than an empty practice: a report may send some statements only once
    // it has found a row, and those belong in the baseline.
    addClients(1, 1, 1);
    std::vector<qint64> few;
    for (const auto &report : reports)
        few.push_back(statementsOf(report));
    // Adds 12 matters, 144 lines and 12 bills, so a statement sent for each matter would show as
    // 12 more than the baseline.
    addClients(4, 3, 4);
    for (size_t i = 0; i < std::size(reports); ++i) {
        SCOPED_TRACE(reports[i].name);
        // few was filled in the order of reports, so the same index names the same report. EXPECT
        // lets the remaining reports be checked after one differs.
        EXPECT_EQ(statementsOf(reports[i]), few[i]);
    }
}

} // namespace
