// Client references, matter numbers, the status rules and the deletes of the client and matter record,
// on a real data file.
#include "../common/DataConnectionFixture.h"

#include "clients/ClientRecords.h"
#include "platform/db/Values.h"

using namespace clients;
using common::DataConnection;
using platform::db::UnitOutcome;
using platform::runtime::Currency;

namespace {

// One row of the table below: a last name, a first name and the three characters expected from
// them. The names are held as UTF-8 and converted with fromUtf8, so accented letters reach the
// function as single characters.
struct LetterCase
{
    const char *last;
    const char *first;
    const char *letters;
};

// Two characters come from the last name and the third from the first name. Anything outside A to
// Z is skipped, not folded: Müller gives ML, not MU, and "2nd Anne" gives N because the n of "2nd"
// is its first letter. A short last name is filled before the first name's letter is added, so X
// and Yves give X#Y. With an empty first name the third letter comes from the last name, so Smith
// alone gives SMI while Li alone gives LI#.
TEST(ClientLetterPartTest, TakesLettersAtoZOfTheNamesAndFillsWithHashes)
{
    const LetterCase cases[] = {
        {"Smith", "John", "SMJ"},
        {"Smith", "", "SMI"},
        {"O'Brien-Kelly", "Anne", "OBA"},
        {"Li", "", "LI#"},
        {"Li", "Ann", "LIA"},
        {"X", "Yves", "X#Y"},
        {"Müller", "Hans", "MLH"},
        {"123 Ltd", "", "LTD"},
        {"123", "456", "###"},
        {"Smith", "2nd Anne", "SMN"},
        {"smith", "john", "SMJ"},
        {"Jo", "42", "JO#"},
        {"", "Zoe", "##Z"},
        {"Éclair", "", "CLA"},
    };
    for (const LetterCase &c : cases)
        EXPECT_EQ(clientLetterPart(QString::fromUtf8(c.last), QString::fromUtf8(c.first)),
                  QLatin1String(c.letters))
            << c.last << " / " << c.first;
}

// The values sit on each change of width, from one digit to two to three. 999 is the largest
// number that fits, which is where both the client and the matter counters stop.
TEST(ThreeDigitsTest, PadsWithZeros)
{
    EXPECT_EQ(threeDigits(1), QStringLiteral("001"));
    EXPECT_EQ(threeDigits(10), QStringLiteral("010"));
    EXPECT_EQ(threeDigits(100), QStringLiteral("100"));
    EXPECT_EQ(threeDigits(999), QStringLiteral("999"));
}

// The insert helpers write rows with plain SQL, past the functions under test, so a test can start
// from a counter of 998 or from a row the counter knows nothing about. Tests rely on starting
// without each other's rows: more than one expects SMJ001 as the first reference for its letters.
class ClientRecordsTest : public DataConnectionFixture
{
protected:
    // Sets the two names only; every other field keeps the default of ClientFields.
    static ClientFields person(const QString &last, const QString &first)
    {
        ClientFields f;
        f.lastName = last;
        f.firstName = first;
        return f;
    }
    // Adds a client through addClient and returns its reference. The check is an EXPECT because an
    // ASSERT can't be used in a function that returns a value, so after a failed add the test runs
    // on with whatever reference came back.
    QString add(const QString &last, const QString &first)
    {
        const ClientSave s = addClient(DataConnection, person(last, first), now());
        EXPECT_EQ(s.outcome, UnitOutcome::Committed) << last.toStdString();
        return s.reference;
    }
    // A fixed time, so that stamps written to the file can be compared exactly.
    static QDateTime now() { return QDateTime(QDate(2026, 6, 15), QTime(10, 0)); }
    // Makes the client row alone: no code slots in ClientsDB and no entry in ClientRefs.
    // lastMatter is the last matter number given out, so 0 means that the next one is 001.
    void insertClient(const QString &ref, int lastMatter)
    {
        DataConnection.execute(QStringLiteral("INSERT INTO Client_Details (Reference, Last_Name, LastMatter) "
                                              "VALUES (?, 'Test', ?)"),
                               {ref, lastMatter});
    }
    // The client reference is cut from the first six characters of the number, so TST001001
    // belongs to TST001, and a number in lower case gets a reference in lower case. The matter is
    // open ('O'), and the client's LastMatter isn't moved.
    void insertMatter(const QString &number, Currency office = {}, Currency client = {}, Currency time = {})
    {
        DataConnection.execute(
            QStringLiteral(R"(INSERT INTO Matter_Details (Number, Reference, Status, )"
                           "Office_Bal, Client_Bal, Time_Bal) VALUES (?, ?, 'O', ?, ?, ?)"),
            {number, number.left(6), office, client, time});
    }
    // A null discharge date makes the undertaking an open one. IDNumber is one above the highest
    // in the table, with COALESCE giving 1 when the table is still empty.
    void insertUndertaking(const QString &matter, const QVariant &discharged)
    {
        DataConnection.execute(
            QStringLiteral(
                "INSERT INTO Undertakings (IDNumber, MatterRef, DateOfUT, DischargeDate) "
                "VALUES ((SELECT COALESCE(MAX(IDNumber), 0) + 1 FROM Undertakings), ?, '2026-01-01', ?)"),
            {matter, discharged});
    }
    // Runs a query with one bound key and returns its single value as a number. It serves for
    // stored counters such as LastMatter as well as for COUNT queries.
    int count(const QString &sql, const QString &key) { return DataConnection.scalar(sql, {key}).toInt(); }
    int lastMatter(const QString &ref)
    {
        return count(QStringLiteral("SELECT LastMatter FROM Client_Details WHERE Reference = ?"), ref);
    }
};

// Smith John and Smithers Jane both reduce to SMJ and so share one counter, giving 001 and 002.
// LI# and X#Y each start their own count at 001.
TEST_F(ClientRecordsTest, NewClientsCountPerLetterPartAndGetTenCodeSlots)
{
    EXPECT_EQ(add(QStringLiteral("Smith"), QStringLiteral("John")), QStringLiteral("SMJ001"));
    EXPECT_EQ(add(QStringLiteral("Smithers"), QStringLiteral("Jane")), QStringLiteral("SMJ002"));
    EXPECT_EQ(add(QStringLiteral("Li"), QString()), QStringLiteral("LI#001"));
    EXPECT_EQ(add(QStringLiteral("X"), QStringLiteral("Yves")), QStringLiteral("X#Y001"));

    auto rs = DataConnection.query(QStringLiteral("SELECT * FROM Client_Details WHERE Reference = 'SMJ001'"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.integer(QStringLiteral("LastMatter")), 0);
    EXPECT_EQ(rs.text(QStringLiteral("ClientType")), QString());
    // text() alone can't settle this, so the null check is made separately: a new client's
    // ClientType is stored as an empty string, not as null.
    EXPECT_FALSE(rs.isNull(QStringLiteral("ClientType")));
    EXPECT_EQ(rs.dateTime(QStringLiteral("TimeStamp")), now());
    EXPECT_EQ(rs.text(QStringLiteral("Last_Name")), QStringLiteral("Smith"));
    // Counting distinct numbers between 0 and 9 gives 10 only when every slot is there; a slot
    // written twice can't hide a missing one.
    EXPECT_EQ(count(QStringLiteral(R"(SELECT COUNT(DISTINCT Number) FROM ClientsDB WHERE CliReference = ? )"
                                   R"(AND Number BETWEEN 0 AND 9 AND DBCode = '')"),
                    QStringLiteral("SMJ001")),
              10);
}

TEST_F(ClientRecordsTest, AReferenceAlreadyHeldIsSkippedAndDeletingGivesNoNumberBack)
{
    // This row takes SMJ002 without moving the SMJ counter. The first add therefore still gets
    // 001, and the second finds 002 held and moves on to 003.
    insertClient(QStringLiteral("SMJ002"), 0);
    EXPECT_EQ(add(QStringLiteral("Smith"), QStringLiteral("John")), QStringLiteral("SMJ001"));
    EXPECT_EQ(add(QStringLiteral("Smith"), QStringLiteral("John")), QStringLiteral("SMJ003"));
    EXPECT_EQ(deleteClient(DataConnection, QStringLiteral("SMJ003")), ClientDeletion::Deleted);
    // SMJ003 is free again after the delete, but the number comes from the counter and not from
    // the highest row left, so the next client gets 004.
    EXPECT_EQ(add(QStringLiteral("Smith"), QStringLiteral("John")), QStringLiteral("SMJ004"));
}

TEST_F(ClientRecordsTest, TheTenthAndHundredthClientAndTheStopAt999)
{
    // ClientRefs holds the last number given out for each set of letters, so 9 leads to 010, 99 to
    // 100 and 998 to 999.
    DataConnection.execute(QStringLiteral(R"(INSERT INTO ClientRefs (Initials, Number) VALUES ('ABC', 9), )"
                                          R"(('ABD', 99), ('ABE', 998))"));
    EXPECT_EQ(add(QStringLiteral("Abc"), QString()), QStringLiteral("ABC010"));
    EXPECT_EQ(add(QStringLiteral("Abd"), QString()), QStringLiteral("ABD100"));
    EXPECT_EQ(add(QStringLiteral("Abe"), QString()), QStringLiteral("ABE999"));

    // With ABE at 999 there is no fourth digit to go to. The add reports countersFull, returns no
    // reference, leaves the counter at 999 and adds no row, so only the client ABE999 is found
    // below.
    const ClientSave full = addClient(DataConnection, person(QStringLiteral("Abe"), QString()), now());
    EXPECT_TRUE(full.countersFull);
    EXPECT_NE(full.outcome, UnitOutcome::Committed);
    EXPECT_TRUE(full.reference.isEmpty());
    EXPECT_EQ(
        count(QStringLiteral(R"(SELECT Number FROM ClientRefs WHERE Initials = ?)"), QStringLiteral("ABE")),
        999);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Client_Details WHERE Reference LIKE ?"),
                    QStringLiteral("ABE%")),
              1);
}

