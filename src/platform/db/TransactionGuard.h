// A unit of work: begins IMMEDIATE (or deferred), commits when asked, rolls back in its destructor.
#pragma once

#include "platform/db/Connection.h"

namespace platform::db {

class TransactionGuard
{
public:
    enum class Mode { Immediate, Deferred };
    explicit TransactionGuard(Connection &conn, Mode mode = Mode::Immediate);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;
    // A BUSY commit leaves the unit open, so it may be committed again; the guard still rolls it back.
    void commit();
    Connection &connection() { return conn_; }

private:
    Connection &conn_;
    bool open_ = false;
};

} // namespace platform::db
