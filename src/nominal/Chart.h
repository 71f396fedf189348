// The chart of accounts: where a code lies decides what kind of account it is. Bands, the display
// categories of the nominal ledger, the bank ranges, the fixed control accounts, which amount of a posted
// line an account takes, and what a new account gets from its code. Codes are four-character text and are
// compared as text, bounds inclusive. No database, no window.
#pragma once

#include "platform/runtime/Currency.h"
#include "posting/Codes.h"

#include <QString>
#include <QVector>

#include <optional>

namespace nominal {

// One entry of the nominal ledger's "Display" list.
struct Category
{
    QString text;
    QString from; // empty: no lower limit
    QString to;
    bool banksOnly = false; // only accounts flagged BankAccount
};
// The ten categories, in the list's order.
const QVector<Category> &displayCategories();
// Whether the category lists an account (for the banks-only category, its flag as stored).
bool categoryLists(const Category &category, const QString &code, bool bankAccount);
// Whether the category's totals take the account in: its code range alone.
bool categoryTotals(const Category &category, const QString &code);

bool inRange(const QString &code, const QString &from, const QString &to);
bool isOfficeBankCode(const QString &code);   // 7650-7699
bool isPettyCashCode(const QString &code);    // 7800-7810
bool isAnyBankCode(const QString &code);      // 7650-7999
bool isPartnerCode(const QString &code);      // 5000-6999
bool isBalanceSheetCode(const QString &code); // 4999 and above
// 7700-7999 outside petty cash, flagged as a bank (or being added, when the flag is not stored yet).
bool isClientBankCode(const QString &code, bool bankAccount);

// The lowest and highest code of every account, and of every bank account.
inline const QString kFirstCode = QStringLiteral("0000");
inline const QString kLastCode = QStringLiteral("9999");
inline const QString kFirstBank = posting::BankBand::OfficeFrom;
inline const QString kLastBank = posting::BankBand::ClientTo;

// One of the fixed control accounts that set-up creates.
struct ControlAccount
{
    QString code;
    QString description;
    QString transType;
};
// In the order set-up creates them.
const QVector<ControlAccount> &controlAccounts();
bool isControlAccountCode(const QString &code);

// The account's amount on a posted line by its TransType: "N" the net, "V" the VAT, "G" both; 0 for any
// other value.
platform::runtime::Currency amountForTransType(const QString &transType, platform::runtime::Currency net,
                                               platform::runtime::Currency vat);

// What an account added in the record window gets from its code.
struct NewAccountDefaults
{
    QString transType;              // "G" for 7650-7810, else "N"
    std::optional<int> partnerType; // 1 or 2 for 5000-6999 only
    bool bankAccount = false;       // 7650-7999 outside petty cash
};
NewAccountDefaults newAccountDefaults(const QString &code);
// 1 for a partner's capital account (a code divisible by 100), else 2.
int Partner_Type_For_Code(const QString &code);

// The record window's label of the account's kind: "Office Bank Account", "Petty Cash Account", "Partner
// Account", "Client Bank Account" or empty. addMode: the account is being added, its flag not yet stored.
QString accountKindLabel(const QString &code, bool bankAccount, bool addMode);
// Whether the record window opens the bank details of the account.
bool hasBankDetails(const QString &code, bool bankAccount, bool addMode);

// A balance as the nominal windows show it: 1,234.50 Dr, 1,234.50 Cr, 0.00 and five blanks.
QString balanceText(platform::runtime::Currency balance);
inline const QString kBalanceFormat = QStringLiteral("#,##0.00 Dr;#,##0.00 Cr;0.00     ");

} // namespace nominal
