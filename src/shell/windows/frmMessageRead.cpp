/*
 * Shows one message in read-only boxes and lets the user answer it, pass it on or delete it. The
 * opener sets WhichBox, WhichUser and MessageDate first; loading turns them into the sender,
 * recipient and moment that pick one row out of Messages, then fills the boxes. Reply and forward
 * copy the text of the boxes into the compose window, while delete works out the same three values
 * again to name the row.
 */
#include "shell/windows/frmMessageRead.h"

#include "common/DataErrors.h"
#include "common/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "shell/MessageRecords.h"
#include "shell/windows/frmMessageSend.h"
#include "shell/windows/frmMessages.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace shell {

namespace ui = platform::ui;

namespace {

// Read-only rather than disabled, so the text can still be selected and copied.
QLineEdit *readBox(const char *name, QWidget *parent)
{
    QLineEdit *box = widgets::lineBox(parent, name);
    box->setReadOnly(true);
    return box;
}

} // namespace

frmMessageRead::frmMessageRead()
    : Form(nullptr), lblUser(widgets::label(this, "lblUser", QStringLiteral("From"))),
      txtUser(readBox("txtUser", this)),
      lblDate(widgets::label(this, "lblDate", QStringLiteral("Date/Time"))),
      txtDate(readBox("txtDate", this)),
      lblSubject(widgets::label(this, "lblSubject", QStringLiteral("Subject"))),
      txtSubject(readBox("txtSubject", this)),
      lblMessage(widgets::label(this, "lblMessage", QStringLiteral("Message"))),
      txtMessage(widgets::named<QPlainTextEdit>(this, "txtMessage")),
      cmdReply(
          widgets::button(this, "cmdReply", QStringLiteral("&Reply"), QStringLiteral("Reply to sender"))),
      cmdForward(widgets::button(this, "cmdForward", QStringLiteral("&Forward"),
                                 QStringLiteral("Forward to another user"))),
      cmdDelete(
          widgets::button(this, "cmdDelete", QStringLiteral("&Delete"), QStringLiteral("Delete message")))
{
    txtMessage->setReadOnly(true);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblUser, 0, 0);
    grid->addWidget(txtUser, 0, 1);
    grid->addWidget(lblDate, 0, 2);
    grid->addWidget(txtDate, 0, 3);
    grid->addWidget(lblSubject, 1, 0);
    // Subject and message span three columns to line up under the first row, which holds both user
    // and date.
    grid->addWidget(txtSubject, 1, 1, 1, 3);
    grid->addWidget(lblMessage, 2, 0, Qt::AlignTop);
    grid->addWidget(txtMessage, 2, 1, 1, 3);
    auto *buttons = widgets::buttonRow({}, {cmdReply, cmdForward, cmdDelete});
    grid->addLayout(buttons, 3, 0, 1, 4);
    resize(widgets::pixelsFromTwipsX(this, 7200), widgets::pixelsFromTwipsY(this, 4200));

    on(cmdReply, &QPushButton::clicked, &frmMessageRead::cmdReply_Click);
    on(cmdForward, &QPushButton::clicked, &frmMessageRead::cmdForward_Click);
    on(cmdDelete, &QPushButton::clicked, &frmMessageRead::cmdDelete_Click);
}

// The list names only the other party, so the logged-in user fills the remaining side. With B
// logged in and WhichUser A, the inbox gives sender A and recipient B, the outbox sender B and
// recipient A.
QString frmMessageRead::fromUser() const
{
    return WhichBox == InBox ? WhichUser : common::CurrentUser;
}

QString frmMessageRead::toUser() const
{
    return WhichBox == InBox ? common::CurrentUser : WhichUser;
}

bool frmMessageRead::Form_Load()
{
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // Set before the query, so it is also true for a window that ends up showing the error text;
    // frmMessages::openMessage relies on it to find a window to close.
    FormLoaded = true;
    const bool inbox = WhichBox == InBox;
    setWindowTitle(inbox ? QStringLiteral("[InBox]") : QStringLiteral("[OutBox]"));
    cmdReply->setEnabled(inbox);
    lblUser->setText(inbox ? QStringLiteral("From") : QStringLiteral("To"));

    // The moment arrives only as list text, so it is parsed with the same pattern that wrote it.
    const QDateTime moment = frmMessages::messageDateFrom(MessageDate);
    const platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral("SELECT * FROM Messages WHERE FromUser COLLATE NOCASE = ? COLLATE NOCASE AND ToUser "
                       "COLLATE NOCASE = ? COLLATE NOCASE AND MessDate = ? LIMIT 1"),
        {fromUser(), toUser(), moment});
    // Without a matching row the window still opens, with the error in the message box, and
    // nothing is marked as read.
    if (rs.eof()) {
        txtMessage->setPlainText(QStringLiteral("ERROR:- Unable to read message"));
        return true;
    }
    txtUser->setText(rs.text(inbox ? QStringLiteral("FromUser") : QStringLiteral("ToUser")));
    txtSubject->setText(rs.text(QStringLiteral("MessSubject")));
    txtDate->setText(frmMessages::messageDateText(rs.dateTime(QStringLiteral("MessDate"))));
    txtMessage->setPlainText(rs.text(QStringLiteral("MessDetails")));
    setWindowTitle(windowTitle() + QLatin1Char(' ') + txtSubject->text());
    // Only the recipient's view counts as reading; opening the sender's copy leaves the read mark
    // alone.
    if (inbox)
        markMessageRead(common::DataConnection, fromUser(), toUser(), moment);
    return true;
}

// Tells frmMessages::openMessage that no message is on show, as it unloads a window it finds only
// while this flag is set.
void frmMessageRead::Form_Unload()
{
    FormLoaded = false;
}

void frmMessageRead::cmdReply_Click()
{
    // The values must be in place before exec, because the compose window copies them into its
    // boxes in Form_Load.
    frmMessageSend *send = ui::Forms::instance<frmMessageSend>();
    send->ReplyTo = txtUser->text();
    send->ReplySubject = txtSubject->text();
    send->exec();
}

void frmMessageRead::cmdForward_Click()
{
    frmMessageSend *send = ui::Forms::instance<frmMessageSend>();
    // An empty ReplyTo leaves the user button enabled there, so that a new recipient can be
    // picked.
    send->ReplyTo.clear();
    send->ReplySubject = txtSubject->text();
    send->ReplyMess = txtMessage->toPlainText();
    send->exec();
}

void frmMessageRead::cmdDelete_Click()
{
    if (ui::MsgBox(QStringLiteral("Are you sure you want to delete this message?"), ui::MsgButtons::vbYesNo,
                   ui::MsgIcon::vbQuestion) != ui::MsgResult::vbYes)
        return;
    // The box is passed along because each list filters on its own column, ReceiverDelete for the
    // inbox and SenderDelete for the outbox.
    markMessageDeleted(common::DataConnection, WhichBox == InBox, fromUser(), toUser(),
                       frmMessages::messageDateFrom(MessageDate));
    unload(ui::UnloadMode::Code);
}

} // namespace shell
