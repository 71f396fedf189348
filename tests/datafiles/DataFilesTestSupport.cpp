/*
 * Builds practices for the data-file tests, takes their files back to an older schema, runs the
 * upgrade steps over them and dumps schema and rows as comparable text. A DataFolder comes first:
 * it creates the main and archive files, in a temporary folder or in a server database, and gives
 * the locations the other helpers take. The old-file makers then remove tables and columns, and
 * both step runners walk the kProbes table before the steps of every start. On the server a count
 * of living folders decides which database the next one gets.
 */
#include "DataFilesTestSupport.h"

#include "support/DataFingerprint.h"

#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "datafiles/Schema.h"
#include "datafiles/UpgradeSteps.h"
#include "platform/crypto/Password.h"
#include "support/DataFingerprint.h"

#include "support/TestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace datafiles::test {

using platform::db::Connection;

QVariant one(Connection &conn, const QString &sql, const QVector<QVariant> &params)
{
    return conn.scalar(sql, params);
}

namespace {

// Keeps NULL apart from an empty text, which would otherwise look the same in a dump.
QString render(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

} // namespace

QStringList schemaDump(Connection &conn)
{
    QStringList lines;
    for (const QString &table : tablesOf(conn)) {
        lines << QStringLiteral("table %1").arg(table);
        for (const platform::db::ColumnDefinition &c : platform::db::columnDefinitionsOf(conn, table))
            lines << QStringLiteral("column %1.%2 %3 notnull=%4 default=%5 pk=%6")
                         .arg(table, c.name, c.type, QString::number(int(c.notNull)), render(c.defaultValue),
                              QString::number(c.keyPosition));
        for (const platform::db::IndexDefinition &index : platform::db::indexesOf(conn, table)) {
            // Only the part of a key before its first space is kept, so "TransDate DESC" is dumped
            // as TransDate and a change of sort direction does not show.
            QStringList keyCols;
            for (const QString &key : index.keys)
                keyCols << key.section(QLatin1Char(' '), 0, 0);
            lines << QStringLiteral("index %1 on %2 (%3) unique=%4")
                         .arg(index.name, table, keyCols.join(QLatin1Char(',')),
                              QString::number(int(index.unique)));
        }
    }
    // Two files with the same schema give equal dumps even if their indexes are listed in a
    // different order.
    lines.sort();
    return lines;
}

QStringList rowDump(Connection &conn)
{
    QStringList lines;
    for (const QString &table : tablesOf(conn)) {
        if (testsupport::isUnitMarks(table))
            continue;
        // In the order of every column: the engines keep no order of their own that both share.
        QStringList positions;
        // SQL counts result columns from 1, so a table of three columns is read with ORDER BY
        // 1,2,3.
        for (qsizetype i = 1; i <= columnsOf(conn, table).size(); ++i)
            positions << QString::number(i);
        auto rs = conn.query(
            QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, positions.join(QLatin1Char(','))));
        for (; !rs.eof(); rs.moveNext()) {
            QStringList values;
            for (int i = 0; i < rs.columns().size(); ++i)
                values << rs.columns().at(i) + QLatin1Char('=') + render(rs.value(i));
            lines << table + QStringLiteral(": ") + values.join(QStringLiteral(", "));
        }
    }
    return lines;
}

namespace {

void dropColumns(Connection &conn, const QString &table, const QStringList &columns)
{
    for (const QString &column : columns)
        conn.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column));
}

} // namespace

