// The batch entry windows (client payments, receipts, charges; later the other ledgers' batches): a batch
// frame (the batch's account, its total, "Calculate Gross to Net", the grid over the entry batch, Update
// Ledgers and Abandon) over an entry frame (account of the entry, date, reference, details, amount, VAT
// code, VAT, the worked-out amount, the account panel, Insert/Update/Clear/Delete). The window of a ledger
// derives from BatchWindow, describes itself in a BatchWindowSetup and gives the three things that differ:
// the check of the batch's account, the side the overdraw question guards, and the call of its poster.
// A batch of other entries (a time sheet's) turns the money boxes off (moneyEntry), builds its own boxes
// into the two frames and gives the entry's hooks: clear, check, store, show a row, start the next one.
#pragma once

#include "common/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"
#include "posting/Codes.h"
#include "posting/EntryBatch.h"
#include "posting/RowPosting.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace platform::db {
class ChangeNotices;
}

namespace posting {

// Opens a picker under a box (PickTarget = the box).
using PickerOpener = std::function<void(QLineEdit *box)>;
// The entry account's panel, run on every change of its box and as its check: fills the name and balance
// labels (the type label's caption chooses the balance) and says whether the box may be left.
using EntryPanel = std::function<bool(QLineEdit *box, QLabel *name, QLabel *balance, QLabel *balanceType)>;

// A column of the batch grid: the row's field it shows and its caption (the Matter column's empty caption
// is the account caption); text, when given, shows the field otherwise (a time row's units).
// Debit and Credit split a signed Net (a journal's lines): a debit above 0, a credit below, shown unsigned.
enum class GridField {
    EntryNumber,
    Matter,
    Date,
    WeekNumber,
    Reference,
    Details,
    Net,
    Vat,
    Gross,
    Debit,
    Credit
};
struct GridColumn
{
    GridField field;
    QString caption;
    std::function<QString(const BatchRow &row)> text = {};
};

struct BatchWindowSetup
{
    QString caption;      // with its trailing blank: the account check appends the account's kind
    QString accountLabel; // over the batch's account box
    // The batch's account box: its name, length and keys (a nominal code's digits, or a supplier's capitals
    // and digits); with accountFixedWithRows it cannot be changed while the batch holds rows.
    const char *accountName = "txtNomAccount";
    const char *accountListName = "cmdNominalList"; // the picker button beside it
    int accountLength = 4;
    bool accountCaps = false;
    bool accountFixedWithRows = false;
    QString quickCode; // the recent details' code ("CLPY")
    QString defaultDetails;
    common::WindowPlace *place = nullptr; // saved at unload
    int width = 10500;                    // twips, also the minimum size
    int height = 6480;
    QString emptyTotal = QStringLiteral("0.00"); // what an empty batch total becomes at Update Ledgers
    // The user's right the window needs, checked at load and before posting with the period (at most 12).
    bool common::Rights::*right = &common::Rights::CliTrans;
    // The entry's own account: a matter (9), supplier (6) or nominal code (4), by the box's length; its
    // caption (over the box and the grid's column; empty: the matter term) and its panel (empty: the
    // matter's).
    int entryAccountLength = 9;
    QString entryAccountCaption;
    EntryPanel entryPanel;
    const char *entryAccountListName = "cmdMatterList"; // the picker button beside the entry's account
    // Said when the entry's account box is left holding what its panel refused without a word (empty: that
    // the matter, nominal account or supplier, by the box's length, does not exist).
    std::function<void(QLineEdit *box)> entryRefused;
    // Said when the batch's account box is left holding what Account_Check refused without a word (empty:
    // nothing, as the caption says it).
    std::function<void(QLineEdit *box)> accountRefused;
    // The VAT code a new entry starts with (empty: "1", or "0" without VAT).
    std::function<QString()> defaultVatCode;
    bool payee = false;         // payee box and list, and the one-cheque box: only with cheque printing on
    bool supplier = false;      // "TPP" and the supplier paid on the client's behalf
    bool nextReference = false; // a numeric reference is followed by the next one
    bool converter = false;     // "C": the amounts typed in the other currency
    bool vat = true;       // without: one amount, no VAT boxes, no "Calculate Gross to Net", VAT code "0"
    QString amountCaption; // over the amount box when there is no VAT (empty: "Gross")
    QString accountTip = QStringLiteral("Select account");
    QString quickTip = QStringLiteral("Recent details list");
    // Pickers of the folders above this one; an empty one leaves its button out.
    PickerOpener accountList;
    PickerOpener entryAccountList;
    PickerOpener payeeList;
    PickerOpener supplierList;
    // False: no batch account, no "Calculate Gross to Net" and none of the money boxes; the window builds
    // its own entry boxes and overrides the entry hooks.
    bool moneyEntry = true;
    QVector<GridColumn> columns; // empty: entry number, account, date, reference, details, net, VAT, gross
    QVector<int> columnShares;   // their width shares; empty: the money batches'

