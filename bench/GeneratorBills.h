// The billing side of a generated practice: matter types, client types, values and budgets, and bills on a
// share of the matters posted through the posting engine as the Issue Costs window posts them, with cost
// payments (in full or in part), credit notes and cancellations after them. Deterministic from the seed.
#pragma once

#include "platform/db/Connection.h"
#include "posting/CostPayment.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

class QTextStream;

namespace bench {

// The practice's rated VAT code: the generator sets it in the rate table at 20%, and every line that
// carries VAT is posted under it (code 1 of a new practice is "Exempt" at 0.00).
inline const QString kRatedVatCode = QStringLiteral("2");

// Each matter's place from 1 in the order the practice was made (the system client's first, the finished
// matters last), as `n` beside `made`, its number: "FROM <this> WHERE o.made = Matter_Details.Number" in
// an UPDATE. The same for the clients by their reference.
QString mattersInOrderMade();
QString clientsInOrderMade();

struct BillsFacts
{
    int bills = 0;
    int paid = 0;     // paid in full
    int partPaid = 0; // paid in part
    int credited = 0; // credited in part
    int cancelled = 0;
};

struct BillsOptions
{
    quint64 seed = 1;
    QStringList matters; // the ordinary matters, in the order they were made
    QDate first;         // the practice's first day and the last day of its postings
    QDate last;
    QDate postFrom; // the first day of the period the bills are posted in (none: `first`)
};

// After the practice's postings, each bill in a unit of its own. Throws on any posting not committed.
BillsFacts generateBills(const BillsOptions &options);

// Each item of the bill with `percent` of what it still owes (to whole pence, all of it at 100), as a user
// allocates a payment or, with `costsOnly`, a credit note on the costs line.
QVector<posting::ItemAllocation> billAllocations(platform::db::Connection &conn, const QString &matter,
                                                 qint16 bill, int percent, bool costsOnly);

// Every posting of the practice as a journal for `ledger`: nominal lines real, matter lines virtual, in
// number order.
void writeJournal(platform::db::Connection &conn, QTextStream &out);

} // namespace bench
