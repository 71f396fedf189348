// Upgrade steps 29, 30 and 31: a server's one-case and folded columns from citext to plain text.
#include "datafiles/Schema.h"
#include "datafiles/UpgradeGroup.h"
#include "datafiles/UpgradeSteps.h"
#include "platform/db/Catalog.h"
#include "platform/db/DataLocation.h"
#include "platform/db/OneCaseTexts.h"

#include <QRegularExpression>

namespace datafiles {

using detail::FileGroup;

namespace {

// Whether the table's column is still of the case-blind type.
bool stillCitext(platform::db::Connection &conn, const QString &table, const QString &column)
{
    for (const platform::db::ColumnDefinition &d : platform::db::columnDefinitionsOf(conn, table))
        if (d.name.compare(column, Qt::CaseInsensitive) == 0)
            return d.type.endsWith(QLatin1StringView("citext"));
    return false;
}

// The one-case columns of the table still of the case-blind type, named as the statement changing them
// names them.
QStringList stillCaseBlind(platform::db::Connection &conn, const char *table)
{
    QStringList columns;
    for (const platform::db::OneCaseColumn &c : platform::db::oneCaseColumns())
        if (qstrcmp(c.table, table) == 0 &&
            stillCitext(conn, QLatin1StringView(table), QLatin1StringView(c.column)))
            columns << QLatin1StringView(c.column);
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

// The nominal lines' codes and sides, which step 31 makes plain text; step 30 the other folded columns.
bool nominalCode(const platform::db::OneCaseColumn &c)
{
    return qstrcmp(c.table, "NominalTrans") == 0;
}

// Each of the step's folded columns with the DDL's indexes on it, dropped and made again after the change,
// so that the server makes them on lower(col); all in the one unit of the group, as step 29. An index over
// two of them is made again once, after both are changed.
void foldColumns(FileGroup &g, bool nominal)
{
    platform::db::Connection &conn = g.connection();
    QStringList tables, changes, indexNames, indexes;
    for (const platform::db::OneCaseColumn &c : platform::db::foldedColumns()) {
        const QString table = QLatin1StringView(c.table);
        const QString column = QLatin1StringView(c.column);
        if (nominalCode(c) != nominal || !conn.tableExists(table) || !stillCitext(conn, table, column))
            continue;
        if (!tables.contains(table)) {
            tables << table;
            changes << QString();
        }
        QString &change = changes[tables.indexOf(table)];
        change += (change.isEmpty() ? QString() : QStringLiteral(", ")) +
                  QStringLiteral("ALTER COLUMN %1 TYPE text").arg(column);
        const QRegularExpression onColumn(
            QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(\\w+)\\s+ON\\s+\\w+\\s*\\([^()]*\\b%1\\b")
                .arg(column),
            QRegularExpression::CaseInsensitiveOption);
        for (const QString &statement : tableDdl(table).statements)
            if (const QRegularExpressionMatch m = onColumn.match(statement);
                m.hasMatch() && !indexNames.contains(m.captured(1), Qt::CaseInsensitive)) {
                conn.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(m.captured(1)));
                indexNames << m.captured(1);
                indexes << statement;
            }
    }
    for (qsizetype i = 0; i < tables.size(); ++i)
        conn.execute(QStringLiteral("ALTER TABLE %1 %2").arg(tables.at(i), changes.at(i)));
    for (const QString &statement : std::as_const(indexes))
        conn.execute(statement);
}

void foldedTexts(FileGroup &g)
{
    constexpr int kStep = 30;
    if (g.repairMade(kStep))
        return;
    foldColumns(g, false);
    g.markRepairMade(kStep);
}

void nominalCodeTexts(FileGroup &g)
{
    constexpr int kStep = 31;
    if (g.repairMade(kStep))
        return;
    foldColumns(g, true);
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

void Upgrade_Folded_Texts(platform::db::Connection &main, const QString &)
{
    if (!platform::db::storeTraits(main.filePath()).caseBlindTextIsATypeOfItsOwn)
        return;
    detail::runGroup(main, detail::FailureRule::StopAtFirstFailure, foldedTexts);
}

} // namespace datafiles

namespace datafiles {

void Upgrade_Nominal_Code_Texts(platform::db::Connection &main, const QString &)
{
    if (!platform::db::storeTraits(main.filePath()).caseBlindTextIsATypeOfItsOwn)
        return;
    detail::runGroup(main, detail::FailureRule::StopAtFirstFailure, nominalCodeTexts);
}

} // namespace datafiles
