#include "platform/db/TransactionGuard.h"

#include <stdexcept>

namespace platform::db {

TransactionGuard::TransactionGuard(Connection &conn, Mode mode) : conn_(conn)
{
    if (mode == Mode::Immediate)
        conn_.beginImmediate();
    else
        conn_.begin();
    open_ = true;
}

TransactionGuard::~TransactionGuard()
{
    if (!open_)
        return;
    try {
        conn_.rollback();
    } catch (...) {
        // A destructor must not throw; closing the connection would roll back anyway.
    }
}

void TransactionGuard::commit()
{
    if (!open_)
        throw std::logic_error("The transaction has already ended.");
    conn_.commit();
    open_ = false;
}

} // namespace platform::db
