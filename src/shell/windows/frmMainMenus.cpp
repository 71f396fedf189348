/*
 * Builds the main window's menu bar from one table of rows and runs whatever the user chooses from
 * it. buildMenus turns the rows into Qt menus and actions, recorded by control name in m_menus and
 * m_actions, so it has to run before anything looks an entry up. A click or a call to
 * chooseMenuEntry ends in runMenuRow, which checks the rights along the menu path, then the row's
 * guard, and only then calls a handler, runs a routine or opens a window. Apply_User_Rights greys
 * entries from the same rights, and openTopMenu refreshes what can change between two openings of
 * a menu.
 */
#include "shell/windows/frmMain.h"

#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/MultiUserGuards.h"
#include "platform/desktop/Desktop.h"
#include "platform/files/FileOps.h"
#include "platform/os/Folders.h"
#include "platform/ui/MessageBox.h"
#include "shell/InstallationSettings.h"
#include "shell/windows/EntryRights.h"
#include "shell/windows/MainMenus.h"
#include "widgets/ShellLaunchers.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>

namespace shell {

namespace {

// Turns a caption into plain text for use outside a menu: "Depa&rtment Codes" becomes "Department
// Codes". Each ampersand goes, so a doubled one, which Qt would show as a single character,
// disappears as well. The parameter is a copy, so the caller's caption keeps its access key.
QString withoutAccessKey(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

} // namespace

// ---- Menus ----------------------------------------------------------------------------------------------

const std::vector<TopMenu> &topMenus()
{
    // The order here is the order on the bar. The control names double as the parent names in
    // menuRows, so renaming one means renaming it in those rows too; otherwise buildMenus finds no
    // menu to add them to.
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
    // The lambda captures by value because it is stored in the static menu table and runs long
    // after the arguments have gone. A control that isn't found is skipped without a message, so
    // renaming labFileName or txtCode in the window would quietly drop that part of the set-up.
    return [table, caption, twoCharacterCodes](Form &codes) {
        if (auto *label = codes.findChild<QLabel *>(QStringLiteral("labFileName")))
            label->setText(table);
        codes.setWindowTitle(caption);
        // Only some code tables limit the code to two characters: supplier types, departments and
        // grades pass true. For the others the window's own length for txtCode stays as it is.
        if (twoCharacterCodes)
            if (auto *code = codes.findChild<QLineEdit *>(QStringLiteral("txtCode")))
                code->setMaxLength(2);
    };
}

// A row whose control name is left empty is a separator; buildMenus tests for exactly that. Every
// other row therefore needs a control name, or it would be drawn as a line and could not be
// chosen.
MenuRow separator(const QString &parent)
{
    MenuRow row;
    row.parent = parent;
    return row;
}

// The base of every row that isn't a separator. The helpers below each take a row by value, fill
// in one aspect and return it, so they can be nested in the table. A bare entry has no handler,
// routine or window, and runMenuRow would do nothing for it after the checks.
MenuRow entry(const QString &parent, const QString &control, const QString &caption)
{
    MenuRow row;
    row.parent = parent;
    row.control = control;
    row.caption = caption;
    return row;
}

// A submenu row only holds other rows. It becomes a QMenu instead of an action, chooseMenuEntry
// passes over it, and runMenuRow uses it to climb from an entry to the top menu.
MenuRow submenu(const QString &parent, const QString &control, const QString &caption)
{
    MenuRow row = entry(parent, control, caption);
    row.submenu = true;
    return row;
}

// Makes the row open a window. In the table, place goes with the Placed kind and setUp with New.
// The row keeps place as a bare pointer without owning it, so it must point to something that
// lives as long as the table, as the common:: objects passed here do.
MenuRow opens(MenuRow row, const QString &window, OpenKind kind, common::WindowPlace *place = nullptr,
              FormSetUp setUp = {})
{
    row.window = window;
    row.kind = kind;
    row.place = place;
    row.setUp = std::move(setUp);
    return row;
}

// Adds the condition that runMenuRow tests after the rights and before the work: other users
// active, other windows open, or both in that order.
MenuRow guard(MenuRow row, MenuGuard g)
{
    row.guard = g;
    return row;
}

// Takes a pointer to a frmMain method without arguments. A handler comes first in runMenuRow, so a
// row given both a handler and a window would never open the window.
MenuRow handled(MenuRow row, void (frmMain::*handler)())
{
    row.handler = handler;
    return row;
}

// Only lets the entry carry a tick. Clicking doesn't change the tick by itself, because buildMenus
// undoes Qt's own toggle, so the row's handler has to set it.
MenuRow checkable(MenuRow row)
{
    row.checkable = true;
    return row;
}

// The name is passed on to runRoutine as text, so a misspelling compiles and shows up only when
// the entry is chosen.
MenuRow routine(MenuRow row, const QString &name)
{
    row.routine = name;
    return row;
}

} // namespace

// The whole menu below the top level, in display order. A submenu row must stand before the rows
// that name it as parent, since buildMenus makes one pass and looks the parent up as it goes. It
// is a member because the handlers whose addresses it takes are private to frmMain.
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
    // Read on every call, although the rows use it only when they are first built.
    const HelpSettings web = helpSettings();
    // Built once, on the first call. The two Help captions taken from the settings are therefore
    // fixed for the life of the program, while their handlers read the settings again at each
    // click. The fixed table also lets buildMenus identify a row by its index in later clicks.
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
            // The window says itself who keeps it waiting.
            guard(entry(settings, QStringLiteral("mnuSettingsComp"), QStringLiteral("&Practice Preferences")),
                  MenuGuard::Windows),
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

// Creates the menus in two passes, top menus first, because every row needs its parent in m_menus
// already. Meant to run once: a second call would add each menu to the bar again.
void frmMain::buildMenus()
{
    QMenuBar *bar = frame()->menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    for (const TopMenu &top : topMenus()) {
        QMenu *menu = bar->addMenu(top.caption);
        menu->setObjectName(top.control);
        // The menu and its action share one control name. m_menus serves for adding entries
        // underneath, m_actions for the action, through which a whole menu can be enabled or
        // greyed like a single entry.
        menu->menuAction()->setObjectName(top.control);
        m_menus.insert(top.control, menu);
        m_actions.insert(top.control, menu->menuAction());
        const QString control = top.control;
        // aboutToShow fires before the menu is drawn, so what openTopMenu enables or adds is
        // already right in this opening. Only top menus are connected; opening a submenu triggers
        // no check of its own.
        connect(menu, &QMenu::aboutToShow, this,
                [this, control] { guarded(this, [&] { openTopMenu(control); }); });
    }
    const std::vector<MenuRow> &rows = menuRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuRow &row = rows[i];
        // value() gives a null pointer for an unknown name and the code below uses it unchecked,
        // so each parent in the table must be a top menu or an earlier submenu row.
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
        // Qt flips a checkable action before it emits triggered. With Toolbar ticked, a click
        // unticks it, the lambda ticks it again, and the handler then sees the state from before
        // the click. setChecked doesn't emit triggered, so flipping it back can't start the lambda
        // a second time.
        connect(action, &QAction::triggered, this, [this, action, i] {
            guarded(this, [&] {
                // The handler decides the check mark, as a refused guard leaves it as it was.
                if (action->isCheckable())
                    action->setChecked(!action->isChecked());
                runMenuRow(menuRows()[i]);
            });
        });
    }
    // The ticks shown at first. Setting them here runs no handler, as setChecked doesn't emit
    // triggered. Qt ignores setChecked on an action that isn't checkable, so these names must
    // belong to rows marked checkable in the table.
    for (const char *ticked : {"mnuViewToolbar", "mnuViewLogo", "mnuUseDefaultPrinter"})
        menuEntry(QString::fromLatin1(ticked))->setChecked(true);
}

