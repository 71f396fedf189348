// The VAT rates window: fifteen rows shown in per cent, stored as fractions that read back unchanged.
#include "../common/DataConnectionFixture.h"

#include "platform/runtime/Currency.h"
#include "settings/windows/frmVatRates.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace common;
using platform::runtime::Currency;
using settings::frmVatRates;
using testsupport::clearText;
using testsupport::click;
using testsupport::focusTo;
using testsupport::showActive;
using testsupport::typeText;

namespace {

// Checks the VAT rates window against a Vat_Rates table that is emptied before each test, so that
// a test decides which codes exist. Rows go in through addRate, the window is opened and typed
// into, and rateOf and detailsOf then read the table directly, not the window's own figures. Array
// index i in the window stands for code i + 1. Rates are fractions in the table and per cent on
// screen, and they are compared exactly, because a conversion that drifts would alter a rate just
// by saving it.
class VatRatesTest : public DataConnectionFixture
{
protected:
    void SetUp() override
    {
        DataConnectionFixture::SetUp();
        common::UserRights.SettingsMenu = true; // the Settings menu's window
        // Runs after the base SetUp, which has to provide the connection first.
        DataConnection.execute(QStringLiteral("DELETE FROM Vat_Rates"));
    }
    // Details and rate are variants so that a test can store NULL by passing an empty QVariant.
    void addRate(int code, const QVariant &details, const QVariant &rate)
    {
        DataConnection.execute(QStringLiteral("INSERT INTO Vat_Rates (Code, Details, Rate) VALUES (?, ?, ?)"),
                               {code, details, rate});
    }
    void addStandardRows()
    {
        addRate(1, QStringLiteral("Exempt"), 0.0);
        addRate(2, QStringLiteral("Standard"), 0.175);
        addRate(3, QStringLiteral("Current"), 0.2);
        // Codes 4 to 15 get no description and a zero rate, which completes the fifteen rows the
        // window shows.
        for (int code = 4; code <= 15; ++code)
            addRate(code, QVariant(), 0.0);
    }
    frmVatRates *open()
    {
        frmVatRates *w = platform::ui::Forms::instance<frmVatRates>();
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(w->showModeless());
        EXPECT_TRUE(showActive(w));
        return w;
    }
    QVariant rateOf(int code)
    {
        return DataConnection.scalar(QStringLiteral("SELECT Rate FROM Vat_Rates WHERE Code = ?"), {code});
    }
    QVariant detailsOf(int code)
    {
        return DataConnection.scalar(QStringLiteral("SELECT Details FROM Vat_Rates WHERE Code = ?"), {code});
    }
    // Leaves the focus in the box. The text is tidied only when the box is left, so a caller that
    // checks the tidied form must move the focus first.
    static void typeInto(QLineEdit *box, const QString &text)
    {
        ASSERT_TRUE(focusTo(box));
        clearText(box);
        typeText(box, text);
    }
};

TEST_F(VatRatesTest, TheRowsShowTheirDescriptionsAndRatesInPerCent)
{
    addStandardRows();
    frmVatRates *w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vat Rates"));
    for (int i = 0; i < frmVatRates::kCodes; ++i)
        EXPECT_EQ(w->labPeriod[i]->text(), QString::number(i + 1));
    EXPECT_EQ(w->txtDetails[0]->text(), QStringLiteral("Exempt"));
    EXPECT_EQ(w->txtRate[0]->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->txtDetails[1]->text(), QStringLiteral("Standard"));
    EXPECT_EQ(w->txtRate[1]->text(), QStringLiteral("17.50"));
    EXPECT_EQ(w->txtRate[2]->text(), QStringLiteral("20.00"));
    EXPECT_TRUE(w->txtDetails[14]->text().isEmpty());
    EXPECT_EQ(w->txtDetails[0]->maxLength(), 20);
    w->grab().save(tempFile(QStringLiteral("frmVatRates.png")));
    click(w->cmdAbandon);
}

TEST_F(VatRatesTest, SavingUnchangedRowsStoresTheSameRatesSo17Point5StaysExact)
{
    addStandardRows();
    // Code 16 lies outside the fifteen rows, so a save that rewrote the whole table would lose or
    // change it.
    addRate(16, QStringLiteral("Beyond"), 0.5);
    frmVatRates *w = open();
    click(w->cmdSave);
    EXPECT_FALSE(platform::ui::Forms::isLoaded<frmVatRates>());

    // Exact equality is intended: 0.175 is shown as 17.50 and must come back as the same double
    // after the division.
    EXPECT_EQ(rateOf(2).toDouble(), 0.175) << "not 0.17500000000000002 or a Single's 0.1749999970";
    EXPECT_EQ(rateOf(3).toDouble(), 0.2);
    EXPECT_EQ(detailsOf(2).toString(), QStringLiteral("Standard"));
    EXPECT_EQ(detailsOf(4).toString(), QString());
    // What the posting engine then works out from it.
    const float single = DataConnection.query(QStringLiteral("SELECT Rate FROM Vat_Rates WHERE Code = 2"))
                             .single(QStringLiteral("Rate"));
    // Raw units are ten-thousandths, so 175000 is 17.5. As a float the rate is slightly under
    // 0.175, and 100 times it is about 17.4999997, which must round to 17.5000 and not be cut to
    // 17.4999.
    EXPECT_EQ(Currency::fromUnits(100) * single, Currency::fromRaw(175000));
    EXPECT_EQ(rateOf(16).toDouble(), 0.5) << "a sixteenth code is neither shown nor saved";
    EXPECT_EQ(detailsOf(16).toString(), QStringLiteral("Beyond"));

    // And again through a second opening: 17.50 shows as it was typed.
    w = open();
    EXPECT_EQ(w->txtRate[1]->text(), QStringLiteral("17.50"));
    click(w->cmdAbandon);
}

TEST_F(VatRatesTest, TypedRatesAreTidiedWhenLeftAndStoredAsFractions)
{
    addStandardRows();
    // row is the index in the window, so the stored code is row + 1. The x in 1x2 is dropped and
    // leaves 12. From 123456 the box takes 12345, which is shown as 12345.00 and stored as 123.45.
    // Clearing the box gives a zero rate.
    const struct
    {
        int row;
        QString typed;
        QString shown;
        double stored;
    } cases[] = {
        {2, QStringLiteral("5"), QStringLiteral("5.00"), 0.05},
        {3, QString(), QStringLiteral("0.00"), 0.0},
        {4, QStringLiteral("13.5"), QStringLiteral("13.50"), 0.135},
        {5, QStringLiteral("17.55"), QStringLiteral("17.55"), 0.1755},
        {6, QStringLiteral("1x2"), QStringLiteral("12.00"), 0.12},
        {7, QStringLiteral("-4"), QStringLiteral("0.00"), 0.0}, // no negative rate can be typed
        {8, QStringLiteral("100"), QStringLiteral("100.00"), 1.0},
        {9, QStringLiteral("123456"), QStringLiteral("12345.00"), 123.45}, // five characters typed at most
    };
    frmVatRates *w = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        typeInto(w->txtRate[c.row], c.typed);
        // Moving to another box is what adds the decimals or fills in 0.00.
        ASSERT_TRUE(focusTo(w->txtDetails[0]));
        EXPECT_EQ(w->txtRate[c.row]->text(), c.shown);
    }
    // Entering the box selects its text, so that typing replaces the old rate instead of adding to
    // it.
    ASSERT_TRUE(focusTo(w->txtRate[2]));
    EXPECT_EQ(w->txtRate[2]->selectedText(), QStringLiteral("5.00")) << "selected on entry";
    typeInto(w->txtDetails[1], QStringLiteral("Reduced"));
    click(w->cmdSave);
    // A second pass over the cases, because nothing reaches the table until the one save after all
    // of them are typed.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(rateOf(c.row + 1).toDouble(), c.stored);
    }
    EXPECT_EQ(detailsOf(2).toString(), QStringLiteral("Reduced"));
}

