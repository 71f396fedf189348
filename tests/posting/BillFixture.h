// The matter of a bill as a practice has it before billing: outlays on its office account (unbilled office
// lines with their VAT) and unbilled time, all posted through the ledger lines so that the invariant holds,
// numbered far above the transactions the tests post.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/TransactionGuard.h"
#include "platform/runtime/Currency.h"
#include "posting/BillPosting.h"
#include "posting/Codes.h"
#include "posting/LedgerLines.h"

#include <QDate>
#include <QString>

namespace billtest {

using platform::runtime::Currency;

inline Currency cents(qint64 c)
{
    return Currency::fromRaw(c * 100);
}

inline void addVatRate(platform::db::Connection &conn, int code, double rate)
{
    conn.execute(QStringLiteral("INSERT INTO Vat_Rates (Code, Details, Rate) VALUES (?, ?, ?)"),
                 {code, QStringLiteral("Rate %1").arg(code), rate});
}

inline qint32 nextFixtureNumber(platform::db::Connection &conn)
{
    return static_cast<qint32>(
        conn.scalar(QStringLiteral("SELECT COALESCE(MAX(Number), 800000) + 1 FROM Transactions WHERE "
                                   "Number > 800000 AND Number < 900000"))
            .toLongLong());
}

// A bill of fees on the matter as Issue Costs writes it at VAT code 1, with nothing else billed.
inline posting::BillEntry feesBillEntry(const QString &matter, const QDate &date, const QString &reference,
                                        Currency net, Currency vat)
{
    posting::BillEntry e;
    e.matter = matter;
    e.date = date;
    e.reference = reference;
    e.details = QStringLiteral("Issue Cost");
    e.vatCode = QStringLiteral("1");
    e.costsNet = net;
    e.costsVat = vat;
    return e;
}

// An outlay paid out of the office bank for the matter: an "OD" line (or "OC", a refund) left unbilled.
inline posting::LineLink addOutlay(platform::db::Connection &conn, const QString &matter, const QDate &date,
                                   Currency net, Currency vat, const QString &details,
                                   posting::Side side = posting::Side::OfficeDebit)
{
    using namespace posting;
    platform::db::TransactionGuard unit(conn);
    const qint32 number = nextFixtureNumber(conn);
    const bool debit = side == Side::OfficeDebit;
    LedgerLines line(conn, {date, details, QStringLiteral("CHQ%1").arg(number % 1000), QStringLiteral("1"),
                            vat, net, number, 1, debit ? TransType::BankPayment : TransType::BankReceipt});
    line.matter(matter, side, MatterBill{.status = BillStatus::Unbilled});
    line.nominal(FixedNominal::OfficeControl, debit ? Side::Debit : Side::Credit);
    line.nominal(FixedNominal::VatControl, debit ? Side::Debit : Side::Credit);
    line.nominal(QStringLiteral("7650"), debit ? Side::Credit : Side::Debit);
    unit.commit();
    return {number, 1};
}

// Time recorded on the matter and not yet billed.
inline posting::LineLink addTime(platform::db::Connection &conn, const QString &matter, const QDate &date,
                                 Currency charge, int units, Currency cost, const QString &details)
{
    using namespace posting;
    platform::db::TransactionGuard unit(conn);
    const qint32 number = nextFixtureNumber(conn);
    LedgerLines line(conn, {date,
                            details,
                            QStringLiteral("FE1"),
                            QStringLiteral("0"),
                            {},
                            charge,
                            number,
                            0,
                            TransType::TimeCharged});
    line.time(matter, Side::Debit,
              TimeWork{.units = units,
                       .feeEarner = QStringLiteral("FE1"),
                       .status = TimeStatus::Unbilled,
                       .cost = cost,
                       .multiplier = 1,
                       .actualTime = units * 6});
    line.nominal(FixedNominal::TimeControl, Side::Debit);
    line.nominal(FixedNominal::TimeSuspense, Side::Credit);
    unit.commit();
    return {number, 0};
}

} // namespace billtest
