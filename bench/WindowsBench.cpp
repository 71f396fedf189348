// The program's own windows over the practice, timed from the user's action to the first paint of what
// they wait for: the client picker opening at typed text and jumping on a typed key, and the matter ledger
// tab of the client record window with its running balances.
#include "WindowsBench.h"

#include "BenchSupport.h"

#include "clients/windows/MatterViews.h"
#include "clients/windows/frmClientList.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Form.h"
#include "platform/ui/MdiMainForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace bench {

// Lets what the last step posted happen, closed windows deleted too.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

using namespace benchwindows;

// Counts the paints of the grid viewports of whichever windows are open: a picker's grid is made as it
// opens, so it cannot be watched before.
class PaintCounter : public QObject
{
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    PaintCounter(const PaintCounter &) = delete;
    PaintCounter &operator=(const PaintCounter &) = delete;

    // The viewport of the grid or list named `name` is the one counted.
    void watch(const QString &name)
    {
        name_ = name;
        paints_ = 0;
    }
    // Runs the events until the watched grid has painted once more than `seen`; false after 10 s without.
    bool waitPast(int seen) const
    {
        QElapsedTimer waited;
        waited.start();
        while (paints_ <= seen && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return paints_ > seen;
    }
    int paints() const { return paints_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->parent() && watched->parent()->objectName() == name_)
            ++paints_;
        return false;
    }

private:
    QString name_;
    int paints_ = 0;
};

struct PickCase
{
    int order; // ClientListOrder: 1 reference, 3 last name
    QString typed;
};

// The key field of the picker's order at a row (its current row by default).
QString keyAt(clients::frmClientList *list, int order, int row = -1)
{
    const auto *rows = dynamic_cast<const clients::PagedRows *>(list->DataGrid1->model());
    return rows ? rows->text(row < 0 ? list->currentRow() : row, clients::frmClientList::sortFieldOf(order))
                : QString();
}

} // namespace

void logInForWindows()
{
    common::Load_System_Settings();
    common::CurrentUser = QStringLiteral("MANAGER");
    common::LoginOk = true;
    common::UserRights.ClientLedger = true;
    common::UserRights.CliViewRec = true;
    common::UserRights.CliTrans = true;
    common::UserRights.RequestCheque = true;
    common::FontName = QStringLiteral("Sans Serif");
    common::FontSize = 8;
}

benchwindows::frmBenchCaller *showCaller(benchwindows::frmBenchMain *main)
{
    main->resize(900, 600);
    main->load();
    main->show();
    auto *caller = platform::ui::Forms::instance<benchwindows::frmBenchCaller>();
    if (!main->showChild(caller))
        throw std::runtime_error("the picker's caller did not open");
    settle();
    return caller;
}

