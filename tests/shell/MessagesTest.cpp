// Internal messages: what each box lists, what reading, sending and deleting write, and how the count
// behind the new-message notice follows the inbox.
#include "SessionFixture.h"

#include "clients/windows/frmMatterList.h"
#include "platform/db/Database.h"
#include "shell/windows/WindowCatalogue.h"
#include "shell/windows/frmMessageDelete.h"
#include "shell/windows/frmMessageRead.h"
#include "shell/windows/frmMessageSend.h"
#include "shell/windows/frmMessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <optional>

using namespace testsupport;
using shell::frmMessageDelete;
using shell::frmMessageRead;
using shell::frmMessages;
using shell::frmMessageSend;

namespace {

// Exercises the message windows against the Messages table, checking both what is shown and what
// is stored. Tests put rows in with addMessage, open the list with openMessages, and read the tree
// widgets back as Row values through rowsOf. The sending and deleting windows are modal, so their
// script is queued with modals().next before the click that opens them. CurrentUser decides whose
// inbox and outbox are meant, and changing it plays the part of another person. Each user's
// NumMessages holds the inbox size at the last fill, which newFor compares with the table.
QDateTime at(int y, int m, int d, int h = 9, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s));
}

// One list line as the user sees it. The first column is the other party, so it holds the sender
// in the inbox and the recipient in the outbox; bold stands for unread.
struct Row
{
    QString first;
    QString subject;
    QString date;
    bool bold;
};

// Copies the texts out, so the result stays valid after the list is filled again. The bold state
// is taken from the first column only.
QVector<Row> rowsOf(QTreeWidget *list)
{
    QVector<Row> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        rows.append({item->text(0), item->text(1), item->text(2), item->font(0).bold()});
    }
    return rows;
}

