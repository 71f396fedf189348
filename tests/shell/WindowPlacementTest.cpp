// Every window the program can open by name, opened beside the client module window in a main window of the
// size it starts at (on a 1280 x 900 screen) and in main windows that fill screens of 1280 x 900 and 1024 x
// 768. A child window lies wholly inside the main window's area, the main window growing for it where the
// screen has room; a window of its own lies wholly on the screen and, shown modally, cannot be sized by the
// user, also once a window manager has framed it and so pushed it down, and so do the dialogs that windows
// open from their buttons; in both, every button and box is inside, a picker opened under any box stands on
// the screen beside it, every box is wide enough for its longest value and no caption is cut, at the usual
// font and at the large one, whether a layout places them or the window's twips. At the starting size and on
// the small screen at the large font a picture of each window is kept in TOLVANE_SHOTS when it names a
// folder.
#include "AnyBox.h"
#include "ShellFixture.h"

#include "billing/windows/frmCostPayment.h"
#include "clients/windows/frmBillList.h"

#include "datafiles/FileNames.h"
#include "datafiles/Schema.h"
#include "platform/ui/MdiMainForm.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScreenArea.h"
#include "widgets/Controls.h"
#include "widgets/PickList.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>

using namespace shelltest;
using platform::ui::Form;
using platform::ui::Forms;

namespace {

using platform::ui::MsgResult;

// A picker as large as the largest of the program's, opened under a box as they all are.
class LargestPicker : public widgets::PickList
{
    Q_OBJECT
public:
    LargestPicker() : PickList(5205, 2820, QRect(15, 15, 5175, 2790)) {}
    static LargestPicker *openUnderBox(QLineEdit *box)
    {
        auto *picker = Forms::instance<LargestPicker>();
        openUnder(picker, box, widgets::PickAdjust::None);
        return picker->isLoaded() ? picker : nullptr;
    }
};

struct ScreenCase
{
    const char *name;
    QRect screen;
    QSize main; // the main window's inner size; empty: it fills the screen
    int points; // the user's font size
    bool shots;
};

const ScreenCase kScreens[] = {
    {"StartingSize", QRect(0, 0, 1280, 900), QSize(1024, 720), 8, true},
    {"Screen1280x900", QRect(0, 0, 1280, 900), QSize(), 10, false},
    {"Screen1024x768", QRect(0, 0, 1024, 768), QSize(), 8, false},
    {"Screen1024x768LargeFont", QRect(0, 0, 1024, 768), QSize(), 10, true},
};

// The title bar a window manager adds above a window.
constexpr int kTitleBar = 24;

// A name as long as the ledgers hold, for the panels that show names.
const QString kLongName = QStringLiteral("Office Bank Current Account - Main Branch");
// A client and the description of a matter, as the panels of several lines show them.
const QString kMatterLines = QStringLiteral("Johnathan Smithson\r\nConveyancing - Purchase");

QString describe(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect globalRect(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The visible buttons and boxes of the window.
QList<QWidget *> controlsOf(const QWidget *window)
{
    QList<QWidget *> found;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || !(qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)))
            continue;
        // A box inside a combo or a spin box is that control's own.
        if (qobject_cast<QLineEdit *>(w) && !qobject_cast<Form *>(w->parentWidget()) &&
            w->parentWidget()->inherits("QAbstractSpinBox"))
            continue;
        if (qobject_cast<QLineEdit *>(w) && w->parentWidget()->inherits("QComboBox"))
            continue;
        found.append(w);
    }
    return found;
}

