#include "time/windows/frmTimeMemo.h"

#include "clients/windows/frmMatterList.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Dates.h"
#include "platform/ui/Change.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/QuickDescriptions.h"
#include "posting/windows/AccountPanels.h"
#include "posting/windows/FreshBalances.h"
#include "posting/windows/PostingAllowed.h"
#include "posting/windows/frmQuickList.h"
#include "time/TimeLedger.h"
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
#include <QVBoxLayout>

namespace timerec {

namespace ui = platform::ui;
namespace rt = platform::runtime;

frmTimeMemo::frmTimeMemo() : BalancesWindow(nullptr)
{
    setWindowTitle(QStringLiteral("Time Memo"));
    Frame1 = widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Memo Details"));
    txtTrans1 = widgets::lineBox(Frame1, "txtTrans1", 9);
    cmdMatterList1 = widgets::button(Frame1, "cmdMatterList1", QStringLiteral("..."),
                                     QStringLiteral("Select ") + common::MatterTerm.toLower());
    labMatDetails1 = widgets::label(Frame1, "labMatDetails1");
    labBalType = widgets::label(Frame1, "labBalType", QStringLiteral("Time Balance"));
    labOfficeBalance = widgets::label(Frame1, "labOfficeBalance");
    txtTransDate = widgets::lineBox(Frame1, "txtTransDate", 10);
    cmdTransDate =
        widgets::button(Frame1, "cmdTransDate", QStringLiteral("..."), QStringLiteral("Select date"));
    txtTransRef = widgets::lineBox(Frame1, "txtTransRef", 10);
    txtTransDetails = widgets::lineBox(Frame1, "txtTransDetails", 40);
    cmdQuickDes =
        widgets::button(Frame1, "cmdQuickDes", QStringLiteral("..."), QStringLiteral("Recent details list"));
    cmdUpdateLedgers = widgets::button(this, "cmdUpdateLedgers", QStringLiteral("Update &Ledger"),
                                       QStringLiteral("Update time ledger with memo"));
    cmdAbandon = widgets::button(this, "cmdAbandon", QStringLiteral("&Abandon"),
                                 QStringLiteral("Dont update ledgers and exit"));
    for (QPushButton *b : {cmdMatterList1, cmdTransDate, cmdQuickDes})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);