// Goes straight to runMenuRow, so rights and guards apply as for a click, but neither the entry's
// enabled state nor its tick is consulted or flipped. A submenu's name or an unknown one does
// nothing.
void frmMain::chooseMenuEntry(const QString &control)
{
    for (const MenuRow &row : menuRows())
        if (row.control == control && !row.submenu) {
            runMenuRow(row);
            return;
        }
}

// Runs each time a top menu is about to show. The menu's own refresh comes first and the login
// check last, for every menu alike.
void frmMain::openTopMenu(const QString &control)
{
    // ChequePrintingOn alone decides this state and replaces what Apply_User_Rights set. The
    // user's rights to the entry are still tested by runMenuRow when it is chosen.
    if (control == QStringLiteral("mnuTools"))
        menuEntry(QStringLiteral("mnuToolsCheques"))->setEnabled(common::ChequePrintingOn);
    if (control == QStringLiteral("mnuWindow"))
        fillWindowList();
    // The open connection is tested first, so the time stamp is checked only while there is a data
    // file behind it. A true answer from the check ends the program.
    if (common::DataConnection.isOpen() &&
        common::Check_User_Time_Stamp(common::CurrentUser, common::LoginTimeStamp))
        common::Quit_Program();
}

void frmMain::runMenuRow(const MenuRow &row)
{
    // The entries' Enabled states follow the rights, but the rights are checked again where the work starts:
    // the top menu's first, then each submenu's down to the entry's own.
    QStringList path{row.control};
    // Climbs from the entry to its top menu. For mnuToolsYearEnd the parent is mnuToolsPeriod,
    // whose own row names mnuTools. That has no submenu row, so the climb stops, leaving mnuTools,
    // mnuToolsPeriod, mnuToolsYearEnd. A submenu row naming itself or a descendant as parent would
    // make this loop endless.
    for (QString parent = row.parent; !parent.isEmpty();) {
        path.prepend(parent);
        const auto above = std::find_if(menuRows().begin(), menuRows().end(),
                                        [&](const MenuRow &r) { return r.submenu && r.control == parent; });
        parent = above == menuRows().end() ? QString() : above->parent;
    }
    // Stops at the first level the user is refused, so the outermost missing right is the one
    // acted on, and nothing has been started yet.
    for (const QString &control : path)
        if (refuse(menuNeeds(control)))
            return;
    // Other users are checked before other windows: with UsersThenWindows, the window check isn't
    // reached while another user is active. In both checks a true answer abandons the choice.
    if (row.guard == MenuGuard::Users || row.guard == MenuGuard::UsersThenWindows)
        if (common::Check_Other_Users_Active(common::CurrentUser))
            return;
    if (row.guard == MenuGuard::Windows || row.guard == MenuGuard::UsersThenWindows)
        if (common::Check_No_Other_Windows(true, 1))
            return;
    // The name handed on to the routine or window. The live text of the action is preferred to the
    // table's caption, so a caption changed after building is followed: "&Year End" gives "Year
    // End".
    const QString what =
        withoutAccessKey(menuEntry(row.control) ? menuEntry(row.control)->text() : row.caption);
    // One action per row at most, in this order: handler, routine, window.
    if (row.handler)
        (this->*row.handler)();
    else if (!row.routine.isEmpty())
        runRoutine(row.routine, what);
    else if (!row.window.isEmpty())
        openWindow(row.window, row.kind, row.place, row.setUp, what);
}

