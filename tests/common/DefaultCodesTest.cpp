// Loading the default chart and matter types: what is added, what is passed over, and the files we ship.
#include "DataConnectionFixture.h"
#include "DefaultCodesRows.h"

#include "common/DefaultCodes.h"
#include "datafiles/FileNames.h"
#include "datafiles/InitialData.h"
#include "platform/files/AnsiText.h"
#include "platform/files/FileOps.h"

using namespace common;
using defaultcodestest::matterType;
using defaultcodestest::nominal;

namespace {

// Feeds text files to the two default code loaders and reads the tables back with nominal() and
// matterType(). A line is a four-character code with its description directly after it, and a
// loader returns how many rows it added. The tests start from the accounts Init_Nominal_Accounts
// makes, so a chart line can meet a code that is already there. The last test loads the shipped
// files against that same starting chart.
class DefaultCodesTest : public DataConnectionFixture
{
protected:
    void SetUp() override
    {
        // The base set-up must come first, since the next call writes through DataConnection.
        DataConnectionFixture::SetUp();
        datafiles::Init_Nominal_Accounts(DataConnection);
    }
    // The file name is the same on each call, so a test works with one such file at a time and
    // should load it before writing another.
    QString writeFile(const QStringList &lines)
    {
        const QString path = programFolder() + QStringLiteral("/Codes.Txt");
        platform::files::writeLines(path, lines);
        return path;
    }
};

TEST_F(DefaultCodesTest, NominalLinesAreAddedByTheirRangeOrPassedOver)
{
    // transType and bank are what an added account should hold. They are not looked at when added
    // is false, where the account is compared with its earlier state instead.
    struct Case
    {
        const char *code;
        bool added;
        const char *transType;
        bool bank;
    };
    // The rows sit on the edges of the code ranges. 7650 to 7799 and 7811 to 7999 become type G
    // bank accounts, 7800 to 7810 type G without the bank flag, and the other added codes type N.
    const Case cases[] = {
        {"8000", false, "N", false}, // control accounts of the initial data keep theirs
        {"0050", false, "N", false}, {"4999", false, "N", false},
        {"5000", false, "", false}, // partners' accounts never come from the file
        {"5010", false, "", false},  {"6999", false, "", false},
        {"4998", true, "N", false},  {"7000", true, "N", false},
        {"7649", true, "N", false},  {"7650", true, "G", true},
        {"7799", true, "G", true},   {"7800", true, "G", false},
        {"7805", true, "G", false},  {"7810", true, "G", false},
        {"7811", true, "G", true},   {"7999", true, "G", true},
        {"8001", true, "N", false},
    };
    QStringList lines;
    // No separator stands between code and description: the line for 7650 reads "7650From the file
    // 7650".
    for (const Case &c : cases)
        lines << QString::fromLatin1(c.code) + QStringLiteral("From the file ") + QString::fromLatin1(c.code);
    // Taken before the load, so one comparison covers both kinds of refusal: an existing account
    // must keep its values, and an absent one, read as an empty list, must stay absent.
    QVariantList before[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i)
        before[i] = nominal(QString::fromLatin1(cases[i].code));

    int expected = 0;
    // A bool adds as 0 or 1; the table gives 11 of its 17 lines.
    for (const Case &c : cases)
        expected += c.added;
    EXPECT_EQ(Load_Default_Nominal_Codes(writeFile(lines)), expected);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code);
        if (!c.added) {
            EXPECT_EQ(nominal(code), before[i]);
            continue;
        }
        EXPECT_EQ(nominal(code), (QVariantList{QStringLiteral("From the file ") + code,
                                               QString::fromLatin1(c.transType), c.bank}));
    }
    EXPECT_EQ(Load_Default_Nominal_Codes(writeFile(lines)), 0) << "a second load adds nothing";
}

TEST_F(DefaultCodesTest, LinesAreCutAtFortyCharactersAndTakenAsTheyStand)
{
    // The first line carries 45 letters after its code and keeps 40. Three lines go in and two are
    // counted.
    EXPECT_EQ(Load_Default_Matter_Types(writeFile({QStringLiteral("CONV") + QString(45, QLatin1Char('d')),
                                                   QStringLiteral("AB  Spaced description "), QString()})),
              2)
        << "a blank line files nothing";
    EXPECT_EQ(matterType(QStringLiteral("CONV")), QString(40, QLatin1Char('d')));
    // Blanks count as part of the code, so "AB" is filed with its two trailing blanks and must be
    // looked up with them; the description keeps its last blank too.
    EXPECT_EQ(matterType(QStringLiteral("AB  ")), QStringLiteral("Spaced description "));
}

TEST_F(DefaultCodesTest, AnExistingMatterTypeKeepsItsDescription)
{
    DataConnection.execute(
        QStringLiteral("INSERT INTO MatterTypes (Code, Description) VALUES ('PROB', 'Ours')"));
    // The accented letter and the euro sign must survive being written to the file and read back.
    const QString path = writeFile(
        {QStringLiteral("PROBProbate from the file"), QStringLiteral("FAMIFamily - caf\u00e9 \u20ac")});
    EXPECT_EQ(Load_Default_Matter_Types(path), 1);
    EXPECT_EQ(matterType(QStringLiteral("PROB")), QStringLiteral("Ours"));
    EXPECT_EQ(matterType(QStringLiteral("FAMI")), QStringLiteral("Family - caf\u00e9 \u20ac"));
    // Both codes exist by now, the second from the first load, so nothing is left to add.
    EXPECT_EQ(Load_Default_Matter_Types(path), 0);
}

TEST_F(DefaultCodesTest, AMissingFileAddsNothing)
{
    // Counted first because the initial accounts are already there; a zero result alone would not
    // show that the table was left as it was.
    const qint64 accounts =
        DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Nominal")).toLongLong();
    EXPECT_EQ(Load_Default_Nominal_Codes(programFolder() + QStringLiteral("/Nominal.Txt")), 0);
    EXPECT_EQ(Load_Default_Matter_Types(programFolder() + QStringLiteral("/MatType.Txt")), 0);
    EXPECT_EQ(DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Nominal")).toLongLong(), accounts);
}

// The files we ship: CR LF lines of a four-character code and a description that fits, every one loaded.
TEST_F(DefaultCodesTest, TheShippedFilesLoadWhole)
{
    // Both loaders share one signature, so a function pointer lets the same checks run over either
    // file.
    struct Case
    {
        QString file;
        int (*load)(const QString &);
    };
    const Case cases[] = {{datafiles::kDefaultNominalFile, &Load_Default_Nominal_Codes},
                          {datafiles::kDefaultMatterTypesFile, &Load_Default_Matter_Types}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString path = QStringLiteral(TOLVANE_SOURCE_DIR "/data/") + c.file;
        const QByteArray bytes = platform::files::readFile(path);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // Equal counts mean that no line feed stands without its carriage return.
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
        const QStringList lines = platform::files::readLines(path);
        for (const QString &line : lines) {
            // More than four characters means a description is present; at most 44 leaves 40 for
            // it, so the loader's cut loses nothing.
            EXPECT_GT(line.size(), 4) << line.toStdString();
            EXPECT_LE(line.size(), 44) << line.toStdString();
            // Trimming would shorten a code padded with blanks, so this asks for four characters
            // with none at either end.
            EXPECT_EQ(line.left(4).trimmed().size(), 4) << line.toStdString();
        }
        EXPECT_EQ(c.load(path), lines.size()) << "no line repeats a code or names an account made already";
    }
}

} // namespace
