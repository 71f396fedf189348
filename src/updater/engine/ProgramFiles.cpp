/*
 * Turns listed names into paths inside the program folder, replaces files there through temporary
 * copies, and looks for a running process by name. Staging takes targets as given, so they should
 * come from targetPath first; add() or addFile() then prepares each copy and commit() renames them
 * into place.
 */
#include "updater/engine/ProgramFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace updater {

namespace {

// Empty stands for /proc; ProcessListRootScope changes it through the reference.
QString &procRoot()
{
    static QString root;
    return root;
}

bool hasControlCharacter(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

// The added slash keeps "/opt/app2/x" from counting as inside "/opt/app".
bool inside(const QString &folder, const QString &path)
{
    return path.startsWith(folder + QLatin1Char('/'));
}

bool looksExecutable(const QByteArray &bytes)
{
    return bytes.startsWith("\x7f"
                            "ELF") ||
           bytes.startsWith("#!");
}

} // namespace

std::optional<QString> targetPath(const QString &programFolder, const QString &subFolder,
                                  const QString &fileName)
{
    const QString relative = subFolder + fileName;
    if (!subFolder.startsWith(QLatin1Char('\\')) || hasControlCharacter(relative) ||
        relative.contains(QLatin1Char('/')) || relative.contains(QLatin1Char(':')))
        return std::nullopt;
    // "\Reports\" with "a.txt" gives the steps "Reports" and "a.txt"; "\" with "a.txt" gives just
    // "a.txt".
    const QStringList steps = relative.mid(1).split(QLatin1Char('\\'));
    for (const QString &step : steps)
        if (step.isEmpty() || step == QLatin1String(".") || step == QLatin1String(".."))
            return std::nullopt;

    const QString folder = QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath());
    const QString target = folder + QLatin1Char('/') + steps.join(QLatin1Char('/'));
    if (!inside(folder, QDir::cleanPath(target)))
        return std::nullopt;
    // A sub-folder may be a link; where it exists, where it really leads must be inside too.
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, which skips the comparison. The
    // program folder itself is allowed separately, since inside() wants something after the slash.
    const QString realParent = QFileInfo(QFileInfo(target).absolutePath()).canonicalFilePath();
    if (!realFolder.isEmpty() && !realParent.isEmpty() && realParent != realFolder &&
        !inside(realFolder, realParent))
        return std::nullopt;
    return target;
}

Staging::~Staging()
{
    discard();
}

bool Staging::add(const QString &target, const QByteArray &bytes)
{
    QBuffer source;
    source.setData(bytes);
    return source.open(QIODevice::ReadOnly) && addFrom(target, source);
}

bool Staging::addFile(const QString &target, const QString &sourcePath)
{
    QFile source(sourcePath);
    return source.open(QIODevice::ReadOnly) && addFrom(target, source);
}

bool Staging::addFrom(const QString &target, QIODevice &source)
{
    const QFileInfo info(target);
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        return false;
    // Made in the target's own folder because a rename replaces a file in one step only within one
    // file system.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                        QStringLiteral(".XXXXXX"));
    // Until the copy is complete, every early return deletes it.
    temp.setAutoRemove(true);
    if (!temp.open())
        return false;
    QFileDevice::Permissions perms =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // peek leaves the bytes in the source, so the copy below still starts at the first one.
    if (info.exists())
        perms = info.permissions();
    else if (looksExecutable(source.peek(4)))
        perms |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QByteArray piece(64 * 1024, '\0');
    for (;;) {
        const qint64 n = source.read(piece.data(), piece.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (temp.write(piece.constData(), n) != n)
            return false;
    }
    // A full disk may show only when the buffer is flushed.
    if (!temp.flush() || !temp.setPermissions(perms))
        return false;
    // From here the list owns the file, and commit() or discard() must deal with it.
    temp.setAutoRemove(false);
    items.push_back({temp.fileName(), info.absoluteFilePath()});
    return true;
}

// Each item leaves the list before its rename. If the second of three fails, the first stays
// installed, the second's copy is removed here and the third's by discard().
bool Staging::commit()
{
    while (!items.isEmpty()) {
        const Item item = items.takeFirst();
        std::error_code error;
        // Replaces an existing target, which QFile::rename would refuse to do.
        std::filesystem::rename(QFile::encodeName(item.temp).toStdString(),
                                QFile::encodeName(item.target).toStdString(), error);
        if (error) {
            QFile::remove(item.temp);
            discard();
            return false;
        }
    }
    return true;
}

// Emptying the list makes a repeated call harmless, such as the destructor's after a commit.
void Staging::discard()
{
    for (const Item &item : items)
        QFile::remove(item.temp);
    items.clear();
}

// The match is exact, and Linux cuts comm to 15 characters, so a longer name would never be found.
bool isProgramRunning(const QString &name)
{
    const QDir root(processListRoot());
    if (!root.exists())
        return true;
    const QStringList entries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    bool anyRead = false;
    for (const QString &entry : entries) {
        // Only folders with a number for a name are processes.
        bool isPid = false;
        entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile comm(root.filePath(entry) + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly))
            continue; // it ended while we looked
        anyRead = true;
        QByteArray line = comm.readAll();
        if (line.endsWith('\n'))
            line.chop(1);
        if (QString::fromUtf8(line) == name)
            return true;
    }
    // Not even our own process showed: the list could not be read.
    return !anyRead;
}

// The old value is saved before the body overwrites it, so nested scopes must end in reverse
// order.
ProcessListRootScope::ProcessListRootScope(const QString &folder) : previous_(procRoot())
{
    procRoot() = folder;
}

ProcessListRootScope::~ProcessListRootScope()
{
    procRoot() = previous_;
}

QString processListRoot()
{
    return procRoot().isEmpty() ? QStringLiteral("/proc") : procRoot();
}

} // namespace updater
