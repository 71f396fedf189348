/*
 * Compares the schema of a database file with that of a fresh file made by createEmptyDataFile,
 * and words the first difference as a sentence. Each file is reduced to a FileShape, which joins
 * what the platform's catalog calls report with the tokens of the stored CREATE statements, so
 * that both structure and wording are compared. The program's own shapes are kept for the life of
 * the process and shared under a lock. Checks return an empty string for no difference and stop at
 * the first one. For a backup, every named file passes this comparison before the main file is
 * queried for its manager user.
 */
#include "datafiles/OwnSchema.h"

#include "datafiles/FileNames.h"
#include "datafiles/InitialData.h"
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <map>
#include <mutex>

namespace datafiles {

namespace {
namespace schemacheck {

using platform::db::CatalogObject;
using platform::db::ColumnDefinition;
using platform::db::Connection;
using platform::db::IndexDefinition;

// A statement as tokens: words and names folded to lower case and unquoted, literals as written,
// comments and spacing gone; so two writings of one definition compare equal.
QStringList tokensOf(const QString &sql)
{
    // One pass from left to right, in which each branch moves i past what it consumed. For
    // example, CREATE TABLE "Users" (Name TEXT) gives create, table, users, (, name, text, ).
    QStringList tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            // An unclosed block comment runs to the end of the text, so the loop still ends.
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('\'')) {
            // A doubled quote is part of the literal, so j steps over both characters: 'it''s'
            // stays one token, its quotes and case kept. Without a closing quote j reaches the
            // end, and mid() cuts the length to what is there.
            qsizetype j = i + 1;
            while (j < n &&
                   !(sql.at(j) == QLatin1Char('\'') && (j + 1 >= n || sql.at(j + 1) != QLatin1Char('\''))))
                j += sql.at(j) == QLatin1Char('\'') ? 2 : 1;
            tokens << sql.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString name;
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == close) {
                    // A doubled closing mark inside "..." or `...` stands for one such character
                    // in the name. Square brackets have no such escape, so the first ] ends the
                    // name.
                    if (close != QLatin1Char(']') && j + 1 < n && sql.at(j + 1) == close) {
                        name += close;
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += sql.at(j++);
            }
            tokens << name.toLower();
            i = j + 1;
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            // The dot keeps a number such as 1.5 whole; it also keeps a dotted name written
            // without quotes as one token.
            qsizetype j = i;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_') ||
                             sql.at(j) == QLatin1Char('$') || sql.at(j) == QLatin1Char('.')))
                ++j;
            tokens << sql.mid(i, j - i).toLower();
            i = j;
        } else {
            // Other characters are one token each, so <> becomes < and >.
            tokens << QString(c);
            ++i;
        }
    }
    return tokens;
}

// A CREATE TABLE statement in its parts: each column's definition by the column's name, the table's
// own constraints, and what follows the column list (WITHOUT ROWID, STRICT).
struct TableParts
{
    // Keyed by the folded name, each value being the whole definition joined by single spaces, the
    // name included.
    QMap<QString, QString> columns;
    QStringList constraints;
    QStringList checks; // every CHECK of the statement, in columns and table alike, sorted
    QString tail;
};

// Expects a word already folded by tokensOf, since the list is in lower case and the match is
// exact.
bool isConstraintStart(const QString &word)
{
    static const QStringList starts = {QStringLiteral("constraint"), QStringLiteral("primary"),
                                       QStringLiteral("unique"), QStringLiteral("check"),
                                       QStringLiteral("foreign")};
    return starts.contains(word);
}

