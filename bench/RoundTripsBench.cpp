// What each user action costs in trips to a server over the office network: the statements the program
// sends (and the round trips a proxy on loopback counts) for opening the client picker, the busiest
// matter's ledger, bills and time tabs, the client receipts window, posting one receipt and a batch of 50,
// and every whole-practice report, each timed through the proxy's delay each way.
#include "Benchmarks.h"

#include "BenchSupport.h"
#include "DelayProxy.h"
#include "WindowsBench.h"

#include "clientledger/windows/frmClientReceipts.h"
#include "clients/windows/MatterViews.h"
#include "clients/windows/frmClientDetails.h"
#include "clients/windows/frmClientList.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/KillSeam.h"
#include "platform/db/StatementCount.h"
#include "platform/os/Clock.h"
#include "platform/printer/Surface.h"
#include "platform/ui/Form.h"
#include "platform/ui/MdiMainForm.h"
#include "platform/ui/MessageBox.h"
#include "posting/ClientBatchPoster.h"
#include "posting/Codes.h"
#include "posting/EntryBatch.h"
#include "reportout/RepPrint.h"
#include "reports/client/windows/frmCR_Bills.h"
#include "reports/client/windows/frmCR_Clients.h"
#include "reports/client/windows/frmCR_Interest.h"
#include "reports/client/windows/frmCR_MatterLists.h"
#include "reports/client/windows/frmCR_Matters.h"
#include "reports/nominal/BankRecReports.h"
#include "reports/nominal/VatReturn.h"
#include "reports/nominal/windows/frmNR_AuditTrail.h"
#include "reports/nominal/windows/frmNR_Daybooks.h"
#include "reports/nominal/windows/frmNR_TrialBalance.h"
#include "reports/time/windows/frmTR_TimeLedger.h"
#include "reports/time/windows/frmTR_WIP.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

using platform::runtime::Currency;

namespace bench {

namespace {

using namespace benchwindows;

// Runs the events until a widget named `name` (or a child of one) has painted.
class PaintWatch : public QObject
{
public:
    // The filter sits on the application, so it sees events for widgets made after it. A watch can
    // therefore be set before its window exists, and has to be, since a paint that came before the
    // watch is not known to it.
    explicit PaintWatch(const QString &name) : name_(name) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    PaintWatch(const PaintWatch &) = delete;
    PaintWatch &operator=(const PaintWatch &) = delete;
    // Returns at once if the paint came while the window was still being opened. Otherwise it runs
    // events in slices of about 5 ms for up to 60 seconds, then throws with the name it waited
    // for, so a window that stays blank stops the bench rather than hanging it.
    void wait() const
    {
        QElapsedTimer waited;
        waited.start();
        while (!painted_ && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!painted_)
            throw std::runtime_error(("nothing painted in " + name_).toStdString());
    }

protected:
    // A list paints on its viewport, a child without the list's name, so the search climbs from
    // the painted object through its parents. The filter runs before the widget's own paint
    // handler, but wait() looks at the flag again after processEvents returns, when that handler
    // is done.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            for (QObject *o = watched; o; o = o->parent())
                if (o->objectName() == name_) {
                    painted_ = true;
                    break;
                }
        // False lets the event go on to its widget; true would swallow the paint being waited for.
        return false;
    }

private:
    QString name_;
    bool painted_ = false;
};

// What one call of Counter::measure found. The fields do not all come from the same run:
// statements, sent and trips are the first run's, connections is the highest of the runs, and
// seconds and processor are each the lowest.
struct Trips
{
    qint64 statements = 0; // handed to the connection
    qint64 sent = 0;       // sent to the server, the units' own among them
    qint64 trips = 0;
    qint64 connections = 0; // made to the server
    double seconds = 0;
    double processor = 0;
};

// Measures an action by reading running totals before and after it and taking the difference. The
// totals belong to the process and the proxy, not to the action, so anything else sent meanwhile
// is counted in.
class Counter
{
public:
    explicit Counter(const DelayProxy &proxy) : proxy_(proxy) {}

