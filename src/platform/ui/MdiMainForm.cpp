#include "platform/ui/MdiMainForm.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace platform::ui {

MdiMainForm::MdiMainForm(QWidget *parent)
    : Form(parent), m_frame(new QMainWindow(this)), m_area(new QMdiArea(m_frame))
{
    m_frame->setWindowFlags(Qt::Widget);
    m_frame->setCentralWidget(m_area);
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
    child->show();
    if (sized) {
        const QSize frame = sub->sizeHint() - child->sizeHint();
        QSize size = designed + frame;
        if (m_area->isVisible())
            size = size.boundedTo(m_area->viewport()->size());
        sub->resize(size.expandedTo(sub->minimumSizeHint()));
    }
    sub->show();
    m_area->setActiveSubWindow(sub);
    return true;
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
