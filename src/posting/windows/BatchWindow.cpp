/*
 * Runs the entry windows that collect postings in a batch in memory and send them to the ledgers
 * together. A typed entry passes checkEntry, is stored by saveEntry in the batch's current row and
 * appears through the grid model; Update Ledgers posts the rows, and those that stay behind are
 * renumbered and shown with their reasons. The setup given to the constructor decides which
 * controls exist, so optional ones are tested for null before use. Four flags steer the rest:
 * NewEntry (adding or editing), InsertAllowed (room left), GrossMode (which amount is typed) and
 * OneCheque (one reference, date and payee for the batch).
 */
#include "posting/windows/BatchWindow.h"

#include "common/DataConnection.h"
#include "common/DateChecks.h"
#include "platform/db/ChangeNotices.h"
#include "platform/db/Connection.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Change.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/BillPayments.h"
#include "posting/PostingRules.h"
#include "posting/QuickDescriptions.h"
#include "posting/windows/AccountPanels.h"
#include "posting/windows/PostingAllowed.h"
#include "posting/windows/frmCurrencyConvert.h"
#include "posting/windows/frmQuickList.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/FreshFigures.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"
#include "widgets/frmMonthView.h"
#include "widgets/frmVatList.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>

#include <cmath>

namespace posting {

namespace rt = platform::runtime;
namespace ui = platform::ui;
using namespace ui::boxes;

namespace {

// Amounts in the boxes carry no thousands separator, amounts in the grid do: 1234.5 is 1234.50 in
// a box and 1,234.50 in a row.
const QString kAmount = QStringLiteral("0.00");
const QString kGridAmount = QStringLiteral("#,##0.00");
// Ten digits, which is as much as the reference box accepts; startNextEntry begins again at 1
// beyond it.
constexpr qint64 kLastReference = 9999999999LL;

// A control's place in its frame, in twips.
void put(QWidget *control, int left, int top, int width, int height = 315)
{
    control->setGeometry(widgets::pixelsFromTwipsX(control, left), widgets::pixelsFromTwipsY(control, top),
                         widgets::pixelsFromTwipsX(control, width),
                         widgets::pixelsFromTwipsY(control, height));
}

QString shown(Currency amount)
{
    return rt::Format(amount, kAmount);
}

void noTabStop(QWidget *button)
{
    // Takes the focus on a click but is passed over by the Tab key.
    button->setFocusPolicy(Qt::ClickFocus);
}

} // namespace

// The captions of the first two columns are left empty. headerData puts the account caption over
// the Matter column, as it can change while the window is open, and leaves the number column
// blank.
BatchGridModel::BatchGridModel(const EntryBatch &batch, QObject *parent)
    : QAbstractTableModel(parent), m_batch(batch), m_account(common::MatterTerm),
      m_columns({{GridField::EntryNumber, QString()},
                 {GridField::Matter, QString()},
                 {GridField::Date, QStringLiteral("Date")},
                 {GridField::Reference, QStringLiteral("Reference")},
                 {GridField::Details, QStringLiteral("Details")},
                 {GridField::Net, QStringLiteral("Net")},
                 {GridField::Vat, QStringLiteral("VAT")},
                 {GridField::Gross, QStringLiteral("Gross")}})
{
}

int BatchGridModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: Qt asks for the children of a cell with a valid parent, and there are
    // none.
    return parent.isValid() ? 0 : m_batch.size();
}

int BatchGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant BatchGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_batch.size() || index.column() >= m_columns.size())
        return {};
    const BatchRow &row = m_batch.row(index.row());
    const GridField field = m_columns.at(index.column()).field;
    // Tooltips are answered before the test for a free row. The reasons are keyed by entry number,
    // so they must be replaced or emptied when the rows are renumbered.
    if (role == Qt::ToolTipRole) {
        const auto reason = m_reasons.constFind(row.EntryNumber);
        return reason == m_reasons.constEnd() ? m_rowTip : *reason;
    }
    const bool amount = field == GridField::Net || field == GridField::Vat || field == GridField::Gross ||
                        field == GridField::Debit || field == GridField::Credit;
    if (role == Qt::TextAlignmentRole && amount)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // The number is shown on free rows too, so the grid displays how many entries the batch can
    // take; the other columns of a free row are blank.
    if (field == GridField::EntryNumber)
        return QString::number(row.EntryNumber);
    if (!row.used())
        return {};
    // A column with a text function of its own uses it in place of the standard text of its field.
    if (const auto &text = m_columns.at(index.column()).text)
        return text(row);
    switch (field) {
    // EntryNumber was answered above and is listed here for completeness.
    case GridField::EntryNumber:
    case GridField::Matter:
        return row.Matter;
    case GridField::Date:
        return rt::CStr(row.Date);
    case GridField::WeekNumber:
        return QString::number(row.WeekNumber);
    case GridField::Reference:
        return row.Reference;
    case GridField::Details:
        return row.Details;
    case GridField::Net:
        return rt::Format(row.Net, kGridAmount);
    case GridField::Vat:
        return rt::Format(row.Vat, kGridAmount);
    case GridField::Gross:
        return rt::Format(row.Gross, kGridAmount);
    // One signed Net feeds two columns: 20.00 appears under Debit with Credit blank, -20.00
    // appears as 20.00 under Credit with Debit blank. Zero counts as a debit and shows 0.00.
    case GridField::Debit:
        return row.Net.isNegative() ? QString() : rt::Format(row.Net, kGridAmount);
    case GridField::Credit:
        return row.Net.isNegative() ? rt::Format(-row.Net, kGridAmount) : QString();
    }
    return {};
}

QVariant BatchGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_columns.size())
        return {};
    const GridColumn &column = m_columns.at(section);
    return column.field == GridField::Matter && column.caption.isEmpty() ? m_account : column.caption;
}

// The model is not told when the batch changes, so whoever adds, edits or removes rows calls this
// afterwards. A reset also drops the view's current cell and selection.
void BatchGridModel::refresh()
{
    beginResetModel();
    endResetModel();
}

namespace {

// A reason as a sentence of its own.
QString sentence(const QString &reason)
{
    // Trimmed first, so that a line break at the end does not hide a full stop that is already
    // there.
    const QString text = reason.trimmed();
    return text.endsWith(u'.') ? text : text + u'.';
}

// A row that stayed in the batch for a fault (a refusal, an error, the connection lost, a unit in doubt),
// not for the user's Cancel at a locked table.
bool leftByFault(const RowResult &row)
{
    // The answer decides whether the window stays open after a run. StoppedAtLock covers two
    // cases: a duplicate key is a fault, a user's Cancel is not.
    switch (row.outcome) {
    case RowOutcome::Posted:
    case RowOutcome::DroppedAtLock:
    case RowOutcome::Fatal:
        return false;
    case RowOutcome::StoppedAtLock:
        return row.duplicateKey;
    case RowOutcome::MissingAccount:
    case RowOutcome::Refused:
    case RowOutcome::StoppedByLoss:
    case RowOutcome::StoppedByError:
    case RowOutcome::InDoubt:
        return true;
    }
    // A value outside the list counts as a fault, which keeps the window open with its rows.
    return true;
}

} // namespace

