/*
 * Stores postings as a transaction row followed by its ledger lines, and refuses a unit whose
 * nominal lines do not balance. Building a LedgerLines writes the transaction row; each later call
 * adds one ledger line under the same number and sub-number and moves the matching balance.
 * Nominal lines also add their signed amount to a NominalMoves kept with the unit. The total is
 * tested only at commit, so a unit may be out of balance between calls, but not at its end.
 */
#include "posting/LedgerLines.h"

#include "platform/db/RunnerUnit.h"
#include "platform/runtime/Format.h"

#include <algorithm>

namespace posting {

namespace {

// The nominal moves of the open unit (debit up) and the transaction numbers they were written under.
class NominalMoves : public platform::db::UnitCheck
{
public:
    void add(qint32 number, Currency move)
    {
        // The first number sets both ends of the range; without that, min would keep the initial 0
        // and the message would name a transaction 0. Numbers 41 then 42 give 41 to 42.
        if (!seen_) {
            first_ = last_ = number;
            seen_ = true;
        }
        first_ = std::min(first_, number);
        last_ = std::max(last_, number);
        total_ += move;
    }
    void beforeCommit() override
    {
        if (total_ != Currency())
            throw UnbalancedPosting(first_, last_, total_);
    }

private:
    Currency total_;
    qint32 first_ = 0;
    qint32 last_ = 0;
    bool seen_ = false;
};

QString unbalancedText(qint32 first, qint32 last, Currency debitOver)
{
    const QString which = first == last ? QStringLiteral("Transaction %1").arg(first)
                                        : QStringLiteral("Transactions %1 to %2").arg(first).arg(last);
    // The sign goes into the words and the amount is shown positive: -5 reads as 5.00 more in
    // credit than in debit.
    const Currency over = debitOver < Currency() ? -debitOver : debitOver;
    return QStringLiteral(
               "%1 would leave the nominal ledger out of balance: its lines come to %2 more in %3. "
               "Nothing of it has been posted.")
        .arg(which, platform::runtime::Format(over, QStringLiteral("#,##0.00")),
             debitOver < Currency() ? QStringLiteral("credit than in debit")
                                    : QStringLiteral("debit than in credit"));
}

} // namespace

UnbalancedPosting::UnbalancedPosting(qint32 firstNumber, qint32 lastNumber, Currency debitOver)
    : platform::runtime::Error(Number, unbalancedText(firstNumber, lastNumber, debitOver)),
      debitOver_(debitOver)
{
}

// With Net 100 and Vat 20 a Gross account moves 120, a Vat account 20 and any other 100.
Currency nominalAmountOf(const QString &kind, Currency net, Currency vat)
{
    if (kind == NominalKind::Gross)
        return net + vat;
    if (kind == NominalKind::Vat)
        return vat;
    return net;
}

QString NominalKinds::of(const QString &code)
{
    // The cache compares the code exactly while the query ignores case, so another spelling of a
    // code is read once more and gives the same kind.
    if (const auto found = kinds_.constFind(code); found != kinds_.constEnd())
        return *found;
    const QVariant kind = conn_.scalar(
        QStringLiteral("SELECT TransType FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"), {code});
    if (!kind.isValid())
        throw MissingAccount(MissingAccount::Kind::Nominal, code);
    return kinds_.insert(code, kind.toString()).value();
}

LedgerLines::LedgerLines(platform::db::Connection &conn, const TransLine &line, NominalKinds *kinds)
    : conn_(conn), line_(line), kinds_(kinds)
{
    Transaction(conn_).AddTrans(line_.date, line_.details, line_.reference, line_.vatCode, line_.vat,
                                line_.net, line_.number, line_.subNumber, line_.type);
}

void LedgerLines::nominal(const QString &code, Side side, Reversing reverse)
{
    const QString kind = kinds_ ? kinds_->of(code) : NominalKinds(conn_).of(code);
    const Currency amount = nominalAmountOf(kind, line_.net, line_.vat);
    NominalT nominals(conn_);
    nominals.AddTrans(code, line_.number, line_.subNumber, side, reverse);
    nominals.UpdateBalance(code, amount, side);
    // Debits add and credits subtract: a Gross bank credited 120, a Net account debited 100 and a
    // Vat account debited 20 come to nothing.
    if (platform::db::isRunnerUnit(conn_))
        conn_.unitCheck<NominalMoves>().add(line_.number, side == Side::Credit ? -amount : amount);
}

void LedgerLines::matter(const QString &matter, Side side, const MatterBill &bill)
{
    MatterT matters(conn_);
    matters.AddTrans(matter, line_.number, line_.subNumber, side, bill);
    matters.UpdateBalance(matter, line_.net, side);
}

void LedgerLines::creditor(const QString &reference, Side side, Currency allocated)
{
    CreditorT creditors(conn_);
    creditors.AddTrans(reference, line_.number, line_.subNumber, side, allocated);
    creditors.UpdateBalance(reference, line_.net + line_.vat, side);
}

void LedgerLines::time(const QString &matter, Side side, const TimeWork &work)
{
    TimeT times(conn_);
    times.AddTrans(matter, line_.number, line_.subNumber, side, work);
    times.UpdateBalance(matter, line_.net, side);
}

} // namespace posting
