// Transactions and the ledger lines that hang off them, the cheque queue, the shape of the entry
// batch and the remembered descriptions.
#include "datafiles/SchemaAreas.h"

namespace datafiles::detail {

QVector<TableDdl> postingTables()
{
    return {
        {QStringLiteral("Transactions"),
         {QStringLiteral(R"(CREATE TABLE Transactions (
    Date TEXT,
    Details TEXT COLLATE NOCASE,
    Type TEXT COLLATE NOCASE,
    Reference TEXT COLLATE NOCASE,
    VatCode TEXT COLLATE NOCASE,
    Vat INTEGER DEFAULT 0,
    Net INTEGER DEFAULT 0,
    Number INTEGER NOT NULL,
    SubNumber INTEGER NOT NULL,
    Edited INTEGER DEFAULT 0,
    TempStatus INTEGER DEFAULT 0,
    PRIMARY KEY (Number, SubNumber)
))"),
          QStringLiteral(R"(CREATE INDEX Transactions_Date ON Transactions (Date))"),
          // The bills reports read the cost payments and the bills' lines of a year by their type.
          QStringLiteral(R"(CREATE INDEX Transactions_Type ON Transactions (Type, Number))")}},

        // Who corrected a posted line's date, reference, details or supplier code, when, and what it held.
        {QStringLiteral("TransactionEdits"),
         {QStringLiteral(R"(CREATE TABLE TransactionEdits (
    EditID INTEGER PRIMARY KEY AUTOINCREMENT,
    EditedAt TEXT,
    UserName TEXT COLLATE NOCASE,
    ComputerName TEXT COLLATE NOCASE,
    Number INTEGER NOT NULL,
    SubNumber INTEGER NOT NULL,
    OldDate TEXT,
    OldReference TEXT COLLATE NOCASE,
    OldDetails TEXT COLLATE NOCASE,
    NewDate TEXT,
    NewReference TEXT COLLATE NOCASE,
    NewDetails TEXT COLLATE NOCASE,
    OldSuppCode TEXT COLLATE NOCASE,
    NewSuppCode TEXT COLLATE NOCASE
))"),
          QStringLiteral(R"(CREATE INDEX TransactionEdits_Number ON TransactionEdits (Number, SubNumber))")}},

