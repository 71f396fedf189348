// The calendar pop-up of the date boxes: where it opens, on which date, what it writes and where the focus
// goes afterwards.
#include "widgets/frmMonthView.h"

#include "common/Globals.h"
#include "platform/ui/Change.h"
#include "platform/ui/MdiMainForm.h"
#include "platform/ui/Validation.h"
#include "support/TestFolders.h"
#include "widgets/Twips.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

using namespace testsupport;
using platform::ui::Form;
using platform::ui::ValidationModel;
using widgets::frmMonthView;

namespace monthviewtest {

// The fixture builds a real main window with one child window, and the tests work it by clicks and
// keys as a user would. Each test opens the calendar through openWith, which sets the text of the
// box, empties the record of changes and clicks the button. The test then picks a date or closes
// the calendar and compares the box's text, the recorded changes, the count of checks run and the
// focus. The calendar has to be gone before the next openWith, because the open form is looked up
// by its type alone.
class frmMain : public platform::ui::MdiMainForm
{
    Q_OBJECT
};

// A child window with a checked date box and its calendar button, and another box.
class frmDates : public Form
{
    Q_OBJECT
public:
    frmDates()
    {
        auto *layout = new QVBoxLayout(this);
        for (QWidget *w : std::initializer_list<QWidget *>{txtDate, cmdDate, txtOther})
            layout->addWidget(w);
        txtDate->setObjectName(QStringLiteral("txtDate"));
        cmdDate->setObjectName(QStringLiteral("cmdDate"));
        txtOther->setObjectName(QStringLiteral("txtOther"));
        ValidationModel *model = validation();
        // The check passes each time and only counts its runs, so a test can tell whether moving
        // the focus to the calendar and back set it off.
        model->setCheck(txtDate, [this] {
            ++checks;
            return true;
        });
        model->attachPicker(txtDate, cmdDate);
        on(cmdDate, &QPushButton::clicked, &frmDates::cmdDate_Click);
        // Each reported change adds the whole text of the box, so the list also shows steps in
        // between, such as an emptied box.
        platform::ui::onChange(txtDate, this, [this] { changes << txtDate->text(); });
    }
    // These initialisers run before the constructor body, so the widgets already exist when the
    // layout is filled. The form is their parent and deletes them.
    QLineEdit *txtDate = new QLineEdit(this);
    QPushButton *cmdDate = new QPushButton(QStringLiteral("..."), this);
    QLineEdit *txtOther = new QLineEdit(this);
    int checks = 0;
    QStringList changes;

private:
    void cmdDate_Click() { frmMonthView::open(txtDate); }
};

} // namespace monthviewtest

