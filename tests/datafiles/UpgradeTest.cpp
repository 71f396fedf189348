// Older data files are brought up to date by the upgrade steps, and running them again changes nothing.
#include "DataFilesTestSupport.h"

#include "datafiles/FileNames.h"
#include "datafiles/Passwords.h"
#include "datafiles/Schema.h"
#include "datafiles/UpgradeSteps.h"
#include "platform/crypto/Password.h"
#include "platform/db/DataLocation.h"
#include "platform/db/OneCaseTexts.h"
#include "support/RefusedWrite.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

namespace datafiles::test {
namespace {

using platform::db::Connection;
using platform::db::DbError;

// A server's definition of the index of that name in the connection's schema (lower-cased, as it keeps it).
QString indexDefinition(Connection &conn, const QString &index)
{
    return one(conn,
               QStringLiteral(
                   "SELECT indexdef FROM pg_indexes WHERE indexname = ? AND schemaname = current_schema()"),
               {index})
        .toString();
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// The rows a query gives, each its cells spaced, "null" for a null.
QStringList spacedRows(Connection &conn, const QString &sql)
{
    QStringList lines;
    conn.forEachRow(sql, {}, [&](const QVector<QVariant> &row) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << (v.isValid() ? v.toString() : QStringLiteral("null"));
        lines << cells.join(QLatin1Char(' '));
    });
    return lines;
}

class DataFilesUpgradeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        makeOldMainFile(folder.path(kMainFile));
        makeOldArchiveFile(folder.path(kArchiveFile));
    }

    // Rows an older practice holds.
    static void addOldRows(Connection &conn)
    {
        conn.execute(QStringLiteral("INSERT INTO Users (UserName, Password) VALUES ('MANAGER', 'OLDPASS')"));
        conn.execute(QStringLiteral("INSERT INTO Users (UserName, Password) VALUES ('CLERK', '')"));
        for (const char *code :
             {"0050", "7649", "7650", "7699", "7700", "7799", "7800", "7810", "7999", "8000"})
            conn.execute(QStringLiteral("INSERT INTO Nominal (Code) VALUES (?)"), {QLatin1String(code)});
        conn.execute(QStringLiteral("INSERT INTO Client_Details (Reference) VALUES ('SMI001')"));
        conn.execute(QStringLiteral("INSERT INTO BankRec (BankCode, Amount) VALUES ('7650', 10000)"));
        conn.execute(
            QStringLiteral("INSERT INTO CreditorTrans (CreditorRef, TransLink, SubLink) VALUES ('A', 1, 1)"));
        conn.execute(QStringLiteral("INSERT INTO Vat_Rates (Code, Details, Rate) VALUES (12, 'Keep', 0.2)"));
    }

    void mainWithOldRows()
    {
        Connection conn;
        conn.open(folder.path(kMainFile));
        addOldRows(conn);
    }

    // The oldest year keeps its schema as it was; only its clear-text password is gone.
    void expectOldestYearOnlyLosesItsClearPassword(const QStringList &untouchedSchema)
    {
        Connection p3;
        p3.open(folder.path(kThreeYearsBeforeLastFile));
        EXPECT_EQ(schemaDump(p3), untouchedSchema);
        EXPECT_TRUE(platform::crypto::isPasswordHash(
            one(p3, QStringLiteral("SELECT Password FROM Users WHERE UserName = 'MANAGER'")).toString()));
    }

    // What the steps leave in earlier-year files made from an old main file with its rows: last year and
    // the year two before it (the year before last is none).
    void expectEarlierYearsUpgraded()
    {
        struct Case
        {
            const QString &file;
            const char *table;
            const char *column;
            bool present;
        };
        const Case cases[] = {
            {kLastYearFile, "ChequeRequest", "CR_Ident", true},     // 1
            {kLastYearFile, "QuickDes", "QDType", true},            // 1
            {kLastYearFile, "SystemSettings", "ChequeVert", false}, // 2: main only
            {kLastYearFile, "Counters", "InvoiceNumber", true},     // 3
            {kLastYearFile, "Users", "FECode", true},               // 3
            {kLastYearFile, "SystemSettings", "TimeRef", false},    // 4: main only
            {kLastYearFile, "Cheques", "LedgerRef", false},         // 5: main only
            {kLastYearFile, "Settings1", "ChequeLedger", true},     // 5
            {kLastYearFile, "Settings1", "CostsVat", false},        // 6: main only
            {kLastYearFile, "CreditorTrans", "Allocated", true},    // 6
            {kLastYearFile, "Undertakings", "DateOfUT", true},      // 7
            {kLastYearFile, "Client_Details", "PostCode", true},    // 9
            {kLastYearFile, "Nominal", "Status", true},             // 10
            {kLastYearFile, "Settings1", "DefaultOffice", false},   // 10: main only
            {kLastYearFile, "Cheques", "TransDetails", false},      // 10: main only
            {kLastYearFile, "Users", "CliCharts", true},            // 11
            {kLastYearFile, "SavedBankRec", "Type", true},          // 12
            {kLastYearFile, "UndertakingTypes", "Code", true},      // 13
            {kLastYearFile, "BankRecDetails", "BRamount", true},    // 14
            {kLastYearFile, "Nominal", "BankAccount", true},        // 15
            {kLastYearFile, "NominalTrans", "TransDate", true},     // 17
            {kLastYearFile, "MatterTrans", "TransDate", true},      // 18
            {kTwoYearsBeforeLastFile, "ChequeRequest", "CR_Ident", false},
            {kTwoYearsBeforeLastFile, "Settings1", "ChequeLedger", false},
            {kTwoYearsBeforeLastFile, "Client_Details", "TaxNumber", false},
            {kTwoYearsBeforeLastFile, "Nominal", "Status", false},
            {kTwoYearsBeforeLastFile, "Users", "CliCharts", false},
            {kTwoYearsBeforeLastFile, "SavedBankRec", "Type", true},
            {kTwoYearsBeforeLastFile, "Client_Details", "ClientType", true},
            {kTwoYearsBeforeLastFile, "ClientTypes", "Code", true},
            // No undertakings table there: step 13 ends its group at it.
            {kTwoYearsBeforeLastFile, "UndertakingTypes", "Code", false},
            {kTwoYearsBeforeLastFile, "Users", "ComputerName", true},
            // No counters table there: step 14 ends its group at it.
            {kTwoYearsBeforeLastFile, "BankRec", "DetailLink", false},
            {kTwoYearsBeforeLastFile, "BankRecDetails", "BRamount", false},
            {kTwoYearsBeforeLastFile, "Nominal", "BankAccount", true},
            {kTwoYearsBeforeLastFile, "NominalTrans", "TransVat", true},
            {kTwoYearsBeforeLastFile, "MatterTrans", "TransDate", true},
        };
        for (const Case &c : cases) {
            Connection conn;
            conn.open(folder.path(c.file));
            EXPECT_EQ(conn.columnExists(QLatin1String(c.table), QLatin1String(c.column)), c.present)
                << c.file.toStdString() << " " << c.table << "." << c.column;
        }

        Connection lastYear;
        lastYear.open(folder.path(kLastYearFile));
        // Rights of cheque requests are given in the main file only; the charts right in both.
        EXPECT_EQ(one(lastYear, QStringLiteral("SELECT RequestCheque FROM Users WHERE UserName = 'MANAGER'"))
                      .toInt(),
                  0);
        EXPECT_EQ(
            one(lastYear, QStringLiteral("SELECT CliCharts FROM Users WHERE UserName = 'MANAGER'")).toInt(),
            1);
        EXPECT_EQ(one(lastYear, QStringLiteral("SELECT count(*) FROM Nominal WHERE Status = 'O'")).toInt(),
                  10);
        // Its Status carries no default for accounts added later.
        lastYear.execute(QStringLiteral("INSERT INTO Nominal (Code) VALUES ('1234')"));
        EXPECT_TRUE(one(lastYear, QStringLiteral("SELECT Status FROM Nominal WHERE Code = '1234'")).isNull());
        EXPECT_EQ(one(lastYear, QStringLiteral("SELECT count(*) FROM QuickDes")).toInt(), 190);
        // The VAT codes are the main file's business.
        EXPECT_EQ(one(lastYear, QStringLiteral("SELECT count(*) FROM Vat_Rates")).toInt(), 1);
    }

    // A second data folder's files of the present generation, for comparison.
    QStringList freshSchema(FileKind kind)
    {
        const QString path =
            other.path(kind == FileKind::Main ? QStringLiteral("fresh.db") : QStringLiteral("a.db"));
        createEmptyDataFile(path, kind);
        Connection conn;
        conn.open(path);
        return schemaDump(conn);
    }

    DataFolder folder;
    DataFolder other;
};

// A file whose reconciliation tables came before their indexes gets them, and a second run changes nothing.
TEST_F(DataFilesUpgradeTest, BankRecTablesWithoutTheirIndexesGetThem)
{
    // The old file of SetUp has no reconciliation tables at all: start from a present one.
    const QString path = other.path(QStringLiteral("without-indexes.db"));
    createEmptyDataFile(path, FileKind::Main);
    const QStringList fresh = freshSchema(FileKind::Main);
    Connection main;
    main.open(path);
    main.execute(QStringLiteral("DROP INDEX BankRecDetails_Link"));
    main.execute(QStringLiteral("DROP INDEX SavedBankRec_Bank"));
    ASSERT_NE(schemaDump(main), fresh);
    Upgrade_Bank_Rec_Indexes(main, folder.folder());
    EXPECT_EQ(schemaDump(main), fresh);
    Upgrade_Bank_Rec_Indexes(main, folder.folder());
    EXPECT_EQ(schemaDump(main), fresh);
}

// What only a data folder of SQLite files has: the server leg leaves out every suite named *InAFolder.
using DataFilesUpgradeInAFolder = DataFilesUpgradeTest;

// Files made before the names were written unquoted keep their DDL as it was then, with "Number", "Date",
// "Band" and "Local" quoted: the steps' statements bring them to the same generation.
TEST_F(DataFilesUpgradeInAFolder, FilesWhoseDdlQuotesTheNamesReachThePresentGeneration)
{
    static const QRegularExpression name(QStringLiteral(R"((?<![\w"])(Number|Date|Band|Local)(?![\w"]))"));
    for (const auto &[file, kind] :
         {std::pair{kMainFile, FileKind::Main}, std::pair{kArchiveFile, FileKind::Archive}}) {
        const QString path = folder.path(file);
        ASSERT_TRUE(QFile::remove(path));
        Connection conn;
        conn.open(path, true);
        for (const TableDdl &table : schemaOf(kind))
            for (QString sql : table.statements)
                conn.execute(sql.replace(name, QStringLiteral("\"\\1\"")));
        const char *const quoted = kind == FileKind::Main ? "Transactions" : "ArchiveTrans";
        ASSERT_TRUE(
            one(conn, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {QLatin1String(quoted)})
                .toString()
                .contains(QStringLiteral("\"Number\"")));
    }
    makeOldMainFile(folder.path(kMainFile));
    makeOldArchiveFile(folder.path(kArchiveFile));
    mainWithOldRows();
    Connection main;
    main.open(folder.path(kMainFile));
    EXPECT_EQ(runUpgradeSequence(main, folder.folder()),
              (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 15, 17, 18, 22}));
    EXPECT_EQ(schemaDump(main), freshSchema(FileKind::Main));
    Connection archive;
    archive.open(folder.path(kArchiveFile));
    EXPECT_EQ(schemaDump(archive), freshSchema(FileKind::Archive));
}