TEST_F(ClientRecordsTest, MatterNumbersFollowTheClientsCounterUpTo999)
{
    // Each case gives the LastMatter stored before the add and the counter text expected from it.
    struct Case
    {
        int last;
        const char *counter;
    } cases[] = {{0, "001"}, {9, "010"}, {99, "100"}, {998, "999"}};
    int n = 0;
    for (const Case &c : cases) {
        // Each case gets its own client, TST001 to TST004, so the counters don't affect each
        // other. The second case starts TST002 at 9, expects counter 010 and matter TST002010, and
        // finds LastMatter at 10 afterwards.
        const QString ref = QStringLiteral("TST%1").arg(++n, 3, 10, QLatin1Char('0'));
        insertClient(ref, c.last);
        const MatterSave s = addMatter(DataConnection, ref, MatterFields{}, now());
        EXPECT_EQ(s.outcome, UnitOutcome::Committed);
        EXPECT_EQ(s.counter, QLatin1String(c.counter)) << c.last;
        EXPECT_EQ(lastMatter(ref), c.last + 1);
        EXPECT_EQ(
            count(QStringLiteral(R"(SELECT COUNT(*) FROM Matter_Details WHERE Number = ? AND Status = 'O')"),
                  ref + QLatin1String(c.counter)),
            1);
    }
    // TST004 was left at 999 by the last case above. A further matter is refused, and both the
    // counter and the single matter row stay as they were.
    const MatterSave full = addMatter(DataConnection, QStringLiteral("TST004"), MatterFields{}, now());
    EXPECT_TRUE(full.countersFull);
    EXPECT_NE(full.outcome, UnitOutcome::Committed);
    EXPECT_EQ(lastMatter(QStringLiteral("TST004")), 999);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Matter_Details WHERE Reference = ?"),
                    QStringLiteral("TST004")),
              1);
}

