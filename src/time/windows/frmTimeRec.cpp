#include "time/windows/frmTimeRec.h"

#include "common/Globals.h"
#include "common/RecordLookups.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "time/windows/TimeWindows.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/TabCycle.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace timerec {

namespace ui = platform::ui;
namespace rt = platform::runtime;

frmTimeRec::frmTimeRec() : Form(nullptr)
{
    Frame1 = widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Recorder"));
    Frame2 = widgets::named<QGroupBox>(this, "Frame2", QStringLiteral("Transaction Details"));
    fields = std::make_unique<TimeEntryFields>(*this, TimeEntryKind::Recorder, Frame1, Frame1, Frame2);
    TimeEntryFields &f = *fields;
    labTime = widgets::panelLabel(Frame1, "labTime");
    labUnits = widgets::panelLabel(Frame1, "labUnits");
    widgets::buttons(Frame1,
                     {{cmdStart, "cmdStart", "Start", "Start recording time on ledger"},
                      {cmdPause, "cmdPause", "Pause", "Pause time recording"},
                      {cmdFinish, "cmdFinish", "Finish", "Finish recording time and add transaction"}});
    widgets::buttons(
        Frame2, {{cmdUpdateLedgers, "cmdUpdateLedgers", "Update &Ledger", "Update ledger with transaction"},
                 {cmdAbandon, "cmdAbandon", "&Abandon", "Dont update ledger and exit"}});
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    const int digit = f.Size_Boxes();
    labTime->setMinimumWidth(digit * 10);
    labUnits->setMinimumWidth(digit * 6);
    f.labTransNet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *rec = new QGridLayout(Frame1);
    rec->addWidget(new QLabel(common::FeeEarnerTerm, Frame1), 0, 0);
    rec->addLayout(timeBoxRow({f.txtFeeEarner, f.cmdFeeList, f.labFeeName}), 0, 1, 1, 3);
    f.layMatterRows(*rec, 1);
    rec->addLayout(timeBoxRow({new QLabel(QStringLiteral("Time:"), Frame1), labTime,
                               new QLabel(QStringLiteral("Units:"), Frame1), labUnits}),
                   3, 1, 1, 3);
    rec->addLayout(widgets::buttonRow({}, {cmdStart, cmdPause, cmdFinish}), 4, 0, 1, 4);
    auto *grid = new QGridLayout(Frame2);
    const int row = f.layEntryRows(*grid, 0, true);
    grid->addLayout(widgets::buttonRow({}, {cmdUpdateLedgers, cmdAbandon}), row, 0, 1, 4);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    outer->addWidget(Frame2);

    f.matterLookedUp = [this](bool found) {
        cmdStart->setEnabled(found && !fields->txtTrans->text().isEmpty() &&
                             recorder.state() == TimeRecorder::State::Ready);
    };
    ui::setCausesValidation(cmdAbandon, false);
    on(Timer1, &QTimer::timeout, &frmTimeRec::Timer1_Timer);
    on(cmdStart, &QPushButton::clicked, &frmTimeRec::cmdStart_Click);
    on(cmdPause, &QPushButton::clicked, &frmTimeRec::cmdPause_Click);
    on(cmdFinish, &QPushButton::clicked, &frmTimeRec::cmdFinish_Click);
    on(cmdUpdateLedgers, &QPushButton::clicked, &frmTimeRec::cmdUpdateLedgers_Click);
    on(cmdAbandon, &QPushButton::clicked, [this] { unload(); });
}

frmTimeRec::~frmTimeRec() = default;

bool frmTimeRec::Form_Load()
{
    if (Time_Window_Refused(true))
        return false;
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    TimeEntryFields &f = *fields;
    Timer1->stop();
    rememberedDetails = QStringLiteral("Time Charged");
    f.rememberedDate = platform::os::today();
    f.txtWeekNumber->setText(QStringLiteral("1"));
    f.txtMultiplier->setText(QStringLiteral("1"));
    f.txtFeeEarner->setText(common::Get_User_Fee_Earner(common::CurrentUser));
    f.Apply_Time_Settings();
    Clear_Time_Recorder();
    f.txtFeeEarner->setFocus(Qt::OtherFocusReason);
    return true;
}

bool frmTimeRec::focusNextPrevChild(bool next)
{
    return widgets::focusNextWithin(this, next) || Form::focusNextPrevChild(next);
}

void frmTimeRec::setCaption(const QString &ending)
{
    setWindowTitle(QStringLiteral("Record Time (1 Unit = %1min)").arg(fields->minutesPerUnit) + ending);
}

void frmTimeRec::showCount()
{
    labTime->setText(recorder.timeText());
    labUnits->setText(QString::number(recorder.units()));
}

