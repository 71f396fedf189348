/*
 * Runs the main window: its module buttons and toolbars, the display settings, and the switch
 * between the current and earlier financial years. One table, moduleDesigns, feeds the controls of
 * each module, and button and menu clicks meet in moduleLeftClick and moduleTopClick, which test
 * the rights before opening anything. Menu entries are found by control name through menuEntry,
 * and their ticks hold part of the settings. A year switch replaces the shared DataConnection and
 * disables entries that are given back on return to the current year.
 */
#include "shell/windows/frmMain.h"

#include "invoices/InvoiceRecords.h"
#include "posting/BillPosting.h"

#include "common/DataConnection.h"
#include "common/MultiUserGuards.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/files/FileOps.h"
#include "platform/os/Folders.h"
#include "platform/printer/Printer.h"
#include "platform/ui/MessageBox.h"
#include "shell/windows/EntryRights.h"
#include "shell/windows/MainMenus.h"
#include "widgets/Layout.h"
#include "widgets/Twips.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

namespace {

// The two module toolbars and the Modules menu, module by module.
struct ModuleDesign
{
    // Object names and captions for the top button, left button, picture, grey picture, frame and
    // caption box, in the order the initialisers follow.
    const char *top, *topCaption, *left, *picture, *grey, *frame, *caption, *captionText;
    const char *window;
    // Null for a window without a remembered place; moduleTopClick then opens it as a plain child.
    common::WindowPlace *place;
    const char *menu, *menuCaption;
    const char *tip, *pictureTip;
    QColor colour;
};

// The order fixes the module numbers: entry 0 is module 1, up to entry 5 as module 6. It must
// agree with the module constants such as Time and Archive, which are passed as these numbers.
const std::array<ModuleDesign, 6> &moduleDesigns()
{
    static const std::array<ModuleDesign, 6> designs = {{
        {"cmdClients", "Clients", "cmdClientsLeft", "picClients", "picClientsGray", "fraClientButton",
         "txtClientsLeftCaption", "Clients", "frmClients", &common::ClientsPlace, "mnuModulesClients",
         "&Client Ledger", "", "", QColor(0x2e, 0x6d, 0xb4)},
        {"cmdCreditors", "Suppliers", "cmdSuppliersLeft", "picSuppliers", "picSuppliersGray",
         "fraSuppliersButton", "txtSupplierLeftCaption", "Suppliers", "frmCreditors", &common::CreditorsPlace,
         "mnuModulesCreditors", "&Suppliers Ledger", "Suppliers ledger", "Suppliers Ledger",
         QColor(0x8a, 0x4f, 0xa8)},
        {"cmdNominal", "Nominal", "cmdNominalLeft", "picNominal", "picNominalGray", "fraNominalButton",
         "txtNominalLeftCaption", "Nominal", "frmNominal", &common::NominalPlace, "mnuModulesNominal",
         "&Nominal Ledger", "Nominal ledger", "Nominal Ledger", QColor(0x2f, 0x8f, 0x4e)},
        {"cmdTime", "Time", "cmdTimeLeft", "picTime", "picTimeGray", "fraTimeButton", "txtTimeLeftCaption",
         "Time", "frmTime", nullptr, "mnuModulesTime", "&Time Recording", "Time recording", "Time Recording",
         QColor(0xc7, 0x7c, 0x1e)},
        {"cmdArchive", "Archive", "cmdArchiveLeft", "picArchive", "picArchiveGray", "fraArchiveButton",
         "txtArchiveLeftCaption", "Archive", "frmArchive", &common::ArchivePlace, "mnuModulesArchive",
         "&Archive", "", "Archived Clients/Matters", QColor(0x6b, 0x6b, 0x6b)},
        {"cmdMessages", "Messages", "cmdMessagesLeft", "picMessages", "picMessagesGrey", "fraMessagesButton",
         "txtMessagesLeftCaption", "Messages", "frmMessages", nullptr, "mnuModulesMessages", "&Messages",
         "Messages", "Messages", QColor(0xb3, 0x3a, 0x3a)},
    }};
    return designs;
}

// Halving and lifting the brightness gives a pale grey between 100 and 227. The Archive colour has
// brightness 107: 107 / 2 is 53, and 53 + 100 gives 153.
QColor greyOf(const QColor &colour)
{
    const int g = qGray(colour.rgb()) / 2 + 100;
    return QColor(g, g, g);
}

} // namespace

