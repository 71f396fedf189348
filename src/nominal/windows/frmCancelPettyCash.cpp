/*
 * Collects the entry that moves an amount out of a petty-cash account and back into an office
 * bank, and posts it to the ledgers. Both account boxes go through one look-up, run as the text
 * changes and again as the box's check, which fills the name and balance beside them. Updating
 * trusts none of those earlier results: it tests the whole entry afresh, posts it as one unit and
 * clears the window only when that unit was posted. The last date is kept between entries and must
 * be set before the window is first cleared, because clearing writes it into the date box.
 */
#include "nominal/windows/frmCancelPettyCash.h"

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
#include "posting/windows/AccountPanels.h"
#include "posting/windows/FreshBalances.h"
#include "posting/windows/PostingAllowed.h"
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

// Asks the database directly, so the answer doesn't depend on what the name label shows. An
// account with status C counts as missing, and letter case in the code is ignored on both sides of
// the comparison.
bool openCodeExists(const QString &code)
{
    return common::DataConnection
        .scalar(QStringLiteral(
                    "SELECT Code FROM Nominal WHERE code COLLATE NOCASE = ? COLLATE NOCASE AND Status <> ?"),
                {code, QStringLiteral("C")})
        .isValid();
}

} // namespace

// Builds the controls first and attaches filters, checks and buttons after them, since that wiring
// takes the finished boxes as arguments. The Qt parents and layouts own the widgets, so the class
// deletes none of them.
frmCancelPettyCash::frmCancelPettyCash() : BalancesWindow(nullptr)
{
    setWindowTitle(QStringLiteral("Cancel Payment to Petty Cash"));
    auto *outer = new QVBoxLayout(this);
    Frame1 = widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("PettyCash/Bank Details"));
    auto *g1 = new QGridLayout(Frame1);
    txtPettyCash = codeBox(Frame1, QStringLiteral("txtPettyCash"), 4);
    cmdPettyCashList =
        pickerButton(Frame1, QStringLiteral("cmdPettyCashList"), QStringLiteral("Select petty cash account"));
    labPettyCashName = widgets::panelLabel(Frame1, "labPettyCashName");
    labPettyCashBalance = widgets::panelLabel(Frame1, "labPettyCashBalance");
    txtNomAccount = codeBox(Frame1, QStringLiteral("txtNomAccount"), 4);
    cmdNominalList =
        pickerButton(Frame1, QStringLiteral("cmdNominalList"), QStringLiteral("Select office bank account"));
    labAccountName = widgets::panelLabel(Frame1, "labAccountName");
    labNomBalance = widgets::panelLabel(Frame1, "labNomBalance");
    for (QLabel *l : {labPettyCashBalance, labNomBalance})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addEntryRow(g1, 0, Frame1, "Label3", QStringLiteral("Petty Cash A/c to take payment from"), txtPettyCash,
                cmdPettyCashList);
    g1->addWidget(labPettyCashName, 0, 3);
    g1->addWidget(widgets::label(Frame1, "labBalType1_1", QStringLiteral("Balance")), 0, 4);
    g1->addWidget(labPettyCashBalance, 0, 5);
    addEntryRow(g1, 1, Frame1, "Label1", QStringLiteral("Office Bank A/c to lodge payment to"), txtNomAccount,
                cmdNominalList);
    g1->addWidget(labAccountName, 1, 3);
    g1->addWidget(widgets::label(Frame1, "labBalType1_0", QStringLiteral("Balance")), 1, 4);
    g1->addWidget(labNomBalance, 1, 5);
    g1->setColumnStretch(3, 1);
    Frame2 = widgets::named<QGroupBox>(this, "Frame2", QStringLiteral("Cancellation Details"));
    auto *g2 = new QGridLayout(Frame2);
    txtPettyCashDate = widgets::lineBox(Frame2, "txtPettyCashDate", 10);
    cmdTransDate = pickerButton(Frame2, QStringLiteral("cmdTransDate"), QStringLiteral("Select date"));
    txtPettyCashRef = widgets::lineBox(Frame2, "txtPettyCashRef", 10);
    txtPettyCashDetails = widgets::lineBox(Frame2, "txtPettyCashDetails", 40);
    txtPettyCashGross = widgets::lineBox(Frame2, "txtPettyCashGross", 12);
    txtPettyCashGross->setAlignment(Qt::AlignRight);
    addEntryRow(g2, 0, Frame2, "Label4", QStringLiteral("Date"), txtPettyCashDate, cmdTransDate);
    addEntryRow(g2, 1, Frame2, "Label5", QStringLiteral("Reference"), txtPettyCashRef);
    addEntryRow(g2, 2, Frame2, "Label6", QStringLiteral("Details"), txtPettyCashDetails);
    addEntryRow(g2, 3, Frame2, "Label7", QStringLiteral("Amount"), txtPettyCashGross);
    outer->addWidget(Frame1);
    outer->addWidget(Frame2);
    cmdUpdateLedgers = widgets::button(this, "cmdUpdateLedgers", QStringLiteral("&Update Ledgers"),
                                       QStringLiteral("Update petty cash and bank account"));
    cmdAbandon = widgets::button(this, "cmdAbandon", QStringLiteral("&Abandon"),
                                 QStringLiteral("Don't cancel and exit"));
    outer->addLayout(widgets::buttonRow({}, {cmdUpdateLedgers, cmdAbandon}));

    auto *checks = platform::ui::ValidationModel::of(this);
    widgets::filterKeys(txtPettyCash, widgets::KeyFilter::MakeCapsCapsOnly);
    widgets::filterKeys(txtNomAccount, widgets::KeyFilter::NumberOnly);
    widgets::filterKeys(txtPettyCashDate, widgets::KeyFilter::DateOnly);
    widgets::filterKeys(txtPettyCashGross, widgets::KeyFilter::CurrencyOnly);
    checks->attachPicker(txtPettyCash, cmdPettyCashList);
    checks->attachPicker(txtNomAccount, cmdNominalList);
    checks->attachPicker(txtPettyCashDate, cmdTransDate);
    checks->setCheck(txtPettyCash, [this] { return pettyCash_Validate(); });
    checks->setCheck(txtNomAccount, [this] { return officeBank_Validate(); });
    checks->setCheck(txtPettyCashDate, [this] { return txtPettyCashDate_Validate(); });
    checks->setCheck(txtPettyCashGross, [this] { return posting::amountBox_Validate(txtPettyCashGross); });
    // The change handlers run the same look-ups as the checks above but drop the result: while the
    // user types they only keep name and balance in step with the code, and holding the focus is
    // left to the check.
    platform::ui::onChange(txtPettyCash, this, [this] { pettyCash_Validate(); });
    platform::ui::onChange(txtNomAccount, this, [this] { officeBank_Validate(); });
    // Abandon must work with a half-typed or invalid box, so pressing it doesn't run the check of
    // the box being left.
    platform::ui::setCausesValidation(cmdAbandon, false);
    on(cmdPettyCashList, &QPushButton::clicked, [this] {
        // The list is opened on the petty-cash band of codes, and the one below on the office-bank
        // band, matching the kind of account each box accepts.
        widgets::frmNominalList::open(txtPettyCash,
                                      {posting::BankBand::PettyCashFrom, posting::BankBand::PettyCashTo},
                                      widgets::PickAdjust::LessDialogBorder);
    });
    on(cmdNominalList, &QPushButton::clicked, [this] {
        widgets::frmNominalList::open(txtNomAccount,
                                      {posting::BankBand::OfficeFrom, posting::BankBand::OfficeTo},
                                      widgets::PickAdjust::LessDialogBorder);
    });
    on(cmdTransDate, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtPettyCashDate); });
    on(cmdUpdateLedgers, &QPushButton::clicked, &frmCancelPettyCash::cmdUpdateLedgers_Click);
    on(cmdAbandon, &QPushButton::clicked, [this] { unload(); });
}