TEST_F(DataFilesUpgradeTest, OldestMainAndArchiveReachThePresentGeneration)
{
    mainWithOldRows();
    {
        Connection archive;
        archive.open(folder.path(kArchiveFile));
        archive.execute(QStringLiteral(
            R"(INSERT INTO ArchiveMatters (Reference, Number) VALUES ('OLD001', 'OLD001001'))"));
        archive.execute(QStringLiteral("INSERT INTO ArchiveClients (Reference) VALUES ('OLD001')"));
    }
    Connection main;
    main.open(folder.path(kMainFile));
    EXPECT_EQ(runUpgradeSequence(main, folder.folder()),
              (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 15, 17, 18, 22}));

    EXPECT_EQ(schemaDump(main), freshSchema(FileKind::Main));
    Connection archive;
    archive.open(folder.path(kArchiveFile));
    EXPECT_EQ(schemaDump(archive), freshSchema(FileKind::Archive));

    // Values the steps give existing rows.
    EXPECT_EQ(
        one(main,
            QStringLiteral(
                "SELECT RequestCheque + ProcessChequeReq + CliCharts FROM Users WHERE UserName = 'MANAGER'"))
            .toInt(),
        3);
    EXPECT_EQ(
        one(main,
            QStringLiteral(
                "SELECT RequestCheque + ProcessChequeReq + CliCharts FROM Users WHERE UserName = 'CLERK'"))
            .toInt(),
        0);
    EXPECT_EQ(one(main, QStringLiteral("SELECT count(*) FROM QuickDes")).toInt(), 190);
    EXPECT_EQ(one(main, QStringLiteral("SELECT count(DISTINCT QDType) FROM QuickDes WHERE QDDescription = '' "
                                       "AND QDNumber BETWEEN 1 AND 10"))
                  .toInt(),
              19);
    EXPECT_EQ(one(main, QStringLiteral("SELECT count(*) FROM QuickDes WHERE QDType = 'TLWO'")).toInt(), 10);
    EXPECT_EQ(one(main, QStringLiteral("SELECT count(*) FROM Counters")).toInt(), 1);
    EXPECT_EQ(one(main, QStringLiteral("SELECT InvoiceNumber FROM Counters")).toInt(), 0);
    EXPECT_EQ(one(main, QStringLiteral("SELECT BankRecLink FROM Counters")).toInt(), 1);
    EXPECT_EQ(one(main, QStringLiteral("SELECT count(*) FROM Settings1")).toInt(), 1);
    EXPECT_EQ(
        one(main, QStringLiteral("SELECT CAST(ChequeLedger AS TEXT) || CAST(ExChequeRef AS TEXT) || "
                                 "CAST(CheckMonth AS TEXT) || CAST(Version AS TEXT) || CAST(CostsVat AS "
                                 "TEXT) || CAST(SupplierVat AS TEXT) FROM Settings1"))
            .toString(),
        QStringLiteral("001011"));
    EXPECT_EQ(one(main, QStringLiteral("SELECT Allocated FROM CreditorTrans")).toInt(), 0);
    EXPECT_FALSE(one(main, QStringLiteral("SELECT Allocated FROM CreditorTrans")).isNull());
    EXPECT_EQ(one(main, QStringLiteral("SELECT count(*) FROM Nominal WHERE Status = 'O'")).toInt(), 10);
    EXPECT_EQ(one(main, QStringLiteral("SELECT ClientType FROM Client_Details")).toString(),
              QStringLiteral("NS"));
    QStringList clientTypes;
    main.forEachRow(QStringLiteral("SELECT Code FROM ClientTypes ORDER BY Code"), {},
                    [&](const QVector<QVariant> &row) { clientTypes << row.at(0).toString(); });
    EXPECT_EQ(clientTypes, (QStringList{QStringLiteral("CH"), QStringLiteral("CO"), QStringLiteral("NS"),
                                        QStringLiteral("PV")}));
    EXPECT_EQ(
        one(main, QStringLiteral("SELECT Description FROM UndertakingTypes WHERE Code = 'NS'")).toString(),
        QStringLiteral("Not Specified"));
    EXPECT_EQ(one(main, QStringLiteral("SELECT count(*) FROM UndertakingTypes")).toInt(), 1);
    EXPECT_EQ(one(main, QStringLiteral("SELECT DetailLink FROM BankRec")).toInt(), 0);
    EXPECT_FALSE(one(main, QStringLiteral("SELECT DetailLink FROM BankRec")).isNull());
    EXPECT_EQ(
        one(archive,
            QStringLiteral(
                "SELECT Description_Code || '|' || OldReference || '|' || SettleValue FROM ArchiveMatters"))
            .toString(),
        QStringLiteral("||0"));
    EXPECT_EQ(one(archive, QStringLiteral("SELECT OldReference FROM ArchiveClients")).toString(), QString());
    EXPECT_FALSE(one(archive, QStringLiteral("SELECT OldReference FROM ArchiveClients")).isNull());
}

TEST_F(DataFilesUpgradeTest, BankAccountFlagCoversOfficeAndClientBanksOnly)
{
    mainWithOldRows();
    Connection main;
    main.open(folder.path(kMainFile));
    runUpgradeSequence(main, folder.folder());
    struct Case
    {
        const char *code;
        int bank;
    };
    const Case cases[] = {{"0050", 0}, {"7649", 0}, {"7650", 1}, {"7699", 1}, {"7700", 1},
                          {"7799", 1}, {"7800", 0}, {"7810", 0}, {"7999", 0}, {"8000", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(one(main, QStringLiteral("SELECT BankAccount FROM Nominal WHERE Code = ?"),
                      {QLatin1String(c.code)})
                      .toInt(),
                  c.bank)
            << c.code;
}

TEST_F(DataFilesUpgradeTest, NominalLinesTakeTheirTransactionLinesDateAndAmounts)
{
    mainWithOldRows();
    Connection main;
    main.open(folder.path(kMainFile));
    main.execute(QStringLiteral(R"(INSERT INTO Transactions (Date, Net, Vat, Number, SubNumber) VALUES )"
                                R"(('2019-03-31', 10000, 1750, 7, 0), ('2019-04-01', 5000, NULL, 7, 1))"));
    // The bank and the VAT line of one transaction line, a line of the other, and one with no transaction
    // line.
    main.execute(
        QStringLiteral("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit) VALUES "
                       "('7650', 7, 0, 'D'), ('8200', 7, 0, 'C'), ('7650', 7, 1, 'C'), ('7650', 8, 0, 'D')"));
    EXPECT_EQ(runUpgradeSequence(main, folder.folder()).last(), 22);
    EXPECT_EQ(
        spacedRows(main, QStringLiteral("SELECT NomCode, TransLink, SubLink, TransDate, TransNet, TransVat "
                                        "FROM NominalTrans ORDER BY TransLink, SubLink, NomCode")),
        (QStringList{QStringLiteral("7650 7 0 2019-03-31 10000 1750"),
                     QStringLiteral("8200 7 0 2019-03-31 10000 1750"),
                     QStringLiteral("7650 7 1 2019-04-01 5000 null"),
                     QStringLiteral("7650 8 0 null null null")}));
    EXPECT_EQ(schemaDump(main), freshSchema(FileKind::Main));
}

TEST_F(DataFilesUpgradeTest, MatterLinesTakeTheirTransactionLinesDate)
{
    mainWithOldRows();
    Connection main;
    main.open(folder.path(kMainFile));
    main.execute(QStringLiteral(R"(INSERT INTO Transactions (Date, Net, Number, SubNumber) VALUES )"
                                R"(('2019-03-31', 10000, 7, 0), (NULL, 5000, 7, 1))"));
    // Two lines of one transaction, one of a dateless line, one with no transaction line.
    main.execute(
        QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit) VALUES "
                       "('SMI001001', 7, 0, 'OD'), ('SMI001001', 7, 1, 'CC'), ('SMI001002', 8, 0, 'OD')"));
    EXPECT_EQ(runUpgradeSequence(main, folder.folder()).last(), 22);
    EXPECT_EQ(
        spacedRows(main, QStringLiteral("SELECT MatterRef, TransLink, SubLink, TransDate FROM MatterTrans "
                                        "ORDER BY TransLink, SubLink")),
        (QStringList{QStringLiteral("SMI001001 7 0 2019-03-31"), QStringLiteral("SMI001001 7 1 null"),
                     QStringLiteral("SMI001002 8 0 null")}));
    EXPECT_EQ(schemaDump(main), freshSchema(FileKind::Main));
}

TEST_F(DataFilesUpgradeTest, RunningTheStepsAgainChangesNothing)
{
    mainWithOldRows();
    Connection main;
    main.open(folder.path(kMainFile));
    runUpgradeSequence(main, folder.folder());
    Connection archive;
    archive.open(folder.path(kArchiveFile));
    const QStringList schema = schemaDump(main), rows = rowDump(main);
    const QStringList archiveSchema = schemaDump(archive), archiveRows = rowDump(archive);
    ASSERT_FALSE(rows.isEmpty());

    // The next start runs only the steps that run every time.
    EXPECT_EQ(runUpgradeSequence(main, folder.folder()), (QList<int>{6, 16}));
    runEveryStep(main, folder.folder());
    runEveryStep(main, folder.folder());
    EXPECT_EQ(schemaDump(main), schema);
    EXPECT_EQ(rowDump(main), rows);
    EXPECT_EQ(schemaDump(archive), archiveSchema);
    EXPECT_EQ(rowDump(archive), archiveRows);
}

TEST_F(DataFilesUpgradeTest, AStepThatFailedPartWayCompletesOnTheNextStart)
{
    mainWithOldRows();
    Connection main;
    main.open(folder.path(kMainFile));
    // Another workstation's work on Nominal makes every update of it fail for now.
    testsupport::RefusedWrite busy(main, QStringLiteral("Nominal"), QStringLiteral("UPDATE"));
    runUpgradeSequence(main, folder.folder());
    // Step 10 stopped at the new Status values: none of its main-file changes stays, so its probe
    // fails again rather than passing over a half-made generation.
    for (const char *column : {"Status", "BIC", "IBAN", "BankAccount"})
        EXPECT_FALSE(main.columnExists(QStringLiteral("Nominal"), QLatin1String(column))) << column;
    EXPECT_FALSE(main.columnExists(QStringLiteral("Creditors"), QStringLiteral("Bank")));
    EXPECT_FALSE(main.columnExists(QStringLiteral("Cheques"), QStringLiteral("RequestedBy")));
    EXPECT_TRUE(main.columnExists(QStringLiteral("Users"), QStringLiteral("CliCharts")));

    busy.lift();
    EXPECT_EQ(runUpgradeSequence(main, folder.folder()), (QList<int>{6, 10, 16, 15}));
    EXPECT_EQ(schemaDump(main), freshSchema(FileKind::Main));
    EXPECT_EQ(one(main, QStringLiteral("SELECT count(*) FROM Nominal WHERE Status = 'O'")).toInt(), 10);
    EXPECT_EQ(one(main, QStringLiteral("SELECT count(*) FROM Nominal WHERE BankAccount = 1")).toInt(), 4);
}

TEST_F(DataFilesUpgradeInAFolder, EarlierYearFilesGetOnlyTheStepsThatConcernThem)
{
    mainWithOldRows();
    const QString mainPath = folder.path(kMainFile);
    for (const QString &file : {kLastYearFile, kTwoYearsBeforeLastFile, kThreeYearsBeforeLastFile})
        ASSERT_TRUE(QFile::copy(mainPath, folder.path(file)));
    // The year before last was never made: its placeholder is a copy of the data-path file.
    {
        QFile placeholder(folder.path(kYearBeforeLastFile));
        ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
        placeholder.write("/srv/tolvane/data/\r\n");
    }
    const QByteArray placeholderBytes = fileBytes(folder.path(kYearBeforeLastFile));
    QStringList untouchedSchema, untouchedRows;
    {
        Connection p3;
        p3.open(folder.path(kThreeYearsBeforeLastFile));
        untouchedSchema = schemaDump(p3);
        untouchedRows = rowDump(p3);
    }

    Connection main;
    main.open(mainPath);
    runUpgradeSequence(main, folder.folder());

    EXPECT_EQ(fileBytes(folder.path(kYearBeforeLastFile)), placeholderBytes);
    expectOldestYearOnlyLosesItsClearPassword(untouchedSchema);

    expectEarlierYearsUpgraded();
}