namespace {
using namespace monthviewtest;

// The cell of a day of the month the calendar shows.
QRect cellOf(QCalendarWidget *calendar, int day)
{
    // This is the object name Qt gives the grid inside QCalendarWidget. The days are not widgets
    // of their own, so their cells have to be found through the grid's model.
    auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    QAbstractItemModel *model = view->model();
    // The grid starts with the last days of the month before, so nothing matches until the first 1
    // has been seen. In March 2024 a search for 29 passes over 29 February and stops at 29 March.
    bool inMonth = false;
    for (int row = 1; row < model->rowCount(); ++row)
        for (int col = 1; col < model->columnCount(); ++col) {
            const int shown = model->index(row, col).data().toInt();
            inMonth = inMonth || shown == 1;
            if (inMonth && shown == day)
                return view->visualRect(model->index(row, col));
        }
    // The failure is not fatal, since a function that returns a value cannot use the fatal macros.
    // The caller goes on with an empty rectangle.
    ADD_FAILURE() << "No day " << day << " in the calendar";
    return {};
}

void doubleClickDay(QCalendarWidget *calendar, int day)
{
    auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    // The point is worked out once for both clicks. That holds because the day belongs to the
    // month shown, so the first click selects it without turning the page.
    const QPoint at = cellOf(calendar, day).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// A click delivered as the window system delivers it, so that an open pop-up sees it first.
void clickThroughWindow(QWidget *control)
{
    // The handle belongs to the top-level window, so the point is mapped to that window too. The
    // window must have been shown before, or there is no handle.
    QWindow *window = control->window()->windowHandle();
    const QPoint at = control->mapTo(control->window(), control->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

class MonthViewTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        // Set before the first assertion, because TearDown runs and uses the pointer even when
        // SetUp stops early.
        main = new frmMain;
        ASSERT_TRUE(testsupport::showMainWindow(main, 800, 560));
        dates = platform::ui::Forms::instance<frmDates>();
        ASSERT_TRUE(main->showChild(dates));
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        // Comes last because a widget gets the keyboard focus only once its window is active.
        dates->txtDate->setFocus();
    }
    void TearDown() override
    {
        main->unload();
        delete main;
        TolvaneTest::TearDown();
    }

    // Opens the calendar with its button, as the user does, with the box holding text.
    frmMonthView *openWith(const QString &text)
    {
        dates->txtDate->setText(text);
        // Emptied after the text is set, so the list holds only what happens from the opening of
        // the calendar on.
        dates->changes.clear();
        focusTo(dates->txtDate);
        click(dates->cmdDate);
        // Null when no calendar opened, so each test asserts the result before using it.
        auto *view = platform::ui::Forms::find<frmMonthView>();
        if (!view)
            ADD_FAILURE() << "The calendar did not open";
        else
            EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        return view;
    }

    frmMain *main = nullptr;
    frmDates *dates = nullptr;
};

TEST_F(MonthViewTest, OpensOnTheBoxDateNotBefore1753ElseToday)
{
    // Text is read day first, so 05/03/2024 is 5 March. A date before 1753 is raised to 1 January
    // 1753, while empty or unreadable text and the impossible 31 February give today. The rows
    // with 15 June 2026 rely on the program taking that day as today; the test does not set it.
    const struct
    {
        const char *text;
        QDate shown;
    } cases[] = {
        {"05/03/2024", {2024, 3, 5}},  {"5-3-24", {2024, 3, 5}},
        {"31/12/1700", {1753, 1, 1}},  {"01/01/1753", {1753, 1, 1}},
        {"", {2026, 6, 15}},           {"not a date", {2026, 6, 15}},
        {"31/02/2024", {2026, 6, 15}}, {"31/12/9999", {9999, 12, 31}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        frmMonthView *view = openWith(QString::fromLatin1(c.text));
        ASSERT_TRUE(view);
        EXPECT_EQ(view->PickTarget, dates->txtDate);
        EXPECT_EQ(view->mvTransDate->minimumDate(), QDate(1753, 1, 1));
        EXPECT_EQ(view->mvTransDate->selectedDate(), c.shown);
        EXPECT_EQ(view->mvTransDate->yearShown(), c.shown.year());
        EXPECT_EQ(view->mvTransDate->monthShown(), c.shown.month());
        pressEscape();
        EXPECT_FALSE(platform::ui::Forms::isLoaded<frmMonthView>());
    }
}

TEST_F(MonthViewTest, StandsJustUnderTheBoxFiftyTwipsInAndOnTheScreen)
{
    frmMonthView *view = openWith(QString());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->windowFlags().testFlag(Qt::Popup));
    EXPECT_EQ(view->size(), view->mvTransDate->size()) << "a borderless window the size of its calendar";
    const QPoint under = dates->txtDate->mapToGlobal(QPoint(0, dates->txtDate->height()));
    // At 96 dots per inch a pixel is 15 twips, so 50 twips are a little over 3 pixels to the
    // right. There is no gap downwards.
    EXPECT_EQ(view->pos(), under + QPoint(widgets::pixelsFromTwipsX(view, 50), 0));
    pressEscape();

    // A box near the bottom right corner of the screen: the calendar moves up and left into it.
    const QRect room = main->screen()->availableGeometry();
    // The window is 800 by 560, so most of it now lies off the screen and a calendar placed by the
    // plain rule could run over the edge.
    main->move(room.right() - 300, room.bottom() - 120);
    QTest::qWait(10);
    view = openWith(QString());
    ASSERT_TRUE(view);
    EXPECT_TRUE(room.contains(view->frameGeometry())) << "calendar at " << view->x() << "," << view->y();
    pressEscape();
}

TEST_F(MonthViewTest, ADoubleClickedDateIsWrittenAndTheFocusGoesBackWithoutTheCheck)
{
    frmMonthView *view = openWith(QStringLiteral("20/03/2024"));
    ASSERT_TRUE(view);
    doubleClickDay(view->mvTransDate, 5);
    EXPECT_FALSE(platform::ui::Forms::isLoaded<frmMonthView>());
    EXPECT_EQ(dates->txtDate->text(), QStringLiteral("05/03/2024"));
    // Two changes are expected: the box is emptied first and then given the new date.
    EXPECT_EQ(dates->changes, (QStringList{QString(), QStringLiteral("05/03/2024")}));
    // Waited for, as the focus may come back only after the calendar has closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == dates->txtDate; }, 1000));
    EXPECT_EQ(dates->checks, 0);
}

TEST_F(MonthViewTest, ASingleClickOnlyMovesTheSelectionAndEnterWritesIt)
{
    frmMonthView *view = openWith(QStringLiteral("20/03/2024"));
    ASSERT_TRUE(view);
    auto *grid = view->mvTransDate->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      cellOf(view->mvTransDate, 7).center());
    EXPECT_TRUE(platform::ui::Forms::isLoaded<frmMonthView>());
    EXPECT_EQ(view->mvTransDate->selectedDate(), QDate(2024, 3, 7));
    EXPECT_EQ(dates->txtDate->text(), QStringLiteral("20/03/2024"));
    // Right moves the selection from 7 to 8 March, so the date written shows that Enter takes the
    // current selection and not the day clicked.
    pressKey(grid, Qt::Key_Right);
    pressKey(grid, Qt::Key_Return);
    EXPECT_FALSE(platform::ui::Forms::isLoaded<frmMonthView>());
    EXPECT_EQ(dates->txtDate->text(), QStringLiteral("08/03/2024"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == dates->txtDate; }, 1000));
    EXPECT_EQ(dates->checks, 0);
}

