// Bank items from the postings on a bank account: which postings merge into one item, the detail lines
// under it, the high-water mark, and a run that fails part-way.
#include "common/BankRecRebuild.h"
#include "common/Globals.h"
#include "platform/runtime/Conversions.h"
#include "support/RefusedWrite.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::db::Choice;
using platform::db::DataErrorHandler;
using platform::db::DbError;
using platform::db::Params;
using platform::db::UnitOutcome;
using platform::runtime::CCur;
using platform::runtime::Currency;

// The tests write transactions and nominal lines straight into the tables, run Rebuild_Bank_Rec
// for this account and read back the items, detail lines, link counter and high-water mark. Each
// run starts from the mark stored in Nominal, so a second run in one test sees just the postings
// added since. Merge rules are a table of cases; progress, reconciled items, account names and
// failures have tests of their own. The last test compares the rebuild with a plain loop over the
// postings, run first in a transaction that is undone.
const QString kBank = QStringLiteral("7650");

// Answers every error with one choice and counts them; by default no error is expected at all.
class Handler : public DataErrorHandler
{
public:
    explicit Handler(std::optional<Choice> answer = std::nullopt) : answer_(answer) {}
    Choice choose(const DbError &error) override
    {
        ++errors;
        // Without a prepared answer the error fails the test, yet the rebuild still needs a choice
        // to go on with; Cancel ends the unit.
        if (!answer_) {
            ADD_FAILURE() << "unexpected database error: " << error.what();
            return Choice::Cancel;
        }
        return *answer_;
    }
    // Counts unexpected errors too, so a test can check that it was asked exactly once.
    int errors = 0;

private:
    std::optional<Choice> answer_;
};

// Records the calls as text in the order they come, for example "Checking Bank Rec. 2", "step",
// "step", "close". One list comparison then checks caption, maximum, number of steps and closing.
struct Progress : common::RebuildProgress
{
    QStringList events;
    void show(const QString &caption, int maximum) override
    {
        events << caption + u' ' + QString::number(maximum);
    }
    void step() override { events << QStringLiteral("step"); }
    void close() override { events << QStringLiteral("close"); }
};

// One posting on the bank account: a transaction line and its bank line, dated 2024-05-<day>.
struct Posting
{
    qint32 number;
    // A null pointer is stored as NULL and "" as an empty text; both count as blank, but the tests
    // cover them separately.
    const char *ref;
    // D makes an item of kind L and C one of kind C, so a receipt and a payment with the same
    // reference stay apart.
    const char *dc; // on the bank account
    const char *type;
    // Decimal text, converted by CCur. The item's amount is net plus VAT: "50.00" with "10.00"
    // adds 60.00.
    const char *net;
    const char *vat;
    int day;
    // Ends up as the Description of the detail line. Tests that look a line up by it give each
    // posting a text of its own.
    const char *details = "details";
};

// One BankRec row as the tests see it, with the number of detail lines under its link. Equality
// compares the members one by one, so a wrong link or line count fails just as a wrong amount
// does.
struct Item
{
    QString kind;
    QString ref;
    Currency amount;
    qint64 link;
    int detailLines;
    bool operator==(const Item &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Item;
// without it a failed comparison would print raw bytes.
void PrintTo(const Item &i, std::ostream *os)
{
    *os << i.kind.toStdString() << " '" << i.ref.toStdString() << "' "
        << platform::runtime::CStr(i.amount).toStdString() << " link " << i.link << " lines "
        << i.detailLines;
}

class CommonBankRecRebuildTestBase : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        common::DataConnection.open(mainDataFile());
        // Two bank accounts, so postings on the other one can be shown to stay out, and two
        // ordinary accounts for detail lines to name.
        run("INSERT INTO Nominal (Code, Description, BankAccount) VALUES ('7650', 'Office Bank', 1), "
            "('7651', 'Client Bank', 1), ('1000', 'Expenses', 0), ('8200', 'VAT', 0)");
    }
    void run(const char *sql, const Params &params = {}) { db().execute(QString::fromUtf8(sql), params); }