// A plain square icon with a letter, in the module's colour or grey.
QPixmap letterIcon(QChar letter, const QColor &colour, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker(130));
    // The square is drawn one pixel inside the edge so that its outline is not cut off. For size
    // 32 it is 30 wide, with corners of radius about 5.3 and a letter 20 pixels high.
    painter.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 6.0, size / 6.0);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(size * 5 / 8);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(letter));
    return pixmap;
}

// Menus come before toolbars because buildToolbars looks up each module's menu entry and keeps the
// pointer. The scope held in invoiceMaker_ gives the posting code a way to create invoices and
// lives as long as this window.
frmMain::frmMain()
    : invoiceMaker_(std::make_unique<posting::InvoiceMakerScope>(
          [](const QString &matter, qint16 bill, const QDate &date, const QString &reference) {
              invoices::Create_Invoice(matter, bill, date, reference);
          }))
{
    resize(1024, 720);
    buildMenus();
    buildToolbars();
}

frmMain::~frmMain() = default;

// Load_System_Settings enables the year menus of whichever main window is loaded.
void frmMain::applyYearMenus(const common::YearMenus &menus)
{
    menuEntry(QStringLiteral("mnuFileLastYear"))->setEnabled(menus.mnuFileLastYear);
    menuEntry(QStringLiteral("mnuYearBeforeLast"))->setEnabled(menus.mnuYearBeforeLast);
    menuEntry(QStringLiteral("mnuYearBeforeLast1"))->setEnabled(menus.mnuYearBeforeLast1);
    menuEntry(QStringLiteral("mnuYearBeforeLast2"))->setEnabled(menus.mnuYearBeforeLast2);
}

QAction *frmMain::menuEntry(const QString &control) const
{
    // An unknown name gives null. The callers here use the result without a test, so a renamed
    // entry has to be renamed in the string lists of this code too.
    return m_actions.value(control, nullptr);
}

// ---- Toolbars -------------------------------------------------------------------------------------------

