#include "reportout/windows/frmProgress.h"

#include "common/Globals.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <utility>

namespace reportout {

namespace ui = platform::ui;

namespace {

ProgressWatch &watch()
{
    static ProgressWatch current;
    return current;
}

void tellWatch(frmProgress &progress)
{
    if (watch())
        watch()(progress);
}

ProgressTiming &timing()
{
    static ProgressTiming current;
    return current;
}

qint64 now()
{
    if (timing().clock)
        return timing().clock();
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

int &waiting()
{
    static int scopes = 0;
    return scopes;
}

// The work under way, counted whether or not its window is up yet.
struct Work
{
    bool running = false;
    bool windowMade = false; // once made and closed by anything else, it is not made again
    QString caption;
    qint32 maximum = 0;
    qint64 steps = 0;
    qint64 since = 0;
    // Steps to come that can show nothing new: each only counts.
    qint64 quiet = 0;
    std::unique_ptr<ui::Hourglass> busy;
};

Work &work()
{
    static Work current;
    return current;
}

// The bar moved on from `before` steps to the steps so far.
void showSteps(frmProgress &progress, qint64 before)
{
    QProgressBar *bar = progress.ProgressBar;
    const qint64 maximum = bar->maximum();
    const qint64 steps = std::min<qint64>(work().steps, maximum);
    if (maximum <= 0 || steps == before)
        return;
    // A listing steps once a line, and the bar's own setValue asks the style where its groove is each time:
    // the bar takes the count when its filled part grows by a pixel or its percentage by one (every step of
    // a hundred or fewer), and is painted when the filled part grows.
    const qint64 width = std::max(bar->width(), 1);
    const bool grows = before * width / maximum != steps * width / maximum;
    if (grows || before * 100 / maximum != steps * 100 / maximum || steps == maximum) {
        bar->setValue(static_cast<int>(steps));
        if (grows)
            bar->repaint();
    }
}

// How many steps after this one leave the bar as it is: those before its filled part grows a pixel, its
// percentage one or it fills.
qint64 quietSteps(const frmProgress &progress)
{
    if (watch())
        return 0;
    const QProgressBar *bar = progress.ProgressBar;
    const qint64 maximum = bar->maximum();
    const qint64 steps = std::min<qint64>(work().steps, maximum);
    if (maximum <= 0 || steps >= maximum)
        return std::numeric_limits<qint64>::max();
    const qint64 width = std::max(bar->width(), 1);
    const qint64 nextPixel = ((steps * width / maximum + 1) * maximum + width - 1) / width;
    const qint64 nextPercent = ((steps * 100 / maximum + 1) * maximum + 99) / 100;
    return std::min({nextPixel, nextPercent, maximum}) - steps - 1;
}

void openWindow()
{
    Work &w = work();
    frmProgress *progress = ui::Forms::instance<frmProgress>();
    progress->holdHourglass();
    if (!progress->isLoaded())
        progress->load();
    w.windowMade = true;
    progress->setWindowTitle(w.caption);
    progress->adjustSize();
    // Above the middle of the main window, where the user is looking.
    if (ui::Form *main = ui::Forms::mainForm()) {
        const QPoint corner = main->mapToGlobal(QPoint(0, 0));
        progress->move(corner.x() + main->width() / 2 - progress->width() / 2,
                       corner.y() + main->height() / 2 - 2 * progress->height());
    }
    progress->ProgressBar->setMinimum(0);
    progress->ProgressBar->setMaximum(std::max<qint32>(w.maximum, 0));
    progress->ProgressBar->setValue(static_cast<int>(std::min<qint64>(w.steps, w.maximum)));
    progress->showModeless();
    progress->repaint();
    work().quiet = quietSteps(*progress);
    tellWatch(*progress);
}

} // namespace

frmProgress::frmProgress()
    : Form(nullptr), ProgressBar(widgets::named<QProgressBar>(this, "ProgressBar")),
      Label1(widgets::named<QLabel>(this, "Label1", QStringLiteral("Processing..........")))
{
    setWindowTitle(QStringLiteral(" "));
    ProgressBar->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar);
    setMinimumWidth(360);
}

frmProgress::~frmProgress() = default;

void frmProgress::holdHourglass()
{
    if (!busy)
        busy = std::make_unique<ui::Hourglass>();
}

bool frmProgress::Form_Load()
{
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    return true;
}

void frmProgress::Form_Unload()
{
    busy.reset();
}

void Show_Progress(const QString &caption, qint32 maximum)
{
    Work &w = work();
    if (!w.busy)
        w.busy = std::make_unique<ui::Hourglass>();
    w.running = true;
    w.caption = caption;
    w.maximum = maximum;
    w.steps = 0;
    w.since = now();
    w.quiet = 0;
    // Outside a report's build the window shows at once, and so does one already up: it is the user's to
    // watch.
    if (waiting() == 0 || ui::Forms::isLoaded<frmProgress>() || timing().delayMs <= 0)
        openWindow();
    else
        w.windowMade = false;
}

void Step_Progress()
{
    Work &w = work();
    if (!w.running)
        return;
    const qint64 before = w.steps;
    if (w.steps < std::max<qint64>(w.maximum, 0))
        ++w.steps;
    // A listing steps once a line: most steps move the bar by less than it shows.
    if (w.quiet > 0) {
        --w.quiet;
        return;
    }
    frmProgress *progress = ui::Forms::find<frmProgress>();
    if (!progress) {
        if (w.windowMade) {
            // Closed by something else: nothing shows till the next work.
            w.quiet = std::numeric_limits<qint64>::max();
            return;
        }
        if (now() - w.since < timing().delayMs)
            return;
        openWindow();
        return;
    }
    showSteps(*progress, before);
    w.quiet = quietSteps(*progress);
    tellWatch(*progress);
}

void Close_Progress()
{
    Work &w = work();
    w.running = false;
    w.windowMade = false;
    w.busy.reset();
    if (frmProgress *progress = ui::Forms::find<frmProgress>())
        progress->unload();
}

common::ProgressSink progressWindow()
{
    return {[](const QString &caption, int maximum) { Show_Progress(caption, maximum); },
            [] { Step_Progress(); }, [] { Close_Progress(); }};
}

ProgressWaits::ProgressWaits()
{
    ++waiting();
}

ProgressWaits::~ProgressWaits()
{
    // Work begun within it and never shown would hold the busy pointer with no window to say so.
    Work &w = work();
    if (--waiting() == 0 && w.running && !w.windowMade) {
        w.running = false;
        w.busy.reset();
    }
}

ProgressTimingScope::ProgressTimingScope(ProgressTiming timingNow) : previous_(std::move(timing()))
{
    timing() = std::move(timingNow);
}

ProgressTimingScope::~ProgressTimingScope()
{
    timing() = std::move(previous_);
}

ProgressWatchScope::ProgressWatchScope(ProgressWatch watchNow) : previous_(std::move(watch()))
{
    watch() = std::move(watchNow);
    work().quiet = 0;
}

ProgressWatchScope::~ProgressWatchScope()
{
    watch() = std::move(previous_);
    work().quiet = 0;
}

} // namespace reportout