// Rebuilds the list of open windows below the fixed Window entries. What it adds is marked with
// the windowList property, so the next opening can remove exactly those items and leave the
// table's own entries alone.
void frmMain::fillWindowList()
{
    QMenu *menu = m_menus.value(QStringLiteral("mnuWindow"));
    // actions() returns a copy of the list, so removing from the menu inside the loop doesn't
    // disturb the iteration.
    for (QAction *old : menu->actions())
        if (old->property("windowList").toBool()) {
            menu->removeAction(old);
            // removeAction only takes the item off the menu. Without the deletion, old items would
            // pile up as children of the menu with every opening.
            old->deleteLater();
        }
    // With no window open the separator is left out too, so the menu ends with its last fixed
    // entry.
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
        // The second window, titled "Smith & Co", becomes "&2 Smith && Co" and answers to the key
        // 2. From the tenth on, the access key is the first digit, so 10 shares the key 1. The
        // title is filled in last, so a percent sign followed by a digit in it is not taken for a
        // placeholder.
        QAction *item = menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(title));
        item->setProperty("windowList", true);
        // The window may be closed between filling the list and the click. The QPointer is null by
        // then and the click does nothing, where a plain pointer would dangle.
        QPointer<Form> target(child);
        connect(item, &QAction::triggered, this, [this, target] {
            if (target)
                activateChild(target);
        });
    }
}

