// The program folder as the updater changes it: where a listed file goes, writing files so that none is
// ever left half-written, and whether the accounts program is running.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

namespace updater {

// The accounts program's process name on this platform.
inline const QString kAccountsProcessName = QStringLiteral("Tolvane");
// The updater's file name in the program folder and on the site.
inline const QString kUpdaterFileName = QStringLiteral("TolvaneUpdater");

// The program folder + sub-folder line + file name line, with "\" as the separator. None when the result
// would not be a file inside the program folder: a sub-folder line without its leading "\", an empty, "."
// or ".." step, a drive, a "/", a control character (a CR LF list leaves LFs in its lines), or a sub-folder
// that leads out of the folder through a link.
std::optional<QString> targetPath(const QString &programFolder, const QString &subFolder,
                                  const QString &fileName);

// Files written beside their targets and put in place together by rename: until commit() nothing
// installed has changed, and whatever was not committed is removed when the staging ends.
class Staging
{
public:
    Staging() = default;
    ~Staging();
    Staging(const Staging &) = delete;
    Staging &operator=(const Staging &) = delete;

    // False when the target's folder is missing or not writable, or the target is read-only. A new file
    // takes the permissions of the one it replaces; a new program (ELF or script) is made executable.
    bool add(const QString &target, const QByteArray &bytes);
    // The same with the contents of a file (a download's temporary copy), copied in pieces.
    bool addFile(const QString &target, const QString &sourcePath);
    // Renames every staged file over its target, in the order added; false at the first that fails (those
    // before it stay in place).
    bool commit();
    void discard();

private:
    bool addFrom(const QString &target, QIODevice &source);

    struct Item
    {
        QString temp;
        QString target;
    };
    QList<Item> items;
};

// Whether a process of that name runs on this machine, by the names in the process list (/proc/<pid>/comm).
// A process list that cannot be read counts as running.
bool isProgramRunning(const QString &name);

// The process list that isProgramRunning reads; empty: /proc. Tests point it at a folder of their own
// while the scope lives; the folder it replaced comes back when it ends.
class ProcessListRootScope
{
public:
    explicit ProcessListRootScope(const QString &folder);
    ~ProcessListRootScope();
    ProcessListRootScope(const ProcessListRootScope &) = delete;
    ProcessListRootScope &operator=(const ProcessListRootScope &) = delete;

private:
    QString previous_;
};
QString processListRoot();

} // namespace updater
