// The two halves of the update protocol as plain work: the accounts program's check for a newer version
// (which fetches the updater), and the updater's replacement of the listed program files.
#pragma once

#include "updater/engine/SignedDownload.h"
#include "updater/engine/UpdateSite.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace updater {

inline const QString kMinimumPlatformFile = QStringLiteral("MinWin.dat");
inline const QString kNotesFile = QStringLiteral("Additions.txt");
// Beside the programs of a folder a Debian package installed: the package's name.
inline const QString kPackageFile = QStringLiteral("Package.txt");

// The Debian package that installed the program folder; empty when none did. Such a folder is dpkg's: the
// next package would undo whatever an update wrote there, and the users who check cannot write it, so a
// newer release is installed as its package.
QString installingPackage(const QString &programFolder);
// The file of a package's release on the office's site: "tolvane_1.1.0_amd64.deb".
QString packageFileName(const QString &package, int versionCode);

struct CheckResult
{
    QStringList lines;          // what the window shows, line by line
    bool updateAllowed = false; // the Update button's state
    bool failed = false;        // the check broke off; `end` says how
    RunEnd end;
    QByteArray updaterDigest; // the signed release's SHA-256 of the updater written; empty: none
};

// Looks for a newer version on the site, for this platform's version number. Version.dat must carry the
// maker's signature and is read from a temporary copy outside the program folder. When an update may be
// installed, the signed manifest of the published release is fetched and the updater, checked against
// it, is written into the program folder; in a folder a package installed, the check says instead which
// package to install and where the site has it, and writes nothing. `cancel` (the window's Cancel) stops the
// check.
CheckResult checkForUpdate(const UpdateSite &site, const QString &programFolder, int platformVersion,
                           int runningCode, const platform::http::Cancel *cancel = nullptr);

// Whether the updater in the program folder is the one whose SHA-256 the check's manifest gave.
bool updaterVerified(const QString &programFolder, const QByteArray &digest);

// The version of the release installed in the program folder: that of the signed manifest the last
// update left there, for this product; none when there is none.
std::optional<int> installedVersion(const UpdateSite &site, const QString &productCode,
                                    const QString &programFolder);

// One update attempt: the signed manifest of the release (which must be newer than the installed one),
// the signed list, then each listed file, checked against the manifest, into the program folder. Every
// file is fetched and checked, and its target checked, before any is put in place; a failure changes
// nothing. `progress` is told the number of each pair (from 1) as it starts, with the line number of the
// list's end marker. A folder a package installed is refused before anything is fetched.
using UpdateProgress = std::function<void(int pair, int lastLine)>;
RunEnd updateProgramFiles(const UpdateSite &site, const QString &productCode, const QString &programFolder,
                          const UpdateProgress &progress, const platform::http::Cancel *cancel = nullptr);

} // namespace updater
