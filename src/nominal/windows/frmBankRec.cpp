/*
 * Runs a bank reconciliation from the choice of account to the written update. Entering a bank
 * code rebuilds that account's items and shows them for viewing. Validating the mode box then
 * takes the lock, loads the items again and disables the account and mode controls; only from then
 * on do ticks count. A tick moves the running totals, from which the statement balance is worked
 * out. The update hands the items with their ticks to updateBankRec, and Clear_Bank_Rec frees the
 * lock and opens the controls again.
 */
#include "nominal/windows/frmBankRec.h"
#include "nominal/windows/frmSaveBankRec.h"

#include "common/BankRecRebuild.h"
#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "nominal/Chart.h"
#include "nominal/windows/NominalWindows.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Change.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/windows/AccountPanels.h"
#include "reportout/windows/frmProgress.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"
#include "widgets/WindowLinks.h"
#include "widgets/frmNominalList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace nominal {

namespace rt = platform::runtime;
using platform::runtime::vbCrLf;
using namespace platform::ui::boxes;

namespace {

const QString kMoney = QStringLiteral("#,##0.00");
constexpr int kReconcile = 0;
constexpr int kUndo = 1;
// Column 0 of an item's row holds its position in m_items. The "No Entries" row has no such value,
// which is how the handlers know it is not an item.
constexpr int kItemIndex = Qt::UserRole;
// The tick last counted into the totals, kept beside the visible check state so that a real change
// of tick can be told from other changes of the row.
constexpr int kTickedRole = Qt::UserRole + 1;

QLabel *sumLabel(QWidget *parent, const char *name)
{
    QLabel *l = widgets::panelLabel(parent, name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setText(QStringLiteral("0.00"));
    return l;
}

// The rebuild's progress on the shared progress window.
class RebuildBar : public common::RebuildProgress
{
public:
    void show(const QString &caption, int maximum) override { reportout::Show_Progress(caption, maximum); }
    void step() override { reportout::Step_Progress(); }
    void close() override { reportout::Close_Progress(); }
};

} // namespace

frmBankRec::frmBankRec() : Form(nullptr)
{
    setWindowTitle(QStringLiteral("Bank Reconciliation"));
    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    outer->addLayout(left, 1);
    outer->addLayout(right);

    Frame2 = widgets::named<QGroupBox>(this, "Frame2");
    auto *f2 = new QHBoxLayout(Frame2);
    txtBankAccount = codeBox(Frame2, QStringLiteral("txtBankAccount"), 4);
    cmdBankList = pickerButton(Frame2, QStringLiteral("cmdBankList"), QStringLiteral("Select bank account"));
    labAccountName = widgets::panelLabel(Frame2, "labAccountName");
    cboRecType = widgets::named<QComboBox>(Frame2, "cboRecType");
    cboRecType->addItems({QStringLiteral("Reconcile"), QStringLiteral("Undo Reconciled!")});
    f2->addWidget(widgets::label(Frame2, "label1_0", QStringLiteral("Bank ")));
    f2->addWidget(txtBankAccount);
    f2->addWidget(cmdBankList);
    f2->addWidget(labAccountName, 1);
    f2->addWidget(cboRecType);
    left->addWidget(Frame2);

    lsvBankRec = widgets::named<QTreeWidget>(this, "lsvBankRec");
    lsvBankRec->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Ref."), QStringLiteral("Lodgement"),
                                 QStringLiteral("Cheque"), QString(), QString()});
    lsvBankRec->setRootIsDecorated(false);
    left->addWidget(lsvBankRec, 3);
    Label3 = widgets::label(this, "Label3", QStringLiteral("Details:-"));
    left->addWidget(Label3);
    lsvBankDetails = widgets::named<QTreeWidget>(this, "lsvBankDetails");
    lsvBankDetails->setHeaderLabels({QStringLiteral("Accounts"), QStringLiteral("Details"),
                                     QStringLiteral("Type"), QStringLiteral("Amount")});
    lsvBankDetails->setRootIsDecorated(false);
    left->addWidget(lsvBankDetails, 1);

    Frame3 = widgets::named<QGroupBox>(this, "Frame3", QStringLiteral("Search"));
    auto *f3 = new QGridLayout(Frame3);
    txtTransRef = widgets::lineBox(Frame3, "txtTransRef", 10);
    cmdFind = widgets::button(Frame3, "cmdFind", QStringLiteral("&Find It"),
                              QStringLiteral("Find entry by reference"));
    f3->addWidget(widgets::label(Frame3, "Label2", QStringLiteral("Reference")), 0, 0);
    f3->addWidget(txtTransRef, 0, 1);
    f3->addWidget(cmdFind, 1, 1);
    right->addWidget(Frame3);
    cmdClear = widgets::button(this, "cmdClear", QStringLiteral("&Clear"), QStringLiteral("Clear form"));
    right->addWidget(cmdClear);
    Frame1 = widgets::named<QGroupBox>(this, "Frame1");
    auto *f1 = new QGridLayout(Frame1);
    labNomBalance = sumLabel(Frame1, "labNomBalance");
    labOutCheque = sumLabel(Frame1, "labOutCheque");
    labOutLodge = sumLabel(Frame1, "labOutLodge");
    labStatBalance = sumLabel(Frame1, "labStatBalance");
    const char *const captions[4] = {"Nominal ", "+ Cheques", "- Lodgements", "Statement "};
    QLabel *sums[4] = {labNomBalance, labOutCheque, labOutLodge, labStatBalance};
    for (int i = 0; i < 4; ++i) {
        f1->addWidget(
            widgets::label(Frame1, QStringLiteral("label1_%1").arg(i + 1), QLatin1String(captions[i])), i, 0);
        f1->addWidget(sums[i], i, 1);
    }
    right->addWidget(Frame1);
    right->addStretch(1);
    cmdUpdate = widgets::button(this, "cmdUpdate", QStringLiteral("&Update"),
                                QStringLiteral("Update bank reconciliation"));
    cmdAbandon = widgets::button(this, "cmdAbandon", QStringLiteral("&Abandon"),
                                 QStringLiteral("Don't update bank rec. and exit"));
    right->addWidget(cmdUpdate);
    right->addWidget(cmdAbandon);

    auto *checks = platform::ui::ValidationModel::of(this);
    checks->attachPicker(txtBankAccount, cmdBankList);
    // A code that is not four characters long never reaches the query, so m_found stays false and
    // it is refused as unknown, like a code with no row.
    checks->setCheck(txtBankAccount, [this] {
        const bool accepted = txtBankAccount_Validate();
        Show_Mode_Items();
        if (accepted)
            return true;
        // A lock held by another user has been asked about; a code not on file or not a bank is said here.
        if (!m_found)
            posting::Refuse_Unknown(txtBankAccount, QStringLiteral("Nominal account"));
        else if (!m_bankCode)
            posting::Refuse_Once(txtBankAccount, QStringLiteral("Nominal account ") + txtBankAccount->text() +
                                                     QStringLiteral(" is not a bank account."));
        return false;
    });
    checks->setCheck(cboRecType, [this] { return cboRecType_Validate(); });
    platform::ui::setCausesValidation(cmdAbandon, false);
    widgets::filterKeys(txtBankAccount, widgets::KeyFilter::NumberOnly);
    // The text is checked at each change, so the items appear when the fourth character completes
    // a bank code, and a further edit empties the list again.
    platform::ui::onChange(txtBankAccount, this, [this] {
        txtBankAccount_Validate();
        Show_Mode_Items();
    });
    on(cboRecType, &QComboBox::currentIndexChanged, [this] { Show_Mode_Items(); });
    on(checks, &platform::ui::ValidationModel::lostFocus, [this](QWidget *control) {
        if (control == txtBankAccount && m_accepted && cboRecType->isEnabled())
            cboRecType->setFocus(Qt::OtherFocusReason);
    });
    on(cmdBankList, &QPushButton::clicked, [this] {
        if (cboRecType->isEnabled())
            widgets::frmNominalList::open(txtBankAccount, {kFirstBank, kLastBank, true, false});
    });
    on(lsvBankRec, &QTreeWidget::itemChanged, [this](QTreeWidgetItem *item) { lsvBankRec_ItemCheck(item); });
    on(lsvBankRec, &QTreeWidget::itemClicked, [this](QTreeWidgetItem *item) { showItemDetails(item); });
    on(cmdFind, &QPushButton::clicked, &frmBankRec::cmdFind_Click);
    on(cmdClear, &QPushButton::clicked, [this] {
        Clear_Bank_Rec();
        txtBankAccount->setFocus(Qt::OtherFocusReason);
    });
    on(cmdUpdate, &QPushButton::clicked, &frmBankRec::cmdUpdate_Click);
    on(cmdAbandon, &QPushButton::clicked, [this] { unload(); });
}

