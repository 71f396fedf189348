/*
 * Sorts nominal codes into kinds of account by comparing them as text with fixed bands, and
 * derives from the band what an account is called, which lists show it and what it starts with.
 * Apart from the open-ended balance-sheet test, the band tests go through inRange, and labels,
 * bank details and defaults are built on those tests, so moving a band shifts them together. No
 * state is kept beyond two constant tables, built at their first use and returned by reference.
 * Where the code alone cannot settle the kind, as for client banks, the caller passes the
 * account's bank flag.
 */
#include "nominal/Chart.h"

#include "platform/runtime/Format.h"

namespace nominal {

using platform::runtime::Currency;

const QVector<Category> &displayCategories()
{
    // The ranges overlap, so one account can stand under several entries: 7660 falls under all
    // accounts, current assets and office banks. The income entry's empty lower limit works
    // without a special case because no text sorts before an empty string.
    static const QVector<Category> categories = {
        {QStringLiteral("All Accounts (0001 - 9999)"), QStringLiteral("0000"), QStringLiteral("9999")},
        {QStringLiteral("Income Accounts (0001 - 0999)"), QString(), QStringLiteral("0999")},
        {QStringLiteral("Expenditure Accounts (1000 - 4998)"), QStringLiteral("1000"),
         QStringLiteral("4998")},
        {QStringLiteral("Partners Accounts (4999 - 6999)"), QStringLiteral("4999"), QStringLiteral("6999")},
        {QStringLiteral("Fixed Asset Accounts (7000 - 7499)"), QStringLiteral("7000"),
         QStringLiteral("7499")},
        {QStringLiteral("Current Asset Accounts (7500 - 7999)"), QStringLiteral("7500"),
         QStringLiteral("7999")},
        {QStringLiteral("Office Bank Accounts (7650 - 7699)"), posting::BankBand::OfficeFrom,
         posting::BankBand::OfficeTo},
        {QStringLiteral("Client Bank Accounts (7700 - 7999)"), posting::BankBand::ClientFrom,
         posting::BankBand::ClientTo, true},
        {QStringLiteral("Petty Cash Accounts (7800 - 7810)"), posting::BankBand::PettyCashFrom,
         posting::BankBand::PettyCashTo},
        {QStringLiteral("Current Liability Accounts (8000 - 9998)"), QStringLiteral("8000"),
         QStringLiteral("9998")},
    };
    return categories;
}

bool inRange(const QString &code, const QString &from, const QString &to)
{
    // Text order equals number order only while codes have the same length: "765" sorts before
    // "7650", and "76500" lies between "7650" and "7699". Codes must therefore keep their leading
    // zeros.
    return code >= from && code <= to;
}

bool categoryTotals(const Category &category, const QString &code)
{
    return inRange(code, category.from, category.to);
}

bool categoryLists(const Category &category, const QString &code, bool bankAccount)
{
    // A client-band account without the bank flag, say 7720, is left out of the list yet still
    // counts in categoryTotals, so the listed rows need not add up to the category's total.
    return categoryTotals(category, code) && (!category.banksOnly || bankAccount);
}

bool isOfficeBankCode(const QString &code)
{
    return inRange(code, posting::BankBand::OfficeFrom, posting::BankBand::OfficeTo);
}

bool isPettyCashCode(const QString &code)
{
    return inRange(code, posting::BankBand::PettyCashFrom, posting::BankBand::PettyCashTo);
}

bool isAnyBankCode(const QString &code)
{
    return inRange(code, kFirstBank, kLastBank);
}

bool isPartnerCode(const QString &code)
{
    return inRange(code, QStringLiteral("5000"), QStringLiteral("6999"));
}

bool isBalanceSheetCode(const QString &code)
{
    return code >= posting::FixedNominal::ResultLastYear;
}

bool isClientBankCode(const QString &code, bool bankAccount)
{
    // The petty-cash codes lie inside the client band, so the range test alone would take them in.
    return inRange(code, posting::BankBand::ClientFrom, posting::BankBand::ClientTo) &&
           !isPettyCashCode(code) && bankAccount;
}

const QVector<ControlAccount> &controlAccounts()
{
    using namespace posting;
    static const QVector<ControlAccount> accounts = {
        {FixedNominal::CostsControl, QStringLiteral("Costs Control Account"), NominalKind::Net},
        {FixedNominal::BadDebtsControl, QStringLiteral("Bad Debts Control Account"), NominalKind::Net},
        {FixedNominal::ResultLastYear, QStringLiteral("Result for Last Year"), NominalKind::Net},
        {FixedNominal::OfficeControl, QStringLiteral("Office Control Account"), NominalKind::Net},
        {FixedNominal::TimeControl, QStringLiteral("Time Control Account"), NominalKind::Net},
        {FixedNominal::TimeSuspense, QStringLiteral("Time Supense Account"), NominalKind::Net},
        {FixedNominal::ClientControl, QStringLiteral("Client Control Account"), NominalKind::Net},
        {FixedNominal::VatControl, QStringLiteral("VAT Control Account"), NominalKind::Vat},
        {FixedNominal::VatSuspense, QStringLiteral("VAT Supense Account"), NominalKind::Vat},
        {FixedNominal::SuppliersControl, QStringLiteral("Suppliers Control Account"), NominalKind::Gross},
    };
    return accounts;
}

bool isControlAccountCode(const QString &code)
{
    for (const ControlAccount &account : controlAccounts())
        if (account.code == code)
            return true;
    return false;
}

Currency amountForTransType(const QString &transType, Currency net, Currency vat)
{
    // With net 100 and VAT 20, "N" gives 100, "V" 20 and "G" 120. The comparison is
    // case-sensitive.
    if (transType == posting::NominalKind::Net)
        return net;
    if (transType == posting::NominalKind::Vat)
        return vat;
    if (transType == posting::NominalKind::Gross)
        return net + vat;
    return Currency();
}

int Partner_Type_For_Code(const QString &code)
{
    // 5100 gives 1 and 5101 gives 2. Text that is no number converts to 0 and so gives 1, which is
    // why the band is tested by the caller first.
    return code.toInt() % 100 == 0 ? 1 : 2;
}

NewAccountDefaults newAccountDefaults(const QString &code)
{
    NewAccountDefaults d;
    // Up to the last petty-cash code only: bank codes above it take the net.
    d.transType = inRange(code, posting::BankBand::OfficeFrom, posting::BankBand::PettyCashTo)
                      ? posting::NominalKind::Gross
                      : posting::NominalKind::Net;
    if (isPartnerCode(code))
        d.partnerType = Partner_Type_For_Code(code);
    // The flag and the amount type part ways above the client banks: 7805 takes the gross without
    // being a bank, while 7900 is a bank that takes the net.
    d.bankAccount = isAnyBankCode(code) && !isPettyCashCode(code);
    return d;
}

QString accountKindLabel(const QString &code, bool bankAccount, bool addMode)
{
    if (isOfficeBankCode(code))
        return QStringLiteral("Office Bank Account");
    if (isPettyCashCode(code))
        return QStringLiteral("Petty Cash Account");
    if (isPartnerCode(code))
        return QStringLiteral("Partner Account");
    // While an account is being added, addMode stands in for the flag, so a code such as 7720 is
    // labelled a client bank before anything is stored. hasBankDetails does the same, which keeps
    // label and bank details in step.
    if (isClientBankCode(code, bankAccount || addMode))
        return QStringLiteral("Client Bank Account");
    return {};
}

bool hasBankDetails(const QString &code, bool bankAccount, bool addMode)
{
    return isOfficeBankCode(code) || isClientBankCode(code, bankAccount || addMode);
}

QString balanceText(Currency balance)
{
    return platform::runtime::Format(balance, kBalanceFormat);
}

} // namespace nominal
