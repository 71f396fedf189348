// Practice settings, users, fee earners, the code tables, VAT rates, payees, interest bands and
// rates, the period table and the internal messages.
#include "datafiles/SchemaAreas.h"

namespace datafiles {

QStringList userRightColumns()
{
    return {
        QStringLiteral("ClientLedger"),    QStringLiteral("CliUpdateRec"),   QStringLiteral("CliViewRec"),
        QStringLiteral("CliTrans"),        QStringLiteral("CliAllReports"),  QStringLiteral("CliRecReports"),
        QStringLiteral("CliCharts"),       QStringLiteral("SupplierLedger"), QStringLiteral("SupUpdateRec"),
        QStringLiteral("SupViewRec"),      QStringLiteral("SupTrans"),       QStringLiteral("SupAllReports"),
        QStringLiteral("SupRecReports"),   QStringLiteral("NominalLedger"),  QStringLiteral("NomUpdateRec"),
        QStringLiteral("NomViewRec"),      QStringLiteral("NomTrans"),       QStringLiteral("NomAllReports"),
        QStringLiteral("NomRecReports"),   QStringLiteral("TimeRec"),        QStringLiteral("SettingsMenu"),
        QStringLiteral("ToolsMenu"),       QStringLiteral("Archive"),        QStringLiteral("RequestCheque"),
        QStringLiteral("ProcessChequeReq")};
}

namespace detail {

QStringList codeTableNames()
{
    return {
        QStringLiteral("MatterTypes"),   QStringLiteral("LocalityCodes"), QStringLiteral("GeneralCodes"),
        QStringLiteral("DBCodes"),       QStringLiteral("DeptCodes"),     QStringLiteral("GradeCodes"),
        QStringLiteral("CreditorTypes"), QStringLiteral("ClientTypes"),   QStringLiteral("UndertakingTypes")};
}

TableDdl codeTable(const QString &name)
{
    return {name,
            {QStringLiteral("CREATE TABLE %1 (\n"
                            "    Code TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,\n"
                            "    Description TEXT COLLATE NOCASE\n)")
                 .arg(name),
             // The key again: a server makes this one on lower(Code), where the key itself is not case-blind.
             QStringLiteral("CREATE UNIQUE INDEX %1_Code ON %1 (Code)").arg(name)}};
}

namespace {

QString usersTable()
{
    QString rights;
    for (const QString &right : userRightColumns())
        rights += QStringLiteral("    %1 INTEGER DEFAULT 0,\n").arg(right);
    // Password holds a salted hash and is compared in code only, so it keeps binary collation.
    // NumMessages has no default: a row made by the user records reads it as empty.
    return QStringLiteral(R"(CREATE TABLE Users (
    Number INTEGER PRIMARY KEY AUTOINCREMENT,
    UserName TEXT COLLATE NOCASE NOT NULL UNIQUE,
    Password TEXT,
    FullName TEXT COLLATE NOCASE,
    Active INTEGER DEFAULT 0,
    TimeStamp TEXT,
    Process INTEGER DEFAULT 0,
)") + rights +
           QStringLiteral(R"(    FECode TEXT COLLATE NOCASE,
    NumMessages INTEGER,
    ComputerName TEXT COLLATE NOCASE
))");
}

} // namespace

QVector<TableDdl> settingsTables()
{
    QVector<TableDdl> tables = {
        {QStringLiteral("SystemSettings"), {QStringLiteral(R"(CREATE TABLE SystemSettings (
    TransNumber INTEGER,
    Dummy INTEGER,
    VatType TEXT COLLATE NOCASE,
    CurrentPeriod INTEGER,
    CurrentMonth INTEGER,
    Currency INTEGER,
    Rate REAL,
    ChequePrinting INTEGER DEFAULT 0,
    YearEnd INTEGER DEFAULT 0,
    S239Limit INTEGER DEFAULT 0,
    TimeUnit INTEGER,
    OBalDate TEXT,
    ChequeType INTEGER,
    ChequeHoriz INTEGER,
    ChequeVert INTEGER,
    YearEnd1 INTEGER DEFAULT 0,
    TimeRef INTEGER DEFAULT 0,
    TimeWeekNum INTEGER DEFAULT 0,
    TimeMultiplier INTEGER DEFAULT 0,
    YearEnd2 INTEGER DEFAULT 0,
    YearEnd3 INTEGER DEFAULT 0,
    YearEnd4 INTEGER DEFAULT 0,
    SetupDue INTEGER DEFAULT 0
))")}},

        {QStringLiteral("Settings1"), {QStringLiteral(R"(CREATE TABLE Settings1 (
    ChequeLedger INTEGER DEFAULT 0,
    ExChequeRef INTEGER DEFAULT 0,
    CheckMonth INTEGER DEFAULT 0,
    Version INTEGER,
    CostsVat INTEGER,
    SupplierVat INTEGER,
    DefaultOffice TEXT COLLATE NOCASE,
    DefaultClient TEXT COLLATE NOCASE,
    CreateInvoice INTEGER DEFAULT 0
))")}},

        {QStringLiteral("CompanyDetails"), {QStringLiteral(R"(CREATE TABLE CompanyDetails (
    CompanyName TEXT COLLATE NOCASE,
    Address1 TEXT COLLATE NOCASE,
    Address2 TEXT COLLATE NOCASE,
    Address3 TEXT COLLATE NOCASE,
    Address4 TEXT COLLATE NOCASE,
    Phone TEXT COLLATE NOCASE,
    Fax TEXT COLLATE NOCASE,
    Email TEXT COLLATE NOCASE,
    VatNumber TEXT COLLATE NOCASE,
    TimeStamp TEXT
))")}},

        // The name again: a server makes this one on lower(UserName), where the name itself is not
        // case-blind.
        {QStringLiteral("Users"),
         {usersTable(), QStringLiteral("CREATE UNIQUE INDEX Users_UserName ON Users (UserName)")}},

        {QStringLiteral("FeeEarners"),
         {QStringLiteral(R"(CREATE TABLE FeeEarners (
    Code TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    Dept TEXT COLLATE NOCASE,
    Grade TEXT COLLATE NOCASE,
    Cost INTEGER DEFAULT 0,
    Charge INTEGER DEFAULT 0,
    Multi1 REAL,
    Multi2 REAL,
    Multi3 REAL,
    Multi4 REAL
))"),
          // The key again: a server makes this one on lower(Code), where the key itself is not case-blind.
          QStringLiteral("CREATE UNIQUE INDEX FeeEarners_Code ON FeeEarners (Code)")}},
    };

    for (const QString &name : codeTableNames())
        tables.append(codeTable(name));

    tables += {
        {QStringLiteral("Vat_Rates"), {QStringLiteral(R"(CREATE TABLE Vat_Rates (
    Code INTEGER NOT NULL PRIMARY KEY,
    Details TEXT COLLATE NOCASE,
    Rate REAL DEFAULT 0
))")}},

        {QStringLiteral("Payees"),
         {QStringLiteral(R"(CREATE TABLE Payees (
    PayeeID INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT COLLATE NOCASE
))"),
          QStringLiteral("CREATE INDEX Payees_Name ON Payees (Name)")}},

        // BandNumber is the two-digit text "01" to "10"; Amount -1 (as money) marks a band not in use.
        {QStringLiteral("InterestBands"),
         {QStringLiteral(R"(CREATE TABLE InterestBands (
    BandNumber TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Amount INTEGER DEFAULT 0
))"),
          // The keys again, case-blind on a server as FeeEarners_Code.
          QStringLiteral("CREATE UNIQUE INDEX InterestBands_BandNumber ON InterestBands (BandNumber)")}},

        {QStringLiteral("InterestRates"),
         {QStringLiteral(R"(CREATE TABLE InterestRates (
    IDNumber INTEGER PRIMARY KEY AUTOINCREMENT,
    Band TEXT COLLATE NOCASE,
    RateDate TEXT,
    Rate REAL,
    UNIQUE (Band, RateDate)
))"),
          QStringLiteral("CREATE UNIQUE INDEX InterestRates_Band ON InterestRates (Band, RateDate)")}},

        {QStringLiteral("PeriodicDetails"), {QStringLiteral(R"(CREATE TABLE PeriodicDetails (
    PeriodNumber INTEGER NOT NULL PRIMARY KEY,
    TransNumber INTEGER DEFAULT 0
))")}},

        // The repairs of the books an upgrade has made to this file. A repair reads a ledger whole, so it is
        // made once and marked here, never looked for again at each start.
        {QStringLiteral("UpgradeDone"), {QStringLiteral(R"(CREATE TABLE UpgradeDone (
    Step INTEGER NOT NULL PRIMARY KEY
))")}},

        {QStringLiteral("Messages"),
         {QStringLiteral(R"(CREATE TABLE Messages (
    FromUser TEXT COLLATE NOCASE,
    ToUser TEXT COLLATE NOCASE,
    MessDate TEXT,
    MessRead INTEGER DEFAULT 0,
    MessSubject TEXT COLLATE NOCASE,
    MessDetails TEXT COLLATE NOCASE,
    SenderDelete INTEGER DEFAULT 0,
    ReceiverDelete INTEGER DEFAULT 0
))"),
          QStringLiteral("CREATE INDEX Messages_To ON Messages (ToUser, MessDate)"),
          QStringLiteral("CREATE INDEX Messages_From ON Messages (FromUser, MessDate)")}},
    };
    return tables;
}

} // namespace detail
} // namespace datafiles
