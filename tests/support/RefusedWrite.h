// A table made to refuse a write for a while, on either engine: the fault a test makes in the middle of a
// unit without a seam of the program's.
#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace testsupport {

// What the refused write's error says.
inline const QString kRefusedByTheTest = QStringLiteral("refused by the test");

// Until lifted (or gone), `table` refuses every `event` ("INSERT", "UPDATE", "UPDATE OF VatType",
// "DELETE") of a row for which `when` holds, a condition over NEW or OLD in words both engines have
// (every row when empty): a trigger that raises kRefusedByTheTest, SQLite's RAISE(ABORT) or, on a server,
// a plpgsql function's exception.
class RefusedWrite
{
public:
    RefusedWrite(platform::db::Connection &conn, const QString &table, const QString &event,
                 const QString &when = {});
    ~RefusedWrite();
    RefusedWrite(const RefusedWrite &) = delete;
    RefusedWrite &operator=(const RefusedWrite &) = delete;

    void lift();

private:
    platform::db::Connection &conn_;
    QString table_;
    QString name_;
    bool server_ = false;
    bool lifted_ = false;
};

} // namespace testsupport
