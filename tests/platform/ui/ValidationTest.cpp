// The focus rules: a box whose check refuses keeps the focus, and whatever tried to move it does nothing.
#include "platform/ui/Validation.h"
#include "platform/ui/Change.h"
#include "platform/ui/MdiMainForm.h"
#include "support/MessageScript.h"
#include "support/QtPrinters.h"
#include "support/WidgetDriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

using namespace platform::ui;
using namespace testsupport;

namespace {

// txtPrev, txtA (checked: refuses "bad"), txtB, cmdOK (default), cmdCancel (no validation), txtDate with
// its picker cmdDate (checked: refuses "bad").
class Window : public QWidget
{
public:
    Window()
    {
        setObjectName(QStringLiteral("frmTest"));
        auto *layout = new QVBoxLayout(this);
        for (QWidget *w :
             std::initializer_list<QWidget *>{txtPrev, txtA, txtB, cmdOK, cmdCancel, txtDate, cmdDate})
            layout->addWidget(w);
        name(txtPrev, "txtPrev");
        name(txtA, "txtA");
        name(txtB, "txtB");
        name(cmdOK, "cmdOK");
        name(cmdCancel, "cmdCancel");
        name(txtDate, "txtDate");
        name(cmdDate, "cmdDate");
        model = ValidationModel::of(this);
        model->setCheck(txtA, [this] { return check(txtA); });
        model->setCheck(txtDate, [this] { return check(txtDate); });
        model->setDefaultButton(cmdOK);
        model->setCancelButton(cmdCancel);
        model->attachPicker(txtDate, cmdDate);
        setCausesValidation(cmdCancel, false);
        for (QPushButton *b : {cmdOK, cmdCancel, cmdDate})
            connect(b, &QPushButton::clicked, this, [this, b] { log << "click " + b->objectName(); });
        connect(model, &ValidationModel::gotFocus, this,
                [this](QWidget *w) { log << "got " + w->objectName(); });
        connect(model, &ValidationModel::lostFocus, this,
                [this](QWidget *w) { log << "lost " + w->objectName(); });
    }

    bool check(QLineEdit *box)
    {
        log << "check " + box->objectName();
        if (onCheck)
            onCheck();
        return box->text() != QStringLiteral("bad");
    }

    // Gives the focus to box with text, and forgets what that logged.
    void start(QLineEdit *box, const QString &text)
    {
        showActive(this);
        box->setFocus(Qt::OtherFocusReason);
        box->setText(text);
        log.clear();
    }

    QLineEdit *txtPrev = new QLineEdit;
    QLineEdit *txtA = new QLineEdit;
    QLineEdit *txtB = new QLineEdit;
    QPushButton *cmdOK = new QPushButton(QStringLiteral("&OK"));
    QPushButton *cmdCancel = new QPushButton(QStringLiteral("&Cancel"));
    QLineEdit *txtDate = new QLineEdit;
    QPushButton *cmdDate = new QPushButton(QStringLiteral("..."));
    ValidationModel *model;
    QStringList log;
    std::function<void()> onCheck;

private:
    static void name(QWidget *w, const char *n) { w->setObjectName(QString::fromLatin1(n)); }
};

// Lets queued work (an access key's delayed click) happen.
void settle()
{
    QTest::qWait(250);
}

enum class Move { ClickButton, Tab, Backtab, SetFocusTo, AccessKey, EnterDefault };

// Answers each real message box with Return as it comes up, after what the user does while it is up.
class BoxAnswerer
{
public:
    explicit BoxAnswerer(std::function<void()> whileUp = {})
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, whileUp] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ++shown;
                if (whileUp)
                    whileUp();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        m_poll.start(20);
    }
    int shown = 0;

private:
    QTimer m_poll;
};

struct MoveCase
{
    const char *name;
    Move move;
    const char *target;   // where an accepted move puts the focus
    QStringList accepted; // what happens after the check passes
};

void PrintTo(const MoveCase &c, std::ostream *os)
{
    *os << c.name;
}

