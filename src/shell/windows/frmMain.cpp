#include "shell/windows/frmMain.h"

#include "invoices/InvoiceRecords.h"
#include "posting/BillPosting.h"

#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/MultiUserGuards.h"
#include "datafiles/FileNames.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/desktop/Desktop.h"
#include "platform/files/FileOps.h"
#include "platform/os/Folders.h"
#include "platform/printer/Printer.h"
#include "platform/ui/MessageBox.h"
#include "shell/InstallationSettings.h"
#include "shell/ShellRecords.h"
#include "shell/windows/EntryRights.h"
#include "shell/windows/MainMenus.h"
#include "widgets/Layout.h"
#include "widgets/ShellLaunchers.h"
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
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace shell {

using platform::ui::Form;
using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::MsgButtons;
using platform::ui::MsgIcon;

namespace {

// The two module toolbars and the Modules menu, module by module.
struct ModuleDesign
{
    const char *top, *topCaption, *left, *picture, *grey, *frame, *caption, *captionText;
    const char *window;
    common::WindowPlace *place;
    const char *menu, *menuCaption;
    const char *tip, *pictureTip;
    QColor colour;
};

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

// A plain square icon with a letter, in the module's colour or grey.
QPixmap letterIcon(QChar letter, const QColor &colour, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker(130));
    painter.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 6.0, size / 6.0);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(size * 5 / 8);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(letter));
    return pixmap;
}

QColor greyOf(const QColor &colour)
{
    const int g = qGray(colour.rgb()) / 2 + 100;
    return QColor(g, g, g);
}

// The 22 icons of the task list, by their number.
QIcon taskIcon(int index, const QString &caption)
{
    static const QColor colours[] = {QColor(0x2e, 0x6d, 0xb4), QColor(0x2f, 0x8f, 0x4e),
                                     QColor(0xc7, 0x7c, 0x1e), QColor(0x8a, 0x4f, 0xa8),
                                     QColor(0xb3, 0x3a, 0x3a), QColor(0x1f, 0x8a, 0x8a)};
    const QColor colour = colours[index % 6];
    return QIcon(letterIcon(caption.isEmpty() ? QChar('?') : caption.at(0), colour, 24));
}

const int kGhostedRole = Qt::UserRole + 1;

QString withoutAccessKey(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

} // namespace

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
    return m_actions.value(control, nullptr);
}

// ---- Toolbars -------------------------------------------------------------------------------------------

void frmMain::buildToolbars()
{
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
        const int number = static_cast<int>(i) + 1;
        ModuleControls &m = m_modules[i];
        m.menu = menuEntry(QString::fromLatin1(d.menu));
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
        connect(m.picture, &QToolButton::clicked, this, [this, number] {
            guarded(this, [&] {
                if (LeftButtonPressed)
                    moduleLeftClick(number);
            });
        });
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
    m_leftBar->hide();

    Picture1->installEventFilter(this);
    Picture2->installEventFilter(this);
    mdiArea()->viewport()->installEventFilter(this);
}

// ---- Menus ----------------------------------------------------------------------------------------------

const std::vector<TopMenu> &topMenus()
{
    static const std::vector<TopMenu> menus = {{QStringLiteral("mnuFile"), QStringLiteral("&File")},
                                               {QStringLiteral("mnuView"), QStringLiteral("&View")},
                                               {QStringLiteral("mnuModules"), QStringLiteral("&Modules")},
                                               {QStringLiteral("mnuSettings"), QStringLiteral("&Settings")},
                                               {QStringLiteral("mnuTools"), QStringLiteral("&Tools")},
                                               {QStringLiteral("mnuWindow"), QStringLiteral("&Window")},
                                               {QStringLiteral("mnuHelp"), QStringLiteral("&Help")}};
    return menus;
}

namespace {

// The reference-code editor learns its table, caption and code length before it shows.
FormSetUp codesSetUp(const QString &table, const QString &caption, bool twoCharacterCodes = false)
{
    return [table, caption, twoCharacterCodes](Form &codes) {
        if (auto *label = codes.findChild<QLabel *>(QStringLiteral("labFileName")))
            label->setText(table);
        codes.setWindowTitle(caption);
        if (twoCharacterCodes)
            if (auto *code = codes.findChild<QLineEdit *>(QStringLiteral("txtCode")))
                code->setMaxLength(2);
    };
}

MenuRow separator(const QString &parent)
{
    MenuRow row;
    row.parent = parent;
    return row;
}

MenuRow entry(const QString &parent, const QString &control, const QString &caption)
{
    MenuRow row;
    row.parent = parent;
    row.control = control;
    row.caption = caption;
    return row;
}

MenuRow submenu(const QString &parent, const QString &control, const QString &caption)
{
    MenuRow row = entry(parent, control, caption);
    row.submenu = true;
    return row;
}

MenuRow opens(MenuRow row, const QString &window, OpenKind kind, common::WindowPlace *place = nullptr,
              FormSetUp setUp = {})
{
    row.window = window;
    row.kind = kind;
    row.place = place;
    row.setUp = std::move(setUp);
    return row;
}

MenuRow guard(MenuRow row, MenuGuard g)
{
    row.guard = g;
    return row;
}

MenuRow handled(MenuRow row, void (frmMain::*handler)())
{
    row.handler = handler;
    return row;
}

MenuRow checkable(MenuRow row)
{
    row.checkable = true;
    return row;
}

MenuRow routine(MenuRow row, const QString &name)
{
    row.routine = name;
    return row;
}

} // namespace

