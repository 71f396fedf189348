// The chart of accounts, bank reconciliation, standing journals, suppliers and cheque requests.
#include "datafiles/SchemaAreas.h"

namespace datafiles::detail {

namespace {

// Positions 3 to 38 of Nominal: this year's period balances, budgets, last year's balances.
QString nominalPeriodColumns()
{
    QString cols;
    for (NominalPeriod kind : {NominalPeriod::Actual, NominalPeriod::Budget, NominalPeriod::LastYear})
        for (int n = 1; n <= 12; ++n)
            cols += QStringLiteral("    %1 INTEGER DEFAULT 0,\n").arg(periodColumn(kind, n));
    return cols;
}

} // namespace

QVector<TableDdl> nominalTables()
{
    const QString nominal = QStringLiteral(R"(CREATE TABLE Nominal (
    Code TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    Balance INTEGER DEFAULT 0,
)") + nominalPeriodColumns() +
                            QStringLiteral(R"(    TransType TEXT COLLATE NOCASE,
    ControlAccount INTEGER DEFAULT 0,
    PartnerType INTEGER DEFAULT 0,
    LastBankRec INTEGER DEFAULT 0,
    Process INTEGER DEFAULT 0,
    UserName TEXT COLLATE NOCASE DEFAULT '',
    TimeStamp TEXT,
    Branch TEXT COLLATE NOCASE,
    Designation TEXT COLLATE NOCASE,
    DateOpened TEXT,
    DateClosed TEXT,
    Sig1 TEXT COLLATE NOCASE,
    Sig2 TEXT COLLATE NOCASE,
    Sig3 TEXT COLLATE NOCASE,
    Sig4 TEXT COLLATE NOCASE,
    Sig5 TEXT COLLATE NOCASE,
    Status TEXT COLLATE NOCASE DEFAULT 'O',
    BIC TEXT COLLATE NOCASE,
    IBAN TEXT COLLATE NOCASE,
    BankAccount INTEGER NOT NULL DEFAULT 0
))");

    return {
        // The key again: a server makes this one on lower(Code), where the key itself is not case-blind.
        {QStringLiteral("Nominal"),
         {nominal, QStringLiteral("CREATE UNIQUE INDEX Nominal_Code ON Nominal (Code)")}},

        // Item numbers are given afresh after a compacting.
        {QStringLiteral("BankRec"),
         {QStringLiteral(R"(CREATE TABLE BankRec (
    Number INTEGER PRIMARY KEY,
    BankCode TEXT COLLATE NOCASE,
    Ref TEXT COLLATE NOCASE,
    Amount INTEGER DEFAULT 0,
    Type TEXT COLLATE NOCASE,
    Date TEXT,
    Reconciled INTEGER DEFAULT 0,
    RecPeriod INTEGER,
    RecDate TEXT,
    DetailLink INTEGER
))"),
          QStringLiteral(R"(CREATE INDEX BankRec_Bank ON BankRec (BankCode, Reconciled, Date))")}},

        // The item's lines are read on every click and tick of the reconciliation.
        {QStringLiteral("BankRecDetails"),
         {QStringLiteral(R"(CREATE TABLE BankRecDetails (
    LinkNumber INTEGER,
    Account TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    Type TEXT COLLATE NOCASE,
    BRamount INTEGER
))"),
          QStringLiteral("CREATE INDEX BankRecDetails_Link ON BankRecDetails (LinkNumber)")}},

        {QStringLiteral("SavedBankRec"),
         {QStringLiteral(R"(CREATE TABLE SavedBankRec (
    BankCode TEXT COLLATE NOCASE,
    Ref TEXT COLLATE NOCASE,
    TDate TEXT,
    Amount INTEGER,
    Type TEXT COLLATE NOCASE,
    PeriodSaved INTEGER
))"),
          QStringLiteral("CREATE INDEX SavedBankRec_Bank ON SavedBankRec (BankCode, PeriodSaved)")}},

        // A slot never saved must read Amount 0.
        {QStringLiteral("StandingJournals"), {QStringLiteral(R"(CREATE TABLE StandingJournals (
    Number INTEGER NOT NULL PRIMARY KEY,
    NomCode TEXT COLLATE NOCASE,
    Details TEXT COLLATE NOCASE,
    Amount INTEGER DEFAULT 0
))")}},

        // Terms has no default: an empty box stores Null.
        {QStringLiteral("Creditors"),
         {QStringLiteral(R"(CREATE TABLE Creditors (
    Reference TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    Name TEXT COLLATE NOCASE,
    Address1 TEXT COLLATE NOCASE,
    Address2 TEXT COLLATE NOCASE,
    Address3 TEXT COLLATE NOCASE,
    Address4 TEXT COLLATE NOCASE,
    Contact TEXT COLLATE NOCASE,
    Phone TEXT COLLATE NOCASE,
    Fax TEXT COLLATE NOCASE,
    Email TEXT COLLATE NOCASE,
    Web TEXT COLLATE NOCASE,
    Memo TEXT COLLATE NOCASE,
    Terms INTEGER,
    Type TEXT COLLATE NOCASE,
    VatNumber TEXT COLLATE NOCASE,
    S239 INTEGER DEFAULT 0,
    IndFirstName TEXT COLLATE NOCASE,
    IndLastName TEXT COLLATE NOCASE,
    IndAddress1 TEXT COLLATE NOCASE,
    IndAddress2 TEXT COLLATE NOCASE,
    IndAddress3 TEXT COLLATE NOCASE,
    IndAddress4 TEXT COLLATE NOCASE,
    Balance INTEGER DEFAULT 0,
    TimeStamp TEXT,
    DefaultNominal TEXT COLLATE NOCASE,
    CreditorLocked TEXT COLLATE NOCASE,
    Bank TEXT COLLATE NOCASE,
    BIC TEXT COLLATE NOCASE,
    IBAN TEXT COLLATE NOCASE
))"),
          QStringLiteral("CREATE INDEX Creditors_Name ON Creditors (Name)"),
          // The key again: a server makes this one on lower(Reference), where the key itself is not
          // case-blind.
          QStringLiteral("CREATE UNIQUE INDEX Creditors_Reference ON Creditors (Reference)")}},

        // Request numbers are given afresh after a compacting.
        {QStringLiteral("ChequeRequest"),
         {QStringLiteral(R"(CREATE TABLE ChequeRequest (
    CR_DateRequested TEXT,
    CR_Reference TEXT COLLATE NOCASE,
    CR_Details TEXT COLLATE NOCASE,
    CR_Payee TEXT COLLATE NOCASE,
    CR_Net INTEGER,
    CR_Vat INTEGER,
    CR_Gross INTEGER,
    CR_VatCode INTEGER,
    CR_RequestedBy TEXT COLLATE NOCASE,
    CR_BankAc TEXT COLLATE NOCASE,
    CR_Account TEXT COLLATE NOCASE,
    CR_ChequeType TEXT COLLATE NOCASE,
    CR_ProcessedBy TEXT COLLATE NOCASE,
    CR_DateProcessed TEXT,
    CR_Notes TEXT COLLATE NOCASE,
    CR_TransLink INTEGER,
    CR_Ident INTEGER PRIMARY KEY
))"),
          // A matter's requests, and the unprocessed (or processed) ones by date.
          QStringLiteral("CREATE INDEX ChequeRequest_Account ON ChequeRequest (CR_Account)"),
          QStringLiteral(
              "CREATE INDEX ChequeRequest_Processed ON ChequeRequest (CR_ProcessedBy, CR_DateRequested)")}},
    };
}

} // namespace datafiles::detail