    auto *grid = new QGridLayout(Frame1);
    grid->addWidget(new QLabel(common::MatterTerm, Frame1), 0, 0);
    auto *matter = new QHBoxLayout;
    matter->addWidget(txtTrans1);
    matter->addWidget(cmdMatterList1);
    matter->addStretch();
    grid->addLayout(matter, 0, 1);
    grid->addWidget(labBalType, 0, 2, Qt::AlignRight);
    grid->addWidget(labOfficeBalance, 0, 3);
    grid->addWidget(labMatDetails1, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Date"), Frame1), 2, 0);
    auto *date = new QHBoxLayout;
    date->addWidget(txtTransDate);
    date->addWidget(cmdTransDate);
    date->addStretch();
    grid->addLayout(date, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Reference"), Frame1), 3, 0);
    grid->addWidget(txtTransRef, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Details"), Frame1), 4, 0);
    auto *details = new QHBoxLayout;
    details->addWidget(txtTransDetails, 1);
    details->addWidget(cmdQuickDes);
    grid->addLayout(details, 4, 1, 1, 3);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    outer->addLayout(widgets::buttonRow({}, {cmdUpdateLedgers, cmdAbandon}));

    matterKeys(txtTrans1);
    widgets::filterKeys(txtTransDate, widgets::KeyFilter::DateOnly);
    ui::ValidationModel *model = validation();
    model->setCheck(txtTrans1, [this] {
        return posting::Check_Matter_Box(txtTrans1, labMatDetails1, labOfficeBalance, labBalType,
                                         QStringLiteral("\r\n"));
    });
    model->setCheck(txtTransDate, [this] { return dateCheck(); });
    model->attachPicker(txtTrans1, cmdMatterList1);
    model->attachPicker(txtTransDate, cmdTransDate);
    ui::setCausesValidation(cmdAbandon, false);
    on(model, &ui::ValidationModel::gotFocus, [](QWidget *control) {
        if (auto *box = qobject_cast<QLineEdit *>(control))
            box->selectAll();
    });
    ui::onChange(txtTrans1, this, [this] {
        posting::Show_Matter_Info(txtTrans1, labMatDetails1, labOfficeBalance, labBalType,
                                  QStringLiteral("\r\n"));
    });
    on(cmdMatterList1, &QPushButton::clicked,
       [this] { clients::frmMatterList::open(txtTrans1, widgets::PickAdjust::LessDialogBorder); });
    on(cmdTransDate, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtTransDate); });
    on(cmdQuickDes, &QPushButton::clicked,
       [this] { posting::frmQuickList::open(txtTransDetails, QStringLiteral("TLME")); });
    on(cmdUpdateLedgers, &QPushButton::clicked, &frmTimeMemo::cmdUpdateLedgers_Click);
    on(cmdAbandon, &QPushButton::clicked, [this] { unload(); });
}

bool frmTimeMemo::Form_Load()
{
    if (Time_Window_Refused(true))
        return false;
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    memoDate = platform::os::today();
    Clear_Memo_Entry();
    return true;
}

void frmTimeMemo::Clear_Memo_Entry()
{
    txtTrans1->clear();
    txtTrans1->setPalette(QPalette());
    txtTransRef->clear();
    txtTransDetails->setText(QStringLiteral("Memo"));
    labOfficeBalance->clear();
    labMatDetails1->clear();
    txtTransDate->setText(memoDate.toString(QStringLiteral("dd/MM/yyyy")));
}

bool frmTimeMemo::dateCheck()
{
    if (txtTransDate->text().isEmpty())
        txtTransDate->setText(memoDate.toString(QStringLiteral("dd/MM/yyyy")));
    if (!widgets::Check_Date_Format(txtTransDate))
        return false;
    memoDate = rt::CDate(txtTransDate->text());
    return true;
}

bool frmTimeMemo::Check_Entry()
{
    QStringList lines;
    if (common::DataConnection
            .query(QStringLiteral(
                       "SELECT Number FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
                   {txtTrans1->text()})
            .eof())
        lines << QStringLiteral("     You have not entered a valid ") + common::MatterTerm +
                     QStringLiteral(" Reference.");
    if (txtTransDate->text().isEmpty())
        lines << QStringLiteral("    You have not entered a transaction date.");
    if (lines.isEmpty())
        return true;
    ui::MsgBox(warningsText(lines), ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation,
               QStringLiteral("Warning!"));
    return false;
}

void frmTimeMemo::cmdUpdateLedgers_Click()
{
    if (Check_Entry() && !Time_Posting_Refused()) {
        const TimeLedgerResult r = Post_Time_Memo({txtTrans1->text(), rt::CDate(txtTransDate->text()),
                                                   txtTransDetails->text(), txtTransRef->text()});
        if (r.outcome == platform::db::UnitOutcome::Fatal)
            return;
        if (r.posted()) {
            posting::Quick_Description(QStringLiteral("TLME"), txtTransDetails->text());
            Clear_Memo_Entry();
        } else {
            ui::MsgBox(QStringLiteral("This memo has not been posted.") +
                           (r.refusal.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + r.refusal),
                       ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("Warning!"));
        }
    }
    posting::Entry_Done(txtTrans1);
}

void frmTimeMemo::Form_QueryUnload(bool &cancel, ui::UnloadMode)
{
    if (common::QuitRequested || txtTrans1->text().size() != 9)
        return;
    if (ui::MsgBox(QStringLiteral("Are you sure you want to abandon this memo?"), ui::MsgButtons::vbYesNo,
                   ui::MsgIcon::vbExclamation, QStringLiteral("Warning!")) == ui::MsgResult::vbNo)
        cancel = true;
}

void frmTimeMemo::followBalances(posting::FreshBalances &balances)
{
    balances.matter(txtTrans1, labOfficeBalance, labBalType);
}

} // namespace timerec