// Clicks the viewport, because item rectangles are given in its coordinates. The row must exist,
// since the item is used without a check.
void clickRow(QTreeWidget *list, int row)
{
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

// Works as BOB unless a test says otherwise, with MANAGER and ANN there to write to him. Users are
// added before CurrentUser is set, so the name refers to an existing row.
class MessagesTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        for (const char *name : {"MANAGER", "ANN", "BOB"})
            addUser(QString::fromLatin1(name));
        common::CurrentUser = QStringLiteral("BOB");
    }
    void TearDown() override
    {
        // The replaced pickers are withdrawn before the base class takes the session down, and so
        // cannot carry over into the next test.
        pickers.reset();
        SessionFixture::TearDown();
    }
    // A recipient picker that writes `user` into its box.
    void pickUser(const QString &user)
    {
        // The user name is captured by value because the picker runs long after this call has
        // returned. A second call replaces the first picker.
        pickers.emplace(
            [user](QLineEdit *box) {
                // Emptying the box first makes the next line a real change even when the name is
                // already there; a line edit reports no change for equal text.
                box->setText(QString());
                box->setText(user);
            },
            frmMessageSend::PickerOpener{});
    }
    // Empty until a test calls pickUser, so the other tests run with the pickers the window
    // normally has.
    std::optional<frmMessageSend::PickersScope> pickers;

    // Writes the row directly, bypassing the sending window and leaving NumMessages alone, which
    // is what makes the message count as new. The three flags are plain bools in the order read,
    // sender, receiver, and are easily swapped.
    void addMessage(const QString &from, const QString &to, const QDateTime &when, const QString &subject,
                    bool read = false, bool senderDelete = false, bool receiverDelete = false,
                    const QString &details = QStringLiteral("Text"))
    {
        common::DataConnection.execute(
            QStringLiteral(
                "INSERT INTO Messages (FromUser, ToUser, MessDate, MessRead, MessSubject, MessDetails, "
                "SenderDelete, ReceiverDelete) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {from, to, when, read, subject, details, senderDelete, receiverDelete});
    }
    // Returned as a variant, so callers convert it before comparing.
    QVariant numMessages(const QString &user) { return userValue(user, QStringLiteral("NumMessages")); }
    // What the new-message notice would announce: received messages not yet told about.
    int newFor(const QString &user)
    {
        // Read or unread plays no part here: 5 messages received with 3 already counted gives 2
        // new. After a deletion the result can drop below 0 until the inbox is filled again.
        const int received = common::DataConnection
                                 .scalar(QStringLiteral("SELECT COUNT(*) FROM Messages WHERE ToUser = ? AND "
                                                        "ReceiverDelete = 0"),
                                         {user})
                                 .toInt();
        return received - numMessages(user).toInt();
    }
    QVariant flag(const QString &column, const QString &subject)
    {
        // The column name is put into the statement as text because a placeholder can stand only
        // for a value. The subject has to be unique within the test, as a single value comes back.
        return common::DataConnection.scalar(
            QStringLiteral("SELECT %1 FROM Messages WHERE MessSubject = ?").arg(column), {subject});
    }

    frmMessages *openMessages()
    {
        // Opening fills the inbox and so also updates NumMessages for the current user. EXPECT is
        // used because the function returns a value, which ASSERT does not allow. The caller
        // unloads the window.
        frmMessages *w = Forms::instance<frmMessages>();
        EXPECT_TRUE(w->showModeless());
        EXPECT_TRUE(showActive(w));
        return w;
    }
};

TEST_F(MessagesTest, AnEmptyInboxSaysSoAndCountsNothing)
{
    // Starts from a wrong count of 4, so the 0 expected at the end must have been written by
    // opening the window.
    setUser(QStringLiteral("BOB"), QStringLiteral("NumMessages"), 4);
    frmMessages *w = openMessages();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Messages"));
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(w->SSTab1->tabText(0), QStringLiteral("&Inbox"));
    // An empty inbox still has one row, a line saying there are no messages, so the number of rows
    // alone does not tell whether there is any mail.
    ASSERT_EQ(rowsOf(w->lsvInbox).size(), 1);
    EXPECT_EQ(rowsOf(w->lsvInbox)[0].first, QString());
    EXPECT_EQ(rowsOf(w->lsvInbox)[0].subject, QStringLiteral("No Messages"));
    // With the list disabled, that line cannot be clicked open as if it were a message.
    EXPECT_FALSE(w->lsvInbox->isEnabled());
    EXPECT_EQ(w->labUnread->text(), QStringLiteral("0 unread messages"));
    EXPECT_EQ(numMessages(QStringLiteral("BOB")).toInt(), 0);
    w->unload();
}

TEST_F(MessagesTest, EachBoxListsItsOwnSideNewestFirstAndTheInboxMarksUnread)
{
    // Six rows cover the cases: read, unread, deleted by the receiver, deleted by the sender, and
    // the same two deletions seen from the outbox. They go in out of date order, so the sorting is
    // really tested.
    addMessage(QStringLiteral("ANN"), QStringLiteral("BOB"), at(2026, 6, 1), QStringLiteral("Fees"), true);
    addMessage(QStringLiteral("ANN"), QStringLiteral("BOB"), at(2026, 6, 3, 14, 5, 9),
               QStringLiteral("Costs"));
    addMessage(QStringLiteral("MANAGER"), QStringLiteral("BOB"), at(2026, 6, 2), QStringLiteral("Gone"),
               false, false, true);
    addMessage(QStringLiteral("ANN"), QStringLiteral("BOB"), at(2026, 5, 2), QStringLiteral("Sender gone"),
               false, true, false);
    addMessage(QStringLiteral("BOB"), QStringLiteral("ANN"), at(2026, 6, 4), QStringLiteral("Reply"), false,
               false, true);
    addMessage(QStringLiteral("BOB"), QStringLiteral("ANN"), at(2026, 6, 5), QStringLiteral("Withdrawn"),
               false, true, false);

    frmMessages *w = openMessages();
    const QVector<Row> inbox = rowsOf(w->lsvInbox);
    // Of the four messages to BOB only "Gone" is missing, since the receiver deleted it. "Sender
    // gone" stays, because the sender's deletion affects the outbox alone.
    ASSERT_EQ(inbox.size(), 3);
    EXPECT_EQ(inbox[0].first, QStringLiteral("ANN"));
    EXPECT_EQ(inbox[0].subject, QStringLiteral("Costs"));
    EXPECT_EQ(inbox[0].date, QStringLiteral("03/06/2026 14:05:09"));
    EXPECT_TRUE(inbox[0].bold);
    EXPECT_EQ(inbox[1].subject, QStringLiteral("Fees"));
    EXPECT_FALSE(inbox[1].bold);
    EXPECT_EQ(inbox[2].subject, QStringLiteral("Sender gone"));
    EXPECT_TRUE(inbox[2].bold);
    // Three messages are listed but only two are unread, "Fees" having been read. NumMessages
    // takes the three.
    EXPECT_EQ(w->labUnread->text(), QStringLiteral("2 unread messages"));
    EXPECT_EQ(numMessages(QStringLiteral("BOB")).toInt(), 3);
    w->grab().save(tempFile(QStringLiteral("login-frmMessages.png")));

    w->SSTab1->setCurrentIndex(1);
    w->Get_Outbox_Entries();
    const QVector<Row> outbox = rowsOf(w->lsvOutbox);
    // "Reply" is still listed although ANN deleted her side, and "Withdrawn" has gone because BOB
    // deleted his.
    ASSERT_EQ(outbox.size(), 1);
    EXPECT_EQ(outbox[0].first, QStringLiteral("ANN"));
    EXPECT_EQ(outbox[0].subject, QStringLiteral("Reply"));
    // The message is unread by ANN, yet the outbox does not mark it: bold belongs to the inbox.
    EXPECT_FALSE(outbox[0].bold);
    EXPECT_EQ(w->lsvOutbox->headerItem()->text(0), QStringLiteral("To"));
    // Filling the outbox must not touch the count, or the new-message notice would be wrong.
    EXPECT_EQ(numMessages(QStringLiteral("BOB")).toInt(), 3);
    w->unload();
}

TEST_F(MessagesTest, TheCountFollowsTheInboxSoOnlyLaterArrivalsAreNew)
{
    for (int i = 1; i <= 3; ++i)
        addMessage(QStringLiteral("ANN"), QStringLiteral("BOB"), at(2026, 6, i),
                   QStringLiteral("Old %1").arg(i));
    frmMessages *w = openMessages();
    // Opening the window has counted the three old messages, so nothing is new at this point.
    EXPECT_EQ(numMessages(QStringLiteral("BOB")).toInt(), 3);
    EXPECT_EQ(newFor(QStringLiteral("BOB")), 0);

    addMessage(QStringLiteral("ANN"), QStringLiteral("BOB"), at(2026, 6, 10), QStringLiteral("New 1"));
    addMessage(QStringLiteral("MANAGER"), QStringLiteral("BOB"), at(2026, 6, 11), QStringLiteral("New 2"));
    // The window is open but has not been filled again: 5 received less 3 counted leaves 2.
    EXPECT_EQ(newFor(QStringLiteral("BOB")), 2);

    // A deletion lowers it at the next fill.
    common::DataConnection.execute(
        QStringLiteral("UPDATE Messages SET ReceiverDelete = 1 WHERE MessSubject LIKE ?"),
        {QStringLiteral("Old%")});
    // Before this fill the count is still 3 with only 2 messages left. The fill sets it to 2, so
    // it can go down as well as up.
    w->Get_Inbox_Entries();
    EXPECT_EQ(numMessages(QStringLiteral("BOB")).toInt(), 2);
    EXPECT_EQ(w->labUnread->text(), QStringLiteral("2 unread messages"));
    w->unload();
}

TEST_F(MessagesTest, AMessageSentByOneUserShowsAsNewToAnother)
{
    common::CurrentUser = QStringLiteral("ANN");
    pickUser(QStringLiteral("BOB"));
    frmMessages *w = openMessages();
    // The outbox is brought to the front before sending, so the new message can be looked for
    // there without asking for a fill.
    w->SSTab1->setCurrentIndex(1);
    // Queued before the click below, which does not return until the sending window has closed.
    modals().next(QStringLiteral("frmMessageSend"), [this](Form &f) {
        auto &send = static_cast<frmMessageSend &>(f);
        EXPECT_EQ(send.windowTitle(), QStringLiteral("Send Message"));
        EXPECT_EQ(send.cmdMatterList->toolTip(), QStringLiteral("Select matter reference as subject"));
        EXPECT_TRUE(send.cmdUserList->isEnabled());
        click(send.cmdUserList);
        EXPECT_EQ(send.txtUser->text(), QStringLiteral("BOB"));
        // The spaces around the subject are typed on purpose: the stored row further down shows
        // that they are kept.
        typeText(send.txtSubject, QStringLiteral("  Completion "));
        typeText(send.txtMessage, QStringLiteral("Keys at reception."));
        send.grab().save(tempFile(QStringLiteral("login-frmMessageSend.png")));
        click(send.cmdSend);
    });
    click(w->cmdIBSend);
    const QVector<Row> outbox = rowsOf(w->lsvOutbox);
    ASSERT_EQ(outbox.size(), 1);
    EXPECT_EQ(outbox[0].first, QStringLiteral("BOB"));
    // Comparing to the second relies on the session's clock being fixed, as does the stored date
    // below.
    EXPECT_EQ(outbox[0].date, QStringLiteral("15/06/2026 10:00:00"));
    w->unload();

    const platform::db::Recordset row =
        common::DataConnection.query(QStringLiteral("SELECT * FROM Messages"));
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text(QStringLiteral("FromUser")), QStringLiteral("ANN"));
    EXPECT_EQ(row.text(QStringLiteral("ToUser")), QStringLiteral("BOB"));
    EXPECT_EQ(row.text(QStringLiteral("MessDate")), QStringLiteral("2026-06-15 10:00:00"));
    EXPECT_EQ(row.text(QStringLiteral("MessSubject")), QStringLiteral("  Completion "));
    EXPECT_EQ(row.text(QStringLiteral("MessDetails")), QStringLiteral("Keys at reception."));
    // A new message starts unread and undeleted on both sides.
    for (const char *f : {"MessRead", "SenderDelete", "ReceiverDelete"})
        EXPECT_EQ(row.integer(QString::fromLatin1(f)), 0) << f;

    // The other user, on another workstation.
    common::CurrentUser = QStringLiteral("BOB");
    // Taken before BOB opens his list, since opening it counts the message.
    EXPECT_EQ(newFor(QStringLiteral("BOB")), 1);
    frmMessages *bob = openMessages();
    ASSERT_EQ(rowsOf(bob->lsvInbox).size(), 1);
    EXPECT_TRUE(rowsOf(bob->lsvInbox)[0].bold);
    EXPECT_EQ(bob->labUnread->text(), QStringLiteral("1 unread messages"));
    // No longer new, though still unread and bold: being told about a message and reading it are
    // recorded separately.
    EXPECT_EQ(newFor(QStringLiteral("BOB")), 0);
    bob->unload();
}

