#include "widgets/TabCycle.h"

#include <QWidget>

namespace widgets {

bool focusNextWithin(QWidget *window, bool next)
{
    QWidget *from = window->focusWidget();
    if (!from || !window->isAncestorOf(from))
        return false;
    // Qt's own move stands unless it would leave the window; then the first control of the window in the
    // direction of the move takes the focus.
    bool leaving = false;
    for (QWidget *w = next ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        if (!window->isAncestorOf(w)) {
            leaving = true;
            continue;
        }
        if (!leaving)
            return false;
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

} // namespace widgets
