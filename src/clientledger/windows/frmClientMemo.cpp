/*
 * Runs a window that posts one memo at a time to a matter. Each change in the matter box refreshes
 * the details and balances beside it, while the validation model runs the stricter checks that can
 * refuse the box. Update Ledger tests permission, then the matter and date, then hands the four
 * typed values to posting::Post_Client_Memo. A committed memo files its details under the quick
 * code CLME and resets the window for the next one. RememberedDate links these steps: it fills the
 * date box after each reset, replaces an emptied date and is the fallback when posting.
 */
#include "clientledger/windows/frmClientMemo.h"

#include "clientledger/windows/EntryKit.h"
#include "clients/windows/frmMatterList.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Change.h"
#include "platform/ui/Validation.h"
#include "posting/EntryBatch.h"
#include "posting/QuickDescriptions.h"
#include "posting/TransferPosting.h"
#include "posting/windows/AccountPanels.h"
#include "posting/windows/FreshBalances.h"
#include "posting/windows/PostingAllowed.h"
#include "posting/windows/frmQuickList.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Twips.h"
#include "widgets/frmMonthView.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace clientledger {

namespace rt = platform::runtime;
namespace ui = platform::ui;

frmClientMemo::frmClientMemo(QWidget *parent) : BalancesWindow(parent)
{
    using widgets::button;
    using widgets::label;
    using widgets::lineBox;
    Frame1 = widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Memo Details"));
    QWidget *f = Frame1;
    Label3 = label(f, "Label3", common::MatterTerm);
    txtTrans1 = lineBox(f, "txtTrans1", 9);
    cmdMatterList1 = button(f, "cmdMatterList1", QStringLiteral("..."));
    Label1 = label(f, "Label1", QStringLiteral("Date"));
    txtTransDate = lineBox(f, "txtTransDate", 10);
    cmdTransDate = button(f, "cmdTransDate", QStringLiteral("..."), QStringLiteral("Select date"));
    Label2 = label(f, "Label2", QStringLiteral("Reference"));
    txtTransRef = lineBox(f, "txtTransRef", 10);
    Label4 = label(f, "Label4", QStringLiteral("Details"));
    txtTransDetails = lineBox(f, "txtTransDetails", 40);
    widgets::selectOnEntry(txtTransDetails);
    cmdQuickDes = button(f, "cmdQuickDes", QStringLiteral("..."), QStringLiteral("Recent details list"));
    labMatDetails1 = widgets::panelLabel(f, "labMatDetails1");
    labMatDetails1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labMatDetails1->setWordWrap(true);
    // Index 1 captions the office balance and index 0 the client balance; the placing further down
    // relies on that order.
    labBalType1[1] = label(f, "labBalType1_1", QStringLiteral("Office Bal."));
    labBalType1[0] = label(f, "labBalType1_0", QStringLiteral("Client Bal."));
    labOfficeBalance = widgets::panelLabel(f, "labOfficeBalance");
    labOfficeBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labClientbalance = widgets::panelLabel(f, "labClientbalance");
    labClientbalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmdUpdateLedgers = button(this, "cmdUpdateLedgers", QStringLiteral("Update &Ledger"),
                              QStringLiteral("Update ledger with memo"));
    cmdAbandon = button(this, "cmdAbandon", QStringLiteral("&Abandon"),
                        QStringLiteral("Don't update ledger and exit"));

    // Positions are in twips. The rows are 390 apart (boxes at 300, 690, 1080 and 1470), and each
    // caption sits 30 lower than its box, as 330 against 300, so move the two together.
    placeTw(Frame1, 60, 0, 7800, 2100);
    placeTw(Label3, 120, 330, 1000, 285);
    placeTw(txtTrans1, 1200, 300, 1250);
    placeTw(cmdMatterList1, 2460, 300, 300);
    placeTw(Label1, 120, 720, 1000, 285);
    placeTw(txtTransDate, 1200, 690, 1250);
    placeTw(cmdTransDate, 2460, 690, 300);
    placeTw(Label2, 120, 1110, 1000, 285);
    placeTw(txtTransRef, 1200, 1080, 1600);
    placeTw(Label4, 120, 1500, 1000, 285);
    placeTw(txtTransDetails, 1200, 1470, 4450);
    placeTw(cmdQuickDes, 5660, 1470, 300);
    placeTw(labMatDetails1, 3000, 300, 4650, 700);
    placeTw(labBalType1[1], 3000, 1110, 950, 285);
    placeTw(labOfficeBalance, 3950, 1080, 1400);
    placeTw(labBalType1[0], 5450, 1110, 850, 285);
    placeTw(labClientbalance, 6300, 1080, 1400);
    placeTw(cmdUpdateLedgers, 4700, 2220, 1500, 375);
    placeTw(cmdAbandon, 6300, 2220, 1500, 375);

    filterMatterKeys(txtTrans1, this);
    widgets::filterKeys(txtTransDate, widgets::KeyFilter::DateOnly);
    ui::ValidationModel *model = validation();
    // The refusal is added here and not inside txtTrans1_Validate, because that method also runs
    // on every change and would otherwise refuse a reference that is still being typed.
    model->setCheck(txtTrans1, [this] {
        if (txtTrans1_Validate())
            return true;
        posting::Refuse_Unknown(txtTrans1, common::MatterTerm);
        return false;
    });
    model->setCheck(txtTransDate, [this] { return txtTransDate_Validate(); });
    model->attachPicker(txtTrans1, cmdMatterList1);
    model->attachPicker(txtTransDate, cmdTransDate);
    noTabStop(cmdAbandon);
    // Abandon skips validation, so an unknown matter or a bad date can't hold the user in the box
    // when they want to leave.
    ui::setCausesValidation(cmdAbandon, false);
    setTabOrder(txtTrans1, txtTransDate);
    setTabOrder(txtTransDate, txtTransRef);
    setTabOrder(txtTransRef, txtTransDetails);
    setTabOrder(txtTransDetails, cmdQuickDes);
    setTabOrder(cmdQuickDes, cmdUpdateLedgers);

    // Every change runs the box's check, its verdict ignored, so the panel follows the typing.
    ui::onChange(txtTrans1, this, [this] { txtTrans1_Validate(); });
    on(model, &ui::ValidationModel::gotFocus, &frmClientMemo::gotFocus);
    on(cmdUpdateLedgers, &QPushButton::clicked, &frmClientMemo::cmdUpdateLedgers_Click);
    on(cmdAbandon, &QPushButton::clicked, [this] { unload(ui::UnloadMode::Code); });
    on(cmdMatterList1, &QPushButton::clicked, [this] { clients::frmMatterList::open(txtTrans1); });
    on(cmdTransDate, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtTransDate); });
    // The code must stay the same as the one Post_Client_Memo files details under, or the list
    // would not offer the details of earlier memos.
    on(cmdQuickDes, &QPushButton::clicked,
       [this] { posting::frmQuickList::open(txtTransDetails, QStringLiteral("CLME")); });
}

