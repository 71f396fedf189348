#include "posting/TransNumber.h"

#include "platform/db/UnitRunner.h"
#include "platform/runtime/Error.h"

namespace posting {

qint32 Take_Trans_Number(platform::db::TransactionGuard &unit)
{
    // One statement under the write lock: nobody can read the number between the read and the increment.
    const QVariant taken = unit.connection().scalar(
        QStringLiteral("UPDATE SystemSettings SET TransNumber = TransNumber + 1, Dummy = 0 "
                       "RETURNING TransNumber - 1"));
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
    platform::db::Choice choose(const platform::db::DbError &) override { return platform::db::Choice::PassOn; }
};

} // namespace

qint32 Get_Next_Trans_Number(platform::db::Connection &conn)
{
    PassEveryError passOn;
    qint32 number = 0;
    platform::db::UnitRunner(conn, passOn, [] { return platform::db::LockAnswer::Cancel; })
        .run([&number](platform::db::TransactionGuard &unit) { number = Take_Trans_Number(unit); });
    return number;
}

} // namespace posting
