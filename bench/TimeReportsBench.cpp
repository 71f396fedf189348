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
    common::CurrentUser = QStringLiteral("BENCH");
    common::UserRights.TimeRec = true;
    const auto timed = [&work](const QString &name, const std::function<double()> &run) {
        reportBesideStatements(name, run);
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
    timed(QStringLiteral("time ledger, the matter with most time lines"), [&busiest] {
        return timedReport<frmTR_TimeLedger>([&busiest](frmTR_TimeLedger &w) {
            w.txtMatterRef[0]->setText(busiest);
            w.txtMatterRef[1]->setText(busiest);
        });
    });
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
    timed(QStringLiteral("time ledger, every matter with its lines"),
          [] { return timedReport<frmTR_TimeLedger>([](frmTR_TimeLedger &) {}); });
    timed(QStringLiteral("work in progress, every matter by fee earner"), [] {
        return timedReport<frmTR_WIP>([](frmTR_WIP &w) {
            w.optRepType[1]->setChecked(true);
            w.chkIncZeroBal->setChecked(true);
        });
    });
    timed(QStringLiteral("working capital by client partner, with the exposure"), [] {
        return timedReport<frmTR_WorkingCap>([](frmTR_WorkingCap &w) { w.chkExposure->setChecked(true); });
    });
    figure(QStringLiteral("peak memory"), peakMemoryMiB(), QStringLiteral("MiB"));
    return 0;
}

} // namespace bench