// The same on earlier years made as old main files in their own right (schemas on the server): the year
// before last never made.
TEST_F(DataFilesUpgradeTest, EarlierYearsOfEitherEngineGetOnlyTheStepsThatConcernThem)
{
    mainWithOldRows();
    for (const QString &file : {kLastYearFile, kTwoYearsBeforeLastFile, kThreeYearsBeforeLastFile}) {
        createEmptyDataFile(folder.path(file), FileKind::Main);
        makeOldMainFile(folder.path(file));
        Connection year;
        year.open(folder.path(file));
        addOldRows(year);
    }
    QStringList untouchedSchema;
    {
        Connection p3;
        p3.open(folder.path(kThreeYearsBeforeLastFile));
        untouchedSchema = schemaDump(p3);
    }
    Connection main;
    main.open(folder.path(kMainFile));
    runUpgradeSequence(main, folder.folder());
    EXPECT_FALSE(platform::db::dataFileExists(folder.path(kYearBeforeLastFile)));
    expectOldestYearOnlyLosesItsClearPassword(untouchedSchema);
    expectEarlierYearsUpgraded();
}

TEST_F(DataFilesUpgradeTest, MissingArchiveLeavesTheMainFileUpToDate)
{
    platform::db::removeDataFile(folder.path(kArchiveFile));
    mainWithOldRows();
    Connection main;
    main.open(folder.path(kMainFile));
    runUpgradeSequence(main, folder.folder());
    EXPECT_EQ(schemaDump(main), freshSchema(FileKind::Main));
    EXPECT_FALSE(platform::db::dataFileExists(folder.path(kArchiveFile)));
    // Its probe keeps failing; the step runs again and changes nothing.
    const QStringList rows = rowDump(main);
    EXPECT_EQ(runUpgradeSequence(main, folder.folder()), (QList<int>{6, 7, 16}));
    EXPECT_EQ(rowDump(main), rows);
}

TEST_F(DataFilesUpgradeTest, StepsLeaveWhatAFileAlreadyHolds)
{
    // A present-generation file that lacks just the probe columns of steps 1, 3 and 14.
    Connection main;
    main.open(other.path(kMainFile));
    main.execute(QStringLiteral("DROP TABLE ChequeRequest"));
    main.execute(QStringLiteral("ALTER TABLE Users DROP COLUMN FECode"));
    main.execute(QStringLiteral("ALTER TABLE Users DROP COLUMN ComputerName"));
    main.execute(QStringLiteral("UPDATE Counters SET InvoiceNumber = 42, BankRecLink = 7"));
    main.execute(
        QStringLiteral("INSERT INTO QuickDes (QDNumber, QDDescription, QDType) VALUES (1, 'Fees', 'CLPY')"));
    main.execute(
        QStringLiteral("INSERT INTO Client_Details (Reference, ClientType) VALUES ('AAA001', NULL)"));
    main.execute(
        QStringLiteral("INSERT INTO Client_Details (Reference, ClientType) VALUES ('BBB001', 'PV')"));
    main.execute(QStringLiteral("INSERT INTO BankRec (BankCode, DetailLink) VALUES ('7650', 12)"));
    main.execute(QStringLiteral("INSERT INTO Users (UserName, RequestCheque) VALUES ('MANAGER', 0)"));

    Upgrade_Cheque_Requests(main, other.folder());
    Upgrade_Invoice_Numbers(main, other.folder());
    Upgrade_Bank_Rec_Details(main, other.folder());

    EXPECT_TRUE(main.tableExists(QStringLiteral("ChequeRequest")));
    EXPECT_TRUE(main.columnExists(QStringLiteral("Users"), QStringLiteral("FECode")));
    EXPECT_TRUE(main.columnExists(QStringLiteral("Users"), QStringLiteral("ComputerName")));
    EXPECT_EQ(one(main, QStringLiteral("SELECT count(*) FROM QuickDes")).toInt(), 1);
    EXPECT_EQ(one(main, QStringLiteral("SELECT count(*) FROM Counters")).toInt(), 1);
    EXPECT_EQ(
        one(main, QStringLiteral("SELECT InvoiceNumber || '/' || BankRecLink FROM Counters")).toString(),
        QStringLiteral("42/7"));
    EXPECT_EQ(one(main, QStringLiteral("SELECT DetailLink FROM BankRec")).toInt(), 12);
    // A right the user records took away is not given back by a step whose column was there.
    EXPECT_EQ(one(main, QStringLiteral("SELECT RequestCheque FROM Users")).toInt(), 0);
    // A client added without a type holds the empty text; a typed one keeps its type.
    EXPECT_EQ(one(main, QStringLiteral("SELECT ClientType FROM Client_Details WHERE Reference = 'AAA001'"))
                  .toString(),
              QString());
    EXPECT_FALSE(one(main, QStringLiteral("SELECT ClientType FROM Client_Details WHERE Reference = 'AAA001'"))
                     .isNull());
    EXPECT_EQ(one(main, QStringLiteral("SELECT ClientType FROM Client_Details WHERE Reference = 'BBB001'"))
                  .toString(),
              QStringLiteral("PV"));
}

TEST_F(DataFilesUpgradeTest, MissingVatCodesElevenToFifteenAreAdded)
{
    struct Case
    {
        std::vector<int> before;
    };
    const Case cases[] = {{{}}, {{12}}, {{11, 12, 13, 14, 15}}, {{1, 2, 15}}};
    for (const Case &c : cases) {
        Connection main;
        main.open(other.path(kMainFile));
        main.execute(QStringLiteral("DELETE FROM Vat_Rates"));
        for (int code : c.before)
            main.execute(
                QStringLiteral("INSERT INTO Vat_Rates (Code, Details, Rate) VALUES (?, 'Mine', 0.125)"),
                {code});
        Add_Missing_Vat_Rates(main, other.folder());
        EXPECT_EQ(one(main, QStringLiteral("SELECT count(*) FROM Vat_Rates")).toInt(),
                  int(c.before.size()) + 5 -
                      int(std::count_if(c.before.begin(), c.before.end(), [](int v) { return v >= 11; })));
        for (int code = 11; code <= 15; ++code) {
            const bool mine = std::find(c.before.begin(), c.before.end(), code) != c.before.end();
            auto rs =
                main.query(QStringLiteral("SELECT Details, Rate FROM Vat_Rates WHERE Code = ?"), {code});
            ASSERT_EQ(rs.recordCount(), 1) << code;
            EXPECT_EQ(rs.text(QStringLiteral("Details")), mine ? QStringLiteral("Mine") : QString()) << code;
            EXPECT_EQ(rs.value(QStringLiteral("Rate")).toDouble(), mine ? 0.125 : 0.0) << code;
        }
    }
}

TEST_F(DataFilesUpgradeTest, VatCodeStepReportsItsFailure)
{
    Connection main;
    main.open(folder.path(kMainFile));
    main.execute(QStringLiteral("DROP TABLE Vat_Rates"));
    EXPECT_THROW(Add_Missing_Vat_Rates(main, folder.folder()), DbError);
}

TEST_F(DataFilesUpgradeTest, QuickDescriptionsAlreadyFiledGetNoFreeSlots)
{
    Connection main;
    main.open(folder.path(kMainFile));
    main.execute(QStringLiteral("CREATE TABLE QuickDes (QDNumber INTEGER, QDDescription TEXT, QDType TEXT)"));
    main.execute(QStringLiteral("INSERT INTO QuickDes VALUES (1, 'Fees', 'CLPY')"));
    Upgrade_Cheque_Requests(main, folder.folder());
    EXPECT_EQ(one(main, QStringLiteral("SELECT count(*) FROM QuickDes")).toInt(), 1);
    EXPECT_TRUE(main.indexExists(QStringLiteral("QDType")));
}

// Step 29 on a main file made before it: on a server its one-case columns citext, as they were made then.
class DataFilesOneCaseTextsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main.open(folder.path(kMainFile));
        fresh = schemaDump(main);
        for (const platform::db::OneCaseColumn &c : platform::db::oneCaseColumns())
            if (server)
                main.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE citext")
                                 .arg(QLatin1String(c.table), QLatin1String(c.column)));
        main.execute(QStringLiteral("INSERT INTO Transactions (Date, Type, Number, SubNumber, Net) VALUES "
                                    "('2026-04-01', 'BP', 1, 1, 100), ('2026-04-01', 'JD', 2, 1, 5)"));
        for (const char *table : {"MatterTrans", "NominalTrans", "CreditorTrans", "TimeTrans"})
            main.execute(QStringLiteral("INSERT INTO %1 (TransLink, SubLink, DebitCredit) VALUES (1, 1, ?)")
                             .arg(QLatin1String(table)),
                         {QString::fromLatin1(qstrcmp(table, "MatterTrans") == 0 ? "OD" : "C")});
        rows = rowsButMarks();
    }

    // Every row but the steps' marks, one line each.
    QString rowsButMarks()
    {
        QStringList lines = rowDump(main);
        lines.removeIf(
            [](const QString &line) { return line.startsWith(u"UpgradeDone:", Qt::CaseInsensitive); });
        return lines.join(u'\n');
    }

    // Each one-case column's type as the engine reads it.
    QStringList types()
    {
        QStringList found;
        for (const platform::db::OneCaseColumn &c : platform::db::oneCaseColumns())
            for (const platform::db::ColumnDefinition &d :
                 platform::db::columnDefinitionsOf(main, QLatin1String(c.table)))
                if (d.name.compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0)
                    found << d.type.toLower();
        return found;
    }

    bool marked()
    {
        return main.scalar(QStringLiteral("SELECT 1 FROM UpgradeDone WHERE Step = 29")).isValid();
    }

    DataFolder folder;
    const bool server = platform::db::namesServer(folder.folder());
    Connection main;
    QStringList fresh;
    QString rows;
};

TEST_F(DataFilesOneCaseTextsTest, ColumnsBecomePlainTextOnceWithTheirRows)
{
    const qsizetype count = std::ssize(platform::db::oneCaseColumns());
    EXPECT_EQ(types(), QStringList(count, server ? QStringLiteral("citext") : QStringLiteral("text")));
    // A practice not yet upgraded opens for its upgrade.
    Connection again;
    EXPECT_NO_THROW(again.open(folder.path(kMainFile)));
    again.close();
    Upgrade_One_Case_Texts(main, folder.folder());
    EXPECT_EQ(types(), QStringList(count, QStringLiteral("text")));
    // A file sends nothing for it.
    EXPECT_EQ(marked(), server);
    // As a file made now, its indexes made again over the text.
    EXPECT_EQ(schemaDump(main), fresh);
    EXPECT_EQ(rowsButMarks(), rows);
    EXPECT_EQ(
        one(main, QStringLiteral("SELECT count(*) FROM Transactions WHERE Type = ?"), {QStringLiteral("BP")})
            .toInt(),
        1);

    // Once marked, the step looks no further: a column made citext again stays so.
    if (server)
        main.execute(QStringLiteral("ALTER TABLE Transactions ALTER COLUMN Type TYPE citext"));
    Upgrade_One_Case_Texts(main, folder.folder());
    EXPECT_EQ(types().first(), server ? QStringLiteral("citext") : QStringLiteral("text"));
}

