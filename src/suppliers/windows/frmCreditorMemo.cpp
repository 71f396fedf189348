/*
 * Takes one supplier memo at a time and posts it to the supplier's account. Typing or picking a
 * reference refreshes the supplier's name and balance; pressing the update button checks the
 * right, the period and the entry, then hands the four values to Post_Memo. The outcome decides
 * whether the boxes are cleared for the next memo or left for another try. EntryDate carries the
 * last accepted date from one memo to the next, so it must be set before the boxes are cleared.
 */
#include "suppliers/windows/frmCreditorMemo.h"

#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Dates.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/QuickDescriptions.h"
#include "posting/windows/FreshBalances.h"
#include "posting/windows/PostingAllowed.h"
#include "posting/windows/frmQuickList.h"
#include "suppliers/SupplierLedger.h"
#include "suppliers/SupplierMemo.h"
#include "suppliers/SupplierRecords.h"
#include "suppliers/windows/SupplierEntry.h"
#include "suppliers/windows/SupplierWindows.h"
#include "suppliers/windows/frmCreditorList.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/frmMonthView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace suppliers {

using namespace platform::ui::boxes;

namespace {

const QString kMemoDate = QStringLiteral("dd/MM/yyyy");

} // namespace

// Frame1 is made in the initialiser list because the helpers called first in the body need it as
// parent.
frmCreditorMemo::frmCreditorMemo()
    : BalancesWindow(nullptr),
      Frame1(widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Memo Details")))
{
    // std::tie assigns by position, so the members must stand in the order in which the helper
    // returns its controls.
    std::tie(txtTrans, cmdCreditorList, labSupplierName, labBalance) = Make_Supplier_Boxes(Frame1);
    std::tie(txtTransDate, cmdTransDate, txtTransRef, txtTransDetails) = Make_Entry_Details(Frame1);
    cmdQuickDes =
        widgets::button(Frame1, "cmdQuickDes", QStringLiteral("..."), QStringLiteral("Recent details list"));
    widgets::buttons(
        this, {{cmdUpdateLedgers, "cmdUpdateLedgers", "Update &Ledger", "Update supplier ledger with memo"},
               {cmdAbandon, "cmdAbandon", "&Abandon", "Dont update ledger and exit"}});
    setWindowTitle(QStringLiteral("Supplier Memo"));
    auto *grid = new QGridLayout(Frame1);
    grid->addWidget(new QLabel(QStringLiteral("Supplier"), Frame1), 0, 0);
    grid->addWidget(txtTrans, 0, 1);
    grid->addWidget(cmdCreditorList, 0, 2);
    grid->addWidget(labSupplierName, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Balance"), Frame1), 1, 2);
    grid->addWidget(labBalance, 1, 3);
    Place_Entry_Details(grid, 2, txtTransDate, cmdTransDate, txtTransRef, txtTransDetails);
    grid->addWidget(cmdQuickDes, 4, 4);
    grid->setColumnStretch(3, 1);
    labSupplierName->setMinimumWidth(240);
    labBalance->setMinimumWidth(120);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(widgets::buttonRow({}, {cmdUpdateLedgers, cmdAbandon}));

    // Tab passes Abandon by; only a click gives it the focus.
    cmdAbandon->setFocusPolicy(Qt::ClickFocus);
    // Pressing these two buttons does not trigger the check of the box being left, so a half-typed
    // date or reference cannot hold the user back from the calendar or from leaving.
    platform::ui::setCausesValidation(cmdTransDate, false);
    platform::ui::setCausesValidation(cmdAbandon, false);
    validation()->setCancelButton(cmdAbandon);
    validation()->setCheck(
        txtTrans, [this] { return Check_Supplier(txtTrans, labSupplierName, labBalance, balanceText); });
    validation()->setCheck(txtTransDate, [this] { return txtTransDate_Validate(); });
    // textChanged also fires when code sets the text, so a reference written by the picker updates
    // the name and balance just as typing does. The result is dropped here; the refusal belongs to
    // the check set on the box above.
    on(txtTrans, &QLineEdit::textChanged, [this] { txtTrans_Validate(); });
    on(cmdCreditorList, &QPushButton::clicked,
       [this] { frmCreditorList::open(txtTrans, widgets::PickAdjust::Less80); });
    on(cmdTransDate, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtTransDate); });
    on(cmdQuickDes, &QPushButton::clicked,
       [this] { posting::frmQuickList::open(txtTransDetails, QStringLiteral("SLME")); });
    on(cmdUpdateLedgers, &QPushButton::clicked, &frmCreditorMemo::cmdUpdateLedgers_Click);
    on(cmdAbandon, &QPushButton::clicked, [this] { unload(); });
}

// Period 12 still allows posting; 13 does not.
bool frmCreditorMemo::mayPost() const
{
    return common::UserRights.SupTrans && common::Get_Current_Period() <= 12;
}

