// What the program makes in each schema of a practice on a server, by name: its tables, their columns,
// the indexes it makes and the keys it declares. The data files' layer knows them (from its DDL) and hands
// them over; an opening of such a schema refuses one that holds anything more. Lacking some is no fault:
// a practice of an older version lacks what its upgrade adds.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace platform::db {

// The room a table's counter keeps: it stands no further above the table's highest key than this, and at
// least this far below its largest value. The program's counters go on one at a time from the highest key
// (a deleted row's number at most), so one outside it was set by hand, or by a backup made to fail.
inline constexpr qint64 kCounterRoom = qint64(1) << 31;

// The names, as keys both sides make alike (everything folded to lower case). A key names its columns in
// the key's order, and a foreign key the table it refers to.
QString ownTableKey(const QString &table);
QString ownColumnKey(const QString &table, const QString &column);
QString ownIndexKey(const QString &table, const QString &index, bool unique);
QString ownPrimaryKeyKey(const QString &table, const QStringList &columns);
QString ownUniqueKey(const QString &table, const QStringList &columns);
QString ownForeignKeyKey(const QString &table, const QStringList &columns, const QString &referred);

// What the schema `schema` may hold; a schema never handed over is not compared (a test's own schema).
void setOwnSchemaNames(const QString &schema, const QSet<QString> &keys);
std::optional<QSet<QString>> ownSchemaNames(const QString &schema);

// The statements that make the schema `schema` as the program makes it, in the files' own dialect, in
// passes each made on its own: the first its DDL (each table's CREATE TABLE before its indexes, and what
// older versions made that an upgrade drops), a later one what the upgrade steps make otherwise in an older
// file. An opening compares each column, index and key of the schema with the same made by any pass.
void setOwnSchemaDdl(const QString &schema, const QVector<QStringList> &passes);
std::optional<QVector<QStringList>> ownSchemaDdl(const QString &schema);

} // namespace platform::db
