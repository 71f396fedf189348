/*
 * Turns paths and addresses into URLs for the system's viewers, browser or mail program, chooses
 * folders and starts detached programs. The document, folder, web and mail launchers meet in
 * open(), which refuses an invalid URL, so a refused address ends as false. The replaceable
 * functions sit in function-local statics, read at each call without a lock: set them before other
 * threads launch anything.
 */
#include "platform/desktop/Desktop.h"

#include "platform/files/FileOps.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace platform::desktop {
namespace {

// Returned by reference so that setOpener can assign to it; it starts empty, which open() takes as
// the system's default.
Opener &opener()
{
    static Opener o;
    return o;
}

FolderChooser &chooser()
{
    static FolderChooser c;
    return c;
}

FolderChooser &dialogChooser()
{
    static FolderChooser c;
    return c;
}

ProgramStarter &starter()
{
    static ProgramStarter s;
    return s;
}

bool open(const QUrl &url)
{
    if (!url.isValid())
        return false;
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// "name:" at the start names a scheme unless it is a host followed by a port ("example.com:8080").
bool hasScheme(const QString &address)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d+(/|$))"));
    return scheme.match(address).hasMatch();
}

} // namespace

QUrl webPageUrl(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty() || hasLineBreak(text))
        return QUrl();
    const QUrl url(hasScheme(text) ? text : QStringLiteral("http://") + text, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return QUrl();
    return url;
}

QUrl mailUrl(const QString &address, const QString &subject)
{
    const QString to = address.trimmed();
    // One address only: separators or a query would add recipients or headers.
    static const QRegularExpression refused(QStringLiteral("[?&,;\\r\\n]"));
    if (to.isEmpty() || to.contains(refused))
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // Decoded mode takes a percent sign in the address as a plain character, not as the start of
    // an escape.
    url.setPath(to, QUrl::DecodedMode);
    // Encoding the subject first keeps its own & or # from ending the field: "A & B" goes out as
    // A%20%26%20B.
    url.setQuery(QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject)),
                 QUrl::StrictMode);
    return url;
}

bool openDocument(const QString &path)
{
    // Refused here because the system's opener may report success for a path with nothing behind
    // it.
    if (path.isEmpty() || !files::exists(path))
        return false;
    return open(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool openFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    try {
        files::makeFolder(path);
    } catch (const files::FileError &) {
        return false;
    }
    return open(QUrl::fromLocalFile(QDir(path).absolutePath()));
}

bool openWebPage(const QString &address)
{
    if (address.trimmed().isEmpty())
        return true;
    return open(webPageUrl(address));
}

bool sendMail(const QString &address, const QString &subject)
{
    if (address.trimmed().isEmpty())
        return true;
    return open(mailUrl(address, subject));
}

QString chooseFolder(QWidget *parent, const QString &title, const QString &start)
{
    // A replacement goes before the installed dialog; with neither set the empty result reads like
    // a cancelled choice.
    if (chooser())
        return chooser()(parent, title, start);
    if (dialogChooser())
        return dialogChooser()(parent, title, start);
    return QString();
}

bool startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    if (program.isEmpty())
        return false;
    if (starter())
        return starter()(program, arguments, workingFolder);
    return QProcess::startDetached(program, arguments, workingFolder);
}

void setOpener(Opener o)
{
    opener() = std::move(o);
}

void setFolderChooser(FolderChooser c)
{
    chooser() = std::move(c);
}

void setFolderDialog(FolderChooser dialog)
{
    dialogChooser() = std::move(dialog);
}

void setProgramStarter(ProgramStarter s)
{
    starter() = std::move(s);
}

} // namespace platform::desktop