bool frmBankRec::Form_Load()
{
    // Opened from the module window or the task list alike: NomTrans and an open period hold here.
    if (!nominalPostingAllowed())
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    m_loadedMode = kReconcile;
    resize(widgets::pixelsFromTwipsX(this, 10860), widgets::pixelsFromTwipsY(this, 8715));
    cboRecType->setCurrentIndex(kReconcile);
    Clear_Bank_Rec();
    return true;
}

// Answers whether the work may go on, not whether the account is locked: true when Process is not
// 1, or when the user says Yes to the warning. A missing row or an account that is not a bank
// gives false with no question. It only reads; Set_Bank_Rec_Lock does the taking.
bool frmBankRec::Check_Bank_Rec_Lock(const QString &code)
{
    const platform::db::Recordset row = common::DataConnection.query(
        QStringLiteral(
            "SELECT Process,UserName,BankAccount FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
        {code});
    if (row.eof() || !row.yesNo(QStringLiteral("BankAccount")))
        return false;
    if (row.integer(QStringLiteral("Process")) != 1)
        return true;
    return MsgBox(QStringLiteral("User  ") + row.text(QStringLiteral("UserName")) +
                      QStringLiteral("  is currently performing a bank rec. on this account.") + vbCrLf +
                      QStringLiteral("If you continue you could cause a corruption in the system.") + vbCrLf +
                      vbCrLf + QStringLiteral("Do you want to continue?"),
                  MsgButtons::vbYesNo, MsgIcon::vbCritical, QStringLiteral("Warning!!!!"),
                  platform::ui::MsgDefault::vbDefaultButton2) == MsgResult::vbYes;
}

// Sets m_found, m_bankCode and m_accepted in that order, each only when the step before it
// succeeded. They and the balance are reset first, so an early return leaves nothing of the last
// account behind. This is more than a check: it takes the lock for a while and runs the rebuild.
bool frmBankRec::txtBankAccount_Validate()
{
    m_accepted = m_found = m_bankCode = false;
    labAccountName->clear();
    labNomBalance->setText(QStringLiteral("0.00"));
    m_nominalBalance = Currency();
    const QString code = txtBankAccount->text();
    if (code.size() != 4)
        return false;
    const platform::db::Recordset row = common::DataConnection.query(
        QStringLiteral("SELECT Code,Description,Balance,LastBankRec,BankAccount FROM Nominal WHERE Code "
                       "COLLATE NOCASE = ? COLLATE NOCASE"),
        {code});
    if (row.eof())
        return false;
    m_found = true;
    labAccountName->setText(row.text(QStringLiteral("Description")));
    m_bankCode = row.yesNo(QStringLiteral("BankAccount"));
    if (!m_bankCode)
        return false;
    m_nominalBalance = row.currency(QStringLiteral("Balance"));
    labNomBalance->setText(rt::Format(m_nominalBalance, kMoney));
    if (!Check_Bank_Rec_Lock(code))
        return false;
    // Another user's lock stays theirs: the rebuild then runs without taking it.
    const bool took = Set_Bank_Rec_Lock(code, common::CurrentUser, 1);
    RebuildBar bar;
    common::Rebuild_Bank_Rec(code, qint32(row.integer(QStringLiteral("LastBankRec"))),
                             common::programErrorHandler(), {}, &bar);
    // The lock is only borrowed for the rebuild and goes back unless the window already holds the
    // account; cboRecType_Validate takes it again when the mode is settled.
    if (took && !m_lockHeld)
        Set_Bank_Rec_Lock(code, common::CurrentUser, 0);
    m_accepted = true;
    return true;
}

// The step from viewing to ticking. It returns true on each path, even when the account is refused
// and the form cleared. A disabled box means the step has been taken already, and loading the
// items a second time would lose the ticks.
bool frmBankRec::cboRecType_Validate()
{
    if (!cboRecType->isEnabled())
        return true;
    const QString code = txtBankAccount->text();
    if (!m_accepted || !Check_Bank_Rec_Lock(code)) {
        Clear_Bank_Rec();
        return true;
    }
    // This can be false when the user chose to go on over another user's lock. The work then runs
    // without one, and Clear_Bank_Rec and Form_Unload leave that lock alone.
    m_lockHeld = Set_Bank_Rec_Lock(code, common::CurrentUser, 1);
    Load_Bank_Rec_Items();
    cboRecType->setEnabled(false);
    Frame2->setEnabled(false);
    return true;
}

// Keeps the list in step with the account and mode while both can still change. Once the mode is
// settled it does nothing, which protects the ticks from a reload.
void frmBankRec::Show_Mode_Items()
{
    if (!cboRecType->isEnabled())
        return;
    if (m_accepted) {
        Load_Bank_Rec_Items();
        return;
    }
    lsvBankRec->clear();
    lsvBankDetails->clear();
    m_items.clear();
    m_outCheques = Currency();
    m_outLodges = Currency();
    Label3->setText(QStringLiteral("Details:-"));
    for (QLabel *l : {labOutCheque, labOutLodge, labStatBalance})
        l->setText(QStringLiteral("0.00"));
}

// Returns whether the lock was taken, so a release, which is any process other than 1, gives
// false.
bool frmBankRec::Set_Bank_Rec_Lock(const QString &code, const QString &user, int process)
{
    // Another user's lock is theirs: taken only when free, ours, or left by a workstation that has gone;
    // freed only while it is ours.
    if (process == 1)
        return takeBankRecLock(common::DataConnection, code, user, common::Attached_Computers());
    releaseBankRecLock(common::DataConnection, code, user);
    return false;
}

void frmBankRec::Layout_Bank_Rec_Lists()
{
    // The shares in each table add up to 100, so a unit is one hundredth of the width less 20
    // pixels. A viewport 620 wide gives a unit of 6 and a reconcile date column of 28 * 6 = 168.
    // The floor of 1 keeps the shown columns from shrinking to nothing in a very narrow window.
    const int unit = std::max(1, (lsvBankRec->viewport()->width() - 20) / 100);
    static const int reconcile[6] = {28, 20, 26, 26, 0, 0};
    static const int undo[6] = {19, 15, 17, 17, 15, 17};
    const int *shares = m_loadedMode == kUndo ? undo : reconcile;
    for (int c = 0; c < 6; ++c)
        lsvBankRec->setColumnWidth(c, shares[c] * unit);
    static const int details[4] = {20, 43, 10, 27};
    const int detailUnit = std::max(1, (lsvBankDetails->viewport()->width() - 20) / 100);
    for (int c = 0; c < 4; ++c)
        lsvBankDetails->setColumnWidth(c, details[c] * detailUnit);
}

void frmBankRec::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    if (isLoaded() && !isMinimized())
        guarded(this, [this] { Layout_Bank_Rec_Lists(); });
}