// The text carries no entry number, because callers put their own words in front: the report an
// "Entry 3 (account): ", the cheque line its own opening. A posted row gives an empty text.
QString notPostedReason(const RowResult &row)
{
    switch (row.outcome) {
    case RowOutcome::Posted:
        return {};
    case RowOutcome::MissingAccount:
        return row.reason + QStringLiteral(": not posted, kept in the batch.");
    case RowOutcome::Refused:
        return QStringLiteral("not posted: ") + row.reason + QStringLiteral(", kept in the batch.");
    case RowOutcome::DroppedAtLock:
        return QStringLiteral("not posted: given up while its accounts were locked, removed from the batch.");
    case RowOutcome::StoppedAtLock:
        if (row.duplicateKey)
            return QStringLiteral("not posted: a line of it was in the ledger already (rolled back); the "
                                  "posting stopped here, the entry kept in the batch.");
        return QStringLiteral("not posted: another user had locked the table to be updated and the posting "
                              "was cancelled (rolled back); the posting stopped here, the entry kept in the "
                              "batch.");
    case RowOutcome::StoppedByLoss:
        return QStringLiteral("not posted: the connection to the server was lost before it was stored, and "
                              "nothing of it was stored; the posting stopped here, the entry kept in the "
                              "batch to be posted again when the server is back.");
    case RowOutcome::StoppedByError:
        // Without an error number there is only the reason to give, made into a sentence so that
        // the words after it read on.
        if (row.errorNumber == 0)
            return QStringLiteral("not posted: ") + sentence(row.reason) +
                   QStringLiteral(" The posting stopped here, the entry kept in the batch.");
        // The number goes in first and the reason last, so a percent sign followed by a digit in
        // the reason is not taken for a placeholder.
        return QStringLiteral("not posted: error %1 (%2), rolled back; the posting stopped here, the entry "
                              "kept in the batch.")
            .arg(row.errorNumber)
            .arg(row.reason);
    case RowOutcome::Fatal:
        return QStringLiteral("not posted: the data files were lost.");
    case RowOutcome::InDoubt:
        return QStringLiteral(
            "in doubt: the connection to the server was lost as it was being posted, and the "
            "server could not be asked whether it was; kept in the batch, the next Update "
            "Ledgers asks the server before it posts it again.");
    }
    return {};
}

// Expects a batch from which the finished rows have already gone while the rest still carry the
// numbers they had in the run. Suppose five entries, two posted and the third stopped by an error:
// two are counted from the result and three from the batch, which gives the five of "2 of 5
// entries were posted."
RowsNotPosted Keep_Rows_Not_Posted(EntryBatch &batch, const BatchResult &result, int size)
{
    RowsNotPosted left;
    QHash<qint16, QString> byEntry;
    for (const RowResult &row : result.rows)
        if (row.leavesBatch())
            ++left.entries;
    for (const RowResult &row : result.notPosted()) {
        const QString reason = notPostedReason(row);
        byEntry.insert(static_cast<qint16>(row.entryNumber), reason);
        // The report names entries by their numbers in the run, as the user saw them when posting;
        // the reason is joined on with a plus, so its text is not searched for placeholders.
        left.report += QStringLiteral("Entry %1 (%2): ").arg(row.entryNumber).arg(row.account) + reason +
                       QStringLiteral("\r\n");
        // One fault among the rows is enough to mark the whole run.
        left.faulted = left.faulted || leftByFault(row);
    }
    // The rows after the one that stopped the run were not reached.
    const QString notReached =
        QStringLiteral("not posted: the posting stopped before it, kept in the batch.");
    QVector<qint16> unreached;
    for (int i = 0; i < batch.size(); ++i) {
        const BatchRow &row = batch.row(i);
        if (!row.used())
            continue;
        ++left.entries;
        // A row still in the batch but without a result is one the run did not get to.
        if (!byEntry.contains(row.EntryNumber))
            unreached.append(row.EntryNumber);
        // The key is the number the row gets from renumber() below, not its present one. If
        // entries 3, 4 and 5 are left, they move up to 1, 2 and 3, and the grid looks their
        // reasons up under those.
        left.reasons.insert(i + 1, byEntry.value(row.EntryNumber, notReached));
    }
    // The rows not reached follow one another, so a range describes them: "Entries 4 to 5". A
    // single one is named alone.
    if (unreached.size() == 1)
        left.report +=
            QStringLiteral("Entry %1: ").arg(unreached.first()) + notReached + QStringLiteral("\r\n");
    else if (!unreached.isEmpty())
        left.report += QStringLiteral("Entries %1 to %2: ").arg(unreached.first()).arg(unreached.last()) +
                       notReached + QStringLiteral("\r\n");
    if (result.singleChequeProblem)
        left.report += QStringLiteral("The cheque for the batch was not queued: ") +
                       notPostedReason(*result.singleChequeProblem) + QStringLiteral("\r\n");
    // Filled up with free rows before the renumbering, so that renumber() runs over a batch of
    // full size.
    while (batch.size() < size)
        batch.appendFree();
    batch.renumber();
    batch.moveFirst();
    return left;
}

