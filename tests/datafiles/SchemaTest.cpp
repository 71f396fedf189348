// A new data file holds every table and column that the system reads and writes.
#include "DataFilesTestSupport.h"

#include "datafiles/FileNames.h"
#include "datafiles/Schema.h"
#include "platform/db/DataLocation.h"
#include "platform/db/OneCaseTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace datafiles::test {
namespace {

using platform::db::Connection;
using platform::db::DbError;
using platform::db::ErrorCategory;

// One row describes one table. Nothing here fixes the order of the columns: the comparison in
// expectTables goes by name alone, without regard to case, so a column may move within its string.
// Only Nominal's period columns are tied to positions, in a test of their own.
struct Expected
{
    // Keep the capitals as the DDL spells them. Column and index checks ignore case, but
    // EveryTableHasItsDdlByName compares this text exactly with the name tableDdl returns.
    const char *table;
    // Exactly one blank goes between names, since the split keeps empty parts and a doubled or
    // trailing blank would be looked for as a column without a name. Where a list runs over
    // several literals, each piece but the last has to end in a blank: "OldReference " followed by
    // "OldDetails" would otherwise join into the single name OldReferenceOldDetails.
    const char *columns; // blank-separated
};

// Taken from the table descriptions, not from the DDL.
const Expected kMainTables[] = {
    {"Transactions", "Date Details Type Reference VatCode Vat Net Number SubNumber Edited TempStatus"},
    {"TransactionEdits", "EditID EditedAt UserName ComputerName Number SubNumber OldDate OldReference "
                         "OldDetails NewDate NewReference NewDetails OldSuppCode NewSuppCode"},
    {"UnitMarks", "Mark Made"},
    {"MatterTrans",
     "MatterRef TransLink SubLink DebitCredit BillStatus BillNumber OutNet OutVat SuppCode TransDate"},
    {"NominalTrans", "NomCode TransLink SubLink DebitCredit Reversing TransDate TransNet TransVat"},
    {"CreditorTrans", "CreditorRef TransLink SubLink DebitCredit Allocated PayTrans"},
    {"TimeTrans",
     "MatterRef TransLink SubLink DebitCredit Units WeekNumber FeeEarner Status CostAmount Multiplier "
     "ActualTime BillNumber"},
    {"BillPayments", "TransLink SubLink PaidTransNumber PaidTransSub Net Vat TempStatus"},
    {"Cheques", "IDNumber Payee Date Reference Amount Account LedgerRef TransDetails RequestedBy Printed"},
    {"Batch_Details",
     "UserName Matter Date Details Reference Gross Net Vat VatCode WeekNumber Payee SuppCode "
     "EntryNumber"},
    {"QuickDes", "QDNumber QDDescription QDType"},
    {"Client_Details",
     "Reference Title OldRef Last_Name First_Name Address1 Address2 Address3 Address4 PostCode "
     "TaxNumber Work_Phone Home_Phone Mobile_Phone Email Fax TakeOnDate Will Memo Partner "
     "LastMatter ClientType Local GenRef TimeStamp"},
    {"Matter_Details",
     "Number Reference OldRef Fee_Earner Description_Code Description Start_Date Limitation_Date "
     "Diary_Date Budget TransValue LoanValue SettleValue Memo Undertaking Status Office_Bal "
     "Client_Bal Time_Bal BillNumber UserName Process TimeStamp"},
    {"ClientsDB", "CliReference Number DBCode"},
    {"ClientRefs", "Initials Number"},
    {"Undertakings", "MatterRef IDNumber DateOfUT DetailsOfUT DischargeDate GivenRecUT TypeOfUT"},
    {"Bills", "MatterRef BillNumber CostsNet CostsVat DisbNet DisbVat Outstanding TransLink SubLink Canceled "
              "UserName Process"},
    {"InvoiceHeader",
     "Matter BillNumber Name Address1 Address2 Address3 Address4 Description EntryLink InvoiceDate "
     "Printed DocType InvoiceNumber"},
    {"InvoiceDetail",
     "Details NetAmount VatAmount TransType TransDate Exclude VatCode ItemNumber HeaderLink"},
    {"InvoiceDefaults", "Header Footer OutlayTot SepOutlay HeadedPaper DepthHead CNHeader CNFooter"},
    {"Counters", "InvoiceNumber BankRecLink"},
    {"Nominal", "Code Description Balance TransType ControlAccount PartnerType LastBankRec Process UserName "
                "TimeStamp Branch Designation DateOpened DateClosed Sig1 Sig2 Sig3 Sig4 Sig5 Status BIC IBAN "
                "BankAccount"},
    {"BankRec", "Number BankCode Ref Amount Type Date Reconciled RecPeriod RecDate DetailLink"},
    {"BankRecDetails", "LinkNumber Account Description Type BRamount"},
    {"SavedBankRec", "BankCode Ref TDate Amount Type PeriodSaved"},
    {"StandingJournals", "Number NomCode Details Amount"},
    {"Creditors",
     "Reference Name Address1 Address2 Address3 Address4 Contact Phone Fax Email Web Memo Terms Type "
     "VatNumber S239 IndFirstName IndLastName IndAddress1 IndAddress2 IndAddress3 IndAddress4 Balance "
     "TimeStamp DefaultNominal CreditorLocked Bank BIC IBAN"},
    {"ChequeRequest",
     "CR_DateRequested CR_Reference CR_Details CR_Payee CR_Net CR_Vat CR_Gross CR_VatCode "
     "CR_RequestedBy CR_BankAc CR_Account CR_ChequeType CR_ProcessedBy CR_DateProcessed CR_Notes "
     "CR_TransLink CR_Ident"},
    {"SystemSettings",
     "TransNumber Dummy VatType CurrentPeriod CurrentMonth Currency Rate ChequePrinting YearEnd "
     "S239Limit TimeUnit OBalDate ChequeType ChequeHoriz ChequeVert YearEnd1 TimeRef TimeWeekNum "
     "TimeMultiplier YearEnd2 YearEnd3 YearEnd4 SetupDue"},
    {"Settings1",
     "ChequeLedger ExChequeRef CheckMonth Version CostsVat SupplierVat DefaultOffice DefaultClient "
     "CreateInvoice"},
    {"CompanyDetails", "CompanyName Address1 Address2 Address3 Address4 Phone Fax Email VatNumber TimeStamp"},
    {"Users",
     "Number UserName Password FullName Active TimeStamp Process ClientLedger CliUpdateRec CliViewRec "
     "CliTrans CliAllReports CliRecReports CliCharts SupplierLedger SupUpdateRec SupViewRec SupTrans "
     "SupAllReports SupRecReports NominalLedger NomUpdateRec NomViewRec NomTrans NomAllReports "
     "NomRecReports TimeRec SettingsMenu ToolsMenu Archive RequestCheque ProcessChequeReq FECode "
     "NumMessages ComputerName"},
    {"FeeEarners", "Code Description Dept Grade Cost Charge Multi1 Multi2 Multi3 Multi4"},
    {"MatterTypes", "Code Description"},
    {"LocalityCodes", "Code Description"},
    {"GeneralCodes", "Code Description"},
    {"DBCodes", "Code Description"},
    {"DeptCodes", "Code Description"},
    {"GradeCodes", "Code Description"},
    {"CreditorTypes", "Code Description"},
    {"ClientTypes", "Code Description"},
    {"UndertakingTypes", "Code Description"},
    {"Vat_Rates", "Code Details Rate"},
    {"Payees", "PayeeID Name"},
    {"InterestBands", "BandNumber Amount"},
    {"InterestRates", "IDNumber Band RateDate Rate"},
    {"PeriodicDetails", "PeriodNumber TransNumber"},
    {"UpgradeDone", "Step"},
    {"Messages", "FromUser ToUser MessDate MessRead MessSubject MessDetails SenderDelete ReceiverDelete"},
};

// These are checked without any named extras, so a column added to an archive table fails the test
// until it is listed here. The same holds for a whole new table, because the list of tables is
// compared in full.
const Expected kArchiveTables[] = {
    {"ArchiveClients",
     "Reference OldReference Title First_Name Last_Name Address1 Address2 Address3 Address4 "
     "Home_Phone TakeOnDate Memo Partner GenRef TaxNumber PostCode"},
    {"ArchiveMatters",
     "Reference Number OldReference Description_Code Description Fee_Earner Start_Date Memo "
     "Office_Bal Client_Bal Time_Bal Undertaking ArchiveDate LimitDate Budget SettleValue"},
    {"ArchiveTrans", "Matter Date Number Reference Details Type Net Vat DebitCredit"},
    {"ArchiveTime", "Matter Date Number Reference Details Type Net Units DebitCredit"},
    {"ArchiveUndertakings", "MatterRef DateOfUT DetailsOfUT DischargeDate GivenRecUT TypeOfUT"},
};

// Works on its own copy, so a caller's list keeps its spelling. Both sides of a table comparison
// go through here, and duplicates are kept, so a table listed twice by mistake shows up as a
// difference.
QStringList folded(QStringList names)
{
    for (QString &name : names)
        name = name.toLower();
    // Sorting has to follow the lower-casing. By character code UndertakingTypes comes before
    // Undertakings, as a capital T precedes a small s, while in lower case undertakings comes
    // first. Sorted earlier, the same tables could stand in a different order on an engine that
    // folds its names.
    names.sort();
    return names;
}

// Every expected column is there and nothing else but the named extras (names case-blind: the server
// keeps them folded).
template <std::size_t N>
void expectTables(Connection &conn, const Expected (&expected)[N], const QStringList &extraColumnsOf = {})
{
    QStringList expectedNames;
    for (const Expected &e : expected) {
        const QString table = QLatin1String(e.table);
        expectedNames << table;
        const QStringList want = QString::fromLatin1(e.columns).split(QLatin1Char(' '));
        QStringList have = columnsOf(conn, table);
        // Each missing column is a failure of its own and the loop goes on, so one run names all
        // the gaps in the file rather than the first alone.
        for (const QString &column : want)
            EXPECT_TRUE(have.contains(column, Qt::CaseInsensitive))
                << "missing " << table.toStdString() << "." << column.toStdString();
        // A table named as an extra is excused only from the search for unexpected columns; its
        // listed ones were still required above. This lookup does regard case, so the caller has
        // to spell the table as the Expected row does.
        if (!extraColumnsOf.contains(table)) {
            for (const QString &column : have)
                EXPECT_TRUE(want.contains(column, Qt::CaseInsensitive))
                    << "unexpected " << table.toStdString() << "." << column.toStdString();
        }
    }
    // The column loops look only at tables that are listed. This comparison of the whole lists is
    // what notices a table the file holds and the array does not.
    EXPECT_EQ(folded(tablesOf(conn)), folded(expectedNames));
}

// GoogleTest builds a new fixture object for each test, so rows that one test inserts are not
// there for the next. That is why the tests can read with a bare SELECT and count from an empty
// table.
class DataFilesSchemaTest : public ::testing::Test
{
protected:
    // The tests open the main and archive files in this folder without making them, so they count
    // on the folder having them from the start. The update file is different: its test makes it
    // before opening it.
    DataFolder folder;
};

TEST_F(DataFilesSchemaTest, MainFileHoldsEveryTableAndColumn)
{
    Connection conn;
    conn.open(folder.path(kMainFile));
    // Nominal's 36 period columns have names of our own; they are checked by position below.
    expectTables(conn, kMainTables, {QStringLiteral("Nominal")});
    // The 23 listed columns and 36 period columns make 59. Nominal is excused from the search for
    // unexpected columns, so this count is what catches an extra one there; a column added to the
    // table needs both its name in the list and a change to this sum.
    EXPECT_EQ(columnsOf(conn, QStringLiteral("Nominal")).size(), 3 + 36 + 20);
}

// The indexes the ledger reads go through, with their key columns in order.
// The index's line as the engine makes it: a server makes an index that leads by a folded column on
// lower(col), which the reads name; a folded key further in stays the column, but where the index's reads
// seek by it (the unbilled lines of a matter), and follows lower(col) where they take its lowest (a line's
// lowest code). Empty for a line that names no index.
QString asMade(const char *line, bool server)
{
    // The captures are the index's name, its table and its key list: for "index Bills_Matter on
    // Bills (MatterRef,BillNumber) unique=1" they are Bills_Matter, Bills and
    // "MatterRef,BillNumber". The pattern stops at the closing bracket, so the unique mark is
    // outside the match and passes through unchanged.
    static const QRegularExpression parts(QStringLiteral("^index (\\w+) on (\\w+) \\(([^)]*)\\)"));
    QString wanted = QLatin1String(line);
    const QRegularExpressionMatch m = parts.match(wanted);
    if (!m.hasMatch())
        return {};
    if (server) {
        // The two exceptions for keys after the first are chosen by the index's name, not by its
        // columns, so the same folded column can be written one way in one index and another way
        // in the next.
        const bool soughtFurtherIn = platform::db::foldedFurtherIn(m.captured(1));
        const bool keptFurtherIn = platform::db::foldedAndKeptFurtherIn(m.captured(1));
        // The parts are handed on as they stand to the check for a folded column, so the expected
        // lines have no blank after a comma; with one, the name would carry the blank along.
        QStringList keys = m.captured(3).split(u',');
        // A folded first key becomes a bare <expression> whichever kind the index is: with NomCode
        // folded, (NomCode,TransLink) turns into (<expression>,TransLink). Further in, an index
        // that keeps the column gets both, so (TransLink,SubLink,NomCode) turns into
        // (TransLink,SubLink,<expression>,NomCode). That pair is stored as one list entry, so the
        // number of entries and the loop's index are not disturbed.
        for (qsizetype i = 0; i < keys.size(); ++i)
            if ((i == 0 || soughtFurtherIn || keptFurtherIn) &&
                platform::db::isFoldedColumn(m.captured(2), keys[i]))
                keys[i] = i > 0 && keptFurtherIn ? QStringLiteral("<expression>,") + keys[i]
                                                 : QStringLiteral("<expression>");
        // The start and length were measured on the line before any change. They still fit because
        // the whole key list is swapped in one replacement; changing the keys one at a time in the
        // text would shift the later places.
        wanted.replace(m.capturedStart(3), m.capturedLength(3), keys.join(u','));
    }
    return wanted;
}

TEST_F(DataFilesSchemaTest, LedgerLinesHaveTheIndexesTheirReadsUse)
{
    Connection conn;
    conn.open(folder.path(kMainFile));
    // Each line is compared whole with a line of schemaDump, so the order of the keys and the
    // unique mark count as much as the names. A unique index remade as a plain one fails here. The
    // list need not be complete: an index in the file that is not named here passes.
    const char *const expected[] = {
        "index NominalTrans_Code on NominalTrans (NomCode,TransLink) unique=0",
        "index NominalTrans_Date on NominalTrans (NomCode,TransDate,DebitCredit,TransNet,TransVat) unique=0",
        "index NominalTrans_LinkCode on NominalTrans (TransLink,SubLink,NomCode) unique=0",
        "index NominalTrans_Reversing on NominalTrans (Reversing) unique=0",
        "index MatterTrans_Matter on MatterTrans (MatterRef,TransLink) unique=0",
        "index MatterTrans_Date on MatterTrans (MatterRef,TransDate,TransLink,SubLink) unique=0",
        "index MatterTrans_SuppCode on MatterTrans (SuppCode) unique=0",
        "index MatterTrans_Bill on MatterTrans (MatterRef,BillNumber) unique=0",
        "index MatterTrans_Unbilled on MatterTrans (BillStatus,MatterRef) unique=0",
        "index Transactions_Type on Transactions (Type,Number) unique=0",
        "index TimeTrans_FeeEarnerLink on TimeTrans (FeeEarner,TransLink) unique=0",
        "index InvoiceHeader_Document on InvoiceHeader (Matter,BillNumber,DocType) unique=1",
        "index Matter_Details_Number on Matter_Details (Number) unique=1",
        "index Bills_Matter on Bills (MatterRef,BillNumber) unique=1",
        "index FeeEarners_Code on FeeEarners (Code) unique=1",
        "index Client_Details_Partner on Client_Details (Partner) unique=0",
        "index Matter_Details_FeeEarner on Matter_Details (Fee_Earner) unique=0",
        "index Nominal_Code on Nominal (Code) unique=1",
        "index BankRec_Bank on BankRec (BankCode,Reconciled,Date) unique=0",
        "index Cheques_Account on Cheques (Account,Printed) unique=0",
        "index Client_Details_Reference on Client_Details (Reference) unique=1",
        "index ClientsDB_Client on ClientsDB (CliReference,Number) unique=1",
        "index Matter_Details_Client on Matter_Details (Reference) unique=0",
        "index Creditors_Reference on Creditors (Reference) unique=1",
        "index Transactions_Date on Transactions (Date) unique=0",
        "index BankRecDetails_Link on BankRecDetails (LinkNumber) unique=0",
        "index SavedBankRec_Bank on SavedBankRec (BankCode,PeriodSaved) unique=0",
        "index ChequeRequest_Account on ChequeRequest (CR_Account) unique=0",
        "index ChequeRequest_Processed on ChequeRequest (CR_ProcessedBy,CR_DateRequested) unique=0",
        "index Users_UserName on Users (UserName) unique=1",
        "index Messages_To on Messages (ToUser,MessDate) unique=0",
        "index Messages_From on Messages (FromUser,MessDate) unique=0",
        "index MatterTypes_Code on MatterTypes (Code) unique=1",
        "index LocalityCodes_Code on LocalityCodes (Code) unique=1",
        "index GeneralCodes_Code on GeneralCodes (Code) unique=1",
        "index DBCodes_Code on DBCodes (Code) unique=1",
        "index DeptCodes_Code on DeptCodes (Code) unique=1",
        "index GradeCodes_Code on GradeCodes (Code) unique=1",
        "index CreditorTypes_Code on CreditorTypes (Code) unique=1",
        "index ClientTypes_Code on ClientTypes (Code) unique=1",
        "index UndertakingTypes_Code on UndertakingTypes (Code) unique=1",
        "index InterestBands_BandNumber on InterestBands (BandNumber) unique=1",
        "index InterestRates_Band on InterestRates (Band,RateDate) unique=1",
        "index ClientsDB_Code on ClientsDB (DBCode) unique=0",
    };
    const QStringList dump = schemaDump(conn);
    // A server makes an index that leads by a folded column on lower(col), which the reads name; a folded key
    // further in stays the column, but where the index's reads seek by it (the unbilled lines of a matter),
    // and follows lower(col) where they take its lowest (a line's lowest code).
    const bool server = platform::db::namesServer(folder.folder());
    for (const char *line : expected) {
        const QString wanted = asMade(line, server);
        // asMade gives an empty text for a line its pattern does not fit. Stopping here with the
        // original line points at a mistyped expectation, rather than reporting an index as absent
        // from the file.
        ASSERT_FALSE(wanted.isEmpty()) << line;
        EXPECT_TRUE(dump.contains(wanted, Qt::CaseInsensitive)) << wanted.toStdString();
    }
}

TEST_F(DataFilesSchemaTest, ArchiveAndUpdateFilesHoldTheirTables)
{
    Connection archive;
    archive.open(folder.path(kArchiveFile));
    expectTables(archive, kArchiveTables);
    const QStringList archiveIndexes = schemaDump(archive);
    // The lines take the same route through asMade as those of the main file. ArchiveTrans_Date
    // leads by Date, so its second key, Matter, keeps its plain name even on a server unless the
    // index's name is one of the exceptions.
    for (const char *line : {"index ArchiveTrans_Matter on ArchiveTrans (Matter,Number) unique=0",
                             "index ArchiveTrans_Date on ArchiveTrans (Date,Matter,Number) unique=0",
                             "index ArchiveMatters_Number on ArchiveMatters (Number) unique=1",
                             "index ArchiveMatters_Client on ArchiveMatters (Reference) unique=0",
                             "index ArchiveClients_Reference on ArchiveClients (Reference) unique=1"})
        EXPECT_TRUE(archiveIndexes.contains(asMade(line, platform::db::namesServer(folder.folder())),
                                            Qt::CaseInsensitive))
            << line;

    const QString update = folder.path(kUpdateFile);
    // The file has to be made before it is opened, as the open below does not ask for a new one.
    // The comparison that follows is of the full table list, so MainParam must be the update
    // file's one table.
    createEmptyDataFile(update, FileKind::Update);
    Connection conn;
    conn.open(update);
    EXPECT_EQ(folded(tablesOf(conn)), folded({QStringLiteral("MainParam")}));
    EXPECT_TRUE(conn.columnExists(QStringLiteral("MainParam"), QStringLiteral("CliParameter")));
}

// Positions count from 0. Three columns come first, then twelve for each kind of period: Actual at
// 3 to 14, Budget at 15 to 26, LastYear at 27 to 38. Period 12 of LastYear is thus 3 + 24 + 11 =
// 38. A column put in ahead of or among these would move the ones behind it.
TEST_F(DataFilesSchemaTest, NominalPeriodColumnsStandAtTheirPositions)
{
    Connection conn;
    conn.open(folder.path(kMainFile));
    const QStringList columns = columnsOf(conn, QStringLiteral("Nominal"));
    struct Case
    {
        NominalPeriod kind;
        int period;
        int position;
    };
    // The first and last period of each kind are enough to show where its block begins and ends,
    // and that the next block follows without a gap.
    const Case cases[] = {{NominalPeriod::Actual, 1, 3},    {NominalPeriod::Actual, 12, 14},
                          {NominalPeriod::Budget, 1, 15},   {NominalPeriod::Budget, 12, 26},
                          {NominalPeriod::LastYear, 1, 27}, {NominalPeriod::LastYear, 12, 38}};
    for (const Case &c : cases) {
        // Two separate functions have to agree with the file: the position is checked against the
        // number written here, then the column really standing at that position against the name
        // periodColumn gives. Both names are lower-cased because a server folds its own.
        EXPECT_EQ(periodColumnPosition(c.kind, c.period), c.position);
        EXPECT_EQ(columns.at(c.position).toLower(), periodColumn(c.kind, c.period).toLower()) << c.position;
    }
    // TransType directly after the last period column shows that the blocks are exactly 36 columns
    // long, with nothing slipped in behind them.
    EXPECT_EQ(columns.at(39).toLower(), QStringLiteral("transtype"));
    // Periods run from 1 to 12. Outside that range the name comes back empty and the position as
    // -1, so a caller has to test the result before using it as a column.
    EXPECT_TRUE(periodColumn(NominalPeriod::Actual, 0).isEmpty());
    EXPECT_TRUE(periodColumn(NominalPeriod::Budget, 13).isEmpty());
    EXPECT_EQ(periodColumnPosition(NominalPeriod::LastYear, 13), -1);
}

TEST_F(DataFilesSchemaTest, NewMainFileCarriesItsSingleRows)
{
    Connection conn;
    conn.open(folder.path(kMainFile));
    // The count comes first because the reads below have no WHERE: they speak for the table only
    // while it holds a single row.
    EXPECT_EQ(one(conn, QStringLiteral("SELECT count(*) FROM Settings1")).toInt(), 1);
    EXPECT_EQ(one(conn, QStringLiteral("SELECT CheckMonth FROM Settings1")).toInt(), 1);
    EXPECT_EQ(one(conn, QStringLiteral("SELECT CostsVat FROM Settings1")).toInt(), 1);
    EXPECT_EQ(one(conn, QStringLiteral("SELECT SupplierVat FROM Settings1")).toInt(), 1);
    // Qt treats a null QString and an empty one as equal, so this asks that no client is named,
    // whether the column holds an empty text or null.
    EXPECT_EQ(one(conn, QStringLiteral("SELECT DefaultClient FROM Settings1")).toString(), QString());
    EXPECT_EQ(one(conn, QStringLiteral("SELECT count(*) FROM Counters")).toInt(), 1);
    EXPECT_EQ(one(conn, QStringLiteral("SELECT InvoiceNumber FROM Counters")).toInt(), 0);
    // The two counters begin at different values, the invoice number at 0 and the link at 1. The
    // upgrade tests expect the same pair from an old file that has been brought up to date.
    EXPECT_EQ(one(conn, QStringLiteral("SELECT BankRecLink FROM Counters")).toInt(), 1);
    EXPECT_EQ(one(conn, QStringLiteral("SELECT Header FROM InvoiceDefaults")).toString(),
              QStringLiteral("***** Invoice *****"));
    EXPECT_EQ(one(conn, QStringLiteral("SELECT CNHeader FROM InvoiceDefaults")).toString(),
              QStringLiteral("***** Credit Note *****"));
    // The practice and its users come from the first-run set-up.
    for (const char *table : {"Users", "SystemSettings", "CompanyDetails", "Vat_Rates", "Nominal"})
        EXPECT_EQ(one(conn, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt(), 0)
            << table;
}

// The pairs share one file and their first rows stay in it, so a new pair needs a key that no
// earlier pair has used. Otherwise its first insert, which stands outside the try, would throw and
// end the test.
TEST_F(DataFilesSchemaTest, KeysRefuseDuplicatesWithoutRegardToCase)
{
    Connection conn;
    conn.open(folder.path(kMainFile));
    struct Case
    {
        const char *first;
        const char *second;
    };
    // Most pairs differ only in case. Some repeat the key as it is, since numbers have no case to
    // vary. The two InterestRates rows differ in their rate and must still clash, which shows that
    // the key is the band with its date and that the rate is no part of it.
    const Case cases[] = {
        {"INSERT INTO Client_Details (Reference) VALUES ('SMI001')",
         "INSERT INTO Client_Details (Reference) VALUES ('smi001')"},
        {R"(INSERT INTO Matter_Details (Number) VALUES ('SMI001001'))",
         R"(INSERT INTO Matter_Details (Number) VALUES ('Smi001001'))"},
        {"INSERT INTO Nominal (Code) VALUES ('7650')", "INSERT INTO Nominal (Code) VALUES ('7650')"},
        {"INSERT INTO Nominal (Code) VALUES ('76AB')", "INSERT INTO Nominal (Code) VALUES ('76ab')"},
        {"INSERT INTO Creditors (Reference) VALUES ('ACME01')",
         "INSERT INTO Creditors (Reference) VALUES ('acme01')"},
        {"INSERT INTO Users (UserName) VALUES ('JOHN')", "INSERT INTO Users (UserName) VALUES ('john')"},
        {"INSERT INTO MatterTypes (Code) VALUES ('CONV')", "INSERT INTO MatterTypes (Code) VALUES ('conv')"},
        {"INSERT INTO FeeEarners (Code) VALUES ('JMS')", "INSERT INTO FeeEarners (Code) VALUES ('jms')"},
        {R"(INSERT INTO Transactions (Number, SubNumber) VALUES (7, 1))",
         R"(INSERT INTO Transactions (Number, SubNumber) VALUES (7, 1))"},
        {"INSERT INTO MatterTrans (TransLink, SubLink) VALUES (7, 1)",
         "INSERT INTO MatterTrans (TransLink, SubLink) VALUES (7, 1)"},
        {"INSERT INTO Bills (MatterRef, BillNumber) VALUES ('SMI001001', 3)",
         "INSERT INTO Bills (MatterRef, BillNumber) VALUES ('smi001001', 3)"},
        {"INSERT INTO ClientsDB (CliReference, Number) VALUES ('SMI001', 1)",
         "INSERT INTO ClientsDB (CliReference, Number) VALUES ('Smi001', 1)"},
        {"INSERT INTO InterestRates (Band, RateDate, Rate) VALUES ('01', '2024-01-01', 0.01)",
         "INSERT INTO InterestRates (Band, RateDate, Rate) VALUES ('01', '2024-01-01', 0.02)"},
    };
    for (const Case &c : cases) {
        conn.execute(QLatin1String(c.first));
        // Caught by hand because the kind of refusal matters: an insert turned down for another
        // reason, such as an unknown column, must not pass for a duplicate. ADD_FAILURE records
        // the failure without leaving the loop, so the remaining pairs are still tried.
        try {
            conn.execute(QLatin1String(c.second));
            ADD_FAILURE() << "accepted: " << c.second;
        } catch (const DbError &e) {
            EXPECT_EQ(e.category(), ErrorCategory::DuplicateKey) << c.second;
        }
    }
}

TEST_F(DataFilesSchemaTest, ReferencesCompareAndSortWithoutRegardToCase)
{
    Connection conn;
    conn.open(folder.path(kMainFile));
    conn.execute(
        QStringLiteral("INSERT INTO Client_Details (Reference, Last_Name) VALUES ('SMI001', 'smith')"));
    conn.execute(
        QStringLiteral("INSERT INTO Client_Details (Reference, Last_Name) VALUES ('ADA001', 'Adams')"));
    conn.execute(
        QStringLiteral("INSERT INTO Client_Details (Reference, Last_Name) VALUES ('ZEB001', 'Zebedee')"));
    // The reference is stored in capitals and asked for in small letters, with the collation named
    // on both sides as the program's own reads do. The last name comes back as it was typed, so
    // only the comparison ignores case.
    EXPECT_EQ(one(conn,
                  QStringLiteral("SELECT Last_Name FROM Client_Details WHERE Reference COLLATE NOCASE = ? "
                                 "COLLATE NOCASE"),
                  {QStringLiteral("smi001")})
                  .toString(),
              QStringLiteral("smith"));
    // No collation is named here, so the order is the column's own. The small s of smith is there
    // on purpose: sorted by character code the result would be Adams, Zebedee, smith, as capitals
    // come before small letters.
    auto rs = conn.query(QStringLiteral("SELECT Last_Name FROM Client_Details ORDER BY Last_Name"));
    QStringList order;
    for (; !rs.eof(); rs.moveNext())
        order << rs.text(QStringLiteral("Last_Name"));
    EXPECT_EQ(order,
              (QStringList{QStringLiteral("Adams"), QStringLiteral("smith"), QStringLiteral("Zebedee")}));
}

TEST_F(DataFilesSchemaTest, NewRowsTakeTheDefaultsReadersRelyOn)
{
    Connection conn;
    conn.open(folder.path(kMainFile));
    // Each insert gives a single column, which leaves the others to their defaults. With one row
    // in each of these tables, the reads below need no WHERE.
    conn.execute(QStringLiteral("INSERT INTO Nominal (Code) VALUES ('7700')"));
    conn.execute(QStringLiteral(R"(INSERT INTO StandingJournals (Number) VALUES (1))"));
    conn.execute(QStringLiteral("INSERT INTO Cheques (Payee) VALUES ('X')"));
    conn.execute(QStringLiteral(R"(INSERT INTO Matter_Details (Number) VALUES ('ABC001001'))"));
    conn.execute(QStringLiteral("INSERT INTO Users (UserName) VALUES ('CLERK')"));
    conn.execute(QStringLiteral("INSERT INTO PeriodicDetails (PeriodNumber) VALUES (3)"));
    EXPECT_EQ(one(conn, QStringLiteral("SELECT Status FROM Nominal")).toString(), QStringLiteral("O"));
    EXPECT_EQ(one(conn, QStringLiteral("SELECT BankAccount FROM Nominal")).toInt(), 0);
    EXPECT_EQ(one(conn, QStringLiteral("SELECT Period12 FROM Nominal")).toLongLong(), 0);
    EXPECT_EQ(one(conn, QStringLiteral("SELECT Amount FROM StandingJournals")).toLongLong(), 0);
    EXPECT_EQ(one(conn, QStringLiteral("SELECT Printed FROM Cheques")).toInt(), 0);
    EXPECT_EQ(
        one(conn, QStringLiteral("SELECT Office_Bal + Client_Bal + Time_Bal FROM Matter_Details")).toInt(),
        0);
    EXPECT_EQ(one(conn, QStringLiteral("SELECT UserName FROM Matter_Details")).toString(), QString());
    // The check above holds for a null as well, since it reads as an empty text. This one tells
    // them apart: the column must start as an empty text, while NumMessages below has no default
    // and must start as null.
    EXPECT_FALSE(one(conn, QStringLiteral("SELECT UserName FROM Matter_Details")).isNull());
    EXPECT_TRUE(one(conn, QStringLiteral("SELECT NumMessages FROM Users")).isNull());
    EXPECT_EQ(one(conn, QStringLiteral("SELECT TransNumber FROM PeriodicDetails")).toInt(), 0);
    // Identities of cheques are never given again, even after the last one is deleted.
    const qint64 first = one(conn, QStringLiteral("SELECT IDNumber FROM Cheques")).toLongLong();
    // The table has to be empty before the next insert for this to mean anything. An engine that
    // simply takes the highest number present plus one would start over and give the first
    // cheque's number again, and the comparison with the remembered number would fail.
    conn.execute(QStringLiteral("DELETE FROM Cheques"));
    conn.execute(QStringLiteral("INSERT INTO Cheques (Payee) VALUES ('Y')"));
    EXPECT_GT(one(conn, QStringLiteral("SELECT IDNumber FROM Cheques")).toLongLong(), first);
}

// The header is added without an EntryLink, so the engine supplies it and the test reads it back.
// Running nearly the same insert twice, first with a link to no header and then with the real one,
// shows that the link caused the refusal and not the statement.
TEST_F(DataFilesSchemaTest, InvoiceItemMustNameAnExistingDocument)
{
    Connection conn;
    conn.open(folder.path(kMainFile));
    EXPECT_THROW(
        conn.execute(QStringLiteral("INSERT INTO InvoiceDetail (HeaderLink, ItemNumber) VALUES (99, 1)")),
        DbError);
    conn.execute(
        QStringLiteral("INSERT INTO InvoiceHeader (Matter, BillNumber, DocType) VALUES ('A', 1, 'I')"));
    const QVariant link = one(conn, QStringLiteral("SELECT EntryLink FROM InvoiceHeader"));
    EXPECT_NO_THROW(conn.execute(
        QStringLiteral("INSERT INTO InvoiceDetail (HeaderLink, ItemNumber) VALUES (?, 1)"), {link}));
}

TEST_F(DataFilesSchemaTest, EmptyFileIsNotMadeOverAnExistingFile)
{
    const QString main = folder.path(kMainFile);
    // Taken before the attempt, to show that the refusal leaves the file as it was. QFileInfo
    // gives 0 for a path with no file at it, and in that case the two sizes agree whatever
    // happens; the Counters row read at the end is then what shows that the data are still there,
    // neither cleared nor filled a second time.
    const qint64 size = QFileInfo(main).size();
    EXPECT_THROW(createEmptyDataFile(main, FileKind::Main), DbError);
    EXPECT_EQ(QFileInfo(main).size(), size);
    Connection conn;
    conn.open(main);
    EXPECT_EQ(one(conn, QStringLiteral("SELECT count(*) FROM Counters")).toInt(), 1);
}

TEST_F(DataFilesSchemaTest, EveryTableHasItsDdlByName)
{
    // The main tables are asked for in lower case and must come back in the spelling of the DDL,
    // so the lookup ignores case but the answer does not follow the caller's spelling.
    for (const Expected &e : kMainTables)
        EXPECT_EQ(tableDdl(QString::fromLatin1(e.table).toLower()).name, QLatin1String(e.table));
    for (const Expected &e : kArchiveTables)
        EXPECT_EQ(tableDdl(QLatin1String(e.table)).name, QLatin1String(e.table));
    // An unknown table is answered with an entry whose name is empty, not with an exception, so
    // the name is what a caller has to look at before using the rest.
    EXPECT_TRUE(tableDdl(QStringLiteral("NoSuchTable")).name.isEmpty());
}

} // namespace
} // namespace datafiles::test