TEST_F(ClientRecordsTest, AMatterNumberAlreadyTakenIsSkipped)
{
    insertClient(QStringLiteral("TST001"), 0);
    // The matter 001 exists while LastMatter is still 0. The add tries 001, finds it taken and
    // uses 002, and LastMatter moves to 2 so that the skipped number isn't tried again.
    insertMatter(QStringLiteral("TST001001"));
    const MatterSave s = addMatter(DataConnection, QStringLiteral("TST001"), MatterFields{}, now());
    EXPECT_EQ(s.counter, QStringLiteral("002"));
    EXPECT_EQ(lastMatter(QStringLiteral("TST001")), 2);
}

TEST_F(ClientRecordsTest, MatterFieldsAreWrittenAndAnEmptyStatusIsLeftAlone)
{
    insertClient(QStringLiteral("TST001"), 0);
    insertMatter(QStringLiteral("TST001001"), Currency::fromUnits(5));
    // The status is left unset here, and the row must keep its 'O'. For dates an unset field is
    // written as null, which the Start_Date check below shows.
    MatterFields f;
    f.feeEarner = QStringLiteral("FE1");
    f.budget = Currency::fromRaw(125000);
    f.diary = QDate(2026, 7, 1);
    const MatterSave s = updateMatter(DataConnection, QStringLiteral("TST001001"), f, now());
    EXPECT_EQ(s.outcome, UnitOutcome::Committed);
    auto rs =
        DataConnection.query(QStringLiteral(R"(SELECT * FROM Matter_Details WHERE Number = 'TST001001')"));
    EXPECT_EQ(rs.text(QStringLiteral("Status")), QStringLiteral("O"));
    EXPECT_EQ(rs.currency(QStringLiteral("Budget")), Currency::fromRaw(125000));
    EXPECT_EQ(rs.currency(QStringLiteral("Office_Bal")), Currency::fromUnits(5))
        << "balances are never written";
    EXPECT_EQ(rs.date(QStringLiteral("Diary_Date")), QDate(2026, 7, 1));
    EXPECT_TRUE(rs.isNull(QStringLiteral("Start_Date")));

    // An update of a number with no row reports rowMissing and doesn't commit; it creates no
    // matter in its place.
    const MatterSave gone = updateMatter(DataConnection, QStringLiteral("TST001009"), f, now());
    EXPECT_TRUE(gone.rowMissing);
    EXPECT_NE(gone.outcome, UnitOutcome::Committed);
}

