// Which nominal accounts take which transaction types when typed directly into an entry, and the VAT of
// an entry from its VAT code.
#pragma once

#include "platform/runtime/Currency.h"
#include "posting/Codes.h"

#include <QString>

namespace platform::db {
class Connection;
}

namespace posting {

// True when an open account `code` (flagged as a bank or not) may be posted directly with `transType`.
// Petty cash takes bank payments only; flagged banks, the control accounts take nothing typed in; costs
// control only journals; the VAT accounts payments, receipts and journals.
bool Posting_Allowed(const QString &code, bool bankAccount, TransType transType);

// Whether an amount given for its VAT is the gross or the net.
enum class AmountIs { Net, Gross };

// The VAT of `amount` at `rate` (a fraction, as the data files keep it): out of a gross amount, the
// amount less its net CCur(amount / (1 + rate)); on a net amount CCur(amount x rate).
platform::runtime::Currency Vat_Of(platform::runtime::Currency amount, float rate, AmountIs amountIs);

// The VAT of `amount`: Vat_Of at the rate of `vatCode` in Vat_Rates (read on DataConnection). A code with no
// row, or a row with no rate, counts as rate 0: no VAT, and a gross amount is all net.
platform::runtime::Currency Get_Vat_Rate(platform::runtime::Currency amount, const QString &vatCode,
                                         AmountIs amountIs);
// Whether Vat_Rates has a rate for the code: the entry windows refuse a code without one.
bool Vat_Code_Has_Rate(const QString &vatCode);
// The same on another connection (an earlier year's file, tests).
platform::runtime::Currency Get_Vat_Rate(platform::db::Connection &conn, platform::runtime::Currency amount,
                                         const QString &vatCode, AmountIs amountIs);

} // namespace posting