    QString totalLabel = QStringLiteral("Batch Total");
    int totalLength = 12;
    int entryFrameDistance = 3090; // the entry frame's top and the grid's height, from the batch frame's
    int gridDistance = 4120;       // height
    // False: a posting that leaves rows keeps the window open with them, asking nothing.
    bool closeWithRowsLeft = true;
};

// The grid's view of the batch: entry number, account, date, reference, details, net, VAT, gross, unless
// a window sets its own columns. A row that a posting left in the batch shows why as its tool tip.
class BatchGridModel : public QAbstractTableModel
{
public:
    BatchGridModel(const EntryBatch &batch, QObject *parent);
    void setColumns(QVector<GridColumn> columns) { m_columns = std::move(columns); }
    void setRowTip(const QString &tip) { m_rowTip = tip; }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void setAccountCaption(const QString &caption) { m_account = caption; }
    void setReasons(QHash<int, QString> reasons) { m_reasons = std::move(reasons); }
    void refresh();

private:
    const EntryBatch &m_batch;
    QString m_account;
    QVector<GridColumn> m_columns;
    QString m_rowTip = QStringLiteral("Double click a transaction to edit it");
    QHash<int, QString> m_reasons; // by entry number
};

// Why a row was not posted, as the window says it.
QString notPostedReason(const RowResult &row);

// What a posting left in a batch: the reasons of the rows still there (by row, 1-based, for the grid) and
// the report of every row not posted. Keep_Rows_Not_Posted also makes the batch whole again (`size` rows
// numbered from 1, on its first row), so more entries can be added to what stayed.
struct RowsNotPosted
{
    QHash<int, QString> reasons;
    QString report;
    int entries = 0;      // the entries the batch held when it was posted
    bool faulted = false; // a row stayed for a fault, not for the user's Cancel at a locked table
};
RowsNotPosted Keep_Rows_Not_Posted(EntryBatch &batch, const BatchResult &result, int size);
// "n of m entries were posted." and the report, when a row was not posted.
void Report_Rows_Not_Posted(const BatchResult &result, const RowsNotPosted &left);

// A batch's grid over its model: read-only, a whole row selected at a time, no row headers.
void Set_Up_Batch_Grid(QTableView *grid, QAbstractItemModel *model);
// A double click in the grid: when its current row holds an entry, the batch stands on it, the window is out
// of its new-entry mode and the grid disabled while the entry is edited, and true; otherwise false, nothing
// changed.
bool Open_Batch_Row(QTableView *grid, EntryBatch &batch, bool &newEntry);

// The entry buttons of a batch window and its status: Delete and Update for a row being edited, Clear and
// (while a row is free) Insert for a new one; "New <what>" or "Edit <what> <entry number>".
struct EntryButtons
{
    QPushButton *insert;
    QPushButton *update;
    QPushButton *clear;
    QPushButton *del;
    QLabel *status;
};
void Show_Entry_Buttons(const EntryButtons &buttons, const EntryBatch &batch, bool newEntry,
                        bool insertAllowed, const QString &what);

class BatchWindow : public platform::ui::Form
{
    Q_OBJECT
public:
    // Batch frame.
    QGroupBox *frame1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtNomAccount = nullptr;
    QPushButton *cmdNominalList = nullptr;
    QLabel *labAccountName = nullptr;
    QLabel *labNomBalance = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *txtTotal = nullptr;
    QCheckBox *chkOneCheque = nullptr;
    QCheckBox *chkCalculationType = nullptr;
    QTableView *DataGrid1 = nullptr;
    QPushButton *cmdUpdateLedgers = nullptr;
    QPushButton *cmdAbandon = nullptr;
    // Entry frame.
    QGroupBox *Frame2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtTrans = nullptr;
    QPushButton *cmdMatterList = nullptr;
    QLabel *labDate = nullptr;
    QLineEdit *txtTransDate = nullptr;
    QPushButton *cmdTransDate = nullptr;
    QLabel *labRef = nullptr;
    QLineEdit *txtTransRef = nullptr;
    QLabel *labDetails = nullptr;
    QLineEdit *txtTransDetails = nullptr;
    QPushButton *cmdQuickDes = nullptr;
    QCheckBox *chkTPP = nullptr;
    QLineEdit *txtSupplier = nullptr;
    QPushButton *cmdCreditorList = nullptr;
    QLabel *labPayee = nullptr;
    QLineEdit *txtPayee = nullptr;
    QPushButton *cmdPayee = nullptr;
    QLabel *labAmount = nullptr;
    QLineEdit *txtTransGross = nullptr;
    QPushButton *cmdConvert = nullptr;
    QLabel *labVatCode = nullptr;
    QLineEdit *txtVatCode = nullptr;
    QPushButton *cmdVatList = nullptr;
    QLabel *Label8 = nullptr;
    QLineEdit *txtTransVat = nullptr;
    QLabel *labTotal = nullptr;
    QLabel *labTransNet = nullptr;
    QLabel *labTransStatus = nullptr;
    QLabel *labMatDetails = nullptr;
    QLabel *labMatBalance = nullptr;
    QLabel *labBalType = nullptr;
    QPushButton *cmdInsert = nullptr;
    QPushButton *cmdUpdate = nullptr;
    QPushButton *cmdClear = nullptr;
    QPushButton *cmdDelete = nullptr;

