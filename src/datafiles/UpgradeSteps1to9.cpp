// Upgrade steps 1 to 9.
#include "datafiles/FileNames.h"
#include "datafiles/InitialData.h"
#include "datafiles/Locations.h"
#include "datafiles/Schema.h"
#include "datafiles/UpgradeGroup.h"
#include "datafiles/UpgradeSteps.h"

#include <QDir>

namespace datafiles {

using detail::FailureRule;
using detail::FileGroup;
using detail::runGroup;
using detail::runGroupOnFile;
using platform::db::Connection;

namespace {

QString inFolder(const QString &folder, const QString &file)
{
    return fileAt(folder, file);
}

// The window codes that had quick descriptions when the table came in; each gets ten free slots.
const char *const kQuickDescriptionCodes[] = {"CLPY", "CLRE", "CLIC", "CLCP", "CLCN", "CLMC", "CLTR",
                                              "CLME", "NMPY", "NMRE", "NMME", "NMJO", "SLIN", "SLPY",
                                              "SLCN", "SLME", "TLTS", "TLTT", "TLWO"};

// Brings one file up to the cheque request step. giveManagerRights is true only for the main file;
// last year's file and earlierYearAdditions1to9 pass false, so there the two rights stay at their
// column default of 0.
void chequeRequests(FileGroup &g, bool giveManagerRights)
{
    g.createTable(QStringLiteral("ChequeRequest"),
                  tableDdl(QStringLiteral("ChequeRequest")).statements.at(0));
    g.addColumn(QStringLiteral("BankRec"), QStringLiteral("RecPeriod INTEGER"));
    g.addColumn(QStringLiteral("BankRec"), QStringLiteral("RecDate TEXT"));
    // The result is kept because it decides whether the UPDATE below runs. That ties the manager's
    // right to the adding of the column: an unconditional UPDATE would hand the right back on each
    // run, even after somebody had taken it away.
    const bool request =
        g.addColumn(QStringLiteral("Users"), QStringLiteral("RequestCheque INTEGER DEFAULT 0"));
    const bool process =
        g.addColumn(QStringLiteral("Users"), QStringLiteral("ProcessChequeReq INTEGER DEFAULT 0"));
    if (giveManagerRights && request)
        g.run(QStringLiteral("Users"),
              QStringLiteral(
                  "UPDATE Users SET RequestCheque = 1 WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE"),
              {kManagerUser});
    if (giveManagerRights && process)
        g.run(QStringLiteral("Users"),
              QStringLiteral(
                  "UPDATE Users SET ProcessChequeReq = 1 WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE"),
              {kManagerUser});

    // The schema's statements are read by position: number 0 has to create the table and number 1
    // its QDType index. Reordering them in the schema would break this step.
    const TableDdl quickDes = tableDdl(QStringLiteral("QuickDes"));
    g.createTable(quickDes.name, quickDes.statements.at(0));
    g.createIndex(quickDes.name, QStringLiteral("QDType"), quickDes.statements.at(1));
    Connection &conn = g.connection();
    // Filling hangs on the table being empty, not on what createTable returned, so a table that
    // stands there without rows is filled too, while one with any row is left alone. The existence
    // check comes first because the SELECT needs the table.
    if (conn.tableExists(quickDes.name) && !conn.scalar(QStringLiteral("SELECT 1 FROM QuickDes")).isValid()) {
        // 19 codes with slots 1 to 10 give 190 rows, each with an empty description to be filled
        // in later.
        for (const char *code : kQuickDescriptionCodes)
            for (int slot = 1; slot <= 10; ++slot)
                conn.execute(QStringLiteral(
                                 "INSERT INTO QuickDes (QDNumber, QDDescription, QDType) VALUES (?, '', ?)"),
                             {slot, QString::fromLatin1(code)});
    }
}

// Counters is meant to hold a single row. The INSERT runs only when createTable returns true;
// without that condition a repeated run would add a second row beside the running number.
void invoiceCounter(FileGroup &g)
{
    if (g.createTable(QStringLiteral("Counters"),
                      QStringLiteral("CREATE TABLE Counters (\n    InvoiceNumber INTEGER\n)")))
        g.run(QStringLiteral("Counters"), QStringLiteral("INSERT INTO Counters (InvoiceNumber) VALUES (0)"));
}

// InvoiceNumber has no default, so headers already on file get Null there. The invoice records
// code tells that Null apart from an empty text and takes it as a document without a number.
void invoiceColumns(FileGroup &g)
{
    g.addColumn(QStringLiteral("Creditors"), QStringLiteral("DefaultNominal TEXT COLLATE NOCASE"));
    g.addColumn(QStringLiteral("InvoiceHeader"), QStringLiteral("InvoiceNumber TEXT COLLATE NOCASE"));
    g.addColumn(QStringLiteral("SystemSettings"), QStringLiteral("YearEnd1 INTEGER DEFAULT 0"));
    g.addColumn(QStringLiteral("Users"), QStringLiteral("FECode TEXT COLLATE NOCASE"));
}

// The row put in here differs from the column defaults: CheckMonth starts at 1, though its default
// is 0. The INSERT hangs on createTable's result, so the settings row comes in together with its
// table.
void settings1(FileGroup &g)
{
    g.addColumn(QStringLiteral("Bills"), QStringLiteral("Canceled INTEGER DEFAULT 0"));
    if (g.createTable(QStringLiteral("Settings1"), QStringLiteral("CREATE TABLE Settings1 (\n"
                                                                  "    ChequeLedger INTEGER DEFAULT 0,\n"
                                                                  "    ExChequeRef INTEGER DEFAULT 0,\n"
                                                                  "    CheckMonth INTEGER DEFAULT 0,\n"
                                                                  "    Version INTEGER\n)")))
        g.run(QStringLiteral("Settings1"), QStringLiteral("INSERT INTO Settings1 (ChequeLedger, ExChequeRef, "
                                                          "CheckMonth, Version) VALUES (0, 0, 1, 0)"));
}

// Neither column has a default, so both are Null in a settings row that is already there, which
// keeps "not set" apart from a position of 0.
void chequePosition(FileGroup &g)
{
    g.addColumn(QStringLiteral("SystemSettings"), QStringLiteral("ChequeHoriz INTEGER"));
    g.addColumn(QStringLiteral("SystemSettings"), QStringLiteral("ChequeVert INTEGER"));
}

void timeOptions(FileGroup &g)
{
    g.addColumn(QStringLiteral("SystemSettings"), QStringLiteral("TimeRef INTEGER DEFAULT 0"));
    g.addColumn(QStringLiteral("SystemSettings"), QStringLiteral("TimeWeekNum INTEGER DEFAULT 0"));
    g.addColumn(QStringLiteral("SystemSettings"), QStringLiteral("TimeMultiplier INTEGER DEFAULT 0"));
}

// Kept apart from settings1 because Upgrade_Settings1 runs the two together on the main file but
// gives the earlier years settings1 alone.
void chequeLedgerRef(FileGroup &g)
{
    g.addColumn(QStringLiteral("Cheques"), QStringLiteral("LedgerRef TEXT COLLATE NOCASE"));
}

// Needs the Settings1 table, so settings1 must have run on the same file before. The columns come
// in without a default and the updates set 1 in the rows present at that moment; a row inserted
// later without naming them would hold Null.
void supplierVatDefaults(FileGroup &g)
{
    const bool costs = g.addColumn(QStringLiteral("Settings1"), QStringLiteral("CostsVat INTEGER"));
    const bool supplier = g.addColumn(QStringLiteral("Settings1"), QStringLiteral("SupplierVat INTEGER"));
    // Each update follows the result for its own column. If just one of the two is new, the value
    // already stored in the other isn't overwritten.
    if (costs)
        g.run(QStringLiteral("Settings1"), QStringLiteral("UPDATE Settings1 SET CostsVat = 1"));
    if (supplier)
        g.run(QStringLiteral("Settings1"), QStringLiteral("UPDATE Settings1 SET SupplierVat = 1"));
}

// Allocated has no default, so the rows already on file are set to 0 by the UPDATE, and code that
// inserts rows later has to supply the value itself. PayTrans stays Null in the old rows.
void supplierAllocation(FileGroup &g)
{
    g.addColumn(QStringLiteral("Creditors"), QStringLiteral("CreditorLocked TEXT COLLATE NOCASE"));
    const bool allocated = g.addColumn(QStringLiteral("CreditorTrans"), QStringLiteral("Allocated INTEGER"));
    g.addColumn(QStringLiteral("CreditorTrans"), QStringLiteral("PayTrans INTEGER"));
    if (allocated)
        g.run(QStringLiteral("CreditorTrans"), QStringLiteral("UPDATE CreditorTrans SET Allocated = 0"));
}

// Step 7's undertakings table, before undertakings had a mark and a type.
const QString kUndertakingsV1 = QStringLiteral("CREATE TABLE Undertakings (\n"
                                               "    MatterRef TEXT COLLATE NOCASE,\n"
                                               "    IDNumber INTEGER PRIMARY KEY,\n"
                                               "    DateOfUT TEXT,\n"
                                               "    DetailsOfUT TEXT COLLATE NOCASE,\n"
                                               "    DischargeDate TEXT\n)");

// withIndex is true for the main file and false for the earlier years, which get the same table
// without the index. Matters already on file read 0 in both new value columns through their
// defaults.
void undertakingsAndValues(FileGroup &g, bool withIndex)
{
    g.createTable(QStringLiteral("Undertakings"), kUndertakingsV1);
    // SQLite keeps index names unique within a database, not within a table, so the name MatterRef
    // can be used once per file. The archive's index of the same name doesn't clash, because it is
    // in a file of its own.
    if (withIndex)
        g.createIndex(QStringLiteral("Undertakings"), QStringLiteral("MatterRef"),
                      QStringLiteral("CREATE INDEX MatterRef ON Undertakings (MatterRef)"));
    g.addColumn(QStringLiteral("Matter_Details"), QStringLiteral("TransValue INTEGER DEFAULT 0"));
    g.addColumn(QStringLiteral("Matter_Details"), QStringLiteral("LoanValue INTEGER DEFAULT 0"));
}

// Upgrade_Tax_Number adds the same two columns to the archive's client and matter tables. A change
// to a name or type here has to be made there as well.
void taxNumber(FileGroup &g)
{
    g.addColumn(QStringLiteral("Client_Details"), QStringLiteral("TaxNumber TEXT COLLATE NOCASE"));
    g.addColumn(QStringLiteral("Matter_Details"), QStringLiteral("SettleValue INTEGER DEFAULT 0"));
}

void postCode(FileGroup &g)
{
    g.addColumn(QStringLiteral("Client_Details"), QStringLiteral("PostCode TEXT COLLATE NOCASE"));
}

} // namespace

// The result of the main file's group isn't looked at, so last year's file is worked on whatever
// happened in the main one. The year before last isn't touched by this step.
void Upgrade_Cheque_Requests(Connection &main, const QString &dataFolder)
{
    runGroup(main, FailureRule::EachStatement, [](FileGroup &g) { chequeRequests(g, true); });
    runGroupOnFile(inFolder(dataFolder, kLastYearFile), true, FailureRule::EachStatement,
                   [](FileGroup &g) { chequeRequests(g, false); });
}

// Works on the main file alone; the folder parameter has no name because it isn't needed and is
// there to keep the signature the other steps have.
void Upgrade_Cheque_Position(Connection &main, const QString &)
{
    runGroup(main, FailureRule::EachStatement, chequePosition);
}

// The counter's INSERT depends on its CREATE TABLE, so the two share a group under
// StopAtFirstFailure. The four columns don't depend on one another and form a second group under
// EachStatement. Last year's file then gets the same two groups in the same order.
void Upgrade_Invoice_Numbers(Connection &main, const QString &dataFolder)
{
    runGroup(main, FailureRule::StopAtFirstFailure, invoiceCounter);
    runGroup(main, FailureRule::EachStatement, invoiceColumns);
    const QString lastYear = inFolder(dataFolder, kLastYearFile);
    runGroupOnFile(lastYear, true, FailureRule::StopAtFirstFailure, invoiceCounter);
    runGroupOnFile(lastYear, true, FailureRule::EachStatement, invoiceColumns);
}

void Upgrade_Time_Options(Connection &main, const QString &)
{
    runGroup(main, FailureRule::EachStatement, timeOptions);
}

// The ledger reference on cheques goes to the main file only.
void Upgrade_Settings1(Connection &main, const QString &dataFolder)
{
    runGroup(main, FailureRule::EachStatement, [](FileGroup &g) {
        chequeLedgerRef(g);
        settings1(g);
    });
    // Each earlier year is a group of its own, last year first. The results aren't looked at, so
    // trouble with one year doesn't hold back the other.
    for (const QString &file : {kLastYearFile, kYearBeforeLastFile})
        runGroupOnFile(inFolder(dataFolder, file), true, FailureRule::StopAtFirstFailure, settings1);
}

// The VAT defaults go to the main file only. Run at every start: an earlier year marked up to date has it.
void Upgrade_Supplier_Allocation(Connection &main, const QString &dataFolder)
{
    // Has to come after Upgrade_Settings1, which creates the table these columns go into. The
    // allocation columns are a separate group, run whatever the result of this one.
    runGroup(main, FailureRule::StopAtFirstFailure, supplierVatDefaults);
    runGroup(main, FailureRule::StopAtFirstFailure, supplierAllocation);
    // The path is made once and used for both the check and the upgrade. A year that is reported
    // up to date is skipped before runGroupOnFile is called for it.
    for (const QString &file : {kLastYearFile, kYearBeforeLastFile})
        if (const QString path = inFolder(dataFolder, file); !detail::earlierYearUpToDate(path))
            runGroupOnFile(path, true, FailureRule::StopAtFirstFailure, supplierAllocation);
}

void Upgrade_Archive_Undertakings(Connection &main, const QString &dataFolder)
{
    runGroupOnFile(
        inFolder(dataFolder, kArchiveFile), false, FailureRule::StopAtFirstFailure, [](FileGroup &g) {
            // Both columns are added before either is filled. They come in as Null, and the
            // updates turn that into empty text for the matters already archived. Each update
            // hangs on its own column's result, so that texts stored since then aren't wiped.
            const bool code = g.addColumn(QStringLiteral("ArchiveMatters"),
                                          QStringLiteral("Description_Code TEXT COLLATE NOCASE"));
            const bool oldRef = g.addColumn(QStringLiteral("ArchiveMatters"),
                                            QStringLiteral("OldReference TEXT COLLATE NOCASE"));
            if (code)
                g.run(QStringLiteral("ArchiveMatters"),
                      QStringLiteral("UPDATE ArchiveMatters SET Description_Code = ''"));
            if (oldRef)
                g.run(QStringLiteral("ArchiveMatters"),
                      QStringLiteral("UPDATE ArchiveMatters SET OldReference = ''"));
            if (g.addColumn(QStringLiteral("ArchiveClients"),
                            QStringLiteral("OldReference TEXT COLLATE NOCASE")))
                g.run(QStringLiteral("ArchiveClients"),
                      QStringLiteral("UPDATE ArchiveClients SET OldReference = ''"));
            // Has the same columns as the main file's Undertakings table except IDNumber, so an
            // archived undertaking doesn't keep its number.
            g.createTable(QStringLiteral("ArchiveUndertakings"),
                          QStringLiteral("CREATE TABLE ArchiveUndertakings (\n"
                                         "    MatterRef TEXT COLLATE NOCASE,\n"
                                         "    DateOfUT TEXT,\n"
                                         "    DetailsOfUT TEXT COLLATE NOCASE,\n"
                                         "    DischargeDate TEXT\n)"));
            g.createIndex(QStringLiteral("ArchiveUndertakings"), QStringLiteral("MatterRef"),
                          QStringLiteral("CREATE INDEX MatterRef ON ArchiveUndertakings (MatterRef)"));
        });
    runGroup(main, FailureRule::StopAtFirstFailure, [](FileGroup &g) { undertakingsAndValues(g, true); });
    for (const QString &file : {kLastYearFile, kYearBeforeLastFile})
        runGroupOnFile(inFolder(dataFolder, file), true, FailureRule::StopAtFirstFailure,
                       [](FileGroup &g) { undertakingsAndValues(g, false); });
}

// The archive is changed only after the main file's part went through.
void Upgrade_Tax_Number(Connection &main, const QString &dataFolder)
{
    // The condition covers the archive alone. The loop over the earlier years below stands outside
    // it and runs even when the main file's group failed.
    if (runGroup(main, FailureRule::StopAtFirstFailure, taxNumber))
        runGroupOnFile(inFolder(dataFolder, kArchiveFile), false, FailureRule::StopAtFirstFailure,
                       [](FileGroup &g) {
                           g.addColumn(QStringLiteral("ArchiveClients"),
                                       QStringLiteral("TaxNumber TEXT COLLATE NOCASE"));
                           g.addColumn(QStringLiteral("ArchiveMatters"),
                                       QStringLiteral("SettleValue INTEGER DEFAULT 0"));
                       });
    for (const QString &file : {kLastYearFile, kYearBeforeLastFile})
        runGroupOnFile(inFolder(dataFolder, file), true, FailureRule::StopAtFirstFailure, taxNumber);
}

// Follows the same pattern as Upgrade_Tax_Number: the archive waits for the main file's success,
// the two earlier years don't.
void Upgrade_Post_Code(Connection &main, const QString &dataFolder)
{
    if (runGroup(main, FailureRule::StopAtFirstFailure, postCode))
        runGroupOnFile(
            inFolder(dataFolder, kArchiveFile), false, FailureRule::StopAtFirstFailure, [](FileGroup &g) {
                g.addColumn(QStringLiteral("ArchiveClients"), QStringLiteral("PostCode TEXT COLLATE NOCASE"));
            });
    for (const QString &file : {kLastYearFile, kYearBeforeLastFile})
        runGroupOnFile(inFolder(dataFolder, file), true, FailureRule::StopAtFirstFailure, postCode);
}

// Gives one earlier-year file the additions of all these steps in a single group. That includes
// what the single steps put into the main file alone: cheque position, time options, the cheque
// ledger reference and the VAT defaults. The manager's rights and the undertakings index are left
// out. settings1 must stay ahead of supplierVatDefaults, which adds columns to the table it
// creates.
void detail::earlierYearAdditions1to9(FileGroup &g)
{
    chequeRequests(g, false);
    chequePosition(g);
    invoiceCounter(g);
    invoiceColumns(g);
    timeOptions(g);
    chequeLedgerRef(g);
    settings1(g);
    supplierVatDefaults(g);
    supplierAllocation(g);
    undertakingsAndValues(g, false);
    taxNumber(g);
    postCode(g);
}

} // namespace datafiles
