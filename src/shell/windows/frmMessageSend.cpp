/*
 * Composes one message and stores it through sendMessage. Values given in advance are copied into
 * the boxes on load; after that the recipient can change only through the pick list, since its box
 * takes no typing. Change handlers refuse the user's own name and cut long text as it is entered.
 * Send checks the boxes, hides the window and writes, and the outcome decides whether the window
 * closes or comes back with its text.
 */
#include "shell/windows/frmMessageSend.h"

#include "clients/windows/frmMatterList.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "platform/db/Database.h"
#include "platform/os/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "settings/windows/frmUserList.h"
#include "shell/MessageRecords.h"
#include "shell/Terms.h"
#include "shell/windows/frmMessages.h"
#include "widgets/Layout.h"
#include "widgets/Twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace shell {

namespace ui = platform::ui;
using namespace ui::boxes;

namespace {

// Compared with QString::size, which counts UTF-16 units, so a character outside the basic plane,
// such as an emoji, uses two of them.
constexpr int kMessageTextLimit = 250;

// One opener shared by all compose windows, created empty on first use. It is returned by
// reference so that PickersScope can exchange it; while it is empty, the button opens the real
// list.
frmMessageSend::PickerOpener &userPickerOpener()
{
    static frmMessageSend::PickerOpener open;
    return open;
}

frmMessageSend::PickerOpener &matterPickerOpener()
{
    static frmMessageSend::PickerOpener open;
    return open;
}

QLabel *sendLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton *sendButton(const QString &text, const char *name, const QString &tip, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    return button;
}

// Blank means nothing but plain spaces: an empty text gives 0 == 0 and three spaces 3 == 3, while
// a tab or a line break already counts as content.
bool blankMessageText(const QString &text)
{
    return text.count(QLatin1Char(' ')) == text.size();
}

} // namespace

// The initialisers move the current openers out before the body puts the new ones in, so the old
// ones are kept for the destructor.
frmMessageSend::PickersScope::PickersScope(PickerOpener user, PickerOpener matter)
    : previousUser_(std::move(userPickerOpener())), previousMatter_(std::move(matterPickerOpener()))
{
    userPickerOpener() = std::move(user);
    matterPickerOpener() = std::move(matter);
}

// Scopes may nest if they end in reverse order: with X installed outside and Y inside, the end of
// the inner scope brings X back, and the end of the outer one what stood before X.
frmMessageSend::PickersScope::~PickersScope()
{
    userPickerOpener() = std::move(previousUser_);
    matterPickerOpener() = std::move(previousMatter_);
}

frmMessageSend::frmMessageSend()
    : Form(nullptr), lblUser(sendLabel(QStringLiteral("To"), "lblUser", this)), txtUser(new QLineEdit(this)),
      cmdUserList(sendButton(QStringLiteral("..."), "cmdUserList", QStringLiteral("Select user"), this)),
      lblSubject(sendLabel(QStringLiteral("Subject"), "lblSubject", this)), txtSubject(new QLineEdit(this)),
      cmdMatterList(sendButton(QStringLiteral("..."), "cmdMatterList", QString(), this)),
      lblMessage(sendLabel(QStringLiteral("Message"), "lblMessage", this)),
      txtMessage(new QPlainTextEdit(this)),
      cmdSend(sendButton(QStringLiteral("&Send"), "cmdSend", QStringLiteral("Send message"), this)),
      cmdCancel(sendButton(QStringLiteral("&Cancel"), "cmdCancel", QStringLiteral("Cancel message"), this))
{
    setWindowTitle(QStringLiteral("Send Message"));
    txtUser->setObjectName(QStringLiteral("txtUser"));
    txtSubject->setObjectName(QStringLiteral("txtSubject"));
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    // Read-only stops typing but not setText, so a reply or a picker can still fill the box.
    txtUser->setReadOnly(true);
    txtUser->setMaxLength(10);
    // The limit holds for setText too, so a subject handed over by a reply or forward is cut to 40
    // characters.
    txtSubject->setMaxLength(40);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the message box instead of putting a tab character into the text.
    txtMessage->setTabChangesFocus(true);
    // Measured for four dots plus 8 pixels, one dot more than the caption, so the picker buttons
    // stay narrow in whatever font they have here.
    for (QPushButton *picker : {cmdUserList, cmdMatterList})
        picker->setFixedWidth(picker->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 8);

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblUser, 0, 0);
    grid->addWidget(txtUser, 0, 1);
    grid->addWidget(cmdUserList, 0, 2);
    grid->addWidget(lblSubject, 1, 0);
    grid->addWidget(txtSubject, 1, 1);
    grid->addWidget(cmdMatterList, 1, 2);
    grid->addWidget(lblMessage, 2, 0, Qt::AlignTop);
    grid->addWidget(txtMessage, 2, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSend);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 3, 0, 1, 3);
    resize(widgets::pixelsFromTwipsX(this, 6600), widgets::pixelsFromTwipsY(this, 4000));

    ui::ValidationModel *model = validation();
    model->attachPicker(txtUser, cmdUserList);
    model->attachPicker(txtSubject, cmdMatterList);
    // Cancel must work whatever the boxes hold, so pressing it triggers no validation.
    ui::setCausesValidation(cmdCancel, false);
    on(txtUser, &QLineEdit::textChanged, &frmMessageSend::txtUser_Change);
    on(txtMessage, &QPlainTextEdit::textChanged, &frmMessageSend::txtMessage_Change);
    on(cmdUserList, &QPushButton::clicked, &frmMessageSend::cmdUserList_Click);
    on(cmdMatterList, &QPushButton::clicked, &frmMessageSend::cmdMatterList_Click);
    on(cmdSend, &QPushButton::clicked, &frmMessageSend::cmdSend_Click);
    on(cmdCancel, &QPushButton::clicked, &frmMessageSend::cmdCancel_Click);
}

