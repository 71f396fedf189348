// The amount in words on every layout, the places of the laser cheques with their offsets and options, the
// matrix places that offsets do not move, and an amount too large for the boxes refused.
#include "cheques/ChequeLayouts.h"

#include <gtest/gtest.h>

using namespace cheques;
using platform::runtime::Currency;

namespace {

// The raw value of a Currency counts ten-thousandths of a unit, so hundredths are multiplied by
// 100: 123450 becomes raw 12345000, which the laser sheets print as 1,234.50.
Currency pounds(qint64 cents)
{
    return Currency::fromRaw(cents * 100);
}

QString joined(const QStringList &words)
{
    return words.join(QLatin1Char(' '));
}

// The texts differ from one another, because placeOf finds a value on the page by its text alone.
// The amount is left to the caller, as it decides the word boxes, the pence and the figures.
ChequeValues someCheque(Currency amount)
{
    ChequeValues v;
    v.account = QStringLiteral("7650");
    v.accountDescription = QStringLiteral("Office Bank");
    v.payee = QStringLiteral("Land Registry");
    v.reference = QStringLiteral("CHQ1");
    v.date = QDate(2026, 6, 30);
    v.amount = amount;
    v.ledgerRef = QStringLiteral("ABC001001");
    v.details = QStringLiteral("Search fee");
    v.requestedBy = QStringLiteral("ANN");
    return v;
}

// The point a text is printed at; none when it is not on the page.
std::optional<QPointF> placeOf(const ChequePage &page, const QString &text)
{
    // The whole text must match, so "Reference: CHQ1" in the header is not taken for "CHQ1" on the
    // cheque. The first match wins. A text that is on the page without a place of its own gives
    // (-1, -1), which keeps it apart from a text that is missing.
    for (const PlacedText &t : page)
        if (t.text == text)
            return t.at.value_or(QPointF(-1, -1));
    return std::nullopt;
}

} // namespace

// The words are digits, not a spoken number, padded on the left with Zero up to the box count.
// 20507 is 205.07: in seven boxes it gives four Zeros, then Two Zero Five, and the pence keep
// their leading zero as "07".
TEST(AmountInWords, EachDigitOfTheWholeUnitsIsOneBoxFromTheHighestSlot)
{
    struct Case
    {
        qint64 cents;
        int boxCount;
        const char *boxes;
        const char *pence;
    } cases[] = {
        {123450, 7, "Zero Zero Zero One Two Three Four", "50"},
        {123450, 8, "Zero Zero Zero Zero One Two Three Four", "50"},
        {20507, 7, "Zero Zero Zero Zero Two Zero Five", "07"},
        {20507, 8, "Zero Zero Zero Zero Zero Two Zero Five", "07"},
        {100000000, 7, "One Zero Zero Zero Zero Zero Zero", "00"},
        {0, 7, "Zero Zero Zero Zero Zero Zero Zero", "00"},
        {999999999, 7, "Nine Nine Nine Nine Nine Nine Nine", "99"},
        {9999999999, 8, "Nine Nine Nine Nine Nine Nine Nine Nine", "99"},
    };
    for (const Case &c : cases) {
        const std::optional<AmountWords> words = amountInWords(pounds(c.cents), c.boxCount);
        ASSERT_TRUE(words) << c.cents;
        EXPECT_EQ(joined(words->boxes), QLatin1String(c.boxes)) << c.cents;
        EXPECT_EQ(words->pence, QLatin1String(c.pence)) << c.cents;
    }
}

// Seven boxes hold up to 9,999,999.99 and eight up to 99,999,999.99, so the first two amounts are
// the smallest that no longer fit. A negative amount is refused as well, though its digits would
// fit.
TEST(AmountInWords, AnAmountWithMoreDigitsThanBoxesIsRefused)
{
    EXPECT_FALSE(amountInWords(pounds(1000000000), 7)) << "10,000,000.00 on a matrix sheet";
    EXPECT_FALSE(amountInWords(pounds(10000000000), 8)) << "100,000,000.00 on laser 1";
    EXPECT_FALSE(amountInWords(pounds(-100), 7)) << "a negative cheque";
    // The refusal carries through to the whole page, which comes back empty. The same
    // 10,000,000.00 has eight digits and is accepted on Laser1, which has a box more than the
    // matrix sheet.
    EXPECT_FALSE(chequePage(ChequeFormat::EuroMatrix, someCheque(pounds(1000000000)), false, {}));
    EXPECT_TRUE(chequePage(ChequeFormat::Laser1, someCheque(pounds(1000000000)), false, {}));
}

