/*
 * Shows one message of the InBox or OutBox and lets the user reply to it, forward it or delete it.
 * The opener has to set WhichBox, WhichUser and MessageDate before the form loads, because
 * together with the current user they are the key by which Form_Load finds the row. Deleting
 * builds the same key again from those fields, so they must stay unchanged while the window is
 * open. Reply and Forward work from the boxes that Form_Load filled and hand their text to the
 * compose window.
 */
#include "shell/frmMessageRead.h"

#include "common/DataErrors.h"
#include "common/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "shell/MessageRecords.h"
#include "shell/frmMessageSend.h"
#include "shell/frmMessages.h"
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

QLabel *readLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QLineEdit *readBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    return box;
}

QPushButton *readButton(const QString &text, const char *name, const QString &tip, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    return button;
}

} // namespace

// The helpers give each control its object name and make this form its parent, which also deletes
// them with it. The initialisers must follow the order in which the header declares the members,
// as that is the order they run in.
frmMessageRead::frmMessageRead()
    : Form(nullptr), lblUser(readLabel(QStringLiteral("From"), "lblUser", this)), txtUser(readBox("txtUser", this)),
      lblDate(readLabel(QStringLiteral("Date/Time"), "lblDate", this)), txtDate(readBox("txtDate", this)),
      lblSubject(readLabel(QStringLiteral("Subject"), "lblSubject", this)),
      txtSubject(readBox("txtSubject", this)), lblMessage(readLabel(QStringLiteral("Message"), "lblMessage", this)),
      txtMessage(new QPlainTextEdit(this)),
      cmdReply(readButton(QStringLiteral("&Reply"), "cmdReply", QStringLiteral("Reply to sender"), this)),
      cmdForward(readButton(QStringLiteral("&Forward"), "cmdForward", QStringLiteral("Forward to another user"), this)),
      cmdDelete(readButton(QStringLiteral("&Delete"), "cmdDelete", QStringLiteral("Delete message"), this))
{
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setReadOnly(true);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblUser, 0, 0);
    grid->addWidget(txtUser, 0, 1);
    grid->addWidget(lblDate, 0, 2);
    grid->addWidget(txtDate, 0, 3);
    grid->addWidget(lblSubject, 1, 0);
    grid->addWidget(txtSubject, 1, 1, 1, 3);
    grid->addWidget(lblMessage, 2, 0, Qt::AlignTop);
    grid->addWidget(txtMessage, 2, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdReply);
    buttons->addWidget(cmdForward);
    buttons->addWidget(cmdDelete);
    grid->addLayout(buttons, 3, 0, 1, 4);
    resize(widgets::pixelsFromTwipsX(this, 7200), widgets::pixelsFromTwipsY(this, 4200));

    on(cmdReply, &QPushButton::clicked, &frmMessageRead::cmdReply_Click);
    on(cmdForward, &QPushButton::clicked, &frmMessageRead::cmdForward_Click);
    on(cmdDelete, &QPushButton::clicked, &frmMessageRead::cmdDelete_Click);
}

// WhichUser is the other party. With B logged in and WhichUser A, an InBox message runs from A to
// B and an OutBox message from B to A.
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
    FormLoaded = true;
    const bool inbox = WhichBox == InBox;
    setWindowTitle(inbox ? QStringLiteral("[InBox]") : QStringLiteral("[OutBox]"));
    cmdReply->setEnabled(inbox);
    lblUser->setText(inbox ? QStringLiteral("From") : QStringLiteral("To"));

    // The date is compared for equality in the query, so it goes through the same conversion here
    // as in cmdDelete_Click.
    const QDateTime moment = frmMessages::messageDateFrom(MessageDate);
    const platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral("SELECT * FROM Messages WHERE FromUser = ? AND ToUser = ? AND MessDate = ? LIMIT 1"),
        {fromUser(), toUser(), moment});
    if (rs.eof()) {
        txtMessage->setPlainText(QStringLiteral("ERROR:- Unable to read message"));
        return true;
    }
    txtUser->setText(rs.text(inbox ? QStringLiteral("FromUser") : QStringLiteral("ToUser")));
    txtSubject->setText(rs.text(QStringLiteral("MessSubject")));
    txtDate->setText(frmMessages::messageDateText(rs.dateTime(QStringLiteral("MessDate"))));
    txtMessage->setPlainText(rs.text(QStringLiteral("MessDetails")));
    // Added to the box name set above, as in "[InBox] Lunch".
    setWindowTitle(windowTitle() + QLatin1Char(' ') + txtSubject->text());
    // Only the recipient's view counts as reading; a sender looking into the OutBox leaves the
    // mark alone.
    if (inbox)
        markMessageRead(common::DataConnection, fromUser(), toUser(), moment);
    return true;
}

void frmMessageRead::Form_Unload()
{
    FormLoaded = false;
}

void frmMessageRead::cmdReply_Click()
{
    frmMessageSend *send = ui::Forms::instance<frmMessageSend>();
    send->ReplyTo = txtUser->text();
    send->ReplySubject = txtSubject->text();
    send->exec();
}

void frmMessageRead::cmdForward_Click()
{
    frmMessageSend *send = ui::Forms::instance<frmMessageSend>();
    // A forward goes to somebody new, so a recipient left from an earlier reply is emptied.
    send->ReplyTo.clear();
    send->ReplySubject = txtSubject->text();
    send->ReplyMess = txtMessage->toPlainText();
    send->exec();
}

void frmMessageRead::cmdDelete_Click()
{
    // Any answer but Yes keeps the message.
    if (ui::MsgBox(QStringLiteral("Are you sure you want to delete this message?"), ui::MsgButtons::vbYesNo,
                   ui::MsgIcon::vbQuestion) != ui::MsgResult::vbYes)
        return;
    markMessageDeleted(common::DataConnection, WhichBox == InBox, fromUser(), toUser(),
                       frmMessages::messageDateFrom(MessageDate));
    // The row was marked from this window's fields, so the window closes only afterwards.
    unload(ui::UnloadMode::Code);
}

} // namespace shell
