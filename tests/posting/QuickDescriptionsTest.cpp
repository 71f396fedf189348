// Filing remembered descriptions: the ten stored of a code, who gives way when they are full, and what
// counts as the same description.
#include "posting/QuickDescriptions.h"

#include "common/Globals.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace {

using posting::Quick_Description;

// Checks Quick_Description against a real QuickDes table, reading the slots back after each
// filing. A test starts from the table SetUp has emptied, may fill a code's slots with giveSlots,
// files one or more descriptions and compares slotsOf with the list it expects. Helpers and tested
// function share common::DataConnection, so the base set-up and the opening of the data file have
// to come first. In these lists position is meaning: index 0 is slot 1. The last test replaces the
// table with one that refuses a certain row, to make a filing fail halfway.
class QuickDescriptionsTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        common::DataConnection.open(mainDataFile());
        // Clears whatever the data file came with, so each code starts without slots.
        common::DataConnection.execute(QStringLiteral("DELETE FROM QuickDes"));
    }

    // The code's stored as stored, in slot order; a slot number out of place shows in the list.
    QStringList slotsOf(const QString &code)
    {
        QStringList stored;
        auto rows = common::DataConnection.query(
            QStringLiteral("SELECT QDNumber, QDDescription FROM QuickDes WHERE QDType = ? ORDER BY QDNumber"),
            {code});
        // Counts the slot number each row should have. Rows numbered 1, 2, 4 give two plain texts
        // and then "#4:" with the text, which no expected list contains, so gaps and repeated
        // numbers fail the comparison.
        for (int expected = 1; !rows.eof(); rows.moveNext(), ++expected) {
            const qint64 number = rows.integer(QStringLiteral("QDNumber"));
            stored << (number == expected ? rows.text(QStringLiteral("QDDescription"))
                                          : QStringLiteral("#%1:%2").arg(number).arg(
                                                rows.text(QStringLiteral("QDDescription"))));
        }
        return stored;
    }

    void giveSlots(const QString &code, const QStringList &descriptions)
    {
        // Slots are numbered from 1 without gaps, and a list shorter than ten leaves the code with
        // fewer than ten slots.
        for (int i = 0; i < descriptions.size(); ++i)
            common::DataConnection.execute(
                QStringLiteral("INSERT INTO QuickDes (QDNumber, QDDescription, QDType) VALUES (?, ?, ?)"),
                {i + 1, descriptions.at(i), code});
    }

    static QStringList numbered(int count)
    {
        QStringList list;
        // Counts from 1, so in a full code "Desc 7" is the text of slot 7.
        for (int i = 1; i <= count; ++i)
            list << QStringLiteral("Desc %1").arg(i);
        return list;
    }
};

TEST_F(QuickDescriptionsTest, AFirstDescriptionGivesTheCodeItsTenSlots)
{
    // A second code with full slots, there to show that filing under NMTR leaves it alone.
    giveSlots(QStringLiteral("CLPY"), numbered(10));
    Quick_Description(QStringLiteral("NMTR"), QStringLiteral("Transfer to deposit"));
    EXPECT_EQ(slotsOf(QStringLiteral("NMTR")),
              (QStringList{QStringLiteral("Transfer to deposit"), "", "", "", "", "", "", "", "", ""}));
    // Counted in SQL because a null QString equals an empty one, so the list above could not tell
    // Null from empty text. In SQL, Null = '' is not true, so only real empty texts count: ten
    // slots less the one filled.
    EXPECT_EQ(
        common::DataConnection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM QuickDes WHERE QDType = ? AND QDDescription = ''"),
                    {QStringLiteral("NMTR")})
            .toInt(),
        9)
        << "free slots hold empty text, not Null";
    EXPECT_EQ(slotsOf(QStringLiteral("CLPY")), numbered(10)) << "another code is not touched";
}