// Expects a newly made main file: the drops have no IF EXISTS, so each table, column and index
// named here must still be there. A column probed in kProbes has to be removed here, alone or with
// its table, for its step to run on the aged file.
void makeOldMainFile(const QString &path)
{
    Connection conn;
    conn.open(path);
    for (const char *table :
         {"ChequeRequest", "QuickDes", "Counters", "Settings1", "Undertakings", "SavedBankRec", "ClientTypes",
          "UndertakingTypes", "BankRecDetails", "TransactionEdits", "UnitMarks"})
        conn.execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
    dropColumns(conn, QStringLiteral("BankRec"), {"RecPeriod", "RecDate", "DetailLink"});
    dropColumns(conn, QStringLiteral("Users"),
                {"RequestCheque", "ProcessChequeReq", "FECode", "CliCharts", "ComputerName"});
    dropColumns(conn, QStringLiteral("SystemSettings"),
                {"ChequeHoriz", "ChequeVert", "YearEnd1", "TimeRef", "TimeWeekNum", "TimeMultiplier",
                 "YearEnd2", "YearEnd3", "YearEnd4"});
    dropColumns(conn, QStringLiteral("Creditors"),
                {"DefaultNominal", "CreditorLocked", "Bank", "BIC", "IBAN"});
    dropColumns(conn, QStringLiteral("InvoiceHeader"), {"InvoiceNumber"});
    dropColumns(conn, QStringLiteral("Cheques"), {"LedgerRef", "TransDetails", "RequestedBy"});
    dropColumns(conn, QStringLiteral("Bills"), {"Canceled"});
    dropColumns(conn, QStringLiteral("CreditorTrans"), {"Allocated", "PayTrans"});
    dropColumns(conn, QStringLiteral("Matter_Details"), {"TransValue", "LoanValue", "SettleValue"});
    dropColumns(conn, QStringLiteral("Client_Details"), {"TaxNumber", "PostCode", "ClientType"});
    dropColumns(conn, QStringLiteral("Nominal"), {"Status", "BIC", "IBAN", "BankAccount"});
    // Indexes go before the columns of the same table, since an engine may refuse to drop a column
    // that an index still uses.
    conn.execute(QStringLiteral("DROP INDEX NominalTrans_Date"));
    conn.execute(QStringLiteral("DROP INDEX NominalTrans_Reversing"));
    dropColumns(conn, QStringLiteral("NominalTrans"), {"TransDate", "TransNet", "TransVat"});
    conn.execute(QStringLiteral("DROP INDEX MatterTrans_Date"));
    conn.execute(QStringLiteral("DROP INDEX MatterTrans_SuppCode"));
    dropColumns(conn, QStringLiteral("MatterTrans"), {"TransDate"});
    // TimeTrans loses no column; only its index is exchanged for one on FeeEarner alone.
    conn.execute(QStringLiteral("DROP INDEX TimeTrans_FeeEarnerLink"));
    conn.execute(QStringLiteral("CREATE INDEX TimeTrans_FeeEarner ON TimeTrans (FeeEarner)"));
}

// Description_Code is the column step 7 is probed by, so an archive aged here makes that step run.
void makeOldArchiveFile(const QString &path)
{
    Connection conn;
    conn.open(path);
    conn.execute(QStringLiteral("DROP TABLE ArchiveUndertakings"));
    dropColumns(conn, QStringLiteral("ArchiveMatters"), {"Description_Code", "OldReference", "SettleValue"});
    dropColumns(conn, QStringLiteral("ArchiveClients"), {"OldReference", "TaxNumber", "PostCode"});
}

