/*
 * Runs a handler, under the guard, when a box's text differs from the last seen.
 */
#include "platform/ui/Change.h"

#include "platform/ui/ErrorGuard.h"

#include <QLineEdit>
#include <memory>

namespace platform::ui {

void onChange(QLineEdit *box, QObject *context, std::function<void()> handler)
{
    auto last = std::make_shared<QString>(box->text());
    QObject::connect(box, &QLineEdit::textChanged, context,
                     [last, context, handler = std::move(handler)](const QString &text) {
                         if (text == *last)
                             return;
                         *last = text;
                         // The new text is already stored, so setting it again from the handler
                         // does not recurse.
                         guarded(context, handler);
                     });
}

} // namespace platform::ui
