// The catalogue of an SQLite file: sqlite_master and the table pragmas; and the readers of an SQLite file's
// own objects and foreign keys, which no other store has (the backup's own-schema check).
#include "platform/db/CatalogEngines.h"

#include "platform/db/Engine.h"
#include "platform/db/sqlite/SqliteEngine.h"

namespace platform::db::sqlitecatalog {

// The underscore is a LIKE wildcard, so it is escaped: without that, a user table such as
// `sqliteNotes` would be dropped along with SQLite's own `sqlite_sequence`. The order ignores
// ASCII case, so `alpha` comes before `Beta`.
QStringList tablesOf(Connection &conn)
{
    QStringList tables;
    conn.forEachRow(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                   "'sqlite\\_%' ESCAPE '\\' ORDER BY name COLLATE NOCASE"),
                    {}, [&](const QVector<QVariant> &row) { tables << row.at(0).toString(); });
    return tables;
}

QStringList columnsOf(Connection &conn, const QString &table)
{
    QStringList columns;
    conn.forEachRow(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table},
                    [&](const QVector<QVariant> &row) { columns << row.at(0).toString(); });
    return columns;
}

// Unlike tablesOf, this keeps SQLite's internal objects. The index SQLite makes for a UNIQUE or
// PRIMARY KEY constraint has a NULL `sql`, which arrives as an empty string.
QVector<CatalogObject> catalogOf(Connection &conn)
{
    QVector<CatalogObject> objects;
    conn.forEachRow(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"), {},
                    [&](const QVector<QVariant> &row) {
                        objects.push_back({row.at(0).toString(), row.at(1).toString(), row.at(2).toString(),
                                           row.at(3).toString()});
                    });
    return objects;
}

// `table_xinfo` is used because it also returns hidden and generated columns, told apart by the
// last field (0 for an ordinary column). `pk` is the column's place in the primary key counted
// from 1, or 0 outside it. The default stays a QVariant, so that no default (null) differs from a
// default's text.
QVector<ColumnDefinition> columnDefinitionsOf(Connection &conn, const QString &table)
{
    QVector<ColumnDefinition> columns;
    conn.forEachRow(
        QStringLiteral(
            "SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?) ORDER BY cid"),
        {table}, [&](const QVector<QVariant> &row) {
            columns.push_back({row.at(0).toString(), row.at(1).toString(), row.at(2).toInt() != 0, row.at(3),
                               row.at(4).toInt(), row.at(5).toInt()});
        });
    return columns;
}

// Each column of a key gives one string, so a key over two columns gives two. A typical one is
// `Customer CustomerId Id NO ACTION CASCADE NONE`, with the update action before the delete
// action. Where the key names no parent column, "to" is NULL and leaves two spaces in a row.
QStringList foreignKeysOf(Connection &conn, const QString &table)
{
    QStringList keys;
    conn.forEachRow(QStringLiteral("SELECT \"table\", \"from\", \"to\", on_update, on_delete, \"match\" "
                                   "FROM pragma_foreign_key_list(?) ORDER BY id, seq"),
                    {table}, [&](const QVector<QVariant> &row) {
                        QStringList parts;
                        for (const QVariant &value : row)
                            parts << value.toString();
                        keys << parts.join(QLatin1Char(' '));
                    });
    // Sorted by text, so that the result does not depend on the order in which the keys were
    // declared.
    keys.sort(Qt::CaseInsensitive);
    return keys;
}

QVector<IndexDefinition> indexesOf(Connection &conn, const QString &table)
{
    QVector<IndexDefinition> indexes;
    conn.forEachRow(QStringLiteral("SELECT name, \"unique\", origin, partial FROM pragma_index_list(?)"),
                    {table}, [&](const QVector<QVariant> &row) {
                        indexes.push_back({row.at(0).toString(),
                                           row.at(1).toInt() != 0,
                                           row.at(2).toString(),
                                           row.at(3).toInt() != 0,
                                           {}});
                    });
    // `"key" = 1` leaves out the columns SQLite appends to an index only to find the row, such as
    // the trailing rowid.
    for (IndexDefinition &index : indexes)
        conn.forEachRow(QStringLiteral("SELECT cid, name, \"desc\", coll FROM pragma_index_xinfo(?) WHERE "
                                       "\"key\" = 1 ORDER BY seqno"),
                        {index.name}, [&](const QVector<QVariant> &row) {
                            // A cid of -2 marks an expression and -1 the rowid; neither has a
                            // column name. An index on `Name COLLATE NOCASE, Day DESC` gives `Name
                            // NOCASE asc` and `Day BINARY desc`. An expression's collation and
                            // direction are not kept.
                            if (row.at(0).toInt() == -2)
                                index.keys << QStringLiteral("<expression>");
                            else
                                index.keys << QStringLiteral("%1 %2 %3")
                                                  .arg(row.at(0).toInt() == -1 ? QStringLiteral("<rowid>")
                                                                               : row.at(1).toString(),
                                                       row.at(3).toString(),
                                                       row.at(2).toInt() != 0 ? QStringLiteral("desc")
                                                                              : QStringLiteral("asc"));
                        });
    return indexes;
}

} // namespace platform::db::sqlitecatalog

namespace platform::db {

namespace {

// A connection open on another store's data is refused; one not open fails as any statement would.
void refuseOtherStores(Connection &conn, const char *what)
{
    if (conn.isOpen() && !dynamic_cast<SqliteEngine *>(engineOf(conn)))
        throw DbError(ErrorCategory::Other, -1,
                      QStringLiteral("The %1 of a data file are read from SQLite files only.")
                          .arg(QLatin1String(what)));
}

} // namespace

// The call must stay qualified: a plain `catalogOf(conn)` here would call this function again
// without end.
QVector<CatalogObject> catalogOf(Connection &conn)
{
    refuseOtherStores(conn, "objects");
    return sqlitecatalog::catalogOf(conn);
}

QStringList foreignKeysOf(Connection &conn, const QString &table)
{
    refuseOtherStores(conn, "foreign keys");
    return sqlitecatalog::foreignKeysOf(conn, table);
}

} // namespace platform::db
