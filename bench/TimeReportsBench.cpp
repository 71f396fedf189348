// The time reports over a whole practice: the time ledger of every matter with its lines, the work in
// progress of every matter by fee earner and the working capital, each laid out into the print-command file
// (no output), timed, with the process's peak memory.
#include "BenchSupport.h"
#include "Benchmarks.h"
#include "ReportStatements.h"

#include "common/Globals.h"
#include "platform/ui/Form.h"
#include "reports/time/TimeReads.h"
#include "reports/time/windows/frmTR_TimeLedger.h"
#include "reports/time/windows/frmTR_WIP.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace bench {

int runTimeReportsBench(const Args &args)
{
    using namespace timereports;
    const QString data = args.text(QStringLiteral("data"));
    QTemporaryDir work;
    pointFoldersAt(work.path(), data);
    openPractice(data);
    readyForReports();
    common::CurrentUser = QStringLiteral("BENCH");
    common::UserRights.TimeRec = true;
    const auto timed = [&work](const QString &name, const std::function<double()> &run,
                               const QVector<QStringList> &handWritten = {}, bool warm = false) {
        if (handWritten.isEmpty())
            reportBesideStatements(name, run);
        else
            reportBesideFastestStatements(name, run, handWritten, warm);
        figure(QStringLiteral("  print-command file"),
               double(QFileInfo(work.path() + QStringLiteral("/user/PriTemp.fso")).size()) /
                   (1024.0 * 1024.0),
               QStringLiteral("MiB"));
    };
    const QString busiest =
        common::DataConnection
            .scalar(
                QStringLiteral("SELECT MatterRef FROM TimeTrans GROUP BY MatterRef ORDER BY COUNT(*) DESC "
                               "LIMIT 1"))
            .toString();
    // Beside what one would write for it by hand: the matter's time lines from their own index, with the
    // matter's and its client's columns, in date order (a session that has read before, as the program's).
    timed(
        QStringLiteral("time ledger, the matter with most time lines"),
        [&busiest] {
            return timedReport<frmTR_TimeLedger>([&busiest](frmTR_TimeLedger &w) {
                w.txtMatterRef[0]->setText(busiest);
                w.txtMatterRef[1]->setText(busiest);
            });
        },
        {{QStringLiteral(
              "SELECT m.Number, m.Description, m.Office_Bal, m.Client_Bal, m.Time_Bal, c.First_Name, "
              "c.Last_Name, t.Date, t.Number, t.Reference, t.Details, t.Type, t.Net, tt.Units, "
              "tt.Status, tt.DebitCredit FROM TimeTrans tt INNER JOIN Transactions t ON t.Number = "
              "tt.TransLink AND t.SubNumber = tt.SubLink INNER JOIN Matter_Details m ON m.Number COLLATE "
              "NOCASE "
              "= tt.MatterRef COLLATE NOCASE INNER JOIN Client_Details c ON c.Reference COLLATE NOCASE = "
              "m.Reference COLLATE NOCASE WHERE "
              "tt.MatterRef COLLATE NOCASE = '%1' COLLATE NOCASE ORDER BY t.Date, t.Number, t.SubNumber")
              .arg(busiest)}},
        true);
    {
        const double cpu = processCpuSeconds();
        qint64 rows = 0;
        const double seconds = secondsOf([&rows] {
            common::DataConnection.forEachRow(timeLedgerRead(),
                                              {QStringLiteral(""), QStringLiteral("ZZZZZZZZZ")},
                                              [&rows](const QVector<QVariant> &) { ++rows; });
        });
        figure(QStringLiteral("time ledger's read alone, every matter"), seconds, QStringLiteral("s"));
        figure(QStringLiteral("  processor"), processCpuSeconds() - cpu, QStringLiteral("s"));
        figure(QStringLiteral("  rows"), double(rows), QString());
    }
    // Beside what one would write for each by hand: its one ordered read of the rows it prints, with no
    // count before it (and for work in progress the fee earners' names, and no client it does not print).
    timed(QStringLiteral("time ledger, every matter with its lines"),
          [] { return timedReport<frmTR_TimeLedger>([](frmTR_TimeLedger &) {}); },
          {{QStringLiteral(
              "SELECT m.Number, m.Description, m.Office_Bal, m.Client_Bal, m.Time_Bal, c.First_Name, "
              "c.Last_Name, t.Date, t.Number, t.Reference, t.Details, t.Type, t.Net, tt.Units, tt.Status, "
              "tt.DebitCredit FROM Matter_Details m INNER JOIN Client_Details c ON c.Reference COLLATE "
              "NOCASE = m.Reference COLLATE NOCASE "
              "LEFT JOIN TimeTrans tt ON tt.MatterRef COLLATE NOCASE = m.Number COLLATE NOCASE LEFT JOIN "
              "Transactions t ON t.Number = "
              "tt.TransLink AND t.SubNumber = tt.SubLink ORDER BY m.Number COLLATE NOCASE, t.Date, t.Number, "
              "t.SubNumber")}});
    timed(
        QStringLiteral("work in progress, every matter by fee earner"),
        [] {
            return timedReport<frmTR_WIP>([](frmTR_WIP &w) {
                w.optRepType[1]->setChecked(true);
                w.chkIncZeroBal->setChecked(true);
            });
        },
        {{QStringLiteral("SELECT Code, Description FROM FeeEarners"),
          QStringLiteral(
              "SELECT m.Fee_Earner, m.Number, m.Description, m.Office_Bal, m.Client_Bal, m.Time_Bal, "
              "m.Budget FROM Matter_Details m WHERE m.Fee_Earner COLLATE NOCASE >= '' COLLATE NOCASE AND "
              "m.Fee_Earner COLLATE NOCASE <= 'ZZZZZZ' COLLATE NOCASE ORDER BY m.Fee_Earner COLLATE NOCASE, "
              "m.Number COLLATE NOCASE")}});
    // Beside what one would write for it by hand: every matter's balances summed by its client's partner in
    // one pass, those short of client money apart, and the partners' names; grouped by the case-blind
    // partner, or by its own text (a plain compare) with the names joined to the few groups.
    const QString capital = QStringLiteral(
        "COUNT(*) AS Matters, SUM(m.Office) AS Office, SUM(m.Time) AS Time, SUM(m.Client) AS Client, "
        "SUM(CASE WHEN m.Client < m.Office + m.Time THEN 1 ELSE 0 END) AS Exposed, SUM(CASE WHEN m.Client < "
        "m.Office + m.Time THEN m.Office ELSE 0 END) AS ExposedOffice, SUM(CASE WHEN m.Client < m.Office + "
        "m.Time THEN m.Time ELSE 0 END) AS ExposedTime, SUM(CASE WHEN m.Client < m.Office + m.Time THEN "
        "m.Client ELSE 0 END) AS ExposedClient FROM (SELECT Reference, COALESCE(Office_Bal, 0) AS Office, "
        "COALESCE(Time_Bal, 0) AS Time, COALESCE(Client_Bal, 0) AS Client FROM Matter_Details) m");
    timed(QStringLiteral("working capital by client partner, with the exposure"),
          [] {
              return timedReport<frmTR_WorkingCap>(
                  [](frmTR_WorkingCap &w) { w.chkExposure->setChecked(true); });
          },
          {{QStringLiteral(
                "SELECT g.*, f.Description FROM (SELECT MIN(c.Partner COLLATE BINARY) AS Partner, %1 INNER "
                "JOIN Client_Details c ON c.Reference COLLATE NOCASE = m.Reference COLLATE NOCASE GROUP BY "
                "c.Partner COLLATE NOCASE) g LEFT "
                "JOIN FeeEarners f ON f.Code COLLATE NOCASE = g.Partner COLLATE NOCASE ORDER BY g.Partner "
                "COLLATE NOCASE")
                .arg(capital)},
           {QStringLiteral(
                "SELECT g.*, f.Description FROM (SELECT c.Partner, %1 INNER JOIN Client_Details c ON "
                "c.Reference COLLATE NOCASE = m.Reference COLLATE NOCASE GROUP BY c.Partner) g LEFT JOIN "
                "FeeEarners f ON f.Code COLLATE "
                "NOCASE = g.Partner COLLATE NOCASE ORDER BY g.Partner COLLATE NOCASE")
                .arg(capital)}});
    figure(QStringLiteral("peak memory"), peakMemoryMiB(), QStringLiteral("MiB"));
    return 0;
}

} // namespace bench