void frmMain::buildToolbars()
{
    // Created without a parent; the toolbar takes it over when it is added near the end of this
    // method.
    Picture1 = new QWidget;
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFocusPolicy(Qt::StrongFocus);
    auto *topRow = new QHBoxLayout(Picture1);
    topRow->setContentsMargins(4, 2, 4, 2);

    Picture2 = new QWidget;
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(Picture2);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);

    for (size_t i = 0; i < moduleDesigns().size(); ++i) {
        const ModuleDesign &d = moduleDesigns()[i];
        // Module numbers start at 1 while the arrays start at 0, so Clients is number 1 at index
        // 0. The handlers below capture this number by value, as it is gone after the pass.
        const int number = static_cast<int>(i) + 1;
        ModuleControls &m = m_modules[i];
        m.menu = menuEntry(QString::fromLatin1(d.menu));
        // The letter comes from the caption, not from the object name: cmdCreditors is captioned
        // Suppliers and shows an S.
        const QIcon icon(letterIcon(QLatin1Char(d.topCaption[0]), d.colour, 32));

        m.top = new QPushButton(icon, QString::fromLatin1(d.topCaption), Picture1);
        m.top->setObjectName(QString::fromLatin1(d.top));
        m.top->setIconSize(QSize(24, 24));
        m.top->setToolTip(QString::fromLatin1(d.tip));
        topRow->addWidget(m.top);

        m.frame = new QWidget(Picture2);
        m.frame->setObjectName(QString::fromLatin1(d.frame));
        auto *row = new QHBoxLayout(m.frame);
        row->setContentsMargins(0, 0, 0, 0);
        m.picture = new QToolButton(m.frame);
        m.picture->setObjectName(QString::fromLatin1(d.picture));
        m.picture->setIcon(icon);
        m.picture->setIconSize(QSize(32, 32));
        m.picture->setAutoRaise(true);
        m.picture->setToolTip(QString::fromLatin1(d.pictureTip));
        m.grey = new QLabel(m.frame);
        m.grey->setObjectName(QString::fromLatin1(d.grey));
        m.grey->setPixmap(letterIcon(QLatin1Char(d.topCaption[0]), greyOf(d.colour), 32));
        m.grey->setFixedSize(38, 38);
        m.grey->setAlignment(Qt::AlignCenter);
        // Picture and grey picture share one place in the row. The grey one starts hidden, and
        // setModuleEnabled swaps the two.
        m.grey->hide();
        auto *stack = new QVBoxLayout;
        stack->setSpacing(0);
        m.left = new QPushButton(QString::fromLatin1(d.topCaption), m.frame);
        m.left->setObjectName(QString::fromLatin1(d.left));
        m.left->setToolTip(QString::fromLatin1(d.tip));
        m.caption = new QLineEdit(QString::fromLatin1(d.captionText), m.frame);
        m.caption->setObjectName(QString::fromLatin1(d.caption));
        m.caption->setReadOnly(true);
        m.caption->setFrame(false);
        m.caption->setFocusPolicy(Qt::NoFocus);
        m.caption->hide(); // the button carries the caption on screen; the box takes clicks by code
        stack->addWidget(m.left);
        stack->addWidget(m.caption);
        row->addWidget(m.picture);
        row->addWidget(m.grey);
        row->addLayout(stack, 1);
        column->addWidget(m.frame);

        connect(m.left, &QPushButton::clicked, this,
                [this, number] { guarded(this, [&] { moduleLeftClick(number); }); });
        connect(m.top, &QPushButton::clicked, this,
                [this, number] { guarded(this, [&] { moduleTopClick(number); }); });
        // LeftButtonPressed was set by eventFilter on the mouse press, which comes before this
        // signal.
        connect(m.picture, &QToolButton::clicked, this, [this, number] {
            guarded(this, [&] {
                if (LeftButtonPressed)
                    moduleLeftClick(number);
            });
        });
        // The filter serves the mouse-over focus for picture, top and left button, and the presses
        // on picture and caption box.
        m.picture->installEventFilter(this);
        m.caption->installEventFilter(this);
        m.top->installEventFilter(this);
        m.left->installEventFilter(this);
    }
    topRow->addStretch(1);

    labSubHeading = new QLabel(Picture2);
    labSubHeading->setObjectName(QStringLiteral("labSubHeading"));
    QFont heading = labSubHeading->font();
    heading.setBold(true);
    labSubHeading->setFont(heading);
    column->addSpacing(8);
    column->addWidget(labSubHeading);
    lsvSubmenu = new QListWidget(Picture2);
    lsvSubmenu->setObjectName(QStringLiteral("lsvSubmenu"));
    lsvSubmenu->setIconSize(QSize(24, 24));
    lsvSubmenu->setFrameShape(QFrame::NoFrame);
    lsvSubmenu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lsvSubmenu->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lsvSubmenu->hide();
    // Both need the filter: mouse events reach the viewport of a list, while keys reach the list
    // itself.
    lsvSubmenu->viewport()->installEventFilter(this);
    lsvSubmenu->installEventFilter(this);
    column->addWidget(lsvSubmenu);
    column->addStretch(1);
    Picture2->setFixedWidth(170);

    m_topBar = new QToolBar(QStringLiteral("Modules"), frame());
    m_topBar->setObjectName(QStringLiteral("tbTop"));
    m_topBar->setMovable(false);
    m_topBar->addWidget(Picture1);
    frame()->addToolBar(Qt::TopToolBarArea, m_topBar);
    m_leftBar = new QToolBar(QStringLiteral("Tasks"), frame());
    m_leftBar->setObjectName(QStringLiteral("tbLeft"));
    m_leftBar->setMovable(false);
    m_leftBar->addWidget(Picture2);
    frame()->addToolBar(Qt::LeftToolBarArea, m_leftBar);
    // Hidden until showToolbars chooses between the two bars.
    m_leftBar->hide();
    // A right click on a bar or a picture opens nothing: the main window's own menu of its bars would show
    // both at once behind the View menu's back.
    for (QWidget *w : {static_cast<QWidget *>(frame()), static_cast<QWidget *>(m_topBar),
                       static_cast<QWidget *>(m_leftBar)})
        w->setContextMenuPolicy(Qt::PreventContextMenu);

    Picture1->installEventFilter(this);
    Picture2->installEventFilter(this);
    mdiArea()->viewport()->installEventFilter(this);
}

// ---- Activation and focus -------------------------------------------------------------------------------

void frmMain::changeEvent(QEvent *event)
{
    MdiMainForm::changeEvent(event);
    // This event comes when the window loses activation as well as when it gains it, so the state
    // is tested too.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        guarded(this, [&] { mainActivated(); });
}

// Brings the Time button on the top bar and its menu entry into line with the rights held now. The
// left button and its picture are not touched.
void frmMain::mainActivated()
{
    const bool time = holds(moduleNeeds(Time));
    module(Time).top->setEnabled(time);
    module(Time).menu->setEnabled(time);
}

