/*
 * Shows the ledger lines of one supplier and prints them through the balances report. A change to
 * the account box runs txtAccount_Validate, which looks up the supplier and calls
 * Load_Supplier_Trans_List to fill the list, labels and totals. The grouping box and the refresh
 * button call the same loader, so the account box and the checkbox are its only inputs from the
 * window. The last valid code is kept in CurrentSupplierRef, from which Form_Load starts the
 * window.
 */
#include "suppliers/windows/frmCreditorTrans.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/Validation.h"
#include "posting/windows/frmDrillDown.h"
#include "suppliers/SupplierLedger.h"
#include "suppliers/SupplierRecords.h"
#include "suppliers/windows/SupplierWindows.h"
#include "suppliers/windows/frmCreditorList.h"
#include "suppliers/windows/frmCreditorReports.h"
#include "suppliers/windows/frmSR_SupplierDetails.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>

namespace suppliers {

using platform::runtime::Format;

frmCreditorTrans::frmCreditorTrans()
    : Form(nullptr), txtAccount(widgets::lineBox(this, "txtAccount", 6)),
      cmdAccountList(
          widgets::button(this, "cmdAccountList", QStringLiteral("..."), QStringLiteral("Supplier list"))),
      labAccountName(widgets::panelLabel(this, "labAccountName")),
      labBalance(widgets::panelLabel(this, "labBalance")),
      chkGroupTrans(widgets::named<QCheckBox>(this, "chkGroupTrans", QStringLiteral("Group transactions"))),
      cmdRefresh(widgets::button(this, "cmdRefresh", QStringLiteral("Refresh"),
                                 QStringLiteral("Refresh transactions"))),
      cmdPrint(
          widgets::button(this, "cmdPrint", QStringLiteral("Print"), QStringLiteral("Print transactions"))),
      lsvTransList(widgets::named<QTreeWidget>(this, "lsvTransList")),
      labTotDebit(widgets::panelLabel(this, "labTotDebit")),
      labTotCredit(widgets::panelLabel(this, "labTotCredit"))
{
    setWindowTitle(QStringLiteral("Supplier Transactions"));
    chkGroupTrans->setToolTip(QStringLiteral("Group transactions with same date and ref."));
    lsvTransList->setToolTip(QStringLiteral("Click on a transaction for more detail"));
    lsvTransList->setRootIsDecorated(false);
    lsvTransList->setHeaderLabels(
        {QStringLiteral("Date"), QStringLiteral("Number"), QStringLiteral("Reference"),
         QStringLiteral("Details"), QStringLiteral("Type"), QStringLiteral("Amount"),
         QStringLiteral("Outstanding"), QStringLiteral("Debit"), QStringLiteral("Credit")});
    labTotDebit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labTotCredit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Reference"), this), 0, 0);
    grid->addWidget(txtAccount, 0, 1);
    grid->addWidget(cmdAccountList, 0, 2);
    grid->addWidget(labAccountName, 0, 3);
    grid->addWidget(labBalance, 0, 4);
    grid->addWidget(cmdRefresh, 0, 5);
    grid->addWidget(chkGroupTrans, 0, 6);
    grid->addWidget(cmdPrint, 0, 7);
    grid->addWidget(lsvTransList, 1, 0, 1, 8);
    grid->addWidget(labTotDebit, 2, 6);
    grid->addWidget(labTotCredit, 2, 7);
    grid->setColumnStretch(3, 1);

    makeSupplierBox(txtAccount, cmdAccountList);
    // The same routine is the box's validation check and its reaction to each text change, so a
    // code put in by the supplier list or by Form_Load loads the ledger without further calls.
    validation()->setCheck(txtAccount, [this] { return txtAccount_Validate(); });
    validation()->attachPicker(txtAccount, cmdAccountList);
    on(txtAccount, &QLineEdit::textChanged, [this] { txtAccount_Validate(); });
    on(cmdAccountList, &QPushButton::clicked, [this] { frmCreditorList::open(txtAccount); });
    on(chkGroupTrans, &QCheckBox::clicked, [this] {
        setColumnWidths();
        Load_Supplier_Trans_List();
    });
    on(cmdRefresh, &QPushButton::clicked, [this] {
        Load_Supplier_Trans_List();
        if (lsvTransList->topLevelItemCount() > 0)
            lsvTransList->scrollToItem(lsvTransList->topLevelItem(lsvTransList->topLevelItemCount() - 1));
    });
    on(cmdPrint, &QPushButton::clicked, &frmCreditorTrans::cmdPrint_Click);
    // The drill-down is given the cell texts by column index: number, date, reference, details and
    // type. Moving a column means changing these indexes, the heading list, the cells built in the
    // loader and the share tables together.
    on(lsvTransList, &QTreeWidget::itemClicked, [this](QTreeWidgetItem *item) {
        if (item)
            posting::frmDrillDown::open(this, item->text(1), item->text(0), item->text(2), item->text(3),
                                        item->text(4), QCursor::pos());
    });
}

QSize frmCreditorTrans::sizeHint() const
{
    return {widgets::pixelsFromTwipsX(this, 12000), widgets::pixelsFromTwipsY(this, 5000)};
}

// Refuses users who may neither update nor view supplier records. Filling the account box comes
// last because it triggers the lookup and the loading of the list, which then finds the font and
// window size in place.
bool frmCreditorTrans::Form_Load()
{
    if (refuseWithoutRight(common::UserRights.SupUpdateRec || common::UserRights.SupViewRec))
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    setMinimumWidth(sizeHint().width());
    resize(sizeHint());
    setColumnWidths();
    if (!common::CurrentSupplierRef.isEmpty())
        txtAccount->setText(common::CurrentSupplierRef);
    return true;
}

void frmCreditorTrans::Form_Unload()
{
    // The supplier list opens this window with the same CreditorTransPlace, so the saved place is
    // used the next time.
    widgets::Save_Window_Place(*this, common::CreditorTransPlace);
}

void frmCreditorTrans::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    // Before loading has finished or while minimised, the list has no useful width to share out.
    if (isLoaded() && !isMinimized())
        setColumnWidths();
}

