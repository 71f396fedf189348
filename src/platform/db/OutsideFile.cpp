/*
 * Takes one value out of a database file from outside, and turns a file of the program's own into
 * one that stands alone. The reading refuses in stages: the names asked for, the file, its schema,
 * then the column, so the final SELECT leans on what the earlier checks let through. One deadline,
 * watched by SQLite's progress handler, runs across all its statements. A refusal comes back as a
 * value with its reason, while leaveAsOneFile throws.
 */
#include "platform/db/OutsideFile.h"

#include "platform/db/DbError.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <sqlite3.h>

namespace platform::db {

namespace {

constexpr int kStepsPerCheck = 1000;
constexpr int kMaxSchemaObjects = 1000;

struct Bound
{
    QDeadlineTimer deadline;
    bool passed = false;
};

// A non-zero return makes SQLite interrupt the running statement. The outcome stays in `passed`,
// so that the caller, who sees only a failed call, can tell slowness from a bad file.
int checkBound(void *data)
{
    auto *bound = static_cast<Bound *>(data);
    if (bound->deadline.hasExpired())
        bound->passed = true;
    return bound->passed ? 1 : 0;
}

// A failed sqlite3_open_v2 can still hand back a handle that must be closed, which the destructor
// does on every way out; closing null does nothing.
struct Database
{
    sqlite3 *handle = nullptr;
    ~Database() { sqlite3_close_v2(handle); }
};

struct Statement
{
    sqlite3_stmt *handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

// The names are later put between double quotes in the SELECT, so a quote must not get through. A
// leading digit is refused too: "T1" passes, "1T" does not.
bool isOwnName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    return plain.match(name).hasMatch();
}

// The text is fetched before its length, because fetching it may convert the value to UTF-8 and
// change the byte count. SQL NULL gives a null QString.
QString text(sqlite3_stmt *statement, int column)
{
    const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return chars ? QString::fromUtf8(chars, sqlite3_column_bytes(statement, column)) : QString();
}

OutsideValue refused(const QString &why)
{
    OutsideValue result;
    result.why = why;
    return result;
}

} // namespace

OutsideValue readFirstValue(const QString &filePath, const QString &table, const QString &column,
                            std::chrono::milliseconds bound)
{
    if (!isOwnName(table) || !isOwnName(column))
        return refused(QStringLiteral("not a plain table and column name"));
    if (!QFileInfo(filePath).isFile())
        return refused(QStringLiteral("no such file"));

    Database db;
    // Immutable: no journal or WAL beside it is looked for, and nothing is ever written to it.
    const QByteArray uri =
        QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()).toString(QUrl::FullyEncoded).toUtf8() +
        "?immutable=1";
    if (sqlite3_open_v2(uri.constData(), &db.handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK)
        return refused(QStringLiteral("cannot be opened"));
    sqlite3_db_config(db.handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db.handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_limit(db.handle, SQLITE_LIMIT_LENGTH, 1 << 20);
    sqlite3_limit(db.handle, SQLITE_LIMIT_ATTACHED, 0);
    // The clock starts once and covers the statements below together, not each by itself.
    Bound limit{QDeadlineTimer(bound)};
    sqlite3_progress_handler(db.handle, kStepsPerCheck, &checkBound, &limit);

    auto prepare = [&](const QString &sql, Statement &statement) {
        return sqlite3_prepare_v2(db.handle, sql.toUtf8().constData(), -1, &statement.handle, nullptr) ==
               SQLITE_OK;
    };
    auto slow = [&] { return refused(QStringLiteral("took longer than %1 ms to read").arg(bound.count())); };

    // Preparing the first statement reads the whole schema: a file that is no database fails here.
    Statement schema;
    if (!prepare(QStringLiteral("SELECT type, name, sql FROM sqlite_master"), schema))
        return limit.passed ? slow() : refused(QStringLiteral("is no database"));
    bool found = false;
    int objects = 0;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(schema.handle)) == SQLITE_ROW) {
        if (++objects > kMaxSchemaObjects)
            return refused(QStringLiteral("holds too many schema objects"));
        const QString type = text(schema.handle, 0);
        const QString name = text(schema.handle, 1);
        const QString sql = text(schema.handle, 2).simplified();
        if (type != QLatin1String("table") && type != QLatin1String("index"))
            return refused(QStringLiteral("holds a %1 (%2)").arg(type, name));
        if (type == QLatin1String("table") &&
            sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
            return refused(QStringLiteral("holds a virtual table (%1)").arg(name));
        // The loop goes on after the table is found, since a trigger or view further down must
        // still refuse the file.
        if (type == QLatin1String("table") && name.compare(table, Qt::CaseInsensitive) == 0)
            found = true;
    }
    if (step != SQLITE_DONE)
        return limit.passed ? slow() : refused(QStringLiteral("has a schema that cannot be read"));
    if (!found)
        return refused(QStringLiteral("has no table %1").arg(table));

    // A plain stored column: a generated one is an expression of the file's own.
    Statement info;
    // `hidden` is 0 for an ordinary column and non-zero for a hidden or generated one. The check
    // also matters because SQLite may take a double-quoted name that matches no column as a string
    // literal, and the SELECT below would then return the column's name as its value.
    if (!prepare(QStringLiteral("SELECT hidden FROM pragma_table_xinfo(?1) WHERE name = ?2 COLLATE NOCASE"),
                 info))
        return refused(QStringLiteral("has a table %1 that cannot be read").arg(table));
    const QByteArray tableName = table.toUtf8();
    const QByteArray columnName = column.toUtf8();
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so both byte arrays must live
    // until the statement has been stepped.
    sqlite3_bind_text(info.handle, 1, tableName.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(info.handle, 2, columnName.constData(), -1, SQLITE_STATIC);
    if (sqlite3_step(info.handle) != SQLITE_ROW || sqlite3_column_int(info.handle, 0) != 0)
        return refused(QStringLiteral("has no plain column %1.%2").arg(table, column));

    Statement read;
    if (!prepare(QStringLiteral("SELECT \"%1\" FROM \"%2\" LIMIT 1").arg(column, table), read))
        return refused(QStringLiteral("has a table %1 that cannot be read").arg(table));
    step = sqlite3_step(read.handle);
    OutsideValue result;
    if (step == SQLITE_DONE) {
        result.outcome = OutsideValue::Outcome::NoRow;
        return result;
    }
    if (step != SQLITE_ROW)
        return limit.passed ? slow()
                            : refused(QStringLiteral("has a table %1 that cannot be read").arg(table));
    result.outcome = OutsideValue::Outcome::Read;
    // The type comes from the value as stored, not from the column's declaration: SQLite lets rows
    // of one column differ, so a caller may get a number or text from the same column.
    switch (sqlite3_column_type(read.handle, 0)) {
    case SQLITE_INTEGER:
        result.value = QVariant(static_cast<qlonglong>(sqlite3_column_int64(read.handle, 0)));
        break;
    case SQLITE_FLOAT:
        result.value = QVariant(sqlite3_column_double(read.handle, 0));
        break;
    case SQLITE_TEXT:
        result.value = QVariant(text(read.handle, 0));
        break;
    case SQLITE_BLOB:
        result.value = QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(read.handle, 0)),
                                           sqlite3_column_bytes(read.handle, 0)));
        break;
    default:
        result.value = QVariant(QMetaType::fromType<qlonglong>());
        break;
    }
    return result;
}

void leaveAsOneFile(const QString &filePath)
{
    Database db;
    const auto failed = [&filePath](const QString &why) {
        return DbError(ErrorCategory::Other, -1,
                       QStringLiteral("The file %1 could not be left as one file: %2.").arg(filePath, why));
    };
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database.
    if (sqlite3_open_v2(QFile::encodeName(filePath).constData(), &db.handle, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK)
        throw failed(QStringLiteral("it cannot be opened"));
    Statement statement;
    if (sqlite3_prepare_v2(db.handle, "PRAGMA journal_mode = DELETE", -1, &statement.handle, nullptr) !=
        SQLITE_OK)
        throw failed(QString::fromUtf8(sqlite3_errmsg(db.handle)));
    const bool set =
        sqlite3_step(statement.handle) == SQLITE_ROW &&
        qstricmp(reinterpret_cast<const char *>(sqlite3_column_text(statement.handle, 0)), "delete") == 0;
    if (!set)
        throw failed(QString::fromUtf8(sqlite3_errmsg(db.handle)));
}

} // namespace platform::db