// Splits the list after the first bracket at its outermost commas. CREATE TABLE T (A TEXT, B
// INTEGER DEFAULT 0, PRIMARY KEY (A)) gives the columns a as "a text" and b as "b integer default
// 0", the constraint "primary key ( a )" and an empty tail. Text without an opening bracket gives
// empty parts.
TableParts partsOf(const QString &sql)
{
    TableParts parts;
    const QStringList tokens = tokensOf(sql);
    const qsizetype open = tokens.indexOf(QStringLiteral("("));
    if (open < 0)
        return parts;
    // Counts the brackets open within the column list; the list's own bracket is not counted, so a
    // closing one at depth 0 ends the list. A comma inside a type such as DECIMAL(10,2) therefore
    // does not split the column.
    int depth = 0;
    QStringList piece;
    const auto endPiece = [&] {
        if (piece.isEmpty())
            return;
        if (isConstraintStart(piece.first()))
            parts.constraints << piece.join(QLatin1Char(' '));
        else
            parts.columns.insert(piece.first(), piece.join(QLatin1Char(' ')));
        piece.clear();
    };
    qsizetype i = open + 1;
    for (; i < tokens.size(); ++i) {
        const QString &t = tokens.at(i);
        if (t == QLatin1String("(")) {
            ++depth;
        } else if (t == QLatin1String(")")) {
            if (depth == 0)
                break;
            --depth;
        } else if (t == QLatin1String(",") && depth == 0) {
            endPiece();
            continue;
        }
        piece << t;
    }
    // The last piece is followed by the closing bracket and not by a comma, so it has to be ended
    // here.
    endPiece();
    // Sorted, so that the order in which the constraints were written does not count as a
    // difference.
    parts.constraints.sort();
    // Runs over the whole statement again, because a check inside a column's definition would
    // otherwise be found only as part of that column's text. The clause ends where its brackets
    // balance: for CHECK (A IN (1, 2)) level goes 1, 2, 1, 0, and "( a in ( 1 , 2 ) )" is kept.
    for (qsizetype c = 0; c < tokens.size(); ++c) {
        if (tokens.at(c) != QLatin1String("check"))
            continue;
        QStringList clause;
        int level = 0;
        for (qsizetype k = c + 1; k < tokens.size(); ++k) {
            clause << tokens.at(k);
            if (tokens.at(k) == QLatin1String("("))
                ++level;
            else if (tokens.at(k) == QLatin1String(")") && --level <= 0)
                break;
        }
        parts.checks << clause.join(QLatin1Char(' '));
    }
    parts.checks.sort();
    // i still stands on the bracket that closed the list, so the tail starts just after it.
    parts.tail = tokens.mid(i + 1).join(QLatin1Char(' '));
    return parts;
}

struct TableShape
{
    QString name;
    TableParts parts;
    QVector<ColumnDefinition> columns;
    QStringList foreignKeys;
};

struct FileShape
{
    // Everything the catalog returned, in its order; the maps below hold only what is compared by
    // name, so views, triggers and virtual tables are found here alone.
    QVector<CatalogObject> objects;
    QMap<QString, TableShape> tables;         // by the name folded
    QMap<QString, CatalogObject> indexes;     // by the name folded
    QMap<QString, IndexDefinition> indexDefs; // by the name folded
};