// Fills the list from BankRec for the chosen mode: unreconciled items to reconcile, reconciled
// ones to undo. Items start unticked and m_ticked is not reset, so a call after ticking would put
// the two out of step; both callers test the mode box first to prevent that.
void frmBankRec::Load_Bank_Rec_Items()
{
    m_loading = true;
    m_loadedMode = cboRecType->currentIndex();
    const bool undo = m_loadedMode == kUndo;
    const platform::db::Recordset rows = common::DataConnection.query(
        QStringLiteral("SELECT * FROM BankRec WHERE BankCode COLLATE NOCASE = ? COLLATE NOCASE AND "
                       "Reconciled = ? ORDER BY Date,Ref,Number"),
        {txtBankAccount->text(), undo});
    lsvBankRec->headerItem()->setText(4, undo ? QStringLiteral("Period Ticked") : QString());
    lsvBankRec->headerItem()->setText(5, undo ? QStringLiteral("Date Ticked") : QString());
    lsvBankRec->setColumnHidden(4, !undo);
    lsvBankRec->setColumnHidden(5, !undo);
    m_outCheques = Currency();
    m_outLodges = Currency();
    m_items.clear();
    lsvBankRec->hide();
    lsvBankRec->clear();
    if (rows.recordCount() == 0) {
        // This row carries no index, so ticks and clicks on it are ignored. It still counts as a
        // row, so the tests for an empty list in cmdUpdate_Click and Form_QueryUnload do not stop
        // at it.
        lsvBankRec->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("No Entries")}));
        lsvBankRec->setEnabled(false);
        lsvBankDetails->setEnabled(false);
    } else {
        lsvBankRec->setEnabled(true);
        lsvBankDetails->setEnabled(true);
        for (platform::db::Recordset r = rows; !r.eof(); r.moveNext()) {
            Item it;
            it.rec.number = r.integer(QStringLiteral("Number"));
            it.rec.date = r.date(QStringLiteral("Date"));
            it.rec.ref = r.text(QStringLiteral("Ref"));
            it.rec.amount = r.currency(QStringLiteral("Amount"));
            // Only "L" is a lodgement; a row of another type is treated as a cheque in the columns
            // and totals.
            it.rec.lodgement = r.text(QStringLiteral("Type")) == QStringLiteral("L");
            it.detailLink = r.integer(QStringLiteral("DetailLink"));
            const QString amount = rt::Format(it.rec.amount, kMoney);
            (it.rec.lodgement ? m_outLodges : m_outCheques) += it.rec.amount;
            const QString period =
                r.isNull(QStringLiteral("RecPeriod")) ? QString() : r.text(QStringLiteral("RecPeriod"));
            auto *item = new QTreeWidgetItem(QStringList{
                rt::Format(it.rec.date, QStringLiteral("dd/mm/yyyy")), it.rec.ref,
                it.rec.lodgement ? amount : QString(), it.rec.lodgement ? QString() : amount, period,
                rt::Format(r.date(QStringLiteral("RecDate")), QStringLiteral("dd/mm/yyyy"))});
            // The size before the append below is the index this item will get, so the first row
            // holds 0. Rows and m_items must grow together in this loop.
            item->setData(0, kItemIndex, int(m_items.size()));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
            item->setData(0, kTickedRole, false);
            for (int c : {2, 3})
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            lsvBankRec->addTopLevelItem(item);
            m_items.append(it);
        }
    }
    Layout_Bank_Rec_Lists();
    lsvBankRec->show();
    // The loop added up all the rows, which suits reconciling, where the totals are what is still
    // outstanding. Undoing counts up from nothing: with cheques of 100.00 and 50.00 the reconcile
    // total starts at 150.00 and the undo total at 0.00.
    if (undo) {
        m_outCheques = Currency();
        m_outLodges = Currency();
    }
    m_loading = false;
    Calc_Rec_Totals();
}

