/*
 * Checks the text of a date box and asks the period question about its date, remembering the
 * answer on the box itself. The answers are dynamic properties that hold the date they were given
 * for, and a change of the text clears them. Accept_Entry_Date checks the format, then has
 * Accept_Trans_Date ask at once or put the question off until the focus has moved;
 * Check_Entry_Date asks straight away. Each of these ways ends in Check_Trans_Date, which alone
 * puts the question and records the answer.
 */
#include "widgets/DateBox.h"

#include "common/DateChecks.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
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
const char *const kDeclinedDate = "tolvaneDeclinedDate";
const char *const kConfirmWatched = "tolvaneConfirmWatched";

bool saidFor(const QLineEdit *box, const char *property, const QDate &date)
{
    const QVariant said = box->property(property);
    // An unset property converts to a null QDate, which equals another null QDate, so without
    // isValid a null date would count as answered.
    return said.isValid() && said.toDate() == date;
}
} // namespace

bool Check_Trans_Date(QLineEdit *box, const QDate &date)
{
    if (saidFor(box, kConfirmedDate, date))
        return true;
    // The flag keeps it to one connection per box, however often the check runs.
    if (!box->property(kConfirmWatched).toBool()) {
        box->setProperty(kConfirmWatched, true);
        // textChanged fires for setText as well, so text rewritten in code drops the answers too.
        QObject::connect(box, &QLineEdit::textChanged, box, [box] {
            box->setProperty(kConfirmedDate, QVariant());
            box->setProperty(kDeclinedDate, QVariant());
        });
    }
    if (!common::Check_Trans_Date(date)) {
        box->setProperty(kDeclinedDate, date);
        return false;
    }
    box->setProperty(kDeclinedDate, QVariant());
    box->setProperty(kConfirmedDate, date);
    return true;
}

bool Declined_Trans_Date(const QLineEdit *box, const QDate &date)
{
    return saidFor(box, kDeclinedDate, date);
}

void Ask_Trans_Date_After_Move(QLineEdit *box, const QDate &date, const std::function<void(bool)> &answered)
{
    if (saidFor(box, kConfirmedDate, date)) {
        answered(true);
        return;
    }
    QPointer<QLineEdit> guard(box);
    // The zero timer fires once control is back in the event loop, after the focus change. With
    // the box as context, the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, box, [guard, date, answered] {
        // The keys typed meanwhile reach the box the user went to before the question takes any.
        QCoreApplication::processEvents();
        // The events just processed may have closed the window or destroyed the box.
        if (!guard || !guard->isVisible())
            return;
        // Said meanwhile (a posting's check asked it), or the box holds another date by now.
        if (saidFor(guard, kConfirmedDate, date) || saidFor(guard, kDeclinedDate, date) ||
            platform::runtime::parseDate(guard->text(), platform::runtime::DateFloor::From1753) != date)
            return;
        // Taken before the question, whose window would move the focus.
        const QPointer<QWidget> going = QApplication::focusWidget();
        const bool yes = Check_Trans_Date(guard, date);
        answered(yes);
        // The question and the handler can both run code that destroys the box.
        if (!guard)
            return;
        if (!yes) {
            guard->setFocus(Qt::OtherFocusReason);
            guard->selectAll();
        } else if (going && going != guard) {
            going->setFocus(Qt::OtherFocusReason);
        }
    });
}

bool Accept_Trans_Date(QLineEdit *box, const QDate &date, const std::function<void(bool)> &answered)
{
    if (Declined_Trans_Date(box, date)) {
        const bool yes = Check_Trans_Date(box, date);
        answered(yes);
        return yes;
    }
    Ask_Trans_Date_After_Move(box, date, answered);
    // True lets the focus leave before the answer is known; a later No reaches the caller through
    // answered alone.
    return true;
}

bool Accept_Entry_Date(QLineEdit *box, QDate &entryDate, bool &dateChecked)
{
    namespace rt = platform::runtime;
    if (box->text().isEmpty())
        box->setText(rt::CStr(entryDate));
    if (!Check_Date_Format(box))
        return false;
    const std::optional<QDate> date = rt::parseDate(box->text(), rt::DateFloor::From1753);
    if (!date)
        return false;
    // Until the answer comes, a posting's check asks itself.
    if (!saidFor(box, kConfirmedDate, *date))
        dateChecked = false;
    // The answer may come after this function has returned, so the date is captured by value.
    return Accept_Trans_Date(box, *date, [&entryDate, &dateChecked, d = *date](bool yes) {
        dateChecked = yes;
        if (yes)
            entryDate = d;
    });
}

bool Check_Entry_Date(QLineEdit *box, QDate &entryDate, bool &dateChecked)
{
    namespace rt = platform::runtime;
    if (box->text().isEmpty())
        box->setText(rt::CStr(entryDate));
    if (!Check_Date_Format(box))
        return false;
    // Set before the question, so it stays true after a No; entryDate changes only after a Yes.
    dateChecked = true;
    const std::optional<QDate> date = rt::parseDate(box->text(), rt::DateFloor::From1753);
    if (!date || !Check_Trans_Date(box, *date))
        return false;
    entryDate = *date;
    return true;
}

} // namespace widgets
