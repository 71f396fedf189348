// The request rows changed and deleted from a matter only while unprocessed and only by their requester or a
// processor, the requester kept on a change, the bulk delete by kind and date in one unit, and the settings.
#include "PostingFixture.h"

#include "cheques/ChequeRecords.h"

using namespace postingtest;
using namespace cheques;

namespace {

class ChequeRecordsTest : public PostingTest
{
protected:
    // The new ident is read back as the highest in the table, which holds as long as idents grow
    // with each insert. A failed add is reported with EXPECT, since ASSERT cannot be used in a
    // function that returns a value.
    static qint64 raiseOn(const QDate &day, const QString &by = QStringLiteral("BOB"))
    {
        RequestFields f;
        f.dateRequested = day;
        f.details = QStringLiteral("Fee");
        f.gross = f.net = Currency::fromUnits(10);
        f.account = kM1;
        f.chequeType = kClientCheque;
        f.payee = QStringLiteral("Payee");
        EXPECT_EQ(Add_Request(conn(), f, by), platform::db::UnitOutcome::Committed);
        return conn().scalar(QStringLiteral("SELECT MAX(CR_Ident) FROM ChequeRequest")).toLongLong();
    }
    // A name in CR_ProcessedBy is what makes a request count as processed. It is written straight
    // to the table, so the tests need no processing run.
    static void markProcessed(qint64 ident)
    {
        conn().execute(QStringLiteral("UPDATE ChequeRequest SET CR_ProcessedBy = 'ANN' WHERE CR_Ident = ?"),
                       {ident});
    }
    // The date, details, amounts and payee differ from those of raiseOn, so a stored change can be
    // told from a refused one.
    static RequestFields changed()
    {
        RequestFields f;
        f.dateRequested = QDate(2026, 6, 2);
        f.details = QStringLiteral("Changed");
        f.gross = f.net = Currency::fromUnits(20);
        f.account = kM1;
        f.chequeType = kClientCheque;
        f.payee = QStringLiteral("New payee");
        return f;
    }
    // A column name cannot be bound as a parameter, so it is put into the statement text, while
    // the ident is bound. Callers pass literal names.
    static QString column(const char *name, qint64 ident)
    {
        return conn()
            .scalar(
                QStringLiteral("SELECT %1 FROM ChequeRequest WHERE CR_Ident = ?").arg(QLatin1String(name)),
                {ident})
            .toString();
    }
};

// The braces hold the user's name and whether that user is a processor. The last argument tells
// that cheque printing is off, in which case the stored payee is kept while the change still
// succeeds.
TEST_F(ChequeRecordsTest, AChangeKeepsTheRequesterAndNeedsAnUnprocessedRequestOfTheUsersOwn)
{
    const qint64 ident = raiseOn(QDate(2026, 6, 1));
    EXPECT_EQ(Update_Request(conn(), ident, changed(), {QStringLiteral("CAT"), false}, false),
              RequestChange::NotYours);
    EXPECT_EQ(column("CR_Details", ident), QStringLiteral("Fee"));
    EXPECT_EQ(Update_Request(conn(), ident, changed(), {QStringLiteral("CAT"), true}, false),
              RequestChange::Done)
        << "a processor may change anyone's";
    EXPECT_EQ(column("CR_Details", ident), QStringLiteral("Changed"));
    EXPECT_EQ(column("CR_RequestedBy", ident), QStringLiteral("BOB"));
    EXPECT_EQ(column("CR_Payee", ident), QStringLiteral("New payee"));
    RequestFields f = changed();
    f.payee = QStringLiteral("Not stored");
    // The requester is matched without regard to case: "bob" may change the request raised by
    // "BOB" without being a processor.
    EXPECT_EQ(Update_Request(conn(), ident, f, {QStringLiteral("bob"), false}, true), RequestChange::Done);
    EXPECT_EQ(column("CR_Payee", ident), QStringLiteral("New payee")) << "kept while cheque printing is off";

    markProcessed(ident);
    // Being processed outweighs both rights: this user is the requester and a processor, and is
    // still refused.
    EXPECT_EQ(Update_Request(conn(), ident, changed(), {QStringLiteral("BOB"), true}, false),
              RequestChange::Processed);
    EXPECT_EQ(Delete_Unprocessed_Request(conn(), ident, {QStringLiteral("BOB"), true}),
              RequestChange::Processed);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ChequeRequest")), 1);
}

TEST_F(ChequeRecordsTest, ADeleteFromTheMatterNeedsTheRequesterOrAProcessor)
{
    const qint64 ident = raiseOn(QDate(2026, 6, 1));
    EXPECT_EQ(Delete_Unprocessed_Request(conn(), ident, {QStringLiteral("CAT"), false}),
              RequestChange::NotYours);
    EXPECT_EQ(Delete_Unprocessed_Request(conn(), ident, {QStringLiteral("BOB"), false}), RequestChange::Done);
    // A request that no longer exists gives the same result as a processed one, so callers cannot
    // tell the two apart by it.
    EXPECT_EQ(Delete_Unprocessed_Request(conn(), ident, {QStringLiteral("BOB"), false}),
              RequestChange::Processed)
        << "gone already";
}

// Four requests are raised, one processed and one unprocessed on each of 31 May and 1 June. With 1
// June as the limit only the May pair can go: one kind leaves three rows, both kinds leave two.
TEST_F(ChequeRecordsTest, BulkDeleteTakesTheKindsAskedForRequestedBeforeTheDay)
{
    struct Case
    {
        bool processed, unprocessed;
        int left;
    } cases[] = {{true, false, 3}, {false, true, 3}, {true, true, 2}};
    for (const Case &c : cases) {
        // Rows left by the previous case would upset the count.
        conn().execute(QStringLiteral("DELETE FROM ChequeRequest"));
        const qint64 oldDone = raiseOn(QDate(2026, 5, 31));
        raiseOn(QDate(2026, 5, 31));
        markProcessed(raiseOn(QDate(2026, 6, 1)));
        raiseOn(QDate(2026, 6, 1));
        markProcessed(oldDone);
        ASSERT_EQ(Delete_Requests(conn(), QDate(2026, 6, 1), c.processed, c.unprocessed),
                  platform::db::UnitOutcome::Committed);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ChequeRequest")), c.left)
            << c.processed << c.unprocessed << ": the day itself stays";
    }
}

TEST_F(ChequeRecordsTest, BulkDeleteIsOneUnit)
{
    const qint64 unprocessed = raiseOn(QDate(2026, 5, 1));
    markProcessed(raiseOn(QDate(2026, 5, 1)));
    // The second statement fails, as a row of another table still refers to the unprocessed request: the
    // first one's deletions are rolled back with it.
    conn().execute(
        QStringLiteral("CREATE TABLE RequestHeld (Ident INTEGER REFERENCES ChequeRequest (CR_Ident))"));
    conn().execute(QStringLiteral("INSERT INTO RequestHeld (Ident) VALUES (?)"), {unprocessed});
    // The processed request goes first and the unprocessed one is then held by the reference.
    // Without the rollback one row would remain instead of two. The test depends on the database
    // enforcing the reference.
    EXPECT_ANY_THROW(Delete_Requests(conn(), QDate(2026, 6, 1), true, true));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ChequeRequest")), 2);
    conn().execute(QStringLiteral("DROP TABLE RequestHeld"));
}

// The braces give the horizontal offset, the vertical offset, the ledger reference flag and the
// flag that excludes the reference. Each refused call has one offset out of range, 11 across or
// -16 down, and the horizontal offset saved before stays at -10.
TEST_F(ChequeRecordsTest, SettingsKeepTheirRangesAndTheFormat)
{
    EXPECT_TRUE(Save_Cheque_Settings(conn(), {-10, 15, true, false}));
    ChequeSettings s = Load_Cheque_Settings(conn());
    EXPECT_EQ(s.horiz, -10);
    EXPECT_EQ(s.vert, 15);
    EXPECT_TRUE(s.ledgerRef);
    EXPECT_FALSE(s.excludeRef);
    EXPECT_FALSE(Save_Cheque_Settings(conn(), {11, 0, false, true}));
    EXPECT_FALSE(Save_Cheque_Settings(conn(), {0, -16, false, true}));
    EXPECT_EQ(Load_Cheque_Settings(conn()).horiz, -10);
    EXPECT_EQ(Load_Cheque_Type(conn()), 0) << "none stored";
    Save_Cheque_Type(conn(), 2);
    EXPECT_EQ(Load_Cheque_Type(conn()), 2);
    // An unknown format is written past Save_Cheque_Type to try the reading side, which gives 0
    // for it, just as when none is stored.
    conn().execute(QStringLiteral("UPDATE SystemSettings SET ChequeType = 9"));
    EXPECT_EQ(Load_Cheque_Type(conn()), 0);
}

} // namespace
