// Files and folders for the data-file tasks. Failures throw FileError with their kind. Whatever replaces
// a file writes a temporary beside it and renames it over, so a failure never leaves a half-written file.
#pragma once

#include "platform/files/FileError.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace platform::files {

bool exists(const QString &path); // a file or a folder
bool fileExists(const QString &path);
bool folderExists(const QString &path);

// Folder and name joined with exactly one "/".
QString joinPath(const QString &folder, const QString &name);

// Who may open what the program makes. The data folder and what is in it belong to the office's accounts
// on this computer, who share it through its group; everything else belongs to its owner alone. Other
// accounts get no access to either, whatever the umask.
enum class Access {
    Owner,  // files 0600, folders 0700
    Office, // files 0660, folders 0770
};
// Office for the data folder and what lies in it, Owner for everything else.
Access accessOf(const QString &path);
// Gives a file or folder the program made the mode of `access`.
void setAccess(const QString &path, Access access);
// Before any file or folder is made: whichever library makes it, other accounts get no access.
void closeToOtherAccounts();

// Makes the folder and any missing parents, each with the mode of its place (or of `access`); nothing
// when it exists.
void makeFolder(const QString &path);
void makeFolder(const QString &path, Access access);
// An empty file with the mode of its place (or of `access`), for another library to fill (a database
// SQLite makes, the target of a copy of one, whose journals take its mode); nothing when it exists.
void makeEmptyFile(const QString &path);
void makeEmptyFile(const QString &path, Access access);
// Before another library writes `path` in place: made empty with the mode of its place when missing,
// else given that mode before anything new is in it.
void prepareToWrite(const QString &path);
// The mode of `access` as Qt spells it, for a file Qt makes itself (a QSaveFile's temporary).
QFileDevice::Permissions permissionsOf(Access access);

QByteArray readFile(const QString &path);
// New files and their replacements get the mode of their place.
// Writes a temporary in the same folder, flushes it to disk and renames it over "path".
void writeFileReplacing(const QString &path, const QByteArray &bytes);

// Copies "from" to "to", replacing "to"; "to" is only touched once the whole copy is written.
void copyFile(const QString &from, const QString &to);
// Renames "from" to "to", replacing "to"; across file systems it copies and removes.
void renameReplacing(const QString &from, const QString &to);
// Removes a file; a missing file throws NotFound.
void removeFile(const QString &path);

// What may stop a routine between two of its changes to the disk: told of each write, sync, rename and
// removal made here just before it is made, with the file it changes (the one a copy or a rename replaces),
// it lets the call go on (0) or fails it with an errno. Tests stop or fill the disk through it; none is set
// otherwise.
enum class FileCall { Write, Sync, Rename, Remove };
using FileCallWatcher = int (*)(FileCall call, const QString &path);
void setFileCallWatcher(FileCallWatcher watcher);

} // namespace platform::files