const std::vector<MenuRow> &frmMain::menuRows()
{
    using K = OpenKind;
    const QString file = QStringLiteral("mnuFile"), year = QStringLiteral("mnuFileLastYear"),
                  view = QStringLiteral("mnuView"), modules = QStringLiteral("mnuModules"),
                  settings = QStringLiteral("mnuSettings"), codes = QStringLiteral("mnuSettingsRefCodes"),
                  tools = QStringLiteral("mnuTools"), period = QStringLiteral("mnuToolsPeriod"),
                  invoice = QStringLiteral("mnuToolsInvoice"), request = QStringLiteral("mnuToolsChequeReq"),
                  browse = QStringLiteral("mnuToolsBrowse"), window = QStringLiteral("mnuWindow"),
                  help = QStringLiteral("mnuHelp");
    const QString frmCodes = QStringLiteral("frmCodes");
    const MenuGuard usersThenWindows = MenuGuard::UsersThenWindows;
    const HelpSettings web = helpSettings();
    static const std::vector<MenuRow> rows = {
        // File
        submenu(file, year, QStringLiteral("&Change Financial Year")),
        handled(entry(year, QStringLiteral("mnuCurrentYear"), QStringLiteral("&Current Year")),
                &frmMain::mnuCurrentYear_Click),
        handled(entry(year, QStringLiteral("mnuLastYear"), QStringLiteral("&Last Year's Accounts")),
                &frmMain::mnuLastYear_Click),
        handled(entry(year, QStringLiteral("mnuYearBeforeLast"), QStringLiteral("&Last Year's Accounts -1y")),
                &frmMain::mnuYearBeforeLast_Click),
        handled(
            entry(year, QStringLiteral("mnuYearBeforeLast1"), QStringLiteral("&Last Year's Accounts -2y")),
            &frmMain::mnuYearBeforeLast1_Click),
        handled(
            entry(year, QStringLiteral("mnuYearBeforeLast2"), QStringLiteral("&Last Year's Accounts -3y")),
            &frmMain::mnuYearBeforeLast2_Click),
        separator(file),
        handled(
            guard(entry(file, QStringLiteral("mnuFileBackup"), QStringLiteral("&Backup")), usersThenWindows),
            &frmMain::mnuFileBackup_Click),
        handled(guard(entry(file, QStringLiteral("mnuFileRestore"), QStringLiteral("&Restore")),
                      usersThenWindows),
                &frmMain::mnuFileRestore_Click),
        separator(file),
        handled(entry(file, QStringLiteral("mnuFileExit"), QStringLiteral("E&xit")),
                &frmMain::mnuFileExit_Click),
        // View
        handled(checkable(entry(view, QStringLiteral("mnuViewToolbar"), QStringLiteral("Toolbar"))),
                &frmMain::mnuViewToolbar_Click),
        handled(checkable(entry(view, QStringLiteral("mnuViewToolLeft"), QStringLiteral("Toolbar on Left"))),
                &frmMain::mnuViewToolLeft_Click),
        handled(checkable(entry(view, QStringLiteral("mnuViewLogo"), QStringLiteral("Background Logo"))),
                &frmMain::mnuViewLogo_Click),
        separator(view),
        handled(guard(checkable(entry(view, QStringLiteral("mnuLargeFonts"), QStringLiteral("Large Fonts"))),
                      MenuGuard::Windows),
                &frmMain::mnuLargeFonts_Click),
        separator(view),
        handled(guard(checkable(entry(view, QStringLiteral("mnuViewAriel"), QStringLiteral("Ariel"))),
                      MenuGuard::Windows),
                &frmMain::mnuViewAriel_Click),
        handled(guard(checkable(entry(view, QStringLiteral("mnuViewSegoe"), QStringLiteral("Segoe UI"))),
                      MenuGuard::Windows),
                &frmMain::mnuViewSegoe_Click),
        handled(guard(checkable(entry(view, QStringLiteral("mnuViewSans"), QStringLiteral("Sans Serif"))),
                      MenuGuard::Windows),
                &frmMain::mnuViewSans_Click),
        separator(view),
        handled(checkable(entry(view, QStringLiteral("mnuUseDefaultPrinter"),
                                QStringLiteral("Use &Default Printer on Startup"))),
                &frmMain::mnuUseDefaultPrinter_Click),
        // Modules
        handled(entry(modules, QStringLiteral("mnuModulesClients"), QStringLiteral("&Client Ledger")),
                &frmMain::mnuModulesClients_Click),
        handled(entry(modules, QStringLiteral("mnuModulesCreditors"), QStringLiteral("&Suppliers Ledger")),
                &frmMain::mnuModulesCreditors_Click),
        handled(entry(modules, QStringLiteral("mnuModulesNominal"), QStringLiteral("&Nominal Ledger")),
                &frmMain::mnuModulesNominal_Click),
        handled(entry(modules, QStringLiteral("mnuModulesTime"), QStringLiteral("&Time Recording")),
                &frmMain::mnuModulesTime_Click),
        handled(entry(modules, QStringLiteral("mnuModulesArchive"), QStringLiteral("&Archive")),
                &frmMain::mnuModulesArchive_Click),
        handled(entry(modules, QStringLiteral("mnuModulesMessages"), QStringLiteral("&Messages")),
                &frmMain::mnuModulesMessages_Click),
        // Settings
        opens(
            guard(entry(settings, QStringLiteral("mnuSettingsComp"), QStringLiteral("&Practice Preferences")),
                  usersThenWindows),
            QStringLiteral("frmCompanyPrefs"), K::Modal),
        separator(settings),
        opens(entry(settings, QStringLiteral("mnuSetttingsVat"), QStringLiteral("&Vat Rates")),
              QStringLiteral("frmVatRates"), K::Child),
        opens(entry(settings, QStringLiteral("mnuSettingsInterest"), QStringLiteral("&Interest Rates")),
              QStringLiteral("frmIntBands"), K::Child),
        separator(settings),
        submenu(settings, codes, QStringLiteral("&Reference Codes")),
        opens(entry(codes, QStringLiteral("mnuSettingsFee"), QStringLiteral("&Fee Earners")),
              QStringLiteral("frmFeeEarner"), K::Child),
        opens(entry(codes, QStringLiteral("mnuSettingsMat"), QStringLiteral("&Matter Codes")), frmCodes,
              K::New, nullptr,
              codesSetUp(QStringLiteral("MatterTypes"), QStringLiteral("Matter Type Codes"))),
        opens(entry(codes, QStringLiteral("mnuSettingsCliType"), QStringLiteral("&Client Type Codes")),
              frmCodes, K::New, nullptr,
              codesSetUp(QStringLiteral("ClientTypes"), QStringLiteral("Client Type Codes"))),
        opens(entry(codes, QStringLiteral("mnuSettingsLoc"), QStringLiteral("&Locality Codes")), frmCodes,
              K::New, nullptr, codesSetUp(QStringLiteral("LocalityCodes"), QStringLiteral("Locality Codes"))),
        opens(entry(codes, QStringLiteral("mnuSettingsGenRef"), QStringLiteral("&General Reference Codes")),
              frmCodes, K::New, nullptr,
              codesSetUp(QStringLiteral("GeneralCodes"), QStringLiteral("General Reference Codes"))),
        opens(entry(codes, QStringLiteral("mnuSettingsUTTypes"), QStringLiteral("&Undertaking Type Codes")),
              frmCodes, K::New, nullptr,
              codesSetUp(QStringLiteral("UndertakingTypes"), QStringLiteral("Undertaking Type Codes"))),
        opens(entry(codes, QStringLiteral("mnuSettingsDb"), QStringLiteral("&Database Codes")), frmCodes,
              K::New, nullptr, codesSetUp(QStringLiteral("DBCodes"), QStringLiteral("Database Codes"))),
        opens(entry(codes, QStringLiteral("mnuSettingsCType"), QStringLiteral("&Supplier Type Codes")),
              frmCodes, K::New, nullptr,
              codesSetUp(QStringLiteral("CreditorTypes"), QStringLiteral("Supplier Type Codes"), true)),
        opens(entry(codes, QStringLiteral("mnuSettingsDept"), QStringLiteral("Depa&rtment Codes")), frmCodes,
              K::New, nullptr,
              codesSetUp(QStringLiteral("DeptCodes"), QStringLiteral("Department Codes"), true)),
        opens(entry(codes, QStringLiteral("mnuSettingsGrade"), QStringLiteral("G&rade Codes")), frmCodes,
              K::New, nullptr, codesSetUp(QStringLiteral("GradeCodes"), QStringLiteral("Grade Codes"), true)),
        // The menu lets go of the window it showed, so every choice opens another.
        opens(entry(codes, QStringLiteral("mnuSettingsPayees"), QStringLiteral("Cheque &Payee Names")),
              QStringLiteral("frmPayeeNames"), K::New),
        separator(settings),
        opens(entry(settings, QStringLiteral("mnuSettingsTime"), QStringLiteral("&Time Entry")),
              QStringLiteral("frmTimeSettings"), K::Modal),
        separator(settings),
        opens(entry(settings, QStringLiteral("mnuSettingsUsers"), QStringLiteral("&User Names")),
              QStringLiteral("frmUsers"), K::Child),
        opens(entry(settings, QStringLiteral("mnuSettingsPass"), QStringLiteral("&Change Password")),
              QStringLiteral("frmPassword"), K::Modal),
        // Tools
        submenu(tools, period, QStringLiteral("&Periodic Routines")),
        routine(entry(period, QStringLiteral("mnuToolsMonthEnd"), QStringLiteral("&Month End")),
                QStringLiteral("Run_Month_End")),
        routine(entry(period, QStringLiteral("mnuToolsYearEnd"), QStringLiteral("&Year End")),
                QStringLiteral("Run_Year_End")),
        separator(tools),
        opens(entry(tools, QStringLiteral("mnuClientSearch"), QStringLiteral("Client &Search")),
              QStringLiteral("frmClientSearch"), K::Placed, &common::ClientSearchPlace),
        opens(entry(tools, QStringLiteral("mnuMatterSearch"), QStringLiteral("&Matter Search")),
              QStringLiteral("frmMatterSearch"), K::Placed, &common::MatterSearchPlace),
        opens(entry(tools, QStringLiteral("mnuToolsTrans"), QStringLiteral("&Transaction Numbers")),
              QStringLiteral("frmTransNums"), K::Child),
        separator(tools),
        opens(guard(entry(tools, QStringLiteral("mnuToolsEditTrans"), QStringLiteral("&Edit Transactions")),
                    usersThenWindows),
              QStringLiteral("frmEditTransaction"), K::Modal),
        opens(entry(tools, QStringLiteral("mnuToolsCancelSP"),
                    QStringLiteral("Cancel\\Refund &Supplier Payment")),
              QStringLiteral("frmCancelCreditorPayment"), K::Child),
        opens(entry(tools, QStringLiteral("mnuToolsCancelPB"),
                    QStringLiteral("&Cancel Paid Bills (No Outlays)")),
              QStringLiteral("frmCancelPaidBill"), K::Child),
        opens(entry(tools, QStringLiteral("mnuCancelPP"), QStringLiteral("Cancel Payment to &Petty Cash")),
              QStringLiteral("frmCancelPettyCash"), K::Child),
        separator(tools),
        submenu(tools, invoice, QStringLiteral("&Invoice Production")),
        opens(
            entry(invoice, QStringLiteral("mnuToolsInvoiceSetup"), QStringLiteral("Add/Edit/Print &Invoice")),
            QStringLiteral("frmInvoiceSetup"), K::Child),
        opens(entry(invoice, QStringLiteral("mnuToolsCreditSetup"),
                    QStringLiteral("Add/Edit/Print &Credit Note")),
              QStringLiteral("frmCreditNoteSetup"), K::Child),
        opens(entry(invoice, QStringLiteral("mnuToolsInvoiceExisting"),
                    QStringLiteral("&Print Invoices/Credit Notes")),
              QStringLiteral("frmInvoicePrinting"), K::Placed, &common::InvoicePrintingPlace),
        opens(entry(invoice, QStringLiteral("mnuToolsInvoiceDefaults"), QStringLiteral("&Defaults")),
              QStringLiteral("frmInvoiceDefaults"), K::Child),
        submenu(tools, request, QStringLiteral("Cheque &Requests")),
        opens(entry(request, QStringLiteral("mnuToolsChequeReqProcess"), QStringLiteral("&Process Requests")),
              QStringLiteral("frmRequestProcess"), K::Child),
        opens(entry(request, QStringLiteral("mnuToolsChequeReqPrint"), QStringLiteral("&Reports")),
              QStringLiteral("frmRequestReports"), K::Child),
        opens(guard(entry(request, QStringLiteral("mnuToolsChequeReqDelete"),
                          QStringLiteral("&Delete Requests")),
                    MenuGuard::Windows),
              QStringLiteral("frmRequestDelete"), K::Modal),
        opens(entry(tools, QStringLiteral("mnuToolsCheques"), QStringLiteral("Cheque &Printing")),
              QStringLiteral("frmChequePrinting"), K::Placed, &common::ChequePrintingPlace),
        separator(tools),
        submenu(tools, browse, QStringLiteral("&Browse Print Output Folders")),
        handled(entry(browse, QStringLiteral("mnuToolsBrowsePDF"), QStringLiteral("&PDF Folder")),
                &frmMain::mnuToolsBrowsePDF_Click),
        handled(entry(browse, QStringLiteral("mnuToolsBrowseCSV"), QStringLiteral("&CSV Folder")),
                &frmMain::mnuToolsBrowseCSV_Click),
        separator(tools),
        opens(entry(tools, QStringLiteral("mnuExportClientTrans"),
                    QStringLiteral("E&xport Client Transactions")),
              QStringLiteral("frmExportMatterTrans"), K::Child),
        opens(entry(tools, QStringLiteral("mnuCheckFields"), QStringLiteral("&Check Data Fields")),
              QStringLiteral("frmCheckFields"), K::Modal),
        routine(entry(tools, QStringLiteral("mnuToolsCompact"), QStringLiteral("&Compact Data Files")),
                QStringLiteral("Compact_Data_Files")),
        opens(entry(tools, QStringLiteral("mnuToolsBalanceVer"), QStringLiteral("&Balance Verification")),
              QStringLiteral("frmBalanceVer"), K::Modal),
        opens(entry(tools, QStringLiteral("mnuSystemStats"), QStringLiteral("&System Stats.")),
              QStringLiteral("frmStats"), K::Modal),
        // Window
        handled(entry(window, QStringLiteral("mnuWindowTile"), QStringLiteral("&Tile")),
                &frmMain::mnuWindowTile_Click),
        handled(entry(window, QStringLiteral("mnuWindowCascade"), QStringLiteral("&Cascade")),
                &frmMain::mnuWindowCascade_Click),
        handled(entry(window, QStringLiteral("mnuWindowArrange"), QStringLiteral("&Arrange Icons")),
                &frmMain::mnuWindowArrange_Click),
        handled(entry(window, QStringLiteral("mnuWindowMini"), QStringLiteral("&Minimize All")),
                &frmMain::mnuWindowMini_Click),
        handled(entry(window, QStringLiteral("mnuWindowClose"), QStringLiteral("C&lose All")),
                &frmMain::mnuWindowClose_Click),
        // Help
        handled(entry(help, QStringLiteral("mnuHelpIndex"), QStringLiteral("OnLine &Manual")),
                &frmMain::mnuHelpIndex_Click),
        handled(entry(help, QStringLiteral("mnuHelpSupport"), QStringLiteral("Technical &Support")),
                &frmMain::mnuHelpSupport_Click),
        handled(entry(help, QStringLiteral("mnuHelpFAQ"), QStringLiteral("&FAQs")),
                &frmMain::mnuHelpFAQ_Click),
        separator(help),
        handled(entry(help, QStringLiteral("mnuRemoteSupport"), QStringLiteral("&Get Remote Support ID")),
                &frmMain::mnuRemoteSupport_Click),
        separator(help),
        opens(guard(entry(help, QStringLiteral("mnuUpdates"), QStringLiteral("Check for &Updates")),
                    MenuGuard::Windows),
              QStringLiteral("frmUpdater"), K::Modal),
        handled(entry(help, QStringLiteral("mnuHelpWeb"), web.makerSite), &frmMain::mnuHelpWeb_Click),
        handled(entry(help, QStringLiteral("mnuCaseManagement"), web.caseManagementName),
                &frmMain::mnuCaseManagement_Click),
        separator(help),
        opens(entry(help, QStringLiteral("mnuHelpAbout"), QStringLiteral("&About")),
              QStringLiteral("frmAbout"), K::Modal),
    };
    return rows;
}