TEST_F(MessagesTest, SendingNeedsARecipientAndSomethingToSay)
{
    common::CurrentUser = QStringLiteral("ANN");
    // A null refusal means the message should go out. Spaces alone count as nothing entered, and
    // either a subject or a text is enough.
    const struct
    {
        const char *to;
        const char *subject;
        const char *text;
        const char *refusal;
    } cases[] = {
        {"", "Fees", "Text", "You have not specified who to send the message to."},
        {"BOB", "   ", "  ", "You have not entered a message or subject."},
        {"BOB", "", "", "You have not entered a message or subject."},
        {"BOB", "Fees", "", nullptr},
        {"BOB", "", "Text only", nullptr},
    };
    int sent = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.subject);
        // Clears the record of earlier boxes, so that last() can only refer to the case in hand.
        messages().clearRecord();
        if (c.refusal)
            messages().answer(MsgResult::vbOK, QString::fromLatin1(c.refusal));
        // Capturing the case by reference is sound because exec, in the same pass, runs the script
        // to its end.
        modals().next(QStringLiteral("frmMessageSend"), [&c, this](Form &f) {
            auto &send = static_cast<frmMessageSend &>(f);
            send.txtUser->setText(QString::fromLatin1(c.to));
            typeText(send.txtSubject, QString::fromLatin1(c.subject));
            typeText(send.txtMessage, QString::fromLatin1(c.text));
            click(send.cmdSend);
            if (c.refusal) {
                // A refusal keeps the window open for correction, so the script has to cancel it
                // or exec would never return.
                EXPECT_TRUE(send.isLoaded());
                EXPECT_EQ(messages().last().title, QStringLiteral("Information"));
                EXPECT_EQ(messages().last().icon, MsgIcon::vbInformation);
                click(send.cmdCancel);
            }
        });
        Forms::instance<frmMessageSend>()->exec();
        if (!c.refusal)
            ++sent;
        // Checked after each case: the total stays at 0 through the three refusals and then goes
        // to 1 and 2.
        EXPECT_EQ(common::DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Messages")).toInt(),
                  sent);
    }
}