// A failure after the columns were changed, at the mark, leaves every one as it was: the step is one unit.
TEST_F(DataFilesOneCaseTextsTest, AStepThatFailsLeavesEveryColumnAsItWasAndCompletesNextStart)
{
    const QStringList before = types();
    {
        testsupport::RefusedWrite refused(main, QStringLiteral("UpgradeDone"), QStringLiteral("INSERT"));
        Upgrade_One_Case_Texts(main, folder.folder());
        EXPECT_EQ(types(), before);
        EXPECT_FALSE(marked());
    }
    Upgrade_One_Case_Texts(main, folder.folder());
    EXPECT_EQ(types(), QStringList(before.size(), QStringLiteral("text")));
    EXPECT_EQ(marked(), server);
    EXPECT_EQ(rowsButMarks(), rows);
}

// Step 30 on a main file made before it (and before step 29): on a server its folded columns citext, each
// indexed on the column itself, as they were made then.
class DataFilesFoldedTextsTest : public DataFilesOneCaseTextsTest
{
protected:
    void SetUp() override
    {
        DataFilesOneCaseTextsTest::SetUp();
        if (server) {
            main.execute(QStringLiteral("DROP INDEX MatterTrans_SuppCode"));
            main.execute(QStringLiteral("ALTER TABLE MatterTrans ALTER COLUMN SuppCode TYPE citext"));
            // Written as the server gives it back, which the dialect leaves as it is.
            main.execute(
                QStringLiteral("CREATE INDEX MatterTrans_SuppCode ON MatterTrans USING btree (SuppCode)"));
        }
        main.execute(
            QStringLiteral("INSERT INTO MatterTrans (TransLink, SubLink, DebitCredit, SuppCode) VALUES "
                           "(2, 1, 'OD', 'Acme'), (2, 2, 'OD', 'ACME'), (2, 3, 'OD', 'acmex')"));
        rows = rowsButMarks();
        before = schemaDump(main);
    }

    QStringList foldedTypes(int step = 30)
    {
        QStringList found;
        for (const platform::db::OneCaseColumn &c : platform::db::foldedColumns())
            if (c.step == step)
                for (const platform::db::ColumnDefinition &d :
                     platform::db::columnDefinitionsOf(main, QLatin1String(c.table)))
                    if (d.name.compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0)
                        found << d.type.toLower();
        return found;
    }

    // The rows in one order on both engines: a dump orders a table's rows as its columns' types compare them.
    QString sortedRows()
    {
        QStringList lines = rowsButMarks().split(u'\n');
        lines.sort();
        return lines.join(u'\n');
    }

    bool foldedMarked(int step = 30)
    {
        return main.scalar(QStringLiteral("SELECT 1 FROM UpgradeDone WHERE Step = ?"), {step}).isValid();
    }

    int acme()
    {
        return one(main,
                   QStringLiteral(
                       "SELECT count(*) FROM MatterTrans WHERE SuppCode COLLATE NOCASE = ? COLLATE NOCASE"),
                   {QStringLiteral("acme")})
            .toInt();
    }

    // Once marked, the step looks no further: an index it makes, dropped, stays gone.
    void looksNoFurtherOnceMarked(const QString &index, const std::function<void()> &upgrade)
    {
        main.execute(QStringLiteral("DROP INDEX %1").arg(index));
        upgrade();
        EXPECT_FALSE(main.indexExists(index));
    }

    // Each insert of a key's duplicate but for its case that is not refused as one.
    QStringList takenAsNew(std::initializer_list<const char *> inserts)
    {
        QStringList accepted;
        for (const char *sql : inserts) {
            try {
                main.execute(QLatin1String(sql));
                accepted << QLatin1String(sql);
            } catch (const DbError &e) {
                if (e.category() != platform::db::ErrorCategory::DuplicateKey)
                    accepted << QLatin1String(sql) + u' ' + e.description();
            }
        }
        return accepted;
    }

    // The step on a practice made before it: its `columns` folded columns citext on a server and the practice
    // opened for its upgrade; after it text, marked, the rows, what `reads` gives and the keys' refusal of a
    // duplicate but for its case (`taken` none) as before.
    void foldedOnceKeepingRows(int step, qsizetype columns, const std::function<void()> &upgrade,
                               const std::function<QString()> &reads, const QString &expected,
                               const std::function<QString()> &taken)
    {
        EXPECT_EQ(foldedTypes(step),
                  QStringList(columns, server ? QStringLiteral("citext") : QStringLiteral("text")));
        Connection again;
        EXPECT_NO_THROW(again.open(folder.path(kMainFile)));
        again.close();
        EXPECT_EQ(reads(), expected);
        EXPECT_EQ(taken(), QString());
        upgrade();
        EXPECT_EQ(foldedTypes(step), QStringList(columns, QStringLiteral("text")));
        EXPECT_TRUE(foldedMarked(step));
        EXPECT_EQ(sortedRows(), rows);
        EXPECT_EQ(reads(), expected);
        EXPECT_EQ(taken(), QString());
    }

    // A failure at the step's mark leaves its columns and indexes as they were; the next start makes them,
    // the rows and what `reads` gives as before.
    void failedAtTheMarkThenMade(int step, const std::function<void()> &upgrade,
                                 const std::function<QString()> &reads, const QString &expected)
    {
        const QStringList types = foldedTypes(step);
        {
            testsupport::RefusedWrite refused(main, QStringLiteral("UpgradeDone"), QStringLiteral("INSERT"));
            upgrade();
            EXPECT_EQ(foldedTypes(step), types);
            EXPECT_EQ(schemaDump(main), before);
            EXPECT_FALSE(foldedMarked(step));
        }
        upgrade();
        EXPECT_EQ(foldedTypes(step), QStringList(types.size(), QStringLiteral("text")));
        EXPECT_TRUE(foldedMarked(step));
        EXPECT_EQ(sortedRows(), rows);
        EXPECT_EQ(reads(), expected);
    }

    // On a server the step's folded columns as a practice made before it holds them: citext, each index over
    // one on the column itself, and a default cast as a citext column's, as the DDL made them then.
    void citextBeforeStep(int step) { citextBeforeStep(step, main); }
    void citextBeforeStep(int step, Connection &file)
    {
        if (!server)
            return;
        for (const platform::db::OneCaseColumn &c : platform::db::foldedColumns()) {
            if (c.step != step)
                continue;
            const QString table = QLatin1String(c.table);
            const QString column = QString::fromLatin1(c.column).toLower();
            QStringList made;
            file.forEachRow(QStringLiteral("SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = "
                                           "current_schema() AND tablename = lower(?) AND indexdef LIKE "
                                           "'%lower(' || ? || ')%'"),
                            {table, column}, [&](const QVector<QVariant> &row) {
                                file.execute(QStringLiteral("DROP INDEX %1").arg(row.at(0).toString()));
                                made << row.at(1).toString().replace(QStringLiteral("lower(%1)").arg(column),
                                                                     column);
                            });
            file.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE citext").arg(table, column));
            const QVariant given = one(
                file,
                QStringLiteral("SELECT column_default FROM information_schema.columns WHERE table_schema = "
                               "current_schema() AND table_name = lower(?) AND column_name = ?"),
                {table, column});
            if (!given.isNull())
                file.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT %3")
                                 .arg(table, column, given.toString().remove(QStringLiteral("::text"))));
            // Written as the server gives them back, which the dialect leaves as they are.
            for (const QString &sql : std::as_const(made))
                file.execute(sql);
        }
    }

    QStringList before;
};

TEST_F(DataFilesFoldedTextsTest, ColumnsBecomePlainTextOnceWithTheirIndexesOnLower)
{
    const qsizetype count = foldedTypes().size();
    EXPECT_EQ(foldedTypes(), QStringList(count, server ? QStringLiteral("citext") : QStringLiteral("text")));
    // A practice not yet upgraded opens for its upgrade, and its reads give the same rows.
    Connection again;
    EXPECT_NO_THROW(again.open(folder.path(kMainFile)));
    again.close();
    EXPECT_EQ(acme(), 2);
    Upgrade_Folded_Texts(main, folder.folder());
    EXPECT_EQ(foldedTypes(), QStringList(count, QStringLiteral("text")));
    EXPECT_EQ(foldedMarked(), server);
    EXPECT_EQ(rowsButMarks(), rows);
    EXPECT_EQ(acme(), 2);
    // As a file made now but for step 29's columns: the folded column's index is the server's on lower(col).
    Upgrade_One_Case_Texts(main, folder.folder());
    EXPECT_EQ(schemaDump(main), fresh);
    if (server) {
        EXPECT_TRUE(indexDefinition(main, QStringLiteral("mattertrans_suppcode"))
                        .contains(QLatin1String("lower(suppcode)")));
    }
}

// A failure at the mark leaves the column and its index as they were; the next start makes them.
TEST_F(DataFilesFoldedTextsTest, AStepThatFailsLeavesTheColumnAndItsIndexAsTheyWere)
{
    const QStringList types = foldedTypes();
    {
        testsupport::RefusedWrite refused(main, QStringLiteral("UpgradeDone"), QStringLiteral("INSERT"));
        Upgrade_Folded_Texts(main, folder.folder());
        EXPECT_EQ(foldedTypes(), types);
        EXPECT_EQ(schemaDump(main), before);
        EXPECT_FALSE(foldedMarked());
    }
    Upgrade_Folded_Texts(main, folder.folder());
    EXPECT_EQ(foldedTypes(), QStringList(types.size(), QStringLiteral("text")));
    EXPECT_EQ(foldedMarked(), server);
    EXPECT_EQ(rowsButMarks(), rows);
    EXPECT_EQ(acme(), 2);
}

// Step 32 on a main file made before it: on a server its matter numbers citext, each indexed on the column
// itself, and on both engines without the unique indexes that keep the keys case-blind there.
class DataFilesMatterNumbersTest : public DataFilesFoldedTextsTest
{
protected:
    void SetUp() override
    {
        DataFilesFoldedTextsTest::SetUp();
        Upgrade_Folded_Texts(main, folder.folder());
        for (const char *index : {"Matter_Details_Number", "Bills_Matter"})
            main.execute(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)));
        citextBeforeStep(32);
        main.execute(
            QStringLiteral("INSERT INTO Matter_Details (Number) VALUES ('SMI001001'), ('ABC001001')"));
        main.execute(
            QStringLiteral("INSERT INTO MatterTrans (TransLink, SubLink, DebitCredit, MatterRef) VALUES "
                           "(3, 1, 'OD', 'smi001001'), (3, 2, 'OC', 'Smi001001'), (3, 3, 'OD', "
                           "'ABC001001')"));
        main.execute(QStringLiteral("INSERT INTO Bills (MatterRef, BillNumber) VALUES ('smi001001', 1)"));
        rows = sortedRows();
        before = schemaDump(main);
    }

    bool matterMarked()
    {
        return main.scalar(QStringLiteral("SELECT 1 FROM UpgradeDone WHERE Step = 32")).isValid();
    }

    // The lines of the matter, its bills, and the matter itself, read as the program reads them.
    QString smith()
    {
        const QString number = QStringLiteral("SMI001001");
        return QStringLiteral("%1 %2 %3")
            .arg(one(main,
                     QStringLiteral(
                         "SELECT count(*) FROM MatterTrans l INNER JOIN Matter_Details d ON "
                         "d.Number COLLATE NOCASE = l.MatterRef COLLATE NOCASE WHERE d.Number COLLATE "
                         "NOCASE = ? COLLATE NOCASE"),
                     {number})
                     .toInt())
            .arg(one(main,
                     QStringLiteral(
                         "SELECT count(*) FROM Bills WHERE MatterRef COLLATE NOCASE = ? COLLATE NOCASE "
                         "AND BillNumber = ?"),
                     {number, 1})
                     .toInt())
            .arg(one(main,
                     QStringLiteral(
                         "SELECT count(*) FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE "
                         "NOCASE"),
                     {number.toLower()})
                     .toInt());
    }

    // Each insert of a key's duplicate but for its case that is not refused as one.
    QStringList duplicatesAccepted()
    {
        return takenAsNew({"INSERT INTO Matter_Details (Number) VALUES ('Smi001001')",
                           "INSERT INTO Bills (MatterRef, BillNumber) VALUES ('SMI001001', 1)"});
    }
};

