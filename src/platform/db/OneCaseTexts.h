// The case-blind columns (TEXT COLLATE NOCASE in the files' DDL) whose every value the program writes in
// one case and reads back by exact match: the transaction types and the ledger lines' sides, written from
// the posting codes' own texts (posting/Codes.h) by the posters and the year end, and read by
// posting::transTypeOf and sideOf, which know no other case. A server keeps them as plain text in the
// database's C collation, where comparing and sorting them costs what any text costs; its other case-blind
// columns are citext. Their codes are letters only, so byte order is NOCASE's order too.
#pragma once

#include <QStringView>

#include <span>

namespace platform::db {

struct OneCaseColumn
{
    const char *table;
    const char *column;
};
std::span<const OneCaseColumn> oneCaseColumns();
bool isOneCaseColumn(QStringView table, QStringView column);

} // namespace platform::db
