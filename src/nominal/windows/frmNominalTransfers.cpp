/*
 * Takes a transfer between two office bank accounts and posts it as one entry. The account boxes
 * are checked while the user types, but those checks only inform: Check_Entry tests everything
 * again when Update Ledgers is pressed, after the balances have been read afresh. A successful
 * posting stores the details for the quick list and resets the window through Clear_Transfer; a
 * failed one keeps its text. LastTransDate supplies the date for a cleared entry, and DateChecked
 * tells Check_Entry whether the date still needs testing.
 */
#include "nominal/windows/frmNominalTransfers.h"

#include "common/DataConnection.h"
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "nominal/Chart.h"
#include "nominal/NominalPostings.h"
#include "nominal/windows/NominalEntry.h"
#include "nominal/windows/NominalWindows.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Change.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/EntryBatch.h"
#include "posting/QuickDescriptions.h"
#include "posting/windows/AccountPanels.h"
#include "posting/windows/FreshBalances.h"
#include "posting/windows/PostingAllowed.h"
#include "posting/windows/frmQuickList.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/frmMonthView.h"
#include "widgets/frmNominalList.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nominal {

namespace rt = platform::runtime;
using platform::runtime::vbCrLf;

namespace {

// This text is also a marker: the box check compares the name label with it to tell an open
// account of the wrong kind from an invalid one. Both places must use this constant.
const QString kNotOfficeBank = QStringLiteral("Not an office bank account (7650 to 7699)");

} // namespace