// The horizontal offset is added to x and the vertical one to y. On Laser1 the payee at (17, 228)
// moves by -10 and 15 to (7, 243). The first word box moves from 7 to -3, past the left edge, and
// is expected there without being held at zero.
TEST(ChequeLayouts, LaserPlacesMoveByTheOffsets)
{
    struct Case
    {
        ChequeFormat format;
        int h, v;
        QPointF payee, reference, date, firstWord, lastWord, pence, figures;
    } cases[] = {
        {ChequeFormat::Laser1,
         0,
         0,
         {17, 228},
         {127, 228},
         {163, 230},
         {7, 257},
         {119, 257},
         {136, 257},
         {167, 244}},
        {ChequeFormat::Laser1,
         -10,
         15,
         {7, 243},
         {117, 243},
         {153, 245},
         {-3, 272},
         {109, 272},
         {126, 272},
         {157, 259}},
        {ChequeFormat::Laser2,
         0,
         0,
         {17, 235},
         {127, 235},
         {163, 235},
         {7, 255},
         {115, 255},
         {134, 255},
         {167, 250}},
        {ChequeFormat::Laser2,
         10,
         -15,
         {27, 220},
         {137, 220},
         {173, 220},
         {17, 240},
         {125, 240},
         {144, 240},
         {177, 235}},
    };
    for (const Case &c : cases) {
        const ChequeSettings settings{c.h, c.v, false, false};
        const std::optional<ChequePage> page =
            chequePage(c.format, someCheque(pounds(123450)), false, settings);
        ASSERT_TRUE(page);
        const int boxCount = wordSlots(c.format);
        EXPECT_EQ(placeOf(*page, QStringLiteral("Land Registry")), c.payee);
        EXPECT_EQ(placeOf(*page, QStringLiteral("CHQ1")), c.reference);
        EXPECT_EQ(placeOf(*page, QStringLiteral("30/06/2026")), c.date);
        EXPECT_EQ(placeOf(*page, QStringLiteral("50")), c.pence);
        EXPECT_EQ(placeOf(*page, QStringLiteral("**1,234.50")), c.figures);
        QVector<QPointF> words;
        // The boxes are gathered by their row, since several of them hold the same word and
        // placeOf would find only the first. This works because the payee, reference, date and
        // figures lie on other rows, and it relies on the page listing the boxes from left to
        // right.
        for (const PlacedText &t : *page)
            if (t.at && t.at->y() == c.firstWord.y())
                words << *t.at;
        ASSERT_EQ(words.size(), boxCount + 1) << "the boxes and the pence on one line";
        EXPECT_EQ(words.front(), c.firstWord);
        EXPECT_EQ(words.at(boxCount - 1), c.lastWord);
        EXPECT_FALSE(placeOf(*page, QStringLiteral("ABC001001"))) << "no ledger reference unless asked";
    }
}

TEST(ChequeLayouts, HeaderBlockAndReferenceOptionsOfTheLaserSheets)
{
    ChequeValues v = someCheque(pounds(12000));
    // Four asterisks stand in place of a ledger reference when the cheque covers several lines.
    // They still appear in the header but stay off the cheque, even with the ledger reference
    // option on.
    v.ledgerRef = QStringLiteral("****");
    const ChequeSettings options{2, 3, true, true};
    const std::optional<ChequePage> page = chequePage(ChequeFormat::Laser1, v, true, options);
    ASSERT_TRUE(page);
    // The header is one bank line and seven more, so the indexes 0 to 7 read below need at least
    // eight entries.
    ASSERT_GE(page->size(), 8);
    EXPECT_EQ(page->at(0).at, QPointF(19, 103));
    EXPECT_EQ(page->at(0).text, QStringLiteral("Bank Account: 7650  Office Bank"));
    const QStringList following = {
        QStringLiteral("Ledger: ****"),        QStringLiteral("Date: 30/06/2026"),
        QStringLiteral("Reference: CHQ1"),     QStringLiteral("Payee: Land Registry"),
        QStringLiteral("Details: Search fee"), QStringLiteral("Requested by: ANN"),
        QStringLiteral("Amount: 120.00")};
    for (int i = 0; i < following.size(); ++i) {
        EXPECT_EQ(page->at(i + 1).text, following.at(i));
        EXPECT_FALSE(page->at(i + 1).at) << "a line below the last";
    }
    EXPECT_FALSE(placeOf(*page, QStringLiteral("CHQ1"))) << "excluded from the cheque, kept in the header";
    EXPECT_FALSE(placeOf(*page, QStringLiteral("****")))
        << "a cheque of several lines has no ledger reference";

    v.ledgerRef = QStringLiteral("ABC001001");
    // The options are unchanged, but the reference is now a real one, so it is printed on the
    // cheque itself.
    const std::optional<ChequePage> withLedger = chequePage(ChequeFormat::Laser2, v, false, options);
    EXPECT_EQ(placeOf(*withLedger, QStringLiteral("ABC001001")), QPointF(25, 273));
    EXPECT_FALSE(placeOf(*withLedger, QStringLiteral("Ledger: ABC001001"))) << "no header unless asked";
}