class ValidationMoves : public ::testing::TestWithParam<MoveCase>
{
protected:
    void doMove(Window &w, Move move)
    {
        switch (move) {
        case Move::ClickButton:
            click(w.cmdOK);
            break;
        case Move::Tab:
            tab();
            break;
        case Move::Backtab:
            backTab();
            break;
        case Move::SetFocusTo:
            w.model->setFocusTo(w.txtB);
            break;
        case Move::AccessKey:
            pressAccessKey(u'o');
            break;
        case Move::EnterDefault:
            pressEnter();
            break;
        }
        settle();
    }
};

TEST_P(ValidationMoves, RefusedCheckKeepsFocusAndDropsTheMove)
{
    Window w;
    w.start(w.txtA, QStringLiteral("bad"));
    doMove(w, GetParam().move);
    EXPECT_EQ(focused(), w.txtA);
    EXPECT_EQ(w.log, QStringList{QStringLiteral("check txtA")});
    EXPECT_EQ(w.txtA->text(), QStringLiteral("bad"));
}

TEST_P(ValidationMoves, AcceptedCheckLetsTheMoveThroughInOrder)
{
    Window w;
    w.start(w.txtA, QStringLiteral("good"));
    doMove(w, GetParam().move);
    EXPECT_EQ(focused()->objectName(), QString::fromLatin1(GetParam().target));
    EXPECT_EQ(w.log, QStringList{QStringLiteral("check txtA")} + GetParam().accepted);
    EXPECT_EQ(w.model->pending(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayOfMoving, ValidationMoves,
    ::testing::Values(
        MoveCase{"ClickButton", Move::ClickButton, "cmdOK", {"lost txtA", "got cmdOK", "click cmdOK"}},
        MoveCase{"Tab", Move::Tab, "txtB", {"lost txtA", "got txtB"}},
        MoveCase{"Backtab", Move::Backtab, "txtPrev", {"lost txtA", "got txtPrev"}},
        MoveCase{"SetFocusTo", Move::SetFocusTo, "txtB", {"lost txtA", "got txtB"}},
        MoveCase{"AccessKey", Move::AccessKey, "cmdOK", {"lost txtA", "got cmdOK", "click cmdOK"}},
        // Enter clicks the default button without taking the focus from the box.
        MoveCase{"EnterDefault", Move::EnterDefault, "txtA", {"click cmdOK"}}),
    [](const ::testing::TestParamInfo<MoveCase> &p) { return std::string(p.param.name); });

TEST(Validation, SetFocusToReportsTheRefusal)
{
    Window w;
    w.start(w.txtA, QStringLiteral("bad"));
    EXPECT_FALSE(w.model->setFocusTo(w.txtB));
    w.txtA->setText(QStringLiteral("good"));
    EXPECT_TRUE(w.model->setFocusTo(w.txtB));
    EXPECT_EQ(focused(), w.txtB);
}

TEST(Validation, CancelLeavesTheCheckPendingUntilTheNextValidatingMove)
{
    Window w;
    w.start(w.txtA, QStringLiteral("bad"));
    click(w.cmdCancel);
    EXPECT_EQ(focused(), w.cmdCancel);
    EXPECT_EQ(w.log, (QStringList{"lost txtA", "got cmdCancel", "click cmdCancel"}));
    EXPECT_EQ(w.model->pending(), w.txtA);

    // The next move to a validating control checks the box left behind and puts the focus back in it.
    w.log.clear();
    click(w.txtB);
    EXPECT_EQ(focused(), w.txtA);
    EXPECT_EQ(w.log, (QStringList{"check txtA", "lost cmdCancel", "got txtA"}));

    // Fixed, it lets the user go.
    w.txtA->setText(QStringLiteral("good"));
    click(w.cmdCancel);
    w.log.clear();
    click(w.cmdOK);
    EXPECT_EQ(focused(), w.cmdOK);
    EXPECT_EQ(w.log, (QStringList{"check txtA", "lost cmdCancel", "got cmdOK", "click cmdOK"}));
}

TEST(Validation, EscapeClicksCancelWithoutACheck)
{
    Window w;
    w.start(w.txtA, QStringLiteral("bad"));
    pressEscape();
    EXPECT_EQ(w.log, QStringList{QStringLiteral("click cmdCancel")});
    EXPECT_EQ(w.model->pending(), w.txtA);
}

TEST(Validation, PickerButtonSkipsItsOwnBoxButNotOthers)
{
    Window w;
    w.start(w.txtDate, QStringLiteral("bad"));
    EXPECT_EQ(w.cmdDate->focusPolicy(), Qt::ClickFocus); // no tab stop
    click(w.cmdDate);
    EXPECT_EQ(w.log, (QStringList{"lost txtDate", "got cmdDate", "click cmdDate"}));
    // The pick writes into the box and gives it the focus back, without its check.
    w.txtDate->setText(QStringLiteral("05/03/2024"));
    w.log.clear();
    w.txtDate->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(w.log, (QStringList{"lost cmdDate", "got txtDate"}));

    // From another box with a check the picker button validates like any other button.
    w.start(w.txtA, QStringLiteral("bad"));
    click(w.cmdDate);
    EXPECT_EQ(focused(), w.txtA);
    EXPECT_EQ(w.log, QStringList{QStringLiteral("check txtA")});
}

TEST(Validation, ABoxNeverFocusedIsNeverChecked)
{
    Window w;
    w.txtA->setText(QStringLiteral("bad"));
    w.start(w.txtB, QStringLiteral("anything"));
    click(w.cmdOK);
    EXPECT_EQ(w.log, (QStringList{"lost txtB", "got cmdOK", "click cmdOK"}));
}

TEST(Validation, LosingActivationRunsNoCheck)
{
    Window w;
    w.start(w.txtA, QStringLiteral("bad"));
    QWidget other;
    other.setObjectName(QStringLiteral("other"));
    auto *box = new QLineEdit(&other);
    showActive(&other);
    box->setFocus();
    showActive(&w);
    EXPECT_EQ(focused(), w.txtA);
    EXPECT_TRUE(w.log.isEmpty()) << w.log.join(u',').toStdString();
}

TEST(Validation, ACheckThatShowsAMessageRunsOnce)
{
    MessageScript script;
    script.answer(MsgResult::vbOK, QStringLiteral("Incorrect"));
    Window w;
    w.onCheck = [] {
        MsgBox(QStringLiteral("Incorrect date format"), MsgButtons::vbOKOnly, MsgIcon::None, "Warning!");
    };
    w.start(w.txtA, QStringLiteral("bad"));
    click(w.cmdOK);
    settle();
    EXPECT_EQ(w.log, QStringList{QStringLiteral("check txtA")});
    EXPECT_EQ(script.messages().size(), 1);
    EXPECT_EQ(focused(), w.txtA);
    // The refused click left nothing behind: the next click is an ordinary one.
    w.txtA->setText(QStringLiteral("good"));
    w.onCheck = nullptr;
    click(w.cmdOK);
    EXPECT_EQ(w.log.last(), QStringLiteral("click cmdOK"));
}

// As on screen: the check shows the real message box, the user answers it, the focus comes back.
TEST(Validation, ARealMessageInTheCheckLeavesTheFocusInTheBox)
{
    const RealDialogs realDialogs;
    ASSERT_EQ(messageAnswerer(), nullptr);
    Window w;
    BoxAnswerer answerer;
    w.onCheck = [] {
        MsgBox(QStringLiteral("Incorrect date format"), MsgButtons::vbOKOnly, MsgIcon::None, "Warning!");
    };
    for (Move m : {Move::ClickButton, Move::Tab}) {
        w.start(w.txtA, QStringLiteral("bad"));
        if (m == Move::ClickButton)
            click(w.cmdOK);
        else
            tab();
        settle();
        showActive(&w);
        EXPECT_EQ(focused(), w.txtA) << int(m);
        EXPECT_EQ(w.log, QStringList{QStringLiteral("check txtA")}) << int(m);
    }
    EXPECT_EQ(answerer.shown, 2);
    // Afterwards an ordinary click is an ordinary click.
    w.onCheck = nullptr;
    w.txtA->setText(QStringLiteral("good"));
    w.log.clear();
    click(w.cmdOK);
    EXPECT_EQ(w.log, (QStringList{"check txtA", "lost txtA", "got cmdOK", "click cmdOK"}));
}

// As on screen: a click whose check asks a real question, the button let go while the question is up and
// Yes answered. The click goes on, once, and the focus is on the button, so the next click asks nothing.
TEST(Validation, AClickWhoseCheckAsksAQuestionGoesOnAfterYes)
{
    const RealDialogs realDialogs;
    ASSERT_EQ(messageAnswerer(), nullptr);
    Window w;
    BoxAnswerer answerer(
        [&w] { QTest::mouseRelease(w.cmdOK, Qt::LeftButton, Qt::NoModifier, w.cmdOK->rect().center()); });
    w.onCheck = [] {
        MsgBox(QStringLiteral("Is this correct?"), MsgButtons::vbYesNo, MsgIcon::vbExclamation,
               "Date Warning!!!");
    };
    w.start(w.txtA, QStringLiteral("good"));
    QTest::mousePress(w.cmdOK, Qt::LeftButton, Qt::NoModifier, w.cmdOK->rect().center());
    settle();
    showActive(&w);
    settle();
    EXPECT_EQ(answerer.shown, 1);
    EXPECT_EQ(w.log.filter(QStringLiteral("click")), QStringList{QStringLiteral("click cmdOK")});
    EXPECT_FALSE(w.cmdOK->isDown());
    EXPECT_EQ(focused(), w.cmdOK);
    EXPECT_EQ(w.model->current(), w.cmdOK);

    w.log.clear();
    click(w.cmdOK);
    EXPECT_EQ(w.log, QStringList{QStringLiteral("click cmdOK")});
    EXPECT_EQ(answerer.shown, 1);
}

// As on screen: Tab out of a box whose check asks a real question, answered Yes. The focus is where Tab sent
// it, for the window's rules too, so what is typed next goes there and leaving it checks nothing again.
TEST(Validation, TabOutOfACheckThatAsksARealQuestionGoesOnAfterYes)
{
    const RealDialogs realDialogs;
    ASSERT_EQ(messageAnswerer(), nullptr);
    Window w;
    BoxAnswerer answerer;
    w.onCheck = [] {
        MsgBox(QStringLiteral("Is this correct?"), MsgButtons::vbYesNo, MsgIcon::vbExclamation,
               "Date Warning!!!");
    };
    w.start(w.txtA, QStringLiteral("good"));
    tab();
    settle();
    showActive(&w);
    EXPECT_EQ(answerer.shown, 1);
    EXPECT_EQ(focused(), w.txtB);
    EXPECT_EQ(w.model->current(), w.txtB);
    typeText(focused(), QStringLiteral("next"));
    EXPECT_EQ(w.txtB->text(), QStringLiteral("next"));
    EXPECT_EQ(w.txtA->text(), QStringLiteral("good"));
    w.log.clear();
    tab();
    EXPECT_EQ(w.log.filter(QStringLiteral("check")), QStringList{});
    EXPECT_EQ(answerer.shown, 1);
}

class frmMain : public MdiMainForm
{
    Q_OBJECT
};
class frmOne : public Form
{
    Q_OBJECT
};
class frmTwo : public Form
{
    Q_OBJECT
};

// Each child window of the main window has its own rules; going to another child checks nothing.
TEST(Validation, SwitchingChildWindowsRunsNoCheck)
{
    frmMain main;
    main.resize(800, 600);
    main.load();
    showActive(&main);
    auto *one = new frmOne;
    auto *boxOne = new QLineEdit(one);
    auto *two = new frmTwo;
    auto *boxTwo = new QLineEdit(two);
    int checks = 0;
    one->validation()->setCheck(boxOne, [&] {
        ++checks;
        return false;
    });
    main.showChild(one);
    main.showChild(two);
    main.activateChild(one);
    boxOne->setFocus();
    click(boxTwo);
    EXPECT_EQ(focused(), boxTwo);
    EXPECT_EQ(main.activeChild(), two);
    EXPECT_EQ(checks, 0);
    Forms::closeAll();
    main.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Change, FiresOnEveryChangeButNotForTheSameText)
{
    QLineEdit box;
    int changes = 0;
    onChange(&box, &box, [&] { ++changes; });
    box.setText(QStringLiteral("A"));
    box.setText(QStringLiteral("A"));
    EXPECT_EQ(changes, 1);
    typeText(&box, QStringLiteral("BC"));
    EXPECT_EQ(changes, 3);
    // A picker writes "" then the value, so the same value still gives Change.
    box.setText(QString());
    box.setText(QStringLiteral("ABC"));
    EXPECT_EQ(changes, 5);
}

} // namespace

#include "ValidationTest.moc"
