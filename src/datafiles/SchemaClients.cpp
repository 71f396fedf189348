// Clients, matters, their database codes and reference counters, undertakings, bills, the invoice
// documents made from bills, the invoice layout and the practice's counters.
#include "datafiles/SchemaAreas.h"

namespace datafiles::detail {

QVector<TableDdl> clientTables()
{
    return {
        {QStringLiteral("Client_Details"),
         {QStringLiteral(R"(CREATE TABLE Client_Details (
    Reference TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Title TEXT COLLATE NOCASE,
    OldRef TEXT COLLATE NOCASE,
    Last_Name TEXT COLLATE NOCASE,
    First_Name TEXT COLLATE NOCASE,
    Address1 TEXT COLLATE NOCASE,
    Address2 TEXT COLLATE NOCASE,
    Address3 TEXT COLLATE NOCASE,
    Address4 TEXT COLLATE NOCASE,
    PostCode TEXT COLLATE NOCASE,
    TaxNumber TEXT COLLATE NOCASE,
    Work_Phone TEXT COLLATE NOCASE,
    Home_Phone TEXT COLLATE NOCASE,
    Mobile_Phone TEXT COLLATE NOCASE,
    Email TEXT COLLATE NOCASE,
    Fax TEXT COLLATE NOCASE,
    TakeOnDate TEXT,
    Will INTEGER DEFAULT 0,
    Memo TEXT COLLATE NOCASE,
    Partner TEXT COLLATE NOCASE,
    LastMatter INTEGER DEFAULT 0,
    ClientType TEXT COLLATE NOCASE,
    Local TEXT COLLATE NOCASE,
    GenRef TEXT COLLATE NOCASE,
    TimeStamp TEXT
))"),
          // The key again: a server makes this one on lower(Reference), where the key itself is not
          // case-blind.
          QStringLiteral("CREATE UNIQUE INDEX Client_Details_Reference ON Client_Details (Reference)"),
          QStringLiteral("CREATE INDEX Client_Details_Name ON Client_Details (Last_Name, First_Name)"),
          QStringLiteral("CREATE INDEX Client_Details_OldRef ON Client_Details (OldRef)"),
          // The reports by partner range the clients by it: a server, where it is lower(Partner), knows from
          // it how many clients a range holds.
          QStringLiteral("CREATE INDEX Client_Details_Partner ON Client_Details (Partner)")}},

        {QStringLiteral("Matter_Details"),
         {QStringLiteral(R"(CREATE TABLE Matter_Details (
    Number TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Reference TEXT COLLATE NOCASE,
    OldRef TEXT COLLATE NOCASE,
    Fee_Earner TEXT COLLATE NOCASE,
    Description_Code TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    Start_Date TEXT,
    Limitation_Date TEXT,
    Diary_Date TEXT,
    Budget INTEGER DEFAULT 0,
    TransValue INTEGER DEFAULT 0,
    LoanValue INTEGER DEFAULT 0,
    SettleValue INTEGER DEFAULT 0,
    Memo TEXT COLLATE NOCASE,
    Undertaking INTEGER DEFAULT 0,
    Status TEXT COLLATE NOCASE,
    Office_Bal INTEGER DEFAULT 0,
    Client_Bal INTEGER DEFAULT 0,
    Time_Bal INTEGER DEFAULT 0,
    BillNumber INTEGER DEFAULT 0,
    UserName TEXT COLLATE NOCASE DEFAULT '',
    Process INTEGER DEFAULT 0,
    TimeStamp TEXT
))"),
          // The key again: a server makes this one on lower(Number), where the key itself is not case-blind.
          QStringLiteral("CREATE UNIQUE INDEX Matter_Details_Number ON Matter_Details (Number)"),
          QStringLiteral("CREATE INDEX Matter_Details_Client ON Matter_Details (Reference)"),
          QStringLiteral("CREATE INDEX Matter_Details_FeeEarner ON Matter_Details (Fee_Earner)")}},