void frmMain::buildMenus()
{
    QMenuBar *bar = frame()->menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    for (const TopMenu &top : topMenus()) {
        QMenu *menu = bar->addMenu(top.caption);
        menu->setObjectName(top.control);
        menu->menuAction()->setObjectName(top.control);
        m_menus.insert(top.control, menu);
        m_actions.insert(top.control, menu->menuAction());
        const QString control = top.control;
        connect(menu, &QMenu::aboutToShow, this,
                [this, control] { guarded(this, [&] { openTopMenu(control); }); });
    }
    const std::vector<MenuRow> &rows = menuRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuRow &row = rows[i];
        QMenu *parent = m_menus.value(row.parent);
        if (row.control.isEmpty()) {
            parent->addSeparator();
            continue;
        }
        if (row.submenu) {
            QMenu *sub = parent->addMenu(row.caption);
            sub->setObjectName(row.control);
            sub->menuAction()->setObjectName(row.control);
            m_menus.insert(row.control, sub);
            m_actions.insert(row.control, sub->menuAction());
            continue;
        }
        QAction *action = parent->addAction(row.caption);
        action->setObjectName(row.control);
        action->setCheckable(row.checkable);
        m_actions.insert(row.control, action);
        connect(action, &QAction::triggered, this, [this, action, i] {
            guarded(this, [&] {
                // The handler decides the check mark, as a refused guard leaves it as it was.
                if (action->isCheckable())
                    action->setChecked(!action->isChecked());
                runMenuRow(menuRows()[i]);
            });
        });
    }
    for (const char *ticked : {"mnuViewToolbar", "mnuViewLogo", "mnuUseDefaultPrinter"})
        menuEntry(QString::fromLatin1(ticked))->setChecked(true);
}