TEST_F(ClientRecordsTest, StatusChangeRefusals)
{
    const Currency cent = Currency::fromRaw(100);
    // The reasons are compared as exact text. Each balance reason ends with "\n\r", in that order,
    // even when it is the last one, while the undertakings reason has no ending. The order is
    // office, client, time, undertakings.
    struct Case
    {
        const char *number;
        Currency office, client, time;
        int undertakings; // 0 none, 1 discharged, 2 two open
        const char *reasons;
    } cases[] = {
        {"TST001001", {}, {}, {}, 0, ""},
        {"TST001002", {}, {}, {}, 2, "There are undischarged undertakings for this matter."},
        {"TST001003",
         cent,
         {},
         {},
         2,
         "Office balance is not zero.\n\rThere are undischarged undertakings for this matter."},
        {"TST001004", {}, -cent, cent, 1, "Client balance is not zero.\n\rTime balance is not zero.\n\r"},
        {"TST001005", {}, {}, {}, 1, ""},
    };
    insertClient(QStringLiteral("TST001"), 5);
    for (const Case &c : cases) {
        const QString number = QLatin1String(c.number);
        insertMatter(number, c.office, c.client, c.time);
        if (c.undertakings == 1)
            insertUndertaking(number, QStringLiteral("2026-02-01"));
        // The condition on the case sits in the loop test, so the body runs twice for code 2 and
        // not at all for 0 or 1.
        for (int i = 0; c.undertakings == 2 && i < 2; ++i)
            insertUndertaking(number, QVariant());
        // Statuses 1 and 2 are held to the same rules and must give the same text. Status 0 is
        // allowed even for the matters with balances or open undertakings.
        for (int status : {1, 2}) {
            const StatusCheck check = Check_Matter_Status_Change(DataConnection, status, number);
            EXPECT_FALSE(check.rowMissing);
            EXPECT_EQ(check.reasons, QLatin1String(c.reasons)) << c.number << " status " << status;
        }
        EXPECT_TRUE(Check_Matter_Status_Change(DataConnection, 0, number).allowed())
            << "reopening is always allowed";
    }
    // A number without a row isn't allowed either, though no balance or undertaking stands against
    // it; callers can tell the two refusals apart by rowMissing.
    const StatusCheck missing = Check_Matter_Status_Change(DataConnection, 1, QStringLiteral("TST001099"));
    EXPECT_TRUE(missing.rowMissing);
    EXPECT_FALSE(missing.allowed());
}

TEST_F(ClientRecordsTest, OutstandingBill)
{
    insertClient(QStringLiteral("TST001"), 2);
    // TST001002 has one settled bill and one with 100 left, and a single unsettled bill is enough.
    // No matter rows are added, so the answer rests on Bills alone.
    DataConnection.execute(QStringLiteral("INSERT INTO Bills (MatterRef, BillNumber, Outstanding) VALUES "
                                          "('TST001001', 1, 0), ('TST001002', 1, 0), ('TST001002', 2, 100)"));
    EXPECT_FALSE(Has_Outstanding_Bill(DataConnection, QStringLiteral("TST001001")));
    EXPECT_TRUE(Has_Outstanding_Bill(DataConnection, QStringLiteral("TST001002")));
}