frmNominalTransfers::frmNominalTransfers() : BalancesWindow(nullptr)
{
    setWindowTitle(QStringLiteral("Office Bank Transfers"));
    auto *outer = new QVBoxLayout(this);
    Frame1 = widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("From"));
    Frame2 = widgets::named<QGroupBox>(this, "Frame2", QStringLiteral("To"));
    Frame3 = widgets::named<QGroupBox>(this, "Frame3", QStringLiteral("Transaction Details"));
    // Builds either bank frame. The control pointers are taken by reference because the lambda
    // assigns the window's own members through them, and n completes the object names: 1 gives
    // txtBankAccount1 and labBankBalance1.
    auto makeBank = [](QGroupBox *frame, int n, QLineEdit *&box, QPushButton *&list, QLabel *&name,
                       QLabel *&balance) {
        auto *g = new QGridLayout(frame);
        list = pickerButton(frame, QStringLiteral("cmdBankList%1").arg(n),
                            QStringLiteral("Select office bank account"));
        box = codeBox(frame, QStringLiteral("txtBankAccount%1").arg(n), 4);
        name = widgets::panelLabel(frame, QStringLiteral("labAccountName%1").arg(n));
        balance = widgets::panelLabel(frame, QStringLiteral("labBankBalance%1").arg(n));
        balance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        addEntryRow(g, 0, frame, n == 1 ? "Label1" : "Label7", QStringLiteral("Bank Account"), box, list);
        g->addWidget(name, 0, 3);
        g->addWidget(balance, 0, 4);
        g->setColumnStretch(3, 1);
    };
    makeBank(Frame1, 1, txtBankAccount1, cmdBankList1, labAccountName1, labBankBalance1);
    makeBank(Frame2, 2, txtBankAccount2, cmdBankList2, labAccountName2, labBankBalance2);
    auto *g = new QGridLayout(Frame3);
    cmdTransDate = pickerButton(Frame3, QStringLiteral("cmdTransDate"), QStringLiteral("Select date"));
    txtTransDate = widgets::lineBox(Frame3, "txtTransDate", 10);
    txtTransRef = widgets::lineBox(Frame3, "txtTransRef", 10);
    txtTransDetails = widgets::lineBox(Frame3, "txtTransDetails", 40);
    widgets::selectOnEntry(txtTransDetails);
    cmdQuickDes = pickerButton(Frame3, QStringLiteral("cmdQuickDes"), QStringLiteral("Recent details list"));
    txtTransGross = widgets::lineBox(Frame3, "txtTransGross", 12);
    txtTransGross->setAlignment(Qt::AlignRight);
    addEntryRow(g, 0, Frame3, "Label8", QStringLiteral("Date"), txtTransDate, cmdTransDate);
    addEntryRow(g, 1, Frame3, "Label5", QStringLiteral("Reference"), txtTransRef);
    addEntryRow(g, 2, Frame3, "Label6", QStringLiteral("Details"), txtTransDetails, cmdQuickDes);
    addEntryRow(g, 3, Frame3, "labAmount", QStringLiteral("Amount"), txtTransGross);
    outer->addWidget(Frame1);
    outer->addWidget(Frame2);
    outer->addWidget(Frame3);
    cmdUpdateLedgers = widgets::button(this, "cmdUpdateLedgers", QStringLiteral("Update &Ledgers"),
                                       QStringLiteral("Update ledgers with transfer"));
    cmdAbandon = widgets::button(this, "cmdAbandon", QStringLiteral("&Abandon"),
                                 QStringLiteral("Dont update ledgers and exit"));
    outer->addLayout(widgets::buttonRow({}, {cmdUpdateLedgers, cmdAbandon}));
    // The controls are linked pairwise, so the list order is the tab order. A control added to the
    // window needs a place here to join the sequence.
    const QList<QWidget *> tabs = {cmdBankList1, txtBankAccount1, cmdBankList2,     txtBankAccount2,
                                   cmdTransDate, txtTransDate,    txtTransRef,      txtTransDetails,
                                   cmdQuickDes,  txtTransGross,   cmdUpdateLedgers, cmdAbandon};
    for (int i = 1; i < tabs.size(); ++i)
        setTabOrder(tabs.at(i - 1), tabs.at(i));

    auto *checks = platform::ui::ValidationModel::of(this);
    // The lambdas below copy the pointers, since the loop variables are gone by the time a check
    // or click runs. The controls themselves are members and stay reachable through those copies.
    for (auto [box, list, name, balance] :
         {std::tuple{txtBankAccount1, cmdBankList1, labAccountName1, labBankBalance1},
          std::tuple{txtBankAccount2, cmdBankList2, labAccountName2, labBankBalance2}}) {
        widgets::filterKeys(box, widgets::KeyFilter::NumberOnly);
        checks->attachPicker(box, list);
        // An open account that is no office bank is said beside the box and the user goes on: the posting
        // refuses it again, and a box that held the focus took the keys typed next as more of the code.
        checks->setCheck(box, [this, box, name, balance] {
            return bankAccount_Validate(box, name, balance) || name->text() == kNotOfficeBank;
        });
        // The result is ignored while typing: the call is made for what it writes into the two
        // labels.
        platform::ui::onChange(box, this,
                               [this, box, name, balance] { bankAccount_Validate(box, name, balance); });
        on(list, &QPushButton::clicked, [box] {
            widgets::frmNominalList::open(box, {posting::BankBand::OfficeFrom, posting::BankBand::OfficeTo},
                                          widgets::PickAdjust::LessDialogBorder);
        });
        // A picker must be reachable while its box is still empty or wrong, as it is the means of
        // filling it. The date picker gets the same setting, and so does Abandon, so that a bad
        // entry cannot hold the user in the window.
        platform::ui::setCausesValidation(list, false);
    }
    widgets::filterKeys(txtTransDate, widgets::KeyFilter::DateOnly);
    checks->attachPicker(txtTransDate, cmdTransDate);
    checks->setCheck(txtTransDate, [this] { return txtTransDate_Validate(); });
    platform::ui::setCausesValidation(cmdTransDate, false);
    widgets::filterKeys(txtTransGross, widgets::KeyFilter::CurrencyOnly);
    checks->setCheck(txtTransGross, [this] { return posting::amountBox_Validate(txtTransGross); });
    platform::ui::setCausesValidation(cmdAbandon, false);
    on(cmdTransDate, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtTransDate); });
    on(cmdQuickDes, &QPushButton::clicked,
       [this] { posting::frmQuickList::open(txtTransDetails, QStringLiteral("NMTR")); });
    on(cmdUpdateLedgers, &QPushButton::clicked, &frmNominalTransfers::cmdUpdateLedgers_Click);
    on(cmdAbandon, &QPushButton::clicked, [this] { unload(); });
}

