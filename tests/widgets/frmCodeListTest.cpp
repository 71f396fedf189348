// The pick lists: where they open and on which row, the type-ahead jump, what they write into the box,
// where the focus goes, and how they close (Escape, a choice, another window becoming active).
#include "widgets/frmCodeList.h"
#include "widgets/frmNominalList.h"
#include "widgets/frmVatList.h"

#include "common/Globals.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Change.h"
#include "platform/ui/MdiMainForm.h"
#include "platform/ui/ScreenArea.h"
#include "support/TestFolders.h"
#include "widgets/Twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <optional>

using namespace testsupport;
using widgets::frmCodeList;
using widgets::frmNominalList;
using widgets::frmVatList;
using widgets::NominalListLimits;
using widgets::PickAdjust;

namespace picklisttest {

// Adds nothing to the platform's main form but a class name of its own, through Q_OBJECT. Because
// Q_OBJECT classes are defined in a source file here, the moc output is included at its foot.
class frmMain : public platform::ui::MdiMainForm
{
    Q_OBJECT
};

// An opener: a code box in a frame, with its list button, and another box.
class frmOpener : public Form
{
    Q_OBJECT
public:
    // The code box sits inside a group box, so its position is relative to the frame and not to
    // the form. A place worked out for the pick list has to add up the whole chain of parents.
    frmOpener()
    {
        auto *layout = new QVBoxLayout(this);
        auto *frame = new QGroupBox(QStringLiteral("Details"), this);
        frame->setObjectName(QStringLiteral("Frame1"));
        auto *inFrame = new QHBoxLayout(frame);
        txtCode = new QLineEdit(frame);
        cmdCode = new QPushButton(QStringLiteral("..."), frame);
        inFrame->addWidget(txtCode);
        inFrame->addWidget(cmdCode);
        layout->addWidget(frame);
        layout->addWidget(txtOther);
        txtCode->setObjectName(QStringLiteral("txtCode"));
        cmdCode->setObjectName(QStringLiteral("cmdCode"));
        txtOther->setObjectName(QStringLiteral("txtOther"));
        // Notes the text at each change, so a picker that empties the box and then writes a code
        // leaves two entries, and one that writes the text already there leaves none.
        platform::ui::onChange(txtCode, this, [this] { changes << txtCode->text(); });
        on(cmdCode, &QPushButton::clicked, &frmOpener::cmdCode_Click);
    }
    QLineEdit *txtCode = nullptr;
    QPushButton *cmdCode = nullptr;
    QLineEdit *txtOther = new QLineEdit(this);
    QStringList changes;
    bool vat = false;
    // When set it wins over vat. openWith does not touch it, so a test that sets it gets the
    // nominal picker at each later click.
    std::optional<NominalListLimits> nominal;

private:
    void cmdCode_Click()
    {
        if (nominal)
            frmNominalList::open(txtCode, *nominal);
        else if (vat)
            frmVatList::open(txtCode);
        else
            frmCodeList::open(txtCode, QStringLiteral("DeptCodes"));
    }
};

// The same as a window of its own, shown modally as the report windows are.
class frmModalOpener : public frmOpener
{
    Q_OBJECT
};

} // namespace picklisttest