namespace {

using Step = void (*)(Connection &, const QString &);

// One numbered upgrade step with the column whose presence shows that it has already been done. A
// null table means there is nothing to look for, and the step runs each time.
struct Probe
{
    int step;
    const char *table;
    const char *column;
    Step run;
};

// The order of the entries is the order of running, not the step number: 16 comes before 15. A
// file that has all the probed columns still runs 6 and 16, which have no probe.
const Probe kProbes[] = {
    {1, "ChequeRequest", "CR_Reference", Upgrade_Cheque_Requests},
    {2, "SystemSettings", "ChequeVert", Upgrade_Cheque_Position},
    {3, "Users", "FECode", Upgrade_Invoice_Numbers},
    {4, "SystemSettings", "TimeRef", Upgrade_Time_Options},
    {5, "Settings1", "ChequeLedger", Upgrade_Settings1},
    {6, nullptr, nullptr, Upgrade_Supplier_Allocation},
    {7, "ArchiveMatters", "Description_Code", Upgrade_Archive_Undertakings},
    {8, "Client_Details", "TaxNumber", Upgrade_Tax_Number},
    {9, "Client_Details", "PostCode", Upgrade_Post_Code},
    {10, "Nominal", "Status", Upgrade_Bank_Details},
    {11, "Users", "CliCharts", Upgrade_Year_Flags},
    {12, "SavedBankRec", "Type", Upgrade_Saved_Bank_Rec},
    {13, "ClientTypes", "Code", Upgrade_Client_Types},
    {14, "Users", "ComputerName", Upgrade_Bank_Rec_Details},
    {16, nullptr, nullptr, Add_Missing_Vat_Rates},
    {15, "Nominal", "BankAccount", Upgrade_Bank_Account_Flag},
    {17, "NominalTrans", "TransDate", Upgrade_Nominal_Line_Dates},
    {18, "MatterTrans", "TransDate", Upgrade_Matter_Line_Dates},
    {22, "TransactionEdits", "EditID", Upgrade_Transaction_Edits},
};

// Opens the archive on a connection of its own, closed again on return. An archive that cannot be
// opened or read counts as lacking the column, so step 7 is then run.
bool archiveHas(const QString &folder, const char *table, const char *column)
{
    try {
        Connection archive;
        archive.open(fileIn(folder, kArchiveFile));
        return archive.columnExists(QLatin1String(table), QLatin1String(column));
    } catch (const platform::db::DbError &) {
        return false;
    }
}

// The steps after the probes, which every start runs, each making only what a file lacks.
void runStepsOfEveryStart(Connection &main, const QString &dataFolder)
{
    // Both runners call these after the probed steps, and their runs are not in the list
    // runUpgradeSequence returns.
    Upgrade_Supplier_Code_Index(main, dataFolder);
    Upgrade_Time_Fee_Earner_Index(main, dataFolder);
    Upgrade_Cheque_Request_Indexes(main, dataFolder);
    Upgrade_Invoice_Document_Keys(main, dataFolder);
    Upgrade_Bill_Report_Indexes(main, dataFolder);
    Upgrade_Archive_Trans_Date_Index(main, dataFolder);
    Upgrade_Paid_Item_Remainders(main, dataFolder);
    Upgrade_Empty_Texts(main, dataFolder);
    Upgrade_One_Case_Texts(main, dataFolder);
    Upgrade_Folded_Texts(main, dataFolder);
    Upgrade_Nominal_Code_Texts(main, dataFolder);
    Upgrade_Code_Tables(main, dataFolder);
    Upgrade_Unit_Marks(main, dataFolder);
    Hash_Clear_Passwords(main, dataFolder);
}

} // namespace

QList<int> runUpgradeSequence(Connection &main, const QString &dataFolder)
{
    QList<int> ran;
    for (const Probe &p : kProbes) {
        // Asked right before each step and not for all of them beforehand, so a probe sees what
        // earlier steps have added. Step 7 concerns a table of the archive file, which the main
        // connection does not look up.
        bool passes = false;
        if (p.table == nullptr)
            passes = false;
        else if (p.step == 7)
            passes = archiveHas(dataFolder, p.table, p.column);
        else
            passes = main.columnExists(QLatin1String(p.table), QLatin1String(p.column));
        if (!passes) {
            p.run(main, dataFolder);
            ran << p.step;
        }
    }
    // As at every start: only what is missing is made.
    runStepsOfEveryStart(main, dataFolder);
    return ran;
}

// Runs the steps without asking the probes, so each has to cope with a file that already has what
// it adds.
void runEveryStep(Connection &main, const QString &dataFolder)
{
    for (const Probe &p : kProbes)
        p.run(main, dataFolder);
    runStepsOfEveryStart(main, dataFolder);
}

QString fileIn(const QString &place, const QString &file)
{
    if (platform::db::namesServer(place))
        return fileAt(place, file);
    return QDir(place).filePath(file);
}