bool frmNominalTransfers::Form_Load()
{
    // Opened from the module window or the task list alike: NomTrans and an open period hold here.
    if (!Load_Entry_Window(*this, 8400, 5400))
        return false;
    // Clear_Transfer copies LastTransDate into the date box, so the date has to be set before that
    // call.
    LastTransDate = platform::os::now().date();
    Clear_Transfer();
    return true;
}

// Returns true only for an open office bank account. Fewer than four characters, such as 765, just
// clears the labels without a query or a beep. An open account of another kind still shows its
// balance, but its description is replaced by the office bank message.
bool frmNominalTransfers::bankAccount_Validate(QLineEdit *box, QLabel *name, QLabel *balance)
{
    name->clear();
    balance->clear();
    const QString code = box->text();
    if (code.size() != 4)
        return false;
    // Closed accounts are filtered out in the query, so they cannot be told from missing ones,
    // hence the joint message. In SQL a NULL Status does not satisfy the comparison either, so
    // such a row also counts as not found.
    const platform::db::Recordset row =
        common::DataConnection.query(QStringLiteral("SELECT Code,Description,Balance FROM Nominal WHERE Code "
                                                    "COLLATE NOCASE = ? COLLATE NOCASE AND Status <> ?"),
                                     {code, QStringLiteral("C")});
    if (row.eof()) {
        platform::ui::Beep();
        name->setText(QStringLiteral("Invalid or Closed Account"));
        return false;
    }
    name->setText(row.text(QStringLiteral("Description")));
    balance->setText(balanceText(row.currency(QStringLiteral("Balance"))));
    if (!isOfficeBankCode(code)) {
        platform::ui::Beep();
        name->setText(kNotOfficeBank);
        return false;
    }
    return true;
}

bool frmNominalTransfers::txtTransDate_Validate()
{
    return widgets::Accept_Entry_Date(txtTransDate, LastTransDate, DateChecked);
}

// Gathers the warnings into one text instead of stopping at the first, so the user sees all the
// problems together. The tests read the boxes anew and do not depend on the earlier box checks
// having passed.
bool frmNominalTransfers::Check_Entry()
{
    QString warnings;
    const QString from = txtBankAccount1->text(), to = txtBankAccount2->text();
    if (!nominalCodeExists(from) || !isOfficeBankCode(from))
        warnings += QStringLiteral("     You have not entered a valid From Bank Account.") + vbCrLf;
    if (!nominalCodeExists(to) || !isOfficeBankCode(to))
        warnings += QStringLiteral("     You have not entered a valid To Bank Account.") + vbCrLf;
    // Requiring the To account to exist avoids a third warning when both boxes hold the same
    // unknown code: the two validity warnings already cover it.
    if (nominalCodeExists(to) && to == from)
        warnings += QStringLiteral("     The From and To bank accounts are the same.") + vbCrLf;
    // A date already marked as checked is not tested again. Otherwise IsDate has to come before
    // CDate, so that only text which reads as a date is converted.
    if (txtTransDate->text().isEmpty())
        warnings += QStringLiteral("    You have not entered a transaction date.") + vbCrLf;
    else if (!DateChecked && (!rt::IsDate(txtTransDate->text()) ||
                              !common::Check_Trans_Date(rt::CDate(txtTransDate->text()))))
        warnings += QStringLiteral("    Transaction date warning.") + vbCrLf;
    // An empty amount is written back as 0.00, so the box shows what was judged. It is still
    // refused below, because the amount must exceed zero: 0.00 and -5.00 fail, 0.01 passes.
    if (txtTransGross->text().isEmpty())
        txtTransGross->setText(QStringLiteral("0.00"));
    if (!rt::IsNumeric(txtTransGross->text()) || rt::CCur(txtTransGross->text()) <= rt::Currency())
        warnings += QStringLiteral("    Invalid transaction amount, must be greater than zero.") + vbCrLf;
    return posting::No_Entry_Warnings(warnings);
}

