/*
 * Takes a memo against one nominal account, made of a code, date, reference and details, and posts
 * it through Post_Nominal_Memo. Changing the code shows the account's name and balance. Updating
 * checks permission and entry, posts inside Post_Entry, then clears the boxes for another memo.
 * LastTransDate links one memo to the next: the last accepted date is offered again.
 */
#include "nominal/windows/frmNominalMemo.h"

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

// Lays out the entry rows, then connects checks and buttons. The starting values come from
// Form_Load, because they depend on the current date.
frmNominalMemo::frmNominalMemo() : BalancesWindow(nullptr)
{
    setWindowTitle(QStringLiteral("Nominal Memo"));
    auto *outer = new QVBoxLayout(this);
    Frame1 = widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Memo Details"));
    auto *g = new QGridLayout(Frame1);
    txtTrans = codeBox(Frame1, QStringLiteral("txtTrans"), 4);
    cmdNominalList =
        pickerButton(Frame1, QStringLiteral("cmdNominalList"), QStringLiteral("Select nominal account"));
    labNominalName = widgets::panelLabel(Frame1, "labNominalName");
    labBalance = widgets::panelLabel(Frame1, "labBalance");
    labBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtTransDate = widgets::lineBox(Frame1, "txtTransDate", 10);
    cmdTransDate = pickerButton(Frame1, QStringLiteral("cmdTransDate"), QStringLiteral("Select date"));
    txtTransRef = widgets::lineBox(Frame1, "txtTransRef", 10);
    txtTransDetails = widgets::lineBox(Frame1, "txtTransDetails", 40);
    // The box starts with the word Memo; selecting it on entry lets the user type straight over
    // it.
    widgets::selectOnEntry(txtTransDetails);
    cmdQuickDes = pickerButton(Frame1, QStringLiteral("cmdQuickDes"), QStringLiteral("Recent details list"));
    // Row 0 also carries the account's name and balance in columns 3 to 5. Column 3 takes the
    // spare width, so a long name has room to grow.
    addEntryRow(g, 0, Frame1, "Label3", QStringLiteral("Nominal"), txtTrans, cmdNominalList);
    g->addWidget(labNominalName, 0, 3);
    g->addWidget(widgets::label(Frame1, "labBalType1", QStringLiteral("Balance")), 0, 4);
    g->addWidget(labBalance, 0, 5);
    addEntryRow(g, 1, Frame1, "Label8", QStringLiteral("Date"), txtTransDate, cmdTransDate);
    addEntryRow(g, 2, Frame1, "Label5", QStringLiteral("Reference"), txtTransRef);
    addEntryRow(g, 3, Frame1, "Label6", QStringLiteral("Details"), txtTransDetails, cmdQuickDes);
    g->setColumnStretch(3, 1);
    outer->addWidget(Frame1);
    cmdUpdateLedgers = widgets::button(this, "cmdUpdateLedgers", QStringLiteral("Update &Ledger"),
                                       QStringLiteral("Update nominal ledger with memo"));
    cmdAbandon = widgets::button(this, "cmdAbandon", QStringLiteral("&Abandon"),
                                 QStringLiteral("Dont update ledger and exit"));
    outer->addLayout(widgets::buttonRow({}, {cmdUpdateLedgers, cmdAbandon}));

    auto *checks = platform::ui::ValidationModel::of(this);
    widgets::filterKeys(txtTrans, widgets::KeyFilter::NumberOnly);
    checks->attachPicker(txtTrans, cmdNominalList);
    // The code is handled twice: Check_Nominal_Box decides whether it is acceptable when the box
    // is checked, while Show_Nominal_Info below refreshes name and balance on each change.
    checks->setCheck(txtTrans, [this] {
        return posting::Check_Nominal_Box(txtTrans, labNominalName, labBalance, posting::TransType::Memo);
    });
    platform::ui::onChange(txtTrans, this, [this] {
        posting::Show_Nominal_Info(txtTrans, labNominalName, labBalance, posting::TransType::Memo);
    });
    widgets::filterKeys(txtTransDate, widgets::KeyFilter::DateOnly);
    checks->attachPicker(txtTransDate, cmdTransDate);
    checks->setCheck(txtTransDate, [this] { return txtTransDate_Validate(); });
    // These buttons must work before the boxes are valid: the two pickers are there to fill them,
    // and Abandon has to be possible with a wrong code.
    for (QPushButton *b : {cmdNominalList, cmdTransDate, cmdAbandon})
        platform::ui::setCausesValidation(b, false);
    on(cmdNominalList, &QPushButton::clicked, [this] {
        widgets::frmNominalList::open(txtTrans, {kFirstCode, kLastCode}, widgets::PickAdjust::Less80);
    });
    on(cmdTransDate, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtTransDate); });
    // The key must be the one cmdUpdateLedgers_Click records details under, or the list would not
    // offer them.
    on(cmdQuickDes, &QPushButton::clicked,
       [this] { posting::frmQuickList::open(txtTransDetails, QStringLiteral("NMME")); });
    on(cmdUpdateLedgers, &QPushButton::clicked, &frmNominalMemo::cmdUpdateLedgers_Click);
    on(cmdAbandon, &QPushButton::clicked, [this] { unload(); });
}

