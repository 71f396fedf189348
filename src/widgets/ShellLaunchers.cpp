/*
 * Hands mail, web pages and folder choice to the desktop layer, and turns a failed launch into a
 * message to the user.
 */
#include "widgets/ShellLaunchers.h"

#include "platform/desktop/Desktop.h"
#include "platform/ui/MessageBox.h"

#include <QStandardPaths>

namespace widgets {

using namespace platform::ui::boxes;

void Send_Mail(const QString &address, const QString &subject)
{
    if (address.isEmpty())
        return;
    // The message appears only when the desktop layer reports failure; an empty address has
    // already returned silently.
    if (!platform::desktop::sendMail(address, subject))
        MsgBox(QStringLiteral("Unable to launch email application."), MsgButtons::vbOKOnly,
               MsgIcon::vbExclamation, platform::ui::productName());
}

void Open_Web_Page(const QString &address)
{
    if (address.isEmpty())
        return;
    if (!platform::desktop::openWebPage(address))
        MsgBox(QStringLiteral("Unable to launch internet browser application."), MsgButtons::vbOKOnly,
               MsgIcon::vbExclamation, platform::ui::productName());
}

QString Browse_For_Folder(QWidget *owner, const QString &title)
{
    // The desktop folder is only the starting point, and the chooser's answer is passed back
    // unchanged.
    return platform::desktop::chooseFolder(owner, title,
                                           QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

} // namespace widgets