// Pairs each account box with its balance label. The format matches the one in Refresh_Balances,
// so a figure looks the same whichever route updated it.
void frmNominalTransfers::followBalances(posting::FreshBalances &balances)
{
    balances.nominal(txtBankAccount1, labBankBalance1, kBalanceFormat);
    balances.nominal(txtBankAccount2, labBankBalance2, kBalanceFormat);
}

void frmNominalTransfers::Refresh_Balances()
{
    posting::Refresh_Nominal_Balance(txtBankAccount1, labBankBalance1, kBalanceFormat);
    posting::Refresh_Nominal_Balance(txtBankAccount2, labBankBalance2, kBalanceFormat);
}

void frmNominalTransfers::cmdUpdateLedgers_Click()
{
    // The answer is kept in a variable instead of returning at once, so that a refusal still
    // reaches Entry_Done at the end, as failed checks do.
    const bool allowed = nominalPostingAllowed();
    // The checks and questions go by the balances as they stand now.
    if (allowed)
        Refresh_Balances();
    if (allowed && Check_Entry()) {
        // The lambda reads the boxes when Post_Entry runs it, so they must keep their text until
        // then. CDate and CCur are reached only after Check_Entry has passed the entry.
        const EntryPosted posted = Post_Entry(QStringLiteral("transfer"), [this] {
            return Post_Bank_Transfer(common::DataConnection, txtBankAccount1->text(),
                                      txtBankAccount2->text(), rt::CDate(txtTransDate->text()),
                                      txtTransRef->text(), txtTransDetails->text(),
                                      rt::CCur(txtTransGross->text()));
        });
        // A fatal result leaves at once, skipping even Entry_Done.
        if (posted == EntryPosted::Fatal)
            return;
        // Only a posted transfer is cleared: one rolled back stays on screen, as the lock question or the
        // handler left it, to be posted again or abandoned.
        if (posted == EntryPosted::Posted) {
            // The details are stored before Clear_Transfer overwrites them with "Bank Transfer".
            // The code NMTR is the one the quick list button opens with, so the text can be
            // offered there again.
            posting::Quick_Description(QStringLiteral("NMTR"), txtTransDetails->text());
            Clear_Transfer();
        }
    }
    posting::Entry_Done(txtBankAccount1);
}

// Used both on loading and after a posting, so it sets every entry field and does not assume any
// earlier state.
void frmNominalTransfers::Clear_Transfer()
{
    txtBankAccount1->clear();
    txtBankAccount2->clear();
    txtTransRef->setText(QStringLiteral("TRANS"));
    txtTransDetails->setText(QStringLiteral("Bank Transfer"));
    txtTransGross->setText(QStringLiteral("0.00"));
    for (QLabel *l : {labAccountName1, labBankBalance1, labAccountName2, labBankBalance2})
        l->clear();
    // The date box starts from LastTransDate, not from today. Resetting DateChecked makes
    // Check_Entry test that date again for the next transfer unless the box's own check has marked
    // it by then.
    txtTransDate->setText(rt::CStr(LastTransDate));
    DateChecked = false;
}

void frmNominalTransfers::Form_QueryUnload(bool &cancel, platform::ui::UnloadMode)
{
    // The question is asked only if at least one bank box holds a four-character code. With 765 in
    // one box and nothing in the other the window closes silently, as it does after a posted
    // transfer has been cleared. A requested quit also skips the question.
    if (common::QuitRequested || (txtBankAccount1->text().size() != 4 && txtBankAccount2->text().size() != 4))
        return;
    if (posting::Keep_Entry(*this, QStringLiteral("Are you sure you want to abandon this transfer?")))
        cancel = true;
}

} // namespace nominal
