// tolvane-bench <subcommand> [--name value ...]
//   generate --data DIR --size N [--seed S] [--group G] [--journal FILE]
//   batch    --data DIR [--rounds R]
//            --data URI --twin URI  (on a server: beside the engine's statements replayed on the twin)
//   startup  --data DIR|URI [--work DIR] [--delay-us US] [--statements FILE]
//                                      (a URI over TCP with TLS: the password from PGPASSWORD or the
//                                      password file, as a workstation takes it; never in the URI)
//   reads    --data DIR [--runs R] [--journal FILE]
//   ledgers  --data DIR [--runs R]     (on a copy: rebuilds the client bank's items)
//   monthend --data DIR|URI           (on a copy: twelve month ends and the balance verification)
//   contention --data DIR|URI [--posters P] [--readers R] [--batches B]
//   reports  --data DIR                (the matter and client details over every matter and line)
//            [--print-files DIR] [--client-only] (each report's print file kept; no matter lists)
//   matterlists --data DIR             (the lists that replay every matter's lines, beside their read)
//   nominalreports --data DIR          (the trial balance, the audit trail and a day book over the ledger)
//   billreports --data DIR             (the bills and costs reports over the whole practice)
//   timereports --data DIR             (the time ledger, work in progress and working capital, every matter)
//   archive  --data DIR                (the archive reports over an archive of every matter and line)
//   load     --data URI --from DIR     (a data folder's practice onto a server, as its backup is restored)
//   roundtrips --data URI [--post URI] [--delay-us 250] [--runs R] [--no-reports]
//                                      (each action's statements and time through a delay each way; posts
//                                      into the practice --post names)
// Figures go to standard output. The exit code is not 0 only when something broke, never for a figure.
#include "BenchSupport.h"
#include "Benchmarks.h"
#include "Generator.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageBox.h"
#include "posting/PaidItemRemainders.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// The offscreen platform says, for every pop-up, that it cannot grab the keyboard or raise a window; that
// is no news in a benchmark and would bury the figures.
QtMessageHandler g_qtMessages = nullptr;
void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("This plugin does not support")))
        return;
    if (g_qtMessages)
        g_qtMessages(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

int usage()
{
    std::fprintf(stderr,
                 "usage: tolvane-bench generate|batch|startup|reads|ledgers|monthend|contention|reports|"
                 "matterlists|nominalreports|vat|billreports|timereports|archive|load|roundtrips --data DIR "
                 "[options]\n");
    return 64;
}

} // namespace

namespace bench {

int runGenerate(const Args &args)
{
    GenerateOptions options;
    options.dataFolder = args.text(QStringLiteral("data"));
    options.transactions = args.number(QStringLiteral("size"), 1000);
    options.seed = quint64(args.number(QStringLiteral("seed"), 1));
    options.group = int(args.number(QStringLiteral("group"), 5000));
    options.journalPath = args.text(QStringLiteral("journal"));
    PracticeFacts facts;
    const double seconds = secondsOf([&] { facts = generatePractice(options); });
    std::printf(
        "practice: %lld transactions, %d clients, %d matters, %d suppliers, %d fee earners, %d bills, "
        "%d client accounts overdrawn by a payment in error\n",
        static_cast<long long>(options.transactions), facts.clients, facts.matters, facts.suppliers,
        facts.feeEarners, facts.bills, facts.overdrawn);
    figure(QStringLiteral("generation"), seconds, QStringLiteral("s"));
    figure(QStringLiteral("generation rate"), double(options.transactions) / seconds,
           QStringLiteral("transactions/s"));
    common::DataConnection.close();
    return 0;
}

} // namespace bench

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_qtMessages = qInstallMessageHandler(quietOffscreen);
    platform::ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    bench::NoBoxes noBoxes;
    platform::ui::setMessageAnswerer(&noBoxes);
    posting::Give_Upgrade_Repairs();

    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    const bench::Args options(args);
    if (options.text(QStringLiteral("data")).isEmpty())
        return usage();
    int code = 0;
    try {
        if (command == QStringLiteral("generate"))
            code = bench::runGenerate(options);
        else if (command == QStringLiteral("batch"))
            code = bench::runBatchBench(options);
        else if (command == QStringLiteral("startup"))
            code = bench::runStartUpBench(options);
        else if (command == QStringLiteral("reads"))
            code = bench::runReadsBench(options);
        else if (command == QStringLiteral("ledgers"))
            code = bench::runLedgerReadsBench(options);
        else if (command == QStringLiteral("monthend"))
            code = bench::runMonthEndBench(options);
        else if (command == QStringLiteral("contention"))
            code = bench::runContentionBench(options);
        else if (command == QStringLiteral("reports"))
            code = bench::runClientReportsBench(options);
        else if (command == QStringLiteral("matterlists"))
            code = bench::runMatterListsBench(options);
        else if (command == QStringLiteral("nominalreports"))
            code = bench::runNominalReportsBench(options);
        else if (command == QStringLiteral("vat"))
            code = bench::runVatReturnBench(options);
        else if (command == QStringLiteral("billreports"))
            code = bench::runBillReportsBench(options);
        else if (command == QStringLiteral("timereports"))
            code = bench::runTimeReportsBench(options);
        else if (command == QStringLiteral("archive"))
            code = bench::runArchiveReportsBench(options);
        else if (command == QStringLiteral("load"))
            code = bench::runLoad(options);
        else if (command == QStringLiteral("roundtrips"))
            code = bench::runRoundTripsBench(options);
        else
            code = usage();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(command), e.what());
        code = 1;
    } catch (...) {
        std::fprintf(stderr, "%s failed\n", qPrintable(command));
        code = 1;
    }
    common::DataConnection.close();
    platform::ui::setMessageAnswerer(nullptr);
    return code;
}
