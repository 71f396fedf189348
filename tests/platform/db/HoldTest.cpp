// A connection that holds its files exclusively: had only once nobody else has one open, nobody else reads
// or writes any of them until it lets go, and while held its files change journal together and back.
#include "DbTestSupport.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/files/FileOps.h"

#include <QFileInfo>
#include <stdexcept>

using namespace platform::db;
using Journal = FolderSettings::Journal;

namespace {

class HoldTest : public dbtest::DataFolder
{
protected:
    void SetUp() override
    {
        dbtest::DataFolder::SetUp();
        archive = dir.filePath(QStringLiteral("TArchive.db"));
        Connection c;
        c.open(archive, true);
        c.execute(QStringLiteral("CREATE TABLE Kept (n INTEGER)"));
    }
    // Whether another connection can open `file` and read it now, waiting no more than a moment.
    static bool othersCanRead(const QString &file)
    {
        dbtest::ScopedOpenSettings quick(dbtest::journal(Journal::ByFolder, 50));
        try {
            Connection other;
            other.open(file);
            other.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
            return true;
        } catch (const DbError &) {
            return false;
        }
    }
    static QString journalOf(Connection &c, const QString &schema)
    {
        return c.scalar(QStringLiteral("PRAGMA \"%1\".journal_mode").arg(schema)).toString().toLower();
    }

    QString archive;
    Connection holder;
};

TEST_F(HoldTest, IsRefusedBesideAnotherConnectionAndKeepsEveryoneOutOfEachFileUntilLetGo)
{
    holder.open(dataFile);
    sqlite::attach(holder, archive, QStringLiteral("Side"));
    {
        Connection reader;
        reader.open(archive);
        reader.scalar(QStringLiteral("SELECT COUNT(*) FROM Kept"));
        const auto refused = dbtest::errorOf([&] { sqlite::holdExclusively(holder, 0); });
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->category(), ErrorCategory::RecordLocked);
        EXPECT_FALSE(sqlite::holdsExclusively(holder));
        // Nothing is left held: the reader goes on writing.
        reader.execute(QStringLiteral("INSERT INTO Kept (n) VALUES (1)"));
    }
    EXPECT_TRUE(holder.isOpen());
    sqlite::attach(holder, archive, QStringLiteral("Side"));
    sqlite::holdExclusively(holder, 0);
    ASSERT_TRUE(sqlite::holdsExclusively(holder));
    EXPECT_FALSE(othersCanRead(dataFile));
    EXPECT_FALSE(othersCanRead(archive));
    // The holder itself goes on working in both.
    holder.execute(QStringLiteral("UPDATE Counter SET n = 5"));
    holder.execute(QStringLiteral("INSERT INTO Side.Kept (n) VALUES (2)"));
    sqlite::releaseHold(holder);
    EXPECT_FALSE(sqlite::holdsExclusively(holder));
    EXPECT_TRUE(holder.isOpen());
    EXPECT_TRUE(othersCanRead(dataFile));
    EXPECT_TRUE(othersCanRead(archive));
    EXPECT_EQ(counter(), 5);
    Connection check;
    check.open(archive);
    EXPECT_EQ(check.scalar(QStringLiteral("SELECT SUM(n) FROM Kept")).toInt(), 3);
}

// On the rollback journal a connection between its units holds no lock on the file; it is seen all the same,
// on the open file or on an attached one.
TEST_F(HoldTest, OnTheRollbackJournalIsRefusedBesideAnIdleConnectionOfEitherFile)
{
    dbtest::ScopedOpenSettings settings(dbtest::journal(Journal::Rollback));
    remake();
    archive = QFileInfo(dataFile).absolutePath() + QStringLiteral("/TArchive.db");
    {
        Connection c;
        c.open(archive, true);
        c.execute(QStringLiteral("CREATE TABLE Kept (n INTEGER)"));
    }
    for (const bool onArchive : {false, true}) {
        SCOPED_TRACE(onArchive ? "archive" : "data file");
        holder.open(dataFile);
        sqlite::attach(holder, archive, QStringLiteral("Side"));
        {
            Connection idle;
            idle.open(onArchive ? archive : dataFile);
            idle.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
            const auto refused = dbtest::errorOf([&] { sqlite::holdExclusively(holder, 0); });
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->category(), ErrorCategory::RecordLocked);
            EXPECT_FALSE(sqlite::holdsExclusively(holder));
            idle.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        }
        sqlite::attach(holder, archive, QStringLiteral("Side"));
        sqlite::holdExclusively(holder, 0);
        EXPECT_TRUE(sqlite::holdsExclusively(holder));
        holder.close();
    }
}

