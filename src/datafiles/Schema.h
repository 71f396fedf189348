// The tables of every data file: the main file (and the earlier-year files, which are copies of it),
// the archive file and the update file. Column names are those the system uses; types follow one rule:
// text TEXT (widths are checked by the windows), whole numbers INTEGER, money INTEGER ten-thousandths,
// rates REAL, dates ISO text, yes/no INTEGER 0/1. Keys, codes, references and names compare without
// regard to case (COLLATE NOCASE), as the older engine did. The DDL is plain SQL apart from
// COLLATE NOCASE and AUTOINCREMENT.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace datafiles {

enum class FileKind {
    Main,    // TolLaw.db and every earlier-year file
    Archive, // TArchive.db
    Update   // Version.dat
};

// One table: its CREATE TABLE statement first, then its indexes.
struct TableDdl
{
    QString name;
    QStringList statements;
};

// The kind of a file a backup holds, by its name: the archive file, or the main file or an earlier year's.
FileKind backupFileKind(const QString &name);

// Every table of a file of that kind, in the order they are created.
QVector<TableDdl> schemaOf(FileKind kind);
// The same as one list of statements, each table's CREATE TABLE before its indexes.
QStringList schemaStatements(FileKind kind);

// One table's columns, in their order.
struct TableColumns
{
    QString table;
    QStringList columns;
};

// Every table of a file of that kind with the columns its DDL gives it: what the program reads. Made
// once per process from a new file of that kind. Throws DbError.
QVector<TableColumns> schemaColumns(FileKind kind);

// The DDL of one table of the main or archive file, by name (case folded); empty name when unknown.
// For steps that have to create a table an older file lacks.
TableDdl tableDdl(const QString &table);
// The statement of that table's DDL that creates `index`; empty when there is none.
QString indexDdl(const QString &table, const QString &index);

// Makes a new file holding every table of its kind, with the single rows that a new file carries
// (main: Settings1, Counters, InvoiceDefaults). Refuses a path that exists. Throws DbError; a file
// that failed half-way is removed.
void createEmptyDataFile(const QString &path, FileKind kind);

// The 25 yes/no rights of Users, in the order the login reads them and the user records write them.
QStringList userRightColumns();

// The 36 period columns of Nominal (positions 3 to 38), which older code addressed by position.
enum class NominalPeriod {
    Actual,  // balance at the end of period n of this year: position n + 2
    Budget,  // budget of period n: position n + 14
    LastYear // last year's balance of period n: position n + 26
};
// Name of the column for period 1..12 (e.g. "Period3", "Budget3", "LastYear3"); empty when out of range.
QString periodColumn(NominalPeriod kind, int period);
// Its position in Nominal counting Code as 0; -1 when out of range.
int periodColumnPosition(NominalPeriod kind, int period);

} // namespace datafiles
