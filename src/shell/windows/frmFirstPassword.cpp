/*
 * Asks for a password twice and hands it to the caller in the public field Password. Form_Load
 * empties that field, cmdOK_Click fills it once both boxes agree, and cmdCancel_Click empties it
 * again. The window ends with the result 1 for OK and 0 for Cancel.
 */
#include "shell/windows/frmFirstPassword.h"

#include "common/Globals.h"
#include "platform/ui/MessageBox.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

using namespace platform::ui::boxes;

frmFirstPassword::frmFirstPassword()
{
    setWindowTitle(QStringLiteral("Initial Setup"));
    auto *layout = new QVBoxLayout(this);
    auto *intro =
        new QLabel(QStringLiteral("Choose the password of the MANAGER user of the new practice."), this);
    intro->setObjectName(QStringLiteral("labIntro"));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto *grid = new QGridLayout;
    txtPassword = widgets::named<QLineEdit>(this, "txtPassword");
    txtConfirm = widgets::named<QLineEdit>(this, "txtConfirm");
    // Both boxes get the same limit and key filter; if they differed, one password typed twice
    // could compare as unequal.
    for (QLineEdit *box : {txtPassword, txtConfirm}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(10);
        widgets::filterKeys(box, widgets::KeyFilter::MakeCapsCapsOnly);
    }
    grid->addWidget(new QLabel(QStringLiteral("Password"), this), 0, 0);
    grid->addWidget(txtPassword, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Type it again"), this), 1, 0);
    grid->addWidget(txtConfirm, 1, 1);
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK = widgets::named<QPushButton>(this, "cmdOK", QStringLiteral("&OK"));
    // Return in either box presses OK.
    cmdOK->setDefault(true);
    cmdCancel = widgets::named<QPushButton>(this, "cmdCancel", QStringLiteral("&Cancel"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    on(cmdOK, &QPushButton::clicked, &frmFirstPassword::cmdOK_Click);
    on(cmdCancel, &QPushButton::clicked, &frmFirstPassword::cmdCancel_Click);
}

bool frmFirstPassword::Form_Load()
{
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // Cleared on each load, so a window closed without either button leaves no password from an
    // earlier showing.
    Password.clear();
    txtPassword->setFocus();
    return true;
}

void frmFirstPassword::cmdOK_Click()
{
    // Tested before the comparison, because two empty boxes are equal and would pass it.
    if (txtPassword->text().isEmpty()) {
        MsgBox(QStringLiteral("Please enter a password for the MANAGER user."), MsgButtons::vbOKOnly,
               MsgIcon::vbExclamation, QStringLiteral("Initial Setup"));
        txtPassword->setFocus();
        return;
    }
    // After a mismatch both boxes are emptied, since the hidden text does not show which one was
    // mistyped. The window stays open.
    if (txtPassword->text() != txtConfirm->text()) {
        MsgBox(QStringLiteral("The two passwords are not the same.  Please type them again."),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Initial Setup"));
        txtPassword->clear();
        txtConfirm->clear();
        txtPassword->setFocus();
        return;
    }
    // Stored before done, so the caller finds it as soon as the window returns.
    Password = txtPassword->text();
    done(1);
}

void frmFirstPassword::cmdCancel_Click()
{
    Password.clear();
    done(0);
}

} // namespace shell
