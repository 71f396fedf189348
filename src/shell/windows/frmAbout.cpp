/*
 * Shows the program's name, version, folders, user and computer. The constructor creates and lays
 * out the labels once, without their texts; Form_Load fills them in each time the window loads,
 * and OK unloads it.
 */
#include "shell/windows/frmAbout.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/os/Folders.h"
#include "platform/os/Machine.h"
#include "platform/ui/MessageBox.h"
#include "shell/windows/InfoWindow.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace shell {

namespace ui = platform::ui;

frmAbout::frmAbout()
    : Form(nullptr), picIcon(widgets::label(this, "picIcon")), lblTitle(widgets::label(this, "lblTitle")),
      lblVersion(widgets::label(this, "lblVersion")), lblDescription(widgets::label(this, "lblDescription")),
      labDataPath(widgets::label(this, "labDataPath")), labAppPath(widgets::label(this, "labAppPath")),
      labUserName(widgets::label(this, "labUserName")),
      labComputerName(widgets::label(this, "labComputerName")),
      cmdOK(widgets::named<QPushButton>(this, "cmdOK", QStringLiteral("OK")))
{
    // Uses the style's stock computer icon, so no image file has to be supplied.
    picIcon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    QFont title = lblTitle->font();
    title.setBold(true);
    // Relative to the label's own font: 9 points become 13.
    title.setPointSize(title.pointSize() + 4);
    lblTitle->setFont(title);
    // Lets the user mark and copy a path with the mouse.
    for (QLabel *path : {labDataPath, labAppPath})
        path->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *grid = new QGridLayout(this);
    // The icon spans rows 0 to 2 of the first column, beside the title, version and description.
    grid->addWidget(picIcon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(lblTitle, 0, 1);
    grid->addWidget(lblVersion, 1, 1);
    grid->addWidget(lblDescription, 2, 1);
    // The four lines take rows 3 to 6 across both columns, which leaves row at 7 for the button.
    int row = 3;
    for (QLabel *line : {labDataPath, labAppPath, labUserName, labComputerName})
        grid->addWidget(line, row++, 0, 1, 2);
    addOkRow(*this, grid, row, cmdOK);
    on(cmdOK, &QPushButton::clicked, &frmAbout::cmdOK_Click);
}

// The texts are set here and not in the constructor, so they show the data path and user as they
// stand at loading. Returning true lets the window load.
bool frmAbout::Form_Load()
{
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    setWindowTitle(QStringLiteral("About ") + ui::productName());
    lblTitle->setText(ui::productName());
    const common::ProgramVersion &v = common::kProgramVersion;
    // The numbers fill the places in order: 5, 2 and 17 would give Version 5.2.17.
    lblVersion->setText(QStringLiteral("Version %1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision));
    lblDescription->setText(QStringLiteral("Solicitors") + QStringLiteral(" Management Accounting System"));
    labDataPath->setText(QStringLiteral("Data path: ") + common::DataPath);
    labAppPath->setText(QStringLiteral("Application path: ") + platform::os::programFolder());
    labUserName->setText(QStringLiteral("User name: ") + common::CurrentUser);
    labComputerName->setText(QStringLiteral("Computer name: ") + platform::os::computerName());
    cmdOK->setFocus(Qt::OtherFocusReason);
    return true;
}

// Unloads the form instead of just hiding it, so the next opening goes through Form_Load again.
void frmAbout::cmdOK_Click()
{
    unload(ui::UnloadMode::Code);
}

} // namespace shell
