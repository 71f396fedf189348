/*
 * Shows the updater's window and runs one update attempt at a time, inside the click handler of
 * Start Update. The run reports each file through a callback that moves the progress bar. It also
 * holds a pointer to stopUpdate, which the Cancel button and an attempt to close the window both
 * set. The flag updating keeps the window open until the run has returned. UpdateDone is set after
 * a complete update and lets the click handler close the window.
 */
#include "updater/lib/frmMain.h"

#include "platform/os/Folders.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "updater/engine/ProgramFiles.h"
#include "updater/engine/UpdateRun.h"
#include "updater/engine/VersionCheck.h"
#include "updater/lib/modConstants.h"
#include "updater/lib/modProcs.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace updater {

namespace ui = platform::ui;

namespace {

const QString kServerMessage =
    QStringLiteral("Unable to contact server.  Please check your internet connection.");

// The layout is drawn in twips: 1440 to the logical inch.
int px(const QWidget *w, int twips)
{
    // Dividing by 1440.0 keeps the fraction for rounding. At 96 dots per inch 7830 twips are 522
    // pixels, and 128 twips are 8.53, rounded to 9.
    return qRound(twips * w->logicalDpiX() / 1440.0);
}

QFont arial(double points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

frmMain::frmMain()
    : Form(nullptr), Label1(new QLabel(this)),
      cmdUpdate(new QPushButton(QStringLiteral("Start Update"), this)), Label2(new QLabel(this)),
      ProgressBar(new QProgressBar(this)), Label3(new QLabel(this)),
      cmdCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(QStringLiteral("Tolvane Update"));
    Label1->setObjectName(QStringLiteral("Label1"));
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    Label2->setObjectName(QStringLiteral("Label2"));
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    Label3->setObjectName(QStringLiteral("Label3"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    // The form's font passes to the children that set none of their own, so Label3 is bold through
    // this line.
    setFont(arial(8.25, true));
    Label1->setFont(arial(14.25, true));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    cmdUpdate->setFont(arial(8.25, false));
    cmdCancel->setFont(arial(8.25, false));
    cmdCancel->hide();
    Label2->setFont(arial(8.25, false));
    Label3->setAlignment(Qt::AlignCenter);
    ProgressBar->setTextVisible(false);
    // A range of 0 to 0 would make Qt draw a moving busy indicator; 1 to 1 does not.
    ProgressBar->setRange(1, 1);

    setFixedSize(px(this, 7830), px(this, 2115));
    Label1->setGeometry(px(this, 120), px(this, 120), px(this, 7575), px(this, 735));
    cmdUpdate->setGeometry(px(this, 3120), px(this, 960), px(this, 1575), px(this, 375));
    Label2->setGeometry(px(this, 120), px(this, 1200), px(this, 1695), px(this, 255));
    ProgressBar->setGeometry(px(this, 128), px(this, 1440), px(this, 7575), px(this, 255));
    Label3->setGeometry(px(this, 120), px(this, 1800), px(this, 7575), px(this, 255));
    cmdCancel->setGeometry(px(this, 4815), px(this, 960), px(this, 1215), px(this, 375));

    on(cmdUpdate, &QPushButton::clicked, &frmMain::cmdUpdate_Click);
    on(cmdCancel, &QPushButton::clicked, &frmMain::cmdCancel_Click);
}

bool frmMain::Form_Load()
{
    Label1->setText(QStringLiteral("Please close ") + ProductName +
                    QStringLiteral(" before clicking Start Update"));
    Label3->setText(QStringLiteral("Remember to update all computers running ") + ProductName);
    const QStringList version = runningVersion().split(QLatin1Char('.'));
    // The title leaves out the revision: 11.6.3 shows as (11.6).
    setWindowTitle(
        QStringLiteral("Tolvane Update (%1.%2)").arg(version.value(0).toInt()).arg(version.value(1).toInt()));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // rect() starts at 0,0, so its centre is the offset from the window's corner to its
        // middle; taking it off the screen area's centre gives the corner to move to.
        move(area.center() - rect().center());
    }
    return true;
}

void frmMain::cmdUpdate_Click()
{
    // Asked at every click, before anything is fetched, so the user can close the program and
    // simply click again.
    if (Is_Program_Running(kAccountsProcessName)) {
        ui::MsgBox(QStringLiteral("Please close ") + ProductName + QStringLiteral(" and try again."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation, QStringLiteral("Tolvane Update"));
        return;
    }
    Update_Program_Files();
    // After a failed or cancelled attempt the window stays open for another try.
    if (UpdateDone)
        unload();
}

void frmMain::cmdCancel_Click()
{
    stopUpdate.request();
}

void frmMain::Form_QueryUnload(bool &cancel, platform::ui::UnloadMode)
{
    // Closed while it downloads: the attempt stops first, changing nothing.
    if (updating) {
        stopUpdate.request();
        // The run is still working with this form's widgets and stopUpdate, so the form must
        // outlive it. A cancelled run does not close the window afterwards; the user closes it
        // again.
        cancel = true;
    }
}

void frmMain::Update_Program_Files()
{
    ProgressBar->setRange(1, 1);
    ProgressBar->setValue(1);
    // Declared outside the block so that the hourglass is gone before a message box opens.
    RunEnd end;
    {
        ui::Hourglass busy;
        // A new flag for each attempt; a stop requested in the last one would otherwise end this
        // one too.
        stopUpdate = platform::http::Cancel();
        updating = true;
        cmdUpdate->setEnabled(false);
        cmdCancel->show();
        end = updateProgramFiles(
            updateSite(), ProductCode, platform::os::programFolder(),
            [this](int pair, int lastLine) {
                // With lastLine 6 the bar runs from 1 to 4 while the label counts to 3, so the
                // last file does not fill it. It fills after the commit, below.
                ProgressBar->setRange(1, lastLine / 2 + 1);
                ProgressBar->setValue(pair);
                Label2->setText(
                    QStringLiteral("Updating %1 of %2").arg(pair).arg(QString::number(lastLine / 2.0)));
                // Painted at once, because the click handler is still running and an ordinary
                // update would wait for the event loop.
                Label2->repaint();
                ProgressBar->repaint();
            },
            &stopUpdate);
        cmdCancel->hide();
        cmdUpdate->setEnabled(true);
        updating = false;
    }
    // The user asked for the stop, so no message follows.
    if (end.kind == RunEnd::Kind::Cancelled)
        return;
    if (end.kind == RunEnd::Kind::Refused) {
        ui::MsgBox(QStringLiteral("The update was refused.  ") + end.reason, ui::MsgButtons::vbOKOnly,
                   ui::MsgIcon::vbExclamation, QStringLiteral("Error!!!"));
        return;
    }
    // Stands for more than a lost connection: an unreadable list and files that could not be put
    // in place end here too.
    if (!end.done()) {
        ui::MsgBox(kServerMessage, ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation,
                   QStringLiteral("Error!!!"));
        return;
    }
    ProgressBar->setValue(ProgressBar->maximum());
    ui::MsgBox(QStringLiteral("Update Complete."), ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation,
               QStringLiteral("Update"));
    // Read by cmdUpdate_Click once this returns, so the window closes after the message has been
    // answered.
    UpdateDone = true;
}

} // namespace updater
