#include "common/CounterRebuild.h"

#include "common/Globals.h"
#include "platform/db/DbError.h"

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

// The column is the table's only key column, declared INTEGER: SQLite's row id itself.
void requireRowIdKey(const QString &table, const QString &column)
{
    using platform::db::DbError;
    using platform::db::ErrorCategory;
    const auto info = DataConnection.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    if (info.recordCount() == 0)
        throw DbError(ErrorCategory::MissingObject, -1, QStringLiteral("no such table: %1").arg(table));
    int keyColumns = 0;
    bool isKey = false;
    for (auto rs = info; !rs.eof(); rs.moveNext()) {
        if (rs.integer(QStringLiteral("pk")) == 0)
            continue;
        ++keyColumns;
        isKey = rs.text(QStringLiteral("name")).compare(column, Qt::CaseInsensitive) == 0 &&
                rs.text(QStringLiteral("type")).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
    }
    if (keyColumns != 1 || !isKey)
        throw DbError(ErrorCategory::Other, -1,
                      QStringLiteral("%1.%2 is not the table's own numbering").arg(table, column));
}

} // namespace

void Rebuild_Counter_Columns()
{
    for (const CounterColumn &c : kCounters)
        requireRowIdKey(QString::fromLatin1(c.table), QString::fromLatin1(c.column));
}

} // namespace common
