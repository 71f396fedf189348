// The archive without a window: a matter's lines with their running balances, the memo saves that refuse to
// overwrite another user's change, and the deletion: what goes, what stays, in one unit, with MANAGER's
// process marked while it runs.
#include "ArchiveFixture.h"

#include "archive/ArchiveReads.h"
#include "archive/ArchiveRecords.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/ask/Ask.h"
#include "platform/db/DbError.h"
#include "platform/db/WriteLockSeam.h"
#include "support/ProgressRecord.h"

#include <gtest/gtest.h>

using namespace archivetest;
using archive::ArchiveDeletion;
using platform::runtime::Currency;

namespace {

// The argument is in cents: pounds(10000) is 100.00, with the same factor of 100 that
// archiveLine() applies when it stores an amount.
Currency pounds(qint64 cents)
{
    return Currency::fromRaw(cents * 100);
}

// Starts each test from four archived matters of two clients, each matter with one office line,
// one time line and one undertaking, and from a third client, OLD001, that has no matter. Three
// matters carry different archive dates and JON001002 carries none. matters() and clients() return
// what is left in sorted order, so a test can compare whole lists after a deletion.
class ArchiveRecordsTest : public ArchiveTest
{
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        logInManager();
        // The deletion's mark is kept in the Process column of MANAGER's row, so the row has to
        // exist; one that is already there is left as it is.
        if (common::DataConnection
                .scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserName = 'MANAGER'"))
                .toInt() == 0)
            common::DataConnection.execute(
                QStringLiteral("INSERT INTO Users (UserName, Process) VALUES ('MANAGER', 0)"));
        for (const char *c : {"SMI001", "JON001", "OLD001"})
            archiveClient(QLatin1String(c), QStringLiteral("A"), QStringLiteral("B"));
        archiveMatter(QStringLiteral("SMI001001"), {}, QStringLiteral("2025-03-31"));
        archiveMatter(QStringLiteral("SMI001002"), {}, QStringLiteral("2026-04-05"));
        archiveMatter(QStringLiteral("JON001001"), {}, QStringLiteral("2024-04-05"));
        archiveMatter(QStringLiteral("JON001002"), {}, QVariant()); // no archive date
        // Exactly one line of each kind per matter lets the tests work out the expected row counts
        // from the number of matters.
        for (const char *m : {"SMI001001", "SMI001002", "JON001001", "JON001002"}) {
            archiveLine(QLatin1String(m), QStringLiteral("2024-01-01"), 1, QStringLiteral("OD"), 100);
            archiveTime(QLatin1String(m), QStringLiteral("2024-01-01"), 1, QStringLiteral("D"), 100);
            archiveUndertaking(QLatin1String(m), QStringLiteral("2024-01-01"), QVariant(),
                               QStringLiteral("Keys"));
        }
    }
    QStringList matters()
    {
        QStringList left;
        for (auto rs = arc().query(QStringLiteral("SELECT Number FROM ArchiveMatters ORDER BY Number"));
             !rs.eof(); rs.moveNext())
            left << rs.text(QStringLiteral("Number"));
        return left;
    }
    QStringList clients()
    {
        QStringList left;
        for (auto rs = arc().query(QStringLiteral("SELECT Reference FROM ArchiveClients ORDER BY Reference"));
             !rs.eof(); rs.moveNext())
            left << rs.text(QStringLiteral("Reference"));
        return left;
    }
    // Read through the office data connection, not the archive's, because Users is kept there. The
    // row is created with 0, the value expected again after a deletion has ended.
    int managerProcess()
    {
        return common::DataConnection
            .scalar(QStringLiteral("SELECT Process FROM Users WHERE UserName = 'MANAGER'"))
            .toInt();
    }
};