TEST(ChequeLayouts, MatrixPlacesAreFixedWhateverTheOffsets)
{
    // These offsets would move a laser cheque by 10 and 15. The last two flags ask for the ledger
    // reference and leave out the cheque reference.
    const ChequeSettings offsets{10, 15, true, true};
    const std::optional<ChequePage> euro =
        chequePage(ChequeFormat::EuroMatrix, someCheque(pounds(100000000)), true, offsets);
    ASSERT_TRUE(euro);
    EXPECT_EQ(placeOf(*euro, QStringLiteral("Land Registry")), QPointF(7, 30));
    EXPECT_FALSE(placeOf(*euro, QStringLiteral("CHQ1")));
    EXPECT_EQ(placeOf(*euro, QStringLiteral("30/06/2026")), QPointF(160, 30));
    // 1,000,000.00 fills the seven boxes with One and six Zeros, so "One" occurs once and marks
    // the first box.
    EXPECT_EQ(placeOf(*euro, QStringLiteral("One")), QPointF(7, 52));
    // The matrix figures have no thousands separator, unlike the "**1,234.50" of the laser sheets.
    EXPECT_EQ(placeOf(*euro, QStringLiteral("**1000000.00")), QPointF(160, 45));
    EXPECT_FALSE(placeOf(*euro, QStringLiteral("Ledger: ABC001001"))) << "no header on a matrix sheet";
    const std::optional<ChequePage> pound =
        chequePage(ChequeFormat::PoundMatrix, someCheque(pounds(20507)), false, offsets);
    // The option that leaves the reference out is still on here, yet PoundMatrix prints it; on
    // EuroMatrix, under the same options, it is absent.
    EXPECT_EQ(placeOf(*pound, QStringLiteral("CHQ1")), QPointF(147, 30));
    EXPECT_EQ(placeOf(*pound, QStringLiteral("30/06/2026")), QPointF(173, 30));
    EXPECT_EQ(placeOf(*pound, QStringLiteral("**205.07")), QPointF(163, 52));
    QStringList boxes;
    // The figures share row 52 with the words but start at 163, so the limit of 115 on x keeps
    // them out of the list.
    for (const PlacedText &t : *pound)
        if (t.at && t.at->y() == 52 && t.at->x() <= 115)
            boxes << t.text;
    EXPECT_EQ(joined(boxes), QStringLiteral("Zero Zero Zero Zero Two Zero Five"));
}

// The alignment amount depends on the format, as it must put a Nine in every box and still fit.
// Eight nines suit a sheet of eight boxes but would be refused on one of seven, so EuroMatrix is
// checked for getting a page at all.
TEST(ChequeLayouts, TheTestChequeFillsTheLaserBoxesWithNine)
{
    const QDate today(2026, 6, 30);
    for (ChequeFormat f : {ChequeFormat::Laser1, ChequeFormat::Laser2}) {
        const std::optional<ChequePage> page = chequePage(f, alignmentValues(f, today), false, {});
        ASSERT_TRUE(page);
        int nines = 0;
        for (const PlacedText &t : *page)
            nines += t.text == QStringLiteral("Nine") ? 1 : 0;
        EXPECT_EQ(nines, wordSlots(f));
    }
    EXPECT_TRUE(
        chequePage(ChequeFormat::EuroMatrix, alignmentValues(ChequeFormat::EuroMatrix, today), false, {}));
}
