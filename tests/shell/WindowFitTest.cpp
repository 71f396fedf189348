// Every window of the catalogue as it opens in a main window that fills the smallest screen, at the usual
// font and at the large one, then made as small as it goes, and every dialog it shows: no child that shows
// lies outside its parent, so no row is cut at its foot or its side, and no caption is lower than its font.
#include "AnyBox.h"
#include "ShellFixture.h"

#include "datafiles/FileNames.h"
#include "datafiles/Schema.h"
#include "platform/ui/MdiMainForm.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScreenArea.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace shelltest;
using platform::ui::Form;
using platform::ui::Forms;

namespace {

using platform::ui::MsgResult;

QString describe(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString nameOf(const QWidget *w)
{
    return (w->objectName().isEmpty() ? QString() : w->objectName() + QLatin1Char(' ')) +
           QString::fromLatin1(w->metaObject()->className());
}

// Whether the widget's place is its parent's business beyond a rectangle: what a scroll area scrolls, and
// the parts of Qt's own controls.
bool placedByItsParent(const QWidget *w, const QWidget *window)
{
    const QWidget *parent = w->parentWidget();
    for (const QWidget *up = parent; up && up != window; up = up->parentWidget()) {
        if (auto *scroll = qobject_cast<const QAbstractScrollArea *>(up->parentWidget());
            scroll && scroll->viewport() == up)
            return true;
    }
    if (qobject_cast<const QAbstractScrollArea *>(parent) && !qobject_cast<const QMdiArea *>(parent))
        return true;
    for (const char *own : {"QComboBox", "QAbstractSpinBox", "QTabBar", "QLineEdit", "QCalendarWidget"})
        if (parent->inherits(own))
            return true;
    return false;
}

class WindowFitTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        datafiles::createEmptyDataFile(dataFile(datafiles::kArchiveFile), datafiles::FileKind::Archive);
        logIn(QStringLiteral("MANAGER"), allRights());
        showMain();
        common::Load_System_Settings();
        main->Apply_User_Rights();
        previousHook = Form::setModalHook([this](Form &form) {
            expectFits(&form, form.formName());
            closeWhateverAsked(form, answers.preferred);
        });
    }
    void TearDown() override
    {
        Form::setModalHook(std::move(previousHook));
        ShellTest::TearDown();
    }

    // Each child that shows lies inside its parent; a fault is named once per window.
    void expectFits(QWidget *window, const QString &name)
    {
        for (QWidget *w = window; w; w = w->parentWidget())
            if (QLayout *l = w->layout())
                l->activate();
        QCoreApplication::processEvents();
        for (const QWidget *w : window->findChildren<QWidget *>()) {
            if (!w->isVisible() || w->isWindow() || placedByItsParent(w, window))
                continue;
            const QWidget *parent = w->parentWidget();
            if (auto *label = qobject_cast<const QLabel *>(w);
                label && !label->text().isEmpty() && label->pixmap().isNull() && !label->wordWrap()) {
                EXPECT_GE(label->contentsRect().height(), label->fontMetrics().height())
                    << name.toStdString() << ": " << nameOf(w).toStdString() << " \""
                    << label->text().toStdString() << "\" is cut at its foot";
            }
            const QRect room = parent->rect();
            EXPECT_TRUE(room.contains(w->geometry()))
                << name.toStdString() << ": " << nameOf(w).toStdString() << " "
                << describe(w->geometry()).toStdString() << " is cut by " << nameOf(parent).toStdString()
                << " " << describe(room).toStdString();
        }
    }

    AnyBox answers;
    Form::ModalHook previousHook;
};

TEST_F(WindowFitTest, EveryWindowAtItsSmallestShowsEachChildWhole)
{
    const QRect screen(0, 0, 1024, 768);
    const platform::ui::ScreenAreaScope onScreen(screen);
    const QStringList names = shell::registeredWindows();
    ASSERT_GT(names.size(), 100);
    int checked = 0;
    for (const int points : {8, 10})
        for (const QString &name : names) {
            SCOPED_TRACE(name.toStdString() + " at " + std::to_string(points) + " points");
            common::FontSize = points;
            main->move(screen.topLeft());
            main->resize(screen.size() - (main->frameGeometry().size() - main->size()));
            QCoreApplication::processEvents();
            opening(name, shell::OpenKind::Child);
            if (Form *form = Forms::find(name); form && form->isMdiChild()) {
                auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
                ASSERT_NE(sub, nullptr);
                expectFits(form, name);
                // Dragged as small as its frame lets it go, it still cuts nothing.
                sub->resize(sub->minimumSizeHint().expandedTo(sub->minimumSize()));
                expectFits(form, name + QStringLiteral(" made small"));
                ++checked;
            }
            closeEveryWindow([this](Form &f) { closeWhateverAsked(f, answers.preferred); });
            if (HasFatalFailure())
                return;
        }
    EXPECT_GT(checked, 200);
}

} // namespace