TEST_F(ArchiveRecordsTest, RunningBalancesFollowTheLinesInDateAndNumberOrder)
{
    const QString m = QStringLiteral("SMI001009");
    // A matter of its own, since those made in SetUp already have a line that would shift the
    // balances.
    archiveMatter(m);
    // Inserted out of order: the read puts them in date, then number order.
    archiveLine(m, QStringLiteral("2026-02-01"), 4, QStringLiteral("CD"), 20000);
    archiveLine(m, QStringLiteral("2026-01-10"), 2, QStringLiteral("OC"), 4000);
    archiveLine(m, QStringLiteral("2026-01-10"), 1, QStringLiteral("OD"), 10000);
    archiveLine(m, QStringLiteral("2026-01-20"), 3, QStringLiteral("CC"), 50000);
    archiveLine(m, QStringLiteral("2026-03-01"), 5, QStringLiteral("OC"), 7500, QStringLiteral("MM"));
    archiveLine(m, QStringLiteral("2026-03-02"), 6, QStringLiteral("OC"), 9000);
    archiveLine(m, QStringLiteral("2026-03-03"), 7, QStringLiteral("XX"), 1000);
    // Balances in cents after each line; placed says whether the line's amount shows in one of the
    // four debit and credit columns.
    const struct
    {
        qint64 number, office, client;
        bool placed;
    } expected[] = {{1, 10000, 0, true},     {2, 6000, 0, true},      {3, 6000, 50000, true},
                    {4, 6000, 30000, true},  {5, 6000, 30000, false}, {6, -3000, 30000, true},
                    {7, -3000, 30000, false}};
    const QVector<archive::ArchivedLine> lines = archive::archivedLines(arc(), m);
    // ASSERT stops the test here on a wrong size, because the loop below indexes seven lines.
    ASSERT_EQ(lines.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].number, expected[i].number);
        EXPECT_EQ(lines[i].office, pounds(expected[i].office));
        EXPECT_EQ(lines[i].client, pounds(expected[i].client));
        const bool placed =
            lines[i].officeDebit || lines[i].officeCredit || lines[i].clientDebit || lines[i].clientCredit;
        EXPECT_EQ(placed, expected[i].placed);
    }
}

// Undertakings apart only by their type's case, as an archive's older rows may hold them: the record window
// reads them in their types' order as letters.
TEST_F(ArchiveRecordsTest, AMattersUndertakingsApartOnlyByTheirTypesCaseReadInTheirLettersOrder)
{
    // B is inserted first and also comes before a in byte order (66 against 97), so neither
    // insertion order nor a plain binary sort would give the expected a, B.
    const QString m = QStringLiteral("LEE001001");
    archiveUndertaking(m, QVariant(), QVariant(), QStringLiteral("Lease"), QStringLiteral("G"),
                       QStringLiteral("B"));
    archiveUndertaking(m, QVariant(), QVariant(), QStringLiteral("Lease"), QStringLiteral("G"),
                       QStringLiteral("a"));
    QStringList types;
    for (const archive::ArchivedUndertaking &u : archive::archivedUndertakings(arc(), m))
        types << u.type;
    EXPECT_EQ(types, (QStringList{"a", "B"}));
}

