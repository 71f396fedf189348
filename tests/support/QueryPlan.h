// What SQLite's planner makes of a statement, for the tests that hold a read to its indexes.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>

namespace testsupport {

// The plan's steps, joined by " | ".
inline QString queryPlan(platform::db::Connection &conn, const QString &sql,
                         const platform::db::Params &params)
{
    QStringList steps;
    for (platform::db::Recordset rs = conn.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
         !rs.eof(); rs.moveNext())
        steps << rs.text(QStringLiteral("detail"));
    return steps.join(QStringLiteral(" | "));
}

} // namespace testsupport
