// The interest bands and rates: which band can be chosen, the amount rules, the rate entry and its
// duplicate checks, and that nothing about rates works before a valid band is chosen.
#include "UserWindowsFixture.h"

#include "settings/windows/frmIntBandList.h"
#include "settings/windows/frmIntBands.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace testsupport;
using settings::frmIntBandList;
using settings::frmIntBands;

namespace {

// Works one bands window, opened afresh for each test over newly initialised bands. The helpers
// follow the order the window demands: chooseBand() first, since amounts and rates stay closed
// until a valid band has been left, then setAmount() or enterRate(). Results are read back through
// amountOf() and rates(), which query the tables afresh at each call.
class IntBandsTest : public UserWindowsFixture
{
protected:
    // The bands are put in before the window opens, so it finds them from the start.
    void SetUp() override
    {
        UserWindowsFixture::SetUp();
        datafiles::Init_Interest_Bands(common::DataConnection);
        w = openChild<frmIntBands>();
    }
    // The check comes first because w is a plain pointer: if the window has already been unloaded,
    // it must not be used.
    void TearDown() override
    {
        if (Forms::isLoaded<frmIntBands>())
            w->unload();
        UserWindowsFixture::TearDown();
    }
    // Types the band and leaves the box for the amount box; true when the focus could leave.
    bool chooseBand(const QString &band)
    {
        // An EXPECT, because an ASSERT needs a function that returns nothing. The answer of this
        // helper is the last focus move alone.
        EXPECT_TRUE(focusTo(w->txtBandCode));
        clearText(w->txtBandCode);
        typeText(w->txtBandCode, band);
        return focusTo(w->txtBandValue);
    }
    // Needs a band already chosen whose amount is not locked, so not band 01. An empty amount
    // types nothing and presses Update on a cleared box, which takes the band out of use.
    void setAmount(const QString &amount)
    {
        ASSERT_TRUE(focusTo(w->txtBandValue));
        clearText(w->txtBandValue);
        typeText(w->txtBandValue, amount);
        click(w->cmdBandUpdate);
    }
    Currency amountOf(const char *band)
    {
        return common::DataConnection
            .query(QStringLiteral("SELECT Amount FROM InterestBands WHERE BandNumber = ?"),
                   {QString::fromLatin1(band)})
            .currency(QStringLiteral("Amount"));
    }
    // Fills both boxes but presses no button, so one helper serves inserting and updating. The
    // focus is left in the rate box, whose text is tidied only when it is left.
    void enterRate(const QString &date, const QString &rate)
    {
        ASSERT_TRUE(focusTo(w->txtDate));
        clearText(w->txtDate);
        typeText(w->txtDate, date);
        ASSERT_TRUE(focusTo(w->txtRate));
        clearText(w->txtRate);
        typeText(w->txtRate, rate);
    }
    // Covers every band, lowest band and earliest date first. Reading a column straight from the
    // result gives the first row, which the tests below use as band 02's earliest rate.
    platform::db::Recordset rates()
    {
        return common::DataConnection.query(
            QStringLiteral("SELECT * FROM InterestRates ORDER BY Band, RateDate"));
    }
    // The text as the grid shows it, for the chosen band only: column 0 is the date and column 1
    // the rate.
    QString cell(int row, int column) { return w->dgdRates->model()->index(row, column).data().toString(); }

    frmIntBands *w = nullptr;
};

TEST_F(IntBandsTest, OnlyAValidBandOpensTheAmountAndTheRates)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Interest Calculator Bands & Rates"));
    EXPECT_FALSE(w->fraRates->isEnabled());
    EXPECT_FALSE(w->cmdBandUpdate->isEnabled());
    // leaves says whether the focus can go on to the amount, and is also the expected state of the
    // rates frame. amountLocked matters only when leaves is true.
    struct Case
    {
        const char *band;
        bool leaves;
        const char *info;
        const char *amount;
        bool amountLocked;
    };
    // "1" is too short and is held without a message, while "12" is full length but no such band.
    // Band 01 has a fixed amount of 0, and band 02 is valid with no amount yet, so its box is
    // blank.
    const Case cases[] = {
        {"1", false, "", "", false},
        {"12", false, "Invalid Code", "", false},
        {"01", true, "", "0", true},
        {"02", true, "", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.band);
        EXPECT_EQ(chooseBand(QString::fromLatin1(c.band)), c.leaves);
        EXPECT_EQ(w->labInfo->text(), QString::fromLatin1(c.info));
        EXPECT_EQ(w->txtBandValue->text(), QString::fromLatin1(c.amount));
        EXPECT_EQ(w->fraRates->isEnabled(), c.leaves) << "no rate without a band";
        // Band 01 opens the rates but not Update, because its amount is locked; band 02 opens
        // both.
        EXPECT_EQ(w->cmdBandUpdate->isEnabled(), c.leaves && !c.amountLocked);
        if (c.leaves)
            EXPECT_EQ(w->txtBandValue->isReadOnly(), c.amountLocked);
        else
            EXPECT_EQ(focused(), w->txtBandCode);
    }
    // Back to a band that does not exist: the rates close again.
    chooseBand(QStringLiteral("99"));
    EXPECT_FALSE(w->fraRates->isEnabled());
    // The grid is emptied as well, so no rates of the last band stay on view.
    EXPECT_EQ(w->dgdRates->model()->rowCount(), 0);
}

