// What the open data file itself holds of its tables: SQLite's own catalogue in a file, the server's
// catalogue for a schema there. Names come back as the engine keeps them (lower case on the server, where
// unquoted names fold), so callers compare them case-blind.
#pragma once

#include "platform/db/Connection.h"

#include <QStringList>
#include <QVector>

namespace platform::db {

// While one lives, this process's questions whether a server's schema, or a table, column or index of
// a file there, is there are answered from lists of each read once from the server's catalog and kept;
// any change of a definition this process makes, and any unit rolled back, has them read again. For a
// run of such questions that waits for nobody else's change (the start-up's checks of the files).
class CatalogAnswersKept
{
public:
    CatalogAnswersKept();
    ~CatalogAnswersKept();
    CatalogAnswersKept(const CatalogAnswersKept &) = delete;
    CatalogAnswersKept &operator=(const CatalogAnswersKept &) = delete;
};

// The file's own tables (never the engine's), sorted case-blind.
QStringList tablesOf(Connection &conn);

// The table's columns in their order in this file (older files may order them otherwise than the DDL).
QStringList columnsOf(Connection &conn, const QString &table);

// One object of the file's catalogue: a table (a virtual one too), an index (SQLite's own for a UNIQUE
// or PRIMARY KEY constraint as well, with no statement), a view or a trigger. SQLite files only (the
// backup's own-schema check reads the files of a zip): read in sqlite/SqliteCatalog.cpp, a DbError on a
// connection to any other store.
struct CatalogObject
{
    QString type; // "table", "index", "view", "trigger"
    QString name;
    QString table; // what an index or trigger is on; the table itself for a table
    QString sql;   // the statement that made it, as the file keeps it; empty for SQLite's own indexes
};
// Every object of the file's main schema, in the order SQLite made them.
QVector<CatalogObject> catalogOf(Connection &conn);

// One column of a table as the engine reads its definition.
struct ColumnDefinition
{
    QString name;
    QString type;
    bool notNull = false;
    QVariant defaultValue; // the default's text as written; null when it has none
    int keyPosition = 0;   // its place in the primary key, 0 when not in it
    int hidden = 0;        // 0 plain, 1 a virtual table's hidden column, 2 and 3 generated
};
QVector<ColumnDefinition> columnDefinitionsOf(Connection &conn, const QString &table);

// The table's foreign keys, one line for each column of each (its columns, the table and columns it
// refers to, its update and delete actions), sorted. SQLite files only, as catalogOf.
QStringList foreignKeysOf(Connection &conn, const QString &table);

// One index of a table.
struct IndexDefinition
{
    QString name;
    bool unique = false;
    QString origin; // "c" made by CREATE INDEX, "u" by a UNIQUE constraint, "pk" by the primary key
    bool partial = false;
    QStringList keys; // each key column as "name collation asc|desc"; an expression as "<expression>"
};
QVector<IndexDefinition> indexesOf(Connection &conn, const QString &table);

// Whether the data file at `location` (a file, or a schema on a server) has an index of that name (case
// folded); false when the file is not there. On a server asked on a session of this process open there
// where one is free. Throws DbError.
bool indexInFile(const QString &location, const QString &index);

// Whether the data file at `location` has the table and in it a row whose `column` holds `value`; false when
// the file or the table is not there. On a server asked as indexInFile is, so no connection is made for it
// while one is open and free. Throws DbError.
bool rowInFile(const QString &location, const QString &table, const QString &column, const QVariant &value);

// The type of the column of the data file at `location`, in lower case (on a server the type's own name, as
// "citext" or "text"); empty when the file, the table or the column is not there. On a server asked as
// indexInFile is. Throws DbError.
QString columnTypeInFile(const QString &location, const QString &table, const QString &column);

} // namespace platform::db