        {QStringLiteral("ClientsDB"),
         {QStringLiteral(R"(CREATE TABLE ClientsDB (
    CliReference TEXT COLLATE NOCASE NOT NULL,
    Number INTEGER NOT NULL,
    DBCode TEXT COLLATE NOCASE,
    PRIMARY KEY (CliReference, Number)
))"),
          // The key again, case-blind on a server as Client_Details_Reference.
          QStringLiteral("CREATE UNIQUE INDEX ClientsDB_Client ON ClientsDB (CliReference, Number)"),
          QStringLiteral("CREATE INDEX ClientsDB_Code ON ClientsDB (DBCode)")}},

        {QStringLiteral("ClientRefs"), {QStringLiteral(R"(CREATE TABLE ClientRefs (
    Initials TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Number INTEGER DEFAULT 0
))")}},

        // IDNumber is numbered afresh after a compacting, so it may be given again.
        {QStringLiteral("Undertakings"),
         {QStringLiteral(R"(CREATE TABLE Undertakings (
    MatterRef TEXT COLLATE NOCASE,
    IDNumber INTEGER PRIMARY KEY,
    DateOfUT TEXT,
    DetailsOfUT TEXT COLLATE NOCASE,
    DischargeDate TEXT,
    GivenRecUT TEXT COLLATE NOCASE,
    TypeOfUT TEXT COLLATE NOCASE
))"),
          QStringLiteral("CREATE INDEX MatterRef ON Undertakings (MatterRef)")}},

        // A credit note negates BillNumber; later bills take higher numbers, so the key stays unique.
        {QStringLiteral("Bills"),
         {QStringLiteral(R"(CREATE TABLE Bills (
    MatterRef TEXT COLLATE NOCASE NOT NULL,
    BillNumber INTEGER NOT NULL,
    CostsNet INTEGER DEFAULT 0,
    CostsVat INTEGER DEFAULT 0,
    DisbNet INTEGER DEFAULT 0,
    DisbVat INTEGER DEFAULT 0,
    Outstanding INTEGER DEFAULT 0,
    TransLink INTEGER,
    SubLink INTEGER,
    Canceled INTEGER DEFAULT 0,
    UserName TEXT COLLATE NOCASE DEFAULT '',
    Process INTEGER DEFAULT 0,
    PRIMARY KEY (MatterRef, BillNumber)
))"),
          QStringLiteral("CREATE UNIQUE INDEX Bills_Matter ON Bills (MatterRef, BillNumber)"),
          QStringLiteral("CREATE INDEX Bills_Link ON Bills (TransLink, SubLink)")}},

        // Items point at EntryLink, so a document's number is never given again. A bill has at most one
        // invoice and one credit-note document.
        {QStringLiteral("InvoiceHeader"),
         {QStringLiteral(R"(CREATE TABLE InvoiceHeader (
    Matter TEXT COLLATE NOCASE,
    BillNumber INTEGER,
    Name TEXT COLLATE NOCASE,
    Address1 TEXT COLLATE NOCASE,
    Address2 TEXT COLLATE NOCASE,
    Address3 TEXT COLLATE NOCASE,
    Address4 TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    EntryLink INTEGER PRIMARY KEY AUTOINCREMENT,
    InvoiceDate TEXT,
    Printed INTEGER DEFAULT 0,
    DocType TEXT COLLATE NOCASE,
    InvoiceNumber TEXT COLLATE NOCASE
))"),
          QStringLiteral(
              "CREATE UNIQUE INDEX InvoiceHeader_Document ON InvoiceHeader (Matter, BillNumber, DocType)")}},

        // Items added by hand carry no type, amounts or date: no defaults on those.
        {QStringLiteral("InvoiceDetail"),
         {QStringLiteral(R"(CREATE TABLE InvoiceDetail (
    Details TEXT COLLATE NOCASE,
    NetAmount INTEGER,
    VatAmount INTEGER,
    TransType TEXT COLLATE NOCASE,
    TransDate TEXT,
    Exclude INTEGER DEFAULT 0,
    VatCode INTEGER,
    ItemNumber INTEGER,
    HeaderLink INTEGER REFERENCES InvoiceHeader (EntryLink)
))"),
          QStringLiteral("CREATE INDEX InvoiceDetail_Header ON InvoiceDetail (HeaderLink, ItemNumber)")}},

        {QStringLiteral("InvoiceDefaults"), {QStringLiteral(R"(CREATE TABLE InvoiceDefaults (
    Header TEXT COLLATE NOCASE,
    Footer TEXT COLLATE NOCASE,
    OutlayTot INTEGER DEFAULT 0,
    SepOutlay INTEGER DEFAULT 0,
    HeadedPaper INTEGER DEFAULT 0,
    DepthHead REAL DEFAULT 0,
    CNHeader TEXT COLLATE NOCASE,
    CNFooter TEXT COLLATE NOCASE
))")}},

        {QStringLiteral("Counters"), {QStringLiteral(R"(CREATE TABLE Counters (
    InvoiceNumber INTEGER,
    BankRecLink INTEGER
))")}},
    };
}

} // namespace datafiles::detail
