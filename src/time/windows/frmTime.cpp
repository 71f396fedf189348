/*
 * Shows a strip of buttons built from one table and opens the matching time window for each. The
 * constructor makes the buttons and their click handlers, and Form_Load then disables those the
 * period does not allow. Form_Activate and the event filter share WindowActive, so that the mouse
 * moves the focus along the strip only while this window is the active one.
 */
#include "time/windows/frmTime.h"

#include "clients/windows/frmClients.h"
#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "common/modGeneralProcedures.h"
#include "platform/ui/MdiMainForm.h"
#include "time/windows/TimeWindows.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Twips.h"
#include "widgets/WindowLinks.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace timerec {

namespace {

// One button of the strip: its control, caption, the window it opens and that window's title.
struct TimeLauncher
{
    // A pointer to a member, so that one constant table can serve any frmTime: the constructor
    // fills the member through it and Form_Load reaches the same button again.
    QPushButton *frmTime::*button;
    const char *name;
    const char *caption;
    const char *window;
    const char *title;
    bool posts; // greyed from the year end
};

// The order of the rows is the order on the strip. A new row also needs its button member in
// frmTime.
const TimeLauncher kTimeLaunchers[] = {
    {&frmTime::cmdTimeReports, "cmdTimeReports", "Reports", "frmTimeReports", "Time Reports", false},
    {&frmTime::cmdTimeSheet, "cmdTimeSheet", "Time Sheet", "frmTimeSheets", "Time Sheet", true},
    {&frmTime::cmdTimeRec, "cmdTimeRec", "Record Time", "frmTimeRec", "Record Time", true},
    {&frmTime::cmdTimeEntry, "cmdTimeEntry", "Enter Time", "frmTimeEntry", "Enter Time", true},
    {&frmTime::cmdTransferTime, "cmdTransferTime", "Trans. Time", "frmTimeTransfers", "Time Transfer", true},
    {&frmTime::cmdTimeWO, "cmdTimeWO", "Write Off", "frmTimeWriteOff", "Write Off Time", true},
    {&frmTime::cmdMemo, "cmdMemo", "Memo", "frmTimeMemo", "Time Memo", true},
    {&frmTime::cmdTimeImport, "cmdTimeImport", "Import Time", "frmTimeImport", "Import Time", true},
};

} // namespace

frmTime::frmTime() : Form(nullptr), Picture1(widgets::named<QWidget>(this, "Picture1"))
{
    setWindowTitle(QStringLiteral("Time Recording"));
    auto *strip = new QHBoxLayout(Picture1);
    for (const TimeLauncher &row : kTimeLaunchers) {
        QPushButton *b = widgets::named<QPushButton>(Picture1, row.name, QLatin1String(row.caption));
        // The import button is smaller than the rest. At 1440 twips to the inch, 1300 is about 87
        // pixels on a 96 dpi screen.
        const bool import = QLatin1String(row.name) == QLatin1String("cmdTimeImport");
        b->setMinimumSize(widgets::pixelsFromTwipsX(b, import ? 1095 : 1300),
                          widgets::pixelsFromTwipsY(b, import ? 735 : 885));
        // Without tracking, Qt sends mouse moves only while a mouse button is held, and the event
        // filter would not see plain hovering.
        b->setMouseTracking(true);
        b->installEventFilter(this);
        strip->addWidget(b);
        this->*row.button = b;
        // The handler keeps a reference to the row, which holds only because the table is static
        // and outlives the window; a row copied into a local would be gone by the first click.
        if (row.window)
            on(b, &QPushButton::clicked, [&row] {
                const QString window = QLatin1String(row.window);
                if (window == QStringLiteral("frmTimeSheets"))
                    clients::openPlacedWindow(window, common::TimeSheetsPlace, QLatin1String(row.title));
                else
                    widgets::openLinkedWindow(window, widgets::LinkKind::Child, QLatin1String(row.title));
            });
    }
    strip->addStretch();
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Picture1);
    outer->addStretch();
}

// Opens with `posts` false, so the year end does not shut the user out of the reports. The import
// button is disabled whatever the period; the other posting buttons only past period 12 or outside
// the current year.
bool frmTime::Form_Load()
{
    if (Time_Window_Refused(false))
        return false;
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    cmdTimeImport->setEnabled(false);
    if (common::Get_Current_Period() <= 12 && common::InCurrentYear)
        return true;
    for (const TimeLauncher &row : kTimeLaunchers)
        if (row.posts)
            (this->*row.button)->setEnabled(false);
    return true;
}

void frmTime::Form_Activate()
{
    // The property marks the connection as made. Without it each activation would add another
    // handler to the MDI area.
    if (isMdiChild() && !property("watchingArea").toBool()) {
        setProperty("watchingArea", true);
        auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow *now) {
            if (now != sub)
                WindowActive = false;
        });
    }
    WindowActive = true;
    common::Check_New_Messages();
    // A true answer ends the program, so this test stays last.
    if (common::Check_User_Time_Stamp(common::CurrentUser, common::LoginTimeStamp))
        common::Quit_Program();
}

// Gives the focus to the enabled button under the mouse. The main window must be the active one,
// so that hovering does not pull the focus out of a dialog in front. The event is passed on in
// either case, and the button still handles it.
bool frmTime::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && WindowActive && watched != cmdTimeImport) {
        auto *button = qobject_cast<QWidget *>(watched);
        const platform::ui::Form *main = platform::ui::Forms::mainForm();
        if (button && main && QApplication::activeWindow() == main->window() && button->isEnabled())
            button->setFocus(Qt::MouseFocusReason);
    }
    return Form::eventFilter(watched, event);
}

} // namespace timerec