class WindowPlacementTest : public ShellTest, public ::testing::WithParamInterface<ScreenCase>
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        // Where the practice is: a file in its folder, or a schema on the server.
        datafiles::createEmptyDataFile(dataFile(datafiles::kArchiveFile), datafiles::FileKind::Archive);
        logIn(QStringLiteral("MANAGER"), allRights());
        showMain();
        common::Load_System_Settings();
        main->Apply_User_Rights();
        // As the View menu's large fonts leave it: every window takes it as it loads.
        common::FontSize = GetParam().points;
        previousHook = Form::setModalHook([this](Form &form) { checkModal(form); });
    }
    void TearDown() override
    {
        Form::setModalHook(std::move(previousHook));
        ShellTest::TearDown();
    }

    // The main window as the case has it, on a screen of the case's size.
    void placeMain(const ScreenCase &c)
    {
        const QSize frame = main->frameGeometry().size() - main->size();
        main->move(c.screen.topLeft());
        main->resize(c.main.isEmpty() ? c.screen.size() - frame : c.main);
        QCoreApplication::processEvents();
    }

    QRect area() const
    {
        QWidget *viewport = main->mdiArea()->viewport();
        return globalRect(viewport);
    }

    void expectInside(const QRect &inner, const QRect &outer, const QString &what)
    {
        EXPECT_TRUE(outer.contains(inner)) << what.toStdString() << " " << describe(inner).toStdString()
                                           << " is not inside " << describe(outer).toStdString();
    }

    // The window's frame and controls lie in `room` (screen pixels).
    void expectControlsInside(const QWidget *window, const QRect &room, const QString &name)
    {
        const QRect own = globalRect(window);
        for (const QWidget *control : controlsOf(window)) {
            const QString what = name + QLatin1Char('.') + control->objectName();
            expectInside(globalRect(control), room.intersected(own), what);
        }
    }

    // Every box of up to sixteen characters takes its longest value (a code, a date, an amount of twelve
    // characters), also once the panels beside it show long names; no caption is cut.
    void expectBoxesTakeTheirValues(QWidget *window, const QString &name)
    {
        for (QLabel *panel : window->findChildren<QLabel *>())
            if (panel->isVisible() && panel->frameShape() != QFrame::NoFrame &&
                !(panel->alignment() & Qt::AlignRight) && panel->text().isEmpty())
                panel->setText(panel->wordWrap() ? kMatterLines : kLongName);
        for (QWidget *w = window; w; w = w->parentWidget())
            if (QLayout *l = w->layout())
                l->activate();
        QCoreApplication::processEvents();
        for (QWidget *control : controlsOf(window)) {
            auto *box = qobject_cast<QLineEdit *>(control);
            if (!box)
                continue;
            const QString longest = widgets::longestValueOf(*box);
            if (longest.isEmpty())
                continue;
            const QMargins margins = box->textMargins();
            const int room = box->contentsRect().width() - margins.left() - margins.right() - 2 * 2;
            EXPECT_GE(room, box->fontMetrics().horizontalAdvance(longest))
                << name.toStdString() << "." << box->objectName().toStdString() << " is too narrow for "
                << longest.toStdString() << " at " << box->font().pointSize() << " points";
        }
        // A panel of several lines shows all of them.
        for (QLabel *panel : window->findChildren<QLabel *>())
            if (panel->isVisible() && panel->wordWrap() && panel->frameShape() != QFrame::NoFrame &&
                panel->text() == kMatterLines) {
                EXPECT_LE(panel->heightForWidth(panel->width()), panel->height())
                    << name.toStdString() << "." << panel->objectName().toStdString() << " cuts its lines";
            }
        for (QLabel *caption : window->findChildren<QLabel *>()) {
            if (!caption->isVisible() || caption->frameShape() != QFrame::NoFrame || caption->wordWrap() ||
                caption->text().isEmpty() || !caption->pixmap().isNull())
                continue;
            const QSize need = caption->sizeHint();
            EXPECT_TRUE(caption->width() >= need.width() && caption->height() >= need.height() - 2)
                << name.toStdString() << "." << caption->objectName().toStdString() << " \""
                << caption->text().toStdString() << "\" is cut: " << caption->width() << "x"
                << caption->height() << " of " << need.width() << "x" << need.height();
        }
    }

    // A picker under each box stands on the screen, beside the box.
    void expectPickersBeside(QWidget *window, const QString &name)
    {
        for (QWidget *control : controlsOf(window)) {
            auto *box = qobject_cast<QLineEdit *>(control);
            if (!box || !box->isEnabled())
                continue;
            const QString what = name + QLatin1Char('.') + box->objectName() + QStringLiteral("'s picker");
            LargestPicker *picker = LargestPicker::openUnderBox(box);
            ASSERT_NE(picker, nullptr) << what.toStdString();
            const QRect list = picker->frameGeometry();
            const QRect boxRect = globalRect(box);
            expectInside(list, screen, what);
            const bool across = list.left() < boxRect.right() && list.right() > boxRect.left();
            const bool below =
                list.top() >= boxRect.bottom() - 2 && list.top() <= boxRect.bottom() + boxRect.height();
            const bool above =
                list.bottom() <= boxRect.top() + 2 && list.bottom() >= boxRect.top() - boxRect.height();
            EXPECT_TRUE(across && (below || above))
                << what.toStdString() << " " << describe(list).toStdString() << " is not beside the box "
                << describe(boxRect).toStdString();
            picker->unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Every window shown modally: on the screen, its controls inside, not to be sized by the user.
    void checkModal(Form &form)
    {
        const QString name = form.formName();
        ++modalsSeen;
        seen.append(name);
        // As a window manager frames a window once it is shown, pushing it down by the title bar.
        form.move(form.pos() + QPoint(0, kTitleBar));
        QCoreApplication::processEvents();
        expectInside(form.frameGeometry(), screen, name);
        expectControlsInside(&form, screen, name);
        EXPECT_EQ(form.minimumSize(), form.maximumSize())
            << name.toStdString() << " can be sized by the user";
        if (shotFolder && form.formName() == current)
            form.grab().save(QDir(*shotFolder).filePath(name + QStringLiteral("-dialog.png")));
        expectBoxesTakeTheirValues(&form, name);
        close(form);
    }

    void checkChild(Form &form)
    {
        const QString name = form.formName();
        auto *sub = qobject_cast<QMdiSubWindow *>(form.parentWidget());
        ASSERT_NE(sub, nullptr);
        expectInside(main->frameGeometry(), screen, name + QStringLiteral(": the main window"));
        expectInside(globalRect(sub), area(), name);
        expectControlsInside(&form, area(), name);
        expectPickersBeside(&form, name);
        if (shotFolder)
            sub->grab().save(QDir(*shotFolder).filePath(name + QStringLiteral(".png")));
        expectBoxesTakeTheirValues(&form, name);
        if (shotFolder)
            sub->grab().save(QDir(*shotFolder).filePath(name + QStringLiteral("-filled.png")));
    }

    // Closes the window whatever it asks: leaving unsaved, else agreeing.
    void close(Form &form)
    {
        EXPECT_TRUE(closeWhateverAsked(form, anyBox->preferred))
            << form.formName().toStdString() << " would not close";
    }

    void closeEverything()
    {
        closeEveryWindow([this](Form &f) { close(f); });
    }

    Form::ModalHook previousHook;
    AnyBox *anyBox = nullptr;
    QRect screen;
    QString current;
    std::optional<QString> shotFolder;
    int modalsSeen = 0;
    QStringList seen;
};

TEST_P(WindowPlacementTest, EveryWindowOpensInside)
{
    const ScreenCase &c = GetParam();
    screen = c.screen;
    const platform::ui::ScreenAreaScope onScreen(c.screen);
    AnyBox answers;
    anyBox = &answers;
    if (const QByteArray asked = qgetenv("TOLVANE_SHOTS"); c.shots && !asked.isEmpty()) {
        shotFolder = QDir(QString::fromLocal8Bit(asked)).filePath(QString::fromLatin1(c.name));
        QDir().mkpath(*shotFolder);
    }
    const QStringList names = shell::registeredWindows();
    ASSERT_GT(names.size(), 100);
    QStringList neverShown;
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        current = name;
        placeMain(c);
        // Opened from a module window, as the cashier does: the area puts a new child beside the open ones.
        const QString module = QStringLiteral("frmClients");
        if (name != module)
            opening(module, shell::OpenKind::Child);
        const int modalsBefore = modalsSeen;
        opening(name, shell::OpenKind::Child);
        Form *form = Forms::find(name);
        if (form && form->isMdiChild())
            checkChild(*form);
        else if (form && form->isVisible())
            expectInside(form->frameGeometry(), screen, name);
        else if (modalsSeen == modalsBefore)
            neverShown.append(name);
        closeEverything();
        // And shown modally, as a dialog.
        opening(name, shell::OpenKind::Modal);
        closeEverything();
        if (HasFatalFailure())
            return;
    }
    // Those that refuse to open over a new practice, each by name: cheque printing is off in a new one.
    EXPECT_EQ(neverShown, QStringList{QStringLiteral("frmChequePrinting")})
        << neverShown.join(QLatin1Char(' ')).toStdString();
}

