// The backup of the practice's data to one zip archive of SQLite files. Each data file is copied through
// the database layer (in a folder VACUUM INTO on a connection of its own, so what still sits in the WAL is
// included; on a server every schema read in one snapshot into a file of the program's own schema) into a
// hidden folder beside the target, the copies are written into an archive there, the archive is read back and
// compared with the copies, and only then is it renamed over the target. Whatever fails, an older archive
// of the same name is left whole and nothing of the run remains; what a killed run left, the next removes.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace common {

// The archive's file name for the name typed: trimmed, "/" and "\" as "-", then ".zip".
QString Backup_File_Name(const QString &typedName);
// The name a backup window proposes: "Tolvane Backup " and the day as dd/mm/yyyy.
QString Default_Backup_Name(const QDate &day);

// True when the file is an SQLite database (its header, or a WAL beside it); false for the text
// placeholders that stand in for missing earlier-year files.
bool Is_Database_File(const QString &path);

// Points a test stands in at to fail a run half-way.
struct BackupSeams
{
    // Once every data file is copied, before the archive is written.
    std::function<void()> beforeArchive;
    // Once the new archive is written and tested, before it replaces the target.
    std::function<void()> beforeReplace;
};

struct BackupResult
{
    bool ok = false;
    QString message;      // why it failed, naming the file; empty on success
    QStringList archived; // the bare names written, in order
};

// Backs up the data files of `dataFolder` (a folder ending in "/", or a server) into `archivePath`. The main
// and archive files must be there; an earlier-year file that is missing is left out, and a placeholder is
// stored as it is. DataConnection may stay open: nothing here reads through it.
BackupResult Zip_Data_Files(const QString &dataFolder, const QString &archivePath,
                            const BackupSeams &seams = {});

} // namespace common