namespace {

// The test process's second database on the server, made on first use and dropped when the process ends.
QString secondServerDatabase()
{
    struct Made
    {
        QString address;
        QString name;
        ~Made()
        {
            // An exception must not leave a destructor, least of all this one, which runs while
            // the process is ending.
            try {
                Connection admin;
                admin.open(address);
                // PostgreSQL refuses to drop a database that still has sessions; FORCE ends them
                // first.
                admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
            } catch (...) {
                // The cluster goes with the test run anyway.
            }
        }
    };
    static std::unique_ptr<Made> made;
    const QString own = testsupport::testServerDatabase();
    if (!made) {
        // Kept in a local until the database exists: if a statement below throws, made stays null
        // and the next call tries again.
        auto second = std::make_unique<Made>();
        second->address = testsupport::testServerAddress();
        // The process id keeps test processes running side by side out of each other's database.
        second->name = QStringLiteral("tolvane_test_%1_b").arg(QCoreApplication::applicationPid());
        Connection admin;
        admin.open(second->address);
        // Process ids are reused, so a database left by an earlier run may already have this name.
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(second->name));
        // PostgreSQL accepts an encoding or locale that differs from the template's only with
        // template0.
        admin.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' "
                                     "LC_CTYPE 'C'")
                          .arg(second->name));
        made = std::move(second);
    }
    // The test's own with its database's name put in the path.
    const qsizetype queryAt = own.indexOf(u'?');
    // Searches backwards from the question mark, so a slash inside the query is not taken for the
    // one before the name. In "h/one?x=a/b" the question mark is at 5 and the slash at 1, so the
    // name starts at 2 and the result is "h/", the second name and "?x=a/b".
    const qsizetype nameAt = own.lastIndexOf(u'/', queryAt < 0 ? own.size() - 1 : queryAt) + 1;
    return own.left(nameAt) + made->name + (queryAt < 0 ? QString() : own.mid(queryAt));
}

// Counts the living DataFolder objects of the process. There are only two databases, so at most
// two folders may be alive on the server at once, and the first has to outlive the second if
// another is to be made.
int &foldersAlive()
{
    static int alive = 0;
    return alive;
}

void emptyDatabase(const QString &database)
{
    Connection conn;
    conn.open(database);
    QStringList schemas;
    // The backslash makes the underscore literal in LIKE, where it would otherwise match any
    // character. The names are collected first and the schemas dropped once the reading is over;
    // public is kept.
    conn.forEachRow(QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_%' AND "
                                   "nspname NOT IN ('public', 'information_schema')"),
                    {}, [&](const QVector<QVariant> &row) { schemas << row.at(0).toString(); });
    for (const QString &schema : schemas)
        conn.execute(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema));
}

} // namespace

DataFolder::DataFolder()
{
    platform::crypto::setPasswordLimits(platform::crypto::minimumPasswordLimits());
    EXPECT_TRUE(dir_.isValid());
    if (testsupport::onServerLeg()) {
        // Read before the count is raised below, so the first folder sees 0 and gets the process's
        // own database.
        server_ = foldersAlive() == 0 ? testsupport::testServerDatabase() : secondServerDatabase();
        emptyDatabase(server_);
    }
    ++foldersAlive();
    // Needs server_ to be settled, because path() chooses between folder and server by it.
    createEmptyDataFile(path(kMainFile), FileKind::Main);
    createEmptyDataFile(path(kArchiveFile), FileKind::Archive);
}

// Only gives the place back: on the server the contents stay until the next DataFolder there
// empties them, while a temporary folder goes with dir_.
DataFolder::~DataFolder()
{
    --foldersAlive();
}

QString DataFolder::path(const QString &file) const
{
    if (server_.isEmpty())
        return QDir(dir_.path()).filePath(file);
    if (!schemaOfFile(file).isEmpty())
        return fileAt(server_, file);
    // Example: "Old-Copy.dat" becomes x_old_copy. The extension is cut off and characters unfit
    // for a plain schema name turn into underscores, so names differing only in these share one
    // schema.
    QString schema = QStringLiteral("x_") + file.section(QLatin1Char('.'), 0, 0).toLower();
    schema.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    return platform::db::serverFileLocation(server_, schema);
}

QString DataFolder::folder() const
{
    return server_.isEmpty() ? dir_.path() : server_;
}

} // namespace datafiles::test