// The bill picker of Cost Payment, as its button opens it: beside the bill box, on the screen.
TEST_P(WindowPlacementTest, TheBillPickerOpensBesideTheBillBox)
{
    const ScreenCase &c = GetParam();
    screen = c.screen;
    const platform::ui::ScreenAreaScope onScreen(c.screen);
    AnyBox answers;
    anyBox = &answers;
    placeMain(c);
    opening(QStringLiteral("frmClients"), shell::OpenKind::Child);
    opening(QStringLiteral("frmCostPayment"), shell::OpenKind::Child);
    auto *payment = Forms::find<billing::frmCostPayment>();
    ASSERT_TRUE(payment && payment->isMdiChild());
    // As its button opens it (the button waits for the office bank box to be filled first).
    clients::frmBillList::open(payment->txtBillNumber, payment->txtTrans, widgets::PickAdjust::Less80);
    auto *picker = Forms::find<clients::frmBillList>();
    ASSERT_TRUE(picker && picker->isVisible());
    const QRect list = picker->frameGeometry();
    const QRect box = globalRect(payment->txtBillNumber);
    expectInside(list, screen, QStringLiteral("the bill picker"));
    EXPECT_TRUE(list.left() < box.right() && list.right() > box.left()) << describe(list).toStdString();
    EXPECT_GE(list.top(), box.bottom() - 2)
        << describe(list).toStdString() << " under " << describe(box).toStdString();
    EXPECT_LE(list.top(), box.bottom() + box.height()) << describe(list).toStdString();
    if (const QByteArray asked = qgetenv("TOLVANE_SHOTS"); !asked.isEmpty()) {
        // The screen as the cashier sees it: the main window and the picker over it.
        QPixmap shot(screen.size());
        shot.fill(Qt::black);
        QPainter painter(&shot);
        painter.drawPixmap(main->mapToGlobal(QPoint(0, 0)), main->grab());
        painter.drawPixmap(picker->mapToGlobal(QPoint(0, 0)), picker->grab());
        painter.end();
        shot.save(QDir(QString::fromLocal8Bit(asked))
                      .filePath(QStringLiteral("bill-picker-%1.png").arg(QString::fromLatin1(c.name))));
    }
    picker->unload();
    closeEverything();
}