namespace {
using namespace picklisttest;

// A click delivered as the window system delivers it, so that an open pop-up sees it first.
void clickThroughWindow(QWidget *control)
{
    // The event goes to the native window and not to the control, so Qt itself decides who
    // receives it. For that the control's centre has to be given in the coordinates of its
    // top-level window.
    QWindow *window = control->window()->windowHandle();
    const QPoint at = control->mapTo(control->window(), control->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

class PickListTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        common::FontName = QStringLiteral("Sans Serif");
        common::FontSize = 8;
        common::DataConnection.open(mainDataFile());
        // In code order these are rows 0 to 3: CH, CO, NS, PV. The expected jumps and the click on
        // row 2 further down count on this order.
        for (const char *code : {"CH", "CO", "NS", "PV"})
            db().execute(QStringLiteral("INSERT INTO DeptCodes (Code, Description) VALUES (?, ?)"),
                         {QString::fromLatin1(code), QStringLiteral("Dept ") + QString::fromLatin1(code)});
        main = new frmMain;
        main->resize(900, 600);
        main->load();
        ASSERT_TRUE(showActive(main));
        opener = Forms::instance<frmOpener>();
        ASSERT_TRUE(main->showChild(opener));
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }
    void TearDown() override
    {
        // The main window has no parent and belongs to the fixture. It is unloaded and deleted
        // before the base class takes down what the windows stand on.
        main->unload();
        delete main;
        TolvaneTest::TearDown();
    }

    // Opens the picker with the list button, the box holding text, as the user does.
    template <class T> T *openWith(const QString &text, bool vat = false, QWidget *focus = nullptr)
    {
        // Sets up the box, clicks the list button and returns the loaded picker of type T. Without
        // one it records a failure and returns null, which is why callers assert on the result
        // before using it.
        opener->vat = vat;
        opener->txtCode->setText(text);
        // Cleared after setText, since filling the box is itself a change. From here on the record
        // holds just what the picker writes.
        opener->changes.clear();
        focusTo(focus ? focus : opener->txtCode);
        click(opener->cmdCode);
        T *list = Forms::find<T>();
        if (!list)
            ADD_FAILURE() << "The pick list did not open";
        else
            EXPECT_TRUE(QTest::qWaitForWindowActive(list));
        return list;
    }
    static QString currentCode(widgets::PickList *list)
    {
        // Column 0 holds the code. With no current row the result is a null string, which compares
        // equal to an empty one.
        const int row = list->currentRow();
        return row < 0 ? QString() : list->dgdGridList->model()->index(row, 0).data().toString();
    }
    void waitClosed()
    {
        // Runs the event loop once before looking, then for up to two seconds until none of the
        // three pickers is loaded. Tests that open pickers in a loop need this, or Forms::find
        // could return the one before.
        QTest::qWait(1);
        EXPECT_TRUE(QTest::qWaitFor(
            [] {
                return !Forms::isLoaded<frmCodeList>() && !Forms::isLoaded<frmVatList>() &&
                       !Forms::isLoaded<frmNominalList>();
            },
            2000));
    }

    frmMain *main = nullptr;
    frmOpener *opener = nullptr;
};

// CP lies after CO and before NS, so NS is taken; ZZ lies after the last code, so the list falls
// back to its first row. An apostrophe sorts before the letters: "N'" comes before NS and finds
// it, and the quote must not upset the lookup.
TEST_F(PickListTest, CodePickerOpensOnTheFirstCodeAtOrAfterTheBoxText)
{
    const struct
    {
        const char *text;
        const char *expected;
    } cases[] = {
        {"PV", "PV"}, {"pv", "PV"}, {"CP", "NS"}, {"C", "CH"},
        {"ZZ", "CH"}, {"", "CH"},   {"'", "CH"},  {"N'", "NS"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        frmCodeList *list = openWith<frmCodeList>(QString::fromLatin1(c.text));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(currentCode(list), QString::fromLatin1(c.expected));
        pressEscape();
        waitClosed();
        EXPECT_EQ(opener->txtCode->text(), QString::fromLatin1(c.text)) << "Escape changes nothing";
    }
}

// Each key is a search of its own and not added to the keys before it. From NS the key A goes back
// to CH, which a search onward from the current row would miss.
TEST_F(PickListTest, CodePickerJumpsFromTheFirstRowOnEachKey)
{
    frmCodeList *list = openWith<frmCodeList>(QStringLiteral("PV"));
    ASSERT_NE(list, nullptr);
    const struct
    {
        Qt::Key key;
        const char *text;
        const char *expected;
        // The count since the test began, as the loop clears nothing. Backspace still reads 1
        // after the space's beep, so it goes to the first row without a beep of its own.
        int beeps;
    } steps[] = {
        {Qt::Key_N, "n", "NS", 0}, // small letters are made capitals
        {Qt::Key_A, "A", "CH", 0}, // a fresh jump from the first row
        {Qt::Key_B, "B", "CH", 0},
        {Qt::Key_P, "P", "PV", 0},
        {Qt::Key_Z, "Z", "CH", 0}, // none at or after Z: the first row
        {Qt::Key_O, "O", "PV", 0},
        {Qt::Key_Space, " ", "PV", 1}, // refused with a beep, the row stays
        {Qt::Key_Backspace, "\b", "CH", 1},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.text);
        QTest::keyClick(list->dgdGridList, s.key, Qt::NoModifier);
        EXPECT_EQ(currentCode(list), QString::fromLatin1(s.expected));
        EXPECT_EQ(messages().beeps(), s.beeps);
    }
    EXPECT_TRUE(list->isVisible());
    pressEscape();
    waitClosed();
}

// The demonstration: a code picked by typing and Enter lands in the box, whose change runs for it, and the
// focus is back in the box.
TEST_F(PickListTest, CodePickedByTypingFillsTheBoxAndGivesTheFocusBack)
{
    frmCodeList *list = openWith<frmCodeList>(QStringLiteral("CO"));
    ASSERT_NE(list, nullptr);
    typeText(list->dgdGridList, QStringLiteral("n"));
    pressEnter();
    waitClosed();
    EXPECT_EQ(opener->txtCode->text(), QStringLiteral("NS"));
    // The picker empties the box before it writes, hence two changes for one pick.
    EXPECT_EQ(opener->changes, (QStringList{QString(), QStringLiteral("NS")}));
    // The focus may come back only after the list has closed, through the event loop, so it is
    // waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == opener->txtCode; }, 1000));

    // The code the box holds already still makes the box change, so its handling runs.
    list = openWith<frmCodeList>(QStringLiteral("NS"));
    ASSERT_NE(list, nullptr);
    // Row 2 is NS and column 1 its description: a double click beside the code must still pick the
    // code. visualRect answers in viewport coordinates, so the mouse events go to the viewport.
    const QModelIndex row = list->dgdGridList->model()->index(2, 1);
    const QPoint at = list->dgdGridList->visualRect(row).center();
    QTest::mouseClick(list->dgdGridList->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->dgdGridList->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    waitClosed();
    EXPECT_EQ(opener->txtCode->text(), QStringLiteral("NS"));
    // The box ends with the text it began with, and Qt reports no change when a line edit is given
    // the text it has. The handling runs because the box is emptied first.
    EXPECT_EQ(opener->changes, (QStringList{QString(), QStringLiteral("NS")}));
}

// The pickers are opened with the focus first in txtOther and then moved by the click to the list
// button. A picker that gave the focus to the code box on closing would be seen at once.
TEST_F(PickListTest, AnotherWindowBecomingActiveClosesWithoutAChoiceOrFocusMove)
{
    QWidget other;
    other.setGeometry(600, 400, 100, 100);
    for (int how : {0, 1})
        for (bool vat : {false, true}) {
            SCOPED_TRACE(vat ? "VAT picker" : "code picker");
            SCOPED_TRACE(how == 0 ? "a click on the main window" : "another window comes forward");
            // The two pickers are different classes, so one arm is cast to their common base to
            // give the conditional expression a type.
            widgets::PickList *list =
                vat ? static_cast<widgets::PickList *>(
                          openWith<frmVatList>(QStringLiteral("1"), true, opener->txtOther))
                    : openWith<frmCodeList>(QStringLiteral("CO"), false, opener->txtOther);
            ASSERT_NE(list, nullptr);
            if (how == 0) {
                clickThroughWindow(main->mdiArea());
            } else {
                other.show();
                QApplication::setActiveWindow(&other);
            }
            waitClosed();
            EXPECT_EQ(opener->txtCode->text(), vat ? QStringLiteral("1") : QStringLiteral("CO"));
            EXPECT_TRUE(opener->changes.isEmpty());
            // A wrong focus move could arrive late, so the event loop gets 20 ms before the check
            // that nothing moved.
            QTest::qWait(20);
            // focusWidget is the control the window remembers, and it can be asked while another
            // window is active.
            EXPECT_EQ(opener->window()->focusWidget(), opener->cmdCode) << "where the user's click put it";
            // The main window has to be active again before the next round, or the next picker
            // would open from an inactive window.
            if (other.isVisible()) {
                other.hide();
                ASSERT_TRUE(showActive(main));
            }
        }
}

// openWith would record a failure when it finds no picker, and here the picker may be gone as soon
// as the click returns, so its steps are written out. The focus starts in txtOther, yet it must
// end in the code box the picker was opened for.
TEST_F(PickListTest, AnEmptyCodeTableClosesThePickerAndTheFocusReturns)
{
    db().execute(QStringLiteral("DELETE FROM DeptCodes"));
    opener->txtCode->setText(QStringLiteral("PV"));
    focusTo(opener->txtOther);
    click(opener->cmdCode);
    waitClosed();
    EXPECT_EQ(opener->txtCode->text(), QStringLiteral("PV"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == opener->txtCode; }, 1000));
}

// A table name cannot be bound as a parameter and has to stand in the SQL text itself, so
// codeListSql takes names from a fixed list of ten and throws for others. codeListTableOf goes the
// other way, from a statement to its table, and gives an empty string for a table that is not
// listed.
TEST_F(PickListTest, OnlyTheSystemsCodeTablesAreListed)
{
    EXPECT_EQ(widgets::codeListSql(QStringLiteral("MatterTypes")),
              QStringLiteral("SELECT * FROM MatterTypes ORDER BY Code COLLATE NOCASE"));
    EXPECT_EQ(widgets::codeListTables().size(), 10);
    for (const char *bad : {"Users", "DeptCodes; DROP TABLE Nominal", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(widgets::codeListSql(QString::fromLatin1(bad)), platform::runtime::InvalidProcedureCall);
    }
    EXPECT_EQ(
        widgets::codeListTableOf(QStringLiteral("SELECT * FROM DeptCodes ORDER BY Code COLLATE NOCASE")),
        QStringLiteral("DeptCodes"));
    EXPECT_TRUE(widgets::codeListTableOf(QStringLiteral("SELECT * FROM Users ORDER BY Code")).isEmpty());
}

TEST_F(PickListTest, VatPickerListsRatesAsPercentagesAndWritesTheCodeOnce)
{
    // Ten codes make the order tell: sorted as text, 10 would stand right after 1, and two steps
    // down would land on 2 and not on 3 as expected below. Only code 1 has a name and a rate;
    // 0.175 must show as 17.50%.
    for (int code = 1; code <= 10; ++code)
        db().execute(QStringLiteral("INSERT INTO Vat_Rates (Code, Details, Rate) VALUES (?, ?, ?)"),
                     {code, code == 1 ? QStringLiteral("Standard") : QString(), code == 1 ? 0.175 : 0.0});
    frmVatList *list = openWith<frmVatList>(QStringLiteral("1"), true);
    ASSERT_NE(list, nullptr);
    QAbstractItemModel *model = list->dgdGridList->model();
    EXPECT_EQ(currentCode(list), QStringLiteral("1")) << "the lowest code, whatever the box holds";
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("Standard"));
    EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("17.50%"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Rate"));
    // Letters are the grid's: no jump, no beep.
    QTest::keyClick(list->dgdGridList, Qt::Key_N);
    EXPECT_EQ(messages().beeps(), 0);
    pressEnter();
    waitClosed();
    EXPECT_EQ(opener->txtCode->text(), QStringLiteral("1"));
    // Unlike the code picker, this one does not empty the box first. Picking 1 over 1 is therefore
    // no change at all.
    EXPECT_TRUE(opener->changes.isEmpty()) << "written once, to what it held";

    list = openWith<frmVatList>(QString(), true);
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list->dgdGridList, Qt::Key_Down);
    QTest::keyClick(list->dgdGridList, Qt::Key_Down);
    pressEnter();
    waitClosed();
    EXPECT_EQ(opener->txtCode->text(), QStringLiteral("3"));
    // A single entry: from an empty box straight to 3.
    EXPECT_EQ(opener->changes, QStringList{QStringLiteral("3")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == opener->txtCode; }, 1000));
}