void Report_Rows_Not_Posted(const BatchResult &result, const RowsNotPosted &left)
{
    // An empty report means that there was nothing left to explain, and a run that went through is
    // not announced.
    if (left.report.isEmpty())
        return;
    MsgBox(QStringLiteral("%1 of %2 entries were posted.").arg(result.postedCount()).arg(left.entries) +
               QStringLiteral("\r\n\r\n") + left.report,
           MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Update Ledgers"));
}

namespace {

// Fills the gaps in the setup before the constructor builds from it, so later code can use the
// caption and call the panel without testing them. The default panel treats the entry's account as
// a matter, with the description on the line below the client's name.
BatchWindowSetup completed(BatchWindowSetup setup)
{
    if (setup.entryAccountCaption.isEmpty())
        setup.entryAccountCaption = common::MatterTerm;
    if (!setup.entryPanel)
        setup.entryPanel = [](QLineEdit *box, QLabel *name, QLabel *balance, QLabel *balanceType) {
            return Show_Matter_Info(box, name, balance, balanceType, QStringLiteral("\r\n"));
        };
    return setup;
}

} // namespace

void Set_Up_Batch_Grid(QTableView *grid, QAbstractItemModel *model)
{
    grid->setModel(model);
    // The cells are for reading; an entry is changed in the boxes below. Selecting single whole
    // rows lets Open_Batch_Row go by the current row, whichever column was clicked.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
}

bool Open_Batch_Row(QTableView *grid, EntryBatch &batch, bool &newEntry)
{
    const QModelIndex index = grid->currentIndex();
    // A free row has nothing to edit, so a double click on it changes nothing and the caller keeps
    // its state.
    if (!index.isValid() || index.row() >= batch.size() || !batch.row(index.row()).used())
        return false;
    batch.moveTo(index.row());
    newEntry = false;
    // Disabled for as long as the row is being edited, so another double click cannot move the
    // batch to a different row under the open entry. cmdUpdate_Click and cmdDelete_Click enable it
    // again.
    grid->setEnabled(false);
    return true;
}

void Show_Entry_Buttons(const EntryButtons &buttons, const EntryBatch &batch, bool newEntry,
                        bool insertAllowed, const QString &what)
{
    // A new entry can be inserted or cleared, an opened one updated or deleted, so at no time are
    // both sets enabled. With the third row open the status reads "Edit Transaction 3".
    buttons.del->setEnabled(!newEntry);
    buttons.update->setEnabled(!newEntry);
    buttons.clear->setEnabled(newEntry);
    buttons.insert->setEnabled(newEntry && insertAllowed);
    // A batch standing past its end has no current row to read; 0 is shown then.
    buttons.status->setText(newEntry ? QStringLiteral("New ") + what
                                     : QStringLiteral("Edit ") + what + QStringLiteral(" ") +
                                           QString::number(batch.atEnd() ? 0 : batch.current().EntryNumber));
}

BatchWindow::BatchWindow(BatchWindowSetup setup) : Form(nullptr), Setup(completed(std::move(setup)))
{
    // The order matters: the entry frame is a child of the batch frame, and the handlers are tied
    // to controls that both steps create.
    buildBatchFrame();
    buildEntryFrame();
    connectHandlers();
}

void BatchWindow::buildBatchFrame()
{
    using widgets::named;
    frame1 = named<QGroupBox>(this, "frame1", QStringLiteral("Batch Details"));
    // A window without money entry builds its own header fields; from the money controls here it
    // gets the total, the grid and the two main buttons.
    const bool money = Setup.moneyEntry;
    if (money) {
        Label1 = widgets::label(frame1, "Label1", Setup.accountLabel);
        txtNomAccount = widgets::lineBox(frame1, Setup.accountName, Setup.accountLength);
        if (Setup.accountList)
            cmdNominalList =
                widgets::button(frame1, Setup.accountListName, QStringLiteral("..."), Setup.accountTip);
        labAccountName = widgets::panelLabel(frame1, "labAccountName");
        labNomBalance = widgets::panelLabel(frame1, "labNomBalance");
        labNomBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    Label2 = widgets::label(frame1, "Label2", Setup.totalLabel);
    txtTotal = widgets::lineBox(frame1, "txtTotal", Setup.totalLength);
    txtTotal->setAlignment(Qt::AlignRight);
    if (money && Setup.payee)
        chkOneCheque =
            named<QCheckBox>(frame1, "chkOneCheque", QStringLiteral("Include all entries on one cheque"));
    if (money)
        chkCalculationType =
            named<QCheckBox>(frame1, "chkCalculationType", QStringLiteral("Calculate Gross to Net"));
    DataGrid1 = named<QTableView>(frame1, "DataGrid1");
    DataGrid1->setToolTip(QStringLiteral("Double click a transaction to edit it"));
    Model = new BatchGridModel(Batch, this);
    if (!Setup.columns.isEmpty())
        Model->setColumns(Setup.columns);
    Set_Up_Batch_Grid(DataGrid1, Model);
    DataGrid1->verticalHeader()->setDefaultSectionSize(DataGrid1->fontMetrics().height() + 6);
    // Lets columns become narrower than the style's own minimum when the window is small.
    DataGrid1->horizontalHeader()->setMinimumSectionSize(10);
    cmdUpdateLedgers = widgets::button(frame1, "cmdUpdateLedgers", QStringLiteral("Update &Ledgers"),
                                       QStringLiteral("Update ledgers with transactions"));
    cmdAbandon = widgets::button(frame1, "cmdAbandon", QStringLiteral("&Abandon"),
                                 QStringLiteral("Dont update ledgers and exit"));

    put(frame1, 20, 0, Setup.width - 40, Setup.height - 20);
    if (money) {
        put(Label1, 120, 300, 2500, 285);
        // A supplier's six characters need a wider box than a nominal code's four.
        const int wider = Setup.accountLength > 4 ? 300 : 0;
        put(txtNomAccount, 2650, 270, 700 + wider);
        if (cmdNominalList)
            put(cmdNominalList, 3370 + wider, 270, 300);
        put(labAccountName, 3800 + wider, 270, 3400 - wider);
        put(labNomBalance, 7300, 270, 1800);
        put(chkCalculationType, 4100, 630, 2900);
        if (chkOneCheque)
            put(chkOneCheque, 7100, 630, 3200);
    }
    put(Label2, 120, 660, 1500, 285);
    put(txtTotal, 2650, 630, 1300);
    put(DataGrid1, 120, 1020, Setup.width - 280, Setup.height - 20 - Setup.gridDistance);
    // Both buttons are measured from the right edge of the frame, which is Setup.width - 40 wide.
    // This one starts 3615 from the edge and ends 1915 from it, the next starts at 1815, which
    // leaves a gap of 100 between them and 115 at the edge.
    put(cmdUpdateLedgers, Setup.width - 40 - 3615, Setup.height - 20 - 495, 1700, 375);
    put(cmdAbandon, Setup.width - 40 - 1815, Setup.height - 20 - 495, 1700, 375);
}

void BatchWindow::buildEntryFrame()
{
    using widgets::button;
    using widgets::label;
    using widgets::lineBox;
    Frame2 = widgets::named<QGroupBox>(frame1, "Frame2", QStringLiteral("Transaction Details"));
    QWidget *f = Frame2;
    // Without money entry the frame holds just the status label and the buttons. It starts
    // entryFrameDistance above the batch frame's bottom and is 530 shorter than that, so it ends
    // 530 from the bottom, clear of the main buttons, which begin at 495.
    if (!Setup.moneyEntry) {
        labTransStatus = label(f, "labTransStatus");
        buildEntryButtons();
        put(Frame2, 120, Setup.height - 20 - Setup.entryFrameDistance, Setup.width - 280,
            Setup.entryFrameDistance - 530);
        return;
    }
    Label3 = label(f, "Label3", Setup.entryAccountCaption);
    txtTrans = lineBox(f, "txtTrans", Setup.entryAccountLength);
    if (Setup.entryAccountList)
        cmdMatterList = button(f, Setup.entryAccountListName, QStringLiteral("..."),
                               QStringLiteral("Select ") + Setup.entryAccountCaption.toLower());
    labDate = label(f, "labDate", QStringLiteral("Date"));
    txtTransDate = lineBox(f, "txtTransDate", 10);
    cmdTransDate = button(f, "cmdTransDate", QStringLiteral("..."), QStringLiteral("Select date"));
    labRef = label(f, "labRef", QStringLiteral("Reference"));
    txtTransRef = lineBox(f, "txtTransRef", 10);
    labDetails = label(f, "labDetails", QStringLiteral("Details"));
    txtTransDetails = lineBox(f, "txtTransDetails", 40);
    widgets::selectOnEntry(txtTransDetails);
    cmdQuickDes = button(f, "cmdQuickDes", QStringLiteral("..."), Setup.quickTip);
    if (Setup.supplier) {
        chkTPP = widgets::named<QCheckBox>(f, "chkTPP", QStringLiteral("TPP"));
        chkTPP->setToolTip(QStringLiteral("Payment to third party?"));
        txtSupplier = lineBox(f, "txtSupplier", 6);
    }
    if (Setup.payee) {
        labPayee = label(f, "labPayee", QStringLiteral("Payee"));
        txtPayee = lineBox(f, "txtPayee", 40);
    }
    labAmount = label(f, "labAmount", QStringLiteral("Gross"));
    txtTransGross = lineBox(f, "txtTransGross", 12);
    txtTransGross->setAlignment(Qt::AlignRight);
    if (Setup.converter)
        cmdConvert = button(f, "cmdConvert", QStringLiteral("C"), QStringLiteral("Enter Alternate Currency"));
    labVatCode = label(f, "labVatCode", QStringLiteral("VAT Code"));
    txtVatCode = lineBox(f, "txtVatCode", 2);
    cmdVatList = button(f, "cmdVatList", QStringLiteral("..."), QStringLiteral("Select VAT rate"));
    Label8 = label(f, "Label8", QStringLiteral("Vat"));
    txtTransVat = lineBox(f, "txtTransVat", 12);
    txtTransVat->setAlignment(Qt::AlignRight);
    labTotal = label(f, "labTotal", QStringLiteral("Net"));
    labTransNet = widgets::panelLabel(f, "labTransNet");
    labTransNet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labTransStatus = label(f, "labTransStatus");
    labMatDetails = widgets::panelLabel(f, "labMatDetails");
    labMatDetails->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labMatDetails->setWordWrap(true);
    labBalType = label(f, "labBalType");
    labMatBalance = widgets::panelLabel(f, "labMatBalance");
    labMatBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    buildEntryButtons();
    // After the frame's own children: the lists are opened by the folders above.
    if (Setup.supplier)
        cmdCreditorList =
            button(f, "cmdCreditorList", QStringLiteral("..."), QStringLiteral("Supplier list"));
    if (Setup.payee)
        cmdPayee = button(f, "cmdPayee", QStringLiteral("..."), QStringLiteral("Payee List"));

    // The same clearance as in a window without money entry: 3090 up and 2560 high leaves 530
    // below.
    put(Frame2, 120, Setup.height - 20 - 3090, Setup.width - 280, 2560);
    put(Label3, 120, 300, 900, 285);
    put(txtTrans, 1050, 270, 1250);
    if (cmdMatterList)
        put(cmdMatterList, 2310, 270, 300);
    put(labDate, 2750, 300, 500, 285);
    put(txtTransDate, 3300, 270, 1250);
    put(cmdTransDate, 4560, 270, 300);
    put(labRef, 4950, 300, 1050, 285);
    put(txtTransRef, 6050, 270, 1600);
    put(labTransStatus, 8000, 300, 2100, 285);
    put(labDetails, 120, 690, 900, 285);
    put(txtTransDetails, 1050, 660, 4450);
    put(cmdQuickDes, 5510, 660, 300);
    // Three lines: the client's name and a description wrapped over two, down to the amounts' row.
    put(labMatDetails, 8000, 660, 2100, 770);
    if (Setup.payee) {
        put(labPayee, 120, 1080, 900, 285);
        put(txtPayee, 1050, 1050, 4450);
        put(cmdPayee, 5510, 1050, 300);
    }
    if (Setup.supplier) {
        put(chkTPP, 5950, 1050, 750);
        put(txtSupplier, 6700, 1050, 900);
        put(cmdCreditorList, 7610, 1050, 300);
    }
    put(labAmount, 120, 1470, 900, 285);
    put(txtTransGross, 1050, 1440, 1260);
    if (cmdConvert)
        put(cmdConvert, 2310, 1440, 300);
    put(labVatCode, 2750, 1470, 900, 285);
    put(txtVatCode, 3700, 1440, 450);
    put(cmdVatList, 4160, 1440, 300);
    put(Label8, 4600, 1470, 400, 285);
    put(txtTransVat, 5050, 1440, 1300);
    put(labTotal, 6400, 1470, 550, 285);
    put(labTransNet, 6950, 1440, 1000);
    put(labBalType, 8000, 1470, 2100, 285);
    put(labMatBalance, 8000, 1800, 2100);
}

// Shared by both kinds of window. Frame2 must exist by now, and the buttons take their place in
// it.
void BatchWindow::buildEntryButtons()
{
    using widgets::button;
    QWidget *f = Frame2;
    cmdInsert = button(f, "cmdInsert", QStringLiteral("&Insert"), QStringLiteral("Add details to batch"));
    cmdUpdate =
        button(f, "cmdUpdate", QStringLiteral("&Update"), QStringLiteral("Update transactions details"));
    cmdClear = button(f, "cmdClear", QStringLiteral("&Clear"), QStringLiteral("Clear transaction details"));
    cmdDelete =
        button(f, "cmdDelete", QStringLiteral("&Delete"), QStringLiteral("Remove transaction from batch"));
    put(cmdInsert, 1050, 1980, 1100, 375);
    put(cmdUpdate, 2250, 1980, 1100, 375);
    put(cmdClear, 3450, 1980, 1100, 375);
    put(cmdDelete, 4650, 1980, 1100, 375);
}

void BatchWindow::connectHandlers()
{
    widgets::filterKeys(txtTotal, widgets::KeyFilter::CurrencyOnly);
    ui::ValidationModel *model = validation();
    model->setCheck(txtTotal, [this] { return totalCheck(); });
    // Abandon and Clear must work while the focused box holds something its check would refuse;
    // otherwise the user would have to correct an entry in order to throw it away.
    ui::setCausesValidation(cmdAbandon, false);
    ui::setCausesValidation(cmdClear, false);
    on(model, &ui::ValidationModel::gotFocus, &BatchWindow::gotFocus);
    on(cmdInsert, &QPushButton::clicked, &BatchWindow::cmdInsert_Click);
    on(cmdUpdate, &QPushButton::clicked, &BatchWindow::cmdUpdate_Click);
    on(cmdClear, &QPushButton::clicked, &BatchWindow::cmdClear_Click);
    on(cmdDelete, &QPushButton::clicked, &BatchWindow::cmdDelete_Click);
    on(cmdUpdateLedgers, &QPushButton::clicked, &BatchWindow::cmdUpdateLedgers_Click);
    on(cmdAbandon, &QPushButton::clicked, &BatchWindow::cmdAbandon_Click);
    on(DataGrid1, &QTableView::doubleClicked, [this] { DataGrid1_DblClick(); });
    if (Setup.moneyEntry)
        connectMoneyHandlers();
}

void BatchWindow::connectMoneyHandlers()
{
    using widgets::filterKeys;
    using widgets::KeyFilter;
    // Accounts with letters in their codes have them made capitals; the others take digits.
    filterKeys(txtNomAccount, Setup.accountCaps ? KeyFilter::MakeCapsCapsOnly : KeyFilter::NumberOnly);
    filterKeys(txtTransDate, KeyFilter::DateOnly);
    filterKeys(txtTransGross, KeyFilter::CurrencyOnly);
    filterKeys(txtTransVat, KeyFilter::CurrencyOnly);
    filterKeys(txtVatCode, KeyFilter::NumberOnly);
    if (txtSupplier)
        filterKeys(txtSupplier, KeyFilter::MakeCapsCapsOnly);
    // The entry's account: quotes dropped, letters made capitals.
    widgets::onKeyPress(txtTrans, this, [](int &key) {
        // A key set to 0 is dropped, so a quote does not reach the box.
        if (key == '\'')
            key = 0;
        else
            widgets::KeyPress::shared().MakeCaps(key);
    });

    ui::ValidationModel *model = validation();
    model->setCheck(txtNomAccount, [this] { return txtNomAccount_Validate(); });
    model->setCheck(txtTrans, [this] { return txtTrans_Validate(); });
    model->setCheck(txtTransDate, [this] { return txtTransDate_Validate(); });
    model->setCheck(txtTransGross, [this] { return txtTransGross_Validate(); });
    model->setCheck(txtVatCode, [this] { return txtVatCode_Validate(); });
    model->setCheck(txtTransVat, [this] { return txtTransVat_Validate(); });
    if (txtSupplier)
        model->setCheck(txtSupplier, [this] { return txtSupplier_Validate(); });
    if (cmdNominalList)
        model->attachPicker(txtNomAccount, cmdNominalList);
    if (cmdMatterList)
        model->attachPicker(txtTrans, cmdMatterList);
    model->attachPicker(txtTransDate, cmdTransDate);
    if (cmdCreditorList)
        model->attachPicker(txtSupplier, cmdCreditorList);
    // The payee and converter buttons exist in some setups only, hence the test.
    for (QPushButton *b : {cmdVatList, cmdPayee, cmdConvert})
        if (b)
            noTabStop(b);

    // The Tab order is collected from the controls this setup has built, then linked pair by pair
    // from the front; setTabOrder places its second widget after its first, so the pairs have to
    // run in that order.
    QList<QWidget *> order{txtNomAccount};
    if (chkOneCheque)
        order << chkOneCheque;
    order << chkCalculationType << txtTotal << txtTrans << txtTransDate << txtTransRef << txtTransDetails
          << cmdQuickDes;
    if (chkTPP)
        order << chkTPP << txtSupplier;
    if (txtPayee)
        order << txtPayee;
    order << txtTransGross << txtVatCode << txtTransVat << cmdInsert << cmdUpdate << cmdClear << cmdDelete
          << cmdUpdateLedgers << cmdAbandon << DataGrid1;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    ui::onChange(txtNomAccount, this, [this] { Account_Check(); });
    // The panel runs as the code is typed, so name and balance appear with its last character. It
    // also runs when the panel itself empties the box for a matter that is not open, which clears
    // the labels again.
    ui::onChange(txtTrans, this,
                 [this] { Setup.entryPanel(txtTrans, labMatDetails, labMatBalance, labBalType); });
    on(chkCalculationType, &QCheckBox::clicked, &BatchWindow::chkCalculationType_Click);
    if (chkOneCheque)
        on(chkOneCheque, &QCheckBox::clicked, &BatchWindow::chkOneCheque_Click);
    if (chkTPP)
        on(chkTPP, &QCheckBox::clicked, &BatchWindow::chkTPP_Click);
    on(cmdTransDate, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtTransDate); });
    on(cmdQuickDes, &QPushButton::clicked, [this] { frmQuickList::open(txtTransDetails, Setup.quickCode); });
    on(cmdVatList, &QPushButton::clicked, [this] { widgets::frmVatList::open(txtVatCode); });
    if (cmdNominalList)
        on(cmdNominalList, &QPushButton::clicked, [this] { Setup.accountList(txtNomAccount); });
    // The opener is read from the setup at the click, so the one given later to setEntryAccount is
    // used without connecting again. The button itself exists only if there was a list at
    // construction.
    if (cmdMatterList)
        on(cmdMatterList, &QPushButton::clicked, [this] { Setup.entryAccountList(txtTrans); });
    if (cmdPayee)
        on(cmdPayee, &QPushButton::clicked, [this] {
            // The button comes with the payee box whether or not a list was supplied; without one
            // the click does nothing.
            if (Setup.payeeList)
                Setup.payeeList(txtPayee);
        });
    if (cmdCreditorList)
        on(cmdCreditorList, &QPushButton::clicked, [this] {
            if (Setup.supplierList)
                Setup.supplierList(txtSupplier);
        });
    if (cmdConvert)
        on(cmdConvert, &QPushButton::clicked, &BatchWindow::cmdConvert_Click);
}

