#include "reportout/windows/frmProgress.h"

#include "common/Globals.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace reportout {

namespace ui = platform::ui;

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
    progress->showModeless();
    progress->repaint();
}

void Step_Progress()
{
    frmProgress *progress = ui::Forms::find<frmProgress>();
    if (!progress)
        return;
    QProgressBar *bar = progress->ProgressBar;
    const qint64 before = bar->value();
    const qint64 maximum = bar->maximum();
    if (before != maximum) {
        bar->setValue(static_cast<int>(before + 1));
        // A listing steps once a line: painting a million steps cost more than the work, so the bar is
        // painted when its filled part grows by a pixel.
        const qint64 width = std::max(bar->width(), 1);
        if (before * width / maximum != (before + 1) * width / maximum)
            bar->repaint();
    }
}

void Close_Progress()
{
    if (frmProgress *progress = ui::Forms::find<frmProgress>())
        progress->unload();
}

} // namespace reportout