    void post(const Posting &p)
    {
        // An empty QVariant is bound as NULL, which keeps a missing reference different from an
        // empty one in the table.
        const QVariant ref = p.ref ? QVariant(QString::fromUtf8(p.ref)) : QVariant();
        run(R"(INSERT INTO Transactions (Number, SubNumber, Date, Reference, Details, Type, Net, Vat) )"
            R"(VALUES (?, 0, ?, ?, ?, ?, ?, ?))",
            {p.number, QDate(2024, 5, p.day), ref, QString::fromUtf8(p.details),
             p.type ? QVariant(QString::fromUtf8(p.type)) : QVariant(), CCur(QString::fromUtf8(p.net)),
             CCur(QString::fromUtf8(p.vat))});
        // The bank line carries sub-number 0 like the transaction above. The two are joined on
        // number and sub-number, so a mismatch would hide the posting from the rebuild.
        nominalLine(kBank, p.number, 0, p.dc);
    }
    // Writes the nominal line alone. Tests use it for the other side of a transaction, for another
    // bank account or for a second line, and add the transaction row themselves where one is
    // needed.
    void nominalLine(const QString &code, qint32 number, int sub, const char *dc)
    {
        run("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit) VALUES (?, ?, ?, ?)",
            {code, number, sub, dc});
    }

    UnitOutcome rebuild(DataErrorHandler &handler, common::RebuildProgress *progress = nullptr)
    {
        // The start is read from the table at the time of the call, so repeated calls go on where
        // the last committed run stopped.
        return common::Rebuild_Bank_Rec(kBank, lastBankRec(), handler, {}, progress);
    }
    UnitOutcome rebuild()
    {
        // This handler has no answer prepared, so a database error during the run fails the test.
        Handler none;
        return rebuild(none);
    }

    // A missing row or value converts to 0, which lies below the posting numbers used here, so a
    // first run takes them from the beginning.
    qint64 lastBankRec()
    {
        return db()
            .scalar(QStringLiteral("SELECT LastBankRec FROM Nominal WHERE Code = ?"), {kBank})
            .toLongLong();
    }
    // The counter holds the link that will be given out next. It reads 1 before a link has been
    // taken and rises by one for each item that takes one.
    qint64 nextLink() { return db().scalar(QStringLiteral("SELECT BankRecLink FROM Counters")).toLongLong(); }

    std::vector<Item> items()
    {
        std::vector<Item> out;
        for (auto rs = db().query(QStringLiteral(R"(SELECT Type, Ref, Amount, DetailLink FROM BankRec )"
                                                 R"(ORDER BY Number)"));
             !rs.eof(); rs.moveNext()) {
            const qint64 link = rs.integer(QStringLiteral("DetailLink"));
            const int lines =
                db().scalar(QStringLiteral("SELECT COUNT(*) FROM BankRecDetails WHERE LinkNumber = ?"),
                            {link})
                    .toInt();
            // Items with link 0 or NULL report no lines, as they own none; a count by such a link
            // would not belong to a particular item.
            out.push_back({rs.text(QStringLiteral("Type")), rs.text(QStringLiteral("Ref")),
                           rs.currency(QStringLiteral("Amount")), link, link > 0 ? lines : 0});
        }
        return out;
    }
    int rows(const char *table)
    {
        // A table name cannot be bound as a parameter, so it is put into the statement; the
        // callers pass fixed names.
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromUtf8(table))).toInt();
    }
    // The account each detail line shows, by the posting's details.
    QString accountOf(const char *details)
    {
        return db()
            .scalar(QStringLiteral("SELECT Account FROM BankRecDetails WHERE Description = ?"),
                    {QString::fromUtf8(details)})
            .toString();
    }
};

Item item(const char *kind, const char *ref, const char *amount, qint64 link, int lines)
{
    return {QString::fromUtf8(kind), QString::fromUtf8(ref), CCur(QString::fromUtf8(amount)), link, lines};
}

struct MergeCase
{
    // Also becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and has to be unique among the cases.
    const char *name;
    std::vector<Posting> postings;
    std::vector<Item> items;
    // The number of the last posting looked at, whether or not it made an item: three postings
    // without a single item still move the mark to 3.
    qint64 lastBankRec;
};

void PrintTo(const MergeCase &c, std::ostream *os)
{
    *os << c.name;
}

class CommonBankRecMergeTest : public CommonBankRecRebuildTestBase,
                               public ::testing::WithParamInterface<MergeCase>
{
};

