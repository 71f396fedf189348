// The SQLite part of copying data files out whole and replacing them whole.
#include "platform/db/ContentEngines.h"
#include "platform/db/LiveFile.h"
#include "platform/files/FileOps.h"

namespace platform::db::sqlitecontent {

void exportFiles(const QVector<SnapshotFile> &files)
{
    for (const SnapshotFile &file : files) {
        Connection conn;
        conn.open(file.source);
        // Made first so the copy has the rights a file of ours gets; VACUUM INTO fills an empty file.
        platform::files::makeEmptyFile(file.target);
        conn.execute(QStringLiteral("VACUUM INTO ?"), {file.target});
        conn.close();
    }
}

void replaceFiles(const QVector<ReplacementFile> &files)
{
    if (files.isEmpty())
        return;
    Connection conn;
    conn.open(files.first().target);
    QStringList targets{QStringLiteral("main")};
    QStringList sources;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (i > 0) {
            targets << QStringLiteral("target") + QChar(char16_t(u'a' + i));
            conn.attach(files.at(i).target, targets.last());
        }
        sources << QStringLiteral("source") + QChar(char16_t(u'a' + i));
        conn.attach(files.at(i).source, sources.last());
    }
    // One unit over several files commits them all or none only in the rollback journal.
    conn.holdExclusively(conn.lockDelayMs() * openSettings().lockRetries);
    conn.useRollbackJournal();
    conn.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    conn.beginImmediate();
    try {
        for (qsizetype i = 0; i < files.size(); ++i)
            replaceContent(conn, sources.at(i), targets.at(i));
        conn.commit();
    } catch (...) {
        try {
            conn.rollback();
        } catch (const DbError &) {
            // Rolled back from the journals when the files are next opened.
        }
        throw;
    }
    conn.useFolderJournal();
    conn.close();
}

QStringList tablesInMadeOrder(Connection &file)
{
    QStringList tables;
    file.forEachRow(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                   "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"),
                    {}, [&](const QVector<QVariant> &row) { tables << row.at(0).toString(); });
    return tables;
}

QHash<QString, qint64> countersOf(Connection &file)
{
    QHash<QString, qint64> counters;
    if (!file.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")).isValid())
        return counters;
    file.forEachRow(QStringLiteral("SELECT name, seq FROM sqlite_sequence"), {},
                    [&](const QVector<QVariant> &row) {
                        counters.insert(row.at(0).toString().toLower(), row.at(1).toLongLong());
                    });
    return counters;
}

void raiseCounter(Connection &file, const QString &table, qint64 value)
{
    // Only a key made with AUTOINCREMENT keeps a counter; SQLite numbers the others past the highest.
    if (!file.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE "
                                    "NOCASE AND sql LIKE '%AUTOINCREMENT%'"),
                     {table})
             .isValid())
        return;
    if (file.execute(
            QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ? COLLATE NOCASE"),
            {value, table}) == 0)
        file.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {table, value});
}

} // namespace platform::db::sqlitecontent
