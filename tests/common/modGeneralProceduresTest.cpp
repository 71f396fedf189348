// Closing every child window (a refusal keeps only that window) and the notice of new messages.
#include "DataConnectionFixture.h"

#include "common/modGeneralProcedures.h"
#include "platform/ui/MdiMainForm.h"

using namespace common;
using platform::ui::Form;
using platform::ui::Forms;
using platform::ui::MsgButtons;
using platform::ui::MsgIcon;
using platform::ui::MsgResult;
using platform::ui::UnloadMode;

namespace {

class frmCloseMain : public platform::ui::MdiMainForm
{
    Q_OBJECT
};

// A child that refuses to unload while it is told to.
class frmCloseRefusing : public Form
{
    Q_OBJECT
public:
    bool refuse = true;

protected:
    void Form_QueryUnload(bool &cancel, UnloadMode) override { cancel = refuse; }
};

class frmCloseChild : public Form
{
    Q_OBJECT
};
class frmCloseHidden : public Form
{
    Q_OBJECT
};
class frmCloseOwn : public Form
{
    Q_OBJECT
};

class CloseAllWindowsTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        mainWindow = Forms::instance<frmCloseMain>();
        ASSERT_TRUE(mainWindow->showModeless());
    }
    void TearDown() override
    {
        if (auto *refusing = Forms::find<frmCloseRefusing>())
            refusing->refuse = false;
        for (Form *f : Forms::loaded())
            if (f != mainWindow)
                f->unload();
        mainWindow->unload();
        TolvaneTest::TearDown();
    }

    frmCloseMain *mainWindow = nullptr;
};

TEST_F(CloseAllWindowsTest, ChildAndHiddenWindowsGoEvenWhenOneRefuses)
{
    const struct
    {
        const char *name;
        bool withRefusing;
        bool withOwnWindow;
        bool result;
    } cases[] = {
        {"children and a hidden window", false, false, true},
        {"a child that refuses", true, false, false},
        {"a visible window of its own", false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The refusing child is loaded first, so the walk from the last down reaches it in the middle.
        if (c.withRefusing) {
            ASSERT_TRUE(mainWindow->showChild(Forms::instance<frmCloseRefusing>()));
        }
        ASSERT_TRUE(mainWindow->showChild(Forms::instance<frmCloseChild>()));
        ASSERT_TRUE(Forms::instance<frmCloseHidden>()->load());
        if (c.withOwnWindow) {
            ASSERT_TRUE(Forms::instance<frmCloseOwn>()->showModeless());
        }

        EXPECT_EQ(Close_All_Windows(), c.result);
        EXPECT_TRUE(mainWindow->isLoaded());
        EXPECT_FALSE(Forms::isLoaded<frmCloseChild>());
        EXPECT_FALSE(Forms::isLoaded<frmCloseHidden>());
        EXPECT_EQ(Forms::isLoaded<frmCloseRefusing>(), c.withRefusing);
        EXPECT_EQ(Forms::isLoaded<frmCloseOwn>(), c.withOwnWindow);
        EXPECT_EQ(Forms::count(), 1 + int(c.withRefusing) + int(c.withOwnWindow));

        if (auto *refusing = Forms::find<frmCloseRefusing>()) {
            refusing->refuse = false;
            EXPECT_TRUE(Close_All_Windows());
        }
        if (auto *own = Forms::find<frmCloseOwn>())
            own->unload();
        EXPECT_EQ(Forms::count(), 1);
    }
}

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
        QVariant storedBefore;
        int received;
        int deleted;
        int othersReceived;
        int announced; // 0: nothing said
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
        ASSERT_EQ(messages().messages().size(), c.announced ? 1 : 0);
        if (c.announced) {
            EXPECT_EQ(messages().last().text, QStringLiteral("You have %1 new message(s)").arg(c.announced));
            EXPECT_EQ(messages().last().title, QStringLiteral("Messages"));
            EXPECT_EQ(messages().last().icon, MsgIcon::vbInformation);
            EXPECT_EQ(messages().last().buttons, MsgButtons::vbOKOnly);
        }
        EXPECT_EQ(stored().toLongLong(), c.storedAfter);
        EXPECT_EQ(stored(QStringLiteral("BOB")).toLongLong(), 0);

        // Straight after, nothing more to tell.
        Check_New_Messages();
        EXPECT_EQ(messages().messages().size(), c.announced ? 1 : 0);
    }
}

TEST_F(CheckNewMessagesTest, AUserWithoutARowIsToldNothing)
{
    addMessages(QStringLiteral("ANNE"), 2, false);
    Check_New_Messages();
    EXPECT_TRUE(messages().messages().isEmpty());
    EXPECT_FALSE(stored().isValid());
}

} // namespace

#include "modGeneralProceduresTest.moc"
