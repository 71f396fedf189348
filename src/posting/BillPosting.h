// Issuing a bill on a matter: the invoice number held for it, the matter's unbilled items, and the posting
// of the bill itself (its number, the costs, VAT and time lines, the items marked billed, the Bills row) in
// one unit. The invoice document is made after the commit through the invoice link.
#pragma once

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/UnitRunner.h"
#include "platform/runtime/Currency.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace platform::runtime {
class Error;
}

namespace posting {

using platform::runtime::Currency;

// A ledger line by its place: the transaction line it hangs off.
struct LineLink
{
    qint32 transLink = 0;
    qint16 subLink = 0;
    friend bool operator==(const LineLink &, const LineLink &) = default;
};

// The invoice counter (Counters.InvoiceNumber, 0 when the practice hands out none). Reserve takes the next
// number in one unit and advances the counter; 0 when none is handed out. Give back returns a held number
// only while nobody has taken a later one; true when it went back.
qint32 Reserve_Invoice_Number(platform::db::Connection &conn = common::DataConnection);
bool Give_Back_Invoice_Number(qint32 held, platform::db::Connection &conn = common::DataConnection);

// The matter's unbilled office lines (Transactions with its MatterTrans line, BillStatus 0) and its unbilled
// time (Transactions with its TimeTrans line, Status 0), both in date then number order.
platform::db::Recordset Unbilled_Disbursements(const QString &matter,
                                               platform::db::Connection &conn = common::DataConnection);
platform::db::Recordset Unbilled_Time(const QString &matter,
                                      platform::db::Connection &conn = common::DataConnection);

// What the Issue Costs window hands the posting. The amounts are those the window shows (two decimals).
struct BillEntry
{
    QString matter;
    QDate date;
    QString reference;
    QString details;
    QString vatCode;
    Currency costsNet;
    Currency costsVat;
    // The window's totals of the ticked disbursements, which the posting checks against the lines it reads.
    Currency disbNet;
    Currency disbVat;
    QVector<LineLink> disbursements; // the ticked unbilled lines
    QVector<LineLink> time;          // the picked time rows
    bool createInvoice = false;
};

enum class BillOutcome {
    Committed,  // posted under transNumber and billNumber
    Refused,    // checked before anything was written: nothing taken
    RolledBack, // the unit was rolled back (cancelled at a lock, changed items, an error): nothing kept;
                // or, the server away as it committed, in doubt (the reason says so)
    Fatal       // the data files are lost: rolled back, the program is ending
};

// What every bill unit (the bill, its payment, credit note and cancellations) answers.
struct BillUnitResult
{
    BillOutcome outcome = BillOutcome::Refused;
    QString reason; // why it was refused or rolled back
    int errorNumber = 0;
    qint32 transNumber = 0;

    bool committed() const { return outcome == BillOutcome::Committed; }
    // The unit was rolled back by the error it threw.
    void rolledBackBy(const platform::runtime::Error &e);
};

// A bill unit refused before anything was written, and why.
template <typename Result> Result refusedUnit(const QString &why)
{
    Result r;
    r.outcome = BillOutcome::Refused;
    r.reason = why;
    return r;
}

struct BillResult : BillUnitResult
{
    qint16 billNumber = 0;
    // The time billed, summed from the rows as stored when the bill was posted.
    Currency timeNet;
    int timeUnits = 0;
    Currency timeCost;
    // The bill stands; only its invoice document could not be made.
    QString invoiceProblem;
};

// The outcome of a bill unit that threw nothing: Committed stays so; otherwise why it was rolled back, for
// a posting of `what` ("bill", "credit note", ...): a Cancel by the error it was given for (the DataUpdate's
// cancelledBy: a lost connection, a full disk, a locked table), a Cancel at the lock question as the lock.
BillOutcome Bill_Outcome_Of(platform::db::UnitOutcome outcome, const QString &what, QString &reason,
                            const std::optional<platform::db::DbError> &cancelledBy = {});

// Posts the bill: refused without a write for a matter that is not there or a total that is not above
// zero; otherwise one unit under the write protocol ("Unable to update costs issued, ..."). Inside it the
// ticked lines and time rows are read again and must still be unbilled on the matter with the amounts the
// window showed, else the unit rolls back. The invoice is made after the commit when asked for.
BillResult Post_Bill(const BillEntry &entry, platform::db::Connection &conn = common::DataConnection);

// What Post_Bill writes, inside the caller's unit and without its checks before the unit: the number, the
// lines, the items and time marked billed and the Bills row; transNumber, billNumber and the time figures
// go into `result`. Items no longer as listed throw, as they roll Post_Bill back.
void Write_Bill(platform::db::TransactionGuard &unit, const BillEntry &entry, BillResult &result);

// The invoice document of a bill, made from its posted lines. Nothing is behind it until invoice
// production lands; a scope puts a maker behind it (and the one it replaced back when it ends).
using InvoiceMaker = std::function<void(const QString &matter, qint16 billNumber, const QDate &invoiceDate,
                                        const QString &invoiceNumber)>;
void Create_Invoice(const QString &matter, qint16 billNumber, const QDate &invoiceDate,
                    const QString &invoiceNumber);
class InvoiceMakerScope
{
public:
    explicit InvoiceMakerScope(InvoiceMaker maker);
    ~InvoiceMakerScope();
    InvoiceMakerScope(const InvoiceMakerScope &) = delete;
    InvoiceMakerScope &operator=(const InvoiceMakerScope &) = delete;

private:
    InvoiceMaker previous_;
};

} // namespace posting