// From a window of its own the opener waits until the picker closes; Escape closes either picker, the VAT
// picker also over an empty list.
TEST_F(PickListTest, EscapeClosesThePickerOfAWindowOfItsOwnEvenOverAnEmptyList)
{
    // Leaves the VAT picker without rows while the department codes stay, so the two rounds cover
    // a disabled grid and an enabled one.
    db().execute(QStringLiteral("DELETE FROM Vat_Rates"));
    for (bool vat : {false, true}) {
        SCOPED_TRACE(vat ? "VAT picker" : "code picker");
        auto *dialog = Forms::instance<frmModalOpener>();
        dialog->vat = vat;
        dialog->txtCode->setText(QStringLiteral("NS"));
        bool sawIt = false;
        // The handler has to be registered before exec, which blocks. It runs while the dialog is
        // up and must unload it, or exec would not return.
        modals().next(QStringLiteral("frmModalOpener"), [&](Form &) {
            focusTo(dialog->txtCode);
            // The click below does not return until the picker has closed, so the Escape key is
            // queued beforehand and delivered by the event loop that runs while the picker is
            // open.
            QTimer::singleShot(0, dialog, [&] {
                widgets::PickList *list = nullptr;
                (void)QTest::qWaitFor([&] {
                    list = vat ? static_cast<widgets::PickList *>(Forms::find<frmVatList>())
                               : static_cast<widgets::PickList *>(Forms::find<frmCodeList>());
                    return list && list->isVisible();
                });
                ASSERT_NE(list, nullptr);
                // Set only once the picker has been seen. If open came back at once, the timer
                // would not have run yet and the check after the click would fail.
                sawIt = true;
                // With no rates to list the VAT grid is disabled, and a disabled widget takes no
                // keys. Escape must then work on the form itself.
                EXPECT_EQ(list->dgdGridList->isEnabled(), !vat);
                // The keys reach the grid, or the window itself when the grid is disabled.
                QTest::keyClick(vat ? static_cast<QWidget *>(list) : list->dgdGridList, Qt::Key_Escape);
            });
            click(dialog->cmdCode);
            EXPECT_TRUE(sawIt) << "open returned before the picker closed";
            EXPECT_FALSE(Forms::isLoaded<frmVatList>() || Forms::isLoaded<frmCodeList>());
            EXPECT_EQ(dialog->txtCode->text(), QStringLiteral("NS"));
            EXPECT_EQ(focused(), dialog->txtCode);
            dialog->unload();
        });
        dialog->exec();
    }
}

