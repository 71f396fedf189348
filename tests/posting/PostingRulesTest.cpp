// Which accounts take which types when typed into an entry, and the VAT worked out from a VAT code.
#include "posting/PostingRules.h"

#include "common/Globals.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace {

using platform::runtime::Currency;
using posting::AmountIs;
using posting::Get_Vat_Rate;
using posting::Posting_Allowed;
using posting::Vat_Of;

Currency money(qint64 raw)
{
    return Currency::fromRaw(raw);
}

posting::TransType typeOf(const QString &code)
{
    const std::optional<posting::TransType> type = posting::transTypeOf(code);
    EXPECT_TRUE(type) << code.toStdString();
    return type.value_or(posting::TransType::Memo);
}

TEST(PostingRulesTest, EachAccountTakesOnlyItsTypes)
{
    const QStringList allTypes = {"BP", "BR", "PP", "PR", "MC", "SI", "SC", "JD", "JC", "TD", "TC", "MM"};
    const struct
    {
        const char *code;
        bool bank;
        QStringList accepted;
    } cases[] = {
        // Petty cash, at both ends of its range, flagged as a bank or not.
        {"7800", true, {"BP"}},
        {"7805", false, {"BP"}},
        {"7810", true, {"BP"}},
        // The bank band around petty cash: a flagged bank takes nothing typed in, an unflagged one all.
        {"7650", true, {}},
        {"7660", false, allTypes},
        {"7699", true, {}},
        {"7700", true, {}},
        {"7799", false, allTypes},
        {"7811", true, {}},
        {"7999", false, allTypes},
        // Control accounts, costs control and the VAT accounts.
        {"7500", false, {}},
        {"8000", false, {}},
        {"9000", false, {}},
        {"0050", false, {"JD", "JC"}},
        {"8200", false, {"BP", "BR", "JD", "JC"}},
        {"7501", false, {"BP", "BR", "JD", "JC"}},
        // Just outside every band, and flags that only count inside the bank band.
        {"7649", true, allTypes},
        {"8001", false, allTypes},
        {"0051", false, allTypes},
        {"4000", true, allTypes},
        {"7502", false, allTypes},
    };
    for (const auto &c : cases) {
        for (const QString &type : allTypes) {
            SCOPED_TRACE(QStringLiteral("%1 bank=%2 %3")
                             .arg(QLatin1String(c.code))
                             .arg(c.bank)
                             .arg(type)
                             .toStdString());
            EXPECT_EQ(Posting_Allowed(QLatin1String(c.code), c.bank, typeOf(type)),
                      c.accepted.contains(type));
        }
    }
}

TEST(PostingRulesTest, TypesAndCodesCompareAsExactText)
{
    // A type read in another case is no type at all, so it can take no account.
    EXPECT_FALSE(posting::transTypeOf(QStringLiteral("bp")));
    EXPECT_FALSE(posting::transTypeOf(QStringLiteral("jd")));
    EXPECT_FALSE(posting::transTypeOf(QStringLiteral("BP ")));
    EXPECT_EQ(posting::transTypeOf(QStringLiteral("BP")), posting::TransType::BankPayment);
    // "80" sorts below "8000" as text but is no control account.
    EXPECT_TRUE(Posting_Allowed(QStringLiteral("80"), false, posting::TransType::Memo));
}

TEST(PostingRulesTest, VatOfGrossAndNetAmounts)
{
    const struct
    {
        qint64 amount;
        float rate;
        bool gross;
        qint64 vat;
    } cases[] = {
        {120'0000, 0.2f, true, 20'0000},
        {100'0000, 0.175f, false, 17'5000},
        {100'0000, 0.175f, true, 14'8936},
        {100'0000, 0.0f, true, 0},
        {100'0000, 0.0f, false, 0},
        {-120'0000, 0.2f, true, -20'0000},
        {1, 0.5f, false, 0},
        {3, 0.5f, false, 2}, // halves go to the even digit
        {0, 0.2f, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(Vat_Of(money(c.amount), c.rate, c.gross ? AmountIs::Gross : AmountIs::Net), money(c.vat));
    }
}

class VatRateTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        common::DataConnection.open(mainDataFile());
        common::DataConnection.execute(QStringLiteral("DELETE FROM Vat_Rates"));
        const struct
        {
            int code;
            QVariant rate;
        } rates[] = {{1, 0.0f}, {2, 0.175f}, {3, 0.2f}, {4, QVariant()}};
        for (const auto &r : rates)
            common::DataConnection.execute(
                QStringLiteral("INSERT INTO Vat_Rates (Code, Details, Rate) VALUES (?, '', ?)"),
                {r.code, r.rate});
    }
};

TEST_F(VatRateTest, ReadsTheRateOfTheCode)
{
    const struct
    {
        const char *code;
        qint64 amount;
        bool gross;
        qint64 vat;
    } cases[] = {
        {"3", 120'0000, true, 20'0000},
        {"2", 100'0000, false, 17'5000},
        {"2", 100'0000, true, 14'8936},
        {"1", 100'0000, false, 0},
        // No row, and a row without a rate: no VAT.
        {"9", 100'0000, false, 0},
        {"9", 100'0000, true, 0},
        {"4", 100'0000, true, 0},
        {"", 100'0000, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(
            Get_Vat_Rate(money(c.amount), QLatin1String(c.code), c.gross ? AmountIs::Gross : AmountIs::Net),
            money(c.vat));
    }
}

} // namespace
