// The three ledger tabs of the client record window: a matter's office and client ledger, its bills with
// the lines of one bill, and its time ledger. They only read. The record window makes the tab pages and
// hands them over; the views build their controls inside them and are told when one of their tabs is
// chosen.
#pragma once

#include "common/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Currency.h"
#include "platform/ui/ControlTypes.h"
#include "posting/Codes.h"

#include <QDate>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace platform::ui {
class Form;
}

class QModelIndex;

namespace clients {

using platform::runtime::Currency;
class MatterLedgerModel;
class MatterTimeModel;

// One ledger line of a matter, with the transaction line it hangs off.
struct MatterLedgerLine
{
    QDate date;
    qint32 number = 0;
    qint16 subNumber = 0;
    QString reference;
    QString details;
    QString type;                      // as stored, for the list
    std::optional<posting::Side> side; // DebitCredit; none for a text that is no side
    qint16 billNumber = 0;
    qint16 status = 0; // MatterTrans.BillStatus, TimeTrans.Status
    int units = 0;     // time lines only
    Currency net;
    Currency vat;
};

// The matter's office and client lines (or its time lines), oldest first by date, number and line: one
// matter's rows through the matter index, never the whole ledger. For benchmarks and reports too.
QVector<MatterLedgerLine> Read_Matter_Ledger(const QString &matter,
                                             platform::db::Connection &conn = common::DataConnection);
// Only the office and client lines dated from `from` to `to`, both days in: one range of the matter's
// date index, however long the ledger.
QVector<MatterLedgerLine> Read_Matter_Ledger(const QString &matter, const QDate &from, const QDate &to,
                                             platform::db::Connection &conn = common::DataConnection);
QVector<MatterLedgerLine> Read_Matter_Time(const QString &matter,
                                           platform::db::Connection &conn = common::DataConnection);
// The matter's row (description and balances; no row when there is no such matter) and its office and
// client lines, or its time lines, read in one read unit: another workstation's posting shows in both or in
// neither.
struct MatterLedgerRead
{
    platform::db::Recordset matter;
    QVector<MatterLedgerLine> lines;
};
MatterLedgerRead Read_Matter_With_Lines(const QString &matter, bool timeLines,
                                        platform::db::Connection &conn = common::DataConnection);
// Their statements, bound with the matter number alone, or the matter and the first and last day.
extern const QString MatterLedgerSql;
extern const QString MatterLedgerRangeSql;
extern const QString MatterTimeSql;

// The balance formats of the labels: office and time balances read Dr when positive, client balances Cr.
inline const QString OfficeBalanceFormat = QStringLiteral("#,##0.00 Dr;#,##0.00 Cr;0.00     ");
inline const QString ClientBalanceFormat = QStringLiteral("#,##0.00 Cr;#,##0.00 Dr;0.00     ");
inline const QString AmountFormat = QStringLiteral("#,##0.00");

// An amount in the practice's other currency: divided by the rate when the base currency is 1 (pounds),
// else multiplied; to four decimals. The rate must be above 0 (Check_Currency_Rate).
Currency Convert_Currency(Currency amount, int baseCurrency = common::BaseCurrency,
                          float rate = common::CurrencyRate);
// False, after saying so, when CurrencyRate is 0 or less: nothing can be converted with it.
bool Check_Currency_Rate();

class MatterViews : public QObject
{
public:
    // The pages of tabs 2, 3 and 4 of the window's SSTab1.
    MatterViews(platform::ui::Form &window, QWidget *transactionsPage, QWidget *billsPage, QWidget *timePage);

    // The window calls it when tab 2, 3 or 4 is chosen, with the client reference and the matter counter
    // joined (the bare client reference when no matter is shown). Other tabs are not the views' business.
    void tabChosen(int tabIndex, const QString &matterRef, const QString &matterDescription);
    // Past the twelfth month end: Request cheque, both Refresh buttons and View invoice are hidden.
    void setReadOnly(bool readOnly);
    // The tab's lines and balances read again as they stand (another workstation may have posted to the
    // matter), keeping what the user chose to show.
    void readAgain(int tabIndex);

    // The interest earned on the matter's client money up to a day, for a test to give. Empty (as the
    // program runs), Calc. interest asks the window links for the routine "Calc_Matter_Interest", which
    // works it out and hands it to showInterest.
    std::function<Currency(const QString &matter, const QDate &upTo)> MatterInterest;
    // Shows the interest of the matter on view (labTransMatRef_0), converted when the list is.
    void showInterest(Currency interest);

    // Tab 2.
    void Layout_Trans_List();
    void Load_Matter_Transactions(bool otherCurrency);
    void cmdShowRunning_Click();
    void cmdCurrency_Click();
    void cmdRefresh_Click();
    void cmdCalcInterest_Click();
    void cmdPrint_Click();
    void cmdRequestCheque_Click();
    void lsvTransList_ItemClick(const QModelIndex &line);
    // Tab 3.
    void Layout_Bill_Lists();
    void Load_Matter_Bills(bool allBills);
    void Load_Bill_Transactions(int whichBill);
    void cmdBillTypes_Click();
    void lsvBillList_ItemClick(QTreeWidgetItem *item);
    void cmdViewBill_Click();
    // Tab 4.
    void Layout_Time_List();
    void Load_Matter_Time(bool otherCurrency);
    void cmdCurrency1_Click();
    void cmdTimeRefresh_Click();

    bool ShowConverted = false;
    bool ShowRunning = false;
    bool ShowAllBills = true;
    int SelectedBill = 0;
    QPoint TransMouse; // over the list's viewport

    // Tab 2.
    QGroupBox *Frame5;
    QLabel *Label17_0, *labTransMatRef_0, *labTransMatDes_0, *labInterest;
    QTreeView *lsvTransList;
    MatterLedgerModel *transLines; // lsvTransList's rows
    QWidget *fraTransBalances;
    QLabel *Label18_0, *labOfficeBal_0, *Label19_0, *labClientBal_0;
    QPushButton *cmdShowRunning, *cmdCurrency, *cmdCalcInterest, *cmdPrint, *cmdRequestCheque, *cmdRefresh;
    // Tab 3.
    QGroupBox *Frame6;
    QLabel *Label17_1, *labTransMatRef_1, *labTransMatDes_1;
    QLabel *Label18_1, *labOfficeBal_1, *Label19_1, *labClientBal_1;
    QLabel *labBillDetails;
    QPushButton *cmdBillTypes;
    QTreeWidget *lsvBillList;
    QLabel *Label18_3;
    QPushButton *cmdViewBill;
    QTreeWidget *lsvBillDets;
    // Tab 4.
    QGroupBox *Frame7;
    QLabel *Label17_2, *labTransMatRef_2, *labTransMatDes_2;
    QTreeView *lsvTimeList;
    MatterTimeModel *timeLines; // lsvTimeList's rows
    QWidget *fraTimeBalance;
    QLabel *Label19_2, *labTimeBal;
    QPushButton *cmdCurrency1, *cmdTimeRefresh;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTransactionsTab(QWidget *page);
    void buildBillsTab(QWidget *page);
    void buildTimeTab(QWidget *page);
    void setCurrencyCaption(QPushButton *button, bool converted, const QString &tipSubject);
    void setRunningCaption();
    // Runs a handler of the views under the window's error guard.
    template <class F> void handle(F &&handler);
    void onClick(QPushButton *button, void (MatterViews::*handler)());

    platform::ui::Form &window_;
    QObject *transViewport_ = nullptr;
    bool laying_ = false;
    bool transMatterOpen_ = false; // the ledger tab's matter, as last read: open (Status "O")
};

} // namespace clients
