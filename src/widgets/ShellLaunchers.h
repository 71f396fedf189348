// The only places that start the mail program or the browser, and the folder chooser. The user is told
// only when nothing could be started; what the started program does afterwards is not followed.
#pragma once

#include <QString>

class QWidget;

namespace widgets {

// A new message in the mail program; nothing for an empty address.
void Send_Mail(const QString &address, const QString &subject);
// The address in the browser, "http://" put in front unless it names its scheme; nothing for an empty
// address.
void Open_Web_Page(const QString &address);
// The chosen folder's full path, starting at the desktop; "" when cancelled.
QString Browse_For_Folder(QWidget *owner, const QString &title);

} // namespace widgets
