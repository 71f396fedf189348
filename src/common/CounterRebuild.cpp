/*
 * Walks a fixed list of table and column pairs and has the database layer keep each column's own
 * numbering on DataConnection.
 */
#include "common/CounterRebuild.h"

#include "common/Globals.h"
#include "platform/db/Office.h"

namespace common {

namespace {

struct CounterColumn
{
    const char *table;
    const char *column;
};

constexpr CounterColumn kCounters[] = {
    {"BankRec", "Number"},
    {"ChequeRequest", "CR_Ident"},
    {"Undertakings", "IDNumber"},
};

} // namespace

void Rebuild_Counter_Columns()
{
    // An exception at one pair leaves the later ones undone.
    for (const CounterColumn &c : kCounters)
        platform::db::keepOwnNumbering(DataConnection, QString::fromLatin1(c.table),
                                       QString::fromLatin1(c.column));
}

} // namespace common
