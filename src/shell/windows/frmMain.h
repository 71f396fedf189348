// The main window: the multi-document parent of every other window, with its menus, the two module
// toolbars, the task list of the left toolbar, the per-user display settings, the financial-year switch
// and the exit.
#pragma once

#include "common/DataConnection.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/MdiMainForm.h"
#include "shell/SettingsFile.h"
#include "shell/windows/TaskTable.h"

#include <QHash>
#include <array>
#include <memory>

namespace posting {
class InvoiceMakerScope;
}

namespace shell {

struct MenuRow;

class frmMain : public platform::ui::MdiMainForm
{
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    // The exit reminder's answer: true when it was cancelled.
    bool CancelExit = false;
    // Menu states remembered while an earlier year is open.
    bool RemCancelBill = false;
    bool RemCancelSupPayment = false;
    bool RemCancelPettyPay = false;
    bool RemEditTrans = false;
    bool RemPeriodRoutine = false;
    bool RemBackup = false;
    bool RemRestore = false;
    bool RemInvoices = false;
    bool RemChequeReq = false;
    bool RemCompact = false;
    // The module the task list shows; 0 until one is chosen on the left toolbar.
    int CurrentModule = 0;
    // The last press on the task list or a picture button was with the left mouse button.
    bool LeftButtonPressed = false;

    // The controls of one module on both toolbars.
    struct ModuleControls
    {
        QPushButton *top = nullptr;
        QPushButton *left = nullptr;
        QToolButton *picture = nullptr;
        QLabel *grey = nullptr;
        QWidget *frame = nullptr;
        QLineEdit *caption = nullptr;
        QAction *menu = nullptr; // the Modules menu's entry
    };
    const ModuleControls &module(int number) const { return m_modules[static_cast<size_t>(number - 1)]; }

    QWidget *Picture1 = nullptr;
    QWidget *Picture2 = nullptr;
    QLabel *labSubHeading = nullptr;
    QListWidget *lsvSubmenu = nullptr;

    // A menu entry (or submenu) by its control name; nullptr when there is none.
    QAction *menuEntry(const QString &control) const;
    // Runs a menu entry as its Click does, guards and rights checks included.
    void chooseMenuEntry(const QString &control);
    // What opening a top-level menu does first (the second-login check; Tools sets Cheque Printing).
    void openTopMenu(const QString &control);

    // The module buttons.
    void moduleTopClick(int number);
    void moduleLeftClick(int number);

    void Build_Task_List(int module);
    bool isTaskGreyed(int task) const; // task numbers from 1
    void lsvSubmenu_Click();
    void lsvSubmenu_KeyPress(int keyAscii);

    // After a successful login: the rights on the module buttons and the menus.
    void Apply_User_Rights();
    // The MANAGER-only entries, enabled for MANAGER alone.
    void Set_Manager_Menus();
    // "Tolvane Law. (v1.0.0)       Accounting Period: ..." from the open file.
    void Set_Current_Year_Caption();

    // The financial-year switch: 1 last year to 4 the year before last -3y; 0 the current year.
    void openEarlierYear(int back);
    void returnToCurrentYear();
    void Remember_Menu_States();
    void Disable_For_Earlier_Year();

    void Load_Settings_File();
    void Save_Settings_File();
    DisplaySettings displaySettings() const;

    // Ends the program without the exit steps (a refused regional check, an abandoned login).
    void endAtOnce();

    // The toolbar that shows, if any: 1 top, 2 left, 0 none.
    int visibleToolbar() const;

protected:
    bool Form_Load() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;
    void Form_Unload() override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // While the program runs, a bill posted with "Create Invoice" ticked gets its invoice document.
    std::unique_ptr<posting::InvoiceMakerScope> invoiceMaker_;
    static const std::vector<MenuRow> &menuRows();
    void applyYearMenus(const common::YearMenus &menus);
    void buildToolbars();
    void buildMenus();
    void runMenuRow(const MenuRow &row);
    void mainActivated();
    void focusFollow(QObject *watched);
    void showToolbars();
    void applyLogo(bool shown);
    void applyMainFont();
    void takeBorders(int lessHeight);
    void setModuleEnabled(int number, bool enabled);
    void runTask(int moduleNumber, const TaskRow &task);
    // Each greys the items Build_Task_List has just added for its module.
    void Grey_Client_Tasks();
    void Grey_Supplier_Tasks();
    void Grey_Nominal_Tasks();
    void Grey_Time_Tasks();
    void greyTasks(int moduleNumber);
    void fillWindowList();

    // Menu handlers that do more than open a window.
    void mnuFileBackup_Click();
    void mnuFileRestore_Click();
    void mnuFileExit_Click();
    void mnuCurrentYear_Click();
    void mnuLastYear_Click();
    void mnuYearBeforeLast_Click();
    void mnuYearBeforeLast1_Click();
    void mnuYearBeforeLast2_Click();
    void mnuViewToolbar_Click();
    void mnuViewToolLeft_Click();
    void mnuViewLogo_Click();
    void mnuLargeFonts_Click();
    void mnuViewAriel_Click();
    void mnuViewSegoe_Click();
    void mnuViewSans_Click();
    void chooseFont(int index);
    void mnuUseDefaultPrinter_Click();
    void mnuModulesClients_Click();
    void mnuModulesCreditors_Click();
    void mnuModulesNominal_Click();
    void mnuModulesTime_Click();
    void mnuModulesArchive_Click();
    void mnuModulesMessages_Click();
    void mnuToolsBrowsePDF_Click();
    void mnuToolsBrowseCSV_Click();
    void mnuWindowTile_Click();
    void mnuWindowCascade_Click();
    void mnuWindowArrange_Click();
    void mnuWindowMini_Click();
    void mnuWindowClose_Click();
    void mnuHelpIndex_Click();
    void mnuHelpSupport_Click();
    void mnuHelpFAQ_Click();
    void mnuRemoteSupport_Click();
    void mnuHelpWeb_Click();
    void mnuCaseManagement_Click();

    std::array<ModuleControls, 6> m_modules{};
    QToolBar *m_topBar = nullptr;
    QToolBar *m_leftBar = nullptr;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    bool m_endedAtOnce = false;
    common::YearMenusHook m_previousYearHook;
};

} // namespace shell
