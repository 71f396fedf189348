// The restore of a backup: the backed-up content comes back exactly, and an archive that is damaged,
// crafted or no backup of this system is refused with the data files and the rest of the disk untouched.
#include "BackupArchiveFixture.h"

#include "common/RestoreArchive.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QDirIterator>

#include <zip.h>

#include <deque>
#include <optional>

using namespace common;

namespace {

using Members = QVector<QPair<QString, QByteArray>>;

// Written by libzip itself, which stores any name it is given, as a hostile tool would.
void writeRawArchive(const QString &path, const Members &members)
{
    // The ASSERT macros return from this helper alone, so after a failure here the calling test
    // goes on with whatever lies at the path. The failure is still recorded against the test.
    int code = 0;
    // ZIP_TRUNCATE drops whatever archive is already there. The table tests write one crafted path
    // again and again, and without it the members of an earlier case would still be in the next
    // one.
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    for (const auto &[name, bytes] : members) {
        // The last argument, 0, leaves ownership of the bytes with the caller: libzip keeps the
        // pointer and reads the data when the archive is closed. The member list must therefore
        // outlive zip_close, which the reference parameter ensures even for a temporary list built
        // in the call.
        zip_source_t *src = zip_source_buffer(za, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        ASSERT_NE(src, nullptr);
        // Once added, the source belongs to the archive and must not be freed here. The call has
        // no overwrite flag, so a list that holds the same name twice fails at this line instead
        // of replacing the first member.
        ASSERT_GE(zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    // libzip writes the file at this point. Until the close succeeds, the path does not hold the
    // new archive.
    ASSERT_EQ(zip_close(za), 0);
}

// Adds to the backup fixture what the restore tests share: making a backup, unpacking it to craft
// variants from its files, reading one value of a user, and looking for copies left beside the
// data files. The usual order in a test is backUp, backedUpFiles if members are to be crafted,
// then changeEverything, so that the live files differ from the backup before a restore is tried.
class RestoreArchiveTest : public BackupArchiveFixture
{
protected:
    void SetUp() override
    {
        BackupArchiveFixture::SetUp();
        asStartedByTheProgram();
    }
    QString restoreFolder() const { return Restore_Folder(); }

    void backUp()
    {
        // The backup is taken from the live data folder as it stands, so what a test wants in the
        // archive must be written before this call and what it wants to differ must be changed
        // after it.
        const BackupResult result = Zip_Data_Files(dataFolder(), backupPath());
        ASSERT_TRUE(result.ok) << result.message.toStdString();
    }
    // The backup's own files, by name.
    QMap<QString, QByteArray> backedUpFiles()
    {
        QStringList six;
        for (const QString &name : datafiles::kBackupFiles)
            six << name;
        const QString out = outputRoot() + QStringLiteral("/unpacked");
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns nothing. If unpacking fails, the map below is still built, and the recorded
        // failure tells why its contents are no use.
        EXPECT_TRUE(platform::zip::extractEntries(backupPath(), six, out).result.ok());
        QMap<QString, QByteArray> files;
        for (const QString &name : six)
            files.insert(name, platform::files::readFile(out + QLatin1Char('/') + name));
        return files;
    }

    int userInt(const QString &user, const QString &column)
    {
        // A bound parameter can stand for a value but not for a column name, so the column is
        // pasted into the statement and the user name is bound. The column must come from the test
        // itself.
        return DataConnection
            .scalar(QStringLiteral("SELECT %1 FROM Users WHERE UserName = ?").arg(column), {user})
            .toInt();
    }

    QStringList leftovers() const
    {
        // Counts plain files alone. A folder with such a name, which one test puts in the way on
        // purpose, does not show up here.
        return QDir(dataFolder()).entryList({QStringLiteral("*.restoring")}, QDir::Files);
    }
};

// What only a data folder of SQLite files has: the server leg leaves out every suite named *InAFolder.
using RestoreArchiveInAFolder = RestoreArchiveTest;

TEST_F(RestoreArchiveInAFolder, BringsBackExactlyWhatWasBackedUp)
{
    // Taken before anything is changed, this is the state the restore has to reproduce.
    const auto backedUp = everyFile();
    backUp();
    changeEverything();
    // Without this guard the test could pass with a restore that does nothing: if the change left
    // the files as they were, the comparison at the end would hold anyway.
    ASSERT_NE(everyFile(), backedUp);

    const RestoreResult result = Restore_Backup_Archive(backupPath(), restoreFolder());
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    EXPECT_EQ(result.restored.size(), 6);
    expectFilesAre(backedUp);

    // The restore has to hand the shared connection back open, on the new content. The count of 2
    // for number 1 is read through that connection and not through a fresh one, so a connection
    // still showing the old content would be noticed.
    ASSERT_TRUE(DataConnection.isOpen());
    EXPECT_EQ(DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number = ?"), {1})
                  .toInt(),
              2)
        << "the shared connection reads the restored file";
    // A finished restore leaves neither its unpacking folder nor a copy beside a data file.
    EXPECT_FALSE(platform::files::exists(restoreFolder()));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(RestoreArchiveInAFolder, TheManagerComesBackWithNoTaskAndNotLoggedInOthersAsTheyWere)
{
    // These values go into the backup, so the zeros expected for the manager at the end cannot
    // come from the archive. They show that the restore resets that one row.
    DataConnection.execute(QStringLiteral("UPDATE Users SET Process = ?, Active = ? WHERE UserName = ?"),
                           {8, true, kManagerUser});
    DataConnection.execute(QStringLiteral("UPDATE Users SET Active = ? WHERE UserName = ?"),
                           {true, QStringLiteral("ANN")});
    backUp();
    // With everyone inactive in the live file, ANN's 1 after the restore can only have come from
    // the backup, where she was active. The manager's Process is still 8 in the live file as well,
    // so its 0 is found in neither source and must be written by the restore.
    DataConnection.execute(QStringLiteral("UPDATE Users SET Active = ?"), {false});

    ASSERT_TRUE(Restore_Backup_Archive(backupPath(), restoreFolder()).ok());
    EXPECT_EQ(userInt(kManagerUser, QStringLiteral("Process")), 0);
    EXPECT_EQ(userInt(kManagerUser, QStringLiteral("Active")), 0);
    EXPECT_EQ(userInt(QStringLiteral("ANN"), QStringLiteral("Active")), 1);
}

TEST_F(RestoreArchiveInAFolder, RefusesWhatIsNoWholeSafeBackupAndTouchesNothing)
{
    backUp();
    // Genuine files are the raw material for the cases, so each crafted archive differs from a
    // good one in the single respect its name gives.
    const QMap<QString, QByteArray> good = backedUpFiles();
    changeEverything();
    const auto current = everyFile();
    // This path is both the name of a member in one case and the place searched for after every
    // case. Its last part is "abs-x", so it does not match the plain "x" that the walk over the
    // folders looks for.
    const QString outside = outputRoot() + QStringLiteral("/abs-x");
    const QString goodZip = backupPath();
    const QString crafted = outputRoot() + QStringLiteral("/crafted.zip");
    // The main file and the archive file are enough for a restore, as the test with two.zip shows.
    // A case that adds one more member to this pair is therefore refused for that member and not
    // because something is lacking.
    const Members mainAndArchive = {{datafiles::kMainFile, good.value(datafiles::kMainFile)},
                                    {datafiles::kArchiveFile, good.value(datafiles::kArchiveFile)}};

    // Each case holds a function instead of a finished file, since they all write to the same
    // crafted path. It runs in the loop, just before the restore that uses it. The outcomes fall
    // in two groups: Unreadable where the zip or a member's name is at fault, NotValidBackup where
    // the zip opens but the files in it do not make a backup.
    const struct
    {
        const char *name;
        std::function<void()> make;
        RestoreOutcome outcome;
    } cases[] = {
        {"a member climbing out of the folder",
         [&] {
             // The list is const, so it is copied before the member is appended; the other cases
             // still see just the two files. The name climbs two folders up from wherever it would
             // be unpacked.
             writeRawArchive(crafted, Members(mainAndArchive)
                                          << qMakePair(QStringLiteral("../../x"), QByteArray("evil")));
         },
         RestoreOutcome::Unreadable},
        {"a member with an absolute path",
         [&] { writeRawArchive(crafted, Members(mainAndArchive) << qMakePair(outside, QByteArray("evil"))); },
         RestoreOutcome::Unreadable},
        {"a data file stored under a folder",
         [&] {
             // The content is that of a good main file and only the name is off. Cutting the path
             // down to its last part would make this archive pass, and the expected refusal rules
             // that out.
             writeRawArchive(
                 crafted, {{QStringLiteral("sub/") + datafiles::kMainFile, good.value(datafiles::kMainFile)},
                           {datafiles::kArchiveFile, good.value(datafiles::kArchiveFile)}});
         },
         RestoreOutcome::Unreadable},
        {"a truncated archive",
         [&] {
             // A zip keeps its directory of members at the end, so the first half still begins
             // like an archive but has lost the list needed to read it.
             const QByteArray whole = platform::files::readFile(goodZip);
             platform::files::writeFileReplacing(crafted, whole.left(whole.size() / 2));
         },
         RestoreOutcome::Unreadable},
        {"a file that is no zip", [&] { platform::files::writeFileReplacing(crafted, "PK not really"); },
         RestoreOutcome::Unreadable},
        {"only the main file",
         [&] {
             writeRawArchive(crafted, {{datafiles::kMainFile, good.value(datafiles::kMainFile)}});
         },
         RestoreOutcome::NotValidBackup},
        {"a main file that is text",
         [&] {
             // The zip itself is in order here, so the refusal has to come from looking into the
             // file, not from its name or from unpacking it.
             writeRawArchive(crafted, {{datafiles::kMainFile, QByteArray("not a database\r\n")},
                                       {datafiles::kArchiveFile, good.value(datafiles::kArchiveFile)}});
         },
         RestoreOutcome::NotValidBackup},
        {"a main file in the archive file's place",
         [&] {
             // Both members are sound databases of this system. What is wrong is the kind of
             // database under the archive file's name, so a check that the file opens as SQLite
             // would not be enough.
             writeRawArchive(crafted, {{datafiles::kMainFile, good.value(datafiles::kMainFile)},
                                       {datafiles::kArchiveFile, good.value(datafiles::kMainFile)}});
         },
         RestoreOutcome::NotValidBackup},
        {"an earlier year that is neither a data file nor a placeholder",
         [&] {
             // The length is given because the second byte is zero: built from the bare literal,
             // the array would end there and hold one byte. The 7 counts three escaped bytes and
             // the four letters of "junk".
             writeRawArchive(crafted, Members(mainAndArchive) << qMakePair(
                                          datafiles::kLastYearFile, QByteArray("\x01\x00\x02junk", 7)));
         },
         RestoreOutcome::NotValidBackup},
        {"a damaged main file",
         [&] {
             // Cuts the last 4096 bytes and leaves the start alone, so the file still begins like
             // a good database. A look at its first bytes would accept it.
             QByteArray main = good.value(datafiles::kMainFile);
             main.truncate(main.size() - 4096);
             writeRawArchive(crafted, {{datafiles::kMainFile, main},
                                       {datafiles::kArchiveFile, good.value(datafiles::kArchiveFile)}});
         },
         RestoreOutcome::NotValidBackup},
    };
    // The live files are never reset between cases. Each case relies on the one before having left
    // them alone, and each is compared with the same snapshot, so a change made by one refusal
    // would show in the later ones too.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const RestoreResult result = Restore_Backup_Archive(crafted, restoreFolder());
        EXPECT_EQ(result.outcome, c.outcome) << result.message.toStdString();
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_TRUE(result.restored.isEmpty());
        expectFilesAre(current);
        EXPECT_TRUE(DataConnection.isOpen());
        EXPECT_FALSE(platform::files::exists(restoreFolder()));
        EXPECT_TRUE(leftovers().isEmpty());
        EXPECT_FALSE(platform::files::exists(outside));
        // The search starts one level above the output root, because a member that climbs out of
        // the unpacking folder could land beside the root and not under it. Hidden files and all
        // subfolders are included.
        QDirIterator all(QDir(outputRoot()).absolutePath() + QStringLiteral("/.."),
                         QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        // The iterator moves on once per turn, inside the comparison; filePath in the message then
        // names the entry just visited.
        while (all.hasNext())
            EXPECT_NE(QFileInfo(all.next()).fileName(), QStringLiteral("x")) << all.filePath().toStdString();
    }
}

// The six files as bytes, with the shared connection closed so nothing of them waits in a WAL.
QMap<QString, QByteArray> bytesOfTheDataFiles(const QString &folder)
{
    // With its last connection closed, SQLite moves the contents of the WAL into the database and
    // deletes the WAL. Read with the connection open, the main file could lack recent writes, and
    // two equal states could differ in bytes. The check for "-wal" in the loop confirms that this
    // has happened.
    DataConnection.close();
    QMap<QString, QByteArray> bytes;
    for (const QString &name : datafiles::kBackupFiles) {
        // The folder and the name are joined without a separator, so the folder passed in has to
        // end with one.
        bytes.insert(name, platform::files::readFile(folder + name));
        EXPECT_FALSE(platform::files::exists(folder + name + QStringLiteral("-wal"))) << name.toStdString();
    }
    // The restore and the tests' own checks use the shared connection, so it is opened again
    // before returning.
    Open_Data_Connection();
    return bytes;
}

// A copy of a good file changed by one statement.
QByteArray changedCopy(const QString &scratch, const QByteArray &good, const QStringList &sql)
{
    platform::files::writeFileReplacing(scratch, good);
    {
        // The block ends the connection before the file is read back. Reading while it was open
        // could miss statements that are not yet in the file itself.
        platform::db::Connection c;
        c.open(scratch);
        for (const QString &statement : sql)
            c.execute(statement);
    }
    const QByteArray bytes = platform::files::readFile(scratch);
    // Removes the scratch file so that no changed database stays in the output folder between
    // cases; the next call writes the good bytes afresh.
    platform::files::removeFile(scratch);
    return bytes;
}

// Every refusal comes before the first byte of a data file is touched, and says why.
TEST_F(RestoreArchiveInAFolder, HostileArchivesLeaveTheDataFilesByteForByteAndSayWhy)
{
    backUp();
    const QMap<QString, QByteArray> good = backedUpFiles();
    changeEverything();
    const QString scratch = outputRoot() + QStringLiteral("/scratch.db");
    const QString crafted = outputRoot() + QStringLiteral("/hostile.zip");
    const QByteArray goodMain = good.value(datafiles::kMainFile);
    const QByteArray goodArchive = good.value(datafiles::kArchiveFile);
    // Pairs a given main file with the untouched archive file, so that a refusal can be laid to
    // the main file alone. The case that alters the archive file writes its own zip.
    const auto withMain = [&](const QByteArray &main) {
        writeRawArchive(crafted, {{datafiles::kMainFile, main}, {datafiles::kArchiveFile, goodArchive}});
    };
    // Free space in KB, 1,099,511,627,776 of them, so that space plays no part in the other
    // refusals. The tight figure below it is the size of both files in KB plus 5100: files of
    // 1,048,576 bytes together would give 1024 + 5100 = 6124 KB, enough for one set of files but
    // not for the second copy.
    const qint64 plenty = qint64(1) << 40;
    // Unpacked into the restore folder and copied beside the targets, on one disk here.
    const qint64 onceOver = (goodMain.size() + goodArchive.size()) / 1024 + 5000 + 100;

    // Beside the outcome, each case states a piece of the message. Many of them share the outcome
    // NotValidBackup, and without the text a case could pass by being refused for some other
    // reason.
    const struct
    {
        const char *name;
        std::function<void()> make;
        qint64 freeKB;
        RestoreOutcome outcome;
        QString says;
    } cases[] = {
        {"a table without a column the program reads",
         [&] {
             withMain(changedCopy(scratch, goodMain,
                                  {QStringLiteral("ALTER TABLE Transactions DROP COLUMN Details")}));
         },
         plenty, RestoreOutcome::NotValidBackup,
         QStringLiteral("its table Transactions has no column Details")},
        {"an archive file without a column",
         [&] {
             // Drops a column from the archive file while the main file stays good, which shows
             // that the second database has its columns checked as well.
             writeRawArchive(
                 crafted,
                 {{datafiles::kMainFile, goodMain},
                  {datafiles::kArchiveFile,
                   changedCopy(scratch, goodArchive,
                               {QStringLiteral("ALTER TABLE ArchiveMatters DROP COLUMN Description")})}});
         },
         plenty, RestoreOutcome::NotValidBackup,
         QStringLiteral("its table ArchiveMatters has no column Description")},
        {"a trigger on Users",
         [&] {
             withMain(
                 changedCopy(scratch, goodMain,
                             {QStringLiteral("CREATE TRIGGER Wipe AFTER UPDATE ON Users BEGIN DELETE FROM "
                                             "Transactions; END")}));
         },
         plenty, RestoreOutcome::NotValidBackup, QStringLiteral("the trigger Wipe on Users")},
        {"a table's own numbering at its largest value",
         [&] {
             // SQLite keeps a row in sqlite_sequence for a table once something has been inserted
             // into it, so the insert comes first; without such a row the UPDATE would match
             // nothing and change nothing. At 9223372036854775807, the largest 64-bit integer, the
             // next insert that needs a new number fails.
             withMain(
                 changedCopy(scratch, goodMain,
                             {QStringLiteral("INSERT INTO Cheques (IDNumber, Payee) VALUES (5, 'P')"),
                              QStringLiteral("UPDATE sqlite_sequence SET seq = 9223372036854775807 WHERE "
                                             "name = 'Cheques'")}));
         },
         plenty, RestoreOutcome::NotValidBackup,
         QStringLiteral("the numbering of its table Cheques stands at its largest value")},
        {"a table's own numbering one below its largest value",
         [&] {
             // One further insert would still work, taking 9223372036854775807, and the one after
             // it would fail. A test for the largest value alone would let this file through.
             withMain(
                 changedCopy(scratch, goodMain,
                             {QStringLiteral("INSERT INTO Cheques (IDNumber, Payee) VALUES (5, 'P')"),
                              QStringLiteral("UPDATE sqlite_sequence SET seq = 9223372036854775806 WHERE "
                                             "name = 'Cheques'")}));
         },
         plenty, RestoreOutcome::NotValidBackup,
         QStringLiteral("the numbering of its table Cheques stands at 9223372036854775806, so near its "
                        "largest value")},
        {"a table's own numbering far above its highest row",
         [&] {
             // This number is nowhere near the 64-bit limit, so the refusal must rest on the gap
             // to the highest row: 2147483654 against 5. The inserted row fixes that 5, which the
             // expected message quotes.
             withMain(changedCopy(scratch, goodMain,
                                  {QStringLiteral("INSERT INTO Cheques (IDNumber, Payee) VALUES (5, 'P')"),
                                   QStringLiteral("UPDATE sqlite_sequence SET seq = 2147483654 WHERE "
                                                  "name = 'Cheques'")}));
         },
         plenty, RestoreOutcome::NotValidBackup,
         QStringLiteral("the numbering of its table Cheques stands at 2147483654, far above its highest row "
                        "(5)")},
        {"Users as a view",
         [&] {
             // A SELECT from Users still works after these two statements, so trying to read it
             // would not reveal the change. The kind of object in the catalogue does.
             withMain(changedCopy(scratch, goodMain,
                                  {QStringLiteral("ALTER TABLE Users RENAME TO RealUsers"),
                                   QStringLiteral("CREATE VIEW Users AS SELECT * FROM RealUsers")}));
         },
         plenty, RestoreOutcome::NotValidBackup, QStringLiteral("it has no table Users")},
        {"a member that unpacks to far more than it packs",
         [&] { withMain(QByteArray(64 * 1024 * 1024, '\0')); }, plenty, RestoreOutcome::NotValidBackup,
         QStringLiteral("would unpack to 65536 KB")},
        {"room for the files once, not twice over", [&] { withMain(goodMain); }, onceOver,
         RestoreOutcome::NotEnoughSpace, QStringLiteral("not enough free disk space")},
        {"no archive at all", [&] { platform::files::removeFile(crafted); }, plenty,
         RestoreOutcome::Unreadable, crafted},
        {"a file that is no zip", [&] { platform::files::writeFileReplacing(crafted, "PK not really"); },
         plenty, RestoreOutcome::Unreadable, crafted},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // Taken anew for each case, and it also closes and reopens the shared connection, so every
        // restore begins with that connection open and no writes waiting in a WAL.
        const QMap<QString, QByteArray> before = bytesOfTheDataFiles(dataFolder());
        RestoreSeams seams;
        // The same figure is given for whatever path is asked about, so the restore folder and the
        // data folder look as if they had that much room each, on the one disk.
        seams.freeSpaceKB = [&](const QString &) { return c.freeKB; };
        // Fails the test if the restore gets as far as this hook. Unchanged bytes at the end would
        // not show that by themselves, since files could have been replaced and put back.
        seams.beforeReplace = [] { ADD_FAILURE() << "refused only once ready to replace"; };
        const RestoreResult result = Restore_Backup_Archive(crafted, restoreFolder(), seams);
        EXPECT_EQ(result.outcome, c.outcome) << result.message.toStdString();
        // For the large member the expected figure follows from its size: 64 * 1024 * 1024 bytes
        // divided by 1024 is 65536 KB. The last two cases expect the path of the archive in the
        // message.
        EXPECT_TRUE(result.message.contains(c.says)) << result.message.toStdString();
        EXPECT_TRUE(result.restored.isEmpty());
        // Has to come before the byte comparison at the end of the loop, which closes and reopens
        // the connection and would hide one that the restore left closed.
        EXPECT_TRUE(DataConnection.isOpen());
        EXPECT_FALSE(platform::files::exists(restoreFolder()));
        EXPECT_TRUE(leftovers().isEmpty());
        // Compared inside EXPECT_TRUE so that a mismatch does not print whole database files, as
        // EXPECT_EQ would.
        EXPECT_TRUE(bytesOfTheDataFiles(dataFolder()) == before) << "a data file changed";
    }
}

// A statement list that rewrites one object's statement in the file's catalogue, as a crafting tool does
// (the rows stay as they are stored).
QStringList rewritten(const QString &object, const QString &from, const QString &to)
{
    // SQLite refuses an UPDATE of sqlite_master until writable_schema is on, and the setting
    // belongs to the connection, so both statements must run on the same one. If the text to
    // replace is not found, the statement is left as it was and no error is raised; callers have
    // to check the effect. The texts are pasted between single quotes and must not contain any
    // themselves.
    return {QStringLiteral("PRAGMA writable_schema = ON"),
            QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, '%1', '%2') WHERE name = '%3'")
                .arg(from, to, object)};
}

// A backup whose schema is not the program's own is refused whole, before anything is written, for what
// it would do with every later write: a main file or an archive file alike.
TEST_F(RestoreArchiveInAFolder, ABackupOfAnyOtherSchemaThanTheProgramsOwnIsRefused)
{
    backUp();
    const QMap<QString, QByteArray> good = backedUpFiles();
    changeEverything();
    const QString scratch = outputRoot() + QStringLiteral("/scratch.db");
    const QString crafted = outputRoot() + QStringLiteral("/crafted.zip");
    const QString main = datafiles::kMainFile;
    const QString archive = datafiles::kArchiveFile;

    // Each case changes one file, main or archive, and names the words expected in the refusal.
    // Checks, foreign keys and the conflict clause are put in by editing the stored statement, the
    // rest by ordinary statements. The conflict clause matters because, with UNIQUE ON CONFLICT
    // REPLACE, inserting a user name that exists deletes the old row instead of failing.
    const struct
    {
        const char *name;
        QString file;
        QStringList sql;
        QString says;
    } cases[] = {
        {"a check that refuses every posting numbered 50 or more", main,
         rewritten(QStringLiteral("Transactions"), QStringLiteral("PRIMARY KEY (Number, SubNumber)"),
                   QStringLiteral("PRIMARY KEY (Number, SubNumber), CHECK (Number < 50)")),
         QStringLiteral("its table Transactions holds a check the program does not make")},
        {"a column check", main,
         rewritten(QStringLiteral("Transactions"), QStringLiteral("Net INTEGER DEFAULT 0"),
                   QStringLiteral("Net INTEGER DEFAULT 0 CHECK (Net < 100000000000000)")),
         QStringLiteral("its table Transactions holds a check the program does not make")},
        {"a foreign key that deletes transactions with a user", main,
         rewritten(
             QStringLiteral("Transactions"), QStringLiteral("Reference TEXT COLLATE NOCASE"),
             QStringLiteral("Reference TEXT COLLATE NOCASE REFERENCES Users (UserName) ON DELETE CASCADE")),
         QStringLiteral("its table Transactions holds a foreign key the program does not make")},
        {"a conflict clause that replaces the manager's row", main,
         rewritten(QStringLiteral("Users"), QStringLiteral("NOT NULL UNIQUE"),
                   QStringLiteral("NOT NULL UNIQUE ON CONFLICT REPLACE")),
         QStringLiteral("its table Users does not define the column UserName as the program does")},
        {"a virtual table",
         main,
         {QStringLiteral("CREATE VIRTUAL TABLE Notes USING fts5(Body)")},
         QStringLiteral("it holds the virtual table Notes")},
        {"a view",
         main,
         {QStringLiteral("CREATE VIEW Everyone AS SELECT * FROM Users")},
         QStringLiteral("it holds the view Everyone")},
        {"a trigger",
         main,
         {QStringLiteral("CREATE TRIGGER Wipe AFTER INSERT ON Transactions BEGIN DELETE FROM Nominal; END")},
         QStringLiteral("the trigger Wipe on Transactions")},
        {"an extra table",
         main,
         {QStringLiteral("CREATE TABLE Extra (Anything TEXT)")},
         QStringLiteral("it holds the table Extra, which the program does not make")},
        {"an extra column",
         main,
         {QStringLiteral("ALTER TABLE Users ADD COLUMN Spare TEXT")},
         QStringLiteral("its table Users has the column Spare, which the program does not make")},
        {"a missing column",
         main,
         {QStringLiteral("ALTER TABLE Nominal DROP COLUMN Budget3")},
         QStringLiteral("its table Nominal has no column Budget3")},
        {"an extra index",
         main,
         {QStringLiteral("CREATE UNIQUE INDEX Transactions_Net ON Transactions (Net)")},
         QStringLiteral(
             "it holds the index Transactions_Net on Transactions, which the program does not make")},
        {"a missing index",
         main,
         {QStringLiteral("DROP INDEX Transactions_Date")},
         QStringLiteral("it has no index Transactions_Date on Transactions")},
        {"an index of the program's name made otherwise",
         main,
         {QStringLiteral("DROP INDEX Transactions_Date"),
          QStringLiteral("CREATE UNIQUE INDEX Transactions_Date ON Transactions (Net)")},
         QStringLiteral("its index Transactions_Date on Transactions is not made as the program makes it")},
        {"no MANAGER user",
         main,
         {QStringLiteral("DELETE FROM Users WHERE UserName = 'MANAGER'")},
         QStringLiteral("has no MANAGER user")},

        {"an archive check", archive,
         rewritten(QStringLiteral("ArchiveMatters"), QStringLiteral("SettleValue INTEGER DEFAULT 0"),
                   QStringLiteral("SettleValue INTEGER DEFAULT 0 CHECK (SettleValue < 100000000)")),
         QStringLiteral("its table ArchiveMatters holds a check the program does not make")},
        {"an archive foreign key with cascade", archive,
         rewritten(QStringLiteral("ArchiveMatters"), QStringLiteral("Fee_Earner TEXT COLLATE NOCASE"),
                   QStringLiteral("Fee_Earner TEXT COLLATE NOCASE REFERENCES ArchiveClients (Reference) ON "
                                  "DELETE CASCADE")),
         QStringLiteral("its table ArchiveMatters holds a foreign key the program does not make")},
        {"an archive virtual table",
         archive,
         {QStringLiteral("CREATE VIRTUAL TABLE Notes USING fts5(Body)")},
         QStringLiteral("it holds the virtual table Notes")},
        {"an archive view",
         archive,
         {QStringLiteral("CREATE VIEW Old AS SELECT * FROM ArchiveMatters")},
         QStringLiteral("it holds the view Old")},
        {"an archive trigger",
         archive,
         {QStringLiteral(
             "CREATE TRIGGER Wipe AFTER INSERT ON ArchiveMatters BEGIN DELETE FROM ArchiveTrans; END")},
         QStringLiteral("the trigger Wipe on ArchiveMatters")},
        {"an extra archive table",
         archive,
         {QStringLiteral("CREATE TABLE Extra (Anything TEXT)")},
         QStringLiteral("it holds the table Extra, which the program does not make")},
        {"an extra archive column",
         archive,
         {QStringLiteral("ALTER TABLE ArchiveTrans ADD COLUMN Spare TEXT")},
         QStringLiteral("its table ArchiveTrans has the column Spare, which the program does not make")},
        {"a missing archive column",
         archive,
         {QStringLiteral("ALTER TABLE ArchiveTime DROP COLUMN Units")},
         QStringLiteral("has no column Units")},
        {"an extra archive index",
         archive,
         {QStringLiteral("CREATE INDEX Odd ON ArchiveTrans (Matter)")},
         QStringLiteral("it holds the index Odd on ArchiveTrans, which the program does not make")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts again from the good files each time, so changes do not add up from case to case.
        // Inserting under an existing name then replaces that one file and leaves the other
        // members as they were backed up.
        QMap<QString, QByteArray> files = good;
        files.insert(c.file, changedCopy(scratch, good.value(c.file), c.sql));
        Members members;
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            members.push_back({it.key(), it.value()});
        writeRawArchive(crafted, members);
        const QMap<QString, QByteArray> before = bytesOfTheDataFiles(dataFolder());
        RestoreSeams seams;
        seams.beforeReplace = [] { ADD_FAILURE() << "refused only once ready to replace"; };
        const RestoreResult result = Restore_Backup_Archive(crafted, restoreFolder(), seams);
        EXPECT_EQ(result.outcome, RestoreOutcome::NotValidBackup) << result.message.toStdString();
        // The message must begin with the name of the altered file. Some main and archive cases,
        // such as the extra table, expect the same words after it, and this is what tells them
        // apart.
        EXPECT_TRUE(result.message.startsWith(c.file)) << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(c.says)) << result.message.toStdString();
        EXPECT_TRUE(result.restored.isEmpty());
        EXPECT_TRUE(DataConnection.isOpen());
        EXPECT_FALSE(platform::files::exists(restoreFolder()));
        EXPECT_TRUE(leftovers().isEmpty());
        EXPECT_TRUE(bytesOfTheDataFiles(dataFolder()) == before) << "a data file changed";
    }

    // The same backup untouched comes back.
    const RestoreResult result = Restore_Backup_Archive(backupPath(), restoreFolder());
    // The counterpart to the refusals: it shows that the files every case was built from are
    // acceptable, so the single change in each was what got it refused.
    EXPECT_TRUE(result.ok()) << result.message.toStdString();
}

// A backup made before the names were written unquoted holds "Number" and "Date" quoted in its DDL: it is
// the program's own schema all the same, and comes back.
TEST_F(RestoreArchiveInAFolder, ABackupWhoseDdlQuotesTheNamesComesBack)
{
    backUp();
    QMap<QString, QByteArray> files = backedUpFiles();
    changeEverything();
    const QString scratch = outputRoot() + QStringLiteral("/scratch.db");
    const QString crafted = outputRoot() + QStringLiteral("/crafted.zip");
    const QString transactions = QStringLiteral("Transactions");
    platform::files::writeFileReplacing(scratch, files.value(datafiles::kMainFile));
    {
        platform::db::Connection c;
        c.open(scratch);
        // The patterns depend on how the DDL text is laid out, line break and four spaces
        // included, because SQLite stores a CREATE statement's text much as it was written. A
        // change of layout in the program's DDL would leave a pattern without a match.
        const QStringList sql =
            rewritten(transactions, QStringLiteral("(\n    Date TEXT"),
                      QStringLiteral("(\n    \"Date\" TEXT")) +
            rewritten(transactions, QStringLiteral("    Number INTEGER"),
                      QStringLiteral("    \"Number\" INTEGER")) +
            rewritten(transactions, QStringLiteral("KEY (Number,"), QStringLiteral("KEY (\"Number\",")) +
            rewritten(QStringLiteral("Transactions_Date"), QStringLiteral("(Date)"),
                      QStringLiteral("(\"Date\")")) +
            rewritten(QStringLiteral("Transactions_Type"), QStringLiteral("Number)"),
                      QStringLiteral("\"Number\")"));
        for (const QString &statement : sql)
            c.execute(statement);
        // Gathers the statements of the table and of its indexes, since tbl_name names the table
        // for both. The indexes SQLite makes itself have no statement, and group_concat skips
        // them.
        const QString ddl = c.scalar(QStringLiteral("SELECT group_concat(sql, ' ') FROM sqlite_master WHERE "
                                                    "tbl_name = 'Transactions'"))
                                .toString();
        // Proves that the replacements took hold, as one without a match passes in silence and the
        // test would then restore ordinary DDL. "Number" is expected three times: the column, the
        // primary key and the index Transactions_Type. "Date" is expected twice: the column and
        // the index Transactions_Date.
        ASSERT_EQ(ddl.count(QStringLiteral("\"Number\"")), 3) << ddl.toStdString();
        ASSERT_EQ(ddl.count(QStringLiteral("\"Date\"")), 2) << ddl.toStdString();
    }
    files.insert(datafiles::kMainFile, platform::files::readFile(scratch));
    platform::files::removeFile(scratch);
    Members members;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        members.push_back({it.key(), it.value()});
    writeRawArchive(crafted, members);

    const RestoreResult result = Restore_Backup_Archive(crafted, restoreFolder());
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    EXPECT_EQ(DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number = ?"), {1})
                  .toInt(),
              2);
}

// A backup of an older program lacks what the start-up adds; it is brought up to date before it is
// checked, and comes back whole.
TEST_F(RestoreArchiveInAFolder, AnOlderBackupIsBroughtUpToDateBeforeItIsChecked)
{
    // The columns are dropped from the live file before the backup, so the archive lacks them too.
    // Unlike Details, whose absence gets a backup refused in an earlier test, these two are among
    // the columns an upgrade adds.
    DataConnection.execute(QStringLiteral("ALTER TABLE Users DROP COLUMN ComputerName"));
    DataConnection.execute(QStringLiteral("ALTER TABLE Transactions DROP COLUMN Edited"));
    backUp();
    changeEverything();

    const RestoreResult result = Restore_Backup_Archive(backupPath(), restoreFolder());
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    // Neither the backup nor the file it was made from had these columns, so finding them shows
    // that the upgrade's result, and not just the archived file, was put in place.
    EXPECT_TRUE(DataConnection.columnExists(QStringLiteral("Users"), QStringLiteral("ComputerName")));
    EXPECT_TRUE(DataConnection.columnExists(QStringLiteral("Transactions"), QStringLiteral("Edited")));
    EXPECT_EQ(DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number = ?"), {1})
                  .toInt(),
              2);
}

TEST_F(RestoreArchiveInAFolder, StaleFilesOfAnEarlierAttemptAreNeverRestored)
{
    backUp();
    const QMap<QString, QByteArray> good = backedUpFiles();
    const QString partial = outputRoot() + QStringLiteral("/two.zip");
    writeRawArchive(partial, {{datafiles::kMainFile, good.value(datafiles::kMainFile)},
                              {datafiles::kArchiveFile, good.value(datafiles::kArchiveFile)}});
    // Read before the change, while the last year's content further down is read after it: the
    // main file is to return to its backed-up state, and the file missing from the archive is to
    // keep its current one.
    const QStringList mainBackedUp = contentOf(mainDataFile());
    changeEverything();
    const QStringList lastYearNow = contentOf(dataFolder() + datafiles::kLastYearFile);
    // Left by an attempt that stopped half-way: a last year's file that is not this archive's.
    platform::files::makeFolder(restoreFolder());
    // A proper, empty data file is used because it would pass the checks on content. It can be
    // kept out only by clearing the folder or by going by the members of the archive.
    datafiles::createEmptyDataFile(restoreFolder() + datafiles::kLastYearFile, datafiles::FileKind::Main);

    const RestoreResult result = Restore_Backup_Archive(partial, restoreFolder());
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    // The list is compared whole, so a third file taken from the folder would fail here even if
    // its content happened to match.
    EXPECT_EQ(result.restored, (QStringList{datafiles::kMainFile, datafiles::kArchiveFile}));
    EXPECT_EQ(contentOf(mainDataFile()), mainBackedUp);
    EXPECT_EQ(contentOf(dataFolder() + datafiles::kLastYearFile), lastYearNow);
    EXPECT_FALSE(platform::files::exists(restoreFolder()));
}

// Nothing is written into a database until every file can be put in place: the copies of the files that
// are renamed in are made first, and every database's write lock is held.
TEST_F(RestoreArchiveInAFolder, AFileThatCannotBeCopiedInReplacesNone)
{
    backUp();
    changeEverything();
    const auto current = everyFile();
    // The outcome also selects the obstacle set up in the loop: Failed puts a folder in the way,
    // Locked holds a database lock.
    const struct
    {
        const char *name;
        RestoreOutcome outcome;
        QString says;
    } cases[] = {
        {"a placeholder's copy cannot be made", RestoreOutcome::Failed, QStringLiteral("not been changed")},
        {"the archive's write lock is not had", RestoreOutcome::Locked, QStringLiteral("not been changed")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString inTheWay = dataFolder() + datafiles::kYearBeforeLastFile + QStringLiteral(".restoring");
        std::optional<platform::db::Connection> holder;
        std::optional<platform::db::OpenSettings> saved;
        if (c.outcome == RestoreOutcome::Failed) {
            // A folder already has the name that the copy of this placeholder needs, so the file
            // cannot be created.
            platform::files::makeFolder(inTheWay);
        } else {
            // Held by another connection of this program, which the look for other programs leaves out.
            holder.emplace();
            holder->open(dataFolder() + datafiles::kArchiveFile);
            // Takes SQLite's write lock at once and keeps it, though nothing is written. The
            // restore can then still read the archive file but cannot get the lock for itself.
            holder->beginImmediate();
            // The settings are shared by the whole test program, so they are kept to be put back.
            // The shorter wait of 200 ms lets the attempt on the held lock give up quickly.
            saved = platform::db::openSettings();
            platform::db::OpenSettings quick = *saved;
            quick.busyWaitMs = 200;
            platform::db::setOpenSettings(quick);
        }

        const RestoreResult result = Restore_Backup_Archive(backupPath(), restoreFolder());
        if (saved)
            platform::db::setOpenSettings(*saved);
        // The obstacles are cleared before the checks, so that the files are compared without a
        // lock held on one of them and the next case starts without the last one's obstacle.
        holder.reset();
        QDir(inTheWay).removeRecursively();
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_TRUE(result.message.contains(c.says)) << result.message.toStdString();
        EXPECT_TRUE(result.restored.isEmpty());
        expectFilesAre(current);
        EXPECT_TRUE(DataConnection.isOpen());
        EXPECT_TRUE(leftovers().isEmpty());
        EXPECT_FALSE(platform::files::exists(restoreFolder()));
    }
}

// A file renamed in is put in place after the unit has committed: one that could not be is left beside its
// target with the restore's marker, and the next start puts it in place.
TEST_F(RestoreArchiveInAFolder, ACopyNotYetRenamedInIsPutInPlaceByTheNextStart)
{
    const auto backedUp = everyFile();
    backUp();
    changeEverything();
    const QString yearBeforeLast = dataFolder() + datafiles::kYearBeforeLastFile;
    // Gives the live placeholder content that is not in the backup. It can then be seen both that
    // the stopped restore left it alone and that the later completion replaced it.
    platform::files::writeFileReplacing(yearBeforeLast, QByteArrayLiteral("changed since"));
    const QString marker = dataFolder() + datafiles::kRestoreMarkerFile;

    RestoreSeams seams;
    // Every placeholder copied beside its target: the unit is next, then the first rename.
    seams.atFileStep = [&] {
        // The hook acts only when three copies exist, so the steps that make them pass
        // undisturbed. The exception stands for a rename that fails after the databases have been
        // written.
        if (leftovers().size() == 3)
            throw std::runtime_error("the rename is stopped");
    };
    const RestoreResult result = Restore_Backup_Archive(backupPath(), restoreFolder(), seams);
    EXPECT_EQ(result.outcome, RestoreOutcome::Failed);
    EXPECT_TRUE(result.message.contains(QStringLiteral("The program puts it in place when it next starts.")))
        << result.message.toStdString();
    // Half-way, the databases already hold the backup's content while the year before last still
    // has its own. Going back is no longer possible at this point, which is why the outcome is
    // Failed and yet the message promises completion.
    const auto halfway = everyFile();
    for (const QString &name : {datafiles::kMainFile, datafiles::kArchiveFile, datafiles::kLastYearFile})
        EXPECT_EQ(halfway.value(name), backedUp.value(name)) << name.toStdString();
    EXPECT_EQ(platform::files::readFile(yearBeforeLast), QByteArrayLiteral("changed since"));
    EXPECT_EQ(leftovers().size(), 3);
    // The copies alone are not enough: the marker has to remain as well for the next start to
    // complete the restore. It goes once the copies are in place, as the end of the test checks.
    EXPECT_TRUE(platform::files::exists(marker));

    // Mimics a fresh start, in which the interrupted restore is completed before the data
    // connection is opened.
    DataConnection.close();
    EXPECT_TRUE(Complete_Interrupted_Restore());
    Open_Data_Connection();
    expectFilesAre(backedUp);
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_FALSE(platform::files::exists(marker));
}

TEST_F(RestoreArchiveInAFolder, AnOldGenerationFileGetsTheLaterTablesAndColumnsACurrentOneNothing)
{
    const QStringList current = contentOf(mainDataFile());
    // The upgrade works on the file behind the shared connection. Run on a current file, it must
    // leave the content as it was.
    Upgrade_Restored_File();
    EXPECT_EQ(contentOf(mainDataFile()), current);

    for (const QString &table : {QStringLiteral("InvoiceDetail"), QStringLiteral("InvoiceHeader"),
                                 QStringLiteral("InvoiceDefaults"), QStringLiteral("Messages")})
        DataConnection.execute(QStringLiteral("DROP TABLE %1").arg(table));
    const QVector<QPair<QString, QString>> columns = {
        {QStringLiteral("Batch_Details"), QStringLiteral("SuppCode")},
        {QStringLiteral("MatterTrans"), QStringLiteral("SuppCode")},
        {QStringLiteral("Transactions"), QStringLiteral("Edited")},
        {QStringLiteral("Users"), QStringLiteral("NumMessages")},
        {QStringLiteral("SystemSettings"), QStringLiteral("OBalDate")},
        {QStringLiteral("SystemSettings"), QStringLiteral("ChequeType")}};
    // SQLite refuses to drop a column that an index uses, so this index has to go before the loop
    // reaches MatterTrans.SuppCode.
    DataConnection.execute(QStringLiteral("DROP INDEX MatterTrans_SuppCode"));
    for (const auto &[table, column] : columns)
        DataConnection.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column));

    Upgrade_Restored_File();
    for (const auto &[table, column] : columns)
        EXPECT_TRUE(DataConnection.columnExists(table, column))
            << table.toStdString() << "." << column.toStdString();
    // InvoiceDefaults is left out of this list because the query that follows reads it, which
    // needs the table to exist and to hold its row.
    for (const QString &table :
         {QStringLiteral("InvoiceDetail"), QStringLiteral("InvoiceHeader"), QStringLiteral("Messages")})
        EXPECT_TRUE(DataConnection.tableExists(table)) << table.toStdString();
    auto rs = DataConnection.query(QStringLiteral("SELECT Header, CNHeader, Footer FROM InvoiceDefaults"));
    // Making the table again is not enough: the upgrade also has to fill in one row of default
    // texts. The assertion is fatal because the reads below it need that row.
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("Header")), QStringLiteral("***** Invoice *****"));
    EXPECT_EQ(rs.text(QStringLiteral("CNHeader")), QStringLiteral("***** Credit Note *****"));

    // A second run finds the table and its row in place. The count would be 2 if the defaults were
    // inserted without looking first.
    Upgrade_Restored_File();
    EXPECT_EQ(DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceDefaults")).toInt(), 1)
        << "a table with its row keeps it";
}

} // namespace