bool BatchWindow::mayPost() const
{
    // Setup.right points to a member of the user's rights, so one class serves windows with
    // different rights. It is read again at each call: on loading, and once more before the
    // ledgers are updated.
    return Posting_Allowed(common::UserRights.*Setup.right);
}

bool BatchWindow::Form_Load()
{
    // A user without the right is turned away before the batch is opened or anything is shown.
    if (!mayPost())
        return false;
    if (common::FontSize > 0)
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    resize(widgets::pixelsFromTwipsX(this, Setup.width), widgets::pixelsFromTwipsY(this, Setup.height));
    setWindowTitle(Setup.caption);
    if (Label3)
        Label3->setText(Setup.entryAccountCaption);
    Model->setAccountCaption(Setup.entryAccountCaption);
    // The batch has to be open before the grid is refreshed, because refreshing looks at its rows
    // to decide whether the account box may be changed.
    Open_Batch(Batch, kBatchSize);
    refreshGrid();
    DefaultDetails = Setup.defaultDetails;
    LastDate = platform::os::today();
    // setChecked does not send `clicked`, so the toggle handler does not run; GrossMode is set by
    // hand below to agree with the box.
    if (chkCalculationType)
        chkCalculationType->setChecked(true);
    OneCheque = false;
    GrossMode = true;
    InsertAllowed = true;
    if (Setup.payee) {
        // With cheque printing off, the payee and one-cheque controls are hidden but still exist,
        // so code that reads them needs no further test.
        const bool printing = common::ChequePrintingOn;
        for (QWidget *w : std::initializer_list<QWidget *>{labPayee, txtPayee, cmdPayee, chkOneCheque})
            w->setVisible(printing);
        chkOneCheque->setChecked(false);
    }
    if (txtSupplier) {
        // The supplier opens when "TPP" is ticked.
        txtSupplier->setEnabled(false);
        cmdCreditorList->setEnabled(false);
    }
    // Without VAT the code, rate and net fields disappear, and clearEntry gives the entry VAT code
    // 0.
    if (!Setup.vat) {
        for (QWidget *w :
             std::initializer_list<QWidget *>{chkCalculationType, labVatCode, txtVatCode, cmdVatList, Label8,
                                              txtTransVat, labTotal, labTransNet})
            w->hide();
        if (!Setup.amountCaption.isEmpty())
            labAmount->setText(Setup.amountCaption);
    }
    // Comes after DefaultDetails, LastDate and OneCheque are set, since clearing writes the first
    // two into the boxes and goes by the third.
    cmdClear_Click();
    Set_Entry_Buttons(NewEntry);
    if (txtNomAccount)
        txtNomAccount->setFocus(Qt::OtherFocusReason);
    return true;
}

