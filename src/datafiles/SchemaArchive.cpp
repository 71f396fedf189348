// The archive file (archived clients, matters, their ledger and time lines and undertakings) and the
// update file's one table.
#include "datafiles/SchemaAreas.h"

namespace datafiles::detail {

QVector<TableDdl> archiveTables()
{
    return {
        {QStringLiteral("ArchiveClients"),
         {QStringLiteral(R"(CREATE TABLE ArchiveClients (
    Reference TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    OldReference TEXT COLLATE NOCASE,
    Title TEXT COLLATE NOCASE,
    First_Name TEXT COLLATE NOCASE,
    Last_Name TEXT COLLATE NOCASE,
    Address1 TEXT COLLATE NOCASE,
    Address2 TEXT COLLATE NOCASE,
    Address3 TEXT COLLATE NOCASE,
    Address4 TEXT COLLATE NOCASE,
    Home_Phone TEXT COLLATE NOCASE,
    TakeOnDate TEXT,
    Memo TEXT COLLATE NOCASE,
    Partner TEXT COLLATE NOCASE,
    GenRef TEXT COLLATE NOCASE,
    TaxNumber TEXT COLLATE NOCASE,
    PostCode TEXT COLLATE NOCASE
))"),
          // The key again: a server makes this one on lower(Reference), where the key itself is not
          // case-blind.
          QStringLiteral("CREATE UNIQUE INDEX ArchiveClients_Reference ON ArchiveClients (Reference)"),
          QStringLiteral("CREATE INDEX ArchiveClients_Name ON ArchiveClients (Last_Name, First_Name)")}},

        {QStringLiteral("ArchiveMatters"),
         {QStringLiteral(R"(CREATE TABLE ArchiveMatters (
    Reference TEXT COLLATE NOCASE,
    Number TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    OldReference TEXT COLLATE NOCASE,
    Description_Code TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    Fee_Earner TEXT COLLATE NOCASE,
    Start_Date TEXT,
    Memo TEXT COLLATE NOCASE,
    Office_Bal INTEGER DEFAULT 0,
    Client_Bal INTEGER DEFAULT 0,
    Time_Bal INTEGER DEFAULT 0,
    Undertaking INTEGER DEFAULT 0,
    ArchiveDate TEXT,
    LimitDate TEXT,
    Budget INTEGER DEFAULT 0,
    SettleValue INTEGER DEFAULT 0
))"),
          // The key again: a server makes this one on lower(Number), where the key itself is not case-blind.
          QStringLiteral("CREATE UNIQUE INDEX ArchiveMatters_Number ON ArchiveMatters (Number)"),
          QStringLiteral("CREATE INDEX ArchiveMatters_Client ON ArchiveMatters (Reference)")}},

        {QStringLiteral("ArchiveTrans"),
         {QStringLiteral(R"(CREATE TABLE ArchiveTrans (
    Matter TEXT COLLATE NOCASE,
    Date TEXT,
    Number INTEGER,
    Reference TEXT COLLATE NOCASE,
    Details TEXT COLLATE NOCASE,
    Type TEXT COLLATE NOCASE,
    Net INTEGER,
    Vat INTEGER,
    DebitCredit TEXT COLLATE NOCASE
))"),
          QStringLiteral(R"(CREATE INDEX ArchiveTrans_Matter ON ArchiveTrans (Matter, Number))"),
          QStringLiteral(R"(CREATE INDEX ArchiveTrans_Date ON ArchiveTrans (Date, Matter, Number))")}},

        {QStringLiteral("ArchiveTime"),
         {QStringLiteral(R"(CREATE TABLE ArchiveTime (
    Matter TEXT COLLATE NOCASE,
    Date TEXT,
    Number INTEGER,
    Reference TEXT COLLATE NOCASE,
    Details TEXT COLLATE NOCASE,
    Type TEXT COLLATE NOCASE,
    Net INTEGER,
    Units INTEGER,
    DebitCredit TEXT COLLATE NOCASE
))"),
          QStringLiteral(R"(CREATE INDEX ArchiveTime_Matter ON ArchiveTime (Matter, Number))")}},

        {QStringLiteral("ArchiveUndertakings"),
         {QStringLiteral(R"(CREATE TABLE ArchiveUndertakings (
    MatterRef TEXT COLLATE NOCASE,
    DateOfUT TEXT,
    DetailsOfUT TEXT COLLATE NOCASE,
    DischargeDate TEXT,
    GivenRecUT TEXT COLLATE NOCASE,
    TypeOfUT TEXT COLLATE NOCASE
))"),
          QStringLiteral("CREATE INDEX MatterRef ON ArchiveUndertakings (MatterRef)")}},
    };
}

// CliParameter is the published version code plus a fixed offset known to the update check.
QVector<TableDdl> updateFileTables()
{
    return {{QStringLiteral("MainParam"),
             {QStringLiteral("CREATE TABLE MainParam (\n    CliParameter INTEGER\n)")}}};
}

} // namespace datafiles::detail
