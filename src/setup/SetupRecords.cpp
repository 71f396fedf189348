/*
 * Makes sure CompanyDetails has a row, counting and inserting within the same unit; a table that
 * already has one is left as it is, its stamp included.
 */
#include "setup/SetupRecords.h"

#include "common/DataErrors.h"
#include "platform/db/TransactionGuard.h"

namespace setup {

platform::db::UnitOutcome addPracticeRowIfNone(platform::db::Connection &conn, const QDateTime &stamp)
{
    return common::runRecordUnit(conn, [&](platform::db::TransactionGuard &unit) {
        platform::db::Connection &c = unit.connection();
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM CompanyDetails")).toInt() == 0)
            c.execute(QStringLiteral("INSERT INTO CompanyDetails (TimeStamp) VALUES (?)"), {stamp});
    });
}

} // namespace setup