TEST_F(MessagesTest, NobodyCanWriteToThemselvesAndTheTextStopsAtItsWidth)
{
    common::CurrentUser = QStringLiteral("ANN");
    // The picker offers ANN her own name while she is the current user.
    pickUser(QStringLiteral("ANN"));
    modals().next(QStringLiteral("frmMessageSend"), [this](Form &f) {
        auto &send = static_cast<frmMessageSend &>(f);
        click(send.cmdUserList);
        // The window empties the box again and beeps once, without showing a message.
        EXPECT_EQ(send.txtUser->text(), QString());
        EXPECT_EQ(messages().beeps(), 1);
        // Five characters too many are typed here and ten too many in the text, and the excess is
        // dropped: 45 become 40 and 260 become 250.
        typeText(send.txtSubject, QString(45, QLatin1Char('S')));
        EXPECT_EQ(send.txtSubject->text().size(), 40);
        send.txtMessage->setFocus();
        typeText(send.txtMessage, QString(260, QLatin1Char('x')));
        EXPECT_EQ(send.txtMessage->toPlainText().size(), 250);
        click(send.cmdCancel);
    });
    Forms::instance<frmMessageSend>()->exec();
    EXPECT_EQ(common::DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Messages")).toInt(), 0);
}

TEST_F(MessagesTest, TheMatterListPutsTheChosenMatterNumberInPlaceOfTheSubject)
{
    common::DataConnection.execute(
        QStringLiteral("INSERT INTO Client_Details (Reference, First_Name, Last_Name) "
                       "VALUES ('SMI001', 'Bob', 'Smith')"));
    // Two matters are needed, so that getting the second shows the typed text was used and not
    // simply the first row taken.
    for (const char *number : {"SMI001001", "SMI001002"})
        common::DataConnection.execute(
            QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Description, Status) "
                           "VALUES (?, 'SMI001', 'Sale', 'O')"),
            {QString::fromLatin1(number)});
    modals().next(QStringLiteral("frmMessageSend"), [](Form &f) {
        auto &send = static_cast<frmMessageSend &>(f);
        // Typed in small letters, while the number put back is in capitals as stored.
        typeText(send.txtSubject, QStringLiteral("smi001002"));
        // The list is a pop-up the window waits on: chosen from inside that wait.
        QTimer::singleShot(0, [&send] {
            // Runs from a timer set before the click, because the click itself does not return
            // while the list is open.
            auto *list = Forms::find<clients::frmMatterList>();
            ASSERT_NE(list, nullptr) << "the matter list did not open";
            // The list knows which box to write to, and Return on the grid then puts the chosen
            // number there.
            EXPECT_EQ(list->PickTarget, send.txtSubject);
            pressKey(list->DataGrid1, Qt::Key_Return);
        });
        click(send.cmdMatterList);
        EXPECT_EQ(send.txtSubject->text(), QStringLiteral("SMI001002"));
        click(send.cmdCancel);
    });
    Forms::instance<frmMessageSend>()->exec();
    // An unexpected message box would be recorded, so an empty record shows that the list opened
    // normally.
    EXPECT_EQ(messages().messages().size(), 0) << "the matter list said it is not available";
}