// Watches the toolbar controls, the task list and the child window area. Returning true swallows
// an event; the rest goes on to the base class and then to the control itself.
bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
        focusFollow(watched);
        break;
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        for (int n = 1; n <= 6; ++n) {
            // No return here: the button still needs the press to produce its own click, whose
            // handler reads this flag.
            if (watched == module(n).picture)
                LeftButtonPressed = mouse->button() == Qt::LeftButton;
            // The caption box is read-only text without a click signal, so the press itself stands
            // for a click on the left button.
            if (watched == module(n).caption && mouse->button() == Qt::LeftButton) {
                guarded(this, [&] { moduleLeftClick(n); });
                return true;
            }
        }
        if (watched == lsvSubmenu->viewport()) {
            LeftButtonPressed = mouse->button() == Qt::LeftButton;
            // The press is kept from the list, so the row under the mouse is made current by hand.
            // A press on empty space leaves the current row as it was.
            if (QListWidgetItem *item = lsvSubmenu->itemAt(mouse->position().toPoint()))
                lsvSubmenu->setCurrentItem(item);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // The task runs on release, after the press has chosen the row and recorded the button.
        if (watched == lsvSubmenu->viewport()) {
            guarded(this, [&] { lsvSubmenu_Click(); });
            return true;
        }
        break;
    // Qt reports the second press of a double click as this event. It is swallowed, and
    // LeftButtonPressed keeps its value from the first press.
    case QEvent::MouseButtonDblClick:
        if (watched == lsvSubmenu->viewport())
            return true;
        break;
    case QEvent::KeyPress:
        if (watched == lsvSubmenu) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // The handler takes character codes: 32 for the space bar, 13 for both Return and
                // Enter.
                guarded(this, [&] { lsvSubmenu_KeyPress(key->key() == Qt::Key_Space ? 32 : 13); });
                return true;
            }
        }
        break;
    default:
        break;
    }
    return MdiMainForm::eventFilter(watched, event);
}

// The control under the mouse takes the focus while the main window is active and no normal child window is.
void frmMain::focusFollow(QObject *watched)
{
    if (QApplication::activeWindow() != window())
        return;
    // An active child window keeps the focus unless it is minimised. A child whose parent is no
    // MDI subwindow counts as not minimised.
    if (Form *child = activeChild()) {
        auto *sub = qobject_cast<QMdiSubWindow *>(child->parentWidget());
        if (!sub || !sub->isMinimized())
            return;
    }
    for (int n = 1; n <= 6; ++n) {
        const ModuleControls &m = module(n);
        if (watched == m.top || watched == m.left) {
            static_cast<QWidget *>(watched)->setFocus();
            return;
        }
        // The picture passes the focus to the left button beside it, which does the same work when
        // clicked.
        if (watched == m.picture) {
            m.left->setFocus();
            return;
        }
    }
    if (watched == Picture1 || watched == Picture2) {
        static_cast<QWidget *>(watched)->setFocus();
        return;
    }
    // Over the empty area the focus goes to whichever bar is in view, the top one first; with both
    // hidden it stays where it is.
    if (watched == mdiArea()->viewport()) {
        if (Picture1->isVisibleTo(this) && m_topBar->isVisibleTo(this))
            Picture1->setFocus();
        else if (Picture2->isVisibleTo(this) && m_leftBar->isVisibleTo(this))
            Picture2->setFocus();
    }
}

// Stores what the window takes up around the child area, in twips, for later sizing. The height is
// reduced further by lessHeight; both toolbar handlers pass 110.
void frmMain::takeBorders(int lessHeight)
{
    // Before the window is first shown its frame's layout is not run by a resize: each is settled in turn,
    // so that the area has its real size and not that of a window never laid out.
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(frame())})
        if (QLayout *l = w->layout())
            l->activate();
    common::MainBorderHeight = widgets::twipsFromPixelsY(this, height()) -
                               widgets::twipsFromPixelsY(this, mdiArea()->height()) - lessHeight;
    common::MainBorderWidth =
        widgets::twipsFromPixelsX(this, width()) - widgets::twipsFromPixelsX(this, mdiArea()->width());
}

void frmMain::applyMainFont()
{
    // Reads the shared size and name, so a caller changes those first.
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
}

// ---- Module buttons -------------------------------------------------------------------------------------

void frmMain::moduleTopClick(int number)
{
    // True means that the right is missing, and nothing is opened. number must be 1 to 6, as it is
    // used as an index after taking off 1.
    if (refuse(moduleNeeds(number)))
        return;
    const ModuleDesign &d = moduleDesigns()[static_cast<size_t>(number - 1)];
    // Time and Messages have no place in the table and open as Child; the other four open as
    // Placed.
    openWindow(QString::fromLatin1(d.window), d.place ? OpenKind::Placed : OpenKind::Child, d.place, {},
               QStringLiteral("The ") + QString::fromLatin1(d.topCaption) + QStringLiteral(" module"));
}