    const EntryBatch &batch() const { return Batch; }
    // What the last Update Ledgers posted and left.
    const std::optional<BatchResult> &lastResult() const { return LastResult; }

protected:
    explicit BatchWindow(BatchWindowSetup setup);

    // The Validate of the batch's account box (also run on each change, its verdict ignored): sets the
    // caption, the labels and the window's PostType, ControlCode and DefaultDetails; true accepts. A
    // batch without an account box has nothing to check.
    virtual bool Account_Check() { return true; }
    // The side whose overdraw an entry is questioned about (the batch's ControlCode decides), if any.
    virtual std::optional<Side> overdrawSide() const { return std::nullopt; }
    // Posts the batch through the ledger's poster.
    virtual BatchResult postBatch() = 0;
    // The right and the period, at load and before posting; false (after the message) refuses.
    virtual bool mayPost() const;

    // The entry's hooks; the money entry's by default.
    // The box of the entry's account: the focus returns to it and its focus shows the entry's status.
    virtual QLineEdit *entryAccountBox() const;
    // The boxes of a new entry (Clear).
    virtual void clearEntry();
    // Insert and Update: the entry's checks; true when it may be stored.
    virtual bool checkEntry();
    // Writes the checked entry into the current row (Save_Batch_Row) and keeps its details.
    virtual void saveEntry();
    // A row double-clicked for editing, into the boxes.
    virtual void showEntry(const BatchRow &row);
    // After Insert and Clear: what the next entry starts with, from the one just stored.
    virtual void startNextEntry(const BatchRow &stored);
    // What the pending-entry question is asked about.
    virtual QString pendingAmount() const;
    // The batch-total box left; true accepts.
    virtual bool totalCheck();
    // The total the used rows are compared with at Update Ledgers.
    virtual Currency batchTotal();
    // The rows changed (inserted, updated, deleted, posted).
    virtual void batchChanged() {}
    // After a posting that left rows: a batch total typed is made the total of the rows left, so that it
    // agrees with them when they are posted again.
    virtual void totalOfRowsLeft();