        // A mark of each recent writing unit on a server, written in that unit: a unit whose COMMIT went
        // unanswered was stored exactly when its mark is here. Made is the server's clock in seconds; a
        // unit now and then deletes those past their time, by its index.
        {QStringLiteral("UnitMarks"),
         {QStringLiteral(R"(CREATE TABLE UnitMarks (
    Mark TEXT NOT NULL PRIMARY KEY,
    Made INTEGER NOT NULL
))"),
          QStringLiteral(R"(CREATE INDEX UnitMarks_Made ON UnitMarks (Made))")}},

        // One line may pay a supplier from the matter (SuppCode). Each carries its transaction line's date,
        // so a matter's lines between two dates are one range of one index, already in ledger order.
        {QStringLiteral("MatterTrans"),
         {QStringLiteral(R"(CREATE TABLE MatterTrans (
    MatterRef TEXT COLLATE NOCASE,
    TransLink INTEGER NOT NULL,
    SubLink INTEGER NOT NULL,
    DebitCredit TEXT COLLATE NOCASE,
    BillStatus INTEGER DEFAULT 0,
    BillNumber INTEGER DEFAULT 0,
    OutNet INTEGER DEFAULT 0,
    OutVat INTEGER DEFAULT 0,
    SuppCode TEXT COLLATE NOCASE,
    TransDate TEXT,
    UNIQUE (TransLink, SubLink)
))"),
          QStringLiteral("CREATE INDEX MatterTrans_Matter ON MatterTrans (MatterRef, TransLink)"),
          QStringLiteral(
              "CREATE INDEX MatterTrans_Date ON MatterTrans (MatterRef, TransDate, TransLink, SubLink)"),
          // The return of payments to third parties reads a supplier's matter lines.
          QStringLiteral("CREATE INDEX MatterTrans_SuppCode ON MatterTrans (SuppCode)"),
          // An invoice or credit-note document reads the lines of one bill of a matter.
          QStringLiteral("CREATE INDEX MatterTrans_Bill ON MatterTrans (MatterRef, BillNumber)"),
          // The unbilled lines of a range of matters.
          QStringLiteral("CREATE INDEX MatterTrans_Unbilled ON MatterTrans (BillStatus, MatterRef)")}},

        // Several nominal lines may share one transaction line (bank, control, VAT). Each carries its
        // transaction line's date and amounts, so a balance at a date reads only its account's lines up to
        // the date, from the one index, without a lookup per line.
        {QStringLiteral("NominalTrans"),
         {QStringLiteral(R"(CREATE TABLE NominalTrans (
    NomCode TEXT COLLATE NOCASE,
    TransLink INTEGER NOT NULL,
    SubLink INTEGER NOT NULL,
    DebitCredit TEXT COLLATE NOCASE,
    Reversing INTEGER DEFAULT 0,
    TransDate TEXT,
    TransNet INTEGER,
    TransVat INTEGER
))"),
          QStringLiteral("CREATE INDEX NominalTrans_Code ON NominalTrans (NomCode, TransLink)"),
          // A transaction line's nominal codes in order, read from the index alone (the listings show them).
          QStringLiteral("CREATE INDEX NominalTrans_LinkCode ON NominalTrans (TransLink, SubLink, NomCode)"),
          QStringLiteral("CREATE INDEX NominalTrans_Date ON NominalTrans "
                         "(NomCode, TransDate, DebitCredit, TransNet, TransVat)"),
          // The month end finds the few lines marked for reversal without reading every line.
          QStringLiteral("CREATE INDEX NominalTrans_Reversing ON NominalTrans (Reversing)")}},

        // Allocated has no default: Null reads as a line still wholly open.
        {QStringLiteral("CreditorTrans"),
         {QStringLiteral(R"(CREATE TABLE CreditorTrans (
    CreditorRef TEXT COLLATE NOCASE,
    TransLink INTEGER NOT NULL,
    SubLink INTEGER NOT NULL,
    DebitCredit TEXT COLLATE NOCASE,
    Allocated INTEGER,
    PayTrans INTEGER,
    UNIQUE (TransLink, SubLink)
))"),
          QStringLiteral("CREATE INDEX CreditorTrans_Creditor ON CreditorTrans (CreditorRef, TransLink)")}},

        {QStringLiteral("TimeTrans"),
         {QStringLiteral(R"(CREATE TABLE TimeTrans (
    MatterRef TEXT COLLATE NOCASE,
    TransLink INTEGER NOT NULL,
    SubLink INTEGER NOT NULL,
    DebitCredit TEXT COLLATE NOCASE,
    Units INTEGER DEFAULT 0,
    WeekNumber INTEGER,
    FeeEarner TEXT COLLATE NOCASE,
    Status INTEGER DEFAULT 0,
    CostAmount INTEGER DEFAULT 0,
    Multiplier INTEGER,
    ActualTime INTEGER,
    BillNumber INTEGER DEFAULT 0,
    UNIQUE (TransLink, SubLink)
))"),
          QStringLiteral("CREATE INDEX TimeTrans_Matter ON TimeTrans (MatterRef, TransLink)"),
          QStringLiteral("CREATE INDEX TimeTrans_FeeEarnerLink ON TimeTrans (FeeEarner, TransLink)")}},

        {QStringLiteral("BillPayments"),
         {QStringLiteral(R"(CREATE TABLE BillPayments (
    TransLink INTEGER NOT NULL,
    SubLink INTEGER NOT NULL,
    PaidTransNumber INTEGER,
    PaidTransSub INTEGER,
    Net INTEGER DEFAULT 0,
    Vat INTEGER DEFAULT 0,
    TempStatus INTEGER DEFAULT 0
))"),
          QStringLiteral("CREATE INDEX BillPayments_Link ON BillPayments (TransLink, SubLink)"),
          QStringLiteral("CREATE INDEX BillPayments_Paid ON BillPayments (PaidTransNumber, PaidTransSub)")}},

        // Cheque identities are never given again.
        {QStringLiteral("Cheques"),
         {QStringLiteral(R"(CREATE TABLE Cheques (
    IDNumber INTEGER PRIMARY KEY AUTOINCREMENT,
    Payee TEXT COLLATE NOCASE,
    Date TEXT,
    Reference TEXT COLLATE NOCASE,
    Amount INTEGER DEFAULT 0,
    Account TEXT COLLATE NOCASE,
    LedgerRef TEXT COLLATE NOCASE,
    TransDetails TEXT COLLATE NOCASE,
    RequestedBy TEXT COLLATE NOCASE,
    Printed INTEGER DEFAULT 0
))"),
          QStringLiteral("CREATE INDEX Cheques_Account ON Cheques (Account, Printed)")}},

        // Never holds a row: its columns are the shape of the in-memory entry batch.
        {QStringLiteral("Batch_Details"), {QStringLiteral(R"(CREATE TABLE Batch_Details (
    UserName TEXT COLLATE NOCASE,
    Matter TEXT COLLATE NOCASE,
    Date TEXT,
    Details TEXT COLLATE NOCASE,
    Reference TEXT COLLATE NOCASE,
    Gross INTEGER DEFAULT 0,
    Net INTEGER DEFAULT 0,
    Vat INTEGER DEFAULT 0,
    VatCode TEXT COLLATE NOCASE,
    WeekNumber INTEGER,
    Payee TEXT COLLATE NOCASE,
    SuppCode TEXT COLLATE NOCASE,
    EntryNumber INTEGER
))")}},

        // Slot numbers move down when a full code takes a new description, so (QDType, QDNumber) is
        // not declared unique.
        {QStringLiteral("QuickDes"),
         {QStringLiteral(R"(CREATE TABLE QuickDes (
    QDNumber INTEGER,
    QDDescription TEXT COLLATE NOCASE,
    QDType TEXT COLLATE NOCASE
))"),
          QStringLiteral("CREATE INDEX QDType ON QuickDes (QDType)")}},
    };
}

} // namespace datafiles::detail
