#include "posting/QuickDescriptions.h"

#include "common/DataErrors.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"

namespace posting {

namespace {

constexpr int Slots = 10;

void file(platform::db::Connection &conn, const QString &code, const QString &description)
{
    platform::db::Recordset rows = conn.query(
        QStringLiteral("SELECT QDNumber, QDDescription FROM QuickDes WHERE QDType = ? ORDER BY QDNumber"), {code});
    if (rows.eof()) {
        for (int slot = 1; slot <= Slots; ++slot)
            conn.execute(QStringLiteral("INSERT INTO QuickDes (QDNumber, QDDescription, QDType) VALUES (?, ?, ?)"),
                         {slot, slot == 1 ? description : QStringLiteral(""), code});
        return;
    }
    int seen = 0;
    for (; !rows.eof() && seen < Slots; rows.moveNext(), ++seen) {
        // The column folds case for SQL; the remembered text must match exactly, so compare here.
        const QString held = rows.text(QStringLiteral("QDDescription"));
        if (held == description)
            return;
        if (held.trimmed().isEmpty()) {
            conn.execute(QStringLiteral("UPDATE QuickDes SET QDDescription = ? WHERE QDType = ? AND QDNumber = ?"),
                         {description, code, rows.integer(QStringLiteral("QDNumber"))});
            return;
        }
    }
    // A code short of its ten slots is left alone rather than renumbered into gaps.
    if (seen < Slots)
        return;
    conn.execute(QStringLiteral("UPDATE QuickDes SET QDDescription = ?, QDNumber = ? WHERE QDType = ? AND QDNumber = ?"),
                 {description, Slots + 1, code, 1});
    conn.execute(QStringLiteral("UPDATE QuickDes SET QDNumber = QDNumber - 1 WHERE QDType = ?"), {code});
}

} // namespace

void Quick_Description(platform::db::Connection &conn, const QString &code, const QString &description)
{
    if (description.trimmed().isEmpty())
        return;
    // One unit, so that two workstations filing under a new code cannot both make its ten slots.
    common::DataUpdate update(conn, [] { return platform::db::LockAnswer::Cancel; });
    try {
        update.run([&](platform::db::TransactionGuard &unit) { file(unit.connection(), code, description); });
    } catch (const platform::db::DbError &) {
        // Nothing to tell: the entry that called is not affected by a description not remembered.
    }
}

void Quick_Description(const QString &code, const QString &description)
{
    Quick_Description(common::DataConnection, code, description);
}

} // namespace posting
