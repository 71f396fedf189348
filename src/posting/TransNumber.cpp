#include "posting/TransNumber.h"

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

qint32 Get_Next_Trans_Number(platform::db::Connection &conn)
{
    platform::db::TransactionGuard unit(conn);
    const qint32 number = Take_Trans_Number(unit);
    unit.commit();
    return number;
}

} // namespace posting
