// The case-blind columns (TEXT COLLATE NOCASE in the files' DDL) whose every value the program writes in
// one case and reads back by exact match: the transaction types and the ledger lines' sides, written from
// the posting codes' own texts (posting/Codes.h) by the posters and the year end, and read by
// posting::transTypeOf and sideOf, which know no other case. A server keeps them as plain text in the
// database's C collation, where comparing and sorting them costs what any text costs. Their codes are
// letters only, so byte order is NOCASE's order too.
//
// The folded columns are case-blind texts written as the user types them, kept as plain text on a server
// too: every read that compares, orders or matches one names it `col COLLATE NOCASE` (and its value
// `? COLLATE NOCASE`), which a file answers from its NOCASE index and a server reads as `lower(col)`, from
// an index the server makes on `lower(col)` where the DDL indexes the column (the key of a table led by one
// has a unique index of its own in the DDL for it). The matter numbers, the chart's codes, the client
// references, the fee earners' codes, the suppliers' references, the users' names and the code tables' codes
// are folded too, and the archive's matter numbers, client references, fee earners' codes and the columns
// naming a code of a code table (its matters' types, its clients' general references, its undertakings'
// types). The rest (names, addresses, descriptions and other texts no key meets) are citext.
#pragma once

#include <QStringView>

#include <span>

namespace platform::db {

struct OneCaseColumn
{
    const char *table;
    const char *column;
    int step = 0; // the upgrade step that made a folded one plain text on a server
};
std::span<const OneCaseColumn> oneCaseColumns();
bool isOneCaseColumn(QStringView table, QStringView column);
std::span<const OneCaseColumn> foldedColumns();
bool isFoldedColumn(QStringView table, QStringView column);
// Whether the index's folded keys further in than its first are lower(col) on a server too (its reads seek by
// them); otherwise only a leading one is.
bool foldedFurtherIn(QStringView index);
// Whether the index's folded keys further in than its first are lower(col) followed by the column itself on a
// server (its reads take the lowest of them as it is written, from the index alone).
bool foldedAndKeptFurtherIn(QStringView index);

} // namespace platform::db