    // Runs `action` `runs` times; prints the statements and trips of each run and the best time.
    Trips measure(const QString &name, int runs, const QString &limit, const std::function<void()> &action,
                  double per = 1)
    {
        Trips best;
        // Higher than a real run's time, so that the first run replaces it in the std::min below.
        best.seconds = 1e9;
        best.processor = 1e9;
        QStringList counts;
        // Runs at least once even when asked for zero or fewer, so that there is a first run to
        // report.
        for (int run = 0; run < std::max(1, runs); ++run) {
            // Settles before the totals are read, so that work left over from the previous run or
            // window is not charged to this one.
            settle();
            const qint64 statements = platform::db::statementsRun();
            const qint64 sent = platform::db::serverStatementsSent();
            const qint64 trips = proxy_.trips();
            const qint64 connections = platform::db::serverConnectionsMade();
            // Read last before the action, and again first after it, so that reading the other
            // totals adds nothing to the processor time.
            const double cpu = processCpuSeconds();
            const double seconds = secondsOf(action);
            const double processor = processCpuSeconds() - cpu;
            // With the total at 120 before the action and 137 after it, the run handed over 17
            // statements.
            const qint64 s = platform::db::statementsRun() - statements;
            const qint64 n = platform::db::serverStatementsSent() - sent;
            const qint64 t = proxy_.trips() - trips;
            const qint64 c = platform::db::serverConnectionsMade() - connections;
            // One group a run, in the order statements, sent, round trips, connections: 17/19/12/0
            // is a run that made no connection.
            counts << QStringLiteral("%1/%2/%3/%4").arg(s).arg(n).arg(t).arg(c);
            // The highest and not the first, so a connection made in a later run still shows: runs
            // of 0, 1 and 0 print 1.
            best.connections = std::max(best.connections, c);
            // The first run's counts are the ones printed at the head of the line. A later run
            // that sends fewer or more shows in the list of runs alone.
            if (run == 0) {
                best.statements = s;
                best.sent = n;
                best.trips = t;
            }
            // The two minima are taken apart, so the best wall time and the best processor time
            // may come from different runs.
            best.seconds = std::min(best.seconds, seconds);
            best.processor = std::min(best.processor, processor);
        }
        // Only the two printed times are divided by `per`; the counts and the returned seconds
        // stay those of the whole action. A batch of 50 taking 0.9 s prints 18.0 ms a row. The
        // limit is printed beside the figure for the reader and is not compared with it.
        std::printf(
            "trips %s: statements %lld, sent %lld, round trips %lld, connections %lld (each run: %s), "
            "best %.1f ms, processor %.1f ms%s%s\n",
            qPrintable(name), static_cast<long long>(best.statements), static_cast<long long>(best.sent),
            static_cast<long long>(best.trips), static_cast<long long>(best.connections),
            qPrintable(counts.join(u' ')), best.seconds * 1000 / per, best.processor * 1000 / per,
            per != 1 ? qPrintable(QStringLiteral(" a row of %1").arg(per)) : "",
            limit.isEmpty() ? "" : qPrintable(QStringLiteral(" (limit %1)").arg(limit)));
        // Flushed at once, so that the line is out even if a later action throws or the output
        // goes to a pipe.
        std::fflush(stdout);
        return best;
    }

private:
    // Held by reference, so the proxy must outlive the counter.
    const DelayProxy &proxy_;
};

// The whole of this is the measured action: typing into the box, opening the picker, its grid's
// first paint and its unloading.
void openPicker(frmBenchCaller *caller, const QString &typed, int order)
{
    caller->txtBox->setText(typed);
    caller->txtBox->setFocus();
    settle();
    {
        // Made after the settle above, so that a paint still due from earlier does not count, and
        // gone at the end of the block, before the picker is unloaded.
        PaintWatch watch(QStringLiteral("DataGrid1"));
        clients::frmClientList::open(caller->txtBox, caller->txtRef, order);
        watch.wait();
    }
    auto *list = platform::ui::Forms::find<clients::frmClientList>();
    if (!list)
        throw std::runtime_error("the client picker did not open");
    // Unloaded so that the next run opens the picker again instead of finding it standing.
    list->unload();
}

// Takes tab 2, 3 or 4, the ones with a list named below; the index is not checked.
void openMatterTab(frmBenchRecord *record, const QString &matter, int tab)
{
    // Goes back to the first tab so that choosing `tab` is a real change on each run. Setting a
    // tab widget to the index it already has does nothing, and the second run would then have no
    // switch to measure.
    record->SSTab1->setCurrentIndex(0);
    settle();
    static const char *lists[] = {"", "", "lsvTransList", "lsvBillList", "lsvTimeList"};
    PaintWatch watch(QString::fromLatin1(lists[tab]));
    record->SSTab1->setCurrentIndex(tab);
    record->views->tabChosen(tab, matter, QString());
    // The ledger is measured with its running balances, so they are asked for before the wait and
    // their statements fall within the run.
    if (tab == 2)
        record->views->cmdShowRunning_Click();
    watch.wait();
}

// Measures the window from its making to its unloading. The watch takes its name from the window
// itself, so the window has to be made first, but it is not shown until the watch stands.
void openReceipts(frmBenchMain *main)
{
    auto *w = platform::ui::Forms::instance<clientledger::frmClientReceipts>();
    {
        PaintWatch watch(w->objectName());
        if (!main->showChild(w))
            throw std::runtime_error("the receipts window did not open");
        watch.wait();
    }
    w->unload();
}

// The client goes by way of the global CurrentClientRef, set before the window is made, as neither
// instance() nor showChild() is given a reference here. The global keeps this client afterwards.
void openClientRecord(frmBenchMain *main, const QString &client)
{
    common::CurrentClientRef = client;
    auto *w = platform::ui::Forms::instance<clients::frmClientDetails>();
    {
        PaintWatch watch(w->objectName());
        if (!main->showChild(w))
            throw std::runtime_error("the client record window did not open");
        watch.wait();
    }
    w->unload();
}

// Posts `rows` receipts as one batch. `serial` belongs to the caller and runs on from call to
// call, so references do not repeat and the matters are taken in turn: after three single receipts
// it is 3, and the next batch starts at matters.at(3) with reference TRIP4. Nothing here takes the
// receipts out again, so each run adds to the practice.
void postReceipts(const QStringList &matters, int rows, int &serial)
{
    posting::EntryBatch batch;
    posting::Open_Batch(batch, rows);
    for (int i = 0; i < rows; ++i) {
        posting::BatchRow &row = batch.row(i);
        row.UserName = common::CurrentUser;
        // Uses `serial` before the reference below raises it. The remainder wraps round the list,
        // so with 300 matters serial 300 is the first one again; the list must not be empty, or
        // this divides by zero.
        row.Matter = matters.at(serial % matters.size());
        // Row 0 falls on 1 December 2016, row 27 on the 28th and row 28 on the 1st again, so a
        // batch of any size stays in the one month.
        row.Date = QDate(2016, 12, 1).addDays(i % 28);
        row.Details = QStringLiteral("Received from client");
        row.Reference = QStringLiteral("TRIP%1").arg(++serial);
        // The amounts rise by row, from raw 1,000,000 for row 0 to 1,010,000 for row 1, and start
        // again with each batch.
        row.Net = Currency::fromRaw(qint64(10000) * (100 + i));
        row.Gross = row.Net;
        row.VatCode = QStringLiteral("0");
    }
    const posting::BatchResult result = posting::Post_Client_Batch(
        batch, posting::TransType::BankReceipt, posting::FixedNominal::ClientControl, QStringLiteral("7900"),
        posting::ChequeOptions{});
    // A batch posted in part would look faster than it is, so any shortfall ends the bench instead
    // of being timed.
    if (result.postedCount() != rows)
        throw std::runtime_error("the engine did not post every row");
}

// Runs each report once through the counter, so its best time is its single run, and a report may
// find pages already read by those before it.
void timeReports(Counter &counter)
{
    using namespace clientreports;
    using namespace nominalreports;
    using namespace timereports;
    // Found before any report is measured, so these two queries count towards none. Time lines and
    // ledger lines are ranked apart, as the matter with most of one need not have most of the
    // other.
    const QString busiestTime =
        common::DataConnection
            .scalar(
                QStringLiteral("SELECT MatterRef FROM TimeTrans GROUP BY MatterRef ORDER BY COUNT(*) DESC "
                               "LIMIT 1"))
            .toString();
    const QString busiest =
        common::DataConnection
            .scalar(QStringLiteral("SELECT MatterRef FROM MatterTrans GROUP BY MatterRef ORDER BY COUNT(*) "
                                   "DESC LIMIT 1"))
            .toString();
    // Shared by the two reports below that drive RepPrint themselves instead of going through a
    // report window. It and the two references are captured by reference, which holds because the
    // table is used up within this function.
    platform::printer::MeasuringSurface surface;
    const struct
    {
        const char *name;
        std::function<void()> run;
    } reports[] = {
        {"client details, a line a client", [] { timedReport<frmCR_Clients>([](frmCR_Clients &) {}); }},
        {"matter details, every matter without its lines",
         [] {
             // Changes the one option that sets this entry apart; the next entry leaves the window
             // as it opens, for the same report with its lines.
             timedReport<frmCR_Matters>([](frmCR_Matters &w) { w.chkIncTransactions->setChecked(false); });
         }},
        {"matter details, every matter with its lines",
         [] { timedReport<frmCR_Matters>([](frmCR_Matters &) {}); }},
        {"client details, full, with matters and lines",
         [] {
             timedReport<frmCR_Clients>([](frmCR_Clients &w) {
                 w.chkFullDets->setChecked(true);
                 w.chkIncMatters->setChecked(true);
                 w.chkIncTransactions->setChecked(true);
             });
         }},
        {"matters by reference, every matter",
         [] { timedReport<frmCR_MattersByRef>([](frmCR_MattersByRef &) {}); }},
        {"matters by reference with interest to today",
         [] {
             timedReport<frmCR_MattersByRef>([](frmCR_MattersByRef &w) { w.chkInterest->setChecked(true); });
         }},
        {"interest on client accounts, every matter",
         [] { timedReport<frmCR_InterestClient>([](frmCR_InterestClient &) {}); }},
        {"interest on account, the busiest matter",
         [&busiest] {
             timedReport<frmCR_InterestAccount>(
                 [&busiest](frmCR_InterestAccount &w) { w.txtMatterRef->setText(busiest); });
         }},
        {"matter balances to today's date, replayed",
         [] {
             timedReport<frmCR_MattersPeriod>([](frmCR_MattersPeriod &w) {
                 w.optBalanceType[1]->setChecked(true);
                 // Written day first, as the text a user would type into the field.
                 w.txtDate->setText(platform::os::today().toString(QStringLiteral("dd/MM/yyyy")));
             });
         }},
        {"matters having had negative balances",
         [] { timedReport<frmCR_MattersNeg>([](frmCR_MattersNeg &) {}); }},
        {"dormant matters", [] { timedReport<frmCR_MattersDormant>([](frmCR_MattersDormant &) {}); }},
        {"unbilled disbursements, aged, every matter",
         [] { timedReport<frmCR_Unbilled>([](frmCR_Unbilled &w) { w.chkExcludeZZZ->setChecked(false); }); }},
        {"outstanding bills, aged", [] { timedReport<frmCR_Outstanding>([](frmCR_Outstanding &) {}); }},
        {"all bills by fee earner, with credit notes",
         [] {
             timedReport<frmCR_BillsFeeEarner>(
                 [](frmCR_BillsFeeEarner &w) { w.chkIncCNotes->setChecked(true); });
         }},
        {"cost payments by fee earner, split",
         [] {
             timedReport<frmCR_CostPaymentsFE>(
                 [](frmCR_CostPaymentsFE &w) { w.chkBreakdown->setChecked(true); });
         }},
        {"client statements, every client", [] { timedReport<frmCR_Statements>([](frmCR_Statements &) {}); }},
        {"top fifty billed clients",
         [] {
             timedReport<frmCR_TopBilledClients>(
                 [](frmCR_TopBilledClients &w) { w.txtTopAmount->setText(QStringLiteral("50")); });
         }},
        {"trial balance, current", [] { timedReport<frmNR_TrialBalance>([](frmNR_TrialBalance &) {}); }},
        {"trial balance, to date",
         [] {
             timedReport<frmNR_TrialBalance>([](frmNR_TrialBalance &w) {
                 w.optDate->setChecked(true);
                 // A date far ahead, so that entries dated up to then fall within it.
                 w.txtDate->setText(QStringLiteral("31/12/2099"));
             });
         }},
        {"audit trail, every line by number",
         [] {
             timedReport<frmNR_AuditTrail>(
                 [](frmNR_AuditTrail &w) { w.optSort[TransSelectionWindow::ByNumber]->setChecked(true); });
         }},
        {"day book, bank payments, both sides", [] { timedReport<frmNR_Daybooks>([](frmNR_Daybooks &) {}); }},
        {"VAT return, the whole year, basis I",
         [&surface] {
             // The surface is set before DoHeader, which starts the report, and EndPrint closes
             // it, so the whole printing is timed, not the reading alone.
             reportout::RepPrint rep;
             rep.PrintObj = &surface;
             rep.DoHeader();
             VatReturnCriteria c;
             // Periods 1 to 12 are given as text, as the criteria hold them.
             c.fromText = QStringLiteral("1");
             c.toText = QStringLiteral("12");
             c.vatType = QStringLiteral("I");
             Print_Vat_Return(rep, common::DataConnection, c);
             rep.EndPrint();
         }},
        {"bank reconciliation statement, every bank account",
         [&surface] {
             reportout::RepPrint rep;
             rep.PrintObj = &surface;
             rep.DoHeader();
             Print_Bank_Rec_Statement(rep, bankStatements(common::DataConnection, {}, {}),
                                      common::Get_Current_Period());
             rep.EndPrint();
         }},
        {"time ledger, the matter with most time lines",
         [&busiestTime] {
             timedReport<frmTR_TimeLedger>([&busiestTime](frmTR_TimeLedger &w) {
                 // Both ends of the range are the same matter, which narrows the ledger to that
                 // one.
                 w.txtMatterRef[0]->setText(busiestTime);
                 w.txtMatterRef[1]->setText(busiestTime);
             });
         }},
        {"time ledger, every matter with its lines",
         [] { timedReport<frmTR_TimeLedger>([](frmTR_TimeLedger &) {}); }},
        {"work in progress, every matter by fee earner",
         [] {
             timedReport<frmTR_WIP>([](frmTR_WIP &w) {
                 w.optRepType[1]->setChecked(true);
                 w.chkIncZeroBal->setChecked(true);
             });
         }},
        {"working capital by client partner, with the exposure",
         [] { timedReport<frmTR_WorkingCap>([](frmTR_WorkingCap &w) { w.chkExposure->setChecked(true); }); }},
    };
    for (const auto &r : reports)
        counter.measure(QStringLiteral("report: ") + QString::fromLatin1(r.name), 1, QString(), r.run);
}

} // namespace

