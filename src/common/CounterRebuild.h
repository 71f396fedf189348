// The automatically numbered columns of the main file after a compacting or the year end's copy-back.
#pragma once

namespace common {

// BankRec."Number", ChequeRequest.CR_Ident and Undertakings.IDNumber are each their table's own numbering
// (SQLite's INTEGER PRIMARY KEY, a server's identity): a copy made through the layer keeps their values,
// each row has one, no two rows share one, and a new row is numbered above every row there. So the numbers
// are kept as they are; only a server's counter is moved on past rows written with their numbers. A file
// where one of them is not its table's own numbering is refused with a DbError (MissingObject for a
// missing table, Other otherwise). Works on DataConnection.
void Rebuild_Counter_Columns();

} // namespace common
