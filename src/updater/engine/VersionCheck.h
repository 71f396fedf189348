// What the update check compares: the running version, the version published in Version.dat and the
// lowest platform version it needs (MinWin.dat).
#pragma once

#include <QString>

#include <optional>

namespace updater {

// Added to the version code in Version.dat's MainParam.CliParameter; the program only subtracts it.
inline constexpr int kVersionOffset = 5471;

// Major, minor and revision written one after the other as decimal digits: 11.6.3 gives 1163.
int versionCode(int major, int minor, int revision);
// The code of this build's own version.
int runningVersionCode();
// This build's own "major.minor.revision".
QString runningVersion();

// Four digits: "11.6.4"; five or more: the first three, ".", the fourth, ".", the last ("123.4.5"); fewer
// than four: each digit on its own ("1.0.0").
QString versionText(int code);

// The published version code of an update file: the first row's CliParameter less the offset, 0 when
// MainParam has no row. None (and why, as "it ...") when the file is no database, holds anything but tables
// and indexes, has no plain MainParam.CliParameter, takes too long to read, or the code does not fit 16
// bits. The file is never changed.
std::optional<int> publishedVersionCode(const QString &updateFilePath, QString *why = nullptr);

// The whole number MinWin.dat holds (blanks and line breaks around it allowed); none otherwise.
std::optional<int> minimumPlatformVersion(const QString &text);

} // namespace updater