// Opens the practice through the proxy, measures the windows and then the reports on it, and last,
// if asked, changes to the practice given by `post` and measures posting there. The order matters,
// as the windows, reports and posting all use the one common::DataConnection.
int runRoundTripsBench(const Args &args)
{
    const QString data = args.text(QStringLiteral("data"));
    // The trips are counted by a proxy standing before a server, so a data file has nothing to
    // count.
    if (!platform::db::namesServer(data))
        throw std::runtime_error("roundtrips takes a server's URI (--data postgresql://...)");
    // Microseconds each way: at the default 250 a round trip carries at least 0.5 ms of delay, and
    // an action of 40 trips at least 20 ms.
    const int delayUs = int(args.number(QStringLiteral("delay-us"), 250));
    const int runs = int(args.number(QStringLiteral("runs"), 3));
    // Left out, it is empty and the posting part is skipped, so nothing is posted unless a
    // practice is named for it.
    const QString postOn = args.text(QStringLiteral("post"));
    // Made for the server of `data`, and used again below for `post`.
    DelayProxy proxy(DelayProxy::upstreamOf(data), delayUs);
    Counter counter(proxy);
    std::printf("round trips through a proxy holding each chunk %d us each way\n", delayUs);

    QTemporaryDir work;
    const QString through = proxy.throughProxy(data);
    {
        // Opening happens once, so it is counted by hand here rather than by Counter::measure,
        // which would repeat it.
        const qint64 statements = platform::db::serverStatementsSent();
        const qint64 trips = proxy.trips();
        const qint64 connections = platform::db::serverConnectionsMade();
        pointFoldersAt(work.path(), through);
        openPractice(through);
        std::printf("trips opening the practice: statements %lld, round trips %lld, connections %lld\n",
                    static_cast<long long>(platform::db::serverStatementsSent() - statements),
                    static_cast<long long>(proxy.trips() - trips),
                    static_cast<long long>(platform::db::serverConnectionsMade() - connections));
    }
    logInForWindows();
    // Given after the login, so that they stand whatever rights the login left.
    common::UserRights.CliAllReports = true;
    common::UserRights.NominalLedger = common::UserRights.NomAllReports = true;
    common::UserRights.TimeRec = true;
    ToDateNoteAnswers answers;
    // The answerer is a local of this function, so the one it replaces is kept and put back before
    // the function ends.
    platform::ui::MessageAnswerer *before = platform::ui::setMessageAnswerer(&answers);

    auto *main = new frmBenchMain;
    auto *caller = showCaller(main);
    const QString limit = QStringLiteral("< 300 ms");
    // The last argument of openPicker is the order the picker opens in: 3 here, by last name, and
    // 1 below, by reference.
    counter.measure(QStringLiteral("client picker, by last name at \"Mor\""), runs, limit,
                    [caller] { openPicker(caller, QStringLiteral("Mor"), 3); });
    counter.measure(QStringLiteral("client picker, by reference at \"ABC\""), runs, limit,
                    [caller] { openPicker(caller, QStringLiteral("ABC"), 1); });

    const QString matter = QStringLiteral("AAA001001");
    // One record window serves the three tab measurements, so its own opening is in none of them.
    auto *record = platform::ui::Forms::instance<frmBenchRecord>();
    if (!record->showModeless())
        throw std::runtime_error("the record window did not open");
    settle();
    counter.measure(QStringLiteral("busiest matter's ledger with running balances (AAA001001)"), runs, limit,
                    [&] { openMatterTab(record, matter, 2); });
    counter.measure(QStringLiteral("busiest matter's bills (AAA001001)"), runs, limit,
                    [&] { openMatterTab(record, matter, 3); });
    counter.measure(QStringLiteral("busiest matter's time (AAA001001)"), runs, limit,
                    [&] { openMatterTab(record, matter, 4); });
    record->unload();
    settle();

    counter.measure(QStringLiteral("client record window of the busiest matter's client (AAA001)"), runs,
                    limit, [main] { openClientRecord(main, QStringLiteral("AAA001")); });
    counter.measure(QStringLiteral("client receipts window"), runs, limit, [main] { openReceipts(main); });
    // The bench's windows are gone before the reports start, so that their events and statements
    // do not mix with the reports' counts.
    main->unload();
    delete main;
    settle();

    // Skips the longest list of measurements when the windows or the posting are all that is
    // wanted.
    if (!args.has(QStringLiteral("no-reports")))
        timeReports(counter);

    if (!postOn.isEmpty()) {
        // The reports are done with the first practice by now. The same connection is closed and
        // opened on the other one, still through the proxy, so that the posting's trips are
        // counted too.
        common::DataConnection.close();
        openPractice(proxy.throughProxy(postOn));
        // postReceipts writes this name into each row as its user.
        common::CurrentUser = QStringLiteral("MANAGER");
        QStringList matters;
        // Takes open matters other than ZZZ999, at most 300, ordered by number so that the same
        // practice gives the same list each time.
        for (platform::db::Recordset rs = common::DataConnection.query(
                 QStringLiteral("SELECT Number FROM Matter_Details WHERE Reference COLLATE NOCASE <> "
                                "'ZZZ999' COLLATE NOCASE AND Status = 'O' "
                                "ORDER BY Number LIMIT 300"));
             !rs.eof(); rs.moveNext())
            matters << rs.text(QStringLiteral("Number"));
        // postReceipts takes a remainder by the size of this list, so an empty one has to stop
        // here.
        if (matters.isEmpty())
            throw std::runtime_error("the practice has no matters");
        // Shared by both measurements below, so the batches carry on from the single receipts'
        // references.
        int serial = 0;
        counter.measure(QStringLiteral("post one client receipt"), runs, QString(),
                        [&] { postReceipts(matters, 1, serial); });
        // One run fewer than the others, but at least one: with the default 3 that is two batches,
        // 100 receipts. The 50 at the end turns the times into times a row, to match the limit,
        // where 20 ms a row is one second a batch.
        counter.measure(
            QStringLiteral("post a batch of 50 client receipts"), std::max(1, runs - 1),
            QStringLiteral("< 20 ms a row"), [&] { postReceipts(matters, 50, serial); }, 50);
    }
    // Must come before `answers` goes out of scope, or the message boxes would be left with a
    // pointer to a dead object.
    platform::ui::setMessageAnswerer(before);
    common::DataConnection.close();
    // Totals since the process began, not differences, so they also hold what fell between the
    // measurements: the login, the settling and the queries that chose the matters. They are more
    // than the lines above add up to.
    std::printf("trips in all: statements %lld, round trips %lld, chunks %lld, connections %lld\n",
                static_cast<long long>(platform::db::serverStatementsSent()),
                static_cast<long long>(proxy.trips()), static_cast<long long>(proxy.chunks()),
                static_cast<long long>(platform::db::serverConnectionsMade()));
    // Reaching the end is success; a time over its printed limit does not change the result.
    return 0;
}

} // namespace bench