void BatchWindow::Form_QueryUnload(bool &cancel, ui::UnloadMode)
{
    // A program that is quitting is not held up by a question, and an empty batch has nothing to
    // lose.
    if (common::QuitRequested || !Batch_First_Row_Used(Batch))
        return;
    if (Keep_Batch_Entries(*this))
        cancel = true;
}

void BatchWindow::Form_Unload()
{
    if (Setup.place)
        widgets::Save_Window_Place(*this, *Setup.place);
    Batch.clear();
}

void BatchWindow::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    // The resize in Form_Load and others before loading is complete are passed over.
    if (isLoaded())
        fitFrames();
}

void BatchWindow::fitFrames()
{
    widgets::Resize_Batch_Window(*this, Setup.width, Setup.height, Setup.entryFrameDistance, *DataGrid1,
                                 Setup.gridDistance,
                                 Setup.columnShares.isEmpty() ? widgets::batchShares() : Setup.columnShares);
    // The entry frame spans the batch frame as the grid does.
    Frame2->resize(DataGrid1->width(), Frame2->height());
}

void BatchWindow::setCaptionSuffix(const QString &suffix)
{
    setWindowTitle(Setup.caption + suffix);
}

// The first step of an account check: what was shown of the last account goes, including a remark
// in the window's title. The result is empty for a code that does not have four characters, so a
// caller can stop there without a query.
QString BatchWindow::accountCodeTyped()
{
    setCaptionSuffix({});
    labAccountName->clear();
    labNomBalance->clear();
    const QString code = txtNomAccount->text();
    return code.size() == 4 ? code : QString();
}

// Returns false so that a check can beep, put the reason in the title and refuse in a single
// return statement.
bool BatchWindow::refuseAccount(const QString &suffix)
{
    platform::ui::Beep();
    setCaptionSuffix(suffix);
    return false;
}

platform::db::Recordset BatchWindow::openNominalAccount(const QString &code)
{
    // Closed accounts are left out by the query, so to the caller a closed account looks the same
    // as one that does not exist.
    return common::DataConnection.query(
        QStringLiteral("SELECT Code,Description,Balance FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE "
                       "NOCASE AND Status <> ?"),
        {code, QStringLiteral("C")});
}

void BatchWindow::lockVat(bool locked)
{
    // Locking also sets code 1 and a VAT amount of 0.00, so figures typed earlier do not go into
    // the entry unseen. Unlocking leaves the values as they are.
    if (locked) {
        txtVatCode->setText(QStringLiteral("1"));
        txtTransVat->setText(kAmount);
    }
    txtVatCode->setEnabled(!locked);
    txtTransVat->setEnabled(!locked);
    cmdVatList->setEnabled(!locked);
}

// Changes the kind of account the entries are posted to. The length is more than a limit on
// typing: it also chooses which balance is refreshed, what checkEntry accepts and the noun in the
// "does not exist" message, so it has to agree with the panel and the picker.
void BatchWindow::setEntryAccount(int length, const QString &caption, EntryPanel panel, PickerOpener picker)
{
    Setup.entryAccountLength = length;
    Setup.entryAccountCaption = caption;
    Setup.entryPanel = std::move(panel);
    Setup.entryAccountList = std::move(picker);
    // Emptied after the new panel is in place, so the change is handled by that panel, and a code
    // of the old kind does not remain.
    txtTrans->clear();
    txtTrans->setMaxLength(length);
    Label3->setText(caption);
    Model->setAccountCaption(caption);
    if (cmdMatterList)
        cmdMatterList->setToolTip(QStringLiteral("Select ") + caption.toLower());
    refreshGrid();
}

