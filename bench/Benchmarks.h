// The benchmark subcommands; each prints its figures and returns the process's exit code.
#pragma once

namespace bench {

class Args;

int runGenerate(const Args &args);
int runBatchBench(const Args &args);
int runStartUpBench(const Args &args);
int runReadsBench(const Args &args);
int runLedgerReadsBench(const Args &args);
int runContentionBench(const Args &args);
int runMonthEndBench(const Args &args);
int runClientReportsBench(const Args &args);
int runMatterListsBench(const Args &args);
int runNominalReportsBench(const Args &args);
int runVatReturnBench(const Args &args);
int runBillReportsBench(const Args &args);
int runTimeReportsBench(const Args &args);
int runArchiveReportsBench(const Args &args);
int runLoad(const Args &args);
int runRoundTripsBench(const Args &args);

} // namespace bench
