/*
 * Lists the cheques of one bank account and sends chosen ones to the printer. A complete account
 * code passes through bankCheck to Load_Cheque_List, which fills snapshot_ and the list rows
 * together, so row i stands for snapshot_.at(i) and ticks are turned back into cheques by that
 * index. The print buttons pick cheques out of snapshot_ for printRun, which asks for the printer,
 * prints, loads the list again and reports what was left out. Change notices and activation go
 * through Read_List_Again, which works from listedAccount_ and not from the text box.
 */
#include "cheques/windows/frmChequePrinting.h"

#include "cheques/ChequeRecords.h"
#include "cheques/windows/ChequeWindows.h"
#include "cheques/windows/frmChequeCalibrate.h"
#include "cheques/windows/frmChequeSelect.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/ChangeNotices.h"
#include "platform/os/Clock.h"
#include "platform/printer/Printer.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Change.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "reportout/windows/frmProgress.h"
#include "widgets/ColumnFit.h"
#include "widgets/Controls.h"
#include "widgets/FreshFigures.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"
#include "widgets/frmNominalList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cheques {

namespace ui = platform::ui;
using platform::runtime::Format;

frmChequePrinting::frmChequePrinting() : Form(nullptr)
{
    setWindowTitle(QStringLiteral("Cheque Printing"));
    txtBankAccount = widgets::lineBox(this, "txtBankAccount", 4);
    cmdBankList =
        widgets::button(this, "cmdBankList", QStringLiteral("..."), QStringLiteral("Select bank account"));
    labAccountName = widgets::panelLabel(this, "labAccountName");
    cboChequeType = widgets::named<QComboBox>(this, "cboChequeType");
    cboChequeType->setToolTip(QStringLiteral("Select cheque format"));
    chkCopyDetails =
        widgets::named<QCheckBox>(this, "chkCopyDetails", QStringLiteral("Copy details on header"));
    cmdCalibrate = widgets::button(this, "cmdCalibrate", QStringLiteral("&Settings"),
                                   QStringLiteral("Settings for laser cheque printing"));
    Frame1 = widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Display"));
    optListType_0 = widgets::named<QRadioButton>(Frame1, "optListType_0", QStringLiteral("Unprinted"));
    optListType_1 = widgets::named<QRadioButton>(Frame1, "optListType_1", QStringLiteral("All"));
    lsvChequeList = widgets::named<QTreeWidget>(this, "lsvChequeList");
    lsvChequeList->setRootIsDecorated(false);
    lsvChequeList->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Ref."),
                                    QStringLiteral("Payee Name"), QStringLiteral("Amount"),
                                    QStringLiteral("Printed")});
    cmdPriUnprinted = widgets::button(this, "cmdPriUnprinted", QStringLiteral("Print &Unprinted"),
                                      QStringLiteral("Print all unprinted cheques"));
    cmdPriSelected = widgets::button(this, "cmdPriSelected", QStringLiteral("Print &Selected"),
                                     QStringLiteral("Print selected cheques"));
    cmdAlign =
        widgets::button(this, "cmdAlign", QStringLiteral("A&lign Cheques"), QStringLiteral("Align cheques"));
    cmdAbandon = widgets::button(this, "cmdAbandon", QStringLiteral("&Abandon"), QStringLiteral("Abandon"));
    cmdBankList->setFixedWidth(cmdBankList->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Bank Account"), this), 0, 0);
    auto *bank = new QHBoxLayout;
    bank->addWidget(txtBankAccount);
    bank->addWidget(cmdBankList);
    grid->addLayout(bank, 0, 1);
    grid->addWidget(labAccountName, 0, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Cheque Format"), this), 1, 0);
    grid->addWidget(cboChequeType, 1, 1);
    grid->addWidget(chkCopyDetails, 1, 2);
    grid->addWidget(cmdCalibrate, 1, 3);
    grid->setColumnStretch(2, 1);
    auto *show = new QHBoxLayout(Frame1);
    show->addWidget(optListType_0);
    show->addWidget(optListType_1);
    show->addStretch();
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addWidget(Frame1);
    outer->addWidget(lsvChequeList, 1);
    outer->addLayout(widgets::buttonRow({cmdPriUnprinted, cmdPriSelected, cmdAlign}, {cmdAbandon}));

    widgets::filterKeys(txtBankAccount, widgets::KeyFilter::NumberOnly);
    ui::ValidationModel *model = validation();
    model->setCheck(txtBankAccount, [this] { return bankCheck(); });
    model->attachPicker(txtBankAccount, cmdBankList);
    for (QWidget *w : {static_cast<QWidget *>(cmdPriUnprinted), static_cast<QWidget *>(cmdPriSelected),
                       static_cast<QWidget *>(cmdAlign), static_cast<QWidget *>(cmdAbandon)})
        ui::setCausesValidation(w, false);
    ui::onChange(txtBankAccount, this, [this] { bankCheck(); });
    // QComboBox::activated and QRadioButton::clicked come from the user alone, not from
    // setCurrentIndex or setChecked. Form_Load can therefore set the starting choices without
    // these handlers running, but has to do their work itself.
    on(cboChequeType, &QComboBox::activated, [this](int) { cboChequeType_Click(); });
    on(optListType_0, &QRadioButton::clicked, [this] { Load_Cheque_List(txtBankAccount->text()); });
    on(optListType_1, &QRadioButton::clicked, [this] { Load_Cheque_List(txtBankAccount->text()); });
    on(cmdBankList, &QPushButton::clicked, [this] {
        // The picker is given the same bounds, 7650 to 7999, that bankCheck applies to a typed
        // code; change them together.
        widgets::frmNominalList::open(txtBankAccount, {QStringLiteral("7650"), QStringLiteral("7999"), true});
    });
    on(cmdCalibrate, &QPushButton::clicked, [] {
        auto *settings = new frmChequeCalibrate;
        settings->exec();
        settings->deleteLater();
    });
    on(cmdPriUnprinted, &QPushButton::clicked, &frmChequePrinting::cmdPriUnprinted_Click);
    on(cmdPriSelected, &QPushButton::clicked, &frmChequePrinting::cmdPriSelected_Click);
    on(cmdAlign, &QPushButton::clicked, &frmChequePrinting::cmdAlign_Click);
    on(cmdAbandon, &QPushButton::clicked, [this] { unload(); });
}

bool frmChequePrinting::Form_Load()
{
    if (Refuse_Cheque_Printing())
        return false;
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    resize(widgets::pixelsFromTwipsX(this, 10740), widgets::pixelsFromTwipsY(this, 5340));
    // Set before the first load, because Load_Cheque_List reads this button to choose between
    // unprinted cheques and all.
    optListType_0->setChecked(true);
    notices_ = widgets::followChanges(*this, [this] { Read_List_Again(); });
    Load_Cheque_List(QString());
    cboChequeType->clear();
    cboChequeType->addItems(chequeFormatNames());
    // The number is a position in the list, and the position is cast straight to ChequeFormat
    // wherever the format is needed. The order of chequeFormatNames() and of the enum must
    // therefore stay the same.
    cboChequeType->setCurrentIndex(Load_Cheque_Type(common::DataConnection));
    const bool laser = isLaser(static_cast<ChequeFormat>(cboChequeType->currentIndex()));
    chkCopyDetails->setEnabled(laser);
    cmdCalibrate->setEnabled(laser);
    widgets::Keep_Columns_Fitted(*lsvChequeList);
    return true;
}

void frmChequePrinting::Form_Activate()
{
    Read_List_Again();
}

// Ticks are carried over by idNumber because row positions move. With cheques 11, 12 and 13 listed
// as unprinted and 12 ticked, the printing of 11 elsewhere leaves 12 in the first row, and the
// tick goes there.
void frmChequePrinting::Read_List_Again()
{
    if (listedAccount_.isEmpty())
        return;
    QSet<qint64> ticked;
    // The second bound matters when the queue is empty: the list then has one placeholder row
    // while snapshot_ has none.
    for (int i = 0; i < lsvChequeList->topLevelItemCount() && i < snapshot_.size(); ++i)
        if (lsvChequeList->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked.insert(snapshot_.at(i).idNumber);
    Load_Cheque_List(listedAccount_);
    for (int i = 0; i < lsvChequeList->topLevelItemCount() && i < snapshot_.size(); ++i)
        if (ticked.contains(snapshot_.at(i).idNumber))
            lsvChequeList->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void frmChequePrinting::Form_Unload()
{
    widgets::Save_Window_Place(*this, common::ChequePrintingPlace);
    Save_Cheque_Type(common::DataConnection, cboChequeType->currentIndex());
}

// Accepts a code only if it has four characters, is marked as a bank account in Nominal and lies
// in the bank range; success also shows the account's name and loads its cheques. It serves both
// as the box's validation check and as its change handler, so the list appears as soon as the
// fourth character is typed.
bool frmChequePrinting::bankCheck()
{
    labAccountName->clear();
    const QString code = txtBankAccount->text();
    if (code.size() != 4)
        return false;
    platform::db::Recordset r = common::DataConnection.query(
        QStringLiteral(
            "SELECT Code, Description FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE AND "
            "BankAccount = 1"),
        {code});
    if (r.eof())
        return false;
    // Comparing as text gives numeric order for four-digit codes: 7649 and 8000 are refused, 7650
    // and 7999 accepted. The test follows the query, so the message appears only for an account
    // that Nominal marks as a bank account.
    if (code < QLatin1String("7650") || code > QLatin1String("7999")) {
        labAccountName->setText(QStringLiteral("Not a bank account"));
        return false;
    }
    labAccountName->setText(r.value(1).toString());
    Load_Cheque_List(code);
    return true;
}

void frmChequePrinting::cboChequeType_Click()
{
    const bool laser = isLaser(static_cast<ChequeFormat>(cboChequeType->currentIndex()));
    chkCopyDetails->setEnabled(laser);
    cmdCalibrate->setEnabled(laser);
    // Copied details belong to laser cheques. The tick is removed as well as disabled because
    // printRun and cmdAlign_Click pass on isChecked() without looking at the format.
    if (!laser)
        chkCopyDetails->setChecked(false);
}

// Replaces the rows, the snapshot and the followed account together, since the print buttons and
// Read_List_Again rely on their agreement. All ticks are lost here, which is why Read_List_Again
// saves them first. An empty account runs no query and shows the placeholder row.
void frmChequePrinting::Load_Cheque_List(const QString &account)
{
    const bool unprinted = optListType_0->isChecked();
    snapshot_ = account.isEmpty() ? QVector<QueuedCheque>()
                                  : Load_Cheque_Queue(common::DataConnection, account, unprinted);
    // Read_List_Again passes listedAccount_ itself as account, so the member must not be cleared
    // before the last use of the parameter below.
    listedAccount_ = account;
    // Null until Form_Load has created it. The old account is forgotten before the new one is
    // followed, so notices come for one account at a time.
    if (notices_) {
        notices_->forget(platform::db::ChangeKind::Account);
        if (!account.isEmpty())
            notices_->follow(platform::db::ChangeKind::Account, account);
    }
    lsvChequeList->clear();
    const bool any = !snapshot_.isEmpty();
    if (any) {
        for (const QueuedCheque &c : snapshot_) {
            auto *item = new QTreeWidgetItem(
                lsvChequeList, {c.values.date.toString(QStringLiteral("dd/MM/yyyy")), c.values.reference,
                                c.values.payee, Format(c.values.amount, QStringLiteral("0.00")),
                                c.printed ? QStringLiteral("Yes") : QStringLiteral("No")});
            item->setCheckState(0, Qt::Unchecked);
            item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
            item->setTextAlignment(4, Qt::AlignCenter);
        }
    } else {
        // This row gets no check state, so it shows no tick box and cannot be taken for a cheque.
        new QTreeWidgetItem(
            lsvChequeList, {QStringLiteral(" "), QStringLiteral(" "),
                            unprinted ? QStringLiteral("No unprinted cheques") : QStringLiteral("No cheques"),
                            QStringLiteral(" "), QStringLiteral(" ")});
    }
    lsvChequeList->setEnabled(any);
    cmdPriSelected->setEnabled(any);
    cmdPriUnprinted->setEnabled(any);
}

void frmChequePrinting::printRun(const QString &info, const QVector<QueuedCheque> &cheques)
{
    // The refusal is tested again for each run, and the printer is asked for only if that test
    // passes. A cancelled choice returns before anything is printed or reloaded.
    if (Refuse_Cheque_Printing() || !frmChequeSelect::choose(info))
        return;
    const ChequeSettings settings = Load_Cheque_Settings(common::DataConnection);
    PrintRunResult run;
    {
        // The inner block ends the hourglass before the list is loaded and a message waits for the
        // user. currentPrinter() is called only now because frmChequeSelect may just have changed
        // it.
        const ui::Hourglass busy;
        run = Print_Cheques(common::DataConnection, platform::printer::currentPrinter(),
                            static_cast<ChequeFormat>(cboChequeType->currentIndex()), settings,
                            chkCopyDetails->isChecked(), cheques, reportout::progressWindow());
    }
    Load_Cheque_List(txtBankAccount->text());
    // The outcomes can occur together and are gathered into one message: two cheques too large and
    // one taken by another user give two paragraphs with a blank line between. A run with nothing
    // to report shows no box.
    QStringList said;
    if (!run.failure.isEmpty())
        said << QStringLiteral("The cheques could not be printed and are still waiting to be printed:\r\n") +
                    run.failure;
    if (!run.tooLarge.isEmpty())
        said << QStringLiteral(
                    "%1 cheque(s) were not printed: the amount has more digits than the cheque has "
                    "boxes for words.")
                    .arg(run.tooLarge.size());
    if (!run.takenByOther.isEmpty())
        said << QStringLiteral("%1 cheque(s) were not printed here: they have been printed by another user.")
                    .arg(run.takenByOther.size());
    if (!said.isEmpty())
        ui::MsgBox(said.join(QStringLiteral("\r\n\r\n")), ui::MsgButtons::vbOKOnly,
                   ui::MsgIcon::vbExclamation, QStringLiteral("Cheque Printing"));
}

void frmChequePrinting::cmdPriUnprinted_Click()
{
    // With All displayed snapshot_ also holds printed cheques, so they are sifted out here: three
    // rows of which one says Yes give a run of two.
    QVector<QueuedCheque> unprinted;
    for (const QueuedCheque &c : snapshot_)
        if (!c.printed)
            unprinted.append(c);
    printRun(QStringLiteral("All Unprinted Cheques"), unprinted);
}

void frmChequePrinting::cmdPriSelected_Click()
{
    // Unlike the unprinted run, this takes a ticked cheque even if it is already printed, which is
    // possible with All displayed.
    QVector<QueuedCheque> ticked;
    for (int i = 0; i < lsvChequeList->topLevelItemCount() && i < snapshot_.size(); ++i)
        if (lsvChequeList->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked.append(snapshot_.at(i));
    printRun(QStringLiteral("Selected Cheques"), ticked);
}

void frmChequePrinting::cmdAlign_Click()
{
    if (Refuse_Cheque_Printing() || !frmChequeSelect::choose(QStringLiteral("Align Cheques")))
        return;
    // The test cheque is made from the settings and today's date, not from snapshot_, so the list
    // is neither needed nor loaded again.
    const QString failure = Print_Alignment_Cheque(
        platform::printer::currentPrinter(), static_cast<ChequeFormat>(cboChequeType->currentIndex()),
        Load_Cheque_Settings(common::DataConnection), chkCopyDetails->isChecked(), platform::os::today());
    if (!failure.isEmpty())
        ui::MsgBox(QStringLiteral("The test cheque could not be printed:\r\n") + failure,
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("Cheque Printing"));
}

} // namespace cheques
