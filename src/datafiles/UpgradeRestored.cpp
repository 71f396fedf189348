// The additions a restore makes to a main file of the oldest generations.
#include "datafiles/Schema.h"
#include "datafiles/UpgradeGroup.h"
#include "datafiles/UpgradeSteps.h"

#include <optional>

namespace datafiles {

using detail::FailureRule;
using detail::FileGroup;

namespace {

// The table as a new file has it, indexes too.
void createWhole(FileGroup &g, const QString &name)
{
    const TableDdl table = tableDdl(name);
    // A false return ends the work here, so a table that was not made by this call gets none of
    // the index statements below.
    if (!g.createTable(table.name, table.statements.at(0)))
        return;
    // Statement 0 makes the table, so the indexes start at 1; a table with a single statement
    // skips the loop.
    for (qsizetype i = 1; i < table.statements.size(); ++i)
        g.connection().execute(table.statements.at(i));
}

} // namespace

void Upgrade_Restored_File(platform::db::Connection &main)
{
    // A caller's open transaction is joined, and its commit or rollback stays with the caller.
    const bool ownUnit = !main.inTransaction();
    std::optional<platform::db::TransactionGuard> unit;
    if (ownUnit)
        unit.emplace(main);
    FileGroup g(main, FailureRule::EachStatement);
    g.addColumn(QStringLiteral("Batch_Details"), QStringLiteral("SuppCode TEXT COLLATE NOCASE"));
    // Upgrade_Supplier_Code_Index passes over a MatterTrans without SuppCode, so its index can be
    // made only once this column is there.
    g.addColumn(QStringLiteral("MatterTrans"), QStringLiteral("SuppCode TEXT COLLATE NOCASE"));
    g.addColumn(QStringLiteral("Transactions"), QStringLiteral("Edited INTEGER DEFAULT 0"));
    createWhole(g, QStringLiteral("InvoiceDefaults"));
    createWhole(g, QStringLiteral("InvoiceHeader"));
    createWhole(g, QStringLiteral("InvoiceDetail"));
    // Asks for a row, not whether the table is new, so an existing but empty table gets the
    // default row too, and a second run adds none.
    if (!main.scalar(QStringLiteral("SELECT 1 FROM InvoiceDefaults LIMIT 1")).isValid())
        main.execute(QStringLiteral("INSERT INTO InvoiceDefaults (Header, Footer, OutlayTot, HeadedPaper, "
                                    "DepthHead, CNHeader, CNFooter) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {QStringLiteral("***** Invoice *****"), QStringLiteral(""), false, false, 0,
                      QStringLiteral("***** Credit Note *****"), QStringLiteral("")});
    createWhole(g, QStringLiteral("Messages"));
    g.addColumn(QStringLiteral("Users"), QStringLiteral("NumMessages INTEGER"));
    g.addColumn(QStringLiteral("SystemSettings"), QStringLiteral("OBalDate TEXT"));
    g.addColumn(QStringLiteral("SystemSettings"), QStringLiteral("ChequeType INTEGER"));
    // An exception before this point leaves the unit uncommitted, and its guard undoes every
    // addition together.
    if (unit)
        unit->commit();
}

} // namespace datafiles