TEST_F(MessagesTest, ReadingFromTheInboxMarksItReadAndFromTheOutboxWritesNothing)
{
    addMessage(QStringLiteral("ANN"), QStringLiteral("BOB"), at(2026, 6, 3, 14, 5, 9), QStringLiteral("Fees"),
               false, false, false, QStringLiteral("Please bill."));
    addMessage(QStringLiteral("BOB"), QStringLiteral("ANN"), at(2026, 6, 4), QStringLiteral("Sent"));
    frmMessages *w = openMessages();
    // A single click on the row is enough to open the reading window, which is then found by its
    // type.
    clickRow(w->lsvInbox, 0);
    auto *read = Forms::find<frmMessageRead>();
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->FormLoaded);
    EXPECT_EQ(read->windowTitle(), QStringLiteral("[InBox] Fees"));
    EXPECT_EQ(read->lblUser->text(), QStringLiteral("From"));
    EXPECT_EQ(read->txtUser->text(), QStringLiteral("ANN"));
    EXPECT_EQ(read->txtDate->text(), QStringLiteral("03/06/2026 14:05:09"));
    EXPECT_EQ(read->txtMessage->toPlainText(), QStringLiteral("Please bill."));
    EXPECT_TRUE(read->cmdReply->isEnabled());
    read->grab().save(tempFile(QStringLiteral("login-frmMessageRead.png")));
    // The mark is written as soon as the message opens. The list is filled again below before its
    // bold state is checked.
    EXPECT_EQ(flag(QStringLiteral("MessRead"), QStringLiteral("Fees")).toInt(), 1);
    w->Get_Inbox_Entries();
    EXPECT_FALSE(rowsOf(w->lsvInbox)[0].bold);

    // Another message closes the first reading window.
    const QPointer<frmMessageRead> first = read;
    w->SSTab1->setCurrentIndex(1);
    w->Get_Outbox_Entries();
    clickRow(w->lsvOutbox, 0);
    // The guarded pointer becomes null if the window has been deleted, so the test accepts either
    // a deleted window or one merely unloaded.
    EXPECT_TRUE(!first || !first->isLoaded());
    // Looked up again because the earlier plain pointer may refer to a deleted window.
    read = Forms::find<frmMessageRead>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->windowTitle(), QStringLiteral("[OutBox] Sent"));
    EXPECT_EQ(read->lblUser->text(), QStringLiteral("To"));
    EXPECT_FALSE(read->cmdReply->isEnabled());
    // The read mark belongs to the recipient, so the sender looking at his own message leaves it
    // at 0.
    EXPECT_EQ(flag(QStringLiteral("MessRead"), QStringLiteral("Sent")).toInt(), 0);
    // The list and one reading window, so the first reading window has not stayed loaded behind
    // the second.
    EXPECT_EQ(Forms::loaded().size(), 2);
    read->unload();
    w->unload();
}

