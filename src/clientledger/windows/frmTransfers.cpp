/*
 * Takes one transfer at a time between two bank and matter pairs and posts it. The constructor
 * builds two like sides and a details frame, and sideControls lets the validators treat either
 * side by its index, 0 or 1. Validating a bank account sets the balance caption that the matter
 * check on the same side then works with. Update Ledgers refreshes the balances, runs the checks,
 * asks about overdrawing, posts, and clears the window only after success. RememberedDate outlives
 * the clearing, so it fills the date box of the next transfer.
 */
#include "clientledger/windows/frmTransfers.h"

#include "clientledger/windows/EntryKit.h"
#include "clients/ClientRecords.h"
#include "clients/windows/frmMatterList.h"
#include "common/DataConnection.h"
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Change.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/BillPayments.h"
#include "posting/EntryBatch.h"
#include "posting/QuickDescriptions.h"
#include "posting/TransferPosting.h"
#include "posting/windows/AccountPanels.h"
#include "posting/windows/PostingAllowed.h"
#include "posting/windows/frmQuickList.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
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
using posting::BankKind;
using namespace ui::boxes;

frmTransfers::frmTransfers(QWidget *parent) : TransferWindow(parent)
{
    using widgets::button;
    using widgets::label;
    using widgets::lineBox;
    using widgets::named;
    using widgets::panelLabel;
    // Both sides are laid out alike; each keeps the names of its own controls.
    const auto side = [&](int n, QGroupBox *&frame, QLabel *&bankLabel, QLineEdit *&bank,
                          QPushButton *&bankList, QLabel *&accountName, QLabel *&bankBalance,
                          QLabel *&matterLabel, QLineEdit *&matter, QPushButton *&matterList,
                          QLabel *&details, QLabel *&balType, QLabel *&balance, const char *bankLabelName,
                          const char *matterLabelName, int top) {
        // The control pointers are taken by reference and assigned here, so the members of a side
        // hold nothing usable until this has run for it. The side number ends most object names,
        // giving txtTrans1 and txtTrans2.
        const QString s = QString::number(n);
        frame = named<QGroupBox>(this, n == 1 ? "Frame1" : "Frame2",
                                 n == 1 ? QStringLiteral("From") : QStringLiteral("To"));
        bankLabel = label(frame, bankLabelName, QStringLiteral("Bank Account"));
        bank = lineBox(frame, QStringLiteral("txtBankAccount") + s, 4);
        bankList = button(frame, QStringLiteral("cmdBankList") + s, QStringLiteral("..."),
                          QStringLiteral("Select bank account"));
        accountName = panelLabel(frame, QStringLiteral("labAccountName") + s);
        bankBalance = panelLabel(frame, QStringLiteral("labBankBalance") + s);
        bankBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        matterLabel = label(frame, matterLabelName, common::MatterTerm);
        matter = lineBox(frame, QStringLiteral("txtTrans") + s, 9);
        matterList = button(frame, QStringLiteral("cmdMatterList") + s, QStringLiteral("..."));
        details = panelLabel(frame, QStringLiteral("labMatDetails") + s);
        details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        details->setWordWrap(true);
        balType = label(frame, QStringLiteral("labBalType") + s);
        balance = panelLabel(frame, QStringLiteral("labMatBalance") + s);
        balance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Places are in twips, and those of the controls are relative to their frame, so only the
        // frame's top differs between the sides. Each frame is 1500 high with a gap of 60 below
        // it: the tops are 0, 1560 and, for the details frame, 3120.
        placeTw(frame, 60, top, 8900, 1500);
        placeTw(bankLabel, 120, 330, 1300, 285);
        placeTw(bank, 1450, 300, 700);
        placeTw(bankList, 2160, 300, 300);
        placeTw(accountName, 2600, 300, 3400);
        placeTw(bankBalance, 6100, 300, 1600);
        placeTw(matterLabel, 120, 750, 1300, 285);
        placeTw(matter, 1450, 720, 1250);
        placeTw(matterList, 2710, 720, 300);
        placeTw(details, 3100, 720, 2900, 660);
        placeTw(balType, 6100, 750, 1600, 285);
        placeTw(balance, 6100, 1050, 1600);
        // The picker buttons are left out of the Tab path, so the keyboard goes straight from box
        // to box.
        noTabStop(bankList);
        noTabStop(matterList);
    };
    side(1, Frame1, Label1, txtBankAccount1, cmdBankList1, labAccountName1, labBankBalance1, Label2,
         txtTrans1, cmdMatterList1, labMatDetails1, labBalType1, labMatBalance1, "Label1", "Label2", 0);
    side(2, Frame2, Label7, txtBankAccount2, cmdBankList2, labAccountName2, labBankBalance2, Label3,
         txtTrans2, cmdMatterList2, labMatDetails2, labBalType2, labMatBalance2, "Label7", "Label3", 1560);

    Frame3 = named<QGroupBox>(this, "Frame3", QStringLiteral("Transaction Details"));
    QWidget *f = Frame3;
    Label4 = label(f, "Label4", QStringLiteral("Date"));
    txtTransDate = lineBox(f, "txtTransDate", 10);
    cmdTransDate = button(f, "cmdTransDate", QStringLiteral("..."), QStringLiteral("Select date"));
    Label5 = label(f, "Label5", QStringLiteral("Reference"));
    txtTransRef = lineBox(f, "txtTransRef", 10);
    Label6 = label(f, "Label6", QStringLiteral("Details"));
    txtTransDetails = lineBox(f, "txtTransDetails", 40);
    widgets::selectOnEntry(txtTransDetails);
    cmdQuickDes = button(f, "cmdQuickDes", QStringLiteral("..."), QStringLiteral("Recent details list"));
    labAmount = label(f, "labAmount", QStringLiteral("Amount"));
    txtTransGross = lineBox(f, "txtTransGross", 12);
    txtTransGross->setAlignment(Qt::AlignRight);
    cmdUpdateLedgers = button(this, "cmdUpdateLedgers", QStringLiteral("Update &Ledgers"),
                              QStringLiteral("Update ledgers with transfer"));
    cmdAbandon = button(this, "cmdAbandon", QStringLiteral("&Abandon"),
                        QStringLiteral("Dont update ledgers and exit"));
    placeTw(Frame3, 60, 3120, 8900, 1320);
    placeTw(Label4, 120, 330, 1300, 285);
    placeTw(txtTransDate, 1450, 300, 1250);
    placeTw(cmdTransDate, 2710, 300, 300);
    placeTw(Label5, 3200, 330, 1000, 285);
    placeTw(txtTransRef, 4250, 300, 1600);
    placeTw(labAmount, 6100, 330, 800, 285);
    placeTw(txtTransGross, 6900, 300, 1300);
    placeTw(Label6, 120, 750, 1300, 285);
    placeTw(txtTransDetails, 1450, 720, 4450);
    placeTw(cmdQuickDes, 5910, 720, 300);
    placeTw(cmdUpdateLedgers, 5600, 4530, 1600, 375);
    placeTw(cmdAbandon, 7300, 4530, 1600, 375);
    noTabStop(cmdTransDate);
    noTabStop(cmdAbandon);

    // Comes after the two sides and the details frame are built, since the boxes must exist before
    // they can be wired.
    Wire_Transfer_Boxes();
    const QList<QWidget *> order{txtBankAccount1, txtTrans1,       txtBankAccount2, txtTrans2,
                                 txtTransDate,    txtTransRef,     txtTransDetails, cmdQuickDes,
                                 txtTransGross,   cmdUpdateLedgers};
    // Qt sets the order in pairs, each control following the one before it in the list; a new box
    // has to be put in the list at its place.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    on(validation(), &ui::ValidationModel::gotFocus, &frmTransfers::gotFocus);
    on(cmdUpdateLedgers, &QPushButton::clicked, &frmTransfers::cmdUpdateLedgers_Click);
    // The list is opened under the same "CLTR" key that cmdUpdateLedgers_Click passes with the
    // details of a posted transfer. The two keys must stay equal.
    on(cmdQuickDes, &QPushButton::clicked,
       [this] { posting::frmQuickList::open(txtTransDetails, QStringLiteral("CLTR")); });
}