TEST_F(ClientRecordsTest, WhichMattersMayBeDeleted)
{
    // The four matters separate the kinds of line: 001 has a posting and an open undertaking, 002
    // a time line only, 003 an undertaking only, and 004 nothing.
    insertClient(QStringLiteral("TST001"), 4);
    for (const char *n : {"TST001001", "TST001002", "TST001003", "TST001004"})
        insertMatter(QLatin1String(n));
    DataConnection.execute(
        QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink) VALUES ('TST001001', 1, 1)"));
    DataConnection.execute(
        QStringLiteral("INSERT INTO TimeTrans (MatterRef, TransLink, SubLink) VALUES ('TST001002', 2, 1)"));
    insertUndertaking(QStringLiteral("TST001003"), QVariant());
    insertUndertaking(QStringLiteral("TST001001"), QVariant());

    EXPECT_FALSE(Allow_Matter_Delete(DataConnection, QStringLiteral("TST001001")));
    EXPECT_TRUE(Allow_Matter_Delete(DataConnection, QStringLiteral("TST001002")))
        << "time lines are left to the delete";
    // These three numbers are refused although the test gives them no lines, while the next
    // number, ZZZ999004, is allowed. The refusal depends on the number itself.
    for (const char *n : {"ZZZ999001", "ZZZ999002", "ZZZ999003"})
        EXPECT_FALSE(Allow_Matter_Delete(DataConnection, QLatin1String(n))) << n;
    EXPECT_TRUE(Allow_Matter_Delete(DataConnection, QStringLiteral("ZZZ999004")));

    const QString both = matterDeleteRefusal(matterLines(DataConnection, QStringLiteral("TST001001")));
    EXPECT_EQ(both, QStringLiteral("Matter cannot be deleted as transactions have been passed on it.\r\n"
                                   "Matter cannot be deleted as there are undertakings on it.\r\n"));
    // This differs from Allow_Matter_Delete, which let the same matter through above: in
    // matterLines a time line counts as a transaction, so the refusal text is given.
    EXPECT_EQ(matterDeleteRefusal(matterLines(DataConnection, QStringLiteral("TST001002"))),
              QStringLiteral("Matter cannot be deleted as transactions have been passed on it.\r\n"));
    EXPECT_EQ(matterDeleteRefusal(matterLines(DataConnection, QStringLiteral("TST001003"))),
              QStringLiteral("Matter cannot be deleted as there are undertakings on it.\r\n"));
    EXPECT_TRUE(matterDeleteRefusal(matterLines(DataConnection, QStringLiteral("TST001004"))).isEmpty());
}

