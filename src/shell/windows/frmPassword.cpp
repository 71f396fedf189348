/*
 * Lets the logged-in user replace their password after proving the current one. Loading checks the
 * right to the settings menu and reads the stored password once; the checks on the boxes then
 * compare against that copy and switch OK on or off as the user moves through them. OK repeats
 * every check before hashing the new password and handing the hash to changePassword, so the state
 * of the button is a hint and not the guard.
 */
#include "shell/windows/frmPassword.h"

#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/crypto/Password.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "shell/ShellRecords.h"
#include "shell/windows/frmLogin.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

namespace shell {

namespace ui = platform::ui;
using namespace ui::boxes;

namespace {

void passwordWarning(const QString &text)
{
    MsgBox(text, MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning!"));
}

} // namespace

frmPassword::frmPassword()
    : Form(nullptr), Frame1(widgets::named<QGroupBox>(this, "Frame1")),
      lblCurrentPass(widgets::named<QLabel>(nullptr, "lblCurrentPass", QStringLiteral("Current Password"))),
      txtCurrentPass(new QLineEdit),
      lblNewPass(widgets::named<QLabel>(nullptr, "lblNewPass", QStringLiteral("New Password"))),
      txtNewPass(new QLineEdit),
      lblConfirmPass(widgets::named<QLabel>(nullptr, "lblConfirmPass", QStringLiteral("Confirm Password"))),
      txtConfirmPass(new QLineEdit), cmdOK(widgets::named<QPushButton>(this, "cmdOK", QStringLiteral("OK"))),
      cmdCancel(widgets::named<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel")))
{
    setWindowTitle(QStringLiteral("Change Password"));
    txtCurrentPass->setObjectName(QStringLiteral("txtCurrentPass"));
    txtNewPass->setObjectName(QStringLiteral("txtNewPass"));
    txtConfirmPass->setObjectName(QStringLiteral("txtConfirmPass"));

    auto *frame = new QGridLayout(Frame1);
    int row = 0;
    // One loop gives the three boxes the same length limit and key filter, so a password that can
    // be typed in one can be typed in the others.
    for (auto [label, box] : {std::pair{lblCurrentPass, txtCurrentPass}, std::pair{lblNewPass, txtNewPass},
                              std::pair{lblConfirmPass, txtConfirmPass}}) {
        box->setMaxLength(10);
        box->setEchoMode(QLineEdit::Password);
        // 42 is the character code of the asterisk, shown in place of each typed character.
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        widgets::filterKeys(box, widgets::KeyFilter::MakeCapsCapsOnly);
        label->setBuddy(box);
        frame->addWidget(label, row, 0);
        frame->addWidget(box, row, 1);
        ++row;
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    auto *buttons = widgets::buttonRow({}, {cmdOK, cmdCancel});
    layout->addLayout(buttons);
    // Set after the layouts have brought the boxes and buttons into one window, which setTabOrder
    // requires.
    setTabOrder(txtCurrentPass, txtNewPass);
    setTabOrder(txtNewPass, txtConfirmPass);
    setTabOrder(txtConfirmPass, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    ui::ValidationModel *model = validation();
    // The new password box has no check of its own; a mismatch is noticed on leaving the
    // confirmation box or on pressing OK.
    model->setCheck(txtCurrentPass, [this] { return txtCurrentPass_Validate(); });
    model->setCheck(txtConfirmPass, [this] { return txtConfirmPass_Validate(); });
    model->setDefaultButton(cmdOK);
    model->setCancelButton(cmdCancel);
    // Without this, a wrong current password could hold the user in its box and keep Cancel out of
    // reach.
    ui::setCausesValidation(cmdCancel, false);
    cmdOK->setDefault(true);
    on(cmdOK, &QPushButton::clicked, &frmPassword::cmdOK_Click);
    on(cmdCancel, &QPushButton::clicked, &frmPassword::cmdCancel_Click);
}

bool frmPassword::Form_Load()
{
    // Returning false ends the load before the stored password is read.
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    const platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral("SELECT Password FROM Users WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE LIMIT 1"),
        {common::CurrentUser});
    // A user without a row leaves a null value, and passwordAdmits decides what that admits.
    storedPassword_ = rs.eof() ? QVariant() : rs.value(QStringLiteral("Password"));
    // Stays off until one of the box checks succeeds.
    cmdOK->setEnabled(false);
    txtCurrentPass->setFocus(Qt::OtherFocusReason);
    return true;
}

// Shared by the check on leaving the box and by OK, so both judge by the same rule and the same
// stored value.
bool frmPassword::currentCorrect() const
{
    return frmLogin::passwordAdmits(storedPassword_, txtCurrentPass->text());
}

bool frmPassword::txtCurrentPass_Validate()
{
    if (!currentCorrect()) {
        cmdOK->setEnabled(false);
        passwordWarning(QStringLiteral("Incorrect password."));
        // False reports the check as failed, unlike a mismatch in the confirmation box, which
        // returns true.
        return false;
    }
    cmdOK->setEnabled(true);
    return true;
}

bool frmPassword::txtConfirmPass_Validate()
{
    if (txtConfirmPass->text() != txtNewPass->text()) {
        passwordWarning(QStringLiteral("New and confirmation passwords do not match."));
        cmdOK->setEnabled(false);
        // True although the texts differ: the mistake may be in the new password box, so the user
        // must be able to leave this one and correct it. Only OK is switched off.
        return true;
    }
    cmdOK->setEnabled(true);
    return true;
}

void frmPassword::cmdOK_Click()
{
    // The right is tested at the press as well as at load, before any password is compared.
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return;
    // Needed because txtConfirmPass_Validate switches OK on for matching new passwords alone,
    // without looking at the current one.
    if (!currentCorrect()) {
        cmdOK->setEnabled(false);
        passwordWarning(QStringLiteral("Incorrect password."));
        return;
    }
    // Catches a new password edited after it was confirmed: with ABC in both boxes and the first
    // then changed to ABD, no box check has compared them again.
    if (txtConfirmPass->text() != txtNewPass->text()) {
        cmdOK->setEnabled(false);
        passwordWarning(QStringLiteral("New and confirmation passwords are not the same."));
        return;
    }
    const QString hash = platform::crypto::hashPassword(txtNewPass->text());
    // An empty hash means hashing failed; throwing here comes before the write, so the stored
    // password stays as it was.
    if (hash.isEmpty())
        throw std::runtime_error("The new password could not be hashed.");
    const platform::db::UnitOutcome outcome =
        changePassword(common::DataConnection, common::CurrentUser, hash);
    // Cancelled at a lock: nothing was written, and the user may try again.
    if (outcome == platform::db::UnitOutcome::Committed || outcome == platform::db::UnitOutcome::Fatal)
        unload(ui::UnloadMode::Code);
}

void frmPassword::cmdCancel_Click()
{
    unload(ui::UnloadMode::Code);
}

} // namespace shell