    // For Account_Check.
    void setCaptionSuffix(const QString &suffix);
    // Where every check of the account box starts: the caption, name and balance cleared; the code when it
    // is whole (four characters), else none.
    QString accountCodeTyped();
    // The account box refused: a beep and the caption says why; false.
    bool refuseAccount(const QString &suffix);
    // The nominal account by its code when it is not closed (none at eof).
    static platform::db::Recordset openNominalAccount(const QString &code);
    // The VAT fields locked at code 1 and 0.00 (a client bank), or open.
    void lockVat(bool locked);
    // Removes the batch's rows with VAT, one message each (a client bank chosen).
    void removeVatRows();
    // The entry's account changed over (an invoice batch's matters or nominal accounts): its length,
    // caption, panel and picker; the box is emptied.
    void setEntryAccount(int length, const QString &caption, EntryPanel panel, PickerOpener picker);

    bool Form_Load() override;
    // Another workstation may have moved the balances shown meanwhile: they are read again.
    void Form_Activate() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent *event) override;

    BatchWindowSetup Setup;
    EntryBatch Batch;
    std::optional<TransType> PostType;
    QString ControlCode;
    QString DefaultDetails;
    QDate LastDate;
    bool NewEntry = true;
    bool OneCheque = false;
    bool GrossMode = true;
    bool InsertAllowed = true;
    bool DateChecked = false;
    QString EntryGross;
    QString EntryNet;
    std::optional<BatchResult> LastResult;
    // How the batch's account box shows a nominal balance, where not as "#,##0.00 Dr".
    QString AccountBalanceFormat;

private:
    // The balances beside the batch's account and the entry's, as they stand now.
    void Refresh_Balances();
    // Follows the accounts the batch's account box and the entry's box hold now.
    void Follow_Accounts();
    platform::db::ChangeNotices *notices_ = nullptr;
    void buildBatchFrame();
    void buildEntryFrame();
    void buildEntryButtons();
    void connectHandlers();
    void connectMoneyHandlers();

    bool txtNomAccount_Validate();
    bool txtTrans_Validate();
    bool txtTransDate_Validate();
    bool txtTransGross_Validate();
    bool txtTransVat_Validate();
    bool txtVatCode_Validate();
    bool txtSupplier_Validate();
    void chkCalculationType_Click();
    void chkOneCheque_Click();
    void chkTPP_Click();
    void cmdInsert_Click();
    void cmdUpdate_Click();
    void cmdClear_Click();
    void cmdDelete_Click();
    void cmdUpdateLedgers_Click();
    void cmdAbandon_Click();
    void cmdConvert_Click();
    void DataGrid1_DblClick();
    void Set_Entry_Buttons(bool newEntry);
    void gotFocus(QWidget *control);

    // Works the derived amount out again from the amount and VAT boxes.
    void workOutLabel();
    bool overdrawAllowed(int entryNumber);
    void lockHeader(bool locked);
    // The batch's account box open or fixed by the rows it holds.
    void fixAccount();
    void refreshGrid();
    void fitFrames();
    Currency grossOfEntry() const;
    Currency netOfEntry() const;
    Currency vatOfEntry() const;

    BatchGridModel *Model;
};

} // namespace posting
