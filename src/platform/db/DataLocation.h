// What a data setting names, and what the kind of store behind it answers: a question each, so that a
// kind of store answers every one as it stands rather than by being a folder or a server.
#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {

// The answers of a kind of store to the questions asked above the layer.
struct StoreTraits
{
    // It keeps files in a folder: placeholders, the folder's checks, an export folder, a file made with
    // the office's rights.
    bool keepsFilesInFolder = false;
    // A wholesale task (a year end, a restore) is one unit of the store's: kept whole or not at all, with
    // nothing after its commit for a next start to finish, so never a year half made.
    bool wholesaleTaskIsOneUnit = false;
    // The practice's files are reached on one session: the archive is asked on the main file's connection,
    // never opened apart.
    bool filesShareOneSession = false;
    // Its attachments list the programs at their login window too, not only those logged in.
    bool listsProgramsAtLoginWindow = false;
    // Its connection can be lost and made again by the next action: a lost connection ends nothing, and a
    // unit whose COMMIT went unanswered is asked about once the store answers again.
    bool canLoseConnection = false;
    // What a unit changes is told to every workstation as the unit commits (a notice naming it), rather
    // than found by looking at the store's change counter, which names nothing.
    bool tellsChangesByNotice = false;
    // Its case-blind columns were made of a type of their own (the server's citext), which the columns
    // kept in one case are changed from once (upgrade step 29); a column of its case-blind text is
    // otherwise plain text.
    bool caseBlindTextIsATypeOfItsOwn = false;
};
StoreTraits storeTraits(const QString &location);

// Whether a data setting names a database server (libpq's URI, `postgresql://…`) rather than a folder: for
// the data setting's own reading only (the data-folder window, the file of a setting). Everything else asks
// what the store answers, as above, or the layer's verbs, which know.
bool namesServer(const QString &location);
// Whether the data of a setting keeps files in a folder (storeTraits(location).keepsFilesInFolder).
bool dataKeptInFolder(const QString &location);
// Where one data file of a practice on a server lies: the server's URI and the file's schema, as
// Connection::open takes it.
QString serverFileLocation(const QString &server, const QString &schema);
// Whether a data file is there: the file, or on a server a schema of that name. Throws DbError when the
// server cannot be reached.
bool dataFileExists(const QString &location);
// The schemas of a server's database that hold tables (another program's among them), in name order;
// none for a folder. Throws DbError when the server cannot be reached.
QStringList serverSchemasWithTables(const QString &server);
// Refuses a data file that holds what the program does not make (on a server: triggers, rules, functions
// and the like in its schema or on its search path) by a DbError whose nativeCode() is kPlantedObjectsCode
// (ServerAddress.h); a folder's files are checked by their own readers. Throws DbError.
void refusePlantedObjects(const QString &location);
// Removes a data file whole: the file, or on a server its schema with everything in it. Throws DbError.
void removeDataFile(const QString &location);
// What stands for an earlier year's file that is not there, where the store keeps one: in a folder a copy
// of `placeholder` at `location`; on a server nothing (a schema that is not there is the year not there).
// Throws platform::files::FileError.
void placeEarlierYear(const QString &location, const QString &placeholder);

} // namespace platform::db