void BatchWindow::fixAccount()
{
    if (!txtNomAccount)
        return;
    // Where the setup ties the account to the rows, it is closed to change while the batch holds
    // one, and opens again when the last is gone. refreshGrid calls this, so it follows each
    // change of the batch.
    const bool open = !Setup.accountFixedWithRows || !Batch_Any_Row_Used(Batch);
    txtNomAccount->setEnabled(open);
    if (cmdNominalList)
        cmdNominalList->setEnabled(open);
}

void BatchWindow::removeVatRows()
{
    Remove_Vat_Rows(Batch);
    // Removing rows can make room in a full batch.
    InsertAllowed = Batch.firstFreeRow() >= 0;
    refreshGrid();
}

void BatchWindow::gotFocus(QWidget *control)
{
    if (control == entryAccountBox())
        Set_Entry_Buttons(NewEntry);
    if (!Setup.moneyEntry)
        return;
    // The text is selected so that typing replaces it; payee and supplier are left out, so there
    // the cursor stays where it is for a correction.
    if (auto *box = qobject_cast<QLineEdit *>(control); box && box != txtPayee && box != txtSupplier)
        box->selectAll();
}

bool BatchWindow::txtNomAccount_Validate()
{
    if (Account_Check())
        return true;
    // Setups that want a message for a refused account give a handler; without one the box just
    // keeps the focus.
    if (Setup.accountRefused)
        Setup.accountRefused(txtNomAccount);
    return false;
}

bool BatchWindow::txtTrans_Validate()
{
    if (Setup.entryPanel(txtTrans, labMatDetails, labMatBalance, labBalType))
        return true;
    // The setup's own wording comes first. Otherwise the noun follows from the code length: 4 is a
    // nominal account, 6 a supplier, and other lengths use the program's word for a matter.
    if (Setup.entryRefused)
        Setup.entryRefused(txtTrans);
    else
        Refuse_Unknown(txtTrans, Setup.entryAccountLength == 4   ? QStringLiteral("Nominal account")
                                 : Setup.entryAccountLength == 6 ? QStringLiteral("Supplier")
                                                                 : common::MatterTerm);
    return false;
}

bool BatchWindow::txtTransDate_Validate()
{
    // DateChecked goes on to Check_Batch_Entry when the entry is stored, and cmdClear_Click sets
    // it back, so each new entry starts with its date unchecked.
    return widgets::Accept_Entry_Date(txtTransDate, LastDate, DateChecked);
}

// The label shows the amount that is not typed. With 120.00 typed as gross and VAT of 20.00 it
// shows 100.00; with 100.00 typed as net it shows 120.00. Text that cannot be read counts as zero.
void BatchWindow::workOutLabel()
{
    const Currency amount = rt::CCurOrZero(txtTransGross->text());
    const Currency vat = rt::CCurOrZero(txtTransVat->text());
    labTransNet->setText(shown(GrossMode ? amount - vat : amount + vat));
}

bool BatchWindow::txtTransGross_Validate()
{
    if (!rt::IsNumeric(txtTransGross->text()))
        return false;
    txtTransGross->setText(shown(rt::CCur(txtTransGross->text())));
    workOutLabel();
    return true;
}

bool BatchWindow::txtTransVat_Validate()
{
    // An emptied VAT box means no VAT and is filled with 0.00 before the number test, so it does
    // not hold the focus.
    if (txtTransVat->text().isEmpty())
        txtTransVat->setText(kAmount);
    if (!rt::IsNumeric(txtTransVat->text()))
        return false;
    txtTransVat->setText(shown(rt::CCur(txtTransVat->text())));
    workOutLabel();
    return true;
}

bool BatchWindow::txtVatCode_Validate()
{
    if (!rt::IsNumeric(txtVatCode->text()))
        txtVatCode->setText(QStringLiteral("1"));
    // Rounded to a whole code: 2.5 becomes 3. The rounded code is written back before the range
    // test, so a refused one such as 16 stays visible in the box.
    const int code = static_cast<int>(std::lround(rt::CDbl(txtVatCode->text())));
    txtVatCode->setText(QString::number(code));
    if (code < 1 || code > 15)
        return false;
    // A code in range may still be without a rate; this is the one refusal here that is explained
    // in a message.
    if (!Vat_Code_Has_Rate(txtVatCode->text())) {
        MsgBox(QStringLiteral("VAT code ") + txtVatCode->text() + QStringLiteral(" has no rate."),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning!"));
        return false;
    }
    const Currency vat = Get_Vat_Rate(rt::CCurOrZero(txtTransGross->text()), txtVatCode->text(),
                                      chkCalculationType->isChecked() ? AmountIs::Gross : AmountIs::Net);
    // Replaces a VAT amount typed earlier. The label beside it follows when the VAT box is left,
    // or at the latest in checkEntry.
    txtTransVat->setText(shown(vat));
    return true;
}

bool BatchWindow::totalCheck()
{
    // The total does not hold the focus: what is not a number becomes 0.00.
    txtTotal->setText(rt::IsNumeric(txtTotal->text()) ? shown(rt::CCur(txtTotal->text())) : kAmount);
    return true;
}

bool BatchWindow::txtSupplier_Validate()
{
    const QString code = txtSupplier->text();
    if (code.isEmpty())
        return true;
    if (code.size() != 6)
        return false;
    const platform::db::Recordset found = common::DataConnection.query(
        QStringLiteral(
            "SELECT Reference,Name FROM Creditors WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
        {code});
    if (found.eof())
        return false;
    // The supplier's name becomes the payee, except where the payee box is hidden or locked
    // because one cheque covers the batch.
    if (txtPayee && txtPayee->isVisible() && txtPayee->isEnabled())
        txtPayee->setText(found.value(QStringLiteral("Name")).toString());
    return true;
}

void BatchWindow::chkCalculationType_Click()
{
    // Captions and amounts go to Toggle_Gross_Net together and are taken back together, so the
    // words beside the boxes agree with what the boxes hold. GrossMode is part of the same
    // exchange.
    GrossNetEntry entry{GrossMode, labAmount->text(), labTotal->text(), txtTransGross->text(),
                        labTransNet->text()};
    Toggle_Gross_Net(chkCalculationType->isChecked(), entry);
    GrossMode = entry.grossEntry;
    labAmount->setText(entry.typedCaption);
    labTotal->setText(entry.computedCaption);
    txtTransGross->setText(entry.typedText);
    labTransNet->setText(entry.computedText);
}

void BatchWindow::chkOneCheque_Click()
{
    OneCheque = chkOneCheque->isChecked();
}

void BatchWindow::chkTPP_Click()
{
    const bool on = chkTPP->isChecked();
    txtSupplier->setEnabled(on);
    cmdCreditorList->setEnabled(on);
    // Without the tick no supplier may remain, as saveEntry stores whatever this box holds.
    if (!on)
        txtSupplier->clear();
}

// Must run before overdrawAllowed and saveEntry: both read EntryGross and EntryNet, which are set
// here. The label is worked out again first, because the amount or the VAT may have changed since
// it was last written.
bool BatchWindow::checkEntry()
{
    workOutLabel();
    // In gross mode the typed box is the gross and the label the net, in net mode the reverse;
    // from here on the code need not know which was typed.
    EntryGross = GrossMode ? txtTransGross->text() : labTransNet->text();
    EntryNet = GrossMode ? labTransNet->text() : txtTransGross->text();
    return Check_Batch_Entry(Setup.entryAccountLength, txtTrans->text(), txtTransDate->text(), EntryGross,
                             EntryNet, DateChecked);
}

bool BatchWindow::overdrawAllowed(int entryNumber)
{
    const std::optional<Side> side = overdrawSide();
    // A window without a side to check lets the entry through unasked. entryNumber is 0 for a new
    // entry and the entry's own number when a stored one is being changed.
    return !side ||
           Check_Overdraw_Warning(txtTrans->text(), rt::CCur(EntryGross), *side, &Batch, entryNumber);
}

// Writes to the row the batch stands on, so callers move it first: to the first free row for an
// insert, to the entry's own row for an update. Boxes that this setup did not build give empty
// texts.
void BatchWindow::saveEntry()
{
    BatchRow entry;
    entry.Matter = txtTrans->text();
    entry.Date = rt::parseDate(txtTransDate->text()).value_or(QDate());
    entry.Details = txtTransDetails->text();
    entry.Reference = txtTransRef->text();
    entry.Gross = rt::CCur(EntryGross);
    entry.Net = rt::CCur(EntryNet);
    entry.Vat = rt::CCurOrZero(txtTransVat->text());
    entry.VatCode = txtVatCode->text();
    entry.Payee = txtPayee ? txtPayee->text() : QString();
    entry.SuppCode = txtSupplier ? txtSupplier->text() : QString();
    Save_Batch_Row(Batch, entry, kBatchSize);
    Quick_Description(Setup.quickCode, txtTransDetails->text());
}

// With one cheque for the batch, reference, date and payee belong to the cheque. They are closed
// after the first entry, so that the rows cannot differ in them.
void BatchWindow::lockHeader(bool locked)
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{txtTransRef, txtTransDate, cmdTransDate, txtPayee, cmdPayee})
        if (w)
            w->setEnabled(!locked);
}