// ---- Rights ---------------------------------------------------------------------------------------------

void frmMain::Apply_User_Rights()
{
    // Covers the module numbers from Clients to Archive; a module numbered outside that range
    // keeps its state here.
    for (int n = Clients; n <= Archive; ++n)
        setModuleEnabled(n, holds(moduleNeeds(n)));
    // Manager entries are left to Set_Manager_Menus, so the two loops together set each entry of
    // menuRights once. The menus must exist already, and every name in menuRights must be a menu
    // or entry, because the looked-up action is used unchecked.
    for (const auto &[control, needs] : menuRights())
        if (!needs.manager)
            menuEntry(control)->setEnabled(holds(needs));
    Set_Manager_Menus();
    mainActivated();
}

// Kept apart from Apply_User_Rights so that the manager entries can be set again without touching
// the modules or the other entries.
void frmMain::Set_Manager_Menus()
{
    for (const auto &[control, needs] : menuRights())
        if (needs.manager)
            menuEntry(control)->setEnabled(holds(needs));
}

// ---- File, Tools, Window and Help entries ---------------------------------------------------------------

void frmMain::mnuFileBackup_Click()
{
    // Tested before the process is marked, so an unavailable window leaves no mark behind.
    if (!isWindowAvailable(QStringLiteral("frmBackupData"))) {
        notAvailableYet(QStringLiteral("Backup"));
        return;
    }
    // The mark is set before the window opens and taken back once openWindow returns. A new early
    // return between the two would leave it set.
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
    // Marked before the question is asked, so answering No also has to pass the reset at the end;
    // returning early on No would leave the mark in place.
    common::Set_Manager_Process(common::ManagerProcess::BackupOrRestore);
    if (MsgBox(QStringLiteral("Restoring will overwrite your current data. Do you want to continue?"),
               MsgButtons::vbYesNo, MsgIcon::vbCritical,
               QStringLiteral("Warning")) == platform::ui::MsgResult::vbYes)
        openWindow(QStringLiteral("frmRestoreData"), OpenKind::Modal);
    // A completed restore has ended the program and closed the connection.
    if (common::DataConnection.isOpen())
        common::Set_Manager_Process(common::ManagerProcess::None);
}

// Leaves through the window's normal unload, unlike endAtOnce, which skips the exit steps.
void frmMain::mnuFileExit_Click()
{
    unload(platform::ui::UnloadMode::Code);
}

namespace {

// Each user has a folder per kind of output: the output root, then PDFs or CSVs, then the user's
// name. The names passed in must match the folders the output is written to. If the folder can't
// be opened, the message gives the full path.
void browseOutputFolder(const QString &kind)
{
    const QString folder = platform::files::joinPath(
        platform::files::joinPath(platform::os::outputRoot(), kind), common::CurrentUser);
    if (!platform::desktop::openFolder(folder))
        MsgBox(QStringLiteral("Unable to open the folder ") + folder + QStringLiteral("."),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation);
}

// Expects the document in the help folder beneath the program folder. A missing file and a viewer
// that won't start lead to the same message, and the opening is tried only when the file exists.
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

// Without an identifier the page isn't opened at all. The identifier is added as the eid parameter
// after a question mark, so the configured page address must not carry a query of its own.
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

// makerSite is both the caption of the entry and the address opened, so its value has to work as
// text in the menu and as a web address.
void frmMain::mnuHelpWeb_Click()
{
    widgets::Open_Web_Page(helpSettings().makerSite);
}
// Here caption and address are separate settings: caseManagementName is shown in the menu,
// caseManagementPage is opened.
void frmMain::mnuCaseManagement_Click()
{
    widgets::Open_Web_Page(helpSettings().caseManagementPage);
}

} // namespace shell
