/*
 * Shows the busy or the normal pointer through the application's override cursor stack. One shared
 * object serves every caller, and each push needs its own pop, which uncovers the cursor beneath.
 */
#include "platform/ui/Hourglass.h"

#include <QApplication>
#include <QCursor>

namespace platform::ui {

namespace {

class OverrideCursor : public platform::ask::PointerShower
{
public:
    void push(bool busy) override
    {
        QApplication::setOverrideCursor(QCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor));
    }
    void pop() override { QApplication::restoreOverrideCursor(); }
    bool busyShown() const override
    {
        const QCursor *c = QApplication::overrideCursor();
        // Only the top of the stack counts: an arrow pushed over a wait cursor reads as not busy.
        return c && c->shape() == Qt::WaitCursor;
    }
};

} // namespace

platform::ask::PointerShower &pointerOnScreen()
{
    static OverrideCursor shower;
    return shower;
}

} // namespace platform::ui