TEST_F(DataFilesMatterNumbersTest, NumbersBecomePlainTextOnceTheirKeysStillCaseBlind)
{
    foldedOnceKeepingRows(
        32, 7, [&] { Upgrade_Matter_Numbers(main, folder.folder()); }, [&] { return smith(); },
        QStringLiteral("2 1 1"), [&] { return duplicatesAccepted().join(u'\n'); });
    // As a file made now, once step 29's columns are too: the keys' unique indexes there, on lower(col) on a
    // server as every index over a matter number.
    Upgrade_One_Case_Texts(main, folder.folder());
    EXPECT_EQ(schemaDump(main), fresh);
    if (server) {
        EXPECT_TRUE(indexDefinition(main, QStringLiteral("matter_details_number"))
                        .contains(QLatin1String("UNIQUE INDEX matter_details_number ON")));
        // Read by lower(col) only once the server knows how many lines a matter has there.
        EXPECT_GT(
            one(main, QStringLiteral("SELECT count(*) FROM pg_stats WHERE schemaname = current_schema() "
                                     "AND tablename = 'mattertrans_matter'"))
                .toInt(),
            0);
    }

    // Once marked, the step looks no further.
    looksNoFurtherOnceMarked(QStringLiteral("Bills_Matter"),
                             [&] { Upgrade_Matter_Numbers(main, folder.folder()); });
}

// A failure at the mark leaves every column and index as it was; the next start makes them.
TEST_F(DataFilesMatterNumbersTest, AStepThatFailsLeavesTheNumbersAndTheirIndexesAsTheyWere)
{
    failedAtTheMarkThenMade(
        32, [&] { Upgrade_Matter_Numbers(main, folder.folder()); }, [&] { return smith(); },
        QStringLiteral("2 1 1"));
}

// An archive made before the step (`step`, run by `run`): on a server its folded columns of the step citext,
// each indexed on the column itself, and on both engines without `index` (where the step has one), the unique
// index that keeps its key case-blind there.
class DataFilesArchiveKeysTest : public DataFilesFoldedTextsTest
{
protected:
    void archiveBeforeStep(int made, const char *index, void (*upgrading)(Connection &, const QString &))
    {
        step = made;
        run = upgrading;
        archive.open(folder.path(kArchiveFile));
        freshArchive = schemaDump(archive);
        if (index != nullptr)
            archive.execute(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)));
        citextBeforeStep(step, archive);
    }

    QStringList archiveRowsSorted()
    {
        QStringList lines = rowDump(archive);
        lines.sort();
        return lines;
    }

    QStringList archiveTypes()
    {
        QStringList found;
        for (const platform::db::OneCaseColumn &c : platform::db::foldedColumns())
            if (c.step == step)
                for (const platform::db::ColumnDefinition &d :
                     platform::db::columnDefinitionsOf(archive, QLatin1String(c.table)))
                    if (d.name.compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0)
                        found << d.type.toLower();
        return found;
    }

    bool archiveMarked()
    {
        return main.scalar(QStringLiteral("SELECT 1 FROM UpgradeDone WHERE Step = ?"), {step}).isValid();
    }

    // Whether the insert of a key the archive holds but for its case is refused as a duplicate of it.
    bool duplicateRefused(const char *insert)
    {
        try {
            archive.execute(QLatin1String(insert));
        } catch (const DbError &e) {
            return e.category() == platform::db::ErrorCategory::DuplicateKey;
        }
        return false;
    }

    // As a start runs it: the archive is not open elsewhere.
    void upgrade()
    {
        archive.close();
        run(main, folder.folder());
        archive.open(folder.path(kArchiveFile));
    }

    // The step on an archive made before it: its `columns` plain text after, the rows and `reads` as before
    // (and the key still refusing a duplicate but for its case, where it has one), the archive as one made
    // now.
    void foldedKeepingRows(qsizetype columns, const std::function<QString()> &reads, const QString &expected,
                           const std::function<bool()> &duplicateRefused = {})
    {
        EXPECT_EQ(archiveTypes(),
                  QStringList(columns, server ? QStringLiteral("citext") : QStringLiteral("text")));
        EXPECT_EQ(reads(), expected);
        EXPECT_TRUE(!duplicateRefused || duplicateRefused());
        upgrade();
        EXPECT_EQ(archiveTypes(), QStringList(columns, QStringLiteral("text")));
        EXPECT_TRUE(archiveMarked());
        EXPECT_EQ(archiveRowsSorted(), archiveRows);
        EXPECT_EQ(reads(), expected);
        EXPECT_TRUE(!duplicateRefused || duplicateRefused());
        EXPECT_EQ(schemaDump(archive), freshArchive);
    }

    // The step's failure at its mark, after the archive's unit went through, leaves it unmarked; run again at
    // the next start it finds the archive done and marks it, changing nothing, and `reads` gives `expected`.
    void unmarkedThenMarked(qsizetype columns, const std::function<QString()> &reads, const QString &expected)
    {
        {
            testsupport::RefusedWrite refused(main, QStringLiteral("UpgradeDone"), QStringLiteral("INSERT"));
            upgrade();
            EXPECT_FALSE(archiveMarked());
        }
        EXPECT_EQ(archiveTypes(), QStringList(columns, QStringLiteral("text")));
        const QStringList done = schemaDump(archive);
        upgrade();
        EXPECT_TRUE(archiveMarked());
        EXPECT_EQ(schemaDump(archive), done);
        EXPECT_EQ(archiveRowsSorted(), archiveRows);
        EXPECT_EQ(reads(), expected);
    }

    int step = 0;
    void (*run)(Connection &, const QString &) = nullptr;
    Connection archive;
    QStringList freshArchive, archiveRows;
};

// Step 39 on an archive made before it: on a server its matter numbers citext, each indexed on the column
// itself, and on both engines without the unique index that keeps the archive's key case-blind there.
class DataFilesArchiveMatterNumbersTest : public DataFilesArchiveKeysTest
{
protected:
    void SetUp() override
    {
        DataFilesFoldedTextsTest::SetUp();
        archiveBeforeStep(39, "ArchiveMatters_Number", Upgrade_Archive_Matter_Numbers);
        archive.execute(
            QStringLiteral("INSERT INTO ArchiveMatters (Number) VALUES ('SMI001001'), ('ABC001001')"));
        archive.execute(QStringLiteral("INSERT INTO ArchiveTrans (Matter, Number) VALUES ('smi001001', 1), "
                                       "('Smi001001', 2), ('ABC001001', 3)"));
        archive.execute(QStringLiteral("INSERT INTO ArchiveTime (Matter, Number) VALUES ('sMI001001', 1)"));
        archive.execute(QStringLiteral(
            "INSERT INTO ArchiveUndertakings (MatterRef, DetailsOfUT) VALUES ('smi001001', 'Deeds')"));
        archiveRows = archiveRowsSorted();
    }

    // The matter's lines, time lines and undertakings, read as the archive's windows read them.
    QString smith()
    {
        const QString number = QStringLiteral("SMI001001");
        QStringList counts;
        for (const char *sql :
             {"SELECT count(*) FROM ArchiveTrans t INNER JOIN ArchiveMatters m ON t.Matter COLLATE NOCASE = "
              "m.Number COLLATE NOCASE WHERE m.Number COLLATE NOCASE = ? COLLATE NOCASE",
              "SELECT count(*) FROM ArchiveTime WHERE Matter COLLATE NOCASE = ? COLLATE NOCASE",
              "SELECT count(*) FROM ArchiveUndertakings u INNER JOIN ArchiveMatters m ON m.Number COLLATE "
              "NOCASE = u.MatterRef COLLATE NOCASE WHERE u.MatterRef COLLATE NOCASE = ? COLLATE NOCASE"})
            counts << QString::number(one(archive, QLatin1String(sql), {number.toLower()}).toInt());
        return counts.join(u' ');
    }

    bool duplicateRefused()
    {
        return DataFilesArchiveKeysTest::duplicateRefused(
            "INSERT INTO ArchiveMatters (Number) VALUES ('Smi001001')");
    }
};

TEST_F(DataFilesArchiveMatterNumbersTest, NumbersBecomePlainTextOnceTheirKeyStillCaseBlind)
{
    // As an archive made now: the key's unique index there, on lower(Number) on a server as every index over
    // an archived matter number that leads by it.
    foldedKeepingRows(
        4, [this] { return smith(); }, QStringLiteral("2 1 1"), [this] { return duplicateRefused(); });
    if (server) {
        EXPECT_TRUE(indexDefinition(archive, QStringLiteral("archivematters_number"))
                        .contains(QLatin1String("lower(number)")));
    }

    // Once marked, the step looks no further.
    archive.execute(QStringLiteral("DROP INDEX ArchiveMatters_Number"));
    upgrade();
    EXPECT_FALSE(archive.indexExists(QStringLiteral("ArchiveMatters_Number")));
}

// A failure at the mark, after the archive's unit went through, leaves the step unmarked; run again at the
// next start it finds the archive done and marks it, changing nothing.
TEST_F(DataFilesArchiveMatterNumbersTest, AStepUnmarkedAfterItsArchiveWentThroughIsMarkedNextStart)
{
    unmarkedThenMarked(
        4, [&] { return smith(); }, QStringLiteral("2 1 1"));
}

// Step 40 on an archive made before it (step 39 made): on a server its client references and fee earners'
// codes citext, each indexed on the column itself, and on both engines without the unique index that keeps
// the archived client's reference case-blind there.
class DataFilesArchiveClientReferencesTest : public DataFilesArchiveKeysTest
{
protected:
    void SetUp() override
    {
        DataFilesFoldedTextsTest::SetUp();
        archiveBeforeStep(40, "ArchiveClients_Reference", Upgrade_Archive_Client_References);
        archive.execute(QStringLiteral("INSERT INTO ArchiveClients (Reference, Partner) VALUES ('SMI001', "
                                       "'fe1'), ('ABC001', 'FE2')"));
        archive.execute(
            QStringLiteral("INSERT INTO ArchiveMatters (Reference, Number, Fee_Earner) VALUES ('smi001', "
                           "'SMI001001', 'FE2'), ('Smi001', 'SMI001002', 'fe2'), ('ABC001', 'ABC001001', "
                           "NULL)"));
        archiveRows = archiveRowsSorted();
    }

    // The client's matters, a fee earner's matters and a partner's clients, read as the archive's windows
    // read them.
    QString smith()
    {
        QStringList counts;
        for (const auto &[sql, value] :
             {std::pair{"SELECT count(*) FROM ArchiveMatters m INNER JOIN ArchiveClients c ON c.Reference "
                        "COLLATE NOCASE = m.Reference COLLATE NOCASE WHERE c.Reference COLLATE NOCASE = ? "
                        "COLLATE NOCASE",
                        "smi001"},
              std::pair{
                  "SELECT count(*) FROM ArchiveMatters WHERE Fee_Earner COLLATE NOCASE = ? COLLATE NOCASE",
                  "Fe2"},
              std::pair{"SELECT count(*) FROM ArchiveClients WHERE Partner COLLATE NOCASE = ? COLLATE NOCASE",
                        "FE1"}})
            counts << QString::number(one(archive, QLatin1String(sql), {QLatin1String(value)}).toInt());
        return counts.join(u' ');
    }

    bool duplicateRefused()
    {
        return DataFilesArchiveKeysTest::duplicateRefused(
            "INSERT INTO ArchiveClients (Reference) VALUES ('Smi001')");
    }
};