TEST_F(IntBandsTest, AnAmountHeldByAnotherBandIsRefusedAndAnEmptyOnePutsTheBandOutOfUse)
{
    ASSERT_TRUE(chooseBand(QStringLiteral("02")));
    setAmount(QStringLiteral("5000"));
    EXPECT_EQ(amountOf("02"), Currency::fromUnits(5000));

    ASSERT_TRUE(chooseBand(QStringLiteral("03")));
    messages().answer(MsgResult::vbOK, QStringLiteral("Band value already setup. Cannot update."));
    setAmount(QStringLiteral("5000"));
    EXPECT_EQ(messages().last().title, QStringLiteral("Interest Bands"));
    EXPECT_EQ(messages().last().icon, MsgIcon::vbInformation);
    // Band 03 never had an amount, and the refusal writes nothing, so it still holds -1, the value
    // of a band out of use.
    EXPECT_EQ(amountOf("03"), Currency::fromUnits(-1));

    ASSERT_TRUE(chooseBand(QStringLiteral("05")));
    setAmount(QStringLiteral("7000"));
    EXPECT_EQ(amountOf("05"), Currency::fromUnits(7000));
    // Choosing the band again makes the box show what is stored, not what was typed.
    ASSERT_TRUE(chooseBand(QStringLiteral("05")));
    EXPECT_EQ(w->txtBandValue->text(), QStringLiteral("7000"));
    setAmount(QString());
    EXPECT_EQ(amountOf("05"), Currency::fromUnits(-1));
    ASSERT_TRUE(chooseBand(QStringLiteral("05")));
    EXPECT_TRUE(w->txtBandValue->text().isEmpty());
    // Two bands out of use share -1 without a refusal.
    ASSERT_TRUE(chooseBand(QStringLiteral("06")));
    setAmount(QString());
    // Band 01 keeps its 0 through all the changes to the other bands.
    EXPECT_EQ(amountOf("01"), Currency());
}

TEST_F(IntBandsTest, RatesAreStoredAsFractionsAndOneDateHoldsOneRatePerBand)
{
    ASSERT_TRUE(chooseBand(QStringLiteral("02")));
    EXPECT_EQ(w->labRateInfo->text(), QStringLiteral("New Rate"));
    enterRate(QStringLiteral("01/04/2026"), QStringLiteral("2.5"));
    // Moving off the rate box turns 2.5 into 2.500.
    ASSERT_TRUE(focusTo(w->txtDate));
    EXPECT_EQ(w->txtRate->text(), QStringLiteral("2.500"));
    click(w->cmdInsertRate);
    platform::db::Recordset r = rates();
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.text(QStringLiteral("Band")), QStringLiteral("02"));
    EXPECT_EQ(r.date(QStringLiteral("RateDate")), QDate(2026, 4, 1));
    // The rate is typed as a percentage and stored divided by 100: 2.5 becomes 0.025. The grid
    // turns it back into 2.500%.
    EXPECT_EQ(r.single(QStringLiteral("Rate")), 0.025f);
    EXPECT_EQ(cell(0, 0), QStringLiteral("01/04/2026"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("2.500%"));
    // An insert clears the entry for the next rate: the rate goes back to 0.000 and the date to
    // blank.
    EXPECT_EQ(w->txtRate->text(), QStringLiteral("0.000"));
    EXPECT_TRUE(w->txtDate->text().isEmpty());

    // The same date again for the band is refused; for another band it is not.
    enterRate(QStringLiteral("01/04/2026"), QStringLiteral("3"));
    messages().answer(MsgResult::vbOK, QStringLiteral("Rate already entered for this date, cannot insert."));
    click(w->cmdInsertRate);
    EXPECT_EQ(messages().last().title, QStringLiteral("Interest Rates"));
    EXPECT_EQ(rates().recordCount(), 1);
    // A new date for band 02 and then the first date again for band 03 are both accepted, which
    // makes three rates with the one already there.
    enterRate(QStringLiteral("01/06/2026"), QStringLiteral("3"));
    click(w->cmdInsertRate);
    ASSERT_TRUE(chooseBand(QStringLiteral("03")));
    enterRate(QStringLiteral("01/04/2026"), QStringLiteral("1"));
    click(w->cmdInsertRate);
    EXPECT_EQ(rates().recordCount(), 3);

    // Editing keeps its own date, and may not take the date of another rate of the band.
    ASSERT_TRUE(chooseBand(QStringLiteral("02")));
    // Two of the three stored rates belong to band 02; the one for band 03 must not be listed.
    ASSERT_EQ(w->dgdRates->model()->rowCount(), 2);
    doubleClickRow(w->dgdRates, 0);
    EXPECT_EQ(w->labRateInfo->text(), QStringLiteral("Edit Rate"));
    // While a rate is being edited the grid and Insert are closed, so another rate cannot be
    // picked and the edit cannot be added as a second row.
    EXPECT_FALSE(w->dgdRates->isEnabled());
    EXPECT_FALSE(w->cmdInsertRate->isEnabled());
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("01/04/2026"));
    EXPECT_EQ(w->txtRate->text(), QStringLiteral("2.500"));
    // The date is typed again unchanged: the duplicate check must not count the rate being edited
    // against itself.
    enterRate(QStringLiteral("01/04/2026"), QStringLiteral("2.75"));
    click(w->cmdUpdateRate);
    EXPECT_EQ(rates().single(QStringLiteral("Rate")), 0.0275f);
    EXPECT_EQ(w->labRateInfo->text(), QStringLiteral("New Rate"));
    doubleClickRow(w->dgdRates, 0);
    enterRate(QStringLiteral("01/06/2026"), QStringLiteral("2.75"));
    messages().answer(MsgResult::vbOK, QStringLiteral("Rate already entered for this date, cannot update."));
    click(w->cmdUpdateRate);
    // Had the update gone through, both of band 02's rates would be dated 1 June and the first row
    // would show it.
    EXPECT_EQ(rates().date(QStringLiteral("RateDate")), QDate(2026, 4, 1));

    // Delete asks nothing.
    click(w->cmdDelRate);
    // The refused update left the edit open, so Delete acts on the rate of 1 April. The table goes
    // from three rates to two and the grid from two to one.
    EXPECT_EQ(rates().recordCount(), 2);
    EXPECT_EQ(w->dgdRates->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, 0), QStringLiteral("01/06/2026"));
    EXPECT_EQ(w->labRateInfo->text(), QStringLiteral("New Rate"));
}

