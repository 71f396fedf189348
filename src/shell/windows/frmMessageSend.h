// The compose window: one message to one other user.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <functional>

namespace shell {

class frmMessageSend : public platform::ui::Form
{
    Q_OBJECT
public:
    frmMessageSend();

    // Given in advance by a reply or a forward; a fresh window has them empty.
    QString ReplyTo;
    QString ReplySubject;
    QString ReplyMess;

    // The user list button opens the users' pick list under its box, the matter list button the matters'
    // under the subject box. A test puts its own openers in their place while the scope lives (an empty
    // one leaves that button as it is).
    using PickerOpener = std::function<void(QLineEdit *box)>;
    class PickersScope
    {
    public:
        PickersScope(PickerOpener user, PickerOpener matter);
        ~PickersScope();
        PickersScope(const PickersScope &) = delete;
        PickersScope &operator=(const PickersScope &) = delete;

    private:
        PickerOpener previousUser_;
        PickerOpener previousMatter_;
    };

    QLabel *lblUser;
    QLineEdit *txtUser;
    QPushButton *cmdUserList;
    QLabel *lblSubject;
    QLineEdit *txtSubject;
    QPushButton *cmdMatterList;
    QLabel *lblMessage;
    QPlainTextEdit *txtMessage;
    QPushButton *cmdSend;
    QPushButton *cmdCancel;

protected:
    bool Form_Load() override;

private:
    void txtUser_Change(const QString &text);
    void txtMessage_Change();
    void cmdUserList_Click();
    void cmdMatterList_Click();
    void cmdSend_Click();
    void cmdCancel_Click();
};

} // namespace shell