// SQLite reserves this prefix for its own objects, so no ordinary CREATE TABLE can use it.
bool isSqliteOwn(const QString &name)
{
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

// The second token tells the two apart: CREATE VIRTUAL TABLE has virtual there, CREATE TABLE has
// table. An object without a statement counts as not virtual.
bool isVirtual(const CatalogObject &object)
{
    const QStringList tokens = tokensOf(object.sql);
    return tokens.size() > 1 && tokens.at(1) == QLatin1String("virtual");
}

FileShape shapeOf(Connection &conn)
{
    FileShape shape;
    shape.objects = platform::db::catalogOf(conn);
    for (const CatalogObject &object : shape.objects) {
        if (object.type == QLatin1String("table") && !isSqliteOwn(object.name) && !isVirtual(object)) {
            TableShape table{object.name, partsOf(object.sql),
                             platform::db::columnDefinitionsOf(conn, object.name),
                             platform::db::foreignKeysOf(conn, object.name)};
            shape.tables.insert(object.name.toLower(), table);
            // Read by table, while the index statements come from the catalog; fileFault brings
            // the two together by the folded name.
            for (const IndexDefinition &index : platform::db::indexesOf(conn, object.name))
                shape.indexDefs.insert(index.name.toLower(), index);
        } else if (object.type == QLatin1String("index")) {
            shape.indexes.insert(object.name.toLower(), object);
        }
    }
    return shape;
}

// The program's own, read from a new file made by the DDL itself; once per process.
const FileShape &ownShape(FileKind kind)
{
    // Held while a shape is being made, so a second thread waits for it instead of making its own.
    // The reference returned stays valid after the lock is released, because std::map does not
    // move its entries and none is erased here.
    static std::mutex lock;
    static std::map<FileKind, FileShape> made;
    const std::lock_guard<std::mutex> hold(lock);
    auto found = made.find(kind);
    if (found == made.end()) {
        // A new folder gives a path that does not exist yet, which createEmptyDataFile insists on.
        // The folder is deleted with this object, hence the close before the block ends. When a
        // step throws, nothing is stored and the next call tries again.
        QTemporaryDir scratch;
        if (!scratch.isValid())
            throw platform::db::DbError(platform::db::ErrorCategory::FileMissing, -1,
                                        QStringLiteral("No temporary folder for the program's own schema."));
        const QString path = QDir(scratch.path()).filePath(QStringLiteral("own.db"));
        createEmptyDataFile(path, kind);
        Connection conn;
        conn.open(path);
        FileShape shape = shapeOf(conn);
        conn.close();
        found = made.emplace(kind, std::move(shape)).first;
    }
    return found->second;
}

// Leaves the name out, as the caller has paired the columns by it. Nullness of the default is
// compared besides its text, because a null QVariant and an empty string both give an empty
// toString().
bool sameColumn(const ColumnDefinition &a, const ColumnDefinition &b)
{
    return a.type.compare(b.type, Qt::CaseInsensitive) == 0 && a.notNull == b.notNull &&
           a.defaultValue.isNull() == b.defaultValue.isNull() &&
           a.defaultValue.toString() == b.defaultValue.toString() && a.keyPosition == b.keyPosition &&
           a.hidden == b.hidden;
}

// The pointer leads into the vector passed in, so it is good only while that vector lives
// unchanged; null when no column has the name.
const ColumnDefinition *columnNamed(const QVector<ColumnDefinition> &columns, const QString &name)
{
    for (const ColumnDefinition &column : columns)
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

// Goes from the particular to the general: a check inside a column would also make that column's
// text differ, so checks are compared first to get their own message. Columns are paired by name,
// so their order in the table plays no part.
QString tableFault(const TableShape &theirs, const TableShape &own)
{
    if (theirs.parts.checks != own.parts.checks)
        return QStringLiteral("its table %1 holds a check the program does not make.").arg(own.name);
    for (const QString &key : theirs.foreignKeys)
        if (!own.foreignKeys.contains(key))
            return QStringLiteral("its table %1 holds a foreign key the program does not make.")
                .arg(own.name);
    // Each key of the file is known to the program by now, so a difference that remains is
    // reported as a lacking one.
    if (theirs.foreignKeys != own.foreignKeys)
        return QStringLiteral("its table %1 lacks a foreign key the program makes.").arg(own.name);
    for (const ColumnDefinition &column : theirs.columns)
        if (!columnNamed(own.columns, column.name))
            return QStringLiteral("its table %1 has the column %2, which the program does not make.")
                .arg(own.name, column.name);
    for (const ColumnDefinition &column : own.columns) {
        const ColumnDefinition *found = columnNamed(theirs.columns, column.name);
        if (!found)
            return QStringLiteral("its table %1 has no column %2.").arg(own.name, column.name);
        const QString key = column.name.toLower();
        // The two comparisons complement each other: sameColumn looks at what the database
        // reports, the text at what is written. A column that lacks only its COLLATE NOCASE passes
        // sameColumn but differs in the text.
        if (!sameColumn(*found, column) || theirs.parts.columns.value(key) != own.parts.columns.value(key))
            return QStringLiteral("its table %1 does not define the column %2 as the program does.")
                .arg(own.name, column.name);
    }
    if (theirs.parts.constraints != own.parts.constraints || theirs.parts.tail != own.parts.tail)
        return QStringLiteral("its table %1 has constraints other than the program's.").arg(own.name);
    return {};
}

// Name and table are left to the caller, which finds the index by the one and compares the other
// itself.
bool sameIndex(const IndexDefinition &a, const IndexDefinition &b)
{
    return a.unique == b.unique && a.origin == b.origin && a.partial == b.partial && a.keys == b.keys;
}

// Looks first for what the file has too much, then for what it lacks or defines otherwise. The
// later loops walk the program's own maps, so they rely on the earlier ones to have caught
// additions.
QString fileFault(Connection &conn, FileKind kind)
{
    const FileShape theirs = shapeOf(conn);
    const FileShape &own = ownShape(kind);
    // What runs or is read in place of a table comes first, before the tables it brings along.
    for (const CatalogObject &object : theirs.objects) {
        if (object.type == QLatin1String("view"))
            return QStringLiteral("it holds the view %1.").arg(object.name);
        if (object.type == QLatin1String("trigger"))
            return QStringLiteral("it holds the trigger %1 on %2.").arg(object.name, object.table);
        if (object.type == QLatin1String("table") && isVirtual(object))
            return QStringLiteral("it holds the virtual table %1.").arg(object.name);
    }
    for (const CatalogObject &object : theirs.objects) {
        if (object.type == QLatin1String("table") && !isSqliteOwn(object.name) &&
            !own.tables.contains(object.name.toLower()))
            return QStringLiteral("it holds the table %1, which the program does not make.").arg(object.name);
        // Unlike tables, indexes get no exemption for a name that starts with sqlite_.
        if (object.type == QLatin1String("index") && !own.indexes.contains(object.name.toLower()))
            return QStringLiteral("it holds the index %1 on %2, which the program does not make.")
                .arg(object.name, object.table);
        // SQLite makes sqlite_sequence for AUTOINCREMENT and the sqlite_stat tables for ANALYZE,
        // so a file may have them where a new one does not. Other tables with the reserved prefix
        // are refused.
        if (object.type == QLatin1String("table") && isSqliteOwn(object.name) &&
            object.name.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) != 0 &&
            !object.name.startsWith(QLatin1String("sqlite_stat"), Qt::CaseInsensitive))
            return QStringLiteral("it holds the table %1, which the program does not make.").arg(object.name);
    }
    for (const TableShape &table : own.tables) {
        const auto found = theirs.tables.constFind(table.name.toLower());
        if (found == theirs.tables.constEnd())
            return QStringLiteral("it has no table %1.").arg(table.name);
        if (const QString why = tableFault(*found, table); !why.isEmpty())
            return why;
    }
    for (const CatalogObject &index : own.indexes) {
        const QString key = index.name.toLower();
        const auto found = theirs.indexes.constFind(key);
        if (found == theirs.indexes.constEnd())
            return QStringLiteral("it has no index %1 on %2.").arg(index.name, index.table);
        // An index of the right name may still sit on another table or have other keys. The
        // statements are compared as tokens, so case, quoting and spacing make no difference.
        if (found->table.compare(index.table, Qt::CaseInsensitive) != 0 ||
            !sameIndex(theirs.indexDefs.value(key), own.indexDefs.value(key)) ||
            tokensOf(found->sql) != tokensOf(index.sql))
            return QStringLiteral("its index %1 on %2 is not made as the program makes it.")
                .arg(index.name, index.table);
    }
    return {};
}

// The program's own errors carry their text as a QString; what() of others is bytes, read here in
// the local encoding.
QString reasonOf(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const platform::runtime::Error *>(&e))
        return own->description();
    return QString::fromLocal8Bit(e.what());
}

} // namespace schemacheck
} // namespace

