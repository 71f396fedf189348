#include "platform/ui/Hourglass.h"

#include <QApplication>
#include <QCursor>

namespace platform::ui {

namespace {
int g_depth = 0;
int g_normal = 0;
} // namespace

Hourglass::Hourglass()
{
    if (g_depth++ == 0)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

Hourglass::~Hourglass()
{
    if (--g_depth == 0)
        QApplication::restoreOverrideCursor();
}

int Hourglass::depth()
{
    return g_depth;
}

bool Hourglass::showing()
{
    const QCursor *c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

NormalPointer::NormalPointer()
{
    // Pushed on top of the stack, so the busy pointer under it is untouched.
    if (g_depth > 0 && g_normal == 0) {
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        m_pushed = true;
    }
    ++g_normal;
}

NormalPointer::~NormalPointer()
{
    --g_normal;
    if (m_pushed)
        QApplication::restoreOverrideCursor();
}

} // namespace platform::ui