// A matter number is typed in any case: the lines, bills and undertakings written in another case than the
// matter's own row are still the matter's, and hold it as they would in its own case.
TEST_F(ClientRecordsTest, AMattersLinesInAnotherCaseAreStillItsOwn)
{
    insertClient(QStringLiteral("TST001"), 4);
    // TST001004 is the one whose own row is in lower case; the others have lower or mixed case
    // only in their lines. Each matter has a client balance, so a status check that finds the row
    // must refuse.
    for (const char *n : {"TST001001", "TST001002", "TST001003", "tst001004"})
        insertMatter(QLatin1String(n), {}, Currency::fromRaw(500));
    DataConnection.execute(
        QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink) VALUES ('tst001001', 1, 1)"));
    DataConnection.execute(
        QStringLiteral("INSERT INTO TimeTrans (MatterRef, TransLink, SubLink) VALUES ('Tst001002', 2, 1)"));
    insertUndertaking(QStringLiteral("tst001003"), QVariant());
    DataConnection.execute(QStringLiteral(
        "INSERT INTO Bills (MatterRef, BillNumber, Outstanding) VALUES ('tst001001', 1, 100)"));
    // The expected answers for a number as it is asked for, which may match the case of the
    // matter's row, of its lines, or of neither.
    const struct
    {
        const char *asked;
        bool lines, undertakings, outstanding;
    } cases[] = {
        {"TST001001", true, false, true},  {"tst001001", true, false, true},
        {"TST001002", true, false, false}, {"TST001003", false, true, false},
        {"Tst001003", false, true, false}, {"TST001004", false, false, false},
    };
    for (const auto &c : cases) {
        const QString asked = QLatin1String(c.asked);
        const MatterLines found = matterLines(DataConnection, asked);
        EXPECT_EQ(found.transactions, c.lines) << c.asked;
        EXPECT_EQ(found.undertakings, c.undertakings) << c.asked;
        // Time lines are left to the delete.
        EXPECT_EQ(Allow_Matter_Delete(DataConnection, asked), !c.lines || asked.endsWith(u'2')) << c.asked;
        EXPECT_EQ(Has_Outstanding_Bill(DataConnection, asked), c.outstanding) << c.asked;
        const StatusCheck check = Check_Matter_Status_Change(DataConnection, 1, asked);
        EXPECT_FALSE(check.rowMissing) << c.asked;
        EXPECT_FALSE(check.allowed()) << c.asked << ": its client balance holds it open";
    }
    // Nor is a matter deleted under the lines written in another case.
    const MatterDeletion refused = deleteMatter(DataConnection, QStringLiteral("TST001001"));
    EXPECT_TRUE(refused.lines.transactions);
    EXPECT_EQ(DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Matter_Details")).toInt(), 4);
    // And one deleted in another case than its own row's goes.
    const MatterDeletion gone = deleteMatter(DataConnection, QStringLiteral("TST001004"));
    EXPECT_FALSE(gone.lines.any());
    EXPECT_EQ(DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Matter_Details")).toInt(), 3);
}

TEST_F(ClientRecordsTest, DeletingAMatterProbesAgainInsideItsUnit)
{
    insertClient(QStringLiteral("TST001"), 2);
    insertMatter(QStringLiteral("TST001001"));
    insertMatter(QStringLiteral("TST001002"));
    // A line posted after the window's own probe, before the delete.
    DataConnection.execute(
        QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink) VALUES ('TST001001', 1, 1)"));
    // deleteMatter looks for lines itself and doesn't rely on an earlier check by its caller. What
    // it found comes back in lines, so the caller can build the refusal text from it.
    const MatterDeletion refused = deleteMatter(DataConnection, QStringLiteral("TST001001"));
    EXPECT_FALSE(refused.deleted);
    EXPECT_TRUE(refused.lines.transactions);
    EXPECT_EQ(count(QStringLiteral(R"(SELECT COUNT(*) FROM Matter_Details WHERE Number = ?)"),
                    QStringLiteral("TST001001")),
              1);

    const MatterDeletion done = deleteMatter(DataConnection, QStringLiteral("TST001002"));
    EXPECT_TRUE(done.deleted);
    EXPECT_EQ(count(QStringLiteral(R"(SELECT COUNT(*) FROM Matter_Details WHERE Number = ?)"),
                    QStringLiteral("TST001002")),
              0);
    EXPECT_EQ(lastMatter(QStringLiteral("TST001")), 2) << "the counter is never lowered";
    // With no such matter row the result is deleted = false, so a caller can't take a missing
    // matter for one just removed.
    EXPECT_FALSE(deleteMatter(DataConnection, QStringLiteral("ZZZ999001")).deleted);
}

TEST_F(ClientRecordsTest, DeletingAClientTakesItsCodesAndIsRefusedWithMatters)
{
    const QString ref = add(QStringLiteral("Smith"), QStringLiteral("John"));
    insertClient(QStringLiteral("TST001"), 1);
    insertMatter(QStringLiteral("TST001001"));
    // One matter is enough to hold the client, and its row must still be there after the refusal.
    EXPECT_EQ(deleteClient(DataConnection, QStringLiteral("TST001")), ClientDeletion::HasMatters);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Client_Details WHERE Reference = ?"),
                    QStringLiteral("TST001")),
              1);
    EXPECT_EQ(deleteClient(DataConnection, ref), ClientDeletion::Deleted);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Client_Details WHERE Reference = ?"), ref), 0);
    // The code slots made by addClient go with the client; otherwise they would stay behind under
    // a reference with no client.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ClientsDB WHERE CliReference = ?"), ref), 0);
    // A second delete of the same reference is told apart from both a success and a refusal.
    EXPECT_EQ(deleteClient(DataConnection, ref), ClientDeletion::Missing);
}