QStringList sqlTokens(const QString &sql)
{
    return schemacheck::tokensOf(sql);
}

// Failures while opening or comparing come back as a sentence too, so the caller need only test
// for an empty string.
QString ownSchemaFault(const QString &path, FileKind kind)
{
    using namespace schemacheck;
    const QString name = QFileInfo(path).fileName();
    try {
        Connection conn;
        conn.open(path);
        const QString why = fileFault(conn, kind);
        conn.close();
        if (!why.isEmpty())
            return QStringLiteral("%1 is not a data file of this system: %2").arg(name, why);
    } catch (const std::exception &e) {
        return QStringLiteral("%1 cannot be read: %2").arg(name, reasonOf(e));
    }
    return {};
}

// Stops at the first file with a fault, in the order of the names; an empty list gives an empty
// result.
QString backupFilesFault(const QString &folder, const QStringList &names)
{
    using namespace schemacheck;
    const QString in = QDir(folder).absolutePath() + QLatin1Char('/');
    for (const QString &name : names) {
        const bool archive = name.compare(kArchiveFile, Qt::CaseInsensitive) == 0;
        if (const QString why = ownSchemaFault(in + name, archive ? FileKind::Archive : FileKind::Main);
            !why.isEmpty())
            return why;
    }
    // Without the manager nobody could log in to set up the users again.
    for (const QString &name : names) {
        // Only the main file is asked for the manager, not the copies of earlier years. All
        // schemas have been compared by now, so no view stands in for Users in this query.
        if (name.compare(kMainFile, Qt::CaseInsensitive) != 0)
            continue;
        try {
            Connection conn;
            conn.open(in + name);
            // The query selects a constant, so a valid result says only that a row matched,
            // whatever its fields hold.
            const bool manager =
                conn.scalar(QStringLiteral(
                                "SELECT 1 FROM Users WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE"),
                            {kManagerUser})
                    .isValid();
            conn.close();
            if (!manager)
                return QStringLiteral("%1 has no %2 user: nobody could log in to the restored data.")
                    .arg(name, kManagerUser);
        } catch (const std::exception &e) {
            return QStringLiteral("%1 cannot be read: %2").arg(name, reasonOf(e));
        }
    }
    return {};
}

} // namespace datafiles