TEST_F(MessagesTest, AMessageNoLongerThereOpensWithTheErrorAlone)
{
    auto *read = Forms::instance<frmMessageRead>();
    // The other user and the date as displayed are what the window looks a message up by, so both
    // are set before it is shown. No row matches them here.
    read->WhichUser = QStringLiteral("ANN");
    read->MessageDate = QStringLiteral("03/06/2026 14:05:09");
    ASSERT_TRUE(read->showModeless());
    EXPECT_EQ(read->txtMessage->toPlainText(), QStringLiteral("ERROR:- Unable to read message"));
    // Only the box name is left in the title, as there is no subject to add, and the window still
    // opens.
    EXPECT_EQ(read->windowTitle(), QStringLiteral("[InBox]"));
    EXPECT_TRUE(read->txtUser->text().isEmpty());
    read->unload();
}

TEST_F(MessagesTest, ReplyAndForwardStartTheMessageAsTheyShould)
{
    addMessage(QStringLiteral("ANN"), QStringLiteral("BOB"), at(2026, 6, 3), QStringLiteral("Fees"), false,
               false, false, QStringLiteral("Please bill."));
    // Opened without the list, by setting the same two keys that identify a message.
    auto *read = Forms::instance<frmMessageRead>();
    read->WhichUser = QStringLiteral("ANN");
    read->MessageDate = QStringLiteral("03/06/2026 09:00:00");
    ASSERT_TRUE(read->showModeless());

    modals().next(QStringLiteral("frmMessageSend"), [](Form &f) {
        auto &send = static_cast<frmMessageSend &>(f);
        EXPECT_EQ(send.txtUser->text(), QStringLiteral("ANN"));
        // A reply goes back to the sender, so the recipient is filled in and cannot be changed.
        EXPECT_FALSE(send.cmdUserList->isEnabled());
        EXPECT_EQ(send.txtSubject->text(), QStringLiteral("Fees"));
        EXPECT_TRUE(send.txtMessage->toPlainText().isEmpty());
        // The text is left empty; the subject carried over is enough for the message to be
        // accepted.
        click(send.cmdSend);
    });
    click(read->cmdReply);
    modals().next(QStringLiteral("frmMessageSend"), [](Form &f) {
        auto &send = static_cast<frmMessageSend &>(f);
        // Forwarding is the other way round: the text comes along and the recipient is still to be
        // chosen.
        EXPECT_TRUE(send.txtUser->text().isEmpty());
        EXPECT_TRUE(send.cmdUserList->isEnabled());
        EXPECT_EQ(send.txtSubject->text(), QStringLiteral("Fees"));
        EXPECT_EQ(send.txtMessage->toPlainText(), QStringLiteral("Please bill."));
        click(send.cmdCancel);
    });
    click(read->cmdForward);
    EXPECT_TRUE(read->isLoaded());
    const platform::db::Recordset reply =
        common::DataConnection.query(QStringLiteral("SELECT * FROM Messages WHERE FromUser = 'BOB'"));
    // Only the reply was stored, since the forward was cancelled.
    ASSERT_EQ(reply.recordCount(), 1);
    EXPECT_EQ(reply.text(QStringLiteral("ToUser")), QStringLiteral("ANN"));
    EXPECT_EQ(reply.text(QStringLiteral("MessSubject")), QStringLiteral("Fees"));

    // Delete, asked first: No keeps it, Yes flags the recipient's side only.
    messages().answer(MsgResult::vbNo, QStringLiteral("Are you sure you want to delete this message?"));
    // Answering No comes first, so the same open window can then be used for Yes, which closes it.
    click(read->cmdDelete);
    EXPECT_TRUE(read->isLoaded());
    messages().answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to delete this message?"));
    click(read->cmdDelete);
    EXPECT_FALSE(Forms::isLoaded<frmMessageRead>());
    EXPECT_EQ(messages().last().icon, MsgIcon::vbQuestion);
    EXPECT_EQ(messages().last().title, QStringLiteral("Tolvane Law"));
    const platform::db::Recordset fees = common::DataConnection.query(
        QStringLiteral("SELECT ReceiverDelete, SenderDelete FROM Messages WHERE FromUser = 'ANN'"));
    // The row itself remains in the table with one flag set, so ANN still has it in her outbox.
    EXPECT_EQ(fees.integer(QStringLiteral("ReceiverDelete")), 1);
    EXPECT_EQ(fees.integer(QStringLiteral("SenderDelete")), 0);
}