// Returns false before anything is set up if the shared client-entry load refuses the window.
bool frmClientMemo::Form_Load()
{
    if (!Load_Client_Entry(*this))
        return false;
    setWindowTitle(QStringLiteral("Client Memo"));
    resize(widgets::pixelsFromTwipsX(this, 7980), widgets::pixelsFromTwipsY(this, 2700));
    Label3->setText(common::MatterTerm);
    cmdMatterList1->setToolTip(QStringLiteral("Select ") + common::MatterTerm.toLower());
    // Must come before Clear_Memo_Entry, which writes RememberedDate into the date box; a QDate
    // that was never set is not a valid date.
    RememberedDate = platform::os::today();
    Clear_Memo_Entry();
    txtTrans1->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmClientMemo::Form_QueryUnload(bool &cancel, ui::UnloadMode)
{
    // The question is asked only when the matter box holds a full nine characters. With five
    // typed, or none, the window closes at once whatever the other boxes hold, and a program quit
    // is never held up.
    if (common::QuitRequested || txtTrans1->text().size() != 9)
        return;
    if (posting::Keep_Entry(*this, QStringLiteral("Are you sure you want to abandon this memo?")))
        cancel = true;
}

void frmClientMemo::gotFocus(QWidget *control)
{
    // The cast is sound because the control has just been matched against two boxes that are both
    // QLineEdits; keep the test ahead of it if more controls are added.
    if (control == txtTrans1 || control == txtTransDate)
        static_cast<QLineEdit *>(control)->selectAll();
}

// Puts the window back to its starting state, both on load and after a committed memo. The date is
// kept from the last accepted entry, so a run of memos for one day needs it typed once.
void frmClientMemo::Clear_Memo_Entry()
{
    // Cleared ahead of the labels, since a change in this box runs txtTrans1_Validate, which is
    // given those same labels to write to.
    txtTrans1->clear();
    // Drops any colours set on this box alone, so that a mark left from the last reference does
    // not carry over to the next memo.
    txtTrans1->setPalette(QApplication::palette(txtTrans1));
    txtTransRef->clear();
    txtTransDetails->setText(QStringLiteral("Memo"));
    labMatDetails1->clear();
    labOfficeBalance->clear();
    labClientbalance->clear();
    txtTransDate->setText(rt::CStr(RememberedDate));
}

bool frmClientMemo::txtTrans1_Validate()
{
    // No balance-type caption: the office balance goes to labOfficeBalance, the client one to the second.
    return posting::Show_Matter_Info(txtTrans1, labMatDetails1, labOfficeBalance, labClientbalance,
                                     QStringLiteral("\r\n"));
}

// Checks the date box and remembers what it accepts. If 5 March is typed for one memo, the next
// one starts with 5 March, and emptying the box brings it back.
bool frmClientMemo::txtTransDate_Validate()
{
    // Filled in before the format check, so that an emptied box is tested as the remembered date
    // and not as blank text.
    if (txtTransDate->text().isEmpty())
        txtTransDate->setText(rt::CStr(RememberedDate));
    if (!widgets::Check_Date_Format(txtTransDate))
        return false;
    // RememberedDate changes only when the text parses, so it holds a real date at all times after
    // loading.
    if (const std::optional<QDate> date = rt::parseDate(txtTransDate->text()))
        RememberedDate = *date;
    return true;
}

// Gathers the problems into one text, so a memo with neither a valid matter nor a date gets a
// single message naming both. The result comes from No_Entry_Warnings, which is given that text
// even when it is empty.
bool frmClientMemo::Check_Entry()
{
    QString warnings;
    // Asks the database again instead of relying on what the panel shows. NOCASE lets a reference
    // typed in another letter case match.
    const bool found =
        !common::DataConnection
             .query(QStringLiteral(
                        "SELECT Number FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
                    {txtTrans1->text()})
             .eof();
    if (!found)
        warnings += QStringLiteral("     You have not entered a valid ") + common::MatterTerm +
                    QStringLiteral(" Reference.") + rt::vbCrLf;
    if (txtTransDate->text().isEmpty())
        warnings += QStringLiteral("    You have not entered a transaction date.") + rt::vbCrLf;
    return posting::No_Entry_Warnings(warnings);
}

// Posts the typed values as they stand; cmdUpdateLedgers_Click is expected to have passed
// Check_Entry first, as nothing is checked again here.
void frmClientMemo::Post_Client_Memo()
{
    // Check_Entry only makes sure the date is not empty. Text that does not parse is posted under
    // RememberedDate, the last accepted date, or the day the window was loaded if there was none.
    const std::optional<QDate> date = rt::parseDate(txtTransDate->text());
    const posting::RowResult result = posting::Post_Client_Memo(
        {txtTrans1->text(), date.value_or(RememberedDate), txtTransRef->text(), txtTransDetails->text()});
    // Only a committed memo clears the window; one that was not is said and stays as typed.
    if (Report_Posting(result, QStringLiteral("memo"))) {
        // Has to run before the reset, which puts the word "Memo" back into the details box and
        // would file that instead of what was typed.
        posting::Quick_Description(QStringLiteral("CLME"), txtTransDetails->text());
        Clear_Memo_Entry();
    }
}

void frmClientMemo::cmdUpdateLedgers_Click()
{
    // Permission is tested first, so a user who may not post is not also shown warnings about the
    // entry.
    if (Client_Entry_Allowed() && Check_Entry())
        Post_Client_Memo();
    // A quit may be requested while the messages above are up; the boxes are then left alone.
    // Otherwise Entry_Done runs whether the memo was posted, refused or failed.
    if (common::QuitRequested)
        return;
    posting::Entry_Done(txtTrans1);
}

// Registers the matter box with its two balance labels, office before client, the same order
// txtTrans1_Validate uses; swapping them would show each balance under the other's caption.
void frmClientMemo::followBalances(posting::FreshBalances &balances)
{
    balances.matter(txtTrans1, labOfficeBalance, labClientbalance);
}

} // namespace clientledger