void frmMain::chooseMenuEntry(const QString &control)
{
    for (const MenuRow &row : menuRows())
        if (row.control == control && !row.submenu) {
            runMenuRow(row);
            return;
        }
}

void frmMain::openTopMenu(const QString &control)
{
    if (control == QStringLiteral("mnuTools"))
        menuEntry(QStringLiteral("mnuToolsCheques"))->setEnabled(common::ChequePrintingOn);
    if (control == QStringLiteral("mnuWindow"))
        fillWindowList();
    if (common::DataConnection.isOpen() &&
        common::Check_User_Time_Stamp(common::CurrentUser, common::LoginTimeStamp))
        common::Quit_Program();
}

void frmMain::runMenuRow(const MenuRow &row)
{
    // The entries' Enabled states follow the rights, but the rights are checked again where the work starts:
    // the top menu's first, then each submenu's down to the entry's own.
    QStringList path{row.control};
    for (QString parent = row.parent; !parent.isEmpty();) {
        path.prepend(parent);
        const auto above = std::find_if(menuRows().begin(), menuRows().end(),
                                        [&](const MenuRow &r) { return r.submenu && r.control == parent; });
        parent = above == menuRows().end() ? QString() : above->parent;
    }
    for (const QString &control : path)
        if (refuse(menuNeeds(control)))
            return;
    if (row.guard == MenuGuard::Users || row.guard == MenuGuard::UsersThenWindows)
        if (common::Check_Other_Users_Active(common::CurrentUser))
            return;
    if (row.guard == MenuGuard::Windows || row.guard == MenuGuard::UsersThenWindows)
        if (common::Check_No_Other_Windows(true, 1))
            return;
    const QString what =
        withoutAccessKey(menuEntry(row.control) ? menuEntry(row.control)->text() : row.caption);
    if (row.handler)
        (this->*row.handler)();
    else if (!row.routine.isEmpty())
        runRoutine(row.routine, what);
    else if (!row.window.isEmpty())
        openWindow(row.window, row.kind, row.place, row.setUp, what);
}

