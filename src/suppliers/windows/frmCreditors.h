// The suppliers module window: every supplier with its phone and balance, sorted by a click on a heading
// and narrowed by a typed character, the total of all balances under the list, and a strip of buttons that
// open the supplier windows. The selected row is the current supplier (CurrentSupplierRef).
#pragma once

#include "common/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ControlTypes.h"
#include "widgets/KeyFind.h"
#include "widgets/ListWindow.h"
#include "widgets/Toolbar.h"

#include <QList>
#include <array>

namespace suppliers {

class CreditorsGridModel;
struct CreditorsLauncher;

class frmCreditors : public widgets::QueryListWindow
{
    Q_OBJECT
public:
    frmCreditors();
    ~frmCreditors() override;

    // The Record and Transactions buttons; the main window's tasks call them while this window is loaded.
    void cmdCreditorRecord_Click();
    void cmdCreditorTrans_Click();

    QWidget *Picture1;
    QPushButton *cmdCreditorRecord, *cmdCreditorReports, *cmdCreditorTrans, *cmdInvoices, *cmdPayments,
        *cmdCreditNotes, *cmdAllocPayment, *cmdMemo;
    QPushButton *cmdLeft;
    QPushButton *cmdRight;
    QTableView *DataGrid1;
    QLabel *labTotal;
    QLabel *labBalanceTotal;

    int SortColumn = 0;

    static const QString BaseSql;

protected:
    bool Form_Load() override;
    void Form_Activate() override;
    void resizeList() override;

private:
    QList<QWidget *> launcherButtons() const override;
    void resetHeadings();
    void layoutWindow();
    void Position_Total_Label(int totalHeight);
    void openFor(const QString &window, common::WindowPlace &place, const QString &what);
    void launch(const CreditorsLauncher &row);

    void DataGrid1_HeadClick(int column) override;
    void DataGrid1_KeyPress(int keyAscii) override;
    void DataGrid1_DblClick() override;
    void DataGrid1_RowColChange(const QModelIndex &current, const QModelIndex &previous);

    CreditorsGridModel *m_model;
    std::array<bool, 4> SortAscending{};
    bool Refreshing = false;
    bool FormActive = false;
};

} // namespace suppliers
