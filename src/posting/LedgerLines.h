// One transaction line and the ledger lines that hang off it, each written together with the balance move
// it makes. The move follows from the transaction line's own amounts and nothing else: a matter or time line
// moves its balance by Net, a supplier line by Net + Vat, a nominal line by the part its account's kind
// names. So every stored balance stays the sum of its lines, whatever amounts a caller passes.
//
// And the books stay balanced whatever a caller passes: the nominal moves of each unit are added up as
// they are written, and a unit whose moves do not come to nothing is refused at its commit
// (UnbalancedPosting) and rolls back whole.
#pragma once

#include "posting/Codes.h"
#include "posting/Writers.h"

#include <QHash>

namespace posting {

// The amount a line on a nominal account of that kind (Nominal.TransType) moves; Net for an unknown kind.
Currency nominalAmountOf(const QString &kind, Currency net, Currency vat);

// A unit's nominal lines came to more in debit than in credit, or the other way: nothing of it is stored.
class UnbalancedPosting : public platform::runtime::Error
{
public:
    static constexpr int Number = platform::runtime::InvalidProcedureCall::Number;
    UnbalancedPosting(qint32 firstNumber, qint32 lastNumber, Currency debitOver);
    Currency debitOver() const { return debitOver_; }

private:
    Currency debitOver_;
};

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

// The kinds of the nominal accounts a posting of many units writes to, each read once: an account's kind is
// set when it is made and never changed, and an account gone meanwhile still fails its line's insert.
class NominalKinds
{
public:
    explicit NominalKinds(platform::db::Connection &conn) : conn_(conn) {}
    // Throws MissingAccount when there is no such account (not kept: it may be made before the next read).
    QString of(const QString &code);

private:
    platform::db::Connection &conn_;
    QHash<QString, QString> kinds_;
};

class LedgerLines
{
public:
    // Writes the transaction line; its ledger lines follow, in the caller's unit. With `kinds`, the nominal
    // accounts' kinds are taken from it.
    LedgerLines(platform::db::Connection &conn, const TransLine &line, NominalKinds *kinds = nullptr);

    void nominal(const QString &code, Side side, Reversing reverse = Reversing::No);
    void matter(const QString &matter, Side side, const MatterBill &bill = {});
    void creditor(const QString &reference, Side side, Currency allocated = {});
    void time(const QString &matter, Side side, const TimeWork &work);

private:
    platform::db::Connection &conn_;
    TransLine line_;
    NominalKinds *kinds_;
};

} // namespace posting
