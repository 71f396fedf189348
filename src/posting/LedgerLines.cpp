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

void LedgerLines::nominal(const QString &code, const QString &side, bool reverse)
{
    const QVariant kind =
        conn_.scalar(QStringLiteral("SELECT TransType FROM Nominal WHERE Code = ?"), {code});
    if (!kind.isValid())
        throw MissingAccount(MissingAccount::Kind::Nominal, code);
    NominalT nominals(conn_);
    nominals.AddTrans(code, line_.number, line_.subNumber, side, reverse);
    nominals.UpdateBalance(code, nominalAmountOf(kind.toString(), line_.net, line_.vat), side);
}

void LedgerLines::matter(const QString &matter, const QString &side, qint16 billStatus, qint16 billNumber,
                         Currency outNet, Currency outVat, const QString &suppCode)
{
    MatterT matters(conn_);
    matters.AddTrans(matter, line_.number, line_.subNumber, side, billStatus, billNumber, outNet, outVat,
                     suppCode);
    matters.UpdateBalance(matter, line_.net, side);
}

void LedgerLines::creditor(const QString &reference, const QString &side, Currency allocated)
{
    CreditorT creditors(conn_);
    creditors.AddTrans(reference, line_.number, line_.subNumber, side, allocated);
    creditors.UpdateBalance(reference, line_.net + line_.vat, side);
}

void LedgerLines::time(const QString &matter, const QString &side, int units, int weekNumber,
                       const QString &feeEarner, qint16 status, Currency cost, int multiplier, int actualTime)
{
    TimeT times(conn_);
    times.AddTrans(matter, line_.number, line_.subNumber, side, units, weekNumber, feeEarner, status, cost,
                   multiplier, actualTime);
    times.UpdateBalance(matter, line_.net, side);
}

} // namespace posting