// Runs one deletion per case on the same four matters and checks the matters, clients and lines
// that remain. An empty bound leaves the range open on that side. JON001002, which has no archive
// date, stays in every case.
TEST_F(ArchiveRecordsTest, DeletionTakesTheChosenMattersArchivedOnOrBeforeTheDate)
{
    // The archive dates at play are 2024-04-05 for JON001001, 2025-03-31 for SMI001001 and
    // 2026-04-05 for SMI001002. A limit of 2026-04-05 therefore takes all three, and 2026-04-04
    // spares the last. Clients go only when asked for: the range from SMI001001 empties SMI001,
    // which then goes along with OLD001, while JON001 is kept by its remaining matters.
    const struct
    {
        const char *name, *from, *to, *before;
        bool clients;
        QStringList left;
        QStringList clientsLeft;
    } cases[] = {
        {"every matter archived before",
         "",
         "",
         "2026-04-06",
         false,
         {"JON001002"},
         {"JON001", "OLD001", "SMI001"}},
        {"one archived on the day itself goes too",
         "",
         "",
         "2026-04-05",
         false,
         {"JON001002"},
         {"JON001", "OLD001", "SMI001"}},
        {"not one archived the day after",
         "",
         "",
         "2026-04-04",
         false,
         {"JON001002", "SMI001002"},
         {"JON001", "OLD001", "SMI001"}},
        {"from a matter to the last",
         "SMI001001",
         "",
         "2030-01-01",
         true,
         {"JON001001", "JON001002"},
         {"JON001"}},
        {"from the first to a matter",
         "",
         "JON001001",
         "2030-01-01",
         false,
         {"JON001002", "SMI001001", "SMI001002"},
         {"JON001", "OLD001", "SMI001"}},
        {"nothing in range, clients without matters still go",
         "ZZZ001001",
         "",
         "2030-01-01",
         true,
         {"JON001001", "JON001002", "SMI001001", "SMI001002"},
         {"JON001", "SMI001"}},
    };
    snapshotArchive();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs all four matters again, as the one before it may have deleted some.
        restoreArchive();
        ArchiveDeletion what;
        what.fromMatter = QLatin1String(c.from);
        what.toMatter = QLatin1String(c.to);
        what.archivedBefore = QDate::fromString(QLatin1String(c.before), Qt::ISODate);
        what.clientsWithoutMatters = c.clients;
        const archive::DeletionResult result = archive::Delete_Archived_Matters(arc(), what);
        EXPECT_EQ(result.outcome, platform::db::UnitOutcome::Committed);
        EXPECT_EQ(matters(), c.left);
        EXPECT_EQ(clients(), c.clientsLeft);
        // Four matters to begin with, so a case that leaves one must report three deleted.
        EXPECT_EQ(result.matters, 4 - int(c.left.size()));
        // The deleted matters take their office and client lines; every time line and undertaking stays.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ArchiveTrans WHERE Matter NOT IN (SELECT "
                                       "Number FROM ArchiveMatters)")),
                  0);
        // With one line per matter, this catches a line wrongly deleted from a matter that stays,
        // which the check for orphaned lines above would miss.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ArchiveTrans")), c.left.size());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ArchiveTime")), 4);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ArchiveUndertakings")), 4);
        // The mark has to be cleared again once the deletion has committed.
        EXPECT_EQ(managerProcess(), 0);
    }
}

// A client whose matters name it in another case than its own row has matters: only the one without goes.
TEST_F(ArchiveRecordsTest, AClientWhoseMattersNameItInAnotherCaseIsNotWithoutMatters)
{
    // Only the matters' side changes case; the client's row keeps JON001. A comparison that minded
    // case would find no matter for JON001 and delete two clients instead of the one, OLD001.
    arc().execute(
        QStringLiteral("UPDATE ArchiveMatters SET Reference = 'jon001' WHERE Reference = 'JON001'"));
    EXPECT_EQ(archive::Delete_Archived_Clients(arc(), {}), 1);
    EXPECT_EQ(clients(), (QStringList{"JON001", "SMI001"}));
}

// "Checking Archived Matters" is up while any chosen matter goes, and full once it has gone; "Checking
// Archived Clients" while there are archived clients to look at, when they are asked for.
TEST_F(ArchiveRecordsTest, TheDeletionShowsItsProgressWhileThereIsSomethingToCheck)
{
    const QString kMatters = QStringLiteral("Checking Archived Matters");
    const QString kClients = QStringLiteral("Checking Archived Clients");
    // Each case chooses one matter or none, JON001001 being in the archive and ZZZ001001 not. The
    // captions are listed in the order the bars must appear, matters before clients.
    const struct
    {
        const char *name, *from;
        bool clients;
        QStringList captions;
    } cases[] = {
        {"matters and clients", "JON001001", true, {kMatters, kClients}},
        {"matters alone", "JON001001", false, {kMatters}},
        {"no matter, clients", "ZZZ001001", true, {kClients}},
        {"nothing", "ZZZ001001", false, {}},
    };
    snapshotArchive();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        restoreArchive();
        testsupport::ProgressRecord progress;
        QStringList seen;
        // Notes how many matters exist at two moments of the matters' bar: when it is reported
        // with 0 steps, and when the latest recorded text ends in a full count such as 1/1. The
        // zero test comes first, which also keeps last() from being called on a list that may
        // still be empty.
        progress.during = [&](const QString &caption, int steps) {
            if (caption == kMatters &&
                (steps == 0 || progress.shown.last().endsWith(QStringLiteral(" %1/%1").arg(steps))))
                seen << QStringLiteral("%1: %2 matters").arg(steps).arg(matters().size());
        };
        ArchiveDeletion what;
        what.fromMatter = QLatin1String(c.from);
        // Both bounds name the same matter, so the range holds at most one.
        what.toMatter = what.fromMatter;
        what.archivedBefore = QDate(2030, 1, 1);
        what.clientsWithoutMatters = c.clients;
        EXPECT_EQ(archive::Delete_Archived_Matters(arc(), what, progress.sink()).outcome,
                  platform::db::UnitOutcome::Committed);
        // No bar may be left up after the deletion has returned, even in the case that shows none.
        EXPECT_FALSE(progress.open);
        QStringList captions;
        // The last word of a recorded text is its count and the rest its caption: "Checking
        // Archived Matters 1/1" splits into the caption and two halves, which must be equal and
        // not zero.
        for (const QString &line : progress.shown) {
            // Each bar ends full.
            const QStringList count = line.section(QLatin1Char(' '), -1).split(QLatin1Char('/'));
            EXPECT_EQ(count.value(0), count.value(1)) << line.toStdString();
            EXPECT_NE(count.value(0), QStringLiteral("0")) << line.toStdString();
            captions << line.section(QLatin1Char(' '), 0, -2);
        }
        EXPECT_EQ(captions, c.captions);
        // Two notes when the matters' bar is expected, none when no matter is in range.
        EXPECT_EQ(seen.size(), c.captions.contains(kMatters) ? 2 : 0) << "shown, and full";
        // EXPECT does not stop the test, so the size is tested again before first() and last(),
        // which need a list that is not empty.
        if (seen.size() == 2) {
            // All four matters are still there when the bar goes up, and three are left when it is
            // full, so the bar fills only after the chosen matter has gone.
            EXPECT_EQ(seen.first(), QStringLiteral("0: 4 matters"));
            EXPECT_TRUE(seen.last().endsWith(QStringLiteral(": 3 matters"))) << seen.last().toStdString();
        }
    }
}

