// The VAT return over the whole practice, on the invoice and on the cash basis, and the bank reconciliation
// statement of every bank account, each laid out into the print-command file (no output), timed, with the
// process's peak memory; each VAT return beside its own statements run alone.
#include "BenchSupport.h"
#include "Benchmarks.h"
#include "ReportStatements.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/printer/Surface.h"
#include "reportout/RepPrint.h"
#include "reports/nominal/BankRecReports.h"
#include "reports/nominal/VatReturn.h"

#include <QTemporaryDir>

namespace bench {

int runVatReturnBench(const Args &args)
{
    const QString data = args.text(QStringLiteral("data"));
    QTemporaryDir work;
    pointFoldersAt(work.path(), data);
    openPractice(data);
    common::CurrentUser = QStringLiteral("BENCH");
    platform::printer::MeasuringSurface surface;
    for (const char *basis : {"I", "C"}) {
        int pages = 0;
        reportBesideStatements(
            QStringLiteral("VAT return, the whole year, basis ") + QString::fromLatin1(basis), [&] {
                return secondsOf([&] {
                    reportout::RepPrint rep;
                    rep.PrintObj = &surface;
                    rep.Title = QStringLiteral("Vat Analysis");
                    rep.DoHeader();
                    nominalreports::VatReturnCriteria c;
                    c.fromText = QStringLiteral("1");
                    c.toText = QStringLiteral("12");
                    c.vatType = QString::fromLatin1(basis);
                    nominalreports::Print_Vat_Return(rep, common::DataConnection, c);
                    rep.EndPrint();
                    pages = rep.MaxPage;
                });
            });
        figure(QStringLiteral("  pages"), pages, QString());
    }
    const double cpu = processCpuSeconds();
    const double statement = secondsOf([&] {
        reportout::RepPrint rep;
        rep.PrintObj = &surface;
        rep.DoHeader();
        nominalreports::Print_Bank_Rec_Statement(
            rep, nominalreports::bankStatements(common::DataConnection, {}, {}),
            common::Get_Current_Period());
        rep.EndPrint();
    });
    figure(QStringLiteral("bank reconciliation statement, every bank account"), statement,
           QStringLiteral("s"));
    figure(QStringLiteral("  processor"), processCpuSeconds() - cpu, QStringLiteral("s"));
    figure(QStringLiteral("peak memory"), peakMemoryMiB(), QStringLiteral("MiB"));
    return 0;
}

} // namespace bench
