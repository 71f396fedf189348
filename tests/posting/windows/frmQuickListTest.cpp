// The pick list of remembered descriptions: what it lists, what a choice writes, type-ahead, and how it
// closes and where the focus goes then.
#include "posting/windows/frmQuickList.h"

#include "common/Globals.h"
#include "platform/ui/Change.h"
#include "platform/ui/MdiMainForm.h"
#include "platform/ui/Validation.h"
#include "support/TestFolders.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

using namespace testsupport;
using platform::ui::Form;
using posting::frmQuickList;

namespace quicklisttest {

// An empty main window whose MDI area holds the entry window and takes one of the clicks that
// close the list. Q_OBJECT in a .cpp file needs the .moc include at the end.
class frmMain : public platform::ui::MdiMainForm
{
    Q_OBJECT
};

// An entry window with a details box, its quick-description button and another box.
class frmEntry : public Form
{
    Q_OBJECT
public:
    // The boxes and the button already exist when this body runs, as their initialisers below
    // create them with the form as parent.
    frmEntry()
    {
        auto *layout = new QVBoxLayout(this);
        // The other box above, where the list that opens under the details box does not cover it.
        for (QWidget *w : std::initializer_list<QWidget *>{txtOther, txtTransDetails, cmdQuickDes})
            layout->addWidget(w);
        txtTransDetails->setObjectName(QStringLiteral("txtTransDetails"));
        cmdQuickDes->setObjectName(QStringLiteral("cmdQuickDes"));
        // Clicking the button leaves the focus in the details box, as it must for the tests that
        // expect it to be there again after the list closes.
        cmdQuickDes->setFocusPolicy(Qt::NoFocus);
        txtOther->setObjectName(QStringLiteral("txtOther"));
        on(cmdQuickDes, &QPushButton::clicked, &frmEntry::cmdQuickDes_Click);
        // Notes the text after each change, so a test can see the steps of a write and not just
        // its result.
        platform::ui::onChange(txtTransDetails, this, [this] { changes << txtTransDetails->text(); });
    }
    QLineEdit *txtTransDetails = new QLineEdit(this);
    QPushButton *cmdQuickDes = new QPushButton(QStringLiteral("..."), this);
    QLineEdit *txtOther = new QLineEdit(this);
    // The tests change this before they click; the button hands its current value to the list.
    QString code = QStringLiteral("CLPY");
    QStringList changes;

private:
    void cmdQuickDes_Click() { frmQuickList::open(txtTransDetails, code); }
};

} // namespace quicklisttest

