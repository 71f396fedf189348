/*
 * Runs the shared course of a posting on a matter's open time: a matter is typed or picked, its
 * entries are listed, the matter is locked, entries are ticked and the derived window posts them.
 * matterCheck drives the first half and Update_Click the second, with checkPosting and post
 * supplied by the derived class. Three fields tie the steps together: accepted means this window
 * holds the matter's lock, entries runs parallel to the list's rows, and loading silences the
 * total while code changes the list. The lock is released by the text of the matter box, so that
 * has to happen before Clear_Form empties it.
 */
#include "time/windows/OpenTimeWindow.h"

#include "clients/windows/frmMatterList.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Change.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/BillPayments.h"
#include "posting/QuickDescriptions.h"
#include "posting/windows/AccountPanels.h"
#include "posting/windows/FreshBalances.h"
#include "posting/windows/frmQuickList.h"
#include "time/TimeValue.h"
#include "time/windows/TimeWindows.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/frmMonthView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace timerec {

namespace ui = platform::ui;
namespace rt = platform::runtime;

namespace {

// The width is that of the three dots in the button's own font plus 16 pixels, so the picker stays
// narrow beside its box.
QPushButton *listPicker(QWidget *parent, const QString &name, const QString &tip)
{
    QPushButton *b = widgets::button(parent, name, QStringLiteral("..."), tip);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    return b;
}

} // namespace

OpenTimeWindow::OpenTimeWindow(const QString &caption, const Texts &windowTexts, const QString &matterName)
    : BalancesWindow(nullptr), texts(windowTexts)
{
    setWindowTitle(caption);
    Frame1 = widgets::named<QGroupBox>(this, "Frame1");
    Frame3 = widgets::named<QGroupBox>(this, "Frame3", QStringLiteral("Transaction Details"));
    txtTrans1 = widgets::lineBox(Frame1, matterName, 9);
    cmdMatterList1 = listPicker(Frame1,
                                matterName == QStringLiteral("txtTrans") ? QStringLiteral("cmdMatterList")
                                                                         : QStringLiteral("cmdMatterList1"),
                                QStringLiteral("Select ") + common::MatterTerm.toLower());
    // The labels follow the matter box's name: txtTrans gives labMatDetails, another name gives
    // labMatDetails1. The picker above is named by the same rule.
    const QString suffix = matterName == QStringLiteral("txtTrans") ? QString() : QStringLiteral("1");
    labMatDetails1 = widgets::label(Frame1, QStringLiteral("labMatDetails") + suffix);
    labMatBalance1 = widgets::label(Frame1, QStringLiteral("labMatBalance") + suffix);
    labBalType1 =
        widgets::label(Frame1, QStringLiteral("labBalType") + suffix, QStringLiteral("Time Balance"));
    txtTransDate = widgets::lineBox(Frame3, "txtTransDate", 10);
    cmdTransDate = listPicker(Frame3, QStringLiteral("cmdTransDate"), QStringLiteral("Select date"));
    txtTransRef = widgets::lineBox(Frame3, "txtTransRef", 10);
    txtTransDetails = widgets::lineBox(Frame3, "txtTransDetails", 40);
    cmdQuickDes = listPicker(Frame3, QStringLiteral("cmdQuickDes"), QStringLiteral("Recent details list"));
    labAmount = widgets::panelLabel(Frame3, texts.amountName);
    labAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Widths are counted in digits of the box's font: with digits 7 pixels wide the matter box
    // gets 7 x 11 + 12 = 89 pixels.
    const int digit = txtTrans1->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    labAmount->setMinimumWidth(digit * 14);
    labMatBalance1->setMinimumWidth(digit * 14);
    labMatDetails1->setMinimumHeight(labMatDetails1->fontMetrics().height() * 2);
    labMatBalance1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtTrans1->setFixedWidth(digit * 11 + 12);
    txtTransDate->setFixedWidth(digit * 11 + 12);
    txtTransRef->setFixedWidth(digit * 12 + 12);
    lsvTimeList = widgets::named<QTreeWidget>(this, "lsvTimeList");
    widgets::listHeadings(lsvTimeList,
                          {QStringLiteral("Date"), QStringLiteral("Ref."), QStringLiteral("Details"),
                           QStringLiteral("TT"), QStringLiteral("Units"), QStringLiteral("Amount")},
                          {3}, {4, 5});
    cmdUpdateLedgers = widgets::button(this, "cmdUpdateLedgers", QStringLiteral("Update &Ledgers"));
    cmdClear = widgets::button(this, "cmdClear", QStringLiteral("&Clear"), QStringLiteral("Clear form"));
    cmdAbandon = widgets::button(this, "cmdAbandon", QStringLiteral("&Abandon"),
                                 QStringLiteral("Dont update ledgers and exit"));

    matterKeys(txtTrans1);
    widgets::filterKeys(txtTransDate, widgets::KeyFilter::DateOnly);
    ui::ValidationModel *model = validation();
    model->setCheck(txtTrans1, [this] { return matterCheck(); });
    model->setCheck(txtTransDate, [this] { return dateCheck(); });
    model->attachPicker(txtTrans1, cmdMatterList1);
    model->attachPicker(txtTransDate, cmdTransDate);
    // Clear and Abandon must work with an unfinished matter or date in the boxes, so going to them
    // does not set off the checks.
    ui::setCausesValidation(cmdClear, false);
    ui::setCausesValidation(cmdAbandon, false);
    // A line box is selected whole when it gets the focus, so typing replaces the old text.
    on(model, &ui::ValidationModel::gotFocus, [](QWidget *control) {
        if (auto *box = qobject_cast<QLineEdit *>(control))
            box->selectAll();
    });
    // The same check also serves as the box's validation above, so it can run more than once for
    // one matter; the accepted flag keeps a repeat from reloading the list and losing the ticks.
    // The result is not needed here.
    ui::onChange(txtTrans1, this, [this] { matterCheck(); });
    // Qt sends itemChanged for text, flags and alignment as well as for ticks, so filling the list
    // would recompute the total many times over without the loading flag.
    on(lsvTimeList, &QTreeWidget::itemChanged, [this] {
        if (!loading)
            showTotal();
    });
    on(cmdMatterList1, &QPushButton::clicked,
       [this] { clients::frmMatterList::open(txtTrans1, widgets::PickAdjust::Less80); });
    on(cmdTransDate, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtTransDate); });
    on(cmdQuickDes, &QPushButton::clicked,
       [this] { posting::frmQuickList::open(txtTransDetails, texts.quickType); });
    on(cmdUpdateLedgers, &QPushButton::clicked, [this] { Update_Click(); });
    on(cmdClear, &QPushButton::clicked, [this] { cmdClear_Click(); });
    on(cmdAbandon, &QPushButton::clicked, [this] { unload(); });
}