// The statement balance is the ledger balance with the outstanding cheques added back and the
// outstanding lodgements taken off. A nominal balance of 1,000.00 with cheques of 150.00 and
// lodgements of 200.00 gives 950.00. When undoing, the totals hold only ticked items, so no
// balance is worked out from them.
void frmBankRec::Calc_Rec_Totals()
{
    labOutCheque->setText(rt::Format(m_outCheques, kMoney));
    labOutLodge->setText(rt::Format(m_outLodges, kMoney));
    labStatBalance->setText(m_loadedMode == kReconcile
                                ? rt::Format(m_nominalBalance + m_outCheques - m_outLodges, kMoney)
                                : QStringLiteral("N/A"));
}

void frmBankRec::lsvBankRec_ItemCheck(QTreeWidgetItem *item)
{
    if (m_loading || !item->data(0, kItemIndex).isValid())
        return;
    const bool ticked = item->checkState(0) == Qt::Checked;
    // Qt raises itemChanged for other data changes in a row too, so a call where the check state
    // matches the recorded tick has nothing to count.
    if (ticked == item->data(0, kTickedRole).toBool())
        return;
    // Items are ticked only once the mode is chosen and the account held.
    if (cboRecType->isEnabled()) {
        m_loading = true;
        // The box is put back as it was. setCheckState raises itemChanged again, and m_loading
        // makes that inner call return at once.
        item->setCheckState(0, ticked ? Qt::Unchecked : Qt::Checked);
        m_loading = false;
        return;
    }
    // Recorded before the totals move: setData raises itemChanged itself, and the inner call then
    // finds the tick already recorded and returns, so the amount is counted once.
    item->setData(0, kTickedRole, ticked);
    Item &it = m_items[item->data(0, kItemIndex).toInt()];
    it.rec.ticked = ticked;
    m_ticked += ticked ? 1 : -1;
    // Reconciling takes a ticked item out of what is outstanding; undoing counts what is ticked.
    const bool adds = (m_loadedMode == kReconcile) != ticked;
    Currency &total = it.rec.lodgement ? m_outLodges : m_outCheques;
    // An untick reverses its tick exactly. With cheques of 150.00 outstanding, ticking one of
    // 50.00 when reconciling gives 100.00 and unticking it gives 150.00 again; when undoing, the
    // same tick takes 0.00 to 50.00.
    total += adds ? it.rec.amount : -it.rec.amount;
    showItemDetails(item);
    Calc_Rec_Totals();
}