namespace {
using namespace quicklisttest;

// Sends the click to the native window instead of the widget, so Qt routes it like a real one,
// including what it does to an open pop-up. The position is therefore mapped to the top-level
// window that holds the control.
void clickThroughWindow(QWidget *control)
{
    QWindow *window = control->window()->windowHandle();
    const QPoint at = control->mapTo(control->window(), control->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

// Reads the first column from the model, so the order is the one the grid is given and rows
// scrolled out of view count too.
QStringList shownRows(const frmQuickList *list)
{
    QStringList rows;
    const QAbstractItemModel *model = list->DataGrid1->model();
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->index(r, 0).data().toString();
    return rows;
}

// Gives an empty string when no row is current, because an invalid index has no data.
QString current(const frmQuickList *list)
{
    return list->DataGrid1->currentIndex().data().toString();
}

// Fills the table of descriptions, then shows the main window with the entry window inside it. The
// tests open the list through the entry window and watch the box it writes to.
class QuickListTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        common::DataConnection.open(mainDataFile());
        common::DataConnection.execute(QStringLiteral("DELETE FROM QuickDes"));
        // Ten slots, of which four are filled, out of order and with gaps between them: the list
        // has to drop the blanks and sort the rest.
        const QStringList clpy = {"Search fee", "", "Court fee", "stamp duty", "Agent's fee",
                                  "",           "", "",          "",           ""};
        for (int i = 0; i < clpy.size(); ++i)
            addSlot(QStringLiteral("CLPY"), i + 1, clpy.at(i));
        // Two further cases: NMJO has ten slots without a description, CLRE has ten filled ones.
        for (int i = 1; i <= 10; ++i) {
            addSlot(QStringLiteral("NMJO"), i, QString());
            addSlot(QStringLiteral("CLRE"), i, QStringLiteral("Receipt %1").arg(i));
        }
        main = new frmMain;
        ASSERT_TRUE(testsupport::showMainWindow(main, 800, 560));
        entry = platform::ui::Forms::instance<frmEntry>();
        ASSERT_TRUE(main->showChild(entry));
        // The list closes when it loses activation, so the main window must be active before a
        // test opens it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }
    // The main window is unloaded before it is deleted, and both happen before the base class
    // clears up.
    void TearDown() override
    {
        main->unload();
        delete main;
        TolvaneTest::TearDown();
    }

    // The bound values follow the column order of the statement, number, description, type, which
    // differs from the order of the parameters.
    void addSlot(const QString &code, int number, const QString &description)
    {
        common::DataConnection.execute(
            QStringLiteral("INSERT INTO QuickDes (QDNumber, QDDescription, QDType) VALUES (?, ?, ?)"),
            {number, description, code});
    }

    // Returns null after recording a failure, so callers assert on the result. The default text
    // "typed" lets a test tell an untouched box from a written one.
    frmQuickList *openWith(const QString &code, const QString &text = QStringLiteral("typed"))
    {
        entry->code = code;
        entry->txtTransDetails->setText(text);
        // Forgets the change made by setText just above, so that what is recorded from here on
        // comes from the list.
        entry->changes.clear();
        focusTo(entry->txtTransDetails);
        click(entry->cmdQuickDes);
        auto *list = platform::ui::Forms::find<frmQuickList>();
        if (!list)
            ADD_FAILURE() << "The pick list did not open";
        else
            EXPECT_TRUE(QTest::qWaitForWindowExposed(list));
        return list;
    }

    // Waits up to a second for the list to go, because closing may take some turns of the event
    // loop.
    bool closed() const
    {
        return QTest::qWaitFor([] { return !platform::ui::Forms::isLoaded<frmQuickList>(); }, 1000);
    }

    frmMain *main = nullptr;
    frmEntry *entry = nullptr;
};

TEST_F(QuickListTest, ListsTheCodesDescriptionsAlphabeticallyWithTheFirstCurrent)
{
    // The box already holds "Search fee", the third row, to show that the list does not start on
    // the matching description.
    frmQuickList *list = openWith(QStringLiteral("CLPY"), QStringLiteral("Search fee"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->TypeCode, QStringLiteral("CLPY"));
    EXPECT_EQ(list->PickTarget, entry->txtTransDetails);
    EXPECT_EQ(shownRows(list), (QStringList{"Agent's fee", "Court fee", "Search fee", "stamp duty"}));
    EXPECT_EQ(current(list), QStringLiteral("Agent's fee")) << "not the description already in the box";
    EXPECT_TRUE(list->DataGrid1->isEnabled());
    EXPECT_TRUE(list->windowFlags().testFlag(Qt::Popup));
    const QPoint under = entry->txtTransDetails->mapToGlobal(QPoint(0, entry->txtTransDetails->height()));
    // Allows four pixels in all, horizontal and vertical offsets added together, between the
    // list's corner and the bottom left corner of the box.
    EXPECT_LE((list->geometry().topLeft() - under).manhattanLength(), 4) << "just under the box";
    list->grab().save(tempFile(QStringLiteral("pui-quicklist.png")));
    pressEscape();
    EXPECT_TRUE(closed());
}

TEST_F(QuickListTest, ADoubleClickOrEnterWritesTheChoiceAndGivesTheFocusBack)
{
    const struct
    {
        const char *how;
        // Acts on the open list and must end with it closed; what was written is then compared
        // with the text beside it.
        std::function<void(frmQuickList *)> choose;
        const char *written;
    } cases[] = {
        {"double-click on a row",
         [](frmQuickList *l) {
             QTableView *grid = l->DataGrid1;
             const QRect row = grid->visualRect(grid->model()->index(1, 0));
             // This single click selects the row and must not close the list, as the double click
             // after it still needs the grid. Row 1 is the second one, "Court fee".
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
             QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
         },
         "Court fee"},
        {"Enter on the first", [](frmQuickList *l) { pressKey(l->DataGrid1, Qt::Key_Return); },
         "Agent's fee"},
        {"a letter, then Enter",
         [](frmQuickList *l) {
             typeText(l->DataGrid1, QStringLiteral("s"));
             // Key_Enter is the key on the number pad and Key_Return the main one; both must
             // choose.
             pressKey(l->DataGrid1, Qt::Key_Enter);
         },
         "Search fee"},
        {"a letter after every description jumps to the first",
         [](frmQuickList *l) {
             typeText(l->DataGrid1, QStringLiteral("z"));
             pressKey(l->DataGrid1, Qt::Key_Return);
         },
         "Agent's fee"},
        {"arrows, then Enter",
         [](frmQuickList *l) {
             // Three steps down from "Agent's fee" pass "Court fee" and "Search fee" and end on
             // "stamp duty".
             pressKey(l->DataGrid1, Qt::Key_Down);
             pressKey(l->DataGrid1, Qt::Key_Down);
             pressKey(l->DataGrid1, Qt::Key_Down);
             pressKey(l->DataGrid1, Qt::Key_Return);
         },
         "stamp duty"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        frmQuickList *list = openWith(QStringLiteral("CLPY"));
        ASSERT_TRUE(list);
        c.choose(list);
        EXPECT_TRUE(closed());
        EXPECT_EQ(entry->txtTransDetails->text(), QLatin1String(c.written));
        // The write takes two changes: "typed" is first emptied, then replaced by the choice. Code
        // that listens to the box sees both.
        EXPECT_EQ(entry->changes, (QStringList{QString(), QLatin1String(c.written)}));
        // The focus may return a little after the list has closed, so it is polled for.
        EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == entry->txtTransDetails; }, 1000));
    }
}

TEST_F(QuickListTest, TypeAheadJumpsToTheFirstAtOrAfterTheLetter)
{
    frmQuickList *list = openWith(QStringLiteral("CLPY"));
    ASSERT_TRUE(list);
    const struct
    {
        const char *key;
        // The comparison ignores case: "c" finds "Court fee". No row starts with "d", so the next
        // one, "Search fee", is taken; "T" lies after "stamp duty" and falls back to the first
        // row.
        const char *current;
    } cases[] = {{"c", "Court fee"},
                 {"S", "Search fee"},
                 {"d", "Search fee"},
                 {"T", "Agent's fee"},
                 {"a", "Agent's fee"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        typeText(list->DataGrid1, QLatin1String(c.key));
        EXPECT_EQ(current(list), QLatin1String(c.current));
    }
    // Typing moves the current row and does no more: the list stays open and the box keeps its
    // text.
    EXPECT_TRUE(platform::ui::Forms::isLoaded<frmQuickList>());
    EXPECT_EQ(entry->txtTransDetails->text(), QStringLiteral("typed"));
    pressEscape();
    EXPECT_TRUE(closed());
}

TEST_F(QuickListTest, ACodeWithNothingRememberedShowsADisabledEmptyGrid)
{
    // NMJO has slots without a description, TLME has no rows in the table; both must look the same
    // to the user.
    for (const char *code : {"NMJO", "TLME"}) {
        SCOPED_TRACE(code);
        frmQuickList *list = openWith(QLatin1String(code));
        ASSERT_TRUE(list);
        EXPECT_FALSE(list->DataGrid1->isEnabled());
        EXPECT_EQ(list->DataGrid1->model()->rowCount(), 0);
        // The key goes to the window because the disabled grid cannot take it. With nothing to
        // choose, Enter leaves the list open, and Esc has to close it.
        pressKey(list, Qt::Key_Return);
        EXPECT_TRUE(platform::ui::Forms::isLoaded<frmQuickList>());
        pressKey(list, Qt::Key_Escape);
        EXPECT_TRUE(closed());
        EXPECT_EQ(entry->txtTransDetails->text(), QStringLiteral("typed"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == entry->txtTransDetails; }, 1000));
    }
}

TEST_F(QuickListTest, EscClosesWithoutAChoiceAndGivesTheFocusBack)
{
    // Esc must work both from the grid, which normally has the keys, and from the window around
    // it.
    for (bool onWindow : {false, true}) {
        SCOPED_TRACE(onWindow ? "Esc on the window" : "Esc in the grid");
        frmQuickList *list = openWith(QStringLiteral("CLRE"));
        ASSERT_TRUE(list);
        // No slot of CLRE is blank, so the ten rows stored are the ten rows listed.
        EXPECT_EQ(list->DataGrid1->model()->rowCount(), 10);
        if (onWindow)
            pressKey(list, Qt::Key_Escape);
        else
            pressKey(list->DataGrid1, Qt::Key_Escape);
        EXPECT_TRUE(closed());
        EXPECT_EQ(entry->txtTransDetails->text(), QStringLiteral("typed"));
        // No change at all was recorded, so the box was not even rewritten with the same text.
        EXPECT_TRUE(entry->changes.isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == entry->txtTransDetails; }, 1000));
    }
}

