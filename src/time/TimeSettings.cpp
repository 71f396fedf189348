/*
 * Reads a fee earner's rates and the time-entry switches through the given connection, with at
 * most one query per call. A missing row is not an error: the fee earner comes back as none, the
 * switches as their defaults.
 */
#include "time/TimeSettings.h"

#include "platform/db/Recordset.h"

namespace timerec {

std::optional<FeeEarnerRates> Load_Fee_Earner(const QString &code, platform::db::Connection &conn)
{
    if (code.isEmpty())
        return std::nullopt;
    const platform::db::Recordset rs = conn.query(
        QStringLiteral(
            "SELECT Code, Description, Cost, Charge, Multi1, Multi2, Multi3, Multi4 FROM FeeEarners "
            "WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
        {code});
    if (rs.eof())
        return std::nullopt;
    FeeEarnerRates rates;
    // Taken from the row, so a code typed in another case comes back as it is stored.
    rates.code = rs.text(QStringLiteral("Code"));
    rates.name = rs.text(QStringLiteral("Description"));
    rates.cost = rs.currency(QStringLiteral("Cost"));
    rates.charge = rs.currency(QStringLiteral("Charge"));
    // Multi1 lands at index 0, which is why FeeEarnerRates::factor subtracts 1.
    for (int i = 0; i < 4; ++i)
        rates.factors[static_cast<size_t>(i)] = rs.single(QStringLiteral("Multi%1").arg(i + 1));
    return rates;
}

TimeEntrySettings Load_Time_Settings(platform::db::Connection &conn)
{
    const platform::db::Recordset rs =
        conn.query(QStringLiteral("SELECT TimeRef, TimeWeekNum, TimeMultiplier FROM SystemSettings"));
    if (rs.eof())
        return {};
    // Filled by position, so the order must match the fields of TimeEntrySettings.
    return {rs.yesNo(QStringLiteral("TimeRef")), rs.yesNo(QStringLiteral("TimeWeekNum")),
            rs.yesNo(QStringLiteral("TimeMultiplier"))};
}

} // namespace timerec
