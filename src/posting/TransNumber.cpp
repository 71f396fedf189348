#include "posting/TransNumber.h"

#include "platform/db/UnitRunner.h"
#include "platform/runtime/Error.h"

namespace posting {

qint32 Take_Trans_Number(platform::db::TransactionGuard &unit)
{
    // The increment takes the write lock and the unit keeps it, so nobody can take the number between the
    // increment and the read back. (RETURNING would do both in one statement, but SQLite builds a temporary
    // table for it at every call, which cost a posting more than all its other statements together.)
    platform::db::Connection &conn = unit.connection();
    conn.executeUnwaited(
        QStringLiteral("UPDATE SystemSettings SET TransNumber = TransNumber + 1, Dummy = 0"));
    const QVariant taken = conn.scalar(QStringLiteral("SELECT TransNumber - 1 FROM SystemSettings LIMIT 1"));
    if (!taken.isValid() || taken.isNull())
        throw platform::runtime::Error(3021,
                                       QStringLiteral("The practice settings hold no transaction number"));
    return static_cast<qint32>(taken.toLongLong());
}

namespace {

// The routine has no handler of its own: every error goes on to the caller's.
class PassEveryError : public platform::db::DataErrorHandler
{
public:
    platform::db::Choice choose(const platform::db::DbError &) override
    {
        return platform::db::Choice::PassOn;
    }
};

} // namespace

qint32 Get_Next_Trans_Number(platform::db::Connection &conn)
{
    PassEveryError passOn;
    qint32 number = 0;
    platform::db::UnitRunner(conn, passOn, [] {
        return platform::db::LockAnswer::Cancel;
    }).run([&number](platform::db::TransactionGuard &unit) { number = Take_Trans_Number(unit); });
    return number;
}

} // namespace posting
