/*
 * Lists the logged-in user's received and sent messages on two tabs and opens the windows that
 * read, send and delete them. A refill comes from activation or a click on a tab, and each queries
 * Messages afresh and rebuilds one list. The text of a row is the only link back to its message: a
 * click passes the other user's name and the shown date to the reading window, which parses the
 * date again. Column order and date pattern must therefore stay in step with openMessage and
 * messageDateFrom.
 */
#include "shell/windows/frmMessages.h"

#include "common/DataErrors.h"
#include "common/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MdiMainForm.h"
#include "shell/MessageRecords.h"
#include "shell/windows/frmMessageDelete.h"
#include "shell/windows/frmMessageRead.h"
#include "shell/windows/frmMessageSend.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Twips.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTreeWidget>
#include <cmath>

namespace shell {

namespace ui = platform::ui;

namespace {

// These must match the order of the addTab calls in the constructor, as they are compared with tab
// indexes.
enum : int { InboxTab = 0, OutboxTab = 1 };

// Both lists get the same three columns and differ only in the first heading, because
// fillMessageList and openMessage address columns by number for either.
QTreeWidget *messageList(const QString &name, const QString &first, QWidget *parent)
{
    auto *list = widgets::named<QTreeWidget>(parent, name);
    list->setHeaderLabels({first, QStringLiteral("Subject"), QStringLiteral("Date")});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->header()->setSectionsMovable(false);
    // A stretching last section would override the width that sizeColumns gives the date column.
    list->header()->setStretchLastSection(false);
    return list;
}

// Fills one box from its rows, newest first; the count of unread rows (bold) comes back.
int fillMessageList(QTreeWidget *list, platform::db::Recordset &rows, const QString &otherColumn,
                    bool markUnread)
{
    // Hidden while it is rebuilt, so that the rows are not painted one by one.
    list->setVisible(false);
    list->clear();
    int unread = 0;
    if (rows.eof()) {
        // The item adds itself to the list, which owns it, so the pointer need not be kept. Its
        // empty first column is what openMessage recognises as no message.
        auto *none =
            new QTreeWidgetItem(list, {QString(), QStringLiteral("No Messages"), QStringLiteral(" ")});
        Q_UNUSED(none);
        list->setEnabled(false);
    } else {
        // Needed after an earlier fill that found nothing and disabled the list.
        list->setEnabled(true);
        for (; !rows.eof(); rows.moveNext()) {
            auto *item = new QTreeWidgetItem(
                list, {rows.text(otherColumn), rows.text(QStringLiteral("MessSubject")),
                       frmMessages::messageDateText(rows.dateTime(QStringLiteral("MessDate")))});
            // The outbox passes false, so none of its rows turn bold and its count stays 0.
            if (markUnread && !rows.yesNo(QStringLiteral("MessRead"))) {
                ++unread;
                QFont bold = item->font(0);
                bold.setBold(true);
                // A tree item keeps a font for each column, so all three have to be set to make
                // the row bold.
                for (int c = 0; c < 3; ++c)
                    item->setFont(c, bold);
            }
        }
    }
    list->setVisible(true);
    return unread;
}

} // namespace

frmMessages::frmMessages()
    : Form(nullptr), SSTab1(widgets::named<QTabWidget>(this, "SSTab1")),
      lsvInbox(messageList(QStringLiteral("lsvInbox"), QStringLiteral("From"), nullptr)),
      labUnread(new QLabel),
      cmdIBDelete(widgets::button(nullptr, "cmdIBDelete", QStringLiteral("&Delete"),
                                  QStringLiteral("Delete received messages by date received"))),
      lsvOutbox(messageList(QStringLiteral("lsvOutbox"), QStringLiteral("To"), nullptr)),
      cmdOBDelete(widgets::button(nullptr, "cmdOBDelete", QStringLiteral("&Delete"),
                                  QStringLiteral("Delete sent messages by date sent"))),
      cmdIBSend(
          widgets::button(nullptr, "cmdIBSend", QStringLiteral("&Send"), QStringLiteral("Send message")))
{
    setWindowTitle(QStringLiteral("Messages"));
    labUnread->setObjectName(QStringLiteral("labUnread"));

    // Lists, label and buttons were made without a parent; the layouts hand them to their pages,
    // and the tab widget takes over the pages.
    auto *inbox = new QWidget;
    auto *inboxLayout = new QGridLayout(inbox);
    inboxLayout->addWidget(lsvInbox, 0, 0, 1, 2);
    inboxLayout->addWidget(labUnread, 1, 0);
    inboxLayout->addWidget(cmdIBDelete, 1, 1, Qt::AlignRight);
    auto *outbox = new QWidget;
    auto *outboxLayout = new QGridLayout(outbox);
    outboxLayout->addWidget(lsvOutbox, 0, 0, 1, 3);
    outboxLayout->setColumnStretch(0, 1);
    outboxLayout->addWidget(cmdOBDelete, 1, 1);
    outboxLayout->addWidget(cmdIBSend, 1, 2);
    SSTab1->addTab(inbox, QStringLiteral("&Inbox"));
    SSTab1->addTab(outbox, QStringLiteral("&Outbox"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    resize(widgets::pixelsFromTwipsX(this, 9000), widgets::pixelsFromTwipsY(this, 5400));
    // Column widths are set only from this filter; without it both lists would keep Qt's default
    // widths.
    lsvInbox->installEventFilter(this);

    // This signal comes from a click on the tab bar, also on the tab already in front, so clicking
    // there refreshes the list. Setting the tab in code does not fire it.
    on(SSTab1, &QTabWidget::tabBarClicked, &frmMessages::SSTab1_Click);
    on(lsvInbox, &QTreeWidget::itemClicked, &frmMessages::lsvInbox_ItemClick);
    on(lsvOutbox, &QTreeWidget::itemClicked, &frmMessages::lsvOutbox_ItemClick);
    on(cmdIBDelete, &QPushButton::clicked, &frmMessages::cmdIBDelete_Click);
    on(cmdOBDelete, &QPushButton::clicked, &frmMessages::cmdOBDelete_Click);
    on(cmdIBSend, &QPushButton::clicked, &frmMessages::cmdIBSend_Click);
}

// Parts of a second are dropped, so a moment that went through the text and back is exact only to
// the second.
QString frmMessages::messageDateText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Uses the same pattern as messageDateText; changing one without the other would keep a clicked
// row from finding its message.
QDateTime frmMessages::messageDateFrom(const QString &shown)
{
    return QDateTime::fromString(shown, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

bool frmMessages::Form_Load()
{
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // No rows are fetched here; Form_Activate looks at the current tab and fills the list that
    // belongs to it.
    SSTab1->setCurrentIndex(InboxTab);
    return true;
}

bool frmMessages::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lsvInbox && event->type() == QEvent::Resize) {
        const int width = static_cast<QResizeEvent *>(event)->size().width();
        sizeColumns(lsvInbox, width);
        sizeColumns(lsvOutbox, width);
    }
    // The event is passed on after measuring, so the list still gets its own resize handling.
    return Form::eventFilter(watched, event);
}

void frmMessages::sizeColumns(QTreeWidget *list, int width)
{
    // Shares of the list's width less 320 twips, in hundredths.
    const int unit = int(std::nearbyint((widgets::twipsFromPixelsX(list, width) - 320) / 100.0));
    // The shares add up to 100. At 15 twips to the pixel, 600 pixels are 9000 twips; less 320 and
    // divided by 100 that is 86.8, rounded to 87, which gives columns of 1566, 5046 and 2088
    // twips, together 8700.
    const int shares[] = {18, 58, 24};
    // A list narrower than about 320 twips would give a unit of zero or less, so at least 1 is
    // used.
    for (int c = 0; c < 3; ++c)
        list->setColumnWidth(c, widgets::pixelsFromTwipsX(list, std::max(unit, 1) * shares[c]));
}

void frmMessages::Form_Activate()
{
    if (SSTab1->currentIndex() == InboxTab)
        Get_Inbox_Entries();
    else
        Get_Outbox_Entries();
}

void frmMessages::SSTab1_Click(int tab)
{
    const ui::Hourglass busy;
    // A click beside the tabs reports index -1, which matches neither branch and refills nothing.
    if (tab == InboxTab)
        Get_Inbox_Entries();
    else if (tab == OutboxTab)
        Get_Outbox_Entries();
}

void frmMessages::Get_Inbox_Entries()
{
    platform::db::Recordset rows = common::DataConnection.query(
        QStringLiteral("SELECT * FROM Messages WHERE ToUser COLLATE NOCASE = ? COLLATE NOCASE AND "
                       "ReceiverDelete = ? ORDER BY MessDate DESC"),
        {common::CurrentUser, false});
    // Counts every listed row, read or unread, and is taken before fillMessageList moves the
    // cursor to the end.
    const int listed = rows.recordCount();
    const int unread = fillMessageList(lsvInbox, rows, QStringLiteral("FromUser"), true);
    // Messages listed here are no longer news for the new-message notice.
    keepListedMessages(common::DataConnection, common::CurrentUser, listed);
    labUnread->setText(QString::number(unread) + QStringLiteral(" unread messages"));
}

void frmMessages::Get_Outbox_Entries()
{
    // Filters on the sender's own delete mark, so a message the recipient has deleted still
    // appears here.
    platform::db::Recordset rows = common::DataConnection.query(
        QStringLiteral("SELECT * FROM Messages WHERE FromUser COLLATE NOCASE = ? COLLATE NOCASE AND "
                       "SenderDelete = ? ORDER BY MessDate DESC"),
        {common::CurrentUser, false});
    fillMessageList(lsvOutbox, rows, QStringLiteral("ToUser"), false);
}

void frmMessages::lsvInbox_ItemClick(QTreeWidgetItem *item)
{
    openMessage(item, frmMessageRead::InBox);
}

void frmMessages::lsvOutbox_ItemClick(QTreeWidgetItem *item)
{
    openMessage(item, frmMessageRead::OutBox);
}

void frmMessages::openMessage(QTreeWidgetItem *item, int whichBox)
{
    // Turns away the placeholder row, whose first column is empty.
    if (!item || item->text(0).isEmpty())
        return;
    // One reading window at a time.
    if (frmMessageRead *open = ui::Forms::find<frmMessageRead>(); open && open->FormLoaded)
        open->unload(ui::UnloadMode::Code);
    // Requested after the old window is unloaded, and filled before it is shown, because Form_Load
    // reads these three values to find the message.
    frmMessageRead *read = ui::Forms::instance<frmMessageRead>();
    read->WhichBox = whichBox;
    read->WhichUser = item->text(0);
    // Column 2 holds the text from messageDateText, which the reading window turns back into a
    // moment.
    read->MessageDate = item->text(2);
    // Becomes a child of the main window when that is loaded, and otherwise a window of its own
    // that does not block this one.
    if (auto *main = qobject_cast<ui::MdiMainForm *>(ui::Forms::mainForm()); main && main->isLoaded())
        main->showChild(read);
    else
        read->showModeless();
}

void frmMessages::cmdIBDelete_Click()
{
    frmMessageDelete *del = ui::Forms::instance<frmMessageDelete>();
    // One window class serves both boxes, so the choice has to be set before each exec.
    del->WhichBox = frmMessageDelete::InBox;
    del->exec();
}

void frmMessages::cmdOBDelete_Click()
{
    frmMessageDelete *del = ui::Forms::instance<frmMessageDelete>();
    del->WhichBox = frmMessageDelete::OutBox;
    del->exec();
}

void frmMessages::cmdIBSend_Click()
{
    frmMessageSend *send = ui::Forms::instance<frmMessageSend>();
    send->ReplyTo.clear();
    send->exec();
}

} // namespace shell
