// The clients module window: a grid of every client, sorted by a click on a heading and narrowed by a typed
// character, and a strip of buttons that open the client record window, the client reports and charts, and
// the entry windows of the client ledger and of billing. The selected row is the current client of the
// login (CurrentClientRef), which the record window opens.
#pragma once

#include "common/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ControlTypes.h"
#include "widgets/KeyFind.h"
#include "widgets/ListWindow.h"
#include "widgets/Toolbar.h"

#include <QList>
#include <array>

namespace clients {

// Opens a window of another part of the program by name as a child of the main window, its placement
// restored from `place`; false when it is not there yet (after saying so) or refused to load.
bool openPlacedWindow(const QString &name, common::WindowPlace &place, const QString &what = {});
// True when the user may open the client record window (CliUpdateRec or CliViewRec); says why not
// otherwise.
bool clientRecordAllowed();

class ClientsGridModel;
struct ClientsLauncher;

class frmClients : public widgets::QueryListWindow
{
    Q_OBJECT
public:
    frmClients();
    ~frmClients() override;

    // The Record button; the main window's client task calls it while this window is loaded.
    void cmdClientRecord_Click();

    QTableView *DataGrid1;
    QWidget *Picture1;
    QPushButton *cmdLeft;
    QPushButton *cmdRight;
    QPushButton *cmdClientRecord, *cmdClientReports, *cmdClientCharts, *cmdClientPayments, *cmdClientReceipts,
        *cmdIssueCosts, *cmdCostPayment, *cmdCreditNote, *cmdMisCharges, *cmdTransfers, *cmdBatchTransfers,
        *cmdMemo;

    // The column whose heading was clicked last (0 Reference ... 4 Phone).
    int SearchColumn = 0;
    // The statement the grid's rows came from, as last run.
    const QString &commandText() const { return m_query.commandText; }

    // The base of every statement of the grid.
    static const QString BaseSql;
    // The order clause of a heading click on column 0 to 4; throws InvalidProcedureCall for another.
    static QString orderClause(int column, bool descending);

protected:
    bool Form_Load() override;
    void Form_Activate() override;
    void resizeList() override;

private:
    QList<QWidget *> launcherButtons() const override;
    void Set_Launcher_Rights();
    void resetHeadings();
    void Form_Deactivate();
    // The clients read again, the grid on the current client; it takes the focus only where the window is
    // being brought to the front.
    void readList(bool takeFocus);

    void DataGrid1_HeadClick(int column) override;
    void DataGrid1_KeyPress(int keyAscii) override;
    void DataGrid1_DblClick() override;
    void DataGrid1_RowColChange(const QModelIndex &current, const QModelIndex &previous);
    void cmdLeft_Click();
    void cmdRight_Click();
    // Any other button of the strip: opens its window.
    void launch(const ClientsLauncher &row);

    ClientsGridModel *m_model;
    std::array<bool, 5> m_descending{};
    bool Activating = false;
    bool WindowActive = false;
};

} // namespace clients
