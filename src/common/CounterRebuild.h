// The automatically numbered columns of the main file after a compacting or the year end's copy-back.
#pragma once

namespace common {

// BankRec."Number", ChequeRequest.CR_Ident and Undertakings.IDNumber are each their table's INTEGER
// PRIMARY KEY: a copy made through the layer keeps their values, each row has one, no two rows share one,
// and a new row is numbered above every row there. So the numbers are kept as they are and nothing is
// written; a file where one of them is not its table's key is refused with a DbError (MissingObject for a
// missing table, Other otherwise). Works on DataConnection.
void Rebuild_Counter_Columns();

} // namespace common