TEST_P(CommonBankRecMergeTest, TakesEachPostingIntoOneItem)
{
    const MergeCase &c = GetParam();
    // The expected links depend on the posting numbers, as new items take theirs in number order.
    for (const Posting &p : c.postings)
        post(p);
    EXPECT_EQ(rebuild(), UnitOutcome::Committed);
    EXPECT_EQ(items(), c.items);
    EXPECT_EQ(lastBankRec(), c.lastBankRec);
    // one link taken for each item, from the counter
    EXPECT_EQ(nextLink(), 1 + qint64(c.items.size()));
}

// In the first case 100.00 and 50.00 plus 10.00 VAT give one item of 160.00 with two lines. In the
// last, postings 1, 3 and 9 join as 1.00 + 3.00 + 9.00 = 13.00 under link 1; "b" joins "B", so
// case does not matter and the first spelling stays. Postings 7 and 8 have another date than 2 and
// 5, so they form a second item for A: 7.00 + 8.80 = 15.80. It takes link 4 because C at number 6
// took 3.
INSTANTIATE_TEST_SUITE_P(
    Rules, CommonBankRecMergeTest,
    ::testing::Values(
        MergeCase{"SameDateReferenceAndKind",
                  {{1, "LOD1", "D", "CR", "100.00", "0", 1}, {2, "LOD1", "D", "CR", "50.00", "10.00", 1}},
                  {item("L", "LOD1", "160.00", 1, 2)},
                  2},
        MergeCase{"ReceiptAndPaymentStayApart",
                  {{1, "X1", "D", "CR", "100.00", "0", 1}, {2, "X1", "C", "CP", "40.00", "0", 1}},
                  {item("L", "X1", "100.00", 1, 1), item("C", "X1", "40.00", 2, 1)},
                  2},
        MergeCase{"AnotherDateIsAnotherItem",
                  {{1, "A", "D", "CR", "1.00", "0", 1}, {2, "A", "D", "CR", "2.00", "0", 2}},
                  {item("L", "A", "1.00", 1, 1), item("L", "A", "2.00", 2, 1)},
                  2},
        MergeCase{"BlankReferencesNeverMerge",
                  {{1, "", "D", "CR", "1.00", "0", 1},
                   {2, "  ", "D", "CR", "2.00", "0", 1},
                   {3, "  ", "D", "CR", "3.00", "0", 1},
                   {4, nullptr, "D", "CR", "4.00", "0", 1}},
                  {item("L", "", "1.00", 1, 1), item("L", "  ", "2.00", 2, 1), item("L", "  ", "3.00", 3, 1),
                   item("L", "", "4.00", 4, 1)},
                  4},
        MergeCase{"JournalsAndMemosMakeNoItem",
                  {{1, "J", "D", "JD", "1.00", "0", 1},
                   {2, "J", "C", "JC", "1.00", "0", 1},
                   {3, "M", "D", "MM", "1.00", "0", 1}},
                  {},
                  3},
        MergeCase{"JournalBetweenTwoReceipts",
                  {{5, "A", "D", "CR", "1.00", "0", 3},
                   {6, "A", "D", "JD", "7.00", "0", 3},
                   {7, "A", "D", "CR", "2.00", "0.50", 3},
                   {8, "B", "C", "CP", "9.99", "0", 3}},
                  {item("L", "A", "3.50", 1, 2), item("C", "B", "9.99", 2, 1)},
                  8},
        // Each new item takes the next link in number order, however many postings joined before it, and
        // a joiner's line goes under its own group's link.
        MergeCase{"LinksInNumberOrderPastJoiners",
                  {{1, "B", "D", "CR", "1.00", "0", 1},
                   {2, "A", "D", "CR", "2.00", "0", 1},
                   {3, "b", "D", "CR", "3.00", "0", 1},
                   {4, "J", "D", "JD", "4.00", "0", 1},
                   {5, "A", "D", "CR", "5.00", "0", 1},
                   {6, "C", "C", "CP", "6.00", "0", 1},
                   {7, "A", "D", "CR", "7.00", "0", 2},
                   {8, "a", "D", "CR", "8.00", "0.80", 2},
                   {9, "B", "D", "CR", "9.00", "0", 1}},
                  {item("L", "B", "13.00", 1, 3), item("L", "A", "7.00", 2, 2), item("C", "C", "6.00", 3, 1),
                   item("L", "A", "15.80", 4, 2)},
                  9}),
    [](const ::testing::TestParamInfo<MergeCase> &param) { return std::string(param.param.name); });

