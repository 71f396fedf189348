/*
 * Checks a user name and password against the Users table and, on success, fills the shared state
 * of the run. cmdOK_Click leads the way: first the check for a MANAGER task, then the user's row,
 * the password, the question about a login elsewhere, and the writing of the login through
 * logUserIn. LoginTimeStamp, CurrentUser, UserRights and LoginOk are set after that write has been
 * committed. A wrong name or password leaves the window open for another try.
 */
#include "shell/windows/frmLogin.h"

#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "datafiles/Schema.h"
#include "platform/crypto/Password.h"
#include "platform/db/Database.h"
#include "platform/os/Clock.h"
#include "platform/os/Machine.h"
#include "platform/runtime/Text.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "shell/ShellRecords.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/Twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace shell {

namespace ui = platform::ui;
using namespace platform::db::units;
using namespace ui::boxes;

namespace {

// The results given to done: LoggedIn follows a committed login, LoginRefused covers cancelling, a
// MANAGER task and a fatal failure.
enum : int { LoginRefused = 0, LoggedIn = 1 };

} // namespace

frmLogin::frmLogin()
    : Form(nullptr), lblUserName(widgets::label(this, "lblUserName", QStringLiteral("User Name"))),
      txtUserName(widgets::named<QLineEdit>(this, "txtUserName")),
      lblPassword(widgets::label(this, "lblPassword", QStringLiteral("Password"))),
      txtPassword(widgets::named<QLineEdit>(this, "txtPassword")),
      cmdOK(widgets::named<QPushButton>(this, "cmdOK", QStringLiteral("OK"))),
      cmdCancel(widgets::named<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel")))
{
    setWindowTitle(QStringLiteral("Login"));
    // The name gets the same filter as the password, so letters arrive as capitals and can match
    // the exact comparison with kManagerUser.
    for (QLineEdit *box : {txtUserName, txtPassword}) {
        box->setMaxLength(10);
        widgets::filterKeys(box, widgets::KeyFilter::MakeCapsCapsOnly);
    }
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    lblUserName->setBuddy(txtUserName);
    lblPassword->setBuddy(txtPassword);

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblUserName, 0, 0);
    grid->addWidget(txtUserName, 0, 1);
    grid->addWidget(lblPassword, 1, 0);
    grid->addWidget(txtPassword, 1, 1);
    auto *buttons = widgets::buttonRow({}, {cmdOK, cmdCancel});
    grid->addLayout(buttons, 2, 0, 1, 2);
    setTabOrder(txtUserName, txtPassword);
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    ui::ValidationModel *model = validation();
    model->setDefaultButton(cmdOK);
    model->setCancelButton(cmdCancel);
    cmdOK->setDefault(true);
    on(cmdOK, &QPushButton::clicked, &frmLogin::cmdOK_Click);
    on(cmdCancel, &QPushButton::clicked, &frmLogin::cmdCancel_Click);
}

bool frmLogin::Form_Load()
{
    // Stays false until cmdOK_Click has finished, so a window closed in another way counts as no
    // login.
    common::LoginOk = false;
    // The size is settled first, as the border measures below are differences between the window's
    // outer and inner rectangles.
    adjustSize();
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    common::DialogBorderHeight = widgets::twipsFromPixelsY(this, outer.height()) -
                                 widgets::twipsFromPixelsY(this, inner.height()) - 55;
    common::DialogBorderWidth =
        widgets::twipsFromPixelsX(this, outer.width()) - widgets::twipsFromPixelsX(this, inner.width());
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    txtUserName->setFocus(Qt::OtherFocusReason);
    return true;
}