// The list is opened here while the focus is in the other box, so that the focus the list must not take
// back is not where Qt puts it anyway (the offscreen platform does not pass on the click that closed it).
TEST_F(QuickListTest, LosingActivationClosesItAndLeavesTheFocusAlone)
{
    QWidget other;
    other.setGeometry(600, 400, 100, 100);
    const struct
    {
        const char *how;
        std::function<void()> leave;
    } cases[] = {
        {"a click on the other box", [this] { clickThroughWindow(entry->txtOther); }},
        {"a click on the main window", [this] { clickThroughWindow(main->mdiArea()); }},
        {"another window comes forward",
         [&other] {
             other.show();
             QApplication::setActiveWindow(&other);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        entry->txtTransDetails->setText(QStringLiteral("typed"));
        ASSERT_TRUE(focusTo(entry->txtOther));
        frmQuickList::open(entry->txtTransDetails, QStringLiteral("CLPY"));
        auto *list = platform::ui::Forms::find<frmQuickList>();
        // The list must be on screen before it can lose activation, so the test waits for that
        // first.
        ASSERT_TRUE(list && QTest::qWaitForWindowExposed(list));
        // If the list covered the other box, the click would hit the list instead. The order of
        // the widgets in frmEntry's layout keeps the two apart.
        ASSERT_FALSE(list->frameGeometry().intersects(
            QRect(entry->txtOther->mapToGlobal(QPoint(0, 0)), entry->txtOther->size())));
        c.leave();
        EXPECT_TRUE(closed());
        EXPECT_EQ(entry->txtTransDetails->text(), QStringLiteral("typed"));
        // Leaves time for a late handing back of the focus, which the next check would otherwise
        // miss.
        QTest::qWait(20);
        // Asks the entry window for its own focus widget, which it remembers even while another
        // window is active, as in the third case.
        EXPECT_EQ(entry->focusWidget(), entry->txtOther);
        // Just the third case shows this window; it is hidden and the main window made active
        // again before the test goes on.
        if (other.isVisible()) {
            other.hide();
            ASSERT_TRUE(showActive(main));
        }
    }
    // Esc, by contrast, gives the focus to the box.
    ASSERT_TRUE(focusTo(entry->txtOther));
    // Starts from the same place, with the focus in the other box, so the focus seen in the
    // details box afterwards must have been put there by the list.
    frmQuickList::open(entry->txtTransDetails, QStringLiteral("CLPY"));
    ASSERT_TRUE(platform::ui::Forms::isLoaded<frmQuickList>());
    pressEscape();
    EXPECT_TRUE(closed());
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == entry->txtTransDetails; }, 1000));
}

TEST_F(QuickListTest, ABoxDisabledMeanwhileTakesTheChoiceButNotTheFocus)
{
    frmQuickList *list = openWith(QStringLiteral("CLPY"));
    ASSERT_TRUE(list);
    // Disabled after the list has opened: text can still be set from code, but a disabled widget
    // cannot take the focus.
    entry->txtTransDetails->setEnabled(false);
    pressKey(list->DataGrid1, Qt::Key_Return);
    EXPECT_TRUE(closed());
    EXPECT_EQ(entry->txtTransDetails->text(), QStringLiteral("Agent's fee"));
    QTest::qWait(20);
    EXPECT_NE(focused(), entry->txtTransDetails);
}

} // namespace

#include "frmQuickListTest.moc"