bool frmCancelPettyCash::Form_Load()
{
    // Opened from the Tools menu: NomTrans and an open period hold here as on the module's buttons.
    if (!Load_Entry_Window(*this, 9600, 5000))
        return false;
    // The date has to be set before the clear, which copies LastTransDate into the date box.
    LastTransDate = platform::os::now().date();
    Clear_Petty_Cash_Cancel();
    return true;
}

namespace {

// The look-up of one account box; `beepShort` and `beepMissing` as the box's own rules say.
bool lookUpAccount(const QString &code, QLabel *name, QLabel *balance, bool pettyCash)
{
    // Both labels are emptied before any test, so a code that fails can't leave the previous
    // account's name and balance on show.
    name->clear();
    balance->clear();
    // Anything but four characters fails without a query. Only the petty-cash box beeps here; the
    // bank box stays silent while its code is incomplete.
    if (code.size() != 4) {
        if (pettyCash)
            platform::ui::Beep();
        return false;
    }
    const platform::db::Recordset row =
        common::DataConnection.query(QStringLiteral("SELECT Code,Description,Balance FROM Nominal WHERE Code "
                                                    "COLLATE NOCASE = ? COLLATE NOCASE AND Status <> ?"),
                                     {code, QStringLiteral("C")});
    // The two boxes swap roles for a four-character code that finds no open account: now the bank
    // box beeps and the petty-cash box fails quietly.
    if (row.eof()) {
        if (!pettyCash)
            platform::ui::Beep();
        return false;
    }
    // The account exists but is of the wrong kind for the box. Both boxes beep, and the name label
    // shows the reason while the balance stays blank.
    if (pettyCash ? !isPettyCashCode(code) : !isOfficeBankCode(code)) {
        platform::ui::Beep();
        name->setText(QStringLiteral("Invalid Account"));
        return false;
    }
    name->setText(row.text(QStringLiteral("Description")));
    // The three sections serve positive, negative and zero amounts: 125.5 shows as 125.50 Dr,
    // -125.5 as 125.50 Cr with no minus sign, and zero carries neither mark.
    balance->setText(
        rt::Format(row.currency(QStringLiteral("Balance")), QStringLiteral("0.00 Dr;0.00 Cr;0.00     ")));
    return true;
}

} // namespace