// Shares the list's width among the nine columns by percentage; each table adds up to 100. The
// group amount, column 5, has a share of 0 when grouping is off and is hidden, and its room comes
// mainly from Details.
void frmCreditorTrans::setColumnWidths()
{
    static const int plain[9] = {12, 10, 9, 26, 7, 0, 12, 12, 12};
    static const int grouped[9] = {12, 10, 9, 18, 7, 11, 11, 11, 11};
    const int *shares = chkGroupTrans->isChecked() ? grouped : plain;
    // Pixels per percent, in whole numbers and at least 1, after 25 pixels are set aside. A
    // viewport of 825 gives 8, so Details gets 26 * 8 = 208 pixels ungrouped and 18 * 8 = 144
    // grouped, unless its contents need more.
    const int unit = std::max(1, (lsvTransList->viewport()->width() - 25) / 100);
    for (int c = 0; c < 9; ++c) {
        lsvTransList->setColumnHidden(c, shares[c] == 0);
        // Never narrower than its heading and widest value.
        lsvTransList->resizeColumnToContents(c);
        const int fits = lsvTransList->columnWidth(c);
        lsvTransList->setColumnWidth(c, std::max(fits, shares[c] * unit));
    }
}

// Runs at each keystroke, so a code of any length but six just empties the list without a query or
// a beep. A six-character code is looked up, and only one that exists becomes CurrentSupplierRef;
// an unknown one leaves the previous supplier current.
bool frmCreditorTrans::txtAccount_Validate()
{
    labAccountName->clear();
    labBalance->clear();
    const QString reference = txtAccount->text();
    if (reference.size() != 6) {
        lsvTransList->clear();
        return false;
    }
    const std::optional<SupplierRow> row = loadSupplier(common::DataConnection, reference);
    if (!row) {
        QApplication::beep();
        labAccountName->setText(QStringLiteral("Invalid Account Code"));
    } else {
        common::CurrentSupplierRef = reference;
    }
    // Called for an unknown code too, which replaces the former supplier's lines and totals. The
    // invalid message survives because the loader writes the name label only when the supplier is
    // found.
    Load_Supplier_Trans_List();
    return row.has_value();
}