void frmMain::fillWindowList()
{
    QMenu *menu = m_menus.value(QStringLiteral("mnuWindow"));
    for (QAction *old : menu->actions())
        if (old->property("windowList").toBool()) {
            menu->removeAction(old);
            old->deleteLater();
        }
    const QList<Form *> open = children();
    if (open.isEmpty())
        return;
    QAction *line = menu->addSeparator();
    line->setProperty("windowList", true);
    int n = 0;
    for (Form *child : open) {
        // An ampersand of the title is shown, not taken for the entry's access key.
        QString title = child->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *item = menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(title));
        item->setProperty("windowList", true);
        QPointer<Form> target(child);
        connect(item, &QAction::triggered, this, [this, target] {
            if (target)
                activateChild(target);
        });
    }
}

// ---- Load, activation, focus ----------------------------------------------------------------------------

bool frmMain::Form_Load()
{
    setWindowTitle(platform::ui::productName());
    m_previousYearHook = common::setYearMenusHook([](const common::YearMenus &menus) {
        if (frmMain *main = Forms::find<frmMain>())
            main->applyYearMenus(menus);
    });
    setMinimumSize(widgets::pixelsFromTwipsX(this, 8500), widgets::pixelsFromTwipsY(this, 6000));
    // The three fonts the settings name, as this desktop has them.
    QFont::insertSubstitution(kFontAriel, QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(kFontSegoe, QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(kFontSansSerif, QStringLiteral("Nimbus Sans"));

    common::FontSize = 8;
    common::FontName = kFontAriel;
    common::ToolbarLeft = false;
    menuEntry(QStringLiteral("mnuViewAriel"))->setChecked(true);

    menuEntry(QStringLiteral("mnuSettingsFee"))
        ->setText(QStringLiteral("&") + FeeEarnerTerm + QStringLiteral("s"));
    menuEntry(QStringLiteral("mnuSettingsMat"))
        ->setText(QStringLiteral("&") + MatterTypeTerm + QStringLiteral("s"));
    menuEntry(QStringLiteral("mnuMatterSearch"))->setText(MatterTerm + QStringLiteral(" Search"));

    const QString clientsTip = QStringLiteral("Clients/") + MatterTerm + QStringLiteral(" details");
    const QString archiveTip =
        QStringLiteral("Archived clients/") + MatterTerm.toLower() + QStringLiteral("s");
    module(Clients).top->setToolTip(clientsTip);
    module(Clients).left->setToolTip(clientsTip);
    module(Archive).top->setToolTip(archiveTip);
    module(Archive).left->setToolTip(archiveTip);

    Load_Settings_File();
    applyMainFont();
    takeBorders(90);
    return true;
}

void frmMain::changeEvent(QEvent *event)
{
    MdiMainForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        guarded(this, [&] { mainActivated(); });
}

void frmMain::mainActivated()
{
    const bool time = holds(moduleNeeds(Time));
    module(Time).top->setEnabled(time);
    module(Time).menu->setEnabled(time);
}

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
            if (watched == module(n).picture)
                LeftButtonPressed = mouse->button() == Qt::LeftButton;
            if (watched == module(n).caption && mouse->button() == Qt::LeftButton) {
                guarded(this, [&] { moduleLeftClick(n); });
                return true;
            }
        }
        if (watched == lsvSubmenu->viewport()) {
            LeftButtonPressed = mouse->button() == Qt::LeftButton;
            if (QListWidgetItem *item = lsvSubmenu->itemAt(mouse->position().toPoint()))
                lsvSubmenu->setCurrentItem(item);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (watched == lsvSubmenu->viewport()) {
            guarded(this, [&] { lsvSubmenu_Click(); });
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == lsvSubmenu->viewport())
            return true;
        break;
    case QEvent::KeyPress:
        if (watched == lsvSubmenu) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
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
        if (watched == m.picture) {
            m.left->setFocus();
            return;
        }
    }
    if (watched == Picture1 || watched == Picture2) {
        static_cast<QWidget *>(watched)->setFocus();
        return;
    }
    if (watched == mdiArea()->viewport()) {
        if (Picture1->isVisibleTo(this) && m_topBar->isVisibleTo(this))
            Picture1->setFocus();
        else if (Picture2->isVisibleTo(this) && m_leftBar->isVisibleTo(this))
            Picture2->setFocus();
    }
}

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
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
}