class CommonBankRecRebuildTest : public CommonBankRecRebuildTestBase
{
};

TEST_F(CommonBankRecRebuildTest, NothingNewWritesNothingAndShowsNoProgress)
{
    post({3, "A", "D", "CR", "1.00", "0", 1});
    post({5, "B", "D", "CR", "1.00", "0", 1});
    // With the mark at 5, postings 3 and 5 both count as done: the start itself is excluded.
    // Posting 9 is above it, but lies on account 7651.
    run("UPDATE Nominal SET LastBankRec = 5 WHERE Code = '7650'");
    // on another bank account: not this account's
    run(R"(INSERT INTO Transactions (Number, SubNumber, Date, Reference, Type, Net) )"
        R"(VALUES (9, 0, '2024-05-01', 'C', 'CR', 10000))");
    nominalLine(QStringLiteral("7651"), 9, 0, "D");

    Handler none;
    Progress progress;
    EXPECT_EQ(rebuild(none, &progress), UnitOutcome::Committed);
    // Not even show or close may be called when there is nothing to look at.
    EXPECT_TRUE(progress.events.isEmpty());
    EXPECT_EQ(rows("BankRec"), 0);
    EXPECT_EQ(rows("BankRecDetails"), 0);
    EXPECT_EQ(lastBankRec(), 5);
    EXPECT_EQ(nextLink(), 1);
}

// The maximum of 2 includes the journal, which makes no item but still takes a step; otherwise the
// bar would not reach its end.
TEST_F(CommonBankRecRebuildTest, ShowsProgressForEveryPostingLookedAt)
{
    post({1, "A", "D", "CR", "1.00", "0", 1});
    post({2, "A", "D", "JD", "1.00", "0", 1});
    Handler none;
    Progress progress;
    EXPECT_EQ(rebuild(none, &progress), UnitOutcome::Committed);
    EXPECT_EQ(progress.events, QStringList({QStringLiteral("Checking Bank Rec. 2"), QStringLiteral("step"),
                                            QStringLiteral("step"), QStringLiteral("close")}));
}

TEST_F(CommonBankRecRebuildTest, AReconciledItemTakesNoMore)
{
    post({1, "LOD1", "D", "CR", "100.00", "0", 1});
    ASSERT_EQ(rebuild(), UnitOutcome::Committed);
    // Ticked off between the runs. The later postings match it by date, reference and kind, but
    // may not change an amount already reconciled; they join each other in a new item, 50.00 +
    // 25.00 = 75.00, under link 2.
    run("UPDATE BankRec SET Reconciled = 1");
    post({2, "LOD1", "D", "CR", "50.00", "0", 1});
    post({3, "LOD1", "D", "CR", "25.00", "0", 1});
    ASSERT_EQ(rebuild(), UnitOutcome::Committed);
    EXPECT_EQ(items(),
              (std::vector<Item>{item("L", "LOD1", "100.00", 1, 1), item("L", "LOD1", "75.00", 2, 2)}));
    EXPECT_EQ(lastBankRec(), 3);
}

TEST_F(CommonBankRecRebuildTest, AnItemWithoutDetailLinkGrowsWithoutDetailLines)
{
    // Amounts are stored in ten-thousandths: 100000 is 10.00, so adding 5.00 gives 15.00, and
    // 200000 plus 6.00 and 1.00 VAT gives 27.00. The links 0 and NULL both mean that no detail
    // lines are kept, and merging may not draw a link from the counter for them.
    run(R"(INSERT INTO BankRec (BankCode, Ref, Amount, Type, Date, DetailLink) VALUES )"
        R"(('7650', 'OLD0', 100000, 'L', '2024-05-01', 0), ('7650', 'OLD1', 200000, 'C', '2024-05-01', NULL))");
    post({1, "OLD0", "D", "CR", "5.00", "0", 1});
    post({2, "OLD1", "C", "CP", "6.00", "1.00", 1});
    ASSERT_EQ(rebuild(), UnitOutcome::Committed);
    EXPECT_EQ(items(),
              (std::vector<Item>{item("L", "OLD0", "15.00", 0, 0), item("C", "OLD1", "27.00", 0, 0)}));
    EXPECT_EQ(rows("BankRecDetails"), 0);
    EXPECT_EQ(nextLink(), 1);
}