PickerTimes timeClientPicker(int runs)
{
    const QVector<PickCase> cases = {
        {3, QStringLiteral("B")},       {3, QStringLiteral("Harley")}, {3, QStringLiteral("Mor")},
        {3, QStringLiteral("Stawood")}, {3, QStringLiteral("Zz")},     {1, QStringLiteral("A")},
        {1, QStringLiteral("ABC")},     {1, QStringLiteral("ADZ5")},   {1, QStringLiteral("Z")}};
    // Keys typed into the open list, each a jump of its own; each lands away from the last.
    const QList<QPair<Qt::Key, QString>> keys = {{Qt::Key_M, QStringLiteral("M")},
                                                 {Qt::Key_C, QStringLiteral("C")},
                                                 {Qt::Key_W, QStringLiteral("W")},
                                                 {Qt::Key_B, QStringLiteral("B")}};

    PaintCounter counter;
    auto *main = new frmBenchMain;
    auto *caller = showCaller(main);

    PickerTimes times;
    double openSum[2] = {0, 0};
    double cpuSum = 0;
    int openCount[2] = {0, 0};
    double keySum = 0;
    int keyCount = 0;
    for (const PickCase &c : cases) {
        const int byName = c.order == 3 ? 1 : 0;
        double best = 1e9;
        double bestCpu = 1e9;
        for (int run = 0; run < std::max(1, runs); ++run) {
            caller->txtBox->setText(c.typed);
            caller->txtBox->setFocus();
            settle();
            counter.watch(QStringLiteral("DataGrid1"));
            const double cpu = processCpuSeconds();
            QElapsedTimer clock;
            clock.start();
            clients::frmClientList::open(caller->txtBox, caller->txtRef, c.order);
            if (!counter.waitPast(0))
                throw std::runtime_error("the client picker never showed its grid");
            best = std::min(best, double(clock.nsecsElapsed()) / 1e9);
            bestCpu = std::min(bestCpu, processCpuSeconds() - cpu);
            auto *list = platform::ui::Forms::find<clients::frmClientList>();
            if (!list)
                throw std::runtime_error("the client picker did not open");
            // Wrong rows are not a figure: the picker must stand at or after the text.
            const int row = list->currentRow();
            const bool past = keyAt(list, c.order, row).compare(c.typed, Qt::CaseInsensitive) >= 0;
            const bool first =
                row == 0 || keyAt(list, c.order, row - 1).compare(c.typed, Qt::CaseInsensitive) < 0;
            if (row < 0 || (row != 0 && !past) || (past && !first))
                throw std::runtime_error(
                    ("the picker is not on the first client at or after " + c.typed).toStdString());
            times.rows = list->DataGrid1->model()->rowCount();
            if (run == 0) {
                for (const auto &k : keys) {
                    settle();
                    const int seen = counter.paints();
                    QElapsedTimer keyClock;
                    keyClock.start();
                    QKeyEvent press(QEvent::KeyPress, k.first, Qt::NoModifier, k.second);
                    QCoreApplication::sendEvent(list->DataGrid1, &press);
                    QKeyEvent release(QEvent::KeyRelease, k.first, Qt::NoModifier, k.second);
                    QCoreApplication::sendEvent(list->DataGrid1, &release);
                    if (!counter.waitPast(seen))
                        throw std::runtime_error("the picker's grid did not move on a typed key");
                    keySum += double(keyClock.nsecsElapsed()) / 1e9;
                    ++keyCount;
                    times.worstKey = std::max(times.worstKey, double(keyClock.nsecsElapsed()) / 1e9);
                    if (keyAt(list, c.order).left(1).compare(k.second, Qt::CaseInsensitive) < 0 &&
                        list->currentRow() != 0)
                        throw std::runtime_error("the type-ahead stands before its key");
                }
            }
            list->unload();
            settle();
        }
        std::printf("  picker %s at \"%s\": %.3f ms (processor %.3f ms)\n",
                    byName ? "by name" : "by reference", qPrintable(c.typed), best * 1000, bestCpu * 1000);
        openSum[byName] += best;
        cpuSum += bestCpu;
        ++openCount[byName];
        times.worstOpen = std::max(times.worstOpen, best);
    }
    times.openByReference = openSum[0] / std::max(1, openCount[0]);
    times.openByName = openSum[1] / std::max(1, openCount[1]);
    times.openCpu = cpuSum / std::max<qsizetype>(1, cases.size());
    times.typeAhead = keySum / std::max(1, keyCount);
    main->unload();
    delete main;
    settle();
    return times;
}

MatterViewTimes timeMatterView(const QString &matter, int runs)
{
    PaintCounter counter;
    auto *record = platform::ui::Forms::instance<frmBenchRecord>();
    if (!record->showModeless())
        throw std::runtime_error("the record window did not open");
    settle();
    MatterViewTimes times;
    times.seconds = 1e9;
    times.cpuSeconds = 1e9;
    for (int run = 0; run < std::max(1, runs); ++run) {
        record->SSTab1->setCurrentIndex(0);
        settle();
        counter.watch(QStringLiteral("lsvTransList"));
        const double cpu = processCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        // The tab as the record window chooses it, then the running balances shown.
        record->SSTab1->setCurrentIndex(2);
        record->views->tabChosen(2, matter, QString());
        record->views->cmdShowRunning_Click();
        if (!counter.waitPast(0))
            throw std::runtime_error("the matter ledger never showed");
        times.seconds = std::min(times.seconds, double(clock.nsecsElapsed()) / 1e9);
        times.cpuSeconds = std::min(times.cpuSeconds, processCpuSeconds() - cpu);
    }
    const QAbstractItemModel *list = record->views->lsvTransList->model();
    times.lines = list->rowCount();
    if (times.lines > 0) {
        times.officeBalance = list->index(times.lines - 1, 7).data().toString();
        times.clientBalance = list->index(times.lines - 1, 10).data().toString();
    }
    record->unload();
    settle();
    return times;
}

} // namespace bench
