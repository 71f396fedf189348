// One message, opened from the inbox or the outbox, with reply, forward and delete.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace shell {

class frmMessageRead : public platform::ui::Form
{
    Q_OBJECT
public:
    enum : int { InBox = 0, OutBox = 1 };

    frmMessageRead();

    // Set by the opener before it shows the window.
    int WhichBox = InBox;
    QString WhichUser;   // the sender for the inbox, the recipient for the outbox
    QString MessageDate; // as the list shows it, to the second
    bool FormLoaded = false;

    QLabel *lblUser;
    QLineEdit *txtUser;
    QLabel *lblDate;
    QLineEdit *txtDate;
    QLabel *lblSubject;
    QLineEdit *txtSubject;
    QLabel *lblMessage;
    QPlainTextEdit *txtMessage;
    QPushButton *cmdReply;
    QPushButton *cmdForward;
    QPushButton *cmdDelete;

protected:
    bool Form_Load() override;
    void Form_Unload() override;

private:
    void cmdReply_Click();
    void cmdForward_Click();
    void cmdDelete_Click();
    // The one message: sender, recipient, moment.
    QString fromUser() const;
    QString toUser() const;
};

} // namespace shell
