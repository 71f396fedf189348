// The cheque subsystem's writes without a window: the cheque queue's claim and release, the cheque format and
// layout settings, and the cheque request rows raised, changed and deleted from a matter, by the processing
// window and in bulk. Every write is one unit through common::DataUpdate.
#pragma once

#include "cheques/ChequeLayouts.h"
#include "platform/db/Connection.h"
#include "platform/db/UnitRunner.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace cheques {

// What a printing run does with a queued cheque: it takes it for itself before drawing it, so that no two
// runs, here or on another workstation, print the same cheque. False: already printed (or gone).
bool Claim_Cheque(platform::db::Connection &conn, qint64 idNumber);
// Gives cheques back to the queue when their output failed.
void Release_Cheques(platform::db::Connection &conn, const QVector<qint64> &idNumbers);

ChequeSettings Load_Cheque_Settings(platform::db::Connection &conn);
// Offsets outside -10..10 and -15..15 are refused (false, nothing stored).
bool Save_Cheque_Settings(platform::db::Connection &conn, const ChequeSettings &settings);
// The stored format number; 0 when none is stored or it is no format.
int Load_Cheque_Type(platform::db::Connection &conn);
void Save_Cheque_Type(platform::db::Connection &conn, int format);

// "C" a cheque on the client account, "O" on the office account.
inline const QString kClientCheque = QStringLiteral("C");
inline const QString kOfficeCheque = QStringLiteral("O");

// A request's values as entered.
struct RequestFields
{
    QDate dateRequested;
    QString reference, details, payee, notes;
    Currency net, vat, gross;
    int vatCode = 1;
    QString bankAc;
    QString account; // the matter
    QString chequeType;
};

// Who is asking: a request is changed or deleted only by whoever raised it, or by a processor.
struct RequestUser
{
    QString name;
    bool mayProcess = false;
};

enum class RequestChange {
    Done,
    Processed,  // processed or deleted by another user meanwhile: nothing written
    NotYours,   // raised by someone else, and the user may not process requests
    NotWritten, // the unit did not commit (a lock the user gave up on)
};

platform::db::UnitOutcome Add_Request(platform::db::Connection &conn, const RequestFields &fields,
                                      const QString &requestedBy);
// Only while the request is unprocessed; the requester stays who raised it. keepPayee leaves the stored payee
// (cheque printing is off).
RequestChange Update_Request(platform::db::Connection &conn, qint64 ident, const RequestFields &fields,
                             const RequestUser &user, bool keepPayee);
// From a matter: only while unprocessed.
RequestChange Delete_Unprocessed_Request(platform::db::Connection &conn, qint64 ident,
                                         const RequestUser &user);
// From the processing window: either kind; false when it was gone already.
bool Delete_Request(platform::db::Connection &conn, qint64 ident);
// Requests requested before the day, of the kinds asked for, in one unit: all of them go or none.
platform::db::UnitOutcome Delete_Requests(platform::db::Connection &conn, const QDate &before, bool processed,
                                          bool unprocessed);

} // namespace cheques
