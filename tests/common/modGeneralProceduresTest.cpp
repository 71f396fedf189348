// The notice of new messages.
#include "DataConnectionFixture.h"

#include "common/modGeneralProcedures.h"

using namespace common;
using namespace testsupport;

namespace {

// Runs Check_New_Messages against real Users and Messages rows and compares the notice it shows
// and the NumMessages it leaves with what each case expects. The fixture makes ANNE the current
// user, and the helpers write the rows and read the stored count back. Notices are read from the
// recorder behind messages(), which keeps its entries between calls, so a case clears it first and
// queues its answer before the call.
class CheckNewMessagesTest : public DataConnectionFixture
{
protected:
    void SetUp() override
    {
        DataConnectionFixture::SetUp();
        CurrentUser = QStringLiteral("ANNE");
    }

    void addUser(const QString &name, const QVariant &numMessages)
    {
        DataConnection.execute(QStringLiteral("INSERT INTO Users (UserName, NumMessages) VALUES (?, ?)"),
                               {name, numMessages});
    }
    void addMessages(const QString &to, int count, bool receiverDeleted)
    {
        // The index becomes the minute, so three messages arrive at 9:00, 9:01 and 9:02; a count
        // above 60 would give an invalid time.
        for (int i = 0; i < count; ++i)
            DataConnection.execute(
                QStringLiteral(
                    "INSERT INTO Messages (FromUser, ToUser, MessDate, ReceiverDelete) VALUES (?, ?, ?, ?)"),
                {QStringLiteral("BOB"), to, QDateTime(QDate(2026, 6, 1), QTime(9, i, 0)), receiverDeleted});
    }
    QVariant stored(const QString &name = QStringLiteral("ANNE"))
    {
        return DataConnection.scalar(QStringLiteral("SELECT NumMessages FROM Users WHERE UserName = ?"),
                                     {name});
    }
};

TEST_F(CheckNewMessagesTest, TellsOfWhatCameInSinceTheUserWasLastTold)
{
    const struct
    {
        const char *name;
        // A variant, so that one case can store NULL for a user who was never told anything.
        QVariant storedBefore;
        int received;
        int deleted;
        int othersReceived;
        int announced; // 0: nothing said
        // Never below storedBefore: with 3 stored and only 1 undeleted message the count stays at
        // 3.
        qint64 storedAfter;
    } cases[] = {
        {"three received, one told", 1, 3, 0, 0, 2, 3},
        {"never told", QVariant(QMetaType(QMetaType::LongLong)), 2, 0, 0, 2, 2},
        {"deleted ones do not count", 1, 1, 4, 0, 0, 1},
        {"fewer than told: stays", 3, 1, 2, 0, 0, 3},
        {"another user's do not count", 0, 1, 0, 5, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database and one recorder, so what the previous case left has to go
        // first.
        DataConnection.execute(QStringLiteral("DELETE FROM Users"));
        DataConnection.execute(QStringLiteral("DELETE FROM Messages"));
        messages().clearRecord();
        addUser(QStringLiteral("ANNE"), c.storedBefore);
        addUser(QStringLiteral("BOB"), 0);
        addMessages(QStringLiteral("ANNE"), c.received, false);
        addMessages(QStringLiteral("ANNE"), c.deleted, true);
        addMessages(QStringLiteral("BOB"), c.othersReceived, false);

        if (c.announced)
            messages().answer(MsgResult::vbOK, QStringLiteral("new message"));
        Check_New_Messages();
        // An assertion that ends the test, so last() is not asked for an entry that was never
        // recorded.
        ASSERT_EQ(messages().messages().size(), c.announced ? 1 : 0);
        if (c.announced) {
            EXPECT_EQ(messages().last().text, QStringLiteral("You have %1 new message(s)").arg(c.announced));
            EXPECT_EQ(messages().last().title, QStringLiteral("Messages"));
            EXPECT_EQ(messages().last().icon, MsgIcon::vbInformation);
            EXPECT_EQ(messages().last().buttons, MsgButtons::vbOKOnly);
        }
        EXPECT_EQ(stored().toLongLong(), c.storedAfter);
        // BOB's count stays at 0 even where he received five messages: only the current user's row
        // may change.
        EXPECT_EQ(stored(QStringLiteral("BOB")).toLongLong(), 0);

        // Straight after, nothing more to tell.
        Check_New_Messages();
        // The record was not cleared in between, so an unchanged size means the second call added
        // no notice.
        EXPECT_EQ(messages().messages().size(), c.announced ? 1 : 0);
    }
}

TEST_F(CheckNewMessagesTest, AUserWithoutARowIsToldNothing)
{
    addMessages(QStringLiteral("ANNE"), 2, false);
    Check_New_Messages();
    EXPECT_TRUE(messages().messages().isEmpty());
    // The check must not insert a row for a user who has none.
    EXPECT_FALSE(stored().isValid());
}

} // namespace