TEST_F(HoldTest, WhileHeldEveryFileTakesTheRollbackJournalAndGoesBackToTheFolders)
{
    dbtest::ScopedOpenSettings wal(dbtest::journal(Journal::Wal));
    holder.open(dataFile);
    sqlite::attach(holder, archive, QStringLiteral("Side"));
    EXPECT_THROW(sqlite::useRollbackJournal(holder), std::logic_error);
    sqlite::holdExclusively(holder, 0);
    sqlite::useRollbackJournal(holder);
    EXPECT_EQ(journalOf(holder, QStringLiteral("main")), QStringLiteral("delete"));
    EXPECT_EQ(journalOf(holder, QStringLiteral("Side")), QStringLiteral("delete"));
    sqlite::useFolderJournal(holder);
    EXPECT_EQ(journalOf(holder, QStringLiteral("main")), QStringLiteral("wal"));
    EXPECT_EQ(journalOf(holder, QStringLiteral("Side")), QStringLiteral("wal"));
    sqlite::releaseHold(holder);
    EXPECT_THROW(sqlite::useFolderJournal(holder), std::logic_error);
}

// The year end's copy of the closed year: the file's pages as they stand, free ones too (a VACUUM INTO would
// leave none), with no journal left beside the copy, and only while held.
TEST_F(HoldTest, WhileHeldTheMainFilesPagesAreCopiedAsTheyStand)
{
    const QString copy = dir.filePath(QStringLiteral("TempTL.bak"));
    holder.open(dataFile);
    EXPECT_THROW(sqlite::copyPages(holder, copy), std::logic_error);
    sqlite::holdExclusively(holder, 0);
    sqlite::useRollbackJournal(holder);
    holder.execute(QStringLiteral("CREATE TABLE Lines (n INTEGER PRIMARY KEY, t TEXT)"));
    holder.execute(QStringLiteral("CREATE INDEX Lines_t ON Lines (t)"));
    holder.execute(
        QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 3000) "
                       "INSERT INTO Lines (n, t) SELECT n, hex(randomblob(100)) FROM k"));
    holder.execute(QStringLiteral("DELETE FROM Lines WHERE n > 1000"));
    const auto figures = [](Connection &c) {
        return QStringList{
            c.scalar(QStringLiteral("PRAGMA page_count")).toString(),
            c.scalar(QStringLiteral("PRAGMA freelist_count")).toString(),
            c.scalar(QStringLiteral("SELECT COUNT(*) || ' ' || SUM(n) || ' ' || MAX(t) FROM Lines"))
                .toString(),
            c.scalar(QStringLiteral("SELECT n FROM Counter")).toString()};
    };
    const QStringList held = figures(holder);
    ASSERT_GT(held.at(1).toInt(), 0);
    platform::files::makeEmptyFile(copy);
    sqlite::copyPages(holder, copy);
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("-journal")));
    // The holder goes on working in its file; the copy is the file as it stood.
    holder.execute(QStringLiteral("UPDATE Counter SET n = 7"));
    {
        Connection copied;
        copied.open(copy);
        EXPECT_EQ(copied.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_EQ(figures(copied).join(QStringLiteral(" / ")).toStdString(),
                  held.join(QStringLiteral(" / ")).toStdString());
    }
    sqlite::releaseHold(holder);
    EXPECT_EQ(counter(), 7);
}

} // namespace