bool frmCancelPettyCash::pettyCash_Validate()
{
    return lookUpAccount(txtPettyCash->text(), labPettyCashName, labPettyCashBalance, true);
}

bool frmCancelPettyCash::officeBank_Validate()
{
    return lookUpAccount(txtNomAccount->text(), labAccountName, labNomBalance, false);
}

// Works on the two fields the rest of the window relies on: LastTransDate, which the next cleared
// entry starts from, and DateChecked, which tells Check_Entry whether the date still has to be
// tested.
bool frmCancelPettyCash::txtPettyCashDate_Validate()
{
    return widgets::Accept_Entry_Date(txtPettyCashDate, LastTransDate, DateChecked);
}

// Gathers the warnings into one text instead of stopping at the first, so the user sees everything
// that is wrong at once. It reads the boxes again and doesn't rely on their checks having run.
bool frmCancelPettyCash::Check_Entry()
{
    QString warnings;
    const QString petty = txtPettyCash->text(), bank = txtNomAccount->text();
    // An unknown or closed account and one outside the petty-cash band give the same warning; the
    // else keeps it to a single line for one code.
    if (!openCodeExists(petty))
        warnings += QStringLiteral("    You have not entered a valid Petty Cash account.") + vbCrLf;
    else if (!isPettyCashCode(petty))
        warnings += QStringLiteral("     You have not entered a valid Petty Cash account.") + vbCrLf;
    if (!openCodeExists(bank) || !isOfficeBankCode(bank))
        warnings += QStringLiteral("     You have not entered a valid Office Bank account.") + vbCrLf;
    // The order matters: the conversion to a date is reached only after IsDate has accepted the
    // text, and Check_Trans_Date only runs while DateChecked is still false.
    const QString dateText = txtPettyCashDate->text();
    if (dateText.isEmpty())
        warnings += QStringLiteral("     You have not entered a transaction date.") + vbCrLf;
    // A date the box never accepted (the focus left it through Abandon) counts as a date warning too.
    else if (!rt::IsDate(dateText) || (!DateChecked && !common::Check_Trans_Date(rt::CDate(dateText))))
        warnings += QStringLiteral("     Transaction date warning.") + vbCrLf;
    // IsNumeric goes first so that the conversion is given only text it can read. The 0.00 a
    // cleared window starts with fails here, so an untouched amount can't be posted.
    if (!rt::IsNumeric(txtPettyCashGross->text()) || rt::CCur(txtPettyCashGross->text()) <= rt::Currency())
        warnings += QStringLiteral("     Invalid amount, must be greater than zero.") + vbCrLf;
    return posting::No_Entry_Warnings(warnings);
}