TEST_F(CommonBankRecRebuildTest, DetailLinesNameTheAccountOfThePosting)
{
    // a receipt into a matter (the matter line is this very line)
    post({1, "R1", "D", "CR", "100.00", "0", 1, "matter receipt"});
    run("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink) VALUES ('SMI001001', 1, 0)");
    // a supplier payment
    post({2, "P1", "C", "CP", "50.00", "0", 1, "supplier payment"});
    run("INSERT INTO CreditorTrans (CreditorRef, TransLink, SubLink) VALUES ('ESB', 2, 0)");
    // an expense with VAT; a matter line on another line of the transaction does not count
    post({3, "P2", "C", "NP", "100.00", "23.00", 1, "expense"});
    nominalLine(QStringLiteral("1000"), 3, 0, "D");
    nominalLine(QStringLiteral("8200"), 3, 0, "D");
    run("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink) VALUES ('OTHER0001', 3, 1)");
    // a matter number too long for the line
    post({4, "R2", "D", "CR", "1.00", "0", 1, "long"});
    // The 26 letters are cut to the first 18, so the stored name ends in R.
    run("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink) VALUES ('ABCDEFGHIJKLMNOPQRSTUVWXYZ', 4, "
        "0)");
    post({5, "R3", "D", "CR", "1.00", "0", 1, "nothing else"});

    ASSERT_EQ(rebuild(), UnitOutcome::Committed);
    EXPECT_EQ(accountOf("matter receipt"), QStringLiteral("SMI001001"));
    EXPECT_EQ(accountOf("supplier payment"), QStringLiteral("ESB"));
    EXPECT_EQ(accountOf("expense"), QStringLiteral("1000 / 8200"));
    EXPECT_EQ(accountOf("long"), QStringLiteral("ABCDEFGHIJKLMNOPQR"));
    EXPECT_EQ(accountOf("nothing else"), QStringLiteral("Unknown"));

    const auto rs =
        db().query(QStringLiteral("SELECT Type, BRamount FROM BankRecDetails WHERE Description = 'expense'"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text(QStringLiteral("Type")), QStringLiteral("NP"));
    // The detail line carries net and VAT together, 100.00 + 23.00, like the item it belongs to.
    EXPECT_EQ(rs.currency(QStringLiteral("BRamount")), CCur(QStringLiteral("123.00")));
}

TEST_F(CommonBankRecRebuildTest, ASecondRunChangesNothing)
{
    post({1, "A", "D", "CR", "1.00", "0", 1});
    post({2, "A", "D", "CR", "2.00", "0", 1});
    post({3, "", "C", "CP", "3.00", "0", 1});
    ASSERT_EQ(rebuild(), UnitOutcome::Committed);
    const auto before = items();
    const int lines = rows("BankRecDetails");
    // The mark stands at 3, so there is nothing left to take. A run that started from the
    // beginning again would add the same amounts a second time.
    ASSERT_EQ(rebuild(), UnitOutcome::Committed);
    EXPECT_EQ(items(), before);
    EXPECT_EQ(rows("BankRecDetails"), lines);
    EXPECT_EQ(lastBankRec(), 3);
}

TEST_F(CommonBankRecRebuildTest, AFailurePartWayStoresNothingAndTheNextRunIsWhole)
{
    post({1, "A", "D", "CR", "1.00", "0", 1});
    post({2, "A", "D", "CR", "2.00", "0", 1}); // merged: the item's amount has moved when the failure comes
    post({3, "B", "C", "CP", "3.00", "0", 1, "refused"});
    post({4, "C", "D", "CR", "4.00", "0", 1});
    // Refuses the detail line of posting 3 only. By then work on the unit has begun, so the checks
    // show whether earlier writes are undone with it.
    testsupport::RefusedWrite refused(db(), QStringLiteral("BankRecDetails"), QStringLiteral("INSERT"),
                                      QStringLiteral("NEW.Description = 'refused'"));

    // Looks at the four places a rebuild writes to. The counter and the mark matter as much as the
    // rows: a mark that had moved would make the next run skip these postings.
    const auto nothingStored = [this] {
        EXPECT_EQ(rows("BankRec"), 0);
        EXPECT_EQ(rows("BankRecDetails"), 0);
        EXPECT_EQ(lastBankRec(), 0);
        EXPECT_EQ(nextLink(), 1);
    };
    Handler cancel(Choice::Cancel);
    Progress progress;
    EXPECT_EQ(rebuild(cancel, &progress), UnitOutcome::Cancelled);
    EXPECT_EQ(cancel.errors, 1);
    // The progress display has to be closed on the failing path as well.
    EXPECT_EQ(progress.events.last(), QStringLiteral("close"));
    nothingStored();

    // PassOn hands the error to the caller as an exception instead of an outcome, and the unit
    // still has to be undone.
    Handler passOn(Choice::PassOn);
    EXPECT_THROW(rebuild(passOn), DbError);
    nothingStored();

    refused.lift();
    ASSERT_EQ(rebuild(), UnitOutcome::Committed);
    // The links run from 1 to 3 without a gap, as the failed runs gave back what they had taken.
    EXPECT_EQ(items(), (std::vector<Item>{item("L", "A", "3.00", 1, 2), item("C", "B", "3.00", 2, 1),
                                          item("L", "C", "4.00", 3, 1)}));
    EXPECT_EQ(lastBankRec(), 4);
}

// The rebuild taken one posting at a time with a statement or more each, as it was before it was set-based:
// the yardstick the set-based rebuild must equal.
void rebuildPostingByPosting(platform::db::Connection &conn, const QString &bank, qint64 start)
{
    // Reads the postings above the start by number and sub-number. This order decides which
    // posting opens an item and which ones join it.
    platform::db::Recordset postings = conn.query(
        QStringLiteral(
            R"(SELECT t.Date AS PostDate, t.Reference, t.Details, t.Net, t.Vat, t.Type, )"
            R"(n.DebitCredit, n.TransLink, n.SubLink FROM NominalTrans n INNER JOIN Transactions t )"
            R"(ON n.TransLink = t.Number AND n.SubLink = t.SubNumber WHERE n.NomCode = ? AND )"
            R"(n.TransLink > ? ORDER BY n.TransLink, n.SubLink)"),
        {bank, start});
    // Finds the name in a fixed order: a matter on this very line, then a creditor on any line of
    // the transaction, then the nominal codes of its other accounts, and "Unknown" when there are
    // none.
    const auto account = [&](qint64 number, qint64 line) {
        QVariant v = conn.scalar(
            QStringLiteral("SELECT MatterRef FROM MatterTrans WHERE TransLink = ? AND SubLink = ? LIMIT 1"),
            {number, line});
        if (!v.isValid())
            v = conn.scalar(
                QStringLiteral("SELECT CreditorRef FROM CreditorTrans WHERE TransLink = ? LIMIT 1"),
                {number});
        if (v.isValid())
            return v.toString();
        QStringList codes;
        for (auto rs = conn.query(QStringLiteral("SELECT NomCode FROM NominalTrans WHERE TransLink = ? AND "
                                                 "NomCode <> ? ORDER BY SubLink"),
                                  {number, bank});
             !rs.eof(); rs.moveNext())
            codes << rs.text(QStringLiteral("NomCode"));
        return codes.isEmpty() ? QStringLiteral("Unknown") : codes.join(QStringLiteral(" / "));
    };
    for (; !postings.eof(); postings.moveNext()) {
        const qint64 number = postings.integer(QStringLiteral("TransLink"));
        // Set before journals and memos are skipped, so they move the mark as well. After the loop
        // it holds the number of the last posting.
        conn.execute(QStringLiteral("UPDATE Nominal SET LastBankRec = ? WHERE Code = ?"), {number, bank});
        const QString type = postings.text(QStringLiteral("Type"));
        if (type == QLatin1String("JD") || type == QLatin1String("JC") || type == QLatin1String("MM"))
            continue;
        const QString kind = postings.text(QStringLiteral("DebitCredit")) == QLatin1String("D")
                                 ? QStringLiteral("L")
                                 : QStringLiteral("C");
        const Currency amount =
            postings.currency(QStringLiteral("Net")) + postings.currency(QStringLiteral("Vat"));
        const QVariant ref = postings.value(QStringLiteral("Reference"));
        const QDate date = postings.date(QStringLiteral("PostDate"));
        // Writes one line for the current posting under the given link, used both for a joiner and
        // for a new item. The account is cut to 18 characters.
        const auto detail = [&](qint64 link) {
            conn.execute(QStringLiteral("INSERT INTO BankRecDetails (LinkNumber, Account, Description, Type, "
                                        "BRamount) VALUES (?, ?, ?, ?, ?)"),
                         {link, account(number, postings.integer(QStringLiteral("SubLink"))).left(18),
                          postings.text(QStringLiteral("Details")), type, amount});
        };
        // Trimming serves just to recognise a blank reference; the comparison and the stored item
        // use the text as it was entered.
        if (!ref.toString().trimmed().isEmpty()) {
            // Takes the open item with the lowest number if several match. A NULL date equals
            // nothing in SQL, so a posting without a date finds no item here and gets its own.
            const auto open =
                conn.query(QStringLiteral(R"(SELECT Number, DetailLink FROM BankRec WHERE BankCode )"
                                          R"(= ? AND Date = ? AND Ref = ? AND Type = ? AND )"
                                          R"(Reconciled = ? ORDER BY Number LIMIT 1)"),
                           {bank, date, ref, kind, false});
            if (!open.eof()) {
                conn.execute(
                    QStringLiteral(R"(UPDATE BankRec SET Amount = COALESCE(Amount, 0) + ? WHERE Number = ?)"),
                    {amount, open.integer(QStringLiteral("Number"))});
                // An older item without a link takes the amount but gets no detail line.
                if (open.integer(QStringLiteral("DetailLink")) > 0)
                    detail(open.integer(QStringLiteral("DetailLink")));
                // Leaves before a link is drawn: a joiner uses that of its item, so the counter
                // stays where it is.
                continue;
            }
        }
        // The item takes the value from before the increase: with the counter at 20 it gets link
        // 20 and the next one 21.
        const qint64 link = conn.scalar(QStringLiteral("SELECT BankRecLink FROM Counters")).toLongLong();
        conn.execute(QStringLiteral("UPDATE Counters SET BankRecLink = BankRecLink + 1"));
        conn.execute(QStringLiteral(R"(INSERT INTO BankRec (BankCode, Ref, Amount, Type, Date, DetailLink) )"
                                    R"(VALUES (?, ?, ?, ?, ?, ?))"),
                     {bank, ref, amount, kind, date, link});
        detail(link);
    }
}

// Everything a rebuild writes, as lines; the items by their place in the numbering, as a server's numbers
// taken by a unit that was undone are not given again.
QStringList bankRecState(platform::db::Connection &conn)
{
    QStringList lines;
    // Each statement has its own ORDER BY, as rows without one may come in any order and two equal
    // states could look different. Detail lines are sorted by their contents within a link.
    for (
        const char *sql :
        {R"(SELECT ROW_NUMBER() OVER (ORDER BY Number), BankCode, Ref, Amount, Type, Date, Reconciled, DetailLink )"
         R"(FROM BankRec ORDER BY Number)",
         "SELECT LinkNumber, Account, Description, Type, BRamount FROM BankRecDetails ORDER BY LinkNumber, "
         "Account, Description, Type, BRamount",
         "SELECT BankRecLink FROM Counters", "SELECT Code, LastBankRec FROM Nominal ORDER BY Code"})
        conn.forEachRow(QString::fromUtf8(sql), {}, [&](const QVector<QVariant> &row) {
            // A missing value is written as "null", so that it does not look the same as an empty
            // text.
            QStringList cells;
            for (const QVariant &v : row)
                cells << (v.isValid() ? v.toString() : QStringLiteral("null"));
            lines << cells.join(QLatin1Char('|'));
        });
    return lines;
}

// Two runs over a mixed run of postings, the second after some items are ticked off, give what the
// posting-by-posting rebuild gives: items, their amounts, links and detail lines in order, the counter
// and the high-water marks.
TEST_F(CommonBankRecRebuildTest, EqualsThePostingByPostingRebuild)
{
    // Items of an earlier version: open, one without a detail link, one ticked off.
    run(R"(INSERT INTO BankRec (BankCode, Ref, Amount, Type, Date, DetailLink, Reconciled) VALUES )"
        R"(('7650', 'OLD', 100, 'L', '2024-05-02', 0, 0), ('7650', 'old', 200, 'L', '2024-05-02', 7, 0), )"
        R"(('7650', 'TICK', 300, 'C', '2024-05-03', 8, 1), ('7651', 'OLD', 400, 'L', '2024-05-02', 9, 0))");
    // Starts above the links 7, 8 and 9 already in use, so lines of new items cannot land under
    // older ones.
    run("UPDATE Counters SET BankRecLink = 20");
    // Mixes the cases that could part the two rebuilds: references differing in case or a trailing
    // blank, blank and NULL ones, a journal, a posting without a type and a match with a
    // ticked-off item. A missing type is not a journal or memo, so that posting does make an item.
    const std::vector<Posting> firstRun = {
        {1, "A", "D", "CR", "1.00", "0.10", 1, "a1"},   {2, "a", "D", "CR", "2.00", "0", 1, "a2"},
        {3, "A ", "D", "CR", "3.00", "0", 1, "a3"},     {4, "A", "C", "CP", "4.00", "0", 1, "a4"},
        {5, "OLD", "D", "CR", "5.00", "0", 2, "old"},   {6, "TICK", "C", "CP", "6.00", "0", 3, "tick"},
        {7, "", "D", "CR", "7.00", "0", 1, "blank"},    {8, nullptr, "D", "CR", "8.00", "0", 1, "null"},
        {9, "A", "D", "JD", "9.00", "0", 1, "journal"}, {10, "A", "D", nullptr, "10.00", "0", 1, "no type"},
        {11, "B", "D", "CR", "11.00", "0", 4, "b"},     {12, "A", "D", "CR", "12.00", "1.20", 1, "a5"}};
    for (const Posting &p : firstRun)
        post(p);
    // Two bank lines of one transaction, accounts to name on the detail lines.
    run(R"(INSERT INTO Transactions (Number, SubNumber, Date, Reference, Details, Type, Net, Vat) VALUES )"
        R"((5, 1, '2024-05-02', 'OLD', 'old 2', 'CR', 50, 0))");
    // Gives transaction 5 a second bank line with sub-number 1, so one number appears twice among
    // the postings. Its net of 50 is 0.0050 in stored units.
    nominalLine(kBank, 5, 1, "D");
    nominalLine(QStringLiteral("1000"), 5, 1, "C");
    nominalLine(QStringLiteral("8200"), 5, 1, "C");
    nominalLine(QStringLiteral("1000"), 5, 0, "C");
    // The matter for transaction 12 is on sub-number 1 while its bank line is 0, so it may not be
    // used.
    run("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink) VALUES ('SMI001001', 1, 0), ('SMI001002', "
        "12, 1)");
    // Sub-number 3 differs from the bank line's 0, yet ESB is still found for posting 4, because
    // creditors are looked up by transaction number alone.
    run("INSERT INTO CreditorTrans (CreditorRef, TransLink, SubLink) VALUES ('ESB', 4, 3)");

    const auto compare = [&] {
        QStringList expected;
        {
            // The yardstick runs inside a unit that is never committed. Its result is read before
            // the guard goes out of scope and undoes it, so the real rebuild starts from the same
            // tables, counter and mark.
            platform::db::TransactionGuard unit(db());
            rebuildPostingByPosting(db(), kBank, lastBankRec());
            expected = bankRecState(db());
        } // not committed: undone
        ASSERT_EQ(rebuild(), UnitOutcome::Committed);
        // The state lists every nominal account, so a mark moved on the other bank account would
        // show up too.
        EXPECT_EQ(bankRecState(db()), expected);
    };
    compare();
    // Closes receipts for A, so postings 13 and 14 cannot join them. Payments of kind C stay open,
    // as the condition asks for kind L.
    run("UPDATE BankRec SET Reconciled = 1 WHERE Ref = 'A' AND Type = 'L'");
    for (const Posting &p : std::vector<Posting>{{13, "A", "D", "CR", "13.00", "0", 1, "a6"},
                                                 {14, "a", "D", "CR", "14.00", "0", 1, "a7"},
                                                 {15, "OLD", "D", "CR", "15.00", "0", 2, "old 3"},
                                                 {16, "B", "D", "MM", "16.00", "0", 4, "memo"},
                                                 {17, "N", "D", "CR", "17.00", "0", 5, "no date"},
                                                 {18, "N", "D", "CR", "18.00", "0", 5, "no date 2"}})
        post(p);
    // Lines without a date match no item, not even each other: each makes its own.
    run(R"(UPDATE Transactions SET Date = NULL WHERE Number IN (17, 18))");
    // The second comparison starts at mark 12, left by the first, and so covers postings 13 to 18.
    compare();
    // Checks the mark against a fixed number as well, since two rebuilds that both did nothing
    // would also agree with each other.
    EXPECT_EQ(lastBankRec(), 18);
}

} // namespace