bool frmCreditorMemo::Form_Load()
{
    // The window checks the right and the period itself, whatever opened it.
    if (refuseWithoutRight(common::UserRights.SupTrans))
        return false;
    if (common::Get_Current_Period() > 12) {
        platform::ui::Beep();
        return false;
    }
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    resize(sizeHint());
    // Must come before Clear_Memo_Entry, which writes EntryDate into the date box; an unset QDate
    // would give an empty text.
    EntryDate = platform::os::today();
    Clear_Memo_Entry();
    return true;
}

void frmCreditorMemo::Form_QueryUnload(bool &cancel, platform::ui::UnloadMode)
{
    // Asks only when the reference has exactly 6 characters: with 5, or with details alone, the
    // window closes without a question. After a posting the box is empty, so nothing is asked then
    // either.
    if (common::QuitRequested || txtTrans->text().size() != 6)
        return;
    raise();
    // Any answer other than Yes keeps the window open.
    cancel = MsgBox(QStringLiteral("Are you sure you want to abandon this memo?"), MsgButtons::vbYesNo,
                    MsgIcon::vbExclamation, QStringLiteral("Warning!")) != MsgResult::vbYes;
}

bool frmCreditorMemo::txtTrans_Validate()
{
    return Show_Supplier(txtTrans, labSupplierName, labBalance, balanceText);
}

// An emptied box gets the last accepted date back; a new date that parses becomes EntryDate.
bool frmCreditorMemo::txtTransDate_Validate()
{
    if (txtTransDate->text().isEmpty())
        txtTransDate->setText(EntryDate.toString(kMemoDate));
    if (!widgets::Check_Date_Format(txtTransDate))
        return false;
    if (const auto date = platform::runtime::parseDate(txtTransDate->text()))
        EntryDate = *date;
    return true;
}

// Collects both faults before showing them, so the user sees them in one message. Passing it also
// guarantees that the date text parses, which cmdUpdateLedgers_Click relies on.
bool frmCreditorMemo::Check_Entry()
{
    QString warnings;
    if (!supplierExists(common::DataConnection, txtTrans->text()))
        warnings += QStringLiteral("     You have not entered a valid Supplier Reference.\n");
    if (txtTransDate->text().isEmpty() || !platform::runtime::parseDate(txtTransDate->text()))
        warnings += QStringLiteral("    You have not entered a transaction date.\n");
    if (warnings.isEmpty())
        return true;
    MsgBox(QStringLiteral("The following warnings occured :-\n\n") + warnings, MsgButtons::vbOKOnly,
           MsgIcon::vbExclamation, QStringLiteral("Warning!"));
    return false;
}

void frmCreditorMemo::cmdUpdateLedgers_Click()
{
    if (refuseWithoutRight(common::UserRights.SupTrans))
        return;
    // Tested again at each click, since the period may have moved on after the window was opened.
    if (!mayPost()) {
        platform::ui::Beep();
        return;
    }
    if (Check_Entry()) {
        MemoResult result;
        // Dereferenced without a test because Check_Entry has just parsed the same text.
        const QDate date = *platform::runtime::parseDate(txtTransDate->text());
        // Keeps the date for the next memo: after posting one dated 05/03/2024, the cleared window
        // shows 05/03/2024 again, not today.
        EntryDate = date;
        {
            // The inner block ends the hourglass before any message box appears.
            platform::ui::Hourglass wait;
            result = Post_Memo({txtTrans->text(), date, txtTransRef->text(), txtTransDetails->text()});
        }
        // Leaves the entry as it stands, with no message from here and no further step.
        if (result.outcome == MemoOutcome::Fatal)
            return;
        // Runs whether or not the memo was posted, and before the clearing, which would replace
        // the typed details with "Memo". The key is the one cmdQuickDes opens its list with.
        posting::Quick_Description(QStringLiteral("SLME"), txtTransDetails->text());
        if (result.outcome == MemoOutcome::Posted) {
            Clear_Memo_Entry();
        } else {
            // Not posted: the entry stays for another try, and the user is told.
            MsgBox(
                result.outcome == MemoOutcome::NoSupplier
                    ? QStringLiteral("The following warnings occured :-\n\n     You have not entered a valid "
                                     "Supplier Reference.\n")
                    : QStringLiteral("The memo has not been posted."),
                MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning!"));
        }
    }
    // Reached after a refused entry as well as after a posting, but not after a fatal outcome or a
    // missing right.
    posting::Entry_Done(txtTrans);
}

// Clearing the reference fires textChanged and so Show_Supplier; the two labels are emptied after
// that. The date is not blanked but reset to EntryDate.
void frmCreditorMemo::Clear_Memo_Entry()
{
    txtTrans->clear();
    txtTransRef->clear();
    labSupplierName->clear();
    labBalance->clear();
    txtTransDetails->setText(QStringLiteral("Memo"));
    txtTransDate->setText(EntryDate.toString(kMemoDate));
}

// Hands over the same label and balanceText that the supplier check fills, so both routes update
// one display.
void frmCreditorMemo::followBalances(posting::FreshBalances &balances)
{
    balances.supplier(txtTrans, labBalance, balanceText);
}

} // namespace suppliers