// A deletion made to fail half-way (the matters' own rows refused after their lines went) leaves the
// archive as it was, and MANAGER's process is cleared again.
TEST_F(ArchiveRecordsTest, AFailureHalfWayLeavesTheArchiveAsItWas)
{
    // The clients' step, the last, finds no table: the matters and their lines are gone by then.
    arc().execute(QStringLiteral("ALTER TABLE ArchiveClients RENAME TO ArchiveClientsAway"));
    ArchiveDeletion what;
    what.archivedBefore = QDate(2030, 1, 1);
    // Without this the clients' step would not be asked for, and the renamed table would cause no
    // failure.
    what.clientsWithoutMatters = true;
    // The refusal is passed on or ends the unit uncommitted; either way nothing is deleted.
    bool failed = false;
    try {
        const auto r = archive::Delete_Archived_Matters(arc(), what);
        failed = r.outcome != platform::db::UnitOutcome::Committed;
    } catch (const platform::db::DbError &) {
        failed = true;
    }
    // Renamed back before the checks, because clients() reads the table under its own name.
    arc().execute(QStringLiteral("ALTER TABLE ArchiveClientsAway RENAME TO ArchiveClients"));
    EXPECT_TRUE(failed);
    // These are the counts SetUp left: four matters, three clients and one row of each kind per
    // matter, so the steps that had already run were undone as well.
    EXPECT_EQ(matters().size(), 4);
    EXPECT_EQ(clients().size(), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ArchiveTrans")), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ArchiveTime")), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ArchiveUndertakings")), 4);
    EXPECT_EQ(managerProcess(), 0);
}

// While the deletion waits for the archive, MANAGER's process keeps other users from logging in.
class ProcessPeek : public platform::ask::MessageAnswerer
{
public:
    // Runs when the deletion puts a message to the user while it is held up by the locked archive.
    // It reads MANAGER's process at that moment, in the middle of the run, and answers Cancel so
    // that the deletion gives up instead of waiting on.
    platform::ask::MsgResult answerMessage(const platform::ask::MessageRequest &) override
    {
        seen = common::DataConnection
                   .scalar(QStringLiteral("SELECT Process FROM Users WHERE UserName = 'MANAGER'"))
                   .toInt();
        return platform::ask::MsgResult::vbCancel;
    }
    QString answerInput(const platform::ask::InputRequest &) override { return {}; }
    void beep() override {}
    // Stays -1 if no message ever came, which sets that apart from a mark that was read as 0.
    int seen = -1;
};

