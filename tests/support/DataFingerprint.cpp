/*
 * Turns a database's contents into sorted text lines and compares two such lists, to show whether
 * a step wrote anything. Both lists should come from the same open connection, since SQLite's
 * change count belongs to the connection.
 */
#include "support/DataFingerprint.h"

#include "platform/db/Catalog.h"

#include <QSet>

namespace testsupport {

QStringList dataFingerprint(platform::db::Connection &conn)
{
    const bool server = platform::db::namesServer(conn.filePath());
    QStringList lines;
    if (!server)
        lines << QStringLiteral("changes|") +
                     conn.scalar(QStringLiteral("SELECT total_changes()")).toString();
    for (const QString &table : platform::db::tablesOf(conn)) {
        if (isUnitMarks(table))
            continue;
        const QString quoted = QLatin1Char('"') + table + QLatin1Char('"');
        // `*` leaves out the system column xmin, so it is asked for by name.
        const QString sql = server ? QStringLiteral("SELECT CAST(xmin AS text), t.* FROM %1 t").arg(quoted)
                                   : QStringLiteral("SELECT * FROM %1").arg(quoted);
        conn.forEachRow(sql, {}, [&](const QVector<QVariant> &row) {
            QStringList cells{table};
            // Keeps NULL apart from an empty string: 7, NULL, '' ends in `7|<null>|`.
            for (const QVariant &v : row)
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            lines << cells.join(QLatin1Char('|'));
        });
    }
    // The SELECTs set no row order, so sorting makes two fingerprints comparable.
    lines.sort();
    return lines;
}

QStringList fingerprintChanges(const QStringList &before, const QStringList &after)
{
    // Sets ignore how often a line occurs; on SQLite a removed duplicate row still shows, as `-
    // changes|5` and `+ changes|6`.
    const QSet<QString> was(before.cbegin(), before.cend());
    const QSet<QString> is(after.cbegin(), after.cend());
    QStringList changes;
    for (const QString &line : before)
        if (!is.contains(line))
            changes << QStringLiteral("- ") + line;
    for (const QString &line : after)
        if (!was.contains(line))
            changes << QStringLiteral("+ ") + line;
    return changes;
}

} // namespace testsupport
