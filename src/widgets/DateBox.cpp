#include "widgets/DateBox.h"

#include "common/DateChecks.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/ui/MessageBox.h"

#include <QDate>
#include <QLineEdit>
#include <QVariant>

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

namespace {
const char *const kConfirmedDate = "tolvaneConfirmedDate";
const char *const kConfirmWatched = "tolvaneConfirmWatched";
} // namespace

bool Check_Trans_Date(QLineEdit *box, const QDate &date)
{
    const QVariant confirmed = box->property(kConfirmedDate);
    if (confirmed.isValid() && confirmed.toDate() == date)
        return true;
    if (!common::Check_Trans_Date(date))
        return false;
    if (!box->property(kConfirmWatched).toBool()) {
        box->setProperty(kConfirmWatched, true);
        QObject::connect(box, &QLineEdit::textChanged, box,
                         [box] { box->setProperty(kConfirmedDate, QVariant()); });
    }
    box->setProperty(kConfirmedDate, date);
    return true;
}

bool Check_Entry_Date(QLineEdit *box, QDate &entryDate, bool &dateChecked)
{
    namespace rt = platform::runtime;
    if (box->text().isEmpty())
        box->setText(rt::CStr(entryDate));
    if (!Check_Date_Format(box))
        return false;
    dateChecked = true;
    const std::optional<QDate> date = rt::parseDate(box->text(), rt::DateFloor::From1753);
    if (!date || !Check_Trans_Date(box, *date))
        return false;
    entryDate = *date;
    return true;
}

} // namespace widgets