TEST_F(VatRatesTest, MissingCodesShowAsEmptyRowsUnderTheirOwnNumbersAndAreStoredOnSave)
{
    // A practice from before codes 11 to 15, and code 3 lost.
    addRate(1, QStringLiteral("Exempt"), QVariant());
    // Code 1 above has a NULL rate. With code 3 and codes 11 to 15 absent, the table starts with
    // nine rows.
    addRate(2, QStringLiteral("Standard"), 0.2);
    for (int code = 4; code <= 10; ++code)
        addRate(code, QStringLiteral("Code %1").arg(code), 0.01 * code);
    frmVatRates *w = open();
    EXPECT_EQ(w->txtRate[0]->text(), QStringLiteral("0.00")) << "an empty rate";
    EXPECT_TRUE(w->txtDetails[2]->text().isEmpty());
    EXPECT_EQ(w->txtRate[2]->text(), QStringLiteral("0.00"));
    // Rows must be placed by their code and not by their order in the result, or the gap at 3
    // would move code 4 up a row and save it under the wrong number.
    EXPECT_EQ(w->txtDetails[3]->text(), QStringLiteral("Code 4")) << "code 4 stays in row 4";
    EXPECT_EQ(w->txtRate[3]->text(), QStringLiteral("4.00"));
    EXPECT_TRUE(w->txtDetails[12]->text().isEmpty());
    typeInto(w->txtDetails[2], QStringLiteral("Zero"));
    // Index 12 is code 13, which has no row yet, so the save must insert it and not only update.
    typeInto(w->txtRate[12], QStringLiteral("9"));
    click(w->cmdSave);

    // The nine stored rows plus the six missing ones, codes 3 and 11 to 15.
    EXPECT_EQ(DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Vat_Rates")).toInt(), 15);
    EXPECT_EQ(detailsOf(3).toString(), QStringLiteral("Zero"));
    EXPECT_EQ(rateOf(3).toDouble(), 0.0);
    // The neighbour of the gap keeps its own rate.
    EXPECT_EQ(rateOf(4).toDouble(), 0.04);
    EXPECT_EQ(rateOf(13).toDouble(), 0.09);
    EXPECT_EQ(rateOf(1).toDouble(), 0.0);
    // Needed beside the line above, which a NULL would also pass: the save must turn the missing
    // rate into a real zero.
    EXPECT_FALSE(rateOf(1).isNull());
}

TEST_F(VatRatesTest, AbandonWritesNothing)
{
    addStandardRows();
    frmVatRates *w = open();
    typeInto(w->txtRate[1], QStringLiteral("21"));
    // Going on to the description leaves the rate box, so the new rate has been tidied and
    // accepted on screen before Abandon discards it.
    typeInto(w->txtDetails[1], QStringLiteral("Changed"));
    click(w->cmdAbandon);
    EXPECT_FALSE(platform::ui::Forms::isLoaded<frmVatRates>());
    EXPECT_EQ(rateOf(2).toDouble(), 0.175);
    EXPECT_EQ(detailsOf(2).toString(), QStringLiteral("Standard"));
}

} // namespace
