// The program's own names of a file kind, from its DDL, handed to the server's openings.
#include "platform/db/OwnNames.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "datafiles/OwnSchema.h"
#include "platform/db/OneCaseTexts.h"

#include <QRegularExpression>

#include <map>
#include <mutex>

namespace datafiles {

namespace {

using namespace platform::db;

// The names inside the parentheses that open at `open`; `open` is left past the closing one.
QStringList namesInParentheses(const QStringList &tokens, qsizetype &open)
{
    QStringList names;
    if (open >= tokens.size() || tokens.at(open) != QLatin1String("("))
        return names;
    for (++open; open < tokens.size() && tokens.at(open) != QLatin1String(")"); ++open)
        if (tokens.at(open) != QLatin1String(","))
            names << tokens.at(open);
    ++open;
    return names;
}

// One column's definition or one of the table's constraints, as the keys it makes.
void addPiece(QSet<QString> &keys, const QString &table, QStringList piece)
{
    if (piece.size() > 1 && piece.first() == QLatin1String("constraint"))
        piece = piece.mid(2);
    if (piece.isEmpty())
        return;
    const QString &first = piece.first();
    qsizetype at = 0;
    if (first == QLatin1String("primary")) {
        at = 2;
        keys.insert(ownPrimaryKeyKey(table, namesInParentheses(piece, at)));
    } else if (first == QLatin1String("unique")) {
        at = 1;
        keys.insert(ownUniqueKey(table, namesInParentheses(piece, at)));
    } else if (first == QLatin1String("foreign")) {
        at = 2;
        const QStringList columns = namesInParentheses(piece, at);
        if (at + 1 < piece.size())
            keys.insert(ownForeignKeyKey(table, columns, piece.at(at + 1)));
    } else if (first != QLatin1String("check")) {
        keys.insert(ownColumnKey(table, first));
        for (qsizetype i = 1; i < piece.size(); ++i) {
            if (piece.at(i) == QLatin1String("primary"))
                keys.insert(ownPrimaryKeyKey(table, {first}));
            else if (piece.at(i) == QLatin1String("unique"))
                keys.insert(ownUniqueKey(table, {first}));
            else if (piece.at(i) == QLatin1String("references") && i + 1 < piece.size())
                keys.insert(ownForeignKeyKey(table, {first}, piece.at(i + 1)));
        }
    }
}

void addTable(QSet<QString> &keys, const QStringList &tokens)
{
    qsizetype open = tokens.indexOf(QStringLiteral("("));
    if (open < 1)
        return;
    const QString table = tokens.at(open - 1);
    keys.insert(ownTableKey(table));
    int depth = 0;
    QStringList piece;
    for (qsizetype i = open + 1; i < tokens.size(); ++i) {
        const QString &t = tokens.at(i);
        if (t == QLatin1String("(")) {
            ++depth;
        } else if (t == QLatin1String(")")) {
            if (depth-- == 0)
                break;
        } else if (t == QLatin1String(",") && depth == 0) {
            addPiece(keys, table, piece);
            piece.clear();
            continue;
        }
        piece << t;
    }
    addPiece(keys, table, piece);
}

void addIndex(QSet<QString> &keys, const QStringList &tokens)
{
    const qsizetype on = tokens.indexOf(QStringLiteral("on"));
    if (on < 1 || on + 1 >= tokens.size())
        return;
    keys.insert(ownIndexKey(tokens.at(on + 1), tokens.at(on - 1), tokens.at(1) == QLatin1String("unique")));
}

// What older versions made that the upgrade steps drop in favour of wider ones; a practice not yet upgraded
// holds them.
QStringList formerStatements(FileKind kind)
{
    if (kind != FileKind::Main)
        return {};
    return {QStringLiteral("CREATE INDEX NominalTrans_Link ON NominalTrans (TransLink, SubLink)"),
            QStringLiteral("CREATE INDEX Matter ON InvoiceHeader (Matter, BillNumber, DocType)"),
            QStringLiteral("CREATE INDEX TimeTrans_FeeEarner ON TimeTrans (FeeEarner)")};
}

bool isOneCaseTable(const QString &table)
{
    for (const OneCaseColumn &c : oneCaseColumns())
        if (table.compare(QLatin1StringView(c.table), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QSet<QString> namesOf(FileKind kind)
{
    QSet<QString> keys;
    for (const QString &sql : ownStatements(kind)) {
        const QStringList tokens = sqlTokens(sql);
        if (tokens.size() < 3 || tokens.first() != QLatin1String("create"))
            continue;
        if (tokens.at(1) == QLatin1String("table"))
            addTable(keys, tokens);
        else if (tokens.contains(QStringLiteral("index")))
            addIndex(keys, tokens);
    }
    return keys;
}

} // namespace

QStringList ownStatements(FileKind kind)
{
    return schemaStatements(kind) + formerStatements(kind);
}

namespace {

// A server made the one-case columns citext before step 29 (the folded ones before their own step), with the
// indexes over them, and an earlier year closed before it keeps them so: the tables that hold one, and their
// indexes, in those words.
QStringList caseBlindBeforeStep29(FileKind kind)
{
    QStringList made;
    for (const QString &sql : ownStatements(kind)) {
        const QStringList tokens = sqlTokens(sql);
        if (tokens.size() < 3 || tokens.first() != QLatin1String("create"))
            continue;
        const qsizetype name = tokens.at(1) == QLatin1String("table")
                                   ? tokens.indexOf(QStringLiteral("(")) - 1
                                   : tokens.indexOf(QStringLiteral("on")) + 1;
        if (name < 1 || name >= tokens.size())
            continue;
        QString before = sql;
        for (const OneCaseColumn &c : oneCaseColumns())
            if (tokens.at(name).compare(QLatin1StringView(c.table), Qt::CaseInsensitive) == 0)
                before.replace(QRegularExpression(QStringLiteral("\\b%1\\s+TEXT\\s+COLLATE\\s+NOCASE\\b")
                                                      .arg(QLatin1StringView(c.column)),
                                                  QRegularExpression::CaseInsensitiveOption),
                               QStringLiteral("%1 citext").arg(QLatin1StringView(c.column)));
        // And the folded ones before their step, indexed on the column itself: such an index written as the
        // server gives it back, which the dialect does not make on lower(col).
        for (const OneCaseColumn &c : foldedColumns()) {
            if (tokens.at(name).compare(QLatin1StringView(c.table), Qt::CaseInsensitive) != 0)
                continue;
            if (tokens.at(1) == QLatin1String("table"))
                before.replace(QRegularExpression(QStringLiteral("\\b%1\\s+TEXT\\s+COLLATE\\s+NOCASE\\b")
                                                      .arg(QLatin1StringView(c.column)),
                                                  QRegularExpression::CaseInsensitiveOption),
                               QStringLiteral("%1 citext").arg(QLatin1StringView(c.column)));
            else if (tokens.contains(QString::fromLatin1(c.column).toLower()))
                before.replace(QRegularExpression(QStringLiteral("\\bON\\s+(\\w+)\\s*\\("),
                                                  QRegularExpression::CaseInsensitiveOption),
                               QStringLiteral("ON \\1 USING btree ("));
        }
        if (before != sql || (tokens.at(1) != QLatin1String("table") && isOneCaseTable(tokens.at(name))))
            made << before;
    }
    return made;
}

} // namespace

QStringList upgradedStatements(FileKind kind)
{
    // The archive's matter numbers as a server made them before step 39.
    if (kind == FileKind::Archive)
        return caseBlindBeforeStep29(kind);
    if (kind != FileKind::Main)
        return {};
    // An earlier year's file gets the nominal status without the main file's default: given in the chart's
    // table as it was before step 33, where there is one, as a pass makes each table once.
    static const QRegularExpression statusDefault(
        QStringLiteral("\\bStatus\\s+TEXT\\s+COLLATE\\s+NOCASE\\s+DEFAULT\\s+'O'"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList made = caseBlindBeforeStep29(kind);
    bool nominal = false;
    for (QString &sql : made) {
        const QStringList tokens = sqlTokens(sql);
        if (tokens.size() > 2 && tokens.at(1) == QLatin1String("table") &&
            tokens.at(2) == QLatin1String("nominal")) {
            sql.replace(statusDefault, QStringLiteral("Status TEXT COLLATE NOCASE"));
            nominal = true;
        }
    }
    if (!nominal)
        made.prepend(QStringLiteral("CREATE TABLE Nominal (Status TEXT COLLATE NOCASE)"));
    return made;
}

QStringList beforeStep33Statements(FileKind kind)
{
    if (kind != FileKind::Main)
        return {};
    QStringList made;
    for (const TableDdl &table : schemaOf(kind)) {
        QStringList indexes;
        for (const QString &sql : table.statements) {
            const QStringList tokens = sqlTokens(sql);
            const qsizetype name = tokens.indexOf(QStringLiteral("index")) + 1;
            if (name > 0 && name < tokens.size() && platform::db::foldedAndKeptFurtherIn(tokens.at(name)))
                // As the server gives it back, which the dialect leaves as it is.
                indexes << QString(sql).replace(QRegularExpression(QStringLiteral("\\bON\\s+(\\w+)\\s*\\("),
                                                                   QRegularExpression::CaseInsensitiveOption),
                                                QStringLiteral("ON \\1 USING btree ("));
        }
        if (!indexes.isEmpty())
            made << table.statements.first() << indexes;
    }
    return made;
}

QSet<QString> ownNames(FileKind kind)
{
    static std::mutex lock;
    static std::map<FileKind, QSet<QString>> made;
    const std::lock_guard hold(lock);
    auto found = made.find(kind);
    if (found == made.end())
        found = made.emplace(kind, namesOf(kind)).first;
    return found->second;
}

} // namespace datafiles
