/*
 * Posts recorded time, either a whole sheet or a single entry, as transactions with one time line
 * and two nominal lines. Both entry points first squeeze the values into a SizedEntry, where a
 * value that does not fit throws, and then pass it to TimePoster::post, which runs the writes
 * through a BatchRowRunner. Because sizing comes first, a refused entry has used no transaction
 * number.
 */
#include "posting/TimePosting.h"

#include "platform/ask/Pointer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "posting/Codes.h"
#include "posting/LedgerLines.h"
#include "posting/Writers.h"

using platform::db::TransactionGuard;

namespace posting {

namespace {

// One entry's values, in the data files' sizes.
struct SizedEntry
{
    QString matter;
    QDate date;
    QString details;
    QString reference;
    qint16 week = 0;
    qint16 units = 0;
    qint16 minutes = 0;
    qint16 multiplier = 0;
    Currency charge;
    Currency cost;
};

// Both bounds are allowed. Without the test the cast would wrap, so that 40000 would be stored as
// -25536.
qint16 smallCount(qint64 value)
{
    if (value < -32768 || value > 32767)
        throw platform::runtime::OverflowError();
    return static_cast<qint16>(value);
}

// The transaction number is 0 because nothing was posted. The outcome is StoppedByError, which
// Post_Time_Sheet replaces with its own.
RowResult refused(int entryNumber, const QString &matter, const platform::runtime::Error &e)
{
    return {entryNumber, matter, RowOutcome::StoppedByError, 0, e.description(), e.number()};
}

// One poster serves all rows of a sheet, sharing its runner and matter lookup. It keeps a
// reference to the connection, which must outlive it.
class TimePoster
{
public:
    TimePoster(platform::db::Connection &conn, TransType type, const QString &feeEarner)
        : conn_(conn), runner_(conn), matters_(conn), type_(type), feeEarner_(feeEarner)
    {
    }

    RowResult post(int entryNumber, const SizedEntry &e, const std::optional<RowInDoubt> &inDoubt = {})
    {
        return runner_.post(
            entryNumber, {e.matter, e.reference, e.details, e.charge, inDoubt}, MissingAccount::Kind::Matter,
            [&] { return matters_.MatterExist(e.matter); },
            [&](TransactionGuard &, qint32 number) {
                // The charge goes in as the net amount with zero VAT. The cost is not part of the
                // transaction line; it is kept on the time line only.
                LedgerLines lines(conn_, {e.date, e.details, e.reference, QStringLiteral("0"), Currency(),
                                          e.charge, number, 0, type_});
                lines.time(
                    e.matter, Side::Debit,
                    {e.units, e.week, feeEarner_, TimeStatus::Unbilled, e.cost, e.multiplier, e.minutes});
                // Control and suspense take the same charge on opposite sides, so the nominal
                // ledger stays in balance.
                lines.nominal(FixedNominal::TimeControl, Side::Debit);
                lines.nominal(FixedNominal::TimeSuspense, Side::Credit);
            });
    }

private:
    platform::db::Connection &conn_;
    BatchRowRunner runner_;
    MatterT matters_;
    TransType type_;
    QString feeEarner_;
};

} // namespace

int Get_Time_Unit(platform::db::Connection &conn)
{
    return conn.scalar(QStringLiteral("SELECT TimeUnit FROM SystemSettings LIMIT 1")).toInt();
}

BatchResult Post_Time_Sheet(TimeSheet &Sheet, posting::TransType TransType, const QString &FeeEarner,
                            int MinutesPerUnit, platform::db::Connection &conn)
{
    const platform::ask::Hourglass busy;
    TimePoster poster(conn, TransType, FeeEarner);
    return postRows(Sheet, [&](const TimeRow &row) {
        RowResult posted;
        try {
            // Minutes are worked out before they are sized: 10 units of 6 minutes give 60, but
            // 6000 units give 36000, which is over 32767 and refuses the row. A MinutesPerUnit of
            // 0 records 0 minutes.
            const SizedEntry entry{row.Matter,
                                   row.Date,
                                   row.Details,
                                   row.Reference,
                                   row.WeekNumber,
                                   platform::runtime::CInt(row.Units),
                                   platform::runtime::CInt(row.Units * MinutesPerUnit),
                                   platform::runtime::CInt(platform::runtime::CDbl(row.Multiplier)),
                                   row.Charge,
                                   row.Cost};
            // The posting stands inside the try as well, so an error that escapes it also becomes
            // a Refused row.
            posted = poster.post(row.EntryNumber, entry, row.inDoubt);
        } catch (const platform::runtime::Error &e) {
            // One entry that does not fit stops no other: it stays on the sheet with its reason.
            posted = refused(row.EntryNumber, row.Matter, e);
            posted.outcome = RowOutcome::Refused;
        }
        return posted;
    });
}

RowResult Post_Time_Entry(const TimeEntry &Entry, platform::db::Connection &conn)
{
    const platform::ask::Hourglass busy;
    SizedEntry entry;
    try {
        // The conversions run before a poster exists, so a bad date or an oversized count returns
        // with nothing written.
        entry = {Entry.Matter,
                 platform::runtime::CDate(Entry.TheDate),
                 Entry.Details,
                 Entry.Reference,
                 smallCount(Entry.WeekNumber),
                 smallCount(Entry.Units),
                 smallCount(Entry.Minutes),
                 smallCount(Entry.Multiplier),
                 Entry.ChargeValue,
                 Entry.CostValue};
    } catch (const platform::runtime::Error &e) {
        return refused(1, Entry.Matter, e);
    }
    TimePoster poster(conn, TransType::TimeCharged, Entry.FeeEarner);
    // A single entry is number 1 and has no earlier attempt in doubt to pass on.
    return poster.post(1, entry);
}

} // namespace posting
