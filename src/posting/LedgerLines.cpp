#include "posting/LedgerLines.h"

namespace posting {

Currency nominalAmountOf(const QString &kind, Currency net, Currency vat)
{
    if (kind == NominalKind::Gross)
        return net + vat;
    if (kind == NominalKind::Vat)
        return vat;
    return net;
}

LedgerLines::LedgerLines(platform::db::Connection &conn, const TransLine &line) : conn_(conn), line_(line)
{
    Transaction(conn_).AddTrans(line_.date, line_.details, line_.reference, line_.vatCode, line_.vat,
                                line_.net, line_.number, line_.subNumber, line_.type);
}

void LedgerLines::nominal(const QString &code, Side side, Reversing reverse)
{
    const QVariant kind =
        conn_.scalar(QStringLiteral("SELECT TransType FROM Nominal WHERE Code = ?"), {code});
    if (!kind.isValid())
        throw MissingAccount(MissingAccount::Kind::Nominal, code);
    NominalT nominals(conn_);
    nominals.AddTrans(code, line_.number, line_.subNumber, side, reverse);
    nominals.UpdateBalance(code, nominalAmountOf(kind.toString(), line_.net, line_.vat), side);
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