TEST_F(DataFilesArchiveClientReferencesTest, ReferencesBecomePlainTextOnceTheirKeyStillCaseBlind)
{
    // As an archive made now: the key's unique index there, and on a server every index that leads by a
    // client reference on lower(Reference).
    foldedKeepingRows(
        4, [this] { return smith(); }, QStringLiteral("2 2 1"), [this] { return duplicateRefused(); });
    if (server) {
        for (const char *index : {"archiveclients_reference", "archivematters_client"})
            EXPECT_TRUE(
                indexDefinition(archive, QLatin1String(index)).contains(QLatin1String("lower(reference)")))
                << index;
    }

    // Once marked, the step looks no further.
    archive.execute(QStringLiteral("DROP INDEX ArchiveClients_Reference"));
    upgrade();
    EXPECT_FALSE(archive.indexExists(QStringLiteral("ArchiveClients_Reference")));
}

TEST_F(DataFilesArchiveClientReferencesTest, AStepUnmarkedAfterItsArchiveWentThroughIsMarkedNextStart)
{
    unmarkedThenMarked(
        4, [&] { return smith(); }, QStringLiteral("2 2 1"));
}

// Step 41 on an archive made before it (steps 39 and 40 made): on a server its matters' types, its clients'
// general references and its undertakings' types citext; none of them is indexed.
class DataFilesArchiveCodeTextsTest : public DataFilesArchiveKeysTest
{
protected:
    void SetUp() override
    {
        DataFilesFoldedTextsTest::SetUp();
        archiveBeforeStep(41, nullptr, Upgrade_Archive_Code_Texts);
        archive.execute(
            QStringLiteral("INSERT INTO ArchiveClients (Reference, GenRef) VALUES ('SMI001', 'gr1'), "
                           "('ABC001', 'GR1'), ('XYZ001', 'GR2')"));
        archive.execute(QStringLiteral(
            "INSERT INTO ArchiveMatters (Reference, Number, Description_Code) VALUES ('SMI001', 'SMI001001', "
            "'CONV'), ('SMI001', 'SMI001002', 'conv'), ('ABC001', 'ABC001001', 'LIT')"));
        archive.execute(QStringLiteral("INSERT INTO ArchiveUndertakings (MatterRef, DetailsOfUT, TypeOfUT) "
                                       "VALUES ('SMI001001', 'Deeds', 'B'), ('SMI001001', 'Deeds', 'a')"));
        archiveRows = archiveRowsSorted();
    }

    // A type's matters, a general reference's clients, and the matter's undertakings in their types' order,
    // read as the archive's reports and its matter window read them.
    QString codes()
    {
        QStringList found;
        for (const auto &[sql, value] :
             {std::pair{
                  "SELECT count(*) FROM ArchiveMatters WHERE Description_Code COLLATE NOCASE = ? COLLATE "
                  "NOCASE",
                  "Conv"},
              std::pair{"SELECT count(*) FROM ArchiveClients WHERE GenRef COLLATE NOCASE = ? COLLATE NOCASE",
                        "Gr1"}})
            found << QString::number(one(archive, QLatin1String(sql), {QLatin1String(value)}).toInt());
        archive.forEachRow(QStringLiteral("SELECT TypeOfUT FROM ArchiveUndertakings WHERE MatterRef COLLATE "
                                          "NOCASE = ? COLLATE NOCASE ORDER BY DetailsOfUT NULLS FIRST, "
                                          "TypeOfUT COLLATE NOCASE NULLS FIRST"),
                           {QStringLiteral("smi001001")},
                           [&found](const QVector<QVariant> &row) { found << row.at(0).toString(); });
        return found.join(u' ');
    }
};

TEST_F(DataFilesArchiveCodeTextsTest, CodesBecomePlainTextOnceStillReadCaseBlind)
{
    foldedKeepingRows(
        3, [this] { return codes(); }, QStringLiteral("2 2 a B"));

    // Once marked, the step looks no further.
    if (server) {
        archive.execute(QStringLiteral("ALTER TABLE ArchiveClients ALTER COLUMN GenRef TYPE citext"));
        upgrade();
        EXPECT_EQ(archiveTypes().count(QStringLiteral("citext")), 1);
    }
}

TEST_F(DataFilesArchiveCodeTextsTest, AStepUnmarkedAfterItsArchiveWentThroughIsMarkedNextStart)
{
    unmarkedThenMarked(
        3, [&] { return codes(); }, QStringLiteral("2 2 a B"));
}

// Step 33 on a main file made before it (steps 29 to 32 made): on a server the chart's codes and the columns
// naming an account of it citext, each indexed on the column itself, the nominal lines' index by line on the
// code alone, and on both engines without the unique index that keeps the chart's key case-blind there.
class DataFilesNominalChartCodesTest : public DataFilesFoldedTextsTest
{
protected:
    void SetUp() override
    {
        DataFilesFoldedTextsTest::SetUp();
        Upgrade_One_Case_Texts(main, folder.folder());
        Upgrade_Folded_Texts(main, folder.folder());
        main.execute(QStringLiteral("DROP INDEX Nominal_Code"));
        citextBeforeStep(33);
        if (server) {
            main.execute(QStringLiteral("DROP INDEX NominalTrans_LinkCode"));
            main.execute(QStringLiteral("CREATE INDEX NominalTrans_LinkCode ON NominalTrans USING btree "
                                        "(TransLink, SubLink, NomCode)"));
        }
        main.execute(QStringLiteral("INSERT INTO Nominal (Code, Description) VALUES ('AB01', 'Office bank'), "
                                    "('7650', 'Client bank')"));
        main.execute(QStringLiteral("INSERT INTO BankRec (BankCode, Ref, Amount, Reconciled) VALUES ('ab01', "
                                    "'R1', 5, 0), ('Ab01', 'R2', 7, 0), ('7650', 'R3', 11, 0)"));
        main.execute(
            QStringLiteral("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit, TransNet) "
                           "VALUES ('aB01', 4, 1, 'D', 12), ('7650', 4, 2, 'C', 12)"));
        rows = sortedRows();
        before = schemaDump(main);
    }

    // The bank's open items and its lines, read as the reconciliation and the ledger read them.
    QString officeBank()
    {
        const QString code = QStringLiteral("ab01");
        return QStringLiteral("%1 %2 %3")
            .arg(one(main,
                     QStringLiteral("SELECT SUM(r.Amount) FROM BankRec r INNER JOIN Nominal n ON r.BankCode "
                                    "COLLATE NOCASE = n.Code COLLATE NOCASE WHERE n.Code COLLATE NOCASE = ? "
                                    "COLLATE NOCASE AND r.Reconciled = 0"),
                     {code})
                     .toInt())
            .arg(one(main,
                     QStringLiteral("SELECT count(*) FROM NominalTrans l INNER JOIN Nominal n ON l.NomCode "
                                    "COLLATE NOCASE = n.Code COLLATE NOCASE WHERE n.Code COLLATE NOCASE = ? "
                                    "COLLATE NOCASE"),
                     {code.toUpper()})
                     .toInt())
            .arg(one(main,
                     QStringLiteral("SELECT Description FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE "
                                    "NOCASE"),
                     {code})
                     .toString());
    }

    // An account whose code is one already in the chart but for its case, unless refused as the same key.
    QString duplicateAccepted()
    {
        try {
            main.execute(QStringLiteral("INSERT INTO Nominal (Code) VALUES ('ab01')"));
            return QStringLiteral("accepted");
        } catch (const DbError &e) {
            if (e.category() != platform::db::ErrorCategory::DuplicateKey)
                return e.description();
        }
        return QString();
    }
};

TEST_F(DataFilesNominalChartCodesTest, CodesBecomePlainTextOnceTheChartsKeyStillCaseBlind)
{
    foldedOnceKeepingRows(
        33, 9, [&] { Upgrade_Nominal_Chart_Codes(main, folder.folder()); }, [&] { return officeBank(); },
        QStringLiteral("12 1 Office bank"), [&] { return duplicateAccepted(); });
    // As a file made now: the chart's unique index there, on lower(Code) on a server as every index led by
    // one of the family.
    EXPECT_EQ(schemaDump(main), fresh);
    if (server) {
        EXPECT_TRUE(indexDefinition(main, QStringLiteral("nominaltrans_linkcode"))
                        .contains(QLatin1String("(translink, sublink, lower(nomcode), nomcode)")));
        for (const char *index : {"nominal_code", "bankrec_bank", "savedbankrec_bank", "cheques_account"})
            EXPECT_TRUE(indexDefinition(main, QLatin1String(index)).contains(QLatin1String("(lower(")))
                << index;
    }

    // Once marked, the step looks no further.
    looksNoFurtherOnceMarked(QStringLiteral("Nominal_Code"),
                             [&] { Upgrade_Nominal_Chart_Codes(main, folder.folder()); });
}

// A failure at the mark leaves every column and index as it was; the next start makes them.
TEST_F(DataFilesNominalChartCodesTest, AStepThatFailsLeavesTheCodesAndTheirIndexesAsTheyWere)
{
    failedAtTheMarkThenMade(
        33, [&] { Upgrade_Nominal_Chart_Codes(main, folder.folder()); }, [&] { return officeBank(); },
        QStringLiteral("12 1 Office bank"));
}

// Step 31 on a main file made before it (and before steps 29 and 30): on a server the nominal lines' code
// and side citext, the indexes that lead by the code on the column itself, as they were made then.
class DataFilesNominalLineTextsTest : public DataFilesFoldedTextsTest
{
protected:
    void SetUp() override
    {
        DataFilesFoldedTextsTest::SetUp();
        if (server) {
            main.execute(QStringLiteral("DROP INDEX NominalTrans_Code"));
            main.execute(QStringLiteral("DROP INDEX NominalTrans_Date"));
            main.execute(QStringLiteral("DROP INDEX NominalTrans_LinkCode"));
            main.execute(QStringLiteral("ALTER TABLE NominalTrans ALTER COLUMN NomCode TYPE citext, ALTER "
                                        "COLUMN DebitCredit TYPE citext"));
            // Written as the server gives them back, which the dialect leaves as they are.
            main.execute(QStringLiteral(
                "CREATE INDEX NominalTrans_Code ON NominalTrans USING btree (NomCode, TransLink)"));
            main.execute(
                QStringLiteral("CREATE INDEX NominalTrans_Date ON NominalTrans USING btree (NomCode, "
                               "TransDate, DebitCredit, TransNet, TransVat)"));
            main.execute(QStringLiteral("CREATE INDEX NominalTrans_LinkCode ON NominalTrans USING btree "
                                        "(TransLink, SubLink, NomCode)"));
        }
        main.execute(QStringLiteral(
            "INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit, TransNet) VALUES "
            "('76ab', 2, 1, 'D', 100), ('76AB', 2, 2, 'd', 20), ('76Ab', 2, 3, 'c', 5), ('7650', 2, 4, 'C', "
            "1)"));
        rows = sortedRows();
        before = schemaDump(main);
    }

    // The account's lines signed by their side, read as the ledger reads them.
    qint64 balance()
    {
        return one(main,
                   QStringLiteral("SELECT SUM(CASE WHEN DebitCredit COLLATE NOCASE = 'D' COLLATE NOCASE "
                                  "THEN TransNet ELSE -TransNet END) FROM NominalTrans WHERE NomCode "
                                  "COLLATE NOCASE = ? COLLATE NOCASE"),
                   {QStringLiteral("76aB")})
            .toLongLong();
    }

    QString indexOn(const char *name) { return indexDefinition(main, QString::fromLatin1(name)); }
};