// The left button also fills the task list. The rights are tested here, before CurrentModule
// changes, so a refusal leaves the old list standing.
void frmMain::moduleLeftClick(int number)
{
    if (refuse(moduleNeeds(number)))
        return;
    CurrentModule = number;
    Build_Task_List(number);
    // Time shows its tasks without opening its window; for the rest the window opens as from the
    // top button.
    if (number != Time)
        moduleTopClick(number);
}

// Keeps the controls of one module in step. Either the coloured picture or the grey one is shown,
// so the row keeps its shape when a module is switched off.
void frmMain::setModuleEnabled(int number, bool enabled)
{
    const ModuleControls &m = module(number);
    m.top->setEnabled(enabled);
    m.left->setEnabled(enabled);
    m.caption->setEnabled(enabled);
    m.picture->setEnabled(enabled);
    m.picture->setVisible(enabled);
    m.grey->setVisible(!enabled);
    m.menu->setEnabled(enabled);
}

// The menu entries open the window as the top button does, leaving CurrentModule and the task list
// alone.
void frmMain::mnuModulesClients_Click()
{
    moduleTopClick(Clients);
}
void frmMain::mnuModulesCreditors_Click()
{
    moduleTopClick(Suppliers);
}
void frmMain::mnuModulesNominal_Click()
{
    moduleTopClick(Nominal);
}
void frmMain::mnuModulesTime_Click()
{
    moduleTopClick(Time);
}
void frmMain::mnuModulesArchive_Click()
{
    moduleTopClick(Archive);
}
void frmMain::mnuModulesMessages_Click()
{
    moduleTopClick(Messages);
}

// ---- Display settings -----------------------------------------------------------------------------------

DisplaySettings frmMain::displaySettings() const
{
    // Gathers the settings from two sources: ticks in the menus and shared variables. Code that
    // changes one of them must keep the matching tick and variable together, or the saved settings
    // will not match the screen.
    DisplaySettings s;
    s.logo = menuEntry(QStringLiteral("mnuViewLogo"))->isChecked();
    s.toolbar = menuEntry(QStringLiteral("mnuViewToolbar"))->isChecked();
    s.largeFonts = menuEntry(QStringLiteral("mnuLargeFonts"))->isChecked();
    s.fontSize = common::FontSize;
    s.fontName = common::FontName;
    // Stays at -1 when no font is ticked; otherwise it is the position in the list below, 0 to 2,
    // which chooseFont uses as well.
    s.fontTicked = -1;
    const char *fonts[] = {"mnuViewAriel", "mnuViewSegoe", "mnuViewSans"};
    for (int i = 0; i < 3; ++i)
        if (menuEntry(QString::fromLatin1(fonts[i]))->isChecked())
            s.fontTicked = i;
    s.toolbarLeft = common::ToolbarLeft;
    s.useDefaultPrinter = common::UseDefaultPrinter;
    s.lastPrinterName = common::LastPrinterName;
    s.previewZoom = common::PreviewZoom;
    return s;
}

void frmMain::Load_Settings_File()
{
    // Starts from the present state, so a setting that loading does not touch keeps its value when
    // it is written back below.
    DisplaySettings s = displaySettings();
    loadSettingsFile(s, platform::printer::currentPrinter().deviceName(), [](const QString &name) {
        // The printer is changed only when the saved name is among those installed; an unknown
        // name leaves the current printer in use.
        for (const platform::printer::PrinterEntry &printer : platform::printer::installedPrinters())
            if (printer.name == name) {
                platform::printer::setCurrentPrinter(name);
                return;
            }
    });
    menuEntry(QStringLiteral("mnuViewToolbar"))->setChecked(s.toolbar);
    common::ToolbarShown = s.toolbar;
    menuEntry(QStringLiteral("mnuLargeFonts"))->setChecked(s.largeFonts);
    // The font is stored but not applied to this window here; that takes a call of applyMainFont.
    common::FontSize = s.fontSize;
    common::FontName = s.fontName;
    const char *fonts[] = {"mnuViewAriel", "mnuViewSegoe", "mnuViewSans"};
    // A value of -1 matches no position, so all three ticks are cleared.
    for (int i = 0; i < 3; ++i)
        menuEntry(QString::fromLatin1(fonts[i]))->setChecked(s.fontTicked == i);
    common::ToolbarLeft = s.toolbarLeft;
    menuEntry(QStringLiteral("mnuViewToolLeft"))->setChecked(s.toolbarLeft);
    common::UseDefaultPrinter = s.useDefaultPrinter;
    menuEntry(QStringLiteral("mnuUseDefaultPrinter"))->setChecked(s.useDefaultPrinter);
    common::LastPrinterName = s.lastPrinterName;
    common::PreviewZoom = s.previewZoom;
    menuEntry(QStringLiteral("mnuViewLogo"))->setChecked(s.logo);
    applyLogo(s.logo);
    // Must follow the toolbar tick and ToolbarLeft, since showToolbars reads both.
    showToolbars();
}

