/*
 * Gives the entry windows their common steps, from loading to telling how a posting went.
 * Load_Client_Entry stops a load when Client_Entry_Allowed refuses, and a window can put the same
 * question again before it posts. After a posting Report_Posting takes the RowResult and, for a
 * failure it tells of, words the message with Posting_Failure_Text. No state is kept here: rights,
 * font and the quit flag are read from the common globals at each call.
 */
#include "clientledger/windows/EntryKit.h"

#include "clientledger/windows/BatchPickers.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/ui/MessageBox.h"
#include "posting/windows/PostingAllowed.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/Twips.h"

#include <QLineEdit>
#include <QWidget>

namespace clientledger {

using namespace platform::ui::boxes;
using posting::RowOutcome;

void placeTw(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(widgets::pixelsFromTwipsX(control, left), widgets::pixelsFromTwipsY(control, top),
                         widgets::pixelsFromTwipsX(control, width),
                         widgets::pixelsFromTwipsY(control, height));
}

void noTabStop(QWidget *button)
{
    // A click still gives the button the focus; Tab passes it by.
    button->setFocusPolicy(Qt::ClickFocus);
}

bool Client_Entry_Allowed()
{
    return posting::Posting_Allowed(common::UserRights.CliTrans);
}

bool Load_Client_Entry(QWidget &window)
{
    if (!Client_Entry_Allowed())
        return false;
    // A size of zero or less leaves the window with the font it already has.
    if (common::FontSize > 0)
        widgets::Apply_Font(window, common::FontSize, common::FontName);
    return true;
}

void filterMatterKeys(QLineEdit *box, QObject *context)
{
    widgets::onKeyPress(box, context, [](int &key) {
        // A key set to 0 is dropped. This acts on typed keys, so text put in by setText does not
        // pass through it.
        if (key == '\'' || key == '"')
            key = 0;
        else
            widgets::KeyPress::shared().MakeCaps(key);
    });
}

QString Posting_Failure_Text(const posting::RowResult &result)
{
    switch (result.outcome) {
    case RowOutcome::Posted:
        return {};
    case RowOutcome::MissingAccount:
        return result.reason + QStringLiteral(".");
    case RowOutcome::DroppedAtLock:
        return QStringLiteral("The accounts to be updated were locked by another user; nothing of it was "
                              "written.");
    case RowOutcome::StoppedAtLock:
        return result.duplicateKey
                   ? QStringLiteral("A line of it was in the ledger already; nothing of it was written.")
                   : QStringLiteral("Another user had locked the table to be updated; nothing of it was "
                                    "written.");
    case RowOutcome::StoppedByLoss:
        return QStringLiteral("The connection to the server was lost before it was stored; nothing of it was "
                              "stored: enter it again when the server is back.");
    case RowOutcome::Refused:
    case RowOutcome::StoppedByError:
        // Without an error number the reason is a sentence of its own, and a full stop is added if
        // it lacks one: "Period closed" and "Period closed." both give "Period closed. Nothing of
        // it was written."
        if (result.errorNumber == 0) {
            const QString reason = result.reason.trimmed();
            return reason + (reason.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(". ")) +
                   QStringLiteral("Nothing of it was written.");
        }
        return QStringLiteral("Error %1 (%2); nothing of it was written.")
            .arg(result.errorNumber)
            .arg(result.reason);
    case RowOutcome::Fatal:
        return QStringLiteral("The data files were lost.");
    case RowOutcome::InDoubt:
        return QStringLiteral("The connection to the server was lost as it was being posted, and the server "
                              "could not be asked whether it was: look for it before entering it again.");
    }
    // Reached for an outcome without a case above. As the switch has no default, a compiler can
    // warn when a new outcome is not handled.
    return {};
}

bool Report_Posting(const posting::RowResult &result, const QString &what)
{
    if (result.posted())
        return true;
    // A Fatal outcome, or a program that is ending, gets no message box, yet the caller still
    // receives false.
    if (result.outcome != RowOutcome::Fatal && !common::QuitRequested)
        MsgBox(QStringLiteral("The ") + what + QStringLiteral(" was not posted.") + QStringLiteral("\r\n") +
                   Posting_Failure_Text(result),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning!"));
    return false;
}

void Pick_Bank_Account(QLineEdit *box)
{
    nominalPicker(posting::BankBand::OfficeFrom, posting::BankBand::ClientTo, true)(box);
}

} // namespace clientledger