void BatchWindow::Form_Activate()
{
    // Done at the first activation only; repeating it would connect the boxes again each time the
    // window comes to the front. Follow_Accounts is called once by hand for codes that were typed
    // before the connection.
    if (!notices_) {
        notices_ = widgets::followChanges(*this, [this] { Refresh_Balances(); });
        for (QLineEdit *box : {txtNomAccount, txtTrans})
            if (box)
                connect(box, &QLineEdit::textChanged, this, &BatchWindow::Follow_Accounts);
        Follow_Accounts();
    }
    notices_->watch(common::DataConnection);
    Refresh_Balances();
}

void BatchWindow::Follow_Accounts()
{
    using platform::db::ChangeKind;
    const ChangeKind kinds[] = {ChangeKind::Matter, ChangeKind::Account, ChangeKind::Supplier};
    // The earlier codes are dropped first, otherwise the window would go on following accounts it
    // no longer shows.
    for (const ChangeKind kind : kinds)
        notices_->forget(kind);
    // A box's kind follows the batch; a code of the wrong kind names nothing the data holds.
    for (const QLineEdit *box : {txtNomAccount, txtTrans})
        if (box && !box->text().trimmed().isEmpty())
            for (const ChangeKind kind : kinds)
                notices_->follow(kind, box->text());
}

void BatchWindow::Refresh_Balances()
{
    if (txtNomAccount) {
        // The header box may hold a nominal code or a supplier reference. Both refreshes are
        // called, and the length each of them demands lets at most one act.
        Refresh_Nominal_Balance(txtNomAccount, labNomBalance, AccountBalanceFormat);
        Refresh_Supplier_Balance(txtNomAccount, labNomBalance);
    }
    switch (Setup.entryAccountLength) {
    case 9:
        Refresh_Matter_Balances(txtTrans, labMatBalance, labBalType);
        break;
    case 6:
        Refresh_Supplier_Balance(txtTrans, labMatBalance);
        break;
    case 4:
        Refresh_Nominal_Balance(txtTrans, labMatBalance);
        break;
    default:
        break;
    }
}

void BatchWindow::cmdInsert_Click()
{
    // The entry's checks and questions go by the balances as they stand now.
    Refresh_Balances();
    if (!checkEntry() || !overdrawAllowed(0))
        return;
    // A full batch gives a negative row and the entry is not stored; what was typed stays in the
    // boxes.
    const int free = Batch.firstFreeRow();
    if (free < 0)
        return;
    Batch.moveTo(free);
    saveEntry();
    // Copied before the boxes are cleared, as the next entry starts from its account and
    // reference.
    const BatchRow stored = Batch.current();
    // Gross or net entry and the single cheque hold for the batch as a whole, so neither can be
    // switched once a row exists.
    if (chkCalculationType)
        chkCalculationType->setEnabled(false);
    if (chkOneCheque)
        chkOneCheque->setEnabled(false);
    // The last row has just been filled, so Insert is closed until a row is freed.
    if (stored.EntryNumber == kBatchSize)
        InsertAllowed = false;
    if (OneCheque)
        lockHeader(true);
    cmdClear_Click();
    // Follows the clearing, which would otherwise wipe the account and the reference put in here.
    startNextEntry(stored);
    refreshGrid();
    entryAccountBox()->setFocus(Qt::OtherFocusReason);
    Set_Entry_Buttons(NewEntry);
}

void BatchWindow::startNextEntry(const BatchRow &stored)
{
    // The next reference: a numeric one is followed by the next number (the same with one cheque).
    const QString &reference = stored.Reference;
    double next = 0;
    if (Setup.nextReference && rt::IsNumeric(reference)) {
        // Reference 100234 is followed by 100235, or by 100234 again with one cheque. A fraction
        // is cut off first, so 12.7 leads to 13, and 9999999999 leads back to 1. A reference that
        // is not a number leaves `next` at 0, and the box stays as the clearing left it.
        next = std::floor(rt::CDbl(reference));
        if (!OneCheque)
            next += 1;
        if (next > double(kLastReference))
            next = 1;
    }
    txtTrans->setText(stored.Matter);
    if (next > 0)
        txtTransRef->setText(QString::number(static_cast<qint64>(next)));
}

// Also the common last step of loading, inserting, updating, deleting and posting. It sets
// NewEntry but does not touch the buttons, so code that was editing calls Set_Entry_Buttons
// afterwards.
void BatchWindow::cmdClear_Click()
{
    clearEntry();
    NewEntry = true;
    DateChecked = false;
}

QLineEdit *BatchWindow::entryAccountBox() const
{
    return txtTrans;
}

QString BatchWindow::pendingAmount() const
{
    // The computed amount stands for an entry typed but not yet inserted; clearing sets it to
    // 0.00. Update Ledgers has it checked so that such an entry is not overlooked.
    return labTransNet->text();
}

Currency BatchWindow::batchTotal()
{
    if (txtTotal->text().isEmpty())
        txtTotal->setText(Setup.emptyTotal);
    return rt::CCurOrZero(txtTotal->text());
}

void BatchWindow::totalOfRowsLeft()
{
    // A zero total means that none was given, and it stays so. Otherwise the total drops with the
    // rows that left: from 300.00 with 100.00 posted to 200.00, so that the next Update Ledgers
    // compares like with like.
    if (rt::CCurOrZero(txtTotal->text()).isZero())
        return;
    txtTotal->setText(shown(Batch_Rows_Total(Batch)));
}

void BatchWindow::clearEntry()
{
    txtTrans->clear();
    // Takes away the yellow of a matter with an undertaking, which would otherwise remain on the
    // empty box.
    txtTrans->setPalette(QApplication::palette(txtTrans));
    txtTransDate->setText(rt::CStr(LastDate));
    txtTransDetails->setText(DefaultDetails);
    // With one cheque, reference and payee are kept for the next entry.
    if (!OneCheque) {
        txtTransRef->clear();
        if (txtPayee)
            txtPayee->clear();
    }
    txtTransGross->setText(kAmount);
    labTransNet->setText(kAmount);
    txtTransVat->setText(kAmount);
    if (txtSupplier)
        txtSupplier->clear();
    labMatDetails->clear();
    // A hidden VAT code is stored as 0. Otherwise the setup may supply the default at each
    // clearing, with code 1 as the fallback.
    if (!Setup.vat)
        txtVatCode->setText(QStringLiteral("0"));
    else
        txtVatCode->setText(Setup.defaultVatCode ? Setup.defaultVatCode() : QStringLiteral("1"));
}