void frmMain::Save_Settings_File()
{
    saveSettingsFile(displaySettings(), platform::printer::currentPrinter().deviceName());
}

// The View tick decides whether a bar shows and ToolbarLeft decides which, so the two are not
// shown together. With the tick on and ToolbarLeft true, the top bar hides and the left one shows.
void frmMain::showToolbars()
{
    const bool shown = menuEntry(QStringLiteral("mnuViewToolbar"))->isChecked();
    m_topBar->setVisible(shown && !common::ToolbarLeft);
    m_leftBar->setVisible(shown && common::ToolbarLeft);
}

// Gives 1 for the top bar, 2 for the left bar and 0 for neither. isHidden tells whether a bar was
// itself hidden, so the answer also holds while the main window is not yet on screen.
int frmMain::visibleToolbar() const
{
    if (!m_topBar->isHidden())
        return 1;
    if (!m_leftBar->isHidden())
        return 2;
    return 0;
}

void frmMain::applyLogo(bool shown)
{
    // A missing or unreadable logo leaves the plain background.
    const QPixmap logo(platform::files::joinPath(platform::os::programFolder(), QStringLiteral("logo.jpg")));
    if (shown && !logo.isNull())
        mdiArea()->setBackground(QBrush(logo));
    else
        mdiArea()->setBackground(palette().brush(QPalette::Dark));
}

void frmMain::mnuViewToolbar_Click()
{
    QAction *toolbar = menuEntry(QStringLiteral("mnuViewToolbar"));
    toolbar->setChecked(!toolbar->isChecked());
    common::ToolbarShown = toolbar->isChecked();
    showToolbars();
    // The child area changes size with the bars, so the borders are measured after the change.
    takeBorders(110);
}

void frmMain::mnuViewToolLeft_Click()
{
    QAction *left = menuEntry(QStringLiteral("mnuViewToolLeft"));
    left->setChecked(!left->isChecked());
    common::ToolbarLeft = left->isChecked();
    showToolbars();
    takeBorders(110);
}

void frmMain::mnuViewLogo_Click()
{
    QAction *logo = menuEntry(QStringLiteral("mnuViewLogo"));
    logo->setChecked(!logo->isChecked());
    applyLogo(logo->isChecked());
}

void frmMain::mnuLargeFonts_Click()
{
    QAction *large = menuEntry(QStringLiteral("mnuLargeFonts"));
    large->setChecked(!large->isChecked());
    // The shared size is set before applyMainFont reads it: 10 with the tick, 8 without.
    common::FontSize = large->isChecked() ? 10 : 8;
    applyMainFont();
}

// index runs from 0 to 2 over both lists, which must keep the same order. Exactly one entry ends
// up ticked, and FontName is set before the font is applied.
void frmMain::chooseFont(int index)
{
    const char *fonts[] = {"mnuViewAriel", "mnuViewSegoe", "mnuViewSans"};
    const QString names[] = {kFontAriel, kFontSegoe, kFontSansSerif};
    for (int i = 0; i < 3; ++i)
        menuEntry(QString::fromLatin1(fonts[i]))->setChecked(i == index);
    common::FontName = names[index];
    applyMainFont();
}

void frmMain::mnuViewAriel_Click()
{
    chooseFont(0);
}
void frmMain::mnuViewSegoe_Click()
{
    chooseFont(1);
}
void frmMain::mnuViewSans_Click()
{
    chooseFont(2);
}

void frmMain::mnuUseDefaultPrinter_Click()
{
    QAction *useDefault = menuEntry(QStringLiteral("mnuUseDefaultPrinter"));
    useDefault->setChecked(!useDefault->isChecked());
    common::UseDefaultPrinter = useDefault->isChecked();
}

void frmMain::Set_Current_Year_Caption()
{
    setWindowTitle(QStringLiteral("Tolvane Law. (") + common::VersionText +
                   QStringLiteral(")       Accounting Period: ") +
                   QString::number(common::Get_Current_Period()) + QStringLiteral("   ") +
                   common::Get_Period_Caption() + QStringLiteral(".      ") + common::PracticeName);
}

// ---- Financial-year switch ------------------------------------------------------------------------------