bool frmLogin::Check_Manager_Process(const QString &UserName)
{
    // MANAGER is let through even while a task is recorded. The comparison is exact, unlike the
    // queries here, which ignore case.
    if (UserName == common::kManagerUser)
        return false;
    // scalar gives an invalid value when no row matches. Without a MANAGER row every other name is
    // refused, and silently.
    if (!common::DataConnection
             .scalar(QStringLiteral(
                         "SELECT 1 FROM Users WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE LIMIT 1"),
                     {common::kManagerUser})
             .isValid())
        return true;
    // A task counts while its program lives: one killed or cut off left a code that means nothing.
    const int process = common::Live_Manager_Process(common::DataConnection);
    // Zero means that no live task is recorded, so the login may go on.
    if (process == 0)
        return false;
    const QString task = common::Manager_Task_Line(process);
    const QString last = QStringLiteral("You cannot login until this is complete.");
    // Without a line for this task code the message is the closing sentence alone, with no empty
    // line above it.
    MsgBox(task.isEmpty() ? last : task + platform::runtime::vbCrLf + last, MsgButtons::vbOKOnly,
           MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
    return true;
}

bool frmLogin::Logon_Anyway()
{
    ui::Beep();
    // The second question is put only after Yes to the first; any other answer ends the method
    // with false.
    if (MsgBox(QStringLiteral("User is already active.  Do you want to logon anyway?"), MsgButtons::vbYesNo,
               MsgIcon::vbCritical, QStringLiteral("Login")) != MsgResult::vbYes)
        return false;
    return MsgBox(
               QStringLiteral("If another user is actually logged on using this user name you could cause a "
                              "data corruption.  Continue?"),
               MsgButtons::vbYesNo, MsgIcon::vbCritical,
               QStringLiteral("Warning !!!!!!!")) == MsgResult::vbYes;
}

void frmLogin::Load_User_Rights(const Recordset &userRow)
{
    // Rights are matched by position: entry i of userRightColumns must name the column for member
    // i of RightColumns. A change of order in one list needs the same change in the other.
    const QStringList columns = datafiles::userRightColumns();
    for (int i = 0; i < int(common::RightColumns.size()); ++i)
        common::UserRights.*common::RightColumns[i] = userRow.yesNo(columns.at(i));
}

bool frmLogin::passwordAdmits(const QVariant &stored, const QString &typed)
{
    // Null is told apart from empty text here, because toString would turn both into an empty
    // string.
    if (stored.isNull())
        return false;
    const QString text = stored.toString();
    // An empty clear password of an old file is admitted by an empty typed one alone.
    if (text.isEmpty())
        return typed.isEmpty();
    return platform::crypto::verifyPassword(text, typed);
}

void frmLogin::cmdOK_Click()
{
    // Reset on each attempt, so an early return below cannot leave an older success standing.
    common::LoginOk = false;
    const QString typedName = txtUserName->text();
    // Runs before the password is looked at. A refusal closes the data connection and ends the
    // program as well as the window.
    if (Check_Manager_Process(typedName)) {
        common::DataConnection.close();
        common::Quit_Program();
        done(LoginRefused);
        return;
    }

    const Recordset row = common::DataConnection.query(
        QStringLiteral("SELECT * FROM Users WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE LIMIT 1"),
        {typedName});
    if (row.eof()) {
        MsgBox(QStringLiteral("Unknown User Name"), MsgButtons::vbOKOnly, MsgIcon::None,
               QStringLiteral("Login"));
        validation()->setFocusTo(txtUserName);
        return;
    }
    const QString typedPassword = txtPassword->text();
    const QVariant stored = row.value(QStringLiteral("Password"));
    if (!passwordAdmits(stored, typedPassword)) {
        MsgBox(QStringLiteral("Invalid Password, try again!"), MsgButtons::vbOKOnly, MsgIcon::None,
               QStringLiteral("Login"));
        // The name is kept and the rejected password is selected, so the next key typed replaces
        // it.
        validation()->setFocusTo(txtPassword);
        txtPassword->selectAll();
        return;
    }
    // From here on the name is taken from the row, not from the box, so the spelling held in Users
    // is the one recorded.
    const QString userName = row.text(QStringLiteral("UserName"));
    // Asked first of a program elsewhere under the name, and again by the login's own unit, in case one
    // came in between.
    bool evenIfActive = false;
    if (common::User_Logged_In_Elsewhere(common::DataConnection, userName)) {
        if (!Logon_Anyway())
            return;
        // Remembered so that logUserIn is told of the consent already given.
        evenIfActive = true;
    }

    const QVariant number = row.value(QStringLiteral("Number"));
    // One time stamp serves both the written row and LoginTimeStamp, so the two agree.
    const QDateTime stamp = platform::os::now();
    const QString computer = platform::os::computerName().trimmed();
    // A clear password of an old file, or a hash of older strength, is replaced while the user is here.
    QString newHash;
    // An empty newHash means there is nothing to replace. A stored empty password, for example,
    // has been matched by an empty typed one, and the hash of that empty text is made here.
    if (stored.toString().isEmpty() || platform::crypto::passwordNeedsRehash(stored.toString()))
        newHash = platform::crypto::hashPassword(typedPassword);
    const bool manager = userName == common::kManagerUser;

    // The row first: the run counts as logged in only once it is written.
    for (;;) {
        const LoginMarked marked = logUserIn(common::DataConnection, number, userName, stamp, computer,
                                             newHash, manager, evenIfActive);
        // A fatal failure closes the window. Any other failure to commit returns with the window
        // still open, so the user can try again.
        if (marked.outcome == UnitOutcome::Fatal) {
            done(LoginRefused);
            return;
        }
        if (marked.outcome != UnitOutcome::Committed)
            return;
        if (!marked.activeElsewhere)
            break;
        if (!Logon_Anyway())
            return;
        evenIfActive = true;
    }

    common::LoginTimeStamp = stamp;
    common::CurrentUser = userName;
    // The rights come from the row read before the login was written, so a change made in between
    // is not seen in this run.
    Load_User_Rights(row);
    common::LoginOk = true;
    done(LoggedIn);
}

void frmLogin::cmdCancel_Click()
{
    common::LoginOk = false;
    done(LoginRefused);
}

} // namespace shell
