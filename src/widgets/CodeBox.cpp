/*
 * Builds one warning from the box's text and the picker's tool tip, and leaves the text as typed.
 */
#include "widgets/CodeBox.h"

#include "platform/ui/MessageBox.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace widgets {

void Refuse_Unknown_Code(QLineEdit *box, const QAbstractButton *picker)
{
    namespace ui = platform::ui;
    // A null picker, or one without a tip, gives "list": "'X9' is not on the list."
    const QString list = picker && !picker->toolTip().isEmpty() ? picker->toolTip() : QStringLiteral("list");
    ui::MsgBox(QStringLiteral("'") + box->text() + QStringLiteral("' is not on the ") + list +
                   QStringLiteral(".\r\nType a code from the list, or choose one with its button."),
               ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("Warning!"));
}

} // namespace widgets