bool frmMessageSend::Form_Load()
{
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // The constructor leaves this tip empty; it is built at load from the value MatterTerm has
    // then.
    cmdMatterList->setToolTip(QStringLiteral("Select ") + MatterTerm.toLower() +
                              QStringLiteral(" reference as subject"));
    // A reply has its recipient fixed: the box takes no typing anyway, and the disabled button
    // closes the other way to change it.
    if (!ReplyTo.isEmpty()) {
        txtUser->setText(ReplyTo);
        cmdUserList->setEnabled(false);
    }
    if (!ReplySubject.isEmpty())
        txtSubject->setText(ReplySubject);
    // Setting the text fires txtMessage_Change, so a forwarded message longer than the limit is
    // cut here as well.
    if (!ReplyMess.isEmpty())
        txtMessage->setPlainText(ReplyMess);
    txtSubject->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmMessageSend::txtUser_Change(const QString &text)
{
    // Nobody sends a message to themselves.
    if (!text.isEmpty() && text == common::CurrentUser) {
        // Clearing the box fires this handler once more, with an empty text that the first
        // condition lets through, so it goes no deeper.
        ui::Beep();
        txtUser->clear();
    }
}

void frmMessageSend::txtMessage_Change()
{
    const QString text = txtMessage->toPlainText();
    if (text.size() <= kMessageTextLimit)
        return;
    // Typing stops at the column's width.
    const QSignalBlocker quiet(txtMessage);
    // The cut comes off the end wherever the change was made: with 250 characters present, one
    // typed in the middle drops the last. The blocker keeps this setPlainText from calling the
    // handler again.
    txtMessage->setPlainText(text.left(kMessageTextLimit));
    // setPlainText puts the cursor back at the start, where further typing would land in front of
    // the text.
    txtMessage->moveCursor(QTextCursor::End);
}

void frmMessageSend::cmdUserList_Click()
{
    // An empty std::function tests as false, which selects the real user list.
    if (userPickerOpener())
        userPickerOpener()(txtUser);
    else
        settings::frmUserList::open(txtUser);
}

void frmMessageSend::cmdMatterList_Click()
{
    if (matterPickerOpener())
        matterPickerOpener()(txtSubject);
    else
        clients::frmMatterList::open(txtSubject);
}

void frmMessageSend::cmdSend_Click()
{
    if (txtUser->text().isEmpty()) {
        MsgBox(QStringLiteral("You have not specified who to send the message to."), MsgButtons::vbOKOnly,
               MsgIcon::vbInformation, QStringLiteral("Information"));
        return;
    }
    const QString subject = txtSubject->text();
    const QString details = txtMessage->toPlainText();
    // One of the two is enough: a subject without text is sent, and so is a text without a
    // subject.
    if (blankMessageText(subject) && blankMessageText(details)) {
        MsgBox(QStringLiteral("You have not entered a message or subject."), MsgButtons::vbOKOnly,
               MsgIcon::vbInformation, QStringLiteral("Information"));
        return;
    }
    hide();
    const QString to = txtUser->text();
    // Taken once and handed on with sender and recipient, the three values by which frmMessageRead
    // later looks a message up.
    const QDateTime sent = platform::os::now();
    const platform::db::UnitOutcome outcome =
        sendMessage(common::DataConnection, common::CurrentUser, to, sent, subject, details);
    // Fatal is treated like Committed and lets the window close; every other outcome brings it
    // back.
    if (outcome != platform::db::UnitOutcome::Committed && outcome != platform::db::UnitOutcome::Fatal) {
        // Not sent: the message stays on screen to be sent again.
        show();
        return;
    }
    // The window is looked up, not created, so the refill happens only if the messages window
    // exists. It fills the outbox whichever tab is in front.
    if (frmMessages *box = ui::Forms::find<frmMessages>())
        box->Get_Outbox_Entries();
    unload(ui::UnloadMode::Code);
}

void frmMessageSend::cmdCancel_Click()
{
    unload(ui::UnloadMode::Code);
}

} // namespace shell