bool frmNominalMemo::Form_Load()
{
    if (!Load_Entry_Window(*this, 8400, 3600))
        return false;
    // Set before Clear_Memo_Entry, which writes it into the date box, so the first memo starts
    // with today.
    LastTransDate = platform::os::now().date();
    Clear_Memo_Entry();
    return true;
}

// A blank box is refilled with the last accepted date and then checked like typed text. The date
// is remembered after the format has passed, so a mistyped one does not replace it.
bool frmNominalMemo::txtTransDate_Validate()
{
    if (txtTransDate->text().isEmpty())
        txtTransDate->setText(rt::CStr(LastTransDate));
    if (!widgets::Check_Date_Format(txtTransDate))
        return false;
    LastTransDate = rt::CDate(txtTransDate->text());
    return true;
}

// Collects the warnings into one text, so a missing code and a missing date are reported together.
// Reference and details are not tested.
bool frmNominalMemo::Check_Entry()
{
    QString warnings;
    if (!nominalCodeExists(txtTrans->text()))
        warnings += QStringLiteral("     You have not entered a valid Nominal Code.") + vbCrLf;
    if (txtTransDate->text().isEmpty())
        warnings += QStringLiteral("    You have not entered a transaction date.") + vbCrLf;
    return posting::No_Entry_Warnings(warnings);
}

void frmNominalMemo::cmdUpdateLedgers_Click()
{
    // Permission comes first, so a user who may not post is not taken through the entry warnings.
    if (nominalPostingAllowed() && Check_Entry()) {
        const EntryPosted posted = Post_Entry(QStringLiteral("memo"), [this] {
            return Post_Nominal_Memo(common::DataConnection, txtTrans->text(),
                                     rt::CDate(txtTransDate->text()), txtTransRef->text(),
                                     txtTransDetails->text());
        });
        // Leaves at once, without clearing the boxes or running Entry_Done.
        if (posted == EntryPosted::Fatal)
            return;
        if (posted == EntryPosted::Posted) {
            // Must come before Clear_Memo_Entry, which sets the details back to Memo; that word
            // would otherwise be recorded in place of what was posted.
            posting::Quick_Description(QStringLiteral("NMME"), txtTransDetails->text());
            Clear_Memo_Entry();
        }
    }
    // Reached after a posting, and also when permission, the entry check or a non-fatal failure
    // stopped it. In those cases the typed entry is still there to correct.
    posting::Entry_Done(txtTrans);
}

void frmNominalMemo::Clear_Memo_Entry()
{
    // Clearing the code runs its change handler, so the two labels are emptied after it.
    txtTrans->clear();
    txtTransRef->clear();
    txtTransDetails->setText(QStringLiteral("Memo"));
    labBalance->clear();
    labNominalName->clear();
    // Keeps the last accepted date instead of today's, which suits entering several memos for the
    // same day.
    txtTransDate->setText(rt::CStr(LastTransDate));
}

void frmNominalMemo::Form_QueryUnload(bool &cancel, platform::ui::UnloadMode)
{
    // A code of four characters is taken as the sign that a memo has been started; with anything
    // shorter the window closes without a question, even if other boxes are filled.
    if (common::QuitRequested || txtTrans->text().size() != 4)
        return;
    // True from Keep_Entry means the user wants to stay, so the unload is cancelled.
    if (posting::Keep_Entry(*this, QStringLiteral("Are you sure you want to abandon this memo?")))
        cancel = true;
}

void frmNominalMemo::followBalances(posting::FreshBalances &balances)
{
    // Pairs the code box with its balance label, the one balance this window shows.
    balances.nominal(txtTrans, labBalance);
}

} // namespace nominal