void frmTimeRec::Clear_Time_Recorder()
{
    TimeEntryFields &f = *fields;
    Timer1->stop();
    f.txtTransDate->setText(f.rememberedDate.toString(QStringLiteral("dd/MM/yyyy")));
    f.txtMultiplier->setText(QStringLiteral("1"));
    f.readTimeUnit();
    recorder.clear(f.minutesPerUnit);
    f.txtTransDetails->setText(rememberedDetails);
    showCount();
    f.txtUnits->clear();
    f.labRate->clear();
    f.labTransNet->clear();
    cmdPause->setText(QStringLiteral("Pause"));
    cmdPause->setToolTip(QStringLiteral("Pause time recording"));
    for (QWidget *w : {static_cast<QWidget *>(cmdStart), static_cast<QWidget *>(cmdPause),
                       static_cast<QWidget *>(cmdFinish), static_cast<QWidget *>(Frame2),
                       static_cast<QWidget *>(cmdUpdateLedgers), static_cast<QWidget *>(cmdAbandon)})
        w->setEnabled(false);
    Frame1->setEnabled(true);
    for (QWidget *w : {static_cast<QWidget *>(f.txtFeeEarner), static_cast<QWidget *>(f.cmdFeeList),
                       static_cast<QWidget *>(f.txtTrans), static_cast<QWidget *>(f.cmdMatterList)})
        w->setEnabled(true);
    f.txtTrans->clear();
    cmdStart->setEnabled(false);
    setCaption(QStringLiteral(""));
}

void frmTimeRec::Timer1_Timer()
{
    recorder.tick();
    showCount();
}

void frmTimeRec::cmdStart_Click()
{
    TimeEntryFields &f = *fields;
    if (!recorder.start())
        return;
    cmdPause->setEnabled(true);
    cmdFinish->setEnabled(true);
    cmdPause->setFocus(Qt::OtherFocusReason);
    for (QWidget *w : {static_cast<QWidget *>(f.txtFeeEarner), static_cast<QWidget *>(f.cmdFeeList),
                       static_cast<QWidget *>(f.txtTrans), static_cast<QWidget *>(f.cmdMatterList)})
        w->setEnabled(false);
    setCaption(QStringLiteral(" (Recording.....)"));
    cmdStart->setEnabled(false);
    Timer1->start();
    showCount();
}

void frmTimeRec::cmdPause_Click()
{
    if (!recorder.pause())
        return;
    if (recorder.state() == TimeRecorder::State::Paused) {
        Timer1->stop();
        setCaption(QStringLiteral(" (PAUSED)"));
        cmdPause->setText(QStringLiteral("Un-Pause"));
        cmdPause->setToolTip(QStringLiteral("Continue recording time"));
    } else {
        Timer1->start();
        setCaption(QStringLiteral(" (Recording.....)"));
        cmdPause->setText(QStringLiteral("Pause"));
        cmdPause->setToolTip(QStringLiteral("Pause time recording"));
    }
    showCount();
}

void frmTimeRec::cmdFinish_Click()
{
    TimeEntryFields &f = *fields;
    if (!recorder.finish())
        return;
    Timer1->stop();
    showCount();
    Frame2->setEnabled(true);
    cmdUpdateLedgers->setEnabled(true);
    cmdAbandon->setEnabled(true);
    cmdPause->setEnabled(false);
    cmdFinish->setEnabled(false);
    Frame1->setEnabled(false);
    setCaption(QStringLiteral(" (Process Transaction)"));
    f.txtUnits->setText(QString::number(recorder.units()));
    f.labRate->setText(rt::Format(f.rates.factor(1), QStringLiteral("0.00")));
    f.Show_Time_Value();
    f.txtTransDate->setFocus(Qt::OtherFocusReason);
}

void frmTimeRec::cmdUpdateLedgers_Click()
{
    TimeEntryFields &f = *fields;
    if (!f.Post_Entry(QStringLiteral("This time record has not been posted."), rememberedDetails))
        return;
    Clear_Time_Recorder();
    f.txtTrans->setFocus(Qt::OtherFocusReason);
}

void frmTimeRec::Form_QueryUnload(bool &cancel, ui::UnloadMode)
{
    if (common::QuitRequested || recorder.units() == 0)
        return;
    if (ui::MsgBox(QStringLiteral("Are you sure you want to abandon this time record?"),
                   ui::MsgButtons::vbYesNo, ui::MsgIcon::vbQuestion,
                   QStringLiteral("Record Time")) == ui::MsgResult::vbNo)
        cancel = true;
}

void frmTimeRec::Form_Unload()
{
    Timer1->stop();
}

} // namespace timerec
