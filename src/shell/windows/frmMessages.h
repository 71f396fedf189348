// The messages module: the logged-in user's inbox and outbox of internal messages, refilled from the
// table each time the window becomes active, so that messages of other workstations appear.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace shell {

class frmMessages : public platform::ui::Form
{
    Q_OBJECT
public:
    frmMessages();

    // Refills the inbox and its unread count, and records in Users.NumMessages how many are listed.
    void Get_Inbox_Entries();
    void Get_Outbox_Entries();

    // The moment of a message as its list shows it, and back (invalid for other text).
    static QString messageDateText(const QDateTime &moment);
    static QDateTime messageDateFrom(const QString &shown);

    QTabWidget *SSTab1;
    QTreeWidget *lsvInbox;
    QLabel *labUnread;
    QPushButton *cmdIBDelete;
    QTreeWidget *lsvOutbox;
    QPushButton *cmdOBDelete;
    QPushButton *cmdIBSend;

protected:
    bool Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SSTab1_Click(int tab);
    void lsvInbox_ItemClick(QTreeWidgetItem *item);
    void lsvOutbox_ItemClick(QTreeWidgetItem *item);
    void cmdIBDelete_Click();
    void cmdOBDelete_Click();
    void cmdIBSend_Click();
    void openMessage(QTreeWidgetItem *item, int whichBox);
    // Both lists stand in the same place, so the inbox's width serves the outbox too.
    void sizeColumns(QTreeWidget *list, int width);
};

} // namespace shell
