#include "reportout/windows/frmProgress.h"

#include "common/Globals.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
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
    frmProgress *progress = ui::Forms::instance<frmProgress>();
    progress->holdHourglass();
    if (!progress->isLoaded())
        progress->load();
    progress->setWindowTitle(caption);
    progress->adjustSize();
    // Above the middle of the main window, where the user is looking.
    if (ui::Form *main = ui::Forms::mainForm()) {
        const QPoint corner = main->mapToGlobal(QPoint(0, 0));
        progress->move(corner.x() + main->width() / 2 - progress->width() / 2,
                       corner.y() + main->height() / 2 - 2 * progress->height());
    }
    progress->ProgressBar->setMinimum(0);
    progress->ProgressBar->setMaximum(std::max<qint32>(maximum, 0));
    progress->ProgressBar->setValue(0);
    progress->steps = 0;
    progress->showModeless();
    progress->repaint();
    tellWatch(*progress);
}

void Step_Progress()
{
    frmProgress *progress = ui::Forms::find<frmProgress>();
    if (!progress)
        return;
    QProgressBar *bar = progress->ProgressBar;
    const qint64 maximum = bar->maximum();
    if (progress->steps < maximum) {
        const qint64 before = progress->steps++;
        const qint64 now = progress->steps;
        // A listing steps once a line, and the bar's own setValue asks the style where its groove is each
        // time: the bar takes the count when its filled part grows by a pixel or its percentage by one
        // (every step of a hundred or fewer), and is painted when the filled part grows.
        const qint64 width = std::max(bar->width(), 1);
        const bool grows = before * width / maximum != now * width / maximum;
        if (grows || before * 100 / maximum != now * 100 / maximum || now == maximum) {
            bar->setValue(static_cast<int>(now));
            if (grows)
                bar->repaint();
        }
    }
    tellWatch(*progress);
}

void Close_Progress()
{
    if (frmProgress *progress = ui::Forms::find<frmProgress>())
        progress->unload();
}

common::ProgressSink progressWindow()
{
    return {[](const QString &caption, int maximum) { Show_Progress(caption, maximum); },
            [] { Step_Progress(); }, [] { Close_Progress(); }};
}

ProgressWatchScope::ProgressWatchScope(ProgressWatch watchNow) : previous_(std::move(watch()))
{
    watch() = std::move(watchNow);
}

ProgressWatchScope::~ProgressWatchScope()
{
    watch() = std::move(previous_);
}

} // namespace reportout