void BatchWindow::DataGrid1_DblClick()
{
    // On success NewEntry has become false, so the last step below switches the buttons to Update
    // and Delete.
    if (!Open_Batch_Row(DataGrid1, Batch, NewEntry))
        return;
    showEntry(Batch.current());
    entryAccountBox()->setFocus(Qt::OtherFocusReason);
    Set_Entry_Buttons(NewEntry);
}

void BatchWindow::showEntry(const BatchRow &row)
{
    txtTrans->setText(row.Matter);
    txtTransDate->setText(rt::CStr(row.Date));
    txtTransDetails->setText(row.Details);
    txtTransRef->setText(row.Reference);
    // The stored row has both amounts; the one matching the present mode goes into the box and the
    // other into the label.
    txtTransGross->setText(shown(GrossMode ? row.Gross : row.Net));
    labTransNet->setText(shown(GrossMode ? row.Net : row.Gross));
    txtTransVat->setText(shown(row.Vat));
    txtVatCode->setText(row.VatCode);
    if (txtPayee && common::ChequePrintingOn)
        txtPayee->setText(row.Payee);
    if (chkTPP) {
        chkTPP->setChecked(!row.SuppCode.isEmpty());
        // setChecked does not send `clicked`, so the handler is called by hand. It comes before
        // the supplier is filled in, because it empties that box when the tick is off.
        chkTPP_Click();
        txtSupplier->setText(row.SuppCode);
    }
    // The first entry leads for a shared cheque, so its reference, date and payee can be edited;
    // on later entries they are locked.
    if (Setup.payee)
        lockHeader(OneCheque && row.EntryNumber != 1);
}

void BatchWindow::cmdUpdate_Click()
{
    Refresh_Balances();
    if (Batch.atEnd() || !checkEntry())
        return;
    const int entry = Batch.current().EntryNumber;
    if (!overdrawAllowed(entry))
        return;
    // Entry numbers count from 1 and rows from 0. The overdraw check was handed the batch, so the
    // row is set again here and not assumed to be where it was.
    Batch.moveTo(entry - 1);
    saveEntry();
    // A change to the first entry of a shared cheque is carried to the other rows. This reads the
    // boxes, so it has to come before they are cleared.
    if (entry == 1 && OneCheque)
        Copy_Batch_Header(Batch, txtTransRef->text(), txtPayee ? txtPayee->text() : QString(),
                          rt::parseDate(txtTransDate->text()).value_or(QDate()));
    DataGrid1->setEnabled(true);
    cmdClear_Click();
    // Editing the first entry had opened the shared fields; they are closed again for the entries
    // that follow.
    if (OneCheque)
        lockHeader(true);
    refreshGrid();
    entryAccountBox()->setFocus(Qt::OtherFocusReason);
    Set_Entry_Buttons(NewEntry);
}

void BatchWindow::cmdDelete_Click()
{
    DataGrid1->setEnabled(true);
    NewEntry = true;
    Delete_Batch_Row(Batch, kBatchSize);
    // The reasons are kept by entry number, and after a deletion a number may stand for a
    // different entry, so they are dropped.
    Model->setReasons({});
    // With the batch empty, the choices that held for all its rows are free again.
    if (!Batch_First_Row_Used(Batch)) {
        if (chkCalculationType)
            chkCalculationType->setEnabled(true);
        if (chkOneCheque)
            chkOneCheque->setEnabled(true);
    } else if (OneCheque) {
        lockHeader(true);
    }
    // A deletion leaves at least one row free, so Insert is allowed even if the batch was full.
    InsertAllowed = true;
    cmdClear_Click();
    refreshGrid();
    entryAccountBox()->setFocus(Qt::OtherFocusReason);
    Set_Entry_Buttons(NewEntry);
}

void BatchWindow::Set_Entry_Buttons(bool newEntry)
{
    Show_Entry_Buttons({cmdInsert, cmdUpdate, cmdClear, cmdDelete, labTransStatus}, Batch, newEntry,
                       InsertAllowed, QStringLiteral("Transaction"));
}

void BatchWindow::cmdUpdateLedgers_Click()
{
    if (!mayPost())
        return;
    Refresh_Balances();
    // The checks run from the batch's total to the entry still in the boxes. If one of them stops
    // the run, the batch and the window are as they were.
    if (Check_Batch_Total(Batch, batchTotal()) != BatchCheck::GoOn)
        return;
    if (!Check_Pending_Entry(pendingAmount()))
        return;
    // Without a posting type nothing is posted and the batch stays as it is.
    if (!PostType)
        return;
    // The grid is closed during the run, so a row cannot be opened for editing while the batch is
    // being posted.
    DataGrid1->setEnabled(false);
    LastResult = postBatch();
    const BatchResult &result = *LastResult;
    // A fatal outcome ends the run at its last row. Nothing further is done with the batch or the
    // window then: no report, and the grid stays disabled.
    const bool ending =
        result.stopped && !result.rows.isEmpty() && result.rows.last().outcome == RowOutcome::Fatal;
    if (ending)
        return;

    // What was not posted stays in the grid with its reason; the batch is whole again for more entries.
    const RowsNotPosted left = Keep_Rows_Not_Posted(Batch, result, kBatchSize);
    Model->setReasons(left.reasons);
    // Posted rows have made room, while a batch from which nothing left may still be full.
    InsertAllowed = Batch.firstFreeRow() >= 0;
    if (!Batch_First_Row_Used(Batch)) {
        if (chkCalculationType)
            chkCalculationType->setEnabled(true);
        if (chkOneCheque)
            chkOneCheque->setEnabled(true);
    }
    DataGrid1->setEnabled(true);
    if (Batch_First_Row_Used(Batch))
        totalOfRowsLeft();
    // Refreshed before the report opens, so the rows left and their reasons are already in the
    // grid behind the message.
    refreshGrid();
    Report_Rows_Not_Posted(result, left);
    // Rows left by a fault keep the window open, asking nothing: they are posted again from here (a row in
    // doubt asks the server first). After a Cancel at a locked table the window closes, asking first.
    const bool closing = Setup.closeWithRowsLeft && !left.faulted && !Batch_Row_In_Doubt(Batch);
    // An empty batch closes the window as well. If rows are left, unloading passes through
    // Form_QueryUnload, which can still cancel it.
    if (closing || !Batch_First_Row_Used(Batch)) {
        unload(ui::UnloadMode::Code);
        return;
    }
    // Staying open with the rows left: a new entry, its account's panel read afresh.
    cmdClear_Click();
    entryAccountBox()->setFocus(Qt::OtherFocusReason);
    Set_Entry_Buttons(NewEntry);
}

void BatchWindow::cmdAbandon_Click()
{
    // Goes through the same unloading as the close button, so a batch with entries is asked about
    // first and cleared only when the window really goes.
    unload(ui::UnloadMode::Code);
}

void BatchWindow::cmdConvert_Click()
{
    frmCurrencyConvert::open(txtTransGross, txtVatCode, txtTransVat, chkCalculationType->isChecked());
}

void BatchWindow::refreshGrid()
{
    // The account box is settled first and the column widths after the reset. batchChanged comes
    // last, so what hangs on it finds the grid already up to date.
    fixAccount();
    Model->refresh();
    if (isLoaded())
        fitFrames();
    batchChanged();
}

} // namespace posting
