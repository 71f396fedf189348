// The nominal module window: the accounts of one display category with their debit or credit balances and
// the category's totals, sorted by a heading click and narrowed by a typed character, and a strip of
// buttons that open the record, reports, transactions, posting and reconciliation windows.
#pragma once

#include "common/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/db/Values.h"
#include "platform/runtime/Currency.h"
#include "platform/ui/ControlTypes.h"
#include "widgets/KeyFind.h"
#include "widgets/ListWindow.h"
#include "widgets/Toolbar.h"

#include <QList>

namespace nominal {

class NominalGridModel;
struct NominalLauncher;

class frmNominal : public widgets::QueryListWindow
{
    Q_OBJECT
public:
    frmNominal();
    ~frmNominal() override;

    // The Record and Transactions buttons; the main window's tasks run them while this window is loaded.
    void cmdNominalRecord_Click();
    void cmdNominalTrans_Click();

    QComboBox *cboDisplayList;
    QLabel *labDisplay;
    QTableView *DataGrid1;
    QWidget *Picture1;
    QPushButton *cmdNominalRecord, *cmdNominalReports, *cmdNominalTrans, *cmdNomPayments, *cmdNomReceipts,
        *cmdBankRec, *cmdJournals, *cmdMemo, *cmdNomTransfers;
    QPushButton *cmdLeft, *cmdRight;
    QLabel *labTotals, *labDebitTot, *labCreditTot;

    int SortColumn = 0;

    // The category's debit ("D") or credit total over its whole code range.
    platform::runtime::Currency Calc_Nominal_Totals(const QString &side) const;
    // A balance as the Debit and Credit columns show it: blank on the other side.
    static QString debitText(platform::runtime::Currency balance);
    static QString creditText(platform::runtime::Currency balance);

protected:
    bool Form_Load() override;
    void Form_Activate() override;
    void resizeList() override;
    // The code and the debit narrow by digits, the description by any key, the credit by none.
    bool narrowsBy(int keyAscii) const override;

private:
    QList<QWidget *> launcherButtons() const override;
    void Set_Launcher_Rights();
    void cboDisplayList_Click(int index);
    // The list and its totals read again; the grid takes the focus where the window is being brought to
    // the front, not where a change notice reads it behind another window.
    void refreshList(bool takeFocus = true);
    // The list's bound values: its code range, and the bank mark when only banks are listed.
    platform::db::Params listParams() const;
    void DataGrid1_HeadClick(int column) override;
    void DataGrid1_KeyPress(int keyAscii) override;
    void DataGrid1_DblClick() override;
    void launch(const NominalLauncher &row);
    void openRecordOrTrans(const QString &window, common::WindowPlace *place, const QString &what);
    void Position_Total_Label();

    QString ListSQL;
    QString ListFrom;
    QString ListTo;
    bool BankAccountsOnly = false;
    bool SortCode = false, SortDescription = false, SortBalance = false;
    bool WindowActive = false;
    bool Refreshing = false;

    NominalGridModel *m_model;
    QWidget *m_foot;
};

} // namespace nominal