OpenTimeWindow::~OpenTimeWindow() = default;

// The order matters: the font is set before the columns are measured, and rememberedDate before
// Clear_Form, which writes it into the date box. Clear_Form also calls the virtual clearMore,
// which would not reach the derived window if it were called from this class's constructor.
bool OpenTimeWindow::Form_Load()
{
    if (Time_Window_Refused(true))
        return false;
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    rememberedDate = platform::os::today();
    Clear_Form();
    Layout_Open_Time_List();
    return true;
}

void OpenTimeWindow::Layout_Open_Time_List()
{
    // The list's share of the window's width, each column at least as wide as what it shows.
    const int unit = std::max(1, width() - 40) / 100;
    // Percentages that add up to 100. In a window 840 pixels wide the unit is 800 / 100 = 8, so
    // the date column gets at least 136 pixels; below 140 pixels the unit is 0 and the contents
    // alone decide.
    const int shares[] = {17, 13, 39, 6, 9, 16};
    for (int c = 0; c < 6; ++c) {
        // Sizing to the contents first makes columnWidth on the next line the smallest width that
        // cuts nothing off.
        lsvTimeList->resizeColumnToContents(c);
        lsvTimeList->setColumnWidth(c, std::max(unit * shares[c], lsvTimeList->columnWidth(c)));
    }
}

// Puts the window back to waiting for a matter, but does not release a lock: a caller that holds
// one must do so first, while the matter box still has its text. The total is written directly
// because no row is left to add up.
void OpenTimeWindow::Clear_Form()
{
    accepted = false;
    txtTrans1->clear();
    labMatDetails1->clear();
    labMatBalance1->clear();
    clearMore();
    txtTransDate->setText(rememberedDate.toString(QStringLiteral("dd/MM/yyyy")));
    txtTransRef->clear();
    txtTransDetails->setText(texts.details);
    loading = true;
    lsvTimeList->clear();
    loading = false;
    // Emptied together with the list, since row i of the list stands for entry i here.
    entries.clear();
    labAmount->setText(QStringLiteral("0.00"));
    // Enabled here so that callers can set the focus to the matter box afterwards; a disabled
    // frame would not let it in.
    Frame1->setEnabled(true);
    cmdClear->setEnabled(false);
}