// Rebuilds the list from the database each time. supplierLedger receives the grouping choice and
// returns the lines with both totals; this method only formats them.
void frmCreditorTrans::Load_Supplier_Trans_List()
{
    platform::ui::Hourglass wait;
    lsvTransList->clear();
    const QString reference = txtAccount->text();
    if (const std::optional<SupplierRow> row = loadSupplier(common::DataConnection, reference)) {
        labAccountName->setText(row->fields.name);
        labBalance->setText(balanceText(row->balance));
    }
    const bool grouped = chkGroupTrans->isChecked();
    const SupplierLedger ledger = supplierLedger(common::DataConnection, reference, grouped);
    const QString blank = QStringLiteral(" ");
    const QString money = QStringLiteral("#,##0.00");
    // An empty ledger gets one explanatory row, in the Details column, instead of a bare list.
    if (ledger.lines.isEmpty()) {
        QStringList cells(9, blank);
        cells[3] = QStringLiteral("No Transactions");
        new QTreeWidgetItem(lsvTransList, cells);
    }
    int n = 0;
    for (const SupplierLine &line : ledger.lines) {
        QStringList cells{line.date.toString(QStringLiteral("dd/MM/yyyy")),
                          QString::number(line.number),
                          line.reference,
                          line.details,
                          line.type,
                          QString(),
                          blank,
                          blank,
                          blank};
        // Memo lines carry no outstanding, debit or credit figure. For other lines the amount goes
        // to one side only: a debit of 120 with 20 outstanding shows 20.00 in column 6, 120.00 in
        // column 7 and a blank in column 8.
        if (!line.memo) {
            cells[6] = line.outstanding.isZero() ? blank : Format(line.outstanding, money);
            cells[line.debit ? 7 : 8] = Format(line.amount, money);
        }
        // Not each line has a group amount, so its presence is tested before its value; a zero
        // total also stays blank.
        if (grouped && line.groupAmount && !line.groupAmount->isZero())
            cells[5] = Format(*line.groupAmount, money);
        auto *item = new QTreeWidgetItem(lsvTransList, cells);
        for (int c : {1, 5, 6, 7, 8})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(4, Qt::AlignCenter);
        // Colours the first, third, fifth and so on in blue, to make long rows easier to follow.
        // The post-increment makes the first line count as 0.
        if (n++ % 2 == 0)
            for (int c = 0; c < 9; ++c)
                item->setForeground(c, QColor(0, 0, 255));
    }
    labTotDebit->setText(Format(ledger.debitTotal, money));
    labTotCredit->setText(Format(ledger.creditTotal, money));
    // Must follow the filling of the rows, since a column is never made narrower than its
    // contents.
    setColumnWidths();
}

// Drives the report chooser as a user would: shows it, has it prepare its entry 0, the balances
// report, then fills in the report's boxes and runs it. If the chooser does not open, no report
// window is requested; if preparation is refused, the report is unloaded again.
void frmCreditorTrans::cmdPrint_Click()
{
    if (refuseWithoutRight(common::UserRights.SupAllReports || common::UserRights.SupRecReports))
        return;
    auto *chooser = platform::ui::Forms::instance<frmCreditorReports>();
    if (!chooser->showModeless())
        return;
    auto *report = platform::ui::Forms::instance<frmSR_SupplierDetails>();
    if (!chooser->prepareRecordReport(0, *report)) {
        report->unload();
        return;
    }
    // Both boxes get the same code, which confines the report to this supplier.
    report->txtSupAccount[0]->setText(txtAccount->text());
    report->txtSupAccount[1]->setText(txtAccount->text());
    report->chkIncTrans->setChecked(true);
    report->chkZeroBal->setChecked(true);
    // Carries the grouping over, so that the printout matches the list on screen.
    report->chkGroupTrans->setChecked(chkGroupTrans->isChecked());
    report->exec();
}

} // namespace suppliers