// Where the opener's formula puts the top left corner, in twips.
TEST(PickListPlace, FormulasOfTheOpeners)
{
    // Four different border values, so that a wrong one taken into the sum changes the result.
    common::MainBorderWidth = 120;
    common::MainBorderHeight = 1000;
    common::DialogBorderHeight = 400;
    common::DialogBorderWidth = 90;
    // Across, the parts are main window 300, border 120, opener 1500 and box 2000, together 3920;
    // the adjustments take off the dialog border of 90 or a fixed 80. Down, 200 + 1000 + 700 + 400
    // + 800 and the box height 285 make 3385.
    widgets::PickChain child{true, 300, 200, 1500, 700, 2000, 800, 285};
    const struct
    {
        PickAdjust adjust;
        int left;
    } cases[] = {{PickAdjust::None, 3920}, {PickAdjust::LessDialogBorder, 3830}, {PickAdjust::Less80, 3840}};
    for (const auto &c : cases)
        EXPECT_EQ(widgets::pickListPosition(child, c.adjust),
                  QPoint(c.left, 200 + 1000 + 700 + 400 + 800 + 285));
    // The same numbers with the child flag off give 3550 and 2185. Less80 is passed, but no 80 is
    // taken off: the adjustment counts for child windows alone.
    widgets::PickChain own{false, 300, 200, 1500, 700, 2000, 800, 285};
    // A window of its own: 50 twips in, its caption below; the main window plays no part.
    EXPECT_EQ(widgets::pickListPosition(own, PickAdjust::Less80),
              QPoint(1500 + 2000 + 50, 700 + 800 + 285 + 400));
}