// Takes a matter in steps: show its details, list its open entries, then lock it. A matter without
// open entries stops before the lock, so none is left behind for it.
bool OpenTimeWindow::matterCheck()
{
    if (!posting::Show_Matter_Info(txtTrans1, labMatDetails1, labMatBalance1, labBalType1,
                                   QStringLiteral("\r\n")))
        return false;
    if (txtTrans1->text().isEmpty())
        return false;
    // This matter is already listed and locked; loading it again would lose the user's ticks.
    if (accepted)
        return true;
    Load_Open_Time_Entries();
    // Load_Open_Time_Entries disables the list when there is nothing to take, and that state is
    // the signal read here.
    if (!lsvTimeList->isEnabled())
        return false;
    if (Lock_Time_Matter()) {
        accepted = true;
        // Freezes the matter box while the lock is held, because the release looks up the lock by
        // the box's text. Clear is the way back to another matter.
        Frame1->setEnabled(false);
        cmdClear->setEnabled(true);
    }
    return true;
}

// On a refusal accepted stays false, so closing the window later does not release a lock that
// belongs to someone else.
bool OpenTimeWindow::Lock_Time_Matter()
{
    if (posting::Take_Matter_Lock(txtTrans1->text(), posting::MatterProcess::TimeTransfer))
        return true;
    Clear_Form();
    return false;
}

