// The schema by area; put together by Schema.cpp. Internal to this folder.
#pragma once

#include "datafiles/Schema.h"

namespace datafiles::detail {

QVector<TableDdl>
postingTables();                  // transactions, ledger lines, cheque queue, batch shape, quick descriptions
QVector<TableDdl> clientTables(); // clients, matters, undertakings, bills, invoices, counters
QVector<TableDdl>
nominalTables(); // nominal, bank reconciliation, standing journals, suppliers, cheque requests
QVector<TableDdl>
settingsTables(); // settings, users, fee earners, code tables, VAT, interest, periods, messages
QVector<TableDdl> archiveTables(); // the archive file
QVector<TableDdl> updateFileTables();

// The one shape of the nine code tables.
TableDdl codeTable(const QString &name);

// Names of the code tables, in the order the main file creates them.
QStringList codeTableNames();

} // namespace datafiles::detail
