/*
 * Answers where the program's folders are, from one shared set of overrides that the setters fill
 * and the getters consult first. An empty override means the default, worked out afresh on each
 * call, so a new user folder also moves the default data folder and the fallback lock folder.
 * Paths are made absolute and cleaned when they are set, and come back as stored.
 */
#include "platform/os/Folders.h"

#include "platform/os/Machine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace platform::os {
namespace {

struct Overrides
{
    QString program, user, config, data, defaultData, output, lock;
};

Overrides &overrides()
{
    static Overrides o;
    return o;
}

// An empty path would come out as the current folder, so callers that take empty to mean "unset"
// test for it first.
QString cleanFolder(const QString &path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

QString orDefault(const QString &set, const QString &fallback)
{
    return set.isEmpty() ? fallback : set;
}

} // namespace

QString asFolderWithSlash(const QString &path)
{
    if (path.trimmed().isEmpty())
        return QString();
    QString folder = cleanFolder(path);
    // Cleaning drops a trailing slash except on the root: "/srv/data/" becomes "/srv/data" and
    // gets its slash back, while "/" stays as it is.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString programFolder()
{
    if (!overrides().program.isEmpty())
        return overrides().program;
    // applicationDirPath() needs the application object; before there is one, the current folder
    // stands in.
    if (QCoreApplication::instance())
        return cleanFolder(QCoreApplication::applicationDirPath());
    return cleanFolder(QDir::currentPath());
}

QString userFolder()
{
    return orDefault(overrides().user, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                           QStringLiteral("/Tolvane"));
}

QString configFolder()
{
    return orDefault(overrides().config,
                     QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Tolvane"));
}

QString dataFolder()
{
    return overrides().data;
}

QString defaultDataFolder()
{
    return orDefault(overrides().defaultData, userFolder() + QStringLiteral("/Data/"));
}

QString outputRoot()
{
    return orDefault(overrides().output, QDir::homePath() + QStringLiteral("/Tolvane"));
}

QString lockFolder()
{
    if (!overrides().lock.isEmpty())
        return overrides().lock;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st;
    // lstat does not follow a symbolic link, so a link fails the directory test. The mask 0022
    // picks the write bits of group and others: mode 0700 passes, 0770 does not.
    if (runtime.startsWith('/') && ::lstat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::getuid() && (st.st_mode & 0022) == 0)
        return cleanFolder(QFile::decodeName(runtime));
    return userFolder() + QStringLiteral("/run-") + computerName();
}

void setProgramFolder(const QString &path)
{
    overrides().program = path.isEmpty() ? QString() : cleanFolder(path);
}

void setUserFolder(const QString &path)
{
    overrides().user = path.isEmpty() ? QString() : cleanFolder(path);
}

void setConfigFolder(const QString &path)
{
    overrides().config = path.isEmpty() ? QString() : cleanFolder(path);
}

void setDataFolder(const QString &path)
{
    overrides().data = asFolderWithSlash(path);
}

void setDefaultDataFolder(const QString &path)
{
    overrides().defaultData = asFolderWithSlash(path);
}

void setOutputRoot(const QString &path)
{
    overrides().output = path.isEmpty() ? QString() : cleanFolder(path);
}

void setLockFolder(const QString &path)
{
    overrides().lock = path.isEmpty() ? QString() : cleanFolder(path);
}

void resetFolders()
{
    overrides() = Overrides();
}

} // namespace platform::os
