/*
 * Shows the lines of one nominal account with its balance and debit and credit totals. A change to
 * the code box runs txtNomAccount_Validate, which looks the account up, keeps its transaction type
 * and calls Load_Nominal_Transactions if the code differs from the one last loaded. The lookup has
 * to come before the load, because the load uses the type it stored. An accepted code is also kept
 * in common::CurrentNominalCode, from which an empty window fills itself when activated.
 */
#include "nominal/windows/frmNominalTrans.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "nominal/Chart.h"
#include "nominal/windows/AccountLines.h"
#include "nominal/windows/NominalWindows.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Change.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "reportout/windows/frmProgress.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"
#include "widgets/WindowLinks.h"
#include "widgets/frmNominalList.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace nominal {

namespace rt = platform::runtime;

frmNominalTrans::frmNominalTrans() : Form(nullptr)
{
    setWindowTitle(QStringLiteral("Nominal Transactions"));
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    txtNomAccount = codeBox(this, QStringLiteral("txtNomAccount"), 4);
    QFont bold = txtNomAccount->font();
    bold.setBold(true);
    txtNomAccount->setFont(bold);
    cmdNominalList = pickerButton(this, QStringLiteral("cmdNominalList"), QStringLiteral("Nominal list"));
    labAccountName = widgets::panelLabel(this, "labAccountName");
    cmdRefresh = widgets::button(this, "cmdRefresh", QStringLiteral("Refresh"),
                                 QStringLiteral("Refresh transactions"));
    labNomBalance = widgets::panelLabel(this, "labNomBalance");
    cmdPrint =
        widgets::button(this, "cmdPrint", QStringLiteral("Print"), QStringLiteral("Print transactions"));
    top->addWidget(widgets::label(this, "Label1", QStringLiteral("Code")));
    top->addWidget(txtNomAccount);
    top->addWidget(cmdNominalList);
    top->addWidget(labAccountName, 1);
    top->addWidget(cmdRefresh);
    top->addWidget(labNomBalance);
    top->addWidget(cmdPrint);
    outer->addLayout(top);
    lsvTransList = widgets::named<QTreeWidget>(this, "lsvTransList");
    setUpAccountLines(lsvTransList);
    outer->addWidget(lsvTransList, 1);
    auto *foot = new QHBoxLayout;
    labTotDebit = widgets::panelLabel(this, "labTotDebit");
    labTotCredit = widgets::panelLabel(this, "labTotCredit");
    foot->addStretch(1);
    foot->addWidget(labTotDebit);
    foot->addWidget(labTotCredit);
    outer->addLayout(foot);
    for (QLabel *l : {labNomBalance, labTotDebit, labTotCredit})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *checks = platform::ui::ValidationModel::of(this);
    checks->attachPicker(txtNomAccount, cmdNominalList);
    checks->setCheck(txtNomAccount, [this] { return txtNomAccount_Validate(); });
    widgets::filterKeys(txtNomAccount, widgets::KeyFilter::NumberOnly);
    // The same routine serves as the check and as the change handler. Here its result is dropped:
    // a half-typed code only updates the labels and the list.
    platform::ui::onChange(txtNomAccount, this, [this] { txtNomAccount_Validate(); });
    on(cmdNominalList, &QPushButton::clicked, [this] {
        widgets::frmNominalList::open(txtNomAccount, {kFirstCode, kLastCode, false, true});
    });
    // Refresh calls the load directly because validation skips a code that is already loaded. It
    // then scrolls to the last line; the count test keeps an empty list from being asked for item
    // -1.
    on(cmdRefresh, &QPushButton::clicked, [this] {
        Load_Nominal_Transactions();
        if (lsvTransList->topLevelItemCount() > 0)
            lsvTransList->scrollToItem(lsvTransList->topLevelItem(lsvTransList->topLevelItemCount() - 1));
    });
    on(cmdPrint, &QPushButton::clicked, &frmNominalTrans::cmdPrint_Click);
    on(lsvTransList, &QTreeWidget::itemClicked, [this](QTreeWidgetItem *item) {
        drillDownAccountLine(lsvTransList, lsvTransList->indexOfTopLevelItem(item), QCursor::pos());
    });
}