TEST_F(MessagesTest, DeletingBeforeADateFlagsEarlierDaysOnlyAndOnlyOneSide)
{
    // The two messages to BOB lie one second apart on either side of midnight, which tests the
    // limit exactly. The third is earlier still but is one that BOB sent.
    addMessage(QStringLiteral("ANN"), QStringLiteral("BOB"), at(2024, 3, 14, 23, 59, 59),
               QStringLiteral("Late"));
    addMessage(QStringLiteral("ANN"), QStringLiteral("BOB"), at(2024, 3, 15, 0, 0, 0), QStringLiteral("Day"));
    addMessage(QStringLiteral("BOB"), QStringLiteral("ANN"), at(2024, 1, 1), QStringLiteral("Mine"));
    frmMessages *w = openMessages();
    ASSERT_EQ(rowsOf(w->lsvInbox).size(), 2);

    messages().answer(
        MsgResult::vbYes,
        QStringLiteral("Are you sure you want to delete messages from your inbox from before 15/03/2024 ?"));
    modals().next(QStringLiteral("frmMessageDelete"), [](Form &f) {
        auto &del = static_cast<frmMessageDelete &>(f);
        EXPECT_EQ(del.windowTitle(), QStringLiteral("Delete Inbox Messages"));
        EXPECT_EQ(del.Label1->text(), QStringLiteral("Delete messages received before"));
        // The date offered is 28 days before the day the session's clock shows.
        EXPECT_EQ(del.txtDate->text(), QStringLiteral("18/05/2026"));
        clearText(del.txtDate);
        // Six digits are enough: 150324 is read as 15/03/2024, as the question queued above
        // confirms.
        typeText(del.txtDate, QStringLiteral("150324"));
        click(del.cmdOk);
    });
    click(w->cmdIBDelete);
    EXPECT_EQ(messages().last().title, QStringLiteral("Confirm?"));
    // The day entered is itself excluded: 23:59:59 the evening before is flagged, and 00:00:00 on
    // the day is kept.
    EXPECT_EQ(flag(QStringLiteral("ReceiverDelete"), QStringLiteral("Late")).toInt(), 1);
    EXPECT_EQ(flag(QStringLiteral("ReceiverDelete"), QStringLiteral("Day")).toInt(), 0);
    EXPECT_EQ(flag(QStringLiteral("SenderDelete"), QStringLiteral("Late")).toInt(), 0);
    // Old enough to qualify, but it is in the outbox, and the inbox button leaves that side alone.
    EXPECT_EQ(flag(QStringLiteral("SenderDelete"), QStringLiteral("Mine")).toInt(), 0);
    // The list and the stored count are already up to date on return, without the test asking for
    // a fill.
    ASSERT_EQ(rowsOf(w->lsvInbox).size(), 1);
    EXPECT_EQ(numMessages(QStringLiteral("BOB")).toInt(), 1);

    // No at the question leaves the window open and writes nothing.
    messages().answer(MsgResult::vbNo, QStringLiteral("outbox"));
    modals().next(QStringLiteral("frmMessageDelete"), [](Form &f) {
        auto &del = static_cast<frmMessageDelete &>(f);
        // The same window serves both boxes, and its title shows which button opened it.
        EXPECT_EQ(del.windowTitle(), QStringLiteral("Delete Outbox Messages"));
        click(del.cmdOk);
        // The window stays loaded after No, so the script must cancel it for the click on
        // cmdOBDelete to return.
        EXPECT_TRUE(del.isLoaded());
        click(del.cmdCancel);
    });
    click(w->cmdOBDelete);
    EXPECT_EQ(flag(QStringLiteral("SenderDelete"), QStringLiteral("Mine")).toInt(), 0);
    w->unload();
}

} // namespace