void OpenTimeWindow::Load_Open_Time_Entries()
{
    // The namespace is needed: without it the name would find this method, which takes no
    // argument.
    entries = timerec::Load_Open_Time_Entries(txtTrans1->text());
    loading = true;
    lsvTimeList->clear();
    if (entries.isEmpty()) {
        // A filler row carries the window's message in the details column. It has no counterpart
        // in entries, and the disabled list keeps tickedEntries and tickAll away from it.
        auto *item = new QTreeWidgetItem(lsvTimeList);
        for (int c = 0; c < 6; ++c)
            item->setText(c, QStringLiteral(" "));
        item->setText(2, texts.emptyLine);
        lsvTimeList->setEnabled(false);
    } else {
        lsvTimeList->setEnabled(true);
        for (const OpenTimeEntry &e : entries) {
            auto *item = new QTreeWidgetItem(lsvTimeList);
            // Rows start unticked, so the 0.00 left by Clear_Form is still the right total after
            // loading.
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
            item->setText(0, e.date.toString(QStringLiteral("dd/MM/yyyy")));
            item->setText(1, e.reference);
            item->setText(2, e.details);
            item->setText(3, e.type);
            item->setText(4, QString::number(e.signedUnits()));
            item->setText(5, rt::Format(e.signedNet(), QStringLiteral("#,##0.00")));
            item->setTextAlignment(3, Qt::AlignHCenter);
            item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
            item->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    loading = false;
    Layout_Open_Time_List();
}

// Matches rows to entries by position, so the list must not be sorted or have rows moved without
// doing the same to entries. A disabled list gives an empty result.
QVector<OpenTimeEntry> OpenTimeWindow::tickedEntries() const
{
    QVector<OpenTimeEntry> ticked;
    if (!lsvTimeList->isEnabled())
        return ticked;
    for (int i = 0; i < lsvTimeList->topLevelItemCount() && i < entries.size(); ++i)
        if (lsvTimeList->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked.append(entries.at(i));
    return ticked;
}

void OpenTimeWindow::showTotal()
{
    labAmount->setText(rt::Format(total(), QStringLiteral("0.00")));
}

// Holds back the handler while the ticks are set and then adds up once; otherwise each newly
// ticked row would go through all the entries again. With a disabled list the loop ends at once.
void OpenTimeWindow::tickAll()
{
    loading = true;
    for (int i = 0; lsvTimeList->isEnabled() && i < lsvTimeList->topLevelItemCount(); ++i)
        lsvTimeList->topLevelItem(i)->setCheckState(0, Qt::Checked);
    loading = false;
    showTotal();
}

bool OpenTimeWindow::dateCheck()
{
    return Check_Time_Date(txtTransDate, rememberedDate);
}

// Checks, posts and tidies up, then tests the user's login stamp, which may end the program. That
// last test also follows a failed check, a refusal or an unsuccessful posting; only a fatal
// outcome leaves before it.
void OpenTimeWindow::Update_Click()
{
    if (!checkPosting()) {
        txtTransDate->setFocus(Qt::OtherFocusReason);
    } else if (!Time_Posting_Refused()) {
        const TimeLedgerResult result = post();
        if (result.outcome == platform::db::UnitOutcome::Fatal)
            return;
        if (result.posted()) {
            // The lock and the recent-details list both need the boxes' texts, so they come before
            // Clear_Form.
            posting::Clear_Matter_Lock(txtTrans1->text());
            posting::Quick_Description(texts.quickType, txtTransDetails->text());
            Clear_Form();
            txtTrans1->setFocus(Qt::OtherFocusReason);
        } else {
            // Nothing was stored: the ticks, the lock and the details stay for another try.
            ui::MsgBox(
                QStringLiteral("Nothing has been posted.") +
                    (result.refusal.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + result.refusal),
                ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("Warning!"));
        }
    }
    if (common::Check_User_Time_Stamp(common::CurrentUser, common::LoginTimeStamp))
        common::Quit_Program();
}

// The lock goes first, while the box still names the matter. The button is enabled only once a
// matter is accepted, so there is a lock to release.
void OpenTimeWindow::cmdClear_Click()
{
    posting::Clear_Matter_Lock(txtTrans1->text());
    Clear_Form();
    txtTrans1->setFocus(Qt::OtherFocusReason);
}

void OpenTimeWindow::Form_QueryUnload(bool &cancel, ui::UnloadMode)
{
    // The question is asked only for a matter box with exactly 9 characters or when the derived
    // window reports more typed. A number broken off after 5 characters closes without asking, and
    // so does a program that is already quitting.
    if (common::QuitRequested || (txtTrans1->text().size() != 9 && !moreTyped()))
        return;
    if (ui::MsgBox(texts.closingQuestion, ui::MsgButtons::vbYesNo, ui::MsgIcon::vbExclamation,
                   QStringLiteral("Warning!")) == ui::MsgResult::vbNo)
        cancel = true;
}

// accepted is false again after a posting or a clear, so the lock is not released twice, nor for a
// number that was merely typed.
void OpenTimeWindow::Form_Unload()
{
    if (accepted)
        posting::Clear_Matter_Lock(txtTrans1->text());
}

// Builds four columns: term, box with picker, balance type and figure, with the details below
// spanning the last three. The grid is returned so that a caller can add to it.
QGridLayout *OpenTimeWindow::Lay_Out_Matter_Frame(QGroupBox *frame, QLineEdit *box, QPushButton *picker,
                                                  QLabel *type, QLabel *balance, QLabel *details)
{
    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(common::MatterTerm, frame), 0, 0);
    auto *row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(picker);
    // Takes up the spare width, so the picker stays next to its fixed-width box.
    row->addStretch();
    grid->addLayout(row, 0, 1);
    grid->addWidget(type, 0, 2, Qt::AlignRight);
    grid->addWidget(balance, 0, 3);
    grid->addWidget(details, 1, 1, 1, 3);
    return grid;
}

void OpenTimeWindow::Lay_Out_Details_Frame()
{
    auto *details = new QGridLayout(Frame3);
    details->addWidget(new QLabel(QStringLiteral("Date"), Frame3), 0, 0);
    auto *date = new QHBoxLayout;
    date->addWidget(txtTransDate);
    date->addWidget(cmdTransDate);
    date->addStretch();
    details->addLayout(date, 0, 1);
    details->addWidget(new QLabel(QStringLiteral("Amount"), Frame3), 0, 2, Qt::AlignRight);
    details->addWidget(labAmount, 0, 3);
    details->addWidget(new QLabel(QStringLiteral("Ref."), Frame3), 1, 0);
    details->addWidget(txtTransRef, 1, 1);
    details->addWidget(new QLabel(QStringLiteral("Details"), Frame3), 2, 0);
    auto *text = new QHBoxLayout;
    // The stretch of 1 gives the spare width to the text box, while the picker keeps its own size.
    text->addWidget(txtTransDetails, 1);
    text->addWidget(cmdQuickDes);
    details->addLayout(text, 2, 1, 1, 3);
}

// The side is put straight before the term, so it must end with its own blank: "target " and the
// term "Matter" give "a target Matter Reference", and an empty side gives "a Matter Reference".
void OpenTimeWindow::Warn_Matter(QStringList &lines, const QLineEdit *box, const QString &side)
{
    if (box->text().isEmpty())
        lines << QStringLiteral("    You have not entered a ") + side + common::MatterTerm +
                     QStringLiteral(" Reference.");
}

// The lines come by value, so the caller's own warnings stand first and its list is not changed.
// The total is worked out afresh from the ticked entries rather than read from the label.
bool OpenTimeWindow::Check_Date_And_Amount(QStringList lines, const QString &amountWarning)
{
    if (txtTransDate->text().isEmpty())
        lines << QStringLiteral("    You have not entered a transaction date.");
    if (total() <= Currency())
        lines << amountWarning;
    if (lines.isEmpty())
        return true;
    platform::ui::MsgBox(warningsText(lines), platform::ui::MsgButtons::vbOKOnly,
                         platform::ui::MsgIcon::vbExclamation, QStringLiteral("Warning!"));
    return false;
}

// Registers the matter box with its balance and type labels. An override that adds a second matter
// has to call this one too, or the first is no longer followed.
void OpenTimeWindow::followBalances(posting::FreshBalances &balances)
{
    balances.matter(txtTrans1, labMatBalance1, labBalType1);
}

} // namespace timerec
