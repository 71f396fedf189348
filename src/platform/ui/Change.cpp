#include "platform/ui/Change.h"

#include <QLineEdit>
#include <memory>

namespace platform::ui {

void onChange(QLineEdit *box, QObject *context, std::function<void()> handler)
{
    auto last = std::make_shared<QString>(box->text());
    QObject::connect(box, &QLineEdit::textChanged, context,
                     [last, handler = std::move(handler)](const QString &text) {
                         if (text == *last)
                             return;
                         *last = text;
                         handler();
                     });
}

} // namespace platform::ui
