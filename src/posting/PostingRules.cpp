#include "posting/PostingRules.h"

#include "common/Globals.h"
#include "platform/db/Connection.h"

namespace posting {

using platform::runtime::Currency;

namespace {

bool within(const QString &code, const char *from, const char *to)
{
    return code >= QLatin1String(from) && code <= QLatin1String(to);
}

bool oneOf(const QString &value, std::initializer_list<const char *> codes)
{
    for (const char *c : codes)
        if (value == QLatin1String(c))
            return true;
    return false;
}

} // namespace

bool Posting_Allowed(const QString &code, bool bankAccount, const QString &transType)
{
    // The order matters: petty cash lies inside the bank band, and the band's own rule must not let it
    // take more than bank payments.
    if (within(code, "7800", "7810"))
        return transType == QLatin1String("BP");
    if (within(code, "7650", "7999"))
        return !bankAccount;
    if (oneOf(code, {"7500", "8000", "9000"}))
        return false;
    if (code == QLatin1String("0050"))
        return oneOf(transType, {"JD", "JC"});
    if (oneOf(code, {"8200", "7501"}))
        return oneOf(transType, {"BP", "BR", "JD", "JC"});
    return true;
}

Currency Vat_Of(Currency amount, float rate, bool amountIsGross)
{
    if (amountIsGross) {
        // The divisor is a Single, as the rate is.
        const float divisor = 1.0f + rate;
        const Currency net = amount.dividedBy(double(divisor));
        return amount - net;
    }
    return amount * double(rate);
}

void Get_Vat_Rate(platform::db::Connection &conn, Currency amount, const QString &vatCode, bool amountIsGross,
                  Currency &vat)
{
    const platform::db::Recordset rate =
        conn.query(QStringLiteral("SELECT Rate FROM Vat_Rates WHERE Code = ?"), {vatCode});
    vat = Vat_Of(amount, rate.eof() ? 0.0f : rate.single(QStringLiteral("Rate")), amountIsGross);
}

void Get_Vat_Rate(Currency amount, const QString &vatCode, bool amountIsGross, Currency &vat)
{
    Get_Vat_Rate(common::DataConnection, amount, vatCode, amountIsGross, vat);
}

} // namespace posting
