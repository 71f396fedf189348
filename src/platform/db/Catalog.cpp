#include "platform/db/Catalog.h"

namespace platform::db {

QStringList columnsOf(Connection &conn, const QString &table)
{
    QStringList columns;
    conn.forEachRow(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table},
                    [&](const QVector<QVariant> &row) { columns << row.at(0).toString(); });
    return columns;
}

} // namespace platform::db