TEST_F(IntBandsTest, AnEmptyDateIsWarnedAboutAndWritesNothing)
{
    ASSERT_TRUE(chooseBand(QStringLiteral("04")));
    enterRate(QString(), QStringLiteral("2"));
    ASSERT_TRUE(focusTo(w->txtDate));
    // Only the opening line is given here; the whole text, with its blank line and indent, is
    // compared after the click.
    messages().answer(MsgResult::vbOK, QStringLiteral("The following warnings occured :-"));
    click(w->cmdInsertRate);
    EXPECT_EQ(messages().last().text,
              QStringLiteral(
                  "The following warnings occured :-\r\n\r\n     You have not entered a valid date.\r\n"));
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning!"));
    EXPECT_EQ(rates().recordCount(), 0);
    EXPECT_EQ(focused(), w->txtDate);
}

TEST_F(IntBandsTest, TheBandPickerListsEveryBandWithItsAmountAndWritesTheChosenOne)
{
    // raw is an amount in ten-thousandths: 50000000 is 5000, and -10000 is -1, a band out of use,
    // which is shown blank. A true 0 is shown as 0.
    struct Case
    {
        qint64 raw;
        const char *shown;
    };
    const Case cases[] = {{0, "0"}, {-10000, ""}, {50000000, "5000"}};
    for (const Case &c : cases)
        EXPECT_EQ(frmIntBandList::amountText(QVariant(c.raw)), QString::fromLatin1(c.shown));

    // Queued before the click and run from the event loop once the picker is up, where it plays
    // the user's part. An ASSERT in here ends only the lambda, not the test.
    QTimer::singleShot(0, [] {
        auto *list = Forms::find<frmIntBandList>();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->dgdGridList->model()->rowCount(), 10);
        const auto cellOf = [list](int r, int c) {
            return list->dgdGridList->model()->index(r, c).data().toString();
        };
        EXPECT_EQ(cellOf(0, 0), QStringLiteral("01"));
        EXPECT_EQ(cellOf(0, 1), QStringLiteral("0"));
        EXPECT_EQ(cellOf(9, 0), QStringLiteral("10"));
        // The last band has no amount, so its cell is blank where band 01 shows 0.
        EXPECT_EQ(cellOf(9, 1), QString());
        EXPECT_EQ(list->currentRow(), 0);
        // Two steps down from row 0 reach row 2, band 03, and Return picks it.
        pressKey(list->dgdGridList, Qt::Key_Down);
        pressKey(list->dgdGridList, Qt::Key_Down);
        pressKey(list->dgdGridList, Qt::Key_Return);
    });
    ASSERT_TRUE(focusTo(w->txtBandCode));
    click(w->cmdBandList);
    // Waits up to two seconds for the picker to be gone before reading what it wrote.
    ASSERT_TRUE(QTest::qWaitFor([] { return !Forms::isLoaded<frmIntBandList>(); }, 2000));
    EXPECT_EQ(w->txtBandCode->text(), QStringLiteral("03"));
    EXPECT_TRUE(w->fraRates->isEnabled()) << "the band check ran on the picker's write";
    w->grab().save(tempFile(QStringLiteral("settings-frmIntBands.png")));
}

} // namespace
