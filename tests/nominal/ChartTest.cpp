// The chart's rules as tables: which categories list a code, what a new account takes from its code, the
// record window's label of an account's kind, and which amount of a line an account takes.
#include "nominal/Chart.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using nominal::Category;
using nominal::displayCategories;
using platform::runtime::Currency;

// The indexes of the categories that list the code.
QList<int> listingCategories(const QString &code, bool bankAccount)
{
    // A code can fall in several categories. The indexes come out in ascending order, so the
    // expected lists must be written that way too.
    QList<int> found;
    for (int i = 0; i < displayCategories().size(); ++i)
        if (nominal::categoryLists(displayCategories().at(i), code, bankAccount))
            found << i;
    return found;
}

TEST(ChartTest, CategoriesListTheirBoundsInclusive)
{
    // The indexes used below, including at(7), depend on this count and on the order of the
    // categories, so a new category means renumbering the table.
    ASSERT_EQ(displayCategories().size(), 10);
    EXPECT_EQ(displayCategories().first().text, QStringLiteral("All Accounts (0001 - 9999)"));
    EXPECT_EQ(displayCategories().last().text, QStringLiteral("Current Liability Accounts (8000 - 9998)"));
    // The codes sit in pairs on either side of a bound: 4998 is still in category 2 and 4999 is
    // the first in 3. The bank flag matters only for some: 7700 is in 7 when flagged and not
    // otherwise. 0000 is listed under all accounts although that label starts at 0001.
    const struct
    {
        const char *code;
        bool bank;
        QList<int> categories;
    } cases[] = {
        {"0000", false, {0, 1}},   {"0999", false, {0, 1}},    {"1000", false, {0, 2}},
        {"4998", false, {0, 2}},   {"4999", false, {0, 3}},    {"6999", false, {0, 3}},
        {"7000", false, {0, 4}},   {"7499", false, {0, 4}},    {"7500", false, {0, 5}},
        {"7650", true, {0, 5, 6}}, {"7699", true, {0, 5, 6}},  {"7700", true, {0, 5, 7}},
        {"7700", false, {0, 5}},   {"7805", false, {0, 5, 8}}, {"7810", false, {0, 5, 8}},
        {"7999", true, {0, 5, 7}}, {"8000", false, {0, 9}},    {"9998", false, {0, 9}},
        {"9999", false, {0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(listingCategories(QString::fromLatin1(c.code), c.bank), c.categories) << c.code;
    // The client banks' totals take in every code of the range, petty cash and unflagged codes included.
    const Category &clientBanks = displayCategories().at(7);
    EXPECT_TRUE(clientBanks.banksOnly);
    EXPECT_TRUE(nominal::categoryTotals(clientBanks, QStringLiteral("7805")));
    EXPECT_FALSE(nominal::categoryLists(clientBanks, QStringLiteral("7805"), false));
}

TEST(ChartTest, ANewAccountTakesItsDefaultsFromItsCode)
{
    // The rows probe the edges of each band. 7649 gets no bank flag and 7660 does; 7805 and 7810
    // are gross accounts without the flag, and 7811 is a bank again. 4999 and 7000 show that a
    // partner type is given only between them.
    const struct
    {
        const char *code;
        const char *transType;
        std::optional<int> partnerType;
        bool bank;
    } cases[] = {
        {"7750", "G", {}, true},  {"7850", "N", {}, true},  {"7805", "G", {}, false}, {"7660", "G", {}, true},
        {"7810", "G", {}, false}, {"7811", "N", {}, true},  {"7649", "N", {}, false}, {"7999", "N", {}, true},
        {"5100", "N", 1, false},  {"5110", "N", 2, false},  {"5000", "N", 1, false},  {"6999", "N", 2, false},
        {"4999", "N", {}, false}, {"7000", "N", {}, false}, {"4000", "N", {}, false}, {"7700", "G", {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const nominal::NewAccountDefaults d = nominal::newAccountDefaults(QString::fromLatin1(c.code));
        EXPECT_EQ(d.transType, QString::fromLatin1(c.transType));
        // Compares optionals, so an account without a partner type must have none at all; a 0
        // would fail.
        EXPECT_EQ(d.partnerType, c.partnerType);
        EXPECT_EQ(d.bankAccount, c.bank);
    }
}

TEST(ChartTest, TheRecordWindowLabelsAnAccountByItsBand)
{
    // An unflagged 7750 has no label once it exists, but is a client bank while being added, in
    // line with the flag a new account of that code receives. 7650 is an office bank even without
    // the flag, and 7805 stays petty cash even with it.
    const struct
    {
        const char *code;
        bool bank;
        bool adding;
        const char *label;
        bool bankDetails;
    } cases[] = {
        {"7650", false, false, "Office Bank Account", true},
        {"7805", false, false, "Petty Cash Account", false},
        {"7805", true, true, "Petty Cash Account", false},
        {"5110", false, false, "Partner Account", false},
        {"7750", true, false, "Client Bank Account", true},
        {"7750", false, false, "", false},
        {"7750", false, true, "Client Bank Account", true},
        {"8200", false, false, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(nominal::accountKindLabel(code, c.bank, c.adding), QString::fromLatin1(c.label));
        EXPECT_EQ(nominal::hasBankDetails(code, c.bank, c.adding), c.bankDetails);
    }
}

TEST(ChartTest, FixedAccountsAmountsAndBalances)
{
    QStringList codes;
    for (const nominal::ControlAccount &a : nominal::controlAccounts())
        codes << a.code;
    // The comparison includes the order, which is not by code: 7501 comes after 8200.
    EXPECT_EQ(codes,
              (QStringList{"0050", "4150", "4999", "7500", "7503", "7504", "8000", "8200", "7501", "9000"}));
    EXPECT_TRUE(nominal::isControlAccountCode(QStringLiteral("8200")));
    EXPECT_FALSE(nominal::isControlAccountCode(QStringLiteral("8201")));

    const Currency net = Currency::fromUnits(100), vat = Currency::fromUnits(20);
    EXPECT_EQ(nominal::amountForTransType(QStringLiteral("N"), net, vat), net);
    EXPECT_EQ(nominal::amountForTransType(QStringLiteral("V"), net, vat), vat);
    EXPECT_EQ(nominal::amountForTransType(QStringLiteral("G"), net, vat), net + vat);
    // An unknown type gives zero rather than falling back to the net amount.
    EXPECT_EQ(nominal::amountForTransType(QStringLiteral("X"), net, vat), Currency());

    // Raw amounts are in ten-thousandths, so 5000 is 0.50 and the sum is 1,234.50. A positive
    // balance is a debit; a negative one is shown without its sign as a credit.
    EXPECT_EQ(nominal::balanceText(Currency::fromUnits(1234) + Currency::fromRaw(5000)),
              QStringLiteral("1,234.50 Dr"));
    EXPECT_EQ(nominal::balanceText(Currency() - Currency::fromUnits(10)), QStringLiteral("10.00 Cr"));
    // The trailing spaces are part of the expected text for a zero balance.
    EXPECT_EQ(nominal::balanceText(Currency()), QStringLiteral("0.00     "));
    // 4999 is the first balance sheet code, the same bound below which an auditor journal refuses
    // a line.
    EXPECT_TRUE(nominal::isBalanceSheetCode(QStringLiteral("4999")));
    EXPECT_FALSE(nominal::isBalanceSheetCode(QStringLiteral("4998")));
}

} // namespace