// ---- Module buttons -------------------------------------------------------------------------------------

void frmMain::moduleTopClick(int number)
{
    if (refuse(moduleNeeds(number)))
        return;
    const ModuleDesign &d = moduleDesigns()[static_cast<size_t>(number - 1)];
    openWindow(QString::fromLatin1(d.window), d.place ? OpenKind::Placed : OpenKind::Child, d.place, {},
               QStringLiteral("The ") + QString::fromLatin1(d.topCaption) + QStringLiteral(" module"));
}

void frmMain::moduleLeftClick(int number)
{
    if (refuse(moduleNeeds(number)))
        return;
    CurrentModule = number;
    Build_Task_List(number);
    if (number != Time)
        moduleTopClick(number);
}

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

// ---- Rights ---------------------------------------------------------------------------------------------

void frmMain::Apply_User_Rights()
{
    for (int n = Clients; n <= Archive; ++n)
        setModuleEnabled(n, holds(moduleNeeds(n)));
    for (const auto &[control, needs] : menuRights())
        if (!needs.manager)
            menuEntry(control)->setEnabled(holds(needs));
    Set_Manager_Menus();
    mainActivated();
}

void frmMain::Set_Manager_Menus()
{
    for (const auto &[control, needs] : menuRights())
        if (needs.manager)
            menuEntry(control)->setEnabled(holds(needs));
}

void frmMain::Set_Current_Year_Caption()
{
    setWindowTitle(QStringLiteral("Tolvane Law. (") + common::VersionText +
                   QStringLiteral(")       Accounting Period: ") +
                   QString::number(common::Get_Current_Period()) + QStringLiteral("   ") +
                   common::Get_Period_Caption() + QStringLiteral(".      ") + common::PracticeName);
}

// ---- Task list ------------------------------------------------------------------------------------------

void frmMain::Build_Task_List(int moduleNumber)
{
    lsvSubmenu->hide();
    lsvSubmenu->clear();
    const ModuleTasks &tasks = tasksOf(moduleNumber);
    labSubHeading->setText(tasks.heading);
    if (tasks.tasks.empty())
        return;
    for (const TaskRow &task : tasks.tasks) {
        auto *item = new QListWidgetItem(taskIcon(task.icon, task.caption), task.caption, lsvSubmenu);
        item->setToolTip(task.toolTip);
        item->setData(kGhostedRole, false);
    }
    switch (moduleNumber) {
    case Clients:
        Grey_Client_Tasks();
        break;
    case Suppliers:
        Grey_Supplier_Tasks();
        break;
    case Nominal:
        Grey_Nominal_Tasks();
        break;
    case Time:
        Grey_Time_Tasks();
        break;
    default:
        break;
    }
    const int rows = lsvSubmenu->count();
    lsvSubmenu->setFixedHeight(lsvSubmenu->sizeHintForRow(0) * rows + widgets::pixelsFromTwipsY(this, 100));
    lsvSubmenu->show();
}

void frmMain::Grey_Client_Tasks()
{
    greyTasks(Clients);
}

void frmMain::Grey_Supplier_Tasks()
{
    greyTasks(Suppliers);
}

void frmMain::Grey_Nominal_Tasks()
{
    greyTasks(Nominal);
}

void frmMain::Grey_Time_Tasks()
{
    greyTasks(Time);
}

// The items just added, greyed by the task table's rights and the period read once.
void frmMain::greyTasks(int moduleNumber)
{
    const std::vector<TaskRow> &tasks = tasksOf(moduleNumber).tasks;
    const int period = common::Get_Current_Period();
    const QColor greyText = palette().color(QPalette::Disabled, QPalette::Text);
    for (int n = 0; n < lsvSubmenu->count() && n < static_cast<int>(tasks.size()); ++n) {
        if (!shell::isTaskGreyed(tasks[static_cast<size_t>(n)], common::UserRights, period))
            continue;
        QListWidgetItem *item = lsvSubmenu->item(n);
        item->setData(kGhostedRole, true);
        item->setForeground(greyText);
        item->setIcon(QIcon(item->icon().pixmap(24, QIcon::Disabled)));
    }
}

bool frmMain::isTaskGreyed(int task) const
{
    QListWidgetItem *item = lsvSubmenu->item(task - 1);
    return item && item->data(kGhostedRole).toBool();
}

void frmMain::lsvSubmenu_KeyPress(int keyAscii)
{
    if (keyAscii != 32 && keyAscii != 13)
        return;
    LeftButtonPressed = true;
    lsvSubmenu_Click();
}

void frmMain::lsvSubmenu_Click()
{
    QListWidgetItem *item = lsvSubmenu->currentItem();
    if (!item || !item->isSelected())
        return;
    const int number = lsvSubmenu->row(item) + 1;
    if (!LeftButtonPressed || item->data(kGhostedRole).toBool()) {
        lsvSubmenu->setCurrentItem(nullptr);
        lsvSubmenu->clearSelection();
        if (LeftButtonPressed)
            platform::ui::Beep();
        return;
    }
    const ModuleTasks &tasks = tasksOf(CurrentModule);
    if (number < 1 || number > static_cast<int>(tasks.tasks.size()))
        return;
    runTask(CurrentModule, tasks.tasks[static_cast<size_t>(number - 1)]);
}

namespace {

// Any archived client's reference, "" when the archive holds none.
QString Get_First_Archive_Client()
{
    platform::db::Connection archive;
    archive.open(common::DataPath + datafiles::kArchiveFile);
    const platform::db::Recordset rs =
        archive.query(QStringLiteral("SELECT Reference FROM ArchiveClients LIMIT 1"));
    return rs.eof() ? QString() : rs.text(QStringLiteral("Reference"));
}

} // namespace