frmTransfers::SideControls frmTransfers::sideControls(int side) const
{
    // Any index but 0 gives the To side; there is no range check. The caption returned is the bare
    // word, to which txtBankAccount_Validate adds the kind of bank account and to which the title
    // is put back.
    if (side == 0)
        return {Frame1,         txtBankAccount1, labAccountName1, labBankBalance1,       txtTrans1,
                labMatDetails1, labBalType1,     labMatBalance1,  QStringLiteral("From")};
    return {Frame2,         txtBankAccount2, labAccountName2, labBankBalance2,     txtTrans2,
            labMatDetails2, labBalType2,     labMatBalance2,  QStringLiteral("To")};
}

bool frmTransfers::Form_Load()
{
    if (!Load_Client_Entry(*this))
        return false;
    setWindowTitle(QStringLiteral("Transfers"));
    resize(widgets::pixelsFromTwipsX(this, 9080), widgets::pixelsFromTwipsY(this, 5040));
    Label2->setText(common::MatterTerm);
    Label3->setText(common::MatterTerm);
    for (QPushButton *b : {cmdMatterList1, cmdMatterList2})
        b->setToolTip(QStringLiteral("Select ") + common::MatterTerm.toLower());
    // Has to be set before Clear_Transfer, which writes this date into the date box.
    RememberedDate = platform::os::today();
    Clear_Transfer();
    txtBankAccount1->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmTransfers::Form_QueryUnload(bool &cancel, ui::UnloadMode)
{
    // The question is asked only if at least one matter box holds exactly 9 characters, the length
    // of its full entry. With two boxes that are empty or half typed, or when the whole program is
    // quitting, the window closes without asking.
    if (common::QuitRequested || (txtTrans1->text().size() != 9 && txtTrans2->text().size() != 9))
        return;
    // A true answer from Keep_Entry means the entry stays, so the unloading is cancelled.
    if (posting::Keep_Entry(*this, QStringLiteral("Are you sure you want to abandon this transfer?")))
        cancel = true;
}

void frmTransfers::gotFocus(QWidget *control)
{
    selectOnFocus(control);
}

void frmTransfers::Clear_Transfer()
{
    for (int s = 0; s < 2; ++s) {
        const SideControls c = sideControls(s);
        c.bank->clear();
        c.matter->clear();
        // Gives the box the application's palette again, so no colour set for the previous matter
        // carries over to the next.
        c.matter->setPalette(QApplication::palette(c.matter));
        for (QLabel *l : {c.accountName, c.bankBalance, c.matDetails, c.balType, c.matBalance})
            l->clear();
        c.frame->setTitle(c.caption);
    }
    txtTransRef->setText(QStringLiteral("TRANS"));
    txtTransDetails->setText(QStringLiteral("Bank Transfer"));
    txtTransGross->setText(QStringLiteral("0.00"));
    // The date is not reset to today here: it is whatever RememberedDate holds, which suits a run
    // of transfers for one day.
    txtTransDate->setText(rt::CStr(RememberedDate));
    // The flag belongs to the date of the transfer just cleared; the next one starts as not yet
    // checked.
    DateChecked = false;
}

bool frmTransfers::txtBankAccount_Validate(int side)
{
    const SideControls c = sideControls(side);
    // The caption and title are reset before the lookup, so a refused account does not leave the
    // kind of the previous one on show. For a client account the title then becomes "From Client
    // Account" and the caption "Client Balance".
    c.balType->clear();
    c.frame->setTitle(c.caption);
    const std::optional<posting::BankAccountInfo> bank = Show_Bank_Account(side);
    if (!bank)
        return false;
    const QString kind = posting::bankKindName(bank->kind);
    c.balType->setText(kind + QStringLiteral(" Balance"));
    c.frame->setTitle(c.caption + QStringLiteral(" ") + kind + QStringLiteral(" Account"));
    return true;
}

bool frmTransfers::txtTrans_Validate(int side)
{
    const SideControls c = sideControls(side);
    // A matter typed before any bank account shows its client balance.
    if (c.balType->text().isEmpty())
        c.balType->setText(QStringLiteral("Client Balance"));
    // The caption label is passed in along with the balance label, so it must be filled before
    // this call.
    return posting::Show_Matter_Info(c.matter, c.matDetails, c.matBalance, c.balType, QStringLiteral("\r\n"));
}

bool frmTransfers::txtTransDate_Validate()
{
    // The period question once the focus has moved on, so that what the cashier types next goes into the
    // next box and not into the question.
    return widgets::Accept_Entry_Date(txtTransDate, RememberedDate, DateChecked);
}

bool frmTransfers::Check_Entry()
{
    // One text goes through the checks in screen order, From side, To side, date and amount, so
    // the user can be told of several faults at once instead of one per attempt.
    QString warnings;
    Warn_Bank(warnings, 0);
    Warn_Matter(warnings, 0);
    Warn_Bank(warnings, 1);
    Warn_Matter(warnings, 1);
    Warn_Date(warnings);
    Warn_Amount(warnings);
    return posting::No_Entry_Warnings(warnings);
}

bool frmTransfers::Post_Transfer()
{
    // The order of the values matters: the first pair is the side the money leaves, the second the
    // side it reaches, and swapping them would reverse the transfer. A date that cannot be parsed
    // falls back to RememberedDate.
    const posting::TransferEntry entry{rt::parseDate(txtTransDate->text()).value_or(RememberedDate),
                                       txtTransRef->text(),
                                       txtTransDetails->text(),
                                       rt::CCur(txtTransGross->text()),
                                       {txtBankAccount1->text(), txtTrans1->text()},
                                       {txtBankAccount2->text(), txtTrans2->text()}};
    return Report_Posting(posting::Post_Transfer(entry), QStringLiteral("transfer"));
}

void frmTransfers::cmdUpdateLedgers_Click()
{
    // The checks and questions go by the balances as they stand now.
    Refresh_Balances();
    // Permission comes first; if it is refused, the entry checks are not run and their warnings do
    // not appear.
    if (Client_Entry_Allowed() && Check_Entry()) {
        const rt::Currency amount = rt::CCur(txtTransGross->text());
        // A bank account whose kind is not found counts as an office account. On the From side
        // that skips the client overdraw question, on the To side it asks the office one.
        const BankKind from = posting::bankKindOf(txtBankAccount1->text()).value_or(BankKind::Office);
        const BankKind to = posting::bankKindOf(txtBankAccount2->text()).value_or(BankKind::Office);
        // Compares the kinds and the matter, not the bank account codes, so a move between two
        // different client bank accounts counts too. The matter's client money is the same in
        // total afterwards, so there is nothing to ask about overdrawing. The matter texts must
        // match exactly, including case.
        const bool withinOneClientAccount =
            from == BankKind::Client && to == BankKind::Client && txtTrans1->text() == txtTrans2->text();
        // Client to office asks both questions, the From side first, and a refusal there skips the
        // second. Office to client asks neither, office to office asks only about the receiving
        // matter, and client to client asks only about the paying matter, unless both sides name
        // the same one.
        const bool go = (from != BankKind::Client || withinOneClientAccount ||
                         posting::Check_Overdraw_Warning(txtTrans1->text(), amount,
                                                         posting::Side::ClientDebit, nullptr, 0)) &&
                        (to != BankKind::Office ||
                         posting::Check_Overdraw_Warning(txtTrans2->text(), amount,
                                                         posting::Side::OfficeCredit, nullptr, 0));
        // Only a committed transfer clears the window; one that was not is said and stays as typed.
        if (go && Post_Transfer()) {
            // Client money moved to office pays no bill: a bill is paid from client money by Pay Cost.
            if (from == BankKind::Client && to == BankKind::Office &&
                clients::Has_Outstanding_Bill(common::DataConnection, txtTrans2->text()))
                MsgBox(QStringLiteral("This ") + common::MatterTerm.toLower() +
                           QStringLiteral(
                               " has outstanding bills: to pay a bill from client money use Pay Cost."),
                       MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Transfers"));
            // Must run before Clear_Transfer, which puts the default wording back in the details
            // box; the bill check above likewise still needs the To matter.
            posting::Quick_Description(QStringLiteral("CLTR"), txtTransDetails->text());
            Clear_Transfer();
        }
    }
    // Messages have been open in the meantime, and the program may have been told to quit; the
    // window is then left alone.
    if (common::QuitRequested)
        return;
    // Reached after a refused or failed transfer as well as a posted one, so the cashier is taken
    // back to the first box in each case.
    posting::Entry_Done(txtBankAccount1);
}

} // namespace clientledger