TEST_F(ClientRecordsTest, CodesAreSavedTrimmedAndMissingSlotsAreMadeOnLoad)
{
    insertClient(QStringLiteral("TST001"), 0);
    // insertClient made no slots, so this load has to create them. Loading therefore writes to the
    // data file: it returns ten empty codes and leaves ten rows behind.
    std::array<QString, 10> loaded = loadDatabaseCodes(DataConnection, QStringLiteral("TST001"));
    for (const QString &c : loaded)
        EXPECT_TRUE(c.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ClientsDB WHERE CliReference = ?"),
                    QStringLiteral("TST001")),
              10);

    // Sets a known stamp, so that the last check can show that saving the codes leaves TimeStamp
    // alone. There is no WHERE, but TST001 is the only client here.
    DataConnection.execute(QStringLiteral("UPDATE Client_Details SET TimeStamp = '2026-01-01 09:00:00'"));
    ClientCodes codes;
    codes.clientType = QStringLiteral("CT");
    codes.local = QStringLiteral("LO");
    codes.genRef = QStringLiteral("GR");
    codes.dbCodes[0] = QStringLiteral("A1");
    // Spaces alone trim down to an empty code, and " Z9 " is stored as Z9. Slots 0 and 9 are both
    // used to cover the two ends of the array.
    codes.dbCodes[3] = QStringLiteral("   ");
    codes.dbCodes[9] = QStringLiteral(" Z9 ");
    EXPECT_EQ(saveClientCodes(DataConnection, QStringLiteral("TST001"), codes), UnitOutcome::Committed);
    loaded = loadDatabaseCodes(DataConnection, QStringLiteral("TST001"));
    EXPECT_EQ(loaded[0], QStringLiteral("A1"));
    EXPECT_EQ(loaded[3], QString());
    EXPECT_EQ(loaded[9], QStringLiteral("Z9"));
    auto rs = DataConnection.query(QStringLiteral("SELECT * FROM Client_Details WHERE Reference = 'TST001'"));
    EXPECT_EQ(rs.text(QStringLiteral("ClientType")), QStringLiteral("CT"));
    EXPECT_EQ(rs.text(QStringLiteral("Local")), QStringLiteral("LO"));
    EXPECT_EQ(rs.text(QStringLiteral("GenRef")), QStringLiteral("GR"));
    EXPECT_EQ(rs.text(QStringLiteral("TimeStamp")), QStringLiteral("2026-01-01 09:00:00"));
}

TEST_F(ClientRecordsTest, ClientUpdateAndStamps)
{
    const QString ref = add(QStringLiteral("Smith"), QStringLiteral("John"));
    // addClient stores the time it is given as the client's stamp, and updateClient replaces it
    // with its own, here 60 seconds later.
    EXPECT_EQ(storedClientStamp(DataConnection, ref), now());
    ClientFields f = person(QStringLiteral("Smyth"), QStringLiteral("John"));
    f.will = true;
    f.takeOn = QDate(2026, 3, 4);
    const QDateTime later = now().addSecs(60);
    const ClientUpdate u = updateClient(DataConnection, ref, f, later);
    EXPECT_EQ(u.outcome, UnitOutcome::Committed);
    auto rs = DataConnection.query(QStringLiteral("SELECT * FROM Client_Details WHERE Reference = ?"), {ref});
    // The last name changes from Smith to Smyth under the same reference; an update doesn't work
    // out a new one from the names.
    EXPECT_EQ(rs.text(QStringLiteral("Last_Name")), QStringLiteral("Smyth"));
    EXPECT_TRUE(rs.yesNo(QStringLiteral("Will")));
    EXPECT_EQ(rs.date(QStringLiteral("TakeOnDate")), QDate(2026, 3, 4));
    EXPECT_EQ(storedClientStamp(DataConnection, ref), later);
    EXPECT_TRUE(updateClient(DataConnection, QStringLiteral("NON001"), f, later).rowMissing);

    // An unset stamp on either side counts as no difference, so a client without a stored stamp
    // isn't reported as changed. Only two set stamps with different times differ.
    EXPECT_FALSE(stampsDiffer(QDateTime(), later));
    EXPECT_FALSE(stampsDiffer(later, QDateTime()));
    EXPECT_FALSE(stampsDiffer(later, later));
    EXPECT_TRUE(stampsDiffer(now(), later));
}

} // namespace
