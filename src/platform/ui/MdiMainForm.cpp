#include "platform/ui/MdiMainForm.h"

#include "platform/ui/ScreenArea.h"

#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>

namespace platform::ui {

namespace {
// A child whose contents come to need more room than it has (a long name shown, a font made larger) grows
// to take it, inside the area, rather than squeezing what it holds.
class GrowChild : public QObject
{
public:
    GrowChild(MdiMainForm *main, QMdiSubWindow *sub) : QObject(sub), m_main(main), m_sub(sub) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::LayoutRequest || !m_main || !m_sub)
            return false;
        auto *child = static_cast<Form *>(watched);
        QLayout *l = child->layout();
        if (!l || m_sub->isMaximized() || m_sub->isMinimized() || !child->isVisible())
            return false;
        const QSize short_ = (l->totalMinimumSize() - child->size()).expandedTo(QSize(0, 0));
        if (short_.width() == 0 && short_.height() == 0)
            return false;
        m_sub->resize(m_sub->size() + short_);
        m_main->keepInside(child);
        return false;
    }

private:
    QPointer<MdiMainForm> m_main;
    QPointer<QMdiSubWindow> m_sub;
};

// A frame whose children are placed where they stand, not by a layout, takes what they cover as its least
// size, so a window made smaller cannot cut a row in half; Qt's own controls place their parts themselves.
void holdWhatIsPlaced(QWidget *w)
{
    for (QWidget *c : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!c->isWindow())
            holdWhatIsPlaced(c);
    const QMetaObject *kind = w->metaObject();
    const bool plain = qobject_cast<Form *>(w) || kind == &QWidget::staticMetaObject ||
                       kind == &QFrame::staticMetaObject || kind == &QGroupBox::staticMetaObject;
    if (!plain || w->layout() || qobject_cast<QAbstractScrollArea *>(w->parentWidget()))
        return;
    const QRect covered = w->childrenRect();
    if (covered.isEmpty())
        return;
    w->setMinimumSize(w->minimumSize().expandedTo(QSize(covered.right() + 1, covered.bottom() + 1)));
}
} // namespace

MdiMainForm::MdiMainForm(QWidget *parent)
    : Form(parent), m_frame(new QMainWindow(this)), m_area(new QMdiArea(m_frame))
{
    m_frame->setWindowFlags(Qt::Widget);
    m_frame->setCentralWidget(m_area);
    // A child closed gives the front back to the one active before it, the window it was opened from,
    // not to the first one opened.
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    connect(m_area, &QMdiArea::subWindowActivated, this, &MdiMainForm::onSubWindowActivated);
    if (!Forms::mainForm())
        Forms::setMainForm(this);
}

MdiMainForm::~MdiMainForm()
{
    disconnect(m_area, nullptr, this, nullptr);
}

QMdiSubWindow *MdiMainForm::subWindowOf(const Form *child) const
{
    auto *sub = qobject_cast<QMdiSubWindow *>(child->parentWidget());
    return sub && sub->mdiArea() == m_area ? sub : nullptr;
}

bool MdiMainForm::showChild(Form *child)
{
    if (QMdiSubWindow *sub = subWindowOf(child)) {
        if (sub->isMinimized())
            sub->showNormal();
        m_area->setActiveSubWindow(sub);
        return true;
    }
    if (!child->load())
        return false;
    child->setAttribute(Qt::WA_DeleteOnClose);
    // The area sizes a new frame to what the child's layout needs: a size the window gave itself is its
    // design and stays.
    const bool sized = child->testAttribute(Qt::WA_Resized);
    const QSize designed = child->size();
    QMdiSubWindow *sub = m_area->addSubWindow(child);
    // Unloading by code closes the frame around the child too.
    connect(child, &Form::unloaded, sub, [sub] { sub->close(); });
    child->installEventFilter(new GrowChild(this, sub));
    child->show();
    if (sized) {
        const QSize frame = sub->sizeHint() - child->sizeHint();
        sub->resize((designed + frame).expandedTo(sub->minimumSizeHint()));
    }
    sub->show();
    keepInside(child);
    // Held once it fits the area: what a window lays out for itself on a small screen is its least size.
    holdWhatIsPlaced(child);
    m_area->setActiveSubWindow(sub);
    return true;
}

void MdiMainForm::keepInside(Form *child)
{
    QMdiSubWindow *sub = subWindowOf(child);
    if (!sub || !m_area->isVisible() || sub->isMaximized() || sub->isMinimized())
        return;
    QWidget *main = window();
    const QSize short_ = sub->size() - m_area->viewport()->size();
    if ((short_.width() > 0 || short_.height() > 0) && !main->isMaximized() && !main->isFullScreen()) {
        const QRect screen = screenArea(main);
        const QSize frame = main->frameGeometry().size() - main->size();
        const QSize grown = (main->size() + short_.expandedTo(QSize(0, 0)))
                                .boundedTo(screen.size() - frame)
                                .expandedTo(main->size());
        if (grown != main->size()) {
            main->resize(grown);
            if (QLayout *l = main->layout())
                l->activate();
        }
        keepOnScreen(*main);
    }
    const QRect room(QPoint(0, 0), m_area->viewport()->size());
    if (sub->width() > room.width() || sub->height() > room.height())
        sub->resize(sub->size().boundedTo(room.size()).expandedTo(sub->minimumSizeHint()));
    const QPoint at = keptInside(sub->geometry(), room);
    if (at != sub->pos())
        sub->move(at);
}

void MdiMainForm::activateChild(Form *child)
{
    if (QMdiSubWindow *sub = subWindowOf(child)) {
        if (sub->isMinimized())
            sub->showNormal();
        m_area->setActiveSubWindow(sub);
    }
}

Form *MdiMainForm::activeChild() const
{
    QMdiSubWindow *sub = m_area->activeSubWindow();
    return sub ? qobject_cast<Form *>(sub->widget()) : nullptr;
}

QList<Form *> MdiMainForm::children() const
{
    QList<Form *> out;
    for (QMdiSubWindow *sub : m_area->subWindowList(QMdiArea::CreationOrder))
        if (auto *f = qobject_cast<Form *>(sub->widget()); f && f->isLoaded())
            out.append(f);
    return out;
}

void MdiMainForm::onSubWindowActivated(QMdiSubWindow *sub)
{
    // The same child coming back (its dialog closed, the program regained the focus) is no activation.
    if (!sub || sub == m_lastActive)
        return;
    m_lastActive = sub;
    if (auto *f = qobject_cast<Form *>(sub->widget()); f && f->isLoaded())
        f->fireActivate();
}

void MdiMainForm::tile()
{
    m_area->tileSubWindows();
}

void MdiMainForm::cascade()
{
    m_area->cascadeSubWindows();
}

void MdiMainForm::arrangeIcons()
{
    // Minimised children in rows along the bottom of the area, left to right.
    int x = 0;
    int bottom = m_area->viewport()->height();
    int rowHeight = 0;
    for (QMdiSubWindow *sub : m_area->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized())
            continue;
        const QSize s = sub->size();
        if (x > 0 && x + s.width() > m_area->viewport()->width()) {
            x = 0;
            bottom -= rowHeight;
            rowHeight = 0;
        }
        sub->move(x, bottom - s.height());
        x += s.width();
        rowHeight = std::max(rowHeight, s.height());
    }
}

void MdiMainForm::minimizeAll()
{
    for (QMdiSubWindow *sub : m_area->subWindowList())
        sub->showMinimized();
}

} // namespace platform::ui
