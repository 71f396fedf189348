// Handing work to the desktop: documents and folders to their viewers, web pages to the browser, a new
// message to the mail program, and the folder chooser. Each launcher returns false when nothing could be
// started, so the caller can tell the user; an empty address is not a failure and starts nothing.
// Tests replace the opener and the chooser, so nothing is launched and no dialog waits.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

namespace platform::desktop {

bool openDocument(const QString &path);
// The folder is made first when it is missing.
bool openFolder(const QString &path);
// http and https only; "http://" is put in front only when the address has no scheme.
bool openWebPage(const QString &address);
// A new message to one address with the subject filled in.
bool sendMail(const QString &address, const QString &subject);
// The chosen folder, or "" when cancelled.
QString chooseFolder(QWidget *parent, const QString &title, const QString &start);
// Starts a program that runs on by itself, with its arguments and working folder, and no shell between;
// false when it could not be started.
bool startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder);

// The URLs the launchers hand over; an invalid QUrl when the address is refused.
QUrl webPageUrl(const QString &address);
QUrl mailUrl(const QString &address, const QString &subject);

using Opener = std::function<bool(const QUrl &url)>;
using FolderChooser = std::function<QString(QWidget *parent, const QString &title, const QString &start)>;
using ProgramStarter =
    std::function<bool(const QString &program, const QStringList &arguments, const QString &workingFolder)>;

// Replace what opens a URL (default QDesktopServices::openUrl) and what chooses a folder (default the
// window layer's folder dialog); an empty function puts the default back.
void setOpener(Opener opener);
void setFolderChooser(FolderChooser chooser);
// The folder dialog, installed by the window layer at application start; without it nothing is chosen.
void setFolderDialog(FolderChooser dialog);
// Replace what starts a program (default QProcess::startDetached); an empty function puts it back.
void setProgramStarter(ProgramStarter starter);

} // namespace platform::desktop