// The dialogs that windows open from their buttons, placed by the opener beside the button.
struct ButtonCase
{
    const char *window;
    const char *button;
    const char *dialog;
};

const ButtonCase kDialogButtons[] = {
    {"frmIssueCosts", "cmdBillTime", "frmIssueCostsTime"},
    {"frmMessages", "cmdIBSend", "frmMessageSend"},
    {"frmMessages", "cmdIBDelete", "frmMessageDelete"},
};

TEST_P(WindowPlacementTest, TheDialogsWindowsOpenFromTheirButtonsStandOnTheScreen)
{
    const ScreenCase &c = GetParam();
    screen = c.screen;
    const platform::ui::ScreenAreaScope onScreen(c.screen);
    AnyBox answers;
    anyBox = &answers;
    for (const ButtonCase &b : kDialogButtons) {
        SCOPED_TRACE(std::string(b.window) + "." + b.button);
        placeMain(c);
        opening(QStringLiteral("frmClients"), shell::OpenKind::Child);
        opening(QString::fromLatin1(b.window), shell::OpenKind::Child);
        Form *window = Forms::find(QString::fromLatin1(b.window));
        ASSERT_TRUE(window && window->isMdiChild());
        auto *button = window->findChild<QAbstractButton *>(QString::fromLatin1(b.button));
        ASSERT_NE(button, nullptr);
        current = QString::fromLatin1(b.dialog);
        seen.clear();
        button->click();
        EXPECT_TRUE(seen.contains(current)) << b.dialog << " was not shown";
        closeEverything();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowPlacementTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase> &param) {
                             return std::string(param.param.name);
                         });

} // namespace

#include "WindowPlacementTest.moc"