TEST_F(MonthViewTest, EscOrAClickElsewhereClosesWithoutWriting)
{
    QWidget other;
    other.setGeometry(600, 400, 100, 100);
    const struct
    {
        const char *how;
        std::function<void(frmMonthView *)> close;
    } cases[] = {
        {"Esc in the calendar", [](frmMonthView *) { pressEscape(); }},
        {"Esc on the window", [](frmMonthView *v) { pressKey(v, Qt::Key_Escape); }},
        {"a click on the main window", [this](frmMonthView *) { clickThroughWindow(main->mdiArea()); }},
        {"a click back in the box", [this](frmMonthView *) { clickThroughWindow(dates->txtDate); }},
        {"another window of the program comes forward",
         [&other](frmMonthView *) {
             other.show();
             QApplication::setActiveWindow(&other);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        frmMonthView *view = openWith(QStringLiteral("20/03/2024"));
        ASSERT_TRUE(view);
        c.close(view);
        EXPECT_TRUE(QTest::qWaitFor([] { return !platform::ui::Forms::isLoaded<frmMonthView>(); }, 1000));
        // Asks the window for its own focus widget, which it remembers while inactive. In the last
        // case another window is active at this point.
        EXPECT_EQ(dates->txtDate->window()->focusWidget(), dates->txtDate);
        if (other.isVisible()) {
            other.hide();
            // The main window is brought forward before the remaining checks, so they also cover
            // the box getting its focus back, and the window is active again for whatever follows.
            ASSERT_TRUE(showActive(main));
        }
        EXPECT_EQ(dates->txtDate->text(), QStringLiteral("20/03/2024"));
        EXPECT_TRUE(dates->changes.isEmpty());
        EXPECT_EQ(dates->checks, 0);
    }
}

TEST_F(MonthViewTest, ABoxDisabledOrHiddenMeanwhileTakesTheDateButNotTheFocus)
{
    const struct
    {
        const char *how;
        std::function<void(QLineEdit *)> change;
    } cases[] = {
        {"disabled", [](QLineEdit *b) { b->setEnabled(false); }},
        {"hidden", [](QLineEdit *b) { b->hide(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // Undoes what the case before did to the box, which openWith needs visible and enabled to
        // give it the focus.
        dates->txtDate->setEnabled(true);
        dates->txtDate->show();
        frmMonthView *view = openWith(QStringLiteral("20/03/2024"));
        ASSERT_TRUE(view);
        // Done only once the calendar is open, so the box changes state between the opening and
        // the choice of a date.
        c.change(dates->txtDate);
        doubleClickDay(view->mvTransDate, 5);
        EXPECT_FALSE(platform::ui::Forms::isLoaded<frmMonthView>());
        EXPECT_EQ(dates->txtDate->text(), QStringLiteral("05/03/2024"));
        // Nothing is expected to happen, so there is no condition to wait for. The pause gives a
        // late move of the focus time to show up.
        QTest::qWait(20);
        EXPECT_NE(focused(), dates->txtDate);
    }
}

} // namespace

#include "frmMonthViewTest.moc"