// With the border globals as the windows stand, the pick list lands under the box.
TEST_F(PickListTest, PlacedUnderTheBoxOfAChildWindow)
{
    // An MDI child's parent is the subwindow that draws its frame. The borders below are measured
    // against that frame, so the test stops if there is none.
    QMdiSubWindow *sub =
        opener->isMdiChild() ? qobject_cast<QMdiSubWindow *>(opener->parentWidget()) : nullptr;
    ASSERT_NE(sub, nullptr);
    sub->move(40, 30);
    // The distance from the outer corner of the main window to the area where children live,
    // taking in its frame and whatever stands above the area.
    const QPoint area =
        main->mdiArea()->viewport()->mapToGlobal(QPoint(0, 0)) - main->frameGeometry().topLeft();
    common::MainBorderWidth = widgets::twipsFromPixelsX(main, area.x());
    common::MainBorderHeight = widgets::twipsFromPixelsY(main, area.y());
    // How far the opener lies below the top of its subwindow, which is the height of the caption
    // and upper frame.
    common::DialogBorderHeight = widgets::twipsFromPixelsY(main, opener->mapTo(sub, QPoint(0, 0)).y());
    for (bool vat : {false, true}) {
        SCOPED_TRACE(vat ? "VAT picker" : "code picker");
        // The department codes come from SetUp, but the VAT table needs a row of its own before
        // its picker can be used.
        if (vat)
            db().execute(QStringLiteral("INSERT INTO Vat_Rates (Code, Details, Rate) VALUES (1, 'Zero', 0)"));
        widgets::PickList *list =
            vat ? static_cast<widgets::PickList *>(openWith<frmVatList>(QString(), true))
                : openWith<frmCodeList>(QString());
        ASSERT_NE(list, nullptr);
        // The bottom left corner of the box on the screen. The places below may differ from it by
        // one pixel, since the borders went from pixels to twips and the sum comes back rounded.
        const QPoint under = opener->txtCode->mapToGlobal(QPoint(0, opener->txtCode->height()));
        // The formula adds no left border of the opener's frame: the list stands that much left of the box.
        EXPECT_NEAR(list->x(), under.x() - opener->mapTo(sub, QPoint(0, 0)).x(), 1);
        EXPECT_NEAR(list->y(), under.y(), 1);
        // At 15 twips to a pixel the code picker is 294 by 164 pixels and the VAT picker 238 by
        // 155.
        EXPECT_EQ(list->width(), widgets::pixelsFromTwipsX(list, vat ? 3570 : 4410));
        EXPECT_EQ(list->height(), widgets::pixelsFromTwipsY(list, vat ? 2325 : 2460));
        list->grab().save(tempFile(QStringLiteral("pk/%1.png").arg(list->formName())));
        pressEscape();
        waitClosed();
    }
}