// Runs the permission test before the entry check, so a user who may not post isn't shown entry
// warnings. The posting itself is handed to Post_Entry as a callback that reads the boxes when it
// is called, and the outcome decides whether the entry is cleared, kept or left alone.
void frmCancelPettyCash::cmdUpdateLedgers_Click()
{
    if (nominalPostingAllowed() && Check_Entry()) {
        const EntryPosted posted = Post_Entry(QStringLiteral("cancellation"), [this] {
            return Post_Petty_Cash_Cancel(common::DataConnection, txtPettyCash->text(), txtNomAccount->text(),
                                          rt::CDate(txtPettyCashDate->text()), txtPettyCashRef->text(),
                                          txtPettyCashDetails->text(), rt::CCur(txtPettyCashGross->text()));
        });
        // After a fatal outcome the method leaves at once and touches no control, skipping
        // Entry_Done as well.
        if (posted == EntryPosted::Fatal)
            return;
        // Only a posted cancellation is cleared; one rolled back stays to be posted again or abandoned.
        if (posted == EntryPosted::Posted)
            Clear_Petty_Cash_Cancel();
    }
    // Reached after a posting, after a rollback and when the entry was refused before posting.
    posting::Entry_Done(txtPettyCash);
}

// Puts the window back to a blank entry with its default details and the last date. It needs
// LastTransDate to be set already.
void frmCancelPettyCash::Clear_Petty_Cash_Cancel()
{
    txtPettyCash->clear();
    labPettyCashBalance->clear();
    labPettyCashName->clear();
    txtNomAccount->clear();
    labAccountName->clear();
    labNomBalance->clear();
    txtPettyCashRef->clear();
    txtPettyCashDetails->setText(QStringLiteral("Cancel payment to petty cash"));
    txtPettyCashDate->setText(rt::CStr(LastTransDate));
    txtPettyCashGross->setText(QStringLiteral("0.00"));
    // The date above was written by code and hasn't passed the box's check, so the flag is dropped
    // and Check_Entry will test the date itself if the user never visits the box.
    DateChecked = false;
}

void frmCancelPettyCash::Form_QueryUnload(bool &cancel, platform::ui::UnloadMode)
{
    // An entry counts as begun once either account box holds four characters. With 12 in one box
    // and nothing in the other the window closes without a question, as it does when the whole
    // program is quitting.
    if (common::QuitRequested || (txtPettyCash->text().size() != 4 && txtNomAccount->text().size() != 4))
        return;
    if (posting::Keep_Entry(*this, QStringLiteral("Are you sure you want to abandon this?")))
        cancel = true;
}

// Uses the same format as lookUpAccount, so a balance refreshed later looks just like the one
// shown when the code was typed.
void frmCancelPettyCash::followBalances(posting::FreshBalances &balances)
{
    balances.nominal(txtPettyCash, labPettyCashBalance, QStringLiteral("0.00 Dr;0.00 Cr;0.00     "));
    balances.nominal(txtNomAccount, labNomBalance, QStringLiteral("0.00 Dr;0.00 Cr;0.00     "));
}

} // namespace nominal
