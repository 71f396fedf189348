// Upgrade steps 29 to 41: a server's one-case and folded columns from citext to plain text.
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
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

// The DDL's indexes of the table over the column.
QStringList indexesOver(const QString &table, const QString &column)
{
    const QRegularExpression onColumn(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(\\w+)\\s+ON\\s+\\w+\\s*\\([^()]*\\b%1\\b")
            .arg(column),
        QRegularExpression::CaseInsensitiveOption);
    QStringList indexes;
    for (const QString &statement : tableDdl(table).statements)
        if (onColumn.match(statement).hasMatch())
            indexes << statement;
    return indexes;
}

// The default the DDL gives the table's column, a quoted text; empty where it gives none.
QString ddlDefault(const QString &table, const QString &column)
{
    const QRegularExpression given(
        QStringLiteral(
            "\\b%1\\s+TEXT\\s+COLLATE\\s+NOCASE(?:\\s+NOT\\s+NULL)?\\s+DEFAULT\\s+('(?:[^']|'')*')")
            .arg(column),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &statement : tableDdl(table).statements)
        if (const QRegularExpressionMatch m = given.match(statement); m.hasMatch())
            return m.captured(1);
    return QString();
}

QString indexName(const QString &statement)
{
    static const QRegularExpression name(QStringLiteral("\\bINDEX\\s+(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return name.match(statement).captured(1);
}

// Each folded column of the step with the DDL's indexes on it, dropped and made again after the change, so
// that the server makes them on lower(col); all in the one unit of the group, as step 29. A table's columns
// change in one statement and an index over two of them is made again once, after both. Each table changed
// is analysed again: the column's statistics go with its type, and until lower(col) has some of its own the
// server takes a matter for a fifth of a percent of the lines and reads them all rather than by the index.
void foldColumns(platform::db::Connection &conn, int step)
{
    QStringList tables, changes, indexNames, indexes;
    for (const platform::db::OneCaseColumn &c : platform::db::foldedColumns()) {
        const QString table = QLatin1StringView(c.table);
        const QString column = QLatin1StringView(c.column);
        if (c.step != step || !conn.tableExists(table) || !stillCitext(conn, table, column))
            continue;
        if (!tables.contains(table)) {
            tables << table;
            changes << QString();
        }
        QString &change = changes[tables.indexOf(table)];
        change += (change.isEmpty() ? QString() : QStringLiteral(", ")) +
                  QStringLiteral("ALTER COLUMN %1 TYPE text").arg(column);
        // A default keeps its citext cast through the change of type: given again, as the DDL gives it.
        if (const QString given = ddlDefault(table, column); !given.isEmpty())
            change += QStringLiteral(", ALTER COLUMN %1 SET DEFAULT %2").arg(column, given);
        for (const QString &statement : indexesOver(table, column))
            if (const QString name = indexName(statement); !indexNames.contains(name, Qt::CaseInsensitive)) {
                conn.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(name));
                indexNames << name;
                indexes << statement;
            }
    }
    for (qsizetype i = 0; i < tables.size(); ++i)
        conn.execute(QStringLiteral("ALTER TABLE %1 %2").arg(tables.at(i), changes.at(i)));
    for (const QString &statement : std::as_const(indexes))
        conn.execute(statement);
    for (const QString &table : std::as_const(tables))
        conn.execute(QStringLiteral("ANALYZE %1").arg(table));
}

// Step 30 the supplier code, step 31 the nominal lines' codes and sides.
template <int kStep> void foldedTexts(FileGroup &g)
{
    if (g.repairMade(kStep))
        return;
    foldColumns(g.connection(), kStep);
    g.markRepairMade(kStep);
}

// The nominal lines' index by line made again on a server where it is still on the code alone: the day book
// takes a line's lowest code by it, in the case-blind order, unsorted.
void linesLowestCode(platform::db::Connection &conn)
{
    const QString table = QStringLiteral("NominalTrans");
    const QString index = QStringLiteral("NominalTrans_LinkCode");
    if (!conn.tableExists(table))
        return;
    for (const platform::db::IndexDefinition &d : platform::db::indexesOf(conn, table))
        if (d.name.compare(index, Qt::CaseInsensitive) == 0 &&
            d.keys.contains(QStringLiteral("<expression>")))
            return;
    for (const QString &statement : tableDdl(table).statements)
        if (indexName(statement).compare(index, Qt::CaseInsensitive) == 0) {
            conn.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(index));
            conn.execute(statement);
        }
}

// Step 32 the matter numbers, step 33 the chart's codes, step 34 the client references, step 35 the fee
// earners' codes, step 36 the suppliers' references, step 37 the users' names, step 38 the code tables'
// codes, step 39 the archive's copies of the matter numbers, step 40 the archive's client references and fee
// earners' codes, step 41 the archive's columns naming a code of a code table, and the indexes over them that
// a file made before them lacks: the unique ones that keep their tables' keys case-blind on a server (in a
// file they repeat the key), and the clients' by partner.
template <int kStep> void foldKeys(FileGroup &g)
{
    platform::db::Connection &conn = g.connection();
    if (platform::db::storeTraits(conn.filePath()).caseBlindTextIsATypeOfItsOwn) {
        foldColumns(conn, kStep);
        if constexpr (kStep == 33)
            linesLowestCode(conn);
    }
    for (const platform::db::OneCaseColumn &c : platform::db::foldedColumns()) {
        const QString table = QLatin1StringView(c.table);
        if (c.step != kStep || !conn.tableExists(table))
            continue;
        for (const QString &statement : indexesOver(table, QLatin1StringView(c.column)))
            g.createIndex(table, indexName(statement), statement);
    }
}

template <int kStep> void foldedKeys(FileGroup &g)
{
    if (g.repairMade(kStep))
        return;
    foldKeys<kStep>(g);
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
    detail::runGroup(main, detail::FailureRule::StopAtFirstFailure, foldedTexts<30>);
}

void Upgrade_Matter_Numbers(platform::db::Connection &main, const QString &)
{
    detail::runGroup(main, detail::FailureRule::StopAtFirstFailure, foldedKeys<32>);
}

void Upgrade_Nominal_Chart_Codes(platform::db::Connection &main, const QString &)
{
    detail::runGroup(main, detail::FailureRule::StopAtFirstFailure, foldedKeys<33>);
}

void Upgrade_Client_References(platform::db::Connection &main, const QString &)
{
    detail::runGroup(main, detail::FailureRule::StopAtFirstFailure, foldedKeys<34>);
}

void Upgrade_User_Names(platform::db::Connection &main, const QString &)
{
    detail::runGroup(main, detail::FailureRule::StopAtFirstFailure, foldedKeys<37>);
}

void Upgrade_Supplier_References(platform::db::Connection &main, const QString &)
{
    detail::runGroup(main, detail::FailureRule::StopAtFirstFailure, foldedKeys<36>);
}

void Upgrade_Code_Tables(platform::db::Connection &main, const QString &)
{
    detail::runGroup(main, detail::FailureRule::StopAtFirstFailure, foldedKeys<38>);
}

namespace {

// Whether every folded column of the step is plain text in the file; false when one is not there.
bool columnsPlainText(const QString &file, int step)
{
    for (const platform::db::OneCaseColumn &c : platform::db::foldedColumns())
        if (c.step == step && platform::db::columnTypeInFile(file, QLatin1StringView(c.table),
                                                             QLatin1StringView(c.column)) != u"text")
            return false;
    return true;
}

// The archive's own unit, marked in the main file once it went through: the archive holds no marks. A crash
// between the two leaves the archive done and the step unmarked; run again, it finds nothing to change. A
// missing archive is no failure: one made later is made so. Where the files share one session (a server's
// schemas) an archive that has the step's unique index, made with it or by the step's unit, is asked for it
// without opening it; for a step with no such index (null) the archive is asked whether its columns are
// plain text.
template <int kStep>
void archiveKeys(platform::db::Connection &main, const QString &dataFolder, const char *index)
{
    bool made = false;
    detail::runGroup(main, detail::FailureRule::StopAtFirstFailure,
                     [&made](FileGroup &g) { made = g.repairMade(kStep); });
    if (made)
        return;
    const QString archive = fileAt(dataFolder, kArchiveFile);
    bool done = false;
    if (platform::db::storeTraits(dataFolder).filesShareOneSession) {
        try {
            done = index != nullptr ? platform::db::indexInFile(archive, QLatin1StringView(index))
                                    : columnsPlainText(archive, kStep);
        } catch (const platform::db::DbError &) {
            // Not known: the archive is opened.
        }
    }
    if (!done &&
        !detail::runGroupOnFile(archive, true, detail::FailureRule::StopAtFirstFailure, foldKeys<kStep>))
        return;
    detail::runGroup(main, detail::FailureRule::StopAtFirstFailure, [](FileGroup &g) {
        if (!g.repairMade(kStep))
            g.markRepairMade(kStep);
    });
}

} // namespace

void Upgrade_Archive_Matter_Numbers(platform::db::Connection &main, const QString &dataFolder)
{
    archiveKeys<39>(main, dataFolder, "ArchiveMatters_Number");
}

void Upgrade_Archive_Client_References(platform::db::Connection &main, const QString &dataFolder)
{
    archiveKeys<40>(main, dataFolder, "ArchiveClients_Reference");
}

void Upgrade_Archive_Code_Texts(platform::db::Connection &main, const QString &dataFolder)
{
    archiveKeys<41>(main, dataFolder, nullptr);
}

void Upgrade_Nominal_Code_Texts(platform::db::Connection &main, const QString &)
{
    if (!platform::db::storeTraits(main.filePath()).caseBlindTextIsATypeOfItsOwn)
        return;
    detail::runGroup(main, detail::FailureRule::StopAtFirstFailure, foldedTexts<31>);
}

void Upgrade_Fee_Earner_Codes(platform::db::Connection &main, const QString &)
{
    detail::runGroup(main, detail::FailureRule::StopAtFirstFailure, foldedKeys<35>);
}

} // namespace datafiles