void frmMain::runTask(int moduleNumber, const TaskRow &task)
{
    // The greying showed the rights and period of when the list was built; they are checked again now.
    if (!mayRunTask(moduleNumber, task)) {
        lsvSubmenu->setCurrentItem(nullptr);
        lsvSubmenu->clearSelection();
        platform::ui::Beep();
        return;
    }
    if (task.special == TaskSpecial::DeleteArchive) {
        if (common::Check_No_Other_Windows(true, 1))
            return;
        if (common::Check_Other_Users_Active(common::CurrentUser))
            return;
    }
    if (!task.moduleWindow.isEmpty() && widgets::Is_Form_Loaded(task.moduleWindow)) {
        if (!runProcedure(task.moduleWindow, task.moduleProcedure))
            notAvailableYet(task.toolTip);
        return;
    }
    FormSetUp setUp;
    if (task.special == TaskSpecial::ArchiveRecord) {
        const QString first = Get_First_Archive_Client();
        if (first.isEmpty())
            return;
        setUp = [first](Form &details) { details.setProperty("SelectedArch", first); };
    }
    if (task.global)
        *task.global = task.globalValue;
    const bool opened = openWindow(task.window, task.kind, task.place, setUp, task.toolTip);
    if (!opened && task.special == TaskSpecial::Charts && isWindowAvailable(task.window))
        MsgBox(QStringLiteral("Unable to load Charts.  Please contact your Tolvane support agent."),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Error!!!"));
}

// ---- Display settings -----------------------------------------------------------------------------------

DisplaySettings frmMain::displaySettings() const
{
    DisplaySettings s;
    s.logo = menuEntry(QStringLiteral("mnuViewLogo"))->isChecked();
    s.toolbar = menuEntry(QStringLiteral("mnuViewToolbar"))->isChecked();
    s.largeFonts = menuEntry(QStringLiteral("mnuLargeFonts"))->isChecked();
    s.fontSize = common::FontSize;
    s.fontName = common::FontName;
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
    DisplaySettings s = displaySettings();
    loadSettingsFile(s, platform::printer::currentPrinter().deviceName(), [](const QString &name) {
        for (const platform::printer::PrinterEntry &printer : platform::printer::installedPrinters())
            if (printer.name == name) {
                platform::printer::setCurrentPrinter(name);
                return;
            }
    });
    menuEntry(QStringLiteral("mnuViewToolbar"))->setChecked(s.toolbar);
    common::ToolbarShown = s.toolbar;
    menuEntry(QStringLiteral("mnuLargeFonts"))->setChecked(s.largeFonts);
    common::FontSize = s.fontSize;
    common::FontName = s.fontName;
    const char *fonts[] = {"mnuViewAriel", "mnuViewSegoe", "mnuViewSans"};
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
    showToolbars();
}

void frmMain::Save_Settings_File()
{
    saveSettingsFile(displaySettings(), platform::printer::currentPrinter().deviceName());
}

void frmMain::showToolbars()
{
    const bool shown = menuEntry(QStringLiteral("mnuViewToolbar"))->isChecked();
    m_topBar->setVisible(shown && !common::ToolbarLeft);
    m_leftBar->setVisible(shown && common::ToolbarLeft);
}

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
    common::FontSize = large->isChecked() ? 10 : 8;
    applyMainFont();
}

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

// ---- Financial-year switch ------------------------------------------------------------------------------

namespace {

struct EarlierYear
{
    const char *control;
    QString file;
    QString ending;
    QString missing;
    QString invalid;
};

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

const char *const kRememberedEntries[] = {
    "mnuToolsCancelPB", "mnuToolsCancelSP", "mnuCancelPP",     "mnuToolsEditTrans", "mnuToolsPeriod",
    "mnuFileBackup",    "mnuFileRestore",   "mnuToolsInvoice", "mnuToolsChequeReq", "mnuToolsCompact"};

} // namespace

void frmMain::Remember_Menu_States()
{
    bool *remembered[] = {&RemCancelBill,    &RemCancelSupPayment, &RemCancelPettyPay, &RemEditTrans,
                          &RemPeriodRoutine, &RemBackup,           &RemRestore,        &RemInvoices,
                          &RemChequeReq,     &RemCompact};
    for (size_t i = 0; i < std::size(kRememberedEntries); ++i)
        *remembered[i] = menuEntry(QString::fromLatin1(kRememberedEntries[i]))->isEnabled();
}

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
    if (back < 1 || back > 4) {
        returnToCurrentYear();
        return;
    }
    if (common::Check_No_Other_Windows(true, 1))
        return;
    const EarlierYear &year = earlierYears()[static_cast<size_t>(back - 1)];
    const QString path = common::DataPath + year.file;
    if (!platform::files::fileExists(path)) {
        MsgBox(year.missing, MsgButtons::vbOKOnly, MsgIcon::vbExclamation);
        return;
    }
    // The earlier year is opened beside the open file and put in its place only once it proves to hold a
    // closed year: a placeholder, a damaged file or an open year leaves the program in the current year.
    platform::db::Connection earlier;
    int period = 0;
    try {
        earlier.open(path);
        period = earlier.scalar(QStringLiteral("SELECT CurrentPeriod FROM SystemSettings LIMIT 1")).toInt();
    } catch (const platform::db::DbError &) {
        period = 0;
    }
    if (period < 13) {
        earlier.close();
        MsgBox(year.invalid, MsgButtons::vbOKOnly, MsgIcon::vbExclamation);
        returnToCurrentYear();
        return;
    }
    common::DataConnection.swap(earlier);
    earlier.close();

    if (common::InCurrentYear)
        Remember_Menu_States();
    common::InCurrentYear = false;
    std::vector<std::pair<QAction *, bool>> further;
    for (int i = back; i < 4; ++i) {
        QAction *a = menuEntry(QString::fromLatin1(earlierYears()[static_cast<size_t>(i)].control));
        further.emplace_back(a, a->isEnabled());
    }
    try {
        common::Load_System_Settings();
    } catch (const platform::db::DbError &) {
        MsgBox(year.invalid, MsgButtons::vbOKOnly, MsgIcon::vbExclamation);
        returnToCurrentYear();
        return;
    }
    for (const auto &[action, enabled] : further)
        action->setEnabled(enabled);
    menuEntry(QStringLiteral("mnuFileLastYear"))->setEnabled(true);
    for (int i = 1; i < back; ++i)
        menuEntry(QString::fromLatin1(earlierYears()[static_cast<size_t>(i)].control))->setEnabled(true);
    setWindowTitle(QStringLiteral("Tolvane Law. (") + common::VersionText + year.ending);
    Disable_For_Earlier_Year();
}

