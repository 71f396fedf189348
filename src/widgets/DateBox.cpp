#include "widgets/DateBox.h"

#include "common/DateChecks.h"
#include "platform/ui/MessageBox.h"

#include <QLineEdit>

namespace widgets {

bool Check_Date_Format(QLineEdit *box)
{
    const common::DateCheck check = common::Check_Date_Format(box->text());
    // Only a real change, so the box's Change handler does not run for the same text.
    if (check.text != box->text())
        box->setText(check.text);
    if (!check.valid)
        platform::ui::MsgBox(QStringLiteral("Incorrect date format, use DD-MM-YYYY or DD/MM/YYYY"),
                             platform::ui::MsgButtons::vbOKOnly, platform::ui::MsgIcon::None,
                             QStringLiteral("Warning!"));
    return check.valid;
}

} // namespace widgets
