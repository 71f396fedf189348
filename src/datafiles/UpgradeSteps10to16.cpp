// Upgrade steps 10 to 22, and the hashing of clear-text passwords that runs with them.
#include "datafiles/FileNames.h"
#include "datafiles/InitialData.h"
#include "datafiles/Locations.h"
#include "datafiles/Passwords.h"
#include "datafiles/Schema.h"
#include "datafiles/SchemaAreas.h"
#include "datafiles/UpgradeGroup.h"
#include "datafiles/UpgradeSteps.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

namespace datafiles {

using detail::FailureRule;
using detail::FileGroup;
using detail::GroupBody;
using detail::runGroup;
using detail::runGroupOnFile;
using platform::db::Connection;

namespace {

void supplierBankDetails(FileGroup &g)
{
    g.addColumn(QStringLiteral("Creditors"), QStringLiteral("Bank TEXT COLLATE NOCASE"));
    g.addColumn(QStringLiteral("Creditors"), QStringLiteral("BIC TEXT COLLATE NOCASE"));
    g.addColumn(QStringLiteral("Creditors"), QStringLiteral("IBAN TEXT COLLATE NOCASE"));
}

// Only the main file's Status column carries a default.
void nominalBankDetails(FileGroup &g, bool withDefault)
{
    const bool status = g.addColumn(QStringLiteral("Nominal"),
                                    withDefault ? QStringLiteral("Status TEXT COLLATE NOCASE DEFAULT 'O'")
                                                : QStringLiteral("Status TEXT COLLATE NOCASE"));
    g.addColumn(QStringLiteral("Nominal"), QStringLiteral("BIC TEXT COLLATE NOCASE"));
    g.addColumn(QStringLiteral("Nominal"), QStringLiteral("IBAN TEXT COLLATE NOCASE"));
    if (status)
        g.run(QStringLiteral("Nominal"), QStringLiteral("UPDATE Nominal SET Status = 'O'"));
    supplierBankDetails(g);
}

void yearFlags(FileGroup &g)
{
    g.addColumn(QStringLiteral("SystemSettings"), QStringLiteral("YearEnd2 INTEGER DEFAULT 0"));
    g.addColumn(QStringLiteral("SystemSettings"), QStringLiteral("YearEnd3 INTEGER DEFAULT 0"));
    g.addColumn(QStringLiteral("SystemSettings"), QStringLiteral("YearEnd4 INTEGER DEFAULT 0"));
    if (g.addColumn(QStringLiteral("Users"), QStringLiteral("CliCharts INTEGER DEFAULT 0")))
        g.run(
            QStringLiteral("Users"),
            QStringLiteral("UPDATE Users SET CliCharts = 1 WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE"),
            {kManagerUser});
}

void undertakingMarks(FileGroup &g, const QString &table)
{
    const bool mark = g.addColumn(table, QStringLiteral("GivenRecUT TEXT COLLATE NOCASE"));
    const bool type = g.addColumn(table, QStringLiteral("TypeOfUT TEXT COLLATE NOCASE"));
    if (mark)
        g.run(table, QStringLiteral("UPDATE %1 SET GivenRecUT = 'U'").arg(table));
    if (type)
        g.run(table, QStringLiteral("UPDATE %1 SET TypeOfUT = 'NS'").arg(table));
}

void addCodes(FileGroup &g, const QString &table,
              std::initializer_list<std::pair<const char *, const char *>> rows)
{
    for (const auto &[code, description] : rows)
        g.run(table, QStringLiteral("INSERT INTO %1 (Code, Description) VALUES (?, ?)").arg(table),
              {QString::fromLatin1(code), QString::fromLatin1(description)});
}

void clientTypes(FileGroup &g)
{
    if (g.addColumn(QStringLiteral("Client_Details"), QStringLiteral("ClientType TEXT COLLATE NOCASE")))
        g.run(QStringLiteral("Client_Details"),
              QStringLiteral("UPDATE Client_Details SET ClientType = 'NS'"));
    const QString clientTypes = QStringLiteral("ClientTypes");
    if (g.createTable(clientTypes, detail::codeTable(clientTypes).statements.at(0)))
        addCodes(g, clientTypes,
                 {{"NS", "Not Specified"},
                  {"PV", "Private Individual"},
                  {"CO", "Limited Company"},
                  {"CH", "Charity"}});
    undertakingMarks(g, QStringLiteral("Undertakings"));
    const QString undertakingTypes = QStringLiteral("UndertakingTypes");
    if (g.createTable(undertakingTypes, detail::codeTable(undertakingTypes).statements.at(0)))
        addCodes(g, undertakingTypes, {{"NS", "Not Specified"}});
}

// The indexes of an item's detail lines and of a saved reconciliation, on the tables that are there.
void bankRecIndexes(FileGroup &g)
{
    for (const char *table : {"BankRecDetails", "SavedBankRec"}) {
        const QString name = QLatin1String(table);
        const QString ddl = tableDdl(name).statements.at(1);
        // The index's name is the third word of its statement.
        g.createIndex(name, ddl.section(QLatin1Char(' '), 2, 2), ddl);
    }
}

// The step blanks unset client types; the earlier-year additions change no stored value.
void bankRecDetails(FileGroup &g, bool blankClientTypes)
{
    g.addColumn(QStringLiteral("Users"), QStringLiteral("ComputerName TEXT COLLATE NOCASE"));
    if (blankClientTypes)
        g.run(QStringLiteral("Client_Details"),
              QStringLiteral("UPDATE Client_Details SET ClientType = '' WHERE ClientType IS NULL"), {},
              QStringLiteral("ClientType"));
    if (g.addColumn(QStringLiteral("Counters"), QStringLiteral("BankRecLink INTEGER")))
        g.run(QStringLiteral("Counters"), QStringLiteral("UPDATE Counters SET BankRecLink = 1"));
    if (g.addColumn(QStringLiteral("BankRec"), QStringLiteral("DetailLink INTEGER")))
        g.run(QStringLiteral("BankRec"), QStringLiteral("UPDATE BankRec SET DetailLink = 0"));
    g.createTable(QStringLiteral("BankRecDetails"),
                  tableDdl(QStringLiteral("BankRecDetails")).statements.at(0));
    bankRecIndexes(g);
}

void bankSettingsColumns(FileGroup &g)
{
    g.addColumn(QStringLiteral("Settings1"), QStringLiteral("DefaultOffice TEXT COLLATE NOCASE"));
    g.addColumn(QStringLiteral("Settings1"), QStringLiteral("DefaultClient TEXT COLLATE NOCASE"));
    g.addColumn(QStringLiteral("Settings1"), QStringLiteral("CreateInvoice INTEGER DEFAULT 0"));
    g.addColumn(QStringLiteral("Cheques"), QStringLiteral("TransDetails TEXT COLLATE NOCASE"));
    g.addColumn(QStringLiteral("Cheques"), QStringLiteral("RequestedBy TEXT COLLATE NOCASE"));
}

void savedBankRec(FileGroup &g)
{
    g.createTable(QStringLiteral("SavedBankRec"), tableDdl(QStringLiteral("SavedBankRec")).statements.at(0));
    bankRecIndexes(g);
}

// Office banks 7650-7699 and client banks 7700-7799; petty cash and above stay unflagged.
void bankAccountFlag(FileGroup &g)
{
    if (!g.addColumn(QStringLiteral("Nominal"), QStringLiteral("BankAccount INTEGER NOT NULL DEFAULT 0")))
        return;
    g.run(QStringLiteral("Nominal"), QStringLiteral("UPDATE Nominal SET BankAccount = 0"));
    g.run(QStringLiteral("Nominal"),
          QStringLiteral("UPDATE Nominal SET BankAccount = 1 WHERE Code COLLATE NOCASE BETWEEN ? COLLATE "
                         "NOCASE AND ? COLLATE NOCASE"),
          {QStringLiteral("7650"), QStringLiteral("7699")});
    g.run(QStringLiteral("Nominal"),
          QStringLiteral("UPDATE Nominal SET BankAccount = 1 WHERE Code COLLATE NOCASE BETWEEN ? COLLATE "
                         "NOCASE AND ? COLLATE NOCASE"),
          {QStringLiteral("7700"), QStringLiteral("7799")});
}

// Lines written before the columns came get them from their transaction line, once, as the columns come.
void nominalLineDates(FileGroup &g)
{
    const QString table = QStringLiteral("NominalTrans");
    const bool date = g.addColumn(table, QStringLiteral("TransDate TEXT"));
    const bool net = g.addColumn(table, QStringLiteral("TransNet INTEGER"));
    const bool vat = g.addColumn(table, QStringLiteral("TransVat INTEGER"));
    if (date || net || vat)
        g.run(table, QStringLiteral(R"(UPDATE NominalTrans SET
    TransDate = (SELECT t.Date FROM Transactions t WHERE t.Number = NominalTrans.TransLink
                 AND t.SubNumber = NominalTrans.SubLink),
    TransNet = (SELECT t.Net FROM Transactions t WHERE t.Number = NominalTrans.TransLink
                AND t.SubNumber = NominalTrans.SubLink),
    TransVat = (SELECT t.Vat FROM Transactions t WHERE t.Number = NominalTrans.TransLink
                AND t.SubNumber = NominalTrans.SubLink))"));
    g.createIndex(table, QStringLiteral("NominalTrans_Date"), tableDdl(table).statements.at(3));
}

// The same for the matter lines' date.
void matterLineDates(FileGroup &g)
{
    const QString table = QStringLiteral("MatterTrans");
    if (g.addColumn(table, QStringLiteral("TransDate TEXT")))
        g.run(table, QStringLiteral(R"(UPDATE MatterTrans SET
    TransDate = (SELECT t.Date FROM Transactions t WHERE t.Number = MatterTrans.TransLink
                 AND t.SubNumber = MatterTrans.SubLink))"));
    g.createIndex(table, QStringLiteral("MatterTrans_Date"), tableDdl(table).statements.at(2));
}

// A file of the oldest generations, whose matter lines name no supplier yet, is left to its own upgrade.
void supplierCodeIndex(FileGroup &g)
{
    const QString table = QStringLiteral("MatterTrans");
    if (!g.connection().columnExists(table, QStringLiteral("SuppCode")))
        return;
    g.createIndex(table, QStringLiteral("MatterTrans_SuppCode"), tableDdl(table).statements.at(3));
}

// A fee earner's time lines read in transaction order: the index of the fee earner alone gives way to
// the fee earner with the transaction.
void timeFeeEarnerIndex(FileGroup &g)
{
    const QString table = QStringLiteral("TimeTrans");
    g.createIndex(table, QStringLiteral("TimeTrans_FeeEarnerLink"), tableDdl(table).statements.at(2));
    g.run(table, QStringLiteral("DROP INDEX IF EXISTS TimeTrans_FeeEarner"));
}

// The record of corrected transactions, with its index, and the index of the lines marked for reversal.
void transactionEdits(FileGroup &g)
{
    const QString table = QStringLiteral("TransactionEdits");
    g.createTable(table, tableDdl(table).statements.at(0));
    g.createIndex(table, QStringLiteral("TransactionEdits_Number"), tableDdl(table).statements.at(1));
    g.createIndex(QStringLiteral("NominalTrans"), QStringLiteral("NominalTrans_Reversing"),
                  tableDdl(QStringLiteral("NominalTrans")).statements.at(4));
}

// The marks of the writing units, with their index.
void unitMarks(FileGroup &g)
{
    const QString table = QStringLiteral("UnitMarks");
    g.createTable(table, tableDdl(table).statements.at(0));
    g.createIndex(table, QStringLiteral("UnitMarks_Made"), tableDdl(table).statements.at(1));
}

} // namespace

// The earlier-year files get no Settings1 or Cheques columns.
void Upgrade_Bank_Details(Connection &main, const QString &dataFolder)
{
    runGroup(main, FailureRule::StopAtFirstFailure, [](FileGroup &g) {
        nominalBankDetails(g, true);
        bankSettingsColumns(g);
    });
    for (const QString &file : {kLastYearFile, kYearBeforeLastFile})
        runGroupOnFile(fileAt(dataFolder, file), true, FailureRule::StopAtFirstFailure,
                       [](FileGroup &g) { nominalBankDetails(g, false); });
}

void Upgrade_Year_Flags(Connection &main, const QString &dataFolder)
{
    detail::onMainAndEarlierYears(main, dataFolder, {kLastYearFile, kYearBeforeLastFile}, yearFlags);
}

void Upgrade_Saved_Bank_Rec(Connection &main, const QString &dataFolder)
{
    detail::onMainAndThreeEarlierYears(main, dataFolder, savedBankRec);
}

void Upgrade_Client_Types(Connection &main, const QString &dataFolder)
{
    runGroupOnFile(fileAt(dataFolder, kArchiveFile), false, FailureRule::StopAtFirstFailure,
                   [](FileGroup &g) { undertakingMarks(g, QStringLiteral("ArchiveUndertakings")); });
    detail::onMainAndThreeEarlierYears(main, dataFolder, clientTypes);
}

void Upgrade_Bank_Rec_Details(Connection &main, const QString &dataFolder)
{
    detail::onMainAndThreeEarlierYears(main, dataFolder, [](FileGroup &g) { bankRecDetails(g, true); });
}

void Upgrade_Bank_Account_Flag(Connection &main, const QString &dataFolder)
{
    detail::onMainAndThreeEarlierYears(main, dataFolder, bankAccountFlag);
}

void Upgrade_Nominal_Line_Dates(Connection &main, const QString &dataFolder)
{
    detail::onMainAndThreeEarlierYears(main, dataFolder, nominalLineDates);
}

void Upgrade_Matter_Line_Dates(Connection &main, const QString &dataFolder)
{
    detail::onMainAndThreeEarlierYears(main, dataFolder, matterLineDates);
}

void Upgrade_Bank_Rec_Indexes(Connection &main, const QString &)
{
    runGroup(main, FailureRule::EachStatement, bankRecIndexes);
}

// Steps 20, 20a and 22 at every start on the main file; the earlier years get them through
// Upgrade_Earlier_Year_Files.
void Upgrade_Supplier_Code_Index(Connection &main, const QString &)
{
    runGroup(main, FailureRule::StopAtFirstFailure, supplierCodeIndex);
}

void Upgrade_Time_Fee_Earner_Index(Connection &main, const QString &)
{
    runGroup(main, FailureRule::StopAtFirstFailure, timeFeeEarnerIndex);
}

void Upgrade_Cheque_Request_Indexes(Connection &main, const QString &)
{
    runGroup(main, FailureRule::StopAtFirstFailure, [](FileGroup &g) {
        const QString table = QStringLiteral("ChequeRequest");
        const QStringList &ddl = tableDdl(table).statements;
        g.createIndex(table, QStringLiteral("ChequeRequest_Account"), ddl.at(1));
        g.createIndex(table, QStringLiteral("ChequeRequest_Processed"), ddl.at(2));
    });
}

void Upgrade_Transaction_Edits(Connection &main, const QString &)
{
    runGroup(main, FailureRule::StopAtFirstFailure, transactionEdits);
}

void Upgrade_Unit_Marks(Connection &main, const QString &)
{
    // Two questions of the catalog where the file has them; the table is new and empty when made.
    if (main.tableExists(QStringLiteral("UnitMarks")) && main.indexExists(QStringLiteral("UnitMarks_Made")))
        return;
    runGroup(main, FailureRule::StopAtFirstFailure, unitMarks);
}

void Add_Missing_Vat_Rates(Connection &main, const QString &)
{
    const auto missing = [&main](int code) {
        return !main.scalar(QStringLiteral("SELECT 1 FROM VAT_Rates WHERE Code = ?"), {code}).isValid();
    };
    // Looked at first, in one question, so that a start which adds nothing takes no write lock; asked
    // again inside the unit, so that two workstations starting at once add each code once.
    const QVariant present = main.scalar(
        QStringLiteral("SELECT COUNT(DISTINCT Code) FROM VAT_Rates WHERE Code IN (?, ?, ?, ?, ?)"),
        {11, 12, 13, 14, 15});
    if (present.toLongLong() == 5)
        return;
    detail::inWritingUnit(main, [&] {
        for (int code = 11; code <= 15; ++code)
            if (missing(code))
                main.execute(QStringLiteral("INSERT INTO VAT_Rates (Code, Rate, Details) VALUES (?, 0, '')"),
                             {code});
    });
}

void Add_Setup_Marker(Connection &main)
{
    if (main.tableExists(QStringLiteral("SystemSettings")) &&
        !main.columnExists(QStringLiteral("SystemSettings"), QStringLiteral("SetupDue")))
        detail::inWritingUnit(main, [&] {
            if (!main.columnExists(QStringLiteral("SystemSettings"), QStringLiteral("SetupDue")))
                main.execute(
                    QStringLiteral("ALTER TABLE SystemSettings ADD COLUMN SetupDue INTEGER DEFAULT 0"));
        });
}

namespace {

// Each earlier-year file present and not yet marked up to date, opened; one that will not open (a
// placeholder, a file in use) is tried again at the next start. `run` is given the file's place among them.
void onEachEarlierYearFile(const QString &dataFolder, const std::function<void(Connection &, int)> &run)
{
    for (int year = 0; year < int(kEarlierYearFiles.size()); ++year) {
        const QString path = fileAt(dataFolder, kEarlierYearFiles[year]);
        try {
            if (!platform::db::dataFileExists(path) || detail::earlierYearUpToDate(path))
                continue;
            Connection conn;
            conn.open(path);
            run(conn, year);
        } catch (const platform::db::DbError &) {
        }
    }
}

} // namespace

// Every change an earlier year gets, on one connection a file, and the file marked once all of it is made,
// so that a start after it neither opens the file nor reads its ledger.
void Upgrade_Earlier_Year_Files(const QString &dataFolder)
{
    onEachEarlierYearFile(dataFolder, [](Connection &conn, int year) {
        bool whole = runGroup(conn, FailureRule::EachStatement, [](FileGroup &g) {
            detail::earlierYearAdditions1to9(g);
            nominalBankDetails(g, false);
            bankSettingsColumns(g);
            yearFlags(g);
            savedBankRec(g);
            clientTypes(g);
            bankRecDetails(g, false);
            bankAccountFlag(g);
            nominalLineDates(g);
            matterLineDates(g);
            bankRecIndexes(g);
            supplierCodeIndex(g);
            timeFeeEarnerIndex(g);
            transactionEdits(g);
            unitMarks(g);
        });
        // Steps 23, 24 and 27 have reached the three latest earlier years only. Step 26 moves VAT through
        // the ledger, which a closed year's books, carried forward already, do not take.
        if (year < 3)
            for (const detail::GroupBody &step :
                 {detail::GroupBody(detail::invoiceDocumentKeys),
                  detail::GroupBody(detail::billReportIndexes), detail::GroupBody(detail::emptyTexts)})
                whole = runGroup(conn, FailureRule::EachStatement, step) && whole;
        try {
            hashClearPasswords(conn);
        } catch (const platform::db::DbError &) {
            whole = false;
        }
        if (whole)
            runGroup(conn, FailureRule::EachStatement, [](FileGroup &g) {
                if (!g.repairMade(detail::kEarlierYearUpToDate))
                    g.markRepairMade(detail::kEarlierYearUpToDate);
            });
    });
}

void Hash_Clear_Passwords(Connection &main, const QString &dataFolder)
{
    hashClearPasswords(main);
    onEachEarlierYearFile(dataFolder, [](Connection &conn, int) { hashClearPasswords(conn); });
}

} // namespace datafiles
