// Files and folders for the data-file tasks. Failures throw FileError with their kind. Whatever replaces
// a file writes a temporary beside it and renames it over, so a failure never leaves a half-written file.
#pragma once

#include "platform/files/FileError.h"

#include <QByteArray>
#include <QString>

namespace platform::files {

bool exists(const QString &path); // a file or a folder
bool fileExists(const QString &path);
bool folderExists(const QString &path);

// Folder and name joined with exactly one "/".
QString joinPath(const QString &folder, const QString &name);

// Makes the folder and any missing parents; nothing when it exists.
void makeFolder(const QString &path);

QByteArray readFile(const QString &path);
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
