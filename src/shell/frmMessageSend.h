// The compose window: one message to one other user.
#pragma once

#include "platform/ui/Form.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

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

    // The user and matter pick lists belong to the settings and clients windows; each opens its list
    // under the box it is given. Until one is installed its button says the list
    // is not available yet.
    using PickerOpener = std::function<void(QLineEdit *box)>;
    static void setUserPicker(PickerOpener open);
    static void setMatterPicker(PickerOpener open);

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
