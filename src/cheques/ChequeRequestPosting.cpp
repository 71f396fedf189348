/*
 * Posts one request through a BatchRowRunner, whose callback writes the ledger lines, queues the
 * cheque and marks the request inside a single unit. The mark comes last, and when it finds no
 * unprocessed row it throws, so the lines and the cheque written before it are rolled back with
 * it. The runner's row outcome is then translated into a RequestPostOutcome, which
 * requestNotPostedText turns into the words shown to the user.
 */
#include "cheques/ChequeRequestPosting.h"

#include "cheques/ChequeRecords.h"
#include "platform/ask/Pointer.h"
#include "posting/Codes.h"
#include "posting/LedgerLines.h"
#include "posting/RowPosting.h"
#include "posting/Writers.h"

namespace cheques {

using namespace posting;

namespace {

// Thrown inside the unit when the request is no longer there to mark: the posting rolls back.
class RequestTaken : public platform::runtime::Error
{
public:
    RequestTaken() : Error(0, QStringLiteral("The request has been processed or deleted by another user.")) {}
};

} // namespace

// InDoubt gives an empty text as well, because its handler has already told the user. Failed
// leaves the switch and gets the general text with the reason appended, so r.reason matters for
// that outcome alone.
QString requestNotPostedText(const RequestPostResult &r)
{
    switch (r.outcome) {
    case RequestPostOutcome::Posted:
    case RequestPostOutcome::Fatal:
    case RequestPostOutcome::InDoubt:
        return {};
    case RequestPostOutcome::TakenByAnother:
        return QStringLiteral("Cannot update.  This request has either just been processed or deleted by "
                              "another user");
    case RequestPostOutcome::Cancelled:
        return QStringLiteral(
            "The request has not been posted: an account to be updated is locked by another "
            "user.");
    case RequestPostOutcome::DuplicateKey:
        return QStringLiteral("The request has not been posted: a line of it is in the ledger already.");
    case RequestPostOutcome::Failed:
        break;
    }
    return QStringLiteral("The request has not been posted.\r\n\r\n") + r.reason;
}

RequestPostResult Post_Cheque_Request(const RequestPosting &q, platform::db::Connection &conn)
{
    const platform::ask::Hourglass busy;
    // A client cheque drops whatever VAT was passed in, so the whole gross becomes net. With gross
    // 120.00 and VAT 20.00 an office request posts net 100.00 and VAT 20.00, and a client request
    // posts net 120.00 and VAT 0.00.
    const bool client = q.chequeType == kClientCheque;
    const Currency vat = client ? Currency() : q.vat;
    const Currency net = q.gross - vat;
    const Currency gross = net + vat;
    const QString payee = q.payee.trimmed();
    // Both variables live outside the callback and are captured by reference, so they keep their
    // values when the unit rolls back. That is how the code after the post can tell a taken
    // request from another error.
    RequestPostResult result;
    bool taken = false;

    BatchRowRunner runner(conn);
    const RowResult row = runner.post(
        1, RowIdentity{q.matter, q.reference, q.details, gross},
        [&](platform::db::TransactionGuard &, qint32 number) {
            LedgerLines lines(conn, TransLine{q.date, q.details, q.reference, QString::number(q.vatCode), vat,
                                              net, number, 0, TransType::BankPayment});
            if (client) {
                lines.matter(q.matter, Side::ClientDebit, {.suppCode = q.supplier});
                lines.nominal(FixedNominal::ClientControl, Side::Debit);
            } else {
                lines.matter(q.matter, Side::OfficeDebit, {.suppCode = q.supplier});
                lines.nominal(FixedNominal::OfficeControl, Side::Debit);
                if (!vat.isZero())
                    lines.nominal(FixedNominal::VatControl, Side::Debit);
            }
            lines.nominal(q.bank, Side::Credit);
            // The payee was trimmed above, so one made up of spaces counts as empty and queues no
            // cheque.
            result.chequeId = payee.isEmpty()
                                  ? 0
                                  : Cheques(conn).AddCheque(q.bank, payee, q.reference, q.date, gross,
                                                            q.matter, q.details, q.requestedBy);
            // The request keeps what was asked for (the processed requests report shows it); only the
            // reference posted goes back. Marked only while nobody has processed it.
            const int marked = conn.execute(
                QStringLiteral(
                    "UPDATE ChequeRequest SET CR_ProcessedBy = ?, CR_DateProcessed = ?, "
                    "CR_TransLink = ?, CR_Reference = ? WHERE CR_Ident = ? AND CR_ProcessedBy = ''"),
                {q.processedBy, q.date, number, q.reference, q.requestIdent});
            // The update matches no row when the request was deleted or already has a processor.
            // The guard depends on q.processedBy not being empty: an empty name would leave the
            // row looking unprocessed. The flag has to be set before the throw, which leaves the
            // callback at once.
            if (marked != 1) {
                taken = true;
                throw RequestTaken();
            }
        });

    result.reason = row.reason;
    switch (row.outcome) {
    case RowOutcome::Posted:
        result.outcome = RequestPostOutcome::Posted;
        result.transNumber = row.transNumber;
        return result;
    case RowOutcome::Fatal:
        result.outcome = RequestPostOutcome::Fatal;
        break;
    case RowOutcome::InDoubt:
        result.outcome = RequestPostOutcome::InDoubt;
        break;
    case RowOutcome::StoppedAtLock:
        // A duplicate key arrives under the same row outcome as a stop at a lock, and the flag on
        // the row separates the two.
        result.outcome = row.duplicateKey ? RequestPostOutcome::DuplicateKey : RequestPostOutcome::Cancelled;
        break;
    case RowOutcome::DroppedAtLock:
        result.outcome = RequestPostOutcome::Cancelled;
        break;
    case RowOutcome::StoppedByLoss:
        result.outcome = RequestPostOutcome::Failed;
        result.reason =
            QStringLiteral("The connection to the server was lost before it was stored; nothing of "
                           "it was stored.");
        break;
    case RowOutcome::MissingAccount:
    case RowOutcome::Refused:
    case RowOutcome::StoppedByError:
        // RequestTaken reaches this point as an ordinary error of the row, so the flag decides
        // between the two outcomes.
        result.outcome = taken ? RequestPostOutcome::TakenByAnother : RequestPostOutcome::Failed;
        break;
    }
    // The callback may have stored an id before the unit was rolled back, so the id is cleared for
    // every outcome other than Posted.
    result.chequeId = 0;
    return result;
}

} // namespace cheques