bool frmNominalTrans::Form_Load()
{
    // Opened from the module window or the task list alike: the rights hold here.
    if (!nominalRecordAllowed())
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    resize(widgets::pixelsFromTwipsX(this, 9800), widgets::pixelsFromTwipsY(this, 7470));
    // With no code remembered, the first one entered counts as different and is loaded.
    LoadedCode.clear();
    return true;
}

// The shared code is taken only when the box is empty, so coming back to the window does not
// replace the account already on view.
void frmNominalTrans::Form_Activate()
{
    if (!common::CurrentNominalCode.isEmpty() && txtNomAccount->text().isEmpty())
        txtNomAccount->setText(common::CurrentNominalCode);
}

void frmNominalTrans::Form_Unload()
{
    widgets::Save_Window_Place(*this, common::NominalTransPlace);
}

// Returns true only for a four-character code found in the table. Both labels are cleared first,
// so a partial code shows no name or balance left from the previous account.
bool frmNominalTrans::txtNomAccount_Validate()
{
    labAccountName->clear();
    labNomBalance->clear();
    const QString code = txtNomAccount->text();
    bool accepted = false;
    if (code.size() == 4) {
        const platform::db::Recordset row = common::DataConnection.query(
            QStringLiteral("SELECT Code,Description,Balance,TransType FROM Nominal WHERE Code COLLATE NOCASE "
                           "= ? COLLATE NOCASE"),
            {code});
        if (row.eof()) {
            platform::ui::Beep();
            labAccountName->setText(QStringLiteral("Invalid Account Code"));
        } else {
            labAccountName->setText(row.text(QStringLiteral("Description")));
            labNomBalance->setText(balanceText(row.currency(QStringLiteral("Balance"))));
            common::CurrentNominalCode = code;
            // Load_Nominal_Transactions does not query this column itself, so it must be stored
            // before the load below.
            AccountTransType = row.text(QStringLiteral("TransType"));
            accepted = true;
        }
    }
    // This test is outside the lookup, so partial and unknown codes are loaded too. Going from
    // 7650 to 765 runs a load for 765, while validating 7650 twice runs only one and just renews
    // the labels.
    if (code != LoadedCode)
        Load_Nominal_Transactions();
    LoadedCode = code;
    return accepted;
}

// Reads the account again instead of relying on the labels, so that Refresh also picks up a
// balance changed since the code was validated.
void frmNominalTrans::Load_Nominal_Transactions()
{
    const QString code = txtNomAccount->text();
    const platform::db::Recordset row = common::DataConnection.query(
        QStringLiteral(
            "SELECT Description,Balance FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
        {code});
    // When no account is found the labels are left alone, which keeps the "Invalid Account Code"
    // text set by validation on screen.
    if (!row.eof()) {
        labAccountName->setText(row.text(QStringLiteral("Description")));
        labNomBalance->setText(balanceText(row.currency(QStringLiteral("Balance"))));
    }
    const LineTotals totals =
        Load_Account_Lines(lsvTransList, code, AccountTransType, reportout::progressWindow());
    // The totals come from the same call that fills the list. The pattern groups thousands and
    // keeps two decimals: 1234.5 shows as 1,234.50 and zero as 0.00.
    labTotDebit->setText(rt::Format(totals.debit, QStringLiteral("#,##0.00")));
    labTotCredit->setText(rt::Format(totals.credit, QStringLiteral("#,##0.00")));
}

void frmNominalTrans::cmdPrint_Click()
{
    // The report of the account on view, through the nominal report chooser.
    widgets::runLinkedRoutine(QStringLiteral("Print_Nominal_Transactions"),
                              QStringLiteral("Nominal Reports"));
}

} // namespace nominal
