// The two halves of the update protocol as plain work: the accounts program's check for a newer version
// (which fetches the updater), and the updater's replacement of the listed program files.
#pragma once

#include "updater/engine/UpdateSite.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace updater {

inline const QString kMinimumPlatformFile = QStringLiteral("MinWin.dat");
inline const QString kNotesFile = QStringLiteral("Additions.txt");

struct CheckResult
{
    QStringList lines;          // what the window shows, line by line
    bool updateAllowed = false; // the Update button's state
    bool failed = false;        // the check broke off: the window tells the user it could not reach the site
};

// Looks for a newer version on the site, for this platform's version number; downloads the signed updater
// (and its signature) into the program folder when one may be installed. An updater that fails its check
// is not written. Version.dat is in the program folder only while the check runs.
CheckResult checkForUpdate(const UpdateSite &site, const QString &programFolder, int platformVersion,
                           int runningCode);

// Whether the updater in the program folder carries the maker's signature, beside it as "<name>.sig".
bool updaterVerified(const UpdateSite &site, const QString &programFolder);

// One update attempt: the signed list, then each listed file, signed, into the program folder. Every file
// is fetched and checked, and its target checked, before any is put in place; a failure changes nothing.
// `progress` is told the number of each pair (from 1) as it starts, with the line number of the list's end
// marker.
using UpdateProgress = std::function<void(int pair, int lastLine)>;
bool updateProgramFiles(const UpdateSite &site, const QString &productCode, const QString &programFolder,
                        const UpdateProgress &progress);

} // namespace updater
