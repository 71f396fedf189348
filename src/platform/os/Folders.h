// The system's folders. Everything that names one of them asks here, so tests can point them all at a
// temporary folder. Folders come back without a trailing "/", except the data folder, which ends in "/"
// because data file names are appended to it directly.
#pragma once

#include <QString>

namespace platform::os {

// Read-only folder of the executables, help PDFs and default code files (default: the executable's folder).
QString programFolder();
// Per-user folder (~/.local/share/Tolvane): PriTemp.fso and other per-user working files.
QString userFolder();
// Per-user settings folder (~/.config/Tolvane): Tolvane.ini and DataPath.Dat.
QString configFolder();
// The chosen data folder, absolute and ending in "/"; empty until one is chosen.
QString dataFolder();
// Where a new user's data folder is proposed (default: the per-user folder + "/Data/"), ending in "/".
QString defaultDataFolder();
// Root of the CSV and PDF output (default ~/Tolvane).
QString outputRoot();
// Folder of the single-copy lock, where no other account can write: the user's runtime folder
// ($XDG_RUNTIME_DIR) when it is a folder of the user's that only the user may write, else
// userFolder() + "/run-" + the computer name (kept apart per computer, as a home folder may be shared).
QString lockFolder();

void setProgramFolder(const QString &path);
void setUserFolder(const QString &path);
void setConfigFolder(const QString &path);
void setDataFolder(const QString &path); // made absolute, "/" appended; empty clears it
void setDefaultDataFolder(const QString &path);
void setOutputRoot(const QString &path);
void setLockFolder(const QString &path);

// Back to the defaults above; the data folder becomes unset.
void resetFolders();

// "path" absolute, cleaned and ending in "/"; empty stays empty.
QString asFolderWithSlash(const QString &path);

} // namespace platform::os
