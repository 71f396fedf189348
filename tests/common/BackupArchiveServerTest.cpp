// A practice on a database server backs up into the same zip of SQLite files a folder's does, and such a
// zip restores onto a server: so a practice moves from a server into a folder and back, table for table.
// These need the test server (TOLVANE_TEST_SERVER) whichever leg runs them.
#include "DataConnectionFixture.h"

#include "common/BackupArchive.h"
#include "common/MultiUserGuards.h"
#include "common/RestoreArchive.h"
#include "common/StartUp.h"
#include "datafiles/FileNames.h"
#include "datafiles/InitialData.h"
#include "datafiles/Locations.h"
#include "datafiles/Schema.h"
#include "datafiles/UpgradeSteps.h"
#include "platform/crypto/Password.h"
#include "platform/db/Catalog.h"
#include "platform/db/DataContent.h"
#include "platform/db/TransactionGuard.h"
#include "platform/files/FileOps.h"
#include "platform/os/Clock.h"
#include "platform/zip/Zip.h"
#include "support/PeerWorkstation.h"
#include "support/TestServer.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>

using namespace common;
using platform::db::Connection;

namespace {

// A database of the test server made for one test and dropped after it.
class ServerDatabase
{
public:
    // The process number in the name keeps two test runs on one server apart, and the suffix keeps
    // apart the databases of one run: process 4242 with suffix first gives a name ending in
    // _4242_first. The name goes into the SQL unquoted, which PostgreSQL folds to lower case,
    // while place() uses it as it stands, so a suffix must be plain lower-case letters, digits or
    // underscores.
    explicit ServerDatabase(const QString &suffix)
        : name_(QStringLiteral("tolvane_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(suffix))
    {
        // An earlier run that broke off may have left a database under the same process number,
        // and CREATE DATABASE fails on a name already taken. FORCE ends sessions still connected
        // to it, which would otherwise block the drop.
        admin().execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
        // PostgreSQL lets a new database differ in encoding and collation from its template only
        // when that is template0. Collation C sorts text by its bytes, so the ORDER BY in
        // everySchemaOf gives the same order whatever the server's locale.
        admin().execute(
            QStringLiteral(
                "CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
                .arg(name_));
    }
    ~ServerDatabase()
    {
        // A destructor that lets an exception out ends the whole program, so a failed drop is
        // swallowed here. A test that stops early at an ASSERT may still have DataConnection open
        // on this database, which is why the drop is forced.
        try {
            admin().execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
        } catch (const platform::db::DbError &) {
            // The cluster goes with the test run anyway.
        }
    }
    // The object owns the database by its name, so the destructor of a copy would drop it while
    // the first object was still in use.
    ServerDatabase(const ServerDatabase &) = delete;
    ServerDatabase &operator=(const ServerDatabase &) = delete;

    // The data setting that names it: the test server's address with this database in its path.
    QString place() const { return testsupport::testServerAddressOf(name_); }

private:
    // One connection serves every ServerDatabase and is opened on first use. It goes to the test
    // server's own address and not to a database made here, because PostgreSQL will not drop the
    // database a session is connected to.
    static Connection &admin()
    {
        static std::unique_ptr<Connection> conn;
        if (!conn) {
            conn = std::make_unique<Connection>();
            conn->open(testsupport::testServerAddress());
        }
        return *conn;
    }

    QString name_;
};

// The type stands before the value so that a number that came back as text shows as a difference:
// text 1 is QString:1, an integer 1 has another prefix. A null gives <null> and an empty text
// gives QString: with nothing after it, so those two differ as well.
QString render(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString()
                                      : QStringLiteral("<null>");
}

// Every schema of the practice on a server: each table's columns and indexes, its rows in key order with
// their values' types, and the last number its numbered key gave.
QStringList everySchemaOf(const QString &place)
{
    // Each fact becomes one line of text, so that two states can be compared as plain lists and a
    // difference can be printed as it is.
    QStringList out;
    for (const QString &name : datafiles::kBackupFiles) {
        const QString location = datafiles::fileAt(place, name);
        // An absent file gets a line of its own instead of being passed over, so a schema that
        // appears or disappears changes the list.
        if (!platform::db::dataFileExists(location)) {
            out << name + QStringLiteral(" missing");
            continue;
        }
        Connection conn;
        conn.open(location);
        for (const QString &table : platform::db::tablesOf(conn)) {
            // The main file and last year's file are of the same kind and share table names, so
            // each line starts with file and table to show which one it belongs to.
            const QString at = name + QLatin1Char(' ') + table;
            QStringList key;
            QStringList every;
            for (const platform::db::ColumnDefinition &c : platform::db::columnDefinitionsOf(conn, table)) {
                out << at + QStringLiteral(" column %1 %2 %3 %4 %5")
                                .arg(c.name, c.type, QString::number(int(c.notNull)), render(c.defaultValue),
                                     QString::number(c.keyPosition));
                every << c.name;
                // A key position above zero marks a key column. The key is collected in column
                // order, which is enough because it serves only to sort the rows.
                if (c.keyPosition > 0)
                    key << c.name;
            }
            for (const platform::db::IndexDefinition &index : platform::db::indexesOf(conn, table))
                out << at + QStringLiteral(" index %1 %2 %3")
                                .arg(index.name, QString::number(int(index.unique)),
                                     index.keys.join(QLatin1Char(',')));
            // The rows need one definite order, since the lists are compared place by place. Key
            // columns come first and every column after them: columns A, B, C with key B give
            // ORDER BY B, A, B, C. A table without a key is sorted by all its columns, and rows
            // that tie even then are identical, so their order cannot show.
            const QStringList order = key.isEmpty() ? every : key + every;
            for (auto rs = conn.query(QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                                          .arg(table, order.join(QStringLiteral(", "))));
                 !rs.eof(); rs.moveNext()) {
                QStringList values;
                for (int i = 0; i < rs.columns().size(); ++i)
                    values << render(rs.value(i));
                out << at + QStringLiteral(" row ") + values.join(QStringLiteral(" | "));
            }
        }
        // The rows alone do not show where a counter stands: after the last row is deleted, the
        // counter is higher than the highest number left. The query takes the identity columns of
        // the current schema and asks each one's sequence for its last value, which is null while
        // the sequence has given no number and then shows as <null>. It reads PostgreSQL's own
        // catalogue, so this function works only for a place on a server.
        conn.forEachRow(
            QStringLiteral("SELECT c.relname, a.attname, pg_sequence_last_value(CAST(pg_get_serial_sequence("
                           "current_schema() || '.' || c.relname, a.attname) AS regclass)) FROM pg_attribute "
                           "a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = "
                           "c.relnamespace WHERE n.nspname = current_schema() AND a.attidentity <> '' ORDER "
                           "BY c.relname"),
            {}, [&](const QVector<QVariant> &row) {
                out << name + QStringLiteral(" counter %1.%2 %3")
                                  .arg(row.at(0).toString(), row.at(1).toString(), render(row.at(2)));
            });
    }
    return out;
}

// Each test makes its own ServerDatabase, fills it through makePracticeOn and compares
// everySchemaOf before and after. DataConnection and DataPath are shared with the code under test,
// so whoever moves the practice must close the one and set the other. The tests close
// DataConnection as their last step because the ServerDatabase is dropped when the test body ends,
// before the fixture is torn down.
class BackupArchiveServerTest : public DataConnectionFixture
{
protected:
    void SetUp() override
    {
        DataConnectionFixture::SetUp();
        // A skip inside SetUp also keeps the test body from running, so no ServerDatabase is
        // attempted without a server.
        if (!testsupport::haveTestServer())
            GTEST_SKIP() << "no test server (TOLVANE_TEST_SERVER)";
        platform::crypto::setPasswordLimits(platform::crypto::minimumPasswordLimits());
    }

    // A practice on the server: postings in the client, nominal, supplier and time ledgers, a bill, cheques
    // of which the last was deleted, an archived matter, and last year's file with a posting of its own.
    void makePracticeOn(const QString &place)
    {
        // The order matters: the old connection is closed before DataPath changes, and the files
        // are made before Open_Data_Connection, which is given no place of its own.
        DataConnection.close();
        DataPath = place;
        // Only these three files are made. The remaining names in kBackupFiles stay absent, give
        // missing lines in everySchemaOf and must not turn up in the backup's list of archived
        // files.
        datafiles::createEmptyDataFile(datafiles::fileAt(place, datafiles::kMainFile),
                                       datafiles::FileKind::Main);
        datafiles::createEmptyDataFile(datafiles::fileAt(place, datafiles::kArchiveFile),
                                       datafiles::FileKind::Archive);
        datafiles::createEmptyDataFile(datafiles::fileAt(place, datafiles::kLastYearFile),
                                       datafiles::FileKind::Main);
        Open_Data_Connection();
        {
            platform::db::TransactionGuard unit(DataConnection);
            datafiles::Init_New_Data(unit, QStringLiteral("SECRET1"), platform::os::today());
            unit.commit();
        }
        Set_Manager_Process(ManagerProcess::None);
        // The amount is far beyond 2147483647, so any 32-bit step on the way would change it, and
        // the dash and accented letters would show a wrong text encoding. The first test reads
        // this amount back after the restore into a folder.
        post(DataConnection, 1, QStringLiteral("Fees on account – café Ünïted"), 90000000001234);
        post(DataConnection, 2, QStringLiteral("Search fee"), -4500000);
        // These are values a copy could easily alter: a lower-case reference, a line break of two
        // characters, accented letters, and a memo that is NULL and must not come back as empty
        // text.
        DataConnection.execute(
            QStringLiteral("INSERT INTO Client_Details (Reference, Last_Name, Memo) VALUES "
                           "(?, ?, ?), (?, ?, NULL)"),
            {QStringLiteral("smi-001"), QStringLiteral("Smith"), QStringLiteral("line\r\nnext"),
             QStringLiteral("SMI_002"), QStringLiteral("Ó Súilleabháin")});
        // The figures agree with each other: 1000000 net and 135000 VAT make the 1135000
        // outstanding, which is also the amount of the bank line further down.
        DataConnection.execute(
            QStringLiteral("INSERT INTO Bills (MatterRef, BillNumber, CostsNet, CostsVat, "
                           "Outstanding, TransLink, SubLink) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("SMI001001"), 1, 1000000, 135000, 1135000, 1, 1});
        DataConnection.execute(QStringLiteral("INSERT INTO CreditorTrans (CreditorRef, TransLink, SubLink, "
                                              "DebitCredit, Allocated) VALUES (?, ?, ?, ?, ?)"),
                               {QStringLiteral("ACME01"), 2, 1, QStringLiteral("C"), -4500000});
        // The multiplier is 1.175 rounded to a float and widened again, about 1.17499995. A copy
        // that went through shortened text would turn it into 1.175 and show as a changed row.
        DataConnection.execute(QStringLiteral("INSERT INTO TimeTrans (MatterRef, TransLink, SubLink, "
                                              "DebitCredit, Units, FeeEarner, CostAmount, Multiplier) VALUES "
                                              "(?, ?, ?, ?, ?, ?, ?, ?)"),
                               {QStringLiteral("SMI001001"), 1, 2, QStringLiteral("D"), 6,
                                QStringLiteral("JB"), 750000, double(1.175f)});
        // The cheques take numbers 1 to 3 and the third is then deleted, so the counter stands at
        // 3 while the highest row is 2. Only a move that carries the counter itself keeps that
        // apart from a table that had two cheques.
        for (const char *payee : {"First", "Second", "Third"})
            DataConnection.execute(
                QStringLiteral("INSERT INTO Cheques (Payee, Amount, Date) VALUES (?, ?, ?)"),
                {QLatin1String(payee), 250000, QDate(2026, 6, 2)});
        DataConnection.execute(QStringLiteral("DELETE FROM Cheques WHERE Payee = ?"),
                               {QStringLiteral("Third")});
        DataConnection.execute(
            QStringLiteral("INSERT INTO BankRec (BankCode, Amount, Type, Date) VALUES (?, ?, "
                           "?, ?)"),
            {QStringLiteral("7650"), 1135000, QStringLiteral("R"), QDate(2026, 6, 3)});

        // An invoice document with its items, which refer to it.
        DataConnection.execute(
            QStringLiteral("INSERT INTO InvoiceHeader (Matter, BillNumber, DocType, Name) "
                           "VALUES (?, ?, ?, ?)"),
            {QStringLiteral("SMI001001"), 1, QStringLiteral("I"), QStringLiteral("Smith")});
        // The database gives the header its number, so it is read back for the items to refer to.
        // There is one header, so the query needs no condition.
        const QVariant header = DataConnection.scalar(QStringLiteral("SELECT EntryLink FROM InvoiceHeader"));
        for (int item = 1; item <= 2; ++item)
            DataConnection.execute(
                QStringLiteral("INSERT INTO InvoiceDetail (HeaderLink, ItemNumber, Details, "
                               "NetAmount) VALUES (?, ?, ?, ?)"),
                {header, item, QStringLiteral("Professional fees"), 500000 * item});
        // More matter lines than go in one statement of the copy.
        {
            // One transaction spares 450 separate commits. The links run from 100 to 549, clear of
            // the posted numbers 1 and 2, and OutNet differs on every row, from 1000700 to
            // 5493843, so an exchanged value shows as well as a lost row.
            platform::db::TransactionGuard unit(DataConnection);
            for (int link = 100; link < 550; ++link)
                DataConnection.execute(
                    QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, "
                                   "DebitCredit, OutNet) VALUES (?, ?, ?, ?, ?)"),
                    {QStringLiteral("SMI001001"), link, 1, QStringLiteral("D"), qint64(link) * 10007});
            unit.commit();
        }
        Connection archive;
        archive.open(datafiles::fileAt(place, datafiles::kArchiveFile));
        archive.execute(
            QStringLiteral("INSERT INTO ArchiveMatters (Reference, Number, Description, Office_Bal, "
                           "ArchiveDate) VALUES (?, ?, ?, ?, ?)"),
            {QStringLiteral("OLD001"), QStringLiteral("OLD001001"), QStringLiteral("Purchase"), -120000,
             QDate(2025, 12, 31)});
        // This is the only row in ArchiveTrans. The snapshot test relies on that: it expects a
        // count of one, and none with number 2.
        archive.execute(QStringLiteral("INSERT INTO ArchiveTrans (Matter, Date, Number, Details, Net, "
                                       "DebitCredit) VALUES (?, ?, ?, ?, ?, ?)"),
                        {QStringLiteral("OLD001001"), QDate(2025, 11, 30), 17, QStringLiteral("Completion"),
                         120000, QStringLiteral("C")});
        Connection lastYear;
        lastYear.open(datafiles::fileAt(place, datafiles::kLastYearFile));
        post(lastYear, 7, QStringLiteral("Last year's fee"), 9990000);
        // As a start of the program leaves it: a restore brings what it restores this far.
        ASSERT_TRUE(Upgrade_Data_Files());
        datafiles::Upgrade_Earlier_Year_Files(place);
    }

    // One transaction of two lines, its matter line and its nominal lines.
    static void post(Connection &conn, int number, const QString &details, qint64 net)
    {
        for (int sub = 1; sub <= 2; ++sub) {
            conn.execute(
                QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Net, Vat, Number, "
                               "SubNumber) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {QDate(2026, 6, 1), details, QStringLiteral("OD"), sub == 1 ? net : -net, 0, number, sub});
            conn.execute(QStringLiteral("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit, "
                                        "TransDate, TransNet, TransVat) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {sub == 1 ? QStringLiteral("7650") : QStringLiteral("8000"), number, sub,
                          sub == 1 ? QStringLiteral("D") : QStringLiteral("C"), QDate(2026, 6, 1),
                          sub == 1 ? net : -net, 0});
        }
        conn.execute(QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit, "
                                    "TransDate) VALUES (?, ?, ?, ?, ?)"),
                     {QStringLiteral("SMI001001"), number, 1, QStringLiteral("D"), QDate(2026, 6, 1)});
    }

    QString backupPath(const QString &name) const
    {
        platform::files::makeFolder(outputRoot());
        return outputRoot() + QLatin1Char('/') + name;
    }

    void restoreInto(const QString &place, const QString &archive)
    {
        // Restore_Backup_Archive is told the zip and a working folder but not the destination,
        // which is DataPath, so that must be set first. The tests use DataConnection straight
        // afterwards, so a successful restore has to leave it open on the new place.
        DataConnection.close();
        DataPath = place;
        const RestoreResult restored = Restore_Backup_Archive(archive, Restore_Folder());
        ASSERT_TRUE(restored.ok()) << restored.message.toStdString();
        // A restore can succeed and still have something to report, so an empty message is
        // required besides ok().
        EXPECT_EQ(restored.message, QString());
    }
};

// The practice goes from the first server database to a zip, into the data folder, to a second zip
// and onto an empty second database. The listing taken at the start is then compared with the one
// at the end, so a loss at either crossing shows.
TEST_F(BackupArchiveServerTest, APracticeMovesFromTheServerIntoAFolderAndOntoAnotherServerWhole)
{
    const ServerDatabase first(QStringLiteral("first"));
    const ServerDatabase second(QStringLiteral("second"));
    // An ASSERT inside a helper ends only the helper. This wrapper ends the test too, which would
    // otherwise go on with a half-made practice.
    ASSERT_NO_FATAL_FAILURE(makePracticeOn(first.place()));
    const QStringList made = everySchemaOf(first.place());
    // This proves that the listing really holds rows. Were everySchemaOf to list none, the
    // comparison at the end would pass without having compared any data.
    ASSERT_TRUE(std::any_of(made.begin(), made.end(), [](const QString &line) {
        return line.startsWith(QLatin1String("TArchive.db archivematters row QString:OLD001 "));
    }));

    const BackupResult fromServer = Zip_Data_Files(first.place(), backupPath(QStringLiteral("server.zip")));
    ASSERT_TRUE(fromServer.ok) << fromServer.message.toStdString();
    EXPECT_EQ(fromServer.archived,
              (QStringList{datafiles::kMainFile, datafiles::kArchiveFile, datafiles::kLastYearFile}));

    expectFilesInDataFolder();
    restoreInto(dataFolder(), backupPath(QStringLiteral("server.zip")));
    EXPECT_EQ(DataConnection
                  .scalar(QStringLiteral("SELECT Net FROM Transactions WHERE Number = 1 AND "
                                         "SubNumber = 1"))
                  .toLongLong(),
              90000000001234);
    const BackupResult fromFolder = Zip_Data_Files(dataFolder(), backupPath(QStringLiteral("folder.zip")));
    ASSERT_TRUE(fromFolder.ok) << fromFolder.message.toStdString();

    restoreInto(second.place(), backupPath(QStringLiteral("folder.zip")));
    const QStringList moved = everySchemaOf(second.place());
    // Row for row and in order: a row stored twice shows as well as one lost.
    EXPECT_EQ(moved.size(), made.size());
    // The loop stops at the first difference because one lost row shifts every later line, and
    // each of those would be reported too. The shorter length bounds it, since at() must not go
    // past the end of a list.
    for (qsizetype i = 0; i < std::min(moved.size(), made.size()); ++i)
        if (moved.at(i) != made.at(i)) {
            ADD_FAILURE() << "first difference: " << made.at(i).toStdString() << "\n  became "
                          << moved.at(i).toStdString();
            break;
        }
    // These two loops name the lines concerned but do not count them: if a, b became a, a, b,
    // neither would report it. The size check above catches that case.
    for (const QString &line : made)
        if (!moved.contains(line))
            ADD_FAILURE() << "lost: " << line.toStdString();
    for (const QString &line : moved)
        if (!made.contains(line))
            ADD_FAILURE() << "gained: " << line.toStdString();

    // A cheque written after the move is numbered past every cheque the practice ever had.
    DataConnection.execute(QStringLiteral("INSERT INTO Cheques (Payee) VALUES (?)"),
                           {QStringLiteral("Fourth")});
    // The highest cheque left is 2, so numbering taken from the rows would give 3. Getting 4 shows
    // that the counter came through both moves.
    EXPECT_EQ(DataConnection
                  .scalar(QStringLiteral("SELECT IDNumber FROM Cheques WHERE Payee = ?"),
                          {QStringLiteral("Fourth")})
                  .toLongLong(),
              4);
    DataConnection.close();
}

// The schemas are replaced in one unit of the server's: a backup whose rows the server refuses part-way
// (a ledger amount that is no number, which an SQLite file can hold) leaves every schema as it was, the
// earlier year the backup lacks as well; and none is replaced while another workstation is on them.
TEST_F(BackupArchiveServerTest, ARestoreTheServerRefusesPartWayOrWithOthersOnItChangesNoSchema)
{
    const ServerDatabase practice(QStringLiteral("refused"));
    ASSERT_NO_FATAL_FAILURE(makePracticeOn(practice.place()));
    const BackupResult backup = Zip_Data_Files(practice.place(), backupPath(QStringLiteral("whole.zip")));
    ASSERT_TRUE(backup.ok) << backup.message.toStdString();
    const QString unpacked = tempFile(QStringLiteral("unpacked"));
    platform::files::makeFolder(unpacked);
    // Last year's file is left out of the altered zip on purpose. The practice has one, so the
    // comparison at the end also shows that its schema outlives a failed restore.
    const QStringList names{datafiles::kMainFile, datafiles::kArchiveFile};
    ASSERT_TRUE(
        platform::zip::extractEntries(backupPath(QStringLiteral("whole.zip")), names, unpacked).result.ok());
    {
        // SQLite keeps text in a numeric column when it cannot be converted, so the update
        // succeeds here and the value fails only on the server. The inner block ends the
        // connection before the file is put into the zip.
        Connection main;
        main.open(unpacked + QLatin1Char('/') + datafiles::kMainFile);
        ASSERT_EQ(main.execute(QStringLiteral("UPDATE Transactions SET Net = 'many' WHERE Number = 2 AND "
                                              "SubNumber = 2")),
                  1);
    }
    QVector<platform::zip::ZipItem> items;
    for (const QString &name : names)
        items.push_back({unpacked + QLatin1Char('/') + name, name});
    ASSERT_TRUE(platform::zip::writeArchive(backupPath(QStringLiteral("refused.zip")), items).ok());
    // A change since the backup, which the failed restore must not undo.
    DataConnection.execute(QStringLiteral("UPDATE Client_Details SET Last_Name = ? WHERE Reference = ?"),
                           {QStringLiteral("Smyth"), QStringLiteral("SMI-001")});
    // The listing is taken after the change of name, so a restore that put back the backup's rows
    // would differ from it, not only one that left damage.
    const QStringList before = everySchemaOf(practice.place());

    DataConnection.close();
    {
        // Nor while another workstation is on the practice, even with a backup the server takes.
        const testsupport::PeerWorkstation other(datafiles::fileAt(practice.place(), datafiles::kMainFile),
                                                 QStringLiteral("OTHERPC"), QStringLiteral("ANN"));
        // The zip is the unaltered one, so the other workstation is the only reason left for a
        // refusal. It goes off the practice at the end of this block, so the next restore meets no
        // lock.
        const RestoreResult locked =
            Restore_Backup_Archive(backupPath(QStringLiteral("whole.zip")), Restore_Folder());
        EXPECT_EQ(locked.outcome, RestoreOutcome::Locked) << locked.message.toStdString();
        EXPECT_EQ(everySchemaOf(practice.place()), before);
    }
    const RestoreResult refused =
        Restore_Backup_Archive(backupPath(QStringLiteral("refused.zip")), Restore_Folder());
    // The outcome is Failed and not NotValidBackup, the outcome of the counter test below: here
    // the files pass the checks made beforehand, and it is the writing of a row that fails.
    EXPECT_EQ(refused.outcome, RestoreOutcome::Failed);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("Your data files have not been changed.")))
        << refused.message.toStdString();
    EXPECT_TRUE(refused.restored.isEmpty());
    EXPECT_EQ(everySchemaOf(practice.place()), before);
    // Even after a failure the program must be able to go on working, so the connection has to be
    // open again, on the unchanged data.
    EXPECT_TRUE(DataConnection.isOpen());
    DataConnection.close();
}

// A backup whose counter has no room (near its largest value, or far above its table's highest row) is
// refused before any schema of the server changes, naming the table.
TEST_F(BackupArchiveServerTest, ABackupWhoseCounterHasNoRoomIsRefusedAndChangesNoSchema)
{
    const ServerDatabase practice(QStringLiteral("counters"));
    ASSERT_NO_FATAL_FAILURE(makePracticeOn(practice.place()));
    const BackupResult backup = Zip_Data_Files(practice.place(), backupPath(QStringLiteral("good.zip")));
    ASSERT_TRUE(backup.ok) << backup.message.toStdString();
    const QStringList before = everySchemaOf(practice.place());
    // The first counter is one below the largest 64-bit number, 9223372036854775807. The second
    // has ample room in 64 bits but is 53 above 2147483647, while the highest cheque is number 2.
    const struct
    {
        // Kept as text because it goes into the SQL, the folder name and the zip name as digits.
        const char *counter;
        // The start of the expected reason, looked for anywhere in the message, so the wording
        // around it is left open.
        const char *says;
    } cases[] = {
        {"9223372036854775806", "the numbering of its table Cheques stands at 9223372036854775806, so near"},
        {"2147483700", "the numbering of its table Cheques stands at 2147483700, far above its highest row"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.counter);
        // Each case unpacks into its own folder, so the second starts from the good backup and not
        // from a file the first has altered.
        const QString unpacked = tempFile(QStringLiteral("unpacked-%1").arg(QLatin1String(c.counter)));
        platform::files::makeFolder(unpacked);
        const QStringList names{datafiles::kMainFile, datafiles::kArchiveFile};
        ASSERT_TRUE(platform::zip::extractEntries(backupPath(QStringLiteral("good.zip")), names, unpacked)
                        .result.ok());
        {
            Connection main;
            main.open(unpacked + QLatin1Char('/') + datafiles::kMainFile);
            // SQLite keeps the last number of each AUTOINCREMENT table in sqlite_sequence, one row
            // per table. Exactly one changed row proves that Cheques has such a row; with none
            // changed, the zip would still be a good backup.
            ASSERT_EQ(
                main.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = %1 WHERE name = 'Cheques'")
                                 .arg(QLatin1String(c.counter))),
                1);
        }
        QVector<platform::zip::ZipItem> items;
        for (const QString &name : names)
            items.push_back({unpacked + QLatin1Char('/') + name, name});
        const QString crafted = backupPath(QStringLiteral("counter-%1.zip").arg(QLatin1String(c.counter)));
        ASSERT_TRUE(platform::zip::writeArchive(crafted, items).ok());
        // Closed on each pass, since a refused restore may have opened the connection again.
        DataConnection.close();
        const RestoreResult refused = Restore_Backup_Archive(crafted, Restore_Folder());
        EXPECT_EQ(refused.outcome, RestoreOutcome::NotValidBackup) << refused.message.toStdString();
        EXPECT_TRUE(refused.message.contains(QLatin1String(c.says))) << refused.message.toStdString();
        EXPECT_TRUE(refused.restored.isEmpty());
        EXPECT_EQ(everySchemaOf(practice.place()), before);
    }
    DataConnection.close();
}

// Every schema is read in one snapshot: a posting that another workstation commits to two of them while
// the backup is at work is in both copies or in neither.
TEST_F(BackupArchiveServerTest, TheCopiesOfEverySchemaAreOfOneMoment)
{
    const ServerDatabase practice(QStringLiteral("snapshot"));
    ASSERT_NO_FATAL_FAILURE(makePracticeOn(practice.place()));
    const QString copies = tempFile(QStringLiteral("copies"));
    platform::files::makeFolder(copies);
    // The order of the two matters: the callback makes the other workstation's change when it is
    // called for the archive, and by then the main file must have been copied.
    const QVector<platform::db::SnapshotFile> files = {
        {datafiles::fileAt(practice.place(), datafiles::kMainFile), copies + QStringLiteral("/TolLaw.db")},
        {datafiles::fileAt(practice.place(), datafiles::kArchiveFile),
         copies + QStringLiteral("/TArchive.db")}};
    // The callback has two jobs. For each file it creates the empty target that the rows are
    // copied into, and before the archive's it commits a change to both schemas, which falls
    // between the two copies.
    platform::db::exportSnapshot(files, [&](const platform::db::SnapshotFile &file) {
        const bool archive = file.target.endsWith(datafiles::kArchiveFile);
        // Once the main file is copied: the other workstation archives a line of it.
        if (archive) {
            Connection other;
            other.open(datafiles::fileAt(practice.place(), datafiles::kMainFile));
            platform::db::TransactionGuard unit(other);
            other.execute(QStringLiteral("DELETE FROM MatterTrans WHERE TransLink = 2"));
            // The table is named with its schema, so one connection and one transaction change
            // both the main file and the archive. Two connections would make two commits, and the
            // change would no longer be a single moment.
            other.execute(
                QStringLiteral("INSERT INTO archive.ArchiveTrans (Matter, Number, Details) VALUES (?, "
                               "?, ?)"),
                {QStringLiteral("SMI001001"), 2, QStringLiteral("Search fee")});
            unit.commit();
        }
        datafiles::createEmptyDataFile(file.target,
                                       archive ? datafiles::FileKind::Archive : datafiles::FileKind::Main);
    });
    Connection mainCopy;
    mainCopy.open(files.at(0).target);
    // Copies from two moments would hold the line twice: still in the main copy, which was read
    // before the change, and already in the archive copy, read after it. One here and none in the
    // archive is the state before the change.
    EXPECT_EQ(mainCopy.scalar(QStringLiteral("SELECT count(*) FROM MatterTrans WHERE TransLink = 2")).toInt(),
              1);
    Connection archiveCopy;
    archiveCopy.open(files.at(1).target);
    EXPECT_EQ(
        archiveCopy.scalar(QStringLiteral("SELECT count(*) FROM ArchiveTrans WHERE Number = 2")).toInt(), 0);
    // The one row is the archived line numbered 17 from makePracticeOn. It shows that the archive
    // was copied at all, as an empty copy would pass the check before this one.
    EXPECT_EQ(archiveCopy.scalar(QStringLiteral("SELECT count(*) FROM ArchiveTrans")).toInt(), 1);
    DataConnection.close();
}

} // namespace
