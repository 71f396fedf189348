// Upgrade step 29: a server's one-case columns from citext to plain text.
#include "datafiles/UpgradeGroup.h"
#include "datafiles/UpgradeSteps.h"
#include "platform/db/Catalog.h"
#include "platform/db/DataLocation.h"
#include "platform/db/OneCaseTexts.h"

namespace datafiles {

using detail::FileGroup;

namespace {

// The columns of the table still of the case-blind type, named as the statement changing them names them.
QStringList stillCaseBlind(platform::db::Connection &conn, const char *table)
{
    QStringList columns;
    for (const platform::db::OneCaseColumn &c : platform::db::oneCaseColumns()) {
        if (qstrcmp(c.table, table) != 0)
            continue;
        for (const platform::db::ColumnDefinition &d : platform::db::columnDefinitionsOf(conn, table))
            if (d.name.compare(QLatin1StringView(c.column), Qt::CaseInsensitive) == 0 &&
                d.type.endsWith(QLatin1StringView("citext")))
                columns << QLatin1StringView(c.column);
    }
    return columns;
}

// Every table's columns in the one unit of the group, so a failure anywhere leaves them all as they were.
void oneCaseTexts(FileGroup &g)
{
    constexpr int kStep = 29;
    if (g.repairMade(kStep))
        return;
    platform::db::Connection &conn = g.connection();
    QStringList tablesDone;
    for (const platform::db::OneCaseColumn &c : platform::db::oneCaseColumns()) {
        const QString table = QLatin1StringView(c.table);
        if (tablesDone.contains(table) || !conn.tableExists(table))
            continue;
        tablesDone << table;
        QStringList changes;
        for (const QString &column : stillCaseBlind(conn, c.table))
            changes << QStringLiteral("ALTER COLUMN %1 TYPE text").arg(column);
        if (!changes.isEmpty())
            conn.execute(QStringLiteral("ALTER TABLE %1 %2").arg(table, changes.join(QStringLiteral(", "))));
    }
    g.markRepairMade(kStep);
}

} // namespace

void Upgrade_One_Case_Texts(platform::db::Connection &main, const QString &)
{
    // A file's columns are NOCASE text as they have always been; a start on one sends nothing for this step.
    if (!platform::db::storeTraits(main.filePath()).caseBlindTextIsATypeOfItsOwn)
        return;
    detail::runGroup(main, detail::FailureRule::StopAtFirstFailure, oneCaseTexts);
}

} // namespace datafiles
