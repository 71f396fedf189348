// A cheque request posted as a bank payment: one transaction line of type "BP" on the matter and the bank,
// the cheque queued when there is a payee, and the request marked processed (who, when, the transaction and
// the reference posted; what was requested stays as it was), all in one unit. The request is marked only
// while it is still unprocessed, so two users cannot post it twice.
#pragma once

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

#include <QDate>
#include <QString>

namespace cheques {

using platform::runtime::Currency;

// What the processing window posts: the request's key and type, and the values as the processor left them.
struct RequestPosting
{
    qint64 requestIdent = 0;
    QString chequeType; // "C" or "O"
    QString matter;
    QString bank;
    QDate date;
    QString reference;
    QString details;
    QString payee; // empty: no cheque is queued
    QString supplier;
    int vatCode = 1;
    Currency gross;
    Currency vat; // within the gross; a client request carries none
    QString requestedBy;
    QString processedBy;
};

enum class RequestPostOutcome {
    Posted,
    TakenByAnother, // processed or deleted by another user meanwhile: rolled back
    Cancelled,      // the user gave up at a lock: rolled back
    DuplicateKey,   // rolled back
    Failed,         // an error nobody handles: rolled back (reason)
    Fatal,          // the data files are lost; the program is ending
    InDoubt         // maybe stored, the server could not be asked (the handler has said so); a request
                    // stored is processed, so posting it again is refused as taken, never doubled
};

struct RequestPostResult
{
    RequestPostOutcome outcome = RequestPostOutcome::Failed;
    qint32 transNumber = 0;
    qint64 chequeId = 0; // 0 when none was queued
    QString reason;

    bool posted() const { return outcome == RequestPostOutcome::Posted; }
};

// The message the processing window shows for a request not posted; empty for Posted and Fatal.
QString requestNotPostedText(const RequestPostResult &result);

RequestPostResult Post_Cheque_Request(const RequestPosting &request,
                                      platform::db::Connection &conn = common::DataConnection);

} // namespace cheques
