// The time windows' own postings over the ledger classes: moving open time to another matter, writing it
// off and putting a memo on a matter's time ledger. Each is one unit through the common write protocol, so
// either all of it is stored or none; the answer says which, and why not.
//
// Open time is a matter's time lines of status 0, of either side: a debit counts plus, a credit (a negative
// line brought forward) minus, and keeps its side when it moves. Totals are summed from the stored
// four-decimal amounts.
#pragma once

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/UnitRunner.h"
#include "platform/runtime/Currency.h"
#include "posting/Codes.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace timerec {

using platform::runtime::Currency;

// One open time entry: its transaction line and its time line.
struct OpenTimeEntry
{
    qint32 number = 0;
    qint16 subNumber = 0;
    QDate date;
    QString reference;
    QString details;
    QString type; // Transactions.Type as stored
    posting::Side side = posting::Side::Debit;
    int units = 0;
    Currency net;
    QString feeEarner;
    Currency cost;
    int multiplier = 0;
    int actualTime = 0;
    // Net with the side's sign: what the entry adds to the matter's time balance.
    Currency signedNet() const { return side == posting::Side::Credit ? -net : net; }
    int signedUnits() const { return side == posting::Side::Credit ? -units : units; }
};

// The matter's open entries by date, then transaction number.
QVector<OpenTimeEntry> Load_Open_Time_Entries(const QString &matter,
                                              platform::db::Connection &conn = common::DataConnection);

// The signed sums of the entries: amount, units, cost, actual minutes.
struct TimeTotals
{
    Currency amount;
    qint64 units = 0;
    Currency cost;
    qint64 minutes = 0;
};
TimeTotals Time_Totals(const QVector<OpenTimeEntry> &entries);

struct TimeLedgerResult
{
    platform::db::UnitOutcome outcome = platform::db::UnitOutcome::Cancelled;
    QString refusal; // why nothing was written before the unit ran or inside it (an entry gone, ...)
    QVector<qint32> numbers;
    bool posted() const { return outcome == platform::db::UnitOutcome::Committed && refusal.isEmpty(); }
};

// What the windows give a posting.
struct TimeLine
{
    QString matter;
    QDate date;
    QString details;
    QString reference;
};

// Each entry again on `to` with its own date, details, reference, amount and work ("UD" for a debit, "UC"
// for a credit), the entry marked transferred, then one closing "UC" credit of the signed total on the
// from-matter with the window's line. One transaction number per entry and one for the credit.
TimeLedgerResult Post_Time_Transfer(const QVector<OpenTimeEntry> &entries, const TimeLine &from,
                                    const QString &toMatter,
                                    platform::db::Connection &conn = common::DataConnection);

// One "UL" credit of the signed total on the matter in the name of its fee earner, every entry marked
// written off.
TimeLedgerResult Post_Time_Write_Off(const QVector<OpenTimeEntry> &entries, const TimeLine &line,
                                     platform::db::Connection &conn = common::DataConnection);

// A dated note on the matter's time ledger ("MM", status 2): no amount, no balance moved.
TimeLedgerResult Post_Time_Memo(const TimeLine &line,
                                platform::db::Connection &conn = common::DataConnection);

// "SELECT Fee_Earner FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"; empty when there is
// no such matter.
QString Get_Matter_Fee_Earner(const QString &matter, platform::db::Connection &conn = common::DataConnection);

} // namespace timerec