TEST_F(DataFilesNominalLineTextsTest, CodeAndSideBecomePlainTextOnceWithTheirIndexesOnLower)
{
    const QString made = server ? QStringLiteral("citext") : QStringLiteral("text");
    EXPECT_EQ(foldedTypes(31), QStringList({made, made}));
    Connection again;
    EXPECT_NO_THROW(again.open(folder.path(kMainFile)));
    again.close();
    EXPECT_EQ(balance(), 115);
    // Step 30 leaves the nominal lines to their own step.
    Upgrade_Folded_Texts(main, folder.folder());
    EXPECT_EQ(foldedTypes(31), QStringList({made, made}));
    Upgrade_Nominal_Code_Texts(main, folder.folder());
    EXPECT_EQ(foldedTypes(31), QStringList({QStringLiteral("text"), QStringLiteral("text")}));
    EXPECT_EQ(foldedMarked(31), server);
    EXPECT_EQ(sortedRows(), rows);
    EXPECT_EQ(balance(), 115);
    Upgrade_One_Case_Texts(main, folder.folder());
    EXPECT_EQ(schemaDump(main), fresh);
    if (server) {
        EXPECT_TRUE(indexOn("nominaltrans_code").contains(QLatin1String("(lower(nomcode), translink)")));
        EXPECT_TRUE(indexOn("nominaltrans_date").contains(QLatin1String("(lower(nomcode), transdate")));
        // Led by the line, its code lower(col) and the column itself, a line's lowest code read from the
        // index.
        EXPECT_TRUE(indexOn("nominaltrans_linkcode")
                        .contains(QLatin1String("(translink, sublink, lower(nomcode), nomcode)")));
    }
    // Marked, the step sends nothing more.
    Upgrade_Nominal_Code_Texts(main, folder.folder());
    EXPECT_EQ(schemaDump(main), fresh);
}

// A failure at the mark leaves the columns and their indexes as they were; the next start makes them.
TEST_F(DataFilesNominalLineTextsTest, AStepThatFailsLeavesTheColumnsAndTheirIndexesAsTheyWere)
{
    const QStringList types = foldedTypes(31);
    {
        testsupport::RefusedWrite refused(main, QStringLiteral("UpgradeDone"), QStringLiteral("INSERT"));
        Upgrade_Nominal_Code_Texts(main, folder.folder());
        EXPECT_EQ(foldedTypes(31), types);
        EXPECT_EQ(schemaDump(main), before);
        EXPECT_FALSE(foldedMarked(31));
    }
    Upgrade_Nominal_Code_Texts(main, folder.folder());
    EXPECT_EQ(foldedTypes(31), QStringList(types.size(), QStringLiteral("text")));
    EXPECT_EQ(foldedMarked(31), server);
    EXPECT_EQ(sortedRows(), rows);
    EXPECT_EQ(balance(), 115);
}

// Step 35 on a main file made before it: on a server the fee earners' codes and the columns naming one
// citext, each indexed on the column itself, and on both engines without the unique index that keeps the fee
// earners' key case-blind there and the clients' index by partner.
class DataFilesFeeEarnerCodesTest : public DataFilesFoldedTextsTest
{
protected:
    void SetUp() override
    {
        DataFilesFoldedTextsTest::SetUp();
        Upgrade_Folded_Texts(main, folder.folder());
        for (const char *index : {"FeeEarners_Code", "Client_Details_Partner"})
            main.execute(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)));
        citextBeforeStep(35);
        main.execute(QStringLiteral("INSERT INTO FeeEarners (Code) VALUES ('JMS'), ('ARK')"));
        main.execute(
            QStringLiteral("INSERT INTO Matter_Details (Number, Fee_Earner) VALUES ('SMI001001', 'jms')"));
        main.execute(
            QStringLiteral("INSERT INTO Client_Details (Reference, Partner) VALUES ('SMI001', 'Jms')"));
        main.execute(
            QStringLiteral("INSERT INTO TimeTrans (TransLink, SubLink, DebitCredit, FeeEarner) VALUES (4, 1, "
                           "'D', 'jms'), (4, 2, 'D', 'Jms'), (4, 3, 'D', 'ARK')"));
        rows = sortedRows();
        before = schemaDump(main);
    }

    bool earnersMarked()
    {
        return main.scalar(QStringLiteral("SELECT 1 FROM UpgradeDone WHERE Step = 35")).isValid();
    }

    // The fee earner's time lines, matters and clients, read as the program reads them.
    QString jones()
    {
        const QString code = QStringLiteral("JMS");
        return QStringLiteral("%1 %2 %3")
            .arg(
                one(main,
                    QStringLiteral("SELECT count(*) FROM TimeTrans tt INNER JOIN FeeEarners f ON f.Code "
                                   "COLLATE NOCASE = tt.FeeEarner COLLATE NOCASE WHERE f.Code COLLATE NOCASE "
                                   "= ? COLLATE NOCASE"),
                    {code.toLower()})
                    .toInt())
            .arg(one(main,
                     QStringLiteral("SELECT count(*) FROM Matter_Details WHERE Fee_Earner COLLATE NOCASE = ? "
                                    "COLLATE NOCASE"),
                     {code})
                     .toInt())
            .arg(one(main,
                     QStringLiteral("SELECT count(*) FROM Client_Details WHERE Partner COLLATE NOCASE = ? "
                                    "COLLATE NOCASE"),
                     {code})
                     .toInt());
    }

    // Whether a fee earner's code but for its case is refused as a duplicate.
    bool duplicateRefused()
    {
        try {
            main.execute(QStringLiteral("INSERT INTO FeeEarners (Code) VALUES ('jms')"));
        } catch (const DbError &e) {
            return e.category() == platform::db::ErrorCategory::DuplicateKey;
        }
        return false;
    }
};

TEST_F(DataFilesFeeEarnerCodesTest, CodesBecomePlainTextOnceTheirKeyStillCaseBlind)
{
    foldedOnceKeepingRows(
        35, 5, [&] { Upgrade_Fee_Earner_Codes(main, folder.folder()); }, [&] { return jones(); },
        QStringLiteral("2 1 1"), [&] { return duplicateRefused() ? QString() : QStringLiteral("taken"); });
    // As a file made now, once step 29's columns are too: the key's unique index there, on lower(Code) on a
    // server as every index over a fee earner's code.
    Upgrade_One_Case_Texts(main, folder.folder());
    EXPECT_EQ(schemaDump(main), fresh);
    if (server) {
        EXPECT_TRUE(indexDefinition(main, QStringLiteral("feeearners_code"))
                        .contains(QLatin1String("UNIQUE INDEX feeearners_code ON")));
    }

    // Once marked, the step looks no further.
    looksNoFurtherOnceMarked(QStringLiteral("FeeEarners_Code"),
                             [&] { Upgrade_Fee_Earner_Codes(main, folder.folder()); });
}

// A failure at the mark leaves every column and index as it was; the next start makes them.
TEST_F(DataFilesFeeEarnerCodesTest, AStepThatFailsLeavesTheCodesAndTheirIndexesAsTheyWere)
{
    failedAtTheMarkThenMade(
        35, [&] { Upgrade_Fee_Earner_Codes(main, folder.folder()); }, [&] { return jones(); },
        QStringLiteral("2 1 1"));
}

// Step 34 on a main file made before it: on a server its client references citext, each indexed on the
// column itself, and on both engines without the unique indexes that keep the keys case-blind there.
class DataFilesClientReferencesTest : public DataFilesFoldedTextsTest
{
protected:
    void SetUp() override
    {
        DataFilesFoldedTextsTest::SetUp();
        Upgrade_Folded_Texts(main, folder.folder());
        for (const char *index : {"Client_Details_Reference", "ClientsDB_Client"})
            main.execute(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)));
        citextBeforeStep(34);
        main.execute(QStringLiteral("INSERT INTO Client_Details (Reference, Last_Name) VALUES ('SMI001', "
                                    "'Smith'), ('ABC001', 'Abbot')"));
        main.execute(QStringLiteral("INSERT INTO Matter_Details (Number, Reference) VALUES ('SMI001001', "
                                    "'smi001'), ('SMI001002', 'Smi001'), ('ABC001001', 'ABC001')"));
        main.execute(
            QStringLiteral("INSERT INTO ClientsDB (CliReference, Number, DBCode) VALUES ('smi001', 1, "
                           "'X'), ('SMI001', 2, 'Y')"));
        rows = sortedRows();
        before = schemaDump(main);
    }

    bool clientMarked() { return foldedMarked(34); }

    // The client's matters, its database codes and the client itself, read as the program reads them.
    QString smith()
    {
        const QString reference = QStringLiteral("SMI001");
        return QStringLiteral("%1 %2 %3")
            .arg(one(main,
                     QStringLiteral("SELECT count(*) FROM Matter_Details m INNER JOIN Client_Details c ON "
                                    "c.Reference COLLATE NOCASE = m.Reference COLLATE NOCASE WHERE "
                                    "c.Reference COLLATE NOCASE = ? COLLATE NOCASE"),
                     {reference})
                     .toInt())
            .arg(one(main,
                     QStringLiteral("SELECT count(*) FROM ClientsDB WHERE CliReference COLLATE NOCASE = ? "
                                    "COLLATE NOCASE"),
                     {reference})
                     .toInt())
            .arg(one(main,
                     QStringLiteral("SELECT count(*) FROM Client_Details WHERE Reference COLLATE NOCASE = ? "
                                    "COLLATE NOCASE"),
                     {reference.toLower()})
                     .toInt());
    }

    // Each insert of a key's duplicate but for its case that is not refused as one.
    QStringList duplicatesAccepted()
    {
        return takenAsNew({"INSERT INTO Client_Details (Reference) VALUES ('Smi001')",
                           "INSERT INTO ClientsDB (CliReference, Number) VALUES ('sMI001', 1)"});
    }
};

TEST_F(DataFilesClientReferencesTest, ReferencesBecomePlainTextOnceTheirKeysStillCaseBlind)
{
    foldedOnceKeepingRows(
        34, 3, [&] { Upgrade_Client_References(main, folder.folder()); }, [&] { return smith(); },
        QStringLiteral("2 2 1"), [&] { return duplicatesAccepted().join(u'\n'); });
    // As a file made now, once step 29's columns are too: the keys' unique indexes there, on lower(col) on a
    // server as every index led by a client reference.
    Upgrade_One_Case_Texts(main, folder.folder());
    EXPECT_EQ(schemaDump(main), fresh);
    if (server) {
        for (const char *index : {"client_details_reference", "clientsdb_client", "matter_details_client"})
            EXPECT_TRUE(indexDefinition(main, QLatin1String(index)).contains(QLatin1String("(lower(")))
                << index;
    }

    // Once marked, the step looks no further.
    looksNoFurtherOnceMarked(QStringLiteral("ClientsDB_Client"),
                             [&] { Upgrade_Client_References(main, folder.folder()); });
}

// A failure at the mark leaves every column and index as it was; the next start makes them.
TEST_F(DataFilesClientReferencesTest, AStepThatFailsLeavesTheReferencesAndTheirIndexesAsTheyWere)
{
    failedAtTheMarkThenMade(
        34, [&] { Upgrade_Client_References(main, folder.folder()); }, [&] { return smith(); },
        QStringLiteral("2 2 1"));
}

// Step 37 on a main file made before it (steps 29 to 32 made): on a server the users' names and the columns
// naming a user citext, each indexed on the column itself, and on both engines without the unique index that
// keeps the name case-blind there.
class DataFilesUserNamesTest : public DataFilesFoldedTextsTest
{
protected:
    void SetUp() override
    {
        DataFilesFoldedTextsTest::SetUp();
        Upgrade_One_Case_Texts(main, folder.folder());
        Upgrade_Folded_Texts(main, folder.folder());
        main.execute(QStringLiteral("DROP INDEX Users_UserName"));
        citextBeforeStep(37);
        main.execute(QStringLiteral("INSERT INTO Users (UserName, FullName) VALUES ('JOHN', 'John Smith')"));
        main.execute(QStringLiteral("INSERT INTO Messages (FromUser, ToUser, MessSubject, ReceiverDelete) "
                                    "VALUES ('Manager', 'john', 'one', 0), ('MANAGER', 'John', 'two', 0), "
                                    "('john', 'Manager', 'three', 0)"));
        rows = sortedRows();
        before = schemaDump(main);
    }