void frmBankRec::showItemDetails(QTreeWidgetItem *item)
{
    if (!item || !item->data(0, kItemIndex).isValid())
        return;
    const Item &it = m_items.at(item->data(0, kItemIndex).toInt());
    Label3->setText(QStringLiteral("Details :- ") + item->text(0) + QStringLiteral("   ") + item->text(1) +
                    QStringLiteral("   ") +
                    (it.rec.lodgement ? QStringLiteral("Lodgement: ") + item->text(2)
                                      : QStringLiteral("Cheque: ") + item->text(3)));
    Load_Bank_Rec_Details(it.detailLink);
}

void frmBankRec::Load_Bank_Rec_Details(qint64 link)
{
    lsvBankDetails->clear();
    if (link <= 0) {
        lsvBankDetails->addTopLevelItem(
            new QTreeWidgetItem(QStringList{QString(), QStringLiteral("Entered prior to Version 11")}));
        return;
    }
    const platform::db::Recordset rows = common::DataConnection.query(
        QStringLiteral("SELECT * FROM BankRecDetails WHERE LinkNumber = ?"), {link});
    for (platform::db::Recordset r = rows; !r.eof(); r.moveNext()) {
        auto *item = new QTreeWidgetItem(QStringList{
            r.text(QStringLiteral("Account")), r.text(QStringLiteral("Description")),
            r.text(QStringLiteral("Type")), rt::Format(r.currency(QStringLiteral("BRamount")), kMoney)});
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        lsvBankDetails->addTopLevelItem(item);
    }
}