TEST_F(QuickDescriptionsTest, SlotRule)
{
    const QStringList full = numbered(10);
    QStringList gaps = numbered(10);
    // Index 3 is slot 4 and index 6 is slot 7. The new text is expected in slot 4, the earlier of
    // the two, while the blanks in slot 7 stay as they are.
    gaps[3] = QString();
    gaps[6] = QStringLiteral("   ");
    const struct
    {
        const char *what;
        QStringList before;
        QString filed;
        QStringList after;
    } cases[] = {
        {"the same again changes nothing",
         {"Fees", "", "", "", "", "", "", "", "", ""},
         "Fees",
         {"Fees", "", "", "", "", "", "", "", "", ""}},
        {"a new one takes the first free slot",
         {"Fees", "", "", "", "", "", "", "", "", ""},
         "Search fee",
         {"Fees", "Search fee", "", "", "", "", "", "", "", ""}},
        {"a slot of blanks counts as free", gaps, "New",
         [&] {
             QStringList l = gaps;
             l[3] = QStringLiteral("New");
             return l;
         }()},
        {"case counts",
         {"Fees", "", "", "", "", "", "", "", "", ""},
         "FEES",
         {"Fees", "FEES", "", "", "", "", "", "", "", ""}},
        {"blanks around count and are kept",
         {"Fees", "", "", "", "", "", "", "", "", ""},
         " Fees ",
         {"Fees", " Fees ", "", "", "", "", "", "", "", ""}},
        {"slots are looked at in order: a free one before the same text takes it",
         {"A", "", "B", "", "", "", "", "", "", ""},
         "B",
         {"A", "B", "B", "", "", "", "", "", "", ""}},
        {"an eleventh: the oldest gives way, the new one is slot 10", full, "Desc 11",
         [] {
             // "Desc 1" to "Desc 11" without the first: each text moves down one slot, so "Desc 2"
             // is in slot 1 and "Desc 11" in slot 10.
             QStringList l = numbered(11);
             l.removeFirst();
             return l;
         }()},
        {"a full code already holding it", full, "Desc 7", full},
        {"blank descriptions are not filed", full, "   ", full},
        {"empty descriptions are not filed", full, "", full},
        {"a code short of ten, none free or matching, is left alone", numbered(6), "Other", numbered(6)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, not for each case, so the slots of the case before
        // have to go here.
        common::DataConnection.execute(QStringLiteral("DELETE FROM QuickDes"));
        giveSlots(QStringLiteral("CLRE"), c.before);
        Quick_Description(QStringLiteral("CLRE"), c.filed);
        EXPECT_EQ(slotsOf(QStringLiteral("CLRE")), c.after);
    }
}

TEST_F(QuickDescriptionsTest, BlankDescriptionsMakeNoSlotsForANewCode)
{
    Quick_Description(QStringLiteral("TLME"), QStringLiteral("  "));
    Quick_Description(QStringLiteral("TLME"), QString());
    // An empty list means no rows at all; ten empty slots would come back as ten empty texts and
    // fail.
    EXPECT_TRUE(slotsOf(QStringLiteral("TLME")).isEmpty());
}

TEST_F(QuickDescriptionsTest, TwelveInARowKeepTheLastTen)
{
    // The first call makes the ten slots, the next nine fill them, and the last two each push out
    // the oldest.
    for (const QString &d : numbered(12))
        Quick_Description(QStringLiteral("SLIN"), d);
    // Leaves out the first two, so "Desc 3" is expected in slot 1 and "Desc 12" in slot 10.
    EXPECT_EQ(slotsOf(QStringLiteral("SLIN")), numbered(12).mid(2));
}

TEST_F(QuickDescriptionsTest, AFailureIsNotReportedAndChangesNothing)
{
    // A table that refuses the move of the others (slot 2 into slot 1), after slot 1 has already been
    // renumbered.
    common::DataConnection.execute(QStringLiteral("DROP TABLE QuickDes"));
    // The check refuses only "Desc 2" in slot 1. The starting rows pass, as there slot 1 holds
    // "Desc 1" and "Desc 2" is in slot 2; the row is refused only once the texts move down.
    common::DataConnection.execute(
        QStringLiteral("CREATE TABLE QuickDes (QDNumber INTEGER CHECK (QDNumber <> 1 OR QDDescription <> "
                       "'Desc 2'), QDDescription TEXT COLLATE NOCASE, QDType TEXT COLLATE NOCASE)"));
    giveSlots(QStringLiteral("CLME"), numbered(10));
    EXPECT_NO_THROW(Quick_Description(QStringLiteral("CLME"), QStringLiteral("Desc 11")));
    // Slot numbers left changed by the failed move would show up here as "#" entries or as a
    // different order.
    EXPECT_EQ(slotsOf(QStringLiteral("CLME")), numbered(10)) << "the half-done move is rolled back";
    // The connection is shared, so a transaction left open would take in whatever is written next.
    EXPECT_FALSE(common::DataConnection.inTransaction());
}

} // namespace