    // The user found by a name typed in another case, and the user's inbox and sent messages, read as the
    // login and the messages window read them.
    QString john()
    {
        const QString typed = QStringLiteral("John");
        return QStringLiteral("%1 %2 %3")
            .arg(one(main,
                     QStringLiteral("SELECT FullName FROM Users WHERE UserName COLLATE NOCASE = ? COLLATE "
                                    "NOCASE LIMIT 1"),
                     {typed})
                     .toString())
            .arg(one(main,
                     QStringLiteral("SELECT count(*) FROM Messages WHERE ToUser COLLATE NOCASE = ? COLLATE "
                                    "NOCASE AND ReceiverDelete = 0"),
                     {typed.toUpper()})
                     .toInt())
            .arg(one(main,
                     QStringLiteral("SELECT count(*) FROM Messages WHERE FromUser COLLATE NOCASE = ? COLLATE "
                                    "NOCASE"),
                     {typed})
                     .toInt());
    }

    // A user whose name is one already given but for its case, unless refused as the same name.
    QString duplicateAccepted()
    {
        try {
            main.execute(QStringLiteral("INSERT INTO Users (UserName) VALUES ('john')"));
            return QStringLiteral("accepted");
        } catch (const DbError &e) {
            if (e.category() != platform::db::ErrorCategory::DuplicateKey)
                return e.description();
        }
        return QString();
    }
};

TEST_F(DataFilesUserNamesTest, NamesBecomePlainTextOnceTheNameStillCaseBlindUnique)
{
    foldedOnceKeepingRows(
        37, 7, [&] { Upgrade_User_Names(main, folder.folder()); }, [&] { return john(); },
        QStringLiteral("John Smith 2 1"), [&] { return duplicateAccepted(); });
    // As a file made now: the name's unique index there, on lower(col) on a server as every index led by one
    // of the family.
    EXPECT_EQ(schemaDump(main), fresh);
    if (server) {
        for (const char *index : {"users_username", "messages_to", "messages_from"})
            EXPECT_TRUE(indexDefinition(main, QLatin1String(index)).contains(QLatin1String("(lower(")))
                << index;
    }

    // Once marked, the step looks no further.
    looksNoFurtherOnceMarked(QStringLiteral("Users_UserName"),
                             [&] { Upgrade_User_Names(main, folder.folder()); });
}

// A failure at the mark leaves every column and index as it was; the next start makes them.
TEST_F(DataFilesUserNamesTest, AStepThatFailsLeavesTheNamesAndTheirIndexesAsTheyWere)
{
    failedAtTheMarkThenMade(
        37, [&] { Upgrade_User_Names(main, folder.folder()); }, [&] { return john(); },
        QStringLiteral("John Smith 2 1"));
}

// Step 36 on a main file made before it: on a server the suppliers' references, their lines' and the cheque
// requests' account citext, each indexed on the column itself, and on both engines without the unique index
// that keeps the suppliers' key case-blind there.
class DataFilesSupplierReferencesTest : public DataFilesFoldedTextsTest
{
protected:
    void SetUp() override
    {
        DataFilesFoldedTextsTest::SetUp();
        Upgrade_Folded_Texts(main, folder.folder());
        main.execute(QStringLiteral("DROP INDEX Creditors_Reference"));
        citextBeforeStep(36);
        main.execute(
            QStringLiteral("INSERT INTO Creditors (Reference, Balance) VALUES ('ACME', -30), ('ZED001', 0)"));
        main.execute(
            QStringLiteral("INSERT INTO CreditorTrans (CreditorRef, TransLink, SubLink, DebitCredit) "
                           "VALUES ('acme', 5, 1, 'C'), ('Acme', 6, 1, 'C'), ('ZED001', 7, 1, 'D')"));
        main.execute(QStringLiteral(
            "INSERT INTO ChequeRequest (CR_Account, CR_Ident) VALUES ('acme', 1), ('SMI001001', 2)"));
        rows = sortedRows();
        before = schemaDump(main);
    }

    bool suppliersMarked()
    {
        return main.scalar(QStringLiteral("SELECT 1 FROM UpgradeDone WHERE Step = 36")).isValid();
    }

    // The supplier's lines, matter lines and cheque requests, read as the program reads them.
    QString acmeReads()
    {
        const QString reference = QStringLiteral("ACME");
        return QStringLiteral("%1 %2 %3")
            .arg(one(main,
                     QStringLiteral(
                         "SELECT count(*) FROM CreditorTrans l INNER JOIN Creditors c ON c.Reference "
                         "COLLATE NOCASE = l.CreditorRef COLLATE NOCASE WHERE c.Reference COLLATE "
                         "NOCASE = ? COLLATE NOCASE"),
                     {reference.toLower()})
                     .toInt())
            .arg(one(main,
                     QStringLiteral("SELECT count(*) FROM MatterTrans m INNER JOIN Creditors c ON m.SuppCode "
                                    "COLLATE NOCASE = c.Reference COLLATE NOCASE WHERE c.Reference COLLATE "
                                    "NOCASE = ? COLLATE NOCASE"),
                     {reference})
                     .toInt())
            .arg(one(main,
                     QStringLiteral("SELECT count(*) FROM ChequeRequest WHERE CR_Account COLLATE NOCASE = ? "
                                    "COLLATE NOCASE"),
                     {reference})
                     .toInt());
    }

    // Whether a supplier's reference but for its case is refused as a duplicate.
    bool duplicateRefused()
    {
        try {
            main.execute(QStringLiteral("INSERT INTO Creditors (Reference) VALUES ('acme')"));
        } catch (const DbError &e) {
            return e.category() == platform::db::ErrorCategory::DuplicateKey;
        }
        return false;
    }
};

TEST_F(DataFilesSupplierReferencesTest, ReferencesBecomePlainTextOnceTheirKeyStillCaseBlind)
{
    foldedOnceKeepingRows(
        36, 3, [&] { Upgrade_Supplier_References(main, folder.folder()); }, [&] { return acmeReads(); },
        QStringLiteral("2 2 1"), [&] { return duplicateRefused() ? QString() : QStringLiteral("taken"); });
    // As a file made now, once step 29's columns are too: the key's unique index there, on lower(Reference)
    // on a server as every index over a supplier's reference.
    Upgrade_One_Case_Texts(main, folder.folder());
    EXPECT_EQ(schemaDump(main), fresh);
    if (server) {
        EXPECT_TRUE(indexDefinition(main, QStringLiteral("creditors_reference"))
                        .contains(QLatin1String("UNIQUE INDEX creditors_reference ON")));
    }

    // Once marked, the step looks no further.
    looksNoFurtherOnceMarked(QStringLiteral("Creditors_Reference"),
                             [&] { Upgrade_Supplier_References(main, folder.folder()); });
}

// A failure at the mark leaves every column and index as it was; the next start makes them.
TEST_F(DataFilesSupplierReferencesTest, AStepThatFailsLeavesTheReferencesAndTheirIndexesAsTheyWere)
{
    failedAtTheMarkThenMade(
        36, [&] { Upgrade_Supplier_References(main, folder.folder()); }, [&] { return acmeReads(); },
        QStringLiteral("2 2 1"));
}

// Step 38 on a main file made before it (steps 29 to 31 made): on a server the code tables' codes, the
// interest bands and the columns naming one citext, each indexed on the column itself, and on both engines
// without the unique indexes that keep the codes case-blind there.
class DataFilesCodeTablesTest : public DataFilesFoldedTextsTest
{
protected:
    void SetUp() override
    {
        DataFilesFoldedTextsTest::SetUp();
        Upgrade_One_Case_Texts(main, folder.folder());
        Upgrade_Folded_Texts(main, folder.folder());
        for (const platform::db::OneCaseColumn &c : platform::db::foldedColumns())
            if (c.step == 38 && qstrcmp(c.column, "Code") == 0)
                main.execute(QStringLiteral("DROP INDEX %1_Code").arg(QLatin1String(c.table)));
        for (const char *index : {"InterestBands_BandNumber", "InterestRates_Band"})
            main.execute(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)));
        citextBeforeStep(38);
        main.execute(
            QStringLiteral("INSERT INTO MatterTypes (Code, Description) VALUES ('CONV', 'Conveyancing'), "
                           "('PROB', 'Probate')"));
        main.execute(QStringLiteral("INSERT INTO Matter_Details (Number, Description_Code) VALUES "
                                    "('SMI001001', 'conv'), ('SMI001002', 'Conv'), ('SMI001003', 'prob')"));
        main.execute(
            QStringLiteral("INSERT INTO InterestRates (Band, RateDate, Rate) VALUES ('01', '2020-01-01', "
                           "1.5), ('01', '2021-01-01', 2)"));
        rows = sortedRows();
        before = schemaDump(main);
    }

    // A code found by another case, and the matters of each type by the join of the matter lists.
    QString conveyancing()
    {
        QStringList types;
        main.forEachRow(
            QStringLiteral("SELECT MIN(t.Description COLLATE BINARY), count(*) FROM Matter_Details m "
                           "JOIN MatterTypes t ON t.Code COLLATE NOCASE = m.Description_Code COLLATE "
                           "NOCASE GROUP BY m.Description_Code COLLATE NOCASE ORDER BY "
                           "m.Description_Code COLLATE NOCASE"),
            {}, [&](const QVector<QVariant> &row) {
                types << row.at(0).toString() + u' ' + row.at(1).toString();
            });
        return one(main,
                   QStringLiteral("SELECT Description FROM MatterTypes WHERE Code COLLATE NOCASE = ? COLLATE "
                                  "NOCASE"),
                   {QStringLiteral("conV")})
                   .toString() +
               u' ' + types.join(u',');
    }

    // A code, or a band's rate of a date, that is one already given but for its case, unless refused.
    QString duplicateAccepted(const QString &sql)
    {
        try {
            main.execute(sql);
            return QStringLiteral("accepted");
        } catch (const DbError &e) {
            if (e.category() != platform::db::ErrorCategory::DuplicateKey)
                return e.description();
        }
        return QString();
    }

    QString duplicatesAccepted()
    {
        return duplicateAccepted(QStringLiteral("INSERT INTO MatterTypes (Code) VALUES ('conv')")) +
               duplicateAccepted(
                   QStringLiteral("INSERT INTO InterestRates (Band, RateDate, Rate) VALUES ('01', "
                                  "'2020-01-01', 3)"));
    }
};

TEST_F(DataFilesCodeTablesTest, CodesBecomePlainTextOnceStillCaseBlindUnique)
{
    foldedOnceKeepingRows(
        38, 19, [&] { Upgrade_Code_Tables(main, folder.folder()); }, [&] { return conveyancing(); },
        QStringLiteral("Conveyancing Conveyancing 2,Probate 1"), [&] { return duplicatesAccepted(); });
    // As a file made now: the codes' unique indexes there, on lower(col) on a server.
    EXPECT_EQ(schemaDump(main), fresh);
    if (server) {
        for (const char *index :
             {"mattertypes_code", "interestbands_bandnumber", "interestrates_band", "clientsdb_code"})
            EXPECT_TRUE(indexDefinition(main, QLatin1String(index)).contains(QLatin1String("(lower(")))
                << index;
    }

    // Once marked, the step looks no further.
    looksNoFurtherOnceMarked(QStringLiteral("MatterTypes_Code"),
                             [&] { Upgrade_Code_Tables(main, folder.folder()); });
}

// A failure at the mark leaves every column and index as it was; the next start makes them.
TEST_F(DataFilesCodeTablesTest, AStepThatFailsLeavesTheCodesAndTheirIndexesAsTheyWere)
{
    failedAtTheMarkThenMade(
        38, [&] { Upgrade_Code_Tables(main, folder.folder()); }, [&] { return conveyancing(); },
        QStringLiteral("Conveyancing Conveyancing 2,Probate 1"));
}

} // namespace

} // namespace datafiles::test
