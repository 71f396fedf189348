/*
 * Adds, changes and deletes records that are known by a code, each call as one unit on the
 * caller's connection. saveCode and saveFeeEarner only supply statements, values and a message;
 * saveCodedRow runs them. Changes and deletes match the code without regard to case.
 */
#include "settings/CodeRecords.h"

#include "common/DataErrors.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionGuard.h"

namespace settings {

using namespace platform::db::units;

namespace {

// Both statements take the same values, the code last.
CodeSave saveCodedRow(Connection &conn, bool adding, const QString &insertSql, const QString &updateSql,
                      const Params &values, const QString &duplicateMessage)
{
    // An update that touches no row sets vanished while the outcome can still be Committed, so
    // callers need saved(), which tests both.
    CodeSave result;
    result.outcome = common::DataUpdate(conn, common::recordLockedQuestion(), duplicateMessage)
                         .run([&](platform::db::TransactionGuard &unit) {
                             Connection &c = unit.connection();
                             // Set afresh on each run, so nothing lingers if the unit is run
                             // again.
                             result.vanished = false;
                             if (adding)
                                 c.execute(insertSql, values);
                             else
                                 result.vanished = c.execute(updateSql, values) == 0;
                         });
    return result;
}

} // namespace

// The table name is put into the text because a placeholder cannot stand for one; the values are
// bound. A change never alters the code itself.
CodeSave saveCode(Connection &conn, const QString &table, bool adding, const QString &code,
                  const QString &description)
{
    return saveCodedRow(
        conn, adding, QStringLiteral("INSERT INTO %1 (Description, Code) VALUES (?, ?)").arg(table),
        QStringLiteral("UPDATE %1 SET Description = ? WHERE Code COLLATE NOCASE = ? COLLATE NOCASE")
            .arg(table),
        {description, code}, QStringLiteral("This code is already in use.  Record will not be updated."));
}

// A new column must go into both statements and into the values at the same place, ahead of the
// code.
CodeSave saveFeeEarner(Connection &conn, bool adding, const FeeEarnerFields &f)
{
    return saveCodedRow(
        conn, adding,
        QStringLiteral("INSERT INTO FeeEarners (Description, Dept, Grade, Cost, Charge, Multi1, "
                       "Multi2, Multi3, Multi4, Code) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        QStringLiteral(
            "UPDATE FeeEarners SET Description = ?, Dept = ?, Grade = ?, Cost = ?, "
            "Charge = ?, Multi1 = ?, Multi2 = ?, Multi3 = ?, Multi4 = ? WHERE Code COLLATE NOCASE = ? "
            "COLLATE NOCASE"),
        {f.description, f.dept, f.grade, f.cost, f.charge, f.multipliers[0], f.multipliers[1],
         f.multipliers[2], f.multipliers[3], f.code},
        QStringLiteral("This fee earner code is already in use.  Record will not be updated."));
}

// The row count is not looked at, so deleting a code that is already gone is not reported.
UnitOutcome deleteCode(Connection &conn, const QString &table, const QString &code)
{
    return common::runRecordUnit(conn, [&](platform::db::TransactionGuard &unit) {
        unit.connection().execute(
            QStringLiteral("DELETE FROM %1 WHERE Code COLLATE NOCASE = ? COLLATE NOCASE").arg(table), {code});
    });
}

} // namespace settings