void frmMain::returnToCurrentYear()
{
    if (common::Check_No_Other_Windows(true, 1))
        return;
    common::Open_Data_Connection();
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
    setModuleEnabled(Archive, holds(moduleNeeds(Archive)));
    setModuleEnabled(Messages, true);
    for (const QString &menu : {QStringLiteral("mnuTools"), QStringLiteral("mnuSettings")})
        menuEntry(menu)->setEnabled(holds(menuNeeds(menu)));
}

void frmMain::mnuCurrentYear_Click()
{
    returnToCurrentYear();
}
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

// ---- File, Tools, Window and Help entries ---------------------------------------------------------------

void frmMain::mnuFileBackup_Click()
{
    if (!isWindowAvailable(QStringLiteral("frmBackupData"))) {
        notAvailableYet(QStringLiteral("Backup"));
        return;
    }
    common::Set_Manager_Process(common::ManagerProcess::BackupOrRestore);
    openWindow(QStringLiteral("frmBackupData"), OpenKind::Modal);
    common::Set_Manager_Process(common::ManagerProcess::None);
}

void frmMain::mnuFileRestore_Click()
{
    if (!isWindowAvailable(QStringLiteral("frmRestoreData"))) {
        notAvailableYet(QStringLiteral("Restore"));
        return;
    }
    common::Set_Manager_Process(common::ManagerProcess::BackupOrRestore);
    if (MsgBox(QStringLiteral("Restoring will overwrite your current data. Do you want to continue?"),
               MsgButtons::vbYesNo, MsgIcon::vbCritical,
               QStringLiteral("Warning")) == platform::ui::MsgResult::vbYes)
        openWindow(QStringLiteral("frmRestoreData"), OpenKind::Modal);
    // A completed restore has ended the program and closed the connection.
    if (common::DataConnection.isOpen())
        common::Set_Manager_Process(common::ManagerProcess::None);
}

void frmMain::mnuFileExit_Click()
{
    unload(platform::ui::UnloadMode::Code);
}

namespace {

void browseOutputFolder(const QString &kind)
{
    const QString folder = platform::files::joinPath(
        platform::files::joinPath(platform::os::outputRoot(), kind), common::CurrentUser);
    if (!platform::desktop::openFolder(folder))
        MsgBox(QStringLiteral("Unable to open the folder ") + folder + QStringLiteral("."),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation);
}

void openHelpDocument(const QString &name)
{
    const QString path = platform::files::joinPath(
        platform::files::joinPath(platform::os::programFolder(), QStringLiteral("help")), name);
    if (!platform::files::fileExists(path) || !platform::desktop::openDocument(path))
        MsgBox(QStringLiteral("Unable to launch PDF viewer."), MsgButtons::vbOKOnly, MsgIcon::vbExclamation,
               QStringLiteral("Tolvane Law"));
}

} // namespace

void frmMain::mnuToolsBrowsePDF_Click()
{
    browseOutputFolder(QStringLiteral("PDFs"));
}
void frmMain::mnuToolsBrowseCSV_Click()
{
    browseOutputFolder(QStringLiteral("CSVs"));
}

void frmMain::mnuWindowTile_Click()
{
    tile();
}
void frmMain::mnuWindowCascade_Click()
{
    cascade();
}
void frmMain::mnuWindowArrange_Click()
{
    arrangeIcons();
}
void frmMain::mnuWindowMini_Click()
{
    minimizeAll();
}
void frmMain::mnuWindowClose_Click()
{
    Forms::closeAll();
}

void frmMain::mnuHelpIndex_Click()
{
    openHelpDocument(QStringLiteral("TolvaneManual.pdf"));
}
void frmMain::mnuHelpSupport_Click()
{
    openHelpDocument(QStringLiteral("Support.pdf"));
}
void frmMain::mnuHelpFAQ_Click()
{
    openHelpDocument(QStringLiteral("FAQ.pdf"));
}

void frmMain::mnuRemoteSupport_Click()
{
    const HelpSettings help = helpSettings();
    if (help.remoteSupportId.isEmpty()) {
        MsgBox(QStringLiteral("No remote support identifier has been set for this installation."),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation);
        return;
    }
    widgets::Open_Web_Page(help.remoteSupportPage + QStringLiteral("?eid=") + help.remoteSupportId);
}

void frmMain::mnuHelpWeb_Click()
{
    widgets::Open_Web_Page(helpSettings().makerSite);
}
void frmMain::mnuCaseManagement_Click()
{
    widgets::Open_Web_Page(helpSettings().caseManagementPage);
}

// ---- Exit -----------------------------------------------------------------------------------------------

void frmMain::endAtOnce()
{
    m_endedAtOnce = true;
    unload(platform::ui::UnloadMode::Code);
}

void frmMain::Form_QueryUnload(bool &cancel, platform::ui::UnloadMode)
{
    if (common::QuitRequested || m_endedAtOnce)
        return;
    if (!common::InCurrentYear) {
        MsgBox(QStringLiteral("You must return to the current years accounts before exiting the system."),
               MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Tolvane Law"));
        cancel = true;
        return;
    }
    if (!Forms::closeAll(platform::ui::UnloadMode::MainExit)) {
        cancel = true;
        return;
    }
    // The reminder's buttons set CancelExit; its close box leaves it as it was.
    if (isWindowAvailable(QStringLiteral("frmBackup")))
        openWindow(QStringLiteral("frmBackup"), OpenKind::Modal);
    if (CancelExit) {
        cancel = true;
        return;
    }
    if (common::DataConnection.isOpen() && !common::CurrentUser.isEmpty()) {
        // A write that fails has told the user why; the exit goes on, as the user asked.
        logUserOut(common::DataConnection, common::CurrentUser);
    }
}

void frmMain::Form_Unload()
{
    common::setYearMenusHook(std::move(m_previousYearHook));
    if (!m_endedAtOnce)
        Save_Settings_File();
    if (common::DataConnection.isOpen())
        common::DataConnection.close();
}

} // namespace shell
