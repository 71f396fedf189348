// The cancellation of a bill paid in full that carried no outlays: what was paid is refunded out of an
// office bank, the fees and their VAT written back through a fee adjustment account and VAT control, a memo
// line left on the matter, the part paid out of client money received back into a client bank, and the
// bill marked Canceled. The bill's own lines, its payments and their BillPayments rows stay as they are.
#pragma once

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"
#include "posting/BillPosting.h"

#include <QDate>
#include <QString>

namespace posting {

// A bill as the cancellation sees it, and what was paid, credited and transferred against it.
struct PaidBillFigures
{
    bool found = false;
    Currency outstanding;
    Currency billAmount; // costs and outlays with their VAT
    Currency outlays;    // outlays with their VAT
    bool canceled = false;
    qint16 billNumber = 0;
    QDate date;
    QString reference;
    QString details;
    QString vatCode;
    Currency amountPaid;   // the "CP" lines carrying the bill's number: the gross to refund
    Currency paymentVat;   // the VAT those payments settled
    Currency amountCredit; // the "CC" lines
    Currency clientAmount; // the "TD" client-side lines: paid out of client money
    QDate lastPaymentDate; // the latest "CP" line; null when there is none
};

// Reads the bill and sums its payments (set-based over the bill's lines).
PaidBillFigures Read_Paid_Bill(const QString &matter, qint16 billNumber,
                               platform::db::Connection &conn = common::DataConnection);

// Why the bill cannot be cancelled as a paid bill (the text the user is shown), or empty when it can.
QString Paid_Bill_Refusal(const PaidBillFigures &bill);

struct PaidBillCancelEntry
{
    QString matter;
    qint16 billNumber = 0;
    QDate date;
    QString reference;
    QString details;
    QString officeBank;
    QString clientBank; // empty when nothing was paid out of client money
    QString feeAdjust;
    // The figures the user was shown; the unit rolls back when the bill has changed since.
    Currency amountPaid;
    Currency paymentVat;
    Currency clientAmount;
};

struct PaidBillCancelResult : BillUnitResult
{
};

// Posts the cancellation. Refused before anything is written for an entry without a date or an account
// that is not there. Inside the unit the bill is read and checked again, so that it is cancelled once only
// and with the figures the user saw.
PaidBillCancelResult Post_Bill_Cancellation(const PaidBillCancelEntry &entry,
                                            platform::db::Connection &conn = common::DataConnection);

} // namespace posting