namespace {

// One earlier financial year: its menu entry, its data file, the end of the window title and the
// two messages for a file that is absent or does not qualify.
struct EarlierYear
{
    const char *control;
    QString file;
    // Begins with the bracket that closes the one opened before the version in the title.
    QString ending;
    QString missing;
    QString invalid;
};

// Ordered from the newest year to the oldest: index 0 is last year, so a year that lies back years
// ago is at back - 1.
const std::array<EarlierYear, 4> &earlierYears()
{
    static const std::array<EarlierYear, 4> years = {{
        {"mnuLastYear", datafiles::kLastYearFile, QStringLiteral(")   LAST YEAR'S ACCOUNTS"),
         QStringLiteral("No data for last year's accounts."),
         QStringLiteral("No valid data for last year's accounts.")},
        {"mnuYearBeforeLast", datafiles::kYearBeforeLastFile, QStringLiteral(")   LAST YEAR'S -1y ACCOUNTS"),
         QStringLiteral("No data for last year's -1y accounts."),
         QStringLiteral("No valid data for last year's -1y accounts.")},
        {"mnuYearBeforeLast1", datafiles::kTwoYearsBeforeLastFile,
         QStringLiteral(")   LAST YEAR'S -2y ACCOUNTS"),
         QStringLiteral("No data for last year's -2y accounts."),
         QStringLiteral("No valid data for last year's -2y accounts.")},
        {"mnuYearBeforeLast2", datafiles::kThreeYearsBeforeLastFile,
         QStringLiteral(")   LAST YEAR'S -3y ACCOUNTS"),
         QStringLiteral("No data for last year's -3y accounts."),
         QStringLiteral("No valid data for last year's -3y accounts.")},
    }};
    return years;
}

// The order must match the lists of Rem fields in Remember_Menu_States and returnToCurrentYear, as
// names and fields are paired by position.
const char *const kRememberedEntries[] = {
    "mnuToolsCancelPB", "mnuToolsCancelSP", "mnuCancelPP",     "mnuToolsEditTrans", "mnuToolsPeriod",
    "mnuFileBackup",    "mnuFileRestore",   "mnuToolsInvoice", "mnuToolsChequeReq", "mnuToolsCompact"};

} // namespace

// Records which entries are enabled in the current year. It must run before
// Disable_For_Earlier_Year, or it would record the disabled state.
void frmMain::Remember_Menu_States()
{
    bool *remembered[] = {&RemCancelBill,    &RemCancelSupPayment, &RemCancelPettyPay, &RemEditTrans,
                          &RemPeriodRoutine, &RemBackup,           &RemRestore,        &RemInvoices,
                          &RemChequeReq,     &RemCompact};
    for (size_t i = 0; i < std::size(kRememberedEntries); ++i)
        *remembered[i] = menuEntry(QString::fromLatin1(kRememberedEntries[i]))->isEnabled();
}

// Shuts off what is not offered in an earlier year. Ten of these entries come back from the Rem
// fields; mnuSettings and the two modules are set anew by returnToCurrentYear.
void frmMain::Disable_For_Earlier_Year()
{
    setModuleEnabled(Archive, false);
    setModuleEnabled(Messages, false);
    for (const char *entryName :
         {"mnuModulesArchive", "mnuModulesMessages", "mnuToolsPeriod", "mnuSettings", "mnuToolsEditTrans",
          "mnuToolsInvoice", "mnuToolsChequeReq", "mnuToolsCompact", "mnuToolsCancelPB", "mnuToolsCancelSP",
          "mnuCancelPP", "mnuFileBackup", "mnuFileRestore"})
        menuEntry(QString::fromLatin1(entryName))->setEnabled(false);
}

