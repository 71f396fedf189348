// One transaction line and the ledger lines that hang off it, each written together with the balance move
// it makes. The move follows from the transaction line's own amounts and nothing else: a matter or time line
// moves its balance by Net, a supplier line by Net + Vat, a nominal line by the part its account's kind
// names. So every stored balance stays the sum of its lines, whatever amounts a caller passes.
#pragma once

#include "posting/Codes.h"
#include "posting/Writers.h"

namespace posting {

// The amount a line on a nominal account of that kind (Nominal.TransType) moves; Net for an unknown kind.
Currency nominalAmountOf(const QString &kind, Currency net, Currency vat);

struct TransLine
{
    QDate date;
    QString details;
    QString reference;
    QString vatCode;
    Currency vat;
    Currency net;
    qint32 number = 0;
    qint16 subNumber = 0;
    TransType type = TransType::Memo;
};

class LedgerLines
{
public:
    // Writes the transaction line; its ledger lines follow, in the caller's unit.
    LedgerLines(platform::db::Connection &conn, const TransLine &line);

    void nominal(const QString &code, Side side, Reversing reverse = Reversing::No);
    void matter(const QString &matter, Side side, const MatterBill &bill = {});
    void creditor(const QString &reference, Side side, Currency allocated = {});
    void time(const QString &matter, Side side, const TimeWork &work);

private:
    platform::db::Connection &conn_;
    TransLine line_;
};

} // namespace posting
