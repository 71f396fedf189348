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

bool Posting_Allowed(const QString &code, bool bankAccount, TransType transType)
{
    const bool journal = transType == TransType::JournalDebit || transType == TransType::JournalCredit;
    // The order matters: petty cash lies inside the bank band, and the band's own rule must not let it
    // take more than bank payments.
    if (within(code, "7800", "7810"))
        return transType == TransType::BankPayment;
    if (within(code, "7650", "7999"))
        return !bankAccount;
    if (oneOf(code, {"7500", "8000", "9000"}))
        return false;
    if (code == QLatin1String("0050"))
        return journal;
    if (oneOf(code, {"8200", "7501"}))
        return journal || transType == TransType::BankPayment || transType == TransType::BankReceipt;
    return true;
}

Currency Vat_Of(Currency amount, float rate, AmountIs amountIs)
{
    if (amountIs == AmountIs::Gross) {
        // The divisor is a Single, as the rate is.
        const float divisor = 1.0f + rate;
        const Currency net = amount.dividedBy(double(divisor));
        return amount - net;
    }
    return amount * double(rate);
}

namespace {

// The code's row of Vat_Rates. Codes are numbers there, bound as one (a server compares no text with them);
// a text that is no number names none.
platform::db::Recordset vatRateRow(platform::db::Connection &conn, const QString &vatCode)
{
    bool isNumber = false;
    const qint64 code = vatCode.trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return {};
    return conn.query(QStringLiteral("SELECT Rate FROM Vat_Rates WHERE Code = ?"), {code});
}

} // namespace

Currency Get_Vat_Rate(platform::db::Connection &conn, Currency amount, const QString &vatCode,
                      AmountIs amountIs)
{
    const platform::db::Recordset rate = vatRateRow(conn, vatCode);
    return Vat_Of(amount, rate.eof() ? 0.0f : rate.single(QStringLiteral("Rate")), amountIs);
}

bool Vat_Code_Has_Rate(const QString &vatCode)
{
    const platform::db::Recordset rate = vatRateRow(common::DataConnection, vatCode);
    return !rate.eof() && !rate.value(QStringLiteral("Rate")).isNull();
}

Currency Get_Vat_Rate(Currency amount, const QString &vatCode, AmountIs amountIs)
{
    return Get_Vat_Rate(common::DataConnection, amount, vatCode, amountIs);
}

} // namespace posting