// However near the screen's foot or edge the box stands, the list is wholly on the screen beside it: above
// the box when there is no room below, moved in from an edge it would pass.
TEST_F(PickListTest, NearTheScreensFootOrEdgeTheListStaysOnTheScreenBesideTheBox)
{
    main->move(500, 400);
    // Lets the move take effect before screen positions are read from the window.
    QCoreApplication::processEvents();
    auto *sub = qobject_cast<QMdiSubWindow *>(opener->parentWidget());
    ASSERT_NE(sub, nullptr);
    const QPoint area =
        main->mdiArea()->viewport()->mapToGlobal(QPoint(0, 0)) - main->frameGeometry().topLeft();
    common::MainBorderWidth = widgets::twipsFromPixelsX(main, area.x());
    common::MainBorderHeight = widgets::twipsFromPixelsY(main, area.y());
    common::DialogBorderHeight = widgets::twipsFromPixelsY(main, opener->mapTo(sub, QPoint(0, 0)).y());
    // Taken once, in screen coordinates. The cases build their screens around it, so the main
    // window must stay where it is from here on.
    const QRect box(opener->txtCode->mapToGlobal(QPoint(0, 0)), opener->txtCode->size());
    // The second screen ends 39 pixels below the box, too little for a list 164 pixels high. The
    // third ends 29 pixels to the right of it, so a list 294 wide that starts near the box's left
    // edge may have to move in.
    const struct
    {
        const char *name;
        QRect screen;
        bool above;
    } cases[] = {
        {"room below", QRect(0, 0, 2000, 2000), false},
        {"the foot just below the box", QRect(0, 0, 2000, box.bottom() + 40), true},
        {"the right edge just past the box", QRect(0, 0, box.right() + 30, 2000), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Has to stand before the picker opens, since the place is chosen on opening. It lasts for
        // one round of the loop.
        const platform::ui::ScreenAreaScope screen(c.screen);
        frmCodeList *list = openWith<frmCodeList>(QString());
        ASSERT_NE(list, nullptr);
        const QRect shown = list->frameGeometry();
        EXPECT_TRUE(c.screen.contains(shown));
        EXPECT_TRUE(shown.left() <= box.right() && shown.right() >= box.left()) << "not across the box";
        if (c.above) {
            // QRect's bottom is the last row inside, so this means the list touches the box with
            // no gap and no overlap.
            EXPECT_EQ(shown.bottom(), box.top() - 1);
        } else {
            // One pixel of overlap is allowed for rounding, and at most about a box height of gap.
            EXPECT_GE(shown.top(), box.bottom() - 1);
            EXPECT_LE(shown.top(), box.bottom() + box.height());
        }
        pressEscape();
        waitClosed();
    }
}

// The nominal picker lists what its opener asks for: the range, open accounts unless closed ones are asked
// for, bank accounts only when asked; each opening starts from what it is given.
TEST_F(PickListTest, NominalPickerListsTheRangeAndKindItIsGiven)
{
    // Chosen so that each limit leaves something out: 7660 is a closed bank account, 7805 lies in
    // the bank range but is no bank account, and 0100 and 9999 lie outside that range.
    const struct
    {
        const char *code;
        const char *status;
        bool bank;
    } accounts[] = {{"0100", "O", false}, {"7650", "O", true},  {"7660", "C", true},
                    {"7700", "O", true},  {"7805", "O", false}, {"9999", "O", false}};
    for (const auto &a : accounts)
        db().execute(QStringLiteral("INSERT INTO Nominal (Code, Description, Status, BankAccount) VALUES "
                                    "(?, ?, ?, ?)"),
                     {QString::fromLatin1(a.code), QStringLiteral("Account ") + QString::fromLatin1(a.code),
                      QString::fromLatin1(a.status), a.bank});
    const struct
    {
        // The first and last code, both within the range, then whether to list bank accounts only,
        // then whether to list closed ones too. The two flags are off when left out.
        NominalListLimits limits;
        QStringList listed;
    } cases[] = {
        {{QStringLiteral("0000"), QStringLiteral("9999")}, {"0100", "7650", "7700", "7805", "9999"}},
        {{QStringLiteral("0000"), QStringLiteral("9999"), false, true},
         {"0100", "7650", "7660", "7700", "7805", "9999"}},
        {{QStringLiteral("7650"), QStringLiteral("7999"), true}, {"7650", "7700"}},
        {{QStringLiteral("7650"), QStringLiteral("7999"), true, true}, {"7650", "7660", "7700"}},
        {{QStringLiteral("7650"), QStringLiteral("7699")}, {"7650"}},
        // Again all accounts: nothing of the openings before stays.
        {{QStringLiteral("0000"), QStringLiteral("9999")}, {"0100", "7650", "7700", "7805", "9999"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.listed.join(QLatin1Char(' ')).toStdString());
        opener->nominal = c.limits;
        frmNominalList *list = openWith<frmNominalList>(QString());
        ASSERT_NE(list, nullptr);
        QStringList listed;
        for (int row = 0; row < list->dgdGridList->model()->rowCount(); ++row)
            listed << list->dgdGridList->model()->index(row, 0).data().toString();
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(currentCode(list), c.listed.first()) << "an empty box opens on the first row";
        pressEscape();
        waitClosed();
    }

    // From a box holding part of a code, and the pick: the box empties and takes the code.
    opener->nominal = NominalListLimits{QStringLiteral("0000"), QStringLiteral("9999")};
    // 76 finds 7650, the first code at or after it. An apostrophe sorts before the digits, so "7'"
    // finds the same. 99999 comes after 9999, and with nothing left the list opens on its first
    // row, 0100.
    for (const auto &[text, expected] : {std::pair{"76", "7650"}, {"7'", "7650"}, {"99999", "0100"}}) {
        SCOPED_TRACE(text);
        frmNominalList *list = openWith<frmNominalList>(QString::fromLatin1(text));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(currentCode(list), QString::fromLatin1(expected));
        pressEscape();
        waitClosed();
    }
    frmNominalList *list = openWith<frmNominalList>(QStringLiteral("7700"));
    ASSERT_NE(list, nullptr);
    // The jump does not start from 7700, where the list opened: 9 alone finds 9999.
    typeText(list->dgdGridList, QStringLiteral("9"));
    pressEnter();
    waitClosed();
    EXPECT_EQ(opener->txtCode->text(), QStringLiteral("9999"));
    EXPECT_EQ(opener->changes, (QStringList{QString(), QStringLiteral("9999")}));
}

} // namespace
#include "frmCodeListTest.moc"