void frmMain::openEarlierYear(int back)
{
    // Any number outside 1 to 4 is taken as a wish for the current year.
    if (back < 1 || back > 4) {
        returnToCurrentYear();
        return;
    }
    // True stops the switch before anything has changed, so no other window is left open over
    // replaced data.
    if (common::Check_No_Other_Windows(true, 1))
        return;
    const EarlierYear &year = earlierYears()[static_cast<size_t>(back - 1)];
    const QString path = datafiles::fileAt(common::DataPath, year.file);
    // On a server no placeholder stands for a year that is not there: its schema is simply missing.
    if (!platform::db::dataFileExists(path)) {
        MsgBox(year.missing, MsgButtons::vbOKOnly, MsgIcon::vbExclamation);
        return;
    }
    // The earlier year is opened beside the open file and put in its place only once it proves to hold a
    // closed year: a placeholder, a damaged file or an open year leaves the program in the current year.
    platform::db::Connection earlier;
    int period = 0;
    try {
        earlier.open(path);
        // A file that cannot be opened or read gives period 0 and is turned down by the same test
        // as an open year.
        period = earlier.scalar(QStringLiteral("SELECT CurrentPeriod FROM SystemSettings LIMIT 1")).toInt();
    } catch (const platform::db::DbError &) {
        period = 0;
    }
    // A year counts as closed from period 13 on: a file still in period 7 is refused, one in
    // period 13 is accepted. The refusal also leads back to the current year when another earlier
    // year was open.
    if (period < 13) {
        earlier.close();
        MsgBox(year.invalid, MsgButtons::vbOKOnly, MsgIcon::vbExclamation);
        returnToCurrentYear();
        return;
    }
    // After the swap, earlier holds the connection used until now, so closing it releases the old
    // file and not the new one.
    common::DataConnection.swap(earlier);
    earlier.close();

    // Recorded only when leaving the current year. On a move from one earlier year to another the
    // entries are already disabled, and recording them would lose the true states.
    if (common::InCurrentYear)
        Remember_Menu_States();
    common::InCurrentYear = false;
    std::vector<std::pair<QAction *, bool>> further;
    // Loading the settings resets the year menus from the opened file, so the entries of still
    // older years are noted first. For back = 2 these are indexes 2 and 3; for back = 4 there are
    // none.
    for (int i = back; i < 4; ++i) {
        QAction *a = menuEntry(QString::fromLatin1(earlierYears()[static_cast<size_t>(i)].control));
        further.emplace_back(a, a->isEnabled());
    }
    try {
        common::Load_System_Settings();
    } catch (const platform::db::DbError &) {
        MsgBox(year.invalid, MsgButtons::vbOKOnly, MsgIcon::vbExclamation);
        // InCurrentYear is already false here, so the return also gives back the remembered menu
        // states.
        returnToCurrentYear();
        return;
    }
    for (const auto &[action, enabled] : further)
        action->setEnabled(enabled);
    menuEntry(QStringLiteral("mnuFileLastYear"))->setEnabled(true);
    // Enables the entries after last year's, up to the opened year itself: for back = 3 these are
    // indexes 1 and 2. The user can thus move to a nearer year directly.
    for (int i = 1; i < back; ++i)
        menuEntry(QString::fromLatin1(earlierYears()[static_cast<size_t>(i)].control))->setEnabled(true);
    setWindowTitle(QStringLiteral("Tolvane Law. (") + common::VersionText + year.ending);
    // Comes after the settings are loaded and the states recorded, so that neither step undoes it
    // or picks it up.
    Disable_For_Earlier_Year();
}

void frmMain::returnToCurrentYear()
{
    // With other windows open nothing changes, and the year now open stays open.
    if (common::Check_No_Other_Windows(true, 1))
        return;
    common::Open_Data_Connection();
    // The Rem fields are filled on leaving the current year, so they are used only when coming
    // back to it. A call made while already there leaves the entries alone.
    if (!common::InCurrentYear) {
        const bool remembered[] = {RemCancelBill,    RemCancelSupPayment, RemCancelPettyPay, RemEditTrans,
                                   RemPeriodRoutine, RemBackup,           RemRestore,        RemInvoices,
                                   RemChequeReq,     RemCompact};
        for (size_t i = 0; i < std::size(kRememberedEntries); ++i)
            menuEntry(QString::fromLatin1(kRememberedEntries[i]))->setEnabled(remembered[i]);
    }
    common::InCurrentYear = true;
    common::Load_System_Settings();
    Set_Current_Year_Caption();
    // Archive depends on the user's rights, so it is not simply switched on again; Messages is
    // enabled for everyone.
    setModuleEnabled(Archive, holds(moduleNeeds(Archive)));
    setModuleEnabled(Messages, true);
    // These two menus are set from the rights as well, since their states are not among those
    // remembered.
    for (const QString &menu : {QStringLiteral("mnuTools"), QStringLiteral("mnuSettings")})
        menuEntry(menu)->setEnabled(holds(menuNeeds(menu)));
}

void frmMain::mnuCurrentYear_Click()
{
    returnToCurrentYear();
}
// The number passed is how many years to go back, 1 for last year up to 4 for the oldest, and
// openEarlierYear uses it to pick the file.
void frmMain::mnuLastYear_Click()
{
    openEarlierYear(1);
}
void frmMain::mnuYearBeforeLast_Click()
{
    openEarlierYear(2);
}
void frmMain::mnuYearBeforeLast1_Click()
{
    openEarlierYear(3);
}
void frmMain::mnuYearBeforeLast2_Click()
{
    openEarlierYear(4);
}

} // namespace shell