// Selects the first row whose whole reference equals the text, ignoring case. The search starts at
// the top each time, so where a reference occurs twice, pressing the button again stays on the
// first. With no match nothing changes.
void frmBankRec::cmdFind_Click()
{
    QString ref = txtTransRef->text();
    ref.replace(QLatin1Char('\''), QLatin1Char(' '));
    // The test of m_items also keeps the loop away from the "No Entries" row: its missing index
    // would read as 0, and m_items.at(0) needs at least one item.
    if (ref.isEmpty() || m_items.isEmpty())
        return;
    for (int i = 0; i < lsvBankRec->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lsvBankRec->topLevelItem(i);
        if (m_items.at(item->data(0, kItemIndex).toInt()).rec.ref.compare(ref, Qt::CaseInsensitive) == 0) {
            lsvBankRec->setCurrentItem(item);
            lsvBankRec->scrollToItem(item);
            lsvBankRec->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// The saved copy is asked about before the write, because it goes into the same updateBankRec
// call. The print is offered only after the write has succeeded, and before Clear_Bank_Rec empties
// the window. Undoing skips both questions.
void frmBankRec::cmdUpdate_Click()
{
    if (lsvBankRec->topLevelItemCount() == 0 || cboRecType->isEnabled())
        return;
    // Asked again because the period may have moved on since Form_Load while the window stayed
    // open.
    if (!nominalPostingAllowed())
        return;
    // SaveBankRec outlives this call, so a Yes from an earlier update must be cleared before
    // Update_Bank_Rec reads it.
    SaveBankRec = false;
    if (m_loadedMode == kReconcile &&
        MsgBox(QStringLiteral("Do you want to save a copy for printing of this bank reconciliation for this "
                              "financial period?"),
               MsgButtons::vbYesNo, MsgIcon::vbInformation,
               QStringLiteral("Bank Reconciliation")) == MsgResult::vbYes) {
        SaveBankRec = true;
        auto *prompt = new frmSaveBankRec;
        prompt->setAttribute(Qt::WA_DeleteOnClose);
        prompt->BankAccount = txtBankAccount->text();
        prompt->exec();
    }
    // An update rolled back (Cancel at the handler's or the lock's question) keeps the items as they were
    // ticked, to be updated again or abandoned.
    if (!Update_Bank_Rec())
        return;
    if (m_loadedMode == kReconcile &&
        MsgBox(QStringLiteral(
                   "If this bank account is fully reconciled for the period you should take a printout "
                   "and put it on file.") +
                   vbCrLf + vbCrLf +
                   QStringLiteral("Do you want to print the bank reconciliation for this account?"),
               MsgButtons::vbYesNo, MsgIcon::vbInformation,
               QStringLiteral("Bank Reconciliation")) == MsgResult::vbYes)
        widgets::runLinkedRoutine(QStringLiteral("Print_Bank_Rec_Statement"),
                                  QStringLiteral("Nominal Reports"));
    Clear_Bank_Rec();
    txtBankAccount->setFocus(Qt::OtherFocusReason);
}

// Returns true when the window may be cleared, which is not the same as written: a declined undo
// gives true as well. False means the unit did not commit, and the caller then keeps the ticks.
bool frmBankRec::Update_Bank_Rec()
{
    const bool reconcile = m_loadedMode == kReconcile;
    if (!reconcile && m_ticked > 0 &&
        MsgBox(QStringLiteral("You have selected ") + QString::number(m_ticked) +
                   QStringLiteral(" entries to be returned to the Bank Rec. as unreconciled items.") +
                   vbCrLf + QStringLiteral("\r") + QStringLiteral("Do you want to continue?"),
               MsgButtons::vbYesNo, MsgIcon::vbInformation,
               QStringLiteral("UnDo Bank Reconciliation")) != MsgResult::vbYes)
        return true; // declined: nothing written, and the window clears as after any update
    platform::ui::Hourglass wait;
    QVector<RecItem> items;
    for (const Item &it : m_items)
        items.append(it.rec);
    // Stays empty unless a copy was asked for. The balance is read back from its label, so the
    // commas put in by kMoney come out before CCur: "1,234.56" is passed as "1234.56".
    std::optional<SavedCopy> copy;
    if (SaveBankRec)
        copy = SavedCopy{SavePeriod, rt::CCur(labNomBalance->text().remove(QLatin1Char(',')))};
    return updateBankRec(common::DataConnection, txtBankAccount->text(), reconcile, items,
                         common::Get_Current_Period(), platform::os::now().date(), copy,
                         reportout::progressWindow()) == platform::db::UnitOutcome::Committed;
}

void frmBankRec::Clear_Bank_Rec()
{
    // The release comes first because the code is read from txtBankAccount, which is emptied just
    // below. m_lockHeld limits it to a lock this window took.
    if (m_lockHeld) {
        Set_Bank_Rec_Lock(txtBankAccount->text(), common::CurrentUser, 0);
        m_lockHeld = false;
    }
    txtBankAccount->clear();
    labAccountName->clear();
    txtTransRef->clear();
    for (QLabel *l : {labNomBalance, labOutCheque, labOutLodge, labStatBalance})
        l->setText(QStringLiteral("0.00"));
    Label3->setText(QStringLiteral("Details:-"));
    lsvBankRec->clear();
    lsvBankDetails->clear();
    m_items.clear();
    m_outCheques = Currency();
    m_outLodges = Currency();
    m_nominalBalance = Currency();
    // Cleared before the mode goes back to Reconcile, whose change signal runs Show_Mode_Items.
    // With m_accepted false that call only empties the lists and does not load items again.
    m_accepted = false;
    cboRecType->setEnabled(true);
    cboRecType->setCurrentIndex(kReconcile);
    m_ticked = 0;
    Frame2->setEnabled(true);
}

void frmBankRec::Form_QueryUnload(bool &cancel, platform::ui::UnloadMode)
{
    // Items shown before the mode is chosen are only on view: nothing is held or ticked yet.
    if (common::QuitRequested || lsvBankRec->topLevelItemCount() == 0 || cboRecType->isEnabled())
        return;
    raise();
    if (MsgBox(QStringLiteral("The bank reconciliation will not be updated. Are you sure you want to exit?"),
               MsgButtons::vbYesNo, MsgIcon::vbExclamation, QStringLiteral("Warning!")) != MsgResult::vbYes)
        cancel = true;
}

// Closing does not go through Clear_Bank_Rec, so the lock is freed here as well; otherwise the
// account would stay locked after the window has gone.
void frmBankRec::Form_Unload()
{
    widgets::Save_Window_Place(*this, common::BankRecPlace);
    if (m_lockHeld) {
        Set_Bank_Rec_Lock(txtBankAccount->text(), common::CurrentUser, 0);
        m_lockHeld = false;
    }
}

} // namespace nominal
