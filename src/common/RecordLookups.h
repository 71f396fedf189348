// One-question lookups the windows and reports share, on DataConnection, and three helpers beside them.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/db/TransactionGuard.h"
#include "platform/runtime/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace common {

// The tables with Code and Description that Get_Code_Description may read.
QStringList codeDescriptionTables();

// Description of the code in the table; "" when no row has it; "No code specified" for a blank code.
// A table not in codeDescriptionTables() throws platform::runtime::InvalidProcedureCall.
QString Get_Code_Description(const QString &code, const QString &table);
// "First Last", trimmed; "Unknown Client" when there is no such client.
QString Get_Client_Name(const QString &clientRef);
// True only for Status "O".
bool Is_Matter_Open(const QString &matterNumber);
bool Is_Bill_Canceled(const QString &matterNumber, qint16 billNumber);
QString Get_User_Fee_Earner(const QString &userName);
QString Get_Default_Office_Bank();
// The matter of any matter line of the transaction; "" when it has none.
QString Get_Trans_Matter(qint32 transNumber);
// Debits less credits of the account's lines dated up to and including `at`, each counted as Net + Vat
// (kind "G"), Net ("N") or Vat ("V"); 0 for any other kind.
platform::runtime::Currency Get_Nominal_Balance_At(const QDate &at, const QString &nominalCode,
                                                   const QString &kind);
// Every account of the chart, in code order, with its balance as Get_Nominal_Balance_At gives it (the
// account's TransType as the kind) at each of the dates, in their order: a trial balance at one date, a
// period report at the ends of its periods. Near the last lines it is read from Nominal.Balance less the
// later lines, so it rests on every balance having moved with its lines, as the posters keep them.
struct NominalBalances
{
    QString code;
    QVector<platform::runtime::Currency> balances;
};
QVector<NominalBalances> Get_Nominal_Balances_At(const QVector<QDate> &dates);
// The ten empty database-code slots (0 to 9) of a new client, inside the caller's unit.
void Create_ClientsDB_Rows(platform::db::TransactionGuard &unit, const QString &clientRef);

// Upper-cases `typed` and leaves the recordset on the first row whose field, cut to the typed length and
// upper-cased, is at or after it; on the first row when none is.
void Find_Record_Starting(platform::db::Recordset &rs, int fieldIndex, QString &typed);
// Every apostrophe becomes a blank, in place; returns the text.
QString Strip_Apostrophes(QString &text);
// The operating-system version the update check compares with its published minimum.
qint16 Get_Windows_Version();

} // namespace common
