/*
 * Adds, amends and deletes one user together with the access rights. The user is picked by
 * common::SelectedUserNumber, copied to m_number on loading, where 0 means a new user;
 * Set_User_Mode then fills or clears the window to match. The chkRights boxes run parallel to
 * userRights(), so one index serves for the caption, the column, the tick and the saved flag. Save
 * and Delete check again what the window already checked, since other workstations work on the
 * same table, and normally end in closeAndShowGrid, which returns to the user list.
 */
#include "settings/windows/frmUserDetails.h"

#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "common/RecordLookups.h"
#include "platform/crypto/Password.h"
#include "platform/db/Database.h"
#include "platform/ui/MdiMainForm.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "settings/windows/SettingsControls.h"
#include "settings/windows/frmUsers.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/frmCodeList.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace settings {

namespace ui = platform::ui;
using namespace platform::db::units;
using namespace ui::boxes;

namespace {

// Compares in any letter case, so a stored name that differs only in case still gets the manager's
// protection.
bool isManagerName(const QString &name)
{
    return name.compare(common::kManagerUser, Qt::CaseInsensitive) == 0;
}

// A right counts as a ledger when at least one other entry names it in its ledger field; that
// field holds an index into userRights(), or a negative number for none.
bool isLedgerRight(int right)
{
    for (const UserRight &r : userRights())
        if (r.ledger == right)
            return true;
    return false;
}

void userWarning(const QString &text)
{
    MsgBox(text, MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning!"));
}

// Users are kept by MANAGER alone; the menu hides the window from others, and this holds even if a
// window is reached another way.
bool managerAtWork()
{
    if (common::Is_Manager_User())
        return true;
    userWarning(QStringLiteral("Only MANAGER can change users."));
    return false;
}

} // namespace

frmUserDetails::frmUserDetails()
    : Form(nullptr), fraDetails(widgets::named<QGroupBox>(this, "fraDetails", QStringLiteral("Details"))),
      txtUserName(new QLineEdit), txtPassword(new QLineEdit), txtFullName(new QLineEdit),
      txtFeeEarner(new QLineEdit),
      cmdFeeList(settingsButton(QStringLiteral("..."), QStringLiteral("cmdFeeList"),
                                QStringLiteral("Select ") + common::FeeEarnerTerm.toLower(), nullptr)),
      labFeeName(new QLabel), labInfo(new QLabel),
      fraAccess(widgets::named<QGroupBox>(this, "fraAccess", QStringLiteral("Access Rights"))),
      fraLedgers(widgets::named<QGroupBox>(nullptr, "fraLedgers", QStringLiteral("Main Ledgers"))),
      fraMisc(widgets::named<QGroupBox>(nullptr, "fraMisc", QStringLiteral("Misc. Options"))),
      fraCheques(widgets::named<QGroupBox>(nullptr, "fraCheques", QStringLiteral("Cheque Requests"))),
      cmdSave(settingsButton(QStringLiteral("&Save"), QStringLiteral("cmdSave"),
                             QStringLiteral("Save user details"), this)),
      cmdAbandon(settingsButton(QStringLiteral("&Abandon"), QStringLiteral("cmdAbandon"),
                                QStringLiteral("Abandon user update"), this)),
      cmdDelete(settingsButton(QStringLiteral("&Delete"), QStringLiteral("cmdDelete"),
                               QStringLiteral("Delete user"), this)),
      cmdNew(settingsButton(QStringLiteral("Add &New"), QStringLiteral("cmdNew"),
                            QStringLiteral("Add a new user"), this))
{
    setWindowTitle(QStringLiteral("User Details"));
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtFullName->setObjectName(QStringLiteral("txtFullName"));
    txtFeeEarner->setObjectName(QStringLiteral("txtFeeEarner"));
    labFeeName->setObjectName(QStringLiteral("labFeeName"));
    labInfo->setObjectName(QStringLiteral("labInfo"));
    txtUserName->setMaxLength(10);
    txtPassword->setMaxLength(10);
    txtFullName->setMaxLength(40);
    txtFeeEarner->setMaxLength(6);
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdFeeList->setFixedWidth(cmdFeeList->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
    for (QLineEdit *box : {txtUserName, txtPassword, txtFeeEarner})
        widgets::filterKeys(box, widgets::KeyFilter::MakeCapsCapsOnly);

    auto *details = new QGridLayout(fraDetails);
    const auto addRow = [details](int row, const QString &caption, QLineEdit *box) {
        auto *label = new QLabel(caption);
        label->setBuddy(box);
        details->addWidget(label, row, 0);
        details->addWidget(box, row, 1);
    };
    addRow(0, QStringLiteral("User name"), txtUserName);
    addRow(1, QStringLiteral("Password"), txtPassword);
    addRow(2, QStringLiteral("Full name"), txtFullName);
    addRow(3, common::FeeEarnerTerm, txtFeeEarner);
    details->addWidget(cmdFeeList, 3, 2);
    details->addWidget(labFeeName, 3, 3);
    details->addWidget(labInfo, 4, 0, 1, 4);
    // The spare width goes to the fee earner's name, so the entry boxes keep their size when the
    // window is widened.
    details->setColumnStretch(3, 1);

    // Every box must exist before the layouts below place it by index and the signals are
    // connected. None has a parent yet; the layout that takes it provides one.
    for (int i = 0; i < kRightCount; ++i) {
        const UserRight &right = userRights()[i];
        chkRights[i] = new QCheckBox(QString::fromLatin1(right.caption));
        chkRights[i]->setObjectName(QLatin1String(right.box));
    }
    auto *ledgers = new QGridLayout(fraLedgers);
    for (int column = 0; column < 3; ++column) {
        // Each column runs from its ledger right up to, but not including, the next ledger, so the
        // table must keep each ledger directly followed by its own rights. The third column has no
        // next ledger and is fixed at six: kNominalLedgerRight lands on row 0 and
        // kNominalLedgerRight + 5 on row 5.
        const int first = std::array{kClientLedgerRight, kSupplierLedgerRight, kNominalLedgerRight}[column];
        const int last = column == 0   ? kSupplierLedgerRight
                         : column == 1 ? kNominalLedgerRight
                                       : kNominalLedgerRight + 6;
        for (int i = first; i < last; ++i)
            ledgers->addWidget(chkRights[i], i - first, column);
    }
    auto *misc = new QVBoxLayout(fraMisc);
    // These numbers, like 23 and 24 below, are positions in userRights(), listed in display order.
    // Moving entries in that table would put the wrong boxes here.
    for (int i : {19, 22, 20, 21})
        misc->addWidget(chkRights[i]);
    auto *cheques = new QVBoxLayout(fraCheques);
    cheques->addWidget(chkRights[23]);
    cheques->addWidget(chkRights[24]);
    auto *access = new QHBoxLayout(fraAccess);
    access->addWidget(fraLedgers);
    auto *others = new QVBoxLayout;
    others->addWidget(fraMisc);
    others->addWidget(fraCheques);
    others->addStretch();
    access->addLayout(others);

    auto *buttons = widgets::buttonRow({}, {cmdSave, cmdAbandon, cmdDelete, cmdNew});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraDetails);
    layout->addWidget(fraAccess);
    layout->addLayout(buttons);

    ui::ValidationModel *model = validation();
    model->setCheck(txtUserName, [this] { return Name_Okay(); });
    model->setCheck(txtFeeEarner, [this] { return txtFeeEarner_Validate(); });
    model->attachPicker(txtFeeEarner, cmdFeeList);
    // Lets the user leave by Abandon even while the name or the fee earner would fail its check.
    ui::setCausesValidation(cmdAbandon, false);

    // The toggled signal also fires when code changes a box, so the ledger rules hold while a user
    // is loaded as well as on a click. The index is captured by value because the loop variable is
    // gone when the signal arrives.
    for (int i = 0; i < kRightCount; ++i)
        on(chkRights[i], &QCheckBox::toggled, [this, i](bool ticked) { chkRight_Click(i, ticked); });
    // Only what the user types counts as a new password; filling the window does not.
    on(txtPassword, &QLineEdit::textEdited, [this] { m_passwordEdited = true; });
    on(cmdSave, &QPushButton::clicked, &frmUserDetails::cmdSave_Click);
    on(cmdAbandon, &QPushButton::clicked, &frmUserDetails::cmdAbandon_Click);
    on(cmdDelete, &QPushButton::clicked, &frmUserDetails::cmdDelete_Click);
    on(cmdNew, &QPushButton::clicked, &frmUserDetails::cmdNew_Click);
    on(cmdFeeList, &QPushButton::clicked, &frmUserDetails::cmdFeeList_Click);
}

bool frmUserDetails::Form_Load()
{
    if (common::Refuse_Unless_Manager())
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // The window keeps its own copy, so a later change of the shared selection does not switch the
    // user being edited.
    m_number = common::SelectedUserNumber;
    Set_User_Mode();
    return true;
}

void frmUserDetails::Set_User_Mode()
{
    // Undoes the locks of an earlier call: Add New reuses this window, and it may have been
    // showing the manager.
    fraAccess->setEnabled(true);
    txtUserName->setReadOnly(false);
    labInfo->clear();
    const bool adding = m_number == 0;
    setWindowTitle(adding ? QStringLiteral("Add New User") : QStringLiteral("User Details"));
    cmdDelete->setEnabled(!adding);
    cmdNew->setEnabled(!adding);
    if (adding) {
        Clear_User_Fields();
        txtUserName->setFocus(Qt::OtherFocusReason);
        return;
    }
    Load_User();
    // Runs after Load_User because it goes by the name just loaded. The manager can't be deleted
    // or renamed or have the rights changed, but the password, full name and fee earner stay open
    // to editing.
    if (isManagerName(txtUserName->text())) {
        cmdDelete->setEnabled(false);
        txtUserName->setReadOnly(true);
        fraAccess->setEnabled(false);
    }
}

void frmUserDetails::Clear_User_Fields()
{
    for (QLineEdit *box : {txtUserName, txtPassword, txtFullName, txtFeeEarner})
        box->clear();
    labFeeName->clear();
    // A new user starts with every right; the manager unticks what is not wanted.
    for (QCheckBox *box : chkRights)
        box->setChecked(true);
    m_passwordEdited = false;
}

void frmUserDetails::Load_User()
{
    const Recordset row =
        common::DataConnection.query(QStringLiteral("SELECT * FROM Users WHERE Number = ?"), {m_number});
    // The user may have been deleted since being picked. The fields are then blank, while m_number
    // keeps the old number.
    if (row.eof()) {
        Clear_User_Fields();
        return;
    }
    txtUserName->setText(row.text(QStringLiteral("UserName")));
    txtFullName->setText(row.text(QStringLiteral("FullName")));
    txtFeeEarner->setText(row.text(QStringLiteral("FECode")));
    labFeeName->setText(common::Get_Code_Description(txtFeeEarner->text(), QStringLiteral("FeeEarners")));
    // In the order of the rights, so a ledger box is set before the boxes that depend on it.
    for (int i = 0; i < kRightCount; ++i)
        chkRights[i]->setChecked(row.yesNo(QLatin1String(userRights()[i].column)));
    // The stored password is not shown. The box starts empty with the flag down, so saving without
    // typing in it passes no new hash.
    txtPassword->clear();
    m_passwordEdited = false;
}

// Keeps ledgers and their rights in step: ticking a dependent right ticks its ledger, and
// unticking a ledger unticks all its dependents. Each setChecked here comes back into this method
// through the toggled signal, but a box already in the wanted state sends none, so the chain ends.
// For example, unticking a ledger with two ticked dependents causes two more calls, and both
// return at once because a dependent being unticked changes nothing else.
void frmUserDetails::chkRight_Click(int right, bool ticked)
{
    const int ledger = userRights()[right].ledger;
    if (ledger >= 0) {
        if (ticked)
            chkRights[ledger]->setChecked(true);
        return;
    }
    // What remains is a right with no ledger above it. Ticking it needs nothing more, and
    // unticking it matters only if other rights hang from it.
    if (ticked || !isLedgerRight(right))
        return;
    for (int i = 0; i < kRightCount; ++i)
        if (userRights()[i].ledger == right)
            chkRights[i]->setChecked(false);
}

// Used both on leaving the box and again on saving. A name of two characters is refused without a
// query; one of three or more is then looked up.
bool frmUserDetails::Name_Okay()
{
    labInfo->clear();
    const QString name = txtUserName->text();
    if (name.size() < 3) {
        labInfo->setText(QStringLiteral("Username must have at least 3 characters"));
        return false;
    }
    // Letter case is ignored, so two users can't differ by case alone. Leaving out the user's own
    // number lets an existing user be saved with the name unchanged.
    const QVariant other = common::DataConnection.scalar(
        QStringLiteral(
            "SELECT Number FROM Users WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE And Number <> ?"),
        {name, m_number});
    if (other.isValid()) {
        labInfo->setText(QStringLiteral("Username already in use"));
        return false;
    }
    return true;
}

// A code passes only if it has a description in FeeEarners. The label is set either way, so a
// failed code also clears the name shown for the previous one.
bool frmUserDetails::txtFeeEarner_Validate()
{
    const QString name = common::Get_Code_Description(txtFeeEarner->text(), QStringLiteral("FeeEarners"));
    labFeeName->setText(name);
    return !name.isEmpty();
}

void frmUserDetails::cmdFeeList_Click()
{
    widgets::frmCodeList::open(txtFeeEarner, QStringLiteral("FeeEarners"), widgets::PickAdjust::Less80);
}

void frmUserDetails::cmdSave_Click()
{
    if (!managerAtWork()) {
        closeAndShowGrid();
        return;
    }
    // The check on leaving the box may not have run, and another workstation may have taken the name.
    if (!Name_Okay()) {
        txtUserName->setFocus(Qt::OtherFocusReason);
        return;
    }
    QString hash;
    // A hash is made for a new user or a typed password. As an empty result throws before anything
    // is written, saveUser gets an empty hash only for an existing user whose password box was not
    // touched.
    if (m_number == 0 || m_passwordEdited) {
        hash = platform::crypto::hashPassword(txtPassword->text());
        if (hash.isEmpty())
            throw std::runtime_error("The password could not be hashed.");
    }
    UserFields fields;
    fields.userName = txtUserName->text();
    fields.fullName = txtFullName->text();
    fields.feeEarner = txtFeeEarner->text();
    for (int i = 0; i < kRightCount; ++i)
        fields.rights[i] = chkRights[i]->isChecked();
    // The outcome tells whether the database work went through, the verdict what it decided. They
    // are tested separately: a committed save can still report that the user was logged on, and
    // then the warning appears and the window closes.
    const UserSave save = saveUser(common::DataConnection, m_number, fields, hash);
    const UnitOutcome outcome = save.outcome;
    if (outcome == UnitOutcome::Fatal)
        return;
    if (outcome != UnitOutcome::Committed) {
        // Nothing was written: what was typed stays for another try.
        txtUserName->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (save.verdict == UserSaveVerdict::LoggedOn)
        userWarning(QStringLiteral("You cannot amend a user who is currently logged on."));
    // Set only when a user was added, and before the list comes back to the front, so the shared
    // selection already names the new user.
    if (save.added != 0)
        common::SelectedUserNumber = save.added;
    closeAndShowGrid();
}

void frmUserDetails::cmdDelete_Click()
{
    if (!managerAtWork()) {
        closeAndShowGrid();
        return;
    }
    // Read afresh rather than taken from the window, since the name box can be edited and the user
    // may have logged on meanwhile. If the row has gone, every eof test fails and no delete is
    // run.
    const Recordset row = common::DataConnection.query(
        QStringLiteral("SELECT UserName, Active FROM Users WHERE Number = ?"), {m_number});
    if (!row.eof() && isManagerName(row.text(QStringLiteral("UserName")))) {
        userWarning(QStringLiteral("The MANAGER user cannot be deleted."));
    } else if (!row.eof() && row.yesNo(QStringLiteral("Active"))) {
        userWarning(QStringLiteral("You cannot delete a user who is currently logged on."));
    } else if (MsgBox(QStringLiteral("Are you sure you want to delete this user?"), MsgButtons::vbYesNo,
                      MsgIcon::vbExclamation, QStringLiteral("Warning!")) == ui::MsgResult::vbYes &&
               !row.eof()) {
        // Asked again in the statement: the user may have logged on while the question was open.
        if (deleteUser(common::DataConnection, m_number) == UnitOutcome::Fatal)
            return;
    }
    closeAndShowGrid();
}

void frmUserDetails::cmdNew_Click()
{
    // Both numbers go to 0, so the shared selection and this window agree that a new user is being
    // entered. Whatever was typed for the previous user is dropped unsaved.
    common::SelectedUserNumber = 0;
    m_number = 0;
    Set_User_Mode();
}

void frmUserDetails::cmdAbandon_Click()
{
    closeAndShowGrid();
}

void frmUserDetails::closeAndShowGrid()
{
    // The unload can be refused, and then the window stays in front. Once it has succeeded, only
    // locals and ui::Forms are used; keep members out of the lines below, as the window has
    // already been closed.
    if (!unload())
        return;
    auto *main = qobject_cast<ui::MdiMainForm *>(ui::Forms::mainForm());
    // The list is brought forward only if it is already open; none is created here.
    if (frmUsers *users = ui::Forms::find<frmUsers>(); users && main)
        main->activateChild(users);
}

} // namespace settings