TEST_F(ArchiveRecordsTest, TheDeletionMarksManagersProcessWhileItRuns)
{
    // Another workstation holds the archive's rows (on a server without the office's write lock, which is
    // the whole practice's there and would keep the manager's mark out first).
    platform::db::Connection other;
    other.open(archiveFile());
    // Off only while the other connection begins its transaction, then on again at once, so the
    // deletion below runs with the server's write lock in force.
    platform::db::setServerWriteLock(false);
    other.beginImmediate();
    platform::db::setServerWriteLock(true);
    // Changes no value, but as a write it keeps the archive held until the rollback below.
    other.execute(QStringLiteral("UPDATE ArchiveMatters SET Reference = Reference"));
    ProcessPeek peek;
    // The answerer in place before is kept and put back right after the deletion, because peek
    // lives only as long as this test.
    platform::ask::MessageAnswerer *script = platform::ask::setMessageAnswerer(&peek);
    ArchiveDeletion what;
    what.archivedBefore = QDate(2030, 1, 1);
    const archive::DeletionResult result = archive::Delete_Archived_Matters(arc(), what);
    platform::ask::setMessageAnswerer(script);
    // Released before the checks, so that nothing still holds the archive when the matters are
    // counted.
    other.rollback();
    EXPECT_EQ(peek.seen, int(common::ManagerProcess::DeletingArchive));
    // A cancelled wait must not count as committed: all four matters stay and the mark is cleared,
    // just as after a deletion that went through.
    EXPECT_NE(result.outcome, platform::db::UnitOutcome::Committed);
    EXPECT_EQ(matters().size(), 4);
    EXPECT_EQ(managerProcess(), 0);
}

// Each case tries to save "new" and passes the memo text the user had been shown. If the stored
// memo differs from that text, the save is refused with ChangedElsewhere and the stored memo
// stays, unless overwrite is set. Keys match whatever their case, for clients and matters alike.
TEST_F(ArchiveRecordsTest, AMemoIsSavedOnlyOverTheMemoThatWasShown)
{
    using archive::MemoOf;
    using archive::MemoSaved;
    // The stored memos come from the fixture as "Memo of" and the key, so "older" plays a text
    // that has since been changed by someone else. A null stored means there is no row to read
    // back.
    const struct
    {
        const char *name;
        MemoOf of;
        const char *key, *loaded;
        bool overwrite;
        MemoSaved saved;
        const char *stored;
    } cases[] = {
        {"client, unchanged since shown", MemoOf::Client, "SMI001", "Memo of SMI001", false, MemoSaved::Saved,
         "new"},
        {"client changed by another user", MemoOf::Client, "SMI001", "older", false,
         MemoSaved::ChangedElsewhere, "Memo of SMI001"},
        {"replaced when the user says so", MemoOf::Client, "SMI001", "older", true, MemoSaved::Saved, "new"},
        {"client named in another case", MemoOf::Client, "smi001", "Memo of SMI001", false, MemoSaved::Saved,
         "new"},
        {"matter", MemoOf::Matter, "SMI001001", "Memo of SMI001001", false, MemoSaved::Saved, "new"},
        {"matter named in another case", MemoOf::Matter, "Smi001001", "Memo of SMI001001", false,
         MemoSaved::Saved, "new"},
        {"no such matter", MemoOf::Matter, "SMI001999", "", false, MemoSaved::NotFound, nullptr},
    };
    snapshotArchive();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the "new" saved by one case would still be there in the next, whose loaded
        // text would no longer match.
        restoreArchive();
        EXPECT_EQ(archive::Save_Archived_Memo(arc(), c.of, QLatin1String(c.key), QLatin1String(c.loaded),
                                              QStringLiteral("new"), c.overwrite),
                  c.saved);
        if (c.stored) {
            // The read-back ignores case as well, because some cases pass keys such as smi001 that
            // are not written as in the row.
            EXPECT_EQ(arc()
                          .scalar(c.of == MemoOf::Client
                                      ? QStringLiteral("SELECT Memo FROM ArchiveClients WHERE Reference "
                                                       "COLLATE NOCASE = ? COLLATE NOCASE")
                                      : QStringLiteral("SELECT Memo FROM ArchiveMatters WHERE Number COLLATE "
                                                       "NOCASE = ? COLLATE NOCASE"),
                                  {QLatin1String(c.key)})
                          .toString(),
                      QLatin1String(c.stored));
        }
    }
}

} // namespace
