/*
 * Shows a fixed reminder about backups and balance checks and hands the answer on to the main
 * window. The constructor builds the labels and buttons, and Form_Load applies the shared font and
 * puts the focus on Exit. Either button writes its answer into the main window's CancelExit
 * through setCancelExit and then unloads the form, so the answer outlives this window.
 */
#include "shell/windows/frmBackup.h"

#include "shell/windows/frmMain.h"

#include "common/Globals.h"
#include "widgets/Layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace ui = platform::ui;

frmBackup::frmBackup()
    : Form(nullptr),
      Label1(new QLabel(
          QStringLiteral("Remember to take backups and run balance verification on a regular basis."), this)),
      Label2(new QLabel(
          QStringLiteral("Do not depend on server backups.  At the very least take your own monthly "
                         "and year end backups."),
          this)),
      cmdOkay(new QPushButton(QStringLiteral("&Exit"), this)),
      cmdCancel(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setWindowTitle(QStringLiteral("Reminder"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    cmdOkay->setObjectName(QStringLiteral("cmdOkay"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // font() gives a copy, so the bold version has to be set back on the label to show.
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setWordWrap(true);
    Label2->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOkay);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    // Return answers the reminder as Exit does.
    cmdOkay->setDefault(true);

    on(cmdOkay, &QPushButton::clicked, &frmBackup::cmdOkay_Click);
    on(cmdCancel, &QPushButton::clicked, &frmBackup::cmdCancel_Click);
}

bool frmBackup::Form_Load()
{
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    cmdOkay->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmBackup::setCancelExit(bool cancel)
{
    // With no main window found, the answer is dropped and nothing else happens.
    if (frmMain *main = ui::Forms::find<frmMain>())
        main->CancelExit = cancel;
}

void frmBackup::cmdOkay_Click()
{
    // The answer is stored before unload, so it is already in place when the form starts to close.
    setCancelExit(false);
    unload(ui::UnloadMode::Code);
}

void frmBackup::cmdCancel_Click()
{
    setCancelExit(true);
    unload(ui::UnloadMode::Code);
}

} // namespace shell
