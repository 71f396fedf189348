/*
 * Puts up and takes down a trigger that raises an error on chosen writes. The constructor settles
 * once which engine it talks to and keeps the trigger's name; lift() drops by that same name and
 * engine, so the two must change together. The destructor is only a last call of lift().
 */
#include "support/RefusedWrite.h"

#include <atomic>

namespace testsupport {

RefusedWrite::RefusedWrite(platform::db::Connection &conn, const QString &table, const QString &event,
                           const QString &when)
    : conn_(conn), table_(table), server_(platform::db::namesServer(conn.filePath()))
{
    static std::atomic<int> made{0};
    // The count runs through the whole process, so two refusals alive together do not clash:
    // tolvane_refuse_1, then tolvane_refuse_2.
    name_ = QStringLiteral("tolvane_refuse_%1").arg(++made);
    const QString condition = when.isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(when);
    if (!server_) {
        conn_.execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW%4 BEGIN SELECT "
                                     "RAISE(ABORT, '%5'); END")
                          .arg(name_, event, table_, condition, kRefusedByTheTest));
        return;
    }
    // The function goes first, as the trigger names it; lift() drops them in the opposite order.
    conn_.execute(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $body$ BEGIN "
                                 "RAISE EXCEPTION '%2'; END $body$")
                      .arg(name_, kRefusedByTheTest));
    conn_.execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW%4 EXECUTE FUNCTION %1()")
                      .arg(name_, event, table_, condition));
}

RefusedWrite::~RefusedWrite()
{
    try {
        lift();
    } catch (...) {
        // The test's data goes with it.
    }
}

void RefusedWrite::lift()
{
    if (lifted_)
        return;
    // Set before the drops, so that one that throws is not tried again by the destructor.
    lifted_ = true;
    if (!server_) {
        conn_.execute(QStringLiteral("DROP TRIGGER %1").arg(name_));
        return;
    }
    conn_.execute(QStringLiteral("DROP TRIGGER %1 ON %2").arg(name_, table_));
    conn_.execute(QStringLiteral("DROP FUNCTION %1()").arg(name_));
}

} // namespace testsupport
