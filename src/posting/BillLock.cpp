/*
 * Keeps an advisory mark on one bill in its Bills row, and supplies the arithmetic and the item
 * list for settling that bill. Taking the mark is a loop of read, question and conditional update;
 * freeing it is one update that must match both holder and process. Each runs in a transaction of
 * its own, so a mark outlives the call that wrote it and has to be cleared by a later one. For a
 * split, Calc_Net_Ratio comes first and its result goes to Net_Part.
 */
#include "posting/BillLock.h"

#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/DateChecks.h"
#include "platform/ask/Ask.h"
#include "platform/db/ChangeNotices.h"
#include "platform/db/Database.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Text.h"
#include "posting/Codes.h"

using namespace platform::ask::boxes;
using namespace platform::db::units;
using platform::runtime::vbCrLf;

namespace posting {

namespace {

// Free and any number the enum does not name pass without a question, so a stray stored value
// cannot block the bill.
bool warnOfBillLock(qint64 heldFor, const QString &holder)
{
    QString phrase;
    if (heldFor == static_cast<int>(BillProcess::Paying))
        phrase = QStringLiteral("  is currently paying this bill.");
    else if (heldFor == static_cast<int>(BillProcess::Crediting))
        phrase = QStringLiteral("  is currently issuing a credit note against this bill.");
    else
        return true;
    const QString text = QStringLiteral("User  ") + holder + phrase + vbCrLf +
                         QStringLiteral("If you continue you could cause a corruption in the system.") +
                         vbCrLf + vbCrLf + QStringLiteral("Do you want to continue?");
    return MsgBox(text, MsgButtons::vbYesNo, MsgIcon::vbCritical, QStringLiteral("Warning!!!!"),
                  MsgDefault::vbDefaultButton2) == MsgResult::vbYes;
}

} // namespace

bool Take_Bill_Lock(const QString &matter, qint16 billNumber, BillProcess process,
                    platform::db::Connection &conn)
{
    // A pass is repeated when the update committed but matched no row; the fresh read then decides
    // again, and ends the call if the bill has gone.
    for (;;) {
        const platform::db::Recordset rs =
            conn.query(QStringLiteral("SELECT UserName, Process FROM Bills WHERE MatterRef COLLATE NOCASE = "
                                      "? COLLATE NOCASE AND BillNumber = ?"),
                       {matter, billNumber});
        if (rs.eof())
            return false;
        const QString holder = rs.text(QStringLiteral("UserName"));
        const qint64 held = rs.integer(QStringLiteral("Process"));
        // The question comes before the unit is opened, so no transaction stays open while the
        // user makes up his mind.
        if (!warnOfBillLock(held, holder))
            return false;
        int written = 0;
        common::DataUpdate update(conn, common::recordLockedQuestion());
        const UnitOutcome outcome = update.run([&](TransactionGuard &unit) {
            // The last two conditions compare the row with the mark just read. COALESCE lets a
            // null column match an empty name and 0. If another user has turned 0 into 1
            // meanwhile, no row matches and `written` is 0.
            written = unit.connection().execute(
                QStringLiteral("UPDATE Bills SET UserName = ?, Process = ? WHERE MatterRef COLLATE NOCASE = "
                               "? COLLATE NOCASE AND BillNumber = ? "
                               "AND COALESCE(UserName, '') = ? AND COALESCE(Process, 0) = ?"),
                {common::CurrentUser, static_cast<int>(process), matter, billNumber, holder, held});
            platform::db::noteChange(unit.connection(), platform::db::ChangeKind::Matter, matter);
        });
        if (outcome != UnitOutcome::Committed)
            return false;
        if (written == 1)
            return true;
        // Taken or freed since it was read: warn of what is there now.
    }
}

bool Clear_Bill_Lock(const QString &matter, qint16 billNumber, BillProcess process,
                     platform::db::Connection &conn)
{
    int freed = 0;
    common::DataUpdate update(conn, common::recordLockedQuestion());
    const UnitOutcome outcome = update.run([&](TransactionGuard &unit) {
        // The process must match as well as the name: clearing a payment mark leaves the same
        // user's credit note mark in place.
        freed = unit.connection().execute(
            QStringLiteral("UPDATE Bills SET UserName = '', Process = 0 WHERE MatterRef COLLATE NOCASE = ? "
                           "COLLATE NOCASE AND BillNumber = ? "
                           "AND UserName COLLATE NOCASE = ? COLLATE NOCASE AND Process = ?"),
            {matter, billNumber, common::CurrentUser, static_cast<int>(process)});
        platform::db::noteChange(unit.connection(), platform::db::ChangeKind::Matter, matter);
    });
    return outcome == UnitOutcome::Committed && freed == 1;
}

float Calc_Net_Ratio(Currency net, Currency vat)
{
    // Narrowing to float at this point is part of the result: 117.50 becomes 1.175 in single
    // precision before the division. Working in double throughout could change the last digits of
    // the ratio.
    const float quotient = static_cast<float>((net + vat).toDouble() / 100.0);
    return static_cast<float>(net.toDouble() / static_cast<double>(quotient) / 100.0);
}

Currency Net_Part(Currency settled, float ratio)
{
    // Half of a 117.50 item: 58.75 times 0.8510638 is 49.999998, which becomes 50.0000, leaving
    // 8.75 as VAT.
    return platform::runtime::CCur(settled.toDouble() * static_cast<double>(ratio));
}

bool Is_Current_Period_Trans(qint32 transNumber)
{
    // The start is looked up under the current period less one, so in period 5 the argument is 4.
    // The test goes by transaction number, not by date.
    const qint32 first =
        common::Get_Period_Start_Trans(static_cast<qint16>(common::Get_Current_Period() - 1));
    return transNumber >= first;
}

platform::db::Recordset Bill_Items(const QString &matter, qint16 billNumber, platform::db::Connection &conn)
{
    // The inner join leaves out a matter line that has no transaction line. A null BillStatus
    // fails both <> tests, so such a line is left out too.
    return conn.query(
        QStringLiteral("SELECT * FROM MatterTrans m INNER JOIN Transactions t ON t.Number = m.TransLink AND "
                       "t.SubNumber = m.SubLink WHERE m.MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND "
                       "m.BillNumber = ? AND m.BillStatus <> ? "
                       "AND m.BillStatus <> ? ORDER BY t.Date, t.Number, t.SubNumber"),
        {matter, billNumber, static_cast<int>(BillStatus::NotBillable),
         static_cast<int>(BillStatus::BillVat)});
}

} // namespace posting
