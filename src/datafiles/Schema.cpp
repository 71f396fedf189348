// Putting the schema together, and making an empty data file from it.
#include "datafiles/Schema.h"

#include "datafiles/FileNames.h"
#include "datafiles/SchemaAreas.h"
#include "platform/db/Database.h"
#include "platform/files/FileOps.h"

namespace datafiles {

using namespace platform::db::units;
using platform::db::DbError;
using platform::db::ErrorCategory;

FileKind backupFileKind(const QString &name)
{
    return name == kArchiveFile ? FileKind::Archive : FileKind::Main;
}

// Puts the list together anew on each call. The order of the areas is the order in which a new
// file gets its tables.
QVector<TableDdl> schemaOf(FileKind kind)
{
    switch (kind) {
    case FileKind::Main:
        return detail::postingTables() + detail::clientTables() + detail::nominalTables() +
               detail::settingsTables();
    case FileKind::Archive:
        return detail::archiveTables();
    case FileKind::Update:
        return detail::updateFileTables();
    }
    return {};
}

// Keeps each table's statements in sequence, because a CREATE INDEX fails when its table does not
// exist yet.
QStringList schemaStatements(FileKind kind)
{
    QStringList statements;
    for (const TableDdl &table : schemaOf(kind))
        statements << table.statements;
    return statements;
}

TableDdl tableDdl(const QString &table)
{
    // The main file's tables are searched first, so a name found in both would give the main
    // file's DDL. The update file's table is not searched.
    for (FileKind kind : {FileKind::Main, FileKind::Archive})
        for (const TableDdl &t : schemaOf(kind))
            if (t.name.compare(table, Qt::CaseInsensitive) == 0)
                return t;
    return {};
}

QString indexDdl(const QString &table, const QString &index)
{
    for (const QString &sql : tableDdl(table).statements)
        if (sql.contains(QLatin1Char(' ') + index + QLatin1Char(' ')))
            return sql;
    return {};
}

namespace {

// The single rows that the windows expect a new file to hold already.
void addSingleRows(Connection &conn)
{
    conn.execute(
        QStringLiteral("INSERT INTO Settings1 (ChequeLedger, ExChequeRef, CheckMonth, Version, CostsVat, "
                       "SupplierVat, DefaultClient, CreateInvoice) VALUES (0, 0, 1, 0, 1, 1, '', 0)"));
    conn.execute(QStringLiteral("INSERT INTO Counters (InvoiceNumber, BankRecLink) VALUES (0, 1)"));
    conn.execute(
        QStringLiteral("INSERT INTO InvoiceDefaults (Header, Footer, OutlayTot, SepOutlay, HeadedPaper, "
                       "DepthHead, CNHeader, CNFooter) VALUES (?, '', 0, 0, 0, 0, ?, '')"),
        {QStringLiteral("***** Invoice *****"), QStringLiteral("***** Credit Note *****")});
}

} // namespace

void createEmptyDataFile(const QString &path, FileKind kind)
{
    // Stands before the try block, so that the clean-up below can never remove a file that was
    // there before the call.
    if (platform::db::dataFileExists(path))
        throw DbError(ErrorCategory::Other, -1, QStringLiteral("The file %1 exists already.").arg(path));
    try {
        // A data file, wherever the data folder is still to be chosen: the office's accounts share it.
        if (platform::db::dataKeptInFolder(path))
            platform::files::makeEmptyFile(path, platform::files::Access::Office);
        Connection conn;
        conn.open(path, true);
        // Tables and first rows are one transaction, committed only when the last statement has
        // succeeded.
        TransactionGuard unit(conn);
        for (const QString &sql : schemaStatements(kind))
            conn.execute(sql);
        if (kind == FileKind::Main)
            addSingleRows(conn);
        unit.commit();
    } catch (const DbError &) {
        // conn and unit went out of scope with the try block, so they are gone before the file is
        // removed. A DbError from the removal is caught within, and the throw below passes on the
        // first one.
        try {
            platform::db::removeDataFile(path);
        } catch (const DbError &) {
            // What made it fail is what the caller needs to hear.
        }
        throw;
    }
}

QString periodColumn(NominalPeriod kind, int period)
{
    // Without this test a period of 13 would give a name such as Period13, which is none of the
    // twelve.
    if (period < 1 || period > 12)
        return {};
    switch (kind) {
    case NominalPeriod::Actual:
        return QStringLiteral("Period%1").arg(period);
    case NominalPeriod::Budget:
        return QStringLiteral("Budget%1").arg(period);
    case NominalPeriod::LastYear:
        return QStringLiteral("LastYear%1").arg(period);
    }
    return {};
}

// The three kinds lie one after another, twelve columns each: Actual takes positions 3 to 14,
// Budget 15 to 26 and LastYear 27 to 38. Budget of period 3 is thus 17.
int periodColumnPosition(NominalPeriod kind, int period)
{
    // Tested first because a period out of range would land in the next block: Actual 13 would
    // give 15, the position of Budget1.
    if (period < 1 || period > 12)
        return -1;
    switch (kind) {
    case NominalPeriod::Actual:
        return period + 2;
    case NominalPeriod::Budget:
        return period + 14;
    case NominalPeriod::LastYear:
        return period + 26;
    }
    return -1;
}

} // namespace datafiles
